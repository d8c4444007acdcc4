/*
 * Keeps the purchase and return reference lists in jxc_ckjth, with entries keyed by goods and
 * flag, and builds the add dialog's searches. putReference tries setReferenceQuantity first and
 * inserts only when no row changed, all in one transaction. An existing entry therefore keeps its
 * supplier name and date. The search builders return SQL with parameters for the caller to run.
 * The goods and supplier searches share stockedGoods, so both report the total sold from stock
 * rows.
 */
#include "logic/stock/reorder_refs.h"

#include "logic/core/ledger_books.h"
#include "logic/core/textservice.h"

namespace {

// Goods with a stock row, their class name and everything sold from their stock rows.
QString stockedGoods()
{
    // The inner join on the per-goods sum drops goods without a stock row. The class join only
    // accepts classes with nonzero gc_pid, otherwise gc_name is null.
    return QStringLiteral("select g.*,c.gc_name as gc_name,s.xssl as xssl from jxc_goods g "
                          "join (select g_sn,round(total(kc_xssl),4) as xssl from jxc_kcsp group by g_sn) s "
                          "on s.g_sn=g.g_sn left join jxc_goodsclass c on c.gc_sn=g.gc_sn and c.gc_pid<>0");
}

} // namespace

std::optional<Money> referenceQuantity(Database& db, const QString& goods, const QString& flag)
{
    // When several rows match, ordering by id with limit 1 returns the oldest entry's quantity.
    const QVariantList row =
        db.queryRow(QStringLiteral("select jt_sl from jxc_ckjth where g_sn=? and jt_flag=? order by id limit 1"),
                    {goods, flag});
    if (row.isEmpty())
        return std::nullopt;
    return Money::fromVariant(row.at(0));
}

QString goodsSupplierName(Database& db, const QString& goods)
{
    // The inner join on ghs_sn gives no row for a goods without a supplier or whose supplier is
    // gone; that case yields the header's empty name.
    return db.queryScalar(QStringLiteral("select b.ghs_name from jxc_goods a,jxc_ghsxx b "
                                         "where a.ghs_sn=b.ghs_sn and a.g_sn=?"),
                          {goods});
}

ReferenceWrite putReference(Database& db, const ReferenceEntry& e)
{
    Transaction tx(db);
    // The update runs before any insert, so this path never adds a second row for a goods already
    // on the list.
    ReferenceWrite result = ReferenceWrite::Updated;
    if (!setReferenceQuantity(db, e.goods, e.flag, e.quantity)) {
        db.execSql(QStringLiteral("insert into jxc_ckjth (g_sn,jt_sl,ghs_name,jt_flag,jt_rq) values (?,?,?,?,?)"),
                   {e.goods, e.quantity.toVariant(), e.supplierName, e.flag,
                    e.date.toString(QStringLiteral("yyyy-MM-dd"))});
        result = ReferenceWrite::Added;
    }
    tx.commit();
    return result;
}

bool setReferenceQuantity(Database& db, const QString& goods, const QString& flag, Money quantity)
{
    // Every row of the goods and flag is updated; the result is true when at least one row
    // changed.
    return db.execSqlCount(QStringLiteral("update jxc_ckjth set jt_sl=? where jt_flag=? and g_sn=?"),
                           {quantity.toVariant(), flag, goods}) > 0;
}

void deleteReference(Database& db, qint64 id)
{
    db.execSql(QStringLiteral("delete from jxc_ckjth where id=?"), {id});
}

SqlStatement referenceListStatement(const QString& flag)
{
    return {QStringLiteral("select a.*,b.g_name,b.dw_name,b.gg_name,b.color_name,b.g_kc from jxc_ckjth a "
                           "join jxc_goods b on b.g_sn=a.g_sn where a.jt_flag=? order by a.id"),
            {flag}};
}

SqlStatement referenceConditionStatement(const DateRange& period, const QString& classCode, qint64 minSold,
                                         qint64 maxStock)
{
    const QString from = period.fromText();
    // The upper bound is the day after period.to, compared with "<", so the whole last day counts.
    // Example: a period ending on the 31st of a month gives the 1st of the next.
    const QString until = period.to.addDays(1).toString(QStringLiteral("yyyy-MM-dd"));
    SqlConditions w;
    w.add(QStringLiteral("ifnull(g.g_jy,0)=0"))
        .add(QStringLiteral("g.g_sn<>?"), {DiscountGoodsSn})
        .add(QStringLiteral("g.gc_sn like ? escape '\\'"), {likeStartsWith(classCode)});
    // The %1 puts the conditions inside the subquery, after the joins. xssl is retail sales less
    // sales returns in the period, rounded to four decimals, and goods with neither count as 0 and
    // are dropped by t.xssl<>0.
    const QString sql = QStringLiteral(
        "select t.* from (select g.*,c.gc_name as gc_name,"
        "round(ifnull(x.sl,0)-ifnull(r.sl,0),4) as xssl from jxc_goods g "
        "left join jxc_goodsclass c on c.gc_sn=g.gc_sn and c.gc_pid<>0 "
        "left join (select b.g_sn,total(b.ls_sl) as sl from jxc_lsxssp b join jxc_lsxsd a on a.gl_djh=b.gl_djh "
        "where a.ls_xsrq>=? and a.ls_xsrq<? group by b.g_sn) x on x.g_sn=g.g_sn "
        "left join (select b.g_sn,total(b.th_sl) as sl from jxc_xsthsp b join jxc_xsthd a on a.gl_djh=b.gl_djh "
        "where a.th_xsrq>=? and a.th_xsrq<? group by b.g_sn) r on r.g_sn=g.g_sn%1) t "
        "where t.xssl<>0 and (t.xssl>? or ifnull(t.g_kc,0)<?) order by t.g_sn").arg(w.where());
    // Parameter order follows the placeholders: the sales date range, the returns date range, the
    // inner conditions, then minSold and maxStock for the outer filter.
    SqlParams params{from, until, from, until};
    params += w.params();
    params << minSold << maxStock;
    return {sql, params};
}

SqlStatement referenceGoodsStatement(const QString& key, bool alarmOnly)
{
    SqlConditions w;
    w.add(QStringLiteral("ifnull(g.g_jy,0)=0")).add(QStringLiteral("g.g_sn<>?"), {DiscountGoodsSn});
    // With alarmOnly the key is ignored, and only goods whose g_kc is below g_zdkc remain.
    if (alarmOnly)
        w.add(QStringLiteral("g.g_kc<g.g_zdkc"));
    else
        w.containsAny({QStringLiteral("g.g_sn"), QStringLiteral("g.g_name"), QStringLiteral("g.g_jm")},
                      searchKeyForms(key));
    return {stockedGoods() + w.where() + QStringLiteral(" order by g.g_sn"), w.params()};
}

SqlStatement referenceSupplierStatement(const QString& key)
{
    SqlConditions w;
    w.add(QStringLiteral("ifnull(g.g_jy,0)=0"))
        .add(QStringLiteral("g.g_sn<>?"), {DiscountGoodsSn})
        .containsAny({QStringLiteral("h.ghs_sn"), QStringLiteral("h.ghs_name"), QStringLiteral("h.ghs_jm")},
                     searchKeyForms(key));
    // The supplier join is inner, so goods without a matching supplier never appear.
    return {stockedGoods() + QStringLiteral(" join jxc_ghsxx h on h.ghs_sn=g.ghs_sn") + w.where() +
                QStringLiteral(" order by g.g_sn"),
            w.params()};
}
