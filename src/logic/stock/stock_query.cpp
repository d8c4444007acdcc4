/*
 * Builds the SQL of the stock list, the lookup, the search, the movement report and the catalogue,
 * plus two small writes. Stock figures come from jxc_kcsp, either one warehouse's rows directly or
 * a per-goods grouping (summedStock). The integer sums of that grouping let weightedCost compute
 * an exactly rounded average inside SQL. Positional parameters are collected in the order their
 * placeholders appear in the text: those of the inner figures subquery first, then the outer
 * conditions.
 */
#include "logic/stock/stock_query.h"

#include "logic/core/ledger_books.h"
#include "logic/core/textservice.h"

#include <QDate>

namespace {

bool allWarehouses(const QString& warehouse)
{
    // Both an empty text and AllWarehousesKey mean every warehouse.
    return warehouse.isEmpty() || warehouse == AllWarehousesKey;
}

// Integer ten-thousandths of a money column.
QString raw(const QString& column)
{
    // For example 1.2345 becomes 12345, and null counts as 0. Whole numbers keep the later sums
    // and division free of floating error.
    return QStringLiteral("cast(round(ifnull(%1,0)*10000) as integer)").arg(column);
}

// Per goods over its stock rows: kcsl, xssl and the two integer sums the weighted average
// needs (qraw: quantity in ten-thousandths; vraw: quantity x cost in ten-thousandths²).
QString summedStock(bool oneWarehouse)
{
    // The first placeholder takes DiscountGoodsSn; with oneWarehouse a ck_sn placeholder follows,
    // so callers bind them in that order. vraw multiplies two ten-thousandths figures, so its unit
    // is 10^-8.
    return QStringLiteral("select g_sn,round(total(kc_sl),4) as kcsl,round(total(kc_xssl),4) as xssl,"
                          "sum(%1) as qraw,sum(%1*%2) as vraw from jxc_kcsp where g_sn<>?%3 group by g_sn")
        .arg(raw(QStringLiteral("kc_sl")), raw(QStringLiteral("kc_cbj")),
             oneWarehouse ? QStringLiteral(" and ck_sn=?") : QString());
}

// The weighted average vraw/qraw in ten-thousandths, plus 0.0005, to 2 decimals (halves away
// from zero), in exact integer arithmetic; qraw must not be 0.
QString weightedCost(const QString& s)
{
    // Worked case: one unit (qraw 10000) at kc_cbj 1.2345 gives vraw 123450000. Then n=123500000
    // and d=10000, and (n+50d)/(100d)=124 in integer division, so the result is 1.24. A negative
    // qraw flips vraw's sign so the divisor stays positive. The case on n's sign makes halves
    // round away from zero, because integer division truncates toward zero.
    const QString n = QStringLiteral("((case when %1.qraw<0 then -%1.vraw else %1.vraw end)+5*abs(%1.qraw))").arg(s);
    const QString d = QStringLiteral("abs(%1.qraw)").arg(s);
    return QStringLiteral("(case when %1>=0 then (%1+50*%2)/(100*%2) else -((-%1+50*%2)/(100*%2)) end)/100.0")
        .arg(n, d);
}

SqlStatement listStatement(const StockListCriteria& c, bool withCost)
{
    // With one warehouse the row's own kc_cbj is the cost; no average is needed.
    const bool one = !allWarehouses(c.warehouse);
    SqlParams params;
    QString figures;
    QString cost;
    if (one) {
        figures = QStringLiteral("select g_sn,kc_sl as kcsl,kc_xssl as xssl,kc_cbj as cbjj from jxc_kcsp "
                                 "where ck_sn=? and g_sn<>?");
        // Bound in placeholder order: ck_sn first, then g_sn.
        params << c.warehouse << DiscountGoodsSn;
        cost = QStringLiteral("s.cbjj");
    } else {
        figures = summedStock(false);
        params << DiscountGoodsSn;
        // The average is used only for a positive total. A zero or negative total falls back to
        // g_jj, which also keeps qraw=0 out of the division.
        cost = QStringLiteral("(case when s.qraw>0 then %1 else g.g_jj end)").arg(weightedCost(QStringLiteral("s")));
    }
    SqlConditions w;
    // likeStartsWith with an empty class code matches every code, but a null gc_sn fails the like,
    // so goods without a class are not listed.
    w.add(QStringLiteral("g.g_sn<>?"), {DiscountGoodsSn})
        .add(QStringLiteral("g.gc_sn like ? escape '\\'"), {likeStartsWith(c.classCode)})
        .containsAny({QStringLiteral("g.g_sn"), QStringLiteral("g.g_jm"), QStringLiteral("g.g_name")},
                     searchKeyForms(c.key));
    // s.kcsl is the figures subquery's quantity: the warehouse's, or the sum over all warehouses.
    if (c.hideZero)
        w.add(QStringLiteral("s.kcsl<>0"));
    if (!c.showDisabled)
        w.add(QStringLiteral("ifnull(g.g_jy,0)=0"));
    QString sql;
    if (withCost) {
        // The inner select is wrapped as t so that the outer columns can use the computed cbjj; a
        // null g_sj counts as 0 in xszje.
        sql = QStringLiteral("select t.*,round(t.cbjj*t.kcsl,4) as kczje,round(ifnull(t.g_sj,0)*t.kcsl,4) as xszje "
                             "from (select g.*,s.kcsl as kcsl,s.xssl as xssl,%1 as cbjj "
                             "from (%2) s join jxc_goods g on g.g_sn=s.g_sn%3) t order by t.g_sn")
                  .arg(cost, figures, w.where());
    } else {
        sql = QStringLiteral("select g.*,s.kcsl as kcsl from (%1) s join jxc_goods g on g.g_sn=s.g_sn%2 "
                             "order by g.g_sn")
                  .arg(figures, w.where());
    }
    // The condition parameters follow the figures parameters because the where clause comes after
    // the subquery in the text.
    params += w.params();
    return {sql, params};
}

} // namespace

SqlStatement stockListStatement(const StockListCriteria& c)
{
    return listStatement(c, true);
}

SqlStatement stockLookupStatement(const StockListCriteria& c)
{
    return listStatement(c, false);
}

QStringList stockCompareOperators()
{
    return {QStringLiteral("="), QStringLiteral(">="), QStringLiteral("<="), QStringLiteral("<>")};
}

SqlStatement stockSearchStatement(const StockSearchCriteria& c)
{
    const bool one = !allWarehouses(c.warehouse);
    // DiscountGoodsSn then the warehouse, matching the placeholders of summedStock(one).
    SqlParams params{DiscountGoodsSn};
    if (one)
        params << c.warehouse;
    SqlConditions w;
    w.add(QStringLiteral("g.g_sn<>?"), {DiscountGoodsSn})
        .add(QStringLiteral("g.ghs_sn like ? escape '\\'"), {likeStartsWith(c.supplierCode)});
    // The operator comes from the fixed list only; the number is bound.
    if (stockCompareOperators().contains(c.compare))
        w.add(QStringLiteral("s.kcsl") + c.compare + QStringLiteral("?"), {c.quantity});
    // Unlike the list, the average is taken for any non-zero total, negative too, and a zero total
    // gives 0 rather than g_jj.
    const QString sql =
        QStringLiteral("select t.*,round(t.cbjj*t.kcsl,4) as kczje,round(ifnull(t.g_sj,0)*t.kcsl,4) as xszje "
                       "from (select g.*,s.kcsl as kcsl,s.xssl as xssl,"
                       "(case when s.qraw<>0 then %1 else 0 end) as cbjj "
                       "from (%2) s join jxc_goods g on g.g_sn=s.g_sn%3) t order by t.g_sn")
            .arg(weightedCost(QStringLiteral("s")), summedStock(one), w.where());
    params += w.params();
    return {sql, params};
}

SqlStatement stockMovementStatement(const DateRange& period, const QString& key)
{
    const QString from = period.fromText();
    // The end bound is the day after the period and is compared with <, so a date text on the last
    // day still counts even when a time follows it.
    const QString until = period.to.addDays(1).toString(QStringLiteral("yyyy-MM-dd"));
    // One sum per document kind: its lines joined to their header, the header dated in the period.
    const auto sums = [](const QString& lines, const QString& header, const QString& link, const QString& date,
                         const QString& qty, const QString& amount) {
        // Receipt lines link to their header by j_sn; the other three kinds link by gl_djh.
        return QStringLiteral("(select b.g_sn,total(b.%5) as sl,total(b.%6) as je from %1 b join %2 a on a.%3=b.%3 "
                              "where a.%4>=? and a.%4<? group by b.g_sn)")
            .arg(lines, header, link, date, qty, amount);
    };
    SqlParams params;
    // Four sums, each with a from and an until placeholder, bound before the conditions because
    // they come first in the text.
    for (int i = 0; i < 4; ++i)
        params << from << until;
    SqlConditions w;
    w.add(QStringLiteral("ifnull(g.g_jy,0)=0"))
        .add(QStringLiteral("g.g_sn<>?"), {DiscountGoodsSn})
        .containsAny({QStringLiteral("g.g_sn"), QStringLiteral("g.g_name"), QStringLiteral("g.g_jm")},
                     searchKeyForms(key));
    // The left joins keep goods without movements, and ifnull turns their missing sums into zeros;
    // the net figures are computed in the outer select.
    const QString sql =
        QStringLiteral(
            "select t.*,round(t.jhsl-t.thsl,4) as zjhsl,round(t.jhje-t.thje,4) as zjhje,"
            "round(t.xssl-t.xsthsl,4) as zxssl,round(t.xsje-t.xsthje,4) as zxsje from ("
            "select g.g_sn,g.g_name,g.dw_name,g.gg_name,g.g_kc,"
            "round(ifnull(j.sl,0),4) as jhsl,round(ifnull(j.je,0),4) as jhje,"
            "round(ifnull(r.sl,0),4) as thsl,round(ifnull(r.je,0),4) as thje,"
            "round(ifnull(x.sl,0),4) as xssl,round(ifnull(x.je,0),4) as xsje,"
            "round(ifnull(xr.sl,0),4) as xsthsl,round(ifnull(xr.je,0),4) as xsthje "
            "from jxc_goods g left join %1 j on j.g_sn=g.g_sn left join %2 r on r.g_sn=g.g_sn "
            "left join %3 x on x.g_sn=g.g_sn left join %4 xr on xr.g_sn=g.g_sn%5) t order by t.g_sn")
            .arg(sums(QStringLiteral("jxc_jhsp"), QStringLiteral("jxc_jhd"), QStringLiteral("j_sn"),
                      QStringLiteral("j_jhrq"), QStringLiteral("jh_sl"), QStringLiteral("jh_zje")),
                 sums(QStringLiteral("jxc_thsp"), QStringLiteral("jxc_thd"), QStringLiteral("gl_djh"),
                      QStringLiteral("th_thrq"), QStringLiteral("th_sl"), QStringLiteral("th_zje")),
                 sums(QStringLiteral("jxc_lsxssp"), QStringLiteral("jxc_lsxsd"), QStringLiteral("gl_djh"),
                      QStringLiteral("ls_xsrq"), QStringLiteral("ls_sl"), QStringLiteral("ls_zje")),
                 sums(QStringLiteral("jxc_xsthsp"), QStringLiteral("jxc_xsthd"), QStringLiteral("gl_djh"),
                      QStringLiteral("th_xsrq"), QStringLiteral("th_sl"), QStringLiteral("th_zje")),
                 w.where());
    params += w.params();
    return {sql, params};
}

SqlStatement goodsCatalogueStatement(bool showDisabled)
{
    SqlConditions w;
    w.add(QStringLiteral("g.g_sn<>?"), {DiscountGoodsSn});
    if (!showDisabled)
        w.add(QStringLiteral("ifnull(g.g_jy,0)=0"));
    // The class name comes only from classes whose gc_pid is not 0; the condition sits in the
    // join, so a goods under a root class is still listed, with a null gc_name.
    return {QStringLiteral("select g.*,c.gc_name as gc_name from jxc_goods g "
                           "left join jxc_goodsclass c on c.gc_sn=g.gc_sn and c.gc_pid<>0%1 order by g.g_sn")
                .arg(w.where()),
            w.params()};
}

bool setWarehouseAverageCost(Database& db, const QString& goods, const QString& warehouse, Money cost)
{
    // An update that changes no row returns false; no stock row is created.
    return db.execSqlCount(QStringLiteral("update jxc_kcsp set kc_cbj=? where g_sn=? and ck_sn=?"),
                           {cost.toVariant(), goods, warehouse}) > 0;
}

QString firstAlarmGoods(Database& db)
{
    // A null g_zdkc or g_kc makes the comparison false, so such goods never match.
    return db.queryScalar(QStringLiteral("select g_sn from jxc_goods where g_kc<g_zdkc order by id limit 1"));
}
