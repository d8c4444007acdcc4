#pragma once

#include "logic/base/money.h"

#include <QDateTime>
#include <QString>

// The two amount display formats: thousands separators and two decimals (halves
// rounded away from zero); the sign section is chosen by the rounded amount, so an
// amount that shows as 0.00 shows without a sign.

// "￥,0.00;-￥,0.00" (most windows): ￥1,234.50 and -￥1,234.50.
QString formatAmount(Money amount);
// "￥,0.00;￥-,0.00" (the purchase and sales document windows and their dialogs):
// ￥1,234.50 and ￥-1,234.50.
QString formatDocumentAmount(Money amount);

// ",0.00": 1,234.50 and -1,234.50 (no currency sign).
QString formatGrouped(Money amount, int decimals = 2);

// An amount rounded to the cents as the grids show it, in its shortest decimal form and
// without a separator: 37.905 gives "37.91", 1518.6 "1518.6", 30 "30", -0.004 "0". The
// marks of the charts and the figures of the analysis texts.
QString formatCents(Money amount);

// A stored date-time text ("yyyy-MM-dd HH:mm:ss", also with a one-digit hour, without
// seconds, or a date alone at midnight); an invalid QDateTime for an empty text or one
// that is no date.
QDateTime parseStoredDateTime(const QString& text);
