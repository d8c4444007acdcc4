/*
 * Builds .xlsx test fixtures in two ways. writeXlsx turns rows of QVariants into one sheet through
 * libxlsxwriter, picking a cell writer and a number format from each value's type. writeRawXlsx
 * assembles the zip package by hand with minizip: it wraps caller-given sheet XML and optional
 * shared strings in fixed content-types, relationship and workbook parts. It can also pad the
 * sheet with blanks so that one entry inflates to a large size. textCell and numberCell build the
 * cell XML that goes into writeRawXlsx's sheetData.
 */
#pragma once

// Writes small .xlsx fixtures for tests with libxlsxwriter: one sheet of text, number,
// boolean and date cells (a QDate with the format "yyyy-mm-dd", a QDateTime with
// "yyyy-mm-dd hh:mm:ss", a QTime with "hh:mm"). Normal mode stores texts as shared strings; constant-memory mode
// stores them as inline strings, so both forms of the reader are exercised.

#include <QDateTime>
#include <QFile>
#include <QList>
#include <QString>
#include <QVariant>
#include <minizip/zip.h>
#include <xlsxwriter.h>

namespace testxlsx {

// Shared selects libxlsxwriter's normal mode and Inline its constant-memory mode; see writeXlsx.
enum class Strings { Shared, Inline };

inline bool writeXlsx(const QString& path, const QString& sheetName, const QList<QVariantList>& rows,
                      Strings strings = Strings::Shared)
{
    const QByteArray file = QFile::encodeName(path);
    lxw_workbook_options options = {};
    // In constant-memory mode libxlsxwriter writes cells row by row and cannot return to an
    // earlier row; the nested loops below visit rows in increasing order, which that mode needs.
    options.constant_memory = strings == Strings::Inline ? LXW_TRUE : LXW_FALSE;
    lxw_workbook* wb = workbook_new_opt(file.constData(), &options);
    if (!wb)
        return false;
    lxw_worksheet* ws = workbook_add_worksheet(wb, sheetName.toUtf8().constData());
    lxw_format* dateFormat = workbook_add_format(wb);
    format_set_num_format(dateFormat, "yyyy-mm-dd");
    lxw_format* dateTimeFormat = workbook_add_format(wb);
    format_set_num_format(dateTimeFormat, "yyyy-mm-dd hh:mm:ss");
    lxw_format* timeFormat = workbook_add_format(wb);
    format_set_num_format(timeFormat, "hh:mm");
    for (int r = 0; r < rows.size(); ++r) {
        for (int c = 0; c < rows[r].size(); ++c) {
            const QVariant& v = rows[r][c];
            // A null QVariant leaves its cell unwritten, so it reads back as empty.
            if (v.isNull())
                continue;
            switch (v.metaType().id()) {
            case QMetaType::QString:
                worksheet_write_string(ws, lxw_row_t(r), lxw_col_t(c), v.toString().toUtf8().constData(), nullptr);
                break;
            case QMetaType::QDate:
            case QMetaType::QDateTime:
            case QMetaType::QTime: {
                // All three kinds become one QDateTime so the same field extraction serves them: a
                // QDate becomes midnight of that day, and a QTime is put on 1899-12-31 only to
                // carry its time, since the date parts are zeroed below.
                const QDateTime at = v.metaType().id() == QMetaType::QDate ? v.toDate().startOfDay()
                                     : v.metaType().id() == QMetaType::QTime ? QDateTime(QDate(1899, 12, 31), v.toTime())
                                                                              : v.toDateTime();
                // Seconds are taken as whole seconds, so any milliseconds are dropped.
                lxw_datetime dt = {at.date().year(), at.date().month(), at.date().day(),
                                   at.time().hour(), at.time().minute(), double(at.time().second())};
                if (v.metaType().id() == QMetaType::QTime)
                    dt.year = dt.month = dt.day = 0;
                lxw_format* f = v.metaType().id() == QMetaType::QDate ? dateFormat
                                : v.metaType().id() == QMetaType::QTime ? timeFormat
                                                                         : dateTimeFormat;
                worksheet_write_datetime(ws, lxw_row_t(r), lxw_col_t(c), &dt, f);
                break;
            }
            case QMetaType::Bool:
                worksheet_write_boolean(ws, lxw_row_t(r), lxw_col_t(c), v.toBool() ? 1 : 0, nullptr);
                break;
            default:
                worksheet_write_number(ws, lxw_row_t(r), lxw_col_t(c), v.toDouble(), nullptr);
                break;
            }
        }
    }
    // The status returned comes from closing, which is when libxlsxwriter writes the file.
    return workbook_close(wb) == LXW_NO_ERROR;
}

// A workbook whose one sheet is the XML given (what goes inside <sheetData>), for cases
// libxlsxwriter does not write: Excel's escapes, cells far away, a part that inflates
// hugely (padding: that many blanks inside <sheetData>). Shared strings are optional.
inline bool writeRawXlsx(const QString& path, const QString& sheetName, const QByteArray& sheetData,
                         const QStringList& sharedStrings = {}, qint64 padding = 0)
{
    zipFile zip = zipOpen64(QFile::encodeName(path).constData(), APPEND_STATUS_CREATE);
    if (!zip)
        return false;
    bool ok = true;
    // Writes one zip entry from its chunks in order, with blanks spaces inserted right after the
    // first chunk. Any failure clears ok, and once ok is false the remaining writes of this entry
    // are skipped by the short-circuit.
    auto part = [&](const char* name, const QList<QByteArray>& chunks, qint64 blanks = 0) {
        zip_fileinfo info = {};
        // Deflate at level 1 with the zip64 flag set, so an entry padded past 4 GiB can still be
        // stored.
        if (zipOpenNewFileInZip64(zip, name, &info, nullptr, 0, nullptr, 0, nullptr, Z_DEFLATED, 1, 1) != ZIP_OK) {
            ok = false;
            return;
        }
        for (qsizetype i = 0; i < chunks.size(); ++i) {
            const QByteArray& c = chunks.at(i);
            ok = ok && zipWriteInFileInZip(zip, c.constData(), unsigned(c.size())) == ZIP_OK;
            if (i == 0 && blanks > 0) {
                // Padding goes out in 1 MiB blocks and the last block is cut short: a padding of
                // 2.5 MiB gives two full blocks and one of 0.5 MiB.
                const QByteArray block(1 << 20, ' ');
                for (qint64 left = blanks; left > 0 && ok; left -= block.size())
                    ok = zipWriteInFileInZip(zip, block.constData(), unsigned(qMin<qint64>(left, block.size()))) == ZIP_OK;
            }
        }
        ok = ok && zipCloseFileInZip(zip) == ZIP_OK;
    };
    // Escapes &, <, > and quotes so that names and strings can sit inside both element text and
    // attribute values.
    auto escaped = [](const QString& t) { return t.toHtmlEscaped().toUtf8(); };
    const QByteArray ns = "xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\"";
    const QByteArray relNs = "http://schemas.openxmlformats.org/officeDocument/2006/relationships";
    part("[Content_Types].xml",
         {"<?xml version=\"1.0\" encoding=\"UTF-8\"?><Types xmlns=\"http://schemas.openxmlformats.org/package/2006/"
          "content-types\"><Default Extension=\"rels\" ContentType=\"application/"
          "vnd.openxmlformats-package.relationships+xml\"/><Default Extension=\"xml\" "
          "ContentType=\"application/xml\"/></Types>"});
    part("_rels/.rels", {"<?xml version=\"1.0\" encoding=\"UTF-8\"?><Relationships xmlns=\"http://schemas."
                         "openxmlformats.org/package/2006/relationships\"><Relationship Id=\"rId1\" Type=\"" +
                         relNs + "/officeDocument\" Target=\"xl/workbook.xml\"/></Relationships>"});
    part("xl/workbook.xml", {"<?xml version=\"1.0\" encoding=\"UTF-8\"?><workbook " + ns + " xmlns:r=\"" + relNs +
                             "\"><sheets><sheet name=\"" + escaped(sheetName) +
                             "\" sheetId=\"1\" r:id=\"rId1\"/></sheets></workbook>"});
    // The sharedStrings relationship is declared every time; the part it points at is written only
    // when sharedStrings is not empty.
    part("xl/_rels/workbook.xml.rels",
         {"<?xml version=\"1.0\" encoding=\"UTF-8\"?><Relationships xmlns=\"http://schemas.openxmlformats.org/"
          "package/2006/relationships\"><Relationship Id=\"rId1\" Type=\"" + relNs +
          "/worksheet\" Target=\"worksheets/sheet1.xml\"/><Relationship Id=\"rId2\" Type=\"" + relNs +
          "/sharedStrings\" Target=\"sharedStrings.xml\"/></Relationships>"});
    // The first chunk ends with <sheetData>, so the padding lands before the caller's cells.
    part("xl/worksheets/sheet1.xml",
         {"<?xml version=\"1.0\" encoding=\"UTF-8\"?><worksheet " + ns + "><sheetData>", sheetData,
          "</sheetData></worksheet>"},
         padding);
    if (!sharedStrings.isEmpty()) {
        QByteArray sst = "<?xml version=\"1.0\" encoding=\"UTF-8\"?><sst " + ns + ">";
        for (const QString& t : sharedStrings)
            sst += "<si><t xml:space=\"preserve\">" + escaped(t) + "</t></si>";
        part("xl/sharedStrings.xml", {sst + "</sst>"});
    }
    // zipClose is evaluated first so the archive is closed even after an earlier failure.
    ok = zipClose(zip, nullptr) == ZIP_OK && ok;
    return ok;
}

// An inline-string cell and a number cell for writeRawXlsx's sheet XML.
inline QByteArray textCell(const QByteArray& ref, const QString& text)
{
    // ref is a cell reference such as A1; the text is escaped, while numberCell puts its bytes
    // into <v> exactly as given.
    return "<c r=\"" + ref + "\" t=\"inlineStr\"><is><t xml:space=\"preserve\">" + text.toHtmlEscaped().toUtf8() +
           "</t></is></c>";
}
inline QByteArray numberCell(const QByteArray& ref, const QByteArray& number)
{
    return "<c r=\"" + ref + "\"><v>" + number + "</v></c>";
}

} // namespace testxlsx
