/*
 * Drives the cash and bank window and its pay-out, pay-in and transfer dialogs against a test
 * database. SetUp seeds two named employees and balances of 500 and 1000 on two accounts. Each
 * test opens the window through the registry with one queued handler that runs the test body
 * inside it, and before each click or key that opens a dialog or preview it queues another handler
 * with next(). Grids are read by their shown rows and footers, and the journal table is checked
 * directly at the end.
 */
#include "logic/core/appstate.h"
#include "ui/accounts/accounts_windows.h"
#include "ui/accounts/accountforms.h"
#include "ui/accounts/xjyh.h"
#include "ui/widgets/moneyedit.h"
#include "ui/widgets/windowregistry.h"
#include "scriptedui.h"
#include "testdb.h"
#include "windowdriver.h"

#include <QComboBox>
#include <QDateEdit>
#include <QLabel>
#include <QTableView>
#include <QTest>

namespace {

// Registers the account windows and seeds employees and balances, so the account grid totals 1500
// across its three accounts.
class CashBankWindowTest : public DbTest {
protected:
    void SetUp() override
    {
        DbTest::SetUp();
        registerAccountsWindows();
        db().execSql("insert into jxc_user (u_sn,u_name) values ('100002','张三'),('100003','李四')");
        // Cash at 500 and the other account at 1000 give the 1500 footer, and they cap the
        // transfer test at cash's balance.
        db().execSql("update jxc_yhzh set yh_zje=500 where yh_name='现金'");
        db().execSql("update jxc_yhzh set yh_zje=1000 where yh_name='工行帐号'");
    }
    void TearDown() override
    {
        WindowRegistry::instance().clear();
        DbTest::TearDown();
    }
    TF_Xjyh* window() { return WindowRegistry::instance().get<TF_Xjyh>("TF_Xjyh"); }
    // Shows the window and runs `body` in it.
    void open(const std::function<void(TF_Xjyh*)>& body)
    {
        // The handler's return value is the window's result. Returning Rejected closes the window
        // once the body has run.
        ui->onDialog([&](QDialog* d) {
            body(qobject_cast<TF_Xjyh*>(d));
            return int(QDialog::Rejected);
        });
        WindowRegistry::instance().show("TF_Xjyh");
    }
    // Selects the account's row and emits clicked on the view as a user's click would, because the
    // journal title and rows follow that click. A name that matches no row fails the test, naming
    // the account.
    static void focusAccount(TF_Xjyh* w, const QString& name)
    {
        TFGrid* g = w->accountGrid();
        for (int r = 0; r < g->rowCount(); ++r) {
            if (g->value(r, "yh_name").toString() == name) {
                g->setCurrentRow(r);
                Q_EMIT g->view()->clicked(g->view()->currentIndex());
                return;
            }
        }
        ADD_FAILURE() << name.toStdString();
    }
    // Reads only the shown rows, in display form, so amounts compare as formatted text such as
    // "￥500.00".
    static QStringList column(TFGrid* g, const QString& field)
    {
        QStringList out;
        for (int r : g->shownRows())
            out << g->displayText(r, field);
        return out;
    }
    void journal(const char* day, const char* account, const char* kind, const char* handler, int amount,
                 const char* partner = "")
    {
        // Each journal row has an empty document number. The amount is signed, with money out
        // stored as negative.
        db().execSql("insert into jxc_xjyh (xj_rq,gl_djh,xj_dlx,xj_je,u_name,ghs_name,xj_kmmc) values (?,'',?,?,?,?,?)",
                     {day, kind, amount, handler, partner, account});
    }
    // Runs `body` in the next dialog opened (a preview or an entry dialog).
    void next(const std::function<void(QDialog*)>& body, int result = QDialog::Rejected)
    {
        // Captures by value because the handler runs after next() returns, once the dialog opens.
        // It returns Accepted if the body left the dialog accepted, otherwise the given result.
        ui->onDialog([=](QDialog* d) {
            body(d);
            return d->result() == QDialog::Accepted ? int(QDialog::Accepted) : result;
        });
    }

    ScriptedUiScope ui;
};

} // namespace

TEST_F(CashBankWindowTest, ShowsEveryAccountsBalanceAndTheCurrentAccountsJournal)
{
    journal("2026-03-02", "现金", "前台销售", "导购", 120);
    journal("2026-03-05", "现金", "会员续费", "admin", 50, "王会员");
    journal("2026-03-06", "现金", "现金银行付款", "张三", -20);
    // Excluded from the journal because the default period starts on the first of the month.
    journal("2026-02-27", "现金", "现金银行收款", "张三", 7);    // last month
    // Belongs to the other account, so it shows only after that account is focused.
    journal("2026-03-07", "工行帐号", "付款单付款", "李四", -300, "普通供货商");
    open([&](TF_Xjyh* w) {
        EXPECT_EQ(w->windowTitle(), "财务报表管理--现金银行");
        EXPECT_EQ(column(w->accountGrid(), "yh_name"), (QStringList{"现金", "工行帐号", "建行帐号"}));
        EXPECT_EQ(w->accountGrid()->footerText("yh_zje"), "￥1,500.00");
        EXPECT_EQ(child<QDateEdit>(w, "tdate1")->date(), QDate(2026, 3, 1));
        EXPECT_EQ(child<QDateEdit>(w, "tdate2")->date(), QDate(2026, 3, 15));
        EXPECT_EQ(child<QComboBox>(w, "comUser")->currentText(), "所有员工");
        EXPECT_EQ(child<QLabel>(w, "lblTitle")->text(), "[现金]明细");
        EXPECT_EQ(column(w->journalGrid(), "xj_dlx"), (QStringList{"前台销售", "会员续费", "现金银行付款"}));
        EXPECT_EQ(column(w->journalGrid(), "ghs_name"), (QStringList{"", "王会员", ""}));
        EXPECT_EQ(w->journalGrid()->footerText("xj_rq"), "记录数：");
        EXPECT_EQ(w->journalGrid()->footerText("gl_djh"), "3");
        // The footer sums the three shown cash rows: 120 + 50 - 20 = 150.
        EXPECT_EQ(w->journalGrid()->footerText("xj_je"), "￥150.00");

        focusAccount(w, "工行帐号");
        EXPECT_EQ(child<QLabel>(w, "lblTitle")->text(), "[工行帐号]明细");
        EXPECT_EQ(column(w->journalGrid(), "xj_je"), QStringList{"-￥300.00"});

        focusAccount(w, "现金");
        child<QComboBox>(w, "comUser")->setCurrentText("张三");
        // Picking an employee filters nothing until F2 reads the journal again, which leaves only
        // 张三's row.
        QTest::keyClick(w, Qt::Key_F2);
        EXPECT_EQ(column(w->journalGrid(), "xj_dlx"), QStringList{"现金银行付款"});

        // A period without rows: an empty journal, which still prints.
        child<QDateEdit>(w, "tdate1")->setDate(QDate(2025, 1, 1));
        child<QDateEdit>(w, "tdate2")->setDate(QDate(2025, 1, 31));
        click(w, "btnSearch1");
        EXPECT_EQ(w->journalGrid()->footerText("gl_djh"), "0");
        EXPECT_EQ(w->journalGrid()->footerText("xj_je"), "￥0.00");
        // The preview opened by F3 is queued and rejected. An empty journal still reaches it.
        next([](QDialog*) {});
        QTest::keyClick(w, Qt::Key_F3);
        const TFReport rep = w->journalReport();
        EXPECT_EQ(rep.variables().value("title").toString(), "[现金]明细");
        EXPECT_EQ(rep.variables().value("uName").toString(), "张三");
        EXPECT_EQ(rep.variables().value("date1").toString(), "2025-01-01");
        EXPECT_EQ(rep.variables().value("summary").toString(), "金额合计：￥0.00");

        // The account list report covers all three accounts, with the 1500 total as its summary.
        const TFReport list = w->accountListReport();
        EXPECT_EQ(list.variables().value("title").toString(), "现金及银行存款");
        EXPECT_EQ(list.variables().value("summary").toString(), "金额合计：￥1,500.00");
        EXPECT_EQ(list.rows().size(), 3);
        next([](QDialog*) {});
        click(w, "btn_Prin");
    });
    EXPECT_EQ(ui->texts("dialog").size(), 3);   // the window and the two previews
    EXPECT_EQ(ui->unexpected(), 0);
}

TEST_F(CashBankWindowTest, PayOutPayInAndTransferThroughTheirDialogs)
{
    open([&](TF_Xjyh* w) {
        // Pay-out: refused without an amount, keeping the input; then written.
        next([&](QDialog* d) {
            EXPECT_EQ(d->windowTitle(), "出款");
            EXPECT_EQ(child<QComboBox>(d, "comYh")->currentText(), "现金");
            EXPECT_EQ(child<QComboBox>(d, "comUser")->currentText(), "张三");
            child<QComboBox>(d, "comYh")->setCurrentText("工行帐号");
            type(d, "tnote", "借款");
            // The first OK has no amount and is refused. The typed note survives the refusal.
            click(d, "btnOK");
            EXPECT_EQ(ui->lastText("info"), "金额必须填写！");
            EXPECT_TRUE(d->isVisible());
            EXPECT_EQ(child<QLineEdit>(d, "tnote")->text(), "借款");
            child<MoneyEdit>(d, "tje")->setValue(Money(300));
            QTest::keyClick(d, Qt::Key_F5);
        });
        click(w, "btn_Chuk");
        // Paying 300 out of the second account leaves 700 there, and cash keeps its 500.
        EXPECT_EQ(column(w->accountGrid(), "yh_zje"), (QStringList{"￥500.00", "￥700.00", "￥0.00"}));
        // The list stays on the account it showed.
        EXPECT_EQ(child<QLabel>(w, "lblTitle")->text(), "[现金]明细");

        next([&](QDialog* d) {
            EXPECT_EQ(d->windowTitle(), "进款");
            // The dialog starts empty at each showing, without the previous pay-out's values.
            EXPECT_EQ(child<MoneyEdit>(d, "tje")->value(), Money());   // refilled at each showing
            EXPECT_TRUE(child<QLineEdit>(d, "tnote")->text().isEmpty());
            child<MoneyEdit>(d, "tje")->setValue(Money::parse("0.5").value());
            child<QComboBox>(d, "comUser")->setCurrentText("李四");
            click(d, "btnOK");
        });
        click(w, "btn_Rukuan");
        // The only cash row in this period is the new 0.50 pay-in, made by the employee picked in
        // the dialog.
        EXPECT_EQ(column(w->journalGrid(), "xj_je"), QStringList{"￥0.50"});
        EXPECT_EQ(column(w->journalGrid(), "u_name"), QStringList{"李四"});

        next([&](QDialog* d) {
            EXPECT_EQ(d->windowTitle(), "转账");
            EXPECT_EQ(child<QComboBox>(d, "comYh1")->currentText(), "现金");
            EXPECT_EQ(child<QComboBox>(d, "comYh2")->currentText(), "现金");
            EXPECT_EQ(d->findChild<QAbstractButton*>("btnPrin"), nullptr);
            child<MoneyEdit>(d, "tje")->setValue(Money(10));
            click(d, "btnOK");
            // Both boxes start on cash, so the first transfer is refused as same-account.
            EXPECT_EQ(ui->lastText("info"), "出款、入款不能为同一个账户！");
            child<QComboBox>(d, "comYh2")->setCurrentText("建行帐号");
            child<MoneyEdit>(d, "tje")->setValue(Money::parse("500.51").value());
            click(d, "btnOK");
            // Cash now holds 500.50, so 500.51 is refused and 500.5 is accepted.
            EXPECT_EQ(ui->lastText("info"), "转出的金额不能大于出款账户中的金额！");
            child<MoneyEdit>(d, "tje")->setValue(Money::parse("500.5").value());
            click(d, "btnOK");
        });
        click(w, "btn_Yhzz");
        // The whole of cash moves to the third account, and the total drops by the earlier 300
        // pay-out plus the 0.5 pay-in: 1500 - 300 + 0.5 = 1200.50.
        EXPECT_EQ(column(w->accountGrid(), "yh_zje"), (QStringList{"￥0.00", "￥700.00", "￥500.50"}));
        EXPECT_EQ(w->accountGrid()->footerText("yh_zje"), "￥1,200.50");

        // Esc leaves without writing anything.
        next([&](QDialog* d) {
            child<MoneyEdit>(d, "tje")->setValue(Money(9));
            QTest::keyClick(d, Qt::Key_Escape);
        });
        click(w, "btn_Chuk");
    });
    EXPECT_EQ(ui->unexpected(), 0);
    // A transfer writes two rows, negative on the source and positive on the target. The Esc
    // attempt writes none.
    EXPECT_EQ(scalar("select group_concat(xj_kmmc||':'||xj_dlx||':'||xj_je,' ') from jxc_xjyh"),
              "工行帐号:现金银行付款:-300.0 现金:现金银行收款:0.5 现金:现金银行转账:-500.5 建行帐号:现金银行转账:500.5");
}

TEST_F(CashBankWindowTest, WithoutNamedEmployeesEverySaveAsksForAHandler)
{
    // Only unnamed users are kept, so every handler combo is empty.
    db().execSql("delete from jxc_user where u_name<>''");
    for (const char* name : {"TF_Xjyh_Ck", "TF_Xjyh_Jk", "TF_Xjyh_Zz"}) {
        SCOPED_TRACE(name);
        next([&](QDialog* d) {
            EXPECT_EQ(child<QComboBox>(d, "comUser")->count(), 0);
            child<MoneyEdit>(d, "tje")->setValue(Money(5));
            // Only the transfer dialog has a target box. Pointing it at another account lets the
            // save get past the same-account check to the handler check.
            if (auto* to = d->findChild<QComboBox*>("comYh2"))
                to->setCurrentText("工行帐号");
            click(d, "btnOK");
            EXPECT_EQ(ui->lastText("info"), "请选择经办人！");
        });
        WindowRegistry::instance().show(name);
    }
    // None of the three refused saves writes a journal row.
    EXPECT_EQ(count("jxc_xjyh"), 0);
    EXPECT_EQ(ui->unexpected(), 0);
}

TEST_F(CashBankWindowTest, TheVoucherPrintsWhatTheDialogHoldsBeforeSaving)
{
    CompanyShortName = "东门店";
    struct Case {
        const char* what;
        const char* dialog;
        const char* amount;
        QVariantMap expected;
    };
    // 1234.5 leaves fen at 0. 0.5 leaves yuan and every higher box empty. For -12.34 the minus
    // sign takes the box above the highest digit and ￥ the box above that.
    const QList<Case> cases = {
        {"a pay-out", "TF_Xjyh_Ck", "1234.5",
         {{"bTitle", "东门店付款单"}, {"fymc", "工行帐号(出款)"}, {"fkfs", "工行帐号"}, {"pnote", "借(款)"},
          {"uname", "张三"}, {"aname", "admin"}, {"sf", "壹仟贰佰叁拾肆元伍角"}, {"fen", "0"}, {"jiao", "5"},
          {"yuan", "4"}, {"shi", "3"}, {"bai", "2"}, {"qian", "1"}, {"wan", "￥"}, {"shiwan", ""}}},
        {"a pay-in below 1", "TF_Xjyh_Jk", "0.5",
         {{"bTitle", "东门店收款单"}, {"fymc", "工行帐号(进款)"}, {"sf", "伍角"}, {"fen", "0"}, {"jiao", "5"},
          {"yuan", ""}, {"shi", ""}}},
        {"a negative pay-out", "TF_Xjyh_Ck", "-12.34",
         {{"bTitle", "东门店付款单"}, {"sf", "负壹拾贰元叁角肆分"}, {"fen", "4"}, {"jiao", "3"}, {"yuan", "2"},
          {"shi", "1"}, {"bai", "-"}, {"qian", "￥"}, {"wan", ""}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        QVariantMap vars;
        next([&](QDialog* d) {
            child<QComboBox>(d, "comYh")->setCurrentText("工行帐号");
            child<MoneyEdit>(d, "tje")->setValue(Money::parse(c.amount).value());
            // The note is typed with surrounding spaces and prints trimmed.
            type(d, "tnote", " 借(款) ");
            next([](QDialog*) {});   // the preview
            // F4 prints from the dialog through the preview queued above it.
            QTest::keyClick(d, Qt::Key_F4);
            vars = cashVoucherPrint(qobject_cast<CashMovementDialog*>(d)->voucher()).variables;
            // The values stay in the dialog, which can save them afterwards.
            EXPECT_EQ(child<MoneyEdit>(d, "tje")->value(), Money::parse(c.amount).value());
        });
        WindowRegistry::instance().show(c.dialog);
        for (auto it = c.expected.cbegin(); it != c.expected.cend(); ++it)
            EXPECT_EQ(vars.value(it.key()).toString(), it.value().toString()) << it.key().toStdString();
        EXPECT_EQ(vars.value("printDate").toString(), "2026-03-15");
    }
    EXPECT_EQ(count("jxc_xjyh"), 0);
    // Each of the three cases shows its dialog and one preview.
    EXPECT_EQ(ui->texts("dialog").size(), 6);   // three dialogs and their previews
    EXPECT_EQ(ui->unexpected(), 0);
}

TEST_F(CashBankWindowTest, OpeningBalancesOpenTheAccountListAndTheAccountsAreReadAgain)
{
    open([&](TF_Xjyh* w) {
        next([&](QDialog* list) {
            EXPECT_EQ(list->objectName(), "TF_Yhzh");
            // The balance changes while the list is open. After it closes the window reads the
            // accounts again, so the grid shows 42.
            db().execSql("update jxc_yhzh set yh_zje=42 where yh_name='建行帐号'");
        });
        click(w, "btn_Qcjz");
        EXPECT_EQ(column(w->accountGrid(), "yh_zje").last(), "￥42.00");
    });
    EXPECT_EQ(ui->unexpected(), 0);
}
