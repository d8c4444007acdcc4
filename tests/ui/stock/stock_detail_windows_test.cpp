/*
 * Tests three stock query windows on the documents fixture. The first is the goods stock detail,
 * with its ledger, warehouse and document filters, previews and export. The second is the stock
 * alarm, with minimum editing, reference lists and print. The third is the monthly stock cost
 * table, chart and print. The fixture sets the administrator role, registers the master-data and
 * stock windows, and clears the window registry before the base teardown. The column helper reads
 * the displayed text of shown rows, so values compare as formatted, e.g. "￥150.01". Windows that
 * open as dialogs are answered through handlers queued on the scripted UI.
 */
#include "docsfixture.h"
#include "logic/core/appstate.h"
#include "logic/core/datepresets.h"
#include "ui/masterdata/masterdata_windows.h"
#include "ui/stock/kcbj.h"
#include "ui/stock/kccb.h"
#include "ui/stock/kccx_mx.h"
#include "ui/stock/stock_windows.h"
#include "ui/widgets/windowregistry.h"
#include "scriptedui.h"
#include "windowdriver.h"
#include "xlsxread.h"

#include <QAction>
#include <QApplication>
#include <QBarCategoryAxis>
#include <QBarSet>
#include <QChart>
#include <QChartView>
#include <QComboBox>
#include <QDateEdit>
#include <QMenu>
#include <QSpinBox>
#include <QStackedBarSeries>
#include <QTabWidget>
#include <QTest>
#include <QValueAxis>

namespace {

// The documents of every kind in the shop, the stock windows registered.
class StockQueryWindowTest : public DocumentsTest {
protected:
    void SetUp() override
    {
        DocumentsTest::SetUp();
        // The role is set before any window is registered or opened.
        CurrentRoleSn = AdministratorRoleSn;
        registerMasterdataWindows();
        registerStockWindows();
    }
    void TearDown() override
    {
        // The registry is cleared first; the base fixture tears down after it.
        WindowRegistry::instance().clear();
        DocumentsTest::TearDown();
    }

    template <class W>
    static W* open(const QString& className)
    {
        auto* w = WindowRegistry::instance().get<W>(className);
        // Events are processed after show, so whatever showing queued has run before the test
        // reads the window.
        w->show();
        QApplication::processEvents();
        return w;
    }
    static QStringList column(const TFGrid* g, const QString& field)
    {
        QStringList out;
        // Only shown rows, in display order, with their displayed text, so hidden rows are left
        // out and numbers compare as formatted.
        for (int r : g->shownRows())
            out << g->displayText(r, field);
        return out;
    }
    static void choose(QWidget* w, const QString& combo, const QString& text)
    {
        auto* c = child<QComboBox>(w, combo);
        // findText returns -1 for a missing caption, which leaves no item chosen.
        c->setCurrentIndex(c->findText(text));
    }
    static void trigger(QObject* w, const QString& action) { child<QAction>(w, action)->trigger(); }

    // Held for the fixture's lifetime. Calls through ui queue dialog and question answers and
    // record the texts shown.
    ScriptedUiScope ui;
};

} // namespace

// --- goods stock detail -------------------------------------------------------------

TEST_F(StockQueryWindowTest, DetailOpensForTheHandedGoodsWithThisMonthAndEveryWarehouse)
{
    // A zero-quantity row for G1 in the second warehouse puts that warehouse in the stock grid
    // without changing the total of 20.
    db().execSql("insert into jxc_kcsp (kc_sl,kc_cbj,kc_xssl,g_sn,ck_sn) values (0,8,0,?,?)", {G1, SecondWh});
    ui->onDialog([&](QDialog* d) {
        auto* w = qobject_cast<TF_Kccx_Mx*>(d);
        EXPECT_NE(w, nullptr);
        EXPECT_EQ(d->windowTitle(), "商品库存明细表(测试影碟)");
        EXPECT_EQ(child<QComboBox>(d, "comCk")->currentText(), "所有仓库");
        // The period runs from the first of the current month to the fixture's today.
        EXPECT_EQ(child<QDateEdit>(d, "tdate1")->date(), QDate(2026, 3, 1));
        EXPECT_EQ(child<QDateEdit>(d, "tdate2")->date(), QDate(2026, 3, 15));
        const TFGrid* g = w->ledgerGrid();
        EXPECT_EQ(column(g, "djh"), (QStringList{CJ, CT, XS, XT, DB, DB, BS}));
        // The fifth row is the first transfer, whose note names both warehouses.
        EXPECT_EQ(column(g, "dnote").at(4), "从(主仓库)调拨到(二号仓)");
        EXPECT_EQ(g->footerText("rq"), "单据合计：");
        EXPECT_EQ(g->footerText("djh"), "7");
        EXPECT_EQ(g->footerText("cksl"), "9");   // 3 + 3 + 2 + 1
        EXPECT_EQ(g->footerText("rksl"), "13");  // 10 + 1 + 2
        EXPECT_EQ(column(w->stockGrid(), "ck_name"), (QStringList{"主仓库", "二号仓"}));
        EXPECT_EQ(w->stockGrid()->footerText("kc_sl"), "20");
        return 0;
    });
    // Opens the detail as a dialog for G1, so the handler above does the checks.
    showGoodsStockDetail(G1, "测试影碟");
    EXPECT_EQ(ui->unexpected(), 0);
}

TEST_F(StockQueryWindowTest, DetailFollowsTheWarehouseAndTheDocumentFilter)
{
    // The window takes its goods from HandoffGoods when it is opened through the registry.
    HandoffGoods = G1;
    auto* w = open<TF_Kccx_Mx>("TF_Kccx_Mx");
    const TFGrid* g = w->ledgerGrid();

    struct Case {
        const char* filter;
        QStringList numbers;
    };
    const QList<Case> cases = {
        {"mnuFilterXS", {XS}}, {"mnuFilterDB", {DB, DB}}, {"mnuFilterKB", {}}, {"mnuFilterAll", {CJ, CT, XS, XT, DB, DB, BS}}};
    // Each menu filter shows only its own document kind; the bundle filter finds none.
    for (const Case& c : cases) {
        trigger(w, c.filter);
        EXPECT_EQ(column(g, "djh"), c.numbers) << c.filter;
    }
    // "查询" drops the filter; the warehouse choice keeps the rows where the quantity moved.
    trigger(w, "mnuFilterCJ");
    choose(w, "comCk", "二号仓");
    click(w, "btnSearch1");
    EXPECT_EQ(column(g, "djh"), (QStringList{DB}));
    EXPECT_EQ(column(g, "rksl"), (QStringList{"2"}));
    // The stock rows ignore the warehouse choice.
    EXPECT_EQ(w->stockGrid()->rowCount(), 1);

    // A preset sets the period and reads again: last month had nothing.
    choose(w, "comCk", "所有仓库");
    // The preset is found by its caption; triggering it sets the period and reads again.
    for (QAction* a : w->presetMenu()->actions())
        if (a->text() == datePresetCaption(DatePreset::PreviousMonth))
            a->trigger();
    EXPECT_EQ(child<QDateEdit>(w, "tdate1")->date(), QDate(2026, 2, 1));
    EXPECT_EQ(g->rowCount(), 0);
}

TEST_F(StockQueryWindowTest, DetailPreviewsTheRowsDocumentAndExportsEvenWhenEmpty)
{
    // A split of G1 and a bundle into G1, previewed on their own layouts.
    const QString CF = "CF260315010001", KB = "KB260315010001";
    // Both documents are dated the fixture's today, so they fall in the default period.
    db().execSql("insert into jxc_cfd (gl_djh,ck_sn,cf_cfrq,g_sn,cf_cbj,cf_sl,u_sn,a_name,cf_note) "
                 "values (?,?,'2026-03-15',?,8,1,?,'admin','')",
                 {CF, MainWh, G1, Handler});
    db().execSql("insert into jxc_kbd (gl_djh,ck_sn,kb_kbrq,g_sn,kb_cbj,kb_sl,u_sn,a_name,kb_note) "
                 "values (?,?,'2026-03-15',?,8,1,?,'admin','')",
                 {KB, MainWh, G1, Handler});
    HandoffGoods = G1;
    auto* w = open<TF_Kccx_Mx>("TF_Kccx_Mx");
    TFGrid* g = w->ledgerGrid();
    // One dialog text per preview shows that exactly one dialog opened for each kind. clearShown
    // resets the count for the next document.
    for (const QString& number : {CJ, DB, BS, CF, KB}) {
        ASSERT_GE(column(g, "djh").indexOf(number), 0) << number.toStdString();
        g->setCurrentRow(column(g, "djh").indexOf(number));
        ui->onDialog([](QDialog*) { return 0; });
        w->btn_ChaKanClick();
        EXPECT_EQ(ui->texts("dialog").size(), 1) << number.toStdString();
        ui->clearShown();
    }

    // A period with no documents: preview does nothing, while export still writes the caption row.
    child<QDateEdit>(w, "tdate1")->setDate(QDate(2025, 1, 1));
    child<QDateEdit>(w, "tdate2")->setDate(QDate(2025, 1, 31));
    click(w, "btnSearch1");
    ASSERT_EQ(g->rowCount(), 0);
    w->btn_ChaKanClick();   // nothing to preview
    EXPECT_TRUE(ui->texts("dialog").isEmpty());
    const QString path = program().dir() + "/detail.xlsx";
    ui->chooseFile(path);
    w->btnExportClick();
    const XlsxSheet sheet(path);
    ASSERT_TRUE(sheet.ok());
    EXPECT_EQ(sheet.text(0, 0), "日期");
    EXPECT_EQ(sheet.rows(), 1);   // the captions alone
}

// --- stock alarm ---------------------------------------------------------------------

TEST_F(StockQueryWindowTest, AlarmListsGoodsBelowTheirMinimumAndTheirTradeMovements)
{
    // G1 holds 20 against a minimum of 25, so it is listed. A zero minimum keeps G2 off.
    db().execSql("update jxc_goods set g_zdkc=25 where g_sn=?", {G1});   // 20 in stock
    db().execSql("update jxc_goods set g_zdkc=0 where g_sn=?", {G2});
    auto* w = open<TF_Kcbj>("TF_Kcbj");
    EXPECT_EQ(w->windowTitle(), "库存报警查询");
    EXPECT_EQ(column(w->goodsGrid(), "g_sn"), (QStringList{G1}));
    EXPECT_EQ(w->goodsGrid()->footerText("g_name"), "1");
    EXPECT_EQ(shownText(w, "gname"), "测试影碟");
    // Only the four trade documents are listed, not the DB or BS ones. Their in and out totals are
    // 11 and 6.
    EXPECT_EQ(column(w->movementGrid(), "djh"), (QStringList{CJ, CT, XS, XT}));
    EXPECT_EQ(w->movementGrid()->footerText("rksl"), "11");
    EXPECT_EQ(w->movementGrid()->footerText("cksl"), "6");

    // One warehouse: every goods stocked there, and its movements there only.
    choose(w, "comCk", "二号仓");
    EXPECT_EQ(w->goodsGrid()->rowCount(), 0);
    EXPECT_EQ(w->movementGrid()->rowCount(), 0);
    choose(w, "comCk", "主仓库");
    EXPECT_EQ(column(w->goodsGrid(), "kc"), (QStringList{"20"}));

    // The key box and F2.
    choose(w, "comCk", "所有仓库");
    type(w, "tkey", "无此商品");
    // F2 in the key box searches. A key matching nothing also clears the name label and the
    // movements.
    QTest::keyClick(child<QLineEdit>(w, "tkey"), Qt::Key_F2);
    EXPECT_EQ(w->goodsGrid()->rowCount(), 0);
    EXPECT_EQ(shownText(w, "gname"), "");
    EXPECT_EQ(w->movementGrid()->rowCount(), 0);
}

TEST_F(StockQueryWindowTest, NewMinimumIsStoredAndTheListReadAgain)
{
    db().execSql("update jxc_goods set g_zdkc=25,g_bz='限量' where g_sn=?", {G1});
    auto* w = open<TF_Kcbj>("TF_Kcbj");
    ui->onDialog([](QDialog* d) {
        EXPECT_EQ(d->windowTitle(), "修改商品库存下限");
        EXPECT_EQ(shownText(d, "g_name"), "测试影碟");
        EXPECT_EQ(shownText(d, "g_kc"), "20");
        EXPECT_EQ(shownText(d, "g_zdkc"), "25");
        EXPECT_EQ(shownText(d, "g_bz"), "限量");
        auto* tsl = child<QSpinBox>(d, "tsl");
        // The spin box starts at 1, not at the current minimum of 25.
        EXPECT_EQ(tsl->value(), 1);
        tsl->setValue(20);   // equal to the stock: no longer below it
        // F5 in the spin box stores the value and closes the dialog.
        QTest::keyClick(tsl, Qt::Key_F5);
        return d->result();
    });
    click(w, "btnModi");
    EXPECT_EQ(scalar("select g_zdkc from jxc_goods where g_sn=?", {G1}), "20");
    // The list is read again after storing. 20 is not below 20, so G1 leaves it.
    EXPECT_EQ(w->goodsGrid()->rowCount(), 0);

    // With one warehouse chosen the button does nothing.
    choose(w, "comCk", "主仓库");
    click(w, "btnModi");
    EXPECT_TRUE(ui->texts("dialog").size() == 1);
    EXPECT_EQ(ui->unexpected(), 0);
}

TEST_F(StockQueryWindowTest, AlarmPutsGoodsOnTheReferenceListsAndOpensTheDetail)
{
    db().execSql("update jxc_goods set g_zdkc=25 where g_sn=?", {G1});
    // Puts G1 on the return reference list before the window opens.
    db().execSql("insert into jxc_ckjth (g_sn,jt_sl,ghs_name,jt_flag,jt_rq) values (?,5,'','t','2026-03-01')", {G1});
    QStringList callers;
    // The quantity window is registered as a bare dialog so the handler can record what was handed
    // to it.
    WindowRegistry::instance().add("TF_Kccx_Sele", [] {
        auto* d = new QDialog;
        d->setObjectName("TF_Kccx_Sele");
        return d;
    });
    auto* w = open<TF_Kcbj>("TF_Kcbj");
    // Each opening records HandoffCaller and HandoffGoods as caller:goods.
    auto record = [&](QDialog*) {
        callers << HandoffCaller + ":" + HandoffGoods;
        return 0;
    };
    ui->onDialog(record);
    trigger(w, "btnAddJh");          // not on the purchase list yet: the quantity dialog adds it
    ui->answerNo();
    trigger(w, "btnAddTh");          // already on the return list: No leaves it
    ui->answerYes();
    ui->onDialog(record);
    trigger(w, "btnAddTh");          // Yes: the quantity is changed
    EXPECT_EQ(callers, (QStringList{"jadd:" + G1, "tmodi:" + G1}));
    // Both return-list attempts asked the same question; only the Yes led to a dialog.
    EXPECT_EQ(ui->texts("question"), (QStringList(2, "参考中已存在该商品，是否修改数量？")));

    ui->onDialog([](QDialog* d) {
        EXPECT_EQ(d->windowTitle(), "商品库存明细表(测试影碟)");
        return 0;
    });
    // Opens the goods detail dialog for the alarm's current goods.
    w->showDetail();
    EXPECT_EQ(ui->unexpected(), 0);
}

TEST_F(StockQueryWindowTest, AlarmPrintsTheGoodsListWithTheWarehouse)
{
    db().execSql("update jxc_goods set g_zdkc=25 where g_sn=?", {G1});
    auto* w = open<TF_Kcbj>("TF_Kcbj");
    // The report names the title, the fixture's print date, the warehouse choice and G1 with its
    // minimum of 25.
    const QString html = w->alarmReport().html();
    for (const char* part : {"库存报警商品", "打印日期：2026-03-15", "当前仓库：所有仓库", "库存下限", "测试影碟", "25"})
        EXPECT_TRUE(html.contains(QString::fromUtf8(part))) << part;
}

// --- monthly stock cost ----------------------------------------------------------------

class StockCostWindowTest : public StockQueryWindowTest {
protected:
    void SetUp() override
    {
        StockQueryWindowTest::SetUp();
        // January has rows in both warehouses and March in the main one only. December 2025 falls
        // before this year's default range.
        db().execSql("insert into jxc_kcjs (js_rq,ck_sn,js_sl,js_zje,js_cgsl,js_cgje,js_xssl,js_xsje,js_xslr,js_xscb) "
                     "values ('2026-01',?,10,100.004,2,20,1,15,5,10),('2026-01',?,5,50.003,1,10,0,0,0,0),"
                     "('2026-03',?,12,120.5,3,30.5,2,30,10,20),('2025-12',?,9,90,0,0,0,0,0,0)",
                     {MainWh, SecondWh, MainWh, MainWh});
    }
};

TEST_F(StockCostWindowTest, OpensOnThisYearsTableSummedOverWarehouses)
{
    auto* w = open<TF_Kccb>("TF_Kccb");
    EXPECT_EQ(w->windowTitle(), "库存成本统计");
    EXPECT_EQ(child<QSpinBox>(w, "nian1")->value(), 2026);
    EXPECT_EQ(child<QSpinBox>(w, "yue1")->value(), 1);
    EXPECT_EQ(child<QSpinBox>(w, "yue2")->value(), 12);
    EXPECT_EQ(w->pages()->currentIndex(), TF_Kccb::TablePage);
    const TFGrid* g = w->tableGrid();
    // Newest month first, with warehouses summed: 100.004 + 50.003 shows as ￥150.01.
    EXPECT_EQ(column(g, "js_rq"), (QStringList{"2026-03", "2026-01"}));
    EXPECT_EQ(column(g, "ckname"), (QStringList{"所有仓库", "所有仓库"}));
    EXPECT_EQ(column(g, "zje"), (QStringList{"￥120.50", "￥150.01"}));
    EXPECT_EQ(g->footerText("js_rq"), "记录数：");
    EXPECT_EQ(g->footerText("ckname"), "2");
    // Only flow columns are summed over the rows: purchases 20 + 10 + 30.5 = 60.50, with
    // quantities 2 + 1 + 3 = 6.
    EXPECT_EQ(g->footerText("cgje"), "￥60.50");
    EXPECT_EQ(g->footerText("cgsl"), "6");
    EXPECT_EQ(g->footerText("zje"), "");   // the stock columns are not summed
    EXPECT_EQ(g->footerText("sl"), "");

    choose(w, "comCk", "二号仓");
    // F2 on the window reads again for the chosen warehouse, which has a row only in January.
    QTest::keyClick(w, Qt::Key_F2);
    EXPECT_EQ(column(g, "js_rq"), (QStringList{"2026-01"}));
    EXPECT_EQ(column(g, "ckname"), (QStringList{"二号仓"}));
}

TEST_F(StockCostWindowTest, ChartPageDrawsOneBarPerMonthNewestFirst)
{
    auto* w = open<TF_Kccb>("TF_Kccb");
    // Starting in 2025 takes in the December row, so the chart shows three months.
    child<QSpinBox>(w, "nian1")->setValue(2025);
    w->pages()->setCurrentIndex(TF_Kccb::ChartPage);
    QChart* chart = w->chartView()->chart();
    ASSERT_EQ(chart->series().size(), 1);
    auto* series = qobject_cast<QStackedBarSeries*>(chart->series().first());
    ASSERT_NE(series, nullptr);
    QList<double> values;
    // Each month is its own bar set with its value at its own category index, so set i is read at
    // index i.
    for (int i = 0; i < series->count(); ++i)
        values << series->barSets().at(i)->at(i);
    EXPECT_EQ(values, (QList<double>{120.5, 150.01, 90}));
    auto* x = qobject_cast<QBarCategoryAxis*>(chart->axes(Qt::Horizontal).first());
    EXPECT_EQ(x->categories(), (QStringList{"2026-03", "2026-01", "2025-12"}));
    EXPECT_EQ(chart->axes(Qt::Vertical).first()->titleText(), "所有仓库库存成本");
    EXPECT_FALSE(chart->legend()->isVisible());
    // The table keeps what it read last.
    EXPECT_EQ(w->tableGrid()->rowCount(), 2);

    // A start after the end: nothing, no message.
    child<QSpinBox>(w, "nian1")->setValue(2027);
    w->btnSearch1Click();
    EXPECT_TRUE(w->chartRows().empty());
    EXPECT_TRUE(ui->texts().isEmpty());
}

TEST_F(StockCostWindowTest, PrintShowsTheRangeAndSumsOnlyTheFlows)
{
    auto* w = open<TF_Kccb>("TF_Kccb");
    const QString html = w->costReport().html();
    // The header shows the default range from January to December, and the sum line carries the
    // purchase total ￥60.50.
    for (const char* part : {"统计日期：2026年 01月 至 2026年 12月", "打印时间：2026-03-15", "库存总金额", "合计",
                             "-------------", "￥60.50", "150.01"})
        EXPECT_TRUE(html.contains(QString::fromUtf8(part))) << part;
}
