#pragma once

// The back office's cash in and out: TF_Posxs_Crk ("POS 出入款管理") lists the till's and the
// back office's cash-in and cash-out rows of a period per cashier, prints and exports them,
// and enters new ones through TF_Posxs_Crk_Add ("入款" or "出款", from HandoffMode2 "r"/"c").

#include "logic/pos/till_cash.h"
#include "ui/blocks/querypanel.h"

class MoneyEdit;
class QComboBox;
class QLabel;

class TF_Posxs_Crk : public TF_QueryWindow {
    Q_OBJECT
public:
    explicit TF_Posxs_Crk(QWidget* parent = nullptr);

    // This month to today, the cashiers with "所有收银员" chosen, search.
    void FormActivate();
    void btnSearchClick();
    // Enters a cash in ("r") or out ("c") and reloads the list after a save.
    void addEntry(const QString& kind);

protected:
    void formShow() override;

private:
    // The cashier text of the combo: '' for "所有收银员".
    QString cashierText() const;

    QComboBox* comAdmin_ = nullptr;
};

class TF_Posxs_Crk_Add : public TFDialog {
    Q_OBJECT
public:
    explicit TF_Posxs_Crk_Add(QWidget* parent = nullptr);

    void FormActivate();
    void btnOKClick();

protected:
    void formShow() override;

private:
    CashKind kind_ = CashKind::In;
    QLabel* gldjh_ = nullptr;
    MoneyEdit* tje_ = nullptr;
    QComboBox* comAdmin_ = nullptr;
};
