#pragma once

#include "logic/core/database.h"

#include <QList>
#include <QString>

// "Is this code or name used anywhere?" before a master row is deleted: true when any
// of the table/column pairs holds a row equal to the value. Table and column names come
// from code; the value is bound.
struct UsageRef {
    QString table;
    QString column;
};

bool anyRowExists(Database& db, const QList<UsageRef>& refs, const QVariant& value);
