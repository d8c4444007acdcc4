/*
 * Builds the purchase statistics window: one query panel whose four views (lines, one row per
 * goods, one row per class, chart) draw their SQL from filter(), read each time a statement runs
 * rather than when the spec is built. The class chooser, the panel's period and key, the four
 * advanced-search fields and HandoffKey all feed that filter. The panel's searched signal clears
 * the advanced fields and HandoffKey after every statistic, so they shape one run only. The chart
 * view reruns the class statement into the Classes grid and then draws from that grid, so the
 * chart and the class page show the same rows.
 */
#include "ui/statistics/spcgtj.h"

#include "logic/core/appstate.h"
#include "logic/core/textservice.h"
#include "ui/blocks/classchooser.h"
#include "ui/widgets/chart.h"
#include "ui/widgets/uiservices.h"
#include "ui/widgets/windowregistry.h"

#include <QLabel>

using namespace statscols;

namespace {

// The chooser text for no class filter: when the box shows it, filter() sends an empty class code
// instead of the chooser's code.
const QString AllClasses = QStringLiteral("所有类别");

} // namespace

TF_Spcgtj::TF_Spcgtj(QWidget* parent)
    : StatsWindow(parent)
{
    setObjectName(QStringLiteral("TF_Spcgtj"));
    setWindowTitle(QStringLiteral("商品采购统计"));

    classBox_ = new ClassChooser(QStringLiteral("tsplb"), this);
    // Picking a class reruns the statistic of whichever page is shown, not only the class page.
    connect(classBox_, &ClassChooser::chosen, this, [this] { runStatistic(); });

    QueryPanelSpec s;
    s.periodLabel = QStringLiteral("采购时间：");
    s.keyLabel = QStringLiteral("商品名称或编号：");
    s.keyName = QStringLiteral("tName");
    s.controls = barControls({new QLabel(QStringLiteral("商品类别："), this), classBox_});
    s.searchButton = true;
    s.searchName = QStringLiteral("btnSearch1");
    s.searchCaption = QStringLiteral("统计(F2)");
    s.viewTabsName = QStringLiteral("cxPage");

    // The panel exists once build() returns; the items below reach it through this.
    auto withFilter = [this](SqlStatement (*statement)(const PurchaseStatsFilter&)) {
        // Wraps a statement builder so filter() is called when the view runs; the chooser, period
        // and advanced values current at that moment are used.
        return filtered<PurchaseStatsFilter>([this] { return filter(); }, statement);
    };

    QueryViewSpec lines = gridView(QStringLiteral("商品采购明细表"), QStringLiteral("cxTab1"), QStringLiteral("cxGrid1"),
                                   QStringLiteral("Q_GList10"), QStringLiteral("PopupMenu1"));
    lines.main.columns = {text("gl_djh", "单号"),      text("gl_kdrq", "日期"),   text("ghs_name", "供货商"),
                          text("g_sn", "商品编号"),    text("g_name", "商品名称"), text("ck_name", "仓库"),
                          text("dw_name", "单位"),     money("gl_dj", "单价"),     quantity("gl_sl", "数量"),
                          money("gl_zje", "总金额"),   text("gg_name", "主演主唱"), text("color_name", "导演"),
                          text("u_name", "经办人")};
    // Footer: a caption, the row count in the date column, and the quantity and amount sums.
    lines.main.footer = {caption("gl_djh", "合计数："), count("gl_kdrq"), quantitySum("gl_sl"), sum("gl_zje")};
    lines.main.statement = withFilter(&purchaseStatsLines);
    lines.prints = {purchaseLinesPrint(
        QStringLiteral("商品采购统计"),
        {text("gl_djh", "单号"), text("gl_kdrq", "日期"), text("ghs_name", "供货商"), text("g_sn", "商品编号"),
         text("g_name", "商品名称"), text("ck_name", "仓库"), text("dw_name", "单位"), text("gg_name", "主演主唱"),
         text("color_name", "导演"), money("gl_dj", "单价"), quantity("gl_sl", "数量"), money("gl_zje", "总金额"),
         text("u_name", "经办人")})};

    // The goods view comes whole from purchaseGoodsView, prints included; its first print is the
    // base for the class print below.
    QueryViewSpec goods = purchaseGoodsView(QStringLiteral("商品采购汇总表"), QStringLiteral("cxTab2"),
                                            QStringLiteral("cxGrid2"), QStringLiteral("PopupMenu2"),
                                            withFilter(&purchaseStatsGoods));

    QueryViewSpec classes = gridView(QStringLiteral("商品采购分类统计表"), QStringLiteral("cxTab3"),
                                     QStringLiteral("cxGrid3"), QStringLiteral("Q_GHZ2"), QStringLiteral("PopupMenu3"));
    classes.main.columns = {text("gcname", "类别名称"), quantity("sl", "采购数量"), money("zje", "总采购额")};
    classes.main.statement = withFilter(&purchaseStatsClasses);
    // The goods list's count and closing lines under the class columns.
    QueryListPrint classesPrint = goods.prints.constFirst();
    classesPrint.title = QStringLiteral("商品采购分类汇总表");
    classesPrint.columns = {text("gcname", "类别名称"), quantity("sl", "采购数量"), money("zje", "总采购额")};
    classes.prints = {classesPrint};

    QueryViewSpec chart =
        QueryViewSpec::named(QStringLiteral("商品采购额分类图表显示"), QString(), QStringLiteral("cxTab4"));
    chart.lazyPage = true;
    // The page exists only once first shown; chart_ is kept so setChartValue and activate can
    // reach it.
    chart.makePage = [this](QWidget* parent) { return chart_ = classChartPage(parent, QStringLiteral("采购额(元)")); };
    // The run owns its own copy of the class statement, fills the Classes grid (index 2) and then
    // draws from it.
    chart.run = [this, classes = withFilter(&purchaseStatsClasses)](const QueryCriteria& c) {
        panel()->openMain(Classes, classes(c));
        setChartValue();
    };

    s.views = {lines, goods, classes, chart};
    s.buttons = {QueryButton::custom(QStringLiteral("高级查找"), QStringLiteral("btn_Search1"),
                                     [this] { btn_Search1Click(); }),
                 QueryButton::custom(QStringLiteral("查看单据"), QStringLiteral("btn_ChaKan"),
                                     [this] { btn_ChaKanClick(); }),
                 QueryButton::print(QStringLiteral("打印"), QStringLiteral("btn_Prin")),
                 QueryButton::exportList(QStringLiteral("导出"), QStringLiteral("btn_Export")),
                 QueryButton::custom(QStringLiteral("退出"), QStringLiteral("btn_Exit"), [this] { reject(); })};
    QueryPanel* p = addPanel(s);
    // The advanced values shape one statistic: whatever ran, they are gone afterwards.
    connect(p, &QueryPanel::searched, this, [this] {
        clearAdvanced();
        HandoffKey.clear();
    });
    closeOnHide({QStringLiteral("Q_GList10"), QStringLiteral("Q_GHZ"), QStringLiteral("Q_GHZ2")});
}

PurchaseStatsFilter TF_Spcgtj::filter() const
{
    PurchaseStatsFilter f;
    f.period = panel()->period();
    // Example: the chooser showing "所有类别" gives an empty classCode; any other text gives the
    // chooser's classCode.
    f.classCode = classBox_->text() == AllClasses ? QString() : classBox_->classCode();
    f.text = panel()->key();
    // HandoffKey is the supplier picked in the advanced search.
    f.supplierSn = HandoffKey;
    f.supplierText = supplierText_;
    f.handlerName = handlerName_;
    f.docKind = docKind_;
    f.warehouseSn = warehouseSn_;
    return f;
}

// HandoffKey is not cleared here; both callers clear it right after.
void TF_Spcgtj::clearAdvanced()
{
    supplierText_.clear();
    handlerName_.clear();
    docKind_.clear();
    warehouseSn_.clear();
}

// The advanced values and HandoffKey are cleared before the final runStatistic, so the first
// statistic after activation ignores any earlier advanced search.
void TF_Spcgtj::activate()
{
    clearAdvanced();
    HandoffKey.clear();
    classBox_->reset();
    panel()->setCurrentView(Lines, false);
    panel()->setPeriod(monthToDate());
    panel()->setKey(QString());
    resetClassChart(chart_);
    runStatistic();
}

// Only the lines and goods pages take advanced values. If confirmedSearch returns null, the stored
// fields stay as they were, and HandoffKey, set by the dialog's picker, is left as the dialog set
// it.
void TF_Spcgtj::btn_Search1Click()
{
    if (panel()->currentView() != Lines && panel()->currentView() != Goods)
        return;
    QuerySearchDialog* dlg = confirmedSearch(QStringLiteral("TF_Spcgtj_Cx"));
    if (!dlg)
        return;
    // The supplier text is passed through sanitizeText before it reaches the filter.
    supplierText_ = sanitizeText(dlg->partnerText());
    handlerName_ = dlg->chosenText(QStringLiteral("comUser"));
    docKind_ = dlg->chosenText(QStringLiteral("comDj"));
    // The warehouse is stored by its key; the handler and document kind are stored by their shown
    // text.
    warehouseSn_ = dlg->chosenKey(QStringLiteral("comCk"));
    runStatistic();
}

// Works only on the lines page and needs a current row. It previews the document named by gl_djh,
// with the row's warehouse, date and handler as extra values.
void TF_Spcgtj::btn_ChaKanClick()
{
    if (panel()->currentView() != Lines)
        return;
    TFGrid* g = panel()->mainGrid(Lines);
    if (!g || g->rowCount() == 0 || g->currentRow() < 0)
        return;
    prints_.preview(this, g->currentValue(QStringLiteral("gl_djh")).toString(),
                    {g->currentValue(QStringLiteral("ck_name")).toString(),
                     g->currentValue(QStringLiteral("gl_kdrq")).toString(),
                     g->currentValue(QStringLiteral("u_name")).toString()});
}

// Example: with period texts A and B the title becomes "分类采购额(A至B)". The values come from the
// Classes grid, so its statement must have run first.
void TF_Spcgtj::setChartValue()
{
    const DateRange r = panel()->period();
    drawClassChart(chart_,
                   QStringLiteral("分类采购额(") + r.fromText() + QStringLiteral("至") + r.toText() + QLatin1Char(')'),
                   panel()->mainGrid(Classes));
}

// ---------------------------------------------------------------------------

namespace {

// The combo names comCk, comDj and comUser are the ones btn_Search1Click reads back.
QuerySearchSpec spcgtjSearchSpec()
{
    QuerySearchSpec s = QuerySearchSpec::statsSuppliers(QStringLiteral("TF_Spcgtj_Cx"), QStringLiteral("查找"));
    s.combos = {warehouseSearchCombo(QStringLiteral("仓      库：")),
                QuerySearchCombo::fixed(QStringLiteral("comDj"), QStringLiteral("单      据："),
                                        {QStringLiteral("所有单据"), QStringLiteral("进货单"), QStringLiteral("退货单")}),
                salesmanSearchCombo(QStringLiteral("comUser"), QStringLiteral("经 办 人："), QStringLiteral("所有业务员"))};
    return s;
}

} // namespace

TF_Spcgtj_Cx::TF_Spcgtj_Cx(QWidget* parent)
    : QuerySearchDialog(spcgtjSearchSpec(), parent)
{
}
