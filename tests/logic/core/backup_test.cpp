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

// --- Restore ---------------------------------------------------------------------

class Restore : public DbTest {
protected:
    QString backupNow()
    {
        const QString target = QDir(folder.path()).filePath(QStringLiteral("backup.DAT"));
        backupDatabaseFile(db(), target);
        return target;
    }
    QString fileWith(const QString& name, const QByteArray& bytes)
    {
        const QString path = QDir(folder.path()).filePath(name);
        QFile f(path);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
        return path;
    }
    QString adminName() { return scalar(QStringLiteral("select group_concat(a_name) from jxc_admin")); }

    QTemporaryDir folder;
};

TEST_F(Restore, TheBackupComesBackWholeAndQueriesReadItWhenReopened)
{
    const QString saved = backupNow();
    db().execSql(QStringLiteral("insert into jxc_admin (a_sn,a_name,r_sn,a_pwd) values ('100002','后来','100001','')"));
    db().execSql(QStringLiteral("update jxc_company set c_jc='改过'"));
    SharedQuery& q = program().dataModule().query(QStringLiteral("Q_Admins"), QStringLiteral("select a_name from jxc_admin"));
    q.open();
    ASSERT_EQ(q.rowCount(), 2);

    QList<int> steps;
    restoreDatabase(program().dataModule(), saved, [&](int done, int total) {
        EXPECT_LE(done, total);
        steps << done;
    });
    ASSERT_FALSE(steps.isEmpty());
    EXPECT_EQ(adminName(), QStringLiteral("admin"));
    EXPECT_EQ(scalar(QStringLiteral("select c_jc from jxc_company")), QStringLiteral("Orvane音像"));
    // The settings are read again from the restored rows.
    EXPECT_EQ(CompanyShortName, QStringLiteral("Orvane音像"));
    // Every shared query was closed; opened again it reads the restored rows.
    EXPECT_FALSE(q.isActive());
    q.open();
    EXPECT_EQ(q.rowCount(), 1);
    // The restored database takes writes as before.
    EXPECT_EQ(scalar(QStringLiteral("pragma quick_check")), QStringLiteral("ok"));
    db().execSql(QStringLiteral("insert into jxc_log (log_time,a_name,log_note) values ('2026-03-15 10:30:00','admin','恢复后')"));
    EXPECT_EQ(count(QStringLiteral("jxc_log")), 1);
}

TEST_F(Restore, AFileThatIsNoBackupIsRefusedAndTheDataStays)
{
    const QString saved = backupNow();
    QFile whole(saved);
    ASSERT_TRUE(whole.open(QIODevice::ReadOnly));
    const QByteArray bytes = whole.readAll();
    whole.close();

    // A database of another program: no jxc_admin.
    const QString foreign = QDir(folder.path()).filePath(QStringLiteral("foreign.db"));
    {
        Database other(QStringLiteral("restore_foreign"));
        other.open(foreign, Database::OpenMode::CreateIfMissing);
        other.execSql(QStringLiteral("create table jxc_role (r_sn text)"));
        other.execSql(QStringLiteral("create table jxc_xtcs (cs_kc integer)"));
        other.execSql(QStringLiteral("pragma journal_mode=delete"));
        other.close();
    }
    // A backup of a newer program: its schema version (the header's user_version, four
    // bytes at offset 60) beyond this build's.
    QByteArray newerBytes = bytes;
    const quint32 version = quint32(schema::SchemaVersion + 1);
    for (int i = 0; i < 4; ++i)
        newerBytes[60 + i] = char((version >> (8 * (3 - i))) & 0xff);
    const QString newer = fileWith(QStringLiteral("newer.DAT"), newerBytes);
    const struct {
        const char* name;
        QString path;
    } cases[] = {
        {"text file", fileWith(QStringLiteral("notes.txt"), "备份说明：这不是数据库\n")},
        {"truncated backup", fileWith(QStringLiteral("cut.DAT"), bytes.left(bytes.size() / 2))},
        {"empty file", fileWith(QStringLiteral("empty.DAT"), {})},
        {"missing file", QDir(folder.path()).filePath(QStringLiteral("none.DAT"))},
        {"without jxc_admin", foreign},
        {"newer schema", newer},
        {"the open database", db().filePath()},
    };
    db().execSql(QStringLiteral("update jxc_company set c_jc='现在的'"));
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_THROW(checkRestoreFile(c.path, db()), DbError);
        EXPECT_THROW(restoreDatabase(program().dataModule(), c.path), DbError);
        EXPECT_EQ(scalar(QStringLiteral("select c_jc from jxc_company")), QStringLiteral("现在的"));
    }
    EXPECT_NO_THROW(checkRestoreFile(saved, db()));
}

// A backup changed afterwards: the statements run on the copy, which is left as one plain
// file as a backup is.
class RestoreChecks : public Restore {
protected:
    QString backupChanged(const QString& name, const QStringList& statements)
    {
        const QString path = QDir(folder.path()).filePath(name);
        backupDatabaseFile(db(), path);
        Database copy(QStringLiteral("restore_changed"));
        copy.open(path, Database::OpenMode::ExistingOnly);
        for (const QString& sql : statements)
            copy.execSql(sql);
        copy.execSql(QStringLiteral("pragma journal_mode=delete"));
        copy.close();
        return path;
    }
    // Every table with its rows counted, and the settings read: what a restore must leave
    // as it was when it fails.
    QString liveState()
    {
        QStringList state;
        for (const QVariantMap& t : db().selectRows(QStringLiteral(
                 "select name from sqlite_master where type='table' and name like 'jxc%' order by name"))) {
            const QString table = t.value(QStringLiteral("name")).toString();
            state << table + QLatin1Char('=') + scalar(QStringLiteral("select count(*) from [") + table + ']');
        }
        state << QStringLiteral("c_jc=") + CompanyShortName;
        return state.join(QLatin1Char(' '));
    }
    QStringList filesBesideTheDatabase()
    {
        return QDir(QFileInfo(db().filePath()).absolutePath()).entryList(QDir::Files | QDir::Hidden);
    }
    // The shop after the backup: a sale, a new operator and another company name.
    void changeAfterTheBackup()
    {
        db().execSql(QStringLiteral("insert into jxc_lsxsd (gl_djh,ls_xsrq,ls_yfje) values ('XS260315010001','2026-03-15',590)"));
        db().execSql(QStringLiteral("insert into jxc_admin (a_sn,a_name,r_sn,a_pwd) values ('100002','后来','100001','')"));
        db().execSql(QStringLiteral("update jxc_company set c_jc='现在的'"));
        loadSettings(db());
    }
};

// Whether a refusal reads as Chinese: names of tables and indexes may stand in it, but no
// English sentence of SQLite's ("file is not a database").
bool noEnglishSentence(const DbError& e)
{
    static const QRegularExpression english(QStringLiteral("[A-Za-z]+ [A-Za-z]+"));
    return !english.match(e.message()).hasMatch() && !english.match(e.driverText()).hasMatch();
}

// Files that are no whole backup of this program, or that carry a schema object of their
// own, are refused before anything is replaced, naming why in Chinese: the live data, the
// settings and the files beside the database stay as they were.
TEST_F(RestoreChecks, FilesTheProgramDidNotMakeAreRefusedAndTheDataStays)
{
    QStringList dropAllButThree;
    for (const QString& table : schema::allTableNames()) {
        if (table != QLatin1String("jxc_admin") && table != QLatin1String("jxc_role") &&
            table != QLatin1String("jxc_xtcs"))
            dropAllButThree << QStringLiteral("drop table [") + table + ']';
    }
    const QString notWhole = QStringLiteral("所选文件不是本系统完整的数据库备份");
    const QString foreign = QStringLiteral("所选文件含有本系统以外的数据库对象，不能恢复");
    const struct {
        const char* name;
        QString path;
        QString message;
        QString reason;
        bool refusedByTheCheck; // else only when the copy is opened as the program opens it
    } cases[] = {
        {"only three tables", backupChanged(QStringLiteral("three.DAT"), dropAllButThree), notWhole,
         QStringLiteral("缺少数据表 jxc_"), true},
        {"a text file", fileWith(QStringLiteral("notes.DAT"), QByteArray(4096, 'x')),
         QStringLiteral("所选文件不是本系统的数据库备份"), QStringLiteral("文件不是数据库"), true},
        {"a trigger that empties the goods",
         backupChanged(QStringLiteral("trigger.DAT"),
                       {QStringLiteral("create trigger tr_log after insert on jxc_log begin delete from jxc_goods; end")}),
         foreign, QStringLiteral("含有 触发器 tr_log"), true},
        {"a view", backupChanged(QStringLiteral("view.DAT"), {QStringLiteral("create view v_goods as select * from jxc_goods")}),
         foreign, QStringLiteral("含有 视图 v_goods"), true},
        {"a table named like an index the program makes",
         backupChanged(QStringLiteral("index.DAT"), {QStringLiteral("drop index ix_jxc_goods_sn"),
                                                     QStringLiteral("create table ix_jxc_goods_sn (x text)")}),
         foreign, QStringLiteral("含有 数据表 ix_jxc_goods_sn"), true},
        {"an index over an expression",
         backupChanged(QStringLiteral("expression.DAT"),
                       {QStringLiteral("create index ix_odd on jxc_goods (lower(g_name))")}),
         foreign, QStringLiteral("含有 索引 ix_odd"), true},
        // A value of the company row that cannot be read.
        {"a value that cannot be read",
         backupChanged(QStringLiteral("overflow.DAT"),
                       {QStringLiteral("alter table jxc_company drop column c_name"),
                        QStringLiteral("alter table jxc_company add column c_name text "
                                       "as (abs(-9223372036854775807-1))")}),
         QStringLiteral("所选文件不是本系统的数据库备份"), QString(), true},
        // The company name hidden from the column list: the program can neither read it nor
        // make it when it opens the copy.
        {"a column the program cannot make",
         backupChanged(QStringLiteral("hidden.DAT"),
                       {QStringLiteral("alter table jxc_company drop column c_name"),
                        QStringLiteral("alter table jxc_company add column c_name text as ('x')")}),
         QStringLiteral("所选文件不能作为本系统的数据库打开"), QString(), false},
    };
    changeAfterTheBackup();
    const QString before = liveState();
    const QStringList files = filesBesideTheDatabase();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.refusedByTheCheck) {
            try {
                checkRestoreFile(c.path, db());
                ADD_FAILURE() << "accepted";
            } catch (const DbError& e) {
                EXPECT_EQ(e.message(), c.message);
                EXPECT_TRUE(e.driverText().startsWith(c.reason)) << e.driverText().toStdString();
                EXPECT_TRUE(noEnglishSentence(e)) << e.driverText().toStdString();
            }
        }
        try {
            restoreDatabase(program().dataModule(), c.path);
            ADD_FAILURE() << "restored";
        } catch (const DbError& e) {
            EXPECT_EQ(e.message(), c.message);
            EXPECT_TRUE(noEnglishSentence(e)) << e.message().toStdString() << " " << e.driverText().toStdString();
        }
        EXPECT_EQ(liveState(), before);
        EXPECT_EQ(filesBesideTheDatabase(), files);
    }
    // 106 of the 109 tables are missing: the reason counts them.
    try {
        checkRestoreFile(cases[0].path, db());
    } catch (const DbError& e) {
        EXPECT_TRUE(e.driverText().endsWith(QStringLiteral(" 等%1个").arg(schema::allTableNames().size() - 3)))
            << e.driverText().toStdString();
    }
}

// A backup made before a column was added lacks it; it is restored, and the column is made
// as the start makes it in an older database.
TEST_F(RestoreChecks, AnOlderBackupWithoutALaterColumnComesBackWithIt)
{
    db().execSql(QStringLiteral("update jxc_company set c_jc='备份时的'"));
    const QString older = backupChanged(QStringLiteral("older.DAT"),
                                        {QStringLiteral("drop index ix_jxc_posthsp_sale"),
                                         QStringLiteral("alter table jxc_posthsp drop column pos_xsdh")});
    changeAfterTheBackup();
    EXPECT_NO_THROW(checkRestoreFile(older, db()));
    restoreDatabase(program().dataModule(), older);
    EXPECT_EQ(CompanyShortName, QStringLiteral("备份时的"));
    EXPECT_EQ(count(QStringLiteral("jxc_lsxsd")), 0);
    EXPECT_EQ(count(QStringLiteral("pragma_table_info('jxc_posthsp')"), QStringLiteral("name='pos_xsdh'")), 1);
    EXPECT_EQ(scalar(QStringLiteral("select type from sqlite_master where name='ix_jxc_posthsp_sale'")),
              QStringLiteral("index"));
    db().execSql(QStringLiteral("insert into jxc_posthsp (gl_djh,pos_xsdh) values ('XT260315010001','XS260315010001')"));
}

// The file passes every check, but the restored data fails to open after the copy: the data
// as it was before goes back, the settings are read from it again, the failure says so, and
// no copy is left.
TEST_F(RestoreChecks, AFailureAfterTheCopyPutsTheDataBack)
{
    const QString saved = backupNow();
    changeAfterTheBackup();
    const QString before = liveState();
    const QStringList files = filesBesideTheDatabase();
    QStringList steps;
    try {
        restoreDatabase(program().dataModule(), saved, {}, [&](const char* step) {
            steps << QString::fromLatin1(step);
            if (steps.last() == QLatin1String("copied"))
                throw DbError(QStringLiteral("打开失败"));
        });
        ADD_FAILURE() << "restored";
    } catch (const DbError& e) {
        EXPECT_EQ(e.message(), QStringLiteral("恢复的数据不能打开，原来的数据已经放回"));
        EXPECT_EQ(e.driverText(), QStringLiteral("打开失败"));
    }
    EXPECT_TRUE(steps.contains(QStringLiteral("put-back"))) << steps.join(',').toStdString();
    EXPECT_EQ(liveState(), before);
    EXPECT_EQ(scalar(QStringLiteral("select ls_yfje from jxc_lsxsd where gl_djh='XS260315010001'")), QStringLiteral("590"));
    EXPECT_EQ(filesBesideTheDatabase(), files);
    EXPECT_EQ(scalar(QStringLiteral("pragma quick_check")), QStringLiteral("ok"));
    db().execSql(QStringLiteral("insert into jxc_log (log_time,a_name,log_note) values ('2026-03-15 10:30:00','admin','之后')"));
}

// A good backup whose pages are of another size than the open database's comes back
// whole, in the open database's page size.
TEST_F(RestoreChecks, ABackupOfAnotherPageSizeComesBack)
{
    const int pageSize = scalar(QStringLiteral("pragma page_size")).toInt();
    const int otherSize = pageSize == 1024 ? 4096 : 1024;
    db().execSql(QStringLiteral("update jxc_company set c_jc='备份时的'"));
    // Pages change size only out of WAL mode, in which the connection opens a database.
    const QString other = backupChanged(QStringLiteral("pages.DAT"), {QStringLiteral("pragma journal_mode=delete"),
                                                                     QStringLiteral("pragma page_size=%1").arg(otherSize),
                                                                     QStringLiteral("vacuum")});
    {
        BackupReader copy(other);
        ASSERT_EQ(copy.db.queryScalar(QStringLiteral("pragma page_size")).toInt(), otherSize);
    }
    changeAfterTheBackup();
    const QStringList files = filesBesideTheDatabase();
    restoreDatabase(program().dataModule(), other);
    EXPECT_EQ(CompanyShortName, QStringLiteral("备份时的"));
    EXPECT_EQ(count(QStringLiteral("jxc_lsxsd")), 0);
    EXPECT_EQ(adminName(), QStringLiteral("admin"));
    EXPECT_EQ(scalar(QStringLiteral("pragma page_size")).toInt(), pageSize);
    EXPECT_EQ(scalar(QStringLiteral("pragma quick_check")), QStringLiteral("ok"));
    EXPECT_EQ(filesBesideTheDatabase(), files);
    db().execSql(QStringLiteral("insert into jxc_log (log_time,a_name,log_note) values ('2026-03-15 10:30:00','admin','恢复后')"));
    EXPECT_EQ(count(QStringLiteral("jxc_log")), 1);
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
