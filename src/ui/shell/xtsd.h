#pragma once

#include "ui/blocks/tfdialog.h"

class QLabel;
class QLineEdit;
class QPushButton;

// The screen lock shown by the main window on F2. It closes only when the current
// operator's password is typed: no Esc, no frame, no close box.
class TF_Xtsd : public TFDialog {
    Q_OBJECT
public:
    explicit TF_Xtsd(QWidget* parent = nullptr);

    void btnOKClick();

    QLabel* Image1;
    QLabel* lAdmin;
    QLineEdit* tpwd;
    QPushButton* btnOK;

public Q_SLOTS:
    void reject() override;

protected:
    void formShow() override;
    void closeEvent(QCloseEvent* event) override;

private:
    bool unlocked_ = false;
};
