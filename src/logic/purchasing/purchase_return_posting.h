#pragma once

#include "logic/core/database.h"
#include "logic/core/ledger_books.h"
#include "logic/base/money.h"

#include <QDate>
#include <QString>

// A purchase return as the return window TF_Cgth holds it when the operator has
// confirmed the save. The lines are the ones stored in jxc_thsp under the number.
struct PurchaseReturn {
    QString number;          // gl_djh: "CT" + yymmdd + six digits
    QString supplierSn;      // HandoffKey: the return's supplier
    QString warehouseSn;     // key of comCk
    QString handlerSn;       // key of comUser
    QDate date;              // dateCg
    Money due;               // the label yfje: amount due back (positive, as shown)
    Money refund;            // the box tsfje: refund received (positive, as typed)

    // Texts copied into the journal and the ledger as the window shows them.
    QString handlerName;     // text of comUser
    QString supplierName;    // text of tghs (the ledger takes it trimmed)
    QString warehouseName;   // text of comCk
    QString accountName;     // text of comYhzh: the account the refund goes into
    QString note;            // tnote
    QString operatorName;    // CurrentOperatorName

    // HandoffText: the purchase receipt returned whole; marked j_th = 1 with the
    // posting. Empty for an ordinary return.
    QString sourceReceipt;
};

// Posts the return in one transaction: the handler's counter, the header jxc_thd
// (amounts negative), the account's balance up by the refund, the journal row
// "采购退货", the supplier's balance (+ due - refund) and counter, the day's and the
// month's totals, per line the stock (no cost change), the goods totals (last
// purchase price := return price), the ledger ("ct", profit 0) and the movement by
// day, the log line "增加采购退货单<number>，共<N>种商品" and the whole-return mark
// on the source receipt. All or nothing; a number already posted is refused, and so is
// a whole return of a receipt already marked ("该单据已经进行过整单退货，不能重复退货！").
PostingResult postPurchaseReturn(Database& db, const PurchaseReturn& ret);
