/*
 * Writes a grid's shown table to an .xlsx file with libxlsxwriter. exportGridToXlsx asks for the
 * path and hands grid.shownTable() to writeXlsx. writeXlsx writes an optional row of band
 * captions, then a bold, centred caption row, then one row per table row, choosing the cell type
 * from the column kind. Number columns get an Excel format that excelNumberFormat builds from the
 * grid's display format, one section at a time.
 */
#include "ui/widgets/xlsxexport.h"

#include "logic/base/workbook.h"
#include "ui/widgets/uiservices.h"
#include "ui/widgets/xlsxstream.h"

#include <QFile>
#include <xlsxwriter.h>

namespace {

// Puts literal text in double quotes, with any inner quotes backslash-escaped, so Excel shows it
// unchanged; empty text gives nothing rather than an empty pair of quotes.
QString quoted(const QString& literal)
{
    if (literal.isEmpty())
        return {};
    QString s = literal;
    s.replace(u'"', QStringLiteral("\\\""));
    return u'"' + s + u'"';
}

QString excelSection(const QString& section)
{
    // first and last bound the span of pattern characters (0 # . ,); the text before and after
    // that span is treated as literal.
    int first = -1, last = -1;
    for (int i = 0; i < section.size(); ++i) {
        const QChar c = section.at(i);
        if (c == u'0' || c == u'#' || c == u'.' || c == u',') {
            if (first < 0)
                first = i;
            last = i;
        }
    }
    if (first < 0)
        return quoted(section);
    const QString pattern = section.mid(first, last - first + 1);
    const int dot = int(pattern.indexOf(u'.'));
    const QString intPart = dot < 0 ? pattern : pattern.left(dot);
    const QString frac = dot < 0 ? QString() : pattern.mid(dot + 1);
    // Only a comma in the integer part matters: it gives #,##0, and without one the integer part
    // is 0; fraction digits are copied as they are. For 0.0kg the span is 0.0 with no comma, so
    // the result is 0.0 followed by "kg" in quotes.
    QString number = intPart.contains(u',') ? QStringLiteral("#,##0") : QStringLiteral("0");
    if (!frac.isEmpty())
        number += u'.' + frac;
    QString prefix = section.left(first), suffix = section.mid(last + 1);
    prefix.remove(u'"');
    prefix.remove(u'\'');
    suffix.remove(u'"');
    suffix.remove(u'\'');
    return quoted(prefix) + number + quoted(suffix);
}

} // namespace

QString exportSheetName(const QString& path)
{
    return importSheetName(path);
}

QString excelNumberFormat(const QString& displayFormat)
{
    if (displayFormat.isEmpty())
        return QStringLiteral("General");
    // Sections split on ; are converted one by one and joined again in the same order.
    QStringList out;
    for (const QString& s : displayFormat.split(u';'))
        out << excelSection(s);
    return out.join(u';');
}

bool writeXlsx(const QString& path, const GridTable& table, QString* error)
{
    const QByteArray file = QFile::encodeName(path);
    lxw_workbook* wb = workbook_new(file.constData());
    if (!wb) {
        if (error)
            *error = QStringLiteral("cannot create ") + path;
        return false;
    }
    // The sheet is named like the file, so that the program's own imports, which read the
    // sheet named like the file, take the export back. A name Excel does not allow for a
    // sheet (too long, or with one of []:*?/\) leaves the default name.
    const QByteArray sheetName = exportSheetName(path).toUtf8();
    lxw_worksheet* ws = nullptr;
    if (!sheetName.isEmpty() && workbook_validate_sheet_name(wb, sheetName.constData()) == LXW_NO_ERROR)
        ws = workbook_add_worksheet(wb, sheetName.constData());
    if (!ws)
        ws = workbook_add_worksheet(wb, nullptr);
    lxw_format* head = workbook_add_format(wb);
    format_set_bold(head);
    format_set_align(head, LXW_ALIGN_CENTER);
    // Indexed like table.columns; the entry stays null for a column without a number format, and
    // such a column gets the default cell format.
    QList<lxw_format*> numberFormats;
    QList<QByteArray> keep; // the format texts must outlive the workbook
    for (const GridTable::Column& c : table.columns) {
        lxw_format* f = nullptr;
        if (c.kind == ColumnKind::Number && !c.format.isEmpty()) {
            f = workbook_add_format(wb);
            keep << excelNumberFormat(c.format).toUtf8();
            format_set_num_format(f, keep.last().constData());
        }
        numberFormats << f;
    }

    lxw_row_t row = 0;
    if (!table.bands.isEmpty()) {
        for (const GridBand& b : table.bands) {
            // A band's caption spans from the leftmost to the rightmost of its fields that are
            // found among the columns, so fields at columns 2 and 4 merge columns 2 to 4. A band
            // with no field found is skipped, and all bands share one row.
            int lo = INT_MAX, hi = -1;
            for (const QString& field : b.fields) {
                const int i = table.columnIndex(field);
                if (i >= 0) {
                    lo = qMin(lo, i);
                    hi = qMax(hi, i);
                }
            }
            if (hi < 0)
                continue;
            const QByteArray text = b.caption.toUtf8();
            if (hi > lo)
                worksheet_merge_range(ws, row, lxw_col_t(lo), row, lxw_col_t(hi), text.constData(), head);
            else
                worksheet_write_string(ws, row, lxw_col_t(lo), text.constData(), head);
        }
        ++row;
    }
    for (int c = 0; c < table.columns.size(); ++c) {
        const QByteArray text = table.columns.at(c).caption.toUtf8();
        worksheet_write_string(ws, row, lxw_col_t(c), text.constData(), head);
        // The width is twice the caption's character count plus 2, raised to the longest UTF-8
        // byte length among the column's cell texts plus 2, and capped at 60; a 3-character
        // caption over short cells gives 8.
        int width = int(table.columns.at(c).caption.size()) * 2 + 2;
        for (const QStringList& r : table.texts)
            width = qMax(width, int(r.value(c).toUtf8().size()) + 2);
        worksheet_set_column(ws, lxw_col_t(c), lxw_col_t(c), qMin(width, 60), nullptr);
    }
    ++row;
    for (int r = 0; r < table.rowCount(); ++r, ++row) {
        for (int c = 0; c < table.columns.size(); ++c) {
            const GridTable::Column& col = table.columns.at(c);
            const QVariant v = table.values.at(r).value(c);
            if (col.kind == ColumnKind::Number) {
                // A null or blank number cell stays empty rather than becoming 0; any other value
                // goes through Money and is written with the column's format.
                if (v.isNull() || v.toString().trimmed().isEmpty())
                    continue;
                worksheet_write_number(ws, row, lxw_col_t(c), Money::fromVariant(v).toDouble(), numberFormats.at(c));
            } else if (col.kind == ColumnKind::Check) {
                // A check cell is TRUE when its shown text is non-empty and FALSE otherwise.
                worksheet_write_boolean(ws, row, lxw_col_t(c), table.texts.at(r).value(c).isEmpty() ? 0 : 1, nullptr);
            } else {
                const QString text = table.texts.at(r).value(c);
                if (text.isEmpty())
                    continue;
                const QByteArray bytes = text.toUtf8();
                worksheet_write_string(ws, row, lxw_col_t(c), bytes.constData(), nullptr);
            }
        }
    }
    // Closing is what writes the file, so only its result tells whether the workbook reached the
    // disk.
    const lxw_error rc = workbook_close(wb);
    if (rc != LXW_NO_ERROR) {
        if (error)
            *error = xlsxWriteFailure(rc, path);
        return false;
    }
    return true;
}

bool exportGridToXlsx(const TFGrid& grid, QWidget* parent, bool evenWhenEmpty)
{
    if (grid.rowCount() == 0 && !evenWhenEmpty)
        return false;
    const QString path =
        ui().saveFileName(parent, QStringLiteral("导出"), QString(), QStringLiteral("*.xlsx"), QStringLiteral("xlsx"));
    if (path.isEmpty())
        return false;
    QString error;
    if (!writeXlsx(path, grid.shownTable(), &error)) {
        showInfo(QStringLiteral("文件导出失败：") + error, parent);
        return false;
    }
    return true;
}
