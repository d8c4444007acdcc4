#pragma once

#include <QDate>
#include <QString>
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

struct DateRange {
    QDate from;
    QDate to;
    QString fromText() const { return from.toString(QStringLiteral("yyyy-MM-dd")); }
    QString toText() const { return to.toString(QStringLiteral("yyyy-MM-dd")); }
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
