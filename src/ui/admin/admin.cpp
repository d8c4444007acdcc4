/*
 * Maintains operators: the list TF_Admin with copy and paste in its menu, and add and modify
 * dialogs that share OperatorDialog. The list runs operator checks before modifying or deleting,
 * and operatorResultText turns each OperatorResult into the message shown. Copy stores a row in
 * copy_ and enables paste; paste writes a new operator from it and reopens the list on the new
 * code. Both dialogs check the input in OperatorDialog::saveValue, then call their own save, which
 * adds or updates the operator.
 */
#include "ui/admin/admin.h"

#include "ui/blocks/combos.h"
#include "ui/widgets/uiservices.h"
#include "ui/widgets/windowregistry.h"
#include "ui/widgets/widgets.h"

#include <QAction>
#include <QBoxLayout>
#include <QComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QRegularExpressionValidator>

TF_Admin::TF_Admin(QWidget* parent)
    : TF_MasterList(parent)
{
    MasterListSpec s;
    s.className = QStringLiteral("TF_Admin");
    s.caption = QStringLiteral("操作员设置");
    s.queryName = QStringLiteral("Q_Admin");
    s.statement = OperatorsStatement;
    s.columns = {GridColumn::text(QStringLiteral("a_sn"), QStringLiteral("编号")),
                 GridColumn::text(QStringLiteral("a_name"), QStringLiteral("用户名称")),
                 GridColumn::text(QStringLiteral("r_name"), QStringLiteral("所属角色")),
                 GridColumn::amountDoc(QStringLiteral("a_zreoje"), QStringLiteral("最多抹零金额"))};
    s.footer = {FooterCell::captionCount(QStringLiteral("a_sn"), QStringLiteral("数量："))};
    s.fillWidth = true;
    s.quick.label = QStringLiteral("请输入操作员的相关信息进行查询：");
    s.quick.fields = {QStringLiteral("a_name"), QStringLiteral("a_sn")};
    // The quick search looks in the name and the code, with sanitize switched on.
    s.quick.sanitize = true;
    s.buttons = {ListButton::of(ListCommand::Add), ListButton::of(ListCommand::Modify),
                 ListButton::of(ListCommand::Delete),
                 ListButton::of(ListCommand::Exit)};
    s.menu = {MenuEntry::of(ListCommand::Add, QStringLiteral("增加(&V)"), QStringLiteral("N_Add")),
              MenuEntry::of(ListCommand::Modify, QStringLiteral("修改(&W)"), QStringLiteral("N_Modi")),
              MenuEntry::of(ListCommand::Delete, QStringLiteral("删除(&X)"), QStringLiteral("N_Dele")),
              MenuEntry::separator(),
              MenuEntry::custom(QStringLiteral("复制操作员(&Y)"), QStringLiteral("N_Copy"), [this] { copyOperator(); }),
              MenuEntry::custom(QStringLiteral("粘贴操作员(&Z)"), QStringLiteral("N_Paste"),
                                [this] { pasteOperator(); })};
    // The checks, then the question; the delete checks again before it writes.
    s.remove.order = {DeleteStep::Check, DeleteStep::Confirm};
    s.remove.keyField = QStringLiteral("a_sn");
    // deleteStep pairs the check with operatorResultText, so a refusal is shown as its message.
    s.remove.check = deleteStep(&checkOperatorDelete, &operatorResultText);
    s.remove.confirmText = QStringLiteral("您确定要删除当前操作员吗！");
    s.remove.run = deleteStep(&::deleteOperator, &operatorResultText);
    // A double click on a row does the same as Modify.
    s.doubleClick = ListCommand::Modify;
    s.size = QSize(640, 440);
    build(s);
    // build creates the popup menu, so the paste action can only be found after it; paste stays
    // off until something is copied.
    pasteAction_ = popupMenu()->findChild<QAction*>(QStringLiteral("N_Paste"));
    pasteAction_->setEnabled(false);
}

void TF_Admin::shown()
{
    // Each showing forgets an earlier copy, so a paste cannot use a row copied while the list was
    // last open.
    copyFlag_ = false;
    pasteAction_->setEnabled(false);
}

void TF_Admin::aboutToShowMenu()
{
    // The paste item is enabled only while copyFlag_ is set.
    pasteAction_->setEnabled(copyFlag_);
}

void TF_Admin::addRow()
{
    auto* dlg = WindowRegistry::instance().get<TF_Admin_Add>(QStringLiteral("TF_Admin_Add"));
    // On acceptance the list reopens on the code the add dialog saved.
    if (dlg && execModal(dlg) == QDialog::Accepted)
        reopenAt(QStringLiteral("a_sn"), dlg->savedCode());
}

void TF_Admin::modifyRow(int row)
{
    const qint64 id = grid()->value(row, QStringLiteral("id")).toLongLong();
    const QString code = grid()->value(row, QStringLiteral("a_sn")).toString();
    OperatorResult check = OperatorResult::Done;
    // The modify check runs before the dialog is fetched; a failed check or any result other than
    // Done stops here.
    if (!guarded([&] { check = checkOperatorModify(F_DataModule->db(), id); }))
        return;
    if (check != OperatorResult::Done) {
        showInfo(operatorResultText(check), this);
        return;
    }
    auto* dlg = WindowRegistry::instance().get<TF_Admin_Modi>(QStringLiteral("TF_Admin_Modi"));
    if (!dlg)
        return;
    dlg->setId(id);
    // The code was read before the edit, so the same operator stays current after the reopen.
    if (execModal(dlg) == QDialog::Accepted)
        reopenAt(QStringLiteral("a_sn"), code);
}

void TF_Admin::copyOperator()
{
    if (grid()->rowCount() == 0)
        return;
    const int row = grid()->currentRow();
    // copy_ holds the name, the role key, the password as the grid shows it, and the round-off
    // amount.
    copy_ = copyOfOperator(grid()->value(row, QStringLiteral("a_name")).toString(),
                           grid()->value(row, QStringLiteral("r_sn")).toString(),
                           grid()->value(row, QStringLiteral("a_pwd")).toString(),
                           Money::fromVariant(grid()->value(row, QStringLiteral("a_zreoje"))));
    copyFlag_ = true;
    pasteAction_->setEnabled(true);
}

void TF_Admin::pasteOperator()
{
    if (!copyFlag_)
        return;
    OperatorResult result = OperatorResult::Done;
    QString code;
    // The leading :: calls the free function, not this member of the same name; the new operator's
    // code is written into code.
    if (!guarded([&] { result = ::pasteOperator(F_DataModule->db(), copy_, &code); }))
        return;
    if (result != OperatorResult::Done) {
        showInfo(operatorResultText(result), this);
        return;
    }
    reopenAt(QStringLiteral("a_sn"), code);
}

// ---------------------------------------------------------------------------

OperatorDialog::OperatorDialog(const QString& className, const QString& caption, QWidget* parent)
    : TFDialog(parent)
{
    setObjectName(className);
    setWindowTitle(caption);

    auto* group = new QGroupBox(QStringLiteral("操作员信息"), this);
    group->setObjectName(QStringLiteral("RzGroupBox1"));
    auto* form = new QFormLayout(group);
    tname = new QLineEdit(group);
    tname->setObjectName(QStringLiteral("tname"));
    // The name takes any character; only the search boxes and the role name refuse signs.
    setCharacterLimit(tname, 16);
    comRole = new QComboBox(group);
    comRole->setObjectName(QStringLiteral("comRole"));
    comRole->setEditable(false);
    tpwd = makePasswordBox(QStringLiteral("tpwd"), 16, group);
    tpwd2 = makePasswordBox(QStringLiteral("tpwd2"), 16, group);
    tzreoje = new QLineEdit(group);
    tzreoje->setObjectName(QStringLiteral("tzreoje"));
    tzreoje->setMaxLength(6);
    tzreoje->setAlignment(Qt::AlignRight);
    // Up to six digits with an optional point and up to two decimals; with max length 6, "12.5" is
    // taken but "123456.7" is too long.
    tzreoje->setValidator(
        new QRegularExpressionValidator(QRegularExpression(QStringLiteral("^\\d{0,6}(\\.\\d{0,2})?$")), tzreoje));
    form->addRow(QStringLiteral("用户名称："), tname);
    form->addRow(QStringLiteral("所属角色："), comRole);
    form->addRow(QStringLiteral("用户密码："), tpwd);
    form->addRow(QStringLiteral("验证密码："), tpwd2);
    form->addRow(QStringLiteral("抹零金额："), tzreoje);

    auto* root = new QVBoxLayout(this);
    root->addWidget(group);
    addSaveExitButtons(root, QStringLiteral("确定(F5)"), QStringLiteral("btnOK"), QStringLiteral("取消(Esc)"),
                       QStringLiteral("btnCancel"), [this] { saveValue(); });
    setFixedWidth(340);
}


void OperatorDialog::fillRoles()
{
    guarded([this] {
        // The roles are keyed by r_sn, so saving reads the key and Modify finds the role by key.
        fillComboBoxKeyed(F_DataModule->db(), comRole, QStringLiteral("jxc_role"), QStringLiteral("r_name"),
                          QStringLiteral("r_sn"), QStringLiteral("id"));
    });
}

void OperatorDialog::saveValue()
{
    // The checks run in order: the name, then the two passwords, then the role; the first failure
    // is the only message shown.
    if (tname->text().trimmed().isEmpty()) {
        showInfo(operatorResultText(OperatorResult::NameEmpty), this);
        return;
    }
    const QString password = tpwd->text().trimmed();
    // Both passwords are compared after trimming, so leading or trailing spaces do not count.
    if (password != tpwd2->text().trimmed()) {
        showInfo(QStringLiteral("两次密码输入不一致！"), this);
        return;
    }
    if (comRole->currentIndex() < 0) {
        showInfo(QStringLiteral("所属角色必须选择！"), this);
        return;
    }
    OperatorInput in;
    in.name = tname->text();
    in.roleSn = currentComboBoxKey(comRole);
    // Text that cannot be parsed, or an empty box, gives 0; the value is rounded to two decimals.
    in.roundOff = Money::parse(tzreoje->text()).value_or(Money(0)).rounded(2);
    // An empty password leaves in.password unset when emptyPasswordKeeps() is true; otherwise it
    // is set to the stored form of the trimmed text.
    if (!(password.isEmpty() && emptyPasswordKeeps()))
        in.password = storedPasswordForm(password);
    acceptWhenDone(this, save(in), &operatorResultText);
}

// ---------------------------------------------------------------------------

TF_Admin_Add::TF_Admin_Add(QWidget* parent)
    : OperatorDialog(QStringLiteral("TF_Admin_Add"), QStringLiteral("增加操作员"), parent)
{
}

void TF_Admin_Add::formShow()
{
    // The code is cleared at each showing, so a cancelled add leaves no earlier code for the list
    // to reopen on.
    savedCode_.clear();
    fillRoles();
    tname->clear();
    tpwd->clear();
    tpwd2->clear();
    tzreoje->setText(QStringLiteral("0"));
    // The first role is chosen; with no roles nothing is chosen, and saving then refuses.
    comRole->setCurrentIndex(comRole->count() > 0 ? 0 : -1);
    tname->setFocus();
}

std::optional<OperatorResult> TF_Admin_Add::save(const OperatorInput& in)
{
    // addOperator writes the new operator's code into savedCode_, which the list reads after
    // acceptance.
    return guardedValue([&] { return addOperator(F_DataModule->db(), in, &savedCode_); });
}

// ---------------------------------------------------------------------------

TF_Admin_Modi::TF_Admin_Modi(QWidget* parent)
    : OperatorDialog(QStringLiteral("TF_Admin_Modi"), QStringLiteral("修改操作员"), parent)
{
}

void TF_Admin_Modi::formShow()
{
    // The roles are filled before the stored role is looked up among them.
    fillRoles();
    QVariantList row;
    guarded([&] {
        // If the read fails, row stays empty and the fields below are shown blank.
        row = F_DataModule->db().queryRow(QStringLiteral("select a_name,r_sn,a_zreoje from jxc_admin where id=?"), {id_});
    });
    tname->setText(row.value(0).toString());
    // The role by its key: two roles may bear the same name.
    comRole->setCurrentIndex(findComboBoxKey(comRole, row.value(1).toString()));
    tzreoje->setText(Money::fromVariant(row.value(2)).rounded(2).toString());
    // A stored password is never shown; empty boxes keep it.
    tpwd->clear();
    tpwd2->clear();
    tname->setFocus();
}

std::optional<OperatorResult> TF_Admin_Modi::save(const OperatorInput& in)
{
    return guardedValue([&] { return updateOperator(F_DataModule->db(), id_, in); });
}
