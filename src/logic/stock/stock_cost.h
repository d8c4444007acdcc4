#pragma once

// The monthly stock cost report over the per-warehouse month rows jxc_kcjs: for one
// warehouse its rows, for every warehouse the rows of each month summed. Stock cost,
// purchase amount, sales amount and profit are rounded to cents (a month of every
// warehouse is summed exactly first and rounded once); quantities and the sales cost are
// as stored. Months without rows are missing, not zero. Newest month first.
//
//     const auto rows = monthlyStockCost(db, {costMonth(2026, 1), costMonth(2026, 12), "", "所有仓库"});

#include "logic/base/money.h"
#include "logic/core/database.h"

#include <QString>
#include <vector>

struct StockCostQuery {
    QString fromMonth;       // "yyyy-MM", inclusive
    QString toMonth;
    QString warehouse;       // ck_sn; '' every warehouse, summed per month
    QString warehouseName;   // shown in every row ("所有仓库" for every warehouse)
};

struct StockCostRow {
    QString month;           // js_rq
    QString warehouseName;   // ckname
    Money sl;                // stock quantity
    Money zje;               // stock cost, in cents
    Money cgsl;              // purchased quantity
    Money cgje;              // purchase amount, in cents
    Money xssl;              // sold quantity
    Money xsje;              // sales amount, in cents
    Money xslr;              // sales profit, in cents
    Money xscb;              // cost of the sales, unrounded
};

// "2012-01" from the year and the month.
QString costMonth(int year, int month);

// Throws DbError.
std::vector<StockCostRow> monthlyStockCost(Database& db, const StockCostQuery& query);
