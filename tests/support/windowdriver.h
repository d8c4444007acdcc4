#pragma once

#include <QAbstractButton>
#include <QLabel>
#include <QLineEdit>
#include <QObject>
#include <gtest/gtest.h>

// Drives a window by its controls' object names, as a person would.

// The child of that name and type; a missing one fails the test.
template <class T = QAbstractButton>
T* child(QObject* w, const QString& name)
{
    T* c = w->findChild<T*>(name);
    EXPECT_NE(c, nullptr) << name.toStdString();
    return c;
}

inline void click(QObject* w, const QString& name)
{
    if (auto* b = child(w, name))
        b->click();
}

// Types the text into the box (the edit signal fires as for typing).
inline void type(QObject* w, const QString& name, const QString& text)
{
    if (auto* e = child<QLineEdit>(w, name)) {
        e->setText(text);
        Q_EMIT e->textEdited(text);
    }
}

// The text a label or an entry box of that name shows; a missing one fails the test.
inline QString shownText(QObject* w, const QString& name)
{
    if (auto* l = w->findChild<QLabel*>(name))
        return l->text();
    if (auto* e = w->findChild<QLineEdit*>(name))
        return e->text();
    ADD_FAILURE() << name.toStdString();
    return {};
}
