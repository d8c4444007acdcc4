/*
 * Builds the role list on the shared master-list frame from a spec, together with the two role
 * dialogs. TF_Role's add and modify fetch their dialog from WindowRegistry, run it modally, and on
 * acceptance reopen the list at the role's code. RoleDialog holds the name box and the rights
 * tree. buildTree fills the tree from the rights catalogue and indexes its nodes by command and by
 * group column. tickRights applies stored strings, rights() reads the ticks back, and saveValue
 * passes name and rights to the subclass's save. buildTree must run before tickRights, because
 * ticking finds nodes through those indexes.
 */
#include "ui/admin/role.h"

#include "logic/core/appstate.h"
#include "ui/blocks/typingfilter.h"
#include "ui/widgets/uiservices.h"
#include "ui/widgets/windowregistry.h"
#include "ui/widgets/widgets.h"

#include <QBoxLayout>
#include <QCheckBox>
#include <QGroupBox>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTreeWidget>

TF_Role::TF_Role(QWidget* parent)
    : TF_MasterList(parent)
{
    MasterListSpec s;
    s.className = QStringLiteral("TF_Role");
    s.caption = QStringLiteral("角色管理");
    s.queryName = QStringLiteral("Q_Role");
    s.statement = QStringLiteral("select * from jxc_role order by id");
    s.columns = {GridColumn::text(QStringLiteral("r_sn"), QStringLiteral("角色编号")),
                 GridColumn::text(QStringLiteral("r_name"), QStringLiteral("角色名称"))};
    // The footer counts the rows under the role code column.
    s.footer = {FooterCell::captionCount(QStringLiteral("r_sn"), QStringLiteral("记录数："))};
    s.fillWidth = true;
    s.buttons = {ListButton::of(ListCommand::Add), ListButton::of(ListCommand::Modify),
                 ListButton::of(ListCommand::Delete),
                 ListButton::of(ListCommand::Exit)};
    // The checks, then the question; the delete checks again before it writes.
    s.remove.order = {DeleteStep::Check, DeleteStep::Confirm};
    s.remove.keyField = QStringLiteral("r_sn");
    // The check and the delete both turn their result into a message through roleResultText.
    s.remove.check = deleteStep(&checkRoleDelete, &roleResultText);
    s.remove.confirmText = QStringLiteral("您确定要删除选中的角色吗？");
    // The leading :: names the global deleteRole function.
    s.remove.run = deleteStep(&::deleteRole, &roleResultText);
    // A double click runs the same path as the modify button.
    s.doubleClick = ListCommand::Modify;
    s.size = QSize(460, 400);
    build(s);
}

void TF_Role::addRow()
{
    // If the registry gives no dialog, nothing happens.
    auto* dlg = WindowRegistry::instance().get<TF_Role_Add>(QStringLiteral("TF_Role_Add"));
    if (dlg && execModal(dlg) == QDialog::Accepted)
        reopenAt(QStringLiteral("r_sn"), dlg->savedCode());
}

void TF_Role::modifyRow(int row)
{
    const QString code = grid()->value(row, QStringLiteral("r_sn")).toString();
    // The administrator role is refused before any dialog opens, with the SeedRole message.
    if (code == AdministratorRoleSn) {
        showInfo(roleResultText(RoleResult::SeedRole), this);
        return;
    }
    auto* dlg = WindowRegistry::instance().get<TF_Role_Modi>(QStringLiteral("TF_Role_Modi"));
    if (!dlg)
        return;
    // The code must be set before execModal, because formShow reads roleSn_ when the dialog is
    // shown.
    dlg->setRoleSn(code);
    if (execModal(dlg) == QDialog::Accepted)
        reopenAt(QStringLiteral("r_sn"), code);
}

// ---------------------------------------------------------------------------

RoleDialog::RoleDialog(const QString& className, const QString& caption, QWidget* parent)
    : TFDialog(parent)
{
    setObjectName(className);
    setWindowTitle(caption);

    auto* nameGroup = new QGroupBox(QStringLiteral("角色信息"), this);
    nameGroup->setObjectName(QStringLiteral("RzGroupBox1"));
    auto* nameLine = new QHBoxLayout(nameGroup);
    nameLine->addWidget(new QLabel(QStringLiteral("角色名称："), nameGroup));
    tname = new QLineEdit(nameGroup);
    tname->setObjectName(QStringLiteral("tname"));
    // The name is capped at 16 characters.
    setCharacterLimit(tname, 16);
    installTypingFilter(tname);
    nameLine->addWidget(tname, 1);

    auto* rightsGroup = new QGroupBox(QStringLiteral("操作权限"), this);
    rightsGroup->setObjectName(QStringLiteral("RzGroupBox2"));
    auto* rightsLayout = new QVBoxLayout(rightsGroup);
    tvRights = new QTreeWidget(rightsGroup);
    tvRights->setObjectName(QStringLiteral("tvRights"));
    tvRights->setHeaderHidden(true);
    tvRights->setColumnCount(1);
    tvRights->setMinimumHeight(320);
    rightsLayout->addWidget(tvRights, 1);
    cbAll = new QCheckBox(QStringLiteral("全选"), rightsGroup);
    cbAll->setObjectName(QStringLiteral("cbAll"));
    rightsLayout->addWidget(cbAll);
    // The checkbox ticks or unticks every command node; the group nodes follow through their
    // tristate flag.
    connect(cbAll, &QCheckBox::toggled, this, [this](bool on) { tickAll(on); });

    auto* root = new QVBoxLayout(this);
    root->addWidget(nameGroup);
    root->addWidget(rightsGroup, 1);
    addSaveExitButtons(root, QStringLiteral("确定(F5)"), QStringLiteral("btnOK"), QStringLiteral("取消(Esc)"),
                       QStringLiteral("btnCancel"), [this] { saveValue(); });
    resize(360, 560);
}


void RoleDialog::buildTree()
{
    // The hashes are emptied with the tree because clear() deletes the items they point to.
    tvRights->clear();
    commandItems_.clear();
    groupItems_.clear();
    {
        // Blocking signals resets the checkbox without running tickAll.
        const QSignalBlocker block(cbAll);
        cbAll->setChecked(false);
    }
    for (const RightsGroup& g : rightsGroups()) {
        auto* group = new QTreeWidgetItem(tvRights, {g.name});
        // A group ticks and unticks its commands and shows partly ticked when only some are.
        group->setFlags(Qt::ItemIsEnabled | Qt::ItemIsUserCheckable | Qt::ItemIsAutoTristate);
        // Each group node keeps its column, and each command node its command number, under
        // UserRole.
        group->setData(0, Qt::UserRole, g.column);
        groupItems_.insert(g.column, group);
        for (const CommandRight& c : commandsOfGroup(g.column)) {
            auto* item = new QTreeWidgetItem(group, {rightsTreeName(c.command)});
            item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsUserCheckable);
            item->setCheckState(0, Qt::Unchecked);
            item->setData(0, Qt::UserRole, int(c.command));
            commandItems_.insert(int(c.command), item);
        }
    }
    // Expanding every group shows all commands without extra clicks.
    tvRights->expandAll();
}

void RoleDialog::tickRights(const RoleRights& rights)
{
    const auto& groups = rightsGroups();
    for (int g = 0; g < int(groups.size()); ++g) {
        // Group g is paired by index with entry g of rights. QList::value gives an empty string
        // for a missing entry, so with only three strings, groups 3 to 5 stay unticked.
        const QString s = rights.value(g);
        for (const CommandRight& c : commandsOfGroup(groups.at(g).column)) {
            // This only ticks and never unticks, so it relies on buildTree having left every node
            // unticked.
            if (rightsStringAllows(s, c.position))
                commandItem(c.command)->setCheckState(0, Qt::Checked);
        }
    }
}

void RoleDialog::tickAll(bool on)
{
    const Qt::CheckState state = on ? Qt::Checked : Qt::Unchecked;
    // Only command nodes are set; each group's state follows from its children.
    for (QTreeWidgetItem* item : std::as_const(commandItems_))
        item->setCheckState(0, state);
}

RoleRights RoleDialog::rights() const
{
    // Only a fully ticked command node allows its position; a group node stores nothing.
    return roleRightsFor([this](Command c) {
        const QTreeWidgetItem* item = commandItem(c);
        // Command nodes are not tristate, so Checked is their only allowing state.
        return item && item->checkState(0) == Qt::Checked;
    });
}

void RoleDialog::saveValue()
{
    // The emptiness check uses the trimmed name, while the text as typed is what gets saved.
    if (tname->text().trimmed().isEmpty()) {
        showInfo(roleResultText(RoleResult::NameEmpty), this);
        return;
    }
    // The subclass's save result is handed to acceptWhenDone, with roleResultText for its message.
    acceptWhenDone(this, save({tname->text(), rights()}), &roleResultText);
}

// ---------------------------------------------------------------------------

TF_Role_Add::TF_Role_Add(QWidget* parent)
    : RoleDialog(QStringLiteral("TF_Role_Add"), QStringLiteral("增加角色"), parent)
{
}

void TF_Role_Add::formShow()
{
    // The previous add's code is dropped, so every showing starts fresh.
    savedCode_.clear();
    tname->clear();
    // A new role starts with every right unticked.
    buildTree();
    tname->setFocus();
}

std::optional<RoleResult> TF_Role_Add::save(const RoleInput& in)
{
    // addRole writes the new role's code into savedCode_.
    return guardedValue([&] { return addRole(F_DataModule->db(), in, &savedCode_); });
}

// ---------------------------------------------------------------------------

TF_Role_Modi::TF_Role_Modi(QWidget* parent)
    : RoleDialog(QStringLiteral("TF_Role_Modi"), QStringLiteral("修改角色"), parent)
{
}

void TF_Role_Modi::formShow()
{
    // The tree is rebuilt first so the ticks below land on fresh, unticked nodes.
    buildTree();
    QVariantList row;
    // After a database error the row stays empty, so the name is blank and nothing is ticked.
    guarded([&] {
        row = F_DataModule->db().queryRow(
            QStringLiteral("select r_name,cggl,xsgl,kcgl,tjgl,rcgl,qtcz from jxc_role where r_sn=?"), {roleSn_});
    });
    tname->setText(row.value(0).toString());
    RoleRights rights;
    // Columns 1 to 6 of the statement become RoleRights entries 0 to 5, which tickRights pairs
    // with rightsGroups() by index.
    for (int i = 1; i <= 6; ++i)
        rights << row.value(i).toString();
    tickRights(rights);
    tname->setFocus();
}

std::optional<RoleResult> TF_Role_Modi::save(const RoleInput& in)
{
    // The update is keyed by roleSn_, the code given before the dialog was shown.
    return guardedValue([&] { return updateRole(F_DataModule->db(), roleSn_, in); });
}
