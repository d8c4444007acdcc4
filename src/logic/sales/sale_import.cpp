/*
 * Describes sale lines for the generic Excel import and copies a saved purchase receipt into a
 * sale. saleImportKind only fills a DocImportKind; the reading and checking are done by the
 * docimport rules it lists. copyReceiptLinesToSale reads the receipt rows before the transaction,
 * then inserts one sale line per row.
 */
#include "logic/sales/sale_import.h"

#include "logic/core/ledger_books.h"

DocImportKind saleImportKind()
{
    using namespace docimport;
    DocImportKind k;
    k.cells = {0, 1, 5, 7};
    k.rules = {goodsMissing(),  nameDiffers(), quantityEmpty(),   quantityNotANumber(), quantityNotPositive(),
               quantityNotWhole(), priceEmpty(), priceNotANumber(), priceNotPositive()};
    k.statusColumn = DocImportKind::StatusColumn::GhsSn;
    k.importedStatuses = {DocImportGood};
    k.target.table = QStringLiteral("jxc_lsxssp");
    k.target.numberColumn = QStringLiteral("gl_djh");
    // Each pair is a jxc_lsxssp column and its staged source. ls_zje and ls_zhje both take ts_zje.
    k.target.columns = {{QStringLiteral("ls_dj"), QStringLiteral("ts_dj")},
                        {QStringLiteral("ls_sl"), QStringLiteral("ts_sl")},
                        {QStringLiteral("ls_zje"), QStringLiteral("ts_zje")},
                        {QStringLiteral("ls_dzl"), QStringLiteral("ts_dzl")},
                        {QStringLiteral("ls_zhje"), QStringLiteral("ts_zje")},
                        {QStringLiteral("g_sn"), QStringLiteral("g_sn")}};
    k.target.stagedOperator = true;
    return k;
}

int copyReceiptLinesToSale(Database& db, const QString& receiptNumber, const QString& saleNumber)
{
    // Skips the discount line (DiscountGoodsSn) and keeps the receipt's order by id.
    const QList<QVariantMap> lines = db.selectRows(
        QStringLiteral("select b.g_sn,b.jh_sl,b.a_name,c.g_sj from jxc_jhsp b,jxc_goods c "
                       "where b.g_sn=c.g_sn and b.g_sn<>? and b.j_sn=? order by b.id"),
        {DiscountGoodsSn, receiptNumber});
    const QString insert = QStringLiteral(
        "insert into jxc_lsxssp (gl_djh,g_sn,ls_dj,ls_sl,ls_zje,ls_dzl,ls_zhje,a_name,ls_dhdj,ls_dhbz) "
        "values (?,?,?,?,?,1,?,?,0,0)");
    Transaction tx(db);
    for (const QVariantMap& l : lines) {
        const Money price = Money::fromVariant(l.value(QStringLiteral("g_sj")));
        const Money quantity = Money::fromVariant(l.value(QStringLiteral("jh_sl")));
        // This returns empty when the product is out of range. The throw then ends the function
        // before commit, so no line is kept. For example, a price of 12.50 with a quantity of 4
        // gives 50.00.
        const std::optional<Money> amount = Money::checkedProduct(price, quantity);
        if (!amount)
            throw DbError(QStringLiteral("金额超出范围，请检查单价和数量！"));
        db.execSql(insert, {saleNumber, l.value(QStringLiteral("g_sn")), price.toVariant(), quantity.toVariant(),
                            amount->toVariant(), amount->toVariant(), l.value(QStringLiteral("a_name"))});
    }
    tx.commit();
    // Every row read is either inserted or ends in the throw, so this equals the number of lines
    // added.
    return int(lines.size());
}
