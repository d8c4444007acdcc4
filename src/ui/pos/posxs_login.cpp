/*
 * Implements the supervisor check. On show, the dialog lists candidate supervisors from the
 * database and clears the password. On OK, it derives the required right from the window caption
 * and asks supervisorAuthorises to check the name, password and right together. On success it
 * stores the name in the global SupervisorName and accepts. A wrong password, an empty name or an
 * unknown caption all show the same message and refocus an emptied password box.
 */
#include "ui/pos/posxs_login.h"

#include "logic/core/appstate.h"
#include "logic/core/datamodule.h"
#include "logic/pos/till_supervisor.h"
#include "ui/widgets/uiservices.h"
#include "ui/widgets/widgets.h"

#include <QBoxLayout>
#include <QComboBox>
#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>

TF_Posxs_Login::TF_Posxs_Login(QWidget* parent)
    : TFDialog(parent)
{
    setObjectName(QStringLiteral("TF_Posxs_Login"));
    setWindowTitle(QStringLiteral("柜长授权"));
    auto* root = new QVBoxLayout(this);
    auto* form = new QGridLayout;
    comAdmin_ = new QComboBox(this);
    comAdmin_->setObjectName(QStringLiteral("comAdmin"));
    comAdmin_->setMinimumWidth(160);
    form->addWidget(new QLabel(QStringLiteral("柜长："), this), 0, 0);
    form->addWidget(comAdmin_, 0, 1);
    tpwd_ = makePasswordBox(QStringLiteral("tpwd"), 32, this);
    form->addWidget(new QLabel(QStringLiteral("密码："), this), 1, 0);
    form->addWidget(tpwd_, 1, 1);
    root->addLayout(form);
    addSaveExitButtons(root, QStringLiteral("确定(F5)"), QStringLiteral("btnOK"), QStringLiteral("取消(Esc)"),
                       QStringLiteral("btnCancel"), [this] { btnOKClick(); });
}

std::optional<Command> TF_Posxs_Login::rightForCaption(const QString& caption)
{
    // Matching is by prefix, so 退货-柜长授权 gives the return right; any other caption gives nullopt,
    // which makes every check in btnOKClick fail.
    if (caption.startsWith(QStringLiteral("退货")))
        return Command::CustomerReturn;
    if (caption.startsWith(QStringLiteral("入款")) || caption.startsWith(QStringLiteral("出款")))
        return Command::CashierCashInOut;
    return std::nullopt;
}

void TF_Posxs_Login::formShow()
{
    FormActivate();
}

void TF_Posxs_Login::FormActivate()
{
    comAdmin_->clear();
    runGuarded([this] { comAdmin_->addItems(supervisorCandidates(F_DataModule->db())); }, this);
    // An empty candidate list leaves no selection (-1), so currentText is empty and OK cannot
    // pass.
    comAdmin_->setCurrentIndex(comAdmin_->count() > 0 ? 0 : -1);
    tpwd_->clear();
    tpwd_->setFocus();
}

void TF_Posxs_Login::btnOKClick()
{
    const QString name = comAdmin_->currentText();
    const std::optional<Command> right = rightForCaption(windowTitle());
    bool ok = false;
    if (!guarded([&] {
            // Because of short-circuit evaluation, the database is asked only when there is a name
            // and a known right; if guarded reports failure, the method returns without the
            // message and the dialog stays open.
            ok = !name.isEmpty() && right && supervisorAuthorises(F_DataModule->db(), name, tpwd_->text(), *right);
        }))
        return;
    if (!ok) {
        showInfo(QStringLiteral("用户密码不正确，请重新输入！"), this);
        tpwd_->clear();
        tpwd_->setFocus();
        return;
    }
    // SupervisorName is written only here, after a successful check.
    SupervisorName = name;
    accept();
}

void TF_Posxs_Login::keyPressEvent(QKeyEvent* e)
{
    // Return and Enter confirm from any field, including the password box, and do not reach
    // TFDialog.
    if (e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter) {
        btnOKClick();
        return;
    }
    TFDialog::keyPressEvent(e);
}
