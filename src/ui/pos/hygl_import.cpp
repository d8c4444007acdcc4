/*
 * Puts a level-choice page in front of the generic import wizard and hands the wizard a
 * MemberImport built from that choice and two checkboxes. The level grid shows the shared Q_Hyfl
 * query, which is opened or reopened each time the wizard is shown and closed when the dialog
 * finishes. Leaving the level page resets the later pages and clears jxc_importchk. makeKind reads
 * the grid's current level when the wizard asks for the import.
 */
#include "ui/pos/hygl_import.h"

#include "logic/core/datamodule.h"
#include "logic/pos/member_import.h"
#include "ui/widgets/grid.h"
#include "ui/widgets/widgets.h"

#include <QBoxLayout>
#include <QCheckBox>
#include <QLabel>
#include <QPushButton>
#include <QStackedWidget>

namespace {

const QString LevelsStatement = QStringLiteral("select * from jxc_hyfl order by id");

// The wizard's fixed settings for members: the target table jxc_hyxx, the template name, the key
// column 会员编号 and the list query Q_Hyxx. closeAfterImport ends the wizard after importing.
ImportWizard::Setup memberSetup()
{
    ImportWizard::Setup s;
    s.className = QStringLiteral("TF_Hygl_Import");
    s.caption = QStringLiteral("导入会员信息");
    s.tableName = QStringLiteral("jxc_hyxx");
    s.templateName = QStringLiteral("会员信息模板");
    s.dataCaption = QStringLiteral("会员资料");
    s.dataColumn = QStringLiteral("会员编号");
    s.listQuery = QStringLiteral("Q_Hyxx");
    s.closeAfterImport = true;
    return s;
}

SharedQuery& levelsQuery()
{
    return F_DataModule->query(QStringLiteral("Q_Hyfl"));
}

} // namespace

TF_Hygl_Import::TF_Hygl_Import(QWidget* parent)
    : ImportWizard(memberSetup(), parent)
{
    levelPanel_ = new QWidget(panels_);
    levelPanel_->setObjectName(QStringLiteral("panelLevel"));
    auto* lp = new QVBoxLayout(levelPanel_);
    auto* title = new QLabel(QStringLiteral("请选择会员类别"), levelPanel_);
    QFont bold = title->font();
    bold.setBold(true);
    title->setFont(bold);
    lp->addWidget(title);
    levels_ = new TFGrid(levelPanel_);
    levels_->setObjectName(QStringLiteral("gridHyfl"));
    levels_->setColumns({GridColumn::text(QStringLiteral("hl_sn"), QStringLiteral("编号"), 100),
                         GridColumn::text(QStringLiteral("hl_name"), QStringLiteral("会员级别名称"), 260),
                         GridColumn::number(QStringLiteral("hl_zk"), QStringLiteral("会员折扣"), QStringLiteral("0.00"))});
    levels_->setModel(&levelsQuery());
    lp->addWidget(levels_, 1);
    auto* chosen = new QHBoxLayout;
    chosen->addWidget(new QLabel(QStringLiteral("所选级别："), levelPanel_));
    bhName_ = new QLabel(levelPanel_);
    bhName_->setObjectName(QStringLiteral("bh_name"));
    chosen->addWidget(bhName_);
    chosen->addStretch();
    lp->addLayout(chosen);
    lp->addWidget(new QLabel(QStringLiteral("说明：每次只能导入一个级别的会员"), levelPanel_));
    auto* btnNext1 = makeButton(QStringLiteral("下一步"), QStringLiteral("btnNext1"), levelPanel_);
    auto* btnCancel1 = makeButton(QStringLiteral("取消"), QStringLiteral("btnCancel1"), levelPanel_);
    addButtonRow(lp, {btnNext1, btnCancel1});
    // Inserted at index 0 so that the level page comes before the wizard's own pages in the stack.
    panels_->insertWidget(0, levelPanel_);

    mapOptions_->addWidget(templateLink(mapPanel_));
    chkAutoBH_ = new QCheckBox(QStringLiteral("自动编号"), mapPanel_);
    chkAutoBH_->setObjectName(QStringLiteral("chkAutoBH"));
    mapOptions_->addWidget(chkAutoBH_);
    chkRepeat_ = new QCheckBox(QStringLiteral("会员名称不允许重复"), dataPanel_);
    chkRepeat_->setObjectName(QStringLiteral("chkRepeat"));
    dataOptions_->addWidget(chkRepeat_);
    // btnPrev3_ is made visible and, through the connection below, leads back to the level page.
    btnPrev3_->show();

    connect(levels_, &TFGrid::currentRowChanged, this,
            [this] { bhName_->setText(levels_->currentValue(QStringLiteral("hl_name")).toString()); });
    connect(levels_, &TFGrid::rowDoubleClicked, this, [this] { toMappingStep(); });
    connect(btnNext1, &QPushButton::clicked, this, &TF_Hygl_Import::toMappingStep);
    connect(btnCancel1, &QPushButton::clicked, this, &QDialog::reject);
    connect(btnPrev3_, &QPushButton::clicked, this, [this] { showPanel(levelPanel_); });
}

void TF_Hygl_Import::formShow()
{
    ImportWizard::formShow();
    guarded([] {
        SharedQuery& q = levelsQuery();
        // An empty statement opens the query with LevelsStatement, ordered by id; a query that
        // already has a statement is reopened.
        if (q.statement().isEmpty())
            q.openQuery(LevelsStatement);
        else
            q.reopen();
    });
    // With no levels, the chosen-level label stays empty instead of reading a row that does not
    // exist.
    bhName_->setText(levels_->rowCount() > 0 ? levels_->currentValue(QStringLiteral("hl_name")).toString() : QString());
    chkAutoBH_->setChecked(true);
    chkAll_->setChecked(true);
    showPanel(levelPanel_);
}

void TF_Hygl_Import::done(int result)
{
    // Q_Hyfl is closed however the wizard ends, before the base class finishes the dialog.
    levelsQuery().close();
    ImportWizard::done(result);
}

void TF_Hygl_Import::toMappingStep()
{
    // With no level there is nothing to assign the members to, so the step is refused silently.
    if (levels_->rowCount() == 0)
        return;
    resetPanels();
    // Clears jxc_importchk before the mapping step. An error is shown, but the mapping page still
    // opens.
    guarded([] { F_DataModule->db().execSql(QStringLiteral("delete from jxc_importchk")); });
    showPanel(mapPanel_);
}

std::unique_ptr<ImportKind> TF_Hygl_Import::makeKind()
{
    MemberImportOptions o;
    // The level is read when the wizard builds the import, so the grid's current row at that
    // moment decides it.
    o.levelSn = levels_->currentValue(QStringLiteral("hl_sn")).toString();
    o.autoNumber = chkAutoBH_->isChecked();
    o.uniqueNames = chkRepeat_->isChecked();
    return std::make_unique<MemberImport>(o);
}
