#pragma once

// logic/sales — the postings of the sale and the customer return, each one
// transaction. No widgets; it may use logic/base, logic/core and logic/trade.

#include "logic/core/database.h"
#include "logic/core/ledger_books.h"
#include "logic/base/money.h"

#include <QDate>
#include <QString>

// A sales document as the sales window TF_Spxs holds it when the operator has
// confirmed the save. The lines are the ones stored in jxc_lsxssp under the number.
struct Sale {
    QString number;          // gl_djh: "XS" + yymmdd + six digits
    QString customerSn;      // HandoffCustomer: the current customer
    QString warehouseSn;     // key of comCk
    QString handlerSn;       // key of comUser
    QDate date;              // dateCg
    Money receivable;        // R: the receivable label
    Money received;          // P: the received box
    // HandoffPayKind as the shortfall dialog left it; used only when received < receivable.
    ShortfallChoice choice = ShortfallChoice::None;
    QDate repaymentDate;     // the shortfall dialog's reminder date; stored with "qk" only

    // Texts copied into the journal as the window shows them.
    QString handlerName;     // text of comUser
    QString customerName;    // text of tkh
    QString warehouseName;   // text of comCk
    QString accountName;     // text of comYhzh: the account that receives
    QString note;            // tnote
    QString originalNumber;  // tsn2
    QString operatorName;    // CurrentOperatorName
};

// Posts the sale in one transaction: the handler's counter, the discount line
// (choice "yh"), the receiving account's balance, the header jxc_lsxsd with its
// profit at preset purchase prices (before the discount), the journal row
// "商品销售", the customer's balance and counter, the prepayment row (choice "yfk"),
// the day's and the month's totals, the ledger ("xs") and movement by day, per line
// the stock and goods totals, and the log line "增加销售单<number>，共<N>种商品".
// All or nothing; a number already posted is refused.
PostingResult postSale(Database& db, const Sale& sale);

// The totals a sale adds, inside the caller's transaction: the day's row (jxc_tempyyfx, made
// when missing) and the month's row of the warehouse (jxc_kcjs, the month's rows made when
// missing) by the quantity and cost of the goods sold and the amount as stored.
void addSaleTotals(Database& db, const QString& day, const QString& warehouseSn, Money quantity, Money cost,
                   Money amount);
// One movement-by-day row (jxc_tempspbd, "sold") per line of a quantity above 0.
void addSaleMovements(Database& db, const QString& day, const std::vector<DocumentLine>& lines,
                      const QString& operatorName);
