#pragma once

// The held sale of the sales window: the lines of an open sale put aside ("挂单") in
// jxc_lsxssptemp under the flag "XS" and taken back ("解挂") into whatever sale is open then.
// A held row keeps the line's goods, price, quantity, amounts and the operator who entered
// the line; the number, customer and the other header values are not kept.
//
//     if (anyHeldRows(db) && !askBeforeReplacing(...)) return;   // a hold replaces the last one
//     holdSale(db, number, operator);                        // the lines move; the sale is empty
//     resumeHeldSales(db, number);                           // every held "XS" row comes back
//
// Each write is one transaction: the lines are either all moved or not at all.

#include "logic/core/database.h"

#include <QString>

// True when the table holds any row, of any operator or flag (the question before a hold).
bool anyHeldRows(Database& db);
// True when a held row bears the operator's name (the grid menu then offers resuming
// instead of holding).
bool operatorHasHeldRows(Database& db, const QString& operatorName);

// Replaces the operator's held "XS" rows by the lines of the sale `number` and deletes those
// lines. Returns the number of lines held.
int holdSale(Database& db, const QString& number, const QString& operatorName);
// Appends every held "XS" row, of every operator and in the order they were held, to the
// lines of the sale `number`, and deletes the held rows. Returns the number of lines added.
int resumeHeldSales(Database& db, const QString& number);
// Deletes every held "XS" row (the sales window closes).
int discardHeldSales(Database& db);
