/*
 * Checks the shell's small windows and tables: splash screen, single-instance lock, command table,
 * password change, tip of the day, skin chooser, help and about boxes. Most tests register a
 * handler with ui->onDialog and then call execModal. The handler runs while the dialog is open,
 * inspects and drives its widgets, and returns the result that execModal hands back. The ShellTest
 * fixtures supply the database and program folder. The tests rely on the seeded state: an admin
 * operator with an empty password, and existing tip and skin rows.
 */
#include "ui/shell/about.h"
#include "ui/shell/loading.h"
#include "ui/shell/mainform.h"
#include "ui/shell/mryt.h"
#include "logic/core/passwords.h"
#include "ui/shell/pwdmodi.h"
#include "ui/shell/rjbz.h"
#include "ui/shell/shellcommands.h"
#include "ui/shell/skin.h"
#include "ui/widgets/singleinstance.h"
#include "shellfixture.h"

#include <QCheckBox>
#include <QDir>
#include <QLabel>
#include <QMenu>
#include <QSet>
#include <QStyle>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QTextBrowser>
#include <QToolButton>

TEST(Splash, ThreeTextsOneSecondApartThenCloses)
{
    ScriptedUiScope ui;
    TF_Loading splash;
    QStringList texts;
    bool openAfterSecondTick = false;
    // The ticks are driven by hand rather than by waiting on the timer. The label is read at
    // opening and after each of the first two ticks, and the third tick closes the dialog.
    ui->onDialog([&](QDialog* d) {
        auto* s = qobject_cast<TF_Loading*>(d);
        EXPECT_EQ(s->Timer1->interval(), 1000);
        EXPECT_TRUE(s->Timer1->isActive());
        texts << s->lMsg->text();
        s->timer1Tick();
        texts << s->lMsg->text();
        s->timer1Tick();
        texts << s->lMsg->text();
        // Read between the second and third tick, so the dialog is shown to close only on the
        // third.
        openAfterSecondTick = s->isVisible();
        s->timer1Tick();
        return d->result();
    });
    EXPECT_EQ(execModal(&splash), QDialog::Accepted);
    EXPECT_EQ(texts, (QStringList{QStringLiteral("正在装载系统......"), QStringLiteral("正在设置环境参数......"),
                                  QStringLiteral("系统即将启动......")}));
    EXPECT_TRUE(openAfterSecondTick);
    // Closing also stops the timer.
    EXPECT_FALSE(splash.Timer1->isActive());
}

TEST(SingleInstanceLock, ASecondInstanceIsTurnedAway)
{
    QTemporaryDir dir;
    // The second lock uses the same name and folder while the first is still in scope and held.
    SingleInstance first(QStringLiteral("orvane"), dir.path());
    ASSERT_TRUE(first.acquire());
    SingleInstance second(QStringLiteral("orvane"), dir.path());
    EXPECT_FALSE(second.acquire());
}

TEST(CommandTable, EveryControlOfTheMainWindowHasOneRowAndViceVersa)
{
    ScriptedUiScope ui;
    TF_MainForm w;
    QSet<QString> controls;
    for (const ShellCommand& c : shellCommands()) {
        // Across all rows, a control name may appear only once. Each one must exist as a tool
        // button on the main window or as an action in PopupMenu_Pos.
        for (const QString& name : c.controls) {
            EXPECT_FALSE(controls.contains(name)) << name.toStdString();
            controls.insert(name);
            const bool present = w.findChild<QToolButton*>(name) || w.PopupMenu_Pos->findChild<QAction*>(name);
            EXPECT_TRUE(present) << name.toStdString();
        }
        // Rows without a command only have their controls checked.
        if (c.command) {
            // The button shows the command's name; the refusal names it the same way.
            EXPECT_EQ(refusalText(*c.command), QStringLiteral("您没有权限进行") + c.caption + QStringLiteral("！"));
            EXPECT_EQ(commandWindowClass(*c.command), c.windowClass);
            EXPECT_EQ(commandWindowTitle(*c.command), c.title);
        }
    }
    // There are 79 distinct control names over the whole table.
    EXPECT_EQ(controls.size(), 79);
    // This is the reverse check: only tool buttons whose names match these patterns must have a
    // row; other buttons are ignored.
    for (QToolButton* b : w.findChildren<QToolButton*>()) {
        const QString name = b->objectName();
        if (name.startsWith(QStringLiteral("btn_")) || name.contains(QStringLiteral("_Cangku")) ||
            name.contains(QStringLiteral("_Center_Bottom_"))) {
            EXPECT_TRUE(controls.contains(name)) << name.toStdString();
        }
    }
    // Two separate controls lead to the same command.
    EXPECT_EQ(shellCommandForControl(QStringLiteral("btn_Menu4_BtnA")), shellCommandForControl(QStringLiteral("btn_Xsfx")));
}

class ShellWindows : public ShellTest {};

TEST_F(ShellWindows, PasswordChangeMessages)
{
    auto* dlg = WindowRegistry::instance().get<TF_PwdModi>(QStringLiteral("TF_PwdModi"));
    QStringList results;
    // Each attempt opens the same dialog instance and fills in the three boxes, then presses F5. A
    // dialog that stays open after F5 is closed with Esc. The last info message is recorded, and
    // the shown texts are cleared so the next attempt reads only its own message.
    auto attempt = [&](const QString& old, const QString& n1, const QString& n2) {
        ui->onDialog([&](QDialog* d) {
            auto* p = qobject_cast<TF_PwdModi*>(d);
            // The dialog names the admin operator and starts each opening with the
            // current-password box empty.
            EXPECT_EQ(p->aname->text(), QStringLiteral("admin"));
            EXPECT_TRUE(p->tOldPwd->text().isEmpty());
            p->tOldPwd->setText(old);
            p->tnewpwd->setText(n1);
            p->tnewpwd2->setText(n2);
            QTest::keyClick(p->tnewpwd2, Qt::Key_F5);
            const bool stillOpen = p->isVisible();
            if (stillOpen)
                QTest::keyClick(p, Qt::Key_Escape);
            return d->result();
        });
        execModal(dlg);
        results << ui->lastText(QStringLiteral("info"));
        ui->clearShown();
    };
    // The admin password starts empty, so an empty current password is right here and only the
    // mismatch fails.
    attempt(QString(), QStringLiteral("abc"), QStringLiteral("abd"));
    attempt(QStringLiteral("nope"), QStringLiteral("abc"), QStringLiteral("abc"));
    // The spaces around the first new password do not count: this succeeds, and the stored
    // password is "abc".
    attempt(QString(), QStringLiteral(" abc "), QStringLiteral("abc"));
    EXPECT_EQ(results, (QStringList{QStringLiteral("新密码和验证密码不一致，不能修改密码！"),
                                    QStringLiteral("当前密码错误，不能修改密码！"), QStringLiteral("密码修改成功！")}));
    EXPECT_TRUE(verifyOperatorPassword(db(), QStringLiteral("admin"), QStringLiteral("abc")));
    EXPECT_FALSE(verifyOperatorPassword(db(), QStringLiteral("admin"), QString()));
    // Both new boxes empty: the empty password again.
    attempt(QStringLiteral("abc"), QString(), QString());
    EXPECT_TRUE(verifyOperatorPassword(db(), QStringLiteral("admin"), QString()));
}

// Enter in the last box changes the password as F5 does; Enter in the other boxes does not.
TEST_F(ShellWindows, EnterInTheLastPasswordBoxChangesThePassword)
{
    auto* dlg = WindowRegistry::instance().get<TF_PwdModi>(QStringLiteral("TF_PwdModi"));
    ui->onDialog([&](QDialog* d) {
        auto* p = qobject_cast<TF_PwdModi*>(d);
        p->tnewpwd->setText(QStringLiteral("abc"));
        p->tnewpwd2->setText(QStringLiteral("abc"));
        // Return in the current-password box and the first new box neither closes the dialog nor
        // shows a message.
        for (QLineEdit* box : {p->tOldPwd, p->tnewpwd}) {
            box->setFocus();
            QTest::keyClick(box, Qt::Key_Return);
        }
        EXPECT_TRUE(p->isVisible());
        EXPECT_TRUE(ui->texts(QStringLiteral("info")).isEmpty());
        p->tnewpwd2->setFocus();
        QTest::keyClick(p->tnewpwd2, Qt::Key_Return);
        EXPECT_FALSE(p->isVisible());
        return d->result();
    });
    EXPECT_EQ(execModal(dlg), QDialog::Accepted);
    EXPECT_EQ(ui->texts(QStringLiteral("info")), QStringList{QStringLiteral("密码修改成功！")});
    EXPECT_TRUE(verifyOperatorPassword(db(), QStringLiteral("admin"), QStringLiteral("abc")));
}

TEST_F(ShellWindows, NewPasswordBoxesSwallowPunctuationWhileTyping)
{
    auto* p = WindowRegistry::instance().get<TF_PwdModi>(QStringLiteral("TF_PwdModi"));
    p->show();
    // The new-password box drops the quote, dash, percent, at and question characters as they are
    // typed.
    QTest::keyClicks(p->tnewpwd, QStringLiteral("a'b-c%d@e?f1"));
    EXPECT_EQ(p->tnewpwd->text(), QStringLiteral("abcdef1"));
    // Typed characters show as "*" in all three boxes.
    for (QLineEdit* box : {p->tOldPwd, p->tnewpwd, p->tnewpwd2})
        EXPECT_EQ(box->style()->styleHint(QStyle::SH_LineEdit_PasswordCharacter, nullptr, box), '*');
    // The current-password box keeps punctuation, so an old password with a quote can still be
    // entered.
    QTest::keyClicks(p->tOldPwd, QStringLiteral("x'y"));
    EXPECT_EQ(p->tOldPwd->text(), QStringLiteral("x'y"));
}

class TipOfTheDay : public ShellTest {
protected:
    TF_Mryt* mryt() { return WindowRegistry::instance().get<TF_Mryt>(QStringLiteral("TF_Mryt")); }
    // Shows the tip of the day, runs the steps inside it, and returns the ids shown.
    QStringList show(const std::function<void(TF_Mryt*, QStringList&)>& steps = {})
    {
        QStringList ids;
        ui->onDialog([&](QDialog* d) {
            auto* m = qobject_cast<TF_Mryt*>(d);
            ids << m->currentTipId();
            if (steps)
                steps(m, ids);
            if (m->isVisible())
                m->btnExit->click();
            return d->result();
        });
        execModal(mryt());
        return ids;
    }
    QString stateOf(const QString& id)
    {
        // Returns mr_state and mr_rq joined by '/', for example "1/" followed by the date.
        return scalar(QStringLiteral("select mr_state||'/'||mr_rq from jxc_mryt where id=?"), {id.toInt()});
    }
    QString firstId() { return scalar(QStringLiteral("select min(id) from jxc_mryt")); }
    QString lastId() { return scalar(QStringLiteral("select max(id) from jxc_mryt")); }
    // n counts from 1: nthId(1) is the lowest id, read with offset 0.
    QString nthId(int n) { return scalar(QStringLiteral("select id from jxc_mryt order by id limit 1 offset ?"), {n - 1}); }
};

TEST_F(TipOfTheDay, SeedTipsRotateOneShowingAtATime)
{
    // The first showing skips the first tip and shows the second. That row becomes the only one
    // marked "1", with the test day's date, and the first tip keeps its "0" state and older date.
    EXPECT_EQ(show(), QStringList{nthId(2)});
    EXPECT_EQ(stateOf(nthId(2)), QStringLiteral("1/2026-03-15"));
    EXPECT_EQ(count(QStringLiteral("jxc_mryt"), QStringLiteral("mr_state='1'")), 1);
    EXPECT_EQ(stateOf(nthId(1)), QStringLiteral("0/2011-1-1"));
    // The label shows the mr_ts text of the tip being shown.
    EXPECT_EQ(mryt()->lMsg->text(), scalar(QStringLiteral("select mr_ts from jxc_mryt where id=?"), {nthId(2).toInt()}));
    // The same day again: the lowest tip marked "0" is from another day, so the next one shows.
    EXPECT_EQ(show(), QStringList{nthId(3)});
}

TEST_F(TipOfTheDay, NextAndPreviousWrapAround)
{
    // From the second tip, Previous goes to the first and then wraps to the last. Next then wraps
    // from the last to the first and goes on to the second.
    const QStringList ids = show([&](TF_Mryt* m, QStringList& seen) {
        m->btnPrev->click();
        seen << m->currentTipId();
        m->btnPrev->click();
        seen << m->currentTipId();
        m->btnNext->click();
        seen << m->currentTipId();
        m->btnNext->click();
        seen << m->currentTipId();
    });
    EXPECT_EQ(ids, (QStringList{nthId(2), nthId(1), lastId(), firstId(), nthId(2)}));
    // Browsing does not move the mark: the tip shown at opening stays the only one marked "1".
    EXPECT_EQ(stateOf(nthId(2)), QStringLiteral("1/2026-03-15"));
    EXPECT_EQ(count(QStringLiteral("jxc_mryt"), QStringLiteral("mr_state='1'")), 1);
}

TEST_F(TipOfTheDay, TheSwitchIsStoredByExitAndEscButNotByTheCloseBox)
{
    show([](TF_Mryt* m, QStringList&) {
        EXPECT_TRUE(m->chkDisp->isChecked());
        m->chkDisp->setChecked(false);
        // Esc stores the cleared check box, so t_mryt becomes "0".
        QTest::keyClick(m->btnNext, Qt::Key_Escape);
    });
    EXPECT_EQ(scalar(QStringLiteral("select t_mryt from jxc_txdisp")), QStringLiteral("0"));

    show([](TF_Mryt* m, QStringList&) {
        EXPECT_FALSE(m->chkDisp->isChecked());
        m->chkDisp->setChecked(true);
        // close() shuts the window without storing the check box, so t_mryt stays "0".
        m->close();
    });
    EXPECT_EQ(scalar(QStringLiteral("select t_mryt from jxc_txdisp")), QStringLiteral("0"));

    // The steps leave the window open, so show closes it with btnExit, which stores the check as
    // "1".
    show([](TF_Mryt* m, QStringList&) { m->chkDisp->setChecked(true); });
    EXPECT_EQ(scalar(QStringLiteral("select t_mryt from jxc_txdisp")), QStringLiteral("1"));
}

TEST_F(TipOfTheDay, NoTipsGiveAnEmptyPage)
{
    db().execSql(QStringLiteral("delete from jxc_mryt"));
    // With the table empty, the current id reads "0" both at opening and after Next, and the label
    // stays empty.
    EXPECT_EQ(show([](TF_Mryt* m, QStringList& seen) {
                  m->btnNext->click();
                  seen << m->currentTipId();
              }),
              (QStringList{QStringLiteral("0"), QStringLiteral("0")}));
    EXPECT_TRUE(mryt()->lMsg->text().isEmpty());
}

class SkinChooser : public ShellTest {
protected:
    TF_Skin* skin() { return WindowRegistry::instance().get<TF_Skin>(QStringLiteral("TF_Skin")); }
};

TEST_F(SkinChooser, EverySkinHasItsOwnStyleSheet)
{
    // Each sheet is read from the copy that the fixture made in the program folder. All 29 must
    // load, mention QPushButton, and differ from one another.
    ASSERT_EQ(TF_Skin::skinNames().size(), 29);
    QSet<QString> sheets;
    for (const QString& name : TF_Skin::skinNames()) {
        const SkinSheet sheet = readSkinSheet(program().dir(), name);
        ASSERT_TRUE(sheet.ok) << name.toStdString();
        EXPECT_TRUE(sheet.text.contains(QStringLiteral("QPushButton"))) << name.toStdString();
        sheets.insert(sheet.text);
    }
    EXPECT_EQ(sheets.size(), 29);
    EXPECT_EQ(TF_Skin::defaultSkin(), QStringLiteral("Blue"));
}

TEST_F(SkinChooser, ChoosingAppliesAtOnceAndConfirmingStores)
{
    ui->onDialog([](QDialog* d) {
        auto* s = qobject_cast<TF_Skin*>(d);
        EXPECT_EQ(s->comSkin->currentText(), QStringLiteral("Blue"));
        EXPECT_TRUE(qApp->styleSheet().isEmpty()); // showing the stored name applies nothing
        // Choosing an entry applies its sheet immediately. Closing the window afterwards does not
        // store the choice, so the stored name stays Blue.
        s->comSkin->setCurrentIndex(s->comSkin->findText(QStringLiteral("Coffee")));
        EXPECT_TRUE(qApp->styleSheet().contains(QStringLiteral("Skin \"Coffee\"")));
        s->close();
        return d->result();
    });
    execModal(skin());
    EXPECT_EQ(scalar(QStringLiteral("select skin_name from jxc_skin")), QStringLiteral("Blue"));

    ui->onDialog([](QDialog* d) {
        auto* s = qobject_cast<TF_Skin*>(d);
        s->comSkin->setCurrentIndex(s->comSkin->findText(QStringLiteral("Office2007Green")));
        // OK stores the choice by updating the single jxc_skin row rather than adding a second
        // one.
        s->btnOK->click();
        return d->result();
    });
    execModal(skin());
    EXPECT_EQ(scalar(QStringLiteral("select skin_name from jxc_skin")), QStringLiteral("Office2007Green"));
    EXPECT_EQ(count(QStringLiteral("jxc_skin")), 1);
    EXPECT_EQ(skin()->currentSkin(), QStringLiteral("Office2007Green"));
}

TEST_F(SkinChooser, ASkinWithoutStyleSheetKeepsTheLookAndSaysSo)
{
    // A working skin is applied first, so the failed changes can be shown to leave that sheet in
    // place.
    ASSERT_TRUE(skin()->ChangeSkin(QStringLiteral("Seven")));
    const QString before = qApp->styleSheet();
    // Both an unknown name and a path-like name fail. Each failure shows exactly one info message,
    // and the first names the skin that was asked for.
    for (const QString& name : {QStringLiteral("Aurora"), QStringLiteral("../skinfiles/Blue")}) {
        EXPECT_FALSE(skin()->ChangeSkin(name));
        EXPECT_EQ(qApp->styleSheet(), before);
    }
    EXPECT_EQ(ui->texts(QStringLiteral("info")).size(), 2);
    EXPECT_TRUE(ui->texts(QStringLiteral("info")).first().contains(QStringLiteral("Aurora")));

    // A stored name that is not in the list leaves the list without a selection.
    db().execSql(QStringLiteral("update jxc_skin set skin_name='Aurora'"));
    // The handler returns Rejected without touching the dialog; it only checks the combo box.
    ui->onDialog([](QDialog* d) {
        EXPECT_EQ(qobject_cast<TF_Skin*>(d)->comSkin->currentIndex(), -1);
        return int(QDialog::Rejected);
    });
    execModal(skin());
}

TEST_F(ShellWindows, HelpWindowShowsTheLocalHelpPage)
{
    ui->onDialog([](QDialog* d) {
        auto* h = qobject_cast<TF_Rjbz*>(d);
        // The window opens on the first tab with the other two tabs hidden. The first tab's
        // browser shows the readme.htm that the fixture copied.
        EXPECT_EQ(h->cxPage->currentWidget(), h->cxTab1);
        EXPECT_FALSE(h->cxPage->isTabVisible(1));
        EXPECT_FALSE(h->cxPage->isTabVisible(2));
        EXPECT_TRUE(h->Web1->source().toLocalFile().endsWith(QStringLiteral("readme.htm")));
        const QString page = h->Web1->toPlainText();
        EXPECT_TRUE(page.contains(QStringLiteral("常用按键")));
        EXPECT_TRUE(page.contains(QStringLiteral("data/jxc.db")));
        // The page speaks to the shop's user: nothing of the source folder's build scripts.
        for (const char* word : {"scripts/", ".sh", "cmake"})
            EXPECT_FALSE(page.contains(QLatin1String(word), Qt::CaseInsensitive)) << word;
        EXPECT_FALSE(h->btn_Guide->isVisible());
        // The feedback button reveals the third tab, switches to it, and points its browser at the
        // feedback fragment.
        h->btn_Feed->click();
        EXPECT_TRUE(h->cxPage->isTabVisible(2));
        EXPECT_EQ(h->cxPage->currentWidget(), h->cxTab3);
        EXPECT_EQ(h->Web3->source().fragment(), QStringLiteral("feedback"));
        return int(QDialog::Rejected);
    });
    // This window is opened through the registry's show rather than execModal.
    WindowRegistry::instance().show(QStringLiteral("TF_Rjbz"));
    EXPECT_EQ(ui->unexpected(), 0);
}

TEST_F(ShellWindows, AboutBoxClosesOnAClickOrEsc)
{
    auto* about = WindowRegistry::instance().get<TF_About>(QStringLiteral("TF_About"));
    about->show();
    // A mouse click on the image hides the box; Esc hides it too after it is shown again.
    QTest::mouseClick(about->Image1, Qt::LeftButton);
    EXPECT_FALSE(about->isVisible());
    about->show();
    QTest::keyClick(about, Qt::Key_Escape);
    EXPECT_FALSE(about->isVisible());
}
