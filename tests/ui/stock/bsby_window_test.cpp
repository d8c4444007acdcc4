/*
 * Runs the loss/overflow report window through its goods picker, quantity dialog, line dialog,
 * save preview, close prompts, query tab and prints. The fixture adds goods G3 with stock in both
 * warehouses. The pick and confirmPreview helpers queue answers with ui->onDialog before the
 * button that opens the modal dialog is pressed. Nested onDialog calls answer a dialog opened from
 * inside another one. Tests then read back the lines in jxc_bssp or jxc_bysp, the stock and
 * expense rows, the log text and the next document number.
 */
#include "docwindowtest.h"
#include "logic/core/datamodule.h"
#include "ui/blocks/querypanel.h"
#include "ui/stock/bsby.h"
#include "ui/stock/stock_windows.h"

#include <QCheckBox>
#include <QDateEdit>
#include <QTabWidget>

namespace {

const QString G3 = QStringLiteral("10000003");
// BS1 is the first loss number the window shows on the test day. Switching to overflow changes the
// prefix to BY, and a new date changes the date part, as the first test checks.
const QString BS1 = QStringLiteral("BS260315010001");

// G3 (preset purchase price 12) has 5 in the main warehouse at cost 10 and 4 in the second;
// the discount goods "00000000" has a stock row too, which the picker never offers.
class LossOverflowWindowTest : public DocWindowTest {
protected:
    void SetUp() override
    {
        DocWindowTest::SetUp();
        registerStockWindows();
        // g_kc 9 equals the 5 + 4 stocked below, and the preview shows it as the current stock.
        // g_jj 12 is the price every amount uses: 2 × 12 = 24, 3 × 12 = 36, 4 × 12 = 48.
        db().execSql("insert into jxc_goods (g_sn,g_name,g_jm,dw_name,g_jj,g_sj,g_kc,g_jy) "
                     "values (?,'测试蓝光','CSLG','片',12,20,9,0)",
                     {G3});
        // The bound values fill the placeholders left to right: G3 in the main warehouse, G3 in
        // the second, then the discount goods in the main warehouse.
        db().execSql("insert into jxc_kcsp (kc_sl,kc_cbj,kc_xssl,g_sn,ck_sn) values (5,10,0,?,?),(4,10,0,?,?),"
                     "(1,0,0,'00000000',?)",
                     {G3, MainWh, G3, SecondWh, MainWh});
    }

    TF_Bsby* open() { return openWindow<TF_Bsby>("TF_Bsby"); }

    // Picks goods of the list tab with the quantity (and note) typed, then confirms the picker.
    void pick(TF_Bsby* w, const QList<QStringList>& picks)
    {
        // picks is copied into the handler, which runs while btnAddOldClick below has the picker
        // open.
        ui->onDialog([&, picks](QDialog* d) {
            auto* p = qobject_cast<TF_Bsby_Add*>(d);
            EXPECT_NE(p, nullptr);
            for (const QStringList& pick : picks) {
                TFGrid* g = p->goodsGrid(GoodsPicker::GoodsPage);
                // The last matching row is selected. If no row matches, the current row stays as
                // it was.
                for (int r = 0; r < g->rowCount(); ++r)
                    if (g->value(r, "g_sn").toString() == pick.at(0))
                        g->setCurrentRow(r);
                // The quantity answer is queued before chooseGoods opens that dialog. The note,
                // pick.at(2), is typed only when the pick gives one.
                ui->onDialog([pick](QDialog* q) {
                    EXPECT_EQ(q->objectName(), "TF_Bsby_Sele");
                    type(q, "tsl", pick.at(1));
                    if (pick.size() > 2)
                        type(q, "tnote", pick.at(2));
                    click(q, "btnOK");
                    return q->result();
                });
                p->chooseGoods();
            }
            // The picker is confirmed once, after all picks. Its result goes back to the code that
            // opened it.
            p->btnOKClick();
            return d->result();
        });
        w->btnAddOldClick();
    }

    // The confirmation preview answered with its OK button, its total and rows kept.
    void confirmPreview(QString* total = nullptr, QStringList* rows = nullptr, const char* caption = "报损确认")
    {
        // [=] copies the pointers, so total and rows must still exist when the handler runs.
        // Callers pass locals and call btnOKClick in the same scope.
        ui->onDialog([=](QDialog* d) {
            auto* c = qobject_cast<TF_Bsby_Confirm*>(d);
            EXPECT_NE(c, nullptr);
            EXPECT_EQ(d->windowTitle(), QString::fromUtf8(caption));
            if (total)
                *total = c->totalText();
            // Each preview row is stored as code|current stock|stock after, e.g. G3|9|7 for a loss
            // of 2.
            if (rows)
                for (int r = 0; r < c->grid()->rowCount(); ++r)
                    *rows << QStringList({c->grid()->value(r, "g_sn").toString(),
                                          c->grid()->value(r, "tmp_currkc").toString(),
                                          c->grid()->value(r, "tmp_kc").toString()})
                                 .join('|');
            click(d, "btnOK");
            return d->result();
        });
    }
};

} // namespace

TEST_F(LossOverflowWindowTest, OpeningAndTheKindSetUpTheReport)
{
    TF_Bsby* w = open();
    EXPECT_EQ(w->windowTitle(), "商品报损/报溢");
    EXPECT_EQ(text(w, "lblTitle"), "商品报损");
    EXPECT_EQ(text(w, "lblDate"), "报损日期：");
    EXPECT_EQ(text(w, "gldjh"), BS1);
    EXPECT_EQ(child<QComboBox>(w, "comCk")->currentText(), "主仓库");
    EXPECT_EQ(child<QComboBox>(w, "comUser")->currentText(), "张三");
    // The edit, delete and print buttons stay hidden while the document has no lines. A later test
    // sees btnModi appear after a pick.
    for (const char* hidden : {"btnModi", "btnDel", "btnPrin"})
        EXPECT_FALSE(child<QWidget>(w, hidden)->isVisible()) << hidden;

    // Index 1 switches to overflow: the title, the date label and the BY prefix follow. Setting
    // the date after that renumbers with the new date.
    child<QComboBox>(w, "comDjlx")->setCurrentIndex(1);
    EXPECT_EQ(text(w, "lblTitle"), "商品报溢");
    EXPECT_EQ(text(w, "lblDate"), "报溢日期：");
    EXPECT_EQ(text(w, "gldjh"), "BY260315010001");
    child<QDateEdit>(w, "dateCg")->setDate(QDate(2026, 4, 2));
    EXPECT_EQ(text(w, "gldjh"), "BY260402010001");
}

TEST_F(LossOverflowWindowTest, PickerOffersTheWarehouseStockAndTakesNegativeQuantities)
{
    TF_Bsby* w = open();
    ui->onDialog([&](QDialog* d) {
        auto* p = static_cast<TF_Bsby_Add*>(d);
        EXPECT_EQ(d->windowTitle(), "增加商品(商品报损)");
        TFGrid* g = p->goodsGrid(GoodsPicker::GoodsPage);
        QStringList listed;
        for (int r = 0; r < g->rowCount(); ++r)
            listed << g->value(r, "g_sn").toString();
        EXPECT_EQ(listed, (QStringList{G1, G3}));
        g->setCurrentRow(0);
        // A quantity of 0 is refused. The handler checks that the dialog did not accept and then
        // rejects it itself, and the picker shows the message checked after chooseGoods.
        ui->onDialog([](QDialog* q) {
            EXPECT_EQ(q->windowTitle(), "商品信息(商品报损)");
            type(q, "tsl", "0");
            click(q, "btnOK");
            EXPECT_NE(q->result(), QDialog::Accepted);
            return int(QDialog::Rejected);
        });
        p->chooseGoods();
        EXPECT_EQ(ui->lastText(), "数量不能为0，重新输入！");
        // Confirming the picker with nothing chosen writes no line, as the count below shows.
        p->btnOKClick();
        return d->result();
    });
    w->btnAddOldClick();
    EXPECT_EQ(count("jxc_bssp"), 0);

    // A negative quantity is accepted for a loss. Once lines exist, the kind combo is locked while
    // the warehouse can still change.
    pick(w, {{G3, "-3", "多出"}, {G1, "2"}});
    EXPECT_EQ(w->lineCount(), 2);
    EXPECT_EQ(scalar("select bs_note from jxc_bssp where g_sn=?", {G3}), "多出");
    EXPECT_TRUE(child<QWidget>(w, "btnModi")->isVisible());
    EXPECT_FALSE(child<QWidget>(w, "comDjlx")->isEnabled());
    EXPECT_TRUE(child<QWidget>(w, "comCk")->isEnabled());
}

TEST_F(LossOverflowWindowTest, SaveChecksThenConfirmsInThePreview)
{
    TF_Bsby* w = open();
    // The checks run in a fixed order: goods lines first, then the handler, then the warehouse.
    // Each failure returns false and shows its message.
    EXPECT_FALSE(w->btnOKClick());
    EXPECT_EQ(ui->lastText(), "请选择商品！");
    pick(w, {{G3, "2"}});
    child<QComboBox>(w, "comUser")->setCurrentIndex(-1);
    EXPECT_FALSE(w->btnOKClick());
    EXPECT_EQ(ui->lastText(), "请选择经办人！");
    child<QComboBox>(w, "comUser")->setCurrentIndex(0);
    child<QComboBox>(w, "comCk")->setCurrentIndex(-1);
    EXPECT_FALSE(w->btnOKClick());
    EXPECT_EQ(ui->lastText(), "请选择仓库！");
    child<QComboBox>(w, "comCk")->setCurrentIndex(0);

    // Esc in the preview, then No to the question: nothing is written, the lines stay.
    ui->onDialog([](QDialog* d) {
        click(d, "btnExit");
        return d->result();
    });
    EXPECT_FALSE(w->btnOKClick());
    confirmPreview();
    ui->answerNo();
    EXPECT_FALSE(w->btnOKClick());
    EXPECT_EQ(count("jxc_bsd"), 0);
    EXPECT_EQ(w->lineCount(), 1);

    QString total;
    QStringList rows;
    // A loss of 2 G3 at 12 totals 24. The main warehouse goes 5 → 3, g_kc goes 9 → 7 and a -24
    // expense is written. The number then moves to ...0002 and the lines are cleared.
    confirmPreview(&total, &rows);
    ui->answerYes();
    ASSERT_TRUE(w->btnOKClick());
    EXPECT_EQ(ui->lastText("question"), "单据保存后不能修改！是否确认？");
    EXPECT_EQ(total, "￥24.00");
    EXPECT_EQ(rows, QStringList{G3 + "|9|7"});   // the goods' total over both warehouses
    EXPECT_EQ(ui->lastText("notice"), "信息已成功保存！");
    EXPECT_EQ(stockQty(MainWh, G3), Money(3));
    EXPECT_EQ(goods("g_kc", G3), Money(7));
    EXPECT_EQ(money("select fy_je from jxc_yyfy"), Money(-24));
    EXPECT_EQ(lastLog(), "增加商品报损单" + BS1 + "，共1种商品");
    EXPECT_EQ(text(w, "gldjh"), "BS260315010002");
    EXPECT_EQ(w->lineCount(), 0);
}

TEST_F(LossOverflowWindowTest, AnOverflowSavedOffersANewLossReport)
{
    TF_Bsby* w = open();
    child<QComboBox>(w, "comDjlx")->setCurrentIndex(1);
    pick(w, {{G3, "2"}});
    // The line dialog changes the quantity and the amount follows.
    ui->onDialog([](QDialog* d) {
        EXPECT_EQ(d->objectName(), "TF_Bsby_Modi");
        EXPECT_EQ(child<QLineEdit>(d, "tsl")->text(), "2");
        type(d, "tsl", "3");
        type(d, "tnote", "盘盈");
        click(d, "btnOK");
        return d->result();
    });
    w->btnModiClick();
    EXPECT_EQ(money("select by_zje from jxc_bysp"), Money(36));
    EXPECT_EQ(scalar("select by_note from jxc_bysp"), "盘盈");

    QString total;
    confirmPreview(&total, nullptr, "报溢确认");
    ui->answerYes();
    ASSERT_TRUE(w->btnOKClick());
    EXPECT_EQ(total, "￥36.00");
    // After the overflow save, main stock is 5 + 3 = 8. The window goes back to loss with its kind
    // unlocked and shows BS1, since no loss has been saved that day.
    EXPECT_EQ(scalar("select fy_lx||fy_sc from jxc_yyfy"), "商品报溢收入收入");
    EXPECT_EQ(stockQty(MainWh, G3), Money(8));
    EXPECT_EQ(child<QComboBox>(w, "comDjlx")->currentIndex(), 0);
    EXPECT_TRUE(child<QWidget>(w, "comDjlx")->isEnabled());
    EXPECT_EQ(text(w, "gldjh"), BS1);
}

TEST_F(LossOverflowWindowTest, ClosingAsksAndKeepsTheWindowUnlessSavedOrDropped)
{
    TF_Bsby* w = open();
    pick(w, {{G1, "1"}});
    // Cancel to the close question keeps the window open, with its lines.
    ui->answerCancel();
    w->reject();
    EXPECT_TRUE(w->isVisible());
    // Yes, then Esc in the preview: not saved, so the window stays with its lines.
    ui->answerYes();
    ui->onDialog([](QDialog* d) {
        click(d, "btnExit");
        return d->result();
    });
    w->reject();
    EXPECT_TRUE(w->isVisible());
    EXPECT_EQ(count("jxc_bssp"), 1);
    // Deleting with Yes clears the lines, hides the line buttons and unlocks the kind.
    ui->answerYes();
    w->btnDelClick();
    EXPECT_EQ(count("jxc_bssp"), 0);
    EXPECT_FALSE(child<QWidget>(w, "btnModi")->isVisible());
    EXPECT_TRUE(child<QWidget>(w, "comDjlx")->isEnabled());
    pick(w, {{G1, "1"}});
    // No to the save question drops the lines and closes the window.
    ui->answerNo();
    w->reject();
    EXPECT_EQ(ui->lastText("question"), "当前单据还未保存，是否保存？");
    EXPECT_EQ(count("jxc_bssp"), 0);
    EXPECT_FALSE(w->isVisible());
}

TEST_F(LossOverflowWindowTest, QueryTabKindsAndTheStocktakeFilter)
{
    TF_Bsby* first = open();
    pick(first, {{G3, "1"}});
    confirmPreview();
    ui->answerYes();
    ASSERT_TRUE(first->btnOKClick());
    // A stocktake's report of the same day.
    db().execSql("insert into jxc_bsd (gl_djh,ck_sn,bs_bsrq,u_sn,bs_note,a_name) "
                 "values ('BS260315000009',?,'2026-03-15',?,'盘点库存报损','admin')",
                 {MainWh, Handler});
    first->hide();

    // The caller "yyfx" opens the window on the query tab. The grid lists only BS1 until the
    // stocktake filter is set.
    HandoffCaller = "yyfx";
    TF_Bsby* w = open();
    EXPECT_EQ(w->tabs()->currentIndex(), TF_Bsby::QueryTab);
    QueryPanel* p = w->queryPanel();
    ASSERT_EQ(p->mainGrid()->rowCount(), 1);
    EXPECT_EQ(p->mainGrid()->value(0, "gl_djh").toString(), BS1);
    EXPECT_EQ(p->mainGrid()->columns().first().caption, "报损单号");

    ui->onDialog([](QDialog* d) {
        EXPECT_EQ(d->windowTitle(), "库存报损查询");
        EXPECT_EQ(child<QComboBox>(d, "comCk")->currentText(), "所有仓库");
        EXPECT_EQ(child<QComboBox>(d, "comUser")->currentText(), "所有经办人");
        auto* box = child<QCheckBox>(d, "cbPd");
        EXPECT_EQ(box->text(), "只查询盘点报损商品");
        box->setChecked(true);
        click(d, "btnOK");
        return d->result();
    });
    // This button opens the advanced query. Checking cbPd leaves only the stocktake report.
    w->btn_DeleClick();
    ASSERT_EQ(p->mainGrid()->rowCount(), 1);
    EXPECT_EQ(p->mainGrid()->value(0, "gl_djh").toString(), "BS260315000009");
    // The view buttons keep the advanced filter.
    p->setCurrentView(TF_Bsby::Details);
    // The details view keeps the filter, and the stocktake report has no lines, so the grid is
    // empty.
    EXPECT_EQ(p->mainGrid()->rowCount(), 0);   // the stocktake's report has no lines

    // comType index 1 shows overflow reports: column 1 is headed 报溢单号, and none have been saved.
    child<QComboBox>(w, "comType")->setCurrentIndex(1);
    EXPECT_EQ(p->mainGrid()->columns().at(1).caption, "报溢单号");
    EXPECT_EQ(p->mainGrid()->rowCount(), 0);
}

TEST_F(LossOverflowWindowTest, PrintsNeedLinesAndSavedReportsPreviewFromTheQueryTab)
{
    TF_Bsby* w = open();
    // With no lines, neither print button produces a print or a dialog.
    w->btnPrin_WClick();
    w->btnPrin_XClick();
    EXPECT_EQ(ui->texts("print").size(), 0);
    EXPECT_EQ(ui->texts("dialog").size(), 0);

    pick(w, {{G3, "2"}});
    ui->choosePrint(false);
    w->btnPrin_WClick();
    EXPECT_EQ(ui->texts("print").size(), 1);
    QStringList previews;
    const auto previewed = [&](QDialog* d) {
        previews << d->windowTitle();
        return int(QDialog::Rejected);
    };
    // The preview dialog is recorded by its title and rejected.
    ui->onDialog(previewed);
    w->btnPrin_XClick();
    EXPECT_EQ(previews.size(), 1);

    confirmPreview();
    ui->answerYes();
    ASSERT_TRUE(w->btnOKClick());
    w->tabs()->setCurrentIndex(TF_Bsby::QueryTab);
    ASSERT_EQ(w->queryPanel()->mainGrid()->rowCount(), 1);
    ui->onDialog(previewed);
    // After a save, the query tab previews the saved report.
    w->btn_ChaKanClick();
    EXPECT_EQ(previews.size(), 2);
    // The list print of the view: its title follows the kind.
    EXPECT_EQ(w->queryPanel()->listReport(0).variables().value("title").toString(), "商品报损单据表");
    EXPECT_EQ(ui->unexpected(), 0);
}

// The quantity dialog and the line dialog answer Enter as the transfer's do: Enter in the
// quantity box goes on to the note, Enter in the note (the last box) confirms as F5 does.
TEST_F(LossOverflowWindowTest, EnterInTheNoteConfirmsThePickAndTheLine)
{
    // Types the quantity and the note, each ended with Enter: the first goes on to the note,
    // the second closes the dialog.
    const auto answer = [](QDialog* d, const char* quantity, const char* note) {
        // Each box gets the focus first so that Return goes to that box.
        const auto enter = [d](const char* box) {
            auto* w = child<QWidget>(d, box);
            w->setFocus();
            QTest::keyClick(w, Qt::Key_Return);
        };
        type(d, "tsl", quantity);
        // Return in the quantity box moves the focus to the note and keeps the dialog open.
        enter("tsl");
        EXPECT_TRUE(d->isVisible());
        EXPECT_EQ(QApplication::focusWidget(), child<QWidget>(d, "tnote"));
        type(d, "tnote", note);
        // Return in the note closes the dialog with its answer.
        enter("tnote");
        EXPECT_FALSE(d->isVisible());
        return d->result();
    };
    TF_Bsby* w = open();
    ui->onDialog([&](QDialog* d) {
        auto* p = qobject_cast<TF_Bsby_Add*>(d);
        TFGrid* g = p->goodsGrid(GoodsPicker::GoodsPage);
        for (int r = 0; r < g->rowCount(); ++r)
            if (g->value(r, "g_sn").toString() == G3)
                g->setCurrentRow(r);
        ui->onDialog([&](QDialog* q) {
            EXPECT_EQ(q->objectName(), "TF_Bsby_Sele");
            return answer(q, "-2", "破损");
        });
        p->chooseGoods();
        EXPECT_EQ(p->pickRowCount(), 1);
        p->btnOKClick();
        return d->result();
    });
    w->btnAddOldClick();
    // The picked -2 and its note reach jxc_bssp.
    EXPECT_EQ(scalar("select g_sn||':'||cast(bs_sl as integer)||':'||bs_note from jxc_bssp"), G3 + ":-2:破损");

    ui->onDialog([&](QDialog* d) {
        EXPECT_EQ(d->objectName(), "TF_Bsby_Modi");
        return answer(d, "4", "受潮");
    });
    w->btnModiClick();
    // 4 × 12 = 48 once the line dialog changes the quantity.
    EXPECT_EQ(scalar("select cast(bs_sl as integer)||':'||bs_note||':'||cast(bs_zje as integer) from jxc_bssp"),
              "4:受潮:48");
    EXPECT_EQ(ui->unexpected(), 0);
}
