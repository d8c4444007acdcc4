#pragma once

#include "logic/core/database.h"
#include "logic/core/ledger_books.h"
#include "logic/base/money.h"

#include <QDate>
#include <QString>

// A customer return as the return window TF_Xsth holds it when the operator has
// confirmed the save. The lines are the ones stored in jxc_xsthsp under the number.
struct CustomerReturn {
    QString number;          // gl_djh: "XT" + yymmdd + six digits
    QString customerSn;      // HandoffCustomer: the return's customer
    QString warehouseSn;     // key of comCk
    QString handlerSn;       // key of comUser
    QDate date;              // dateCg
    Money due;               // the label lysje: amount due to the customer (positive, as shown)
    Money refund;            // the box tssje: refund paid out (positive, as typed)

    // Texts copied into the journal as the window shows them.
    QString handlerName;     // text of comUser
    QString customerName;    // text of tkh
    QString warehouseName;   // text of comCk
    QString accountName;     // text of comYhzh: the account that pays the refund
    QString note;            // tnote
    QString operatorName;    // CurrentOperatorName

    // HandoffText: the sale returned whole; marked ls_th = 1 with the posting.
    // Empty for an ordinary return.
    QString sourceSale;
};

// Posts the return in one transaction: the handler's counter, the header jxc_xsthd
// (amounts negative, th_lr = cost at preset purchase prices - amount due), the
// paying account's balance down by the refund, the journal row "顾客退货", the
// customer's balance (- (due - refund)) and counter, the day's and the month's
// totals, the ledger ("xt") and movement by day, per line the stock and goods
// totals, the log line "增加销售退货单<number>，共<N>种商品" and the whole-return
// mark on the source sale. All or nothing; a number already posted is refused, and so is
// a whole return of a sale already marked ("该单据已经进行过整单退货，不能重复退货！").
PostingResult postCustomerReturn(Database& db, const CustomerReturn& ret);

// The returned lines of a customer return into the books, inside the caller's transaction:
// one ledger row per line (the document's kind, quantity and amount negative, the
// quantity recorded unsigned, profit quantity x preset purchase price - amount, the
// branch mark given), one movement-by-day row ("returned by customer") on `day` per line
// of a quantity above 0, then per line the stock back into the document's warehouse (a
// goods without a stock row there gets one at its preset purchase price with the quantity
// sold negative) and the goods totals (g_kc up, one more sale document).
void bookCustomerReturnLines(Database& db, const LedgerDocument& doc, const QString& day,
                             const std::vector<DocumentLine>& lines, const QString& operatorName,
                             const QString& branch = {});
