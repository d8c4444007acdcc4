#include "logic/core/dbrestore.h"

#include "logic/core/database.h"
#include "logic/core/datamodule.h"
#include "logic/core/filesnapshot.h"
#include "logic/core/restoredata.h"
#include "logic/core/schema.h"
#include "logic/core/settings.h"
#include "logic/core/sqlitefile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>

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

// How far a restore has come; each is written before the step it announces.
enum class Phase {
    Preparing,   // the restored data is being made: the data is as it was
    Restoring,   // the safety copy is (being) kept and the restored data copied in: the mark
                 // in the data tells whether the copy went in
    Restored,    // the restored data is in place and opened: what is left goes
    PuttingBack, // the restored data did not open: the data as it was must go back
};

struct Record {
    int mark = 0;
    Phase phase = Phase::Preparing;
};

const char* phaseText(Phase phase)
{
    switch (phase) {
    case Phase::Preparing:
        return "preparing";
    case Phase::Restoring:
        return "restoring";
    case Phase::Restored:
        return "restored";
    case Phase::PuttingBack:
        return "putting-back";
    }
    return "restoring";
}

// Written whole or not at all: under a temporary name, synced, then renamed.
bool writeRecord(const QString& databasePath, const Record& record)
{
    try {
        sqlitefile::FileBeside temp(databasePath, QString());
        QFile f(temp.path());
        if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate))
            return false;
        const QByteArray text = QByteArray::number(record.mark) + ' ' + phaseText(record.phase) + '\n';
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
    // A phase this build does not know is read as the one where the mark decides.
    record.phase = Phase::Restoring;
    for (const Phase phase : {Phase::Preparing, Phase::Restoring, Phase::Restored, Phase::PuttingBack}) {
        if (fields.value(1) == phaseText(phase))
            record.phase = phase;
    }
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
    qint64 size = QFileInfo(path).size();
    for (const char* suffix : sqlitefile::contentSideFiles)
        size += QFileInfo(path + QLatin1String(suffix)).size();
    return size;
}

qint64 freeRoom(const QString& databasePath)
{
    return sqlitefile::freeRoomIn(QFileInfo(databasePath).absolutePath());
}

// A full disk, said with the room a restore needs and the room there was when it filled.
[[noreturn]] void failDiskFull(const QString& source, const QString& databasePath, qint64 free)
{
    throw sqlitefile::DiskFull(QStringLiteral("磁盘空间不足，不能恢复，数据没有改动"), QString(),
                               restoreRoomReason(restoreRoomNeeded(source, databasePath), free));
}

// Work during which the disk may fill: the room is said as it was when it filled (a RoomWatch
// over the database's folder notes it), before the restore's own files went again.
template <class Work>
void watchingRoom(const QString& source, const QString& databasePath, Work&& work)
{
    try {
        work();
    } catch (const sqlitefile::DiskFull& e) {
        failDiskFull(source, databasePath, e.roomLeft() >= 0 ? e.roomLeft() : freeRoom(databasePath));
    }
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

// The chosen file, checked without writing anything to it or beside it (see
// checkRestoreFile), read for the copy as it stood at one moment.
std::unique_ptr<restoredata::Source> openChosen(const QString& path, const QString& livePath,
                                                const CopyProgress& reading = {})
{
    const QFileInfo file(path);
    if (!file.exists() || !file.isFile())
        fail(QStringLiteral("恢复文件不存在：") + path, QString());
    if (!livePath.isEmpty() && sameFile(file.absoluteFilePath(), livePath))
        fail(QStringLiteral("不能用正在使用的数据库恢复"), QString());
    // The copy it is read through is made beside the business database, never beside the file.
    const QString workTarget = livePath.isEmpty() ? QDir::temp().filePath(QStringLiteral("jxc.db")) : livePath;
    auto source = std::make_unique<restoredata::Source>(file.absoluteFilePath(), workTarget, reading);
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
        Found found = Found::AsItWas;
        if (record && record->phase == Phase::Restored) {
            // The restored data was seen opening whole by the restore.
            openAsTheProgramDoes(db);
            found = Found::Restored;
        } else if (record && restoredata::markOf(db.handle()) == record->mark) {
            // The restored data, copied in but not yet seen opening: it stays only as this
            // build made it.
            checkRestoredData(db, Whole::Checked);
            found = Found::Restored;
        } else {
            // The shop's own data, which the copy never reached: it stays whatever it holds
            // of its own, as it does at any start.
            openAsTheProgramDoes(db);
        }
        db.close();
        return found;
    } catch (const DbError&) {
        db.close();
        return Found::MustGoBack;
    }
}

// Which data is in the database file, told without writing anything.
QString dataInPlace(const QString& databasePath, const std::optional<Record>& record)
{
    const QString restored = QStringLiteral("现在的数据是所选备份的数据");
    const QString asItWas = QStringLiteral("现在的数据是恢复前的数据");
    if (record && record->phase == Phase::Preparing)
        return asItWas;
    if (record && record->phase == Phase::Restored)
        return restored;
    if (!record)
        return QStringLiteral("不能判断现在的数据是哪一份数据");
    try {
        sqlitefile::Handle data;
        data.open(databasePath, SQLITE_OPEN_READONLY, QString());
        return restoredata::markOf(data.db) == record->mark ? restored : asItWas;
    } catch (const DbError&) {
        return QStringLiteral("现在的数据不能读取，不能判断它是哪一份数据");
    }
}

// The start cannot finish what the restore left (the folder takes no file, or a file of the
// restore cannot go): it says which data is there and where the other copy is, and leaves
// both, so that a later start finishes the work.
[[noreturn]] void cannotFinish(const QString& databasePath, const std::optional<Record>& record)
{
    const QString kept = restoreSafetyCopyPath(databasePath);
    QString text = QStringLiteral("数据库的文件夹 %1 不能写入，上次恢复数据库的工作不能完成。")
                       .arg(QDir::toNativeSeparators(QFileInfo(databasePath).absolutePath())) +
                   dataInPlace(databasePath, record);
    if (QFileInfo(kept).isFile())
        text += QStringLiteral("；恢复前的数据另有一份保存在 ") + QDir::toNativeSeparators(kept);
    fail(text + QStringLiteral("。请让该文件夹可以写入后再启动本系统。"), QString());
}

// The restored data stays: the record says so before the safety copy goes, then the mark,
// then the record; a start stopped anywhere on the way finds the record saying so.
void finishRestoredAtStart(Database& db, const QString& databasePath, const Record& record, const RestoreStep& step)
{
    const Record restored{record.mark, Phase::Restored};
    if (record.phase != Phase::Restored && !writeRecord(databasePath, restored))
        cannotFinish(databasePath, record);
    step("restored-recorded");
    if (!sqlitefile::removeDurably(restoreSafetyCopyPath(databasePath)))
        cannotFinish(databasePath, restored);
    step("kept-removed");
    try {
        db.open(databasePath, Database::OpenMode::ExistingOnly);
        if (restoredata::markOf(db.handle()) != 0)
            restoredata::clearMark(db.handle());
        db.close();
    } catch (const DbError&) {
        // The record stays, so that the next start clears it.
        db.close();
        return;
    }
    step("mark-cleared");
    if (!sqlitefile::removeDurably(restoreRecordPath(databasePath)))
        cannotFinish(databasePath, restored);
}

} // namespace dbrestore_detail

qint64 restoreRoomNeeded(const QString& sourcePath, const QString& databasePath)
{
    using namespace dbrestore_detail;
    // The copy the file is read through and the restored data made from it; then the restored
    // data, the safety copy and the log of the write that copies the restored data in.
    const QString file = sqlitefile::fileNamedBy(sourcePath);
    const qint64 read = sizeWithLog(file);
    const qint64 restored = restoredata::restoredSize(file, read);
    return qMax(read + restored, 2 * restored + sizeWithLog(databasePath));
}

QString restoreRoomReason(qint64 need, qint64 free)
{
    constexpr qint64 mb = 1 << 20;
    // The need rounded up and the room rounded down: never "needs 22, has 22".
    const qint64 needMb = (need + mb - 1) / mb;
    QString reason = QStringLiteral("恢复数据库需要约 %1 MB 的可用空间").arg(needMb);
    if (free >= 0 && free / mb < needMb)
        reason += QStringLiteral("，现在只有 %1 MB").arg(free / mb);
    return reason;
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
    const QString unwritable = QStringLiteral("数据库的文件夹不能写入，数据没有改动：");
    if (QFileInfo::exists(kept) || QFileInfo::exists(record))
        fail(QStringLiteral("上一次恢复前的数据还保存在 ") + QDir::toNativeSeparators(kept) +
                 QStringLiteral("，请重新启动本系统后再恢复"),
             QString());

    // 1. The record first, so that a restore stopped from here on is told at the next start;
    // the restored data made from the chosen file beside the database; the record says that
    // the data as it is goes aside, and it is kept under the name that says a restore is
    // under way. A failure changes nothing.
    const int mark = newMark();
    const sqlitefile::RoomWatch watch(QFileInfo(livePath).absolutePath());
    if (!writeRecord(livePath, {mark, Phase::Preparing}))
        fail(unwritable + QFileInfo(livePath).absolutePath(), QString());
    step("started");
    std::optional<sqlitefile::FileBeside> prepared;
    try {
        const qint64 free = freeRoom(livePath);
        if (free >= 0 && free < restoreRoomNeeded(sourcePath, livePath))
            failDiskFull(sourcePath, livePath, free);
        watchingRoom(sourcePath, livePath, [&] {
            prepared.emplace(livePath, unwritable);
            {
                const CopyProgress reading = sqlitefile::shareProgress(progress, 0, 40);
                const std::unique_ptr<restoredata::Source> source =
                    openChosen(sourcePath, livePath, [&](int done, int total) {
                        step("reading");
                        if (reading)
                            reading(done, total);
                    });
                step("read");
                prepare(source->db(), prepared->path(), sqlitefile::pageSizeOf(live), mark,
                        sqlitefile::shareProgress(progress, 40, 333));
            }
            step("staged");
            if (!writeRecord(livePath, {mark, Phase::Restoring}))
                fail(unwritable + QFileInfo(livePath).absolutePath(), QString());
            step("recorded");
            keepSafetyCopy(live, livePath, kept, sqlitefile::shareProgress(progress, 333, 667), step);
        });
    } catch (const DbError&) {
        rereadSettings(db);
        sqlitefile::removeDurably(record);
        throw;
    }
    step("safety-kept");

    // 2. One write of the open database: a failure leaves it as it was. No query may read it
    // while its pages are replaced.
    dm.closeAllQueries();
    QString reason;
    if (const int rc = copyFileIn(live, prepared->path(), sqlitefile::shareProgress(progress, 667, 1000), step,
                                  "copying", &reason);
        rc != SQLITE_DONE) {
        const qint64 free = freeRoom(livePath);
        sqlitefile::removeDurably(kept);
        sqlitefile::removeDurably(record);
        rereadSettings(db);
        if ((rc & 0xff) == SQLITE_FULL)
            failDiskFull(sourcePath, livePath, free);
        fail(QStringLiteral("恢复数据库失败，数据没有改动"), reason);
    }

    // 3. The restored data opened as at start. Only then does the record say that it stays,
    // and the safety copy, the mark and the record go, in that order. When one of them cannot
    // go, the restore is done all the same: the next start finishes it by the record.
    try {
        step("copied");
        // Made whole from the backup's rows and copied in by SQLite a moment ago.
        checkRestoredData(db, Whole::NotChecked);
    } catch (const DbError& e) {
        putBack(db, livePath, mark, e, step);
    }
    step("opened");
    if (!writeRecord(livePath, {mark, Phase::Restored}))
        return;
    step("restored-recorded");
    if (!sqlitefile::removeDurably(kept))
        return;
    step("kept-removed");
    try {
        restoredata::clearMark(live);
    } catch (const DbError&) {
        return;
    }
    step("mark-cleared");
    sqlitefile::removeDurably(record);
    step("finished");
}

RestoreAtStart finishInterruptedRestore(Database& db, const QString& databasePath, const RestoreStep& hook)
{
    using namespace dbrestore_detail;
    const RestoreStep step = hook ? hook : [](const char*) {};
    const QString kept = restoreSafetyCopyPath(databasePath);
    std::optional<Record> record = readRecord(databasePath);
    const bool keptThere = QFileInfo(kept).isFile();
    if (!keptThere && !record)
        return {};
    // Nothing is finished in a folder that takes no file.
    if (sqlitefile::folderRefusal(databasePath))
        cannotFinish(databasePath, record);
    // What the restore made beside the database goes before the operator is told anything.
    const QFileInfo database(databasePath);
    removeCopyLeftovers(database.absolutePath(), database.fileName());

    RestoreAtStart found;
    if (!keptThere) {
        // The restore stopped before its safety copy was kept (the data is as it was), or
        // after it went (the restored data stays, or the data as it was was put back); the
        // mark or the record may be left.
        switch (record->phase) {
        case Phase::Preparing:
        case Phase::Restoring:
            found.what = InterruptedRestore::NotRestored;
            break;
        case Phase::Restored:
            found.what = InterruptedRestore::Restored;
            break;
        case Phase::PuttingBack:
            found.what = InterruptedRestore::Undone;
            break;
        }
        bool marked = false;
        try {
            db.open(databasePath, Database::OpenMode::ExistingOnly);
            marked = restoredata::markOf(db.handle()) == record->mark;
        } catch (const DbError&) {
        }
        db.close();
        if (marked || found.what == InterruptedRestore::Restored) {
            finishRestoredAtStart(db, databasePath, *record, step);
            found.what = InterruptedRestore::Restored;
        } else if (!sqlitefile::removeDurably(restoreRecordPath(databasePath))) {
            cannotFinish(databasePath, record);
        }
        return found;
    }

    switch (whatTheDataIs(db, databasePath, record)) {
    case Found::Restored:
        // Only a record tells the restored data.
        finishRestoredAtStart(db, databasePath, *record, step);
        found.what = InterruptedRestore::Restored;
        return found;
    case Found::AsItWas:
        found.what = record ? InterruptedRestore::NotRestored : InterruptedRestore::Uncertain;
        break;
    case Found::MustGoBack:
        // Said first, so that a start killed from here on puts it back again, whatever the
        // file holds by then.
        if (record && record->phase != Phase::PuttingBack) {
            if (!writeRecord(databasePath, {record->mark, Phase::PuttingBack}))
                cannotFinish(databasePath, record);
            record->phase = Phase::PuttingBack;
        }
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
    // The safety copy first: a start stopped between the two finds the record alone, which
    // says the same.
    if (!sqlitefile::removeDurably(kept))
        cannotFinish(databasePath, record);
    step("kept-removed");
    if (!sqlitefile::removeDurably(restoreRecordPath(databasePath)))
        cannotFinish(databasePath, record);
    return found;
}
