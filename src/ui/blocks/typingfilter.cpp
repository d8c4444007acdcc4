/*
 * Swallows a key press when any character of its text is filtered, by returning true from
 * eventFilter. Every other event goes on to QObject's default handling.
 */
#include "ui/blocks/typingfilter.h"

#include <QKeyEvent>
#include <QWidget>

TypingFilter::TypingFilter(QObject* parent)
    : QObject(parent)
{
}

bool TypingFilter::isFiltered(QChar c)
{
    const char16_t u = c.unicode();
    return (u >= 33 && u <= 47) || u == u'?' || u == u'@';
}

bool TypingFilter::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::KeyPress) {
        const QString text = static_cast<QKeyEvent*>(event)->text();
        // A press whose text has several characters is dropped whole if even one of them is
        // filtered.
        for (QChar c : text) {
            if (isFiltered(c))
                return true;
        }
    }
    return QObject::eventFilter(watched, event);
}

void installTypingFilter(QWidget* box)
{
    box->installEventFilter(new TypingFilter(box));
}
