#pragma once

// The payment of the till's sale and its posting into every book.
//
// The payment dialog gathers a TillPayment; postTillSale writes the paid sale in one
// transaction: the till's header and lines, the member's consumption, points and balance,
// the sales header the back office reads, the default customer's counter, the cash
// account and its journal, the day's and month's totals, the ledger, the movement by day,
// the goods and warehouse stock, and the log line. On any error nothing is written and
// the sale's lines stay where they are.
//
//     TillDue due = tillDue(total, OptPosDecimals);   // 79.80 under "0": cut 0.80, pays 79
//     TillPayment p{.number = sale.number, ..., .payable = due.total, .roundOff = due.cut,
//                   .tender = TillTender::Cash, .paid = Money(100)};
//     tillChange(p);                 // what the dialog shows; below 0: refused
//     postTillSale(db, p);           // one transaction

#include "logic/base/money.h"
#include "logic/core/database.h"
#include "logic/pos/member_levels.h"

#include <QDateTime>
#include <QString>
#include <optional>

// The tender codes as stored in pos_zffs.
enum class TillTender { Cash = 1, StoredValue = 2, BankCard = 3, Voucher = 4, Combined = 5 };

// The tender's note in the sales header: "现金结账:" + the payable as shown, and so on.
QString tillTenderNote(TillTender tender, const QString& payableText);

struct TillPayment {
    QString number;              // gl_djh of the sale in progress
    QString guideSn;             // the guide combo's key; '' or "-1": none
    QString warehouseSn;         // the till's warehouse
    QString memberCard;          // hy_bh of the member on the sale; '' without one
    // P: the sale's total as the dialog shows it, before any rounding-off; it must be the
    // total of the stored lines (tillTotal).
    Money payable;
    QString payableText;         // the payable as the dialog shows it (the note's figure)
    // M: tmlje, the whole rounding-off: the cents the payable decimals cut off (tillDue)
    // and the cashier's own. The customer is charged P - M.
    Money roundOff;
    TillTender tender = TillTender::Cash;
    Money paid;                  // tfkje; with the combined tender the cash box tfkje2
    Money bankCard;              // tyhk (combined)
    Money voucher;               // tdjq (combined)
    Money storedValue;           // tczk (combined)
    Money balanceShown;          // the member's stored-value balance when the dialog opened
    QString note;                // the note of the panel in use (trimmed on posting)
    QString operatorName;
    QDateTime now;               // taken once for the whole posting
};

// Rounding-off + every amount given - payable: the change the dialog shows. Below 0 the
// payment does not cover the sale.
Money tillChange(const TillPayment& payment);

// Points of one sale with a member. Whole numbers throughout.
struct SalePoints {
    qint64 before = 0;           // hy_jf before the sale
    qint64 earned = 0;           // pos_bcjf
    qint64 remainder = 0;        // the new hy_ye
};

// The points a member earns: the eligible amount is the amount charged, or the total of
// the lines that are not special-price goods when that is smaller and not 0 (0 when the
// sale has no such line, while specials earn nothing); cut to whole money, the old
// remainder added when the rule carries it over, then divided by the money per point.
// A money per point of 0 or below earns nothing and keeps the whole eligible amount as
// the remainder.
// nonSpecialTotal: nullopt when the sale has no line of a goods that is not special.
SalePoints computeSalePoints(Money charged, std::optional<Money> nonSpecialTotal, bool specialsEarnPoints,
                             const PointsRule& rule, qint64 pointsBefore, qint64 oldRemainder);

struct TillPostingResult {
    QString number;
    int lineCount = 0;
    Money change;                // pos_zlje
    Money cashAmount;            // what the cash account received
    QString memberSn;            // '' without member
    SalePoints points;
    Money balanceAfter;          // the member's stored value afterwards
};

// The refusal text of a payment whose change is below 0.
inline const QString TillPaymentShortText = QStringLiteral("付款金额不足，不能保存！");
// The refusal text of a payment whose payable is no longer the total of the sale's lines.
inline const QString TillPaymentStaleText = QStringLiteral("商品金额已经改变，请重新付款！");

// Posts the paid sale in one transaction (see above). Throws DbError, writing nothing,
// for a payment that does not cover the sale, a sale without lines, a payable that is not
// the total of the lines, or a number that is posted already.
TillPostingResult postTillSale(Database& db, const TillPayment& payment);
