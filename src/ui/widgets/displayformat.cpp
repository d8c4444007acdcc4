/*
 * formatNumber turns a Money value into text under a FormatFloat-style pattern. sections() splits
 * the pattern at unquoted ';', and parseSection() reads one section into its literal prefix and
 * suffix and its digit counts. digits() then writes the absolute value in that pattern. The zero,
 * negative or positive section is chosen by the value rounded to the positive section's decimals.
 * formatNumberValue and formatDateValue take stored variants and write empty ones as empty text.
 */
#include "ui/widgets/displayformat.h"

#include "logic/base/formats.h"

#include <QDate>
#include <QDateTime>
#include <QStringList>

namespace {

// Splits a format into its sections at ';' outside quotes.
QStringList sections(const QString& format)
{
    // Quotes are kept here because literal() removes them later; an unclosed quote runs to the
    // end, and a trailing ';' leaves an empty last section, so "0.00;" gives two sections.
    QStringList out;
    QString cur;
    QChar quote;
    for (const QChar c : format) {
        if (!quote.isNull()) {
            cur += c;
            if (c == quote)
                quote = QChar();
        } else if (c == u'"' || c == u'\'') {
            quote = c;
            cur += c;
        } else if (c == u';') {
            out << cur;
            cur.clear();
        } else {
            cur += c;
        }
    }
    out << cur;
    return out;
}

bool isPlaceholder(QChar c)
{
    // Only these four mark the number; every other character, '%' included, falls into the prefix
    // or the suffix.
    return c == u'0' || c == u'#' || c == u'.' || c == u',';
}

struct Section {
    QString prefix, suffix;
    bool grouping = false;
    int minInt = 0;
    int minFrac = 0;
    int maxFrac = 0;
    bool hasNumber = false;
};

// Literal text with its quotes removed.
QString literal(const QString& s)
{
    QString out;
    QChar quote;
    for (const QChar c : s) {
        if (!quote.isNull()) {
            if (c == quote)
                quote = QChar();
            else
                out += c;
        } else if (c == u'"' || c == u'\'') {
            quote = c;
        } else {
            out += c;
        }
    }
    return out;
}

Section parseSection(const QString& s)
{
    Section sec;
    int first = -1, last = -1;
    QChar quote;
    for (int i = 0; i < s.size(); ++i) {
        const QChar c = s.at(i);
        if (!quote.isNull()) {
            if (c == quote)
                quote = QChar();
            continue;
        }
        if (c == u'"' || c == u'\'') {
            quote = c;
            continue;
        }
        if (isPlaceholder(c)) {
            if (first < 0)
                first = i;
            last = i;
        }
    }
    // A section without a placeholder is text only and writes no digits.
    if (first < 0) {
        sec.prefix = literal(s);
        return sec;
    }
    sec.hasNumber = true;
    // For example, "￥,0.00" has its first placeholder at 1 and its last at 5, so the prefix is "￥"
    // and the suffix is empty.
    sec.prefix = literal(s.left(first));
    sec.suffix = literal(s.mid(last + 1));
    const QString pattern = s.mid(first, last - first + 1);
    const int dot = pattern.indexOf(u'.');
    const QString intPart = dot < 0 ? pattern : pattern.left(dot);
    const QString fracPart = dot < 0 ? QString() : pattern.mid(dot + 1);
    // ",0.00" gives grouping on, minInt 1, minFrac 2 and maxFrac 2; "0.0#" gives minFrac 1 and
    // maxFrac 2.
    sec.grouping = intPart.contains(u',');
    sec.minInt = int(intPart.count(u'0'));
    sec.minFrac = int(fracPart.count(u'0'));
    sec.maxFrac = sec.minFrac + int(fracPart.count(u'#'));
    return sec;
}

// The absolute value of a (rounded) amount in a section's digit pattern.
QString digits(Money absValue, const Section& sec)
{
    // The value is rounded to at most four decimals; any further '0' places are padded with zeros
    // below.
    const int decimals = qMin(sec.maxFrac, 4);
    const QString fixed = absValue.rounded(decimals).toFixed(decimals); // "1234.50"
    const int dot = int(fixed.indexOf(u'.'));
    QString intDigits = dot < 0 ? fixed : fixed.left(dot);
    QString frac = dot < 0 ? QString() : fixed.mid(dot + 1);
    while (frac.size() < sec.maxFrac)
        frac += u'0';
    // Zeros beyond minFrac go, so "0.0#" writes 2.50 as "2.5" and keeps 2.56 as "2.56".
    while (frac.size() > sec.minFrac && frac.endsWith(u'0'))
        frac.chop(1);
    // A pattern with no '0' before the point, such as "#.00", writes 0.5 as ".50".
    if (intDigits == QLatin1String("0") && sec.minInt == 0)
        intDigits.clear();
    while (intDigits.size() < sec.minInt)
        intDigits.prepend(u'0');
    // Commas go before each group of three counted from the right: 1234567 reads "1,234,567".
    if (sec.grouping && intDigits.size() > 3) {
        QString grouped;
        const int n = int(intDigits.size());
        for (int i = 0; i < n; ++i) {
            if (i > 0 && (n - i) % 3 == 0)
                grouped += u',';
            grouped += intDigits.at(i);
        }
        intDigits = grouped;
    }
    // With no fraction left the point goes too: "#,##0.##" writes 3 as "3".
    return frac.isEmpty() ? intDigits : intDigits + u'.' + frac;
}

} // namespace

QString formatNumber(Money value, const QString& format)
{
    if (format.isEmpty())
        return value.toString();
    // The program's two amount formats have one implementation, in the core.
    if (format == fmt::Amount)
        return formatAmount(value);
    if (format == fmt::AmountDoc)
        return formatDocumentAmount(value);
    const QStringList secs = sections(format);
    const Section positive = parseSection(secs.value(0));
    // The section is chosen on the rounded value: under "0.00;-0.00;zero", -0.004 rounds to zero
    // and takes the zero section.
    const Money rounded = value.rounded(qMin(positive.maxFrac, 4));
    if (rounded.isZero() && secs.size() >= 3 && !secs.at(2).isEmpty()) {
        const Section zero = parseSection(secs.at(2));
        return zero.prefix + (zero.hasNumber ? digits(Money(), zero) : QString()) + zero.suffix;
    }
    // A negative value that rounds to zero falls to the positive section without a sign, so -0.004
    // under "0.00" reads "0.00".
    if (value.isNegative() && !rounded.isZero()) {
        if (secs.size() >= 2 && !secs.at(1).isEmpty()) {
            const Section neg = parseSection(secs.at(1));
            return neg.prefix + (neg.hasNumber ? digits(value.abs(), neg) : QString()) + neg.suffix;
        }
        // Without a negative section the minus goes before the prefix: -5 under "￥0.00" reads
        // "-￥5.00".
        return u'-' + positive.prefix + digits(value.abs(), positive) + positive.suffix;
    }
    return positive.prefix + (positive.hasNumber ? digits(value.abs(), positive) : QString()) + positive.suffix;
}

QString formatNumberValue(const QVariant& value, const QString& format)
{
    if (value.isNull() || !value.isValid())
        return {};
    // Blank text is returned empty rather than passed to Money::fromVariant.
    if (value.typeId() == QMetaType::QString && value.toString().trimmed().isEmpty())
        return {};
    return formatNumber(Money::fromVariant(value), format);
}

QString formatDateValue(const QVariant& value, const QString& qtFormat)
{
    if (value.isNull() || !value.isValid())
        return {};
    // Typed dates and date-times are formatted directly; only text is parsed.
    if (value.typeId() == QMetaType::QDate)
        return value.toDate().toString(qtFormat);
    if (value.typeId() == QMetaType::QDateTime)
        return value.toDateTime().toString(qtFormat);
    const QString text = value.toString().trimmed();
    // Text is tried as a full date-time, then with a one-digit hour such as 9:05:00, then as a
    // date from its first ten characters at midnight.
    QDateTime dt = QDateTime::fromString(text, QStringLiteral("yyyy-MM-dd HH:mm:ss"));
    if (!dt.isValid())
        dt = QDateTime::fromString(text, QStringLiteral("yyyy-MM-dd H:mm:ss"));
    if (!dt.isValid()) {
        const QDate d = QDate::fromString(text.left(10), QStringLiteral("yyyy-MM-dd"));
        if (d.isValid())
            dt = QDateTime(d, QTime(0, 0));
    }
    // Text that none of these forms reads is shown unchanged.
    return dt.isValid() ? dt.toString(qtFormat) : value.toString();
}
