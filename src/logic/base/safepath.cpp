#include "logic/base/safepath.h"

#include <QDir>

bool isPlainFileName(const QString& name)
{
    if (name.isEmpty() || name == QLatin1String(".") || name == QLatin1String(".."))
        return false;
    for (const QChar c : name) {
        if (c == u'/' || c == u'\\' || c.unicode() < 32 || c == u':')
            return false;
    }
    return true;
}

QString fileInFolder(const QString& folder, const QString& name)
{
    if (!isPlainFileName(name))
        return {};
    return QDir(folder).filePath(name);
}
