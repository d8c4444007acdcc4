#include "logic/core/books.h"
#include "logic/core/rights.h"
#include "scriptedui.h"
#include "tillfixture.h"
#include "ui/pos/posxs.h"
#include "ui/pos/pos_windows.h"
#include "ui/shell/shellcommands.h"
#include "ui/widgets/grid.h"
#include "ui/widgets/moneyedit.h"
#include "ui/widgets/windowregistry.h"
#include "windowdriver.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QFontDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QTableView>
#include <QTest>

namespace {

const QString N1 = QStringLiteral("XS260315010001");
const QString N2 = QStringLiteral("XS260315010002");

// The till over the till fixture's shop: the guide "张三" is the only sales handler, the
// main warehouse is the till's warehouse.
class TillWindowTest : public TillTest {
protected:
    void SetUp() override
    {
        TillTest::SetUp();
        registerPosWindows();
        CurrentRoleSn = AdministratorRoleSn;
        CompanyShortName = QStringLiteral("音像店");
        db().execSql("update jxc_user set u_xs=0 where u_sn='100001'");
        db().execSql("update jxc_ckxx set ck_pos=-1 where ck_sn=?", {MainWh});
    }
    void TearDown() override
    {
        WindowRegistry::instance().clear();
        TillTest::TearDown();
    }

    TF_Posxs* openTill()
    {
        auto* w = WindowRegistry::instance().get<TF_Posxs>("TF_Posxs");
        w->show();
        QApplication::processEvents();
        return w;
    }
    // A side window of the till that is not built here: an empty dialog under its name.
    static void fakeSideWindow(const QString& className)
    {
        WindowRegistry::instance().add(className, [] { return new QDialog; });
    }
    static QString text(QObject* w, const QString& name) { return shownText(w, name); }
    static QLineEdit* searchBox(TF_Posxs* w) { return child<QLineEdit>(w, "tbh"); }
    static MoneyEdit* box(TF_Posxs* w, const char* name) { return child<MoneyEdit>(w, QString::fromLatin1(name)); }
    static void key(QWidget* target, Qt::Key k) { QTest::keyClick(target, k); }
    // Types a code into the search box and presses Enter.
    static void search(TF_Posxs* w, const QString& code)
    {
        searchBox(w)->setText(code);
        key(searchBox(w), Qt::Key_Return);
    }
    static bool visible(TF_Posxs* w, const char* name) { return child<QWidget>(w, QString::fromLatin1(name))->isVisible(); }

    ScriptedUiScope ui;
};

} // namespace

TEST_F(TillWindowTest, OpeningStartsASaleInTheTillsWarehouse)
{
    OptPosKeepTodayHolds = "True";
    db().execSql("insert into jxc_posxsd (gl_djh,pos_xsrq,pos_note) values ('XS260314010001','2026-03-14 18:00:00','gd')");
    db().execSql("insert into jxc_posxssp (gl_djh,g_sn) values ('XS260314010001',?)", {G1});
    db().execSql("update jxc_ckxx set ck_pos=0");
    db().execSql("update jxc_ckxx set ck_pos=-1 where ck_sn=?", {SecondWh});
    TF_Posxs* w = openTill();
    EXPECT_EQ(w->windowTitle(), "POS终端");
    EXPECT_TRUE(w->windowState().testFlag(Qt::WindowFullScreen));
    EXPECT_EQ(text(w, "gldjh"), N1);
    EXPECT_EQ(child<QComboBox>(w, "comUser")->currentText(), "张三");
    EXPECT_EQ(child<QComboBox>(w, "comCk")->currentText(), "二号仓");
    EXPECT_EQ(text(w, "pos_Name"), "admin");
    EXPECT_EQ(text(w, "compName"), "音像店");
    EXPECT_EQ(text(w, "hjje"), "0");
    EXPECT_EQ(text(w, "pos_Status"), "待销售状态");
    EXPECT_EQ(box(w, "tsl")->value(), Money(1));
    EXPECT_EQ(w->focusWidget(), searchBox(w));
    EXPECT_FALSE(visible(w, "cxGrid1View"));
    EXPECT_TRUE(visible(w, "RzPanel_Bottom2"));
    EXPECT_FALSE(visible(w, "RzPanel_Bottom1"));
    EXPECT_TRUE(visible(w, "btnHelp1"));
    EXPECT_FALSE(visible(w, "btnHelp2"));
    EXPECT_EQ(w->shiftStart(), "2026-03-15 10:30:00");
    // The key legend names the stored keys.
    EXPECT_EQ(text(w, "lKeyF5"), "F5");
    EXPECT_EQ(text(w, "lKeyFk"), "=");
    EXPECT_EQ(text(w, "lKeySl"), "/");
    EXPECT_EQ(text(w, "lKeyQq"), "Page Down");
    EXPECT_EQ(text(w, "lKeyHy"), "F2");
    EXPECT_EQ(text(w, "lKeyXgsl"), "F4");
    // Yesterday's held sale is purged.
    EXPECT_EQ(count("jxc_posxsd"), 0);
    EXPECT_EQ(count("jxc_posxssp"), 0);

    // F1 hides and shows the legend.
    key(searchBox(w), Qt::Key_F1);
    EXPECT_FALSE(visible(w, "RzPanel_Bottom"));
    EXPECT_TRUE(visible(w, "btnHelp2"));
    key(searchBox(w), Qt::Key_F1);
    EXPECT_TRUE(visible(w, "RzPanel_Bottom"));
    click(w, "btnHelp1");
    EXPECT_FALSE(visible(w, "RzPanel_Bottom"));
    click(w, "btnHelp2");
    EXPECT_TRUE(visible(w, "RzPanel_Bottom2"));
    EXPECT_TRUE(ui->shown().isEmpty());
}

TEST_F(TillWindowTest, WithoutAGuideNoFunctionKeyWorks)
{
    db().execSql("update jxc_user set u_xs=0");
    TF_Posxs* w = openTill();
    EXPECT_EQ(ui->texts("info"), QStringList{"请添加导购信息！"});
    EXPECT_EQ(child<QComboBox>(w, "comCk")->count(), 0);
    EXPECT_EQ(w->keys().code(TillFunction::Hang), 0);
    search(w, "10000001");
    EXPECT_EQ(ui->lastText("info"), "请添加仓库信息！");
    EXPECT_EQ(tillLines(N1), 0);
    key(searchBox(w), Qt::Key_F8);
    key(searchBox(w), Qt::Key_F5);
    EXPECT_EQ(ui->shown().size(), 2);
    // Esc still closes.
    key(searchBox(w), Qt::Key_Escape);
    EXPECT_FALSE(w->isVisible());
}

TEST_F(TillWindowTest, GoodsAreFoundAndTakenFromTheKeyboard)
{
    db().execSql("insert into jxc_goods (g_sn,g_name,g_jm,g_sj,g_jy,g_dzll) values ('10000003','100%纯音乐','BFBCYY',20,0,1)");
    db().execSql("insert into jxc_kcsp (kc_sl,kc_cbj,kc_xssl,g_sn,ck_sn) values (5,1,0,'10000003',?)", {MainWh});
    TF_Posxs* w = openTill();

    // One match is taken at once with the quantity in the box, which goes back to 1.
    box(w, "tsl")->setValue(Money(2));
    search(w, "10000001");
    EXPECT_EQ(tillLine(N1, G1), "15|1|15|2|30|30");
    EXPECT_EQ(text(w, "tbh"), "");
    EXPECT_EQ(box(w, "tsl")->value(), Money(1));
    EXPECT_EQ(text(w, "hjje"), "30");
    EXPECT_EQ(text(w, "pos_Status"), "销售状态");
    EXPECT_FALSE(visible(w, "cxGrid1View"));
    EXPECT_EQ(w->lineCount(), 1);

    // Several matches: the result grid takes one with Enter or a double-click.
    search(w, "1000000");
    auto* results = child<TFGrid>(w, "cxGrid1View");
    EXPECT_TRUE(results->isVisible());
    EXPECT_EQ(results->rowCount(), 3);
    EXPECT_EQ(w->focusWidget(), results->view());
    results->setCurrentRow(1);
    key(results->view(), Qt::Key_Return);
    EXPECT_EQ(tillLine(N1, G2), "9|1|9|1|9|9");
    EXPECT_FALSE(results->isVisible());
    EXPECT_EQ(text(w, "hjje"), "39");
    search(w, "1000000");
    results->setCurrentRow(0);
    Q_EMIT results->rowDoubleClicked(0);
    EXPECT_EQ(tillLine(N1, G1), "15|1|15|3|45|45");   // added to its line
    // Going back to the search box puts the results away untaken.
    search(w, "1000000");
    ASSERT_TRUE(results->isVisible());
    searchBox(w)->setFocus();
    QApplication::processEvents();
    EXPECT_FALSE(results->isVisible());
    EXPECT_EQ(w->lineCount(), 2);

    // Nothing found.
    search(w, "ZZZ");
    EXPECT_EQ(ui->lastText("info"), "仓库里没有所查询的商品信息，请重新输入！");
    EXPECT_EQ(text(w, "tbh"), "");
    search(w, "   ");
    EXPECT_EQ(ui->texts("info").size(), 1);

    // Typed: capitals, no punctuation. Pasted text is searched whole, a "%" as itself.
    searchBox(w)->clear();
    QTest::keyClicks(searchBox(w), "cs%y.d");
    EXPECT_EQ(text(w, "tbh"), "CSYD");
    search(w, "100%");
    EXPECT_EQ(tillLine(N1, "10000003"), "20|1|20|1|20|20");
    EXPECT_EQ(text(w, "hjje"), "74");
    auto* lines = child<TFGrid>(w, "cxGrid2View");
    EXPECT_EQ(lines->footerText("g_sn"), "记录数：");
    EXPECT_EQ(lines->footerText("g_name"), "3");
    EXPECT_EQ(lines->footerText("ls_sl"), "5");
    EXPECT_EQ(lines->footerText("ls_zje"), "￥74.00");
    EXPECT_EQ(lines->view()->model()->headerData(2, Qt::Vertical).toString(), "3");   // rows numbered from 1
}

TEST_F(TillWindowTest, QuantityBoxTakesNoNegativeQuantity)
{
    TF_Posxs* w = openTill();
    key(searchBox(w), Qt::Key_Slash);            // the quantity key
    MoneyEdit* tsl = box(w, "tsl");
    EXPECT_EQ(w->focusWidget(), tsl);
    EXPECT_EQ(text(w, "tbh"), "");
    tsl->selectAll();
    QTest::keyClicks(tsl, "-2.55");
    EXPECT_EQ(tsl->text(), "2.5");
    EXPECT_EQ(tsl->value(), Money::parse("2.5").value());
    key(tsl, Qt::Key_Return);                    // back to the search box
    EXPECT_EQ(w->focusWidget(), searchBox(w));
    search(w, "10000002");
    EXPECT_EQ(tillLine(N1, G2), "9|1|9|2.5|22.5|22.5");
}

TEST_F(TillWindowTest, LinePanelsChangeTheFocusedLine)
{
    TF_Posxs* w = openTill();
    search(w, "10000001");
    search(w, "10000002");
    child<TFGrid>(w, "cxGrid2View")->setCurrentRow(0);

    // The quantity panel (F4): price and rate follow the price setting.
    OptPosPriceEdit = "False";
    key(searchBox(w), Qt::Key_F4);
    ASSERT_TRUE(visible(w, "RzPanel_Spsl"));
    EXPECT_EQ(text(w, "spmc"), "测试影碟");
    EXPECT_EQ(text(w, "ysl"), "1");
    EXPECT_FALSE(box(w, "spyj")->isEnabled());
    EXPECT_FALSE(box(w, "dzl")->isEnabled());
    EXPECT_EQ(w->focusWidget(), box(w, "xsl"));
    key(box(w, "xsl"), Qt::Key_F7);              // other keys do nothing while it is open
    EXPECT_FALSE(visible(w, "RzPanel_Xgdj"));
    type(w, "xsl", "3");
    key(box(w, "xsl"), Qt::Key_Return);
    EXPECT_FALSE(visible(w, "RzPanel_Spsl"));
    EXPECT_EQ(tillLine(N1, G1), "15|1|15|3|45|45");
    EXPECT_EQ(text(w, "hjje"), "54");

    // The discount key refuses while price edits are off.
    key(searchBox(w), Qt::Key_F7);
    EXPECT_EQ(ui->lastText("info"), "您不能修改商品单价！");
    EXPECT_FALSE(visible(w, "RzPanel_Xgdj"));

    // The price and discount panel (F7).
    OptPosPriceEdit = "True";
    key(searchBox(w), Qt::Key_F7);
    ASSERT_TRUE(visible(w, "RzPanel_Xgdj"));
    EXPECT_EQ(w->focusWidget(), box(w, "dzl2"));
    EXPECT_EQ(box(w, "spyj2")->value(), Money(15));
    type(w, "spyj2", "0");
    key(box(w, "dzl2"), Qt::Key_F5);
    EXPECT_EQ(ui->lastText("info"), "单价必须大于0，请重新输入！");
    EXPECT_TRUE(visible(w, "RzPanel_Xgdj"));
    type(w, "spyj2", "29.9");
    type(w, "dzl2", "1.5");
    Q_EMIT box(w, "dzl2")->editingFinished();    // a rate outside 0 to 1 goes back to 1
    EXPECT_EQ(box(w, "dzl2")->value(), Money(1));
    type(w, "dzl2", "0.95");
    type(w, "xsl2", "-2");
    Q_EMIT box(w, "xsl2")->editingFinished();    // a negative quantity goes back to 1
    EXPECT_EQ(box(w, "xsl2")->value(), Money(1));
    type(w, "xsl2", "2.5");
    click(w, "btnOK");
    EXPECT_FALSE(visible(w, "RzPanel_Xgdj"));
    EXPECT_EQ(tillLine(N1, G1), "29.9|0.95|28.405|2.5|71.0125|71.0125");
    EXPECT_EQ(text(w, "hjje"), "80.01");
    EXPECT_EQ(w->payable(), Money::parse("80.01").value());

    // Esc leaves the line as it was; a quantity of 0 is accepted.
    key(searchBox(w), Qt::Key_F4);
    type(w, "xsl", "7");
    key(box(w, "xsl"), Qt::Key_Escape);
    EXPECT_FALSE(visible(w, "RzPanel_Spsl"));
    EXPECT_TRUE(w->isVisible());
    EXPECT_EQ(tillLine(N1, G1), "29.9|0.95|28.405|2.5|71.0125|71.0125");
    key(searchBox(w), Qt::Key_F4);
    type(w, "xsl", "0");
    click(w, "btnSave");
    EXPECT_EQ(tillLine(N1, G1), "29.9|0.95|28.405|0|0|0");
}

TEST_F(TillWindowTest, DeleteAndClearAll)
{
    TF_Posxs* w = openTill();
    key(searchBox(w), Qt::Key_Delete);              // no line: the box's own Delete
    EXPECT_TRUE(ui->shown().isEmpty());
    search(w, "10000001");
    search(w, "10000002");
    search(w, "10000001");
    child<TFGrid>(w, "cxGrid2View")->setCurrentRow(1);
    key(searchBox(w), Qt::Key_Delete);              // the focused line, without a question
    EXPECT_EQ(tillLines(N1), 1);
    EXPECT_EQ(tillLine(N1, G2), "");
    EXPECT_EQ(text(w, "hjje"), "30");
    EXPECT_TRUE(ui->shown().isEmpty());

    ui->answerNo();
    key(searchBox(w), Qt::Key_PageDown);
    EXPECT_EQ(ui->lastText("question"), "您确定要删除所有信息吗！");
    EXPECT_EQ(ui->lastQuestionButtons(), UiServices::Buttons::YesNoDefaultNo);
    EXPECT_EQ(tillLines(N1), 1);
    ui->answerYes();
    key(searchBox(w), Qt::Key_PageDown);
    EXPECT_EQ(tillLines(N1), 0);
    // An emptied sale totals 0, as a new one does; so after the held sales closed with Esc.
    EXPECT_EQ(text(w, "hjje"), "0");
    ui->onDialog([](QDialog* d) {
        EXPECT_EQ(d->objectName(), "TF_Posxs_Jg");
        QTest::keyClick(d, Qt::Key_Escape);
        return d->result();
    });
    key(searchBox(w), Qt::Key_F9);
    EXPECT_EQ(text(w, "hjje"), "0");

    // The last line deleted with the delete key: a total of 0, and the pay keys do nothing.
    fakeSideWindow("TF_Posxs_Fk");
    search(w, "10000002");
    key(searchBox(w), Qt::Key_Delete);
    EXPECT_EQ(tillLines(N1), 0);
    EXPECT_EQ(text(w, "hjje"), "0");
    const auto shownBefore = ui->shown().size();
    key(searchBox(w), Qt::Key_F5);
    key(searchBox(w), Qt::Key_Equal);
    EXPECT_EQ(ui->shown().size(), shownBefore);
    EXPECT_EQ(ui->unexpected(), 0);
}

TEST_F(TillWindowTest, HangAndTheNextSale)
{
    TF_Posxs* w = openTill();
    key(searchBox(w), Qt::Key_F8);                  // no line: nothing
    EXPECT_TRUE(ui->shown().isEmpty());
    search(w, "10000001");
    search(w, "10000002");
    ui->answerNo();
    key(searchBox(w), Qt::Key_F8);
    EXPECT_EQ(ui->lastText("question"), "您确定挂单吗！");
    EXPECT_EQ(count("jxc_posxsd"), 0);

    ui->answerYes();
    key(searchBox(w), Qt::Key_F8);
    EXPECT_EQ(ui->lastText("info"), "挂单成功！");
    EXPECT_EQ(scalar("select pos_yfje||'|'||pos_note||'|'||u_sn||'|'||ck_sn from jxc_posxsd where gl_djh=?", {N1}),
              "24.0|gd|100002|100001");
    EXPECT_EQ(count("jxc_posxssp", "gl_djh=?", {N1}), 2);
    EXPECT_EQ(tillLines(N1), 0);
    EXPECT_EQ(text(w, "gldjh"), N2);
    EXPECT_EQ(text(w, "hjje"), "0");
    EXPECT_EQ(w->lineCount(), 0);
    EXPECT_EQ(text(w, "pos_Status"), "待销售状态");
    EXPECT_EQ(ui->unexpected(), 0);
}

TEST_F(TillWindowTest, KeysComeFromTheStoredTable)
{
    // Hang on F12; F12 also deletes, so one key runs both in dispatch order.
    db().execSql("update jxc_gnb set gn_jz=123 where gn_name in ('挂单','删除')");
    TF_Posxs* w = openTill();
    EXPECT_EQ(text(w, "lKeyGd"), "F12");
    EXPECT_EQ(text(w, "lKeySc"), "F12");
    search(w, "10000001");
    search(w, "10000002");
    key(searchBox(w), Qt::Key_F8);                  // no longer hangs
    EXPECT_TRUE(ui->texts("question").isEmpty());
    child<TFGrid>(w, "cxGrid2View")->setCurrentRow(0);
    ui->answerYes();
    key(searchBox(w), Qt::Key_F12);
    EXPECT_EQ(ui->lastText("info"), "挂单成功！");
    EXPECT_EQ(scalar("select group_concat(g_sn) from jxc_posxssp where gl_djh=?", {N1}), G2);

    // A key change made while the till is open takes effect when the keys are read again.
    db().execSql("update jxc_gnb set gn_jz=119 where gn_name='挂单'");
    w->loadKey();
    EXPECT_EQ(text(w, "lKeyGd"), "F8");
    search(w, "10000001");
    ui->answerYes();
    key(searchBox(w), Qt::Key_F8);
    EXPECT_EQ(count("jxc_posxsd"), 2);
    EXPECT_EQ(ui->unexpected(), 0);
}

TEST_F(TillWindowTest, SideWindowsOpenOnlyOnceRegistered)
{
    // Only the till: its side windows come in below, as stand-ins.
    WindowRegistry::instance().clear();
    WindowRegistry::instance().add("TF_Posxs", [] { return new TF_Posxs; });
    TF_Posxs* w = openTill();
    search(w, "10000001");
    // Not built yet: the keys and menu items do nothing.
    for (Qt::Key k : {Qt::Key_F5, Qt::Key_Equal, Qt::Key_F2, Qt::Key_F9, Qt::Key_F3, Qt::Key_F11, Qt::Key_F6})
        key(searchBox(w), k);
    EXPECT_TRUE(ui->shown().isEmpty());
    EXPECT_EQ(text(w, "tbh"), "");                   // nor are they typed
    Q_EMIT w->menu()->aboutToShow();
    EXPECT_FALSE(w->menu()->findChild<QAction*>("N5")->isEnabled());
    EXPECT_TRUE(w->menu()->findChild<QAction*>("menu03")->isEnabled());
    EXPECT_TRUE(w->menu()->findChild<QAction*>("N10")->isEnabled());

    for (const char* name : {"TF_Posxs_Fk", "TF_Posxs_SeleHy", "TF_Posxs_Jg", "TF_PosXs_Lock", "TF_Posxs_Hb"})
        fakeSideWindow(name);
    Q_EMIT w->menu()->aboutToShow();
    EXPECT_TRUE(w->menu()->findChild<QAction*>("N5")->isEnabled());

    // The member pick puts a member on the sale; the next goods is priced for it.
    ui->onDialog([&](QDialog* d) {
        EXPECT_EQ(d->objectName(), "TF_Posxs_SeleHy");
        EXPECT_EQ(HandoffMode2, "");
        tillWindow()->setMember(goldMember());
        return int(QDialog::Accepted);
    });
    key(searchBox(w), Qt::Key_F2);
    EXPECT_TRUE(visible(w, "RzPanel_Bottom1"));
    EXPECT_FALSE(visible(w, "btnHelp1"));
    EXPECT_EQ(text(w, "hy_bh"), Card);
    EXPECT_EQ(text(w, "hl_zk"), "0.95");
    EXPECT_EQ(text(w, "hy_zhye"), "50");
    search(w, "10000002");
    EXPECT_EQ(tillLine(N1, G2), "9|0.95|8.55|1|8.55|8.55");
    EXPECT_EQ(tillLine(N1, G1), "15|1|15|1|15|15");   // lines taken before keep their price
    EXPECT_EQ(text(w, "hjje"), "23.55");

    // Pay: F5 and the pay key, with the member's balance handed over.
    for (Qt::Key k : {Qt::Key_F5, Qt::Key_Equal}) {
        ui->onDialog([&](QDialog* d) {
            EXPECT_EQ(d->objectName(), "TF_Posxs_Fk");
            EXPECT_EQ(HandoffMode2, "50");
            EXPECT_EQ(tillWindow()->sale().number, N1);
            EXPECT_EQ(tillWindow()->sale().guideSn, Handler);
            EXPECT_EQ(tillWindow()->sale().memberCard(), Card);
            EXPECT_EQ(tillWindow()->payable(), Money::parse("23.55").value());
            return int(QDialog::Rejected);
        });
        key(searchBox(w), k);
        EXPECT_EQ(HandoffMode2, "");
    }

    // Unhang and handover refuse while selling; the member panel cannot be closed either.
    key(searchBox(w), Qt::Key_F9);
    EXPECT_EQ(ui->lastText("info"), "系统处于销售状态，不能解挂！");
    key(searchBox(w), Qt::Key_F11);
    EXPECT_EQ(ui->lastText("info"), "系统处于销售状态，不能换班！");
    click(w, "btnClose");
    EXPECT_EQ(ui->lastText("info"), "正在销售商品，不能隐藏会员信息！");

    // The lock; then, without lines, the member panel closes and the handover may end the shift.
    ui->onDialog([&](QDialog* d) {
        EXPECT_EQ(d->objectName(), "TF_PosXs_Lock");
        return int(QDialog::Accepted);
    });
    key(searchBox(w), Qt::Key_F3);
    ui->answerYes();
    key(searchBox(w), Qt::Key_PageDown);
    click(w, "btnClose");
    EXPECT_FALSE(visible(w, "RzPanel_Bottom"));
    EXPECT_TRUE(visible(w, "btnHelp2"));
    EXPECT_FALSE(w->member().has_value());
    EXPECT_EQ(text(w, "hy_bh"), "");
    ui->onDialog([&](QDialog* d) {
        EXPECT_EQ(d->objectName(), "TF_Posxs_Hb");
        HandoffDocKind = "1";
        return int(QDialog::Accepted);
    });
    key(searchBox(w), Qt::Key_F11);
    EXPECT_FALSE(w->isVisible());
    EXPECT_EQ(HandoffDocKind, "");
    EXPECT_EQ(ui->unexpected(), 0);
}

TEST_F(TillWindowTest, ClosingWithLines)
{
    fakeSideWindow("TF_Posxs_Fk");
    TF_Posxs* w = openTill();
    search(w, "10000001");
    ui->answerCancel();
    key(searchBox(w), Qt::Key_Escape);
    EXPECT_EQ(ui->lastText("question"), "所选商品还未保存，是否保存？");
    EXPECT_TRUE(w->isVisible());

    // Yes opens the payment; the till closes whatever it did, and the lines wait for the
    // next opening under the same number, with their total.
    ui->answerYes();
    ui->onDialog([](QDialog*) { return int(QDialog::Rejected); });
    key(searchBox(w), Qt::Key_Escape);
    EXPECT_FALSE(w->isVisible());
    w = openTill();
    EXPECT_EQ(text(w, "gldjh"), N1);
    EXPECT_EQ(w->lineCount(), 1);
    EXPECT_EQ(text(w, "hjje"), "15");
    EXPECT_EQ(text(w, "pos_Status"), "销售状态");

    // No deletes the lines.
    ui->answerNo();
    w->close();
    EXPECT_FALSE(w->isVisible());
    EXPECT_EQ(tillLines(N1), 0);
    EXPECT_EQ(ui->unexpected(), 0);
}

TEST_F(TillWindowTest, FontSizeFromTheMenu)
{
    TF_Posxs* w = openTill();
    ui->onDialog([](QDialog* d) {
        auto* f = qobject_cast<QFontDialog*>(d);
        EXPECT_NE(f, nullptr);
        QFont font = f->currentFont();
        font.setPointSize(20);
        f->setCurrentFont(font);
        return int(QDialog::Accepted);
    });
    w->menu()->findChild<QAction*>("menu03")->trigger();
    EXPECT_EQ(scalar("select group_concat(font_size) from jxc_posfont"), "20");
    EXPECT_EQ(child<TFGrid>(w, "cxGrid2View")->view()->font().pointSize(), 20);
    w->menu()->findChild<QAction*>("N10")->trigger();
    EXPECT_FALSE(w->isVisible());
    EXPECT_EQ(ui->unexpected(), 0);
}

TEST_F(TillWindowTest, MainWindowCommandChecksItsRight)
{
    db().execSql("insert into jxc_role (r_sn,r_name,cggl,xsgl,kcgl,tjgl,rcgl,qtcz) "
                 "values ('100002','收银员','1111','11111011111111','1','1','1','1')");
    CurrentRoleSn = "100002";
    EXPECT_TRUE(isCommandAvailable(Command::PosSale));
    EXPECT_EQ(openCommand(Command::PosSale), -1);
    EXPECT_EQ(ui->lastText("info"), "您没有权限进行POS销售！");

    db().execSql("update jxc_role set xsgl='11111111111111' where r_sn='100002'");
    ui->onDialog([&](QDialog* d) {
        EXPECT_EQ(d->objectName(), "TF_Posxs");
        EXPECT_EQ(text(d, "gldjh"), N1);
        return int(QDialog::Rejected);
    });
    openCommand(Command::PosSale);
    EXPECT_EQ(ui->unexpected(), 0);
}

