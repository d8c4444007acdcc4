/*
 * Imports goods through ImportWizard. goodsSetup names the table jxc_goods, the template, the key
 * column and the list query, and this class places two panels of its own in front of the wizard's:
 * an introduction and a class choice. The flow runs from the intro to the class step, then to
 * mapping; the class step accepts only a leaf class other than the root, and only such a class
 * enables "下一步". Moving to mapping resets the wizard's panels and empties jxc_importchk. makeKind
 * then builds a GoodsImport from the chosen class and the two goods options.
 */
#include "ui/masterdata/spxxgl_import.h"

#include "logic/core/datamodule.h"
#include "ui/widgets/widgets.h"

#include <QBoxLayout>
#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QStackedWidget>
#include <QTreeView>

namespace {

// ImportWizard's constructor reads these settings.
ImportWizard::Setup goodsSetup()
{
    ImportWizard::Setup s;
    s.className = QStringLiteral("TF_Spxxgl_Import");
    s.caption = QStringLiteral("导入商品信息");
    s.tableName = QStringLiteral("jxc_goods");
    s.templateName = QStringLiteral("商品信息模板");
    s.dataCaption = QStringLiteral("商品资料");
    s.dataColumn = QStringLiteral("商品编号");
    s.listQuery = QStringLiteral("Q_Goods");
    return s;
}

} // namespace

TF_Spxxgl_Import::TF_Spxxgl_Import(QWidget* parent)
    : ImportWizard(goodsSetup(), parent)
{
    // Panel 1: what the import does.
    introPanel_ = new QWidget(panels_);
    introPanel_->setObjectName(QStringLiteral("panelIntro"));
    auto* ip = new QVBoxLayout(introPanel_);
    auto* group = new QGroupBox(QStringLiteral("商品信息导入功能使用或明"), introPanel_);
    auto* gl = new QVBoxLayout(group);
    auto* linkRow = new QHBoxLayout;
    linkRow->addWidget(new QLabel(QStringLiteral("1、按照"), group));
    linkRow->addWidget(templateLink(group));
    linkRow->addWidget(new QLabel(QStringLiteral("的格式整理要导入的商品资料，工作表的名称须与文件名相同，"
                                                 "第一行为标题。"),
                                  group));
    linkRow->addStretch();
    gl->addLayout(linkRow);
    for (const char* line : {"2、选择商品要导入的类别，每次只能导入一个类别的商品。",
                             "3、打开整理好的Excel文件（.xls或.xlsx），核对Excel文件的字段与数据库字段的对应关系。",
                             "4、勾选要导入的商品，点击“导入”。每一行的导入状态显示在列表中，导入完毕后显示统计结果。"}) {
        auto* l = new QLabel(QString::fromUtf8(line), group);
        l->setWordWrap(true);
        gl->addWidget(l);
    }
    gl->addStretch();
    ip->addWidget(group, 1);
    auto* btnStart = makeButton(QStringLiteral("准备开始"), QStringLiteral("btnStart"), introPanel_);
    auto* btnCancel1 = makeButton(QStringLiteral("取消"), QStringLiteral("btnCancel1"), introPanel_);
    addButtonRow(ip, {btnStart, btnCancel1});

    // Panel 2: the class.
    classPanel_ = new QWidget(panels_);
    classPanel_->setObjectName(QStringLiteral("panelClass"));
    auto* cp = new QVBoxLayout(classPanel_);
    auto* title = new QLabel(QStringLiteral("第一步：选择导入类别"), classPanel_);
    QFont bold = title->font();
    bold.setBold(true);
    title->setFont(bold);
    cp->addWidget(title);
    tree_ = new GoodsClassTree(classPanel_);
    tree_->setMenuEnabled(false);
    tree_->view()->setEditTriggers(QAbstractItemView::NoEditTriggers);
    cp->addWidget(tree_, 1);
    auto* chosen = new QHBoxLayout;
    chosen->addWidget(new QLabel(QStringLiteral("所选类别："), classPanel_));
    leibie_ = new QLabel(classPanel_);
    leibie_->setObjectName(QStringLiteral("leibie"));
    leibie_->setMinimumWidth(240);
    chosen->addWidget(leibie_);
    chosen->addStretch();
    cp->addLayout(chosen);
    cp->addWidget(new QLabel(QStringLiteral("说明：每次只能导入一个类别的商品。"), classPanel_));
    auto* btnPrev2 = makeButton(QStringLiteral("上一步"), QStringLiteral("btnPrev2"), classPanel_);
    auto* btnCancel2 = makeButton(QStringLiteral("取消"), QStringLiteral("btnCancel2"), classPanel_);
    btnNext2_ = makeButton(QStringLiteral("下一步"), QStringLiteral("btnNext2"), classPanel_);
    addButtonRow(cp, {btnPrev2, btnCancel2, btnNext2_});

    // Inserted at positions 0 and 1 so that both panels come before the wizard's own panels in the
    // stack.
    panels_->insertWidget(0, introPanel_);
    panels_->insertWidget(1, classPanel_);

    // The goods' own choices on the wizard's panels.
    chkAutoBH_ = new QCheckBox(QStringLiteral("自动编号"), mapPanel_);
    chkAutoBH_->setObjectName(QStringLiteral("chkAutoBH"));
    // Automatic numbering starts checked. Both check boxes are read only later, in makeKind.
    chkAutoBH_->setChecked(true);
    mapOptions_->addWidget(chkAutoBH_);
    chkRepeat_ = new QCheckBox(QStringLiteral("商品名称不允许重复"), dataPanel_);
    chkRepeat_->setObjectName(QStringLiteral("chkRepeat"));
    dataOptions_->addWidget(chkRepeat_);
    // The mapping panel now has a step before it, the class panel, so its back button is shown and
    // wired to that panel below.
    btnPrev3_->show();

    connect(btnStart, &QPushButton::clicked, this, &TF_Spxxgl_Import::startClassStep);
    connect(btnCancel1, &QPushButton::clicked, this, &QDialog::reject);
    connect(btnPrev2, &QPushButton::clicked, this, [this] { showPanel(introPanel_); });
    connect(btnCancel2, &QPushButton::clicked, this, &QDialog::reject);
    connect(btnNext2_, &QPushButton::clicked, this, &TF_Spxxgl_Import::toMappingStep);
    connect(btnPrev3_, &QPushButton::clicked, this, [this] { showPanel(classPanel_); });
    connect(tree_, &GoodsClassTree::classClicked, this, &TF_Spxxgl_Import::takeClass);
}

void TF_Spxxgl_Import::formShow()
{
    // Each show starts from the intro with the wizard's panels reset.
    resetPanels();
    showPanel(introPanel_);
}

void TF_Spxxgl_Import::startClassStep()
{
    showPanel(classPanel_);
    // The tree is reloaded so that classes changed since the last show are listed.
    tree_->reload();
    // The first class without classes below it is taken.
    GoodsClassModel* m = tree_->model();
    // Nodes are walked by position until nodeAt returns an invalid index. If the tree holds only
    // the root, the root is a leaf but isRoot excludes it, so no class is taken.
    for (int pos = 0;; ++pos) {
        const QModelIndex idx = m->nodeAt(pos);
        if (!idx.isValid())
            break;
        if (m->isLeaf(idx) && !m->classAt(idx).isRoot()) {
            tree_->selectNodeAt(pos);
            takeClass(m->classAt(idx));
            return;
        }
    }
    // When no class is usable, the choice and label are cleared and the next step stays disabled.
    class_ = {};
    leibie_->clear();
    btnNext2_->setEnabled(false);
}

void TF_Spxxgl_Import::takeClass(const GoodsClass& c)
{
    // The class is looked up again by cid in the tree's current model, so a class that is not in
    // the tree is refused.
    const QModelIndex idx = tree_->model()->indexOfClass(c.cid);
    // Goods belong to classes without classes below them; the root "所有类别" is no class of
    // goods (goods put there would not show in the goods list).
    if (!idx.isValid() || !tree_->model()->isLeaf(idx) || c.isRoot()) {
        // A refused click only disables the next step; class_ and the label keep the earlier
        // choice.
        btnNext2_->setEnabled(false);
        return;
    }
    class_ = c;
    leibie_->setText(c.name);
    btnNext2_->setEnabled(true);
}

void TF_Spxxgl_Import::toMappingStep()
{
    // Without a valid class there is nothing to import into, so the step does not advance.
    if (!class_.isValid())
        return;
    // The wizard's panels are reset so that mapping state from an earlier pass is dropped.
    resetPanels();
    lblFields_->setText(QStringLiteral("第二步：请选择要导入的字段"));
    // The check table is emptied before a new mapping starts.
    guarded([] { F_DataModule->db().execSql(QStringLiteral("delete from jxc_importchk")); });
    showPanel(mapPanel_);
}

std::unique_ptr<ImportKind> TF_Spxxgl_Import::makeKind()
{
    // The class and both check boxes are read when the wizard calls this method, so the choices
    // current at that moment are used.
    GoodsImportOptions o;
    o.classCid = class_.cid;
    o.classSn = class_.sn;
    o.autoNumber = chkAutoBH_->isChecked();
    o.uniqueNames = chkRepeat_->isChecked();
    return std::make_unique<GoodsImport>(o);
}
