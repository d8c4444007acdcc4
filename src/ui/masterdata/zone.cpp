/*
 * One dialog class serves three lists, chosen by PartnerListKind: customer types, supplier types
 * and regions. The kind selects the shared query, the handback channel, the tags it answers, the
 * table columns and a Config of captions, messages and two flags. Browsing happens in the grid and
 * editing in an inline panel. btnAddClick or setModiValue set mode_ and open the panel, btnOKClick
 * writes and reopens on the written id, and setBtnStatus(true) returns to browsing. btnExitClick
 * writes the current name on the kind's channel for the tag in HandoffCaller, and each combo
 * registered there refills through refillPartnerListCombo.
 */
#include "ui/masterdata/zone.h"

#include "logic/core/appstate.h"
#include "ui/blocks/combos.h"
#include "logic/core/datamodule.h"
#include "logic/core/handback.h"
#include "ui/blocks/typingfilter.h"
#include "ui/widgets/grid.h"
#include "ui/widgets/uiservices.h"
#include "ui/widgets/widgets.h"

#include <QBoxLayout>
#include <QCheckBox>
#include <QComboBox>
#include <QFrame>
#include <QHideEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>

namespace {

QString queryName(PartnerListKind kind)
{
    switch (kind) {
    case PartnerListKind::CustomerType: return QStringLiteral("Q_Khtype");
    case PartnerListKind::SupplierType: return QStringLiteral("Q_GhsType");
    // Zone breaks out of the switch so it shares the fallback return below, which also covers any
    // value outside the enum.
    case PartnerListKind::Zone: break;
    }
    return QStringLiteral("Q_Zone");
}

} // namespace

QString partnerListChannel(PartnerListKind kind)
{
    switch (kind) {
    case PartnerListKind::CustomerType: return QStringLiteral("khtype");
    case PartnerListKind::SupplierType: return QStringLiteral("ghstype");
    case PartnerListKind::Zone: break;
    }
    return QStringLiteral("zone");
}

QStringList partnerListTags(PartnerListKind kind)
{
    switch (kind) {
    case PartnerListKind::CustomerType: return {QStringLiteral("khgl_add"), QStringLiteral("khgl_modi")};
    case PartnerListKind::SupplierType: return {QStringLiteral("ghsgl_add"), QStringLiteral("ghsgl_modi")};
    case PartnerListKind::Zone: break;
    }
    // Regions answer all four tags: both the customer and the supplier add and modify dialogs.
    return {QStringLiteral("ghsgl_add"), QStringLiteral("ghsgl_modi"), QStringLiteral("khgl_add"),
            QStringLiteral("khgl_modi")};
}

void refillPartnerListCombo(QComboBox* combo, PartnerListKind kind, const QString& select)
{
    const PartnerListTable t = partnerListTable(kind);
    fillCxComboBox(F_DataModule->db(), combo, t.table, t.nameColumn, QStringLiteral("id"), QStringLiteral("1"),
                   QString());
    // A name not in the list gives -1, which leaves the combo with no current item.
    combo->setCurrentIndex(combo->findText(select, Qt::MatchExactly));
}

void registerPartnerListCombo(PartnerListKind kind, const QString& tag, QComboBox* combo)
{
    handback::setTarget(partnerListChannel(kind), tag, combo,
                        {{}, [combo, kind](const QString& name) {
                             runGuarded([&] { refillPartnerListCombo(combo, kind, name); }, combo);
                         }});
}

// ---------------------------------------------------------------------------

TF_Zone::Config TF_Zone::config(PartnerListKind kind)
{
    switch (kind) {
    case PartnerListKind::CustomerType:
        // Customer types use the typing filter, and their modifyNeedsRows is false, so modify
        // opens the panel even on an empty list. btnOKClick then finds currentRow -1 and returns
        // to browsing without a write.
        return {QStringLiteral("TF_Khgl_Type"), QStringLiteral("客户类型设置"), QStringLiteral("客户类型"),
                QStringLiteral("客户类型名称必须填写！"), QStringLiteral("该类型客户在使用，不能删除！"),
                QStringLiteral("您确定要删除当前类型吗！"), true, false};
    case PartnerListKind::SupplierType:
        return {QStringLiteral("TF_Ghsgl_Type"), QStringLiteral("供货商类型设置"), QStringLiteral("供货商类型"),
                QStringLiteral("供货商类型名称必须填写！"), QStringLiteral("该类型供货商在使用，不能删除！"),
                QStringLiteral("您确定要删除当前类型吗！"), true, true};
    case PartnerListKind::Zone:
        break;
    }
    // Regions skip the typing filter but need at least one row before modify opens the panel.
    return {QStringLiteral("TF_Zone"), QStringLiteral("所属地区设置"), QStringLiteral("所属地区"),
            QStringLiteral("地区名称必须填写！"), QStringLiteral("该地区供货商在使用，不能删除！"),
            QStringLiteral("您确定要删除当前地区吗！"), false, true};
}

TF_Zone::TF_Zone(PartnerListKind kind, QWidget* parent)
    : TFDialog(parent)
    , kind_(kind)
    , cfg_(config(kind))
    , table_(partnerListTable(kind))
{
    setObjectName(cfg_.className);
    setWindowTitle(QStringLiteral("基本资料设置"));
    resize(460, 380);

    auto* root = new QVBoxLayout(this);
    auto* tabs = new QTabWidget(this);
    tabs->setObjectName(QStringLiteral("RzPageControl"));
    auto* page = new QWidget(tabs);
    auto* pageLayout = new QVBoxLayout(page);
    grid_ = new TFGrid(page);
    grid_->setObjectName(QStringLiteral("cxGrid"));
    // Column names come from table_, so the same layout works over all three tables.
    grid_->setColumns({GridColumn::text(table_.codeColumn, QStringLiteral("编号")),
                       GridColumn::text(table_.nameColumn, cfg_.nameCaption),
                       GridColumn::check(table_.defaultColumn, QStringLiteral("默认选择"))});
    grid_->setFillWidth(true);
    // The model is the shared query, which formShow reopens on each opening and hideEvent closes.
    grid_->setModel(&query());
    pageLayout->addWidget(grid_, 1);

    // The editing panel, shown while adding or modifying.
    panel_ = new QFrame(page);
    panel_->setObjectName(QStringLiteral("RzPanel_Operate"));
    auto* panelLayout = new QHBoxLayout(panel_);
    panelLayout->addWidget(new QLabel(cfg_.nameCaption + QStringLiteral("："), panel_));
    tname_ = new QLineEdit(panel_);
    tname_->setObjectName(QStringLiteral("tname"));
    // The column holds 32 characters.
    setCharacterLimit(tname_, 32);
    if (cfg_.typingFilter)
        installTypingFilter(tname_);
    panelLayout->addWidget(tname_, 1);
    chkDefault_ = new QCheckBox(QStringLiteral("默认选择"), panel_);
    chkDefault_->setObjectName(QStringLiteral("chkDefault"));
    panelLayout->addWidget(chkDefault_);
    auto* btnOK = makeButton(QStringLiteral("确定"), QStringLiteral("btnOK"), panel_);
    auto* btnExit2 = makeButton(QStringLiteral("退出"), QStringLiteral("btnExit2"), panel_);
    panelLayout->addWidget(btnOK);
    panelLayout->addWidget(btnExit2);
    panel_->setVisible(false);
    pageLayout->addWidget(panel_);
    tabs->addTab(page, cfg_.tabCaption);
    root->addWidget(tabs, 1);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    btnAdd_ = makeButton(QStringLiteral("添加"), QStringLiteral("btnAdd"), this);
    btnModi_ = makeButton(QStringLiteral("修改"), QStringLiteral("btnModi"), this);
    auto* btnDele = makeButton(QStringLiteral("删除"), QStringLiteral("btnDele"), this);
    auto* btnExit = makeButton(QStringLiteral("退出"), QStringLiteral("btnExit"), this);
    for (QPushButton* b : {btnAdd_, btnModi_, btnDele, btnExit})
        buttons->addWidget(b);
    root->addLayout(buttons);

    connect(btnAdd_, &QPushButton::clicked, this, &TF_Zone::btnAddClick);
    connect(btnModi_, &QPushButton::clicked, this, &TF_Zone::btnModiClick);
    connect(btnDele, &QPushButton::clicked, this, &TF_Zone::btnDeleClick);
    connect(btnExit, &QPushButton::clicked, this, &TF_Zone::btnExitClick);
    connect(btnOK, &QPushButton::clicked, this, &TF_Zone::btnOKClick);
    connect(btnExit2, &QPushButton::clicked, this, &TF_Zone::btnExit2Click);
    connect(tname_, &QLineEdit::returnPressed, this, &TF_Zone::btnOKClick);
    // A double click goes straight to setModiValue and skips the modifyNeedsRows check that
    // btnModiClick applies.
    connect(grid_, &TFGrid::rowDoubleClicked, this, [this] { setModiValue(); });
}

SharedQuery& TF_Zone::query() const
{
    return F_DataModule->query(queryName(kind_));
}

bool TF_Zone::isEditing() const
{
    // Editing is read from btnAdd_ being disabled, which setBtnStatus keeps in step with the panel
    // being visible.
    return !btnAdd_->isEnabled();
}

void TF_Zone::formShow()
{
    guarded([this] { query().reopen(); });
    mode_.clear();
    // Each opening starts browsing: a panel left open at the last close would otherwise
    // save into the current row whatever was being added.
    setBtnStatus(true);
}

void TF_Zone::hideEvent(QHideEvent* event)
{
    TFDialog::hideEvent(event);
    // Only a hide made by the program, for example through accept or reject, closes the query. A
    // hide the window system sends on its own, such as minimising, leaves it open. The close is
    // skipped when F_DataModule is null.
    if (!event->spontaneous() && F_DataModule)
        query().close();
}

void TF_Zone::setBtnStatus(bool browsing)
{
    btnAdd_->setEnabled(browsing);
    btnModi_->setEnabled(browsing);
    panel_->setVisible(!browsing);
    if (!browsing)
        tname_->setFocus();
}

void TF_Zone::btnAddClick()
{
    mode_ = QStringLiteral("Add");
    tname_->clear();
    chkDefault_->setChecked(false);
    setBtnStatus(false);
}

void TF_Zone::btnModiClick()
{
    if (cfg_.modifyNeedsRows && grid_->rowCount() == 0)
        return;
    setModiValue();
}

void TF_Zone::setModiValue()
{
    mode_ = QStringLiteral("Modi");
    const int row = grid_->currentRow();
    tname_->setText(grid_->value(row, table_.nameColumn).toString());
    // The default column is read through bitIsSet rather than as a plain bool.
    chkDefault_->setChecked(bitIsSet(grid_->value(row, table_.defaultColumn)));
    setBtnStatus(false);
}

void TF_Zone::btnOKClick()
{
    const QString name = tname_->text().trimmed();
    if (name.isEmpty()) {
        showInfo(cfg_.emptyMessage, this);
        return;
    }
    const bool isDefault = chkDefault_->isChecked();
    const int row = grid_->currentRow();
    if (mode_ != QLatin1String("Add") && row < 0) {
        // Nothing to modify (an empty list): back to browsing without a write.
        setBtnStatus(true);
        return;
    }
    // Both paths end in reopenOn with the written id, so the grid lands on that entry. The panel
    // closes only when the whole write succeeded; after an error the typed name stays for another
    // try.
    const bool ok = guarded([&] {
        Database& db = F_DataModule->db();
        qint64 id = 0;
        if (mode_ == QLatin1String("Add")) {
            // addPartnerListEntry returns the new entry's id, which reopenOn uses to select it.
            id = addPartnerListEntry(db, kind_, name, isDefault);
        } else {
            id = grid_->value(row, QStringLiteral("id")).toLongLong();
            updatePartnerListEntry(db, kind_, id, name, isDefault);
        }
        reopenOn(id);
    });
    if (ok)
        setBtnStatus(true);
}

void TF_Zone::btnExit2Click()
{
    setBtnStatus(true);
}

void TF_Zone::btnDeleClick()
{
    if (grid_->rowCount() == 0)
        return;
    const int row = grid_->currentRow();
    // The in-use check goes by name, while the delete goes by id.
    const QString name = currentName();
    const qint64 id = grid_->value(row, QStringLiteral("id")).toLongLong();
    bool used = false;
    if (!guarded([&] { used = partnerListEntryInUse(F_DataModule->db(), kind_, name); }))
        return;
    if (used) {
        showInfo(cfg_.inUseMessage, this);
        return;
    }
    // askBeforeReplacing serves as the yes/no confirmation of the delete.
    if (!askBeforeReplacing(cfg_.deleteQuestion, QStringLiteral("系统提示"), this))
        return;
    guarded([&] {
        deletePartnerListEntry(F_DataModule->db(), kind_, id);
        query().reopen();
        // After the reopen the old row index is clamped to the new last row. Deleting row 4 of 5
        // selects row 3. Deleting the only row gives qMin(0, -1) = -1, so no row is current.
        grid_->setCurrentRow(qMin(row, query().rowCount() - 1));
    });
}

void TF_Zone::btnExitClick()
{
    const QString tag = HandoffCaller;
    // Only a tag this list answers gets a write. With any other tag, an empty one included, the
    // dialog just closes.
    if (partnerListTags(kind_).contains(tag))
        handback::write(partnerListChannel(kind_), tag, currentName());
    accept();
}

QString TF_Zone::currentName() const
{
    return grid_->value(grid_->currentRow(), table_.nameColumn).toString();
}

void TF_Zone::reopenOn(qint64 id)
{
    query().reopen();
    // When the id is not found, locate's negative result leaves no current row.
    grid_->setCurrentRow(query().locate(QStringLiteral("id"), id));
}
