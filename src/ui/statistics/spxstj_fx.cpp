/*
 * Shows how one goods item, the code in HandoffGoods, fares, in a table and in a line chart. On
 * each showing, initFxValue first writes the current operator's staging rows as of today, and then
 * the shared Q_Tjfx query is reopened for that operator. The chart tab reads rows straight from
 * the database, either per day between two dates or per month between two months, and plot turns
 * each row into one labelled point. Every tab change and every click on the daily radio resets the
 * dates to month-to-date and redraws the chart. A non-spontaneous hide deletes the operator's
 * staging rows and closes Q_Tjfx, once per showing.
 */
#include "ui/statistics/spxstj_fx.h"

#include "logic/base/clock.h"
#include "logic/core/appstate.h"
#include "logic/core/datamodule.h"
#include "logic/statistics/item_analysis.h"
#include "logic/stock/stock_books.h"
#include "ui/blocks/monthbox.h"
#include "ui/blocks/statswindow.h"
#include "ui/widgets/chart.h"
#include "ui/widgets/grid.h"
#include "ui/widgets/widgets.h"

#include <QDateEdit>
#include <QHBoxLayout>
#include <QHideEvent>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QVBoxLayout>

namespace {

const QString TableQuery = QStringLiteral("Q_Tjfx");

} // namespace

TF_Spxstj_Fx::TF_Spxstj_Fx(QWidget* parent)
    : TFDialog(parent)
{
    setObjectName(QStringLiteral("TF_Spxstj_Fx"));
    setWindowTitle(QStringLiteral("单品分析"));
    resize(860, 560);
    auto* root = new QVBoxLayout(this);
    auto* top = new QHBoxLayout;
    top->addWidget(new QLabel(QStringLiteral("商品名称："), this));
    spmc_ = new QLabel(this);
    spmc_->setObjectName(QStringLiteral("spmc"));
    top->addWidget(spmc_, 1);
    auto* exit = makeButton(QStringLiteral("退出"), QStringLiteral("btnExit"), this);
    connect(exit, &QPushButton::clicked, this, &QDialog::reject);
    top->addWidget(exit);
    root->addLayout(top);

    cxPage_ = new QTabWidget(this);
    cxPage_->setObjectName(QStringLiteral("cxPage"));
    cxGrid1_ = new TFGrid(cxPage_);
    cxGrid1_->setObjectName(QStringLiteral("cxGrid1"));
    cxGrid1_->setColumns({GridColumn::text(QStringLiteral("ts_note"), QStringLiteral("分析项目"), 240),
                          GridColumn::number(QStringLiteral("ts_dj"), QStringLiteral("全年合计"), fmt::Decimal2),
                          GridColumn::number(QStringLiteral("ts_sl"), QStringLiteral("当月合计"), fmt::Decimal2),
                          GridColumn::number(QStringLiteral("ts_zje"), QStringLiteral("当日合计"), fmt::Decimal2)});
    cxGrid1_->setFillWidth(true);
    // The model is the named query built from the statement for an empty operator name. formShow
    // reopens this same query with CurrentOperatorName's statement and parameters, so after a
    // showing the grid lists that operator's rows.
    cxGrid1_->setModel(&F_DataModule->query(TableQuery, itemAnalysisShown(QString()).sql));
    auto* tab1 = new QWidget(cxPage_);
    tab1->setObjectName(QStringLiteral("cxTab1"));
    auto* t1 = new QVBoxLayout(tab1);
    t1->addWidget(cxGrid1_);
    cxPage_->addTab(tab1, QStringLiteral("表格显示"));

    auto* tab2 = new QWidget(cxPage_);
    tab2->setObjectName(QStringLiteral("cxTab2"));
    auto* t2 = new QVBoxLayout(tab2);
    auto* modes = new QHBoxLayout;
    rRfx_ = new QRadioButton(QStringLiteral("按日分析"), tab2);
    rRfx_->setObjectName(QStringLiteral("rRfx"));
    rYfx_ = new QRadioButton(QStringLiteral("按月分析"), tab2);
    rYfx_->setObjectName(QStringLiteral("rYfx"));
    rRfx_->setChecked(true);
    modes->addWidget(rRfx_);
    modes->addWidget(rYfx_);

    dailyPanel_ = new QWidget(tab2);
    auto* d = new QHBoxLayout(dailyPanel_);
    d->setContentsMargins(0, 0, 0, 0);
    d->addWidget(new QLabel(QStringLiteral("查询日期："), dailyPanel_));
    auto dateEdit = [this](const QString& name) {
        auto* e = new QDateEdit(dailyPanel_);
        e->setObjectName(name);
        e->setDisplayFormat(QStringLiteral("yyyy-MM-dd"));
        e->setCalendarPopup(true);
        return e;
    };
    tdate11_ = dateEdit(QStringLiteral("tdate11"));
    tdate12_ = dateEdit(QStringLiteral("tdate12"));
    d->addWidget(tdate11_);
    d->addWidget(new QLabel(QStringLiteral("至"), dailyPanel_));
    d->addWidget(tdate12_);
    auto* search1 = makeButton(QStringLiteral("查询"), QStringLiteral("btnSearch1"), dailyPanel_);
    connect(search1, &QPushButton::clicked, this, &TF_Spxstj_Fx::btnSearch1Click);
    d->addWidget(search1);

    monthlyPanel_ = new QWidget(tab2);
    auto* m = new QHBoxLayout(monthlyPanel_);
    m->setContentsMargins(0, 0, 0, 0);
    m->addWidget(new QLabel(QStringLiteral("统计月份："), monthlyPanel_));
    from_ = new MonthBox(QStringLiteral("nian1"), QStringLiteral("yue1"), monthlyPanel_);
    to_ = new MonthBox(QStringLiteral("nian2"), QStringLiteral("yue2"), monthlyPanel_);
    m->addWidget(from_);
    m->addWidget(new QLabel(QStringLiteral("至"), monthlyPanel_));
    m->addWidget(to_);
    auto* search2 = makeButton(QStringLiteral("查询"), QStringLiteral("btnSearch2"), monthlyPanel_);
    connect(search2, &QPushButton::clicked, this, &TF_Spxstj_Fx::btnSearch2Click);
    m->addWidget(search2);
    // Hidden at the start so that the visible controls match the checked daily radio.
    monthlyPanel_->hide();
    modes->addWidget(dailyPanel_);
    modes->addWidget(monthlyPanel_);
    modes->addStretch();
    t2->addLayout(modes);
    chart_ = new TFChart(tab2);
    chart_->setObjectName(QStringLiteral("DBChart_Tjh"));
    chart_->setKind(ChartKind::Line);
    chart_->setLineWidth(2);
    t2->addWidget(chart_, 1);
    cxPage_->addTab(tab2, QStringLiteral("图表显示"));
    root->addWidget(cxPage_, 1);

    // Either page entered starts the chart over in the daily mode.
    connect(cxPage_, &QTabWidget::currentChanged, this, [this] { showDaily(); });
    // These are connected to clicked rather than toggled, so the setChecked call inside showDaily
    // does not start a second run. The two radios share tab2 as their parent, so checking one
    // unchecks the other.
    connect(rRfx_, &QRadioButton::clicked, this, &TF_Spxstj_Fx::showDaily);
    connect(rYfx_, &QRadioButton::clicked, this, &TF_Spxstj_Fx::showMonthly);
}

void TF_Spxstj_Fx::formShow()
{
    guarded([this] {
        // The staging rows must be written before the query is reopened below; otherwise the grid
        // would not list this showing's rows.
        initFxValue(F_DataModule->db(), HandoffGoods, CurrentOperatorName, Clock::today());
        const SqlStatement shown = itemAnalysisShown(CurrentOperatorName);
        F_DataModule->query(TableQuery).openQuery(shown.sql, shown.params);
    });
    // Records that staging rows may now exist, so that the next non-spontaneous hide clears them.
    shownRows_ = true;
    // Blocking currentChanged while returning to the first tab stops that signal from running
    // showDaily. showDaily is then called once, explicitly, so the chart is reset and drawn a
    // single time per showing, whichever tab was open before.
    const QSignalBlocker block(cxPage_);
    cxPage_->setCurrentIndex(0);
    showDaily();
}

void TF_Spxstj_Fx::showDaily()
{
    rRfx_->setChecked(true);
    monthlyPanel_->hide();
    dailyPanel_->show();
    const DateRange r = StatsWindow::monthToDate();
    tdate11_->setDate(r.from);
    tdate12_->setDate(r.to);
    // Redraws at once with the reset dates, so every entry into daily mode shows a fresh chart
    // without pressing 查询.
    btnSearch1Click();
}

void TF_Spxstj_Fx::showMonthly()
{
    dailyPanel_->hide();
    monthlyPanel_->show();
    const int year = Clock::today().year();
    // The monthly chart always covers the whole current year, month 1 to month 12, whatever
    // today's month is.
    from_->setMonth(year, 1);
    to_->setMonth(year, 12);
    btnSearch2Click();
}

namespace {

// Builds parallel label and value lists in row order. The label is the given field as text; the
// value is the row's sl field, read through Money and converted to double. No rows gives an empty
// chart that still gets the new title.
void plot(TFChart* chart, const QString& title, const QList<QVariantMap>& rows, const QString& labelField)
{
    QStringList labels;
    QList<double> values;
    for (const QVariantMap& r : rows) {
        labels << r.value(labelField).toString();
        values << Money::fromVariant(r.value(QStringLiteral("sl"))).toDouble();
    }
    chart->setTitle(title);
    chart->setPoints(labels, values);
}

} // namespace

void TF_Spxstj_Fx::btnSearch1Click()
{
    // rows starts empty, so if the guarded block does not fill it, plot receives an empty list and
    // clears the old points.
    QList<QVariantMap> rows;
    guarded([&] {
        const SqlStatement s = itemDailyQuantities(HandoffGoods, {tdate11_->date(), tdate12_->date()});
        rows = F_DataModule->db().selectRows(s.sql, s.params);
    });
    plot(chart_, QStringLiteral("按日分析"), rows, QStringLiteral("gl_kdrq"));
}

void TF_Spxstj_Fx::btnSearch2Click()
{
    QList<QVariantMap> rows;
    guarded([&] {
        const SqlStatement s = itemMonthlyQuantities(HandoffGoods, from_->monthText(), to_->monthText());
        rows = F_DataModule->db().selectRows(s.sql, s.params);
    });
    // Monthly points take their labels from kdrq, while daily points use gl_kdrq.
    plot(chart_, QStringLiteral("按月分析"), rows, QStringLiteral("kdrq"));
}

void TF_Spxstj_Fx::hideEvent(QHideEvent* event)
{
    TFDialog::hideEvent(event);
    // Only hides caused by the application clear rows. Spontaneous hides from the window system
    // return early, as do a missing data module and a hide with no staging rows since the last
    // formShow.
    if (event->spontaneous() || !F_DataModule || !shownRows_)
        return;
    // Reset first, so that a further hide before the next formShow does nothing.
    shownRows_ = false;
    // The operator's analysis rows go with the window; nobody else's are touched.
    guarded([] { clearOperatorPickList(F_DataModule->db(), CurrentOperatorName); });
    F_DataModule->query(TableQuery).close();
}
