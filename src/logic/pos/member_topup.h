#pragma once

// The stored-value top-up ("会员续费") of one or several members.
//
// For each member: the balance hy_zhje grows by the amount, a top-up row is written to
// jxc_czxf, and the money is booked into the cash account "现金" (a journal row "会员续费"
// under the member's code and name, and the account's balance), whatever the cash-and-bank
// setting says. All members are topped up in one transaction: all of them or none.

#include "logic/base/money.h"
#include "logic/core/database.h"

#include <QString>
#include <QStringList>

// "(续费)储值金额为:" followed by the amount: the note of the top-up row and its journal row.
QString topUpNote(Money amount);

// Tops up the members of those codes by the amount (greater than 0). Throws DbError, with
// nothing written, for an amount not greater than 0 or a member that no longer exists.
void topUpMembers(Database& db, const QStringList& memberSns, Money amount);
