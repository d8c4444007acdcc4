#pragma once

// The whole return of a purchase receipt: every line of a saved receipt becomes a line of
// a purchase return, ready for the return window TF_Cgth to save (whole_return.h).
//
//     const WholePurchaseReturn w = preparePurchaseWholeReturn(db, "CJ260301010001", returnNumber, "admin");
//     if (!w.prepared()) { if (!w.refusalText().isEmpty()) showInfo(w.refusalText()); return; }
//     // w carries the receipt's header: supplier, warehouse, handler, payable, paid, note.
//
// What it copies: each jxc_jhsp row of the receipt, in id order, the discount line on the
// goods "00000000" included, into jxc_thsp under the return's number (th_dj = jh_dj,
// th_sl = jh_sl, th_zje = jh_zje, a_name = the operator). All or nothing, one transaction.
// Its save (postPurchaseReturn with sourceReceipt = the receipt) marks the receipt
// jxc_jhd.j_th = 1 inside the posting's own transaction.
//
// Refusals: a number not beginning with "CJ"
// ("单据<number>不能退货，只有“CJ”开头的单据才能退货！"), a receipt marked j_th = 1
// ("该单据已经进行过整单退货，不能重复退货！"), a return already holding lines
// ("请先保存本次的退货单据！"), no such receipt (no message).

#include "logic/trade/whole_return.h"

using WholePurchaseReturn = WholeReturn;

// Copies the receipt's lines into the return. Throws DbError on a database failure, after
// rolling back.
WholePurchaseReturn preparePurchaseWholeReturn(Database& db, const QString& receipt, const QString& returnNumber,
                                               const QString& operatorName);
