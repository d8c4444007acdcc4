#pragma once

// Till returns: TF_Posxs_Th ("退货") takes goods of an earlier till sale back, and
// TF_Posxs_Thje ("退货金额") confirms the refund. The till opens the return window from its
// menu "退货(&T)" after the supervisor check (TF_Posxs_Login).
//
// The cashier looks the sale up (Enter in `txsdh`), adds its goods by number or barcode
// (Enter in `tspbh`; each goods comes in with what is left of it to return), corrects a
// line's quantity in the panel `RzPanel_Sl` or deletes it, and confirms (F5): the refund is
// proposed rounded up, and the return is posted (logic/pos/till_return.h). The window then
// starts the next return. The sale box stays read-only while the return has lines, so the
// lines always belong to the sale the return books to.

#include "logic/base/money.h"
#include "logic/pos/till_return.h"
#include "ui/blocks/tfdialog.h"

#include <optional>

class MoneyEdit;
class QFrame;
class QLabel;
class QLineEdit;
class QPushButton;
class TFGrid;

class TF_Posxs_Th : public TFDialog {
    Q_OBJECT
public:
    explicit TF_Posxs_Th(QWidget* parent = nullptr);

    // A new return: number, empty boxes, the lines stored under the number (a return left
    // unconfirmed under it comes back with its sale).
    void FormActivate();
    // Enter in the sale box: looks the sale up.
    void setPosxsd();
    // Enter in the goods box: adds the goods of the sale.
    void addGoods();
    void btnDelClick();
    void btnSlClick();
    void btnOk2Click();
    void btnExit2Click();
    // Confirms the return: the refund dialog, then the posting; true when it was posted.
    bool btnOkClick();
    // Closing with lines asks whether to return them; false keeps the window open.
    bool FormClose();
    void reject() override;

    QString returnNumber() const { return number_; }
    const std::optional<TillReturnSale>& sale() const { return sale_; }
    int lineCount() const;

protected:
    void formShow() override;
    void keyPressEvent(QKeyEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void reloadLines();
    void showSale();
    void lockSaleBox();

    QString number_;
    std::optional<TillReturnSale> sale_;

    QLabel* gldjh_ = nullptr;
    QLineEdit* txsdh_ = nullptr;
    QLabel* xsrq_ = nullptr;
    QLabel* hybh_ = nullptr;
    QLineEdit* tspbh_ = nullptr;
    TFGrid* grid_ = nullptr;
    QFrame* panel_ = nullptr;
    QLabel* panelName_ = nullptr;
    QLabel* panelOld_ = nullptr;
    MoneyEdit* txsl_ = nullptr;
    qint64 panelLine_ = 0;
    Money panelLimit_;
};

class TF_Posxs_Thje : public TFDialog {
    Q_OBJECT
public:
    explicit TF_Posxs_Thje(QWidget* parent = nullptr);

    // The rounded total, shown as "商品总额" and proposed as the refund.
    void setTotal(Money total);
    // F5: HandoffMode2 := the refund as text, and closes.
    void btnOkClick();

protected:
    void formShow() override;

private:
    QLabel* posZje_ = nullptr;
    MoneyEdit* tthje_ = nullptr;
};
