#pragma once

// The stock transfer: goods move from one warehouse (out) to another (in) under a "DB"
// number. The lines (jxc_dbsp) are stored as soon as they are picked or imported, under
// the number the window shows; the save writes the header (jxc_kcdbd) and moves the two
// warehouses' stock rows and month rows. The goods totals g_kc do not change (the goods
// stay in the company), and no ledger or movement-by-day row is written.

#include "logic/base/money.h"
#include "logic/core/database.h"
#include "logic/core/datepresets.h"
#include "logic/core/querysql.h"
#include "logic/stock/stock_books.h"
#include "logic/trade/docimport.h"

#include <QDate>
#include <QString>
#include <QStringList>
#include <vector>

// --- Lines of the open transfer -----------------------------------------------------

// One line as the window's line list shows it, with its goods (lines whose goods no
// longer exist are not listed).
struct TransferLine {
    qint64 id = 0;
    QString goods;         // g_sn
    Money quantity;        // db_sl
    QString goodsName;     // g_name
    QString shortCode;     // g_jm
    QString unit;          // dw_name
    QString performer;     // gg_name
    QString director;      // color_name
    Money salesPrice;      // g_sj
    Money amount;          // zje = db_sl x g_sj
};
std::vector<TransferLine> loadTransferLines(Database& db, const QString& number);

// The line list of a number with its goods, in line order: the columns of the window's
// grid and of the document print.
QString transferLinesSql();

// Every line stored under the number, goods or not.
int transferLineCount(Database& db, const QString& number);
void setTransferLineQuantity(Database& db, qint64 id, Money quantity);
void deleteTransferLine(Database& db, qint64 id);
int deleteTransferLines(Database& db, const QString& number);
// Moves every line of one number to another (the transfer date changed).
void renumberTransferLines(Database& db, const QString& from, const QString& to);

// --- The stock pickers' pick list (the operator's own rows of jxc_tempspxf) -----------

struct StockPick {
    qint64 id = 0;
    QString goods;
    Money quantity;        // ts_sl
    QString note;          // ts_note
    QString goodsName;
    QString unit;
    QString performer;
    QString director;
};
// The operator's picks of the kind whose goods exist, in the order they were picked.
std::vector<StockPick> loadStockPicks(Database& db, const QString& operatorName,
                                      StockPickKind kind = StockPickKind::Stock);
// Appends one pick: quantity, the note trimmed, price and amount 0, the rate of its kind (0,
// a loan's 1). Returns its id.
qint64 addStockPick(Database& db, const QString& goods, Money quantity, const QString& note,
                    const QString& operatorName, StockPickKind kind = StockPickKind::Stock);
void updateStockPick(Database& db, qint64 id, Money quantity, const QString& note);
void deleteStockPick(Database& db, qint64 id);
// Copies every stock pick of the operator, in pick order, as transfer lines under the number
// (each with the operator of its pick) and empties the operator's picks, in one
// transaction. Returns the number of lines written.
int copyStockPicksToTransfer(Database& db, const QString& number, const QString& operatorName);

// --- Save ------------------------------------------------------------------------

struct StockTransfer {
    QString number;          // gl_djh "DB" + yymmdd + six digits
    QString outWarehouseSn;  // ck_out
    QString inWarehouseSn;   // ck_in
    QDate date;              // db_dbrq
    QString handlerSn;       // u_sn
    QString note;            // db_note, as stored (the window trims and cleans it)
    QString operatorName;    // a_name
};

struct TransferResult {
    QString number;
    int lineCount = 0;
};

// "商品“测试影碟(10000001)”在调出仓库中没有库存记录，不能调拨！": a line whose goods has no
// stock row in the out warehouse has no cost to carry.
QString transferNoStockRowText(const QString& goodsName, const QString& goodsSn);

// Saves the transfer in one transaction: the month's snapshot first, the header, then
// per line in line order the out row down and the in row up (a new in row takes the out
// row's cost), the month rows of both warehouses by quantity x the out row's cost, and
// the log line "增加库存调拨单<number>，共<N>种商品". Refused (DbError, nothing written):
// a number already saved, and a line whose goods has no stock row in the out warehouse.
TransferResult postStockTransfer(Database& db, const StockTransfer& transfer);

// --- Import ---------------------------------------------------------------------

// The transfer's workbook import: number, name, unit, spec, -, quantity by position;
// rows without number or name are skipped; unit and spec differences and a name that
// differs warn; missing goods and a quantity that is empty, not a number, not whole or
// not above 0 refuse the row. The usable rows become jxc_dbsp lines; the operator's own
// staged rows only.
DocImportKind transferImportKind();

// --- Query ----------------------------------------------------------------------

// The filter of the query tab: each key empty for no condition.
struct TransferFilter {
    DateRange period;      // compared as "yyyy-MM-dd" with db_dbrq, both ends included
    QString outWarehouseSn;
    QString inWarehouseSn;
    QString handlerSn;
};

// "单据表": headers in the range with warehouse names dcck, drck and the handler name
// u_name, newest first (documents whose warehouses and handler still exist).
SqlStatement transferDocumentsQuery(const TransferFilter& f);
// The lines of one document for the lower list: goods number, name, quantity, unit,
// performer, director, in line order.
SqlStatement transferDocumentLinesQuery(const QString& number);
// "汇总表": per goods the sum of db_sl as sl over every document in the range, with the
// goods' name, unit, performer, director and note, by goods number.
SqlStatement transferSummaryQuery(const TransferFilter& f);
// The lower list of the summary: one goods' lines in the range with header data and
// names, newest document first.
SqlStatement transferSummaryLinesQuery(const TransferFilter& f, const QString& goodsSn);
// "明细表": every line in the range with goods name, warehouse and handler names, newest
// document first.
SqlStatement transferDetailQuery(const TransferFilter& f);
