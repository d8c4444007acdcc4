/*
 * Builds a frameless, always-on-top lock screen sized to a lock picture, with the current
 * operator's name and a password box drawn over it. formShow re-locks it and clears the box at
 * each showing. btnOKClick checks the typed password against the database and sets unlocked_
 * before accepting. reject and closeEvent both consult unlocked_, so a correct password is the
 * only way this dialog closes.
 */
#include "ui/shell/xtsd.h"

#include "logic/core/appstate.h"
#include "logic/core/datamodule.h"
#include "logic/core/passwords.h"
#include "ui/widgets/uiservices.h"
#include "ui/widgets/widgets.h"

#include <QCloseEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPixmap>
#include <QPushButton>

TF_Xtsd::TF_Xtsd(QWidget* parent)
    : TFDialog(parent)
{
    setObjectName(QStringLiteral("TF_Xtsd"));
    setWindowFlags(Qt::Dialog | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint);
    const QPixmap picture(QStringLiteral(":/pictures/lock.png"));
    // If the picture resource fails to load, the dialog falls back to 420×220. The fixed
    // geometries below reach x 304 and y 207, so they still fit inside it.
    setFixedSize(picture.isNull() ? QSize(420, 220) : picture.size());

    Image1 = new QLabel(this);
    Image1->setObjectName(QStringLiteral("Image1"));
    Image1->setPixmap(picture);
    Image1->setGeometry(0, 0, width(), height());

    auto* caption = new QLabel(QStringLiteral("操作员："), this);
    caption->setGeometry(24, 150, 64, 24);
    caption->setStyleSheet(QStringLiteral("color: white; background: transparent;"));
    lAdmin = new QLabel(this);
    lAdmin->setObjectName(QStringLiteral("lAdmin"));
    lAdmin->setGeometry(88, 150, 180, 24);
    lAdmin->setStyleSheet(QStringLiteral("color: white; font-weight: bold; background: transparent;"));

    tpwd = makePasswordBox(QStringLiteral("tpwd"), 32, this);
    tpwd->setGeometry(24, 180, 170, 26);

    btnOK = new QPushButton(QStringLiteral("解    锁(F5)"), this);
    btnOK->setObjectName(QStringLiteral("btnOK"));
    btnOK->setGeometry(204, 179, 100, 28);
    connect(btnOK, &QPushButton::clicked, this, &TF_Xtsd::btnOKClick);
    // F5, and Enter in the password box, unlock.
    setSaveKey([this] { btnOKClick(); });
}

void TF_Xtsd::formShow()
{
    // The dialog can be shown again after an unlock. Without this reset, reject would let Esc
    // close the second showing.
    unlocked_ = false;
    lAdmin->setText(CurrentOperatorName);
    tpwd->clear();
    tpwd->setFocus();
}

void TF_Xtsd::btnOKClick()
{
    bool ok = false;
    // If runGuarded reports a failure, the method stops here and the screen stays locked. ok is
    // only read when the check actually ran.
    if (!runGuarded([&] { ok = verifyOperatorPassword(F_DataModule->db(), CurrentOperatorName, tpwd->text()); }, this))
        return;
    if (!ok) {
        showInfo(QStringLiteral("用户密码错误，请重新输入！"), this);
        tpwd->clear();
        tpwd->setFocus();
        return;
    }
    // Set before accept() so that reject and closeEvent, which refuse to close while this is
    // false, no longer hold the dialog open.
    unlocked_ = true;
    accept();
}

void TF_Xtsd::reject()
{
    // Esc and every other way of closing are ignored while the screen is locked.
    if (unlocked_)
        TFDialog::reject();
}

void TF_Xtsd::closeEvent(QCloseEvent* event)
{
    // Ignoring the event keeps window-system close requests, such as a keyboard shortcut, from
    // closing the locked screen.
    if (!unlocked_)
        event->ignore();
    else
        TFDialog::closeEvent(event);
}
