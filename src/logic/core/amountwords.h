#pragma once

#include "logic/base/money.h"

#include <QString>
#include <QVariantMap>
#include <array>

// Amounts in Chinese capital numerals, as documents print them: capital digits
// 零 壹 贰 叁 肆 伍 陆 柒 捌 玖, units 分 角 元 拾 佰 仟 万 亿, "负" for a
// negative amount and "整" when there are no jiao and fen.

// The amount given as decimal text ("1234.5", "-20"). Further decimals than two
// are dropped (not rounded). A text that is not a plain decimal amount (a character
// other than digits and one "." after an optional leading "-") gives ''. An amount
// that is zero gives '' with no sign. Up to 28 digits of yuan.
QString getAmountInWords(const QString& amount);
// The same for a Money value (its two first decimals).
QString getAmountInWords(Money amount);

// The capital digit of "0" to "9"; '' for "." and anything else.
QString digitToCapital(QChar digit);

// The unit of the digit at position p counted from the right of the amount in fen
// (1 分, 2 角, 3 '' (the 元 is written apart), 4 拾, 5 佰, 6 仟, 7 万, 8 拾, ...,
// 11 亿, 15 万亿, 19 亿亿, 23 万亿亿, 27 亿亿亿); '' beyond 30.
QString getCapitalUnit(int position);

// The digit cells of a payment or receipt voucher: one box per place, from the fen up to
// the thousand millions of yuan, in the order of `names()`. The amount is written as
// "#.00" (two decimals, no grouping, no digit before the point below 1 yuan: 0.5 is ".50");
// the boxes then take its characters from the right: fen, jiao, and after the point the
// yuan digits upward. The box just above the leading digit holds "￥" and every higher box
// stays empty; below 1 yuan only jiao and fen are filled (no "￥"); with ten yuan digits
// the leading one fills `shiyi` and no "￥" is printed; further digits are not printed.
// A minus sign is a character like the digits and takes its box (-12.34: bai "-", qian "￥").
//
//     voucherDigits(Money::parse("1234.5").value()).variables()
//       // fen "0", jiao "5", yuan "4", shi "3", bai "2", qian "1", wan "￥", the rest ''
struct VoucherDigits {
    static constexpr int Count = 12;
    // fen, jiao, yuan, shi, bai, qian, wan, shiwan, baiwan, qianwan, yi, shiyi
    std::array<QString, Count> cells;

    // The report variable of each box, lowest place first.
    static const std::array<QString, Count>& names();
    // The box of that name ('' for another name).
    QString cell(const QString& name) const;
    // Every box as a report variable.
    QVariantMap variables() const;
};

// The amount as the pattern "#.00" writes it: "1234.50", ".50", ".00", "-12.34", "-.50".
// Further decimals are rounded, halves away from zero.
QString formatVoucherAmount(Money amount);
VoucherDigits voucherDigits(Money amount);
