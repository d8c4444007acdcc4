#pragma once

// What the two workbook readers (workbook_xlsx.cpp, workbook_xls.cpp) share with the sheet
// code in workbook.cpp: the limits, the cell list, the errors and the number formats that
// show dates. Not for use outside these three files.

#include "logic/base/workbook.h"

namespace workbook_detail {

using CellList = std::vector<WorkbookSheet::Cell>;

// Excel's own limits; a reference beyond them marks a damaged file.
constexpr int MaxRows = 1048576;
constexpr int MaxColumns = 16384;

// What an import can sensibly read. A worksheet of a hundred thousand customers is some
// 30 MB of XML; a part inflating beyond the limit is a damaged file or a bomb. An .xls
// holds at most 65,536 rows, which fit well in the file limit.
constexpr qint64 MaxPartBytes = qint64(128) * 1024 * 1024;
constexpr qint64 MaxXlsBytes = qint64(64) * 1024 * 1024;
// Cells and shared strings kept of one workbook (each costs some 40 bytes beside its text).
constexpr qsizetype MaxCells = 8'000'000;
constexpr qsizetype MaxSharedStrings = 4'000'000;

[[noreturn]] void fail(WorkbookError::Kind kind, const QString& message);
QString fileNameOf(const QString& path);
[[noreturn]] void tooLarge(const QString& what);

// Keeps a used cell; empty values (a null, an empty text) are not cells.
inline void addCell(CellList& cells, int row, int column, const QVariant& value, const QString& where)
{
    if (value.isNull())
        return;
    if (value.metaType().id() == QMetaType::QString && value.toString().isEmpty())
        return;
    if (qsizetype(cells.size()) >= MaxCells)
        tooLarge(where);
    cells.push_back({row, column, value});
}

inline bool cellBefore(const WorkbookSheet::Cell& a, const WorkbookSheet::Cell& b)
{
    return a.row != b.row ? a.row < b.row : a.column < b.column;
}

// How a number format shows a number: as a date, a date and time, a time, or a number.
enum class DateKind { None, Date, DateTime, Time };

// Excel's built-in formats that show dates or times (the Chinese ones as a Chinese
// Excel numbers them).
DateKind builtInDateKind(int id);
// A custom format code shows a date when, outside its quoted texts, escaped characters
// and bracketed parts (colours, locales), it holds y, d or a month m; a time when it
// holds h or s.
DateKind customDateKind(const QString& code);
// A date serial as the text a .xls date cell reads as; workbooks of the 1904 system
// count from 1904-01-01.
QVariant dateText(double serial, DateKind kind, bool date1904);

// Whether the file is a zip package holding a workbook part.
bool isXlsxPackage(const QString& path);
// The readers; both throw WorkbookError.
std::unique_ptr<Workbook> openXlsxWorkbook(const QString& path);
std::unique_ptr<Workbook> openXlsWorkbook(const QString& path);

} // namespace workbook_detail
