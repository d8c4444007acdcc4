/*
 * Streams sheets whose rows come from reader callbacks into an .xlsx, using libxlsxwriter's
 * constant-memory mode. The workbook is written to a temporary file in the target's folder and is
 * renamed over the target only after workbook_close succeeds. Every early return and any exception
 * remove that temporary file, and OpenWorkbook closes a workbook that is still open when the scope
 * is left. xlsxWriteFailure turns libxlsxwriter's error codes into words for the operator and is
 * used by writeXlsx as well.
 */
#include "ui/widgets/xlsxstream.h"

#include "logic/base/safepath.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryFile>

#include <cstdio>
#include <xlsxwriter.h>

namespace {

bool fail(QString* error, const QString& text)
{
    if (error)
        *error = text;
    return false;
}

// Goes by the variant's stored type, not its content, so a string such as "00123" stays text.
bool isNumber(const QVariant& v)
{
    switch (v.typeId()) {
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Double:
    case QMetaType::Float:
        return true;
    default:
        return false;
    }
}

// Closes an unfinished workbook on every way out (its half-written file is removed by
// the caller).
struct OpenWorkbook {
    // Set to null wherever the workbook is closed explicitly, so the destructor never closes it a
    // second time.
    lxw_workbook* wb = nullptr;
    ~OpenWorkbook()
    {
        if (wb)
            workbook_close(wb);
    }
};

} // namespace

QString xlsxWriteFailure(int lxwError, const QString& path)
{
    const QString full = QStringLiteral("磁盘已满或文件夹不能写入：");
    switch (lxwError) {
    case LXW_ERROR_CREATING_TMPFILE:
    case LXW_ERROR_READING_TMPFILE:
        // These errors name the system temporary folder, because options.tmpdir sends the
        // library's work files there.
        return full + QDir::toNativeSeparators(QDir::tempPath());
    case LXW_ERROR_CREATING_XLSX_FILE:
    case LXW_ERROR_ZIP_FILE_OPERATION:
    case LXW_ERROR_ZIP_FILE_ADD:
    case LXW_ERROR_ZIP_CLOSE:
        // Errors of the file itself name the target's folder, which is where the temporary
        // workbook is written.
        return full + QDir::toNativeSeparators(QFileInfo(path).absolutePath());
    case LXW_ERROR_MEMORY_MALLOC_FAILED:
        return QStringLiteral("内存不足");
    default:
        // The library's own words are English: the operator is told the number only.
        qWarning("xlsx: %s", lxw_strerror(lxw_error(lxwError)));
        return QStringLiteral("不能写入工作簿（代码 %1）").arg(lxwError);
    }
}

bool writeXlsxStreamed(const QString& path, const QList<XlsxSheetStream>& sheets, QString* error,
                       const std::function<void(int sheet)>& sheetDone)
{
    const QFileInfo target(path);
    if (!target.dir().exists())
        return fail(error, QStringLiteral("文件夹不存在：") + target.absolutePath());
    // A workbook is written beside its target and renamed when whole; what a killed export of
    // this kind left there goes now.
    removeCopyLeftovers(target.absolutePath(), target.fileName());
    // Kept in the target's folder so that the final rename stays on one file system.
    // QTemporaryFile only reserves a unique name; it is then closed and left on disk for
    // libxlsxwriter to write.
    QTemporaryFile temp(target.dir().filePath(QStringLiteral(".") + target.fileName() + QStringLiteral(".XXXXXX")));
    temp.setAutoRemove(false);
    if (!temp.open())
        return fail(error, QStringLiteral("文件夹不能写入：") + target.absolutePath());
    const QString tempPath = temp.fileName();
    temp.close();
    const auto removeTemp = [&] { QFile::remove(tempPath); };

    try {
        const QByteArray tempName = QFile::encodeName(tempPath);
        const QByteArray tmpdir = QFile::encodeName(QDir::tempPath());
        // constant_memory flushes each row once a later row is started, so rows must be written in
        // increasing order. tempName and tmpdir are declared before book so that they outlive the
        // destructor's close.
        lxw_workbook_options options{};
        options.constant_memory = LXW_TRUE;
        options.tmpdir = const_cast<char*>(tmpdir.constData());
        OpenWorkbook book;
        book.wb = workbook_new_opt(tempName.constData(), &options);
        if (!book.wb) {
            removeTemp();
            return fail(error, QStringLiteral("不能创建文件：") + path);
        }
        for (int s = 0; s < sheets.size(); ++s) {
            const XlsxSheetStream& sheet = sheets.at(s);
            const QByteArray name = sheet.name.toUtf8();
            // A name the library refuses, such as an invalid or repeated one, gives null; the
            // workbook is then closed here and the temporary file removed.
            lxw_worksheet* ws = workbook_add_worksheet(book.wb, name.constData());
            if (!ws) {
                workbook_close(book.wb);
                book.wb = nullptr;
                removeTemp();
                return fail(error, QStringLiteral("工作表名称不能使用：") + sheet.name);
            }
            for (int c = 0; c < sheet.header.size(); ++c) {
                const QByteArray text = sheet.header.at(c).toUtf8();
                worksheet_write_string(ws, 0, lxw_col_t(c), text.constData(), nullptr);
            }
            // Data rows start at 1, below the header; a sheet with no reader keeps only its header
            // row.
            lxw_row_t row = 1;
            QVariantList values;
            while (sheet.next && sheet.next(values)) {
                for (int c = 0; c < values.size(); ++c) {
                    const QVariant& v = values.at(c);
                    if (v.isNull())
                        continue;
                    if (isNumber(v)) {
                        worksheet_write_number(ws, row, lxw_col_t(c), v.toDouble(), nullptr);
                    } else {
                        const QString text = v.toString();
                        if (text.isEmpty())
                            continue;
                        const QByteArray bytes = text.toUtf8();
                        worksheet_write_string(ws, row, lxw_col_t(c), bytes.constData(), nullptr);
                    }
                }
                ++row;
                values.clear();
            }
            if (sheetDone)
                sheetDone(s);
        }
        // Taken out of book before closing, so the destructor does not repeat a close that failed.
        lxw_workbook* wb = book.wb;
        book.wb = nullptr;
        const lxw_error rc = workbook_close(wb);
        if (rc != LXW_NO_ERROR) {
            removeTemp();
            return fail(error, xlsxWriteFailure(rc, path));
        }
    } catch (...) {
        removeTemp();
        throw;
    }
    const QByteArray from = QFile::encodeName(tempPath);
    const QByteArray to = QFile::encodeName(target.absoluteFilePath());
    // rename() replaces a file of that name in one step.
    if (std::rename(from.constData(), to.constData()) != 0) {
        removeTemp();
        return fail(error, QStringLiteral("不能写入文件：") + path);
    }
    return true;
}
