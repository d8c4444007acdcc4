#pragma once

#include <QDate>
#include <QString>
#include <QTime>
#include <vector>

// The date presets of the query windows: each sets both dates of the search.
// "Today" comes from the Clock.
enum class DatePreset {
    Today,              // 今天(&T): today
    Yesterday,          // 昨天(&U): that one day
    DayBeforeYesterday, // 前天(&V): that one day
    LastSevenDays,      // 最近七天(&W): today - 7 days to today
    LastMonth,          // 最近一月(&X): first day of the previous month to today
    ThisMonth,          // 本月(&Y): first day of this month to today
    PreviousMonth,      // 上月(&Z): first to last day of the previous month
    AllTime,            // 所有时间(&A): 2010-01-01 to today
};

// A period of whole days, or, with both times set (the till's reports, whose documents carry
// their date and time), from a moment of the first day to a moment of the last.
struct DateRange {
    QDate from;
    QDate to;
    QTime fromTime = QTime();   // invalid: the period starts and ends with whole days
    QTime toTime = QTime();
    QString fromText() const { return from.toString(QStringLiteral("yyyy-MM-dd")); }
    QString toText() const { return to.toString(QStringLiteral("yyyy-MM-dd")); }
    bool hasTimes() const { return fromTime.isValid() && toTime.isValid(); }
    // The bounds as the till's date-time texts "yyyy-MM-dd HH:mm:ss", compared inclusively;
    // without times the whole days (00:00:00 and 23:59:59).
    QString fromBound() const;
    QString toBound() const;
    bool operator==(const DateRange&) const = default;
};

DateRange datePresetRange(DatePreset preset);
// The menu caption of a preset, "今天(&T)" and so on.
QString datePresetCaption(DatePreset preset);
// Every preset in menu order.
const std::vector<DatePreset>& datePresets();
// The range a query window opens with: the first day of the previous month to today.
DateRange defaultQueryRange();

// "星期日 " .. "星期六 " for today (each ends with a blank).
QString getWeekdayName();
