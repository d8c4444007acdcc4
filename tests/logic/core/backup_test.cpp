#include "logic/core/dbrestore.h"
#include "logic/core/appstate.h"
#include "logic/core/schema.h"
#include "logic/core/settings.h"
#include "testdb.h"

#include <QDir>
#include <QFile>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QRegularExpression>
#include <QTemporaryDir>

namespace {

// Reads a backup file through its own connection: its integrity, its journal mode,
// and one value.
struct BackupReader {
    explicit BackupReader(const QString& path)
        : db(QStringLiteral("backup_reader"))
    {
        db.open(path, Database::OpenMode::ExistingOnly);
    }
    ~BackupReader() { db.close(); }
    Database db;
};

} // namespace

TEST(BackupName, AccountSetAndMomentWithTwoDigitsEach)
{
    const QDateTime moment(QDate(2012, 5, 1), QTime(14, 3, 5));
    EXPECT_EQ(backupFileName(QStringLiteral("系统默认帐套"), moment), QStringLiteral("系统默认帐套12_05_01_14_03_05.DAT"));
    // The folder setting names the same folder with or without a trailing separator.
    const QString expected = QStringLiteral("/srv/backup/系统默认帐套12_05_01_14_03_05.DAT");
    for (const QString& folder : {QStringLiteral("/srv/backup"), QStringLiteral("/srv/backup/"),
                                  QStringLiteral("/srv/backup\\"), QStringLiteral(" /srv/backup/ ")})
        EXPECT_EQ(backupFilePath(folder, QStringLiteral("系统默认帐套"), moment), expected) << folder.toStdString();
    EXPECT_THROW(backupFilePath(QStringLiteral("/srv/backup"), QStringLiteral("../etc"), moment), DbError);
}

class BackupFile : public DbTest {};

TEST_F(BackupFile, CopyIsAReadableSingleFileDatabaseWithTheCommittedRows)
{
    db().execSql(QStringLiteral("insert into jxc_log (log_time,a_name,log_note) values ('2026-03-15 10:30:00','admin','备份前')"));
    QTemporaryDir folder;
    const QString target = QDir(folder.path()).filePath(QStringLiteral("系统默认帐套26_03_15_10_30_00.DAT"));
    backupDatabaseFile(db(), target);

    // Only the backup itself is left in the folder: no temporary, journal or WAL file.
    EXPECT_EQ(QDir(folder.path()).entryList(QDir::Files | QDir::Hidden), QStringList{QFileInfo(target).fileName()});
    BackupReader copy(target);
    EXPECT_EQ(copy.db.queryScalar(QStringLiteral("pragma integrity_check")), QStringLiteral("ok"));
    EXPECT_EQ(copy.db.queryScalar(QStringLiteral("select log_note from jxc_log where a_name='admin'")),
              QStringLiteral("备份前"));
    EXPECT_EQ(copy.db.queryScalar(QStringLiteral("select a_name from jxc_admin")), QStringLiteral("admin"));
}

TEST_F(BackupFile, ReplacesAnOlderFileOfTheSameName)
{
    QTemporaryDir folder;
    const QString target = QDir(folder.path()).filePath(QStringLiteral("same.DAT"));
    QFile old(target);
    ASSERT_TRUE(old.open(QIODevice::WriteOnly));
    old.write("not a database");
    old.close();
    backupDatabaseFile(db(), target);
    BackupReader copy(target);
    EXPECT_EQ(copy.db.queryScalar(QStringLiteral("pragma integrity_check")), QStringLiteral("ok"));
}

TEST_F(BackupFile, FolderThatCannotBeWrittenFailsWithoutLeavingAFile)
{
    QTemporaryDir folder;
    const QString missing = QDir(folder.path()).filePath(QStringLiteral("missing/x.DAT"));
    EXPECT_THROW(backupDatabaseFile(db(), missing), DbError);

    // The copy is complete but cannot take the target's place (a folder of that name
    // is in the way): the temporary file goes, nothing else is left.
    const QString blocked = QDir(folder.path()).filePath(QStringLiteral("blocked.DAT"));
    QDir().mkpath(QDir(blocked).filePath(QStringLiteral("inside")));
    EXPECT_THROW(backupDatabaseFile(db(), blocked), DbError);
    EXPECT_TRUE(QDir(folder.path()).entryList(QDir::Files | QDir::Hidden).isEmpty());
}

// --- Leftovers of killed copies ------------------------------------------------------

// A backup killed half-way leaves its temporary file (and SQLite's journal beside it); the
// next backup of that kind removes them, and nothing else of the folder.
TEST_F(BackupFile, TheNextBackupRemovesWhatAKilledBackupLeft)
{
    QTemporaryDir folder;
    const struct {
        const char* name;
        bool removed;
    } files[] = {
        {".系统默认帐套26_03_14_18_00_00.DAT.aB3xYz", true},
        {".系统默认帐套26_03_14_18_00_00.DAT.aB3xYz-journal", true},
        {".系统默认帐套25_12_31_23_59_59.DAT.Q7w8E9", true},
        {"系统默认帐套26_03_14_18_00_00.DAT", false},          // a whole backup
        {".系统默认帐套26_03_14_18_00_00.DAT.aB3x", false},    // not six letters or digits
        {".系统默认帐套26_03_14_18_00_00.DAT.aB3xYz.txt", false},
        {".其他帐套26_03_14_18_00_00.DAT.aB3xYz", false},       // another kind of copy
        {".系统默认帐套说明.DAT.aB3xYz", false},
        {"说明.txt", false},
    };
    for (const auto& f : files) {
        QFile file(QDir(folder.path()).filePath(QString::fromUtf8(f.name)));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("partial");
    }
    const QString target = QDir(folder.path()).filePath(
        backupFileName(QStringLiteral("系统默认帐套"), QDateTime(QDate(2026, 3, 15), QTime(10, 30))));
    backupDatabaseFile(db(), target);
    for (const auto& f : files)
        EXPECT_EQ(QFileInfo::exists(QDir(folder.path()).filePath(QString::fromUtf8(f.name))), !f.removed) << f.name;
    EXPECT_TRUE(QFileInfo::exists(target));
}
