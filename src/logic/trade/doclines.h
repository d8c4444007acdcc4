#pragma once

// logic/trade — what the purchase and sales documents share below the windows: the line
// store of an open document. No widgets; it may use logic/base and logic/core.

// The lines of an open trade document and the pick list of the goods pickers.
//
// A document being entered lives only as its lines, stored at once in the kind's line
// table under the number the window took; the header is written by the posting. These
// routines are the few writes the windows and their dialogs make to those lines and to
// the pick list jxc_tempspxf, each a bound statement (or one transaction where there are
// several), so a window never builds SQL of its own for them.
//
//     const DocLineStore& store = ReceiptLineStore;
//     addDocumentLine(db, store, "CJ260315010001", "10000001", Money(8), Money(2), "admin");
//     documentPayable(db, store, number);          // round(sum of the goods lines, 2); nullopt: no line
//     renumberDocumentLines(db, store, oldNumber, newNumber);
//     copyPickListToLines(db, store, number);      // every pick-list row becomes a line, list emptied

#include "logic/core/database.h"
#include "logic/core/ledger_books.h"
#include "logic/base/money.h"

#include <QString>
#include <optional>

// A table or column name held as a C string in the table descriptions below.
inline QString sqlName(const char* n)
{
    return QLatin1String(n);
}

// A line table and the extra columns some kinds write: the sales lines carry a discount
// rate (always 1) and a discounted amount (equal to the amount).

struct DocLineStore {
    LineTable t;
    const char* rate = nullptr;        // ls_dzl / th_dzl
    const char* discounted = nullptr;  // ls_zhje / th_zhje
};

inline constexpr DocLineStore ReceiptLineStore{PurchaseReceiptLines};
inline constexpr DocLineStore PurchaseReturnLineStore{PurchaseReturnLines};
inline constexpr DocLineStore SaleLineStore{SaleLines, "ls_dzl", "ls_zhje"};
inline constexpr DocLineStore CustomerReturnLineStore{CustomerReturnLines, "th_dzl", "th_zhje"};

// Appends a line: amount = price x quantity (exact), the operator who entered it. Returns its id.
qint64 addDocumentLine(Database& db, const DocLineStore& store, const QString& number, const QString& goods,
                       Money price, Money quantity, const QString& operatorName);
// Rewrites price, quantity and amount of the line `id` of the document.
void updateDocumentLine(Database& db, const DocLineStore& store, const QString& number, qint64 id, Money price,
                        Money quantity);
// Deletes one line by its id.
void deleteDocumentLine(Database& db, const DocLineStore& store, qint64 id);
// Deletes every line stored under the number; returns how many.
int deleteDocumentLines(Database& db, const DocLineStore& store, const QString& number);
// Moves every line of one number to another (the document date changed).
void renumberDocumentLines(Database& db, const DocLineStore& store, const QString& from, const QString& to);
// Number of lines stored under the number.
int documentLineCount(Database& db, const DocLineStore& store, const QString& number);

// The amount due shown under a document: the sum of the amounts of its lines other than
// the discount-balancing goods "00000000", rounded to two decimals (halves away from
// zero); nullopt when there is no such line (the label then shows nothing).
std::optional<Money> documentPayable(Database& db, const DocLineStore& store, const QString& number);
// The sum of the amounts of every line of the document, unrounded (0 without lines).
Money documentLineTotal(Database& db, const DocLineStore& store, const QString& number);

// The goods whose barcode is the code. An empty code finds nothing, and neither disabled
// goods nor the discount-balancing goods "00000000" are ever found. '' when none.
QString findGoodsByBarcode(Database& db, const QString& code);
// The purchase price a new receipt line proposes for the goods, by the setting
// OptPurchasePriceMode: "1" the last purchase price g_scjj, "2" the preset purchase price
// g_jj, otherwise the average purchase price g_pjjj. 0 for unknown goods.
Money proposedPurchasePrice(Database& db, const QString& goods);
// The price a new sales line proposes for the goods: its sale price g_sj, or, when
// OptSalesPriceMode is "1", the goods' last sale price (any customer) once it was ever sold.
// 0 for unknown goods.
Money proposedSalePrice(Database& db, const QString& goods);
// The same rule over another starting price (a quotation): the last sale price replaces it.
Money proposedSalePrice(Database& db, const QString& goods, Money startingPrice);

// Puts the goods on the barcode-label list jxc_tm (one label) when it has a barcode and is
// not on the list yet. True when a row was added.
bool queueBarcodeLabel(Database& db, const QString& goods);

// --- Pick list (jxc_tempspxf) ----------------------------------------------------------

// Appends a pick-list row: price, quantity, amount = price x quantity, rate 1. Returns its id.
qint64 addPickRow(Database& db, const QString& goods, Money price, Money quantity, const QString& operatorName);
// Rewrites price, quantity and amount of a pick-list row (the rate becomes 1).
void updatePickRow(Database& db, qint64 id, Money price, Money quantity);
void deletePickRow(Database& db, qint64 id);
// Copies every pick-list row, in the order they were added, as lines of the document
// (each with the operator who picked it) and empties the list, in one transaction.
// Returns the number of lines added.
int copyPickListToLines(Database& db, const DocLineStore& store, const QString& number);
