#pragma once

// TF_Spxstj ("商品销售统计"): what was sold in a period (sales_stats.h), on three pages with
// their own periods, class boxes (one class panel serves the three) and statistics:
// - "商品销售统计表" (cxTab1): the lines, one row per goods, one row per class and the class
//   chart (inner pages cxTab21..cxTab24 of cxPage2), with the name box, the warehouse combo
//   comCk (compared by name) and the filter dialog "过滤" (TF_Spxstj_Cx: warehouse, document
//   kind and handler kept until it is confirmed again, and its customer in HandoffCustomer);
// - "按供货商统计" (cxTab2, spxstj_pages.cpp): every supplier with its purchases and the sales
//   of the goods it supplies, and the chosen supplier's sales lines below;
// - "按客户统计" (cxTab3, spxstj_pages.cpp): the sales per customer, and the chosen customer's
//   lines, goods summary or pie chart below.
// The customer chosen on the third page (HandoffCustomer) also restricts the first page's
// next statistics, until the window is shown again or the filter dialog is opened.
// "单品分析" opens the single-item analysis TF_Spxstj_Fx of the row's goods (never for
// "00000000"); "查看单据" previews the line's sale or customer return.

#include "logic/statistics/sales_stats.h"
#include "ui/blocks/querysearch.h"
#include "ui/blocks/statswindow.h"
#include "ui/trade/deskprint.h"

class ChartPage;
class ClassChooser;
class PickerPanel;
class QButtonGroup;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QStackedWidget;

class TF_Spxstj : public StatsWindow {
    Q_OBJECT
public:
    explicit TF_Spxstj(QWidget* parent = nullptr);

    enum Page { GoodsPage = 0, SupplierPage = 1, CustomerPage = 2 };
    enum Inner { Lines = 0, Goods = 1, Classes = 2, Chart = 3 };
    enum Lower { LowerLines = 0, LowerGoods = 1, LowerChart = 2 };

    // --- The first page -----------------------------------------------------------
    // "查询(F2)": the goods statistic of the inner page shown.
    void btnSearch1Click();
    // "过滤".
    void btn_Search1Click();
    void setChartValue();
    SalesStatsFilter goodsFilter() const;

    // --- The supplier page ----------------------------------------------------------
    void btnSearch2Click();
    // "高级查询" of the supplier page.
    void btnGjcxClick();
    // --- The customer page ----------------------------------------------------------
    void btnSearch3Click();
    void btnGjcx3Click();
    // The chosen customer's lower list ("明细表", "汇总表" or "图表").
    void setSubList();
    void setKhChartValue();

    // "单品分析" of the page shown (and the double clicks).
    void btnFxClick();
    // "查看单据" of the page shown.
    void prinDj();

    ClassChooser* classChooser() const { return classes_; }
    PickerPanel* supplierPicker() const { return ghsPicker_; }
    PickerPanel* customerPicker() const { return khPicker_; }
    ChartPage* classChart() const { return chart_; }
    ChartPage* customerChart() const { return khChart_; }
    TFGrid* customerLines() const { return cxGrid32_; }
    TFGrid* customerGoods() const { return cxGrid33_; }
    QString zoneFilter() const { return zone_; }
    QString typeFilter() const { return type_; }

protected:
    void activate() override;
    void enterPage(int page) override;
    void runStatistic() override;

private:
    void buildGoodsPage();
    // The supplier and customer pages, made in their frames when first shown.
    QueryPanel* buildSupplierPage(QWidget* frame);
    QueryPanel* buildCustomerPage(QWidget* frame);
    static bool analysisOffered();
    void enterSupplierPage();
    void enterCustomerPage();
    // Opens the analysis of the goods (nothing for "00000000" or an empty code).
    void openAnalysis(const QString& goods, const QString& name);
    void previewDocument(const QString& number);

    ClassChooser* classes_ = nullptr;   // the panel, with the first page's box tsplb1
    QLineEdit* tsplb2_ = nullptr;
    QLineEdit* tsplb3_ = nullptr;
    QComboBox* comCk_ = nullptr;
    ChartPage* chart_ = nullptr;
    QPushButton* btnFx1_ = nullptr;
    QPushButton* btnFx3_ = nullptr;
    // The filter dialog's values.
    QString filterWarehouse_;
    QString filterDocKind_;
    QString filterHandler_;
    // The supplier and customer pages.
    QString zone_;
    QString type_;
    PickerPanel* ghsPicker_ = nullptr;
    PickerPanel* khPicker_ = nullptr;
    QLineEdit* tghs_ = nullptr;
    QLineEdit* tkh_ = nullptr;
    QLabel* khxssp_ = nullptr;
    QButtonGroup* lowerChoice_ = nullptr;
    QStackedWidget* lower_ = nullptr;
    TFGrid* cxGrid32_ = nullptr;
    TFGrid* cxGrid33_ = nullptr;
    ChartPage* khChart_ = nullptr;
    bool customerSearching_ = false;
    DeskDocumentPrint prints_{{DocKind::Sale, DocKind::CustomerReturn}};
};

// The filter dialog "过滤": warehouse comCk, document kind comDj ("所有单据", "销售单",
// "退货单"; its choice kept), handler comUser ("所有员工" first), customer box tKh with its
// picker panel (a pick sets HandoffCustomer at once). "确定(F5)" sets HandoffPayKind.
class TF_Spxstj_Cx : public QuerySearchDialog {
    Q_OBJECT
public:
    explicit TF_Spxstj_Cx(QWidget* parent = nullptr);
};

// The zone and type dialogs of the supplier and customer pages.
class TF_Spxstj_Ghs : public ZoneTypeDialog {
    Q_OBJECT
public:
    explicit TF_Spxstj_Ghs(QWidget* parent = nullptr);
};

class TF_Spxstj_Kh : public ZoneTypeDialog {
    Q_OBJECT
public:
    explicit TF_Spxstj_Kh(QWidget* parent = nullptr);
};
