/*
 * Fills handler and account combos from the user and account tables, builds toolbar rows, period
 * rows and form boxes, and implements MoneyEntryDialog. The dialog places labelled rows on a grid
 * in the order they are added and keeps pointers to the amount, handler, note and account boxes.
 * Those pointers are used at each showing (refill, clear, focus), by saveEntry and by the voucher
 * print. A dialog must add its amount row before it is shown or prints, since the amount box is
 * used without a null check.
 */
#include "ui/accounts/accountforms.h"

#include "logic/core/appstate.h"
#include "logic/core/datamodule.h"
#include "ui/blocks/combos.h"
#include "ui/blocks/typingfilter.h"
#include "ui/widgets/displayformat.h"
#include "ui/widgets/keypreview.h"
#include "ui/widgets/moneyedit.h"
#include "ui/widgets/uiservices.h"
#include "ui/widgets/widgets.h"

#include <QBoxLayout>
#include <QComboBox>
#include <QDateEdit>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

void refillHandlerCombo(QComboBox* combo, const QString& firstItem)
{
    Database& db = F_DataModule->db();
    const QString where = QStringLiteral("where u_name<>?");
    // The empty name is bound as a parameter, so employees with a blank u_name never appear.
    const SqlParams params = {QString(QLatin1String(""))};
    // With no first item the plain fill is used; otherwise the first item goes before the
    // employees.
    if (firstItem.isEmpty())
        fillCxComboBoxKeyedWhere(db, combo, QStringLiteral("jxc_user"), QStringLiteral("u_name"),
                                 QStringLiteral("u_sn"), QStringLiteral("id"), where, params, QString());
    else
        fillCxComboBoxKeyedWhereFirst(db, combo, QStringLiteral("jxc_user"), QStringLiteral("u_name"),
                                      QStringLiteral("u_sn"), QStringLiteral("id"), where, params, firstItem);
    // Selects the first item, or nothing (-1) when the table gave no rows.
    combo->setCurrentIndex(combo->count() > 0 ? 0 : -1);
}

void refillCashAccountCombo(QComboBox* combo)
{
    fillCxComboBoxKeyed(F_DataModule->db(), combo, QStringLiteral("jxc_yhzh"), QStringLiteral("yh_name"),
                        QStringLiteral("yh_sn"), QStringLiteral("id"), QString());
    combo->setCurrentIndex(combo->count() > 0 ? 0 : -1);
}

QList<QPushButton*> addToolbar(QBoxLayout* root, QDialog* window, const QList<ToolbarButton>& buttons)
{
    auto* bar = new QHBoxLayout;
    QList<QPushButton*> made;
    for (const ToolbarButton& b : buttons) {
        auto* button = makeButton(b.caption, b.objectName, window);
        // A button without a command is left unconnected for the window to wire up itself.
        if (b.run)
            QObject::connect(button, &QPushButton::clicked, window, [run = b.run] { run(); });
        bar->addWidget(button);
        made << button;
    }
    auto* exit = makeButton(QStringLiteral("退出"), QStringLiteral("btn_Exit"), window);
    QObject::connect(exit, &QPushButton::clicked, window, &QDialog::reject);
    bar->addWidget(exit);
    made << exit;
    // The stretch after the buttons keeps the toolbar left-aligned.
    bar->addStretch();
    root->addLayout(bar);
    return made;
}

PeriodBoxes addQueryPeriod(QHBoxLayout* row, QWidget* parent, const std::function<void()>& search)
{
    row->addWidget(new QLabel(QStringLiteral("查询日期："), parent));
    const PeriodBoxes p = addPeriodBoxes(row, parent, search);
    row->addSpacing(12);
    return p;
}

QString PrintPeriod::heading() const
{
    return QStringLiteral("统计日期：") + date1 + QStringLiteral(" 至 ") + date2;
}

QVariantMap PrintPeriod::variables() const
{
    return {{QStringLiteral("date1"), date1}, {QStringLiteral("date2"), date2}};
}

PrintPeriod printPeriod(const QDateEdit* from, const QDateEdit* to)
{
    // Both dates in the yyyy-MM-dd form, the same form heading() and variables() pass on.
    return {from->date().toString(QStringLiteral("yyyy-MM-dd")), to->date().toString(QStringLiteral("yyyy-MM-dd"))};
}

QComboBox* formCombo(const QString& objectName, QWidget* parent)
{
    auto* c = new QComboBox(parent);
    c->setObjectName(objectName);
    c->setMinimumWidth(150);
    return c;
}

MoneyEdit* formAmountBox(QWidget* parent)
{
    auto* e = new MoneyEdit(2, 10, fmt::Amount, parent);
    e->setObjectName(QStringLiteral("tje"));
    return e;
}

QLineEdit* formNoteBox(int characters, QWidget* parent)
{
    auto* e = new QLineEdit(parent);
    e->setObjectName(QStringLiteral("tnote"));
    setCharacterLimit(e, characters);
    installTypingFilter(e);
    return e;
}

// ---------------------------------------------------------------------------

MoneyEntryDialog::MoneyEntryDialog(const QString& className, const QString& caption, QWidget* parent)
    : TFDialog(parent)
{
    setObjectName(className);
    setWindowTitle(caption);
    root_ = new QVBoxLayout(this);
    form_ = new QGridLayout;
    root_->addLayout(form_);
}

int MoneyEntryDialog::addLabel(const QString& label)
{
    // Post-increment: the first label takes grid row 0 and the next row 1; each label sits in
    // column 0 and its box in column 1.
    const int row = rows_++;
    form_->addWidget(new QLabel(label, this), row, 0);
    return row;
}

QComboBox* MoneyEntryDialog::addComboRow(const QString& label, const QString& objectName)
{
    const int row = addLabel(label);
    QComboBox* combo = formCombo(objectName, this);
    form_->addWidget(combo, row, 1);
    return combo;
}

QComboBox* MoneyEntryDialog::addAccountRow(const QString& label, const QString& objectName)
{
    QComboBox* combo = addComboRow(label, objectName);
    // Every account box is refilled at each showing; only the first one is named on the voucher.
    accounts_ << combo;
    return combo;
}

void MoneyEntryDialog::addAmountRow(const QString& label)
{
    const int row = addLabel(label);
    tje_ = formAmountBox(this);
    form_->addWidget(tje_, row, 1);
}

void MoneyEntryDialog::addHandlerRow(const QString& label)
{
    comUser_ = addComboRow(label, QStringLiteral("comUser"));
}

void MoneyEntryDialog::addNoteRow(const QString& label, int characters)
{
    const int row = addLabel(label);
    tnote_ = formNoteBox(characters, this);
    form_->addWidget(tnote_, row, 1);
}

void MoneyEntryDialog::addButtons(const std::function<void()>& save,
                                  const std::function<CashVoucherPrint()>& voucher, const QString& hint)
{
    if (!hint.isEmpty())
        root_->addWidget(new QLabel(hint, this));
    QList<QPushButton*> before;
    // Kept so that btnPrinClick and the F4 key both print the same voucher; without it neither the
    // print button nor F4 is added.
    voucher_ = voucher;
    if (voucher_) {
        auto* print = makeButton(QStringLiteral("打印(F4)"), QStringLiteral("btnPrin"), this);
        connect(print, &QPushButton::clicked, this, &MoneyEntryDialog::btnPrinClick);
        previewKeys(this, {{Qt::Key_F4, [this] { btnPrinClick(); }}});
        before << print;
    }
    // The print button, when present, goes before "增加(F5)" and "退出(Esc)" in the same row.
    addSaveExitButtons(root_, QStringLiteral("增加(F5)"), QStringLiteral("btnOK"), QStringLiteral("退出(Esc)"),
                       QStringLiteral("btnExit"), save, before);
}

void MoneyEntryDialog::formShow()
{
    // All refills run in one guarded call; the clearing and focusing below run whatever its
    // result.
    guarded([this] {
        for (QComboBox* account : std::as_const(accounts_))
            refillCashAccountCombo(account);
        if (comUser_)
            refillHandlerCombo(comUser_);
        refillBoxes();
    });
    if (tnote_)
        tnote_->clear();
    // Dereferenced unchecked: the amount row must already exist when the dialog is shown.
    tje_->setValue(Money());
    tje_->setFocus();
}

void MoneyEntryDialog::saveEntry(const std::function<QString()>& write, const QString& doneText)
{
    QString refusal;
    // On a failed write the dialog stays open with its input, as it does on a refusal.
    if (!guarded([&] { refusal = write(); }))
        return;
    if (!refusal.isEmpty()) {
        showInfo(refusal, this);
        return;
    }
    if (!doneText.isEmpty())
        showInfo(doneText, this);
    // The dialog closes only after a write with no refusal, once any done text has been shown.
    accept();
}

CashVoucherPrint MoneyEntryDialog::voucherOf(bool payment, const QString& itemName) const
{
    CashVoucherPrint v;
    v.payment = payment;
    v.itemName = itemName;
    // With no account row the voucher's account name stays ''.
    v.accountName = accounts_.isEmpty() ? QString() : accounts_.first()->currentText();
    v.note = tnote_ ? tnote_->text().trimmed() : QString();
    v.handlerName = comUser_ ? comUser_->currentText() : QString();
    v.operatorName = CurrentOperatorName;
    v.amount = tje_->value();
    return v;
}

void MoneyEntryDialog::btnPrinClick()
{
    // Guarded, so a failed print preview leaves the dialog and its input as they are.
    if (voucher_)
        guarded([this] { cashVoucherPrint(voucher_()).report().preview(this); });
}
