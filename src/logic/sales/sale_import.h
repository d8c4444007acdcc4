#pragma once

// Filling an open sale in bulk: the Excel import of sale lines (trade/docimport.h) and the
// copy of a saved purchase receipt's lines.

#include "logic/core/database.h"
#include "logic/trade/docimport.h"

#include <QString>

// The code in the first column, the name in the second, the unit price in the sixth and the
// quantity in the eighth. The goods must exist before the name is compared, so a code that
// is not in the catalogue but has a name ends as "商品名称和编号不一致" unless a quantity or
// price rule follows; quantity and price must be numbers above 0, the quantity whole. The
// status is kept as text in ghs_sn (ts_dzl holds the rate 1); only status "0" is imported,
// into jxc_lsxssp under the sale's number, with the rate 1 and the discounted amount equal
// to the amount, entered by the operator who staged the row.
DocImportKind saleImportKind();

// Copies every line of the purchase receipt but its discount line ("00000000") as a line of
// the sale, in the receipt's order: the receipt's quantity at the goods' current sale price
// g_sj, the rate 1, the discounted amount equal to the amount, no exchange price (ls_dhdj,
// ls_dhbz 0) and the receipt line's operator. One transaction; returns the lines added (0
// for a receipt without lines). A product beyond the range of an amount is refused (DbError)
// and adds nothing.
int copyReceiptLinesToSale(Database& db, const QString& receiptNumber, const QString& saleNumber);
