/*
 * Puts an open sale's lines aside in jxc_lsxssptemp under the flag 'XS' and brings them back into
 * a sale. holdSale and resumeHeldSales each copy rows with insert-select and then delete the
 * source rows in one Transaction. The counts they return come from execSqlCount on the insert.
 */
#include "logic/sales/sale_hold.h"

#include "logic/core/lookups.h"

bool anyHeldRows(Database& db)
{
    // No condition is given, so a row of any operator or flag counts.
    return recordExists(db, QStringLiteral("jxc_lsxssptemp"), QStringLiteral("g_sn"));
}

bool operatorHasHeldRows(Database& db, const QString& operatorName)
{
    return recordExists(db, QStringLiteral("jxc_lsxssptemp"), QStringLiteral("g_sn"), QStringLiteral("where a_name=?"),
                        {operatorName});
}

int holdSale(Database& db, const QString& number, const QString& operatorName)
{
    Transaction tx(db);
    // The operator's earlier hold is cleared first, so a new hold replaces it rather than adding
    // to it.
    db.execSql(QStringLiteral("delete from jxc_lsxssptemp where ls_flag='XS' and a_name=?"), {operatorName});
    const int held = db.execSqlCount(
        QStringLiteral("insert into jxc_lsxssptemp (g_sn,ls_dj,ls_sl,ls_zje,ls_dzl,ls_zhje,a_name,ls_flag) "
                       "select g_sn,ls_dj,ls_sl,ls_zje,ls_dzl,ls_zhje,a_name,'XS' from jxc_lsxssp where gl_djh=? "
                       "order by id"),
        {number});
    db.execSql(QStringLiteral("delete from jxc_lsxssp where gl_djh=?"), {number});
    tx.commit();
    return held;
}

int resumeHeldSales(Database& db, const QString& number)
{
    Transaction tx(db);
    // Takes the 'XS' rows of every operator, not only the current one.
    const int added = db.execSqlCount(
        QStringLiteral("insert into jxc_lsxssp (gl_djh,g_sn,ls_dj,ls_sl,ls_zje,ls_dzl,ls_zhje,a_name) "
                       "select ?,g_sn,ls_dj,ls_sl,ls_zje,ls_dzl,ls_zhje,a_name from jxc_lsxssptemp "
                       "where ls_flag='XS' order by id"),
        {number});
    db.execSql(QStringLiteral("delete from jxc_lsxssptemp where ls_flag='XS'"));
    tx.commit();
    return added;
}

int discardHeldSales(Database& db)
{
    // A single statement, so it runs without a Transaction.
    return db.execSqlCount(QStringLiteral("delete from jxc_lsxssptemp where ls_flag='XS'"));
}
