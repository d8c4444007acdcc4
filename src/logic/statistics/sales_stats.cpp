/*
 * Builds parameterised SQL for the goods sales statistics pages from the goods ledger (a) joined
 * to the goods (b). salesGoodsConditions assembles the first page's shared condition. salesSumsBy
 * groups that condition per goods or per class, and withMargin wraps any grouped statement in an
 * outer select that adds lrl and the ordering. salesLinesWhere serves the supplier and customer
 * line lists. Each statement's parameters are collected in the order their placeholders appear in
 * its text.
 */
#include "logic/statistics/sales_stats.h"

#include "logic/core/textservice.h"

namespace {

// The parentheses keep the "or" inside one condition, so it cannot mix with the conditions placed
// beside it.
const QString SalesRows = QStringLiteral("(a.gl_flag='xs' or a.gl_flag='xt')");

void classPrefix(SqlConditions& w, const QString& column, const QString& classCode)
{
    // An empty class code adds nothing, so every class is included. Otherwise the class matches by
    // prefix, so "1001" also takes "100101". Backslash is declared as the escape character for the
    // pattern likeStartsWith builds.
    if (!classCode.isEmpty())
        w.add(column + QStringLiteral(" like ? escape '\\'"), {likeStartsWith(classCode)});
}

// Condition C of the first page, its pieces in their order. The goods summary totals the
// names of every row as well, which a long period reads faster in date order; the lines
// (their count and sums) and the classes total what the ledger's sums index holds (see
// ledgerPeriod).
SqlConditions salesGoodsConditions(const SalesStatsFilter& f, bool totalsRowNames = false)
{
    SqlConditions w;
    w.add(QStringLiteral("a.g_sn=b.g_sn"));
    w.add(SalesRows);
    classPrefix(w, QStringLiteral("b.gc_sn"), f.classCode);
    // Only the goods summary passes true and uses the plain date period. The lines and the classes
    // use ledgerPeriod, as the comment above explains.
    if (totalsRowNames)
        w.period(QStringLiteral("a.gl_kdrq"), f.period);
    else
        w.ledgerPeriod(QStringLiteral("a.gl_kdrq"), f.period);
    // The text is trimmed before it is sanitised, so a box holding only spaces adds no text
    // condition.
    const QString text = sanitizeText(f.text.trimmed());
    if (!text.isEmpty())
        w.containsAny({QStringLiteral("a.g_sn"), QStringLiteral("a.g_jm"), QStringLiteral("a.g_name")}, {text});
    w.equalsIfSet(QStringLiteral("a.ck_name"), f.warehouseName);
    w.equalsIfSet(QStringLiteral("a.ghs_sn"), f.customerSn);
    // This compares the same column as warehouseName. When both are set, rows appear only if they
    // name the same warehouse.
    w.equalsIfSet(QStringLiteral("a.ck_name"), f.filterWarehouse);
    w.equalsIfSet(QStringLiteral("a.u_name"), f.filterHandler);
    // Any other value, including '', keeps both sales and returns.
    if (f.filterDocKind == QStringLiteral("销售单"))
        w.add(QStringLiteral("a.gl_flag='xs'"));
    else if (f.filterDocKind == QStringLiteral("退货单"))
        w.add(QStringLiteral("a.gl_flag='xt'"));
    return w;
}

// These are the lines grid's columns; lrl is appended after them.
const QString LineFields = QStringLiteral(
    "a.g_sn,a.g_name,a.gl_djh,a.gl_kdrq,a.dw_name,a.gl_dj,a.gl_sl,a.gl_zje,a.gl_lr,a.gg_name,a.color_name,"
    "a.ghs_sn,a.ghs_name,a.u_name,a.ck_name,a.g_jm,a.gl_flag");

} // namespace

QString marginExpression(const QString& profit, const QString& amount)
{
    // %1 is the profit and %2 the amount. The 100.0 makes the division real. For example, profit
    // 25 over amount 80 gives 31.25, and a return of -5 over -20 gives 25.00.
    return QStringLiteral("case when %2<>0 then round(%1*100.0/%2,2) else 0 end").arg(profit, amount);
}

SqlStatement withMargin(const SqlStatement& grouped, const QString& profit, const QString& amount,
                        const QString& order)
{
    // The outer select reads the grouped rows as the derived table t, so both columns take its
    // prefix.
    const QString margin = marginExpression(QStringLiteral("t.") + profit, QStringLiteral("t.") + amount);
    // The wrapper adds no placeholders, so the grouped statement's parameters pass through
    // unchanged.
    return {QStringLiteral("select t.*,") + margin + QStringLiteral(" as lrl from (") + grouped.sql +
                QStringLiteral(") t order by ") + order,
            grouped.params};
}

SqlStatement salesStatsLines(const SalesStatsFilter& f)
{
    const SqlConditions w = salesGoodsConditions(f);
    return {QStringLiteral("select ") + LineFields + QLatin1Char(',') +
                marginExpression(QStringLiteral("a.gl_lr"), QStringLiteral("a.gl_zje")) +
                QStringLiteral(" as lrl from jxc_goodslist a,jxc_goods b") + w.where() +
                QStringLiteral(" order by a.gl_kdrq desc"),
            w.params()};
}

namespace {

// The first page's sums of condition C per goods or per class (the key column a.g_sn or
// b.gc_sn, with the names read from the master c joined on `join`), with their margin, in
// the key's order.
SqlStatement salesSumsBy(const SalesStatsFilter& f, const QString& key, const QString& names, const QString& master,
                         const QString& join, bool totalsRowNames)
{
    SqlConditions w;
    // The join goes first and c's text and parameters follow, so the parameter order matches the
    // placeholders.
    w.add(join);
    const SqlConditions c = salesGoodsConditions(f, totalsRowNames);
    w.add(c.text(), c.params());
    // key.mid(2) drops the "a." or "b." prefix, because the grouped column appears in t under its
    // bare name. For example, "a.g_sn" orders by "t.g_sn".
    return withMargin({QStringLiteral("select ") + key + QLatin1Char(',') + names +
                           QStringLiteral(",sum(a.gl_sl) as sl,sum(a.gl_zje) as zje,sum(a.gl_lr) as lr "
                                          "from jxc_goodslist a,jxc_goods b,") +
                           master + w.where() + QStringLiteral(" group by ") + key,
                       w.params()},
                      QStringLiteral("lr"), QStringLiteral("zje"), QStringLiteral("t.") + key.mid(2));
}

} // namespace

SqlStatement salesStatsGoods(const SalesStatsFilter& f)
{
    // The inner join to jxc_ghsxx on the goods' supplier drops goods whose supplier has no record.
    return salesSumsBy(f, QStringLiteral("a.g_sn"), QStringLiteral("max(a.g_name) as gname,max(c.ghs_name) as ghsname"),
                       QStringLiteral("jxc_ghsxx c"), QStringLiteral("b.ghs_sn=c.ghs_sn"), true);
}

SqlStatement salesStatsClasses(const SalesStatsFilter& f)
{
    // Classes without a jxc_goodsclass row drop out through the join to c.
    return salesSumsBy(f, QStringLiteral("b.gc_sn"), QStringLiteral("max(c.gc_name) as gcname"),
                       QStringLiteral("jxc_goodsclass c"), QStringLiteral("b.gc_sn=c.gc_sn"), false);
}

SqlStatement supplierSalesStatistic(const SupplierSalesFilter& f)
{
    // The purchases by the supplier of each purchase document, the sales by the goods'
    // supplier; both over goods whose supplier is on file.
    SqlConditions bought;
    // Purchases are grouped below by the document's supplier (x.ghs_sn). Sales are grouped by the
    // goods' supplier (y.ghs_sn).
    bought.add(QStringLiteral("x.g_sn=y.g_sn and y.ghs_sn=z.ghs_sn and (x.gl_flag='cj' or x.gl_flag='ct')"));
    classPrefix(bought, QStringLiteral("y.gc_sn"), f.classCode);
    bought.period(QStringLiteral("x.gl_kdrq"), f.period);
    SqlConditions sold;
    sold.add(QStringLiteral("x.g_sn=y.g_sn and y.ghs_sn=z.ghs_sn and (x.gl_flag='xs' or x.gl_flag='xt')"));
    classPrefix(sold, QStringLiteral("y.gc_sn"), f.classCode);
    sold.period(QStringLiteral("x.gl_kdrq"), f.period);
    // These conditions filter the supplier master a after both joins.
    SqlConditions outer;
    outer.equalsIfSet(QStringLiteral("a.ghs_sn"), f.supplierSn);
    outer.equalsIfSet(QStringLiteral("a.z_name"), f.zone);
    outer.equalsIfSet(QStringLiteral("a.gt_name"), f.type);
    // The left outer joins keep every supplier, and coalesce turns a missing sum into 0.
    const QString inner =
        QStringLiteral("select a.ghs_sn,a.ghs_name,coalesce(b.jhsl2,0) as jhsl,coalesce(b.jhje2,0) as jhje,"
                       "coalesce(c.xssl2,0) as xssl,coalesce(c.xsje2,0) as xsje,coalesce(c.xslr2,0) as xslr "
                       "from (jxc_ghsxx a left outer join "
                       "(select x.ghs_sn,sum(x.gl_sl) as jhsl2,sum(x.gl_zje) as jhje2 "
                       "from jxc_goodslist x,jxc_goods y,jxc_ghsxx z") +
        bought.where() +
        QStringLiteral(" group by x.ghs_sn) b on a.ghs_sn=b.ghs_sn) left outer join "
                       "(select y.ghs_sn,sum(x.gl_sl) as xssl2,sum(x.gl_zje) as xsje2,sum(x.gl_lr) as xslr2 "
                       "from jxc_goodslist x,jxc_goods y,jxc_ghsxx z") +
        sold.where() + QStringLiteral(" group by y.ghs_sn) c on a.ghs_sn=c.ghs_sn") + outer.where();
    // The parameters are appended as bought, sold, outer, the same order their placeholders take
    // in inner.
    SqlParams params = bought.params();
    params += sold.params();
    params += outer.params();
    // xswcl reuses the margin formula on quantities. For example, 30 sold of 40 bought gives
    // 75.00, and nothing bought gives 0.
    return {QStringLiteral("select t.*,") + marginExpression(QStringLiteral("t.xssl"), QStringLiteral("t.jhsl")) +
                QStringLiteral(" as xswcl,") + marginExpression(QStringLiteral("t.xslr"), QStringLiteral("t.xsje")) +
                QStringLiteral(" as lrl from (") + inner + QStringLiteral(") t order by t.ghs_sn"),
            params};
}

namespace {

// The sales lines of the period and class under one more condition.
SqlStatement salesLinesWhere(const DateRange& period, const QString& classCode, const QString& condition,
                             const QString& value)
{
    SqlConditions w;
    w.add(QStringLiteral("a.g_sn=b.g_sn"));
    w.add(SalesRows);
    classPrefix(w, QStringLiteral("b.gc_sn"), classCode);
    // The condition must hold exactly one placeholder, which is filled by value.
    w.add(condition, {value});
    w.period(QStringLiteral("a.gl_kdrq"), period);
    return {QStringLiteral("select a.*,") + marginExpression(QStringLiteral("a.gl_lr"), QStringLiteral("a.gl_zje")) +
                QStringLiteral(" as lrl from jxc_goodslist a,jxc_goods b") + w.where() +
                QStringLiteral(" order by a.gl_kdrq desc"),
            w.params()};
}

} // namespace

SqlStatement supplierSalesLines(const DateRange& period, const QString& classCode, const QString& supplierSn)
{
    // This compares the goods' current supplier, not the supplier on the ledger row.
    return salesLinesWhere(period, classCode, QStringLiteral("b.ghs_sn=?"), supplierSn);
}

SqlStatement customerSalesStatistic(const CustomerSalesFilter& f)
{
    SqlConditions w;
    // On these rows ghs_sn holds the customer. Rows whose customer is missing from jxc_khxx drop
    // out, as do customers outside the zone or type chosen.
    w.add(QStringLiteral("a.g_sn=b.g_sn and a.ghs_sn=c.kh_sn"));
    w.add(SalesRows);
    classPrefix(w, QStringLiteral("b.gc_sn"), f.classCode);
    w.period(QStringLiteral("a.gl_kdrq"), f.period);
    w.equalsIfSet(QStringLiteral("a.ghs_sn"), f.customerSn);
    w.equalsIfSet(QStringLiteral("c.z_name"), f.zone);
    w.equalsIfSet(QStringLiteral("c.kt_name"), f.type);
    return withMargin({QStringLiteral("select a.ghs_sn,max(a.ghs_name) as khname,sum(a.gl_sl) as xssl,"
                                      "sum(a.gl_zje) as xsje,sum(a.gl_lr) as xslr "
                                      "from jxc_goodslist a,jxc_goods b,jxc_khxx c") +
                           w.where() + QStringLiteral(" group by a.ghs_sn"),
                       w.params()},
                      QStringLiteral("xslr"), QStringLiteral("xsje"), QStringLiteral("t.ghs_sn"));
}

SqlStatement customerSalesLines(const DateRange& period, const QString& classCode, const QString& customerSn)
{
    return salesLinesWhere(period, classCode, QStringLiteral("a.ghs_sn=?"), customerSn);
}

SqlStatement customerSalesGoods(const DateRange& period, const QString& classCode, const QString& customerSn)
{
    SqlConditions w;
    // Joining c and d drops goods without a supplier record and rows whose customer is not on
    // file.
    w.add(QStringLiteral("a.g_sn=b.g_sn and b.ghs_sn=c.ghs_sn"));
    w.add(SalesRows);
    w.add(QStringLiteral("a.ghs_sn=d.kh_sn"));
    classPrefix(w, QStringLiteral("b.gc_sn"), classCode);
    // One customer is required here; an empty number matches no rows rather than every customer.
    w.add(QStringLiteral("a.ghs_sn=?"), {customerSn});
    w.period(QStringLiteral("a.gl_kdrq"), period);
    return withMargin({QStringLiteral("select a.g_sn,max(a.g_name) as gname,max(c.ghs_name) as ghsname,"
                                      "sum(a.gl_sl) as xssl,sum(a.gl_zje) as xsje,sum(a.gl_lr) as xslr "
                                      "from jxc_goodslist a,jxc_goods b,jxc_ghsxx c,jxc_khxx d") +
                           w.where() + QStringLiteral(" group by a.g_sn"),
                       w.params()},
                      QStringLiteral("xslr"), QStringLiteral("xsje"), QStringLiteral("t.g_sn"));
}
