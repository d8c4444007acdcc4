#pragma once

#include <QList>
#include <QString>

class QBoxLayout;
class QGridLayout;
class QLineEdit;
class QHBoxLayout;
class QPushButton;
class QWidget;

// A push button with its caption and object name. It never becomes the dialog's
// default button: Enter belongs to the entry boxes (a search box, a barcode box).
QPushButton* makeButton(const QString& caption, const QString& objectName, QWidget* parent);

// The buttons in a right-aligned row at the end of the layout.
QHBoxLayout* addButtonRow(QBoxLayout* layout, const QList<QPushButton*>& buttons);

// Limits a text box to a number of characters. Unlike QLineEdit::setMaxLength, which
// counts UTF-16 code units and can cut an emoji in half, a character outside the Basic
// Multilingual Plane counts once and is never split; typed or pasted text beyond the
// limit is cut where it was inserted. Keeps a validator the box has (set it first).
void setCharacterLimit(QLineEdit* box, int characters);
// The box's character limit, or its maximum length when it has none.
int characterLimit(const QLineEdit* box);

// A password box with its object name and maximum length; typed characters show as "*".
QLineEdit* makePasswordBox(const QString& objectName, int maxLength, QWidget* parent);

// A labelled entry box on a row of a two-column form: the label in column 0, the box
// (with its object name and maximum length) in column 1.
QLineEdit* addLabelledBox(QGridLayout* form, int row, const QString& label, const QString& objectName,
                          int maxLength, QWidget* parent);
