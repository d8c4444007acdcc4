#pragma once

// The data a restore puts in place of the shop's: a database this build makes, with every
// table, column, index and trigger as a new database has them, filled with the rows of the
// backup table by table and column by column. Nothing of the backup's own schema (its
// column types, defaults, constraints, indexes, triggers, views, tables or columns the
// program does not make) reaches it; columns an older backup lacks take the program's
// defaults.

#include "logic/core/sqlitefile.h"

#include <memory>

namespace restoredata {

// A chosen file, read as it stood at one moment and as SQLite reads it: the file with its
// write-ahead log and the journal of a write left unfinished are copied beside `workTarget`
// (the business database) and compared with their copy (sqlitefile::snapshotFiles); the
// copy is opened, so the log's changes come back and the unfinished write is rolled back
// there. A name that is a link is read as the file it names, with the log and journal beside
// that file. Nothing is written to the file or beside it, so a backup on a read-only medium is
// read as well. A file that changes while it is read is read again, and refused when it
// keeps changing; one found empty is refused as empty, and one whose header keeps no log
// while a log with pages lies beside it is refused: that log is another file's.
class Source {
public:
    // `reading` moves while the file is copied and compared. Throws DbError with a Chinese
    // reason when the file cannot be read as a database; DiskFull when the copy fills the disk.
    Source(const QString& path, const QString& workTarget, const sqlitefile::Progress& reading = {});
    ~Source();
    Source(const Source&) = delete;
    Source& operator=(const Source&) = delete;

    sqlite3* db() const { return handle_.db; }

private:
    std::unique_ptr<sqlitefile::FileBeside> copy_;
    sqlitefile::Handle handle_;
};

// The most the restored data made from the database file at `path`, `size` bytes with its log
// and journal, may take: as much, or twice as much when its texts are in UTF-16 (they come
// back in the program's UTF-8, half as large again, and fill pages of the same size).
qint64 restoredSize(const QString& path, qint64 size);

// What a backup must be to be restored: an SQLite database whose quick check gives "ok", of
// a schema version this build knows, holding every table this build makes as a table.
// Throws DbError with the reason in Chinese.
void checkBackup(sqlite3* backup);

// Writes at `path` (an empty file) a database as this build makes it, of the page size given,
// holding the backup's rows and key counters, with the planner's statistics taken and `mark`
// in its header (markOf) so that the data can be told from any other. Rows that break the
// program's own constraints (a key that is no whole number or repeats, an empty value where
// the program wants one) refuse it, naming the table. The file is left as one plain file, not synced.
// Throws DbError; sqlitefile::DiskFull when the disk fills.
void build(sqlite3* backup, const QString& path, int pageSize, int mark, const sqlitefile::Progress& progress);

// The mark a restore left in a database's header (0 for none).
int markOf(sqlite3* db);
// Clears the mark.
void clearMark(sqlite3* db);

// The database's tables, indexes and triggers ("type name on table: statement", sorted),
// SQLite's own tables left out; the same of a new database of this build.
QStringList schemaDefinitions(sqlite3* db);
const QStringList& buildSchemaDefinitions();

} // namespace restoredata
