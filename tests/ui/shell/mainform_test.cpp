/*
 * Drives the main shell window end to end through the ShellTest fixture: log-in at first show,
 * switching operator, rights on every command, reuse of one window by several commands, menu
 * panels, exit, backups, the F2 lock, the start timer and help. Each test queues a dialog handler
 * with ui->onDialog before the action that opens the dialog, since the dialog runs modally inside
 * that action. It then checks the operator globals, the texts the ui recorder captured by kind,
 * and rows in the database. The fixture starts every test logged out with the tip of the day off,
 * and startAsAdmin logs admin in with an empty password. The guardedControls table pairs each
 * control with its refusal text, its rights column and place, its window and its title, and one
 * test walks the whole table.
 */
#include "logic/core/appstate.h"
#include "logic/base/clock.h"
#include "ui/admin/admin_windows.h"
#include "ui/shell/mainform.h"
#include "ui/shell/mryt.h"
#include "logic/core/settings.h"
#include "ui/shell/shellcommands.h"
#include "ui/shell/xtsd.h"
#include "shellfixture.h"
#include "windowdriver.h"

#include <QDir>
#include <QMenu>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QToolButton>

namespace {

// Finds the tool button by object name among the window's children. It returns null when no child
// has that name, so callers that click the result rely on the name existing.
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
        // The window exists before the handler is queued. The handler runs only when firstShow
        // opens the log-in dialog, so the queueing must come before firstShow.
        auto w = std::make_unique<TF_MainForm>();
        ui->onDialog(logIn(QStringLiteral("admin"), QString()));
        // EXPECT rather than ASSERT, so the caller still gets the window and reports its own
        // failures.
        EXPECT_TRUE(w->firstShow());
        return w;
    }
    // Rows come in id order, so last() is the newest log entry.
    QStringList logNotes()
    {
        QStringList notes;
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
    // Activation starts Timer1 at a 200 ms interval; its tick shows the tip of the day.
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
    // F5 submits the wrong password. The box is cleared and the dialog stays open, and Escape then
    // closes it. Returning d->result() hands the rejection to firstShow.
    ui->onDialog([](QDialog* d) {
        auto* login = qobject_cast<TF_Login*>(d);
        login->tpwd->setText(QStringLiteral("secret"));
        QTest::keyClick(login->tpwd, Qt::Key_F5);
        EXPECT_TRUE(login->tpwd->text().isEmpty());
        EXPECT_TRUE(login->isVisible());
        QTest::keyClick(login->tpwd, Qt::Key_Escape);
        return d->result();
    });
    // Cancelling the first log-in ends the program. No log row is written, because nobody logged
    // in.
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
    // Text that would widen a quoted SQL comparison must fail like any other wrong password.
    ui->onDialog(logIn(names[0], QStringLiteral("x' or '1'='1")));
    EXPECT_FALSE(w.firstShow()) << "a quote in the typed text must not get anyone in";
    // The spaces around the real password are ignored, so "  it's " matches "it's".
    ui->onDialog(logIn(names[0], QStringLiteral("  ") + passwords[0] + QStringLiteral(" ")));
    ASSERT_TRUE(w.firstShow());
    EXPECT_EQ(CurrentOperatorName, names[0]);
    // Each further operator is reached through switchOperator, and each switch needs its own
    // queued log-in.
    for (int i = 1; i < names.size(); ++i) {
        ui->onDialog(logIn(names[i], passwords[i]));
        w.switchOperator();
        EXPECT_EQ(CurrentOperatorName, names[i]) << passwords[i].toStdString();
    }
}

// Passwords made of signs are passwords as typed: "***" is not "no password", and
// "pa*ss" is not "pass".
TEST_F(MainFormTest, PasswordsOfSignsAreKeptAsTyped)
{
    // The first password of each entry is the real one; the rest are near misses: "***" against
    // empty and "**", "pa*ss" against "pass" and "pa ss", and "^`" against empty and the reversed
    // pair.
    const std::pair<QString, QStringList> operators[] = {
        {QStringLiteral("zhou"), {QStringLiteral("***"), QString(), QStringLiteral("**")}},
        {QStringLiteral("wu"), {QStringLiteral("pa*ss"), QStringLiteral("pass"), QStringLiteral("pa ss")}},
        {QStringLiteral("zheng"), {QStringLiteral("^`"), QString(), QStringLiteral("`^")}},
    };
    for (const auto& [name, passwords] : operators)
        addOperator(name, QStringLiteral("100001"), passwords.first());
    for (const auto& [name, passwords] : operators) {
        SCOPED_TRACE(name.toStdString());
        // Starts at 1 so that only the wrong passwords are tried here.
        for (qsizetype i = 1; i < passwords.size(); ++i) {
            TF_MainForm w;
            ui->onDialog(logIn(name, passwords.at(i)));
            EXPECT_FALSE(w.firstShow()) << passwords.at(i).toStdString();
            // Every near miss gets the same refusal text as any wrong password.
            EXPECT_EQ(ui->lastText("info"), QStringLiteral("用户密码不正确，请重新输入！"));
        }
        TF_MainForm w;
        // A leading space is trimmed, but the signs inside are kept, so only the exact real
        // password gets in.
        ui->onDialog(logIn(name, QStringLiteral(" ") + passwords.first()));
        ASSERT_TRUE(w.firstShow());
        EXPECT_EQ(CurrentOperatorName, name);
    }
}

TEST_F(MainFormTest, OperatorSwitchCancelKeepsTheOperatorAndALogInReplacesIt)
{
    addOperator(QStringLiteral("li"), QStringLiteral("100001"), QStringLiteral("8888"));
    auto w = startAsAdmin();
    // Timer1 is stopped so that a later check can show that a successful switch restarts it and a
    // cancelled one does not.
    w->Timer1->stop();

    // The log-in dialog from start is kept in the registry, and the switch reuses that same
    // object.
    QDialog* atStart = WindowRegistry::instance().existing(QStringLiteral("TF_Login"));
    ui->onDialog([&](QDialog* d) {
        EXPECT_EQ(d, atStart);
        // During a switch HandoffMode is "hb". It is empty again once the switch ends, even when
        // the switch is cancelled.
        EXPECT_EQ(HandoffMode, QStringLiteral("hb"));
        qobject_cast<TF_Login*>(d)->btnCancel->click();
        return d->result();
    });
    // btn_Hbgl starts the operator switch.
    button(*w, "btn_Hbgl")->click();
    EXPECT_FALSE(w->programEnded());
    EXPECT_EQ(CurrentOperatorName, QStringLiteral("admin"));
    EXPECT_TRUE(HandoffMode.isEmpty());
    EXPECT_FALSE(w->Timer1->isActive());

    ui->onDialog(logIn(QStringLiteral("li"), QStringLiteral("8888")));
    // A successful switch activates the window again: the status pane shows the new name, Timer1
    // runs, and the log row carries the new operator.
    w->switchOperator();
    EXPECT_EQ(CurrentOperatorName, QStringLiteral("li"));
    EXPECT_EQ(w->RzStatusPane_Admin->text(), QStringLiteral("操作员：li"));
    EXPECT_TRUE(w->Timer1->isActive());
    EXPECT_EQ(db().queryScalar(QStringLiteral("select a_name from jxc_log order by id desc limit 1")), QStringLiteral("li"));
}

TEST_F(MainFormTest, LogInListsOperatorsByIdAndItsFrameEndsTheProgramEvenDuringASwitch)
{
    addOperator(QStringLiteral("zhao"), QStringLiteral("100001"), QString());
    addOperator(QStringLiteral("an"), QStringLiteral("100001"), QString());
    auto w = startAsAdmin();
    w->Timer1->stop();
    QStringList listed;
    QString preselected;
    ui->onDialog([&](QDialog* d) {
        auto* login = qobject_cast<TF_Login*>(d);
        for (int i = 0; i < login->comAdmin->count(); ++i)
            listed << login->comAdmin->itemText(i);
        preselected = login->comAdmin->currentText();
        // Closing the dialog's frame differs from pressing Cancel: it ends the program even in the
        // middle of a switch.
        login->close();
        return d->result();
    });
    button(*w, "btn_Hbgl")->click();
    // The order is by id, not by name: "an" was added after "zhao", so it comes last although it
    // sorts first.
    EXPECT_EQ(listed, (QStringList{QStringLiteral("admin"), QStringLiteral("zhao"), QStringLiteral("an")}));
    EXPECT_EQ(preselected, QStringLiteral("admin"));
    EXPECT_TRUE(w->programEnded());
    // The program ends without the exit question and without the exit log line.
    EXPECT_TRUE(ui->texts(QStringLiteral("question")).isEmpty());
    EXPECT_FALSE(logNotes().contains(QStringLiteral("退出系统")));
}

TEST_F(MainFormTest, CommandRefusedWithoutTheRightOpensNothing)
{
    // Registering TF_Cgjh enables the command's button, because commands whose window is not
    // registered are disabled. made counts how many windows were built.
    FakeWindow cgjh;
    cgjh.registerAs(QStringLiteral("TF_Cgjh"));
    // The role string starts with '0', and the refusal below shows that this withholds the
    // purchase receipt right.
    addRole(QStringLiteral("100002"), QStringLiteral("01111"));
    addOperator(QStringLiteral("wang"), QStringLiteral("100002"), QString());
    auto w = std::make_unique<TF_MainForm>();
    ui->onDialog(logIn(QStringLiteral("wang"), QString()));
    ASSERT_TRUE(w->firstShow());
    // The log-in's own texts are cleared, so only what the click produces is checked.
    ui->clearShown();

    // Being enabled reflects only that the window exists. Rights are checked when the command
    // runs.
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

namespace {

// The main window's guarded commands, one line per control: the refusal text after
// "您没有权限进行", the role right, the window and the title set before showing it.
struct GuardedControl {
    // Object name of the control, as passed to runControl.
    const char* control;
    // Suffix appended to the common refusal prefix.
    const char* refusal;
    // Column of jxc_role that holds the rights string for this command.
    const char* column;
    // 1-based place of the command's character in that rights string.
    int position;
    // Registry name of the window, which is also the object name of the dialog shown.
    const char* windowClass;
    // Title expected on the window when it is shown. An empty string means the title is not
    // checked.
    const char* title;
};

// Several controls share a window and a right. For example, btn_Menu1_Btn5 and img_Menu1_Cangku
// both open TF_Kccx under cggl place 5, with the same title.
const GuardedControl guardedControls[] = {
        {"btn_Menu1_Btn1", "采购进货！", "cggl", 1, "TF_Cgjh", ""},
        {"btn_Menu1_Btn2", "采购退货！", "cggl", 2, "TF_Cgth", ""},
        {"btn_Menu1_Btn3", "往来账务！", "cggl", 3, "TF_WlzwGhs", "往来账务(供货商)"},
        {"btn_Menu1_Btn4", "采购单据查询！", "cggl", 4, "TF_Cgth_Zdth", ""},
        {"btn_Menu1_Btn5", "当前库存查询！", "cggl", 5, "TF_Kccx", "当前库存查询"},
        {"img_Menu1_Cangku", "当前库存查询！", "cggl", 5, "TF_Kccx", "当前库存查询"},
        {"img_Menu1_Center_Bottom_Menu1", "商品管理！", "qtcz", 1, "TF_Spxxgl", ""},
        {"img_Menu1_Center_Bottom_Menu2", "供货商设置！", "qtcz", 2, "TF_Ghsgl", ""},
        {"img_Menu1_Center_Bottom_Menu3", "仓库设置！", "qtcz", 5, "TF_Ckgl", ""},
        {"img_Menu1_Center_Bottom_Menu4", "员工设置！", "qtcz", 4, "TF_User", ""},
        {"btn_Menu2_Btn1", "商品销售！", "xsgl", 1, "TF_Spxs", ""},
        {"btn_Menu2_Btn2", "POS销售！", "xsgl", 6, "TF_Posxs", ""},
        {"btn_Menu2_Btn4", "顾客退货！", "xsgl", 2, "TF_Xsth", ""},
        {"btn_Menu2_Btn5", "往来账务！", "xsgl", 3, "TF_WlzwKh", "往来账务(客户)"},
        {"btn_Menu2_Btn6", "销售单据查询！", "xsgl", 4, "TF_Xsdjcx", ""},
        {"btn_Menu2_Btn7", "当前库存查询！", "xsgl", 5, "TF_Kccx", "当前库存查询"},
        {"img_Menu2_Cangku", "当前库存查询！", "xsgl", 5, "TF_Kccx", "当前库存查询"},
        {"img_Menu2_Center_Bottom_Menu1", "商品管理！", "qtcz", 1, "TF_Spxxgl", ""},
        {"img_Menu2_Center_Bottom_Menu2", "客户设置！", "qtcz", 3, "TF_Khgl", ""},
        {"img_Menu2_Center_Bottom_Menu3", "仓库设置！", "qtcz", 5, "TF_Ckgl", ""},
        {"img_Menu2_Center_Bottom_Menu4", "员工设置！", "qtcz", 4, "TF_User", ""},
        {"btn_Menu3_Btn1", "库存调拨！", "kcgl", 1, "TF_Kcdb", ""},
        {"btn_Menu3_Btn2", "拆分、捆绑！", "kcgl", 5, "TF_Cfkb", ""},
        {"btn_Menu3_Btn3", "库存报损报溢！", "kcgl", 3, "TF_Bsby", ""},
        {"btn_Menu3_Btn4", "库存盘点！", "kcgl", 2, "TF_Kcpd", ""},
        {"btn_Menu3_Btn5", "库存变动情况！", "kcgl", 6, "TF_Kccx", "库存商品变动查询"},
        {"img_Menu3_Cangku", "库存变动情况！", "kcgl", 6, "TF_Kccx", "库存商品变动查询"},
        {"btn_Menu3_Btn6", "库存报警查询！", "kcgl", 4, "TF_Kcbj", ""},
        {"img_Menu3_Center_Bottom_Menu1", "商品管理！", "qtcz", 1, "TF_Spxxgl", ""},
        {"img_Menu3_Center_Bottom_Menu2", "仓库设置！", "qtcz", 5, "TF_Ckgl", ""},
        {"img_Menu3_Center_Bottom_Menu3", "库存成本统计！", "kcgl", 7, "TF_Kccb", ""},
        {"btn_Menu4_Btn1", "供货商供货统计！", "tjgl", 1, "TF_WlzwGhs", "供货商供货统计"},
        {"btn_Menu4_Btn2", "商品采购统计！", "tjgl", 2, "TF_Spcgtj", ""},
        {"btn_Menu4_Btn3", "业务员采购统计！", "tjgl", 3, "TF_Ywycgtj", ""},
        {"btn_Menu4_Btn4", "库存成本统计！", "tjgl", 8, "TF_Kccb", ""},
        {"btn_Menu4_Btn5", "库存变动查询！", "tjgl", 7, "TF_Kccx", "库存商品变动查询"},
        {"img_Menu4_Cangku", "库存变动查询！", "tjgl", 7, "TF_Kccx", "库存商品变动查询"},
        {"btn_Menu4_Btn6", "客户销售统计！", "tjgl", 4, "TF_WlzwKh", "客户销售统计"},
        {"btn_Menu4_Btn7", "业务员销售统计！", "tjgl", 6, "TF_Ywyxstj", ""},
        {"btn_Menu4_Btn8", "商品销售统计！", "tjgl", 5, "TF_Spxstj", ""},
        {"btn_Menu4_Btn9", "商品销售排行！", "tjgl", 10, "TF_Spxsph", ""},
        {"btn_Menu4_BtnA", "营业分析！", "tjgl", 9, "TF_Yyfx", ""},
        {"btn_Xsfx", "营业分析！", "tjgl", 9, "TF_Yyfx", ""},
        {"btn_Menu5_Btn1", "供货商管理！", "rcgl", 1, "TF_GhsZhgl", ""},
        {"btn_Menu5_Btn2", "合同管理！", "rcgl", 3, "TF_Htgl", ""},
        {"btn_Menu5_Btn3", "业务员管理！", "rcgl", 5, "TF_Ywygl", ""},
        {"btn_Menu5_Btn4", "报价管理！", "rcgl", 7, "TF_Bjgl", ""},
        {"btn_Menu5_Btn5", "客户综合管理！", "rcgl", 2, "TF_Khzhgl", ""},
        {"btn_Menu5_Btn6", "客户借货管理！", "rcgl", 4, "TF_Khjhgl", ""},
        {"btn_Menu5_Btn7", "商品调价！", "rcgl", 6, "TF_Sptj", ""},
        {"btn_Menu5_Btn8", "赠品管理！", "rcgl", 8, "TF_Zpgl", ""},
        {"img_Menu5_Cangku", "当前库存查询！", "rcgl", 13, "TF_Kccx", "当前库存查询"},
        {"img_Menu5_Center_Bottom_Menu1", "费用及收入！", "rcgl", 9, "TF_Fyjsr", ""},
        {"img_Menu5_Center_Bottom_Menu2", "现金银行！", "rcgl", 10, "TF_Xjyh", ""},
        {"img_Menu5_Center_Bottom_Menu3", "固定资产！", "rcgl", 11, "TF_Gdzc", ""},
        {"img_Menu5_Center_Bottom_Menu4", "财务报表！", "rcgl", 12, "TF_Cwbb", ""},
        {"btn_Menu6_Btn1", "商品管理！", "qtcz", 1, "TF_Spxxgl", ""},
        {"btn_Menu6_Btn2", "供货商设置！", "qtcz", 2, "TF_Ghsgl", ""},
        {"btn_Menu6_Btn3", "操作员设置！", "qtcz", 7, "TF_Admin", ""},
        {"btn_Menu6_Btn4", "系统设置！", "qtcz", 9, "TF_Xtcs", ""},
        {"btn_Menu6_Btn5", "仓库设置！", "qtcz", 5, "TF_Ckgl", ""},
        {"btn_Menu6_Btn6", "客户设置！", "qtcz", 3, "TF_Khgl", ""},
        {"btn_Menu6_Btn7", "员工设置！", "qtcz", 4, "TF_User", ""},
        {"btn_Menu6_Btn8", "会员管理！", "qtcz", 6, "TF_Hygl", ""},
        {"btn_Menu6_Btn10", "更换皮肤！", "qtcz", 8, "TF_Skin", ""},
        {"btn_Djcx", "单据查询！", "tjgl", 11, "TF_Djcx", ""},
        {"btn_Kcgl", "音像查询！", "tjgl", 12, "TF_Kccx2", ""},
        {"btn_Poslsz", "POS销售流水账！", "xsgl", 7, "TF_Posxs_Lsz", ""},
        {"btn_Posrj", "POS日结管理！", "xsgl", 8, "TF_Posxs_Rj", ""},
        {"btn_Posxsph", "POS销售排行！", "xsgl", 9, "TF_Posxs_Ph", ""},
        {"btn_Hyxftj", "会员消费统计！", "xsgl", 10, "TF_Posxs_Hy", ""},
        {"btn_Syytj", "收银员收银统计！", "xsgl", 11, "TF_Posxs_Sytj", ""},
        {"btn_Syycrk", "收银员出入款管理！", "xsgl", 12, "TF_Posxs_Crk", ""},
        {"btn_Posxstj", "POS商品销售统计！", "xsgl", 13, "TF_Posxs_Tj", ""},
};

} // namespace

TEST_F(MainFormTest, EveryCommandOpensItsWindowUnderItsOwnRightAndIsRefusedWithoutIt)
{
    // Stand-ins for the windows that are not built in this suite.
    std::vector<std::unique_ptr<FakeWindow>> standIns;
    // TF_Xtwh is listed besides the table's classes, for the unguarded controls checked at the
    // end.
    QStringList classes = {QStringLiteral("TF_Xtwh")};
    for (const GuardedControl& g : guardedControls)
        classes << QString::fromUtf8(g.windowClass);
    for (const QString& cls : std::as_const(classes)) {
        // Classes already registered keep their real window. Repeats such as TF_Kccx are
        // registered only once, because the second pass finds the first.
        if (WindowRegistry::instance().has(cls))
            continue;
        standIns.push_back(std::make_unique<FakeWindow>());
        standIns.back()->registerAs(cls);
    }
    // Sixteen '0's deny every place of a rights string.
    const QString none(16, QLatin1Char('0'));
    addRole(QStringLiteral("100009"), none, none);
    addOperator(QStringLiteral("zhou"), QStringLiteral("100009"), QString());
    auto w = std::make_unique<TF_MainForm>();
    ui->onDialog(logIn(QStringLiteral("zhou"), QString()));
    ASSERT_TRUE(w->firstShow());
    w->Timer1->stop();
    // Every rights column "0" but the named one, which gets `granted`.
    auto setRights = [&](const QString& column, const QString& granted) {
        SqlParams values;
        // The order here must match the six placeholders in the update below.
        for (const char* c : {"cggl", "xsgl", "kcgl", "tjgl", "rcgl", "qtcz"})
            values << (column == QLatin1String(c) ? granted : none);
        db().execSql(QStringLiteral("update jxc_role set cggl=?,xsgl=?,kcgl=?,tjgl=?,rcgl=?,qtcz=? where r_sn='100009'"),
                     values);
    };

    for (const GuardedControl& g : guardedControls) {
        const QString control = QString::fromUtf8(g.control);
        const QString cls = QString::fromUtf8(g.windowClass);
        setRights(QString(), none);
        ui->clearShown();
        // A refused command must neither build nor replace the registered window, so the registry
        // entry has to be the same pointer afterwards.
        QDialog* before = WindowRegistry::instance().existing(cls);
        w->runControl(control);
        EXPECT_EQ(ui->texts(), QStringList{QStringLiteral("您没有权限进行") + QString::fromUtf8(g.refusal)})
            << g.control;
        EXPECT_EQ(WindowRegistry::instance().existing(cls), before) << g.control;

        // The one right of the command is enough.
        QString granted = none;
        // position is 1-based. For place 5, granted[4] becomes '1', giving "0000100000000000".
        granted[g.position - 1] = QLatin1Char('1');
        // Rights are written after log-in, so the check reads them when the command runs and not
        // only at log-in.
        setRights(QString::fromUtf8(g.column), granted);
        ui->clearShown();
        QString shownClass;
        QString shownTitle;
        ui->onDialog([&](QDialog* d) {
            shownClass = d->objectName();
            shownTitle = d->windowTitle();
            // Rejecting closes the window, so the next row starts with nothing open.
            return int(QDialog::Rejected);
        });
        w->runControl(control);
        EXPECT_EQ(shownClass, cls) << g.control;
        // An empty title literal begins with '\0', so those rows skip the title check.
        if (*g.title) {
            EXPECT_EQ(shownTitle, QString::fromUtf8(g.title)) << g.control;
        }
        EXPECT_TRUE(ui->texts(QStringLiteral("info")).isEmpty()) << g.control;
    }

    // The maintenance hub and the help window check nothing.
    setRights(QString(), none);
    // Even with every right at zero, each of these two controls opens exactly one dialog and shows
    // no refusal.
    for (const char* control : {"btn_Menu6_Btn9", "btn_Rjbz"}) {
        ui->clearShown();
        ui->onDialog([](QDialog* d) { return int(QDialog::Rejected); });
        w->runControl(QLatin1String(control));
        EXPECT_EQ(ui->texts(QStringLiteral("dialog")).size(), 1) << control;
        EXPECT_TRUE(ui->texts(QStringLiteral("info")).isEmpty()) << control;
    }
    EXPECT_EQ(ui->unexpected(), 0);
}

TEST_F(MainFormTest, OneWindowObjectServesTwoCommandsWithTheirOwnTitles)
{
    FakeWindow kccx;
    kccx.registerAs(QStringLiteral("TF_Kccx"));
    auto w = startAsAdmin();
    QStringList titles;
    QList<QDialog*> objects;
    // Three handlers are queued, one for each command below, and each records the title and the
    // object shown.
    for (int i = 0; i < 3; ++i) {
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
    // One build serves all three commands. The title is set by each command before showing, so the
    // same object appears under different titles.
    EXPECT_EQ(kccx.made, 1);
    EXPECT_EQ(objects.at(0), objects.at(1));
}

TEST_F(MainFormTest, CommandsWhoseWindowsAreNotBuiltAreDisabled)
{
    // Only TF_Posxs_Rj is registered among the POS reports. That enables btn_Posrj while
    // btn_Poslsz stays disabled.
    FakeWindow posReport;
    posReport.registerAs(QStringLiteral("TF_Posxs_Rj"));
    TF_MainForm w;
    EXPECT_FALSE(button(w, "btn_Menu1_Btn1")->isEnabled());
    // TF_Xtwh is not registered in this test, so btn_Menu6_Btn9 is disabled here.
    EXPECT_FALSE(button(w, "btn_Menu6_Btn9")->isEnabled());
    EXPECT_TRUE(button(w, "btn_Menu6_Btn10")->isEnabled()); // the skin chooser is built
    EXPECT_TRUE(button(w, "btn_Hbgl")->isEnabled());
    EXPECT_TRUE(button(w, "btn_Rjbz")->isEnabled());
    EXPECT_TRUE(button(w, "btn_Tcxt")->isEnabled());
    // The POS report menu offers the reports that exist.
    EXPECT_TRUE(button(w, "btn_Menu2_Btn8")->isEnabled());
    EXPECT_TRUE(w.PopupMenu_Pos->findChild<QAction*>(QStringLiteral("btn_Posrj"))->isEnabled());
    EXPECT_FALSE(w.PopupMenu_Pos->findChild<QAction*>(QStringLiteral("btn_Poslsz"))->isEnabled());
    // Seven actions, matching the seven POS report controls in the table, whether or not each is
    // enabled.
    EXPECT_EQ(w.PopupMenu_Pos->actions().size(), 7);
    EXPECT_EQ(w.PopupMenu_Pos->actions().first()->text(), QStringLiteral("POS销售流水账(&T)"));
    // Each picture button shows its command's name.
    EXPECT_EQ(button(w, "btn_Menu1_Btn1")->text(), QStringLiteral("采购进货"));
    EXPECT_EQ(button(w, "btn_Menu3_Btn2")->text(), QStringLiteral("拆分、捆绑"));
}

TEST_F(MainFormTest, MenuGroupsShowOnePanelAtATime)
{
    TF_MainForm w;
    // The window is shown because isVisible is false for children of a hidden window.
    w.show();
    auto panel = [&](int n) { return w.findChild<QFrame*>(QStringLiteral("RzPanel_Menu%1").arg(n)); };
    EXPECT_TRUE(panel(1)->isVisible());
    // The open group's Up button is hidden; every other group shows its own.
    EXPECT_FALSE(w.findChild<QToolButton*>(QStringLiteral("img_Menu1_Up"))->isVisible());
    // Clicking group 4's Up button opens panel 4 and closes every other panel, so exactly one is
    // visible.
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
    // back_exit -1 switches on backup at exit and back_auto 0 leaves the timer off, as the outcome
    // below shows.
    db().execSql(QStringLiteral("insert into jxc_backup (back_auto,back_sj,back_path,back_exit) values (0,0,?,-1)"),
                 {folder.path()});
    auto w = startAsAdmin();
    const int logRows = count(QStringLiteral("jxc_log"));

    // The queued No answers the exit question that Escape raises.
    ui->answerNo();
    QTest::keyClick(w.get(), Qt::Key_Escape);
    EXPECT_EQ(ui->lastText(QStringLiteral("question")), QStringLiteral("是否要退出系统？"));
    EXPECT_EQ(ui->shown().last().title, QStringLiteral("信息提醒"));
    EXPECT_TRUE(w->isVisible());
    EXPECT_FALSE(w->programEnded());
    EXPECT_EQ(count(QStringLiteral("jxc_log")), logRows);
    // Answering No writes no log row and makes no backup.
    EXPECT_TRUE(QDir(folder.path()).entryList(QDir::Files).isEmpty());

    ui->answerYes();
    button(*w, "btn_Tcxt")->click();
    EXPECT_TRUE(w->programEnded());
    EXPECT_EQ(logNotes().last(), QStringLiteral("退出系统"));
    // The file name is the account set name, then the clock time as two-digit year, month, day,
    // hour, minute and second joined by '_', then .DAT.
    EXPECT_EQ(QDir(folder.path()).entryList(QDir::Files),
              QStringList{QStringLiteral("系统默认帐套26_03_15_10_30_00.DAT")});
}

TEST_F(MainFormTest, AutomaticBackupCountsDownItsHours)
{
    QTemporaryDir folder;
    db().execSql(QStringLiteral("delete from jxc_backup"));
    // A path ending in '/' works as well as one without it.
    db().execSql(QStringLiteral("insert into jxc_backup (back_auto,back_sj,back_path,back_exit) values (-1,2,?,0)"),
                 {folder.path() + QStringLiteral("/")});
    auto w = startAsAdmin();
    EXPECT_TRUE(w->TimerBackUp->isActive());
    EXPECT_EQ(w->backupHours(), 2);
    // Each tick counts one hour down from 2. The first tick leaves 1 hour, so no file is made; the
    // second reaches 0 and backs up.
    w->timerBackUpTick();
    EXPECT_TRUE(QDir(folder.path()).entryList(QDir::Files).isEmpty());
    w->timerBackUpTick();
    EXPECT_EQ(QDir(folder.path()).entryList(QDir::Files).size(), 1);

    // Arming again with the same hours leaves the countdown running; 0 hours stops it;
    // hours past the range of one timer interval are counted all the same.
    Clock::setFixed(QDateTime(QDate(2026, 3, 15), QTime(12, 30, 0)));
    // After the backup the countdown starts again at 2, and this tick leaves 1. Arming with 2
    // keeps that 1, so the next tick backs up.
    w->timerBackUpTick();
    w->enableBackupTimer(2);
    w->timerBackUpTick();
    EXPECT_EQ(QDir(folder.path()).entryList(QDir::Files).size(), 2);
    w->enableBackupTimer(0);
    EXPECT_FALSE(w->TimerBackUp->isActive());
    // 1000 hours is 3,600,000,000 ms, more than the 2,147,483,647 ms an int interval holds, yet
    // the timer runs and the full count is kept.
    w->enableBackupTimer(1000);
    EXPECT_TRUE(w->TimerBackUp->isActive());
    EXPECT_EQ(w->backupHours(), 1000);
}

TEST_F(MainFormTest, ZeroHoursMeansNoAutomaticBackup)
{
    db().execSql(QStringLiteral("delete from jxc_backup"));
    // Automatic backup is on but 0 hours are set, so the timer is never started.
    db().execSql(QStringLiteral("insert into jxc_backup (back_auto,back_sj,back_path,back_exit) values (-1,0,'/tmp',0)"));
    auto w = startAsAdmin();
    EXPECT_FALSE(w->TimerBackUp->isActive());
}

TEST_F(MainFormTest, FailedBackupIsLoggedAndNoticedOrToldAtExit)
{
    QTemporaryDir folder;
    db().execSql(QStringLiteral("delete from jxc_backup"));
    // The folder "gone" does not exist inside the temporary folder, so the backup fails.
    db().execSql(QStringLiteral("insert into jxc_backup (back_auto,back_sj,back_path,back_exit) values (0,0,?,0)"),
                 {QDir(folder.path()).filePath(QStringLiteral("gone"))});
    auto w = startAsAdmin();
    w->backupDatabase();
    EXPECT_TRUE(logNotes().last().startsWith(QStringLiteral("自动备份数据库失败：")));
    EXPECT_EQ(ui->texts(QStringLiteral("notice")).size(), 1);
    // Hidden files are listed too, so a partial copy would also show up.
    EXPECT_TRUE(QDir(folder.path()).entryList(QDir::Files | QDir::Hidden).isEmpty());

    // At exit the failure is a message, since the program ends before a notice could be seen.
    db().execSql(QStringLiteral("update jxc_backup set back_exit=-1"));
    // The settings are reloaded so that the new back_exit takes effect for the exit below.
    loadSettings(db());
    ui->clearShown();
    ui->answerYes();
    button(*w, "btn_Tcxt")->click();
    EXPECT_TRUE(w->programEnded());
    // The message is shown with a CRLF between its two lines.
    EXPECT_EQ(ui->lastText(QStringLiteral("info")), QStringLiteral("自动备份数据库失败！\r\n请检查备份文件夹的设置。"));
    EXPECT_TRUE(ui->texts(QStringLiteral("notice")).isEmpty());
    EXPECT_TRUE(logNotes().last().startsWith(QStringLiteral("自动备份数据库失败：")));

    // No folder set: no backup, nothing said.
    db().execSql(QStringLiteral("update jxc_backup set back_path=''"));
    ui->clearShown();
    w->backupDatabase();
    EXPECT_TRUE(ui->shown().isEmpty());
}

TEST_F(MainFormTest, F2LocksUntilTheOperatorsPasswordIsTyped)
{
    auto w = startAsAdmin();
    ui->onDialog([](QDialog* d) {
        auto* lock = qobject_cast<TF_Xtsd*>(d);
        EXPECT_EQ(lock->lAdmin->text(), QStringLiteral("admin"));
        // Neither Escape nor closing the frame lifts the lock.
        QTest::keyClick(lock->tpwd, Qt::Key_Escape);
        EXPECT_TRUE(lock->isVisible());
        lock->close();
        EXPECT_TRUE(lock->isVisible());
        lock->tpwd->setText(QStringLiteral("wrong"));
        // A wrong password clears the box, shows a message and keeps the lock. admin's empty
        // password then unlocks it.
        QTest::keyClick(lock->tpwd, Qt::Key_F5);
        EXPECT_TRUE(lock->isVisible());
        EXPECT_TRUE(lock->tpwd->text().isEmpty());
        lock->tpwd->setText(QString());
        QTest::keyClick(lock->tpwd, Qt::Key_F5);
        EXPECT_FALSE(lock->isVisible());
        return d->result();
    });
    // F2 on the main window opens the lock dialog for the current operator.
    QTest::keyClick(w.get(), Qt::Key_F2);
    EXPECT_EQ(ui->texts(QStringLiteral("info")), QStringList{QStringLiteral("用户密码错误，请重新输入！")});
    EXPECT_EQ(ui->texts(QStringLiteral("dialog")).last(), QStringLiteral("TF_Xtsd"));
}

// Enter in the password box unlocks as F5 does.
TEST_F(MainFormTest, EnterInTheLockPasswordUnlocks)
{
    auto w = startAsAdmin();
    ui->onDialog([](QDialog* d) {
        auto* lock = qobject_cast<TF_Xtsd*>(d);
        lock->tpwd->setText(QStringLiteral("wrong"));
        // Return with the wrong password keeps the lock and clears the box. Enter with the empty
        // box then matches admin and unlocks.
        QTest::keyClick(lock->tpwd, Qt::Key_Return);
        EXPECT_TRUE(lock->isVisible());
        QTest::keyClick(lock->tpwd, Qt::Key_Enter);
        EXPECT_FALSE(lock->isVisible());
        return d->result();
    });
    QTest::keyClick(w.get(), Qt::Key_F2);
    EXPECT_EQ(ui->texts(QStringLiteral("info")), QStringList{QStringLiteral("用户密码错误，请重新输入！")});
}

TEST_F(MainFormTest, StartTimerShowsTheTipOfTheDayWhenSwitchedOn)
{
    auto w = startAsAdmin();
    // SetUp switched the tip off, so the tick shows no tip.
    w->timer1Tick();
    EXPECT_TRUE(ui->texts(QStringLiteral("dialog")).filter(QStringLiteral("TF_Mryt")).isEmpty());

    db().execSql(QStringLiteral("update jxc_txdisp set t_mryt='1'"));
    // The handler closes the tip at once by returning its current result.
    ui->onDialog([](QDialog* d) { return d->result(); });
    w->timer1Tick();
    EXPECT_EQ(ui->texts(QStringLiteral("dialog")).filter(QStringLiteral("TF_Mryt")).size(), 1);
    // Once the tip has been shown, the tick stops Timer1, so the tip appears only once.
    EXPECT_FALSE(w->Timer1->isActive());
}

TEST_F(MainFormTest, F1OpensTheLocalHelpPage)
{
    auto w = startAsAdmin();
    QTest::keyClick(w.get(), Qt::Key_F1);
    const QString url = ui->lastText(QStringLiteral("url"));
    EXPECT_TRUE(url.startsWith(QStringLiteral("file://")));
    EXPECT_TRUE(url.endsWith(QDir(program().dir()).filePath(QStringLiteral("readme.htm"))));
}

// The title carries the company's short name as it stands at every activation: after the
// settings window saved a new one, and after a change of operator.
TEST_F(MainFormTest, TheTitleFollowsTheCompanyShortName)
{
    // The real admin windows are registered, so btn_Menu6_Btn4 opens the actual settings window.
    registerAdminWindows();
    auto w = startAsAdmin();
    w->Timer1->stop();
    ui->onDialog([](QDialog* d) {
        EXPECT_EQ(d->objectName(), QStringLiteral("TF_Xtcs"));
        // Saving a new short name in tJc and closing the window activates the main window again,
        // which rereads the name into the title.
        type(d, QStringLiteral("tJc"), QStringLiteral("新街口店"));
        click(d, QStringLiteral("btnOK"));
        return d->result();
    });
    w->runControl(QStringLiteral("btn_Menu6_Btn4"));
    EXPECT_EQ(w->windowTitle(), QStringLiteral("Orvane音像销售管理系统 [新街口店] 2012V1"));

    // The short name is changed in the database directly. Switching back to admin activates the
    // window, and the new title shows that activation reads it afresh.
    db().execSql(QStringLiteral("update jxc_company set c_jc='鼓楼店'"));
    ui->onDialog(logIn(QStringLiteral("admin"), QString()));
    button(*w, "btn_Hbgl")->click();
    EXPECT_EQ(CurrentOperatorName, QStringLiteral("admin"));
    EXPECT_EQ(w->windowTitle(), QStringLiteral("Orvane音像销售管理系统 [鼓楼店] 2012V1"));
    EXPECT_EQ(ui->unexpected(), 0);
}
