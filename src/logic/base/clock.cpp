/*
 * Every function returns the pinned g_fixed while it is valid and the system time otherwise. All
 * the text forms derive from now(), so pinning the clock fixes all of them.
 */
#include "logic/base/clock.h"

namespace {
QDateTime g_fixed;
}

namespace Clock {

QDateTime now()
{
    return g_fixed.isValid() ? g_fixed : QDateTime::currentDateTime();
}

QDate today()
{
    return now().date();
}

QString todayText()
{
    return today().toString(QStringLiteral("yyyy-MM-dd"));
}

QString nowText()
{
    return now().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
}

QString thisMonthText()
{
    return today().toString(QStringLiteral("yyyy-MM"));
}

void setFixed(const QDateTime& moment)
{
    g_fixed = moment;
}

// An invalid QDateTime makes now() read the system clock again.
void reset()
{
    g_fixed = QDateTime();
}

} // namespace Clock
