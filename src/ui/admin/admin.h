#pragma once

// Operators: the list TF_Admin ("操作员设置") with its add dialog TF_Admin_Add and
// modify dialog TF_Admin_Modi, on the shared query Q_Admin (operators with their role
// name). The list's pop-up menu copies an operator and pastes copies of it; the writes
// are those of admin_store.h.

#include "logic/admin/admin_store.h"
#include "ui/blocks/masterlist.h"
#include "ui/blocks/tfdialog.h"

class QAction;
class QComboBox;
class QGroupBox;
class QLineEdit;

// Q_Admin: operators with the name of their role (an operator without a role row is not listed).
inline const QString OperatorsStatement =
    QStringLiteral("select a.*,b.r_name from jxc_admin a,jxc_role b where a.r_sn=b.r_sn order by a.id");

class TF_Admin : public TF_MasterList {
    Q_OBJECT
public:
    explicit TF_Admin(QWidget* parent = nullptr);

    // The pop-up commands.
    void copyOperator();
    void pasteOperator();
    bool copyFlag() const { return copyFlag_; }
    QAction* pasteAction() const { return pasteAction_; }

protected:
    void shown() override;
    void addRow() override;
    void modifyRow(int row) override;
    void aboutToShowMenu() override;

private:
    bool copyFlag_ = false;
    OperatorCopy copy_;
    QAction* pasteAction_ = nullptr;
};

// The boxes of the add and modify dialogs (group "操作员信息").
class OperatorDialog : public TFDialog {
    Q_OBJECT
public:
    void saveValue();

    QLineEdit* tname;
    QComboBox* comRole;
    QLineEdit* tpwd;
    QLineEdit* tpwd2;
    QLineEdit* tzreoje;

protected:
    OperatorDialog(const QString& className, const QString& caption, QWidget* parent);
    // Fills the role combo (every role by id, keyed by r_sn).
    void fillRoles();
    // Writes the operator; nullopt after a database error.
    virtual std::optional<OperatorResult> save(const OperatorInput& in) = 0;
    // An empty password box keeps the stored password (modify only).
    virtual bool emptyPasswordKeeps() const = 0;
};

class TF_Admin_Add : public OperatorDialog {
    Q_OBJECT
public:
    explicit TF_Admin_Add(QWidget* parent = nullptr);
    QString savedCode() const { return savedCode_; }

protected:
    void formShow() override;
    std::optional<OperatorResult> save(const OperatorInput& in) override;
    bool emptyPasswordKeeps() const override { return false; }

private:
    QString savedCode_;
};

class TF_Admin_Modi : public OperatorDialog {
    Q_OBJECT
public:
    explicit TF_Admin_Modi(QWidget* parent = nullptr);
    // The operator to edit; read when the dialog is shown.
    void setId(qint64 id) { id_ = id; }

protected:
    void formShow() override;
    std::optional<OperatorResult> save(const OperatorInput& in) override;
    bool emptyPasswordKeeps() const override { return true; }

private:
    qint64 id_ = -1;
};
