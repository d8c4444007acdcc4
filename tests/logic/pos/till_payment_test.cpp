/*
 * Tests postTillSale, which posts a paid till sale into every book, along with its points and
 * rounding helpers. The fixture adds a goods G3 on special, a points rule of 10 money per point
 * with no carry-over, and a two-line sale PayN1 totalling 39. payment() builds a TillPayment for
 * that sale, which each test changes before posting. tenders() and memberColumn() read back the
 * header's tender columns and a member column, and fixture helpers such as cash(), daily() and
 * snapshotAllTables() check the other books. Table-driven cases clear the sale's tables between
 * runs so each posting starts from the same state.
 */
#include "logic/core/settings.h"
#include "logic/pos/member_levels.h"
#include "logic/pos/till_payment.h"
#include "tillfixture.h"

#include <QTime>

namespace {

// The sale number used by the fixture's lines and by every payment unless a test sets another.
const QString PayN1 = QStringLiteral("XS260315010001");

// The till's shop with a third goods on special (G3 at 20, preset purchase price 12), the
// points rule 10 money per point, and a sale of G1 x2 at 15 and G2 x1 at 9: 39.
class TillPaymentTest : public TillTest {
protected:
    static inline const QString G3 = QStringLiteral("10000003");
    // Only the level test inserts this level; it gives the member a level below gold.
    static inline const QString SilverLevel = QStringLiteral("100003");

    void SetUp() override
    {
        TillTest::SetUp();
        // G3's row sets purchase price 12, sale price 20 and stock 5; its g_tjsp of -1 is what
        // puts it on special here.
        db().execSql("insert into jxc_goods (g_sn,g_name,g_jm,dw_name,g_jj,g_sj,g_kc,g_tjsp,g_cgpl,g_xspl,g_jy) "
                     "values (?,'特价碟','TJD','张',12,20,5,-1,0,0,0)",
                     {G3});
        // jf_mfje 10 is the money per point. jf_yelj 0 means no carry-over; the level test later
        // sets it to -1 to turn carry-over on.
        db().execSql("insert into jxc_jfsz (jf_mfje,jf_yelj,jf_ksje) values (10,0,0)");
        // 2 × 15 + 1 × 9 = 39, the total that payment() states as payable.
        saleLine(PayN1, G1, Money(15), Money(2));
        saleLine(PayN1, G2, Money(9), Money(1));
    }

    TillPayment payment(TillTender tender, const char* paid, bool withMember = false)
    {
        // payable must match the lines' total or the posting is refused as stale. The member card
        // and the shown balance of 50 are set only with a member. now is fixed at 10:30 of Today.
        TillPayment p;
        p.number = PayN1;
        p.guideSn = Handler;
        p.warehouseSn = MainWh;
        p.memberCard = withMember ? Card : QString();
        p.payable = Money(39);
        p.payableText = QStringLiteral("39");
        p.tender = tender;
        p.paid = m(paid);
        p.balanceShown = withMember ? Money(50) : Money();
        p.operatorName = QStringLiteral("admin");
        p.now = QDateTime(Today, QTime(10, 30, 0));
        return p;
    }

    // "cash|stored|card|voucher|change|received" of the till header.
    QString tenders()
    {
        // The selected columns are in the same order as the string above, so the values join
        // straight into it.
        const QVariantList r = db().queryRow(
            "select pos_xj,pos_czk,pos_yhk,pos_djq,pos_zlje,pos_sfje from jxc_posxsd where gl_djh=?", {PayN1});
        QStringList out;
        for (const QVariant& v : r)
            out << Money::fromVariant(v).toString();
        return out.join('|');
    }
    Money memberColumn(const char* column)
    {
        // The column name is spliced into the text because a column cannot be a bound parameter;
        // only fixed names are passed.
        return money(QStringLiteral("select %1 from jxc_hyxx where hy_sn=?").arg(QLatin1String(column)), {MemberSn});
    }
};

} // namespace

// Each tender's columns, the cash account, the member's stored value and the change.
TEST_F(TillPaymentTest, EachTenderWritesItsColumnsAndMovesTheRightAccount)
{
    // Worked cases: cash 50 gives change 50 − 39 = 11. Stored value of 45 takes 45 from the
    // balance (50 → 5) and hands back 6. Combined 10 cash + 20 card + 9 stored moves 30 into cash
    // and 9 off the balance (50 → 41). Cash 19 + card 20 + voucher 5 = 44 gives change 5. A
    // round-off of 4 books 35 received, while the note still quotes payableText 39.
    const struct {
        const char* name;
        TillTender tender;
        const char* paid;
        const char* card;
        const char* voucher;
        const char* stored;
        const char* roundOff;
        bool member;
        const char* columns;       // cash|stored|card|voucher|change|received
        const char* cashDelta;
        const char* balanceAfter;  // member's hy_zhje afterwards ("" without member)
        const char* note;
    } cases[] = {
        {"cash with change", TillTender::Cash, "50", "0", "0", "0", "0", false, "50|0|0|0|11|39", "39", "",
         "现金结账:39"},
        {"stored value", TillTender::StoredValue, "39", "0", "0", "0", "0", true, "0|39|0|0|0|39", "0", "11",
         "储值卡结账:39"},
        {"stored value above the payable", TillTender::StoredValue, "45", "0", "0", "0", "0", true, "0|45|0|0|6|39",
         "0", "5", "储值卡结账:39"},
        {"bank card lands in cash", TillTender::BankCard, "39", "0", "0", "0", "0", false, "0|0|39|0|0|39", "39", "",
         "银行卡结账:39"},
        {"voucher lands in cash", TillTender::Voucher, "39", "0", "0", "0", "0", true, "0|0|0|39|0|39", "39", "50",
         "代金券结账:39"},
        {"combined", TillTender::Combined, "10", "20", "0", "9", "0", true, "10|9|20|0|0|39", "30", "41",
         "联合结账:39"},
        {"combined cash and card, no member", TillTender::Combined, "19", "20", "5", "0", "0", false,
         "19|0|20|5|5|39", "39", "", "联合结账:39"},
        {"cash with rounding-off", TillTender::Cash, "35", "0", "0", "0", "4", false, "35|0|0|0|0|35", "35", "",
         "现金结账:39"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The sale's rows go between cases, so the same number can be posted again each time.
        db().execSql("delete from jxc_posxsd");
        db().execSql("delete from jxc_lsxsd");
        db().execSql("delete from jxc_hyxsd");
        db().execSql("delete from jxc_posxssp");
        db().execSql("delete from jxc_hyxssp");
        // Each case starts the member's balance at 50, so balanceAfter reads directly as 50 minus
        // what stored value took.
        db().execSql("update jxc_hyxx set hy_zhje=50 where hy_sn=?", {MemberSn});
        const Money cashBefore = cash();
        TillPayment p = payment(c.tender, c.paid, c.member);
        p.bankCard = m(c.card);
        p.voucher = m(c.voucher);
        p.storedValue = m(c.stored);
        p.roundOff = m(c.roundOff);
        const TillPostingResult r = postTillSale(db(), p);
        EXPECT_EQ(tenders(), c.columns);
        EXPECT_EQ((cash() - cashBefore).toString(), c.cashDelta);
        // The returned change must equal the change column, the fifth field of the expected
        // string.
        EXPECT_EQ(r.change.toString(), QString(c.columns).section('|', 4, 4));
        EXPECT_EQ(scalar("select ls_note from jxc_lsxsd where gl_djh=?", {PayN1}), c.note);
        // pos_zffs stores the tender as its enum's integer value.
        EXPECT_EQ(scalar("select pos_zffs from jxc_lsxsd where gl_djh=?", {PayN1}).toInt(), int(c.tender));
        if (c.member) {
            EXPECT_EQ(memberColumn("hy_zhje").toString(), c.balanceAfter);
            EXPECT_EQ(money("select hy_zhje from jxc_hyxsd where gl_djh=?", {PayN1}).toString(), c.balanceAfter);
        } else {
            // Without a member no consumption header is written and the balance is left untouched.
            EXPECT_EQ(count("jxc_hyxsd"), 0);
            EXPECT_EQ(memberColumn("hy_zhje"), Money(50));
        }
    }
}

// One cash sale followed into every book.
TEST_F(TillPaymentTest, CashSaleReachesEveryBook)
{
    TillPayment p = payment(TillTender::Cash, "40");
    // Paying 40 on 37.5 with 1 rounded off leaves change 40 − (37.5 − 1) = 3.5.
    p.roundOff = Money(1);
    // The surrounding spaces are trimmed on the header's note.
    p.note = QStringLiteral("  找零给硬币 ");
    // A line discount of 1.5 on G1: 2 x 15 charged 28.5.
    db().execSql("update jxc_lsxssp set ls_zje=28.5,ls_zhje=28.5,ls_dzl=0.95 where g_sn=?", {G1});
    p.payable = m("37.5");
    p.payableText = QStringLiteral("37.5");
    // Counts are taken before posting so the test checks one more guide sale and one more
    // customer.
    const int guideBefore = handlerCount("u_xspl");
    const int customerBefore = customerCount();
    const TillPostingResult r = postTillSale(db(), p);

    EXPECT_EQ(r.lineCount, 2);
    EXPECT_EQ(r.change.toString(), "3.5");
    EXPECT_EQ(handlerCount("u_xspl"), guideBefore + 1);
    EXPECT_EQ(customerCount(), customerBefore + 1);
    EXPECT_EQ(customerBalanceColumn(), Money());

    // The till's header and lines.
    const QVariantMap h = db().selectRows("select * from jxc_posxsd where gl_djh=?", {PayN1}).value(0);
    EXPECT_EQ(h.value("pos_xsrq").toString(), "2026-03-15 10:30:00");
    EXPECT_EQ(h.value("kh_sn").toString(), Customer);
    EXPECT_EQ(h.value("u_sn").toString(), Handler);
    EXPECT_EQ(h.value("pos_note").toString(), "找零给硬币");
    // 37.5 less the round-off of 1 is 36.5 due; pos_mlje holds the 1.
    EXPECT_EQ(Money::fromVariant(h.value("pos_yfje")).toString(), "36.5");
    EXPECT_EQ(Money::fromVariant(h.value("pos_mlje")).toString(), "1");
    // 2.5 is the round-off of 1 plus G1's line discount of 1.5.
    EXPECT_EQ(Money::fromVariant(h.value("pos_yhzkje")).toString(), "2.5");
    EXPECT_EQ(h.value("pos_rjid").toString(), "");
    EXPECT_EQ(count("jxc_posxssp", "gl_djh=?", {PayN1}), 2);
    EXPECT_EQ(scalar("select group_concat(g_sn||':'||pos_zhje) from (select * from jxc_posxssp order by id)"),
              G1 + ":28.5," + G2 + ":9.0");
    EXPECT_EQ(count("jxc_lsxssp", "gl_djh=?", {PayN1}), 2);

    // The sales header, the journal and the cash account.
    EXPECT_EQ(scalar("select ls_xsrq||'|'||ls_yfje||'|'||ls_yhje||'|'||ls_lr from jxc_lsxsd where gl_djh=?", {PayN1}),
              "2026-03-15|36.5|1.0|" + QString("16.5"));
    // The journal takes the 36.5 received, while its note quotes the payableText of 37.5.
    EXPECT_EQ(scalar("select xj_rq||'|'||xj_dlx||'|'||xj_je||'|'||u_name||'|'||ck_name||'|'||xj_kmmc||'|'||xj_note "
                     "from jxc_xjyh where gl_djh=?",
                     {PayN1}),
              "2026-03-15|前台销售|36.5|张三|" + scalar("select ck_name from jxc_ckxx where ck_sn=?", {MainWh}) +
                  "|现金|现金结账:37.5");

    // Totals: quantity 3, cost 2x8 + 5 = 21, amount 36.5.
    EXPECT_EQ(daily("yy_xssl"), Money(3));
    EXPECT_EQ(daily("yy_xsje"), m("36.5"));
    EXPECT_EQ(daily("yy_xscb"), Money(21));
    // Profit is 36.5 − 21 = 15.5, and the monthly totals match the daily ones.
    EXPECT_EQ(daily("yy_xslr"), m("15.5"));
    EXPECT_EQ(monthly("js_xssl"), Money(3));
    EXPECT_EQ(monthly("js_xslr"), m("15.5"));

    // Ledger with the sale's time, movement by day, stock and goods.
    EXPECT_EQ(scalar("select group_concat(gl_kdrq||'|'||g_sn||'|'||gl_lr||'|'||a_name||'|'||gl_fdmc, ';') "
                     "from (select * from jxc_goodslist where gl_djh=? order by id)",
                     {PayN1}),
              "2026-03-15 10:30:00|" + G1 + "|12.5|录入员|99;2026-03-15 10:30:00|" + G2 + "|4.0|录入员|99");
    EXPECT_EQ(count("jxc_tempspbd", "t_rq='2026-03-15'"), 2);
    EXPECT_EQ(stockQty(MainWh, G1), Money(18));
    EXPECT_EQ(stockSold(MainWh, G1), Money(2));
    EXPECT_EQ(stockCost(MainWh, G1), Money(8));
    // The sale is booked even when it drives G2's stock below zero.
    EXPECT_EQ(stockQty(MainWh, G2), Money(-1));
    EXPECT_EQ(goods("g_kc", G1), Money(18));
    EXPECT_EQ(goods("g_xspl", G1), Money(1));
    EXPECT_EQ(lastLog(), "增加POS销售单" + PayN1 + "，共2种商品");
}

// Goods without a stock row in the warehouse, and a guide without an employee row.
TEST_F(TillPaymentTest, MissingStockRowAndMissingGuideStillBook)
{
    TillPayment p = payment(TillTender::Cash, "39");
    // The second warehouse has no stock rows for these goods, and 999999 matches no employee.
    p.warehouseSn = SecondWh;
    p.guideSn = QStringLiteral("999999");
    postTillSale(db(), p);
    // Missing stock rows come out with the sold quantity negative and the goods' costs of 8 and 5.
    EXPECT_EQ(stockQty(SecondWh, G1), Money(-2));
    EXPECT_EQ(stockCost(SecondWh, G1), Money(8));
    EXPECT_EQ(stockSold(SecondWh, G1), Money(2));
    EXPECT_EQ(stockQty(SecondWh, G2), Money(-1));
    EXPECT_EQ(stockCost(SecondWh, G2), Money(5));
    // The journal row is there and agrees with the cash account's movement.
    EXPECT_EQ(scalar("select u_name||'|'||xj_je from jxc_xjyh where gl_djh=?", {PayN1}), "|39.0");
    EXPECT_EQ(count("jxc_goodslist", "gl_djh=?", {PayN1}), 2);

    // "-1" in the guide combo is no guide.
    db().execSql("delete from jxc_lsxsd");
    p.guideSn = QStringLiteral("-1");
    postTillSale(db(), p);
    EXPECT_EQ(scalar("select u_sn from jxc_lsxsd where gl_djh=?", {PayN1}), "");
}

// A failure part way writes nothing at all; a short payment and a second posting are refused.
TEST_F(TillPaymentTest, RefusalsAndFailuresWriteNothing)
{
    const QStringList before = snapshotAllTables();
    // The trigger dropped below makes inserts into the ledger fail part way, after the
    // stored-value deduction would have been written. The snapshot afterwards shows that nothing
    // is kept.
    breakInsertsInto("jxc_goodslist");
    EXPECT_THROW(postTillSale(db(), payment(TillTender::StoredValue, "39", true)), DbError);
    db().execSql("drop trigger break_jxc_goodslist");
    EXPECT_EQ(snapshotAllTables(), before);

    try {
        // One cent short of 39 is refused with TillPaymentShortText.
        postTillSale(db(), payment(TillTender::Cash, "38.99"));
        ADD_FAILURE() << "a short payment was posted";
    } catch (const DbError& e) {
        EXPECT_EQ(e.message(), TillPaymentShortText);
    }
    // Combined 10 cash + 28 card = 38 falls short of 39 and is refused too.
    TillPayment tooLittle = payment(TillTender::Combined, "10");
    tooLittle.bankCard = Money(28);
    EXPECT_THROW(postTillSale(db(), tooLittle), DbError);
    EXPECT_EQ(snapshotAllTables(), before);

    postTillSale(db(), payment(TillTender::Cash, "39"));
    const QStringList once = snapshotAllTables();
    // The same number cannot be posted twice, and the refusal changes no table.
    EXPECT_THROW(postTillSale(db(), payment(TillTender::Cash, "39")), DbError);
    EXPECT_EQ(snapshotAllTables(), once);
}

TEST_F(TillPaymentTest, PointsArithmetic)
{
    // The fields read as {has a rule, money per point, carry-over}, going by how the cases use
    // them.
    const PointsRule ten{true, Money(10), false};
    const PointsRule tenCarry{true, Money(10), true};
    const PointsRule zero{true, Money(0), true};
    const PointsRule negative{true, Money(-5), false};
    // Without a rule no points are earned, whatever NoRuleMoneyPerPoint holds.
    const PointsRule none{false, Money(NoRuleMoneyPerPoint), false};
    // Worked cases: 87.96 drops to 87 whole money, giving 8 points and remainder 7. With
    // carry-over 87 + 3 = 90 gives 9 points and remainder 0. A non-special total below the charge
    // (25) is what earns: 2 points, remainder 5. A total of 0 or above the charge leaves the
    // charge. With no rule, or 0 per point, the amount plus any carried remainder becomes the
    // remainder: 87, and 87 + 4 = 91.
    const struct {
        const char* name;
        const char* charged;
        std::optional<Money> nonSpecial;
        bool specialsEarn;
        PointsRule rule;
        qint64 oldRemainder;
        qint64 earned;
        qint64 remainder;
    } cases[] = {
        {"87.96 at 10 a point", "87.96", Money(100), false, ten, 3, 8, 7},
        {"carry-over adds the old remainder", "87.96", Money(100), false, tenCarry, 3, 9, 0},
        {"special lines do not earn", "87.96", Money(25), false, ten, 0, 2, 5},
        {"specials earn when the setting says so", "87.96", Money(25), true, ten, 0, 8, 7},
        {"only special lines: nothing", "87.96", std::nullopt, false, ten, 0, 0, 0},
        {"only special lines, carried remainder stays", "87.96", std::nullopt, false, tenCarry, 6, 0, 6},
        {"a non-special total of 0 leaves the charge", "87.96", Money(0), false, ten, 0, 8, 7},
        {"no rule: the amount becomes the remainder", "87.96", Money(100), false, none, 0, 0, 87},
        {"0 per point earns nothing", "87.96", Money(100), false, zero, 4, 0, 91},
        {"negative per point earns nothing", "50", Money(100), false, negative, 0, 0, 50},
    };
    for (const auto& c : cases) {
        // 120 is the member's points before the sale, and s.before must echo it unchanged.
        const SalePoints s = computeSalePoints(m(c.charged), c.nonSpecial, c.specialsEarn, c.rule, 120, c.oldRemainder);
        EXPECT_EQ(s.before, 120) << c.name;
        EXPECT_EQ(s.earned, c.earned) << c.name;
        EXPECT_EQ(s.remainder, c.remainder) << c.name;
    }
}

// The member's points, visits, spending and level after a sale.
TEST_F(TillPaymentTest, MemberEarnsPointsAndMovesLevel)
{
    // "0" stops special goods from earning points.
    OptSpecialEarnsPoints = QStringLiteral("0");
    // Silver spans 0 to 122 points and gold starts at 123, so reaching 123 moves the member up.
    db().execSql("insert into jxc_hyfl (hl_sn,hl_name,hl_zk,hl_jfxx,hl_jfsx) values (?,'银卡会员',0.9,0,122)",
                 {SilverLevel});
    db().execSql("update jxc_hyfl set hl_jfxx=123 where hl_sn=?", {GoldLevel});
    // The member starts silver with remainder 5, spending 100 and 2 visits. The remainder 5 is
    // dropped since carry-over is off.
    db().execSql("update jxc_hyxx set hl_sn=?,hy_sj=-1,hy_ye=5,hy_zje=100,hy_cs=2 where hy_sn=?",
                 {SilverLevel, MemberSn});
    saleLine(PayN1, G3, Money(20), Money(1));   // a special goods: its 20 earns nothing
    TillPayment p = payment(TillTender::Cash, "59", true);
    p.payable = Money(59);
    // Spending rises 100 + 59 = 159 and visits go from 2 to 3.
    postTillSale(db(), p);
    // 39 eligible at 10 a point: 3 points, remainder 9 (no carry-over); 123 points → gold.
    EXPECT_EQ(memberColumn("hy_jf"), Money(123));
    EXPECT_EQ(memberColumn("hy_ye"), Money(9));
    EXPECT_EQ(memberColumn("hy_zje"), Money(159));
    EXPECT_EQ(memberColumn("hy_cs"), Money(3));
    EXPECT_EQ(scalar("select hl_sn from jxc_hyxx where hy_sn=?", {MemberSn}), GoldLevel);
    // pos_bcjf is this sale's 3 points and pos_zjf the 120 held before it.
    EXPECT_EQ(scalar("select pos_bcjf||'|'||pos_zjf||'|'||hy_sn from jxc_posxsd where gl_djh=?", {PayN1}),
              "3.0|120.0|" + MemberSn);
    // Consumption lines include the special G3 line, even though it earns nothing.
    EXPECT_EQ(count("jxc_hyxssp", "gl_djh=?", {PayN1}), 3);
    EXPECT_EQ(scalar("select hy_bcjf||'|'||hy_zjf||'|'||hy_je from jxc_hyxsd where gl_djh=?", {PayN1}),
              "3.0|120.0|59.0");

    // With carry-over the old remainder joins; a total no level holds keeps the level.
    const QString n2 = QStringLiteral("XS260315010002");
    // Turning carry-over on makes the old remainder 9 join the next sale's amount.
    db().execSql("update jxc_jfsz set jf_yelj=-1");
    // Gold's upper bound of 124 leaves 125 in no level, and the member stays gold.
    db().execSql("update jxc_hyfl set hl_jfsx=124 where hl_sn=?", {GoldLevel});
    saleLine(n2, G1, Money(15), Money(1));
    TillPayment p2 = payment(TillTender::Cash, "15", true);
    p2.number = n2;
    p2.payable = Money(15);
    postTillSale(db(), p2);
    // 15 + 9 = 24: 2 points, remainder 4; 125 points lie in no level.
    EXPECT_EQ(memberColumn("hy_jf"), Money(125));
    EXPECT_EQ(memberColumn("hy_ye"), Money(4));
    EXPECT_EQ(scalar("select hl_sn from jxc_hyxx where hy_sn=?", {MemberSn}), GoldLevel);

    // No member on the sale: no points and no consumption rows.
    const QString n3 = QStringLiteral("XS260315010003");
    saleLine(n3, G1, Money(15), Money(1));
    // Passing no member posts the sale with empty hy_sn and 0 points, and the member's points stay
    // at 125.
    TillPayment p3 = payment(TillTender::Cash, "15");
    p3.number = n3;
    p3.payable = Money(15);
    postTillSale(db(), p3);
    EXPECT_EQ(scalar("select pos_bcjf||'|'||pos_zjf||'|'||hy_sn from jxc_posxsd where gl_djh=?", {n3}), "0.0|0.0|");
    EXPECT_EQ(count("jxc_hyxsd", "gl_djh=?", {n3}), 0);
    EXPECT_EQ(memberColumn("hy_jf"), Money(125));
}

// The points come from the sale's own lines of goods that exist and are not on special: a
// line whose goods is gone earns nothing, and a sale of specials alone earns no point.
TEST_F(TillPaymentTest, OnlyLinesOfGoodsThatExistAndAreNotOnSpecialEarnPoints)
{
    OptSpecialEarnsPoints = QStringLiteral("0");
    // This goods number has no row in jxc_goods, so its 30 counts in the charge but earns no
    // points.
    saleLine(PayN1, QStringLiteral("99999999"), Money(30), Money(1));
    TillPayment p = payment(TillTender::Cash, "69", true);
    p.payable = Money(69);
    const TillPostingResult r = postTillSale(db(), p);
    // 39 of the 69 charged are eligible at 10 a point: 3 points, remainder 9.
    EXPECT_EQ(r.points.earned, 3);
    EXPECT_EQ(memberColumn("hy_jf"), Money(123));
    EXPECT_EQ(memberColumn("hy_ye"), Money(9));

    const QString n2 = QStringLiteral("XS260315010002");
    // A sale of G3 alone (2 × 20 = 40) earns 0 points, and the remainder goes from 9 to 0.
    saleLine(n2, G3, Money(20), Money(2));
    TillPayment p2 = payment(TillTender::Cash, "40", true);
    p2.number = n2;
    p2.payable = Money(40);
    EXPECT_EQ(postTillSale(db(), p2).points.earned, 0);
    EXPECT_EQ(memberColumn("hy_jf"), Money(123));
    EXPECT_EQ(memberColumn("hy_ye"), Money());
    EXPECT_EQ(memberColumn("hy_zje"), Money(109));
}

// The cents the payable decimals cut off are booked as rounding-off, with the cashier's own,
// so that every book's header and rounding-off add up to the lines.
TEST_F(TillPaymentTest, CutCentsAreBookedAsRoundingOff)
{
    // Worked cuts of 87.96: whole yuan charges 87 and cuts 0.96; one decimal charges 87.9 and cuts
    // 0.06; two decimals cuts nothing. With one decimal and 0.9 typed, 87.9 − 0.9 = 87 is charged.
    const struct {
        const char* name;
        const char* setting;
        const char* typed;        // the cashier's own rounding-off
        TillTender tender;
        const char* cut;
        const char* charged;      // header amount, journal and cash account
    } cases[] = {
        {"whole yuan", "0", "0", TillTender::Cash, "0.96", "87"},
        {"one decimal", "1", "0", TillTender::Cash, "0.06", "87.9"},
        {"two decimals", "2", "0", TillTender::Cash, "0", "87.96"},
        {"one decimal and typed rounding-off", "1", "0.9", TillTender::Cash, "0.06", "87"},
        {"whole yuan paid by stored value", "0", "0", TillTender::StoredValue, "0.96", "87"},
    };
    // G1 2 x 39.90 and G2 1 x 8.16: 87.96.
    db().execSql("delete from jxc_lsxssp");
    saleLine(PayN1, G1, m("39.9"), Money(2));
    saleLine(PayN1, G2, m("8.16"), Money(1));
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        for (const char* t : {"jxc_posxsd", "jxc_posxssp", "jxc_lsxsd", "jxc_xjyh", "jxc_hyxsd", "jxc_hyxssp",
                              "jxc_tempyyfx"})
            db().execSql(QStringLiteral("delete from %1").arg(QLatin1String(t)));
        db().execSql("update jxc_hyxx set hy_zhje=100 where hy_sn=?", {MemberSn});
        const Money cashBefore = cash();

        // due.total stays the lines' 87.96, which the posting checks as payable, while due.payable
        // is after the cut.
        const TillDue due = tillDue(m("87.96"), QString::fromLatin1(c.setting));
        EXPECT_EQ(due.cut, m(c.cut));
        const bool stored = c.tender == TillTender::StoredValue;
        TillPayment p = payment(c.tender, "0", stored);
        p.payable = due.total;
        p.payableText = due.total.toString();
        // Round-off is the cut plus the cashier's own, and paid is exactly what remains, so the
        // change is always zero.
        p.roundOff = due.cut + m(c.typed);
        p.paid = due.payable - m(c.typed);
        p.balanceShown = stored ? Money(100) : Money();
        const TillPostingResult r = postTillSale(db(), p);
        EXPECT_EQ(r.change, Money());

        const Money charged = m(c.charged);
        const Money roundOff = m(c.cut) + m(c.typed);
        const QVariantList h = db().queryRow(
            "select pos_yfje,pos_sfje,pos_mlje,pos_yhje,pos_yhzkje from jxc_posxsd where gl_djh=?", {PayN1});
        ASSERT_EQ(h.size(), 5);
        EXPECT_EQ(Money::fromVariant(h.at(0)), charged);
        EXPECT_EQ(Money::fromVariant(h.at(1)), charged);
        // With no line discounts, the round-off, the discount and the combined discount columns
        // all equal the round-off.
        for (int i = 2; i < 5; ++i)
            EXPECT_EQ(Money::fromVariant(h.at(i)), roundOff) << i;
        EXPECT_EQ(money("select ls_yhje from jxc_lsxsd where gl_djh=?", {PayN1}), roundOff);
        // Header + rounding-off = lines, in the till's books and the sales book.
        EXPECT_EQ(money("select pos_yfje+pos_mlje from jxc_posxsd where gl_djh=?", {PayN1}),
                  money("select sum(pos_zje) from jxc_posxssp where gl_djh=?", {PayN1}));
        EXPECT_EQ(money("select ls_yfje+ls_yhje from jxc_lsxsd where gl_djh=?", {PayN1}),
                  money("select sum(ls_zje) from jxc_lsxssp where gl_djh=?", {PayN1}));
        EXPECT_EQ(money("select ls_sfje from jxc_lsxsd where gl_djh=?", {PayN1}), charged);
        // The journal carries what the cash account received: stored value was booked at
        // the top-up, and a sale wholly from it writes no row.
        EXPECT_EQ(count("jxc_xjyh", "gl_djh=?", {PayN1}), stored ? 0 : 1);
        EXPECT_EQ(money("select total(xj_je) from jxc_xjyh where gl_djh=?", {PayN1}), cash() - cashBefore);
        EXPECT_EQ(cash() - cashBefore, stored ? Money() : charged);
        EXPECT_EQ(daily("yy_xsje"), charged);
        if (stored) {
            // A sale wholly from stored value takes the charged amount off the balance of 100 and
            // records it as the member's consumption.
            EXPECT_EQ(money("select hy_zhje from jxc_hyxx where hy_sn=?", {MemberSn}), Money(100) - charged);
            EXPECT_EQ(money("select hy_je from jxc_hyxsd where gl_djh=?", {PayN1}), charged);
        }
    }
}

// The payable the payment was reckoned on must still be the lines' total.
TEST_F(TillPaymentTest, APayableThatIsNotTheLinesTotalIsRefused)
{
    const QStringList before = snapshotAllTables();
    TillPayment p = payment(TillTender::Cash, "40");
    // The lines total 39, so a payable of 38 is stale; it is refused with TillPaymentStaleText and
    // every table is left as it was.
    p.payable = Money(38);
    try {
        postTillSale(db(), p);
        ADD_FAILURE() << "posted against a stale payable";
    } catch (const DbError& e) {
        EXPECT_EQ(e.message(), TillPaymentStaleText);
    }
    EXPECT_EQ(snapshotAllTables(), before);
}
