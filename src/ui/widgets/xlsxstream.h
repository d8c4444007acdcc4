#pragma once

// A workbook of several sheets streamed row by row (libxlsxwriter's constant-memory mode),
// for exports too big to hold: each sheet's rows come from a reader, one at a time.
//
//     QSqlQuery q = db.openSelect("select * from jxc_goods");
//     XlsxSheetStream goods{"1", fieldNames(q), [&](QVariantList& row) { ... return q.next(); }};
//     writeXlsxStreamed(path, {goods, ...}, &error);
//
// Numbers (integer and floating values) are written as numbers; every other value as its
// text, so codes keep their leading zeros; a null value leaves its cell empty.

#include <QList>
#include <QString>
#include <QStringList>
#include <QVariantList>
#include <functional>

struct XlsxSheetStream {
    QString name;
    QStringList header; // the first row
    // Fills the next row's values; false when there is none left.
    std::function<bool(QVariantList& row)> next;
};

// Writes the sheets, in order, into a temporary file beside `path` that takes the name
// `path` only when the workbook is complete: the file is the whole workbook or is not
// there. `sheetDone(i)` is told after sheet i is written. A reader may throw; the temporary
// file is removed and the exception goes on. False with `error` set when the workbook
// cannot be written.
bool writeXlsxStreamed(const QString& path, const QList<XlsxSheetStream>& sheets, QString* error = nullptr,
                       const std::function<void(int sheet)>& sheetDone = {});

// What to tell the operator when libxlsxwriter could not write the workbook `path`: a failed
// write of the file says the disk is full or the folder cannot be written (naming the
// folder), a failed write of its temporary files the same of the temporary folder; any
// other error its own text.
QString xlsxWriteFailure(int lxwError, const QString& path);
