// The note and contact tab and the contract tab of the partner desks.

#include "ui/relations/partnerdesk.h"

#include "logic/core/datamodule.h"
#include "logic/relations/contracts.h"
#include "logic/relations/partner_desk.h"
#include "ui/relations/htgl_add.h"
#include "ui/relations/lxjl.h"
#include "ui/widgets/grid.h"
#include "ui/widgets/listview.h"
#include "ui/widgets/uiservices.h"
#include "ui/widgets/widgets.h"

#include <QApplication>
#include <QFrame>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QStyle>
#include <QVBoxLayout>

namespace {

// The shared query that holds the contact records of each side.
QString contactQuery(PartnerKind kind)
{
    return kind == PartnerKind::Supplier ? QStringLiteral("Q_Ghslx") : QStringLiteral("Q_Khlx");
}

// The TF_NoteEntry configuration that the note page opens, per side and mode.
QString contactDialog(PartnerKind kind, bool add)
{
    if (kind == PartnerKind::Supplier)
        return add ? QStringLiteral("TF_Ghslx_Add") : QStringLiteral("TF_Ghslx_Modi");
    return add ? QStringLiteral("TF_Khlx_Add") : QStringLiteral("TF_Khlx_Modi");
}

// The contract commands of a menu: "增加合同(&X)", "修改合同(&Y)", "删除合同(&Z)".
void addContractActions(QMenu* menu, TF_PartnerDesk* desk, const QString& suffix)
{
    // Each row holds caption, object name and member slot. The suffix tells the two menus apart:
    // "mnuAddHt1" on the link menu, "mnuAddHt" on the context menu.
    const struct {
        const char* caption;
        const char* name;
        void (TF_PartnerDesk::*slot)();
    } items[] = {{"增加合同(&X)", "mnuAddHt", &TF_PartnerDesk::contractAddClick},
                 {"修改合同(&Y)", "mnuModiHt", &TF_PartnerDesk::contractModiClick},
                 {"删除合同(&Z)", "mnuDeleHt", &TF_PartnerDesk::contractDeleClick}};
    for (const auto& item : items) {
        QAction* a = menu->addAction(QString::fromUtf8(item.caption));
        a->setObjectName(QString::fromUtf8(item.name) + suffix);
        // The desk is the connection's context, so the actions disconnect when the desk is
        // destroyed.
        QObject::connect(a, &QAction::triggered, desk, item.slot);
    }
}

} // namespace

NoteLogPage* TF_PartnerDesk::buildNotesTab()
{
    // The kind is copied so the spec's lambdas capture a value, not this.
    const PartnerKind kind = kind_;
    NoteLogSpec s;
    s.recordsCaption = QStringLiteral("联系记录");
    s.columns = {GridColumn::text(QStringLiteral("lx_rq"), QStringLiteral("联系日期"), 90),
                 GridColumn::text(QStringLiteral("lx_note"), QStringLiteral("联系内容"), 260),
                 GridColumn::text(QStringLiteral("u_name"), QStringLiteral("经办人"))};
    s.recordsQuery = contactQuery(kind);
    s.recordsSql = contactsSql(kind);
    s.addDialog = contactDialog(kind, true);
    s.modifyDialog = contactDialog(kind, false);
    // These field names match the grid columns; a non-empty userField makes the modify dialog take
    // the employee name too.
    s.dateField = QStringLiteral("lx_rq");
    s.noteField = QStringLiteral("lx_note");
    s.userField = QStringLiteral("u_name");
    s.deleteQuestion = QStringLiteral("您确定要删除该联系信息吗！");
    s.readNote = [kind](Database& db, const QString& owner) { return partnerNote(db, kind, owner); };
    s.saveNote = [kind](Database& db, const QString& owner, const QString& note) {
        savePartnerNote(db, kind, owner, note);
    };
    s.deleteRecord = [kind](Database& db, qint64 id) { deleteContact(db, kind, id); };
    return new NoteLogPage(s, this);
}

QWidget* TF_PartnerDesk::buildContractsTab()
{
    auto* page = new QWidget(this);
    auto* h = new QHBoxLayout(page);
    auto* side = new QFrame(page);
    side->setObjectName(QStringLiteral("RzPanelHt"));
    side->setFrameShape(QFrame::StyledPanel);
    side->setFixedWidth(190);
    auto* sv = new QVBoxLayout(side);
    auto* title = new QLabel(QStringLiteral("合同管理目录"), side);
    QFont f = title->font();
    f.setBold(true);
    title->setFont(f);
    sv->addWidget(title);
    auto* picture = new QLabel(side);
    picture->setPixmap(QApplication::style()->standardIcon(QStyle::SP_FileDialogContentsView).pixmap(32, 32));
    sv->addWidget(picture);
    htName_ = new QLabel(side);
    htName_->setObjectName(QStringLiteral("lblHtName"));
    htName_->setWordWrap(true);
    htDate_ = new QLabel(side);
    htDate_->setObjectName(QStringLiteral("lblHtDate"));
    htUser_ = new QLabel(side);
    htUser_->setObjectName(QStringLiteral("lblHtUser"));
    for (QLabel* l : {htName_, htDate_, htUser_})
        sv->addWidget(l);
    auto* link = makeButton(QStringLiteral("点击开始"), QStringLiteral("btnStart"), side);
    link->setFlat(true);
    sv->addWidget(link);
    sv->addStretch();
    h->addWidget(side);

    contracts_ = new TFListView(page);
    contracts_->setObjectName(QStringLiteral("listView_Ht"));
    h->addWidget(contracts_, 1);

    // Both menus carry the same view styles and contract commands: one pops up under the "点击开始"
    // button, the other at the list's context point.
    linkMenu_ = new QMenu(this);
    linkMenu_->setObjectName(QStringLiteral("PopupMenu_Start"));
    addListViewStyleMenu(linkMenu_, QStringLiteral("查看(&W)"), contracts_);
    addContractActions(linkMenu_, this, QStringLiteral("1"));
    contractMenu_ = new QMenu(this);
    contractMenu_->setObjectName(QStringLiteral("PopupMenu_Ht"));
    addListViewStyleMenu(contractMenu_, QStringLiteral("查看(W)"), contracts_);
    addContractActions(contractMenu_, this, QString());

    connect(link, &QPushButton::clicked, this,
            [this, link] { linkMenu_->popup(link->mapToGlobal(QPoint(-8, 18))); });
    connect(contracts_, &TFListView::contextMenuRequested, this, [this](const QPoint& p) { contractMenu_->popup(p); });
    connect(contracts_, &TFListView::itemClicked, this, &TF_PartnerDesk::contractClicked);
    connect(contracts_, &TFListView::itemDoubleClicked, this, &TF_PartnerDesk::contractOpen);
    return page;
}

void TF_PartnerDesk::enterTab(int tab)
{
    // Entering the documents tab loads nothing; its data is set when a partner is chosen.
    if (tab == NotesTab) {
        notes_->enter();
    } else if (tab == ContractsTab) {
        clearContractLabels();
        // Each entry resets to large icons and clears the detail labels before reloading.
        contracts_->setViewStyle(TFListView::LargeIcons);
        setListView();
    }
}

void TF_PartnerDesk::clearContractLabels()
{
    htName_->clear();
    htDate_->clear();
    htUser_->clear();
}

void TF_PartnerDesk::setListView()
{
    QList<ContractRow> rows;
    // If guarded returns false, the list is left as it was.
    if (!guarded([&] { rows = partnerContracts(F_DataModule->db(), kind_, partner_); }))
        return;
    fillContractList(contracts_, rows);
}

void TF_PartnerDesk::contractClicked(int item)
{
    // A negative item means no item was hit, so the labels keep their text.
    if (item < 0)
        return;
    htName_->setText(contracts_->caption(item));
    // Sub-item 0 holds the date added and sub-item 1 the handler.
    htDate_->setText(QStringLiteral("加入日期：") + contracts_->subItem(item, 0));
    htUser_->setText(QStringLiteral("经办人：") + contracts_->subItem(item, 1));
}

void TF_PartnerDesk::contractOpen(int item)
{
    // A double click outside the valid range opens nothing.
    if (item >= 0 && item < contracts_->count())
        openContractFile(kind_, contracts_->key(item).toString(), this);
}

void TF_PartnerDesk::contractAddClick()
{
    // Both the shown name and the code must be set, which holds only after choosePartner.
    if (name_->text().isEmpty() || partner_.isEmpty()) {
        showInfo(supplier() ? QStringLiteral("请选择供货商！") : QStringLiteral("请选择客户！"), this);
        return;
    }
    showContractAdd(kind_, partner_);
    // Reloads after the dialog so a new contract appears.
    setListView();
}

void TF_PartnerDesk::contractModiClick()
{
    const int item = contracts_->currentItem();
    if (item < 0)
        return;
    showContractModify(kind_, contracts_->key(item).toString());
    setListView();
}

void TF_PartnerDesk::contractDeleClick()
{
    const int item = contracts_->currentItem();
    if (item < 0)
        return;
    // The item is removed from the list only when deleteContractAsked reports a delete, with no
    // full reload.
    if (deleteContractAsked(kind_, contracts_->key(item).toString(), this))
        contracts_->removeItem(item);
}
