/*
 * Asks each table/column pair in turn for one row equal to the bound value and stops at the first
 * hit.
 */
#include "logic/core/usagecheck.h"

bool anyRowExists(Database& db, const QList<UsageRef>& refs, const QVariant& value)
{
    for (const UsageRef& r : refs) {
        if (db.exists(QStringLiteral("select 1 from ") + r.table + QStringLiteral(" where ") + r.column +
                          QStringLiteral("=? limit 1"),
                      {value}))
            return true;
    }
    return false;
}
