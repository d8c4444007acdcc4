#pragma once

// Returns at the till: goods of an earlier till sale taken back and refunded in cash.
//
// A return lives as its lines in jxc_posthsp under an "XT" number from the moment a goods
// is added; each line carries the sale it comes from (pos_xsdh), so that a sale is never
// refunded beyond what it sold, however many returns it sees. postTillReturn writes the
// return into every book the sale moved, with the signs turned, in one transaction.
//
//     std::optional<TillReturnSale> sale = findTillSaleForReturn(db, typed);   // Enter in the sale box
//     QString number = nextTillReturnNumber(db);
//     addTillReturnGoods(db, number, *sale, "6901234567892", "admin");         // by code or barcode
//     Money refund = tillRefund(tillReturnTotal(db, number), OptPosDecimals);   // rounded up
//     postTillReturn(db, {number, *sale, refund, "admin", Clock::now()});

#include "logic/base/money.h"
#include "logic/core/database.h"
#include "logic/pos/member_levels.h"

#include <QDateTime>
#include <QPair>
#include <QString>
#include <optional>
#include <vector>

// The refund proposed for a return total: rounded up to the payable decimals (cs_posfkws,
// one digit). With 0 a total with a fraction becomes its whole part plus 1; with d places
// a total beyond d places is cut there and one unit of the last place added. A setting
// that is not a digit leaves the total as it is.
Money tillRefund(Money total, const QString& decimalsSetting);

// The points a member gives back on a refund, whole numbers throughout.
struct ReturnPoints {
    qint64 back = 0;             // points taken off (hy_jf -= back)
    qint64 remainder = 0;        // the new hy_ye: keeps the sign of the amount it is left of
};

// Money per point when the rule has no row or no amount.
inline constexpr qint64 ReturnNoRuleMoneyPerPoint = 9999999;

// The refund's points: the refund, or the total of the returned lines that are not special
// goods when that is smaller and not 0 (0 when every line is special, while specials earn
// nothing), cut to whole money; with carry-over the member's remainder is taken off first.
// Points back := that amount / money per point (cut toward zero), the remainder the rest
// with its sign. A money per point of 0 or below gives nothing back, and the whole amount
// is the remainder.
// nonSpecialTotal: nullopt when every returned line is of a special-price goods.
ReturnPoints computeReturnPoints(Money refund, std::optional<Money> nonSpecialTotal, bool specialsEarnPoints,
                                 const PointsRule& rule, qint64 oldRemainder);

// The till sale a return is made against, as the sale lookup remembers it.
struct TillReturnSale {
    QString number;              // gl_djh of the sale
    QString date;                // pos_xsrq "销售日期："
    QString card;                // the member's card number "会员编号：" ('' without member)
    QString guideSn;             // u_sn
    QString warehouseSn;         // ck_sn
    QString customerSn;          // kh_sn
    QString memberSn;            // hy_sn ('' without member)
};

// The paid (not held) till sale of that number; the typed text is trimmed and normalised
// as the sale box does. nullopt when there is none.
std::optional<TillReturnSale> findTillSaleForReturn(Database& db, const QString& typed);

// The number of a new return: the next "XT" number of today.
QString nextTillReturnNumber(Database& db);

// The lines of a return with the goods name, in the order they were added (Q_Posth).
QPair<QString, SqlParams> tillReturnLinesStatement(const QString& number);

struct TillReturnLine {
    qint64 id = 0;
    QString goodsSn;
    QString goodsName;
    Money price;                 // pos_dj: unit price on the sale
    Money rate;                  // pos_dzl
    Money sold;                  // pos_xssl
    Money quantity;              // pos_sl: returned
    Money amount;                // pos_zje
    QString saleNumber;          // pos_xsdh
};
std::vector<TillReturnLine> readTillReturnLines(Database& db, const QString& number);
// The sum of the lines' amounts (0 without lines).
Money tillReturnTotal(Database& db, const QString& number);
// The sale the stored lines of a return come from ('' without lines).
QString tillReturnSaleOf(Database& db, const QString& number);

enum class ReturnAddStatus {
    Added,
    NotOnSale,          // "没有该商品信息,请重新你输入商品编号或条码！"
    NothingLeft,        // every piece of that goods on the sale has been returned already
};

struct ReturnAdd {
    ReturnAddStatus status = ReturnAddStatus::NotOnSale;
    int lines = 0;      // lines added
};

// The refusal of a goods whose sold quantity is returned already.
inline const QString TillReturnNothingLeftText = QStringLiteral("该商品已经全部退货，不能再退！");
// The refusal of a posting that would return more than the sale sold.
inline const QString TillReturnTooMuchText = QStringLiteral("退货数量不能大于销售数量！");

// Adds the sale's lines of the goods whose number or barcode is the code (trimmed and
// normalised) to the return, each with what is left of it to return: the quantity sold
// less what earlier returns of that sale and this return's own lines took back, in line
// order; a line with nothing left is not added. Price, rate and amount as sold for a whole
// line, amount := price x rate x quantity for what is left of it. One transaction.
ReturnAdd addTillReturnGoods(Database& db, const QString& returnNumber, const TillReturnSale& sale,
                             const QString& code, const QString& operatorName);

// A new returned quantity for a line: amounts := price x rate x quantity.
void setTillReturnQuantity(Database& db, qint64 lineId, Money quantity);
void deleteTillReturnLine(Database& db, qint64 lineId);
int deleteTillReturnLines(Database& db, const QString& number);

struct TillReturn {
    QString number;              // X: the return number
    TillReturnSale sale;         // the sale last looked up
    Money refund;                // R: what is paid back in cash
    QString operatorName;
    QDateTime now;               // taken once for the whole posting
};

struct TillReturnResult {
    QString number;
    int lineCount = 0;
    Money total;                 // T: the lines' total rounded up
    Money refund;
    ReturnPoints points;
};

// Posts the return in one transaction: the member's points, remainder, level, spending and
// visits; the till's return header; the customer-return copy (header and lines) and the
// customer's counter; the member's consumption copy; the cash account and its journal
// ("前台退货", also when the guide has no employee row); the day's and month's totals; the
// ledger ("xt", "99"), movement by day, stock and goods; the log line. The guide's sales
// counter stays. Throws DbError, writing nothing, for a return without lines, a refund below
// 0, lines of another sale, more than the sale has left to return, or a number posted
// already.
TillReturnResult postTillReturn(Database& db, const TillReturn& r);
