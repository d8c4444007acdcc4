/*
 * Raw SQLite connections and whole-file work beneath the Database class: opening handles, turning
 * result codes into DbError or DiskFull, files beside a target, durable removes and renames, page
 * copies through the online backup, and small query helpers. RoomWatch sets a per-thread folder
 * that each DiskFull reads when it is built, so the free room is measured at the moment of the
 * throw. FileBeside reserves a fresh name with an exclusive create. copyInto fills such a file
 * through copyPages, switches it to a single-file journal, closes and syncs it, after which
 * renameTo can put it in place. Failures leave as exceptions, except from copyPages and the bool
 * file helpers, which return them.
 */
#include "logic/core/sqlitefile.h"

#include "logic/base/errorreason.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QStorageInfo>

#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <sqlite3.h>
#include <unistd.h>

namespace sqlitefile {

// The reason goes in the driver-text slot of DbError; the statement slot stays empty.
void fail(const QString& what, const QString& reason)
{
    throw DbError(what, QString(), reason);
}

namespace {

// Folder whose free room a DiskFull records; empty means none is watched. It is per thread, so a
// watch on one thread never affects errors thrown on another.
thread_local QString roomWatched;

} // namespace

DiskFull::DiskFull(const QString& message, const QString& sql, const QString& driverText)
    : DbError(message, sql, driverText)
{
    // This runs while the exception object is built, before unwinding destroys the FileBeside
    // objects whose removal would give the room back.
    if (!roomWatched.isEmpty())
        roomLeft_ = freeRoomIn(roomWatched);
}

qint64 freeRoomIn(const QString& folder)
{
    const QStorageInfo disk(folder);
    return disk.isValid() ? disk.bytesAvailable() : -1;
}

// The folder watched before is saved, so a nested watch restores the outer one when it ends.
RoomWatch::RoomWatch(const QString& folder)
    : before_(roomWatched)
{
    roomWatched = folder;
}

RoomWatch::~RoomWatch()
{
    roomWatched = before_;
}

namespace {

[[noreturn]] void failWithReason(const QString& what, int code, int systemError)
{
    // Extended codes keep the primary code in the low byte, so every extended variant of
    // SQLITE_FULL also becomes DiskFull.
    if ((code & 0xff) == SQLITE_FULL)
        throw DiskFull(what, QString(), sqliteErrorReason(code, systemError));
    fail(what, sqliteErrorReason(code, systemError));
}

} // namespace

void failWithCode(const QString& what, int code)
{
    failWithReason(what, code, 0);
}

void failWithCode(const QString& what, sqlite3* db)
{
    failWithReason(what, sqlite3_extended_errcode(db), sqlite3_system_errno(db));
}

Handle::~Handle()
{
    close();
}

void Handle::open(const QString& path, int flags, const QString& what)
{
    // Any connection held before is closed first, so one Handle can be opened again.
    close();
    const QByteArray name = QFile::encodeName(path);
    const int rc = sqlite3_open_v2(name.constData(), &db, flags, nullptr);
    if (rc != SQLITE_OK) {
        // SQLite may return a handle even when opening fails. Its extended code and system error
        // are read before it is closed; the plain return code is used when no handle came back.
        const int code = db ? sqlite3_extended_errcode(db) : rc;
        const int systemError = db ? sqlite3_system_errno(db) : 0;
        close();
        failWithReason(what, code, systemError);
    }
}

void Handle::close()
{
    if (db)
        sqlite3_close(db);
    db = nullptr;
}

// --- Files ---------------------------------------------------------------------

bool syncToDisk(const QString& path)
{
    const QByteArray name = QFile::encodeName(path);
    // A read-only open is enough for fsync and also works on a folder, so the same call makes a
    // folder's entries durable.
    const int fd = ::open(name.constData(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return false;
    const bool synced = ::fsync(fd) == 0;
    ::close(fd);
    return synced;
}

namespace {

bool syncFolderOf(const QString& path)
{
    return syncToDisk(QFileInfo(path).absolutePath());
}

// What SQLite may keep beside a database file while it writes it.
const char* const sideFileSuffixes[] = {"-journal", "-wal", "-shm"};

// Removes a database file and what SQLite may keep beside it.
void removeWithSideFiles(const QString& path)
{
    QFile::remove(path);
    for (const char* suffix : sideFileSuffixes)
        QFile::remove(path + QLatin1String(suffix));
}

} // namespace

bool removeDurably(const QString& path)
{
    // A file that is already gone counts as removed. The folder is then synced so the removal of
    // its entry lasts, and the result of that sync does not change the return value.
    if (QFileInfo::exists(path) && !QFile::remove(path))
        return false;
    syncFolderOf(path);
    return true;
}

FileBeside::FileBeside(const QString& target, const QString& unwritable)
{
    const QFileInfo info(target);
    const QString stem = info.dir().filePath(QStringLiteral(".") + info.fileName() + QStringLiteral("."));
    // There are 62 characters; sizeof also counts the closing zero, which the minus one keeps out
    // of the draw.
    static const char letters[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
    int error = 0;
    for (int attempt = 0; attempt < 100; ++attempt) {
        QString name = stem;
        for (int i = 0; i < 6; ++i)
            name += QLatin1Char(letters[QRandomGenerator::global()->bounded(int(sizeof letters) - 1)]);
        // O_EXCL makes the create fail when the name exists, so the name never belongs to another
        // file. Only that case is retried, up to 100 random names; any other error stops the loop
        // at once.
        const int fd = ::open(QFile::encodeName(name).constData(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
        if (fd >= 0) {
            ::close(fd);
            // The file stays empty and closed; only its name is kept, and the destructor removes
            // it unless renameTo took it.
            path_ = name;
            return;
        }
        error = errno;
        if (error != EEXIST)
            break;
    }
    // The failure names the target's folder. After 100 taken names, the reason is that of EEXIST.
    fail(unwritable + QDir::toNativeSeparators(info.absolutePath()), systemErrorReason(error));
}

std::optional<QString> folderRefusal(const QString& target)
{
    try {
        // The probe goes out of scope at once, so its destructor removes the file it made.
        FileBeside probe(target, QString());
    } catch (const DbError& e) {
        return e.driverText();
    }
    return std::nullopt;
}

FileBeside::~FileBeside()
{
    if (!path_.isEmpty())
        removeWithSideFiles(path_);
}

bool FileBeside::renameTo(const QString& target)
{
    const QByteArray from = QFile::encodeName(path_);
    const QByteArray to = QFile::encodeName(target);
    // On a POSIX system, std::rename replaces an existing target in one step.
    if (std::rename(from.constData(), to.constData()) != 0)
        return false;
    // Clearing the path keeps the destructor from deleting the file under its new name.
    path_.clear();
    syncFolderOf(target);
    return true;
}

// --- Pages ---------------------------------------------------------------------

namespace {

// Pages copied per step: a progress bar moves often enough on a big shop's database.
constexpr int pagesPerStep = 256;

} // namespace

int copyPages(sqlite3* dest, sqlite3* source, const Progress& progress, QString* reason)
{
    sqlite3_backup* backup = sqlite3_backup_init(dest, "main", source, "main");
    if (!backup) {
        const int code = sqlite3_extended_errcode(dest);
        *reason = sqliteErrorReason(code, sqlite3_system_errno(dest));
        // An init that failed without leaving an error on the destination still returns a failure
        // code, never SQLITE_OK.
        return code == SQLITE_OK ? SQLITE_ERROR : code;
    }
    int rc = SQLITE_OK;
    int waits = 0;
    do {
        rc = sqlite3_backup_step(backup, pagesPerStep);
        // Busy and locked steps are retried after 100 ms. The count covers the whole copy, so 50
        // waits in all (about five seconds of sleep) end it with the busy code.
        if (rc == SQLITE_BUSY || rc == SQLITE_LOCKED) {
            if (++waits > 50)
                break;
            sqlite3_sleep(100);
        } else if (progress && (rc == SQLITE_OK || rc == SQLITE_DONE)) {
            // Progress is the pages copied so far out of the source's current page count, for
            // example 512 of 2000 after two steps.
            const int total = sqlite3_backup_pagecount(backup);
            progress(total - sqlite3_backup_remaining(backup), total);
        }
    } while (rc == SQLITE_OK || rc == SQLITE_BUSY || rc == SQLITE_LOCKED);
    const int finished = sqlite3_backup_finish(backup);
    // Finishing can fail after a complete copy, and its code then replaces SQLITE_DONE. A code
    // that already stopped the copy is kept.
    if (rc == SQLITE_DONE && finished != SQLITE_OK)
        rc = finished;
    if (rc != SQLITE_DONE)
        *reason = sqliteErrorReason(rc, sqlite3_system_errno(dest));
    return rc;
}

void copyInto(sqlite3* source, const QString& path, const Progress& progress, const QString& failure)
{
    Handle dest;
    // The open has no SQLITE_OPEN_CREATE, so the file at path must already exist.
    dest.open(path, SQLITE_OPEN_READWRITE, failure);
    QString reason;
    if (const int rc = copyPages(dest.db, source, progress, &reason); rc != SQLITE_DONE)
        failWithCode(failure, rc);
    // The business database runs in WAL mode; the copy is kept as one plain file.
    exec(dest.db, QStringLiteral("PRAGMA journal_mode=DELETE"), failure);
    // The close happens here, not in the Handle, so a failed close can be reported. On success the
    // pointer is cleared so the destructor does not close it again; on failure it stays set for
    // the destructor.
    if (sqlite3_close(dest.db) != SQLITE_OK)
        failWithCode(failure, dest.db);
    dest.db = nullptr;
    if (!syncToDisk(path))
        fail(failure, QStringLiteral("文件不能写入磁盘：") + path);
}

void exec(sqlite3* db, const QString& sql, const QString& what)
{
    const QByteArray text = sql.toUtf8();
    if (sqlite3_exec(db, text.constData(), nullptr, nullptr, nullptr) != SQLITE_OK)
        failWithCode(what, db);
}

namespace {

// Runs a statement on a raw connection, handing each row's fields to `row`; throws DbError
// with `what` and a Chinese reason.
template <class Row>
void eachRow(sqlite3* db, const char* sql, const QString& what, Row&& row)
{
    sqlite3_stmt* stmt = nullptr;
    if (sqlite3_prepare_v2(db, sql, -1, &stmt, nullptr) != SQLITE_OK)
        failWithCode(what, db);
    int rc = SQLITE_ROW;
    while ((rc = sqlite3_step(stmt)) == SQLITE_ROW) {
        QStringList fields;
        for (int i = 0; i < sqlite3_column_count(stmt); ++i) {
            // A NULL field has no text and is read as an empty string.
            const auto* value = reinterpret_cast<const char*>(sqlite3_column_text(stmt, i));
            fields << QString::fromUtf8(value ? value : "");
        }
        row(fields);
    }
    // The code is read before finalize, so it is that of the failing step.
    const int code = sqlite3_extended_errcode(db);
    sqlite3_finalize(stmt);
    if (rc != SQLITE_DONE)
        failWithCode(what, code);
}

} // namespace

QList<QStringList> rowsOf(sqlite3* db, const char* sql, const QString& what)
{
    QList<QStringList> rows;
    eachRow(db, sql, what, [&](const QStringList& fields) { rows << fields; });
    return rows;
}

QString scalarOf(sqlite3* db, const char* sql, const QString& what)
{
    QString value;
    bool first = true;
    // Every row is still stepped, but only the first row's first field is kept.
    eachRow(db, sql, what, [&](const QStringList& fields) {
        if (first)
            value = fields.value(0);
        first = false;
    });
    return value;
}

int pageSizeOf(sqlite3* db)
{
    return scalarOf(db, "PRAGMA page_size", QStringLiteral("不能读取数据库的页大小")).toInt();
}

Progress shareProgress(const Progress& whole, int from, int to)
{
    if (!whole)
        return {};
    return [whole, from, to](int done, int total) {
        // For example, with from 200 and to 600, 50 of 100 pages give a share of 500 and report
        // 200 + 500×400/1000 = 400 of 1000. A total of 0 reports the part as finished, at 600.
        // qint64 keeps done×1000 from overflowing.
        const qint64 share = total > 0 ? qint64(done) * 1000 / total : 1000;
        whole(int(from + share * (to - from) / 1000), 1000);
    };
}

} // namespace sqlitefile
