/*
 * Tests adding, modifying, deleting, listing and picking members. Saves trim the card number and
 * text fields, store only a hash of any password, and take the level from the points when the
 * level follows them. Refusals are checked in order: first a taken card, then a missing level. The
 * list and history tests run the statement and parameters returned by memberListStatement and
 * memberHistoryStatement. pickMember is the till's lookup by card and password, and it refuses an
 * expired or disabled member.
 */
#include "testdb.h"

#include "logic/core/passwords.h"
#include "logic/pos/member_levels.h"
#include "logic/pos/members.h"

namespace {

// The two levels added here get 100002 and 100003 after the seeded 100001.
class MemberTest : public DbTest {
protected:
    // Levels: 100001 普通会员 0..0 (seed), 100002 银卡 1..99, 100003 金卡 100..999.
    void SetUp() override
    {
        DbTest::SetUp();
        addMemberLevel(db(), {"银卡", Money(1), Money(1), Money(99)});
        addMemberLevel(db(), {"金卡", Money::parse("0.8").value(), Money(100), Money(999)});
    }
    // A member on level 100002, whose level does not follow the points, joined on the test's date,
    // 2026-03-15.
    static MemberInput member(const QString& card, const QString& name = QStringLiteral("王五"))
    {
        MemberInput in;
        in.cardNumber = card;
        in.name = name;
        in.levelSn = QStringLiteral("100002");
        in.followsPoints = false;
        in.joined = QDate(2026, 3, 15);
        return in;
    }
    QVariantMap row(const QString& sn) { return db().selectRows("select * from jxc_hyxx where hy_sn=?", {sn}).value(0); }
    // memberListStatement returns the SQL and its parameters as a pair, and the result is the
    // listed names in order.
    QStringList listed(const QString& key = {})
    {
        const auto st = memberListStatement(key);
        QStringList out;
        for (const QVariantMap& r : db().selectRows(st.first, st.second))
            out << r["hy_name"].toString();
        return out;
    }
};

} // namespace

TEST_F(MemberTest, AddStoresNormalisedTextsAHashedPasswordAndTheLevelOfThePoints)
{
    // Card and name are trimmed, and the name's ASCII apostrophe is stored as a typographic one.
    MemberInput in = member(" 0012 ", " 李(四)'s ");
    in.phone = " 138-0000 ";
    in.note = " 常客 ";
    in.points = Money(150);
    // 150 points fall in 100..999, so the stored level is 金卡, 100003, and not the chosen 100002.
    in.followsPoints = true;            // the level follows the points: 金卡
    in.hasExpiry = true;
    in.expiry = QDate(2026, 12, 31);
    in.birthday = QDate();              // no birthday
    in.password = " pw-1 ";
    QString sn;
    ASSERT_EQ(addMember(db(), in, &sn), MemberSave::Done);
    EXPECT_EQ(sn, "100001");
    const QVariantMap r = row(sn);
    EXPECT_EQ(r["hy_bh"].toString(), "0012");             // a text: leading zeros kept
    EXPECT_EQ(r["hy_name"].toString(), "李(四)‘s");
    EXPECT_EQ(r["hy_tele"].toString(), " 138-0000 ");     // untrimmed, operators kept
    EXPECT_EQ(r["hy_note"].toString(), "常客");
    EXPECT_EQ(r["hl_sn"].toString(), "100003");
    EXPECT_EQ(r["hy_dqrq"].toString(), "2026-12-31");
    // An invalid birthday date is stored as an empty string.
    EXPECT_EQ(r["hy_sr"].toString(), "");
    EXPECT_EQ(r["hy_jrrq"].toString(), "2026-03-15");
    for (const char* bit : {"hy_status", "hy_qx", "hy_sj"})
        EXPECT_TRUE(bitIsSet(r[bit])) << bit;
    // hy_cg is left clear while the other three bits are set.
    EXPECT_FALSE(bitIsSet(r["hy_cg"]));
    for (const char* zero : {"hy_zje", "hy_ye", "hy_cs", "hy_zhje"})
        EXPECT_EQ(r[zero].toDouble(), 0.0) << zero;
    // The password is kept as a hash that the shared routine verifies.
    const QString stored = r["hy_mm"].toString();
    EXPECT_NE(stored, "pw-1");
    EXPECT_FALSE(stored.contains("pw-1"));
    EXPECT_TRUE(passwordMatches(stored, "pw-1"));
    EXPECT_FALSE(passwordMatches(stored, "pw-2"));

    // Without a password nothing is stored; the expiry is stored only with its box.
    MemberInput plain = member("13");
    // hasExpiry is still false, so this date must not be stored.
    plain.expiry = QDate(2027, 1, 1);
    ASSERT_EQ(addMember(db(), plain, &sn), MemberSave::Done);
    EXPECT_EQ(row(sn)["hy_mm"].toString(), "");
    EXPECT_EQ(row(sn)["hy_dqrq"].toString(), "");
    EXPECT_EQ(row(sn)["hl_sn"].toString(), "100002");   // the chosen level
}

TEST_F(MemberTest, SavesAreRefusedForATakenCardThenForAMissingLevel)
{
    ASSERT_EQ(addMember(db(), member("7001")), MemberSave::Done);
    MemberInput noLevel = member(" 7001 ");
    noLevel.levelSn.clear();
    // " 7001 " trims to a taken card, and that refusal comes before the missing level.
    EXPECT_EQ(addMember(db(), noLevel), MemberSave::DuplicateCard);   // the card is checked first
    noLevel.cardNumber = "7002";
    EXPECT_EQ(addMember(db(), noLevel), MemberSave::NoLevel);
    // Neither refused save wrote a row.
    EXPECT_EQ(count("jxc_hyxx"), 1);
    EXPECT_EQ(memberSaveMessage(MemberSave::DuplicateCard), "会员编号不能重复！");
    EXPECT_EQ(memberSaveMessage(MemberSave::NoLevel), "会员级别必须填写！");

    ASSERT_EQ(addMember(db(), member("7003")), MemberSave::Done);   // 100002
    EXPECT_EQ(updateMember(db(), "100002", member("7001")), MemberSave::DuplicateCard);
    // A member may keep its own card number on modify.
    EXPECT_EQ(updateMember(db(), "100002", member("7003", "改名")), MemberSave::Done);   // its own card
    EXPECT_EQ(row("100002")["hy_name"].toString(), "改名");
    // Modifying a member number with no row gives NoMember.
    EXPECT_EQ(updateMember(db(), "999999", member("7009")), MemberSave::NoMember);
}

TEST_F(MemberTest, ModifyKeepsThePasswordWhenNoneIsTypedAndNeverTouchesTheTillFigures)
{
    MemberInput in = member("8001");
    in.password = "old";
    ASSERT_EQ(addMember(db(), in), MemberSave::Done);
    db().execSql("update jxc_hyxx set hy_zje=500,hy_ye=7,hy_cs=3,hy_zhje=88");
    const QString oldHash = row("100001")["hy_mm"].toString();

    // A password of spaces only counts as no password, so the stored hash is kept.
    in.password = "   ";
    in.name = "新名";
    ASSERT_EQ(updateMember(db(), "100001", in), MemberSave::Done);
    EXPECT_EQ(row("100001")["hy_mm"].toString(), oldHash);
    in.password = "new";
    ASSERT_EQ(updateMember(db(), "100001", in), MemberSave::Done);
    EXPECT_TRUE(passwordMatches(row("100001")["hy_mm"].toString(), "new"));
    EXPECT_FALSE(passwordMatches(row("100001")["hy_mm"].toString(), "old"));
    EXPECT_EQ(scalar("select hy_zje||','||hy_ye||','||hy_cs||','||hy_zhje from jxc_hyxx"), "500.0,7.0,3,88.0");
}

TEST_F(MemberTest, ATillSaleKeepsAMemberGiftsAndTopUpsDoNot)
{
    ASSERT_EQ(addMember(db(), member("1")), MemberSave::Done);
    ASSERT_EQ(addMember(db(), member("2")), MemberSave::Done);
    // A held till sale ('gd') still refers to 100001, and that keeps the member.
    db().execSql("insert into jxc_posxsd (gl_djh,hy_sn,pos_note) values ('XS2603150100011','100001','gd')");   // held
    db().execSql("insert into jxc_dhd (gl_djh,hy_sn) values ('DH260315010001','100002')");
    db().execSql("insert into jxc_czxf (hy_sn,xf_je) values ('100002',10)");
    EXPECT_FALSE(deleteMember(db(), "100001"));
    // An exchange header and a top-up row do not block deleting 100002.
    EXPECT_TRUE(deleteMember(db(), "100002"));
    EXPECT_EQ(scalar("select group_concat(hy_sn) from jxc_hyxx"), "100001");
}

TEST_F(MemberTest, TheListJoinsLevelsAndFindsTheTextTypedOrNormalised)
{
    MemberInput a = member("5001", "张(三)");
    a.phone = "0755-88";
    ASSERT_EQ(addMember(db(), a), MemberSave::Done);
    MemberInput b = member("5002", "李四");
    b.levelSn = "100003";
    ASSERT_EQ(addMember(db(), b), MemberSave::Done);
    MemberInput orphan = member("5003", "无级别");
    ASSERT_EQ(addMember(db(), orphan), MemberSave::Done);
    // Level '0' matches no level row, so this member is left out of the list.
    db().execSql("update jxc_hyxx set hl_sn='0' where hy_bh='5003'");

    // Newest first puts 李四 before 张(三).
    EXPECT_EQ(listed(), (QStringList{"李四", "张(三)"}));   // newest first; no level, not listed
    struct Case {
        const char* key;
        QStringList names;
    };
    // "500" matches the card numbers 5001 and 5002 but not the unlisted 5003, and "%" matches only
    // a literal percent sign.
    const QList<Case> cases = {
        {"金卡", {"李四"}},          // level name
        {"500", {"李四", "张(三)"}},  // card number
        {"0755-8", {"张(三)"}},      // phone stored with its operators
        {"(三)", {"张(三)"}},
        {"%", {}},                   // a wildcard is just a character
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.key);
        EXPECT_EQ(listed(QString::fromUtf8(c.key)), c.names);
    }
    // The data module's member list starts on the same statement.
    EXPECT_EQ(F_DataModule->query("Q_Hyxx").statement(), memberListStatement().first);
}

TEST_F(MemberTest, HistoryJoinsTillDocumentsAndGiftExchangesOfTheMemberAndPeriod)
{
    // Each sale is paid fully in cash, earns amount / 10 points, and leaves a points balance of
    // 50.
    const auto sale = [&](const QString& number, const QString& sn, const QString& time, double amount) {
        db().execSql("insert into jxc_hyxsd (gl_djh,hy_sn,hy_xsrq,hy_je,hy_xj,hy_czk,hy_yhk,hy_djq,hy_bcjf,hy_jfye,"
                     "a_name,hy_note) values (?,?,?,?,?,0,0,0,?,50,'admin','')",
                     {number, sn, time, amount, amount, amount / 10});
    };
    sale("XS260315010001", "100001", "2026-03-15 09:00:00", 30);
    sale("XS260315010001", "100001", "2026-03-15 09:00:00", 30);   // the same row twice: shown once
    sale("XS260314010001", "100001", "2026-03-14 23:59:59", 20);   // the day before
    sale("XS260315010002", "100002", "2026-03-15 09:30:00", 40);   // another member
    db().execSql("insert into jxc_dhd (gl_djh,hy_sn,dh_dhrq,dh_jf,a_name) values "
                 "('DH260315010001','100001','2026-03-15 11:00:00',12,'admin')");

    const auto st = memberHistoryStatement("100001", QDate(2026, 3, 15), QDate(2026, 3, 15));
    const auto rows = db().selectRows(st.first, st.second);
    // Only the 15th is included: one copy of the duplicated sale plus the exchange. The 14th and
    // the other member are left out.
    ASSERT_EQ(rows.size(), 2);
    EXPECT_EQ(rows[0]["gl_djh"].toString(), "DH260315010001");   // latest first
    // The exchange's 12 points are shown as -12 in bcjf, with an amount of 0.
    EXPECT_EQ(rows[0]["bcjf"].toDouble(), -12.0);
    EXPECT_EQ(rows[0]["dnote"].toString(), "兑换赠品");
    EXPECT_EQ(rows[0]["je"].toDouble(), 0.0);
    EXPECT_EQ(rows[1]["gl_djh"].toString(), "XS260315010001");
    EXPECT_EQ(rows[1]["je"].toDouble(), 30.0);
    EXPECT_EQ(rows[1]["jfye"].toDouble(), 50.0);

    const auto two = memberHistoryStatement("100001", QDate(2026, 3, 14), QDate(2026, 3, 15));
    // Widening the period to the 14th adds that sale, making 3 rows, while the duplicate still
    // counts once.
    EXPECT_EQ(db().selectRows(two.first, two.second).size(), 3);
}

TEST_F(MemberTest, TheTillPicksAnEnabledUnexpiredMemberByCardAndPassword)
{
    MemberInput in = member("9001", "会员甲");
    in.password = "1234";
    in.hasExpiry = true;
    // An expiry date equal to today is still accepted.
    in.expiry = QDate(2026, 3, 15);   // today: still usable
    ASSERT_EQ(addMember(db(), in), MemberSave::Done);
    ASSERT_EQ(addMember(db(), member("9002", "无密码")), MemberSave::Done);
    db().execSql("update jxc_hyxx set hy_zhje=66.5,hy_jf=12 where hy_bh='9001'");

    using S = MemberPickStatus;
    struct Case {
        const char* card;
        const char* password;
        S status;
        const char* name;
    };
    // A member with a password needs that password. A member without one needs an empty one. An
    // unknown or empty card gets the same status as a wrong password.
    const QList<Case> cases = {
        {" 9001 ", "1234", S::Found, "会员甲"},
        {"9001", "1235", S::WrongCardOrPassword, ""},
        {"9001", "", S::WrongCardOrPassword, ""},
        {"9002", "", S::Found, "无密码"},
        {"9002", "x", S::WrongCardOrPassword, ""},
        {"9999", "", S::WrongCardOrPassword, ""},
        {"", "", S::WrongCardOrPassword, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.card) + "/" + c.password);
        const MemberPick pick = pickMember(db(), QString::fromUtf8(c.card), QString::fromUtf8(c.password));
        EXPECT_EQ(pick.status, c.status);
        if (c.status == S::Found) {
            EXPECT_EQ(pick.member.name, QString::fromUtf8(c.name));
        }
    }
    const MemberPick found = pickMember(db(), "9001", "1234");
    EXPECT_EQ(found.member.sn, "100001");
    EXPECT_EQ(found.member.levelName, "银卡");
    EXPECT_EQ(found.member.discount, Money(1));
    EXPECT_EQ(found.member.balance, Money::parse("66.5").value());
    EXPECT_EQ(found.member.points, Money(12));

    db().execSql("update jxc_hyxx set hy_dqrq='2026-03-14' where hy_bh='9001'");
    // An expiry of yesterday gives Expired and not a password failure.
    EXPECT_EQ(pickMember(db(), "9001", "1234").status, S::Expired);
    db().execSql("update jxc_hyxx set hy_status=0 where hy_bh='9002'");
    // A disabled member is reported as WrongCardOrPassword, even with the right (empty) password.
    EXPECT_EQ(pickMember(db(), "9002", "").status, S::WrongCardOrPassword);
}
