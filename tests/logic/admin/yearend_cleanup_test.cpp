/*
 * Tests the year-end closing and the clean-up options against a test database. The fixture seeds
 * one year of each document kind through helpers that insert a header and one line of goods G1,
 * plus rows the closing must keep. The tests then call closeYear or runCleanup and read back the
 * totals, the stored jxc_nj row and what remains in each table. Two tests plant a trigger that
 * aborts a delete, to show that a failing statement leaves every table as it was. The last test
 * checks only the name the clean-up gives its safety copy.
 */
#include "testdb.h"

#include "logic/admin/cleanup.h"
#include "logic/admin/yearend.h"

namespace {

class YearEndTest : public DbTest {
protected:
    // Seeds a purchase receipt: a header with supplier 100001, the given payable amount and
    // nothing paid, and one line of goods G1 with the given quantity, joined by j_sn.
    void receipt(const char* number, const char* day, int payable, int quantity)
    {
        db().execSql("insert into jxc_jhd (j_sn,ghs_sn,j_jhrq,j_yfje,j_sfje) values (?,'100001',?,?,0)",
                     {number, day, payable});
        db().execSql("insert into jxc_jhsp (j_sn,g_sn,jh_sl) values (?,'G1',?)", {number, quantity});
    }
    // A document of a table whose lines link by gl_djh, with one line.
    void document(const QString& header, const QString& dateColumn, const QString& amountColumn, const QString& lines,
                  const QString& quantityColumn, const char* number, const char* day, int amount, int quantity,
                  const QString& lineAmountColumn = {}, int lineAmount = 0)
    {
        // The amount column and its placeholder are added together, so the parameters match the
        // statement. For jxc_thd the statement is "insert into jxc_thd (gl_djh,th_thrq,th_yfje)
        // values (?,?,?)". For jxc_kcdbd, which has no amount column, it is "(gl_djh,db_dbrq)
        // values (?,?)".
        const QString amountPart = amountColumn.isEmpty() ? QString() : "," + amountColumn;
        db().execSql(QString("insert into %1 (gl_djh,%2%3) values (?,?%4)")
                         .arg(header, dateColumn, amountPart, amountColumn.isEmpty() ? "" : ",?"),
                     amountColumn.isEmpty() ? SqlParams{number, day} : SqlParams{number, day, amount});
        // Lines are built the same way. The line amount serves documents whose total sits on the
        // line, as bs_zje and by_zje do for BS1 and BY1.
        const QString linePart = lineAmountColumn.isEmpty() ? QString() : "," + lineAmountColumn;
        db().execSql(QString("insert into %1 (gl_djh,g_sn,%2%3) values (?,'G1',?%4)")
                         .arg(lines, quantityColumn, linePart, lineAmountColumn.isEmpty() ? "" : ",?"),
                     lineAmountColumn.isEmpty() ? SqlParams{number, quantity} : SqlParams{number, quantity, lineAmount});
    }
    // Every document here falls in 2025 except CJ3, dated the first day of 2026. Returns are
    // seeded with negative amounts and quantities.
    void seedYear()
    {
        receipt("CJ1", "2025-01-05", 1000, 10);
        receipt("CJ2", "2025-12-31", 500, 5);                  // the last day belongs to the year
        receipt("CJ3", "2026-01-01", 700, 7);                  // the next year stays
        document("jxc_thd", "th_thrq", "th_yfje", "jxc_thsp", "th_sl", "CT1", "2025-03-01", -200, -2);
        document("jxc_lsxsd", "ls_xsrq", "ls_yfje", "jxc_lsxssp", "ls_sl", "XS1", "2025-04-01", 900, 3);
        document("jxc_lsxsd", "ls_xsrq", "ls_yfje", "jxc_lsxssp", "ls_sl", "XS2", "2025-04-02", 300, 1);
        document("jxc_xsthd", "th_xsrq", "th_yfje", "jxc_xsthsp", "th_sl", "XT1", "2025-05-01", -300, -1);
        document("jxc_kcdbd", "db_dbrq", {}, "jxc_dbsp", "db_sl", "DB1", "2025-06-01", 0, 4);
        document("jxc_bsd", "bs_bsrq", {}, "jxc_bssp", "bs_sl", "BS1", "2025-07-01", 0, 2, "bs_zje", 40);
        document("jxc_byd", "by_byrq", {}, "jxc_bysp", "by_sl", "BY1", "2025-08-01", 0, 1, "by_zje", 15);
        // XS9 has a time of day and no document of its own; the first test shows it still goes
        // with 2025.
        db().execSql("insert into jxc_goodslist (gl_djh,gl_flag,gl_kdrq) values ('CJ1','cj','2025-01-05'),"
                     "('CJ3','cj','2026-01-01'),('XS9','xs','2025-11-11 10:00:00')");
        // What the closing keeps.
        db().execSql("insert into jxc_ghsfk (gf_sn,ghs_sn,gf_fkrq,gf_fkje) values ('GF1','100001','2025-02-01',100)");
        db().execSql("insert into jxc_xjyh (xj_rq,gl_djh,xj_je,xj_kmmc) values ('2025-02-01','GF1',-100,'现金')");
        db().execSql("insert into jxc_cfd (gl_djh,cf_cfrq,g_sn,cf_sl) values ('CF1','2025-02-01','G1',1)");
        db().execSql("insert into jxc_kcjs (js_rq,ck_sn,js_xsje) values ('2025-04','100001',1200)");
    }
    // Ordered by the column, so the lists compare the same whatever the insert order.
    QStringList remaining(const QString& table, const QString& column)
    {
        QStringList out;
        for (const QVariantMap& r : db().selectRows(QString("select %1 from %2 order by %1").arg(column, table)))
            out << r.value(column).toString();
        return out;
    }
};

} // namespace

// Totals count 2025 only: cgje is 1000 + 500 from CJ1 and CJ2. Return amounts come out positive
// (200 from −200, 300 from −300), while the purchase return quantity keeps its sign (−2).
// Write-off and overflow amounts come from the line column: 40 and 15.
TEST_F(YearEndTest, ClosingAYearWritesItsTotalsAndDeletesItsDocumentsOnly)
{
    seedYear();
    const YearEndTotals t = closeYear(db(), 2025, QDate(2026, 3, 15));
    EXPECT_EQ(t.cgds, 2);
    EXPECT_EQ(t.cgje.toString(), "1500");
    EXPECT_EQ(t.cgsl.toString(), "15");
    EXPECT_EQ(t.cgthds, 1);
    EXPECT_EQ(t.cgthje.toString(), "200");
    EXPECT_EQ(t.cgthsl.toString(), "-2");
    EXPECT_EQ(t.xsds, 2);
    EXPECT_EQ(t.xsje.toString(), "1200");
    EXPECT_EQ(t.xssl.toString(), "4");
    EXPECT_EQ(t.xsthds, 1);
    EXPECT_EQ(t.xsthje.toString(), "300");
    EXPECT_EQ(t.dbds, 1);
    EXPECT_EQ(t.dbsl.toString(), "4");
    EXPECT_EQ(t.bsds, 1);
    EXPECT_EQ(t.bsje.toString(), "40");
    EXPECT_EQ(t.byds, 1);
    EXPECT_EQ(t.bysl.toString(), "1");
    EXPECT_EQ(t.byje.toString(), "15");

    // The stored row and the list's net figures.
    const QVariantMap row = db().selectRows(YearEndListSql).value(0);
    EXPECT_EQ(row.value("nj_year").toString(), "2025");
    EXPECT_EQ(row.value("nj_jsrq").toString(), "2026-03-15");
    EXPECT_EQ(Money::fromVariant(row.value("cgje")).toString(), "1300");
    EXPECT_EQ(Money::fromVariant(row.value("cgsl")).toString(), "17");
    EXPECT_EQ(Money::fromVariant(row.value("xsje")).toString(), "900");
    EXPECT_EQ(Money::fromVariant(row.value("xssl")).toString(), "5");

    // Only the 2026 receipt and its line survive. Payments, cash entries, jxc_cfd and the monthly
    // stock rows are kept even though they are dated 2025.
    EXPECT_EQ(remaining("jxc_jhd", "j_sn"), QStringList{"CJ3"});
    EXPECT_EQ(remaining("jxc_jhsp", "j_sn"), QStringList{"CJ3"});
    for (const char* table : {"jxc_thd", "jxc_thsp", "jxc_lsxsd", "jxc_lsxssp", "jxc_xsthd", "jxc_xsthsp", "jxc_kcdbd",
                              "jxc_dbsp", "jxc_bsd", "jxc_bssp", "jxc_byd", "jxc_bysp"})
        EXPECT_EQ(count(table), 0) << table;
    EXPECT_EQ(remaining("jxc_goodslist", "gl_djh"), QStringList{"CJ3"});
    EXPECT_EQ(count("jxc_ghsfk"), 1);
    EXPECT_EQ(count("jxc_xjyh"), 1);
    EXPECT_EQ(count("jxc_cfd"), 1);
    EXPECT_EQ(count("jxc_kcjs"), 1);
}

TEST_F(YearEndTest, AClosedYearIsRefusedAndAnEmptyYearGetsARowOfZeros)
{
    // A year with no documents still gets its jxc_nj row, with every count and amount zero, and
    // from then on counts as closed.
    closeYear(db(), 2024, QDate(2026, 3, 15));
    const QVariantMap row = db().selectRows("select * from jxc_nj").value(0);
    for (const char* field : {"nj_cgds", "nj_cgje", "nj_cgsl", "nj_xsds", "nj_xsje", "nj_bsje", "nj_byje"})
        EXPECT_EQ(Money::fromVariant(row.value(field)).toString(), "0") << field;
    EXPECT_TRUE(isYearClosed(db(), 2024));
    EXPECT_FALSE(isYearClosed(db(), 2025));
    // Closing the same year again, even on another date, throws DbError with this message and adds
    // no second row.
    try {
        closeYear(db(), 2024, QDate(2026, 3, 16));
        ADD_FAILURE() << "closed twice";
    } catch (const DbError& e) {
        EXPECT_EQ(e.message(), "2024年已经结算过了，不能重复结算！");
    }
    EXPECT_EQ(count("jxc_nj"), 1);
}

TEST_F(YearEndTest, AFailureAmongTheDeletesLeavesEverything)
{
    seedYear();
    // The trigger aborts the delete on jxc_byd. The counts after it are those seedYear left: the
    // totals row and any delete that ran before the failing one are undone as well.
    db().execSql("create trigger break_delete before delete on jxc_byd begin select raise(abort,'injected'); end");
    EXPECT_THROW(closeYear(db(), 2025, QDate(2026, 3, 15)), DbError);
    EXPECT_EQ(count("jxc_nj"), 0);
    EXPECT_EQ(count("jxc_jhd"), 3);
    EXPECT_EQ(count("jxc_jhsp"), 3);
    EXPECT_EQ(count("jxc_lsxsd"), 2);
    EXPECT_EQ(count("jxc_goodslist"), 3);
}

TEST_F(YearEndTest, PurgeOfOneDayTakesThatWholeDayFromEveryTableAndLeavesStock)
{
    // Stock, the cash account and supplier balances are set first, so the test can show that a
    // purge leaves them as they were.
    db().execSql("insert into jxc_goods (g_sn,g_name,g_kc) values ('G1','碟',9)");
    db().execSql("insert into jxc_kcsp (g_sn,ck_sn,kc_sl) values ('G1','100001',9)");
    db().execSql("update jxc_yhzh set yh_zje=500 where yh_name='现金'");
    db().execSql("update jxc_ghsxx set ghs_lwje=-80");
    const QString day = "2026-03-10";
    // Four times around 2026-03-10: the second before midnight, the bare date, the last second of
    // the day and the next day. Only the middle two lie inside the period.
    for (const char* when : {"2026-03-09 23:59:59", "2026-03-10", "2026-03-10 23:59:59", "2026-03-11"}) {
        const QString w = QString::fromLatin1(when);
        db().execSql("insert into jxc_log (log_time,a_name,log_note) values (?,'admin','x')", {w});
        db().execSql("insert into jxc_posxsd (gl_djh,pos_xsrq) values (?,?)", {"LS" + w, w});
        db().execSql("insert into jxc_posxssp (gl_djh,g_sn) values (?,'G1')", {"LS" + w});
        db().execSql("insert into jxc_xjyh (xj_rq,xj_je,xj_kmmc) values (?,1,'现金')", {w});
    }
    db().execSql("insert into jxc_jhd (j_sn,j_jhrq) values ('CJ1',?)", {day});
    db().execSql("insert into jxc_jhsp (j_sn,g_sn) values ('CJ1','G1')");
    db().execSql("insert into jxc_yyfy (fy_rq,fy_je,fy_sc) values (?,-5,'费用')", {day});
    db().execSql("insert into jxc_kcjs (js_rq,ck_sn) values ('2026-03','100001')");   // the start's month stays
    db().execSql("insert into jxc_tempyyfx (yy_rq) values (?)", {day});

    runCleanup(db(), CleanupOption::PurgePeriod, QDate(2026, 3, 10), QDate(2026, 3, 10));
    // A row timed on the last day is purged, so the period runs to the end of its last day, not to
    // its midnight. Lines in jxc_posxssp go with their header by gl_djh, leaving two of four.
    EXPECT_EQ(remaining("jxc_log", "log_time"), (QStringList{"2026-03-09 23:59:59", "2026-03-11"}));
    EXPECT_EQ(remaining("jxc_posxsd", "pos_xsrq"), (QStringList{"2026-03-09 23:59:59", "2026-03-11"}));
    EXPECT_EQ(count("jxc_posxssp"), 2);
    EXPECT_EQ(count("jxc_xjyh"), 2);
    for (const char* table : {"jxc_jhd", "jxc_jhsp", "jxc_yyfy", "jxc_tempyyfx"})
        EXPECT_EQ(count(table), 0) << table;
    EXPECT_EQ(count("jxc_kcjs"), 1);
    EXPECT_EQ(Money::fromVariant(scalar("select g_kc from jxc_goods where g_sn='G1'")).toString(), "9");
    EXPECT_EQ(Money::fromVariant(scalar("select kc_sl from jxc_kcsp")).toString(), "9");
    EXPECT_EQ(Money::fromVariant(scalar("select yh_zje from jxc_yhzh where yh_name='现金'")).toString(), "500");
    EXPECT_EQ(scalar("select count(*) from jxc_ghsxx where ghs_lwje=-80").toInt(), count("jxc_ghsxx"));
    // The purge touches 43 tables in all.
    EXPECT_EQ(purgedTables().size(), 43);

    // A failing statement leaves every table as it was.
    db().execSql("insert into jxc_log (log_time,a_name,log_note) values ('2026-03-11','admin','y')");
    db().execSql("create trigger break_purge before delete on jxc_zcmx begin select raise(abort,'injected'); end");
    db().execSql("insert into jxc_zcmx (zc_rq,zc_je) values ('2026-03-11',1)");
    EXPECT_THROW(runCleanup(db(), CleanupOption::PurgePeriod, QDate(2026, 3, 11), QDate(2026, 3, 11)), DbError);
    EXPECT_EQ(count("jxc_log"), 3);
}

TEST_F(YearEndTest, ResetsKeepWhatTheirOptionKeeps)
{
    db().execSql("insert into jxc_goods (g_sn,g_name,g_kc) values ('G1','碟',1),('G2','带',4)");
    db().execSql("insert into jxc_kcsp (g_sn,ck_sn,kc_sl) values ('G1','100001',3),('G1','100002',5)");
    db().execSql("insert into jxc_admin (a_sn,a_name,r_sn,a_pwd) values ('100002','李四','100001','x')");
    db().execSql("update jxc_admin set a_pwd='secret' where a_name='admin'");
    db().execSql("insert into jxc_jhd (j_sn,j_jhrq) values ('CJ1','2026-03-10')");

    // G1's stock becomes 8, the sum of its rows in jxc_kcsp (3 + 5 across two warehouses). G2 has
    // no row there and keeps its 4. Documents go and both users stay.
    runCleanup(db(), CleanupOption::KeepBasicsOpeningStock);
    EXPECT_EQ(count("jxc_jhd"), 0);
    EXPECT_EQ(Money::fromVariant(scalar("select g_kc from jxc_goods where g_sn='G1'")).toString(), "8");
    EXPECT_EQ(Money::fromVariant(scalar("select g_kc from jxc_goods where g_sn='G2'")).toString(), "4");   // no stock row: kept
    EXPECT_EQ(count("jxc_admin"), 2);

    // DeleteAll keeps only the user admin, with an empty password, and removes the goods.
    runCleanup(db(), CleanupOption::DeleteAll);
    EXPECT_EQ(remaining("jxc_admin", "a_name"), QStringList{"admin"});
    EXPECT_EQ(scalar("select a_pwd from jxc_admin"), "");
    EXPECT_EQ(count("jxc_goods", "g_sn in ('G1','G2')"), 0);
}

// The copy is named 系统数据库 plus the time as yy_MM_dd_HH_mm_ss and ".Dat", in the given folder:
// 2026-03-15 10:30:05 gives 26_03_15_10_30_05.
TEST(CleanupBackupPath, NamesTheCopyInTheProgramFolder)
{
    EXPECT_EQ(cleanupBackupPath("/opt/shop", QDateTime(QDate(2026, 3, 15), QTime(10, 30, 5))),
              "/opt/shop/系统数据库26_03_15_10_30_05.Dat");
}
