/*
 * Carries out the till's side dialogs on the database. It lists, restores and deletes held sales,
 * which are jxc_posxsd headers with pos_note 'gd' and their jxc_posxssp lines. It turns member
 * data into the TillMember the panel shows, reprices the open jxc_lsxssp lines for a member and
 * checks rounding-off amounts. Restoring moves a held sale's lines back under the same number and
 * removes the held rows, the reverse of hangTillSale. Repricing writes through writeLinePrice in
 * both of its passes.
 */
#include "logic/pos/till_side.h"

#include "logic/core/ledger_books.h"
#include "logic/core/textservice.h"
#include "logic/pos/till_pricing.h"

namespace {

// Writes a line's price, rate, discounted price and both amounts in one update, with ls_zhje given
// the same amount as ls_zje. The amount passes through checkedTillAmount before the update runs.
void writeLinePrice(Database& db, qint64 id, Money price, Money rate, Money quantity)
{
    const Money amount = checkedTillAmount(tillLineAmount(quantity, price, rate));
    db.execSql(QStringLiteral("update jxc_lsxssp set ls_dj=?,ls_dzl=?,ls_dhdj=?,ls_zje=?,ls_zhje=? where id=?"),
               {price.toVariant(), rate.toVariant(), discountedUnitPrice(price, rate).toVariant(), amount.toVariant(),
                amount.toVariant(), id});
}

} // namespace

QPair<QString, SqlParams> heldTillSalesStatement(const QDate& from, const QDate& to, const QString& key)
{
    QString sql = QStringLiteral(
        "select a.id,a.gl_djh,a.pos_xsrq,a.hy_sn,ifnull(b.hy_bh,'') as hybh,ifnull(b.hy_name,'') as hyname,"
        "a.pos_yfje,a.a_name from jxc_posxsd a left join jxc_hyxx b on a.hy_sn=b.hy_sn "
        "where a.pos_note='gd' and a.pos_xsrq>=? and a.pos_xsrq<=?");
    // The dates become text bounds covering whole days, from 00:00:00 of the first day to 23:59:59
    // of the last, compared against pos_xsrq.
    SqlParams params{from.toString(QStringLiteral("yyyy-MM-dd")) + QStringLiteral(" 00:00:00"),
                     to.toString(QStringLiteral("yyyy-MM-dd")) + QStringLiteral(" 23:59:59")};
    const QString k = sanitizeText(key.trimmed());
    // With a key, only sales whose member name or card contains it match; a sale without member
    // has '' in both columns and drops out. The same pattern is bound once per column, with
    // backslash as the escape character.
    if (!k.isEmpty()) {
        sql += QStringLiteral(" and (ifnull(b.hy_name,'') like ? escape '\\' or ifnull(b.hy_bh,'') like ? escape '\\')");
        params << likeContains(k) << likeContains(k);
    }
    sql += QStringLiteral(" order by a.id");
    return {sql, params};
}

QPair<QString, SqlParams> heldTillLinesStatement(const QString& number)
{
    // dhdj is computed here from price and rate, rounded to 4 places, rather than read from a
    // stored column.
    return {QStringLiteral("select a.id,a.g_sn,b.g_name,a.pos_dj,a.pos_dzl,round(a.pos_dj*a.pos_dzl,4) as dhdj,"
                           "a.pos_sl,a.pos_zje from jxc_posxssp a left join jxc_goods b on a.g_sn=b.g_sn "
                           "where a.gl_djh=? order by a.id"),
            {number}};
}

RestoredSale restoreHeldTillSale(Database& db, const QString& number)
{
    RestoredSale out;
    Transaction tx(db);
    const QList<QVariantMap> header =
        db.selectRows(QStringLiteral("select hy_sn from jxc_posxsd where gl_djh=? and pos_note='gd' order by id limit 1"),
                      {number});
    // Without a held header this returns before the commit, with found false and 0 lines; no line
    // is copied or deleted.
    if (header.isEmpty())
        return out;
    out.found = true;
    out.memberSn = header.first().value(QStringLiteral("hy_sn")).toString();
    // Lines are inserted in held id order, so the new jxc_lsxssp ids keep the order in which the
    // goods were taken. Quantity, amounts and operator are copied as held; only ls_dhdj is
    // recomputed from price and rate.
    for (const QVariantMap& r : db.selectRows(
             QStringLiteral("select g_sn,pos_dj,pos_sl,pos_zje,pos_dzl,pos_zhje,a_name from jxc_posxssp "
                            "where gl_djh=? order by id"),
             {number})) {
        const Money price = Money::fromVariant(r.value(QStringLiteral("pos_dj")));
        const Money rate = Money::fromVariant(r.value(QStringLiteral("pos_dzl")));
        db.execSql(QStringLiteral("insert into jxc_lsxssp (gl_djh,g_sn,ls_dj,ls_sl,ls_zje,ls_dzl,ls_zhje,a_name,ls_dhdj) "
                                  "values (?,?,?,?,?,?,?,?,?)"),
                   {number, r.value(QStringLiteral("g_sn")), price.toVariant(), r.value(QStringLiteral("pos_sl")),
                    r.value(QStringLiteral("pos_zje")), rate.toVariant(), r.value(QStringLiteral("pos_zhje")),
                    textValue(r.value(QStringLiteral("a_name")).toString()),
                    discountedUnitPrice(price, rate).toVariant()});
        ++out.lines;
    }
    // The held lines and header are deleted after every copy, in the same transaction, so after
    // the commit the sale is open and no longer held.
    db.execSql(QStringLiteral("delete from jxc_posxssp where gl_djh=?"), {number});
    db.execSql(QStringLiteral("delete from jxc_posxsd where gl_djh=? and pos_note='gd'"), {number});
    tx.commit();
    return out;
}

int deleteHeldTillSale(Database& db, const QString& number)
{
    Transaction tx(db);
    // Checking the header first makes an unknown number return 0 without deleting any lines; a
    // header without lines also returns 0.
    if (!db.exists(QStringLiteral("select 1 from jxc_posxsd where gl_djh=? and pos_note='gd'"), {number}))
        return 0;
    db.execSql(QStringLiteral("delete from jxc_posxsd where gl_djh=? and pos_note='gd'"), {number});
    const int lines = db.execSqlCount(QStringLiteral("delete from jxc_posxssp where gl_djh=?"), {number});
    tx.commit();
    return lines;
}

TillMember tillMemberFromCard(const MemberCard& c)
{
    TillMember m;
    m.card = c.cardNumber;
    m.name = c.name;
    m.levelName = c.levelName;
    // The rate is kept only together with a level name; a card without a level leaves levelRate
    // empty, which repriceTillSale treats as rate 1.
    if (!c.levelName.isEmpty())
        m.levelRate = c.discount;
    m.points = c.points;
    m.balance = c.balance;
    return m;
}

std::optional<TillMember> tillMemberBySn(Database& db, const QString& memberSn)
{
    const QList<QVariantMap> rows = db.selectRows(
        QStringLiteral("select a.hy_bh,a.hy_name,a.hy_jf,a.hy_zhje,b.hl_name,b.hl_zk,b.hl_sn as level from jxc_hyxx a "
                       "left join jxc_hyfl b on a.hl_sn=b.hl_sn where a.hy_sn=? order by a.id limit 1"),
        {memberSn});
    if (rows.isEmpty())
        return std::nullopt;
    const QVariantMap& r = rows.first();
    TillMember m;
    m.card = r.value(QStringLiteral("hy_bh")).toString();
    m.name = r.value(QStringLiteral("hy_name")).toString();
    m.points = Money::fromVariant(r.value(QStringLiteral("hy_jf")));
    m.balance = Money::fromVariant(r.value(QStringLiteral("hy_zhje")));
    // The level key from the left join shows whether the level row still exists; when it is gone,
    // levelName stays empty and levelRate unset.
    if (!r.value(QStringLiteral("level")).isNull()) {
        m.levelName = r.value(QStringLiteral("hl_name")).toString();
        m.levelRate = Money::fromVariant(r.value(QStringLiteral("hl_zk")));
    }
    return m;
}

int repriceTillSale(Database& db, const QString& number, const std::optional<MemberCard>& member,
                    const QDateTime& now)
{
    const std::optional<TillMember> shown =
        member ? std::optional<TillMember>(tillMemberFromCard(*member)) : std::nullopt;
    // Example: no member, or a member without a level rate, gives 1; a member whose level has
    // hl_zk 0.9 gives 0.9 in the first pass.
    const Money levelRate = shown && shown->levelRate ? *shown->levelRate : Money(1);
    // Without a member the card is empty, so singleItemRate looks up the rate for customers
    // without a card.
    const QString card = member ? member->cardNumber : QString();

    Transaction tx(db);
    int count = 0;
    for (const QVariantMap& r : db.selectRows(
             QStringLiteral("select a.id,a.g_sn,a.ls_dj,a.ls_sl,b.g_dxdz from jxc_lsxssp a "
                            "left join jxc_goods b on a.g_sn=b.g_sn where a.gl_djh=? order by a.id"),
             {number})) {
        const qint64 id = r.value(QStringLiteral("id")).toLongLong();
        const QString goodsSn = r.value(QStringLiteral("g_sn")).toString();
        const Money quantity = Money::fromVariant(r.value(QStringLiteral("ls_sl")));
        // Every line first takes the member's level rate (1 without member) at its price.
        writeLinePrice(db, id, Money::fromVariant(r.value(QStringLiteral("ls_dj"))), levelRate, quantity);
        // The count includes every line of the number, also those whose goods is unknown and keep
        // the first pass's values.
        ++count;

        const std::optional<GoodsPricing> goods = readGoodsPricing(db, goodsSn);
        if (!goods)
            continue;
        PricingContext context;
        context.hasMember = member.has_value();
        context.levelRate = shown ? shown->levelRate : std::nullopt;
        const bool singleItems = bitIsSet(r.value(QStringLiteral("g_dxdz")));
        if (singleItems) {
            context.singleItemRate = singleItemRate(db, goodsSn, card);
            // Flagged, but no rate for this customer: the line keeps the level rate, unless
            // a special price applies now (it sets its own rate).
            const bool specialApplies = isSpecialNow(*goods, now)
                && (member ? !goods->memberSpecialPrice.isZero() : !goods->specialPrice.isZero());
            if (!context.singleItemRate && !specialApplies)
                continue;
        }
        // Unflagged goods, and flagged goods with a rate or a current special price, are priced
        // afresh here and overwrite the first pass.
        const LinePrice p = priceNewLine(*goods, context, now);
        writeLinePrice(db, id, p.price, p.rate, quantity);
    }
    tx.commit();
    return count;
}

Money roundOffLimit(Database& db, const QString& operatorName)
{
    return Money::fromVariant(
        db.queryValue(QStringLiteral("select a_zreoje from jxc_admin where a_name=? order by id limit 1"), {operatorName}));
}

RoundOffCheck checkRoundOff(Money amount, Money limit, Money payable)
{
    // The checks run in this order, so an amount above both the limit and the payable reports
    // AboveLimit. Example: with limit 5 and payable 3, 4 gives AbovePayable and 6 gives
    // AboveLimit; only amounts strictly above a bound fail.
    if (amount < Money())
        return RoundOffCheck::Negative;
    if (amount > limit)
        return RoundOffCheck::AboveLimit;
    if (amount > payable)
        return RoundOffCheck::AbovePayable;
    return RoundOffCheck::Accepted;
}

QString roundOffMessage(RoundOffCheck check, Money limit)
{
    switch (check) {
    case RoundOffCheck::Accepted: return {};
    case RoundOffCheck::Negative: return QStringLiteral("抹零金额不能为负数，请重新输入！");
    case RoundOffCheck::AboveLimit:
        return QStringLiteral("您的最大抹零金额为") + limit.toString() + QStringLiteral("元，不能超过这一数值！");
    case RoundOffCheck::AbovePayable: return QStringLiteral("抹零金额不能大于消费金额，请重新输入！");
    }
    // Reached only for a value outside the listed enumerators, which gets an empty text like
    // Accepted.
    return {};
}

QString roundOffNote(Money amount)
{
    return QStringLiteral("抹零金额") + amount.toString() + QStringLiteral("元");
}
