#pragma once

// The statements of the purchase document query and of the purchase return's query tab: saved
// receipts and purchase returns over a period, by a key (number, supplier name or initials)
// and the advanced search's warehouse and operator filters. The sales have theirs in
// logic/sales/sales_queries.h.
//
//     QueryCriteria c;  c.period = {from, to};  c.keyForms = searchKeyForms(typed);
//     c.filters[SearchFilterWarehouse] = "100002";     // '' or missing: every warehouse
//     SqlStatement s = purchaseDocumentsStatement(c);

#include "logic/core/querysql.h"
#include "logic/trade/docqueries.h"

#include <QString>

// The advanced search's filters: addSearchFilters (docqueries.h).

// --- Receipts ---------------------------------------------------------------------------------
// Receipts with wfje (owed), the supplier's ghs_name (and ghs_jm with the key), ck_name, u_name
// and gtype "采购进货", newest first. Without key and filters: the opening list of a period.
SqlStatement purchaseDocumentsStatement(const QueryCriteria& c, bool keyAndFilters = true);
// The lines of one receipt with their goods, in entry order.
SqlStatement purchaseLinesStatement(const QString& receipt);
// Per goods, received quantity sl and amount zje over the matching receipts.
SqlStatement purchaseSummaryStatement(const QueryCriteria& c);
// The purchase ledger rows ("cj") of one goods over the period and key, every warehouse: the
// warehouse and operator filters do not apply here.
SqlStatement purchaseMovementsStatement(const QueryCriteria& c, const QString& goods);
// The purchase ledger rows of the period.
SqlStatement purchaseDetailsStatement(const QueryCriteria& c);

// --- Purchase returns -------------------------------------------------------------------------
// The header amounts are stored negative: returns with yfje and sfje positive, wfje as stored,
// ghs_name, ghs_jm, ck_name, u_name, gtype "采购退货" and yhje 0, newest first.
SqlStatement purchaseReturnsStatement(const QueryCriteria& c);
// The tab's lines, summary, movements and details: the return statements of docqueries.h on
// these tables.
inline constexpr ReturnTables PurchaseReturnTables{"jxc_thd", "jxc_thsp", "jxc_ghsxx", "ghs", "th_thrq", "ct"};
