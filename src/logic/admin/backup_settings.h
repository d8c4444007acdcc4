#pragma once

// The backup settings row jxc_backup (at most one row), as the backup windows read and
// replace it. The main window's automatic backup and backup on exit follow it (settings.h).

#include <QString>
#include <optional>

class Database;

struct BackupSettings {
    bool autoBackup = false;      // back_auto
    std::optional<int> hours;     // back_sj; none for the reduced row of the current-database backup
    QString folder;               // back_path
    bool onExit = false;          // back_exit
};

// The longest folder the row holds.
constexpr int BackupFolderMaxLength = 200;

// The stored row; std::nullopt when there is none.
std::optional<BackupSettings> readBackupSettings(Database& db);

// Replaces the row: the old one deleted and the new one written in one transaction, so a
// failure keeps the old row. Throws DbError; ValueError for a folder longer than the column.
void saveBackupSettings(Database& db, const BackupSettings& settings);

// Removes what the program's own copies left when it was killed while copying
// (removeCopyLeftovers, dbbackup.h): beside the business database (a restore's copies), in
// the program folder (the safety copies before a clean-up or a year-end closing) and in the
// stored backup folder (the automatic, exit and manual backups). Run at start, before any
// copy. Returns the number of files removed.
int removeKilledCopies(Database& db, const QString& programDir);
