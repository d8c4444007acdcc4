/*
 * Tests the goods price-adjustment logic: the change text built from a stored and a new
 * GoodsPrices, the checks before a save, the save into jxc_goods with a log row in jxc_sptjb, the
 * per-operator grids written into jxc_sptjtmp, the single-item discount session and the
 * final-price rule. Plain tests call the functions on values built from basePrices. Fixture tests
 * insert one goods row with the same prices, so loaded values and expected texts line up with
 * basePrices.
 */
#include "logic/core/appstate.h"
#include "logic/masterdata/price_change.h"
#include "testdb.h"

#include <gtest/gtest.h>

namespace {

// Shared start for the plain tests: purchase 20, sale 30, discount rate 1, every flag and other
// price left at GoodsPrices' defaults, the same values SetUp writes into the goods row.
GoodsPrices basePrices()
{
    GoodsPrices p;
    p.purchasePrice = Money(20);
    p.salePrice = Money(30);
    p.discountRate = Money(1);
    return p;
}

// Uses the same pattern the expected change texts and the g_ks/g_js columns show, so a time
// written this way reads back as the same text.
QDateTime at(const char* text) { return QDateTime::fromString(QString::fromLatin1(text), "yyyy-MM-dd HH:mm:ss"); }

class PriceChangeTest : public DbTest {
protected:
    void SetUp() override
    {
        DbTest::SetUp();
        // The only goods the fixture tests use: g_jj 20, g_sj 30, g_dzll 1 as in basePrices, every
        // flag and special price 0; g_ks and g_js are not given, so they start null.
        db().execSql("insert into jxc_goods (g_sn,g_name,g_jj,g_sj,g_dzll,g_jy,g_tjsp,g_tj,g_hyj,g_tjqx,g_dxdz) "
                     "values ('10010001','英雄',20,30,1,0,0,0,0,0,0)");
    }
    QVariantMap goods()
    {
        // Reads the row again on each call, so a check after a save sees what was written;
        // value(0) gives an empty map when no row matches.
        return db().selectRows("select * from jxc_goods where g_sn='10010001'").value(0);
    }
};

} // namespace

TEST(PriceChangeText, OneEntryPerChangeInTheFixedOrder)
{
    // Both sides of a case start as basePrices. The expected strings fix the order of entries:
    // purchase price, sale price, discount rate, in use, special, special price, member price,
    // period.
    struct Case {
        const char* what;
        std::function<void(GoodsPrices& stored, GoodsPrices& now)> change;
        QString text;
    };
    const Case cases[] = {
        {"nothing", [](GoodsPrices&, GoodsPrices&) {}, ""},
        {"sale price", [](GoodsPrices&, GoodsPrices& n) { n.salePrice = Money(28); },
         "\"预设售价\"由\"30\"调为\"28\";"},
        {"prices and rate",
         [](GoodsPrices&, GoodsPrices& n) {
             n.discountRate = *Money::parse("0.9");
             n.purchasePrice = *Money::parse("18.5");
             n.salePrice = *Money::parse("29.95");
         },
         "\"预设进价\"由\"20\"调为\"18.5\";\"预设售价\"由\"30\"调为\"29.95\";\"折扣率\"由\"1\"调为\"0.9\";"},
        {"out of use", [](GoodsPrices&, GoodsPrices& n) { n.outOfUse = true; }, "由\"使用\"调为\"停止使用\";"},
        {"back in use", [](GoodsPrices& s, GoodsPrices&) { s.outOfUse = true; }, "由\"停止使用\"调为\"使用\";"},
        {"special with prices",
         [](GoodsPrices&, GoodsPrices& n) {
             n.special = true;
             n.specialPrice = Money(25);
             n.memberPrice = *Money::parse("22.5");
         },
         "调为\"特价商品\";\"商品特价\"由\"0\"调为\"25\";\"会员价\"由\"0\"调为\"22.5\";"},
        {"special, member price unchanged",
         [](GoodsPrices&, GoodsPrices& n) {
             n.special = true;
             n.specialPrice = Money(25);
         },
         "调为\"特价商品\";\"商品特价\"由\"0\"调为\"25\";"},
        // Still special: a new special price is not an entry of its own.
        {"special price of a special goods",
         [](GoodsPrices& s, GoodsPrices& n) {
             // The goods is special before and after, so moving its special price from 25 to 24
             // gives an empty text; price entries show up here only when the goods turns special.
             s.special = n.special = true;
             s.specialPrice = Money(25);
             n.specialPrice = Money(24);
         },
         ""},
        {"back to normal",
         [](GoodsPrices& s, GoodsPrices& n) {
             // The stored special price of 25 is dropped together with the flag, yet only the flag
             // change is written, with no price entry.
             s.special = true;
             s.specialPrice = Money(25);
         },
         "调为\"非特价商品\";"},
        {"period",
         [](GoodsPrices& s, GoodsPrices& n) {
             // The period entry is the flag change followed by start and end; this text ends with
             // a full stop, not a semicolon.
             s.special = n.special = true;
             n.hasPeriod = true;
             n.periodStart = at("2026-03-15 00:00:00");
             n.periodEnd = at("2026-03-20 23:59:00");
         },
         "调为\"有特价期限\";期限从\"2026-03-15 00:00:00\"至\"2026-03-20 23:59:00\"。"},
        {"no period", [](GoodsPrices& s, GoodsPrices&) { s.hasPeriod = true; }, "调为\"无特价期限\";"},
        {"everything at once",
         [](GoodsPrices&, GoodsPrices& n) {
             // The special price stays 0 here, so it gets no entry, while the member price of 26
             // does.
             n.salePrice = Money(28);
             n.outOfUse = true;
             n.special = true;
             n.memberPrice = Money(26);
             n.hasPeriod = true;
             n.periodStart = at("2026-04-01 08:00:00");
             n.periodEnd = at("2026-04-02 20:00:00");
         },
         "\"预设售价\"由\"30\"调为\"28\";由\"使用\"调为\"停止使用\";调为\"特价商品\";\"会员价\"由\"0\"调为\"26\";"
         "调为\"有特价期限\";期限从\"2026-04-01 08:00:00\"至\"2026-04-02 20:00:00\"。"},
    };
    for (const Case& c : cases) {
        // Fresh copies for each case, so one case's edits cannot leak into the next.
        GoodsPrices stored = basePrices();
        GoodsPrices now = basePrices();
        c.change(stored, now);
        EXPECT_EQ(priceChangeText(stored, now), c.text) << c.what;
    }
}

TEST(PriceChangeCheck, RefusesARateNotAboveZeroAndASpecialWithoutPrice)
{
    // The rules shown: a discount rate of zero is refused, and a special goods with all prices
    // zero is refused; a member price of 1 alone is enough, so the special price itself may stay
    // zero.
    GoodsPrices p = basePrices();
    EXPECT_EQ(checkGoodsPrices(p), "");
    p.discountRate = Money();
    EXPECT_EQ(checkGoodsPrices(p), "商品折扣必须大于0！");
    p = basePrices();
    p.special = true;
    EXPECT_EQ(checkGoodsPrices(p), "商品特价不能为0或负数！");
    p.memberPrice = Money(1);
    EXPECT_EQ(checkGoodsPrices(p), "");
}

TEST_F(PriceChangeTest, SavesThePricesAndLogsTheChange)
{
    // The log row's a_name comes from this global, so it must be set before the save.
    CurrentOperatorName = "张三";
    GoodsPrices now = *loadGoodsPrices(db(), "10010001");
    now.salePrice = Money(28);
    // The save returns the same text it writes into tj_nr.
    EXPECT_EQ(savePriceAdjustment(db(), "10010001", now), "\"预设售价\"由\"30\"调为\"28\";");
    EXPECT_EQ(goods()["g_sj"].toDouble(), 28.0);
    auto log = db().selectRows("select * from jxc_sptjb order by id");
    ASSERT_EQ(log.size(), 1);
    EXPECT_EQ(log[0]["g_sn"].toString(), "10010001");
    EXPECT_EQ(log[0]["tj_rq"].toString(), "2026-03-15 10:30:00");
    EXPECT_EQ(log[0]["tj_nr"].toString(), "\"预设售价\"由\"30\"调为\"28\";");
    EXPECT_EQ(log[0]["a_name"].toString(), "张三");

    // A save without a change still logs, with an empty text.
    EXPECT_EQ(savePriceAdjustment(db(), "10010001", now), "");
    // A second save with no change still appends a log row, with an empty tj_nr.
    log = db().selectRows("select tj_nr from jxc_sptjb order by id");
    ASSERT_EQ(log.size(), 2);
    EXPECT_EQ(log[1]["tj_nr"].toString(), "");

    // Out of use.
    now.outOfUse = true;
    EXPECT_EQ(savePriceAdjustment(db(), "10010001", now), "由\"使用\"调为\"停止使用\";");
    // A true flag is stored as -1, and bitIsSet accepts that.
    EXPECT_TRUE(bitIsSet(goods()["g_jy"]));
    EXPECT_EQ(goods()["g_jy"].toInt(), -1);
}

TEST_F(PriceChangeTest, ASpecialGoodsWithAPeriodAndBackToNormal)
{
    GoodsPrices now = *loadGoodsPrices(db(), "10010001");
    now.special = true;
    now.specialPrice = Money(25);
    now.memberPrice = Money(22);
    now.hasPeriod = true;
    now.periodStart = at("2026-03-15 00:00:00");
    now.periodEnd = at("2026-03-20 23:59:00");
    savePriceAdjustment(db(), "10010001", now);
    QVariantMap g = goods();
    EXPECT_TRUE(bitIsSet(g["g_tjsp"]));
    EXPECT_EQ(g["g_tj"].toDouble(), 25.0);
    EXPECT_EQ(g["g_hyj"].toDouble(), 22.0);
    EXPECT_TRUE(bitIsSet(g["g_tjqx"]));
    EXPECT_EQ(g["g_ks"].toString(), "2026-03-15 00:00:00");
    EXPECT_EQ(g["g_js"].toString(), "2026-03-20 23:59:00");
    // Loading again shows the period end survives the round trip through the goods row.
    const GoodsPrices back = *loadGoodsPrices(db(), "10010001");
    EXPECT_EQ(back.periodEnd, at("2026-03-20 23:59:00"));

    // Back to normal: the period box may still be ticked in the window; it does not count.
    GoodsPrices normal = back;
    // normal keeps hasPeriod true from back, yet the save adds "无特价期限" and clears g_tjqx, g_ks,
    // g_js, g_tj and g_hyj: leaving special status removes the period as well.
    normal.special = false;
    EXPECT_EQ(savePriceAdjustment(db(), "10010001", normal), "调为\"非特价商品\";调为\"无特价期限\";");
    g = goods();
    EXPECT_FALSE(bitIsSet(g["g_tjsp"]));
    EXPECT_EQ(g["g_tj"].toDouble(), 0.0);
    EXPECT_EQ(g["g_hyj"].toDouble(), 0.0);
    EXPECT_TRUE(g["g_ks"].isNull());
    EXPECT_TRUE(g["g_js"].isNull());
    EXPECT_FALSE(bitIsSet(g["g_tjqx"]));

    // For a goods that does not exist, a save throws DbError and a load gives no value.
    EXPECT_THROW(savePriceAdjustment(db(), "99999999", normal), DbError);
    EXPECT_FALSE(loadGoodsPrices(db(), "99999999").has_value());
}

TEST_F(PriceChangeTest, DiscountGridShowsGeneralSingleAndFinalRates)
{
    // One member level with rate 0.9, a single-item rate of 0.8 for it on this goods, and two old
    // grid rows, one from admin and one from another operator.
    db().execSql("insert into jxc_hyfl (hl_sn,hl_name,hl_zk) values ('100002','金卡会员',0.9)");
    db().execSql("insert into jxc_dxdz (g_sn,hl_sn,hl_dxzk) values ('10010001','100002',0.8)");
    db().execSql("insert into jxc_sptjtmp (hl_name,a_name) values ('旧行','admin')");
    db().execSql("insert into jxc_sptjtmp (hl_name,a_name) values ('别人的','李四')");
    // Only admin's old rows are replaced, by ordinary customers, ordinary members and then each
    // level, three rows in all.
    buildSingleItemDiscountGrid(db(), "10010001", "admin");
    const auto rows = db().selectRows("select * from jxc_sptjtmp where a_name='admin' order by id");
    ASSERT_EQ(rows.size(), 3);
    EXPECT_EQ(rows[0]["hl_sn"].toString(), "");
    // Ordinary customers get an empty hl_sn, not a null one.
    EXPECT_FALSE(rows[0]["hl_sn"].isNull());
    EXPECT_EQ(rows[0]["hl_name"].toString(), "普通顾客");
    EXPECT_EQ(rows[0]["sp_zk"].toDouble(), 1.0);
    EXPECT_EQ(rows[0]["sp_dxdz"].toString(), "无");
    EXPECT_EQ(rows[0]["sp_zzzk"].toDouble(), 1.0);
    EXPECT_EQ(rows[0]["sp_zzdj"].toDouble(), 30.0);
    EXPECT_EQ(rows[1]["hl_name"].toString(), "普通会员");
    EXPECT_EQ(rows[1]["sp_dxdz"].toString(), "无");
    EXPECT_EQ(rows[2]["hl_sn"].toString(), "100002");
    EXPECT_EQ(rows[2]["sp_zk"].toDouble(), 0.9);
    EXPECT_EQ(rows[2]["sp_dxdz"].toString(), "0.8");
    // With a single-item rate the final rate is 0.8 instead of the level's 0.9, so the final price
    // is 30 × 0.8 = 24.
    EXPECT_EQ(rows[2]["sp_zzzk"].toDouble(), 0.8);
    EXPECT_EQ(rows[2]["sp_zzdj"].toDouble(), 24.0);
    EXPECT_EQ(count("jxc_sptjtmp", "a_name='李四'"), 1);
}

TEST_F(PriceChangeTest, SingleItemRatesCountOnlyWhenSaved)
{
    // The level's single-item rate before any session is 0.95; leaving without a save must bring
    // it back.
    db().execSql("insert into jxc_dxdz (g_sn,hl_sn,hl_dxzk) values ('10010001','100001',0.95)");
    auto rate = [&](const QString& kind) {
        // group_concat joins every matching row, so with no row the result is the empty text
        // checked after leaving.
        return scalar("select group_concat(hl_dxzk) from jxc_dxdz where g_sn='10010001' and hl_sn=?", {kind});
    };

    // Left without saving: the new ordinary rate goes, the changed level rate comes back.
    {
        // setRate writes to jxc_dxdz at once, so rate() sees the new values while the session is
        // open.
        SingleItemDiscountSession session(db(), "10010001");
        session.setRate(OrdinaryCustomers, *Money::parse("0.85"));
        session.setRate("100001", *Money::parse("0.9"));
        session.setRate("100001", *Money::parse("0.8"));
        EXPECT_EQ(rate(""), "0.85");
        EXPECT_EQ(rate("100001"), "0.8");
        // Each kind is listed once, in the order it was first changed, even though 100001 was set
        // twice.
        EXPECT_EQ(session.changedKinds(), QStringList({"", "100001"}));
        // Leaving without a save deletes the new ordinary rate and restores 100001 to 0.95, its
        // value before the session rather than the first value set, and leaves g_dxdz unmarked.
        session.leave();
    }
    EXPECT_EQ(rate(""), "");
    EXPECT_EQ(rate("100001"), "0.95");
    EXPECT_FALSE(bitIsSet(goods()["g_dxdz"]));

    // Saved: the rates stay and the goods is marked.
    {
        SingleItemDiscountSession session(db(), "10010001");
        session.setRate(OrdinaryCustomers, *Money::parse("0.85"));
        // After a save, leaving keeps the rates, and the goods gets g_dxdz set to -1.
        session.save();
        session.leave();
        EXPECT_TRUE(session.isSaved());
    }
    EXPECT_EQ(rate(""), "0.85");
    EXPECT_EQ(goods()["g_dxdz"].toInt(), -1);

    // Saving without a change marks nothing.
    db().execSql("update jxc_goods set g_dxdz=0");
    SingleItemDiscountSession idle(db(), "10010001");
    // No setRate call came first, so this save neither counts as saved nor marks the goods.
    idle.save();
    EXPECT_FALSE(idle.isSaved());
    EXPECT_FALSE(bitIsSet(goods()["g_dxdz"]));
}

TEST(SingleItemEdit, PriceAndRateFollowEachOther)
{
    // The rate is price divided by sale price, to two decimals: 25.50 / 30 = 0.85 and 20 / 30
    // gives 0.67; a sale price of zero gives "0.00" instead of a division.
    EXPECT_EQ(singleItemRateText(*Money::parse("25.50"), Money(30)), "0.85");
    EXPECT_EQ(singleItemRateText(Money(20), Money(30)), "0.67");
    EXPECT_EQ(singleItemRateText(Money(20), Money()), "0.00");
    // The price is sale price times rate, to cents: 19.99 × 0.88 = 17.5912 becomes 17.59, and
    // toString shows 25.50 as 25.5.
    EXPECT_EQ(singleItemPrice(Money(30), *Money::parse("0.85")).toString(), "25.5");
    EXPECT_EQ(singleItemPrice(*Money::parse("19.99"), *Money::parse("0.88")).toString(), "17.59");
}

// The price view's rule, row by row: the single-item rate replaces the kind's rate, the
// sale discount applies only to a rate of exactly 1, a special price of the kind wins.
TEST(FinalPrice, RateDiscountAndSpecialPrice)
{
    // value() throws on text that does not parse, so a mistyped literal fails the test instead of
    // passing as zero.
    const auto m = [](const char* t) { return Money::parse(QString::fromLatin1(t)).value(); };
    struct Case {
        const char* what;
        FinalPriceInput in;
        const char* kindDiscount;
        const char* single;
        const char* rate;
        bool special;
        const char* price;
    };
    // Every case has sale price 100 and sale discount 0.95, so the final price is 100 times the
    // final rate unless a special price wins.
    const auto input = [&](const char* kind, std::optional<Money> single, bool special, const char* specialPrice) {
        FinalPriceInput in;
        in.salePrice = Money(100);
        in.saleDiscount = m("0.95");
        in.kindRate = m(kind);
        in.singleRate = single;
        in.special = special;
        in.specialPrice = m(specialPrice);
        return in;
    };
    // For the special case, the 60 wins: the kind discount shows as 1, the final rate is 1, and
    // singleText still shows the single-item 0.7.
    const Case cases[] = {
        {"a rate of 1 (ordinary customers, 普通会员): the sale discount", input("1", std::nullopt, false, "0"), "1", "无", "0.95", false, "95"},
        {"a level rate replaces the sale discount", input("0.8", std::nullopt, false, "0"), "0.8", "无", "0.8", false,
         "80"},
        {"a single-item rate replaces the level's", input("0.8", m("0.7"), false, "0"), "0.8", "0.7", "0.7", false, "70"},
        {"a single-item rate of 1 falls back to the sale discount", input("0.8", m("1"), false, "0"), "0.8", "1",
         "0.95", false, "95"},
        {"a special price of the kind wins", input("0.8", m("0.7"), true, "60"), "1", "0.7", "1", true, "60"},
        {"a special goods without the kind's price keeps its rate", input("0.8", std::nullopt, true, "0"), "0.8", "无",
         "0.8", false, "80"},
        {"a price flagged but not special is no special price", input("1", std::nullopt, false, "60"), "1", "无",
         "0.95", false, "95"},
    };
    for (const Case& c : cases) {
        // Adds the case name to every failure in this pass of the loop.
        SCOPED_TRACE(c.what);
        const FinalPrice f = finalPrice(c.in);
        EXPECT_EQ(f.kindDiscount, m(c.kindDiscount));
        EXPECT_EQ(f.singleText, QString::fromUtf8(c.single));
        EXPECT_EQ(f.finalRate, m(c.rate));
        EXPECT_EQ(f.special, c.special);
        EXPECT_EQ(f.finalPrice, m(c.price));
        // The special price is passed through as given, whether or not it wins.
        EXPECT_EQ(f.specialPrice, c.in.specialPrice);
    }
}

TEST_F(PriceChangeTest, FinalPriceTableOrdinaryCustomersFirstThenTheLevels)
{
    // Sale price 100, sale discount 0.95, special with g_tj 60 and g_hyj 0, so only the ordinary
    // customers' row has a special price.
    db().execSql("update jxc_goods set g_sj=100,g_dzll=0.95,g_tjsp=-1,g_tj=60,g_hyj=0 where g_sn='10010001'");
    db().execSql("insert into jxc_hyfl (hl_sn,hl_name,hl_zk) values ('100002','金卡会员',0.8)");
    db().execSql("insert into jxc_dxdz (g_sn,hl_sn,hl_dxzk) values ('10010001','100002',0.7)");
    // Another operator's rows stay; the operator's own old rows go.
    db().execSql("insert into jxc_sptjtmp (hl_name,a_name) values ('旧行','admin'),('别人的','录入员')");
    // Expected rows: ordinary customers special at 60 with rate 1; ordinary members not special,
    // 100 × 0.95 = 95; the level's 0.8 is replaced by its single-item 0.7, giving 70.
    buildFinalPriceGrid(db(), "10010001", "admin");
    const QList<QVariantMap> rows =
        db().selectRows("select * from jxc_sptjtmp where a_name='admin' order by id");
    ASSERT_EQ(rows.size(), 3);
    EXPECT_EQ(rows[0].value("hl_sn").toString(), "");
    EXPECT_EQ(rows[0].value("hl_name").toString(), "普通顾客");
    EXPECT_EQ(rows[0].value("sp_tjsp").toString(), "是");
    EXPECT_EQ(Money::fromVariant(rows[0].value("sp_zzdj")), Money(60));
    EXPECT_EQ(Money::fromVariant(rows[0].value("sp_zk")), Money(1));
    EXPECT_EQ(rows[1].value("hl_name").toString(), "普通会员");
    EXPECT_EQ(rows[1].value("sp_tjsp").toString(), "否");
    EXPECT_EQ(Money::fromVariant(rows[1].value("sp_zzdj")), Money(95));
    EXPECT_EQ(Money::fromVariant(rows[1].value("sp_tj")), Money());
    EXPECT_EQ(rows[2].value("hl_sn").toString(), "100002");
    EXPECT_EQ(rows[2].value("sp_dxdz").toString(), "0.7");
    EXPECT_EQ(Money::fromVariant(rows[2].value("sp_zzdj")), Money(70));
    EXPECT_EQ(rows[2].value("g_name").toString(), "英雄");
    EXPECT_EQ(Money::fromVariant(rows[2].value("sp_sj")), Money(100));
    EXPECT_EQ(count("jxc_sptjtmp", "a_name='录入员'"), 1);

    // A goods that does not exist (an empty catalogue) leaves no rows.
    buildFinalPriceGrid(db(), "99999999", "admin");
    // Admin's rows are still cleared for a goods that does not exist, and nothing is written in
    // their place.
    EXPECT_EQ(count("jxc_sptjtmp", "a_name='admin'"), 0);
}
