/*
 * Drives the member window and its add, modify, top-up, delete and history functions through
 * scripted dialogs, then checks jxc_hyxx and related tables. The fixture adds two levels with
 * points ranges beside the seeded one, and addRaw writes members straight onto level 100002.
 * Handlers are taken in the order the dialogs open, nested ones included, and each queued answer
 * is set before the action that asks. Handover between windows goes through HandoffMode2, which is
 * empty once the member window is open.
 */
#include "poswindowtest.h"

#include "logic/core/passwords.h"
#include "logic/pos/member_levels.h"
#include "logic/pos/members.h"
#include "ui/pos/hygl.h"
#include "ui/shell/shellcommands.h"
#include "ui/widgets/moneyedit.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QItemSelectionModel>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QTableView>
#include <QTest>

namespace {

class MemberWindowTest : public PosWindowTest {
protected:
    // Levels 100001 普通会员 0..0 (seed), 100002 银卡 1..99, 100003 金卡 100..999.
    void SetUp() override
    {
        PosWindowTest::SetUp();
        // The last two values are the points range each level covers. The add dialog picks a level
        // from typed points by these ranges.
        addMemberLevel(db(), {"银卡", Money(1), Money(1), Money(99)});
        addMemberLevel(db(), {"金卡", Money::parse("0.8").value(), Money(100), Money(999)});
    }
    void addRaw(const QString& sn, const QString& card, const QString& name, double balance = 0)
    {
        // Every member written here sits on level 100002 with 5 points. sn becomes hy_sn, which
        // the sale and exchange rows refer to.
        db().execSql("insert into jxc_hyxx (hy_sn,hy_bh,hy_name,hl_sn,hy_status,hy_sj,hy_zhje,hy_jf) "
                     "values (?,?,?,'100002',-1,-1,?,5)",
                     {sn, card, name, balance});
    }
    static TF_Hygl* members(QDialog* d) { return qobject_cast<TF_Hygl*>(d); }
    static void focus(TF_Hygl* list, const QString& card)
    {
        list->grid()->setCurrentRow(list->query().locate("hy_bh", card));
    }
    // Returns the row for a card, or an empty map when there is none.
    QVariantMap member(const QString& card)
    {
        return db().selectRows("select * from jxc_hyxx where hy_bh=?", {card}).value(0);
    }
};

} // namespace

TEST_F(MemberWindowTest, TheMainCommandOpensTheWindowWithEveryCommand)
{
    addRaw("100001", "3001", "甲");
    // The administrator role makes the Members command available, and with it every button and
    // action.
    CurrentRoleSn = AdministratorRoleSn;
    EXPECT_TRUE(isCommandAvailable(Command::Members));
    // A leftover handover value is cleared when the window opens.
    HandoffMode2 = "stale";
    ui->onDialog([&](QDialog* d) {
        EXPECT_EQ(d->objectName(), "TF_Hygl");
        EXPECT_EQ(d->windowTitle(), "会员管理");
        EXPECT_EQ(HandoffMode2, "");
        EXPECT_EQ(members(d)->grid()->rowCount(), 1);
        EXPECT_EQ(members(d)->grid()->footerText("hy_bh"), "记录数：");
        EXPECT_EQ(members(d)->grid()->footerText("hy_name"), "1");
        for (const char* on : {"btn_Add", "btn_Modi", "btn_Dele", "btn_Hyxf", "btn_Jfsz", "btn_Jb", "btn_Prin",
                               "btn_Chakan", "btn_Dhzp"})
            EXPECT_TRUE(child<QPushButton>(d, on)->isEnabled()) << on;
        for (const char* on : {"btnRImport", "btnImport", "btnRChakan", "btnRPrinSet"})
            EXPECT_TRUE(child<QAction>(d, on)->isEnabled()) << on;
        return int(QDialog::Rejected);
    });
    EXPECT_EQ(openCommand(Command::Members), QDialog::Rejected);

    // The gift exchange gets the focused card; the history's document is previewed.
    QString cardWhileShown;
    // The gift window is replaced by a bare dialog so its handler can record the card handed over
    // while it is shown. After it closes, the value is empty again.
    WindowRegistry::instance().add("TF_Dhzp", [&] {
        auto* d = new QDialog;
        d->setObjectName("TF_Dhzp");
        return d;
    });
    QStringList previewed;
    // Previews are collected instead of shown, and the hook is reset after show returns.
    setTillDocumentPreview([&](const QString& number, QWidget*) { previewed << number; });
    db().execSql("insert into jxc_hyxsd (gl_djh,hy_sn,hy_xsrq,hy_je) values ('XS260315010001','100001',"
                 "'2026-03-15 09:00:00',8)");
    ui->onDialog([&](QDialog* d) {
        EXPECT_TRUE(child<QPushButton>(d, "btn_Dhzp")->isEnabled());
        EXPECT_TRUE(child<QPushButton>(d, "btn_Chakan")->isEnabled());
        click(d, "btn_Dhzp");
        EXPECT_EQ(HandoffMode2, "");
        click(d, "btn_Chakan");
        return int(QDialog::Rejected);
    });
    ui->onDialog([&](QDialog* gift) {
        cardWhileShown = HandoffMode2;
        return int(QDialog::Rejected);
    });
    WindowRegistry::instance().show("TF_Hygl");
    setTillDocumentPreview({});
    EXPECT_EQ(cardWhileShown, "3001");
    EXPECT_EQ(previewed, QStringList{"XS260315010001"});
    EXPECT_EQ(ui->unexpected(), 0);
}

TEST_F(MemberWindowTest, AddingAMemberFollowsThePointsAndChecksInOrder)
{
    ui->onDialog([&](QDialog* d) {
        click(d, "btn_Add");
        // The first new member gets card 0001001 and the seeded level. The second Add reopens the
        // dialog, where the same card is tried again.
        EXPECT_EQ(members(d)->grid()->currentValue("hy_bh").toString(), "0001001");
        EXPECT_EQ(members(d)->grid()->currentValue("hl_name").toString(), "普通会员");
        click(d, "btn_Add");   // the same card again
        return int(QDialog::Rejected);
    });
    ui->onDialog([&](QDialog* add) {
        EXPECT_EQ(add->windowTitle(), "增加会员信息");
        auto* level = child<QComboBox>(add, "comLb");
        EXPECT_EQ(level->count(), 3);
        EXPECT_EQ(level->currentText(), "普通会员");
        EXPECT_TRUE(child<QCheckBox>(add, "chkSj")->isChecked());
        EXPECT_TRUE(child<QCheckBox>(add, "chkStatus")->isChecked());
        EXPECT_FALSE(child<QWidget>(add, "hy_dqrq")->isEnabled());
        EXPECT_EQ(child<MoneyEdit>(add, "hy_jf")->value(), Money());

        // Each save shows only the first failing check, in the order card, matching passwords,
        // name. The confirmation's spaces are trimmed, so " pw " matches pw.
        click(add, "btnSave");
        type(add, "hy_bh", "0001001");
        type(add, "hy_mm", "pw");
        type(add, "hy_mm1", "pw2");
        click(add, "btnSave");
        type(add, "hy_mm1", " pw ");
        click(add, "btnSave");
        EXPECT_EQ(ui->texts("info"), (QStringList{"会员编号必须填写！", "两次密码输入不一致！", "会员名称必须填写！"}));
        type(add, "hy_name", "赵六");

        ui->clearShown();
        // Typed points choose the level whose range holds them: 150 falls in 金卡's 100..999. 5000
        // fits no range, so a message is shown and the level stays as it was.
        type(add, "hy_jf", "150");                 // the points pick their level
        EXPECT_EQ(level->currentText(), "金卡");
        type(add, "hy_jf", "5000");                // in no range: said, and the level stays
        EXPECT_EQ(ui->texts("info"), QStringList{"会员卡级别设置有误，会员卡升级没有成功！"});
        EXPECT_EQ(level->currentText(), "金卡");
        // Choosing 银卡 puts its lower bound, 1, into the points.
        level->setCurrentIndex(1);                 // a chosen level sets its lower bound
        EXPECT_EQ(child<MoneyEdit>(add, "hy_jf")->value(), Money(1));
        type(add, "hy_jf", "5000");
        // Ticking chkQx enables the expiry date, which is saved as the same day as the join date.
        child<QCheckBox>(add, "chkQx")->setChecked(true);
        EXPECT_TRUE(child<QWidget>(add, "hy_dqrq")->isEnabled());
        QTest::keyClick(add, Qt::Key_F5);
        return add->result();
    });
    ui->onDialog([&](QDialog* add) {
        // Opened empty again.
        EXPECT_EQ(child<QLineEdit>(add, "hy_bh")->text(), "");
        EXPECT_EQ(child<QLineEdit>(add, "hy_mm")->text(), "");
        EXPECT_FALSE(child<QCheckBox>(add, "chkQx")->isChecked());
        type(add, "hy_bh", "0001001");
        type(add, "hy_name", "重复");
        ui->clearShown();
        click(add, "btnSave");
        EXPECT_EQ(ui->texts("info"), QStringList{"会员编号不能重复！"});
        return add->result();
    });
    WindowRegistry::instance().show("TF_Hygl");
    EXPECT_EQ(ui->unexpected(), 0);

    EXPECT_EQ(count("jxc_hyxx"), 1);
    const QVariantMap r = member("0001001");
    EXPECT_EQ(r["hl_sn"].toString(), "100001");   // 5000 lies in no range: the lowest lower bound
    EXPECT_EQ(r["hy_jf"].toDouble(), 5000.0);
    EXPECT_EQ(r["hy_dqrq"].toString(), "2026-03-15");
    EXPECT_EQ(r["hy_jrrq"].toString(), "2026-03-15");
    EXPECT_TRUE(passwordMatches(r["hy_mm"].toString(), "pw"));
}

TEST_F(MemberWindowTest, WithoutLevelsTheAddDialogSaysSoAndCannotSave)
{
    // With no levels the dialog warns on opening, typed points raise no level message, and save
    // stops on the missing level.
    db().execSql("delete from jxc_hyfl");
    ui->onDialog([&](QDialog* add) {
        EXPECT_EQ(ui->texts("info"), QStringList{"请先添加会员级别信息！"});
        type(add, "hy_bh", "1");
        type(add, "hy_name", "无级别");
        type(add, "hy_jf", "3");   // the reactions keep silent
        click(add, "btnSave");
        EXPECT_EQ(ui->texts("info"), (QStringList{"请先添加会员级别信息！", "会员级别必须填写！"}));
        return add->result();
    });
    WindowRegistry::instance().show("TF_Hygl_Add");
    EXPECT_EQ(ui->unexpected(), 0);
    EXPECT_EQ(count("jxc_hyxx"), 0);
}

TEST_F(MemberWindowTest, ModifyLocksThePointsOfATillMemberAndKeepsAnUntypedPassword)
{
    addRaw("100001", "3001", "甲", 40);
    db().execSql("update jxc_hyxx set hy_mm=?,hy_sr='',hy_qx=-1,hy_dqrq='2027-01-31',hy_zje=99,hy_cs=2",
                 {hashPassword("secret")});
    // A till sale for this member locks its points box. Choosing 金卡 still sets the points to 100.
    db().execSql("insert into jxc_posxsd (gl_djh,hy_sn) values ('XS260301010001','100001')");
    ui->onDialog([&](QDialog* d) {
        // Double-clicking the current row opens the modify dialog. After the save, the list shows
        // the new name.
        Q_EMIT members(d)->grid()->rowDoubleClicked(members(d)->grid()->currentRow());
        EXPECT_EQ(members(d)->grid()->currentValue("hy_name").toString(), "甲改");
        return int(QDialog::Rejected);
    });
    ui->onDialog([&](QDialog* modi) {
        EXPECT_EQ(modi->windowTitle(), "修改会员信息");
        EXPECT_EQ(child<QLineEdit>(modi, "hy_bh")->text(), "3001");
        EXPECT_EQ(child<QLineEdit>(modi, "hy_mm")->text(), "");   // never shown
        EXPECT_EQ(child<QComboBox>(modi, "comLb")->currentText(), "银卡");
        EXPECT_FALSE(child<QWidget>(modi, "hy_jf")->isEnabled());
        EXPECT_TRUE(child<QWidget>(modi, "hy_dqrq")->isEnabled());
        child<QComboBox>(modi, "comLb")->setCurrentIndex(2);   // 金卡: its lower bound, box locked or not
        EXPECT_EQ(child<MoneyEdit>(modi, "hy_jf")->value(), Money(100));
        type(modi, "hy_name", "甲改");
        click(modi, "btnSave");
        return modi->result();
    });
    WindowRegistry::instance().show("TF_Hygl");
    EXPECT_EQ(ui->unexpected(), 0);
    const QVariantMap r = member("3001");
    EXPECT_EQ(r["hl_sn"].toString(), "100003");
    EXPECT_EQ(r["hy_jf"].toDouble(), 100.0);
    EXPECT_EQ(r["hy_sr"].toString(), "");             // an empty birthday stays empty
    EXPECT_EQ(r["hy_dqrq"].toString(), "2027-01-31");
    // Leaving the password box empty keeps the stored hash. Balance and total spend are untouched
    // by the edit.
    EXPECT_TRUE(passwordMatches(r["hy_mm"].toString(), "secret"));
    EXPECT_EQ(r["hy_zhje"].toDouble(), 40.0);
    EXPECT_EQ(r["hy_zje"].toDouble(), 99.0);
}

TEST_F(MemberWindowTest, TopUpOfTheSelectedMembersShowsInTheirBalancesAndTheCashAccount)
{
    addRaw("100001", "3001", "甲", 10);
    addRaw("100002", "3002", "乙", 0);
    addRaw("100003", "3003", "丙", 0);
    ui->onDialog([&](QDialog* d) {
        TF_Hygl* list = members(d);
        auto* selection = list->grid()->view()->selectionModel();
        // 3001 is focused and selected, and the row above, 3002, is added to the selection. The
        // labels list 3002 first, in the list's order.
        focus(list, "3001");   // selected with its focus; 3002 is shown just above it
        selection->select(list->grid()->view()->model()->index(selection->currentIndex().row() - 1, 0),
                          QItemSelectionModel::Select | QItemSelectionModel::Rows);
        // The first top-up dialog closes without saving. The second adds 100 to each selected
        // member.
        click(d, "btn_Hyxf");   // cancelled
        click(d, "btn_Hyxf");
        EXPECT_EQ(list->grid()->currentValue("hy_bh").toString(), "3002");
        return int(QDialog::Rejected);
    });
    ui->onDialog([&](QDialog* top) {
        EXPECT_EQ(top->windowTitle(), "会员续费");
        EXPECT_EQ(child<QGroupBox>(top, "grpHy")->title(), "会员信息(共2位)");
        EXPECT_EQ(child<QLabel>(top, "hybh")->text(), "3002,3001");
        EXPECT_EQ(child<QLabel>(top, "hyye")->text(), "0,10");
        EXPECT_TRUE(child<QPushButton>(top, "btnPrinSet")->isEnabled());
        return int(QDialog::Rejected);
    });
    ui->onDialog([&](QDialog* top) {
        click(top, "btnOk");
        EXPECT_EQ(ui->lastText("info"), "储值金额必须大于0！");
        type(top, "tje", "100");
        QTest::keyClick(top, Qt::Key_F5);
        return top->result();
    });
    WindowRegistry::instance().show("TF_Hygl");
    EXPECT_EQ(ui->unexpected(), 0);
    // 10 + 100 and 0 + 100 for the two selected members, with 3003 untouched. The cash account
    // takes 2 × 100, with one top-up row and one cash journal row per member.
    EXPECT_EQ(member("3001")["hy_zhje"].toDouble(), 110.0);
    EXPECT_EQ(member("3002")["hy_zhje"].toDouble(), 100.0);
    EXPECT_EQ(member("3003")["hy_zhje"].toDouble(), 0.0);
    EXPECT_EQ(scalar("select yh_zje from jxc_yhzh where yh_name='现金'"), "200");
    EXPECT_EQ(count("jxc_czxf"), 2);
    EXPECT_EQ(count("jxc_xjyh", "xj_dlx='会员续费' and xj_je=100 and xj_kmmc='现金'"), 2);
    EXPECT_EQ(HandoffGoods, "");
}

TEST_F(MemberWindowTest, HistoryFollowsTheFocusedMemberAndPeriodAndDeleteKeepsTillMembers)
{
    addRaw("100001", "3001", "甲");
    addRaw("100002", "3002", "乙");
    db().execSql("insert into jxc_posxsd (gl_djh,hy_sn) values ('XS260301010001','100001')");
    // Three sales for 乙. The first two share the same time and therefore the same document number.
    for (const char* time : {"2026-03-15 09:00:00", "2026-03-15 09:00:00", "2026-02-10 12:00:00"})
        db().execSql("insert into jxc_hyxsd (gl_djh,hy_sn,hy_xsrq,hy_je,hy_bcjf) values (?,'100002',?,20,2)",
                     {QStringLiteral("XS") + QString(time).left(10), time});
    db().execSql("insert into jxc_dhd (gl_djh,hy_sn,dh_dhrq,dh_jf) values ('DH1','100002','2026-03-15 10:00:00',7)");
    ui->onDialog([&](QDialog* d) {
        TF_Hygl* list = members(d);
        TFGrid* history = list->historyGrid();
        focus(list, "3002");
        EXPECT_EQ(child<QLabel>(d, "hyname")->text(), "乙");
        EXPECT_EQ(history->rowCount(), 2);   // today: the exchange and the sale, once
        EXPECT_EQ(history->value(history->shownRows().first(), "dnote").toString(), "兑换赠品");
        EXPECT_EQ(history->footerText("gl_djh"), "记录数：2");
        // All time adds the earlier sale: two distinct sales plus the exchange.
        list->applyPreset(DatePreset::AllTime);
        EXPECT_EQ(history->rowCount(), 3);
        focus(list, "3001");
        EXPECT_EQ(history->rowCount(), 0);

        ui->clearShown();
        // 3001 has a till sale, so its deletion is refused. 3002 is deleted after Yes on a
        // question whose default is No, and the member label moves to the remaining row.
        click(d, "btn_Dele");
        EXPECT_EQ(ui->texts("info"), QStringList{"该会员已发生过业务，不能删除！"});
        focus(list, "3002");
        ui->answerYes();
        click(d, "btn_Dele");
        EXPECT_EQ(ui->lastText("question"), "您确定要删除该会员信息吗！");
        EXPECT_EQ(ui->lastQuestionButtons(), UiServices::Buttons::YesNoDefaultNo);
        EXPECT_EQ(list->grid()->rowCount(), 1);
        EXPECT_EQ(child<QLabel>(d, "hyname")->text(), "甲");

        // The search: member name, card, phone or level name.
        type(d, "tchkKey", "银");
        QTest::keyClick(d, Qt::Key_F2);
        EXPECT_EQ(list->grid()->rowCount(), 1);
        type(d, "tchkKey", "不存在");
        QTest::keyClick(d, Qt::Key_F2);
        EXPECT_EQ(list->grid()->rowCount(), 0);
        EXPECT_EQ(child<QLabel>(d, "hyname")->text(), "");
        return int(QDialog::Rejected);
    });
    WindowRegistry::instance().show("TF_Hygl");
    EXPECT_EQ(ui->unexpected(), 0);
    // Only the member with till history remains.
    EXPECT_EQ(scalar("select group_concat(hy_sn) from jxc_hyxx"), "100001");
}
