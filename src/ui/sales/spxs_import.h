#pragma once

// The two ways of filling the open sale TF_Spxs in bulk, both behind the sale's hidden
// "导入、导出" menu:
// - TF_Spxs_Import ("销售单数据导入"): the Excel import of sale lines (trade/docimport.h,
//   sales/sale_import.h). The letter keys N and P act as "下一步" and "上一步" whatever
//   modifier is held; the grid shows no row numbers.
// - TF_Spxs_Cgd_Import ("选择要导入到当前销售单的采购进货单据"): every saved purchase receipt,
//   newest first, with a search (F2) over supplier, short code, number, handler and operator;
//   confirming (F5, a double click) copies the chosen receipt's lines into the sale at the
//   goods' sale prices when HandoffDocKind is "spxs". The sale places it beside its lines.

#include "ui/blocks/tfdialog.h"
#include "ui/trade/docimport.h"

class QLineEdit;
class TFGrid;

class TF_Spxs_Import : public DocImportWizard {
    Q_OBJECT
public:
    explicit TF_Spxs_Import(QWidget* parent = nullptr);
};

class TF_Spxs_Cgd_Import : public TFDialog {
    Q_OBJECT
public:
    explicit TF_Spxs_Cgd_Import(QWidget* parent = nullptr);

    // The search button and F2: the grid filtered by the trimmed search box.
    void btnCxClick();
    // "确定(F5)", F5, a double click: the current receipt's lines into the sale, then closed.
    void btnOKClick();
    TFGrid* grid() const { return grid_; }

protected:
    void formShow() override;
    void done(int result) override;

private:
    bool handleKey(QKeyEvent* event);

    QLineEdit* tkey_ = nullptr;
    TFGrid* grid_ = nullptr;
};
