#pragma once

// The purchase return's goods picker TF_Cgth_Add ("增加商品(采购退货)") and its line dialog
// TF_Cgth_Sele ("商品信息(采购退货)").
//
// The picker lists the goods that may go back to the return's supplier (HandoffKey): with
// the setting OptReturnOnlySupplierGoods on, only goods found on a receipt of that supplier;
// off, every goods item in use. Disabled goods and the discount goods "00000000" never show.
// The first page lists them all, the second the goods of one class, most purchased first.
// "加入所选商品" (F8, a double click) opens the line dialog on the focused goods unless its
// total stock g_kc is not above zero ("库存为零不能退货！"; the setting OptAllowZeroStock
// lets it through unless the cost method OptCostMethod is "1"). Confirming writes every
// picked row as a line of the open return TF_Cgth, in the order they were picked.
//
// The line dialog proposes the purchase price by OptPurchasePriceMode, lists the goods'
// receipt lines and the supplier's quotations, and refuses a quantity above the goods'
// total stock over all warehouses ("库存数量小于退货数量，不能退货！"). Its "查询(&Z)" finds a
// receipt number in the history (TF_Cgjh_Sele_Search, tag "th").

#include "ui/trade/goodspicker.h"
#include "ui/trade/quantitydialog.h"

class TF_Cgth_Add : public GoodsPicker {
    Q_OBJECT
public:
    explicit TF_Cgth_Add(QWidget* parent = nullptr);

    // "加入所选商品", F8, a double click: the line dialog on the focused goods.
    void chooseGoods() override;
    // "修改(F9)": TF_Cgjh_Modi on the current picked row.
    void modifyPickRow() override;
    // The return picker adds no new goods.
    void addNewGoods() override {}

protected:
    QPair<QString, SqlParams> pageStatement(int page, const QString& classSn) const override;
    void copyToDocument() override;
};

class TF_Cgth_Sele : public QuantityDialog {
    Q_OBJECT
public:
    explicit TF_Cgth_Sele(QWidget* parent = nullptr);

    void btnOKClick() override;

protected:
    void prepare() override;
    QString quotePartner() const override;

private:
    Money stock_;
};
