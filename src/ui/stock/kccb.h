#pragma once

// TF_Kccb ("库存成本统计"): the month rows of one warehouse, or of every warehouse summed per
// month (stock_cost.h), over a range of months: as a table ("表格显示", cxTab1) and as a bar
// chart of the stock cost ("图形显示", cxTab2, DBChart_Kccbtj). Months nian1/yue1 "至"
// nian2/yue2, warehouse comCk ("所有仓库" first); "查询(F2)" reads the page shown. "打印"
// previews the table as it was last read; "导出" writes it to a workbook.

#include "logic/stock/stock_cost.h"
#include "ui/blocks/tfdialog.h"
#include "ui/widgets/chart.h"
#include "ui/widgets/grid.h"
#include "ui/widgets/report.h"

#include <vector>

class QComboBox;
class QSpinBox;
class QStandardItemModel;
class QTabWidget;

class TF_Kccb : public TFDialog {
    Q_OBJECT
public:
    enum Page { TablePage = 0, ChartPage = 1 };

    explicit TF_Kccb(QWidget* parent = nullptr);

    QTabWidget* pages() const { return cxPage_; }
    TFGrid* tableGrid() const { return cxGrid1_; }
    TFChart* chartView() const { return chart_; }
    // The rows the chart shows (as last read for it).
    const std::vector<StockCostRow>& chartRows() const { return chartRows_; }

    // "查询(F2)": the active page's rows.
    void btnSearch1Click();
    TFReport costReport() const;
    void btnPrinClick();
    void btnExportClick();

protected:
    void formShow() override;

private:
    StockCostQuery query() const;
    void setChartValue();

    bool settingUp_ = false;
    QSpinBox* nian1_ = nullptr;
    QSpinBox* yue1_ = nullptr;
    QSpinBox* nian2_ = nullptr;
    QSpinBox* yue2_ = nullptr;
    QComboBox* comCk_ = nullptr;
    QTabWidget* cxPage_ = nullptr;
    TFGrid* cxGrid1_ = nullptr;
    QStandardItemModel* table_ = nullptr;
    TFChart* chart_ = nullptr;
    std::vector<StockCostRow> chartRows_;
};
