/*
 * Shows the about picture as a fixed 606 by 277 borderless dialog. A mouse release on the picture
 * accepts it, and every other event goes on to the base dialog's filter.
 */
#include "ui/shell/about.h"

#include <QEvent>
#include <QLabel>
#include <QPixmap>

TF_About::TF_About(QWidget* parent)
    : TFDialog(parent)
{
    setObjectName(QStringLiteral("TF_About"));
    setWindowTitle(QStringLiteral("关于软件"));
    setWindowFlags(Qt::Dialog | Qt::FramelessWindowHint);
    setFixedSize(606, 277);
    Image1 = new QLabel(this);
    Image1->setObjectName(QStringLiteral("Image1"));
    Image1->setPixmap(QPixmap(QStringLiteral(":/pictures/about.png")));
    Image1->setGeometry(0, 0, 606, 277);
    // The filter sits on the label rather than the dialog because the picture covers the whole
    // client area and receives the clicks.
    Image1->installEventFilter(this);
    // Esc closes the dialog through QDialog's own handling.
}

bool TF_About::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == Image1 && event->type() == QEvent::MouseButtonRelease) {
        accept();
        return true;
    }
    return TFDialog::eventFilter(watched, event);
}
