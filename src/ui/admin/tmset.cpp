/*
 * Builds the label layout dialog as four group boxes of spin boxes, text boxes, combo boxes and
 * check boxes, each named after its column, set two by two above a row of save, default and test
 * buttons. layout() reads every control into a LabelLayout, and setLayout() writes one back into
 * the controls. The other methods work through these two. formShow loads the stored layout into
 * the controls, btnSaveClick stores what layout() returns, btnDefaultClick passes a
 * default-constructed LabelLayout to setLayout, and btnTestClick previews the current layout.
 * Database calls run inside guarded().
 */
#include "ui/admin/tmset.h"

#include "logic/core/datamodule.h"
#include "ui/admin/labelsheet.h"
#include "ui/widgets/widgets.h"

#include <QBoxLayout>
#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QSpinBox>

namespace {

// Plain line edit named for its column and capped at 64 characters; it serves the title, footer
// and barcode content boxes.
QLineEdit* textBox(const QString& name, QWidget* parent)
{
    auto* t = new QLineEdit(parent);
    t->setObjectName(name);
    t->setMaxLength(64);
    return t;
}

} // namespace

// The range also clamps values pushed in by setLayout, so a stored width of 0 shows as 1 and is
// saved as 1 next time.
QSpinBox* TF_Tmset::spin(const QString& name, int min, int max)
{
    auto* s = new QSpinBox(this);
    s->setObjectName(name);
    s->setRange(min, max);
    return s;
}

// The grid is handed back through the reference and installed as the box's layout, which is why
// the constructor can later recover it from titleGroup->layout() with a static_cast.
QGroupBox* TF_Tmset::group(const QString& title, QGridLayout*& grid)
{
    auto* g = new QGroupBox(title, this);
    grid = new QGridLayout(g);
    return g;
}

// The item order is the stored alignment index (0 centred, 1 left, 2 right), which is why
// setLayout bounds stored alignments to 0..2.
QComboBox* TF_Tmset::alignCombo(const QString& name)
{
    auto* c = new QComboBox(this);
    c->setObjectName(name);
    c->addItems({QStringLiteral("居中"), QStringLiteral("左对齐"), QStringLiteral("右对齐")});
    return c;
}

// Object names come from the column, so column "title" yields tm_title, tm_titledisp,
// tm_titleleft, tm_titletop, tm_titlepadding and tm_titlealign, while word only goes into the
// captions. Rows 0 to 2 are filled, leaving row 3 for the apply button.
QGroupBox* TF_Tmset::textGroup(const QString& title, const QString& column, const QString& word, TextControls& c)
{
    QGridLayout* grid = nullptr;
    QGroupBox* box = group(title, grid);
    const QString prefix = QStringLiteral("tm_") + column;
    c.shown = new QCheckBox(QStringLiteral("显示条码") + word, this);
    c.shown->setObjectName(prefix + QStringLiteral("disp"));
    c.text = textBox(prefix, this);
    c.left = spin(prefix + QStringLiteral("left"), 0, 9999);
    c.top = spin(prefix + QStringLiteral("top"), 0, 9999);
    c.spacing = spin(prefix + QStringLiteral("padding"), 0, 9999);
    c.align = alignCombo(prefix + QStringLiteral("align"));
    grid->addWidget(c.shown, 0, 0);
    grid->addWidget(c.text, 0, 1, 1, 3);
    grid->addWidget(new QLabel(word + QStringLiteral("左边距："), this), 1, 0);
    grid->addWidget(c.left, 1, 1);
    grid->addWidget(new QLabel(word + QStringLiteral("上边距："), this), 1, 2);
    grid->addWidget(c.top, 1, 3);
    grid->addWidget(new QLabel(QStringLiteral("行与行间隔："), this), 2, 0);
    grid->addWidget(c.spacing, 2, 1);
    grid->addWidget(new QLabel(QStringLiteral("对齐方式："), this), 2, 2);
    grid->addWidget(c.align, 2, 3);
    return box;
}

TF_Tmset::TF_Tmset(QWidget* parent)
    : TFDialog(parent)
{
    setObjectName(QStringLiteral("TF_Tmset"));
    setWindowTitle(QStringLiteral("Orvane条码打印"));

    const auto label = [this](const QString& text) { return new QLabel(text, this); };
    // The counter gives the four apply buttons distinct names, btnApply1 to btnApply4. Each one
    // calls btnSaveClick, so applying in any group stores the whole layout, not just that group.
    int applies = 0;
    const auto apply = [&](QGridLayout* grid, int row) {
        QPushButton* b = makeButton(QStringLiteral("应用(F5)"), QStringLiteral("btnApply%1").arg(++applies), this);
        connect(b, &QPushButton::clicked, this, &TF_Tmset::btnSaveClick);
        // Column 3, right-aligned, on the row below the group's last row of controls.
        grid->addWidget(b, row, 3, Qt::AlignRight);
    };

    QGridLayout* g1 = nullptr;
    QGroupBox* paper = group(QStringLiteral("1、打印纸张设置"), g1);
    width_ = spin(QStringLiteral("tm_width"), 1, 1000);
    height_ = spin(QStringLiteral("tm_height"), 1, 1000);
    // Labels per row may be 1 to 20; the note on row 3 says the spacing takes effect only from 2
    // per row.
    perRow_ = spin(QStringLiteral("tm_num"), 1, 20);
    padding_ = spin(QStringLiteral("tm_padding"), 0, 9999);
    g1->addWidget(label(QStringLiteral("纸张宽度：")), 0, 0);
    g1->addWidget(width_, 0, 1);
    g1->addWidget(label(QStringLiteral("毫米")), 0, 2);
    g1->addWidget(label(QStringLiteral("纸张高度：")), 1, 0);
    g1->addWidget(height_, 1, 1);
    g1->addWidget(label(QStringLiteral("毫米")), 1, 2);
    g1->addWidget(label(QStringLiteral("每行打印")), 2, 0);
    g1->addWidget(perRow_, 2, 1);
    g1->addWidget(label(QStringLiteral("枚条码")), 2, 2);
    g1->addWidget(label(QStringLiteral("条码间隔：")), 3, 0);
    g1->addWidget(padding_, 3, 1);
    g1->addWidget(label(QStringLiteral("每行打印2枚以上条码才有效")), 3, 2);
    apply(g1, 4);

    QGroupBox* titleGroup = textGroup(QStringLiteral("2、条码标题设置"), QStringLiteral("title"),
                                      QStringLiteral("标题"), title_);
    // textGroup filled rows 0 to 2 of this grid, so the apply button goes on row 3.
    apply(static_cast<QGridLayout*>(titleGroup->layout()), 3);

    QGridLayout* g3 = nullptr;
    QGroupBox* codeGroup = group(QStringLiteral("3、条码设置"), g3);
    code_ = textBox(QStringLiteral("tm_code"), this);
    // Only digits are accepted, up to 64 of them, which matches the box's length cap; this text is
    // the content of the test label.
    code_->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("\\d{0,64}")), code_));
    codeLeft_ = spin(QStringLiteral("tm_codeleft"), 0, 9999);
    codeTop_ = spin(QStringLiteral("tm_codetop"), 0, 9999);
    // The barcode height starts at 1, while the offsets may be 0.
    codeHeight_ = spin(QStringLiteral("tm_codeheight"), 1, 9999);
    codeType_ = new QComboBox(this);
    codeType_->setObjectName(QStringLiteral("tm_codetype"));
    // The selected index is the stored codeType, and setLayout bounds stored values by the length
    // of this same list.
    codeType_->addItems(labelBarcodeTypeNames());
    codeShown_ = new QCheckBox(QStringLiteral("显示条码内容"), this);
    codeShown_->setObjectName(QStringLiteral("tm_codedisp"));
    g3->addWidget(label(QStringLiteral("条码内容：")), 0, 0);
    g3->addWidget(code_, 0, 1, 1, 3);
    g3->addWidget(label(QStringLiteral("条码左边距：")), 1, 0);
    g3->addWidget(codeLeft_, 1, 1);
    g3->addWidget(label(QStringLiteral("条码上边距：")), 1, 2);
    g3->addWidget(codeTop_, 1, 3);
    g3->addWidget(label(QStringLiteral("条码的高度：")), 2, 0);
    g3->addWidget(codeHeight_, 2, 1);
    g3->addWidget(label(QStringLiteral("条码的类型：")), 2, 2);
    g3->addWidget(codeType_, 2, 3);
    g3->addWidget(codeShown_, 3, 0, 1, 2);
    apply(g3, 4);

    QGroupBox* footGroup = textGroup(QStringLiteral("4、条码脚注设置"), QStringLiteral("foot"),
                                     QStringLiteral("脚注"), foot_);
    apply(static_cast<QGridLayout*>(footGroup->layout()), 3);

    QPushButton* btnSave = makeButton(QStringLiteral("保存设置(F2)"), QStringLiteral("btnSave"), this);
    QPushButton* btnDefault = makeButton(QStringLiteral("恢复默认(F3)"), QStringLiteral("btnDefault"), this);
    QPushButton* btnTest = makeButton(QStringLiteral("打印测试(F4)"), QStringLiteral("btnTest"), this);
    connect(btnSave, &QPushButton::clicked, this, &TF_Tmset::btnSaveClick);
    connect(btnDefault, &QPushButton::clicked, this, &TF_Tmset::btnDefaultClick);
    connect(btnTest, &QPushButton::clicked, this, &TF_Tmset::btnTestClick);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    for (QPushButton* b : {btnSave, btnDefault, btnTest})
        buttons->addWidget(b);

    auto* grid = new QGridLayout;
    grid->addWidget(paper, 0, 0);
    grid->addWidget(titleGroup, 0, 1);
    grid->addWidget(codeGroup, 1, 0);
    grid->addWidget(footGroup, 1, 1);
    auto* root = new QVBoxLayout(this);
    root->addLayout(grid);
    root->addLayout(buttons);
    // Registers btnSaveClick as the dialog's save-key handler, in addition to the F2 case in
    // keyPressEvent.
    setSaveKey([this] { btnSaveClick(); });
}

// If the load does not complete, stored keeps its default values, so the controls show the
// defaults just as "恢复默认" would.
void TF_Tmset::formShow()
{
    LabelLayout stored;
    guarded([&] { stored = loadLabelLayout(F_DataModule->db()); });
    setLayout(stored);
}

// F2, F3 and F4 are consumed here; every other key falls through to TFDialog.
void TF_Tmset::keyPressEvent(QKeyEvent* event)
{
    switch (event->key()) {
    case Qt::Key_F2:
        btnSaveClick();
        return;
    case Qt::Key_F3:
        btnDefaultClick();
        return;
    case Qt::Key_F4:
        btnTestClick();
        return;
    default:
        TFDialog::keyPressEvent(event);
    }
}

// Alignments and barcode type are stored as combo indexes. Texts are taken as typed, without
// trimming.
LabelLayout TF_Tmset::layout() const
{
    LabelLayout l;
    l.width = width_->value();
    l.height = height_->value();
    l.perRow = perRow_->value();
    l.padding = padding_->value();
    l.titleShown = title_.shown->isChecked();
    l.title = title_.text->text();
    l.titleLeft = title_.left->value();
    l.titleTop = title_.top->value();
    l.titleSpacing = title_.spacing->value();
    l.titleAlign = title_.align->currentIndex();
    l.code = code_->text();
    l.codeLeft = codeLeft_->value();
    l.codeTop = codeTop_->value();
    l.codeHeight = codeHeight_->value();
    l.codeType = codeType_->currentIndex();
    l.codeShown = codeShown_->isChecked();
    l.footShown = foot_.shown->isChecked();
    l.foot = foot_.text->text();
    l.footLeft = foot_.left->value();
    l.footTop = foot_.top->value();
    l.footSpacing = foot_.spacing->value();
    l.footAlign = foot_.align->currentIndex();
    return l;
}

// Spin boxes clamp out-of-range numbers to their ranges. Combo indexes are bounded explicitly, so
// a stored titleAlign of 5 selects 2 (right) and -1 selects 0 (centred).
void TF_Tmset::setLayout(const LabelLayout& l)
{
    width_->setValue(l.width);
    height_->setValue(l.height);
    perRow_->setValue(l.perRow);
    padding_->setValue(l.padding);
    title_.shown->setChecked(l.titleShown);
    title_.text->setText(l.title);
    title_.left->setValue(l.titleLeft);
    title_.top->setValue(l.titleTop);
    title_.spacing->setValue(l.titleSpacing);
    title_.align->setCurrentIndex(qBound(0, l.titleAlign, 2));
    code_->setText(l.code);
    codeLeft_->setValue(l.codeLeft);
    codeTop_->setValue(l.codeTop);
    codeHeight_->setValue(l.codeHeight);
    // With N type names, any stored index of N or more selects the last type, and a negative one
    // selects the first.
    codeType_->setCurrentIndex(qBound(0, l.codeType, int(labelBarcodeTypeNames().size()) - 1));
    codeShown_->setChecked(l.codeShown);
    foot_.shown->setChecked(l.footShown);
    foot_.text->setText(l.foot);
    foot_.left->setValue(l.footLeft);
    foot_.top->setValue(l.footTop);
    foot_.spacing->setValue(l.footSpacing);
    foot_.align->setCurrentIndex(qBound(0, l.footAlign, 2));
}

// Stores all columns from the current controls, whichever group's button was pressed.
void TF_Tmset::btnSaveClick()
{
    const LabelLayout l = layout();
    guarded([&] { saveLabelLayout(F_DataModule->db(), l); });
}

// Changes only the controls; nothing is written until a save.
void TF_Tmset::btnDefaultClick()
{
    setLayout(LabelLayout());
}

void TF_Tmset::btnTestClick()
{
    const LabelLayout l = layout();
    // A sheet holding a single label whose content is the barcode box text, previewed from the
    // controls as they stand, saved or not.
    LabelSheet(l, {l.code}).preview(this);
}
