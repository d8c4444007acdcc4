/*
 * Builds the reorder list statement and stores a goods' minimum stock. Without a warehouse it
 * reads jxc_goods alone and keeps goods whose total g_kc is below g_zdkc. With a warehouse it
 * joins that warehouse's stock rows and lists every goods stocked there, whatever its minimum.
 * Both branches apply the same key search over code, name and initials, and take their parameters
 * from the SqlConditions they built.
 */
#include "logic/stock/stock_alarm.h"

#include "logic/core/textservice.h"

SqlStatement stockAlarmStatement(const QString& typedKey, const QString& warehouse)
{
    const QString key = sanitizeText(typedKey.trimmed());
    // An empty key gives containsAny an empty list of forms rather than a list holding one empty
    // text.
    const QStringList forms = key.isEmpty() ? QStringList() : QStringList{key};
    SqlConditions w;
    if (warehouse.isEmpty()) {
        w.add(QStringLiteral("a.g_kc<a.g_zdkc"))
            .containsAny({QStringLiteral("a.g_sn"), QStringLiteral("a.g_name"), QStringLiteral("a.g_jm")}, forms);
        return SqlStatement{QStringLiteral("select a.g_sn,a.g_name,a.g_jm,a.dw_name,a.gg_name,a.color_name,a.g_kc as kc,"
                                           "a.g_zdkc,a.g_bz from jxc_goods a") +
                                w.where() + QStringLiteral(" order by a.g_kc,a.id"),
                            w.params()};
    }
    // The join keeps only goods with a stock row in the warehouse, so kc and the ordering both
    // come from that row's kc_sl.
    w.add(QStringLiteral("b.ck_sn=?"), {warehouse})
        .containsAny({QStringLiteral("a.g_sn"), QStringLiteral("a.g_name"), QStringLiteral("a.g_jm")}, forms);
    return SqlStatement{QStringLiteral("select a.g_sn,a.g_name,a.g_jm,a.dw_name,a.gg_name,a.color_name,b.kc_sl as kc,"
                                       "a.g_zdkc,a.g_bz from jxc_goods a join jxc_kcsp b on b.g_sn=a.g_sn") +
                            w.where() + QStringLiteral(" order by b.kc_sl,a.id"),
                        w.params()};
}

void setMinimumStock(Database& db, const QString& goods, int minimum)
{
    // The goods code is not checked, so an unknown code updates no row.
    db.execSql(QStringLiteral("update jxc_goods set g_zdkc=? where g_sn=?"), {minimum, goods});
}
