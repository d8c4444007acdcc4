#include "logic/relations/loan_desk.h"
#include "loanfixture.h"

#include "logic/core/textservice.h"

// Loans lent to two customers over two months:
//   A  JH260315010001  borrower  G1 x 3 from main   (this month)
//   B  JH260315010001  borrower  G2 x 2 from second (this month; G2 has a stock row there)
//   C  JH260302010001  default   G1 x 1 from main   (this month, settled: 0 still out)
//   D  JH260220010001  borrower  G1 x 4 from main   (last month)
//   E  JH260310010001  default   G1 x -1 from main  (this month, over-returned)
class LoanDeskTest : public LoanTest {
protected:
    void SetUp() override
    {
        LoanTest::SetUp();
        db().execSql("update jxc_kcsp set kc_cbj=7 where g_sn=? and ck_sn=?", {G1, MainWh});
        db().execSql("insert into jxc_kcsp (kc_sl,kc_cbj,kc_xssl,g_sn,ck_sn) values (5,4.5,0,?,?)", {G2, SecondWh});
        db().execSql("update jxc_khxx set kh_lwje=88 where kh_sn=?", {Borrower});
        line("A", J1, Borrower, G1, MainWh, 3, "2026-03-15");
        line("B", J1, Borrower, G2, SecondWh, 2, "2026-03-15");
        line("C", "JH260302010001", Customer, G1, MainWh, 0, "2026-03-02");
        line("D", "JH260220010001", Borrower, G1, MainWh, 4, "2026-02-20");
        line("E", "JH260310010001", Customer, G1, MainWh, -1, "2026-03-10");
    }
    void line(const QString& note, const QString& n, const QString& customer, const QString& goods, const QString& wh,
              int qty, const QString& day)
    {
        db().execSql("insert into jxc_jhgl (gl_djh,g_sn,jh_sl,jh_rq,jh_flag,kh_sn,ck_sn,u_sn,jh_note,a_name) "
                     "values (?,?,?,?,'j',?,?,?,?,'admin')",
                     {n, goods, qty, day, customer, wh, Handler, note});
    }
    static LoanDeskFilter thisMonth()
    {
        LoanDeskFilter f;
        f.period = datePresetRange(DatePreset::ThisMonth);
        return f;
    }
    // The listed lines by their note, in list order, with zje.
    QStringList listed(const SqlStatement& s, const QString& field = "jh_note")
    {
        QStringList out;
        for (const QVariantMap& r : db().selectRows(s.sql, s.params))
            out << r.value(field).toString();
        return out;
    }
};

TEST_F(LoanDeskTest, TheLoanLinesOfThePeriodNewestFirst)
{
    // This month, settled lines left out, the over-returned one kept.
    EXPECT_EQ(listed(loanLinesStatement(thisMonth())), (QStringList{"E", "B", "A"}));
    const QVariantMap a = db().selectRows(loanLinesStatement(thisMonth()).sql, loanLinesStatement(thisMonth()).params)
                              .last();
    EXPECT_EQ(a.value("kh_name").toString(), "星光影院");
    EXPECT_EQ(a.value("ck_name").toString(), "主仓库");
    EXPECT_EQ(a.value("u_name").toString(), "张三");
    EXPECT_EQ(Money::fromVariant(a.value("zje")), Money(21));

    LoanDeskFilter all = thisMonth();
    all.period = datePresetRange(DatePreset::AllTime);
    EXPECT_EQ(listed(loanLinesStatement(all)), (QStringList{"E", "D", "B", "A"}));
    all.showSettled = true;
    EXPECT_EQ(listed(loanLinesStatement(all)), (QStringList{"E", "D", "C", "B", "A"}));

    // The chosen customer, or the box's text on code, short code or name.
    LoanDeskFilter f = thisMonth();
    f.customerSn = Borrower;
    EXPECT_EQ(listed(loanLinesStatement(f)), (QStringList{"B", "A"}));
    f.customerSn.clear();
    f.customerForms = searchKeyForms("xgy");
    EXPECT_EQ(listed(loanLinesStatement(f)), (QStringList{"B", "A"}));
    // The advanced filters.
    f.customerForms.clear();
    f.warehouseSn = SecondWh;
    EXPECT_EQ(listed(loanLinesStatement(f)), QStringList{"B"});
    f.warehouseSn.clear();
    f.handlerSn = "100001";
    EXPECT_TRUE(listed(loanLinesStatement(f)).isEmpty());

    // A line whose stock row or handler is gone is not listed.
    db().execSql("delete from jxc_kcsp where g_sn=? and ck_sn=?", {G2, SecondWh});
    EXPECT_EQ(listed(loanLinesStatement(thisMonth())), (QStringList{"E", "A"}));
    db().execSql("delete from jxc_user where u_sn=?", {Handler});
    EXPECT_TRUE(listed(loanLinesStatement(thisMonth())).isEmpty());
}

TEST_F(LoanDeskTest, TotalsPerCustomerAndPerGoods)
{
    QStringList rows;
    for (const QVariantMap& r : db().selectRows(customerTotalsStatement(thisMonth()).sql,
                                                customerTotalsStatement(thisMonth()).params))
        rows << r["khname"].toString() + "|" + Money::fromVariant(r["jhsl"]).toString() + "|" +
                    Money::fromVariant(r["jhje"]).toString() + "|" + Money::fromVariant(r["khlwje"]).toString() + "|" +
                    r["khlxr"].toString();
    // The balance column is the customer's whole running balance, not a loan figure.
    EXPECT_EQ(rows, (QStringList{"普通客户|-1|-7|0|", "星光影院|5|30|88|王五"}));

    LoanDeskFilter f = thisMonth();
    f.customerSn = Borrower;
    EXPECT_EQ(listed(customerLoanLinesStatement(f, Borrower)), (QStringList{"B", "A"}));

    QStringList goodsRows;
    const SqlStatement g = goodsTotalsStatement(thisMonth(), {});
    for (const QVariantMap& r : db().selectRows(g.sql, g.params))
        goodsRows << r["gsn"].toString() + "|" + r["gname"].toString() + "|" + Money::fromVariant(r["jhsl"]).toString();
    EXPECT_EQ(goodsRows, (QStringList{"10000001|测试影碟|2", "10000002|测试唱片|2"}));
    EXPECT_EQ(listed(goodsTotalsStatement(thisMonth(), searchKeyForms("cscp")), "gsn"), QStringList{G2});
    EXPECT_EQ(listed(goodsTotalsStatement(f, {}), "jhsl"), (QStringList{"3", "2"}));
    EXPECT_EQ(listed(goodsLoanLinesStatement(thisMonth(), G1)), (QStringList{"E", "A"}));
    EXPECT_EQ(listed(goodsLoanLinesStatement(f, G1)), QStringList{"A"});
}

TEST_F(LoanDeskTest, TheReturnsAndConversionsOfAGoods)
{
    db().execSql("insert into jxc_jhgl (gl_djh,g_sn,jh_sl,jh_rq,jh_flag,kh_sn,ck_sn,u_sn,a_name) "
                 "values ('HH260315010001',?,-2,'2026-03-15','h',?,?,?,'admin')",
                 {G1, Borrower, MainWh, Handler});
    db().execSql("insert into jxc_jhgl (gl_djh,g_sn,jh_sl,jh_dj,jh_rq,jh_flag,kh_sn,ck_sn,u_sn,a_name) "
                 "values ('HH260315010002',?,-1,12.5,'2026-03-15','h',?,?,?,'admin')",
                 {G1, Customer, MainWh, Handler});
    const SqlStatement s = goodsReturnsStatement(G1);
    QStringList rows;
    for (const QVariantMap& r : db().selectRows(s.sql, s.params))
        rows << r["gl_djh"].toString() + "|" + Money::fromVariant(r["sl"]).toString() + "|" + r["zje"].toString();
    EXPECT_EQ(rows, (QStringList{"HH260315010001|2|", "HH260315010002|1|12.5"}));
}
