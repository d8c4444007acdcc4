#pragma once

// The summary tabs of the partner account windows, for a period (its last day inclusive,
// times included) and a typed partner name (trimmed and passed through sanitizeText; a
// value "contains" it as a like pattern does, and an empty name matches every partner).
//
// Suppliers:
//   supply        what the supplier delivered: per goods (receipts net of returns) or as
//                 the movement lines of the period;
//   goods sales   how the goods whose catalogue supplier it is sold, with profit and margin;
//   statement     per supplier: sales and returns of its goods, purchases, paid, unpaid;
//   journal       the money that went to suppliers (the cash and bank journal and the
//                 bookkeeping payment rows).
// Customers:
//   consumption   what the customer bought per goods (with the movements of one goods), as
//                 sale lines with profit and margin, and as monthly totals;
//   statement     per customer: sales, returns, receivable, received, open;
//   journal       receipts, and sales and returns with money received or paid back.
//
// Every sum is exact (summed as Money in SQL) and 0 where there is no row, so a statement
// row always carries all its figures; margins are percentages to two decimals, 0 when the
// amount is 0.

#include "logic/base/money.h"
#include "logic/core/database.h"
#include "logic/core/datepresets.h"
#include "logic/core/querysql.h"

#include <QList>
#include <QString>

// --- Suppliers -------------------------------------------------------------------------

// Per goods delivered by the matching suppliers (receipts and returns, "cj"/"ct"): g_sn,
// g_name, g_jm, dw_name, gg_name, color_name, g_sccs, g_bz, g_kc, rq (the latest movement),
// sl, zje; disabled goods and "00000000" left out; by g_sn.
SqlStatement supplySummaryStatement(const QString& nameText, const DateRange& period);
// Every movement row of the period whose partner code or name contains the name (any kind:
// sales rows carry their customer there), with j_note of the receipt of that number; by id.
SqlStatement supplyDetailStatement(const QString& nameText, const DateRange& period);

// The sales and returns ("xs"/"xt") of the goods whose catalogue supplier matches the name
// (code, short code or name), narrowed by the goods filter (goods name, short code or
// number) when it is set. Per goods: g_sn, gname, dwname, ggname, colorname, xssl, xsje,
// xslr, lrl, ghsname, ghsjm, gsccs, gbz, gkc; by g_sn.
SqlStatement supplierGoodsSalesSummary(const QString& nameText, const QString& goodsFilter, const DateRange& period);
// The same movement rows (the supplier matched on name and short code) with the catalogue
// supplier as gys_name, gys_jm and the margin lrl; newest first.
SqlStatement supplierGoodsSalesDetail(const QString& nameText, const QString& goodsFilter, const DateRange& period);

// One row per supplier whose name or short code contains the name, forbidden ones
// included: ghs_sn, ghs_name, ghs_jm, xsje (discounted sales of its goods), xsthje (their
// customer returns), xshjje = xsje - xsthje, jhje (receipts' and returns' payable), ysje =
// jhje, sfje (their paid amounts and the payment rows of the period), qkje = jhje - sfje.
SqlStatement supplierStatement(const QString& nameText, const DateRange& period);

// The payment journal: gl_djh, xj_rq, xj_dlx, u_name, a_name, xj_note, je (money paid out
// positive, money refunded negative), ghs_jm, ghs_name, ghs_sn, ck_name; newest first.
SqlStatement supplierPaymentJournal(const QString& nameText, const DateRange& period);

// --- Customers -------------------------------------------------------------------------

// Per goods bought ("xs"/"xt", returns netted) by the customers whose name or short code,
// or the document number, contains the name: g_sn, g_name, dw_name, g_kc, gg_name,
// color_name, g_sccs, g_bz, g_jm, sl, zje; in the goods' id order.
SqlStatement customerConsumptionSummary(const QString& nameText, const DateRange& period);
// The movement rows of one goods under the same conditions; by id.
SqlStatement customerGoodsMovements(const QString& nameText, const DateRange& period, const QString& goodsSn);
// The sale lines (customer returns are not listed) whose number or customer name contains
// the name, with lr (amount less quantity x the preset purchase price), lrl, gl_djh2 and
// ls_note of the sale; by id.
SqlStatement customerConsumptionDetail(const QString& nameText, const DateRange& period);

// The monthly sales ("xs" only) of the customers whose name or short code contains the
// name: kdrq ("yyyy-MM"), xssl, xsje, xslr; newest month first.
SqlStatement customerMonthlyStatement(const QString& nameText, const DateRange& period);
struct MonthTotals {
    QString month;   // "yyyy-MM"
    Money quantity;  // xssl
    Money amount;    // xsje
    Money profit;    // xslr
};
QList<MonthTotals> customerMonthlyTotals(Database& db, const QString& nameText, const DateRange& period);

// One row per customer whose name or short code contains the name: kh_sn, kh_name, kh_jm,
// xsje (sales' ls_yfje), thje (returns' th_yfje, negative), hjje = ysje = xsje + thje,
// ssje (received on them and the receipt rows of the period), qkje = hjje - ssje.
SqlStatement customerStatement(const QString& nameText, const DateRange& period);

// The receipt journal: every receipt row, and the sales and returns with money received
// or paid back: djh, rq, fktype, sfje, yfje, dnote, kh_sn, a_name, kh_name, kh_jm, u_name,
// ck_name; by number.
SqlStatement customerReceiptJournal(const QString& nameText, const DateRange& period);
