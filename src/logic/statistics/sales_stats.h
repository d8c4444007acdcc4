#pragma once

// The goods sales statistics: what was sold in a period, read from the goods ledger's sale
// ("xs": the sales documents, the till, goods-loan conversions) and customer return ("xt")
// rows, whose returns are negative so that every sum is net. On these rows ghs_sn and
// ghs_name hold the customer.
//
//     SalesStatsFilter f;
//     f.period = {from, to};          // the whole last day, till rows with their time included
//     f.classCode = "1001";           // the class and the classes below it
//     f.text = "红";                  // goods number, short code or name (sanitizeText)
//     f.warehouseName = "一号仓";     // the page's combo: the warehouse compared by name
//     f.customerSn = HandoffCustomer;
//     f.filterWarehouse = ...; f.filterHandler = ...; f.filterDocKind = "退货单";  // "过滤"
//     SqlStatement lines = salesStatsLines(f);
//
// Margins ("毛利率(%)") are the profit times 100 over the amount, two decimals, 0 when the
// amount is 0, in real arithmetic. The goods summary names the goods' own supplier (the
// supplier of its latest purchase) and leaves out goods whose supplier is missing.

#include "logic/core/querysql.h"

struct SalesStatsFilter {
    DateRange period;
    QString classCode;        // '' every class
    QString text;             // the name box, as typed
    QString warehouseName;    // the page's warehouse combo ('' every warehouse)
    QString customerSn;       // HandoffCustomer ('' every customer)
    // The filter dialog's values, kept until it is confirmed again.
    QString filterWarehouse;  // a warehouse name
    QString filterHandler;    // a handler name
    QString filterDocKind;    // "销售单", "退货单", '' both
};

// The first page: the lines, one row per goods, one row per class (the class chart).
SqlStatement salesStatsLines(const SalesStatsFilter& f);
SqlStatement salesStatsGoods(const SalesStatsFilter& f);
SqlStatement salesStatsClasses(const SalesStatsFilter& f);

// The supplier page: every supplier with the purchases of its documents and the sales of
// the goods it supplies now, the sell-through (sales over purchases, in percent) and the
// margin; and the sales lines of one supplier's goods.
struct SupplierSalesFilter {
    DateRange period;
    QString classCode;
    QString supplierSn;       // one supplier ('' all)
    QString zone;             // the zone and type dialog ('' any)
    QString type;
};
SqlStatement supplierSalesStatistic(const SupplierSalesFilter& f);
SqlStatement supplierSalesLines(const DateRange& period, const QString& classCode, const QString& supplierSn);

// The customer page: the sales per customer; one customer's lines and its goods summary.
struct CustomerSalesFilter {
    DateRange period;
    QString classCode;
    QString customerSn;
    QString zone;
    QString type;
};
SqlStatement customerSalesStatistic(const CustomerSalesFilter& f);
SqlStatement customerSalesLines(const DateRange& period, const QString& classCode, const QString& customerSn);
SqlStatement customerSalesGoods(const DateRange& period, const QString& classCode, const QString& customerSn);

// "case when amount<>0 then round(profit*100.0/amount,2) else 0 end" (the margin of a row).
QString marginExpression(const QString& profit, const QString& amount);
// The rows of a grouped statement with their margin "lrl" over its summed profit and amount
// columns, in the order given ("t.g_sn"; its columns are those of the grouped rows, as t).
SqlStatement withMargin(const SqlStatement& grouped, const QString& profit, const QString& amount,
                        const QString& order);
