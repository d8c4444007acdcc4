/*
 * Exercises the bookkeeping helpers against the fixture's test database: one-off rows for a day or
 * a month, employee counters, bank balances, supplier and customer balances, opening payables,
 * special-price expiry and the purge of held till sales. Each test starts with application state
 * reset and the operator set to admin, then reads results back through SQL. The load helpers write
 * the global texts BalancePayable, BalancePaid and BalanceOutstanding, which tests check after
 * each call; a failed load leaves them as they were. Dates come from the test clock, which reads
 * 2026-03-15 unless a test fixes another moment with Clock::setFixed.
 */
#include "logic/core/appstate.h"
#include "logic/core/books.h"
#include "logic/base/clock.h"

#include "testdb.h"

class BooksTest : public DbTest {
protected:
    // Base setup must run first so the database exists; the operator name set here is what later
    // checks expect to find in a_name columns.
    void SetUp() override
    {
        DbTest::SetUp();
        resetApplicationState();
        CurrentOperatorName = "admin";
    }
    // Builds exact Money from decimal text, so expected amounts such as 0.3 are not subject to
    // binary floating-point error.
    static Money m(const char* text) { return Money::parse(text).value(); }
    // Reads the first value of the query and converts it to Money, so comparisons are between
    // exact amounts rather than doubles.
    Money money(const QString& sql, const SqlParams& params = {}) { return Money::fromVariant(db().queryValue(sql, params)); }
};

// Two calls for one date leave a single row, and a new date adds a second one; the row starts with
// the current operator and a zero yy_xslr.
TEST_F(BooksTest, DailyRowIsMadeOnce)
{
    ensureDailyAnalysisRow(db(), "2026-03-15");
    ensureDailyAnalysisRow(db(), "2026-03-15");
    EXPECT_EQ(count("jxc_tempyyfx"), 1);
    EXPECT_EQ(scalar("select a_name from jxc_tempyyfx"), "admin");
    EXPECT_EQ(scalar("select yy_xslr from jxc_tempyyfx"), "0");
    ensureDailyAnalysisRow(db(), "2026-03-16");
    EXPECT_EQ(count("jxc_tempyyfx"), 2);
}

TEST_F(BooksTest, MonthlySnapshotStartsFromTodaysStock)
{
    db().execSql("insert into jxc_ckxx (ck_sn,ck_name) values ('100002','二号库')");
    db().execSql("insert into jxc_kcsp (g_sn,ck_sn,kc_sl,kc_cbj) values ('10000001','100001',3,29.3)");
    db().execSql("insert into jxc_kcsp (g_sn,ck_sn,kc_sl,kc_cbj) values ('10000002','100001',2,10)");
    ensureMonthlyStockSnapshot(db(), "2026-03");
    EXPECT_EQ(count("jxc_kcjs", "js_rq='2026-03'"), 2);
    EXPECT_EQ(money("select js_sl from jxc_kcjs where ck_sn='100001'"), Money(5));
    EXPECT_EQ(money("select js_zje from jxc_kcjs where ck_sn='100001'"), m("107.9"));
    EXPECT_EQ(money("select js_sl from jxc_kcjs where ck_sn='100002'"), Money(0));
    EXPECT_EQ(money("select js_zje from jxc_kcjs where ck_sn='100002'"), Money(0));

    // A month with rows is left alone, even with a new warehouse and other stock.
    db().execSql("insert into jxc_ckxx (ck_sn,ck_name) values ('100003','三号库')");
    // A fresh snapshot would now show 200 for warehouse 100001, so the unchanged 5 and the count
    // of 2 prove the existing month was skipped.
    db().execSql("update jxc_kcsp set kc_sl=100");
    ensureMonthlyStockSnapshot(db(), "2026-03");
    EXPECT_EQ(count("jxc_kcjs"), 2);
    EXPECT_EQ(money("select js_sl from jxc_kcjs where ck_sn='100001'"), Money(5));

    // An earlier month without rows takes today's stock.
    ensureMonthlyStockSnapshot(db(), "2026-01");
    // 2026-01 had no rows, so it is built from current stock even though it lies before an
    // existing month: three warehouses now, and 100 + 100 = 200 for 100001.
    EXPECT_EQ(count("jxc_kcjs", "js_rq='2026-01'"), 3);
    EXPECT_EQ(money("select js_sl from jxc_kcjs where js_rq='2026-01' and ck_sn='100001'"), Money(200));
}

// The Transaction goes out of scope without a commit and both helpers' rows vanish, so they write
// inside the caller's transaction instead of committing on their own.
TEST_F(BooksTest, SnapshotRollsBackWithTheCallersTransaction)
{
    {
        Transaction tx(db());
        ensureMonthlyStockSnapshot(db(), "2026-03");
        ensureDailyAnalysisRow(db(), "2026-03-15");
    }
    EXPECT_EQ(count("jxc_kcjs"), 0);
    EXPECT_EQ(count("jxc_tempyyfx"), 0);
}

TEST_F(BooksTest, EmployeeCounters)
{
    // Two purchases and one sale count against employee 100001; the sale for the unknown 999999
    // must not throw.
    countPurchase(db(), "100001");
    countPurchase(db(), "100001");
    countSale(db(), "100001");
    countSale(db(), "999999");
    EXPECT_EQ(scalar("select u_cgpl from jxc_user where u_sn='100001'"), "2");
    EXPECT_EQ(scalar("select u_xspl from jxc_user where u_sn='100001'"), "1");
}

TEST_F(BooksTest, BankBalanceByKind)
{
    // Kind xs adds and cg subtracts: 0.1 + 0.2 = 0.3, then 0.3 − 100.05 = −99.75. The kinds qk and
    // empty, an unknown account and a quoted name all leave every balance unchanged.
    const QString balance = "select yh_zje from jxc_yhzh where yh_name='现金'";
    updateBankBalance(db(), "现金", m("0.1"), "xs");
    updateBankBalance(db(), "现金", m("0.2"), "xs");
    EXPECT_EQ(money(balance), m("0.3"));
    // The stored value also reads back as exactly the double 0.3, not 0.30000000000000004.
    EXPECT_EQ(db().queryValue(balance).toDouble(), 0.3);
    updateBankBalance(db(), "现金", m("100.05"), "cg");
    EXPECT_EQ(money(balance), m("-99.75"));
    updateBankBalance(db(), "现金", m("50"), "qk");
    updateBankBalance(db(), "现金", m("50"), "");
    updateBankBalance(db(), "没有的账户", m("50"), "xs");
    // This quoted name would match every account if pasted into SQL text; the unchanged balances
    // show it is matched only as a plain name.
    updateBankBalance(db(), "现金' or '1'='1", m("50"), "xs");
    EXPECT_EQ(money(balance), m("-99.75"));
    EXPECT_EQ(money("select sum(yh_zje) from jxc_yhzh where yh_name<>'现金'"), Money(0));
}

TEST_F(BooksTest, SupplierBalanceFromDocumentsAndPayments)
{
    // Payable 10.005 + 0 for supplier 100001 reads as 10.01 and paid as 4; CJ3 belongs to 100002
    // and is left out. Outstanding reads 0 because ghs_lwje has not been set yet.
    db().execSql("insert into jxc_jhd (j_sn,ghs_sn,j_yfje,j_sfje) values ('CJ1','100001',10.005,4)");
    db().execSql("insert into jxc_jhd (j_sn,ghs_sn,j_yfje,j_sfje) values ('CJ2','100001',0,0)");
    db().execSql("insert into jxc_jhd (j_sn,ghs_sn,j_yfje,j_sfje) values ('CJ3','100002',99,99)");
    ASSERT_TRUE(loadSupplierBalance(db(), "100001"));
    EXPECT_EQ(BalancePayable, "10.01");
    EXPECT_EQ(BalancePaid, "4");
    EXPECT_EQ(BalanceOutstanding, "0");

    // With return CT1 and payments added, payable becomes 10.005 − 2, shown as 8.01, and paid
    // becomes 4 − 1 + 3 = 6. The opening-payable row GF2 is left out of both figures, and
    // outstanding is ghs_lwje −7.5 with its sign flipped.
    db().execSql("insert into jxc_thd (gl_djh,ghs_sn,th_yfje,th_sfje) values ('CT1','100001',-2,-1)");
    db().execSql("insert into jxc_ghsfk (gf_sn,ghs_sn,gf_fkfs,gf_fkje,gf_je) values ('GF1','100001','现金',3,5)");
    db().execSql("insert into jxc_ghsfk (gf_sn,ghs_sn,gf_fkfs,gf_fkje,gf_je) values ('GF2','100001','期初应付',-100,0)");
    db().execSql("update jxc_ghsxx set ghs_lwje=-7.5 where ghs_sn='100001'");
    // The Money-valued form returns an empty optional where loadSupplierBalance would return
    // false.
    const auto b = supplierBalance(db(), "100001");
    ASSERT_TRUE(b.has_value());
    EXPECT_EQ(b->payable, m("8.01"));
    EXPECT_EQ(b->paid, Money(6));
    EXPECT_EQ(b->outstanding, m("7.5"));
    ASSERT_TRUE(loadSupplierBalance(db(), "100001"));
    EXPECT_EQ(BalanceOutstanding, "7.5");

    // An unknown supplier keeps the previous figures.
    EXPECT_FALSE(loadSupplierBalance(db(), "100009"));
    // A quoted id that would match every supplier as SQL text finds none; like the unknown id, it
    // keeps the last loaded figures in the globals.
    EXPECT_FALSE(loadSupplierBalance(db(), "100001' or '1'='1"));
    EXPECT_EQ(BalancePayable, "8.01");
    EXPECT_EQ(BalancePaid, "6");
    EXPECT_EQ(BalanceOutstanding, "7.5");
}

TEST_F(BooksTest, CustomerBalanceFromDocumentsAndReceipts)
{
    // For customer 100001, payable is 20 − 5 = 15 and paid is 15 − 5 + 2 = 12, with the
    // opening-receivable row KF2 left out. Outstanding is kh_lwje 30 as stored, without the sign
    // flip used for suppliers.
    db().execSql("insert into jxc_lsxsd (gl_djh,kh_sn,ls_yfje,ls_sfje) values ('XS1','100001',20,15)");
    db().execSql("insert into jxc_xsthd (gl_djh,kh_sn,th_yfje,th_sfje) values ('XT1','100001',-5,-5)");
    db().execSql("insert into jxc_khfk (kf_sn,kh_sn,kf_fkfs,kf_fkje,kf_je) values ('KF1','100001','现金',2,2)");
    db().execSql("insert into jxc_khfk (kf_sn,kh_sn,kf_fkfs,kf_fkje,kf_je) values ('KF2','100001','期初应收',-30,0)");
    db().execSql("update jxc_khxx set kh_lwje=30 where kh_sn='100001'");
    ASSERT_TRUE(loadCustomerBalance(db(), "100001"));
    EXPECT_EQ(BalancePayable, "15");
    EXPECT_EQ(BalancePaid, "12");
    EXPECT_EQ(BalanceOutstanding, "30");
    // An unknown customer returns false and leaves the previous payable text in place.
    EXPECT_FALSE(loadCustomerBalance(db(), "100002"));
    EXPECT_EQ(BalancePayable, "15");
    // A NULL running balance reads ''.
    db().execSql("update jxc_khxx set kh_lwje=null");
    ASSERT_TRUE(loadCustomerBalance(db(), "100001"));
    EXPECT_EQ(BalanceOutstanding, "");
}

TEST_F(BooksTest, ClearPickListDeletesEveryRow)
{
    // Rows of every operator go, not just those of the current one.
    db().execSql("insert into jxc_tempspxf (g_sn,a_name) values ('10000001','admin')");
    db().execSql("insert into jxc_tempspxf (g_sn,a_name) values ('10000002','other')");
    clearPickList(db());
    EXPECT_EQ(count("jxc_tempspxf"), 0);
}

TEST_F(BooksTest, OpeningPayableIsWrittenOnceAndUpdated)
{
    // This existing GF row belongs to another day, so the opening row still gets the first number
    // of today, GF260315010001.
    db().execSql("insert into jxc_ghsfk (gf_sn,gf_fkrq,ghs_sn,gf_fkfs,gf_fkje,gf_je,gf_note) "
                 "values ('GF260101010001','2026-01-01','100001','现金',3,5,'付款')");
    // The first call creates the one 期初应付 row for the supplier: dated today, with the amount in
    // gf_fkje, gf_je 0, u_sn 100001, the current operator and the given note.
    setSupplierOpeningPayable(db(), "100001", m("-500"), "期初");
    const QString opening = "ghs_sn='100001' and gf_fkfs='期初应付'";
    ASSERT_EQ(count("jxc_ghsfk", opening), 1);
    QVariantMap row = db().selectRows("select * from jxc_ghsfk where " + opening).value(0);
    EXPECT_EQ(row.value("gf_sn").toString(), "GF260315010001");
    EXPECT_EQ(row.value("gf_fkrq").toString(), "2026-03-15");
    EXPECT_EQ(Money::fromVariant(row.value("gf_fkje")), Money(-500));
    EXPECT_EQ(Money::fromVariant(row.value("gf_je")), Money(0));
    EXPECT_EQ(row.value("u_sn").toString(), "100001");
    EXPECT_EQ(row.value("a_name").toString(), "admin");
    EXPECT_EQ(row.value("gf_note").toString(), "期初");

    // A second call, on another day and by another operator, updates that same row; it keeps its
    // number but takes the new date, amount and operator.
    Clock::setFixed(QDateTime(QDate(2026, 3, 16), QTime(8, 0)));
    CurrentOperatorName = "张会计";
    setSupplierOpeningPayable(db(), "100001", m("-300.25"), "改");
    ASSERT_EQ(count("jxc_ghsfk", opening), 1);
    row = db().selectRows("select * from jxc_ghsfk where " + opening).value(0);
    EXPECT_EQ(row.value("gf_sn").toString(), "GF260315010001");
    EXPECT_EQ(row.value("gf_fkrq").toString(), "2026-03-16");
    EXPECT_EQ(Money::fromVariant(row.value("gf_fkje")), m("-300.25"));
    EXPECT_EQ(row.value("a_name").toString(), "张会计");
    // The supplier's other payment rows stay as they were.
    EXPECT_EQ(count("jxc_ghsfk"), 2);
    // The cash row keeps its date, amount and note; its gf_fkje reads 3.0 when concatenated.
    EXPECT_EQ(scalar("select gf_fkrq||'/'||gf_fkje||'/'||gf_note from jxc_ghsfk where gf_fkfs='现金'"),
              "2026-01-01/3.0/付款");
}

// Today is 2026-03-15. Item 1 ended yesterday, so both of its flags clear and both dates become
// NULL. Item 2 ends today and keeps its price. Item 3, with g_tjqx false, keeps its price although
// its g_js has passed.
TEST_F(BooksTest, SpecialPricesEndAfterTheirLastDay)
{
    const QString insert = "insert into jxc_goods (g_sn,g_name,g_tjsp,g_tjqx,g_ks,g_js) values (?,?,?,?,?,?)";
    db().execSql(insert, {"1", "昨天到期", bitValue(true), bitValue(true), "2026-03-01", "2026-03-14"});
    db().execSql(insert, {"2", "今天到期", bitValue(true), bitValue(true), "2026-03-01", "2026-03-15"});
    db().execSql(insert, {"3", "不限期", bitValue(true), bitValue(false), "2026-03-01", "2026-03-01"});
    expireSpecialPrices(db());
    EXPECT_EQ(scalar("select g_tjsp||'/'||g_tjqx||'/'||ifnull(g_ks,'-')||'/'||ifnull(g_js,'-') from jxc_goods where g_sn='1'"),
              "0/0/-/-");
    EXPECT_NE(scalar("select g_tjsp from jxc_goods where g_sn='2'"), "0");
    EXPECT_EQ(scalar("select g_js from jxc_goods where g_sn='2'"), "2026-03-15");
    EXPECT_NE(scalar("select g_tjsp from jxc_goods where g_sn='3'"), "0");

    // The next day the one ending today ends too.
    Clock::setFixed(QDateTime(QDate(2026, 3, 16), QTime(8, 0)));
    expireSpecialPrices(db());
    EXPECT_EQ(scalar("select g_tjsp from jxc_goods where g_sn='2'"), "0");
}

// Two headers are from 2026-03-14 and one is from today, and only XS260314010001 combines an
// earlier day with pos_note gd.
TEST_F(BooksTest, HeldTillSalesOfEarlierDaysArePurged)
{
    const QString header = "insert into jxc_posxsd (gl_djh,pos_note,pos_xsrq) values (?,?,?)";
    const QString line = "insert into jxc_posxssp (gl_djh,g_sn) values (?,?)";
    db().execSql(header, {"XS260314010001", "gd", "2026-03-14 18:00:00"});
    db().execSql(line, {"XS260314010001", "1"});
    db().execSql(line, {"XS260314010001", "2"});
    db().execSql(header, {"XS260315010001", "gd", "2026-03-15 08:00:00"});
    db().execSql(line, {"XS260315010001", "1"});
    db().execSql(header, {"XS260314010002", "", "2026-03-14 19:00:00"});
    db().execSql(line, {"XS260314010002", "1"});

    OptPosKeepTodayHolds = "False";
    // With OptPosKeepTodayHolds set to False, nothing is purged.
    purgeHeldPosOrders(db());
    EXPECT_EQ(count("jxc_posxsd"), 3);

    OptPosKeepTodayHolds = "True";
    // With True, the earlier day's gd header and both of its lines go; today's gd sale and the
    // earlier sale without that note stay, leaving 2 headers and 2 lines.
    purgeHeldPosOrders(db());
    EXPECT_EQ(count("jxc_posxsd", "gl_djh='XS260314010001'"), 0);
    EXPECT_EQ(count("jxc_posxssp", "gl_djh='XS260314010001'"), 0);
    EXPECT_EQ(count("jxc_posxsd"), 2);
    EXPECT_EQ(count("jxc_posxssp"), 2);
}
