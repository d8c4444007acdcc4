#pragma once

#include "logic/base/money.h"

#include <QString>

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
