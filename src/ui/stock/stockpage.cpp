/*
 * Helpers that build the stock query pages out of Qt widgets: a row of command buttons split by a
 * stretch, a goods grid set up from its columns, footer and model, empty named labels for values,
 * and caption and value pairs laid out on a group box. Each helper parents what it creates to the
 * widget it is given and returns it, so the caller can keep pointers for later signals and
 * updates.
 */
#include "ui/stock/stockpage.h"

#include "ui/widgets/widgets.h"

#include <QBoxLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>

QList<QPushButton*> addCommandRow(QBoxLayout* row, QWidget* parent, const QList<PageCommand>& leading,
                                  const QList<PageCommand>& trailing)
{
    QList<QPushButton*> out;
    // Makes each button, adds it to the row and to the returned list, so the list follows the
    // row's order: leading commands first, trailing ones last.
    const auto add = [&](const PageCommand& c) {
        QPushButton* b = makeButton(c.caption, c.objectName, parent);
        // A command with no run gets no click connection, which leaves the button free to open a
        // menu; the connection's context is the parent, so it ends when the parent is destroyed.
        if (c.run)
            QObject::connect(b, &QPushButton::clicked, parent, c.run);
        row->addWidget(b);
        out << b;
    };
    for (const PageCommand& c : leading)
        add(c);
    // The stretch pushes the trailing buttons to the far end; with two leading and one trailing
    // command the row is button, button, gap, button.
    row->addStretch();
    for (const PageCommand& c : trailing)
        add(c);
    return out;
}

TFGrid* makeGoodsGrid(QWidget* parent, const QString& objectName, const QList<GridColumn>& columns,
                      const QList<FooterCell>& footer, QAbstractItemModel* model)
{
    auto* grid = new TFGrid(parent);
    grid->setObjectName(objectName);
    grid->setColumns(columns);
    grid->setFooter(footer);
    // The model is set only after the columns and footer are in place on the grid.
    grid->setModel(model);
    return grid;
}

QLabel* makeValueLabel(QWidget* parent, const char* objectName)
{
    auto* l = new QLabel(parent);
    l->setObjectName(QLatin1String(objectName));
    return l;
}

QGridLayout* addValueRows(QGroupBox* group, const QList<QPair<QString, QWidget*>>& rows)
{
    // The layout's constructor installs it on the group box, so the rows need no further call to
    // show there.
    auto* g = new QGridLayout(group);
    for (int i = 0; i < rows.size(); ++i) {
        // Row i holds its caption label in column 0 and its widget in column 1, starting from row
        // 0.
        g->addWidget(new QLabel(rows[i].first, group), i, 0);
        g->addWidget(rows[i].second, i, 1);
    }
    return g;
}
