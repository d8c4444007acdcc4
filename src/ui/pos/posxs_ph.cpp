/*
 * Builds three ranking pages (goods, cashier, goods class) from tabSpec, each with a grid view and
 * a chart view over the same query. The chart is redrawn from the grid's rows by setChartValue in
 * three cases: when the chart sub-page becomes current, when a chart choice changes outside
 * filling(), and after a search run from the chart view. activate fills the cashier combo, resets
 * the class chooser and searches the goods page; enterPage resets and searches each other page on
 * entry. The goods page passes its focused g_sn to addJth, or opens TF_Kccx_Jth after setting
 * HandoffCaller.
 */
#include "ui/pos/posxs_ph.h"

#include "logic/base/clock.h"
#include "logic/core/appstate.h"
#include "logic/core/datamodule.h"
#include "logic/pos/pos_reports.h"
#include "logic/pos/till_reports.h"
#include "ui/blocks/classchooser.h"
#include "ui/blocks/combos.h"
#include "ui/pos/tillreports.h"
#include "ui/stock/reorderlists.h"
#include "ui/widgets/windowregistry.h"

#include <QAction>
#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QTabWidget>
#include <QVBoxLayout>

namespace {

// Texts for one tab. Tabs is indexed by the Tab value, so its three entries must stay in the order
// Goods, Cashiers, Classes.
struct TabText {
    const char* caption;     // the page of cxPage
    const char* chartName;
    const char* chartTitle;
    const char* labelField;  // the chart's labels
    const char* printTitle;
    const char* snCaption;   // the first two printed columns
    const char* nameCaption;
};

const TabText Tabs[3] = {
    {"商品销售排行", "DBChart_Spxs", "商品销售排行", "gname", "POS商品销售排行统计", "商品编号", "商品名称"},
    {"收银员销售排行", "DBChart_Syy", "收银员销售排行", "a_name", "POS收银员销售排行统计", "收银员编号", "收银员名称"},
    {"商品类别销售排行", "DBChart_Lb", "商品类别销售排行", "gcname", "POS商品类别销售排行统计", "类别编号", "类别名称"},
};

// Names are 1-based while tabs are 0-based. For example, tab 0 with "cxTab" gives "cxTab1", and
// tab 2 with "Q_Posxsph" gives "Q_Posxsph3".
QString numbered(const char* name, int tab)
{
    return QString::fromLatin1(name) + QString::number(tab + 1);
}

// The grid's columns: the tab's key and name, then the figures.
QList<GridColumn> rankingColumns(int tab)
{
    using namespace statscols;
    QList<GridColumn> cols;
    // The default case serves Classes, so any tab other than Goods or Cashiers gets the class
    // columns.
    switch (tab) {
    case TF_Posxs_Ph::Goods:
        cols = {text("g_sn", "商品编号"), text("gname", "商品名称", 200)};
        break;
    case TF_Posxs_Ph::Cashiers:
        cols = {text("a_sn", "操作员编号"), text("a_name", "操作员姓名", 140)};
        break;
    default:
        cols = {text("gc_sn", "类别编号"), text("gcname", "类别名称", 160)};
        break;
    }
    // Four figure columns follow the key and name. The print in tabSpec renames columns 0 and 1,
    // so those two must stay the key and the name.
    cols << quantity("sl", "销售数量", QStringLiteral(",0.00;-,0.00")) << money("zje", "总销售额")
         << money("lr", "利润") << rate("lrl", "毛利率(%)");
    return cols;
}

// Each pair is a caption for "显示内容：" and the grid field it charts. Each field must be among those
// that setChartValue passes to fillFromGrid.
QList<ChartMeasure> rankingMeasures()
{
    return {{QStringLiteral("总销售额"), QStringLiteral("zje")},
            {QStringLiteral("销售数量"), QStringLiteral("sl")},
            {QStringLiteral("销售利润"), QStringLiteral("lr")},
            {QStringLiteral("销售利润率"), QStringLiteral("lrl")}};
}

} // namespace

TF_Posxs_Ph::TF_Posxs_Ph(QWidget* parent)
    : StatsWindow(parent)
{
    setObjectName(QStringLiteral("TF_Posxs_Ph"));
    setWindowTitle(QStringLiteral("POS 销售排行"));
    // One page per entry of Tabs; charts_ has the same three slots.
    for (int tab = 0; tab < 3; ++tab) {
        QueryPanel* p = addPage(tabSpec(tab), QString::fromUtf8(Tabs[tab].caption), numbered("cxTab", tab));
        // The sub-pages are chosen without searching: the chart is drawn from the grid's rows.
        p->setQuietTabs(true);
        // View index 1 is the chart, because tabSpec sets s.views to {table, chart}.
        connect(p->viewTabs(), &QTabWidget::currentChanged, this, [this, tab](int view) {
            if (view == 1)
                setChartValue(tab);
        });
        // The filling() check skips redraws while the choices are being filled.
        connect(charts_[tab], &ChartPage::choiceChanged, this, [this, tab] {
            if (!filling())
                setChartValue(tab);
        });
        useLastMonthToYesterday(p);
    }
    // Choosing a class searches the class page again at once.
    connect(tsplb_, &ClassChooser::chosen, this, [this] { panel(Classes)->search(); });
    auto* note = new QLabel(QStringLiteral("说明：查询显示的总金额不包括优惠金额"), this);
    note->setObjectName(QStringLiteral("lNote"));
    rootLayout()->addWidget(note);
    closeOnHide({QStringLiteral("Q_Posxsph1"), QStringLiteral("Q_Posxsph2"), QStringLiteral("Q_Posxsph3")});
}

QueryPanelSpec TF_Posxs_Ph::tabSpec(int tab)
{
    using namespace statscols;
    QueryPanelSpec s = tillPeriodSpec();
    // Each tab takes two consecutive date and time names. Tab 0 uses tdate1/tdate2, tab 1 uses
    // tdate3/tdate4, and tab 2 uses tdate5/tdate6.
    const int first = tab * 2 + 1;
    s.dateNames = {QStringLiteral("tdate%1").arg(first), QStringLiteral("tdate%1").arg(first + 1)};
    s.timeNames = {QStringLiteral("ttime%1").arg(first), QStringLiteral("ttime%1").arg(first + 1)};
    s.presetName = numbered("btnMenu", tab);
    s.searchName = numbered("btnSearch", tab);
    s.viewTabsName = numbered("cxView", tab);
    if (tab == Goods) {
        s.keyLabel = QStringLiteral("商品名称：");
        s.keyName = QStringLiteral("tKey");
        s.keyMaxLength = 32;
    } else if (tab == Cashiers) {
        // comAdmin_ only exists once the panel runs this lambda while building. The statement
        // reads the combo at search time.
        s.controls = [this](QWidget* parent, QHBoxLayout* row) {
            row->addWidget(new QLabel(QStringLiteral("收银员名称："), parent));
            comAdmin_ = new QComboBox(parent);
            comAdmin_->setObjectName(QStringLiteral("comAdmin"));
            comAdmin_->setMinimumWidth(120);
            row->addWidget(comAdmin_);
        };
    } else {
        s.controls = [this](QWidget* parent, QHBoxLayout* row) {
            row->addWidget(new QLabel(QStringLiteral("类别名称："), parent));
            tsplb_ = new ClassChooser(QStringLiteral("tsplb"), this);
            row->addWidget(tsplb_);
        };
    }

    // The cashier and class filters are read when each search runs, not when the spec is built.
    auto statement = [this, tab](const QueryCriteria& c) {
        switch (tab) {
        case Goods:
            return tillRankingByGoods(c);
        case Cashiers:
            return tillRankingByCashier(c, currentFilterText(comAdmin_));
        default:
            return tillRankingByClass(c, tsplb_->classCode());
        }
    };
    const QList<GridColumn> columns = rankingColumns(tab);
    const QString gridName = numbered("cxGrid", tab);

    QueryListPrint print = QueryListPrint::list({}, numbered("btnPrin", tab), QString::fromUtf8(Tabs[tab].printTitle));
    print.grid = gridName;
    print.columns = columns;
    // The print reuses the grid columns with the tab's own first two captions. For example, the
    // cashier grid's "操作员编号" prints as "收银员编号".
    print.columns[0].caption = QString::fromUtf8(Tabs[tab].snCaption);
    print.columns[1].caption = QString::fromUtf8(Tabs[tab].nameCaption);
    print.rowSums = {QStringLiteral("sl"), QStringLiteral("zje"), QStringLiteral("lr")};
    print.countLine = true;

    QueryViewSpec table = QueryViewSpec::named(QStringLiteral("表格显示"), {}, numbered("cxGridPage", tab));
    table.main.objectName = gridName;
    table.main.queryName = numbered("Q_Posxsph", tab);
    table.main.columns = columns;
    // The record count sits under the name column, which is columns.at(1).
    table.main.footer = {captionCount(columns.at(1).field.toLatin1().constData(), "记录数："), sum("sl", QStringLiteral(",0.00;-,0.00")),
                         sum("zje"), sum("lr")};
    table.main.statement = statement;
    if (tab == Goods) {
        table.main.menu = {{QStringLiteral("添加到进货参考中(&Y)"), QStringLiteral("N_AddJh"),
                            [this] { addToReferenceList(true); }},
                           {QStringLiteral("添加到退货参考中(&Z)"), QStringLiteral("N_AddTh"),
                            [this] { addToReferenceList(false); }}};
        table.main.menuName = QStringLiteral("PopupMenu1");
    }
    table.prints = {print};

    QueryViewSpec chart = QueryViewSpec::named(QStringLiteral("图形显示"), {}, numbered("cxChartPage", tab));
    chart.makePage = [this, tab](QWidget* parent) {
        ChartPageSpec cs;
        cs.chartName = QString::fromLatin1(Tabs[tab].chartName);
        cs.measureLabel = QStringLiteral("显示内容：");
        cs.measureName = numbered("comNr", tab);
        cs.measures = rankingMeasures();
        cs.kinds = {{ChartKind::Bar, QStringLiteral("柱状显示"), numbered("rZxt", tab)},
                    {ChartKind::Pie, QStringLiteral("饼状显示"), numbered("rBzt", tab)}};
        charts_[tab] = new ChartPage(cs, parent);
        charts_[tab]->chart()->setTitle(QString::fromUtf8(Tabs[tab].chartTitle));
        return charts_[tab];
    };
    // A search while the chart is shown reads the ranking into the grid and draws it again.
    chart.run = [this, tab, statement](const QueryCriteria& c) {
        // Fills main grid 0 even though the grid page is hidden, so that setChartValue can draw
        // from its rows.
        panel(tab)->openMain(0, statement(c));
        setChartValue(tab);
    };
    chart.prints = {print};
    s.views = {table, chart};

    // Either sub-page prints and exports the grid (an empty one does neither).
    s.buttons = {QueryButton::custom(QStringLiteral("打印"), numbered("btn_Prin", tab),
                                     [this, tab] { panel(tab)->runPrint(0); }),
                 QueryButton::custom(QStringLiteral("导出"), numbered("btn_Export", tab),
                                     [this, tab, gridName] { panel(tab)->exportGrid(gridName); })};
    // Only the goods page gets the two reference-list buttons.
    if (tab == Goods)
        s.buttons << QueryButton::custom(QStringLiteral("进货参考"), QStringLiteral("btnJh"),
                                         [this] { openReferenceList(true); })
                  << QueryButton::custom(QStringLiteral("退货参考"), QStringLiteral("btnTh"),
                                         [this] { openReferenceList(false); });
    s.buttons << QueryButton::custom(QStringLiteral("退出"), numbered("btn_Exit", tab), [this] { reject(); });
    return s;
}

// Looks up the preset action "btnX1". If it is missing, the panel's own preset is kept unchanged.
void TF_Posxs_Ph::useLastMonthToYesterday(QueryPanel* p)
{
    QAction* a = p->presetMenu()->findChild<QAction*>(QStringLiteral("btnX1"));
    if (!a)
        return;
    // Drops the panel's connection first. Without this, both the panel's preset and this one would
    // run on one click.
    a->disconnect(p);
    connect(a, &QAction::triggered, this, [p] {
        DateRange r = datePresetRange(DatePreset::LastMonth);
        // The range keeps the LastMonth preset's start but ends yesterday. For example, on the
        // 10th the period ends on the 9th.
        r.to = Clock::today().addDays(-1);
        p->setPeriod(r);
        p->search();
    });
}

TFGrid* TF_Posxs_Ph::grid(int tab) const
{
    return panel(tab)->mainGrid(0);
}

void TF_Posxs_Ph::resetTab(int tab)
{
    panel(tab)->setCurrentView(0, false);
    charts_[tab]->resetChoices();
}

// The period, the cashier combo and the class chooser are all set before the single goods search
// runs. A failure while filling the combo or resetting the chooser is caught by guarded and does
// not stop the search.
void TF_Posxs_Ph::activate()
{
    panel(Goods)->setPeriod(tillReportOpeningPeriod());
    guarded([this] { fillCashierCombo(F_DataModule->db(), comAdmin_); });
    setCurrentPage(Goods);
    resetTab(Goods);
    panel(Goods)->setKey({});
    guarded([this] { tsplb_->reset(); });
    panel(Goods)->search();
}

void TF_Posxs_Ph::enterPage(int page)
{
    // The goods page is reset and searched by activate, so entering it here does nothing. Every
    // other page is reset and searched again on each entry.
    if (page == Goods)
        return;
    panel(page)->setPeriod(tillReportOpeningPeriod());
    resetTab(page);
    panel(page)->search();
}

void TF_Posxs_Ph::setChartValue(int tab)
{
    ChartPage* page = charts_[tab];
    TFChart* chart = page->chart();
    const TFGrid* g = grid(tab);
    // An empty grid clears the chart instead of leaving the previous drawing.
    if (g->rowCount() == 0) {
        chart->clear();
        return;
    }
    chart->setAxisTitle(page->measureCaption());
    chart->setKindAndMeasure(page->kind(), page->measureField());
    // Labels come from the tab's labelField. All four figure fields are handed over, and the
    // chosen measure picks one of them.
    chart->fillFromGrid(*g, QString::fromLatin1(Tabs[tab].labelField),
                        {QStringLiteral("zje"), QStringLiteral("sl"), QStringLiteral("lr"), QStringLiteral("lrl")});
}

void TF_Posxs_Ph::openReferenceList(bool purchase)
{
    // "jh" marks the purchase side and "th" the return side. The value is set before TF_Kccx_Jth
    // is shown.
    HandoffCaller = purchase ? QStringLiteral("jh") : QStringLiteral("th");
    WindowRegistry::instance().show(QStringLiteral("TF_Kccx_Jth"));
}

void TF_Posxs_Ph::addToReferenceList(bool purchase)
{
    const TFGrid* g = grid(Goods);
    // With no rows there is no focused goods, so nothing is added.
    if (g->rowCount() == 0)
        return;
    addJth(g->currentValue(QStringLiteral("g_sn")).toString(), purchase, this);
}
