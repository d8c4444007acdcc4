/*
 * Drives the gift-exchange window and the gift list through scripted dialogs, then checks the
 * points, stock and exchange rows they leave. The fixture adds two gifts with stock in the main
 * warehouse and a second member with few points. Each handler is registered with ui->onDialog
 * before the call that opens its dialog, and each answer is queued before the action that asks.
 */
#include "posreporttest.h"
#include "ui/pos/dhzp.h"
#include "ui/pos/zpgl.h"
#include "ui/widgets/grid.h"
#include "ui/widgets/moneyedit.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFrame>
#include <QLineEdit>
#include <QTest>

namespace {

// Gifts in the main warehouse: G3 at 25 points (barcode "6901", 10 in stock at 12.5) and G4
// free (none in stock). The member "8001" (王五) holds 120 points; "9000" (赵六) 10.
class GiftWindowTest : public PosReportTest {
protected:
    static inline const QString G3 = QStringLiteral("10000003");
    static inline const QString G4 = QStringLiteral("10000004");

    void SetUp() override
    {
        PosReportTest::SetUp();
        // Both rows carry g_iszp -1. G3's g_zpjf of 25 makes four of it cost 100 points, and G4's
        // 0 is what an ordinary customer may take.
        db().execSql("insert into jxc_goods (g_sn,g_name,g_jm,g_sptm,g_iszp,g_zpjf,g_jj,g_kc,g_cgpl,g_xspl,g_jy) values "
                     "(?,'赠品甲','ZPJ','6901',-1,25,8,10,0,0,0),(?,'赠品乙','ZPY','',-1,0,7,0,0,0,0)",
                     {G3, G4});
        // G4's stock of 0 with no cost raises the zero-stock question each time G4 is entered.
        db().execSql("insert into jxc_kcsp (kc_sl,kc_cbj,kc_xssl,g_sn,ck_sn) values (10,12.5,0,?,?),(0,null,0,?,?)",
                     {G3, MainWh, G4, MainWh});
        // Card 9000 holds 10 points, fewer than the 25 one G3 needs.
        db().execSql("insert into jxc_hyxx (hy_sn,hy_bh,hy_name,hy_status,hl_sn,hy_jf,hy_mm) values "
                     "('200002','9000','赵六',-1,'100001',10,'')");
    }
    static void enter(QDialog* d, const char* box, const QString& text)
    {
        auto* e = child<QLineEdit>(d, box);
        e->setText(text);
        QTest::keyClick(e, Qt::Key_Return);
    }
    // Lines are written to jxc_dhzp as soon as they are entered, before any F5 save, and removed
    // when the member changes or the window is left with No.
    int lines(const QString& number) { return count("jxc_dhzp", "gl_djh=?", {number}); }
};

} // namespace

TEST_F(GiftWindowTest, AMembersExchangeFromTheMemberWindow)
{
    // The handed-over card opens the window with that member loaded. It is cleared once show
    // returns.
    HandoffMode2 = Card;
    ui->onDialog([&](QDialog* d) {
        auto* w = static_cast<TF_Dhzp*>(d);
        EXPECT_EQ(shownText(d, "gldjh"), "DH260315010001");
        EXPECT_EQ(shownText(d, "hy_name"), "王五");
        EXPECT_EQ(shownText(d, "hl_name"), "金卡会员");
        EXPECT_EQ(shownText(d, "hy_jf"), "120");
        EXPECT_TRUE(child<QComboBox>(d, "comCk")->isEnabled());

        enter(d, "tzpbh", "6901");
        EXPECT_EQ(lines(w->number()), 1);
        EXPECT_FALSE(child<QComboBox>(d, "comCk")->isEnabled());
        enter(d, "tzpbh", "10000001");   // no gift
        EXPECT_EQ(ui->lastText("info"), "没有该商品信息,请选择其他仓库,或重新你输入商品编号或条码！");
        // No is queued for the zero-stock question below, so G4 is not added and the count stays
        // at one.
        ui->answerNo();
        enter(d, "tzpbh", G4);
        EXPECT_EQ(ui->lastText("question"), "该商品库存为0或负数，要继续吗？");
        EXPECT_EQ(lines(w->number()), 1);
        ui->answerYes();
        enter(d, "tzpbh", G4);
        EXPECT_EQ(lines(w->number()), 2);

        // Four of the first gift: 100 points; 0 is refused.
        TFGrid* g = w->linesGrid();
        // F4 opens the quantity panel. It stays open on zero and closes on 4, and 4 × 25 points
        // gives the footer's 100.
        g->setCurrentRow(g->shownRows().at(0));
        QTest::keyClick(d, Qt::Key_F4);
        EXPECT_TRUE(child<QFrame>(d, "RzPanel_Sl")->isVisible());
        child<MoneyEdit>(d, "txsl")->setValue(Money());
        click(d, "btnSlOk");
        EXPECT_EQ(ui->lastText("info"), "数量必须大于0！");
        child<MoneyEdit>(d, "txsl")->setValue(Money(4));
        click(d, "btnSlOk");
        EXPECT_FALSE(child<QFrame>(d, "RzPanel_Sl")->isVisible());
        EXPECT_EQ(g->footerText("dh_jf"), "100");

        // The same card again keeps the lines.
        enter(d, "thybh", Card);
        EXPECT_EQ(lines(w->number()), 2);
        // F5 saves. 120 − 100 leaves 20 points, the grid empties, and the next document number is
        // shown for the same member.
        QTest::keyClick(d, Qt::Key_F5);
        EXPECT_EQ(ui->lastText("info"), "赠品兑换成功！");
        // The next exchange, for the same member with the points left.
        EXPECT_EQ(shownText(d, "gldjh"), "DH260315010002");
        EXPECT_EQ(shownText(d, "hy_jf"), "20");
        EXPECT_EQ(g->rowCount(), 0);

        // Another member's card takes the lines away.
        enter(d, "tzpbh", "6901");
        enter(d, "thybh", "9000");
        EXPECT_EQ(shownText(d, "hy_name"), "赵六");
        EXPECT_EQ(lines(w->number()), 0);
        enter(d, "thybh", "123");
        EXPECT_EQ(ui->lastText("info"), "该会员编号不存在！");
        EXPECT_EQ(shownText(d, "thybh"), "");

        // With no card, the gift box takes nothing.
        QTest::keyClicks(child<QLineEdit>(d, "tzpbh"), "6");
        EXPECT_EQ(ui->lastText("info"), "请先选择会员！");
        EXPECT_EQ(shownText(d, "tzpbh"), "");

        // Closing with lines: Cancel stays, Yes with too few points stays, No gives them up.
        enter(d, "thybh", "9000");
        enter(d, "tzpbh", "6901");
        // Cancel keeps the window open on reject. Yes on Escape tries to save, but 10 points
        // cannot pay 25, so the window stays. No on Exit closes it and drops the line.
        ui->answerCancel();
        d->reject();
        EXPECT_TRUE(d->isVisible());
        ui->answer(UiServices::Answer::Yes);
        QTest::keyClick(d, Qt::Key_Escape);
        EXPECT_EQ(ui->lastText("info"), "积分不足，不能兑换！");
        EXPECT_TRUE(d->isVisible());
        ui->answerNo();
        click(d, "btnExit");
        EXPECT_FALSE(d->isVisible());
        EXPECT_EQ(lines(w->number()), 0);
        return int(QDialog::Rejected);
    });
    WindowRegistry::instance().show("TF_Dhzp");
    HandoffMode2.clear();
    EXPECT_EQ(ui->unexpected(), 0);
    // One exchange reached the database: 20 points left, G3 at 10 − 4 = 6, and G4 at 0 − 1 = −1
    // because it was let through at zero stock.
    EXPECT_EQ(money("select hy_jf from jxc_hyxx where hy_sn=?", {MemberSn}), Money(20));
    EXPECT_EQ(stockQty(MainWh, G3), Money(6));
    EXPECT_EQ(stockQty(MainWh, G4), Money(-1));
    EXPECT_EQ(count("jxc_dhd"), 1);
}

TEST_F(GiftWindowTest, TheGiftListShowsOrdinaryCustomersWithEmptyMemberColumns)
{
    // An ordinary customer's exchange from the gift list, then a member's of yesterday.
    ui->onDialog([&](QDialog* list) {
        auto* w = static_cast<TF_Zpgl*>(list);
        EXPECT_EQ(list->windowTitle(), "赠品管理");
        EXPECT_EQ(w->panel()->mainGrid()->rowCount(), 0);
        ui->onDialog([&](QDialog* d) {
            EXPECT_EQ(shownText(d, "hy_name"), "");
            // F7 switches to an ordinary customer and disables the card box. Only zero-point gifts
            // are allowed, so G3 is refused and deleted before G4 is saved.
            QTest::keyClick(d, Qt::Key_F7);
            EXPECT_FALSE(child<QLineEdit>(d, "thybh")->isEnabled());
            enter(d, "tzpbh", "6901");
            click(d, "btnOk");
            EXPECT_EQ(ui->lastText("info"), "您只能兑换积分为0的商品！");
            ui->answerYes();
            // This Yes is ready for a question the deletion raises. The next one answers G4's
            // zero-stock question.
            static_cast<TF_Dhzp*>(d)->deleteLine();
            ui->answerYes();
            enter(d, "tzpbh", G4);
            click(d, "btnOk");
            EXPECT_EQ(ui->lastText("info"), "赠品兑换成功！");
            return int(QDialog::Rejected);
        });
        click(list, "btnDhzp");
        TFGrid* g = w->panel()->mainGrid();
        // The footer puts its label under hy_bh and the count under hy_name.
        EXPECT_EQ(g->rowCount(), 1);
        EXPECT_EQ(g->value(g->shownRows().at(0), "hy_bh").toString(), "");
        EXPECT_EQ(g->value(g->shownRows().at(0), "hy_name").toString(), "");
        EXPECT_EQ(g->value(g->shownRows().at(0), "g_name").toString(), "赠品乙");
        EXPECT_EQ(g->footerText("hy_bh"), "商品数：");
        EXPECT_EQ(g->footerText("hy_name"), "1");

        // An earlier member exchange is written directly. Searching ZPJ with F2 finds it with the
        // member's name, and the report heading carries the list's period.
        db().execSql("insert into jxc_dhd (gl_djh,hy_sn,dh_dhrq,dh_sl,dh_jf,a_name,ck_sn) values "
                     "('DH260314010001',?,'2026-03-14',2,50,'admin',?)",
                     {MemberSn, MainWh});
        db().execSql("insert into jxc_dhzp (gl_djh,g_sn,dh_zpjf,dh_sl,dh_jf,a_name) values "
                     "('DH260314010001',?,25,2,50,'admin')",
                     {G3});
        child<QLineEdit>(list, "tgkey")->setText("ZPJ");
        QTest::keyClick(list, Qt::Key_F2);
        EXPECT_EQ(g->rowCount(), 1);
        EXPECT_EQ(g->value(g->shownRows().at(0), "hy_name").toString(), "王五");
        const QString html = w->panel()->listReport(0).html();
        EXPECT_TRUE(html.contains("兑换赠品信息"));
        EXPECT_TRUE(html.contains("统计日期：2026-03-01 至 2026-03-15"));
        EXPECT_TRUE(html.contains("记录数：1"));
        return int(QDialog::Rejected);
    });
    WindowRegistry::instance().show("TF_Zpgl");
    EXPECT_EQ(ui->unexpected(), 0);
}
