/*
 * Drives the stock query windows through the shared document-window fixture: the main stock query
 * with its stock list, movement and goods information pages, the simple stock lookup, and the
 * purchase and return reference window. Each test opens a window registered in SetUp and works it
 * through named child widgets or public slots. It then checks grid rows and footers, database
 * rows, report variables and the hand-off globals that other windows read. Modal dialogs are
 * answered ahead of time with ui->onDialog, answerYes or answerNo, so each answer must be queued
 * before the call that opens the dialog.
 */
#include "docwindowtest.h"
#include "logic/core/datamodule.h"
#include "logic/core/rights.h"
#include "ui/blocks/classchooser.h"
#include "ui/blocks/querypanel.h"
#include "ui/stock/kccx.h"
#include "ui/stock/kccx_jth.h"
#include "ui/stock/stock_windows.h"
#include "ui/widgets/report.h"
#include "xlsxread.h"

#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QGuiApplication>
#include <QMenu>
#include <QSpinBox>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QRadioButton>
#include <QTableView>
#include <QTreeView>

namespace {

// The third goods that SetUp inserts; its stock rows in two warehouses at different costs give the
// all-warehouse view a cost to average.
const QString G3 = QStringLiteral("10000003");

// The trade shop plus a third goods held by both warehouses (10 @ 2.00 and 30 @ 3.00),
// classes 1001 (影碟) and 1100100 (唱片), and G1 below its minimum stock of 30.
class StockQueryWindowTest : public DocWindowTest {
protected:
    // Registering the stock windows must come before any openWindow call. Both existing goods are
    // moved into the new classes and given the shop's supplier so that class and supplier filters
    // have something to match.
    void SetUp() override
    {
        DocWindowTest::SetUp();
        registerStockWindows();
        auto& d = db();
        d.execSql("insert into jxc_goodsclass (gc_sn,gc_name,gc_jm,gc_pid,gc_cid) values "
                  "('1001','影碟','YD',1,2),('1100100','唱片','CP',1,3)");
        // A minimum of 30 puts G1 below its stock minimum in the all-warehouse list, which makes
        // it an alarm row; G2 gets no minimum.
        d.execSql("update jxc_goods set gc_sn='1001',g_zdkc=30,ghs_sn=? where g_sn=?", {Supplier, G1});
        d.execSql("update jxc_goods set gc_sn='1100100',g_zdkc=0,ghs_sn=? where g_sn=?", {Supplier, G2});
        d.execSql("insert into jxc_goods (g_sn,g_name,g_jm,dw_name,gc_sn,g_jj,g_sj,g_kc,g_zdkc,g_jy,ghs_sn) "
                  "values (?,?,?,?,'1001',2,4,40,0,0,?)",
                  {G3, "测试蓝光", "CSLG", "片", Supplier});
        // G3 holds 10 at cost 2 in the main warehouse and 30 at cost 3 in the second, so across
        // all warehouses its cost is (10×2 + 30×3) / 40 = 2.75 and its stock value is 110.
        d.execSql("insert into jxc_kcsp (kc_sl,kc_cbj,kc_xssl,g_sn,ck_sn) values (10,2,1,?,?),(30,3,2,?,?)",
                  {G3, MainWh, G3, SecondWh});
    }

    TF_Kccx* open() { return openWindow<TF_Kccx>("TF_Kccx"); }

    // Goods codes of the shown rows in display order, so each filter check compares the exact set
    // and the exact sequence.
    static QStringList codes(const TFGrid* g)
    {
        QStringList out;
        for (int r : g->shownRows())
            out << g->value(r, "g_sn").toString();
        return out;
    }
    // Gives -1 when the goods is filtered out of the shown rows.
    static int rowOf(const TFGrid* g, const QString& goods)
    {
        for (int r : g->shownRows())
            if (g->value(r, "g_sn").toString() == goods)
                return r;
        return -1;
    }
    // Makes the goods' row current and compares the current cell's foreground colour with red. The
    // goods must be listed, because rowOf gives -1 otherwise.
    static bool red(TFGrid* g, const QString& goods)
    {
        const int row = rowOf(g, goods);
        g->setCurrentRow(row);
        const QModelIndex i = g->view()->currentIndex();
        return i.data(Qt::ForegroundRole).value<QColor>() == QColor(Qt::red);
    }
    // Selects the warehouse by its visible name; on the main window this change reruns the query
    // at once, as the first test shows.
    static void chooseWarehouse(QWidget* w, const QString& name)
    {
        auto* c = child<QComboBox>(w, "comCk");
        c->setCurrentIndex(c->findText(name));
    }
    // Answers the quantity dialog with the typed quantity.
    void quantity(const QString& typed, const QString& expectedShown = {}, const QString& title = {})
    {
        // The prefilled quantity and the title are checked only when the caller passes them. The
        // handler returns the dialog's result as the value of its exec.
        ui->onDialog([=](QDialog* d) {
            EXPECT_EQ(d->objectName(), "TF_Kccx_Sele");
            if (!expectedShown.isEmpty()) {
                EXPECT_EQ(shownText(d, "tsl"), expectedShown);
            }
            if (!title.isEmpty()) {
                EXPECT_EQ(d->windowTitle(), title);
            }
            type(d, "tsl", typed);
            click(d, "btnOK");
            return d->result();
        });
    }
    // Reads the reference row for one goods and one list flag: 'j' rows come from jadd, 't' rows
    // from tadd.
    Money referenceQty(const QString& goods, const char* flag)
    {
        return Money::fromVariant(db().queryValue("select jt_sl from jxc_ckjth where g_sn=? and jt_flag=?",
                                                  {goods, QString::fromLatin1(flag)}));
    }
};

} // namespace

// The all-warehouse kczje footer of 270 is G3's 110 plus G1's 160. The g_name footer counts the
// listed rows, and G2 does not appear.
TEST_F(StockQueryWindowTest, OpensOnAllWarehousesWithWeightedCostsAndAlarmRowsInRed)
{
    TF_Kccx* w = open();
    EXPECT_EQ(w->tabs->currentIndex(), 0);
    EXPECT_EQ(child<QComboBox>(w, "comCk")->currentText(), "所有仓库");
    EXPECT_EQ(shownText(w, "tsplb"), "所有类别");
    EXPECT_EQ(codes(w->cxGrid1), (QStringList{G1, G3}));
    const int r = rowOf(w->cxGrid1, G3);
    EXPECT_EQ(Money::fromVariant(w->cxGrid1->value(r, "cbjj")), m("2.75"));
    EXPECT_EQ(Money::fromVariant(w->cxGrid1->value(r, "kczje")), Money(110));
    EXPECT_EQ(w->cxGrid1->footerText("g_sn"), "合计：");
    EXPECT_EQ(w->cxGrid1->footerText("g_name"), "2");
    EXPECT_EQ(w->cxGrid1->footerText("kczje"), "￥270.00");
    // G1 shows red because it sits under its minimum of 30. G3 has no minimum, so it does not.
    EXPECT_TRUE(red(w->cxGrid1, G1));
    EXPECT_FALSE(red(w->cxGrid1, G3));

    // A single warehouse runs the query at once, shows its own rows and no red row.
    chooseWarehouse(w, "二号仓");
    // The second warehouse holds only G3, which shows that warehouse's own cost of 3 instead of
    // the 2.75 average.
    EXPECT_EQ(codes(w->cxGrid1), QStringList{G3});
    EXPECT_EQ(Money::fromVariant(w->cxGrid1->currentValue("cbjj")), Money(3));
    chooseWarehouse(w, "主仓库");
    EXPECT_EQ(codes(w->cxGrid1), (QStringList{G1, G3}));
    // With one warehouse chosen, no row is red, even though G1 is still below its minimum.
    EXPECT_FALSE(red(w->cxGrid1, G1));
}

TEST_F(StockQueryWindowTest, FiltersAndTheResetButton)
{
    // The zero-stock G1 and G3 with g_jy -1 give each of the two check boxes a row to act on.
    db().execSql("update jxc_kcsp set kc_sl=0 where g_sn=?", {G1});
    db().execSql("update jxc_goods set g_jy=-1 where g_sn=?", {G3});
    TF_Kccx* w = open();
    // By default the g_jy -1 goods is hidden and the zero-stock goods is shown.
    EXPECT_EQ(codes(w->cxGrid1), QStringList{G1});
    // Ticking chkJy brings G3 back; ticking chk0 afterwards hides the zero-stock G1.
    click(w, "chkJy");
    EXPECT_EQ(codes(w->cxGrid1), (QStringList{G1, G3}));
    click(w, "chk0");
    EXPECT_EQ(codes(w->cxGrid1), QStringList{G3});

    // The class panel: choosing a class puts its name in the box and searches.
    click(w, "chk0");
    ClassChooser* lb = w->filters->tsplb;
    lb->showPanel();
    EXPECT_TRUE(lb->panel()->isVisible());
    lb->tree()->selectClassCode("1100100");
    click(w, "tsplbOk");
    EXPECT_FALSE(lb->panel()->isVisible());
    EXPECT_EQ(shownText(w, "tsplb"), "唱片");
    // Class 1100100 holds only G2, which has no listed row, so the list comes out empty.
    EXPECT_TRUE(codes(w->cxGrid1).isEmpty());

    // F2 runs the query with both class 1001 and the key. Only G3 is left, and chkJy, still
    // ticked, lets it through.
    lb->tree()->selectClassCode("1001");
    type(w, "tkey", "蓝光");
    key(w, Qt::Key_F2);
    EXPECT_EQ(codes(w->cxGrid1), QStringList{G3});

    // btnAll clears the class, the key and chkJy, then reruns the query, so G3 is hidden again.
    click(w, "btnAll");
    EXPECT_EQ(shownText(w, "tsplb"), "所有类别");
    EXPECT_EQ(shownText(w, "tkey"), "");
    EXPECT_FALSE(child<QCheckBox>(w, "chkJy")->isChecked());
    EXPECT_EQ(codes(w->cxGrid1), QStringList{G1});
}

TEST_F(StockQueryWindowTest, AverageCostNeedsAWarehouseAndANumber)
{
    TF_Kccx* w = open();
    w->cxGrid1->setCurrentRow(rowOf(w->cxGrid1, G3));
    // With all warehouses chosen, btnJj only shows a message and opens no dialog.
    click(w, "btnJj");
    EXPECT_EQ(ui->lastText("info"), "请选择仓库后在进行均价的维护操作！");

    chooseWarehouse(w, "二号仓");
    ui->onDialog([&](QDialog* d) {
        EXPECT_EQ(d->windowTitle(), "修改当前库存均价");
        EXPECT_EQ(shownText(d, "lblSn"), G3);
        EXPECT_EQ(shownText(d, "lblCk"), "二号仓");
        EXPECT_EQ(shownText(d, "lblJj"), "3.00");
        EXPECT_EQ(shownText(d, "tjj"), "3");
        // An empty entry, a non-number, three decimals and a lone minus each keep the dialog open
        // and raise the same message, which is why the count below is 4.
        for (const char* bad : {"", "abc", "1.234", "-"}) {
            type(d, "tjj", QString::fromLatin1(bad));
            click(d, "btnOK");
            EXPECT_TRUE(d->isVisible()) << bad;
        }
        type(d, "tjj", "3.5");
        click(d, "btnOK");
        return d->result();
    });
    click(w, "btnJj");
    EXPECT_EQ(ui->texts("info").count("请输入正确的新均价！"), 4);
    // Only the second warehouse's cost row changes; the main warehouse keeps its cost of 2.
    EXPECT_EQ(stockCost(SecondWh, G3), m("3.5"));
    EXPECT_EQ(stockCost(MainWh, G3), Money(2));
    EXPECT_EQ(Money::fromVariant(w->cxGrid1->currentValue("cbjj")), m("3.5"));   // list read again
}

TEST_F(StockQueryWindowTest, AdvancedSearchFillsTheListAndHandsBackItsWarehouse)
{
    // G1 loses its supplier, so the supplier filter leaves it out.
    db().execSql("update jxc_goods set ghs_sn=NULL where g_sn=?", {G1});
    TF_Kccx* w = open();
    ui->onDialog([&](QDialog* d) {
        EXPECT_EQ(d->windowTitle(), "查找");
        chooseWarehouse(d, "二号仓");
        // Typing part of the supplier name opens the supplier panel with one match. Confirming it
        // puts the supplier's code into HandoffKey.
        type(d, "tghs", "普通");
        TFGrid* ghs = child<TFGrid>(d, "cxGrid_Ghs");
        EXPECT_TRUE(child<QWidget>(d, "Panel_Ghs")->isVisible());
        EXPECT_EQ(ghs->rowCount(), 1);
        click(d, "btnGhsOk");
        EXPECT_EQ(HandoffKey, Supplier);
        // A quantity of 30 or more in the second warehouse matches only G3's 30.
        child<QComboBox>(d, "comOp")->setCurrentText(">=");
        child<QSpinBox>(d, "tsl")->setValue(30);
        key(d, Qt::Key_F5);
        return d->result();
    });
    click(w, "btnFind");
    EXPECT_EQ(codes(w->cxGrid1), QStringList{G3});
    // The dialog hands its warehouse back to the main window's box.
    EXPECT_EQ(child<QComboBox>(w, "comCk")->currentText(), "二号仓");
    EXPECT_EQ(codes(w->cxGrid1), QStringList{G3});   // taking the warehouse did not search again
}

TEST_F(StockQueryWindowTest, AddingToAReferenceListOncePerGoodsAndList)
{
    TF_Kccx* w = open();
    w->cxGrid1->setCurrentRow(rowOf(w->cxGrid1, G3));
    // The first add opens the quantity dialog preset to 1 under the purchase title. The stored row
    // also carries the goods' supplier name.
    quantity("5", "1", "输入参考进货数量");
    w->addToReference("jadd");
    EXPECT_EQ(referenceQty(G3, "j"), Money(5));
    EXPECT_EQ(scalar("select ghs_name from jxc_ckjth"), "普通供货商");

    // Adding the same goods to the same list a second time asks first; No keeps the quantity at 5.
    ui->answerNo();
    w->addToReference("jadd");
    EXPECT_EQ(ui->lastText("question"), "参考中已存在该商品，是否修改数量？");
    EXPECT_EQ(referenceQty(G3, "j"), Money(5));

    ui->answerYes();
    // Yes reopens the dialog preset with the stored 5.
    quantity("8", "5");
    w->addToReference("jadd");
    EXPECT_EQ(referenceQty(G3, "j"), Money(8));

    // The return list is kept apart from the purchase list, so G3 now has one row on each.
    quantity("2", "1", "输入参考退货数量");
    w->addToReference("tadd");
    EXPECT_EQ(count("jxc_ckjth", "g_sn=?", {G3}), 2);
    EXPECT_EQ(ui->unexpected(), 0);

    // The first alarm goods (G1) is listed: it is selected and offered for the purchase list.
    quantity("12");
    w->addAlarmGoods();
    EXPECT_EQ(referenceQty(G1, "j"), Money(12));
    // Filtered out of the list: nothing happens.
    chooseWarehouse(w, "二号仓");
    w->addAlarmGoods();
    EXPECT_EQ(ui->unexpected(), 0);
}

TEST_F(StockQueryWindowTest, LinksHandTheGoodsAndWarehouseOver)
{
    // Stand-ins for the detail and the split and bundle window, which read and clear the
    // hand-off when they open.
    WindowRegistry::instance().add("TF_Kccx_Mx", [] { return new QDialog; });
    WindowRegistry::instance().add("TF_Cfkb", [] { return new QDialog; });
    TF_Kccx* w = open();
    EXPECT_TRUE(child<QWidget>(w, "btnMx")->isEnabled());
    w->cxGrid1->setCurrentRow(rowOf(w->cxGrid1, G3));
    ui->onDialog([](QDialog* d) {
        EXPECT_EQ(d->windowTitle(), "商品库存明细表(测试蓝光)");
        return 0;
    });
    // Double-clicking opens the detail window, titled with the goods name, and leaves the goods
    // code in HandoffGoods.
    w->cxGrid1->rowDoubleClicked(rowOf(w->cxGrid1, G3));
    EXPECT_EQ(HandoffGoods, G3);

    ui->onDialog([](QDialog*) { return 0; });
    w->splitBundle("kb");
    EXPECT_EQ(HandoffMode, "kb");
    EXPECT_EQ(HandoffWarehouse, "主仓库");       // all warehouses: the default one
    chooseWarehouse(w, "二号仓");
    ui->onDialog([](QDialog*) { return 0; });
    w->splitBundle("cf");
    EXPECT_EQ(HandoffWarehouse, "二号仓");
    EXPECT_EQ(ui->unexpected(), 0);

    // A role without the split and bundle right is refused here as on the main window.
    db().execSql("update jxc_role set kcgl='0000000000' where r_sn=?", {CurrentRoleSn});
    // HandoffMode is cleared first, so a value that stays empty shows that the refused call handed
    // nothing over.
    HandoffMode.clear();
    w->splitBundle("cf");
    EXPECT_EQ(ui->lastText("info"), "您没有权限进行" + commandRight(Command::SplitBundle).name + "！");
    EXPECT_TRUE(HandoffMode.isEmpty());
}

TEST_F(StockQueryWindowTest, PrintCopyAndExportOfTheStockList)
{
    TF_Kccx* w = open();
    const TFReport rep = w->stockReport();
    EXPECT_TRUE(rep.landscape());
    // Report variables are quoted strings. Their totals match the list footers: 2 goods and
    // ￥270.00.
    EXPECT_EQ(rep.variables().value("ckName").toString(), "'所有仓库'");
    EXPECT_EQ(rep.variables().value("pzhj").toString(), "'2'");
    EXPECT_EQ(rep.variables().value("kccb").toString(), "'￥270.00'");
    ASSERT_EQ(rep.rows().size(), 2);

    w->cxGrid1->setCurrentRow(rowOf(w->cxGrid1, G3));
    w->copyGoodsName();
    EXPECT_EQ(QGuiApplication::clipboard()->text(), "测试蓝光");
    w->copyGoodsCode();
    EXPECT_EQ(QGuiApplication::clipboard()->text(), G3);

    // ui->chooseFile answers the save dialog with a path inside a temporary directory, which is
    // removed when the scope ends.
    QTemporaryDir dir;
    const QString path = dir.filePath("kc.xlsx");
    ui->chooseFile(path);
    click(w, "btnExport1");
    EXPECT_TRUE(QFile::exists(path));

    // An empty list prints and exports nothing.
    type(w, "tkey", "无此商品");
    // btnCx1Click reruns the query with a key that matches nothing, which empties the list before
    // printing and exporting.
    w->btnCx1Click();
    click(w, "btnPrint1");
    click(w, "btnExport1");
    EXPECT_EQ(ui->unexpected(), 0);
}

TEST_F(StockQueryWindowTest, MovementPageRunsWhenShownOverThePeriod)
{
    // J1 falls in the period that starts on March 1, and J0 on the day before it. The movement
    // page therefore counts only J1's 10 units, with a value of 20.
    db().execSql("insert into jxc_jhd (j_sn,j_jhrq) values ('J1','2026-03-15'),('J0','2026-02-28')");
    receiptLine("J1", G3, 2, 10);
    receiptLine("J0", G3, 2, 99);
    TF_Kccx* w = open();
    TFGrid* g = w->movement->mainGrid(0);
    EXPECT_FALSE(F_DataModule->hasQuery("Q_Kccx2") && F_DataModule->query("Q_Kccx2").isActive()); // not run hidden
    // The stale key set while the page is hidden is cleared when the tab is shown, and that also
    // runs the query.
    w->movement->setKey("stale");
    w->tabs->setCurrentIndex(1);
    EXPECT_EQ(w->movement->key(), "");
    EXPECT_EQ(w->movement->period().from, QDate(2026, 3, 1));
    // Unlike the stock list, the movement page lists all three goods, G2 included.
    EXPECT_EQ(codes(g), (QStringList{G1, G2, G3}));
    EXPECT_EQ(Money::fromVariant(g->value(rowOf(g, G3), "jhsl")), Money(10));
    EXPECT_EQ(g->footerText("g_sn"), "品种合计:");
    EXPECT_EQ(g->footerText("jhje"), "￥20.00");

    w->movement->setKey("蓝光");
    key(w, Qt::Key_F2);
    EXPECT_EQ(codes(g), QStringList{G3});
    const TFReport rep = w->movement->listReport(0);
    EXPECT_TRUE(rep.landscape());
    EXPECT_EQ(rep.rows().size(), 1);
}

TEST_F(StockQueryWindowTest, GoodsInformationPageFiltersByClassPrefixAndSearch)
{
    // The subclass 1001001 sits under 1001 and now holds G3. A prefix filter on 1001 therefore
    // covers G1 and G3 and leaves out 1100100.
    db().execSql("insert into jxc_goodsclass (gc_sn,gc_name,gc_jm,gc_pid,gc_cid) values ('1001001','蓝光碟','LGD',2,4)");
    db().execSql("update jxc_goods set gc_sn='1001001' where g_sn=?", {G3});
    TF_Kccx* w = open();
    w->tabs->setCurrentIndex(2);
    EXPECT_EQ(codes(w->goodsGrid), (QStringList{G1, G2, G3}));
    // classList shows the three classes inserted for this test.
    EXPECT_EQ(w->classList->rowCount(), 3);
    w->classFilter("1001");
    EXPECT_EQ(codes(w->goodsGrid), (QStringList{G1, G3}));   // not the class coded 1100100
    w->classFilter("");
    EXPECT_EQ(codes(w->goodsGrid), (QStringList{G1, G2, G3}));

    // tbm searches goods by short code: cscp matches only G2.
    type(w, "tbm", "cscp");
    EXPECT_EQ(codes(w->goodsGrid), QStringList{G2});
    // Typing a short code into tlb selects the matching class in the tree, but it does not change
    // the goods list.
    type(w, "tlb", "lg");
    EXPECT_EQ(w->classTree->currentClass().name, "蓝光碟");
    EXPECT_EQ(codes(w->goodsGrid), QStringList{G2});          // typing a class name filters nothing

    // Leaving the page and coming back clears the search and reloads the list. G2 now has g_jy -1,
    // so it stays hidden until chkDisp is ticked.
    db().execSql("update jxc_goods set g_jy=-1 where g_sn=?", {G2});
    w->tabs->setCurrentIndex(0);
    w->tabs->setCurrentIndex(2);
    EXPECT_EQ(shownText(w, "tbm"), "");
    EXPECT_EQ(codes(w->goodsGrid), (QStringList{G1, G3}));
    click(w, "chkDisp");
    EXPECT_EQ(codes(w->goodsGrid), (QStringList{G1, G2, G3}));
}

TEST_F(StockQueryWindowTest, SimpleLookupShowsQuantitiesAndExportsEvenEmpty)
{
    auto* w = openWindow<TF_Kccx2>("TF_Kccx2");
    EXPECT_EQ(w->windowTitle(), "库存查询");
    EXPECT_EQ(codes(w->cxGrid1), (QStringList{G1, G3}));
    // 60 is G1's 20 plus G3's 10 and 30; the second warehouse holds only G3's 30.
    EXPECT_EQ(w->cxGrid1->footerText("kcsl"), "60");
    chooseWarehouse(w, "二号仓");
    EXPECT_EQ(w->cxGrid1->footerText("kcsl"), "30");
    EXPECT_EQ(w->lookupReport().variables().value("ckName").toString(), "'二号仓'");
    EXPECT_EQ(w->lookupReport().variables().value("splb").toString(), "'所有类别'");

    type(w, "tkey", "无此商品");
    key(w, Qt::Key_F2);
    EXPECT_EQ(w->cxGrid1->rowCount(), 0);
    // Unlike the main window, this export still writes a file when there are no rows.
    QTemporaryDir dir;
    const QString path = dir.filePath("empty.xlsx");
    ui->chooseFile(path);
    click(w, "btnExport");
    EXPECT_TRUE(QFile::exists(path));
}

TEST_F(StockQueryWindowTest, ReferenceWindowEditsDeletesAndAddsThroughItsDialog)
{
    // One purchase row for G1 and one return row for G3, so each page of the window has exactly
    // one line.
    db().execSql("insert into jxc_ckjth (g_sn,jt_sl,ghs_name,jt_flag,jt_rq) values "
                 "(?,3,'甲','j','2026-03-01'),(?,4,'乙','t','2026-03-02')",
                 {G1, G3});
    // Setting HandoffCaller to th makes the window open on the return page.
    HandoffCaller = "th";
    auto* w = openWindow<TF_Kccx_Jth>("TF_Kccx_Jth");
    EXPECT_EQ(w->tabs->currentIndex(), 1);
    EXPECT_EQ(codes(w->cxGrid2), QStringList{G3});
    // The modify button opens the quantity dialog preset with the stored 4 and saves 9 both to the
    // table and to the grid.
    quantity("9", "4", "输入参考退货数量");
    click(w, "btnModi2");
    EXPECT_EQ(referenceQty(G3, "t"), Money(9));
    EXPECT_EQ(Money::fromVariant(w->cxGrid2->currentValue("jt_sl")), Money(9));

    // No keeps both rows; Yes removes the return row and empties its grid.
    ui->answerNo();
    click(w, "btnDel2");
    EXPECT_EQ(count("jxc_ckjth"), 2);
    ui->answerYes();
    click(w, "btnDel2");
    EXPECT_EQ(ui->lastText("question"), "您确定要删除当前选中的商品吗！");
    EXPECT_EQ(ui->lastQuestionButtons(), UiServices::Buttons::YesNoDefaultNo);
    EXPECT_EQ(count("jxc_ckjth", "jt_flag='t'"), 0);
    EXPECT_EQ(w->cxGrid2->rowCount(), 0);

    // The add dialog follows the active page: the purchase list here.
    w->tabs->setCurrentIndex(0);
    EXPECT_EQ(codes(w->cxGrid1), QStringList{G1});
    ui->onDialog([&](QDialog* d) {
        auto* add = static_cast<TF_Kccx_Add*>(d);
        EXPECT_EQ(d->windowTitle(), "添加参考进货商品");
        EXPECT_EQ(child(d, "btnAdd1")->text(), "添加到进货参考(F2)");
        // rSp lists the goods that have stock, G1 and G3. F2 then adds the current goods with the
        // quantity answered for it.
        add->rSp->click();
        EXPECT_EQ(codes(add->cxGrid1), (QStringList{G1, G3}));
        add->cxGrid1->setCurrentRow(rowOf(add->cxGrid1, G3));
        quantity("6");
        key(d, Qt::Key_F2);
        click(d, "chkBj");                      // alarm goods only: G1 (20 below 30)
        EXPECT_EQ(codes(add->cxGrid1), QStringList{G1});
        return 0;
    });
    click(w, "btnAdd1");
    EXPECT_EQ(referenceQty(G3, "j"), Money(6));
    EXPECT_EQ(codes(w->cxGrid1), (QStringList{G1, G3}));
    EXPECT_EQ(ui->unexpected(), 0);
}
