#include "logic/core/dbbackup.h"

#include "logic/core/database.h"
#include "logic/core/datamodule.h"
#include "logic/core/schema.h"
#include "logic/core/settings.h"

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

// Pages copied per step: a progress bar moves often enough on a big shop's database.
constexpr int pagesPerStep = 256;

// Copies every page of the source's main database into the destination's, in steps.
// The destination's write stays open from the first step to the last and is rolled back
// when the copy stops before its end, so the destination is the whole copy or unchanged.
// Returns SQLITE_DONE or the error code.
int copyPages(sqlite3* dest, sqlite3* source, const CopyProgress& progress, QString* reason)
{
    sqlite3_backup* backup = sqlite3_backup_init(dest, "main", source, "main");
    if (!backup) {
        *reason = QString::fromUtf8(sqlite3_errmsg(dest));
        return sqlite3_errcode(dest);
    }
    int rc = SQLITE_OK;
    int waits = 0;
    do {
        rc = sqlite3_backup_step(backup, pagesPerStep);
        if (rc == SQLITE_BUSY || rc == SQLITE_LOCKED) {
            if (++waits > 50)
                break;
            sqlite3_sleep(100);
        } else if (progress && (rc == SQLITE_OK || rc == SQLITE_DONE)) {
            const int total = sqlite3_backup_pagecount(backup);
            progress(total - sqlite3_backup_remaining(backup), total);
        }
    } while (rc == SQLITE_OK || rc == SQLITE_BUSY || rc == SQLITE_LOCKED);
    const int finished = sqlite3_backup_finish(backup);
    if (rc == SQLITE_DONE && finished != SQLITE_OK)
        rc = finished;
    if (rc != SQLITE_DONE)
        *reason = QString::fromUtf8(sqlite3_errstr(rc));
    return rc;
}

void copyInto(sqlite3* source, const QString& tempPath, const CopyProgress& progress)
{
    SqliteHandle dest;
    const QByteArray name = QFile::encodeName(tempPath);
    if (sqlite3_open_v2(name.constData(), &dest.db, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK)
        failBackup(QStringLiteral("不能写入备份文件：") + tempPath,
                   dest.db ? QString::fromUtf8(sqlite3_errmsg(dest.db)) : QString());
    QString reason;
    if (copyPages(dest.db, source, progress, &reason) != SQLITE_DONE)
        failBackup(QStringLiteral("备份数据库失败"), reason);
    // The business database runs in WAL mode; the copy is kept as one plain file.
    char* err = nullptr;
    if (sqlite3_exec(dest.db, "PRAGMA journal_mode=DELETE", nullptr, nullptr, &err) != SQLITE_OK) {
        reason = QString::fromUtf8(err ? err : "");
        sqlite3_free(err);
        failBackup(QStringLiteral("备份数据库失败"), reason);
    }
    if (sqlite3_close(dest.db) != SQLITE_OK)
        failBackup(QStringLiteral("备份数据库失败"), QString::fromUtf8(sqlite3_errmsg(dest.db)));
    dest.db = nullptr;
}

// The first field of the first row of a statement on a raw connection ('' for none), or
// the connection's error as a DbError.
QString scalarOf(sqlite3* db, const char* sql, const QString& what)
{
    sqlite3_stmt* stmt = nullptr;
    if (sqlite3_prepare_v2(db, sql, -1, &stmt, nullptr) != SQLITE_OK)
        failBackup(what, QString::fromUtf8(sqlite3_errmsg(db)));
    const int rc = sqlite3_step(stmt);
    QString value;
    if (rc == SQLITE_ROW) {
        const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(stmt, 0));
        value = QString::fromUtf8(text ? text : "");
    }
    const QString error = QString::fromUtf8(sqlite3_errmsg(db));
    sqlite3_finalize(stmt);
    if (rc != SQLITE_ROW && rc != SQLITE_DONE)
        failBackup(what, error);
    return value;
}

// Opens a file read-only and checks it may replace the business database (see
// checkRestoreFile). The handle is left open for the copy.
void openRestoreSource(const QString& path, const Database& live, SqliteHandle& source)
{
    const QString notADatabase = QStringLiteral("所选文件不是本系统的数据库备份");
    const QFileInfo file(path);
    if (!file.exists() || !file.isFile())
        failBackup(QStringLiteral("恢复文件不存在：") + path, QString());
    if (file.size() == 0)
        failBackup(notADatabase, QStringLiteral("文件是空的"));
    const QFileInfo open(live.filePath());
    if (!live.filePath().isEmpty() && open.exists() && open.canonicalFilePath() == file.canonicalFilePath())
        failBackup(QStringLiteral("不能用正在使用的数据库恢复"), QString());

    const QByteArray name = QFile::encodeName(file.absoluteFilePath());
    if (sqlite3_open_v2(name.constData(), &source.db, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK)
        failBackup(QStringLiteral("不能打开恢复文件：") + path,
                   source.db ? QString::fromUtf8(sqlite3_errmsg(source.db)) : QString());
    const QString check = scalarOf(source.db, "PRAGMA quick_check", notADatabase);
    if (check != QLatin1String("ok"))
        failBackup(notADatabase, check);
    for (const char* table : {"jxc_admin", "jxc_role", "jxc_xtcs"}) {
        const QByteArray sql = QByteArray("select count(*) from sqlite_master where type='table' and name='") + table + "'";
        if (scalarOf(source.db, sql.constData(), notADatabase) != QLatin1String("1"))
            failBackup(notADatabase, QStringLiteral("缺少数据表 ") + QLatin1String(table));
    }
    const int version = scalarOf(source.db, "PRAGMA user_version", notADatabase).toInt();
    if (version < 0 || version > schema::SchemaVersion)
        failBackup(QStringLiteral("恢复文件来自更新的程序版本，本程序不能使用"),
                   QStringLiteral("数据库版本 %1").arg(version));
}

} // namespace

void checkRestoreFile(const QString& path, const Database& live)
{
    SqliteHandle source;
    openRestoreSource(path, live, source);
}

void restoreDatabase(TF_DataModule& dm, const QString& sourcePath, const CopyProgress& progress)
{
    Database& db = dm.db();
    sqlite3* dest = db.handle();
    if (!dest)
        failBackup(QStringLiteral("数据库没有打开，不能恢复"), QString());
    SqliteHandle source;
    openRestoreSource(sourcePath, db, source);
    // No query may read the database while its pages are replaced.
    dm.closeAllQueries();
    QString reason;
    if (copyPages(dest, source.db, progress, &reason) != SQLITE_DONE)
        failBackup(QStringLiteral("恢复数据库失败"), reason);
    schema::ensureIndexes(db);
    loadSettings(db);
}

void backupDatabaseFile(Database& db, const QString& targetPath, const CopyProgress& progress)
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
        copyInto(source, tempPath, progress);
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
