// The one-goods, goods-by-customer and slow-moving tabs of TF_Spxsph.

#include "ui/statistics/spxsph.h"

#include "logic/core/textservice.h"
#include "ui/blocks/pickerpanel.h"
#include "ui/widgets/chart.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QTabWidget>
#include <QVBoxLayout>

using namespace statscols;

// Builds the print layout shared by the ranking tabs from a title, the printed columns and the
// names of the fields to be summed.
QueryListPrint rankingPrint(const QString& title, const QList<GridColumn>& columns, const QStringList& sums);

namespace {

// A view of the one-goods tab: one goods ranked by a customer grouping.
QueryViewSpec oneGoodsView(TF_Spxsph* w, int index, CustomerGrouping by)
{
    // Both arrays are indexed by `index`, which buildOneGoodsTab passes as 0, 1 and 2 for Type,
    // Region and Name, so each caption, query name and grouping stay in step.
    static const char* const Captions[] = {"该商品按客户类型排行", "该商品按客户地区排行", "该商品按客户名称排行"};
    static const char* const Queries[] = {"Q_Xsph3", "Q_Xsph4", "Q_Xsph5"};
    // The page name is "cxTab3" plus index + 1 and the grid below follows the same scheme, so
    // index 0 gives cxTab31/cxGrid31 and index 2 gives cxTab33/cxGrid33.
    QueryViewSpec v = QueryViewSpec::named(QString::fromUtf8(Captions[index]), QString(),
                                           QStringLiteral("cxTab3") + QString::number(index + 1));
    v.main.objectName = QStringLiteral("cxGrid3") + QString::number(index + 1);
    v.main.queryName = QString::fromLatin1(Queries[index]);
    // Stays empty for the by-name view; the grouped views use it as the printed column caption and
    // as the "Lanmu" print variable.
    QString lanmu;
    // Only the by-name view shows profit and margin; the type and region views show just quantity
    // and amount.
    if (by == CustomerGrouping::Name) {
        v.main.columns = {text("khname", "客户名称", 180), quantity("xssl", "销售数量"), money("xsje", "销售金额"),
                          money("xslr", "利润"), rate("lrl", "毛利率(%)")};
        v.main.footer = {captionCount("khname", "合计："), quantitySum("xssl"), sum("xsje"), sum("xslr")};
    } else {
        // The print caption for a region view is "所属地区", while its grid column below is captioned
        // "地区名称".
        lanmu = by == CustomerGrouping::Type ? QStringLiteral("客户类型") : QStringLiteral("所属地区");
        v.main.columns = {GridColumn::text(QStringLiteral("kt_name"),
                                           by == CustomerGrouping::Type ? QStringLiteral("客户类型")
                                                                        : QStringLiteral("地区名称"),
                                           160),
                          quantity("xssl", "销售数量"), money("xsje", "销售金额")};
        v.main.footer = {captionCount("kt_name", "合计："), quantitySum("xssl"), sum("xsje")};
    }
    // Captures the window so the labels can be found by the object names that buildOneGoodsTab
    // gives them.
    v.main.statement = [w, by](const QueryCriteria& c) {
        // An empty box clears the goods labels and runs nothing.
        const QString goods = sanitizeText(c.key);
        if (goods.isEmpty()) {
            // The hidden "lGg" label is cleared along with the three shown ones, so prints made
            // afterwards carry no stale size text.
            for (const char* name : {"lGsn", "lGname", "lDw", "lGg"}) {
                if (auto* l = w->findChild<QLabel*>(QString::fromLatin1(name)))
                    l->clear();
            }
            return SqlStatement{};
        }
        // The sanitized box text is the goods key, and the period comes from the tab's own date
        // range.
        return oneGoodsRanking(c.period, goods, by);
    };
    QList<GridColumn> printed;
    // Quantity and amount are summed in every view; profit is appended only for the by-name view.
    QStringList sums{QStringLiteral("xssl"), QStringLiteral("xsje")};
    QString title;
    if (by == CustomerGrouping::Name) {
        title = QStringLiteral("按客户名称统计");
        printed = {text("khname", "客户名称"), quantity("xssl", "销售数量"), money("xsje", "销售金额"),
                   money("xslr", "利润"), rate("lrl", "毛利率(%)")};
        sums << QStringLiteral("xslr");
    } else {
        title = by == CustomerGrouping::Type ? QStringLiteral("按客户类型统计") : QStringLiteral("按所属地区统计");
        printed = {GridColumn::text(QStringLiteral("kt_name"), lanmu), quantity("xssl", "消费数量"),
                   money("xsje", "消费金额")};
    }
    QueryListPrint print = rankingPrint(title, printed, sums);
    // Runs at print time, so the labels hold whatever goods was taken last and not what was shown
    // when the view was built.
    print.variables = [w, title, lanmu] {
        auto label = [w](const char* name) {
            auto* l = w->findChild<QLabel*>(QString::fromLatin1(name));
            return l ? l->text() : QString();
        };
        // For example, goods "A01" named "X" in unit "件" with size "S" give the subtitle "商品编号：A01
        // 商品名称：X  单位：件  规格型号：S".
        QVariantMap v{{QStringLiteral("gSn"), label("lGsn")},
                      {QStringLiteral("gName"), label("lGname")},
                      {QStringLiteral("dwName"), label("lDw")},
                      {QStringLiteral("ggName"), label("lGg")},
                      {QStringLiteral("title"), title},
                      {QStringLiteral("subtitle"), QStringLiteral("商品编号：") + label("lGsn") +
                                                       QStringLiteral("  商品名称：") + label("lGname") +
                                                       QStringLiteral("  单位：") + label("lDw") +
                                                       QStringLiteral("  规格型号：") + label("lGg")}};
        // Only the type and region views set lanmu, so only their prints get a "Lanmu" variable.
        if (!lanmu.isEmpty())
            v.insert(QStringLiteral("Lanmu"), lanmu);
        return v;
    };
    v.prints = {print};
    v.exports = {{QString(), QString(), QString()}};
    return v;
}

} // namespace

// The one-goods tab has no warehouse box (tabSpec is called with false), and its views are built
// in the same order as the caption and query arrays in oneGoodsView.
QueryPanel* TF_Spxsph::buildOneGoodsTab(QWidget* frame)
{
    QPushButton* goodsButton = nullptr;
    QueryPanelSpec s = tabSpec(OneGoodsTab, false, goodsButton);
    s.viewTabsName = QStringLiteral("cxPage3");
    s.views = {oneGoodsView(this, 0, CustomerGrouping::Type), oneGoodsView(this, 1, CustomerGrouping::Region),
               oneGoodsView(this, 2, CustomerGrouping::Name)};
    QWidget* page = frame;
    // Relies on the frame already carrying a vertical layout, since the cast is unchecked.
    auto* lay = static_cast<QVBoxLayout*>(frame->layout());
    auto* labels = new QHBoxLayout;
    // Adds a caption label and an empty value label to the row, and names the value label so the
    // view statements and print variables can find it.
    auto label = [page, labels](const QString& caption, const QString& name) {
        labels->addWidget(new QLabel(caption, page));
        auto* l = new QLabel(page);
        l->setObjectName(name);
        l->setMinimumWidth(80);
        labels->addWidget(l);
        return l;
    };
    lGsn_ = label(QStringLiteral("商品编号："), QStringLiteral("lGsn"));
    lGname_ = label(QStringLiteral("商品名称："), QStringLiteral("lGname"));
    lDw_ = label(QStringLiteral("单位："), QStringLiteral("lDw"));
    // The size label is never added to the row, so it stays hidden but still holds the text used
    // in prints.
    lGg_ = new QLabel(page);
    lGg_->setObjectName(QStringLiteral("lGg"));
    lGg_->hide();
    labels->addStretch();
    // The label row goes into the frame's layout before addTab builds the panel in that same
    // frame.
    lay->addLayout(labels);
    return addTab(OneGoodsTab, s, goodsButton, frame);
}

void TF_Spxsph::takeOneGoods()
{
    TFGrid* g = picker_->grid();
    // With no goods listed or no current row in the picker, the labels and the search are left as
    // they are.
    if (g->rowCount() == 0 || g->currentRow() < 0)
        return;
    lGsn_->setText(picker_->value(QStringLiteral("g_sn")).toString());
    lGname_->setText(picker_->value(QStringLiteral("g_name")).toString());
    lDw_->setText(picker_->value(QStringLiteral("dw_name")).toString());
    lGg_->setText(picker_->value(QStringLiteral("gg_name")).toString());
    // The goods name becomes the tab's key, so the statement sanitizes that name and ranks exactly
    // this goods.
    panel(OneGoodsTab)->setKey(lGname_->text());
    panel(OneGoodsTab)->search();
}

QueryPanel* TF_Spxsph::buildCustomerTab(QWidget* frame)
{
    QPushButton* goodsButton = nullptr;
    QueryPanelSpec s = tabSpec(CustomerTab, false, goodsButton);
    s.viewTabsName = QStringLiteral("cxPage4");
    QueryViewSpec table = QueryViewSpec::named(QStringLiteral("表格显示"), QString(), QStringLiteral("cxTab41"));
    table.main.objectName = QStringLiteral("cxGrid4");
    table.main.queryName = QStringLiteral("Q_Xsph6");
    table.main.columns = {text("gsn", "商品编号"),     text("gname", "商品名称", 160), text("khname", "客户名称", 160),
                          quantity("xssl", "销售数量"), money("xsje", "销售金额"),      money("xslr", "销售利润"),
                          rate("lrl", "毛利率(%)")};
    table.main.footer = {caption("gsn", "品种合计："), count("gname"), quantitySum("xssl"), sum("xsje"), sum("xslr")};
    // Only the period and the typed key drive this query; the tab has no warehouse.
    table.main.statement = [this](const QueryCriteria& c) { return goodsCustomerRanking(c.period, c.key); };
    QueryListPrint print = rankingPrint(QStringLiteral("商品销售客户排行统计"),
                                        {text("gsn", "商品编号"), text("gname", "商品名称"), text("khname", "客户名称"),
                                         quantity("xssl", "销售数量"), money("xsje", "销售金额"),
                                         money("xslr", "利润"), rate("lrl", "总利润率(%)")},
                                        {QStringLiteral("xssl"), QStringLiteral("xsje"), QStringLiteral("xslr")});
    table.prints = {print};
    table.exports = {{QString(), QString(), QString()}};
    // "打印" runs the table view's first print layout.
    table.main.menu = {{QStringLiteral("打印(&Z)"), QStringLiteral("btnPopPrin"),
                        [this] { panel(CustomerTab)->runPrint(0); }},
                       exportItem(CustomerTab, QStringLiteral("cxGrid4"))};
    table.main.menuName = QStringLiteral("PopupMenu4");

    QueryViewSpec chart = QueryViewSpec::named(QStringLiteral("图表显示"), QString(), QStringLiteral("cxTab42"));
    // The chart page is made only when first shown, so chart4_ stays null until then.
    chart.lazyPage = true;
    chart.makePage = [this](QWidget* parent) {
        ChartPageSpec cs;
        cs.chartName = QStringLiteral("DBChart4");
        cs.measureLabel = QStringLiteral("显示内容：");
        cs.measureName = QStringLiteral("comNr4");
        cs.measures = salesMeasures();
        // Kept in chart4_ so setCustomerChartValue can reach the chart and its measure box.
        chart4_ = new ChartPage(cs, parent);
        chart4_->chart()->setKind(ChartKind::Pie);
        chart4_->chart()->setPieMarks(PieMarks::Percent);
        return chart4_;
    };
    // Re-runs the table's query into its grid and then draws from that grid, so the chart always
    // reflects a fresh result for the current period and key.
    chart.run = [this](const QueryCriteria& c) {
        panel(CustomerTab)->openMain(0, goodsCustomerRanking(c.period, c.key));
        setCustomerChartValue();
    };
    s.views = {table, chart};
    return addTab(CustomerTab, s, goodsButton, frame);
}

void TF_Spxsph::setCustomerChartValue()
{
    TFChart* c = chart4_->chart();
    // The measure picked in the "comNr4" box decides which value the pie shows.
    c->setKindAndMeasure(ChartKind::Pie, chart4_->measureField());
    // Slices are labelled by the goods name column of the table grid, with amount, quantity and
    // profit offered as values.
    c->fillFromGrid(*panel(CustomerTab)->mainGrid(0), QStringLiteral("gname"),
                    {QStringLiteral("xsje"), QStringLiteral("xssl"), QStringLiteral("xslr")});
}

QueryPanel* TF_Spxsph::buildSlowTab(QWidget* frame)
{
    QPushButton* goodsButton = nullptr;
    // This tab gets a warehouse box (true), and filter(SlowTab) reads it when the statement runs.
    QueryPanelSpec s = tabSpec(SlowTab, true, goodsButton);
    QueryViewSpec v = QueryViewSpec::named(QStringLiteral("滞销商品排行"), QString(), QStringLiteral("RzPanel_Zxph"));
    v.main.objectName = QStringLiteral("cxGrid5");
    v.main.queryName = QStringLiteral("Q_Xsph7");
    v.main.columns = {text("g_sn", "商品编号"),     text("g_name", "商品名称", 180), quantity("cgsl", "采购数量"),
                      quantity("xssl", "销售数量"), quantity("g_kc", "当前库存量"),  rate("zzbl", "周转比率")};
    v.main.footer = {captionCount("g_sn", "品种合计："), quantitySum("cgsl"), quantitySum("xssl"), quantitySum("g_kc")};
    // Ignores the passed criteria and builds everything from filter(SlowTab), which includes the
    // warehouse.
    v.main.statement = [this](const QueryCriteria&) { return slowMovingRanking(filter(SlowTab)); };
    QueryListPrint print = rankingPrint(QStringLiteral("商品销售排行统计"),
                                        {text("g_sn", "商品编号"), text("g_name", "商品名称"), quantity("cgsl", "采购数量"),
                                         quantity("xssl", "销售数量"), quantity("g_kc", "当前库存"),
                                         rate("zzbl", "周转比率(%)")},
                                        {QStringLiteral("cgsl"), QStringLiteral("xssl"), QStringLiteral("g_kc")});
    // Print variables come from printVariables(SlowTab), computed at print time.
    print.variables = [this] { return printVariables(SlowTab); };
    v.prints = {print};
    v.exports = {{QString(), QString(), QString()}};
    // These two pop-up items call addToReference with true for the purchase list and false for the
    // return list.
    QueryAction jh{QStringLiteral("添加到进货参考中(&X)"), QStringLiteral("btnPopJh"), [this] { addToReference(true); }};
    QueryAction th{QStringLiteral("添加到退货参考中(&Y)"), QStringLiteral("btnPopTh"), [this] { addToReference(false); }};
    v.main.menu = {jh, th, exportItem(SlowTab, QStringLiteral("cxGrid5")),
                   {QStringLiteral("打印(&Z)"), QStringLiteral("btnPopPrin"), [this] { panel(SlowTab)->runPrint(0); }}};
    v.main.menuName = QStringLiteral("PopupMenu5");
    s.views = {v};
    return addTab(SlowTab, s, goodsButton, frame);
}
