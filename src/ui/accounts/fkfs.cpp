/*
 * Handles payment methods: a list of them, a dialog to add one, and helpers that fill a settlement
 * dialog's method combo and register that combo to receive a pick. TF_Fkfs is a TF_MasterList set
 * up entirely by the spec built in its constructor. Adding a method goes through TF_Fkfs_Add. A
 * confirmed row sends its fk_name over PaymentMethodChannel to the combo registered under the tag
 * that pickTag returns. That combo's callback then refills it and selects the picked name.
 */
#include "ui/accounts/fkfs.h"

#include "logic/accounts/bank_accounts.h"
#include "logic/core/appstate.h"
#include "logic/core/handback.h"
#include "ui/blocks/combos.h"
#include "ui/blocks/typingfilter.h"
#include "ui/widgets/uiservices.h"
#include "ui/widgets/widgets.h"
#include "ui/widgets/windowregistry.h"

#include <QBoxLayout>
#include <QComboBox>
#include <QGridLayout>
#include <QLineEdit>
#include <QPushButton>

// Index 0 is always the add item, so the default is index 1 (the first method), or -1 when the
// table is empty. A non-empty name resets the index to -1 and takes the first exact match from
// index 1 on. For example, with [add, 现金, 转账], "转账" selects 2, "" selects 1, and an unknown name
// leaves nothing selected.
void refillPaymentMethodCombo(QComboBox* combo, const QString& select)
{
    fillCxComboBoxKeyed(F_DataModule->db(), combo, QStringLiteral("jxc_fkfs"), QStringLiteral("fk_name"),
                        QStringLiteral("fk_sn"), QStringLiteral("id"), AddPaymentMethodItem);
    int index = combo->count() > 1 ? 1 : -1;
    if (!select.isEmpty()) {
        index = -1;
        for (int i = 1; i < combo->count() && index < 0; ++i) {
            if (combo->itemText(i) == select)
                index = i;
        }
    }
    combo->setCurrentIndex(index);
}

// Each pick reaching this tag refills the combo and selects the picked name. Errors from the
// refill are contained by runGuarded, not passed back to the list.
void registerPaymentMethodCombo(const QString& tag, QComboBox* combo)
{
    handback::setTarget(PaymentMethodChannel, tag, combo, {{}, [combo](const QString& name) {
                            runGuarded([&] { refillPaymentMethodCombo(combo, name); }, combo);
                        }});
}

// ---------------------------------------------------------------------------

TF_Fkfs::TF_Fkfs(QWidget* parent)
    : TF_MasterList(parent)
{
    MasterListSpec s;
    s.className = QStringLiteral("TF_Fkfs");
    s.caption = QStringLiteral("付款方式");
    s.queryName = QStringLiteral("Q_Fkfs");
    s.statement = QStringLiteral("select * from jxc_fkfs order by id");
    s.columns = {GridColumn::text(QStringLiteral("fk_sn"), QStringLiteral("编号"), 100),
                 GridColumn::text(QStringLiteral("fk_name"), QStringLiteral("付款方式"))};
    s.fillWidth = true;
    s.buttons = {ListButton::of(ListCommand::Add), ListButton::of(ListCommand::Delete),
                 ListButton::of(ListCommand::Exit)};
    // A method's use is not looked up: payment rows keep the name they were saved with.
    s.remove.order = {DeleteStep::Confirm};
    // fk_sn is both the grid field that identifies the row and the table column the delete matches
    // on.
    s.remove.keyField = QStringLiteral("fk_sn");
    s.remove.confirmText = QStringLiteral("您确定要删除该单位信息吗！");
    s.remove.table = QStringLiteral("jxc_fkfs");
    s.remove.keyColumn = QStringLiteral("fk_sn");
    // A confirmed row hands its fk_name over PaymentMethodChannel, and a double click counts as
    // Confirm.
    s.pick = {PaymentMethodChannel, QStringLiteral("fk_name")};
    s.doubleClick = ListCommand::Confirm;
    s.size = QSize(420, 380);
    build(s);
}

void TF_Fkfs::addRow()
{
    addThrough(QStringLiteral("TF_Fkfs_Add"), QStringLiteral("fk_sn"));
}

// HandoffCaller is read at the moment of the pick. Any value other than "fk" or "sk", including
// empty, yields an empty tag, so nothing is written back.
QString TF_Fkfs::pickTag() const
{
    const QString tag = HandoffCaller;
    return tag == QLatin1String("fk") || tag == QLatin1String("sk") ? tag : QString();
}

// ---------------------------------------------------------------------------

TF_Fkfs_Add::TF_Fkfs_Add(QWidget* parent)
    : ListEntryDialog(Mode::Add, QStringLiteral("TF_Fkfs_Add"), QStringLiteral("增加付款方式"), parent)
{
    tname_ = addLabelledBox(form(), 0, QStringLiteral("付款方式："), QStringLiteral("tname"), 32, this);
    installTypingFilter(tname_);
    addButtons(QStringLiteral("保存(F5)"), QStringLiteral("btnSave"), [this] { saveValue(); });
    // No set-up at showing: the name typed last stays in the box.
}

void TF_Fkfs_Add::saveValue()
{
    // Only a blank or whitespace-only name is rejected; the untrimmed text is what gets saved.
    if (tname_->text().trimmed().isEmpty()) {
        showInfo(QStringLiteral("付款方式必须填写！"), this);
        return;
    }
    // The returned code is kept in savedCode_. The dialog is accepted only when the insert did not
    // fail, so on an error it stays open with the name still typed.
    if (guarded([this] { savedCode_ = addPaymentMethod(F_DataModule->db(), tname_->text()); }))
        accept();
}
