#include "logic/core/datamodule.h"
#include "logic/core/sqlfilter.h"
#include "testdb.h"

#include <QAbstractItemModelTester>
#include <QSqlRecord>

namespace {

// Failures the model tester reports (it reports them as warnings).
QStringList testerFailures;
void collectFailures(QtMsgType, const QMessageLogContext&, const QString& text)
{
    if (text.contains(QLatin1String("FAIL!")))
        testerFailures << text;
}

// A scratch table of `n` rows: id, name "n<id>", a class code, an amount and a flag.
class SharedQueryTest : public DbTest {
protected:
    void SetUp() override
    {
        DbTest::SetUp();
        db().execSql("create table t_rows (id integer primary key, name text collate nocase, cls text, "
                     "amount real, flag bit)");
    }
    void addRows(int n)
    {
        Transaction tx(db());
        for (int i = 1; i <= n; ++i)
            db().execSql("insert into t_rows (id,name,cls,amount,flag) values (?,?,?,?,?)",
                         {i, QString("n%1").arg(i), QString("10%1").arg(i % 3), 0.1, i % 4 == 0 ? -1 : 0});
        tx.commit();
    }
    SharedQuery& q() { return program().dataModule().query("Q_Test", "select * from t_rows order by id"); }
    QList<int> ids()
    {
        QList<int> out;
        for (int r = 0; r < q().rowCount(); ++r)
            out << q().value(r, "id").toInt();
        return out;
    }
};

} // namespace

TEST_F(SharedQueryTest, ReadsChunksAsTheyAreReachedAndKeepsRowsWhole)
{
    addRows(1000);
    SharedQuery& query = q();
    query.open();
    EXPECT_EQ(query.rowCount(), 1000);
    EXPECT_EQ(query.rowsInMemory(), SharedQuery::ChunkRows);

    // The far end: its chunk only.
    EXPECT_EQ(query.text(999, "name"), "n1000");
    EXPECT_EQ(query.rowsInMemory(), SharedQuery::ChunkRows + 1000 - 3 * SharedQuery::ChunkRows);
    // Values at the chunk edges.
    for (int row : {0, 255, 256, 511, 512, 767, 768})
        EXPECT_EQ(query.text(row, "name"), QString("n%1").arg(row + 1)) << row;
    EXPECT_EQ(query.locate("name", "n700"), 699);
    EXPECT_EQ(query.locate("name", "none"), -1);
    const QSqlRecord rec = query.record(600);
    EXPECT_EQ(rec.value("id").toInt(), 601);
    EXPECT_EQ(rec.value("cls").toString(), "101");
    EXPECT_EQ(query.fieldNames(), QStringList({"id", "name", "cls", "amount", "flag"}));

    // A view that shows only the name: later chunks keep the name; another field is read
    // when asked for, from the same read as the name of its row.
    int view = 0;
    query.setViewFields(&view, {"name"});
    query.reopen();
    EXPECT_EQ(query.text(800, "name"), "n801");
    db().execSql("delete from t_rows where id<=10");
    // The chunk read before the delete is read whole again: name and id stay one row.
    const int id = query.value(800, "id").toInt();
    EXPECT_EQ(query.text(800, "name"), QString("n%1").arg(id));

    // The model keeps the rules of item models (the tester reads every row).
    testerFailures.clear();
    const QtMessageHandler previous = qInstallMessageHandler(collectFailures);
    auto tester =
        std::make_unique<QAbstractItemModelTester>(&query, QAbstractItemModelTester::FailureReportingMode::Warning);
    query.reopen();
    query.setRowFilter(GridFilter::anyContains({"name"}, "9"));
    query.close();
    tester.reset();
    qInstallMessageHandler(previous);
    EXPECT_TRUE(testerFailures.isEmpty()) << testerFailures.join('\n').toStdString();
}

TEST_F(SharedQueryTest, FilterOrderAndSumsRunInTheDatabase)
{
    addRows(600);
    SharedQuery& query = q();
    query.open();
    query.setRowFilter(GridFilter::single("cls", GridFilter::Op::Equals, "101"));
    EXPECT_EQ(query.rowCount(), 200);
    EXPECT_EQ(query.value(199, "id").toInt(), 598);
    // 200 x 0.1 summed exactly, as Money adds them.
    EXPECT_EQ(query.fieldSum("amount"), Money(20));
    EXPECT_EQ(query.fieldSum("no such field"), Money());
    // Several totals read together give what each read alone gives.
    query.setRowFilter(GridFilter::single("cls", GridFilter::Op::Equals, "102"));
    query.prepareSums({"amount", "id", "no such field"});
    Money ids;
    for (int r = 0; r < query.rowCount(); ++r)
        ids += Money(query.value(r, "id").toInt());
    EXPECT_EQ(query.fieldSum("id"), ids);
    EXPECT_EQ(query.fieldSum("amount"), Money(20));
    query.setRowFilter(GridFilter::single("cls", GridFilter::Op::Equals, "101"));

    query.setRowOrder("id", Qt::DescendingOrder, true);
    EXPECT_EQ(query.value(0, "id").toInt(), 598);
    query.setRowOrder("name", Qt::AscendingOrder, false);
    EXPECT_EQ(query.text(0, "name"), "n1");
    EXPECT_EQ(query.text(1, "name"), "n10"); // as text

    // Reopening keeps the filter and order; a new statement drops both.
    const quint64 serial = query.statementSerial();
    query.reopen();
    EXPECT_EQ(query.rowCount(), 200);
    EXPECT_EQ(query.rowOrderField(), "name");
    EXPECT_EQ(query.statementSerial(), serial);
    query.openQuery("select * from t_rows where id<=?", {50});
    EXPECT_NE(query.statementSerial(), serial);
    EXPECT_TRUE(query.rowFilter().isEmpty());
    EXPECT_TRUE(query.rowOrderField().isEmpty());
    EXPECT_EQ(query.rowCount(), 50);

    // A filter set while closed is kept for the next opening.
    query.close();
    query.setRowFilter(GridFilter::single("flag", GridFilter::Op::NonZero));
    EXPECT_FALSE(query.isActive());
    query.open();
    EXPECT_EQ(query.rowCount(), 12);
}

// The filter run as SQL keeps every rule of the in-memory match.
TEST_F(SharedQueryTest, FilterInTheDatabaseMatchesTheFilterInMemory)
{
    db().execSql("create table t_mix (id integer primary key, name text collate nocase, code text, n real, b bit, "
                 "t text)");
    const QList<QVariantList> rows = {
        {1, "华美音像", "HMYX", 1234.5, 0, "2026-03-01"},
        {2, "Sony Music", "SONY", -20, -1, "true"},
        {3, "利润50％店", "LR50D", 0.004, 0, "0"},
        {4, "a_b店", "ABD", QVariant(), 1, QVariant()},
        {5, "ＺＨ全角", "ｚｈ", 12.0, 0, "x"},
        {6, "Ｋelvin", "K", 0, 0, "TRUE "},
        {7, "100%纯", "", 7, 0, ""},
    };
    for (const QVariantList& r : rows)
        db().execSql("insert into t_mix (id,name,code,n,b,t) values (?,?,?,?,?,?)", r);

    using P = QPair<QStringList, QString>;
    using Op = GridFilter::Op;
    GridFilter alternatives = GridFilter::anyContains({"name"}, "nothing");
    alternatives.conditions[0].alternatives = {"music"};
    const QList<QPair<const char*, GridFilter>> cases = {
        {"empty text", GridFilter::anyContains({"name", "code"}, "")},
        {"OR over fields, case ignored", GridFilter::anyContains({"name", "code"}, "sony")},
        {"full-width letters fold", GridFilter::anyContains({"name", "code"}, "ｚｈ")},
        {"ASCII does not match full-width", GridFilter::anyContains({"code"}, "zh")},
        {"percent literal", GridFilter::anyContains({"name"}, "%")},
        {"full-width percent", GridFilter::anyContains({"name"}, "50％")},
        {"underscore literal", GridFilter::anyContains({"name"}, "a_b")},
        {"underscore is no wildcard", GridFilter::anyContains({"code"}, "H_YX")},
        {"numbers as Qt shows them", GridFilter::anyContains({"n"}, "12")},
        {"no trailing .0", GridFilter::anyContains({"n"}, "12.0")},
        {"negative number text", GridFilter::anyContains({"n"}, "-2")},
        {"NULL never contains", GridFilter::anyContains({"t"}, "2026")},
        {"starts with", GridFilter::single("code", Op::StartsWith, "s")},
        {"equals ignores case", GridFilter::single("code", Op::Equals, "abd")},
        {"equals empty matches NULL", GridFilter::single("t", Op::Equals, "")},
        {"bit set", GridFilter::single("b", Op::NonZero)},
        {"bit clear", GridFilter::single("b", Op::Zero)},
        {"text true and numbers", GridFilter::single("t", Op::NonZero)},
        {"AND of boxes", GridFilter::allContain({P{{"name"}, "店"}, P{{"code"}, "lr"}})},
        {"OR of boxes", GridFilter::anyOf({P{{"name"}, "华美"}, P{{"code"}, "abd"}})},
        {"missing field contains", GridFilter::anyContains({"nofield"}, "a")},
        {"missing field is zero", GridFilter::single("nofield", Op::Zero)},
        {"missing field equals empty", GridFilter::single("nofield", Op::Equals, "")},
        {"alternatives", alternatives},
    };
    SharedQuery& query = program().dataModule().query("Q_Mix", "select * from t_mix order by id");
    query.open();
    QList<QVariantMap> stored = db().selectRows("select * from t_mix order by id");
    for (const auto& c : cases) {
        QList<int> inMemory;
        for (const QVariantMap& r : stored) {
            if (c.second.matches([&](const QString& f) { return r.contains(f) ? r.value(f) : QVariant(); }))
                inMemory << r.value("id").toInt();
        }
        query.setRowFilter(c.second);
        QList<int> inSql;
        for (int r = 0; r < query.rowCount(); ++r)
            inSql << query.value(r, "id").toInt();
        EXPECT_EQ(inSql, inMemory) << c.first;
    }
}

TEST_F(SharedQueryTest, ValuesAsTheDriverGivesThem)
{
    addRows(3);
    db().execSql("update t_rows set amount=null, name=null where id=2");
    SharedQuery& query = q();
    query.open();
    EXPECT_EQ(query.value(0, "id").typeId(), QMetaType::LongLong);
    EXPECT_EQ(query.value(0, "amount").typeId(), QMetaType::Double);
    EXPECT_EQ(query.value(0, "name").typeId(), QMetaType::QString);
    EXPECT_TRUE(query.value(1, "amount").isNull());
    EXPECT_EQ(query.text(1, "name"), "");
    EXPECT_FALSE(query.value(7, "name").isValid());
    EXPECT_EQ(query.headerData(1, Qt::Horizontal).toString(), "name");
}

TEST_F(SharedQueryTest, StatementsOfEveryShape)
{
    addRows(300);
    SharedQuery& query = q();
    // A closing semicolon, a limit of its own, values, a second column of one name.
    query.openQuery("select * from t_rows where id>? order by id desc limit 5;", {290});
    EXPECT_EQ(query.rowCount(), 5);
    EXPECT_EQ(query.value(0, "id").toInt(), 300);
    query.openQuery("select a.id,b.id,a.name from t_rows a,t_rows b where a.id=b.id+1 order by a.id");
    EXPECT_EQ(query.rowCount(), 299);
    EXPECT_EQ(query.value(298, 0).toInt(), 300);
    EXPECT_EQ(query.value(298, 1).toInt(), 299);
    EXPECT_EQ(query.value(298, "id").toInt(), 300);

    // A bad statement throws and leaves the query closed.
    EXPECT_THROW(query.openQuery("select * from no_such_table"), DbError);
    EXPECT_FALSE(query.isActive());
    EXPECT_EQ(query.rowCount(), 0);
}

TEST_F(SharedQueryTest, NoReadStaysOpenAndStaleReadsAreNoticed)
{
    addRows(1000);
    SharedQuery& query = q();
    query.open();
    EXPECT_EQ(query.text(600, "name"), "n601");
    EXPECT_FALSE(query.isStale());

    // Nothing is left pending: a write rolled back and a table dropped go through.
    {
        Transaction tx(db());
        db().execSql("delete from t_rows");
    }
    EXPECT_EQ(count("t_rows"), 1000);
    db().execSql("create table t_other (x int)");
    db().dropTableIfExists("t_other");

    // Written since the rows were read: stale until read again.
    db().execSql("update t_rows set name='changed' where id=1");
    EXPECT_TRUE(query.isStale());
    query.refreshIfStale();
    EXPECT_FALSE(query.isStale());
    EXPECT_EQ(query.text(0, "name"), "changed");

    // A closed query opens on refresh.
    query.close();
    query.refreshIfStale();
    EXPECT_TRUE(query.isActive());
    EXPECT_EQ(query.rowCount(), 1000);
}

// A grouped statement is evaluated once per opening; what is read of it (chunks, count,
// sums, filter, order) is what the statement itself gives, and holding its rows is no write.
TEST_F(SharedQueryTest, GroupedRowsAreHeldOncePerOpening)
{
    addRows(1000);
    const QString grouped = "select id%500 as k,count(*) as n,total(amount) as amount,min(name) as name,"
                            "case when id%500=7 then null else 'x' end as note from t_rows group by id%500 "
                            "order by k desc";
    SharedQuery& plain = q();
    plain.open();
    auto heldTables = [this] {
        return db().queryValue("select count(*) from sqlite_temp_master where type='table'").toInt();
    };
    SharedQuery& query = program().dataModule().query("Q_Grouped", grouped);
    query.open();
    EXPECT_EQ(heldTables(), 1);
    EXPECT_FALSE(plain.isStale());
    ASSERT_EQ(query.rowCount(), 500);
    const QList<QVariantMap> expected = db().selectRows(grouped);
    for (int row : {0, 255, 256, 492, 499}) {
        for (const QString& f : {"k", "n", "amount", "name", "note"})
            EXPECT_EQ(query.value(row, f), expected.at(row).value(f)) << row << qPrintable(f);
    }
    EXPECT_EQ(query.value(0, "k").typeId(), QMetaType::LongLong);
    EXPECT_EQ(query.value(0, "amount").typeId(), QMetaType::Double);
    EXPECT_TRUE(query.value(492, "note").isNull());
    EXPECT_EQ(query.fieldSum("n"), Money(1000));
    query.prepareSums({"n", "amount"});
    EXPECT_EQ(query.fieldSum("amount"), Money(100));

    // The filter and the order read the held rows.
    query.setRowFilter(GridFilter::single("name", GridFilter::Op::StartsWith, "n49"));
    EXPECT_EQ(query.rowCount(), 11); // n49 and n490..n499
    EXPECT_EQ(query.value(0, "k").toInt(), 499);
    query.setRowOrder("k", Qt::AscendingOrder, true);
    EXPECT_EQ(query.value(0, "k").toInt(), 49);
    EXPECT_EQ(heldTables(), 1);

    // A write makes them stale; read again, they follow it.
    db().execSql("update t_rows set amount=1 where id=1");
    EXPECT_TRUE(query.isStale());
    query.refreshIfStale();
    EXPECT_FALSE(query.isStale());
    query.setRowFilter({});
    EXPECT_EQ(query.fieldSum("amount"), Money::fromDouble(100.9));

    // Inside a transaction the statement is read as it stands.
    {
        Transaction tx(db());
        db().execSql("update t_rows set amount=2 where id=1");
        query.reopen();
        EXPECT_EQ(query.rowCount(), 500);
        EXPECT_EQ(query.fieldSum("amount"), Money::fromDouble(101.9));
        EXPECT_EQ(query.fieldSum("n"), Money(1000));
    }
    // Closing drops them.
    query.open();
    EXPECT_EQ(query.fieldSum("amount"), Money::fromDouble(100.9));
    EXPECT_EQ(heldTables(), 1);
    query.close();
    EXPECT_EQ(heldTables(), 0);
}

// A new statement for an open query comes in one reset of its views, with the filter and
// order of the old one gone; a failing one leaves the query closed.
TEST_F(SharedQueryTest, AnOpenQueryTakesANewStatementInOneReset)
{
    addRows(10);
    SharedQuery& query = q();
    query.openQuery("select * from t_rows where id>? order by id", {8});
    query.setRowOrder("id", Qt::DescendingOrder, true);
    int resets = 0;
    QObject::connect(&query, &QAbstractItemModel::modelReset, [&resets] { ++resets; });
    query.openQuery("select * from t_rows where id<? order by id", {4});
    EXPECT_EQ(resets, 1);
    EXPECT_EQ(ids(), (QList<int>{1, 2, 3}));
    EXPECT_THROW(query.openQuery("select * from no_such_table", {}), DbError);
    EXPECT_EQ(resets, 2);
    EXPECT_FALSE(query.isActive());
    EXPECT_EQ(query.rowCount(), 0);
}

TEST(SqlFilter, StatementsEvaluatedWhole)
{
    const QList<QPair<QString, bool>> cases = {
        {"select * from t order by id", false},
        {"select g_sn,sum(x) from t GROUP  BY g_sn", true},
        {"select a.*,s.n from a join (select g_sn,count(*) as n from b group by g_sn) s on s.g_sn=a.g_sn", true},
        {"select distinct a from t", true},
        {"select a from t union select a from u", true},
        {"select a from t union all select a from u order by a", false},
        {"select a from t except select a from u", true},
        {"select 'group by' as t, [distinct] from a -- union\n", false},
        {"select groups, by_day from t", false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(sqlfilter::evaluatesWhole(c.first), c.second) << c.first.toStdString();
}

TEST(SqlFilter, StatementsWithoutTheirOrder)
{
    const QList<QPair<QString, QString>> cases = {
        {"select * from t order by id", "select * from t"},
        {"select * from t ORDER  BY a desc, b", "select * from t"},
        {"select * from t order by id limit 5", "select * from t order by id limit 5"},
        {"select * from (select * from t order by id) where x=1", "select * from (select * from t order by id) where x=1"},
        {"select * from (select * from t order by id limit 3) order by x", "select * from (select * from t order by id limit 3)"},
        {"select 'order by x' as t from a", "select 'order by x' as t from a"},
        {"select [order by] from a order by 1", "select [order by] from a"},
        {"select row_number() over (order by a) from t", "select row_number() over (order by a) from t"},
        {"select a from t union select a from u order by a", "select a from t union select a from u"},
        {"select a.*,b.djh from a,(select max(x) as djh from g group by s) b order by b.djh desc",
         "select a.*,b.djh from a,(select max(x) as djh from g group by s) b"},
        {"select preorder by from t", "select preorder by from t"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(sqlfilter::withoutOrder(c.first), c.second) << c.first.toStdString();
}
