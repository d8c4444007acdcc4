#pragma once

// The return of one line of a saved purchase receipt: the line is copied as it stands into
// a purchase return's lines under the return's number (th_dj = jh_dj, th_sl = jh_sl,
// th_zje = jh_zje, a_name = the operator), where the return window takes it in. The return's
// supplier, amounts and source receipt stay the return window's own.

#include "logic/core/database.h"

#include <QString>

// Copies the receipt line of that id; false when there is no such line. One statement.
bool copyReceiptLineToReturn(Database& db, qint64 receiptLineId, const QString& returnNumber,
                             const QString& operatorName);
