#include "logic/core/sqlnames.h"

#include "logic/core/database.h"

namespace sqlnames {

namespace {

bool isNameStart(QChar c)
{
    return (c >= u'A' && c <= u'Z') || (c >= u'a' && c <= u'z') || c == u'_';
}

bool isNamePart(QChar c)
{
    return isNameStart(c) || (c >= u'0' && c <= u'9');
}

// A plain name: a letter or underscore, then letters, digits and underscores. Checked by
// hand: windows build names into their statements while they open, and a pattern would
// be compiled first.
bool isPlainName(QStringView text)
{
    if (text.isEmpty() || !isNameStart(text.front()))
        return false;
    for (QChar c : text) {
        if (!isNamePart(c))
            return false;
    }
    return true;
}

bool isBlank(QChar c)
{
    return c == u' ' || c == u'\t' || c == u'\n' || c == u'\r' || c == u'\f' || c == u'\v';
}

} // namespace

bool isName(const QString& text)
{
    // A name, or a table's alias and a name ("a.g_sn").
    const qsizetype dot = text.indexOf(u'.');
    if (dot < 0)
        return isPlainName(text);
    return isPlainName(QStringView(text).left(dot)) && isPlainName(QStringView(text).mid(dot + 1));
}

QString name(const QString& text)
{
    if (!isName(text))
        throw DbError(QStringLiteral("无效的表名或字段名：") + text);
    return text;
}

QString orderList(const QString& text)
{
    // Each item: blanks, a name, optionally blanks and "asc" or "desc", blanks.
    for (QString part : text.split(QLatin1Char(','))) {
        for (QChar& c : part) {
            if (isBlank(c))
                c = u' ';
        }
        const QStringList items = part.split(u' ', Qt::SkipEmptyParts);
        const bool valid = (items.size() == 1 && isName(items.at(0)))
                           || (items.size() == 2 && isName(items.at(0))
                               && (items.at(1).compare(QLatin1String("asc"), Qt::CaseInsensitive) == 0
                                   || items.at(1).compare(QLatin1String("desc"), Qt::CaseInsensitive) == 0));
        if (!valid)
            throw DbError(QStringLiteral("无效的排序：") + text);
    }
    return text;
}

} // namespace sqlnames
