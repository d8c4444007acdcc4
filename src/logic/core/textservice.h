#pragma once

#include <QString>
#include <QStringList>
#include <QVariantList>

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

// A search condition "(f1 like ? escape '\' or ...)" that finds the typed text anywhere in
// any of the fields, in every form a column may hold it: as typed, normalised by
// sanitizeText (what the searches normalise to) and by sanitizeTextKeepOperators (what
// several dialogs store). The patterns are appended to params. Field names come from code.
QString likeAnyForm(const QStringList& fields, const QString& typed, QVariantList& params);
