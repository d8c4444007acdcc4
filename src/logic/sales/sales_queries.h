#pragma once

// The statements of the sales document query and of the customer return's query tab: saved
// sales (the till's included) and customer returns over a period, by a key (number, customer
// name or initials) and the advanced search's warehouse and operator filters.
//
//     QueryCriteria c;  c.period = {from, to};  c.keyForms = searchKeyForms(typed);
//     c.filters[SearchFilterWarehouse] = "100002";     // '' or missing: every warehouse
//     SqlStatement s = salesDocumentsStatement(c);
//
// Every period is inclusive of its last day whatever time a date text carries. Profit is
// the amount less the quantity at the goods' preset purchase price g_jj; the profit rate is
// that profit in percent of the amount (real division), 0 when the amount is 0.

#include "logic/base/money.h"
#include "logic/core/querysql.h"
#include "logic/trade/docqueries.h"

#include <QList>
#include <QString>

// The advanced search's filters (addSearchFilters, docqueries.h) under the sales names.
inline const QString& SalesFilterWarehouse = SearchFilterWarehouse;
inline const QString& SalesFilterOperator = SearchFilterOperator;

// --- Sales ------------------------------------------------------------------------------
// Sales with wfje (owed), the customer's kh_name and kh_jm, ck_name, u_name and gtype
// "商品销售", newest first. Without key and filters: the opening list of a period.
SqlStatement salesDocumentsStatement(const QueryCriteria& c, bool keyAndFilters = true);
// The lines of one sale with their goods, in entry order.
SqlStatement saleLinesStatement(const QString& sale);
// Per goods, sold quantity sl and amount zje over the matching sales, in goods order.
SqlStatement salesSummaryStatement(const QueryCriteria& c);
// The sales ledger rows ("xs") of one goods over the period and key, every warehouse.
SqlStatement salesMovementsStatement(const QueryCriteria& c, const QString& goods);
// The ledger rows of the sales with profit lr, profit rate lrl and the sale's gl_djh2.
SqlStatement salesDetailsStatement(const QueryCriteria& c);

// --- The daily sales chart -----------------------------------------------------------------
// Per sales date with sales: xssl (quantity), xsje (amount), xslr (profit), ls_xsrq; by date.
SqlStatement salesByDayStatement(const QueryCriteria& c);
// The same for one goods over the period, without key or customer.
SqlStatement goodsSalesByDayStatement(const DateRange& period, const QString& goods);

enum class DaySalesContent { Amount, Quantity, Profit };
// The contents of the chart's combo, in its order.
QStringList daySalesContentNames();   // "销售总金额", "销售总数量", "销售总利润"
DaySalesContent daySalesContent(const QString& name);   // Quantity for an unknown name

struct DaySales {
    QString date;      // ls_xsrq
    Money quantity;    // xssl
    Money amount;      // xsje
    Money profit;      // xslr

    Money value(DaySalesContent content) const;
};
// Reads the rows of a by-day statement. Throws DbError.
QList<DaySales> readDaySales(Database& db, const SqlStatement& byDay);

// --- Customer returns ------------------------------------------------------------------------
// Returns with the amounts positive (yfje, sfje), wfje, kh_name, kh_jm, ck_name, u_name,
// gtype "销售退货" and yhje 0, newest first.
SqlStatement customerReturnsStatement(const QueryCriteria& c);
// The tab's lines, summary, movements and details: the return statements of docqueries.h on
// these tables.
inline constexpr ReturnTables CustomerReturnTables{"jxc_xsthd", "jxc_xsthsp", "jxc_khxx", "kh", "th_xsrq", "xt"};
SqlStatement customerReturnLinesStatement(const QString& number);
// Per goods, returned quantity sl and amount zje over the matching returns.
SqlStatement customerReturnSummaryStatement(const QueryCriteria& c);
// Every return ledger row ("xt") of one goods, positive sl and zje.
SqlStatement customerReturnMovementsStatement(const QString& goods);
// The return ledger rows of the period, positive sl and zje.
SqlStatement customerReturnDetailsStatement(const QueryCriteria& c);

// --- Returning one line ----------------------------------------------------------------------
// Copies the sale line of that id into the customer return's lines under the return's number
// (th_dj = ls_dj, th_sl = ls_sl, th_zje = ls_zje, th_dzl = ls_dzl, th_zhje = ls_zhje,
// a_name = the operator). False when there is no such line. One statement.
bool copySaleLineToReturn(Database& db, qint64 saleLineId, const QString& returnNumber,
                          const QString& operatorName);
