/*
 * Drives the payment-method list, its add dialog, the settlement combos it fills, and the cash and
 * bank account list through a scripted UI against a test database. Each test queues dialog
 * handlers with onDialog, which are taken in the order the dialogs open. It presets yes or no
 * answers before actions that ask a question. It then opens a window from the registry and, once
 * the window has closed, checks the grids, the messages and the stored rows. The fixture registers
 * the account windows for each test and empties the registry afterwards.
 */
#include "logic/core/appstate.h"
#include "ui/accounts/accounts_windows.h"
#include "ui/accounts/fkfs.h"
#include "ui/accounts/yhzh.h"
#include "ui/widgets/windowregistry.h"
#include "scriptedui.h"
#include "testdb.h"
#include "windowdriver.h"

#include <QComboBox>
#include <QLabel>
#include <QTest>

namespace {

class AccountsWindowTest : public DbTest {
protected:
    void SetUp() override
    {
        DbTest::SetUp();
        registerAccountsWindows();
    }
    // Registered windows are dropped before the database fixture is torn down.
    void TearDown() override
    {
        WindowRegistry::instance().clear();
        DbTest::TearDown();
    }
    static void focus(TF_MasterList* list, const QString& field, const QString& value)
    {
        // Moves the grid's current row to the row whose field holds value, since the buttons act
        // on the current row.
        list->grid()->setCurrentRow(list->query().locate(field, value));
    }
    static QStringList items(const QComboBox* combo)
    {
        QStringList out;
        for (int i = 0; i < combo->count(); ++i)
            out << combo->itemText(i) + QLatin1Char('=') + combo->itemData(i).toString();
        return out;
    }

    ScriptedUiScope ui;
};

} // namespace

TEST_F(AccountsWindowTest, MethodListAddsAndDeletesAndTheAddDialogKeepsItsText)
{
    ui->onDialog([&](QDialog* d) {
        auto* list = qobject_cast<TF_Fkfs*>(d);
        EXPECT_EQ(d->windowTitle(), "付款方式");
        EXPECT_EQ(list->grid()->rowCount(), 2);
        // The first Add opens the dialog scripted by the second handler; the saved name comes back
        // trimmed and with a full-width plus.
        click(d, "btnAdd");
        EXPECT_EQ(list->grid()->currentValue("fk_name").toString(), "支票＋汇票");
        click(d, "btnAdd");   // the box still holds the last name
        EXPECT_EQ(list->grid()->rowCount(), 4);

        // A No answer leaves the rows as they were; the Yes answer below removes the current row.
        ui->answerNo();
        click(d, "btnDele");
        EXPECT_EQ(list->grid()->rowCount(), 4);
        ui->answerYes();
        click(d, "btnDele");
        EXPECT_EQ(ui->lastText("question"), "您确定要删除该单位信息吗！");
        EXPECT_EQ(list->grid()->rowCount(), 3);
        return d->result();
    });
    ui->onDialog([&](QDialog* add) {
        EXPECT_EQ(add->windowTitle(), "增加付款方式");
        type(add, "tname", "  ");
        click(add, "btnSave");
        EXPECT_EQ(ui->lastText("info"), "付款方式必须填写！");
        type(add, "tname", " 支票+汇票 ");
        // F5 saves just as the save button does.
        QTest::keyClick(add, Qt::Key_F5);
        return add->result();
    });
    ui->onDialog([&](QDialog* add) {
        // The text typed during the earlier opening is still there, untrimmed.
        EXPECT_EQ(child<QLineEdit>(add, "tname")->text(), " 支票+汇票 ");
        click(add, "btnSave");
        return add->result();
    });
    WindowRegistry::instance().show("TF_Fkfs");
    EXPECT_EQ(ui->unexpected(), 0);
    EXPECT_EQ(count("jxc_fkfs", "fk_name='支票＋汇票'"), 1);   // one of the two was deleted
    // Typing skips the characters a method name may not hold.
    auto* add = WindowRegistry::instance().get("TF_Fkfs_Add");
    auto* box = child<QLineEdit>(add, "tname");
    box->clear();
    QTest::keyClicks(box, "a,b.c/d");
    EXPECT_EQ(box->text(), "abcd");
}

TEST_F(AccountsWindowTest, APickedMethodGoesBackIntoTheSettlementComboThatOpenedTheList)
{
    QComboBox supplierPay;
    QComboBox customerReceipt;
    // Each combo is registered under the caller key that HandoffCaller must hold for a pick to
    // reach it.
    registerPaymentMethodCombo("fk", &supplierPay);
    registerPaymentMethodCombo("sk", &customerReceipt);
    refillPaymentMethodCombo(&supplierPay);
    // A refill puts an entry with data -1 first and selects the first real method.
    EXPECT_EQ(items(&supplierPay), (QStringList{"新增付款方式.....=-1", "现金=100001", "银行转帐=100002"}));
    EXPECT_EQ(supplierPay.currentIndex(), 1);

    const auto pick = [&](const QString& caller, const QString& method) {
        // HandoffCaller names the combo that receives the pick; it is cleared after each showing
        // so it cannot leak into the next pick.
        HandoffCaller = caller;
        ui->onDialog([&](QDialog* d) {
            auto* list = qobject_cast<TF_Fkfs*>(d);
            focus(list, "fk_name", method);
            Q_EMIT list->grid()->rowDoubleClicked(list->grid()->currentRow());
            EXPECT_EQ(d->result(), QDialog::Accepted);   // closed by the pick
            return d->result();
        });
        WindowRegistry::instance().show("TF_Fkfs");
        HandoffCaller.clear();
    };
    db().execSql("insert into jxc_fkfs (fk_sn,fk_name) values ('100003','支票')");
    supplierPay.setCurrentIndex(-1);   // the opener clears its text when the last item is chosen
    pick("fk", "支票");
    EXPECT_EQ(supplierPay.currentText(), "支票");
    // The -1 entry plus the three methods now in the table.
    EXPECT_EQ(supplierPay.count(), 4);     // filled again with the new method
    // The customer combo was never refilled, so it stays empty.
    EXPECT_EQ(customerReceipt.count(), 0);

    pick("sk", "银行转帐");
    EXPECT_EQ(customerReceipt.currentText(), "银行转帐");
    EXPECT_EQ(supplierPay.currentText(), "支票");

    // Any other caller: the list closes without writing anything.
    customerReceipt.setCurrentIndex(-1);
    pick("xsd", "现金");
    pick("", "现金");
    EXPECT_EQ(customerReceipt.currentIndex(), -1);
    EXPECT_EQ(supplierPay.currentText(), "支票");
    EXPECT_EQ(ui->unexpected(), 0);

    QComboBox accounts;
    refillBankAccountCombo(&accounts);
    EXPECT_EQ(items(&accounts),
              (QStringList{"新增付款账户.....=-1", "现金=100001", "工行帐号=100002", "建行帐号=100003"}));
    EXPECT_EQ(accounts.currentText(), "现金");
}

TEST_F(AccountsWindowTest, AccountListRefusesTheCashAccountAndOpeningAmountsOfUsedAccounts)
{
    // A cash and bank entry against this account marks it as used, which blocks its opening amount
    // further down.
    db().execSql("insert into jxc_xjyh (xj_rq,xj_kmmc,xj_je) values ('2026-03-01','工行帐号',5)");
    db().execSql("update jxc_yhzh set yh_zje=5 where yh_name='工行帐号'");
    ui->onDialog([&](QDialog* d) {
        auto* list = qobject_cast<TF_Yhzh*>(d);
        EXPECT_EQ(d->windowTitle(), "现金银行期初建账");
        EXPECT_EQ(list->grid()->footerText("yh_sn"), "合计：");
        // The yh_type footer counts the accounts: three before the delete, two after it.
        EXPECT_EQ(list->grid()->footerText("yh_type"), "3");

        focus(list, "yh_name", "现金");
        for (const char* b : {"btnModi", "btnDele"})
            click(d, b);
        // A double-click opens modify as well and is refused in the same way, which gives the
        // third message.
        Q_EMIT list->grid()->rowDoubleClicked(list->grid()->currentRow());
        EXPECT_EQ(ui->texts("info"), (QStringList{"“现金”不能修改！", "“现金”不能删除！", "“现金”不能修改！"}));

        focus(list, "yh_name", "工行帐号");
        ui->clearShown();
        click(d, "btnQcje");
        EXPECT_EQ(ui->texts("info"), QStringList{"该银行账户已有业务发生，不能建立期初帐！"});

        focus(list, "yh_name", "现金");   // the cash account takes an opening amount
        click(d, "btnQcje");
        EXPECT_EQ(list->grid()->currentValue("yh_name").toString(), "现金");

        focus(list, "yh_name", "建行帐号");
        ui->answerYes();
        click(d, "btnDele");
        EXPECT_EQ(ui->lastText("question"), "您确定要删除该银行账户吗！");
        EXPECT_EQ(list->grid()->footerText("yh_type"), "2");
        return d->result();
    });
    ui->onDialog([&](QDialog* q) {
        EXPECT_EQ(q->windowTitle(), "期初金额");
        EXPECT_EQ(child<QLabel>(q, "yhzh")->text(), "现金");
        type(q, "tfyje", "1200.5");
        click(q, "btnOk");
        return q->result();
    });
    WindowRegistry::instance().show("TF_Yhzh");
    EXPECT_EQ(ui->unexpected(), 0);
    EXPECT_EQ(scalar("select yh_zje from jxc_yhzh where yh_name='现金'"), "1200.5");
    EXPECT_EQ(count("jxc_yhzh", "yh_name='建行帐号'"), 0);
    // The used account keeps the amount that was set directly at the start.
    EXPECT_EQ(count("jxc_yhzh", "yh_name='工行帐号' and yh_zje=5"), 1);
}

TEST_F(AccountsWindowTest, AddAndModifyCheckNameTypeAndUniqueName)
{
    ui->onDialog([&](QDialog* d) {
        auto* list = qobject_cast<TF_Yhzh*>(d);
        click(d, "btnAdd");
        EXPECT_EQ(list->grid()->currentValue("yh_name").toString(), "农行帐号");
        focus(list, "yh_name", "工行帐号");
        click(d, "btnModi");
        return d->result();
    });
    ui->onDialog([&](QDialog* add) {
        EXPECT_EQ(add->windowTitle(), "增加银行账户");
        click(add, "btnOk");
        type(add, "tname", "工行帐号");
        click(add, "btnOk");
        type(add, "ttype", "银行");
        click(add, "btnOk");
        // The order of the messages shows the order of the checks: name filled, then type filled,
        // then name unique.
        EXPECT_EQ(ui->texts("info"), (QStringList{"账户名称必须填写！", "账户类型必须填写！", "账户名称不能重复！"}));
        EXPECT_EQ(add->result(), 0);   // still open
        type(add, "tname", "农行帐号");
        type(add, "tzje", "300");
        type(add, "tnote", "新开");
        QTest::keyClick(add, Qt::Key_F5);
        return add->result();
    });
    ui->onDialog([&](QDialog* modi) {
        EXPECT_EQ(modi->windowTitle(), "修改银行账户");
        EXPECT_EQ(child<QLineEdit>(modi, "tname")->text(), "工行帐号");
        // The stored type keeps its trailing space.
        EXPECT_EQ(child<QLineEdit>(modi, "ttype")->text(), "全部银行合计 ");
        ui->clearShown();
        type(modi, "tname", "农行帐号");
        click(modi, "btnOk");
        EXPECT_EQ(ui->texts("info"), QStringList{"账户名称不能重复！"});
        type(modi, "tname", "工行一号");
        type(modi, "tzje", "-20");
        click(modi, "btnOk");
        return modi->result();
    });
    WindowRegistry::instance().show("TF_Yhzh");
    EXPECT_EQ(ui->unexpected(), 0);
    // The new account takes the next serial after the three seeded ones, and its amount is stored
    // as a real.
    EXPECT_EQ(scalar("select yh_sn||'|'||yh_type||'|'||yh_zje||'|'||yh_note from jxc_yhzh where yh_name='农行帐号'"),
              "100004|银行|300.0|新开");
    EXPECT_EQ(scalar("select yh_zje from jxc_yhzh where yh_name='工行一号'"), "-20");
}
