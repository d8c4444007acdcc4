/*
 * Builds the pieces the POS report windows share: a period spec with time boxes, the cashier label
 * and combo added to a query row, and the filling of that combo from jxc_admin.
 */
#include "ui/pos/tillreports.h"

#include "ui/blocks/combos.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>

QueryPanelSpec tillPeriodSpec()
{
    QueryPanelSpec s;
    s.periodLabel = QStringLiteral("查询时间：");
    s.periodTo = QStringLiteral("至：");
    s.timeBoxes = true;
    return s;
}

QComboBox* addCashierCombo(QWidget* parent, QHBoxLayout* row)
{
    row->addWidget(new QLabel(QStringLiteral("收银员："), parent));
    auto* combo = new QComboBox(parent);
    combo->setObjectName(QStringLiteral("comAdmin"));
    row->addWidget(combo);
    return combo;
}

void fillCashierCombo(Database& db, QComboBox* combo)
{
    // The where clause keeps only operators with a non-empty r_sn and a non-empty, non-null
    // a_name.
    fillCxComboBoxKeyedWhere(db, combo, QStringLiteral("jxc_admin"), QStringLiteral("a_name"), QStringLiteral("a_name"),
                             QStringLiteral("id"), QStringLiteral("where r_sn<>'' and a_name<>'' and a_name is not null"),
                             {}, QStringLiteral("所有收银员"));
    // The "所有收银员" entry comes after the names, so choosing the last index starts each report on
    // all cashiers; with no matching operators it is the only entry.
    combo->setCurrentIndex(combo->count() - 1);
}
