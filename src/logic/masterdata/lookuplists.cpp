/*
 * Writes the small look-up lists: directors and units take their code from nextSerial inside the
 * same transaction as their insert, a director rename checks for a clashing name before it
 * updates, and a goods gets its five named sale prices at most once before single prices are
 * updated by row id.
 */
#include "logic/masterdata/lookuplists.h"

#include "logic/base/clock.h"
#include "logic/core/codes.h"
#include "logic/core/pinyin.h"
#include "logic/core/textservice.h"

QString addDirector(Database& db, const QString& typedName)
{
    // The name is normalised before the transaction, and the pinyin short code below is taken from
    // this same normalised name, so the two columns always agree.
    const QString name = sanitizeText(typedName.trimmed());
    Transaction tx(db);
    const QString code = nextSerial(db, QStringLiteral("jxc_color"), QStringLiteral("color_sn"));
    db.execSql(QStringLiteral("insert into jxc_color (color_sn,color_name,color_jm,color_date,color_click) "
                              "values (?,?,?,?,0)"),
               {code, name, getPinyinInitials(name), Clock::nowText()});
    tx.commit();
    return code;
}

DirectorRename renameDirector(Database& db, const QString& code, const QString& typedName)
{
    const QString name = sanitizeText(typedName.trimmed());
    Transaction tx(db);
    // The check leaves out the director's own code, so saving a director under its current name is
    // not a duplicate; on a clash the function returns before tx.commit() and writes nothing.
    if (!db.queryScalar(QStringLiteral("select color_sn from jxc_color where color_name=? and color_sn<>?"),
                        {name, code})
             .isEmpty())
        return DirectorRename::Duplicate;
    db.execSql(QStringLiteral("update jxc_color set color_name=?,color_jm=? where color_sn=?"),
               {name, getPinyinInitials(name), code});
    tx.commit();
    return DirectorRename::Done;
}

QString addUnit(Database& db, const QString& typedName)
{
    Transaction tx(db);
    const QString code = nextSerial(db, QStringLiteral("jxc_dw"), QStringLiteral("dw_sn"));
    db.execSql(QStringLiteral("insert into jxc_dw (dw_sn,dw_name) values (?,?)"),
               {code, sanitizeText(typedName.trimmed())});
    tx.commit();
    return code;
}

bool ensureGoodsPrices(Database& db, const QString& goodsSn)
{
    Transaction tx(db);
    // A single existing price row for the goods is enough to return false without inserting, so
    // repeated calls never give a goods more than five rows.
    if (db.exists(QStringLiteral("select 1 from jxc_goodsprice where g_sn=? limit 1"), {goodsSn}))
        return false;
    // For i from 1 to 5 the names come out as "售价1" to "售价5", each with price 0 and the goods
    // number bound.
    for (int i = 1; i <= 5; ++i)
        db.execSql(QStringLiteral("insert into jxc_goodsprice (gp_name,gp_price,g_sn) values (?,0,?)"),
                   {QStringLiteral("售价") + QString::number(i), goodsSn});
    tx.commit();
    return true;
}

void updateGoodsPrice(Database& db, int id, const QString& name, Money price)
{
    // No transaction and no existence check: an id that matches no row changes nothing.
    db.execSql(QStringLiteral("update jxc_goodsprice set gp_name=?,gp_price=? where id=?"),
               {name, price.toVariant(), id});
}
