#pragma once

// MonthBox: the month boxes of the statistics windows: a year spin box (1900 to 2100), "年",
// a month spin box (1 to 12) and "月". Its month text is the year, "-" and the month with a
// leading "0" to two digits, compared as text with a "yyyy-MM" column.
//
//     auto* from = new MonthBox("nian1", "yue1", this);
//     from->setMonth(2026, 1);
//     from->monthText();        // "2026-01"

#include <QString>
#include <QWidget>

class QSpinBox;

class MonthBox : public QWidget {
    Q_OBJECT
public:
    MonthBox(const QString& yearName, const QString& monthName, QWidget* parent = nullptr);

    QSpinBox* yearBox() const { return year_; }
    QSpinBox* monthBox() const { return month_; }
    int year() const;
    int month() const;
    void setMonth(int year, int month);
    QString monthText() const;

    // "yyyy-MM" of a year and a month.
    static QString monthText(int year, int month);

Q_SIGNALS:
    void changed();

private:
    QSpinBox* year_;
    QSpinBox* month_;
};
