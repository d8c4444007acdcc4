/*
 * A four-page stacked wizard for stocktake correction. Page 0 lists pending sheets in a local item
 * model that has a tick column. Pressing Next copies the ticked sheet numbers into chosen_, and
 * the lines, uncounted, difference and apply steps all use chosen_ as their sheet list. The three
 * later grids bind to named shared queries in F_DataModule. Each is first opened with an empty
 * sheet list and is reopened in place on each navigation, so the grid shows the new rows. One
 * context menu is shared by those grids, and its quantity panel edits a single line and then
 * reopens the lines query.
 */
#include "ui/stock/kcpd_pd.h"

#include "logic/base/clock.h"
#include "logic/core/datamodule.h"
#include "logic/stock/stocktake.h"
#include "ui/blocks/combos.h"
#include "ui/stock/kcpd.h"
#include "ui/trade/docqueryviews.h"
#include "ui/widgets/uiservices.h"
#include "ui/widgets/widgets.h"

#include <QAction>
#include <QBoxLayout>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QStackedWidget>
#include <QStandardItemModel>
#include <QTableView>

namespace {

using namespace querycols;

// Names of the shared queries that the step-2, uncounted and step-3 grids bind to. Reopening must
// use the same name so the bound grid sees the new rows.
const QString StepLinesQuery = QStringLiteral("Q_PdStep2");
const QString UncountedQuery = QStringLiteral("Q_PdStep3");
const QString DifferenceQuery = QStringLiteral("Q_PdStep4");
// Column order of sheetModel_. btnSearchClick appends items in exactly this order, and
// tickedSheets reads column 0 (tick) and column 1 (sheet number) by index.
const QStringList SheetFields = {QStringLiteral("pd_status"), QStringLiteral("gl_djh"), QStringLiteral("pd_rq"),
                                 QStringLiteral("ck_name"),   QStringLiteral("a_name"), QStringLiteral("sp_sl"),
                                 QStringLiteral("pd_sl")};

// Blue, word-wrapped label used for the instruction text at the top of each step page.
QLabel* stepText(const QString& text, QWidget* parent)
{
    auto* l = new QLabel(text, parent);
    l->setWordWrap(true);
    l->setStyleSheet(QStringLiteral("color:#0000c0;"));
    return l;
}

// Footer cell that counts rows under the given field, shown after the record-count caption.
FooterCell records(const char* field)
{
    return FooterCell::captionCount(QString::fromLatin1(field), QStringLiteral("记录数："));
}

} // namespace

TF_Kcpd_Pd::TF_Kcpd_Pd(QWidget* parent)
    : TFDialog(parent)
{
    setObjectName(QStringLiteral("TF_Kcpd_Pd"));
    setWindowTitle(QStringLiteral("盘盈盘亏"));
    auto* root = new QVBoxLayout(this);
    stack_ = new QStackedWidget(this);
    // Page order must match the Step enum (Step1=0, Step2=1, Uncounted=2, Step3=3), because show()
    // passes the enum straight to setCurrentIndex.
    stack_->addWidget(buildStep1());
    stack_->addWidget(buildStep2());
    stack_->addWidget(buildUncounted());
    stack_->addWidget(buildStep3());
    root->addWidget(stack_);

    // One menu serves the lines, uncounted and difference grids. The modify action works from any
    // of them because modifyQuantityClick switches to step 2 first.
    menu_ = new QMenu(this);
    QAction* modify = menu_->addAction(QStringLiteral("修改数量(&Y)"));
    modify->setObjectName(QStringLiteral("btnRModi"));
    QAction* uncounted = menu_->addAction(QStringLiteral("未盘数量(&Z)"));
    uncounted->setObjectName(QStringLiteral("btnRUncounted"));
    connect(modify, &QAction::triggered, this, &TF_Kcpd_Pd::modifyQuantityClick);
    connect(uncounted, &QAction::triggered, this, &TF_Kcpd_Pd::btnUncountedClick);
    // Must come after the build functions, because lines_, uncounted_ and differences_ are null
    // until those have run.
    for (TFGrid* g : {lines_, uncounted_, differences_})
        connect(g, &TFGrid::contextMenuRequested, menu_, [this](const QPoint& p) { menu_->popup(p); });
    resize(960, 600);
}

QWidget* TF_Kcpd_Pd::buildStep1()
{
    auto* page = new QWidget(this);
    auto* v = new QVBoxLayout(page);
    v->addWidget(stepText(QStringLiteral("第一步：根据查询条件，查询出相应的盘点单，然后再列表中选择要盘点的单号。可以多选，但至少要选择一个盘点单。"),
                          page));
    auto* group = new QGroupBox(QStringLiteral("选择盘点单"), page);
    auto* gv = new QVBoxLayout(group);
    auto* filters = new QHBoxLayout;
    filters->addWidget(new QLabel(QStringLiteral("仓库名称："), group));
    comCk_ = new QComboBox(group);
    comCk_->setObjectName(QStringLiteral("comCk"));
    filters->addWidget(comCk_);
    filters->addWidget(new QLabel(QStringLiteral("操作员："), group));
    comOp_ = new QComboBox(group);
    comOp_->setObjectName(QStringLiteral("comOp"));
    filters->addWidget(comOp_);
    auto* search = makeButton(QStringLiteral("查询"), QStringLiteral("btnSearch"), group);
    filters->addWidget(search);
    filters->addStretch();
    gv->addLayout(filters);
    // The sheet list is a plain in-memory model, so ticking a sheet only changes this model and
    // never the database.
    sheetModel_ = new QStandardItemModel(0, int(SheetFields.size()), this);
    sheetModel_->setHorizontalHeaderLabels(SheetFields);
    sheets_ = new TFGrid(group);
    sheets_->setObjectName(QStringLiteral("cxGrid1"));
    sheets_->setColumns({GridColumn::check(QStringLiteral("pd_status"), QString(), 40), text("gl_djh", "盘点单号", 130),
                         text("pd_rq", "日期"), text("ck_name", "仓库名称"), text("a_name", "操作员"),
                         quantity("sp_sl", "商品条数"), quantity("pd_sl", "商品数量")});
    sheets_->setFooter({FooterCell::caption(QStringLiteral("pd_status"), QStringLiteral("单据合计：")),
                        FooterCell::count(QStringLiteral("gl_djh")), quantitySum("sp_sl"), quantitySum("pd_sl")});
    // With sorting off, view rows stay equal to model rows, which toggleSheet assumes when it is
    // given a grid row.
    sheets_->setSortable(false);
    sheets_->setModel(sheetModel_);
    gv->addWidget(sheets_, 1);
    v->addWidget(group, 1);
    auto* exit = makeButton(QStringLiteral("退出"), QStringLiteral("btnExit1"), page);
    auto* next = makeButton(QStringLiteral("下一步"), QStringLiteral("btnNext1"), page);
    addButtonRow(v, {exit, next});
    connect(search, &QPushButton::clicked, this, &TF_Kcpd_Pd::btnSearchClick);
    connect(next, &QPushButton::clicked, this, &TF_Kcpd_Pd::btnNext1Click);
    connect(exit, &QPushButton::clicked, this, &QDialog::reject);
    // A single click toggles only when it lands on the tick column; a double-click toggles from
    // any column.
    connect(sheets_->view(), &QTableView::clicked, this, [this](const QModelIndex& index) {
        if (index.column() == sheets_->fieldColumn(QStringLiteral("pd_status")))
            toggleSheet(sheets_->currentRow());
    });
    connect(sheets_, &TFGrid::rowDoubleClicked, this, [this](int row) { toggleSheet(row); });
    return page;
}

QWidget* TF_Kcpd_Pd::buildStep2()
{
    auto* page = new QWidget(this);
    auto* v = new QVBoxLayout(page);
    v->addWidget(stepText(QStringLiteral("第二步：根据第一步选择的盘点单，汇总得到列表中的所有盘点商品。用户可以在列表中确认录入的盘点数量是否正确，如果不正确\n"
                                         "可以在列表中右击鼠标进行修改。点击“未盘商品”按钮可以查看未盘到的商品信息"),
                          page));
    linesGroup_ = new QGroupBox(page);
    linesGroup_->setObjectName(QStringLiteral("grpLines"));
    auto* gh = new QHBoxLayout(linesGroup_);
    lines_ = new TFGrid(linesGroup_);
    lines_->setObjectName(QStringLiteral("cxGrid2"));
    lines_->setColumns({text("g_sn", "商品编号"), text("g_name", "商品名称", 180), text("dw_name", "单位"),
                        text("gg_name", "主演主唱"), quantity("pd_sl", "盘点数量"), text("ck_name", "仓库名称")});
    lines_->setFooter({records("g_sn"), quantitySum("pd_sl")});
    // Bound with SQL for an empty sheet list, so real rows arrive only when reloadLines reopens
    // the query with chosen_.
    lines_->setModel(&F_DataModule->query(StepLinesQuery, chosenLinesQuery({}).sql));
    gh->addWidget(lines_, 1);
    // Side panel for editing one line's count. show() hides it on every page change, and
    // modifyQuantityClick opens it.
    panel_ = new StocktakeQuantityPanel(QStringLiteral("盘点单号："), linesGroup_);
    gh->addWidget(panel_);
    v->addWidget(linesGroup_, 1);
    auto* uncounted = makeButton(QStringLiteral("未盘商品"), QStringLiteral("btnUncounted"), page);
    auto* prev = makeButton(QStringLiteral("上一步"), QStringLiteral("btnPrev2"), page);
    auto* next = makeButton(QStringLiteral("下一步"), QStringLiteral("btnNext2"), page);
    auto* exit = makeButton(QStringLiteral("退出"), QStringLiteral("btnExit2"), page);
    addButtonRow(v, {uncounted, prev, next, exit});
    connect(uncounted, &QPushButton::clicked, this, &TF_Kcpd_Pd::btnUncountedClick);
    connect(prev, &QPushButton::clicked, this, &TF_Kcpd_Pd::btnPrev2Click);
    connect(next, &QPushButton::clicked, this, &TF_Kcpd_Pd::btnNext2Click);
    connect(exit, &QPushButton::clicked, this, &QDialog::reject);
    connect(panel_, &StocktakeQuantityPanel::accepted, this, &TF_Kcpd_Pd::panelOKClick);
    return page;
}

QWidget* TF_Kcpd_Pd::buildUncounted()
{
    auto* page = new QWidget(this);
    auto* v = new QVBoxLayout(page);
    auto* group = new QGroupBox(QStringLiteral("未盘商品列表"), page);
    auto* gv = new QVBoxLayout(group);
    uncounted_ = new TFGrid(group);
    uncounted_->setObjectName(QStringLiteral("cxGrid3"));
    uncounted_->setColumns({text("g_sn", "商品编号"), text("g_name", "商品名称", 180), text("dw_name", "单位"),
                            text("gg_name", "主演主唱"), quantity("kc_sl", "库存数量"), text("ck_name", "仓库名称")});
    uncounted_->setFooter({records("g_sn"), quantitySum("kc_sl")});
    // Bound with an empty sheet list, like the lines grid; btnUncountedClick reopens it with
    // chosen_.
    uncounted_->setModel(&F_DataModule->query(UncountedQuery, uncountedStockQuery({}).sql));
    gv->addWidget(uncounted_);
    v->addWidget(group, 1);
    auto* print = makeButton(QStringLiteral("打印"), QStringLiteral("btnPrintUncounted"), page);
    auto* back = makeButton(QStringLiteral("返回"), QStringLiteral("btnBack"), page);
    addButtonRow(v, {print, back});
    // The preview runs inside guarded, like the database steps, so a failure while building the
    // report stays inside this click.
    connect(print, &QPushButton::clicked, this, [this] { guarded([this] { uncountedReport().preview(this); }); });
    connect(back, &QPushButton::clicked, this, &TF_Kcpd_Pd::btnBackClick);
    return page;
}

QWidget* TF_Kcpd_Pd::buildStep3()
{
    auto* page = new QWidget(this);
    auto* v = new QVBoxLayout(page);
    v->addWidget(stepText(QStringLiteral("第三步：盘点数量-库存数量=差异数量，在列表中可以看到所有盘点过的商品的差异情况，确定数量没有错误时可以点击“修正库存”\n"
                                         "按钮进行库存修正，库存修正后将无法恢复。请在修正库存之前备份好数据库"),
                          page));
    auto* group = new QGroupBox(QStringLiteral("盘点差异表"), page);
    auto* gv = new QVBoxLayout(group);
    differences_ = new TFGrid(group);
    differences_->setObjectName(QStringLiteral("cxGrid4"));
    differences_->setColumns({text("g_sn", "商品编号"), text("g_name", "商品名称", 180), text("dw_name", "单位"),
                              text("gg_name", "主演主唱"), quantity("pd_sl", "盘点数量"), quantity("kc_sl", "库存数量"),
                              quantity("cysl", "差异数量"), text("ck_name", "所在仓库")});
    differences_->setFooter({records("g_sn"), quantitySum("pd_sl"), quantitySum("kc_sl"), quantitySum("cysl")});
    // Opened empty here; reloadDifferences fills it when entering step 3 and again after an apply.
    differences_->setModel(&F_DataModule->query(DifferenceQuery, stocktakeDifferenceQuery({}).sql));
    gv->addWidget(differences_);
    v->addWidget(group, 1);
    auto* print = makeButton(QStringLiteral("打印"), QStringLiteral("btnPrintDiff"), page);
    auto* prev = makeButton(QStringLiteral("上一步"), QStringLiteral("btnPrev3"), page);
    // Kept as a member because btnApplyClick disables it after a successful apply and FormActivate
    // enables it again.
    btnApply_ = makeButton(QStringLiteral("修正库存"), QStringLiteral("btnApply"), page);
    auto* exit = makeButton(QStringLiteral("退出"), QStringLiteral("btnExit3"), page);
    addButtonRow(v, {print, prev, btnApply_, exit});
    connect(print, &QPushButton::clicked, this, [this] { guarded([this] { differenceReport().preview(this); }); });
    connect(prev, &QPushButton::clicked, this, &TF_Kcpd_Pd::btnPrev3Click);
    connect(btnApply_, &QPushButton::clicked, this, &TF_Kcpd_Pd::btnApplyClick);
    connect(exit, &QPushButton::clicked, this, &QDialog::reject);
    return page;
}

// ---------------------------------------------------------------------------

void TF_Kcpd_Pd::formShow()
{
    // Showing the dialog resets it exactly as an explicit FormActivate call does.
    FormActivate();
}

void TF_Kcpd_Pd::FormActivate()
{
    // Each activation starts a fresh pass. It clears the chosen sheets, refills the filter combos,
    // returns to step 1, re-enables apply and re-runs the search.
    chosen_.clear();
    guarded([this] { fillStocktakeFilters(comCk_, comOp_); });
    show(Step1);
    btnApply_->setEnabled(true);
    btnSearchClick();
}

int TF_Kcpd_Pd::currentStep() const
{
    return stack_->currentIndex();
}

void TF_Kcpd_Pd::show(Step step)
{
    // Hiding the panel on every page switch stops a half-typed quantity from staying open on a
    // page where its line is not current.
    panel_->hide();
    stack_->setCurrentIndex(step);
}

void TF_Kcpd_Pd::btnSearchClick()
{
    // Rows are dropped before the query, so a failed query leaves an empty list instead of stale
    // sheets.
    sheetModel_->removeRows(0, sheetModel_->rowCount());
    guarded([this] {
        // The filter takes the warehouse key from comCk_ and the operator name from comOp_.
        const SqlStatement st = pendingSheetsQuery({{}, stocktakeFilterKey(comCk_), stocktakeFilterName(comOp_)});
        for (const QVariantMap& r : F_DataModule->db().selectRows(st.sql, st.params)) {
            QList<QStandardItem*> items;
            // The tick starts as "0", and the result columns rq, ckname and aname fill the model
            // columns pd_rq, ck_name and a_name.
            for (const QString& v : {QStringLiteral("0"), r.value(QStringLiteral("gl_djh")).toString(),
                                     r.value(QStringLiteral("rq")).toString(), r.value(QStringLiteral("ckname")).toString(),
                                     r.value(QStringLiteral("aname")).toString()})
                items << new QStandardItem(v);
            // The sheet's djsl and pdsl totals pass through Money and are stored as doubles, so
            // the quantity columns and footer sums get numbers, not text.
            for (const char* n : {"djsl", "pdsl"}) {
                auto* item = new QStandardItem;
                item->setData(Money::fromVariant(r.value(QString::fromLatin1(n))).toDouble(), Qt::DisplayRole);
                items << item;
            }
            // Replaces the "0" text with the integer 0 so the tick is numeric; toggleSheet and
            // tickedSheets read it with toInt, where any nonzero value means ticked.
            items.first()->setData(0, Qt::DisplayRole);
            sheetModel_->appendRow(items);
        }
    });
}

QStringList TF_Kcpd_Pd::tickedSheets() const
{
    QStringList out;
    for (int r = 0; r < sheetModel_->rowCount(); ++r)
        if (sheetModel_->item(r, 0)->data(Qt::DisplayRole).toInt() != 0)
            out << sheetModel_->item(r, 1)->text();
    return out;
}

void TF_Kcpd_Pd::toggleSheet(int row)
{
    if (row < 0 || row >= sheetModel_->rowCount())
        return;
    QStandardItem* tick = sheetModel_->item(row, 0);
    // Flips between 0 (unticked) and -1 (ticked): a row at 0 becomes -1, and a row at -1 becomes
    // 0.
    tick->setData(tick->data(Qt::DisplayRole).toInt() != 0 ? 0 : -1, Qt::DisplayRole);
}

void TF_Kcpd_Pd::reloadLines()
{
    // Reopens the shared query in place, so lines_ shows the summed lines of every sheet in
    // chosen_.
    const SqlStatement st = chosenLinesQuery(chosen_);
    F_DataModule->query(StepLinesQuery).openQuery(st.sql, st.params);
}

void TF_Kcpd_Pd::reloadDifferences(bool pendingOnly)
{
    // pendingOnly is passed through to the query builder; step 2 passes true, and the post-apply
    // reload passes false.
    const SqlStatement st = stocktakeDifferenceQuery(chosen_, pendingOnly);
    F_DataModule->query(DifferenceQuery).openQuery(st.sql, st.params);
}

void TF_Kcpd_Pd::btnNext1Click()
{
    const QStringList ticked = tickedSheets();
    if (ticked.isEmpty()) {
        showInfo(QStringLiteral("请选择盘点单！"), this);
        return;
    }
    // chosen_ changes only here and in FormActivate. Going back to step 1 and changing the ticks
    // has no effect until Next is pressed again.
    chosen_ = ticked;
    // Shows how many sheets were taken; ticking three sheets puts 3 into the title.
    linesGroup_->setTitle(QStringLiteral("所选盘点商品(共选中了") + QString::number(chosen_.size()) +
                          QStringLiteral("个盘点单，下列为已选盘点单的汇总记录)"));
    // If the lines fail to load, the wizard stays on step 1.
    if (!guarded([this] { reloadLines(); }))
        return;
    show(Step2);
}

void TF_Kcpd_Pd::btnPrev2Click()
{
    show(Step1);
}

void TF_Kcpd_Pd::btnUncountedClick()
{
    // The uncounted list is reopened with chosen_ on every visit; if that fails, the page does not
    // change.
    if (!guarded([this] {
            const SqlStatement st = uncountedStockQuery(chosen_);
            F_DataModule->query(UncountedQuery).openQuery(st.sql, st.params);
        }))
        return;
    show(Uncounted);
}

void TF_Kcpd_Pd::btnBackClick()
{
    show(Step2);
}

void TF_Kcpd_Pd::btnNext2Click()
{
    // Entering step 3 always reloads the differences with pendingOnly true, and stays on step 2 if
    // the reload fails.
    if (!guarded([this] { reloadDifferences(true); }))
        return;
    show(Step3);
}

void TF_Kcpd_Pd::btnPrev3Click()
{
    show(Step2);
}

void TF_Kcpd_Pd::modifyQuantityClick()
{
    // When triggered from the menu on another page, this moves to step 2 first; the values are
    // always read from lines_' current row.
    if (currentStep() != Step2)
        show(Step2);
    const SharedQuery& q = F_DataModule->query(StepLinesQuery);
    // Nothing opens when the lines query is closed or empty, or when no row is current.
    if (!q.isActive() || q.rowCount() == 0 || lines_->currentRow() < 0)
        return;
    const auto v = [this](const char* f) { return lines_->currentValue(QString::fromLatin1(f)); };
    // The panel gets the line's goods number, name, sheet number and count, with the count
    // formatted by Money.
    panel_->open(v("g_sn").toString(), v("g_name").toString(), v("gl_djh").toString(),
                 Money::fromVariant(v("pd_sl")).toString());
}

void TF_Kcpd_Pd::panelOKClick()
{
    const SharedQuery& q = F_DataModule->query(StepLinesQuery);
    if (!q.isActive() || lines_->currentRow() < 0)
        return;
    // The line id and row index are read before the reload, which replaces the rows the grid
    // shows.
    const qint64 id = lines_->currentValue(QStringLiteral("id")).toLongLong();
    const int row = lines_->currentRow();
    // The new count is written to that line id, and the summed lines are reopened. On failure the
    // panel stays open with its value.
    if (!guarded([&] {
            updateStocktakeLine(F_DataModule->db(), id, Money(panel_->quantity()));
            reloadLines();
        }))
        return;
    panel_->hide();
    // The same row index is reselected only if it still exists: row 5 stays selected when the
    // reload returns 6 rows, but with 4 rows no row is set.
    if (row < F_DataModule->query(StepLinesQuery).rowCount())
        lines_->setCurrentRow(row);
}

void TF_Kcpd_Pd::btnApplyClick()
{
    // Calls that reach this slot while the button is disabled do nothing, so the stock is applied
    // at most once per activation.
    if (!btnApply_->isEnabled())
        return;
    // Asks for confirmation before changing stock; declining leaves everything as it was.
    if (!askBeforeReplacing(QStringLiteral("建议在修正库存之前先备份数据库，以免数据丢失。\n\n现在就对库存进行修正吗？"), this))
        return;
    // If applying fails, nothing after this runs: the button stays enabled and the step-1 list is
    // kept.
    if (!guarded([this] { applyStocktake(F_DataModule->db(), chosen_); }))
        return;
    // The table now shows the corrected stock of the lines just applied.
    guarded([this] { reloadDifferences(false); });
    showInfo(QStringLiteral("库存现在完成！"), this);
    // After a successful apply, the button stays off and the step-1 list stays empty until
    // FormActivate runs again.
    btnApply_->setEnabled(false);
    sheetModel_->removeRows(0, sheetModel_->rowCount());
}

// ---------------------------------------------------------------------------
// Prints

TFReport TF_Kcpd_Pd::uncountedReport() const
{
    // The report uses its own column list and order, putting the warehouse before the stock
    // quantity, unlike the grid.
    const GridTable table = uncounted_->shownTable(
        {text("g_sn", "商品编号"), text("g_name", "商品名称"), text("dw_name", "单位"), text("gg_name", "主演主唱"),
         text("ck_name", "所在仓库"), quantity("kc_sl", "库存数量")});
    // The footer is the row count of the table just built.
    return stocktakeListReport(QStringLiteral("未盘商品信息"),
                               {{QString(), QStringLiteral("打印日期：") + Clock::nowText()}}, table,
                               QStringLiteral("记录数：") + QString::number(table.rowCount()));
}

TFReport TF_Kcpd_Pd::differenceReport() const
{
    // The report column order differs from the grid, with warehouse, stock, count and difference
    // at the end.
    const GridTable table = differences_->shownTable(
        {text("g_sn", "商品编号"), text("g_name", "商品名称"), text("dw_name", "单位"), text("gg_name", "主演主唱"),
         text("ck_name", "所在仓库"), quantity("kc_sl", "库存数量"), quantity("pd_sl", "盘点数量"),
         quantity("cysl", "差异数量")});
    // The totals come from the grid's own footer texts, so the printout shows the same sums as the
    // screen.
    return stocktakeListReport(QStringLiteral("库存盘点差异"),
                               {{QString(), QStringLiteral("打印日期：") + Clock::nowText()}}, table,
                               QStringLiteral("合计　　盘点数量：") + differences_->footerText(QStringLiteral("pd_sl")) +
                                   QStringLiteral("　　库存数量：") + differences_->footerText(QStringLiteral("kc_sl")) +
                                   QStringLiteral("　　差异数量：") + differences_->footerText(QStringLiteral("cysl")));
}
