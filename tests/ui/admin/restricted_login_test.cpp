/*
 * Drives the main window end to end: as the administrator it creates a role through the
 * maintenance hub's role list and an operator through the operator list, then logs in as that
 * operator and checks each window command of the main window. A granted command must open its
 * window, and any other must show the refusal text for its command. SetUp gives the window
 * registry a plain dialog factory for every class named in the shell command table or the hub
 * entries, switches off the reminders in jxc_txdisp, and clears the current operator and role.
 * Handlers queued with ui->onDialog answer modal dialogs in the order they open, nested when one
 * dialog opens another.
 */
#include "ui/admin/admin.h"
#include "ui/admin/role.h"
#include "ui/admin/xtwh.h"
#include "adminfixture.h"
#include "ui/blocks/combos.h"
#include "ui/shell/login.h"
#include "ui/shell/mainform.h"
#include "ui/shell/shellcommands.h"

#include <QComboBox>
#include <QTimer>
#include <QTreeWidgetItem>
#include <set>

namespace {

class RestrictedOperator : public AdminTest {
protected:
    void SetUp() override
    {
        AdminTest::SetUp();
        // Every window of the main window's table and of the hub exists, as a stand-in
        // named like it where it is not built here.
        QStringList classes;
        for (const ShellCommand& c : shellCommands())
            classes << c.windowClass;
        for (const HubEntry& e : hubEntries())
            classes << e.windowClass;
        for (const QString& cls : std::as_const(classes)) {
            // Empty class names are skipped, and classes the registry already knows keep their own
            // windows. Each added factory builds a bare QDialog whose object name is the class, so
            // a test can tell from objectName which window opened.
            if (cls.isEmpty() || WindowRegistry::instance().has(cls))
                continue;
            WindowRegistry::instance().add(cls, [cls] {
                auto* d = new QDialog;
                d->setObjectName(cls);
                return d;
            });
        }
        // Nothing comes up by itself after a log-in.
        db().execSql("update jxc_txdisp set t_mryt='0',t_sjtx='1'");
        // Clearing both globals means a later check on them can only pass if the log-in set them.
        CurrentOperatorName.clear();
        CurrentRoleSn.clear();
    }
    // The returned handler picks the operator by display text, types the password and presses OK.
    // It returns the dialog's result, so the caller's modal loop ends accepted or rejected.
    // findText gives -1 for a name that is not listed, which leaves no operator selected.
    static ScriptedUi::DialogHandler logIn(const QString& name, const QString& password)
    {
        return [name, password](QDialog* d) {
            auto* login = qobject_cast<TF_Login*>(d);
            login->comAdmin->setCurrentIndex(login->comAdmin->findText(name));
            login->tpwd->setText(password);
            login->btnOK->click();
            return d->result();
        };
    }
};

} // namespace

TEST_F(RestrictedOperator, AnAdministratorMakesARoleAndAnOperatorWhoThenSeesExactlyThoseCommands)
{
    const std::set<Command> granted = {Command::PurchaseReceipt, Command::Sale, Command::DocumentLookup,
                                       Command::Goods, Command::ViewLog};
    TF_MainForm w;
    // The first show opens the log-in dialog, answered as the administrator with an empty
    // password. Timer1 is stopped so it does not fire while the test runs.
    ui->onDialog(logIn("admin", ""));
    ASSERT_TRUE(w.firstShow());
    w.Timer1->stop();

    // The role, from the maintenance hub's "角色管理".
    ui->onDialog([&](QDialog* hub) {
        // The handlers are nested three deep: the hub runs its role entry, the role list clicks
        // Add, and the role dialog names the role, ticks the granted commands and presses OK. Each
        // outer handler returns Rejected, so its window closes once the inner one has been
        // answered.
        ui->onDialog([&](QDialog* roles) {
            ui->onDialog([&](QDialog* d) {
                auto* dlg = qobject_cast<RoleDialog*>(d);
                dlg->tname->setText("收银员");
                for (Command c : granted)
                    dlg->commandItem(c)->setCheckState(0, Qt::Checked);
                click(d, "btnOK");
                return d->result();
            });
            click(roles, "btnAdd");
            return int(QDialog::Rejected);
        });
        qobject_cast<TF_Xtwh*>(hub)->runEntry("btnRole");
        return int(QDialog::Rejected);
    });
    w.runControl("btn_Menu6_Btn9");
    // The administrator role holds code 100001, so the first role added gets 100002.
    const QString roleSn = scalar("select r_sn from jxc_role where r_name='收银员'");
    ASSERT_EQ(roleSn, "100002");

    // The operator, from the main window's "操作员设置".
    ui->onDialog([&](QDialog* list) {
        ui->onDialog([&](QDialog* d) {
            auto* dlg = qobject_cast<TF_Admin_Add*>(d);
            dlg->tname->setText("xiaoli");
            // findComboBoxKey matches the entry's key, which is the role code, not the role's
            // display name.
            dlg->comRole->setCurrentIndex(findComboBoxKey(dlg->comRole, roleSn));
            dlg->tpwd->setText("8888");
            dlg->tpwd2->setText("8888");
            click(d, "btnOK");
            return d->result();
        });
        click(list, "btnAdd");
        return int(QDialog::Rejected);
    });
    w.runControl("btn_Menu6_Btn3");
    ASSERT_EQ(count("jxc_admin", "a_name='xiaoli' and r_sn=?", {roleSn}), 1);
    EXPECT_EQ(ui->unexpected(), 0);

    // A wrong password does not get in; the right one does.
    ui->onDialog([&](QDialog* d) {
        // One handler answers the same dialog twice. The wrong password leaves the dialog open
        // with an info message, so the second call on that dialog enters the right password and
        // its result closes it.
        logIn("xiaoli", "8887")(d);
        EXPECT_EQ(ui->lastText("info"), "用户密码不正确，请重新输入！");
        return logIn("xiaoli", "8888")(d);
    });
    // switchOperator opens the log-in again, and afterwards both globals must hold the new
    // operator's values.
    w.switchOperator();
    w.Timer1->stop();
    ASSERT_EQ(CurrentOperatorName, "xiaoli");
    ASSERT_EQ(CurrentRoleSn, roleSn);

    // Every command of the main window: the granted ones open, the others are refused.
    for (const ShellCommand& c : shellCommands()) {
        // Only commands that open a window are checked. shown is cleared before each one, so
        // exactly one entry is expected: either the opened dialog, answered by the queued Rejected
        // handler, or an info box with the system prompt title.
        if (c.action != ShellAction::OpenWindow)
            continue;
        ui->clearShown();
        // count on the set is 0 or 1; *c.command takes the command out of the optional.
        const bool allowed = granted.count(*c.command) > 0;
        if (allowed)
            ui->onDialog([](QDialog*) { return int(QDialog::Rejected); });
        w.runControl(c.controls.first());
        ASSERT_EQ(ui->shown().size(), 1) << c.controls.first().toStdString();
        const auto& shown = ui->shown().first();
        if (allowed) {
            EXPECT_EQ(shown.kind, "dialog");
            EXPECT_EQ(shown.text, c.windowClass);
        } else {
            EXPECT_EQ(shown.kind, "info");
            EXPECT_EQ(shown.text, refusalText(*c.command)) << c.controls.first().toStdString();
            EXPECT_EQ(shown.title, "系统提示");
        }
    }
    ui->clearShown();
    // Operator settings is not granted, so the same control that opened the operator list for the
    // administrator now shows its own refusal.
    w.runControl("btn_Menu6_Btn3");
    EXPECT_EQ(ui->lastText("info"), "您没有权限进行操作员设置！");

    // The hub: the log opens, the administrator's functions and the other rights are refused.
    ui->onDialog([&](QDialog* hub) {
        // Viewing the log is granted, so the viewer opens, but without its clear button, because
        // clearing is a separate right. The role entry needs the administrator role, and backup
        // needs its own right. The viewer is the only dialog these entries open, so it consumes
        // the one inner handler.
        auto* h = qobject_cast<TF_Xtwh*>(hub);
        ui->onDialog([](QDialog* d) {
            EXPECT_EQ(d->objectName(), "TF_ViewLog");
            EXPECT_FALSE(d->findChild<QWidget*>("btnClear")->isVisible());
            return int(QDialog::Rejected);
        });
        h->runEntry("btnViewLog");
        h->runEntry("btnRole");
        EXPECT_EQ(ui->lastText("info"), "只有系统管理员才能使用此功能！");
        h->runEntry("btnBackup");
        EXPECT_EQ(ui->lastText("info"), "您没有权限进行备份/恢复数据库！");
        return int(QDialog::Rejected);
    });
    w.runControl("btn_Menu6_Btn9");
    EXPECT_EQ(ui->unexpected(), 0);
}
