#pragma once

// TF_Khgl_Import ("导入客户数据") and TF_Ghsgl_Import ("导入供货商信息"): the partner
// imports in two panels, the workbook with its column mapping and the staged rows.
// Names may not repeat: a partner that exists already fails its row.

#include "ui/masterdata/import_wizard.h"

class PartnerImportWindow : public ImportWizard {
    Q_OBJECT
protected:
    PartnerImportWindow(PartnerImport::Side side, QWidget* parent);
    std::unique_ptr<ImportKind> makeKind() override;

private:
    PartnerImport::Side side_;
};

class TF_Khgl_Import : public PartnerImportWindow {
    Q_OBJECT
public:
    explicit TF_Khgl_Import(QWidget* parent = nullptr);
};

class TF_Ghsgl_Import : public PartnerImportWindow {
    Q_OBJECT
public:
    explicit TF_Ghsgl_Import(QWidget* parent = nullptr);
};
