#pragma once

// The step-by-step window of the Excel imports (goods, customers, suppliers; members and
// stock transfers can use it too): a panel that opens a workbook and maps its columns
// (grid on Q_Importchk), and a panel that stages the rows (grid on Q_ImportData) and runs
// the import. A window derives from ImportWizard, passes its setup, puts any panels of
// its own in front and makes the import kind (masterdata/import_engine.h). The window
// only gathers the operator's choices; the walk and the writes are the engine's.
//
// Object names: panels "panels"; mapping panel "lblFields", "gridImportchk", "cboField",
// "btnOpen", "btnPrev3", "btnNext3", "btnCancel3"; staging panel "lblData",
// "gridImportData", "chkAll", "btnPrev4", "btnImport", "btnCancel4"; the template link
// "lblTemplate".

#include "ui/blocks/importfile.h"
#include "ui/blocks/tfdialog.h"
#include "logic/masterdata/import_engine.h"
#include "logic/base/workbook.h"

#include <memory>
#include <optional>

class QBoxLayout;
class QCheckBox;
class QComboBox;
class QLabel;
class QPushButton;
class QStackedWidget;
class TFGrid;

class ImportWizard : public TFDialog {
    Q_OBJECT
public:
    struct Setup {
        QString className;        // "TF_Khgl_Import"
        QString caption;          // "导入客户数据"
        QString tableName;        // the caption table's target: "jxc_khxx"
        QString templateName;     // "客户模板": 模板文件/客户模板.xlsx
        QString dataCaption;      // "客户资料": "选择要导入的 客户资料（共n条记录）"
        QString dataColumn;       // the staged grid's column: "客户名称"
        QString dataNote;         // the note of the staging panel, or ''
        QString listQuery;        // the list reopened after an import: "Q_Khxx"
        bool closeAfterImport = false;   // the wizard closes once the summary was shown
    };

    // "打开文件": chooses a workbook, reads its sheet and lists its columns for mapping.
    void btnOpenClick();
    // "下一步" of the mapping panel: stages the sheet's rows and shows them.
    void setcxGrid4Value();
    // "导入": imports the selected staged rows and shows the summary.
    void btnImportClick();
    // Ticks or clears the staged row at that grid row (the check column).
    void toggleStagedRow(int row);
    // Takes or releases the mapping row at that grid row (the check column).
    void toggleMappingRow(int row);
    // Opens the workbook template in the desktop's program for it.
    void openTemplate();

    QString workbookPath() const { return path_; }
    TFGrid* mappingGrid() const { return mapGrid_; }
    TFGrid* dataGrid() const { return dataGrid_; }

protected:
    ImportWizard(const Setup& setup, QWidget* parent);

    // The import kind for the staging and the import, made from the window's choices.
    virtual std::unique_ptr<ImportKind> makeKind() = 0;
    // Whether the mapping's check column and "全选" act (the goods' behaviour, given to all).
    void formShow() override;
    void done(int result) override;
    void keyPressEvent(QKeyEvent* event) override;

    // Resets the mapping and staging panels; called at each showing.
    void resetPanels();
    void showPanel(QWidget* panel);
    // A label whose link opens the template.
    QLabel* templateLink(QWidget* parent);

    // Parts of the panels a window may add to.
    QStackedWidget* panels_ = nullptr;
    QWidget* mapPanel_ = nullptr;
    QWidget* dataPanel_ = nullptr;
    QBoxLayout* mapOptions_ = nullptr;     // beside "打开文件": the goods' "自动编号"
    QBoxLayout* dataOptions_ = nullptr;    // beside "全选": the goods' "商品名称不允许重复"
    QPushButton* btnPrev3_ = nullptr;      // hidden unless a panel comes before the mapping
    QPushButton* btnNext3_ = nullptr;
    QPushButton* btnImport_ = nullptr;
    QLabel* lblFields_ = nullptr;
    QLabel* lblData_ = nullptr;
    QCheckBox* chkAll_ = nullptr;

private:
    void reopenMapping(qint64 focusId = -1);
    void reopenData(qint64 focusId = -1);
    void syncFieldCombo();
    void fieldChosen(int index);
    void allToggled(bool on);

    Setup setup_;
    TFGrid* mapGrid_ = nullptr;
    TFGrid* dataGrid_ = nullptr;
    QComboBox* cboField_ = nullptr;
    QString path_;
    std::optional<WorkbookSheet> sheet_;   // the rows as staged, for the import
};
