/*
 * Shows monthly stock cost for one warehouse, or for all warehouses, over a range of months,
 * either as a table or as a cost chart, and can print or export the table. Each search runs
 * monthlyStockCost with the criteria built by query() and fills only the page that is showing. The
 * table page fills the table model row by row, and the chart page keeps its rows in chartRows_ for
 * setChartValue. Switching tabs runs a new search unless settingUp_ is set, which formShow sets
 * while it resets the controls. Printing and export read the grid as it was last filled, so they
 * can lag behind what the chart shows.
 */
#include "ui/stock/kccb.h"

#include "logic/base/clock.h"
#include "logic/core/datamodule.h"
#include "ui/blocks/combos.h"
#include "ui/blocks/monthbox.h"
#include "ui/trade/docqueryviews.h"
#include "ui/widgets/displayformat.h"
#include "ui/widgets/chart.h"
#include "ui/widgets/keypreview.h"
#include "ui/widgets/widgets.h"
#include "ui/widgets/xlsxexport.h"

#include <QColor>
#include <QComboBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QSpinBox>
#include <QStandardItemModel>
#include <QTabWidget>
#include <QVBoxLayout>

namespace {

// Warehouse combo text that means "no single warehouse". query() compares the combo's current text
// against it.
const QString CostAllWarehouses = QStringLiteral("所有仓库");

// The table's fields, in model order; xscb stays hidden.
const QStringList Fields = {QStringLiteral("js_rq"), QStringLiteral("ckname"), QStringLiteral("sl"),
                            QStringLiteral("zje"),   QStringLiteral("cgsl"),   QStringLiteral("cgje"),
                            QStringLiteral("xssl"),  QStringLiteral("xsje"),   QStringLiteral("xslr"),
                            QStringLiteral("xscb")};

using querycols::amount;
using querycols::quantity;
using querycols::text;

// Columns whose print total is a sum of the shown rows. The other columns print a dash line,
// because stock levels and stock costs do not add up across months.
const QStringList FlowFields = {QStringLiteral("cgsl"), QStringLiteral("cgje"), QStringLiteral("xssl"),
                                QStringLiteral("xsje"), QStringLiteral("xslr")};

// The layout "打印" previews: A4 portrait.
QString costLayout()
{
    // The {{date1}}, {{date2}}, {{printTime}} and {{#totals}} placeholders are filled by
    // costReport through setVariable. Each totals entry is a map with "text" and "align" keys,
    // matching the {{text}} and {{align}} used inside the section.
    return QStringLiteral(
        "<html><body>"
        "<p align=\"center\" style=\"font-size:16pt; font-weight:bold;\">库存成本统计</p>"
        "<table width=\"100%\"><tr><td>统计日期：{{date1}} 至 {{date2}}</td>"
        "<td align=\"right\">打印时间：{{printTime}}</td></tr></table>"
        "<table width=\"100%\" border=\"1\" cellspacing=\"0\" cellpadding=\"3\" "
        "style=\"border-collapse:collapse; border-color:#000000; border-style:solid;\">"
        "<thead><tr>{{#columns}}<th align=\"center\">{{caption}}</th>{{/columns}}</tr></thead>"
        "{{#rows}}<tr>{{#cells}}<td align=\"{{align}}\">{{text}}</td>{{/cells}}</tr>{{/rows}}"
        "<tr>{{#totals}}<td align=\"{{align}}\">{{text}}</td>{{/totals}}</tr>"
        "</table></body></html>");
}

// "2026年 01月".
QString printMonth(int year, int month)
{
    // The month is zero-padded to two digits, so month 3 prints as "03" and month 11 prints as
    // "11".
    return QString::number(year) + QStringLiteral("年 ") + QStringLiteral("%1").arg(month, 2, 10, QLatin1Char('0')) +
           QStringLiteral("月");
}

} // namespace

TF_Kccb::TF_Kccb(QWidget* parent)
    : TFDialog(parent)
{
    setObjectName(QStringLiteral("TF_Kccb"));
    setWindowTitle(QStringLiteral("库存成本统计"));
    resize(960, 620);
    // Three rows: the criteria with the search button, the command bar, and the tabbed table and
    // chart, which takes all spare height.
    auto* root = new QVBoxLayout(this);

    auto* top = new QHBoxLayout;
    top->addWidget(new QLabel(QStringLiteral("统计月份："), this));
    // Each MonthBox holds a year and a month spin box. Only the spin boxes are kept, because
    // query(), costReport and formShow read their values directly.
    auto* from = new MonthBox(QStringLiteral("nian1"), QStringLiteral("yue1"), this);
    auto* to = new MonthBox(QStringLiteral("nian2"), QStringLiteral("yue2"), this);
    nian1_ = from->yearBox();
    yue1_ = from->monthBox();
    nian2_ = to->yearBox();
    yue2_ = to->monthBox();
    top->addWidget(from);
    top->addWidget(new QLabel(QStringLiteral("至"), this));
    top->addWidget(to);
    top->addSpacing(12);
    top->addWidget(new QLabel(QStringLiteral("仓库名称："), this));
    // The combo is filled in formShow, not here, so each showing of the dialog lists the current
    // warehouses.
    comCk_ = new QComboBox(this);
    comCk_->setObjectName(QStringLiteral("comCk"));
    comCk_->setMinimumWidth(140);
    top->addWidget(comCk_);
    auto* search = makeButton(QStringLiteral("查询(F2)"), QStringLiteral("btnSearch1"), this);
    connect(search, &QPushButton::clicked, this, &TF_Kccb::btnSearch1Click);
    top->addWidget(search);
    top->addStretch();
    root->addLayout(top);

    auto* bar = new QHBoxLayout;
    auto* print = makeButton(QStringLiteral("打印"), QStringLiteral("btnPrin"), this);
    connect(print, &QPushButton::clicked, this, &TF_Kccb::btnPrinClick);
    auto* exportButton = makeButton(QStringLiteral("导出"), QStringLiteral("btnExport"), this);
    connect(exportButton, &QPushButton::clicked, this, &TF_Kccb::btnExportClick);
    auto* exit = makeButton(QStringLiteral("退出"), QStringLiteral("btnExit"), this);
    connect(exit, &QPushButton::clicked, this, &QDialog::reject);
    for (QPushButton* b : {print, exportButton, exit})
        bar->addWidget(b);
    bar->addStretch();
    root->addLayout(bar);

    cxPage_ = new QTabWidget(this);
    cxPage_->setObjectName(QStringLiteral("cxPage"));
    auto* tab1 = new QWidget(cxPage_);
    tab1->setObjectName(QStringLiteral("cxTab1"));
    auto* tab1Lay = new QVBoxLayout(tab1);
    // The model has one column per entry in Fields, including the hidden xscb column.
    // btnSearch1Click must append cells in exactly that order.
    table_ = new QStandardItemModel(0, int(Fields.size()), this);
    table_->setHorizontalHeaderLabels(Fields);
    cxGrid1_ = new TFGrid(tab1);
    cxGrid1_->setObjectName(QStringLiteral("cxGrid1"));
    // Nine visible columns. xscb is in the model but has no grid column, so it is neither shown
    // nor exported through the grid's columns.
    cxGrid1_->setColumns({text("js_rq", "结算月份"), text("ckname", "仓库名称"), quantity("sl", "库存数量"),
                          amount("zje", "库存总成本"), quantity("cgsl", "进货数量"), amount("cgje", "进货总金额"),
                          quantity("xssl", "销售数量"), amount("xsje", "销售总金额"), amount("xslr", "销售利润")});
    // The footer counts rows under the warehouse column and sums only the flow columns. Stock
    // quantity and cost are per-month balances, so they get no footer cell.
    cxGrid1_->setFooter({FooterCell::caption(QStringLiteral("js_rq"), QStringLiteral("记录数：")),
                         FooterCell::count(QStringLiteral("ckname")), FooterCell::sum(QStringLiteral("cgsl"), QString()),
                         FooterCell::sum(QStringLiteral("cgje")), FooterCell::sum(QStringLiteral("xssl"), QString()),
                         FooterCell::sum(QStringLiteral("xsje")), FooterCell::sum(QStringLiteral("xslr"))});
    cxGrid1_->setModel(table_);
    tab1Lay->addWidget(cxGrid1_);
    cxPage_->addTab(tab1, QStringLiteral("表格显示"));
    auto* tab2 = new QWidget(cxPage_);
    tab2->setObjectName(QStringLiteral("cxTab2"));
    auto* tab2Lay = new QVBoxLayout(tab2);
    chart_ = new TFChart(tab2);
    chart_->setObjectName(QStringLiteral("DBChart_Kccbtj"));
    chart_->setTitle(QStringLiteral("库存成本统计"));
    tab2Lay->addWidget(chart_);
    cxPage_->addTab(tab2, QStringLiteral("图形显示"));
    // Both the table and the chart are filled only for the page that is current, so showing the
    // other page needs a new read. formShow sets settingUp_ so that its own page switch does not
    // trigger a search.
    connect(cxPage_, &QTabWidget::currentChanged, this, [this] {
        if (!settingUp_)
            btnSearch1Click();
    });
    root->addWidget(cxPage_, 1);

    // F2 runs the search from anywhere in the dialog. Returning true consumes the key; any other
    // key passes on.
    new KeyPreview(this, [this](QKeyEvent* e) {
        if (e->key() == Qt::Key_F2) {
            btnSearch1Click();
            return true;
        }
        return false;
    });
}

void TF_Kccb::formShow()
{
    // Blocks the tab-change search until the controls hold their defaults, so the dialog reads
    // once, at the end.
    settingUp_ = true;
    // The defaults cover January through December of the current year.
    const int year = Clock::today().year();
    nian1_->setValue(year);
    nian2_->setValue(year);
    yue1_->setValue(1);
    yue2_->setValue(12);
    // If filling the warehouse list fails, guarded reports it and the dialog continues with
    // whatever the combo holds.
    guarded([this] {
        fillCxComboBoxKeyed(F_DataModule->db(), comCk_, QStringLiteral("jxc_ckxx"), QStringLiteral("ck_name"),
                            QStringLiteral("ck_sn"), QStringLiteral("id"), CostAllWarehouses);
    });
    comCk_->setCurrentIndex(0);
    cxPage_->setCurrentIndex(TablePage);
    settingUp_ = false;
    btnSearch1Click();
}

// When "所有仓库" is selected, the warehouse key is empty and the label is the all-warehouses text.
// Otherwise the key comes from the combo's stored key and the label is its text. The two months
// come from costMonth, built from the year and month spin boxes.
StockCostQuery TF_Kccb::query() const
{
    const bool all = comCk_->currentText() == CostAllWarehouses;
    return StockCostQuery{costMonth(nian1_->value(), yue1_->value()), costMonth(nian2_->value(), yue2_->value()),
                          all ? QString() : currentComboBoxKey(comCk_), all ? CostAllWarehouses : comCk_->currentText()};
}

void TF_Kccb::btnSearch1Click()
{
    // If the query fails, guarded returns false and both the table and the chart keep their
    // previous contents.
    std::vector<StockCostRow> rows;
    if (!guarded([&] { rows = monthlyStockCost(F_DataModule->db(), query()); }))
        return;
    // On the chart page, only chartRows_ and the chart are refreshed; the table keeps the rows
    // from its last read.
    if (cxPage_->currentIndex() == ChartPage) {
        chartRows_ = std::move(rows);
        setChartValue();
        return;
    }
    // The model is cleared and refilled, so a search with no results leaves an empty table with a
    // zero row count in the footer.
    table_->removeRows(0, table_->rowCount());
    for (const StockCostRow& r : rows) {
        QList<QStandardItem*> items;
        auto add = [&items](const QVariant& v) {
            auto* item = new QStandardItem;
            item->setData(v, Qt::DisplayRole);
            items << item;
        };
        // Cells are appended in Fields order: month, warehouse name, then the eight Money figures
        // ending with the hidden xscb.
        add(r.month);
        add(r.warehouseName);
        for (Money m : {r.sl, r.zje, r.cgsl, r.cgje, r.xssl, r.xsje, r.xslr, r.xscb})
            add(m.toVariant());
        table_->appendRow(items);
    }
    // Selects the first row only when there is one, since an empty model has no row 0.
    if (table_->rowCount() > 0)
        cxGrid1_->setCurrentRow(0);
}

void TF_Kccb::setChartValue()
{
    // Each point on the chart is one month's total stock cost (zje). Months come in the order
    // returned by monthlyStockCost.
    QStringList months;
    QList<double> costs;
    for (const StockCostRow& r : chartRows_) {
        months << r.month;
        costs << r.zje.toDouble();
    }
    // The axis title uses the combo's current text, for example "所有仓库库存成本" when all warehouses are
    // selected.
    chart_->setAxisTitle(comCk_->currentText() + QStringLiteral("库存成本"));
    chart_->setPoints(months, costs);
}

// Builds the print preview from the grid's shown rows. These are the rows of the last table-page
// search, not the chart's rows.
TFReport TF_Kccb::costReport() const
{
    TFReport rep(F_DataModule->path(QStringLiteral("report")), QString(), costLayout());
    rep.setVariable(QStringLiteral("date1"), printMonth(nian1_->value(), yue1_->value()));
    rep.setVariable(QStringLiteral("date2"), printMonth(nian2_->value(), yue2_->value()));
    rep.setVariable(QStringLiteral("printTime"), Clock::nowText());
    // The same nine columns as the grid, in the same order. The totals loop below emits one cell
    // per column so the totals row lines up with the table.
    const QList<GridColumn> columns = {text("js_rq", "结算月份"),    text("ckname", "仓库名称"),
                                       quantity("sl", "库存数量"),   amount("zje", "库存总金额"),
                                       quantity("cgsl", "进货数量"), amount("cgje", "进货总金额"),
                                       quantity("xssl", "销售数量"), amount("xsje", "销售总金额"),
                                       amount("xslr", "销售利润")};
    rep.setTable(cxGrid1_->shownTable(columns));
    QVariantList totals;
    for (const GridColumn& c : columns) {
        QString t;
        if (c.field == QStringLiteral("js_rq")) {
            t = QStringLiteral("合计");
        } else if (FlowFields.contains(c.field)) {
            Money sum;
            // Sums only the rows the grid currently shows, so any grid filter also applies to the
            // printed totals.
            for (int r : cxGrid1_->shownRows())
                sum += Money::fromVariant(cxGrid1_->value(r, c.field));
            t = formatNumber(sum, c.format);
        } else {
            t = QStringLiteral("-------------");
        }
        // Number columns are right-aligned and every other column is centred, matching the align
        // placeholder in costLayout.
        totals << QVariantMap{{QStringLiteral("text"), t},
                              {QStringLiteral("align"), c.kind == ColumnKind::Number ? QStringLiteral("right")
                                                                                      : QStringLiteral("center")}};
    }
    rep.setVariable(QStringLiteral("totals"), totals);
    return rep;
}

void TF_Kccb::btnPrinClick()
{
    // Errors from building or previewing the report are caught and reported by guarded.
    guarded([this] { costReport().preview(this); });
}

void TF_Kccb::btnExportClick()
{
    // Exports the grid as it stands, which is the last table-page read.
    exportGridToXlsx(*cxGrid1_, this);
}
