/*
 * Builds one advanced goods query dialog for both partner sides. The side picks the object name,
 * the title and the partner caption, and setConditions shows the tab's period and partner. Each
 * showing clears and focuses the goods field. OK sets HandoffPayKind to "1" before accepting, and
 * the calling tab checks that flag before reading goodsText().
 */
#include "ui/accounts/wlzwghs_ghsgh.h"

#include "logic/core/appstate.h"
#include "ui/blocks/typingfilter.h"

#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

TF_PartnerGoodsQuery::TF_PartnerGoodsQuery(PartnerSide side, QWidget* parent) : TFDialog(parent)
{
    const bool supplier = side == PartnerSide::Supplier;
    setObjectName(supplier ? QStringLiteral("TF_WlzwGhs_GhsGh") : QStringLiteral("TF_WlzwKh_Cx"));
    setWindowTitle(supplier ? QStringLiteral("供货商供货情况高级查询") : QStringLiteral("客户消费情况高级查询"));
    auto* lay = new QVBoxLayout(this);
    lay->addWidget(new QLabel(QStringLiteral("以下是您所选择的查询条件："), this));
    auto* shown = new QFormLayout;
    period_ = new QLabel(this);
    period_->setObjectName(QStringLiteral("LCxsj"));
    partner_ = new QLabel(this);
    partner_->setObjectName(QStringLiteral("LGhsName"));
    shown->addRow(QStringLiteral("查询时间："), period_);
    shown->addRow(supplier ? QStringLiteral("供货商名称：") : QStringLiteral("客户名称："), partner_);
    lay->addLayout(shown);
    lay->addWidget(new QLabel(QStringLiteral("请在下面输入您要查询的商品信息："), this));
    auto* key = new QFormLayout;
    tkey_ = new QLineEdit(this);
    tkey_->setObjectName(QStringLiteral("tkey"));
    installTypingFilter(tkey_);
    key->addRow(QStringLiteral("商品信息："), tkey_);
    lay->addLayout(key);
    addSaveExitButtons(lay, QStringLiteral("确定(F5)"), QStringLiteral("btnOK"), QStringLiteral("取消(Esc)"),
                       QStringLiteral("btnCancel"), [this] { btnOKClick(); });
    setSizeGripEnabled(false);
    resize(380, 200);
}

void TF_PartnerGoodsQuery::setConditions(const QString& period, const QString& partnerName)
{
    period_->setText(period);
    partner_->setText(partnerName);
}

// Trimmed, so a text of spaces only counts as empty.
QString TF_PartnerGoodsQuery::goodsText() const { return tkey_->text().trimmed(); }

void TF_PartnerGoodsQuery::formShow()
{
    // Cleared at each showing, so a reused dialog never starts with the previous goods text.
    tkey_->clear();
    tkey_->setFocus();
}

void TF_PartnerGoodsQuery::btnOKClick()
{
    // Only OK sets this flag, so it tells the caller that a goods text was confirmed.
    HandoffPayKind = QStringLiteral("1");
    accept();
}
