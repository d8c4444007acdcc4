#pragma once

// The whole return of a sale: every line of a saved sale becomes a line of a customer
// return, ready for the customer return window TF_Xsth to save (whole_return.h).
//
//     const WholeSaleReturn w = prepareSaleWholeReturn(db, "XS260301010001", returnNumber, "admin");
//     if (!w.prepared()) { if (!w.refusalText().isEmpty()) showInfo(w.refusalText()); return; }
//     // w carries the sale's header: customer, warehouse, handler, receivable, received, note.
//
// What it copies: each jxc_lsxssp row of the sale, in id order, the discount line on the
// goods "00000000" included, into jxc_xsthsp under the return's number (th_dj = ls_dj,
// th_sl = ls_sl, th_zje = ls_zje, th_dzl = ls_dzl, th_zhje = ls_zhje, a_name = the
// operator). All or nothing, one transaction. The return's amount due is the sale's
// receivable ls_yfje and its refund the amount received ls_sfje. Its save
// (postCustomerReturn with sourceSale = the sale) marks the sale jxc_lsxsd.ls_th = 1 inside
// the posting's own transaction.
//
// Refusals: a number not beginning with "XS"
// ("单据<number>不能退货，只有“XS”开头的单据才能退货！"), a sale marked ls_th = 1
// ("该单据已经进行过整单退货，不能重复退货！"), a return already holding lines
// ("请先保存本次的退货单据！"), no such sale (no message).

#include "logic/trade/whole_return.h"

using WholeSaleReturn = WholeReturn;

// Copies the sale's lines into the return. Throws DbError on a database failure, after
// rolling back.
WholeSaleReturn prepareSaleWholeReturn(Database& db, const QString& sale, const QString& returnNumber,
                                       const QString& operatorName);
