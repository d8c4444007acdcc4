/*
 * Builds the day's reminder window: three query panels in tabs, a footer with row counts and a
 * start-up switch, and a customer picker tied to the collection tab. Each panel builds its SQL
 * through a statement lambda that reads the window's state (customer_, kept_, the warehouse combo)
 * at search time. formShow resets every panel, runs all three searches and chooses the tab to
 * show. tabChanged re-searches the goods and stock tabs when they are switched to, and done saves
 * the switch and closes the three named queries. Edits go through the Sjtxgl dialogs, fetched from
 * the window registry, and the affected list is reopened afterwards.
 */
#include "ui/statistics/sjtx.h"

#include "logic/base/clock.h"
#include "logic/core/datamodule.h"
#include "logic/statistics/day_reminders.h"
#include "logic/stock/stock_alarm.h"
#include "ui/blocks/combos.h"
#include "ui/blocks/datepresetmenu.h"
#include "ui/blocks/pickerpanel.h"
#include "ui/blocks/querypanel.h"
#include "ui/statistics/sjtxgl.h"
#include "ui/trade/docqueryviews.h"
#include "ui/widgets/displayformat.h"
#include "ui/widgets/uiservices.h"
#include "ui/widgets/windowregistry.h"

#include <QBoxLayout>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QTabWidget>
#include <QToolButton>

using namespace querycols;

namespace {

// A footer sum for field, drawn red. format defaults to amounts; the stock tab passes an empty
// format for its quantity sum.
FooterCell redSum(const char* field, const QString& format = fmt::Amount)
{
    return FooterCell::sum(QLatin1String(field), format).coloured(Qt::red);
}

// The named queries behind the three grids. done() closes each one by name, and btnModi1Click
// looks up the edited sale in CollectionQuery.
const QString CollectionQuery = QStringLiteral("Q_Sjtx1");
const QString StockQuery = QStringLiteral("Q_Sjtx2");
const QString GoodsQuery = QStringLiteral("Q_Sjtx3");

// A one-day period from today to today, used to reset the collection and goods tabs.
DateRange todayRange()
{
    return {Clock::today(), Clock::today()};
}

// The stock alarm's print: no period, the warehouse shown.
QString stockLayout()
{
    // stockReport fills {{ckName}} and {{printDate}} with setVariable. The {{#columns}}, {{#rows}}
    // and {{#cells}} sections take the table it passes to setTable.
    return QStringLiteral(
        "<html><body>"
        "<p align=\"center\" style=\"font-size:16pt; font-weight:bold;\">库存报警商品</p>"
        "<table width=\"100%\"><tr><td>当前仓库：{{ckName}}</td><td align=\"right\">打印日期：{{printDate}}</td></tr></table>"
        "<table width=\"100%\" border=\"1\" cellspacing=\"0\" cellpadding=\"3\" "
        "style=\"border-collapse:collapse; border-color:#000000; border-style:solid;\">"
        "<thead><tr>{{#columns}}<th align=\"center\">{{caption}}</th>{{/columns}}</tr></thead>"
        "{{#rows}}<tr>{{#cells}}<td align=\"{{align}}\">{{text}}</td>{{/cells}}</tr>{{/rows}}"
        "</table></body></html>");
}

QList<GridColumn> goodsColumns()
{
    // The leading goods columns shared by the goods grid, the stock grid and the stock print. Each
    // caller appends its own columns after these.
    return {text("g_sn", "商品编号"), text("g_name", "商品名称", 180), text("dw_name", "单位"),
            text("gg_name", "规格型号"), text("color_name", "颜色")};
}

} // namespace

TF_Sjtx::TF_Sjtx(QWidget* parent)
    : TFDialog(parent)
    , prints_({DocKind::Sale}, DeskPrintOptions{false, true, false})
{
    setObjectName(QStringLiteral("TF_Sjtx"));
    setWindowTitle(QStringLiteral("今日事件提醒"));
    auto* root = new QVBoxLayout(this);
    tabs_ = new QTabWidget(this);
    tabs_->setObjectName(QStringLiteral("cxPageControl1"));
    root->addWidget(tabs_, 1);
    // The panels are appended in Tab enum order, because every
    // panels_.at(CollectionTab/GoodsTab/StockTab) lookup depends on it. Reordering them would send
    // commands and searches to the wrong list.
    panels_ << buildCollectionTab() << buildGoodsTab() << buildStockTab();
    // The period menus group their presets as the statistics windows' do.
    for (QueryPanel* p : std::as_const(panels_))
        separateDatePresets(p->presetMenu());
    // The tabs are added in the same order, so a tab index equals its Tab value. formShow and
    // tabChanged depend on this.
    tabs_->addTab(panels_.at(CollectionTab), QStringLiteral("我方收款提醒"));
    tabs_->addTab(panels_.at(GoodsTab), QStringLiteral("商品事件提醒"));
    tabs_->addTab(panels_.at(StockTab), QStringLiteral("商品库存量报警"));

    // The footer: the three counts and the start-up switch.
    auto* foot = new QHBoxLayout;
    const char* captions[] = {"我方收款提醒：", "商品事件提醒：", "商品库存量报警："};
    // counts_ is filled in Tab order too, so counts_.at(tab) is that tab's count label.
    for (int i = 0; i < 3; ++i) {
        foot->addWidget(new QLabel(QString::fromUtf8(captions[i]), this));
        auto* l = new QLabel(QStringLiteral("0 条"), this);
        l->setObjectName(QStringLiteral("lCount%1").arg(i + 1));
        foot->addWidget(l);
        foot->addSpacing(16);
        counts_ << l;
    }
    foot->addStretch();
    chkDisp_ = new QCheckBox(QStringLiteral("程序启动时不再弹出本窗口"), this);
    chkDisp_->setObjectName(QStringLiteral("chkDisp"));
    foot->addWidget(chkDisp_);
    root->addLayout(foot);

    // The customer picker of the collection tab.
    PickerPanelSpec k = PickerPanelSpec::customers(QStringLiteral("RzPanel_Kh"));
    k.columns = {text("kh_sn", "编号", 80), text("kh_name", "客户名称", 180), text("kh_lxr", "联系人"),
                 text("kh_tele", "联系电话"), text("kh_address", "联系地址", 180)};
    k.allCaption = QStringLiteral("查询全部客户");
    k.allName = QStringLiteral("chkAll");
    k.allText = QStringLiteral("全部客户");
    k.size = QSize(640, 260);
    // The picker opens at 640×260 and lists customers with a "全部客户" choice. Its open and close are
    // driven by formShow and done.
    picker_ = new PickerPanel(k, this);
    QueryPanel* c = panels_.at(CollectionTab);
    // btnKh and tkh are made by buildCollectionTab's spec (the controls callback and keyName), so
    // findChild can only find them now, after the panel is built. The picker is attached with no
    // button of its own; the handler below opens it instead.
    auto* button = c->findChild<QToolButton*>(QStringLiteral("btnKh"));
    picker_->attach(c->findChild<QLineEdit*>(QStringLiteral("tkh")), nullptr);
    // The button unticks "查询全部客户" and shows the panel.
    connect(button, &QToolButton::clicked, this, [this] {
        // The untick happens with the box's signals blocked, so whatever listens to that box does
        // not react to this programmatic change.
        if (QCheckBox* all = picker_->allBox()) {
            const QSignalBlocker quiet(all);
            all->setChecked(false);
        }
        picker_->showPanel();
    });
    // Picking a customer stores its kh_sn and searches at once. The statement lambda reads
    // customer_, never the text shown in tkh.
    connect(picker_, &PickerPanel::picked, this, [this] {
        customer_ = picker_->value(QStringLiteral("kh_sn")).toString();
        panels_.at(CollectionTab)->search();
    });
    // Choosing all customers empties customer_, so the next collection search runs with an empty
    // customer key.
    connect(picker_, &PickerPanel::allChosen, this, [this] {
        customer_.clear();
        panels_.at(CollectionTab)->search();
    });
    // Connected only after the three tabs exist. addTab's first currentChanged during construction
    // therefore never reaches tabChanged.
    connect(tabs_, &QTabWidget::currentChanged, this, &TF_Sjtx::tabChanged);
    resize(1000, 620);
}

TFGrid* TF_Sjtx::grid(int tab) const
{
    return panels_.at(tab)->mainGrid();
}

QString TF_Sjtx::countText(int tab) const
{
    return counts_.at(tab)->text();
}

// ---------------------------------------------------------------------------
// The tabs

QueryPanel* TF_Sjtx::buildCollectionTab()
{
    auto* panel = new QueryPanel(this);
    QueryPanelSpec s;
    s.periodLabel = QStringLiteral("提醒日期：");
    s.presetName = QStringLiteral("btnMenu1");
    s.keyLabel = QStringLiteral("客户名称：");
    s.keyName = QStringLiteral("tkh");
    s.keyHint = QStringLiteral("点击右边按钮选择客户");
    // Adds the "…" button after the key box. The constructor finds it by its name "btnKh".
    s.controls = [](QWidget* parent, QHBoxLayout* row) {
        auto* b = new QToolButton(parent);
        b->setObjectName(QStringLiteral("btnKh"));
        b->setText(QStringLiteral("…"));
        row->addWidget(b);
    };
    s.searchName = QStringLiteral("btnSearch1");

    QueryViewSpec v = QueryViewSpec::named(QStringLiteral("我方收款提醒"), QString(), QStringLiteral("RzPanel_Sk"));
    v.main.objectName = QStringLiteral("cxGrid1");
    v.main.queryName = CollectionQuery;
    v.main.columns = {text("kh_name", "客户名称", 160), text("gl_djh", "单据号", 130), text("ls_xsrq", "开单日期"),
                      amount("yfje", "应收金额"), amount("ls_sfje", "实收金额"), amount("ls_yhje", "优惠金额"),
                      amount("wfje", "欠款金额"), text("u_name", "经办人"), text("ls_ckrq", "提醒日期"),
                      text("ls_note", "备注", 160)};
    // The footer counts rows under the customer column and sums the four money columns in red.
    v.main.footer = {FooterCell::captionCount(QStringLiteral("kh_name"), QStringLiteral("单据合计：")),
                     redSum("yfje"), redSum("ls_sfje"), redSum("ls_yhje"), redSum("wfje")};
    // Only the owed amount's text is coloured red. Every other field and role gets a null QVariant
    // and keeps the grid's default look.
    v.main.style = [](const TFGrid&, int, const QString& field, int role) -> QVariant {
        return field == QLatin1String("wfje") && role == Qt::ForegroundRole ? QVariant(QColor(Qt::red)) : QVariant();
    };
    // A search forgets the sales kept after a date change; the typed customer text is not used.
    v.main.statement = [this](const QueryCriteria& c) {
        kept_.clear();
        return collectionRemindersStatement(c.period, customer_);
    };
    // The right-click menu repeats the buttons' commands; export and print act on this tab's
    // panel.
    v.main.menu = {{QStringLiteral("修改(&X)"), QStringLiteral("btnRModi1"), [this] { btnModi1Click(); }},
                   {QStringLiteral("查看单据(&Y)"), QStringLiteral("btnRChakan"), [this] { btnChakanClick(); }},
                   {QStringLiteral("导出到Excel(&E)"), QStringLiteral("btnRExport1"),
                    [this] { panels_.at(CollectionTab)->exportList(); }},
                   {QStringLiteral("打印(&Z)"), QStringLiteral("btnRPrin1"),
                    [this] { panels_.at(CollectionTab)->printList(); }}};
    // The printed list leaves out the remark column and numbers its rows.
    QueryListPrint p = QueryListPrint::list(
        QStringLiteral("打印"), QStringLiteral("btnPrin1"), QStringLiteral("我方收款提醒"),
        {text("kh_name", "客户名称"), text("gl_djh", "单据号"), text("ls_xsrq", "开单日期"), amount("yfje", "应收金额"),
         amount("ls_sfje", "实收金额"), amount("ls_yhje", "优惠金额"), amount("wfje", "欠款金额"),
         text("u_name", "经办人"), text("ls_ckrq", "提醒日期")});
    p.numbered = true;
    // Only these four money columns are summed on the print.
    p.rowSums = {QStringLiteral("yfje"), QStringLiteral("ls_sfje"), QStringLiteral("ls_yhje"), QStringLiteral("wfje")};
    p.periodCaption = QStringLiteral("提醒日期：");
    v.prints = {p};
    v.exports = {{QStringLiteral("导出"), QStringLiteral("btnExport1"), QString()}};
    s.views = {v};
    // The buttons reuse the same commands as the menu, so both paths behave alike.
    s.buttons = {QueryButton::custom(QStringLiteral("查看单据"), QStringLiteral("btnChakan"),
                                     [this] { btnChakanClick(); }),
                 QueryButton::custom(QStringLiteral("修改"), QStringLiteral("btnModi1"), [this] { btnModi1Click(); }),
                 QueryButton::exportList(QStringLiteral("导出"), QStringLiteral("btnExport1")),
                 QueryButton::print(QStringLiteral("打印"), QStringLiteral("btnPrin1")),
                 QueryButton::custom(QStringLiteral("退出"), QStringLiteral("btnExit1"), [this] { reject(); })};
    panel->build(s);
    return panel;
}

QueryPanel* TF_Sjtx::buildGoodsTab()
{
    auto* panel = new QueryPanel(this);
    QueryPanelSpec s;
    s.periodLabel = QStringLiteral("提醒日期：");
    // The goods and stock tabs name their date boxes explicitly; the stock tab later finds
    // "tdate5" and "tdate6" by these names to hide them.
    s.dateNames = {QStringLiteral("tdate3"), QStringLiteral("tdate4")};
    s.presetName = QStringLiteral("btnMenu2");
    s.keyLabel = QStringLiteral("输入商品或事件信息进行查询：");
    s.keyName = QStringLiteral("tkey1");
    s.searchName = QStringLiteral("btnSearch2");

    QueryViewSpec v = QueryViewSpec::named(QStringLiteral("商品事件提醒"), QString(), QStringLiteral("RzPanel_Tx"));
    v.main.objectName = QStringLiteral("cxGrid3");
    v.main.queryName = GoodsQuery;
    v.main.columns = goodsColumns();
    v.main.columns << text("tx_sj", "提醒时间", 120) << text("txdx", "提醒对象") << text("tx_note", "提醒内容", 240);
    v.main.footer = {FooterCell::caption(QStringLiteral("g_sn"), QStringLiteral("记录数：")),
                     FooterCell::count(QStringLiteral("g_name"))};
    // The key box text, the period and today's date go to goodsRemindersStatement. The statement
    // does not depend on window state, so it needs no capture.
    v.main.statement = [](const QueryCriteria& c) {
        return goodsRemindersStatement(c.key, c.period, Clock::today());
    };
    // The print takes the grid's full column list, including the three reminder columns appended
    // above.
    QueryListPrint p = QueryListPrint::list(QStringLiteral("打印"), QStringLiteral("btnPrin2"),
                                            QStringLiteral("商品事件提醒记录"), v.main.columns);
    p.numbered = true;
    p.periodCaption = QStringLiteral("提醒日期：");
    v.prints = {p};
    v.exports = {{QStringLiteral("导出"), QStringLiteral("btnExport2"), QString()}};
    s.views = {v};
    s.buttons = {QueryButton::custom(QStringLiteral("增加"), QStringLiteral("btnAdd"), [this] { btnAddClick(); }),
                 QueryButton::custom(QStringLiteral("修改"), QStringLiteral("btnModi2"), [this] { btnModi2Click(); }),
                 QueryButton::custom(QStringLiteral("删除"), QStringLiteral("btnDel"), [this] { btnDelClick(); }),
                 QueryButton::exportList(QStringLiteral("导出"), QStringLiteral("btnExport2")),
                 QueryButton::print(QStringLiteral("打印"), QStringLiteral("btnPrin2")),
                 QueryButton::custom(QStringLiteral("退出"), QStringLiteral("btnExit2"), [this] { reject(); })};
    panel->build(s);

    // "增加" needs no row, so this menu is the window's own.
    auto* menu = new QMenu(this);
    menu->setObjectName(QStringLiteral("PopupMenu2"));
    // needsRow marks the items that act on a row. It is stored on each action as a property and
    // read back each time the menu pops up.
    struct Item {
        const char* caption;
        const char* name;
        bool needsRow;
        std::function<void()> run;
    };
    const QList<Item> items = {{"增加(&W)", "btnRAdd", false, [this] { btnAddClick(); }},
                               {"修改(&X)", "btnRModi2", true, [this] { btnModi2Click(); }},
                               {"删除(&Y)", "btnRDel", true, [this] { btnDelClick(); }},
                               {"导出到Excel(&E)", "btnRExport2", true, [this] { panels_.at(GoodsTab)->exportList(); }},
                               {"打印(&Z)", "btnRPrin2", true, [this] { panels_.at(GoodsTab)->printList(); }}};
    for (const Item& item : items) {
        QAction* a = menu->addAction(QString::fromUtf8(item.caption));
        a->setObjectName(QLatin1String(item.name));
        a->setProperty("needsRow", item.needsRow);
        connect(a, &QAction::triggered, this, item.run);
    }
    TFGrid* g = panel->mainGrid();
    // Enabling is recomputed at every popup. With 0 rows, every action whose needsRow is true is
    // disabled and only "增加" stays usable. With 1 or more rows, all five are enabled.
    connect(g, &TFGrid::contextMenuRequested, this, [g, menu](const QPoint& at) {
        for (QAction* a : menu->actions())
            a->setEnabled(g->rowCount() > 0 || !a->property("needsRow").toBool());
        menu->popup(at);
    });
    return panel;
}

QueryPanel* TF_Sjtx::buildStockTab()
{
    auto* panel = new QueryPanel(this);
    QueryPanelSpec s;
    // The stock list has no period, so the period label and its "to" text are emptied before
    // build.
    s.periodLabel.clear();
    s.periodTo.clear();
    s.dateNames = {QStringLiteral("tdate5"), QStringLiteral("tdate6")};
    s.presetName = QStringLiteral("btnMenu3");
    s.keyLabel = QStringLiteral("输入商品相关信息进行查询：");
    s.keyName = QStringLiteral("tkey2");
    // comCk_ only exists once panel->build(s) runs this callback. That is why the connect to it
    // further down must come after build.
    s.controls = [this](QWidget* parent, QHBoxLayout* row) {
        row->addWidget(new QLabel(QStringLiteral("当前仓库："), parent));
        comCk_ = new QComboBox(parent);
        comCk_->setObjectName(QStringLiteral("comCk"));
        comCk_->setMinimumWidth(140);
        row->addWidget(comCk_);
    };
    s.searchName = QStringLiteral("btnSearch3");

    QueryViewSpec v = QueryViewSpec::named(QStringLiteral("商品库存量报警"), QString(), QStringLiteral("RzPanel_Kc"));
    v.main.objectName = QStringLiteral("cxGrid2");
    v.main.queryName = StockQuery;
    v.main.columns = goodsColumns();
    v.main.columns << quantity("kc", "当前库存") << quantity("g_zdkc", "最低库存");
    v.main.footer = {FooterCell::caption(QStringLiteral("g_sn"), QStringLiteral("商品合计：")),
                     FooterCell::count(QStringLiteral("g_name")), redSum("kc", QString())};
    // The period is ignored. warehouseKey() gives an empty key for "所有仓库".
    v.main.statement = [this](const QueryCriteria& c) { return stockAlarmStatement(c.key, warehouseKey()); };
    v.main.menu = {{QStringLiteral("导出到Excel(&E)"), QStringLiteral("btnRExport3"),
                    [this] { panels_.at(StockTab)->exportList(); }},
                   {QStringLiteral("打印(&Z)"), QStringLiteral("btnRPrin3"),
                    [this] { panels_.at(StockTab)->printList(); }}};
    // This print is a command rather than the standard list print: it previews stockReport(),
    // whose layout shows the chosen warehouse.
    v.prints = {QueryListPrint::command(QStringLiteral("打印"), QStringLiteral("btnPrin3"), [this] {
        guarded([this] { stockReport().preview(this); });
    })};
    v.exports = {{QStringLiteral("导出"), QStringLiteral("btnExport3"), QString()}};
    s.views = {v};
    s.buttons = {QueryButton::exportList(QStringLiteral("导出"), QStringLiteral("btnExport3")),
                 QueryButton::print(QStringLiteral("打印"), QStringLiteral("btnPrin3")),
                 QueryButton::custom(QStringLiteral("退出"), QStringLiteral("btnExit3"), [this] { reject(); })};
    panel->build(s);
    // This list has no period: the panel's date boxes and presets stay hidden.
    for (const char* name : {"tdate5", "tdate6"})
        if (auto* d = panel->findChild<QDateEdit*>(QLatin1String(name)))
            d->hide();
    if (auto* b = panel->findChild<QToolButton*>(QStringLiteral("btnMenu3")))
        b->hide();
    // Changing the warehouse searches again. filling_ suppresses this while refillWarehouses
    // repopulates the combo and resets it to index 0; callers run one search themselves
    // afterwards.
    connect(comCk_, &QComboBox::currentIndexChanged, this, [this] {
        if (!filling_)
            panels_.at(StockTab)->search();
    });
    return panel;
}

TFReport TF_Sjtx::stockReport() const
{
    TFReport rep(F_DataModule->path(QStringLiteral("report")), QString(), stockLayout());
    rep.setPageNumbers(true);
    rep.setVariable(QStringLiteral("printDate"), Clock::todayText());
    rep.setVariable(QStringLiteral("ckName"), comCk_->currentText());
    QList<GridColumn> columns = goodsColumns();
    // The print captions the minimum column "库存下限", where the grid says "最低库存".
    columns << quantity("kc", "当前库存") << quantity("g_zdkc", "库存下限");
    // The report takes the stock grid's rows as currently shown, so it matches the last search.
    rep.setTable(grid(StockTab)->shownTable(columns));
    return rep;
}

QString TF_Sjtx::warehouseKey() const
{
    const QString key = currentComboBoxKey(comCk_);
    // The all-warehouse choice is recognised by its EveryoneTarget key and turned into an empty
    // key for stockAlarmStatement.
    return key == EveryoneTarget ? QString() : key;
}

void TF_Sjtx::refillWarehouses()
{
    // Held true across the refill and the reset to index 0, so neither triggers the combo's search
    // handler.
    filling_ = true;
    guarded([this] {
        fillCxComboBoxKeyed(F_DataModule->db(), comCk_, QStringLiteral("jxc_ckxx"), QStringLiteral("ck_name"),
                            QStringLiteral("ck_sn"), QStringLiteral("id"), QStringLiteral("所有仓库"));
    });
    comCk_->setCurrentIndex(0);
    filling_ = false;
}

// ---------------------------------------------------------------------------
// Activation, tabs and closing

void TF_Sjtx::formShow()
{
    // While opening_ is set, tabChanged returns early. Otherwise the setCurrentIndex calls below
    // would re-search the goods and stock tabs and reset their keys mid-way.
    opening_ = true;
    // Unticked first, so the box shows unticked if reading the stored setting fails.
    chkDisp_->setChecked(false);
    guarded([this] { chkDisp_->setChecked(reminderPopupOff(F_DataModule->db())); });
    tabs_->setCurrentIndex(CollectionTab);
    panels_.at(CollectionTab)->setPeriod(todayRange());
    panels_.at(CollectionTab)->setKey(QString());
    customer_.clear();
    // The picker is opened (its customer data loaded) but left hidden until the "…" button is
    // pressed.
    guarded([this] { picker_->open(); });
    picker_->hidePanel();
    refillWarehouses();
    panels_.at(StockTab)->setKey(QString());
    panels_.at(GoodsTab)->setPeriod(todayRange());
    // All three searches finish before the counts are read, so each grid's rowCount reflects this
    // showing.
    for (QueryPanel* p : panels_)
        p->search();
    for (QLabel* l : counts_)
        l->setText(QStringLiteral("0 条"));
    // The first tab with rows comes to the front, in the order collection, goods, stock.
    for (int tab : {StockTab, GoodsTab, CollectionTab}) {
        const int rows = grid(tab)->rowCount();
        if (rows > 0) {
            counts_.at(tab)->setText(QStringLiteral("%1 条").arg(rows));
            tabs_->setCurrentIndex(tab);
        }
    }
    opening_ = false;
}

void TF_Sjtx::tabChanged(int tab)
{
    if (opening_)
        return;
    picker_->hidePanel();
    // Only the goods and stock tabs are reset and re-searched on a switch. The collection tab
    // keeps its period, customer and any kept sales.
    if (tab == GoodsTab) {
        panels_.at(GoodsTab)->setPeriod(todayRange());
        panels_.at(GoodsTab)->setKey(QString());
        panels_.at(GoodsTab)->search();
    } else if (tab == StockTab) {
        refillWarehouses();
        panels_.at(StockTab)->setKey(QString());
        panels_.at(StockTab)->search();
    }
}

void TF_Sjtx::done(int result)
{
    // The tick is read before the dialog closes and is stored on every close, whatever result is
    // given.
    const bool off = chkDisp_->isChecked();
    guarded([off] { setReminderPopupOff(F_DataModule->db(), off); });
    picker_->close();
    // Closing the named queries makes the next showing run them afresh through formShow's
    // searches.
    for (const QString& name : {CollectionQuery, StockQuery, GoodsQuery})
        F_DataModule->query(name).close();
    TFDialog::done(result);
}

// ---------------------------------------------------------------------------
// Commands

void TF_Sjtx::btnChakanClick()
{
    TFGrid* g = grid(CollectionTab);
    // With an empty list the preview gets an empty number instead of a read from a missing row.
    const QString number = g->rowCount() > 0 ? g->currentValue(QStringLiteral("gl_djh")).toString() : QString();
    prints_.preview(this, number);
}

void TF_Sjtx::btnModi1Click()
{
    TFGrid* g = grid(CollectionTab);
    // Needs a focused row. rowCount 0 or currentRow -1 returns without opening the dialog.
    if (g->rowCount() == 0 || g->currentRow() < 0)
        return;
    // get returns null when no such window is registered, and then nothing happens.
    auto* dlg = WindowRegistry::instance().get<TF_Sjtxgl_Modi1>(QStringLiteral("TF_Sjtxgl_Modi1"));
    if (!dlg)
        return;
    const int row = g->currentRow();
    QVariantMap sale;
    // The sale's id and its displayed values are copied for TF_Sjtxgl_Modi1. That dialog writes
    // the new date using this id.
    for (const char* field : {"id", "gl_djh", "ls_xsrq", "kh_name", "yfje", "ls_sfje", "ls_yhje", "wfje", "ls_ckrq"})
        sale.insert(QLatin1String(field), g->value(row, QLatin1String(field)));
    dlg->setSale(sale);
    if (execModal(dlg) != QDialog::Accepted)
        return;
    // The sale stays in the list with its new date until the next search.
    const qint64 id = sale.value(QStringLiteral("id")).toLongLong();
    // Each id is added once. kept_ grows across several date changes until the next search clears
    // it.
    if (!kept_.contains(id))
        kept_ << id;
    QueryPanel* p = panels_.at(CollectionTab);
    const QList<qint64> keep = kept_;
    // The main query is reopened directly instead of through search(). search would run the
    // statement lambda, which clears kept_ and would drop the sale whose date just moved out of
    // the period.
    p->openMain(0, collectionRemindersStatement(p->period(), customer_, keep));
    // locate gives the row of that id, or a negative value if it is absent. The edited sale gets
    // the focus back only when it is found.
    const int at = F_DataModule->query(CollectionQuery).locate(QStringLiteral("id"), id);
    if (at >= 0)
        g->setCurrentRow(at);
}

void TF_Sjtx::reopenGoods()
{
    panels_.at(GoodsTab)->reload();
}

void TF_Sjtx::btnAddClick()
{
    // Does nothing when the add dialog is not registered.
    if (!WindowRegistry::instance().has(QStringLiteral("TF_Sjtxgl_Add")))
        return;
    WindowRegistry::instance().show(QStringLiteral("TF_Sjtxgl_Add"));
    // The goods list is reloaded afterwards to pick up any new rule.
    reopenGoods();
}

void TF_Sjtx::btnModi2Click()
{
    TFGrid* g = grid(GoodsTab);
    // Like the collection edit, this needs a focused row, or nothing opens.
    if (g->rowCount() == 0 || g->currentRow() < 0)
        return;
    auto* dlg = WindowRegistry::instance().get<TF_Sjtxgl_Modi>(QStringLiteral("TF_Sjtxgl_Modi"));
    if (!dlg)
        return;
    const int row = g->currentRow();
    QVariantMap rule;
    for (const char* field : {"id", "g_sn", "g_name", "tx_note", "tx_fs", "tx_sj", "txdx"})
        rule.insert(QLatin1String(field), g->value(row, QLatin1String(field)));
    dlg->setReminder(rule);
    // The list is reloaded whether the dialog was accepted or cancelled.
    execModal(dlg);
    reopenGoods();
}

void TF_Sjtx::btnDelClick()
{
    TFGrid* g = grid(GoodsTab);
    if (g->rowCount() == 0 || g->currentRow() < 0)
        return;
    // The confirmation is asked first; answering no leaves the rule untouched.
    if (!askBeforeReplacing(QStringLiteral("您确定要删除该提醒信息吗！"), this))
        return;
    const qint64 id = g->currentValue(QStringLiteral("id")).toLongLong();
    // The rule is deleted by its id, and the list reloads afterwards either way.
    guarded([id] { deleteGoodsReminder(F_DataModule->db(), id); });
    reopenGoods();
}
