#pragma once

// DocImportWizard: the two-step window of the Excel import of document lines
// (logic/trade/docimport.h), the base of the purchase receipt's TF_Cgjh_Import, the sale's
// TF_Spxs_Import and the stock transfer's import.
//
// Step 1 "第一步：准备导入数据": the instructions with the link to the template, "打开文件(F2)"
// (reads the workbook and stages its rows), "下一步(&N)" (enabled once a workbook was read)
// and "取消(Esc)". Step 2 "选择要导入的 商品": the legend of the three status icons, the grid
// of the staged rows on Q_JhImport with each row's icon and note, "上一步(&P)" (back to step 1,
// the counters reset), "导入(F5)" and "取消(Esc)". F2 reads a workbook, F5 imports (in either
// step), Esc closes. Closing without importing empties the pick list, so the staged rows
// never reach a later document.
//
// A member fills a DocImportWizardSpec (the kind of logic/trade/docimport.h, the template,
// the grid's columns, the look of the grid and the link) and, when its document is no
// TF_DocWindow, overrides targetNumber() and linesImported():
//
//     TF_Cgjh_Import::TF_Cgjh_Import(QWidget* parent) : DocImportWizard(cgjhImportSpec(), parent) {}
//
// Object names: "panels" with "panelStep1" and "panelStep2"; "urlExcel", "btnOpen",
// "btnNext3", "btnExit3"; "lblStep2", "cxGrid", "btnPrev4", "btnImport", "btnExit4".

#include "logic/trade/docimport.h"
#include "ui/blocks/tfdialog.h"
#include "ui/widgets/grid.h"

class QLabel;
class QPushButton;
class QStackedWidget;

struct DocImportWizardSpec {
    QString className;             // "TF_Cgjh_Import"
    QString caption;               // "采购单据导入"
    QString templateName;          // "采购进货单模板": 模板文件/采购进货单模板.xlsx
    QString documentWindow;        // the document the lines go into: "TF_Cgjh"
    DocImportKind kind;
    QString statusField;           // the staged column of the status icon: "ts_dzl"
    QList<GridColumn> columns;     // the grid's columns after the status icon
    QString gridStatement = QStringLiteral(
        "select a.*,b.g_name,dw_name,gg_name,color_name from jxc_tempspxf a "
        "left outer join jxc_goods b on a.g_sn=b.g_sn order by a.id");
    bool rowNumbers = true;        // row numbers beside the rows, the selected column's title red
    bool linkHover = true;         // the link turns red under the mouse and blue when it leaves
    bool letterKeys = false;       // N and P act as "下一步" and "上一步" whatever modifier is held
};

// The grid's columns of the members that read a price: "商品编号", "商品名称", "单位", "主演主唱"
// (the catalogue's), "单价", "数量", "提示信息".
QList<GridColumn> docImportPriceColumns();

class DocImportWizard : public TFDialog {
    Q_OBJECT
public:
    // "打开文件(F2)": chooses a workbook, reads it and stages its rows.
    void btnOpenClick();
    // "下一步(&N)": shows the staged rows.
    void btnNext3Click();
    // "上一步(&P)": back to step 1, the counters reset.
    void btnPrev4Click();
    // "导入(F5)": the good rows into the open document, then the counts, then closed.
    void btnImportClick();
    // The link "软件提供的Excel模板".
    void urlExcelClick();

    const DocImportWizardSpec& spec() const { return spec_; }
    // The counters of the run: rows read and rows that will not be imported.
    int total() const { return total_; }
    int failed() const { return failed_; }
    TFGrid* grid() const { return grid_; }
    // The status icon of a staged row of the grid.
    QIcon statusIcon(int row) const;

protected:
    DocImportWizard(const DocImportWizardSpec& spec, QWidget* parent);

    // The number the lines go under; '' when the document window is not open.
    virtual QString targetNumber() const;
    // After an import: the document window reopens its lines and shows its line buttons.
    virtual void linesImported();

    void formShow() override;
    void done(int result) override;

private:
    QWidget* buildStep1();
    QWidget* buildStep2();
    bool handleKey(QKeyEvent* event);
    void activate();
    void reopenGrid();

    DocImportWizardSpec spec_;
    int total_ = 0;
    int failed_ = 0;
    QStackedWidget* panels_ = nullptr;
    QWidget* step1_ = nullptr;
    QWidget* step2_ = nullptr;
    QPushButton* btnNext3_ = nullptr;
    TFGrid* grid_ = nullptr;
};
