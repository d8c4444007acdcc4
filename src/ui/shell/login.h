#pragma once

#include "ui/blocks/tfdialog.h"

class QComboBox;
class QFrame;
class QLabel;
class QLineEdit;
class QPushButton;

// The log-in, shown by the main window's first show and by its operator switch
// (HandoffMode "hb"). A successful log-in fills the log-in values of the
// application state and writes "登录系统" to the operator log.
//
// The close flag decides what closing the window means: "1" (a log-in, or the
// cancel of an operator switch) keeps the program running; otherwise (cancelling
// the first log-in, or closing the window by its frame) the program ends. The
// caller reads closeFlag() after the window has closed.
class TF_Login : public TFDialog {
    Q_OBJECT
public:
    explicit TF_Login(QWidget* parent = nullptr);

    QString closeFlag() const { return closeFlag_; }
    // The last showing ended with a log-in.
    bool loggedIn() const { return loggedIn_; }

    void btnOKClick();
    void btnCancelClick();

    QLabel* Image1;
    QLabel* Image2;
    QFrame* RzPanel_Zt1;
    QComboBox* comAdmin;
    QLineEdit* tpwd;
    // The account-set panel: kept hidden, nothing shows it.
    QFrame* RzPanel_Zt2;
    QComboBox* comAdmin2;
    QLineEdit* tpwd2;
    QComboBox* comZt;
    QPushButton* btnOK;
    QPushButton* btnCancel;

protected:
    void formShow() override;

private:
    bool keyPress(class QKeyEvent* event);

    QString closeFlag_;
    QString activeFlag_;
    bool loggedIn_ = false;
};
