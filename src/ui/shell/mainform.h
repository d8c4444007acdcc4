#pragma once

// ui/shell — the application's own windows: splash, log-in, screen lock, password change,
// the main window with its command table, skins, tip of the day, help and about. It may
// use logic/*, ui/widgets and ui/blocks; subsystem windows open through the registry.

#include <QMainWindow>
#include <QPixmap>

class QFrame;
class QLabel;
class QMenu;
class QTimer;
class QToolButton;
class TF_Login;

// The main window: a picture menu of six groups from which every business window
// is opened under the operator's role rights (shellcommands.h). Its first show
// applies the stored skin and shows the log-in; its activation (once, after the
// first log-in) loads the settings, makes the day's and month's total rows, arms
// the automatic backup and shows the window. F1 opens the help page, F2 locks the
// screen, Esc and the close box ask "是否要退出系统？".
class TF_MainForm : public QMainWindow {
    Q_OBJECT
public:
    explicit TF_MainForm(QWidget* parent = nullptr);
    ~TF_MainForm() override;

    // Applies the stored skin and shows the log-in; after a log-in runs the activation
    // and returns true. False means the program ends (the log-in was cancelled).
    bool firstShow();
    void formActivate();

    // The start timer, armed with 200 ms by each successful log-in: the tip of the day
    // and the day's reminders.
    void timer1Tick();

    // A copy of the database into the backup folder of jxc_backup (nothing when none
    // is set). A failure is written to the operator log and shown as a notice.
    enum class BackupMoment { WhileRunning, AtExit };
    void backupDatabase(BackupMoment moment = BackupMoment::WhileRunning);
    // Runs the automatic backup every `hours` hours from now; 0 hours stops it.
    // Arming it again with the same hours leaves a running countdown alone.
    void enableBackupTimer(int hours);
    int backupHours() const { return backupHours_; }
    // One tick of TimerBackUp (an hour of the countdown).
    void timerBackUpTick();

    // Runs the command of a control (by its objectName), as a click on it does.
    void runControl(const QString& control);
    // Selects menu group 1 to 6, as a click on its Up picture does.
    void selectMenuGroup(int group);
    void switchOperator();
    void lockScreen();
    // The local help page in the desktop's browser; the help window when there is none.
    void openHelpPage();
    // Enables the commands whose windows are built and disables the others.
    void refreshCommandStates();

    // The program has been told to end (cancelled log-in, or the exit confirmed).
    bool programEnded() const { return ended_; }
    TF_Login* loginWindow();

    QFrame* RzPanel_Top;
    QFrame* RzPanel_Left;
    QFrame* RzPanel_Foot;
    QLabel* RzStatusPane_Rj;
    QLabel* RzStatusPane_Admin;
    QLabel* RzClockStatus1;
    QLabel* RzStatusPane_Btns;
    QLabel* RzStatusPane_Help;
    QTimer* Timer1;
    QTimer* TimerBackUp;
    QMenu* PopupMenu_Pos;

Q_SIGNALS:
    // The program is to end; the program block quits the event loop.
    void programEndRequested();

protected:
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void buildTop(QWidget* parent);
    void buildLeft(QWidget* parent);
    QWidget* buildMenus(QWidget* parent);
    void buildFoot(QWidget* parent);
    QToolButton* commandButton(const QString& control, QWidget* parent, int iconSize, Qt::ToolButtonStyle style);
    bool keyPress(class QKeyEvent* event);
    QLabel* linkLabel(const char* name, const QString& text, QWidget* parent);
    void afterLogin();
    void endProgram();
    void updateClock();

    QPixmap bg_;
    QList<QFrame*> menuPanels_;
    QList<QToolButton*> groupUp_;
    QList<QToolButton*> groupDown_;
    QTimer* clock_ = nullptr;
    int backupHours_ = 0;
    int hoursElapsed_ = 0;
    bool ended_ = false;
    bool ending_ = false;
};

// The program's main window.
extern TF_MainForm* F_MainForm;
