/*
 * Builds the two-step data clean-up dialog. In step one, a pair of radio buttons chooses manual
 * clean-up or the guide window. btnOK1Click either swaps to step two or hides this dialog, shows
 * TF_Guide and rejects. In step two, four radio buttons map to a CleanupOption through
 * chosenOption. btnOK2Click optionally takes a safety copy, asks a question that fits the option,
 * closes every shared query around runCleanup and reads the settings again. formShow resets both
 * steps each time the dialog is shown.
 */
#include "ui/admin/sjql.h"

#include "logic/base/clock.h"
#include "logic/core/datamodule.h"
#include "logic/core/settings.h"
#include "ui/admin/safetycopy.h"
#include "ui/blocks/datepresetmenu.h"
#include "ui/widgets/keypreview.h"
#include "ui/widgets/uiservices.h"
#include "ui/widgets/widgets.h"
#include "ui/widgets/windowregistry.h"

#include <QBoxLayout>
#include <QButtonGroup>
#include <QDateEdit>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>

namespace {

// formShow's availability check and btnOK1Click both use this one window name.
const QString GuideWindow = QStringLiteral("TF_Guide");

// Creates a named radio button, adds it to the button group and places it in the layout. The group
// is exclusive by default, so each step holds one choice.
QRadioButton* radio(const QString& caption, const QString& name, QButtonGroup* group, QBoxLayout* box,
                    QWidget* parent)
{
    auto* r = new QRadioButton(caption, parent);
    r->setObjectName(name);
    group->addButton(r);
    box->addWidget(r);
    return r;
}

// Adds one label for each note line.
void addNotes(QBoxLayout* box, const QStringList& lines, QWidget* parent)
{
    for (const QString& line : lines)
        box->addWidget(new QLabel(line, parent));
}

} // namespace

TF_Sjql::TF_Sjql(QWidget* parent)
    : TFDialog(parent)
{
    setObjectName(QStringLiteral("TF_Sjql"));
    setWindowTitle(QStringLiteral("软件数据清理(系统初始化)"));
    auto* root = new QVBoxLayout(this);

    step1_ = new QGroupBox(QStringLiteral("操作方式选择"), this);
    step1_->setObjectName(QStringLiteral("GroupBox1"));
    auto* one = new QVBoxLayout(step1_);
    auto* ways = new QButtonGroup(step1_);
    rbManual_ = radio(QStringLiteral("我对软件很熟悉，直接进入数据清理界面，手动处理。"), QStringLiteral("rbManual"), ways,
                      one, step1_);
    rbGuide_ = radio(QStringLiteral("我对软件不是特别了解，打开使用向导按步骤进行。"), QStringLiteral("rbGuide"), ways, one,
                     step1_);
    addNotes(one,
             {QStringLiteral("说明："), QStringLiteral("该功能用于对软件现有数据库进行清理维护。用户可以"),
              QStringLiteral("根据自己的实际情况，选择上面不同的操作方式。")},
             step1_);
    auto* exit1 = makeButton(QStringLiteral("退出(Esc)"), QStringLiteral("btnExit1"), step1_);
    connect(exit1, &QPushButton::clicked, this, &QDialog::reject);
    auto* ok1 = makeButton(QStringLiteral("确定(F5)"), QStringLiteral("btnOK1"), step1_);
    connect(ok1, &QPushButton::clicked, this, &TF_Sjql::btnOK1Click);
    addButtonRow(one, {exit1, ok1});
    root->addWidget(step1_);

    step2_ = new QGroupBox(QStringLiteral("操作方式选择"), this);
    step2_->setObjectName(QStringLiteral("GroupBox2"));
    auto* two = new QVBoxLayout(step2_);
    // Step two has its own group, so its choice is independent of step one's.
    auto* options = new QButtonGroup(step2_);
    rbKeep_ = radio(QStringLiteral("保留基本信息"), QStringLiteral("rbKeep"), options, two, step2_);
    rbKeepStock_ = radio(QStringLiteral("保留基本信息，并将库存信息转为期初建账"), QStringLiteral("rbKeepStock"), options, two,
                         step2_);
    rbAll_ = radio(QStringLiteral("删除所有数据(admin密码为空)"), QStringLiteral("rbAll"), options, two, step2_);
    rbPeriod_ = radio(QStringLiteral("删除指定时间的营业信息"), QStringLiteral("rbPeriod"), options, two, step2_);
    auto* dates = new QHBoxLayout;
    dates->addWidget(new QLabel(QStringLiteral("删除时间："), step2_));
    tdate1_ = makeDateBox(QStringLiteral("tdate1"), step2_);
    tdate2_ = makeDateBox(QStringLiteral("tdate2"), step2_);
    dates->addWidget(tdate1_);
    dates->addWidget(new QLabel(QStringLiteral("至"), step2_));
    dates->addWidget(tdate2_);
    dates->addStretch();
    two->addLayout(dates);
    // The date boxes are enabled only while the period purge is chosen.
    connect(rbPeriod_, &QRadioButton::toggled, this, [this](bool on) {
        tdate1_->setEnabled(on);
        tdate2_->setEnabled(on);
    });
    addNotes(two,
             {QStringLiteral("提示："), QStringLiteral("1：系统初始化将删除所有营业数据；"),
              QStringLiteral("2：其它数据用户可在上述三种操作中选择一种；"), QStringLiteral("3：数据删除后将不可恢复；"),
              QStringLiteral("4：如果选择“删除指定时间的营业信息”系统会"), QStringLiteral("只清除营业记录，不影响库存。")},
             step2_);
    auto* exit2 = makeButton(QStringLiteral("退出(Esc)"), QStringLiteral("btnExit2"), step2_);
    connect(exit2, &QPushButton::clicked, this, &QDialog::reject);
    auto* ok2 = makeButton(QStringLiteral("确定(F6)"), QStringLiteral("btnOK2"), step2_);
    connect(ok2, &QPushButton::clicked, this, &TF_Sjql::btnOK2Click);
    addButtonRow(two, {exit2, ok2});
    root->addWidget(step2_);

    // F5 runs step one's button.
    setSaveKey([this] { btnOK1Click(); });
    // The second step's F6 empties the database: Enter in its date boxes runs nothing.
    setSaveKeyDestroys();
    // F6 runs step two's button through the key preview.
    previewKeys(this, {{Qt::Key_F6, [this] { btnOK2Click(); }}});
}

void TF_Sjql::formShow()
{
    // Every showing starts at step one.
    step1_->show();
    step2_->hide();
    // The guide is offered once it is built.
    const bool guide = WindowRegistry::instance().has(GuideWindow);
    rbGuide_->setEnabled(guide);
    (guide ? rbGuide_ : rbManual_)->setChecked(true);
    // rbKeep is the default, which chosenOption maps to KeepBasics.
    rbKeep_->setChecked(true);
    tdate1_->setDate(Clock::today());
    tdate2_->setDate(Clock::today());
    // The boxes are disabled directly, because checking rbKeep emits no toggle when it was already
    // checked.
    tdate1_->setEnabled(false);
    tdate2_->setEnabled(false);
    // The dialog shrinks to the one visible step.
    adjustSize();
}

void TF_Sjql::btnOK1Click()
{
    // Manual clean-up swaps the steps within this same dialog.
    if (rbManual_->isChecked()) {
        step1_->hide();
        step2_->show();
        adjustSize();
        return;
    }
    // The dialog hides before the guide opens, then reject ends its modal run with nothing
    // cleaned.
    hide();
    WindowRegistry::instance().show(GuideWindow);
    reject();
}

CleanupOption TF_Sjql::chosenOption() const
{
    if (rbKeepStock_->isChecked())
        return CleanupOption::KeepBasicsOpeningStock;
    if (rbAll_->isChecked())
        return CleanupOption::DeleteAll;
    if (rbPeriod_->isChecked())
        return CleanupOption::PurgePeriod;
    // Reached when rbKeep is checked; formShow always checks one of the four.
    return CleanupOption::KeepBasics;
}

void TF_Sjql::btnOK2Click()
{
    // The copy is taken only on yes. A failed copy stops here, while no carries on without a copy.
    if (askYesNo(QStringLiteral("系统初始化之前建议先备份数据库，现在是否备份数据库？"), this) &&
        takeSafetyCopy(this).isEmpty())
        return;
    const CleanupOption option = chosenOption();
    // KeepBasics and DeleteAll share this default question.
    QString question = QStringLiteral("是否要删除所有营业数据？");
    if (option == CleanupOption::KeepBasicsOpeningStock)
        question = QStringLiteral("是否要删除所有营业数据，并把库存转为期初建账？");
    else if (option == CleanupOption::PurgePeriod)
        question = QStringLiteral("是否要删除指定时间的营业数据？");
    // A refusal closes the dialog with nothing deleted.
    if (!askBeforeReplacing(question, this)) {
        reject();
        return;
    }
    Database& db = F_DataModule->db();
    // An open query's statement would keep its table from being made anew; afterwards the
    // queries would show rows that are gone, and the settings may have been made anew.
    F_DataModule->closeAllQueries();
    // On failure the dialog stays open, and the second close and the settings reload are skipped.
    if (!guarded([&] { runCleanup(db, option, tdate1_->date(), tdate2_->date()); }))
        return;
    F_DataModule->closeAllQueries();
    // A settings error is handled by guarded and does not stop the completion message.
    guarded([&] { loadSettings(db); });
    showInfo(QStringLiteral("删除完成！"), this);
    accept();
}
