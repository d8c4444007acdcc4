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

// The forms of a typed search key to look for in stored text, each once: the trimmed key
// as typed, normalised by sanitizeTextKeepOperators (the form in which the dialogs store
// names, contacts and notes) and by sanitizeText (the form of typed keys and remarks), and
// with full-width （ ） ＋ － written as ( ) + -. A name stored as "甲(北京)有限-公司" is found
// by "甲(北京)有限-公司" and by "甲（北京）有限－公司", and the other way round. Empty for an
// empty key.
QStringList searchKeyForms(const QString& typed);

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
