#pragma once

// The purchase quantity and price dialog TF_Cgjh_Sele ("商品信息(采购进货)") and its search by
// document number TF_Cgjh_Sele_Search ("选择单据").
//
// The dialog shows the goods HandoffGoods with its last purchase price, proposes the price
// by the purchase price setting, and lists the goods' saved receipt lines and the current
// supplier's (HandoffKey) quotations. Confirming refuses a quantity of 0 ("数量不能为0！") and
// writes by HandoffMode:
//     "cgjh"      a line of the open receipt (new goods entered from the receipt)
//     "cgjh_add"  a pick-list row of the goods picker TF_Cgjh_Add
//     "bjgl"      a line under the next receipt number (the quotation desk, which sets the
//                 quoted price with setQuotedPrice() first); the receipt keeps it when it opens
//     "3"         (the supplier card: quoted price, then mode "1") and any other mode: nothing,
//                 the dialog stays open
// In mode "cgjh_add" the stock shown is the receipt warehouse's, or the goods' total when the
// picker set HandoffDocKind "all".

#include "ui/trade/quantitydialog.h"

#include <optional>

class QLabel;

// What both purchasing line dialogs list under the goods: the goods' saved receipt lines
// ("该商品进货记录", Q_JhLs) and the supplier's quotations (Q_Zjbj), with the search by
// receipt number TF_Cgjh_Sele_Search. The dialog sets its class, captions and search tag.
QuantityDialogSpec purchaseQuantityDialogSpec();

class TF_Cgjh_Sele : public QuantityDialog {
    Q_OBJECT
public:
    explicit TF_Cgjh_Sele(QWidget* parent = nullptr);

    // The price of the quotation the opener chose (supplier card, quotation desk), used by
    // the next showing in modes "3" and "bjgl".
    void setQuotedPrice(Money price) { quoted_ = price; }
    QString lastPriceText() const;

    void btnOKClick() override;

protected:
    void prepare() override;
    QString quotePartner() const override;

private:
    QLabel* lastPrice_;
    std::optional<Money> quoted_;
};

class TF_Cgjh_Sele_Search : public DocNumberSearchDialog {
    Q_OBJECT
public:
    explicit TF_Cgjh_Sele_Search(QWidget* parent = nullptr);
};
