/*
 * Reads an .xlsx in two passes. minizip extracts the shared-string XML and the first sheet's XML,
 * then the shared strings are parsed into a list and the sheet's cells into a map keyed by row and
 * column. The shared strings must be read before the sheet, because text cells hold an index into
 * that list. The row and column counts grow to one past the highest cell that has a value.
 */
#pragma once

// A small reader of .xlsx files for tests: the cells of the first sheet with their kind
// ("s" text, "n" number, "b" boolean) and text.

#include <QByteArray>
#include <QHash>
#include <QString>
#include <QStringList>
#include <QXmlStreamReader>
#include <minizip/unzip.h>

struct XlsxCell {
    QString kind;
    QString text;
};

class XlsxSheet {
public:
    // A file that cannot be opened leaves ok false and the sheet empty.
    explicit XlsxSheet(const QString& path)
    {
        unzFile zip = unzOpen(path.toLocal8Bit().constData());
        if (!zip)
            return;
        const QByteArray shared = entry(zip, "xl/sharedStrings.xml");
        const QByteArray sheet = entry(zip, "xl/worksheets/sheet1.xml");
        unzClose(zip);
        // ok depends on the sheet alone. Without sharedStrings.xml, text cells still appear, but
        // with empty text.
        ok_ = !sheet.isEmpty();
        readShared(shared);
        readSheet(sheet);
    }

    bool ok() const { return ok_; }
    int rows() const { return rows_; }
    int columns() const { return cols_; }
    // Row and column from 0.
    XlsxCell cell(int row, int col) const { return cells_.value(qMakePair(row, col)); }
    QString text(int row, int col) const { return cell(row, col).text; }
    QStringList rowTexts(int row) const
    {
        QStringList out;
        for (int c = 0; c < cols_; ++c)
            out << text(row, c);
        return out;
    }

private:
    static QByteArray entry(unzFile zip, const char* name)
    {
        // A missing entry, or one that cannot be opened, gives an empty array.
        if (unzLocateFile(zip, name, 0) != UNZ_OK || unzOpenCurrentFile(zip) != UNZ_OK)
            return {};
        QByteArray out;
        char buf[8192];
        int n = 0;
        // Reads in 8192-byte chunks until the reader returns 0, or a negative error, keeping what
        // was read so far.
        while ((n = unzReadCurrentFile(zip, buf, sizeof buf)) > 0)
            out.append(buf, n);
        unzCloseCurrentFile(zip);
        return out;
    }

    void readShared(const QByteArray& xml)
    {
        QXmlStreamReader r(xml);
        QString cur;
        bool inSi = false;
        while (!r.atEnd()) {
            r.readNext();
            if (r.isStartElement() && r.name() == QLatin1String("si")) {
                inSi = true;
                cur.clear();
            } else if (r.isStartElement() && r.name() == QLatin1String("t") && inSi) {
                // A shared string is the concatenation of all its t elements, so rich-text runs
                // are joined into one text.
                cur += r.readElementText();
            } else if (r.isEndElement() && r.name() == QLatin1String("si")) {
                inSi = false;
                shared_ << cur;
            }
        }
    }

    void readSheet(const QByteArray& xml)
    {
        QXmlStreamReader r(xml);
        QString ref, kind;
        while (!r.atEnd()) {
            r.readNext();
            if (r.isStartElement() && r.name() == QLatin1String("c")) {
                ref = r.attributes().value(QLatin1String("r")).toString();
                kind = r.attributes().value(QLatin1String("t")).toString();
            } else if (r.isStartElement() && r.name() == QLatin1String("v")) {
                const QString v = r.readElementText();
                int col = 0, i = 0;
                // Column letters count in base 26 from 1, e.g. "AB12" gives 1 × 26 + 2 = 28, then
                // 27 after the decrement below, and row 11.
                while (i < ref.size() && ref.at(i).isLetter())
                    col = col * 26 + (ref.at(i++).unicode() - 'A' + 1);
                const int row = ref.mid(i).toInt() - 1;
                --col;
                XlsxCell c;
                // Shared, formula-text and inline texts are all reported as "s". A cell with no
                // type, or any other type, is reported as "n".
                if (kind == QLatin1String("s")) {
                    c = {QStringLiteral("s"), shared_.value(v.toInt())};
                } else if (kind == QLatin1String("b")) {
                    c = {QStringLiteral("b"), v};
                } else if (kind == QLatin1String("str") || kind == QLatin1String("inlineStr")) {
                    c = {QStringLiteral("s"), v};
                } else {
                    c = {QStringLiteral("n"), v};
                }
                // A second value for the same reference replaces the first.
                cells_.insert(qMakePair(row, col), c);
                rows_ = qMax(rows_, row + 1);
                cols_ = qMax(cols_, col + 1);
            }
        }
    }

    bool ok_ = false;
    QStringList shared_;
    QHash<QPair<int, int>, XlsxCell> cells_;
    int rows_ = 0;
    int cols_ = 0;
};
