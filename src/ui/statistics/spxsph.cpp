/*
 * Builds the sales ranking window: five tabs (goods ranking with a chart, class ranking beside a
 * class tree, one goods, customers, slow sellers), each its own QueryPanel built the first time it
 * is shown. One goods picker panel is shared by all tabs and attached to each tab's name box. Each
 * statement calls filter(tab) when it runs, combining the tab's period, its warehouse combo if it
 * has one, and its name keyword. enterPage resets and reruns each tab after the first on entry.
 * The goods tab can hand its current goods name to the customer tab through passName_ and
 * passedName_, and several grids can add their current goods to the purchase or return reference
 * list.
 */
#include "ui/statistics/spxsph.h"

#include "logic/core/appstate.h"
#include "logic/core/datamodule.h"
#include "ui/blocks/combos.h"
#include "ui/blocks/goodsclasstree.h"
#include "ui/blocks/pickerpanel.h"
#include "ui/stock/reorderlists.h"
#include "ui/widgets/chart.h"
#include "ui/widgets/widgets.h"
#include "ui/widgets/windowregistry.h"

#include <QComboBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

using namespace statscols;

namespace {

// The warehouse combo's all-item. It is passed to the combo fill in resetTab, and filter() sends
// an empty warehouse code when it is shown.
const QString RankingAllWarehouses = QStringLiteral("所有仓库");

// Numbers tabs from 1: tabName("tdate", 0) is "tdate1", and tab 2 gives "cxTabSheet3".
QString tabName(const char* stem, int tab)
{
    return QString::fromLatin1(stem) + QString::number(tab + 1);
}

// The items of a grid's pop-up that add its goods to a reference list.
QueryAction addItem(TF_Spxsph* w, bool purchase, const char* key)
{
    // Example: purchase with key "Y" gives the caption "添加到进货参考中(&Y)" and the name btnPopJh. The
    // action acts on the grid of the panel shown at click time.
    return {QString::fromUtf8(purchase ? "添加到进货参考中(&" : "添加到退货参考中(&") + QLatin1String(key) +
                QLatin1Char(')'),
            purchase ? QStringLiteral("btnPopJh") : QStringLiteral("btnPopTh"),
            [w, purchase] { w->addToReference(purchase); }};
}

} // namespace

// A list print with no query or object name, a "统计日期：" period caption, and sums over the given
// fields. whenEmpty is set.
QueryListPrint rankingPrint(const QString& title, const QList<GridColumn>& columns, const QStringList& sums)
{
    QueryListPrint p = QueryListPrint::list(QString(), QString(), title, columns);
    p.periodCaption = QStringLiteral("统计日期：");
    p.rowSums = sums;
    p.whenEmpty = true;
    return p;
}

TF_Spxsph::TF_Spxsph(QWidget* parent)
    : StatsWindow(parent)
{
    setObjectName(QStringLiteral("TF_Spxsph"));
    setWindowTitle(QStringLiteral("商品销售排行"));
    resize(1020, 680);
    // One null slot per tab (five), filled as tabs are built, so value(tab) and [tab] are valid
    // indexes before any tab exists.
    for (int t = 0; t < 5; ++t) {
        boxes_ << nullptr;
        warehouses_ << nullptr;
    }
    picker_ = new PickerPanel(PickerPanelSpec::goods(QStringLiteral("RzPanel_Goods"), QStringLiteral("Q_Goods6")), this);
    // A pick on the one-goods tab loads that goods; on any other tab it reruns the statistic of
    // the tab shown.
    connect(picker_, &PickerPanel::picked, this, [this] {
        if (currentPage() == OneGoodsTab)
            takeOneGoods();
        else
            runStatistic();
    });
    // The tabs after the first are made when first shown.
    const std::pair<Tab, QueryPanel* (TF_Spxsph::*)(QWidget*)> tabs[] = {
        {GoodsTab, &TF_Spxsph::buildGoodsTab},       {ClassTab, &TF_Spxsph::buildClassTab},
        {OneGoodsTab, &TF_Spxsph::buildOneGoodsTab}, {CustomerTab, &TF_Spxsph::buildCustomerTab},
        {SlowTab, &TF_Spxsph::buildSlowTab}};
    // Indexed by the Tab value, so the captions' order must match the enum's values.
    const char* const captions[] = {"商品基本排行", "商品分类排行", "商品明细排行", "商品销售客户排行", "滞销商品排行"};
    // The init-capture copies the member pointer out of the structured binding, which a lambda
    // cannot capture directly before C++20.
    for (const auto& [tab, build] : tabs)
        addLazyPage(QString::fromUtf8(captions[tab]), tabName("cxTabSheet", tab),
                    [this, build = build](QWidget* frame) { return (this->*build)(frame); });
    closeOnHide({QStringLiteral("Q_Goods6"), QStringLiteral("Q_Xsph1"), QStringLiteral("Q_Xsph2"),
                 QStringLiteral("Q_Xsph3"), QStringLiteral("Q_Xsph4"), QStringLiteral("Q_Xsph5"),
                 QStringLiteral("Q_Xsph6"), QStringLiteral("Q_Xsph7")});
}

// Names every control by tab number through tabName. goodsButton is an out parameter: the "..."
// button that addTab attaches to the shared picker.
QueryPanelSpec TF_Spxsph::tabSpec(int tab, bool warehouse, QPushButton*& goodsButton)
{
    QueryPanelSpec s;
    s.periodLabel = QStringLiteral("查询日期：");
    s.dateNames = {tabName("tdate", tab) + QLatin1Char('1'), tabName("tdate", tab) + QLatin1Char('2')};
    s.keyLabel = QStringLiteral("商品名称：");
    s.keyName = tabName("tName", tab);
    goodsButton = makeButton(QStringLiteral("..."), tabName("btnGoods", tab), this);
    goodsButton->setFixedWidth(28);
    QList<QWidget*> controls{goodsButton};
    if (warehouse) {
        QComboBox* ck = makeWarehouseCombo(tabName("comCk", tab));
        warehouses_[tab] = ck;
        // Reruns only when filling() is false and this tab is the one shown, so refills and
        // changes on hidden tabs start no query.
        connect(ck, &QComboBox::currentIndexChanged, this, [this, tab] {
            if (!filling() && currentPage() == tab)
                runStatistic();
        });
        controls << new QLabel(QStringLiteral("仓库："), this) << ck;
    }
    s.controls = barControls(controls);
    s.searchButton = true;
    s.searchName = tabName("btnSearch", tab);
    s.buttons = {QueryButton::print(QStringLiteral("打印"), tabName("btnPrin", tab)),
                 QueryButton::exportList(QStringLiteral("导出"), tabName("btnExport", tab))};
    // Only the goods, class and slow-seller tabs offer the reference buttons; every tab ends with
    // "退出".
    if (tab == GoodsTab || tab == ClassTab || tab == SlowTab) {
        s.buttons << QueryButton::custom(QStringLiteral("进货参考"), tabName("btnJh", tab), [this] { openReference(true); })
                  << QueryButton::custom(QStringLiteral("退货参考"), tabName("btnTh", tab),
                                         [this] { openReference(false); });
    }
    s.buttons << QueryButton::custom(QStringLiteral("退出"), tabName("btnExit", tab), [this] { reject(); });
    return s;
}

QueryAction TF_Spxsph::exportItem(int tab, const QString& grid, const QString& caption)
{
    // Exports the named grid of that tab's panel, whichever tab is shown when clicked.
    return {caption, QStringLiteral("btnPopExport"), [this, tab, grid] { panel(tab)->exportGrid(grid); }};
}

QueryPanel* TF_Spxsph::addTab(int tab, const QueryPanelSpec& spec, QPushButton* goodsButton, QWidget* frame)
{
    auto* p = new QueryPanel(frame);
    p->build(spec);
    frame->layout()->addWidget(p);
    // The key box is looked up by the spec's keyName, so that name must be unique within the
    // panel.
    boxes_[tab] = p->findChild<QLineEdit*>(spec.keyName);
    picker_->attach(boxes_[tab], goodsButton);
    return p;
}

RankingFilter TF_Spxsph::filter(int tab) const
{
    RankingFilter f;
    f.period = panel(tab)->period();
    // value() returns null for a tab without a combo. Example: such a tab, or one showing "所有仓库",
    // gets an empty warehouseSn.
    QComboBox* ck = warehouses_.value(tab);
    f.warehouseSn = ck && ck->currentText() != RankingAllWarehouses ? currentComboBoxKey(ck) : QString();
    f.keyword = panel(tab)->key();
    return f;
}

QVariantMap TF_Spxsph::printVariables(int tab) const
{
    QVariantMap v;
    // Only tabs with a warehouse combo give ckName and a "统计仓库：" subtitle; the others give an
    // empty map.
    if (QComboBox* ck = warehouses_.value(tab)) {
        v.insert(QStringLiteral("ckName"), ck->currentText());
        v.insert(QStringLiteral("subtitle"), QStringLiteral("统计仓库：") + ck->currentText());
    }
    return v;
}

// ---------------------------------------------------------------------------

QueryPanel* TF_Spxsph::buildGoodsTab(QWidget* frame)
{
    QPushButton* goodsButton = nullptr;
    QueryPanelSpec s = tabSpec(GoodsTab, true, goodsButton);
    s.viewTabsName = QStringLiteral("cxPage1");
    QueryViewSpec table = QueryViewSpec::named(QStringLiteral("表格显示"), QString(), QStringLiteral("cxTab11"));
    table.main.objectName = QStringLiteral("cxGrid1");
    table.main.queryName = QStringLiteral("Q_Xsph1");
    table.main.columns = {text("g_sn", "商品编号"),     text("g_name", "商品名称", 180), quantity("g_kc", "当前库存量"),
                          quantity("xssl", "销售数量"), money("xsje", "总销售额"),      money("xslr", "利润"),
                          rate("lrl", "毛利率(%)")};
    table.main.footer = {captionCount("g_sn", "品种合计："), quantitySum("g_kc"), quantitySum("xssl"), sum("xsje"),
                         sum("xslr")};
    // The criteria are ignored; the ranking uses filter(GoodsTab) as it stands when the query
    // runs.
    table.main.statement = [this](const QueryCriteria&) { return goodsRanking(filter(GoodsTab)); };
    table.main.menu = {{QStringLiteral("该商品客户消费排行(&X)"), QStringLiteral("btnPopKhph"),
                        [this] { showGoodsCustomers(); }},
                       addItem(this, true, "Y"), addItem(this, false, "Z"),
                       exportItem(GoodsTab, QStringLiteral("cxGrid1"))};
    table.main.menuName = QStringLiteral("PopupMenu1");
    QueryListPrint print = rankingPrint(QStringLiteral("商品销售排行统计"),
                                        {text("g_sn", "商品编号"), text("g_name", "商品名称"),
                                         quantity("xssl", "销售数量"), money("xsje", "总销售金额"),
                                         money("xslr", "利润"), rate("lrl", "总利润率(%)")},
                                        {QStringLiteral("xssl"), QStringLiteral("xsje"), QStringLiteral("xslr")});
    print.variables = [this] { return printVariables(GoodsTab); };
    table.prints = {print};
    table.exports = {{QString(), QString(), QString()}};

    QueryViewSpec chart = QueryViewSpec::named(QStringLiteral("图表显示"), QString(), QStringLiteral("cxTab12"));
    chart.lazyPage = true;
    // Built on first showing; chart1_ is set here, and setChartValue depends on it.
    chart.makePage = [this](QWidget* parent) {
        ChartPageSpec cs;
        cs.chartName = QStringLiteral("DBChart1");
        cs.measureLabel = QStringLiteral("显示内容：");
        cs.measureName = QStringLiteral("comNr1");
        cs.measures = salesMeasures();
        cs.kinds = barPieKinds();
        chart1_ = new ChartPage(cs, parent);
        chart1_->chart()->setPieMarks(PieMarks::Percent);
        return chart1_;
    };
    // Rereads the ranking into the table view's grid (view 0), then draws from those rows.
    chart.run = [this](const QueryCriteria&) {
        panel(GoodsTab)->openMain(0, goodsRanking(filter(GoodsTab)));
        setChartValue();
    };
    s.views = {table, chart};
    QueryPanel* p = addTab(GoodsTab, s, goodsButton, frame);
    // Entering the chart: bars of the sales amount (the search has read the rows first).
    connect(p->viewTabs(), &QTabWidget::currentChanged, this, [this](int view) {
        if (view == 1) {
            chart1_->resetChoices();
            setChartValue();
        }
    });
    return p;
}

void TF_Spxsph::setChartValue()
{
    // The measure field picked on the page chooses among xsje, xssl and xslr; each bar or slice is
    // labeled with g_name.
    TFChart* c = chart1_->chart();
    c->setAxisTitle(chart1_->measureCaption());
    c->setKindAndMeasure(chart1_->kind(), chart1_->measureField());
    c->fillFromGrid(*panel(GoodsTab)->mainGrid(0), QStringLiteral("g_name"),
                    {QStringLiteral("xsje"), QStringLiteral("xssl"), QStringLiteral("xslr")});
}

// Builds its panel itself instead of through addTab, because the panel sits in a group box beside
// the class tree; so the key box lookup and picker attach are repeated here.
QueryPanel* TF_Spxsph::buildClassTab(QWidget* frame)
{
    QPushButton* goodsButton = nullptr;
    QueryPanelSpec s = tabSpec(ClassTab, true, goodsButton);
    QueryViewSpec v = QueryViewSpec::named(QStringLiteral("商品排行"), QString(), QStringLiteral("RzPanel_Flph"));
    v.main.objectName = QStringLiteral("cxGrid2");
    v.main.queryName = QStringLiteral("Q_Xsph2");
    v.main.columns = {text("g_sn", "商品编号"),     text("g_name", "商品名称", 180), text("gc_name", "商品分类"),
                      quantity("g_kc", "当前库存量"), quantity("xssl", "销售数量"),  money("xsje", "总销售额"),
                      money("xslr", "利润"),         rate("lrl", "毛利率(%)")};
    v.main.footer = {caption("g_sn", "品种合计："), count("g_name"), quantitySum("xssl"), sum("xsje"),
                     quantitySum("g_kc"), sum("xslr")};
    v.main.statement = [this](const QueryCriteria&) {
        // The class tree's current node adds its sn to the filter.
        return classRanking(filter(ClassTab), tree_->currentClass().sn);
    };
    v.main.menu = {addItem(this, true, "Y"), addItem(this, false, "Z"), exportItem(ClassTab, QStringLiteral("cxGrid2"))};
    v.main.menuName = QStringLiteral("PopupMenu2");
    QueryListPrint print = rankingPrint(QStringLiteral("商品销售统计排行"),
                                        {text("g_sn", "商品编号"), text("g_name", "商品名称"), text("gc_name", "商品分类"),
                                         quantity("xssl", "销售数量"), money("xsje", "总销售金额"),
                                         money("xslr", "利润"), rate("lrl", "总利润率(%)")},
                                        {QStringLiteral("xssl"), QStringLiteral("xsje"), QStringLiteral("xslr")});
    print.numbered = true;
    print.variables = [this] { return printVariables(ClassTab); };
    v.prints = {print};
    v.exports = {{QString(), QString(), QString()}};
    s.views = {v};

    // The class tree stands beside the ranking.
    auto* page = new QWidget(frame);
    frame->layout()->addWidget(page);
    auto* lay = new QHBoxLayout(page);
    lay->setContentsMargins(0, 0, 0, 0);
    auto* classes = new QGroupBox(QStringLiteral("商品类别"), page);
    auto* cl = new QVBoxLayout(classes);
    tree_ = new GoodsClassTree(classes);
    tree_->setMenuEnabled(false);
    cl->addWidget(tree_);
    classes->setMaximumWidth(240);
    lay->addWidget(classes);
    auto* ranking = new QGroupBox(QStringLiteral("商品排行"), page);
    auto* rl = new QVBoxLayout(ranking);
    rl->setContentsMargins(0, 0, 0, 0);
    lay->addWidget(ranking, 1);
    QueryPanel* p = new QueryPanel(ranking);
    p->build(s);
    rl->addWidget(p);
    boxes_[ClassTab] = p->findChild<QLineEdit*>(s.keyName);
    picker_->attach(boxes_[ClassTab], goodsButton);
    // A class click re-searches the ranking unless filling() is true.
    connect(tree_, &GoodsClassTree::classClicked, this, [this] {
        if (!filling())
            panel(ClassTab)->search();
    });
    // As each showing leaves it: the classes read, the root chosen.
    guarded([this] { tree_->reload(); });
    tree_->selectNodeAt(0);
    return p;
}

// ---------------------------------------------------------------------------

void TF_Spxsph::activate()
{
    // tree_ stays null until the class tab is first shown, hence the checks below.
    refillCombos();
    QueryPanel* p = panel(GoodsTab);
    p->setPeriod(monthToDate());
    p->setKey(QString());
    // Opening the picker and reloading the tree run inside guarded, then the picker panel is
    // hidden and the root class chosen.
    guarded([this] {
        picker_->open();
        if (tree_)
            tree_->reload();
    });
    picker_->hidePanel();
    if (tree_)
        tree_->selectNodeAt(0);
    // Activation always lands on the goods tab's table view and runs its search.
    setCurrentPage(GoodsTab);
    p->setCurrentView(0, false);
    p->search();
}

void TF_Spxsph::resetTab(int tab)
{
    QueryPanel* p = panel(tab);
    p->setPeriod(monthToDate());
    if (QComboBox* ck = warehouses_.value(tab)) {
        // Refills the combo from jxc_ckxx with the all-warehouses item, then selects index 0, or
        // -1 if the fill left it empty.
        guarded([ck] {
            fillCxComboBoxKeyed(F_DataModule->db(), ck, QStringLiteral("jxc_ckxx"), QStringLiteral("ck_name"),
                                QStringLiteral("ck_sn"), QStringLiteral("id"), RankingAllWarehouses);
        });
        ck->setCurrentIndex(ck->count() > 0 ? 0 : -1);
    }
    p->setKey(QString());
}

void TF_Spxsph::enterPage(int tab)
{
    // The shared picker panel is hidden on every tab change.
    picker_->hidePanel();
    switch (tab) {
    case ClassTab:
    case SlowTab:
        resetTab(tab);
        panel(tab)->search();
        break;
    case OneGoodsTab: {
        resetTab(tab);
        panel(tab)->setCurrentView(0, false);
        // The goods current in the picker (at first the first goods by number).
        guarded([this] {
            SharedQuery& q = picker_->query();
            if (!q.isActive())
                q.open();
        });
        takeOneGoods();
        break;
    }
    case CustomerTab:
        resetTab(tab);
        // The passed name is used once and cleared, so a later plain entry to this tab starts with
        // an empty key.
        if (passName_)
            panel(tab)->setKey(passedName_);
        passName_ = false;
        passedName_.clear();
        panel(tab)->setCurrentView(0, false);
        panel(tab)->search();
        break;
    default:
        // Coming back to the first tab changes nothing there.
        break;
    }
}

void TF_Spxsph::showGoodsCustomers()
{
    TFGrid* g = panel(GoodsTab)->mainGrid(0);
    passName_ = true;
    // An empty goods grid passes an empty name, so the customer tab opens without a key.
    passedName_ = g->rowCount() > 0 ? g->currentValue(QStringLiteral("g_name")).toString() : QString();
    setCurrentPage(CustomerTab, true);
}

void TF_Spxsph::addToReference(bool purchase)
{
    // Uses the grid of the view at index 0 in the panel shown, so the menus on the goods and class
    // tabs each act on their own tab.
    TFGrid* g = panel()->mainGrid(0);
    if (!g || g->rowCount() == 0 || g->currentRow() < 0)
        return;
    addJth(g->currentValue(QStringLiteral("g_sn")).toString(), purchase, this);
}

void TF_Spxsph::openReference(bool purchase)
{
    // HandoffCaller is set to "jh" or "th" before TF_Kccx_Jth is shown, so that window can read
    // it.
    HandoffCaller = purchase ? QStringLiteral("jh") : QStringLiteral("th");
    WindowRegistry::instance().show(QStringLiteral("TF_Kccx_Jth"));
}
