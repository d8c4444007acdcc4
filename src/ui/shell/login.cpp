/*
 * Builds the operator log-in dialog: a name list filled from the operator table, a password box,
 * and an account-set panel that stays hidden. Each showing refills the names and clears the
 * password. OK checks the password against the database, stores operator and role in the
 * application state, logs the entry and accepts. Cancel rejects, and sets the close flag to "1"
 * only during an operator switch.
 */
#include "ui/shell/login.h"

#include "logic/core/appstate.h"
#include "ui/blocks/combos.h"
#include "logic/core/datamodule.h"
#include "logic/core/dbbackup.h"
#include "logic/core/oplog.h"
#include "logic/core/passwords.h"
#include "ui/widgets/keypreview.h"
#include "ui/widgets/uiservices.h"
#include "ui/widgets/widgets.h"

#include <QComboBox>
#include <QFormLayout>
#include <QFrame>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPixmap>
#include <QPushButton>
#include <QVBoxLayout>

TF_Login::TF_Login(QWidget* parent)
    : TFDialog(parent)
{
    setObjectName(QStringLiteral("TF_Login"));
    setWindowTitle(QStringLiteral("Orvane音像销售管理系统 ---- 操作员登录"));
    setWindowFlag(Qt::WindowStaysOnTopHint, true);

    Image1 = new QLabel(this);
    Image1->setObjectName(QStringLiteral("Image1"));
    Image1->setPixmap(QPixmap(QStringLiteral(":/pictures/login_top.png")));
    Image2 = new QLabel(this);
    Image2->setObjectName(QStringLiteral("Image2"));
    Image2->setPixmap(QPixmap(QStringLiteral(":/pictures/login_side.png")));

    RzPanel_Zt1 = new QFrame(this);
    RzPanel_Zt1->setObjectName(QStringLiteral("RzPanel_Zt1"));
    auto* form1 = new QFormLayout(RzPanel_Zt1);
    comAdmin = new QComboBox(RzPanel_Zt1);
    comAdmin->setObjectName(QStringLiteral("comAdmin"));
    comAdmin->setMinimumWidth(180);
    tpwd = makePasswordBox(QStringLiteral("tpwd"), 32, RzPanel_Zt1);
    form1->addRow(QStringLiteral("用户名称："), comAdmin);
    form1->addRow(QStringLiteral("用户密码："), tpwd);

    RzPanel_Zt2 = new QFrame(this);
    RzPanel_Zt2->setObjectName(QStringLiteral("RzPanel_Zt2"));
    auto* form2 = new QFormLayout(RzPanel_Zt2);
    comAdmin2 = new QComboBox(RzPanel_Zt2);
    comAdmin2->setObjectName(QStringLiteral("comAdmin2"));
    tpwd2 = makePasswordBox(QStringLiteral("tpwd2"), 32767, RzPanel_Zt2);
    comZt = new QComboBox(RzPanel_Zt2);
    comZt->setObjectName(QStringLiteral("comZt"));
    form2->addRow(QStringLiteral("用户名称："), comAdmin2);
    form2->addRow(QStringLiteral("用户密码："), tpwd2);
    form2->addRow(QStringLiteral("帐套名称："), comZt);
    RzPanel_Zt2->hide();

    btnOK = new QPushButton(QStringLiteral("确定(F5)"), this);
    btnOK->setObjectName(QStringLiteral("btnOK"));
    btnOK->setDefault(true);
    btnCancel = new QPushButton(QStringLiteral("取消(Esc)"), this);
    btnCancel->setObjectName(QStringLiteral("btnCancel"));
    connect(btnOK, &QPushButton::clicked, this, &TF_Login::btnOKClick);
    connect(btnCancel, &QPushButton::clicked, this, &TF_Login::btnCancelClick);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(btnOK);
    buttons->addWidget(btnCancel);
    auto* right = new QVBoxLayout;
    right->addWidget(RzPanel_Zt1);
    right->addWidget(RzPanel_Zt2);
    right->addStretch();
    right->addLayout(buttons);
    auto* middle = new QHBoxLayout;
    middle->setContentsMargins(12, 8, 12, 12);
    middle->addWidget(Image2, 0, Qt::AlignTop);
    middle->addSpacing(12);
    middle->addLayout(right, 1);
    auto* root = new QVBoxLayout(this);
    root->setContentsMargins(0, 0, 0, 0);
    root->addWidget(Image1);
    root->addLayout(middle);
    setFixedWidth(440);

    // keyPress returns true for Enter, F5 and Esc, which it turns into the OK and cancel clicks,
    // and false for every other key.
    new KeyPreview(this, [this](QKeyEvent* e) { return keyPress(e); });
}

bool TF_Login::keyPress(QKeyEvent* event)
{
    switch (event->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_F5:
        btnOKClick();
        return true;
    case Qt::Key_Escape:
        btnCancelClick();
        return true;
    default:
        return false;
    }
}

void TF_Login::formShow()
{
    activeFlag_ = QStringLiteral("1");
    // Reset on each showing, so a showing that ends without a log-in reports false even after an
    // earlier success.
    loggedIn_ = false;
    RzPanel_Zt1->show();
    runGuarded([this] {
        fillCxComboBox(F_DataModule->db(), comAdmin, QStringLiteral("jxc_admin"), QStringLiteral("a_name"),
                       QStringLiteral("id"), QStringLiteral("0"), QString());
    }, this);
    // If the fill fails or finds no operators, the list is empty and no index is set.
    if (comAdmin->count() > 0)
        comAdmin->setCurrentIndex(0);
    tpwd->clear();
    tpwd->setFocus();
    activeFlag_ = QStringLiteral("0");
    // Cleared on each showing, so only this showing's log-in or switch-cancel can set it to "1".
    // Closing by the frame leaves it empty.
    closeFlag_.clear();
}

void TF_Login::btnOKClick()
{
    const QString name = comAdmin->currentText();
    Database& db = F_DataModule->db();
    bool ok = false;
    QString roleSn;
    // ok stays false on a wrong password. done is false when runGuarded reports that the block did
    // not complete; the dialog then simply stays open.
    const bool done = runGuarded([&] {
        if (!verifyOperatorPassword(db, name, tpwd->text()))
            return;
        ok = true;
        // When several operators share the name, the role comes from the row with the lowest id.
        roleSn = db.queryScalar(QStringLiteral("select r_sn from jxc_admin where a_name=? order by id"), {name});
    }, this);
    if (!done)
        return;
    if (!ok) {
        showInfo(QStringLiteral("用户密码不正确，请重新输入！"), this);
        tpwd->clear();
        tpwd->setFocus();
        return;
    }
    // The account-set flag "0" makes the main window show its fixed label instead of an account
    // set name.
    CurrentOperatorName = name;
    CurrentRoleSn = roleSn;
    DatabaseFileName = F_DataModule->databaseFileName();
    AccountSetName = DefaultAccountSetName;
    AccountSetFlag = QStringLiteral("0");
    closeFlag_ = QStringLiteral("1");
    loggedIn_ = true;
    // The log write is guarded on its own, so a failure there still completes the log-in.
    runGuarded([&] { writeLog(db, QStringLiteral("登录系统")); }, this);
    accept();
}

void TF_Login::btnCancelClick()
{
    // Only an operator switch marks a cancel as "1". Cancelling the first log-in leaves the flag
    // empty, so the main window ends the program.
    if (HandoffMode == QLatin1String("hb"))
        closeFlag_ = QStringLiteral("1");
    reject();
}
