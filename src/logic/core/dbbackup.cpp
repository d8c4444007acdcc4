/*
 * Names backup files after the account set and a timestamp, and writes a database copy into them.
 * The path is validated first, then the copy goes through a temporary file beside the target that
 * is renamed into place only once the copy completes.
 */
#include "logic/core/dbbackup.h"

#include "logic/core/database.h"
#include "logic/core/sqlitefile.h"

#include <QDir>
#include <QFileInfo>

QString backupFileName(const QString& accountSetName, const QDateTime& moment)
{
    // The two-digit year keeps names short; names sort by time within one account set.
    return accountSetName + moment.toString(QStringLiteral("yy_MM_dd_HH_mm_ss")) + QStringLiteral(".DAT");
}

QString backupFilePath(const QString& folder, const QString& accountSetName, const QDateTime& moment)
{
    // Checked before any path is built, so a name can never point outside the chosen folder.
    if (accountSetName.contains(QLatin1Char('/')) || accountSetName.contains(QLatin1Char('\\')) ||
        accountSetName.contains(QStringLiteral("..")))
        throw DbError(QStringLiteral("帐套名称不能用作备份文件名：") + accountSetName);
    QString dir = folder.trimmed();
    // The size check keeps a lone "/" from being trimmed to nothing, so the root folder stays
    // usable.
    while (dir.size() > 1 && (dir.endsWith(QLatin1Char('/')) || dir.endsWith(QLatin1Char('\\'))))
        dir.chop(1);
    return QDir(dir).filePath(backupFileName(accountSetName, moment));
}

void backupDatabaseFile(Database& db, const QString& targetPath, const CopyProgress& progress)
{
    sqlite3* source = db.handle();
    if (!source)
        sqlitefile::fail(QStringLiteral("数据库没有打开，不能备份"), QString());
    const QFileInfo target(targetPath);
    // The folder is not created here; a missing one is reported instead.
    if (!target.dir().exists())
        sqlitefile::fail(QStringLiteral("备份文件夹不存在：") + target.absolutePath(), QString());
    // What an earlier copy of this kind left when it was stopped half-way goes first: it
    // may be what keeps this one from fitting.
    removeCopyLeftovers(target.absolutePath(), target.fileName());

    // The temporary file sits in the target's folder, so the final rename stays on the same file
    // system.
    sqlitefile::FileBeside temp(target.absoluteFilePath(), QStringLiteral("备份文件夹不能写入："));
    sqlitefile::copyInto(source, temp.path(), progress, QStringLiteral("备份数据库失败"));
    if (!temp.renameTo(target.absoluteFilePath()))
        sqlitefile::fail(QStringLiteral("不能写入备份文件：") + target.absoluteFilePath(), QString());
}
