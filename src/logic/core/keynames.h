#pragma once

#include <QString>
#include <Qt>

class Database;

// Key names of the till's shortcut keys. jxc_gnb stores Windows virtual-key codes;
// the table below maps them to Qt keys and back.

// The display name of a virtual-key code: 33 "Page Up", 34 "Page Down", 35 "End",
// 36 "Home", 37 "←", 39 "→", 45 "Insert", 46 "Delete", 109 "-", 111 "/", 112..123
// "F1".."F12", 186 ";", 187 "=", 188 ",", 189 "-", 191 "/", 192 "`", 219 "[",
// 220 "\", 221 "]", 222 "'"; '' for every other code (the arrows 38 and 40 too).
QString getKeyName(int virtualKey);

// The display name of the key bound to a till function (jxc_gnb.gn_name), '' when
// the function has no row or no whole-number key.
QString getFunctionKeyName(Database& db, const QString& functionName);
// The key code stored for a till function: 0 when the function has no row or its code
// is not a whole number (0 is no key).
int getKeyValue(Database& db, const QString& functionName);

// The Qt key of a stored virtual-key code; Qt::Key_unknown for a code without one.
// Numeric-keypad codes (96..111) give the key that Qt reports with the keypad modifier.
Qt::Key qtKeyForVirtualKey(int virtualKey);
bool isKeypadVirtualKey(int virtualKey);

// The virtual-key code of a Qt key press (the keypad modifier picks the keypad
// codes); 0 when the key has none.
int virtualKeyForQtKey(int qtKey, Qt::KeyboardModifiers modifiers = Qt::NoModifier);
