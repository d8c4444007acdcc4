#pragma once

// The goods to reorder: with every warehouse, the goods whose total stock g_kc is below
// their minimum g_zdkc, the shortest first; with one warehouse, every goods stocked there
// (its stock row's quantity as kc), the lowest first, whatever its minimum. The typed key
// is trimmed, normalised as typed keys are, and looked for in the code, name and initials.
// Rows: g_sn g_name g_jm dw_name gg_name color_name kc g_zdkc g_bz.

#include "logic/core/database.h"
#include "logic/core/querysql.h"

#include <QString>

SqlStatement stockAlarmStatement(const QString& typedKey, const QString& warehouse /* '' every warehouse */);

// Stores the goods' new minimum stock as given (a whole number, no range check).
void setMinimumStock(Database& db, const QString& goods, int minimum);
