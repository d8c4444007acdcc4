#pragma once

// TF_Hygl_Import ("导入会员信息"): the member import on the import wizard, with the level
// page in front ("请选择会员类别": every member of one import goes into the level chosen
// there). The mapping page offers "自动编号" (checked at each opening), the staging page
// "会员名称不允许重复" (kept between uses). The wizard closes after the import.
//
// Object names beyond the wizard's: the level page "panelLevel" (grid "gridHyfl", the chosen
// level "bh_name", "btnNext1", "btnCancel1"), "chkAutoBH" and "chkRepeat".

#include "ui/masterdata/import_wizard.h"

class TF_Hygl_Import : public ImportWizard {
    Q_OBJECT
public:
    explicit TF_Hygl_Import(QWidget* parent = nullptr);

    // "下一步" of the level page.
    void toMappingStep();
    TFGrid* levelGrid() const { return levels_; }

protected:
    std::unique_ptr<ImportKind> makeKind() override;
    void formShow() override;
    void done(int result) override;

private:
    QWidget* levelPanel_ = nullptr;
    TFGrid* levels_ = nullptr;
    QLabel* bhName_ = nullptr;
    QCheckBox* chkAutoBH_ = nullptr;
    QCheckBox* chkRepeat_ = nullptr;
};
