#pragma once

// The grid's filter and order as SQL over the columns of a statement, for the shared
// queries that filter in the database. Field names come from the statement's own
// columns (code), never from typed text; typed texts are bound values.

#include "logic/base/gridfilter.h"
#include "logic/core/database.h"

#include <QString>
#include <QStringList>

namespace sqlfilter {

// A column name as an SQL identifier.
QString quoted(const QString& column);

// The condition of a filter over rows whose columns are `columns` (case ignored), with
// its values appended to `params`; '' for an empty filter. A field the rows do not have
// reads as NULL, as it does in memory. Uses the SQL functions Database registers.
QString condition(const GridFilter& filter, const QStringList& columns, SqlParams& params);

// "order by" clause (without the words) for a column: numerically, or as text in the
// order the grid sorts text in memory.
QString orderTerm(const QString& column, Qt::SortOrder order, bool numeric);

// The statement without its own final "order by" (at the outer level, with no "limit"
// after it): for counts and totals, which do not need the order, and for a select that
// orders the rows itself. A statement whose order decides which rows it has (a "limit"
// follows) comes back unchanged.
QString withoutOrder(const QString& statement);

// True when SQLite evaluates every row of the statement before it gives the first: it
// groups ("group by"), drops duplicates ("distinct", "union" without "all") or compares
// selects ("except", "intersect"), at any depth.
bool evaluatesWhole(const QString& statement);

} // namespace sqlfilter
