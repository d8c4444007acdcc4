#pragma once

// Price changes of one goods with their log (jxc_sptjb), and the single-item discounts
// per customer kind (jxc_dxdz) that the till applies instead of a level's general rate
// once the goods' flag g_dxdz is set.

#include "logic/core/database.h"
#include "logic/base/money.h"

#include <QDateTime>
#include <QHash>
#include <QString>
#include <QStringList>
#include <optional>

// What the price adjustment edits of a goods row.
struct GoodsPrices {
    Money purchasePrice;      // g_jj, preset purchase price
    Money salePrice;          // g_sj, preset sale price
    Money discountRate;       // g_dzll
    bool outOfUse = false;    // g_jy
    bool special = false;     // g_tjsp
    Money specialPrice;       // g_tj
    Money memberPrice;        // g_hyj
    bool hasPeriod = false;   // g_tjqx
    QDateTime periodStart;    // g_ks
    QDateTime periodEnd;      // g_js
};

// The goods' stored prices; nullopt when there is no such goods.
std::optional<GoodsPrices> loadGoodsPrices(Database& db, const QString& goodsSn);

// The refusal of a save, or '' when the prices can be saved.
QString checkGoodsPrices(const GoodsPrices& prices);

// The change text of the log: one entry per change, in a fixed order, e.g.
// "预设售价"由"30"调为"28"; and the fixed entries such as 由"使用"调为"停止使用";.
QString priceChangeText(const GoodsPrices& stored, const GoodsPrices& now);

// Saves the prices and writes the log line (also when nothing changed), in one
// transaction. A period only counts on a special goods: without the special price the
// period is cleared. Returns the change text. Throws DbError (also when the goods is gone).
QString savePriceAdjustment(Database& db, const QString& goodsSn, const GoodsPrices& now);

// --- Single-item discounts -------------------------------------------------------

// The customer kind of ordinary customers in jxc_dxdz.hl_sn.
inline const QString OrdinaryCustomers = QStringLiteral("");

// Fills the operator's scratch rows of the discount grid (jxc_sptjtmp): ordinary
// customers first, then each member level, with the general, single-item and final
// rates and the final unit price.
void buildSingleItemDiscountGrid(Database& db, const QString& goodsSn, const QString& operatorName);

// --- The final price view ---------------------------------------------------------

// What decides the final price of one goods for one customer kind in the price view
// (not the till's pricing: the view looks at no special-price period).
struct FinalPriceInput {
    Money salePrice;                   // g_sj
    Money saleDiscount;                // g_dzll
    Money kindRate;                    // 1 for ordinary customers, the level's hl_zk
    std::optional<Money> singleRate;   // the single-item rate of the kind, if any
    bool special = false;              // g_tjsp
    Money specialPrice;                // g_tj for ordinary customers, g_hyj for a level
};

// A row of the final price table.
struct FinalPrice {
    Money kindDiscount;    // sp_zk: the kind's rate, 1 when a special price applies
    QString singleText;    // sp_dxdz: the single-item rate, or "无"
    Money finalRate;       // sp_zzzk
    bool special = false;  // sp_tjsp "是" / "否"
    Money specialPrice;    // sp_tj
    Money finalPrice;      // sp_zzdj
};

// The single-item rate replaces the kind's rate; the goods' own sale discount applies only
// when the rate comes to exactly 1; a special price of the kind (not 0) overrides all.
FinalPrice finalPrice(const FinalPriceInput& in);

// Fills the operator's scratch rows of the price view (jxc_sptjtmp) for the goods, in one
// transaction: the operator's old rows deleted, ordinary customers first, then every
// level in its id order. Nothing is written for a goods that does not exist.
void buildFinalPriceGrid(Database& db, const QString& goodsSn, const QString& operatorName);

// The single-item discounts of one goods while the discount window is open. Every change
// is written at once; it counts only when the window is left with save. Leaving it
// otherwise puts back, for every customer kind changed, the rate it had when the window
// opened (or none).
class SingleItemDiscountSession {
public:
    SingleItemDiscountSession(Database& db, const QString& goodsSn);

    QString goodsSn() const { return goodsSn_; }
    // Sets the rate of a customer kind (a level code, or OrdinaryCustomers).
    void setRate(const QString& kindSn, Money rate);
    QStringList changedKinds() const { return changed_; }
    bool isSaved() const { return saved_; }
    // Marks the goods as having single-item discounts when anything was changed.
    void save();
    // Leaving the window: without a save, restores the rates of the changed kinds.
    void leave();

private:
    Database& db_;
    QString goodsSn_;
    QHash<QString, std::optional<Money>> atOpening_;
    QStringList changed_;
    bool saved_ = false;
};

// The single-item edit dialog's two boxes: the price from the rate, and the rate (as
// its text with two decimals) from the price; a preset price not above 0 gives its own text.
Money singleItemPrice(Money presetPrice, Money rate);
QString singleItemRateText(Money price, Money presetPrice);
