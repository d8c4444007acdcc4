#include "ui/widgets/keypreview.h"

#include <QChildEvent>
#include <QKeyEvent>
#include <QWidget>

KeyPreview::KeyPreview(QWidget* window, Handler handler)
    : QObject(window)
    , handler_(std::move(handler))
{
    watch(window);
}

void KeyPreview::watch(QObject* object)
{
    if (object == this)
        return;
    object->installEventFilter(this);
    for (QObject* child : object->children())
        watch(child);
}

bool KeyPreview::eventFilter(QObject* watched, QEvent* event)
{
    switch (event->type()) {
    case QEvent::ChildAdded:
        watch(static_cast<QChildEvent*>(event)->child());
        break;
    case QEvent::KeyPress:
        // Keys of the window's own controls only, not of a pop-up menu or dialog it
        // owns. A key the handler leaves alone may pass it again on its way up to the
        // window; the handler acts only when it takes the key, so that is harmless.
        if (watched->isWidgetType() && static_cast<QWidget*>(watched)->window() == parent() &&
            handler_(static_cast<QKeyEvent*>(event)))
            return true;
        break;
    default:
        break;
    }
    return QObject::eventFilter(watched, event);
}

KeyPreview* previewKeys(QWidget* window, const QList<KeyCommand>& keys)
{
    return new KeyPreview(window, [keys](QKeyEvent* e) {
        for (const KeyCommand& k : keys) {
            if (k.key == e->key()) {
                k.run();
                return true;
            }
        }
        return false;
    });
}
