/*
 * Builds the report description of a till document from its number's first two letters and
 * previews it. "XS" uses the sale tables, "XT" the return tables, and "DH" the exchange tables
 * only with WithExchanges. Any other prefix gives nullopt, and printPos then shows nothing.
 * printPos runs both the lookup and the preview under runGuarded with the parent. printPosRow
 * takes the number from a grid's gl_djh column.
 */
#include "ui/pos/tillprints.h"

#include "logic/base/money.h"
#include "logic/core/amountwords.h"
#include "logic/core/datamodule.h"
#include "ui/blocks/tfdialog.h"
#include "ui/widgets/displayformat.h"
#include "ui/widgets/grid.h"

namespace {

// Used for the rounding-off amount and for the money columns and sum of the lines.
const QString MoneyFormat = QStringLiteral(",0.00");

// A sale or a return: the header's time and amounts, its lines with the goods' names.
DocumentPrint saleOrReturnPrint(Database& db, const QString& number, bool isReturn)
{
    // One flag picks the header table, the line table and the report name together.
    const QString header = isReturn ? QStringLiteral("jxc_posthd") : QStringLiteral("jxc_posxsd");
    const QString lines = isReturn ? QStringLiteral("jxc_posthsp") : QStringLiteral("jxc_posxssp");
    DocumentPrint p;
    p.reportName = isReturn ? QStringLiteral("posthd") : QStringLiteral("posxsd");
    // Returns an empty list when no header has this number. h.value(0) then gives an empty
    // QVariant, and the three amount variables are set to empty strings explicitly, while the
    // lines are still queried.
    const QVariantList h =
        db.queryRow(QStringLiteral("select pos_xsrq,pos_yfje,pos_sfje,pos_mlje from ") + header +
                        QStringLiteral(" where gl_djh=?"),
                    {number});
    // The amount due (yf) and the amount paid (sf) are printed in words; only the rounding-off
    // keeps a number format.
    p.variables = {{QStringLiteral("gl_djh"), number},
                   {QStringLiteral("kdrq"), h.value(0).toString()},
                   {QStringLiteral("yf"), h.isEmpty() ? QString() : getAmountInWords(Money::fromVariant(h.value(1)))},
                   {QStringLiteral("sf"), h.isEmpty() ? QString() : getAmountInWords(Money::fromVariant(h.value(2)))},
                   // The rounding-off between the lines' total and the amount due.
                   {QStringLiteral("mlje"), h.isEmpty() ? QString() : formatNumber(Money::fromVariant(h.value(3)), MoneyFormat)}};
    // A left join, so lines whose goods no longer exist still print, with an empty g_name.
    p.statement = QStringLiteral("select a.*,b.g_name from ") + lines +
                  QStringLiteral(" a left join jxc_goods b on b.g_sn=a.g_sn where a.gl_djh=? order by a.id");
    p.params = {number};
    p.numberFields = {{QStringLiteral("pos_dj"), MoneyFormat},
                      {QStringLiteral("pos_zje"), MoneyFormat},
                      {QStringLiteral("pos_zhje"), MoneyFormat},
                      {QStringLiteral("pos_sl"), QString()},
                      {QStringLiteral("pos_dzl"), QString()}};
    // Only quantity and amount are summed, into the report variables sumSl and sumZje.
    p.sums = {{QStringLiteral("pos_sl"), QStringLiteral("sumSl"), QString()},
              {QStringLiteral("pos_zje"), QStringLiteral("sumZje"), MoneyFormat}};
    return p;
}

DocumentPrint exchangePrint(Database& db, const QString& number)
{
    DocumentPrint p;
    p.reportName = QStringLiteral("posdhd");
    // The exchange has no amounts in words; only its date comes from the header jxc_dhd.
    p.variables = {{QStringLiteral("gl_djh"), number},
                   {QStringLiteral("kdrq"), db.queryScalar(QStringLiteral("select dh_dhrq from jxc_dhd where gl_djh=?"),
                                                           {number})}};
    p.statement = QStringLiteral("select a.*,b.g_name from jxc_dhzp a left join jxc_goods b on b.g_sn=a.g_sn "
                                 "where a.gl_djh=? order by a.id");
    p.params = {number};
    p.numberFields = {{QStringLiteral("dh_zpjf"), QString()},
                      {QStringLiteral("dh_sl"), QString()},
                      {QStringLiteral("dh_jf"), QString()}};
    p.sums = {{QStringLiteral("dh_sl"), QStringLiteral("sumSl"), QString()},
              {QStringLiteral("dh_jf"), QStringLiteral("sumJf"), QString()}};
    return p;
}

} // namespace

std::optional<DocumentPrint> tillDocumentPrint(Database& db, const QString& number, TillPrintKinds kinds)
{
    // The prefix comparison is case-sensitive: "xs0001" matches no kind and gives nullopt.
    const QString prefix = number.left(2);
    if (prefix == QStringLiteral("XS"))
        return saleOrReturnPrint(db, number, false);
    if (prefix == QStringLiteral("XT"))
        return saleOrReturnPrint(db, number, true);
    // A "DH" number with the default kinds also gives nullopt.
    if (prefix == QStringLiteral("DH") && kinds == TillPrintKinds::WithExchanges)
        return exchangePrint(db, number);
    return std::nullopt;
}

void printPos(const QString& number, QWidget* parent, TillPrintKinds kinds)
{
    runGuarded(
        [&] {
            // A number with no matching kind previews nothing and shows no message.
            if (const std::optional<DocumentPrint> p = tillDocumentPrint(F_DataModule->db(), number, kinds))
                p->report().preview(parent);
        },
        parent);
}

void printPosRow(const TFGrid* grid, QWidget* parent)
{
    // An empty grid has no current row to print.
    if (grid->rowCount() == 0)
        return;
    printPos(grid->currentValue(QStringLiteral("gl_djh")).toString(), parent);
}
