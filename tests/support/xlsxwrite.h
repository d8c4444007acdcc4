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
#include <xlsxwriter.h>

namespace testxlsx {

enum class Strings { Shared, Inline };

inline bool writeXlsx(const QString& path, const QString& sheetName, const QList<QVariantList>& rows,
                      Strings strings = Strings::Shared)
{
    const QByteArray file = QFile::encodeName(path);
    lxw_workbook_options options = {};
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
            if (v.isNull())
                continue;
            switch (v.metaType().id()) {
            case QMetaType::QString:
                worksheet_write_string(ws, lxw_row_t(r), lxw_col_t(c), v.toString().toUtf8().constData(), nullptr);
                break;
            case QMetaType::QDate:
            case QMetaType::QDateTime:
            case QMetaType::QTime: {
                const QDateTime at = v.metaType().id() == QMetaType::QDate ? v.toDate().startOfDay()
                                     : v.metaType().id() == QMetaType::QTime ? QDateTime(QDate(1899, 12, 31), v.toTime())
                                                                              : v.toDateTime();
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
    return workbook_close(wb) == LXW_NO_ERROR;
}

} // namespace testxlsx
