#pragma once

// TF_Ywycgtj ("业务员采购统计"): what the salesmen bought in a period
// (salesman_stats.h), on three pages of one selection bar ("采购时间：" tdate1
// "至" tdate2, "业务员名称：" comUser, "统计(F2)"): the receipts, purchase
// returns and supplier payments with the lines of the focused one (cxTab1), the
// receipt and return lines of the ledger (cxTab2) and one row per goods
// (cxTab3). Changing the salesman runs nothing; a page change forgets the
// supplier picked and runs the page's statistic.
//
// Opened by the salesman desk with a salesman's name in HandoffPartnerKind, the
// first statistic is that salesman's (a name without an item leaves the combo
// empty: nothing). "查找" opens TF_Ywycgtj_Cx on every page: its warehouse,
// document kind and salesman apply together with the window's combo and are
// kept until it is confirmed again (also across showings); the supplier picked
// in it (HandoffKey) counts until the page changes. "查看单据" previews the
// receipt, the purchase return or the payment voucher of the row.

#include "logic/statistics/salesman_stats.h"
#include "ui/blocks/querysearch.h"
#include "ui/blocks/statswindow.h"
#include "ui/trade/deskprint.h"

class QComboBox;

class TF_Ywycgtj : public StatsWindow {
    Q_OBJECT
public:
    explicit TF_Ywycgtj(QWidget* parent = nullptr);

    enum Page { Documents = 0, Lines = 1, Goods = 2 };

    // "统计(F2)": the statistic of the page shown.
    void btnSearch1Click() { runStatistic(); }
    // "查找".
    void btn_Search1Click();
    // "查看单据".
    void btn_ChaKanClick();
    // What the next statistic takes.
    SalesmanPurchaseFilter filter() const;
    QComboBox* salesmanCombo() const { return comUser_; }

protected:
    void activate() override;

private:
    QComboBox* comUser_ = nullptr;
    DeskDocumentPrint prints_ {{DocKind::Receipt, DocKind::PurchaseReturn, DocKind::SupplierPayment},
                               DeskPrintOptions {false, false, true}};
    // The advanced search's values, kept until it is confirmed again.
    QString dialogSalesman_;
    QString docKind_;
    QString warehouseSn_;
};

// "查找": warehouse comCk, document kind comDj ("所有单据", "进货单", "退货单",
// "付款单"; its choice kept), salesman comUser ("所有业务员" first), supplier
// box tGhs with its picker panel (a pick sets HandoffKey at once). "确定(F5)"
// sets HandoffPayKind.
class TF_Ywycgtj_Cx : public QuerySearchDialog {
    Q_OBJECT
public:
    explicit TF_Ywycgtj_Cx(QWidget* parent = nullptr);
};

// Selects the item with exactly the text, or none (an empty combo) when there
// is no such item.
void selectSalesmanByName(QComboBox* combo, const QString& name);
