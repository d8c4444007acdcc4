#pragma once

// The till's drawer: TF_Posxs_Rk ("入款") and TF_Posxs_Ck ("出款") record cash put into and
// taken out of the drawer, after the supervisor check; TF_Posxs_Hb ("交班小票") shows the
// shift's figures and, confirmed, ends the shift (the till closes). Nothing is printed.

#include "logic/pos/till_cash.h"
#include "ui/blocks/tfdialog.h"

class MoneyEdit;
class QCheckBox;
class QLabel;

// Cash in or cash out, one class with a kind.
class TF_Posxs_Cash : public TFDialog {
    Q_OBJECT
public:
    explicit TF_Posxs_Cash(CashKind kind, QWidget* parent = nullptr);

    CashKind kind() const { return kind_; }
    // The operator, the next number of the kind, amount 0.
    void FormActivate();
    // Records the shown number, the amount (any, 0 included) and the operator, and closes.
    void btnOKClick();

protected:
    void formShow() override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    CashKind kind_;
    QLabel* aName_ = nullptr;
    QLabel* gldjh_ = nullptr;
    MoneyEdit* tje_ = nullptr;
};

// The handover. The till writes the shift start into `dbsj` before showing it; confirming
// leaves HandoffDocKind "1", and the till closes.
class TF_Posxs_Hb : public TFDialog {
    Q_OBJECT
public:
    explicit TF_Posxs_Hb(QWidget* parent = nullptr);

    // The figures from the shift start in `dbsj` to now.
    void FormActivate();
    void btnOKClick();

protected:
    void formShow() override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    QLabel* value(const char* name) const;

    QCheckBox* chkPrin_ = nullptr;
};
