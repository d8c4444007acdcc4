#include "logic/trade/docqueries.h"

SqlStatement documentLinesStatement(const QString& lineTable, const QString& numberColumn, const QString& number)
{
    return {QStringLiteral("select a.*,b.g_name,b.dw_name,b.gg_name,b.color_name,b.g_sccs,b.g_kc,b.g_bz from ") +
                lineTable + QStringLiteral(" a,jxc_goods b where a.g_sn=b.g_sn and a.") + numberColumn +
                QStringLiteral("=? order by a.id"),
            {number}};
}

SqlStatement goodsSummaryStatement(const QString& from, const QString& quantity, const QString& amount,
                                   const SqlConditions& where)
{
    return {QStringLiteral("select a.g_sn,a.g_name,a.dw_name,a.g_kc,a.gg_name,a.color_name,a.g_sccs,a.g_bz,b.sl,b.zje "
                           "from jxc_goods a,(select c.g_sn,sum(") +
                quantity + QStringLiteral(") as sl,sum(") + amount + QStringLiteral(") as zje from ") + from +
                where.where() + QStringLiteral(" group by c.g_sn) b where a.g_sn=b.g_sn order by a.id"),
            where.params()};
}
