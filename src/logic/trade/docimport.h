#pragma once

// The Excel import of document lines, shared by the purchase receipt, the sale and the
// stock transfer. The operator fills a workbook made after a template; the import
//  1. reads the sheet named like the file, row by row, takes the cells by position and
//     looks each row's goods up in the catalogue;
//  2. gives every row a verdict: it starts as "可顺利导入" with status 0, and every rule of
//     the kind that applies, in the kind's order, replaces note and status (the last
//     applying rule decides);
//  3. stages the rows in the pick list jxc_tempspxf (emptied first), all in one
//     transaction, so the operator can review them;
//  4. on "导入" copies the staged rows of the statuses the kind imports into the open
//     document's line table, in sheet order, and empties the pick list, in one transaction.
//
// What differs per member (cell positions, the rules and their order, the column that
// keeps the status, the statuses imported, the target lines) is a DocImportKind:
//
//     const DocImportKind kind = purchaseImportKind();            // purchasing/purchase_import.h
//     const DocImportStaging read = stageDocumentImport(db, sheet, kind, CurrentOperatorName);
//     const DocImportResult done = importStagedLines(db, kind, receiptNumber, CurrentOperatorName);
//     showInfo(docImportSummaryText(done));
//
// A cell that does not fit (a text in a number cell, a number too large for an amount)
// fails its row with a reason; reading goes on, and every count is a true count.

#include "logic/base/money.h"
#include "logic/base/workbook.h"
#include "logic/core/database.h"

#include <QList>
#include <QPair>
#include <QString>
#include <functional>
#include <optional>

// The statuses of a staged row.
enum DocImportStatus : int {
    DocImportGood = 0,      // "表示数据正确"
    DocImportWarning = 1,   // "表示数据存在问题，但可导入"
    DocImportRefused = 2,   // "表示不可导入"
};

// A number cell as read: empty (nothing, or only blanks), a number, or something else.
struct DocImportNumber {
    bool empty = true;
    std::optional<Money> value;   // the number; nullopt when empty or not a number

    bool isNumber() const { return value.has_value(); }
    bool notANumber() const { return !empty && !value; }
    // A number not above 0.
    bool notPositive() const { return value && *value <= Money(); }
    // A number with a fraction.
    bool notWhole() const { return value && value->raw() % Money::Scale != 0; }
};

// Reads a cell as a number. A text is parsed; a number beyond what an amount holds, a
// boolean or a text that is no number is not a number.
DocImportNumber docImportNumber(const QVariant& cell);

// Where the cells lie (0 = first column); -1: the member has no such cell.
struct DocImportCells {
    int code = 0;
    int name = 1;
    int price = 5;
    int quantity = 6;
};

// One workbook row as the rules see it.
struct DocImportRow {
    const WorkbookSheet* sheet = nullptr;
    int sheetRow = 0;             // 0 = the first row below the captions
    QString code;                 // the code cell, as text, trimmed
    QString name;                 // the name cell, as text, trimmed
    DocImportNumber price;
    DocImportNumber quantity;
    // The goods of that code in the catalogue.
    bool found = false;
    QString goodsSn;
    QString goodsName;
    QString unit;                 // dw_name
    QString spec;                 // gg_name

    // Any cell of the row as text, trimmed ('' when empty or outside the sheet).
    QString text(int column) const;
};

// A rule of the verdict: when `applies`, the row takes the note and the status.
struct DocImportRule {
    std::function<bool(const DocImportRow&)> applies;
    QString note;
    int status = DocImportRefused;
};

// The rules most members share, by their notes.
namespace docimport {
DocImportRule nameDiffers();          // "商品名称和编号不一致" (1): the catalogue's name ('' when not found) differs
DocImportRule goodsMissing();         // "商品不存在" (2)
DocImportRule quantityEmpty();        // "数量不能为空" (2)
DocImportRule quantityNotANumber();   // "数量必须为数字" (2)
DocImportRule quantityNotPositive();  // "数量不能为零或负数" (2)
DocImportRule quantityNotWhole();     // "数量必须为整数" (2)
DocImportRule priceEmpty();           // "单价不能为空" (2)
DocImportRule priceNotANumber();      // "单价必须为数字" (2)
DocImportRule priceNotPositive();     // "单价不能为零或负数" (2)
} // namespace docimport

// The line table the rows go into and where each line column takes its value from.
struct DocImportTarget {
    QString table;                              // "jxc_jhsp"
    QString numberColumn;                       // "j_sn"
    QList<QPair<QString, QString>> columns;     // line column <- staged column ("jh_dj" <- "ts_dj")
    bool stagedOperator = false;                // a_name from the staged row, else the importing operator
};

struct DocImportKind {
    DocImportCells cells;
    // Rows not staged and not counted as failed (they still count as read); none when unset.
    std::function<bool(const DocImportRow&)> skip;
    QList<DocImportRule> rules;                 // in order; the last that applies decides
    // The status is kept in ts_dzl (a number) or, with ts_dzl := 1, in ghs_sn (a text).
    enum class StatusColumn { Dzl, GhsSn } statusColumn = StatusColumn::Dzl;
    QList<int> importedStatuses{DocImportGood};
    DocImportTarget target;
    // The stock documents' imports work on the operator's own staged rows: staging empties,
    // and the import counts, copies and empties, only the rows stamped with the operator.
    bool operatorRowsOnly = false;
};

// The verdict of one row: note and status.
struct DocImportVerdict {
    QString note;
    int status = DocImportGood;
};
DocImportVerdict docImportVerdict(const DocImportRow& row, const DocImportKind& kind);

// The rows of the sheet as the kind reads them, each with its goods looked up.
QList<DocImportRow> readDocImportRows(Database& db, const WorkbookSheet& sheet, const DocImportKind& kind);

// The counters of one reading.
struct DocImportStaging {
    int total = 0;    // rows read
    int staged = 0;   // rows staged
    int failed = 0;   // staged rows with a status the kind does not import
};

// Empties the pick list and stages every row of the sheet with its verdict, stamped with
// the operator, in one transaction.
DocImportStaging stageDocumentImport(Database& db, const WorkbookSheet& sheet, const DocImportKind& kind,
                                     const QString& operatorName);

struct DocImportResult {
    int total = 0;      // rows staged
    int imported = 0;   // lines written
    int failed() const { return total - imported; }
};

// Copies the staged rows the kind imports into the document's lines under the number, in
// the order they were staged, and empties the pick list, in one transaction.
DocImportResult importStagedLines(Database& db, const DocImportKind& kind, const QString& number,
                                  const QString& operatorName);

// "导入完毕\r\n\r\n共3条记录\r\n\r\n成功导入2条\r\n\r\n失败1条".
QString docImportSummaryText(int total, int imported, int failed);
inline QString docImportSummaryText(const DocImportResult& r)
{
    return docImportSummaryText(r.total, r.imported, r.failed());
}
