/*
 * Builds the select statements, as SQL text with bound parameters, for the document query windows.
 * These cover the lines of one document joined to their goods, per-goods totals over filtered
 * lines, and the return tabs read from a ReturnTables description. Table and column names are
 * spliced in as text, while numbers, goods and filter values go in as parameters.
 */
#include "logic/trade/docqueries.h"

SqlStatement documentLinesStatement(const QString& lineTable, const QString& numberColumn, const QString& number)
{
    // The inner join leaves out any line that has no matching jxc_goods row.
    return {QStringLiteral("select a.*,b.g_name,b.dw_name,b.gg_name,b.color_name,b.g_sccs,b.g_kc,b.g_bz from ") +
                lineTable + QStringLiteral(" a,jxc_goods b where a.g_sn=b.g_sn and a.") + numberColumn +
                QStringLiteral("=? order by a.id"),
            {number}};
}

SqlStatement goodsSummaryStatement(const QString& from, const QString& quantity, const QString& amount,
                                   const SqlConditions& where)
{
    // The from text must give the line table the alias c, since the inner query groups by c.g_sn.
    // The sums come out as b.sl and b.zje.
    return {QStringLiteral("select a.g_sn,a.g_name,a.dw_name,a.g_kc,a.gg_name,a.color_name,a.g_sccs,a.g_bz,b.sl,b.zje "
                           "from jxc_goods a,(select c.g_sn,sum(") +
                quantity + QStringLiteral(") as sl,sum(") + amount + QStringLiteral(") as zje from ") + from +
                where.where() + QStringLiteral(" group by c.g_sn) b where a.g_sn=b.g_sn order by a.id"),
            where.params()};
}

void addSearchFilters(SqlConditions& w, const QueryCriteria& c, const QString& alias)
{
    // Each filter is added only when the criteria set it, and it is compared on the column that
    // the alias prefixes.
    w.equalsIfSet(alias + SearchFilterWarehouse, c.filter(SearchFilterWarehouse))
        .equalsIfSet(alias + SearchFilterOperator, c.filter(SearchFilterOperator));
}

// ---------------------------------------------------------------------------
// The return query tabs; every name comes from code.

SqlStatement returnLinesStatement(const ReturnTables& t, const QString& number)
{
    return documentLinesStatement(QLatin1String(t.lines), QStringLiteral("gl_djh"), number);
}

SqlStatement returnSummaryStatement(const ReturnTables& t, const QueryCriteria& c)
{
    const QLatin1String p(t.partner);
    SqlConditions w;
    // This first condition joins lines c to header d by gl_djh, and header d to partner e by the
    // _sn column named after the partner prefix.
    w.add(QStringLiteral("c.gl_djh=d.gl_djh and d.%1_sn=e.%1_sn").arg(p))
        .period(QStringLiteral("d.") + QLatin1String(t.date), c.period)
        .containsAny({QStringLiteral("d.gl_djh"), QStringLiteral("e.%1_name").arg(p), QStringLiteral("e.%1_jm").arg(p)},
                     c.keyForms);
    addSearchFilters(w, c, QStringLiteral("d."));
    return goodsSummaryStatement(
        QStringLiteral("%1 c,%2 d,%3 e").arg(QLatin1String(t.lines), QLatin1String(t.header), QLatin1String(t.partnerTable)),
        QStringLiteral("c.th_sl"), QStringLiteral("c.th_zje"), w);
}

SqlStatement returnMovementsStatement(const ReturnTables& t, const QString& goods)
{
    // Quantities and amounts come out negated as sl and zje, with the ledger flag of the return
    // kind spliced in as a literal.
    return {QStringLiteral("select *,(-1*gl_sl) as sl,(-1*gl_zje) as zje from jxc_goodslist where gl_flag='%1' "
                           "and g_sn=? order by id")
                .arg(QLatin1String(t.ledgerFlag)),
            {goods}};
}

SqlStatement returnDetailsStatement(const ReturnTables& t, const QueryCriteria& c)
{
    SqlConditions w;
    w.add(QStringLiteral("gl_flag='%1'").arg(QLatin1String(t.ledgerFlag)))
        .containsAny({QStringLiteral("gl_djh"), QStringLiteral("ghs_name")}, c.keyForms)
        .period(QStringLiteral("gl_kdrq"), c.period);
    addSearchFilters(w, c);
    return {QStringLiteral("select *,(-1*gl_sl) as sl,(-1*gl_zje) as zje from jxc_goodslist") + w.where() +
                QStringLiteral(" order by id"),
            w.params()};
}
