#pragma once

// The label layout TF_Tmset ("Orvane条码打印"): the one row of jxc_tmdy in four groups
// (paper, title, barcode, footer). Every "应用(F5)", "保存设置(F2)", F5 and F2 store all
// 22 columns; "恢复默认(F3)" puts the defaults into the controls and stores nothing until a
// save; "打印测试(F4)" previews one label of the content "条码内容" as the controls stand.
// The controls are named after their columns ("tm_width", "tm_codetype", ...).

#include "logic/admin/barcode_labels.h"
#include "ui/blocks/tfdialog.h"

class QCheckBox;
class QComboBox;
class QGridLayout;
class QGroupBox;
class QLineEdit;
class QSpinBox;

class TF_Tmset : public TFDialog {
    Q_OBJECT
public:
    explicit TF_Tmset(QWidget* parent = nullptr);

    void btnSaveClick();      // "保存设置(F2)" and every "应用(F5)"
    void btnDefaultClick();   // "恢复默认(F3)"
    void btnTestClick();      // "打印测试(F4)"

    // The layout as the controls stand, and the controls set from one.
    LabelLayout layout() const;
    void setLayout(const LabelLayout& layout);

protected:
    void formShow() override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    // The controls of the title or the footer, whose columns differ only by their prefix.
    struct TextControls {
        QCheckBox* shown = nullptr;     // tm_titledisp
        QLineEdit* text = nullptr;      // tm_title
        QSpinBox* left = nullptr;
        QSpinBox* top = nullptr;
        QSpinBox* spacing = nullptr;    // tm_titlepadding
        QComboBox* align = nullptr;
    };
    QGroupBox* textGroup(const QString& title, const QString& column, const QString& word, TextControls& c);
    QSpinBox* spin(const QString& name, int min, int max);
    QGroupBox* group(const QString& title, QGridLayout*& grid);
    QComboBox* alignCombo(const QString& name);

    QSpinBox* width_ = nullptr;
    QSpinBox* height_ = nullptr;
    QSpinBox* perRow_ = nullptr;
    QSpinBox* padding_ = nullptr;
    TextControls title_;
    QLineEdit* code_ = nullptr;
    QSpinBox* codeLeft_ = nullptr;
    QSpinBox* codeTop_ = nullptr;
    QSpinBox* codeHeight_ = nullptr;
    QComboBox* codeType_ = nullptr;
    QCheckBox* codeShown_ = nullptr;
    TextControls foot_;
};
