#pragma once

// Restoring the business database from a backup file, and finishing at start a restore that
// a kill or a power cut stopped half-way.
//
// No moment of a restore leaves the shop without its data:
// 1. the chosen file is checked (a database of this program: its tables, no schema object of
//    its own) and a copy of it is opened the way the program opens its database (columns and
//    indexes of this build made, settings read); only a file that passes replaces anything;
// 2. the data as it is goes to restoreSafetyCopyPath ("jxc.db.恢复前"), written and synced
//    under a temporary name first; from then on that file says a restore is under way;
// 3. the prepared copy replaces the data in one write of the open database;
// 4. the restored data is opened as the program opens it, and only then is the safety copy
//    removed. When the opening fails, the safety copy is put back first.
// A start that finds the safety copy finishes the restore: the data opens whole (the restore
// went through, or never reached the data) and the copy goes, or the copy is put back and
// then goes. The leftover sweep never touches that name.

#include "logic/core/dbbackup.h"

#include <functional>

// A named moment of a restore ("staged", "safety-kept", "copying", "copied", ...): a test
// stops the program there as a kill would, or fails the step.
using RestoreStep = std::function<void(const char* step)>;

// Where a restore keeps the data as it was, beside the business database file.
QString restoreSafetyCopyPath(const QString& databasePath);

// Whether a file may replace the business database: opened read-only on a connection of its
// own, it must be an SQLite database whose quick check gives "ok", of a schema version this
// build knows, holding every table this build's schema makes (columns an older build did not
// have are added when it is restored), no schema object of its own (no trigger, view,
// virtual table, table beyond the program's, or index with an expression), and not be the
// open database itself. Throws DbError with the reason in Chinese; writes nothing anywhere.
void checkRestoreFile(const QString& path, const Database& live);

// Replaces the whole content of the open database with the file's (see above). Every shared
// query is closed first; the settings are read from the restored data. A file of another page
// size is copied in with the open database's. Windows read the restored data when they next
// open their queries. Throws DbError; the data is then as it was.
void restoreDatabase(TF_DataModule& dm, const QString& sourcePath, const CopyProgress& progress = {},
                     const RestoreStep& step = {});

// What the start found of a restore.
enum class InterruptedRestore {
    None,      // no restore was under way
    Completed, // the data opened whole; the safety copy went
    Undone,    // the data as it was before the restore was put back
};

// Run at start before the business database is opened (the connection `db` is used and left
// closed). Throws DbError, naming where the data as it was is kept, when neither the data
// opens whole nor the safety copy can be put back; the safety copy then stays.
InterruptedRestore finishInterruptedRestore(Database& db, const QString& databasePath, const RestoreStep& step = {});
