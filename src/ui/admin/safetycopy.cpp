/*
 * Copies the open database to a timestamped backup path in the program folder and reports the
 * result. On a DbError it returns an empty path, and callers treat that as a signal to stop.
 */
#include "ui/admin/safetycopy.h"

#include "logic/admin/cleanup.h"
#include "logic/base/clock.h"
#include "logic/core/datamodule.h"
#include "logic/core/dbbackup.h"
#include "ui/widgets/uiservices.h"

#include <QDir>

QString takeSafetyCopy(QWidget* parent)
{
    const QString path = QDir::toNativeSeparators(cleanupBackupPath(F_DataModule->programDir(), Clock::now()));
    try {
        backupDatabaseFile(F_DataModule->db(), QDir::fromNativeSeparators(path));
    } catch (const DbError& e) {
        showInfo(QStringLiteral("备份数据库失败，数据没有改动！\r\n") + e.text(), parent);
        return {};
    }
    showInfo(QStringLiteral("备份成功！备份文件保存在") + path, parent);
    return path;
}
