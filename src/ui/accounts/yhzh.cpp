/*
 * Manages the cash and bank accounts: a combo filler used by the account combos, the list TF_Yhzh,
 * its shared add/modify dialog and the opening-amount dialog. Add and Modify open TF_Yhzh_Add or
 * TF_Yhzh_Modi through the window registry. "期初金额" checks the account's journal, gives the id and
 * name to TF_Yhzh_Qcjz, runs it modally and, if it is accepted, reopens the list on the same id.
 * Deletion is checked against the cash account by name, both before the question and again when
 * the delete runs.
 */
#include "ui/accounts/yhzh.h"

#include "ui/blocks/combos.h"
#include "ui/widgets/displayformat.h"
#include "ui/widgets/moneyedit.h"
#include "ui/widgets/uiservices.h"
#include "ui/widgets/widgets.h"
#include "ui/widgets/windowregistry.h"

#include <QBoxLayout>
#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace {

// Used both by the list's check before opening the dialog and by the dialog when the write itself
// reports a journal.
const QString HasJournalMessage = QStringLiteral("该银行账户已有业务发生，不能建立期初帐！");

} // namespace

void refillBankAccountCombo(QComboBox* combo)
{
    fillCxComboBoxKeyed(F_DataModule->db(), combo, QStringLiteral("jxc_yhzh"), QStringLiteral("yh_name"),
                        QStringLiteral("yh_sn"), QStringLiteral("id"), AddBankAccountItem);
    // Index 0 is the "新增付款账户....." item, so index 1 is the first account. With three items, index
    // 1 is chosen; with only the add item (count 1) or an empty combo, nothing is chosen (-1).
    combo->setCurrentIndex(combo->count() > 1 ? 1 : -1);
}

// ---------------------------------------------------------------------------

TF_Yhzh::TF_Yhzh(QWidget* parent)
    : TF_MasterList(parent)
{
    MasterListSpec s;
    s.className = QStringLiteral("TF_Yhzh");
    s.caption = QStringLiteral("现金银行期初建账");
    s.queryName = QStringLiteral("Q_Yhzh");
    s.statement = QStringLiteral("select * from jxc_yhzh order by id");
    s.columns = {GridColumn::text(QStringLiteral("yh_sn"), QStringLiteral("编号"), 80),
                 GridColumn::text(QStringLiteral("yh_type"), QStringLiteral("账户类型"), 120),
                 GridColumn::text(QStringLiteral("yh_name"), QStringLiteral("账户名称"), 140),
                 GridColumn::amount(QStringLiteral("yh_zje"), QStringLiteral("期初金额"), 110),
                 GridColumn::text(QStringLiteral("yh_note"), QStringLiteral("备注"))};
    s.footer = {FooterCell::caption(QStringLiteral("yh_sn"), QStringLiteral("合计：")),
                FooterCell::count(QStringLiteral("yh_type"))};
    s.fillWidth = true;
    s.buttons = {ListButton::of(ListCommand::Add), ListButton::of(ListCommand::Modify),
                 ListButton::of(ListCommand::Delete), ListButton::of(ListCommand::Exit),
                 ListButton::custom(QStringLiteral("期初金额"), QStringLiteral("btnQcje"), [this] { btnQcjeClick(); })};
    // The cash account is refused, then the delete is asked; the account's use is not
    // looked up (journal rows keep the name).
    s.remove.order = {DeleteStep::Check, DeleteStep::Confirm};
    // The check and the run both receive the id as a string.
    s.remove.keyField = QStringLiteral("id");
    // The name is looked up by id, because the cash rule depends on the name and not on the id.
    s.remove.check = [](Database& db, const QString& id) {
        return isCashAccount(db.queryScalar(QStringLiteral("select yh_name from jxc_yhzh where id=?"), {id}))
                   ? QStringLiteral("“现金”不能删除！")
                   : QString();
    };
    s.remove.confirmText = QStringLiteral("您确定要删除该银行账户吗！");
    // A false result from deleteBankAccount is shown with the same cash-account message as the
    // check.
    s.remove.run = [](Database& db, const QString& id) {
        return deleteBankAccount(db, id.toLongLong()) ? QString() : QStringLiteral("“现金”不能删除！");
    };
    s.size = QSize(720, 420);
    build(s);
}

void TF_Yhzh::addRow()
{
    addThrough(QStringLiteral("TF_Yhzh_Add"), QStringLiteral("yh_sn"));
}

void TF_Yhzh::modifyRow(int row)
{
    // The cash account is refused before the modify dialog is looked up.
    if (isCashAccount(grid()->value(row, QStringLiteral("yh_name")).toString())) {
        showInfo(QStringLiteral("“现金”不能修改！"), this);
        return;
    }
    modifyThrough(QStringLiteral("TF_Yhzh_Modi"), row);
}

void TF_Yhzh::btnQcjeClick()
{
    // With an empty list the button does nothing.
    if (grid()->rowCount() == 0)
        return;
    const int row = grid()->currentRow();
    const qint64 id = grid()->value(row, QStringLiteral("id")).toLongLong();
    const QString name = grid()->value(row, QStringLiteral("yh_name")).toString();
    bool hasJournal = false;
    // If the journal lookup fails, guarded returns false and no dialog opens.
    if (!guarded([&] { hasJournal = bankAccountHasJournal(F_DataModule->db(), name); }))
        return;
    if (hasJournal) {
        showInfo(HasJournalMessage, this);
        return;
    }
    // The registry may return no dialog; then nothing happens.
    auto* dlg = WindowRegistry::instance().get<TF_Yhzh_Qcjz>(QStringLiteral("TF_Yhzh_Qcjz"));
    if (!dlg)
        return;
    // The account is set before execModal because formShow reads name_ when the dialog is shown.
    dlg->setAccount(id, name);
    if (execModal(dlg) != QDialog::Accepted)
        return;
    // Reopening at the id keeps the same account current after its balance changed.
    reopenAt(QStringLiteral("id"), id);
}

// ---------------------------------------------------------------------------

BankAccountDialog::BankAccountDialog(Mode mode, QWidget* parent)
    : ListEntryDialog(mode, mode == Mode::Add ? QStringLiteral("TF_Yhzh_Add") : QStringLiteral("TF_Yhzh_Modi"),
                      mode == Mode::Add ? QStringLiteral("增加银行账户") : QStringLiteral("修改银行账户"), parent)
{
    ttype_ = addLabelledBox(form(), 0, QStringLiteral("账户类型："), QStringLiteral("ttype"), 32, this);
    tname_ = addLabelledBox(form(), 1, QStringLiteral("账户名称："), QStringLiteral("tname"), 16, this);
    form()->addWidget(new QLabel(QStringLiteral("期初余额："), this), 2, 0);
    tzje_ = new MoneyEdit(2, 10, fmt::Amount, this);
    tzje_->setObjectName(QStringLiteral("tzje"));
    form()->addWidget(tzje_, 2, 1);
    tnote_ = addLabelledBox(form(), 3, QStringLiteral("备        注："), QStringLiteral("tnote"), 64, this);
    addButtons(QStringLiteral("保存(F5)"), QStringLiteral("btnOk"), [this] { saveValue(); });
}

BankAccountInput BankAccountDialog::input() const
{
    return {ttype_->text(), tname_->text(), tzje_->value(), tnote_->text()};
}

void BankAccountDialog::setInput(const BankAccountInput& in)
{
    ttype_->setText(in.type);
    tname_->setText(in.name);
    tzje_->setValue(in.balance);
    tnote_->setText(in.note);
}

void BankAccountDialog::formShow()
{
    // Every field is cleared first, so Add starts blank and a Modify whose row cannot be read also
    // shows blanks.
    setInput({});
    if (mode() == Mode::Modify) {
        const QVariantMap r = readRow(QStringLiteral("jxc_yhzh"));
        if (!r.isEmpty())
            setInput({r.value(QStringLiteral("yh_type")).toString(), r.value(QStringLiteral("yh_name")).toString(),
                      Money::fromVariant(r.value(QStringLiteral("yh_zje"))), r.value(QStringLiteral("yh_note")).toString()});
    }
    ttype_->setFocus();
}

void BankAccountDialog::saveValue()
{
    const BankAccountInput in = input();
    // The name is checked before the type, so if both are empty, only the name message appears.
    if (in.name.trimmed().isEmpty()) {
        showInfo(QStringLiteral("账户名称必须填写！"), this);
        return;
    }
    if (in.type.trimmed().isEmpty()) {
        showInfo(QStringLiteral("账户类型必须填写！"), this);
        return;
    }
    // guardedValue gives no value when the write fails; the dialog then stays open with the input.
    const std::optional<BankAccountSave> result = guardedValue([&] {
        Database& db = F_DataModule->db();
        // Add writes the new code into savedCode_; Modify updates the row with the dialog's id().
        return mode() == Mode::Add ? addBankAccount(db, in, &savedCode_) : updateBankAccount(db, id(), in);
    });
    if (!result)
        return;
    // Any result other than Done is shown as its message, and the dialog stays open.
    if (*result != BankAccountSave::Done) {
        showInfo(bankAccountSaveMessage(*result), this);
        return;
    }
    accept();
}

// ---------------------------------------------------------------------------

TF_Yhzh_Qcjz::TF_Yhzh_Qcjz(QWidget* parent)
    : TFDialog(parent)
{
    setObjectName(QStringLiteral("TF_Yhzh_Qcjz"));
    setWindowTitle(QStringLiteral("期初金额"));
    auto* root = new QVBoxLayout(this);
    auto* form = new QGridLayout;
    form->addWidget(new QLabel(QStringLiteral("银行账户："), this), 0, 0);
    yhzh_ = new QLabel(this);
    yhzh_->setObjectName(QStringLiteral("yhzh"));
    form->addWidget(yhzh_, 0, 1);
    form->addWidget(new QLabel(QStringLiteral("期初金额："), this), 1, 0);
    tfyje_ = new MoneyEdit(2, 10, fmt::Amount, this);
    tfyje_->setObjectName(QStringLiteral("tfyje"));
    form->addWidget(tfyje_, 1, 1);
    root->addLayout(form);
    addSaveExitButtons(root, QStringLiteral("确定(F5)"), QStringLiteral("btnOk"), QStringLiteral("退出(Esc)"),
                       QStringLiteral("btnExit"), [this] { btnOkClick(); });
}

void TF_Yhzh_Qcjz::setAccount(qint64 id, const QString& name)
{
    id_ = id;
    name_ = name;
}

void TF_Yhzh_Qcjz::formShow()
{
    yhzh_->setText(name_);
    // The amount starts at zero each time the dialog is shown; it is not the account's current
    // balance.
    tfyje_->setValue(Money());
    tfyje_->setFocus();
}

void TF_Yhzh_Qcjz::btnOkClick()
{
    OpeningAmountSave result = OpeningAmountSave::Done;
    // The write reports HasJournal itself, and that is shown with the same message as the list's
    // check; a failed write returns without closing.
    if (!guarded([&] { result = setBankAccountOpeningAmount(F_DataModule->db(), id_, tfyje_->value()); }))
        return;
    if (result == OpeningAmountSave::HasJournal) {
        showInfo(HasJournalMessage, this);
        return;
    }
    accept();
}
