#pragma once

// Goods split and bundle. A split ("CF") takes a quantity of one source goods out of one
// warehouse and puts several component goods, each into its own warehouse; a bundle ("KB")
// takes several components, each out of its own warehouse, and puts a quantity of one
// target goods into one warehouse. The component lines (jxc_cfsp / jxc_kbsp) are stored as
// soon as they are entered, under the number the window shows; the save writes the header
// (jxc_cfd / jxc_kbd), moves the warehouse stock, the goods totals and the month rows, and
// books the value difference between the two sides in the expenses book. No stock cost of
// an existing row changes and no goods movement ledger row is written.

#include "logic/base/money.h"
#include "logic/core/database.h"
#include "logic/core/datepresets.h"
#include "logic/core/querysql.h"

#include <QDate>
#include <QString>
#include <QStringList>
#include <optional>
#include <vector>

enum class SplitBundleKind { Split, Bundle };

// The tables, columns and texts of one kind. Column names are from code only.
struct SplitBundleTables {
    QString header;          // jxc_cfd
    QString lines;           // jxc_cfsp
    QString prefix;          // "CF"
    QString date;            // cf_cfrq
    QString cost;            // cf_cbj (header)
    QString quantity;        // cf_sl (header and lines)
    QString note;            // cf_note
    QString price;           // cf_dj (lines)
    QString amount;          // cf_zje (lines)
    QString documentName;    // "拆分单"
    QString expenseKind;     // "拆分成本差额"
};
const SplitBundleTables& splitBundleTables(SplitBundleKind kind);

// --- The source or target goods ---------------------------------------------------

// A goods as step 1 shows it, with its stock row in the chosen warehouse.
struct StockedGoods {
    QString goods;
    QString name;
    QString unit;            // dw_name
    QString performer;       // gg_name
    Money stock;             // kc_sl of the warehouse's row
    Money cost;              // kc_cbj of that row (0 when it reads empty)
};
// The goods (in use, not the balancing goods "00000000") with its stock row in the
// warehouse; nullopt when either is missing.
std::optional<StockedGoods> findStockedGoods(Database& db, const QString& warehouseSn, const QString& goodsSn);

// Step 1's refusal of a split source or a bundle target and its quantity; '' when the
// wizard may go on. The split refuses a quantity above the warehouse's stock or the goods
// total; the bundle tests no stock.
QString splitStartRefusal(Database& db, const QString& warehouseSn, const QString& goodsSn, Money quantity);
QString bundleStartRefusal(Database& db, const QString& warehouseSn, const QString& goodsSn, Money quantity);

// --- Component lines ------------------------------------------------------------------

// The lines of a number with goods name, unit, performer, director and warehouse name, in
// line order, each line's price, quantity and amount as dj, sl, zje: the columns of the
// wizard's line list, the query tab's lower list and the document print.
SqlStatement splitBundleLinesQuery(SplitBundleKind kind, const QString& number);

struct SplitBundleLine {
    QString number;          // gl_djh
    QString goods;
    Money price;             // the unit cost entered
    Money quantity;
    QString warehouseSn;     // where the component enters (split) or leaves (bundle)
    QString operatorName;
};
// Appends a line (amount = quantity x price); returns its id.
qint64 addSplitBundleLine(Database& db, SplitBundleKind kind, const SplitBundleLine& line);
void updateSplitBundleLine(Database& db, SplitBundleKind kind, qint64 id, const SplitBundleLine& line);
void deleteSplitBundleLine(Database& db, SplitBundleKind kind, qint64 id);
int deleteSplitBundleLines(Database& db, SplitBundleKind kind, const QString& number);
int splitBundleLineCount(Database& db, SplitBundleKind kind, const QString& number);
// Moves every line of one number to another (the document date changed).
void renumberSplitBundleLines(Database& db, SplitBundleKind kind, const QString& from, const QString& to);

// A bundle component is taken only from a warehouse that holds enough of it:
// "该仓库没有此商品，请选择商品！" without a stock row, "库存不足，请重新输入捆绑数量！" when its
// stock is below the quantity; '' when it may be entered.
QString bundleComponentRefusal(Database& db, const QString& warehouseSn, const QString& goodsSn, Money quantity);

// --- Preview and save -----------------------------------------------------------------

struct SplitBundleDocument {
    SplitBundleKind kind = SplitBundleKind::Split;
    QString number;
    QString warehouseSn;     // the source leaves it (split) or the target enters it (bundle)
    QDate date;
    QString goods;           // source or target
    Money cost;              // its unit cost in the warehouse, as step 1 read it
    Money quantity;
    Money currentStock;      // its stock as step 1 showed it (the preview's first row)
    QString handlerSn;
    QString note;            // as stored (the window trims it)
    QString operatorName;
};

// The value of the source or target side: quantity x unit cost.
Money splitBundleAmount(const SplitBundleDocument& d);

// Fills the preview table jxc_cfsptmp (every earlier row deleted) in one transaction: the
// source or target row first, then one row per line in line order with the stock of its
// warehouse before and after.
void writeSplitBundlePreview(Database& db, const SplitBundleDocument& d);
// The preview's rows in order.
QString splitBundlePreviewSql();

struct SplitBundleResult {
    QString number;
    int lineCount = 0;
    Money difference;        // the value put into stock minus the value taken out
    bool expenseBooked = false;
};

// Saves the document in one transaction: the month's snapshot first, the header, the
// source or target and each component's warehouse row, goods total and month row, the
// expense entry of a value difference ("拆分成本差额" / "捆绑成本差额", "费用"), and the log
// line "增加拆分单<number>，共<N>种商品". Refused (DbError, nothing written): a number already
// saved and a document without lines.
SplitBundleResult postSplitBundle(Database& db, const SplitBundleDocument& d);

// --- Query ------------------------------------------------------------------------

struct SplitBundleFilter {
    DateRange period;        // compared as "yyyy-MM-dd" text, both ends included
    QStringList goodsForms;  // looked for in goods name, short code and number; empty: all
    QString warehouseSn;     // '' no condition
    QString handlerSn;
};
// The saved headers with goods name, short code, unit, performer, director (g_name g_jm
// dw_name gg_name color_name), warehouse name ck_name, handler name u_name and the value
// zje = cost x quantity (the header's columns also as cbj, sl, rq, note), newest first.
SqlStatement splitBundleDocumentsQuery(SplitBundleKind kind, const SplitBundleFilter& f);
