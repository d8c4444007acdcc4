#pragma once

// The purchase receipt TF_Cgjh ("采购进货"): goods received from one supplier into one
// warehouse on one date, with the amount paid, posted by postPurchaseReceipt
// (purchase_posting.h). Its shortfall dialog TF_Cgjh_Save_Cecl ("差额处理") and its supplier
// card TF_Cgjh_Ghs ("往来单位管理", with the supplier's quotations) live here too.
//
// The window is a TF_DocWindow (trade/docwindow.h) configured for receipts: lines in
// jxc_jhsp under "CJ" numbers, the supplier panel with its recent tab, the barcode panel,
// the checks "单据中没有业务发生，不能保存！", "请选择供货商！", "请选择经办人！", "请选择仓库！".
// It opens the goods picker TF_Cgjh_Add (F2), the new-goods dialog TF_Cgjh_Goods_Add (F9),
// the line dialog TF_Cgjh_Modi2, and, once they are registered, the supplier accounts
// TF_WlzwGhs, the purchase query TF_Cgth_Zdth, the purchase return TF_Cgth and the
// import TF_Cgjh_Import (menu items of windows not registered yet stay disabled).

#include "logic/purchasing/purchase_posting.h"
#include "ui/trade/docwindow.h"
#include "ui/trade/partnercard.h"
#include "ui/trade/shortfall.h"

class TF_Cgjh : public TF_DocWindow {
    Q_OBJECT
public:
    explicit TF_Cgjh(QWidget* parent = nullptr);

    // "老商品添加(F2)", "新商品添加(F9)", "修改".
    void btnAddOldClick() { addOldGoods(); }
    void btnAddNewClick() { addNewGoods(); }
    void btnModiClick() { modifyLine(); }
    // The supplier commands of "详细信息" and the grid's menu.
    void btnGhsCxClick();
    void btnGhsZwClick();
    void btnFkMxClick();
    void btnJhCxClick();
    void btnThCxClick();
    // "从Excel导入采购进货单(&E)" (behind the hidden "导入、导出").
    void btnImportClick();

    // The receipt as the posting receives it from the window.
    PurchaseReceipt receipt() const;

protected:
    PostingResult postDocument(Database& db) override;
    Money barcodePrice(const QString& goods) override;
    void addOldGoods() override;
    void addNewGoods() override;
    void modifyLine() override;
    void askShortfall(Money shortfall) override;
    DocumentPrint documentPrint() override;
};

class TF_Cgjh_Save_Cecl : public ShortfallDialog {
    Q_OBJECT
public:
    explicit TF_Cgjh_Save_Cecl(QWidget* parent = nullptr);
};

class TF_Cgjh_Ghs : public PartnerCard {
    Q_OBJECT
public:
    explicit TF_Cgjh_Ghs(QWidget* parent = nullptr);

protected:
    // The quantity dialog on the quotation's goods at the quoted price (mode "3").
    void quotationChosen(int row) override;
};
