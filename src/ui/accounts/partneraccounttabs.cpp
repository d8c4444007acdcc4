/*
 * Builds the statement and journal tabs of the partner account window, and gives the helpers
 * (goods summary view, export menus, goods buttons, goods query) that other tabs use. Each tab is
 * registered through addTab with a page and a pointer to its QueryPanel slot; the panel itself is
 * built only when the tab is first entered or asked for (makeTab through enter, panel or made),
 * and a one-time finish callback then adds widgets that need the built panel. One partner picker
 * is shared by all tabs: it is made on first use, moved into the layout of the page that asks for
 * it, and its choice goes to the current tab's picked callback. The journal tab stays hidden until
 * openJournal shows it.
 */
#include "ui/accounts/partneraccounttabs.h"

#include "logic/accounts/partner_tabs.h"
#include "logic/core/appstate.h"
#include "logic/core/datamodule.h"
#include "ui/accounts/partneraccounts.h"
#include "ui/accounts/wlzwghs_ghsgh.h"
#include "ui/trade/docprints.h"
#include "ui/trade/docqueryviews.h"
#include "ui/trade/partnerpanel.h"
#include "ui/widgets/uiservices.h"
#include "ui/widgets/windowregistry.h"

#include <QCheckBox>
#include <QColor>
#include <QLineEdit>
#include <QTabWidget>
#include <QVBoxLayout>

using namespace querycols;
using accounttexts::u;

// Parented to the window, so Qt deletes it with the window; the side is copied once here and never
// changes.
PartnerAccountTabs::PartnerAccountTabs(TF_PartnerAccounts* window, QTabWidget* tabs)
    : QObject(window)
    , window_(window)
    , tabs_(tabs)
    , side_(window->side())
{
    // The tab picker (the partners not forbidden, shown under the active tab's name box) is
    // made when first shown.
}

PartnerPanel* PartnerAccountTabs::tabPicker()
{
    // Made once and reused by every tab, so later calls return the same panel with its own state.
    if (picker_)
        return picker_;
    PartnerPanelSpec pick = supplier() ? PartnerPanelSpec::suppliers() : PartnerPanelSpec::customers();
    pick.panelName = supplier() ? QStringLiteral("RzPanel_Ghs1") : QStringLiteral("RzPanelKh");
    pick.recentCaption.clear();
    pick.addButton = false;
    // Parented to the tab widget for now; showPicker moves it into the layout of whichever page
    // opens it.
    picker_ = new PartnerPanel(pick, tabs_);
    picker_->hide();
    picker_->setMaximumHeight(240);
    // The code is stored in the side's handoff value first, then the panel hides, then the current
    // tab's picked callback runs; a page that is not a registered tab gets nothing beyond the
    // handoff value.
    connect(picker_, &PartnerPanel::partnerChosen, this, [this](const QString& code, const QString& name) {
        (supplier() ? HandoffKey : HandoffCustomer) = code;
        picker_->hidePanel();
        if (Tab* t = tabOf(tabs_->currentWidget()); t && t->picked)
            t->picked(code, name);
    });
    return picker_;
}

// Does not create the picker; if it was never shown there is nothing to close.
void PartnerAccountTabs::closePickerQueries()
{
    if (picker_)
        picker_->closeQueries();
}

QWidget* PartnerAccountTabs::window() const { return window_; }

// Building happens here too: asking for the panel of a registered tab that was never entered
// builds it. An unregistered page gives null.
QueryPanel* PartnerAccountTabs::panel(QWidget* page) const
{
    for (const Tab& t : tabList_)
        if (t.page == page)
            return made(*t.slot);
    return nullptr;
}

// The slot is taken by reference so its address can be matched against each tab's stored slot
// pointer. The const_cast lets const getters build lazily. A null slot that belongs to no tab
// stays null.
QueryPanel* PartnerAccountTabs::made(QueryPanel* const& slot) const
{
    if (!slot) {
        auto* self = const_cast<PartnerAccountTabs*>(this);
        for (Tab& t : self->tabList_) {
            if (t.slot == &slot) {
                self->makeTab(t);
                break;
            }
        }
    }
    return slot;
}

void PartnerAccountTabs::makeTab(Tab& t)
{
    // Guards against building twice, since enter and made can both reach here.
    if (*t.slot)
        return;
    // The spec is moved out, so a tab's spec is used for one build only; the local copy is still
    // read below for keyName.
    const QueryPanelSpec spec = std::exchange(t.spec, {});
    auto* panel = new QueryPanel(t.page);
    *t.slot = panel;
    panel->build(spec);
    // Relies on addTab having given every page a QVBoxLayout; stretch 1 lets the panel take the
    // spare height.
    qobject_cast<QVBoxLayout*>(t.page->layout())->addWidget(panel, 1);
    if (auto* box = panel->findChild<QLineEdit*>(spec.keyName)) {
        // Typing a name opens the picker on the partners that match it.
        connect(box, &QLineEdit::textEdited, this, [this, page = t.page](const QString& typed) {
            showPicker(page);
            tabPicker()->filter(typed);
        });
    }
    // activePeriod_ is only set by activate on the supplier side, so panels built after activation
    // start on the same period as those built before.
    if (activePeriod_)
        panel->setPeriod(*activePeriod_);
    // Cleared before it runs, so the finish step runs once per tab.
    if (const auto finish = std::exchange(t.made, nullptr))
        finish();
}

PartnerAccountTabs::Tab* PartnerAccountTabs::tabOf(QWidget* page)
{
    for (Tab& t : tabList_)
        if (t.page == page)
            return &t;
    return nullptr;
}


// The goods query window is looked up by class name per side; it may be null, which askGoods
// treats as a refusal.
TF_PartnerGoodsQuery* PartnerAccountTabs::goodsQuery()
{
    return WindowRegistry::instance().get<TF_PartnerGoodsQuery>(supplier() ? QStringLiteral("TF_WlzwGhs_GhsGh")
                                                                           : QStringLiteral("TF_WlzwKh_Cx"));
}

// For example, keyName "tGhsName42" gives the preset button "btnMenu_tGhsName42" and the search
// button "btnSearch_tGhsName42"; the key label follows the side.
QueryPanelSpec PartnerAccountTabs::tabSpec(const QString& date1, const QString& date2, const QString& keyName) const
{
    QueryPanelSpec s;
    s.periodLabel = QStringLiteral("查询时间：");
    s.dateNames = {date1, date2};
    s.presetName = QStringLiteral("btnMenu_") + keyName;
    s.keyLabel = supplier() ? QStringLiteral("供货商名称：") : QStringLiteral("客户名称：");
    s.keyName = keyName;
    s.searchName = QStringLiteral("btnSearch_") + keyName;
    return s;
}

// at below zero appends the page; otherwise it is inserted at that index. The spec is stored in
// the tab and built later by makeTab.
void PartnerAccountTabs::addTab(const QString& objectName, const QString& caption, QueryPanelSpec spec,
                                QueryPanel** slot, const std::function<void()>& made,
                                const std::function<void()>& enter,
                                const std::function<void(const QString&, const QString&)>& picked, int at)
{
    auto* page = new QWidget(tabs_);
    page->setObjectName(objectName);
    new QVBoxLayout(page);
    spec.pickName = QStringLiteral("btnSele_") + spec.keyName;
    spec.pickHint = supplier() ? QStringLiteral("选择供货商") : QStringLiteral("选择客户");
    // The pick button of every tab opens the shared picker on that tab's own page.
    spec.pick = [this, page] { showPicker(page); };
    // Every query hides the picker; a tab's own test comes after.
    const std::function<bool()> own = spec.beforeSearch;
    // A missing own test counts as passed, so a tab without one searches after hiding the picker.
    spec.beforeSearch = [this, own] {
        hidePicker();
        return !own || own();
    };
    if (at < 0)
        tabs_->addTab(page, caption);
    else
        tabs_->insertTab(at, page, caption);
    std::function<void(const QString&, const QString&)> pick = picked;
    // The default reads *slot when the choice arrives, not now, so it reaches the panel built
    // after registration: the partner's name becomes the key and the query runs.
    if (!pick) {
        pick = [slot](const QString&, const QString& name) {
            (*slot)->setKey(name);
            (*slot)->search();
        };
    }
    tabList_.append({page, slot, enter, pick, spec, made});
}

// The print repeats the grid's columns without the note and sums quantity and total amount; the
// footer counts goods by name and sums quantity, amount and stock.
QueryViewSpec PartnerAccountTabs::goodsSummaryView(const QString& queryName, const QString& printTitle) const
{
    QueryViewSpec summary = QueryViewSpec::named(u("汇总表"), QStringLiteral("rHzb"), QStringLiteral("RzPanel_Hzb"));
    summary.main.objectName = QStringLiteral("cxGrid21");
    summary.main.queryName = queryName;
    summary.main.columns = {text("g_sn", "商品编号"),   text("g_name", "商品名称"), text("dw_name", "单位"),
                            quantity("sl", "数量"),     amount("zje", "总金额"),    quantity("g_kc", "库存数量"),
                            text("gg_name", "主演主唱"), text("color_name", "导演"), text("g_bz", "备注")};
    summary.main.footer = {FooterCell::caption(QStringLiteral("g_sn"), u("品种合计：")),
                           FooterCell::count(QStringLiteral("g_name")), quantitySum("sl"), amountSum("zje"),
                           quantitySum("g_kc")};
    QueryListPrint print = QueryListPrint::list(
        u("打印"), QStringLiteral("btnPrintHzb"), printTitle,
        {text("g_sn", "商品编号"), text("g_name", "商品名称"), text("dw_name", "单位"), quantity("sl", "数量"),
         amount("zje", "总金额"), quantity("g_kc", "库存数量"), text("gg_name", "主演主唱"), text("color_name", "导演")});
    print.rowSums = {QStringLiteral("sl"), QStringLiteral("zje")};
    print.countLine = true;
    summary.prints = {print};
    return summary;
}

void PartnerAccountTabs::addGoodsExports(const QList<QueryViewSpec*>& views, const QString& menuName,
                                         QueryPanel* const* panel)
{
    // The export menu reads *panel when clicked, so views can be set up before their panel exists.
    // Each view's query name is also kept.
    for (QueryViewSpec* v : views) {
        v->exports = {{u("导出"), QString(), QString()}};
        v->main.menuName = menuName;
        v->main.menu = {{u("导出为Excel(&E)"), QStringLiteral("btnRExport"), [panel] { (*panel)->exportList(); }}};
        keepQuery(v->main.queryName);
    }
}

QList<QueryButton> PartnerAccountTabs::goodsTabButtons(int n, const std::function<void()>& advancedSearch) const
{
    // With n = 2 the buttons are named "btn_Exit2", "btn_Prin2", "btn_Search2" and "btn_Export2";
    // exit rejects the whole window.
    const QString tail = QString::number(n);
    return {QueryButton::custom(u("退出"), QStringLiteral("btn_Exit") + tail, [this] { window_->reject(); }),
            QueryButton::print(u("打印"), QStringLiteral("btn_Prin") + tail),
            QueryButton::custom(u("高级查询"), QStringLiteral("btn_Search") + tail, advancedSearch),
            QueryButton::exportList(u("导出"), QStringLiteral("btn_Export") + tail)};
}

bool PartnerAccountTabs::askGoods(QueryPanel* panel)
{
    // Without a chosen partner the goods query is not opened at all.
    if (panel->key().isEmpty()) {
        showInfo(supplier() ? QStringLiteral("请选择供货商！") : QStringLiteral("请选择客户！"), window_);
        return false;
    }
    // HandoffPayKind is cleared before the modal dialog and read after it; only a non-empty value
    // means the dialog confirmed, and it is cleared again so the next call starts empty.
    HandoffPayKind.clear();
    TF_PartnerGoodsQuery* dialog = goodsQuery();
    if (!dialog)
        return false;
    const DateRange p = panel->period();
    dialog->setConditions(p.fromText() + QStringLiteral(" 至 ") + p.toText(), panel->key());
    execModal(dialog);
    if (HandoffPayKind.isEmpty())
        return false;
    HandoffPayKind.clear();
    return true;
}

void PartnerAccountTabs::activate()
{
    // The journal tab is hidden on every activation and shown only by openJournal.
    if (QWidget* page = journalPage())
        tabs_->setTabVisible(tabs_->indexOf(page), false);
    hidePicker();
    // The customer side leaves periods as they are; its tabs set this month on each entry instead.
    if (!supplier())
        return;
    activePeriod_ = datePresetRange(DatePreset::ThisMonth);
    // Only panels already built are updated here; later ones pick activePeriod_ up in makeTab.
    for (const Tab& t : tabList_) {
        if (t.panel())
            t.panel()->setPeriod(*activePeriod_);
    }
}

void PartnerAccountTabs::enter(QWidget* page)
{
    // The picker is hidden before the page check, so switching to any page hides it.
    hidePicker();
    Tab* t = tabOf(page);
    if (!t)
        return;
    // Building precedes the entry callback, which uses the panel.
    makeTab(*t);
    if (t->enter)
        t->enter();
}

void PartnerAccountTabs::search(QWidget* page)
{
    if (QueryPanel* p = panel(page))
        p->search();
}

void PartnerAccountTabs::openJournal(const QString& partnerName)
{
    QWidget* page = journalPage();
    // The tab must be visible before it can be made current.
    tabs_->setTabVisible(tabs_->indexOf(page), true);
    // Entering it runs its entry (an empty name, this month); then the partner's rows.
    tabs_->setCurrentWidget(page);
    // The key and query follow the entry's own empty-name search, so the partner's rows are what
    // remains shown.
    journalPanel()->setKey(partnerName);
    journal_->search();
}

void PartnerAccountTabs::showPicker(QWidget* page)
{
    tabPicker();
    // A widget has one parent, so the shared picker is moved into this page's layout unless it
    // already sits there.
    if (auto* lay = qobject_cast<QVBoxLayout*>(page->layout()); lay && picker_->parentWidget() != page)
        lay->addWidget(picker_);
    // Errors from opening are shown in the window instead of propagating; the panel is shown
    // either way.
    runGuarded([this] { picker_->open(); }, window_);
    picker_->showPanel();
}

bool PartnerAccountTabs::pickerShown() const { return picker_ && picker_->isShown(); }

void PartnerAccountTabs::hidePicker()
{
    if (picker_)
        picker_->hidePanel();
}

void PartnerAccountTabs::confirmPicker()
{
    // Creates the picker if needed, so confirming works even before it was first shown.
    runGuarded([this] { tabPicker()->confirm(); }, window_);
}

void PartnerAccountTabs::modifyPartner()
{
    runGuarded([this] { tabPicker()->modifyPartner(); }, window_);
}

// --- The statement tab --------------------------------------------------------------

void PartnerAccountTabs::buildStatementTab()
{
    const bool s = supplier();
    // The date and name box names differ per side.
    QueryPanelSpec spec = tabSpec(s ? QStringLiteral("tdate43") : QStringLiteral("tdate41"),
                                  s ? QStringLiteral("tdate44") : QStringLiteral("tdate42"),
                                  s ? QStringLiteral("tGhsName42") : QStringLiteral("tKhName4"));
    QueryViewSpec view = QueryViewSpec::named(s ? u("供货商账务") : u("客户账务信息"), QStringLiteral("rZwb"),
                                              QStringLiteral("RzPanel_Zwb"));
    view.main.objectName = QStringLiteral("cxGrid41");
    view.main.queryName = s ? QStringLiteral("Q_Ghszw") : QStringLiteral("Q_Khzw");
    keepQuery(view.main.queryName);
    const QColor red(Qt::red);
    QList<GridBand> bands;
    if (s) {
        view.main.columns = {text("ghs_name", "供货商名称"), amount("xsje", "商品销售额"),
                             amount("xsthje", "商品退货额"), amount("xshjje", "合计金额"),
                             amount("jhje", "商品进货额"), amount("ysje", "我方应付金额"),
                             amount("sfje", "我方实付金额"), amount("qkje", "未付金额")};
        // On the supplier side the footer count and every sum are drawn red.
        view.main.footer = {FooterCell::captionCount(QStringLiteral("ghs_name"), u("供货商数目：")).coloured(red)};
        for (const char* f : {"xsje", "xsthje", "xshjje", "jhje", "ysje", "sfje", "qkje"})
            view.main.footer << amountSum(f).coloured(red);
        // Only the unpaid column is drawn red; every other cell and role falls back to the grid's
        // default.
        view.main.style = [red](const TFGrid&, int, const QString& field, int role) -> QVariant {
            return field == QLatin1String("qkje") && role == Qt::ForegroundRole ? QVariant(red) : QVariant();
        };
        // The bands group the columns under a header: the partner, the sales figures and the
        // account figures.
        bands = {{u("供货商"), {QStringLiteral("ghs_name")}},
                 {u("供货商商品销售情况"), {QStringLiteral("xsje"), QStringLiteral("xsthje"), QStringLiteral("xshjje")}},
                 {u("供货商账务情况"),
                  {QStringLiteral("jhje"), QStringLiteral("ysje"), QStringLiteral("sfje"), QStringLiteral("qkje")}}};
        // The rows come from the statement function for the query's partner key and period, not
        // from the named query.
        view.main.statement = [](const QueryCriteria& c) { return supplierStatement(c.key, c.period); };
    } else {
        view.main.columns = {text("kh_name", "客户名称"),    amount("xsje", "商品消费额"),
                             amount("thje", "商品退货额"),   amount("hjje", "合计金额"),
                             amount("ysje", "我方应收金额"), amount("ssje", "我方实收金额"),
                             amount("qkje", "未收金额")};
        view.main.footer = {FooterCell::captionCount(QStringLiteral("kh_name"), u("客户数目："))};
        for (const char* f : {"xsje", "thje", "hjje", "ysje", "ssje", "qkje"})
            view.main.footer << amountSum(f);
        bands = {{u("客户"), {QStringLiteral("kh_name")}},
                 {u("客户消费商品情况"), {QStringLiteral("xsje"), QStringLiteral("thje"), QStringLiteral("hjje")}},
                 {u("客户账务情况"), {QStringLiteral("ysje"), QStringLiteral("ssje"), QStringLiteral("qkje")}}};
        view.main.statement = [](const QueryCriteria& c) { return customerStatement(c.key, c.period); };
    }
    view.main.menuName = QStringLiteral("PopupMenu_Zw");
    // Only the customer side gets the Excel item in the popup menu.
    if (!s)
        view.main.menu = {{u("导出为Excel(&E)"), QStringLiteral("btnRExport4"), [this] { statement_->exportList(); }}};

    // The print: the partner, then the sales and the account bands with their differences.
    QueryListPrint print = QueryListPrint::list(u("打印"), QStringLiteral("btnPrint4"), s ? u("供货商财务表") : u("客户财务表"));
    if (s) {
        // The printed columns drop the grid's payable column on the supplier side and relabel two
        // columns as differences.
        print.columns = {text("ghs_name", "供货商名称"), amount("xsje", "商品销售额"), amount("xsthje", "商品退货额"),
                         amount("xshjje", "相差金额"),   amount("jhje", "我方应付金额"), amount("sfje", "我方实付金额"),
                         amount("qkje", "相差金额")};
        print.bands = {{u("供货商商品销售情况"),
                        {QStringLiteral("xsje"), QStringLiteral("xsthje"), QStringLiteral("xshjje")}},
                       {u("供货商账务情况"), {QStringLiteral("jhje"), QStringLiteral("sfje"), QStringLiteral("qkje")}}};
        print.rowSums = {QStringLiteral("xsje"), QStringLiteral("xsthje"), QStringLiteral("xshjje"),
                         QStringLiteral("jhje"), QStringLiteral("sfje"), QStringLiteral("qkje")};
    } else {
        print.columns = {text("kh_name", "客户名称"),     amount("xsje", "商品销售额"),   amount("thje", "商品退货额"),
                         amount("hjje", "相差金额"),      amount("ysje", "客户应付金额"), amount("ssje", "客户实付金额"),
                         amount("qkje", "相差金额")};
        print.bands = {{u("客户消费商品情况"), {QStringLiteral("xsje"), QStringLiteral("thje"), QStringLiteral("hjje")}},
                       {u("客户账务情况"), {QStringLiteral("ysje"), QStringLiteral("ssje"), QStringLiteral("qkje")}}};
        print.rowSums = {QStringLiteral("xsje"), QStringLiteral("thje"), QStringLiteral("hjje"),
                         QStringLiteral("ysje"), QStringLiteral("ssje"), QStringLiteral("qkje")};
        print.unfiltered = true;
    }
    view.prints = {print};
    view.exports = {{u("导出"), QStringLiteral("btnExport4"), QString()}};
    spec.views = {view};
    spec.buttons = {QueryButton::custom(u("退出"), QStringLiteral("btn_Exit4"), [this] { window_->reject(); }),
                    QueryButton::print(u("打印"), QStringLiteral("btn_Prin4")),
                    QueryButton::exportList(u("导出"), QStringLiteral("btn_Export4"))};

    // Runs once, after the panel exists: bands go on the grid and the owing box is put at the top
    // of the page.
    const auto finish = [this, s, bands] {
        statement_->mainGrid(0)->setBands(bands);
        owing_ = new QCheckBox(s ? u("只显示我方存在欠款的供货商账务") : u("只显示欠款客户账户"), statement_->parentWidget());
        owing_->setObjectName(QStringLiteral("chkQk"));
        qobject_cast<QVBoxLayout*>(statement_->parentWidget()->layout())->insertWidget(0, owing_);
        connect(owing_, &QCheckBox::toggled, this, [this] { applyOwingFilter(); });
        // A query lists every partner again; the box keeps its word over the new rows.
        connect(statement_, &QueryPanel::searched, this, [this] { applyOwingFilter(); });
    };
    addTab(
        QStringLiteral("cxTab4"), s ? u("供货商账务") : u("客户账务信息"), spec, &statement_, finish,
        [this] {
            // Each entry resets to an empty key and an unchecked box; the customer side also
            // resets to this month, the supplier side keeps its period.
            if (!supplier())
                statement_->setPeriod(datePresetRange(DatePreset::ThisMonth));
            statement_->setKey(QString());
            // The signal is blocked so unchecking does not filter before the query; the searched
            // signal applies the unchecked state afterwards.
            const QSignalBlocker quiet(owing_);
            owing_->setChecked(false);
            statement_->search();
        });
}

void PartnerAccountTabs::applyOwingFilter()
{
    TFGrid* g = statementPanel()->mainGrid(0);
    // When checked, only rows whose unpaid amount is positive stay listed; a row with zero or less
    // is hidden. Unchecked clears the filter.
    g->setFilter(owing_->isChecked() ? GridFilter::single(QStringLiteral("qkje"), GridFilter::Op::Positive)
                                     : GridFilter());
}

// --- The journal tab ----------------------------------------------------------------

void PartnerAccountTabs::buildJournalTab()
{
    const bool s = supplier();
    QueryPanelSpec spec = tabSpec(s ? QStringLiteral("tdate41") : QStringLiteral("tdate51"),
                                  s ? QStringLiteral("tdate42") : QStringLiteral("tdate52"),
                                  s ? QStringLiteral("tGhsName4") : QStringLiteral("tKhName5"));
    QueryViewSpec view = QueryViewSpec::named(s ? u("我方付款明细") : u("客户回款明细"), QStringLiteral("rHkb"),
                                              QStringLiteral("RzPanel_Hkb"));
    view.main.objectName = s ? QStringLiteral("cxGrid4") : QStringLiteral("cxGrid51");
    view.main.queryName = s ? QStringLiteral("Q_Xjyh") : QStringLiteral("Q_Khhk");
    keepQuery(view.main.queryName);
    QueryListPrint print;
    if (s) {
        view.main.columns = {text("gl_djh", "单据编号"), text("xj_rq", "单据日期"), text("xj_dlx", "付款方式/类型"),
                             amount("je", "付款金额"),   text("ghs_name", "供货商名称"), text("u_name", "经办人"),
                             text("a_name", "操作员"),   text("xj_note", "备注")};
        view.main.footer = {FooterCell::caption(QStringLiteral("gl_djh"), u("记录数量：")),
                            FooterCell::count(QStringLiteral("xj_rq")), amountSum("je")};
        view.main.statement = [](const QueryCriteria& c) { return supplierPaymentJournal(c.key, c.period); };
        print = QueryListPrint::list(u("打印"), QStringLiteral("btnPrint5"), u("我方付款明细"),
                                     {text("xj_rq", "日期"), text("gl_djh", "单据编号"), text("xj_dlx", "付款方式/类型"),
                                      amount("je", "付款金额"), text("ghs_name", "供货商名称"), text("u_name", "经办人"),
                                      text("a_name", "操作员"), text("xj_note", "备注")});
        print.rowSums = {QStringLiteral("je")};
        // The first heading line shows the partner key; the second pairs the period with the print
        // time.
        print.headings = {{u("供货商名称：{{ghsName}}"), QString()},
                          {u("查询时间：{{date1}} 至 {{date2}}"), u("打印时间：{{printTime}}")}};
        print.variables = [this] {
            const QString name = journal_->key();
            // An empty key prints as every supplier.
            return QVariantMap{{QStringLiteral("ghsName"), name.isEmpty() ? u("全部供货商") : name}};
        };
    } else {
        view.main.columns = {text("djh", "单据编号"),    text("rq", "单据日期"),   text("fktype", "收款方式/类型"),
                             amount("sfje", "收款金额"), text("kh_name", "客户名称"), text("u_name", "经办人"),
                             text("a_name", "操作员"),   text("dnote", "备注")};
        view.main.footer = {FooterCell::caption(QStringLiteral("djh"), u("记录数量：")),
                            FooterCell::count(QStringLiteral("rq")), amountSum("sfje")};
        view.main.statement = [](const QueryCriteria& c) { return customerReceiptJournal(c.key, c.period); };
        print = QueryListPrint::list(u("打印"), QStringLiteral("btnPrint5"), u("客户回款明细表"),
                                     {text("djh", "单据编号"), text("rq", "日期"), text("fktype", "收款方式/类型"),
                                      amount("sfje", "收款金额"), text("kh_name", "客户名称"), text("u_name", "经办人"),
                                      text("a_name", "操作员"), text("dnote", "备注")});
        print.rowSums = {QStringLiteral("sfje")};
        print.unfiltered = true;
        print.headings = {{u("客户名称：{{khName}}"), QString()},
                          {u("查询日期：{{date1}} 至 {{date2}}"), u("打印日期：{{printTime}}")}};
        print.variables = [this] {
            const QString name = journal_->key();
            return QVariantMap{{QStringLiteral("khName"), name.isEmpty() ? u("全部客户") : name}};
        };
    }
    // Double click and the menu item open the same preview.
    view.main.doubleClick = [this] { previewJournalRow(); };
    view.main.menuName = QStringLiteral("PopupMenu_Journal");
    view.main.menu = {{u("查看单据(&Z)"), QStringLiteral("btnRChaKan5"), [this] { previewJournalRow(); }}};
    view.prints = {print};
    view.exports = {{u("导出"), QStringLiteral("btnExport5"), QString()}};
    spec.views = {view};
    const auto exit = QueryButton::custom(u("退出"), QStringLiteral("btn_Exit5"), [this] { window_->reject(); });
    // The view button's name and place differ per side: supplier buttons run exit, print, view,
    // export; customer buttons run exit, print, export, view.
    const auto view5 = QueryButton::custom(u("查看单据"), s ? QStringLiteral("btnChaKan4") : QStringLiteral("btn_ChaKan5"),
                                           [this] { previewJournalRow(); });
    spec.buttons = {exit, QueryButton::print(u("打印"), s ? QStringLiteral("btnPrin4") : QStringLiteral("btn_Prin5"))};
    if (s)
        spec.buttons << view5 << QueryButton::exportList(u("导出"), QStringLiteral("btnExport4"));
    else
        spec.buttons << QueryButton::exportList(u("导出"), QStringLiteral("btn_Export5")) << view5;

    // A query shows every row it read.
    const auto finish = [this] { connect(journal_, &QueryPanel::searched, this, [this] { journal_->mainGrid(0)->clearFilter(); }); };
    addTab(
        QStringLiteral("cxTab5"), s ? u("我方付款明细") : u("客户回款明细"), spec, &journal_, finish,
        [this] {
            if (!supplier())
                journal_->setPeriod(datePresetRange(DatePreset::ThisMonth));
            journal_->setKey(QString());
            journal_->search();
        },
        [this](const QString&, const QString& name) {
            journal_->setKey(name);
            if (supplier()) {
                // The rows listed are narrowed to the supplier; nothing is read again.
                journal_->mainGrid(0)->setFilter(
                    GridFilter::anyContains({QStringLiteral("ghs_name"), QStringLiteral("ghs_jm")}, name.trimmed()));
            } else {
                journal_->search();
            }
        });
    // The tab just appended is the journal, kept so openJournal and activate can show or hide it.
    journalPage_ = tabList_.constLast().page;
    tabs_->setTabVisible(tabs_->indexOf(journalPage_), false);
}

void PartnerAccountTabs::previewJournalRow()
{
    TFGrid* g = journalPanel()->mainGrid(0);
    // Nothing happens with an empty grid or no current row.
    if (g->rowCount() == 0 || g->currentRow() < 0)
        return;
    const auto value = [g](const char* field) { return g->currentValue(QString::fromLatin1(field)).toString(); };
    AccountRowPrint row;
    row.operatorName = value("a_name");
    row.handlerName = value("u_name");
    row.warehouseName = value("ck_name");
    std::optional<DocumentPrint> print;
    if (supplier()) {
        row.number = value("gl_djh");
        row.partnerSn = value("ghs_sn");
        row.date = value("xj_rq");
        row.note = value("xj_note");
        row.method = value("xj_dlx");
        // The partner's serial is handed off before the print is built.
        HandoffKey = row.partnerSn;
        // The money the journal row moved: paid out is stored negative.
        const Money moved = -Money::fromVariant(g->currentValue(QStringLiteral("je")));
        // On a failed build the error is shown and no preview opens.
        if (!runGuarded([&] { print = journalRowPrint(F_DataModule->db(), row, moved); }, window_))
            return;
    } else {
        row.number = value("djh");
        row.partnerSn = value("kh_sn");
        row.date = value("rq");
        row.note = value("dnote");
        row.method = value("fktype");
        // The customer print takes its payable and paid amounts from the row itself.
        row.payable = Money::fromVariant(g->currentValue(QStringLiteral("yfje")));
        row.paid = Money::fromVariant(g->currentValue(QStringLiteral("sfje")));
        HandoffCustomer = row.partnerSn;
        if (!runGuarded([&] { print = accountRowPrint(F_DataModule->db(), row); }, window_))
            return;
    }
    // An empty result, with no error raised, previews nothing.
    if (print)
        print->report().preview(window_);
}
