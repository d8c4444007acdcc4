/*
 * Checks the schema module on DbTest's database. It covers the sizes of the table sets and which
 * tables have id as their primary key. It also checks that repeated full resets keep the seed rows
 * once, that narrower resets spare data outside their set, and that a reset failing midway changes
 * nothing.
 */
#include "testdb.h"

#include "core/schema.h"

#include <QSet>

class SchemaTest : public DbTest {
protected:
    // Lists the tables the database really holds, leaving out SQLite's own sqlite_ tables, sorted
    // by name.
    QStringList userTables()
    {
        QStringList names;
        QSqlQuery q = db().openSelect(
            "select name from sqlite_master where type='table' and name not like 'sqlite%' order by name");
        while (q.next())
            names << q.value(0).toString();
        return names;
    }
};

TEST_F(SchemaTest, ResetSetsHaveTheirSizes)
{
    EXPECT_EQ(schema::tables().size(), 109u);
    EXPECT_EQ(schema::allTableNames().size(), 109);
    EXPECT_EQ(schema::transactionTableNames().size(), 82);
    EXPECT_EQ(schema::allButGoodsAndOperatorsNames().size(), 88);
    // The set shows the 109 names are distinct, and the loop shows that the 88-name set lies
    // inside them.
    const QSet<QString> all(schema::allTableNames().begin(), schema::allTableNames().end());
    EXPECT_EQ(all.size(), 109);
    for (const QString& n : schema::allButGoodsAndOperatorsNames())
        EXPECT_TRUE(all.contains(n)) << qPrintable(n);
    EXPECT_EQ(userTables().size(), 109);
}

TEST_F(SchemaTest, SkinHasNoKeyAndOtherTablesDo)
{
    for (const schema::Table& t : schema::tables()) {
        // Every table needs an id column. pk is that column's place in the primary key, so 1 means
        // id is the key and 0 means it is a plain column.
        QSqlQuery q = db().openSelect(QStringLiteral("select name, pk from pragma_table_info('%1') where name='id'").arg(t.name));
        ASSERT_TRUE(q.next()) << qPrintable(t.name);
        EXPECT_EQ(q.value(1).toInt(), t.name == "jxc_skin" ? 0 : 1) << qPrintable(t.name);
    }
    EXPECT_FALSE(schema::findTable("jxc_skin")->primaryKey);
}

TEST_F(SchemaTest, ResetTwiceLeavesSeedRowsOnce)
{
    const int units = count("jxc_dw");
    // Two full resets in a row must leave the seed rows only once: the unit count is as before,
    // and there is one goods class row.
    schema::recreateAllTables(db());
    schema::recreateAllTables(db());
    EXPECT_EQ(count("jxc_dw"), units);
    EXPECT_EQ(count("jxc_goodsclass"), 1);
}

TEST_F(SchemaTest, TransactionResetKeepsMasterData)
{
    db().execSql("insert into jxc_dw (dw_sn, dw_name) values (?, ?)", {"100006", "套"});
    db().execSql("insert into jxc_goodslist (gl_djh, g_sn) values (?, ?)", {"CJ260315010001", "10010001"});
    db().execSql("insert into jxc_kcsp (g_sn, ck_sn, kc_sl) values (?, ?, ?)", {"10010001", "100001", 5});
    db().execSql("update jxc_goods set g_kc=? where g_sn=?", {7, "00000000"});
    schema::recreateTransactionTables(db());
    EXPECT_EQ(count("jxc_dw", "dw_sn=?", {"100006"}), 1);
    EXPECT_EQ(count("jxc_goodslist"), 0);
    EXPECT_EQ(count("jxc_kcsp"), 1);
    // The wider reset also clears jxc_kcsp, but it keeps the goods row's changed g_kc and the
    // added unit.
    schema::recreateAllButGoodsAndOperators(db());
    EXPECT_EQ(count("jxc_kcsp"), 0);
    EXPECT_EQ(scalar("select g_kc from jxc_goods where g_sn=?", {"00000000"}), "7");
    EXPECT_EQ(count("jxc_dw", "dw_sn=?", {"100006"}), 1);
}

TEST_F(SchemaTest, FailedResetLeavesDatabaseAsItWas)
{
    db().execSql("insert into jxc_goodslist (gl_djh) values (?)", {"CJ260315010001"});
    // A view in place of the last table of the set makes its create fail after 81 tables were rebuilt.
    db().execSql("drop table jxc_sptjb");
    db().execSql("create view [jxc_sptjb] as select 1 as x");
    // The reset is expected to fail as a whole: the journal row inserted beforehand is still
    // there, and no transaction is left open.
    EXPECT_THROW(schema::recreateTransactionTables(db()), DbError);
    EXPECT_EQ(count("jxc_goodslist"), 1);
    EXPECT_EQ(db().transactionDepth(), 0);
}
