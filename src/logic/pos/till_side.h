#pragma once

// What the till's side dialogs write: the held sales brought back or deleted, the member
// attached to the sale with every line repriced, and the checks of the rounding-off.
// Each write is one transaction; every value is bound.

#include "logic/base/money.h"
#include "logic/core/database.h"
#include "logic/pos/members.h"
#include "logic/pos/till_sale.h"

#include <QDate>
#include <QDateTime>
#include <QPair>
#include <QString>
#include <optional>

// --- Held sales ---------------------------------------------------------------------

// The held sales (pos_note "gd") held from one day to the other (both whole days) whose
// member's name or card number contains the key (an empty key: every held sale, with or
// without member), in the order they were held. Columns id, gl_djh, pos_xsrq, hy_sn,
// hybh, hyname, pos_yfje, a_name.
QPair<QString, SqlParams> heldTillSalesStatement(const QDate& from, const QDate& to, const QString& key);
// The lines of one held sale with the goods name and the discounted price dhdj, in order.
QPair<QString, SqlParams> heldTillLinesStatement(const QString& number);

struct RestoredSale {
    bool found = false;       // a held sale of that number was there
    int lines = 0;            // lines brought back; 0: no held sale of that number
    QString memberSn;         // the held sale's member code, '' without member
};

// Brings the held sale back as the lines of the sale under the same number, in the order
// held and at the held values (ls_dhdj := price x rate), and deletes the held lines and
// header. One transaction. A number that is no held sale brings nothing back.
RestoredSale restoreHeldTillSale(Database& db, const QString& number);
// Deletes the held sale's header and lines in one transaction; returns the lines deleted.
int deleteHeldTillSale(Database& db, const QString& number);

// The member with that code as the till shows it, with its current level; nullopt when
// there is no such member. A member whose level is gone is shown without level and rate.
std::optional<TillMember> tillMemberBySn(Database& db, const QString& memberSn);
// The member picked by card as the till shows it (the same rule for a missing level).
TillMember tillMemberFromCard(const MemberCard& card);

// --- The member on the sale -------------------------------------------------------

// Reprices every line of the sale for the member now on it (nullopt: no member), in one
// transaction. First each line takes the member's level rate (1 without member) at its
// price; then each line is priced afresh from its goods: the retail price; the level rate,
// or the goods' own discount while that rate is 1; the single-item discount of the
// member's level (or of customers without card) when the goods has single-item discounts
// — a goods flagged so without a row for the level keeps the first step's values; on
// special now, a member's special price or a walk-in's special price at rate 1.
// Returns the lines repriced.
int repriceTillSale(Database& db, const QString& number, const std::optional<MemberCard>& member,
                    const QDateTime& now);

// --- Rounding-off -----------------------------------------------------------------

enum class RoundOffCheck {
    Accepted,
    Negative,          // "抹零金额不能为负数，请重新输入！"
    AboveLimit,        // "您的最大抹零金额为" + limit + "元，不能超过这一数值！"
    AbovePayable,      // "抹零金额不能大于消费金额，请重新输入！"
};

// The most rounding-off the operator may give (a_zreoje; 0 for an operator without one).
Money roundOffLimit(Database& db, const QString& operatorName);
RoundOffCheck checkRoundOff(Money amount, Money limit, Money payable);
QString roundOffMessage(RoundOffCheck check, Money limit);
// The text appended to the payment notes: "抹零金额" + amount + "元".
QString roundOffNote(Money amount);
