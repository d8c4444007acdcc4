#pragma once

// Three small dialogs of the till: the rounding-off TF_Posxs_Ml ("抹零操作") into the
// payment dialog, the member pick TF_Posxs_SeleHy ("选择会员") that attaches or removes the
// member and reprices the sale, and the till lock TF_PosXs_Lock ("解除锁定").

#include "ui/blocks/tfdialog.h"

class MoneyEdit;
class QLabel;
class QLineEdit;

class TF_Posxs_Ml : public TFDialog {
    Q_OBJECT
public:
    explicit TF_Posxs_Ml(QWidget* parent = nullptr);
    void btnSaveClick();

protected:
    void formShow() override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    QLabel* fkje_ = nullptr;
    MoneyEdit* tmlje_ = nullptr;
};

class TF_Posxs_SeleHy : public TFDialog {
    Q_OBJECT
public:
    explicit TF_Posxs_SeleHy(QWidget* parent = nullptr);
    void btnSaveClick();

protected:
    void formShow() override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    QLineEdit* tbh_ = nullptr;
    QLineEdit* tpwd_ = nullptr;
};

class TF_PosXs_Lock : public TFDialog {
    Q_OBJECT
public:
    explicit TF_PosXs_Lock(QWidget* parent = nullptr);
    void btnOkClick();

protected:
    void formShow() override;
    void keyPressEvent(QKeyEvent* event) override;
    void reject() override;
    void closeEvent(QCloseEvent* event) override;

private:
    QLabel* lAdmin_ = nullptr;
    QLineEdit* tpwd_ = nullptr;
    bool unlocked_ = false;
};
