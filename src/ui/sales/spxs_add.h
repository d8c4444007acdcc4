#pragma once

// The sales goods picker TF_Spxs_Add ("增加商品(商品销售)"): goods found on three pages (the
// goods in use with a stock row in the sale's warehouse, most sold first; the goods of one
// class; the goods of the last 100 purchase or sales rows of the ledger, "最近进货商品" /
// "最近销售商品"), narrowed by "只显示所选仓库的商品信息" (untick: every goods in use with its
// total stock) and sorted by "按商品销售频率排序". A goods without stock is refused with
// "库存为零不能销售！" unless selling without stock is allowed (OptAllowZeroStock on and
// OptCostMethod not "1"); chosen goods go through the quantity dialog TF_Spxs_Sele into the
// pick list, and confirming copies the pick list into the sale when the sale opened the
// picker (HandoffMode2 "xs" or "spxs_add"). "拆分(&Y)" and "捆绑(&Z)" open the split and bundle
// window TF_Cfkb once it is registered. Built on GoodsPicker (trade/goodspicker.h).

#include "ui/trade/goodspicker.h"

class TF_Spxs_Add : public GoodsPicker {
    Q_OBJECT
public:
    enum RecentChoice { RecentPurchases = 0, RecentSales = 1 };

    explicit TF_Spxs_Add(QWidget* parent = nullptr);

    // "加入所选商品", a double click, "选中此商品(&V)": the quantity dialog on the current goods.
    void chooseGoods() override;
    // "修改(F9)": TF_Spxs_Modi on the current pick-list row.
    void modifyPickRow() override;
    // "添加新商品": TF_Cgjh_Goods_Add, whose quantity dialog adds to the pick list.
    void addNewGoods() override;
    // "拆分(&Y)" (split) and "捆绑(&Z)" (bundle) of the current goods.
    void btnRChaiClick();
    void btnRKunClick();
    QAction* splitAction() const { return split_; }
    QAction* bundleAction() const { return bundle_; }

protected:
    QPair<QString, SqlParams> pageStatement(int page, const QString& classSn) const override;
    void copyToDocument() override;
    void pageEntered(int page) override;

private:
    void openSplitBundle(const QString& mode);
    void updateLinks();

    QAction* split_;
    QAction* bundle_;
};
