/*
 * Exercises the sale window across its life: activation, and line entry by barcode and by dialog.
 * It covers renumbering on a date change, the save checks and the shortfall dialog, and the
 * posting's effects on stock, cost, profit and the customer balance. It also covers holding and
 * resuming lines, closing, customer selection, printing, the menus, the imports and the hand-off
 * to later windows. Each test opens a sale through the fixture, drives it with keys, clicks and
 * answers queued on ui, and checks the widgets, the tables and the Handoff globals. A test queues
 * each answer just before the action that asks for it.
 */
#include "testpaths.h"
#include "logic/core/rights.h"
#include "ui/shell/shellcommands.h"
#include "ui/trade/goodsinfo.h"
#include "ui/trade/goodspicker.h"
#include "salefixture.h"

#include <QAction>
#include <QDateEdit>
#include <QFileInfo>
#include <QMenu>
#include <QRadioButton>
#include <QTabWidget>
#include <QTemporaryDir>

namespace {

// Adds nothing to SaleTest; the type gives these tests their own suite name.
class SaleWindowTest : public SaleTest {};

} // namespace

TEST_F(SaleWindowTest, ActivationStartsADocumentShowingLinesLeftUnderItsNumber)
{
    // A line left under the number the window takes (a save stopped at a check, or the
    // quotation desk) is shown and kept; another number's line is not.
    saleLine(N1, G1, Money(15), Money(2));
    // A line under a different number, which activation leaves off this window.
    saleLine("XS260314010001", G2, Money(9), Money(1));
    // A user with u_xs 0 and u_cg -1, who must not appear among the sale handlers.
    db().execSql("insert into jxc_user (u_sn,u_name,u_cgpl,u_xspl,u_cg,u_xs,u_kc) values ('100003','李四',0,0,-1,0,0)");
    // Hand-off values set beforehand; activation clears HandoffDocKind and HandoffPayKind.
    HandoffDocKind = "xs9";
    HandoffPayKind = "yh";
    TF_Spxs* w = openSale();
    EXPECT_EQ(w->windowTitle(), "商品销售");
    EXPECT_EQ(text(w, "gldjh"), N1);
    EXPECT_EQ(w->lineCount(), 1);
    EXPECT_EQ(lines(N1), 1);
    // lysje shows the kept line's 15 x 2, and paid starts at the same 30.
    EXPECT_EQ(text(w, "lysje"), "30");
    EXPECT_EQ(w->paid(), Money(30));
    EXPECT_FALSE(child<QWidget>(w, "lFlag")->isVisible());
    EXPECT_TRUE(child<QWidget>(w, "btnModi")->isVisible());
    EXPECT_EQ(text(w, "tkh"), "普通客户");
    EXPECT_EQ(w->partnerSn(), Customer);
    EXPECT_EQ(HandoffCustomer, Customer);
    EXPECT_EQ(HandoffDocKind, "");
    EXPECT_EQ(HandoffPayKind, "");
    // Only handlers who sell.
    auto* handlers = child<QComboBox>(w, "comUser");
    EXPECT_EQ(handlers->findText("李四"), -1);
    EXPECT_EQ(handlers->currentText(), "张三");
    EXPECT_EQ(child<QComboBox>(w, "comCk")->currentText(), "主仓库");
    EXPECT_EQ(child<QDateEdit>(w, "dateCg")->date(), Today);
    EXPECT_EQ(child<QAbstractButton>(w, "btnAddOld")->text(), "商品添加(F2)");
    EXPECT_FALSE(child<QWidget>(w, "btnAddNew")->isVisible());
    EXPECT_FALSE(child<QWidget>(w, "RzPanelKh")->isVisible());
    EXPECT_FALSE(child<QWidget>(w, "RzPanel_Kh1")->isVisible());
    // Focus starts in the barcode box so a scan can follow at once.
    EXPECT_TRUE(w->barcodePanel()->box()->hasFocus());

    // Typing in the customer box searches nothing.
    auto* box = child<QLineEdit>(w, "tkh");
    box->setText("散客甲");
    QTest::keyRelease(box, Qt::Key_A);
    EXPECT_FALSE(w->partnerPanel()->isVisible());
}

TEST_F(SaleWindowTest, BarcodeSellsAtTheSalePriceOrTheLastSalePrice)
{
    TF_Spxs* w = openSale();
    // An empty scan shows nothing; an unknown code shows the not-found info message.
    scan(w, "");
    EXPECT_TRUE(ui->shown().isEmpty());
    scan(w, "0000");
    EXPECT_EQ(ui->lastText("info"), "没有找到与该条码匹配的商品，请检查！");
    scan(w, "6901");
    // Two scans of one code make two lines of 1 rather than one line of 2, and the current row
    // moves to the newest.
    scan(w, "6901");
    EXPECT_EQ(scalar("select ls_dj||'|'||ls_sl||'|'||ls_zje||'|'||ls_dzl||'|'||ls_zhje||'|'||a_name from jxc_lsxssp "
                     "where gl_djh=? order by id",
                     {N1}),
              "15.0|1.0|15.0|1.0|15.0|admin");
    EXPECT_EQ(lines(N1), 2);
    EXPECT_EQ(text(w, "lysje"), "30");
    EXPECT_EQ(w->linesGrid()->currentRow(), 1);

    // With the last-sale-price setting, the goods' last sale line (any document) sets the price.
    OptSalesPriceMode = "1";
    // A 7.5 line under another number is G2's last sale, so the next scan of G2 is priced at 7.5
    // instead of 9.
    saleLine("XS260301010001", G2, m("7.5"), Money(1));
    scan(w, "6902");
    EXPECT_EQ(lineTexts(N1).last(), G2 + "|7.5|1");
    // No stock check on a scan: G2 has none.
    EXPECT_EQ(ui->texts("question").size(), 0);
    // 15 + 15 + 7.5 = 37.5.
    EXPECT_EQ(text(w, "lysje"), "37.5");
    EXPECT_EQ(ui->unexpected(), 0);
}

TEST_F(SaleWindowTest, LineModifiedWithTheStockQuestionAndDeleted)
{
    TF_Spxs* w = openSale();
    scan(w, "6901");
    scan(w, "6902");
    // The first line, G1 at 15, is the one the dialog edits.
    w->linesGrid()->setCurrentRow(0);
    ui->onDialog([&](QDialog* d) {
        EXPECT_EQ(d->objectName(), "TF_Spxs_Modi");
        EXPECT_EQ(d->windowTitle(), "商品信息");
        EXPECT_EQ(HandoffMode2, "spxs");
        // HandoffText carries the current line's id into the dialog and is cleared after it
        // closes.
        EXPECT_EQ(HandoffText, QString::number(w->currentLineId()));
        EXPECT_EQ(text(d, "gsn"), G1);
        EXPECT_EQ(text(d, "gkc"), "20"); // the sale warehouse's stock
        EXPECT_EQ(text(d, "Label17"), "参考售价：");
        EXPECT_TRUE(child<QWidget>(d, "btnSpsj")->isVisible());
        auto* dlg = static_cast<LineEntryDialog*>(d);
        EXPECT_EQ(dlg->price(), Money(15));
        EXPECT_EQ(dlg->quantity(), Money(1));
        // Above the goods' total stock: the question; No keeps the dialog.
        type(d, "tsl", "20.5");
        ui->answerNo();
        click(d, "btnOK");
        EXPECT_EQ(ui->lastText("question"), "库存数量小于销售数量，销售后将产生负库存，继续销售吗?");
        EXPECT_TRUE(d->isVisible());
        type(d, "tsl", "2.5");
        type(d, "tgpjjj", "14.2");
        key(d, Qt::Key_F5);
        return d->result();
    });
    click(w, "btnModi");
    // 2.5 x 14.2 = 35.5, plus G2 at 9 x 1, gives 44.5.
    EXPECT_EQ(lineTexts(N1), (QStringList{G1 + "|14.2|2.5", G2 + "|9|1"}));
    EXPECT_EQ(scalar("select ls_zje||'|'||ls_zhje||'|'||ls_dzl from jxc_lsxssp where gl_djh=? order by id", {N1}),
              "35.5|35.5|1.0");
    EXPECT_EQ(text(w, "lysje"), "44.5");
    EXPECT_EQ(HandoffText, "");

    // Delete asks; No keeps the line, Yes deletes the current one.
    w->linesGrid()->setCurrentRow(1);
    ui->answerNo();
    click(w, "btnDel");
    EXPECT_EQ(lines(N1), 2);
    ui->answerYes();
    click(w, "btnDel");
    EXPECT_EQ(lineTexts(N1), QStringList{G1 + "|14.2|2.5"});
    EXPECT_EQ(text(w, "lysje"), "35.5");
    EXPECT_EQ(w->paid(), m("35.5"));
    ui->answerYes();
    click(w, "btnDel");
    // Deleting the last line empties lysje and hides btnModi.
    EXPECT_EQ(text(w, "lysje"), "");
    EXPECT_FALSE(child<QWidget>(w, "btnModi")->isVisible());
    EXPECT_EQ(ui->unexpected(), 0);
}

TEST_F(SaleWindowTest, DateChangeRenumbersTheDocumentWithItsLines)
{
    // A header already under XS260310010001 makes the moved document take the next sequence,
    // ending in 0002.
    db().execSql("insert into jxc_lsxsd (gl_djh,kh_sn,ck_sn,ls_xsrq,ls_yfje,ls_sfje,u_sn,ls_th,ls_qk) "
                 "values ('XS260310010001',?,?,'2026-03-10',0,0,?,0,0)",
                 {Customer, MainWh, Handler});
    TF_Spxs* w = openSale();
    scan(w, "6901");
    scan(w, "6902");
    auto* date = child<QDateEdit>(w, "dateCg");
    date->setDate(QDate(2026, 3, 10));
    EXPECT_EQ(text(w, "gldjh"), "XS260310010002");
    EXPECT_EQ(lines("XS260310010002"), 2);
    EXPECT_EQ(lines(N1), 0);
    EXPECT_EQ(w->lineCount(), 2);
    // Going back to Today restores N1 and carries the lines back with it.
    date->setDate(Today);
    EXPECT_EQ(w->number(), N1);
    EXPECT_EQ(lines(N1), 2);
    EXPECT_EQ(w->lineCount(), 2);
}

TEST_F(SaleWindowTest, EachSaveCheckStopsWithItsMessage)
{
    // The cases run in order on one window, and each prepare builds on the state the previous one
    // left. First there is no line, then a line with a blank customer, then no handler, then no
    // warehouse.
    TF_Spxs* w = openSale();
    const struct {
        const char* message;
        std::function<void()> prepare;
    } cases[] = {
        {"单据中没有业务发生，不能保存！", [] {}},
        {"请选择客户！", [&] {
             scan(w, "6901");
             child<QLineEdit>(w, "tkh")->setText("  ");
         }},
        {"请选择经办人！", [&] {
             child<QLineEdit>(w, "tkh")->setText("普通客户");
             child<QComboBox>(w, "comUser")->setCurrentIndex(-1);
         }},
        {"请选择仓库！", [&] {
             child<QComboBox>(w, "comUser")->setCurrentIndex(0);
             child<QComboBox>(w, "comCk")->setCurrentIndex(-1);
         }},
    };
    for (const auto& c : cases) {
        c.prepare();
        ui->clearShown();
        // F5 saves; each attempt must show exactly one info box with the expected title and text.
        key(w, Qt::Key_F5);
        ASSERT_EQ(ui->shown().size(), 1) << c.message;
        EXPECT_EQ(ui->shown().first().kind, "info");
        EXPECT_EQ(ui->shown().first().title, "系统提示");
        EXPECT_EQ(ui->shown().first().text, c.message);
    }
    // None of the stopped saves writes a header.
    EXPECT_EQ(count("jxc_lsxsd"), 0);
    // The lines stay for the next attempt.
    EXPECT_EQ(lines(N1), 1);
}

TEST_F(SaleWindowTest, ShortfallChoicesWithTheRepaymentDateReachThePosting)
{
    const QDate remind(2026, 4, 10);
    // Each case sells 10 x 10 = 100 with 80 paid. The 20 short is either taken from prepayment
    // (yfk), given as a discount (yh, which adds a line under g_sn 00000000) or left owed (qk,
    // with the repayment date in ls_ckrq). Escape still leaves it owed, but without a date.
    const struct {
        const char* name;
        std::function<int(QDialog*)> answer;
        const char* header;   // ls_yfje|ls_sfje|ls_yhje|ls_ckrq
        const char* balance;  // kh_lwje
        int prepaymentRows;
        int discountLines;
    } cases[] = {
        {"yfk", [](QDialog* d) { click(d, "rYfk"); click(d, "btnOK"); return d->result(); }, "100.0|100.0|0.0|", "20",
         1, 0},
        {"yh", [](QDialog* d) { click(d, "rYh"); key(d, Qt::Key_F5); return d->result(); }, "80.0|80.0|20.0|", "0", 0,
         1},
        {"qk", [&](QDialog* d) {
             child<QDateEdit>(d, "dateHk")->setDate(remind);
             click(d, "btnOK");
             return d->result();
         },
         "100.0|80.0|0.0|2026-04-10", "20", 0, 0},
        {"qk by Enter in the date", [&](QDialog* d) {
             auto* date = child<QDateEdit>(d, "dateHk");
             date->setDate(remind);
             date->setFocus();
             // Enter in the date edit confirms the dialog like btnOK does.
             key(date, Qt::Key_Return);
             return d->result();
         },
         "100.0|80.0|0.0|2026-04-10", "20", 0, 0},
        {"cancel", [&](QDialog* d) {
             child<QDateEdit>(d, "dateHk")->setDate(remind);
             key(d, Qt::Key_Escape);
             return d->result();
         },
         "100.0|80.0|0.0|", "20", 0, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TF_Spxs* w = openSale();
        const QString n = w->number();
        addLine(w, G1, Money(10), Money(10));
        w->setPaid(Money(80));
        ui->onDialog([&](QDialog* d) {
            EXPECT_EQ(d->objectName(), "TF_Spxs_Save_Cecl");
            EXPECT_EQ(d->windowTitle(), "差额处理");
            EXPECT_EQ(child<QRadioButton>(d, "rYfk")->text(), "从客户预付款中扣除20元");
            EXPECT_EQ(child<QRadioButton>(d, "rYh")->text(), "该单据对用户优惠20元");
            EXPECT_EQ(child<QRadioButton>(d, "rQk")->text(), "该单据客户欠款20元");
            // rQk starts checked with Today in the date, and the date is enabled only while rQk is
            // chosen.
            EXPECT_TRUE(child<QRadioButton>(d, "rQk")->isChecked());
            auto* date = child<QDateEdit>(d, "dateHk");
            EXPECT_EQ(date->date(), Today);
            EXPECT_TRUE(date->isEnabled());
            click(d, "rYh");
            EXPECT_FALSE(date->isEnabled());
            click(d, "rQk");
            EXPECT_TRUE(date->isEnabled());
            return c.answer(d);
        });
        // Yes to the save confirmation that comes with btnOKClick.
        ui->answerYes();
        ASSERT_TRUE(w->btnOKClick());
        EXPECT_EQ(scalar("select ls_yfje||'|'||ls_sfje||'|'||ls_yhje||'|'||ifnull(ls_ckrq,'') from jxc_lsxsd "
                         "where gl_djh=?",
                         {n}),
                  c.header);
        EXPECT_EQ(customerBalanceColumn(), m(c.balance));
        EXPECT_EQ(count("jxc_khfk", "gl_djh=?", {n}), c.prepaymentRows);
        EXPECT_EQ(count("jxc_lsxssp", "gl_djh=? and g_sn='00000000'", {n}), c.discountLines);
        // The journal and the account carry what was received in every case.
        EXPECT_EQ(money("select xj_je from jxc_xjyh where gl_djh=?", {n}), Money(80));
        EXPECT_EQ(ui->unexpected(), 0);
        // Resets the balance so that the next case's kh_lwje check starts from zero.
        db().execSql("update jxc_khxx set kh_lwje=0");
        w->hide();
    }
}

TEST_F(SaleWindowTest, NoDialogWithoutShortfallAndConfirmationNoWritesNothing)
{
    TF_Spxs* w = openSale();
    addLine(w, G1, Money(10), Money(2));
    // 25 paid against 10 x 2 = 20 is no shortfall, so no shortfall dialog opens.
    w->setPaid(Money(25));
    // No to the confirmation writes nothing and keeps the number and the amount paid.
    ui->answerNo();
    EXPECT_FALSE(w->btnOKClick());
    EXPECT_EQ(ui->lastText("question"),
              "单据保存后不能再修改，是否确认保存！\r\n\r\n管理员可以在往来账目中整单删除错误的数据！");
    EXPECT_TRUE(ui->texts("dialog").isEmpty());
    EXPECT_EQ(count("jxc_lsxsd"), 0);
    EXPECT_EQ(w->number(), N1);
    EXPECT_EQ(w->paid(), Money(25));

    ui->answerYes();
    EXPECT_TRUE(w->btnOKClick());
    EXPECT_EQ(scalar("select ls_yfje||'|'||ls_sfje from jxc_lsxsd where gl_djh=?", {N1}), "20.0|25.0");
    // Paying 5 over the payable leaves kh_lwje at 20 - 25 = -5.
    EXPECT_EQ(customerBalanceColumn(), Money(-5)); // the customer's credit
}

TEST_F(SaleWindowTest, SaveMovesStockCostProfitAndTheCustomerBalance)
{
    addCustomer("100002", "影音城", "YYC", "021-6666", "上海");
    TF_Spxs* w = openSale();
    w->choosePartner("100002", "影音城");
    EXPECT_EQ(HandoffCustomer, "100002");
    EXPECT_TRUE(w->balancePanel()->isVisible());
    scan(w, "6901");                      // 15 x 1, preset purchase price 8
    addLine(w, G2, Money(9), Money(3));  // no stock row: goes negative at its preset 5
    w->setPaid(Money(30));
    child<QLineEdit>(w, "tnote")->setText("门市");
    child<QLineEdit>(w, "tsn2")->setText("YS-1");
    ui->onDialog([](QDialog* d) {
        click(d, "btnOK"); // left owed
        return d->result();
    });
    ui->answerYes();
    // F5 saves; the queued dialog leaves 12 owed and the Yes confirms.
    key(w, Qt::Key_F5);

    // Payable is 15 x 1 + 9 x 3 = 42; cost is 8 x 1 + 5 x 3 = 23; so ls_lr is 42 - 23 = 19.
    EXPECT_EQ(scalar("select kh_sn||'|'||ck_sn||'|'||ls_xsrq||'|'||ls_yfje||'|'||ls_sfje||'|'||u_sn||'|'||ls_note||'|'||"
                     "gl_djh2||'|'||ls_lr||'|'||ls_ckrq from jxc_lsxsd where gl_djh=?",
                     {N1}),
              "100002|100001|2026-03-15|42.0|30.0|100002|门市|YS-1|19.0|2026-03-15");
    EXPECT_EQ(stockQty(MainWh, G1), Money(19));
    EXPECT_EQ(stockSold(MainWh, G1), Money(1));
    EXPECT_EQ(stockCost(MainWh, G1), Money(8));
    EXPECT_EQ(stockQty(MainWh, G2), Money(-3));
    EXPECT_EQ(stockCost(MainWh, G2), Money(5));
    EXPECT_EQ(goods("g_kc", G1), Money(19));
    EXPECT_EQ(goods("g_xspl", G2), Money(1));
    // 42 payable less 30 paid leaves 12 on the customer.
    EXPECT_EQ(money("select kh_lwje from jxc_khxx where kh_sn='100002'"), Money(12));
    EXPECT_EQ(scalar("select kh_pl from jxc_khxx where kh_sn='100002'"), "1");
    EXPECT_EQ(cash(), Money(30));
    EXPECT_EQ(daily("yy_xsje"), Money(42));
    EXPECT_EQ(daily("yy_xscb"), Money(23));
    EXPECT_EQ(daily("yy_xslr"), Money(19));
    EXPECT_EQ(monthly("js_xssl"), Money(4));
    EXPECT_EQ(count("jxc_goodslist", "gl_djh=? and gl_flag='xs' and ghs_sn='100002'", {N1}), 2);
    EXPECT_EQ(handlerCount("u_xspl"), 1);
    EXPECT_EQ(lastLog(), "增加销售单" + N1 + "，共2种商品");
    EXPECT_EQ(scalar("select xj_dlx||'|'||xj_kmmc||'|'||ghs_name||'|'||ck_name||'|'||u_name from jxc_xjyh "
                     "where gl_djh=?",
                     {N1}),
              "商品销售|现金|影音城|主仓库|张三");

    // The next document, with an empty barcode box (the scanned code went with the last one).
    EXPECT_EQ(text(w, "gldjh"), N2);
    EXPECT_EQ(w->lineCount(), 0);
    EXPECT_EQ(text(w, "tSptm"), "");
    EXPECT_EQ(text(w, "tkh"), "普通客户");
    EXPECT_EQ(HandoffCustomer, Customer);
    EXPECT_EQ(text(w, "lysje"), "");
    EXPECT_EQ(HandoffPayKind, "");
    EXPECT_EQ(ui->unexpected(), 0);
}

TEST_F(SaleWindowTest, TypedCustomerNameIsCarriedButTheChosenCustomerIsBooked)
{
    TF_Spxs* w = openSale();
    scan(w, "6901");
    // A typed name that is not in the customer list.
    child<QLineEdit>(w, "tkh")->setText("路过的散客");
    ui->answerYes();
    ASSERT_TRUE(w->btnOKClick());
    // The header keeps the chosen default customer, while the cash journal carries the typed text.
    EXPECT_EQ(scalar("select kh_sn from jxc_lsxsd where gl_djh=?", {N1}), Customer);
    EXPECT_EQ(scalar("select ghs_name from jxc_xjyh where gl_djh=?", {N1}), "路过的散客");
}

TEST_F(SaleWindowTest, HoldThenAddThenResumeKeepsTheOrderAndTheReceivable)
{
    TF_Spxs* w = openSale();
    scan(w, "6901");
    // The second line's operator is passed explicitly, so the held rows show both names.
    addLine(w, G2, Money(9), Money(2), "收银员");
    // prepareGridMenu sets which actions are enabled and must run before they are read.
    w->prepareGridMenu();
    EXPECT_TRUE(child<QAction>(w->gridMenu(), "btnRSjzc")->isEnabled());
    EXPECT_FALSE(child<QAction>(w->gridMenu(), "btnRjg")->isEnabled());
    child<QLineEdit>(w, "tnote")->setText("先放一边");

    // Hold: nothing held yet, so no question; the lines move, the header stays.
    child<QAction>(w->gridMenu(), "btnRSjzc")->trigger();
    EXPECT_TRUE(ui->texts("question").isEmpty());
    EXPECT_EQ(lines(N1), 0);
    EXPECT_EQ(count("jxc_lsxssptemp", "ls_flag='XS'"), 2);
    EXPECT_EQ(scalar("select group_concat(a_name) from jxc_lsxssptemp"), "admin,收银员"); // each line's operator
    EXPECT_EQ(text(w, "lysje"), "");
    EXPECT_EQ(w->number(), N1);
    EXPECT_EQ(text(w, "tnote"), "先放一边");
    EXPECT_FALSE(child<QWidget>(w, "btnModi")->isVisible());
    w->prepareGridMenu();
    EXPECT_FALSE(child<QAction>(w->gridMenu(), "btnRSjzc")->isEnabled());
    EXPECT_TRUE(child<QAction>(w->gridMenu(), "btnRjg")->isEnabled());

    // Another customer's goods in the meantime, then the held lines after them.
    scan(w, "6902");
    child<QAction>(w->gridMenu(), "btnRjg")->trigger();
    // The line scanned meanwhile comes first and the resumed lines after it: 9 + 15 + 2 x 9 = 42.
    EXPECT_EQ(lineTexts(N1), (QStringList{G2 + "|9|1", G1 + "|15|1", G2 + "|9|2"}));
    // Resume empties the held table.
    EXPECT_EQ(count("jxc_lsxssptemp"), 0);
    EXPECT_EQ(text(w, "lysje"), "42");
    EXPECT_EQ(w->paid(), Money(42));
    EXPECT_TRUE(child<QWidget>(w, "btnModi")->isVisible());
    ui->answerYes();
    ASSERT_TRUE(w->btnOKClick());
    EXPECT_EQ(money("select ls_yfje from jxc_lsxsd where gl_djh=?", {N1}), Money(42));
    EXPECT_EQ(ui->unexpected(), 0);
}

TEST_F(SaleWindowTest, HoldReplacesOnlyTheOperatorsHeldRowsAndResumeTakesEveryones)
{
    // Another operator's held sale, and an old one of this operator.
    db().execSql("insert into jxc_lsxssptemp (g_sn,ls_dj,ls_sl,ls_zje,ls_dzl,ls_zhje,a_name,ls_flag) values "
                 "(?,9,1,9,1,9,'收银员','XS'),(?,15,3,45,1,45,'admin','XS')",
                 {G2, G1});
    TF_Spxs* w = openSale();
    scan(w, "6901");
    // No keeps everything.
    ui->answerNo();
    w->btnRSjzcClick();
    EXPECT_EQ(ui->lastText("question"), "暂存本单数据会清除上一次暂存的单据信息，确定要暂存本单据数据吗？");
    // The question's default button is No.
    EXPECT_EQ(ui->lastQuestionButtons(), UiServices::Buttons::YesNoDefaultNo);
    EXPECT_EQ(lines(N1), 1);
    EXPECT_EQ(count("jxc_lsxssptemp"), 2);
    ui->answerYes();
    w->btnRSjzcClick();
    // Only admin's row was replaced, its quantity 3 becoming the scanned 1; the other operator's
    // row stays.
    EXPECT_EQ(scalar("select group_concat(a_name||':'||ls_sl) from jxc_lsxssptemp order by id"), "收银员:1.0,admin:1.0");
    w->btnRjgClick();
    // Resume takes both operators' rows: 9 + 15 = 24.
    EXPECT_EQ(lineTexts(N1), (QStringList{G2 + "|9|1", G1 + "|15|1"}));
    EXPECT_EQ(text(w, "lysje"), "24");
    EXPECT_EQ(ui->unexpected(), 0);
}

TEST_F(SaleWindowTest, HoldAndResumeAreWholeOrNotAtAll)
{
    TF_Spxs* w = openSale();
    scan(w, "6901");
    scan(w, "6902");
    // One held row already exists before the failing hold.
    db().execSql("insert into jxc_lsxssptemp (g_sn,ls_dj,ls_sl,ls_zje,ls_dzl,ls_zhje,a_name,ls_flag) "
                 "values (?,15,3,45,1,45,'admin','XS')",
                 {G1});
    // The hold fails on its insert: the old held row and the document's lines stay.
    breakInsertsInto("jxc_lsxssptemp");
    ui->answerYes();
    w->btnRSjzcClick();
    // The failed hold reports with an info box.
    EXPECT_EQ(ui->lastText("info").isEmpty(), false);
    EXPECT_EQ(lines(N1), 2);
    EXPECT_EQ(count("jxc_lsxssptemp"), 1);
    EXPECT_EQ(w->lineCount(), 2);
    db().execSql("drop trigger break_jxc_lsxssptemp");

    // The resume fails on its insert: the held row stays held.
    breakInsertsInto("jxc_lsxssp");
    w->btnRjgClick();
    EXPECT_EQ(count("jxc_lsxssptemp"), 1);
    EXPECT_EQ(lines(N1), 2);
    // lysje still shows the 15 + 9 of the two lines.
    EXPECT_EQ(text(w, "lysje"), "24");
}

TEST_F(SaleWindowTest, ClosingAnswersAndTheHeldSaleGoesWithTheWindow)
{
    TF_Spxs* w = openSale();
    scan(w, "6901");
    // Cancel to the unsaved-document question keeps the window open.
    ui->answerCancel();
    key(w, Qt::Key_Escape);
    EXPECT_TRUE(w->isVisible());
    EXPECT_EQ(ui->lastText("question"), "当前单据还未保存，是否保存？");

    // Yes whose save stops at a check: the window stays with its lines.
    child<QLineEdit>(w, "tkh")->clear();
    ui->answerYes();
    click(w, "btnExit");
    EXPECT_EQ(ui->lastText("info"), "请选择客户！");
    EXPECT_TRUE(w->isVisible());
    child<QLineEdit>(w, "tkh")->setText("普通客户");

    // No: the lines go, and every held "XS" row of every operator with them.
    db().execSql("insert into jxc_lsxssptemp (g_sn,ls_dj,ls_sl,ls_zje,a_name,ls_flag) values (?,9,1,9,'收银员','XS')",
                 {G2});
    saleLine("XS260314010001", G1, Money(15), Money(1));
    ui->answerNo();
    w->reject();
    EXPECT_FALSE(w->isVisible());
    EXPECT_EQ(lines(N1), 0);
    EXPECT_EQ(count("jxc_lsxssptemp"), 0);
    EXPECT_EQ(count("jxc_lsxssp"), 1); // another number's line stays
    // Q_Lsxssp is closed along with the window.
    EXPECT_FALSE(F_DataModule->query("Q_Lsxssp").isActive());

    // Yes with a save that goes through: posted and closed.
    w = openSale();
    scan(w, "6901");
    // Two Yes answers: one to save on close and one to the save confirmation.
    ui->answerYes();
    ui->answerYes();
    w->reject();
    EXPECT_FALSE(w->isVisible());
    EXPECT_EQ(count("jxc_lsxsd", "gl_djh=?", {N1}), 1);
    EXPECT_EQ(ui->unexpected(), 0);
}

TEST_F(SaleWindowTest, F8AddsACustomerThatTheSaleTakesAndPostsTo)
{
    addCustomer("100002", "影音城", "YYC", "021-6666", "上海");
    TF_Spxs* w = openSale();
    scan(w, "6901");
    ui->onDialog([&](QDialog* add) {
        EXPECT_EQ(add->objectName(), "TF_Khgl_Add");
        // HandoffDocKind reads xs while the add dialog is open and goes back to xs9 after it.
        EXPECT_EQ(HandoffDocKind, "xs");
        type(add, "tname", "新到客户");
        key(add, Qt::Key_F5);
        return add->result();
    });
    key(w, Qt::Key_F8);
    EXPECT_EQ(ui->unexpected(), 0);
    const QString code = scalar("select kh_sn from jxc_khxx where kh_name='新到客户'");
    ASSERT_FALSE(code.isEmpty());
    EXPECT_EQ(HandoffDocKind, "xs9");
    // The customer just added, not the list's first row.
    EXPECT_EQ(w->partnerSn(), code);
    EXPECT_EQ(HandoffCustomer, code);
    EXPECT_EQ(text(w, "tkh"), "新到客户");
    EXPECT_TRUE(w->balancePanel()->isVisible());
    EXPECT_FALSE(w->partnerPanel()->isVisible());
    ui->answerYes();
    ASSERT_TRUE(w->btnOKClick());
    EXPECT_EQ(scalar("select kh_sn from jxc_lsxsd where gl_djh=?", {N1}), code);
    EXPECT_EQ(scalar("select kh_pl from jxc_khxx where kh_sn=?", {code}), "1");

    // The add dialog left without saving chooses nothing.
    ui->onDialog([](QDialog* add) { return add->result(); });
    key(w, Qt::Key_F8);
    EXPECT_EQ(w->partnerSn(), Customer);
}

TEST_F(SaleWindowTest, CustomerPanelKeysFilterRecentAndChoose)
{
    addCustomer("100002", "影音城", "YYC", "021-6666", "上海徐汇");
    addCustomer("100003", "星光唱片行", "XGCPH", "010-1234", "北京");
    TF_Spxs* w = openSale();
    PartnerPanel* panel = w->partnerPanel();
    click(w, "btnSeleGhs");
    ASSERT_TRUE(panel->isVisible());
    EXPECT_EQ(panel->allGrid()->rowCount(), 3);
    const struct {
        const char* typed;
        int rows;
    } cases[] = {{"yyc", 1}, {"1234", 1}, {"徐汇", 1}, {"100003", 1}, {"", 3}, {"无此", 0}};
    for (const auto& c : cases) {
        child<QLineEdit>(panel, "tkey")->setText(c.typed);
        key(w, Qt::Key_F2); // searches while the panel shows
        EXPECT_EQ(panel->allGrid()->rowCount(), c.rows) << c.typed;
    }
    EXPECT_FALSE(ui->texts("dialog").size() > 0); // F2 did not open the goods picker
    child<QLineEdit>(panel, "tkey")->setText("星光");
    panel->allGrid()->setCurrentRow(panel->allGrid()->shownRows().first());
    // F5 confirms the panel instead of saving.
    key(w, Qt::Key_F5);
    EXPECT_FALSE(panel->isVisible());
    EXPECT_EQ(w->partnerSn(), "100003");
    EXPECT_EQ(text(w, "tkh"), "星光唱片行");
    // urlWsje shows the chosen customer's balance.
    EXPECT_EQ(text(w, "urlWsje"), "0 元");
    EXPECT_TRUE(ui->texts("question").isEmpty());

    // The recent tab lists the customers with sales, latest first.
    for (const char* sn : {"100003", "100002"}) {
        w->choosePartner(sn, sn == QString("100003") ? "星光唱片行" : "影音城");
        scan(w, "6901");
        ui->answerYes();
        ASSERT_TRUE(w->btnOKClick());
    }
    click(w, "btnSeleGhs");
    auto* pages = child<QTabWidget>(panel, "cxPageControl1");
    EXPECT_EQ(pages->tabText(0), "全部客户信息");
    EXPECT_EQ(pages->tabText(1), "最近往来客户");
    pages->setCurrentIndex(1);
    child<QLineEdit>(panel, "tkey")->clear();
    ASSERT_EQ(panel->recentGrid()->rowCount(), 2);
    EXPECT_EQ(panel->recentGrid()->value(0, "kh_sn").toString(), "100002");
    panel->recentGrid()->setCurrentRow(1);
    click(panel, "btnGhsOK");
    EXPECT_EQ(w->partnerSn(), "100003");
    // Esc hides the panel, not the window; the default customer hides the balance panel.
    click(w, "btnSeleGhs");
    key(w, Qt::Key_Escape);
    EXPECT_FALSE(panel->isVisible());
    EXPECT_TRUE(w->isVisible());
    w->choosePartner(Customer, "普通客户");
    EXPECT_FALSE(w->balancePanel()->isVisible());
    EXPECT_EQ(ui->unexpected(), 0);
}

TEST_F(SaleWindowTest, PrintCarriesTheSaleVariablesInCapitalNumerals)
{
    CompanyName = "Orvane音像";
    CompanyTele = "010-8888";
    CompanyAddress = "北京路1号";
    addCustomer("100002", "影音城", "YYC", "021-6666", "上海");
    TF_Spxs* w = openSale();
    w->choosePartner("100002", "影音城");
    addLine(w, G1, m("12.5"), Money(2));
    addLine(w, G2, m("1234.56"), Money(1));
    // Payable is 12.5 x 2 + 1234.56 = 1259.56, which fills yf and sumZje; the paid 1000.456 fills
    // sf.
    w->setPaid(m("1000.456"));
    child<QLineEdit>(w, "tnote")->setText("月底结清");

    // With no template file yet in the program's report folder, the report uses its built-in
    // layout.
    TFReport rep = w->documentReport();
    const QVariantMap v = rep.variables();
    const QList<QPair<const char*, QString>> expected = {
        {"comName", "Orvane音像"}, {"comTele", "010-8888"},  {"comAddress", "北京路1号"},
        {"khName", "影音城"},      {"khLxr", "王五"},        {"khTele", "021-6666"},
        {"khAddress", "上海"},     {"ckName", "主仓库"},     {"jhDate", "2026-03-15"},
        {"Note", "月底结清"},      {"uName", "张三"},        {"yf", "壹仟贰佰伍拾玖元伍角陆分"},
        {"sf", "壹仟元肆角陆分"},  {"glDjh", N1},            {"aName", "admin"},
        {"sumSl", "3"},            {"sumZje", "1,259.56"}};
    for (const auto& [name, value] : expected)
        EXPECT_EQ(v.value(name).toString(), value) << name;
    const QList<QVariantMap> rows = rep.rows();
    ASSERT_EQ(rows.size(), 2);
    EXPECT_EQ(rows[0]["g_sptm"].toString(), "6901");
    EXPECT_EQ(rows[1]["ls_zje"].toString(), "1,234.56");
    EXPECT_FALSE(rep.usedTemplateFile());
    EXPECT_TRUE(rep.html().contains("商品销售单"));
    EXPECT_TRUE(rep.html().contains("壹仟贰佰伍拾玖元伍角陆分"));

    // The template the program ships renders the same document.
    QDir(program().dir()).mkpath("report");
    const QString file = program().dir() + "/report/spxs.html";
    // Copying the shipped spxs.html into the report folder makes the next documentReport use it.
    ASSERT_TRUE(QFile::copy(TF_SOURCE_DIR "/resources/program/report/spxs.html", file));
    TFReport shipped = w->documentReport();
    const QString shippedHtml = shipped.html();
    EXPECT_TRUE(shipped.usedTemplateFile()) << shipped.lastError().toStdString();
    for (const char* s : {"影音城", "壹仟元肆角陆分", "1,234.56", "6901", "月底结清", "主仓库", "XS260315010001"})
        EXPECT_TRUE(shippedHtml.contains(QString::fromUtf8(s))) << s;

    // Print: cancelled prints nothing; the skip flag keeps the document through the re-activation.
    ui->choosePrint(false);
    child<QAction>(w->printMenu(), "btnPrin_W")->trigger();
    EXPECT_EQ(ui->texts("print").size(), 1);
    // Re-activation would start a new document, but the skip flag keeps the two lines and the
    // customer.
    w->reactivate();
    EXPECT_EQ(w->lineCount(), 2);
    EXPECT_EQ(w->partnerSn(), "100002");
}

TEST_F(SaleWindowTest, AutomaticPrintAfterThePosting)
{
    // Automatic printing with two copies: one print dialog follows the posting.
    OptAutoPrint = "True";
    OptAutoPrintCopies = "2";
    TF_Spxs* w = openSale();
    scan(w, "6901");
    ui->answerYes();
    ui->choosePrint(false);
    EXPECT_TRUE(w->btnOKClick());
    EXPECT_EQ(ui->texts("print").size(), 1);
    EXPECT_EQ(count("jxc_lsxsd"), 1);
    // The posting goes through even though the print was cancelled, and the window moves on to N2.
    EXPECT_EQ(w->number(), N2);
}

TEST_F(SaleWindowTest, GridMenuLabelQueueAndExport)
{
    TF_Spxs* w = openSale();
    w->prepareGridMenu();
    // With no line, the actions that need a current line are disabled.
    for (const char* name : {"btnRModi", "btnRDel", "btnRPrin", "btnRKh"})
        EXPECT_FALSE(child<QAction>(w->gridMenu(), name)->isEnabled()) << name;
    EXPECT_TRUE(child<QAction>(w->gridMenu(), "btnRAdd")->isEnabled());
    scan(w, "6901");
    w->prepareGridMenu();
    for (const char* name : {"btnRModi", "btnRDel", "btnRPrin", "btnRKh"})
        EXPECT_TRUE(child<QAction>(w->gridMenu(), name)->isEnabled()) << name;
    EXPECT_FALSE(child<QAction>(w->gridMenu(), "btnRKhZw")->isEnabled()); // not built yet
    // The barcode toggle stays the menu's last action.
    EXPECT_EQ(w->gridMenu()->actions().last(), w->barcodeToggleAction());

    // The label queue: a message box, once per goods, and the document stays as it is.
    child<QAction>(w->printMenu(), "btnPrin_Z")->trigger();
    child<QAction>(w->printMenu(), "btnPrin_Z")->trigger();
    // Two triggers for the same goods leave only one jxc_tm row.
    EXPECT_EQ(count("jxc_tm", "g_sn=?", {G1}), 1);
    EXPECT_EQ(ui->texts("info"), QStringList({"商品条码添加操作执行完毕！", "商品条码添加操作执行完毕！"}));
    // skipFlag stays 0, so the label queue does not keep the document through a re-activation.
    EXPECT_EQ(w->skipFlag(), "0");

    QTemporaryDir dir;
    const QString path = dir.filePath("spxs.xlsx");
    // The queued file choice names the export target.
    ui->chooseFile(path);
    child<QAction>(w->inOutMenu(), "btnExport")->trigger();
    EXPECT_TRUE(QFileInfo(path).size() > 0);
    EXPECT_FALSE(child<QWidget>(w, "btnInOut")->isVisible());
}

TEST_F(SaleWindowTest, LaterWindowsOpenWithTheHandOffUnderTheirRights)
{
    addCustomer("100002", "影音城", "YYC", "021-6666", "上海");
    TF_Spxs* w = openSale();
    QMenu* d = w->detailMenu();
    const QStringList links = {"btnGhsZw", "btnJhCx", "btnThCx", "btnFkMx"};
    // aboutToShow sets each action's enabled state from what WindowRegistry has registered.
    Q_EMIT d->aboutToShow();
    // The customer return and the sales query are built; the accounts are not yet.
    for (const QString& name : links)
        EXPECT_EQ(child<QAction>(d, name)->isEnabled(), name == "btnThCx" || name == "btnJhCx")
            << name.toStdString();
    // Registering plain dialogs under the three class names enables every link.
    for (const char* cls : {"TF_WlzwKh", "TF_Xsdjcx", "TF_Xsth"})
        WindowRegistry::instance().add(cls, [] { return new QDialog; });
    Q_EMIT d->aboutToShow();
    for (const QString& name : links)
        EXPECT_TRUE(child<QAction>(d, name)->isEnabled()) << name.toStdString();

    w->choosePartner("100002", "影音城");
    // Each link sets HandoffCaller to its own value, HandoffDocKind to the customer's name and
    // HandoffCustomer to its number. Afterwards it clears the first two and restores the customer,
    // whatever the opened window changed.
    const struct {
        const char* item;
        const char* caller;
    } cases[] = {{"btnGhsZw", "spxs1"}, {"btnFkMx", "spxs5"}, {"btnJhCx", "spxs"}, {"btnThCx", "spxs"}};
    for (const auto& c : cases) {
        ui->onDialog([&](QDialog*) {
            EXPECT_EQ(HandoffCaller, c.caller) << c.item;
            EXPECT_EQ(HandoffDocKind, "影音城");
            EXPECT_EQ(HandoffCustomer, "100002");
            HandoffCustomer = "100001"; // whatever the window does with it
            return QDialog::Rejected;
        });
        child<QAction>(d, c.item)->trigger();
        EXPECT_EQ(HandoffCaller, "");
        EXPECT_EQ(HandoffDocKind, "");
        EXPECT_EQ(w->partnerSn(), "100002");
        EXPECT_EQ(HandoffCustomer, "100002");
    }

    // The role's right guards the command here as on the main window.
    db().execSql("update jxc_role set xsgl='1000000000000' where r_sn=?", {CurrentRoleSn});
    child<QAction>(d, "btnJhCx")->trigger();
    EXPECT_EQ(ui->lastText("info"), refusalText(Command::SalesDocumentQuery));
    EXPECT_EQ(ui->texts("dialog").size(), 4);
    EXPECT_EQ(ui->unexpected(), 0);
}

TEST_F(SaleWindowTest, ImportsAddLinesThroughTheHiddenMenu)
{
    TF_Spxs* w = openSale();
    Q_EMIT w->inOutMenu()->aboutToShow();
    EXPECT_TRUE(child<QAction>(w->inOutMenu(), "btnImport")->isEnabled());
    EXPECT_TRUE(child<QAction>(w->inOutMenu(), "btnJhd")->isEnabled());
    EXPECT_TRUE(child<QAction>(w->inOutMenu(), "btnExport")->isEnabled());
    // An import writes its lines under the sale's number; the totals follow when it closes.
    for (const char* cls : {"TF_Spxs_Import", "TF_Spxs_Cgd_Import"})
        WindowRegistry::instance().add(cls, [] { return new QDialog; });
    ui->onDialog([&](QDialog*) {
        saleLine(w->number(), G1, Money(15), Money(2));
        return QDialog::Accepted;
    });
    child<QAction>(w->inOutMenu(), "btnImport")->trigger();
    EXPECT_EQ(text(w, "lysje"), "30");
    ui->onDialog([&](QDialog*) {
        EXPECT_EQ(HandoffDocKind, "spxs");
        saleLine(w->number(), G2, Money(9), Money(1));
        return QDialog::Accepted;
    });
    child<QAction>(w->inOutMenu(), "btnJhd")->trigger();
    EXPECT_EQ(text(w, "lysje"), "39");
    EXPECT_EQ(w->lineCount(), 2);
    EXPECT_TRUE(child<QWidget>(w, "btnModi")->isVisible());
    EXPECT_EQ(ui->unexpected(), 0);
}

TEST_F(SaleWindowTest, GoodsCommandsNeedAWarehouse)
{
    // With no warehouse, F2 and F9 each give the warehouse info message and open no dialog.
    db().execSql("delete from jxc_ckxx");
    TF_Spxs* w = openSale();
    key(w, Qt::Key_F2);
    EXPECT_EQ(ui->lastText("info"), "请添加仓库信息！");
    key(w, Qt::Key_F9);
    EXPECT_EQ(ui->texts("info").size(), 2);
    EXPECT_TRUE(ui->texts("dialog").isEmpty());
}

TEST_F(SaleWindowTest, MainWindowCommandOpensTheSale)
{
    // The main window's control name maps to the TF_Spxs window class.
    const ShellCommand* c = shellCommandForControl("btn_Menu2_Btn1");
    ASSERT_NE(c, nullptr);
    EXPECT_EQ(c->windowClass, "TF_Spxs");
    EXPECT_TRUE(WindowRegistry::instance().has(c->windowClass));
    ui->onDialog([](QDialog* d) {
        EXPECT_EQ(d->objectName(), "TF_Spxs");
        // The window opened from the shell takes the first number of the day, the same as N1.
        EXPECT_EQ(d->findChild<QLabel*>("gldjh")->text(), "XS260315010001");
        return QDialog::Rejected;
    });
    EXPECT_EQ(WindowRegistry::instance().show(c->windowClass), QDialog::Rejected);
}
