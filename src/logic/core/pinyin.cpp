/*
 * Turns text into pinyin initials: the text is re-encoded to GBK one character at a time, the
 * bytes are walked as digits, letters or two-byte codes, and each code is looked up in a table of
 * ascending code ranges, one letter per range.
 */
#include "logic/core/pinyin.h"

#include <cerrno>
#include <iconv.h>

namespace {

// The GBK bytes of the text; characters GBK lacks become "?".
QByteArray toGbk(const QString& text)
{
    QByteArray out;
    iconv_t cd = iconv_open("GBK", "UTF-8");
    if (cd == iconv_t(-1))
        return text.toLatin1();   // no converter: ASCII still works
    out.reserve(text.size() * 2);
    // Converting each code point on its own means an unconvertible character becomes a single '?'
    // instead of stopping the rest of the text.
    const QList<uint> codePoints = text.toUcs4();
    for (uint cp : codePoints) {
        if (cp < 0x80) {
            out.append(char(cp));
            continue;
        }
        QByteArray in = QString::fromUcs4(reinterpret_cast<const char32_t*>(&cp), 1).toUtf8();
        char buf[8];
        char* inPtr = in.data();
        size_t inLeft = size_t(in.size());
        char* outPtr = buf;
        size_t outLeft = sizeof buf;
        // Resets the converter's shift state so nothing from the previous character carries over.
        iconv(cd, nullptr, nullptr, nullptr, nullptr);
        // A failure, or input left over once the eight-byte buffer is full, marks the character
        // with '?'.
        if (iconv(cd, &inPtr, &inLeft, &outPtr, &outLeft) == size_t(-1) || inLeft != 0)
            out.append('?');
        else
            out.append(buf, int(sizeof buf - outLeft));
    }
    iconv_close(cd);
    return out;
}

struct Range {
    int from;
    int to;
    char letter;
};

constexpr Range ranges[] = {
    {45217, 45252, 'A'}, {45253, 45760, 'B'}, {45761, 46317, 'C'}, {46318, 46825, 'D'}, {46826, 47009, 'E'},
    {47010, 47296, 'F'}, {47297, 47613, 'G'}, {47614, 48118, 'H'}, {48119, 49061, 'J'}, {49062, 49323, 'K'},
    {49324, 49895, 'L'}, {49896, 50370, 'M'}, {50371, 50613, 'N'}, {50614, 50621, 'O'}, {50622, 50905, 'P'},
    {50906, 51386, 'Q'}, {51387, 51445, 'R'}, {51446, 52217, 'S'}, {52218, 52697, 'T'}, {52698, 52979, 'W'},
    {52980, 53640, 'X'}, {53641, 54480, 'Y'}, {54481, 55289, 'Z'},
};

} // namespace

QString getPinyinInitial(unsigned char first, unsigned char second)
{
    // The two bytes read as one big-endian number; the ranges ascend and adjoin, so only a code
    // below the first range or above the last gives ''.
    const int code = int(first) * 256 + int(second);
    for (const Range& r : ranges) {
        if (code >= r.from && code <= r.to)
            return QString(QLatin1Char(r.letter));
    }
    return QString();
}

QString getPinyinInitialsOfBytes(const QByteArray& bytes)
{
    QString out;
    int i = 0;
    while (i < bytes.size()) {
        const unsigned char b = static_cast<unsigned char>(bytes.at(i));
        if (b >= '0' && b <= '9') {
            out.append(QLatin1Char(char(b)));
            ++i;
        } else if ((b >= 'a' && b <= 'z') || (b >= 'A' && b <= 'Z')) {
            out.append(QChar(char16_t(b)).toUpper());
            ++i;
        } else {
            // A lone last byte pairs with nothing (a zero byte).
            const unsigned char next = i + 1 < bytes.size() ? static_cast<unsigned char>(bytes.at(i + 1)) : 0;
            out.append(getPinyinInitial(b, next));
            // After a lone last byte this steps past the end, and the loop then stops.
            i += 2;
        }
    }
    return out;
}

QString getPinyinInitials(const QString& text)
{
    return getPinyinInitialsOfBytes(toGbk(text));
}
