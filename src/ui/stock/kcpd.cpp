/*
 * Stock-take windows. TF_Kcpd lists pending sheets above the lines of the selected sheet, and
 * edits a line's counted quantity in an inline StocktakeQuantityPanel; its second tab queries past
 * stock-takes over a period. TF_Kcpd_Cx collects the list's advanced filter, and TF_Kcpd_Add
 * enters goods into a new or existing sheet. Each grid is bound to a named shared query of
 * F_DataModule, which the methods reopen with SQL built by the stock-take logic. The flags
 * settingUp_ and loading_ keep signal handlers from reloading while queries or controls are being
 * reset. TF_Kcpd passes a sheet to TF_Kcpd_Add through setSheet and HandoffMode, runs it modally,
 * then reloads and reselects the sheet.
 */
#include "ui/stock/kcpd.h"

#include "logic/base/clock.h"
#include "logic/core/appstate.h"
#include "logic/core/datamodule.h"
#include "logic/stock/stocktake.h"
#include "ui/blocks/combos.h"
#include "ui/blocks/goodsclasstree.h"
#include "ui/blocks/querypanel.h"
#include "ui/blocks/typingfilter.h"
#include "ui/stock/kcpd_pd.h"
#include "ui/stock/stock_windows.h"
#include "ui/trade/docprint.h"
#include "ui/trade/docqueryviews.h"
#include "ui/widgets/uiservices.h"
#include "ui/widgets/widgets.h"
#include "ui/widgets/windowregistry.h"

#include <QAction>
#include <QBoxLayout>
#include <QComboBox>
#include <QDateEdit>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QSplitter>
#include <QTabWidget>

namespace {

using namespace querycols;

// Names of F_DataModule's shared queries. Reopening a query under the same name refills the model
// that was bound to its grid at construction.
const QString SheetsQuery = QStringLiteral("Q_Kcpd");
const QString StocktakeLinesQuery = QStringLiteral("Q_Kcpd1");
const QString HistoryQuery = QStringLiteral("Q_Kcpd2");
const QString EntryLinesQuery = QStringLiteral("Q_PdList");
const QString EntryGoodsQuery = QStringLiteral("Q_GListPd");
const QString EntryClassGoodsQuery = QStringLiteral("Q_GListPd1");
const QString StocktakeClassQuery = QStringLiteral("Q_GClass4");
// Captions of the first combo items. Index 0 stands for no condition, as stocktakeFilterName
// shows.
const QString StocktakeAllWarehouses = QStringLiteral("所有仓库");
const QString AllOperators = QStringLiteral("所有操作员");

// A red quantity total for a footer column.
FooterCell qtySum(const char* field)
{
    return quantitySum(field).coloured(Qt::red);
}

// A red footer that counts rows under the given column, with the caption "合计：".
FooterCell countCell(const char* field)
{
    return FooterCell::captionCount(QString::fromUtf8(field), QStringLiteral("合计：")).coloured(Qt::red);
}

// Gives the action an object name, so it can be found by name like the buttons.
QAction* menuAction(QMenu* menu, const QString& caption, const QString& objectName)
{
    QAction* a = menu->addAction(caption);
    a->setObjectName(objectName);
    return a;
}

} // namespace

// Fills the warehouse filter keyed by ck_sn with "所有仓库" first, and the operator filter with
// "所有操作员" first. It then selects item 0 in both, so every refill starts with no condition. The
// history tab and TF_Kcpd_Cx share this.
void fillStocktakeFilters(QComboBox* warehouses, QComboBox* operators)
{
    fillCxComboBoxKeyed(F_DataModule->db(), warehouses, QStringLiteral("jxc_ckxx"), QStringLiteral("ck_name"),
                        QStringLiteral("ck_sn"), QStringLiteral("id"), StocktakeAllWarehouses);
    warehouses->setCurrentIndex(0);
    fillComboBox(F_DataModule->db(), operators, QStringLiteral("jxc_admin"), QStringLiteral("a_name"),
                 QStringLiteral("id"), QString(), AllOperators);
    operators->setCurrentIndex(0);
}

QString stocktakeFilterKey(const QComboBox* c)
{
    return currentFilterKey(c);
}

QString stocktakeFilterName(const QComboBox* c)
{
    // Index 0 (the "all" item) and -1 (no selection) both give an empty name, meaning no operator
    // condition. Otherwise the filter is the operator's displayed name, not a key.
    return c->currentIndex() <= 0 ? QString() : c->currentText();
}

namespace {

QDateEdit* dateBox(const QString& name, QWidget* parent)
{
    auto* d = new QDateEdit(parent);
    d->setObjectName(name);
    d->setDisplayFormat(QStringLiteral("yyyy-MM-dd"));
    d->setCalendarPopup(true);
    return d;
}

} // namespace

// ---------------------------------------------------------------------------

TFReport stocktakeListReport(const QString& title, const QList<QPair<QString, QString>>& headings,
                             const GridTable& table, const QString& summary)
{
    // Builds a tabular list report. Each heading pair becomes one line joined by full-width
    // spaces, and the lines go into the "date" variable with an empty "dateLabel". trimmed drops
    // the full-width spaces too, so a pair ("A", "") yields just "A".
    TFReport rep(F_DataModule->path(QStringLiteral("report")), QString(), TFReport::tabular());
    rep.setVariable(QStringLiteral("title"), title);
    QStringList lines;
    for (const auto& [left, right] : headings)
        lines << (left + QStringLiteral("　　") + right).trimmed();
    rep.setVariable(QStringLiteral("dateLabel"), QString());
    rep.setVariable(QStringLiteral("date"), lines.join(QStringLiteral("　　")));
    rep.setTable(table);
    rep.setListLayout({title, headings, summary});
    return rep;
}

StocktakeQuantityPanel::StocktakeQuantityPanel(const QString& thirdCaption, QWidget* parent)
    : QFrame(parent)
{
    // The panel starts hidden; open shows it. Enter in the box and the OK button both emit
    // accepted, while Exit only hides the panel.
    setObjectName(QStringLiteral("Panel_Sl"));
    setFrameShape(QFrame::StyledPanel);
    auto* form = new QGridLayout(this);
    const auto label = [&](int row, const QString& caption, const QString& name) {
        form->addWidget(new QLabel(caption, this), row, 0);
        auto* l = new QLabel(this);
        l->setObjectName(name);
        form->addWidget(l, row, 1);
        return l;
    };
    goods_ = label(0, QStringLiteral("商品编号："), QStringLiteral("lblGsn"));
    name_ = label(1, QStringLiteral("商品名称："), QStringLiteral("lblGname"));
    third_ = label(2, thirdCaption, QStringLiteral("lblThird"));
    form->addWidget(new QLabel(QStringLiteral("盘点数量"), this), 3, 0);
    box_ = new QLineEdit(this);
    box_->setObjectName(QStringLiteral("tsl"));
    box_->setMaxLength(7);
    // At most seven digits, with no sign, decimal point or separator. quantity() therefore always
    // parses a non-negative integer below 10,000,000.
    box_->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("\\d{0,7}")), box_));
    form->addWidget(box_, 3, 1);
    auto* row = new QHBoxLayout;
    auto* ok = makeButton(QStringLiteral("确定"), QStringLiteral("btnPanelOK"), this);
    auto* exit = makeButton(QStringLiteral("退出"), QStringLiteral("btnPanelExit"), this);
    row->addStretch();
    row->addWidget(ok);
    row->addWidget(exit);
    form->addLayout(row, 4, 0, 1, 2);
    connect(ok, &QPushButton::clicked, this, &StocktakeQuantityPanel::accepted);
    connect(box_, &QLineEdit::returnPressed, this, &StocktakeQuantityPanel::accepted);
    connect(exit, &QPushButton::clicked, this, &QWidget::hide);
    hide();
}

void StocktakeQuantityPanel::open(const QString& goods, const QString& name, const QString& third,
                                  const QString& quantity)
{
    goods_->setText(goods);
    name_->setText(name);
    third_->setText(third);
    box_->setText(quantity);
    // Focusing and selecting the prefilled quantity lets typing replace it, and Enter accept it
    // unchanged.
    show();
    box_->setFocus();
    box_->selectAll();
}

qint64 StocktakeQuantityPanel::quantity() const
{
    // Empty text parses to 0, so an empty box records a count of zero.
    return box_->text().trimmed().toLongLong();
}

// ---------------------------------------------------------------------------

TF_Kcpd::TF_Kcpd(QWidget* parent)
    : TFDialog(parent)
{
    setObjectName(QStringLiteral("TF_Kcpd"));
    setWindowTitle(QStringLiteral("库存盘点"));
    auto* root = new QVBoxLayout(this);
    tabs_ = new QTabWidget(this);
    tabs_->setObjectName(QStringLiteral("cxPageControl1"));
    tabs_->addTab(buildList(), QStringLiteral("盘点列表"));
    tabs_->addTab(buildHistory(), QStringLiteral("历史盘点查询"));
    root->addWidget(tabs_);
    // The history tab loads only when it is switched to, not while settingUp_ marks a reset in
    // progress.
    connect(tabs_, &QTabWidget::currentChanged, this, [this](int tab) {
        if (tab == HistoryTab && !settingUp_)
            historyPageShow();
    });
    resize(960, 640);
}

QWidget* TF_Kcpd::buildList()
{
    auto* page = new QWidget(this);
    auto* v = new QVBoxLayout(page);
    auto* btnView = makeButton(QStringLiteral("查看单据"), QStringLiteral("btnView"), page);
    auto* btnStart = makeButton(QStringLiteral("开始盘点"), QStringLiteral("btnStart"), page);
    auto* btnCx = makeButton(QStringLiteral("高级查询"), QStringLiteral("btnCx"), page);
    auto* btnAddSheet = makeButton(QStringLiteral("新增盘点单"), QStringLiteral("btnAddSheet"), page);
    auto* btnModiSheet = makeButton(QStringLiteral("修改盘点单"), QStringLiteral("btnModiSheet"), page);
    auto* btnDelSheet = makeButton(QStringLiteral("删除盘点单"), QStringLiteral("btnDelSheet"), page);
    auto* btnExit = makeButton(QStringLiteral("退出"), QStringLiteral("btnExit"), page);
    addButtonRow(v, {btnView, btnStart, btnCx, btnAddSheet, btnModiSheet, btnDelSheet, btnExit});

    sheetGrid_ = new TFGrid(page);
    sheetGrid_->setObjectName(QStringLiteral("cxGrid1"));
    sheetGrid_->setColumns({text("gl_djh", "盘点单号", 130), text("rq", "日期"), text("ckname", "仓库名称"),
                            text("aname", "操作员"), quantity("djsl", "商品条数"), quantity("pdsl", "商品数量"),
                            text("dnote", "备注", 200)});
    sheetGrid_->setFooter({countCell("gl_djh"), qtySum("djsl"), qtySum("pdsl")});
    // Bound at first to the unfiltered pending-sheets SQL; reloadSheets reopens the same named
    // query with the current filter's SQL and parameters.
    sheetGrid_->setModel(&F_DataModule->query(SheetsQuery, pendingSheetsQuery().sql));
    v->addWidget(sheetGrid_, 2);

    auto* lineBar = new QHBoxLayout;
    lineBar->addWidget(new QLabel(QStringLiteral("盘点单号："), page));
    sheetLabel_ = makeNumberLabel(QStringLiteral("lblDjh"), page);
    sheetLabel_->setStyleSheet(QStringLiteral("color:red; font-weight:bold;"));
    lineBar->addWidget(sheetLabel_);
    lineBar->addStretch();
    auto* btnAddGoods = makeButton(QStringLiteral("新增商品"), QStringLiteral("btnAddGoods"), page);
    auto* btnModiGoods = makeButton(QStringLiteral("修改商品"), QStringLiteral("btnModiGoods"), page);
    auto* btnDelGoods = makeButton(QStringLiteral("删除商品"), QStringLiteral("btnDelGoods"), page);
    for (QPushButton* b : {btnAddGoods, btnModiGoods, btnDelGoods})
        lineBar->addWidget(b);
    v->addLayout(lineBar);

    auto* lower = new QHBoxLayout;
    lineGrid_ = new TFGrid(page);
    lineGrid_->setObjectName(QStringLiteral("cxGrid2"));
    lineGrid_->setColumns({text("g_sn", "商品编号"), text("g_name", "商品名称", 180), text("gc_name", "商品类别"),
                           text("dw_name", "单位"), text("gg_name", "主演主唱"), quantity("kc_sl", "库存数量"),
                           quantity("pd_sl", "盘点数量")});
    lineGrid_->setFooter({countCell("g_sn"), qtySum("kc_sl"), qtySum("pd_sl")});
    // Bound with the SQL for an empty sheet number; showLines reopens the query for the selected
    // sheet, or closes it.
    lineGrid_->setModel(&F_DataModule->query(StocktakeLinesQuery, sheetLinesQuery(QString()).sql));
    lower->addWidget(lineGrid_, 1);
    // The quantity panel sits to the right of the lines grid and is shown only while a line is
    // being edited.
    panel_ = new StocktakeQuantityPanel(QStringLiteral("库存数量："), page);
    lower->addWidget(panel_);
    v->addLayout(lower, 2);

    auto* sheetMenu = new QMenu(this);
    QAction* rAdd = menuAction(sheetMenu, QStringLiteral("添加(&W)"), QStringLiteral("btnRAdd"));
    QAction* rModi = menuAction(sheetMenu, QStringLiteral("修改(&X)"), QStringLiteral("btnRModi"));
    QAction* rDel = menuAction(sheetMenu, QStringLiteral("删除(&Y)"), QStringLiteral("btnRDel"));
    QAction* rStart = menuAction(sheetMenu, QStringLiteral("盘盈盘亏(&Z)"), QStringLiteral("btnRStart"));
    auto* lineMenu = new QMenu(this);
    QAction* rAddGoods = menuAction(lineMenu, QStringLiteral("增加商品(&X)"), QStringLiteral("btnRAddGoods"));
    QAction* rModiGoods = menuAction(lineMenu, QStringLiteral("修改商品(&Y)"), QStringLiteral("btnRModiGoods"));
    QAction* rDelGoods = menuAction(lineMenu, QStringLiteral("删除商品(&Z)"), QStringLiteral("btnRDelGoods"));

    connect(btnView, &QPushButton::clicked, this, &TF_Kcpd::btnViewClick);
    connect(btnStart, &QPushButton::clicked, this, &TF_Kcpd::btnStartClick);
    connect(rStart, &QAction::triggered, this, &TF_Kcpd::btnStartClick);
    connect(btnCx, &QPushButton::clicked, this, &TF_Kcpd::btnCxClick);
    connect(btnAddSheet, &QPushButton::clicked, this, &TF_Kcpd::btnAddSheetClick);
    connect(rAdd, &QAction::triggered, this, &TF_Kcpd::btnAddSheetClick);
    connect(btnModiSheet, &QPushButton::clicked, this, &TF_Kcpd::btnModiSheetClick);
    connect(rModi, &QAction::triggered, this, &TF_Kcpd::btnModiSheetClick);
    connect(btnDelSheet, &QPushButton::clicked, this, &TF_Kcpd::btnDelSheetClick);
    connect(rDel, &QAction::triggered, this, &TF_Kcpd::btnDelSheetClick);
    connect(btnExit, &QPushButton::clicked, this, &QDialog::reject);
    connect(btnAddGoods, &QPushButton::clicked, this, &TF_Kcpd::btnAddGoodsClick);
    connect(rAddGoods, &QAction::triggered, this, &TF_Kcpd::btnAddGoodsClick);
    connect(btnModiGoods, &QPushButton::clicked, this, &TF_Kcpd::btnModiGoodsClick);
    connect(rModiGoods, &QAction::triggered, this, &TF_Kcpd::btnModiGoodsClick);
    connect(btnDelGoods, &QPushButton::clicked, this, &TF_Kcpd::btnDelGoodsClick);
    connect(rDelGoods, &QAction::triggered, this, &TF_Kcpd::btnDelGoodsClick);
    connect(panel_, &StocktakeQuantityPanel::accepted, this, &TF_Kcpd::panelOKClick);
    // While reloadSheets reopens the sheet query, settingUp_ suppresses these row changes, and
    // showLines then runs once for the row left current.
    connect(sheetGrid_, &TFGrid::currentRowChanged, this, [this] {
        if (!settingUp_)
            showLines();
    });
    // A double-click on a sheet opens that sheet in the entry window, like "新增商品".
    connect(sheetGrid_, &TFGrid::rowDoubleClicked, this, [this] { btnAddGoodsClick(); });
    // Both menus belong to the dialog and pop up at the point the grid reports.
    connect(sheetGrid_, &TFGrid::contextMenuRequested, sheetMenu, [sheetMenu](const QPoint& p) { sheetMenu->popup(p); });
    connect(lineGrid_, &TFGrid::contextMenuRequested, lineMenu, [lineMenu](const QPoint& p) { lineMenu->popup(p); });
    return page;
}

QWidget* TF_Kcpd::buildHistory()
{
    auto* page = new QWidget(this);
    auto* v = new QVBoxLayout(page);
    auto* filters = new QHBoxLayout;
    filters->addWidget(new QLabel(QStringLiteral("仓库名称："), page));
    historyCk_ = new QComboBox(page);
    historyCk_->setObjectName(QStringLiteral("comCk"));
    filters->addWidget(historyCk_);
    filters->addWidget(new QLabel(QStringLiteral("操作员："), page));
    historyOp_ = new QComboBox(page);
    historyOp_->setObjectName(QStringLiteral("comOp"));
    filters->addWidget(historyOp_);
    filters->addStretch();
    v->addLayout(filters);

    history_ = new QueryPanel(page);
    history_->setObjectName(QStringLiteral("historyPanel"));
    QueryPanelSpec s;
    s.periodLabel = QStringLiteral("查询日期：");
    s.searchName = QStringLiteral("btnSearch");
    s.searchCaption = QStringLiteral("查询");
    QueryViewSpec view = QueryViewSpec::named(QStringLiteral("历史盘点"), QStringLiteral("rLs"), QStringLiteral("RzPanel_Ls"));
    view.main.objectName = QStringLiteral("cxGrid3");
    view.main.queryName = HistoryQuery;
    view.main.columns = {text("gl_djh", "盘点单号", 130), text("pd_rq", "盘点日期"), text("g_sn", "商品编号"),
                         text("g_name", "商品名称", 180), text("gc_name", "商品类别"), text("dw_name", "单位"),
                         text("gg_name", "主演主唱"), quantity("pd_sl", "盘点数量"), quantity("kc_sl", "库存数量"),
                         quantity("cysl", "数量差值"), text("ck_name", "仓库名称")};
    view.main.footer = {FooterCell::caption(QStringLiteral("gl_djh"), QStringLiteral("合计：")).coloured(Qt::red),
                        FooterCell::count(QStringLiteral("pd_rq")).coloured(Qt::red), qtySum("pd_sl"), qtySum("kc_sl")};
    // Built at each search from the combos' current items: the warehouse goes in as its key, the
    // operator as its displayed name.
    view.main.statement = [this](const QueryCriteria& c) {
        return stocktakeHistoryQuery({c.period, stocktakeFilterKey(historyCk_), stocktakeFilterName(historyOp_)});
    };
    view.main.doubleClick = [this] { btnHistoryViewClick(); };
    s.views = {view};
    s.buttons = {QueryButton::custom(QStringLiteral("查看单据"), QStringLiteral("btnHistoryView"), [this] { btnHistoryViewClick(); }),
                 QueryButton::custom(QStringLiteral("打印"), QStringLiteral("btnHistoryPrint"), [this] { btnHistoryPrintClick(); }),
                 QueryButton::custom(QStringLiteral("退出"), QStringLiteral("btnHistoryExit"), [this] { reject(); })};
    history_->build(s);
    v->addWidget(history_, 1);
    return page;
}

// ---------------------------------------------------------------------------
// The list tab

void TF_Kcpd::formShow()
{
    FormActivate();
}

// Resets the window on each show: list tab in front, panel hidden and the advanced filter dropped,
// so all pending sheets are listed. settingUp_ covers the tab switch.
void TF_Kcpd::FormActivate()
{
    settingUp_ = true;
    tabs_->setCurrentIndex(ListTab);
    panel_->hide();
    filtered_ = false;
    settingUp_ = false;
    guarded([this] { reloadSheets(); });
}

// Without an advanced query the default filter is used. With one, the stored 'yyyy-MM-dd' texts
// are parsed back to dates for the period. An unparsable text gives an invalid date.
void TF_Kcpd::reloadSheets()
{
    StocktakeFilter f;
    if (filtered_)
        f = {{QDate::fromString(filterFrom_, QStringLiteral("yyyy-MM-dd")),
              QDate::fromString(filterTo_, QStringLiteral("yyyy-MM-dd"))},
             filterWarehouse_, filterOperator_};
    const SqlStatement st = pendingSheetsQuery(f);
    // Suppresses the per-row showLines calls that reopening would trigger; the single showLines
    // below follows once the query is filled.
    settingUp_ = true;
    F_DataModule->query(SheetsQuery).openQuery(st.sql, st.params);
    settingUp_ = false;
    showLines();
}

int TF_Kcpd::sheetCount() const
{
    const SharedQuery& q = F_DataModule->query(SheetsQuery);
    // An inactive (closed or never opened) query counts as zero rows; lineCount does the same
    // below.
    return q.isActive() ? q.rowCount() : 0;
}

int TF_Kcpd::lineCount() const
{
    const SharedQuery& q = F_DataModule->query(StocktakeLinesQuery);
    return q.isActive() ? q.rowCount() : 0;
}

QString TF_Kcpd::currentSheet() const
{
    // Empty when there are no sheets or no row is current. Callers treat an empty number as no
    // selection.
    return sheetCount() > 0 && sheetGrid_->currentRow() >= 0 ? sheetGrid_->currentValue(QStringLiteral("gl_djh")).toString()
                                                             : QString();
}

void TF_Kcpd::showLines()
{
    const QString number = currentSheet();
    if (number.isEmpty()) {
        // Closing the lines query makes lineCount return 0, so the line buttons and the panel do
        // nothing until a sheet is selected.
        F_DataModule->query(StocktakeLinesQuery).close();
        sheetLabel_->clear();
        return;
    }
    sheetLabel_->setText(number);
    guarded([&] {
        const SqlStatement st = sheetLinesQuery(number);
        F_DataModule->query(StocktakeLinesQuery).openQuery(st.sql, st.params);
    });
}

// Prints one sheet: its lines come from the same sheetLinesQuery as the lines grid. The totals of
// pd_sl and kc_sl are passed to the report as sumPdsl and sumKcsl.
TFReport TF_Kcpd::sheetReport(const QString& number, const QString& date, const QString& warehouse,
                              const QString& operatorName, const QString& note) const
{
    DocumentPrint p;
    p.reportName = QStringLiteral("kcpd");
    const SqlStatement st = sheetLinesQuery(number);
    p.statement = st.sql;
    p.params = st.params;
    p.numberFields = {{QStringLiteral("pd_sl"), QString()}, {QStringLiteral("kc_sl"), QString()}};
    p.sums = {{QStringLiteral("pd_sl"), QStringLiteral("sumPdsl"), QString()},
              {QStringLiteral("kc_sl"), QStringLiteral("sumKcsl"), QString()}};
    p.variables = {{QStringLiteral("gl_djh"), number}, {QStringLiteral("jhDate"), date},
                   {QStringLiteral("ckName"), warehouse}, {QStringLiteral("aName"), operatorName},
                   {QStringLiteral("dNote"), note}};
    return p.report();
}

void TF_Kcpd::btnViewClick()
{
    if (sheetCount() == 0)
        return;
    // Reads the header fields from the current row of the sheet grid.
    const auto v = [this](const char* f) { return sheetGrid_->currentValue(QString::fromLatin1(f)).toString(); };
    guarded([&] { sheetReport(v("gl_djh"), v("rq"), v("ckname"), v("aname"), v("dnote")).preview(this); });
}

void TF_Kcpd::btnStartClick()
{
    WindowRegistry::instance().show(QStringLiteral("TF_Kcpd_Pd"));
    // The wizard marks nothing in the sheets; the list shows what it left pending.
    guarded([this] { reloadSheets(); });
}

void TF_Kcpd::btnCxClick()
{
    // The registry may return null, in which case nothing happens.
    auto* cx = WindowRegistry::instance().get<TF_Kcpd_Cx>(QStringLiteral("TF_Kcpd_Cx"));
    if (!cx)
        return;
    execModal(cx);
    // The dialog's values are read once execModal returns. filtered_ then stays set until
    // FormActivate clears it on the next show.
    filtered_ = true;
    filterFrom_ = cx->from().toString(QStringLiteral("yyyy-MM-dd"));
    filterTo_ = cx->to().toString(QStringLiteral("yyyy-MM-dd"));
    filterWarehouse_ = cx->warehouseKey();
    filterOperator_ = cx->operatorName();
    guarded([this] { reloadSheets(); });
}

// For an existing sheet the header is copied from the current sheet row; for a new one a default
// header is passed. HandoffMode tells TF_Kcpd_Add's formShow which case applies: "modi" with an
// empty number is still treated as new. The call is modal, so callers resume after the entry
// window closes.
void TF_Kcpd::openEntry(bool existing)
{
    auto* add = WindowRegistry::instance().get<TF_Kcpd_Add>(QStringLiteral("TF_Kcpd_Add"));
    if (!add)
        return;
    StocktakeSheetHeader h;
    if (existing) {
        const auto v = [this](const char* f) { return sheetGrid_->currentValue(QString::fromLatin1(f)).toString(); };
        h = {v("gl_djh"), v("rq"), v("ckname"), v("aname"), v("dnote")};
    }
    HandoffMode = existing ? QStringLiteral("modi") : QStringLiteral("add");
    add->setSheet(h);
    execModal(add);
}

// Takes the selected number before reloading, because reloadSheets may leave a different row
// current. If the sheet is still listed on another row, that row is selected again and its lines
// shown. A deleted or unlisted sheet leaves whatever row reloadSheets left.
void TF_Kcpd::afterEntry()
{
    const QString number = currentSheet();
    guarded([&] {
        reloadSheets();
        const int row = F_DataModule->query(SheetsQuery).locate(QStringLiteral("gl_djh"), number);
        if (row >= 0 && row != sheetGrid_->currentRow()) {
            sheetGrid_->setCurrentRow(row);
            showLines();
        }
    });
}

void TF_Kcpd::btnAddSheetClick()
{
    openEntry(false);
    // afterEntry reselects the sheet that was current before the entry window opened, not the
    // sheet just entered.
    afterEntry();
}

void TF_Kcpd::btnModiSheetClick()
{
    if (sheetCount() == 0)
        return;
    openEntry(true);
    afterEntry();
}

void TF_Kcpd::btnDelSheetClick()
{
    if (sheetCount() == 0)
        return;
    // Nothing is deleted unless the question is confirmed.
    if (!askBeforeReplacing(QStringLiteral("是否要删除该盘点单据？"), this))
        return;
    const QString number = currentSheet();
    guarded([&] {
        // Deletes by the number taken before the reload. The reload then lists the remaining
        // sheets and shows the lines of the new current row.
        deleteStocktakeSheet(F_DataModule->db(), number);
        reloadSheets();
    });
}

void TF_Kcpd::btnAddGoodsClick()
{
    // An active lines query means a sheet is selected and showLines has opened its lines; only
    // then is the entry opened on that sheet.
    if (sheetCount() == 0 || !F_DataModule->query(StocktakeLinesQuery).isActive())
        return;
    openEntry(true);
    afterEntry();
}

void TF_Kcpd::btnModiGoodsClick()
{
    if (lineCount() == 0 || sheetCount() == 0)
        return;
    const auto v = [this](const char* f) { return lineGrid_->currentValue(QString::fromLatin1(f)); };
    // The panel's third label shows the book quantity, and the box is prefilled with the counted
    // quantity. Both are formatted through Money.
    panel_->open(v("g_sn").toString(), v("g_name").toString(), Money::fromVariant(v("kc_sl")).toString(),
                 Money::fromVariant(v("pd_sl")).toString());
}

void TF_Kcpd::btnDelGoodsClick()
{
    if (lineCount() == 0)
        return;
    if (!askBeforeReplacing(QStringLiteral("是否要删除该商品？"), this))
        return;
    const qint64 id = lineGrid_->currentValue(QStringLiteral("id")).toLongLong();
    guarded([&] {
        // afterEntry reloads the sheets too, so the sheet grid's line count and quantity total
        // follow the deletion.
        deleteStocktakeLine(F_DataModule->db(), id);
        afterEntry();
    });
}

void TF_Kcpd::panelOKClick()
{
    if (lineCount() == 0)
        return;
    // Id and row are taken before anything reloads. If the update fails, the panel stays open with
    // the typed value.
    const qint64 id = lineGrid_->currentValue(QStringLiteral("id")).toLongLong();
    const int lineRow = lineGrid_->currentRow();
    if (!guarded([&] { updateStocktakeLine(F_DataModule->db(), id, Money(panel_->quantity())); }))
        return;
    panel_->hide();
    afterEntry();
    // The line row is restored only if it is still in range. Row 3 comes back in a five-line
    // sheet, but not once only three lines remain (rows 0 to 2).
    if (lineRow >= 0 && lineRow < lineCount())
        lineGrid_->setCurrentRow(lineRow);
}

// ---------------------------------------------------------------------------
// The history tab

void TF_Kcpd::historyPageShow()
{
    // Refills both filters on every visit, which resets them to "all". The period then runs from
    // the first of the current month to today, e.g. 1st to 15th on the 15th, and the search runs
    // at once.
    guarded([this] {
        fillStocktakeFilters(historyCk_, historyOp_);
    });
    const QDate today = Clock::today();
    history_->setPeriod({QDate(today.year(), today.month(), 1), today});
    history_->search();
}

void TF_Kcpd::btnHistoryViewClick()
{
    // The first main grid of the history panel. It must have a current row, or nothing is shown.
    TFGrid* g = history_->mainGrid(0);
    if (!g || g->rowCount() == 0 || g->currentRow() < 0)
        return;
    const auto v = [g](const char* f) { return g->currentValue(QString::fromLatin1(f)).toString(); };
    // History rows carry the header under other field names (pd_rq, ck_name, a_name, pd_note) than
    // the sheet grid's rows.
    guarded([&] { sheetReport(v("gl_djh"), v("pd_rq"), v("ck_name"), v("a_name"), v("pd_note")).preview(this); });
}

TFReport TF_Kcpd::historyReport() const
{
    const DateRange period = history_->period();
    // Only the listed columns of the history grid go into the printed table, in this order.
    const GridTable table = history_->mainGrid(0)->shownTable(
        {text("g_name", "商品名称"), text("dw_name", "单位"), text("gg_name", "主演主唱"), text("ck_name", "仓库名称"),
         text("pd_rq", "盘点日期"), quantity("pd_sl", "盘点数量"), quantity("kc_sl", "库存数量")});
    return stocktakeListReport(
        QStringLiteral("历史盘点查询"),
        {{QStringLiteral("查询日期：") + period.fromText() + QStringLiteral(" 至 ") + period.toText(), QString()},
         {QStringLiteral("仓库名称：") + historyCk_->currentText(), QStringLiteral("操作员：") + historyOp_->currentText()}},
        table, QString());
}

void TF_Kcpd::btnHistoryPrintClick()
{
    guarded([this] { historyReport().preview(this); });
}

// ---------------------------------------------------------------------------

TF_Kcpd_Cx::TF_Kcpd_Cx(QWidget* parent)
    : TFDialog(parent)
{
    setObjectName(QStringLiteral("TF_Kcpd_Cx"));
    setWindowTitle(QStringLiteral("盘点单查询"));
    auto* root = new QVBoxLayout(this);
    auto* form = new QGridLayout;
    form->addWidget(new QLabel(QStringLiteral("仓库名称："), this), 0, 0);
    comCk_ = new QComboBox(this);
    comCk_->setObjectName(QStringLiteral("comCk"));
    form->addWidget(comCk_, 0, 1, 1, 3);
    form->addWidget(new QLabel(QStringLiteral("操作员："), this), 1, 0);
    comOp_ = new QComboBox(this);
    comOp_->setObjectName(QStringLiteral("comOp"));
    form->addWidget(comOp_, 1, 1, 1, 3);
    form->addWidget(new QLabel(QStringLiteral("查询时间："), this), 2, 0);
    date1_ = dateBox(QStringLiteral("date1"), this);
    form->addWidget(date1_, 2, 1);
    form->addWidget(new QLabel(QStringLiteral("至"), this), 2, 2);
    date2_ = dateBox(QStringLiteral("date2"), this);
    form->addWidget(date2_, 2, 3);
    root->addLayout(form);
    addSaveExitButtons(root, QStringLiteral("确定(F5)"), QStringLiteral("btnOK"), QStringLiteral("退出(Esc)"),
                       QStringLiteral("btnExit"), [this] { accept(); });
}

// Each show refills the filters, resetting them to "all", and sets the period from the first of
// the current month to today.
void TF_Kcpd_Cx::formShow()
{
    guarded([this] {
        fillStocktakeFilters(comCk_, comOp_);
    });
    const QDate today = Clock::today();
    date1_->setDate(QDate(today.year(), today.month(), 1));
    date2_->setDate(today);
}

// The warehouse is returned as its key, the operator as its displayed name (empty for no
// condition). reloadSheets uses them that way.
QString TF_Kcpd_Cx::warehouseKey() const { return stocktakeFilterKey(comCk_); }
QString TF_Kcpd_Cx::operatorName() const { return stocktakeFilterName(comOp_); }
QDate TF_Kcpd_Cx::from() const { return date1_->date(); }
QDate TF_Kcpd_Cx::to() const { return date2_->date(); }

// ---------------------------------------------------------------------------

TF_Kcpd_Add::TF_Kcpd_Add(QWidget* parent)
    : TFDialog(parent)
{
    setObjectName(QStringLiteral("TF_Kcpd_Add"));
    setWindowTitle(QStringLiteral("录入盘点商品"));
    auto* root = new QVBoxLayout(this);

    auto* info = new QGroupBox(QStringLiteral("盘点信息"), this);
    auto* form = new QGridLayout(info);
    form->addWidget(new QLabel(QStringLiteral("盘点单号："), info), 0, 0);
    number_ = makeNumberLabel(QStringLiteral("lblDjh"), info);
    number_->setStyleSheet(QStringLiteral("color:red; font-weight:bold;"));
    form->addWidget(number_, 0, 1);
    form->addWidget(new QLabel(QStringLiteral("盘点仓库："), info), 0, 2);
    comCk_ = new QComboBox(info);
    comCk_->setObjectName(QStringLiteral("comCk"));
    form->addWidget(comCk_, 0, 3);
    form->addWidget(new QLabel(QStringLiteral("盘点日期："), info), 0, 4);
    date_ = dateBox(QStringLiteral("datePd"), info);
    form->addWidget(date_, 0, 5);
    form->addWidget(new QLabel(QStringLiteral("操作员："), info), 1, 0);
    operator_ = new QLabel(info);
    operator_->setObjectName(QStringLiteral("lblOperator"));
    form->addWidget(operator_, 1, 1);
    form->addWidget(new QLabel(QStringLiteral("备注："), info), 1, 2);
    note_ = new QLineEdit(info);
    note_->setObjectName(QStringLiteral("tnote"));
    note_->setMaxLength(200);
    installTypingFilter(note_);
    form->addWidget(note_, 1, 3, 1, 3);
    auto* hint = new QLabel(QStringLiteral("提示：盘点前请选择仓库，盘点中不能更换仓库和日期，在没有修正库存之前请勿有采购进货、"
                                           "销售等能改变库存数量的操作，不然会造成库存数量不准。"),
                            info);
    hint->setWordWrap(true);
    hint->setStyleSheet(QStringLiteral("color:red;"));
    form->addWidget(hint, 2, 0, 1, 6);
    root->addWidget(info);

    auto* body = new QHBoxLayout;
    auto* stock = new QGroupBox(QStringLiteral("库存商品"), this);
    auto* sv = new QVBoxLayout(stock);
    tkey_ = new QLineEdit(stock);
    tkey_->setObjectName(QStringLiteral("tkey"));
    tkey_->setToolTip(QStringLiteral("可以输入商品编号、商品名称、名称简码进行查询"));
    tkey_->setPlaceholderText(QStringLiteral("可以输入商品编号、商品名称、名称简码进行查询"));
    installTypingFilter(tkey_);
    sv->addWidget(tkey_);
    const QList<GridColumn> goodsColumns = {text("g_sn", "商品编号"), text("g_name", "商品名称", 180),
                                            text("dw_name", "单位"), text("gg_name", "主演主唱"),
                                            quantity("kc_sl", "库存数量")};
    const auto goodsGrid = [&](const QString& name, const QString& query, QWidget* parent) {
        auto* g = new TFGrid(parent);
        g->setObjectName(name);
        g->setColumns(goodsColumns);
        g->setFooter({countCell("g_sn")});
        // Draws a goods row red when its gsn field holds a non-null, non-empty value. That field
        // comes from the query's rows, not from the grid's columns.
        g->setCellStyle([g](int row, const QString&, int role) -> QVariant {
            if (role == Qt::ForegroundRole && !g->value(row, QStringLiteral("gsn")).isNull() &&
                !g->value(row, QStringLiteral("gsn")).toString().isEmpty())
                return QColor(Qt::red);
            return {};
        });
        // Bound at first with no warehouse or number; reloadGoods reopens both goods queries for
        // the chosen warehouse and sheet.
        g->setModel(&F_DataModule->query(query, entryGoodsQuery(QString(), QString()).sql));
        return g;
    };
    pages_ = new QTabWidget(stock);
    pages_->setObjectName(QStringLiteral("cxPageControl1"));
    goods_ = goodsGrid(QStringLiteral("cxGrid1"), EntryGoodsQuery, pages_);
    pages_->addTab(goods_, QStringLiteral("商品清单"));
    auto* classPage = new QWidget(pages_);
    auto* ch = new QHBoxLayout(classPage);
    classTabs_ = new QTabWidget(classPage);
    classTabs_->setObjectName(QStringLiteral("cxPageControl2"));
    classTabs_->setTabPosition(QTabWidget::South);
    tree_ = new GoodsClassTree(classTabs_);
    tree_->setMenuEnabled(false);
    classTabs_->addTab(tree_, QStringLiteral("分类列表"));
    classList_ = new TFGrid(classTabs_);
    classList_->setObjectName(QStringLiteral("cxGridGClass"));
    classList_->setColumns({text("gc_name", "类别名称")});
    classList_->setFillWidth(true);
    // Lists every goods class except those with gc_pid 0, in id order; formShow reopens it.
    classList_->setModel(&F_DataModule->query(StocktakeClassQuery, QStringLiteral("select * from jxc_goodsclass where gc_pid<>0 order by id")));
    classTabs_->addTab(classList_, QStringLiteral("操作历史"));
    ch->addWidget(classTabs_, 1);
    classGoods_ = goodsGrid(QStringLiteral("cxGrid2"), EntryClassGoodsQuery, classPage);
    // The class names are short: the goods beside them take the room, their stock in sight.
    ch->addWidget(classGoods_, 3);
    pages_->addTab(classPage, QStringLiteral("商品列表"));
    sv->addWidget(pages_, 1);
    auto* btnChoose = makeButton(QStringLiteral("确定"), QStringLiteral("btnChoose"), stock);
    addButtonRow(sv, {btnChoose});
    body->addWidget(stock, 1);

    auto* done = new QGroupBox(QStringLiteral("已盘商品"), this);
    auto* dv = new QVBoxLayout(done);
    lines_ = new TFGrid(done);
    lines_->setObjectName(QStringLiteral("cxGrid3"));
    lines_->setColumns({text("g_sn", "商品编号"), text("g_name", "商品名称", 160), text("dw_name", "单位"),
                        quantity("kc_sl", "库存数量"), quantity("pd_sl", "盘点数量")});
    lines_->setCellStyle([](int, const QString& field, int role) -> QVariant {
        return role == Qt::ForegroundRole && field == QLatin1String("pd_sl") ? QVariant(QColor(Qt::red)) : QVariant();
    });
    lines_->setFooter({countCell("g_sn")});
    lines_->setModel(&F_DataModule->query(EntryLinesQuery, entryLinesQuery(QString()).sql));
    dv->addWidget(lines_, 1);
    panel_ = new StocktakeQuantityPanel(QStringLiteral("库存数量："), done);
    dv->addWidget(panel_);
    auto* btnModi = makeButton(QStringLiteral("修改"), QStringLiteral("btnModi"), done);
    auto* btnDel = makeButton(QStringLiteral("删除"), QStringLiteral("btnDel"), done);
    auto* btnCancel = makeButton(QStringLiteral("取消"), QStringLiteral("btnCancel"), done);
    addButtonRow(dv, {btnModi, btnDel, btnCancel});
    // Half the width: the counted goods show their name and the quantity just typed whole.
    body->addWidget(done, 1);
    root->addLayout(body, 1);

    connect(btnChoose, &QPushButton::clicked, this, &TF_Kcpd_Add::btnChooseClick);
    connect(goods_, &TFGrid::rowDoubleClicked, this, [this] { btnChooseClick(); });
    connect(classGoods_, &TFGrid::rowDoubleClicked, this, [this] { btnChooseClick(); });
    connect(lines_, &TFGrid::rowDoubleClicked, this, [this] { btnModiClick(); });
    connect(btnModi, &QPushButton::clicked, this, &TF_Kcpd_Add::btnModiClick);
    connect(btnDel, &QPushButton::clicked, this, &TF_Kcpd_Add::btnDelClick);
    connect(btnCancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(panel_, &StocktakeQuantityPanel::accepted, this, &TF_Kcpd_Add::panelOKClick);
    connect(tkey_, &QLineEdit::textChanged, this, [this] { applySearch(); });
    // Switching either tab or the warehouse refetches the goods. The handlers skip this while
    // formShow runs, because formShow reloads itself.
    connect(pages_, &QTabWidget::currentChanged, this, [this] {
        if (!loading_)
            guarded([this] { reloadGoods(); });
    });
    connect(classTabs_, &QTabWidget::currentChanged, this, [this] {
        if (!loading_)
            guarded([this] { reloadGoods(); });
    });
    connect(tree_, &GoodsClassTree::classClicked, this, [this] { chooseClass(); });
    // A row of -1 (no selection) does not refetch.
    connect(classList_, &TFGrid::currentRowChanged, this, [this](int row) {
        if (row >= 0)
            chooseClass();
    });
    connect(comCk_, &QComboBox::currentIndexChanged, this, [this] {
        if (!loading_)
            guarded([this] { reloadGoods(); });
    });
    // Entering any grid hides the quantity panel.
    for (TFGrid* g : {goods_, classGoods_, lines_, classList_})
        connect(g, &TFGrid::currentRowChanged, panel_, [this] {
            // Skipped while loading_, so the set-up does not hide the panel midway.
            if (!loading_)
                panel_->hide();
        });
    resize(1000, 640);
}

void TF_Kcpd_Add::formShow()
{
    // loading_ keeps the tab, combo and row handlers from reloading or hiding the panel while
    // fields are reset; it is cleared only after the queries are open.
    loading_ = true;
    pages_->setCurrentIndex(GoodsPage);
    classTabs_->setCurrentIndex(0);
    editing_ = false;
    editId_ = 0;
    panel_->hide();
    tkey_->clear();
    guarded([this] {
        fillComboBoxKeyed(F_DataModule->db(), comCk_, QStringLiteral("jxc_ckxx"), QStringLiteral("ck_name"),
                          QStringLiteral("ck_sn"), QStringLiteral("id"));
        // A sheet counts as new unless it was opened in "modi" mode with a number. Only a new
        // sheet gets a fresh number from nextFreeStocktakeNumber and the current operator.
        newSheet_ = HandoffMode != QLatin1String("modi") || sheet_.number.isEmpty();
        if (newSheet_) {
            date_->setDate(Clock::today());
            number_->setText(nextFreeStocktakeNumber(F_DataModule->db(), Clock::now()));
            operator_->setText(CurrentOperatorName);
            note_->clear();
            // The first warehouse, or no selection when there are none.
            comCk_->setCurrentIndex(comCk_->count() > 0 ? 0 : -1);
        } else {
            date_->setDate(QDate::fromString(sheet_.date, QStringLiteral("yyyy-MM-dd")));
            number_->setText(sheet_.number);
            operator_->setText(sheet_.operatorName);
            note_->setText(sheet_.note);
            // The warehouse is found by its displayed name. If that name is no longer listed,
            // findText gives -1 and no warehouse is selected.
            comCk_->setCurrentIndex(comCk_->findText(sheet_.warehouseName));
        }
        // Only a new sheet lets the warehouse and date change. Once the sheet has lines,
        // lockHeader disables them for new sheets too.
        comCk_->setEnabled(newSheet_);
        date_->setEnabled(newSheet_);
        tree_->reload();
        // The class query and tree are ready before reloadGoods, which reads the current class on
        // the class page. The lines are loaded before lineCount decides the lock.
        F_DataModule->query(StocktakeClassQuery).open();
        reloadGoods();
        reloadLines();
        if (lineCount() > 0)
            lockHeader();
    });
    loading_ = false;
}

void TF_Kcpd_Add::done(int result)
{
    // Each close, by any result, closes the four shared queries. A later formShow then starts from
    // freshly opened rows.
    for (const QString& q : {EntryLinesQuery, EntryGoodsQuery, EntryClassGoodsQuery, StocktakeClassQuery})
        F_DataModule->query(q).close();
    TFDialog::done(result);
}

QString TF_Kcpd_Add::number() const
{
    // The label holds the sheet number used by every query and insert; panelOKClick replaces it
    // with the number addStocktakeLine returns.
    return number_->text();
}

TFGrid* TF_Kcpd_Add::shownGoodsGrid() const
{
    return pages_->currentIndex() == ClassPage ? classGoods_ : goods_;
}

int TF_Kcpd_Add::lineCount() const
{
    const SharedQuery& q = F_DataModule->query(EntryLinesQuery);
    return q.isActive() ? q.rowCount() : 0;
}

void TF_Kcpd_Add::lockHeader()
{
    comCk_->setEnabled(false);
    date_->setEnabled(false);
}

void TF_Kcpd_Add::reloadGoods()
{
    // The goods list always follows the chosen warehouse and the sheet number. The class-filtered
    // list is refetched only while the class page is in front.
    const QString wh = currentComboBoxKey(comCk_);
    const SqlStatement all = entryGoodsQuery(wh, number());
    F_DataModule->query(EntryGoodsQuery).openQuery(all.sql, all.params);
    if (pages_->currentIndex() == ClassPage) {
        // The class chosen in the class list in front; goods of sub-classes are not listed.
        QString classSn;
        if (classTabs_->currentIndex() == 0)
            classSn = tree_->currentClass().sn;
        else if (classList_->currentRow() >= 0)
            classSn = classList_->currentValue(QStringLiteral("gc_sn")).toString();
        // With no class chosen, the null string becomes an empty, non-null one before it reaches
        // the class overload of entryGoodsQuery.
        const SqlStatement cls = entryGoodsQuery(wh, number(), classSn.isNull() ? QStringLiteral("") : classSn);
        F_DataModule->query(EntryClassGoodsQuery).openQuery(cls.sql, cls.params);
    }
    // Reapplies the typed key to the freshly fetched rows.
    applySearch();
}

void TF_Kcpd_Add::reloadLines()
{
    const SqlStatement st = entryLinesQuery(number());
    F_DataModule->query(EntryLinesQuery).openQuery(st.sql, st.params);
}

void TF_Kcpd_Add::chooseClass()
{
    if (!loading_)
        guarded([this] { reloadGoods(); });
}

// Filters only the grid in front by name, short code or number; switching pages goes through
// reloadGoods, which applies the key again.
void TF_Kcpd_Add::applySearch()
{
    shownGoodsGrid()->setFilter(GridFilter::anyContains(
        {QStringLiteral("g_name"), QStringLiteral("g_jm"), QStringLiteral("g_sn")}, tkey_->text().trimmed()));
}

void TF_Kcpd_Add::btnChooseClick()
{
    TFGrid* g = shownGoodsGrid();
    if (g->rowCount() == 0 || g->currentRow() < 0)
        return;
    const QString goods = g->currentValue(QStringLiteral("g_sn")).toString();
    const QString name = g->currentValue(QStringLiteral("g_name")).toString();
    const QString book = Money::fromVariant(g->currentValue(QStringLiteral("kc_sl"))).toString();
    // A goods item already on the sheet is not added twice. After confirmation its existing line
    // is selected and opened for editing instead.
    const int line = F_DataModule->query(EntryLinesQuery).locate(QStringLiteral("g_sn"), goods);
    if (line >= 0) {
        if (!askYesNo(QLatin1Char('"') + name + QStringLiteral("\"在仓库\"") + comCk_->currentText() +
                          QStringLiteral("\"中已经存在，是否要修改盘点数量?"),
                      this))
            return;
        lines_->setCurrentRow(line);
        btnModiClick();
        return;
    }
    // Stores the chosen goods and its book quantity for panelOKClick. The count is prefilled with
    // the book quantity, so Enter records a count equal to the stock.
    editing_ = false;
    editId_ = 0;
    chosenGoods_ = goods;
    chosenBook_ = Money::fromVariant(g->currentValue(QStringLiteral("kc_sl")));
    panel_->open(goods, name, book, book);
}

void TF_Kcpd_Add::btnModiClick()
{
    if (lineCount() == 0 || lines_->currentRow() < 0)
        return;
    const auto v = [this](const char* f) { return lines_->currentValue(QString::fromLatin1(f)); };
    // Edit mode keeps the line id, so panelOKClick updates that line rather than adding one.
    editing_ = true;
    editId_ = v("id").toLongLong();
    panel_->open(v("g_sn").toString(), v("g_name").toString(), Money::fromVariant(v("kc_sl")).toString(),
                 Money::fromVariant(v("pd_sl")).toString());
}

void TF_Kcpd_Add::panelOKClick()
{
    const Money counted(panel_->quantity());
    // The header note, passed through stocktakeNoteText, goes with every line added or updated.
    const QString note = stocktakeNoteText(note_->text());
    const bool ok = guarded([&] {
        Database& db = F_DataModule->db();
        if (editing_) {
            updateStocktakeLine(db, editId_, counted, note);
        } else {
            StocktakeLineEntry l;
            l.number = number();
            l.goods = chosenGoods_;
            l.warehouseSn = currentComboBoxKey(comCk_);
            l.date = date_->date().toString(QStringLiteral("yyyy-MM-dd"));
            l.counted = counted;
            l.book = chosenBook_;
            l.note = note;
            l.operatorName = operator_->text();
            // The third argument is true only for the first line of a new sheet. The number the
            // call returns replaces the label and is used by every later query and line.
            const AddedStocktakeLine added = addStocktakeLine(db, l, newSheet_ && lineCount() == 0);
            number_->setText(added.number);
        }
    });
    // On failure the panel stays open and nothing is reloaded.
    if (!ok)
        return;
    guarded([this] {
        // Reloads lines, locks warehouse and date once a line exists, then refetches the goods for
        // the current sheet.
        reloadLines();
        if (lineCount() > 0)
            lockHeader();
        reloadGoods();
    });
    panel_->hide();
}

void TF_Kcpd_Add::btnDelClick()
{
    if (lineCount() == 0 || lines_->currentRow() < 0)
        return;
    if (!askBeforeReplacing(QStringLiteral("您确定要删除当前选中的商品吗！"), this))
        return;
    const qint64 id = lines_->currentValue(QStringLiteral("id")).toLongLong();
    // Only the lines are reloaded here; the warehouse and date stay locked even if no line
    // remains.
    guarded([&] {
        deleteStocktakeLine(F_DataModule->db(), id);
        reloadLines();
    });
}

// ---------------------------------------------------------------------------

void registerStocktakeWindows()
{
    // Factories keyed by the window names that get and show use elsewhere in this file.
    WindowRegistry& r = WindowRegistry::instance();
    r.add(QStringLiteral("TF_Kcpd"), [] { return new TF_Kcpd; });
    r.add(QStringLiteral("TF_Kcpd_Cx"), [] { return new TF_Kcpd_Cx; });
    r.add(QStringLiteral("TF_Kcpd_Add"), [] { return new TF_Kcpd_Add; });
    r.add(QStringLiteral("TF_Kcpd_Pd"), [] { return new TF_Kcpd_Pd; });
}
