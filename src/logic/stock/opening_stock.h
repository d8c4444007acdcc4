#pragma once

// Opening stock: the stock a shop already holds when it starts using the program, put
// into one warehouse per goods with its unit cost. An entry creates the warehouse stock
// row, raises the goods total g_kc and the month's row of the warehouse (as stock and as
// purchases) and writes the opening ledger row (gl_flag "cj", ghs_name "期初建账"). A
// stocked goods may have its quantity or cost changed until it occurs on a purchase
// receipt line; a change books the differences into the current month.

#include "logic/base/money.h"
#include "logic/core/database.h"

#include <QDate>
#include <QString>

// The partner name of the opening ledger row.
QString openingStockPartnerName();   // "期初建账"

// "该商品发生过业务，不能修改建账信息！"
QString openingStockHadBusinessText();

// True when the goods occurs on any purchase receipt line (jxc_jhsp), in any warehouse.
bool goodsHadPurchases(Database& db, const QString& goodsSn);

struct OpeningStock {
    QString goodsSn;
    QString warehouseSn;
    Money quantity;          // two decimals
    Money cost;              // unit cost
    QDate today;             // the month booked and the ledger row's date
    QString operatorName;    // a_name of the ledger row
};

// A new entry, in one transaction: the month's snapshot, the stock row q at c, g_kc + q,
// the month row js_sl and js_cgsl + q, js_zje and js_cgje + q x c, and the opening ledger
// row (handler getDefaultHandlerName, the goods' own short code, unit, performer and
// director, the warehouse's name). Refused (DbError, nothing written): unknown goods or
// warehouse, a goods already stocked in the warehouse, a negative quantity or cost.
void addOpeningStock(Database& db, const OpeningStock& entry);

// The change of a stocked goods, in one transaction: the stock row takes q at c, the
// opening ledger row of the goods and warehouse takes c, q and q x c (its date stays),
// g_kc moves by q minus the row's quantity before, and the current month's row moves by
// that difference (js_sl, js_cgsl) and by q x c minus the old quantity x the old cost
// (js_zje, js_cgje). Refused (DbError, nothing written): a goods that occurs on a
// purchase receipt line (openingStockHadBusinessText), no stock row, a negative
// quantity or cost.
void changeOpeningStock(Database& db, const OpeningStock& entry);

// --- The window's lists ----------------------------------------------------------------

// Goods not yet stocked in the warehouse ("?"): enabled goods other than "00000000"
// without a jxc_kcsp row there; g_sn, g_name, g_jm, dw_name, gg_name, color_name, g_jj,
// gc_sn, by goods id. The class variant takes a second "?" for the exact class code.
QString openingUnstockedGoodsSql();
QString openingUnstockedClassGoodsSql();
// The warehouse's ("?") stock rows of enabled goods with their class: id, gc_sn, g_sn,
// g_name, gc_name, dw_name, gg_name, color_name, kc_sl, kc_cbj, g_jm, and ggsn = g_sn when
// the goods occurs on a purchase receipt line (else null); by class code, then goods id.
QString openingStockedGoodsSql();
