#pragma once

// What the cash journal, expense and fixed-asset dialogs share: their boxes and the
// combos they refill at each showing.

#include <QString>

class MoneyEdit;
class QComboBox;
class QLineEdit;
class QWidget;

// The handler box's first item in the windows' filters: every handler.
inline const QString AllEmployeesItem = QStringLiteral("所有员工");

// Fills a handler box with the named employees (u_name keyed by u_sn, in id order), with
// `firstItem` (key "-1") before them when given, and selects the first item.
void refillHandlerCombo(QComboBox* combo, const QString& firstItem = {});
// Fills an account box with the cash and bank accounts (yh_name keyed by yh_sn, in id
// order) and selects the first.
void refillCashAccountCombo(QComboBox* combo);

// A combo of that name.
QComboBox* formCombo(const QString& objectName, QWidget* parent);
// The amount box "tje": two decimals, at most 10 characters, shown as "￥,0.00;-￥,0.00".
MoneyEdit* formAmountBox(QWidget* parent);
// The note box "tnote" of at most `characters`, with the typing filter.
QLineEdit* formNoteBox(int characters, QWidget* parent);
