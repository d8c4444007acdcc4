#pragma once

// What the cash journal, expense and fixed-asset windows share: their toolbar, period row and
// print period, their boxes, the combos they refill at each showing, and the form of their
// money-entry dialogs.

#include "ui/blocks/datepresetmenu.h"
#include "ui/blocks/tfdialog.h"
#include "ui/trade/docprints.h"

#include <QList>
#include <QString>
#include <QVariantMap>
#include <functional>

class MoneyEdit;
class QBoxLayout;
class QComboBox;
class QDateEdit;
class QGridLayout;
class QHBoxLayout;
class QLineEdit;
class QPushButton;
class QVBoxLayout;
class QWidget;

// The handler box's first item in the windows' filters: every handler.
inline const QString AllEmployeesItem = QStringLiteral("所有员工");

// Fills a handler box with the named employees (u_name keyed by u_sn, in id order), with
// `firstItem` (key "-1") before them when given, and selects the first item.
void refillHandlerCombo(QComboBox* combo, const QString& firstItem = {});
// Fills an account box with the cash and bank accounts (yh_name keyed by yh_sn, in id
// order) and selects the first.
void refillCashAccountCombo(QComboBox* combo);

// A button of a window's toolbar: its caption, object name and command (none: the window
// connects it itself).
struct ToolbarButton {
    QString caption;
    QString objectName;
    std::function<void()> run;
};
// The toolbar row at the top of a window: the buttons, "退出" (btn_Exit, which closes the
// window), then a stretch. Returns the buttons, "退出" last.
QList<QPushButton*> addToolbar(QBoxLayout* root, QDialog* window, const QList<ToolbarButton>& buttons);
// The start of a window's period row: "查询日期：", the two date boxes and their preset menu (a
// preset runs `search`), then a gap.
PeriodBoxes addQueryPeriod(QHBoxLayout* row, QWidget* parent, const std::function<void()>& search);

// The period a list print states: its two dates, the heading "统计日期：<date1> 至 <date2>" and
// the variables date1 and date2 of a report template.
struct PrintPeriod {
    QString date1;
    QString date2;

    QString heading() const;
    QVariantMap variables() const;
};
PrintPeriod printPeriod(const QDateEdit* from, const QDateEdit* to);

// A combo of that name.
QComboBox* formCombo(const QString& objectName, QWidget* parent);
// The amount box "tje": two decimals, at most 10 characters, shown as "￥,0.00;-￥,0.00".
MoneyEdit* formAmountBox(QWidget* parent);
// The note box "tnote" of at most `characters`, with the typing filter.
QLineEdit* formNoteBox(int characters, QWidget* parent);

// A money-entry dialog: labelled rows on a two-column form, in the order they are added (the
// account boxes, the amount "tje", the handler "comUser", the note "tnote" and the boxes a
// dialog adds), an optional hint below them, then "打印(F4)" (btnPrin) where the entry prints a
// voucher, "增加(F5)" (btnOK) and "退出(Esc)" (btnExit). Each showing refills the account and
// handler boxes (and what refillBoxes() adds), empties the amount and the note and puts the
// focus in the amount.
//
//     CashMovementDialog::CashMovementDialog(bool payOut, QWidget* parent)
//         : MoneyEntryDialog(payOut ? "TF_Xjyh_Ck" : "TF_Xjyh_Jk", payOut ? "出款" : "进款", parent)
//     {
//         comYh_ = addAccountRow(payOut ? "出款账户：" : "进款账户：");
//         addAmountRow(payOut ? "出款金额：" : "进款金额：");
//         addHandlerRow("经  办  人：");
//         addNoteRow("备        注：", 100);
//         addButtons([this] { btnOKClick(); }, [this] { return voucher(); }, "(出款：...)");
//     }
//     void CashMovementDialog::btnOKClick()
//     {
//         saveEntry([m = movement()] { /* write; the refusal's text, or '' */ });
//     }
class MoneyEntryDialog : public TFDialog {
    Q_OBJECT
public:
    // "打印(F4)": the voucher of what the dialog holds, before or without a save.
    void btnPrinClick();

protected:
    MoneyEntryDialog(const QString& className, const QString& caption, QWidget* parent);

    // The rows of the form.
    QComboBox* addAccountRow(const QString& label, const QString& objectName = QStringLiteral("comYh"));
    QComboBox* addComboRow(const QString& label, const QString& objectName);
    void addAmountRow(const QString& label);
    void addHandlerRow(const QString& label);
    void addNoteRow(const QString& label, int characters);
    // Ends the dialog: the hint (when given), "打印(F4)" with the key F4 when the dialog prints
    // `voucher`, then "增加(F5)" running `save` and "退出(Esc)".
    void addButtons(const std::function<void()>& save, const std::function<CashVoucherPrint()>& voucher = {},
                    const QString& hint = {});

    // The save: `write` runs guarded and returns the text of its refusal, '' when the entry is
    // written. A refusal is shown and keeps the input, and so does a database error; after a
    // write `doneText` is shown (when given) and the dialog closes.
    void saveEntry(const std::function<QString()>& write, const QString& doneText = {});
    // The voucher of what the dialog holds: the (first) account, the amount, the handler, the
    // trimmed note and the operator.
    CashVoucherPrint voucherOf(bool payment, const QString& itemName) const;

    // Refills the boxes a dialog adds, after the accounts and the handlers (one guarded run).
    virtual void refillBoxes() {}
    void formShow() override;

    MoneyEdit* tje_ = nullptr;
    QComboBox* comUser_ = nullptr;
    QLineEdit* tnote_ = nullptr;

private:
    int addLabel(const QString& label);

    QVBoxLayout* root_ = nullptr;
    QGridLayout* form_ = nullptr;
    int rows_ = 0;
    QList<QComboBox*> accounts_;
    std::function<CashVoucherPrint()> voucher_;
};
