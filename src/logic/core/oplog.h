#pragma once

#include <QString>

class Database;

// Appends one operator log row (jxc_log) for the current operator, stamped with
// the clock's date and time "yyyy-MM-dd HH:mm:ss". Runs inside the caller's
// transaction when there is one, so a posting's log line goes with the posting.
void writeLog(Database& db, const QString& note);
// The same for a named operator (a posting logs the operator its document names).
void writeLog(Database& db, const QString& note, const QString& operatorName);
