/*
 * Pricing arithmetic for the till with no database access: the price and rate of a new line, line
 * amounts, checks for the line panels, the sale total and the payable cut from it. priceNewLine
 * asks isSpecialNow whether a special price applies. tillDue builds on tillPayable and subtracts
 * its result from the total to get the rounding-off.
 */
#include "logic/pos/till_pricing.h"

#include "logic/core/database.h"

bool isSpecialNow(const GoodsPricing& goods, const QDateTime& now)
{
    if (!goods.special)
        return false;
    if (!goods.specialHasPeriod)
        return true;
    if (!goods.periodStart.isValid() || !goods.periodEnd.isValid())
        return false;
    return goods.periodStart <= now && now <= goods.periodEnd;
}

LinePrice priceNewLine(const GoodsPricing& goods, const PricingContext& context, const QDateTime& now)
{
    const Money one(1);
    LinePrice p{context.lastSalePrice.value_or(goods.retailPrice), one};
    if (context.hasMember)
        p.rate = context.levelRate.value_or(one);
    // Runs after the level rate, so a member at level rate 0.95 keeps 0.95 even when the goods'
    // own rate is 0.9. A customer without a card, or a member whose level rate is absent or 1,
    // gets 0.9.
    if (goods.discountRate != one && p.rate == one)
        p.rate = goods.discountRate;
    if (context.singleItemRate)
        p.rate = *context.singleItemRate;
    if (isSpecialNow(goods, now)) {
        // A special price of 0 means none, so the price and rate found above stand.
        if (context.hasMember && !goods.memberSpecialPrice.isZero())
            p = {goods.memberSpecialPrice, one};
        else if (!context.hasMember && !goods.specialPrice.isZero())
            p = {goods.specialPrice, one};
    }
    return p;
}

Money discountedUnitPrice(Money price, Money rate)
{
    return price * rate;
}

std::optional<Money> tillLineAmount(Money quantity, Money price, Money rate)
{
    return Money::checkedProduct(quantity, price, rate);
}

Money normalisedTillRate(Money rate)
{
    return (rate < Money() || rate > Money(1)) ? Money(1) : rate;
}

Money normalisedTillQuantity(Money quantity)
{
    return quantity.isNegative() ? Money(1) : quantity;
}

bool isAcceptableTillPrice(Money price)
{
    return price > Money();
}

std::optional<Money> tillTotal(const std::vector<Money>& lineAmounts)
{
    if (lineAmounts.empty())
        return std::nullopt;
    Money sum;
    for (Money m : lineAmounts)
        sum += m;
    return sum.rounded(2);
}

Money tillPayable(Money total, const QString& decimalsSetting)
{
    bool ok = false;
    const int digits = decimalsSetting.trimmed().toInt(&ok);
    if (!ok || digits < 0)
        return total;
    // More than 4 digits are capped at 4. 87.96 with "2" stays 87.96, so tillDue's cut is 0.
    return total.truncated(qMin(digits, 4));
}

TillDue tillDue(Money total, const QString& decimalsSetting)
{
    const Money payable = tillPayable(total, decimalsSetting);
    return {total, total - payable, payable};
}

Money checkedTillAmount(std::optional<Money> amount)
{
    if (!amount)
        throw DbError(QStringLiteral("金额超出范围，请检查单价和数量！"));
    return *amount;
}
