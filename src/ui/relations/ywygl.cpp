/*
 * Drives the salesman desk. Text typed in tkey_ filters a picker over the shared user query.
 * Picking a row (btnGhs1OKClick) fills the employee labels, lists the employee's documents,
 * computes the four totals when any document exists and points the notes tab at that employee.
 * formShow clears everything and then runs the same pick path on whatever row the picker holds.
 * The filling_ flag lets code switch back to the documents tab without the tab handler entering
 * the notes page, and reopenUsers restores the user query after other commands.
 */
#include "ui/relations/ywygl.h"

#include "logic/core/appstate.h"
#include "logic/core/datamodule.h"
#include "logic/relations/salesman_desk.h"
#include "ui/blocks/commands.h"
#include "ui/blocks/pickerpanel.h"
#include "ui/blocks/typingfilter.h"
#include "ui/relations/lxjl.h"
#include "ui/widgets/displayformat.h"
#include "ui/widgets/grid.h"
#include "ui/widgets/uiservices.h"
#include "ui/widgets/widgets.h"

#include <QAction>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

namespace {

const QString DocsQuery = QStringLiteral("Q_Ywygl1");
const QString LinesQuery = QStringLiteral("Q_Ywygl2");
const QString LogQuery = QStringLiteral("Q_Ywyrz");
const QString UserQuery = QStringLiteral("Q_User");
// Rows with an empty u_name are skipped and the rest come in id order; reopenUsers opens this
// statement only when the shared Q_User query is inactive.
const QString UserStatement = QStringLiteral("select * from jxc_user where u_name<>'' order by id");

} // namespace

TF_Ywygl::TF_Ywygl(QWidget* parent)
    : TFDialog(parent)
    , prints_({DocKind::Receipt, DocKind::PurchaseReturn, DocKind::SupplierPayment, DocKind::Sale,
               DocKind::CustomerReturn, DocKind::CustomerReceipt})
{
    setObjectName(QStringLiteral("TF_Ywygl"));
    setWindowTitle(QStringLiteral("业务员管理"));
    auto* root = new QVBoxLayout(this);
    auto* top = new QHBoxLayout;
    top->addWidget(new QLabel(QStringLiteral("输入业务员姓名："), this));
    tkey_ = new QLineEdit(this);
    tkey_->setObjectName(QStringLiteral("tkey"));
    installTypingFilter(tkey_);
    top->addWidget(tkey_, 1);
    auto* btnSearch = makeButton(QStringLiteral("查询"), QStringLiteral("btnSearch"), this);
    auto* btnUser = makeButton(QStringLiteral("业务员管理"), QStringLiteral("btnUser"), this);
    btnStats_ = makeButton(QStringLiteral("业务员业绩"), QStringLiteral("btnYj"), this);
    auto* btnExit = makeButton(QStringLiteral("退出"), QStringLiteral("btnExit"), this);
    for (QPushButton* b : {btnSearch, btnUser, btnStats_, btnExit})
        top->addWidget(b);
    root->addLayout(top);
    root->addWidget(buildEmployeeBox());
    tabs_ = new QTabWidget(this);
    tabs_->setObjectName(QStringLiteral("cxPageControl1"));
    DeskDocumentsSpec docs;
    docs.group = QStringLiteral("采购/销售情况");
    docs.kindField = QStringLiteral("zflx");
    docs.documentsQuery = DocsQuery;
    docs.linesQuery = LinesQuery;
    docs.redAmounts = true;
    documents_ = new DeskDocuments(docs, this);
    connect(documents_, &DeskDocuments::previewRequested, this, &TF_Ywygl::btnChaKanClick);
    tabs_->addTab(documents_, QStringLiteral("单据记录"));
    notes_ = buildLogTab();
    tabs_->addTab(notes_, QStringLiteral("备注/日志"));
    root->addWidget(tabs_, 1);

    statsMenu_ = new QMenu(this);
    statsMenu_->setObjectName(QStringLiteral("PopupMenu_Yj"));
    QAction* cg = statsMenu_->addAction(QStringLiteral("采购业绩 (&Y)"));
    cg->setObjectName(QStringLiteral("mnuCgyj"));
    QAction* xs = statsMenu_->addAction(QStringLiteral("销售业绩(&Z)"));
    xs->setObjectName(QStringLiteral("mnuXsyj"));
    connect(cg, &QAction::triggered, this, &TF_Ywygl::purchaseStatisticsClick);
    connect(xs, &QAction::triggered, this, &TF_Ywygl::salesStatisticsClick);
    // An item is greyed while its statistics window is not built.
    connect(statsMenu_, &QMenu::aboutToShow, this, [cg, xs] {
        cg->setEnabled(isCommandAvailable(Command::SalesmanPurchaseStatistics));
        xs->setEnabled(isCommandAvailable(Command::SalesmanSalesStatistics));
    });
    connect(btnStats_, &QPushButton::clicked, this,
            [this] { statsMenu_->popup(btnStats_->mapToGlobal(QPoint(-5, 28))); });

    PickerPanelSpec s;
    s.panelName = QStringLiteral("RzPanel_User");
    s.gridName = QStringLiteral("cxGrid_User");
    s.queryName = UserQuery;
    s.columns = {GridColumn::text(QStringLiteral("u_name"), QStringLiteral("员工姓名"), 100),
                 GridColumn::text(QStringLiteral("u_duty"), QStringLiteral("职务")),
                 GridColumn::text(QStringLiteral("u_tele"), QStringLiteral("联系电话")),
                 GridColumn::text(QStringLiteral("u_address"), QStringLiteral("联系地址"), 180)};
    // Typed text is matched against u_name, u_jm and u_sn, although u_name is the only one of
    // these shown as a column.
    s.filterFields = {QStringLiteral("u_name"), QStringLiteral("u_jm"), QStringLiteral("u_sn")};
    s.okName = QStringLiteral("btnGhs1OK");
    s.exitName = QStringLiteral("btnGhs1Exit");
    s.buttonFilters = false;
    s.keepFilter = true;
    s.size = QSize(560, 260);
    picker_ = new PickerPanel(s, this);
    // Attaching ties the panel to tkey_; the panel's picked signal then shows the chosen employee
    // through btnGhs1OKClick.
    picker_->attach(tkey_);
    connect(picker_, &PickerPanel::picked, this, &TF_Ywygl::btnGhs1OKClick);

    connect(btnSearch, &QPushButton::clicked, this, &TF_Ywygl::btnSearchClick);
    connect(btnUser, &QPushButton::clicked, this, &TF_Ywygl::btnUserClick);
    connect(btnExit, &QPushButton::clicked, this, &QDialog::reject);
    // Only a switch to the log tab made by the user calls notes_->enter(). formShow and
    // btnGhs1OKClick set filling_ around their own setCurrentIndex, so their reset to the
    // documents tab never enters the notes page.
    connect(tabs_, &QTabWidget::currentChanged, this, [this](int tab) {
        if (!filling_ && tab == LogTab)
            notes_->enter();
    });
    resize(980, 640);
}

QWidget* TF_Ywygl::buildEmployeeBox()
{
    auto* box = new QGroupBox(this);
    auto* g = new QGridLayout(box);
    const auto value = [box](const char* name) {
        auto* l = new QLabel(box);
        l->setObjectName(QString::fromUtf8(name));
        l->setMinimumWidth(110);
        return l;
    };
    name_ = value("u_name");
    duty_ = value("u_duty");
    tele_ = value("u_tele");
    address_ = value("u_address");
    purchases_ = value("lblCgje");
    purchasesPaid_ = value("lblWfyf");
    sales_ = value("lblXsje");
    salesReceived_ = value("lblKhyf");
    const QList<QPair<const char*, QLabel*>> cells = {
        {"员工姓名：", name_},      {"员工职务：", duty_},         {"联系电话：", tele_},   {"联系地址：", address_},
        {"采购金额：", purchases_}, {"我方已付：", purchasesPaid_}, {"销售金额：", sales_}, {"客户已付：", salesReceived_}};
    // The eight pairs fill two rows of four, and each pair takes a caption column and a value
    // column. For example, pair 5 ("我方已付：") has i/4 = 1 and (5%4)*2 = 2, so its caption sits at
    // row 1, column 2 and its value at column 3.
    for (int i = 0; i < cells.size(); ++i) {
        g->addWidget(new QLabel(QString::fromUtf8(cells.at(i).first), box), i / 4, (i % 4) * 2);
        g->addWidget(cells.at(i).second, i / 4, (i % 4) * 2 + 1);
    }
    return box;
}

NoteLogPage* TF_Ywygl::buildLogTab()
{
    NoteLogSpec s;
    s.recordsCaption = QStringLiteral("日志");
    s.columns = {GridColumn::text(QStringLiteral("rz_rq"), QStringLiteral("日期"), 90),
                 GridColumn::text(QStringLiteral("rz_note"), QStringLiteral("内容"), 300)};
    s.recordsQuery = LogQuery;
    s.recordsSql = workLogSql();
    s.addDialog = QStringLiteral("TF_Ywyrz_Add");
    s.modifyDialog = QStringLiteral("TF_Ywyrz_Modi");
    s.dateField = QStringLiteral("rz_rq");
    s.noteField = QStringLiteral("rz_note");
    s.deleteQuestion = QStringLiteral("您确定要删除该日志信息吗！");
    // The remark is read straight from jxc_user by u_sn, with the owner passed in as the only
    // bound parameter.
    s.readNote = [](Database& db, const QString& owner) {
        return db.queryScalar(QStringLiteral("select u_note from jxc_user where u_sn=?"), {owner});
    };
    s.saveNote = saveSalesmanNote;
    s.deleteRecord = deleteWorkLog;
    return new NoteLogPage(s, this);
}

void TF_Ywygl::reopenUsers()
{
    // The shared user query is opened only when it is not active, so a query that is already open
    // is left as it is.
    SharedQuery& q = F_DataModule->query(UserQuery);
    if (!q.isActive())
        q.openQuery(UserStatement);
}

void TF_Ywygl::formShow()
{
    filling_ = true;
    tabs_->setCurrentIndex(DocumentsTab);
    filling_ = false;
    tkey_->clear();
    for (QLabel* l : {name_, duty_, tele_, address_, purchases_, purchasesPaid_, sales_, salesReceived_})
        l->clear();
    notes_->memo()->clear();
    employee_.clear();
    // HandoffGoods is cleared here and set to the employee code on every pick, so it holds ''
    // until an employee is shown.
    HandoffGoods.clear();
    notes_->setOwner(employee_);
    // The picker opens before the user query is reopened, and btnGhs1OKClick then shows the
    // employee at its current row. With no current row it returns early and the cleared labels
    // stay empty.
    picker_->open();
    guarded([this] { reopenUsers(); });
    btnGhs1OKClick();
}

void TF_Ywygl::btnGhs1OKClick()
{
    TFGrid* g = picker_->grid();
    const int row = g->currentRow();
    // With no current row nothing is picked, and the shown employee and labels stay unchanged.
    if (row < 0)
        return;
    filling_ = true;
    tabs_->setCurrentIndex(DocumentsTab);
    filling_ = false;
    employee_ = g->value(row, QStringLiteral("u_sn")).toString();
    HandoffGoods = employee_;
    name_->setText(g->value(row, QStringLiteral("u_name")).toString());
    duty_->setText(g->value(row, QStringLiteral("u_duty")).toString());
    tele_->setText(g->value(row, QStringLiteral("u_tele")).toString());
    address_->setText(g->value(row, QStringLiteral("u_address")).toString());
    // Every total starts at "0", and searchYwy replaces them only when the employee has documents,
    // so an employee without any shows four zeros.
    for (QLabel* l : {purchases_, purchasesPaid_, sales_, salesReceived_})
        l->setText(QStringLiteral("0"));
    picker_->hidePanel();
    searchYwy();
    notes_->setOwner(employee_);
}

void TF_Ywygl::searchYwy()
{
    // The documents are listed inside guarded. With no rows the totals are not read, and the
    // labels keep what they already show.
    guarded([this] { documents_->list(salesmanDocumentsStatement(employee_)); });
    if (documents_->documents()->rowCount() == 0)
        return;
    getSumLabel();
}

void TF_Ywygl::getSumLabel()
{
    SalesmanTotals t;
    // When guarded reports failure, the method returns before touching any label.
    if (!guarded([&] { t = salesmanTotals(F_DataModule->db(), employee_); }))
        return;
    const QString f = QStringLiteral("#.##");
    purchases_->setText(formatNumber(t.purchases, f));
    purchasesPaid_->setText(formatNumber(t.purchasesPaid, f));
    sales_->setText(formatNumber(t.sales, f));
    salesReceived_->setText(formatNumber(t.salesReceived, f));
}

void TF_Ywygl::btnChaKanClick()
{
    const QString number = documents_->focusedNumber();
    // The preview runs only while "单据记录" is the current tab and a document is focused; otherwise
    // the request is dropped.
    if (tabs_->currentIndex() == DocumentsTab && !number.isEmpty())
        prints_.preview(this, number);
}

void TF_Ywygl::btnSearchClick()
{
    guarded([this] { reopenUsers(); });
    picker_->showPanel();
}

void TF_Ywygl::btnUserClick()
{
    openCommand(Command::Employees, this);
    guarded([this] { reopenUsers(); });
}

void TF_Ywygl::openStatistics(bool purchases)
{
    // The statistics window receives the shown employee's name through HandoffPartnerKind, which
    // is cleared again once openCommand and the query reopen have returned.
    HandoffPartnerKind = name_->text();
    openCommand(purchases ? Command::SalesmanPurchaseStatistics : Command::SalesmanSalesStatistics, this);
    guarded([this] { reopenUsers(); });
    HandoffPartnerKind.clear();
}

void TF_Ywygl::purchaseStatisticsClick()
{
    openStatistics(true);
}

void TF_Ywygl::salesStatisticsClick()
{
    openStatistics(false);
}

void TF_Ywygl::hideEvent(QHideEvent* event)
{
    // The picker, the document queries and the log records are closed before the base class
    // handles the hide.
    picker_->close();
    documents_->close();
    notes_->closeRecords();
    TFDialog::hideEvent(event);
}
