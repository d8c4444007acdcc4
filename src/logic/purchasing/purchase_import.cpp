/*
 * Builds the import description for purchase receipt lines: which spreadsheet cells are read,
 * which checks reject a row, which status admits it, and how columns map into jxc_jhsp.
 */
#include "logic/purchasing/purchase_import.h"

DocImportKind purchaseImportKind()
{
    using namespace docimport;
    DocImportKind k;
    // Zero-based cell positions: 0 code, 1 name, 5 price, 6 quantity.
    k.cells = {0, 1, 5, 6};
    // A line without a price cannot be posted: an empty price is refused as in the sale.
    k.rules = {nameDiffers(),        goodsMissing(),  quantityEmpty(),  quantityNotANumber(),
               quantityNotPositive(), priceEmpty(),   priceNotANumber()};
    k.statusColumn = DocImportKind::StatusColumn::Dzl;
    k.importedStatuses = {DocImportGood};
    k.target.table = QStringLiteral("jxc_jhsp");
    k.target.numberColumn = QStringLiteral("j_sn");
    // Each pair sets a jxc_jhsp column beside its ts_ counterpart; g_sn has the same name on both
    // sides.
    k.target.columns = {{QStringLiteral("jh_dj"), QStringLiteral("ts_dj")},
                        {QStringLiteral("jh_sl"), QStringLiteral("ts_sl")},
                        {QStringLiteral("jh_zje"), QStringLiteral("ts_zje")},
                        {QStringLiteral("g_sn"), QStringLiteral("g_sn")}};
    k.target.stagedOperator = false;
    return k;
}
