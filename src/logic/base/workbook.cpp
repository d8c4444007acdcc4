#include "logic/base/workbook.h"

#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QSet>
#include <QXmlStreamReader>
#include <cmath>
#include <cstring>
#include <freexl.h>
#include <minizip/unzip.h>

namespace {

// Excel's own limits; a reference beyond them marks a damaged file.
constexpr int MaxRows = 1048576;
constexpr int MaxColumns = 16384;

[[noreturn]] void fail(WorkbookError::Kind kind, const QString& message)
{
    throw WorkbookError(kind, message);
}

QString fileNameOf(const QString& path)
{
    return QFileInfo(path).fileName();
}

// Puts a cell into a sparse grid, growing it as needed.
void putCell(QList<QVariantList>& grid, int row, int column, const QVariant& value)
{
    if (value.isNull())
        return;
    if (value.metaType().id() == QMetaType::QString && value.toString().isEmpty())
        return;
    if (row >= grid.size())
        grid.resize(row + 1);
    QVariantList& cells = grid[row];
    if (column >= cells.size())
        cells.resize(column + 1);
    cells[column] = value;
}

// --- .xlsx --------------------------------------------------------------------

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

    // The entry's bytes; nullopt when there is no such entry or it cannot be read.
    std::optional<QByteArray> read(const QString& name) const
    {
        if (!has(name) || unzOpenCurrentFile(zip_) != UNZ_OK)
            return std::nullopt;
        QByteArray out;
        char buf[16384];
        int n = 0;
        while ((n = unzReadCurrentFile(zip_, buf, sizeof buf)) > 0) {
            out.append(buf, n);
            // A worksheet of an import is small; refuse what could only be a bomb.
            if (out.size() > 512 * 1024 * 1024) {
                n = -1;
                break;
            }
        }
        const int closed = unzCloseCurrentFile(zip_);
        if (n < 0 || closed != UNZ_OK)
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
// without the phonetic guides.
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
                text += r.readElementText();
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
        if (const auto sst = zip_.read(sharedPart)) {
            QXmlStreamReader s(*sst);
            while (!s.atEnd()) {
                s.readNext();
                if (s.isStartElement() && s.name() == QLatin1String("si"))
                    shared_ << readStringItem(s);
            }
            if (s.hasError())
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
    QList<QVariantList> readGrid(int sheetIndex) const override
    {
        const QString name = fileNameOf(path());
        const auto xml = zip_.read(sheetParts_.value(sheetIndex));
        if (!xml)
            fail(WorkbookError::Kind::Unreadable, QStringLiteral("无法读取工作表：") + sheetNames_.value(sheetIndex));

        QList<QVariantList> grid;
        QXmlStreamReader r(*xml);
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
                putCell(grid, row, col, readCell(r, attribute(r, QLatin1StringView("t")), styleDates_.value(style)));
            }
        }
        if (r.hasError())
            fail(WorkbookError::Kind::Unreadable, QStringLiteral("工作表已损坏：") + name);
        return grid;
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
            return value;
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

// FreeXL leaves formula cells empty. Their last results are stored in the file beside
// the formulas; this reads them from the workbook stream of the compound file, so that a
// price or a name that a formula works out is imported as the sheet shows it. Anything
// that cannot be read here leaves the cells as FreeXL gave them.
class XlsFormulaResults {
public:
    // The results by row and column of the worksheet of that name.
    static QHash<QPair<int, int>, QVariant> read(const QString& path, const QString& sheetName)
    {
        QFile f(path);
        if (!f.open(QIODevice::ReadOnly) || f.size() > qint64(256) * 1024 * 1024)
            return {};
        const QByteArray file = f.readAll();
        const QByteArray stream = workbookStream(file);
        return stream.isEmpty() ? QHash<QPair<int, int>, QVariant>() : formulas(stream, sheetName);
    }

private:
    // Little-endian numbers in the bytes, read byte by byte.
    static quint64 bytesAt(const QByteArray& b, qint64 at, int count)
    {
        quint64 v = 0;
        for (int i = count - 1; i >= 0; --i)
            v = (v << 8) | quint8(b.at(qsizetype(at + i)));
        return v;
    }
    static quint16 u16(const QByteArray& b, qint64 at)
    {
        return at >= 0 && at + 2 <= b.size() ? quint16(bytesAt(b, at, 2)) : 0;
    }
    static quint32 u32(const QByteArray& b, qint64 at)
    {
        return at >= 0 && at + 4 <= b.size() ? quint32(bytesAt(b, at, 4)) : 0xFFFFFFFF;
    }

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

    // The "Workbook" stream of a compound file; empty when it cannot be found.
    static QByteArray workbookStream(const QByteArray& file)
    {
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
            for (qint64 i = 0; i + 4 < sectorSize; i += 4) {
                const quint32 n = u32(ds, i);
                if (n < 0xFFFFFFFA)
                    fatSectors << n;
            }
        }
        QList<quint32> fat;
        for (quint32 n : fatSectors) {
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
            if (size >= u32(file, 0x38)) {
                const QByteArray data = readChain(chain(fat, start));
                return data.size() >= qsizetype(size) ? data.left(qsizetype(size)) : QByteArray();
            }
            // A small stream lies in the mini stream, in sectors of its own table.
            const QByteArray mini = readChain(chain(fat, miniStart));
            const QByteArray miniFatBytes = readChain(chain(fat, u32(file, 0x3C)));
            QList<quint32> miniFat;
            for (qint64 i = 0; i + 4 <= miniFatBytes.size(); i += 4)
                miniFat << u32(miniFatBytes, i);
            const qint64 miniSize = qint64(1) << miniShift;
            QByteArray data;
            for (quint32 n : chain(miniFat, start))
                data += mini.mid(qsizetype(qint64(n) * miniSize), qsizetype(miniSize));
            return data.size() >= qsizetype(size) ? data.left(qsizetype(size)) : QByteArray();
        }
        return {};
    }

    // The text of a STRING record (a formula's text result).
    static QString stringRecord(const QByteArray& body)
    {
        const int count = u16(body, 0);
        if (body.size() < 3)
            return {};
        if (quint8(body.at(2)) & 0x01) {
            const int n = int(qMin<qint64>(count, (body.size() - 3) / 2));
            return QString::fromUtf16(reinterpret_cast<const char16_t*>(body.constData() + 3), n);
        }
        return QString::fromLatin1(body.constData() + 3, int(qMin<qint64>(count, body.size() - 3)));
    }

    static QHash<QPair<int, int>, QVariant> formulas(const QByteArray& stream, const QString& sheetName)
    {
        // The sheet's position from its entry in the workbook globals.
        qint64 sheetAt = -1;
        qint64 at = 0;
        while (at + 4 <= stream.size()) {
            const quint16 type = u16(stream, at);
            const quint16 length = u16(stream, at + 2);
            const QByteArray body = stream.mid(qsizetype(at + 4), length);
            at += 4 + length;
            if (type == 0x000A)
                break;
            if (type != 0x0085 || body.size() < 8)
                continue;
            const int count = quint8(body.at(6));
            const bool wide = quint8(body.at(7)) & 0x01;
            const QString name = wide ? QString::fromUtf16(reinterpret_cast<const char16_t*>(body.constData() + 8),
                                                           qMin<int>(count, int(body.size() - 8) / 2))
                                      : QString::fromLatin1(body.constData() + 8, qMin<int>(count, int(body.size() - 8)));
            if (name.compare(sheetName, Qt::CaseInsensitive) == 0) {
                sheetAt = u32(body, 0);
                break;
            }
        }
        QHash<QPair<int, int>, QVariant> out;
        if (sheetAt < 0 || sheetAt >= stream.size())
            return out;
        QPair<int, int> pendingText(-1, -1);   // a text result follows in a STRING record
        at = sheetAt;
        bool first = true;
        while (at + 4 <= stream.size()) {
            const quint16 type = u16(stream, at);
            const quint16 length = u16(stream, at + 2);
            const QByteArray body = stream.mid(qsizetype(at + 4), length);
            at += 4 + length;
            if (first) {
                first = false;
                if (type != 0x0809)   // the sheet starts with its BOF
                    return {};
                continue;
            }
            if (type == 0x000A)
                break;
            if (type == 0x0207 && pendingText.first >= 0) {
                out.insert(pendingText, stringRecord(body));
                pendingText = {-1, -1};
                continue;
            }
            if (type != 0x0006 || body.size() < 14)
                continue;
            const QPair<int, int> cell(u16(body, 0), u16(body, 2));
            if (u16(body, 12) == 0xFFFF) {
                switch (quint8(body.at(6))) {
                case 0:
                    pendingText = cell;
                    break;
                case 1:
                    out.insert(cell, QVariant(quint8(body.at(8)) != 0));
                    break;
                default:   // an error or an empty text
                    break;
                }
            } else {
                const quint64 bits = bytesAt(body, 6, 8);
                double d = 0;
                std::memcpy(&d, &bits, sizeof d);
                if (std::isfinite(d))
                    out.insert(cell, d);
            }
        }
        return out;
    }
};

class XlsWorkbook : public Workbook {
public:
    explicit XlsWorkbook(const QString& path)
        : Workbook(Format::Xls, path)
    {
        const QString name = fileNameOf(path);
        const int rc = freexl_open(QFile::encodeName(path).constData(), &handle_);
        if (rc != FREEXL_OK) {
            handle_ = nullptr;
            if (rc == FREEXL_BIFF_WORKBOOK_NOT_FOUND || rc == FREEXL_INVALID_CFBF_HEADER ||
                rc == FREEXL_CFBF_INVALID_SIGNATURE || rc == FREEXL_FILE_NOT_FOUND)
                fail(WorkbookError::Kind::NotAWorkbook, QStringLiteral("不是Excel工作簿：") + name);
            fail(WorkbookError::Kind::Unreadable, QStringLiteral("无法读取工作簿：") + name);
        }
        unsigned int info = 0;
        if (freexl_get_info(handle_, FREEXL_BIFF_PASSWORD, &info) == FREEXL_OK && info != FREEXL_BIFF_PLAIN)
            fail(WorkbookError::Kind::Unreadable, QStringLiteral("工作簿设有密码，不能读取：") + name);
        unsigned int count = 0;
        if (freexl_get_info(handle_, FREEXL_BIFF_SHEET_COUNT, &count) != FREEXL_OK)
            fail(WorkbookError::Kind::Unreadable, QStringLiteral("无法读取工作簿：") + name);
        for (unsigned int i = 0; i < count && i < 0xFFFF; ++i) {
            const char* sheet = nullptr;
            if (freexl_get_worksheet_name(handle_, static_cast<unsigned short>(i), &sheet) != FREEXL_OK)
                fail(WorkbookError::Kind::Unreadable, QStringLiteral("无法读取工作簿：") + name);
            sheetNames_ << QString::fromUtf8(sheet ? sheet : "");
        }
    }
    ~XlsWorkbook() override
    {
        if (handle_)
            freexl_close(handle_);
    }

    QStringList sheetNames() const override { return sheetNames_; }

protected:
    QList<QVariantList> readGrid(int sheetIndex) const override
    {
        const QString sheet = sheetNames_.value(sheetIndex);
        if (freexl_select_active_worksheet(handle_, static_cast<unsigned short>(sheetIndex)) != FREEXL_OK)
            fail(WorkbookError::Kind::Unreadable, QStringLiteral("无法读取工作表：") + sheet);
        unsigned int rows = 0;
        unsigned short columns = 0;
        if (freexl_worksheet_dimensions(handle_, &rows, &columns) != FREEXL_OK)
            fail(WorkbookError::Kind::Unreadable, QStringLiteral("无法读取工作表：") + sheet);
        QList<QVariantList> grid;
        for (unsigned int row = 0; row < rows && row < unsigned(MaxRows); ++row) {
            for (unsigned short col = 0; col < columns; ++col) {
                FreeXL_CellValue v;
                if (freexl_get_cell_value(handle_, row, col, &v) != FREEXL_OK)
                    fail(WorkbookError::Kind::Unreadable, QStringLiteral("无法读取工作表：") + sheet);
                QVariant cell;
                switch (v.type) {
                case FREEXL_CELL_INT:
                    cell = double(v.value.int_value);
                    break;
                case FREEXL_CELL_DOUBLE:
                    cell = v.value.double_value;
                    break;
                case FREEXL_CELL_TEXT:
                case FREEXL_CELL_SST_TEXT:
                case FREEXL_CELL_DATE:
                case FREEXL_CELL_DATETIME:
                case FREEXL_CELL_TIME:
                    cell = QString::fromUtf8(v.value.text_value ? v.value.text_value : "");
                    break;
                default:
                    break;
                }
                putCell(grid, int(row), int(col), cell);
            }
        }
        // The results of formulas, where FreeXL left the cells empty.
        const auto results = XlsFormulaResults::read(path(), sheet);
        for (auto it = results.cbegin(); it != results.cend(); ++it) {
            const int row = it.key().first;
            const int col = it.key().second;
            if (row < int(rows) && col < int(columns) &&
                (row >= grid.size() || col >= grid.at(row).size() || grid.at(row).at(col).isNull()))
                putCell(grid, row, col, it.value());
        }
        return grid;
    }

private:
    const void* handle_ = nullptr;
    QStringList sheetNames_;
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
    if (row < 0 || row >= rows.size() || column < 0)
        return {};
    const QVariantList& cells = rows.at(row);
    return column < cells.size() ? cells.at(column) : QVariant();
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
    WorkbookSheet s;
    s.name = name;
    int width = 0;
    int lastRow = -1;
    for (int r = 0; r < grid.size(); ++r) {
        const QVariantList& cells = grid.at(r);
        for (int c = int(cells.size()) - 1; c >= 0; --c) {
            if (!cells.at(c).isNull()) {
                width = qMax(width, c + 1);
                lastRow = r;
                break;
            }
        }
    }
    for (int c = 0; c < width; ++c) {
        const QString caption = grid.isEmpty() ? QString() : workbookCellText(grid.first().value(c));
        s.captions << (caption.isEmpty() ? QStringLiteral("F%1").arg(c + 1) : caption);
    }
    for (int r = 1; r <= lastRow; ++r) {
        QVariantList cells = grid.at(r);
        cells.resize(width);
        s.rows << cells;
    }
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
            return WorkbookSheet::fromGrid(names.at(i), readGrid(i));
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
