/*
 * Builds the top-up dialog: a group of three wrapping labels for the selected members and a money
 * box for the amount. setMembers fills the labels before the dialog is shown, and formShow clears
 * the amount. btnOkClick keeps a positive amount in amount_ and in HandoffGoods, then accepts.
 */
#include "ui/pos/hyxf.h"

#include "logic/core/appstate.h"
#include "ui/widgets/displayformat.h"
#include "ui/widgets/moneyedit.h"
#include "ui/widgets/uiservices.h"
#include "ui/widgets/widgets.h"
#include "ui/widgets/windowregistry.h"

#include <QBoxLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>

TF_Hyxf::TF_Hyxf(QWidget* parent)
    : TFDialog(parent)
{
    setObjectName(QStringLiteral("TF_Hyxf"));
    setWindowTitle(QStringLiteral("会员续费"));
    auto* root = new QVBoxLayout(this);
    group_ = new QGroupBox(this);
    group_->setObjectName(QStringLiteral("grpHy"));
    auto* form = new QGridLayout(group_);
    // Adds a caption and a word-wrapped value label on one row. Wrapping lets the comma-joined
    // lists of many members fit the width.
    auto value = [this, form](int row, const QString& caption, const QString& name) {
        form->addWidget(new QLabel(caption, group_), row, 0, Qt::AlignTop);
        auto* label = new QLabel(group_);
        label->setObjectName(name);
        label->setWordWrap(true);
        form->addWidget(label, row, 1);
        return label;
    };
    hybh_ = value(0, QStringLiteral("会员编号："), QStringLiteral("hybh"));
    hyname_ = value(1, QStringLiteral("会员名称："), QStringLiteral("hyname"));
    hyye_ = value(2, QStringLiteral("帐号余额："), QStringLiteral("hyye"));
    root->addWidget(group_);
    auto* line = new QHBoxLayout;
    line->addWidget(new QLabel(QStringLiteral("储值金额："), this));
    tje_ = new MoneyEdit(2, 8, fmt::Amount, this);
    tje_->setObjectName(QStringLiteral("tje"));
    line->addWidget(tje_, 1);
    root->addLayout(line);
    btnPrinSet_ = makeButton(QStringLiteral("打印设置"), QStringLiteral("btnPrinSet"), this);
    addSaveExitButtons(root, QStringLiteral("确定(F5)"), QStringLiteral("btnOk"), QStringLiteral("退出(Esc)"),
                       QStringLiteral("btnExit"), [this] { btnOkClick(); }, {btnPrinSet_});
    // The till's printer settings, opened without a caller tag.
    connect(btnPrinSet_, &QPushButton::clicked, this, [] {
        HandoffCaller.clear();
        WindowRegistry::instance().show(QStringLiteral("TF_PosPrinSet"));
    });
    resize(420, 260);
}

void TF_Hyxf::setMembers(const QStringList& cardNumbers, const QStringList& names, const QStringList& balances)
{
    // The title counts the card numbers; for example, three members give 会员信息(共3位).
    group_->setTitle(QStringLiteral("会员信息(共") + QString::number(cardNumbers.size()) + QStringLiteral("位)"));
    hybh_->setText(cardNumbers.join(QLatin1Char(',')));
    hyname_->setText(names.join(QLatin1Char(',')));
    hyye_->setText(balances.join(QLatin1Char(',')));
}

void TF_Hyxf::formShow()
{
    amount_ = Money();
    tje_->setValue(Money());
    // The printer settings button is enabled only when a TF_PosPrinSet window is registered.
    btnPrinSet_->setEnabled(WindowRegistry::instance().has(QStringLiteral("TF_PosPrinSet")));
    tje_->setFocus();
}

void TF_Hyxf::btnOkClick()
{
    const Money a = tje_->value();
    // Zero and negative amounts are refused, and amount_ keeps the zero that formShow set.
    if (a <= Money()) {
        showInfo(QStringLiteral("储值金额必须大于0！"), this);
        return;
    }
    amount_ = a;
    // The amount is also left as text in the shared HandoffGoods.
    HandoffGoods = a.toString();
    accept();
}
