/*
 * Builds the column, footer and print layouts that the document queries share. These are the
 * per-goods summary grid and its list print, and the goods-ledger movement and detail grids. The
 * caller names the ledger grids' quantity and amount fields and the partner caption, so one layout
 * serves either the gl_sl/gl_zje fields or a return's positive sl/zje.
 */
#include "ui/trade/docqueryviews.h"

using namespace querycols;

QList<GridColumn> goodsSummaryColumns()
{
    return {text("g_sn", "商品编号"), text("g_name", "商品名称", 200), text("dw_name", "单位"),
            quantity("sl", "数量"), money("zje", "总金额"), quantity("g_kc", "库存数量"),
            text("gg_name", "主演主唱", 140), text("color_name", "导演", 120), text("g_bz", "备注", 140)};
}

QList<FooterCell> goodsSummaryFooter()
{
    // Footer cells find their columns by field. The caption sits under g_sn and the goods count
    // under g_name. Stock g_kc is summed like a quantity, with no money format.
    return {FooterCell::caption(QStringLiteral("g_sn"), QStringLiteral("品种合计：")),
            FooterCell::count(QStringLiteral("g_name")), quantitySum("sl"), sum("zje"), quantitySum("g_kc")};
}

QueryListPrint goodsSummaryPrint(const QString& objectName, const QString& title)
{
    QueryListPrint p = QueryListPrint::list(
        QString(), objectName, title,
        {text("g_sn", "商品编号"), text("g_name", "商品名称"), text("dw_name", "单位"), quantity("sl", "数量"),
         money("zje", "总金额"), quantity("g_kc", "库存数量"), text("gg_name", "主演主唱"), text("color_name", "导演")});
    // The printed columns leave out the grid's g_bz note. The closing sum row totals only sl and
    // zje, so stock is not totalled on paper.
    p.rowSums = {QStringLiteral("sl"), QStringLiteral("zje")};
    p.countLine = true;
    return p;
}

QList<GridColumn> ledgerMovementColumns(const char* qty, const char* amount, const char* partnerCaption)
{
    return {text("ghs_name", partnerCaption, 160), text("gl_kdrq", "开单日期"), text("gl_djh", "单据号", 130),
            text("g_sn", "商品编号"), text("g_name", "商品名称", 200), money("gl_dj", "单价"),
            quantity(qty, "数量"), money(amount, "总金额"), text("dw_name", "单位"),
            text("gg_name", "主演主唱", 140), text("color_name", "导演", 120), text("ck_name", "仓库名称"),
            text("u_name", "经办人")};
}

QList<FooterCell> ledgerMovementFooter(const char* qty, const char* amount)
{
    // The record-count caption and the count share the partner column's cell. The details footer
    // below uses two cells for them, the caption under the date and the count under the number.
    return {FooterCell::captionCount(QStringLiteral("ghs_name"), QStringLiteral("记录数：")), quantitySum(qty),
            sum(amount)};
}

QList<GridColumn> ledgerDetailColumns(const char* qty, const char* amount, const char* partnerCaption)
{
    return {text("gl_kdrq", "开单日期"), text("gl_djh", "单据号", 130), text("g_sn", "商品编号"),
            text("g_name", "商品名称", 200), money("gl_dj", "单价"), quantity(qty, "数量"),
            money(amount, "总金额"), text("dw_name", "单位"), text("gg_name", "主演主唱", 140),
            text("color_name", "导演", 120), text("ck_name", "仓库"), text("u_name", "经办人"),
            text("ghs_name", partnerCaption, 160)};
}

QList<FooterCell> ledgerDetailFooter(const char* qty, const char* amount)
{
    return {FooterCell::caption(QStringLiteral("gl_kdrq"), QStringLiteral("记录数：")),
            FooterCell::count(QStringLiteral("gl_djh")), quantitySum(qty), sum(amount)};
}
