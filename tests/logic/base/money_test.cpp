/*
 * Tests Money, a decimal amount kept to four places. Sums and products are exact, while division
 * and parsing round half away from zero. The checked operations refuse a result that does not fit,
 * and the text form is the shortest one. Amounts come in through fromDouble, parse and
 * fromVariant, and go out through toString, toFixed, rounded, truncated and roundedToUnits.
 */
#include "logic/base/money.h"

#include <cmath>
#include <gtest/gtest.h>

// Unlike doubles, 0.1 + 0.2 is exactly 0.3. Division keeps four places and rounds the fifth, so
// 2/3 gives 0.6667. Likewise 1.5 × 0.0001 = 0.00015 rounds away from zero to 0.0002.
TEST(Money, ArithmeticIsExact)
{
    EXPECT_EQ((Money(3) * Money::fromDouble(29.3)).toString(), "87.9");
    EXPECT_EQ((Money::fromDouble(0.1) + Money::fromDouble(0.2)).toString(), "0.3");
    EXPECT_EQ(Money::fromDouble(0.1) + Money::fromDouble(0.2), Money::fromDouble(0.3));
    EXPECT_EQ((Money(10) / Money(3)).toString(), "3.3333");
    EXPECT_EQ((Money(-10) / Money(3)).toString(), "-3.3333");
    EXPECT_EQ((Money(2) / Money(3)).toString(), "0.6667");
    EXPECT_EQ((Money::fromDouble(1.5) * Money::fromDouble(0.0001)).toString(), "0.0002");
}

// checkedProduct gives nothing rather than a wrapped value. −92233720 × 10000000 =
// −922,337,200,000,000 fits, while 99999999 × 9999999 = 999,999,890,000,001 is past the edge.
TEST(Money, CheckedProductRefusesWhatDoesNotFit)
{
    EXPECT_EQ(Money::checkedProduct(Money(3), Money::fromDouble(29.3)), Money::fromDouble(87.9));
    // Near the edge (±922,337,203,685,477.5807) it still fits; just past it, it does not.
    EXPECT_EQ(Money::checkedProduct(Money(-92233720), Money(10000000))->toString(), "-922337200000000");
    EXPECT_EQ(Money::checkedProduct(Money(99999999), Money(9999999)), std::nullopt);
    EXPECT_EQ(Money::checkedProduct(Money(-9999999999LL), Money(9999999999LL)), std::nullopt);
}

TEST(Money, ThreeFactorProductIsRoundedOnce)
{
    const auto m = [](const char* t) { return Money::parse(QString::fromLatin1(t)).value(); };
    // 9.99 x 0.955 = 9.54045: rounding it before the third factor would give 28.6215.
    EXPECT_EQ(Money::checkedProduct(m("3"), m("9.99"), m("0.955"))->toString(), "28.6214");
    // The exact product 28.62135 is rounded only once, so changing the order of the factors does
    // not change the result. −4.74525 rounds away from zero to −4.7453.
    EXPECT_EQ(Money::checkedProduct(m("0.955"), m("3"), m("9.99"))->toString(), "28.6214");
    EXPECT_EQ(Money::checkedProduct(m("-0.5"), m("9.99"), m("0.95"))->toString(), "-4.7453");
    EXPECT_EQ(Money::checkedProduct(m("3"), m("29.3"), m("1")), m("87.9"));
    // A zero factor gives zero even when the other two together would overflow. A factor of 1 does
    // not save a product of about 10^16, which is out of range.
    EXPECT_EQ(Money::checkedProduct(m("0"), m("99999999999"), m("99999999999")), Money());
    EXPECT_EQ(Money::checkedProduct(m("9999999"), m("9999999999"), m("1")), std::nullopt);
    EXPECT_EQ(Money::checkedProduct(m("922337203685477"), m("922337203685477"), m("922337203685477")), std::nullopt);
}

TEST(Money, ShortestText)
{
    const struct {
        double value;
        const char* text;
    } cases[] = {
        {30, "30"}, {30.5, "30.5"}, {-0.0001, "-0.0001"}, {0, "0"}, {1234567.89, "1234567.89"}, {-12.3, "-12.3"},
        {0.30000000000000004, "0.3"},
    };
    // Texts drop trailing zeros. fromDouble keeps four places, so the double error in
    // 0.30000000000000004 disappears.
    for (const auto& c : cases)
        EXPECT_EQ(Money::fromDouble(c.value).toString(), QString::fromLatin1(c.text)) << c.value;
}

TEST(Money, RoundingHalvesAwayFromZero)
{
    // fromDouble settles 3.005 to exactly 3.005, so toFixed(2) has a true half to round away from
    // zero. truncated drops digits toward zero, turning −9.99 into −9, and toFixed pads 7 to 7.00.
    EXPECT_EQ(Money::fromDouble(3.005).toFixed(2), "3.01");
    EXPECT_EQ(Money::fromDouble(-3.005).toFixed(2), "-3.01");
    EXPECT_EQ(Money::fromDouble(2.5).rounded(0).toString(), "3");
    EXPECT_EQ(Money::fromDouble(-2.5).roundedToUnits(), -3);
    EXPECT_EQ(Money::fromDouble(9.99).truncated(1).toString(), "9.9");
    EXPECT_EQ(Money::fromDouble(-9.99).truncated(0).toString(), "-9");
    EXPECT_EQ(Money(7).toFixed(2), "7.00");
}

TEST(Money, ParseAndVariant)
{
    // parse trims spaces, drops thousands commas, accepts a leading point and rounds to four
    // places (0.00005 becomes 0.0001). Empty text, letters, a second point and a lone minus are
    // refused. A null variant reads as zero.
    EXPECT_EQ(Money::parse("12")->toString(), "12");
    EXPECT_EQ(Money::parse(" -3.5 ")->toString(), "-3.5");
    EXPECT_EQ(Money::parse("1,234.5")->toString(), "1234.5");
    EXPECT_EQ(Money::parse(".25")->toString(), "0.25");
    EXPECT_EQ(Money::parse("0.00005")->toString(), "0.0001");
    EXPECT_FALSE(Money::parse("").has_value());
    EXPECT_FALSE(Money::parse("abc").has_value());
    EXPECT_FALSE(Money::parse("1.2.3").has_value());
    EXPECT_FALSE(Money::parse("-").has_value());
    EXPECT_EQ(Money::fromVariant(QVariant()), Money());
    EXPECT_EQ(Money::fromVariant(QVariant(87.9)).toString(), "87.9");
    EXPECT_EQ(Money::fromVariant(QVariant(QStringLiteral("4.25"))).toString(), "4.25");
    EXPECT_EQ(Money::fromVariant(QVariant::fromValue(Money(5))).toString(), "5");
}

// Amount text from a typed box or an imported cell: what it reads as, or nothing when it
// is no amount. An amount that does not fit is no amount (never wrapped round), and a
// comma separates thousands only between groups of three digits.
TEST(Money, ParseRefusesWhatIsNoAmount)
{
    // A null expected text marks input that must be refused. A sign may only lead, and exponents,
    // hex and inner spaces are not read.
    const std::pair<const char*, const char*> cases[] = {
        {"922337203685477.5807", "922337203685477.5807"},
        {"-922337203685477.5807", "-922337203685477.5807"},
        {"922337203685477.5808", nullptr},
        {"922337203685477.9999", nullptr},
        {"922337203685477.58075", nullptr},   // rounds up past the largest amount
        {"922337203685478", nullptr},
        {"99999999999999999999999999", nullptr},
        {"1,000", "1000"},
        {"12,345,678.25", "12345678.25"},
        {"-1,000", "-1000"},
        {"12,5", nullptr},
        {"1,00", nullptr},
        {"1,0000", nullptr},
        {"1000,000", nullptr},
        {",100", nullptr},
        {"100,", nullptr},
        {"1,,000", nullptr},
        {"1.000,5", nullptr},
        {"1,000.5,0", nullptr},
        {"+5", "5"},
        {"5.", "5"},
        {"1e5", nullptr},
        {"0x10", nullptr},
        {"--5", nullptr},
        {"5-", nullptr},
        {"1 000", nullptr},
        {"NaN", nullptr},
    };
    for (const auto& [text, expected] : cases) {
        const std::optional<Money> m = Money::parse(QString::fromUtf8(text));
        if (expected)
            EXPECT_EQ(m ? m->toString() : QString("nothing"), QString::fromLatin1(expected)) << text;
        else
            EXPECT_FALSE(m.has_value()) << text << " read as " << m->toString().toStdString();
    }
    // Full-width digits read as their ASCII counterparts.
    EXPECT_EQ(Money::parse(QStringLiteral("１２.５"))->toString(), "12.5");

    // fromDoubleChecked refuses NaN and large values, 1e14 among them, even though 1e14 lies below
    // the edge that parse accepts.
    EXPECT_EQ(Money::fromDoubleChecked(28.5), Money::fromDouble(28.5));
    EXPECT_FALSE(Money::fromDoubleChecked(1e14).has_value());
    EXPECT_FALSE(Money::fromDoubleChecked(-1e20).has_value());
    EXPECT_FALSE(Money::fromDoubleChecked(std::nan("")).has_value());
    // A stored value beyond the range of an amount is held at the largest, not wrapped.
    EXPECT_GT(Money::fromDouble(1e300), Money(0));
    EXPECT_LT(Money::fromDouble(-1e300), Money(0));
}
