#pragma once

// logic/pos — the till and membership below the windows: pricing, the sale in progress,
// keys, members. No widgets; it may use logic/base and logic/core.

// The till's pricing rules as plain functions over values, with no database: what a new
// line costs, what the line panels accept, and what the sale adds up to.
//
//     GoodsPricing g = ...;                       // read from jxc_goods (till_sale.h)
//     PricingContext c{.hasMember = true, .levelRate = Money::parse("0.95")};
//     LinePrice p = priceNewLine(g, c, Clock::now());   // price 30, rate 0.95
//     tillLineAmount(quantity, p.price, p.rate);  // exact quantity x price x rate

#include "logic/base/money.h"

#include <QDateTime>
#include <QString>
#include <optional>
#include <vector>

// What the pricing reads of a goods row.
struct GoodsPricing {
    Money retailPrice;             // g_sj
    Money discountRate = Money(1); // g_dzll: the goods' own sales discount, 1 = none
    bool special = false;          // g_tjsp: a special-price goods
    bool specialHasPeriod = false; // g_tjqx: the special price holds only in a period
    QDateTime periodStart;         // g_ks
    QDateTime periodEnd;           // g_js
    Money specialPrice;            // g_tj: for customers without a member card (0: none)
    Money memberSpecialPrice;      // g_hyj: for members (0: none)
};

// What the pricing reads of the sale and the settings.
struct PricingContext {
    bool hasMember = false;
    // The member's level discount as the member panel shows it; absent counts as 1.
    std::optional<Money> levelRate;
    // The single-item discount of the goods for the member's level, or for customers
    // without a card when there is no member; absent when the goods has no such row.
    std::optional<Money> singleItemRate;
    // The last sale price of the goods, given only when the sales-price setting asks for
    // it ("1") and the goods has been sold.
    std::optional<Money> lastSalePrice;
};

struct LinePrice {
    Money price;   // ls_dj: the unit price before discount
    Money rate;    // ls_dzl: the discount rate, 1 = none
    bool operator==(const LinePrice&) const = default;
};

// The goods is on special now: flagged special, and either without a period or with
// start <= now <= end. A period that cannot be read never holds.
bool isSpecialNow(const GoodsPricing& goods, const QDateTime& now);

// The price and rate of a new line, in this order of rules:
//   price := the retail price, or the last sale price when the context carries one;
//   rate  := the member's level rate with a member, else 1;
//   a goods discount other than 1 applies while the rate is still 1 (so a member's level
//   rate other than 1 takes its place);
//   a single-item discount replaces whatever rate there is;
//   on special now: a member with a member special price pays it, a customer without a
//   card with a special price pays that one, each at rate 1. A member never gets the
//   plain special price, nor a customer without a card the member special price.
LinePrice priceNewLine(const GoodsPricing& goods, const PricingContext& context, const QDateTime& now);

// The unit price after discount, price x rate (ls_dhdj).
Money discountedUnitPrice(Money price, Money rate);
// A line's amount, quantity x price x rate computed exactly and rounded once to four
// decimals; nullopt when it does not fit an amount.
std::optional<Money> tillLineAmount(Money quantity, Money price, Money rate);
// A line amount, refused (DbError "金额超出范围，请检查单价和数量！") when it is beyond the
// range of an amount (a price and a quantity both typed at their longest) instead of being
// written wrapped round.
Money checkedTillAmount(std::optional<Money> amount);

// The line panels: a rate outside 0 to 1 goes back to 1, a negative quantity back to 1
// (a quantity of 0 stays). A price must be above 0 to be confirmed.
Money normalisedTillRate(Money rate);
Money normalisedTillQuantity(Money quantity);
bool isAcceptableTillPrice(Money price);

// The sale's one total: the amounts of its lines added and rounded to two decimals
// (halves away from zero); nullopt without lines. The total label, the held sale's amount
// due and the payable all come from it.
std::optional<Money> tillTotal(const std::vector<Money>& lineAmounts);

// The payable of a total under the setting of the till's payable decimals (cs_posfkws,
// one digit): the total cut, never rounded, after that many decimals; 87.96 with 1 gives
// 87.9, with 0 gives 87. A setting that is not a digit leaves the total as it is.
Money tillPayable(Money total, const QString& decimalsSetting);

// What the payment starts from. The customer pays the total cut to the payable decimals;
// the cents cut off are rounding-off like the cashier's own, so that the till's header,
// the sales header and the journal plus their rounding-off add up to the lines.
struct TillDue {
    Money total;      // the sale's total: what the payment dialog shows as payable
    Money cut;        // total - payable: the rounding-off the setting gives
    Money payable;    // what the customer pays before the cashier's own rounding-off
};
TillDue tillDue(Money total, const QString& decimalsSetting);

// Whole units of a stored figure, cut towards zero (points, remainders, money per point).
inline qint64 wholeUnits(Money m)
{
    return m.truncated(0).raw() / Money::Scale;
}
