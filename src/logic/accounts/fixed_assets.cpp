/*
 * Keeps the single totals row of jxc_gdzc in step with the movement rows of jxc_zcmx. Each booked
 * movement inserts its row and moves zc_ljje in one transaction. The opening entry rewrites both
 * totals and its own movement row. writeTotals is the only writer of the totals and creates the
 * row when the table has none. Checks run before any write.
 */
#include "logic/accounts/fixed_assets.h"

#include "logic/base/clock.h"
#include "logic/core/ledger_books.h"
#include "logic/core/textservice.h"

namespace {

// Writes both totals; a missing totals row is made.
void writeTotals(Database& db, const FixedAssetTotals& t)
{
    // The update has no where clause and so rewrites every row; a count of 0 means the table is
    // empty, and only then is the row inserted.
    if (db.execSqlCount(QStringLiteral("update jxc_gdzc set zc_qcje=?,zc_ljje=?"),
                        {t.opening.toVariant(), t.total.toVariant()}) == 0)
        db.execSql(QStringLiteral("insert into jxc_gdzc (zc_qcje,zc_ljje) values (?,?)"),
                   {t.opening.toVariant(), t.total.toVariant()});
}

} // namespace

FixedAssetTotals fixedAssetTotals(Database& db)
{
    const QVariantList row = db.queryRow(QStringLiteral("select zc_qcje,zc_ljje from jxc_gdzc order by id limit 1"));
    // An empty table gives default-constructed totals.
    if (row.isEmpty())
        return {};
    return {Money::fromVariant(row.at(0)), Money::fromVariant(row.at(1))};
}

bool fixedAssetMovementsExist(Database& db)
{
    // Any movement not of the opening kind counts, so a row of any kind other than increase or
    // decrease also blocks a new opening.
    return db.exists(QStringLiteral("select 1 from jxc_zcmx where zc_lx<>? limit 1"), {AssetOpeningKind});
}

QString assetCheckMessage(AssetCheck check)
{
    switch (check) {
    case AssetCheck::Ok:
        break;
    case AssetCheck::AmountMissing:
        return QStringLiteral("金额必须填写！");
    case AssetCheck::NoHandler:
        return QStringLiteral("请选择经办人！");
    case AssetCheck::HasMovements:
        return QStringLiteral("固定资产已经存在资产增加或减少或期初资产，不能再期初建账！");
    }
    return {};
}

AssetCheck checkFixedAssetMovement(const FixedAssetMovement& m)
{
    // The amount is checked before the handler, so a movement missing both reports AmountMissing.
    if (m.amount.isZero())
        return AssetCheck::AmountMissing;
    if (m.handlerName.isEmpty())
        return AssetCheck::NoHandler;
    return AssetCheck::Ok;
}

AssetCheck addFixedAssetMovement(Database& db, const FixedAssetMovement& m, qint64* id)
{
    const AssetCheck check = checkFixedAssetMovement(m);
    if (check != AssetCheck::Ok)
        return check;
    const Money signedAmount = m.increase ? m.amount : -m.amount;
    const QString note = sanitizeText(m.note.trimmed());
    Transaction tx(db);
    db.execSql(QStringLiteral("insert into jxc_zcmx (zc_rq,zc_je,zc_lx,zc_note,u_name) values (?,?,?,?,?)"),
               {Clock::todayText(), signedAmount.toVariant(), m.increase ? AssetIncreaseKind : AssetDecreaseKind,
                textValue(note), textValue(m.handlerName)});
    // Read straight after the movement's insert, before writeTotals may insert the totals row and
    // change the last insert id.
    const qint64 newId = db.lastInsertId();
    FixedAssetTotals t = fixedAssetTotals(db);
    // Only the running total moves. Example: a total of 5000 and a decrease of 800 give a signed
    // -800 and a total of 4200.
    t.total += signedAmount;
    writeTotals(db, t);
    tx.commit();
    if (id)
        *id = newId;
    return AssetCheck::Ok;
}

AssetCheck setFixedAssetOpening(Database& db, Money amount)
{
    Transaction tx(db);
    // The check runs inside the transaction, so it and the writes below see the same rows.
    if (fixedAssetMovementsExist(db))
        return AssetCheck::HasMovements;
    writeTotals(db, {amount, amount});
    // Deleting every earlier opening row leaves the one new row, whose amount equals both totals.
    db.execSql(QStringLiteral("delete from jxc_zcmx where zc_lx=?"), {AssetOpeningKind});
    db.execSql(QStringLiteral("insert into jxc_zcmx (zc_rq,zc_je,zc_lx,zc_note,u_name) values (?,?,?,'','')"),
               {Clock::todayText(), amount.toVariant(), AssetOpeningKind});
    tx.commit();
    return AssetCheck::Ok;
}

SqlStatement fixedAssetMovementsStatement(const DateRange& period, const QString& kind, const QList<qint64>& alsoIds)
{
    SqlConditions w;
    w.add(QStringLiteral("zc_rq>=? and zc_rq<=?"), {period.fromText(), period.toText()});
    w.equalsIfSet(QStringLiteral("zc_lx"), kind);
    w.orIdIn(QStringLiteral("id"), alsoIds);
    return {QStringLiteral("select * from jxc_zcmx") + w.where() + QStringLiteral(" order by id"), w.params()};
}
