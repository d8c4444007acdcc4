#pragma once

// TF_Spcgtj ("商品采购统计"): what was bought from suppliers and returned to them in a
// period (purchase_stats.h), on four pages of one selection bar ("采购时间：" tdate1 "至"
// tdate2, "商品名称或编号：" tName, "商品类别：" tsplb, "统计(F2)"): the lines (cxTab1), one
// row per goods (cxTab2), one row per class (cxTab3) and the class chart (cxTab4, bars or a
// pie of the purchase amount). A page change, a preset, the class panel's choice and F2 run
// the statistic of the page shown.
//
// "高级查找" (lines and goods only) opens TF_Spcgtj_Cx: its warehouse, document kind, handler
// and supplier text, and the supplier picked in it (HandoffKey, also when it was left with
// "退出(Esc)"), shape the next statistic of the lines or goods only: every statistic ends by
// clearing them. "查看单据" (lines only) previews the line's receipt or purchase return;
// "打印" previews the list of the page shown, "导出" writes its grid; neither does anything
// on the chart page.

#include "logic/statistics/purchase_stats.h"
#include "ui/blocks/querysearch.h"
#include "ui/blocks/statswindow.h"
#include "ui/trade/deskprint.h"

class ChartPage;
class ClassChooser;

class TF_Spcgtj : public StatsWindow {
    Q_OBJECT
public:
    explicit TF_Spcgtj(QWidget* parent = nullptr);

    enum Page { Lines = 0, Goods = 1, Classes = 2, Chart = 3 };

    // "统计(F2)": the statistic of the page shown.
    void btnSearch1Click() { runStatistic(); }
    // "高级查找".
    void btn_Search1Click();
    // "查看单据".
    void btn_ChaKanClick();
    // Rebuilds the chart from the class rows read last.
    void setChartValue();

    ChartPage* chartPage() const { return chart_; }
    ClassChooser* classChooser() const { return classBox_; }
    // What the next statistic takes (the advanced values included).
    PurchaseStatsFilter filter() const;

protected:
    void activate() override;

private:
    void clearAdvanced();

    ClassChooser* classBox_ = nullptr;
    ChartPage* chart_ = nullptr;
    // Receipts and purchase returns, with the warehouse, date and handler of the ledger row.
    DeskDocumentPrint prints_{{DocKind::Receipt, DocKind::PurchaseReturn}, DeskPrintOptions{true, false, false}};
    // The advanced search's values, for one statistic.
    QString supplierText_;
    QString handlerName_;
    QString docKind_;
    QString warehouseSn_;
};

// The advanced search "查找": warehouse comCk, document kind comDj ("所有单据", "进货单",
// "退货单"; its choice kept), handler comUser ("所有业务员" first), supplier box tGhs with
// its picker panel (a pick sets HandoffKey at once). "确定(F5)" sets HandoffPayKind.
class TF_Spcgtj_Cx : public QuerySearchDialog {
    Q_OBJECT
public:
    explicit TF_Spcgtj_Cx(QWidget* parent = nullptr);
};
