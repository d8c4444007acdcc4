#include "logic/base/money.h"

#include <cmath>

namespace {

qint64 pow10(int n)
{
    qint64 p = 1;
    while (n-- > 0)
        p *= 10;
    return p;
}

// Divides rounding halves away from zero.
qint64 divRound(__int128 num, __int128 den)
{
    if (den < 0) {
        num = -num;
        den = -den;
    }
    const __int128 q = num / den;
    const __int128 r = num % den;
    const __int128 twice = (r < 0 ? -r : r) * 2;
    if (twice >= den)
        return qint64(num < 0 ? q - 1 : q + 1);
    return qint64(q);
}

} // namespace

Money Money::fromDouble(double value)
{
    if (!std::isfinite(value))
        return {};
    // Beyond the range of an amount the conversion would be undefined; saturate instead.
    if (std::fabs(value) * double(Scale) >= 9.2e18)
        return fromRaw(value < 0 ? -INT64_MAX : INT64_MAX);
    return fromRaw(qint64(std::llround(value * double(Scale))));
}

Money Money::fromVariant(const QVariant& value)
{
    if (!value.isValid() || value.isNull())
        return {};
    if (value.metaType() == QMetaType::fromType<Money>())
        return value.value<Money>();
    switch (value.metaType().id()) {
    case QMetaType::Int:
    case QMetaType::LongLong:
    case QMetaType::UInt:
    case QMetaType::ULongLong:
        return Money(value.toLongLong());
    case QMetaType::Double:
    case QMetaType::Float:
        return fromDouble(value.toDouble());
    default:
        return parse(value.toString()).value_or(Money());
    }
}

std::optional<Money> Money::parse(const QString& input)
{
    const QString text = input.trimmed();
    if (text.isEmpty())
        return std::nullopt;
    int pos = 0;
    bool negative = false;
    if (text[0] == QLatin1Char('-') || text[0] == QLatin1Char('+')) {
        negative = text[0] == QLatin1Char('-');
        pos = 1;
    }

    // The whole part. A comma only separates groups of three digits, and only when every
    // group is separated so: "1,000" and "12,345,678" read, "12,5", "1,00" and "1000,0" do not.
    __int128 whole = 0;
    int digits = 0;
    int groupDigits = 0;     // digits since the last comma (or the start)
    bool grouped = false;    // a comma was seen
    for (; pos < text.size(); ++pos) {
        const QChar c = text[pos];
        if (c == QLatin1Char(',')) {
            if (groupDigits == 0 || (grouped ? groupDigits != 3 : groupDigits > 3))
                return std::nullopt;
            grouped = true;
            groupDigits = 0;
            continue;
        }
        if (!c.isDigit())
            break;
        whole = whole * 10 + c.digitValue();
        ++digits;
        ++groupDigits;
        // Past the largest amount already: no need to read further digits into the sum.
        if (whole > __int128(INT64_MAX))
            return std::nullopt;
    }
    if (grouped && groupDigits != 3)
        return std::nullopt;

    __int128 frac = 0;
    int fracDigits = 0;
    int roundDigit = -1;
    if (pos < text.size() && text[pos] == QLatin1Char('.')) {
        ++pos;
        for (; pos < text.size() && text[pos].isDigit(); ++pos) {
            if (fracDigits < 4) {
                frac = frac * 10 + text[pos].digitValue();
                ++fracDigits;
            } else if (roundDigit < 0) {
                roundDigit = text[pos].digitValue();
            }
            ++digits;
        }
    }
    if (digits == 0 || pos != text.size())
        return std::nullopt;
    frac *= pow10(4 - fracDigits);
    __int128 raw = whole * Scale + frac;
    if (roundDigit >= 5)
        raw += 1;
    // An amount that does not fit is no amount: never wrap it round to another value.
    if (raw > __int128(INT64_MAX))
        return std::nullopt;
    return fromRaw(qint64(negative ? -raw : raw));
}

std::optional<Money> Money::fromDoubleChecked(double value)
{
    // Doubles are exact to the ten-thousandth only well inside the range of an amount.
    if (!std::isfinite(value) || std::fabs(value) >= MaxExactDouble)
        return std::nullopt;
    return fromDouble(value);
}

Money Money::rounded(int decimals) const
{
    decimals = qBound(0, decimals, 4);
    const qint64 unit = pow10(4 - decimals);
    return fromRaw(divRound(raw_, unit) * unit);
}

Money Money::truncated(int decimals) const
{
    decimals = qBound(0, decimals, 4);
    const qint64 unit = pow10(4 - decimals);
    return fromRaw(raw_ / unit * unit);
}

QString Money::toString() const
{
    const qint64 a = raw_ < 0 ? -raw_ : raw_;
    QString text = QString::number(a / Scale);
    qint64 frac = a % Scale;
    if (frac != 0) {
        QString f = QString::number(frac).rightJustified(4, QLatin1Char('0'));
        while (f.endsWith(QLatin1Char('0')))
            f.chop(1);
        text += QLatin1Char('.') + f;
    }
    return raw_ < 0 ? QLatin1Char('-') + text : text;
}

QString Money::toFixed(int decimals) const
{
    decimals = qBound(0, decimals, 4);
    const qint64 r = rounded(decimals).raw_;
    const qint64 a = r < 0 ? -r : r;
    QString text = QString::number(a / Scale);
    if (decimals > 0) {
        const qint64 frac = (a % Scale) / pow10(4 - decimals);
        text += QLatin1Char('.') + QString::number(frac).rightJustified(decimals, QLatin1Char('0'));
    }
    return r < 0 ? QLatin1Char('-') + text : text;
}

Money operator*(Money a, Money b)
{
    return Money::fromRaw(divRound(__int128(a.raw_) * b.raw_, Money::Scale));
}

std::optional<Money> Money::checkedProduct(Money a, Money b)
{
    const __int128 exact = __int128(a.raw_) * b.raw_ / Scale;
    if (exact >= INT64_MAX || exact <= -INT64_MAX)
        return std::nullopt;
    return a * b;
}

std::optional<Money> Money::checkedProduct(Money a, Money b, Money c)
{
    // a x b in ten-thousandths squared always fits 128 bits; times c it may not, and
    // then the result is far beyond an amount anyway.
    const __int128 ab = __int128(a.raw_) * b.raw_;
    const __int128 cAbs = c.raw_ < 0 ? -__int128(c.raw_) : __int128(c.raw_);
    const __int128 abAbs = ab < 0 ? -ab : ab;
    constexpr __int128 max128 = (~__int128(0)) & ~(__int128(1) << 127);
    if (cAbs != 0 && abAbs > max128 / cAbs)
        return std::nullopt;
    const __int128 exact = ab * c.raw_ / (__int128(Scale) * Scale);
    if (exact >= INT64_MAX || exact <= -INT64_MAX)
        return std::nullopt;
    return fromRaw(divRound(ab * c.raw_, __int128(Scale) * Scale));
}

Money operator/(Money a, Money b)
{
    Q_ASSERT(b.raw_ != 0);
    if (b.raw_ == 0)
        return {};
    return Money::fromRaw(divRound(__int128(a.raw_) * Money::Scale, b.raw_));
}

Money percentOf(Money part, Money whole, int decimals)
{
    if (whole.isZero())
        return {};
    return Money::fromRaw(divRound(__int128(part.raw()) * 100 * Money::Scale, whole.raw())).rounded(decimals);
}
