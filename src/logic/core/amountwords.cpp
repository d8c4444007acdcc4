/*
 * Turns amounts into the capital-numeral text that documents print, and splits them into the digit
 * boxes of a voucher. The text form of getAmountInWords checks its input, makes a string of fen
 * digits and walks it left to right, asking digitToCapital and getCapitalUnit for each digit by
 * its position from the right. The Money form only formats the value and passes it on.
 * voucherDigits uses formatVoucherAmount and fills the boxes that VoucherDigits names and hands
 * out as report variables.
 */
#include "logic/core/amountwords.h"

QString digitToCapital(QChar digit)
{
    // Indexed by digit value, so the digit's code minus '0' picks its capital.
    static const QString capitals = QStringLiteral("零壹贰叁肆伍陆柒捌玖");
    if (digit >= QLatin1Char('0') && digit <= QLatin1Char('9'))
        return QString(capitals.at(digit.unicode() - '0'));
    return QString();
}

QString getCapitalUnit(int p)
{
    // Positions 3, 7, 11, ..., 27 close a group of four yuan digits and take the group word, or
    // nothing for the yuan; every other position falls to the cycle below.
    switch (p) {
    case 1: return QStringLiteral("分");
    case 2: return QStringLiteral("角");
    case 3: return QString();
    case 7: return QStringLiteral("万");
    case 11: return QStringLiteral("亿");
    case 15: return QStringLiteral("万亿");
    case 19: return QStringLiteral("亿亿");
    case 23: return QStringLiteral("万亿亿");
    case 27: return QStringLiteral("亿亿亿");
    default: break;
    }
    if (p < 4 || p > 30)
        return QString();
    // From position 4 upward 拾 佰 仟 repeat every four places: 8 gives 拾, 9 gives 佰, 10 gives 仟.
    switch (p % 4) {
    case 0: return QStringLiteral("拾");
    case 1: return QStringLiteral("佰");
    case 2: return QStringLiteral("仟");
    default: return QString();
    }
}

QString getAmountInWords(const QString& amount)
{
    QString text = amount;
    QString sign;
    if (text.startsWith(QLatin1Char('-'))) {
        sign = QStringLiteral("负");
        text.remove(0, 1);
    }
    // Only digits and at most one point pass; an empty text or a lone "." passes and ends as zero
    // below.
    int dots = 0;
    for (QChar c : text) {
        if (c == QLatin1Char('.'))
            ++dots;
        else if (!(c >= QLatin1Char('0') && c <= QLatin1Char('9')))
            return QString();
    }
    if (dots > 1)
        return QString();

    // The amount in fen, taken exactly from the text: the integer part followed by
    // the first two decimals (missing ones count as 0, further ones are dropped).
    const int dot = text.indexOf(QLatin1Char('.'));
    const QString whole = dot < 0 ? text : text.left(dot);
    const QString decimals = (dot < 0 ? QString() : text.mid(dot + 1)).left(2).leftJustified(2, QLatin1Char('0'));
    QString fen = whole + decimals;
    // Leading zeros go but the last character stays, so "0.05" gives "005" and then "5", and an
    // all-zero amount ends as "0".
    int lead = 0;
    while (lead < fen.size() - 1 && fen.at(lead) == QLatin1Char('0'))
        ++lead;
    fen = fen.mid(lead);
    if (fen == QLatin1String("0") || fen == QLatin1String("00"))
        return QString();   // zero: nothing to write, and no sign
    if (fen.size() > 30)
        return QString();   // beyond the units there are

    QString out;
    // zeroPending holds back a run of zeros so that it prints one 零 before the next nonzero digit;
    // groupUnitDue is true once a digit of the current group was written away from its boundary.
    bool zeroPending = false;
    bool groupUnitDue = true;
    const int n = fen.size();
    for (int i = 0; i < n; ++i) {
        const QChar d = fen.at(i);
        const int p = n - i;
        const bool boundary = p > 4 && (p + 1) % 4 == 0;
        if (d != QLatin1Char('0')) {
            if (zeroPending)
                out += QStringLiteral("零");
            out += digitToCapital(d) + getCapitalUnit(p);
            zeroPending = false;
            groupUnitDue = !boundary;
        } else {
            zeroPending = true;
            // A zero on a boundary still writes the group word when its group had a digit: 100000
            // yuan (fen "10000000") gives 壹拾万元整, while 1亿 gives 壹亿元整 with no 万.
            if (boundary && groupUnitDue) {
                out += getCapitalUnit(p);
                zeroPending = false;
                groupUnitDue = false;
            }
        }
        // 元 follows the yuan place even when it is zero, and clearing zeroPending keeps a zero
        // yuan digit from putting 零 after 元: 10.5 gives 壹拾元伍角. Below one yuan the string is
        // shorter than three digits, so 0.5 gives 伍角 with no 元.
        if (p == 3) {
            out += QStringLiteral("元");
            zeroPending = false;
        }
    }
    // 整 only when jiao and fen are both zero: 12 (fen "1200") gives 壹拾贰元整.
    if (fen.endsWith(QLatin1String("00")))
        out += QStringLiteral("整");
    return sign + out;
}

QString getAmountInWords(Money amount)
{
    // Two decimals cut, as the text form drops further decimals.
    return getAmountInWords(amount.truncated(2).toFixed(2));
}

const std::array<QString, VoucherDigits::Count>& VoucherDigits::names()
{
    // Index i of this list names cells[i]: 0 is the fen box, 2 the yuan box, 11 the shiyi box.
    static const std::array<QString, Count> n = {
        QStringLiteral("fen"),    QStringLiteral("jiao"),   QStringLiteral("yuan"),    QStringLiteral("shi"),
        QStringLiteral("bai"),    QStringLiteral("qian"),   QStringLiteral("wan"),     QStringLiteral("shiwan"),
        QStringLiteral("baiwan"), QStringLiteral("qianwan"), QStringLiteral("yi"),     QStringLiteral("shiyi")};
    return n;
}

QString VoucherDigits::cell(const QString& name) const
{
    // A linear search over the twelve names. An unknown name returns '', the same as an empty box.
    for (int i = 0; i < Count; ++i) {
        if (names()[i] == name)
            return cells[i];
    }
    return QString();
}

QVariantMap VoucherDigits::variables() const
{
    QVariantMap v;
    // The map holds all twelve boxes, the empty ones as ''.
    for (int i = 0; i < Count; ++i)
        v.insert(names()[i], cells[i]);
    return v;
}

QString formatVoucherAmount(Money amount)
{
    QString t = amount.toFixed(2);
    // "#" before the point: a lone zero of the yuan is not written.
    const int zero = t.startsWith(QLatin1Char('-')) ? 1 : 0;
    // Only a yuan part of exactly "0" is cut: "0.50" becomes ".50" and "-0.50" becomes "-.50",
    // while "10.50" stays.
    if (t.mid(zero, 2) == QLatin1String("0."))
        t.remove(zero, 1);
    return t;
}

VoucherDigits voucherDigits(Money amount)
{
    enum { Fen, Jiao, Yuan, Shiyi = VoucherDigits::Count - 1 };
    VoucherDigits d;
    QString t = formatVoucherAmount(amount);
    // Boxes take characters from the right of the text: the fen, then the jiao, then one yuan
    // character per place past the point.
    d.cells[Fen] = t.right(1);
    t.chop(1);
    d.cells[Jiao] = t.right(1);
    t.chop(2);   // the jiao digit and the point: the yuan digits remain
    // Each pass writes a character and puts "￥" in the box above it. The next pass overwrites that
    // mark, so it stays only above the leading character: "1234.50" ends with qian "1" and wan
    // "￥". Stopping before Shiyi keeps place + 1 inside the array.
    for (int place = Yuan; place < Shiyi && !t.isEmpty(); ++place) {
        d.cells[place] = t.right(1);
        t.chop(1);
        d.cells[place + 1] = QStringLiteral("￥");
    }
    // A tenth yuan character replaces the "￥" left in shiyi; any further characters stay in t and
    // are dropped.
    if (!t.isEmpty())
        d.cells[Shiyi] = t.right(1);
    return d;
}
