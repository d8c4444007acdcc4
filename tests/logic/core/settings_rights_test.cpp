/*
 * Tests for the global application state: parsing of setting flags, loading company, option and
 * backup settings from the database, role rights read by column and position, the command
 * catalogue with its refusal texts, operation logging, and resetting state. The StateTest fixture
 * builds the test database first and then clears every global, so no test sees values left by an
 * earlier one. Rights checks read the current role from the database on each call, so the tests
 * change rows between checks and expect the next call to follow them.
 */
#include "logic/core/appstate.h"
#include "logic/core/oplog.h"
#include "logic/core/rights.h"
#include "logic/core/settings.h"

#include "testdb.h"

#include <QSet>

class StateTest : public DbTest {
protected:
    void SetUp() override
    {
        DbTest::SetUp();
        // Settings and the current role are globals that outlive a test, so they are emptied after
        // the database is ready.
        resetApplicationState();
    }
    // Only cggl varies. xsgl is NULL, kcgl is empty, tjgl grants position 1, rcgl grants position
    // 13 only, and qtcz grants positions 1 to 15.
    void addRole(const QString& sn, const QString& cggl)
    {
        db().execSql("insert into jxc_role (r_sn,r_name,cggl,xsgl,kcgl,tjgl,rcgl,qtcz) values (?,?,?,?,?,?,?,?)",
                     {sn, "测试角色", cggl, QVariant(), "", "1", "0000000000001", "111111111111111"});
    }
};

// Only "0" and "False" turn a flag off. Empty text, "-1" and any other text count as on.
TEST(SettingFlag, OffOnlyForZeroAndFalse)
{
    const std::pair<const char*, bool> cases[] = {
        {"", true}, {"True", true}, {"1", true}, {"0", false}, {"False", false}, {"-1", true},
    };
    for (const auto& [text, on] : cases)
        EXPECT_EQ(settingIsOn(text), on) << text;
}

TEST_F(StateTest, LoadSettingsFromTheSeedRows)
{
    loadSettings(db());
    EXPECT_EQ(CompanyName, scalar("select c_name from jxc_company"));
    EXPECT_EQ(CompanyShortName, scalar("select c_jc from jxc_company"));
    EXPECT_EQ(CompanyAddress, "");
    EXPECT_EQ(OptPurchasePriceMode, "0");
    EXPECT_EQ(OptAllowSalePriceEdit, "True");
    EXPECT_EQ(OptAllowZeroStock, "True");
    EXPECT_EQ(OptOriginalDocNo, "False");
    EXPECT_EQ(OptCashBank, "False");
    EXPECT_EQ(OptAutoPrintCopies, "1");
    EXPECT_EQ(OptPosKeepTodayHolds, "True");
    EXPECT_TRUE(settingIsOn(OptAutoGoodsCode));
    // An unset or empty option can still read as on, as OptAutoGoodsCode does, because only "0"
    // and "False" mean off.
    EXPECT_FALSE(settingIsOn(OptAutoPrint));
    // No backup row: no automatic backup and none on exit.
    EXPECT_EQ(BackupAuto, "");
    EXPECT_EQ(BackupOnExit, "");
    // With no backup row the backup strings stay empty and the hour count stays at 0.
    EXPECT_EQ(BackupHours, 0);
}

TEST_F(StateTest, LoadSettingsFollowsChangedRows)
{
    // A bit written as true reads back as "True" and a 0 as "False". A NULL column gives an empty
    // setting, as OptPosDecimals shows.
    db().execSql("update jxc_xtcs set cs_cgdj=2, cs_xjyh=?, cs_kc=0, cs_posfkws=null", {bitValue(true)});
    db().execSql("insert into jxc_backup (back_auto,back_sj,back_path,back_exit) values (?,4,'/tmp',0)",
                 {bitValue(true)});
    loadSettings(db());
    EXPECT_EQ(OptPurchasePriceMode, "2");
    EXPECT_EQ(OptCashBank, "True");
    EXPECT_EQ(OptAllowZeroStock, "False");
    EXPECT_EQ(OptPosDecimals, "");
    EXPECT_EQ(BackupAuto, "1");
    EXPECT_EQ(BackupOnExit, "False");
    EXPECT_EQ(BackupHours, 4);

    // With the company and option rows gone, loading sets each value to empty rather than keeping
    // the old one. An empty zero-stock flag then reads as on.
    db().execSql("delete from jxc_company");
    db().execSql("delete from jxc_xtcs");
    loadSettings(db());
    EXPECT_EQ(CompanyName, "");
    EXPECT_EQ(OptAllowZeroStock, "");
    EXPECT_TRUE(settingIsOn(OptAllowZeroStock));
}

TEST_F(StateTest, RightsByPosition)
{
    // With "1101", positions 1, 2 and 4 hold '1' and position 3 holds '0'. Position 5 lies past
    // the end of the text and position 0 is below the first, so both are denied.
    addRole("100002", "1101");
    CurrentRoleSn = "100002";
    EXPECT_TRUE(hasRight(db(), "cggl", 1));
    EXPECT_TRUE(hasRight(db(), "cggl", 2));
    EXPECT_FALSE(hasRight(db(), "cggl", 3));
    EXPECT_TRUE(hasRight(db(), "cggl", 4));
    EXPECT_FALSE(hasRight(db(), "cggl", 5));
    EXPECT_FALSE(hasRight(db(), "cggl", 0));
    EXPECT_FALSE(hasRight(db(), "xsgl", 1));    // NULL
    EXPECT_FALSE(hasRight(db(), "kcgl", 1));    // empty
    EXPECT_TRUE(hasRight(db(), "rcgl", 13));
    // Only rights columns are accepted. Any other column, or text carrying extra SQL, is denied.
    EXPECT_FALSE(hasRight(db(), "r_name", 1));  // not a rights column
    EXPECT_FALSE(hasRight(db(), "cggl from jxc_role --", 1));

    // A role deleted after the log-in is denied every command.
    db().execSql("delete from jxc_role where r_sn='100002'");
    // The role row is read on every check, so a deleted role loses all rights at once.
    EXPECT_FALSE(hasRight(db(), "cggl", 1));
}

TEST_F(StateTest, AdministratorRoleHasEveryPosition)
{
    CurrentRoleSn = AdministratorRoleSn;
    for (const CommandRight& r : commandCatalogue())
        EXPECT_TRUE(isCommandAllowed(db(), r.command)) << qPrintable(r.name);
    // The administrator passes every catalogue command and qtcz positions up to 32, but is denied
    // position 33.
    EXPECT_TRUE(hasRight(db(), "qtcz", 32));
    EXPECT_FALSE(hasRight(db(), "qtcz", 33));
    EXPECT_TRUE(isAdministratorRole());
}

TEST_F(StateTest, CommandCatalogueCoversTheRightsTree)
{
    QSet<QString> seen;
    QHash<QString, int> perColumn;
    for (const CommandRight& r : commandCatalogue()) {
        // Each column and position pair appears once, and commandRight returns the same catalogue
        // entry, not a copy.
        const QString key = r.column + QString::number(r.position);
        EXPECT_FALSE(seen.contains(key)) << qPrintable(key);
        seen.insert(key);
        perColumn[r.column] = std::max(perColumn.value(r.column), r.position);
        EXPECT_EQ(&commandRight(r.command), &r);
    }
    EXPECT_EQ(perColumn.value("cggl"), 5);
    EXPECT_EQ(perColumn.value("xsgl"), 13);
    EXPECT_EQ(perColumn.value("kcgl"), 7);
    EXPECT_EQ(perColumn.value("tjgl"), 12);
    EXPECT_EQ(perColumn.value("rcgl"), 13);
    EXPECT_EQ(perColumn.value("qtcz"), 15);
    // The highest positions per column add up to 65 entries, so every position from 1 to the
    // highest in each column is used.
    EXPECT_EQ(seen.size(), 5 + 13 + 7 + 12 + 13 + 15);

    EXPECT_EQ(refusalText(Command::PurchaseReceipt), "您没有权限进行采购进货！");
    EXPECT_EQ(refusalText(Command::SplitBundle), "您没有权限进行拆分、捆绑！");
    EXPECT_EQ(refusalText(Command::LossOverflow), "您没有权限进行库存报损报溢！");
    EXPECT_EQ(refusalText(Command::BackupRestore), "您没有权限进行备份/恢复数据库！");
}

TEST_F(StateTest, CommandsFollowTheRole)
{
    // With "01", cggl position 1 is denied and position 2 is granted, as the purchase receipt and
    // return checks expect.
    addRole("100002", "01");
    CurrentRoleSn = "100002";
    EXPECT_FALSE(isCommandAllowed(db(), Command::PurchaseReceipt));
    EXPECT_TRUE(isCommandAllowed(db(), Command::PurchaseReturn));
    EXPECT_TRUE(isCommandAllowed(db(), Command::DailyStockQuery));   // rcgl 13
    EXPECT_FALSE(isCommandAllowed(db(), Command::Salesmen));          // rcgl 5
    EXPECT_TRUE(isCommandAllowed(db(), Command::BarcodeLabels));      // qtcz 15
    EXPECT_FALSE(isAdministratorRole());
    // A change of the role counts at the next check.
    db().execSql("update jxc_role set cggl='1' where r_sn='100002'");
    EXPECT_TRUE(isCommandAllowed(db(), Command::PurchaseReceipt));
}

TEST_F(StateTest, WriteLogStampsOperatorAndTime)
{
    CurrentOperatorName = "admin";
    writeLog(db(), "登录系统");
    const QList<QVariantMap> rows = db().selectRows("select log_time,a_name,log_note from jxc_log");
    ASSERT_EQ(rows.size(), 1);
    // The stamp must match this exact text, so writeLog takes its time from a fixed clock under
    // DbTest.
    EXPECT_EQ(rows[0].value("log_time").toString(), "2026-03-15 10:30:00");
    EXPECT_EQ(rows[0].value("a_name").toString(), "admin");
    EXPECT_EQ(rows[0].value("log_note").toString(), "登录系统");
}

// The test runs without the fixture: it sets several globals by hand and checks that one reset
// empties each of them.
TEST(AppState, ResetEmptiesEveryValue)
{
    CurrentOperatorName = "x";
    HandoffKey = "100001";
    BalancePaid = "3";
    BackupHours = 2;
    SaveConfirmed = 1;
    CloseAllowed = true;
    resetApplicationState();
    EXPECT_TRUE(CurrentOperatorName.isEmpty());
    EXPECT_TRUE(HandoffKey.isEmpty());
    EXPECT_TRUE(BalancePaid.isEmpty());
    EXPECT_EQ(BackupHours, 0);
    EXPECT_EQ(SaveConfirmed, 0);
    EXPECT_FALSE(CloseAllowed);
}
