#pragma once

// The stock movements of one goods as the documents record them: receipts, purchase
// returns, sales and customer returns (the till's included), transfers out and in,
// losses, overflows, splits and bundles. The documents themselves are read, not the
// per-line book, so every line of every kind shows, each line once: two equal lines of
// one document are two rows and both count in the sums.
//
// Each row: rq djh dnote ghskh rksl cksl [dj zje] ck_sn ck_name u_name a_name g_sn xh
// (the trade statement leaves out dj and zje). Quantities are positive; the column says
// the direction. xh is the source:
//   1 进货入库   2 退货出库   3 销售出库   4 退货入库
//   5 transfer out of ck_out   6 transfer into ck_in ("从(A)调拨到(B)")
//   7 报损:note   8 报溢:note   9 拆分减少 (the split goods)   10 拆分增加 (its parts)
//   11 捆绑增加 (the bundle made)   12 捆绑减少 (its components)
// A row's warehouse is where the quantity moved: a split part's or a bundle component's
// own warehouse, a transfer's out or in warehouse. A document whose partner, warehouse
// or handler row is gone has no row.
//
//     GoodsMovementFilter f{"10000001", {from, to}, ""};      // '' every warehouse
//     F_DataModule->query("Q_KccxMx1").openQuery(goodsMovementStatement(f).sql, ...);

#include "logic/core/datepresets.h"
#include "logic/core/querysql.h"

#include <QString>

struct GoodsMovementFilter {
    QString goods;
    DateRange period;     // both days inclusive
    QString warehouse;    // ck_sn; '' every warehouse
};

// Every kind of movement, ordered by source, then date and number.
SqlStatement goodsMovementStatement(const GoodsMovementFilter& filter);
// Receipts, purchase returns, sales and customer returns only, without price and amount.
SqlStatement tradeMovementStatement(const GoodsMovementFilter& filter);

// The goods' stock row in every warehouse that has one (quantity 0 included), in
// warehouse-code order: g_sn g_name ck_sn ck_name kc_sl dw_name gg_name color_name.
SqlStatement goodsStockStatement(const QString& goods);
