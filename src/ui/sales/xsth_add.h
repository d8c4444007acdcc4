#pragma once

// The customer return's goods picker TF_Xsth_Add ("增加商品(销售退货)").
//
// It lists the goods that were sold and have a stock row in the return's warehouse, each
// with its stock there: with the setting OptReturnOnlySoldGoods on, only goods sold to the
// return's customer (HandoffCustomer); off, goods sold to anyone. The first page lists
// them all (disabled goods too), the second the goods of one class that are in use, most
// sold first. The discount goods "00000000" never show. "加入所选商品" (F8, a double click)
// opens the sales quantity dialog TF_Spxs_Sele on the focused goods, re-labelled for the
// return for that one pick ("增加商品(销售退货)", "退货单价：", no named-price button); it
// tests no stock. Staged rows are changed in TF_Spxs_Modi (mode "xsth_add"). Confirming
// writes every staged row as a line of the open return TF_Xsth, in the order picked.
// Built on GoodsPicker (trade/goodspicker.h).

#include "ui/trade/goodspicker.h"

class TF_Xsth_Add : public GoodsPicker {
    Q_OBJECT
public:
    explicit TF_Xsth_Add(QWidget* parent = nullptr);

    // "加入所选商品", F8, a double click: the quantity dialog on the focused goods.
    void chooseGoods() override;
    // "修改(F9)": TF_Spxs_Modi on the current staged row.
    void modifyPickRow() override;
    // The return picker adds no new goods.
    void addNewGoods() override {}

protected:
    QPair<QString, SqlParams> pageStatement(int page, const QString& classSn) const override;
    void copyToDocument() override;
};
