#pragma once

#include <QString>
#include <QStringView>

// Text limits count characters, not UTF-16 code units: a character outside the Basic
// Multilingual Plane (an emoji, a rare CJK character) is two code units, counts as one
// character and is never cut in half.

// The number of characters (a surrogate pair counts once, a stray surrogate once).
qsizetype characterCount(QStringView text);

// The text's first characters, at most that many; never ends in half a pair.
QString cutToCharacters(const QString& text, qsizetype characters);
