#pragma once

// ShortfallDialog: "差额处理", asked by a save when less was paid (or received) than is due.
//
// The group "差额处理选项" with two lines of text, the choices rYfk ("yfk": take it from the
// partner's prepayment), rYh ("yh": written off as a discount) and rQk ("qk": left owed,
// selected by default), optionally a reminder date ("还款提醒时间：", the sales document),
// "确定(F5)" and "取消(Esc)". Confirming stores the chosen code in HandoffPayKind; cancelling
// empties it. Neither stops the save: only the save's confirmation can.
//
//     TF_Cgjh_Save_Cecl dlg;                        // a ShortfallDialog configured for the receipt
//     dlg.setShortfall(Money(20));                  // captions "从我方的预付款中扣除20元", ...
//     execModal(&dlg);
//     ShortfallChoice c = shortfallChoiceFromCode(HandoffPayKind);

#include "logic/core/ledger_books.h"
#include "logic/base/money.h"
#include "ui/blocks/tfdialog.h"

#include <QDate>

class QDateEdit;
class QLabel;
class QRadioButton;

struct ShortfallSpec {
    QString className;          // "TF_Cgjh_Save_Cecl"
    QString firstLine;          // "采购进货的实付金额小于应付金额，"
    QString prepaymentCaption;  // "从我方的预付款中扣除" (+ amount + "元")
    QString discountCaption;    // "该单据对我方优惠"
    QString owedCaption;        // "该单据我方欠款"
    bool reminderDate = false;  // "还款提醒时间：" (sales)
    // The second line of text.
    QString secondLine = QStringLiteral("请在下面选项中对差额的处理做出选择：");
    // What follows the amount in the write-off caption ("元进行核销" on the settlement dialogs).
    QString discountTail = QStringLiteral("元");
    // The object name of the write-off choice ("rHx" on the supplier's automatic settlement).
    QString discountName = QStringLiteral("rYh");
    // Without a prepayment caption the choice rYfk is not offered (hidden).
};

class ShortfallDialog : public TFDialog {
    Q_OBJECT
public:
    explicit ShortfallDialog(const ShortfallSpec& spec, QWidget* parent = nullptr);

    // Sets the three captions for the amount and selects rQk.
    void setShortfall(Money shortfall);
    QRadioButton* rYfk() const { return rYfk_; }
    QRadioButton* rYh() const { return rYh_; }
    QRadioButton* rQk() const { return rQk_; }
    // The reminder date (only with spec.reminderDate).
    QDate reminderDate() const;
    QDateEdit* dateBox() const { return date_; }

    // "确定(F5)": HandoffPayKind := "yfk", "yh" or "qk" after the selected choice; closes.
    void btnOKClick();
    // "取消(Esc)": HandoffPayKind := ''; closes.
    void btnCancelClick();

protected:
    void formShow() override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    ShortfallSpec spec_;
    QRadioButton* rYfk_;
    QRadioButton* rYh_;
    QRadioButton* rQk_;
    QDateEdit* date_ = nullptr;
};
