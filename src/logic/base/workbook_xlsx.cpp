// The .xlsx reader: the Office Open XML package read with minizip, its parts streamed
// through QXmlStreamReader.

#include "logic/base/workbook_detail.h"

#include <QDateTime>
#include <QFile>
#include <QHash>
#include <QIODevice>
#include <QXmlStreamReader>
#include <minizip/unzip.h>

using namespace workbook_detail;

namespace {

// Excel writes characters that XML cannot hold as "_xHHHH_" (a line break as
// "_x000D_"), and a literal "_x" that looks like one as "_x005F_x...".
QString decodeEscapes(const QString& text)
{
    // A text without "_x" is returned as it is.
    if (!text.contains(QLatin1String("_x")))
        return text;
    auto hex = [](QChar c) {
        const char16_t u = c.unicode();
        return (u >= '0' && u <= '9') || (u >= 'a' && u <= 'f') || (u >= 'A' && u <= 'F');
    };
    QString out;
    out.reserve(text.size());
    for (qsizetype i = 0; i < text.size();) {
        // All seven characters "_xHHHH_" must be there, so i + 6 must be an index. "_x000D_" gives
        // a carriage return. "_x005F_x0041_" gives "_" then the literal "x0041_", because scanning
        // resumes after the first escape.
        if (text.at(i) == QLatin1Char('_') && i + 6 < text.size() && text.at(i + 1) == QLatin1Char('x') &&
            hex(text.at(i + 2)) && hex(text.at(i + 3)) && hex(text.at(i + 4)) && hex(text.at(i + 5)) &&
            text.at(i + 6) == QLatin1Char('_')) {
            // Four hex digits always fit in 16 bits, so toUShort cannot overflow here.
            out += QChar(char16_t(QStringView(text).mid(i + 2, 4).toUShort(nullptr, 16)));
            i += 7;
        } else {
            out += text.at(i++);
        }
    }
    return out;
}

// One part of the package, read as a stream: the XML reader pulls it as it goes, so a
// worksheet is never held whole in memory. Reading more than the limit fails.
class ZipEntryDevice : public QIODevice {
public:
    // Opens the archive's current entry, so the entry must have been located just before; stream
    // does this through has. When opening fails the device stays closed and failed reports true.
    ZipEntryDevice(unzFile zip, qint64 limit)
        : zip_(zip)
        , limit_(limit)
    {
        if (unzOpenCurrentFile(zip_) == UNZ_OK) {
            entryOpen_ = true;
            open(QIODevice::ReadOnly);
        }
    }
    // An entry not yet finished is closed here, so an early return or a throw while reading still
    // closes the entry.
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
        // unzCloseCurrentFile returns an error for a CRC mismatch found after the entry was read
        // through; an earlier read error also makes this false.
        return unzCloseCurrentFile(zip_) == UNZ_OK && !failed_;
    }

protected:
    qint64 readData(char* data, qint64 maxSize) override
    {
        if (failed_ || !entryOpen_)
            return -1;
        // Reads at most 1 MiB a call, which also keeps the count within minizip's unsigned size
        // argument.
        const int n = unzReadCurrentFile(zip_, data, unsigned(qMin<qint64>(maxSize, 1 << 20)));
        if (n < 0) {
            failed_ = true;
            return -1;
        }
        total_ += n;
        // stream already checks the size the entry declares. Counting the bytes actually inflated
        // also stops an entry whose header understates its size.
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

// Owns the minizip handle. Devices read from it, so it must outlive every device it hands out.
// Only one entry can be read at a time, because locating an entry moves the archive's current
// entry.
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
    // Locating the name also makes it the current entry, which stream relies on.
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
        // Throws before anything is inflated when the declared size is over the part limit.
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
        // The loop stops at the end and at a failure alike; the checks below tell the two apart.
        while ((n = device->read(buf, sizeof buf)) > 0)
            out.append(buf, qsizetype(n));
        // Going over the limit throws; any other read failure or a CRC mismatch gives nullopt.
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
    // Only the local name is compared, so a prefixed attribute such as r:id is found by "id".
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
    // Base "xl/" with target "worksheets/sheet1.xml" gives "xl/worksheets/sheet1.xml".
    // "../media/a.png" from the same base gives "media/a.png". "/xl/styles.xml" ignores the base
    // and gives "xl/styles.xml".
    const QString joined = target.startsWith(QLatin1Char('/')) ? target.mid(1) : baseFolder + target;
    for (const QString& p : joined.split(QLatin1Char('/'), Qt::SkipEmptyParts)) {
        // A ".." above the package root is dropped rather than climbing out of it; "." segments
        // are ignored.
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
            // External targets, such as links to other files, are not parts of the package.
            if (attribute(r, QLatin1StringView("TargetMode")) == QLatin1String("External"))
                continue;
            const QString part = resolvePart(baseFolder, attribute(r, QLatin1StringView("Target")));
            // A repeated id or type keeps the last relationship.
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
    // The package's own relationships are relative to the package root, hence the empty folder.
    if (const auto rels = zip.read(QStringLiteral("_rels/.rels"))) {
        QHash<QString, QString> byType;
        readRelationships(*rels, QString(), &byType);
        const QString part = byType.value(QStringLiteral("officeDocument"));
        // A target missing from the zip is passed over in favour of the usual place.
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
    // Letters are base-26 digits with A = 1: "AB12" gives 1 * 26 + 2 = 28, so column 27. Lowercase
    // letters count too.
    int col = 0;
    int i = 0;
    for (; i < ref.size(); ++i) {
        const QChar c = ref.at(i).toUpper();
        if (c < QLatin1Char('A') || c > QLatin1Char('Z'))
            break;
        col = col * 26 + (c.unicode() - 'A' + 1);
        // Stops once past the limit, so a long run of letters cannot overflow; the caller rejects
        // the MaxColumns returned.
        if (col > MaxColumns)
            return MaxColumns;
    }
    // A reference without letters, such as "12" or an empty one, gives -1, which the caller takes
    // as the next column.
    return i == 0 ? -1 : col - 1;
}

// The text of a string item (<si> or <is>): its <t> elements and the <t> of its runs,
// without the phonetic guides, with Excel's escapes decoded.
QString readStringItem(QXmlStreamReader& r)
{
    QString text;
    // The element the reader stands on when called is read to its end, so the same code serves
    // <si> and <is>.
    const QString end = r.name().toString();
    while (!r.atEnd()) {
        r.readNext();
        if (r.isStartElement()) {
            // Phonetic guides hold <t> elements of their own, so each is skipped whole. The other
            // <t>, directly in the item or in its <r> runs, are joined in order.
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

class XlsxWorkbook : public Workbook {
public:
    // After the zip opens, the body finds the workbook part and reads its relationships and sheet
    // list, then the shared strings and cell formats. It throws WorkbookError at the first
    // failure, but a missing shared strings or styles part just leaves that table empty.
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
        // The workbook part's folder with its slash: "xl/workbook.xml" gives "xl/", and a part at
        // the root gives an empty folder.
        const QString folder = wbPart.contains(QLatin1Char('/')) ? wbPart.section(QLatin1Char('/'), 0, -2) + QLatin1Char('/')
                                                                  : QString();
        const auto wbXml = zip_.read(wbPart);
        if (!wbXml)
            fail(WorkbookError::Kind::Unreadable, QStringLiteral("无法读取工作簿：") + name);
        // A part's relationships lie in _rels beside it: "xl/workbook.xml" has
        // "xl/_rels/workbook.xml.rels". Without them every sheet maps to an empty part name and
        // fails when read.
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
                // Both "1" and "true" count, as an XML boolean allows.
                date1904_ = d == QLatin1String("1") || d.compare(QLatin1String("true"), Qt::CaseInsensitive) == 0;
            } else if (r.isStartElement() && r.name() == QLatin1String("sheet")) {
                sheetNames_ << attribute(r, QLatin1StringView("name"));
                // Names and parts are appended together, so index i matches in both; a sheet whose
                // relationship is missing gets an empty part.
                sheetParts_ << rels.value(attribute(r, QLatin1StringView("id")));
            }
        }
        if (r.hasError())
            fail(WorkbookError::Kind::Unreadable, QStringLiteral("工作簿已损坏：") + name);

        // The part named by the relationships, or else the usual name beside the workbook.
        QString sharedPart = byType.value(QStringLiteral("sharedStrings"));
        if (sharedPart.isEmpty())
            sharedPart = folder + QStringLiteral("sharedStrings.xml");
        // Streamed rather than read whole, since the table can be large. Without this part, cells
        // of type "s" find no string and become empty.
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
            // The limit is checked first, so an oversized part is reported as too large rather
            // than as damaged.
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
            // Only the xf elements inside cellXfs are the formats that a cell's s attribute counts
            // through; this flag keeps out those of cellStyleXfs.
            bool inCellXfs = false;
            while (!s.atEnd()) {
                s.readNext();
                // Custom formats are looked up as each xf is read, so a numFmt counts only when it
                // comes before cellXfs.
                if (s.isStartElement() && s.name() == QLatin1String("numFmt")) {
                    custom.insert(attribute(s, QLatin1StringView("numFmtId")).toInt(),
                                  customDateKind(attribute(s, QLatin1StringView("formatCode"))));
                } else if (s.isStartElement() && s.name() == QLatin1String("cellXfs")) {
                    inCellXfs = true;
                } else if (s.isEndElement() && s.name() == QLatin1String("cellXfs")) {
                    inCellXfs = false;
                } else if (inCellXfs && s.isStartElement() && s.name() == QLatin1String("xf")) {
                    const int id = attribute(s, QLatin1StringView("numFmtId")).toInt();
                    // A position in the list is the cell format index: the third xf in cellXfs is
                    // style 2.
                    styleDates_ << (custom.contains(id) ? custom.value(id) : builtInDateKind(id));
                    // Skips the xf's children, such as its alignment, so none is taken for another
                    // element.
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
        // An index out of range gives an empty part name, which matches no entry, so it fails like
        // a missing part.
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
                // Row numbers in the file start at 1, so r="5" gives row 4; a row without r
                // follows the previous one. The column resets, so a first cell without a reference
                // lands in column 0.
                row = rr.isEmpty() ? row + 1 : rr.toInt() - 1;
                col = -1;
                if (row < 0 || row >= MaxRows)
                    fail(WorkbookError::Kind::Unreadable, QStringLiteral("工作表已损坏：") + name);
            } else if (r.name() == QLatin1String("c")) {
                const QString ref = attribute(r, QLatin1StringView("r"));
                const int refCol = columnOfReference(ref);
                // A cell without a reference takes the column after the previous cell in its row.
                col = refCol >= 0 ? refCol : col + 1;
                // A cell before any <row> element goes into the first row.
                if (row < 0)
                    row = 0;
                if (col >= MaxColumns)
                    fail(WorkbookError::Kind::Unreadable, QStringLiteral("工作表已损坏：") + name);
                // A missing or unreadable s gives 0; a style beyond the table reads as
                // DateKind::None.
                const int style = attribute(r, QLatin1StringView("s")).toInt();
                addCell(cells, row, col, readCell(r, attribute(r, QLatin1StringView("t")), styleDates_.value(style)),
                        part);
            }
        }
        // As with the shared strings, the limit is checked before the reader's error.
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
        // Reads the children of <c> up to its end tag, so the caller's loop resumes after the
        // cell. It then chooses the value by the type t: inline text, errors and formulas without
        // results first, then shared, formula and ISO date texts, booleans, and numbers.
        QString value;
        QString inlineText;
        bool hasInline = false;
        bool formula = false;
        bool hasValue = false;
        while (!r.atEnd()) {
            r.readNext();
            if (r.isStartElement()) {
                if (r.name() == QLatin1String("v")) {
                    value = r.readElementText();
                    hasValue = true;
                } else if (r.name() == QLatin1String("f")) {
                    formula = true;
                    r.skipCurrentElement();
                } else if (r.name() == QLatin1String("is")) {
                    inlineText = readStringItem(r);
                    hasInline = true;
                } else
                    r.skipCurrentElement();
            } else if (r.isEndElement() && r.name() == QLatin1String("c")) {
                break;
            }
        }
        // An inline string keeps its text in <is>, not in <v>.
        if (type == QLatin1String("inlineStr"))
            return hasInline ? QVariant(inlineText) : QVariant();
        if (type == QLatin1String("e"))
            return workbookNoValue();
        // A formula saved without its result (as some programs write workbooks) shows a
        // value the file does not hold; only a text formula's saved result may be empty.
        if (formula && (!hasValue || (type != QLatin1String("str") && value.trimmed().isEmpty())))
            return workbookNoValue();
        // A cell with no <v> leaves value null, giving a null QVariant that addCell drops.
        if (value.isNull())
            return {};
        if (type == QLatin1String("s")) {
            bool ok = false;
            const int index = value.trimmed().toInt(&ok);
            // A non-numeric or out-of-range index gives no cell rather than an error.
            if (!ok || index < 0 || index >= shared_.size())
                return {};
            return shared_.at(index);
        }
        if (type == QLatin1String("str"))
            return decodeEscapes(value);
        if (type == QLatin1String("d")) {
            // An ISO 8601 date, read as a .xls date cell reads.
            const QDateTime at = QDateTime::fromString(value.trimmed(), Qt::ISODate);
            // A value that does not parse as an ISO date is kept as its text.
            if (!at.isValid())
                return value;
            // A time of exactly midnight gives the date alone.
            if (at.time() == QTime(0, 0))
                return at.toString(QStringLiteral("yyyy-MM-dd"));
            return at.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
        }
        // "1" or "true" is true, anything else false.
        if (type == QLatin1String("b"))
            return QVariant(value.trimmed() == QLatin1String("1") || value.trimmed() == QLatin1String("true"));
        // Cells without a type, or of another type such as "n", are numbers. One that does not
        // parse stays text, and one with a date format goes through dateText.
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

} // namespace

bool workbook_detail::isXlsxPackage(const QString& path)
{
    // The same search for a workbook part that the reader makes; a file that is not a zip fails to
    // open.
    ZipArchive zip(path);
    return zip.isOpen() && !workbookPart(zip).isEmpty();
}

std::unique_ptr<Workbook> workbook_detail::openXlsxWorkbook(const QString& path)
{
    return std::make_unique<XlsxWorkbook>(path);
}
