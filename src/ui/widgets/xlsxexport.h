#pragma once

// Excel export of a grid: the rows and visible columns as the grid shows them, with their
// captions, into an .xlsx workbook (one sheet, named like the file, so the program's
// imports read an export back). Number columns are written as numbers with
// the column's display format, check columns as TRUE/FALSE, every other column as the text
// the cell shows (codes keep their leading zeros).
//
//     // the "导出" button of a list window:
//     exportGridToXlsx(*grid, this);   // nothing on an empty grid; save dialog "*.xlsx";
//                                      // cancelling writes nothing; true when a file was written
//
//     writeXlsx(path, grid->shownTable());  // without a dialog (tests, batch exports)

#include "ui/widgets/grid.h"

#include <QString>

// Writes the table to `path`, replacing the file. False with `error` set on failure.
bool writeXlsx(const QString& path, const GridTable& table, QString* error = nullptr);

// Asks for the file (filter "*.xlsx", default extension "xlsx", empty file name) and writes
// the grid's shown rows. Does nothing and returns false when the grid shows no row (unless
// `evenWhenEmpty`: then the captions alone are written) or the dialog is cancelled; a file
// that cannot be written is reported to the operator.
bool exportGridToXlsx(const TFGrid& grid, QWidget* parent = nullptr, bool evenWhenEmpty = false);

// The name of the exported sheet: the file name without its extension.
QString exportSheetName(const QString& path);

// The Excel number format of a display format ("￥,0.00;-￥,0.00" -> "\"￥\"#,##0.00;\"-￥\"#,##0.00").
QString excelNumberFormat(const QString& displayFormat);
