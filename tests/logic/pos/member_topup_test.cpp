/*
 * Tests topping up member balances. One call credits the same amount to each listed member, adds
 * it to the cash account, and writes a top-up row and a cash journal row per member. Any failure
 * undoes the whole call, including members already credited.
 */
#include "testdb.h"

#include "logic/pos/member_topup.h"

namespace {

class TopUpTest : public DbTest {
protected:
    void SetUp() override
    {
        DbTest::SetUp();
        // The card number hy_bh is the last two characters of the member number, giving "01" and
        // "02".
        for (const auto& [sn, name, balance] : {std::tuple{"100001", "甲", 10.5}, std::tuple{"100002", "乙", 0.0}})
            db().execSql("insert into jxc_hyxx (hy_sn,hy_bh,hy_name,hl_sn,hy_zhje) values (?,?,?,'100001',?)",
                         {sn, QString(sn).right(2), name, balance});
        // The cash account starts at 1000 so the additions can be checked.
        db().execSql("update jxc_yhzh set yh_zje=1000 where yh_name='现金'");
    }
    Money balance(const QString& sn)
    {
        return Money::fromVariant(db().queryValue("select hy_zhje from jxc_hyxx where hy_sn=?", {sn}));
    }
    Money cash() { return Money::fromVariant(db().queryValue("select yh_zje from jxc_yhzh where yh_name='现金'")); }
};

} // namespace

TEST_F(TopUpTest, EachMemberGetsTheAmountItsTopUpRowAndACashJournalRow)
{
    const Money a = Money::parse("100.5").value();
    topUpMembers(db(), {"100001", "100002"}, a);

    // 10.5 + 100.5 = 111.
    EXPECT_EQ(balance("100001"), Money(111));
    EXPECT_EQ(balance("100002"), a);
    // The cash account receives one credit per member: 1000 + 2 × 100.5 = 1201.
    EXPECT_EQ(cash(), Money(1201));
    const auto topUps = db().selectRows("select * from jxc_czxf order by id");
    ASSERT_EQ(topUps.size(), 2);
    for (const QVariantMap& r : topUps) {
        EXPECT_EQ(Money::fromVariant(r["xf_je"]), a);
        EXPECT_EQ(r["hy_rq"].toString(), "2026-03-15");
        EXPECT_EQ(r["a_admin"].toString(), "admin");
        EXPECT_EQ(r["hy_bz"].toString(), "(续费)储值金额为:100.5");
    }
    const auto journal = db().selectRows("select * from jxc_xjyh order by id");
    ASSERT_EQ(journal.size(), 2);
    // Journal rows follow the order of the members passed, with the member number stored in
    // ghs_sn.
    EXPECT_EQ(journal[0]["ghs_sn"].toString(), "100001");
    EXPECT_EQ(journal[0]["ghs_name"].toString(), "甲");
    EXPECT_EQ(journal[1]["ghs_name"].toString(), "乙");
    for (const QVariantMap& r : journal) {
        EXPECT_EQ(r["xj_rq"].toString(), "2026-03-15");
        EXPECT_EQ(r["xj_dlx"].toString(), "会员续费");
        EXPECT_EQ(Money::fromVariant(r["xj_je"]), a);
        EXPECT_EQ(r["xj_kmmc"].toString(), "现金");
        EXPECT_EQ(r["u_name"].toString(), "admin");
        EXPECT_EQ(r["a_name"].toString(), "admin");
        EXPECT_EQ(r["xj_note"].toString(), "(续费)储值金额为:100.5");
        EXPECT_EQ(r["gl_djh"].toString(), "");
        EXPECT_EQ(r["ck_name"].toString(), "");
    }
}

TEST_F(TopUpTest, AFailedTopUpWritesNothingForAnyMember)
{
    // A member that is gone after the first one was topped up.
    EXPECT_THROW(topUpMembers(db(), {"100001", "999999"}, Money(50)), DbError);
    // A book that refuses its row half-way.
    db().execSql("create trigger no_journal before insert on jxc_xjyh when new.ghs_sn='100002' "
                 "begin select raise(abort,'refused'); end");
    // The trigger refuses only the second member's journal row, so the first member's work has to
    // be undone.
    EXPECT_THROW(topUpMembers(db(), {"100001", "100002"}, Money(50)), DbError);
    // No amount.
    EXPECT_THROW(topUpMembers(db(), {"100001"}, Money()), DbError);

    // After three failed calls, every balance, the cash account and both tables are as seeded.
    EXPECT_EQ(balance("100001"), Money::parse("10.5").value());
    EXPECT_EQ(balance("100002"), Money());
    EXPECT_EQ(cash(), Money(1000));
    EXPECT_EQ(count("jxc_czxf"), 0);
    EXPECT_EQ(count("jxc_xjyh"), 0);
}
