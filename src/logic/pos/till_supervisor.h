#pragma once

// The supervisor check of the till ("柜长授权"): before a return, a cash in or a cash out, an
// operator who holds the right of what is authorised types their password.

#include "logic/core/rights.h"

#include <QString>
#include <QStringList>

class Database;

// Every operator name, in the order of the operators table (the check's list).
QStringList supervisorCandidates(Database& db);

// True when the operator's password is the typed one (checked by the shared password
// routine, the typed text neither cleaned nor put into SQL) and the operator's role holds
// the right of the command authorised. Anything else reads as a wrong password.
bool supervisorAuthorises(Database& db, const QString& operatorName, const QString& typedPassword, Command right);
