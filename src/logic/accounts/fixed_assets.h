#pragma once

// Fixed assets: one running total (jxc_gdzc: the opening amount zc_qcje and the total
// zc_ljje, a single row) and its movements (jxc_zcmx: "期初资产", "资产增加", "资产减少").
// Assets are amounts, not items; they touch neither the accounts nor the journal.
//
// The movements always sum to the total, which the balance sheet reads by day: an opening
// amount entered again replaces the earlier opening row, and it is refused once an increase
// or a decrease exists. Each write is one transaction.

#include "logic/base/money.h"
#include "logic/core/database.h"
#include "logic/core/datepresets.h"
#include "logic/core/querysql.h"

#include <QList>
#include <QString>

inline const QString AssetOpeningKind = QStringLiteral("期初资产");
inline const QString AssetIncreaseKind = QStringLiteral("资产增加");
inline const QString AssetDecreaseKind = QStringLiteral("资产减少");

struct FixedAssetTotals {
    Money opening;   // zc_qcje
    Money total;     // zc_ljje
};
FixedAssetTotals fixedAssetTotals(Database& db);

// An increase or a decrease has been booked.
bool fixedAssetMovementsExist(Database& db);

struct FixedAssetMovement {
    bool increase = true;
    Money amount;            // as entered; a negative increase lowers the total
    QString handlerName;
    QString note;            // as typed
};

enum class AssetCheck {
    Ok,
    AmountMissing,   // "金额必须填写！"
    NoHandler,       // "请选择经办人！"
    HasMovements,    // "固定资产已经存在资产增加或减少或期初资产，不能再期初建账！"
};
QString assetCheckMessage(AssetCheck check);
AssetCheck checkFixedAssetMovement(const FixedAssetMovement& m);

// Checks, then writes the movement (today; the amount, minus it for a decrease; the note
// trimmed and cleaned by sanitizeText) and moves the total. The new row's id goes to *id.
// A decrease below the total is accepted. Throws DbError (rolled back).
AssetCheck addFixedAssetMovement(Database& db, const FixedAssetMovement& m, qint64* id = nullptr);

// Sets the opening amount (0 included): both totals become the amount and the one opening
// row "期初资产" (today) replaces any earlier one. Refused with HasMovements once an increase
// or a decrease exists. Throws DbError (rolled back).
AssetCheck setFixedAssetOpening(Database& db, Money amount);

// The movements of the period, of one kind ('' every kind), in id order; rows of `alsoIds`
// are listed whatever the period and kind (a movement just saved shows as the last row).
SqlStatement fixedAssetMovementsStatement(const DateRange& period, const QString& kind,
                                          const QList<qint64>& alsoIds = {});
