#pragma once

// Expenses and income: the window TF_Fyjsr ("财务报表管理--费用及收入"), the entry dialogs
// TF_Fyjsr_Add ("增加费用") and TF_Fyjsr_Add1 ("增加收入"), and the type list TF_Fylx ("类型").
//
// The window sums the period's entries per type (Q_Fysr1, cxGrid1; all kinds, expenses or
// incomes) and lists the entries of the current type (Q_Fysr2, cxGrid2), for one handler
// or all. An entry dialog books an entry against an account and prints its voucher; the
// window reprints the voucher of a stored entry ("查看单据(&Z)", without the account, which
// an entry does not keep).
//
// The type box of an entry dialog starts with "增加新类型", which opens the type list for
// the dialog's kind (HandoffCaller "add" expenses, "add1" incomes); an added type comes
// back chosen in the box, a deletion leaves the first type chosen.

#include "logic/accounts/expenses.h"
#include "ui/accounts/accountforms.h"
#include "ui/widgets/grid.h"
#include "ui/widgets/report.h"

class QComboBox;
class QDateEdit;
class QLabel;
class QLineEdit;
class QMenu;
class SharedQuery;

inline const QString AllItemsFilter = QStringLiteral("全部项目");
inline const QString AddExpenseTypeItem = QStringLiteral("增加新类型");
inline const QString ExpenseTypeChannel = QStringLiteral("expensetype");

class TF_Fyjsr : public TFDialog {
    Q_OBJECT
public:
    explicit TF_Fyjsr(QWidget* parent = nullptr);

    TFGrid* summaryGrid() const { return cxGrid1_; }
    TFGrid* entriesGrid() const { return cxGrid2_; }

    // "查询(F2)": the summary, then the entries of its current type.
    void btnSearch1Click();
    // "查询(F3)": the entries of the current type.
    void btnSearch2Click();
    // The summary menu's kind filters ("费用", "收入", '' all), each followed by the search.
    void setKindFilter(const QString& kind);
    void btn_ZjfyClick();
    void btn_ZjsrClick();
    // "查看单据(&Z)": the voucher of the current entry.
    void btnChakanClick();
    // The voucher of the stored entry of that id; nullopt when it is gone.
    std::optional<CashVoucherPrint> setPrinPara(qint64 id);
    TFReport summaryReport() const;
    TFReport entriesReport() const;

protected:
    void formShow() override;

private:
    void showEntryDialog(const QString& className);
    SharedQuery& summary() const;
    SharedQuery& entries() const;
    DateRange period() const;

    QDateEdit* tdate1_ = nullptr;
    QDateEdit* tdate2_ = nullptr;
    QComboBox* comLx_ = nullptr;
    TFGrid* cxGrid1_ = nullptr;
    QLabel* lblTitle_ = nullptr;
    QComboBox* comUser_ = nullptr;
    TFGrid* cxGrid2_ = nullptr;
    QMenu* summaryMenu_ = nullptr;
    QMenu* entriesMenu_ = nullptr;
    QString filling_ = QStringLiteral("0");   // "1" while the activation fills the controls
};

// The expense and the income dialog (one layout).
class ExpenseEntryDialog : public MoneyEntryDialog {
    Q_OBJECT
public:
    // "增加(F5)": checks, writes and closes; a refusal or a failure keeps the input.
    void btnOKClick();
    // A choice in the type box; "增加新类型" opens the type list.
    void comFyPropertiesChange(int index);
    // Fills the type box with the dialog's kind of types, choosing `name` (or the first).
    void refillTypes(const QString& name = {});
    ExpenseEntry entry() const;
    CashVoucherPrint voucher() const;

protected:
    ExpenseEntryDialog(EntryKind kind, QWidget* parent);
    void refillBoxes() override;

private:
    EntryKind kind_;
    QComboBox* comFy_ = nullptr;
    QComboBox* comYh_ = nullptr;
};

class TF_Fyjsr_Add : public ExpenseEntryDialog {
    Q_OBJECT
public:
    explicit TF_Fyjsr_Add(QWidget* parent = nullptr) : ExpenseEntryDialog(EntryKind::Expense, parent) {}
};

class TF_Fyjsr_Add1 : public ExpenseEntryDialog {
    Q_OBJECT
public:
    explicit TF_Fyjsr_Add1(QWidget* parent = nullptr) : ExpenseEntryDialog(EntryKind::Income, parent) {}
};

class TF_Fylx : public TFDialog {
    Q_OBJECT
public:
    explicit TF_Fylx(QWidget* parent = nullptr);
    TFGrid* grid() const { return cxGrid_; }
    void btn_AddClick();
    void btn_DeleClick();

protected:
    void formShow() override;
    void done(int result) override;

private:
    EntryKind kind() const;
    SharedQuery& types() const;

    QLineEdit* tname_ = nullptr;
    QLineEdit* tnote_ = nullptr;
    TFGrid* cxGrid_ = nullptr;
};
