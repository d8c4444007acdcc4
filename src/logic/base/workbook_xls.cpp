// The .xls reader: BIFF5 and BIFF8 workbooks in a compound file.

#include "logic/base/workbook_detail.h"

#include <QFile>
#include <QHash>
#include <QSet>
#include <cerrno>
#include <cmath>
#include <cstring>
#include <iconv.h>

using namespace workbook_detail;

namespace {

// Little-endian numbers in the bytes; 0 (or all ones for u32) past the end.
quint64 bytesAt(QByteArrayView b, qint64 at, int count)
{
    // Assembles count bytes from the highest address down, so the byte at `at` ends up lowest:
    // bytes 34 12 read as 0x1234. It checks no range itself; u16, u32 and f64 check it before
    // calling.
    quint64 v = 0;
    for (int i = count - 1; i >= 0; --i)
        v = (v << 8) | quint8(b.at(qsizetype(at + i)));
    return v;
}
quint16 u16(QByteArrayView b, qint64 at)
{
    // Out of range, a negative offset included, gives 0, which callers meet as a zero length or
    // field.
    return at >= 0 && at + 2 <= b.size() ? quint16(bytesAt(b, at, 2)) : 0;
}
quint32 u32(QByteArrayView b, qint64 at)
{
    // Out of range gives all ones, which is at or above 0xFFFFFFFA, so a sector number read past
    // the end acts as an end or free marker, never as a real sector.
    return at >= 0 && at + 4 <= b.size() ? quint32(bytesAt(b, at, 4)) : 0xFFFFFFFF;
}
double f64(QByteArrayView b, qint64 at)
{
    if (at < 0 || at + 8 > b.size())
        return 0;
    // The eight bytes are reinterpreted as an IEEE 754 double through memcpy rather than through a
    // cast pointer.
    const quint64 bits = bytesAt(b, at, 8);
    double d = 0;
    std::memcpy(&d, &bits, sizeof d);
    return d;
}

// The "Workbook" (BIFF8) or "Book" (BIFF5) stream of a compound file.
class CompoundFile {
public:
    enum class Status { Found, NoWorkbook, Damaged };

    // Status starts as Damaged, so every early return reports a damaged file. Only finding the
    // entry, or walking the whole directory without one, changes it. The steps are: read the
    // header, build the sector table, read the directory chain, then take the first matching
    // stream, from the mini stream when it is under the header's cutoff size.
    static QByteArray workbookStream(const QByteArray& file, Status* status)
    {
        *status = Status::Damaged;
        // A compound file header is 512 bytes; anything shorter has no header to read.
        if (file.size() < 512)
            return {};
        // The header gives the sector and mini sector sizes as powers of two. Shifts outside 9 to
        // 16, or a mini sector not smaller than a sector, are rejected before they are used to
        // shift.
        const int shift = u16(file, 0x1E);
        const int miniShift = u16(file, 0x20);
        if (shift < 9 || shift > 16 || miniShift < 1 || miniShift >= shift)
            return {};
        const qint64 sectorSize = qint64(1) << shift;
        // Sector n starts one sector into the file because the header fills the first sector-sized
        // block: with shift 9, sector 0 is at byte 512 and sector 3 at byte 2048. mid clips at the
        // file end, so a sector past it is short or empty.
        auto sector = [&](quint32 n) { return file.mid(qsizetype((qint64(n) + 1) * sectorSize), qsizetype(sectorSize)); };
        // Joins the sectors of a chain in order; a sector cut short by the file end gives a short
        // result, which the size check below catches.
        auto readChain = [&](const QList<quint32>& sectors) {
            QByteArray out;
            for (quint32 n : sectors)
                out += sector(n);
            return out;
        };

        // The sector table, from the sector list in the header and its continuation.
        QList<quint32> fatSectors;
        // The header lists up to 109 sector-table sectors; numbers at or above 0xFFFFFFFA mark
        // unused slots and are skipped.
        for (int i = 0; i < 109; ++i) {
            const quint32 n = u32(file, 0x4C + i * 4);
            if (n < 0xFFFFFFFA)
                fatSectors << n;
        }
        QSet<quint32> seenDifat;
        // Follows the chain of further sector-list sectors. The last four bytes of each hold the
        // next one's number, which is why the inner loop stops before them. The seen set stops a
        // chain that loops back on itself.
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
        // A sector listed twice is read once, so a repeated entry cannot double the table.
        for (quint32 n : fatSectors) {
            if (seenFat.contains(n))
                continue;
            seenFat.insert(n);
            const QByteArray fs = sector(n);
            for (qint64 i = 0; i + 4 <= fs.size(); i += 4)
                fat << u32(fs, i);
        }

        // The directory is the chain that starts at the sector named in the header.
        const QByteArray dir = readChain(chain(fat, u32(file, 0x30)));
        quint32 miniStart = 0xFFFFFFFE;
        // Each directory entry is 128 bytes: a UTF-16 name whose byte length, counting its
        // terminating null, sits at 0x40, the type at 0x42, the start sector at 0x74 and the size
        // at 0x78. A length of 10 gives a 4-character name.
        for (qint64 at = 0; at + 128 <= dir.size(); at += 128) {
            const int nameBytes = qMin<int>(u16(dir, at + 0x40), 64);
            const QString name =
                nameBytes >= 2 ? QString::fromUtf16(reinterpret_cast<const char16_t*>(dir.constData() + at), nameBytes / 2 - 1)
                               : QString();
            const int type = int(quint8(dir.at(at + 0x42)));
            const quint32 start = u32(dir, at + 0x74);
            const quint32 size = u32(dir, at + 0x78);
            // Type 5 is the root entry, whose chain is the mini stream. In a compound file it is
            // entry 0, so its start is known before any stream entry is met.
            if (type == 5) {
                miniStart = start;
                continue;
            }
            // Only stream entries (type 2) named "Workbook" or "Book" are taken; the first one
            // found wins.
            if (type != 2 || (name != QLatin1String("Workbook") && name != QLatin1String("Book")))
                continue;
            QByteArray data;
            // Streams at or above the header's cutoff size live in regular sectors; smaller ones
            // are read from the mini stream.
            if (size >= u32(file, 0x38)) {
                data = readChain(chain(fat, start));
            } else {
                // A small stream lies in the mini stream, in sectors of its own table.
                const QByteArray mini = readChain(chain(fat, miniStart));
                // The mini sector table is itself a chain of regular sectors, starting at the
                // sector named in the header.
                const QByteArray miniFatBytes = readChain(chain(fat, u32(file, 0x3C)));
                QList<quint32> miniFat;
                for (qint64 i = 0; i + 4 <= miniFatBytes.size(); i += 4)
                    miniFat << u32(miniFatBytes, i);
                const qint64 miniSize = qint64(1) << miniShift;
                // Mini sector n lies at n times the mini sector size within the mini stream: with
                // shift 6, mini sector 5 starts at byte 320.
                for (quint32 n : chain(miniFat, start))
                    data += mini.mid(qsizetype(qint64(n) * miniSize), qsizetype(miniSize));
            }
            // A chain shorter than the stated size means a broken table or a cut file and is
            // reported as Damaged. A longer one is trimmed to the size, since the last sector is
            // padded.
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
        // Numbers at or above 0xFFFFFFFA end the chain. A number beyond the table, or one already
        // seen, makes the whole result empty, so a looping or stray chain yields nothing instead
        // of running on.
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
    // Holds a reference to the stream, which must outlive the reader; XlsWorkbook passes its own
    // stream_ member. `at` is the offset of the first record header.
    BiffRecords(const QByteArray& stream, qint64 at)
        : stream_(stream)
        , next_(at)
    {
    }
    bool next()
    {
        // A record header is a 16-bit type and a 16-bit body length. A negative start, or fewer
        // than four bytes left, ends the records.
        if (next_ < 0 || next_ + 4 > stream_.size())
            return false;
        type_ = u16(stream_, next_);
        const qint64 length = u16(stream_, next_ + 2);
        // The body is clipped to the bytes left in the stream, but next_ still moves by the stated
        // length. A record cut off at the end is thus returned once, and the next call stops.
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
        // Peeks at the next record's type without taking it. Only CONTINUE records (0x003C)
        // directly after are joined, so the record after them is still returned by the next call
        // to next.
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
    // Maps the BIFF code page number to an iconv name: 10000 and 32768 to MACINTOSH, 32769 to
    // CP1252, any other to "CP" plus the number (936 gives "CP936"). For 367 and 1200 no converter
    // is opened and decode falls back to Latin-1. The same happens when iconv_open fails, since it
    // then returns iconv_t(-1).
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
    // Copying is disabled because the object owns the iconv handle, which the destructor closes.
    CodePage(const CodePage&) = delete;
    CodePage& operator=(const CodePage&) = delete;

    QString decode(QByteArrayView bytes) const
    {
        if (cd_ == iconv_t(-1) || bytes.isEmpty())
            return QString::fromLatin1(bytes);
        // Four output bytes per input byte leave room for two UTF-16 units per byte.
        QByteArray out(bytes.size() * 4 + 4, Qt::Uninitialized);
        char* in = const_cast<char*>(bytes.data());
        size_t inLeft = size_t(bytes.size());
        char* o = out.data();
        size_t outLeft = size_t(out.size());
        // Resets the converter's shift state, since one handle serves every decode call.
        iconv(cd_, nullptr, nullptr, nullptr, nullptr);
        while (inLeft > 0) {
            // On an invalid or incomplete sequence iconv stops at the offending byte. The loop
            // then writes that byte as the UTF-16 unit of the same value and goes on after it.
            // E2BIG, a full buffer, ends the conversion with what was written.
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
        // The length in UTF-16 units is the number of bytes written, halved.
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
    // Parts are a record body and its CONTINUE bodies in order; reads run from the end of one part
    // into the next, except inside the characters of a BIFF8 text. The code page passed in must
    // outlive the reader.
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

    // Once any read runs past the last part, ok stays false and further reads return zeros.
    bool ok() const { return ok_; }
    bool atEnd()
    {
        settle();
        return part_ >= parts_.size();
    }
    // settle first steps over used-up parts, so a field starting exactly at a record boundary is
    // read from the next record.
    quint8 u8()
    {
        settle();
        if (part_ >= parts_.size()) {
            ok_ = false;
            return 0;
        }
        return quint8(parts_[part_].at(pos_++));
    }
    // Fields are little-endian, and each byte may come from a different part.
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
    // Skips across parts; running out of data clears ok.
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
        // The length counts characters, not bytes: three wide characters have count 3 and six
        // bytes of data.
        const int count = shortLength ? u8() : u16v();
        if (!biff8_) {
            QByteArray bytes;
            for (int i = 0; i < count && ok_; ++i)
                bytes.append(char(u8()));
            return codePage_.decode(bytes);
        }
        // Flag 0x01 marks two-byte characters. 0x04 adds a 32-bit size of phonetic data that
        // follows the text. 0x08 adds a 16-bit count of four-byte rich-text runs that come after
        // the characters. Both counts precede the characters.
        const quint8 flags = u8();
        const int runs = (flags & 0x08) ? u16v() : 0;
        const quint32 extra = (flags & 0x04) ? u32v() : 0;
        const QString text = characters(count, flags & 0x01);
        skip(qint64(runs) * 4);
        skip(extra);
        return text;
    }

private:
    // Moves on while the current part is used up, leaving part_ equal to the part count once all
    // are.
    void settle()
    {
        while (part_ < parts_.size() && pos_ >= parts_[part_].size()) {
            ++part_;
            pos_ = 0;
        }
    }

    // Unlike settle, a step to the next part here first reads that part's leading byte as a new
    // flags byte, because a text split by CONTINUE restarts its flags; only the wide bit is used.
    // A text begun wide in one record may thus go on compressed in the next.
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
                // Reserves for at most the characters the first part can hold, one unit each.
                out.reserve(qsizetype(qMin<qint64>(left, here.size())));
                first = false;
            }
            // Wide characters are two bytes, low byte first. Compressed ones are one byte, the low
            // byte of a code point below 256, so Latin-1 decoding gives them exactly.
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
    // With bit 0x02 set, the top 30 bits are a signed integer, shifted arithmetically so negatives
    // stay negative. Otherwise the 32 bits, with the two flag bits cleared, are the high half of a
    // double whose low half is zero. Bit 0x01 divides either by 100: (12345 << 2) | 3 = 0xC0E7
    // gives 123.45.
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
    // Reads the whole file at once, which the size limit bounds, pulls out the workbook stream and
    // reads the global records. Each failure throws WorkbookError through fail or tooLarge, so
    // construction either throws or leaves the stream, sheets and formats read.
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
        // NoWorkbook, a compound file without such a stream, is reported apart from a damaged
        // file.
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
        // An index out of range gives an empty name and offset -1, on which the first next fails.
        // It ends in the same error as an offset that does not point at a BOF record (0x0809).
        const QString sheet = sheetNames_.value(sheetIndex);
        BiffRecords records(stream_, sheetAt_.value(sheetIndex, -1));
        if (!records.next() || records.type() != 0x0809)
            fail(WorkbookError::Kind::Unreadable, QStringLiteral("无法读取工作表：") + sheet);
        CellList cells;
        // depth counts BOF (0x0809) against EOF (0x000A) records. Only records at depth 1 belong
        // to the sheet itself, and the EOF that brings depth to 0 ends it.
        int depth = 1;                      // a chart inside the sheet has a BOF and EOF of its own
        std::pair<int, int> pendingText(-1, -1);   // a formula whose text result follows
        // Columns come from 16-bit fields, so one at or above Excel's column limit marks a damaged
        // sheet; rows, at most 65535, always fit MaxRows.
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
            // Cell records start with row, column and cell format index. These are read for every
            // record, and u16 gives 0 where a body is too short.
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
                // The text follows the six-byte cell header and has a 16-bit length.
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
                // A MULRK body is the row, the first column, six bytes per cell (format index,
                // then RK value) and the last column. With three cells that is 4 + 18 + 2 = 24
                // bytes, and (24 - 6) / 6 gives 3.
                const qsizetype n = (b.size() - 6) / 6;
                for (qsizetype i = 0; i < n; ++i)
                    put(row, col + int(i), number(rkValue(u32(b, 6 + i * 6)), u16(b, 4 + i * 6)));
                break;
            }
            case 0x0205:   // BOOLERR: a boolean, or an error (a cell without a value)
                // Byte 7 zero means byte 6 is a boolean; otherwise byte 6 is an error code and the
                // cell gets workbookNoValue.
                if (b.size() >= 8)
                    put(row, col, quint8(b.at(7)) == 0 ? QVariant(quint8(b.at(6)) != 0) : workbookNoValue());
                break;
            case 0x0006:   // FORMULA: its last result
                // Every formula clears a pending text, so a STRING record goes only to the latest
                // formula that asked for one.
                pendingText = {-1, -1};
                if (b.size() < 14)
                    break;
                // When the last two of the eight result bytes are 0xFFFF, the result is not a
                // double: byte 6 names its kind and byte 8 holds a boolean's value.
                if (u16(b, 12) == 0xFFFF) {
                    switch (quint8(b.at(6))) {
                    case 0:   // a text, in the STRING record that follows
                        pendingText = {row, col};
                        break;
                    case 1:
                        put(row, col, QVariant(quint8(b.at(8)) != 0));
                        break;
                    case 2:   // an error
                        put(row, col, workbookNoValue());
                        break;
                    default:   // an empty text
                        break;
                    }
                } else {
                    const double d = f64(b, 6);
                    // A finite result goes through the cell format, so a formula yielding a date
                    // shows as one; infinities and NaN become no value.
                    put(row, col, std::isfinite(d) ? number(d, xf) : workbookNoValue());
                }
                break;
            case 0x0207:   // STRING: the text result of the formula before it
                if (pendingText.first >= 0) {
                    // The text may go on into CONTINUE records, each starting with a fresh flags
                    // byte.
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
        // The globals start at the beginning of the stream with a BOF record whose first field is
        // the version: 0x0600 for BIFF8, 0x0500 for BIFF5.
        BiffRecords records(stream_, 0);
        if (!records.next() || records.type() != 0x0809 || records.body().size() < 4)
            fail(WorkbookError::Kind::Unreadable, QStringLiteral("无法读取工作簿：") + name);
        const quint16 version = u16(records.body(), 0);
        if (version != 0x0600 && version != 0x0500)
            fail(WorkbookError::Kind::Unreadable, QStringLiteral("不支持的Excel文件版本：") + name);
        biff8_ = version == 0x0600;
        // Code page 1252 holds until a CODEPAGE record says otherwise.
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
                // fail never returns, so this case does not fall through into the next.
                fail(WorkbookError::Kind::Unreadable, QStringLiteral("工作簿设有密码，不能读取：") + name);
            case 0x0042:   // CODEPAGE
                // Only BIFF5 texts are eight-bit. Texts are decoded as they are read, so a
                // CODEPAGE record applies only to texts after it.
                if (!biff8_)
                    codePage_ = std::make_unique<CodePage>(u16(b, 0));
                break;
            case 0x0022:   // DATEMODE
                date1904_ = u16(b, 0) == 1;
                break;
            case 0x041E: { // FORMAT
                // A FORMAT record is a format id and its code; BIFF5 gives the code an eight-bit
                // length, BIFF8 a sixteen-bit one.
                BiffReader in(records.withContinues(), biff8_, *codePage_);
                const int id = in.u16v();
                const QString code = in.string(!biff8_);
                // Every code is kept, date or not, so a custom format reusing a built-in id
                // overrides the built-in meaning below.
                custom.insert(id, customDateKind(code));
                break;
            }
            case 0x00E0:   // XF
                // The XF's format id is at byte 2. XF records come in index order, so a position
                // in this list is the cell format index that cell records use.
                xfFormats << u16(b, 2);
                break;
            case 0x00FC: { // SST
                BiffReader in(records.withContinues(), biff8_, *codePage_);
                // The first count, of all uses, is dropped. The unique count bounds the loop,
                // which also ends when reading fails or the data runs out.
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
                // The name follows the six-byte header, the stream offset and two bytes of which
                // the second is the sheet type. It has an eight-bit length.
                const QString sheet = in.string(true);
                if (quint8(b.at(5)) == 0) {
                    sheetNames_ << sheet;
                    // The stream offset of the sheet's BOF record. Names and offsets are appended
                    // together so their indexes match.
                    sheetAt_ << qint64(u32(b, 0));
                }
                break;
            }
            default:
                break;
            }
        }
        // Runs after all records, so formats defined after some XF records still count.
        for (int id : std::as_const(xfFormats))
            xfDates_ << (custom.contains(id) ? custom.value(id) : builtInDateKind(id));
    }

    QVariant number(double d, int xf) const
    {
        // A format index without an XF record counts as a plain number.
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

std::unique_ptr<Workbook> workbook_detail::openXlsWorkbook(const QString& path)
{
    return std::make_unique<XlsWorkbook>(path);
}
