// Restoring the business database from a backup: the backup's rows come back in a database
// the program makes, and nothing of the backup's own schema reaches the shop's data.
#include "logic/core/appstate.h"
#include "logic/core/dbrestore.h"
#include "logic/core/restoredata.h"
#include "logic/core/schema.h"
#include "logic/core/settings.h"
#include "testdb.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <cstdio>
#include <functional>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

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

    // A backup changed afterwards: the statements run on the copy, which is left as one plain
    // file as a backup is.
    QString backupChanged(const QString& name, const QStringList& statements)
    {
        const QString path = QDir(folder.path()).filePath(name);
        backupDatabaseFile(db(), path);
        return changed(path, statements);
    }
    // A copy of a backup, changed.
    QString alteredCopy(const QString& backup, const QString& name, const QStringList& statements)
    {
        const QString path = QDir(folder.path()).filePath(name);
        EXPECT_TRUE(QFile::copy(backup, path));
        return changed(path, statements);
    }
    QString changed(const QString& path, const QStringList& statements)
    {
        Database copy(QStringLiteral("restore_changed"));
        copy.open(path, Database::OpenMode::ExistingOnly);
        for (const QString& sql : statements)
            copy.execSql(sql);
        copy.execSql(QStringLiteral("pragma journal_mode=delete"));
        copy.close();
        return path;
    }
    // Every table with its rows counted, and the settings read: what a restore must leave as
    // it was when it fails.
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
    // The open database holds the tables, indexes and triggers of a new database of this
    // build, none more, as one UTF-8 file of the program's page size.
    void expectTheProgramsSchema(int pageSize)
    {
        EXPECT_EQ(restoredata::schemaDefinitions(db().handle()), restoredata::buildSchemaDefinitions());
        EXPECT_EQ(scalar(QStringLiteral("pragma encoding")), QStringLiteral("UTF-8"));
        EXPECT_EQ(scalar(QStringLiteral("pragma page_size")).toInt(), pageSize);
        EXPECT_EQ(scalar(QStringLiteral("pragma application_id")), QStringLiteral("0"));
        EXPECT_EQ(scalar(QStringLiteral("pragma quick_check")), QStringLiteral("ok"));
    }

    QTemporaryDir folder;
};

// A table remade by another tool from a changed definition, its rows kept.
QStringList remade(const QString& table, const std::function<QString(QString)>& change)
{
    const QString made = schema::createStatement(*schema::findTable(table));
    return {QStringLiteral("alter table [%1] rename to [%1_old]").arg(table), change(made),
            QStringLiteral("insert into [%1] select * from [%1_old]").arg(table),
            QStringLiteral("drop table [%1_old]").arg(table)};
}

// Whether a refusal reads as Chinese: names of tables and indexes may stand in it, but no
// English sentence of SQLite's ("file is not a database").
bool noEnglishSentence(const DbError& e)
{
    static const QRegularExpression english(QStringLiteral("[A-Za-z]+ [A-Za-z]+"));
    return !english.match(e.message()).hasMatch() && !english.match(e.driverText()).hasMatch();
}

QByteArray digestOf(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? QCryptographicHash::hash(f.readAll(), QCryptographicHash::Sha256) : QByteArray();
}

} // namespace

TEST_F(Restore, TheBackupComesBackWholeAndQueriesReadItWhenReopened)
{
    const QString saved = backupNow();
    db().execSql(QStringLiteral("insert into jxc_admin (a_sn,a_name,r_sn,a_pwd) values ('100002','后来','100001','')"));
    db().execSql(QStringLiteral("update jxc_company set c_jc='改过'"));
    SharedQuery& q = program().dataModule().query(QStringLiteral("Q_Admins"), QStringLiteral("select a_name from jxc_admin"));
    q.open();
    ASSERT_EQ(q.rowCount(), 2);
    const int keys = count(QStringLiteral("jxc_gnb"));
    db().execSql(QStringLiteral("delete from jxc_gnb"));

    QList<int> steps;
    restoreDatabase(program().dataModule(), saved, [&](int done, int total) {
        EXPECT_LE(done, total);
        steps << done;
    });
    ASSERT_FALSE(steps.isEmpty());
    EXPECT_EQ(adminName(), QStringLiteral("admin"));
    EXPECT_EQ(scalar(QStringLiteral("select c_jc from jxc_company")), QStringLiteral("Orvane音像"));
    EXPECT_EQ(count(QStringLiteral("jxc_gnb")), keys);
    // The settings are read again from the restored rows.
    EXPECT_EQ(CompanyShortName, QStringLiteral("Orvane音像"));
    // Every shared query was closed; opened again it reads the restored rows.
    EXPECT_FALSE(q.isActive());
    q.open();
    EXPECT_EQ(q.rowCount(), 1);
    // The restored database takes writes as before, with the program's schema.
    expectTheProgramsSchema(4096);
    db().execSql(QStringLiteral("insert into jxc_log (log_time,a_name,log_note) values ('2026-03-15 10:30:00','admin','恢复后')"));
    EXPECT_EQ(count(QStringLiteral("jxc_log")), 1);
    EXPECT_TRUE(filesBesideTheDatabase().filter(QStringLiteral("恢复")).isEmpty());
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
    // The open database under another name.
    const QString hardLink = QDir(folder.path()).filePath(QStringLiteral("linked.DAT"));
    ASSERT_EQ(::link(QFile::encodeName(db().filePath()).constData(), QFile::encodeName(hardLink).constData()), 0);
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
        {"the open database through a hard link", hardLink},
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

// Files that hold no whole backup, or rows the program could not keep, are refused before
// anything is replaced, naming why in Chinese: the live data, the settings and the files
// beside the database stay as they were.
TEST_F(Restore, RefusedFilesLeaveTheDataAsItWas)
{
    QStringList dropAllButThree;
    for (const QString& table : schema::allTableNames()) {
        if (table != QLatin1String("jxc_admin") && table != QLatin1String("jxc_role") &&
            table != QLatin1String("jxc_xtcs"))
            dropAllButThree << QStringLiteral("drop table [") + table + ']';
    }
    const QString notWhole = QStringLiteral("所选文件不是本系统完整的数据库备份");
    const QString badRows = QStringLiteral("所选文件的数据不符合本系统的要求，不能恢复");
    // jxc_hyxx remade without its key, so that it can hold what the program's table cannot.
    const QStringList hyxxWithoutKey = remade(QStringLiteral("jxc_hyxx"), [](QString sql) {
        return sql.replace(QStringLiteral("[id] integer constraint StatePrimary primary key autoincrement"),
                           QStringLiteral("[id] integer")).replace(QStringLiteral("not null"), QStringLiteral("null"));
    });
    const QString member = QStringLiteral("insert into jxc_hyxx (id,hy_sn,hy_name) values (%1,%2,'张三')");
    const struct {
        const char* name;
        QString path;
        QString message;
        QString reason;
        bool refusedByTheCheck; // else only when the rows are copied
    } cases[] = {
        {"only three tables", backupChanged(QStringLiteral("three.DAT"), dropAllButThree), notWhole,
         QStringLiteral("缺少数据表 jxc_"), true},
        {"a view in place of a table",
         backupChanged(QStringLiteral("view.DAT"), {QStringLiteral("drop table jxc_goods"),
                                                    QStringLiteral("create view jxc_goods as select * from jxc_dw")}),
         notWhole, QStringLiteral("缺少数据表 jxc_goods"), true},
        {"a text file", fileWith(QStringLiteral("notes.DAT"), QByteArray(4096, 'x')),
         QStringLiteral("所选文件不是本系统的数据库备份"), QStringLiteral("文件不是数据库"), true},
        {"a member without a code",
         backupChanged(QStringLiteral("nocode.DAT"), hyxxWithoutKey + QStringList{member.arg(1).arg("null")}), badRows,
         QStringLiteral("数据表 jxc_hyxx 第1行：hy_sn 不能为空"), false},
        {"two members of one id",
         backupChanged(QStringLiteral("twice.DAT"),
                       hyxxWithoutKey + QStringList{member.arg(7).arg("'100001'"), member.arg(7).arg("'100002'")}),
         badRows, QStringLiteral("数据表 jxc_hyxx 第2行：id 重复"), false},
        {"a member whose id is no number",
         backupChanged(QStringLiteral("textid.DAT"), hyxxWithoutKey + QStringList{member.arg("'七'").arg("'100001'")}),
         badRows, QStringLiteral("数据表 jxc_hyxx 第1行：id 不是整数"), false},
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
            }
        }
        try {
            restoreDatabase(program().dataModule(), c.path);
            ADD_FAILURE() << "restored";
        } catch (const DbError& e) {
            EXPECT_EQ(e.message(), c.message);
            EXPECT_TRUE(e.driverText().startsWith(c.reason)) << e.driverText().toStdString();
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

// A backup edited by hand or by another tool brings its rows and nothing of its schema: after
// the restore the data has the program's own tables, columns, indexes and triggers, and the
// program behaves as with its own database.
TEST_F(Restore, AlteredBackupsComeBackAsTheProgramMakesThem)
{
    const QString tricky = QStringLiteral("'); delete from jxc_goods; --");
    db().execSql(QStringLiteral("update jxc_company set c_jc='备份时的', c_name=?"), {tricky});
    const QString base = backupNow();
    const struct {
        const char* name;
        QStringList statements;
        std::function<void()> behaves; // run on the restored data
        bool rowsAsBackedUp = true;    // else the change itself spoilt some of them
    } cases[] = {
        {"every new sale of a day replaced the day's earlier one",
         remade(QStringLiteral("jxc_lsxsd"),
                [](QString sql) { return sql.replace(QRegularExpression(QStringLiteral("\\)$")),
                                                     QStringLiteral(", unique (ls_xsrq) on conflict replace)")); }),
         [&] {
             for (const char* number : {"XS260315010001", "XS260315010002"})
                 db().execSql(QStringLiteral("insert into jxc_lsxsd (gl_djh,ls_xsrq,ls_yfje) values (?,'2026-03-15',10)"),
                              {QString::fromLatin1(number)});
             EXPECT_EQ(count(QStringLiteral("jxc_lsxsd"), QStringLiteral("ls_xsrq='2026-03-15'")), 2);
         }},
        {"a sale stored without its paid amount was paid 1000",
         remade(QStringLiteral("jxc_lsxsd"),
                [](QString sql) { return sql.replace(QStringLiteral("[ls_sfje] real null"),
                                                     QStringLiteral("[ls_sfje] real null default 1000")); }),
         [&] {
             db().execSql(QStringLiteral("insert into jxc_lsxsd (gl_djh,ls_xsrq,ls_yfje) values ('XS260315010001','2026-03-15',10)"));
             EXPECT_EQ(scalar(QStringLiteral("select typeof(ls_sfje) from jxc_lsxsd")), QStringLiteral("null"));
         }},
        {"goods codes were numbers",
         remade(QStringLiteral("jxc_goods"),
                [](QString sql) { return sql.replace(QStringLiteral("[g_sn] varchar(32) collate nocase null"),
                                                     QStringLiteral("[g_sn] integer null")); }),
         [&] {
             db().execSql(QStringLiteral("insert into jxc_goods (g_sn,g_name) values ('0009','周杰伦')"));
             EXPECT_EQ(scalar(QStringLiteral("select g_sn from jxc_goods where g_name='周杰伦'")), QStringLiteral("0009"));
         },
         false},
        {"the log refused long notes",
         remade(QStringLiteral("jxc_log"),
                [](QString sql) { return sql.replace(QStringLiteral("[log_note] varchar(200) collate nocase null"),
                                                     QStringLiteral("[log_note] text check (length(log_note) < 3)")); }),
         [&] {
             db().execSql(QStringLiteral("insert into jxc_log (log_time,a_name,log_note) values ('2026-03-15 10:30:00','admin','恢复之后')"));
             EXPECT_EQ(count(QStringLiteral("jxc_log")), 1);
         }},
        {"goods names had to differ",
         {QStringLiteral("create unique index ux_goods_name on jxc_goods (g_name)")},
         [&] {
             for (const char* sn : {"10000001", "10000002"})
                 db().execSql(QStringLiteral("insert into jxc_goods (g_sn,g_name) values (?,'霸王别姬')"), {QString::fromLatin1(sn)});
             EXPECT_EQ(count(QStringLiteral("jxc_goods"), QStringLiteral("g_name='霸王别姬'")), 2);
         }},
        {"the program's index name stood over another column",
         {QStringLiteral("drop index ix_jxc_goods_sn"), QStringLiteral("create index ix_jxc_goods_sn on jxc_goods (g_name)")},
         [] {}},
        {"the skins kept no row ids",
         remade(QStringLiteral("jxc_skin"),
                [](QString) {
                    return QStringLiteral("create table [jxc_skin] ([id] integer primary key, [skin_name] varchar(64)) without rowid");
                }),
         [&] {
             db().execSql(QStringLiteral("insert into jxc_skin (skin_name) values ('Green')"));
             EXPECT_EQ(scalar(QStringLiteral("select id from jxc_skin where skin_name='Green'")), QStringLiteral("2"));
         }},
        {"the company name was a generated column",
         {QStringLiteral("alter table jxc_company drop column c_name"),
          QStringLiteral("alter table jxc_company add column c_name text as ('x')")},
         [&] {
             EXPECT_EQ(scalar(QStringLiteral("select typeof(c_name) from jxc_company")), QStringLiteral("null"));
             db().execSql(QStringLiteral("update jxc_company set c_name='新名称'"));
         },
         false},
        {"a trigger emptied the goods",
         {QStringLiteral("create trigger tr_log after insert on jxc_log begin delete from jxc_goods; end"),
          QStringLiteral("create view v_goods as select * from jxc_goods"),
          QStringLiteral("create virtual table v_search using fts5(g_name)"),
          QStringLiteral("create table jxc_other (x text)")},
         [&] {
             db().execSql(QStringLiteral("insert into jxc_log (log_time,a_name,log_note) values ('2026-03-15 10:30:00','admin','x')"));
             EXPECT_EQ(count(QStringLiteral("jxc_goods")), 1);
         }},
        {"a goods column of its own",
         {QStringLiteral("alter table jxc_goods add column g_extra text default 'x'")},
         [&] { EXPECT_EQ(count(QStringLiteral("pragma_table_info('jxc_goods')"), QStringLiteral("name='g_extra'")), 0); }},
        {"an older backup without a later column",
         {QStringLiteral("drop index ix_jxc_posthsp_sale"), QStringLiteral("alter table jxc_posthsp drop column pos_xsdh")},
         [&] {
             db().execSql(QStringLiteral("insert into jxc_posthsp (gl_djh,pos_xsdh) values ('XT260315010001','XS260315010001')"));
         }},
    };
    const int pageSize = scalar(QStringLiteral("pragma page_size")).toInt();
    const QStringList backedUp = snapshotAllTables();
    int n = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const QString path = alteredCopy(base, QStringLiteral("altered%1.DAT").arg(++n), c.statements);
        changeAfterTheBackup();
        restoreDatabase(program().dataModule(), path);
        expectTheProgramsSchema(pageSize);
        // The rows are the backup's, the long text taken literally, the settings read.
        EXPECT_EQ(CompanyShortName, QStringLiteral("备份时的"));
        EXPECT_EQ(count(QStringLiteral("jxc_lsxsd")), 0);
        EXPECT_EQ(adminName(), QStringLiteral("admin"));
        if (c.rowsAsBackedUp) {
            EXPECT_EQ(snapshotAllTables(), backedUp);
        }
        c.behaves();
    }
}

// A backup written in UTF-16 comes back as the program's UTF-8 data, its texts as they were.
TEST_F(Restore, AUtf16BackupComesBackInUtf8)
{
    const QString path = QDir(folder.path()).filePath(QStringLiteral("utf16.DAT"));
    makeUtf16Database(path, [](Database& copy) {
        copy.execSql(QStringLiteral("update jxc_company set c_jc='宽字符的'"));
        copy.execSql(QStringLiteral("insert into jxc_goods (g_sn,g_name) values ('0009','邓丽君·甜蜜蜜')"));
    });
    changeAfterTheBackup();
    restoreDatabase(program().dataModule(), path);
    expectTheProgramsSchema(scalar(QStringLiteral("pragma page_size")).toInt());
    EXPECT_EQ(CompanyShortName, QStringLiteral("宽字符的"));
    EXPECT_EQ(scalar(QStringLiteral("select g_name from jxc_goods where g_sn='0009'")), QStringLiteral("邓丽君·甜蜜蜜"));
}

// Ids are not handed out twice: each key counter takes the larger of the backup's counter and
// its largest id, and the largest id when the counter leaves no room for another.
TEST_F(Restore, KeyCountersTakeTheBackupsCounterOrItsLargestId)
{
    for (int i = 0; i < 5; ++i)
        db().execSql(QStringLiteral("insert into jxc_log (log_time,a_name,log_note) values ('2026-03-14 09:00:00','admin','之前')"));
    const QString base = backupNow();
    const struct {
        const char* name;
        QStringList statements;
        QString ids;
        QString next;
    } cases[] = {
        {"a counter at the end of the range", {QStringLiteral("update sqlite_sequence set seq=9223372036854775807 where name='jxc_log'"),
                                               QStringLiteral("delete from jxc_log where id=2")},
         QStringLiteral("1,3,4,5"), QStringLiteral("6")},
        {"the last rows deleted before the backup", {QStringLiteral("delete from jxc_log where id>3")}, QStringLiteral("1,2,3"),
         QStringLiteral("6")},
        {"a counter beyond the rows", {QStringLiteral("update sqlite_sequence set seq=41 where name='jxc_log'")},
         QStringLiteral("1,2,3,4,5"), QStringLiteral("42")},
        {"a counter that is no number", {QStringLiteral("update sqlite_sequence set seq='七' where name='jxc_log'")},
         QStringLiteral("1,2,3,4,5"), QStringLiteral("6")},
    };
    int n = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        restoreDatabase(program().dataModule(), alteredCopy(base, QStringLiteral("counter%1.DAT").arg(++n), c.statements));
        EXPECT_EQ(scalar(QStringLiteral("select group_concat(id) from jxc_log")), c.ids);
        db().execSql(QStringLiteral("insert into jxc_log (log_time,a_name,log_note) values ('2026-03-15 10:30:00','admin','之后')"));
        EXPECT_EQ(scalar(QStringLiteral("select id from jxc_log where log_note='之后'")), c.next);
    }
}

// A disk without room is said with the room needed rounded up and the room there is rounded
// down, so the two never read alike.
TEST(RestoreRoom, TheNeedAndTheRoomNeverReadAlike)
{
    constexpr qint64 mb = 1 << 20;
    const struct {
        qint64 need;
        qint64 free;
        QString reason;
    } cases[] = {
        {22 * mb, 22 * mb - mb / 10, QStringLiteral("恢复数据库需要约 22 MB 的可用空间，现在只有 21 MB")},
        {21 * mb + mb / 3, 21 * mb + mb / 5, QStringLiteral("恢复数据库需要约 22 MB 的可用空间，现在只有 21 MB")},
        {21 * mb + 1, 0, QStringLiteral("恢复数据库需要约 22 MB 的可用空间，现在只有 0 MB")},
        // Not known, or not short (the disk filled beside the restore): the need alone.
        {22 * mb, -1, QStringLiteral("恢复数据库需要约 22 MB 的可用空间")},
        {22 * mb, 30 * mb, QStringLiteral("恢复数据库需要约 22 MB 的可用空间")},
    };
    for (const auto& c : cases)
        EXPECT_EQ(restoreRoomReason(c.need, c.free), c.reason);
}

// A backup in WAL mode, with changes still in its log, on a folder nobody may write: it is
// read without writing anything beside it, and its logged changes come back with it.
TEST_F(Restore, AWalBackupInAReadOnlyFolderIsOnlyRead)
{
    QTemporaryDir medium;
    const QString path = QDir(medium.path()).filePath(QStringLiteral("wal.DAT"));
    const QString plainWal = QDir(medium.path()).filePath(QStringLiteral("nolog.DAT"));
    backupDatabaseFile(db(), path);
    {
        // Written through WAL, the log left uncheckpointed beside the file as a copy taken
        // while the other program ran would leave it.
        Database copy(QStringLiteral("restore_wal"));
        copy.open(path, Database::OpenMode::ExistingOnly);
        copy.execSql(QStringLiteral("pragma wal_autocheckpoint=0"));
        copy.execSql(QStringLiteral("update jxc_company set c_jc='日志里的'"));
        for (const QString& suffix : {QString(), QStringLiteral("-wal")})
            ASSERT_TRUE(QFile::copy(path + suffix, QDir(medium.path()).filePath(QStringLiteral("copy.DAT")) + suffix));
        copy.close();
        ASSERT_TRUE(QFile::remove(path));
        ASSERT_TRUE(QFile::rename(QDir(medium.path()).filePath(QStringLiteral("copy.DAT")), path));
        ASSERT_TRUE(QFile::rename(QDir(medium.path()).filePath(QStringLiteral("copy.DAT-wal")), path + "-wal"));
        // A WAL file with nothing in a log.
        Database other(QStringLiteral("restore_wal2"));
        backupDatabaseFile(db(), plainWal);
        other.open(plainWal, Database::OpenMode::ExistingOnly);
        other.execSql(QStringLiteral("update jxc_company set c_jc='无日志的'"));
        other.close();
    }
    ASSERT_GT(QFileInfo(path + "-wal").size(), 0);
    QFile::setPermissions(medium.path(), QFile::ReadOwner | QFile::ExeOwner | QFile::ReadGroup | QFile::ExeGroup);
    QStringList listing = QDir(medium.path()).entryList(QDir::Files | QDir::Hidden);
    QList<QByteArray> digests;
    for (const QString& f : listing)
        digests << digestOf(QDir(medium.path()).filePath(f));

    const QStringList files = filesBesideTheDatabase();
    for (const auto& [file, name] : {std::pair{path, QStringLiteral("日志里的")}, std::pair{plainWal, QStringLiteral("无日志的")}}) {
        SCOPED_TRACE(name.toStdString());
        changeAfterTheBackup();
        EXPECT_NO_THROW(checkRestoreFile(file, db()));
        restoreDatabase(program().dataModule(), file);
        EXPECT_EQ(CompanyShortName, name);
        EXPECT_EQ(filesBesideTheDatabase(), files);
    }
    EXPECT_EQ(QDir(medium.path()).entryList(QDir::Files | QDir::Hidden), listing);
    for (int i = 0; i < listing.size(); ++i)
        EXPECT_EQ(digestOf(QDir(medium.path()).filePath(listing.at(i))), digests.at(i)) << listing.at(i).toStdString();
    QFile::setPermissions(medium.path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
}

// The file passes every check, but the restored data fails to open after the copy: the data
// as it was before goes back, the settings are read from it again, the failure says so, and
// no copy is left.
TEST_F(Restore, AFailureAfterTheCopyPutsTheDataBack)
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
TEST_F(Restore, ABackupOfAnotherPageSizeComesBack)
{
    const int pageSize = scalar(QStringLiteral("pragma page_size")).toInt();
    const int otherSize = pageSize == 1024 ? 4096 : 1024;
    db().execSql(QStringLiteral("update jxc_company set c_jc='备份时的'"));
    // Pages change size only out of WAL mode, in which the connection opens a database.
    const QString other = backupChanged(QStringLiteral("pages.DAT"), {QStringLiteral("pragma journal_mode=delete"),
                                                                     QStringLiteral("pragma page_size=%1").arg(otherSize),
                                                                     QStringLiteral("vacuum")});
    changeAfterTheBackup();
    const QStringList files = filesBesideTheDatabase();
    restoreDatabase(program().dataModule(), other);
    EXPECT_EQ(CompanyShortName, QStringLiteral("备份时的"));
    EXPECT_EQ(count(QStringLiteral("jxc_lsxsd")), 0);
    EXPECT_EQ(adminName(), QStringLiteral("admin"));
    expectTheProgramsSchema(pageSize);
    EXPECT_EQ(filesBesideTheDatabase(), files);
}

namespace {

// A disk that fills up: files whose names carry `name` take no byte beyond `room`; every
// other file is written as usual. Installed as SQLite's default file system while it lives.
class FullDisk {
public:
    FullDisk(const QByteArray& name, sqlite3_int64 room)
    {
        real = sqlite3_vfs_find(nullptr);
        nameInFull = name;
        roomLeft = room;
        vfs = *real;
        vfs.zName = "full_disk";
        vfs.szOsFile = int(sizeof(File)) + real->szOsFile;
        vfs.xOpen = open;
        sqlite3_vfs_register(&vfs, 1);
    }
    ~FullDisk()
    {
        sqlite3_vfs_unregister(&vfs);
        sqlite3_vfs_register(real, 1);
    }

private:
    struct File {
        sqlite3_file base;
        bool fills;
        sqlite3_file* real() { return reinterpret_cast<sqlite3_file*>(this + 1); }
    };
    static File* of(sqlite3_file* f) { return reinterpret_cast<File*>(f); }

    static int open(sqlite3_vfs*, sqlite3_filename name, sqlite3_file* file, int flags, int* outFlags)
    {
        File* f = of(file);
        f->base.pMethods = nullptr;
        const int rc = real->xOpen(real, name, f->real(), flags, outFlags);
        if (rc == SQLITE_OK && f->real()->pMethods) {
            f->fills = name && QByteArray(name).contains(nameInFull);
            f->base.pMethods = &methods;
        }
        return rc;
    }
    static int write(sqlite3_file* file, const void* data, int amount, sqlite3_int64 offset)
    {
        File* f = of(file);
        if (f->fills && offset + amount > roomLeft)
            return SQLITE_FULL;
        return f->real()->pMethods->xWrite(f->real(), data, amount, offset);
    }

    static inline sqlite3_vfs vfs{};
    static inline sqlite3_vfs* real = nullptr;
    static inline QByteArray nameInFull;
    static inline sqlite3_int64 roomLeft = 0;
    // Everything but the writes goes to the real file.
    static inline const sqlite3_io_methods methods = {
        3,
        [](sqlite3_file* f) {
            const int rc = of(f)->real()->pMethods->xClose(of(f)->real());
            f->pMethods = nullptr;
            return rc;
        },
        [](sqlite3_file* f, void* d, int n, sqlite3_int64 o) { return of(f)->real()->pMethods->xRead(of(f)->real(), d, n, o); },
        write,
        [](sqlite3_file* f, sqlite3_int64 s) { return of(f)->real()->pMethods->xTruncate(of(f)->real(), s); },
        [](sqlite3_file* f, int fl) { return of(f)->real()->pMethods->xSync(of(f)->real(), fl); },
        [](sqlite3_file* f, sqlite3_int64* s) { return of(f)->real()->pMethods->xFileSize(of(f)->real(), s); },
        [](sqlite3_file* f, int l) { return of(f)->real()->pMethods->xLock(of(f)->real(), l); },
        [](sqlite3_file* f, int l) { return of(f)->real()->pMethods->xUnlock(of(f)->real(), l); },
        [](sqlite3_file* f, int* r) { return of(f)->real()->pMethods->xCheckReservedLock(of(f)->real(), r); },
        [](sqlite3_file* f, int op, void* a) { return of(f)->real()->pMethods->xFileControl(of(f)->real(), op, a); },
        [](sqlite3_file* f) { return of(f)->real()->pMethods->xSectorSize(of(f)->real()); },
        [](sqlite3_file* f) { return of(f)->real()->pMethods->xDeviceCharacteristics(of(f)->real()); },
        [](sqlite3_file* f, int p, int s, int e, void volatile** m) {
            return of(f)->real()->pMethods->xShmMap(of(f)->real(), p, s, e, m);
        },
        [](sqlite3_file* f, int o, int n, int fl) { return of(f)->real()->pMethods->xShmLock(of(f)->real(), o, n, fl); },
        [](sqlite3_file* f) { of(f)->real()->pMethods->xShmBarrier(of(f)->real()); },
        [](sqlite3_file* f, int d) { return of(f)->real()->pMethods->xShmUnmap(of(f)->real(), d); },
        [](sqlite3_file* f, sqlite3_int64 o, int n, void** p) { return of(f)->real()->pMethods->xFetch(of(f)->real(), o, n, p); },
        [](sqlite3_file* f, sqlite3_int64 o, void* p) { return of(f)->real()->pMethods->xUnfetch(of(f)->real(), o, p); },
    };
};

} // namespace

// The disk fills while the restored data is made: the restore says so, with the room it
// needs, and nothing is changed or left behind.
TEST_F(Restore, AFullDiskSaysHowMuchRoomTheRestoreNeeds)
{
    const QString saved = backupNow();
    changeAfterTheBackup();
    const QString before = liveState();
    const QStringList files = filesBesideTheDatabase();
    {
        // The program's own files beside the database are named ".jxc.db." and six letters.
        const FullDisk disk("/.jxc.db.", 64 * 1024);
        try {
            restoreDatabase(program().dataModule(), saved);
            ADD_FAILURE() << "restored";
        } catch (const DbError& e) {
            EXPECT_EQ(e.message(), QStringLiteral("磁盘空间不足，不能恢复，数据没有改动"));
            const QString needed = QString::number((restoreRoomNeeded(saved, db().filePath()) + (1 << 20) - 1) >> 20);
            EXPECT_TRUE(e.driverText().startsWith(QStringLiteral("恢复数据库需要约 %1 MB 的可用空间").arg(needed)))
                << e.driverText().toStdString();
        }
    }
    EXPECT_EQ(liveState(), before);
    EXPECT_EQ(filesBesideTheDatabase(), files);
    restoreDatabase(program().dataModule(), saved);
    EXPECT_EQ(CompanyShortName, QStringLiteral("Orvane音像"));
}

namespace {

// What tells one version of a shop's data from another: the company name and every log row.
QString versionOf(Database& d)
{
    const QString rows = d.queryScalar(QStringLiteral(
        "select count(*) || ':' || group_concat(id || '=' || log_note, ',') from (select id,log_note from jxc_log order by id)"));
    return d.queryScalar(QStringLiteral("select c_jc from jxc_company")) + QLatin1Char('|') +
           QString::fromLatin1(QCryptographicHash::hash(rows.toUtf8(), QCryptographicHash::Sha256).toHex());
}

QString versionOfFile(const QString& path)
{
    Database d(QStringLiteral("restore_version"));
    d.open(path, Database::OpenMode::ExistingOnly);
    const QString version = versionOf(d);
    d.close();
    return version;
}

QByteArray bytesOf(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Writes the bytes into the file in place, as a copy over it does.
void writeInPlace(const QString& path, const QByteArray& bytes)
{
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(bytes);
}

} // namespace

// The chosen file changes while it is read (another machine writes it on a shared folder):
// the restore reads it again and restores one version whole, or refuses with the data as it
// was. Each change comes at a chosen step of the reading: while it is copied, or while the
// copy is compared with it.
TEST_F(Restore, AFileThatChangesWhileItIsReadComesBackAsOneVersionOrIsRefused)
{
    // Enough rows that the file is read in several steps.
    {
        const QString note(600, QChar(u'甲'));
        Transaction tx(db());
        for (int i = 0; i < 1200; ++i)
            db().execSql(QStringLiteral("insert into jxc_log (log_time,a_name,log_note) values ('2026-03-14 09:00:00','admin',?)"), {note});
        tx.commit();
    }
    db().execSql(QStringLiteral("update jxc_company set c_jc='第一版'"));
    const QByteArray first = bytesOf(backupNow());
    db().execSql(QStringLiteral("update jxc_company set c_jc='第二版'"));
    db().execSql(QStringLiteral("update jxc_log set log_note='第二版' where id % 7 = 0"));
    db().execSql(QStringLiteral("insert into jxc_log (log_time,a_name,log_note) select log_time,a_name,'新的' from jxc_log where id <= 300"));
    const QByteArray second = bytesOf(backupNow());
    const QString chosen = QDir(folder.path()).filePath(QStringLiteral("chosen.DAT"));

    const struct {
        const char* name;
        std::function<void()> change;
        int at;          // the reading step it comes at
        bool everyFifth; // and at every fifth step after
        QString refusal; // else one version comes back whole
        QString reason = {};
    } cases[] = {
        {"overwritten by a copy", [&] { writeInPlace(chosen, second); }, 3, false, {}},
        {"overwritten while compared", [&] { writeInPlace(chosen, second); }, 20, false, {}},
        {"updated in place",
         [&] {
             Database d(QStringLiteral("restore_writer"));
             d.open(chosen, Database::OpenMode::ExistingOnly);
             d.execSql(QStringLiteral("pragma journal_mode=delete"));
             d.execSql(QStringLiteral("update jxc_company set c_jc='改过的'"));
             d.execSql(QStringLiteral("delete from jxc_log where id % 3 = 0"));
             d.close();
         },
         3, false, {}},
        {"replaced by rename",
         [&] {
             const QString fresh = chosen + QStringLiteral(".new");
             writeInPlace(fresh, second);
             ASSERT_EQ(std::rename(QFile::encodeName(fresh).constData(), QFile::encodeName(chosen).constData()), 0);
         },
         3, false, {}},
        {"truncated", [&] { QFile::resize(chosen, first.size() / 3); }, 3, false,
         QStringLiteral("所选文件不是本系统的数据库备份")},
        // Emptied, it is refused as a file found empty before the read.
        {"emptied", [&] { QFile::resize(chosen, 0); }, 3, false, QStringLiteral("所选文件不是本系统的数据库备份"),
         QStringLiteral("文件是空的")},
        {"deleted", [&] { QFile::remove(chosen); }, 3, false, QStringLiteral("恢复文件不存在：") + chosen},
        {"written again and again", [&] { writeInPlace(chosen, bytesOf(chosen) == first ? second : first); }, 3, true,
         QStringLiteral("所选文件在读取时被改动，请稍后再恢复")},
    };
    changeAfterTheBackup();
    const QStringList files = filesBesideTheDatabase();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const QString before = liveState();
        const QString liveVersion = versionOf(db());
        writeInPlace(chosen, first);
        int readings = 0;
        const auto hook = [&](const char* step) {
            if (qstrcmp(step, "reading") != 0)
                return;
            ++readings;
            if (readings == c.at || (c.everyFifth && readings > c.at && readings % 5 == 0))
                c.change();
        };
        try {
            restoreDatabase(program().dataModule(), chosen, {}, hook);
            EXPECT_TRUE(c.refusal.isEmpty()) << "restored";
            // The file as it stands now, read again after the change.
            EXPECT_EQ(versionOf(db()), versionOfFile(chosen));
            EXPECT_EQ(scalar(QStringLiteral("pragma quick_check")), QStringLiteral("ok"));
        } catch (const DbError& e) {
            EXPECT_EQ(e.message(), c.refusal) << e.driverText().toStdString();
            if (!c.reason.isEmpty()) {
                EXPECT_EQ(e.driverText(), c.reason);
            }
            EXPECT_EQ(liveState(), before);
            EXPECT_EQ(versionOf(db()), liveVersion);
        }
        // Read on after the change, unless nothing was left to read.
        if (!QFileInfo::exists(chosen) || QFileInfo(chosen).size() > 0) {
            EXPECT_GT(readings, c.at);
        }
        EXPECT_EQ(filesBesideTheDatabase(), files);
    }
}

// A backup whose writer was killed in the middle of a change, its journal left beside it: the
// change is rolled back in the copy the file is read through, never in the file, and the rows
// come back as last committed.
TEST_F(Restore, AWriteLeftUnfinishedInTheFileIsRolledBackInItsCopy)
{
    {
        const QString note(600, QChar(u'前'));
        Transaction tx(db());
        for (int i = 0; i < 300; ++i)
            db().execSql(QStringLiteral("insert into jxc_log (log_time,a_name,log_note) values ('2026-03-14 09:00:00','admin',?)"), {note});
        tx.commit();
    }
    db().execSql(QStringLiteral("update jxc_company set c_jc='提交过的'"));
    const QString path = backupNow();
    const QString journal = path + QStringLiteral("-journal");
    // A writer with a small cache spills its change into the file before it commits, and is
    // stopped there.
    const pid_t writer = fork();
    if (writer == 0) {
        sqlite3* raw = nullptr;
        sqlite3_open_v2(QFile::encodeName(path).constData(), &raw, SQLITE_OPEN_READWRITE, nullptr);
        sqlite3_exec(raw,
                     "pragma journal_mode=delete; pragma cache_size=8; begin; "
                     "update jxc_log set log_note=replace(log_note,'前','后'); update jxc_company set c_jc='没提交的';",
                     nullptr, nullptr, nullptr);
        ::_exit(0);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(writer, &status, 0), writer);
    ASSERT_GT(QFileInfo(journal).size(), 0);
    {
        // Read without its journal, the file holds part of the change.
        sqlite3* raw = nullptr;
        const QByteArray uri = "file:" + QFile::encodeName(path) + "?immutable=1";
        ASSERT_EQ(sqlite3_open_v2(uri.constData(), &raw, SQLITE_OPEN_READONLY | SQLITE_OPEN_URI, nullptr), SQLITE_OK);
        sqlite3_stmt* stmt = nullptr;
        sqlite3_prepare_v2(raw, "select count(*) from jxc_log where log_note like '后%'", -1, &stmt, nullptr);
        ASSERT_EQ(sqlite3_step(stmt), SQLITE_ROW);
        EXPECT_GT(sqlite3_column_int(stmt, 0), 0);
        sqlite3_finalize(stmt);
        sqlite3_close(raw);
    }
    const QByteArray fileDigest = digestOf(path);
    const QByteArray journalDigest = digestOf(journal);
    changeAfterTheBackup();
    EXPECT_NO_THROW(checkRestoreFile(path, db()));
    restoreDatabase(program().dataModule(), path);
    EXPECT_EQ(CompanyShortName, QStringLiteral("提交过的"));
    EXPECT_EQ(count(QStringLiteral("jxc_log")), 300);
    EXPECT_EQ(count(QStringLiteral("jxc_log"), QStringLiteral("log_note like '后%'")), 0);
    EXPECT_EQ(digestOf(path), fileDigest);
    EXPECT_EQ(digestOf(journal), journalDigest);
}
