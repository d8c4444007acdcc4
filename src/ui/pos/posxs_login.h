#pragma once

// The till's supervisor check TF_Posxs_Login ("柜长授权"): before a return, a cash in or a
// cash out, the till clears SupervisorName, gives this window its caption ("退货-柜长授权",
// "入款-柜长授权", "出款-柜长授权") and shows it; a supervisor picks their name and types
// their password. Only an operator whose role holds the right of what the caption
// authorises passes (the customer-return right for a return, the cashiers' cash in and out
// right for cash); then SupervisorName holds their name and the window closes.

#include "logic/core/rights.h"
#include "ui/blocks/tfdialog.h"

#include <optional>

class QComboBox;
class QLineEdit;

class TF_Posxs_Login : public TFDialog {
    Q_OBJECT
public:
    explicit TF_Posxs_Login(QWidget* parent = nullptr);

    // The right a caption authorises; nullopt for a caption the till does not give.
    static std::optional<Command> rightForCaption(const QString& caption);

    void FormActivate();
    void btnOKClick();

protected:
    void formShow() override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    QComboBox* comAdmin_ = nullptr;
    QLineEdit* tpwd_ = nullptr;
};
