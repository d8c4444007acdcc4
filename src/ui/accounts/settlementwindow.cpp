/*
 * Posts a payment to a supplier or a receipt from a customer against the partner's open debt,
 * either for one document or across all open documents. SettlementWindow takes its partner and
 * document through global handoff strings rather than members: setPartner and setDocument write
 * them, and formShow reads them into partner_ and document_. formShow then fills the owed amount,
 * the next number, the combos and the open-items grid. btnOKClick checks the amount, asks the
 * shortfall dialog when less than the debt is paid, confirms, posts and keeps the result.
 * SettlementChooser lets the operator pick automatic or per-document settlement, then runs the
 * settlement window modally and returns its outcome.
 */
#include "ui/accounts/settlementwindow.h"

#include "logic/base/clock.h"
#include "logic/core/appstate.h"
#include "logic/core/codes.h"
#include "logic/core/datamodule.h"
#include "logic/core/settings.h"
#include "ui/accounts/fkfs.h"
#include "ui/accounts/yhzh.h"
#include "ui/blocks/combos.h"
#include "ui/blocks/typingfilter.h"
#include "ui/trade/shortfall.h"
#include "ui/widgets/displayformat.h"
#include "ui/widgets/grid.h"
#include "ui/widgets/moneyedit.h"
#include "ui/widgets/uiservices.h"
#include "ui/widgets/widgets.h"
#include "ui/widgets/windowregistry.h"

#include <QBoxLayout>
#include <QComboBox>
#include <QDateEdit>
#include <QGridLayout>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

namespace {

bool isSupplier(SettlementSide side)
{
    return side == SettlementSide::Supplier;
}

QString moneyWord(SettlementSide side)
{
    return isSupplier(side) ? QStringLiteral("付款") : QStringLiteral("收款");
}

QLabel* addLabelled(QGridLayout* form, int row, const QString& label, QWidget* field, QWidget* parent)
{
    auto* l = new QLabel(label, parent);
    form->addWidget(l, row, 0);
    form->addWidget(field, row, 1);
    return l;
}

} // namespace

// Returns a reference, not a copy: the supplier side shares HandoffKey and the customer side
// HandoffCustomer. Both setPartner methods write through it and formShow reads it, so the partner
// must be set before the window is shown.
QString& settlementPartnerHandoff(SettlementSide side)
{
    return isSupplier(side) ? HandoffKey : HandoffCustomer;
}

// ---------------------------------------------------------------------------

SettlementWindow::SettlementWindow(const SettlementWindowSpec& spec, QWidget* parent)
    : TFDialog(parent)
    , spec_(spec)
{
    setObjectName(spec_.className);
    setWindowTitle(spec_.caption);
    auto* root = new QVBoxLayout(this);

    auto* box = new QGroupBox(this);
    auto* form = new QGridLayout(box);
    name_ = new QLabel(box);
    name_->setObjectName(spec_.nameObject);
    addLabelled(form, 0, spec_.nameLabel, name_, box);
    qkje_ = new QLabel(box);
    qkje_->setObjectName(QStringLiteral("qkje"));
    addLabelled(form, 1, QStringLiteral("欠款金额："), qkje_, box);
    tfkje_ = new MoneyEdit(2, 8, fmt::AmountDoc, box);
    tfkje_->setObjectName(QStringLiteral("tfkje"));
    addLabelled(form, 2, spec_.amountLabel, tfkje_, box);
    ldjh_ = new QLabel(box);
    ldjh_->setObjectName(QStringLiteral("ldjh"));
    addLabelled(form, 3, QStringLiteral("单        号："), ldjh_, box);
    tdate_ = new QDateEdit(box);
    tdate_->setObjectName(QStringLiteral("tdate"));
    tdate_->setDisplayFormat(fmt::Date);
    tdate_->setCalendarPopup(true);
    addLabelled(form, 4, spec_.dateLabel, tdate_, box);
    comUser_ = new QComboBox(box);
    comUser_->setObjectName(QStringLiteral("comUser"));
    // The second column of the form.
    auto* right = new QGridLayout;
    right->addWidget(new QLabel(QStringLiteral("经  办  人："), box), 0, 0);
    right->addWidget(comUser_, 0, 1);
    comFkfs_ = new QComboBox(box);
    comFkfs_->setObjectName(QStringLiteral("comFkfs"));
    right->addWidget(new QLabel(spec_.methodLabel, box), 1, 0);
    right->addWidget(comFkfs_, 1, 1);
    comYhzh_ = new QComboBox(box);
    comYhzh_->setObjectName(QStringLiteral("comYhzh"));
    lYhzh_ = new QLabel(spec_.accountLabel, box);
    lYhzh_->setObjectName(QStringLiteral("LYhzh"));
    right->addWidget(lYhzh_, 2, 0);
    right->addWidget(comYhzh_, 2, 1);
    tnote_ = new QLineEdit(box);
    tnote_->setObjectName(QStringLiteral("tnote"));
    tnote_->setMaxLength(32);
    installTypingFilter(tnote_);
    right->addWidget(new QLabel(QStringLiteral("附加说明："), box), 3, 0);
    right->addWidget(tnote_, 3, 1);
    // The second column starts at row 0, column 2, and spans five rows and two columns, so it sits
    // beside the five labelled rows on the left.
    form->addLayout(right, 0, 2, 5, 2);
    root->addWidget(box);

    listGroup_ = new QGroupBox(spec_.listCaption, this);
    auto* listLayout = new QVBoxLayout(listGroup_);
    grid_ = new TFGrid(listGroup_);
    grid_->setObjectName(QStringLiteral("cxGrid"));
    grid_->setColumns({GridColumn::text(QStringLiteral("djh"), QStringLiteral("单据编号"), 130),
                       GridColumn::amount(QStringLiteral("yfje"), QStringLiteral("应付金额")),
                       GridColumn::amount(QStringLiteral("sfje"), QStringLiteral("实付金额")),
                       GridColumn::amount(QStringLiteral("yhje"), QStringLiteral("优惠金额")),
                       GridColumn::amount(QStringLiteral("wfje"), QStringLiteral("欠款金额"))});
    grid_->setFooter({FooterCell::captionCount(QStringLiteral("djh"), QStringLiteral("单据数量:")),
                      FooterCell::sum(QStringLiteral("yfje")), FooterCell::sum(QStringLiteral("sfje")),
                      FooterCell::sum(QStringLiteral("yhje")), FooterCell::sum(QStringLiteral("wfje"))});
    // Sorting is off, so the rows keep the order the open-items statement returns.
    grid_->setSortable(false);
    // With blackOtherRows, a row whose number lacks the side's document prefix is painted black; a
    // row with the prefix gets an empty value and keeps the grid's default colour. Only the
    // foreground role is answered.
    if (spec_.blackOtherRows) {
        grid_->setCellStyle([this](int row, const QString&, int role) -> QVariant {
            if (role != Qt::ForegroundRole)
                return {};
            const QString number = grid_->value(row, QStringLiteral("djh")).toString();
            return number.startsWith(QLatin1String(settlementSideInfo(spec_.side).documentPrefix))
                       ? QVariant()
                       : QVariant(QColor(Qt::black));
        });
    }
    // The grid is bound to the shared named query here. formShow opens it with the partner, and
    // done closes it.
    grid_->setModel(&F_DataModule->query(spec_.queryName, openItemsStatement(spec_.side)));
    listLayout->addWidget(grid_);
    root->addWidget(listGroup_, 1);

    auto* btnOK = makeButton(QStringLiteral("确定(F5)"), QStringLiteral("btnOK"), this);
    auto* btnPrin = makeButton(QStringLiteral("打印(F8)"), QStringLiteral("btnPrin"), this);
    auto* btnCancel = makeButton(QStringLiteral("取消(Esc)"), QStringLiteral("btnCancel"), this);
    addButtonRow(root, {btnOK, btnPrin, btnCancel});
    connect(btnOK, &QPushButton::clicked, this, &SettlementWindow::btnOKClick);
    connect(btnPrin, &QPushButton::clicked, this, &SettlementWindow::btnPrinClick);
    connect(btnCancel, &QPushButton::clicked, this, &QDialog::reject);
    // The save key takes the same path as 确定, with the amount check, the shortfall question and
    // the confirmation.
    setSaveKey([this] { btnOKClick(); });
    // The amount typed and Enter saves (after the question), as does Enter in the note.
    addEnterSaveBox(tfkje_);

    connect(tdate_, &QDateEdit::dateChanged, this, &SettlementWindow::tdateChange);
    connect(comFkfs_, &QComboBox::activated, this, &SettlementWindow::comFkfsActivated);
    connect(comYhzh_, &QComboBox::activated, this, &SettlementWindow::comYhzhActivated);
    registerPaymentMethodCombo(spec_.callerTag, comFkfs_);
    resize(720, 520);
}

// Writes the side's handoff string rather than a member; the value takes effect only at the next
// formShow.
void SettlementWindow::setPartner(const QString& partnerSn)
{
    settlementPartnerHandoff(spec_.side) = partnerSn;
}

// An empty number here makes btnOKClick treat the settlement as automatic across documents instead
// of for one document.
void SettlementWindow::setDocument(const QString& number)
{
    HandoffText = number;
}

void SettlementWindow::setLedgerWarehouse(const QString& warehouseName)
{
    warehouse_ = warehouseName;
}

// Reads the handoffs first, because every later step uses partner_ and document_. result_ is
// cleared so a result from an earlier showing is never reported again.
void SettlementWindow::formShow()
{
    partner_ = settlementPartnerHandoff(spec_.side);
    document_ = HandoffText;
    result_.reset();
    Database& db = F_DataModule->db();
    guarded([&] {
        name_->setText(isSupplier(spec_.side) ? supplierNameOf(db, partner_) : customerNameOf(db, partner_));
        // The amount box starts at the full debt, so saving without typing pays it all and no
        // shortfall question comes.
        owed_ = settlementOwed(db, spec_.side, partner_, document_);
        qkje_->setText(formatNumber(owed_, fmt::AmountDoc));
        tfkje_->setValue(owed_);
        // The account is chosen only where cash and bank are kept apart; otherwise the
        // first account takes the booking.
        const bool accounts = settingIsOn(OptCashBank);
        lYhzh_->setVisible(accounts);
        comYhzh_->setVisible(accounts);
        // Signals are blocked so that setting today's date does not fire tdateChange; the number
        // is filled just below by nextDocumentNumber.
        tdate_->blockSignals(true);
        tdate_->setDate(Clock::today());
        tdate_->blockSignals(false);
        const SettlementSideInfo& i = settlementSideInfo(spec_.side);
        ldjh_->setText(nextDocumentNumber(db, QLatin1String(i.paymentTable), QLatin1String(i.paymentColumn),
                                          QLatin1String(i.numberPrefix)));
        tnote_->clear();
        // Handlers are the jxc_user rows whose handlerFlag column is non-zero and that have a
        // name. The first one is selected, or none when the list is empty.
        fillCxComboBoxKeyedWhere(db, comUser_, QStringLiteral("jxc_user"), QStringLiteral("u_name"),
                                 QStringLiteral("u_sn"), QStringLiteral("id"),
                                 QStringLiteral("where %1<>0 and u_name<>'' and u_name is not null")
                                     .arg(spec_.handlerFlag),
                                 {}, {});
        comUser_->setCurrentIndex(comUser_->count() > 0 ? 0 : -1);
        refillPaymentMethodCombo(comFkfs_);
        refillBankAccountCombo(comYhzh_);
        // The partner code is passed three times, once for each parameter the open-items statement
        // takes.
        F_DataModule->query(spec_.queryName).openQuery(openItemsStatement(spec_.side), {partner_, partner_, partner_});
    });
    // The amount is selected, so typing replaces the whole debt instead of appending to it.
    tfkje_->setFocus();
    tfkje_->selectAll();
}

// A new date gives a new number computed for that date; a null date leaves the current number in
// place.
void SettlementWindow::tdateChange()
{
    if (tdate_->date().isNull())
        return;
    const SettlementSideInfo& i = settlementSideInfo(spec_.side);
    guarded([&] {
        ldjh_->setText(nextDocumentNumberForDate(F_DataModule->db(), QLatin1String(i.paymentTable),
                                                 QLatin1String(i.paymentColumn), QLatin1String(i.numberPrefix),
                                                 tdate_->date()));
    });
}

// Only the combo's add item acts. The selection is cleared so the add item never stays chosen, and
// HandoffCaller names this window only while the payment-method window is shown.
void SettlementWindow::comFkfsActivated(int index)
{
    if (comFkfs_->itemText(index) != AddPaymentMethodItem)
        return;
    comFkfs_->setCurrentIndex(-1);
    HandoffCaller = spec_.callerTag;
    WindowRegistry::instance().show(QStringLiteral("TF_Fkfs"));
    HandoffCaller.clear();
}

void SettlementWindow::comYhzhActivated(int index)
{
    if (comYhzh_->itemText(index) != AddBankAccountItem)
        return;
    comYhzh_->setCurrentIndex(-1);
    HandoffCaller = spec_.callerTag;
    WindowRegistry::instance().show(QStringLiteral("TF_Yhzh"));
    HandoffCaller.clear();
    // The list is refilled after the bank-account window closes, so an account added there can be
    // picked at once.
    guarded([&] { refillBankAccountCombo(comYhzh_); });
}

// Gathers the form as it stands. An empty document means an automatic settlement, and handlerSn is
// the key of the chosen handler row.
Settlement SettlementWindow::settlement() const
{
    Settlement s;
    s.side = spec_.side;
    s.partnerSn = partner_;
    s.document = document_;
    s.number = ldjh_->text();
    s.date = tdate_->date();
    s.amount = tfkje_->value();
    s.handlerSn = currentComboBoxKey(comUser_);
    s.handlerName = comUser_->currentText();
    s.partnerName = name_->text();
    s.method = comFkfs_->currentText();
    s.accountName = comYhzh_->currentText();
    s.warehouseName = warehouse_;
    s.note = tnote_->text();
    s.operatorName = CurrentOperatorName;
    return s;
}

// Returns false when the dialog for the mode is not registered or the write-off check fails.
// Otherwise the answer is read from HandoffPayKind, which btnOKClick cleared beforehand, so an
// empty value means the dialog was left without a choice.
bool SettlementWindow::askShortfall(Money shortfall, bool oneDocument)
{
    auto* dlg = WindowRegistry::instance().get<ShortfallDialog>(oneDocument ? spec_.documentShortfall
                                                                            : spec_.automaticShortfall);
    if (!dlg)
        return false;
    dlg->setShortfall(shortfall);
    // For an automatic settlement, the rYh option is enabled only when automaticWriteOffAllowed
    // allows it for this partner.
    if (!oneDocument) {
        // A write-off of the whole debt only where the documents are all of it.
        bool allowed = false;
        if (!guarded([&] { allowed = automaticWriteOffAllowed(F_DataModule->db(), spec_.side, partner_); }))
            return false;
        dlg->rYh()->setEnabled(allowed);
    }
    execModal(dlg);
    return !HandoffPayKind.isEmpty();
}

// Amounts the side refuses stop the save with a message. An amount of at least the debt is preset
// to code "1". A smaller amount clears the code and must get one from the shortfall dialog; for
// example, 300 paid on 500 owed asks about a shortfall of 200.
void SettlementWindow::btnOKClick()
{
    Settlement s = settlement();
    const bool oneDocument = !document_.isEmpty();
    if (settlementAmountRefused(spec_.side, oneDocument, s.amount, owed_)) {
        showInfo(settlementCheckMessage(spec_.side, SettlementCheck::AmountRefused), this);
        return;
    }
    HandoffPayKind = QStringLiteral("1");
    if (s.amount < owed_) {
        HandoffPayKind.clear();
        if (!askShortfall(owed_ - s.amount, oneDocument))
            return;
    }
    if (!askYesNo(QStringLiteral("单据保存后不能修改，是否确认保存？\r\n\r\n管理员可以在往来账目中删除错误的单据！"), this))
        return;
    // The code is turned into the choice only after confirmation, so a cancelled confirmation
    // posts nothing.
    s.choice = shortfallChoiceFromCode(HandoffPayKind);
    // Read once: no later window may take the choice for its own.
    HandoffPayKind.clear();
    std::optional<SettlementResult> r;
    // If posting fails, the dialog stays open with result_ empty; only a successful post sets
    // result_ and accepts.
    if (!guarded([&] { r = postSettlement(F_DataModule->db(), s); }))
        return;
    result_ = r;
    accept();
}

// Every way of closing, whether accept, reject or Esc, passes here, so the shared open-items query
// is always closed when the window goes.
void SettlementWindow::done(int result)
{
    F_DataModule->query(spec_.queryName).close();
    TFDialog::done(result);
}

// Built from the live form, so printing before saving shows the typed amount and the number
// currently displayed.
VoucherPrint SettlementWindow::voucher() const
{
    VoucherPrint v;
    v.partnerKind = isSupplier(spec_.side) ? PartnerKind::Supplier : PartnerKind::Customer;
    v.number = ldjh_->text();
    v.partnerSn = partner_;
    v.method = comFkfs_->currentText();
    v.note = tnote_->text();
    v.handlerName = comUser_->currentText();
    v.operatorName = CurrentOperatorName;
    v.amount = tfkje_->value();
    return v;
}

void SettlementWindow::btnPrinClick()
{
    guarded([&] { voucherPrint(F_DataModule->db(), voucher()).report().preview(this); });
}

// F8 prints; every other key goes to TFDialog.
void SettlementWindow::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_F8) {
        btnPrinClick();
        return;
    }
    TFDialog::keyPressEvent(event);
}

// ---------------------------------------------------------------------------

SettlementChooser::SettlementChooser(const SettlementChooserSpec& spec, QWidget* parent)
    : TFDialog(parent)
    , spec_(spec)
{
    setObjectName(spec_.className);
    setWindowTitle(spec_.caption);
    auto* root = new QVBoxLayout(this);
    auto* group = new QGroupBox(spec_.group, this);
    auto* g = new QVBoxLayout(group);
    rZd_ = new QRadioButton(spec_.automaticCaption, group);
    rZd_->setObjectName(QStringLiteral("rZd"));
    rDoc_ = new QRadioButton(group);
    rDoc_->setObjectName(spec_.documentName);
    g->addWidget(rZd_);
    g->addWidget(rDoc_);
    root->addWidget(group);
    auto* btnOK = makeButton(QStringLiteral("确定(F5)"), QStringLiteral("btnOK"), this);
    auto* btnCancel = makeButton(QStringLiteral("取消(Esc)"), QStringLiteral("btnCancel"), this);
    addButtonRow(root, {btnOK, btnCancel});
    connect(btnOK, &QPushButton::clicked, this, &SettlementChooser::btnOKClick);
    connect(btnCancel, &QPushButton::clicked, this, &QDialog::reject);
    // Per-document settlement is the default choice.
    rDoc_->setChecked(true);
}

void SettlementChooser::setPartner(const QString& partnerSn)
{
    settlementPartnerHandoff(spec_.side) = partnerSn;
}

// The document choice is labelled with the number and the side's word, "付款" or "收款", and is
// selected.
void SettlementChooser::setDocument(const QString& number)
{
    HandoffText = number;
    rDoc_->setText(QStringLiteral("为单据") + number + moneyWord(spec_.side));
    rDoc_->setChecked(true);
}

void SettlementChooser::setLedgerWarehouse(const QString& warehouseName)
{
    warehouse_ = warehouseName;
}

// With selectOnShow, each showing returns to the per-document choice, whatever was picked last
// time.
void SettlementChooser::formShow()
{
    if (spec_.selectOnShow)
        rDoc_->setChecked(true);
}

// The chooser hides before the settlement window runs. Choosing automatic clears HandoffText, so
// the settlement window finds no document and settles across all of them. The chooser is accepted
// only when the settlement was saved, and rejected if the window is not registered.
void SettlementChooser::btnOKClick()
{
    hide();
    if (rZd_->isChecked())
        HandoffText.clear();
    bool saved = false;
    if (auto* w = WindowRegistry::instance().get<SettlementWindow>(spec_.settlementWindow)) {
        w->setLedgerWarehouse(warehouse_);
        saved = execModal(w) == QDialog::Accepted;
    }
    done(saved ? QDialog::Accepted : QDialog::Rejected);
}

// F5 confirms the choice, matching the 确定(F5) button.
void SettlementChooser::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_F5) {
        btnOKClick();
        return;
    }
    TFDialog::keyPressEvent(event);
}
