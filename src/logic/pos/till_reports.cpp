/*
 * Builds the SQL for the till's reports: rankings by goods, cashier and class, sales totals per
 * goods, and one goods' sale and return lines. Every builder except the last starts from tillRows,
 * which keeps ledger rows flagged 'xs' or 'xt' on branch '99' within the period; '99' is the
 * branch postTillSale gives its ledger rows. Each builder adds its own filters and returns the
 * text with the parameters gathered by the same SqlConditions, so where() and params() stay in
 * step.
 */
#include "logic/pos/till_reports.h"

namespace {

// The figures of a group of ledger rows.
const char* const Figures = "sum(a.gl_sl) as sl,sum(a.gl_zje) as zje,sum(a.gl_lr) as lr,"
                            "tf_percent(sum(a.gl_lr),sum(a.gl_zje)) as lrl";

// The till's ledger rows of the period: sale and return lines.
SqlConditions tillRows(const QueryCriteria& c)
{
    SqlConditions w;
    w.add(QStringLiteral("a.gl_flag in ('xs','xt') and a.gl_fdmc='99'"))
        .period(QStringLiteral("a.gl_kdrq"), c.period);
    return w;
}

} // namespace

SqlStatement tillRankingByGoods(const QueryCriteria& c)
{
    SqlConditions w = tillRows(c);
    w.containsAny({QStringLiteral("a.g_sn"), QStringLiteral("a.g_name"), QStringLiteral("a.g_jm")}, c.keyForms);
    return {QStringLiteral("select a.g_sn,max(a.g_name) as gname,") + QLatin1String(Figures) +
                QStringLiteral(" from jxc_goodslist a") + w.where() + QStringLiteral(" group by a.g_sn order by a.g_sn"),
            w.params()};
}

SqlStatement tillRankingByCashier(const QueryCriteria& c, const QString& cashier)
{
    SqlConditions w = tillRows(c);
    if (!cashier.isEmpty())
        w.containsAny({QStringLiteral("a.a_name")}, {cashier});
    // The inner join on jxc_admin by a_name drops any ledger cashier name without an admin row.
    // Results sort by profit rate, highest first, then by name.
    return {QStringLiteral("select b.a_sn,t.a_name,t.sl,t.zje,t.lr,t.lrl from (select a.a_name,") +
                QLatin1String(Figures) + QStringLiteral(" from jxc_goodslist a") + w.where() +
                QStringLiteral(" group by a.a_name) t join jxc_admin b on t.a_name=b.a_name "
                               "order by t.lrl desc,t.a_name"),
            w.params()};
}

SqlStatement tillRankingByClass(const QueryCriteria& c, const QString& classCode)
{
    SqlConditions w = tillRows(c);
    // Keeps every class whose code starts with classCode; an empty code adds no filter.
    if (!classCode.isEmpty())
        w.add(QStringLiteral("tf_startswith(c.gc_sn,?)"), {classCode});
    return {QStringLiteral("select c.gc_sn,max(c.gc_name) as gcname,") + QLatin1String(Figures) +
                QStringLiteral(" from jxc_goodslist a join jxc_goods b on a.g_sn=b.g_sn "
                               "join jxc_goodsclass c on b.gc_sn=c.gc_sn") +
                w.where() + QStringLiteral(" group by c.gc_sn order by lrl desc,c.gc_sn"),
            w.params()};
}

SqlStatement tillGoodsSales(const QueryCriteria& c)
{
    SqlConditions w = tillRows(c);
    w.containsAny({QStringLiteral("a.g_name"), QStringLiteral("a.g_jm"), QStringLiteral("a.g_sn")}, c.keyForms);
    return {QStringLiteral("select a.g_sn,max(a.g_name) as gname,sum(a.gl_sl) as sl,sum(a.gl_zje) as zje "
                           "from jxc_goodslist a") +
                w.where() + QStringLiteral(" group by a.g_sn order by a.g_sn"),
            w.params()};
}

SqlStatement tillGoodsLines(const QueryCriteria& c, const QString& goods, const QString& cashier)
{
    // Reads the till's own line and header tables instead of the ledger, so the period filters on
    // the header date pos_xsrq rather than going through tillRows.
    SqlConditions w;
    w.period(QStringLiteral("b.pos_xsrq"), c.period).add(QStringLiteral("a.g_sn=?"), {goods});
    if (!cashier.isEmpty())
        w.containsAny({QStringLiteral("a.a_name")}, {cashier});
    // more is appended after where(), which always holds at least a.g_sn=?, so a non-empty more
    // must begin with " and".
    auto side = [&w](const char* lines, const char* header, const char* more) {
        return QStringLiteral("select b.pos_xsrq,a.gl_djh,a.pos_dj,a.pos_dzl,a.pos_sl,a.pos_zje,a.a_name,a.g_sn from ") +
               QLatin1String(lines) + QStringLiteral(" a join ") + QLatin1String(header) +
               QStringLiteral(" b on a.gl_djh=b.gl_djh") + w.where() + QLatin1String(more);
    };
    // The same where clause appears in both halves of the union, so its parameters are bound
    // twice, in the same order.
    SqlParams params = w.params();
    params += w.params();
    // A held sale has not happened: its lines stay out, as they stay out of the summary.
    return {QStringLiteral("select * from (") +
                side("jxc_posxssp", "jxc_posxsd", " and ifnull(b.pos_note,'')<>'gd'") +
                QStringLiteral(" union all ") + side("jxc_posthsp", "jxc_posthd", "") +
                QStringLiteral(") order by pos_xsrq desc,gl_djh desc"),
            params};
}
