#pragma once

#include <QList>
#include <QString>

class QBoxLayout;
class QFontMetrics;
class QGridLayout;
class QLabel;
class QLineEdit;
class QHBoxLayout;
class QPushButton;
class QSpacerItem;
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

// A label and a field on a new row under the rows a two-column form holds (the label in
// column 0, the field in column 1); returns the row. An empty QGridLayout still counts one
// row, so appending at rowCount() would leave the first row empty and, mixed with rows
// given by number, lay two rows over each other.
int addFormRow(QGridLayout* form, const QString& label, QWidget* field);
// The row under every row the form holds (0 for an empty form).
int nextFormRow(const QGridLayout* form);

// A label that shows a document number (the kind's two capital letters, the date "yyMMdd"
// and a six-digit counter: "DH260315010001"): it asks its row or column for the room of the
// longest such number in its own font (a style sheet's bold included), so no layout squeezes
// the last digits away, whatever else stands in its column.
QLabel* makeNumberLabel(const QString& objectName, QWidget* parent);
// The width of the longest document number in a font.
int documentNumberWidth(const QFontMetrics& metrics);

// The least width of an entry box into which a name is typed: eight Chinese characters whole
// in the box's font, inside its frame.
int readableBoxWidth(const QLineEdit* box);

// The width a window needs for its title bar to show its title whole: the title in a title
// bar's font (bold, a fifth larger than the window's) with room beside it for the window's
// icon and buttons.
int titleBarWidth(const QWidget* window);
// Keeps a window laid out in a grid or a top-to-bottom box at least as wide as its title bar
// needs (titleBarWidth): a line of no height under its rows, made once into `room` and fitted
// to the title again at each call.
void keepTitleRoom(QWidget* window, QSpacerItem*& room);
// Whether a control is one an operator reads or types into: a label (not a picture), a box,
// a combo, a spin box or a button; not the box inside a spin box or a combo, nor the scroll
// buttons of a tab bar, which lie over the tabs by design.
bool isReadableControl(const QWidget* w);

// A labelled entry box on a row of a two-column form: the label in column 0, the box
// (with its object name and maximum length) in column 1.
QLineEdit* addLabelledBox(QGridLayout* form, int row, const QString& label, const QString& objectName,
                          int maxLength, QWidget* parent);
