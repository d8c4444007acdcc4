/*
 * Turns the menu's date presets into concrete date ranges, captions and a fixed menu order, and
 * formats range bounds and today's weekday. Every range is computed from Clock::today(), so all
 * results move with that clock; defaultQueryRange simply reuses the LastMonth preset.
 */
#include "logic/core/datepresets.h"

#include "logic/base/clock.h"

QString DateRange::fromBound() const
{
    // Without times the lower bound is midnight of the first day, so the text compares as the
    // earliest moment of that day.
    return fromText() + QLatin1Char(' ') +
           (hasTimes() ? fromTime : QTime(0, 0, 0)).toString(QStringLiteral("HH:mm:ss"));
}

QString DateRange::toBound() const
{
    // Without times the upper bound is 23:59:59, so an inclusive comparison still takes every
    // moment of the last day.
    return toText() + QLatin1Char(' ') +
           (hasTimes() ? toTime : QTime(23, 59, 59)).toString(QStringLiteral("HH:mm:ss"));
}

DateRange datePresetRange(DatePreset preset)
{
    const QDate today = Clock::today();
    const QDate firstOfMonth(today.year(), today.month(), 1);
    // QDate::addMonths also crosses the year, so in January this is the first of December of the
    // year before.
    const QDate firstOfPrevious = firstOfMonth.addMonths(-1);
    switch (preset) {
    case DatePreset::Today: return {today, today};
    case DatePreset::Yesterday: return {today.addDays(-1), today.addDays(-1)};
    case DatePreset::DayBeforeYesterday: return {today.addDays(-2), today.addDays(-2)};
    // Both ends are included, so this covers eight calendar days.
    case DatePreset::LastSevenDays: return {today.addDays(-7), today};
    case DatePreset::LastMonth: return {firstOfPrevious, today};
    case DatePreset::ThisMonth: return {firstOfMonth, today};
    // The day before the first of this month is the last day of the previous month, whether it has
    // 28, 29, 30 or 31 days.
    case DatePreset::PreviousMonth: return {firstOfPrevious, firstOfMonth.addDays(-1)};
    case DatePreset::AllTime: return {QDate(2010, 1, 1), today};
    }
    // Reached only for a value outside the enumerators; it falls back to today alone.
    return {today, today};
}

QString datePresetCaption(DatePreset preset)
{
    switch (preset) {
    case DatePreset::Today: return QStringLiteral("今天(&T)");
    case DatePreset::Yesterday: return QStringLiteral("昨天(&U)");
    case DatePreset::DayBeforeYesterday: return QStringLiteral("前天(&V)");
    case DatePreset::LastSevenDays: return QStringLiteral("最近七天(&W)");
    case DatePreset::LastMonth: return QStringLiteral("最近一月(&X)");
    case DatePreset::ThisMonth: return QStringLiteral("本月(&Y)");
    case DatePreset::PreviousMonth: return QStringLiteral("上月(&Z)");
    case DatePreset::AllTime: return QStringLiteral("所有时间(&A)");
    }
    return QString();
}

const std::vector<DatePreset>& datePresets()
{
    // Built once on first call; menus rely on this order.
    static const std::vector<DatePreset> all = {
        DatePreset::Today,     DatePreset::Yesterday, DatePreset::DayBeforeYesterday, DatePreset::LastSevenDays,
        DatePreset::LastMonth, DatePreset::ThisMonth, DatePreset::PreviousMonth,      DatePreset::AllTime,
    };
    return all;
}

DateRange defaultQueryRange()
{
    return datePresetRange(DatePreset::LastMonth);
}

QString getWeekdayName()
{
    static const char* const names[] = {"星期一 ", "星期二 ", "星期三 ", "星期四 ", "星期五 ", "星期六 ", "星期日 "};
    // QDate::dayOfWeek gives 1 for Monday through 7 for Sunday, so index 0 is the Monday name and
    // index 6 the Sunday name.
    return QString::fromUtf8(names[Clock::today().dayOfWeek() - 1]);
}
