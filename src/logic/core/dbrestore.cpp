#include "logic/core/dbrestore.h"

#include "logic/core/database.h"
#include "logic/core/datamodule.h"
#include "logic/core/restoredata.h"
#include "logic/core/schema.h"
#include "logic/core/settings.h"
#include "logic/core/sqlitefile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QStorageInfo>

#include <optional>
#include <sqlite3.h>
#include <sys/stat.h>

QString restoreSafetyCopyPath(const QString& databasePath)
{
    return QFileInfo(databasePath).absoluteFilePath() + QStringLiteral(".恢复前");
}

QString restoreRecordPath(const QString& databasePath)
{
    return QFileInfo(databasePath).absoluteFilePath() + QStringLiteral(".恢复记录");
}

QString restoreSetAsidePath(const QString& databasePath)
{
    return QFileInfo(databasePath).absoluteFilePath() + QStringLiteral(".恢复失败");
}

namespace dbrestore_detail {

using sqlitefile::fail;

// --- The record of a restore ------------------------------------------------------

enum class Phase { Restoring, PuttingBack };

struct Record {
    int mark = 0;
    Phase phase = Phase::Restoring;
};

// Written whole or not at all: under a temporary name, synced, then renamed.
bool writeRecord(const QString& databasePath, const Record& record)
{
    try {
        sqlitefile::FileBeside temp(databasePath, QString());
        QFile f(temp.path());
        if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate))
            return false;
        const QByteArray text = QByteArray::number(record.mark) + ' ' +
                                (record.phase == Phase::PuttingBack ? "putting-back" : "restoring") + '\n';
        if (f.write(text) != text.size() || !f.flush())
            return false;
        f.close();
        return sqlitefile::syncToDisk(temp.path()) && temp.renameTo(restoreRecordPath(databasePath));
    } catch (const DbError&) {
        return false;
    }
}

std::optional<Record> readRecord(const QString& databasePath)
{
    QFile f(restoreRecordPath(databasePath));
    if (!f.open(QIODevice::ReadOnly))
        return std::nullopt;
    const QList<QByteArray> fields = f.readAll().trimmed().split(' ');
    Record record;
    record.mark = fields.value(0).toInt();
    record.phase = fields.value(1) == "putting-back" ? Phase::PuttingBack : Phase::Restoring;
    return record;
}

// A mark no data carries: a database made by the program holds 0 there.
int newMark()
{
    int mark = 0;
    while (mark == 0)
        mark = int(QRandomGenerator::system()->generate());
    return mark;
}

// --- Files --------------------------------------------------------------------------

// Whether two names are one file (the same name, a link, a hard link).
bool sameFile(const QString& a, const QString& b)
{
    struct stat sa {};
    struct stat sb {};
    return ::stat(QFile::encodeName(a).constData(), &sa) == 0 && ::stat(QFile::encodeName(b).constData(), &sb) == 0 &&
           sa.st_dev == sb.st_dev && sa.st_ino == sb.st_ino;
}

// A copy of the shop's data is readable by whoever may read the data.
void takePermissions(const QString& file, const QString& from)
{
    struct stat s {};
    if (::stat(QFile::encodeName(from).constData(), &s) == 0)
        ::chmod(QFile::encodeName(file).constData(), s.st_mode & 07777);
}

qint64 sizeWithLog(const QString& path)
{
    return QFileInfo(path).size() + QFileInfo(path + QStringLiteral("-wal")).size();
}

QString megabytes(qint64 bytes)
{
    return QString::number((bytes + (1 << 20) - 1) >> 20);
}

[[noreturn]] void failDiskFull(const QString& source, const QString& databasePath)
{
    const qint64 need = restoreRoomNeeded(source, databasePath);
    QString reason = QStringLiteral("恢复数据库需要约 %1 MB 的可用空间").arg(megabytes(need));
    const QStorageInfo disk(QFileInfo(databasePath).absolutePath());
    if (disk.isValid() && disk.bytesAvailable() >= 0)
        reason += QStringLiteral("，现在只有 %1 MB").arg(megabytes(disk.bytesAvailable()));
    throw sqlitefile::DiskFull(QStringLiteral("磁盘空间不足，不能恢复，数据没有改动"), QString(), reason);
}

// --- Opening -----------------------------------------------------------------------

QString reasonOf(const DbError& e)
{
    return e.driverText().isEmpty() ? e.message() : e.message() + QStringLiteral("：") + e.driverText();
}

// What the program does with its database when it opens it: the columns and indexes of this
// build made, the settings read.
void openAsTheProgramDoes(Database& db)
{
    schema::ensureColumns(db);
    schema::ensureIndexes(db);
    loadSettings(db);
}

// The restored data opens as this build made it: with the build's schema and nothing more, as
// the program opens its database; whole, when it is found at start after anything may have
// happened to it.
enum class Whole { Checked, NotChecked };

void checkRestoredData(Database& db, Whole whole)
{
    if (whole == Whole::Checked &&
        sqlitefile::scalarOf(db.handle(), "PRAGMA quick_check", QStringLiteral("数据库不能读取")) != QLatin1String("ok"))
        fail(QStringLiteral("恢复的数据已损坏"), QString());
    if (restoredata::schemaDefinitions(db.handle()) != restoredata::buildSchemaDefinitions())
        fail(QStringLiteral("恢复的数据库结构与本系统的不符"), QString());
    openAsTheProgramDoes(db);
}

// The settings of the open database, read again after a failure left them half-read.
void rereadSettings(Database& db)
{
    try {
        loadSettings(db);
    } catch (const DbError&) {
    }
}

// The chosen file, checked without writing anything (see checkRestoreFile), opened for the
// copy.
std::unique_ptr<restoredata::Source> openChosen(const QString& path, const QString& livePath)
{
    const QFileInfo file(path);
    if (!file.exists() || !file.isFile())
        fail(QStringLiteral("恢复文件不存在：") + path, QString());
    if (file.size() == 0)
        fail(QStringLiteral("所选文件不是本系统的数据库备份"), QStringLiteral("文件是空的"));
    if (!livePath.isEmpty() && sameFile(file.absoluteFilePath(), livePath))
        fail(QStringLiteral("不能用正在使用的数据库恢复"), QString());
    // A copy of a file with its log is made beside the business database, never beside the file.
    const QString workTarget = livePath.isEmpty() ? QDir::temp().filePath(QStringLiteral("jxc.db")) : livePath;
    auto source = std::make_unique<restoredata::Source>(file.absoluteFilePath(), workTarget);
    restoredata::checkBackup(source->db());
    return source;
}

// The restored data made from the backup at `path` and opened there as the program opens its
// database (the settings read). A failure says the file cannot be used.
void prepare(sqlite3* backup, const QString& path, int pageSize, int mark, const CopyProgress& progress)
{
    restoredata::build(backup, path, pageSize, mark, progress);
    Database copy(QStringLiteral("tf_restore_%1").arg(quintptr(&path)));
    try {
        copy.open(path, Database::OpenMode::ExistingOnly);
        openAsTheProgramDoes(copy);
        copy.execSql(QStringLiteral("pragma journal_mode=delete"));
        copy.close();
    } catch (const DbError& e) {
        copy.close();
        fail(QStringLiteral("所选文件不能作为本系统的数据库打开"), reasonOf(e));
    }
    if (!sqlitefile::syncToDisk(path))
        fail(QStringLiteral("不能写入恢复的数据"), QStringLiteral("文件不能写入磁盘"));
}

// --- Copies -------------------------------------------------------------------------

// The safety copy of the data as it is: written and synced under a temporary name, then given
// its own name in one step.
void keepSafetyCopy(sqlite3* live, const QString& livePath, const QString& kept, const CopyProgress& progress,
                    const RestoreStep& step)
{
    const QString cannot = QStringLiteral("不能保存现在数据的副本，数据没有改动");
    sqlitefile::FileBeside temp(livePath, QStringLiteral("数据库的文件夹不能写入，数据没有改动："));
    sqlitefile::copyInto(live, temp.path(), progress, cannot);
    takePermissions(temp.path(), livePath);
    step("safety-written");
    if (!temp.renameTo(kept))
        fail(cannot, QStringLiteral("文件不能改名：") + kept);
}

// A copy's progress that passes the named step while the copy's write is still open.
CopyProgress duringCopy(const CopyProgress& progress, const RestoreStep& step, const char* name)
{
    return [progress, step, name](int done, int total) {
        if (done < total)
            step(name);
        if (progress)
            progress(done, total);
    };
}

// Copies a whole database file into the open database, one write, passing the named step
// while the write is open; the SQLite result (SQLITE_DONE when copied), and the database as
// it was when not.
int copyFileIn(sqlite3* live, const QString& file, const CopyProgress& progress, const RestoreStep& step,
               const char* name, QString* reason = nullptr)
{
    QString why;
    int rc = SQLITE_ERROR;
    try {
        sqlitefile::Handle from;
        from.open(file, SQLITE_OPEN_READONLY, QString());
        rc = sqlitefile::copyPages(live, from.db, duringCopy(progress, step, name), &why);
    } catch (const DbError& e) {
        why = e.driverText();
    }
    if (reason)
        *reason = why;
    return rc;
}

// The restored data could not be opened: the record first says that the data as it was must
// go back, then it goes back and the safety copy goes. When it cannot go back, the copy stays
// under its name and the next start puts it back.
[[noreturn]] void putBack(Database& db, const QString& livePath, int mark, const DbError& failure,
                          const RestoreStep& step)
{
    const QString kept = restoreSafetyCopyPath(livePath);
    const QString why = reasonOf(failure);
    const bool recorded = writeRecord(livePath, {mark, Phase::PuttingBack});
    bool back = copyFileIn(db.handle(), kept, {}, step, "putting-back") == SQLITE_DONE;
    if (back) {
        step("put-back");
        try {
            openAsTheProgramDoes(db);
        } catch (const DbError&) {
            back = false;
        }
    }
    if (back) {
        sqlitefile::removeDurably(kept);
        sqlitefile::removeDurably(restoreRecordPath(livePath));
        fail(QStringLiteral("恢复的数据不能打开，原来的数据已经放回"), why);
    }
    rereadSettings(db);
    if (recorded)
        fail(QStringLiteral("恢复的数据不能打开，原来的数据没能放回。请退出并重新启动本系统，启动时将放回原来的数据（保存在 ") +
                 QDir::toNativeSeparators(kept) + QStringLiteral("）"),
             why);
    fail(QStringLiteral("恢复的数据不能打开，原来的数据没能放回，它保存在 ") + QDir::toNativeSeparators(kept) +
             QStringLiteral("。请不要再使用本系统，把该文件交给维护人员"),
         why);
}

// At start, the data kept before the restore takes the database's place: copied into it
// through SQLite when the database can be opened, else as a new file with the permissions of
// the one it replaces, the unreadable one set aside under a name of its own (returned). Every
// step leaves the kept copy where it is, so a start killed here does it again.
QString putBackAtStart(const QString& databasePath, const QString& kept, const RestoreStep& step)
{
    if (QFileInfo(databasePath).isFile() && !isEmptyDatabaseFile(databasePath)) {
        try {
            sqlitefile::Handle live;
            live.open(databasePath, SQLITE_OPEN_READWRITE, QString());
            if (copyFileIn(live.db, kept, {}, step, "putting-back") == SQLITE_DONE)
                return {};
        } catch (const DbError&) {
        }
    }
    const QString cannot = QStringLiteral("不能放回恢复前的数据");
    sqlitefile::Handle from;
    from.open(kept, SQLITE_OPEN_READONLY, cannot);
    sqlitefile::FileBeside temp(databasePath, cannot + QStringLiteral("，数据库的文件夹不能写入："));
    sqlitefile::copyInto(from.db, temp.path(), {}, cannot);
    takePermissions(temp.path(), QFileInfo::exists(databasePath) ? databasePath : kept);
    step("putting-back");
    // A write-ahead log left beside the name belongs to the file that goes, never to the new one.
    const QString aside = restoreSetAsidePath(databasePath);
    QString setAside;
    for (const QString& suffix : {QString(), QStringLiteral("-wal"), QStringLiteral("-journal")}) {
        if (QFileInfo::exists(databasePath + suffix)) {
            QFile::remove(aside + suffix);
            if (!QFile::rename(databasePath + suffix, aside + suffix))
                fail(cannot, QStringLiteral("文件不能改名：") + databasePath + suffix);
            if (suffix.isEmpty())
                setAside = aside;
        }
    }
    QFile::remove(databasePath + QStringLiteral("-shm"));
    if (!temp.renameTo(databasePath))
        fail(cannot, QStringLiteral("文件不能改名：") + databasePath);
    return setAside;
}

// The data in the database file when the start finds a safety copy: whether it may stay.
enum class Found { Restored, AsItWas, MustGoBack };

Found whatTheDataIs(Database& db, const QString& databasePath, const std::optional<Record>& record)
{
    if (record && record->phase == Phase::PuttingBack)
        return Found::MustGoBack;
    if (!QFileInfo(databasePath).isFile() || isEmptyDatabaseFile(databasePath))
        return Found::MustGoBack;
    try {
        db.open(databasePath, Database::OpenMode::ExistingOnly);
        if (record && restoredata::markOf(db.handle()) == record->mark) {
            // The restored data, copied in but not yet seen opening: it stays only as this
            // build made it.
            checkRestoredData(db, Whole::Checked);
            restoredata::clearMark(db.handle());
            db.close();
            return Found::Restored;
        }
        // The shop's own data, which the copy never reached: it stays whatever it holds of
        // its own, as it does at any start.
        openAsTheProgramDoes(db);
        db.close();
        return Found::AsItWas;
    } catch (const DbError&) {
        db.close();
        return Found::MustGoBack;
    }
}

} // namespace dbrestore_detail

qint64 restoreRoomNeeded(const QString& sourcePath, const QString& databasePath)
{
    using namespace dbrestore_detail;
    return 2 * sizeWithLog(sourcePath) + sizeWithLog(databasePath);
}

void checkRestoreFile(const QString& path, const Database& live)
{
    dbrestore_detail::openChosen(path, live.filePath().isEmpty() ? QString() : QFileInfo(live.filePath()).absoluteFilePath());
}

void restoreDatabase(TF_DataModule& dm, const QString& sourcePath, const CopyProgress& progress, const RestoreStep& hook)
{
    using namespace dbrestore_detail;
    const RestoreStep step = hook ? hook : [](const char*) {};
    Database& db = dm.db();
    sqlite3* live = db.handle();
    if (!live)
        fail(QStringLiteral("数据库没有打开，不能恢复"), QString());
    const QString livePath = QFileInfo(db.filePath()).absoluteFilePath();
    const QString kept = restoreSafetyCopyPath(livePath);
    const QString record = restoreRecordPath(livePath);
    if (QFileInfo::exists(kept) || QFileInfo::exists(record))
        fail(QStringLiteral("上一次恢复前的数据还保存在 ") + QDir::toNativeSeparators(kept) +
                 QStringLiteral("，请重新启动本系统后再恢复"),
             QString());

    // 1. The restored data, made from the chosen file beside the database; 2. the record, and
    // the data as it is kept under the name that says a restore is under way. A failure
    // changes nothing.
    const int mark = newMark();
    sqlitefile::FileBeside prepared(livePath, QStringLiteral("数据库的文件夹不能写入，数据没有改动："));
    try {
        {
            const std::unique_ptr<restoredata::Source> source = openChosen(sourcePath, livePath);
            const QStorageInfo disk(QFileInfo(livePath).absolutePath());
            if (disk.isValid() && disk.bytesAvailable() >= 0 &&
                disk.bytesAvailable() < restoreRoomNeeded(sourcePath, livePath))
                failDiskFull(sourcePath, livePath);
            prepare(source->db(), prepared.path(), sqlitefile::pageSizeOf(live), mark,
                    sqlitefile::phaseProgress(progress, 0, 3));
        }
        step("staged");
        if (!writeRecord(livePath, {mark, Phase::Restoring}))
            fail(QStringLiteral("数据库的文件夹不能写入，数据没有改动：") + QFileInfo(livePath).absolutePath(), QString());
        step("recorded");
        try {
            keepSafetyCopy(live, livePath, kept, sqlitefile::phaseProgress(progress, 1, 3), step);
        } catch (const DbError&) {
            sqlitefile::removeDurably(record);
            throw;
        }
    } catch (const sqlitefile::DiskFull&) {
        rereadSettings(db);
        failDiskFull(sourcePath, livePath);
    } catch (const DbError&) {
        rereadSettings(db);
        throw;
    }
    step("safety-kept");

    // 3. One write of the open database: a failure leaves it as it was. No query may read it
    // while its pages are replaced.
    dm.closeAllQueries();
    QString reason;
    if (const int rc = copyFileIn(live, prepared.path(), sqlitefile::phaseProgress(progress, 2, 3), step, "copying",
                                  &reason);
        rc != SQLITE_DONE) {
        sqlitefile::removeDurably(kept);
        sqlitefile::removeDurably(record);
        rereadSettings(db);
        if ((rc & 0xff) == SQLITE_FULL)
            failDiskFull(sourcePath, livePath);
        fail(QStringLiteral("恢复数据库失败，数据没有改动"), reason);
    }

    // 4. The restored data opened as at start; the safety copy goes only after that, then the
    // mark that told the restored data from the data as it was, then the record.
    try {
        step("copied");
        // Made whole from the backup's rows and copied in by SQLite a moment ago.
        checkRestoredData(db, Whole::NotChecked);
    } catch (const DbError& e) {
        putBack(db, livePath, mark, e, step);
    }
    step("opened");
    sqlitefile::removeDurably(kept);
    step("kept-removed");
    try {
        restoredata::clearMark(live);
    } catch (const DbError&) {
        // The next start clears it.
        return;
    }
    sqlitefile::removeDurably(record);
    step("finished");
}

RestoreAtStart finishInterruptedRestore(Database& db, const QString& databasePath, const RestoreStep& hook)
{
    using namespace dbrestore_detail;
    const RestoreStep step = hook ? hook : [](const char*) {};
    const QString kept = restoreSafetyCopyPath(databasePath);
    const std::optional<Record> record = readRecord(databasePath);
    const bool keptThere = QFileInfo(kept).isFile();
    if (!keptThere && !record)
        return {};
    // What the restore made beside the database goes before the operator is told anything.
    const QFileInfo database(databasePath);
    removeCopyLeftovers(database.absolutePath(), database.fileName());

    RestoreAtStart found;
    if (!keptThere) {
        // The restore ended past its safety copy (the restored data seen opening, or the data
        // as it was put back or never replaced); only the mark or the record may be left.
        found.what = record->phase == Phase::PuttingBack ? InterruptedRestore::Undone : InterruptedRestore::NotRestored;
        try {
            db.open(databasePath, Database::OpenMode::ExistingOnly);
            if (restoredata::markOf(db.handle()) == record->mark) {
                restoredata::clearMark(db.handle());
                found.what = InterruptedRestore::Restored;
            }
        } catch (const DbError&) {
        }
        db.close();
        sqlitefile::removeDurably(restoreRecordPath(databasePath));
        return found;
    }

    switch (whatTheDataIs(db, databasePath, record)) {
    case Found::Restored:
        found.what = InterruptedRestore::Restored;
        break;
    case Found::AsItWas:
        found.what = record ? InterruptedRestore::NotRestored : InterruptedRestore::Uncertain;
        break;
    case Found::MustGoBack:
        // Said first, so that a start killed from here on puts it back again, whatever the
        // file holds by then.
        if (record)
            writeRecord(databasePath, {record->mark, Phase::PuttingBack});
        try {
            found.setAside = putBackAtStart(databasePath, kept, step);
            step("put-back");
            db.open(databasePath, Database::OpenMode::ExistingOnly);
            openAsTheProgramDoes(db);
            db.close();
        } catch (const DbError& e) {
            db.close();
            fail(QStringLiteral("上次恢复数据库没有完成，原来的数据不能放回，它保存在 ") + QDir::toNativeSeparators(kept),
                 reasonOf(e));
        }
        found.what = InterruptedRestore::Undone;
        break;
    }
    sqlitefile::removeDurably(kept);
    sqlitefile::removeDurably(restoreRecordPath(databasePath));
    return found;
}
