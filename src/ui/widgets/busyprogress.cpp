#include "ui/widgets/busyprogress.h"

#include <QApplication>
#include <QProgressDialog>

BusyProgress::BusyProgress(const QString& text, const QString& objectName, QWidget* parent, bool showWindow)
{
    QApplication::setOverrideCursor(Qt::WaitCursor);
    cursor_ = true;
    dialog_ = new QProgressDialog(text, QString(), 0, 100, parent);
    dialog_->setObjectName(objectName);
    dialog_->setWindowTitle(QStringLiteral("系统提示"));
    dialog_->setAutoClose(false);
    dialog_->setAutoReset(false);
    // Shown only when asked for: stops the dialog's own timer that would show it later.
    dialog_->reset();
    if (showWindow) {
        dialog_->setValue(0);
        dialog_->show();
        // Once, before the work starts, so that the window is on the screen; the work
        // itself processes no event (a timer's work must not run inside it).
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    }
}

BusyProgress::~BusyProgress()
{
    finish();
    delete dialog_;
}

void BusyProgress::setProgress(int done, int total)
{
    if (!dialog_ || !dialog_->isVisible())
        return;
    const int percent = int(qint64(qBound(0, done, qMax(1, total))) * 100 / qMax(1, total));
    if (percent == shownPercent_)
        return;
    shownPercent_ = percent;
    dialog_->setValue(percent);
    dialog_->repaint();
}

void BusyProgress::finish()
{
    if (dialog_)
        dialog_->hide();
    if (cursor_) {
        QApplication::restoreOverrideCursor();
        cursor_ = false;
    }
}

bool BusyProgress::windowShown() const
{
    return dialog_ && dialog_->isVisible();
}
