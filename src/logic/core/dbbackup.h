#pragma once

#include "logic/base/safepath.h" // removeCopyLeftovers

#include <QDateTime>
#include <QString>

#include <functional>

class Database;
class TF_DataModule;

// Copies of the business database for the automatic backup, the backup on exit and
// the manual backup.

// The account set every log-in opens (AccountSetName); backups are named after it.
inline const QString DefaultAccountSetName = QStringLiteral("系统默认帐套");

// The backup file name: the account-set name, the moment as "yy_MM_dd_HH_mm_ss" and
// ".DAT" (系统默认帐套26_03_15_10_30_00.DAT).
QString backupFileName(const QString& accountSetName, const QDateTime& moment);

// The backup file in the folder: a folder setting with or without a trailing "/" or
// "\" names the same folder. Throws DbError when the account-set name would leave
// the folder (a path separator or "..").
QString backupFilePath(const QString& folder, const QString& accountSetName, const QDateTime& moment);

// Said while a copy runs: the pages copied so far of all pages. It must not use the
// database being copied (a window only moves its progress bar).
using CopyProgress = std::function<void(int done, int total)>;

// Writes a consistent copy of the open database to targetPath through SQLite's
// online backup. The copy goes to a temporary file beside the target, "." + the target's
// name + "." + six letters or digits, which is renamed into place when complete
// (replacing a file of that name), so the target is either the whole copy or untouched.
// What an earlier copy of the same kind left there when it was killed goes first
// (removeCopyLeftovers). The copy is a plain single-file database.
// Throws DbError with the reason when the folder cannot be written or the copy fails.
void backupDatabaseFile(Database& db, const QString& targetPath, const CopyProgress& progress = {});

