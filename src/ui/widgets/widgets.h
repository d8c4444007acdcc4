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

// A password box with its object name and maximum length; typed characters show as "*".
QLineEdit* makePasswordBox(const QString& objectName, int maxLength, QWidget* parent);

// A labelled entry box on a row of a two-column form: the label in column 0, the box
// (with its object name and maximum length) in column 1.
QLineEdit* addLabelledBox(QGridLayout* form, int row, const QString& label, const QString& objectName,
                          int maxLength, QWidget* parent);
