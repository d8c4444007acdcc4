#pragma once

// Employees: the list TF_User ("员工信息") with its add dialog TF_User_Add, modify dialog
// TF_User_Modi and advanced search TF_User_Search (made by the list; its boxes are OR-ed).
// The add and modify dialogs also serve the handler picker TF_User2 (user2.h). Both lists
// stand on the shared query Q_User, which never lists the nameless default handler.

#include "ui/blocks/masterlist.h"
#include "ui/blocks/tfdialog.h"
#include "logic/masterdata/masterwrites.h"

class QCheckBox;
class QLineEdit;

// The employee list's columns and footer (the picker shows the same).
QList<GridColumn> employeeColumns();
QList<FooterCell> employeeFooter();
// The fields the quick search looks in.
QStringList employeeSearchFields();

// Shows the add dialog; on a save returns the new employee's code, else ''.
QString showEmployeeAdd();
// Shows the modify dialog on the employee of that id; true when saved.
bool showEmployeeModify(qint64 id);

class TF_User : public TF_MasterList {
    Q_OBJECT
public:
    explicit TF_User(QWidget* parent = nullptr);

protected:
    void addRow() override;
    void modifyRow(int row) override;
};

// The boxes of the add and modify dialogs.
class EmployeeDialog : public TFDialog {
    Q_OBJECT
public:
    void saveValue();

protected:
    EmployeeDialog(const QString& className, const QString& caption, QWidget* parent);
    EmployeeInput input() const;
    void setInput(const EmployeeInput& in);
    // Writes the employee: Done, Duplicate, or nullopt after a database error.
    virtual std::optional<EmployeeSave> save(const EmployeeInput& in) = 0;

    QLineEdit* tname_;
    QLineEdit* tduty_;
    QLineEdit* ttc_;
    QLineEdit* ttele_;
    QLineEdit* taddress_;
    QLineEdit* tnote_;
    QCheckBox* cbCg_;
    QCheckBox* cbXs_;
    QCheckBox* cbKc_;
};

class TF_User_Add : public EmployeeDialog {
    Q_OBJECT
public:
    explicit TF_User_Add(QWidget* parent = nullptr);
    QString savedCode() const { return savedCode_; }

protected:
    void formShow() override;
    std::optional<EmployeeSave> save(const EmployeeInput& in) override;

private:
    QString savedCode_;
};

class TF_User_Modi : public EmployeeDialog {
    Q_OBJECT
public:
    explicit TF_User_Modi(QWidget* parent = nullptr);
    // The employee to edit; read when shown.
    void setId(qint64 id) { id_ = id; }

protected:
    void formShow() override;
    std::optional<EmployeeSave> save(const EmployeeInput& in) override;

private:
    qint64 id_ = 0;
};
