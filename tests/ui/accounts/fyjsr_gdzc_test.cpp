/*
 * Drives the expense/income and fixed-asset windows through the scripted UI against a test
 * database, and checks what their dialogs show, what they store, and what their vouchers and
 * reports carry. The fixture registers the accounts windows, adds two users, and clears the window
 * registry on teardown. A dialog is answered by queuing a callback with next() before the action
 * that shows it. open() queues such a callback and then shows a window by its registry name.
 * addNewType() nests a further dialog inside an entry dialog in the same way.
 */
#include "logic/core/appstate.h"
#include "ui/accounts/accounts_windows.h"
#include "ui/accounts/fyjsr.h"
#include "ui/accounts/gdzc.h"
#include "ui/widgets/moneyedit.h"
#include "ui/widgets/windowregistry.h"
#include "scriptedui.h"
#include "testdb.h"
#include "windowdriver.h"

#include <QAction>
#include <QComboBox>
#include <QDateEdit>
#include <QLabel>
#include <QTest>

namespace {

// Fixture for the three tests below; each test starts from DbTest's database plus the two users
// inserted in SetUp.
class ExpenseWindowTest : public DbTest {
protected:
    void SetUp() override
    {
        DbTest::SetUp();
        // Registration lets open() find the windows by their names; TearDown clears the registry
        // again so nothing carries into the next test.
        registerAccountsWindows();
        // Users with codes 100002 and 100003; the entries grid and vouchers show their names,
        // looked up through u_sn.
        db().execSql("insert into jxc_user (u_sn,u_name) values ('100002','张三'),('100003','李四')");
    }
    void TearDown() override
    {
        // The registry is cleared before the database fixture is torn down.
        WindowRegistry::instance().clear();
        DbTest::TearDown();
    }
    // Runs `body` in the next dialog shown.
    void next(const std::function<void(QDialog*)>& body)
    {
        // body is captured by value, so the callback still holds it when the dialog appears after
        // next() has returned.
        ui->onDialog([=](QDialog* d) {
            body(d);
            // The callback's return becomes the dialog's result: Accepted only if body left the
            // dialog accepted, otherwise Rejected. An empty body therefore closes the dialog as
            // rejected.
            return d->result() == QDialog::Accepted ? int(QDialog::Accepted) : int(QDialog::Rejected);
        });
    }
    // W is the class the callback expects; qobject_cast gives null if the dialog shown is not a W.
    template <class W>
    void open(const QString& name, const std::function<void(W*)>& body)
    {
        // The lambda captures body by reference, so the dialog must be handled before open()
        // returns.
        next([&](QDialog* d) { body(qobject_cast<W*>(d)); });
        WindowRegistry::instance().show(name);
    }
    static QStringList items(const QComboBox* c)
    {
        QStringList out;
        for (int i = 0; i < c->count(); ++i)
            out << c->itemText(i);
        return out;
    }
    // Uses display text rather than raw values, so amounts come formatted (for example
    // "-￥1,334.50"), and it follows the shown rows so active filters are reflected.
    static QStringList column(TFGrid* g, const QString& field)
    {
        QStringList out;
        for (int r : g->shownRows())
            out << g->displayText(r, field);
        return out;
    }
    static void trigger(QObject* w, const QString& action)
    {
        // A missing action is ignored, so a wrong name only shows up as a failed expectation
        // afterwards.
        if (auto* a = child<QAction>(w, action))
            a->trigger();
    }
    // Chooses "增加新类型" in the entry dialog's type box; `list` runs in the type list.
    void addNewType(QDialog* entry, const std::function<void(QDialog*)>& list)
    {
        // Queued before the box is activated, because choosing index 0 opens the type list as a
        // dialog.
        next([&](QDialog* d) {
            EXPECT_EQ(d->windowTitle(), "类型");
            list(d);
        });
        auto* box = child<QComboBox>(entry, "comFy");
        // Index 0 is the add-new-type entry. setCurrentIndex does not emit activated, which is the
        // user-choice signal, so the signal is emitted by hand.
        box->setCurrentIndex(0);
        Q_EMIT box->activated(0);
    }

    // Each test ends by checking that ui->unexpected() is 0.
    ScriptedUiScope ui;
};

} // namespace

// Runs the same script on the expense and the income entry dialogs; the name ending in 1 is the
// income one.
TEST_F(ExpenseWindowTest, TheTypeListWritesBackIntoTheDialogThatOpenedIt)
{
    // Two types with fy_fx 0 and one with fy_fx 1. The income box lists only the fy_fx 1 type; the
    // expense box lists the other two, in insertion order.
    db().execSql("insert into jxc_fylx (fy_lx,fy_fx,fy_note) values ('房租',0,''),('利息',1,''),('水电',0,'')");
    for (const char* name : {"TF_Fyjsr_Add", "TF_Fyjsr_Add1"}) {
        SCOPED_TRACE(name);
        const bool income = QString(name).endsWith('1');
        open<QDialog>(name, [&](QDialog* d) {
            auto* box = child<QComboBox>(d, "comFy");
            EXPECT_EQ(items(box), income ? (QStringList{"增加新类型", "利息"})
                                         : (QStringList{"增加新类型", "房租", "水电"}));
            // Index 1, the first real type, is chosen when the dialog opens.
            EXPECT_EQ(box->currentIndex(), 1);
            child<MoneyEdit>(d, "tje")->setValue(Money(25));
            type(d, "tnote", "先填的");
            // An added type comes back chosen, among the dialog's kind only.
            addNewType(d, [&](QDialog* list) {
                EXPECT_EQ(HandoffCaller, income ? "add1" : "add");
                // The list holds only the dialog's kind, one row fewer than the box because the
                // box has no add-new entry.
                EXPECT_EQ(qobject_cast<TF_Fylx*>(list)->grid()->rowCount(), income ? 1 : 2);
                click(list, "btn_Add");   // an empty name adds nothing
                // The padded name comes back trimmed: the box shows "杂项" afterwards.
                type(list, "tname", " 杂项 ");
                type(list, "tnote", "其它");
                click(list, "btn_Add");
                // A successful add clears the name field.
                EXPECT_TRUE(child<QLineEdit>(list, "tname")->text().isEmpty());
                EXPECT_EQ(qobject_cast<TF_Fylx*>(list)->grid()->rowCount(), income ? 2 : 3);
            });
            EXPECT_EQ(box->currentText(), "杂项");
            EXPECT_EQ(items(box).size(), income ? 3 : 4);
            // The rest of the input stays as it was.
            EXPECT_EQ(child<MoneyEdit>(d, "tje")->value(), Money(25));
            EXPECT_EQ(child<QLineEdit>(d, "tnote")->text(), "先填的");
            // A deletion leaves the first type chosen.
            addNewType(d, [&](QDialog* list) {
                // Yes is queued before the click, so the confirmation is answered and the deletion
                // goes ahead; the buttons asserted next make No the default.
                ui->answerYes();
                click(list, "btn_Dele");
                EXPECT_EQ(ui->lastText("question"), "您确定要删除该类型信息吗！");
                EXPECT_EQ(ui->lastQuestionButtons(), UiServices::Buttons::YesNoDefaultNo);
            });
            // After a deletion the first remaining type is chosen, and the box has one item fewer.
            EXPECT_EQ(box->currentIndex(), 1);
            EXPECT_EQ(items(box).size(), income ? 2 : 3);
            // Closed without a change: the box stays empty and the save is refused.
            addNewType(d, [](QDialog*) {});
            EXPECT_EQ(box->currentIndex(), -1);
            // With no type chosen, OK shows a kind-specific message and saves nothing.
            click(d, "btnOK");
            EXPECT_EQ(ui->lastText("info"), income ? "请选择收入类型！" : "请选择费用类型！");
        });
        EXPECT_TRUE(HandoffCaller.isEmpty());
    }
    // Each deletion took the list's first type.
    EXPECT_EQ(count("jxc_fylx", "fy_lx='杂项' and fy_note='其它'"), 2);
    EXPECT_EQ(count("jxc_fylx", "fy_lx in ('房租','利息')"), 0);
    // Both saves were refused, so no entry was stored.
    EXPECT_EQ(count("jxc_yyfy"), 0);
    EXPECT_EQ(ui->unexpected(), 0);
}

TEST_F(ExpenseWindowTest, EntriesAreBookedListedAndTheirVouchersPrinted)
{
    CompanyShortName = "东门店";
    db().execSql("insert into jxc_fylx (fy_lx,fy_fx,fy_note) values ('房租',0,'店面'),('利息',1,'')");
    // Expenses are stored as negative amounts: this entry of 100 appears as -100.
    db().execSql("insert into jxc_yyfy (fy_rq,fy_lx,fy_je,u_sn,fy_note,a_name,fy_sc) values "
                 "('2026-03-02','房租',-100,'100003','二月','admin','费用')");
    open<TF_Fyjsr>("TF_Fyjsr", [&](TF_Fyjsr* w) {
        EXPECT_EQ(w->windowTitle(), "财务报表管理--费用及收入");
        EXPECT_EQ(child<QComboBox>(w, "comLx")->currentText(), "全部项目");
        EXPECT_EQ(column(w->summaryGrid(), "fy_lx"), QStringList{"房租"});
        EXPECT_EQ(w->summaryGrid()->footerText("fy_lx"), "项目数：1");
        EXPECT_EQ(child<QLabel>(w, "lblTitle")->text(), "[房租]明细");
        EXPECT_EQ(column(w->entriesGrid(), "u_name"), QStringList{"李四"});

        // An expense through its dialog: the voucher first, then the save; both lists reload.
        next([&](QDialog* d) {
            EXPECT_EQ(d->windowTitle(), "增加费用");
            EXPECT_EQ(child<QComboBox>(d, "comFy")->currentText(), "房租");
            child<QComboBox>(d, "comYh")->setCurrentText("工行帐号");
            click(d, "btnOK");
            // A missing amount is refused and the dialog stays open for the rest of the script.
            EXPECT_EQ(ui->lastText("info"), "金额必须填写！");
            child<MoneyEdit>(d, "tje")->setValue(Money::parse("1234.5").value());
            // The padded note is stored and printed trimmed, as "三月".
            type(d, "tnote", " 三月 ");
            QVariantMap vars;
            // F4 shows a preview dialog, which this empty callback answers.
            next([](QDialog*) {});   // the preview
            QTest::keyClick(d, Qt::Key_F4);
            vars = cashVoucherPrint(qobject_cast<ExpenseEntryDialog*>(d)->voucher()).variables;
            EXPECT_EQ(vars.value("bTitle").toString(), "东门店付款单");
            EXPECT_EQ(vars.value("fymc").toString(), "房租");
            EXPECT_EQ(vars.value("fkfs").toString(), "工行帐号");
            EXPECT_EQ(vars.value("pnote").toString(), "三月");
            // sf is 1234.5 written out in capital numerals.
            EXPECT_EQ(vars.value("sf").toString(), "壹仟贰佰叁拾肆元伍角");
            // F5 saves the entry and closes the dialog.
            QTest::keyClick(d, Qt::Key_F5);
        });
        click(w, "btn_Zjfy");
        // The summary adds the stored -100 and the new -1234.5: -1,334.50.
        EXPECT_EQ(column(w->summaryGrid(), "fyje"), QStringList{"-￥1,334.50"});
        EXPECT_EQ(column(w->entriesGrid(), "fy_note"), (QStringList{"二月", "三月"}));
        EXPECT_EQ(w->entriesGrid()->footerText("fy_rq"), "记录数：2");

        // The handler box filters the entries at once.
        child<QComboBox>(w, "comUser")->setCurrentText("李四");
        EXPECT_EQ(column(w->entriesGrid(), "fy_note"), QStringList{"二月"});
        child<QComboBox>(w, "comUser")->setCurrentText("所有员工");

        // An income, then the kind filters of the menu.
        next([&](QDialog* d) {
            EXPECT_EQ(d->windowTitle(), "增加收入");
            child<MoneyEdit>(d, "tje")->setValue(Money::parse("0.5").value());
            click(d, "btnOK");
        });
        click(w, "btn_Zjsr");
        EXPECT_EQ(column(w->summaryGrid(), "fy_lx"), (QStringList{"房租", "利息"}));
        // The income menu action narrows the summary to income types, switches comLx to match and
        // moves the detail title to the remaining type.
        trigger(w, "btnRSr");
        EXPECT_EQ(column(w->summaryGrid(), "fy_lx"), QStringList{"利息"});
        EXPECT_EQ(child<QComboBox>(w, "comLx")->currentText(), "收入");
        EXPECT_EQ(child<QLabel>(w, "lblTitle")->text(), "[利息]明细");
        trigger(w, "BtnRAll");
        EXPECT_EQ(w->summaryGrid()->rowCount(), 2);

        // The stored expense's voucher: a positive amount, no account.
        w->summaryGrid()->setCurrentRow(0);
        w->entriesGrid()->setCurrentRow(1);
        next([](QDialog*) {});   // the preview
        trigger(w, "btnChakan");
        // setPrinPara rebuilds the voucher from the stored entry by id and returns nothing if it
        // cannot.
        const auto v = w->setPrinPara(w->entriesGrid()->currentValue("id").toLongLong());
        ASSERT_TRUE(v.has_value());
        const QVariantMap vars = cashVoucherPrint(*v).variables;
        EXPECT_EQ(vars.value("bTitle").toString(), "东门店付款单");
        EXPECT_EQ(vars.value("fkfs").toString(), "");
        EXPECT_EQ(vars.value("uname").toString(), "张三");
        // For 1234.5, yuan holds the units digit 4. wan, the ten-thousands place just above the
        // top digit, holds the currency sign.
        EXPECT_EQ(vars.value("yuan").toString(), "4");
        EXPECT_EQ(vars.value("wan").toString(), "￥");

        // The report total also counts the income: -100 - 1234.5 + 0.5 = -1,334.00.
        EXPECT_EQ(w->summaryReport().variables().value("summary").toString(), "金额合计：-￥1,334.00");
        EXPECT_EQ(w->entriesReport().rows().size(), 2);
        // date1 is the start of the window's default period.
        EXPECT_EQ(w->entriesReport().variables().value("date1").toString(), "2026-03-01");
    });
    // The expense was paid from the bank account, so its balance fell by 1234.5.
    EXPECT_EQ(scalar("select yh_zje from jxc_yhzh where yh_name='工行帐号'"), "-1234.5");
    EXPECT_EQ(scalar("select yh_zje from jxc_yhzh where yh_name='现金'"), "0.5");
    EXPECT_EQ(ui->unexpected(), 0);
}

TEST_F(ExpenseWindowTest, FixedAssetsKeepTheirTotalWithItsMovements)
{
    open<TF_Gdzc>("TF_Gdzc", [&](TF_Gdzc* w) {
        EXPECT_EQ(w->windowTitle(), "财务报表管理--固定资产");
        EXPECT_EQ(child<QLabel>(w, "lblZe")->text(), "固定资产总额：0元");
        EXPECT_EQ(w->grid()->footerText("zc_rq"), "记录数：0");

        // The opening amount twice: one opening row.
        for (const char* amount : {"1000", "500.5"}) {
            next([&](QDialog* q) {
                EXPECT_EQ(q->windowTitle(), "固定资产期初建账");
                child<MoneyEdit>(q, "tje")->setValue(Money::parse(amount).value());
                click(q, "btnOK");
            });
            click(w, "btn_Zcjz");
        }
        EXPECT_EQ(ui->texts("info"), (QStringList{"保存成功！", "保存成功！"}));
        EXPECT_EQ(child<QLabel>(w, "lblZe")->text(), "固定资产总额：500.5元");
        EXPECT_EQ(child<QLabel>(w, "lblQc")->text(), "期初金额：500.5元");
        EXPECT_EQ(column(w->grid(), "zc_je"), QStringList{"￥500.50"});

        // A saved increase shows at once as the last row, even outside the period.
        child<QDateEdit>(w, "tdate1")->setDate(QDate(2026, 2, 1));
        child<QDateEdit>(w, "tdate2")->setDate(QDate(2026, 2, 28));
        click(w, "btnSearch1");
        next([&](QDialog* d) {
            EXPECT_EQ(d->windowTitle(), "资产增加");
            child<MoneyEdit>(d, "tje")->setValue(Money(200));
            type(d, "tnote", "电脑");
            // F5 saves the increase: 500.5 + 200 = 700.5.
            QTest::keyClick(d, Qt::Key_F5);
        });
        click(w, "btn_Zczj");
        EXPECT_EQ(column(w->grid(), "zc_lx"), QStringList{"资产增加"});
        EXPECT_EQ(child<QLabel>(w, "lblZe")->text(), "固定资产总额：700.5元");
        // F2 reruns the February query, which drops the rows appended outside the period.
        QTest::keyClick(w, Qt::Key_F2);
        EXPECT_EQ(w->grid()->rowCount(), 0);

        // Once an increase exists the opening is refused.
        ui->clearShown();
        click(w, "btn_Zcjz");
        EXPECT_EQ(ui->texts("info"),
                  QStringList{"固定资产已经存在资产增加或减少或期初资产，不能再期初建账！"});

        next([&](QDialog* d) {
            EXPECT_EQ(d->windowTitle(), "减少资产");
            EXPECT_EQ(child<MoneyEdit>(d, "tje")->value(), Money());
            // The reduction dialog opens with an empty amount; 700.5 - 1000 = -299.5.
            child<MoneyEdit>(d, "tje")->setValue(Money(1000));
            click(d, "btnOK");
        });
        click(w, "btn_Zcjs");
        EXPECT_EQ(child<QLabel>(w, "lblZe")->text(), "固定资产总额：-299.5元");

        child<QDateEdit>(w, "tdate1")->setDate(QDate(2026, 3, 1));
        child<QDateEdit>(w, "tdate2")->setDate(QDate(2026, 3, 15));
        // This action shows only the increases within March 1–15.
        trigger(w, "btnRZj");
        EXPECT_EQ(column(w->grid(), "zc_lx"), QStringList{"资产增加"});
        trigger(w, "btnRAll");
        // All three kinds in date order; the footer sums them to -299.50.
        EXPECT_EQ(column(w->grid(), "zc_lx"), (QStringList{"期初资产", "资产增加", "资产减少"}));
        EXPECT_EQ(w->grid()->footerText("zc_je"), "-￥299.50");
        const TFReport rep = w->movementsReport();
        EXPECT_EQ(rep.variables().value("gdzcze").toString(), "固定资产总额：-299.5元");
        EXPECT_EQ(rep.rows().size(), 3);
    });
    EXPECT_EQ(ui->unexpected(), 0);
}
