#pragma once

// The till's payment TF_Posxs_Fk ("付款"): takes the payment of the sale in progress in one
// of five tenders (cash, stored value, bank card, voucher, or all four combined), shows the
// change, and posts the paid sale (logic/pos/till_payment.h). After the posting the till
// starts the next sale. The rounding-off dialog TF_Posxs_Ml writes its amount here.

#include "logic/base/money.h"
#include "logic/pos/till_payment.h"
#include "ui/blocks/tfdialog.h"

class MoneyEdit;
class QCheckBox;
class QFrame;
class QLabel;
class QLineEdit;
class QRadioButton;
class QSpinBox;

class TF_Posxs_Fk : public TFDialog {
    Q_OBJECT
public:
    explicit TF_Posxs_Fk(QWidget* parent = nullptr);

    // Prepares the dialog from the till: payable, tenders, the member's balance.
    void FormActivate();
    void setTender(TillTender tender);
    TillTender tender() const { return tender_; }
    // Recomputes the change of the panel in use.
    void recomputeSingle();
    void recomputeCombined();
    // The rounding-off dialog's result: both rounding-off boxes := the cut cents + amount,
    // the pay boxes := payable - that, and the amount's note appended to both notes.
    void applyRoundOff(Money amount);
    void btnMlClick();
    void btnSaveClick();

    // The sale's total as the payable label shows it, before any rounding-off.
    Money payable() const { return payable_; }
    QString payableText() const;
    // The cents the payable decimals cut off: rounding-off the cashier does not type.
    Money cut() const { return cut_; }
    // What the customer pays before the cashier's own rounding-off.
    Money due() const { return payable_ - cut_; }

protected:
    void formShow() override;
    void keyPressEvent(QKeyEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    bool combinedShown() const;
    MoneyEdit* moneyBox(const char* name, int maxLength, bool readOnly);

    Money payable_;
    Money cut_;
    QString balanceText_;
    Money balance_;
    bool loading_ = false;
    TillTender tender_ = TillTender::Cash;

    QRadioButton* rXj_ = nullptr;
    QRadioButton* rCzk_ = nullptr;
    QRadioButton* rYhk_ = nullptr;
    QRadioButton* rDjq_ = nullptr;
    QRadioButton* rLhjz_ = nullptr;
    QFrame* panel_ = nullptr;       // RzPanel_Fk
    QFrame* panel2_ = nullptr;      // RzPanel_Fk2
    QLabel* yfje_ = nullptr;
    MoneyEdit* tfkje_ = nullptr;
    MoneyEdit* tmlje_ = nullptr;
    MoneyEdit* tzlje_ = nullptr;
    QLineEdit* tnote_ = nullptr;
    QLabel* zffs_ = nullptr;
    QLabel* yfje2_ = nullptr;
    MoneyEdit* tfkje2_ = nullptr;
    MoneyEdit* tmlje2_ = nullptr;
    MoneyEdit* tyhk_ = nullptr;
    MoneyEdit* tdjq_ = nullptr;
    MoneyEdit* tczk_ = nullptr;
    QLabel* zhje_ = nullptr;
    QLabel* zlje_ = nullptr;
    QLineEdit* tnote2_ = nullptr;
    QCheckBox* chkXp_ = nullptr;
    QSpinBox* txp_ = nullptr;
};
