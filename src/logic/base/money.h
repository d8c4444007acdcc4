#pragma once

// logic/base — the ground layer: business-neutral value types and readers (Money, the
// settable Clock, amount formats, safe paths, the workbook reader). Qt Core only; it
// includes nothing of this program outside logic/base.

#include <QMetaType>
#include <QString>
#include <QVariant>
#include <compare>
#include <cstdint>
#include <optional>

// An exact amount or quantity: a signed count of ten-thousandths, the precision
// of the currency columns. All business arithmetic runs on Money; a double is
// only the storage form of a real column, rounded back to 4 decimals on read.
class Money {
public:
    static constexpr qint64 Scale = 10000;

    constexpr Money() = default;
    constexpr Money(int units) : raw_(qint64(units) * Scale) {}          // NOLINT: whole amounts convert
    constexpr Money(qint64 units) : raw_(units * Scale) {}               // NOLINT

    static constexpr Money fromRaw(qint64 raw) { Money m; m.raw_ = raw; return m; }
    // Nearest ten-thousandth, halves away from zero.
    static Money fromDouble(double value);
    // A database or control value: null and empty text give 0; text is parsed;
    // text that is not a number gives 0 (use parse() to tell the difference).
    static Money fromVariant(const QVariant& value);
    // Decimal text such as "12", "-3.5", "0.0001", "1,234.5", surrounding blanks ignored.
    // A comma is a thousands separator only between groups of three digits of the whole
    // part ("1,000", "12,345.5"); "12,5" or "1,00" is no number. More than 4 decimals are
    // rounded. nullopt when not a number, or when the amount does not fit (beyond about
    // ±922 trillion): such text is refused, never wrapped round to another value.
    static std::optional<Money> parse(const QString& text);
    // Magnitude from which a double no longer holds an amount to the ten-thousandth
    // (a spreadsheet cell of 1e14 or more is no price or quantity).
    static constexpr double MaxExactDouble = 1e14;
    // The double as an amount; nullopt when it is not finite or not below MaxExactDouble.
    static std::optional<Money> fromDoubleChecked(double value);

    constexpr qint64 raw() const { return raw_; }
    double toDouble() const { return double(raw_) / double(Scale); }
    // For binding: a double the SQL layer stores in a real column.
    QVariant toVariant() const { return QVariant(toDouble()); }

    constexpr bool isZero() const { return raw_ == 0; }
    constexpr bool isNegative() const { return raw_ < 0; }
    constexpr Money abs() const { return fromRaw(raw_ < 0 ? -raw_ : raw_); }

    // Rounded to the given number of decimals (0..4), halves away from zero.
    Money rounded(int decimals) const;
    // Cut to the given number of decimals (0..4), towards zero.
    Money truncated(int decimals) const;
    // Whole units, halves away from zero.
    qint64 roundedToUnits() const { return rounded(0).raw_ / Scale; }

    // Shortest decimal text: "30", "30.5", "-0.0001"; never "30.0" or float noise.
    QString toString() const;
    // Fixed number of decimals (0..4), rounded halves away from zero: toFixed(2) of 3.005 is "3.01".
    QString toFixed(int decimals) const;

    constexpr Money operator-() const { return fromRaw(-raw_); }
    constexpr Money& operator+=(Money o) { raw_ += o.raw_; return *this; }
    constexpr Money& operator-=(Money o) { raw_ -= o.raw_; return *this; }
    friend constexpr Money operator+(Money a, Money b) { return fromRaw(a.raw_ + b.raw_); }
    friend constexpr Money operator-(Money a, Money b) { return fromRaw(a.raw_ - b.raw_); }
    // Product and quotient are rounded to the nearest ten-thousandth, halves away from zero.
    friend Money operator*(Money a, Money b);
    friend Money operator/(Money a, Money b);     // b must not be zero
    // The product when it fits an amount (about ±922 trillion), nullopt otherwise: for
    // products of two typed numbers, which must never be written wrapped round.
    static std::optional<Money> checkedProduct(Money a, Money b);
    // The exact product of three factors rounded once to the nearest ten-thousandth (so
    // quantity x price x rate is the same whichever two are multiplied first), nullopt
    // when it does not fit an amount.
    static std::optional<Money> checkedProduct(Money a, Money b, Money c);
    Money& operator*=(Money o) { return *this = *this * o; }

    friend constexpr bool operator==(Money a, Money b) = default;
    friend constexpr auto operator<=>(Money a, Money b) = default;

private:
    qint64 raw_ = 0;
};

Q_DECLARE_METATYPE(Money)

// part x 100 / whole rounded to `decimals`, and 0 when the whole is 0: the margin of a
// profit on an amount that nets to nothing is 0, never a division by zero.
Money percentOf(Money part, Money whole, int decimals = 2);
