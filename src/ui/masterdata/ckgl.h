#pragma once

// Warehouses: the list TF_Ckgl ("仓库管理") with its add dialog TF_Ckgl_Add, modify dialog
// TF_Ckgl_Modi and advanced search TF_Ckgl_Search (made by the list). The quick search and
// the advanced search re-query the database; a new warehouse gets its row of this month's
// totals in the same transaction (addWarehouse).

#include "ui/blocks/masterlist.h"
#include "ui/blocks/tfdialog.h"
#include "logic/masterdata/masterwrites.h"

class QCheckBox;
class QLineEdit;

class TF_Ckgl : public TF_MasterList {
    Q_OBJECT
public:
    explicit TF_Ckgl(QWidget* parent = nullptr);

    // The statement the list shows at each opening and after an add.
    static QString allRowsStatement();

protected:
    void addRow() override;
    void modifyRow(int row) override;
};

// The boxes and flags of the add and modify dialogs.
class WarehouseDialog : public TFDialog {
    Q_OBJECT
public:
    void saveValue();

protected:
    WarehouseDialog(const QString& className, const QString& caption, QWidget* parent);
    WarehouseInput input() const;
    void setInput(const WarehouseInput& in);
    // Writes the warehouse; false when nothing was written.
    virtual bool save(const WarehouseInput& in) = 0;

    QLineEdit* tname_;
    QLineEdit* tfzr_;
    QLineEdit* ttele_;
    QLineEdit* taddress_;
    QLineEdit* tnote_;
    QCheckBox* cbDefault_;
    QCheckBox* cbPos_;
};

class TF_Ckgl_Add : public WarehouseDialog {
    Q_OBJECT
public:
    explicit TF_Ckgl_Add(QWidget* parent = nullptr);
    // The code of the warehouse the last save added.
    QString savedCode() const { return savedCode_; }

protected:
    void formShow() override;
    bool save(const WarehouseInput& in) override;

private:
    QString savedCode_;
};

class TF_Ckgl_Modi : public WarehouseDialog {
    Q_OBJECT
public:
    explicit TF_Ckgl_Modi(QWidget* parent = nullptr);
    // The warehouse to edit (the code of the list's focused row); read when shown.
    void setCode(const QString& code) { code_ = code; }
    QString code() const { return code_; }

protected:
    void formShow() override;
    bool save(const WarehouseInput& in) override;

private:
    QString code_;
};
