#pragma once

// TF_Cgjh_Import ("采购单据导入"): the Excel import of purchase receipt lines into the open
// receipt TF_Cgjh (trade/docimport.h, purchasing/purchase_import.h), reached through the
// receipt's hidden "导入、导出" menu. Its grid numbers the rows and draws the selected
// column's title in red; the template link turns red under the mouse.

#include "ui/trade/docimport.h"

class TF_Cgjh_Import : public DocImportWizard {
    Q_OBJECT
public:
    explicit TF_Cgjh_Import(QWidget* parent = nullptr);
};
