/*
 * Maps each till function to its stored name and key code, and finds the functions a pressed key
 * triggers. loadTillKeys reads one code per function through getKeyValue, looking each up by its
 * name. functionsForKey then walks the functions in the fixed dispatch order, so callers get
 * matches in that order.
 */
#include "logic/pos/till_keys.h"

#include "logic/core/database.h"
#include "logic/core/keynames.h"

QString tillFunctionName(TillFunction f)
{
    switch (f) {
    case TillFunction::Quantity: return QStringLiteral("数量");
    case TillFunction::Delete: return QStringLiteral("删除");
    case TillFunction::ClearAll: return QStringLiteral("全清");
    case TillFunction::Hang: return QStringLiteral("挂单");
    case TillFunction::Unhang: return QStringLiteral("解挂");
    case TillFunction::LinePanel: return QStringLiteral("已选商品数量");
    case TillFunction::Discount: return QStringLiteral("修改折扣");
    case TillFunction::Member: return QStringLiteral("会员");
    case TillFunction::Pay: return QStringLiteral("付款");
    case TillFunction::Handover: return QStringLiteral("换班");
    case TillFunction::Lock: return QStringLiteral("锁机");
    case TillFunction::CashDrawer: return QStringLiteral("钱箱");
    }
    // Reached only for a value outside the listed enumerators, such as one cast from an int; the
    // name is then empty.
    return {};
}

const std::array<TillFunction, TillFunctionCount>& tillFunctions()
{
    using F = TillFunction;
    static const std::array<TillFunction, TillFunctionCount> all = {
        F::Quantity, F::Delete, F::ClearAll, F::Hang,    F::Unhang, F::LinePanel,
        F::Discount, F::Member, F::Pay,      F::Handover, F::Lock,  F::CashDrawer,
    };
    return all;
}

std::vector<TillFunction> TillKeys::functionsForKey(int virtualKey) const
{
    std::vector<TillFunction> out;
    // Code 0 is what every unbound function holds, so without this guard a key code of 0 would
    // match all of them.
    if (virtualKey == 0)
        return out;
    for (TillFunction f : tillFunctions()) {
        // The loop visits each function once, so a Pay that is itself bound to F5 is still pushed
        // only one time.
        if (code(f) == virtualKey || (f == TillFunction::Pay && virtualKey == TillFixedPayKey))
            out.push_back(f);
    }
    return out;
}

TillKeys loadTillKeys(Database& db)
{
    TillKeys keys;
    for (TillFunction f : tillFunctions())
        keys.setCode(f, getKeyValue(db, tillFunctionName(f)));
    return keys;
}
