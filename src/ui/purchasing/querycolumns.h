#pragma once

// Short forms for the columns and footers of the purchase queries' grids: amounts in the
// document windows' format "￥,0.00;￥-,0.00", quantities as plain numbers.

#include "ui/widgets/grid.h"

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

inline FooterCell sum(const char* field, const QString& format = fmt::AmountDoc)
{
    return FooterCell::sum(QString::fromLatin1(field), format);
}

inline FooterCell quantitySum(const char* field)
{
    return FooterCell::sum(QString::fromLatin1(field), QString());
}

} // namespace querycols
