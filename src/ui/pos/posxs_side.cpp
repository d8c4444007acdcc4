/*
 * Three small till dialogs work against the till and payment windows found in the window registry
 * and against the database. The rounding-off dialog reads the payable from the payment window,
 * checks the typed amount against the current operator's limit, and hands an accepted amount back
 * to that window. The member pick looks up a card and password, reprices the open till sale for
 * that member (or for none when the card is empty), and only then updates the till window. The
 * lock dialog refuses every way out until the current operator's password is verified.
 */
#include "ui/pos/posxs_side.h"

#include "logic/base/clock.h"
#include "logic/core/appstate.h"
#include "logic/core/datamodule.h"
#include "logic/core/passwords.h"
#include "logic/pos/members.h"
#include "logic/pos/till_side.h"
#include "ui/blocks/typingfilter.h"
#include "ui/pos/posxs.h"
#include "ui/pos/posxs_fk.h"
#include "ui/widgets/moneyedit.h"
#include "ui/widgets/uiservices.h"
#include "ui/widgets/widgets.h"
#include "ui/widgets/windowregistry.h"

#include <QBoxLayout>
#include <QCloseEvent>
#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace {

// Both the main Return key and the keypad Enter key count as Enter.
bool isEnterKey(const QKeyEvent* e)
{
    return e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter;
}

// Callers treat a null result as there being no payment window, and skip anything that would touch
// it.
TF_Posxs_Fk* paymentWindow()
{
    return qobject_cast<TF_Posxs_Fk*>(WindowRegistry::instance().existing(QStringLiteral("TF_Posxs_Fk")));
}

} // namespace

// ---------------------------------------------------------------------------
// Rounding-off

TF_Posxs_Ml::TF_Posxs_Ml(QWidget* parent)
    : TFDialog(parent)
{
    setObjectName(QStringLiteral("TF_Posxs_Ml"));
    setWindowTitle(QStringLiteral("抹零操作"));
    auto* root = new QVBoxLayout(this);
    auto* form = new QGridLayout;
    fkje_ = new QLabel(this);
    fkje_->setObjectName(QStringLiteral("fkje"));
    tmlje_ = new MoneyEdit(2, 6, QStringLiteral("0.00"), this);
    tmlje_->setObjectName(QStringLiteral("tmlje"));
    form->addWidget(new QLabel(QStringLiteral("消费金额："), this), 0, 0);
    form->addWidget(fkje_, 0, 1);
    form->addWidget(new QLabel(QStringLiteral("抹零金额："), this), 1, 0);
    form->addWidget(tmlje_, 1, 1);
    root->addLayout(form);
    addSaveExitButtons(root, QStringLiteral("确定(F5)"), QStringLiteral("btnSave"), QStringLiteral("退出(Esc)"),
                       QStringLiteral("btnExit"), [this] { btnSaveClick(); });
}

// With no payment window the payable shows "0". The rounding-off is reset to zero on each showing,
// so an amount from an earlier use is not offered again.
void TF_Posxs_Ml::formShow()
{
    const TF_Posxs_Fk* pay = paymentWindow();
    fkje_->setText(pay ? pay->payableText() : QStringLiteral("0"));
    tmlje_->setValue(Money());
    tmlje_->setFocus();
    tmlje_->selectAll();
}

void TF_Posxs_Ml::btnSaveClick()
{
    TF_Posxs_Fk* pay = paymentWindow();
    const Money amount = tmlje_->value();
    // If the limit lookup fails, guarded returns false and nothing is applied; the dialog stays
    // open.
    Money limit;
    if (!guarded([&] { limit = roundOffLimit(F_DataModule->db(), CurrentOperatorName); }))
        return;
    // The cashier's own rounding-off alone is held to the limit; the cents the payable
    // decimals cut off are not counted against it.
    const RoundOffCheck check = checkRoundOff(amount, limit, pay ? pay->due() : Money());
    // Any result other than Accepted shows the message built from that result and the limit, and
    // puts focus back in the box for another try.
    if (check != RoundOffCheck::Accepted) {
        showInfo(roundOffMessage(check, limit), this);
        tmlje_->setFocus();
        return;
    }
    // Without a payment window the amount is checked against a zero due and applied nowhere, but
    // the dialog still closes as accepted.
    if (pay)
        pay->applyRoundOff(amount);
    accept();
}

// Enter anywhere in the dialog saves, the same as the F5 button.
void TF_Posxs_Ml::keyPressEvent(QKeyEvent* e)
{
    if (isEnterKey(e)) {
        btnSaveClick();
        return;
    }
    TFDialog::keyPressEvent(e);
}

// ---------------------------------------------------------------------------
// Member pick

TF_Posxs_SeleHy::TF_Posxs_SeleHy(QWidget* parent)
    : TFDialog(parent)
{
    setObjectName(QStringLiteral("TF_Posxs_SeleHy"));
    setWindowTitle(QStringLiteral("选择会员"));
    auto* root = new QVBoxLayout(this);
    auto* form = new QGridLayout;
    // The boxes are as wide as the member table's card number and password.
    tbh_ = addLabelledBox(form, 0, QStringLiteral("请输入会员编号："), QStringLiteral("tbh"), 32, this);
    installTypingFilter(tbh_);
    tpwd_ = makePasswordBox(QStringLiteral("tpwd"), 16, this);
    form->addWidget(new QLabel(QStringLiteral("请输入会员密码："), this), 1, 0);
    form->addWidget(tpwd_, 1, 1);
    root->addLayout(form);
    root->addWidget(new QLabel(QStringLiteral("若会员编号为空，则删除已选会员"), this));
    addSaveExitButtons(root, QStringLiteral("确定(F5)"), QStringLiteral("btnSave"), QStringLiteral("取消(Esc)"),
                       QStringLiteral("btnExit"), [this] { btnSaveClick(); });
}

void TF_Posxs_SeleHy::formShow()
{
    tbh_->clear();
    tpwd_->clear();
    // The shared handoff is cleared on showing and again on saving, so no value left by another
    // dialog survives here.
    HandoffMode2.clear();
    tbh_->setFocus();
}

void TF_Posxs_SeleHy::btnSaveClick()
{
    TF_Posxs* till = tillWindow();
    // Without a till window nothing happens and the dialog stays open.
    if (!till)
        return;
    Database& db = F_DataModule->db();
    const QString card = tbh_->text().trimmed();
    HandoffMode2.clear();
    // An empty card removes the member, and no password is checked. The sale is repriced with no
    // member first, and the till's member is cleared only if that succeeded.
    if (card.isEmpty()) {
        if (!guarded([&] { repriceTillSale(db, till->saleNumber(), std::nullopt, Clock::now()); }))
            return;
        till->setMember(std::nullopt);
        accept();
        return;
    }
    MemberPick pick;
    if (!guarded([&] { pick = pickMember(db, card, tpwd_->text()); }))
        return;
    // Both refusals keep the dialog open with the typed card, so it can be corrected.
    if (pick.status == MemberPickStatus::WrongCardOrPassword) {
        showInfo(QStringLiteral("会员编号或密码错误，请重新输入！"), this);
        return;
    }
    if (pick.status == MemberPickStatus::Expired) {
        showInfo(QStringLiteral("该会员已到期，不能使用！"), this);
        return;
    }
    // The database repricing comes before the till window update; if it fails, the till keeps its
    // previous member.
    if (!guarded([&] { repriceTillSale(db, till->saleNumber(), pick.member, Clock::now()); }))
        return;
    till->setMember(tillMemberFromCard(pick.member));
    accept();
}

void TF_Posxs_SeleHy::keyPressEvent(QKeyEvent* e)
{
    if (isEnterKey(e)) {
        btnSaveClick();
        return;
    }
    TFDialog::keyPressEvent(e);
}

// ---------------------------------------------------------------------------
// Lock

TF_PosXs_Lock::TF_PosXs_Lock(QWidget* parent)
    : TFDialog(parent)
{
    setObjectName(QStringLiteral("TF_PosXs_Lock"));
    setWindowTitle(QStringLiteral("解除锁定"));
    // Without a frame there is no title-bar button to close the lock.
    setWindowFlag(Qt::FramelessWindowHint, true);
    auto* root = new QVBoxLayout(this);
    auto* form = new QGridLayout;
    lAdmin_ = new QLabel(this);
    lAdmin_->setObjectName(QStringLiteral("lAdmin"));
    form->addWidget(new QLabel(QStringLiteral("当前操作员："), this), 0, 0);
    form->addWidget(lAdmin_, 0, 1);
    tpwd_ = makePasswordBox(QStringLiteral("tpwd"), 32, this);
    form->addWidget(new QLabel(QStringLiteral("操作员密码："), this), 1, 0);
    form->addWidget(tpwd_, 1, 1);
    root->addLayout(form);
    auto* ok = makeButton(QStringLiteral("解锁(F5)"), QStringLiteral("btnOk"), this);
    connect(ok, &QPushButton::clicked, this, [this] { btnOkClick(); });
    addButtonRow(root, {ok});
    setSaveKey([this] { btnOkClick(); });
}

void TF_PosXs_Lock::formShow()
{
    // Each showing starts locked again, so an earlier unlock does not carry over.
    unlocked_ = false;
    lAdmin_->setText(CurrentOperatorName);
    tpwd_->clear();
    tpwd_->setFocus();
}

void TF_PosXs_Lock::btnOkClick()
{
    bool ok = false;
    if (!guarded([&] { ok = verifyOperatorPassword(F_DataModule->db(), CurrentOperatorName, tpwd_->text()); }))
        return;
    // A wrong password clears the box and keeps the lock up.
    if (!ok) {
        showInfo(QStringLiteral("用户密码错误，请重新输入！"), this);
        tpwd_->clear();
        tpwd_->setFocus();
        return;
    }
    // The flag must be set before leaving, because reject and closeEvent refuse to let the dialog
    // go while it is false.
    unlocked_ = true;
    accept();
}

void TF_PosXs_Lock::keyPressEvent(QKeyEvent* e)
{
    // Only F5, Enter in the password box (and the button) leave the lock; Esc and every
    // other key stay here.
    if (e->key() == Qt::Key_F5 || isEnterKey(e)) {
        // Only these keys reach TFDialog's own key handling.
        TFDialog::keyPressEvent(e);
        return;
    }
    // Accepting the event swallows it, so Esc never reaches the base class and cannot reject the
    // dialog.
    e->accept();
}

void TF_PosXs_Lock::reject()
{
    // While locked, reject does nothing, so neither Esc nor a call from code dismisses the lock.
    if (unlocked_)
        TFDialog::reject();
}

void TF_PosXs_Lock::closeEvent(QCloseEvent* event)
{
    // Closing the window is ignored until the password has been verified.
    if (!unlocked_)
        event->ignore();
    else
        TFDialog::closeEvent(event);
}
