#pragma once

// The till's function keys: one Windows virtual-key code per function, stored in jxc_gnb
// (gn_name the function's name, gn_jz the code) and changed in the key settings. A
// function without a row has code 0, which no key gives.

#include <QString>
#include <array>
#include <vector>

class Database;

// The till's functions, in the order the key dispatcher tries them.
enum class TillFunction {
    Quantity,      // "数量": the focus to the quantity box
    Delete,        // "删除": delete the focused line
    ClearAll,      // "全清": delete every line
    Hang,          // "挂单": hang the sale
    Unhang,        // "解挂": bring back a held sale
    LinePanel,     // "已选商品数量": the quantity panel of the focused line
    Discount,      // "修改折扣": the price and discount panel
    Member,        // "会员": member pick
    Pay,           // "付款": pay (F5 pays as well)
    Handover,      // "换班": shift handover
    Lock,          // "锁机": lock the till
    CashDrawer,    // "钱箱": no action
};
inline constexpr int TillFunctionCount = 12;

// The virtual-key code of F5, which pays whatever key the pay function has.
inline constexpr int TillFixedPayKey = 116;

// The function's name in jxc_gnb.
QString tillFunctionName(TillFunction f);
// Every function, in dispatch order.
const std::array<TillFunction, TillFunctionCount>& tillFunctions();

// The loaded key codes.
class TillKeys {
public:
    // The code of the function (0 when none).
    int code(TillFunction f) const { return codes_[size_t(f)]; }
    void setCode(TillFunction f, int code) { codes_[size_t(f)] = code; }
    // The functions a key triggers, in dispatch order: every function whose code is the
    // key (a key bound to two functions triggers both), and Pay for F5 in any case.
    std::vector<TillFunction> functionsForKey(int virtualKey) const;

private:
    std::array<int, TillFunctionCount> codes_{};
};

// Every function's code (loadKey), each read by getKeyValue (keynames.h).
TillKeys loadTillKeys(Database& db);
