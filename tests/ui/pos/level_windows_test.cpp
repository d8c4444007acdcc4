/*
 * Scripts the member-level list with its add and modify dialogs, and the points-rule dialog, then
 * checks what the tables hold. Handlers are registered in the order their dialogs open: the list
 * first, then each dialog its buttons open from inside it. The saved points rule is read back
 * through loadPointsRule.
 */
#include "poswindowtest.h"

#include "logic/pos/member_levels.h"
#include "ui/pos/hyfl.h"

#include <QCheckBox>
#include <QTest>

TEST_F(PosWindowTest, LevelListAddsModifiesAndKeepsLevelsInUse)
{
    // A member on level 100001 makes that level's deletion refused.
    db().execSql("insert into jxc_hyxx (hy_sn,hy_bh,hl_sn) values ('100001','1','100001')");
    ui->onDialog([&](QDialog* d) {
        auto* list = qobject_cast<TF_Hyfl*>(d);
        EXPECT_EQ(d->windowTitle(), "会员级别设置");
        click(d, "btnAdd");
        // After each dialog saves, the list's current row is the saved level.
        EXPECT_EQ(list->grid()->currentValue("hl_name").toString(), "银卡");
        click(d, "btnModi");
        EXPECT_EQ(list->grid()->currentValue("hl_jfsx").toDouble(), 199.0);
        EXPECT_EQ(list->grid()->currentValue("hl_zk").toDouble(), 0.95);

        list->grid()->setCurrentRow(list->query().locate("hl_sn", "100001"));
        click(d, "btnDele");
        EXPECT_EQ(ui->lastText("info"), "该分类已存在会员信息，不能删除！");
        list->grid()->setCurrentRow(list->query().locate("hl_sn", "100002"));
        // Yes is queued for the deletion question. It removes the silver level added above and
        // leaves one row.
        ui->answerYes();
        click(d, "btnDele");
        EXPECT_EQ(ui->lastText("question"), "您确定要删除该类别信息吗！");
        EXPECT_EQ(list->grid()->rowCount(), 1);
        // btnOK closes the list as Accepted, which show then returns.
        click(d, "btnOK");   // "确定" closes
        return d->result();
    });
    ui->onDialog([&](QDialog* add) {
        EXPECT_EQ(add->windowTitle(), "增加会员类别");
        // Each number box opens at 1.00.
        for (const char* box : {"tzk", "tjfxx", "tjfsx"})
            EXPECT_EQ(child<QLineEdit>(add, box)->text(), "1.00") << box;
        click(add, "btnSave");
        // The name's spaces are trimmed, as the modify dialog shows plain 银卡. The missing name and
        // then the empty discount are each refused, in that order.
        type(add, "tname", " 银卡 ");
        type(add, "tzk", "");
        click(add, "btnSave");
        EXPECT_EQ(ui->texts("info"), (QStringList{"分类名称必须填写！", "折扣必须填写！"}));
        type(add, "tzk", "0.95");
        type(add, "tjfxx", "0");
        type(add, "tjfsx", "99");
        QTest::keyClick(add, Qt::Key_F5);
        return add->result();
    });
    ui->onDialog([&](QDialog* modi) {
        EXPECT_EQ(modi->windowTitle(), "修改会员分类");
        EXPECT_EQ(child<QLineEdit>(modi, "tname")->text(), "银卡");
        type(modi, "tjfsx", "199");
        click(modi, "btnSave");
        return modi->result();
    });
    EXPECT_EQ(WindowRegistry::instance().show("TF_Hyfl"), QDialog::Accepted);
    EXPECT_EQ(ui->unexpected(), 0);
    EXPECT_EQ(count("jxc_hyfl"), 1);
    EXPECT_EQ(count("jxc_hyfl", "hl_sn='100001'"), 1);
}

TEST_F(PosWindowTest, LevelSearchStaysAcrossOpeningsWhileItsBoxIsEmptied)
{
    addMemberLevel(db(), {"金卡", Money(1), Money(0), Money(0)});
    ui->onDialog([&](QDialog* d) {
        auto* list = qobject_cast<TF_Hyfl*>(d);
        EXPECT_EQ(list->grid()->rowCount(), 2);
        type(d, "tKey", "金");
        QTest::keyClick(d, Qt::Key_F2);
        EXPECT_EQ(list->grid()->rowCount(), 1);
        return int(QDialog::Rejected);
    });
    ui->onDialog([&](QDialog* d) {
        auto* list = qobject_cast<TF_Hyfl*>(d);
        // The second opening shows an empty search box yet keeps the previous search's rows until
        // a search runs again.
        EXPECT_EQ(child<QLineEdit>(d, "tKey")->text(), "");
        EXPECT_EQ(list->grid()->rowCount(), 1);   // the last search's rows
        click(d, "btnSearch");                     // an empty search lists every level
        EXPECT_EQ(list->grid()->rowCount(), 2);
        return int(QDialog::Rejected);
    });
    WindowRegistry::instance().show("TF_Hyfl");
    WindowRegistry::instance().show("TF_Hyfl");
    EXPECT_EQ(ui->unexpected(), 0);
}

TEST_F(PosWindowTest, PointsRuleChecksItsAmountAndKeepsOneRow)
{
    ui->onDialog([&](QDialog* d) {
        EXPECT_EQ(d->windowTitle(), "积分设置");
        EXPECT_EQ(child<QLineEdit>(d, "tmfje")->text(), "0");
        EXPECT_FALSE(child<QCheckBox>(d, "chkLj")->isChecked());
        // An empty amount and a zero amount are each refused. The saved amount and carry-over tick
        // come back on the next opening, and saving again still leaves a single jxc_jfsz row.
        type(d, "tmfje", "");
        click(d, "btnSave");
        type(d, "tmfje", "0");
        click(d, "btnSave");
        EXPECT_EQ(ui->texts("info"), (QStringList{"每分消费金额必须填写！", "每分消费金额必须大于0！"}));
        type(d, "tmfje", "10");
        child<QCheckBox>(d, "chkLj")->setChecked(true);
        QTest::keyClick(d, Qt::Key_F5);
        return d->result();
    });
    ui->onDialog([&](QDialog* d) {
        EXPECT_EQ(child<QLineEdit>(d, "tmfje")->text(), "10");
        EXPECT_TRUE(child<QCheckBox>(d, "chkLj")->isChecked());
        click(d, "btnSave");
        return d->result();
    });
    EXPECT_EQ(WindowRegistry::instance().show("TF_Jfsz"), QDialog::Accepted);
    EXPECT_EQ(WindowRegistry::instance().show("TF_Jfsz"), QDialog::Accepted);
    EXPECT_EQ(ui->unexpected(), 0);
    EXPECT_EQ(count("jxc_jfsz"), 1);
    const PointsRule rule = loadPointsRule(db());
    EXPECT_EQ(rule.moneyPerPoint, Money(10));
    EXPECT_TRUE(rule.carryOver);
}
