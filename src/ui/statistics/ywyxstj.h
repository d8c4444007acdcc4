#pragma once

// TF_Ywyxstj ("业务员销售统计"): what the salesmen sold and collected
// (salesman_stats.h), on two pages with their own periods and salesman combos:
// - "业务员销售明细" (cxTab1): "查询日期：" tdate1 "至" tdate2, "业务员名称："
// comUser ("所有员工"
//   first; changing it runs nothing), "统计(F2)"; inner pages of cxPage2: the
//   sales, returns and receipts with the lines of the focused one (cxTab21),
//   the goods sold with every ledger line of the focused goods (cxTab22) and
//   the sales lines (cxTab23). "查询" opens TF_Ywyxstj_Cx on cxTab21 and
//   cxTab23: its warehouse (by name) and document kind are kept until it is
//   confirmed again, its customer (HandoffCustomer) until the window is shown
//   again or another is picked. Opened by the salesman desk with a name in
//   HandoffPartnerKind, the first statistic is that salesman's.
// - "业务员业绩统计" (cxTab2, ywyxstj_perf.cpp): tdate3 "至" tdate4, comUser1,
// "统计(F2)",
//   "表格显示"/"图形显示": each employee's sales, returns, collections,
//   outstanding amount and commission in a banded grid with the focused
//   salesman's customers below, or his sales as bars. Entering it resets it to
//   this month, every employee and the table.
// F2 runs the statistic of the page shown. "查看单据" previews the sale,
// customer return or receipt of the row (on the second page it shows the
// first).

#include "logic/statistics/salesman_stats.h"
#include "ui/blocks/querysearch.h"
#include "ui/blocks/statswindow.h"
#include "ui/trade/deskprint.h"

class ChartPage;
class QComboBox;

class TF_Ywyxstj : public StatsWindow {
    Q_OBJECT
public:
    explicit TF_Ywyxstj(QWidget* parent = nullptr);

    enum Page { Detail = 0, Performance = 1 };
    enum Inner { Documents = 0, GoodsSold = 1, GoodsLines = 2 };
    enum PerformanceView { Table = 0, Chart = 1 };

    // "统计(F2)" of the first page, "查询", "查看单据".
    void btnSearch1Click();
    void btn_Search1Click();
    void btn_ChaKanClick();
    // "统计(F2)" of the performance page, its chart.
    void btnSearch2Click();
    void setChartValue();
    // The grouped print of the documents.
    TFReport documentsReport() const;

    SalesmanSalesFilter filter() const;
    QComboBox* salesmanCombo() const { return comUser_; }
    QComboBox* performanceCombo() const { return comUser1_; }
    ChartPage* chartPage() const { return chart_; }

protected:
    void activate() override;
    void enterPage(int page) override;

private:
    QueryPanel* makeDetailPage();
    QueryPanel* makePerformancePage();
    QString comboTitle() const;

    QComboBox* comUser_ = nullptr;
    QComboBox* comUser1_ = nullptr;
    ChartPage* chart_ = nullptr;
    DeskDocumentPrint prints_ {{DocKind::Sale, DocKind::CustomerReturn, DocKind::CustomerReceipt}};
    // The advanced query's values, kept until it is confirmed again.
    QString warehouseName_;
    QString docKind_;
};

// "查询": "仓库名称：" comCk, "单据类型：" comDj ("所有单据", "销售单",
// "退货单", "付款单"; its choice kept), "客户名称：" tKh with its picker panel
// (a pick sets HandoffCustomer at once).
class TF_Ywyxstj_Cx : public QuerySearchDialog {
    Q_OBJECT
public:
    explicit TF_Ywyxstj_Cx(QWidget* parent = nullptr);
};
