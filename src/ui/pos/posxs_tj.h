#pragma once

// The till's goods sales statistics TF_Posxs_Tj ("POS 商品销售统计"): per goods the quantity
// and amount sold at the till in a period (date and time at each end), net of returns; and
// its detail TF_Posxs_Tjmx ("商品销售明细"): the sale and return lines of one goods (the goods
// in HandoffGoods while the detail is shown, the period handed over), each previewed through
// printPos.

#include "ui/blocks/querypanel.h"

class QComboBox;
class QLabel;

class TF_Posxs_Tj : public TF_QueryWindow {
    Q_OBJECT
public:
    explicit TF_Posxs_Tj(QWidget* parent = nullptr);

    // "查看明细" and a double click: the focused goods' till lines.
    void btn_ChakanClick();

protected:
    void formShow() override;
};

class TF_Posxs_Tjmx : public TF_QueryWindow {
    Q_OBJECT
public:
    explicit TF_Posxs_Tjmx(QWidget* parent = nullptr);

    // The goods' name shown beside "商品名称：".
    void setGoodsName(const QString& name);
    // "查看单据" and a double click: the focused document through printPos.
    void btn_ChaKanClick();

protected:
    void formShow() override;

private:
    QComboBox* comAdmin_ = nullptr;
    QLabel* goodsName_ = nullptr;
};
