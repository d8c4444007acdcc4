/*
 * Checks the till's pricing helpers against tables of cases. They cover the price and rate a new
 * line gets from the goods' settings and from the sale's member, level, single-item and last-price
 * inputs, the exact line amount, the clamping of typed rates and quantities, and the rounding of
 * the total and the payable. Every figure is built from a string through m, so it is an exact
 * Money, and each check carries the case's name or inputs into its failure message. Now fixes the
 * moment that special periods are judged against, so no result depends on the clock.
 */
#include "logic/pos/till_pricing.h"

#include <gtest/gtest.h>

namespace {

// Takes value() of the parse, so each literal in the tables must be a valid amount for the test to
// run at all.
Money m(const char* text)
{
    return Money::parse(QString::fromLatin1(text)).value();
}

// nullptr gives an empty optional and any other text gives its parsed Money; the tables use this
// to mark a rate or price that is absent.
std::optional<Money> om(const char* text)
{
    return text ? std::optional<Money>(m(text)) : std::nullopt;
}

// An empty string, or one in another shape, yields an invalid QDateTime; the case "period that
// cannot be read" relies on that.
QDateTime at(const char* text)
{
    return QDateTime::fromString(QString::fromLatin1(text), QStringLiteral("yyyy-MM-dd HH:mm:ss"));
}

// All period cases are measured from this one moment; "period ends exactly now" puts the end on
// this same second, and it still counts as inside.
const QDateTime Now = at("2026-03-15 10:30:00");

} // namespace

// Every rule of a new line's price, as one table: the goods, the sale, the expected price and rate.
TEST(TillPricing, NewLinePriceByRule)
{
    // One row per pricing rule, with the goods' settings first, then the sale's inputs, then the
    // expected price and rate.
    struct Case {
        const char* name;
        // goods
        const char* retail;
        // The goods' own discount rate; 1 leaves the price as it is.
        const char* goodsRate;
        bool special;
        // When false, start and end are ignored even when they are set, as the case "not ticked"
        // shows.
        bool period;
        const char* start;
        const char* end;
        // A special price of 0 means there is none: in "special goods without a special price" the
        // discounts apply instead.
        const char* specialPrice;
        // A member special price of 0 likewise gives no special to a member, who then falls back
        // to the level rate (30 at 0.95), never to the plain special price.
        const char* memberPrice;
        // sale
        bool member;
        const char* levelRate;   // nullptr: none
        const char* singleItem;  // nullptr: none
        const char* lastPrice;   // nullptr: not asked for or never sold
        // expected
        const char* price;
        // When a special price applies, the expected rate is 1, because the special replaces any
        // discount.
        const char* rate;
    };
    // The order these rows pin down is this. A special price in force wins with rate 1, and a
    // member gets only the member special. Otherwise the price is the last sale price when given,
    // else the retail price. The rate is the single-item rate if there is one, else a member's
    // level rate unless it is 1 or absent, else the goods rate. Example: a member at level 0.95
    // with a single-item rate of 0.8, on goods at 0.9, gets 30 at 0.8.
    const Case cases[] = {
        {"walk-in, plain goods", "30", "1", false, false, "", "", "0", "0", false, nullptr, nullptr, nullptr, "30", "1"},
        {"walk-in, goods discount", "30", "0.9", false, false, "", "", "0", "0", false, nullptr, nullptr, nullptr, "30",
         "0.9"},
        {"member level rate replaces the goods discount", "30", "0.9", false, false, "", "", "0", "0", true, "0.95",
         nullptr, nullptr, "30", "0.95"},
        {"member at level rate 1 gets the goods discount", "30", "0.9", false, false, "", "", "0", "0", true, "1",
         nullptr, nullptr, "30", "0.9"},
        {"member whose level has no rate gets the goods discount", "30", "0.9", false, false, "", "", "0", "0", true,
         nullptr, nullptr, nullptr, "30", "0.9"},
        {"single-item rate of the member's level beats both", "30", "0.9", false, false, "", "", "0", "0", true, "0.95",
         "0.8", nullptr, "30", "0.8"},
        {"single-item rate for customers without a card", "30", "0.9", false, false, "", "", "0", "0", false, nullptr,
         "0.85", nullptr, "30", "0.85"},
        {"special price beats every discount", "30", "0.9", true, false, "", "", "20", "18", false, nullptr, "0.85",
         nullptr, "20", "1"},
        {"special goods without a special price: discounts apply", "30", "0.9", true, false, "", "", "0", "18", false,
         nullptr, nullptr, nullptr, "30", "0.9"},
        {"member special price for a member", "30", "0.9", true, false, "", "", "20", "18", true, "0.95", "0.8",
         nullptr, "18", "1"},
        {"a member never gets the plain special price", "30", "0.9", true, false, "", "", "20", "0", true, "0.95",
         nullptr, nullptr, "30", "0.95"},
        {"inside the special period", "30", "1", true, true, "2026-03-01 00:00:00", "2026-03-31 23:59:59", "20", "0",
         false, nullptr, nullptr, nullptr, "20", "1"},
        {"period ends exactly now", "30", "1", true, true, "2026-03-01 00:00:00", "2026-03-15 10:30:00", "20", "0",
         false, nullptr, nullptr, nullptr, "20", "1"},
        {"period ended earlier today", "30", "1", true, true, "2026-03-01 00:00:00", "2026-03-15 09:00:00", "20", "0",
         false, nullptr, nullptr, nullptr, "30", "1"},
        {"period not yet begun", "30", "1", true, true, "2026-03-15 12:00:00", "2026-03-31 23:59:59", "20", "0", false,
         nullptr, nullptr, nullptr, "30", "1"},
        {"period that cannot be read never holds", "30", "1", true, true, "", "", "20", "0", false, nullptr, nullptr,
         nullptr, "30", "1"},
        {"a period that is not ticked is ignored", "30", "1", true, false, "2026-01-01 00:00:00", "2026-01-02 00:00:00",
         "20", "0", false, nullptr, nullptr, nullptr, "20", "1"},
        {"last-price mode: last price, then the discounts", "30", "0.9", false, false, "", "", "0", "0", false, nullptr,
         nullptr, "12.5", "12.5", "0.9"},
        {"last-price mode with a member", "30", "1", false, false, "", "", "0", "0", true, "0.95", nullptr, "12.5",
         "12.5", "0.95"},
        {"last-price mode: the special price still wins", "30", "1", true, false, "", "", "20", "0", false, nullptr,
         nullptr, "12.5", "20", "1"},
    };
    // Fresh structs per case keep one row's fields from leaking into the next; fields not set here
    // keep their defaults.
    for (const Case& c : cases) {
        GoodsPricing g;
        g.retailPrice = m(c.retail);
        g.discountRate = m(c.goodsRate);
        g.special = c.special;
        g.specialHasPeriod = c.period;
        g.periodStart = at(c.start);
        g.periodEnd = at(c.end);
        g.specialPrice = m(c.specialPrice);
        g.memberSpecialPrice = m(c.memberPrice);
        PricingContext ctx;
        ctx.hasMember = c.member;
        ctx.levelRate = om(c.levelRate);
        ctx.singleItemRate = om(c.singleItem);
        ctx.lastSalePrice = om(c.lastPrice);
        // The price stays the undiscounted unit (30 at rate 0.9 stays 30); the rate is checked on
        // its own.
        const LinePrice p = priceNewLine(g, ctx, Now);
        EXPECT_EQ(p.price, m(c.price)) << c.name;
        EXPECT_EQ(p.rate, m(c.rate)) << c.name;
    }
}

TEST(TillPricing, LineAmountsAreExact)
{
    // 29.9 × 0.95 = 28.405 is kept to three decimals, not rounded to cents.
    EXPECT_EQ(discountedUnitPrice(m("29.9"), m("0.95")), m("28.405"));
    // 2.5 × 9.99 = 24.975, then × 0.95 = 23.72625, which is rounded only at the end to four
    // decimals, giving 23.7263.
    const struct {
        const char* quantity;
        const char* price;
        const char* rate;
        const char* amount;
    } cases[] = {
        {"3", "29.3", "1", "87.9"},        // never 87.8999
        {"2.5", "9.99", "0.95", "23.7263"}, // 23.72625, rounded once
        {"0", "30", "0.9", "0"},
        {"1.5", "0.01", "0.5", "0.0075"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(tillLineAmount(m(c.quantity), m(c.price), m(c.rate)), m(c.amount)) << c.quantity << "x" << c.price;
    // A product this large is reported as nullopt instead of as a value.
    EXPECT_EQ(tillLineAmount(m("99999.9"), m("999999999999"), m("1")), std::nullopt);
}

TEST(TillPricing, PanelValuesAreNormalised)
{
    // Each typed value is tried both as a rate and as a quantity. A rate below 0 or above 1
    // becomes 1 (−0.1, 1.01, 95, −3), while 0 stays 0. A negative quantity becomes 1, and 0 and
    // any positive value are kept.
    const struct {
        const char* typed;
        const char* rate;
        const char* quantity;
    } cases[] = {
        {"-0.1", "1", "1"}, {"0", "0", "0"}, {"0.5", "0.5", "0.5"}, {"1", "1", "1"}, {"1.01", "1", "1.01"},
        {"-3", "1", "1"},   {"95", "1", "95"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(normalisedTillRate(m(c.typed)), m(c.rate)) << c.typed;
        EXPECT_EQ(normalisedTillQuantity(m(c.typed)), m(c.quantity)) << c.typed;
    }
    // A price must be above zero; 0.01 passes, while 0 and −1 do not.
    EXPECT_FALSE(isAcceptableTillPrice(m("0")));
    EXPECT_FALSE(isAcceptableTillPrice(m("-1")));
    EXPECT_TRUE(isAcceptableTillPrice(m("0.01")));
}

TEST(TillPricing, OneTotalAndItsPayable)
{
    // An empty list has no total, not a total of zero.
    EXPECT_EQ(tillTotal({}), std::nullopt);
    // The sum is rounded to two decimals, half away from zero: 3.005 becomes 3.01 and −5.125
    // becomes −5.13.
    EXPECT_EQ(tillTotal({m("1.005"), m("2")}), m("3.01"));                  // halves away from zero
    EXPECT_EQ(tillTotal({m("0.3333"), m("0.3333"), m("0.3333")}), m("1"));  // 0.9999
    EXPECT_EQ(tillTotal({m("28.6214"), m("59.3386")}), m("87.96"));
    EXPECT_EQ(tillTotal({m("-5.125")}), m("-5.13"));

    // The payable is cut toward zero to the setting's decimals (87.96 at 1 gives 87.9, −3.75 at 1
    // gives −3.7). A setting above 2, an empty one or one that cannot be read leaves the total as
    // it is.
    const struct {
        const char* total;
        const char* decimals;
        const char* payable;
    } cases[] = {
        {"87.96", "0", "87"},  {"87.96", "1", "87.9"}, {"87.96", "2", "87.96"}, {"87.96", "9", "87.96"},
        {"87", "1", "87"},     {"-3.75", "1", "-3.7"}, {"87.96", "", "87.96"},  {"87.96", "x", "87.96"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(tillPayable(m(c.total), QString::fromLatin1(c.decimals)), m(c.payable)) << c.total << "/" << c.decimals;
}
