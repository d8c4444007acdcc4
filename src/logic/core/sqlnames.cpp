#include "logic/core/sqlnames.h"

#include "logic/core/database.h"

#include <QRegularExpression>

namespace sqlnames {

bool isName(const QString& text)
{
    static const QRegularExpression re(QStringLiteral("^[A-Za-z_][A-Za-z0-9_]*(\\.[A-Za-z_][A-Za-z0-9_]*)?$"));
    return re.match(text).hasMatch();
}

QString name(const QString& text)
{
    if (!isName(text))
        throw DbError(QStringLiteral("无效的表名或字段名：") + text);
    return text;
}

QString orderList(const QString& text)
{
    static const QRegularExpression item(
        QStringLiteral("^\\s*[A-Za-z_][A-Za-z0-9_]*(\\.[A-Za-z_][A-Za-z0-9_]*)?(\\s+(asc|desc))?\\s*$"),
        QRegularExpression::CaseInsensitiveOption);
    const QStringList parts = text.split(QLatin1Char(','));
    for (const QString& p : parts) {
        if (!item.match(p).hasMatch())
            throw DbError(QStringLiteral("无效的排序：") + text);
    }
    return text;
}

} // namespace sqlnames
