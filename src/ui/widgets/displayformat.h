#pragma once

// Display formats of grid cells, report fields and amount boxes.
//
// A number format is written in the classic FormatFloat form the windows store:
// up to three sections "positive;negative;zero", '0' a digit always shown, '#' a digit
// shown when significant, '.' the decimal point, ',' anywhere in the integer part turns
// on thousands grouping, text in quotes and every other character (￥, %, -, blanks) is
// copied as it stands. With a negative section the value is written without its minus
// sign (the section carries its own, e.g. "￥,0.00;￥-,0.00"). '%' is a literal: 12.5
// under "0.00%" reads "12.50%". Rounding is halves away from zero, on the exact Money value.
// The two amount formats below are the core's formatAmount / formatDocumentAmount.
//
//     formatNumber(Money::parse("-1234.5").value(), fmt::Amount)    // "-￥1,234.50"
//     formatNumber(Money(3), fmt::AmountDoc)                         // "￥3.00"

#include "logic/base/money.h"

#include <QString>
#include <QVariant>

namespace fmt {
// Amounts on most windows.
inline const QString Amount = QStringLiteral("￥,0.00;-￥,0.00");
// Amounts on the document entry windows of purchasing and sales and their dialogs.
inline const QString AmountDoc = QStringLiteral("￥,0.00;￥-,0.00");
// Plain two decimals ("销售折扣" and the like).
inline const QString Decimal2 = QStringLiteral("0.00;-0.00");
// Percentages stored as the number shown (12.5 shows "12.50%").
inline const QString Percent2 = QStringLiteral("0.00%");
// Stored date and date-time forms.
inline const QString Date = QStringLiteral("yyyy-MM-dd");
inline const QString DateTime = QStringLiteral("yyyy-MM-dd HH:mm:ss");
} // namespace fmt

// The value under a number format. An empty format gives the shortest decimal text.
QString formatNumber(Money value, const QString& format);
// The same for a stored value; NULL or empty text gives an empty text.
QString formatNumberValue(const QVariant& value, const QString& format);
// A stored date or date-time (text "yyyy-MM-dd[ HH:mm:ss]" or a QDate/QDateTime) in a
// Qt date format; text that is not a date is returned as it stands.
QString formatDateValue(const QVariant& value, const QString& qtFormat);
