#pragma once

// logic/masterdata — writes and checks of the master data (goods, partners, warehouses,
// employees, price changes) and the Excel import engine. No widgets; it may use
// logic/base and logic/core.

// Writes of the goods catalogue (jxc_goods): the add with its opening stock, the modify,
// and the bulk edits of the goods list (discounts, re-class, forbid, delete), plus the rows
// of the goods-list and label prints. Every write is one transaction; every value is bound.
//
//     GoodsEntry e;                        // what the editor's boxes hold
//     e.sn = "20000001"; e.name = "红高粱"; e.classCid = 2; e.classSn = "1000"; e.unit = "张";
//     e.purchasePrice = Money::parse("12").value();
//     const GoodsAddResult r = addGoods(db, e, {Money::parse("2.5").value(), "100001"}, true);
//     if (r.conflict == GoodsConflict::NameExists) ...   // nothing written
//
// The opening stock goes into the warehouse's stock row at the preset purchase price, into
// the goods total g_kc, and into this month's per-warehouse totals (quantity and purchases);
// it writes no movement-ledger row and no daily total.

#include "logic/core/database.h"
#include "logic/base/money.h"
#include "logic/core/usagecheck.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <QVariantMap>

// The goods list's statement (every goods but the discount item, forbidden ones included)
// and the data module's statement of Q_Goods (the goods in use), which the add dialog
// leaves on the shared query after a save.
inline const QString GoodsListStatement =
    QStringLiteral("select a.*,b.gc_name from jxc_goods a,jxc_goodsclass b where a.gc_sn=b.gc_sn "
                   "and a.g_sn<>'00000000' order by a.id");
inline const QString UsableGoodsStatement =
    QStringLiteral("select a.*,b.gc_name from jxc_goods a,jxc_goodsclass b where a.gc_sn=b.gc_sn and a.g_jy=0 "
                   "order by a.id");

// The values of the goods editor's boxes, trimmed.
struct GoodsEntry {
    QString sn;               // g_sn
    QString name;             // g_name
    int classCid = 0;         // gc_cid of the chosen class
    QString classSn;          // gc_sn of the chosen class
    QString performer;        // gg_name, the lead performer
    QString director;         // color_name ('' when none is chosen)
    QString unit;             // dw_name
    Money purchasePrice;      // g_jj, the preset purchase price
    Money salePrice;          // g_sj
    int minimumStock = 0;     // g_zdkc
    QString remark;           // g_bz
    QString barcode;          // g_sptm
    Money discount = Money(1); // g_dzll
    bool special = false;     // g_tjsp
    Money specialPrice;       // g_tj
    Money memberPrice;        // g_hyj
    bool specialPeriod = false; // g_tjqx
    QString periodStart;      // g_ks "yyyy-MM-dd HH:mm:ss"
    QString periodEnd;        // g_js
    bool gift = false;        // g_iszp
    Money giftPoints;         // g_zpjf
    bool forbidden = false;   // g_jy (the add only)
};

// The opening stock of a new goods: written only when the quantity is above 0.
struct OpeningStock {
    Money quantity;
    QString warehouseSn;
};

// A goods that already has the name or the number (every goods counts, forbidden ones too).
enum class GoodsConflict { None, NameExists, NumberExists };
GoodsConflict findGoodsConflict(Database& db, const QString& name, const QString& sn);

struct GoodsAddResult {
    GoodsConflict conflict = GoodsConflict::None;
    qint64 id = 0;               // the new row's id (0 on a conflict)
    bool openingStock = false;   // the stock row and month totals were written
};

// Adds the goods and, with a quantity above 0, its opening stock, in one transaction.
// The last purchase, cost and average purchase prices start at the preset purchase price,
// the counters at 0, the supplier is the default supplier. rememberSaved also records the
// goods in jxc_goodstmp (the add dialog's "已存商品"). A name or number that exists writes
// nothing and is returned as the conflict. Throws DbError.
GoodsAddResult addGoods(Database& db, const GoodsEntry& entry, const OpeningStock& opening, bool rememberSaved);

// Rewrites the editable columns of the goods row `id`: class, name and short codes, barcode,
// unit, prices, remark, discount, special price (0 when not a special), period, gift. The
// number, stock, purchase-derived prices, counters and the forbidden flag stay; the
// member-level discount flag is reset. Throws DbError.
void modifyGoods(Database& db, qint64 id, const GoodsEntry& entry);

// The goods row with its class name (gc_name), or an empty map.
QVariantMap loadGoods(Database& db, qint64 id);

// Bulk edits of the goods list, each one transaction; they return the rows changed.
int setGoodsDiscount(Database& db, const QStringList& goodsSns, Money rate);
// Every goods of the class and of the classes below it (class code as a prefix); an empty
// code (the root) is every goods.
int setClassDiscount(Database& db, const QString& classSn, Money rate);
// Moves the goods to the class of that code; the goods keep their numbers. 0 when no class
// has the code.
int moveGoodsToClass(Database& db, const QStringList& goodsSns, const QString& classSn);
// A forbidden goods becomes usable again, a usable one forbidden.
void toggleGoodsForbidden(Database& db, const QString& goodsSn);

// Where a goods is still referred to: document lines, the movement ledger and the
// warehouse stock rows.
const QList<UsageRef>& goodsUsageTables();
// True while the goods has document lines, movement-ledger rows or a stock row (also one
// from an opening stock): such goods cannot be deleted.
bool goodsInUse(Database& db, const QString& goodsSn);
// Deletes the goods row. Named prices, member-level discounts, price-change log and photo stay.
void deleteGoods(Database& db, const QString& goodsSn);

// The print rows of "打印选中商品": the goods of those numbers in catalogue order.
QList<QVariantMap> goodsPrintRows(Database& db, const QStringList& goodsSns);

// The label rows: every goods but the discount item, by number, or the given goods; each
// with gc_name, company (the company's short name) and hyj (the member price of special
// goods, else the sale price).
QList<QVariantMap> goodsLabelRows(Database& db, const QString& company);
QList<QVariantMap> goodsLabelRows(Database& db, const QString& company, const QStringList& goodsSns);
// Blank labels that fill the last sheet of ten.
int labelPadding(int labelCount);
