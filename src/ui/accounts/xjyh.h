#pragma once

// The cash and bank window TF_Xjyh ("财务报表管理--现金银行") and its dialogs: pay-out
// TF_Xjyh_Ck ("出款"), pay-in TF_Xjyh_Jk ("进款") and transfer TF_Xjyh_Zz ("转账").
//
// Above, the accounts (Q_Xjyh1, cxGrid1) with their running balances; below, the journal
// of the current account (Q_Xjyh2, cxGrid2) over a period, for one handler or all: every
// row that names the account, whoever wrote it (documents, the till, payments, top-ups and
// this window). A click on an account shows its journal. The dialogs write through
// cash_journal.h; afterwards the account list is read again, and so is the journal.

#include "logic/accounts/cash_journal.h"
#include "ui/accounts/accountforms.h"
#include "ui/widgets/grid.h"
#include "ui/widgets/report.h"

class QComboBox;
class QDateEdit;
class QLabel;
class SharedQuery;

class TF_Xjyh : public TFDialog {
    Q_OBJECT
public:
    explicit TF_Xjyh(QWidget* parent = nullptr);

    TFGrid* accountGrid() const { return cxGrid1_; }
    TFGrid* journalGrid() const { return cxGrid2_; }

    // Reads the account list again, staying on the account that was current.
    void setYhValue();
    // "查询(F2)": the current account's journal.
    void btnSearch1Click();
    // "打印明细(F3)": the journal as shown (also when empty).
    void btnPrin2Click();
    // "打印": the account list (only with accounts).
    void btn_PrinClick();
    void btn_ChukClick();
    void btn_RukuanClick();
    void btn_YhzzClick();
    // "期初建账": the account list window, then the accounts read again.
    void btn_QcjzClick();

    TFReport accountListReport() const;
    TFReport journalReport() const;

protected:
    void formShow() override;

private:
    void showDialog(const QString& className);
    SharedQuery& accounts() const;
    SharedQuery& journal() const;

    TFGrid* cxGrid1_ = nullptr;
    TFGrid* cxGrid2_ = nullptr;
    QDateEdit* tdate1_ = nullptr;
    QDateEdit* tdate2_ = nullptr;
    QComboBox* comUser_ = nullptr;
    QLabel* lblTitle_ = nullptr;
    bool loading_ = false;
};

// The pay-out and pay-in dialogs (one layout).
class CashMovementDialog : public MoneyEntryDialog {
    Q_OBJECT
public:
    // "增加(F5)": checks, writes and closes; a refusal or a failure keeps the input.
    void btnOKClick();
    CashMovement movement() const;
    CashVoucherPrint voucher() const;

protected:
    CashMovementDialog(bool payOut, QWidget* parent);

private:
    bool payOut_;
    QComboBox* comYh_ = nullptr;
};

class TF_Xjyh_Ck : public CashMovementDialog {
    Q_OBJECT
public:
    explicit TF_Xjyh_Ck(QWidget* parent = nullptr) : CashMovementDialog(true, parent) {}
};

class TF_Xjyh_Jk : public CashMovementDialog {
    Q_OBJECT
public:
    explicit TF_Xjyh_Jk(QWidget* parent = nullptr) : CashMovementDialog(false, parent) {}
};

class TF_Xjyh_Zz : public MoneyEntryDialog {
    Q_OBJECT
public:
    explicit TF_Xjyh_Zz(QWidget* parent = nullptr);
    void btnOKClick();
    CashTransfer transfer() const;

private:
    QComboBox* comYh1_ = nullptr;
    QComboBox* comYh2_ = nullptr;
};
