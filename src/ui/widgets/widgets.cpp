#include "ui/widgets/widgets.h"

#include <QBoxLayout>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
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
    row->addStretch();
    for (QPushButton* b : buttons)
        row->addWidget(b);
    layout->addLayout(row);
    return row;
}

QLineEdit* makePasswordBox(const QString& objectName, int maxLength, QWidget* parent)
{
    auto* box = new QLineEdit(parent);
    box->setObjectName(objectName);
    box->setEchoMode(QLineEdit::Password);
    box->setStyleSheet(QStringLiteral("lineedit-password-character: 42;"));
    box->setMaxLength(maxLength);
    return box;
}

QLineEdit* addLabelledBox(QGridLayout* form, int row, const QString& label, const QString& objectName,
                          int maxLength, QWidget* parent)
{
    form->addWidget(new QLabel(label, parent), row, 0);
    auto* e = new QLineEdit(parent);
    e->setObjectName(objectName);
    e->setMaxLength(maxLength);
    form->addWidget(e, row, 1);
    return e;
}
