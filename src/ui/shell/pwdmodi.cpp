/*
 * Changes the password of the operator named by CurrentOperatorName. formShow puts the name in the
 * label and empties the three boxes. btnOKClick first checks that the two new entries agree, then
 * verifies the current password and stores the new one with the passwords helpers. Each database
 * step runs under guarded; a failure ends the attempt and leaves the dialog open with what was
 * typed.
 */
#include "ui/shell/pwdmodi.h"

#include "logic/core/appstate.h"
#include "logic/core/datamodule.h"
#include "logic/core/passwords.h"
#include "ui/blocks/typingfilter.h"
#include "ui/widgets/uiservices.h"
#include "ui/widgets/widgets.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

TF_PwdModi::TF_PwdModi(QWidget* parent)
    : TFDialog(parent)
{
    setObjectName(QStringLiteral("TF_PwdModi"));
    setWindowTitle(QStringLiteral("修改密码"));

    aname = new QLabel(this);
    aname->setObjectName(QStringLiteral("aname"));
    tOldPwd = makePasswordBox(QStringLiteral("tOldPwd"), 32, this);
    tnewpwd = makePasswordBox(QStringLiteral("tnewpwd"), 32, this);
    tnewpwd2 = makePasswordBox(QStringLiteral("tnewpwd2"), 32, this);
    // The new password boxes swallow ! " # $ % & ' ( ) * + , - . / ? and @ while typing.
    installTypingFilter(tnewpwd);
    installTypingFilter(tnewpwd2);

    auto* form = new QFormLayout;
    form->addRow(QStringLiteral("操  作  员："), aname);
    form->addRow(QStringLiteral("当前密码："), tOldPwd);
    form->addRow(QStringLiteral("新 密  码："), tnewpwd);
    form->addRow(QStringLiteral("验证密码："), tnewpwd2);

    btnOK = new QPushButton(QStringLiteral("修改(F5)"), this);
    btnOK->setObjectName(QStringLiteral("btnOK"));
    btnExit = new QPushButton(QStringLiteral("退出(Esc)"), this);
    btnExit->setObjectName(QStringLiteral("btnExit"));
    connect(btnOK, &QPushButton::clicked, this, &TF_PwdModi::btnOKClick);
    connect(btnExit, &QPushButton::clicked, this, &TF_PwdModi::reject);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(btnOK);
    buttons->addWidget(btnExit);
    auto* root = new QVBoxLayout(this);
    root->setContentsMargins(20, 16, 20, 12);
    root->addLayout(form);
    root->addSpacing(8);
    root->addLayout(buttons);
    setFixedWidth(320);

    // F5 changes the password wherever the focus is, and so does Enter in the last box;
    // Esc closes without a change.
    setSaveKey([this] { btnOKClick(); });
}

void TF_PwdModi::formShow()
{
    aname->setText(CurrentOperatorName);
    tOldPwd->clear();
    tnewpwd->clear();
    tnewpwd2->clear();
    tOldPwd->setFocus();
}

void TF_PwdModi::btnOKClick()
{
    // The new entries are trimmed before they are compared and stored, but the current password is
    // checked as typed. For example, " abc" and "abc" count as the same new password.
    const QString newPwd = tnewpwd->text().trimmed();
    const QString again = tnewpwd2->text().trimmed();
    // This check runs before any database access. Two empty boxes match, so it lets an empty new
    // password through.
    if (newPwd != again) {
        showInfo(QStringLiteral("新密码和验证密码不一致，不能修改密码！"), this);
        return;
    }
    Database& db = F_DataModule->db();
    // The name comes from the label set in formShow, so it is the operator current when the dialog
    // was shown.
    const QString name = aname->text();
    bool current = false;
    // guarded returning false means the check itself failed; return at once, without the
    // wrong-password notice.
    if (!guarded([&] { current = verifyOperatorPassword(db, name, tOldPwd->text()); }))
        return;
    if (!current) {
        showInfo(QStringLiteral("当前密码错误，不能修改密码！"), this);
        return;
    }
    if (!guarded([&] { setOperatorPassword(db, name, newPwd); }))
        return;
    showInfo(QStringLiteral("密码修改成功！"), this);
    // The dialog closes only after the new password is stored and the notice is shown.
    accept();
}
