#pragma once

// Cash and bank accounts: the list TF_Yhzh ("现金银行期初建账") with its add, modify and
// opening-amount dialogs TF_Yhzh_Add, TF_Yhzh_Modi and TF_Yhzh_Qcjz.
//
// The cash account "现金" can be neither modified nor deleted; an opening amount replaces
// an account's balance only while no journal row names the account. The settlement
// dialogs and the cash and bank journal open the list from their account combos and fill
// those again afterwards (refillBankAccountCombo).

#include "logic/accounts/bank_accounts.h"
#include "ui/blocks/masterlist.h"
#include "ui/blocks/tfdialog.h"

class MoneyEdit;
class QComboBox;
class QLabel;
class QLineEdit;

// The first item of the account combos, which opens the account list (key "-1").
inline const QString AddBankAccountItem = QStringLiteral("新增付款账户.....");

// Fills an account combo: "新增付款账户....." (key "-1"), then the accounts by id (yh_name
// keyed by yh_sn); the first account is selected.
void refillBankAccountCombo(QComboBox* combo);

class TF_Yhzh : public TF_MasterList {
    Q_OBJECT
public:
    explicit TF_Yhzh(QWidget* parent = nullptr);

    // "期初金额": the opening amount of the current account.
    void btnQcjeClick();

protected:
    void addRow() override;
    void modifyRow(int row) override;
};

// The add and modify dialogs (one layout).
class BankAccountDialog : public ListEntryDialog {
    Q_OBJECT
public:
    // "保存(F5)": checks the name and the type, writes and closes; a refusal keeps the input.
    void saveValue();

protected:
    BankAccountDialog(Mode mode, QWidget* parent);
    void formShow() override;

private:
    BankAccountInput input() const;
    void setInput(const BankAccountInput& in);

    QLineEdit* ttype_;
    QLineEdit* tname_;
    MoneyEdit* tzje_;
    QLineEdit* tnote_;
};

class TF_Yhzh_Add : public BankAccountDialog {
    Q_OBJECT
public:
    explicit TF_Yhzh_Add(QWidget* parent = nullptr) : BankAccountDialog(Mode::Add, parent) {}
};

class TF_Yhzh_Modi : public BankAccountDialog {
    Q_OBJECT
public:
    explicit TF_Yhzh_Modi(QWidget* parent = nullptr) : BankAccountDialog(Mode::Modify, parent) {}
};

class TF_Yhzh_Qcjz : public TFDialog {
    Q_OBJECT
public:
    explicit TF_Yhzh_Qcjz(QWidget* parent = nullptr);
    // The account (the list's current row); read when shown.
    void setAccount(qint64 id, const QString& name);
    void btnOkClick();

protected:
    void formShow() override;

private:
    qint64 id_ = 0;
    QString name_;
    QLabel* yhzh_;
    MoneyEdit* tfyje_;
};
