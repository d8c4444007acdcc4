#pragma once

// The whole return of a purchase receipt: every line of a saved receipt becomes a line of
// a purchase return, ready for the return window TF_Cgth to save.
//
//     const WholePurchaseReturn w = preparePurchaseWholeReturn(db, "CJ260301010001", returnNumber, "admin");
//     if (!w.prepared()) { if (!w.refusalText().isEmpty()) showInfo(w.refusalText()); return; }
//     // w carries the receipt's header: supplier, warehouse, handler, payable, paid, note.
//
// What it copies: each jxc_jhsp row of the receipt, in id order, the discount line on the
// goods "00000000" included, into jxc_thsp under the return's number (th_dj = jh_dj,
// th_sl = jh_sl, th_zje = jh_zje, a_name = the operator). All or nothing, one transaction.
//
// The return's number is the caller's: a new "CT" number, or the number of the return
// open in the window. Its save (postPurchaseReturn with sourceReceipt = the receipt)
// marks the receipt jxc_jhd.j_th = 1 inside the posting's own transaction.
//
// Refusals, checked in this order; each writes nothing:
//   NotAReceipt      the number does not begin with "CJ"
//                    ("单据<number>不能退货，只有“CJ”开头的单据才能退货！")
//   AlreadyReturned  the receipt is marked j_th = 1
//                    ("该单据已经进行过整单退货，不能重复退货！")
//   ReturnHasLines   the return already holds lines: a whole return is a document of its own
//                    ("请先保存本次的退货单据！")
//   NoReceipt        no receipt of that number with its supplier, warehouse and handler
//                    (no message: the caller's list was stale)

#include "logic/core/database.h"
#include "logic/base/money.h"

#include <QString>

enum class WholeReturnRefusal { None, NotAReceipt, AlreadyReturned, ReturnHasLines, NoReceipt };

struct WholePurchaseReturn {
    WholeReturnRefusal refusal = WholeReturnRefusal::None;
    QString receipt;          // j_sn of the source receipt
    QString returnNumber;     // gl_djh the lines were copied under
    int lineCount = 0;        // lines copied, the discount line included

    // The receipt's header, as the return takes it over.
    QString supplierSn;       // ghs_sn
    QString supplierName;     // ghs_name
    QString warehouseSn;      // ck_sn
    QString warehouseName;    // ck_name
    QString handlerSn;        // u_sn
    QString handlerName;      // u_name
    Money payable;            // j_yfje: the return's amount due
    Money paid;               // j_sfje: the refund it proposes
    QString note;             // j_note

    bool prepared() const { return refusal == WholeReturnRefusal::None; }
    // The message for the operator; '' when prepared or when there is no such receipt.
    QString refusalText() const;
};

// The message of a receipt already returned whole.
inline const QString AlreadyReturnedWholeText = QStringLiteral("该单据已经进行过整单退货，不能重复退货！");

// Copies the receipt's lines into the return (see above). Throws DbError on a database
// failure, after rolling back.
WholePurchaseReturn preparePurchaseWholeReturn(Database& db, const QString& receipt, const QString& returnNumber,
                                               const QString& operatorName);
