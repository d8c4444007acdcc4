/*
 * Exercises the purchase receipt window TF_Cgjh through the ReceiptTest fixture: openReceipt
 * activates a fresh document, scan and addLine write lines into jxc_jhsp under the window's
 * number, and the ui stub records every message, question, dialog and print request and answers
 * them from queued replies. Tests cover numbering on activation and on a date change, barcode
 * entry, editing and deleting lines, the save checks and the shortfall choices, the books a save
 * posts, printing and report templates, the close question, the supplier and account panels,
 * layout, the shell command, hand-off to other windows, and export. Queued answers are consumed in
 * order, so each answerYes or answerNo sits before the action that asks.
 */
#include "testpaths.h"
#include "logic/core/amountwords.h"
#include "ui/shell/shellcommands.h"
#include "ui/purchasing/cgjh_add.h"
#include "ui/purchasing/cgjh_sele.h"
#include "receiptfixture.h"

#include <QAction>
#include <QDateEdit>
#include <QFileInfo>
#include <QMenu>
#include <QRadioButton>
#include <QTabWidget>
#include <QTemporaryDir>

namespace {

// Document numbers embed the date as yymmdd followed by a running part; the fixture's day is
// 2026-03-15, as the posted j_jhrq shows, N1 is its first number and N2 the one taken after a
// save.
const QString N1 = QStringLiteral("CJ260315010001");
const QString N2 = QStringLiteral("CJ260315010002");

class ReceiptWindowTest : public ReceiptTest {};

} // namespace

TEST_F(ReceiptWindowTest, ActivationStartsAnEmptyDocumentAndClearsStrayLines)
{
    // A line an abandoned receipt left under the number the window takes.
    receiptLine(N1, G1, Money(8), Money(1));
    // With the stray N1 line above, two lines exist before opening; activation deletes only the
    // one under the window's number.
    receiptLine("CJ260314010001", G1, Money(8), Money(1));
    TF_Cgjh* w = openReceipt();
    EXPECT_EQ(w->windowTitle(), "采购进货");
    EXPECT_EQ(text(w, "jsn"), N1);
    EXPECT_EQ(lines(N1), 0);
    EXPECT_EQ(count("jxc_jhsp"), 1); // another number's line is not touched
    EXPECT_EQ(text(w, "tghs"), "普通供货商");
    EXPECT_EQ(w->partnerSn(), Supplier);
    EXPECT_EQ(child<QComboBox>(w, "comUser")->currentText(), "张三");
    EXPECT_EQ(child<QComboBox>(w, "comCk")->currentText(), "主仓库");
    EXPECT_EQ(child<QComboBox>(w, "comYhzh")->currentText(), Cash);
    EXPECT_EQ(child<QDateEdit>(w, "dateCg")->date(), Today);
    // The amount due is blank, not 0, while there are no lines.
    EXPECT_EQ(text(w, "yfje"), "");
    EXPECT_FALSE(child<QWidget>(w, "btnModi")->isVisible());
    EXPECT_FALSE(child<QWidget>(w, "RzPanelGhs")->isVisible());
    EXPECT_FALSE(child<QWidget>(w, "RzPanel_Ghs1")->isVisible());
    EXPECT_TRUE(child<QWidget>(w, "RzPanel_Tm")->isVisible());
    EXPECT_TRUE(child<QWidget>(w, "tsn2")->isVisible());
    // The barcode box has focus, so a scanner can type straight into it.
    EXPECT_TRUE(w->barcodePanel()->box()->hasFocus());
}

TEST_F(ReceiptWindowTest, BarcodeEntryAddsOneLinePerScan)
{
    TF_Cgjh* w = openReceipt();
    scan(w, "");                                      // a stray Enter: nothing
    EXPECT_TRUE(ui->shown().isEmpty());
    scan(w, "0000");
    EXPECT_EQ(ui->lastText("info"), "没有找到与该条码匹配的商品，请检查！");
    EXPECT_EQ(lines(N1), 0);
    db().execSql("update jxc_goods set g_jy=-1 where g_sn=?", {G2});
    scan(w, "6902");                                  // disabled goods never match
    // The disabled code raises a second info message and adds no line.
    EXPECT_EQ(ui->texts("info").size(), 2);

    // Surrounding spaces are trimmed before matching.
    scan(w, " 6901 ");
    scan(w, "6901");
    EXPECT_EQ(lines(N1), 2);                          // each scan a line of its own
    EXPECT_EQ(scalar("select jh_dj||'|'||jh_sl||'|'||jh_zje||'|'||a_name from jxc_jhsp where j_sn=? order by id", {N1}),
              "8.0|1.0|8.0|admin");
    // Two lines of 8 make 16 due, and the paid amount defaults to the full amount.
    EXPECT_EQ(text(w, "yfje"), "16");
    EXPECT_EQ(w->paid(), Money(16));
    EXPECT_TRUE(child<QWidget>(w, "btnModi")->isVisible());
    EXPECT_EQ(w->linesGrid()->currentRow(), 1);       // on the new line
    EXPECT_EQ(w->barcodePanel()->box()->text(), "6901");
    // The code kept in the box is selected: a scanner's next code replaces it.
    EXPECT_EQ(w->barcodePanel()->box()->selectedText(), "6901");
    // Typing over the selected code and pressing Return adds a third line without any new message.
    QTest::keyClicks(w->barcodePanel()->box(), "6901");
    QTest::keyClick(w->barcodePanel()->box(), Qt::Key_Return);
    EXPECT_EQ(lines(N1), 3);
    EXPECT_EQ(ui->texts("info").size(), 2);

    // The last-purchase-price setting, and the modify dialog opened after each scan when asked.
    OptPurchasePriceMode = "1";
    db().execSql("update jxc_goods set g_scjj=9.5 where g_sn=?", {G1});
    // With modify-after-add checked, each scan opens TF_Cgjh_Modi2; rejecting it leaves the line
    // at the price it was added with.
    w->barcodePanel()->modifyAfterAddAction()->setChecked(true);
    ui->onDialog([&](QDialog* d) {
        EXPECT_EQ(d->objectName(), "TF_Cgjh_Modi2");
        EXPECT_EQ(text(d, "tgpjjj").isEmpty(), false);
        return QDialog::Rejected;
    });
    scan(w, "6901");
    // The newest line, taken by id descending, carries 9.5.
    EXPECT_EQ(scalar("select jh_dj from jxc_jhsp where j_sn=? order by id desc", {N1}), "9.5");
    EXPECT_EQ(ui->unexpected(), 0);
}

TEST_F(ReceiptWindowTest, LineModifiedAndDeleted)
{
    TF_Cgjh* w = openReceipt();
    scan(w, "6901");
    scan(w, "6902");
    w->linesGrid()->setCurrentRow(0);
    ui->onDialog([&](QDialog* d) {
        EXPECT_EQ(d->windowTitle(), "商品信息");
        EXPECT_EQ(text(d, "gsn"), G1);
        EXPECT_EQ(text(d, "gname"), "测试影碟");
        EXPECT_EQ(text(d, "gkc"), "20");              // the receipt warehouse's stock
        auto* dlg = static_cast<LineEntryDialog*>(d);
        EXPECT_EQ(dlg->price(), Money(8));
        EXPECT_EQ(dlg->quantity(), Money(1));
        // A quantity of 0 is refused with a message, and the dialog stays open for correction.
        type(d, "tsl", "0");
        click(d, "btnOK");
        EXPECT_EQ(ui->lastText("info"), "数量不能为0！");
        EXPECT_TRUE(d->isVisible());
        type(d, "tsl", "5");
        type(d, "tgpjjj", "7.25");
        // F5 accepts: 7.25 x 5 = 36.25 replaces the line's 8 x 1.
        key(d, Qt::Key_F5);
        return d->result();
    });
    click(w, "btnModi");
    EXPECT_EQ(scalar("select jh_dj||'|'||jh_sl||'|'||jh_zje from jxc_jhsp where j_sn=? order by id", {N1}),
              "7.25|5.0|36.25");
    // 36.25 plus the G2 line's 5 gives 41.25.
    EXPECT_EQ(text(w, "yfje"), "41.25");
    EXPECT_EQ(HandoffText, "");

    // Delete: No keeps the line, Yes deletes the current one.
    w->linesGrid()->setCurrentRow(1);
    // This No answers the delete question, so the line is kept.
    ui->answerNo();
    click(w, "btnDel");
    EXPECT_EQ(lines(N1), 2);
    EXPECT_EQ(ui->lastText("question"), "您确定要删除当前选中的商品吗！");
    EXPECT_EQ(ui->lastQuestionButtons(), UiServices::Buttons::YesNoDefaultNo);
    ui->answerYes();
    click(w, "btnDel");
    EXPECT_EQ(lines(N1), 1);
    EXPECT_EQ(scalar("select g_sn from jxc_jhsp where j_sn=?", {N1}), G1);
    // Only G1's 36.25 remains.
    EXPECT_EQ(text(w, "yfje"), "36.25");
    ui->answerYes();
    click(w, "btnDel");
    // With no lines left, the amount goes blank and the delete button hides.
    EXPECT_EQ(text(w, "yfje"), "");
    EXPECT_FALSE(child<QWidget>(w, "btnDel")->isVisible());
}

TEST_F(ReceiptWindowTest, DateChangeRenumbersTheDocumentWithItsLines)
{
    // The 10th has a saved receipt already; a line left behind under its next number.
    db().execSql("insert into jxc_jhd (j_sn,ghs_sn,ck_sn,j_jhrq,j_yfje,j_sfje,u_sn,j_th,j_qk) "
                 "values ('CJ260310010001',?,?,'2026-03-10',0,0,?,0,0)",
                 {Supplier, MainWh, Handler});
    receiptLine("CJ260310010002", G2, Money(1), Money(1));
    TF_Cgjh* w = openReceipt();
    scan(w, "6901");
    scan(w, "6902");
    auto* date = child<QDateEdit>(w, "dateCg");
    // Moving the date renumbers the document and moves its two lines to the new number; the stray
    // line under that number is gone, leaving exactly two.
    date->setDate(QDate(2026, 3, 10));
    EXPECT_EQ(text(w, "jsn"), "CJ260310010002");
    EXPECT_EQ(w->number(), "CJ260310010002");
    EXPECT_EQ(lines("CJ260310010002"), 2);           // the document's own two lines only
    EXPECT_EQ(lines(N1), 0);
    EXPECT_EQ(w->lineCount(), 2);
    // Back on today's date, the lines return to N1 and nothing is left under the 10th's number.
    date->setDate(Today);
    EXPECT_EQ(text(w, "jsn"), N1);
    EXPECT_EQ(lines(N1), 2);
    EXPECT_EQ(lines("CJ260310010002"), 0);
    EXPECT_EQ(w->lineCount(), 2);
}

TEST_F(ReceiptWindowTest, EachSaveCheckStopsWithItsMessage)
{
    TF_Cgjh* w = openReceipt();
    // The cases run in order on one window, and each prepare builds on the state the previous one
    // left: no lines; then a line with a blank supplier; then the supplier restored but no
    // handler; then the handler restored but no warehouse.
    const struct {
        const char* message;
        std::function<void()> prepare;
    } cases[] = {
        {"单据中没有业务发生，不能保存！", [] {}},
        {"请选择供货商！", [&] {
             scan(w, "6901");
             // Two spaces count as no supplier.
             child<QLineEdit>(w, "tghs")->setText("  ");
         }},
        {"请选择经办人！", [&] {
             child<QLineEdit>(w, "tghs")->setText("普通供货商");
             child<QComboBox>(w, "comUser")->setCurrentIndex(-1);
         }},
        {"请选择仓库！", [&] {
             child<QComboBox>(w, "comUser")->setCurrentIndex(0);
             child<QComboBox>(w, "comCk")->setCurrentIndex(-1);
         }},
    };
    for (const auto& c : cases) {
        c.prepare();
        // Cleared each time so that exactly one message per F5 is counted.
        ui->clearShown();
        key(w, Qt::Key_F5);
        ASSERT_EQ(ui->shown().size(), 1) << c.message;
        EXPECT_EQ(ui->shown().first().kind, "info");
        EXPECT_EQ(ui->shown().first().title, "系统提示");
        EXPECT_EQ(ui->shown().first().text, c.message);
    }
    // No check let a header through.
    EXPECT_EQ(count("jxc_jhd"), 0);
}

TEST_F(ReceiptWindowTest, ShortfallChoicesAndCancelReachThePosting)
{
    const struct {
        const char* name;
        std::function<int(QDialog*)> answer;
        const char* header;   // j_yfje|j_sfje|j_yhje
        const char* balance;  // ghs_lwje
        int prepaymentRows;
        int discountLines;
        const char* choice;
    } cases[] = {
        {"yfk", [](QDialog* d) { click(d, "rYfk"); click(d, "btnOK"); return d->result(); }, "100.0|100.0|0.0",
         "-20", 1, 0, "yfk"},
        {"yh", [](QDialog* d) { click(d, "rYh"); key(d, Qt::Key_F5); return d->result(); }, "80.0|80.0|20.0", "0", 0,
         1, "yh"},
        {"qk", [](QDialog* d) { click(d, "btnOK"); return d->result(); }, "100.0|80.0|0.0", "-20", 0, 0, "qk"},
        {"cancel", [](QDialog* d) { key(d, Qt::Key_Escape); return d->result(); }, "100.0|80.0|0.0", "-20", 0, 0, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case opens a fresh receipt with one line of 10 x 10 = 100 and pays 80, a shortfall
        // of 20. Taking it from the prepayment records 100 paid and adds one jxc_ghsfk row. A
        // discount records 80 due and 80 paid with 20 off, plus one discount line. Owing and
        // cancelling both record 100 due and 80 paid with a supplier balance of -20, and
        // cancelling leaves the pay kind empty.
        TF_Cgjh* w = openReceipt();
        const QString n = w->number();
        addLine(w, G1, Money(10), Money(10));
        w->setPaid(Money(80));
        ui->onDialog([&](QDialog* d) {
            EXPECT_EQ(d->windowTitle(), "差额处理");
            EXPECT_EQ(child<QRadioButton>(d, "rYfk")->text(), "从我方的预付款中扣除20元");
            EXPECT_EQ(child<QRadioButton>(d, "rYh")->text(), "该单据对我方优惠20元");
            EXPECT_EQ(child<QRadioButton>(d, "rQk")->text(), "该单据我方欠款20元");
            // The owed choice is checked by default.
            EXPECT_TRUE(child<QRadioButton>(d, "rQk")->isChecked());
            const int r = c.answer(d);
            EXPECT_EQ(HandoffPayKind, c.choice);
            return r;
        });
        // This Yes answers the save confirmation question.
        ui->answerYes();
        ASSERT_TRUE(w->btnOKClick());
        EXPECT_EQ(scalar("select j_yfje||'|'||j_sfje||'|'||j_yhje from jxc_jhd where j_sn=?", {n}), c.header);
        EXPECT_EQ(supplierBalanceColumn(), m(c.balance));
        EXPECT_EQ(count("jxc_ghsfk", "gl_djh=?", {n}), c.prepaymentRows);
        EXPECT_EQ(count("jxc_jhsp", "j_sn=? and g_sn='00000000'", {n}), c.discountLines);
        // The journal carries what was paid in every case.
        EXPECT_EQ(money("select xj_je from jxc_xjyh where gl_djh=?", {n}), Money(-80));
        EXPECT_EQ(ui->unexpected(), 0);
        // Start each case from a clean supplier and closed window.
        db().execSql("update jxc_ghsxx set ghs_lwje=0");
        w->hide();
    }
}

TEST_F(ReceiptWindowTest, NoShortfallDialogWhenPaidInFullOrOverAndConfirmationNoWritesNothing)
{
    TF_Cgjh* w = openReceipt();
    addLine(w, G1, Money(10), Money(2));
    HandoffPayKind = "yh"; // left by an abandoned save attempt: not applied
    w->setPaid(Money(25));
    ui->answerNo();
    // No to the confirmation: btnOKClick returns false and nothing is written, and the number,
    // lines and paid amount are untouched.
    EXPECT_FALSE(w->btnOKClick());
    EXPECT_EQ(ui->lastText("question"),
              "单据保存后不能再修改，是否确认保存！\r\n\r\n管理员可以在往来账目中整单删除错误的数据！");
    EXPECT_EQ(SaveConfirmed, 2);
    // Paid 25 against 20 due, so no shortfall dialog opens.
    EXPECT_TRUE(ui->texts("dialog").isEmpty());
    EXPECT_EQ(count("jxc_jhd"), 0);
    EXPECT_EQ(w->number(), N1);
    EXPECT_EQ(w->lineCount(), 1);
    EXPECT_EQ(w->paid(), Money(25));

    ui->answerYes();
    EXPECT_TRUE(w->btnOKClick());
    EXPECT_EQ(SaveConfirmed, 1);
    // 20 due (10 x 2), 25 paid, nothing taken off: the leftover yh kind was ignored.
    EXPECT_EQ(scalar("select j_yfje||'|'||j_sfje||'|'||j_yhje from jxc_jhd where j_sn=?", {N1}), "20.0|25.0|0.0");
    EXPECT_EQ(supplierBalanceColumn(), Money(5)); // a prepayment at the supplier
    EXPECT_EQ(count("jxc_jhsp", "g_sn='00000000'"), 0);
}

TEST_F(ReceiptWindowTest, SaveAfterEntryPostsTheBooksAndStartsTheNextDocument)
{
    addSupplier("100002", "华纳唱片", "HNCP", "021-5555", "上海");
    TF_Cgjh* w = openReceipt();
    w->choosePartner("100002", "华纳唱片");
    scan(w, "6901");                 // 8 x 1 into 20 at 8
    addLine(w, G2, Money(6), Money(4));
    w->linesGrid()->setCurrentRow(0);
    // Paid 30 of 32, left owed.
    w->setPaid(Money(30));
    child<QLineEdit>(w, "tnote")->setText("首批");
    child<QLineEdit>(w, "tsn2")->setText("GH-77");
    // The shortfall dialog for the 2 owed; rQk keeps it as debt.
    ui->onDialog([](QDialog* d) {
        click(d, "rQk");
        click(d, "btnOK");
        return d->result();
    });
    ui->answerYes();
    // F5 saves, the same path as btnOKClick.
    key(w, Qt::Key_F5);

    // The posting's books, as the posting's own tests expect them.
    EXPECT_EQ(scalar("select ghs_sn||'|'||ck_sn||'|'||j_jhrq||'|'||j_yfje||'|'||j_sfje||'|'||u_sn||'|'||j_note||'|'||"
                     "j_sn2 from jxc_jhd where j_sn=?",
                     {N1}),
              "100002|100001|2026-03-15|32.0|30.0|100002|首批|GH-77");
    // G1 stock goes from 20 to 21 with cost staying 8, since it came in at 8; G2 starts at 4 units
    // costing 6.
    EXPECT_EQ(stockQty(MainWh, G1), Money(21));
    EXPECT_EQ(stockCost(MainWh, G1), Money(8));
    EXPECT_EQ(stockQty(MainWh, G2), Money(4));
    EXPECT_EQ(stockCost(MainWh, G2), Money(6));
    EXPECT_EQ(goods("g_kc", G2), Money(4));
    EXPECT_EQ(goods("g_pjjj", G2), Money(6));
    EXPECT_EQ(goods("g_scjj", G2), Money(6));
    // The supplier is owed 32 - 30 = 2, recorded as -2.
    EXPECT_EQ(money("select ghs_lwje from jxc_ghsxx where ghs_sn='100002'"), Money(-2));
    // 30 paid out in cash.
    EXPECT_EQ(cash(), Money(-30));
    EXPECT_EQ(daily("yy_cgje"), Money(32));
    // 5 units bought in the month: 1 + 4.
    EXPECT_EQ(monthly("js_cgsl"), Money(5));
    EXPECT_EQ(count("jxc_goodslist", "gl_djh=? and gl_flag='cj'", {N1}), 2);
    EXPECT_EQ(handlerCount("u_cgpl"), 1);
    EXPECT_EQ(lastLog(), "增加进货单" + N1 + "，共2种商品");
    EXPECT_EQ(scalar("select xj_kmmc||'|'||ghs_name||'|'||ck_name||'|'||u_name from jxc_xjyh where gl_djh=?", {N1}),
              "现金|华纳唱片|主仓库|张三");

    // The next document, with an empty barcode box (the scanned code went with the last one).
    EXPECT_EQ(text(w, "jsn"), N2);
    EXPECT_EQ(w->lineCount(), 0);
    EXPECT_EQ(text(w, "tSptm"), "");
    EXPECT_EQ(text(w, "tghs"), "普通供货商");
    EXPECT_EQ(w->partnerSn(), Supplier);
    EXPECT_EQ(text(w, "yfje"), "");
    EXPECT_EQ(w->paid(), Money());
    EXPECT_EQ(HandoffPayKind, "");
    EXPECT_EQ(w->skipFlag(), "0");
    EXPECT_EQ(lines(N1), 2); // the saved lines stay as the document's lines
    EXPECT_EQ(ui->unexpected(), 0);
}

TEST_F(ReceiptWindowTest, AutomaticPrintAfterThePostingWithTheCopiesSet)
{
    OptAutoPrint = "True";
    OptAutoPrintCopies = "2";
    TF_Cgjh* w = openReceipt();
    scan(w, "6901");
    ui->answerYes();
    ui->choosePrint(false); // the print dialog cancelled: the save stands
    EXPECT_TRUE(w->btnOKClick());
    EXPECT_EQ(ui->texts("print").size(), 1);
    EXPECT_EQ(count("jxc_jhd"), 1);
    // Even with printing cancelled, the save moves to the next number and clears the skip flag.
    EXPECT_EQ(w->number(), N2);
    EXPECT_EQ(w->skipFlag(), "0");
}

TEST_F(ReceiptWindowTest, CloseQuestionAnswers)
{
    TF_Cgjh* w = openReceipt();
    w->reject(); // nothing entered: closes without a question
    EXPECT_FALSE(w->isVisible());
    EXPECT_TRUE(ui->texts("question").isEmpty());

    w = openReceipt();
    scan(w, "6901");
    // Cancel on the save question keeps the window and its line.
    ui->answerCancel();
    key(w, Qt::Key_Escape);
    EXPECT_TRUE(w->isVisible());
    EXPECT_EQ(ui->lastText("question"), "当前单据还未保存，是否保存？");
    EXPECT_EQ(lines(N1), 1);

    // Yes, but the save stops at a check: the window stays with its lines.
    child<QLineEdit>(w, "tghs")->clear();
    ui->answerYes();
    click(w, "btnExit");
    EXPECT_EQ(ui->lastText("info"), "请选择供货商！");
    EXPECT_TRUE(w->isVisible());
    EXPECT_EQ(lines(N1), 1);

    // Yes, and the confirmation's No: still open.
    child<QLineEdit>(w, "tghs")->setText("普通供货商");
    // The Yes answers the save question, and the No declines the confirmation.
    ui->answerYes();
    ui->answerNo();
    w->reject();
    EXPECT_TRUE(w->isVisible());
    EXPECT_EQ(count("jxc_jhd"), 0);

    // No: exactly the lines under the number go.
    receiptLine("CJ260314010001", G1, Money(8), Money(1));
    ui->answerNo();
    w->reject();
    EXPECT_FALSE(w->isVisible());
    EXPECT_EQ(lines(N1), 0);
    EXPECT_EQ(count("jxc_jhsp"), 1);
    // Discarding also closes the lines query.
    EXPECT_FALSE(F_DataModule->query("Q_Jhsp").isActive());

    // Yes with a save that goes through: posted and closed.
    w = openReceipt();
    scan(w, "6901");
    // Yes to the save question, then Yes to the confirmation.
    ui->answerYes();
    ui->answerYes();
    w->reject();
    EXPECT_FALSE(w->isVisible());
    EXPECT_EQ(count("jxc_jhd", "j_sn=?", {N1}), 1);
    EXPECT_EQ(ui->unexpected(), 0);
}

TEST_F(ReceiptWindowTest, PrintCarriesTheDocumentVariablesAndItsLines)
{
    CompanyName = "Orvane音像";
    CompanyTele = "010-8888";
    CompanyAddress = "北京路1号";
    addSupplier("100002", "华纳唱片", "HNCP", "021-5555", "上海");
    TF_Cgjh* w = openReceipt();
    w->choosePartner("100002", "华纳唱片");
    // 12.5 x 2 + 1234.56 x 1 = 1259.56 due, with 1000.5 paid.
    addLine(w, G1, m("12.5"), Money(2));
    addLine(w, G2, m("1234.56"), Money(1));
    w->setPaid(m("1000.5"));
    child<QLineEdit>(w, "tnote")->setText("月初进货");

    TFReport rep = w->documentReport();
    const QVariantMap v = rep.variables();
    EXPECT_EQ(v["comName"].toString(), "Orvane音像");
    EXPECT_EQ(v["comTele"].toString(), "010-8888");
    EXPECT_EQ(v["comAddress"].toString(), "北京路1号");
    EXPECT_EQ(v["ghsName"].toString(), "华纳唱片");
    // The contact is not among addSupplier's arguments, so it comes from the fixture's supplier
    // record.
    EXPECT_EQ(v["ghsLxr"].toString(), "李四");
    EXPECT_EQ(v["ghsTele"].toString(), "021-5555");
    EXPECT_EQ(v["ghsAddress"].toString(), "上海");
    EXPECT_EQ(v["ckName"].toString(), "主仓库");
    EXPECT_EQ(v["jhDate"].toString(), "2026-03-15");
    EXPECT_EQ(v["Note"].toString(), "月初进货");
    EXPECT_EQ(v["uName"].toString(), "张三");
    // The due and paid amounts, 1259.56 and 1000.5, are written in capital Chinese numerals.
    EXPECT_EQ(v["yf"].toString(), "壹仟贰佰伍拾玖元伍角陆分");
    EXPECT_EQ(v["sf"].toString(), "壹仟元伍角");
    // Totals use thousands separators; the quantity total is 2 + 1 = 3.
    EXPECT_EQ(v["sumZje"].toString(), "1,259.56");
    EXPECT_EQ(v["sumSl"].toString(), "3");
    const QList<QVariantMap> rows = rep.rows();
    ASSERT_EQ(rows.size(), 2);
    EXPECT_EQ(rows[0]["xh"].toInt(), 1);
    EXPECT_EQ(rows[0]["g_name"].toString(), "测试影碟");
    EXPECT_EQ(rows[1]["jh_zje"].toString(), "1,234.56");
    const QString html = rep.html();
    // With no report/cgjh.html present, the built-in layout is used.
    EXPECT_FALSE(rep.usedTemplateFile());
    EXPECT_TRUE(html.contains("采购进货单"));
    EXPECT_TRUE(html.contains("测试唱片"));
    EXPECT_TRUE(html.contains("壹仟贰佰伍拾玖元伍角陆分"));

    QTemporaryDir dir;
    const QString pdf = dir.filePath("cgjh.pdf");
    ASSERT_TRUE(rep.exportPdf(pdf));
    // A PDF over 1000 bytes is taken as a real render.
    EXPECT_GT(QFileInfo(pdf).size(), 1000);

    // A template in the report folder replaces the built-in layout.
    QDir(program().dir()).mkpath("report");
    QFile f(program().dir() + "/report/cgjh.html");
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    // Placeholders in double braces are replaced by the report variables.
    f.write(QString("<html><body>{{ghsName}}/{{yf}}</body></html>").toUtf8());
    f.close();
    TFReport fromFile = w->documentReport();
    EXPECT_EQ(fromFile.html().contains("华纳唱片/壹仟贰佰伍拾玖元伍角陆分"), true);
    EXPECT_TRUE(fromFile.usedTemplateFile());
    // The template the program ships renders the same document.
    QFile::remove(f.fileName());
    ASSERT_TRUE(QFile::copy(TF_SOURCE_DIR "/resources/program/report/cgjh.html", f.fileName()));
    TFReport shipped = w->documentReport();
    const QString shippedHtml = shipped.html();
    EXPECT_TRUE(shipped.usedTemplateFile()) << shipped.lastError().toStdString();
    EXPECT_TRUE(shippedHtml.contains("壹仟元伍角"));
    EXPECT_TRUE(shippedHtml.contains("1,234.56"));

    // Print: the print dialog, cancelled, prints nothing; the skip flag keeps the document.
    ui->choosePrint(false);
    // Cancelling the print dialog sets the skip flag to 1; reactivating resets it to 0 without
    // starting a new document, so the lines and the supplier stay.
    w->btnPrin_WClick();
    EXPECT_EQ(ui->texts("print").size(), 1);
    EXPECT_EQ(w->skipFlag(), "1");
    w->reactivate();
    EXPECT_EQ(w->skipFlag(), "0");
    EXPECT_EQ(w->lineCount(), 2);
    EXPECT_EQ(w->partnerSn(), "100002");
}

TEST_F(ReceiptWindowTest, BarcodeLabelQueueAndGridMenu)
{
    TF_Cgjh* w = openReceipt();
    // prepareGridMenu refreshes the enabled states and the toggle's caption before the menu shows.
    w->prepareGridMenu();
    // No lines yet, so modify is disabled.
    EXPECT_FALSE(child<QAction>(w->gridMenu(), "btnRModi")->isEnabled());
    EXPECT_EQ(w->barcodeToggleAction()->text(), "隐藏条码输入面板(&Z)");
    w->barcodeToggleAction()->trigger();
    EXPECT_FALSE(w->barcodePanel()->isVisible());
    w->prepareGridMenu();
    EXPECT_EQ(w->barcodeToggleAction()->text(), "显示条码输入面板(&Z)");
    // The toggle is the menu's last action.
    EXPECT_EQ(w->gridMenu()->actions().last(), w->barcodeToggleAction());
    w->barcodeToggleAction()->trigger();
    EXPECT_TRUE(w->barcodePanel()->isVisible());

    scan(w, "6901");
    w->prepareGridMenu();
    EXPECT_TRUE(child<QAction>(w->gridMenu(), "btnRModi")->isEnabled());
    // Windows not built yet stay disabled.
    EXPECT_FALSE(child<QAction>(w->gridMenu(), "btnRGhsZw")->isEnabled());

    // Adding the same goods to the label queue twice leaves one jxc_tm row for G1, but completion
    // is reported each time.
    child<QAction>(w->printMenu(), "btnPrin_Z")->trigger();
    child<QAction>(w->printMenu(), "btnPrin_Z")->trigger();
    EXPECT_EQ(count("jxc_tm", "g_sn=?", {G1}), 1);
    EXPECT_EQ(ui->texts("notice"), QStringList({"商品条码添加操作执行完毕！", "商品条码添加操作执行完毕！"}));
    EXPECT_EQ(w->skipFlag(), "1");
}

TEST_F(ReceiptWindowTest, SupplierPanelFiltersRecentAndChoice)
{
    addSupplier("100002", "华纳唱片", "HNCP", "021-5555", "上海徐汇");
    addSupplier("100003", "星光音像", "XGYX", "010-1234", "北京");
    // The final true marks 100004 as disabled, so it never appears in the lists.
    addSupplier("100004", "停用供货商", "TYGHS", "5555", "北京", true);
    TF_Cgjh* w = openReceipt();
    PartnerPanel* panel = w->partnerPanel();
    // The button beside the box lists every supplier, not only the default one it names.
    click(w, "btnSeleGhs");
    ASSERT_TRUE(panel->isVisible());
    // The default supplier plus 100002 and 100003 make 3 rows.
    EXPECT_EQ(panel->allGrid()->rowCount(), 3);
    key(w, Qt::Key_Escape);
    auto* box = child<QLineEdit>(w, "tghs");
    box->setText("华纳");
    // Releasing a key in the name box opens the panel filtered by its text.
    QTest::keyRelease(box, Qt::Key_A);
    ASSERT_TRUE(panel->isVisible());
    EXPECT_EQ(panel->allGrid()->rowCount(), 1);
    EXPECT_EQ(panel->allQuery().rowCount(), 1); // the filter runs in the shared query
    const struct {
        const char* typed;
        int rows;
    } cases[] = {{"hncp", 1}, {"5555", 1}, {"北京", 1}, {"100003", 1}, {"供货商", 1}, {"", 3}, {"无此", 0}};
    // The key matches the pinyin code case-insensitively, the phone, the address, the code and the
    // name; 北京 and 供货商 each find one enabled supplier because the disabled one is left out, and an
    // empty key shows all three.
    for (const auto& c : cases) {
        child<QLineEdit>(panel, "tkey")->setText(c.typed);
        EXPECT_EQ(panel->allGrid()->rowCount(), c.rows) << c.typed;
    }

    // Esc hides the panel, not the window.
    key(w, Qt::Key_Escape);
    EXPECT_FALSE(panel->isVisible());
    EXPECT_TRUE(w->isVisible());

    // Choosing: the name, the code and the balance panel.
    click(w, "btnSeleGhs");
    child<QLineEdit>(panel, "tkey")->setText("星光");
    // locate gives the row of 100003 in the shared query.
    panel->allGrid()->setCurrentRow(panel->allQuery().locate("ghs_sn", "100003"));
    click(panel, "btnGhsOK");
    EXPECT_FALSE(panel->isVisible());
    EXPECT_EQ(box->text(), "星光音像");
    EXPECT_EQ(w->partnerSn(), "100003");
    EXPECT_TRUE(w->balancePanel()->isVisible());
    // Choosing a supplier other than the default shows its balance panel, with both figures at 0
    // for this new supplier.
    EXPECT_EQ(text(w, "urlYfje"), "0 元");
    EXPECT_EQ(text(w, "urlWfje"), "0 元");

    // The default supplier hides the balance panel.
    w->choosePartner(Supplier, "普通供货商");
    EXPECT_FALSE(w->balancePanel()->isVisible());

    // The recent tab: suppliers with receipts in the ledger, latest first.
    auto* pages = child<QTabWidget>(panel, "cxPageControl1");
    EXPECT_EQ(pages->tabText(1), "最近往来供货商");
    EXPECT_EQ(panel->recentGrid()->rowCount(), 0);
    // Two saves, 100003 first and 100002 second, so 100002 is the latest.
    for (const char* sn : {"100003", "100002"}) {
        w->choosePartner(sn, "x");
        // The save check reads the name box, so the real name replaces the placeholder passed to
        // choosePartner.
        child<QLineEdit>(w, "tghs")->setText(sn == QString("100003") ? "星光音像" : "华纳唱片");
        scan(w, "6901");
        ui->answerYes();
        ASSERT_TRUE(w->btnOKClick());
    }
    // The saves and the next documents never ran the hidden page's statement.
    EXPECT_FALSE(F_DataModule->query("Q_GhsxxLs").isActive());
    EXPECT_FALSE(F_DataModule->query("Q_Ghsxx").isActive());
    click(w, "btnSeleGhs");
    pages->setCurrentIndex(1);
    child<QLineEdit>(panel, "tkey")->clear();
    // The recent page runs its statement only when shown, and lists both suppliers latest first.
    ASSERT_EQ(panel->recentGrid()->rowCount(), 2);
    EXPECT_EQ(panel->recentGrid()->value(0, "ghs_sn").toString(), "100002");
    EXPECT_EQ(panel->recentGrid()->value(1, "ghs_sn").toString(), "100003");
    child<QLineEdit>(panel, "tkey")->setText("星光");
    EXPECT_EQ(panel->recentGrid()->rowCount(), 1);
    // After filtering by 星光, the first shown row is 100003's.
    panel->recentGrid()->setCurrentRow(panel->recentGrid()->shownRows().first());
    panel->confirm();
    EXPECT_EQ(w->partnerSn(), "100003");
}

TEST_F(ReceiptWindowTest, RecentSuppliersAreThoseWithReceiptsLatestFirst)
{
    addSupplier("100002", "华纳唱片", "HNCP", "1", "上海");
    addSupplier("100003", "星光音像", "XGYX", "2", "北京");
    addSupplier("100004", "停用供货商", "TYGHS", "3", "北京", true);
    addSupplier("100005", "只有销售", "ZYXS", "4", "北京");
    // Each call adds one jxc_goodslist row for G1 under a document kind, number and partner.
    auto ledger = [&](const char* kind, const char* number, const char* partner) {
        db().execSql("insert into jxc_goodslist (gl_flag,gl_djh,g_sn,ghs_sn) values (?,?,?,?)",
                     {kind, number, G1, partner});
    };
    ledger("cj", "CJ260301010001", "100002");
    ledger("cj", "CJ260310010001", "100003");
    ledger("cj", "CJ260305010001", "100002");
    ledger("cj", "CJ260312010001", "100004"); // forbidden: not listed
    ledger("xs", "XS260314010001", "100005"); // a sale's partner code: not a receipt
    ledger("cj", "", "100005");               // no number: not counted
    TF_Cgjh* w = openReceipt();
    click(w, "btnSeleGhs");
    child<QTabWidget>(w->partnerPanel(), "cxPageControl1")->setCurrentIndex(1);
    TFGrid* recent = w->partnerPanel()->recentGrid();
    // Of the six rows, only those of 100002 and 100003 count; 100003's CJ260310 is later than both
    // of 100002's numbers, so it comes first.
    ASSERT_EQ(recent->rowCount(), 2);
    EXPECT_EQ(recent->value(0, "ghs_sn").toString(), "100003");
    EXPECT_EQ(recent->value(1, "ghs_sn").toString(), "100002");
    // A supplier is listed once, with its latest number: 260305 over 260301.
    EXPECT_EQ(recent->value(1, "djh").toString(), "CJ260305010001");
}

TEST_F(ReceiptWindowTest, SupplierPanelKeysOpenTheSupplierDialogs)
{
    TF_Cgjh* w = openReceipt();
    // F8 whether or not the panel shows.
    ui->onDialog([](QDialog* d) {
        EXPECT_EQ(d->objectName(), "TF_Ghsgl_Add");
        return QDialog::Rejected;
    });
    key(w, Qt::Key_F8);
    // F9 with the panel shown: the supplier modify dialog on the current supplier.
    click(w, "btnSeleGhs");
    ui->onDialog([](QDialog* d) {
        EXPECT_EQ(d->objectName(), "TF_Ghsgl_Modi");
        return QDialog::Rejected;
    });
    key(w, Qt::Key_F9);
    // Exactly the two supplier dialogs were opened.
    EXPECT_EQ(ui->texts("dialog").size(), 2);
    EXPECT_EQ(ui->unexpected(), 0);
}

TEST_F(ReceiptWindowTest, AccountPanelFollowsTheFocusAndTheSetting)
{
    TF_Cgjh* w = openReceipt();
    w->activateWindow();
    child<QWidget>(w, "tsfje")->setFocus();
    // processEvents delivers the focus change before the panel is checked.
    QApplication::processEvents();
    EXPECT_TRUE(w->accountPanel()->isVisible());
    child<QWidget>(w, "tnote")->setFocus();
    QApplication::processEvents();
    EXPECT_FALSE(w->accountPanel()->isVisible());
    // With OptCashBank False, the panel stays hidden even when the paid box has focus.
    OptCashBank = "False";
    child<QWidget>(w, "tsfje")->setFocus();
    QApplication::processEvents();
    EXPECT_FALSE(w->accountPanel()->isVisible());
}

// The barcode panel floats over the lines' rows only: with the account bar shown below the
// lines, and in a smaller window, it covers neither the lines' footer nor the totals, the
// note or the bar.
TEST_F(ReceiptWindowTest, BarcodePanelCoversNeitherTheTotalsNorTheAccountBar)
{
    TF_Cgjh* w = openReceipt();
    w->activateWindow();
    QWidget* panel = w->barcodePanel();
    // Each widget's rectangle in window coordinates, its top-left mapped through its parents.
    const auto rect = [w](QWidget* x) { return QRect(x->mapTo(w, QPoint(0, 0)), x->size()); };
    child<QWidget>(w, "tsfje")->setFocus();
    QApplication::processEvents();
    ASSERT_TRUE(w->accountPanel()->isVisible());
    // Checked at the window's own size and again at 700 x 420.
    for (const QSize& size : {w->size(), QSize(700, 420)}) {
        w->resize(size);
        QApplication::processEvents();
        ASSERT_TRUE(panel->isVisible());
        EXPECT_TRUE(rect(w->linesGrid()->view()).contains(panel->geometry())) << size.width();
        QList<QWidget*> around{w->linesGrid()->findChild<QWidget*>("gridFooter"), w->accountPanel()};
        for (const char* name : {"yfje", "tsfje", "tnote", "comUser"})
            around << child<QWidget>(w, name);
        for (QWidget* x : around)
            EXPECT_FALSE(rect(x).intersects(panel->geometry())) << x->objectName().toStdString() << " " << size.width();
    }
}

TEST_F(ReceiptWindowTest, MainWindowCommandOpensTheReceipt)
{
    // The shell command for btn_Menu1_Btn1 names TF_Cgjh, a class the registry can build.
    const ShellCommand* c = shellCommandForControl("btn_Menu1_Btn1");
    ASSERT_NE(c, nullptr);
    EXPECT_EQ(c->windowClass, "TF_Cgjh");
    EXPECT_TRUE(WindowRegistry::instance().has(c->windowClass));
    ui->onDialog([](QDialog* d) {
        EXPECT_EQ(d->objectName(), "TF_Cgjh");
        EXPECT_EQ(d->findChild<QLabel*>("jsn")->text(), "CJ260315010001");
        return QDialog::Rejected;
    });
    // show returns the dialog's exec result, here the handler's Rejected.
    EXPECT_EQ(WindowRegistry::instance().show(c->windowClass), QDialog::Rejected);
}

TEST_F(ReceiptWindowTest, LaterWindowsOpenWithTheHandOffUnderTheirRights)
{
    addSupplier("100002", "华纳唱片", "HNCP", "021-5555", "上海");
    TF_Cgjh* w = openReceipt();
    QAction* zw = child<QAction>(w->detailMenu(), "btnGhsZw");
    // aboutToShow re-checks which target windows are registered, and TF_WlzwGhs is not yet one of
    // them.
    Q_EMIT w->detailMenu()->aboutToShow();
    EXPECT_FALSE(zw->isEnabled()); // not built yet

    // Registering a plain QDialog under that class enables the command.
    WindowRegistry::instance().add("TF_WlzwGhs", [] { return new QDialog; });
    Q_EMIT w->detailMenu()->aboutToShow();
    EXPECT_TRUE(zw->isEnabled());
    w->choosePartner("100002", "华纳唱片");
    // While the supplier-accounts window is open, the hand-off globals carry the caller, the
    // supplier's name and its code; they are cleared once it closes, and a key changed inside it
    // does not alter the receipt's supplier.
    ui->onDialog([](QDialog*) {
        EXPECT_EQ(HandoffCaller, "cgjh1");
        EXPECT_EQ(HandoffDocKind, "华纳唱片");
        EXPECT_EQ(HandoffKey, "100002");
        HandoffKey = "100001"; // whatever the window does with it
        return QDialog::Rejected;
    });
    zw->trigger();
    EXPECT_EQ(HandoffCaller, "");
    EXPECT_EQ(HandoffDocKind, "");
    EXPECT_EQ(w->partnerSn(), "100002"); // the receipt keeps its supplier

    // The role's right guards the command here as on the main window.
    db().execSql("update jxc_role set cggl='1100000' where r_sn=?", {CurrentRoleSn});
    child<QAction>(w->detailMenu(), "btnFkMx")->trigger();
    EXPECT_EQ(ui->lastText("info"), refusalText(Command::SupplierAccounts));
    EXPECT_EQ(ui->texts("dialog").size(), 1);
    EXPECT_EQ(ui->unexpected(), 0);
}

TEST_F(ReceiptWindowTest, LinesExportToAWorkbook)
{
    TF_Cgjh* w = openReceipt();
    scan(w, "6901");
    QTemporaryDir dir;
    const QString path = dir.filePath("cgjh.xlsx");
    ui->chooseFile(path);
    // The chosen path receives the receipt's lines as a workbook.
    child<QAction>(w->inOutMenu(), "btnExport")->trigger();
    EXPECT_TRUE(QFileInfo(path).size() > 0);
    EXPECT_FALSE(child<QWidget>(w, "btnInOut")->isVisible()); // the button itself stays hidden
}
