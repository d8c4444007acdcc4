/*
 * Formats Money amounts by rounding first, grouping the whole digits of the absolute value, and
 * then placing the minus sign and the yuan mark as each format requires. parseStoredDateTime tries
 * the stored forms strictly in order and uses ISO date as its last fallback.
 */
#include "logic/base/formats.h"

namespace {

const QString yuan = QStringLiteral("￥");

// The digits of a non-negative amount with thousands separators.
QString groupedDigits(Money nonNegative, int decimals)
{
    // Splits the fixed text at the dot; the decimals are copied unchanged after the grouped whole
    // part.
    const QString fixed = nonNegative.toFixed(decimals);
    const int dot = fixed.indexOf(QLatin1Char('.'));
    const QString whole = dot < 0 ? fixed : fixed.left(dot);
    const QString rest = dot < 0 ? QString() : fixed.mid(dot);
    QString grouped;
    grouped.reserve(whole.size() + whole.size() / 3 + rest.size());
    for (int i = 0; i < whole.size(); ++i) {
        // A comma goes before each digit whose count of remaining digits is a multiple of three:
        // for "1234", i=1 leaves 3, giving "1,234".
        if (i > 0 && (whole.size() - i) % 3 == 0)
            grouped.append(QLatin1Char(','));
        grouped.append(whole.at(i));
    }
    return grouped + rest;
}

} // namespace

QString formatGrouped(Money amount, int decimals)
{
    // The sign is taken from the rounded value, so -0.004 rounds to 0 and shows with no minus
    // sign.
    const Money shown = amount.rounded(decimals);
    const QString digits = groupedDigits(shown.abs(), decimals);
    return shown.isNegative() ? QString(QLatin1Char('-') + digits) : digits;
}

QString formatCents(Money amount)
{
    return amount.rounded(2).toString();
}

QString formatAmount(Money amount)
{
    const Money shown = amount.rounded(2);
    const QString digits = groupedDigits(shown.abs(), 2);
    return shown.isNegative() ? QString(QLatin1Char('-') + yuan + digits) : QString(yuan + digits);
}

QString formatDocumentAmount(Money amount)
{
    const Money shown = amount.rounded(2);
    const QString digits = groupedDigits(shown.abs(), 2);
    return shown.isNegative() ? QString(yuan + QLatin1Char('-') + digits) : QString(yuan + digits);
}

QDateTime parseStoredDateTime(const QString& stored)
{
    const QString text = stored.trimmed();
    if (text.isEmpty())
        return {};
    // The fixed forms are tried first, from longest to shortest; ISODate then catches forms such
    // as those with a "T" separator.
    for (const QString& f : {QStringLiteral("yyyy-MM-dd HH:mm:ss"), QStringLiteral("yyyy-MM-dd H:mm:ss"),
                             QStringLiteral("yyyy-MM-dd HH:mm"), QStringLiteral("yyyy-MM-dd")}) {
        const QDateTime d = QDateTime::fromString(text, f);
        if (d.isValid())
            return d;
    }
    return QDateTime::fromString(text, Qt::ISODate);
}
