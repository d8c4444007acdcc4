#pragma once

// A tiny writer of .xls (BIFF8 in a compound file) for tests: one worksheet with text,
// number, boolean, date and formula cells. Texts go into the string table as they are (an
// empty text and a text holding a NUL included). Enough for the import reader to be tested on a real .xls
// made at test time; nothing else in the program writes .xls.

#include <QByteArray>
#include <QDateTime>
#include <QFile>
#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QtEndian>
#include <cstring>

namespace testxls {

inline void put16(QByteArray& b, quint16 v)
{
    char c[2];
    qToLittleEndian(v, c);
    b.append(c, 2);
}
inline void put32(QByteArray& b, quint32 v)
{
    char c[4];
    qToLittleEndian(v, c);
    b.append(c, 4);
}
inline void putDouble(QByteArray& b, double d)
{
    quint64 v = 0;
    std::memcpy(&v, &d, 8);
    char c[8];
    qToLittleEndian(v, c);
    b.append(c, 8);
}
inline void set32(QByteArray& b, int at, quint32 v) { qToLittleEndian(v, b.data() + at); }

inline void record(QByteArray& s, quint16 type, const QByteArray& body)
{
    put16(s, type);
    put16(s, quint16(body.size()));
    s.append(body);
}

// Text as UTF-16 with the "high byte" flag, the form of every string written here.
inline void putUtf16(QByteArray& b, const QString& text)
{
    b.append(char(0x01));
    for (QChar ch : text)
        put16(b, ch.unicode());
}

// A formula cell whose last result is the number, text, boolean or error given.
inline QVariant formula(const QVariant& result)
{
    return QVariantMap{{QStringLiteral("="), result}};
}

// An error cell ("#DIV/0!" is 0x07, "#N/A" 0x2A), alone or as a formula's last result.
inline QVariant error(quint8 code)
{
    return QVariantMap{{QStringLiteral("#"), int(code)}};
}

// The BIFF8 workbook stream: globals (BOF, code page, padding, SST, sheet entry, EOF)
// and one worksheet (BOF, dimensions, cells, EOF).
inline QByteArray workbookStream(const QString& sheetName, const QList<QVariantList>& rows)
{
    QStringList strings;
    QHash<QString, int> stringIndex;
    int width = 0;
    for (const QVariantList& r : rows) {
        width = qMax(width, int(r.size()));
        for (const QVariant& v : r) {
            if (v.metaType().id() == QMetaType::QString && !stringIndex.contains(v.toString())) {
                stringIndex.insert(v.toString(), int(strings.size()));
                strings << v.toString();
            }
        }
    }

    auto bof = [](quint16 kind) {
        QByteArray b;
        put16(b, 0x0600);   // BIFF8
        put16(b, kind);     // 0x0005 workbook globals, 0x0010 worksheet
        put16(b, 0x0DBB);
        put16(b, 0x07CC);
        put32(b, 0);
        put32(b, 0x00000006);
        return b;
    };

    QByteArray s;
    record(s, 0x0809, bof(0x0005));
    QByteArray cp;
    put16(cp, 0x04B0);   // UTF-16
    record(s, 0x0042, cp);
    QByteArray dm;
    put16(dm, 0);
    record(s, 0x0022, dm);   // dates from 1900
    // Filler records of a type no reader acts on, so that the stream is larger than the
    // compound file's small-stream cutoff (4096 bytes) and lies in ordinary sectors.
    for (int i = 0; i < 5; ++i)
        record(s, 0x0863, QByteArray(1000, '\0'));

    // Number formats: a custom date-and-time format, then the cell formats (XF): 16 plain
    // ones as Excel writes first, then a date (built-in format 14), the custom date and
    // time, and a time (built-in format 20).
    QByteArray format;
    put16(format, 164);
    const QString code = QStringLiteral("yyyy-mm-dd hh:mm:ss");
    put16(format, quint16(code.size()));
    putUtf16(format, code);
    record(s, 0x041E, format);
    for (quint16 ifmt : {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 14, 164, 20}) {
        QByteArray xf;
        put16(xf, 0);      // font
        put16(xf, ifmt);   // number format
        xf.append(QByteArray(16, '\0'));
        record(s, 0x00E0, xf);
    }

    // The string table: records of at most 8224 bytes, as Excel writes them. A string cut
    // by a record boundary goes on in a CONTINUE record that starts with its flags byte;
    // a string whose header does not fit starts in the next record.
    constexpr int MaxBody = 8224;
    QList<QByteArray> sst{QByteArray()};
    put32(sst.last(), quint32(strings.size()));
    put32(sst.last(), quint32(strings.size()));
    for (const QString& t : strings) {
        if (sst.last().size() + 3 > MaxBody)
            sst << QByteArray();
        put16(sst.last(), quint16(t.size()));
        sst.last().append(char(0x01));
        for (QChar ch : t) {
            if (sst.last().size() + 2 > MaxBody) {
                sst << QByteArray();
                sst.last().append(char(0x01));
            }
            put16(sst.last(), ch.unicode());
        }
    }
    record(s, 0x00FC, sst.first());
    for (qsizetype i = 1; i < sst.size(); ++i)
        record(s, 0x003C, sst.at(i));

    const int sheetEntryAt = int(s.size()) + 4;   // lbPlyPos of the BOUNDSHEET body
    QByteArray bs;
    put32(bs, 0);
    bs.append(char(0));   // visible
    bs.append(char(0));   // worksheet
    bs.append(char(sheetName.size()));
    putUtf16(bs, sheetName);
    record(s, 0x0085, bs);
    record(s, 0x000A, {});

    set32(s, sheetEntryAt, quint32(s.size()));
    record(s, 0x0809, bof(0x0010));
    QByteArray dim;
    put32(dim, 0);
    put32(dim, quint32(rows.size()));
    put16(dim, 0);
    put16(dim, quint16(width));
    put16(dim, 0);
    record(s, 0x0200, dim);
    for (int r = 0; r < rows.size(); ++r) {
        for (int c = 0; c < rows[r].size(); ++c) {
            const QVariant& v = rows[r][c];
            if (v.isNull())
                continue;
            QByteArray cell;
            put16(cell, quint16(r));
            put16(cell, quint16(c));
            put16(cell, 0);   // XF
            switch (v.metaType().id()) {
            case QMetaType::QString:
                put32(cell, quint32(stringIndex.value(v.toString())));
                record(s, 0x00FD, cell);   // LABELSST
                break;
            case QMetaType::Bool:
                cell.append(char(v.toBool() ? 1 : 0));
                cell.append(char(0));
                record(s, 0x0205, cell);   // BOOLERR
                break;
            case QMetaType::QVariantMap: {
                if (v.toMap().contains(QStringLiteral("#"))) {   // an error cell (see error())
                    cell.append(char(v.toMap().value(QStringLiteral("#")).toInt()));
                    cell.append(char(1));
                    record(s, 0x0205, cell);   // BOOLERR
                    break;
                }
                // A formula cell (see formula()): its last result, then a formula that
                // gives a number.
                const QVariant result = v.toMap().value(QStringLiteral("="));
                QByteArray text;
                if (result.metaType().id() == QMetaType::QVariantMap) {   // an error
                    cell.append(char(2));
                    cell.append(char(0));
                    cell.append(char(result.toMap().value(QStringLiteral("#")).toInt()));
                    cell.append(QByteArray(3, '\0'));
                    put16(cell, 0xFFFF);
                } else if (result.metaType().id() == QMetaType::QString) {
                    cell.append(char(0));   // a text result, in the STRING record that follows
                    cell.append(QByteArray(5, '\0'));
                    put16(cell, 0xFFFF);
                    put16(text, quint16(result.toString().size()));
                    putUtf16(text, result.toString());
                } else if (result.metaType().id() == QMetaType::Bool) {
                    cell.append(char(1));
                    cell.append(char(0));
                    cell.append(char(result.toBool() ? 1 : 0));
                    cell.append(QByteArray(3, '\0'));
                    put16(cell, 0xFFFF);
                } else {
                    putDouble(cell, result.toDouble());
                }
                put16(cell, 0);   // flags
                put32(cell, 0);
                QByteArray rgce;
                rgce.append(char(0x1F));   // a number constant
                putDouble(rgce, 0);
                put16(cell, quint16(rgce.size()));
                cell.append(rgce);
                record(s, 0x0006, cell);   // FORMULA
                if (!text.isEmpty())
                    record(s, 0x0207, text);   // STRING
                break;
            }
            case QMetaType::QDate:
            case QMetaType::QDateTime:
            case QMetaType::QTime: {
                // A date serial (days since 1899-12-30) with a date or time format.
                const int type = v.metaType().id();
                const QDateTime at = type == QMetaType::QDate ? v.toDate().startOfDay()
                                     : type == QMetaType::QTime ? QDateTime(QDate(1899, 12, 30), v.toTime())
                                                                : v.toDateTime();
                const double serial = double(QDate(1899, 12, 30).daysTo(at.date())) +
                                      double(at.time().msecsSinceStartOfDay()) / 86400000.0;
                cell[4] = char(type == QMetaType::QDate ? 16 : type == QMetaType::QDateTime ? 17 : 18);
                putDouble(cell, serial);
                record(s, 0x0203, cell);   // NUMBER
                break;
            }
            default:
                putDouble(cell, v.toDouble());
                record(s, 0x0203, cell);   // NUMBER
                break;
            }
        }
    }
    record(s, 0x000A, {});
    return s;
}

// The compound file: header, the FAT sectors, one directory sector, then the stream
// (up to some 7 MB: the header lists at most 109 FAT sectors).
inline QByteArray compoundFile(const QByteArray& stream)
{
    constexpr quint32 FreeSect = 0xFFFFFFFF, EndOfChain = 0xFFFFFFFE, FatSect = 0xFFFFFFFD, NoStream = 0xFFFFFFFF;
    QByteArray data = stream;
    if (data.size() % 512)
        data.append(QByteArray(512 - data.size() % 512, '\0'));
    const int dataSectors = int(data.size() / 512);
    int fatSectors = 1;
    while (fatSectors * 128 < fatSectors + 1 + dataSectors)
        ++fatSectors;
    const int dirSector = fatSectors;
    const int firstData = fatSectors + 1;

    QByteArray header;
    header.append("\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1", 8);
    header.append(QByteArray(16, '\0'));
    put16(header, 0x003E);
    put16(header, 0x0003);
    put16(header, 0xFFFE);
    put16(header, 0x0009);
    put16(header, 0x0006);
    header.append(QByteArray(6, '\0'));
    put32(header, 0);                     // directory sectors (version 3)
    put32(header, quint32(fatSectors));   // FAT sectors
    put32(header, quint32(dirSector));    // first directory sector
    put32(header, 0);
    put32(header, 0x1000);                // small-stream cutoff
    put32(header, EndOfChain);            // no mini FAT
    put32(header, 0);
    put32(header, EndOfChain);            // no DIFAT sectors
    put32(header, 0);
    for (int i = 0; i < 109; ++i)
        put32(header, i < fatSectors ? quint32(i) : FreeSect);

    QByteArray fat;
    for (int i = 0; i < fatSectors; ++i)
        put32(fat, FatSect);
    put32(fat, EndOfChain);   // the directory
    for (int i = 0; i < dataSectors; ++i)
        put32(fat, i + 1 < dataSectors ? quint32(firstData + i + 1) : EndOfChain);
    while (fat.size() < fatSectors * 512)
        put32(fat, FreeSect);

    auto entry = [&](const QString& name, quint8 type, quint32 child, quint32 start, quint32 size) {
        QByteArray e;
        for (QChar ch : name)
            put16(e, ch.unicode());
        e.append(QByteArray(64 - e.size(), '\0'));
        put16(e, quint16(name.isEmpty() ? 0 : (name.size() + 1) * 2));
        e.append(char(type));
        e.append(char(type ? 1 : 0));   // black
        put32(e, NoStream);
        put32(e, NoStream);
        put32(e, child);
        e.append(QByteArray(16 + 4 + 8 + 8, '\0'));
        put32(e, start);
        put32(e, size);
        put32(e, 0);
        return e;
    };
    QByteArray dir;
    dir += entry(QStringLiteral("Root Entry"), 5, 1, EndOfChain, 0);
    dir += entry(QStringLiteral("Workbook"), 2, NoStream, quint32(firstData), quint32(stream.size()));
    QByteArray unused = entry(QString(), 0, NoStream, 0, 0);
    dir += unused;
    dir += unused;

    return header + fat + dir + data;
}

// Writes the rows (the caption row first) as the only sheet of an .xls file.
// Cells: QString text, a number, bool, or a null QVariant for an empty cell.
inline bool writeXls(const QString& path, const QString& sheetName, const QList<QVariantList>& rows)
{
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return false;
    const QByteArray bytes = compoundFile(workbookStream(sheetName, rows));
    return f.write(bytes) == bytes.size();
}

} // namespace testxls
