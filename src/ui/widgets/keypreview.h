#pragma once

#include <QObject>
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
