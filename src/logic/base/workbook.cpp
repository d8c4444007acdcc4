#include "logic/base/workbook.h"

#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QIODevice>
#include <QSet>
#include <QXmlStreamReader>
#include <algorithm>
#include <cmath>
#include <cerrno>
#include <cstring>
#include <iconv.h>
#include <minizip/unzip.h>

namespace {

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

// Keeps a used cell; empty values (a null, an empty text) are not cells.
void addCell(CellList& cells, int row, int column, const QVariant& value, const QString& where)
{
    if (value.isNull())
        return;
    if (value.metaType().id() == QMetaType::QString && value.toString().isEmpty())
        return;
    if (qsizetype(cells.size()) >= MaxCells)
        tooLarge(where);
    cells.push_back({row, column, value});
}

bool cellBefore(const WorkbookSheet::Cell& a, const WorkbookSheet::Cell& b)
{
    return a.row != b.row ? a.row < b.row : a.column < b.column;
}

// Excel writes characters that XML cannot hold as "_xHHHH_" (a line break as
// "_x000D_"), and a literal "_x" that looks like one as "_x005F_x...".
QString decodeEscapes(const QString& text)
{
    if (!text.contains(QLatin1String("_x")))
        return text;
    auto hex = [](QChar c) {
        const char16_t u = c.unicode();
        return (u >= '0' && u <= '9') || (u >= 'a' && u <= 'f') || (u >= 'A' && u <= 'F');
    };
    QString out;
    out.reserve(text.size());
    for (qsizetype i = 0; i < text.size();) {
        if (text.at(i) == QLatin1Char('_') && i + 6 < text.size() && text.at(i + 1) == QLatin1Char('x') &&
            hex(text.at(i + 2)) && hex(text.at(i + 3)) && hex(text.at(i + 4)) && hex(text.at(i + 5)) &&
            text.at(i + 6) == QLatin1Char('_')) {
            out += QChar(char16_t(QStringView(text).mid(i + 2, 4).toUShort(nullptr, 16)));
            i += 7;
        } else {
            out += text.at(i++);
        }
    }
    return out;
}

// --- .xlsx --------------------------------------------------------------------

// One part of the package, read as a stream: the XML reader pulls it as it goes, so a
// worksheet is never held whole in memory. Reading more than the limit fails.
class ZipEntryDevice : public QIODevice {
public:
    ZipEntryDevice(unzFile zip, qint64 limit)
        : zip_(zip)
        , limit_(limit)
    {
        if (unzOpenCurrentFile(zip_) == UNZ_OK) {
            entryOpen_ = true;
            open(QIODevice::ReadOnly);
        }
    }
    ~ZipEntryDevice() override
    {
        if (entryOpen_)
            unzCloseCurrentFile(zip_);
    }
    bool isSequential() const override { return true; }
    bool failed() const { return failed_ || !entryOpen_; }
    bool overLimit() const { return overLimit_; }
    // Closes the entry; false when its data did not check out (a CRC error at the end).
    bool finish()
    {
        if (!entryOpen_)
            return false;
        entryOpen_ = false;
        return unzCloseCurrentFile(zip_) == UNZ_OK && !failed_;
    }

protected:
    qint64 readData(char* data, qint64 maxSize) override
    {
        if (failed_ || !entryOpen_)
            return -1;
        const int n = unzReadCurrentFile(zip_, data, unsigned(qMin<qint64>(maxSize, 1 << 20)));
        if (n < 0) {
            failed_ = true;
            return -1;
        }
        total_ += n;
        if (total_ > limit_) {
            failed_ = overLimit_ = true;
            return -1;
        }
        return n;
    }
    qint64 writeData(const char*, qint64) override { return -1; }

private:
    unzFile zip_;
    qint64 limit_;
    qint64 total_ = 0;
    bool entryOpen_ = false;
    bool failed_ = false;
    bool overLimit_ = false;
};

class ZipArchive {
public:
    explicit ZipArchive(const QString& path)
        : zip_(unzOpen64(QFile::encodeName(path).constData()))
    {
    }
    ~ZipArchive()
    {
        if (zip_)
            unzClose(zip_);
    }
    ZipArchive(const ZipArchive&) = delete;
    ZipArchive& operator=(const ZipArchive&) = delete;

    bool isOpen() const { return zip_ != nullptr; }
    bool has(const QString& name) const { return zip_ && unzLocateFile(zip_, name.toUtf8().constData(), 0) == UNZ_OK; }

    // The entry as a stream; nullptr when there is no such entry. Throws when the
    // entry says it inflates beyond the limit, before anything is inflated.
    std::unique_ptr<ZipEntryDevice> stream(const QString& name) const
    {
        if (!has(name))
            return nullptr;
        unz_file_info64 info = {};
        if (unzGetCurrentFileInfo64(zip_, &info, nullptr, 0, nullptr, 0, nullptr, 0) != UNZ_OK)
            return nullptr;
        if (info.uncompressed_size > quint64(MaxPartBytes))
            tooLarge(name);
        auto device = std::make_unique<ZipEntryDevice>(zip_, MaxPartBytes);
        if (device->failed())
            return nullptr;
        return device;
    }

    // The entry's bytes; nullopt when there is no such entry or it cannot be read.
    std::optional<QByteArray> read(const QString& name) const
    {
        const auto device = stream(name);
        if (!device)
            return std::nullopt;
        QByteArray out;
        char buf[16384];
        qint64 n = 0;
        while ((n = device->read(buf, sizeof buf)) > 0)
            out.append(buf, qsizetype(n));
        if (device->overLimit())
            tooLarge(name);
        if (!device->finish())
            return std::nullopt;
        return out;
    }

private:
    unzFile zip_;
};

QString attribute(const QXmlStreamReader& r, QLatin1StringView localName)
{
    for (const QXmlStreamAttribute& a : r.attributes()) {
        if (a.name() == localName)
            return a.value().toString();
    }
    return {};
}

// A part name from a relationship target, relative to the folder of the part that
// holds the relationship ("xl/"), or absolute ("/xl/worksheets/sheet1.xml").
QString resolvePart(const QString& baseFolder, const QString& target)
{
    QStringList parts;
    const QString joined = target.startsWith(QLatin1Char('/')) ? target.mid(1) : baseFolder + target;
    for (const QString& p : joined.split(QLatin1Char('/'), Qt::SkipEmptyParts)) {
        if (p == QLatin1String(".."))
        {
            if (!parts.isEmpty())
                parts.removeLast();
        } else if (p != QLatin1String(".")) {
            parts << p;
        }
    }
    return parts.join(QLatin1Char('/'));
}

// Relationship id -> part name, from a .rels part.
QHash<QString, QString> readRelationships(const QByteArray& xml, const QString& baseFolder,
                                          QHash<QString, QString>* byType = nullptr)
{
    QHash<QString, QString> out;
    QXmlStreamReader r(xml);
    while (!r.atEnd()) {
        r.readNext();
        if (r.isStartElement() && r.name() == QLatin1String("Relationship")) {
            if (attribute(r, QLatin1StringView("TargetMode")) == QLatin1String("External"))
                continue;
            const QString part = resolvePart(baseFolder, attribute(r, QLatin1StringView("Target")));
            out.insert(attribute(r, QLatin1StringView("Id")), part);
            if (byType)
                byType->insert(attribute(r, QLatin1StringView("Type")).section(QLatin1Char('/'), -1), part);
        }
    }
    return out;
}

// The workbook part of a package: the office document of the package's relationships,
// or the usual place.
QString workbookPart(const ZipArchive& zip)
{
    if (const auto rels = zip.read(QStringLiteral("_rels/.rels"))) {
        QHash<QString, QString> byType;
        readRelationships(*rels, QString(), &byType);
        const QString part = byType.value(QStringLiteral("officeDocument"));
        if (!part.isEmpty() && zip.has(part))
            return part;
    }
    if (zip.has(QStringLiteral("xl/workbook.xml")))
        return QStringLiteral("xl/workbook.xml");
    return {};
}

// Column index from 0 of a cell reference such as "AB12"; -1 when it has no letters.
int columnOfReference(QStringView ref)
{
    int col = 0;
    int i = 0;
    for (; i < ref.size(); ++i) {
        const QChar c = ref.at(i).toUpper();
        if (c < QLatin1Char('A') || c > QLatin1Char('Z'))
            break;
        col = col * 26 + (c.unicode() - 'A' + 1);
        if (col > MaxColumns)
            return MaxColumns;
    }
    return i == 0 ? -1 : col - 1;
}

// The text of a string item (<si> or <is>): its <t> elements and the <t> of its runs,
// without the phonetic guides, with Excel's escapes decoded.
QString readStringItem(QXmlStreamReader& r)
{
    QString text;
    const QString end = r.name().toString();
    while (!r.atEnd()) {
        r.readNext();
        if (r.isStartElement()) {
            if (r.name() == QLatin1String("rPh"))
                r.skipCurrentElement();
            else if (r.name() == QLatin1String("t"))
                text += decodeEscapes(r.readElementText());
        } else if (r.isEndElement() && r.name() == end) {
            break;
        }
    }
    return text;
}

// How a number format shows a number: as a date, a date and time, a time, or a number.
enum class DateKind { None, Date, DateTime, Time };

// Excel's built-in formats that show dates or times (the Chinese ones as a Chinese
// Excel numbers them).
DateKind builtInDateKind(int id)
{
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

// A custom format code shows a date when, outside its quoted texts, escaped characters
// and bracketed parts (colours, locales), it holds y, d or a month m; a time when it
// holds h or s.
DateKind customDateKind(const QString& code)
{
    const QString section = code.section(QLatin1Char(';'), 0, 0);
    QString bare;
    for (int i = 0; i < section.size(); ++i) {
        const QChar c = section.at(i);
        if (c == QLatin1Char('"')) {
            const int end = section.indexOf(QLatin1Char('"'), i + 1);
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
            i = end < 0 ? section.size() : end;
        } else {
            bare += c.toLower();
        }
    }
    const bool time = bare.contains(QLatin1Char('h')) || bare.contains(QLatin1Char('s'));
    const bool date = bare.contains(QLatin1Char('y')) || bare.contains(QLatin1Char('d')) ||
                      (bare.contains(QLatin1Char('m')) && !time);
    if (date && time)
        return DateKind::DateTime;
    if (date)
        return DateKind::Date;
    return time ? DateKind::Time : DateKind::None;
}

// A date serial as the text a .xls date cell reads as; workbooks of the 1904 system
// count from 1904-01-01.
QVariant dateText(double serial, DateKind kind, bool date1904)
{
    if (!std::isfinite(serial) || serial < 0 || serial > 2958465.99999)
        return serial;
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

class XlsxWorkbook : public Workbook {
public:
    explicit XlsxWorkbook(const QString& path)
        : Workbook(Format::Xlsx, path)
        , zip_(path)
    {
        const QString name = fileNameOf(path);
        if (!zip_.isOpen())
            fail(WorkbookError::Kind::Unreadable, QStringLiteral("无法打开工作簿：") + name);
        const QString wbPart = workbookPart(zip_);
        if (wbPart.isEmpty())
            fail(WorkbookError::Kind::NotAWorkbook, QStringLiteral("不是Excel工作簿：") + name);
        const QString folder = wbPart.contains(QLatin1Char('/')) ? wbPart.section(QLatin1Char('/'), 0, -2) + QLatin1Char('/')
                                                                  : QString();
        const auto wbXml = zip_.read(wbPart);
        if (!wbXml)
            fail(WorkbookError::Kind::Unreadable, QStringLiteral("无法读取工作簿：") + name);
        const QString relsPart = folder + QStringLiteral("_rels/") + wbPart.section(QLatin1Char('/'), -1) +
                                 QStringLiteral(".rels");
        QHash<QString, QString> byType;
        QHash<QString, QString> rels;
        if (const auto relsXml = zip_.read(relsPart))
            rels = readRelationships(*relsXml, folder, &byType);

        QXmlStreamReader r(*wbXml);
        while (!r.atEnd()) {
            r.readNext();
            if (r.isStartElement() && r.name() == QLatin1String("workbookPr")) {
                const QString d = attribute(r, QLatin1StringView("date1904"));
                date1904_ = d == QLatin1String("1") || d.compare(QLatin1String("true"), Qt::CaseInsensitive) == 0;
            } else if (r.isStartElement() && r.name() == QLatin1String("sheet")) {
                sheetNames_ << attribute(r, QLatin1StringView("name"));
                sheetParts_ << rels.value(attribute(r, QLatin1StringView("id")));
            }
        }
        if (r.hasError())
            fail(WorkbookError::Kind::Unreadable, QStringLiteral("工作簿已损坏：") + name);

        QString sharedPart = byType.value(QStringLiteral("sharedStrings"));
        if (sharedPart.isEmpty())
            sharedPart = folder + QStringLiteral("sharedStrings.xml");
        if (const auto sst = zip_.stream(sharedPart)) {
            QXmlStreamReader s(sst.get());
            while (!s.atEnd()) {
                s.readNext();
                if (s.isStartElement() && s.name() == QLatin1String("si")) {
                    if (shared_.size() >= MaxSharedStrings)
                        tooLarge(sharedPart);
                    shared_ << readStringItem(s);
                }
            }
            if (sst->overLimit())
                tooLarge(sharedPart);
            if (s.hasError() || !sst->finish())
                fail(WorkbookError::Kind::Unreadable, QStringLiteral("工作簿已损坏：") + name);
        }

        // Dates are numbers with a date format: the cell formats tell which.
        QString stylesPart = byType.value(QStringLiteral("styles"));
        if (stylesPart.isEmpty())
            stylesPart = folder + QStringLiteral("styles.xml");
        if (const auto styles = zip_.read(stylesPart)) {
            QHash<int, DateKind> custom;
            QXmlStreamReader s(*styles);
            bool inCellXfs = false;
            while (!s.atEnd()) {
                s.readNext();
                if (s.isStartElement() && s.name() == QLatin1String("numFmt")) {
                    custom.insert(attribute(s, QLatin1StringView("numFmtId")).toInt(),
                                  customDateKind(attribute(s, QLatin1StringView("formatCode"))));
                } else if (s.isStartElement() && s.name() == QLatin1String("cellXfs")) {
                    inCellXfs = true;
                } else if (s.isEndElement() && s.name() == QLatin1String("cellXfs")) {
                    inCellXfs = false;
                } else if (inCellXfs && s.isStartElement() && s.name() == QLatin1String("xf")) {
                    const int id = attribute(s, QLatin1StringView("numFmtId")).toInt();
                    styleDates_ << (custom.contains(id) ? custom.value(id) : builtInDateKind(id));
                    s.skipCurrentElement();
                }
            }
        }
    }

    QStringList sheetNames() const override { return sheetNames_; }

protected:
    CellList readCells(int sheetIndex) const override
    {
        const QString name = fileNameOf(path());
        const QString part = sheetParts_.value(sheetIndex);
        const auto xml = zip_.stream(part);
        if (!xml)
            fail(WorkbookError::Kind::Unreadable, QStringLiteral("无法读取工作表：") + sheetNames_.value(sheetIndex));

        CellList cells;
        QXmlStreamReader r(xml.get());
        int row = -1;
        int col = -1;
        while (!r.atEnd()) {
            r.readNext();
            if (!r.isStartElement())
                continue;
            if (r.name() == QLatin1String("row")) {
                const QString rr = attribute(r, QLatin1StringView("r"));
                row = rr.isEmpty() ? row + 1 : rr.toInt() - 1;
                col = -1;
                if (row < 0 || row >= MaxRows)
                    fail(WorkbookError::Kind::Unreadable, QStringLiteral("工作表已损坏：") + name);
            } else if (r.name() == QLatin1String("c")) {
                const QString ref = attribute(r, QLatin1StringView("r"));
                const int refCol = columnOfReference(ref);
                col = refCol >= 0 ? refCol : col + 1;
                if (row < 0)
                    row = 0;
                if (col >= MaxColumns)
                    fail(WorkbookError::Kind::Unreadable, QStringLiteral("工作表已损坏：") + name);
                const int style = attribute(r, QLatin1StringView("s")).toInt();
                addCell(cells, row, col, readCell(r, attribute(r, QLatin1StringView("t")), styleDates_.value(style)),
                        part);
            }
        }
        if (xml->overLimit())
            tooLarge(part);
        if (r.hasError() || !xml->finish())
            fail(WorkbookError::Kind::Unreadable, QStringLiteral("工作表已损坏：") + name);
        return cells;
    }

private:
    // Reads the <c> element the reader stands on, up to its end.
    QVariant readCell(QXmlStreamReader& r, const QString& type, DateKind dateKind) const
    {
        QString value;
        QString inlineText;
        bool hasInline = false;
        while (!r.atEnd()) {
            r.readNext();
            if (r.isStartElement()) {
                if (r.name() == QLatin1String("v"))
                    value = r.readElementText();
                else if (r.name() == QLatin1String("is")) {
                    inlineText = readStringItem(r);
                    hasInline = true;
                } else
                    r.skipCurrentElement();
            } else if (r.isEndElement() && r.name() == QLatin1String("c")) {
                break;
            }
        }
        if (type == QLatin1String("inlineStr"))
            return hasInline ? QVariant(inlineText) : QVariant();
        if (value.isNull())
            return {};
        if (type == QLatin1String("s")) {
            bool ok = false;
            const int index = value.trimmed().toInt(&ok);
            if (!ok || index < 0 || index >= shared_.size())
                return {};
            return shared_.at(index);
        }
        if (type == QLatin1String("str"))
            return decodeEscapes(value);
        if (type == QLatin1String("d")) {
            // An ISO 8601 date, read as a .xls date cell reads.
            const QDateTime at = QDateTime::fromString(value.trimmed(), Qt::ISODate);
            if (!at.isValid())
                return value;
            if (at.time() == QTime(0, 0))
                return at.toString(QStringLiteral("yyyy-MM-dd"));
            return at.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
        }
        if (type == QLatin1String("b"))
            return QVariant(value.trimmed() == QLatin1String("1") || value.trimmed() == QLatin1String("true"));
        if (type == QLatin1String("e"))
            return {};
        bool ok = false;
        const double d = value.trimmed().toDouble(&ok);
        if (!ok)
            return value;
        return dateKind == DateKind::None ? QVariant(d) : dateText(d, dateKind, date1904_);
    }

    ZipArchive zip_;
    QStringList sheetNames_;
    QStringList sheetParts_;
    QStringList shared_;
    QList<DateKind> styleDates_;   // by cell format index
    bool date1904_ = false;         // dates count from 1904 (workbooks made on old Macs)
};

// --- .xls -------------------------------------------------------------------

// Little-endian numbers in the bytes; 0 (or all ones for u32) past the end.
quint64 bytesAt(QByteArrayView b, qint64 at, int count)
{
    quint64 v = 0;
    for (int i = count - 1; i >= 0; --i)
        v = (v << 8) | quint8(b.at(qsizetype(at + i)));
    return v;
}
quint16 u16(QByteArrayView b, qint64 at)
{
    return at >= 0 && at + 2 <= b.size() ? quint16(bytesAt(b, at, 2)) : 0;
}
quint32 u32(QByteArrayView b, qint64 at)
{
    return at >= 0 && at + 4 <= b.size() ? quint32(bytesAt(b, at, 4)) : 0xFFFFFFFF;
}
double f64(QByteArrayView b, qint64 at)
{
    if (at < 0 || at + 8 > b.size())
        return 0;
    const quint64 bits = bytesAt(b, at, 8);
    double d = 0;
    std::memcpy(&d, &bits, sizeof d);
    return d;
}

// The "Workbook" (BIFF8) or "Book" (BIFF5) stream of a compound file.
class CompoundFile {
public:
    enum class Status { Found, NoWorkbook, Damaged };

    static QByteArray workbookStream(const QByteArray& file, Status* status)
    {
        *status = Status::Damaged;
        if (file.size() < 512)
            return {};
        const int shift = u16(file, 0x1E);
        const int miniShift = u16(file, 0x20);
        if (shift < 9 || shift > 16 || miniShift < 1 || miniShift >= shift)
            return {};
        const qint64 sectorSize = qint64(1) << shift;
        auto sector = [&](quint32 n) { return file.mid(qsizetype((qint64(n) + 1) * sectorSize), qsizetype(sectorSize)); };
        auto readChain = [&](const QList<quint32>& sectors) {
            QByteArray out;
            for (quint32 n : sectors)
                out += sector(n);
            return out;
        };

        // The sector table, from the sector list in the header and its continuation.
        QList<quint32> fatSectors;
        for (int i = 0; i < 109; ++i) {
            const quint32 n = u32(file, 0x4C + i * 4);
            if (n < 0xFFFFFFFA)
                fatSectors << n;
        }
        QSet<quint32> seenDifat;
        for (quint32 d = u32(file, 0x44); d < 0xFFFFFFFA && !seenDifat.contains(d); d = u32(sector(d), sectorSize - 4)) {
            seenDifat.insert(d);
            const QByteArray ds = sector(d);
            if (ds.isEmpty())
                break;
            for (qint64 i = 0; i + 4 < sectorSize; i += 4) {
                const quint32 n = u32(ds, i);
                if (n < 0xFFFFFFFA)
                    fatSectors << n;
            }
        }
        QList<quint32> fat;
        QSet<quint32> seenFat;
        for (quint32 n : fatSectors) {
            if (seenFat.contains(n))
                continue;
            seenFat.insert(n);
            const QByteArray fs = sector(n);
            for (qint64 i = 0; i + 4 <= fs.size(); i += 4)
                fat << u32(fs, i);
        }

        const QByteArray dir = readChain(chain(fat, u32(file, 0x30)));
        quint32 miniStart = 0xFFFFFFFE;
        for (qint64 at = 0; at + 128 <= dir.size(); at += 128) {
            const int nameBytes = qMin<int>(u16(dir, at + 0x40), 64);
            const QString name =
                nameBytes >= 2 ? QString::fromUtf16(reinterpret_cast<const char16_t*>(dir.constData() + at), nameBytes / 2 - 1)
                               : QString();
            const int type = int(quint8(dir.at(at + 0x42)));
            const quint32 start = u32(dir, at + 0x74);
            const quint32 size = u32(dir, at + 0x78);
            if (type == 5) {
                miniStart = start;
                continue;
            }
            if (type != 2 || (name != QLatin1String("Workbook") && name != QLatin1String("Book")))
                continue;
            QByteArray data;
            if (size >= u32(file, 0x38)) {
                data = readChain(chain(fat, start));
            } else {
                // A small stream lies in the mini stream, in sectors of its own table.
                const QByteArray mini = readChain(chain(fat, miniStart));
                const QByteArray miniFatBytes = readChain(chain(fat, u32(file, 0x3C)));
                QList<quint32> miniFat;
                for (qint64 i = 0; i + 4 <= miniFatBytes.size(); i += 4)
                    miniFat << u32(miniFatBytes, i);
                const qint64 miniSize = qint64(1) << miniShift;
                for (quint32 n : chain(miniFat, start))
                    data += mini.mid(qsizetype(qint64(n) * miniSize), qsizetype(miniSize));
            }
            if (data.size() < qsizetype(size))
                return {};
            *status = Status::Found;
            return data.left(qsizetype(size));
        }
        *status = Status::NoWorkbook;
        return {};
    }

private:
    // The sectors of a chain, each once; empty when the chain leaves the table.
    static QList<quint32> chain(const QList<quint32>& table, quint32 start)
    {
        QList<quint32> out;
        QSet<quint32> seen;
        for (quint32 s = start; s < 0xFFFFFFFA; s = table.value(qsizetype(s), 0xFFFFFFFE)) {
            if (qsizetype(s) >= table.size() || seen.contains(s))
                return {};
            seen.insert(s);
            out << s;
        }
        return out;
    }
};

// The records of a BIFF stream from a position: type and body.
class BiffRecords {
public:
    BiffRecords(const QByteArray& stream, qint64 at)
        : stream_(stream)
        , next_(at)
    {
    }
    bool next()
    {
        if (next_ < 0 || next_ + 4 > stream_.size())
            return false;
        type_ = u16(stream_, next_);
        const qint64 length = u16(stream_, next_ + 2);
        body_ = QByteArrayView(stream_).sliced(qsizetype(next_ + 4),
                                               qsizetype(qMin<qint64>(length, qint64(stream_.size()) - next_ - 4)));
        next_ += 4 + length;
        return true;
    }
    quint16 type() const { return type_; }
    QByteArrayView body() const { return body_; }
    // The current body followed by the bodies of the CONTINUE records right after it.
    QList<QByteArrayView> withContinues()
    {
        QList<QByteArrayView> parts{body_};
        while (next_ + 4 <= stream_.size() && u16(stream_, next_) == 0x003C && next())
            parts << body_;
        return parts;
    }

private:
    const QByteArray& stream_;
    qint64 next_;
    quint16 type_ = 0;
    QByteArrayView body_;
};

// Eight-bit texts of a BIFF5 workbook, in the workbook's code page (GBK on a Chinese
// system); BIFF8 keeps its texts as UTF-16 with the high bytes left out where zero.
class CodePage {
public:
    explicit CodePage(int codePage = 1252)
    {
        QByteArray name;
        switch (codePage) {
        case 367:
        case 1200:
            break;
        case 10000:
        case 32768:
            name = "MACINTOSH";
            break;
        case 32769:
            name = "CP1252";
            break;
        default:
            name = "CP" + QByteArray::number(codePage);
            break;
        }
        if (!name.isEmpty())
            cd_ = iconv_open("UTF-16LE", name.constData());
    }
    ~CodePage()
    {
        if (cd_ != iconv_t(-1))
            iconv_close(cd_);
    }
    CodePage(const CodePage&) = delete;
    CodePage& operator=(const CodePage&) = delete;

    QString decode(QByteArrayView bytes) const
    {
        if (cd_ == iconv_t(-1) || bytes.isEmpty())
            return QString::fromLatin1(bytes);
        QByteArray out(bytes.size() * 4 + 4, Qt::Uninitialized);
        char* in = const_cast<char*>(bytes.data());
        size_t inLeft = size_t(bytes.size());
        char* o = out.data();
        size_t outLeft = size_t(out.size());
        iconv(cd_, nullptr, nullptr, nullptr, nullptr);
        while (inLeft > 0) {
            if (iconv(cd_, &in, &inLeft, &o, &outLeft) == size_t(-1)) {
                if (errno == E2BIG)
                    break;
                // A byte the code page does not know stands for itself.
                ++in;
                --inLeft;
                if (outLeft >= 2) {
                    *o++ = char(quint8(in[-1]));
                    *o++ = 0;
                    outLeft -= 2;
                }
            }
        }
        return QString::fromUtf16(reinterpret_cast<const char16_t*>(out.constData()),
                                  qsizetype(out.size() - qsizetype(outLeft)) / 2);
    }

private:
    iconv_t cd_ = iconv_t(-1);
};

// Reads the fields of a record (with its CONTINUE records) in order. Texts may be cut
// across record boundaries: where they are, the next record starts with a new flags byte.
class BiffReader {
public:
    BiffReader(QList<QByteArrayView> parts, bool biff8, const CodePage& codePage)
        : parts_(std::move(parts))
        , biff8_(biff8)
        , codePage_(codePage)
    {
    }
    explicit BiffReader(QByteArrayView body, bool biff8, const CodePage& codePage)
        : BiffReader(QList<QByteArrayView>{body}, biff8, codePage)
    {
    }

    bool ok() const { return ok_; }
    bool atEnd()
    {
        settle();
        return part_ >= parts_.size();
    }
    quint8 u8()
    {
        settle();
        if (part_ >= parts_.size()) {
            ok_ = false;
            return 0;
        }
        return quint8(parts_[part_].at(pos_++));
    }
    quint16 u16v()
    {
        const quint8 low = u8();
        const quint8 high = u8();
        return quint16(low | (high << 8));
    }
    quint32 u32v()
    {
        const quint16 low = u16v();
        const quint16 high = u16v();
        return quint32(low) | (quint32(high) << 16);
    }
    void skip(qint64 n)
    {
        while (n > 0 && ok_) {
            settle();
            if (part_ >= parts_.size()) {
                ok_ = false;
                return;
            }
            const qint64 step = qMin<qint64>(n, parts_[part_].size() - pos_);
            pos_ += step;
            n -= step;
        }
    }

    // A text: BIFF8 a length, flags and UTF-16 or compressed characters (with rich-text
    // runs and phonetic data skipped); BIFF5 a length and bytes in the code page.
    QString string(bool shortLength)
    {
        const int count = shortLength ? u8() : u16v();
        if (!biff8_) {
            QByteArray bytes;
            for (int i = 0; i < count && ok_; ++i)
                bytes.append(char(u8()));
            return codePage_.decode(bytes);
        }
        const quint8 flags = u8();
        const int runs = (flags & 0x08) ? u16v() : 0;
        const quint32 extra = (flags & 0x04) ? u32v() : 0;
        const QString text = characters(count, flags & 0x01);
        skip(qint64(runs) * 4);
        skip(extra);
        return text;
    }

private:
    void settle()
    {
        while (part_ < parts_.size() && pos_ >= parts_[part_].size()) {
            ++part_;
            pos_ = 0;
        }
    }

    QString characters(int count, bool wide)
    {
        QString out;
        qint64 left = count;
        bool first = true;
        while (left > 0 && ok_) {
            if (part_ < parts_.size() && pos_ >= parts_[part_].size()) {
                // Characters go on in the next record, which starts with their flags.
                ++part_;
                pos_ = 0;
                if (part_ >= parts_.size()) {
                    ok_ = false;
                    break;
                }
                wide = quint8(parts_[part_].at(pos_++)) & 0x01;
                continue;
            }
            if (part_ >= parts_.size()) {
                ok_ = false;
                break;
            }
            const QByteArrayView here = parts_[part_].sliced(pos_);
            if (first) {
                out.reserve(qsizetype(qMin<qint64>(left, here.size())));
                first = false;
            }
            if (wide) {
                const qint64 n = qMin<qint64>(left, here.size() / 2);
                if (n == 0) {   // a lone byte: damaged, skip it
                    pos_ = parts_[part_].size();
                    continue;
                }
                for (qint64 i = 0; i < n; ++i)
                    out += QChar(char16_t(quint8(here.at(i * 2)) | (quint8(here.at(i * 2 + 1)) << 8)));
                pos_ += n * 2;
                left -= n;
            } else {
                const qint64 n = qMin<qint64>(left, here.size());
                out += QString::fromLatin1(here.first(qsizetype(n)));
                pos_ += n;
                left -= n;
            }
        }
        return out;
    }

    QList<QByteArrayView> parts_;
    bool biff8_;
    const CodePage& codePage_;
    qsizetype part_ = 0;
    qsizetype pos_ = 0;
    bool ok_ = true;
};

// A number stored in the RK form: an integer or the high half of a double, maybe
// divided by 100.
double rkValue(quint32 rk)
{
    double d = 0;
    if (rk & 0x02) {
        d = double(qint32(rk) >> 2);
    } else {
        const quint64 bits = quint64(rk & 0xFFFFFFFC) << 32;
        std::memcpy(&d, &bits, sizeof d);
    }
    return (rk & 0x01) ? d / 100.0 : d;
}

class XlsWorkbook : public Workbook {
public:
    explicit XlsWorkbook(const QString& path)
        : Workbook(Format::Xls, path)
    {
        const QString name = fileNameOf(path);
        QFile f(path);
        if (!f.open(QIODevice::ReadOnly))
            fail(WorkbookError::Kind::NotAWorkbook, QStringLiteral("不是Excel工作簿：") + name);
        if (f.size() > MaxXlsBytes)
            tooLarge(name);
        const QByteArray file = f.readAll();
        f.close();
        CompoundFile::Status status = CompoundFile::Status::Damaged;
        stream_ = CompoundFile::workbookStream(file, &status);
        if (status == CompoundFile::Status::NoWorkbook)
            fail(WorkbookError::Kind::NotAWorkbook, QStringLiteral("不是Excel工作簿：") + name);
        if (status != CompoundFile::Status::Found)
            fail(WorkbookError::Kind::Unreadable, QStringLiteral("无法读取工作簿：") + name);
        readGlobals(name);
    }

    QStringList sheetNames() const override { return sheetNames_; }

protected:
    CellList readCells(int sheetIndex) const override
    {
        const QString sheet = sheetNames_.value(sheetIndex);
        BiffRecords records(stream_, sheetAt_.value(sheetIndex, -1));
        if (!records.next() || records.type() != 0x0809)
            fail(WorkbookError::Kind::Unreadable, QStringLiteral("无法读取工作表：") + sheet);
        CellList cells;
        int depth = 1;                      // a chart inside the sheet has a BOF and EOF of its own
        std::pair<int, int> pendingText(-1, -1);   // a formula whose text result follows
        auto put = [&](int row, int col, const QVariant& value) {
            if (col >= MaxColumns)
                fail(WorkbookError::Kind::Unreadable, QStringLiteral("工作表已损坏：") + sheet);
            addCell(cells, row, col, value, sheet);
        };
        while (records.next()) {
            const quint16 type = records.type();
            if (type == 0x0809) {
                ++depth;
                continue;
            }
            if (type == 0x000A) {
                if (--depth == 0)
                    break;
                continue;
            }
            if (depth != 1)
                continue;
            const QByteArrayView b = records.body();
            const int row = u16(b, 0);
            const int col = u16(b, 2);
            const int xf = u16(b, 4);
            switch (type) {
            case 0x00FD:   // LABELSST
                if (b.size() >= 10)
                    put(row, col, shared_.value(qsizetype(u32(b, 6))));
                break;
            case 0x0204:   // LABEL
            case 0x00D6: { // RSTRING
                if (b.size() < 8)
                    break;
                BiffReader in(b.sliced(6), biff8_, *codePage_);
                put(row, col, in.string(false));
                break;
            }
            case 0x0203:   // NUMBER
                if (b.size() >= 14)
                    put(row, col, number(f64(b, 6), xf));
                break;
            case 0x027E:   // RK
                if (b.size() >= 10)
                    put(row, col, number(rkValue(u32(b, 6)), xf));
                break;
            case 0x00BD: { // MULRK: several RK cells of one row
                const qsizetype n = (b.size() - 6) / 6;
                for (qsizetype i = 0; i < n; ++i)
                    put(row, col + int(i), number(rkValue(u32(b, 6 + i * 6)), u16(b, 4 + i * 6)));
                break;
            }
            case 0x0205:   // BOOLERR: a boolean, or an error (read as empty)
                if (b.size() >= 8 && quint8(b.at(7)) == 0)
                    put(row, col, QVariant(quint8(b.at(6)) != 0));
                break;
            case 0x0006:   // FORMULA: its last result
                pendingText = {-1, -1};
                if (b.size() < 14)
                    break;
                if (u16(b, 12) == 0xFFFF) {
                    switch (quint8(b.at(6))) {
                    case 0:   // a text, in the STRING record that follows
                        pendingText = {row, col};
                        break;
                    case 1:
                        put(row, col, QVariant(quint8(b.at(8)) != 0));
                        break;
                    default:   // an error or an empty text
                        break;
                    }
                } else {
                    const double d = f64(b, 6);
                    if (std::isfinite(d))
                        put(row, col, number(d, xf));
                }
                break;
            case 0x0207:   // STRING: the text result of the formula before it
                if (pendingText.first >= 0) {
                    BiffReader in(records.withContinues(), biff8_, *codePage_);
                    put(pendingText.first, pendingText.second, in.string(false));
                    pendingText = {-1, -1};
                }
                break;
            default:
                break;
            }
        }
        return cells;
    }

private:
    void readGlobals(const QString& name)
    {
        BiffRecords records(stream_, 0);
        if (!records.next() || records.type() != 0x0809 || records.body().size() < 4)
            fail(WorkbookError::Kind::Unreadable, QStringLiteral("无法读取工作簿：") + name);
        const quint16 version = u16(records.body(), 0);
        if (version != 0x0600 && version != 0x0500)
            fail(WorkbookError::Kind::Unreadable, QStringLiteral("不支持的Excel文件版本：") + name);
        biff8_ = version == 0x0600;
        codePage_ = std::make_unique<CodePage>(1252);
        QHash<int, DateKind> custom;
        QList<int> xfFormats;
        while (records.next()) {
            const quint16 type = records.type();
            const QByteArrayView b = records.body();
            if (type == 0x000A)
                break;
            switch (type) {
            case 0x002F:   // FILEPASS
                fail(WorkbookError::Kind::Unreadable, QStringLiteral("工作簿设有密码，不能读取：") + name);
            case 0x0042:   // CODEPAGE
                if (!biff8_)
                    codePage_ = std::make_unique<CodePage>(u16(b, 0));
                break;
            case 0x0022:   // DATEMODE
                date1904_ = u16(b, 0) == 1;
                break;
            case 0x041E: { // FORMAT
                BiffReader in(records.withContinues(), biff8_, *codePage_);
                const int id = in.u16v();
                const QString code = in.string(!biff8_);
                custom.insert(id, customDateKind(code));
                break;
            }
            case 0x00E0:   // XF
                xfFormats << u16(b, 2);
                break;
            case 0x00FC: { // SST
                BiffReader in(records.withContinues(), biff8_, *codePage_);
                in.u32v();
                const quint32 unique = in.u32v();
                for (quint32 i = 0; i < unique && in.ok() && !in.atEnd(); ++i) {
                    if (shared_.size() >= MaxSharedStrings)
                        tooLarge(name);
                    shared_ << in.string(false);
                }
                break;
            }
            case 0x0085: { // BOUNDSHEET: only worksheets are offered
                if (b.size() < 7)
                    break;
                BiffReader in(b.sliced(6), biff8_, *codePage_);
                const QString sheet = in.string(true);
                if (quint8(b.at(5)) == 0) {
                    sheetNames_ << sheet;
                    sheetAt_ << qint64(u32(b, 0));
                }
                break;
            }
            default:
                break;
            }
        }
        for (int id : std::as_const(xfFormats))
            xfDates_ << (custom.contains(id) ? custom.value(id) : builtInDateKind(id));
    }

    QVariant number(double d, int xf) const
    {
        const DateKind kind = xfDates_.value(xf, DateKind::None);
        return kind == DateKind::None ? QVariant(d) : dateText(d, kind, date1904_);
    }

    QByteArray stream_;
    bool biff8_ = true;
    bool date1904_ = false;
    std::unique_ptr<CodePage> codePage_;
    QStringList sheetNames_;
    QList<qint64> sheetAt_;
    QStringList shared_;
    QList<DateKind> xfDates_;   // by cell format index
};

} // namespace

// ---------------------------------------------------------------------------

WorkbookError::WorkbookError(Kind kind, const QString& message)
    : std::runtime_error(message.toStdString())
    , kind_(kind)
    , message_(message)
{
}

QString workbookCellText(const QVariant& cell)
{
    if (cell.isNull() || !cell.isValid())
        return {};
    switch (cell.metaType().id()) {
    case QMetaType::Double: {
        const double d = cell.toDouble();
        // Fifteen significant digits: what the sheet shows, without binary noise
        // (0.1+0.2 gives "0.3"); codes and barcodes keep all their digits.
        QString s = QString::number(d, 'g', 15);
        if (s.contains(QLatin1Char('e'))) {
            s = QString::number(d, 'f', std::fabs(d) >= 1.0 ? 0 : 12);
            if (s.contains(QLatin1Char('.'))) {
                while (s.endsWith(QLatin1Char('0')))
                    s.chop(1);
                if (s.endsWith(QLatin1Char('.')))
                    s.chop(1);
            }
        }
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
    const QByteArray head = f.read(8);
    f.close();
    static const QByteArray ole("\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1", 8);
    if (head == ole)
        return Format::Xls;
    if (head.startsWith(QByteArray("PK\x03\x04", 4))) {
        ZipArchive zip(path);
        if (zip.isOpen() && !workbookPart(zip).isEmpty())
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
        return std::make_unique<XlsWorkbook>(path);
    return std::make_unique<XlsxWorkbook>(path);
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
    fail(WorkbookError::Kind::NoSuchSheet, QStringLiteral("工作簿中没有名为“") + name + QStringLiteral("”的工作表"));
}

QString importSheetName(const QString& path)
{
    return QFileInfo(path).completeBaseName();
}

WorkbookSheet readImportSheet(const QString& path)
{
    return Workbook::open(path)->sheet(importSheetName(path));
}

bool workbookCellIsBlank(const QVariant& cell)
{
    return workbookCellText(cell).trimmed().isEmpty();
}

std::optional<Money> workbookCellNumber(const QVariant& cell)
{
    if (cell.metaType().id() == QMetaType::Double)
        return Money::fromDoubleChecked(cell.toDouble());
    const std::optional<Money> m = Money::parse(workbookCellText(cell).trimmed());
    if (!m || m->abs().toDouble() >= Money::MaxExactDouble)
        return std::nullopt;
    return m;
}
