// TF_Cwbb: the balance sheet and the finance charts.

#include "ui/accounts/cwbb.h"

#include "logic/base/clock.h"
#include "logic/core/datamodule.h"
#include "ui/blocks/datepresetmenu.h"
#include "ui/blocks/listprint.h"
#include "ui/widgets/chart.h"
#include "ui/widgets/widgets.h"

#include <QBoxLayout>
#include <QButtonGroup>
#include <QDateEdit>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QSplitter>
#include <QTreeWidget>

namespace {

// These captions are both the tree items and the titles of the charts. xmTreeViewClick and
// btnSearch4Click compare against them, so renaming one changes which branch a click takes.
const QString IncomePie = QStringLiteral("收入类饼图");
const QString ExpensePie = QStringLiteral("支出类饼图");
const QString MonthlyProfit = QStringLiteral("按月的利润图");
const QString MonthlyExpenses = QStringLiteral("按月的费用图");

// The chart tab uses this for year bounds (1900 to 2100) and month bounds (1 to 12).
QSpinBox* spinBox(const QString& name, int low, int high, QWidget* parent)
{
    auto* s = new QSpinBox(parent);
    s->setObjectName(name);
    s->setRange(low, high);
    return s;
}

} // namespace

// ---------------------------------------------------------------------------
// "资产负债表"

QWidget* TF_Cwbb::buildBalanceTab()
{
    auto* page = new QWidget(this);
    auto* box = new QVBoxLayout(page);
    auto* filter = new QHBoxLayout;
    filter->addWidget(new QLabel(QStringLiteral("资产负债日："), page));
    tdate5_ = makeDateBox(QStringLiteral("tdate5"), page);
    filter->addWidget(tdate5_);
    filter->addSpacing(12);
    lblDate_ = new QLabel(page);
    lblDate_->setObjectName(QStringLiteral("lblDate"));
    filter->addWidget(lblDate_);
    filter->addStretch();
    auto* search = makeButton(QStringLiteral("查询(F2)"), QStringLiteral("btnSearch3"), page);
    connect(search, &QPushButton::clicked, this, &TF_Cwbb::btnSearch3Click);
    filter->addWidget(search);
    box->addLayout(filter);

    cxGrid31_ = new TFGrid(page);
    cxGrid31_->setObjectName(QStringLiteral("cxGrid31"));
    cxGrid31_->setColumns({GridColumn::text(QStringLiteral("ts_note"), QStringLiteral("科目名称"), 260),
                           GridColumn::amount(QStringLiteral("ts_zje"), QStringLiteral("期末金额"), 160)});
    // Sorting is off, so the sheet keeps the order its rows are listed in.
    cxGrid31_->setSortable(false);
    // The grid shows the shared query Q_Cwbb5, which btnSearch3Click refills through
    // showStatement.
    cxGrid31_->setModel(&query(QStringLiteral("Q_Cwbb5")));
    box->addWidget(cxGrid31_, 1);
    return page;
}

void TF_Cwbb::btnSearch3Click()
{
    // The label is set before the rows are built and whatever showStatement returns, so it shows
    // the picked day even when building fails.
    const QDate day = tdate5_->date();
    lblDate_->setText(day.toString(QStringLiteral("yyyy-MM-dd")));
    showStatement(QStringLiteral("Q_Cwbb5"), [&](Database& db) { return balanceSheetRows(db, day); });
}

TFReport TF_Cwbb::balanceSheetReport() const
{
    const QString date1 = tdate5_->date().toString(QStringLiteral("yyyy-MM-dd"));
    // The report takes cxGrid31_'s rows. Its heading pairs the day in tdate5_ with the print time,
    // there is no footer text, and the day is also passed as the variable date1.
    return gridListReport(*cxGrid31_,
                          {QStringLiteral("cwbbzcfz"),
                           QStringLiteral("资产负债表"),
                           {{QStringLiteral("资产负债日：") + date1, printTimeText()}},
                           {GridColumn::text(QStringLiteral("ts_note"), QStringLiteral("科目名称")),
                            GridColumn::amount(QStringLiteral("ts_zje"), QStringLiteral("期末金额"))},
                           QString()},
                          {{QStringLiteral("date1"), date1}});
}

// ---------------------------------------------------------------------------
// "财务图表"

QWidget* TF_Cwbb::buildChartTab()
{
    // The right side stacks the pie area and the month panel. setBtChartValue and setTjtChart show
    // one and hide the other.
    auto* page = new QWidget(this);
    auto* box = new QHBoxLayout(page);
    auto* split = new QSplitter(page);
    box->addWidget(split);

    xmTree_ = new QTreeWidget(split);
    xmTree_->setObjectName(QStringLiteral("xmTree"));
    xmTree_->setHeaderHidden(true);
    for (const QString& item : {IncomePie, ExpensePie, MonthlyProfit, MonthlyExpenses})
        xmTree_->addTopLevelItem(new QTreeWidgetItem(QStringList{item}));
    // A null item becomes an empty caption, which xmTreeViewClick ignores.
    connect(xmTree_, &QTreeWidget::itemClicked, this,
            [this](QTreeWidgetItem* item) { xmTreeViewClick(item ? item->text(0) : QString()); });
    split->addWidget(xmTree_);

    auto* right = new QWidget(split);
    auto* stack = new QVBoxLayout(right);
    stack->setContentsMargins(0, 0, 0, 0);

    pieArea_ = new QWidget(right);
    pieArea_->setObjectName(QStringLiteral("pieArea"));
    auto* pieBox = new QVBoxLayout(pieArea_);
    pieBox->setContentsMargins(0, 0, 0, 0);
    pieChart_ = new TFChart(pieArea_);
    pieChart_->setObjectName(QStringLiteral("DBChart1"));
    // The pie shows each slice's value and a legend of the labels.
    pieChart_->setKind(ChartKind::Pie);
    pieChart_->setPieMarks(PieMarks::Value);
    pieChart_->setLegendShown(true);
    pieBox->addWidget(pieChart_);
    stack->addWidget(pieArea_, 1);

    monthPanel_ = new QWidget(right);
    monthPanel_->setObjectName(QStringLiteral("monthPanel"));
    auto* monthBox = new QVBoxLayout(monthPanel_);
    monthBox->setContentsMargins(0, 0, 0, 0);
    auto* bar = new QHBoxLayout;
    bar->addWidget(new QLabel(QStringLiteral("统计月份："), monthPanel_));
    // xmTreeViewClick sets these when a monthly item is clicked: the current year in both, and
    // months 1 and 12.
    seYear1_ = spinBox(QStringLiteral("seYear1"), 1900, 2100, monthPanel_);
    seMonth1_ = spinBox(QStringLiteral("seMonth1"), 1, 12, monthPanel_);
    seYear2_ = spinBox(QStringLiteral("seYear2"), 1900, 2100, monthPanel_);
    seMonth2_ = spinBox(QStringLiteral("seMonth2"), 1, 12, monthPanel_);
    bar->addWidget(seYear1_);
    bar->addWidget(new QLabel(QStringLiteral("年"), monthPanel_));
    bar->addWidget(seMonth1_);
    bar->addWidget(new QLabel(QStringLiteral("月"), monthPanel_));
    bar->addWidget(new QLabel(QStringLiteral("至"), monthPanel_));
    bar->addWidget(seYear2_);
    bar->addWidget(new QLabel(QStringLiteral("年"), monthPanel_));
    bar->addWidget(seMonth2_);
    bar->addWidget(new QLabel(QStringLiteral("月"), monthPanel_));
    auto* count = makeButton(QStringLiteral("统计(F2)"), QStringLiteral("btnSearch4"), monthPanel_);
    connect(count, &QPushButton::clicked, this, &TF_Cwbb::btnSearch4Click);
    bar->addWidget(count);
    bar->addSpacing(12);
    rZxt_ = new QRadioButton(QStringLiteral("柱状图形"), monthPanel_);
    rZxt_->setObjectName(QStringLiteral("rZxt"));
    // Bars by default. The button group keeps the two choices exclusive.
    rZxt_->setChecked(true);
    rQxt_ = new QRadioButton(QStringLiteral("曲线图形"), monthPanel_);
    rQxt_->setObjectName(QStringLiteral("rQxt"));
    auto* kinds = new QButtonGroup(monthPanel_);
    kinds->addButton(rZxt_);
    kinds->addButton(rQxt_);
    // clicked is emitted only by a user click. setChecked in xmTreeViewClick does not call
    // rZxtClick, which is why setTjtChart reads rQxt_ itself.
    connect(rZxt_, &QRadioButton::clicked, this, &TF_Cwbb::rZxtClick);
    connect(rQxt_, &QRadioButton::clicked, this, &TF_Cwbb::rQxtClick);
    bar->addWidget(rZxt_);
    bar->addWidget(rQxt_);
    bar->addStretch();
    monthBox->addLayout(bar);
    monthChart_ = new TFChart(monthPanel_);
    monthChart_->setObjectName(QStringLiteral("DBChart2"));
    monthChart_->setLegendShown(false);
    monthBox->addWidget(monthChart_, 1);
    // The month panel starts hidden, so the pie area is the first view.
    monthPanel_->hide();
    stack->addWidget(monthPanel_, 1);

    split->addWidget(right);
    // Extra width goes to the chart side, index 1, not to the tree.
    split->setStretchFactor(1, 1);
    return page;
}

void TF_Cwbb::setSrlBt()
{
    // The pie is redrawn only when writing the staging rows succeeds; otherwise the previous pie
    // stays.
    if (showStatement(QStringLiteral("Q_ChartCwbb"), [](Database& db) { return incomePieRows(db); }))
        setBtChartValue(IncomePie);
}

void TF_Cwbb::setZclBt()
{
    // Expenses use the same staging query as the income pie, so Q_ChartCwbb holds whichever pie
    // was built last.
    if (showStatement(QStringLiteral("Q_ChartCwbb"), [](Database& db) { return expensePieRows(db); }))
        setBtChartValue(ExpensePie);
}

void TF_Cwbb::setBtChartValue(const QString& title)
{
    monthPanel_->hide();
    pieArea_->show();
    // Reads back the rows just written: each row gives a trimmed ts_note label and its ts_zje
    // money as a double.
    SharedQuery& q = query(QStringLiteral("Q_ChartCwbb"));
    QStringList labels;
    QList<double> values;
    for (int r = 0; r < q.rowCount(); ++r) {
        labels << q.text(r, QStringLiteral("ts_note")).trimmed();
        values << Money::fromVariant(q.value(r, QStringLiteral("ts_zje"))).toDouble();
    }
    pieChart_->setTitle(title);
    pieChart_->setPoints(labels, values);
}

void TF_Cwbb::xmTreeViewClick(const QString& item)
{
    if (item.isEmpty())
        return;
    // Pie items are stored too. After a pie click, btnSearch4Click does nothing until a monthly
    // item is clicked.
    chartItem_ = item;
    if (item == IncomePie) {
        setSrlBt();
    } else if (item == ExpensePie) {
        setZclBt();
    } else if (item == MonthlyProfit || item == MonthlyExpenses) {
        // A monthly item resets the range to January through December of the current year and to
        // bars, then counts at once.
        const int year = Clock::today().year();
        seYear1_->setValue(year);
        seYear2_->setValue(year);
        seMonth1_->setValue(1);
        seMonth2_->setValue(12);
        rZxt_->setChecked(true);
        btnSearch4Click();
    }
}

void TF_Cwbb::btnSearch4Click()
{
    // Uses the item clicked last, not the tree's current item, and returns unless it is one of the
    // two monthly items.
    const QString item = chartItem_;
    if (item != MonthlyProfit && item != MonthlyExpenses)
        return;
    // chartMonth builds each month key from the spin boxes as they stand. The range is passed on
    // as is.
    const QString first = chartMonth(seYear1_->value(), seMonth1_->value());
    const QString last = chartMonth(seYear2_->value(), seMonth2_->value());
    std::vector<MonthlyFigure> figures;
    // If the query fails, the chart keeps its previous figures and panel.
    if (!guarded([&] {
            Database& db = F_DataModule->db();
            figures = item == MonthlyProfit ? monthlyProfit(db, first, last) : monthlyExpenses(db, first, last);
        }))
        return;
    ChartRows rows;
    // Both monthly items use the single series xslr, which operator[] creates. Each figure adds
    // one month label and one value, in the order returned.
    QList<double>& values = rows.values[QStringLiteral("xslr")];
    for (const MonthlyFigure& f : figures) {
        rows.labels << f.month;
        values << f.value.toDouble();
    }
    monthChart_->setRows(rows);
    setTjtChart(item);
}

void TF_Cwbb::setTjtChart(const QString& title)
{
    pieArea_->hide();
    monthPanel_->show();
    monthChart_->setTitle(title);
    // The kind follows the radio buttons, so a count made while "曲线图形" is checked draws a line.
    monthChart_->setKind(rQxt_->isChecked() ? ChartKind::Line : ChartKind::Bar);
}

void TF_Cwbb::rZxtClick()
{
    // Only the kind changes; the chart redraws the figures it already holds without querying.
    monthChart_->setKind(ChartKind::Bar);
}

void TF_Cwbb::rQxtClick()
{
    monthChart_->setKind(ChartKind::Line);
}
