/*
 * Exercises the till-side sale helpers against a test database: goods are taken into a live sale,
 * hung into held tables, restored, listed, deleted, repriced when a member is picked, and
 * round-off amounts are checked against an operator limit. The fixture's helpers keep every sale
 * under the single number SideN1 with a fixed clock, so each test can compare row strings from
 * tillLine exactly. Hanging and restoring move rows between the live lines of jxc_lsxssp and the
 * held tables jxc_posxsd and jxc_posxssp, and the tests check that only one side holds them at a
 * time.
 */
#include "logic/base/clock.h"
#include "logic/pos/members.h"
#include "logic/pos/till_side.h"
#include "tillfixture.h"

#include <QTime>

namespace {

// The one sale number used by every test here; a held sale is hung and restored under this same
// number.
const QString SideN1 = QStringLiteral("XS260315010001");

class TillSideTest : public TillTest {
protected:
    // Passed to takeTillGoods as the current time, so results never depend on the real clock and
    // always fall on the fixture's Today.
    QDateTime now() const { return QDateTime(Today, QTime(10, 0, 0)); }

    // Quantities are strings turned into Money by m(), so decimals such as "0.5" stay exact.
    void take(const QString& goods, const char* quantity, const std::optional<TillMember>& member = std::nullopt)
    {
        takeTillGoods(db(), TillSale{SideN1, Handler, MainWh, member, {}}, goods, m(quantity), now(), "收银员");
    }
    // Flattens each row to "number:member code", so a held sale without a member reads as
    // "number:" with nothing after the colon.
    QStringList heldNumbers(const QDate& from, const QDate& to, const QString& key)
    {
        const auto [sql, params] = heldTillSalesStatement(from, to, key);
        QStringList out;
        for (const QVariantMap& r : db().selectRows(sql, params))
            out << r.value("gl_djh").toString() + ":" + r.value("hybh").toString();
        return out;
    }
    // Only the card part of pickMember's result is kept; repriceTillSale takes a MemberCard, not a
    // TillMember.
    MemberCard gold()
    {
        return pickMember(db(), Card, QString()).member;
    }
};

} // namespace

// Hang, then restore: the same number, the held values, the member code; held rows gone.
TEST_F(TillSideTest, HeldSaleComesBackIntact)
{
    take(G1, "2", goldMember());
    take(G2, "3", goldMember());
    // Hand-edits G2's line so that its restored values can only match if they come back from the
    // held rows, not from a fresh pricing.
    updateTillLine(db(), db().queryValue("select id from jxc_lsxssp where g_sn=?", {G2}).toLongLong(), Money(9),
                   m("0.5"), Money(3));
    // String snapshots taken before hanging; after the restore they must come back exactly.
    const QString g1 = tillLine(SideN1, G1);
    const QString g2 = tillLine(SideN1, G2);
    hangTillSale(db(), TillSale{SideN1, Handler, MainWh, goldMember(), {}}, "收银员");
    ASSERT_EQ(tillLines(SideN1), 0);

    // The level's rate changes while the sale is held: the held prices stay.
    db().execSql("update jxc_hyfl set hl_zk=0.5 where hl_sn=?", {GoldLevel});
    const RestoredSale r = restoreHeldTillSale(db(), SideN1);
    EXPECT_EQ(r.lines, 2);
    EXPECT_EQ(r.memberSn, MemberSn);
    EXPECT_EQ(tillLine(SideN1, G1), g1);
    EXPECT_EQ(tillLine(SideN1, G2), g2);
    // Ordering by id shows that the restored lines keep the order in which they were taken.
    EXPECT_EQ(scalar("select group_concat(g_sn) from (select g_sn from jxc_lsxssp where gl_djh=? order by id)", {SideN1}),
              G1 + "," + G2);
    EXPECT_EQ(scalar("select a_name from jxc_lsxssp where g_sn=?", {G2}), "收银员");
    EXPECT_EQ(count("jxc_posxsd"), 0);
    EXPECT_EQ(count("jxc_posxssp"), 0);
    // The member comes with its current level.
    const std::optional<TillMember> mb = tillMemberBySn(db(), r.memberSn);
    ASSERT_TRUE(mb);
    EXPECT_EQ(mb->card, Card);
    // 0.5 is the rate set while the sale was held, so the member is read fresh, while the line
    // prices above stayed as held.
    EXPECT_EQ(mb->levelRate, m("0.5"));

    // A number that is not held brings nothing back.
    EXPECT_EQ(restoreHeldTillSale(db(), SideN1).lines, 0);
    // The failed second restore leaves the two lines restored earlier in place.
    EXPECT_EQ(tillLines(SideN1), 2);
}

TEST_F(TillSideTest, RestoreIsAllOrNothing)
{
    take(G1, "2");
    hangTillSale(db(), TillSale{SideN1, Handler, MainWh, std::nullopt, {}}, "收银员");
    const QStringList before = snapshotAllTables();
    // The fault is set up after the snapshot, and the trigger is dropped before comparing, so only
    // the data left behind by the failed restore is compared.
    breakInsertsInto("jxc_lsxssp");
    EXPECT_THROW(restoreHeldTillSale(db(), SideN1), DbError);
    db().execSql("drop trigger break_jxc_lsxssp");
    EXPECT_EQ(snapshotAllTables(), before);
}

TEST_F(TillSideTest, HeldSalesListAndDeletion)
{
    const QString n2 = QStringLiteral("XS260314010001");
    take(G1, "1", goldMember());
    hangTillSale(db(), TillSale{SideN1, Handler, MainWh, goldMember(), {}}, "收银员");
    // A held sale of yesterday without a member.
    db().execSql("insert into jxc_posxsd (gl_djh,hy_sn,pos_xsrq,pos_yfje,pos_sfje,pos_note,a_name) "
                 "values (?,'','2026-03-14 23:59:59',9,0,'gd','收银员')",
                 {n2});
    db().execSql("insert into jxc_posxssp (gl_djh,g_sn,pos_dj,pos_sl,pos_zje,pos_dzl,pos_zhje) values (?,?,9,1,9,1,9)",
                 {n2, G2});
    const QDate yesterday = Today.addDays(-1);
    const struct {
        const char* name;
        QDate from;
        QDate to;
        const char* key;
        QStringList expected;
    } cases[] = {
        {"today", Today, Today, "", {SideN1 + ":" + Card}},
        {"yesterday's last second", yesterday, yesterday, "", {n2 + ":"}},
        {"both days", yesterday, Today, "", {SideN1 + ":" + Card, n2 + ":"}},
        {"member name", yesterday, Today, "王", {SideN1 + ":" + Card}},
        {"card number part", yesterday, Today, "00", {SideN1 + ":" + Card}},
        {"a wildcard is a plain character", yesterday, Today, "%", {}},
    };
    // The case name is streamed into each failure so a broken row of the table is easy to find.
    for (const auto& c : cases)
        EXPECT_EQ(heldNumbers(c.from, c.to, c.key), c.expected) << c.name;

    const auto [sql, params] = heldTillLinesStatement(SideN1);
    const QList<QVariantMap> lines = db().selectRows(sql, params);
    ASSERT_EQ(lines.size(), 1);
    // dhdj of 14.25 is the retail price 15 at the gold level's 0.95, as in the repricing cases
    // below.
    EXPECT_EQ(Money::fromVariant(lines[0].value("dhdj")), m("14.25"));

    // The return value is the count of held sales removed: 1 the first time, 0 once the number is
    // gone, and the other held sale stays.
    EXPECT_EQ(deleteHeldTillSale(db(), n2), 1);
    EXPECT_EQ(count("jxc_posxsd", "gl_djh=?", {n2}), 0);
    EXPECT_EQ(count("jxc_posxssp", "gl_djh=?", {n2}), 0);
    EXPECT_EQ(count("jxc_posxsd", "gl_djh=?", {SideN1}), 1);
    EXPECT_EQ(deleteHeldTillSale(db(), n2), 0);
}

// Picking or removing the member reprices every line from its goods.
TEST_F(TillSideTest, MemberPickRepricesEveryLine)
{
    const struct {
        const char* name;
        const char* goodsRate;     // g_dzll
        bool singleItems;          // g_dxdz
        const char* walkInRate;    // jxc_dxdz for customers without card (nullptr: none)
        const char* goldRate;      // jxc_dxdz for the gold level (nullptr: none)
        bool special;              // special 12, member special 11
        bool member;
        const char* g1;            // price|rate|discounted|quantity|amount|discounted amount
    } cases[] = {
        {"member at the level rate", "1", false, nullptr, nullptr, false, true, "15|0.95|14.25|2|28.5|28.5"},
        {"member removed: retail price", "1", false, nullptr, nullptr, false, false, "15|1|15|2|30|30"},
        {"goods discount for a walk-in", "0.9", false, nullptr, nullptr, false, false, "15|0.9|13.5|2|27|27"},
        {"level rate beats the goods discount", "0.9", false, nullptr, nullptr, false, true,
         "15|0.95|14.25|2|28.5|28.5"},
        {"single-item rate of the level", "1", true, nullptr, "0.8", false, true, "15|0.8|12|2|24|24"},
        {"single-item flag without a row keeps the level rate", "1", true, "0.7", nullptr, false, true,
         "15|0.95|14.25|2|28.5|28.5"},
        {"single-item rate for customers without card", "1", true, "0.7", "0.8", false, false,
         "15|0.7|10.5|2|21|21"},
        {"rows without the flag do not count", "1", false, "0.7", "0.8", false, false, "15|1|15|2|30|30"},
        {"member special price", "1", false, nullptr, nullptr, true, true, "11|1|11|2|22|22"},
        {"walk-in special price", "1", false, nullptr, nullptr, true, false, "12|1|12|2|24|24"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case starts from the same state: no lines, no single-item rates and the goods' own
        // flags reset.
        db().execSql("delete from jxc_lsxssp");
        db().execSql("delete from jxc_dxdz");
        db().execSql("update jxc_goods set g_dzll=1,g_dxdz=0,g_tjsp=0 where g_sn=?", {G1});
        // The line as it stood before the pick: a hand-set rate.
        take(G1, "2");
        // A rate of 0.6 (15 × 0.6 × 2 = 18) that no case expects, so every result proves the line
        // was priced from its goods again.
        db().execSql("update jxc_lsxssp set ls_dj=15,ls_dzl=0.6,ls_zje=18,ls_zhje=18 where g_sn=?", {G1});
        db().execSql("update jxc_goods set g_dzll=?,g_dxdz=? where g_sn=?",
                     {m(c.goodsRate).toVariant(), bitValue(c.singleItems), G1});
        if (c.walkInRate)
            singleItemDiscount(G1, "", c.walkInRate);
        if (c.goldRate)
            singleItemDiscount(G1, GoldLevel, c.goldRate);
        if (c.special)
            special(G1, "12", "11");
        // The 1 is the count of repriced lines; e.g. the level's single-item rate 0.8 gives 15 ×
        // 0.8 = 12, times 2 = 24.
        EXPECT_EQ(repriceTillSale(db(), SideN1, c.member ? std::optional<MemberCard>(gold()) : std::nullopt, now()), 1);
        EXPECT_EQ(tillLine(SideN1, G1), c.g1);
    }
}

TEST_F(TillSideTest, RoundOffLimit)
{
    // With no limit stored, and for an operator who does not exist, the limit is an empty Money.
    EXPECT_EQ(roundOffLimit(db(), "admin"), Money());
    db().execSql("update jxc_admin set a_zreoje=5 where a_name='admin'");
    EXPECT_EQ(roundOffLimit(db(), "admin"), Money(5));
    EXPECT_EQ(roundOffLimit(db(), "nobody"), Money());

    // Each case is (amount, limit, payable); the limit is inclusive (5 passes, 5.01 fails), an
    // amount equal to the payable passes, and -1 is refused as negative.
    const struct {
        const char* amount;
        const char* limit;
        const char* payable;
        RoundOffCheck expected;
    } cases[] = {
        {"0", "0", "39", RoundOffCheck::Accepted},
        {"0.01", "0", "39", RoundOffCheck::AboveLimit},
        {"-1", "5", "39", RoundOffCheck::Negative},
        {"5", "5", "39", RoundOffCheck::Accepted},
        {"5.01", "5", "39", RoundOffCheck::AboveLimit},
        {"4", "50", "3.5", RoundOffCheck::AbovePayable},
        {"3.5", "50", "3.5", RoundOffCheck::Accepted},
    };
    for (const auto& c : cases)
        EXPECT_EQ(checkRoundOff(m(c.amount), m(c.limit), m(c.payable)), c.expected) << c.amount << " " << c.limit;
    // The message quotes the amount it is given.
    EXPECT_EQ(roundOffMessage(RoundOffCheck::AboveLimit, m("5.5")), "您的最大抹零金额为5.5元，不能超过这一数值！");
    EXPECT_EQ(roundOffNote(m("0.5")), "抹零金额0.5元");
}
