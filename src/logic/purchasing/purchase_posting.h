#pragma once

// logic/purchasing — the postings of the purchase receipt and the purchase return, each
// one transaction. No widgets; it may use logic/base, logic/core and logic/trade.

#include "logic/core/database.h"
#include "logic/core/ledger_books.h"
#include "logic/base/money.h"

#include <QDate>
#include <QString>

// A purchase receipt as the receipt window TF_Cgjh holds it when the operator has
// confirmed the save. The lines are the ones stored in jxc_jhsp under the number.
struct PurchaseReceipt {
    QString number;          // j_sn: "CJ" + yymmdd + six digits
    QString supplierSn;      // the receipt's supplier
    QString warehouseSn;     // key of comCk
    QString handlerSn;       // key of comUser
    QDate date;              // dateCg
    Money payable;           // the payable label yfje ('' counts as 0)
    Money paid;              // the paid box tsfje
    // HandoffPayKind as the shortfall dialog left it; used only when paid < payable.
    ShortfallChoice choice = ShortfallChoice::None;

    // Texts copied into the journal as the window shows them.
    QString handlerName;     // text of comUser
    QString supplierName;    // text of tghs
    QString warehouseName;   // text of comCk
    QString accountName;     // text of comYhzh: the cash or bank account that pays
    QString note;            // tnote
    QString originalNumber;  // tsn2 ('' when the box is hidden)
    QString operatorName;    // CurrentOperatorName
};

// Posts the receipt in one transaction: the discount line (choice "yh"), the header
// jxc_jhd, the cash and bank journal and the paying account's balance, the
// supplier's balance and counter, the prepayment row (choice "yfk"), the day's and
// the month's totals, the goods movement ledger ("cj") and movement by day, per
// line the warehouse stock with its moving-average cost and the goods totals with
// the average purchase price, the handler's counter and the operator log line
// "增加进货单<number>，共<N>种商品". All or nothing: on any failure the database is
// left as it was and DbError is thrown. A number that already has a header is refused.
PostingResult postPurchaseReceipt(Database& db, const PurchaseReceipt& receipt);
