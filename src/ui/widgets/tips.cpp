/*
 * Shows one shared, lazily created notice window that slides up at the bottom right of the primary
 * screen's work area, holds, slides back down and hides, without taking the focus. showTip stores
 * the text in tipMsg and shows the window again, and showEvent places it just below the work area,
 * loads the text and starts Timer1. Timer1 raises the window, waits three seconds and hands over
 * to Timer2, which lowers it until it is out of sight and then hides it. Both timers share Step as
 * the phase of their own half of the cycle and share speed as the pixels moved per tick.
 */
#include "ui/widgets/tips.h"

#include <QFrame>
#include <QGuiApplication>
#include <QLabel>
#include <QScreen>
#include <QTimer>
#include <QVBoxLayout>

namespace {
// The one notice window, made by the first instance() call with no parent, so it is a top-level
// tool window.
TF_Tips* F_Tips = nullptr;
}

TF_Tips::TF_Tips(QWidget* parent)
    : QWidget(parent, Qt::Tool | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint | Qt::WindowDoesNotAcceptFocus)
{
    setObjectName(QStringLiteral("TF_Tips"));
    setWindowTitle(QStringLiteral("系统提示"));
    setAttribute(Qt::WA_ShowWithoutActivating);
    setFocusPolicy(Qt::NoFocus);
    setFixedSize(194, 76);
    auto* panel = new QFrame(this);
    panel->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    panel->setLineWidth(2);
    panel->setGeometry(0, 0, 194, 76);
    Label1 = new QLabel(panel);
    Label1->setObjectName(QStringLiteral("Label1"));
    Label1->setGeometry(16, 16, 170, 52);
    Label1->setWordWrap(true);
    Label1->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    Timer1 = new QTimer(this);
    Timer1->setInterval(1);
    Timer2 = new QTimer(this);
    Timer2->setInterval(1);
    connect(Timer1, &QTimer::timeout, this, &TF_Tips::timer1Tick);
    connect(Timer2, &QTimer::timeout, this, &TF_Tips::timer2Tick);
}

TF_Tips* TF_Tips::instance()
{
    if (!F_Tips)
        F_Tips = new TF_Tips();
    return F_Tips;
}

void TF_Tips::showTip(const QString& text)
{
    TF_Tips* tips = instance();
    tips->tipMsg = text;
    // Hiding first makes the following show() deliver a new show event, so showEvent places the
    // window low again and restarts Timer1.
    if (tips->isVisible()) {
        // A new notice while one shows restarts the cycle with the new text.
        tips->hide();
    }
    tips->show();
}

QString TF_Tips::shownText() const
{
    return Label1->text();
}

QRect TF_Tips::workArea() const
{
    const QScreen* screen = QGuiApplication::primaryScreen();
    // Without a primary screen, a 1024 by 768 area at the origin stands in for the work area.
    return screen ? screen->availableGeometry() : QRect(0, 0, 1024, 768);
}

void TF_Tips::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    // Stops a slide-out that is still running, so a notice shown while sinking does not keep
    // sinking.
    Timer2->stop();
    const QRect area = workArea();
    // The top edge lands one pixel below the work area, so the window starts out of sight.
    move(area.right() - width(), area.bottom() + 1);
    raise();
    Label1->setText(QString(tipMsg).replace(QStringLiteral("\r\n"), QStringLiteral("\n")));
    Step = 1;
    speed = 2;
    Timer1->start();
}

void TF_Tips::timer1Tick()
{
    const QRect area = workArea();
    switch (Step) {
    case 1:
        move(area.right() - width(), y() - speed);
        // With the work area's bottom at 1039, the window starts at y 1040 and stops rising once y
        // is 940 or less, which is 50 ticks at 2 pixels a tick.
        if (y() <= area.bottom() + 1 - 100) {
            ShowBeginTime = QDateTime::currentDateTime();
            Step = 2;
        }
        break;
    case 2:
        // secsTo counts whole seconds, so the hold ends at the first tick at least three seconds
        // after the rise ended.
        if (ShowBeginTime.secsTo(QDateTime::currentDateTime()) >= 3)
            Step = 3;
        break;
    default:
        // Step 3 hands over to Timer2, and Step goes back to 1 so that Timer2 begins with its
        // sinking phase.
        Timer1->stop();
        Timer2->start();
        Step = 1;
        break;
    }
}

void TF_Tips::timer2Tick()
{
    const QRect area = workArea();
    switch (Step) {
    case 1:
        move(area.right() - width(), y() + speed);
        if (y() >= area.bottom() + 1) {
            ShowBeginTime = QDateTime::currentDateTime();
            Step = 2;
        }
        break;
    case 2:
        // The sink has no hold: phase 2 passes straight to 3, and the next tick stops the timer
        // and hides the window.
        Step = 3;
        break;
    default:
        Timer2->stop();
        hide();
        break;
    }
}
