/*
 * Builds and checks paths whose file names come from data, and clears temporary copies left
 * half-way in a folder. isPlainFileName is the single test: fileInFolder joins only names it
 * accepts, and removeCopyLeftovers deletes only files whose names fit a pattern built from a
 * sample name.
 */
#include "logic/base/safepath.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

bool isPlainFileName(const QString& name)
{
    if (name.isEmpty() || name == QLatin1String(".") || name == QLatin1String(".."))
        return false;
    for (const QChar c : name) {
        // Separators, control characters and ':' are refused, so "a/b", "..\\x" or "c:x" never
        // leave the folder.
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

int removeCopyLeftovers(const QString& folder, const QString& copyName)
{
    if (folder.trimmed().isEmpty() || copyName.isEmpty())
        return 0;
    // Each digit of the escaped name becomes [0-9], so names of one kind match whatever their
    // digits: "b26_03.DAT" matches ".b27_11.DAT.Ab12cd" and its "-wal" or "-shm" companion.
    QString kind = QRegularExpression::escape(copyName);
    static const QRegularExpression digit(QStringLiteral("[0-9]"));
    kind.replace(digit, QStringLiteral("[0-9]"));
    const QRegularExpression leftover(QStringLiteral("^\\.") + kind +
                                      QStringLiteral("\\.[A-Za-z0-9]{6}(-journal|-wal|-shm)?$"));
    const QDir dir(folder.trimmed());
    int removed = 0;
    for (const QFileInfo& f : dir.entryInfoList(QDir::Files | QDir::Hidden | QDir::System)) {
        // Symbolic links are skipped even when their names match.
        if (!f.isSymLink() && leftover.match(f.fileName()).hasMatch() && QFile::remove(f.absoluteFilePath()))
            ++removed;
    }
    return removed;
}
