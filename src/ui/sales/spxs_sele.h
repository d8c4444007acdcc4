#pragma once

// The sales quantity and price dialog TF_Spxs_Sele ("商品信息(商品销售)") and its search by
// document number TF_Spxs_Sele_Search ("单据选择").
//
// The dialog shows the goods HandoffGoods at its sale price g_sj (a quoted price in modes "3"
// and "bjgl"; the goods' last sale price over either when OptSalesPriceMode is "1"), quantity
// 1, the goods' saved sale lines of every customer ("客户消费该商品记录") and the current
// customer's (HandoffCustomer) quotations ("报价记录", shown only when there are any). The
// price box and the named-price button btnSpsj are disabled while OptAllowSalePriceEdit is
// off; a past line or a quotation still sets the price. Confirming asks about a quantity
// above the stock shown ("库存数量小于销售数量，销售后将产生负库存，继续销售吗?", not for a
// return) and writes by HandoffMode:
//     "spxs_add"  a pick-list row of the sales picker; the stock shown is HandoffPayKind
//     "xsth_add"  a pick-list row of the customer-return picker; stock HandoffPayKind, no question
//     "spxs"      a line of the open sale (new goods entered from the sales window)
//     "bjgl"      a line under the next sales number (the quotation desk sets the quoted price
//                 with setQuotedPrice() first); HandoffMode is cleared
//     "3"         the customer card's quotation (setQuotedPrice() first): HandoffMode becomes
//                 "1" and confirming adds a line of the open sale at the price shown
// The customer-return picker re-labels the dialog with setReturnLabels(true) before it shows
// it and sets the sale's labels back with setReturnLabels(false) afterwards.

#include "ui/trade/quantitydialog.h"

#include <optional>

class QToolButton;

class TF_Spxs_Sele : public QuantityDialog {
    Q_OBJECT
public:
    explicit TF_Spxs_Sele(QWidget* parent = nullptr);

    // The price of the quotation the opener chose (customer card, quotation desk), used by
    // the next showing in modes "3" and "bjgl".
    void setQuotedPrice(Money price) { quoted_ = price; }
    // Caption "增加商品(销售退货)", price label "退货单价：", no named-price button; or back.
    void setReturnLabels(bool forReturn);
    // The stock the negative-stock question compares with (the stock label).
    Money stock() const { return stock_; }

    void btnOKClick() override;
    // The named prices of the goods (TF_Spxxgl_Price); the chosen one becomes the price.
    void btnSpsjClick();

protected:
    void prepare() override;
    QString quotePartner() const override;

private:
    QToolButton* btnSpsj_;
    std::optional<Money> quoted_;
    QString mode_;
    bool fromCard_ = false;
    Money stock_;
};

class TF_Spxs_Sele_Search : public DocNumberSearchDialog {
    Q_OBJECT
public:
    explicit TF_Spxs_Sele_Search(QWidget* parent = nullptr);
};
