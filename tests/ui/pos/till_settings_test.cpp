/*
 * Drives the till's three settings dialogs through scripted callbacks: the shortcut key editor,
 * the receipt printer settings and the customer display port. Each test checks what the dialog
 * shows and what it writes to the database. Each test queues a callback with ui->onDialog before
 * opening the window, because the window runs modally and only the callback can act inside it. The
 * value the callback returns becomes the dialog's result, which the Accepted checks confirm. The
 * fixture also clears the injected printer and serial port lists after each test, and every test
 * ends by checking that no unscripted message appeared.
 */
#include "logic/core/keynames.h"
#include "posreporttest.h"
#include "ui/pos/poskey.h"
#include "ui/pos/posprinset.h"
#include "ui/pos/posxs.h"
#include "ui/pos/posxs_kx.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>
#include <QTest>

namespace {

// Fixture for the settings dialogs. It adds setup rows on top of PosReportTest, plus two helpers:
// one reads a stored key binding, the other delivers a bare key release.
class TillSettingsTest : public PosReportTest {
protected:
    void SetUp() override
    {
        PosReportTest::SetUp();
        // Both updates run after the base SetUp, so they change the data it has just prepared
        // instead of being overwritten by it.
        db().execSql("update jxc_user set u_xs=0 where u_sn='100001'");
        db().execSql("update jxc_ckxx set ck_pos=-1 where ck_sn=?", {MainWh});
    }
    void TearDown() override
    {
        // The printer and port lists are injected globals, so they are reset here to keep one
        // test's fake devices out of the next.
        setPrinterNames({});
        setSerialPortNames({});
        PosReportTest::TearDown();
    }
    // Reads the gn_jz value stored for a function name in jxc_gnb, which is how each case checks
    // the binding that was saved.
    int keyOf(const char* function)
    {
        return scalar("select gn_jz from jxc_gnb where gn_name=?", {QString::fromUtf8(function)}).toInt();
    }
    // Sends only a KeyRelease, with no press, because the key dialog binds keys on release.
    // sendEvent delivers it at once, so the checks that follow already see its effect. Passing
    // autoRepeat=true mimics the repeated releases of a held key.
    static void release(QWidget* box, Qt::Key key, bool autoRepeat = false)
    {
        QKeyEvent e(QEvent::KeyRelease, key, Qt::NoModifier, QString(), autoRepeat);
        QApplication::sendEvent(box, &e);
    }
};

} // namespace

// Key bindings: each key pressed in a box, then the box, the message and jxc_gnb checked.
TEST_F(TillSettingsTest, KeysAreBoundOnReleaseUnlessTakenOrNameless)
{
    db().execSql("delete from jxc_gnb where gn_name='钱箱'");
    // One release and its expected outcome: the box receiving the key, the info message (empty
    // when none), the text the box shows afterwards, and the function whose stored gn_jz is
    // checked.
    struct Case {
        const char* box;
        Qt::Key key;
        const char* message;     // '' none
        const char* boxShows;    // afterwards
        const char* function;
        int stored;              // the function's gn_jz afterwards
    };
    // The cases run in order and depend on each other. When tqq takes Home, Page Down is freed, so
    // the next tsl case can take it and stores 34. Every refused or ignored tsl case leaves the
    // box at "/" with 191 stored.
    const Case cases[] = {
        {"tfk", Qt::Key_Equal, "该键已设置为 “付款” 的快捷键，\r\n\r\n请选择其它键！", "=", "付款", 187},   // its own key
        {"tsl", Qt::Key_F5, "该键已设置为 “付款” 的快捷键，\r\n\r\n请选择其它键！", "/", "数量", 191},
        {"tsl", Qt::Key_F1, "该键已设置为 “帮助” 的快捷键，\r\n\r\n请选择其它键！", "/", "数量", 191},
        {"tsl", Qt::Key_Delete, "该键已设置为 “删除” 的快捷键，\r\n\r\n请选择其它键！", "/", "数量", 191},
        {"tsl", Qt::Key_A, "", "/", "数量", 191},                        // no name: ignored
        {"tsl", Qt::Key_Up, "", "/", "数量", 191},
        {"tqq", Qt::Key_Home, "", "Home", "全清", 36},                  // rebound: Page Down is free again
        {"tsl", Qt::Key_PageDown, "", "Page Down", "数量", 34},
        {"txzhy", Qt::Key_F10, "", "F10", "会员", 121},                 // the member box is "会员"
        {"tqx", Qt::Key_F12, "", "F12", "钱箱", 123},                   // no row yet: one is added
    };
    // Runs once TF_PosKey opens modally. The cast is valid because this callback is only queued
    // for that window.
    ui->onDialog([&](QDialog* d) {
        auto* w = static_cast<TF_PosKey*>(d);
        EXPECT_EQ(d->windowTitle(), "快捷键设置");
        EXPECT_EQ(shownText(d, "tfk"), "=");
        EXPECT_EQ(shownText(d, "tqq"), "Page Down");
        EXPECT_EQ(shownText(d, "tqx"), "");
        // The boxes stay disabled until btnStart is clicked, so every release in the loop comes
        // after that click.
        EXPECT_FALSE(child<QLineEdit>(d, "tfk")->isEnabled());
        click(d, "btnStart");
        EXPECT_TRUE(child<QLineEdit>(d, "txgzk")->isEnabled());
        for (const Case& c : cases) {
            // Clearing the shown messages makes lastText("info") report only this case, so an
            // empty message really means none was shown.
            ui->clearShown();
            release(w->findChild<QLineEdit*>(c.box), c.key);
            EXPECT_EQ(ui->lastText("info"), QString::fromUtf8(c.message)) << c.box << " " << c.key;
            EXPECT_EQ(shownText(d, c.box), QString::fromUtf8(c.boxShows)) << c.box << " " << c.key;
            EXPECT_EQ(keyOf(c.function), c.stored) << c.box << " " << c.key;
        }
        // A held key repeats its releases: those are not taken.
        release(w->box("锁机"), Qt::Key_Insert, true);
        // The autorepeated Insert release was ignored: 锁机 keeps its earlier binding and its box
        // still shows F3.
        EXPECT_EQ(keyOf("锁机"), 114);
        EXPECT_EQ(shownText(d, "tsj"), "F3");
        // Only one row exists after the F12 case, so binding a function with no row added a single
        // row.
        EXPECT_EQ(count("jxc_gnb", "gn_name='钱箱'"), 1);
        click(d, "btnSave");
        return d->result();
    });
    // Opens the key window; the queued callback above runs inside its modal loop.
    WindowRegistry::instance().show("TF_PosKey");
    EXPECT_EQ(ui->unexpected(), 0);
}

// The till reads its keys again after the window closes: Home clears, Page Down no longer.
TEST_F(TillSettingsTest, TheTillObeysAReboundKeyAfterTheWindowCloses)
{
    // Takes the till instance held by the registry. Its menu opens the key window, and its legend
    // is checked while that window is still open.
    auto* till = WindowRegistry::instance().get<TF_Posxs>("TF_Posxs");
    till->show();
    QApplication::processEvents();
    auto* searchBox = child<QLineEdit>(till, "tbh");
    searchBox->setText("10000001");
    // Return adds the item as one sale line, giving the clear keys something to act on.
    QTest::keyClick(searchBox, Qt::Key_Return);
    ASSERT_EQ(till->lineCount(), 1);
    ui->onDialog([&](QDialog* d) {
        click(d, "btnStart");
        release(static_cast<TF_PosKey*>(d)->box("全清"), Qt::Key_Home);
        click(d, "btnSave");
        // "确定" rewrote the legend before the window closed.
        EXPECT_EQ(shownText(till, "lKeyQq"), "Home");
        return d->result();
    });
    // The menu action opens TF_PosKey, so the queued callback rebinds 全清 to Home and saves.
    till->menu()->findChild<QAction*>("menu01")->trigger();
    // Page Down is no longer the clear key: no question is asked and the line stays.
    QTest::keyClick(searchBox, Qt::Key_PageDown);
    EXPECT_TRUE(ui->texts("question").isEmpty());
    EXPECT_EQ(till->lineCount(), 1);
    // The answer is queued before Home so that the confirmation it raises is answered Yes.
    ui->answerYes();
    QTest::keyClick(searchBox, Qt::Key_Home);
    EXPECT_EQ(ui->lastText("question"), "您确定要删除所有信息吗！");
    EXPECT_EQ(till->lineCount(), 0);
    till->hide();
    EXPECT_EQ(ui->unexpected(), 0);
}

// Saving the printer dialog keeps a single jxc_posprint row. Trimmed text is stored, and blank
// boxes take defaults.
TEST_F(TillSettingsTest, PrinterSettingsReplaceTheirRowWithDefaultsForEmptyBoxes)
{
    setPrinterNames([] { return QStringList{"前台打印机", "小票机"}; });
    // HandoffCaller selects which caller the dialog believes opened it. From "hygl" the pp_zjdy
    // box stays disabled; from "posxs" it is enabled.
    HandoffCaller = "hygl";
    ui->onDialog([&](QDialog* d) {
        EXPECT_FALSE(child<QCheckBox>(d, "pp_zjdy")->isEnabled());
        EXPECT_EQ(child<QComboBox>(d, "pp_dyj")->count(), 2);
        child<QComboBox>(d, "pp_dyfs")->setCurrentIndex(1);
        child<QComboBox>(d, "pp_dyj")->setCurrentIndex(1);
        child<QCheckBox>(d, "pp_jedx")->setChecked(true);
        child<QLineEdit>(d, "pp_bt1")->setText("  欢迎光临  ");
        // A box holding only a space counts as empty, just like the cleared pp_fs below.
        child<QLineEdit>(d, "pp_khs")->setText(" ");
        child<QLineEdit>(d, "pp_fs")->clear();
        QTest::keyClick(d, Qt::Key_F5);
        EXPECT_EQ(ui->lastText("info"), "保存成功！");
        return d->result();
    });
    EXPECT_EQ(WindowRegistry::instance().show("TF_PosPrinSet"), QDialog::Accepted);
    EXPECT_EQ(count("jxc_posprint"), 1);
    // Tracing the saved row: blank pp_khs became 5 and empty pp_fs became 1. Both combo boxes
    // stored index 1. The title was trimmed. The checked pp_jedx is stored as -1, and the
    // unchecked pp_zjdy as 0.
    EXPECT_EQ(scalar("select pp_khs||'|'||pp_fs||'|'||pp_dyfs||'|'||pp_dyj||'|'||pp_bt1||'|'||pp_jedx||'|'||pp_zjdy "
                     "from jxc_posprint"),
              "5|1|1|1|欢迎光临|-1|0");

    // From the till the first box can be changed; the stored row shows; a second save keeps one row.
    HandoffCaller = "posxs";
    ui->onDialog([&](QDialog* d) {
        EXPECT_TRUE(child<QCheckBox>(d, "pp_zjdy")->isEnabled());
        EXPECT_EQ(child<QComboBox>(d, "pp_dyj")->currentText(), "小票机");
        EXPECT_EQ(child<QLineEdit>(d, "pp_khs")->text(), "5");
        child<QCheckBox>(d, "pp_zjdy")->setChecked(true);
        click(d, "btnSave");
        return d->result();
    });
    WindowRegistry::instance().show("TF_PosPrinSet");
    // HandoffCaller is global, so it is cleared before later tests open the dialog.
    HandoffCaller.clear();
    EXPECT_EQ(count("jxc_posprint"), 1);
    // The second save overwrote the row instead of adding one, and it stored the now-checked box
    // as -1.
    EXPECT_EQ(scalar("select pp_zjdy from jxc_posprint"), "-1");
    EXPECT_EQ(ui->unexpected(), 0);
}

TEST_F(TillSettingsTest, DisplayPortFallsBackWithoutPortsAndKeepsTheStoredOne)
{
    // With no serial ports reported, the port list falls back to fixed names.
    setSerialPortNames([] { return QStringList{}; });
    db().execSql("insert into jxc_poskx (pos_com) values ('ttyS2')");
    ui->onDialog([&](QDialog* d) {
        auto* port = child<QComboBox>(d, "comCom");
        // The fallback offers four names starting with ttyS0. The stored ttyS2 is among them, so
        // it is preselected.
        EXPECT_EQ(port->count(), 4);
        EXPECT_EQ(port->itemText(0), "ttyS0");
        EXPECT_EQ(port->currentText(), "ttyS2");
        click(d, "btnDj");   // a test button: nothing happens
        // F5 saves. The stored port stays the only row, as the group_concat check shows.
        QTest::keyClick(d, Qt::Key_F5);
        return d->result();
    });
    EXPECT_EQ(WindowRegistry::instance().show("TF_Posxs_Kx"), QDialog::Accepted);
    EXPECT_EQ(scalar("select group_concat(pos_com) from jxc_poskx"), "ttyS2");

    // The machine's ports by name; a stored port no longer there is not offered.
    setSerialPortNames([] { return QStringList{"ttyUSB0"}; });
    ui->onDialog([&](QDialog* d) {
        EXPECT_EQ(child<QComboBox>(d, "comCom")->currentText(), "ttyUSB0");
        click(d, "btnOk");
        return d->result();
    });
    WindowRegistry::instance().show("TF_Posxs_Kx");
    EXPECT_EQ(scalar("select group_concat(pos_com) from jxc_poskx"), "ttyUSB0");
    EXPECT_EQ(ui->unexpected(), 0);
}
