/*
 * Edits the points rule: the money spent per point, as a whole number, and whether the remainder
 * carries over to the next purchase. formShow starts from zero and unchecked, and loads values
 * only when loadPointsRule reports a stored rule. saveValue checks the amount before
 * savePointsRule writes it, and accepts only after a successful write.
 */
#include "ui/pos/jfsz.h"

#include "logic/core/datamodule.h"
#include "logic/pos/member_levels.h"
#include "ui/widgets/moneyedit.h"
#include "ui/widgets/uiservices.h"
#include "ui/widgets/widgets.h"

#include <QBoxLayout>
#include <QCheckBox>
#include <QLabel>
#include <QPushButton>

TF_Jfsz::TF_Jfsz(QWidget* parent)
    : TFDialog(parent)
{
    setObjectName(QStringLiteral("TF_Jfsz"));
    setWindowTitle(QStringLiteral("积分设置"));
    auto* root = new QVBoxLayout(this);
    auto* line = new QHBoxLayout;
    line->addWidget(new QLabel(QStringLiteral("每积一分的消费金额："), this));
    tmfje_ = new MoneyEdit(0, 8, QStringLiteral("0"), this);
    tmfje_->setObjectName(QStringLiteral("tmfje"));
    tmfje_->setNegativeAllowed(false);
    line->addWidget(tmfje_);
    line->addWidget(new QLabel(QStringLiteral("元"), this));
    line->addWidget(new QLabel(QStringLiteral("(不能为0)"), this));
    line->addStretch();
    root->addLayout(line);
    chkLj_ = new QCheckBox(QStringLiteral("积分后的消费余额累计到下次消费"), this);
    chkLj_->setObjectName(QStringLiteral("chkLj"));
    root->addWidget(chkLj_);
    addSaveExitButtons(root, QStringLiteral("保存(F5)"), QStringLiteral("btnSave"), QStringLiteral("退出(Esc)"),
                       QStringLiteral("btnExit"), [this] { saveValue(); });
}

void TF_Jfsz::formShow()
{
    tmfje_->setValue(Money());
    chkLj_->setChecked(false);
    guarded([this] {
        const PointsRule rule = loadPointsRule(F_DataModule->db());
        if (!rule.stored)
            return;
        // The stored amount is truncated to whole units; for example, a stored 10.5 shows as 10.
        tmfje_->setValue(rule.moneyPerPoint.truncated(0));
        chkLj_->setChecked(rule.carryOver);
    });
    tmfje_->setFocus();
}

void TF_Jfsz::saveValue()
{
    // An empty box and zero get different messages: an empty box asks for a value, while 0 or less
    // is refused as not greater than zero.
    if (tmfje_->text().trimmed().isEmpty()) {
        showInfo(QStringLiteral("每分消费金额必须填写！"), this);
        return;
    }
    const Money perPoint = tmfje_->value();
    if (perPoint <= Money()) {
        showInfo(QStringLiteral("每分消费金额必须大于0！"), this);
        return;
    }
    // A database error is shown by guarded and keeps the dialog open.
    if (guarded([&] { savePointsRule(F_DataModule->db(), perPoint, chkLj_->isChecked()); }))
        accept();
}
