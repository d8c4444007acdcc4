#pragma once

#include <QPointer>
#include <QString>

class QProgressDialog;
class QWidget;

// Feedback for long work that runs on the interface thread without processing events (an
// import inside its transaction, the pages of a long print): the busy cursor at once and,
// for big work, a progress window that is repainted directly as the work goes on. There is
// no cancel: such work is done whole or not at all.
//
//     BusyProgress busy("正在导入数据，请稍候......", "importProgress", this, rows >= 1000);
//     for (...) busy.setProgress(done, total);
//
// The window carries the title "系统提示" and the object name given; it goes when the
// object does (or at finish()).
class BusyProgress {
public:
    BusyProgress(const QString& text, const QString& objectName, QWidget* parent, bool showWindow);
    ~BusyProgress();
    BusyProgress(const BusyProgress&) = delete;
    BusyProgress& operator=(const BusyProgress&) = delete;

    // The work done so far; repaints the window when its percentage moved.
    void setProgress(int done, int total);
    // Hides the window and puts the cursor back before the object goes.
    void finish();
    bool windowShown() const;

private:
    QPointer<QProgressDialog> dialog_;
    int shownPercent_ = -1;
    bool cursor_ = false;
};
