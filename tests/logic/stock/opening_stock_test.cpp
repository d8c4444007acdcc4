/*
 * Checks opening stock: addOpeningStock creates a warehouse row at the given quantity and cost,
 * raises the goods total and books the entry as a purchase in the month row and as a 'cj' ledger
 * row. changeOpeningStock later rewrites that row and ledger row and moves the totals by the
 * difference. Refusals are compared against snapshots of every table, and the last test reads the
 * goods lists offered for an entry.
 */
#include "logic/core/ledger_books.h"
#include "logic/core/lookups.h"
#include "logic/stock/opening_stock.h"
#include "tradefixture.h"

// The trade fixture: G1 20 at 8 in the main warehouse (the month's snapshot 20 worth 160),
// G2 without stock. Opening entries are made "today", 2026-03-15.
class OpeningStockTest : public TradeTest {
protected:
    // Quantity and cost are parsed from text and dereferenced, so both strings must parse; the
    // operator is always admin.
    OpeningStock entry(const QString& goods, const char* quantity, const char* cost, const QDate& day = Today,
                       const QString& wh = MainWh)
    {
        return {goods, wh, *Money::parse(quantity), *Money::parse(cost), day, "admin"};
    }

    QString ledger(const QString& goods)
    {
        // Numbers pass through printf('%g') so values such as 12.5 and 100 compare without
        // trailing zeros.
        return scalar("select gl_flag||'|'||gl_djh||'|'||gl_kdrq||'|'||g_name||'|'||g_jm||'|'||dw_name||'|'||"
                      "gg_name||'|'||color_name||'|'||printf('%g',gl_dj)||'|'||printf('%g',gl_sl)||'|'||printf('%g',gl_zje)||'|'||printf('%g',gl_lr)||'|'||u_name||'|'||"
                      "a_name||'|'||ck_sn||'|'||ck_name||'|'||ghs_sn||'|'||ghs_name||'|'||printf('%g',gl_sysl)||'|'||gl_fdmc||'|'||"
                      "printf('%g',gl_dqkc) from jxc_goodslist where g_sn=? and gl_flag='cj'",
                      {goods});
    }
};

TEST_F(OpeningStockTest, AnEntryStocksTheGoodsAndBooksItAsAPurchase)
{
    // 12.5 at 8 is worth 100, which is what the month's value and purchase figures rise by.
    addOpeningStock(db(), entry(G2, "12.5", "8.00"));
    EXPECT_EQ(stockQty(MainWh, G2), *Money::parse("12.5"));
    EXPECT_EQ(stockCost(MainWh, G2), Money(8));
    EXPECT_EQ(stockSold(MainWh, G2), Money());
    EXPECT_EQ(goods("g_kc", G2), *Money::parse("12.5"));
    // The snapshot is taken before the row exists, then raised.
    EXPECT_EQ(monthly("js_sl"), *Money::parse("32.5"));
    EXPECT_EQ(monthly("js_zje"), Money(260));
    EXPECT_EQ(monthly("js_cgsl"), *Money::parse("12.5"));
    EXPECT_EQ(monthly("js_cgje"), Money(100));
    // The ledger row has no document number, price 8, quantity 12.5, amount 100 and zero profit,
    // names the default handler and the main warehouse, and has gl_sysl equal to the quantity and
    // gl_dqkc 0.
    EXPECT_EQ(ledger(G2), "cj||2026-03-15|测试唱片|CSCP|盒|歌手乙|陈凯歌|8|12.5|100|0|" +
                              getDefaultHandlerName(db()) +
                              "|admin|100001|" + scalar("select ck_name from jxc_ckxx where ck_sn=?", {MainWh}) +
                              "||期初建账|12.5||0");
}

TEST_F(OpeningStockTest, AZeroEntryMakesAZeroRowAndLedgerRow)
{
    addOpeningStock(db(), entry(G2, "0", "5"));
    // A zero quantity is accepted: the row and the ledger row exist at 0, and no purchase reaches
    // the month.
    EXPECT_EQ(count("jxc_kcsp", "g_sn=? and ck_sn=? and kc_sl=0", {G2, MainWh}), 1);
    EXPECT_EQ(goods("g_kc", G2), Money());
    EXPECT_EQ(monthly("js_cgsl"), Money());
    EXPECT_EQ(count("jxc_goodslist", "g_sn=? and gl_sl=0", {G2}), 1);
}

struct OpeningChangeCase {
    const char* what;
    QDate changeDay;
    int soldBefore;        // sold out of the warehouse row before the change (no receipt)
    // The month row the change books into, before (a snapshot taken at the change) and after.
    int jsSl;
    int jsZje;
    int jsCgsl;
    int jsCgje;
};

class OpeningStockChangeTest : public OpeningStockTest, public ::testing::WithParamInterface<OpeningChangeCase> {};

TEST_P(OpeningStockChangeTest, RaisesTotalsByTheDifferenceAndRewritesTheOpeningRow)
{
    const OpeningChangeCase& c = GetParam();
    // Every case starts from an entry of 10 at 8 on Today, worth 80.
    addOpeningStock(db(), entry(G2, "10", "8.00"));
    // Takes soldBefore out of the warehouse row and the goods total in one transaction without
    // writing a receipt line, so the change is still allowed.
    if (c.soldBefore) {
        Transaction tx(db());
        moveStock(db(), MainWh, G2, Money(-c.soldBefore), Money(c.soldBefore), Money());
        moveGoods(db(), {G2, Money(-c.soldBefore)});
        tx.commit();
    }
    // A sale row in the ledger does not stop the change, unlike the receipt line in
    // RefusalsChangeNothing, and it must come through untouched.
    db().execSql("insert into jxc_goodslist (gl_flag,g_sn,gl_sl,gl_zje,ck_sn,ghs_name) values ('xs',?,-3,-30,?,'顾客')",
                 {G2, MainWh});
    const Money totalBefore = goods("g_kc", G2);

    // The change sets 12 at 9 on changeDay.
    changeOpeningStock(db(), entry(G2, "12", "9.00", c.changeDay));
    EXPECT_EQ(stockQty(MainWh, G2), Money(12));
    EXPECT_EQ(stockCost(MainWh, G2), Money(9));
    // The goods total rises by 12 minus what the row held: 12 - 10 = 2, or 12 - 7 = 5 after 3
    // sales.
    EXPECT_EQ(goods("g_kc", G2), totalBefore + Money(2 + c.soldBefore));
    // The month row read is the one of changeDay, which may lie in a later month than the entry.
    EXPECT_EQ(monthly("js_sl", MainWh, c.changeDay), Money(c.jsSl));
    EXPECT_EQ(monthly("js_zje", MainWh, c.changeDay), Money(c.jsZje));
    EXPECT_EQ(monthly("js_cgsl", MainWh, c.changeDay), Money(c.jsCgsl));
    EXPECT_EQ(monthly("js_cgje", MainWh, c.changeDay), Money(c.jsCgje));
    // The opening row is rewritten and keeps its date; the sale's row stays.
    EXPECT_EQ(scalar("select gl_kdrq||'|'||printf('%g',gl_dj)||'|'||printf('%g',gl_sl)||'|'||printf('%g',gl_zje) from jxc_goodslist where gl_flag='cj'"),
              "2026-03-15|9|12|108");
    EXPECT_EQ(scalar("select printf('%g',gl_sl)||'|'||printf('%g',gl_zje) from jxc_goodslist where gl_flag='xs'"), "-3|-30");
}

// The value difference is the new 12 x 9 = 108 minus the row's value before the change; purchases
// count only within the month row being read.
INSTANTIATE_TEST_SUITE_P(
    Cases, OpeningStockChangeTest,
    ::testing::Values(
        // March: 20/160 + the entry 10/80 + the change 2/28.
        OpeningChangeCase{"same month", QDate(2026, 3, 20), 0, 32, 268, 12, 108},
        // April's snapshot holds 30 worth 240; the change adds 2 and 28.
        OpeningChangeCase{"a later month", QDate(2026, 4, 2), 0, 32, 268, 2, 28},
        // 3 sold: the change starts from the 7 left, 5 more; the value from 7 x 8 = 56 to 108.
        OpeningChangeCase{"after sales", QDate(2026, 3, 20), 3, 35, 292, 15, 132}),
    [](const ::testing::TestParamInfo<OpeningChangeCase>& i) { return "case" + std::to_string(i.index); });

TEST_F(OpeningStockTest, RefusalsChangeNothing)
{
    // G2 is stocked in the main warehouse first, so adding it there again is refused and changing
    // it there passes the stock-row check.
    addOpeningStock(db(), entry(G2, "10", "8"));
    struct Case {
        const char* what;
        bool change;
        OpeningStock entry;
        QString message;
        bool receiptLine = false;
    };
    // The negative-quantity add uses SecondWh, where G2 has no row, and the negative-cost change
    // the main warehouse, where it has one, so the sign check is what refuses each.
    const QList<Case> cases = {
        {"a goods on a receipt line", true, entry(G2, "12", "9"), openingStockHadBusinessText(), true},
        {"stocked already", false, entry(G2, "1", "1"), "该商品已经在此仓库建账！"},
        {"no stock row to change", true, entry(G2, "1", "1", Today, SecondWh), "该商品还没有在此仓库建账！"},
        {"negative quantity", false, entry(G2, "-1", "1", Today, SecondWh), "期初数量和成本价不能小于0！"},
        {"negative cost", true, entry(G2, "1", "-1"), "期初数量和成本价不能小于0！"},
        {"unknown goods", false, entry("99999999", "1", "1"), "商品不存在！"},
    };
    for (const Case& c : cases) {
        // Only the first case has a receipt line; jxc_jhsp is emptied after each case.
        if (c.receiptLine)
            receiptLine("CJ260316000001", G2, Money(5), Money(1));
        const QStringList before = snapshotAllTables();
        try {
            c.change ? changeOpeningStock(db(), c.entry) : addOpeningStock(db(), c.entry);
            ADD_FAILURE() << c.what << ": not refused";
        } catch (const DbError& e) {
            EXPECT_EQ(e.message(), c.message) << c.what;
        }
        EXPECT_EQ(snapshotAllTables(), before) << c.what;
        db().execSql("delete from jxc_jhsp");
    }
    EXPECT_EQ(openingStockHadBusinessText(), "该商品发生过业务，不能修改建账信息！");
}

TEST_F(OpeningStockTest, ListsOfTheWindow)
{
    // A class and a subclass below it; G1 and G2 join the class, 10000003 is disabled with g_jy -1
    // and 10000004 sits in the subclass.
    db().execSql("insert into jxc_goodsclass (gc_sn,gc_name,gc_pid,gc_cid) values ('1001','影碟',1,2),"
                 "('1001001','国产',2,3)");
    db().execSql("update jxc_goods set gc_sn='1001' where g_sn in (?,?)", {G1, G2});
    db().execSql("insert into jxc_goods (g_sn,g_name,g_jy,gc_sn) values ('10000003','停用',-1,'1001'),"
                 "('10000004','子类碟',0,'1001001')");
    const auto list = [this](const QString& sql, const SqlParams& p, const char* field = "g_sn") {
        QStringList out;
        for (const QVariantMap& r : db().selectRows(sql, p))
            out << r.value(QString::fromLatin1(field)).toString();
        return out.join(',');
    };
    // Never disabled goods nor "00000000"; stocked goods only leave the list of their warehouse.
    EXPECT_EQ(list(openingUnstockedGoodsSql(), {MainWh}), "10000002,10000004");
    EXPECT_EQ(list(openingUnstockedGoodsSql(), {SecondWh}), "10000001,10000002,10000004");
    // The class list matches gc_sn 1001 exactly, so 10000004 in 1001001 is left out.
    EXPECT_EQ(list(openingUnstockedClassGoodsSql(), {SecondWh, "1001"}), "10000001,10000002");

    addOpeningStock(db(), entry(G2, "3", "5"));
    receiptLine("CJ260316000001", G1, Money(8), Money(1));
    // With G2 stocked in the main warehouse, only 10000004 remains unstocked there.
    EXPECT_EQ(list(openingUnstockedGoodsSql(), {MainWh}), "10000004");
    EXPECT_EQ(list(openingStockedGoodsSql(), {MainWh}), "10000001,10000002");
    // The ggsn column carries G1's number only for G1, the goods with a receipt line, and is empty
    // for G2.
    EXPECT_EQ(list(openingStockedGoodsSql(), {MainWh}, "ggsn"), "10000001,");
}
