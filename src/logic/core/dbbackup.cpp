#include "logic/core/dbbackup.h"

#include "logic/base/clock.h"
#include "logic/core/database.h"
#include "logic/core/datamodule.h"
#include "logic/core/schema.h"
#include "logic/core/settings.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSet>
#include <QTemporaryFile>

#include <cstdio>
#include <optional>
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

// What SQLite may keep beside a database file while it writes it.
const char* const sideFileSuffixes[] = {"-journal", "-wal", "-shm"};

void removeWithSideFiles(const QString& path)
{
    QFile::remove(path);
    for (const char* suffix : sideFileSuffixes)
        QFile::remove(path + QLatin1String(suffix));
}

// A file of the program's own beside a target, "." + the target's name + "." + six letters
// or digits (the leftovers removeCopyLeftovers knows), removed with what SQLite kept beside
// it when the object goes, unless it was given another name.
class FileBeside {
public:
    // `unwritable` names the failure when the folder takes no file.
    FileBeside(const QString& target, const QString& unwritable)
    {
        const QFileInfo info(target);
        QTemporaryFile temp(info.dir().filePath(QStringLiteral(".") + info.fileName() + QStringLiteral(".XXXXXX")));
        temp.setAutoRemove(false);
        if (!temp.open())
            failBackup(unwritable + info.absolutePath(), temp.errorString());
        path_ = temp.fileName();
    }
    ~FileBeside()
    {
        if (!path_.isEmpty())
            removeWithSideFiles(path_);
    }
    FileBeside(const FileBeside&) = delete;
    FileBeside& operator=(const FileBeside&) = delete;

    QString path() const { return path_; }
    // Gives the file the name, replacing a file of that name in one step; false when it
    // cannot, and the file stays where it was.
    bool renameTo(const QString& target)
    {
        const QByteArray from = QFile::encodeName(path_);
        const QByteArray to = QFile::encodeName(target);
        if (std::rename(from.constData(), to.constData()) != 0)
            return false;
        path_.clear();
        return true;
    }
    // Leaves the file where it is when the object goes.
    void keep() { path_.clear(); }

private:
    QString path_;
};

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

// A statement on a raw connection, with one text bound when given: the first field of every
// row, lower-cased (names), or the connection's error as a DbError.
QSet<QString> namesOf(sqlite3* db, const char* sql, const QString& bound, const QString& what)
{
    sqlite3_stmt* stmt = nullptr;
    if (sqlite3_prepare_v2(db, sql, -1, &stmt, nullptr) != SQLITE_OK)
        failBackup(what, QString::fromUtf8(sqlite3_errmsg(db)));
    const QByteArray text = bound.toUtf8();
    if (!bound.isNull())
        sqlite3_bind_text(stmt, 1, text.constData(), int(text.size()), SQLITE_STATIC);
    QSet<QString> names;
    int rc = SQLITE_ROW;
    while ((rc = sqlite3_step(stmt)) == SQLITE_ROW) {
        const auto* name = reinterpret_cast<const char*>(sqlite3_column_text(stmt, 0));
        names.insert(QString::fromUtf8(name ? name : "").toLower());
    }
    const QString error = QString::fromUtf8(sqlite3_errmsg(db));
    sqlite3_finalize(stmt);
    if (rc != SQLITE_DONE)
        failBackup(what, error);
    return names;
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

int pageSizeOf(sqlite3* db)
{
    return scalarOf(db, "PRAGMA page_size", QStringLiteral("不能读取数据库的页大小")).toInt();
}

// "缺少数据表 jxc_company、jxc_goods、jxc_khxx 等106个": the first few names and the count.
QString missingText(const QString& what, const QStringList& names)
{
    QString text = what + QLatin1Char(' ') + names.mid(0, 3).join(QStringLiteral("、"));
    if (names.size() > 3)
        text += QStringLiteral(" 等%1个").arg(names.size());
    return text;
}

// Every table this build's schema makes, with every column, must be in the file: a file
// holding a few of them would leave the program without its data once copied in.
void checkWholeSchema(sqlite3* db, const QString& notABackup)
{
    const QSet<QString> tables = namesOf(db, "select name from sqlite_master where type='table'", {}, notABackup);
    QStringList missingTables;
    QStringList missingColumns;
    for (const schema::Table& t : schema::tables()) {
        if (!tables.contains(t.name.toLower())) {
            missingTables << t.name;
            continue;
        }
        const QSet<QString> columns = namesOf(db, "select name from pragma_table_info(?)", t.name, notABackup);
        if (!columns.contains(QStringLiteral("id")))
            missingColumns << t.name + QStringLiteral(".id");
        for (const schema::Column& c : t.columns) {
            if (!columns.contains(QString::fromLatin1(c.name).toLower()))
                missingColumns << t.name + QLatin1Char('.') + QLatin1String(c.name);
        }
    }
    if (!missingTables.isEmpty())
        failBackup(notABackup, missingText(QStringLiteral("缺少数据表"), missingTables));
    if (!missingColumns.isEmpty())
        failBackup(notABackup, missingText(QStringLiteral("缺少数据列"), missingColumns));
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
    const int version = scalarOf(source.db, "PRAGMA user_version", notADatabase).toInt();
    if (version < 0 || version > schema::SchemaVersion)
        failBackup(QStringLiteral("恢复文件来自更新的程序版本，本程序不能使用"),
                   QStringLiteral("数据库版本 %1").arg(version));
    checkWholeSchema(source.db, QStringLiteral("所选文件不是本系统完整的数据库备份"));
}

// The progress of one of several copies as the share of the whole.
CopyProgress phaseProgress(const CopyProgress& whole, int phase, int phases)
{
    if (!whole)
        return {};
    return [whole, phase, phases](int done, int total) {
        const qint64 share = total > 0 ? qint64(done) * 1000 / total : 1000;
        whole(int((qint64(phase) * 1000 + share) / phases), 1000);
    };
}

// A file copied from the restore source with the live database's page size. SQLite copies
// pages as they are, and a database in WAL mode takes no pages of another size.
void setPageSize(const QString& path, int pageSize)
{
    SqliteHandle db;
    const QByteArray name = QFile::encodeName(path);
    if (sqlite3_open_v2(name.constData(), &db.db, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK)
        failBackup(QStringLiteral("不能转换恢复文件"), db.db ? QString::fromUtf8(sqlite3_errmsg(db.db)) : QString());
    const QByteArray sql = "PRAGMA page_size=" + QByteArray::number(pageSize) + "; VACUUM;";
    char* err = nullptr;
    if (sqlite3_exec(db.db, sql.constData(), nullptr, nullptr, &err) != SQLITE_OK) {
        const QString reason = QString::fromUtf8(err ? err : "");
        sqlite3_free(err);
        failBackup(QStringLiteral("不能转换恢复文件"), reason);
    }
}

// What the program does with a database it opens, and the settings read from it.
void openRestoredData(Database& db)
{
    schema::ensureColumns(db);
    schema::ensureIndexes(db);
    loadSettings(db);
}

QString reasonOf(const DbError& e)
{
    QString reason = e.message();
    if (!e.driverText().isEmpty())
        reason += QStringLiteral("：") + e.driverText();
    return reason;
}

// The restored data could not be opened: the data kept before the copy goes back in its
// place. When even that fails, the kept copy stays beside the database under a name no
// clean-up removes, and the message names it.
[[noreturn]] void putBack(Database& db, FileBeside& kept, const DbError& failure)
{
    const QString why = reasonOf(failure);
    bool back = false;
    {
        SqliteHandle copy;
        const QByteArray name = QFile::encodeName(kept.path());
        QString reason;
        back = sqlite3_open_v2(name.constData(), &copy.db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK &&
               copyPages(db.handle(), copy.db, {}, &reason) == SQLITE_DONE;
    }
    if (back) {
        openRestoredData(db);
        failBackup(QStringLiteral("恢复的数据不能打开，原来的数据已经放回"), why);
    }
    const QFileInfo live(db.filePath());
    const QString saved = live.dir().filePath(QStringLiteral("恢复前的数据库") +
                                              Clock::now().toString(QStringLiteral("yy_MM_dd_HH_mm_ss")) +
                                              QStringLiteral(".DAT"));
    QString where = kept.path();
    if (kept.renameTo(saved))
        where = saved;
    else
        kept.keep();
    failBackup(QStringLiteral("恢复的数据不能打开，原来的数据也没能放回，它保存在 ") + where, why);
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
    sqlite3* live = db.handle();
    if (!live)
        failBackup(QStringLiteral("数据库没有打开，不能恢复"), QString());
    SqliteHandle source;
    openRestoreSource(sourcePath, db, source);
    // No query may read the database while its pages are replaced.
    dm.closeAllQueries();

    const bool samePageSize = pageSizeOf(source.db) == pageSizeOf(live);
    const int phases = samePageSize ? 2 : 3;
    // The data as it is now, kept until the restored data has been opened and its settings
    // read; without it nothing is replaced.
    const QString livePath = QFileInfo(db.filePath()).absoluteFilePath();
    FileBeside kept(livePath, QStringLiteral("数据库的文件夹不能写入，数据没有改动："));
    try {
        copyInto(live, kept.path(), phaseProgress(progress, 0, phases));
    } catch (const DbError& e) {
        failBackup(QStringLiteral("不能保存现在数据的副本，数据没有改动"), reasonOf(e));
    }

    sqlite3* from = source.db;
    std::optional<FileBeside> staged;
    SqliteHandle stagedDb;
    if (!samePageSize) {
        staged.emplace(livePath, QStringLiteral("数据库的文件夹不能写入，数据没有改动："));
        copyInto(source.db, staged->path(), phaseProgress(progress, 1, phases));
        setPageSize(staged->path(), pageSizeOf(live));
        const QByteArray name = QFile::encodeName(staged->path());
        if (sqlite3_open_v2(name.constData(), &stagedDb.db, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK)
            failBackup(QStringLiteral("不能转换恢复文件"),
                       stagedDb.db ? QString::fromUtf8(sqlite3_errmsg(stagedDb.db)) : QString());
        from = stagedDb.db;
    }

    // One write of the open database: a failure leaves it as it was.
    QString reason;
    if (copyPages(live, from, phaseProgress(progress, phases - 1, phases), &reason) != SQLITE_DONE)
        failBackup(QStringLiteral("恢复数据库失败"), reason);
    try {
        openRestoredData(db);
    } catch (const DbError& e) {
        putBack(db, kept, e);
    }
}

void backupDatabaseFile(Database& db, const QString& targetPath, const CopyProgress& progress)
{
    sqlite3* source = db.handle();
    if (!source)
        failBackup(QStringLiteral("数据库没有打开，不能备份"), QString());
    const QFileInfo target(targetPath);
    if (!target.dir().exists())
        failBackup(QStringLiteral("备份文件夹不存在：") + target.absolutePath(), QString());
    // What an earlier copy of this kind left when it was stopped half-way goes first: it
    // may be what keeps this one from fitting.
    removeCopyLeftovers(target.absolutePath(), target.fileName());

    FileBeside temp(target.absoluteFilePath(), QStringLiteral("备份文件夹不能写入："));
    copyInto(source, temp.path(), progress);
    if (!temp.renameTo(target.absoluteFilePath()))
        failBackup(QStringLiteral("不能写入备份文件：") + target.absoluteFilePath(), QString());
}
