/*
 * Both overloads insert one jxc_log row of clock time, operator name and note; the one-argument
 * form logs CurrentOperatorName.
 */
#include "logic/core/oplog.h"

#include "logic/core/appstate.h"
#include "logic/base/clock.h"
#include "logic/core/database.h"

void writeLog(Database& db, const QString& note)
{
    writeLog(db, note, CurrentOperatorName);
}

void writeLog(Database& db, const QString& note, const QString& operatorName)
{
    db.execSql(QStringLiteral("insert into jxc_log (log_time,a_name,log_note) values (?,?,?)"),
               {Clock::nowText(), operatorName, note});
}
