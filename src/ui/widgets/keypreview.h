#pragma once

#include <QObject>
#include <QList>
#include <functional>

class QKeyEvent;
class QWidget;

// A window that previews keys: every key press in the window, whichever control has
// the focus, reaches the handler first. When the handler returns true the key is
// consumed; otherwise it goes on to the control as usual. The handler acts only when
// it returns true (a key it leaves may reach it again on its way up to the window).
// Controls added later are watched as well.
class KeyPreview : public QObject {
    Q_OBJECT
public:
    using Handler = std::function<bool(QKeyEvent*)>;
    KeyPreview(QWidget* window, Handler handler);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void watch(QObject* object);

    Handler handler_;
};

// A key of a window and the command it runs wherever the focus is.
struct KeyCommand {
    int key;                      // Qt::Key
    std::function<void()> run;
};

// The window's command keys, taken before its controls see them:
//
//     previewKeys(this, {{Qt::Key_F2, [this] { search(); }}, {Qt::Key_F3, [this] { print(); }}});
KeyPreview* previewKeys(QWidget* window, const QList<KeyCommand>& keys);
