#pragma once

#include <QString>

// Normalisation of typed text before it is stored or searched for. Every
// occurrence is replaced, in this order: ' -> ‘, ? -> ？, . -> 。, * removed,
// % -> ％, ! -> ！, $ -> ￥, & -> ＆, , -> ，, ( -> （, ) -> ）, + -> ＋,
// - -> －, / removed, @ -> ＠, ^ removed, ~ -> ～, ` removed, " -> “.
// Every other character stays as it is.
QString sanitizeText(const QString& text);

// The same without the steps for ( ) + - /: for dates, phone numbers, codes,
// formulas and passwords.
QString sanitizeTextKeepOperators(const QString& text);

// A "like" pattern that finds the text anywhere: '%' + text + '%' with the
// wildcards and the escape character of the text escaped. Use it with
// "like ? escape '\'".
QString likeContains(const QString& text);
// The same for a prefix: text + '%'.
QString likeStartsWith(const QString& text);
