#pragma once

// Pieces the document queries (purchase, purchase return, sales) build their views from:
// short forms for columns and footers (amounts in the document windows' format
// "￥,0.00;￥-,0.00" or the lists' "￥,0.00;-￥,0.00", quantities as plain numbers, check boxes), the per-goods summary view's grid and
// list print, and the goods-ledger grids of the movements and details.

#include "ui/blocks/querypanel.h"

namespace querycols {

inline GridColumn text(const char* field, const char* caption, int width = 0)
{
    return GridColumn::text(QString::fromLatin1(field), QString::fromUtf8(caption), width);
}

inline GridColumn money(const char* field, const char* caption)
{
    return GridColumn::amountDoc(QString::fromLatin1(field), QString::fromUtf8(caption));
}

inline GridColumn quantity(const char* field, const char* caption)
{
    return GridColumn::number(QString::fromLatin1(field), QString::fromUtf8(caption));
}

inline GridColumn check(const char* field, const char* caption)
{
    return GridColumn::check(QString::fromLatin1(field), QString::fromUtf8(caption));
}

inline FooterCell sum(const char* field, const QString& format = fmt::AmountDoc)
{
    return FooterCell::sum(QString::fromLatin1(field), format);
}

inline FooterCell quantitySum(const char* field)
{
    return FooterCell::sum(QString::fromLatin1(field), QString());
}

// Amounts of the query and report windows ("￥,0.00;-￥,0.00") and rates ("0.00;0.00").
inline GridColumn amount(const char* field, const char* caption)
{
    return GridColumn::amount(QString::fromLatin1(field), QString::fromUtf8(caption));
}

inline FooterCell amountSum(const char* field)
{
    return sum(field, fmt::Amount);
}

inline GridColumn rate(const char* field, const char* caption)
{
    return GridColumn::number(QString::fromLatin1(field), QString::fromUtf8(caption), QStringLiteral("0.00;0.00"));
}

} // namespace querycols

// The summary grid: 商品编号, 商品名称, 单位, 数量 (sl), 总金额 (zje), 库存数量, 主演主唱, 导演,
// 备注; footer "品种合计：", the count of goods and the sums of quantity, amount and stock.
QList<GridColumn> goodsSummaryColumns();
QList<FooterCell> goodsSummaryFooter();
// Its list print: the columns without the note, a closing "合计" row with the sums of
// quantity and amount, and the record count.
QueryListPrint goodsSummaryPrint(const QString& objectName, const QString& title);

// Goods-ledger rows (jxc_goodslist) with the quantity and amount under the given fields
// (gl_sl and gl_zje, or the positive sl and zje of the returns).
// The movements of one goods: the partner (供货商名称, or the caption given) first, "仓库名称"; footer "记录数：" + count and sums.
QList<GridColumn> ledgerMovementColumns(const char* quantity, const char* amount,
                                       const char* partnerCaption = "供货商名称");
QList<FooterCell> ledgerMovementFooter(const char* quantity, const char* amount);
// The details: 开单日期 first, "仓库", the partner last; footer "记录数：" + count and sums.
QList<GridColumn> ledgerDetailColumns(const char* quantity, const char* amount,
                                     const char* partnerCaption = "供货商名称");
QList<FooterCell> ledgerDetailFooter(const char* quantity, const char* amount);
