/*
 * Makes push buttons that never take Enter as the default, and puts a list of them into a
 * right-aligned row.
 */
#include "platform/widgets.h"

#include <QBoxLayout>
#include <QPushButton>

QPushButton* makeButton(const QString& caption, const QString& objectName, QWidget* parent)
{
    auto* b = new QPushButton(caption, parent);
    b->setObjectName(objectName);
    b->setAutoDefault(false);
    return b;
}

QHBoxLayout* addButtonRow(QBoxLayout* layout, const QList<QPushButton*>& buttons)
{
    auto* row = new QHBoxLayout;
    // The stretch before the buttons pushes them to the right edge.
    row->addStretch();
    for (QPushButton* b : buttons)
        row->addWidget(b);
    layout->addLayout(row);
    return row;
}
