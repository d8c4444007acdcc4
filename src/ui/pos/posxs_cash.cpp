/*
 * Builds the till's two drawer dialogs: TF_Posxs_Cash records one cash-in or cash-out entry, and
 * TF_Posxs_Hb shows the shift's handover figures and confirms the handover. Each fills itself in
 * FormActivate, which runs from formShow, so every showing reads a fresh number or fresh figures
 * from the database. The cash dialog takes the next number of its kind, and btnOKClick records
 * that number with the amount, the current operator and the time, closing only when the write
 * succeeds. The handover dialog reads its shift start from the `dbsj` label, so the caller writes
 * it there before showing it.
 */
#include "ui/pos/posxs_cash.h"

#include "logic/base/clock.h"
#include "logic/core/appstate.h"
#include "logic/core/datamodule.h"
#include "ui/widgets/displayformat.h"
#include "ui/widgets/moneyedit.h"
#include "ui/widgets/uiservices.h"
#include "ui/widgets/widgets.h"

#include <QBoxLayout>
#include <QCheckBox>
#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>

namespace {

// A caption and its value on the next row of the form.
QLabel* addValueRow(QGridLayout* form, const QString& caption, const char* name, QWidget* parent)
{
    auto* l = new QLabel(parent);
    // TF_Posxs_Hb::value finds each label again by this object name, so the names given here must
    // stay unique within the dialog.
    l->setObjectName(QString::fromLatin1(name));
    l->setMinimumWidth(160);
    addFormRow(form, caption, l);
    return l;
}

bool cashIsEnter(const QKeyEvent* e)
{
    // Both the main Return key and the keypad Enter count as Enter.
    return e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter;
}

} // namespace

// ---------------------------------------------------------------------------
// Cash in and cash out

TF_Posxs_Cash::TF_Posxs_Cash(CashKind kind, QWidget* parent)
    : TFDialog(parent)
    , kind_(kind)
{
    // One class serves both kinds: the kind picks the object name (TF_Posxs_Rk or TF_Posxs_Ck),
    // the title and the captions.
    const bool in = kind == CashKind::In;
    setObjectName(in ? QStringLiteral("TF_Posxs_Rk") : QStringLiteral("TF_Posxs_Ck"));
    setWindowTitle(in ? QStringLiteral("入款") : QStringLiteral("出款"));
    auto* root = new QVBoxLayout(this);
    auto* form = new QGridLayout;
    aName_ = addValueRow(form, QStringLiteral("收银员："), "a_name", this);
    gldjh_ = makeNumberLabel(QStringLiteral("gldjh"), this);
    addFormRow(form, in ? QStringLiteral("入款单号：") : QStringLiteral("出款单号："), gldjh_);
    tje_ = new MoneyEdit(2, 8, fmt::Amount, this);
    tje_->setObjectName(QStringLiteral("tje"));
    addFormRow(form, in ? QStringLiteral("入款金额：") : QStringLiteral("出款金额："), tje_);
    root->addLayout(form);
    addSaveExitButtons(root, QStringLiteral("确定(F5)"), QStringLiteral("btnOK"), QStringLiteral("取消(Esc)"),
                       QStringLiteral("btnCancel"), [this] { btnOKClick(); });
}

void TF_Posxs_Cash::formShow()
{
    FormActivate();
}

void TF_Posxs_Cash::FormActivate()
{
    aName_->setText(CurrentOperatorName);
    QString number;
    // If numbering fails, runGuarded reports it and `number` stays empty; btnOKClick then refuses
    // to record anything.
    runGuarded([&] { number = nextCashNumber(F_DataModule->db(), kind_); }, this);
    gldjh_->setText(number);
    tje_->setValue(Money());
    tje_->setFocus();
    tje_->selectAll();
}

void TF_Posxs_Cash::btnOKClick()
{
    // The time is taken at confirmation, not at opening, and an amount of 0 is accepted here.
    const CashEntry e{gldjh_->text(), kind_, tje_->value(), CurrentOperatorName, Clock::now()};
    // When recordCash fails, guarded returns false and the dialog stays open with its values, so
    // the cashier can try again.
    if (e.number.isEmpty() || !guarded([&] { recordCash(F_DataModule->db(), e); }))
        return;
    accept();
}

void TF_Posxs_Cash::keyPressEvent(QKeyEvent* e)
{
    // Enter confirms from anywhere in the dialog, including while typing in the amount edit, and
    // never reaches TFDialog.
    if (cashIsEnter(e)) {
        btnOKClick();
        return;
    }
    TFDialog::keyPressEvent(e);
}

// ---------------------------------------------------------------------------
// Handover

TF_Posxs_Hb::TF_Posxs_Hb(QWidget* parent)
    : TFDialog(parent)
{
    setObjectName(QStringLiteral("TF_Posxs_Hb"));
    setWindowTitle(QStringLiteral("交班小票"));
    auto* root = new QVBoxLayout(this);
    auto* form = new QGridLayout;
    addValueRow(form, QStringLiteral("收  银  员："), "a_name", this);
    addValueRow(form, QStringLiteral("当班时间："), "dbsj", this);
    addValueRow(form, QStringLiteral("销售金额："), "xsje", this);
    addValueRow(form, QStringLiteral("现金金额："), "xj", this);
    addValueRow(form, QStringLiteral("储值卡额："), "czk", this);
    addValueRow(form, QStringLiteral("信用卡额："), "yhk", this);
    addValueRow(form, QStringLiteral("代金券额："), "djq", this);
    addValueRow(form, QStringLiteral("退货金额："), "thje", this);
    addValueRow(form, QStringLiteral("入款金额："), "rkje", this);
    addValueRow(form, QStringLiteral("已出款额："), "ycke", this);
    addValueRow(form, QStringLiteral("应出款额："), "ycke2", this)->setStyleSheet(QStringLiteral("color:red;"));
    root->addLayout(form);
    // No receipt printer is driven: the box is kept only while the window is open.
    chkPrin_ = new QCheckBox(QStringLiteral("打印交班小票(F2)"), this);
    chkPrin_->setObjectName(QStringLiteral("chkPrin"));
    root->addWidget(chkPrin_);
    addSaveExitButtons(root, QStringLiteral("确定交班(F5)"), QStringLiteral("btnOK"), QStringLiteral("取消交班(Esc)"),
                       QStringLiteral("btnExit"), [this] { btnOKClick(); });
}

// Looks the label up on each call by object name; a name not given in the constructor yields
// nullptr.
QLabel* TF_Posxs_Hb::value(const char* name) const
{
    return findChild<QLabel*>(QString::fromLatin1(name));
}

void TF_Posxs_Hb::formShow()
{
    FormActivate();
}

void TF_Posxs_Hb::FormActivate()
{
    // The shift start is whatever the caller left in `dbsj`; the figures cover the span from it to
    // the current time.
    const QString start = value("dbsj")->text();
    value("a_name")->setText(CurrentOperatorName);
    HandoverFigures f;
    // On failure runGuarded reports the error and `f` keeps its default values, which are then
    // shown.
    runGuarded([&] { f = handoverFigures(F_DataModule->db(), start, Clock::nowText()); }, this);
    value("xsje")->setText(handoverAmountText(f.sales));
    value("xj")->setText(handoverAmountText(f.cash));
    value("czk")->setText(handoverAmountText(f.storedValue));
    value("yhk")->setText(handoverAmountText(f.bankCard));
    value("djq")->setText(handoverAmountText(f.voucher));
    value("thje")->setText(handoverAmountText(f.returns));
    value("rkje")->setText(handoverAmountText(f.cashIn));
    value("ycke")->setText(handoverAmountText(f.cashOut));
    value("ycke2")->setText(handoverAmountText(f.due));
}

void TF_Posxs_Hb::btnOKClick()
{
    // The caller reads HandoffDocKind "1" as the signal to close; cancelling leaves it untouched.
    HandoffDocKind = QStringLiteral("1");
    accept();
}

void TF_Posxs_Hb::keyPressEvent(QKeyEvent* e)
{
    // F2 flips the print box and is consumed, so it never reaches TFDialog.
    if (e->key() == Qt::Key_F2) {
        chkPrin_->toggle();
        return;
    }
    TFDialog::keyPressEvent(e);
}
