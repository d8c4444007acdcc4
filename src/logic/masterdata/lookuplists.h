#pragma once

// Writes of the small look-up lists: directors (jxc_color), units (jxc_dw) and the named
// sale prices of a goods (jxc_goodsprice). Names are stored trimmed and normalised by
// sanitizeText; every value is bound.

#include "logic/core/database.h"
#include "logic/base/money.h"

#include <QString>

// Adds a director (code by nextSerial, short code by pinyin, the add's date and time,
// use count 0) and returns its code. The name must not be empty after trimming.
QString addDirector(Database& db, const QString& typedName);

enum class DirectorRename { Done, Duplicate };
// Renames the director of that code unless another director has the normalised name.
DirectorRename renameDirector(Database& db, const QString& code, const QString& typedName);

// Adds a unit and returns its code. No duplicate check: the same name may be added twice.
QString addUnit(Database& db, const QString& typedName);

// The five named prices "售价1" to "售价5" at 0 for a goods number that has none yet;
// true when they were made now.
bool ensureGoodsPrices(Database& db, const QString& goodsSn);
void updateGoodsPrice(Database& db, int id, const QString& name, Money price);
