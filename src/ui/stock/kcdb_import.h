#pragma once

// TF_Kcdb_Import ("库存调拨单导入"): the Excel import of transfer lines into the open transfer
// TF_Kcdb (trade/docimport.h, stock/stock_transfer.h), from the transfer's menu "导入、导出".
// It works on the operator's own staged rows; closing without importing empties them.

#include "ui/trade/docimport.h"

class TF_Kcdb_Import : public DocImportWizard {
    Q_OBJECT
public:
    explicit TF_Kcdb_Import(QWidget* parent = nullptr);

protected:
    QString targetNumber() const override;
    void linesImported() override;
};
