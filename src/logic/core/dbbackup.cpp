#include "logic/core/dbbackup.h"

#include "logic/core/database.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryFile>

#include <cstdio>
#include <sqlite3.h>

QString backupFileName(const QString& accountSetName, const QDateTime& moment)
{
    return accountSetName + moment.toString(QStringLiteral("yy_MM_dd_HH_mm_ss")) + QStringLiteral(".DAT");
}

QString backupFilePath(const QString& folder, const QString& accountSetName, const QDateTime& moment)
{
    if (accountSetName.contains(QLatin1Char('/')) || accountSetName.contains(QLatin1Char('\\')) ||
        accountSetName.contains(QStringLiteral("..")))
        throw DbError(QStringLiteral("帐套名称不能用作备份文件名：") + accountSetName);
    QString dir = folder.trimmed();
    while (dir.size() > 1 && (dir.endsWith(QLatin1Char('/')) || dir.endsWith(QLatin1Char('\\'))))
        dir.chop(1);
    return QDir(dir).filePath(backupFileName(accountSetName, moment));
}

namespace {

// Closes an SQLite connection on every way out.
struct SqliteHandle {
    sqlite3* db = nullptr;
    ~SqliteHandle()
    {
        if (db)
            sqlite3_close(db);
    }
};

[[noreturn]] void failBackup(const QString& what, const QString& reason)
{
    throw DbError(what, QString(), reason);
}

void copyInto(sqlite3* source, const QString& tempPath)
{
    SqliteHandle dest;
    const QByteArray name = QFile::encodeName(tempPath);
    if (sqlite3_open_v2(name.constData(), &dest.db, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK)
        failBackup(QStringLiteral("不能写入备份文件：") + tempPath,
                   dest.db ? QString::fromUtf8(sqlite3_errmsg(dest.db)) : QString());
    sqlite3_backup* backup = sqlite3_backup_init(dest.db, "main", source, "main");
    if (!backup)
        failBackup(QStringLiteral("不能开始备份数据库"), QString::fromUtf8(sqlite3_errmsg(dest.db)));
    int rc = SQLITE_OK;
    int waits = 0;
    do {
        rc = sqlite3_backup_step(backup, -1);
        if (rc == SQLITE_BUSY || rc == SQLITE_LOCKED) {
            if (++waits > 50)
                break;
            sqlite3_sleep(100);
        }
    } while (rc == SQLITE_OK || rc == SQLITE_BUSY || rc == SQLITE_LOCKED);
    sqlite3_backup_finish(backup);
    if (rc != SQLITE_DONE)
        failBackup(QStringLiteral("备份数据库失败"), QString::fromUtf8(sqlite3_errstr(rc)));
    // The business database runs in WAL mode; the copy is kept as one plain file.
    char* err = nullptr;
    if (sqlite3_exec(dest.db, "PRAGMA journal_mode=DELETE", nullptr, nullptr, &err) != SQLITE_OK) {
        const QString reason = QString::fromUtf8(err ? err : "");
        sqlite3_free(err);
        failBackup(QStringLiteral("备份数据库失败"), reason);
    }
    if (sqlite3_close(dest.db) != SQLITE_OK)
        failBackup(QStringLiteral("备份数据库失败"), QString::fromUtf8(sqlite3_errmsg(dest.db)));
    dest.db = nullptr;
}

} // namespace

void backupDatabaseFile(Database& db, const QString& targetPath)
{
    sqlite3* source = db.handle();
    if (!source)
        failBackup(QStringLiteral("数据库没有打开，不能备份"), QString());
    const QFileInfo target(targetPath);
    if (!target.dir().exists())
        failBackup(QStringLiteral("备份文件夹不存在：") + target.absolutePath(), QString());

    QTemporaryFile temp(target.dir().filePath(QStringLiteral(".") + target.fileName() + QStringLiteral(".XXXXXX")));
    temp.setAutoRemove(false);
    if (!temp.open())
        failBackup(QStringLiteral("备份文件夹不能写入：") + target.absolutePath(), temp.errorString());
    const QString tempPath = temp.fileName();
    temp.close();
    try {
        copyInto(source, tempPath);
        const QByteArray from = QFile::encodeName(tempPath);
        const QByteArray to = QFile::encodeName(target.absoluteFilePath());
        // rename() replaces an existing file of that name in one step.
        if (std::rename(from.constData(), to.constData()) != 0)
            failBackup(QStringLiteral("不能写入备份文件：") + target.absoluteFilePath(), QString());
    } catch (...) {
        QFile::remove(tempPath);
        QFile::remove(tempPath + QStringLiteral("-journal"));
        throw;
    }
}
