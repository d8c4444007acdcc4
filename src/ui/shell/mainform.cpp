/*
 * Builds and runs the main window: a top command bar, six group buttons on the left, one panel of
 * command buttons per group with only the selected one visible, and a status bar. Every command
 * button and POS menu item carries a control name, and each click goes through runControl, which
 * opens a window, pops up the POS report menu, switches operator or closes. firstShow must run
 * once after construction: it applies the skin and runs the modal log-in, ending the program if
 * that fails. formActivate reloads settings after each modal command. Timer1 brings up the
 * post-log-in prompts, and TimerBackUp counts hours for the automatic backup.
 */
#include "ui/shell/mainform.h"

#include "logic/core/appstate.h"
#include "logic/core/books.h"
#include "logic/base/clock.h"
#include "logic/core/datamodule.h"
#include "logic/core/dbbackup.h"
#include "ui/blocks/backuptimer.h"
#include "ui/shell/login.h"
#include "logic/core/oplog.h"
#include "ui/shell/rjbz.h"
#include "logic/core/settings.h"
#include "ui/shell/shellcommands.h"
#include "ui/shell/skin.h"
#include "ui/widgets/keypreview.h"
#include "ui/widgets/uiservices.h"
#include "ui/widgets/windowregistry.h"

#include <QAction>
#include <QCloseEvent>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QIcon>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QGuiApplication>
#include <QPainter>
#include <QScreen>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

// Set by the constructor and cleared by the destructor only while it still points at that object,
// so destroying an older window leaves a newer one's pointer in place.
TF_MainForm* F_MainForm = nullptr;

namespace {

const QString productName = QStringLiteral("Orvane音像销售管理系统");
const QString versionLabel = QStringLiteral("2012V1");
// The automatic backup counts down in hours, so any number of hours fits the timer.
constexpr int msPerHour = 3600000;

// The client area, tiled with the background picture.
class BackgroundArea : public QWidget {
public:
    BackgroundArea(const QPixmap& tile, QWidget* parent)
        : QWidget(parent)
        , tile_(tile)
    {
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        // A tile that failed to load is null, and the area then paints nothing of its own.
        if (tile_.isNull())
            return;
        QPainter p(this);
        p.drawTiledPixmap(rect(), tile_);
    }

private:
    QPixmap tile_;
};

// One left-column group. Its position in menuGroups(), counted from 1, is the group number used by
// selectMenuGroup and in the panel and button names.
struct MenuGroup {
    QString title;
    QString icon;
    QStringList centre;      // the group's picture buttons
    QString cangku;          // the warehouse picture, or ''
    QStringList bottom;      // the bottom strip
    // Grid width for the centre buttons: button k goes to row k / columns and column k % columns,
    // so seven buttons in four columns make rows of four and three.
    int columns;
};

// Inclusive range: numbered("btn_Menu3_Btn", 1, 6) gives six names ending 1 to 6. A from greater
// than to gives an empty list.
QStringList numbered(const QString& prefix, int from, int to)
{
    QStringList out;
    for (int i = from; i <= to; ++i)
        out << prefix + QString::number(i);
    return out;
}

const QList<MenuGroup>& menuGroups()
{
    // Built once, on the first call. Group 2 has no btn_Menu2_Btn3, group 4 has ten buttons (1 to
    // 9, then BtnA), group 6 has no warehouse control, and groups 4 and 6 have no bottom strip.
    static const QList<MenuGroup> groups = {
        {QStringLiteral("采购管理"), QStringLiteral("emblem-package"), numbered(QStringLiteral("btn_Menu1_Btn"), 1, 5),
         QStringLiteral("img_Menu1_Cangku"), numbered(QStringLiteral("img_Menu1_Center_Bottom_Menu"), 1, 4), 3},
        {QStringLiteral("销售管理"), QStringLiteral("media-tape"),
         {"btn_Menu2_Btn1", "btn_Menu2_Btn2", "btn_Menu2_Btn4", "btn_Menu2_Btn5", "btn_Menu2_Btn6", "btn_Menu2_Btn7",
          "btn_Menu2_Btn8"},
         QStringLiteral("img_Menu2_Cangku"), numbered(QStringLiteral("img_Menu2_Center_Bottom_Menu"), 1, 4), 4},
        {QStringLiteral("库存管理"), QStringLiteral("system-file-manager"), numbered(QStringLiteral("btn_Menu3_Btn"), 1, 6),
         QStringLiteral("img_Menu3_Cangku"), numbered(QStringLiteral("img_Menu3_Center_Bottom_Menu"), 1, 3), 3},
        {QStringLiteral("统计报表"), QStringLiteral("view-sort-descending"),
         numbered(QStringLiteral("btn_Menu4_Btn"), 1, 9) << QStringLiteral("btn_Menu4_BtnA"),
         QStringLiteral("img_Menu4_Cangku"), {}, 5},
        {QStringLiteral("日常管理"), QStringLiteral("appointment-new"), numbered(QStringLiteral("btn_Menu5_Btn"), 1, 8),
         QStringLiteral("img_Menu5_Cangku"), numbered(QStringLiteral("img_Menu5_Center_Bottom_Menu"), 1, 4), 4},
        {QStringLiteral("其它操作"), QStringLiteral("preferences-system"), numbered(QStringLiteral("btn_Menu6_Btn"), 1, 10),
         QString(), {}, 5},
    };
    return groups;
}

// The picture of each command control.
QString iconOf(const QString& control)
{
    static const QHash<QString, QString> icons = {
        {"btn_Menu1_Btn1", "document-save"},          {"btn_Menu1_Btn2", "edit-undo"},
        {"btn_Menu1_Btn3", "accessories-calculator"}, {"btn_Menu1_Btn4", "edit-find"},
        {"btn_Menu1_Btn5", "system-search"},
        {"btn_Menu2_Btn1", "mail-send"},              {"btn_Menu2_Btn2", "input-dialpad"},
        {"btn_Menu2_Btn4", "mail-replied"},           {"btn_Menu2_Btn5", "accessories-calculator"},
        {"btn_Menu2_Btn6", "edit-find"},              {"btn_Menu2_Btn7", "system-search"},
        {"btn_Menu2_Btn8", "document-print-preview"},
        {"btn_Menu3_Btn1", "mail-send-receive"},      {"btn_Menu3_Btn2", "edit-cut"},
        {"btn_Menu3_Btn3", "dialog-warning"},         {"btn_Menu3_Btn4", "edit-select-all"},
        {"btn_Menu3_Btn5", "view-refresh"},           {"btn_Menu3_Btn6", "emblem-urgent"},
        {"btn_Menu4_Btn1", "applications-office"},    {"btn_Menu4_Btn2", "view-sort-ascending"},
        {"btn_Menu4_Btn3", "user-info"},              {"btn_Menu4_Btn4", "accessories-calculator"},
        {"btn_Menu4_Btn5", "view-refresh"},           {"btn_Menu4_Btn6", "preferences-desktop-personal"},
        {"btn_Menu4_Btn7", "system-users"},           {"btn_Menu4_Btn8", "view-sort-descending"},
        {"btn_Menu4_Btn9", "trophy-gold"},            {"btn_Menu4_BtnA", "applications-science"},
        {"btn_Menu5_Btn1", "address-book-new"},       {"btn_Menu5_Btn2", "accessories-text-editor"},
        {"btn_Menu5_Btn3", "system-users"},           {"btn_Menu5_Btn4", "mail-message-new"},
        {"btn_Menu5_Btn5", "contact-new"},            {"btn_Menu5_Btn6", "mail-forward"},
        {"btn_Menu5_Btn7", "object-flip-vertical"},   {"btn_Menu5_Btn8", "emblem-favorite"},
        {"btn_Menu6_Btn1", "emblem-documents"},       {"btn_Menu6_Btn2", "address-book-new"},
        {"btn_Menu6_Btn3", "dialog-password"},        {"btn_Menu6_Btn4", "preferences-system"},
        {"btn_Menu6_Btn5", "folder-new"},             {"btn_Menu6_Btn6", "contact-new"},
        {"btn_Menu6_Btn7", "system-users"},           {"btn_Menu6_Btn8", "starred"},
        {"btn_Menu6_Btn9", "applications-system"},    {"btn_Menu6_Btn10", "preferences-desktop-theme"},
        {"img_Menu1_Center_Bottom_Menu1", "emblem-documents"}, {"img_Menu1_Center_Bottom_Menu2", "address-book-new"},
        {"img_Menu1_Center_Bottom_Menu3", "folder-new"},       {"img_Menu1_Center_Bottom_Menu4", "system-users"},
        {"img_Menu2_Center_Bottom_Menu1", "emblem-documents"}, {"img_Menu2_Center_Bottom_Menu2", "contact-new"},
        {"img_Menu2_Center_Bottom_Menu3", "folder-new"},       {"img_Menu2_Center_Bottom_Menu4", "system-users"},
        {"img_Menu3_Center_Bottom_Menu1", "emblem-documents"}, {"img_Menu3_Center_Bottom_Menu2", "folder-new"},
        {"img_Menu3_Center_Bottom_Menu3", "accessories-calculator"},
        {"img_Menu5_Center_Bottom_Menu1", "accessories-calculator"},
        {"img_Menu5_Center_Bottom_Menu2", "security-medium"},
        {"img_Menu5_Center_Bottom_Menu3", "preferences-desktop-display"},
        {"img_Menu5_Center_Bottom_Menu4", "document-print"},
        {"btn_Hbgl", "system-log-out"},   {"btn_Djcx", "edit-find"},     {"btn_Xsfx", "applications-science"},
        {"btn_Kcgl", "media-tape"},       {"btn_Rjbz", "help-browser"},  {"btn_Tcxt", "application-exit"},
    };
    // A control without an entry, such as any img_MenuN_Cangku control, yields an empty string
    // rather than a path, and commandButton then sets no icon.
    const QString name = icons.value(control);
    return name.isEmpty() ? QString() : QStringLiteral(":/pictures/icons/") + name + QStringLiteral(".png");
}

QLabel* statusPane(const char* name, const QString& text, QWidget* parent)
{
    auto* pane = new QLabel(text, parent);
    pane->setObjectName(QLatin1String(name));
    pane->setFrameStyle(QFrame::StyledPanel | QFrame::Sunken);
    pane->setContentsMargins(6, 0, 6, 0);
    return pane;
}

} // namespace

TF_MainForm::TF_MainForm(QWidget* parent)
    : QMainWindow(parent)
{
    F_MainForm = this;
    setObjectName(QStringLiteral("TF_MainForm"));
    setWindowTitle(productName);
    setMinimumSize(1000, 680);
    // Creation loads the background and touches no database.
    bg_ = QPixmap(QStringLiteral(":/pictures/bg.png"));

    // The area copies the tile when it is built, so assigning bg_ later does not change what it
    // paints.
    auto* central = new BackgroundArea(bg_, this);
    central->setObjectName(QStringLiteral("ClientArea"));
    setCentralWidget(central);
    auto* root = new QVBoxLayout(central);
    root->setContentsMargins(0, 0, 0, 0);
    root->setSpacing(0);

    // The builders must run before selectMenuGroup and refreshCommandStates below. Those index
    // groupUp_, groupDown_ and menuPanels_ by the same position and look up buttons and POS
    // actions by object name.
    buildTop(central);
    root->addWidget(RzPanel_Top);
    auto* middle = new QHBoxLayout;
    middle->setContentsMargins(0, 0, 0, 0);
    middle->setSpacing(0);
    buildLeft(central);
    middle->addWidget(RzPanel_Left);
    middle->addWidget(buildMenus(central), 1);
    root->addLayout(middle, 1);
    buildFoot(central);
    root->addWidget(RzPanel_Foot);

    Timer1 = new QTimer(this);
    Timer1->setObjectName(QStringLiteral("Timer1"));
    // Single shot and started by afterLogin at 200 ms, so the tip and reminder windows open from
    // the event loop after the log-in flow has returned, not inside it.
    Timer1->setSingleShot(true);
    connect(Timer1, &QTimer::timeout, this, &TF_MainForm::timer1Tick);
    TimerBackUp = new QTimer(this);
    TimerBackUp->setObjectName(QStringLiteral("TimerBackUp"));
    // Fires every hour while active. timerBackUpTick counts the ticks and backs up only when the
    // count reaches backupHours_.
    TimerBackUp->setInterval(msPerHour);
    connect(TimerBackUp, &QTimer::timeout, this, &TF_MainForm::timerBackUpTick);
    // The backup window sets the timer when it stores the automatic backup.
    installBackupTimerArm([this](int hours) { enableBackupTimer(hours); });
    clock_ = new QTimer(this);
    connect(clock_, &QTimer::timeout, this, &TF_MainForm::updateClock);
    // Ticks every second. The direct call fills the clock pane at once instead of leaving it blank
    // for the first second.
    clock_->start(1000);
    updateClock();

    selectMenuGroup(1);
    refreshCommandStates();
    new KeyPreview(this, [this](QKeyEvent* e) { return keyPress(e); });
}

TF_MainForm::~TF_MainForm()
{
    // The arm hook captures this window, so it is replaced by an empty function before the object
    // goes.
    installBackupTimerArm({});
    if (F_MainForm == this)
        F_MainForm = nullptr;
}

// Makes a flat picture button whose object name is the control name. The caption comes from the
// shell command table, or is the control name itself when the table has none. A click passes that
// name to runControl, so renaming a control changes which command it runs and which state
// refreshCommandStates gives it.
QToolButton* TF_MainForm::commandButton(const QString& control, QWidget* parent, int iconSize,
                                        Qt::ToolButtonStyle style)
{
    auto* b = new QToolButton(parent);
    b->setObjectName(control);
    const ShellCommand* command = shellCommandForControl(control);
    b->setText(command ? command->caption : control);
    const QString icon = iconOf(control);
    if (!icon.isEmpty())
        b->setIcon(QIcon(icon));
    b->setIconSize(QSize(iconSize, iconSize));
    b->setToolButtonStyle(style);
    b->setAutoRaise(true);
    b->setCursor(Qt::PointingHandCursor);
    b->setFocusPolicy(Qt::NoFocus);
    connect(b, &QToolButton::clicked, this, [this, control] { runControl(control); });
    return b;
}

void TF_MainForm::buildTop(QWidget* parent)
{
    RzPanel_Top = new QFrame(parent);
    RzPanel_Top->setObjectName(QStringLiteral("RzPanel_Top"));
    RzPanel_Top->setProperty("tfRole", QStringLiteral("bar"));
    auto* layout = new QHBoxLayout(RzPanel_Top);
    layout->setContentsMargins(12, 4, 12, 4);
    auto* logo = new QLabel(RzPanel_Top);
    logo->setPixmap(QPixmap(QStringLiteral(":/pictures/logo.png"))
                        .scaled(48, 48, Qt::KeepAspectRatio, Qt::SmoothTransformation));
    auto* title = new QLabel(productName, RzPanel_Top);
    title->setObjectName(QStringLiteral("lTitle"));
    title->setProperty("tfRole", QStringLiteral("caption"));
    QFont f = title->font();
    f.setPixelSize(22);
    f.setBold(true);
    title->setFont(f);
    layout->addWidget(logo);
    layout->addWidget(title);
    layout->addStretch();
    // The six top-bar commands, each with a 32-pixel icon over its caption.
    for (const char* name : {"btn_Hbgl", "btn_Djcx", "btn_Xsfx", "btn_Kcgl", "btn_Rjbz", "btn_Tcxt"})
        layout->addWidget(commandButton(QLatin1String(name), RzPanel_Top, 32, Qt::ToolButtonTextUnderIcon));
    // linkLabel makes this window the label's event filter, and eventFilter recognises the label
    // only by the homeUrl prefix of its object name.
    QLabel* homeUrl = linkLabel("homeUrl", QStringLiteral("帮助文档"), RzPanel_Top);
    layout->addSpacing(8);
    layout->addWidget(homeUrl, 0, Qt::AlignBottom);
}

void TF_MainForm::buildLeft(QWidget* parent)
{
    RzPanel_Left = new QFrame(parent);
    RzPanel_Left->setObjectName(QStringLiteral("RzPanel_Left"));
    RzPanel_Left->setProperty("tfRole", QStringLiteral("bar"));
    RzPanel_Left->setFixedWidth(176);
    auto* layout = new QVBoxLayout(RzPanel_Left);
    layout->setContentsMargins(8, 12, 8, 8);
    layout->setSpacing(6);
    const QList<MenuGroup>& groups = menuGroups();
    for (int i = 0; i < groups.size(); ++i) {
        const int group = i + 1;
        auto* pair = new QWidget(RzPanel_Left);
        auto* stack = new QGridLayout(pair);
        stack->setContentsMargins(0, 0, 0, 0);
        // Both buttons of a pair share grid cell 0,0, and selectMenuGroup keeps exactly one of
        // them visible.
        auto make = [&](const QString& name, bool down) {
            auto* b = new QToolButton(pair);
            b->setObjectName(name);
            b->setProperty("tfRole", QStringLiteral("groupButton"));
            b->setText(groups[i].title);
            b->setIcon(QIcon(QStringLiteral(":/pictures/icons/") + groups[i].icon + QStringLiteral(".png")));
            b->setIconSize(QSize(32, 32));
            b->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
            b->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
            b->setMinimumHeight(46);
            b->setFocusPolicy(Qt::NoFocus);
            // Only the Down picture is drawn pressed: it marks the group shown. An Up picture
            // is a plain button, so a click never leaves it drawn pressed once another group
            // is chosen.
            b->setCheckable(down);
            b->setChecked(down);
            if (down)
                b->setAttribute(Qt::WA_TransparentForMouseEvents);
            stack->addWidget(b, 0, 0);
            return b;
        };
        // groupDown_, groupUp_ and menuPanels_ each gain one entry per group in the same order, so
        // index i in all three means group i + 1.
        groupDown_ << make(QStringLiteral("img_Menu%1_Down").arg(group), true);
        QToolButton* up = make(QStringLiteral("img_Menu%1_Up").arg(group), false);
        up->setCursor(Qt::PointingHandCursor);
        connect(up, &QToolButton::clicked, this, [this, group] { selectMenuGroup(group); });
        groupUp_ << up;
        layout->addWidget(pair);
    }
    layout->addStretch();
    auto* logo = new QLabel(RzPanel_Left);
    logo->setObjectName(QStringLiteral("img_Logo"));
    logo->setPixmap(QPixmap(QStringLiteral(":/pictures/logo.png")));
    logo->setAlignment(Qt::AlignCenter);
    layout->addWidget(logo);
    QLabel* homeUrl = linkLabel("homeUrl_Left", QStringLiteral("Orvane软件帮助"), RzPanel_Left);
    homeUrl->setAlignment(Qt::AlignCenter);
    layout->addWidget(homeUrl);
}

QWidget* TF_MainForm::buildMenus(QWidget* parent)
{
    auto* client = new QWidget(parent);
    client->setObjectName(QStringLiteral("RzPanel_Client"));
    auto* layout = new QVBoxLayout(client);
    layout->setContentsMargins(24, 20, 24, 20);
    const QList<MenuGroup>& groups = menuGroups();
    for (int i = 0; i < groups.size(); ++i) {
        const MenuGroup& g = groups[i];
        auto* panel = new QFrame(client);
        panel->setObjectName(QStringLiteral("RzPanel_Menu%1").arg(i + 1));
        panel->setProperty("tfRole", QStringLiteral("menuPanel"));
        auto* panelLayout = new QVBoxLayout(panel);
        panelLayout->setContentsMargins(20, 14, 20, 14);
        auto* caption = new QLabel(g.title, panel);
        QFont f = caption->font();
        f.setPixelSize(18);
        f.setBold(true);
        caption->setFont(f);
        panelLayout->addWidget(caption);

        auto* body = new QHBoxLayout;
        auto* grid = new QFrame(panel);
        grid->setObjectName(QStringLiteral("RzGridPanel_Menu%1").arg(i + 1));
        grid->setProperty("tfRole", QStringLiteral("grid"));
        auto* gridLayout = new QGridLayout(grid);
        gridLayout->setSpacing(14);
        for (int k = 0; k < g.centre.size(); ++k) {
            QToolButton* b = commandButton(g.centre[k], grid, 48, Qt::ToolButtonTextUnderIcon);
            b->setProperty("tfRole", QStringLiteral("menuButton"));
            b->setFixedSize(128, 92);
            // Group 4 has ten buttons in five columns: k = 7 lands at row 1, column 2, giving two
            // full rows.
            gridLayout->addWidget(b, k / g.columns, k % g.columns);
        }
        body->addWidget(grid, 0, Qt::AlignTop);
        body->addStretch();
        if (!g.cangku.isEmpty()) {
            // The icon size is 0 because iconOf has no picture for a warehouse control. The shared
            // warehouse picture and its 128 by 112 size are set right after.
            auto* cangku = commandButton(g.cangku, panel, 0, Qt::ToolButtonTextUnderIcon);
            cangku->setIcon(QIcon(QStringLiteral(":/pictures/cangku.png")));
            cangku->setIconSize(QSize(128, 112));
            cangku->setProperty("tfRole", QStringLiteral("menuButton"));
            cangku->setFixedSize(170, 160);
            body->addWidget(cangku, 0, Qt::AlignTop);
        }
        panelLayout->addLayout(body);
        panelLayout->addStretch();
        if (!g.bottom.isEmpty()) {
            auto* strip = new QFrame(panel);
            strip->setObjectName(QStringLiteral("RzPanel_Menu%1_Bottom").arg(i + 1));
            auto* stripLayout = new QHBoxLayout(strip);
            stripLayout->setContentsMargins(0, 6, 0, 0);
            for (const QString& control : g.bottom) {
                QToolButton* b = commandButton(control, strip, 32, Qt::ToolButtonTextBesideIcon);
                b->setProperty("tfRole", QStringLiteral("menuButton"));
                b->setMinimumWidth(130);
                stripLayout->addWidget(b);
            }
            stripLayout->addStretch();
            panelLayout->addWidget(strip);
        }
        layout->addWidget(panel);
        menuPanels_ << panel;
    }

    // Each action below is created by addAction as a child of this menu, with the control name as
    // its object name; refreshCommandStates finds it that way. Triggering it takes the same path
    // as a button click.
    PopupMenu_Pos = new QMenu(this);
    PopupMenu_Pos->setObjectName(QStringLiteral("PopupMenu_Pos"));
    const QList<QPair<const char*, QString>> items = {
        {"btn_Poslsz", QStringLiteral("POS销售流水账(&T)")},     {"btn_Posrj", QStringLiteral("POS日结管理(&U)")},
        {"btn_Posxsph", QStringLiteral("POS销售排行(&V)")},      {"btn_Hyxftj", QStringLiteral("会员消费统计(&W)")},
        {"btn_Syytj", QStringLiteral("收银员收银统计(&X)")},     {"btn_Syycrk", QStringLiteral("收银员出入款管理(&Y)")},
        {"btn_Posxstj", QStringLiteral("POS商品销售统计(&Z)")},
    };
    for (const auto& item : items) {
        QAction* a = PopupMenu_Pos->addAction(item.second);
        const QString control = QLatin1String(item.first);
        a->setObjectName(control);
        connect(a, &QAction::triggered, this, [this, control] { runControl(control); });
    }
    return client;
}

void TF_MainForm::buildFoot(QWidget* parent)
{
    RzPanel_Foot = new QFrame(parent);
    RzPanel_Foot->setObjectName(QStringLiteral("RzPanel_Foot"));
    RzPanel_Foot->setProperty("tfRole", QStringLiteral("bar"));
    auto* layout = new QHBoxLayout(RzPanel_Foot);
    layout->setContentsMargins(4, 2, 4, 2);
    RzStatusPane_Rj = statusPane("RzStatusPane_Rj", QString(), RzPanel_Foot);
    RzStatusPane_Admin = statusPane("RzStatusPane_Admin", QString(), RzPanel_Foot);
    RzClockStatus1 = statusPane("RzClockStatus1", QString(), RzPanel_Foot);
    RzStatusPane_Btns = statusPane("RzStatusPane_Btns", QStringLiteral("按F2键锁定屏幕"), RzPanel_Foot);
    RzStatusPane_Help = statusPane("RzStatusPane_Help", QStringLiteral("按F1键查看帮助文档"), RzPanel_Foot);
    RzStatusPane_Help->setCursor(Qt::PointingHandCursor);
    // A mouse release on the help pane opens the help page through eventFilter.
    RzStatusPane_Help->installEventFilter(this);
    RzStatusPane_Rj->setMinimumWidth(160);
    RzStatusPane_Admin->setMinimumWidth(160);
    RzClockStatus1->setMinimumWidth(160);
    layout->addWidget(RzStatusPane_Rj);
    layout->addWidget(RzStatusPane_Admin);
    layout->addWidget(RzClockStatus1);
    layout->addWidget(RzStatusPane_Btns);
    layout->addWidget(RzStatusPane_Help, 1);
}

QLabel* TF_MainForm::linkLabel(const char* name, const QString& text, QWidget* parent)
{
    auto* label = new QLabel(text, parent);
    label->setObjectName(QLatin1String(name));
    QFont f = label->font();
    f.setUnderline(true);
    label->setFont(f);
    label->setCursor(Qt::PointingHandCursor);
    label->installEventFilter(this);
    return label;
}

bool TF_MainForm::eventFilter(QObject* watched, QEvent* event)
{
    // The help pane and the two link labels open the local help page.
    if (event->type() == QEvent::MouseButtonRelease &&
        (watched == RzStatusPane_Help || watched->objectName().startsWith(QLatin1String("homeUrl")))) {
        openHelpPage();
        return true;
    }
    // Every other event, including presses on the same labels, goes to QMainWindow's filter.
    return QMainWindow::eventFilter(watched, event);
}

void TF_MainForm::updateClock()
{
    RzClockStatus1->setText(Clock::now().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")));
}

// Esc goes through close(), so closeEvent still asks before the program ends. Any other key is
// left unhandled.
bool TF_MainForm::keyPress(QKeyEvent* event)
{
    switch (event->key()) {
    case Qt::Key_F1:
        openHelpPage();
        return true;
    case Qt::Key_F2:
        lockScreen();
        return true;
    case Qt::Key_Escape:
        close();
        return true;
    default:
        return false;
    }
}

// OpenWindow and Maintenance commands are available only when their window class is in the
// registry; every other kind is always available. A disabled button's tooltip gets the
// not-installed suffix. The POS button btn_Menu2_Btn8 is set last, enabled only when at least one
// POS menu action is, and this overrides whatever the loop gave it.
void TF_MainForm::refreshCommandStates()
{
    WindowRegistry& registry = WindowRegistry::instance();
    bool anyPosReport = false;
    for (const ShellCommand& c : shellCommands()) {
        bool available = true;
        switch (c.action) {
        case ShellAction::OpenWindow:
            available = registry.has(c.windowClass);
            break;
        case ShellAction::Maintenance:
            available = registry.has(c.windowClass);
            break;
        default:
            break;
        }
        for (const QString& control : c.controls) {
            // A control name is tried first as a button anywhere under this window, then as an
            // action in the POS menu. A name found as neither is skipped.
            if (auto* b = findChild<QToolButton*>(control)) {
                b->setEnabled(available);
                b->setToolTip(available ? c.caption : c.caption + QStringLiteral("（尚未安装）"));
            }
            else if (auto* a = PopupMenu_Pos->findChild<QAction*>(control)) {
                a->setEnabled(available);
                anyPosReport = anyPosReport || available;
            }
        }
    }
    if (auto* pos = findChild<QToolButton*>(QStringLiteral("btn_Menu2_Btn8"))) {
        pos->setEnabled(anyPosReport);
        pos->setToolTip(anyPosReport ? pos->text() : pos->text() + QStringLiteral("（尚未安装）"));
    }
}

// group counts from 1. A number outside 1 to the group count, such as 0, hides every panel and
// shows every Up button.
void TF_MainForm::selectMenuGroup(int group)
{
    for (int i = 0; i < menuPanels_.size(); ++i) {
        const bool selected = i + 1 == group;
        // The Down picture marks the selected group; the Up pictures are the others.
        groupUp_[i]->setVisible(!selected);
        groupDown_[i]->setVisible(selected);
        menuPanels_[i]->setVisible(selected);
    }
}

void TF_MainForm::runControl(const QString& control)
{
    const ShellCommand* c = shellCommandForControl(control);
    // An unknown control name returns here, so it also skips the formActivate below.
    if (!c)
        return;
    switch (c->action) {
    case ShellAction::OpenWindow:
        openCommand(*c->command, this);
        break;
    case ShellAction::PosReports:
        if (auto* b = findChild<QToolButton*>(control))
            PopupMenu_Pos->popup(b->mapToGlobal(QPoint(0, 0)) + QPoint(-15, 28));
        break;
    case ShellAction::Maintenance:
        WindowRegistry::instance().show(c->windowClass);
        break;
    case ShellAction::SwitchOperator:
        switchOperator();
        break;
    case ShellAction::HelpWindow:
        WindowRegistry::instance().show(c->windowClass);
        break;
    case ShellAction::Exit:
        close();
        break;
    }
    // Back from a modal window, the main window is active again: a company name changed in
    // the settings or the guide shows in the title at once.
    if (!ended_)
        formActivate();
}

TF_Login* TF_MainForm::loginWindow()
{
    // Fetched by name through the registry. Both callers treat a null result as no log-in window.
    return WindowRegistry::instance().get<TF_Login>(QStringLiteral("TF_Login"));
}

bool TF_MainForm::firstShow()
{
    QString skin;
    runGuarded([&] { skin = F_DataModule->db().queryScalar(QStringLiteral("select skin_name from jxc_skin ")); }, this);
    // A failed read or a blank name falls back to the default skin.
    if (skin.trimmed().isEmpty())
        skin = TF_Skin::defaultSkin();
    // The skin chooser is created here; the skin command shows this same object later.
    if (auto* chooser = WindowRegistry::instance().get<TF_Skin>(QStringLiteral("TF_Skin")))
        chooser->ChangeSkin(skin);

    TF_Login* login = loginWindow();
    // Without a log-in window, the program ends before anything is shown.
    if (!login) {
        endProgram();
        return false;
    }
    execModal(login);
    // Anything but "1" means the first log-in was cancelled or closed by its frame, which ends the
    // program.
    if (login->closeFlag() != QLatin1String("1")) {
        endProgram();
        return false;
    }
    // afterLogin fills the status panes and starts Timer1. formActivate then loads settings and
    // sets the title before the window is first shown.
    afterLogin();
    formActivate();
    // Maximised; where no window manager maximises it, it covers the work area itself.
    if (const QScreen* screen = QGuiApplication::primaryScreen())
        setGeometry(screen->availableGeometry());
    showMaximized();
    return true;
}

void TF_MainForm::afterLogin()
{
    // The account-set pane shows the set name only when AccountSetFlag is "1". TF_Login sets the
    // flag to "0", so after a log-in there the pane shows the fixed label.
    RzStatusPane_Admin->setText(QStringLiteral("操作员：") + CurrentOperatorName);
    RzStatusPane_Rj->setText(AccountSetFlag == QLatin1String("1") ? QStringLiteral("当前帐套:") + AccountSetName
                                                                   : QStringLiteral("Orvane软件"));
    Timer1->start(200);
}

// Runs after log-in and after each modal command. The guarded block reloads the settings, clears
// the handoff values, calls the daily-row and monthly-snapshot helpers for the current day and
// month, and reads the company short name. If the block fails, the short name stays empty and the
// title shows empty brackets.
void TF_MainForm::formActivate()
{
    QString shortName;
    runGuarded([&] {
        Database& db = F_DataModule->db();
        loadSettings(db);
        HandoffWarehouse.clear();
        HandoffText.clear();
        ensureDailyAnalysisRow(db, Clock::todayText());
        ensureMonthlyStockSnapshot(db, Clock::thisMonthText());
        shortName = db.queryScalar(QStringLiteral("select c_jc from jxc_company "));
    }, this);
    setWindowTitle(productName + QStringLiteral(" [") + shortName + QStringLiteral("] ") + versionLabel);
    // Rearming with the same hours while the timer runs keeps the hour count, so repeated
    // activations never restart the countdown.
    if (BackupAuto == QLatin1String("1"))
        enableBackupTimer(BackupHours);
    refreshCommandStates();
}

// The tip window opens when the t_mryt query returns a non-empty value. The reminder window opens
// when the t_sjtx query does and TF_Sjtx is registered. A failed query leaves both flags false.
void TF_MainForm::timer1Tick()
{
    Timer1->stop();
    bool tips = false;
    bool reminders = false;
    runGuarded([&] {
        Database& db = F_DataModule->db();
        tips = !db.queryScalar(QStringLiteral("select t_mryt from jxc_txdisp where t_mryt='1'")).isEmpty();
        reminders = !db.queryScalar(QStringLiteral("select t_sjtx from jxc_txdisp where t_sjtx='0'")).isEmpty();
    }, this);
    WindowRegistry& registry = WindowRegistry::instance();
    if (tips)
        registry.show(QStringLiteral("TF_Mryt"));
    // The day's reminders appear once their window is built.
    if (reminders && registry.has(QStringLiteral("TF_Sjtx")))
        registry.show(QStringLiteral("TF_Sjtx"));
}

// hours <= 0 stops the timer and clears both counts. Otherwise, for 3 hours: elapsed goes to 0 and
// the hourly timer starts. Ticks at hours 1 and 2 bring elapsed to 1 and 2; the third tick reaches
// 3, resets to 0 and backs up, and this repeats every 3 hours.
void TF_MainForm::enableBackupTimer(int hours)
{
    if (hours <= 0) {
        TimerBackUp->stop();
        backupHours_ = 0;
        hoursElapsed_ = 0;
        return;
    }
    // If the same interval is already running, the count is kept instead of restarting from zero.
    if (TimerBackUp->isActive() && hours == backupHours_)
        return;
    backupHours_ = hours;
    hoursElapsed_ = 0;
    TimerBackUp->start(msPerHour);
}

void TF_MainForm::timerBackUpTick()
{
    // A tick after the interval was cleared does nothing.
    if (backupHours_ <= 0)
        return;
    if (++hoursElapsed_ < backupHours_)
        return;
    hoursElapsed_ = 0;
    backupDatabase();
}

// Reads the folder from jxc_backup; a failed read or a blank folder skips the backup silently. The
// file path is built from the folder, the account set name and the current time. Only DbError is
// caught: it is logged, cut to 200 characters, and reported by a message at exit or by a notice
// otherwise.
void TF_MainForm::backupDatabase(BackupMoment moment)
{
    Database& db = F_DataModule->db();
    QString folder;
    if (!runGuarded([&] { folder = db.queryScalar(QStringLiteral("select back_path from jxc_backup")); }, this))
        return;
    if (folder.trimmed().isEmpty())
        return;
    try {
        backupDatabaseFile(db, backupFilePath(folder, AccountSetName, Clock::now()));
    } catch (const DbError& e) {
        runGuarded([&] { writeLog(db, (QStringLiteral("自动备份数据库失败：") + e.text()).left(200)); }, this);
        // At exit the program ends at once, so a slide-in notice would never be seen: the
        // operator is told by a message before the window goes.
        const QString text = QStringLiteral("自动备份数据库失败！\r\n请检查备份文件夹的设置。");
        if (moment == BackupMoment::AtExit)
            showInfo(text, this);
        else
            showNotice(text);
    }
}

// HandoffMode "hb" is set only while the log-in runs, so its cancel sets the close flag to "1" and
// keeps the program running. Closing the dialog by its frame leaves the flag empty and ends the
// program. A cancel keeps the previous operator and status panes, since afterLogin runs only after
// a real log-in.
void TF_MainForm::switchOperator()
{
    TF_Login* login = loginWindow();
    if (!login)
        return;
    HandoffMode = QStringLiteral("hb");
    execModal(login);
    HandoffMode.clear();
    if (login->closeFlag() != QLatin1String("1")) {
        endProgram();
        return;
    }
    if (login->loggedIn())
        afterLogin();
}

void TF_MainForm::lockScreen()
{
    // Once show returns, formActivate reloads settings unless the program ended in the meantime.
    WindowRegistry::instance().show(QStringLiteral("TF_Xtsd"));
    if (!ended_)
        formActivate();
}

void TF_MainForm::openHelpPage()
{
    // When the help page cannot be opened externally, the built-in help window is shown instead.
    if (!openExternal(TF_Rjbz::helpPageUrl()))
        WindowRegistry::instance().show(QStringLiteral("TF_Rjbz"));
}

// ended_ stops runControl and lockScreen from calling formActivate afterwards, and ending_ lets
// closeEvent accept without asking again. The signal leaves ending the application to whatever is
// connected to it.
void TF_MainForm::endProgram()
{
    ended_ = true;
    ending_ = true;
    Q_EMIT programEndRequested();
}

void TF_MainForm::closeEvent(QCloseEvent* event)
{
    // Closing while the program is ending skips the question, the log entry and the backup.
    if (ending_) {
        event->accept();
        return;
    }
    if (!askYesNo(QStringLiteral("是否要退出系统？"), this)) {
        event->ignore();
        return;
    }
    // After a yes, the exit is logged, a backup runs when BackupOnExit is "1", and then the close
    // is accepted and the program ends.
    runGuarded([] { writeLog(F_DataModule->db(), QStringLiteral("退出系统")); }, this);
    if (BackupOnExit == QLatin1String("1"))
        backupDatabase(BackupMoment::AtExit);
    event->accept();
    endProgram();
}
