/*
 * TF_Spxstj shows goods sales statistics on three pages: goods (built at construction), suppliers
 * and customers (built when first shown). One ClassChooser serves the class boxes of every page,
 * and picking a class reruns the search of the page that owns the box. Every goods-page query
 * reads goodsFilter() at run time, which combines the period, class, key, warehouse box, the
 * customer handed over in HandoffCustomer and the choices of the "过滤" dialog. Pop-ups, buttons and
 * double clicks lead to single-goods analysis in the registered "TF_Spxstj_Fx" window, which gets
 * its goods through HandoffGoods, or to a preview of the row's document. The file also defines the
 * filter dialog and the supplier and customer zone dialogs.
 */
#include "ui/statistics/spxstj.h"

#include "logic/core/appstate.h"
#include "ui/blocks/classchooser.h"
#include "ui/blocks/pickerpanel.h"
#include "ui/widgets/chart.h"
#include "ui/widgets/uiservices.h"
#include "ui/widgets/windowregistry.h"

#include <QButtonGroup>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

using namespace statscols;

namespace {

// Warehouse box text that means no warehouse restriction; goodsFilter maps it to an empty name.
const QString AllWarehouses = QStringLiteral("所有仓库");
// Registry name of the single-goods analysis window; its presence decides whether analysis is
// offered.
const QString AnalysisWindow = QStringLiteral("TF_Spxstj_Fx");

} // namespace

TF_Spxstj::TF_Spxstj(QWidget* parent)
    : StatsWindow(parent)
{
    setObjectName(QStringLiteral("TF_Spxstj"));
    setWindowTitle(QStringLiteral("商品销售统计"));
    resize(1020, 680);
    // A single chooser instance; chosenFor reports which box a class was picked for.
    classes_ = new ClassChooser(QStringLiteral("tsplb1"), this);
    // The supplier and customer boxes rerun their own page; any other box is treated as the goods
    // page's.
    connect(classes_, &ClassChooser::chosenFor, this, [this](QLineEdit* box) {
        if (box == tsplb2_)
            btnSearch2Click();
        else if (box == tsplb3_)
            btnSearch3Click();
        else
            btnSearch1Click();
    });
    // Only the goods page is built now; the other two pages get a frame and are built on first
    // visit.
    buildGoodsPage();
    addLazyPage(QStringLiteral("按供货商统计"), QStringLiteral("cxTab2"),
                [this](QWidget* frame) { return buildSupplierPage(frame); });
    addLazyPage(QStringLiteral("按客户统计"), QStringLiteral("cxTab3"),
                [this](QWidget* frame) { return buildCustomerPage(frame); });
    closeOnHide({QStringLiteral("Q_Sptj1"), QStringLiteral("Q_Sptj2"), QStringLiteral("Q_Sptj3"),
                 QStringLiteral("Q_Sptj4"), QStringLiteral("Q_Sptj5"), QStringLiteral("Q_Sptj6"),
                 QStringLiteral("Q_Sptj7"), QStringLiteral("Q_Sptj8"), QStringLiteral("Q_Ghsxx"),
                 QStringLiteral("Q_Khxx")});
}

void TF_Spxstj::buildGoodsPage()
{
    comCk_ = makeWarehouseCombo(QStringLiteral("comCk"));
    // Changing the warehouse reruns the goods search unless the change comes from filling the
    // combos or from btn_Search1Click's guarded copy.
    connect(comCk_, &QComboBox::currentIndexChanged, this, [this] {
        if (!filling())
            btnSearch1Click();
    });

    QueryPanelSpec s;
    s.periodLabel = QStringLiteral("查询日期：");
    s.dateNames = {QStringLiteral("tdate11"), QStringLiteral("tdate12")};
    s.keyLabel = QStringLiteral("商品名称或编号：");
    s.keyName = QStringLiteral("tName");
    s.controls = barControls({new QLabel(QStringLiteral("商品类别："), this), classes_, new QLabel(QStringLiteral("仓库："), this),
                    comCk_});
    s.searchButton = true;
    s.searchName = QStringLiteral("btnSearch1");
    s.viewTabsName = QStringLiteral("cxPage2");

    // Wraps a filter-based query maker as a view statement that ignores the criteria and calls
    // goodsFilter() when the view runs, so the class, warehouse and dialog filters always apply.
    auto statement = [this](SqlStatement (*make)(const SalesStatsFilter&)) {
        return [this, make](const QueryCriteria&) { return make(goodsFilter()); };
    };
    // Each grid's pop-up holds analysis, document preview and an export of the grid whose object
    // name is passed in.
    auto popup = [this](const char* grid) {
        return QList<QueryAction>{
            {QStringLiteral("单品分析(&Y)"), QStringLiteral("btnPopFx"), [this] { btnFxClick(); }},
            {QStringLiteral("查看单据(&Z)"), QStringLiteral("btnPopCk"), [this] { prinDj(); }},
            {QStringLiteral("导出Excel(&E)"), QStringLiteral("btnPopExport"),
             [this, grid] { panel(GoodsPage)->exportGrid(QString::fromLatin1(grid)); }}};
    };
    // Every goods-page print is a numbered list printed even when empty, and its warehouse name is
    // read from the box at print time, for example "统计仓库：所有仓库".
    auto print = [this](const QString& title) {
        QueryListPrint p = QueryListPrint::list(QString(), QStringLiteral("btn_Prin1"), title);
        p.periodCaption = QStringLiteral("统计日期：");
        p.numbered = true;
        p.whenEmpty = true;
        p.variables = [this] {
            const QString ck = comCk_->currentText().trimmed();
            return QVariantMap{{QStringLiteral("ckName"), ck}, {QStringLiteral("subtitle"), QStringLiteral("统计仓库：") + ck}};
        };
        return p;
    };
    const QueryExport exportShown{QString(), QString(), QString()};

    QueryViewSpec lines = QueryViewSpec::named(QStringLiteral("销售商品明细表"), QString(), QStringLiteral("cxTab21"));
    lines.main.objectName = QStringLiteral("cxGrid1");
    lines.main.queryName = QStringLiteral("Q_Sptj1");
    lines.main.columns = {text("gl_djh", "单据号"),     text("gl_kdrq", "销售日期"), text("ghs_name", "客户名称"),
                          text("g_sn", "商品编号"),     text("g_name", "商品名称"),  text("dw_name", "单位"),
                          money("gl_dj", "销售单价"),   quantity("gl_sl", "销售数量"), money("gl_zje", "总金额"),
                          money("gl_lr", "利润"),       rate("lrl", "毛利率(%)"),    text("u_name", "经办人"),
                          text("ck_name", "仓库名称"),  text("gg_name", "主演主唱"), text("color_name", "导演")};
    lines.main.footer = {captionCount("gl_djh", "合计："), quantitySum("gl_sl"), sum("gl_zje"), sum("gl_lr")};
    lines.main.statement = statement(&salesStatsLines);
    lines.main.menu = popup("cxGrid1");
    lines.main.menuName = QStringLiteral("PopupMenu1");
    lines.main.doubleClick = [this] { btnFxClick(); };
    QueryListPrint linesPrint = print(QStringLiteral("销售统计报表"));
    // Printed landscape with thirteen columns; the grid's last two columns are left out of the
    // print.
    linesPrint.landscape = true;
    linesPrint.columns = {text("gl_djh", "单据号"),   text("gl_kdrq", "开单日期"), text("ghs_name", "客户名称"),
                          text("g_sn", "商品编号"),   text("g_name", "商品名称"),  text("dw_name", "单位"),
                          money("gl_dj", "单价"),     quantity("gl_sl", "数量"),   money("gl_zje", "总金额"),
                          money("gl_lr", "利润"),     rate("lrl", "毛利率"),       text("u_name", "经办人"),
                          text("ck_name", "仓库名称")};
    linesPrint.countLine = true;
    linesPrint.countFormat = QStringLiteral("共%1条记录");
    // Totals of quantity, amount and profit printed under the list.
    linesPrint.summary = {{QStringLiteral("总数量："), QStringLiteral("gl_sl"), QString()},
                          {QStringLiteral("总销售额："), QStringLiteral("gl_zje"), QString()},
                          {QStringLiteral("总利润："), QStringLiteral("gl_lr"), QString()}};
    lines.prints = {linesPrint};
    lines.exports = {exportShown};

    QueryViewSpec goods = QueryViewSpec::named(QStringLiteral("销售商品汇总表"), QString(), QStringLiteral("cxTab22"));
    goods.main.objectName = QStringLiteral("cxGrid2");
    goods.main.queryName = QStringLiteral("Q_Sptj2");
    // This grid names its goods column "gname", not "g_name"; btnFxClick switches to that field
    // for this view.
    goods.main.columns = {text("g_sn", "商品编号"),        text("gname", "商品名称"),
                          text("ghsname", "最近供货商名称"), quantity("sl", "销售数量", fmt::Decimal2),
                          money("zje", "总销售额"),        money("lr", "利润"),
                          rate("lrl", "毛利率(%)")};
    goods.main.footer = {captionCount("g_sn", "品种合计："), sum("lr"), sum("zje"), quantitySum("sl", fmt::Decimal2)};
    goods.main.statement = statement(&salesStatsGoods);
    goods.main.menu = popup("cxGrid2");
    goods.main.menuName = QStringLiteral("PopupMenu2");
    goods.main.doubleClick = [this] { btnFxClick(); };
    QueryListPrint goodsPrint = print(QStringLiteral("销售商品汇总表"));
    goodsPrint.columns = {text("g_sn", "商品编号"), text("gname", "商品名称"), text("ghsname", "供货商"),
                          quantity("sl", "数量"),   money("zje", "总金额"),   money("lr", "利润")};
    goodsPrint.countLine = true;
    goodsPrint.countFormat = QStringLiteral("共%1条记录");
    goodsPrint.summary = {{QStringLiteral("总数量："), QStringLiteral("sl"), QString()},
                          {QStringLiteral("总销售额："), QStringLiteral("zje"), QString()},
                          {QStringLiteral("利润："), QStringLiteral("lr"), QString()}};
    goods.prints = {goodsPrint};
    goods.exports = {exportShown};

    QueryViewSpec classes =
        QueryViewSpec::named(QStringLiteral("销售商品分类统计表"), QString(), QStringLiteral("cxTab23"));
    classes.main.objectName = QStringLiteral("cxGrid3");
    classes.main.queryName = QStringLiteral("Q_Sptj3");
    classes.main.columns = {text("gcname", "类别名称"), quantity("sl", "销售数量", fmt::Decimal2),
                            money("zje", "总销售额"),   money("lr", "利润"),
                            rate("lrl", "毛利率(%)")};
    classes.main.footer = {captionCount("gcname", "品种合计："), quantitySum("sl", fmt::Decimal2), sum("zje"),
                           sum("lr")};
    classes.main.statement = statement(&salesStatsClasses);
    classes.main.doubleClick = [this] { btnFxClick(); };
    QueryListPrint classesPrint = print(QStringLiteral("销售商品分类统计表"));
    classesPrint.columns = {text("gcname", "类别名称"), quantity("sl", "销售数量"), money("zje", "总销售额"),
                            money("lr", "利润"), rate("lrl", "利润率")};
    // The summary is copied from the goods print (quantity, amount, profit), so the last entry is
    // profit and only its caption changes, from "利润：" to "总利润：".
    classesPrint.summary = goodsPrint.summary;
    classesPrint.summary.last().caption = QStringLiteral("总利润：");
    classes.prints = {classesPrint};
    classes.exports = {exportShown};

    QueryViewSpec chart =
        QueryViewSpec::named(QStringLiteral("分类销售额图表显示"), QString(), QStringLiteral("cxTab24"));
    chart.lazyPage = true;
    // chart_ is set only when the chart page is first shown.
    chart.makePage = [this](QWidget* parent) { return chart_ = classChartPage(parent, QStringLiteral("销售额(元)")); };
    // Re-runs the class query into the Classes grid before drawing, so the chart matches the
    // current filter.
    chart.run = [this](const QueryCriteria&) {
        panel(GoodsPage)->openMain(Classes, salesStatsClasses(goodsFilter()));
        setChartValue();
    };

    s.views = {lines, goods, classes, chart};
    // Cleared here and then looked up by object name once addPage has built the panel's buttons.
    btnFx1_ = nullptr;
    s.buttons = {QueryButton::custom(QStringLiteral("查看单据"), QStringLiteral("btn_ChaKan1"), [this] { prinDj(); }),
                 QueryButton::custom(QStringLiteral("退出"), QStringLiteral("btn_Exit1"), [this] { reject(); }),
                 QueryButton::print(QStringLiteral("打印"), QStringLiteral("btn_Prin1")),
                 QueryButton::exportList(QStringLiteral("导出"), QStringLiteral("btn_Export1")),
                 QueryButton::custom(QStringLiteral("过滤"), QStringLiteral("btn_Search1"),
                                     [this] { btn_Search1Click(); }),
                 QueryButton::custom(QStringLiteral("单品分析"), QStringLiteral("btnFx1"), [this] { btnFxClick(); })};
    QueryPanel* p = addPage(s, QStringLiteral("商品销售统计表"), QStringLiteral("cxTab1"));
    // activate enables this button only while the analysis window is registered.
    btnFx1_ = p->findChild<QPushButton*>(QStringLiteral("btnFx1"));
}

// Read at every goods-page query run. For example, a warehouse box showing "所有仓库" gives an empty
// warehouseName, while any other text is passed as it stands.
SalesStatsFilter TF_Spxstj::goodsFilter() const
{
    QueryPanel* p = panel(GoodsPage);
    SalesStatsFilter f;
    f.period = p->period();
    f.classCode = classes_->classCode(classes_->box());
    f.text = p->key();
    f.warehouseName = comCk_->currentText() == AllWarehouses ? QString() : comCk_->currentText();
    // The handed-over customer, which activate clears, so it limits only runs made before the
    // window is activated again.
    f.customerSn = HandoffCustomer;
    f.filterWarehouse = filterWarehouse_;
    f.filterHandler = filterHandler_;
    f.filterDocKind = filterDocKind_;
    return f;
}

// Resets the window to its starting state: clears the handed-over customer, resets the class box
// and combos, and sets an empty key, this month to date and the first page's detail view, then
// searches last so the search sees all of this.
void TF_Spxstj::activate()
{
    HandoffCustomer.clear();
    classes_->reset();
    refillCombos();
    QueryPanel* p = panel(GoodsPage);
    p->setKey(QString());
    p->setPeriod(monthToDate());
    setCurrentPage(GoodsPage);
    p->setCurrentView(Lines, false);
    resetClassChart(chart_);
    // btnFx3_ belongs to the customer page and can be null until that page is built, so null
    // buttons are skipped.
    for (QPushButton* b : {btnFx1_, btnFx3_}) {
        if (b)
            b->setEnabled(analysisOffered());
    }
    btnSearch1Click();
}

bool TF_Spxstj::analysisOffered()
{
    // The analysis is offered once its window is there.
    return WindowRegistry::instance().has(AnalysisWindow);
}

// Each page runs its own entry code; the goods page has none.
void TF_Spxstj::enterPage(int page)
{
    if (page == SupplierPage)
        enterSupplierPage();
    else if (page == CustomerPage)
        enterCustomerPage();
    // Coming back to the first page runs nothing.
}

void TF_Spxstj::runStatistic()
{
    // Any page other than supplier and customer runs the goods-page search.
    switch (currentPage()) {
    case SupplierPage:
        btnSearch2Click();
        break;
    case CustomerPage:
        btnSearch3Click();
        break;
    default:
        btnSearch1Click();
        break;
    }
}

void TF_Spxstj::btnSearch1Click()
{
    panel(GoodsPage)->search();
}

void TF_Spxstj::btn_Search1Click()
{
    // Without a confirmed dialog the stored filters stay unchanged and no search runs.
    QuerySearchDialog* dlg = confirmedSearch(QStringLiteral("TF_Spxstj_Cx"));
    if (!dlg)
        return;
    filterWarehouse_ = dlg->chosenText(QStringLiteral("comCk"));
    filterDocKind_ = dlg->chosenText(QStringLiteral("comDj"));
    filterHandler_ = dlg->chosenText(QStringLiteral("comUser"));
    // The dialog's warehouse index is copied as a position, so both combos need the same item
    // order. Filling keeps the box's change handler from searching, so only the explicit search
    // below runs.
    if (QComboBox* ck = dlg->combo(QStringLiteral("comCk"))) {
        Filling f(this);
        comCk_->setCurrentIndex(ck->currentIndex());
    }
    btnSearch1Click();
}

void TF_Spxstj::setChartValue()
{
    // The title reads like "分类销售额(from至to) 统计仓库：" followed by the warehouse box text.
    const DateRange r = panel(GoodsPage)->period();
    drawClassChart(chart_,
                   QStringLiteral("分类销售额(") + r.fromText() + QStringLiteral("至") + r.toText() +
                       QStringLiteral(") 统计仓库：") + comCk_->currentText(),
                   panel(GoodsPage)->mainGrid(Classes));
}

// Picks the grid under the cursor: goods-page detail or summary view, supplier-page detail grid,
// or the customer-page lower grid chosen by lowerChoice_. The class and chart views leave g null,
// so nothing opens.
void TF_Spxstj::btnFxClick()
{
    TFGrid* g = nullptr;
    QString nameField = QStringLiteral("g_name");
    if (currentPage() == GoodsPage) {
        const int inner = panel(GoodsPage)->currentView();
        if (inner == Lines) {
            g = panel(GoodsPage)->mainGrid(Lines);
        } else if (inner == Goods) {
            g = panel(GoodsPage)->mainGrid(Goods);
            nameField = QStringLiteral("gname");
        }
    } else if (currentPage() == SupplierPage) {
        g = panel(SupplierPage)->detailGrid();
    } else if (lowerChoice_->checkedId() == LowerLines) {
        g = cxGrid32_;
    } else if (lowerChoice_->checkedId() == LowerGoods) {
        g = cxGrid33_;
        nameField = QStringLiteral("gname");
    }
    // No grid, an empty grid or no current row opens nothing.
    if (!g || g->rowCount() == 0 || g->currentRow() < 0)
        return;
    openAnalysis(g->currentValue(QStringLiteral("g_sn")).toString(), g->currentValue(nameField).toString());
}

void TF_Spxstj::openAnalysis(const QString& goods, const QString& name)
{
    // An empty goods number or "00000000" opens nothing.
    if (goods.isEmpty() || goods == QStringLiteral("00000000"))
        return;
    // The analysis window comes from the registry; if it isn't registered, nothing happens.
    QDialog* w = WindowRegistry::instance().get(AnalysisWindow);
    if (!w)
        return;
    // HandoffGoods is set before the window runs modally, so the window's own code can read it;
    // the "spmc" label shows the name only if the window has one.
    HandoffGoods = goods;
    if (auto* label = w->findChild<QLabel*>(QStringLiteral("spmc")))
        label->setText(name);
    execModal(w);
}

// Documents can be opened only from the goods page's detail view, the supplier detail grid or
// cxGrid32_ on the customer page, whichever lower view is chosen there.
void TF_Spxstj::prinDj()
{
    TFGrid* g = nullptr;
    if (currentPage() == GoodsPage) {
        if (panel(GoodsPage)->currentView() == Lines)
            g = panel(GoodsPage)->mainGrid(Lines);
    } else if (currentPage() == SupplierPage) {
        g = panel(SupplierPage)->detailGrid();
    } else {
        g = cxGrid32_;
    }
    if (!g || g->rowCount() == 0 || g->currentRow() < 0)
        return;
    // The row's "gl_djh" document number is what gets previewed.
    previewDocument(g->currentValue(QStringLiteral("gl_djh")).toString());
}

void TF_Spxstj::previewDocument(const QString& number)
{
    prints_.preview(this, number);
}

// ---------------------------------------------------------------------------

namespace {

// The combo object names "comCk", "comDj" and "comUser" are the ones btn_Search1Click reads back
// with chosenText.
QuerySearchSpec spxstjSearchSpec()
{
    QuerySearchSpec s = QuerySearchSpec::statsCustomers(QStringLiteral("TF_Spxstj_Cx"), QStringLiteral("过滤"));
    s.combos = {warehouseSearchCombo(QStringLiteral("仓        库：")),
                QuerySearchCombo::fixed(QStringLiteral("comDj"), QStringLiteral("单      据："),
                                        {QStringLiteral("所有单据"), QStringLiteral("销售单"), QStringLiteral("退货单")}),
                salesmanSearchCombo(QStringLiteral("comUser"), QStringLiteral("经 办 人："), QStringLiteral("所有员工"))};
    // The dialog's partner list shows customers by number and name.
    s.partnerPanel->columns = {GridColumn::text(QStringLiteral("kh_sn"), QStringLiteral("客户编号"), 80),
                               GridColumn::text(QStringLiteral("kh_name"), QStringLiteral("客户名称"), 220)};
    return s;
}

} // namespace

TF_Spxstj_Cx::TF_Spxstj_Cx(QWidget* parent)
    : QuerySearchDialog(spxstjSearchSpec(), parent)
{
}

// Supplier zone and type dialog, registered as "TF_Spxstj_Ghs"; the customer one below uses
// "TF_Spxstj_Kh".
TF_Spxstj_Ghs::TF_Spxstj_Ghs(QWidget* parent)
    : ZoneTypeDialog(ZoneTypeSpec::suppliers(QStringLiteral("TF_Spxstj_Ghs")), parent)
{
}

TF_Spxstj_Kh::TF_Spxstj_Kh(QWidget* parent)
    : ZoneTypeDialog(ZoneTypeSpec::customers(QStringLiteral("TF_Spxstj_Kh")), parent)
{
}
