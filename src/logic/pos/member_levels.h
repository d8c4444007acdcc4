#pragma once

// Member levels (jxc_hyfl) and the points rule (jxc_jfsz).
//
// A level gives its members a discount rate on the sale price (hl_zk: 1 no discount, 0.8
// twenty per cent off) and a range of points, both bounds inclusive (hl_jfxx to hl_jfsx).
// A member whose level follows the points (hy_sj) is moved to the level whose range holds
// the member's points: by the member dialogs when they save, and by the till after a sale.
// Ranges are not checked for order or overlap; where they overlap, the level of lowest id
// wins.
//
// The points rule is one row: the money spent per point earned and whether the part of a
// purchase that did not make a whole point carries over to the next purchase.

#include "logic/base/money.h"
#include "logic/core/database.h"

#include <QString>
#include <optional>

struct MemberLevel {
    qint64 id = 0;
    QString sn;             // hl_sn
    QString name;           // hl_name
    Money discount;         // hl_zk
    Money lowerPoints;      // hl_jfxx
    Money upperPoints;      // hl_jfsx
};

struct MemberLevelInput {
    QString name;
    Money discount;
    Money lowerPoints;
    Money upperPoints;
};

// Adds a level (code by nextSerial, the name trimmed and normalised by
// sanitizeTextKeepOperators) and returns its code. Names may repeat.
QString addMemberLevel(Database& db, const MemberLevelInput& input);
// Changes name, discount and bounds of the level of that id; its code stays.
void updateMemberLevel(Database& db, qint64 id, const MemberLevelInput& input);
// Deletes the level of that id unless a member holds its code (false, nothing deleted).
bool deleteMemberLevel(Database& db, qint64 id);

std::optional<MemberLevel> findMemberLevel(Database& db, const QString& levelSn);

// The level whose range holds the points (lowest id first); nullopt when none does.
// What the dialogs look up as the points are typed, and what the till moves a member to.
std::optional<QString> levelForPoints(Database& db, Money points);
// The level a member following the points is saved with: the level whose range holds
// the points; else the level of the lowest lower bound (lowest id among equals); with no
// level at all, "0".
QString levelForPointsAtSave(Database& db, Money points);

// --- Points rule --------------------------------------------------------------------

struct PointsRule {
    bool stored = false;     // the table has its row
    Money moneyPerPoint;     // jf_mfje: money spent per point earned (whole yuan)
    bool carryOver = false;  // jf_yelj: the remainder carries over to the next purchase (hy_ye)
};

// Money per point when the rule has no row (or an empty amount): so large that no sale
// earns a point.
inline constexpr qint64 NoRuleMoneyPerPoint = 90000000;

// The rule as stored; without a row: not stored, money per point NoRuleMoneyPerPoint,
// no carry-over.
PointsRule loadPointsRule(Database& db);
// Replaces the rule whole (every row deleted, one inserted with jf_ksje 0), in one transaction.
void savePointsRule(Database& db, Money moneyPerPoint, bool carryOver);
