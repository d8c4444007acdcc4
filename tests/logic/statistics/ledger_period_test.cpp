#include "logic/statistics/purchase_stats.h"
#include "logic/statistics/ranking_stats.h"
#include "logic/statistics/sales_stats.h"
#include "testdb.h"

#include <QSqlQuery>
#include <QSqlRecord>

#include <functional>

// The statistics of a long period read the ledger in goods order through its sums index,
// those of a short one through its date index: the rows, their order and their sums are the
// same either way. Each statement of a long period is compared with the same statement read
// through the date index, on a ledger with purchases, sales, both kinds of returns, two
// warehouses, a goods missing from the masters and rows on both sides of the period's ends.
class LedgerPeriodTest : public DbTest {
protected:
    void SetUp() override
    {
        DbTest::SetUp();
        db().execSql("insert into jxc_goodsclass (gc_sn,gc_name) values ('1001','影碟'),('1002','音乐'),('2001','器材')");
        db().execSql("insert into jxc_ghsxx (ghs_sn,ghs_name,ghs_jm) values ('300001','东方','DF'),('300002','南方','NF')");
        db().execSql("insert into jxc_goods (g_sn,g_name,g_jm,gc_sn,ghs_sn,g_kc,g_jy,dw_name) values "
                     "('10000001','红高粱','HGL','1001','300001',5,0,'张'),"
                     "('10000002','黄土地','HTD','1002','300002',7,0,'张'),"
                     "('10000003','功放机','GFJ','2001','300001',2,0,'台'),"
                     "('10000004','旧唱片','JCP','1002','300002',1,1,'张')");
        // Purchases and their returns.
        row("cj", "2009-12-31", "10000001", "300001", "C1", 9, 90, 0);      // before the period
        row("cj", "2010-01-01", "10000001", "300001", "C1", 10, 100, 0);    // its first day
        row("cj", "2018-06-01", "10000002", "300002", "C2", 4, 60, 0);
        row("ct", "2018-06-01", "10000002", "300002", "C2", -1, -15, 0);
        row("cj", "2020-02-29", "10000003", "300001", "C1", 3, 900, 0);
        row("cj", "2020-02-29", "10000004", "300002", "C2", 2, 20, 0);
        row("cj", "2021-05-05", "10000009", "300001", "C1", 1, 10, 0);      // goods not on file
        row("cj", "2021-05-05", "10000001", "300009", "C1", 1, 10, 0);      // supplier not on file
        row("ct", "2026-03-15", "10000001", "300001", "C2", -2, -20, 0);    // its last day
        row("cj", "2026-03-16", "10000003", "300001", "C1", 1, 300, 0);     // after it
        // Sales (the partner is the customer) and customer returns.
        row("xs", "2009-12-31", "10000001", "200001", "C1", 1, 20, 5);
        row("xs", "2010-01-01", "10000001", "200001", "C1", 3, 60, 15);
        row("xs", "2018-06-02", "10000002", "200002", "C2", 2, 50, 20);
        row("xt", "2018-07-01", "10000002", "200002", "C2", -1, -25, -10);
        row("xs", "2020-03-01", "10000003", "200001", "C1", 2, 1800, 0);     // profit 0
        row("xs", "2020-03-01", "10000004", "200001", "C2", 1, 15, 5);
        row("xs", "2021-05-05", "10000009", "200001", "C1", 1, 10, 1);
        row("xs", "2026-03-15 18:30:00", "10000002", "200003", "C1", 1, 25, 10); // the till, last day
        row("xt", "2026-03-15", "10000001", "200001", "C2", -1, -20, -5);
        row("xs", "2026-03-16", "10000003", "200001", "C1", 1, 900, 100);
    }

    void row(const char* flag, const char* date, const char* goods, const char* partner, const char* warehouse,
             double quantity, double amount, double profit)
    {
        db().execSql("insert into jxc_goodslist (gl_flag,gl_djh,gl_kdrq,g_sn,g_name,g_jm,dw_name,gl_dj,gl_sl,gl_zje,"
                     "gl_lr,u_name,a_name,ck_sn,ck_name,ghs_sn,ghs_name,gg_name,color_name) "
                     "select ?,?,?,?,ifnull(max(g_name),'?'),max(g_jm),max(dw_name),?,?,?,?,'张三','admin',?,?,?,?,'',''"
                     " from jxc_goods where g_sn=?",
                     {flag, QStringLiteral("D%1").arg(count("jxc_goodslist") + 1), date, goods,
                      quantity ? amount / quantity : 0, quantity, amount, profit, warehouse,
                      QString::fromUtf8(warehouse) == QLatin1String("C1") ? QStringLiteral("一号仓")
                                                                          : QStringLiteral("二号仓"),
                      partner, QStringLiteral("伙伴") + partner, goods});
    }

    // Every row in order, each as its columns' values.
    QStringList rows(const SqlStatement& s)
    {
        QStringList out;
        QSqlQuery q = db().openSelect(s.sql, s.params);
        while (q.next()) {
            QStringList values;
            for (int c = 0; c < q.record().count(); ++c)
                values << (q.isNull(c) ? QStringLiteral("null") : q.value(c).toString());
            out << values.join(QLatin1Char('|'));
        }
        return out;
    }

    // The statement as read through the date index.
    static SqlStatement byDate(SqlStatement s)
    {
        s.sql.replace(QStringLiteral("+a.gl_kdrq"), QStringLiteral("a.gl_kdrq"))
            .replace(QStringLiteral("+gl_kdrq"), QStringLiteral("gl_kdrq"));
        return s;
    }

    // A line view's count and sums, as its list reads them for its footer.
    static SqlStatement totals(const SqlStatement& s, const QString& sums)
    {
        return {QStringLiteral("select count(*),") + sums + QStringLiteral(" from (") + s.sql + QLatin1Char(')'),
                s.params};
    }

    const DateRange allTime{QDate(2010, 1, 1), QDate(2026, 3, 15)};
};

TEST_F(LedgerPeriodTest, ALongPeriodGivesTheRowsOrderAndSumsOfTheDateIndex)
{
    struct Case {
        const char* name;
        std::function<SqlStatement(const DateRange&)> statement;
    };
    auto purchase = [](SqlStatement (*make)(const PurchaseStatsFilter&), std::function<void(PurchaseStatsFilter&)> set) {
        return [make, set](const DateRange& period) {
            PurchaseStatsFilter f;
            f.period = period;
            set(f);
            return make(f);
        };
    };
    auto sales = [](SqlStatement (*make)(const SalesStatsFilter&), std::function<void(SalesStatsFilter&)> set) {
        return [make, set](const DateRange& period) {
            SalesStatsFilter f;
            f.period = period;
            set(f);
            return make(f);
        };
    };
    auto all = [](auto&) {};
    const QString purchaseSums = QStringLiteral("sum(gl_sl),sum(gl_zje)");
    const QString salesSums = QStringLiteral("sum(gl_sl),sum(gl_zje),sum(gl_lr)");
    const std::vector<Case> cases = {
        {"purchase lines", purchase(&purchaseStatsLines, all)},
        {"purchase lines' totals",
         [&](const DateRange& p) { return totals(purchase(&purchaseStatsLines, all)(p), purchaseSums); }},
        {"purchase lines of a class and warehouse",
         purchase(&purchaseStatsLines, [](PurchaseStatsFilter& f) { f.classCode = "10"; f.warehouseSn = "C2"; })},
        {"purchase returns' totals",
         [&](const DateRange& p) {
             return totals(purchase(&purchaseStatsLines, [](PurchaseStatsFilter& f) { f.docKind = "退货单"; })(p),
                           purchaseSums);
         }},
        {"purchase goods", purchase(&purchaseStatsGoods, all)},
        {"purchase classes", purchase(&purchaseStatsClasses, all)},
        {"purchase classes below 10", purchase(&purchaseStatsClasses, [](PurchaseStatsFilter& f) { f.classCode = "10"; })},
        {"sales lines", sales(&salesStatsLines, all)},
        {"sales lines' totals", [&](const DateRange& p) { return totals(sales(&salesStatsLines, all)(p), salesSums); }},
        {"sales lines of one warehouse's returns",
         sales(&salesStatsLines, [](SalesStatsFilter& f) { f.filterWarehouse = "二号仓"; f.filterDocKind = "退货单"; })},
        {"sales goods", sales(&salesStatsGoods, all)},
        {"sales classes", sales(&salesStatsClasses, all)},
        {"goods ranking", [](const DateRange& p) { return goodsRanking({p, {}, {}}); }},
        {"goods ranking of a warehouse", [](const DateRange& p) { return goodsRanking({p, "C1", {}}); }},
        {"class ranking", [](const DateRange& p) { return classRanking({p, {}, "红"}, "10"); }},
    };
    int wide = 0;
    for (const Case& c : cases) {
        const SqlStatement s = c.statement(allTime);
        wide += s.sql.contains(QStringLiteral("+a.gl_kdrq")) || s.sql.contains(QStringLiteral("+gl_kdrq"));
        const QStringList got = rows(s);
        EXPECT_FALSE(got.isEmpty()) << c.name;
        EXPECT_EQ(got, rows(byDate(s))) << c.name;
        // A short period reads through the date index as it always did.
        const SqlStatement month = c.statement({QDate(2026, 2, 15), QDate(2026, 3, 15)});
        EXPECT_EQ(month.sql, byDate(month).sql) << c.name;
    }
    // Every view but the goods summaries (which total each row's names too) reads the sums index.
    EXPECT_EQ(wide, int(cases.size()) - 2);
}

TEST_F(LedgerPeriodTest, ALongPeriodKeepsItsEnds)
{
    PurchaseStatsFilter f;
    f.period = allTime;
    // From 2010-01-01 to the returns of 2026-03-15; nothing before or after, nor without masters.
    EXPECT_EQ(rows(totals(purchaseStatsLines(f), "sum(gl_sl),sum(gl_zje)")), QStringList{"6|16|1045"});
    SalesStatsFilter s;
    s.period = allTime;
    // The till's row late on the last day counts.
    EXPECT_EQ(rows(totals(salesStatsLines(s), "sum(gl_sl),sum(gl_zje),sum(gl_lr)")), QStringList{"7|7|1905|35"});
    // Net sales per goods, the most first; the disabled goods is left out.
    QStringList ranked;
    for (const QString& r : rows(goodsRanking({allTime, {}, {}})))
        ranked << r.section(QLatin1Char('|'), 0, 0) + QLatin1Char(':') + r.section(QLatin1Char('|'), 3, 3);
    EXPECT_EQ(ranked, QStringList({"10000001:2", "10000002:2", "10000003:2"}));
}
