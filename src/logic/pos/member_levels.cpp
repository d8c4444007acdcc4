/*
 * Writes and reads member levels and the one-row points rule, with each write in its own
 * transaction. levelForPoints is the plain range lookup. levelForPointsAtSave falls back from it
 * to the lowest level, so a save can always store some level code.
 */
#include "logic/pos/member_levels.h"

#include "logic/core/codes.h"
#include "logic/core/ledger_books.h"
#include "logic/core/textservice.h"

namespace {

SqlParams levelValues(const MemberLevelInput& in)
{
    // Only the name is cleaned. The discount and the bounds are stored as given, without any
    // check.
    return {textValue(sanitizeTextKeepOperators(in.name.trimmed())), in.discount.toVariant(), in.lowerPoints.toVariant(),
            in.upperPoints.toVariant()};
}

} // namespace

QString addMemberLevel(Database& db, const MemberLevelInput& input)
{
    Transaction tx(db);
    // The code is drawn inside the same transaction that inserts it.
    const QString sn = nextSerial(db, QStringLiteral("jxc_hyfl"), QStringLiteral("hl_sn"));
    SqlParams values{sn};
    values += levelValues(input);
    db.execSql(QStringLiteral("insert into jxc_hyfl (hl_sn,hl_name,hl_zk,hl_jfxx,hl_jfsx) values (?,?,?,?,?)"),
               values);
    tx.commit();
    return sn;
}

void updateMemberLevel(Database& db, qint64 id, const MemberLevelInput& input)
{
    SqlParams values = levelValues(input);
    values << id;
    Transaction tx(db);
    db.execSql(QStringLiteral("update jxc_hyfl set hl_name=?,hl_zk=?,hl_jfxx=?,hl_jfsx=? where id=?"), values);
    tx.commit();
}

bool deleteMemberLevel(Database& db, qint64 id)
{
    Transaction tx(db);
    // Members are matched through the level's code, not its id. Returning false leaves the
    // transaction uncommitted.
    if (db.exists(QStringLiteral("select 1 from jxc_hyxx a, jxc_hyfl b where b.id=? and a.hl_sn=b.hl_sn limit 1"),
                  {id}))
        return false;
    db.execSql(QStringLiteral("delete from jxc_hyfl where id=?"), {id});
    tx.commit();
    return true;
}

std::optional<MemberLevel> findMemberLevel(Database& db, const QString& levelSn)
{
    const QVariantList r = db.queryRow(
        QStringLiteral("select id,hl_sn,hl_name,hl_zk,hl_jfxx,hl_jfsx from jxc_hyfl where hl_sn=? order by id limit 1"),
        {levelSn});
    if (r.isEmpty())
        return std::nullopt;
    return MemberLevel{r.at(0).toLongLong(),           r.at(1).toString(),
                       r.at(2).toString(),             Money::fromVariant(r.at(3)),
                       Money::fromVariant(r.at(4)),    Money::fromVariant(r.at(5))};
}

std::optional<QString> levelForPoints(Database& db, Money points)
{
    const QVariant sn = db.queryValue(
        QStringLiteral("select hl_sn from jxc_hyfl where hl_jfxx<=? and hl_jfsx>=? order by id limit 1"),
        {points.toVariant(), points.toVariant()});
    // No matching row gives an invalid value. With levels 0–99 and 100–499, 100 points gives the
    // second level and 500 gives nullopt.
    if (!sn.isValid())
        return std::nullopt;
    return sn.toString();
}

QString levelForPointsAtSave(Database& db, Money points)
{
    if (const std::optional<QString> inRange = levelForPoints(db, points))
        return *inRange;
    const QVariant lowest =
        db.queryValue(QStringLiteral("select hl_sn from jxc_hyfl order by ifnull(hl_jfxx,0),id limit 1"));
    return lowest.isValid() ? lowest.toString() : QStringLiteral("0");
}

// ---------------------------------------------------------------------------

PointsRule loadPointsRule(Database& db)
{
    PointsRule rule;
    // The default is set first, so a missing row and an empty amount both end at
    // NoRuleMoneyPerPoint.
    rule.moneyPerPoint = Money(NoRuleMoneyPerPoint);
    const QVariantList r = db.queryRow(QStringLiteral("select jf_mfje,jf_yelj from jxc_jfsz order by id limit 1"));
    if (r.isEmpty())
        return rule;
    rule.stored = true;
    // An amount stored as empty text counts as missing, while a stored 0 is kept as 0.
    if (!r.at(0).isNull() && !r.at(0).toString().isEmpty())
        rule.moneyPerPoint = Money::fromVariant(r.at(0));
    rule.carryOver = bitIsSet(r.at(1));
    return rule;
}

void savePointsRule(Database& db, Money moneyPerPoint, bool carryOver)
{
    Transaction tx(db);
    // Deleting every row before the insert keeps the table at one row, the row loadPointsRule
    // reads.
    db.execSql(QStringLiteral("delete from jxc_jfsz"));
    db.execSql(QStringLiteral("insert into jxc_jfsz (jf_ksje,jf_mfje,jf_yelj) values (0,?,?)"),
               {moneyPerPoint.toVariant(), bitValue(carryOver)});
    tx.commit();
}
