/*
 * Shows the splash frameless and on top, sized to its picture or 480 by 300 when the picture fails
 * to load, with a status line near the bottom. formShow starts a one-second timer, and each tick
 * moves step_ and the text on until the third tick closes the dialog.
 */
#include "ui/shell/loading.h"

#include <QLabel>
#include <QPixmap>
#include <QTimer>

TF_Loading::TF_Loading(QWidget* parent)
    : TFDialog(parent)
{
    setObjectName(QStringLiteral("TF_Loading"));
    setWindowFlags(Qt::Dialog | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint);
    const QPixmap picture(QStringLiteral(":/pictures/splash.png"));
    setFixedSize(picture.isNull() ? QSize(480, 300) : picture.size());

    Image1 = new QLabel(this);
    Image1->setObjectName(QStringLiteral("Image1"));
    Image1->setPixmap(picture);
    Image1->setGeometry(0, 0, width(), height());

    lMsg = new QLabel(this);
    lMsg->setObjectName(QStringLiteral("lMsg"));
    lMsg->setGeometry(24, height() - 56, width() - 48, 24);
    lMsg->setStyleSheet(QStringLiteral("color: white; font-size: 14px; background: transparent;"));

    Timer1 = new QTimer(this);
    Timer1->setObjectName(QStringLiteral("Timer1"));
    connect(Timer1, &QTimer::timeout, this, &TF_Loading::timer1Tick);
}

void TF_Loading::formShow()
{
    Timer1->start(1000);
    lMsg->setText(QStringLiteral("正在装载系统......"));
    step_ = 1;
}

// Shown at time 0 with step 1: the tick at 1 s sets step 2, the tick at 2 s sets step 3, and the
// tick at 3 s stops and accepts. With step_ still 0 (never shown), a tick does nothing.
void TF_Loading::timer1Tick()
{
    if (step_ == 3) {
        Timer1->stop();
        accept();
        return;
    }
    if (step_ == 2) {
        lMsg->setText(QStringLiteral("系统即将启动......"));
        step_ = 3;
        return;
    }
    if (step_ == 1) {
        lMsg->setText(QStringLiteral("正在设置环境参数......"));
        step_ = 2;
    }
}
