/*
 * Builds a row of a year spin box and a month spin box with their labels, reads and sets both
 * values, and formats a year and month as text. A change in either box is passed on as the single
 * changed() signal.
 */
#include "ui/blocks/monthbox.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QSpinBox>

MonthBox::MonthBox(const QString& yearName, const QString& monthName, QWidget* parent)
    : QWidget(parent)
{
    auto* lay = new QHBoxLayout(this);
    lay->setContentsMargins(0, 0, 0, 0);
    year_ = new QSpinBox(this);
    year_->setObjectName(yearName);
    year_->setRange(1900, 2100);
    month_ = new QSpinBox(this);
    month_->setObjectName(monthName);
    month_->setRange(1, 12);
    lay->addWidget(year_);
    lay->addWidget(new QLabel(QStringLiteral("年"), this));
    lay->addWidget(month_);
    lay->addWidget(new QLabel(QStringLiteral("月"), this));
    connect(year_, &QSpinBox::valueChanged, this, &MonthBox::changed);
    connect(month_, &QSpinBox::valueChanged, this, &MonthBox::changed);
}

int MonthBox::year() const
{
    return year_->value();
}

int MonthBox::month() const
{
    return month_->value();
}

void MonthBox::setMonth(int year, int month)
{
    year_->setValue(year);
    month_->setValue(month);
}

QString MonthBox::monthText() const
{
    return monthText(year(), month());
}

QString MonthBox::monthText(int year, int month)
{
    // The month is padded with '0' to two digits: 2026 and 3 give "2026-03", while 12 stays "12".
    // The year is written as it is.
    return QString::number(year) + QLatin1Char('-') + QStringLiteral("%1").arg(month, 2, 10, QLatin1Char('0'));
}
