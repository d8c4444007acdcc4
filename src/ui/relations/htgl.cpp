/*
 * Runs the contract manager. One list view walks down from the two partner kinds to a kind's
 * partners, and from there to one partner's contracts or to a search result; level_ holds the
 * level shown as a string. Each setStepN rebuilds the list for the level already in level_. The
 * click handlers change level_ first and then rebuild inside guarded, so a failed read is
 * reported. The three labels under the title describe the item last clicked, remembered as
 * labelledLevel_ and labelledKey_, and refreshItemLabels reads them again after each rebuild or
 * removal. Add, modify and delete choose the partner or the contract dialogs by the level shown.
 */
#include "ui/relations/htgl.h"

#include "logic/core/datamodule.h"
#include "logic/relations/contracts.h"
#include "ui/blocks/typingfilter.h"
#include "ui/masterdata/partner.h"
#include "ui/relations/htgl_add.h"
#include "ui/widgets/listview.h"
#include "ui/widgets/uiservices.h"
#include "ui/widgets/widgets.h"

#include <QApplication>
#include <QComboBox>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QStyle>
#include <QVBoxLayout>

namespace {

const QString Level0Title = QStringLiteral("供货商或客户");
const QString SupplierTitle = QStringLiteral("供货商");
const QString CustomerTitle = QStringLiteral("客户");

// Only the "kh" prefix gives customers; "0" and every other level read as suppliers, so callers
// use it below level "0". For example "khall" gives Customer and "gs00000012" gives Supplier.
PartnerKind kindOfLevel(const QString& level)
{
    return level.startsWith(QLatin1String("kh")) ? PartnerKind::Customer : PartnerKind::Supplier;
}

QIcon standardIcon(QStyle::StandardPixmap which)
{
    return QApplication::style()->standardIcon(which);
}

} // namespace

TF_Htgl::TF_Htgl(QWidget* parent)
    : TFDialog(parent)
{
    setObjectName(QStringLiteral("TF_Htgl"));
    setWindowTitle(QStringLiteral("合同管理"));
    auto* root = new QVBoxLayout(this);

    auto* bar = new QHBoxLayout;
    // Each button calls its slot. The one with a null slot, "退出", closes the dialog through
    // reject.
    const struct {
        const char* caption;
        const char* name;
        void (TF_Htgl::*slot)();
    } buttons[] = {{"增加", "btn_Add", &TF_Htgl::btnAddClick},    {"修改", "btn_Modi", &TF_Htgl::btnModiClick},
                   {"删除", "btn_Dele", &TF_Htgl::btnDeleClick},  {"退出", "btn_Exit", nullptr},
                   {"查找", "btn_Find", &TF_Htgl::btnFindClick},  {"后退", "btn_Back", &TF_Htgl::btnBackClick}};
    for (const auto& b : buttons) {
        QPushButton* button = makeButton(QString::fromUtf8(b.caption), QString::fromUtf8(b.name), this);
        bar->addWidget(button);
        if (b.slot)
            connect(button, &QPushButton::clicked, this, b.slot);
        else
            connect(button, &QPushButton::clicked, this, &QDialog::reject);
    }
    bar->addStretch();
    root->addLayout(bar);

    auto* body = new QHBoxLayout;
    body->addWidget(buildSearchPanel());
    body->addWidget(buildMiddle(), 1);
    root->addLayout(body, 1);
    buildMenu();
    resize(820, 540);
}

QWidget* TF_Htgl::buildSearchPanel()
{
    // The search panel keeps a fixed width of 200 pixels at the left and starts hidden.
    // btnFindClick shows it, and its X button or a second press of "查找" hides it.
    searchPanel_ = new QFrame(this);
    searchPanel_->setObjectName(QStringLiteral("RzPanelSearch"));
    static_cast<QFrame*>(searchPanel_)->setFrameShape(QFrame::StyledPanel);
    searchPanel_->setFixedWidth(200);
    auto* v = new QVBoxLayout(searchPanel_);
    auto* caption = new QHBoxLayout;
    caption->addWidget(new QLabel(QStringLiteral("查找"), searchPanel_), 1);
    auto* btnClose = makeButton(QStringLiteral("X"), QStringLiteral("btnCloseSearch"), searchPanel_);
    btnClose->setFixedWidth(24);
    caption->addWidget(btnClose);
    v->addLayout(caption);
    v->addWidget(new QLabel(QStringLiteral("要查找的合同名称："), searchPanel_));
    tkey_ = new QLineEdit(searchPanel_);
    tkey_->setObjectName(QStringLiteral("tkey"));
    installTypingFilter(tkey_);
    v->addWidget(tkey_);
    v->addWidget(new QLabel(QStringLiteral("查找范围："), searchPanel_));
    comRange_ = new QComboBox(searchPanel_);
    comRange_->setObjectName(QStringLiteral("comRange"));
    // Index 0 means customers and index 1 suppliers; btnStartSearchClick turns them into the
    // levels "khall" and "gsall".
    comRange_->addItems({QStringLiteral("所有客户合同"), QStringLiteral("所有供货商合同")});
    v->addWidget(comRange_);
    auto* btnStart = makeButton(QStringLiteral("开始查找"), QStringLiteral("btnStartSearch"), searchPanel_);
    v->addWidget(btnStart);
    v->addStretch();
    connect(btnClose, &QPushButton::clicked, searchPanel_, &QWidget::hide);
    connect(btnStart, &QPushButton::clicked, this, &TF_Htgl::btnStartSearchClick);
    searchPanel_->hide();
    return searchPanel_;
}

QWidget* TF_Htgl::buildMiddle()
{
    auto* middle = new QWidget(this);
    auto* v = new QVBoxLayout(middle);
    v->setContentsMargins(0, 0, 0, 0);
    auto* head = new QHBoxLayout;
    auto* picture = new QLabel(middle);
    picture->setObjectName(QStringLiteral("imgTitle"));
    picture->setPixmap(standardIcon(QStyle::SP_FileDialogContentsView).pixmap(32, 32));
    head->addWidget(picture);
    lblTitle_ = new QLabel(middle);
    lblTitle_->setObjectName(QStringLiteral("lblTitle"));
    QFont f = lblTitle_->font();
    f.setBold(true);
    f.setPointSizeF(f.pointSizeF() * 1.3);
    lblTitle_->setFont(f);
    head->addWidget(lblTitle_, 1);
    v->addLayout(head);
    auto* labels = new QHBoxLayout;
    for (QLabel** l : {&lblItem1_, &lblItem2_, &lblItem3_}) {
        *l = new QLabel(middle);
        labels->addWidget(*l, 1);
    }
    lblItem1_->setObjectName(QStringLiteral("lblItem1"));
    lblItem2_->setObjectName(QStringLiteral("lblItem2"));
    lblItem3_->setObjectName(QStringLiteral("lblItem3"));
    v->addLayout(labels);
    list_ = new TFListView(middle);
    list_->setObjectName(QStringLiteral("listView"));
    v->addWidget(list_, 1);
    connect(list_, &TFListView::itemDoubleClicked, this, &TF_Htgl::listViewDblClick);
    connect(list_, &TFListView::itemClicked, this, &TF_Htgl::listViewClick);
    connect(list_, &TFListView::contextMenuRequested, this, [this](const QPoint& p) { menu_->popup(p); });
    return middle;
}

void TF_Htgl::buildMenu()
{
    menu_ = new QMenu(this);
    addListViewStyleMenu(menu_, QStringLiteral("查看(W)"), list_);
    QAction* add = menu_->addAction(QStringLiteral("增加(&X)"));
    add->setObjectName(QStringLiteral("mnuAdd"));
    QAction* modi = menu_->addAction(QStringLiteral("修改(&Y)"));
    modi->setObjectName(QStringLiteral("mnuModi"));
    QAction* dele = menu_->addAction(QStringLiteral("删除(&Z)"));
    dele->setObjectName(QStringLiteral("mnuDele"));
    connect(add, &QAction::triggered, this, &TF_Htgl::btnAddClick);
    connect(modi, &QAction::triggered, this, &TF_Htgl::btnModiClick);
    connect(dele, &QAction::triggered, this, &TF_Htgl::btnDeleClick);
}

QString TF_Htgl::title() const
{
    return lblTitle_->text();
}

void TF_Htgl::setTitle(const QString& text)
{
    lblTitle_->setText(text);
}

void TF_Htgl::clearItemLabels()
{
    lblItem1_->clear();
    lblItem2_->clear();
    lblItem3_->clear();
    labelledLevel_.clear();
    labelledKey_.clear();
}

// Each showing starts over at the two partner kinds in large icons, with no item described.
void TF_Htgl::formShow()
{
    searchPanel_->hide();
    list_->setViewStyle(TFListView::LargeIcons);
    clearItemLabels();
    guarded([this] { setStep0ListView(); });
}

void TF_Htgl::setStep0ListView()
{
    // This step sets the level itself. The other two steps expect their callers to have set it
    // before calling.
    level_ = QStringLiteral("0");
    Database& db = F_DataModule->db();
    const int suppliers = partnerCount(db, PartnerKind::Supplier);
    const int customers = partnerCount(db, PartnerKind::Customer);
    list_->clear();
    // The third column is zero wide and holds the same key as the item, so sub-item 0 is the count
    // that showItemLabels reads.
    list_->setColumns({{QStringLiteral("名称"), 300}, {QStringLiteral("数目"), 100}, {QString(), 0}});
    const QIcon folder = standardIcon(QStyle::SP_DirIcon);
    list_->addItem(SupplierTitle, {QString::number(suppliers), QStringLiteral("gs")}, QStringLiteral("gs"), folder);
    list_->addItem(CustomerTitle, {QString::number(customers), QStringLiteral("kh")}, QStringLiteral("kh"), folder);
    setTitle(Level0Title);
    refreshItemLabels();
}

void TF_Htgl::setStep1ListView()
{
    // Reads the partners of the kind named by level_, which must already be "gs" or "kh" when this
    // is called.
    const QList<PartnerContractCount> partners = partnersWithContractCounts(F_DataModule->db(), kindOfLevel(level_));
    list_->clear();
    list_->setColumns({{QStringLiteral("名称"), 300}, {QStringLiteral("合同数目"), 100}, {QString(), 0}});
    const QIcon folder = standardIcon(QStyle::SP_DirClosedIcon);
    for (const PartnerContractCount& p : partners)
        list_->addItem(p.name, {QString::number(p.count), p.code}, p.code, folder);
    refreshItemLabels();
}

void TF_Htgl::setStep2ListView()
{
    Database& db = F_DataModule->db();
    const PartnerKind kind = kindOfLevel(level_);
    // A search level runs the search again with the box's current text on each rebuild. A partner
    // level takes the code after the two-letter prefix, up to eight characters: "kh00000345" gives
    // "00000345".
    const QList<ContractRow> rows = isSearchLevel() ? searchContracts(db, kind, tkey_->text())
                                                    : partnerContracts(db, kind, level_.mid(2, 8));
    fillContractList(list_, rows);
    refreshItemLabels();
}

// The item must exist. At level "0" the item's key ("gs" or "kh") becomes the level. At a partner
// list the partner's code is appended, so "gs" and "00000012" give "gs00000012". At a contract or
// search level the contract's stored file is opened and the level stays as it is.
void TF_Htgl::listViewDblClick(int item)
{
    if (item < 0 || item >= list_->count())
        return;
    if (level_ == QLatin1String("0")) {
        setTitle(list_->caption(item));
        level_ = list_->key(item).toString();
        guarded([this] { setStep1ListView(); });
    } else if (!isContractLevel()) {
        setTitle(list_->caption(item));
        level_ += list_->key(item).toString();
        guarded([this] { setStep2ListView(); });
    } else {
        openContractFile(kindOfLevel(level_), list_->key(item).toString(), this);
    }
}

void TF_Htgl::listViewClick(int item)
{
    if (item < 0 || item >= list_->count())
        return;
    // Keeping the level together with the key lets refreshItemLabels tell whether a rebuilt list
    // still holds the item or is the list inside it.
    labelledLevel_ = level_;
    labelledKey_ = list_->key(item).toString();
    showItemLabels(item);
}

QString TF_Htgl::countCaption(const QString& level, const QString& key)
{
    // Only at level "0" does the key choose the caption: "gs" gives the supplier caption and any
    // other key the customer caption. Each deeper level counts contracts.
    if (level == QLatin1String("0"))
        return key == QLatin1String("gs") ? QStringLiteral("供货商数目：") : QStringLiteral("客户数目：");
    return QStringLiteral("合同数目：");
}

void TF_Htgl::showItemLabels(int item)
{
    lblItem1_->setText(list_->caption(item));
    lblItem3_->clear();
    // Kind and partner items carry their count as the first sub-item. Contract items carry the
    // date and the handler, in the order fillContractList gives them.
    if (!isContractLevel()) {
        lblItem2_->setText(countCaption(level_, list_->key(item).toString()) + list_->subItem(item, 0));
    } else {
        lblItem2_->setText(QStringLiteral("加入日期：") + list_->subItem(item, 0));
        lblItem3_->setText(QStringLiteral("经办人：") + list_->subItem(item, 1));
    }
}

void TF_Htgl::refreshItemLabels()
{
    // With no item clicked since the labels were last cleared, there is nothing to refresh.
    if (labelledKey_.isEmpty())
        return;
    // There are three cases: the list rebuilt at the labelled level, the list opened from the
    // labelled item, and any other list, which leaves the labels as they read.
    if (labelledLevel_ == level_) {
        // The item clicked, as the list built anew reads it; gone, nothing is described.
        for (int i = 0; i < list_->count(); ++i) {
            if (list_->key(i).toString() == labelledKey_) {
                showItemLabels(i);
                return;
            }
        }
        clearItemLabels();
        return;
    }
    // The list shown is what the item clicked holds (a kind's partners, a partner's contracts):
    // its count is the list's length.
    const QString inside = labelledLevel_ == QLatin1String("0") ? labelledKey_ : labelledLevel_ + labelledKey_;
    if (level_ == inside)
        lblItem2_->setText(countCaption(labelledLevel_, labelledKey_) + QString::number(list_->count()));
}

void TF_Htgl::showLevelMessage(const QString& action)
{
    showInfo(QStringLiteral("请选择并打开“供货商/客户”列表或“供货商合同/客户合同”列表才能进行") + action +
                 QStringLiteral("操作！"),
             this);
}

void TF_Htgl::btnAddClick()
{
    // A search result names no partner to add a contract to.
    if (level_ == QLatin1String("0") || isSearchLevel()) {
        showLevelMessage(QStringLiteral("添加"));
        return;
    }
    // At a partner list the partner dialog adds a supplier or customer; at a contract list the
    // contract dialog adds a contract for that partner. In both cases the list is rebuilt whatever
    // the dialog returned.
    const PartnerKind kind = kindOfLevel(level_);
    if (!isContractLevel()) {
        showPartnerAdd(kind);
        guarded([this] { setStep1ListView(); });
        return;
    }
    showContractAdd(kind, level_.mid(2, 8));
    guarded([this] { setStep2ListView(); });
}

void TF_Htgl::btnModiClick()
{
    const int item = list_->currentItem();
    if (item < 0)
        return;
    if (level_ == QLatin1String("0")) {
        showLevelMessage(QStringLiteral("修改"));
        return;
    }
    // A search level counts as a contract level here, so its contracts can be modified, and the
    // rebuild runs that search again.
    const PartnerKind kind = kindOfLevel(level_);
    if (!isContractLevel()) {
        showPartnerModify(kind, list_->key(item).toString());
        guarded([this] { setStep1ListView(); });
        return;
    }
    showContractModify(kind, list_->key(item).toString());
    guarded([this] { setStep2ListView(); });
}

void TF_Htgl::btnDeleClick()
{
    const int item = list_->currentItem();
    if (item < 0)
        return;
    if (level_ == QLatin1String("0")) {
        showLevelMessage(QStringLiteral("删除"));
        return;
    }
    if (!isContractLevel()) {
        deletePartner(item);
        return;
    }
    // A deleted contract is taken out of the list in place instead of rebuilding it. The refresh
    // then clears the labels when the removed contract was the one described.
    if (deleteContractAsked(kindOfLevel(level_), list_->key(item).toString(), this)) {
        list_->removeItem(item);
        refreshItemLabels();
    }
}

// Checks whether the partner may be deleted, then asks, then deletes. A failed check, a refusal or
// a "no" stops before anything is removed, and the item leaves the list only when the delete did
// not fail.
void TF_Htgl::deletePartner(int item)
{
    const PartnerKind kind = kindOfLevel(level_);
    const QString code = list_->key(item).toString();
    ContractPartnerDeleteCheck check = ContractPartnerDeleteCheck::Allowed;
    if (!guarded([&] { check = checkManagerPartnerDelete(F_DataModule->db(), kind, code); }))
        return;
    if (check != ContractPartnerDeleteCheck::Allowed) {
        showInfo(managerPartnerDeleteMessage(kind, check), this);
        return;
    }
    const QString question = kind == PartnerKind::Supplier ? QStringLiteral("您确定要删除该供货商吗！")
                                                           : QStringLiteral("您确定要删除该客户吗！");
    if (!askBeforeReplacing(question, this))
        return;
    // ::deletePartner names the free function, not this member of the same name.
    if (guarded([&] { ::deletePartner(F_DataModule->db(), kind, code); })) {
        list_->removeItem(item);
        refreshItemLabels();
    }
}

void TF_Htgl::btnFindClick()
{
    // A second press hides the panel. Each new showing starts with an empty box and the customer
    // range.
    if (searchPanel_->isVisible()) {
        searchPanel_->hide();
        return;
    }
    tkey_->clear();
    comRange_->setCurrentIndex(0);
    searchPanel_->show();
    tkey_->setFocus();
}

void TF_Htgl::btnStartSearchClick()
{
    // The title is left as it read; only the list changes to the search result.
    level_ = comRange_->currentIndex() == 0 ? QStringLiteral("khall") : QStringLiteral("gsall");
    guarded([this] { setStep2ListView(); });
}

void TF_Htgl::btnBackClick()
{
    if (level_ == QLatin1String("0"))
        return;
    // From a partner list, back goes to the two kinds, and setStep0ListView resets the level and
    // the title itself.
    if (!isContractLevel()) {
        guarded([this] { setStep0ListView(); });
        return;
    }
    // A contract or search level keeps its two-letter prefix: "gs00000012" and "gsall" both go
    // back to the supplier list.
    level_ = level_.left(2);
    setTitle(kindOfLevel(level_) == PartnerKind::Supplier ? SupplierTitle : CustomerTitle);
    guarded([this] { setStep1ListView(); });
}
