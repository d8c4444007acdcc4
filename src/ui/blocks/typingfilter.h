#pragma once

#include <QObject>

class QWidget;

// The typing filter of search boxes, partner boxes, several name boxes and the new
// password boxes: while typing, the characters with the codes 33 to 47
// (! " # $ % & ' ( ) * + , - . /), the question mark and the at sign are swallowed.
class TypingFilter : public QObject {
    Q_OBJECT
public:
    explicit TypingFilter(QObject* parent = nullptr);
    // The one character is swallowed by the filter.
    static bool isFiltered(QChar c);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
};

// Installs the filter on the box; the filter lives as long as the box.
void installTypingFilter(QWidget* box);
