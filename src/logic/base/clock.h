#pragma once

#include <QDate>
#include <QDateTime>
#include <QString>

// The one source of "today" and "now". Tests pin it; the program reads the system clock.
namespace Clock {

QDateTime now();
QDate today();
// "yyyy-MM-dd" of today, the stored form of a date.
QString todayText();
// "yyyy-MM-dd HH:mm:ss" of now, the stored form of a date-time.
QString nowText();
// "yyyy-MM" of this month.
QString thisMonthText();

// Pins the clock (tests). The pinned time stays until reset.
void setFixed(const QDateTime& moment);
void reset();

} // namespace Clock
