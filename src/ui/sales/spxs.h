#pragma once

// The sales document TF_Spxs ("商品销售"): goods sold to one customer from one warehouse on
// one date, with the amount received, posted by postSale (logic/sales/sale_posting.h). Its
// shortfall dialog TF_Spxs_Save_Cecl ("差额处理", with the repayment reminder date) and its
// customer card TF_Spxs_Kh ("往来单位管理", with the customer's quotations) live here too.
//
// The window is a TF_DocWindow (trade/docwindow.h) configured for sales: lines in jxc_lsxssp
// under "XS" numbers, shown and kept when an activation finds them under its number; the
// customer panel with its recent tab, where a customer just added with F8 is taken at once;
// the barcode panel at the goods' sale price (or its last sale price); the checks
// "单据中没有业务发生，不能保存！", "请选择客户！", "请选择经办人！", "请选择仓库！". Besides the
// common commands it holds the open lines aside and takes them back (holdSale /
// resumeHeldSales, logic/sales/sale_hold.h), and opens the goods picker TF_Spxs_Add (F2),
// the new-goods dialog TF_Cgjh_Goods_Add (F9, its button hidden), the line dialog
// TF_Spxs_Modi, and, once they are registered, the customer accounts TF_WlzwKh, the sales
// query TF_Xsdjcx, the customer return TF_Xsth and the imports TF_Spxs_Import and
// TF_Spxs_Cgd_Import behind the hidden "导入、导出" (their menu items stay disabled until then).
//
// Keys: F2 the goods picker (searches while the customer panel shows), F5 save (confirms the
// panel while it shows), F8 add a customer, F9 new goods (modify the customer while the panel
// shows), Esc close (hides the panel while it shows).

#include "logic/sales/sale_posting.h"
#include "ui/trade/docwindow.h"
#include "ui/trade/partnercard.h"
#include "ui/trade/shortfall.h"

class TF_Spxs : public TF_DocWindow {
    Q_OBJECT
public:
    explicit TF_Spxs(QWidget* parent = nullptr);

    // "商品添加(F2)", F9 (the hidden "新商品添加(F9)"), "修改".
    void btnAddOldClick() { addOldGoods(); }
    void btnAddNewClick() { addNewGoods(); }
    void btnModiClick() { modifyLine(); }
    // The customer commands of "详细信息" and the grid's menu.
    void btnGhsCxClick();
    void btnGhsZwClick();
    void btnFkMxClick();
    void btnJhCxClick();
    void btnThCxClick();
    // The hidden "导入、导出": "从Excel导入商品销售单(&E)" and "从采购进货单导入商品(&Z)". The
    // import windows add lines under number() in warehouseSn(); the totals follow afterwards.
    void btnImportClick();
    void btnJhdClick();
    // "本单据数据暂存(挂单)(&Y)" and "取出暂存单据(解挂)(&Z)".
    void btnRSjzcClick();
    void btnRjgClick();

    // The repayment reminder date the shortfall dialog left (today until it was shown).
    QDate repaymentDate() const { return repaymentDate_; }
    // The sale as the posting receives it from the window.
    Sale sale() const;

protected:
    PostingResult postDocument(Database& db) override;
    Money barcodePrice(const QString& goods) override;
    void addOldGoods() override;
    void addNewGoods() override;
    void modifyLine() override;
    void askShortfall(Money shortfall) override;
    DocumentPrint documentPrint() override;
    bool handleKey(QKeyEvent* event) override;
    void aboutToShowGridMenu() override;
    void closing() override;
    void activated() override;
    void partnerChanged() override;

private:
    // "请添加仓库信息！" when the warehouse combo has no item.
    bool hasWarehouses();
    // The lines changed outside the window's own commands: reopen them and the totals.
    void linesChanged();

    QDate repaymentDate_;
    QAction* hold_ = nullptr;
    QAction* resume_ = nullptr;
};

class TF_Spxs_Save_Cecl : public ShortfallDialog {
    Q_OBJECT
public:
    explicit TF_Spxs_Save_Cecl(QWidget* parent = nullptr);
};

// The customer card. A double click on a quotation, while the sales window opened the card
// (HandoffDocKind "xs"), opens the quantity dialog TF_Spxs_Sele on the quoted goods at the
// quoted price; confirming there adds the line to the open sale.
class TF_Spxs_Kh : public PartnerCard {
    Q_OBJECT
public:
    explicit TF_Spxs_Kh(QWidget* parent = nullptr);

protected:
    void quotationChosen(int row) override;
};
