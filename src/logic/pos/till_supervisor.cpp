/*
 * Lists the operator names offered for the supervisor check and decides whether a named operator
 * may authorise a till command, by password and by role right.
 */
#include "logic/pos/till_supervisor.h"

#include "logic/core/database.h"
#include "logic/core/passwords.h"

QStringList supervisorCandidates(Database& db)
{
    QStringList out;
    QSqlQuery q = db.openSelect(QStringLiteral("select a_name from jxc_admin order by id"));
    while (q.next())
        out << q.value(0).toString();
    return out;
}

bool supervisorAuthorises(Database& db, const QString& operatorName, const QString& typedPassword, Command right)
{
    // The right lookup runs only after the password matches, and either failure gives the same
    // false.
    return verifyOperatorPassword(db, operatorName, typedPassword) && isCommandAllowedFor(db, operatorName, right);
}
