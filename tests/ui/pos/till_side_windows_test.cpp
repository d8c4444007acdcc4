/*
 * Exercises the till's side dialogs (payment, rounding-off, member pick, held sales and lock) by
 * pressing keys in the till window and scripting each modal dialog it opens. The fixture registers
 * the POS windows, acts as the administrator role and gives the member a stored password
 * containing a quote. Each test queues a callback with ui->onDialog and then presses the till key
 * that opens the dialog. An onDialog nested inside a callback drives a dialog opened from that
 * dialog. Checks cover the shown widgets and the rows posted to jxc_posxsd, jxc_lsxsd, jxc_xjyh
 * and jxc_hyxx.
 */
#include "logic/core/passwords.h"
#include "logic/core/rights.h"
#include "logic/pos/members.h"
#include "scriptedui.h"
#include "tillfixture.h"
#include "ui/pos/pos_windows.h"
#include "ui/pos/posxs.h"
#include "ui/pos/posxs_fk.h"
#include "ui/widgets/grid.h"
#include "ui/widgets/moneyedit.h"
#include "ui/widgets/widgets.h"
#include "ui/widgets/windowregistry.h"
#include "windowdriver.h"

#include <QApplication>
#include <QDateEdit>
#include <QLineEdit>
#include <QRadioButton>
#include <QTest>

namespace {

// The first and second sale numbers the till hands out in a test, as the checks after posting and
// hanging show.
const QString N1 = QStringLiteral("XS260315010001");
const QString N2 = QStringLiteral("XS260315010002");

// The till with its payment, member pick, rounding-off, held sales and lock.
class TillSideWindowsTest : public TillTest {
protected:
    void SetUp() override
    {
        TillTest::SetUp();
        registerPosWindows();
        CurrentRoleSn = AdministratorRoleSn;
        db().execSql("update jxc_user set u_xs=0 where u_sn='100001'");
        db().execSql("update jxc_ckxx set ck_pos=-1 where ck_sn=?", {MainWh});
        // The quote in the password checks that the member dialog compares the password as text
        // and does not break the SQL it runs.
        db().execSql("update jxc_hyxx set hy_mm=? where hy_sn=?", {storedMemberPassword("p@ss'1"), MemberSn});
    }
    void TearDown() override
    {
        // Clearing the registry keeps windows created in one test, with their lines and member,
        // out of the next.
        WindowRegistry::instance().clear();
        TillTest::TearDown();
    }

    TF_Posxs* openTill()
    {
        // processEvents lets the show finish before any key is sent to the window.
        auto* w = WindowRegistry::instance().get<TF_Posxs>("TF_Posxs");
        w->show();
        QApplication::processEvents();
        return w;
    }
    static void key(QWidget* target, Qt::Key k) { QTest::keyClick(target, k); }
    static QLineEdit* searchBox(TF_Posxs* w) { return child<QLineEdit>(w, "tbh"); }
    // Return in the search box adds the item with that code as a sale line.
    static void search(TF_Posxs* w, const QString& code)
    {
        searchBox(w)->setText(code);
        key(searchBox(w), Qt::Key_Return);
    }
    static MoneyEdit* box(QObject* w, const char* name) { return child<MoneyEdit>(w, QString::fromLatin1(name)); }
    static bool radio(QObject* w, const char* name) { return child<QRadioButton>(w, QString::fromLatin1(name))->isChecked(); }
    static bool enabled(QObject* w, const char* name) { return child<QWidget>(w, QString::fromLatin1(name))->isEnabled(); }
    // Picks the gold member through the member dialog.
    void pickGold(TF_Posxs* w)
    {
        // The callback has to be queued before F2 opens the member dialog, which it fills with the
        // card and the matching password.
        ui->onDialog([](QDialog* d) {
            type(d, "tbh", Card);
            type(d, "tpwd", "p@ss'1");
            click(d, "btnSave");
            return d->result();
        });
        key(searchBox(w), Qt::Key_F2);
    }

    ScriptedUiScope ui;
};

} // namespace

// The payment dialog as it opens: payable, the tender preselected, the member's balance.
TEST_F(TillSideWindowsTest, PaymentDialogPreparesItsTenders)
{
    // With one decimal kept, the 14.96 payable is paid as 14.9 and the 0.06 cut off is shown as
    // rounding-off.
    OptPosDecimals = "1";
    TF_Posxs* w = openTill();
    search(w, "10000001");   // 15
    // The totals are forced in the table and then reloaded, so the till shows 14.96 instead of the
    // item's 15.
    db().execSql("update jxc_lsxssp set ls_zje=14.96,ls_zhje=14.96");
    w->reloadLines();
    w->updateBottomHjje();
    ui->onDialog([&](QDialog* d) {
        // The payable is the total; the cents the setting cuts off stand as rounding-off.
        EXPECT_EQ(shownText(d, "yfje"), "14.96");
        EXPECT_EQ(shownText(d, "yfje2"), "14.96");
        EXPECT_EQ(box(d, "tmlje")->value(), Money::parse("0.06").value());
        EXPECT_EQ(box(d, "tmlje2")->value(), Money::parse("0.06").value());
        EXPECT_EQ(box(d, "tfkje")->value(), Money::parse("14.9").value());
        EXPECT_EQ(box(d, "tzlje")->value(), Money());
        EXPECT_TRUE(radio(d, "rXj"));
        EXPECT_EQ(shownText(d, "zffs"), "现金");
        EXPECT_FALSE(enabled(d, "rCzk"));      // no member
        EXPECT_FALSE(enabled(d, "tczk"));
        EXPECT_EQ(shownText(d, "zhje"), "0");
        // Pay 20: change 5.10; a click on the change box recomputes it.
        type(d, "tfkje", "20");
        // The change is 20 − 14.9 = 5.1, and the combined panel's cash box mirrors the 20.
        EXPECT_EQ(box(d, "tzlje")->value(), Money::parse("5.1").value());
        EXPECT_EQ(box(d, "tfkje2")->value(), Money(20));
        return int(QDialog::Rejected);
    });
    key(searchBox(w), Qt::Key_F5);
    EXPECT_EQ(count("jxc_posxsd"), 0);

    // A member whose balance (50) covers the payable opens on stored value.
    pickGold(w);
    ASSERT_TRUE(w->member().has_value());
    ui->onDialog([&](QDialog* d) {
        EXPECT_TRUE(radio(d, "rCzk"));
        EXPECT_EQ(shownText(d, "zffs"), "储值卡(余额：50)");
        // Stored value above the balance goes back to the balance.
        type(d, "tfkje", "60");
        // A stored-value amount above the balance is cut back to the balance of 50.
        EXPECT_EQ(box(d, "tfkje")->value(), Money(50));
        // F10 switches to the combined-payment panel, where the stored-value box is also capped at
        // 50. F6 then returns to cash.
        QTest::keyClick(d, Qt::Key_F10);
        EXPECT_TRUE(child<QWidget>(d, "RzPanel_Fk2")->isVisibleTo(d));
        EXPECT_FALSE(child<QWidget>(d, "RzPanel_Fk")->isVisibleTo(d));
        type(d, "tczk", "70");
        EXPECT_EQ(box(d, "tczk")->value(), Money(50));
        QTest::keyClick(d, Qt::Key_F6);
        EXPECT_TRUE(radio(d, "rXj"));
        return int(QDialog::Rejected);
    });
    key(searchBox(w), Qt::Key_F5);
    EXPECT_EQ(ui->unexpected(), 0);
}

// Paying: a short payment is refused; a paid sale is posted and the till starts the next one.
TEST_F(TillSideWindowsTest, PayingPostsTheSaleAndStartsTheNext)
{
    TF_Posxs* w = openTill();
    search(w, "10000001");
    search(w, "10000002");   // 15 + 9 = 24
    ui->onDialog([&](QDialog* d) {
        type(d, "tfkje", "20");
        click(d, "btnSave");
        // 20 is short of the 24 payable, so nothing is posted and the dialog stays open for the
        // next entry.
        EXPECT_EQ(ui->lastText("info"), "付款金额不足，不能保存！");
        EXPECT_EQ(count("jxc_posxsd"), 0);
        type(d, "tfkje", "50");
        type(d, "tnote", "常客");
        click(d, "btnSave");
        return d->result();
    });
    const Money cashBefore = cash();
    key(searchBox(w), Qt::Key_F5);
    EXPECT_EQ(scalar("select pos_xj||'|'||pos_zlje||'|'||pos_note||'|'||pos_zffs from jxc_posxsd where gl_djh=?", {N1}),
              "50.0|26.0|常客|1");
    // The cash book grows by the sale's 24, not by the 50 tendered.
    EXPECT_EQ(cash() - cashBefore, Money(24));
    // After posting, the till takes the next number and starts with no lines and a zero total.
    EXPECT_EQ(shownText(w, "gldjh"), N2);
    EXPECT_EQ(w->lineCount(), 0);
    EXPECT_EQ(shownText(w, "hjje"), "0");

    // Combined payment with a rounding-off from the rounding-off dialog.
    db().execSql("update jxc_admin set a_zreoje=2 where a_name='admin'");
    // The operator's rounding-off limit is now 2, which the rounding-off dialog below enforces.
    search(w, "10000001");
    ui->onDialog([&](QDialog* d) {
        // F10 opens the combined panel first. The nested callback that follows is queued before F3
        // opens the rounding-off dialog, so that callback drives it.
        QTest::keyClick(d, Qt::Key_F10);
        // Above the operator's limit, then within it.
        ui->onDialog([&](QDialog* ml) {
            EXPECT_EQ(ml->objectName(), "TF_Posxs_Ml");
            EXPECT_EQ(shownText(ml, "fkje"), "15");
            type(ml, "tmlje", "3");
            click(ml, "btnSave");
            EXPECT_EQ(ui->lastText("info"), "您的最大抹零金额为2元，不能超过这一数值！");
            type(ml, "tmlje", "-1");
            click(ml, "btnSave");
            EXPECT_EQ(ui->lastText("info"), "抹零金额不能为负数，请重新输入！");
            type(ml, "tmlje", "1");
            click(ml, "btnSave");
            return ml->result();
        });
        QTest::keyClick(d, Qt::Key_F3);
        EXPECT_EQ(box(d, "tmlje2")->value(), Money(1));
        // Rounding off 1 from 15 leaves 14 to pay in the combined panel, and the note records the
        // amount.
        EXPECT_EQ(box(d, "tfkje2")->value(), Money(14));
        EXPECT_EQ(shownText(d, "tnote2"), "抹零金额1元");
        type(d, "tfkje2", "4");
        type(d, "tyhk", "10");
        // 4 in cash plus 10 on the bank card covers the 14 exactly, so the change is 0.00.
        EXPECT_EQ(shownText(d, "zlje"), "0.00");
        click(d, "btnSave");
        return d->result();
    });
    key(searchBox(w), Qt::Key_F5);
    EXPECT_EQ(scalar("select pos_xj||'|'||pos_yhk||'|'||pos_mlje||'|'||pos_sfje||'|'||pos_note from jxc_posxsd "
                     "where gl_djh=?",
                     {N2}),
              "4.0|10.0|1.0|14.0|抹零金额1元");
    // The combined payment leaves a note on the retail sale that carries the 15 total.
    EXPECT_EQ(scalar("select ls_note from jxc_lsxsd where gl_djh=?", {N2}), "联合结账:15");
    EXPECT_EQ(ui->unexpected(), 0);
}

// Under each payable setting the dialog shows the cut cents as rounding-off, the cashier's
// own is added (and alone held to the limit), and the books add up to the lines.
TEST_F(TillSideWindowsTest, CutCentsShowAsRoundingOff)
{
    // The new prices make the sale 2 × 39.90 + 8.16 = 87.96, so every setting has cents to cut.
    db().execSql("update jxc_goods set g_sj=39.9 where g_sn=?", {G1});
    db().execSql("update jxc_goods set g_sj=8.16 where g_sn=?", {G2});
    // The cashier's own rounding-off limit is 0.9. In the last case 0.06 is cut and 0.9 typed,
    // giving 0.96. That total exceeds the limit and is still accepted, because only the typed part
    // is checked against it.
    db().execSql("update jxc_admin set a_zreoje=0.9 where a_name='admin'");
    // One payable setting per case: the rounding-off typed in the rounding-off dialog, and the
    // rounding-off and payment the dialog then shows.
    const struct {
        const char* setting;
        const char* typed;      // '' no rounding-off typed
        const char* roundOff;   // tmlje as the dialog shows it before saving
        const char* pays;       // tfkje
    } cases[] = {
        {"0", "", "0.96", "87"},
        {"1", "", "0.06", "87.9"},
        {"2", "", "0", "87.96"},
        {"1", "0.9", "0.96", "87"},
    };
    TF_Posxs* w = openTill();
    for (const auto& c : cases) {
        // The trace labels failures with the setting and the typed amount, since several cases
        // share a setting.
        SCOPED_TRACE(c.setting + std::string("/") + c.typed);
        OptPosDecimals = QString::fromLatin1(c.setting);
        search(w, "10000001");
        search(w, "10000001");
        search(w, "10000002");   // 2 x 39.90 + 8.16 = 87.96
        // The sale number is read before paying, because posting moves the till on to the next
        // number.
        const QString number = shownText(w, "gldjh");
        ui->onDialog([&](QDialog* d) {
            EXPECT_EQ(shownText(d, "yfje"), "87.96");
            if (*c.typed) {
                ui->onDialog([&](QDialog* ml) {
                    EXPECT_EQ(shownText(ml, "fkje"), "87.96");
                    type(ml, "tmlje", c.typed);
                    click(ml, "btnSave");
                    return ml->result();
                });
                QTest::keyClick(d, Qt::Key_F3);
                EXPECT_EQ(shownText(d, "tnote"), QStringLiteral("抹零金额") + c.typed + QStringLiteral("元"));
            }
            EXPECT_EQ(box(d, "tmlje")->value(), m(c.roundOff));
            EXPECT_EQ(box(d, "tfkje")->value(), m(c.pays));
            EXPECT_EQ(box(d, "tzlje")->value(), Money());
            click(d, "btnSave");
            return d->result();
        });
        key(searchBox(w), Qt::Key_F5);
        EXPECT_EQ(money("select pos_sfje from jxc_posxsd where gl_djh=?", {number}), m(c.pays));
        EXPECT_EQ(money("select pos_mlje from jxc_posxsd where gl_djh=?", {number}), m(c.roundOff));
        // Whatever is cut, the paid amount plus the discount always adds back to the 87.96 line
        // total.
        EXPECT_EQ(money("select ls_yfje+ls_yhje from jxc_lsxsd where gl_djh=?", {number}), m("87.96"));
        EXPECT_EQ(money("select xj_je from jxc_xjyh where gl_djh=?", {number}), m(c.pays));
    }

    // A member's held sale, brought back and paid by stored value under whole yuan:
    // 2 x 37.905 + 7.752 = 83.562, shown 83.56, paid 83.
    OptPosDecimals = "0";
    // A 100 balance is enough for the held sale to open on stored value.
    db().execSql("update jxc_hyxx set hy_zhje=100 where hy_sn=?", {MemberSn});
    pickGold(w);
    search(w, "10000001");
    search(w, "10000001");
    search(w, "10000002");
    const QString held = shownText(w, "gldjh");
    // Yes is queued for the hang confirmation that F8 asks. F9 then opens the held-sales dialog,
    // whose F5 brings the sale back.
    ui->answerYes();
    key(searchBox(w), Qt::Key_F8);
    ui->onDialog([](QDialog* d) {
        QTest::keyClick(d, Qt::Key_F5);
        return d->result();
    });
    key(searchBox(w), Qt::Key_F9);
    ASSERT_EQ(shownText(w, "gldjh"), held);
    ui->onDialog([&](QDialog* d) {
        EXPECT_TRUE(radio(d, "rCzk"));
        EXPECT_EQ(shownText(d, "yfje"), "83.56");
        EXPECT_EQ(box(d, "tmlje")->value(), m("0.56"));
        // Under whole yuan, the 83.56 payable is paid as 83 and the 0.56 is rounding-off.
        EXPECT_EQ(box(d, "tfkje")->value(), Money(83));
        click(d, "btnSave");
        return d->result();
    });
    key(searchBox(w), Qt::Key_F5);
    EXPECT_EQ(scalar("select pos_czk||'|'||pos_mlje||'|'||pos_sfje from jxc_posxsd where gl_djh=?", {held}),
              "83.0|0.56|83.0");
    // Paying 83 from stored value leaves 100 − 83 = 17.
    EXPECT_EQ(money("select hy_zhje from jxc_hyxx where hy_sn=?", {MemberSn}), Money(17));
    EXPECT_EQ(money("select ls_yhje from jxc_lsxsd where gl_djh=?", {held}), m("0.56"));
    EXPECT_EQ(ui->unexpected(), 0);
}

// The member pick: a wrong password, an expired card, a pick that reprices, and the removal.
TEST_F(TillSideWindowsTest, MemberPickRepricesTheSale)
{
    TF_Posxs* w = openTill();
    search(w, "10000001");
    // Queues the member dialog's script and then opens it with F2. Return in the password box
    // submits it.
    const auto tryPick = [&](const QString& card, const QString& password) {
        ui->onDialog([&](QDialog* d) {
            EXPECT_EQ(characterLimit(child<QLineEdit>(d, "tbh")), 32);
            EXPECT_EQ(child<QLineEdit>(d, "tpwd")->echoMode(), QLineEdit::Password);
            type(d, "tbh", card);
            type(d, "tpwd", password);
            QTest::keyClick(child<QLineEdit>(d, "tpwd"), Qt::Key_Return);
            return d->result();
        });
        key(searchBox(w), Qt::Key_F2);
    };
    tryPick(Card, "p@ss'2");
    EXPECT_EQ(ui->lastText("info"), "会员编号或密码错误，请重新输入！");
    EXPECT_FALSE(w->member().has_value());
    // After a failed pick the line keeps its retail pricing.
    EXPECT_EQ(tillLine(N1, G1), "15|1|15|1|15|15");

    // An expiry earlier than this one is refused; the later expiry set below is accepted.
    db().execSql("update jxc_hyxx set hy_dqrq='2026-03-14' where hy_sn=?", {MemberSn});
    tryPick(Card, "p@ss'1");
    EXPECT_EQ(ui->lastText("info"), "该会员已到期，不能使用！");
    EXPECT_FALSE(w->member().has_value());

    db().execSql("update jxc_hyxx set hy_dqrq='2026-03-15' where hy_sn=?", {MemberSn});
    tryPick(Card, "p@ss'1");
    ASSERT_TRUE(w->member().has_value());
    // The gold member's 0.95 discount reprices the line: 15 × 0.95 = 14.25.
    EXPECT_EQ(shownText(w, "hl_zk"), "0.95");
    EXPECT_EQ(tillLine(N1, G1), "15|0.95|14.25|1|14.25|14.25");
    EXPECT_EQ(shownText(w, "hjje"), "14.25");

    // An empty card number removes the member and reprices at retail.
    tryPick("", "");
    EXPECT_FALSE(w->member().has_value());
    EXPECT_EQ(tillLine(N1, G1), "15|1|15|1|15|15");
    EXPECT_EQ(shownText(w, "hjje"), "15");
    EXPECT_EQ(ui->unexpected(), 0);
}

// Hang a member's sale, find it, bring it back; delete another.
TEST_F(TillSideWindowsTest, HeldSalesWindow)
{
    TF_Posxs* w = openTill();
    pickGold(w);
    search(w, "10000001");
    ui->answerYes();
    // Hanging stores the sale with pos_note 'gd' and moves the till on to N2.
    key(searchBox(w), Qt::Key_F8);                       // hang
    ASSERT_EQ(count("jxc_posxsd", "pos_note='gd'"), 1);
    EXPECT_EQ(shownText(w, "gldjh"), N2);
    search(w, "10000002");
    ui->answerYes();
    key(searchBox(w), Qt::Key_F8);
    ASSERT_EQ(count("jxc_posxsd", "pos_note='gd'"), 2);
    const QString n3 = shownText(w, "gldjh");

    // Delete the second held sale (No first), then restore the first.
    ui->onDialog([&](QDialog* d) {
        // The grid lists the held sales. Its current row drives the detail label and the item grid
        // below it.
        auto* grid = child<TFGrid>(d, "cxGrid1");
        EXPECT_EQ(grid->rowCount(), 2);
        EXPECT_EQ(child<QDateEdit>(d, "tdate1")->date(), Today);
        EXPECT_EQ(shownText(d, "lDjxx"), "单据 " + N1 + " 的详细信息");
        // A keyword that matches only one held sale leaves one row; an empty keyword lists both
        // again.
        type(d, "tkey", "王五");
        click(d, "btnSearch2");
        EXPECT_EQ(grid->rowCount(), 1);
        type(d, "tkey", "");
        click(d, "btnSearch2");
        grid->setCurrentRow(1);
        EXPECT_EQ(shownText(d, "lDjxx"), "单据 " + N2 + " 的详细信息");
        EXPECT_EQ(child<TFGrid>(d, "cxGrid2")->rowCount(), 1);
        // No is queued first, so F3 asks and deletes nothing. Yes then lets the second F3 delete
        // the selected held sale.
        ui->answerNo();
        QTest::keyClick(d, Qt::Key_F3);
        EXPECT_EQ(ui->lastText("question"), "您确定要删除单据信息吗！");
        EXPECT_EQ(ui->lastQuestionButtons(), UiServices::Buttons::YesNoDefaultNo);
        EXPECT_EQ(grid->rowCount(), 2);
        ui->answerYes();
        QTest::keyClick(d, Qt::Key_F3);
        EXPECT_EQ(grid->rowCount(), 1);
        // F5 restores the remaining held sale, which is N1.
        QTest::keyClick(d, Qt::Key_F5);
        return d->result();
    });
    key(searchBox(w), Qt::Key_F9);
    EXPECT_EQ(ui->lastText("info"), "解挂成功！");
    // Restoring removes the held header and its item rows, and brings back both the member and the
    // member pricing.
    EXPECT_EQ(count("jxc_posxsd"), 0);
    EXPECT_EQ(count("jxc_posxssp"), 0);
    EXPECT_EQ(shownText(w, "gldjh"), N1);
    EXPECT_EQ(w->lineCount(), 1);
    EXPECT_EQ(tillLine(N1, G1), "15|0.95|14.25|1|14.25|14.25");
    ASSERT_TRUE(w->member().has_value());
    EXPECT_EQ(shownText(w, "hy_bh"), Card);
    EXPECT_EQ(shownText(w, "hjje"), "14.25");
    // The second held sale was given a number different from the first.
    EXPECT_NE(n3, N1);
    EXPECT_EQ(ui->unexpected(), 0);
}

// The lock opens only with the operator's password.
TEST_F(TillSideWindowsTest, LockNeedsTheOperatorsPassword)
{
    // The password contains a quote and a percent sign, so the check has to compare it as text.
    setOperatorPassword(db(), "admin", "a'b%c");
    TF_Posxs* w = openTill();
    ui->onDialog([&](QDialog* d) {
        EXPECT_EQ(shownText(d, "lAdmin"), "admin");
        // Neither Escape nor close() dismisses the lock; it stays visible.
        QTest::keyClick(d, Qt::Key_Escape);
        d->close();
        EXPECT_TRUE(d->isVisible());
        // A prefix of the password is refused and the box is cleared for the next try.
        type(d, "tpwd", "a'b%");
        QTest::keyClick(d, Qt::Key_F5);
        EXPECT_EQ(ui->lastText("info"), "用户密码错误，请重新输入！");
        EXPECT_EQ(shownText(d, "tpwd"), "");
        EXPECT_TRUE(d->isVisible());
        // Spaces around the password are ignored, and btnOk unlocks.
        type(d, "tpwd", " a'b%c ");
        click(d, "btnOk");
        EXPECT_FALSE(d->isVisible());
        return d->result();
    });
    key(searchBox(w), Qt::Key_F3);
    EXPECT_EQ(ui->unexpected(), 0);
}

// The cashier types the note tendered and presses Enter: the payment is taken as F5 takes
// it, in the single tender and in the combined one; only F3 opens the rounding-off.
TEST_F(TillSideWindowsTest, EnterInTheAmountBoxTakesThePayment)
{
    TF_Posxs* w = openTill();
    search(w, "10000001");   // 15
    ui->onDialog([&](QDialog* d) {
        // The amount box has focus when the dialog opens, so the cashier can type at once.
        EXPECT_EQ(d->focusWidget(), box(d, "tfkje"));
        type(d, "tfkje", "10");
        // Return is handled like F5: a short payment is refused and the dialog stays open.
        key(box(d, "tfkje"), Qt::Key_Return);
        EXPECT_EQ(ui->lastText("info"), "付款金额不足，不能保存！");
        EXPECT_TRUE(d->isVisible());
        type(d, "tfkje", "100");
        key(box(d, "tfkje"), Qt::Key_Return);
        return d->result();
    });
    key(searchBox(w), Qt::Key_F5);
    // 100 tendered against 15 gives 85 in change.
    EXPECT_EQ(scalar("select pos_xj||'|'||pos_zlje||'|'||pos_zffs from jxc_posxsd where gl_djh=?", {N1}), "100.0|85.0|1");

    search(w, "10000002");   // 9
    ui->onDialog([&](QDialog* d) {
        key(d, Qt::Key_F10);
        type(d, "tfkje2", "4");
        type(d, "tyhk", "5");
        box(d, "tyhk")->setFocus();
        // Keypad Enter in the bank-card box saves the combined payment, which pos_zffs records as
        // 5.
        key(box(d, "tyhk"), Qt::Key_Enter);
        return d->result();
    });
    key(searchBox(w), Qt::Key_F5);
    EXPECT_EQ(scalar("select pos_xj||'|'||pos_yhk||'|'||pos_zffs from jxc_posxsd where gl_djh=?", {N2}), "4.0|5.0|5");
    // Neither Enter opened the rounding-off dialog.
    EXPECT_EQ(ui->unexpected(), 0);
}

// The lock answers Enter in its password box as F5.
TEST_F(TillSideWindowsTest, EnterInThePasswordUnlocks)
{
    setOperatorPassword(db(), "admin", "1234");
    TF_Posxs* w = openTill();
    ui->onDialog([&](QDialog* d) {
        type(d, "tpwd", "1234");
        // Return in the password box unlocks, just as F5 does.
        key(child<QWidget>(d, "tpwd"), Qt::Key_Return);
        EXPECT_FALSE(d->isVisible());
        return d->result();
    });
    key(searchBox(w), Qt::Key_F3);
    EXPECT_EQ(ui->unexpected(), 0);
}
