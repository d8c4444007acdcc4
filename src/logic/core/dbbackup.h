#pragma once

#include <QDateTime>
#include <QString>

class Database;

// Copies of the business database for the automatic backup, the backup on exit and
// the manual backup.

// The backup file name: the account-set name, the moment as "yy_MM_dd_HH_mm_ss" and
// ".DAT" (系统默认帐套26_03_15_10_30_00.DAT).
QString backupFileName(const QString& accountSetName, const QDateTime& moment);

// The backup file in the folder: a folder setting with or without a trailing "/" or
// "\" names the same folder. Throws DbError when the account-set name would leave
// the folder (a path separator or "..").
QString backupFilePath(const QString& folder, const QString& accountSetName, const QDateTime& moment);

// Writes a consistent copy of the open database to targetPath through SQLite's
// online backup. The copy goes to a temporary file beside the target, which is
// renamed into place when complete (replacing a file of that name), so the target
// is either the whole copy or untouched. The copy is a plain single-file database.
// Throws DbError with the reason when the folder cannot be written or the copy fails.
void backupDatabaseFile(Database& db, const QString& targetPath);
