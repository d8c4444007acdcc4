#pragma once

// The statements of the till's sales ranking and goods sales statistics. Both read the
// till's rows of the goods ledger (jxc_goodslist, gl_fdmc "99"): a sale line "xs" and a
// return line "xt", the return's quantity, amount and profit negative, so every sum is net
// of returns. Document discounts and rounding-off are not in these rows. The period compares
// gl_kdrq, the document's date-time text, with the bounds inclusively.
//
// Each ranking row carries sl (quantity), zje (amount), lr (profit) and lrl, the margin in
// percent: lr x 100 / zje to two decimals, 0 when the amount sums to 0.

#include "logic/core/querysql.h"

#include <QString>

// By goods whose number, name or short code contains one of the key's forms: g_sn gname sl
// zje lr lrl, in goods number order.
SqlStatement tillRankingByGoods(const QueryCriteria& c);

// By cashier (the line's a_name contains the cashier text; '' every cashier), joined with the
// operators for a_sn (a name without an operator row is left out): a_sn a_name sl zje lr lrl,
// highest margin first.
SqlStatement tillRankingByCashier(const QueryCriteria& c, const QString& cashier);

// By class of the goods, the class code starting with classCode ('' every class; a class
// brings each of its subclasses as a row of its own): gc_sn gcname sl zje lr lrl, highest
// margin first.
SqlStatement tillRankingByClass(const QueryCriteria& c, const QString& classCode);

// The goods sales statistics: per goods whose name, short code or number contains one of the
// key's forms, g_sn gname sl zje, in goods number order.
SqlStatement tillGoodsSales(const QueryCriteria& c);

// The till lines of one goods in the period, the paid sales' lines (held sales left out) and
// the return lines together: pos_xsrq gl_djh
// pos_dj pos_dzl pos_sl pos_zje a_name g_sn, newest first; a return line under its "XT" number
// with its quantity and amount as stored (positive). The line's cashier contains `cashier`
// ('' every cashier).
SqlStatement tillGoodsLines(const QueryCriteria& c, const QString& goods, const QString& cashier);
