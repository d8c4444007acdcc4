#pragma once

// The whole return of a saved trade document: every line of a purchase receipt or of a
// sale, copied under the number of a purchase return or a customer return, ready for the
// return window (TF_Cgth, TF_Xsth) to save.
//
//     const WholeReturn w = prepareWholeReturn(db, SaleWholeReturn, "XS260301010001", returnNumber, "admin");
//     if (!w.prepared()) { if (!w.refusalText().isEmpty()) showInfo(w.refusalText()); return; }
//     // w carries the source's header: partner, warehouse, handler, payable, paid, note.
//
// What it copies: each line of the source, in id order, the discount line on the goods
// "00000000" included, into the return's line table under the return's number (price,
// quantity and amount as they are; the sale's discount rate and discounted amount too;
// a_name = the operator). All or nothing, one transaction.
//
// The return's number is the caller's: a new number, or the number of the return open in
// the window. The return's posting marks the source returned (markReturnedWhole) inside its
// own transaction, and refuses a source already marked (refuseReturnedWhole), whichever
// window prepared it.
//
// Refusals, checked in this order; each writes nothing:
//   WrongKind        the number does not begin with the kind's prefix ("CJ", "XS")
//                    ("单据<number>不能退货，只有“CJ”开头的单据才能退货！")
//   AlreadyReturned  the source is marked returned whole (j_th / ls_th = 1)
//                    ("该单据已经进行过整单退货，不能重复退货！")
//   ReturnHasLines   the return already holds lines: a whole return is a document of its own
//                    ("请先保存本次的退货单据！")
//   NotFound         no source of that number with its partner, warehouse and handler
//                    (no message: the caller's list was stale)

#include "logic/base/money.h"
#include "logic/core/database.h"
#include "logic/trade/doclines.h"

#include <QString>

// What a whole return copies from and into; names come only from code.
struct WholeReturnKind {
    const char* prefix;        // "CJ"
    const char* header;        // "jxc_jhd" (its number column is the lines' number column)
    const char* mark;          // "j_th": 1 once returned whole
    const char* partnerTable;  // "jxc_ghsxx"
    const char* partner;       // "ghs_sn"
    const char* partnerName;   // "ghs_name"
    const char* payable;       // "j_yfje"
    const char* paid;          // "j_sfje"
    const char* note;          // "j_note"
    DocLineStore lines;        // the source's lines
    DocLineStore target;       // the return's lines
};

inline constexpr WholeReturnKind ReceiptWholeReturn{"CJ",     "jxc_jhd", "j_th",   "jxc_ghsxx",     "ghs_sn",
                                                    "ghs_name", "j_yfje", "j_sfje", "j_note", ReceiptLineStore,
                                                    PurchaseReturnLineStore};
inline constexpr WholeReturnKind SaleWholeReturn{"XS",      "jxc_lsxsd", "ls_th",   "jxc_khxx",    "kh_sn",
                                                 "kh_name", "ls_yfje",   "ls_sfje", "ls_note", SaleLineStore,
                                                 CustomerReturnLineStore};

enum class WholeReturnRefusal { None, WrongKind, AlreadyReturned, ReturnHasLines, NotFound };

struct WholeReturn {
    WholeReturnRefusal refusal = WholeReturnRefusal::None;
    QString prefix;           // the kind's prefix ("CJ", "XS")
    QString source;           // the number of the receipt or sale returned
    QString returnNumber;     // the number the lines were copied under
    int lineCount = 0;        // lines copied, the discount line included

    // The source's header, as the return takes it over.
    QString partnerSn;        // ghs_sn / kh_sn
    QString partnerName;      // ghs_name / kh_name
    QString warehouseSn;      // ck_sn
    QString warehouseName;    // ck_name
    QString handlerSn;        // u_sn
    QString handlerName;      // u_name
    Money payable;            // j_yfje / ls_yfje: the return's amount due
    Money paid;               // j_sfje / ls_sfje: the refund it proposes
    QString note;             // j_note / ls_note

    bool prepared() const { return refusal == WholeReturnRefusal::None; }
    // The message for the operator; '' when prepared or when there is no such source.
    QString refusalText() const;
};

// The message of a source already returned whole.
inline const QString AlreadyReturnedWholeText = QStringLiteral("该单据已经进行过整单退货，不能重复退货！");

// Copies the source's lines into the return (see above). Throws DbError on a database
// failure, after rolling back.
WholeReturn prepareWholeReturn(Database& db, const WholeReturnKind& kind, const QString& source,
                               const QString& returnNumber, const QString& operatorName);

// For the return's posting, inside its transaction: throws DbError(AlreadyReturnedWholeText)
// when the source is already marked; then, once the return is written, marks it.
void refuseReturnedWhole(Database& db, const WholeReturnKind& kind, const QString& source);
void markReturnedWhole(Database& db, const WholeReturnKind& kind, const QString& source);
