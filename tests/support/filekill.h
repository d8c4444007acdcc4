#pragma once

// The file changes of this process inside one folder, caught below every library (the
// program's, Qt's, SQLite's) by functions of the same names as the C library's: a test kills
// the process at the n-th change, as a power cut or a kill would stop it there, or makes the
// folder refuse every change as a read-only file system does.
//
// A change is a file made or emptied, renamed or removed, cut to a size, or a run of writes to
// one file (one change: a kill falls before its first write). Syncs change nothing a kill
// could tell. The room a disk has left can be told otherwise too.

#include <QString>

namespace filekill {

// From now on, the process kills itself with SIGKILL just before the n-th change (1 for the
// first) inside `folder`.
void killAtChange(const QString& folder, int n);
// From now on, every change inside `folder` fails with EROFS; reading still works.
void refuseChanges(const QString& folder);
// From now on, every disk tells that it has `bytes` of room left (as the file system's
// statistics say it, which the program reads through Qt); -1 tells the truth again.
void pretendRoom(long long bytes);
// Changes are let through again and no longer counted; the room is told truly.
void disarm();
// The changes counted since the last arming.
int changesCounted();

} // namespace filekill
