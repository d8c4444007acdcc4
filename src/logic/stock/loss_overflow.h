#pragma once

// Loss ("BS", stock that disappeared) and overflow ("BY", stock that turned up) reports of
// one warehouse. The lines (jxc_bssp / jxc_bysp) are stored as soon as they are picked,
// under the number the window shows, each with the goods' preset purchase price g_jj of
// that moment as its price. The save writes the header (jxc_bsd / jxc_byd), moves the
// warehouse stock row, the goods total g_kc and the month's row of the warehouse (at the
// warehouse's average cost), and books the lines' value at their prices as one expense
// ("商品报损支出") or income ("商品报溢收入") entry. No ledger or movement-by-day row is written.

#include "logic/base/money.h"
#include "logic/core/database.h"
#include "logic/core/datepresets.h"
#include "logic/core/dockinds.h"
#include "logic/core/querysql.h"

#include <QDate>
#include <QString>
#include <vector>

// The tables of a kind; names come only from code.
struct LossOverflowTables {
    QString header;      // jxc_bsd / jxc_byd
    QString lines;       // jxc_bssp / jxc_bysp
    QString prefix;      // "bs" / "by": bs_sl, bs_dj, bs_zje, bs_note
    QString dateColumn;  // bs_bsrq / by_byrq
    QString numberPrefix;// "BS" / "BY"
};
// Loss for every kind other than Overflow.
LossOverflowTables lossOverflowTables(DocKind kind);

// The stocktake's own reports carry this header note: "盘点库存报损" / "盘点库存报溢".
QString stocktakeReportNote(DocKind kind);

// --- Lines of the open report ---------------------------------------------------------

// The line list of a number with its goods, in line order: id, g_sn, sl (quantity), dj,
// zje, dnote (line note), a_name, g_name, g_jm, dw_name, gg_name, color_name, g_kc.
// Lines whose goods no longer exist are not listed.
QString lossOverflowLinesSql(DocKind kind);

struct LossOverflowLine {
    qint64 id = 0;
    QString goods;
    Money quantity;
    Money price;
    Money amount;
    QString note;
    QString goodsName;
    Money goodsStock;     // g_kc, over all warehouses
};
std::vector<LossOverflowLine> loadLossOverflowLines(Database& db, DocKind kind, const QString& number);

// Every line stored under the number, goods or not.
int lossOverflowLineCount(Database& db, DocKind kind, const QString& number);
// Sets a line's quantity and note and its amount := its price x the quantity.
void updateLossOverflowLine(Database& db, DocKind kind, qint64 id, Money quantity, const QString& note);
void deleteLossOverflowLine(Database& db, DocKind kind, qint64 id);
int deleteLossOverflowLines(Database& db, DocKind kind, const QString& number);
// Moves every line of one number to another (the report date changed).
void renumberLossOverflowLines(Database& db, DocKind kind, const QString& from, const QString& to);

// Copies the operator's picks whose goods exist, in pick order, as lines under the number
// (price g_jj, amount g_jj x quantity, the pick's note and operator) and empties the
// operator's picks, in one transaction. Returns the number of lines written.
int copyStockPicksToLossOverflow(Database& db, DocKind kind, const QString& number, const QString& operatorName);

// --- Confirmation preview -------------------------------------------------------------

// Empties the preview table jxc_cfsptmp and writes one row per listed line of the number:
// g_sn, g_name, tmp_cksl the quantity, tmp_ckje the price, tmp_currkc the goods total g_kc
// and tmp_kc that total after the report (loss minus, overflow plus). One transaction.
// Returns the sum of every stored line amount of the number ("总金额：").
Money writeLossOverflowPreview(Database& db, DocKind kind, const QString& number);
// The preview rows by id: id, g_sn, g_name, tmp_cksl, tmp_ckje, tmp_currkc, tmp_kc.
QString lossOverflowPreviewSql();

// --- Save -----------------------------------------------------------------------------

struct LossOverflowReport {
    DocKind kind = DocKind::Loss;
    QString number;         // gl_djh
    QString warehouseSn;    // ck_sn
    QDate date;             // bs_bsrq / by_byrq
    QString handlerSn;      // u_sn
    QString note;           // header note, as stored
    QString operatorName;   // a_name
};

struct LossOverflowResult {
    QString number;
    int lineCount = 0;
    Money amount;           // sum of the line amounts
    bool entryWritten = false;   // the expense or income entry (not when the amounts sum to 0)
};

// Saves the report in one transaction: the month's snapshot first, the header, then per
// line in line order the warehouse row (a new row takes the quantity and the line price),
// the goods total and the month row by quantity x the row's cost afterwards; the expense
// entry (loss: minus the lines' sum, "费用") or income entry (overflow: plus, "收入") when
// the sum is not 0, and the log line "增加商品报损单<number>，共<N>种商品" (报溢). Refused
// (DbError, nothing written): a number already saved, and a report without lines.
LossOverflowResult postLossOverflow(Database& db, const LossOverflowReport& report);

// --- Query ----------------------------------------------------------------------------

// The filter of the query tab: keys empty for no condition.
struct LossOverflowFilter {
    DocKind kind = DocKind::Loss;
    DateRange period;        // compared as "yyyy-MM-dd" text with the header date, both ends included
    QString warehouseSn;
    QString handlerSn;
    bool stocktakeOnly = false;  // only the stocktake's reports; otherwise only the others
};

// "单据表": headers with ck_name and u_name (reports whose warehouse and handler exist),
// newest number first; columns gl_djh, rq, u_name, a_name, ck_name, note.
SqlStatement lossOverflowDocumentsQuery(const LossOverflowFilter& f);
// The lines of one report for the lower list (goods with a valid class only): g_sn,
// g_name, gc_name, sl, dj, zje, dw_name, gg_name, color_name, dnote.
SqlStatement lossOverflowDocumentLinesQuery(DocKind kind, const QString& number);
// "汇总表": per goods the sum of the quantities as sl over every report found, with
// g_name, dw_name, gg_name, color_name, g_bz, by goods number.
SqlStatement lossOverflowSummaryQuery(const LossOverflowFilter& f);
// The lower list of the summary: one goods' lines of the reports found: rq, gl_djh, sl,
// dj, zje, dnote, a_name, ck_name, u_name, newest report first.
SqlStatement lossOverflowSummaryLinesQuery(const LossOverflowFilter& f, const QString& goodsSn);
// "明细表": every line of the reports found: rq, gl_djh, a_name, g_sn, sl, dnote, g_name,
// ck_name, u_name, newest number first.
SqlStatement lossOverflowDetailQuery(const LossOverflowFilter& f);
