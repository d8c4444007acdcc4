/*
 * Shows expense and income totals per type for a period, lists the entries of the selected type
 * below them, and lets the operator add entries and types. btnSearch1Click reopens the summary
 * under the kind filter and then calls btnSearch2Click, which lists the current type's entries for
 * the period and handler. The string flag filling_ ("1" or "0") stops the row-change and
 * handler-combo signals from reloading the entries while lists are being refilled.
 * ExpenseEntryDialog and the type list TF_Fylx pass chosen types over ExpenseTypeChannel. The tag
 * is HandoffCaller, "add" for expense and "add1" for income.
 */
#include "ui/accounts/fyjsr.h"

#include "logic/core/appstate.h"
#include "logic/core/datamodule.h"
#include "logic/core/handback.h"
#include "ui/accounts/accountforms.h"
#include "ui/blocks/combos.h"
#include "ui/blocks/datepresetmenu.h"
#include "ui/blocks/listprint.h"
#include "ui/blocks/typingfilter.h"
#include "ui/widgets/keypreview.h"
#include "ui/widgets/moneyedit.h"
#include "ui/widgets/uiservices.h"
#include "ui/widgets/widgets.h"
#include "ui/widgets/windowregistry.h"

#include <QAction>
#include <QBoxLayout>
#include <QComboBox>
#include <QDateEdit>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QTableView>

namespace {

// This is the statement Q_Fysr1 is first registered with: per type, the total of all entries and
// max(fy_sc) as the kind column. The join drops types that have no entries. btnSearch1Click
// replaces it with expenseSummaryStatement.
const QString SummarySql = QStringLiteral("select a.id,a.fy_lx,a.fy_note,b.fysc,b.fyje from jxc_fylx a,"
                                          "(select fy_lx,max(fy_sc) as fysc,sum(fy_je) as fyje from jxc_yyfy "
                                          "group by fy_lx) b where a.fy_lx=b.fy_lx order by a.id");

// The connection's context is the menu, so the action's callback lives exactly as long as the menu
// does.
QAction* menuItem(QMenu* menu, const QString& caption, const QString& name, const std::function<void()>& run)
{
    QAction* a = menu->addAction(caption);
    a->setObjectName(name);
    QObject::connect(a, &QAction::triggered, menu, [run] { run(); });
    return a;
}

} // namespace

TF_Fyjsr::TF_Fyjsr(QWidget* parent)
    : TFDialog(parent)
{
    setObjectName(QStringLiteral("TF_Fyjsr"));
    setWindowTitle(QStringLiteral("财务报表管理--费用及收入"));
    auto* root = new QVBoxLayout(this);

    const QList<QPushButton*> bar =
        addToolbar(root, this,
                   {{QStringLiteral("增加费用"), QStringLiteral("btn_Zjfy"), [this] { btn_ZjfyClick(); }},
                    {QStringLiteral("增加收入"), QStringLiteral("btn_Zjsr"), [this] { btn_ZjsrClick(); }},
                    {QStringLiteral("打印"), QStringLiteral("btn_Prin"), {}}});
    // The print button gets an empty callback from addToolbar; its click only pops this menu up
    // just below the button.
    QPushButton* print = bar.at(2);   // drops the print menu
    auto* printMenu = new QMenu(print);
    printMenu->setObjectName(QStringLiteral("PopupMenu_Prin"));
    // Each report is built and previewed inside guarded, so a failure in either step is contained.
    menuItem(printMenu, QStringLiteral("费用及收入统计表(&Y)"), QStringLiteral("btnRPrinLb"),
             [this] { guarded([this] { summaryReport().preview(this); }); });
    menuItem(printMenu, QStringLiteral("费用及收入明细表(&Z)"), QStringLiteral("btnRPrinMx"),
             [this] { guarded([this] { entriesReport().preview(this); }); });
    connect(print, &QPushButton::clicked, this,
            [print, printMenu] { printMenu->popup(print->mapToGlobal(QPoint(0, print->height()))); });

    auto* filter = new QHBoxLayout;
    const PeriodBoxes p = addQueryPeriod(filter, this, [this] { btnSearch1Click(); });
    tdate1_ = p.from;
    tdate2_ = p.to;
    filter->addWidget(new QLabel(QStringLiteral("项目类型："), this));
    comLx_ = formCombo(QStringLiteral("comLx"), this);
    // AllItemsFilter comes first; btnSearch1Click turns it into an empty kind, which means no kind
    // filter.
    comLx_->addItems({AllItemsFilter, QStringLiteral("费用"), QStringLiteral("收入")});
    filter->addWidget(comLx_);
    auto* search1 = makeButton(QStringLiteral("查询(F2)"), QStringLiteral("btnSearch1"), this);
    connect(search1, &QPushButton::clicked, this, &TF_Fyjsr::btnSearch1Click);
    filter->addWidget(search1);
    filter->addStretch();
    root->addLayout(filter);

    cxGrid1_ = new TFGrid(this);
    cxGrid1_->setObjectName(QStringLiteral("cxGrid1"));
    cxGrid1_->setColumns({GridColumn::text(QStringLiteral("fy_lx"), QStringLiteral("项目名称"), 160),
                          GridColumn::amount(QStringLiteral("fyje"), QStringLiteral("总金额"), 120),
                          GridColumn::text(QStringLiteral("fysc"), QStringLiteral("项目类型"), 80),
                          GridColumn::text(QStringLiteral("fy_note"), QStringLiteral("附加说明"))});
    cxGrid1_->setFooter({FooterCell::captionCount(QStringLiteral("fy_lx"), QStringLiteral("项目数：")),
                         FooterCell::sum(QStringLiteral("fyje"))});
    cxGrid1_->setModel(&summary());
    // A plain click always reloads the entries, even on the row that is already current. A row
    // change reloads them only when filling_ is "0". This stops a reload for every row move while
    // Q_Fysr1 reopens; the refill paths call btnSearch2Click once themselves.
    connect(cxGrid1_->view(), &QTableView::clicked, this, [this] { btnSearch2Click(); });
    connect(cxGrid1_, &TFGrid::currentRowChanged, this, [this] {
        if (filling_ == QLatin1String("0"))
            btnSearch2Click();
    });
    summaryMenu_ = new QMenu(this);
    summaryMenu_->setObjectName(QStringLiteral("PopupMenu1"));
    menuItem(summaryMenu_, QStringLiteral("只显示费用(&W)"), QStringLiteral("btnRFy"),
             [this] { setKindFilter(QStringLiteral("费用")); });
    menuItem(summaryMenu_, QStringLiteral("只显示收入(&X)"), QStringLiteral("btnRSr"),
             [this] { setKindFilter(QStringLiteral("收入")); });
    menuItem(summaryMenu_, QStringLiteral("显示所有(&Y)"), QStringLiteral("BtnRAll"), [this] { setKindFilter({}); });
    summaryMenu_->addSeparator();
    menuItem(summaryMenu_, QStringLiteral("增加费用(&Z)"), QStringLiteral("btnRAddFy"), [this] { btn_ZjfyClick(); });
    connect(cxGrid1_, &TFGrid::contextMenuRequested, summaryMenu_, [this](const QPoint& at) { summaryMenu_->popup(at); });
    root->addWidget(cxGrid1_, 2);

    auto* detail = new QHBoxLayout;
    lblTitle_ = new QLabel(this);
    lblTitle_->setObjectName(QStringLiteral("lblTitle"));
    detail->addWidget(lblTitle_);
    detail->addStretch();
    detail->addWidget(new QLabel(QStringLiteral("业务员名称："), this));
    comUser_ = formCombo(QStringLiteral("comUser"), this);
    // A handler change reloads the entries. formShow refills this combo with filling_ set to "1",
    // so the refill itself does not trigger a load.
    connect(comUser_, &QComboBox::currentIndexChanged, this, [this] {
        if (filling_ == QLatin1String("0"))
            btnSearch2Click();
    });
    detail->addWidget(comUser_);
    auto* search2 = makeButton(QStringLiteral("查询(F3)"), QStringLiteral("btnSearch2"), this);
    connect(search2, &QPushButton::clicked, this, &TF_Fyjsr::btnSearch2Click);
    detail->addWidget(search2);
    root->addLayout(detail);

    cxGrid2_ = new TFGrid(this);
    cxGrid2_->setObjectName(QStringLiteral("cxGrid2"));
    cxGrid2_->setColumns({GridColumn::text(QStringLiteral("fy_rq"), QStringLiteral("日期"), 90),
                          GridColumn::amount(QStringLiteral("fy_je"), QStringLiteral("金额"), 120),
                          GridColumn::text(QStringLiteral("u_name"), QStringLiteral("经办人"), 80),
                          GridColumn::text(QStringLiteral("a_name"), QStringLiteral("操作员"), 80),
                          GridColumn::text(QStringLiteral("fy_note"), QStringLiteral("备注"))});
    cxGrid2_->setFooter({FooterCell::captionCount(QStringLiteral("fy_rq"), QStringLiteral("记录数：")),
                         FooterCell::sum(QStringLiteral("fy_je"))});
    cxGrid2_->setModel(&entries());
    entriesMenu_ = new QMenu(this);
    entriesMenu_->setObjectName(QStringLiteral("PopupMenu2"));
    QAction* view = menuItem(entriesMenu_, QStringLiteral("查看单据(&Z)"), QStringLiteral("btnChakan"),
                             [this] { btnChakanClick(); });
    connect(cxGrid2_, &TFGrid::contextMenuRequested, entriesMenu_, [this, view](const QPoint& at) {
        // "查看单据" is disabled on an empty list, and btnChakanClick checks for that as well.
        view->setEnabled(cxGrid2_->rowCount() > 0);
        entriesMenu_->popup(at);
    });
    root->addWidget(cxGrid2_, 3);

    previewKeys(this, {{Qt::Key_F2, [this] { btnSearch1Click(); }}, {Qt::Key_F3, [this] { btnSearch2Click(); }}});
    resize(860, 640);
}

// Both lists use shared queries registered under fixed names, so the grids and the re-queries
// below work on the same objects.
SharedQuery& TF_Fyjsr::summary() const
{
    return F_DataModule->query(QStringLiteral("Q_Fysr1"), SummarySql);
}

SharedQuery& TF_Fyjsr::entries() const
{
    // Entries are joined to jxc_user on u_sn for the handler name. An entry whose u_sn has no user
    // row does not appear.
    return F_DataModule->query(QStringLiteral("Q_Fysr2"),
                               QStringLiteral("select a.*,b.u_name from jxc_yyfy a,jxc_user b where a.u_sn=b.u_sn "
                                              "order by a.id"));
}

DateRange TF_Fyjsr::period() const
{
    return {tdate1_->date(), tdate2_->date()};
}

void TF_Fyjsr::formShow()
{
    // The flag is raised first so that setting the dates, the kind and the handler combo loads
    // nothing. btnSearch1Click then loads both lists once, and only after that do signals reload
    // the entries again.
    filling_ = QStringLiteral("1");
    setDatePresetRange(tdate1_, tdate2_, DatePreset::ThisMonth);
    comLx_->setCurrentIndex(0);
    guarded([this] { refillHandlerCombo(comUser_, AllEmployeesItem); });
    btnSearch1Click();
    filling_ = QStringLiteral("0");
}

void TF_Fyjsr::btnSearch1Click()
{
    // The "all" item maps to an empty kind. Any other item's text, such as "费用", is passed as the
    // filter.
    const QString kind = comLx_->currentText() == AllItemsFilter ? QString() : comLx_->currentText();
    const SqlStatement st = expenseSummaryStatement(period(), kind);
    // The old value is restored rather than set to "0". When called from formShow the flag
    // therefore stays "1" until formShow clears it.
    const QString before = filling_;
    filling_ = QStringLiteral("1");   // the entries follow once, below
    guarded([&] { summary().openQuery(st.sql, st.params); });
    filling_ = before;
    // The entries follow whatever row is current after the reopen. With no row the type is empty
    // and the title reads "[]明细".
    btnSearch2Click();
}

void TF_Fyjsr::btnSearch2Click()
{
    const int row = cxGrid1_->currentRow();
    const QString type = row >= 0 ? cxGrid1_->value(row, QStringLiteral("fy_lx")).toString() : QString();
    // For example, current type X gives the title "[X]明细".
    lblTitle_->setText(QStringLiteral("[") + type + QStringLiteral("]明细"));
    // The entry filter is built from the period, the current row's type and the filter key of the
    // handler combo.
    const SqlStatement st = expenseEntriesStatement(period(), type, currentFilterKey(comUser_));
    guarded([&] { entries().openQuery(st.sql, st.params); });
}

void TF_Fyjsr::setKindFilter(const QString& kind)
{
    // An empty kind selects the "all" item, and setCurrentText only matches existing items. The
    // summary is then rerun with the new filter.
    comLx_->setCurrentText(kind.isEmpty() ? AllItemsFilter : kind);
    btnSearch1Click();
}

void TF_Fyjsr::showEntryDialog(const QString& className)
{
    // When show returns a negative value, the lists are not reloaded.
    if (WindowRegistry::instance().show(className) < 0)
        return;
    // Both lists again, on the type that was current: a new entry of the period shows at once.
    const QVariant type = cxGrid1_->currentValue(QStringLiteral("id"));
    filling_ = QStringLiteral("1");
    guarded([this] { summary().reopen(); });
    const int row = summary().locate(QStringLiteral("id"), type);
    // If the type is no longer listed, the current row stays wherever the reopen left it.
    if (row >= 0)
        cxGrid1_->setCurrentRow(row);
    // The flag is cleared before the single explicit entries load, so later row changes reload
    // again.
    filling_ = QStringLiteral("0");
    btnSearch2Click();
}

void TF_Fyjsr::btn_ZjfyClick()
{
    showEntryDialog(QStringLiteral("TF_Fyjsr_Add"));
}

void TF_Fyjsr::btn_ZjsrClick()
{
    showEntryDialog(QStringLiteral("TF_Fyjsr_Add1"));
}

// Returns nothing when the load fails or finds no entry with that id. Every kind other than Income
// prints as a payment.
std::optional<CashVoucherPrint> TF_Fyjsr::setPrinPara(qint64 id)
{
    std::optional<StoredExpenseEntry> e;
    if (!guarded([&] { e = loadExpenseEntry(F_DataModule->db(), id); }) || !e)
        return std::nullopt;
    CashVoucherPrint v;
    v.payment = e->kind != EntryKind::Income;
    v.itemName = e->typeName;
    v.note = e->note;
    v.handlerName = e->handlerName;
    v.operatorName = e->operatorName;
    v.amount = e->amount;
    return v;
}

void TF_Fyjsr::btnChakanClick()
{
    if (cxGrid2_->rowCount() == 0)
        return;
    // The voucher is for the current row of the entries grid, looked up by its id.
    const std::optional<CashVoucherPrint> v = setPrinPara(cxGrid2_->currentValue(QStringLiteral("id")).toLongLong());
    if (v)
        guarded([&] { cashVoucherPrint(*v).report().preview(this); });
}

// The footer line copies the grid's footer sum, so the print totals exactly the rows the grid
// shows.
TFReport TF_Fyjsr::summaryReport() const
{
    const PrintPeriod period = printPeriod(tdate1_, tdate2_);
    return gridListReport(*cxGrid1_,
                          {QStringLiteral("fysrtj"),
                           QStringLiteral("费用及收入统计表"),
                           {{period.heading(), printTimeText()}},
                           {GridColumn::text(QStringLiteral("fy_lx"), QStringLiteral("类别名称")),
                            GridColumn::amount(QStringLiteral("fyje"), QStringLiteral("总金额")),
                            GridColumn::text(QStringLiteral("fysc"), QStringLiteral("费用/收入")),
                            GridColumn::text(QStringLiteral("fy_note"), QStringLiteral("附加说明"))},
                           QStringLiteral("金额合计：") + cxGrid1_->footerText(QStringLiteral("fyje"))},
                          period.variables());
}

TFReport TF_Fyjsr::entriesReport() const
{
    const PrintPeriod period = printPeriod(tdate1_, tdate2_);
    // The detail print uses the same period heading and variables as the summary print. Its total
    // comes from cxGrid2_'s fy_je footer.
    return gridListReport(*cxGrid2_,
                          {QStringLiteral("fysrmx"),
                           QStringLiteral("费用及收入明细表"),
                           {{period.heading(), printTimeText()}},
                           {GridColumn::text(QStringLiteral("fy_rq"), QStringLiteral("日期")),
                            GridColumn::amount(QStringLiteral("fy_je"), QStringLiteral("金额")),
                            GridColumn::text(QStringLiteral("u_name"), QStringLiteral("经办人")),
                            GridColumn::text(QStringLiteral("a_name"), QStringLiteral("操作员")),
                            GridColumn::text(QStringLiteral("fy_note"), QStringLiteral("备注"))},
                           QStringLiteral("金额合计：") + cxGrid2_->footerText(QStringLiteral("fy_je"))},
                          period.variables());
}

// ---------------------------------------------------------------------------

ExpenseEntryDialog::ExpenseEntryDialog(EntryKind kind, QWidget* parent)
    : MoneyEntryDialog(kind == EntryKind::Income ? QStringLiteral("TF_Fyjsr_Add1") : QStringLiteral("TF_Fyjsr_Add"),
                       kind == EntryKind::Income ? QStringLiteral("增加收入") : QStringLiteral("增加费用"), parent)
    , kind_(kind)
{
    // One class serves both kinds. The kind picks the class name (TF_Fyjsr_Add or TF_Fyjsr_Add1),
    // the caption and the row labels.
    const bool income = kind == EntryKind::Income;
    comFy_ = addComboRow(QStringLiteral("名称："), QStringLiteral("comFy"));
    // activated fires only on a user choice, so the programmatic setCurrentIndex calls in
    // refillTypes and comFyPropertiesChange do not open the type list.
    connect(comFy_, &QComboBox::activated, this, &ExpenseEntryDialog::comFyPropertiesChange);
    addAmountRow(income ? QStringLiteral("收入金额：") : QStringLiteral("费用金额："));
    addHandlerRow(QStringLiteral("经办人："));
    comYh_ = addAccountRow(income ? QStringLiteral("收入账户：") : QStringLiteral("付款账户："));
    addNoteRow(QStringLiteral("备注："), 50);
    addButtons([this] { btnOKClick(); }, [this] { return voucher(); });
    // The type list puts an added type (or, after a deletion, the first one) into the box.
    handback::setTarget(ExpenseTypeChannel, income ? QStringLiteral("add1") : QStringLiteral("add"), this,
                        {{}, [this](const QString& name) { guarded([&] { refillTypes(name); }); }});
    // The handback tag matches the HandoffCaller value comFyPropertiesChange sets, so each dialog
    // receives only picks from the list it opened.
    resize(380, 250);
}

void ExpenseEntryDialog::refillTypes(const QString& name)
{
    // Only types of this kind are listed: fy_fx 1 for income, 0 for expense, after the add item.
    fillCxComboBoxKeyedWhereFirst(F_DataModule->db(), comFy_, QStringLiteral("jxc_fylx"), QStringLiteral("fy_lx"),
                                  QStringLiteral("id"), QStringLiteral("id"), QStringLiteral("where fy_fx=?"),
                                  {kind_ == EntryKind::Income ? 1 : 0}, AddExpenseTypeItem);
    // With no name, or a name that is not found, the first type is selected, or -1 when there are
    // no types.
    int index = comFy_->count() > 1 ? 1 : -1;
    if (!name.isEmpty()) {
        // The last type of that name: the one just added.
        for (int i = comFy_->count() - 1; i > 0; --i) {
            if (comFy_->itemText(i) == name) {
                index = i;
                break;
            }
        }
    }
    comFy_->setCurrentIndex(index);
}

void ExpenseEntryDialog::refillBoxes()
{
    // Refills with no name, so the first type of this kind is selected.
    refillTypes();
}

void ExpenseEntryDialog::comFyPropertiesChange(int index)
{
    // Only the add item, keyed "-1", opens the type list; real types and a cleared box (index -1)
    // return here.
    if (index < 0 || getCxComboBoxKey(comFy_, index) != QLatin1String("-1"))
        return;
    // The box is cleared first so the add item does not stay selected if the list hands nothing
    // back.
    comFy_->setCurrentIndex(-1);
    // HandoffCaller tells TF_Fylx both the kind to list and the tag to write back to. It is
    // cleared once show returns.
    HandoffCaller = kind_ == EntryKind::Income ? QStringLiteral("add1") : QStringLiteral("add");
    WindowRegistry::instance().show(QStringLiteral("TF_Fylx"));
    HandoffCaller.clear();
}

ExpenseEntry ExpenseEntryDialog::entry() const
{
    ExpenseEntry e;
    e.kind = kind_;
    // Index 0 is the add item, so only an index above 0 counts as a chosen type. Otherwise the
    // type name is empty and is left to postExpenseEntry's check.
    const bool typeChosen = comFy_->currentIndex() > 0;
    e.typeName = typeChosen ? comFy_->currentText() : QString();
    e.amount = tje_->value();
    e.handlerSn = currentComboBoxKey(comUser_);
    e.handlerName = comUser_->currentText();
    e.accountName = comYh_->currentText();
    e.note = tnote_->text();
    e.operatorName = CurrentOperatorName;
    return e;
}

CashVoucherPrint ExpenseEntryDialog::voucher() const
{
    // The voucher uses the same rule as entry(): a payment unless this is income, and a type name
    // only when a real type is selected.
    return voucherOf(kind_ != EntryKind::Income, comFy_->currentIndex() > 0 ? comFy_->currentText() : QString());
}

void ExpenseEntryDialog::btnOKClick()
{
    const ExpenseEntry e = entry();
    // The lambda returns an empty string on Ok. Any other check result becomes the kind-specific
    // message from entryCheckMessage.
    saveEntry([&] {
        const EntryCheck c = postExpenseEntry(F_DataModule->db(), e);
        return c == EntryCheck::Ok ? QString() : entryCheckMessage(c, kind_);
    });
}

// ---------------------------------------------------------------------------

TF_Fylx::TF_Fylx(QWidget* parent)
    : TFDialog(parent)
{
    setObjectName(QStringLiteral("TF_Fylx"));
    setWindowTitle(QStringLiteral("类型"));
    auto* root = new QVBoxLayout(this);
    auto* form = new QGridLayout;
    tname_ = addLabelledBox(form, 0, QStringLiteral("类型名称："), QStringLiteral("tname"), 64, this);
    installTypingFilter(tname_);
    tnote_ = addLabelledBox(form, 1, QStringLiteral("附加说明："), QStringLiteral("tnote"), 128, this);
    installTypingFilter(tnote_);
    root->addLayout(form);
    auto* add = makeButton(QStringLiteral("增加"), QStringLiteral("btn_Add"), this);
    connect(add, &QPushButton::clicked, this, &TF_Fylx::btn_AddClick);
    auto* dele = makeButton(QStringLiteral("删除"), QStringLiteral("btn_Dele"), this);
    connect(dele, &QPushButton::clicked, this, &TF_Fylx::btn_DeleClick);
    auto* exit = makeButton(QStringLiteral("退出"), QStringLiteral("btn_Exit"), this);
    connect(exit, &QPushButton::clicked, this, &QDialog::reject);
    addButtonRow(root, {add, dele, exit});
    cxGrid_ = new TFGrid(this);
    cxGrid_->setObjectName(QStringLiteral("cxGrid"));
    cxGrid_->setColumns({GridColumn::text(QStringLiteral("fy_lx"), QStringLiteral("类型名称"), 160),
                         GridColumn::text(QStringLiteral("fy_note"), QStringLiteral("附加说明"))});
    // The constructor binds the unfiltered statement. formShow replaces it with one filtered by
    // kind each time the list is shown.
    cxGrid_->setModel(&types());
    root->addWidget(cxGrid_, 1);
    resize(420, 380);
}

SharedQuery& TF_Fylx::types() const
{
    return F_DataModule->query(QStringLiteral("Q_Fylx"), QStringLiteral("select * from jxc_fylx order by id"));
}

EntryKind TF_Fylx::kind() const
{
    // Only "add1" means income. Any other caller, including an empty one, lists and adds expense
    // types.
    return HandoffCaller == QLatin1String("add1") ? EntryKind::Income : EntryKind::Expense;
}

void TF_Fylx::formShow()
{
    tname_->clear();
    tnote_->clear();
    // Reopens the list with only the types of the caller's kind, fy_fx 1 for income and 0
    // otherwise.
    guarded([this] {
        types().openQuery(QStringLiteral("select * from jxc_fylx where fy_fx=? order by id"),
                          {kind() == EntryKind::Income ? 1 : 0});
    });
}

void TF_Fylx::btn_AddClick()
{
    // A blank name is ignored with no message.
    if (tname_->text().trimmed().isEmpty())
        return;
    QString name;
    if (!guarded([&] {
            name = addExpenseType(F_DataModule->db(), kind(), tname_->text(), tnote_->text());
            types().reopen();
        }))
        return;
    // An empty returned name means nothing was added, so there is no selection and no handback.
    if (name.isEmpty())
        return;
    // The list is ordered by id, so the new type is expected in the last row.
    const int last = types().rowCount() - 1;
    if (last >= 0)
        cxGrid_->setCurrentRow(last);
    // The name goes to the entry dialog registered under the caller tag, which refills its box and
    // selects the last type of that name.
    handback::write(ExpenseTypeChannel, HandoffCaller, name);
    tname_->clear();
    tnote_->clear();
}

void TF_Fylx::btn_DeleClick()
{
    if (cxGrid_->rowCount() == 0)
        return;
    if (!askBeforeReplacing(QStringLiteral("您确定要删除该类型信息吗！"), this))
        return;
    // The deletion is by the current row's id, not by its name.
    const qint64 id = cxGrid_->currentValue(QStringLiteral("id")).toLongLong();
    if (!guarded([&] {
            deleteExpenseType(F_DataModule->db(), id);
            types().reopen();
        }))
        return;
    // An empty name makes the entry dialog refill its types and select the first one.
    handback::write(ExpenseTypeChannel, HandoffCaller, QString());
}

void TF_Fylx::done(int result)
{
    // The query is closed only while F_DataModule still exists.
    if (F_DataModule)
        types().close();
    TFDialog::done(result);
}
