/*
 * Builds the SQL and bound values for the POS reports over the till's sale and return documents.
 * Most statements go through bothSides, which fills one select twice, once from the sale tables
 * and once from the return tables, and applies the same SqlConditions to each. Because of this,
 * every condition value is bound twice, in the same order as the two where clauses.
 * cashierTakingsStatement repeats the same pattern by hand, then groups the united rows by
 * cashier.
 */
#include "logic/pos/pos_reports.h"

#include "logic/core/textservice.h"

#include <functional>

namespace {

// The typed cashier or handler as one form of a contained text; no form for ''.
QStringList containedText(const QString& text)
{
    // An empty text gives an empty list, so containsAny gets no forms to match.
    return text.isEmpty() ? QStringList() : QStringList{text};
}

// "select ... <where> union all select ... <where>" over the sale and the return tables:
// `part` gives the select of one side from its header and line table names.
SqlStatement bothSides(const std::function<QString(const QString& header, const QString& lines)>& part,
                       const SqlConditions& w, const QString& order)
{
    // The where clause appears once on each side of the union, so its values are listed twice,
    // first for the sale select and then for the return select.
    SqlParams params = w.params();
    params += w.params();
    // The outer order by can use bare column names, because both sides select the same columns.
    return {QStringLiteral("select * from (") + part(QStringLiteral("jxc_posxsd"), QStringLiteral("jxc_posxssp")) +
                w.where() + QStringLiteral(" union all ") +
                part(QStringLiteral("jxc_posthd"), QStringLiteral("jxc_posthsp")) + w.where() +
                QStringLiteral(") order by ") + order,
            params};
}

} // namespace

DateRange tillReportOpeningPeriod()
{
    // The month preset supplies the days; the times are set so that both the first and the last
    // day are covered whole.
    DateRange r = datePresetRange(DatePreset::ThisMonth);
    r.fromTime = QTime(0, 0, 0);
    r.toTime = QTime(23, 59, 59);
    return r;
}

SqlStatement posJournalStatement(const QueryCriteria& c, const QString& cashier, const QString& handlerSn)
{
    SqlConditions w;
    w.containsAny({QStringLiteral("a.u_sn")}, containedText(handlerSn))
        .containsAny({QStringLiteral("a.a_name")}, containedText(cashier))
        .period(QStringLiteral("a.pos_xsrq"), c.period);
    return bothSides(
        [](const QString& header, const QString&) {
            // The handler is left-joined, so a document whose u_sn has no user row is still
            // listed, with an empty u_name.
            return QStringLiteral("select a.gl_djh,a.pos_xsrq,a.pos_yfje,a.pos_sfje,a.pos_mlje,a.pos_yhzkje,a.a_name,"
                                  "a.pos_xj,a.pos_czk,a.pos_yhk,a.pos_djq,b.u_name from ") +
                   header + QStringLiteral(" a left join jxc_user b on a.u_sn=b.u_sn");
        },
        w, QStringLiteral("pos_xsrq desc,gl_djh desc"));
}

SqlStatement posJournalLinesStatement(const QueryCriteria& c)
{
    SqlConditions w;
    w.period(QStringLiteral("c.pos_xsrq"), c.period)
        .containsAny({QStringLiteral("a.gl_djh"), QStringLiteral("d.hy_bh"), QStringLiteral("d.hy_name")}, c.keyForms);
    return bothSides(
        [](const QString& header, const QString& lines) {
            // Only this statement uses the lines table name. Goods and header are inner joins, so
            // a line without a goods row or header drops out, while the member is left-joined.
            return QStringLiteral("select a.gl_djh,a.g_sn,a.pos_dj,a.pos_sl,a.pos_zje,a.a_name,a.pos_dzl,a.pos_zhje,"
                                  "b.g_name,b.dw_name,b.gg_name,b.color_name,c.pos_xsrq,c.hy_sn,d.hy_bh,d.hy_name from ") +
                   lines + QStringLiteral(" a join jxc_goods b on a.g_sn=b.g_sn join ") + header +
                   QStringLiteral(" c on a.gl_djh=c.gl_djh left join jxc_hyxx d on c.hy_sn=d.hy_sn");
        },
        w, QStringLiteral("pos_xsrq desc,gl_djh desc"));
}

SqlStatement memberConsumptionStatement(const QueryCriteria& c)
{
    SqlConditions w;
    w.period(QStringLiteral("a.pos_xsrq"), c.period)
        .containsAny({QStringLiteral("a.gl_djh"), QStringLiteral("b.hy_bh"), QStringLiteral("b.hy_name")}, c.keyForms);
    return bothSides(
        [](const QString& header, const QString&) {
            // The fixed note text is spliced in as a literal so that each side labels its rows.
            // The inner joins leave out documents without a member or without a known handler.
            const QString note = header == QStringLiteral("jxc_posthd") ? QStringLiteral("POS 退货")
                                                                       : QStringLiteral("POS 销售");
            return QStringLiteral("select a.gl_djh,a.pos_xsrq,b.hy_bh,b.hy_name,a.pos_yfje,a.pos_sfje,a.pos_czk,"
                                  "a.pos_xj,a.pos_yhk,a.pos_djq,a.a_name,'") +
                   note + QStringLiteral("' as dnote,c.u_name from ") + header +
                   QStringLiteral(" a join jxc_hyxx b on a.hy_sn=b.hy_sn join jxc_user c on a.u_sn=c.u_sn");
        },
        w, QStringLiteral("pos_xsrq desc,gl_djh desc"));
}

SqlStatement tillDocumentLinesStatement(const QString& number)
{
    // A number starting with neither prefix still reads the sale lines table. The added 1=0 then
    // makes the result empty.
    const bool sale = number.startsWith(QStringLiteral("XS"));
    const bool ret = number.startsWith(QStringLiteral("XT"));
    return {QStringLiteral("select a.*,b.g_name,b.dw_name,b.gg_name,b.color_name from ") +
                (ret ? QStringLiteral("jxc_posthsp") : QStringLiteral("jxc_posxssp")) +
                QStringLiteral(" a left join jxc_goods b on a.g_sn=b.g_sn where a.gl_djh=?") +
                (sale || ret ? QString() : QStringLiteral(" and 1=0")) + QStringLiteral(" order by a.id"),
            {number}};
}

SqlStatement cashierTakingsStatement(const QueryCriteria& c, const QString& cashier)
{
    SqlConditions w;
    w.period(QStringLiteral("pos_xsrq"), c.period).containsAny({QStringLiteral("a_name")}, containedText(cashier));
    // Both inner selects filter on unqualified column names, so the same conditions fit each
    // table, and their values are bound twice.
    SqlParams params = w.params();
    params += w.params();
    // The join with jxc_admin drops cashiers without an operator row, and max picks one a_sn per
    // name. Through SQLite's total, the sums are 0.0 rather than NULL.
    return {QStringLiteral("select max(b.a_sn) as sn,a.a_name,total(a.pos_yfje) as yfje,total(a.pos_sfje) as sfje "
                           "from (select a_name,pos_yfje,pos_sfje,pos_xsrq from jxc_posxsd") +
                w.where() + QStringLiteral(" union all select a_name,pos_yfje,pos_sfje,pos_xsrq from jxc_posthd") +
                w.where() +
                QStringLiteral(") a join jxc_admin b on a.a_name=b.a_name group by a.a_name order by a.a_name"),
            params};
}

SqlStatement cashierDocumentsStatement(const QueryCriteria& c, const QString& cashier)
{
    SqlConditions w;
    w.period(QStringLiteral("a.pos_xsrq"), c.period).containsAny({QStringLiteral("a.a_name")}, containedText(cashier));
    return bothSides(
        [](const QString& header, const QString&) {
            return QStringLiteral("select a.a_name,a.gl_djh,a.pos_yfje,a.pos_sfje,a.pos_xsrq from ") + header +
                   QStringLiteral(" a");
        },
        w, QStringLiteral("pos_xsrq desc,gl_djh desc"));
}
