#include "logic/accounts/partner_tabs.h"
#include "testdb.h"

#include <QDate>

namespace {

const DateRange TabsMarch{QDate(2026, 3, 1), QDate(2026, 3, 31)};

// Rows of a statement keyed by a column, each row's fields as text.
QHash<QString, QVariantMap> byKey(Database& db, const SqlStatement& s, const QString& key)
{
    QHash<QString, QVariantMap> out;
    for (const QVariantMap& row : db.selectRows(s.sql, s.params))
        out.insert(row.value(key).toString(), row);
    return out;
}

Money m(const QVariant& v) { return Money::fromVariant(v); }

class PartnerTabsTest : public DbTest {
protected:
    void SetUp() override
    {
        DbTest::SetUp();
        Database& d = db();
        // Suppliers: the seeded 普通供货商 (100001), 乙 (overpaid), 丙 (forbidden, no rows).
        d.execSql("insert into jxc_ghsxx (ghs_sn,ghs_name,ghs_jm,ghs_default,ghs_pl,ghs_forbid) values "
                  "('100002','乙供货商','YGHS',0,0,0),('100003','丙供货商','BGHS',0,0,-1)");
        // Customers: the seeded default and 甲客户.
        d.execSql("insert into jxc_khxx (kh_sn,kh_name,kh_jm,kh_default,kh_pl,kh_forbid) values "
                  "('100002','甲客户','JKH',0,0,0)");
        // G1 from 100001, G2 from 100002; G3 disabled.
        d.execSql("insert into jxc_goods (g_sn,g_name,g_jm,dw_name,g_jj,g_sj,g_kc,g_jy,ghs_sn) values "
                  "('10000001','测试影碟','CSYD','张',8,15,20,0,'100001'),"
                  "('10000002','测试唱片','CSCP','盒',5,9,3,0,'100002'),"
                  "('10000003','停售影碟','TSYD','张',5,9,0,-1,'100001')");
        d.execSql("insert into jxc_user (u_sn,u_name) values ('100002','张三')");

        // Purchases of 100001: a receipt owing 40, one of February, a return refunded in
        // full, a part payment; 100002 paid a receipt in full and prepaid 15.
        d.execSql("insert into jxc_jhd (j_sn,ghs_sn,ck_sn,j_jhrq,j_yfje,j_sfje,j_yhje,u_sn,a_name) values "
                  "('CJ260310010001','100001','100001','2026-03-10',100,60,0,'100002','admin'),"
                  "('CJ260220010001','100001','100001','2026-02-20',50,50,0,'100002','admin'),"
                  "('CJ260305010001','100002','100001','2026-03-05',40,40,0,'100002','admin')");
        d.execSql("insert into jxc_thd (gl_djh,ghs_sn,ck_sn,th_thrq,th_yfje,th_sfje,u_sn,a_name) values "
                  "('CT260312010001','100001','100001','2026-03-12',-20,-20,'100002','admin')");
        d.execSql("insert into jxc_ghsfk (gf_sn,gf_fkrq,gf_fkfs,gf_fkje,gf_note,gl_djh,gf_je,u_sn,a_name,ghs_sn) values "
                  "('GF260314010001','2026-03-14 10:20:00','现金',10,'','',10,'100002','admin','100001'),"
                  "('GF260306010001','2026-03-06','现金',15,'','',15,'100002','admin','100002'),"
                  "('GF260301010001','2026-03-01','期初应付',-100,'','',0,'100002','admin','100001')");
        d.execSql("insert into jxc_xjyh (xj_rq,gl_djh,xj_dlx,xj_je,u_name,ghs_name,ghs_sn,ck_name,xj_kmmc,a_name) values "
                  "('2026-03-10','CJ260310010001','采购进货',-60,'张三','普通供货商','100001','主仓库','现金','admin'),"
                  "('2026-03-12','CT260312010001','采购退货',20,'张三','普通供货商','100001','主仓库','现金','admin'),"
                  "('2026-03-14','GF260314010001','付款',-10,'张三','普通供货商','100001','','现金','admin'),"
                  "('2026-03-10','XS260310010001','商品销售',40,'张三','甲客户','100002','主仓库','现金','admin')");

        // Sales to 甲客户: one part paid, one with nothing received, one of February, a
        // return refunded, a receipt; the exchange sale of the default customer.
        d.execSql("insert into jxc_lsxsd (gl_djh,kh_sn,ck_sn,ls_xsrq,ls_yfje,ls_sfje,ls_yhje,u_sn,ls_note,a_name) values "
                  "('XS260310010001','100002','100001','2026-03-10',100,40,0,'100002','','admin'),"
                  "('XS260311010001','100002','100001','2026-03-11 18:30:00',50,0,0,'100002','','admin'),"
                  "('XS260215010001','100002','100001','2026-02-15',70,70,0,'100002','','admin'),"
                  "('XS260316010001','100001','100001','2026-03-16',9,9,0,'100002','商品换货：','admin')");
        d.execSql("insert into jxc_lsxssp (gl_djh,g_sn,ls_dj,ls_sl,ls_zje,ls_dzl,ls_zhje) values "
                  "('XS260310010001','10000001',15,2,30,1,30),('XS260310010001','10000002',9,1,9,1,9),"
                  "('XS260311010001','10000001',15,3,45,1,45)");
        d.execSql("insert into jxc_xsthd (gl_djh,kh_sn,ck_sn,th_xsrq,th_yfje,th_sfje,u_sn,th_note,a_name) values "
                  "('XT260312010001','100002','100001','2026-03-12',-20,-20,'100002','','admin')");
        d.execSql("insert into jxc_xsthsp (gl_djh,g_sn,th_dj,th_sl,th_zje) values ('XT260312010001','10000001',15,1,12)");
        d.execSql("insert into jxc_khfk (kf_sn,kf_fkrq,kf_fkfs,kf_fkje,kf_note,gl_djh,kf_je,u_sn,a_name,kh_sn) values "
                  "('KF260314010001','2026-03-14','现金',30,'','',30,'100002','admin','100002')");

        // The movement book: 100001's goods received and returned in full, 100002's bought;
        // sales of both and a return; a February sale.
        const auto move = [&](const char* flag, const char* number, const char* date, const char* goods,
                              double qty, double amount, double profit, const char* partner, const char* name) {
            d.execSql("insert into jxc_goodslist (gl_flag,gl_djh,gl_kdrq,g_sn,g_name,gl_dj,gl_sl,gl_zje,gl_lr,"
                      "ghs_sn,ghs_name) values (?,?,?,?,(select g_name from jxc_goods where g_sn=?),0,?,?,?,?,?)",
                      {flag, number, date, goods, goods, qty, amount, profit, partner, name});
        };
        move("cj", "CJ260310010001", "2026-03-10", "10000001", 5, 60, 0, "100001", "普通供货商");
        move("ct", "CT260312010001", "2026-03-12", "10000001", -5, -60, 0, "100001", "普通供货商");
        move("cj", "CJ260305010001", "2026-03-05", "10000002", 2, 10, 0, "100002", "乙供货商");
        move("cj", "CJ260305010001", "2026-03-05", "10000003", 1, 5, 0, "100002", "乙供货商");
        move("xs", "XS260310010001", "2026-03-10", "10000001", 2, 30, 14, "100002", "甲客户");
        move("xs", "XS260310010001", "2026-03-10", "10000002", 1, 9, 4, "100002", "甲客户");
        move("xs", "XS260311010001", "2026-03-11 18:30:00", "10000001", 3, 45, 21, "100002", "甲客户");
        move("xt", "XT260312010001", "2026-03-12", "10000001", -2, -30, -14, "100002", "甲客户");
        move("xs", "XS260215010001", "2026-02-15", "10000001", 4, 60, 28, "100002", "甲客户");
    }
};

} // namespace

TEST_F(PartnerTabsTest, SupplierStatementPerSupplier)
{
    const QHash<QString, QVariantMap> rows = byKey(db(), supplierStatement(QString(), TabsMarch), "ghs_sn");
    // Every supplier is listed, the forbidden one too, with all seven figures.
    ASSERT_EQ(rows.size(), 3);
    struct Case {
        const char* supplier;
        double xsje, xsthje, xshjje, jhje, sfje, qkje;
    };
    const Case cases[] = {
        // Purchases net of the return, paid at the receipt, refunded, a part payment, the
        // opening payable; its goods sold and returned.
        {"100001", 75, 12, 63, 80, -50, 130},
        // Paid in full and prepaid: overpaid.
        {"100002", 9, 0, 9, 40, 55, -15},
        {"100003", 0, 0, 0, 0, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.supplier);
        const QVariantMap r = rows.value(c.supplier);
        EXPECT_EQ(m(r.value("xsje")), Money::fromDouble(c.xsje));
        EXPECT_EQ(m(r.value("xsthje")), Money::fromDouble(c.xsthje));
        EXPECT_EQ(m(r.value("xshjje")), Money::fromDouble(c.xshjje));
        EXPECT_EQ(m(r.value("jhje")), Money::fromDouble(c.jhje));
        EXPECT_EQ(m(r.value("ysje")), Money::fromDouble(c.jhje));
        EXPECT_EQ(m(r.value("sfje")), Money::fromDouble(c.sfje));
        EXPECT_EQ(m(r.value("qkje")), Money::fromDouble(c.qkje));
        EXPECT_FALSE(r.value("qkje").isNull());
    }
    // A name narrows the list to its supplier (by name or short code).
    EXPECT_EQ(byKey(db(), supplierStatement("YGHS", TabsMarch), "ghs_sn").keys(), QStringList{"100002"});
}

TEST_F(PartnerTabsTest, SupplySummaryAndDetail)
{
    // 100001's goods received and returned in full nets to 0; the disabled goods is left out.
    const QHash<QString, QVariantMap> all = byKey(db(), supplySummaryStatement(QString(), TabsMarch), "g_sn");
    ASSERT_EQ(all.size(), 2);
    EXPECT_EQ(m(all.value("10000001").value("sl")), Money());
    EXPECT_EQ(m(all.value("10000001").value("zje")), Money());
    EXPECT_EQ(all.value("10000001").value("rq").toString(), "2026-03-12");
    EXPECT_EQ(m(all.value("10000002").value("zje")), Money(10));
    EXPECT_EQ(byKey(db(), supplySummaryStatement("乙", TabsMarch), "g_sn").keys(), QStringList{"10000002"});

    // The detail with an empty name lists every movement of the period, sales included,
    // with the receipt's note.
    const SqlStatement detail = supplyDetailStatement(QString(), TabsMarch);
    EXPECT_EQ(db().selectRows(detail.sql, detail.params).size(), 8);
    const SqlStatement one = supplyDetailStatement("普通", TabsMarch);
    EXPECT_EQ(db().selectRows(one.sql, one.params).size(), 2);
}

TEST_F(PartnerTabsTest, SupplierGoodsSalesWithMargins)
{
    // G1 sold 5 for 75 and returned 2 for 30; G2 sold 1 for 9 with a profit of 4.
    const QHash<QString, QVariantMap> summary =
        byKey(db(), supplierGoodsSalesSummary(QString(), QString(), TabsMarch), "g_sn");
    ASSERT_EQ(summary.size(), 2);
    EXPECT_EQ(m(summary.value("10000001").value("xsje")), Money(45));
    EXPECT_EQ(m(summary.value("10000001").value("xslr")), Money(21));
    EXPECT_EQ(m(summary.value("10000001").value("lrl")), Money(Money::fromDouble(46.67)));
    EXPECT_EQ(m(summary.value("10000002").value("lrl")), Money::fromDouble(44.44));
    EXPECT_EQ(summary.value("10000002").value("ghsname").toString(), "乙供货商");

    // The goods filter narrows by goods; a sale returned in full has a margin of 0.
    const QHash<QString, QVariantMap> filtered =
        byKey(db(), supplierGoodsSalesSummary("普通供货商", "CSYD", DateRange{QDate(2026, 3, 10), QDate(2026, 3, 10)}),
              "g_sn");
    ASSERT_EQ(filtered.keys(), QStringList{"10000001"});
    EXPECT_EQ(m(filtered.value("10000001").value("lrl")), Money::fromDouble(46.67));
    const DateRange returnedDays{QDate(2026, 3, 10), QDate(2026, 3, 12)};
    db().execSql("delete from jxc_goodslist where gl_djh='XS260311010001'");
    const QHash<QString, QVariantMap> netted =
        byKey(db(), supplierGoodsSalesSummary("普通供货商", QString(), returnedDays), "g_sn");
    EXPECT_EQ(m(netted.value("10000001").value("xsje")), Money());
    EXPECT_EQ(m(netted.value("10000001").value("lrl")), Money());

    // The detail: each line with its margin and the customer as partner, newest first.
    const SqlStatement detail = supplierGoodsSalesDetail("普通", QString(), TabsMarch);
    const QList<QVariantMap> lines = db().selectRows(detail.sql, detail.params);
    ASSERT_EQ(lines.size(), 2);
    EXPECT_EQ(lines[0].value("gl_flag").toString(), "xt");
    EXPECT_EQ(lines[1].value("ghs_name").toString(), "甲客户");
    EXPECT_EQ(lines[1].value("gys_name").toString(), "普通供货商");
    EXPECT_EQ(m(lines[1].value("lrl")), Money::fromDouble(46.67));
}

TEST_F(PartnerTabsTest, SupplierPaymentJournal)
{
    const QHash<QString, QVariantMap> rows = byKey(db(), supplierPaymentJournal(QString(), TabsMarch), "gl_djh");
    // Money paid out is positive, a refund negative, the bookkeeping row listed; the sale's
    // journal row is no supplier's.
    ASSERT_EQ(rows.size(), 4);
    EXPECT_EQ(m(rows.value("CJ260310010001").value("je")), Money(60));
    EXPECT_EQ(m(rows.value("CT260312010001").value("je")), Money(-20));
    EXPECT_EQ(m(rows.value("GF260301010001").value("je")), Money(100));
    EXPECT_EQ(rows.value("GF260301010001").value("xj_dlx").toString(), "付款单付款");
    EXPECT_EQ(rows.value("GF260301010001").value("u_name").toString(), "张三");
    // The period's last day is inclusive of its times.
    const SqlStatement day = supplierPaymentJournal("PTGHS", {QDate(2026, 3, 14), QDate(2026, 3, 14)});
    EXPECT_EQ(db().selectRows(day.sql, day.params).size(), 1);
}

TEST_F(PartnerTabsTest, CustomerStatementAndJournal)
{
    const QHash<QString, QVariantMap> rows = byKey(db(), customerStatement(QString(), TabsMarch), "kh_sn");
    ASSERT_EQ(rows.size(), 2);
    const QVariantMap a = rows.value("100002");
    EXPECT_EQ(m(a.value("xsje")), Money(150));
    EXPECT_EQ(m(a.value("thje")), Money(-20));
    EXPECT_EQ(m(a.value("hjje")), Money(130));
    EXPECT_EQ(m(a.value("ysje")), Money(130));
    EXPECT_EQ(m(a.value("ssje")), Money(50));
    EXPECT_EQ(m(a.value("qkje")), Money(80));
    const QVariantMap seeded = rows.value("100001");
    EXPECT_EQ(m(seeded.value("xsje")), Money(9));
    EXPECT_EQ(m(seeded.value("qkje")), Money());
    EXPECT_FALSE(seeded.value("thje").isNull());

    // The journal: receipts, sales and returns with money; the sale with nothing received
    // is not listed; the exchange sale is named so.
    const SqlStatement j = customerReceiptJournal(QString(), TabsMarch);
    QStringList numbers;
    QHash<QString, QVariantMap> journal;
    for (const QVariantMap& r : db().selectRows(j.sql, j.params)) {
        numbers << r.value("djh").toString();
        journal.insert(r.value("djh").toString(), r);
    }
    EXPECT_EQ(numbers, (QStringList{"KF260314010001", "XS260310010001", "XS260316010001", "XT260312010001"}));
    EXPECT_EQ(journal.value("XS260316010001").value("fktype").toString(), "销售换货");
    EXPECT_EQ(journal.value("XS260310010001").value("fktype").toString(), "商品销售");
    EXPECT_EQ(journal.value("XT260312010001").value("fktype").toString(), "顾客退货");
    EXPECT_EQ(m(journal.value("XT260312010001").value("sfje")), Money(-20));
    EXPECT_EQ(journal.value("KF260314010001").value("fktype").toString(), "收款单收款");
}

TEST_F(PartnerTabsTest, CustomerConsumption)
{
    // The summary nets the return; the detail lists sale lines only, with profit and margin.
    const QHash<QString, QVariantMap> summary = byKey(db(), customerConsumptionSummary("甲客户", TabsMarch), "g_sn");
    ASSERT_EQ(summary.size(), 2);
    EXPECT_EQ(m(summary.value("10000001").value("sl")), Money(3));
    EXPECT_EQ(m(summary.value("10000001").value("zje")), Money(45));

    const SqlStatement moves = customerGoodsMovements("JKH", TabsMarch, "10000001");
    EXPECT_EQ(db().selectRows(moves.sql, moves.params).size(), 3);

    const SqlStatement detail = customerConsumptionDetail("甲客户", TabsMarch);
    const QList<QVariantMap> lines = db().selectRows(detail.sql, detail.params);
    ASSERT_EQ(lines.size(), 3);
    for (const QVariantMap& l : lines)
        EXPECT_EQ(l.value("gl_flag").toString(), "xs");
    // 2 x 15 = 30 against 2 x 8: a profit of 14, 46.67 %.
    EXPECT_EQ(m(lines[0].value("lr")), Money(14));
    EXPECT_EQ(m(lines[0].value("lrl")), Money::fromDouble(46.67));
}

TEST_F(PartnerTabsTest, CustomerMonthlyTotals)
{
    const QList<MonthTotals> months =
        customerMonthlyTotals(db(), "甲客户", DateRange{QDate(2026, 1, 1), QDate(2026, 3, 31)});
    // Newest first; January has no sale and no month; returns are not sales.
    ASSERT_EQ(months.size(), 2);
    EXPECT_EQ(months[0].month, "2026-03");
    EXPECT_EQ(months[0].quantity, Money(6));
    EXPECT_EQ(months[0].amount, Money(84));
    EXPECT_EQ(months[0].profit, Money(39));
    EXPECT_EQ(months[1].month, "2026-02");
    EXPECT_EQ(months[1].amount, Money(60));
}
