/*
 * Builds the partner-account window for both sides, supplier and customer, from one constructor:
 * SideNames holds every caption and object name that differs, and side_ selects a set through
 * names(). The first tab is a QueryPanel with a ledger grid. Each search, filter or row change
 * runs loadDetail, which opens the document's goods lines and payment history in two side grids.
 * The row actions put the partner code into a Handoff global, then open other windows by class
 * name through the WindowRegistry and rerun the ledger afterwards. The partner picker is built on
 * first use, and the remaining tabs belong to the side's account-tabs object.
 */
#include "ui/accounts/partneraccounts.h"

#include "logic/accounts/document_deletion.h"
#include "logic/core/appstate.h"
#include "logic/core/datamodule.h"
#include "logic/core/lookups.h"
#include "logic/core/rights.h"
#include "logic/trade/whole_return.h"
#include "ui/accounts/partneraccounttabs.h"
#include "ui/accounts/settlementwindow.h"
#include "ui/trade/docprints.h"
#include "ui/trade/docqueryviews.h"
#include "ui/trade/partnerpanel.h"
#include "ui/trade/returnwindow.h"
#include "ui/widgets/uiservices.h"
#include "ui/widgets/windowregistry.h"

#include <QAction>
#include <QCheckBox>
#include <QCursor>
#include <QLineEdit>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSplitter>
#include <QTabWidget>
#include <QVBoxLayout>

using namespace querycols;
using accounttexts::u;

namespace {

// The names that differ between the two sides.
struct SideNames {
    // Each field is a literal that u() turns into a QString where it is used.
    const char* caption;
    const char* tab;
    const char* keyLabel;
    const char* keyName;
    const char* searchName;
    const char* ledgerGrid;
    const char* ledgerQuery;
    const char* linesGrid;
    const char* linesQuery;
    const char* paymentsGrid;
    const char* paymentsQuery;
    const char* paymentsTab;
    const char* paymentAmount;
    const char* detailLabel;
    const char* payCaption;
    const char* payable;
    const char* paid;
    const char* partnerCaption;
    const char* documentPrefix;
    const char* listTitle;
    const char* settlement;
    const char* chooser;
    const char* deletion;
    const char* returnWindow;
};

// The initializer is positional, so its order must match the SideNames fields exactly: for example
// the fourth value, "tGhsName", is keyName.
constexpr SideNames SupplierNames{"往来账务(供货商)", "供货商所有单据", "供货商名称：", "tGhsName", "btnSearch2",
                                  "cxGrid1View", "Q_GhsDJ", "cxGrid11View", "Q_GoodsList", "cxGrid12View",
                                  "Q_GhsDjFk", "单据的付款信息", "付款金额", "ghsmsg", "我方付款", "应付金额",
                                  "实付金额", "供货商名称", "CJ", "供货商往来账务", "TF_WlzwGhs_FuKuan",
                                  "TF_WlzwGhs_FK1", "TF_WlzwGhs_Dele", "TF_Cgth"};
// documentPrefix here is "XS" against the supplier's "CJ"; loadDetail, payClick and
// wholeReturnClick compare document numbers with it.
constexpr SideNames CustomerNames{"往来账务(客户)", "客户所有单据", "客户名称：", "tKhName1", "btnSearch1",
                                  "cxGrid11View", "Q_KhDj", "cxGrid12View", "Q_KhDjList", "cxGrid13View",
                                  "Q_KhDjFk", "单据的收款信息", "收款金额", "khmsg", "我方收款", "应收金额",
                                  "实收金额", "客户名称", "XS", "往来账务", "TF_WlzwKh_SK", "TF_Wlzwkh_Skfs",
                                  "TF_Wlzwkh_Dele", "TF_Xsth"};

// Any side other than Supplier gets the customer names.
const SideNames& names(PartnerSide side) { return side == PartnerSide::Supplier ? SupplierNames : CustomerNames; }

} // namespace

TF_PartnerAccounts::TF_PartnerAccounts(PartnerSide side, QWidget* parent) : TFDialog(parent), side_(side)
{
    const SideNames& n = names(side);
    setObjectName(supplier() ? QStringLiteral("TF_WlzwGhs") : QStringLiteral("TF_WlzwKh"));
    setWindowTitle(u(n.caption));
    auto* lay = new QVBoxLayout(this);
    tabs_ = new QTabWidget(this);
    tabs_->setObjectName(QStringLiteral("cxPage"));
    lay->addWidget(tabs_);

    auto* tab = new QWidget(tabs_);
    tab->setObjectName(QStringLiteral("cxTab1"));
    tabs_->addTab(tab, u(n.tab));
    auto* tabLay = new QVBoxLayout(tab);
    auto* split = new QSplitter(Qt::Vertical, tab);
    tabLay->addWidget(split);

    // The ledger.
    const QString partnerName = ledgerNameField(side);
    QueryViewSpec view = QueryViewSpec::named(QStringLiteral("往来账务表"), QStringLiteral("rLedger"),
                                              QStringLiteral("RzPanel_Ledger"));
    view.main.objectName = u(n.ledgerGrid);
    view.main.queryName = u(n.ledgerQuery);
    view.main.columns = {text("rq", "日期"),
                         GridColumn::text(partnerName, u(n.partnerCaption)),
                         text("djh", "单据号"),
                         GridColumn::text(ledgerPayKindField(side), supplier() ? u("支付类型") : u("付款类型")),
                         amount("yfje", n.payable),
                         amount("sfje", n.paid),
                         amount("wfje", "欠款金额"),
                         amount("yhje", "优惠金额"),
                         text("u_name", "经办人"),
                         text("a_name", "操作员"),
                         text("dnote", "备注")};
    view.main.footer = {FooterCell::captionCount(partnerName, QStringLiteral("单据合计：")), amountSum("yfje"),
                        amountSum("sfje"), amountSum("wfje"), amountSum("yhje")};
    // With byKind_ set, the statement's ordering is cut at its last " order by " and the pay-kind
    // field goes first, so "… order by rq desc" becomes "… order by <kind field>,rq desc,dsort,djh
    // desc". The parameters are left alone. If the text has no " order by ", lastIndexOf gives -1,
    // left(-1) keeps the whole text, and the ordering is appended.
    view.main.statement = [this](const QueryCriteria& c) {
        SqlStatement s = partnerLedgerStatement(side_, c.key, c.period);
        if (byKind_) {
            const int at = s.sql.lastIndexOf(QStringLiteral(" order by "));
            s.sql = s.sql.left(at) + QStringLiteral(" order by ") + ledgerPayKindField(side_) +
                    QStringLiteral(",rq desc,dsort,djh desc");
        }
        return s;
    };
    view.main.doubleClick = [this] { viewClick(); };
    view.main.menuName = QStringLiteral("PopupMenu1");
    // The context menu repeats four toolbar actions, and btnRZdth is the item that the supplier
    // side enables or disables per row.
    view.main.menu = {{u(n.payCaption) + QStringLiteral("(&V)"), QStringLiteral("btnRFuKuan"), [this] { payClick(); }},
                      {QStringLiteral("整单退货(&W)"), QStringLiteral("btnRZdth"), [this] { wholeReturnClick(); }},
                      {QStringLiteral("删除单据(&X)"), QStringLiteral("btnRDele"), [this] { deleteClick(); }},
                      {QStringLiteral("查看单据(&Y)"), QStringLiteral("btnRChaKan"), [this] { viewClick(); }}};
    // The printed list leaves out the owed and discount columns that the grid shows, yet its
    // summary still totals wfje.
    QueryListPrint print = QueryListPrint::list(QStringLiteral("打印"), QStringLiteral("btnPrin1"), u(n.listTitle),
                                                {text("rq", "日期"), GridColumn::text(partnerName, u(n.partnerCaption)),
                                                 text("djh", "单据号"),
                                                 GridColumn::text(ledgerPayKindField(side), QStringLiteral("类型")),
                                                 amount("yfje", n.payable), amount("sfje", n.paid),
                                                 text("u_name", "经办人"), text("a_name", "操作员"),
                                                 text("dnote", "备注")});
    print.periodCaption = QStringLiteral("统计日期：");
    print.summary = {{QStringLiteral("应付合计金额："), QStringLiteral("yfje"), QString()},
                     {QStringLiteral("实付合计金额："), QStringLiteral("sfje"), QString()},
                     {QStringLiteral("欠款合计金额："), QStringLiteral("wfje"), QString()}};
    view.prints = {print};
    view.exports = {{QStringLiteral("导出为Excel(&E)"), QStringLiteral("btnExport1"), QString()}};

    QueryPanelSpec spec;
    spec.periodLabel = QStringLiteral("往来时间：");
    spec.dateNames = supplier() ? QStringList{QStringLiteral("tdate1"), QStringLiteral("tdate2")}
                                : QStringList{QStringLiteral("tdate11"), QStringLiteral("tdate12")};
    spec.presetName = supplier() ? QStringLiteral("btnMenu") : QStringLiteral("btnMenu1");
    spec.keyLabel = u(n.keyLabel);
    spec.keyName = u(n.keyName);
    spec.searchName = u(n.searchName);
    // The button beside the name opens the partner picker.
    spec.pickName = QStringLiteral("btnGhsSele");
    spec.pickHint = supplier() ? QStringLiteral("选择供货商") : QStringLiteral("选择客户");
    spec.pick = [this] { showPicker(); };
    spec.views = {view};
    spec.buttons = {QueryButton::custom(u(n.payCaption), QStringLiteral("btn_FuKuan"), [this] { payClick(); }),
                    QueryButton::custom(QStringLiteral("查看单据"), QStringLiteral("btn_ChaKan"), [this] { viewClick(); }),
                    QueryButton::custom(QStringLiteral("删除单据"), QStringLiteral("btn_Dele"), [this] { deleteClick(); }),
                    QueryButton::custom(QStringLiteral("整单退货"), QStringLiteral("btn_Zdth"),
                                        [this] { wholeReturnClick(); }),
                    QueryButton::custom(QStringLiteral("数据过滤"), QStringLiteral("btn_Filter"),
                                        [this] {
                                            // The filter menu drops below btn_Filter, looked up by
                                            // object name inside the panel, and appears at the
                                            // cursor when that button is not found.
                                            auto* b = panel_->findChild<QWidget*>(QStringLiteral("btn_Filter"));
                                            filterMenu_->popup(b ? b->mapToGlobal(QPoint(0, b->height()))
                                                                 : QCursor::pos());
                                        }),
                    QueryButton::custom(QStringLiteral("打印"), QStringLiteral("btn_Prin"), [this] { printClick(); }),
                    QueryButton::exportList(QStringLiteral("导出"), QStringLiteral("btn_Export")),
                    QueryButton::custom(QStringLiteral("退出"), QStringLiteral("btn_Exit"), [this] { reject(); })};
    panel_ = new QueryPanel(split);
    panel_->build(spec);
    split->addWidget(panel_);

    // Sorting and the filter menu.
    auto* sortRow = new QHBoxLayout;
    sortByDate_ = new QRadioButton(QStringLiteral("按日期排序"), tab);
    sortByDate_->setObjectName(QStringLiteral("rSortRq"));
    sortByDate_->setChecked(true);
    auto* sortByKind = new QRadioButton(QStringLiteral("按类型排序"), tab);
    sortByKind->setObjectName(QStringLiteral("rSortLx"));
    sortRow->addWidget(sortByDate_);
    sortRow->addWidget(sortByKind);
    sortRow->addStretch();
    // Index 0 puts the sort row above the splitter; makePicker later inserts the picker at index
    // 1, between the two.
    tabLay->insertLayout(0, sortRow);
    // A re-sort reruns the search, and the searched handler connected below clears the grid
    // filter. The filter is therefore read first and set back afterwards, so a menu filter
    // survives a re-sort. loadDetail runs again because the current row may differ.
    auto sortChanged = [this] {
        byKind_ = !sortByDate_->isChecked();
        const GridFilter kept = ledger()->filter();
        panel_->search();
        ledger()->setFilter(kept);
        loadDetail();
    };
    // Only the date button is connected: toggled fires when it is unchecked as well, so choosing
    // by-kind also reaches sortChanged.
    connect(sortByDate_, &QRadioButton::toggled, this, sortChanged);
    filterMenu_ = filterMenu(QStringLiteral("PopupMenu_Filter"));

    // The partner picker (made when first shown): typing in the name box or its button shows it.
    ledgerTabLay_ = tabLay;
    // textEdited fires for typing only, not for setKey, so filling the box from code does not open
    // the picker.
    if (auto* box = panel_->findChild<QLineEdit*>(u(n.keyName))) {
        connect(box, &QLineEdit::textEdited, this, [this](const QString& t) {
            showPicker();
            picker_->filter(t);
        });
    }

    // The detail of the current row.
    auto* lower = new QWidget(split);
    auto* lowerLay = new QVBoxLayout(lower);
    lowerLay->setContentsMargins(0, 0, 0, 0);
    auto* heading = new QHBoxLayout;
    heading->addWidget(new QLabel(QStringLiteral("单据的详细信息："), lower));
    detailLabel_ = new QLabel(lower);
    detailLabel_->setObjectName(u(n.detailLabel));
    heading->addWidget(detailLabel_);
    heading->addStretch();
    lowerLay->addLayout(heading);
    detailTabs_ = new QTabWidget(lower);
    detailTabs_->setObjectName(QStringLiteral("cxPageDetail"));
    lowerLay->addWidget(detailTabs_);
    split->addWidget(lower);

    linesSpec_.objectName = u(n.linesGrid);
    linesSpec_.queryName = u(n.linesQuery);
    linesSpec_.columns = {text("g_sn", "商品编号"),     text("g_name", "商品名称"),  text("dw_name", "单位"),
                          amount("gl_dj", "单价"),       GridColumn::number(QStringLiteral("sl"), QStringLiteral("数量")),
                          amount("zje", "总金额"),       text("gg_name", "主演主唱"), text("color_name", "导演")};
    linesSpec_.footer = {FooterCell::caption(QStringLiteral("g_sn"), QStringLiteral("品种合计：")),
                         FooterCell::count(QStringLiteral("g_name")), FooterCell::sum(QStringLiteral("sl"), QString()),
                         amountSum("zje")};
    paymentsSpec_.objectName = u(n.paymentsGrid);
    paymentsSpec_.queryName = u(n.paymentsQuery);
    paymentsSpec_.columns = {GridColumn::text(partnerName, u(n.partnerCaption)), text("rq", "日期"),
                             text("djh", "单据号"), text("fktype", "类型"), amount("sfje", n.paymentAmount),
                             text("u_name", "经办人"), text("a_name", "操作员"), text("dnote", "备注")};
    paymentsSpec_.footer = {FooterCell::captionCount(partnerName, QStringLiteral("单据合计：")), amountSum("sfje")};
    // The panel builds both detail grids, and openSideGrid later fills them from the given
    // statements.
    lines_ = panel_->makeSideGrid(linesSpec_, detailTabs_);
    payments_ = panel_->makeSideGrid(paymentsSpec_, detailTabs_);
    detailTabs_->addTab(lines_, QStringLiteral("单据的商品信息"));
    detailTabs_->addTab(payments_, u(n.paymentsTab));

    // A fresh search drops any menu filter and reloads the detail for the new current row.
    connect(panel_, &QueryPanel::searched, this, [this] {
        ledger()->clearFilter();
        loadDetail();
    });
    connect(ledger(), &TFGrid::currentRowChanged, this, [this] { loadDetail(); });
    if (supplier()) {
        // Only a receipt can be returned whole: the item is off on other rows.
        connect(ledger(), &TFGrid::contextMenuRequested, this, [this] {
            if (auto* a = panel_->findChild<QAction*>(QStringLiteral("btnRZdth")))
                a->setEnabled(hasRow() && rowText("djh").startsWith(QLatin1String("CJ"), Qt::CaseInsensitive));
        });
    }

    // The summary tabs; entering one runs its entry.
    if (supplier())
        summary_ = new SupplierAccountTabs(this, tabs_);
    else
        summary_ = new CustomerAccountTabs(this, tabs_);
    // The summary object decides what entering each of its tabs runs; index 0, the ledger tab, is
    // passed on too.
    connect(tabs_, &QTabWidget::currentChanged, this, [this](int index) { summary_->enter(tabs_->widget(index)); });
    resize(1000, 680);
}

PartnerPanel* TF_PartnerAccounts::picker() const
{
    // const_cast lets this const getter build the picker on first use.
    if (!picker_)
        const_cast<TF_PartnerAccounts*>(this)->makePicker();
    return picker_;
}

// Reports false while the picker has not been built, and does not build it.
bool TF_PartnerAccounts::pickerShown() const { return picker_ && picker_->isShown(); }

// The partner picker under the sort row, with its two "every partner" boxes.
void TF_PartnerAccounts::makePicker()
{
    PartnerPanelSpec pick = supplier() ? PartnerPanelSpec::suppliers() : PartnerPanelSpec::customers();
    pick.panelName = supplier() ? QStringLiteral("RzPanel_Ghs") : QStringLiteral("RzPanel_Kh");
    pick.recentCaption.clear();
    pick.addButton = false;
    // The picker's parent is the ledger tab, the widget that owns ledgerTabLay_.
    picker_ = new PartnerPanel(pick, ledgerTabLay_->parentWidget());
    picker_->hide();
    allBox_ = new QCheckBox(supplier() ? QStringLiteral("查询全部供货商") : QStringLiteral("查询全部客户"), picker_);
    allBox_->setObjectName(QStringLiteral("chkAll"));
    listBox_ = new QCheckBox(supplier() ? QStringLiteral("查询当前列表中的供货商") : QStringLiteral("查询当前列表中的客户"),
                             picker_);
    listBox_->setObjectName(QStringLiteral("chkList"));
    // The two boxes join the picker's layout only when that layout is a box layout.
    if (auto* pl = qobject_cast<QBoxLayout*>(picker_->layout())) {
        auto* boxes = new QHBoxLayout;
        boxes->addWidget(allBox_);
        boxes->addWidget(listBox_);
        boxes->addStretch();
        pl->addLayout(boxes);
    }
    // clicked reports user clicks only, and unchecking a box does nothing.
    connect(allBox_, &QCheckBox::clicked, this, [this](bool on) { if (on) pickAll(false); });
    connect(listBox_, &QCheckBox::clicked, this, [this](bool on) { if (on) pickAll(true); });
    ledgerTabLay_->insertWidget(1, picker_);
    // The chosen code goes to HandoffKey (supplier) or HandoffCustomer, the name goes into the
    // box, and runLedger hides the picker before searching.
    connect(picker_, &PartnerPanel::partnerChosen, this, [this](const QString& code, const QString& name) {
        (supplier() ? HandoffKey : HandoffCustomer) = code;
        panel_->setKey(name);
        runLedger();
    });
}

TFGrid* TF_PartnerAccounts::ledger() const { return panel_->mainGrid(0); }

// Needs a row that survives the grid filter as well as a current row.
bool TF_PartnerAccounts::hasRow() const { return !ledger()->shownRows().isEmpty() && ledger()->currentRow() >= 0; }

QString TF_PartnerAccounts::rowText(const char* field) const
{
    return ledger()->currentValue(QString::fromLatin1(field)).toString();
}

QMenu* TF_PartnerAccounts::filterMenu(const QString& objectName)
{
    auto* menu = new QMenu(this);
    menu->setObjectName(objectName);
    // The caption of each of the three kinds depends on the side, while the action each one
    // triggers does not.
    const QString kinds[] = {supplier() ? QStringLiteral("进货单(&V)") : QStringLiteral("销售单(&V)"),
                             QStringLiteral("退货单(&W)"),
                             supplier() ? QStringLiteral("付款单(&X)") : QStringLiteral("收款单(&X)")};
    menu->addAction(QStringLiteral("所有单据(&U)"), this, [this] { applyLedgerFilter(LedgerFilter::All); });
    menu->addAction(kinds[0], this, [this] { applyLedgerFilter(LedgerFilter::Documents); });
    menu->addAction(kinds[1], this, [this] { applyLedgerFilter(LedgerFilter::Returns); });
    menu->addAction(kinds[2], this, [this] { applyLedgerFilter(LedgerFilter::Payments); });
    menu->addSeparator();
    menu->addAction(QStringLiteral("欠款单据查询(&Y)"), this, [this] { applyLedgerFilter(LedgerFilter::Owed); });
    menu->addAction(QStringLiteral("优惠单据查询(&Z)"), this, [this] { applyLedgerFilter(LedgerFilter::Discounted); });
    return menu;
}

// Filters only the rows already loaded; the query is not rerun. For example, Documents on the
// supplier side keeps numbers containing "CJ", and Owed keeps rows whose wfje is non-zero. All
// sets a default GridFilter. loadDetail follows because the current row may have been filtered
// out.
void TF_PartnerAccounts::applyLedgerFilter(LedgerFilter f)
{
    using Op = GridFilter::Op;
    const QString field = QStringLiteral("djh");
    GridFilter filter;
    switch (f) {
    case LedgerFilter::All:
        break;
    case LedgerFilter::Documents:
        filter = GridFilter::single(field, Op::Contains, supplier() ? QStringLiteral("CJ") : QStringLiteral("XS"));
        break;
    case LedgerFilter::Returns:
        filter = GridFilter::single(field, Op::Contains, supplier() ? QStringLiteral("CT") : QStringLiteral("XT"));
        break;
    case LedgerFilter::Payments:
        filter = GridFilter::single(field, Op::Contains, supplier() ? QStringLiteral("GF") : QStringLiteral("KF"));
        break;
    case LedgerFilter::Owed:
        filter = GridFilter::single(QStringLiteral("wfje"), Op::NonZero);
        break;
    case LedgerFilter::Discounted:
        filter = GridFilter::single(QStringLiteral("yhje"), Op::NonZero);
        break;
    }
    ledger()->setFilter(filter);
    loadDetail();
}

void TF_PartnerAccounts::formShow()
{
    // Every opening starts on the first tab with this month's period.
    tabs_->setCurrentIndex(0);
    summary_->activate();
    panel_->setPeriod(datePresetRange(DatePreset::ThisMonth));
    // The side's own document window and its journal are recognised by these HandoffCaller values.
    const QString own = QLatin1String(supplier() ? "cgjh1" : "spxs1");
    const QString journal = QLatin1String(supplier() ? "cgjh5" : "spxs5");
    if (HandoffCaller == own) {
        // The document window's partner, kept in the box.
        panel_->setKey(HandoffDocKind);
        runLedger();
    } else {
        if (supplier()) {
            // A partner named by the workbench is listed; the box is emptied again.
            panel_->setKey(HandoffPartnerKind);
            runLedger();
            panel_->setKey(QString());
        } else {
            // The customer side keeps the box's previous text when no partner is handed over, and
            // leaves a handed partner in the box after the search.
            if (!HandoffPartnerKind.isEmpty())
                panel_->setKey(HandoffPartnerKind);
            runLedger();
        }
        // HandoffDocKind is passed to the summary's journal only for this caller.
        if (HandoffCaller == journal)
            summary_->openJournal(HandoffDocKind);
    }
    // Cleared on every opening, so a later opening without a handoff does not list a stale
    // partner.
    HandoffPartnerKind.clear();
}

void TF_PartnerAccounts::done(int result)
{
    // The shared queries the window used are closed with it.
    for (const QString& name : {ledgerQueryName(), linesSpec_.queryName, paymentsSpec_.queryName})
        F_DataModule->query(name).close();
    // (A summary tab never entered opened none of its queries.)
    for (const QString& name : summary_->queryNames()) {
        if (F_DataModule->hasQuery(name))
            F_DataModule->query(name).close();
    }
    // A picker that was never built opened no queries.
    if (picker_)
        picker_->closeQueries();
    summary_->closePickerQueries();
    TFDialog::done(result);
}

QString TF_PartnerAccounts::ledgerQueryName() const { return u(names(side_).ledgerQuery); }

// F2 searches the current tab. Esc first hides whichever picker is shown and otherwise goes on to
// TFDialog. F5 and F9 act on the pickers and are consumed either way.
void TF_PartnerAccounts::keyPressEvent(QKeyEvent* event)
{
    const bool ledgerTab = tabs_->currentIndex() == 0;
    switch (event->key()) {
    case Qt::Key_F2:
        if (ledgerTab)
            runLedger();
        else
            summary_->search(tabs_->currentWidget());
        return;
    case Qt::Key_Escape:
        if (pickerShown()) {
            picker_->hidePanel();
            return;
        }
        if (summary_->pickerShown()) {
            summary_->hidePicker();
            return;
        }
        break;
    case Qt::Key_F5:
        // Both pickers are checked here, unlike F9's else-if.
        if (pickerShown())
            guarded([this] { picker_->confirm(); });
        if (summary_->pickerShown())
            summary_->confirmPicker();
        return;
    case Qt::Key_F9:
        if (pickerShown())
            guarded([this] { picker_->modifyPartner(); });
        else if (summary_->pickerShown())
            summary_->modifyPartner();
        return;
    default:
        break;
    }
    TFDialog::keyPressEvent(event);
}

// Hiding the picker first leaves the refreshed ledger visible.
void TF_PartnerAccounts::runLedger()
{
    if (picker_)
        picker_->hidePanel();
    panel_->search();
}

// Both boxes are unchecked on each showing. The picker is shown even when opening its queries
// fails, since guarded's result is not checked.
void TF_PartnerAccounts::showPicker()
{
    picker();
    allBox_->setChecked(false);
    listBox_->setChecked(false);
    guarded([this] { picker_->open(); });
    picker_->showPanel();
}

// The supplier side searches at once with the "all" or "current list" text as the key.
void TF_PartnerAccounts::pickAll(bool currentList)
{
    if (supplier()) {
        panel_->setKey(currentList ? QStringLiteral("当前列表供货商") : QStringLiteral("全部供货商"));
        runLedger();
        return;
    }
    // The customer side only names every customer in the box; the next query lists them.
    panel_->setKey(currentList ? QStringLiteral("当前客户") : QStringLiteral("全部客户"));
    if (picker_)
        picker_->hidePanel();
}

// Every call clears the label first. With no row, and for payment documents (GF or KF prefix),
// which have no goods or payment history, both detail queries are closed.
void TF_PartnerAccounts::loadDetail()
{
    const SideNames& n = names(side_);
    detailLabel_->clear();
    if (!hasRow()) {
        F_DataModule->query(linesSpec_.queryName).close();
        F_DataModule->query(paymentsSpec_.queryName).close();
        return;
    }
    const QString number = rowText("djh");
    // The prefix is the first two characters uppercased, so "cj0001" gives "CJ".
    const QString prefix = number.left(2).toUpper();
    const QString partner = ledger()->currentValue(ledgerNameField(side_)).toString();
    detailLabel_->setText(number + QLatin1Char(' ') + partner);
    if (prefix == QLatin1String(supplier() ? "GF" : "KF")) {
        F_DataModule->query(linesSpec_.queryName).close();
        F_DataModule->query(paymentsSpec_.queryName).close();
        return;
    }
    // A number with the side's document prefix gets the "出货仓库" caption, and any other number gets
    // "入货仓库"; for example, a supplier "CT…" row shows 入货仓库.
    const bool isDocument = prefix == QLatin1String(n.documentPrefix);
    detailLabel_->setText(number + QLatin1Char(' ') + partner +
                          (isDocument ? QStringLiteral("  出货仓库：") : QStringLiteral("  入货仓库：")) +
                          rowText("ck_name"));
    guarded([&] {
        panel_->openSideGrid(lines_, linesSpec_, partnerDocumentLines(side_, number));
        panel_->openSideGrid(payments_, paymentsSpec_, partnerPaymentHistory(side_, number));
    });
    // The supplier side always shows both detail tabs.
    if (!supplier()) {
        // The receipt history shows only when the document has one.
        const bool any = payments_->rowCount() > 0;
        detailTabs_->setTabVisible(1, any);
        detailTabs_->setCurrentIndex(any ? 1 : 0);
    }
}

void TF_PartnerAccounts::payClick()
{
    if (!hasRow())
        return;
    const SideNames& n = names(side_);
    // The partner code comes from ghs_sn or kh_sn and is handed over through HandoffKey or
    // HandoffCustomer; HandoffText is emptied.
    const QString partner = rowText(supplier() ? "ghs_sn" : "kh_sn");
    const QString number = rowText("djh");
    const QString warehouse = rowText("ck_name");
    (supplier() ? HandoffKey : HandoffCustomer) = partner;
    HandoffText.clear();
    // An owing receipt (sale) first offers to settle that one document.
    const bool oneDocument = Money::fromVariant(ledger()->currentValue(QStringLiteral("wfje"))) > Money()
                             && number.startsWith(QLatin1String(n.documentPrefix), Qt::CaseInsensitive);
    WindowRegistry& r = WindowRegistry::instance();
    // A supplier row such as "CJ…" owing 50.00 opens TF_WlzwGhs_FK1 for that document. A "GF…" row
    // or a fully paid "CJ…" row opens TF_WlzwGhs_FuKuan with no document.
    if (oneDocument) {
        auto* chooser = r.get<SettlementChooser>(u(n.chooser));
        if (!chooser)
            return;
        chooser->setPartner(partner);
        chooser->setDocument(number);
        chooser->setLedgerWarehouse(warehouse);
        execModal(chooser);
    } else {
        auto* window = r.get<SettlementWindow>(u(n.settlement));
        if (!window)
            return;
        window->setPartner(partner);
        window->setDocument(QString());
        window->setLedgerWarehouse(warehouse);
        execModal(window);
    }
    // Whatever the dialog's result, the side's partner list is reopened and the ledger searched
    // again.
    guarded([this] { supplier() ? openSuppliers() : openCustomers(); });
    runLedger();
}

void TF_PartnerAccounts::viewClick()
{
    if (!hasRow())
        return;
    (supplier() ? HandoffKey : HandoffCustomer) = rowText(supplier() ? "ghs_sn" : "kh_sn");
    const QString number = rowText("djh");
    // Nothing is shown when no stored print exists for the number.
    guarded([&] {
        if (const std::optional<DocumentPrint> p = savedDocumentPrint(F_DataModule->db(), number))
            p->report().preview(this);
    });
}

void TF_PartnerAccounts::deleteClick()
{
    if (!hasRow())
        return;
    const SideNames& n = names(side_);
    const QString number = rowText("djh");
    (supplier() ? HandoffKey : HandoffCustomer) = rowText(supplier() ? "ghs_sn" : "kh_sn");
    // A refused check shows its message when it has one, then reruns the ledger without opening
    // the dialog.
    DeletionResult check;
    if (!guarded([&] { check = checkDeletion(F_DataModule->db(), number); }))
        return;
    if (!check.done()) {
        if (!check.message().isEmpty())
            showInfo(check.message(), this);
        runLedger();
        return;
    }
    auto* dialog = WindowRegistry::instance().get<TF_PartnerDeletion>(u(n.deletion));
    if (!dialog)
        return;
    // The payable and paid amounts are passed as the grid's display text, the same text as in the
    // row.
    dialog->prepare(number, ledger()->currentValue(ledgerNameField(side_)).toString(),
                    ledger()->displayText(ledger()->currentRow(), QStringLiteral("yfje")),
                    ledger()->displayText(ledger()->currentRow(), QStringLiteral("sfje")));
    // A cancelled or refused deletion does not rerun the ledger.
    if (execModal(dialog) == QDialog::Accepted)
        runLedger();
}

void TF_PartnerAccounts::wholeReturnClick()
{
    if (!hasRow())
        return;
    const SideNames& n = names(side_);
    const QString number = rowText("djh");
    // Any number without the side's document prefix gets a WrongKind refusal built here, which
    // carries the expected prefix and the number.
    if (!number.startsWith(QLatin1String(n.documentPrefix), Qt::CaseInsensitive)) {
        WholeReturn refused;
        refused.refusal = WholeReturnRefusal::WrongKind;
        refused.prefix = u(n.documentPrefix);
        refused.source = number;
        showInfo(refused.refusalText(), this);
        return;
    }
    const QString returnClass = u(n.returnWindow);
    const Command right = supplier() ? Command::PurchaseReturn : Command::CustomerReturn;
    bool allowed = false;
    // The rights query runs only when the return window is registered; a missing window or a
    // failed query ends the action silently.
    if (!WindowRegistry::instance().has(returnClass)
        || !guarded([&] { allowed = isCommandAllowed(F_DataModule->db(), right); }))
        return;
    if (!allowed) {
        showInfo(refusalText(right), this);
        return;
    }
    auto* ret = WindowRegistry::instance().get<TF_ReturnWindow>(returnClass);
    // takeWholeReturn returning false stops here, and the return window is not shown.
    if (!ret || !ret->takeWholeReturn(number))
        return;
    // Opened from the return window, which waits beneath with the prepared return.
    if (HandoffMode == QLatin1String(supplier() ? "cgth" : "xsth")) {
        reject();
        return;
    }
    WindowRegistry::instance().show(returnClass);
    guarded([this] { supplier() ? openSuppliers() : openCustomers(); });
    runLedger();
}

TFReport TF_PartnerAccounts::ledgerListReport() const
{
    TFReport rep = panel_->listReport(0);
    // The supplier list keeps the panel's title.
    if (!supplier()) {
        // The customer's list is titled after the name in the box.
        const QString name = panel_->key().trimmed();
        // An empty box gives "所有客户往来账务"; a name gives that name followed by "往来账务".
        rep.setVariable(QStringLiteral("title"),
                        (name.isEmpty() ? QStringLiteral("所有客户") : name) + QStringLiteral("往来账务"));
    }
    return rep;
}

void TF_PartnerAccounts::printClick()
{
    // An empty or fully filtered list prints nothing.
    if (!hasRow())
        return;
    guarded([this] { ledgerListReport().preview(this); });
}

// ---------------------------------------------------------------------------

TF_PartnerDeletion::TF_PartnerDeletion(PartnerSide side, QWidget* parent) : TFDialog(parent), side_(side)
{
    const bool supplier = side == PartnerSide::Supplier;
    setObjectName(supplier ? QStringLiteral("TF_WlzwGhs_Dele") : QStringLiteral("TF_Wlzwkh_Dele"));
    setWindowTitle(QStringLiteral("删除原因"));
    auto* lay = new QVBoxLayout(this);
    auto label = [&](const char* name) {
        auto* l = new QLabel(this);
        l->setObjectName(QString::fromLatin1(name));
        lay->addWidget(l);
        return l;
    };
    title_ = label("lTitle");
    numberLabel_ = label("ldjh");
    partner_ = label("lghs");
    payable_ = label("lyfje");
    paid_ = label("lsfje");
    explanation_ = label("lsm");
    // The entered reason is sent with the operator's name in btnOKClick.
    lay->addWidget(new QLabel(QStringLiteral("请在下面输入删除原因（原因将存入系统日志）："), this));
    reason_ = new QPlainTextEdit(this);
    reason_->setObjectName(QStringLiteral("tnote"));
    // At most 200 characters, as the log keeps them.
    connect(reason_, &QPlainTextEdit::textChanged, this, [this] {
        const QString t = reason_->toPlainText();
        if (t.size() > 200) {
            // setPlainText emits textChanged again, but the text is then exactly 200 characters,
            // so the handler stops; the cursor is moved back to the end because setPlainText
            // resets it.
            reason_->setPlainText(t.left(200));
            reason_->moveCursor(QTextCursor::End);
        }
    });
    lay->addWidget(reason_);
    addSaveExitButtons(lay, QStringLiteral("确定(F5)"), QStringLiteral("btnOK"), QStringLiteral("取消(Esc)"),
                       QStringLiteral("btnCancel"), [this] { btnOKClick(); });
    // The save deletes the document.
    setSaveKeyDestroys();
    resize(420, 320);
}

// Must run before the dialog is shown: number_ is the document that btnOKClick deletes, and each
// label gets the side's caption.
void TF_PartnerDeletion::prepare(const QString& number, const QString& partnerName, const QString& payable,
                                 const QString& paid)
{
    const bool supplier = side_ == PartnerSide::Supplier;
    number_ = number;
    title_->setText(deletionTitle(number));
    numberLabel_->setText(number);
    partner_->setText((supplier ? QStringLiteral("供货商名称：") : QStringLiteral("客户名称：")) + partnerName);
    payable_->setText((supplier ? QStringLiteral("应付金额：") : QStringLiteral("应收金额：")) + payable);
    paid_->setText((supplier ? QStringLiteral("实付金额：") : QStringLiteral("实收金额：")) + paid);
    explanation_->setText(deletionExplanation(number));
}

// Each showing empties the reason while keeping the labels set by prepare.
void TF_PartnerDeletion::formShow() { reason_->clear(); }

void TF_PartnerDeletion::btnOKClick()
{
    DeletionResult r;
    // A failure inside the call keeps the dialog open with the typed reason.
    if (!guarded([&] {
            r = deleteDocumentWithReason(F_DataModule->db(), {number_, reason_->toPlainText(), CurrentOperatorName});
        }))
        return;
    // An empty reason keeps the dialog open so that a reason can be entered.
    if (r.refusal == DeletionRefusal::EmptyReason) {
        showInfo(r.message(), this);
        return;
    }
    // Other refusals close the dialog as rejected, so deleteClick does not rerun the ledger.
    if (!r.done()) {
        if (!r.message().isEmpty())
            showInfo(r.message(), this);
        reject();
        return;
    }
    showNotice(QStringLiteral("信息删除成功！"));
    // Accepting is what makes deleteClick rerun the ledger.
    accept();
}
