#pragma once

// The purchase and return reference lists (jxc_ckjth): goods the operator means to buy
// ("j") or to send back to their suppliers ("t"), each with a proposed quantity. A planning
// note only: nothing here touches stock, documents or accounts. A goods stands at most
// once on each list; it may stand on both.

#include "logic/base/money.h"
#include "logic/core/database.h"
#include "logic/core/datepresets.h"
#include "logic/core/querysql.h"

#include <QDate>
#include <QString>
#include <optional>

inline const QString PurchaseRefFlag = QStringLiteral("j");
inline const QString ReturnRefFlag = QStringLiteral("t");

// The proposed quantity of the goods on the list, or nullopt when it is not on it.
std::optional<Money> referenceQuantity(Database& db, const QString& goods, const QString& flag);

// The name of the goods' supplier ('' when it has none or the supplier is gone).
QString goodsSupplierName(Database& db, const QString& goods);

struct ReferenceEntry {
    QString goods;
    QString flag;             // "j" or "t"
    Money quantity;
    QString supplierName;     // kept as it is now, not updated later
    QDate date;
};
enum class ReferenceWrite { Added, Updated };
// Puts the goods on the list with the quantity; when it is already there only the quantity
// changes (its supplier name and date stay). One transaction. Throws DbError.
ReferenceWrite putReference(Database& db, const ReferenceEntry& entry);
// Changes the quantity of the goods' entry; false when it has none. Throws DbError.
bool setReferenceQuantity(Database& db, const QString& goods, const QString& flag, Money quantity);
// Removes one entry by its id. Throws DbError.
void deleteReference(Database& db, qint64 id);

// One list's entries with their goods (g_name, dw_name, gg_name, color_name, g_kc), by id;
// entries whose goods is gone are not listed.
SqlStatement referenceListStatement(const QString& flag);

// The searches of the add dialog: goods (not disabled, not the discount goods) with their
// class name gc_name, the sold quantity xssl and g_kc, ordered by g_sn.
// By condition: goods of the class (code prefix; '' every class) whose net sales in the
// period (sales less customer returns) are not 0 and are above minSold, or whose stock is
// below maxStock.
SqlStatement referenceConditionStatement(const DateRange& period, const QString& classCode, qint64 minSold,
                                         qint64 maxStock);
// By goods: goods with a stock row, xssl everything sold from the stock rows; code, name or
// short code containing the key, or, with alarmOnly, only the goods below their minimum.
SqlStatement referenceGoodsStatement(const QString& key, bool alarmOnly);
// By supplier: as by goods, the supplier's code, name or short code containing the key.
SqlStatement referenceSupplierStatement(const QString& key);
