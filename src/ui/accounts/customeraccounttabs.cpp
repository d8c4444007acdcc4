// The customer window's consumption tab (partneraccounttabs.h).

#include "logic/accounts/partner_tabs.h"
#include "logic/base/clock.h"
#include "logic/core/appstate.h"
#include "logic/core/datamodule.h"
#include "logic/core/lookups.h"
#include "ui/accounts/partneraccounts.h"
#include "ui/accounts/partneraccounttabs.h"
#include "ui/accounts/wlzwghs_ghsgh.h"
#include "ui/widgets/chart.h"
#include "ui/trade/docqueryviews.h"
#include "ui/widgets/uiservices.h"

#include <QMenu>

using namespace querycols;
using accounttexts::u;

namespace {

// The first day of the month `months` back, to today.
DateRange monthsBack(int months)
{
    const QDate today = Clock::today();
    // Moving to day 1 before stepping back keeps addMonths from clamping a late day of the month.
    // For example, months 6 gives the first of the month six months earlier, through today. Months
    // 0 gives the first of this month to today, which the tab's reset uses as the default period.
    const QDate first = QDate(today.year(), today.month(), 1).addMonths(-months);
    return {first, today};
}

} // namespace

// Builds the consumption tab from one QueryPanelSpec with three views: a detail list, a goods
// summary with a per-goods movement grid under it, and a monthly chart. The statement and journal
// tabs are built afterwards.
CustomerAccountTabs::CustomerAccountTabs(TF_PartnerAccounts* window, QTabWidget* tabs)
    : PartnerAccountTabs(window, tabs)
{
    // --- cxTab2 "客户消费情况表" -------------------------------------------------------
    QueryPanelSpec spec = tabSpec(QStringLiteral("tdate21"), QStringLiteral("tdate22"), QStringLiteral("tKhName2"));
    // An empty name box takes the default customer instead of refusing.
    spec.beforeSearch = [this] {
        // The lookup runs under runGuarded with the window as parent. The lambda returns true in
        // every case, so the search always goes ahead after this step.
        if (consumption_->key().isEmpty())
            runGuarded([this] { consumption_->setKey(getDefaultCustomerName(F_DataModule->db())); }, window_);
        return true;
    };

    QueryViewSpec detail = QueryViewSpec::named(u("流水表"), QStringLiteral("rLsb"), QStringLiteral("RzPanel_Lsb"));
    detail.main.objectName = QStringLiteral("cxGrid23");
    detail.main.queryName = QStringLiteral("Q_Glist4");
    detail.main.columns = {text("gl_djh", "单据号"),  text("gl_kdrq", "销售日期"), text("g_sn", "商品编号"),
                           text("g_name", "商品名称"), amount("gl_dj", "单价"),      quantity("gl_sl", "数量"),
                           amount("gl_zje", "总金额"), amount("lr", "利润"),
                           GridColumn::number(QStringLiteral("lrl"), u("利润率"), QStringLiteral("0.00")),
                           text("dw_name", "单位"),    text("gg_name", "主演主唱"), text("color_name", "导演"),
                           text("ck_name", "仓库"),    text("u_name", "经办人"),    text("ghs_name", "客户名称"),
                           text("ls_note", "备注")};
    detail.main.footer = {FooterCell::captionCount(QStringLiteral("gl_djh"), u("单据合计：")), quantitySum("gl_sl"),
                          amountSum("gl_zje"), amountSum("lr")};
    // The statement is rebuilt from the criteria at each search, so the rows follow the customer
    // box and the period chosen at that moment.
    detail.main.statement = [](const QueryCriteria& c) { return customerConsumptionDetail(c.key, c.period); };
    QueryListPrint detailPrint = QueryListPrint::list(
        u("打印"), QStringLiteral("btnPrintLsb"), QString(),
        {text("gl_kdrq", "开单日期"), text("gl_djh", "销售单号"), text("g_name", "商品名称"), amount("gl_dj", "单价"),
         quantity("gl_sl", "数量"), amount("gl_zje", "总金额"), text("dw_name", "单位"), text("gg_name", "主演主唱"),
         text("color_name", "导演"), text("ls_note", "备注")});
    detailPrint.rowSums = {QStringLiteral("gl_sl"), QStringLiteral("gl_zje")};
    detailPrint.countLine = true;
    detailPrint.unfiltered = true;
    // The title is computed at print time from the current key. A customer named X gives the title
    // X商品销售流水表.
    detailPrint.variables = [this] {
        return QVariantMap{{QStringLiteral("title"), consumption_->key() + u("商品销售流水表")}};
    };
    detail.prints = {detailPrint};

    QueryViewSpec summary = goodsSummaryView(QStringLiteral("Q_GXsHZ3"), u("商品销售汇总表"));
    // The summary view comes from the shared goodsSummaryView. Its first print is flagged like the
    // detail print, and its statement is replaced with the customer-specific summary.
    summary.prints.first().unfiltered = true;
    summary.main.statement = [](const QueryCriteria& c) { return customerConsumptionSummary(c.key, c.period); };
    QueryGridSpec moves;
    moves.objectName = QStringLiteral("cxGrid22");
    moves.queryName = QStringLiteral("Q_GList3");
    moves.columns = {text("ghs_name", "客户名称"), text("gl_djh", "单据号"), text("gl_kdrq", "开单日期"),
                     amount("gl_dj", "单价"),      quantity("gl_sl", "数量"), amount("gl_zje", "总金额"),
                     text("dw_name", "单位"),      text("gg_name", "主演主唱"), text("color_name", "导演")};
    moves.footer = {FooterCell::captionCount(QStringLiteral("ghs_name"), u("单据合计：")), quantitySum("gl_sl"),
                    amountSum("gl_zje")};
    moves.caption = u("单据详细信息：");
    moves.labelName = QStringLiteral("gname");
    moves.label = [](const TFGrid& m, int row) { return row < 0 ? QString() : m.value(row, "g_name").toString(); };
    // The lower grid is re-queried for the goods number of the selected summary row. With no
    // selected row (row < 0), both this goods number and the label are empty strings.
    moves.detail = [](const QueryCriteria& c, const TFGrid& m, int row) {
        return customerGoodsMovements(c.key, c.period, row < 0 ? QString() : m.value(row, "g_sn").toString());
    };
    summary.detail = moves;
    // consumption_ is only filled in by addTab below, so its address is handed over rather than
    // its current value.
    addGoodsExports({&detail, &summary}, QStringLiteral("PopupMenu_Export2"), &consumption_);
    keepQuery(moves.queryName);

    // The monthly totals as a chart: bars or a line of the amount, quantity or profit,
    // redrawn from the months read without a new query.
    QueryViewSpec chart = QueryViewSpec::named(u("月消费统计图"), QStringLiteral("rTjt"), QStringLiteral("RzPanel_Tjt"));
    // The page is made when the view needs it and is stored in chart_, which fillChart uses. The
    // measure keys xsje, xssl and xslr must match the keys fillChart writes. The page starts as a
    // bar chart.
    chart.makePage = [this](QWidget* parent) {
        ChartPageSpec c;
        c.chartName = QStringLiteral("DBChart_Tjh");
        c.measureLabel = u("显示内容：");
        c.measureName = QStringLiteral("comNr");
        c.measures = {{u("销售总金额"), QStringLiteral("xsje")},
                      {u("销售总数量"), QStringLiteral("xssl")},
                      {u("销售总利润"), QStringLiteral("xslr")}};
        c.kinds = {{ChartKind::Line, u("以曲线图显示"), QStringLiteral("rQxt")},
                   {ChartKind::Bar, u("以柱形图显示"), QStringLiteral("rZxt")}};
        chart_ = new ChartPage(c, parent);
        chart_->setKind(ChartKind::Bar);
        chart_->chart()->setTitle(u("月消费统计图"));
        return chart_;
    };
    // The chart view has no query grid. fillChart reads the monthly totals directly from the
    // database.
    chart.run = [this](const QueryCriteria& c) { fillChart(c); };
    spec.views = {detail, summary, chart};
    spec.buttons = goodsTabButtons(1, [this] { consumptionSearchClick(); });
    // finish dereferences consumption_, so it can only run once addTab has created the panel.
    const auto finish = [this] {
        consumption_->presetMenu()->setObjectName(QStringLiteral("PopupMenu_Date2"));
        consumption_->addPreset(u("最近6个月(&6)"), QStringLiteral("btn6Months"), [] { return monthsBack(6); });
        consumption_->addPreset(u("最近12个月(&1)"), QStringLiteral("btn12Months"), [] { return monthsBack(12); });
        // After each search, any goods filter left on that view's main grid by
        // consumptionSearchClick is cleared, so the filter does not hide freshly read rows.
        connect(consumption_, &QueryPanel::searched, this, [this](int view) {
            if (TFGrid* g = consumption_->mainGrid(view))
                g->clearFilter();
        });
        consumption_->setCurrentView(Summary, false);
    };
    // The reset lambda sets the period to this month so far, loads the default customer and
    // switches to the summary view.
    addTab(
        QStringLiteral("cxTab2"), u("客户消费情况表"), spec, &consumption_, finish,
        [this] {
            consumption_->setPeriod(monthsBack(0));
            runGuarded([this] { consumption_->setKey(getDefaultCustomerName(F_DataModule->db())); }, window_);
            consumption_->setCurrentView(Summary);
        },
        {}, 1);

    buildStatementTab();
    buildJournalTab();
}

void CustomerAccountTabs::fillChart(const QueryCriteria& c)
{
    // The result has one entry per month in the period. An empty list gives a chart with no bars
    // or points.
    const QList<MonthTotals> months = customerMonthlyTotals(F_DataModule->db(), c.key, c.period);
    ChartRows rows;
    for (const MonthTotals& m : months) {
        rows.labels << m.month;
        // Each series is appended in the same loop as the labels, so index i of every series
        // belongs to label i.
        rows.values[QStringLiteral("xssl")] << m.quantity.toDouble();
        rows.values[QStringLiteral("xsje")] << m.amount.toDouble();
        rows.values[QStringLiteral("xslr")] << m.profit.toDouble();
    }
    chart_->chart()->setRows(rows);
    // The measure is re-applied from the page's selector, so a redraw keeps the measure the user
    // picked.
    chart_->chart()->setMeasure(chart_->measureField());
}

void CustomerAccountTabs::consumptionSearchClick()
{
    // The chart page has no rows to narrow.
    TFGrid* grid = consumptionPanel()->mainGrid();
    if (!grid && !consumption_->key().isEmpty())
        return;
    // When askGoods returns false, the grid keeps whatever filter it had.
    if (!askGoods(consumption_))
        return;
    // The rows listed are narrowed to the goods; the query is not run again.
    grid->setFilter(GridFilter::anyContains({QStringLiteral("g_name"), QStringLiteral("g_jm"), QStringLiteral("g_sn")},
                                            goodsQuery()->goodsText()));
}
