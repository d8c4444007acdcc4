#pragma once

// The quotation price dialogs (both "报价商品信息"): TF_Bjgl_Sele stages the goods
// HandoffGoods at a price for the add dialogs; TF_Bjgl_Modi changes one price, by
// HandoffMode: "bjgl_add" a staged row, "bjgl" a customer quotation, "bjgl2" a supplier
// quotation. The opener names the row and its price with setRow() and the price label
// ("我方报价：", "供货商报价：") with setPriceLabel() before it shows the dialog. The price box
// starts at the goods' preset sale price (staging) or the row's price; a box left untouched
// keeps the stored price exactly.

#include "logic/base/money.h"
#include "ui/blocks/tfdialog.h"

class MoneyEdit;
class QLabel;

class TF_BjglPrice : public TFDialog {
    Q_OBJECT
public:
    enum class Mode { Stage, Change };
    explicit TF_BjglPrice(Mode mode, QWidget* parent = nullptr);

    void setPriceLabel(const QString& text);
    // TF_Bjgl_Modi: the row whose price changes and its stored price.
    void setRow(qint64 id, Money price);
    Money price() const;

    // "确定(F5)".
    void btnOKClick();

protected:
    void formShow() override;

private:
    Mode mode_;
    qint64 id_ = -1;
    Money rowPrice_;
    QString goods_;
    QLabel* lblPrice_;
    QLabel* tgsn_;
    QLabel* tgname_;
    QLabel* tgjj_;
    QLabel* tgsj_;
    MoneyEdit* tbj_;
};
