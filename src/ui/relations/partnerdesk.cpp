/*
 * Builds and runs one partner desk, choosing every caption, object name, query name and print list
 * from the side's DeskTexts and PartnerKind. The constructor lays out the search row, the header,
 * the three tabs and the picker panel. formShow clears the header and the note owner, reopens the
 * shared partner list if it is closed, and chooses the picker's current row. choosePartner copies
 * that row into the header, lists the partner's documents (searchDocuments fills the totals
 * through deskTotals) and hands the code to the note page. filling_ is raised around each
 * programmatic tab switch so enterTab does not load a tab for a half-set partner.
 */
#include "ui/relations/partnerdesk.h"

#include "logic/core/appstate.h"
#include "logic/core/datamodule.h"
#include "logic/core/lookups.h"
#include "logic/relations/partner_desk.h"
#include "ui/blocks/commands.h"
#include "ui/blocks/pickerpanel.h"
#include "ui/blocks/typingfilter.h"
#include "ui/relations/partnerpanel.h"
#include "ui/widgets/displayformat.h"
#include "ui/widgets/grid.h"
#include "ui/widgets/uiservices.h"
#include "ui/widgets/widgets.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

namespace {

// The texts of a side.
struct DeskTexts {
    // Both tables fill these fields by position, so a new field needs a value at the same place in
    // each initializer.
    const char* window;
    const char* caption;
    const char* searchLabel;
    const char* listButton;
    const char* accountsButton;
    const char* header;
    const char* nameLabel;
    const char* addressLabel;
    const char* payableLabel;
    const char* paidLabel;
    const char* openingCaption;
    const char* documentsTab;
    const char* documentsGroup;
    const char* pickerPanel;
    const char* docsQuery;
    const char* linesQuery;
    const char* prefix;      // ghs / kh: the header labels' names
};

// Function-local statics, built once and returned by reference; any kind other than Supplier gets
// the customer texts.
const DeskTexts& textsOf(PartnerKind kind)
{
    static const DeskTexts supplier{"TF_GhsZhgl", "供货商管理", "输入供货商名称或编号：", "供货商管理", "供货商账务",
                                    "供货商信息", "供货商名称：", "供货商地址：", "我方应付：", "我方实付：",
                                    "我方预支：", "供货商供货情况", "采购/退货/付款记录", "RzPanel_Ghs1",
                                    "Q_Ghszh1", "Q_Ghszh2", "ghs"};
    static const DeskTexts customer{"TF_Khzhgl", "客户管理", "输入客户名称或编号：", "客户管理", "客户账务",
                                    "客户信息", "客户名称：", "客户地址：", "应收金额：", "实收金额：",
                                    "相差金额：", "客户销售情况", "销售/退货/付款记录", "RzPanelKh",
                                    "Q_Khzh1", "Q_Khzh2", "kh"};
    return kind == PartnerKind::Supplier ? supplier : customer;
}

// The table holds its captions as UTF-8 char literals; each one goes through here to become a
// QString.
QString u(const char* s)
{
    return QString::fromUtf8(s);
}

} // namespace

// Shows the two sums with "#.##" and derives the balance caption from their sign. For example,
// payable 120.50 and paid 150.00 give diff −29.50, so the caption is "我方预支" (supplier) or "客户预存："
// (customer) and the balance shows 29.50.
DeskTotals deskTotals(PartnerKind kind, Money payable, Money paid)
{
    const bool supplier = kind == PartnerKind::Supplier;
    const auto shown = [supplier](Money m) {
        const QString t = formatNumber(m, QStringLiteral("#.##"));
        // An empty formatted text stands for zero and is replaced per side.
        return t.isEmpty() ? (supplier ? QStringLiteral("0.00") : QStringLiteral("0")) : t;
    };
    DeskTotals t;
    t.payable = shown(payable);
    t.paid = shown(paid);
    // The balance of the two figures as shown, rounded to cents.
    const Money diff = payable.rounded(2) - paid.rounded(2);
    // A zero difference counts as not negative: the unpaid caption with a zero balance.
    if (!diff.isNegative()) {
        t.caption = supplier ? QStringLiteral("未付金额") : QStringLiteral("未付金额：");
        t.balance = diff.toString();
    } else {
        t.caption = supplier ? QStringLiteral("我方预支") : QStringLiteral("客户预存：");
        t.balance = (-diff).toString();
    }
    return t;
}

// prints_ gets the three document kinds whose listed documents this side can preview.
TF_PartnerDesk::TF_PartnerDesk(PartnerKind kind, QWidget* parent)
    : TFDialog(parent)
    , kind_(kind)
    , prints_(kind == PartnerKind::Supplier
                  ? QList<DocKind>{DocKind::Receipt, DocKind::PurchaseReturn, DocKind::SupplierPayment}
                  : QList<DocKind>{DocKind::Sale, DocKind::CustomerReturn, DocKind::CustomerReceipt})
{
    const DeskTexts& t = textsOf(kind);
    setObjectName(u(t.window));
    setWindowTitle(u(t.caption));
    auto* root = new QVBoxLayout(this);

    auto* top = new QHBoxLayout;
    top->addWidget(new QLabel(u(t.searchLabel), this));
    tkey_ = new QLineEdit(this);
    tkey_->setObjectName(QStringLiteral("tkey"));
    installTypingFilter(tkey_);
    top->addWidget(tkey_, 1);
    auto* btnSearch = makeButton(QStringLiteral("查询"), QStringLiteral("btnSearch"), this);
    // The command buttons get side-specific object names.
    auto* btnList = makeButton(u(t.listButton), supplier() ? QStringLiteral("btnGhsgl") : QStringLiteral("btnKhgl"),
                               this);
    auto* btnAccounts = makeButton(u(t.accountsButton), supplier() ? QStringLiteral("btnGhszw") : QStringLiteral("btnKhzw"),
                                   this);
    auto* btnExit = makeButton(QStringLiteral("退出"), QStringLiteral("btnExit"), this);
    for (QPushButton* b : {btnSearch, btnList, btnAccounts, btnExit})
        top->addWidget(b);
    root->addLayout(top);
    root->addWidget(buildHeader());

    tabs_ = new QTabWidget(this);
    tabs_->setObjectName(QStringLiteral("cxPageControl1"));
    DeskDocumentsSpec docs;
    docs.group = u(t.documentsGroup);
    docs.kindField = partnerDocumentKindField(kind);
    docs.documentsQuery = u(t.docsQuery);
    docs.linesQuery = u(t.linesQuery);
    documents_ = new DeskDocuments(docs, this);
    // Previews asked for by the documents page go through btnChaKanClick, which also checks the
    // current tab.
    connect(documents_, &DeskDocuments::previewRequested, this, &TF_PartnerDesk::btnChaKanClick);
    tabs_->addTab(documents_, u(t.documentsTab));
    // Tabs must be added in the order of the Tab enum, because enterTab and the filling_ checks
    // compare the plain indices.
    notes_ = buildNotesTab();
    tabs_->addTab(notes_, QStringLiteral("备注联系记录"));
    tabs_->addTab(buildContractsTab(), QStringLiteral("合同管理"));
    root->addWidget(tabs_, 1);
    // Comes after tkey_ exists, since the picker attaches to the search box.
    buildPicker();

    connect(btnSearch, &QPushButton::clicked, this, &TF_PartnerDesk::btnSearchClick);
    connect(btnList, &QPushButton::clicked, this, &TF_PartnerDesk::btnPartnerListClick);
    connect(btnAccounts, &QPushButton::clicked, this, &TF_PartnerDesk::btnAccountsClick);
    connect(btnExit, &QPushButton::clicked, this, &QDialog::reject);
    // Only a tab change made by the user loads the notes or contracts page.
    connect(tabs_, &QTabWidget::currentChanged, this, [this](int tab) {
        if (!filling_)
            enterTab(tab);
    });
    resize(980, 640);
}

QWidget* TF_PartnerDesk::buildHeader()
{
    const DeskTexts& t = textsOf(kind_);
    const QString p = u(t.prefix);
    auto* box = new QGroupBox(u(t.header), this);
    auto* g = new QGridLayout(box);
    // The value labels are found by object name: the prefixed ones are ghs_/kh_, while the three
    // figures share one name on both sides.
    const auto value = [box](const QString& name) {
        auto* l = new QLabel(box);
        l->setObjectName(name);
        l->setMinimumWidth(120);
        return l;
    };
    name_ = value(p + QStringLiteral("_name"));
    contact_ = value(p + QStringLiteral("_lxr"));
    tele_ = value(p + QStringLiteral("_tele"));
    address_ = value(p + QStringLiteral("_address"));
    payable_ = value(QStringLiteral("wfyf"));
    paid_ = value(QStringLiteral("wfsf"));
    balance_ = value(QStringLiteral("wfyz"));
    // chae_ starts with the side's opening caption; searchDocuments swaps in the caption from
    // deskTotals.
    chae_ = new QLabel(u(t.openingCaption), box);
    chae_->setObjectName(QStringLiteral("chae"));
    g->addWidget(new QLabel(u(t.nameLabel), box), 0, 0);
    g->addWidget(name_, 0, 1);
    g->addWidget(new QLabel(QStringLiteral("联系人："), box), 0, 2);
    g->addWidget(contact_, 0, 3);
    g->addWidget(new QLabel(QStringLiteral("联系电话："), box), 0, 4);
    g->addWidget(tele_, 0, 5);
    g->addWidget(new QLabel(u(t.addressLabel), box), 1, 0);
    g->addWidget(address_, 1, 1, 1, 5);
    g->addWidget(new QLabel(u(t.payableLabel), box), 2, 0);
    g->addWidget(payable_, 2, 1);
    g->addWidget(new QLabel(u(t.paidLabel), box), 2, 2);
    g->addWidget(paid_, 2, 3);
    g->addWidget(chae_, 2, 4);
    g->addWidget(balance_, 2, 5);
    // Stays hidden until a partner is chosen.
    btnAccounts2_ = makeButton(QStringLiteral("查看账务情况"), supplier() ? QStringLiteral("btnGhszw2")
                                                                         : QStringLiteral("btnKhzw2"),
                               box);
    btnAccounts2_->setFlat(true);
    g->addWidget(btnAccounts2_, 2, 6);
    g->setColumnStretch(5, 1);
    connect(btnAccounts2_, &QPushButton::clicked, this, &TF_PartnerDesk::btnAccountsClick);
    return box;
}

void TF_PartnerDesk::buildPicker()
{
    PickerPanelSpec s = partnerContactPanel(kind_, u(textsOf(kind_).pickerPanel));
    s.takeField.clear();   // choosing a partner leaves the search box as typed
    // Keeps the picker's filter text rather than clearing it on a pick.
    s.keepFilter = true;
    picker_ = new PickerPanel(s, this);
    picker_->attach(tkey_);
    connect(picker_, &PickerPanel::picked, this, &TF_PartnerDesk::choosePartner);
}

void TF_PartnerDesk::formShow()
{
    // Switching to the documents tab under filling_ keeps enterTab from loading data for the
    // previous partner.
    filling_ = true;
    tabs_->setCurrentIndex(DocumentsTab);
    filling_ = false;
    tkey_->clear();
    for (QLabel* l : {name_, contact_, tele_, address_, payable_, paid_, balance_})
        l->clear();
    notes_->memo()->clear();
    chae_->setText(u(textsOf(kind_).openingCaption));
    btnAccounts2_->hide();
    partner_.clear();
    // An empty owner turns off the note page's commands until a partner is chosen.
    notes_->setOwner(partner_);
    picker_->open();
    guarded([this] {
        // The desk starts on the partner at the list's current row: normally the first one.
        reopenPartners();
    });
    // If the list has no current row, choosePartner returns and the desk stays blank.
    choosePartner();
}

// Only an inactive list is reopened, so an open one keeps its rows and current position.
void TF_PartnerDesk::reopenPartners()
{
    SharedQuery& q = picker_->query();
    if (!q.isActive())
        supplier() ? openSuppliers() : openCustomers();
}

void TF_PartnerDesk::choosePartner()
{
    TFGrid* g = picker_->grid();
    const int row = g->currentRow();
    if (row < 0)
        return;
    const QString p = u(textsOf(kind_).prefix);
    // Each new partner starts on the documents tab, without triggering enterTab.
    filling_ = true;
    tabs_->setCurrentIndex(DocumentsTab);
    filling_ = false;
    partner_ = g->value(row, p + QStringLiteral("_sn")).toString();
    (supplier() ? HandoffKey : HandoffCustomer) = partner_;
    name_->setText(g->value(row, p + QStringLiteral("_name")).toString());
    contact_->setText(g->value(row, p + QStringLiteral("_lxr")).toString());
    tele_->setText(g->value(row, p + QStringLiteral("_tele")).toString());
    address_->setText(g->value(row, p + QStringLiteral("_address")).toString());
    // The figures read "0" until searchDocuments finds documents; with none they stay at "0" and
    // chae_ keeps its caption.
    for (QLabel* l : {payable_, paid_, balance_})
        l->setText(QStringLiteral("0"));
    picker_->hidePanel();
    searchDocuments();
    btnAccounts2_->show();
    // Set last, after the header and documents are in place.
    notes_->setOwner(partner_);
}

void TF_PartnerDesk::searchDocuments()
{
    guarded([&] {
        documents_->list(partnerDocumentsStatement(kind_, partner_));
        TFGrid* docs = documents_->documents();
        // An empty list leaves the zeros and the caption set by choosePartner.
        if (docs->rowCount() == 0)
            return;
        // The header's figures are the sums the footer shows.
        const DeskTotals d = deskTotals(kind_, docs->sum(QStringLiteral("yfje")), docs->sum(QStringLiteral("sfje")));
        // The sums come from the yfje and sfje columns of the listed documents.
        payable_->setText(d.payable);
        paid_->setText(d.paid);
        chae_->setText(d.caption);
        balance_->setText(d.balance);
    });
}

void TF_PartnerDesk::btnChaKanClick()
{
    const QString number = documents_->focusedNumber();
    // Nothing happens off the documents tab or without a focused document number.
    if (tabs_->currentIndex() == DocumentsTab && !number.isEmpty())
        prints_.preview(this, number);
}

void TF_PartnerDesk::btnSearchClick()
{
    guarded([this] { reopenPartners(); });
    picker_->showPanel();
}

void TF_PartnerDesk::btnPartnerListClick()
{
    // When openCommand returns, the partner list is reopened if it was left closed.
    openCommand(supplier() ? Command::Suppliers : Command::Customers, this);
    guarded([this] { reopenPartners(); });
}

void TF_PartnerDesk::btnAccountsClick()
{
    // The accounts command receives the partner's name through HandoffPartnerKind; only the
    // customer side clears it afterwards.
    HandoffPartnerKind = name_->text();
    openCommand(supplier() ? Command::SupplierAccounts : Command::CustomerAccounts, this);
    if (!supplier())
        HandoffPartnerKind.clear();
    guarded([this] { reopenPartners(); });
}

// Closes the picker list, the documents and the records so that no query stays open while the desk
// is hidden.
void TF_PartnerDesk::hideEvent(QHideEvent* event)
{
    picker_->close();
    documents_->close();
    notes_->closeRecords();
    TFDialog::hideEvent(event);
}
