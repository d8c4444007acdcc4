#pragma once

// The Excel import of master data. Every import goes the same way:
//  1. map:   the sheet's columns are listed in jxc_importchk, each mapped to a target
//            column through the caption table jxc_import (the operator may change it);
//  2. stage: the sheet's rows that can be imported are listed in jxc_importdata, where
//            the operator can deselect single rows;
//  3. import: the sheet is walked again in step with the staged rows; every selected
//            row is checked and inserted, and gets its status text and image
//            (1 staged, 2 imported, 3 failed) in jxc_importdata.
// What differs per target (which rows are staged, the checks, the insert) is an
// ImportKind; goods, customers and suppliers are here, members and stock transfers
// add their own kinds on the same tables.

#include "logic/core/database.h"
#include "logic/base/money.h"
#include "logic/base/workbook.h"

#include <QHash>
#include <QString>
#include <functional>
#include <memory>
#include <optional>
#include <utility>

// --- Mapping ------------------------------------------------------------------

// Target column -> position of the sheet column mapped to it.
class ImportMapping {
public:
    void set(const QString& fieldId, int column) { columns_.insert(fieldId, column); }
    // The mapped column, or -1.
    int column(const QString& fieldId) const { return columns_.value(fieldId, -1); }
    bool isMapped(const QString& fieldId) const { return column(fieldId) >= 0; }
    bool isEmpty() const { return columns_.isEmpty(); }

private:
    QHash<QString, int> columns_;
};

// Starts a new mapping: empties jxc_importchk and lists every column of the sheet in
// order, with the target column its caption maps to in the caption table of that
// table ('' and not taken when the caption is not listed). Returns the column count.
int startImportMapping(Database& db, const WorkbookSheet& sheet, const QString& tableName);

// The mapping as jxc_importchk holds it now: a column counts when it has a target
// column; of two columns mapped to one target the later counts.
ImportMapping readImportMapping(Database& db, const WorkbookSheet& sheet);

// Remapping from the grid: taking a column marks it; clearing it removes its target.
void setImportColumnTaken(Database& db, qint64 id, bool taken);
// Maps a column to a target column ('' for none).
void setImportColumnField(Database& db, qint64 id, const QString& fieldId);

// --- One sheet row seen through the mapping ------------------------------------

class ImportRow {
public:
    ImportRow(const WorkbookSheet& sheet, const ImportMapping& mapping, int row)
        : sheet_(sheet), mapping_(mapping), row_(row) {}

    int row() const { return row_; }
    bool isMapped(const QString& fieldId) const { return mapping_.isMapped(fieldId); }
    // The cell of the target column; a null QVariant when the column is not mapped or
    // the cell is empty.
    QVariant cell(const QString& fieldId) const;
    // The cell as it stands, as text ('' when not mapped or empty).
    QString text(const QString& fieldId) const;
    QString trimmed(const QString& fieldId) const { return text(fieldId).trimmed(); }

private:
    const WorkbookSheet& sheet_;
    const ImportMapping& mapping_;
    int row_;
};

// Checks every kind makes of a row's cells:
// A number cell: a number as it is, a text parsed; nullopt when the cell holds something
// else or an amount too large for a price or quantity column. An empty cell or a column
// not mapped is 0.
std::optional<Money> importNumberCell(const ImportRow& row, const QString& fieldId);
// A text longer than its target column (field, value) does not fit it: the failure status
// naming the column by its caption ("导入失败,会员名称不能超过32个字符!"); '' when every
// text fits.
QString importLengthFailure(Database& db, const QString& table, const QList<std::pair<QString, QString>>& values);

// --- Kinds ---------------------------------------------------------------------

class ImportKind {
public:
    virtual ~ImportKind() = default;
    // The table whose captions jxc_import lists for this import.
    virtual QString tableName() const = 0;
    // Called once before staging and once before importing.
    virtual void beginStaging(Database& db) {}
    virtual void beginImport(Database& db) {}
    // Whether the row is staged (and, in the import's walk, whether it is handled).
    virtual bool isStaged(const ImportRow& row) const = 0;
    // The text the staged grid shows for the row.
    virtual QString stagedText(const ImportRow& row) const = 0;
    // Checks and inserts the row; '' when it went in, else the failure status.
    virtual QString importRow(Database& db, const ImportRow& row) = 0;
};

// Goods, all into one class.
struct GoodsImportOptions {
    int classCid = 0;             // gc_cid of the chosen class
    QString classSn;              // its gc_sn
    bool autoNumber = true;       // "自动编号": numbers from the class's next goods code
    bool uniqueNames = false;     // "商品名称不允许重复"
};

class GoodsImport : public ImportKind {
public:
    explicit GoodsImport(const GoodsImportOptions& options) : options_(options) {}
    QString tableName() const override { return QStringLiteral("jxc_goods"); }
    void beginStaging(Database& db) override;
    void beginImport(Database& db) override;
    bool isStaged(const ImportRow& row) const override;
    QString stagedText(const ImportRow& row) const override;
    QString importRow(Database& db, const ImportRow& row) override;

private:
    GoodsImportOptions options_;
    qint64 firstNumber_ = 0;      // staging's first automatic number
    QString supplierSn_;          // the default supplier of imported goods
};

// Customers (jxc_khxx) or suppliers (jxc_ghsxx).
class PartnerImport : public ImportKind {
public:
    enum class Side { Customers, Suppliers };
    explicit PartnerImport(Side side) : side_(side) {}
    QString tableName() const override;
    bool isStaged(const ImportRow& row) const override;
    QString stagedText(const ImportRow& row) const override;
    QString importRow(Database& db, const ImportRow& row) override;

private:
    Side side_;
};

// --- Staging and the import ------------------------------------------------------

// Empties jxc_importdata and stages every row the kind takes, selected or not.
// Returns the number staged.
int stageImportRows(Database& db, const WorkbookSheet& sheet, const ImportMapping& mapping, ImportKind& kind,
                    bool selected);
void setStagedRowsSelected(Database& db, bool selected);
void setStagedRowSelected(Database& db, qint64 id, bool selected);

struct ImportResult {
    bool nothingStaged = false;   // jxc_importdata was empty: nothing was done
    int handled = 0;              // staged rows walked
    int imported = 0;
    int cancelled = 0;            // staged rows not selected
    int failed() const { return handled - imported - cancelled; }
};

// Told how far an import has come: staged rows handled so far, of all staged rows.
using ImportProgress = std::function<void(int handled, int total)>;

// Walks the sheet in step with the staged rows and imports the selected ones, all in
// one transaction (a database error leaves nothing of it). Rows that fail a check
// get their reason as status and the walk goes on. The progress, when given, is told
// after every handled row.
ImportResult runImport(Database& db, const WorkbookSheet& sheet, const ImportMapping& mapping, ImportKind& kind,
                       const ImportProgress& progress = {});

// The message at the end of an import.
QString importSummaryText(const ImportResult& result);
