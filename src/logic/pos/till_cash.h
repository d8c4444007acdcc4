#pragma once

// The till's drawer money and the end of a shift.
//
// Cash put into the drawer ("入款") and taken out of it ("出款") is recorded in jxc_crk
// only: no cash account, journal or running total moves. The till records them under a
// supervisor's authorisation, the back office for any cashier. The handover sums the
// shift: paid sales with their tenders, returns, cash in and out, and what the drawer
// should hold. The cashier detail, the reprint list and the back-office list are the
// statements below, every value bound.
//
//     recordCash(db, {nextCashNumber(db, CashKind::In), CashKind::In, Money(200), "小李", Clock::now()});
//     HandoverFigures f = handoverFigures(db, shiftStart, Clock::nowText());
//     handoverAmountText(f.due);   // "230.5元"

#include "logic/base/money.h"
#include "logic/core/database.h"
#include "logic/core/querysql.h"

#include <QDate>
#include <QDateTime>
#include <QString>

enum class CashKind { In, Out };

// "RK" / "CK".
QString cashPrefix(CashKind kind);
// "r" / "c" (crk_flag).
QString cashFlag(CashKind kind);
// The next "RK" or "CK" number of today; each prefix is counted on its own.
QString nextCashNumber(Database& db, CashKind kind);

struct CashEntry {
    QString number;              // gl_djh
    CashKind kind = CashKind::In;
    Money amount;                // crk_je, as entered (the till's any amount; the back office refuses 0)
    QString cashier;             // a_name
    QDateTime now;               // crk_rq
};

// One jxc_crk row: the number, the date and time "yyyy-MM-dd HH:mm:ss", the flag, the
// amount, an empty note and the cashier. a_name2 is not written. Throws DbError.
void recordCash(Database& db, const CashEntry& entry);

// The refusal of the back office's entry of an amount of 0.
inline const QString CashZeroText = QStringLiteral("金额不能为0，请重新输入！");
// The back office's question before it records an entry.
QString cashConfirmText(CashKind kind, const QString& number);

// The figures of a shift, over every operator's rows whose date-time text lies from the
// shift start to its end (both included, compared as text).
struct HandoverFigures {
    bool anyPaidSale = false;    // a paid (not held) sale lies in the shift
    Money sales;                 // 销售金额: the paid sales' amounts; held sales are no takings
    Money cash;                  // 现金金额: the cash kept, tendered less the change given back
    Money storedValue;           // 储值卡额
    Money bankCard;              // 信用卡额
    Money voucher;               // 代金券额
    Money returns;               // 退货金额: the returns' amounts (negative)
    Money cashIn;                // 入款金额
    Money cashOut;               // 已出款额
    Money due;                   // 应出款额: cash in + sales + returns - cash out
};
HandoverFigures handoverFigures(Database& db, const QString& shiftStart, const QString& shiftEnd);
// An amount as the handover shows it: its shortest decimal form and "元".
QString handoverAmountText(Money amount);

// The cashier detail (Q_PosxsSyy): per goods, the quantity (sl), amount (zje) and name
// (gname) of the till lines the operator took whose sale (held ones included) lies between
// the bounds ("yyyy-MM-dd HH:mm:ss", compared as text), by goods number descending.
SqlStatement cashierDetailStatement(const QString& operatorName, const QString& from, const QString& to);

// The reprint list (Q_PosDyxp): the till sales of the day, held ones included, with the
// member's card number (hy_bh) and name (hy_name), newest first.
SqlStatement reprintSalesStatement(const QDate& day);
// Their lines (Q_PosDyxp2) with the goods name and the discounted price dhdj, in order.
SqlStatement reprintLinesStatement(const QString& number);

// The back office's list (Q_Poscrk): cash in and out of the period's whole days, the
// cash in under rkje and the cash out under ckje with "POS 入款" or "POS 出款" (dnote),
// of the cashiers whose name contains the text ('' every cashier), newest first.
SqlStatement cashListStatement(const DateRange& period, const QString& cashier);
