/*
 * Runs a four-tab financial report dialog whose grids read named queries shared through the data
 * module. The partner tab lists balances per partner and, for the selected partner, that partner's
 * documents within a date range and filter. The income tab writes statement rows for the current
 * operator through showStatement, reads them back, and loads a line's entries when it is clicked.
 * Switching tabs, F2 and one preset menu shared by the first two tabs refresh the tab shown.
 * filling_ holds back detail reloads while the partner list is refilled, and a non-spontaneous
 * hide clears the operator's statement rows.
 */
#include "ui/accounts/cwbb.h"

#include "logic/base/clock.h"
#include "logic/core/appstate.h"
#include "logic/core/datamodule.h"
#include "ui/accounts/accountforms.h"
#include "ui/blocks/datepresetmenu.h"
#include "ui/blocks/listprint.h"
#include "ui/blocks/typingfilter.h"
#include "ui/widgets/chart.h"
#include "ui/widgets/keypreview.h"
#include "ui/widgets/widgets.h"

#include <QBoxLayout>
#include <QComboBox>
#include <QDateEdit>
#include <QFont>
#include <QHideEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTableView>
#include <QToolButton>

namespace {

// Builds the centered heading above each table, bold and four points larger than the label's
// default font.
QLabel* titleLabel(const QString& text, QWidget* parent)
{
    auto* l = new QLabel(text, parent);
    QFont f = l->font();
    f.setBold(true);
    f.setPointSize(f.pointSize() + 4);
    l->setFont(f);
    l->setAlignment(Qt::AlignCenter);
    return l;
}

// Returns the date in fixed, zero-padded year-month-day form, used in printed headings and report
// variables whatever the locale.
QString dateText(const QDateEdit* box)
{
    return box->date().toString(QStringLiteral("yyyy-MM-dd"));
}

// Shared by the income grid and its print, so the printed columns always match the grid.
QList<GridColumn> statementColumns()
{
    return {GridColumn::text(QStringLiteral("ts_note"), QStringLiteral("科目名称"), 220),
            GridColumn::amount(QStringLiteral("ts_dj"), QStringLiteral("发生金额"), 140),
            GridColumn::amount(QStringLiteral("ts_zje"), QStringLiteral("累计金额"), 140)};
}

} // namespace

// Builds the button bar, then the shared preset menu, then the four tabs, in that order.
TF_Cwbb::TF_Cwbb(QWidget* parent)
    : TFDialog(parent)
{
    setObjectName(QStringLiteral("TF_Cwbb"));
    setWindowTitle(QStringLiteral("财务报表管理"));
    auto* root = new QVBoxLayout(this);

    auto* bar = new QHBoxLayout;
    auto* print = makeButton(QStringLiteral("打印"), QStringLiteral("btn_Prin"), this);
    connect(print, &QPushButton::clicked, this, &TF_Cwbb::btn_PrinClick);
    auto* exit = makeButton(QStringLiteral("退出"), QStringLiteral("btn_Exit"), this);
    connect(exit, &QPushButton::clicked, this, &QDialog::reject);
    bar->addWidget(print);
    bar->addWidget(exit);
    bar->addStretch();
    root->addLayout(bar);

    // One preset menu serves the first two tabs: it sets the period of the tab shown.
    presets_ = makeDatePresetMenu(this, [this](DatePreset p) { applyPreset(p); });

    // presets_ must already exist here, because buildPartnerTab and buildIncomeTab pass it to
    // their preset buttons.
    cxPage_ = new QTabWidget(this);
    cxPage_->setObjectName(QStringLiteral("cxPage"));
    cxPage_->addTab(buildPartnerTab(), QStringLiteral("应收应付表"));
    cxPage_->addTab(buildIncomeTab(), QStringLiteral("经营情况表"));
    cxPage_->addTab(buildBalanceTab(), QStringLiteral("资产负债表"));
    cxPage_->addTab(buildChartTab(), QStringLiteral("财务图表"));
    // Connected after the tabs are added. QTabWidget emits currentChanged when its first tab is
    // added, and connecting later keeps that from reaching cxPageChange during construction.
    connect(cxPage_, &QTabWidget::currentChanged, this, &TF_Cwbb::cxPageChange);
    root->addWidget(cxPage_, 1);

    previewKeys(this, {{Qt::Key_F2, [this] { f2(); }}});
    resize(960, 680);
}

// Every grid model and refill goes through this lookup by name. The fallback statement given with
// the name matches no row (where 1=0).
SharedQuery& TF_Cwbb::query(const QString& name) const
{
    return F_DataModule->query(name, QStringLiteral("select * from jxc_tempspxf where 1=0"));
}

// Inside one guarded block, this asks the callback for the rows, writes them under
// CurrentOperatorName, then reopens the named query over that operator's rows. Since it is one
// block, a failure at any step skips the steps after it. The return value is guarded's result.
bool TF_Cwbb::showStatement(const QString& queryName,
                            const std::function<std::vector<StatementRow>(Database&)>& rows)
{
    return guarded([&] {
        Database& db = F_DataModule->db();
        writeStatementRows(db, CurrentOperatorName, rows(db));
        const SqlStatement st = statementRowsStatement(CurrentOperatorName);
        query(queryName).openQuery(st.sql, st.params);
    });
}

// ---------------------------------------------------------------------------
// The window

void TF_Cwbb::formShow()
{
    // filling_ stays true during the reset, so selecting row 0 and changing comGl_ do not each
    // reload the details. btnSearch1Click restores the saved flag and calls btnCxClick once by
    // itself.
    filling_ = true;
    tsearch_->clear();
    setDatePresetRange(tdate1_, tdate2_, DatePreset::ThisMonth);
    // Resetting shownTab_ means the next switch to the income or balance tab reloads it, even if
    // it was the tab shown when the window was last open.
    shownTab_ = PartnerTab;
    cxPage_->setCurrentIndex(PartnerTab);
    btnSearch1Click();
    filling_ = false;
}

void TF_Cwbb::hideEvent(QHideEvent* event)
{
    TFDialog::hideEvent(event);
    // Spontaneous hides, which come from outside the application (for example minimizing), keep
    // the rows. Nothing is cleared if F_DataModule is null.
    if (event->spontaneous() || !F_DataModule)
        return;
    // The statements and pies of this operator go with the window.
    guarded([] { clearStatementRows(F_DataModule->db(), CurrentOperatorName); });
}

void TF_Cwbb::cxPageChange(int index)
{
    // Re-selecting the tab already recorded does nothing. This also covers formShow's
    // setCurrentIndex(PartnerTab).
    if (index == shownTab_)
        return;
    shownTab_ = index;
    switch (index) {
    // Each time the income tab is entered, its period is reset to this month and the tab is
    // re-queried. The balance tab likewise gets today's date.
    case IncomeTab:
        setDatePresetRange(tdate3_, tdate4_, DatePreset::ThisMonth);
        btnSearch2Click();
        break;
    case BalanceTab:
        tdate5_->setDate(Clock::today());
        btnSearch3Click();
        break;
    case ChartTab:
        setSrlBt();
        break;
    default:
        break;
    }
}

// Only the income tab has its own date boxes. On any other tab, a preset sets the partner tab's
// period and re-runs its search.
void TF_Cwbb::applyPreset(DatePreset preset)
{
    if (cxPage_->currentIndex() == IncomeTab) {
        setDatePresetRange(tdate3_, tdate4_, preset);
        btnSearch2Click();
    } else {
        setDatePresetRange(tdate1_, tdate2_, preset);
        btnSearch1Click();
    }
}

// F2 refreshes only the income and balance tabs. On the partner and chart tabs it does nothing.
void TF_Cwbb::f2()
{
    if (cxPage_->currentIndex() == IncomeTab)
        btnSearch2Click();
    else if (cxPage_->currentIndex() == BalanceTab)
        btnSearch3Click();
}

// Only the first three tabs have a report. On the chart tab, Print does nothing.
void TF_Cwbb::btn_PrinClick()
{
    guarded([this] {
        switch (cxPage_->currentIndex()) {
        case PartnerTab:
            partnerListReport().preview(this);
            break;
        case IncomeTab:
            incomeStatementReport().preview(this);
            break;
        case BalanceTab:
            balanceSheetReport().preview(this);
            break;
        default:
            break;
        }
    });
}

// ---------------------------------------------------------------------------
// "应收应付表"

QWidget* TF_Cwbb::buildPartnerTab()
{
    auto* page = new QWidget(this);
    auto* box = new QVBoxLayout(page);
    box->addWidget(titleLabel(QStringLiteral("应收应付汇总表"), page));

    auto* search = new QHBoxLayout;
    search->addWidget(new QLabel(QStringLiteral("输入单位相关信息进行查找："), page));
    tsearch_ = new QLineEdit(page);
    tsearch_->setObjectName(QStringLiteral("tsearch"));
    installTypingFilter(tsearch_);
    connect(tsearch_, &QLineEdit::returnPressed, this, &TF_Cwbb::btnSearch1Click);
    search->addWidget(tsearch_, 1);
    auto* find = makeButton(QStringLiteral("查询"), QStringLiteral("btnSearch1"), page);
    connect(find, &QPushButton::clicked, this, &TF_Cwbb::btnSearch1Click);
    search->addWidget(find);
    box->addLayout(search);

    cxGrid11_ = new TFGrid(page);
    cxGrid11_->setObjectName(QStringLiteral("cxGrid11"));
    cxGrid11_->setColumns({GridColumn::text(QStringLiteral("dwname"), QStringLiteral("往来单位"), 220),
                           GridColumn::text(QStringLiteral("dwlx"), QStringLiteral("单位类型"), 90),
                           GridColumn::amount(QStringLiteral("ysje"), QStringLiteral("我方应收金额"), 130),
                           GridColumn::amount(QStringLiteral("yfje"), QStringLiteral("我方应付金额"), 130)});
    cxGrid11_->setFooter({FooterCell::sum(QStringLiteral("ysje")), FooterCell::sum(QStringLiteral("yfje"))});
    cxGrid11_->setModel(&query(QStringLiteral("Q_Cwbb1")));
    // A click reloads even when it lands on the current row. A row change reloads only when
    // filling_ is false, so a refill that selects row 0 does not load the details twice.
    connect(cxGrid11_->view(), &QTableView::clicked, this, [this] { btnCxClick(); });
    connect(cxGrid11_, &TFGrid::currentRowChanged, this, [this] {
        if (!filling_)
            btnCxClick();
    });
    box->addWidget(cxGrid11_, 2);

    auto* filter = new QHBoxLayout;
    filter->addWidget(new QLabel(QStringLiteral("应收应付明细："), page));
    lblDwName_ = new QLabel(page);
    lblDwName_->setObjectName(QStringLiteral("lblDwName"));
    filter->addWidget(lblDwName_);
    filter->addSpacing(12);
    filter->addWidget(new QLabel(QStringLiteral("查询日期："), page));
    tdate1_ = makeDateBox(QStringLiteral("tdate1"), page);
    tdate2_ = makeDateBox(QStringLiteral("tdate2"), page);
    filter->addWidget(tdate1_);
    filter->addWidget(new QLabel(QStringLiteral("至"), page));
    filter->addWidget(tdate2_);
    auto* menu1 = makeDatePresetButton(page, presets_);
    menu1->setObjectName(QStringLiteral("btnMenu1"));
    filter->addWidget(menu1);
    filter->addSpacing(12);
    filter->addWidget(new QLabel(QStringLiteral("单据过滤："), page));
    comGl_ = new QComboBox(page);
    comGl_->setObjectName(QStringLiteral("comGl"));
    comGl_->addItems({QStringLiteral("所有单据"), QStringLiteral("仅欠款单据"), QStringLiteral("不欠款的单据")});
    // Changing the document filter reloads the selected partner's documents under the same
    // filling_ guard.
    connect(comGl_, &QComboBox::currentIndexChanged, this, [this] {
        if (!filling_)
            btnCxClick();
    });
    filter->addWidget(comGl_);
    filter->addStretch();
    auto* cx = makeButton(QStringLiteral("查询"), QStringLiteral("btnCx"), page);
    connect(cx, &QPushButton::clicked, this, &TF_Cwbb::btnCxClick);
    auto* dy = makeButton(QStringLiteral("打印明细"), QStringLiteral("btnDy"), page);
    connect(dy, &QPushButton::clicked, this, &TF_Cwbb::btnDyClick);
    filter->addWidget(cx);
    filter->addWidget(dy);
    box->addLayout(filter);

    cxGrid12_ = new TFGrid(page);
    cxGrid12_->setObjectName(QStringLiteral("cxGrid12"));
    // The owed amount (wfje) only filters; the grid does not show it.
    cxGrid12_->setColumns({GridColumn::text(QStringLiteral("rq"), QStringLiteral("日期"), 140),
                           GridColumn::text(QStringLiteral("djh"), QStringLiteral("单据号"), 130),
                           GridColumn::text(QStringLiteral("zflx"), QStringLiteral("内容摘要"), 110),
                           GridColumn::amount(QStringLiteral("yfje"), QStringLiteral("应付金额"), 110),
                           GridColumn::amount(QStringLiteral("sfje"), QStringLiteral("实付金额"), 110),
                           GridColumn::text(QStringLiteral("a_name"), QStringLiteral("操作员"), 80),
                           GridColumn::text(QStringLiteral("u_name"), QStringLiteral("经办人"), 80),
                           GridColumn::text(QStringLiteral("dnote"), QStringLiteral("备注"))});
    cxGrid12_->setFooter({FooterCell::caption(QStringLiteral("rq"), QStringLiteral("记录数：")),
                          FooterCell::count(QStringLiteral("djh")), FooterCell::sum(QStringLiteral("yfje")),
                          FooterCell::sum(QStringLiteral("sfje"))});
    cxGrid12_->setModel(&query(QStringLiteral("Q_Cwbb2")));
    box->addWidget(cxGrid12_, 3);
    return page;
}

// The previous flag is saved rather than set to false, so a call from formShow leaves filling_
// true until formShow ends. After a successful read, btnCxClick runs exactly once, whether row 0
// was selected or not. A failed read leaves the details untouched.
void TF_Cwbb::btnSearch1Click()
{
    const bool wasFilling = filling_;
    filling_ = true;
    const SqlStatement st = partnerBalancesStatement(tsearch_->text());
    const bool read = guarded([&] { query(QStringLiteral("Q_Cwbb1")).openQuery(st.sql, st.params); });
    if (read && cxGrid11_->rowCount() > 0)
        cxGrid11_->setCurrentRow(0);
    filling_ = wasFilling;
    if (read)
        btnCxClick();
}

void TF_Cwbb::btnCxClick()
{
    const int row = cxGrid11_->currentRow();
    // With an empty list or no selection, the partner caption is cleared and cxGrid12_ keeps the
    // rows it last loaded.
    if (cxGrid11_->rowCount() == 0 || row < 0) {
        lblDwName_->clear();
        return;
    }
    lblDwName_->setText(cxGrid11_->value(row, QStringLiteral("dwname")).toString());
    // dwlx and dwsn identify the partner. dwsn is not a grid column, so its value is read from the
    // row's data. The period comes from tdate1_ and tdate2_, and the filter from the combo box's
    // text.
    const SqlStatement st =
        partnerDocumentsStatement(cxGrid11_->value(row, QStringLiteral("dwlx")).toString(),
                                  cxGrid11_->value(row, QStringLiteral("dwsn")).toString(),
                                  {tdate1_->date(), tdate2_->date()}, documentFilterOf(comGl_->currentText()));
    guarded([&] { query(QStringLiteral("Q_Cwbb2")).openQuery(st.sql, st.params); });
}

void TF_Cwbb::btnDyClick()
{
    guarded([this] { documentListReport().preview(this); });
}

// The summary print lists cxGrid11_'s rows. Its closing line repeats the two footer sums, one for
// each direction of the balance.
TFReport TF_Cwbb::partnerListReport() const
{
    return gridListReport(*cxGrid11_,
                          {QStringLiteral("cwbbyswf"),
                           QStringLiteral("应收应付汇总表"),
                           {{printTimeText(), QString()}},
                           {},
                           QStringLiteral("合计  我方应收金额：") + cxGrid11_->footerText(QStringLiteral("ysje")) +
                               QStringLiteral("  我方应付金额：") + cxGrid11_->footerText(QStringLiteral("yfje"))});
}

// The heading has two lines: partner name and period first, then print time. The same partner name
// and dates are also passed as the report variables dwName, date1 and date2.
TFReport TF_Cwbb::documentListReport() const
{
    const QString date1 = dateText(tdate1_);
    const QString date2 = dateText(tdate2_);
    return gridListReport(*cxGrid12_,
                          {QStringLiteral("cwbbyswfmx"),
                           QStringLiteral("应收应付明细表"),
                           {{QStringLiteral("往来单位：") + lblDwName_->text(),
                             QStringLiteral("统计时间：") + date1 + QStringLiteral(" 至 ") + date2},
                            {printTimeText(), QString()}},
                           {GridColumn::text(QStringLiteral("rq"), QStringLiteral("日期")),
                            GridColumn::text(QStringLiteral("djh"), QStringLiteral("单号")),
                            GridColumn::text(QStringLiteral("zflx"), QStringLiteral("内容摘要")),
                            GridColumn::amount(QStringLiteral("yfje"), QStringLiteral("应付金额")),
                            GridColumn::amount(QStringLiteral("sfje"), QStringLiteral("实付金额")),
                            GridColumn::text(QStringLiteral("u_name"), QStringLiteral("经办人")),
                            GridColumn::text(QStringLiteral("a_name"), QStringLiteral("操作员")),
                            GridColumn::text(QStringLiteral("dnote"), QStringLiteral("备注"))},
                           QStringLiteral("应付合计：") + cxGrid12_->footerText(QStringLiteral("yfje")) +
                               QStringLiteral("  实付合计：") + cxGrid12_->footerText(QStringLiteral("sfje"))},
                          {{QStringLiteral("dwName"), lblDwName_->text()},
                           {QStringLiteral("date1"), date1},
                           {QStringLiteral("date2"), date2}});
}

// ---------------------------------------------------------------------------
// "经营情况表"

QWidget* TF_Cwbb::buildIncomeTab()
{
    auto* page = new QWidget(this);
    auto* box = new QVBoxLayout(page);
    box->addWidget(titleLabel(QStringLiteral("经营情况汇总表"), page));

    auto* filter = new QHBoxLayout;
    filter->addWidget(new QLabel(QStringLiteral("查询日期："), page));
    tdate3_ = makeDateBox(QStringLiteral("tdate3"), page);
    tdate4_ = makeDateBox(QStringLiteral("tdate4"), page);
    filter->addWidget(tdate3_);
    filter->addWidget(new QLabel(QStringLiteral("至"), page));
    filter->addWidget(tdate4_);
    auto* menu2 = makeDatePresetButton(page, presets_);
    menu2->setObjectName(QStringLiteral("btnMenu2"));
    filter->addWidget(menu2);
    filter->addStretch();
    auto* search = makeButton(QStringLiteral("查询(F2)"), QStringLiteral("btnSearch2"), page);
    connect(search, &QPushButton::clicked, this, &TF_Cwbb::btnSearch2Click);
    filter->addWidget(search);
    box->addLayout(filter);

    cxGrid21_ = new TFGrid(page);
    cxGrid21_->setObjectName(QStringLiteral("cxGrid21"));
    cxGrid21_->setColumns(statementColumns());
    // Sorting is off so the statement lines stay in the order they were written, total rows
    // included.
    cxGrid21_->setSortable(false);
    cxGrid21_->setModel(&query(QStringLiteral("Q_Cwbb3")));
    // Clicking a statement line loads its entries into cxGrid22_ through dispList.
    connect(cxGrid21_->view(), &QTableView::clicked, this, [this] { dispList(); });
    box->addWidget(cxGrid21_, 3);

    box->addWidget(titleLabel(QStringLiteral("经营情况明细表"), page));
    cxGrid22_ = new TFGrid(page);
    cxGrid22_->setObjectName(QStringLiteral("cxGrid22"));
    cxGrid22_->setColumns({GridColumn::text(QStringLiteral("rq"), QStringLiteral("日期"), 140),
                           GridColumn::text(QStringLiteral("lx"), QStringLiteral("说明"), 140),
                           GridColumn::amount(QStringLiteral("je"), QStringLiteral("金额"), 120),
                           GridColumn::text(QStringLiteral("u_name"), QStringLiteral("经办人"), 90),
                           GridColumn::text(QStringLiteral("dnote"), QStringLiteral("备注"))});
    cxGrid22_->setFooter({FooterCell::captionCount(QStringLiteral("rq"), QStringLiteral("记录数：")),
                          FooterCell::sum(QStringLiteral("je"))});
    cxGrid22_->setModel(&query(QStringLiteral("Q_Cwbb4")));
    box->addWidget(cxGrid22_, 2);
    return page;
}

void TF_Cwbb::btnSearch2Click()
{
    // period is captured by reference. This is sound because showStatement calls the callback
    // before it returns.
    const DateRange period{tdate3_->date(), tdate4_->date()};
    showStatement(QStringLiteral("Q_Cwbb3"), [&](Database& db) { return incomeStatementRows(db, period); });
}

void TF_Cwbb::dispList()
{
    const int row = cxGrid21_->currentRow();
    if (row < 0)
        return;
    // The line is identified by its g_sn and ts_note. For a total row, statementEntriesStatement
    // returns an empty sql, and the entries grid keeps its previous rows.
    const SqlStatement st = statementEntriesStatement(cxGrid21_->value(row, QStringLiteral("g_sn")).toString(),
                                                      cxGrid21_->value(row, QStringLiteral("ts_note")).toString(),
                                                      {tdate3_->date(), tdate4_->date()});
    if (st.sql.isEmpty())
        return;   // a total row
    guarded([&] { query(QStringLiteral("Q_Cwbb4")).openQuery(st.sql, st.params); });
}

TFReport TF_Cwbb::incomeStatementReport() const
{
    // printPeriod supplies both the heading text and the report variables. This report has no
    // closing total line.
    const PrintPeriod period = printPeriod(tdate3_, tdate4_);
    return gridListReport(*cxGrid21_,
                          {QStringLiteral("cwbbjyqk"), QStringLiteral("经营情况表"),
                           {{period.heading(), printTimeText()}}, statementColumns(), QString()},
                          period.variables());
}
