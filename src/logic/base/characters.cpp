/*
 * Counts and cuts text by characters: a high surrogate followed by a low surrogate is stepped over
 * as one unit, and a lone surrogate counts as one.
 */
#include "logic/base/characters.h"

qsizetype characterCount(QStringView text)
{
    qsizetype count = 0;
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (text.at(i).isHighSurrogate() && i + 1 < text.size() && text.at(i + 1).isLowSurrogate())
            ++i;
        ++count;
    }
    return count;
}

QString cutToCharacters(const QString& text, qsizetype characters)
{
    // Fast path: a text with no more code units than the limit cannot hold more characters.
    // Example: "a😀" has 3 code units; with a limit of 2, the loop advances i to 1 and then to 3,
    // returning the whole text.
    if (text.size() <= characters)
        return text;
    qsizetype i = 0;
    for (qsizetype taken = 0; taken < characters && i < text.size(); ++taken) {
        if (text.at(i).isHighSurrogate() && i + 1 < text.size() && text.at(i + 1).isLowSurrogate())
            i += 2;
        else
            ++i;
    }
    return text.left(i);
}
