/*
 * Appends one row to jxc_log holding the current time, an operator name and the note. The
 * one-argument form logs under CurrentOperatorName.
 */
#include "core/oplog.h"

#include "core/appstate.h"
#include "core/clock.h"
#include "core/database.h"

void writeLog(Database& db, const QString& note)
{
    writeLog(db, note, CurrentOperatorName);
}

void writeLog(Database& db, const QString& note, const QString& operatorName)
{
    db.execSql(QStringLiteral("insert into jxc_log (log_time,a_name,log_note) values (?,?,?)"),
               {Clock::nowText(), operatorName, note});
}
