#pragma once

// The top-up dialog TF_Hyxf ("会员续费"): shows the selected members and takes the amount
// to add to each one's stored value. The member window writes the top-up (topUpMembers).

#include "logic/base/money.h"
#include "ui/blocks/tfdialog.h"

#include <QStringList>

class MoneyEdit;
class QGroupBox;
class QLabel;
class QPushButton;

class TF_Hyxf : public TFDialog {
    Q_OBJECT
public:
    explicit TF_Hyxf(QWidget* parent = nullptr);

    // The members shown (card numbers, names, balances as texts), set before showing.
    void setMembers(const QStringList& cardNumbers, const QStringList& names, const QStringList& balances);
    // "确定(F5)": refuses an amount not greater than 0, else takes it and closes.
    void btnOkClick();
    // The amount taken by the last confirmation.
    Money amount() const { return amount_; }

protected:
    void formShow() override;

private:
    QGroupBox* group_;
    QLabel* hybh_;
    QLabel* hyname_;
    QLabel* hyye_;
    MoneyEdit* tje_;
    QPushButton* btnPrinSet_;
    Money amount_;
};
