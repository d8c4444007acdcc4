/*
 * Translates the Windows virtual-key codes stored in jxc_gnb into display names and Qt keys and
 * back. getKeyValue reads a function's code and getFunctionKeyName passes it to getKeyName. The
 * two converters share the pairs and keypad tables, and they work out letters, digits and function
 * keys by offset.
 */
#include "logic/core/keynames.h"

#include "logic/core/database.h"

#include <QHash>

QString getKeyName(int vk)
{
    // Codes 112..123 are F1..F12: 115 gives "F" + (115 - 111) = "F4".
    if (vk >= 112 && vk <= 123)
        return QStringLiteral("F") + QString::number(vk - 111);
    switch (vk) {
    case 33: return QStringLiteral("Page Up");
    case 34: return QStringLiteral("Page Down");
    case 35: return QStringLiteral("End");
    case 36: return QStringLiteral("Home");
    case 37: return QStringLiteral("←");
    case 39: return QStringLiteral("→");
    case 45: return QStringLiteral("Insert");
    case 46: return QStringLiteral("Delete");
    case 109: return QStringLiteral("-");
    case 111: return QStringLiteral("/");
    case 186: return QStringLiteral(";");
    case 187: return QStringLiteral("=");
    case 188: return QStringLiteral(",");
    case 189: return QStringLiteral("-");
    case 191: return QStringLiteral("/");
    case 192: return QStringLiteral("`");
    case 219: return QStringLiteral("[");
    case 220: return QStringLiteral("\\");
    case 221: return QStringLiteral("]");
    case 222: return QStringLiteral("'");
    default: return QString();
    }
}

int getKeyValue(Database& db, const QString& functionName)
{
    // When several rows share the name, the one with the lowest id wins; an empty or non-numeric
    // gn_jz fails toInt, so the result is 0.
    const QString code = db.queryScalar(QStringLiteral("select gn_jz from jxc_gnb where gn_name=? order by id"), {functionName});
    bool ok = false;
    const int vk = code.trimmed().toInt(&ok);
    return ok ? vk : 0;
}

QString getFunctionKeyName(Database& db, const QString& functionName)
{
    return getKeyName(getKeyValue(db, functionName));
}

namespace {

struct KeyPair {
    int vk;
    Qt::Key key;
};

// Virtual-key codes of the keys outside the letter, digit, function-key and keypad blocks.
constexpr KeyPair pairs[] = {
    {8, Qt::Key_Backspace}, {9, Qt::Key_Tab},       {13, Qt::Key_Return},     {19, Qt::Key_Pause},
    {27, Qt::Key_Escape},   {32, Qt::Key_Space},    {33, Qt::Key_PageUp},     {34, Qt::Key_PageDown},
    {35, Qt::Key_End},      {36, Qt::Key_Home},     {37, Qt::Key_Left},       {38, Qt::Key_Up},
    {39, Qt::Key_Right},    {40, Qt::Key_Down},     {45, Qt::Key_Insert},     {46, Qt::Key_Delete},
    {186, Qt::Key_Semicolon}, {187, Qt::Key_Equal}, {188, Qt::Key_Comma},     {189, Qt::Key_Minus},
    {190, Qt::Key_Period},  {191, Qt::Key_Slash},   {192, Qt::Key_QuoteLeft}, {219, Qt::Key_BracketLeft},
    {220, Qt::Key_Backslash}, {221, Qt::Key_BracketRight}, {222, Qt::Key_Apostrophe},
};

// The keypad block 96..111: digits 0..9, * + (separator: no Qt key) - . /
constexpr Qt::Key keypad[] = {
    Qt::Key_0, Qt::Key_1, Qt::Key_2, Qt::Key_3, Qt::Key_4, Qt::Key_5, Qt::Key_6, Qt::Key_7,
    Qt::Key_8, Qt::Key_9, Qt::Key_Asterisk, Qt::Key_Plus, Qt::Key_unknown, Qt::Key_Minus, Qt::Key_Period, Qt::Key_Slash,
};

} // namespace

bool isKeypadVirtualKey(int vk)
{
    return vk >= 96 && vk <= 111;
}

Qt::Key qtKeyForVirtualKey(int vk)
{
    // Letters and digits carry their ASCII values as codes: 'C' (67) gives Key_A + 2.
    if (vk >= 'A' && vk <= 'Z')
        return Qt::Key(Qt::Key_A + (vk - 'A'));
    if (vk >= '0' && vk <= '9')
        return Qt::Key(Qt::Key_0 + (vk - '0'));
    // 112..135 covers F1..F24, wider than the names getKeyName knows.
    if (vk >= 112 && vk <= 135)
        return Qt::Key(Qt::Key_F1 + (vk - 112));
    // Keypad codes are tried before the pairs table: 109 gives Key_Minus from keypad[13], 111
    // gives Key_Slash from keypad[15], and the separator 108 gives Key_unknown.
    if (isKeypadVirtualKey(vk))
        return keypad[vk - 96];
    for (const KeyPair& p : pairs) {
        if (p.vk == vk)
            return p.key;
    }
    return Qt::Key_unknown;
}

int virtualKeyForQtKey(int key, Qt::KeyboardModifiers modifiers)
{
    // With the keypad modifier, a key found in the keypad table gives 96 plus its index, so Key_5
    // gives 101. Key_unknown is excluded, so the separator slot never matches. Other keys fall
    // through to the main-keyboard mapping.
    if (modifiers & Qt::KeypadModifier) {
        for (int i = 0; i < 16; ++i) {
            if (keypad[i] == key && key != Qt::Key_unknown)
                return 96 + i;
        }
    }
    if (key >= Qt::Key_A && key <= Qt::Key_Z)
        return 'A' + (key - Qt::Key_A);
    if (key >= Qt::Key_0 && key <= Qt::Key_9)
        return '0' + (key - Qt::Key_0);
    if (key >= Qt::Key_F1 && key <= Qt::Key_F24)
        return 112 + (key - Qt::Key_F1);
    // A keypad Enter press maps to 13 like Return, but the reverse lookup of 13 gives only
    // Key_Return.
    if (key == Qt::Key_Enter)
        return 13;
    // Without the keypad modifier, an asterisk still maps to the keypad's 106, because the pairs
    // table has no main-keyboard code for it.
    if (key == Qt::Key_Asterisk)
        return 106;
    if (key == Qt::Key_Plus)
        return 187;   // shifted "=" on the main keyboard
    for (const KeyPair& p : pairs) {
        if (p.key == key)
            return p.vk;
    }
    return 0;
}
