#pragma once

#include "ui/blocks/tfdialog.h"

class QLabel;
class QLineEdit;
class QPushButton;

// The password change of the current operator, opened by the till and the
// maintenance hub.
class TF_PwdModi : public TFDialog {
    Q_OBJECT
public:
    explicit TF_PwdModi(QWidget* parent = nullptr);

    void btnOKClick();

    QLabel* aname;
    QLineEdit* tOldPwd;
    QLineEdit* tnewpwd;
    QLineEdit* tnewpwd2;
    QPushButton* btnOK;
    QPushButton* btnExit;

protected:
    void formShow() override;
};
