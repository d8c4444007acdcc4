#pragma once

#include "windowdriver.h"

#include <QCoreApplication>
#include <QEvent>
#include <QList>
#include <QObject>
#include <QProgressBar>
#include <QProgressDialog>
#include <QString>
#include <algorithm>

// Records the value of the progress bar of the window of that object name each time it is
// painted while the watch lives: long work repaints its progress without handling events.
//
//     ProgressPaintWatch watching("importProgress");
//     click(d, "btnImport");
//     watching.painted;   // in order, ending at 100 when the work was seen to its end
class ProgressPaintWatch : public QObject {
public:
    explicit ProgressPaintWatch(const QString& window) : window_(window) { qApp->installEventFilter(this); }
    ~ProgressPaintWatch() override { qApp->removeEventFilter(this); }
    QList<int> painted;

protected:
    bool eventFilter(QObject* o, QEvent* e) override
    {
        if (e->type() == QEvent::Paint) {
            if (auto* bar = qobject_cast<QProgressBar*>(o); bar && bar->window()->objectName() == window_)
                painted << bar->value();
        }
        return false;
    }

private:
    QString window_;
};

// Clicks the button of the window and checks the progress window of that name was drawn
// going forward to its end while the work ran, and is gone when it is done.
inline void expectProgressWhileClicked(QObject* w, const QString& button, const QString& progressWindow)
{
    QList<int> painted;
    {
        ProgressPaintWatch watching(progressWindow);
        click(w, button);
        painted = watching.painted;
    }
    auto* progress = w->findChild<QProgressDialog*>(progressWindow);
    EXPECT_TRUE(progress == nullptr || !progress->isVisible());
    ASSERT_FALSE(painted.isEmpty());
    EXPECT_TRUE(std::is_sorted(painted.begin(), painted.end()));
    EXPECT_GE(painted.last(), 99);
}
