#pragma once

// The goods loan entry TF_Khjhgl_Jh ("新增借货", heading "客户借货"): goods lent to one
// customer from one warehouse under a "JH" number, saved by postGoodsLoan
// (logic/relations/goods_loan.h), which takes the goods out of the warehouse at once.
//
// It is a TF_DocWindow (trade/docwindow.h) without amounts, barcode panel, account panel or
// reference number: lines in jxc_jhgl under the open number, written by the loan goods picker
// TF_Khjhgl_Jh_Add (F2) and changed by TF_Khjhgl_Jh_Modi (HandoffMode "jh_modi"); the customer
// box tkh with its picker panel (name, short code or code) and the customer's balance panel
// "客户账目" with "详细信息": the partner card TF_Cgth_Ghs, and, under their rights, the
// customer accounts TF_WlzwKh, the sales query TF_Xsdjcx and the customer return TF_Xsth.
// The loan keeps its customer whatever those windows do with HandoffCustomer, which holds
// the chosen customer while the window is open.
//
// Save: "还没有添加商品信息，不能保存！", "请选择经办人！", "请选择仓库！", then
// "数据保存后不能再修改，是否确认保存！"; a saved loan shows "信息保存成功！" and a new loan
// starts. Print and preview the loan note "客户借货单" (loanprint.h). Closing with lines asks
// "当前单据还未保存，是否保存？": Yes closes only once the save went through, No deletes the
// lines, Cancel stays.
//
// Keys: F2 add goods, F5 save (the customer picker's OK while it shows), Esc close (hides the
// picker while it shows).

#include "ui/stock/stockpicker.h"
#include "ui/trade/docwindow.h"

class TF_Khjhgl_Jh : public TF_DocWindow, public StockDocument {
    Q_OBJECT
public:
    explicit TF_Khjhgl_Jh(QWidget* parent = nullptr);

    // "添加商品(F2)", "修改".
    void btnAddClick() { addOldGoods(); }
    void btnModiClick() { modifyLine(); }
    // "详细信息" and the grid menu's customer items.
    void btnGhsCxClick();
    void btnGhsZwClick();
    void btnJhCxClick();
    void btnThCxClick();

    // StockDocument: what the loan goods picker and its dialogs need.
    QString stockWarehouseKey() const override { return warehouseSn(); }
    QString documentNumber() const override { return number(); }
    void picksCopied() override;
    qint64 currentLineId() const override { return TF_DocWindow::currentLineId(); }
    Money currentLineQuantity() const override;
    void updateCurrentLine(Money quantity, const QString& note) override;

protected:
    PostingResult postDocument(Database& db) override;
    Money barcodePrice(const QString&) override { return {}; }
    void addOldGoods() override;
    void modifyLine() override;
    DocumentPrint documentPrint() override;
    void afterPosting(const PostingResult& result) override;
    bool handleKey(QKeyEvent* event) override;
    void partnerChanged() override;
    void activated() override;
};

// The loan goods picker TF_Khjhgl_Jh_Add ("增加借货商品") and its quantity dialogs
// TF_Khjhgl_Jh_Sele ("商品信息(商品借货)") and TF_Khjhgl_Jh_Modi ("商品信息"): the goods with a
// stock row in the loan's warehouse, the current operator's picks (emptied at each opening),
// "数量不能为0或负数，重新输入！"; confirming makes the picks lines of the open loan.
const StockPickerVariant& loanPickerVariant();

class TF_Khjhgl_Jh_Add : public StockPicker {
    Q_OBJECT
public:
    explicit TF_Khjhgl_Jh_Add(QWidget* parent = nullptr) : StockPicker(loanPickerVariant(), parent) {}
};

class TF_Khjhgl_Jh_Sele : public StockPickDialog {
    Q_OBJECT
public:
    explicit TF_Khjhgl_Jh_Sele(QWidget* parent = nullptr) : StockPickDialog(loanPickerVariant(), parent) {}
};

class TF_Khjhgl_Jh_Modi : public StockLineDialog {
    Q_OBJECT
public:
    explicit TF_Khjhgl_Jh_Modi(QWidget* parent = nullptr) : StockLineDialog(loanPickerVariant(), parent) {}
};
