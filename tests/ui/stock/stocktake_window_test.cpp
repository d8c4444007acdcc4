/*
 * Exercises the stocktake window and its dialogs: counting goods into a new or an existing sheet,
 * editing and deleting lines and sheets in the list, filtering the sheets, and the three-step
 * wizard that corrects stock to the counts. Sheets are made either through the entry dialog or
 * directly with addStocktakeLine, whose book quantity is read from stockQty at that moment. Checks
 * read jxc_kcpd, the stock tables, the monthly totals and the grids. Dialog answers are queued
 * before the button that opens the dialog. The entry dialog returns Rejected, yet the lines it
 * counted are kept, as the tests show.
 */
#include "docwindowtest.h"
#include "logic/core/datamodule.h"
#include "logic/stock/stocktake.h"
#include "ui/blocks/goodsclasstree.h"
#include "ui/blocks/querypanel.h"
#include "ui/stock/kcpd.h"
#include "ui/stock/kcpd_pd.h"
#include "ui/stock/stock_windows.h"

#include <QComboBox>
#include <QDateEdit>
#include <QGroupBox>
#include <QHeaderView>
#include <QScrollBar>
#include <QLineEdit>
#include <QTabWidget>

namespace {

// Sheet numbers for sheets made directly; SheetA carries the earlier date and is listed first.
const QString SheetA = QStringLiteral("PD260301100000");
const QString SheetB = QStringLiteral("PD260310100000");

// The fixture's shop: G1 20 in the main warehouse at 8; G2 5 in the main warehouse at 5.
class StocktakeWindowTest : public DocWindowTest {
protected:
    // Every goods goes into class 1001, and G2 gets a main-warehouse stock of 5 at cost 5, so both
    // goods can be counted in that warehouse.
    void SetUp() override
    {
        DocWindowTest::SetUp();
        registerStockWindows();
        db().execSql("insert into jxc_goodsclass (gc_sn,gc_name,gc_pid,gc_cid) values ('1001','影碟',1,2)");
        db().execSql("update jxc_goods set gc_sn='1001'");
        db().execSql("update jxc_goods set g_kc=5 where g_sn=?", {G2});
        db().execSql("insert into jxc_kcsp (kc_sl,kc_cbj,kc_xssl,g_sn,ck_sn) values (5,5,0,?,?)", {G2, MainWh});
    }

    // Each line takes the main warehouse's current stock as its book quantity, with note 月底 and
    // operator admin.
    void sheet(const QString& number, const QString& date, const QList<QPair<QString, int>>& counts)
    {
        for (const auto& [goods, counted] : counts)
            addStocktakeLine(db(), {number, goods, MainWh, date, counted, stockQty(MainWh, goods), "月底", "admin"},
                             false);
    }

    // Makes the last row with that code current and leaves the current row unchanged if no row
    // matches.
    static void selectGoods(TFGrid* g, const QString& goods)
    {
        for (int r = 0; r < g->rowCount(); ++r)
            if (g->value(r, "g_sn").toString() == goods)
                g->setCurrentRow(r);
    }

    // Reads display texts rather than values, so differences compare as strings such as "-3".
    static QStringList texts(TFGrid* g, const QString& field)
    {
        QStringList out;
        for (int r = 0; r < g->rowCount(); ++r)
            out << g->displayText(r, field);
        return out;
    }

    // Counts one goods in the entry dialog.
    static void count(TF_Kcpd_Add* d, const QString& goods, const QString& quantity)
    {
        // No question is answered here, so the goods must not be on the sheet already unless an
        // answer has been queued.
        selectGoods(d->shownGoodsGrid(), goods);
        d->btnChooseClick();
        type(d, "tsl", quantity);
        d->panelOKClick();
    }
};

} // namespace

TEST_F(StocktakeWindowTest, ANewSheetIsCountedInTheEntryDialog)
{
    auto* w = openWindow<TF_Kcpd>("TF_Kcpd");
    EXPECT_EQ(w->windowTitle(), "库存盘点");
    EXPECT_EQ(w->sheetCount(), 0);

    ui->onDialog([&](QDialog* dlg) {
        auto* d = qobject_cast<TF_Kcpd_Add*>(dlg);
        EXPECT_EQ(d->windowTitle(), "录入盘点商品");
        // The first new sheet's number. A second sheet made in the same second takes this number
        // plus one, as the end of this test shows.
        EXPECT_EQ(text(d, "lblDjh"), "PD260315103000");
        EXPECT_EQ(text(d, "lblOperator"), "admin");
        EXPECT_EQ(child<QComboBox>(d, "comCk")->currentText(), "主仓库");
        EXPECT_TRUE(child<QComboBox>(d, "comCk")->isEnabled());
        EXPECT_EQ(texts(d->goodsGrid(TF_Kcpd_Add::GoodsPage), "g_sn"), (QStringList{G1, G2}));
        // The search filters the list on name, short code or number.
        d->searchBox()->setText("cscp");
        EXPECT_EQ(texts(d->goodsGrid(TF_Kcpd_Add::GoodsPage), "g_sn"), (QStringList{G2}));
        d->searchBox()->clear();

        // The outer spaces are dropped when the line is saved and the inner one is kept, as the
        // row check below shows.
        type(d, "tnote", " 月底 盘点 ");
        selectGoods(d->shownGoodsGrid(), G1);
        d->btnChooseClick();
        EXPECT_TRUE(d->quantityPanel()->isVisibleTo(d));
        EXPECT_EQ(text(d, "tsl"), "20");   // preset with the book quantity
        type(d, "tsl", "18");
        d->panelOKClick();
        EXPECT_EQ(d->lineCount(), 1);
        // After the first line, the warehouse and the date are locked so that every line of the
        // sheet shares them.
        EXPECT_FALSE(child<QComboBox>(d, "comCk")->isEnabled());
        EXPECT_FALSE(child<QDateEdit>(d, "datePd")->isEnabled());

        // Choosing it again asks; No leaves the sheet as it is, Yes edits the one line.
        ui->answerNo();
        selectGoods(d->shownGoodsGrid(), G1);
        d->btnChooseClick();
        EXPECT_EQ(ui->lastText("question"), "\"测试影碟\"在仓库\"主仓库\"中已经存在，是否要修改盘点数量?");
        EXPECT_FALSE(d->quantityPanel()->isVisibleTo(d));
        ui->answerYes();
        d->btnChooseClick();
        EXPECT_EQ(text(d, "tsl"), "18");
        type(d, "tsl", "17");
        d->panelOKClick();
        count(d, G2, "6");
        EXPECT_EQ(d->lineCount(), 2);

        // Deleting a line keeps warehouse and date fixed.
        ui->answerYes();
        d->lineGrid()->setCurrentRow(1);
        d->btnDelClick();
        EXPECT_EQ(ui->lastText("question"), "您确定要删除当前选中的商品吗！");
        EXPECT_EQ(ui->lastQuestionButtons(), UiServices::Buttons::YesNoDefaultNo);
        EXPECT_EQ(d->lineCount(), 1);
        EXPECT_FALSE(child<QComboBox>(d, "comCk")->isEnabled());
        return int(QDialog::Rejected);
    });
    // The dialog opens in add mode. It returns Rejected, yet the counted line stays saved.
    w->btnAddSheetClick();
    EXPECT_EQ(HandoffMode, "add");

    EXPECT_EQ(scalar("select count(*) from jxc_kcpd"), "1");
    // G2's line was deleted, so one row remains, holding the edited count of 17 against the book
    // quantity of 20.
    EXPECT_EQ(scalar("select gl_djh||'/'||g_sn||'/'||ck_sn||'/'||pd_rq||'/'||pd_note||'/'||a_name||'/'||pd_status "
                     "from jxc_kcpd"),
              "PD260315103000/" + G1 + "/" + MainWh + "/2026-03-15/月底 盘点/admin/0");
    EXPECT_EQ(money("select pd_sl from jxc_kcpd"), Money(17));
    EXPECT_EQ(money("select kc_sl from jxc_kcpd"), Money(20));
    EXPECT_EQ(stockQty(MainWh, G1), Money(20));   // counting never touches the stock
    EXPECT_EQ(w->sheetCount(), 1);
    EXPECT_EQ(w->lineCount(), 1);
    EXPECT_EQ(text(w, "lblDjh"), "PD260315103000");

    // A second new sheet in the same second takes the next number.
    ui->onDialog([&](QDialog* dlg) {
        auto* d = qobject_cast<TF_Kcpd_Add*>(dlg);
        EXPECT_EQ(text(d, "lblDjh"), "PD260315103001");
        count(d, G2, "5");
        return int(QDialog::Rejected);
    });
    w->btnAddSheetClick();
    EXPECT_EQ(w->sheetCount(), 2);
}

// At the dialog's opening size the counted goods show their name and the quantity just typed
// whole, without scrolling sideways.
TEST_F(StocktakeWindowTest, TheCountedQuantityShowsWholeAtTheOpeningSize)
{
    // A long name and a seven-digit count test the column widths.
    const QString name = QStringLiteral("周杰伦 叶惠美 珍藏版 CD");
    db().execSql("update jxc_goods set g_name=? where g_sn=?", {name, G1});
    auto* w = openWindow<TF_Kcpd>("TF_Kcpd");
    ui->onDialog([&](QDialog* dlg) {
        auto* d = qobject_cast<TF_Kcpd_Add*>(dlg);
        d->resize(1000, 640); // its opening size on a 1024×768 screen (the test screen is narrower)
        count(d, G1, "1234567");
        QApplication::processEvents();
        TFGrid* g = d->lineGrid();
        QHeaderView* h = g->view()->horizontalHeader();
        const QFontMetrics fm(g->view()->font());
        const int pd = g->fieldColumn("pd_sl");
        // The count column must end inside the viewport with no sideways scroll, and both columns
        // must be at least as wide as their text in the view's font.
        EXPECT_LE(h->sectionViewportPosition(pd) + h->sectionSize(pd), g->view()->viewport()->width());
        EXPECT_EQ(g->view()->horizontalScrollBar()->value(), 0);
        EXPECT_GE(h->sectionSize(pd), fm.horizontalAdvance(g->displayText(0, "pd_sl")));
        EXPECT_GE(h->sectionSize(g->fieldColumn("g_name")), fm.horizontalAdvance(name));
        return int(QDialog::Rejected);
    });
    w->btnAddSheetClick();
    EXPECT_EQ(ui->unexpected(), 0);
}

TEST_F(StocktakeWindowTest, AnExistingSheetTakesNewGoodsUnderItsOwnOperatorAndDate)
{
    // SheetA already counts G1, as another operator and with note 初盘.
    addStocktakeLine(db(), {SheetA, G1, MainWh, "2026-03-01", 19, 20, "初盘", "李四"}, false);
    auto* w = openWindow<TF_Kcpd>("TF_Kcpd");
    ui->onDialog([&](QDialog* dlg) {
        auto* d = qobject_cast<TF_Kcpd_Add*>(dlg);
        // For an existing sheet, the dialog takes the sheet's number, operator, note and date, and
        // it locks the warehouse.
        EXPECT_EQ(text(d, "lblDjh"), SheetA);
        EXPECT_EQ(text(d, "lblOperator"), "李四");
        EXPECT_EQ(text(d, "tnote"), "初盘");
        EXPECT_EQ(child<QDateEdit>(d, "datePd")->date(), QDate(2026, 3, 1));
        EXPECT_FALSE(child<QComboBox>(d, "comCk")->isEnabled());
        // The goods already counted is drawn red.
        TFGrid* g = d->goodsGrid(TF_Kcpd_Add::GoodsPage);
        // gsn is filled only for goods already on the sheet and left empty for the rest.
        EXPECT_EQ(g->value(0, "gsn").toString(), G1);
        EXPECT_TRUE(g->value(1, "gsn").toString().isEmpty());
        // The class page lists the goods of the class chosen, the search filtering them too.
        d->pages()->setCurrentIndex(TF_Kcpd_Add::ClassPage);
        // The class page stays empty until a class is selected and chooseClass runs.
        EXPECT_EQ(d->goodsGrid(TF_Kcpd_Add::ClassPage)->rowCount(), 0);
        EXPECT_TRUE(d->classTree()->selectClassCode("1001"));
        d->chooseClass();
        EXPECT_EQ(texts(d->goodsGrid(TF_Kcpd_Add::ClassPage), "g_sn"), (QStringList{G1, G2}));
        d->searchBox()->setText("唱片");
        EXPECT_EQ(texts(d->goodsGrid(TF_Kcpd_Add::ClassPage), "g_sn"), (QStringList{G2}));
        // The new line takes the note just typed, but it keeps the sheet's own date and operator.
        type(d, "tnote", "复盘");
        count(d, G2, "4");
        return int(QDialog::Rejected);
    });
    w->btnAddGoodsClick();
    EXPECT_EQ(HandoffMode, "modi");
    EXPECT_EQ(scalar("select gl_djh||'/'||pd_rq||'/'||a_name||'/'||pd_note from jxc_kcpd where g_sn=?", {G2}),
              SheetA + "/2026-03-01/李四/复盘");
    // The list shows the greatest note of the sheet's lines.
    EXPECT_EQ(w->sheetGrid()->value(0, "dnote").toString(), "复盘");
    // djsl counts the sheet's lines: the existing G1 and the new G2.
    EXPECT_EQ(w->sheetGrid()->value(0, "djsl").toInt(), 2);
}

TEST_F(StocktakeWindowTest, TheListChangesAndDeletesLinesAndSheets)
{
    // SheetA counts G1 at 19 and G2 at 5 against books of 20 and 5; SheetB counts G1 again at 18.
    sheet(SheetA, "2026-03-01", {{G1, 19}, {G2, 5}});
    sheet(SheetB, "2026-03-10", {{G1, 18}});
    auto* w = openWindow<TF_Kcpd>("TF_Kcpd");
    ASSERT_EQ(w->sheetCount(), 2);
    EXPECT_EQ(w->currentSheet(), SheetA);
    EXPECT_EQ(w->lineCount(), 2);

    // The quantity panel changes the count, not the note.
    w->btnModiGoodsClick();
    EXPECT_EQ(text(w, "tsl"), "19");
    type(w, "tsl", "21");
    w->panelOKClick();
    EXPECT_EQ(money("select pd_sl from jxc_kcpd where gl_djh=? and g_sn=?", {SheetA, G1}), Money(21));
    // pdsl sums the sheet's counts: 21 + 5 = 26.
    EXPECT_EQ(w->sheetGrid()->value(0, "pdsl").toInt(), 26);

    ui->answerYes();
    w->btnDelGoodsClick();
    EXPECT_EQ(ui->lastText("question"), "是否要删除该商品？");
    EXPECT_EQ(ui->lastQuestionButtons(), UiServices::Buttons::YesNoDefaultNo);
    EXPECT_EQ(w->lineCount(), 1);

    ui->answerNo();
    w->btnDelSheetClick();
    EXPECT_EQ(w->sheetCount(), 2);
    ui->answerYes();
    // Deleting SheetA removes all of its rows and moves the current sheet to SheetB.
    w->btnDelSheetClick();
    EXPECT_EQ(ui->lastText("question"), "是否要删除该盘点单据？");
    EXPECT_EQ(ui->lastQuestionButtons(), UiServices::Buttons::YesNoDefaultNo);
    EXPECT_EQ(w->sheetCount(), 1);
    EXPECT_EQ(w->currentSheet(), SheetB);
    EXPECT_EQ(scalar("select count(*) from jxc_kcpd where gl_djh=?", {SheetA}), "0");

    // The advanced filter restricts the list by period, warehouse and operator.
    ui->onDialog([&](QDialog* d) {
        EXPECT_EQ(d->windowTitle(), "盘点单查询");
        EXPECT_EQ(child<QComboBox>(d, "comCk")->currentText(), "所有仓库");
        EXPECT_EQ(child<QComboBox>(d, "comOp")->currentText(), "所有操作员");
        // The start date opens at 2026-03-01. Moving it to 03-11, past SheetB's 03-10, leaves no
        // sheet and clears the number label.
        EXPECT_EQ(child<QDateEdit>(d, "date1")->date(), QDate(2026, 3, 1));
        child<QDateEdit>(d, "date1")->setDate(QDate(2026, 3, 11));
        return int(QDialog::Accepted);
    });
    w->btnCxClick();
    EXPECT_EQ(w->sheetCount(), 0);
    EXPECT_TRUE(text(w, "lblDjh").isEmpty());
}

TEST_F(StocktakeWindowTest, TheWizardCorrectsTheStockToTheCounts)
{
    // The book quantities are 20 for G1 and 5 for G2, and SheetB counts G1 a second time, on a
    // later date.
    sheet(SheetA, "2026-03-01", {{G1, 18}, {G2, 7}});
    sheet(SheetB, "2026-03-10", {{G1, 17}});
    auto* w = openWindow<TF_Kcpd>("TF_Kcpd");
    ui->onDialog([&](QDialog* dlg) {
        auto* p = qobject_cast<TF_Kcpd_Pd*>(dlg);
        EXPECT_EQ(p->windowTitle(), "盘盈盘亏");
        EXPECT_EQ(p->currentStep(), TF_Kcpd_Pd::Step1);
        EXPECT_EQ(p->sheetGrid()->rowCount(), 2);
        // Next with no sheet ticked shows a message and stays on step 1.
        p->btnNext1Click();
        EXPECT_EQ(ui->lastText("info"), "请选择盘点单！");
        EXPECT_EQ(p->currentStep(), TF_Kcpd_Pd::Step1);

        p->toggleSheet(0);
        p->btnNext1Click();
        EXPECT_EQ(p->linesGroup()->title(), "所选盘点商品(共选中了1个盘点单，下列为已选盘点单的汇总记录)");
        p->btnPrev2Click();
        p->toggleSheet(1);
        EXPECT_EQ(p->tickedSheets(), (QStringList{SheetA, SheetB}));
        p->btnNext1Click();
        EXPECT_EQ(p->currentStep(), TF_Kcpd_Pd::Step2);
        // Step 2 lists the lines of each ticked sheet, three in all, without merging G1's two
        // counts.
        EXPECT_EQ(p->lineGrid()->rowCount(), 3);
        // The wizard marks nothing on the sheets.
        EXPECT_EQ(scalar("select count(*) from jxc_kcpd where pd_status<>0 or pd_note<>'月底'"), "0");

        // A count corrected in step 2 (G2's line, the second).
        p->lineGrid()->setCurrentRow(1);
        p->modifyQuantityClick();
        // lblThird shows which sheet the chosen line comes from.
        EXPECT_EQ(text(p, "lblThird"), SheetA);
        type(p, "tsl", "8");
        p->panelOKClick();

        // Both goods are counted, so the uncounted page is empty.
        p->btnUncountedClick();
        EXPECT_EQ(p->currentStep(), TF_Kcpd_Pd::Uncounted);
        EXPECT_EQ(p->uncountedGrid()->rowCount(), 0);
        p->btnBackClick();

        p->btnNext2Click();
        EXPECT_EQ(p->currentStep(), TF_Kcpd_Pd::Step3);
        // One difference per goods. G1 ends at SheetB's 17, so 17 − 20 = −3, and G2 at the
        // corrected 8, so 8 − 5 = 3.
        EXPECT_EQ(texts(p->differenceGrid(), "cysl"), (QStringList{"-3", "3"}));
        EXPECT_EQ(p->differenceReport().rows().size(), 2);

        ui->answerNo();
        p->btnApplyClick();
        // Answering No leaves the stock untouched.
        EXPECT_EQ(ui->lastText("question"), "建议在修正库存之前先备份数据库，以免数据丢失。\n\n现在就对库存进行修正吗？");
        EXPECT_EQ(ui->lastQuestionButtons(), UiServices::Buttons::YesNoDefaultNo);
        EXPECT_EQ(stockQty(MainWh, G1), Money(20));
        ui->answerYes();
        p->btnApplyClick();
        EXPECT_EQ(ui->lastText("info"), "库存现在完成！");
        EXPECT_FALSE(child<QWidget>(p, "btnApply")->isEnabled());
        // After the stock is applied, the differences read 0 and the applied sheets leave the
        // list.
        EXPECT_EQ(texts(p->differenceGrid(), "cysl"), (QStringList{"0", "0"}));
        EXPECT_EQ(p->sheetGrid()->rowCount(), 0);
        return int(QDialog::Rejected);
    });
    w->btnStartClick();

    // Both the warehouse stock and the goods' g_kc move to the counts.
    EXPECT_EQ(stockQty(MainWh, G1), Money(17));
    EXPECT_EQ(stockQty(MainWh, G2), Money(8));
    EXPECT_EQ(goods("g_kc", G1), Money(17));
    EXPECT_EQ(goods("g_kc", G2), Money(8));
    EXPECT_EQ(monthly("js_sl"), Money(25));
    // js_sl is 17 + 8 = 25. The value is the book's 20 × 8 + 5 × 5 = 185, minus 3 × 8 for G1 and
    // plus 3 × 5 for G2, giving 176, with each difference priced at its goods' cost.
    EXPECT_EQ(monthly("js_zje"), Money(20 * 8 + 5 * 5 - 3 * 8 + 3 * 5));
    EXPECT_EQ(w->sheetCount(), 0);

    // The applied lines are in the history, with their difference against the book.
    w->tabs()->setCurrentIndex(TF_Kcpd::HistoryTab);
    TFGrid* h = w->historyPanel()->mainGrid(0);
    EXPECT_EQ(texts(h, "gl_djh"), (QStringList{SheetA, SheetA, SheetB}));
    // Each history line keeps its own difference against the book: SheetA G1 18 − 20 = −2, G2 8 −
    // 5 = 3, and SheetB G1 17 − 20 = −3.
    EXPECT_EQ(texts(h, "cysl"), (QStringList{"-2", "3", "-3"}));
    EXPECT_EQ(child<QComboBox>(w, "comCk")->currentText(), "所有仓库");
    const TFReport rep = w->historyReport();
    EXPECT_EQ(rep.rows().size(), 3);
    // The printed sheet's HTML carries the stocktake sheet title.
    EXPECT_TRUE(w->sheetReport(SheetA, "2026-03-01", "主仓库", "admin", "月底").html().contains("库存盘点单"));
}
