#pragma once

// Restoring the business database from a backup file, and finishing at start a restore that
// a kill or a power cut stopped half-way.
//
// The restore takes the backup's rows and nothing else: the data put in place is a database
// this build makes, filled with the backup's rows (restoredata.h), read from the chosen file
// as it stood at one moment. No moment of a restore leaves the shop without its data, and a
// record beside the database (restoreRecordPath) tells the next start where it stopped:
// 1. the record says "preparing"; the chosen file is read (never written, nor anything beside
//    it) and checked, and the restored data is made from it beside the business database
//    and opened the way the program opens its database (settings read);
// 2. the record says "restoring"; the data as it is goes to restoreSafetyCopyPath
//    ("jxc.db.恢复前"), written and synced under a temporary name first;
// 3. the restored data replaces the data in one write of the open database; it carries the
//    record's mark in its header, so a start can tell which data the file holds;
// 4. the restored data is opened as the program opens it; the record then says "restored",
//    and only then do the safety copy, the mark and the record go, in that order. When the
//    opening fails, the record says that the data as it was must go back before anything
//    else, and the safety copy is put back.
// A start that finds the record finishes the restore by what it says: the restored data that
// opens as this build made it stays; the data as it was stays (a restore stopped before its
// copy), whatever it holds of its own; else the safety copy is put back. A start in a folder
// it cannot write finishes nothing and says which data is there. The leftover sweep never
// touches the safety copy or the record.

#include "logic/core/dbbackup.h"

#include <functional>

// A named moment of a restore ("started", "reading", "read", "staged", "recorded",
// "safety-kept", "copying", "copied", "opened", "restored-recorded", "kept-removed",
// "mark-cleared", "finished", "putting-back", "put-back"): a test stops the program there as
// a kill would, changes what the restore reads, or fails the step.
using RestoreStep = std::function<void(const char* step)>;

// Where a restore keeps the data as it was, beside the business database file.
QString restoreSafetyCopyPath(const QString& databasePath);
// Where a restore records that it is under way, its mark and whether the data as it was
// must go back.
QString restoreRecordPath(const QString& databasePath);
// Where a start sets aside a database file it could not open to put the data as it was back.
QString restoreSetAsidePath(const QString& databasePath);

// The disk room a restore of the file needs beside the database: the copy the file is read
// through and the restored data, then the restored data, the safety copy and the log of the
// write that copies the restored data in. The restored data is counted as large as it may
// grow (restoredata::restoredSize).
qint64 restoreRoomNeeded(const QString& sourcePath, const QString& databasePath);
// Why a restore cannot run on a disk without room: the room it needs, rounded up, and the
// room there is (`free`, -1 when not known), rounded down, when that is less.
QString restoreRoomReason(qint64 need, qint64 free);

// Whether a file may replace the business database, read without writing anything: an
// SQLite database whose quick check gives "ok", of a schema version this build knows,
// holding every table this build makes, and not the open database itself (under any name).
// Throws DbError with the reason in Chinese.
void checkRestoreFile(const QString& path, const Database& live);

// Replaces the whole content of the open database with the backup's rows (see above). Every
// shared query is closed first; the settings are read from the restored data. Windows read
// the restored data when they next open their queries. Throws DbError; the data is then as
// it was, or, when even that could not be put back, the message says the next start puts
// it back.
void restoreDatabase(TF_DataModule& dm, const QString& sourcePath, const CopyProgress& progress = {},
                     const RestoreStep& step = {});

// What the start found of a restore.
enum class InterruptedRestore {
    None,        // no restore was under way
    Restored,    // the restored backup is the data
    NotRestored, // the restore stopped before its copy: the data is as it was before it
    Undone,      // the data as it was before the restore was put back
    Uncertain,   // a safety copy without a record: the data opened whole and was kept
};

struct RestoreAtStart {
    InterruptedRestore what = InterruptedRestore::None;
    QString setAside; // a database file that could not be opened, set aside under this name
};

// Run at start before the business database is opened (the connection `db` is used and left
// closed). What a restore left beside the database (its prepared data) goes. Throws DbError,
// naming where the data as it was is kept, when it must go back and cannot, and, saying which
// data is there, when the folder takes no file; the safety copy and the record then stay.
RestoreAtStart finishInterruptedRestore(Database& db, const QString& databasePath, const RestoreStep& step = {});
