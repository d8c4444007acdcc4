/*
 * Runs the till's payment dialog. It has a single-tender panel and a combined panel, and both are
 * measured against the same payable_ and cut_. FormActivate seeds every box from the till's total
 * and from the balance the till hands over in HandoffMode2. setTender switches between the panels.
 * recomputeSingle and recomputeCombined keep the change and the shared cash amount in step, and
 * loading_ silences them while values are set in bulk. btnSaveClick builds a TillPayment from
 * whichever panel is shown and posts it, and the till starts its next sale only after that posting
 * succeeds.
 */
#include "ui/pos/posxs_fk.h"

#include "logic/base/clock.h"
#include "logic/core/appstate.h"
#include "logic/core/datamodule.h"
#include "logic/pos/till_pricing.h"
#include "logic/pos/till_side.h"
#include "ui/pos/posxs.h"
#include "ui/widgets/moneyedit.h"
#include "ui/widgets/uiservices.h"
#include "ui/widgets/widgets.h"
#include "ui/widgets/windowregistry.h"

#include <QBoxLayout>
#include <QCheckBox>
#include <QFrame>
#include <QGridLayout>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>

#include <algorithm>

namespace {

const QString TwoDecimals = QStringLiteral("0.00");

// Bare labels used for values the code fills in later, such as the payable, the tender name, the
// balance and the combined change.
QLabel* namedLabel(const char* name, QWidget* parent)
{
    auto* l = new QLabel(parent);
    l->setObjectName(QString::fromLatin1(name));
    return l;
}

} // namespace

// Every amount box shows two decimals. Read-only boxes get click focus only, so Tab passes over
// the rounding-off and change boxes.
MoneyEdit* TF_Posxs_Fk::moneyBox(const char* name, int maxLength, bool readOnly)
{
    auto* e = new MoneyEdit(2, maxLength, TwoDecimals, this);
    e->setObjectName(QString::fromLatin1(name));
    e->setReadOnly(readOnly);
    if (readOnly)
        e->setFocusPolicy(Qt::ClickFocus);
    return e;
}

TF_Posxs_Fk::TF_Posxs_Fk(QWidget* parent)
    : TFDialog(parent)
{
    setObjectName(QStringLiteral("TF_Posxs_Fk"));
    setWindowTitle(QStringLiteral("付款"));
    auto* root = new QVBoxLayout(this);

    auto* choice = new QGroupBox(QStringLiteral("付款方式选择(F2)"), this);
    auto* choiceRow = new QHBoxLayout(choice);
    // Each radio button only calls setTender. Its checked state is set again there, so a refused
    // stored-value click does not leave the wrong button checked in tender_.
    const auto radio = [&](const char* name, const QString& caption, TillTender t) {
        auto* r = new QRadioButton(caption, choice);
        r->setObjectName(QString::fromLatin1(name));
        connect(r, &QRadioButton::clicked, this, [this, t] { setTender(t); });
        choiceRow->addWidget(r);
        return r;
    };
    rXj_ = radio("rXj", QStringLiteral("现金(F6)"), TillTender::Cash);
    rCzk_ = radio("rCzk", QStringLiteral("储值卡(F7)"), TillTender::StoredValue);
    rYhk_ = radio("rYhk", QStringLiteral("银行卡(F8)"), TillTender::BankCard);
    rDjq_ = radio("rDjq", QStringLiteral("代金券(F9)"), TillTender::Voucher);
    rLhjz_ = radio("rLhjz", QStringLiteral("联合结账(F10)"), TillTender::Combined);
    root->addWidget(choice);

    // Single-tender panel.
    panel_ = new QFrame(this);
    panel_->setObjectName(QStringLiteral("RzPanel_Fk"));
    auto* g = new QGridLayout(panel_);
    yfje_ = namedLabel("yfje", panel_);
    tfkje_ = moneyBox("tfkje", 10, false);
    // The amount tendered may not go negative: a negative amount would lower the change below what
    // was really paid.
    tfkje_->setNegativeAllowed(false);
    tmlje_ = moneyBox("tmlje", 6, true);
    tzlje_ = moneyBox("tzlje", 10, true);
    // Clicking the change box recomputes it (see eventFilter), since a read-only box gets no edits
    // of its own.
    tzlje_->installEventFilter(this);
    tnote_ = new QLineEdit(panel_);
    tnote_->setObjectName(QStringLiteral("tnote"));
    tnote_->setMaxLength(32);
    zffs_ = namedLabel("zffs", panel_);
    int row = 0;
    const auto add = [](QGridLayout* grid, int& r, const QString& caption, QWidget* w) {
        grid->addWidget(new QLabel(caption), r, 0);
        grid->addWidget(w, r, 1);
        ++r;
    };
    add(g, row, QStringLiteral("应付金额："), yfje_);
    add(g, row, QStringLiteral("付款金额："), tfkje_);
    add(g, row, QStringLiteral("抹零金额："), tmlje_);
    add(g, row, QStringLiteral("找零金额："), tzlje_);
    add(g, row, QStringLiteral("单据备注："), tnote_);
    add(g, row, QStringLiteral("支付方式："), zffs_);
    root->addWidget(panel_);

    // Combined panel.
    panel2_ = new QFrame(this);
    panel2_->setObjectName(QStringLiteral("RzPanel_Fk2"));
    auto* g2 = new QGridLayout(panel2_);
    yfje2_ = namedLabel("yfje2", panel2_);
    tfkje2_ = moneyBox("tfkje2", 10, false);
    // The combined panel has its own rounding-off box. applyRoundOff writes the same value into
    // both boxes, so switching panels keeps the rounding-off.
    tmlje2_ = moneyBox("tmlje2", 6, true);
    tyhk_ = moneyBox("tyhk", 10, false);
    tdjq_ = moneyBox("tdjq", 10, false);
    tczk_ = moneyBox("tczk", 10, false);
    for (MoneyEdit* e : {tfkje2_, tyhk_, tdjq_, tczk_})
        e->setNegativeAllowed(false);
    zhje_ = namedLabel("zhje", panel2_);
    zlje_ = namedLabel("zlje", panel2_);
    tnote2_ = new QLineEdit(panel2_);
    tnote2_->setObjectName(QStringLiteral("tnote2"));
    tnote2_->setMaxLength(32);
    row = 0;
    add(g2, row, QStringLiteral("应付金额："), yfje2_);
    add(g2, row, QStringLiteral("现金金额："), tfkje2_);
    add(g2, row, QStringLiteral("抹零金额："), tmlje2_);
    add(g2, row, QStringLiteral("银 行  卡："), tyhk_);
    add(g2, row, QStringLiteral("代 金  券："), tdjq_);
    add(g2, row, QStringLiteral("储 值  卡："), tczk_);
    add(g2, row, QStringLiteral("账户余额："), zhje_);
    add(g2, row, QStringLiteral("找零金额："), zlje_);
    add(g2, row, QStringLiteral("单据备注："), tnote2_);
    root->addWidget(panel2_);

    // Only user edits recompute the change. The setValue calls in FormActivate and applyRoundOff
    // run under loading_ and then recompute once at the end.
    connect(tfkje_, &MoneyEdit::valueEdited, this, [this] { recomputeSingle(); });
    for (MoneyEdit* e : {tfkje2_, tyhk_, tdjq_, tczk_})
        connect(e, &MoneyEdit::valueEdited, this, [this] { recomputeCombined(); });

    auto* printRow = new QHBoxLayout;
    chkXp_ = new QCheckBox(QStringLiteral("打印小票(F4)"), this);
    chkXp_->setObjectName(QStringLiteral("chkXp"));
    txp_ = new QSpinBox(this);
    txp_->setObjectName(QStringLiteral("txp"));
    txp_->setRange(1, 99);
    printRow->addWidget(chkXp_);
    printRow->addWidget(txp_);
    printRow->addWidget(new QLabel(QStringLiteral("份"), this));
    printRow->addStretch();
    // Only F3 and this button open the rounding-off: it never takes Enter.
    auto* btnMl = makeButton(QStringLiteral("抹零(F3)"), QStringLiteral("btnMl"), this);
    connect(btnMl, &QPushButton::clicked, this, [this] { btnMlClick(); });
    root->addLayout(printRow);
    // Passing btnMl as an extra button keeps it beside the save and exit buttons, and the dialog
    // still runs btnSaveClick when its save key is pressed.
    addSaveExitButtons(root, QStringLiteral("确定(F5)"), QStringLiteral("btnSave"), QStringLiteral("取消(Esc)"),
                       QStringLiteral("btnExit"), [this] { btnSaveClick(); }, {btnMl});
}

void TF_Posxs_Fk::formShow()
{
    FormActivate();
}

QString TF_Posxs_Fk::payableText() const
{
    return payable_.toString();
}

void TF_Posxs_Fk::FormActivate()
{
    // loading_ stays set until every box holds its start value. This keeps the setTender calls
    // below from recomputing half-filled panels.
    loading_ = true;
    TF_Posxs* till = tillWindow();
    // The customer pays the total cut to the payable decimals; the cents cut off stand in
    // the rounding-off boxes from the start and are booked as rounding-off.
    const TillDue d = tillDue(till ? till->total().value_or(Money()) : Money(), OptPosDecimals);
    payable_ = d.total;
    cut_ = d.cut;
    yfje_->setText(payableText());
    yfje2_->setText(payableText());
    // The change box and the three non-cash boxes start at zero on each opening, so amounts from
    // the previous sale never carry over.
    for (MoneyEdit* e : {tzlje_, tyhk_, tdjq_, tczk_})
        e->setValue(Money());
    tmlje_->setValue(cut_);
    tmlje2_->setValue(cut_);
    zlje_->setText(QStringLiteral("0"));
    tnote_->clear();
    tnote2_->clear();
    // Both cash boxes start at the amount tillDue returns. If that amount equals due(), the change
    // starts at zero, because the rounding-off boxes already hold cut_.
    tfkje_->setValue(d.payable);
    tfkje2_->setValue(d.payable);
    chkXp_->setChecked(false);
    txp_->setValue(1);

    // The member's stored value as the till handed it over; empty without a member.
    const QString handed = HandoffMode2.trimmed();
    // Without a handed-over balance the text is "0", so balance_ becomes zero and the stored-value
    // tender stays off.
    balanceText_ = handed.isEmpty() ? QStringLiteral("0") : handed;
    balance_ = Money::fromVariant(balanceText_);
    zhje_->setText(balanceText_);
    // Both stored-value controls are enabled first and switched off below. This reset is needed
    // because the same dialog instance is reused from sale to sale.
    rCzk_->setEnabled(true);
    tczk_->setEnabled(true);
    // Cash is chosen while rCzk_ is still enabled. When the member's balance covers due(), the
    // dialog then switches straight to stored value. For example, with a balance of 50.00 and a
    // due of 32.40, it opens on stored value.
    setTender(TillTender::Cash);
    // Stored value needs a member whose balance covers what the customer pays.
    if (handed.isEmpty() || balance_ < due())
        rCzk_->setEnabled(false);
    else
        setTender(TillTender::StoredValue);
    // The combined panel's stored-value box is disabled only for a zero balance. A balance below
    // the due still lets part of the bill go on the card there.
    if (balanceText_ == QLatin1String("0") || balance_.isZero())
        tczk_->setEnabled(false);
    loading_ = false;
    recomputeSingle();
    tfkje_->setFocus();
    tfkje_->selectAll();
}

bool TF_Posxs_Fk::combinedShown() const
{
    return tender_ == TillTender::Combined;
}

void TF_Posxs_Fk::setTender(TillTender t)
{
    // F7 and the stored-value radio do nothing while stored value is refused, so tender_ never
    // becomes StoredValue without a covering balance.
    if (t == TillTender::StoredValue && !rCzk_->isEnabled())
        return;
    tender_ = t;
    QRadioButton* radios[] = {rXj_, rCzk_, rYhk_, rDjq_, rLhjz_};
    // Indexes the array by the enum value minus one, so this relies on the tender values running
    // from 1 in the order Cash, StoredValue, BankCard, Voucher, Combined.
    radios[int(t) - 1]->setChecked(true);
    panel_->setVisible(t != TillTender::Combined);
    panel2_->setVisible(t == TillTender::Combined);
    switch (t) {
    case TillTender::Cash: zffs_->setText(QStringLiteral("现金")); break;
    case TillTender::BankCard: zffs_->setText(QStringLiteral("银行卡")); break;
    case TillTender::Voucher: zffs_->setText(QStringLiteral("代金券")); break;
    case TillTender::StoredValue:
        zffs_->setText(QStringLiteral("储值卡(余额：") + balanceText_ + QStringLiteral(")"));
        // The tendered amount is capped at the balance when the payable minus the rounding-off
        // exceeds it. For example, with a payable of 60.00, a rounding-off of 0.00 and a balance
        // of 50.00, the box becomes 50.00 and the change shows −10.00.
        if (payable_ - tmlje_->value() > balance_)
            tfkje_->setValue(balance_);
        break;
    case TillTender::Combined: break;
    }
    if (t == TillTender::Combined) {
        recomputeCombined();
        tfkje2_->setFocus();
    } else {
        recomputeSingle();
        tfkje_->setFocus();
    }
}

void TF_Posxs_Fk::recomputeSingle()
{
    if (loading_)
        return;
    // The stored-value cap also applies to later typing, so the card is never charged more than
    // balance_.
    if (tender_ == TillTender::StoredValue && tfkje_->value() > balance_)
        tfkje_->setValue(balance_);
    // Change = rounding-off + tendered − payable. For example, 0.05 + 20.00 − 12.35 = 7.70.
    tzlje_->setValue(tmlje_->value() + tfkje_->value() - payable_);
    // Mirrors the cash amount into the combined panel, so switching to F10 starts from what was
    // typed here.
    tfkje2_->setValue(tfkje_->value());
}

void TF_Posxs_Fk::recomputeCombined()
{
    if (loading_)
        return;
    // Caps the stored-value part at the balance. The other parts are not capped, because cash,
    // card and voucher may exceed the payable and produce change.
    if (tczk_->value() > balance_)
        tczk_->setValue(balance_);
    const Money change =
        tmlje2_->value() + tfkje2_->value() + tyhk_->value() + tdjq_->value() + tczk_->value() - payable_;
    // Negative change is shown as it is, for example "-3.00", and btnSaveClick refuses it.
    zlje_->setText(change.toFixed(2));
    // Mirrors the combined cash amount back, so returning to a single tender keeps it.
    tfkje_->setValue(tfkje2_->value());
}

void TF_Posxs_Fk::applyRoundOff(Money amount)
{
    loading_ = true;
    // The rounding-off always restarts from cut_ rather than adding to the current box value, so a
    // second rounding-off replaces the first. For example, with cut_ 0.05 and an amount of 0.30,
    // the boxes hold 0.35 and the pay boxes hold payable − 0.35.
    const Money roundOff = cut_ + amount;
    tmlje_->setValue(roundOff);
    tmlje2_->setValue(roundOff);
    tfkje_->setValue(payable_ - roundOff);
    tfkje2_->setValue(payable_ - roundOff);
    // The note, unlike the amount, is appended on every call, so repeated rounding-offs leave one
    // note each.
    tnote2_->setText(tnote2_->text() + roundOffNote(amount));
    tnote_->setText(tnote_->text() + roundOffNote(amount));
    loading_ = false;
    // Only the shown panel is recomputed. The hidden panel's change catches up the next time
    // setTender shows it.
    if (combinedShown())
        recomputeCombined();
    else
        recomputeSingle();
}

void TF_Posxs_Fk::btnMlClick()
{
    // Opens the rounding-off dialog by its registered name. That dialog calls applyRoundOff with
    // its result.
    WindowRegistry::instance().show(QStringLiteral("TF_Posxs_Ml"));
}

void TF_Posxs_Fk::btnSaveClick()
{
    TF_Posxs* till = tillWindow();
    if (!till)
        return;
    // Uses the same formula as the shown panel's recompute, read again from the boxes here, so the
    // check does not depend on the last recompute having run.
    const Money change = combinedShown()
        ? tmlje2_->value() + tfkje2_->value() + tyhk_->value() + tdjq_->value() + tczk_->value() - payable_
        : tmlje_->value() + tfkje_->value() - payable_;
    // A payment short of the payable is refused, and the dialog stays open for the cashier to
    // correct it.
    if (change < Money()) {
        showInfo(TillPaymentShortText, this);
        return;
    }
    const TillSale sale = till->sale();
    TillPayment p;
    p.number = sale.number;
    p.guideSn = sale.guideSn;
    p.warehouseSn = sale.warehouseSn;
    p.memberCard = sale.memberCard();
    p.payable = payable_;
    p.payableText = payableText();
    p.tender = tender_;
    // With a single tender, paid holds the whole amount in whichever tender is set. bankCard,
    // voucher and storedValue stay at their defaults, and tender tells which one was used.
    p.roundOff = combinedShown() ? tmlje2_->value() : tmlje_->value();
    if (combinedShown()) {
        p.paid = tfkje2_->value();
        p.bankCard = tyhk_->value();
        p.voucher = tdjq_->value();
        p.storedValue = tczk_->value();
        p.note = tnote2_->text();
    } else {
        p.paid = tfkje_->value();
        p.note = tnote_->text();
    }
    p.balanceShown = balance_;
    p.operatorName = CurrentOperatorName;
    p.now = Clock::now();
    // If the posting fails, the dialog stays open with everything as typed, and the till's sale is
    // left untouched.
    if (!guarded([&] { postTillSale(F_DataModule->db(), p); }))
        return;
    accept();
    // The till's sale is reset only after a successful posting.
    till->setInitValue({});
}

void TF_Posxs_Fk::keyPressEvent(QKeyEvent* e)
{
    switch (e->key()) {
    case Qt::Key_F2:
    // F2 and F6 both pick cash.
    case Qt::Key_F6: setTender(TillTender::Cash); return;
    case Qt::Key_F3: btnMlClick(); return;
    case Qt::Key_F4:
        chkXp_->setChecked(true);
        txp_->setFocus();
        return;
    case Qt::Key_F7: setTender(TillTender::StoredValue); return;
    case Qt::Key_F8: setTender(TillTender::BankCard); return;
    case Qt::Key_F9: setTender(TillTender::Voucher); return;
    case Qt::Key_F10: setTender(TillTender::Combined); return;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        // The cashier types the amount tendered and presses Enter: the payment is taken.
        {
            // Enter takes the payment only from the five boxes the cashier can type an amount
            // into. From anywhere else it goes to TFDialog, and the rounding-off button is never
            // pressed by Enter.
            const QWidget* amountBoxes[] = {tfkje_, tfkje2_, tyhk_, tdjq_, tczk_};
            if (std::find(std::begin(amountBoxes), std::end(amountBoxes), focusWidget()) != std::end(amountBoxes)) {
                btnSaveClick();
                return;
            }
        }
        break;
    default: break;
    }
    TFDialog::keyPressEvent(e);
}

bool TF_Posxs_Fk::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == tzlje_ && event->type() == QEvent::MouseButtonPress)
        recomputeSingle();
    return TFDialog::eventFilter(watched, event);
}
