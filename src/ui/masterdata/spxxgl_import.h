#pragma once

// TF_Spxxgl_Import ("导入商品信息"): the goods import in four panels: an introduction with
// the template link, the class the goods go into, the workbook and its column mapping,
// the staged rows and the import. All rows go into one class.
//
// Object names beyond the wizard's: panels "panelIntro" ("btnStart", "btnCancel1") and
// "panelClass" (the tree "DBTreeView", the class name "leibie", "btnPrev2", "btnCancel2",
// "btnNext2"); the check boxes "chkAutoBH" (mapping panel) and "chkRepeat" (staging panel).

#include "ui/blocks/goodsclasstree.h"
#include "ui/masterdata/import_wizard.h"

class TF_Spxxgl_Import : public ImportWizard {
    Q_OBJECT
public:
    explicit TF_Spxxgl_Import(QWidget* parent = nullptr);

    // The class taken in the class panel.
    GoodsClass chosenClass() const { return class_; }

protected:
    std::unique_ptr<ImportKind> makeKind() override;
    void formShow() override;

private:
    void startClassStep();
    void takeClass(const GoodsClass& c);
    void toMappingStep();

    QWidget* introPanel_;
    QWidget* classPanel_;
    GoodsClassTree* tree_;
    QLabel* leibie_;
    QPushButton* btnNext2_;
    QCheckBox* chkAutoBH_;
    QCheckBox* chkRepeat_;
    GoodsClass class_;
};
