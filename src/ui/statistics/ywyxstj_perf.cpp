// The performance page of TF_Ywyxstj: each employee's sales, returns,
// collections and commission, his customers, and his sales as bars.

#include "ui/statistics/ywyxstj.h"

#include "ui/blocks/combos.h"
#include "ui/widgets/chart.h"

#include <QComboBox>
#include <QLabel>

using namespace statscols;

// Builds the performance panel from one QueryPanelSpec: a date pair and a salesman combo on the
// bar, a table view whose main grid lists salesmen and whose detail grid lists the customers of
// the current salesman, and a chart view built only when first needed. After build() creates the
// grids, bands are laid over cxGrid6.
QueryPanel* TF_Ywyxstj::makePerformancePage()
{
    auto* p = new QueryPanel(this);
    // Kept as a member so that the statement lambda reads the combo's current key at every run,
    // not the key it had when the page was built.
    comUser1_ = new QComboBox(this);
    comUser1_->setObjectName(QStringLiteral("comUser1"));
    comUser1_->setMinimumWidth(120);

    QueryPanelSpec s;
    s.periodLabel = QStringLiteral("查询日期：");
    s.dateNames = {QStringLiteral("tdate3"), QStringLiteral("tdate4")};
    s.presetName = QStringLiteral("btnMenu2");
    s.controls = barControls({new QLabel(QStringLiteral("业务员名称："), this), comUser1_});
    s.searchButton = true;
    s.searchName = QStringLiteral("btnSearch2");
    s.searchCaption = QStringLiteral("统计(F2)");

    // One statement serves both the table's main grid and the chart view's run, so both views
    // query the same rows for the same period and salesman.
    auto statement = [this](const QueryCriteria& c) {
        return salesmanPerformance(c.period, currentFilterKey(comUser1_));
    };

    QueryViewSpec table =
        QueryViewSpec::named(QStringLiteral("表格显示"), QStringLiteral("rBg"), QStringLiteral("RzPanel_Bg"));
    table.main.objectName = QStringLiteral("cxGrid6");
    table.main.queryName = QStringLiteral("Q_Xstj5");
    table.main.columns = {text("u_name", "业务员名称"), money("yfje", "销售金额"),   money("thje", "退货金额"),
                          money("hjje", "合计金额"),    money("sfje", "已回收金额"), money("wfje", "未回收金额"),
                          rate("u_tc", "提成比例"),     money("tcje", "提成金额")};
    // Seven footer entries for eight columns: the rate column u_tc has no footer entry, and each
    // money column gets a sum.
    table.main.footer = {captionCount("u_name", "业务员数量:"),
                         sum("yfje"),
                         sum("thje"),
                         sum("hjje"),
                         sum("sfje"),
                         sum("wfje"),
                         sum("tcje")};
    table.main.statement = statement;
    table.main.menu = {
        exportAction(QStringLiteral("导出为Excel(&E)"), QStringLiteral("btnPopExport6"), p, QStringLiteral("cxGrid6"))};
    table.main.menuName = QStringLiteral("PopupMenu5");
    QueryGridSpec customers;
    customers.objectName = QStringLiteral("cxGrid7");
    customers.queryName = QStringLiteral("Q_Xstj6");
    customers.columns = {text("kh_name", "客户名称"), money("hjje", "销售合计金额"), money("sfje", "已回收金额"),
                         money("wfje", "未回收金额")};
    customers.footer = {captionCount("kh_name", "客户合计："), sum("hjje"), sum("sfje"), sum("wfje")};
    customers.caption = QStringLiteral("各客户业务金额明细：");
    customers.labelName = QStringLiteral("lblYwy");
    customers.label = rowLabel({QStringLiteral("u_name")});
    // Re-run for the main grid's current row. A negative row (no row current) passes an empty
    // salesman key. Otherwise the key comes from u_sn, which is read from the row but is not one
    // of the shown columns.
    customers.detail = [](const QueryCriteria& c, const TFGrid& m, int row) {
        return salesmanCustomers(c.period, row < 0 ? QString() : m.value(row, QStringLiteral("u_sn")).toString());
    };
    table.detail = customers;
    // The printed list repeats the table's eight columns, though two captions read "已收回" where the
    // grid reads "已回收".
    QueryListPrint print =
        QueryListPrint::list(QString(), QStringLiteral("btn_Prin4"), QStringLiteral("业务员业绩统计"),
                             {text("u_name", "业务员名称"), money("yfje", "销售金额"), money("thje", "退货金额"),
                              money("hjje", "合计金额"), money("sfje", "已收回金额"), money("wfje", "未收回金额"),
                              rate("u_tc", "提成比例"), money("tcje", "提成金额")});
    print.periodCaption = QStringLiteral("统计日期：");
    print.rowSums = {QStringLiteral("yfje"), QStringLiteral("thje"), QStringLiteral("hjje"),
                     QStringLiteral("sfje"), QStringLiteral("wfje"), QStringLiteral("tcje")};
    print.whenEmpty = true;
    table.prints = {print};
    // The export entry names cxGrid6, so "导出" takes the salesman list and not the customer detail
    // grid.
    table.exports = {{QString(), QString(), QStringLiteral("cxGrid6")}};

    QueryViewSpec chart =
        QueryViewSpec::named(QStringLiteral("图形显示"), QStringLiteral("rTx"), QStringLiteral("RzPanel_Tx"));
    // With a lazy page, chart_ stays null until this page is first built, which is why
    // setChartValue checks it.
    chart.lazyPage = true;
    chart.makePage = [this](QWidget* parent) {
        ChartPageSpec cs;
        cs.chartName = QStringLiteral("DBChart1");
        cs.axisTitleIsMeasure = false;
        chart_ = new ChartPage(cs, parent);
        chart_->chart()->setTitle(QStringLiteral("员工销售额分析"));
        chart_->chart()->setLegendShown(false);
        return chart_;
    };
    // The chart draws from the table's grid, so the grid must be reopened with the statement
    // before setChartValue reads its rows.
    chart.run = [this, p, statement](const QueryCriteria& c) {
        p->openMain(Table, statement(c));
        setChartValue();
    };
    s.views = {table, chart};
    s.viewsCaption = QStringLiteral("业绩列表");
    s.viewsPageName = QStringLiteral("cxTab31");
    s.viewsTabsName = QStringLiteral("cxPage3");
    // The print and export buttons are tied to their entries by name: "btn_Prin4" matches the
    // QueryListPrint above.
    s.buttons = {
        QueryButton::custom(QStringLiteral("查看单据"), QStringLiteral("btn_ChaKan2"), [this] { btn_ChaKanClick(); }),
        QueryButton::custom(QStringLiteral("退出"), QStringLiteral("btn_Exit2"), [this] { reject(); }),
        QueryButton::print(QStringLiteral("打印"), QStringLiteral("btn_Prin4")),
        QueryButton::exportList(QStringLiteral("导出"), QStringLiteral("btn_Export4"))};
    p->build(s);
    // Only possible after build(), because build() creates the grid. A blank band heads u_name,
    // and three named bands group the sales, settlement and commission columns.
    if (TFGrid* g = p->grid(QStringLiteral("cxGrid6")))
        g->setBands({{QStringLiteral(" "), {QStringLiteral("u_name")}},
                     {QStringLiteral("销售商品往来金额"),
                      {QStringLiteral("yfje"), QStringLiteral("thje"), QStringLiteral("hjje")}},
                     {QStringLiteral("结账金额"), {QStringLiteral("sfje"), QStringLiteral("wfje")}},
                     {QStringLiteral("员工提成"), {QStringLiteral("u_tc"), QStringLiteral("tcje")}}});
    return p;
}

void TF_Ywyxstj::btnSearch2Click()
{
    // Reruns the current view of the performance panel with its current criteria.
    panel(Performance)->search();
}

void TF_Ywyxstj::setChartValue()
{
    // Nothing to draw until the chart page has been built.
    if (!chart_)
        return;
    chart_->chart()->setTitle(QStringLiteral("员工销售额分析"));
    // One bar series: u_name gives each bar's label and yfje its value, read from the rows the
    // table grid holds now.
    if (TFGrid* g = panel(Performance)->mainGrid(Table))
        chart_->chart()->fillFromGrid(*g, QStringLiteral("u_name"), {QStringLiteral("yfje")});
}
