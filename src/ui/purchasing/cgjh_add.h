#pragma once

// The purchase goods picker TF_Cgjh_Add ("增加商品(采购进货)"): goods found on three pages
// (all goods in use but the discount goods "00000000", most purchased first; the goods of one
// class; the goods of the last 100 receipt lines, most frequent first), narrowed by
// "只显示所选仓库的商品信息" (goods with stock rows in the receipt's warehouse, that stock
// shown) and "只显示当前供货商的商品信息" (goods last bought from the receipt's supplier,
// HandoffKey). Chosen goods go through the quantity dialog TF_Cgjh_Sele into the pick list;
// confirming copies the pick list into the receipt when the receipt opened the picker
// (HandoffMode2 "1"). Built on GoodsPicker (trade/goodspicker.h).

#include "ui/trade/goodspicker.h"

class TF_Cgjh_Add : public GoodsPicker {
    Q_OBJECT
public:
    explicit TF_Cgjh_Add(QWidget* parent = nullptr);

    // "加入所选商品", F8, a double click: the quantity dialog on the current goods.
    void chooseGoods() override;
    // "修改(F9)": TF_Cgjh_Modi on the current pick-list row.
    void modifyPickRow() override;
    // "添加新商品": TF_Cgjh_Goods_Add, whose quantity dialog adds to the pick list.
    void addNewGoods() override;

protected:
    QPair<QString, SqlParams> pageStatement(int page, const QString& classSn) const override;
    void copyToDocument() override;
};
