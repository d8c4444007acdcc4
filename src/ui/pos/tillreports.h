#pragma once

// What the POS report windows share: their period row ("查询时间：" date and time "至：" date
// and time), the cashier combo ("所有收银员" last) and short forms of their columns (amounts
// "￥,0.00;-￥,0.00", quantities as plain numbers, rates "0.00;0.00").

#include "logic/core/database.h"
#include "ui/blocks/querypanel.h"

class QComboBox;

namespace tillcols {

inline GridColumn text(const char* field, const char* caption, int width = 0)
{
    return GridColumn::text(QString::fromLatin1(field), QString::fromUtf8(caption), width);
}
inline GridColumn amount(const char* field, const char* caption)
{
    return GridColumn::amount(QString::fromLatin1(field), QString::fromUtf8(caption));
}
inline GridColumn quantity(const char* field, const char* caption)
{
    return GridColumn::number(QString::fromLatin1(field), QString::fromUtf8(caption));
}
inline GridColumn rate(const char* field, const char* caption)
{
    return GridColumn::number(QString::fromLatin1(field), QString::fromUtf8(caption), QStringLiteral("0.00;0.00"));
}
inline FooterCell amountSum(const char* field)
{
    return FooterCell::sum(QString::fromLatin1(field), fmt::Amount);
}
inline FooterCell quantitySum(const char* field)
{
    return FooterCell::sum(QString::fromLatin1(field), QString());
}

} // namespace tillcols

// A query panel's period with times, captioned "查询时间：" ... "至：".
QueryPanelSpec tillPeriodSpec();

// The cashiers: operators with a role and a name in id order, then "所有收银员", chosen.
void fillCashierCombo(Database& db, QComboBox* combo);
// The chosen cashier's name; '' for "所有收银员".
QString chosenCashier(const QComboBox* combo);
// The chosen item's key; '' for the "所有…" item.
QString chosenKey(const QComboBox* combo);
