#pragma once

// Grid columns the till's side windows share.

#include "ui/widgets/displayformat.h"
#include "ui/widgets/grid.h"

// The till sales of the held-sales window and the reprint list: number, time, the member's
// card number and name (their fields as each list's statement names them), amount due and
// operator.
inline QList<GridColumn> tillSaleHeaderColumns(const QString& numberCaption, const QString& timeCaption,
                                               const QString& cardField, const QString& nameField)
{
    return {GridColumn::text(QStringLiteral("gl_djh"), numberCaption, 130),
            GridColumn::text(QStringLiteral("pos_xsrq"), timeCaption, 150),
            GridColumn::text(cardField, QStringLiteral("会员编号"), 100),
            GridColumn::text(nameField, QStringLiteral("会员姓名"), 100),
            GridColumn::amount(QStringLiteral("pos_yfje"), QStringLiteral("应付金额"), 100),
            GridColumn::text(QStringLiteral("a_name"), QStringLiteral("操作员"), 90)};
}
// Their footer: the count and the amounts' sum.
inline QList<FooterCell> tillSaleHeaderFooter()
{
    return {FooterCell::captionCount(QStringLiteral("gl_djh"), QStringLiteral("记录数：")),
            FooterCell::sum(QStringLiteral("pos_yfje"), fmt::Amount)};
}

// The lines of a held or paid till sale (jxc_posxssp with g_name and dhdj), as the held-sales
// window and the reprint list show them.
inline QList<GridColumn> tillSaleLineColumns()
{
    return {GridColumn::text(QStringLiteral("g_sn"), QStringLiteral("商品编号"), 100),
            GridColumn::text(QStringLiteral("g_name"), QStringLiteral("商品名称"), 180),
            GridColumn::amount(QStringLiteral("pos_dj"), QStringLiteral("单价"), 80),
            GridColumn::text(QStringLiteral("pos_dzl"), QStringLiteral("折扣"), 60),
            GridColumn::amount(QStringLiteral("dhdj"), QStringLiteral("折后单价"), 80),
            GridColumn::text(QStringLiteral("pos_sl"), QStringLiteral("数量"), 60),
            GridColumn::amount(QStringLiteral("pos_zje"), QStringLiteral("金额"), 90)};
}
