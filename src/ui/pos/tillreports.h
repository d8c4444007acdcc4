#pragma once

// What the POS report windows share: their period row ("查询时间：" date and time "至：" date
// and time) and the cashier combo ("所有收银员" last). Their columns take the short forms of
// querycols (ui/trade/docqueryviews.h).

#include "logic/core/database.h"
#include "ui/trade/docqueryviews.h"

class QComboBox;
class QHBoxLayout;


// A query panel's period with times, captioned "查询时间：" ... "至：".
QueryPanelSpec tillPeriodSpec();

// "收银员：" and the cashier combo comAdmin, added to a query row.
QComboBox* addCashierCombo(QWidget* parent, QHBoxLayout* row);
// The cashiers: operators with a role and a name in id order, then "所有收银员", chosen.
void fillCashierCombo(Database& db, QComboBox* combo);
