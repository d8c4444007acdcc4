#pragma once

#include <QList>
#include <QString>

class QBoxLayout;
class QHBoxLayout;
class QPushButton;
class QWidget;

// A push button with its caption and object name. It never becomes the dialog's
// default button: Enter belongs to the entry boxes (a search box, a barcode box).
QPushButton* makeButton(const QString& caption, const QString& objectName, QWidget* parent);

// The buttons in a right-aligned row at the end of the layout.
QHBoxLayout* addButtonRow(QBoxLayout* layout, const QList<QPushButton*>& buttons);
