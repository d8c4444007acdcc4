/*
 * Drives the main window through log-in, operator switch, command rights, menu panels, exit,
 * backup timers, the lock screen, the tip of the day and help. Each dialog is answered by a script
 * queued with ui->onDialog before the action that opens it, and the ui scope records the messages,
 * questions and URLs shown. Log-in sets the globals CurrentOperatorName and CurrentRoleSn, writes
 * to jxc_log and starts Timer1. Commands open only when their window is registered and the
 * operator's role holds the right. Backups are written under the path stored in jxc_backup and
 * named from the account set and the clock's time.
 */
#include "core/appstate.h"
#include "core/clock.h"
#include "core/mainform.h"
#include "core/mryt.h"
#include "core/settings.h"
#include "core/shellcommands.h"
#include "core/xtsd.h"
#include "shellfixture.h"

#include <QDir>
#include <QMenu>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QToolButton>

namespace {

// Finds a tool button by object name, or returns null when none matches.
QToolButton* button(TF_MainForm& w, const char* name)
{
    return w.findChild<QToolButton*>(QLatin1String(name));
}

} // namespace

class MainFormTest : public ShellTest {
protected:
    void SetUp() override
    {
        ShellTest::SetUp();
        // A log-in fills these again; start as the program does, with nobody logged in.
        CurrentOperatorName.clear();
        CurrentRoleSn.clear();
        // Keep the tip of the day out of the way unless a test asks for it.
        db().execSql(QStringLiteral("update jxc_txdisp set t_mryt='0'"));
    }
    // The main window after admin's log-in at start.
    std::unique_ptr<TF_MainForm> startAsAdmin()
    {
        // The log-in dialog opens from firstShow, so its script must be queued first. Admin logs
        // in with an empty password.
        auto w = std::make_unique<TF_MainForm>();
        ui->onDialog(logIn(QStringLiteral("admin"), QString()));
        EXPECT_TRUE(w->firstShow());
        return w;
    }
    QStringList logNotes()
    {
        QStringList notes;
        // Ordered by id, so the notes come out in the order they were logged.
        for (const QVariantMap& row : db().selectRows(QStringLiteral("select log_note from jxc_log order by id")))
            notes << row.value(QStringLiteral("log_note")).toString();
        return notes;
    }
};

TEST_F(MainFormTest, AdminLogsInWithTheEmptyPasswordAndTheWindowIsActivated)
{
    auto w = startAsAdmin();
    EXPECT_EQ(CurrentOperatorName, QStringLiteral("admin"));
    EXPECT_EQ(CurrentRoleSn, QStringLiteral("100001"));
    EXPECT_EQ(AccountSetName, QStringLiteral("系统默认帐套"));
    EXPECT_EQ(DatabaseFileName, QStringLiteral("jxc.db"));
    EXPECT_EQ(logNotes(), QStringList{QStringLiteral("登录系统")});
    EXPECT_EQ(w->windowTitle(), QStringLiteral("Orvane音像销售管理系统 [Orvane音像] 2012V1"));
    EXPECT_EQ(w->RzStatusPane_Admin->text(), QStringLiteral("操作员：admin"));
    EXPECT_EQ(w->RzStatusPane_Rj->text(), QStringLiteral("Orvane软件"));
    EXPECT_TRUE(w->isVisible());
    EXPECT_TRUE(w->Timer1->isActive());
    EXPECT_EQ(w->Timer1->interval(), 200);
    // The activation made today's and this month's total rows.
    EXPECT_EQ(count(QStringLiteral("jxc_tempyyfx"), QStringLiteral("yy_rq='2026-03-15'")), 1);
    // The stored skin was applied before the log-in.
    EXPECT_TRUE(qApp->styleSheet().contains(QStringLiteral("Skin \"Blue\"")));
    EXPECT_EQ(ui->unexpected(), 0);
}

TEST_F(MainFormTest, WrongPasswordSaysSoAndCancelAtStartEndsTheProgram)
{
    TF_MainForm w;
    ui->onDialog([](QDialog* d) {
        auto* login = qobject_cast<TF_Login*>(d);
        login->tpwd->setText(QStringLiteral("secret"));
        // F5 submits a wrong password, which clears the field and keeps the dialog open. Escape
        // then cancels, which ends the program.
        QTest::keyClick(login->tpwd, Qt::Key_F5);
        EXPECT_TRUE(login->tpwd->text().isEmpty());
        EXPECT_TRUE(login->isVisible());
        QTest::keyClick(login->tpwd, Qt::Key_Escape);
        return d->result();
    });
    EXPECT_FALSE(w.firstShow());
    EXPECT_TRUE(w.programEnded());
    EXPECT_EQ(ui->texts(QStringLiteral("info")), QStringList{QStringLiteral("用户密码不正确，请重新输入！")});
    EXPECT_TRUE(CurrentOperatorName.isEmpty());
    EXPECT_EQ(count(QStringLiteral("jxc_log")), 0);
    EXPECT_FALSE(w.isVisible());
}

TEST_F(MainFormTest, PasswordsWithQuotesDashesAndPercentAreJustPasswords)
{
    const QStringList names = {QStringLiteral("zhao"), QStringLiteral("qian"), QStringLiteral("sun")};
    const QStringList passwords = {QStringLiteral("it's"), QStringLiteral("a--b"), QStringLiteral("100%")};
    for (int i = 0; i < names.size(); ++i)
        addOperator(names[i], QStringLiteral("100001"), passwords[i]);
    TF_MainForm w;
    // A typed quote must not match any password. The next log-in shows that spaces around a typed
    // password are trimmed before comparing.
    ui->onDialog(logIn(names[0], QStringLiteral("x' or '1'='1")));
    EXPECT_FALSE(w.firstShow()) << "a quote in the typed text must not get anyone in";
    ui->onDialog(logIn(names[0], QStringLiteral("  ") + passwords[0] + QStringLiteral(" ")));
    ASSERT_TRUE(w.firstShow());
    EXPECT_EQ(CurrentOperatorName, names[0]);
    for (int i = 1; i < names.size(); ++i) {
        ui->onDialog(logIn(names[i], passwords[i]));
        w.switchOperator();
        EXPECT_EQ(CurrentOperatorName, names[i]) << passwords[i].toStdString();
    }
}

TEST_F(MainFormTest, OperatorSwitchCancelKeepsTheOperatorAndALogInReplacesIt)
{
    addOperator(QStringLiteral("li"), QStringLiteral("100001"), QStringLiteral("8888"));
    auto w = startAsAdmin();
    // Timer1 is stopped so the test can see that a cancelled switch does not restart it while a
    // successful one does.
    w->Timer1->stop();

    // The log-in dialog made at start is reused for the operator switch, and HandoffMode is "hb"
    // only while it is open.
    QDialog* atStart = WindowRegistry::instance().existing(QStringLiteral("TF_Login"));
    ui->onDialog([&](QDialog* d) {
        EXPECT_EQ(d, atStart);
        EXPECT_EQ(HandoffMode, QStringLiteral("hb"));
        qobject_cast<TF_Login*>(d)->btnCancel->click();
        return d->result();
    });
    button(*w, "btn_Hbgl")->click();
    EXPECT_FALSE(w->programEnded());
    EXPECT_EQ(CurrentOperatorName, QStringLiteral("admin"));
    EXPECT_TRUE(HandoffMode.isEmpty());
    EXPECT_FALSE(w->Timer1->isActive());

    ui->onDialog(logIn(QStringLiteral("li"), QStringLiteral("8888")));
    w->switchOperator();
    EXPECT_EQ(CurrentOperatorName, QStringLiteral("li"));
    EXPECT_EQ(w->RzStatusPane_Admin->text(), QStringLiteral("操作员：li"));
    EXPECT_TRUE(w->Timer1->isActive());
    EXPECT_EQ(db().queryScalar(QStringLiteral("select a_name from jxc_log order by id desc limit 1")), QStringLiteral("li"));
}

TEST_F(MainFormTest, CommandRefusedWithoutTheRightOpensNothing)
{
    FakeWindow cgjh;
    cgjh.registerAs(QStringLiteral("TF_Cgjh"));
    addRole(QStringLiteral("100002"), QStringLiteral("01111"));
    addOperator(QStringLiteral("wang"), QStringLiteral("100002"), QString());
    auto w = std::make_unique<TF_MainForm>();
    ui->onDialog(logIn(QStringLiteral("wang"), QString()));
    ASSERT_TRUE(w->firstShow());
    ui->clearShown();

    // The button is enabled because a window is registered for it. The right is checked only when
    // clicked, which shows a refusal and makes no window.
    ASSERT_TRUE(button(*w, "btn_Menu1_Btn1")->isEnabled());
    button(*w, "btn_Menu1_Btn1")->click();
    EXPECT_EQ(ui->texts(), QStringList{QStringLiteral("您没有权限进行采购进货！")});
    EXPECT_EQ(ui->shown().first().title, QStringLiteral("系统提示"));
    EXPECT_EQ(cgjh.made, 0);
    EXPECT_EQ(WindowRegistry::instance().existing(QStringLiteral("TF_Cgjh")), nullptr);

    // The same right guards the command wherever it is opened from.
    EXPECT_EQ(openCommand(Command::PurchaseReceipt), -1);
    EXPECT_EQ(cgjh.made, 0);
}

TEST_F(MainFormTest, OneWindowObjectServesTwoCommandsWithTheirOwnTitles)
{
    FakeWindow kccx;
    kccx.registerAs(QStringLiteral("TF_Kccx"));
    auto w = startAsAdmin();
    QStringList titles;
    QList<QDialog*> objects;
    for (int i = 0; i < 3; ++i) {
        // Three scripted answers, one per command, each rejecting the dialog.
        ui->onDialog([&](QDialog* d) {
            titles << d->windowTitle();
            objects << d;
            return int(QDialog::Rejected);
        });
    }
    button(*w, "btn_Menu1_Btn5")->click();
    w->runControl(QStringLiteral("img_Menu3_Cangku"));
    w->runControl(QStringLiteral("btn_Menu4_Btn5"));
    EXPECT_EQ(titles, (QStringList{QStringLiteral("当前库存查询"), QStringLiteral("库存商品变动查询"),
                                   QStringLiteral("库存商品变动查询")}));
    // One window object made once serves both commands, with the title changed for each.
    EXPECT_EQ(kccx.made, 1);
    EXPECT_EQ(objects.at(0), objects.at(1));
}

TEST_F(MainFormTest, CommandsWhoseWindowsAreNotBuiltAreDisabled)
{
    FakeWindow posReport;
    posReport.registerAs(QStringLiteral("TF_Posxs_Rj"));
    TF_MainForm w;
    // Buttons whose command has no registered window start disabled, while built-in commands stay
    // enabled.
    EXPECT_FALSE(button(w, "btn_Menu1_Btn1")->isEnabled());
    EXPECT_FALSE(button(w, "btn_Menu6_Btn9")->isEnabled());
    EXPECT_TRUE(button(w, "btn_Menu6_Btn10")->isEnabled()); // the skin chooser is built
    EXPECT_TRUE(button(w, "btn_Hbgl")->isEnabled());
    EXPECT_TRUE(button(w, "btn_Rjbz")->isEnabled());
    EXPECT_TRUE(button(w, "btn_Tcxt")->isEnabled());
    // The POS report menu offers the reports that exist.
    EXPECT_TRUE(button(w, "btn_Menu2_Btn8")->isEnabled());
    EXPECT_TRUE(w.PopupMenu_Pos->findChild<QAction*>(QStringLiteral("btn_Posrj"))->isEnabled());
    EXPECT_FALSE(w.PopupMenu_Pos->findChild<QAction*>(QStringLiteral("btn_Poslsz"))->isEnabled());
    // The POS menu lists all seven reports but enables only those with a registered window.
    EXPECT_EQ(w.PopupMenu_Pos->actions().size(), 7);
    EXPECT_EQ(w.PopupMenu_Pos->actions().first()->text(), QStringLiteral("POS销售流水账(&T)"));
    // Each picture button shows its command's name.
    EXPECT_EQ(button(w, "btn_Menu1_Btn1")->text(), QStringLiteral("采购进货"));
    EXPECT_EQ(button(w, "btn_Menu3_Btn2")->text(), QStringLiteral("拆分、捆绑"));
}

TEST_F(MainFormTest, MenuGroupsShowOnePanelAtATime)
{
    TF_MainForm w;
    w.show();
    auto panel = [&](int n) { return w.findChild<QFrame*>(QStringLiteral("RzPanel_Menu%1").arg(n)); };
    EXPECT_TRUE(panel(1)->isVisible());
    EXPECT_FALSE(w.findChild<QToolButton*>(QStringLiteral("img_Menu1_Up"))->isVisible());
    // Clicking a group's Up button shows only that group's panel and hides that one Up button.
    w.findChild<QToolButton*>(QStringLiteral("img_Menu4_Up"))->click();
    for (int n = 1; n <= 6; ++n) {
        EXPECT_EQ(panel(n)->isVisible(), n == 4) << n;
        EXPECT_EQ(w.findChild<QToolButton*>(QStringLiteral("img_Menu%1_Up").arg(n))->isVisible(), n != 4) << n;
    }
}

TEST_F(MainFormTest, ExitQuestionNoKeepsEverythingYesLogsAndBacksUp)
{
    QTemporaryDir folder;
    db().execSql(QStringLiteral("delete from jxc_backup"));
    db().execSql(QStringLiteral("insert into jxc_backup (back_auto,back_sj,back_path,back_exit) values (0,0,?,-1)"),
                 {folder.path()});
    auto w = startAsAdmin();
    const int logRows = count(QStringLiteral("jxc_log"));

    // Escape asks whether to quit. No leaves the window open, writes no log entry and makes no
    // backup.
    ui->answerNo();
    QTest::keyClick(w.get(), Qt::Key_Escape);
    EXPECT_EQ(ui->lastText(QStringLiteral("question")), QStringLiteral("是否要退出系统？"));
    EXPECT_EQ(ui->shown().last().title, QStringLiteral("信息提醒"));
    EXPECT_TRUE(w->isVisible());
    EXPECT_FALSE(w->programEnded());
    EXPECT_EQ(count(QStringLiteral("jxc_log")), logRows);
    EXPECT_TRUE(QDir(folder.path()).entryList(QDir::Files).isEmpty());

    ui->answerYes();
    // Yes on the exit button ends the program, logs the exit and backs up, because back_exit is
    // -1.
    button(*w, "btn_Tcxt")->click();
    EXPECT_TRUE(w->programEnded());
    EXPECT_EQ(logNotes().last(), QStringLiteral("退出系统"));
    EXPECT_EQ(QDir(folder.path()).entryList(QDir::Files),
              QStringList{QStringLiteral("系统默认帐套26_03_15_10_30_00.DAT")});
}

TEST_F(MainFormTest, AutomaticBackupCountsDownItsHours)
{
    QTemporaryDir folder;
    db().execSql(QStringLiteral("delete from jxc_backup"));
    db().execSql(QStringLiteral("insert into jxc_backup (back_auto,back_sj,back_path,back_exit) values (-1,2,?,0)"),
                 {folder.path() + QStringLiteral("/")});
    auto w = startAsAdmin();
    EXPECT_TRUE(w->TimerBackUp->isActive());
    EXPECT_EQ(w->backupHours(), 2);
    // Each tick counts down one of the back_sj hours, so with 2 hours the second tick writes the
    // first file.
    w->timerBackUpTick();
    EXPECT_TRUE(QDir(folder.path()).entryList(QDir::Files).isEmpty());
    w->timerBackUpTick();
    EXPECT_EQ(QDir(folder.path()).entryList(QDir::Files).size(), 1);

    // Arming again with the same hours leaves the countdown running; 0 hours stops it;
    // hours past the range of one timer interval are counted all the same.
    Clock::setFixed(QDateTime(QDate(2026, 3, 15), QTime(12, 30, 0)));
    w->timerBackUpTick();
    w->enableBackupTimer(2);
    w->timerBackUpTick();
    // Re-arming with the same hours kept the countdown, so the tick after it completed the second
    // cycle.
    EXPECT_EQ(QDir(folder.path()).entryList(QDir::Files).size(), 2);
    w->enableBackupTimer(0);
    EXPECT_FALSE(w->TimerBackUp->isActive());
    // 1000 h × 3,600,000 ms is 3.6e9 ms, more than an int millisecond interval holds, yet the
    // timer runs and keeps 1000 hours.
    w->enableBackupTimer(1000);
    EXPECT_TRUE(w->TimerBackUp->isActive());
    EXPECT_EQ(w->backupHours(), 1000);
}

TEST_F(MainFormTest, ZeroHoursMeansNoAutomaticBackup)
{
    db().execSql(QStringLiteral("delete from jxc_backup"));
    db().execSql(QStringLiteral("insert into jxc_backup (back_auto,back_sj,back_path,back_exit) values (-1,0,'/tmp',0)"));
    auto w = startAsAdmin();
    EXPECT_FALSE(w->TimerBackUp->isActive());
}

TEST_F(MainFormTest, FailedBackupIsLoggedAndNoticed)
{
    QTemporaryDir folder;
    db().execSql(QStringLiteral("delete from jxc_backup"));
    db().execSql(QStringLiteral("insert into jxc_backup (back_auto,back_sj,back_path,back_exit) values (0,0,?,0)"),
                 {QDir(folder.path()).filePath(QStringLiteral("gone"))});
    auto w = startAsAdmin();
    w->backupDatabase();
    EXPECT_TRUE(logNotes().last().startsWith(QStringLiteral("自动备份数据库失败：")));
    EXPECT_EQ(ui->texts(QStringLiteral("notice")).size(), 1);
    EXPECT_TRUE(QDir(folder.path()).entryList(QDir::Files | QDir::Hidden).isEmpty());

    // No folder set: no backup, nothing said.
    db().execSql(QStringLiteral("update jxc_backup set back_path=''"));
    ui->clearShown();
    // With an empty path, backupDatabase does nothing and shows nothing.
    w->backupDatabase();
    EXPECT_TRUE(ui->shown().isEmpty());
}

TEST_F(MainFormTest, F2LocksUntilTheOperatorsPasswordIsTyped)
{
    auto w = startAsAdmin();
    ui->onDialog([](QDialog* d) {
        auto* lock = qobject_cast<TF_Xtsd*>(d);
        EXPECT_EQ(lock->lAdmin->text(), QStringLiteral("admin"));
        // Neither Escape nor close dismisses the lock. A wrong password clears the field and keeps
        // it open; only admin's empty password unlocks it.
        QTest::keyClick(lock->tpwd, Qt::Key_Escape);
        EXPECT_TRUE(lock->isVisible());
        lock->close();
        EXPECT_TRUE(lock->isVisible());
        lock->tpwd->setText(QStringLiteral("wrong"));
        QTest::keyClick(lock->tpwd, Qt::Key_F5);
        EXPECT_TRUE(lock->isVisible());
        EXPECT_TRUE(lock->tpwd->text().isEmpty());
        lock->tpwd->setText(QString());
        QTest::keyClick(lock->tpwd, Qt::Key_F5);
        EXPECT_FALSE(lock->isVisible());
        return d->result();
    });
    QTest::keyClick(w.get(), Qt::Key_F2);
    EXPECT_EQ(ui->texts(QStringLiteral("info")), QStringList{QStringLiteral("用户密码错误，请重新输入！")});
    EXPECT_EQ(ui->texts(QStringLiteral("dialog")).last(), QStringLiteral("TF_Xtsd"));
}

TEST_F(MainFormTest, StartTimerShowsTheTipOfTheDayWhenSwitchedOn)
{
    auto w = startAsAdmin();
    // With t_mryt '0', set in SetUp, a tick shows no tip.
    w->timer1Tick();
    EXPECT_TRUE(ui->texts(QStringLiteral("dialog")).filter(QStringLiteral("TF_Mryt")).isEmpty());

    db().execSql(QStringLiteral("update jxc_txdisp set t_mryt='1'"));
    ui->onDialog([](QDialog* d) { return d->result(); });
    w->timer1Tick();
    EXPECT_EQ(ui->texts(QStringLiteral("dialog")).filter(QStringLiteral("TF_Mryt")).size(), 1);
    // The tick that showed the tip left Timer1 stopped, so the tip is not shown again.
    EXPECT_FALSE(w->Timer1->isActive());
}

TEST_F(MainFormTest, F1OpensTheLocalHelpPage)
{
    auto w = startAsAdmin();
    QTest::keyClick(w.get(), Qt::Key_F1);
    const QString url = ui->lastText(QStringLiteral("url"));
    // The help URL is a local file URL to readme.htm in the program's folder.
    EXPECT_TRUE(url.startsWith(QStringLiteral("file://")));
    EXPECT_TRUE(url.endsWith(QDir(program().dir()).filePath(QStringLiteral("readme.htm"))));
}
