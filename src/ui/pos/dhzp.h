#pragma once

// The gift exchange TF_Dhzp ("兑换赠品"): gifts are entered one line at a time under the
// exchange's number (by number or barcode, from the chosen warehouse) for the member of a
// card number, or for an ordinary customer; "确定(F5)" posts the exchange and starts the
// next one. Opened by the till ("兑换赠品(&D)"), the member window (its card in
// HandoffMode2, loaded at each opening and after each exchange) and the gift list.
//
// The warehouse cannot be changed while the exchange has lines, so that every line is
// taken from the warehouse its gift was found in.
//
// Keys: Esc closes, F2 the gift box, F3 deletes, F4 the quantity panel, F5 confirms, F6 the
// card box, F7 "普通顾客(F7)".

#include "ui/blocks/tfdialog.h"

class MoneyEdit;
class QCheckBox;
class QComboBox;
class QFrame;
class QLabel;
class QLineEdit;
class TFGrid;

class TF_Dhzp : public TFDialog {
    Q_OBJECT
public:
    explicit TF_Dhzp(QWidget* parent = nullptr);

    QString number() const { return number_; }
    TFGrid* linesGrid() const { return grid_; }

    // Enter in the card box.
    void loadMember();
    // Enter in the gift box.
    void addGoods();
    // "删除(F3)", "数量(F4)" and its panel's "确定", "确定(F5)".
    void deleteLine();
    void openQuantityPanel();
    void confirmQuantity();
    // True when the exchange was posted.
    bool btnOkClick();
    void reject() override;

protected:
    void formShow() override;
    void keyPressEvent(QKeyEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // A new exchange: the next number, the boxes cleared, the member in `card` loaded.
    void startExchange(const QString& card);
    void reloadLines();
    void toggleOrdinaryCustomer(bool on);
    bool needsMember() const;

    QString number_;
    QString openedFor_;          // the member window's card (HandoffMode2 at the opening)
    QLabel* gldjh_ = nullptr;
    QLineEdit* thybh_ = nullptr;
    QLabel* hyBh_ = nullptr;
    QLabel* hyName_ = nullptr;
    QLabel* hlName_ = nullptr;
    QLabel* hyJf_ = nullptr;
    QCheckBox* chkGk_ = nullptr;
    QLineEdit* tzpbh_ = nullptr;
    QComboBox* comCk_ = nullptr;
    TFGrid* grid_ = nullptr;
    QFrame* quantityPanel_ = nullptr;
    QLabel* panelName_ = nullptr;
    QLabel* panelOld_ = nullptr;
    MoneyEdit* txsl_ = nullptr;
};
