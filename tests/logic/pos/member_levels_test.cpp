/*
 * Tests member levels and the points rule. Levels are found by the points range that holds the
 * points, and the save falls back to the level with the lowest lower bound. A level keeps its code
 * when modified and cannot be deleted while a member holds it. The points rule is kept as a single
 * row that each save replaces.
 */
#include "testdb.h"

#include "logic/pos/member_levels.h"

namespace {

// The seeded level 100001 is removed, so only A, B and C can match, with codes given in the order
// they are added.
class MemberLevelTest : public DbTest {
protected:
    // 100001 普通会员 0..0 (seed), then A 0..99, B 100..999 and C 50..150 (overlapping both).
    void threeLevels()
    {
        // The fields are name, discount, lower bound of points and upper bound of points.
        addMemberLevel(db(), {"A", Money(1), Money(0), Money(99)});
        addMemberLevel(db(), {"B", Money::parse("0.9").value(), Money(100), Money(999)});
        addMemberLevel(db(), {"C", Money::parse("0.8").value(), Money(50), Money(150)});
        db().execSql("delete from jxc_hyfl where hl_sn='100001'");
    }
};

} // namespace

// Ranges overlap, so the level with the lowest id wins. For example, 60 lies in A (0..99) and C
// (50..150) and gets A; 150 lies in B and C and gets B.
TEST_F(MemberLevelTest, PointsFindTheFirstLevelWhoseRangeHoldsThemAndTheSaveFallsBackToTheLowestBound)
{
    threeLevels();   // A 100002, B 100003, C 100004
    struct Case {
        int points;
        const char* typed;   // '' : no level holds the points
        const char* atSave;
    };
    const QList<Case> cases = {
        {0, "100002", "100002"},     {99, "100002", "100002"},    {60, "100002", "100002"},   // A before C
        {100, "100003", "100003"},   {150, "100003", "100003"},  {999, "100003", "100003"},
        {1000, "", "100002"},                                      // none: the lowest lower bound
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.points);
        EXPECT_EQ(levelForPoints(db(), Money(c.points)).value_or(QString()), QString::fromUtf8(c.typed));
        EXPECT_EQ(levelForPointsAtSave(db(), Money(c.points)), QString::fromUtf8(c.atSave));
    }
    // Equal lower bounds: the level of lowest id.
    db().execSql("update jxc_hyfl set hl_jfxx=-5");
    // All lower bounds are now equal at -5, so the tie goes to the lowest id, A.
    EXPECT_EQ(levelForPointsAtSave(db(), Money(5000)), "100002");
    db().execSql("delete from jxc_hyfl");
    // With no levels at all, the save stores "0".
    EXPECT_EQ(levelForPointsAtSave(db(), Money(5)), "0");
}

TEST_F(MemberLevelTest, LevelsKeepTheirCodeOnModifyAndAreKeptWhileAMemberHoldsThem)
{
    const QString sn = addMemberLevel(db(), {" 金卡(VIP) ", Money::parse("0.85").value(), Money(10), Money(20)});
    // The seed already holds 100001, so the first added level gets the next code.
    EXPECT_EQ(sn, "100002");
    const qint64 id = scalar("select id from jxc_hyfl where hl_sn=?", {sn}).toLongLong();
    // The row is modified by id, and its code 100002 must still find it afterwards.
    updateMemberLevel(db(), id, {"金卡", Money::parse("0.8").value(), Money(1), Money(2)});
    const std::optional<MemberLevel> level = findMemberLevel(db(), sn);
    ASSERT_TRUE(level.has_value());
    EXPECT_EQ(level->name, "金卡");
    EXPECT_EQ(level->discount, Money::parse("0.8").value());
    EXPECT_EQ(level->lowerPoints, Money(1));
    EXPECT_EQ(findMemberLevel(db(), "999999"), std::nullopt);

    db().execSql("insert into jxc_hyxx (hy_sn,hy_bh,hl_sn) values ('100001','1',?)", {sn});
    // Deletion is refused while a member row points at this level's code.
    EXPECT_FALSE(deleteMemberLevel(db(), id));
    EXPECT_EQ(count("jxc_hyfl", "hl_sn=?", {sn}), 1);
    db().execSql("delete from jxc_hyxx");
    EXPECT_TRUE(deleteMemberLevel(db(), id));
    EXPECT_EQ(count("jxc_hyfl", "hl_sn=?", {sn}), 0);
}

TEST_F(MemberLevelTest, ThePointsRuleIsOneRowReplacedWholeAndReadsAsNoPointsWithoutARow)
{
    // With no stored row, the rule reads as not stored, with NoRuleMoneyPerPoint and no
    // carry-over.
    PointsRule rule = loadPointsRule(db());
    EXPECT_FALSE(rule.stored);
    EXPECT_EQ(rule.moneyPerPoint, Money(NoRuleMoneyPerPoint));
    EXPECT_FALSE(rule.carryOver);

    savePointsRule(db(), Money(10), true);
    savePointsRule(db(), Money(20), false);
    // Two saves still leave a single row, and that row has jf_ksje 0.
    EXPECT_EQ(count("jxc_jfsz"), 1);
    EXPECT_EQ(count("jxc_jfsz", "jf_ksje=0"), 1);
    rule = loadPointsRule(db());
    EXPECT_TRUE(rule.stored);
    EXPECT_EQ(rule.moneyPerPoint, Money(20));
    EXPECT_FALSE(rule.carryOver);
    savePointsRule(db(), Money(5), true);
    EXPECT_TRUE(loadPointsRule(db()).carryOver);
}
