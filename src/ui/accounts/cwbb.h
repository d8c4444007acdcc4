#pragma once

// The financial reports window TF_Cwbb ("财务报表管理"), four tabs over the books:
//   "应收应付表"  every customer and supplier with what we are owed or owe (Q_Cwbb1), and the
//                 current partner's documents in a period (Q_Cwbb2);
//   "经营情况表"  the income statement of a period beside the cumulative figures (Q_Cwbb3),
//                 and the entries behind a clicked row (Q_Cwbb4);
//   "资产负债表"  the balance sheet on a day (Q_Cwbb5);
//   "财务图表"    the income and expense pies (Q_ChartCwbb) and the monthly profit and
//                 expense charts, as bars or a line.
// The statements and pies are built as the operator's rows of the staging table
// (financial_reports.h); hiding the window deletes them. The window only reads the books.
// Opened through openCommand(Command::FinancialReports), which checks the right.

#include "logic/accounts/financial_reports.h"
#include "ui/blocks/tfdialog.h"
#include "ui/widgets/grid.h"
#include "ui/widgets/report.h"

#include <functional>

class QComboBox;
class QDateEdit;
class QLabel;
class QLineEdit;
class QMenu;
class QRadioButton;
class QSpinBox;
class QTabWidget;
class QTreeWidget;
class QWidget;
class SharedQuery;
class TFChart;

class TF_Cwbb : public TFDialog {
    Q_OBJECT
public:
    explicit TF_Cwbb(QWidget* parent = nullptr);

    enum Tab { PartnerTab = 0, IncomeTab = 1, BalanceTab = 2, ChartTab = 3 };

    QTabWidget* pages() const { return cxPage_; }
    TFGrid* partnerGrid() const { return cxGrid11_; }
    TFGrid* documentGrid() const { return cxGrid12_; }
    TFGrid* statementGrid() const { return cxGrid21_; }
    TFGrid* entriesGrid() const { return cxGrid22_; }
    TFGrid* balanceGrid() const { return cxGrid31_; }
    TFChart* pieChart() const { return pieChart_; }
    TFChart* monthChart() const { return monthChart_; }
    QWidget* pieArea() const { return pieArea_; }
    QWidget* monthPanel() const { return monthPanel_; }

    // First tab: the partner search (and with it the document list).
    void btnSearch1Click();
    // The current partner's documents in the period under the filter.
    void btnCxClick();
    // "打印明细": the document list.
    void btnDyClick();
    // Second tab: builds the income statement of the period.
    void btnSearch2Click();
    // The entries behind the statement's current row (nothing for the total rows).
    void dispList();
    // Third tab: builds the balance sheet of the picked day.
    void btnSearch3Click();
    // Fourth tab: the pies and the monthly charts.
    void setSrlBt();
    void setZclBt();
    // A click on the tree item of that caption.
    void xmTreeViewClick(const QString& item);
    // "统计(F2)": the monthly figures of the selected monthly item.
    void btnSearch4Click();
    // "柱状图形" / "曲线图形": the monthly chart drawn again from the figures it holds.
    void rZxtClick();
    void rQxtClick();
    // "打印": the current tab's print (nothing on the charts).
    void btn_PrinClick();

    TFReport partnerListReport() const;
    TFReport documentListReport() const;
    TFReport incomeStatementReport() const;
    TFReport balanceSheetReport() const;

protected:
    void formShow() override;
    void hideEvent(QHideEvent* event) override;

private:
    QWidget* buildPartnerTab();
    QWidget* buildIncomeTab();
    QWidget* buildBalanceTab();
    QWidget* buildChartTab();
    void cxPageChange(int index);
    void applyPreset(DatePreset preset);
    void f2();
    void setBtChartValue(const QString& title);
    void setTjtChart(const QString& title);

    SharedQuery& query(const QString& name) const;
    // Writes the rows as the operator's staging rows and lists them in the query.
    bool showStatement(const QString& queryName, const std::function<std::vector<StatementRow>(Database&)>& rows);

    QTabWidget* cxPage_ = nullptr;
    QMenu* presets_ = nullptr;
    // First tab
    QLineEdit* tsearch_ = nullptr;
    TFGrid* cxGrid11_ = nullptr;
    QLabel* lblDwName_ = nullptr;
    QDateEdit* tdate1_ = nullptr;
    QDateEdit* tdate2_ = nullptr;
    QComboBox* comGl_ = nullptr;
    TFGrid* cxGrid12_ = nullptr;
    // Second tab
    QDateEdit* tdate3_ = nullptr;
    QDateEdit* tdate4_ = nullptr;
    TFGrid* cxGrid21_ = nullptr;
    TFGrid* cxGrid22_ = nullptr;
    // Third tab
    QDateEdit* tdate5_ = nullptr;
    QLabel* lblDate_ = nullptr;
    TFGrid* cxGrid31_ = nullptr;
    // Fourth tab
    QTreeWidget* xmTree_ = nullptr;
    QWidget* pieArea_ = nullptr;
    TFChart* pieChart_ = nullptr;
    QWidget* monthPanel_ = nullptr;
    QSpinBox* seYear1_ = nullptr;
    QSpinBox* seMonth1_ = nullptr;
    QSpinBox* seYear2_ = nullptr;
    QSpinBox* seMonth2_ = nullptr;
    QRadioButton* rZxt_ = nullptr;
    QRadioButton* rQxt_ = nullptr;
    TFChart* monthChart_ = nullptr;
    QString chartItem_;      // the tree item clicked last

    bool filling_ = false;   // activation: the filter box does not reload the documents
    int shownTab_ = 0;
};
