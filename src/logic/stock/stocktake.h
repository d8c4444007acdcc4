#pragma once

// Stocktake: what was counted in a warehouse, sheet by sheet, and the correction that sets
// the stock to the counts.
//
// A sheet is the set of jxc_kcpd lines sharing one "PD" number; every line is one counted
// goods with the book quantity seen when it was entered (kc_sl, never updated). Recording,
// changing and deleting sheets never touches the stock. A line is pending (pd_status 0)
// until a correction applies it (pd_status set); applied lines leave the pending list for
// the history. The correction's selection lives in the window: it never marks the lines
// and never writes into their note.

#include "logic/base/money.h"
#include "logic/core/database.h"
#include "logic/core/datepresets.h"
#include "logic/core/querysql.h"

#include <QDateTime>
#include <QString>
#include <QStringList>
#include <optional>

// --- Sheet numbers --------------------------------------------------------------------

// "PD" + the moment as "yyMMddhhmmss" (14 characters).
QString stocktakeNumberAt(const QDateTime& moment);
// The number of the moment, or of the first later second no sheet uses yet.
QString nextFreeStocktakeNumber(Database& db, const QDateTime& moment);

// --- Sheet lines ----------------------------------------------------------------------

// The stored form of a sheet's note: trimmed, then cleaned as typed texts are.
QString stocktakeNoteText(const QString& typed);

struct StocktakeLineEntry {
    QString number;        // gl_djh
    QString goods;         // g_sn
    QString warehouseSn;   // ck_sn
    QString date;          // pd_rq "yyyy-MM-dd"
    Money counted;         // pd_sl
    Money book;            // kc_sl, the stock seen at entry
    QString note;          // pd_note, as stored (stocktakeNoteText)
    QString operatorName;  // a_name
};

struct AddedStocktakeLine {
    qint64 id = 0;
    QString number;        // the number the line was stored under
};

// Appends a pending line. For the first line of a new sheet (`newSheet`) whose number some
// other sheet took meanwhile, the next free number is taken; the result says which.
AddedStocktakeLine addStocktakeLine(Database& db, const StocktakeLineEntry& line, bool newSheet);
// The counted quantity, and with a note also the note, of one line.
void updateStocktakeLine(Database& db, qint64 id, Money counted, const std::optional<QString>& note = std::nullopt);
void deleteStocktakeLine(Database& db, qint64 id);
// Every line of the sheet, whatever its status; returns how many.
int deleteStocktakeSheet(Database& db, const QString& number);

// --- Lists ----------------------------------------------------------------------------

// Each key empty for no condition; an invalid period for none.
struct StocktakeFilter {
    DateRange period;      // pd_rq from..to, both included
    QString warehouseSn;
    QString operatorName;  // a_name
};

// The pending sheets: per number over its pending lines whose warehouse exists, gl_djh,
// rq (date), ckname, aname, djsl (line count), pdsl (counted sum), dnote (note), by number.
SqlStatement pendingSheetsQuery(const StocktakeFilter& f = {});
// The lines of a sheet whatever their status, with goods and class: id, gl_djh, g_sn,
// pd_sl, kc_sl, g_name, dw_name, gg_name, g_sccs, gc_name, in line order.
SqlStatement sheetLinesQuery(const QString& number);
// The lines of the sheet in the entry dialog (goods enabled only): id, g_sn, kc_sl,
// pd_sl, g_name, dw_name, in line order.
SqlStatement entryLinesQuery(const QString& number);
// The goods the entry dialog offers: enabled goods with a stock row in the warehouse, with
// its kc_sl, and gsn the goods number when the sheet already counts the goods (else null);
// only the class's own goods when a class code is given; by goods number.
SqlStatement entryGoodsQuery(const QString& warehouseSn, const QString& number, const QString& classSn = {});
// The applied lines with goods, warehouse and class names and cysl = pd_sl - kc_sl, by number.
SqlStatement stocktakeHistoryQuery(const StocktakeFilter& f);

// --- Correction -----------------------------------------------------------------------

// The lines of the chosen sheets with goods and warehouse: id, pd_sl, g_sn, gl_djh, g_name,
// dw_name, gg_name, ck_name, in line order.
SqlStatement chosenLinesQuery(const QStringList& numbers);
// The stock rows of enabled goods that no line of the chosen sheets counts in that
// warehouse: g_sn, g_name, dw_name, gg_name, kc_sl, ck_name, ck_sn, by goods number.
SqlStatement uncountedStockQuery(const QStringList& numbers);
// What the correction sets: per goods and warehouse counted on the chosen sheets, the last
// count (by sheet number, then line) of a goods that has a stock row there: g_sn, g_name,
// dw_name, gg_name, pd_sl, kc_sl (the stock now), cysl = pd_sl - kc_sl, ck_name, ck_sn, id,
// gl_djh, pd_rq, by goods number. `pendingOnly` leaves out lines already applied.
SqlStatement stocktakeDifferenceQuery(const QStringList& numbers, bool pendingOnly = true);

struct StocktakeCorrection {
    int stockRows = 0;   // stock rows set to their count
    int lines = 0;       // lines applied
};

// In one transaction: the month's snapshot of every month the lines are dated in, then per
// row of the difference table the stock row set to the count, the goods total and the
// month's row of the line's warehouse moved by the change (the value at the row's cost,
// else the goods' preset price, else 0), and every pending line of the chosen sheets whose
// goods, warehouse and stock row exist marked applied. Lines without a stock row stay
// pending.
StocktakeCorrection applyStocktake(Database& db, const QStringList& numbers);
