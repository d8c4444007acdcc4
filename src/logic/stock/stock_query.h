#pragma once

// The statements of the stock query: what each goods has in stock in one warehouse or in
// all of them, at what average cost, what that stock is worth; the purchases, purchase
// returns, sales and customer returns of every goods over a period; the goods catalogue.
// The discount-balancing goods "00000000" is never listed.
//
// Stock list rows: every column of jxc_goods, then
//   kcsl   quantity in stock        xssl   quantity sold from the stock rows
//   cbjj   average unit cost        kczje  cbjj x kcsl       xszje  g_sj x kcsl
// With all warehouses the cost is the weighted average of the warehouses' costs
// (sum of kc_sl x kc_cbj over the quantity, plus 0.0005, to 2 decimals, worked out
// exactly in ten-thousandths), or the preset purchase price g_jj when the total stock
// is not above 0. A goods without a stock row (in the warehouse) is not listed.

#include "logic/base/money.h"
#include "logic/core/database.h"
#include "logic/core/datepresets.h"
#include "logic/core/querysql.h"

#include <QString>

inline const QString AllWarehousesKey = QStringLiteral("-1");

struct StockListCriteria {
    QString warehouse{};        // ck_sn; '' or "-1": all warehouses
    QString classCode{};        // gc_sn of the chosen class; '': the root (every goods with a class code)
    QString key{};              // as typed: code, short code or name contains it
    bool hideZero = false;    // leave out kcsl = 0
    bool showDisabled = false;
};

// The stock list (kcsl, xssl, cbjj, kczje, xszje), ordered by g_sn.
SqlStatement stockListStatement(const StockListCriteria& c);
// The simple lookup: every goods column and kcsl only, same conditions, ordered by g_sn.
SqlStatement stockLookupStatement(const StockListCriteria& c);

// The advanced search by supplier and stock level.
struct StockSearchCriteria {
    QString warehouse{};        // '' or "-1": all warehouses
    QString supplierCode{};     // ghs_sn begins with it; '' every goods with a supplier code
    QString compare{};          // '', "=", ">=", "<=", "<>"
    qint64 quantity = 0;
};
// As the stock list, summed over the chosen rows (one warehouse or all); the average cost
// is computed whenever the quantity is not 0, else 0. No class, key, zero or disabled rule.
SqlStatement stockSearchStatement(const StockSearchCriteria& c);
// The comparisons the advanced search offers after its empty item.
QStringList stockCompareOperators();

// One row per goods that is not disabled, code, name or short code containing the key:
// g_sn, g_name, dw_name, gg_name, g_kc and the sums over the documents dated in the period
// (both ends included): jhsl jhje (receipts), thsl thje (purchase returns), zjhsl zjhje
// (their difference), xssl xsje (sales), xsthsl xsthje (customer returns), zxssl zxsje.
// Lines without a header are left out; a goods without movements lists zeros.
SqlStatement stockMovementStatement(const DateRange& period, const QString& key);

// The goods catalogue with the class name (gc_name), disabled goods only when asked,
// ordered by g_sn.
SqlStatement goodsCatalogueStatement(bool showDisabled);

// Stores a new average unit cost of the goods in the warehouse. Nothing else changes.
// Returns whether a stock row was changed. Throws DbError.
bool setWarehouseAverageCost(Database& db, const QString& goods, const QString& warehouse, Money cost);

// The first goods (by id) whose total stock is below its minimum, or ''.
QString firstAlarmGoods(Database& db);
