#pragma once

// Statements the document queries share (purchase receipts and returns, sales): the lines
// of one document with their goods, and the per-goods summary of the matching documents.

#include "logic/core/querysql.h"

// The filters the advanced search of the document queries leaves in the criteria: the
// warehouse key and the operator name. Each applies to the columns of a table alias ("a.", or
// '' for none) while it is set.
inline const QString SearchFilterWarehouse = QStringLiteral("ck_sn");
inline const QString SearchFilterOperator = QStringLiteral("a_name");
void addSearchFilters(SqlConditions& w, const QueryCriteria& c, const QString& alias = {});

// The lines of one document, in the order they were entered, with the goods' name, unit,
// performer, director, maker, stock and note: select a.*,b.g_name,... from <lineTable> a,
// jxc_goods b where a.g_sn=b.g_sn and a.<numberColumn>=? order by a.id.
SqlStatement documentLinesStatement(const QString& lineTable, const QString& numberColumn, const QString& number);

// Per goods, the quantity `sl` and amount `zje` summed over the document lines that match
// `where`, with the goods' number, name, unit, stock, performer, director, maker and note,
// in goods order. `from` names the tables the conditions join, the lines as c ("jxc_jhsp c,
// jxc_jhd d,jxc_ghsxx e"); `quantity` and `amount` are the line columns summed ("c.jh_sl").
// Every line counts, the discount-balancing goods "00000000" included.
SqlStatement goodsSummaryStatement(const QString& from, const QString& quantity, const QString& amount,
                                   const SqlConditions& where);

// The tables of a return kind's query tab: the purchase return's, the customer return's.
struct ReturnTables {
    const char* header;         // "jxc_thd"
    const char* lines;          // "jxc_thsp"
    const char* partnerTable;   // "jxc_ghsxx"
    const char* partner;        // "ghs": its columns _sn, _name and _jm
    const char* date;           // "th_thrq"
    const char* ledgerFlag;     // "ct": the returns' goods-ledger rows
};

// The lines of one return with their goods.
SqlStatement returnLinesStatement(const ReturnTables& t, const QString& number);
// Per goods, returned quantity sl and amount zje over the returns matching the period, the key
// (number, partner name or initials) and the advanced search's filters.
SqlStatement returnSummaryStatement(const ReturnTables& t, const QueryCriteria& c);
// Every goods-ledger row of the returns of one goods, with positive sl and zje.
SqlStatement returnMovementsStatement(const ReturnTables& t, const QString& goods);
// The returns' goods-ledger rows of the period, key and filters, with positive sl and zje.
SqlStatement returnDetailsStatement(const ReturnTables& t, const QueryCriteria& c);
