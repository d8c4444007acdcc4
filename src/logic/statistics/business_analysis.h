#pragma once

// The business analysis: how the business went in a period, for one warehouse
// or all.
//
//     BusinessOverview o = readBusinessOverview(db, {from, to}, warehouseSn);
//     // '' all o.labels().value("xsje");          // "1280.5元", the sheet's
//     label texts by name
//
// The overview counts the documents of the period by their headers' dates (the
// last day whole, so the till's date-and-time texts of that day count) and sums
// their lines: receipts and purchase returns, sales and customer returns,
// transfers (by the warehouse they leave), loss and overflow reports. The
// current stock does not depend on the period: per goods in use (never the
// discount item "00000000") its summed quantity times its cost, the
// quantity-weighted warehouse cost plus 0.0005 rounded to cents while the
// summed quantity is above 0 and the preset purchase price otherwise, so a
// negative stock lowers the total. The payments add the unallocated parts of
// the period's payment rows (never filtered by warehouse) to the amounts paid
// on the documents; the cost, profit and margin of sales come from the goods
// ledger, whose customer return rows are negative.
//
// The daily list reads the daily business totals (jxc_tempyyfx, newest row
// first) and the monthly list the monthly per-warehouse totals summed over all
// warehouses per month (jxc_kcjs, newest month first); both add the margin
// "lrl" in percent.

#include "logic/core/querysql.h"

struct BusinessOverview {
    // Purchases: receipts and purchase returns (counts, line quantities and
    // amounts).
    qint64 cgds = 0, cgthds = 0;
    Money cgsl, cgje, cgthsl, cgthje;
    // Sales and customer returns.
    qint64 xsds = 0, xsthds = 0;
    Money xssl, xsje, xsthsl, xsthje;
    // Transfers out and their quantity; loss and overflow reports.
    qint64 djzs = 0, bsds = 0, byds = 0;
    Money dczl, bssl, bsje, bysl, byje;
    // The current stock's quantity and value.
    Money kczl, kczj;
    // Supplier payment rows, payable and paid; customer receipt rows, receivable
    // and received.
    qint64 ghsds = 0, khds = 0;
    Money yfghs, sfghs, yskh, sskh;
    // Cost, profit and margin (percent, two decimals) of sales.
    Money xscb, xslr, xsmll;

    // The sheet's label texts by label name: counts as numbers, quantities whole
    // (the net ones rounded to the cents), amounts rounded to the cents as the grids
    // show them, in their shortest form followed by "元" (37.905 as "37.91元"), the net
    // purchase and sales amounts with two decimals, the payments with two decimals
    // followed by "元", the margin followed by "%".
    QHash<QString, QString> labels() const;
};

BusinessOverview readBusinessOverview(Database& db, const DateRange& period, const QString& warehouseSn);

// The daily totals of the period with their margin, newest created row first.
SqlStatement businessDailyList(const DateRange& period);
// The monthly totals of the months (texts "yyyy-MM") over all warehouses,
// newest month first.
SqlStatement businessMonthlyList(const QString& fromMonth, const QString& toMonth);
