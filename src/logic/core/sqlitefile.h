#pragma once

// Whole database files handled below the connection: raw SQLite handles, page copies
// through the online backup, files beside a target under the program's leftover pattern,
// and writes made durable. The backup and the restore build on them.

#include "logic/core/database.h" // DbError

#include <QList>
#include <QString>
#include <QStringList>
#include <optional>

#include <functional>

struct sqlite3;

namespace sqlitefile {

// Said while a copy runs: the pages copied so far of all pages.
using Progress = std::function<void(int done, int total)>;

[[noreturn]] void fail(const QString& what, const QString& reason);

// The disk (or the size a file may take) filled up while a file was written.
class DiskFull : public DbError {
public:
    DiskFull(const QString& message, const QString& sql = QString(), const QString& driverText = QString());
    // The room left in the folder a RoomWatch names, when it filled (-1 when none watched).
    qint64 roomLeft() const { return roomLeft_; }

private:
    qint64 roomLeft_ = -1;
};

// The room left on the disk of a folder, in bytes (-1 when it cannot be told).
qint64 freeRoomIn(const QString& folder);

// While it lives, a DiskFull notes the room left in the folder when it is thrown, before the
// files of the work that filled the disk go again.
class RoomWatch {
public:
    explicit RoomWatch(const QString& folder);
    ~RoomWatch();
    RoomWatch(const RoomWatch&) = delete;
    RoomWatch& operator=(const RoomWatch&) = delete;

private:
    QString before_;
};

// Throws DbError with `what` and the Chinese reason of the SQLite result code
// (sqliteErrorReason); DiskFull for a full disk.
[[noreturn]] void failWithCode(const QString& what, int code);
// The same for the last failure of a connection, told by the system error behind it when
// there is one.
[[noreturn]] void failWithCode(const QString& what, sqlite3* db);

// A raw SQLite connection, closed on every way out.
struct Handle {
    sqlite3* db = nullptr;
    Handle() = default;
    ~Handle();
    Handle(const Handle&) = delete;
    Handle& operator=(const Handle&) = delete;
    // Opens the file (SQLITE_OPEN_READONLY or SQLITE_OPEN_READWRITE); throws DbError with `what`
    // and a Chinese reason when it cannot.
    void open(const QString& path, int flags, const QString& what);
    void close();
};

// A file of the program's own beside a target, "." + the target's name + "." + six letters or
// digits (the leftovers removeCopyLeftovers knows), removed with what SQLite kept beside it
// when the object goes, unless it was given another name.
class FileBeside {
public:
    // `unwritable` names the failure when the folder takes no file.
    FileBeside(const QString& target, const QString& unwritable);
    ~FileBeside();
    FileBeside(const FileBeside&) = delete;
    FileBeside& operator=(const FileBeside&) = delete;

    QString path() const { return path_; }
    // Gives the file the name, replacing a file of that name in one step, and makes the
    // new name durable; false when it cannot, and the file stays where it was.
    bool renameTo(const QString& target);

private:
    QString path_;
};

// Why the folder of a target takes no file, in Chinese ("只读的文件系统"), tried by making one
// of the program's files beside the target and removing it; nullopt when it takes one.
std::optional<QString> folderRefusal(const QString& target);

// Removes a file and makes its removal durable (the folder synced); false when it stays.
bool removeDurably(const QString& path);
// Writes a file's content (or a folder's entries) to the disk; false when it cannot.
bool syncToDisk(const QString& path);

// Copies every page of the source's main database into the destination's, in steps. The
// destination's write stays open from the first step to the last and is rolled back when
// the copy stops before its end, so the destination is the whole copy or unchanged.
// Returns SQLITE_DONE or the error code, with its reason in `reason`.
int copyPages(sqlite3* dest, sqlite3* source, const Progress& progress, QString* reason);

// Writes the source's pages into a new plain single-file database at `path` (an empty file
// made beforehand), synced to the disk. Throws DbError with `failure` and the reason.
void copyInto(sqlite3* source, const QString& path, const Progress& progress, const QString& failure);

// Runs statements that return no rows; throws DbError with `what` and the reason of the code
// (DiskFull for a full disk).
void exec(sqlite3* db, const QString& sql, const QString& what);

// Every row of a statement as its fields' texts; throws DbError with `what` and a Chinese
// reason.
QList<QStringList> rowsOf(sqlite3* db, const char* sql, const QString& what);
// The first field of the first row ('' for none).
QString scalarOf(sqlite3* db, const char* sql, const QString& what);

int pageSizeOf(sqlite3* db);

// The progress of a part of some work as its share of the whole, from `from` to `to`
// thousandths.
Progress shareProgress(const Progress& whole, int from, int to);

} // namespace sqlitefile
