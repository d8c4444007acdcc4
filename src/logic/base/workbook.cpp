/*
 * Reads workbooks for imports into sparse sheets. Workbook::open tells the format by the file's
 * first bytes and hands it to a format reader; sheet() finds a name without regard to case and
 * passes that sheet's cells to WorkbookSheet::fromCells. fromCells sorts the cells and drops
 * duplicates, turns row 0 into captions, and keeps the rest shifted up one row for binary search.
 * The helpers in workbook_detail turn date serials into texts by the cell's format; the free
 * functions read a cell as text, as blank or as a number.
 */
#include "logic/base/workbook.h"

#include "logic/base/workbook_detail.h"

#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <algorithm>
#include <cmath>

namespace workbook_detail {

[[noreturn]] void fail(WorkbookError::Kind kind, const QString& message)
{
    throw WorkbookError(kind, message);
}

QString fileNameOf(const QString& path)
{
    return QFileInfo(path).fileName();
}

[[noreturn]] void tooLarge(const QString& what)
{
    fail(WorkbookError::Kind::Unreadable, QStringLiteral("工作簿过大，不能导入：") + what);
}

DateKind builtInDateKind(int id)
{
    // Built-in format ids map to a kind by fixed lists; every other id is None and its number
    // stays a number.
    if ((id >= 14 && id <= 17) || (id >= 27 && id <= 31) || id == 36 || id == 50 || id == 51 || id == 54 ||
        id == 57 || id == 58)
        return DateKind::Date;
    if (id == 22)
        return DateKind::DateTime;
    if ((id >= 18 && id <= 21) || (id >= 32 && id <= 35) || (id >= 45 && id <= 47) || id == 52 || id == 53 ||
        id == 55 || id == 56)
        return DateKind::Time;
    return DateKind::None;
}

DateKind customDateKind(const QString& code)
{
    // Only the first section counts, the one for positive numbers.
    const QString section = code.section(QLatin1Char(';'), 0, 0);
    QString bare;
    for (int i = 0; i < section.size(); ++i) {
        const QChar c = section.at(i);
        if (c == QLatin1Char('"')) {
            const int end = section.indexOf(QLatin1Char('"'), i + 1);
            // Quoted literal text is skipped, and so is the character after a backslash, '_' or
            // '*', so "h" in "\"hours\"" is no time.
            i = end < 0 ? section.size() : end;
        } else if (c == QLatin1Char('\\') || c == QLatin1Char('_') || c == QLatin1Char('*')) {
            ++i;
        } else if (c == QLatin1Char('[')) {
            const int end = section.indexOf(QLatin1Char(']'), i + 1);
            const QString inside = section.mid(i + 1, end < 0 ? -1 : end - i - 1).toLower();
            // Elapsed hours, minutes or seconds ("[h]:mm") are times.
            if (!inside.isEmpty() && (inside.at(0) == QLatin1Char('h') || inside.at(0) == QLatin1Char('m') ||
                                      inside.at(0) == QLatin1Char('s')))
                bare += inside;
            // Other bracketed parts, such as a colour or a condition, are dropped: "[Red]0.00" has
            // no date.
            i = end < 0 ? section.size() : end;
        } else {
            bare += c.toLower();
        }
    }
    const bool time = bare.contains(QLatin1Char('h')) || bare.contains(QLatin1Char('s'));
    // An 'm' is a month only when no hour or second is present: "yyyy-mm-dd" is a Date, "h:mm" a
    // Time, "[h]:mm" a Time.
    const bool date = bare.contains(QLatin1Char('y')) || bare.contains(QLatin1Char('d')) ||
                      (bare.contains(QLatin1Char('m')) && !time);
    if (date && time)
        return DateKind::DateTime;
    if (date)
        return DateKind::Date;
    return time ? DateKind::Time : DateKind::None;
}

QVariant dateText(double serial, DateKind kind, bool date1904)
{
    // Serials outside the range a date can hold stay numbers.
    if (!std::isfinite(serial) || serial < 0 || serial > 2958465.99999)
        return serial;
    // Rounding to whole milliseconds before splitting carries a serial just below midnight into
    // the next day instead of giving an invalid time. For 45000.25: 45000 days after the base,
    // 21600000 ms, which is "06:00:00".
    qint64 ms = std::llround(serial * 86400000.0);
    const qint64 days = ms / 86400000;
    ms %= 86400000;
    const QDate base = date1904 ? QDate(1904, 1, 1) : QDate(1899, 12, 30);
    const QDateTime at(base.addDays(days), QTime::fromMSecsSinceStartOfDay(int(ms)));
    switch (kind) {
    case DateKind::Date:
        return at.toString(QStringLiteral("yyyy-MM-dd"));
    case DateKind::DateTime:
        return at.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
    case DateKind::Time:
        return at.toString(QStringLiteral("HH:mm:ss"));
    default:
        return serial;
    }
}

} // namespace workbook_detail

using namespace workbook_detail;

// ---------------------------------------------------------------------------

WorkbookError::WorkbookError(Kind kind, const QString& message)
    : std::runtime_error(message.toStdString())
    , kind_(kind)
    , message_(message)
{
}

QString workbookCellText(const QVariant& cell)
{
    if (cell.isNull() || !cell.isValid() || workbookCellHasNoValue(cell))
        return {};
    switch (cell.metaType().id()) {
    case QMetaType::Double: {
        const double d = cell.toDouble();
        // Fifteen significant digits: what the sheet shows, without binary noise
        // (0.1+0.2 gives "0.3"); codes and barcodes keep all their digits.
        QString s = QString::number(d, 'g', 15);
        // A value that 'g' puts in exponent form is written out fully: 1e20 gives
        // "100000000000000000000", 1e-7 gives "0.0000001" once the trailing zeros are chopped.
        if (s.contains(QLatin1Char('e'))) {
            s = QString::number(d, 'f', std::fabs(d) >= 1.0 ? 0 : 12);
            if (s.contains(QLatin1Char('.'))) {
                while (s.endsWith(QLatin1Char('0')))
                    s.chop(1);
                if (s.endsWith(QLatin1Char('.')))
                    s.chop(1);
            }
        }
        // A negative zero reads as "0".
        if (s == QLatin1String("-0"))
            s = QStringLiteral("0");
        return s;
    }
    case QMetaType::Bool:
        return cell.toBool() ? QStringLiteral("True") : QStringLiteral("False");
    default:
        return cell.toString();
    }
}

QVariant WorkbookSheet::cell(int row, int column) const
{
    if (row < 0 || row >= rowCount_ || column < 0)
        return {};
    const Cell key{row, column, {}};
    // Binary search, so cells_ must stay sorted by cellBefore, as fromCells leaves it.
    const auto it = std::lower_bound(cells_.begin(), cells_.end(), key, cellBefore);
    return it != cells_.end() && it->row == row && it->column == column ? it->value : QVariant();
}

QString WorkbookSheet::text(int row, int column) const
{
    return workbookCellText(cell(row, column));
}

int WorkbookSheet::columnOf(const QString& caption) const
{
    for (int i = 0; i < captions.size(); ++i) {
        if (captions.at(i).compare(caption, Qt::CaseInsensitive) == 0)
            return i;
    }
    return -1;
}

WorkbookSheet WorkbookSheet::fromGrid(const QString& name, const QList<QVariantList>& grid)
{
    std::vector<Cell> cells;
    for (int r = 0; r < grid.size(); ++r) {
        for (int c = 0; c < grid.at(r).size(); ++c)
            cells.push_back({r, c, grid.at(r).at(c)});
    }
    return fromCells(name, std::move(cells));
}

WorkbookSheet WorkbookSheet::fromCells(const QString& name, std::vector<Cell> cells)
{
    // Empty values are no cells.
    std::erase_if(cells, [](const Cell& c) {
        // A null value or an empty QString is dropped; a WorkbookNoValue cell is kept.
        return c.row < 0 || c.column < 0 || c.value.isNull() ||
               (c.value.metaType().id() == QMetaType::QString && c.value.toString().isEmpty());
    });
    // Files list their cells in order; sort only when one does not. Of two cells at one
    // place the later counts.
    if (!std::is_sorted(cells.begin(), cells.end(), cellBefore))
        std::stable_sort(cells.begin(), cells.end(), cellBefore);
    std::vector<Cell> unique;
    unique.reserve(cells.size());
    for (Cell& c : cells) {
        // The stable sort keeps cells at one place in their given order, so overwriting keeps the
        // last one.
        if (!unique.empty() && unique.back().row == c.row && unique.back().column == c.column)
            unique.back() = std::move(c);
        else
            unique.push_back(std::move(c));
    }

    WorkbookSheet s;
    s.name = name;
    int width = 0;
    for (const Cell& c : unique)
        width = qMax(width, c.column + 1);
    // Width counts every row, the caption row too: cells at (0,0) "Name" and (3,1) give captions
    // "Name" and "F2".
    QStringList captionTexts(width);
    auto it = unique.begin();
    for (; it != unique.end() && it->row == 0; ++it)
        captionTexts[it->column] = workbookCellText(it->value);
    for (int c = 0; c < width; ++c) {
        const QString& caption = captionTexts.at(c);
        s.captions << (caption.isEmpty() ? QStringLiteral("F%1").arg(c + 1) : caption);
    }
    s.cells_.reserve(size_t(unique.end() - it));
    for (; it != unique.end(); ++it)
        s.cells_.push_back({it->row - 1, it->column, std::move(it->value)});
    s.rowCount_ = s.cells_.empty() ? 0 : s.cells_.back().row + 1;
    return s;
}

std::optional<Workbook::Format> Workbook::detectFormat(const QString& path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return std::nullopt;
    // The first eight bytes are compared with a fixed signature for the older format.
    const QByteArray head = f.read(8);
    f.close();
    static const QByteArray ole("\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1", 8);
    if (head == ole)
        return Format::Xls;
    if (head.startsWith(QByteArray("PK\x03\x04", 4))) {
        // A head that starts with the second signature counts only once isXlsxPackage accepts the
        // file.
        if (isXlsxPackage(path))
            return Format::Xlsx;
    }
    return std::nullopt;
}

std::unique_ptr<Workbook> Workbook::open(const QString& path)
{
    const auto format = detectFormat(path);
    if (!format)
        fail(WorkbookError::Kind::NotAWorkbook, QStringLiteral("不是Excel工作簿：") + fileNameOf(path));
    if (*format == Format::Xls)
        return openXlsWorkbook(path);
    return openXlsxWorkbook(path);
}

QString Workbook::findSheet(const QString& name) const
{
    for (const QString& s : sheetNames()) {
        if (s.compare(name, Qt::CaseInsensitive) == 0)
            return s;
    }
    return {};
}

WorkbookSheet Workbook::sheet(const QString& name) const
{
    const QStringList names = sheetNames();
    for (int i = 0; i < names.size(); ++i) {
        if (names.at(i).compare(name, Qt::CaseInsensitive) == 0)
            return WorkbookSheet::fromCells(names.at(i), readCells(i));
    }
    // fail throws, so no value is returned after the loop.
    fail(WorkbookError::Kind::NoSuchSheet, QStringLiteral("工作簿中没有名为“") + name + QStringLiteral("”的工作表"));
}

QString importSheetName(const QString& path)
{
    return QFileInfo(path).completeBaseName();
}

WorkbookSheet readImportSheet(const QString& path)
{
    // The sheet is named after the file, so a renamed file fails with NoSuchSheet.
    return Workbook::open(path)->sheet(importSheetName(path));
}

QVariant workbookNoValue()
{
    return QVariant::fromValue(WorkbookNoValue{});
}

bool workbookCellHasNoValue(const QVariant& cell)
{
    return cell.metaType() == QMetaType::fromType<WorkbookNoValue>();
}

bool workbookCellIsBlank(const QVariant& cell)
{
    // A no-value cell also reads as '', so it is tested first, which keeps it from counting as
    // blank.
    return !workbookCellHasNoValue(cell) && workbookCellText(cell).trimmed().isEmpty();
}

std::optional<Money> workbookCellNumber(const QVariant& cell)
{
    if (workbookCellHasNoValue(cell))
        return std::nullopt;
    if (cell.metaType().id() == QMetaType::Double)
        return Money::fromDoubleChecked(cell.toDouble());
    const std::optional<Money> m = Money::parse(workbookCellText(cell).trimmed());
    // Parsed text faces the same limit as a number cell, so "1e14" in either form is refused
    // alike.
    if (!m || m->abs().toDouble() >= Money::MaxExactDouble)
        return std::nullopt;
    return m;
}
