#include "testdb.h"

#include "logic/admin/backup_settings.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

namespace {

class KilledCopiesTest : public DbTest {};

} // namespace

// The program killed while copying the database leaves the copy's temporary file (and the
// journal SQLite keeps beside it): beside the database during a restore, in the program
// folder during the safety copy of a clean-up or a year-end closing, in the backup folder
// during a backup. At the next start they go; every other file stays.
TEST_F(KilledCopiesTest, AtStartTheLeftoversOfTheProgramsOwnCopiesGo)
{
    QTemporaryDir backups;
    saveBackupSettings(db(), BackupSettings{true, 2, backups.path() + "/", false});
    const QString dataDir = QFileInfo(db().filePath()).absolutePath();
    const struct {
        QString folder;
        const char* name;
        bool removed;
    } files[] = {
        {dataDir, ".jxc.db.k3J9zQ", true},
        {dataDir, ".jxc.db.k3J9zQ-journal", true},
        {dataDir, "jxc.db.k3J9zQ", false},
        {dataDir, ".jxc.db.bak", false},
        {program().dir(), ".系统数据库26_03_14_09_15_00.Dat.Tz81aa", true},
        {program().dir(), "系统数据库26_03_14_09_15_00.Dat", false},     // the safety copy itself
        {program().dir(), ".系统数据库26_03_14_09_15_00.Dat.Tz81", false},
        {program().dir(), ".jxc.db.k3J9zQ", false},                          // not this folder's kind
        {backups.path(), ".系统默认帐套26_03_14_18_00_00.DAT.aB3xYz", true},
        {backups.path(), "系统默认帐套26_03_14_18_00_00.DAT", false},
        {backups.path(), ".系统数据库26_03_14_09_15_00.Dat.Tz81aa", false},
        {backups.path(), "收据.xlsx", false},
    };
    for (const auto& f : files) {
        QFile file(QDir(f.folder).filePath(QString::fromUtf8(f.name)));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly)) << f.name;
        file.write("partial");
    }
    EXPECT_EQ(removeKilledCopies(db(), program().dir()), 4);
    for (const auto& f : files)
        EXPECT_EQ(QFileInfo::exists(QDir(f.folder).filePath(QString::fromUtf8(f.name))), !f.removed)
            << f.folder.toStdString() << " " << f.name;
    EXPECT_TRUE(QFileInfo::exists(db().filePath()));
}
