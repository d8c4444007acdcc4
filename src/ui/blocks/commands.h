#pragma once

#include "logic/core/rights.h"

#include <QString>
#include <QStringList>
#include <optional>
#include <vector>

class QDialog;
class QWidget;

// The commands of the main window, as data: which controls run a command, the role
// right that guards it, the window it opens and the title set before showing it.
// The windows themselves are known by class name through the window registry, so a
// command whose window is not built (not registered) is simply unavailable. Any window
// that opens a guarded command's window (a desk opening a sale, a link to a statistics
// window) does it through commandWindow() or openCommand() below, under the same right.

enum class ShellAction {
    OpenWindow,       // rights check, then the window shown modally
    PosReports,       // the pop-up menu of POS reports (no check)
    Maintenance,      // the maintenance hub, which checks its own buttons (no check)
    SwitchOperator,   // the log-in as operator switch (no check)
    HelpWindow,       // the help window (no check)
    Exit,             // closes the main window (no check)
};

struct ShellCommand {
    QStringList controls;             // objectNames of the controls that run it
    ShellAction action;
    std::optional<Command> command;   // the guarding right, for OpenWindow
    QString windowClass;              // the window opened ('' for actions without one)
    QString title;                    // caption set before showing, or ''
    QString caption;                  // the text the button shows
};

// Every row of the main window's command table, the seven POS report items last.
const std::vector<ShellCommand>& shellCommands();
// The row that a control runs, or nullptr.
const ShellCommand* shellCommandForControl(const QString& control);

// The window class and title a command opens (the same wherever it is opened from).
QString commandWindowClass(Command command);
QString commandWindowTitle(Command command);
// The command's window is built (registered), so the command can be offered.
bool isCommandAvailable(Command command);

// Decision 7: every opener of a guarded window goes through these, so a command is
// guarded by the same right wherever it is opened.
//
// The command's window when the operator may use it: created on first use, with the
// command's title set. When the right is missing, shows "您没有权限进行" + name + "！"
// (title "系统提示") and returns nullptr; nullptr as well when the window is not built.
QDialog* commandWindow(Command command, QWidget* parent = nullptr);
// Checks the right and shows the command's window modally. Returns the dialog's
// result, or -1 when refused or not built.
int openCommand(Command command, QWidget* parent = nullptr);
