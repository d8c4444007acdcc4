/*
 * Exercises the till's return flow: finding a posted sale by its number, adding its goods to a
 * return by number or barcode, setting a quantity, and posting with a refund, then following each
 * table the posting writes. The fixture stores a points rule and posts cash sales through sell;
 * add and post look the sale up afresh each time through findTillSaleForReturn. The pure helpers
 * tillRefund and computeReturnPoints are checked by tables. The database cases compare stock,
 * cash, member, journal and goods-list rows, and use snapshotAllTables to show that refusals and
 * mid-way failures write nothing. A same-day year-end closing is checked not to stop the return
 * and sale numbering.
 */
#include "logic/admin/yearend.h"
#include "logic/core/settings.h"
#include "logic/pos/till_payment.h"
#include "logic/pos/till_return.h"
#include "tillfixture.h"

#include <QTime>

namespace {

// Sale numbers start with XS and return numbers with XT in the same shape; nextTillReturnNumber is
// expected to hand out X1 and then X2.
const QString S1 = QStringLiteral("XS260315010001");
const QString S2 = QStringLiteral("XS260315010002");
const QString X1 = QStringLiteral("XT260315010001");
const QString X2 = QStringLiteral("XT260315010002");

// The till's shop with the points rule 10 money per point and a sale S1 of G1 x2 at 15 and
// G2 x1 at 9 (39), paid in cash, posted as the till posts it.
class TillReturnTest : public TillTest {
protected:
    void SetUp() override
    {
        TillTest::SetUp();
        // The expected member points (120 down to 117 on a refund of 30) are computed from this
        // rule row.
        db().execSql("insert into jxc_jfsz (jf_mfje,jf_yelj,jf_ksje) values (10,0,0)");
    }

    // Posts a cash sale of the lines (goods, price, quantity) with or without the member.
    void sell(const QString& number, const QList<std::tuple<QString, const char*, const char*>>& lines,
              bool member = false, const QString& guide = Handler, const QString& warehouse = MainWh)
    {
        // Every line is written before payInCash posts the sale, at the same time of day; the
        // lookup test reads that time back as the sale's date.
        for (const auto& [goods, price, quantity] : lines)
            saleLine(number, goods, m(price), m(quantity));
        payInCash(number, QTime(9, 0, 0), guide, warehouse, member);
    }
    // Calling value() makes a number that is not a returnable sale fail the test here.
    TillReturnSale saleOf(const QString& number) { return findTillSaleForReturn(db(), number).value(); }
    ReturnAdd add(const QString& ret, const QString& sale, const QString& code)
    {
        // Every added line carries this cashier name, which the lookup test reads back from the
        // line.
        return addTillReturnGoods(db(), ret, saleOf(sale), code, QStringLiteral("收银员"));
    }
    TillReturnResult post(const QString& ret, const QString& sale, const char* refund)
    {
        // Returns are posted at a fixed time later than the sales; the header's time column is
        // checked against it.
        return postTillReturn(db(), {ret, saleOf(sale), m(refund), QStringLiteral("admin"),
                                     QDateTime(Today, QTime(11, 15, 0))});
    }
    // Money columns of the first row, joined by "|".
    QString row(const QString& sql, const SqlParams& params = {})
    {
        // Each column is printed through Money::toString, so a stored −15.0 reads "-15"; a null
        // column prints "null".
        QStringList out;
        for (const QVariant& v : db().queryRow(sql, params))
            out << (v.isNull() ? QStringLiteral("null") : Money::fromVariant(v).toString());
        return out.join('|');
    }
};

} // namespace

TEST_F(TillReturnTest, RefundRoundsUpToThePayableDecimals)
{
    // The refund is rounded up to the setting's decimals: 35.2 at 0 gives 36 and 0.0001 at 0 gives
    // 1, while values already exact stay. An empty or unreadable setting leaves the total, unlike
    // tillPayable, which cuts down.
    const struct {
        const char* setting;
        const char* total;
        const char* refund;
    } cases[] = {
        {"0", "35.2", "36"},   {"0", "35", "35"},         {"0", "0.0001", "1"},
        {"1", "35.24", "35.3"}, {"1", "35.2", "35.2"},    {"2", "35.246", "35.25"},
        {"2", "35.24", "35.24"}, {"3", "35.2461", "35.247"}, {"", "35.2461", "35.2461"},
        {"x", "35.2461", "35.2461"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(tillRefund(m(c.total), QString::fromLatin1(c.setting)), m(c.refund)) << c.setting << " " << c.total;
}

TEST_F(TillReturnTest, PointsBackArithmetic)
{
    // These rules differ only in the per-point amount and the carry flag; none marks the absence
    // of a rule.
    const PointsRule ten{true, Money(10), false};
    const PointsRule tenCarry{true, Money(10), true};
    const PointsRule zero{true, Money(0), true};
    const PointsRule none{false, Money(NoRuleMoneyPerPoint), false};
    // Traces: the base is the refund, but the non-special total takes its place when it is below
    // the refund and specials don't earn (25 gives 2 back and 5 over). A non-special total of 0
    // falls back to the refund, and none at all gives 0. With carry, the old remainder comes off
    // first: 87 − 5 = 82 gives 8 and 2, and 3 − 15 = −12 gives −1 and −2. At 0 per point nothing
    // comes back, and 87 − 5 = 82 is all remainder. Without carry, 87 gives 8 and 7.
    const struct {
        const char* name;
        const char* refund;
        std::optional<Money> nonSpecial;
        bool specialsEarn;
        PointsRule rule;
        qint64 oldRemainder;
        qint64 back;
        qint64 remainder;
    } cases[] = {
        {"87 at 10 a point", "87", Money(87), false, ten, 4, 8, 7},
        {"fraction cut", "87.96", Money(100), false, ten, 0, 8, 7},
        {"carry-over takes the remainder off", "87", Money(87), false, tenCarry, 5, 8, 2},
        {"carry-over leaves a negative remainder", "3", Money(3), false, tenCarry, 5, 0, -2},
        {"carry-over above one point", "3", Money(3), false, tenCarry, 15, -1, -2},
        {"only the lines that are not special", "87", Money(25), false, ten, 0, 2, 5},
        {"specials earn when the setting says so", "87", Money(25), true, ten, 0, 8, 7},
        {"every line special", "87", std::nullopt, false, ten, 0, 0, 0},
        {"a non-special total of 0 leaves the refund", "87", Money(0), false, ten, 0, 8, 7},
        {"0 per point: nothing back, never a division", "87", Money(87), false, zero, 5, 0, 82},
        {"no rule", "87", Money(87), false, none, 0, 0, 87},
    };
    for (const auto& c : cases) {
        const ReturnPoints p = computeReturnPoints(m(c.refund), c.nonSpecial, c.specialsEarn, c.rule, c.oldRemainder);
        EXPECT_EQ(p.back, c.back) << c.name;
        EXPECT_EQ(p.remainder, c.remainder) << c.name;
    }
}

// Returns followed into every book the return writes.
TEST_F(TillReturnTest, ReturnsReachEveryBook)
{
    OptPosDecimals = "0";
    // hy_zhje is set to 50 only here; it is checked unchanged after every member return.
    db().execSql("update jxc_hyxx set hy_jf=120,hy_ye=3,hy_zje=500,hy_cs=4,hy_zhje=50 where hy_sn=?", {MemberSn});
    // Expected figures by case. Stock starts at 20 with the sale taking 2, so returning 1 leaves
    // 19 and a kc_xssl of 1. A refund of 32 on a line of 30 shows the 2 extra in pos_mlje and
    // pos_yhzkje. Dropping the stock row ends at 2 and −2. A member returning 30 goes from 120 to
    // 117 points and from 500 to 470, and the count goes from 5 to 6.
    const struct {
        const char* name;
        bool member;
        QString guide;
        bool dropStockRow;        // the goods' stock row in the warehouse is gone before the return
        const char* code;         // what is scanned
        const char* quantity;     // '' the whole line
        const char* refund;
        // Expected:
        const char* header;       // posthd pos_yfje|pos_mlje|pos_yhzkje|pos_xj|pos_bcjf|pos_jfye
        const char* copy;         // xsthd th_yfje|th_lr|pos_xj
        const char* journal;      // u_name|xj_je
        const char* stockAfter;   // kc_sl|kc_xssl|kc_cbj of the goods in the warehouse
        const char* member_;      // hy_jf|hy_ye|hy_zje|hy_cs ('' without member)
    } cases[] = {
        {"cash sale returned in part", false, Handler, false, "10000001", "1", "15", "-15|0|0|-15|0|0", "-15|-7|-15",
         "张三|-15", "19|1|8", ""},
        {"member's sale, a goods returned whole", true, Handler, false, "10000001", "", "30", "-30|0|0|-30|-3|0",
         "-30|-14|-30", "张三|-30", "20|0|8", "117|0|470|6"},
        {"refund above the total", false, Handler, false, "10000001", "", "32", "-32|2|2|-32|0|0", "-32|-16|-32",
         "张三|-32", "20|0|8", ""},
        {"goods without a stock row", false, Handler, true, "10000001", "2", "30", "-30|0|0|-30|0|0", "-30|-14|-30",
         "张三|-30", "2|-2|8", ""},
        {"guide without an employee row", false, QStringLiteral("999999"), false, "10000001", "1", "15",
         "-15|0|0|-15|0|0", "-15|-7|-15", "|-15", "19|1|8", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Emptying these tables per case lets S1 and X1 be reused and makes every lookup by X1
        // find only this case's rows.
        for (const char* t : {"jxc_posxsd", "jxc_posxssp", "jxc_lsxsd", "jxc_lsxssp", "jxc_posthd", "jxc_posthsp",
                              "jxc_xsthd", "jxc_xsthsp", "jxc_hyxsd", "jxc_hyxssp", "jxc_xjyh", "jxc_goodslist",
                              "jxc_tempspbd", "jxc_tempyyfx", "jxc_kcjs"})
            db().execSql(QStringLiteral("delete from %1").arg(QLatin1String(t)));
        db().execSql("update jxc_kcsp set kc_sl=20,kc_xssl=0 where g_sn=? and ck_sn=?", {G1, MainWh});
        db().execSql("update jxc_kcsp set kc_sl=1,kc_xssl=0 where g_sn=? and ck_sn=?", {G2, MainWh});
        db().execSql("update jxc_goods set g_kc=20 where g_sn=?", {G1});
        db().execSql("update jxc_hyxx set hy_jf=120,hy_ye=3,hy_zje=500,hy_cs=4 where hy_sn=?", {MemberSn});
        sell(S1, {{G1, "15", "2"}, {G2, "9", "1"}}, c.member, c.guide);
        if (c.dropStockRow)
            db().execSql("delete from jxc_kcsp where g_sn=? and ck_sn=?", {G1, MainWh});
        // The member row is reset after the sale, so the member figures measure the return alone;
        // hy_cs is 5 here, so 6 afterwards means one count was added.
        db().execSql("update jxc_hyxx set hy_jf=120,hy_ye=3,hy_zje=500,hy_cs=5 where hy_sn=?", {MemberSn});
        // Before figures are read after the sale, so each difference below is the return alone.
        const Money cashBefore = cash();
        const int customerBefore = customerCount();
        const int guideBefore = handlerCount("u_xspl");
        const Money goodsBefore = goods("g_kc", QString::fromLatin1(c.code));

        ASSERT_EQ(add(X1, S1, QString::fromLatin1(c.code)).status, ReturnAddStatus::Added);
        // An empty quantity keeps the line as added, that is, all that is left of the sale.
        if (*c.quantity) {
            const qint64 id = db().queryValue("select id from jxc_posthsp where gl_djh=?", {X1}).toLongLong();
            setTillReturnQuantity(db(), id, m(c.quantity));
        }
        const TillReturnResult r = post(X1, S1, c.refund);
        const Money R = m(c.refund);
        const QString goodsSn = QString::fromLatin1(c.code);
        // The quantity is read back from the stored lines, which also covers the whole-line cases.
        const Money qty = money("select sum(pos_sl) from jxc_posthsp where gl_djh=?", {X1});

        EXPECT_EQ(row("select pos_yfje,pos_mlje,pos_yhzkje,pos_xj,pos_bcjf,pos_jfye from jxc_posthd where gl_djh=?",
                      {X1}),
                  c.header);
        // pos_sfje is the negated refund printed with one decimal (a refund of 15 gives "-15.0");
        // the guide's number is kept even without an employee row.
        EXPECT_EQ(scalar("select pos_xsrq||'|'||kh_sn||'|'||ck_sn||'|'||u_sn||'|'||pos_zffs||'|'||hy_sn||'|'||"
                         "pos_sfje||'|'||pos_rjid from jxc_posthd where gl_djh=?",
                         {X1}),
                  QStringList({"2026-03-15 11:15:00", Customer, MainWh, c.guide, "1", c.member ? MemberSn : "",
                               QString::number(-R.toDouble(), 'f', 1), ""})
                      .join('|'));
        EXPECT_EQ(row("select th_yfje,th_lr,pos_xj from jxc_xsthd where gl_djh=?", {X1}), c.copy);
        EXPECT_EQ(scalar("select th_xsrq||'|'||th_sfje from jxc_xsthd where gl_djh=?", {X1}),
                  "2026-03-15|" + QString::number(-R.toDouble(), 'f', 1));
        EXPECT_EQ(count("jxc_xsthsp", "gl_djh=? and g_sn=?", {X1, goodsSn}), 1);
        EXPECT_EQ(money("select th_sl from jxc_xsthsp where gl_djh=?", {X1}), qty);
        EXPECT_EQ(customerCount(), customerBefore + 1);
        EXPECT_EQ(handlerCount("u_xspl"), guideBefore);   // the guide's sales counter stays
        // The cash balance falls by exactly the refund.
        EXPECT_EQ(cash() - cashBefore, -R);
        // xj_je concatenates as a real number, hence the appended ".0"; a guide without an
        // employee row leaves the name empty.
        EXPECT_EQ(scalar("select u_name||'|'||xj_je from jxc_xjyh where gl_djh=?", {X1}),
                  QString::fromUtf8(c.journal) + ".0");
        EXPECT_EQ(scalar("select xj_rq||'|'||xj_dlx||'|'||xj_kmmc from jxc_xjyh where gl_djh=?", {X1}),
                  "2026-03-15|前台退货|现金");
        EXPECT_EQ(row("select gl_sl,gl_zje,gl_sysl from jxc_goodslist where gl_djh=?", {X1}),
                  (-qty).toString() + "|" +
                      (-money("select pos_zje from jxc_posthsp where gl_djh=?", {X1})).toString() + "|" +
                      qty.toString());
        EXPECT_EQ(scalar("select gl_flag||'|'||gl_kdrq||'|'||gl_fdmc||'|'||u_name from jxc_goodslist where gl_djh=?",
                         {X1}),
                  "xt|2026-03-15 11:15:00|99|" + QString::fromUtf8(c.journal).section('|', 0, 0));
        EXPECT_EQ(money("select t_xt from jxc_tempspbd where g_sn=? and t_xt<>0", {goodsSn}), qty);
        EXPECT_EQ(row("select kc_sl,kc_xssl,kc_cbj from jxc_kcsp where g_sn=? and ck_sn=?", {goodsSn, MainWh}),
                  c.stockAfter);
        // The goods' total stock rises by the returned quantity even when the warehouse row was
        // dropped.
        EXPECT_EQ(goods("g_kc", goodsSn), goodsBefore + qty);
        EXPECT_EQ(lastLog(), "增加POS销售退货单" + X1 + "，共1种商品");
        EXPECT_EQ(r.refund, R);
        if (*c.member_) {
            EXPECT_EQ(row("select hy_jf,hy_ye,hy_zje,hy_cs from jxc_hyxx where hy_sn=?", {MemberSn}), c.member_);
            // The member sale row holds the negated refund twice, the header's point figures, and
            // 0.
            EXPECT_EQ(row("select hy_je,hy_zfje,hy_bcjf,hy_jfye,hy_zhje from jxc_hyxsd where gl_djh=?", {X1}),
                      QStringList({(-R).toString(), (-R).toString(), row("select pos_bcjf from jxc_posthd"),
                                   row("select pos_jfye from jxc_posthd"), "0"})
                          .join('|'));
            EXPECT_EQ(count("jxc_hyxssp", "gl_djh=?", {X1}), 1);
            EXPECT_EQ(money("select hy_zhje from jxc_hyxx where hy_sn=?", {MemberSn}), Money(50));
        } else {
            EXPECT_EQ(count("jxc_hyxsd", "gl_djh=?", {X1}), 0);
        }
    }
}

// The sale lookup, goods by number or barcode, and what is left to return.
TEST_F(TillReturnTest, ASaleIsNeverRefundedBeyondWhatItSold)
{
    db().execSql("update jxc_goods set g_sptm='6901234567892' where g_sn=?", {G1});
    sell(S1, {{G1, "15", "3"}, {G2, "9", "1"}});
    // A header row alone with note 'gd' marks the held sale, which must not be found for a return.
    db().execSql("insert into jxc_posxsd (gl_djh,pos_xsrq,pos_yfje,pos_sfje,pos_note,a_name) "
                 "values (?,'2026-03-15 10:00:00',9,0,'gd','admin')",
                 {S2});

    // Held sales and unknown numbers are no sale to return; the typed number is trimmed.
    EXPECT_FALSE(findTillSaleForReturn(db(), S2).has_value());
    EXPECT_FALSE(findTillSaleForReturn(db(), "XS999").has_value());
    // Blanks around the typed number are trimmed before the lookup.
    const TillReturnSale s = findTillSaleForReturn(db(), " " + S1 + " ").value();
    EXPECT_EQ(s.date, "2026-03-15 09:00:00");
    EXPECT_EQ(s.guideSn, Handler);
    EXPECT_EQ(s.warehouseSn, MainWh);
    EXPECT_EQ(s.customerSn, Customer);
    EXPECT_EQ(s.card, "");

    EXPECT_EQ(add(X1, S1, "10000009").status, ReturnAddStatus::NotOnSale);
    // A barcode missing its last digit finds nothing, since only the whole code matches.
    EXPECT_EQ(add(X1, S1, "690123456789").status, ReturnAddStatus::NotOnSale);   // no part of a barcode
    // By barcode: the whole line with what is left of it.
    EXPECT_EQ(add(X1, S1, "6901234567892").status, ReturnAddStatus::Added);
    // The added line carries all 3 sold and an amount of 45 at 15.
    EXPECT_EQ(row("select pos_dj,pos_xssl,pos_sl,pos_zje,pos_zhje,pos_dzl from jxc_posthsp where gl_djh=?", {X1}),
              "15|3|3|45|45|1");
    EXPECT_EQ(scalar("select a_name||'|'||pos_xsdh from jxc_posthsp where gl_djh=?", {X1}), "收银员|" + S1);
    // The same goods again on this return: nothing left of it.
    EXPECT_EQ(add(X1, S1, "10000001").status, ReturnAddStatus::NothingLeft);
    EXPECT_EQ(count("jxc_posthsp", "gl_djh=?", {X1}), 1);
    const qint64 line = db().queryValue("select id from jxc_posthsp where gl_djh=?", {X1}).toLongLong();
    // Setting 2 reprices the line: 2 × 15 = 30 in both amounts.
    setTillReturnQuantity(db(), line, Money(2));
    EXPECT_EQ(row("select pos_sl,pos_zje,pos_zhje from jxc_posthsp where id=?", {line}), "2|30|30");
    EXPECT_EQ(tillReturnTotal(db(), X1), Money(30));
    EXPECT_EQ(tillReturnSaleOf(db(), X1), S1);
    post(X1, S1, "30");

    // A second return of the same sale takes what is left: 1.
    EXPECT_EQ(nextTillReturnNumber(db()), X2);
    EXPECT_EQ(add(X2, S1, "10000001").status, ReturnAddStatus::Added);
    // The second return sees 3 sold and 3 − 2 = 1 left, priced at 15.
    EXPECT_EQ(row("select pos_xssl,pos_sl,pos_zje from jxc_posthsp where gl_djh=?", {X2}), "3|1|15");
    // Lines stretched beyond it in the database are refused at posting, and nothing is written.
    db().execSql("update jxc_posthsp set pos_sl=2,pos_zje=30,pos_zhje=30 where gl_djh=?", {X2});
    const QStringList before = snapshotAllTables();
    try {
        post(X2, S1, "30");
        ADD_FAILURE() << "returned more than was sold";
    } catch (const DbError& e) {
        EXPECT_EQ(e.message(), TillReturnTooMuchText);
    }
    EXPECT_EQ(snapshotAllTables(), before);
    db().execSql("update jxc_posthsp set pos_sl=1,pos_zje=15,pos_zhje=15 where gl_djh=?", {X2});
    post(X2, S1, "15");
    // After 2 and then 1 are returned, the sale has nothing left.
    EXPECT_EQ(add(QStringLiteral("XT260315010003"), S1, "10000001").status, ReturnAddStatus::NothingLeft);
    // Lines of another sale are not posted against this one.
    sell(QStringLiteral("XS260315010003"), {{G1, "15", "1"}});
    // x3 holds a line taken from another sale, so posting it as a return of S1 is refused.
    const QString x3 = QStringLiteral("XT260315010003");
    add(x3, QStringLiteral("XS260315010003"), "10000001");
    EXPECT_THROW(post(x3, S1, "15"), DbError);
}

// A year-end closing of the running year takes the day's customer returns and sales from
// their own tables while the till keeps its rows: the till's next numbers go past them and
// its next return and sale are posted.
TEST_F(TillReturnTest, TheTillGoesOnAfterASameDayYearEndClosing)
{
    sell(S1, {{G1, "15", "2"}});
    EXPECT_EQ(nextTillReturnNumber(db()), X1);
    add(X1, S1, "10000001");
    db().execSql("update jxc_posthsp set pos_sl=1,pos_zje=15,pos_zhje=15 where gl_djh=?", {X1});
    post(X1, S1, "15");

    // Closing the running year on the same day empties jxc_xsthd and jxc_lsxsd, but X1 stays in
    // jxc_posthd, so numbering continues at X2.
    closeYear(db(), Today.year(), Today);
    EXPECT_EQ(count("jxc_xsthd"), 0);
    EXPECT_EQ(count("jxc_lsxsd"), 0);

    EXPECT_EQ(nextTillReturnNumber(db()), X2);
    EXPECT_EQ(tillReturnSaleOf(db(), X2), "");
    // S1 still has 1 left after the first return, so the add succeeds after closing.
    EXPECT_EQ(add(X2, S1, "10000001").status, ReturnAddStatus::Added);
    EXPECT_EQ(post(X2, S1, "15").number, X2);
    EXPECT_EQ(scalar("select group_concat(gl_djh) from (select gl_djh from jxc_posthd order by gl_djh)"),
              X1 + "," + X2);

    // The next sale number also goes past S1 although its copy in jxc_lsxsd was removed.
    EXPECT_EQ(nextTillSaleNumber(db()), S2);
    sell(S2, {{G1, "15", "1"}});
    EXPECT_EQ(count("jxc_lsxsd", "gl_djh=?", {S2}), 1);
    EXPECT_EQ(nextTillReturnNumber(db()), QStringLiteral("XT260315010003"));
    EXPECT_EQ(nextTillSaleNumber(db()), QStringLiteral("XS260315010003"));
}

// A failure part way writes nothing and leaves the lines; refusals write nothing either.
TEST_F(TillReturnTest, FailuresWriteNothing)
{
    db().execSql("update jxc_hyxx set hy_jf=120 where hy_sn=?", {MemberSn});
    // A member sale makes the posting write member rows as well, so the rollback covers them too.
    sell(S1, {{G1, "15", "2"}}, true);
    add(X1, S1, "10000001");
    const QStringList before = snapshotAllTables();
    // Inserts into jxc_goodslist fail through a trigger, dropped again by its name below, so the
    // posting breaks part way.
    breakInsertsInto("jxc_goodslist");
    EXPECT_THROW(post(X1, S1, "30"), DbError);
    db().execSql("drop trigger break_jxc_goodslist");
    // The whole posting is undone and the return's line is still there to be posted again.
    EXPECT_EQ(snapshotAllTables(), before);
    EXPECT_EQ(count("jxc_posthsp", "gl_djh=?", {X1}), 1);

    // A negative refund is refused before anything is written.
    EXPECT_THROW(post(X1, S1, "-1"), DbError);
    EXPECT_THROW(post(X2, S1, "10"), DbError);   // no lines
    EXPECT_EQ(snapshotAllTables(), before);

    post(X1, S1, "30");
    const QStringList once = snapshotAllTables();
    // Posting the same return number a second time is refused and changes nothing.
    EXPECT_THROW(post(X1, S1, "30"), DbError);   // posted already
    EXPECT_EQ(snapshotAllTables(), once);
}
