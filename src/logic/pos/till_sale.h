#pragma once

// The till's sale in progress and its store.
//
// A sale lives as its lines in the sales-line table jxc_lsxssp under an "XS" number from
// the moment a goods is taken; there is no header until it is paid (the payment posting)
// or hung (hangTillSale). TillSale is the whole state the till window holds — number,
// guide, warehouse, member, lines — so the payment and the hang take it as it stands.
//
//     SharedQuery& q = F_DataModule->query("Q_Posxs");
//     TillSale sale{.number = nextTillSaleNumber(db)};
//     takeTillGoods(db, sale, "10000001", Money(2), Clock::now(), "admin");
//     sale.lines = openTillLines(q, sale.number);          // the grid shows q
//     sale.total();                                       // 2 decimals, the payable's base
//     hangTillSale(db, sale, "admin");                    // one transaction

#include "logic/core/database.h"
#include "logic/pos/till_pricing.h"
#include "logic/base/money.h"

#include <QDateTime>
#include <QString>
#include <optional>
#include <vector>

class SharedQuery;

// The member on the sale, as the member panel shows it.
struct TillMember {
    QString card;                    // hy_bh "会员编号："
    QString name;                    // hy_name "会员名称："
    QString levelName;               // hl_name "会员级别："
    std::optional<Money> levelRate;  // hl_zk "会员折扣：" (absent when the level has none)
    Money points;                    // hy_jf "会员积分："
    Money balance;                   // hy_zhje, shown as "账户余额：" (hy_zhye)
};

// One line of the sale with its goods' catalogue values.
struct TillLine {
    qint64 id = 0;
    QString goodsSn;          // g_sn
    QString goodsName;        // g_name
    QString performer;        // gg_name
    QString unit;             // dw_name
    Money presetPurchasePrice; // g_jj (the cost the payment books)
    Money retailPrice;        // g_sj
    Money price;              // ls_dj "原单价"
    Money rate;               // ls_dzl "折扣"
    Money discountedPrice;    // ls_dhdj "折后单价"
    Money quantity;           // ls_sl "数量"
    Money amount;             // ls_zje "金额"
    Money discountedAmount;   // ls_zhje, kept equal to the amount
    QString operatorName;     // a_name
};

struct TillSale {
    QString number;           // gl_djh
    QString guideSn;          // key of the guide combo (the sale's handler); '' when none
    QString warehouseSn;      // key of the warehouse combo; '' when none
    std::optional<TillMember> member;
    std::vector<TillLine> lines;

    bool hasMember() const { return member.has_value() && !member->card.isEmpty(); }
    QString memberCard() const { return hasMember() ? member->card : QString(); }
    // The sale's one total (tillTotal): nullopt without lines.
    std::optional<Money> total() const;
    // The line of that id, or nullptr.
    const TillLine* line(qint64 id) const;
};

// The number of a new sale: the next "XS" number of today (the sales headers, the till's
// sale headers — held ones included — and the held sales of the sales window count).
QString nextTillSaleNumber(Database& db);

// Points the lines query (Q_Posxs) at the sale's lines joined with their goods, in the
// order they were taken, opens it, and returns the lines it holds.
std::vector<TillLine> openTillLines(SharedQuery& query, const QString& number);
// The same lines read without a query model.
std::vector<TillLine> readTillLines(Database& db, const QString& number);

// The goods search of the till (Q_PosGoods): goods other than "00000000", not blocked, with
// a stock row in the warehouse (with onlyInStock: stock above 0 there), by goods number.
// A goods whose barcode g_sptm is the whole key (trimmed) is found alone, so that a scanned
// code is taken at once; otherwise the goods whose number, name or short code contains the
// whole key (bound as one literal text: wildcards in it are plain characters). Returns the
// rows found.
int openTillGoodsSearch(SharedQuery& query, const QString& key, const QString& warehouseSn, bool onlyInStock);
// Whether the search must leave out goods without stock: the zero-stock setting is off,
// or the cost method is "1".
bool tillSearchNeedsStock();

// The pricing values of a goods row; nullopt for an unknown goods.
std::optional<GoodsPricing> readGoodsPricing(Database& db, const QString& goodsSn);
// The single-item discount of the goods for the level of the member with that card, or,
// for an empty card, for customers without a card; the first row found.
std::optional<Money> singleItemRate(Database& db, const QString& goodsSn, const QString& memberCard);

struct TakeResult {
    qint64 lineId = 0;
    bool merged = false;      // added to the line the goods already had
};

// Takes a goods into the sale with the quantity. A goods the sale already has adds the
// quantity to its line, whose price and rate stay (amount := discounted price x new
// quantity). Otherwise a new line is priced by priceNewLine: the goods row read afresh,
// the member's level rate, the single-item discount and, when the sales-price setting is
// "1", the last sale price. One transaction. Throws DbError (unknown goods, an amount
// beyond range).
TakeResult takeTillGoods(Database& db, const TillSale& sale, const QString& goodsSn, Money quantity,
                         const QDateTime& now, const QString& operatorName);

// A line confirmed in a panel: price, rate and quantity as given (the panel has checked
// them), discounted price := price x rate, amounts := price x rate x quantity.
void updateTillLine(Database& db, qint64 lineId, Money price, Money rate, Money quantity);
// Deletes one line by its id; every line of the number.
void deleteTillLine(Database& db, qint64 lineId);
int deleteTillLines(Database& db, const QString& number);

struct HangResult {
    QString number;           // the held sale's number
    int lines = 0;            // lines moved; 0: nothing was held
    Money amountDue;          // pos_yfje
};

// Hangs the sale in one transaction: its lines copied into jxc_posxssp in the order they
// were taken, one jxc_posxsd row (pos_note "gd", the member's code, now, the sale's total
// as the amount due, paid 0, the operator, the guide and the warehouse), and its lines
// deleted from jxc_lsxssp. The lines and the total are those stored, not the caller's
// copy. A sale without lines holds nothing. Throws DbError; nothing is written then.
HangResult hangTillSale(Database& db, const TillSale& sale, const QString& operatorName);

// The font size of the till's line grid (jxc_posfont), 14 when there is none.
int tillFontSize(Database& db);
// Replaces the stored font size (every row deleted, one inserted) in one transaction.
void saveTillFontSize(Database& db, int size);
