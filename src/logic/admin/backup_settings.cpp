/*
 * Reads, replaces and tidies around the jxc_backup row. readBackupSettings maps the first row's
 * four columns into BackupSettings; saveBackupSettings checks the folder length and then swaps the
 * row inside one transaction. removeKilledCopies has removeCopyLeftovers sweep three folders, the
 * third being the folder taken from the stored row.
 */
#include "logic/admin/backup_settings.h"

#include "logic/admin/cleanup.h"
#include "logic/core/database.h"
#include "logic/core/dbbackup.h"

#include <QFileInfo>
#include <QSqlQuery>

std::optional<BackupSettings> readBackupSettings(Database& db)
{
    QSqlQuery q = db.openSelect(QStringLiteral("select back_auto,back_sj,back_path,back_exit from jxc_backup"));
    if (!q.next())
        return std::nullopt;
    BackupSettings s;
    s.autoBackup = bitIsSet(q.value(0));
    // A null back_sj leaves hours empty rather than 0, and saveBackupSettings writes an empty
    // hours back as null.
    if (!q.value(1).isNull())
        s.hours = q.value(1).toInt();
    s.folder = q.value(2).toString();
    s.onExit = bitIsSet(q.value(3));
    return s;
}

void saveBackupSettings(Database& db, const BackupSettings& settings)
{
    // The check runs before the transaction opens, so a folder that is too long throws and the
    // stored row stays as it was.
    if (settings.folder.size() > BackupFolderMaxLength)
        throw ValueError(QStringLiteral("备份路径太长，不能超过%1个字符！").arg(BackupFolderMaxLength));
    Transaction t(db);
    // Deleting every row before the insert leaves exactly one row, however many there were before.
    db.execSql(QStringLiteral("delete from jxc_backup"));
    db.execSql(QStringLiteral("insert into jxc_backup (back_auto,back_sj,back_path,back_exit) values (?,?,?,?)"),
               {bitValue(settings.autoBackup), settings.hours ? QVariant(*settings.hours) : QVariant(),
                settings.folder, bitValue(settings.onExit)});
    t.commit();
}

int removeKilledCopies(Database& db, const QString& programDir)
{
    // Any moment names the kind: a copy's name differs from another of its kind in its digits.
    const QDateTime anyMoment(QDate(2000, 1, 1), QTime(0, 0));
    const QFileInfo database(db.filePath());
    const QFileInfo safetyCopy(cleanupBackupPath(programDir, anyMoment));
    int removed = removeCopyLeftovers(database.absolutePath(), database.fileName());
    removed += removeCopyLeftovers(safetyCopy.absolutePath(), safetyCopy.fileName());
    // When there is no row, or its folder is blank or only spaces, the third folder is skipped.
    // The folder is trimmed before it is used.
    if (const std::optional<BackupSettings> stored = readBackupSettings(db); stored && !stored->folder.trimmed().isEmpty())
        removed += removeCopyLeftovers(stored->folder.trimmed(), backupFileName(DefaultAccountSetName, anyMoment));
    return removed;
}
