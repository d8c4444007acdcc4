#pragma once

// Statements the document queries share (purchase receipts and returns, sales): the lines
// of one document with their goods, and the per-goods summary of the matching documents.

#include "logic/core/querysql.h"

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
