#pragma once

// The till's settings: the key of each till function (jxc_gnb), the receipt printer settings
// (the single row of jxc_posprint) and the customer display's serial port (jxc_poskx). They
// are only stored: no printer, cash drawer or display is driven from them.

#include "logic/core/database.h"

#include <QString>
#include <optional>

// --- Keys --------------------------------------------------------------------------------

// The virtual-key codes the till keeps for itself: F5 pays, F1 shows its help panel.
inline constexpr int TillPayKeyCode = 116;
inline constexpr int TillHelpKeyCode = 112;

// The function whose key the code is ('' when none).
QString getExistKey(Database& db, int keyCode);

struct TillKeyBinding {
    enum class Outcome {
        Stored,    // the function's key is the code now
        Taken,     // a function (or the till: F5, F1) holds the code; nothing stored
        NoName,    // the key has no name and cannot be bound; nothing stored
    };
    Outcome outcome = Outcome::NoName;
    QString holder;      // Taken: the stored function, "付款" for F5, "帮助" for F1
    QString keyName;     // Stored: the key's name as the box shows it
};

// Binds the key to the function at once: the function's row gets the code, or a row is
// added when it has none. One transaction.
TillKeyBinding saveTillKey(Database& db, const QString& functionName, int keyCode);

// "该键已设置为 “holder” 的快捷键，" two line breaks "请选择其它键！".
QString tillKeyTakenText(const QString& holder);

// --- Receipt printer -----------------------------------------------------------------------

struct TillPrintSettings {
    bool printAfterPay = false;   // pp_zjdy "结账后打印销售单"
    bool openDrawer = false;      // pp_dkqx "自动打开钱箱"
    bool autoCut = false;         // pp_zdqz "POS小票打印完毕后自动切纸"
    int mode = 0;                 // pp_dyfs: 0 "普通打印机", 1 "POS打印机"
    int printer = -1;             // pp_dyj: index in the system's printer list
    QString title1;               // pp_bt1, pp_bt2, pp_jz1, pp_jz2
    QString title2;
    QString footnote1;
    QString footnote2;
    QString blankLines;           // pp_khs (empty: "5")
    QString copies;               // pp_fs (empty: "1")
    bool memberPoints = false;    // pp_xfjf
    bool tender = false;          // pp_fkfs
    bool amountInWords = false;   // pp_jedx
    bool note = false;            // pp_bzxx
};

// The stored row; nullopt when there is none.
std::optional<TillPrintSettings> loadTillPrintSettings(Database& db);
// Replaces the row: the texts trimmed, an empty blank-lines box "5", empty copies "1".
// One transaction.
void saveTillPrintSettings(Database& db, const TillPrintSettings& settings);

// --- Customer display --------------------------------------------------------------------

// The stored port ('' when none).
QString loadDisplayPort(Database& db);
// Replaces the row with the port. One transaction.
void saveDisplayPort(Database& db, const QString& port);
