#include "testdb.h"

#include "logic/core/codes.h"
#include "logic/core/datamodule.h"
#include "logic/base/money.h"
#include "logic/core/schema.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <functional>
#include <sys/fsuid.h>
#include <unistd.h>

class DatabaseTest : public DbTest {};

TEST_F(DatabaseTest, ScalarOfNoRowAndOfNullIsEmpty)
{
    EXPECT_EQ(scalar("select dw_name from jxc_dw where dw_sn=?", {"999999"}), "");
    db().execSql("insert into jxc_dw (dw_sn, dw_name) values (?, null)", {"100009"});
    EXPECT_EQ(scalar("select dw_name from jxc_dw where dw_sn=?", {"100009"}), "");
    EXPECT_EQ(scalar("select dw_name from jxc_dw where dw_sn=?", {"100001"}), "张");
}

TEST_F(DatabaseTest, BoundTextIsStoredLiterally)
{
    const QString nasty = "O'Brien'); drop table jxc_dw; -- 100%_";
    db().execSql("insert into jxc_dw (dw_sn, dw_name) values (?, ?)", {"100010", nasty});
    EXPECT_EQ(scalar("select dw_name from jxc_dw where dw_sn=?", {"100010"}), nasty);
    EXPECT_TRUE(db().tableExists("jxc_dw"));
    EXPECT_EQ(count("jxc_dw", "dw_name=?", {nasty}), 1);
}

TEST_F(DatabaseTest, TextComparesWithoutCase)
{
    db().execSql("insert into jxc_dw (dw_sn, dw_name) values (?, ?)", {"100011", "Box"});
    EXPECT_EQ(count("jxc_dw", "dw_name=?", {"BOX"}), 1);
}

TEST_F(DatabaseTest, MoneyBindsAsNumberAndDividesAsReal)
{
    db().execSql("create table t (a real)");
    db().execSql("insert into t (a) values (?)", {QVariant::fromValue(Money(25))});
    EXPECT_EQ(scalar("select a*100/300 from t").left(6), "8.3333");
}

TEST_F(DatabaseTest, TransactionRollsBackOnFailure)
{
    const int before = count("jxc_dw");
    try {
        Transaction tx(db());
        db().execSql("insert into jxc_dw (dw_sn, dw_name) values (?, ?)", {"100020", "卷"});
        db().execSql("insert into no_such_table values (1)");
        tx.commit();
        FAIL() << "the failing statement did not throw";
    } catch (const DbError& e) {
        EXPECT_FALSE(e.statement().isEmpty());
    }
    EXPECT_EQ(count("jxc_dw"), before);
    EXPECT_EQ(db().transactionDepth(), 0);
}

// A statement that fails says why in Chinese, whichever way it ran (bound and kept prepared,
// or fixed), and so does a file that is no database: SQLite's English stays in the log.
TEST_F(DatabaseTest, FailuresAreToldInChinese)
{
    db().execSql("create table t_keys (k text not null unique)");
    db().execSql("insert into t_keys values ('甲')");
    QTemporaryDir dir;
    const QString junk = dir.filePath("junk.db");
    {
        QFile f(junk);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(QByteArray(4096, 'x'));
    }
    Database other("failures_told");
    const struct {
        const char* name;
        std::function<void()> fails;
        QString message;
    } cases[] = {
        {"a key twice, bound", [&] { db().execSql("insert into t_keys values (?)", {"甲"}); }, "数据库操作失败：数据重复"},
        {"a key twice, fixed", [&] { db().execSql("insert into t_keys values ('甲')"); }, "数据库操作失败：数据重复"},
        {"a value missing", [&] { db().execSql("insert into t_keys values (?)", {QVariant()}); },
         "数据库操作失败：缺少必须填写的数据"},
        {"a table missing, kept", [&] { db().queryScalar("select k from no_such_table where k=?", {"甲"}); },
         "SQL语句错误：数据库语句出错"},
        {"a table missing, selected", [&] { db().openSelect("select k from no_such_table"); }, "SQL语句错误：数据库语句出错"},
        {"a file that is no database", [&] { other.open(junk); }, "不是有效的数据库文件：" + junk + "：文件不是数据库"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        try {
            c.fails();
            ADD_FAILURE() << "did not fail";
        } catch (const DbError& e) {
            EXPECT_EQ(e.text().toStdString(), c.message.toStdString());
        }
    }
}

TEST_F(DatabaseTest, InnerGuardIsASavepoint)
{
    Transaction outer(db());
    db().execSql("insert into jxc_dw (dw_sn, dw_name) values (?, ?)", {"100030", "a"});
    {
        Transaction inner(db());
        db().execSql("insert into jxc_dw (dw_sn, dw_name) values (?, ?)", {"100031", "b"});
        // destroyed without commit: only its part goes
    }
    outer.commit();
    EXPECT_EQ(count("jxc_dw", "dw_sn=?", {"100030"}), 1);
    EXPECT_EQ(count("jxc_dw", "dw_sn=?", {"100031"}), 0);
}

TEST_F(DatabaseTest, DropTableIfExists)
{
    db().dropTableIfExists("no_such_table");
    db().dropTableIfExists("jxc_ggxh");
    EXPECT_FALSE(db().tableExists("jxc_ggxh"));
}

TEST(DatabaseOpen, MissingOrForeignFileIsRefusedWithoutCreatingOne)
{
    QTemporaryDir dir;
    const QString missing = dir.filePath("missing.db");
    Database db("open_test");
    EXPECT_THROW(db.open(missing), DbError);
    EXPECT_FALSE(QFile::exists(missing));

    const QString junk = dir.filePath("junk.db");
    QFile f(junk);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(QByteArray(4096, 'x'));
    f.close();
    EXPECT_THROW(db.open(junk), DbError);
    EXPECT_FALSE(db.isOpen());
}

TEST(DatabaseOpen, DataModuleQueriesAreSharedObjects)
{
    TestProgram p;
    SharedQuery& a = p.dataModule().query("Q_Khxx");
    SharedQuery& b = p.dataModule().query("Q_Khxx");
    EXPECT_EQ(&a, &b);
    a.open();
    EXPECT_TRUE(b.isActive());
    EXPECT_EQ(b.rowCount(), 1);
    EXPECT_EQ(b.text(0, "kh_name"), "普通客户");
    a.setQuerySql("select * from jxc_khxx where kh_sn=?", {"nobody"});
    EXPECT_FALSE(b.isActive());
    b.open();
    EXPECT_EQ(a.rowCount(), 0);
}

TEST(DatabaseOpen, ProgramFolderWithBlanksAndChineseAndSwitchingDatabases)
{
    QTemporaryDir root;
    const QString program = QDir(root.path()).filePath("进销存 程序");
    ASSERT_TRUE(QDir().mkpath(program + "/data"));
    ASSERT_TRUE(QFile::copy(templateDatabasePath(), program + "/data/jxc.db"));
    ASSERT_TRUE(QFile::copy(templateDatabasePath(), program + "/data/jxc_100002.db"));
    for (const char* f : {"/data/jxc.db", "/data/jxc_100002.db"})
        QFile(program + f).setPermissions(QFile::ReadOwner | QFile::WriteOwner);

    TF_DataModule dm(program);
    TF_DataModule* const previous = F_DataModule;
    F_DataModule = &dm;
    dm.openMainDatabase();
    dm.db().execSql("insert into jxc_dw (dw_sn,dw_name) values (?,?)", {"100006", "套"});
    SharedQuery& units = dm.query("Q_Dw");
    units.open();
    EXPECT_EQ(units.rowCount(), 6);

    // Connecting to another file closes the shared queries first.
    dm.openMainDatabase("jxc_100002.db");
    EXPECT_FALSE(units.isActive());
    EXPECT_EQ(dm.databaseFileName(), "jxc_100002.db");
    units.open();
    EXPECT_EQ(units.rowCount(), 5);

    // The account-set list is made on first use with the built-in set, and kept after.
    dm.openAccountSetDatabase();
    EXPECT_EQ(dm.queryScalarZt("select zt_name from jxc_xtzt where zt_default<>0"), "系统默认帐套");
    EXPECT_EQ(nextSerialZt("jxc_xtzt", "zt_sn"), "100002");
    dm.accountSetDb().execSql("insert into jxc_xtzt (zt_sn,zt_name) values (?,?)", {"100002", "分店"});
    dm.closeAccountSetDatabase();
    dm.openAccountSetDatabase();
    EXPECT_EQ(dm.queryScalarZt("select count(*) from jxc_xtzt"), "2");
    EXPECT_TRUE(QFile::exists(program + "/data/codeinfo.db"));
    dm.closeAccountSetDatabase();
    F_DataModule = previous;
}

TEST(DatabaseTransactions, AJoiningGuardAddsNoSavepointAndFailsWithTheOuterOne)
{
    TestProgram p;
    Database& db = p.db();
    db.execSql("create table t_tx (x int)");
    // Alone it begins and commits a transaction of its own.
    {
        Transaction tx(db, Transaction::Mode::Join);
        EXPECT_EQ(db.transactionDepth(), 1);
        db.execSql("insert into t_tx values (1)");
        tx.commit();
    }
    EXPECT_EQ(db.transactionDepth(), 0);
    // Inside another it is one step of it: no savepoint, and the outer rollback takes it back.
    try {
        Transaction outer(db);
        db.execSql("insert into t_tx values (2)");
        {
            Transaction inner(db, Transaction::Mode::Join);
            EXPECT_EQ(db.transactionDepth(), 1);
            db.execSql("insert into t_tx values (3)");
            inner.commit();
        }
        throw DbError("failed later");
    } catch (const DbError&) {
    }
    EXPECT_EQ(db.queryScalar("select group_concat(x) from t_tx"), "1");
    EXPECT_EQ(db.transactionDepth(), 0);
    // A savepoint guard still rolls back only its part.
    {
        Transaction outer(db);
        {
            Transaction inner(db);
            EXPECT_EQ(db.transactionDepth(), 2);
            db.execSql("insert into t_tx values (4)");
        }
        db.execSql("insert into t_tx values (5)");
        outer.commit();
    }
    EXPECT_EQ(db.queryScalar("select group_concat(x) from t_tx"), "1,5");
    // Changes through the connection are counted (reads are not).
    const qint64 before = db.changeCount();
    db.queryScalar("select count(*) from t_tx");
    EXPECT_EQ(db.changeCount(), before);
    db.execSql("update t_tx set x=x");
    EXPECT_EQ(db.changeCount(), before + 2);
}

namespace {

// A program folder of its own with the data module installed while the test runs.
class StartFolder {
public:
    StartFolder()
    {
        QDir(dir_.path()).mkpath("data");
        previous_ = F_DataModule;
    }
    ~StartFolder()
    {
        dm_.reset();
        F_DataModule = previous_;
    }
    QString dbFile() const { return QDir(dir_.path()).filePath("data/jxc.db"); }
    TF_DataModule& dataModule()
    {
        if (!dm_) {
            dm_ = std::make_unique<TF_DataModule>(dir_.path());
            F_DataModule = dm_.get();
        }
        return *dm_;
    }
    void writeFile(const QByteArray& bytes)
    {
        QFile f(dbFile());
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(bytes);
    }
    QString dir() const { return dir_.path(); }

private:
    QTemporaryDir dir_;
    std::unique_ptr<TF_DataModule> dm_;
    TF_DataModule* previous_ = nullptr;
};

QString openFailure(const std::function<void()>& open)
{
    try {
        open();
    } catch (const DbError& e) {
        return e.message();
    }
    return {};
}

} // namespace

// At start, data/jxc.db may be missing or an empty file (a copy cut short, a file made
// by hand): both are made into a new database, with the seeded operator to log in.
TEST(DatabaseOpen, AMissingOrEmptyFileAtStartIsMadeIntoTheDatabase)
{
    for (const bool empty : {false, true}) {
        SCOPED_TRACE(empty ? "empty file" : "missing file");
        StartFolder folder;
        if (empty)
            folder.writeFile({});
        folder.dataModule().openAtStart();
        Database& db = folder.dataModule().db();
        EXPECT_EQ(db.queryScalar("select a_name from jxc_admin order by id limit 1"), "admin");
        EXPECT_GT(QFileInfo(folder.dbFile()).size(), 0);
        EXPECT_FALSE(QFile::exists(folder.dbFile() + ".building"));
    }
}

// Opened any other way, an empty file is refused and left as it is, never written into.
TEST(DatabaseOpen, AnEmptyFileIsNoDatabaseAndStaysUntouched)
{
    StartFolder folder;
    folder.writeFile({});
    const QString message = openFailure([&] { folder.dataModule().openMainDatabase(); });
    EXPECT_TRUE(message.contains("空文件")) << message.toStdString();
    EXPECT_EQ(QFileInfo(folder.dbFile()).size(), 0);
    EXPECT_FALSE(folder.dataModule().db().isOpen());
}

// A database file the program may not write is reported as read-only, not as invalid,
// and is not replaced. Root may write any file, so the check runs as "nobody" then.
TEST(DatabaseOpen, AReadOnlyFileIsReportedAsReadOnly)
{
    StartFolder folder;
    ASSERT_TRUE(QFile::copy(templateDatabasePath(), folder.dbFile()));
    QFile(folder.dbFile()).setPermissions(QFile::ReadOwner | QFile::ReadGroup | QFile::ReadOther);
    const auto everyone = QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner | QFile::ReadGroup |
                          QFile::ExeGroup | QFile::ReadOther | QFile::ExeOther;
    QFile(folder.dir()).setPermissions(everyone);
    QFile(folder.dir() + "/data").setPermissions(everyone);
    const qint64 size = QFileInfo(folder.dbFile()).size();

    const bool root = geteuid() == 0;
    if (root) {
        setfsuid(65534);
        if (setfsuid(uid_t(-1)) != 65534) {
            setfsuid(0);
            GTEST_SKIP() << "cannot check files as another user here";
        }
    }
    const QString message = openFailure([&] { folder.dataModule().openAtStart(); });
    if (root)
        setfsuid(0);
    EXPECT_TRUE(message.contains("只读")) << message.toStdString();
    EXPECT_FALSE(message.contains("不是有效")) << message.toStdString();
    EXPECT_EQ(QFileInfo(folder.dbFile()).size(), size);
}

// Databases made before the duplicate checks were indexed get the indexes when opened,
// and every duplicate check of the imports and add dialogs looks up by one.
TEST(DatabaseOpen, TheDuplicateChecksLookUpByAnIndex)
{
    TestProgram p;
    for (const schema::TableIndex& ix : schema::duplicateCheckIndexes())
        p.db().execSql("drop index [ix_" + ix.table + "_" + ix.index.name + "]");
    p.dataModule().openMainDatabase();
    const std::pair<const char*, const char*> checks[] = {
        {"jxc_goods", "g_name"}, {"jxc_goods", "g_sn"},     {"jxc_khxx", "kh_name"},  {"jxc_khxx", "kh_sn"},
        {"jxc_ghsxx", "ghs_name"}, {"jxc_ghsxx", "ghs_sn"}, {"jxc_khtype", "kt_name"}, {"jxc_ghstype", "gt_name"},
        {"jxc_zone", "z_name"},  {"jxc_dw", "dw_name"},      {"jxc_color", "color_name"},
    };
    for (const auto& [table, column] : checks) {
        QString plan;
        for (const QVariantMap& row : p.db().selectRows(QString("explain query plan select 1 from %1 where %2=? limit 1")
                                                            .arg(table, column),
                                                        {"x"}))
            plan += row.value("detail").toString();
        EXPECT_TRUE(plan.contains("USING INDEX") || plan.contains("USING COVERING INDEX"))
            << table << "." << column << ": " << plan.toStdString();
    }
}

// Values reach SQL with their types: Money as a number, a flag as an integer, a date as
// ISO text; a missing table fails as a database error on reads and writes.
TEST(DatabaseValues, BoundValuesReachSqlWithTheirTypes)
{
    TestProgram p;
    Database& db = p.db();
    const QVariantList row = db.queryRow("select typeof(?),typeof(?),typeof(?),typeof(?),typeof(?),?,?",
                                         {QVariant(), true, 2.5, QString("x"), QVariant::fromValue(Money::fromRaw(5)),
                                          QDate(2026, 3, 15), QVariant::fromValue(Money::fromRaw(125000))});
    EXPECT_EQ(row, QVariantList({"null", "integer", "real", "text", "real", "2026-03-15", 12.5}));
    EXPECT_THROW(db.queryValue("select * from no_such_table"), DbError);
    EXPECT_THROW(db.execSql("insert into no_such_table values (?)", {1}), DbError);
}

// Statements kept prepared are reset after every use: a read of the first of many rows
// holds nothing open, a failed write leaves its statement usable, and inserts report
// their row.
TEST(DatabaseValues, KeptStatementsAreResetAfterEveryUse)
{
    TestProgram p;
    Database& db = p.db();
    db.execSql("create table t_kept (id integer primary key, x int not null unique)");
    for (int x : {1, 2}) {
        db.execSql("insert into t_kept (x) values (?)", {x});
        EXPECT_EQ(db.lastInsertId(), x);
    }
    EXPECT_THROW(db.execSql("insert into t_kept (x) values (?)", {1}), DbError);
    db.execSql("insert into t_kept (x) values (?)", {3});
    EXPECT_EQ(db.lastInsertId(), 3);
    EXPECT_EQ(db.execSqlCount("update t_kept set x=x+? where x>?", {10, 1}), 2);
    EXPECT_EQ(db.queryValue("select x from t_kept where x>? order by x", {0}).toInt(), 1);
    EXPECT_EQ(db.queryRow("select id,x from t_kept where x>? order by x desc", {0}),
              QVariantList({qlonglong(3), qlonglong(13)}));
    EXPECT_FALSE(db.queryValue("select x from t_kept where x>?", {100}).isValid());
    // A statement left stepping would lock the table against dropping.
    db.execSql("drop table t_kept");
    EXPECT_FALSE(db.tableExists("t_kept"));
    // Closing finalizes them; the connection opens again with none left over.
    const QString path = db.filePath();
    db.close();
    EXPECT_FALSE(db.isOpen());
    EXPECT_THROW(db.queryValue("select ?", {1}), DbError);
    db.open(path);
    EXPECT_EQ(db.queryValue("select ?+1", {1}).toInt(), 2);
}

// A kept read of many rows gives every row in order, with the values the query layer
// gives; the rows are read whole, so the same statement may run again while they are
// walked; a step failing part way throws and leaves the statement usable (and the table
// free to be dropped).
TEST(DatabaseValues, KeptRowsAreReadWholeAndAFailingStepLeavesTheStatementUsable)
{
    TestProgram p;
    Database& db = p.db();
    db.execSql("create table t_rows (id integer primary key, x int, t text, r real)");
    for (int x : {1, 2, 3})
        db.execSql("insert into t_rows (x,t,r) values (?,?,?)",
                   {x, x == 2 ? QVariant() : QVariant(QString("t%1").arg(x)), x * 1.5});
    const QString sql = "select x,t,r from t_rows where x>=? order by x";
    const QList<QVariantList> rows = db.queryRows(sql, {2});
    ASSERT_EQ(rows.size(), 2);
    const QList<QVariantMap> viaQuery = db.selectRows(sql, {2});
    for (int i = 0; i < 2; ++i) {
        for (int f = 0; f < 3; ++f) {
            const QVariant mine = rows.at(i).at(f);
            const QVariant theirs = viaQuery.at(i).value(QStringList({"x", "t", "r"}).at(f));
            EXPECT_EQ(mine.metaType(), theirs.metaType()) << i << f;
            EXPECT_EQ(mine.isNull(), theirs.isNull()) << i << f;
            EXPECT_EQ(mine, theirs) << i << f;
        }
    }
    EXPECT_EQ(rows.at(1), QVariantList({qlonglong(3), QString("t3"), 4.5}));
    EXPECT_TRUE(db.queryRows(sql, {9}).isEmpty());

    QStringList walked;
    for (const QVariantList& r : db.queryRows(sql, {1}))
        walked << QString("%1:%2").arg(r.at(0).toInt()).arg(db.queryRows(sql, {r.at(0)}).size());
    EXPECT_EQ(walked, QStringList({"1:3", "2:2", "3:1"}));

    // abs() of the smallest integer overflows: the second row fails.
    const QString failing = "select x from t_rows where x>=? and abs(x-9223372036854775807-3)>0 order by x";
    EXPECT_THROW(db.queryRows(failing, {1}), DbError);
    EXPECT_EQ(db.queryRows(failing, {3}), QList<QVariantList>({QVariantList({qlonglong(3)})}));
    EXPECT_THROW(db.queryRows(failing, {1}), DbError);
    db.execSql("drop table t_rows");
    EXPECT_FALSE(db.tableExists("t_rows"));
}

// Statements kept prepared follow the database: after a rollback they read what stands,
// after a change of the schema (on this connection or on another one) they read the table
// as it is now, and one whose table went with a rollback fails as a database error until
// the table is made again.
TEST(DatabaseValues, KeptStatementsFollowRollbacksAndSchemaChanges)
{
    TestProgram p;
    Database& db = p.db();
    db.execSql("create table t_kept (k text, v int)");
    db.execSql("insert into t_kept (k,v) values (?,?)", {"a", 1});
    const auto v = [&db](const char* k) { return db.queryValue("select v from t_kept where k=?", {k}); };
    {
        Transaction tx(db);
        EXPECT_EQ(db.execSqlCount("update t_kept set v=v+? where k=?", {5, "a"}), 1);
        db.execSql("insert into t_kept (k,v) values (?,?)", {"b", 2});
        EXPECT_EQ(v("a").toInt(), 6);
        {
            Transaction inner(db);
            db.execSql("update t_kept set v=v+? where k=?", {10, "b"});
            EXPECT_EQ(v("b").toInt(), 12);
        }
        EXPECT_EQ(v("b").toInt(), 2);
    }
    EXPECT_EQ(v("a").toInt(), 1);
    EXPECT_FALSE(v("b").isValid());
    db.execSql("insert into t_kept (k,v) values (?,?)", {"b", 2});
    EXPECT_EQ(v("b").toInt(), 2);

    // A column added on this connection, then the table made again with other columns on
    // another connection of the same file.
    EXPECT_EQ(db.queryRow("select * from t_kept where k=?", {"a"}), QVariantList({"a", qlonglong(1)}));
    db.execSql("alter table t_kept add column w int default 7");
    EXPECT_EQ(db.queryRow("select * from t_kept where k=?", {"a"}), QVariantList({"a", qlonglong(1), qlonglong(7)}));
    {
        Database other(QStringLiteral("kept_other"));
        other.open(db.filePath());
        other.execSql("drop table t_kept");
        other.execSql("create table t_kept (v real, k text)");
        other.execSql("insert into t_kept (v,k) values (?,?)", {2.5, "a"});
    }
    EXPECT_EQ(v("a"), QVariant(2.5));
    EXPECT_EQ(db.queryRow("select * from t_kept where k=?", {"a"}), QVariantList({2.5, "a"}));

    // A table made and used inside a transaction that rolls back.
    {
        Transaction tx(db);
        db.execSql("create table t_gone (x int)");
        db.execSql("insert into t_gone (x) values (?)", {4});
        EXPECT_EQ(db.queryValue("select x from t_gone where x=?", {4}).toInt(), 4);
    }
    EXPECT_THROW(db.queryValue("select x from t_gone where x=?", {4}), DbError);
    EXPECT_THROW(db.execSql("insert into t_gone (x) values (?)", {4}), DbError);
    db.execSql("create table t_gone (x int)");
    db.execSql("insert into t_gone (x) values (?)", {5});
    EXPECT_EQ(db.queryValue("select x from t_gone where x=?", {5}).toInt(), 5);
}
