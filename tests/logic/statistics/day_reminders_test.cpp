/*
 * Tests the queries and writes behind goods and collection reminders against a test database. The
 * fixture seeds two goods and one operator. rule() stores a goods reminder row in jxc_tx, and
 * due() runs goodsRemindersStatement for a period and keyword, returning each listed row's note in
 * result order so that expectations compare whole ordered lists. Further tests save each reminder
 * mode and read it back, check how targets and missing masters shape the rows, list unpaid sales
 * due for collection, and flip the start-up popup switch.
 */
#include "logic/base/clock.h"
#include "logic/statistics/day_reminders.h"
#include "testdb.h"

// The clock stands on Sunday 2026-03-15 (weekday 7, day "15").
class DayRemindersTest : public DbTest {
protected:
    void SetUp() override
    {
        DbTest::SetUp();
        // The second goods, named 演唱会 with short code YCH, is what the keyword checks below find
        // by name, short code or code.
        db().execSql("insert into jxc_goods (g_sn,g_name,g_jm,dw_name,g_jy) values "
                     "('10000001','测试影碟','CSYD','张',0),('10000002','演唱会','YCH','张',0)");
        // Operator 100002 lets a rule aimed at that code show the name 张三, while a target with no
        // row here drops its rule.
        db().execSql("insert into jxc_admin (a_sn,a_name,r_sn,a_pwd) values ('100002','张三','100001','')");
    }
    // The target defaults to "-1", which the listing shows as 全体人员, and the added date defaults to
    // 2026-03-01, which sets the order of the listed rows.
    void rule(const QString& note, int mode, const QString& when, const QString& target = "-1",
              const QString& goods = "10000001", const QString& added = "2026-03-01")
    {
        db().execSql("insert into jxc_tx (g_sn,tx_dx,tx_fs,tx_sj,tx_note,tx_tjsj,a_name,tx_lb) "
                     "values (?,?,?,?,?,?,'admin',0)",
                     {goods, target, mode, when, note, added});
    }
    QStringList due(const DateRange& period, const QString& key = {})
    {
        // Today is passed apart from the period because, over short periods, weekly and monthly
        // rules are judged by today's weekday and day rather than by the period's dates.
        const SqlStatement s = goodsRemindersStatement(key, period, Clock::today());
        QStringList out;
        for (const QVariantMap& r : db().selectRows(s.sql, s.params))
            out << r["tx_note"].toString();
        return out;
    }
    static DateRange days(const char* from, const char* to)
    {
        return {QDate::fromString(from, Qt::ISODate), QDate::fromString(to, Qt::ISODate)};
    }
};

TEST_F(DayRemindersTest, TheDueRuleOverOneFixedDate)
{
    // Each rule's when-text follows its mode: a date for mode 1, 程序启动时 for mode 2, 每周 plus weekday
    // numbers for mode 3, and 每月 plus a day for mode 4.
    rule("once today", 1, "2026-03-15");
    rule("once yesterday", 1, "2026-03-14");
    rule("daily", 2, "程序启动时");
    rule("weekly on", 3, "每周1,7");
    rule("weekly off", 3, "每周2,6");
    rule("weekly none", 3, "");
    rule("monthly on", 4, "每月15日");
    rule("monthly off", 4, "每月31日");

    struct Case {
        const char* name;
        DateRange period;
        QStringList expected;
    };
    // Take the one-day period 2026-03-14, a Saturday (weekday 6): "weekly off" holds 6 but is left
    // out, while "weekly on" stays, so the weekly check used today's Sunday. The six-day span
    // 03-09..03-15 behaves the same way, but the seven-day span lists every weekly rule, even the
    // empty one. Only the all-time span also lists "monthly off".
    const QList<Case> cases = {
        {"today", days("2026-03-15", "2026-03-15"), {"once today", "daily", "weekly on", "monthly on"}},
        {"yesterday", days("2026-03-14", "2026-03-14"), {"once yesterday", "daily", "weekly on", "monthly on"}},
        // 最近七天: seven days apart, every weekly rule; the monthly ones still by today's day.
        {"last seven days", datePresetRange(DatePreset::LastSevenDays),
         {"once today", "once yesterday", "daily", "weekly on", "weekly off", "weekly none", "monthly on"}},
        {"six days apart", days("2026-03-09", "2026-03-15"),
         {"once today", "once yesterday", "daily", "weekly on", "monthly on"}},
        // The span counts whichever date comes first.
        {"reversed", days("2026-03-15", "2026-03-01"), {"daily", "weekly on", "weekly off", "weekly none", "monthly on"}},
        {"all time", datePresetRange(DatePreset::AllTime),
         {"once today", "once yesterday", "daily", "weekly on", "weekly off", "weekly none", "monthly on",
          "monthly off"}},
    };
    // In the reversed case the once rules drop out while every weekly rule is listed; each case's
    // name goes into its failure message.
    for (const Case& c : cases)
        EXPECT_EQ(due(c.period), c.expected) << c.name;

    // The keyword narrows every mode: goods code, name, short code or content.
    rule("换片提醒", 2, "程序启动时", "-1", "10000002");
    const DateRange today = days("2026-03-15", "2026-03-15");
    EXPECT_EQ(due(today, "演唱"), QStringList{"换片提醒"});
    // Lower-case "ych" still finds the short code YCH.
    EXPECT_EQ(due(today, "ych"), QStringList{"换片提醒"});
    EXPECT_EQ(due(today, "10000002"), QStringList{"换片提醒"});
    EXPECT_EQ(due(today, "换片"), QStringList{"换片提醒"});
    // Of the three weekly notes only "weekly on" is due today, so "week" leaves one row: the
    // keyword narrows the due list and never widens it.
    EXPECT_EQ(due(today, "week").size(), 1);
}

TEST_F(DayRemindersTest, TargetsAndGoneRows)
{
    rule("everyone", 2, "程序启动时", "-1", "10000001", "2026-03-02");
    rule("zhang", 2, "程序启动时", "100002", "10000001", "2026-03-01");
    rule("gone operator", 2, "程序启动时", "100009");
    rule("gone goods", 2, "程序启动时", "-1", "10000009");
    // A target with no operator row (100009) and a goods with no goods row (10000009) each drop
    // their rule from the listing, yet the count below shows that all four rows remain stored.
    const SqlStatement s = goodsRemindersStatement({}, datePresetRange(DatePreset::Today), Clock::today());
    const QList<QVariantMap> rows = db().selectRows(s.sql, s.params);
    ASSERT_EQ(rows.size(), 2);
    // Oldest added first, each with its target's name.
    EXPECT_EQ(rows[0]["txdx"].toString(), "张三");
    // "zhang" was added on 03-01 and "everyone" on 03-02, so zhang comes first, and the target
    // "-1" reads as 全体人员.
    EXPECT_EQ(rows[1]["txdx"].toString(), "全体人员");
    EXPECT_EQ(rows[1]["g_name"].toString(), "测试影碟");
    EXPECT_EQ(count("jxc_tx"), 4);
}

TEST_F(DayRemindersTest, SavingEachMode)
{
    struct Case {
        ReminderMode mode;
        QString when;
    };
    GoodsReminder r;
    // Goods code and note are trimmed on save, and the note's half-width ? becomes full-width ？
    // while the half-width brackets stay.
    r.goods = " 10000001 ";
    r.note = "  到货(补货)?  ";
    r.date = QDate(2026, 4, 2);
    // Weekdays are stored sorted without duplicates, so {5,1,3,3} becomes 每周1,3,5; day 5 is stored
    // padded as 每月05日.
    r.weekdays = {5, 1, 3, 3};
    r.day = 5;
    r.target = "100002";
    const QList<Case> cases = {{ReminderMode::Once, "2026-04-02"},
                               {ReminderMode::Daily, "程序启动时"},
                               {ReminderMode::Weekly, "每周1,3,5"},
                               {ReminderMode::Monthly, "每月05日"}};
    for (const Case& c : cases) {
        r.mode = c.mode;
        // The same reminder is saved once per mode, so each row differs only in tx_fs and tx_sj;
        // tx_tjsj takes today's date and a_name the name passed in.
        const qint64 id = addGoodsReminder(db(), r, "admin");
        const QVariantMap row = db().selectRows("select * from jxc_tx where id=?", {id}).value(0);
        EXPECT_EQ(row["tx_fs"].toInt(), int(c.mode));
        EXPECT_EQ(row["tx_sj"].toString(), c.when);
        EXPECT_EQ(row["tx_dx"].toString(), "100002");
        EXPECT_EQ(row["g_sn"].toString(), "10000001");
        EXPECT_EQ(row["tx_note"].toString(), "到货(补货)？");
        EXPECT_EQ(row["tx_lb"].toInt(), 0);
        EXPECT_EQ(row["tx_tjsj"].toString(), "2026-03-15");
        EXPECT_EQ(row["a_name"].toString(), "admin");

        // Read back as the modify dialog does.
        GoodsReminder back;
        back.mode = c.mode;
        readReminderWhen(back, c.when);
        if (c.mode == ReminderMode::Weekly) {
            EXPECT_EQ(back.weekdays, (QList<int>{1, 3, 5}));
        } else if (c.mode == ReminderMode::Monthly) {
            EXPECT_EQ(back.day, 5);
        } else if (c.mode == ReminderMode::Once) {
            EXPECT_EQ(back.date, QDate(2026, 4, 2));
        }
    }
    // A weekly rule without a day and an empty date are stored as the empty text.
    r.mode = ReminderMode::Weekly;
    r.weekdays.clear();
    EXPECT_EQ(reminderWhenText(r), "");
    r.mode = ReminderMode::Once;
    r.date = QDate();
    EXPECT_EQ(reminderWhenText(r), "");

    // A change keeps the day it was added; a deletion removes the row.
    db().execSql("update jxc_tx set tx_tjsj='2026-01-01'");
    const qint64 id = db().queryValue("select min(id) from jxc_tx").toLongLong();
    r.id = id;
    r.mode = ReminderMode::Daily;
    r.target = EveryoneTarget;
    // EveryoneTarget is stored as "-1", and a_name becomes the updating name 经理.
    updateGoodsReminder(db(), r, "经理");
    EXPECT_EQ(scalar("select tx_fs||'|'||tx_sj||'|'||tx_dx||'|'||tx_tjsj||'|'||a_name from jxc_tx where id=?", {id}),
              "2|程序启动时|-1|2026-01-01|经理");
    deleteGoodsReminder(db(), id);
    EXPECT_EQ(count("jxc_tx", "id=?", {id}), 0);
}

TEST_F(DayRemindersTest, CollectionsAndTheStartUpSwitch)
{
    db().execSql("insert into jxc_khxx (kh_sn,kh_name,kh_forbid) values ('100011','甲客户',0),('100012','乙客户',0)");
    db().execSql("insert into jxc_user (u_sn,u_name) values ('1001','李四')");
    // Every sale gets a fixed ls_yhje of 2, and its reminder date goes into ls_ckrq, where an
    // empty date is stored as ''.
    auto sale = [&](const char* number, const char* customer, const char* remind, int due, int paid) {
        db().execSql("insert into jxc_lsxsd (gl_djh,kh_sn,u_sn,ls_xsrq,ls_yfje,ls_sfje,ls_yhje,ls_ckrq,ls_note) "
                     "values (?,?,'1001','2026-03-01',?,?,2,?,'')",
                     {number, customer, due, paid, remind});
        return db().lastInsertId();
    };
    const qint64 owed = sale("XS260301010001", "100011", "2026-03-15", 100, 40);
    sale("XS260301010002", "100011", "2026-03-15", 100, 100);   // paid up
    sale("XS260301010003", "100011", "", 100, 0);               // no reminder date
    sale("XS260301010004", "100012", "2026-03-15", 50, 0);
    sale("XS260301010005", "100012", "2026-03-16", 50, 0);
    auto numbers = [&](const SqlStatement& s) {
        QStringList out;
        for (const QVariantMap& r : db().selectRows(s.sql, s.params))
            out << r["gl_djh"].toString();
        return out;
    };
    const DateRange today = datePresetRange(DatePreset::Today);
    // Only sales with an unpaid balance and a reminder date inside today are listed: 002 is paid
    // up, 003 has no date and 005 falls on 03-16, which leaves 001 and 004.
    EXPECT_EQ(numbers(collectionRemindersStatement(today, {})), (QStringList{"XS260301010004", "XS260301010001"}));
    EXPECT_EQ(numbers(collectionRemindersStatement(today, "100011")), QStringList{"XS260301010001"});
    const SqlStatement s = collectionRemindersStatement(today, "100011");
    const QVariantMap first = db().selectRows(s.sql, s.params).value(0);
    // yfje 102 matches the due 100 plus the 2 in ls_yhje, while wfje is 100 − 40 = 60, taken
    // against the due amount alone.
    EXPECT_EQ(first["yfje"].toDouble(), 102);
    EXPECT_EQ(first["wfje"].toDouble(), 60);
    EXPECT_EQ(first["kh_name"].toString(), "甲客户");
    EXPECT_EQ(first["u_name"].toString(), "李四");

    // A moved date takes the sale off today's list, unless it is kept until the next search.
    setCollectionDate(db(), owed, "");
    EXPECT_EQ(numbers(collectionRemindersStatement(today, "100011")), QStringList{});
    EXPECT_EQ(numbers(collectionRemindersStatement(today, "100011", {owed})), QStringList{"XS260301010001"});

    // reminderPopupOff reads t_sjtx as on when it holds "1", and setReminderPopupOff writes "1" or
    // "0".
    EXPECT_TRUE(reminderPopupOff(db()));   // the seed keeps "1"
    setReminderPopupOff(db(), false);
    EXPECT_EQ(scalar("select t_sjtx from jxc_txdisp"), "0");
    EXPECT_FALSE(reminderPopupOff(db()));
    setReminderPopupOff(db(), true);
    EXPECT_EQ(scalar("select t_sjtx from jxc_txdisp"), "1");
}
