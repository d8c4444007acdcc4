/*
 * Walks the split and bundle window through its three steps (source goods and quantity, component
 * lines, preview) and then saving. It also covers the refusals at each step, the handoff globals
 * that preselect a wizard, and the query tab with its print data. The helpers drive the shared
 * picker and input panel: open the picker, make a row current, confirm it, then set quantity, cost
 * and warehouse before the panel's OK. The box set Set is the source in most tests, and its ten
 * units at cost 100 give the numbers checked. For example, splitting one set against two G1 at 35
 * books 70 − 100 = −30.
 */
#include "docwindowtest.h"
#include "logic/core/datamodule.h"
#include "ui/blocks/querypanel.h"
#include "ui/stock/cfkb.h"
#include "ui/stock/stock_windows.h"
#include "ui/trade/docprints.h"

#include <QDateEdit>
#include <QTabWidget>

namespace {

const QString Set = QStringLiteral("10000003");

// The trade fixture plus a box set: 10 in the main warehouse at cost 100.
class SplitBundleWindowTest : public DocWindowTest {
protected:
    void SetUp() override
    {
        // The base set-up runs first so the fixture's goods, warehouses and handler exist before
        // the box set is added.
        DocWindowTest::SetUp();
        registerStockWindows();
        db().execSql("insert into jxc_goods (g_sn,g_name,g_jm,dw_name,gg_name,g_jj,g_sj,g_kc,g_jy) "
                     "values (?,?,?,?,?,90,150,10,0)",
                     {Set, "经典套装", "JDTZ", "套", "歌手丙"});
        // Only the main warehouse holds the set, which the refusal and handoff cases rely on when
        // another warehouse is chosen or named.
        db().execSql("insert into jxc_kcsp (kc_sl,kc_cbj,kc_xssl,g_sn,ck_sn) values (10,100,0,?,?)", {Set, MainWh});
    }

    TF_Cfkb* open() { return openWindow<TF_Cfkb>("TF_Cfkb"); }

    // The picker's row of the goods made current.
    static void pickRow(SplitBundlePage* p, const QString& goods)
    {
        TFGrid* g = p->pickerGrid();
        // Each matching row is made current in turn, so with duplicates the last one wins. The
        // check below fails the test when no row matched.
        for (int r = 0; r < g->rowCount(); ++r)
            if (g->value(r, "g_sn").toString() == goods)
                g->setCurrentRow(r);
        EXPECT_EQ(g->currentValue("g_sn").toString(), goods);
    }
    static QStringList pickerGoods(SplitBundlePage* p)
    {
        QStringList out;
        for (int r = 0; r < p->pickerGrid()->rowCount(); ++r)
            out << p->pickerGrid()->value(r, "g_sn").toString();
        return out;
    }
    static void setMoney(QWidget* w, const char* name, int value) { child<MoneyEdit>(w, name)->setValue(Money(value)); }

    // Step 1 on the goods from the picker with the quantity, then "下一步".
    static bool startOn(SplitBundlePage* p, const QString& goods, int quantity)
    {
        p->btnGoodsClick();
        pickRow(p, goods);
        p->btnPickOKClick();
        setMoney(p, "tsl", quantity);
        // The return value tells whether step 1 accepted the input and moved on to the lines step.
        return p->btnNext1Click();
    }
    // One component line through the picker and the input panel.
    static void addLine(SplitBundlePage* p, const QString& goods, int quantity, int cost, const QString& warehouse)
    {
        p->btnAddClick();
        pickRow(p, goods);
        p->btnPickOKClick();
        setMoney(p, "tsl2", quantity);
        setMoney(p, "tdj", cost);
        auto* ck = child<QComboBox>(p, "comCk2");
        // The warehouse is chosen by its caption. A caption not in the box gives findText -1,
        // which leaves no warehouse chosen.
        ck->setCurrentIndex(ck->findText(warehouse));
        p->btnPanelOKClick();
    }
};

} // namespace

TEST_F(SplitBundleWindowTest, ASplitRunsThroughItsThreeStepsAndSaves)
{
    TF_Cfkb* w = open();
    EXPECT_EQ(w->windowTitle(), "商品拆分捆绑");
    EXPECT_EQ(w->tabs()->currentIndex(), TF_Cfkb::SplitTab);
    SplitBundlePage* p = w->page(SplitBundleKind::Split);
    EXPECT_EQ(text(p, "gldjh"), "CF260315010001");
    EXPECT_EQ(child<QComboBox>(p, "comCk")->currentText(), "主仓库");
    EXPECT_EQ(child<QComboBox>(p, "comUser")->currentText(), "张三");

    // Typing opens the source picker on the warehouse's goods matching the text.
    type(p, "tgsn", "jdtz");
    ASSERT_TRUE(p->pickerShown());
    EXPECT_EQ(pickerGoods(p), QStringList{Set});
    p->btnPickOKClick();
    EXPECT_FALSE(p->pickerShown());
    EXPECT_EQ(text(p, "tgsn"), Set);
    EXPECT_EQ(text(p, "lblName"), "经典套装");
    EXPECT_EQ(text(p, "lblKc"), "10");
    EXPECT_EQ(text(p, "lblCbj"), "100.00");
    setMoney(p, "tsl", 2);
    // The total is checked after calling the slot directly: 2 units at cost 100 give 200.00.
    p->quantityChanged();
    EXPECT_EQ(text(p, "lblZje"), "200.00");
    setMoney(p, "tsl", 1);
    ASSERT_TRUE(p->btnNext1Click());
    EXPECT_EQ(p->step(), SplitBundlePage::LinesStep);
    EXPECT_EQ(text(p, "infoJe"), "100.00");
    // With no component line yet, the next step stays disabled.
    EXPECT_FALSE(child<QPushButton>(p, "btnNext2")->isEnabled());

    // The component list holds every goods but the source; the panel starts at the goods'
    // purchase price.
    p->btnAddClick();
    EXPECT_EQ(pickerGoods(p), (QStringList{G1, G2}));
    pickRow(p, G1);
    p->btnPickOKClick();
    ASSERT_TRUE(p->panelShown());
    // 8 is G1's price. Cancelling closes the panel without adding a line, and addLine then enters
    // the real one.
    EXPECT_EQ(child<MoneyEdit>(p, "tdj")->value(), Money(8));
    p->btnPanelCancelClick();
    addLine(p, G1, 2, 35, "主仓库");
    EXPECT_EQ(p->lineCount(), 1);
    EXPECT_TRUE(child<QPushButton>(p, "btnNext2")->isEnabled());

    ASSERT_TRUE(p->btnNext2Click());
    EXPECT_EQ(p->step(), SplitBundlePage::ResultStep);
    EXPECT_EQ(p->previewGrid()->rowCount(), 2);
    // Row 0 is the source, 10 − 1 = 9. Row 1 is G1, whose 20 units grow by the 2 split out to 22.
    EXPECT_EQ(Money::fromVariant(p->previewGrid()->value(0, "tmp_kc")), Money(9));
    EXPECT_EQ(Money::fromVariant(p->previewGrid()->value(1, "tmp_kc")), Money(22));

    key(w, Qt::Key_F5);
    EXPECT_EQ(ui->lastText("notice"), "信息已成功保存！");
    EXPECT_EQ(scalar("select gl_djh from jxc_cfd"), "CF260315010001");
    EXPECT_EQ(stockQty(MainWh, Set), Money(9));
    EXPECT_EQ(stockQty(MainWh, G1), Money(22));
    // Two G1 at 35 are worth 70 against the source's cost of 100, so the split books −30.
    EXPECT_EQ(money("select fy_je from jxc_yyfy where fy_lx='拆分成本差额'"), Money(-30));
    // A fresh split follows.
    EXPECT_EQ(p->step(), SplitBundlePage::GoodsStep);
    EXPECT_EQ(text(p, "gldjh"), "CF260315010002");
    EXPECT_EQ(text(p, "tgsn"), "");
}

TEST_F(SplitBundleWindowTest, StepOneRefusesInOrder)
{
    TF_Cfkb* w = open();
    SplitBundlePage* p = w->page(SplitBundleKind::Split);
    struct Case {
        const char* goods;
        int quantity;
        const char* message;
    };
    // The cases are checked in this order. Each refusal shows its message and leaves the page on
    // the goods step.
    const QList<Case> cases = {
        {"", 1, "被拆分商品不存在，请选择拆分商品！"},
        {"10000002", 1, "被拆分商品不存在，请选择拆分商品！"},   // no stock row in the warehouse
        {"10000003", 0, "拆分数量必须大于0！"},
        {"10000003", 11, "拆分数量不允许大于库存数量！"},
    };
    for (const Case& c : cases) {
        child<QLineEdit>(p, "tgsn")->setText(QString::fromUtf8(c.goods));
        setMoney(p, "tsl", c.quantity);
        EXPECT_FALSE(p->btnNext1Click()) << c.message;
        EXPECT_EQ(ui->lastText(), QString::fromUtf8(c.message));
        EXPECT_EQ(p->step(), SplitBundlePage::GoodsStep);
    }
    // A warehouse where the source has no row clears it.
    child<QLineEdit>(p, "tgsn")->setText(Set);
    auto* ck = child<QComboBox>(p, "comCk");
    ck->setCurrentIndex(ck->findText("二号仓"));
    EXPECT_EQ(text(p, "tgsn"), "");
    EXPECT_EQ(text(p, "lblKc"), "");

    // With every warehouse gone, the reopened page shows the same warning both when the picker is
    // asked for and when step 1 is tried.
    db().execSql("delete from jxc_ckxx");
    w->hide();
    w = open();
    p = w->page(SplitBundleKind::Split);
    p->btnGoodsClick();
    EXPECT_EQ(ui->lastText(), "请添加仓库信息！");
    EXPECT_FALSE(p->btnNext1Click());
    EXPECT_EQ(ui->lastText(), "请添加仓库信息！");
}

TEST_F(SplitBundleWindowTest, ABundleRefusesComponentsWithoutEnoughStockAndBooksTheDifference)
{
    TF_Cfkb* w = open();
    w->tabs()->setCurrentIndex(TF_Cfkb::BundleTab);
    SplitBundlePage* p = w->page(SplitBundleKind::Bundle);
    EXPECT_EQ(text(p, "gldjh"), "KB260315010001");
    ASSERT_TRUE(startOn(p, Set, 1));
    EXPECT_EQ(text(p, "infoJe"), "100.00");

    // 21 is more than the 20 G1 held in the main warehouse, and the second warehouse has no G1
    // row. Neither refusal writes a line to jxc_kbsp.
    addLine(p, G1, 21, 35, "主仓库");
    EXPECT_EQ(ui->lastText(), "库存不足，请重新输入捆绑数量！");
    addLine(p, G1, 2, 35, "二号仓");
    EXPECT_EQ(ui->lastText(), "该仓库没有此商品，请选择商品！");
    EXPECT_EQ(p->lineCount(), 0);
    EXPECT_EQ(count("jxc_kbsp"), 0);
    addLine(p, G1, 2, 35, "主仓库");
    ASSERT_EQ(p->lineCount(), 1);

    ASSERT_TRUE(p->btnNext2Click());
    EXPECT_TRUE(p->btnSaveClick());
    // Bundling adds one set (10 + 1 = 11) and takes two G1 (20 − 2 = 18). The difference 100 − 70
    // = 30 is booked with the opposite sign to the split.
    EXPECT_EQ(stockQty(MainWh, Set), Money(11));
    EXPECT_EQ(stockQty(MainWh, G1), Money(18));
    EXPECT_EQ(money("select fy_je from jxc_yyfy where fy_lx='捆绑成本差额'"), Money(30));
    EXPECT_EQ(lastLog(), "增加捆绑单KB260315010001，共1种商品");
}

TEST_F(SplitBundleWindowTest, LinesFollowTheDateAndGoWhenStepOneStartsAgain)
{
    TF_Cfkb* w = open();
    SplitBundlePage* p = w->page(SplitBundleKind::Split);
    ASSERT_TRUE(startOn(p, Set, 1));
    addLine(p, G1, 1, 50, "主仓库");
    addLine(p, G2, 1, 50, "二号仓");

    // The number follows the document date, and the component rows already in jxc_cfsp are moved
    // to the new number with it.
    child<QDateEdit>(p, "dateCf")->setDate(QDate(2026, 3, 20));
    EXPECT_EQ(p->number(), "CF260320010001");
    EXPECT_EQ(scalar("select count(*) from jxc_cfsp where gl_djh='CF260320010001'"), "2");
    EXPECT_EQ(p->lineCount(), 2);

    // Deleting asks; No keeps the line.
    ui->answerNo();
    p->btnDelClick();
    EXPECT_EQ(ui->lastText(), "您确定要删除该商品信息吗！");
    EXPECT_EQ(ui->lastQuestionButtons(), UiServices::Buttons::YesNoDefaultNo);
    EXPECT_EQ(p->lineCount(), 2);
    ui->answerYes();
    p->btnDelClick();
    EXPECT_EQ(p->lineCount(), 1);

    // Modifying rewrites the selected line.
    p->btnModiClick();
    ASSERT_TRUE(p->panelShown());
    setMoney(p, "tsl2", 4);
    p->btnPanelOKClick();
    EXPECT_EQ(money("select cf_zje from jxc_cfsp"), Money(200));
    EXPECT_EQ(count("jxc_cfsp"), 1);

    // Back to step 1 and on again: the lines entered before are gone.
    p->btnPrev2Click();
    ASSERT_TRUE(p->btnNext1Click());
    EXPECT_EQ(p->lineCount(), 0);
    EXPECT_EQ(count("jxc_cfsp"), 0);
}

TEST_F(SplitBundleWindowTest, TheHandoffStartsTheChosenWizardOnceOnly)
{
    struct Case {
        const char* mode;
        QString goods;
        int tab;
        QString taken;      // the goods box afterwards
        bool picker;        // the picker is left open
    };
    const QList<Case> cases = {
        {"kb", Set, TF_Cfkb::BundleTab, Set, false},
        {"cf", Set, TF_Cfkb::SplitTab, Set, false},
        {"cf", G2, TF_Cfkb::SplitTab, "", true},    // not held by the warehouse: the picker opens
    };
    // Each case sets the handoff globals before opening. The window takes the tab from the mode
    // and clears the mode and goods. It takes the goods only when the named warehouse holds them;
    // otherwise the box stays empty and the picker opens.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mode);
        HandoffMode = c.mode;
        HandoffGoods = c.goods;
        HandoffWarehouse = "主仓库";
        TF_Cfkb* w = open();
        EXPECT_EQ(w->tabs()->currentIndex(), c.tab);
        SplitBundlePage* p = w->currentPage();
        EXPECT_EQ(text(p, "tgsn"), c.taken);
        EXPECT_EQ(p->pickerShown(), c.picker);
        EXPECT_TRUE(HandoffMode.isEmpty());
        EXPECT_TRUE(HandoffGoods.isEmpty());
        w->hide();
    }
    // Opened again from the menu: an empty split.
    TF_Cfkb* w = open();
    EXPECT_EQ(w->tabs()->currentIndex(), TF_Cfkb::SplitTab);
    EXPECT_EQ(text(w->currentPage(), "tgsn"), "");
    w->tabs()->setCurrentIndex(TF_Cfkb::BundleTab);
    EXPECT_EQ(text(w->currentPage(), "tgsn"), "");
}

TEST_F(SplitBundleWindowTest, TheQueryTabListsEachKindAndPrintsADocument)
{
    TF_Cfkb* w = open();
    SplitBundlePage* p = w->page(SplitBundleKind::Split);
    ASSERT_TRUE(startOn(p, Set, 1));
    addLine(p, G1, 2, 35, "主仓库");
    ASSERT_TRUE(p->btnNext2Click());
    ASSERT_TRUE(p->btnSaveClick());

    w->tabs()->setCurrentIndex(TF_Cfkb::QueryTab);
    QueryPanel* q = w->queryPanel();
    ASSERT_EQ(q->mainGrid()->rowCount(), 1);
    EXPECT_EQ(q->mainGrid()->value(0, "gl_djh").toString(), "CF260315010001");
    // The document total is the source's cost, 1 × 100.
    EXPECT_EQ(Money::fromVariant(q->mainGrid()->value(0, "zje")), Money(100));
    ASSERT_EQ(q->detailGrid()->rowCount(), 1);
    EXPECT_EQ(q->detailGrid()->value(0, "ck_name").toString(), "主仓库");
    EXPECT_EQ(text(w, "lblCfdjh"), "CF260315010001");

    // The goods box: a text that names no goods of a document finds nothing.
    q->setKey("唱片");
    q->search();
    EXPECT_EQ(q->mainGrid()->rowCount(), 0);
    q->setKey("");

    // The advanced query keeps its choice for the later searches.
    ui->onDialog([](QDialog* d) {
        EXPECT_EQ(shownText(d, "lblCk"), "拆分仓库：");
        auto* ck = child<QComboBox>(d, "comCk");
        EXPECT_EQ(ck->itemText(0), "所有仓库");
        ck->setCurrentIndex(ck->findText("二号仓"));
        click(d, "btnExit");
        return QDialog::Rejected;
    });
    w->btn_GjcxClick();
    EXPECT_EQ(q->mainGrid()->rowCount(), 0);
    // Resetting the filter brings the one document back.
    w->setQueryFilter("-1", "-1");
    q->search();
    ASSERT_EQ(q->mainGrid()->rowCount(), 1);

    // The preview dialog is dismissed, and splitBundlePrint then builds the print data straight
    // from the database.
    ui->onDialog([](QDialog*) { return QDialog::Rejected; });
    w->btn_ChaKanClick();
    EXPECT_EQ(ui->unexpected(), 0);
    const std::optional<DocumentPrint> print = splitBundlePrint(db(), SplitBundleKind::Split, "CF260315010001");
    ASSERT_TRUE(print);
    EXPECT_EQ(print->reportName, "cfd");
    EXPECT_EQ(print->variables.value("gName").toString(), "经典套装");
    EXPECT_EQ(print->variables.value("ckName").toString(), "主仓库");
    EXPECT_EQ(print->variables.value("uName").toString(), "张三");
    EXPECT_EQ(print->variables.value("cfZje").toString(), "100.00");

    // The bundle type: its own panel and period label, no documents yet.
    auto* type = child<QComboBox>(w, "comType");
    type->setCurrentIndex(TF_Cfkb::BundleView);
    // QComboBox::setCurrentIndex does not emit activated, so the signal is emitted by hand to
    // switch the query view.
    Q_EMIT type->activated(TF_Cfkb::BundleView);
    EXPECT_EQ(q->currentView(), TF_Cfkb::BundleView);
    EXPECT_EQ(text(w, "lblPeriod"), "捆绑时间：");
    EXPECT_EQ(q->mainGrid()->rowCount(), 0);
}
