#pragma once

#include "logic/base/money.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <memory>
#include <optional>
#include <stdexcept>
#include <vector>

// Reading Excel workbooks for the imports: one interface over .xls (BIFF5 and BIFF8 in
// a compound file) and .xlsx (Office Open XML, read with minizip and QXmlStreamReader).
// The format is told by the file's content, never by its extension.
//
// A cell is a QVariant: a QString for text, a double for a number, a bool for a
// boolean, and a null QVariant for an empty cell (an empty text counts as empty too).
// Dates and times are texts in both forms: "yyyy-MM-dd", "yyyy-MM-dd HH:mm:ss" or
// "HH:mm:ss" by the cell's format. A formula cell reads as the last result saved with
// it; an error cell ("#DIV/0!", "#N/A") and a formula saved without its result read as a
// cell without a value (WorkbookNoValue). Texts are read as they are stored: a text
// holding a NUL keeps what follows it, and Excel's escapes of characters XML cannot hold
// ("_x000D_") are decoded.
//
// Hostile or huge files: only the cells present in the file are kept, so a workbook
// with one cell far away (XFD1048576) costs what it holds, not the rectangle up to that
// cell. A file or a part that inflates beyond what an import can sensibly hold is
// refused (Unreadable) as soon as that is known, before it is read.

class WorkbookError : public std::runtime_error {
public:
    enum class Kind {
        NotAWorkbook,   // the file is missing or neither an .xls nor an .xlsx workbook
        Unreadable,     // it looks like a workbook but cannot be read
        NoSuchSheet,    // the workbook has no sheet of that name
    };
    WorkbookError(Kind kind, const QString& message);
    Kind kind() const { return kind_; }
    QString message() const { return message_; }

private:
    Kind kind_;
    QString message_;
};

// One sheet as the imports see it: the first row holds the captions, every further
// row is one record, cells are taken by position. The cells are kept sparse: reading
// goes through cell() and text(). There is no `rows` grid to index: padded to the
// widest row, one far-away cell would make it billions of cells.
class WorkbookSheet {
public:
    // A used cell: row and column from 0, and its value (never empty).
    struct Cell {
        int row;
        int column;
        QVariant value;
    };

    QString name;
    // Column captions as text; an empty caption is named "F" + its position from 1.
    // The sheet is as wide as its widest used row.
    QStringList captions;

    int columnCount() const { return int(captions.size()); }
    // Records up to the last used row; empty rows between used ones count.
    int rowCount() const { return rowCount_; }
    // The cell, or a null QVariant when it is empty or outside the sheet.
    QVariant cell(int row, int column) const;
    bool isEmpty(int row, int column) const { return cell(row, column).isNull(); }
    // The cell as text ('' when empty); see workbookCellText.
    QString text(int row, int column) const;
    // The first column with that caption (compared without regard to case), or -1.
    int columnOf(const QString& caption) const;
    // The number of used cells below the caption row.
    int usedCellCount() const { return int(cells_.size()); }
    // The records that hold a cell with a value, in order. An import reads these and no
    // other: a row of empty cells is no record, and reading ends at the last row with a
    // value, however far away a stray cell lies.
    QList<int> recordRows() const;

    // Builds a sheet from the raw grid of a worksheet (the caption row first).
    static WorkbookSheet fromGrid(const QString& name, const QList<QVariantList>& grid);
    // Builds a sheet from the used cells of a worksheet, caption row 0, in any order
    // (of two cells at one place the later counts; empty values are dropped).
    static WorkbookSheet fromCells(const QString& name, std::vector<Cell> cells);

private:
    std::vector<Cell> cells_;   // the records' cells, by row then column
    int rowCount_ = 0;
};

// The value of a cell that shows something but holds nothing an import can take: an error
// ("#DIV/0!", "#N/A") or a formula saved without its result. It reads as no text, as an
// empty cell does, but it is not blank: a number column refuses it as it refuses a word.
// A row whose cells are all such cells is no record.
struct WorkbookNoValue {
    bool operator==(const WorkbookNoValue&) const = default;
};
QVariant workbookNoValue();
bool workbookCellHasNoValue(const QVariant& cell);

// A cell as text: numbers in their shortest form ("30", "28.5", "6901234567890"),
// booleans "True"/"False", '' for an empty cell.
QString workbookCellText(const QVariant& cell);

// Whether a cell holds nothing: empty, or a text of blanks only (a cell without a value is
// not blank).
bool workbookCellIsBlank(const QVariant& cell);

// A cell read as a price or quantity: a number cell as it is, a text parsed (blanks around
// it ignored); nullopt when it holds anything else, or a magnitude of Money::MaxExactDouble
// or more, which no price or quantity column holds. Tell a blank cell first.
std::optional<Money> workbookCellNumber(const QVariant& cell);

class Workbook {
public:
    enum class Format { Xls, Xlsx };

    virtual ~Workbook() = default;
    Workbook(const Workbook&) = delete;
    Workbook& operator=(const Workbook&) = delete;

    // The format of the file by its content; nullopt when it is neither (or missing).
    static std::optional<Format> detectFormat(const QString& path);
    // Opens the workbook. Throws WorkbookError (NotAWorkbook, Unreadable).
    static std::unique_ptr<Workbook> open(const QString& path);

    Format format() const { return format_; }
    QString path() const { return path_; }
    virtual QStringList sheetNames() const = 0;
    // The sheet's real name when the workbook has one of that name (compared without
    // regard to case), else ''.
    QString findSheet(const QString& name) const;
    // The named sheet. Throws WorkbookError (NoSuchSheet, Unreadable).
    WorkbookSheet sheet(const QString& name) const;

protected:
    Workbook(Format format, const QString& path) : format_(format), path_(path) {}
    // Every used cell of the sheet at that index, by row and column from 0.
    virtual std::vector<WorkbookSheet::Cell> readCells(int sheetIndex) const = 0;

private:
    Format format_;
    QString path_;
};

// The name of the sheet an import reads from a file: the file name without its
// extension ("商品信息模板.xlsx" -> "商品信息模板").
QString importSheetName(const QString& path);

// Opens the file and reads the sheet named like it. Throws WorkbookError.
WorkbookSheet readImportSheet(const QString& path);
