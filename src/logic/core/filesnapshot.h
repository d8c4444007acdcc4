#pragma once

// A database file that another program or machine may write while we read it (a backup on a
// shared folder or a stick), copied as it stood at one moment.

#include "logic/core/sqlitefile.h"

namespace sqlitefile {

// What SQLite keeps beside a database file that belongs to its content: the write-ahead log
// with changes not yet in the file, the journal of a write left unfinished (to be rolled
// back). The shared-memory index is rebuilt from the log and is never copied.
extern const char* const contentSideFiles[2];

// The file a name stands for, through every link on the way (a chain of links, a relative
// link, a link in another folder): SQLite keeps a file's log and journal beside the file
// itself, never beside a link to it. The name itself when it names no file.
QString fileNamedBy(const QString& path);

enum class Snapshot {
    Taken, // the copy is the files as they stood at one moment
    Moved, // the files changed while they were read: the copy is of no moment
};

// Copies the file `source` names (fileNamedBy) and its side files (contentSideFiles) to `copy`
// and the same names with the suffixes, then reads them all again and compares: when every
// file held the same bytes, name, size and modification time from the end of the copy to the
// start of the comparison, and the name still stands for the same file, the copy is the files
// as they were at a moment in between. Side copies of an earlier try are removed first.
// `progress` moves over the bytes copied. Throws DbError when a file cannot be read or the
// copy written (DiskFull for a full disk); a source that is no longer there, or a link
// pointed elsewhere meanwhile, counts as moved.
Snapshot snapshotFiles(const QString& source, const QString& copy, const Progress& progress);

} // namespace sqlitefile
