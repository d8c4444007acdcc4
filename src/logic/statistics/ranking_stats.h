#pragma once

// The sales ranking: goods ordered by their net sales in a period (the ledger's "xs" and
// "xt" rows, returns negative), read from the goods ledger.
//
//     RankingFilter f{{from, to}, warehouseSn, keyword};
//     SqlStatement goods = goodsRanking(f);                 // order by xssl desc
//     SqlStatement inClass = classRanking(f, "1001");        // the class and those below it
//     SqlStatement slow = slowMovingRanking(f);              // turnover ascending
//
// Measures: xssl = sum(gl_sl), xsje = sum(gl_zje), xslr = sum(gl_lr), lrl the margin in
// percent (two decimals, 0 without an amount); g_kc the goods' current total stock. The goods
// tabs leave out disabled goods and "00000000"; the goods-by-customer tab counts every row.

#include "logic/core/querysql.h"

struct RankingFilter {
    DateRange period;          // the whole last day, till rows with their time included
    QString warehouseSn;       // '' every warehouse
    QString keyword;           // goods number, short code or name contains it (sanitizeText)
};

// "商品基本排行": g_sn, g_name, g_kc, xssl, xsje, xslr, lrl.
SqlStatement goodsRanking(const RankingFilter& f);
// "商品分类排行": the same with gc_name, goods of the class and every class below it.
SqlStatement classRanking(const RankingFilter& f, const QString& classCode);

// "商品明细排行": one goods (its number or name exactly) ranked by customer type (kt_name),
// by customer region (kt_name holding z_name) or by customer name (khname with profit and
// margin). No warehouse.
enum class CustomerGrouping { Type, Region, Name };
SqlStatement oneGoodsRanking(const DateRange& period, const QString& goods, CustomerGrouping by);

// "商品销售客户排行": goods and customer pairs (gsn, gname, khname, xssl, xsje, xslr, lrl),
// grouped by the goods code and the customer code as two columns. No warehouse.
SqlStatement goodsCustomerRanking(const DateRange& period, const QString& keyword);

// "滞销商品排行": goods with both purchases (cgsl) and sales (xssl) in the period, with
// g_kc and the turnover zzbl = xssl x 100 / (cgsl + g_kc), slowest first.
SqlStatement slowMovingRanking(const RankingFilter& f);
