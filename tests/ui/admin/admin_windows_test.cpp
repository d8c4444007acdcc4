/*
 * Drives the operator list window and its add, modify, copy, paste, delete and search actions
 * through the scripted UI, then checks jxc_admin and password verification. withList sets a dialog
 * handler and shows TF_Admin through the window registry; the handler runs the body against the
 * list and returns Rejected to close it. Inside a body, each further onDialog call scripts the
 * next dialog, which the following click or action opens, so the handler is set before that click.
 * Messages are read back with lastText, and several tests end by requiring unexpected() to be
 * zero.
 */
#include "ui/admin/admin.h"
#include "ui/widgets/widgets.h"
#include "adminfixture.h"
#include "ui/blocks/combos.h"

#include <QAction>
#include <QComboBox>
#include <QMenu>
#include <QStyle>
#include <QTest>

namespace {

// Adds role 100002 with only its second group allowed, next to the administrator role.
class OperatorWindow : public AdminTest {
protected:
    void SetUp() override
    {
        AdminTest::SetUp();
        addRoleRow("100002", "收银员", {"00000", QString(13, '1'), "0000000", QString(12, '0'), QString(13, '0'),
                                        QString(15, '0')});
        // A second role of the same name: the modify dialog must keep the operator's own.
        addRoleRow("100003", "收银员", {"11111"});
    }
    // Opens the operator list and runs the body on it.
    void withList(const std::function<void(TF_Admin*)>& body)
    {
        ui->onDialog([&](QDialog* d) {
            body(qobject_cast<TF_Admin*>(d));
            return int(QDialog::Rejected);
        });
        WindowRegistry::instance().show("TF_Admin");
    }
    // Reads names from shownRows only, so after a search it lists just the filtered rows, in shown
    // order.
    static QStringList names(TF_Admin* list)
    {
        QStringList out;
        for (int row : list->grid()->shownRows())
            out << list->grid()->value(row, "a_name").toString();
        return out;
    }
    static void selectName(TF_Admin* list, const QString& name)
    {
        // Locates the row by name through the list's query and makes it current; modify, delete
        // and copy act on the current row.
        list->grid()->setCurrentRow(list->query().locate("a_name", name));
    }
    // Picks the role by key rather than by shown name; the amount box is set only when an amount
    // is given, otherwise it keeps its text.
    static void fill(QDialog* d, const QString& name, const QString& roleSn, const QString& pwd, const QString& pwd2,
                     const QString& amount = {})
    {
        auto* dlg = qobject_cast<OperatorDialog*>(d);
        dlg->tname->setText(name);
        dlg->comRole->setCurrentIndex(findComboBoxKey(dlg->comRole, roleSn));
        dlg->tpwd->setText(pwd);
        dlg->tpwd2->setText(pwd2);
        if (!amount.isEmpty())
            dlg->tzreoje->setText(amount);
    }
};

} // namespace

TEST_F(OperatorWindow, AddChecksNameAndPasswordsAndListsTheNewOperator)
{
    withList([&](TF_Admin* list) {
        EXPECT_EQ(list->windowTitle(), "操作员设置");
        // At first only the seeded admin is listed; the footer counts rows under a_sn and amounts
        // show with currency sign and two decimals.
        EXPECT_EQ(names(list), QStringList{"admin"});
        EXPECT_EQ(list->grid()->footerText("a_sn"), "数量：1");
        EXPECT_EQ(list->grid()->displayText(0, "r_name"), "系统管理员");
        EXPECT_EQ(list->grid()->displayText(0, "a_zreoje"), "￥0.00");

        ui->onDialog([&](QDialog* d) {
            auto* dlg = qobject_cast<TF_Admin_Add*>(d);
            EXPECT_EQ(d->windowTitle(), "增加操作员");
            EXPECT_EQ(dlg->comRole->currentText(), "系统管理员");   // the first role
            EXPECT_EQ(dlg->tzreoje->text(), "0");
            EXPECT_EQ(dlg->tpwd->echoMode(), QLineEdit::Password);
            EXPECT_EQ(characterLimit(dlg->tname), 16);
            // The name box takes signs as they are typed (the save normalises the name).
            QTest::keyClicks(dlg->tname, "a.b-c(1)");
            EXPECT_EQ(dlg->tname->text(), "a.b-c(1)");

            fill(d, "  ", "100002", "", "");
            // F5 in the name box runs the same save check as OK; a name of spaces only is refused.
            QTest::keyClick(dlg->tname, Qt::Key_F5);
            EXPECT_EQ(ui->lastText("info"), "用户名称必须填写！");
            fill(d, "li", "100002", "1234", "");     // one box empty still differs
            click(d, "btnOK");
            EXPECT_EQ(ui->lastText("info"), "两次密码输入不一致！");
            // "ADMIN" is refused as a duplicate of admin, so this check ignores case; the leading
            // space in " 1234" is ignored when the two boxes are compared.
            fill(d, "ADMIN", "100002", "1234", " 1234");
            click(d, "btnOK");
            EXPECT_EQ(ui->lastText("info"), "用户名称不能重复！");
            // After a refusal the dialog stays open for correction.
            EXPECT_TRUE(d->isVisible());
            fill(d, "li", "100002", "1234", " 1234", "12.5");
            click(d, "btnOK");
            // Returning the dialog's result lets the accepted save reach the list, which then
            // shows and selects the new row.
            return d->result();
        });
        click(list, "btnAdd");
        EXPECT_EQ(names(list), (QStringList{"admin", "li"}));
        EXPECT_EQ(list->grid()->currentValue("a_name").toString(), "li");
        EXPECT_EQ(list->grid()->displayText(list->grid()->currentRow(), "a_zreoje"), "￥12.50");
        EXPECT_EQ(list->grid()->displayText(list->grid()->currentRow(), "r_name"), "收银员");
    });
    // The next free code is 100002, and the role is the one picked by key.
    EXPECT_EQ(scalar("select a_sn||'/'||r_sn from jxc_admin where a_name='li'"), "100002/100002");
    EXPECT_TRUE(verifyOperatorPassword(db(), "li", "1234"));
    EXPECT_EQ(ui->unexpected(), 0);
}

TEST_F(OperatorWindow, ModifyShowsNoPasswordAndAnEmptyBoxKeepsIt)
{
    const QString hash = storedPasswordForm("old");
    addOperatorRow("100002", "li", "100003", hash, 7.5);
    withList([&](TF_Admin* list) {
        // admin is refused before any dialog opens.
        selectName(list, "admin");
        // Admin is refused by the list itself, so no dialog handler is set for this click.
        click(list, "btnModi");
        EXPECT_EQ(ui->lastText("info"), "系统管理员不能修改！");

        selectName(list, "li");
        ui->onDialog([&](QDialog* d) {
            auto* dlg = qobject_cast<TF_Admin_Modi*>(d);
            EXPECT_EQ(d->windowTitle(), "修改操作员");
            EXPECT_EQ(dlg->tname->text(), "li");
            // The operator's own role 100003 is selected, not the other role of the same name.
            EXPECT_EQ(currentComboBoxKey(dlg->comRole), "100003");   // by key, not by the shared name
            EXPECT_EQ(dlg->tzreoje->text(), "7.5");
            EXPECT_TRUE(dlg->tpwd->text().isEmpty());
            EXPECT_TRUE(dlg->tpwd2->text().isEmpty());
            for (QLineEdit* box : {dlg->tpwd, dlg->tpwd2})   // typed characters show as "*"
                EXPECT_EQ(box->style()->styleHint(QStyle::SH_LineEdit_PasswordCharacter, nullptr, box), '*');
            dlg->tname->setText("li2");
            dlg->tzreoje->setText("9");
            click(d, "btnOK");
            return d->result();
        });
        // Double-clicking a row opens the modify dialog like btnModi.
        Q_EMIT list->grid()->rowDoubleClicked(list->grid()->currentRow());
        EXPECT_EQ(list->grid()->currentValue("a_name").toString(), "li2");
    });
    // Empty password boxes kept the old hash; name, amount and role changed as typed.
    EXPECT_EQ(storedPassword("li2"), hash);
    EXPECT_EQ(scalar("select r_sn from jxc_admin where a_name='li2'"), "100003");
    EXPECT_EQ(Money::fromVariant(db().queryValue("select a_zreoje from jxc_admin where a_name='li2'")), Money(9));

    withList([&](TF_Admin* list) {
        selectName(list, "li2");
        ui->onDialog([&](QDialog* d) {
            // A password typed only once is refused; typed twice it replaces the hash and the new
            // role is saved.
            fill(d, "li2", "100002", "new", "");
            click(d, "btnOK");
            EXPECT_EQ(ui->lastText("info"), "两次密码输入不一致！");
            fill(d, "li2", "100002", "new", "new");
            click(d, "btnOK");
            return d->result();
        });
        click(list, "btnModi");
    });
    EXPECT_TRUE(verifyOperatorPassword(db(), "li2", "new"));
    EXPECT_NE(storedPassword("li2"), hash);
    EXPECT_EQ(scalar("select r_sn from jxc_admin where a_name='li2'"), "100002");
    EXPECT_EQ(ui->unexpected(), 0);
}

TEST_F(OperatorWindow, CopyAndPasteThroughThePopUpMenu)
{
    addOperatorRow("100002", "li", "100002", storedPasswordForm("secret"), 2);
    withList([&](TF_Admin* list) {
        QMenu* menu = list->popupMenu();
        QStringList captions;
        for (QAction* a : menu->actions())
            captions << (a->isSeparator() ? "-" : a->text());
        EXPECT_EQ(captions, (QStringList{"增加(&V)", "修改(&W)", "删除(&X)", "-", "复制操作员(&Y)", "粘贴操作员(&Z)"}));
        // Paste stays disabled until an operator has been copied.
        EXPECT_FALSE(list->pasteAction()->isEnabled());

        selectName(list, "li");
        menu->findChild<QAction*>("N_Copy")->trigger();
        EXPECT_TRUE(list->pasteAction()->isEnabled());
        // Two pastes from one copy make two operators; the last one pasted becomes current.
        list->pasteAction()->trigger();
        list->pasteAction()->trigger();
        EXPECT_EQ(names(list), (QStringList{"admin", "li", "复制 li100003", "复制 li100004"}));
        EXPECT_EQ(list->grid()->currentValue("a_name").toString(), "复制 li100004");
    });
    // li and both copies share role 100002 and amount 2.
    EXPECT_EQ(count("jxc_admin", "r_sn='100002' and a_zreoje=2"), 3);
    // The copies log in with the source's password.
    EXPECT_TRUE(verifyOperatorPassword(db(), "复制 li100003", "secret"));
    EXPECT_TRUE(verifyOperatorPassword(db(), "复制 li100004", "secret"));
    EXPECT_FALSE(verifyOperatorPassword(db(), "复制 li100004", ""));
    // A new showing starts without a copy.
    withList([&](TF_Admin* list) {
        // A new showing has no copy, so pasteOperator adds nothing: the rows stay at admin, li and
        // two copies.
        EXPECT_FALSE(list->copyFlag());
        EXPECT_FALSE(list->pasteAction()->isEnabled());
        list->pasteOperator();
        EXPECT_EQ(list->grid()->rowCount(), 4);
    });
}

TEST_F(OperatorWindow, DeleteRefusalsComeInTheirOrderAndYesDeletes)
{
    addOperatorRow("100002", "li", "100002");
    addOperatorRow("100003", "zhao", "100002");
    db().execSql("insert into jxc_jhd (j_sn,a_name) values ('CJ260315010001','li')");
    withList([&](TF_Admin* list) {
        const struct {
            const char* name;
            const char* message;
        } refused[] = {{"li", "该操作员已发生过业务，不能删除！"}, {"admin", "系统管理员不能删除！"}};
        for (const auto& r : refused) {
            selectName(list, r.name);
            click(list, "btnDele");
            EXPECT_EQ(ui->lastText("info"), r.message);
        }
        selectName(list, "zhao");
        // With No answered all three rows stay; the question defaults to No.
        ui->answerNo();
        click(list, "btnDele");
        EXPECT_EQ(ui->lastText("question"), "您确定要删除当前操作员吗！");
        EXPECT_EQ(ui->lastQuestionButtons(), UiServices::Buttons::YesNoDefaultNo);
        EXPECT_EQ(ui->shown().last().title, "信息提醒");
        EXPECT_EQ(list->grid()->rowCount(), 3);
        ui->answerYes();
        // The menu's delete action goes the same way as btnDele; with Yes answered, zhao is
        // deleted.
        list->popupMenu()->findChild<QAction*>("N_Dele")->trigger();
        EXPECT_EQ(names(list), (QStringList{"admin", "li"}));
    });
    EXPECT_EQ(count("jxc_admin"), 2);
    EXPECT_EQ(ui->unexpected(), 0);
}

TEST_F(OperatorWindow, SearchFiltersByNameOrCode)
{
    addOperatorRow("100002", "li", "100002");
    addOperatorRow("100003", "zhaoli", "100002");
    addOperatorRow("100004", "qian", "100002");
    withList([&](TF_Admin* list) {
        // The search trims and ignores case and matches part of a name, so " LI " finds li and
        // zhaoli.
        type(list, "tkey", " LI ");
        click(list, "btnQuery");
        EXPECT_EQ(names(list), (QStringList{"li", "zhaoli"}));
        // Part of a code matches too: "04" finds 100004; F2 in the search box runs the query like
        // btnQuery.
        type(list, "tkey", "04");
        QTest::keyClick(list->searchBox(), Qt::Key_F2);
        EXPECT_EQ(names(list), QStringList{"qian"});
        // An empty key lists every row again.
        type(list, "tkey", "");
        click(list, "btnQuery");
        EXPECT_EQ(list->grid()->rowCount(), 4);
    });
}

TEST_F(OperatorWindow, AnOperatorOfAnotherRoleCannotReachTheAdministratorRole)
{
    addOperatorRow("100002", "boss", "100001");
    addOperatorRow("100003", "li", "100002");
    // li of role 100002 acts from here, so boss, holder of 100001, is out of reach.
    actAs("li", "100002");
    const QString given = operatorResultText(OperatorResult::AdministratorRoleGiven);
    const QString held = operatorResultText(OperatorResult::AdministratorRoleHeld);
    withList([&](TF_Admin* list) {
        selectName(list, "boss");
        // Modify and delete of boss are refused before any dialog opens.
        click(list, "btnModi");
        EXPECT_EQ(ui->lastText("info"), held);
        click(list, "btnDele");
        EXPECT_EQ(ui->lastText("info"), held);

        ui->onDialog([&](QDialog* d) {
            // li giving himself role 100001 is refused in the modify dialog, which the handler
            // then rejects.
            fill(d, "li", "100001", "", "");
            click(d, "btnOK");
            EXPECT_EQ(ui->lastText("info"), given);
            return int(QDialog::Rejected);
        });
        selectName(list, "li");
        click(list, "btnModi");

        ui->onDialog([&](QDialog* d) {
            // An add with role 100001 is refused the same way.
            fill(d, "sun", "100001", "", "");
            click(d, "btnOK");
            EXPECT_EQ(ui->lastText("info"), given);
            return int(QDialog::Rejected);
        });
        click(list, "btnAdd");
    });
    // Only admin and boss hold 100001, and no operator was added.
    EXPECT_EQ(count("jxc_admin", "r_sn='100001'"), 2);
    EXPECT_EQ(count("jxc_admin"), 3);
    EXPECT_EQ(ui->unexpected(), 0);
}
