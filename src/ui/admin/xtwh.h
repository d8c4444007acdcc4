#pragma once

// The maintenance hub TF_Xtwh ("系统维护"): large buttons for the administration windows.
// The main window opens it without a check; each button checks its own guard: a right of
// the command catalogue (refused with the main window's "您没有权限进行" + name + "！"),
// the administrator role (refused with "只有系统管理员才能使用此功能！"), or none.
// A button whose window is not built (not in the window registry) is disabled.

#include "logic/core/rights.h"
#include "ui/blocks/tfdialog.h"

#include <optional>
#include <vector>

class QAction;
class QMenu;
class QToolButton;

struct HubEntry {
    enum class Guard { Right, Administrator, None };
    QString objectName;      // the button's, or the drop-down item's
    QString caption;
    Guard guard = Guard::None;
    std::optional<Command> command; // Guard::Right
    QString windowClass;
    bool inBranchMenu = false;      // an item of the drop-down "分店管理"
};

// The hub's buttons and drop-down items in the order shown.
const std::vector<HubEntry>& hubEntries();

class TF_Xtwh : public TFDialog {
    Q_OBJECT
public:
    explicit TF_Xtwh(QWidget* parent = nullptr);

    // Runs a button or drop-down item by its object name, as a click does.
    void runEntry(const QString& objectName);
    // Enables the buttons whose windows are built.
    void refreshEntries();

    QToolButton* btnFdgl;
    QMenu* PopupMenu_Fd;

protected:
    void formShow() override;
};
