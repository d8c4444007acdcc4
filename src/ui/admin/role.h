#pragma once

// Roles: the list TF_Role ("角色管理", opened from the maintenance hub by the administrator
// role) with its add dialog TF_Role_Add and modify dialog TF_Role_Modi. The dialogs show
// the rights tree: the six groups of the command catalogue (core/rights.h) with their
// commands, whose ticks become the six right strings of the role.

#include "logic/admin/admin_store.h"
#include "ui/blocks/masterlist.h"
#include "logic/core/rights.h"
#include "ui/blocks/tfdialog.h"

#include <QHash>

class QCheckBox;
class QLineEdit;
class QTreeWidget;
class QTreeWidgetItem;

class TF_Role : public TF_MasterList {
    Q_OBJECT
public:
    explicit TF_Role(QWidget* parent = nullptr);

protected:
    void addRow() override;
    void modifyRow(int row) override;
};

// The boxes of the add and modify dialogs: the name (group "角色信息") and the rights
// tree with "全选" (group "操作权限").
class RoleDialog : public TFDialog {
    Q_OBJECT
public:
    void saveValue();

    // The node of a command, and of a group by its column.
    QTreeWidgetItem* commandItem(Command command) const { return commandItems_.value(int(command)); }
    QTreeWidgetItem* groupItem(const QString& column) const { return groupItems_.value(column); }
    // The six strings the ticks give now.
    RoleRights rights() const;

    QLineEdit* tname;
    QTreeWidget* tvRights;
    QCheckBox* cbAll;

protected:
    RoleDialog(const QString& className, const QString& caption, QWidget* parent);
    // Clears the tree and fills it with every group and command, none ticked.
    void buildTree();
    // Ticks the commands the strings allow; a position past a string's end stays unticked.
    void tickRights(const RoleRights& rights);
    // Writes the role; nullopt after a database error.
    virtual std::optional<RoleResult> save(const RoleInput& in) = 0;

private:
    void tickAll(bool on);

    QHash<int, QTreeWidgetItem*> commandItems_;
    QHash<QString, QTreeWidgetItem*> groupItems_;
};

class TF_Role_Add : public RoleDialog {
    Q_OBJECT
public:
    explicit TF_Role_Add(QWidget* parent = nullptr);
    QString savedCode() const { return savedCode_; }

protected:
    void formShow() override;
    std::optional<RoleResult> save(const RoleInput& in) override;

private:
    QString savedCode_;
};

class TF_Role_Modi : public RoleDialog {
    Q_OBJECT
public:
    explicit TF_Role_Modi(QWidget* parent = nullptr);
    // The role to edit; read when the dialog is shown.
    void setRoleSn(const QString& roleSn) { roleSn_ = roleSn; }

protected:
    void formShow() override;
    std::optional<RoleResult> save(const RoleInput& in) override;

private:
    QString roleSn_;
};
