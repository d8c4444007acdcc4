/*
 * Builds the salesman sales statistic window from two pages: a detail page built at once with
 * three inner views (documents with lines, goods sold with a per-goods ledger, sales lines) and a
 * performance page whose panel is created by a factory passed to addLazyPage. The detail views run
 * statements from filter(), which combines the detail period, comUser_, the customer in
 * HandoffCustomer and the warehouse and document kind kept from the last confirmed query dialog.
 * activate() resets the detail page and runs its documents view, while enterPage() resets the
 * performance page on each entry. documentsReport() regroups the shown document rows by salesman
 * into a template report.
 */
#include "ui/statistics/ywyxstj.h"

#include "logic/base/clock.h"
#include "logic/core/appstate.h"
#include "logic/core/datamodule.h"
#include "ui/blocks/combos.h"
#include "ui/statistics/ywycgtj.h"
#include "ui/widgets/displayformat.h"
#include "ui/widgets/uiservices.h"
#include "ui/widgets/windowregistry.h"

#include <QComboBox>
#include <QLabel>
#include <QLayout>
#include <QMap>
#include <QTabWidget>
#include <algorithm>

using namespace statscols;

namespace {

// First item of both salesman combos; its index 0 is read as every salesman.
const QString AllEmployees = QStringLiteral("所有员工");

// The documents grouped by salesman: a heading with his name over his
// documents.
QString groupedLayout()
{
    // documentsReport fills the placeholders: each group has name, span and rows, each row its
    // cells, and yfjeSum and sfjeSum are totals over all groups.
    return QStringLiteral("<html><body style=\"font-family:'WenQuanYi Micro Hei';font-size:9pt\">"
                          "<h2 align=\"center\">{{title}}</h2>"
                          "<table width=\"100%\"><tr><td>统计日期：{{date1}} 至 {{date2}}</td>"
                          "<td align=\"right\">打印日期：{{printTime}}</td></tr></table>"
                          "<table width=\"100%\" border=\"1\" cellspacing=\"0\" cellpadding=\"2\">"
                          "<tr>{{#columns}}<th>{{caption}}</th>{{/columns}}</tr>"
                          "{{#groups}}<tr><td "
                          "colspan=\"{{span}}\"><b>业务员：{{name}}</b></td></tr>"
                          "{{#rows}}<tr>{{#cells}}<td>{{.}}</td>{{/cells}}</tr>{{/rows}}{{/groups}}"
                          "</table>"
                          "<p>应付金额合计：{{yfjeSum}}　　实付金额合计：{{sfjeSum}}</p>"
                          "</body></html>");
}

} // namespace

TF_Ywyxstj::TF_Ywyxstj(QWidget* parent)
    : StatsWindow(parent)
{
    setObjectName(QStringLiteral("TF_Ywyxstj"));
    setWindowTitle(QStringLiteral("业务员销售统计"));
    // comUser_ is created inside makeDetailPage, so filter() and comboTitle() need this call to
    // run before any statistic or print.
    QueryPanel* detail = makeDetailPage();
    addPage(detail, QStringLiteral("业务员销售明细"), QStringLiteral("cxTab1"), detail);
    // The factory puts the panel into the frame it is given, so that frame must already have a
    // layout.
    addLazyPage(QStringLiteral("业务员业绩统计"), QStringLiteral("cxTab2"), [this](QWidget* frame) {
        QueryPanel* performance = makePerformancePage();
        frame->layout()->addWidget(performance);
        return performance;
    });
    closeOnHide({QStringLiteral("Q_Xstj"), QStringLiteral("Q_Xstj1"), QStringLiteral("Q_Xstj2"),
                 QStringLiteral("Q_Xstj3"), QStringLiteral("Q_Xstj4"), QStringLiteral("Q_Xstj5"),
                 QStringLiteral("Q_Xstj6")});
}

QString TF_Ywyxstj::comboTitle() const
{
    // Print titles begin with the shown salesman text, e.g. "所有员工" plus "商品销售汇总表"; an empty combo
    // leaves only the suffix.
    return comUser_->currentText();
}

QueryPanel* TF_Ywyxstj::makeDetailPage()
{
    auto* p = new QueryPanel(this);
    comUser_ = makeSalesmanCombo(QStringLiteral("comUser"), AllEmployees);

    QueryPanelSpec s;
    s.periodLabel = QStringLiteral("查询日期：");
    s.controls = barControls({new QLabel(QStringLiteral("业务员名称："), this), comUser_});
    s.searchButton = true;
    s.searchName = QStringLiteral("btnSearch1");
    s.searchCaption = QStringLiteral("统计(F2)");
    s.viewTabsName = QStringLiteral("cxPage2");

    auto withFilter = [this](SqlStatement (*statement)(const SalesmanSalesFilter&)) {
        return filtered<SalesmanSalesFilter>([this] { return filter(); }, statement);
    };
    // The suffix is captured by value because the variables callback runs at print time, after
    // this call has returned; the title therefore follows the combo's text at that moment.
    auto withTitle = [this](QueryListPrint print, const QString& suffix) {
        print.variables = [this, suffix] { return QVariantMap {{QStringLiteral("title"), comboTitle() + suffix}}; };
        print.periodCaption = QStringLiteral("统计日期：");
        print.whenEmpty = true;
        return print;
    };

    QueryViewSpec docs = gridView(QStringLiteral("销售单据表"), QStringLiteral("cxTab21"), QStringLiteral("cxGrid1"),
                                  QStringLiteral("Q_Xstj"), QStringLiteral("PopupMenu1"));
    docs.main.columns = {text("djh", "单据号"),      text("rq", "开单日期"),     text("uname", "业务员"),
                         text("ckname", "仓库名称"), text("fktype", "单据说明"), money("yfje", "应付金额"),
                         money("sfje", "实付金额"),  money("lr", "利润"),        rate("lrl", "毛利率(%)"),
                         text("aname", "操作员"),    text("khname", "客户名称"), text("dnote", "备注")};
    docs.main.footer = {captionCount("djh", "单据合计："), sum("sfje"), sum("yfje"), sum("lr")};
    docs.main.statement = withFilter(&salesmanSalesDocs);
    docs.main.doubleClick = [this] { btn_ChaKanClick(); };
    docs.detail = documentLinesGrid(QStringLiteral("Q_Xstj1"),
                                    {QStringLiteral("djh"), QStringLiteral("uname"), QStringLiteral("khname")},
                                    &salesmanSalesDocLines);
    // The documents view prints through documentsReport, which groups rows by salesman, instead of
    // through a plain list print.
    docs.prints = {
        QueryListPrint::command(QString(), QStringLiteral("btn_Prin"), [this] { documentsReport().preview(this); })};

    QueryViewSpec sold = gridView(QStringLiteral("销售商品汇总"), QStringLiteral("cxTab22"), QStringLiteral("cxGrid3"),
                                  QStringLiteral("Q_Xstj2"), QStringLiteral("PopupMenu2"));
    sold.main.columns = {text("g_name", "商品名称"),  text("dw_name", "单位"),    quantity("sl", "销售数量"),
                         money("zje", "销售总金额"),  money("lr", "利润"),        quantity("g_kc", "库存数量"),
                         text("gg_name", "主演主唱"), text("color_name", "导演"), text("g_bz", "备注")};
    sold.main.footer = {captionCount("g_name", "合计："), sum("lr"), quantitySum("g_kc"), sum("zje")};
    sold.main.statement = withFilter(&salesmanGoodsSold);
    QueryGridSpec ledger;
    ledger.objectName = QStringLiteral("cxGrid4");
    ledger.queryName = QStringLiteral("Q_Xstj3");
    ledger.columns = {text("gl_djh", "单据号"),    text("gl_kdrq", "开单日期"), text("dw_name", "单位"),
                      money("gl_dj", "单价"),      quantity("gl_sl", "数量"),   money("gl_zje", "总金额"),
                      money("gl_lr", "利润"),      text("gg_name", "主演主唱"), text("color_name", "导演"),
                      text("ghs_name", "客户名称")};
    ledger.footer = {captionCount("gl_djh", "单据合计："), quantitySum("gl_sl"), sum("gl_zje"), sum("gl_lr")};
    ledger.caption = QStringLiteral("商品销售明细：");
    ledger.labelName = QStringLiteral("lblSpxx");
    ledger.label = rowLabel({QStringLiteral("g_name")});
    // The criteria are ignored: the ledger statement gets only the g_sn of the focused sold-goods
    // row, or an empty goods number when no row is focused, so it follows focus in cxGrid3.
    ledger.detail = [](const QueryCriteria&, const TFGrid& m, int row) {
        return salesmanGoodsLedger(row < 0 ? QString() : m.value(row, QStringLiteral("g_sn")).toString());
    };
    ledger.doubleClick = [this] { btn_ChaKanClick(); };
    sold.detail = ledger;
    QueryListPrint soldPrint = QueryListPrint::list(
        QString(), QStringLiteral("btn_Prin"), QString(),
        {text("g_sn", "商品编号"), text("g_name", "商品名称"), text("dw_name", "单位"), text("gg_name", "主演主唱"),
         text("color_name", "导演"), quantity("sl", "数量"), money("zje", "总金额"), quantity("g_kc", "库存数量")});
    soldPrint.countLine = true;
    soldPrint.rowSums = {QStringLiteral("sl"), QStringLiteral("zje")};
    sold.prints = {withTitle(soldPrint, QStringLiteral("商品销售汇总表"))};

    QueryViewSpec goodsLines = gridView(QStringLiteral("销售商品明细"), QStringLiteral("cxTab23"),
                                        QStringLiteral("cxGrid5"), QStringLiteral("Q_Xstj4"), QStringLiteral("PopupMenu3"));
    goodsLines.main.columns = {text("gl_djh", "单据号"),   text("gl_kdrq", "销售日期"), text("g_sn", "商品编号"),
                               text("g_name", "商品名称"), text("dw_name", "单位"),     money("gl_dj", "单价"),
                               quantity("gl_sl", "数量"),  money("gl_zje", "总金额"),   money("gl_lr", "利润"),
                               rate("lrl", "毛利率(%)"),   text("gg_name", "主演主唱"), text("ghs_name", "客户名称")};
    goodsLines.main.footer = {captionCount("gl_djh", "记录数："), quantitySum("gl_sl"), sum("gl_zje"), sum("gl_lr")};
    goodsLines.main.statement = withFilter(&salesmanSalesLines);
    goodsLines.main.doubleClick = [this] { btn_ChaKanClick(); };
    QueryListPrint linesPrint =
        QueryListPrint::list(QString(), QStringLiteral("btn_Prin"), QString(),
                             {text("gl_kdrq", "开单日期"), text("gl_djh", "销售单号"), text("g_name", "商品名称"),
                              text("dw_name", "单位"), text("gg_name", "主演主唱"), text("color_name", "导演"),
                              money("gl_dj", "单价"), quantity("gl_sl", "数量"), money("gl_zje", "总金额")});
    linesPrint.countLine = true;
    linesPrint.rowSums = {QStringLiteral("gl_sl"), QStringLiteral("gl_zje")};
    goodsLines.prints = {withTitle(linesPrint, QStringLiteral("商品销售明细表"))};

    // The order must match the Inner enum (Documents 0, GoodsSold 1, GoodsLines 2), which
    // filter-driven runs and btn_ChaKanClick use.
    s.views = {docs, sold, goodsLines};
    s.buttons = {
        QueryButton::custom(QStringLiteral("查看单据"), QStringLiteral("btn_ChaKan"), [this] { btn_ChaKanClick(); }),
        QueryButton::custom(QStringLiteral("退出"), QStringLiteral("btn_Exit"), [this] { reject(); }),
        QueryButton::print(QStringLiteral("打印"), QStringLiteral("btn_Prin")),
        QueryButton::exportList(QStringLiteral("导出"), QStringLiteral("btn_Export")),
        QueryButton::custom(QStringLiteral("查询"), QStringLiteral("btn_Search1"), [this] { btn_Search1Click(); })};
    p->build(s);
    // An inner page chosen runs its statistic, except while the window fills its
    // controls.
    p->setQuietTabs(true);
    // Any inner page change reruns the detail statistic unless filling() is set, so the new view
    // shows current data.
    connect(p->viewTabs(), &QTabWidget::currentChanged, this, [this] {
        if (!filling())
            btnSearch1Click();
    });
    return p;
}

SalesmanSalesFilter TF_Ywyxstj::filter() const
{
    SalesmanSalesFilter f;
    // Only the detail page's period applies here; the performance page keeps its own.
    f.period = panel(Detail)->period();
    // "所有员工" means every salesman; no item (a name handed over without one)
    // the empty name.
    if (comUser_->currentIndex() != 0)
        f.salesman = comUser_->currentText();
    // The customer comes from the shared HandoffCustomer set by the dialog's picker; activate
    // clears it on each showing.
    f.customerSn = HandoffCustomer;
    f.warehouseName = warehouseName_;
    f.docKind = docKind_;
    return f;
}

void TF_Ywyxstj::activate()
{
    // HandoffCustomer is cleared first so a customer from an earlier showing cannot narrow the
    // first run; HandoffPartnerKind is cleared only after the run, once the name has been applied
    // to the combo.
    HandoffCustomer.clear();
    panel(Detail)->setPeriod(monthToDate());
    refillCombos();
    if (!HandoffPartnerKind.isEmpty())
        selectSalesmanByName(comUser_, HandoffPartnerKind);
    setCurrentPage(Detail);
    panel(Detail)->setCurrentView(Documents, false);
    btnSearch1Click();
    HandoffPartnerKind.clear();
}

void TF_Ywyxstj::enterPage(int page)
{
    // Every entry resets this page: this month, users except those with an empty name
    // (AllEmployees first), the first item, the table view, then a run.
    if (page == Performance) {
        QueryPanel* p = panel(Performance);
        p->setPeriod(monthToDate());
        guarded([this] {
            fillCxComboBoxKeyedWhereFirst(F_DataModule->db(), comUser1_, QStringLiteral("jxc_user"),
                                          QStringLiteral("u_name"), QStringLiteral("u_sn"), QStringLiteral("id"),
                                          QStringLiteral("where u_name<>?"), {QStringLiteral("")}, AllEmployees);
        });
        // An empty combo selects no item rather than an invalid index 0.
        comUser1_->setCurrentIndex(comUser1_->count() > 0 ? 0 : -1);
        p->setCurrentView(Table, false);
        btnSearch2Click();
        return;
    }
    // Other pages get the base handling.
    StatsWindow::enterPage(page);
}

void TF_Ywyxstj::btnSearch1Click()
{
    panel(Detail)->search();
}

void TF_Ywyxstj::btn_Search1Click()
{
    // The goods sold view has no query dialog, so the button does nothing there.
    if (panel(Detail)->currentView() == GoodsSold)
        return;
    QuerySearchDialog* dlg = confirmedSearch(QStringLiteral("TF_Ywyxstj_Cx"));
    if (!dlg)
        return;
    // The warehouse is kept by its shown name, not by a key.
    warehouseName_ = dlg->chosenText(QStringLiteral("comCk"));
    docKind_ = dlg->chosenText(QStringLiteral("comDj"));
    btnSearch1Click();
}

void TF_Ywyxstj::btn_ChaKanClick()
{
    // On the performance page the button switches to the detail documents and previews nothing.
    if (currentPage() == Performance) {
        setCurrentPage(Detail, true);
        panel(Detail)->setCurrentView(Documents);
        return;
    }
    QueryPanel* p = panel(Detail);
    TFGrid* g = nullptr;
    QString field = QStringLiteral("gl_djh");
    // Example: on GoodsSold the focused ledger line in the detail grid gives gl_djh; on GoodsLines
    // the main grid gives gl_djh; only Documents reads djh.
    switch (p->currentView()) {
    case Documents:
        g = p->mainGrid(Documents);
        field = QStringLiteral("djh");
        break;
    case GoodsSold:
        g = p->detailGrid(GoodsSold);
        break;
    default:
        g = p->mainGrid(GoodsLines);
        break;
    }
    // An empty grid or no focused row previews nothing.
    if (!g || g->rowCount() == 0 || g->currentRow() < 0)
        return;
    prints_.preview(this, g->currentValue(field).toString());
}

TFReport TF_Ywyxstj::documentsReport() const
{
    QueryPanel* p = panel(Detail);
    const TFGrid* g = p->mainGrid(Documents);
    const QList<GridColumn> columns = {
        text("khname", "客户名称"), text("rq", "开单日期"),    text("fktype", "单据说明"),
        money("yfje", "应付金额"),  money("sfje", "实付金额"), text("ckname", "仓库名称"),
        money("lr", "利润"),        text("djh", "单据号"),     text("dnote", "备注")};
    // The documents by salesman (the order of the list within each).
    QMap<QString, QVariantList> groups;
    QStringList order;
    Money yfje;
    Money sfje;
    // Only shown rows are grouped. Example: rows with uname B, A, B give order [B, A], sorted to
    // [A, B]; group B holds its two rows in list order, and the totals add all three rows.
    for (int r : g->shownRows()) {
        const QString name = g->value(r, QStringLiteral("uname")).toString();
        if (!groups.contains(name))
            order << name;
        QVariantList cells;
        for (const GridColumn& c : columns)
            cells << (c.format.isEmpty() ? g->value(r, c.field).toString()
                                         : formatNumberValue(g->value(r, c.field), c.format));
        groups[name] << QVariantMap {{QStringLiteral("cells"), cells}};
        yfje += Money::fromVariant(g->value(r, QStringLiteral("yfje")));
        sfje += Money::fromVariant(g->value(r, QStringLiteral("sfje")));
    }
    // Sorting the names sets the order of the groups in the print; the rows inside each group keep
    // their grid order.
    std::sort(order.begin(), order.end());
    QList<QVariantMap> groupRows;
    for (const QString& name : std::as_const(order))
        groupRows << QVariantMap {{QStringLiteral("name"), name},
                                  {QStringLiteral("span"), QString::number(columns.size())},
                                  {QStringLiteral("rows"), groups.value(name)}};
    TFReport rep(F_DataModule->path(QStringLiteral("report")), QString(), groupedLayout());
    const DateRange range = p->period();
    QVariantList captions;
    for (const GridColumn& c : columns)
        captions << QVariantMap {{QStringLiteral("caption"), c.caption}};
    // The period and title are read when the report is built, so they match the page at print
    // time.
    rep.setVariables({{QStringLiteral("title"), comboTitle() + QStringLiteral("销售明细单据表")},
                      {QStringLiteral("date1"), range.fromText()},
                      {QStringLiteral("date2"), range.toText()},
                      {QStringLiteral("printTime"), Clock::nowText()},
                      {QStringLiteral("columns"), captions},
                      {QStringLiteral("yfjeSum"), formatNumber(yfje, fmt::Amount)},
                      {QStringLiteral("sfjeSum"), formatNumber(sfje, fmt::Amount)}});
    rep.setRows(QStringLiteral("groups"), groupRows);
    return rep;
}

// ---------------------------------------------------------------------------

namespace {

QuerySearchSpec ywyxstjSearchSpec()
{
    QuerySearchSpec s = QuerySearchSpec::statsCustomers(QStringLiteral("TF_Ywyxstj_Cx"), QStringLiteral("查询"));
    // The combo object names comCk and comDj are the keys btn_Search1Click reads back, so renaming
    // one here breaks that lookup.
    s.combos = {warehouseSearchCombo(QStringLiteral("仓库名称：")),
                QuerySearchCombo::fixed(QStringLiteral("comDj"), QStringLiteral("单据类型："),
                                        {QStringLiteral("所有单据"), QStringLiteral("销售单"), QStringLiteral("退货单"),
                                         QStringLiteral("付款单")})};
    return s;
}

} // namespace

TF_Ywyxstj_Cx::TF_Ywyxstj_Cx(QWidget* parent)
    : QuerySearchDialog(ywyxstjSearchSpec(), parent)
{
}
