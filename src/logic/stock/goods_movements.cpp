/*
 * Builds the movement queries of one goods as a union of one select per document kind, each select
 * filled from a row of the Sources table of column expressions. Both movement statements run
 * through one builder. It gives every source the goods, date and warehouse conditions and appends
 * their parameters in source order, so the placeholders of the union line up with the parameter
 * list. The trade statement drops the non-trade sources and the price and amount columns. The
 * stock statement reads the goods' per-warehouse stock rows on its own.
 */
#include "logic/stock/goods_movements.h"

#include <QStringList>

namespace {

// One kind of movement: where its rows come from and what fills each field. The goods,
// date and warehouse conditions go into every source, so each reads only the goods' lines
// through its goods index.
struct Source {
    // The source number of the row; the outer query sorts by it first, so all receipts come before
    // all purchase returns and so on, whatever their dates.
    int xh;
    bool trade;            // a receipt, purchase return, sale or customer return
    const char* from;      // tables and joins
    // From here on each field is an SQL expression pasted as is into the select list; a literal
    // such as "0" or "''" fills a column the kind has no value for.
    const char* rq;
    const char* djh;
    // Holds UTF-8 text, since the descriptions are Chinese literals or concatenations, which is
    // why the builder reads this field with fromUtf8 and every other field as Latin-1.
    const char* dnote;
    const char* ghskh;
    // In each source one of rksl and cksl is a quantity column and the other "0": a transfer
    // appears as two sources, 5 with cksl at ck_out and 6 with rksl at ck_in.
    const char* rksl;
    const char* cksl;
    const char* dj;
    const char* zje;
    // The warehouse condition tests this column, so with warehouse A chosen a transfer from A to B
    // shows only its source-5 row.
    const char* ck;        // the warehouse where the quantity moved
    const char* ckName;
    // The goods column of the lines table, or of the header for a split's or bundle's own goods
    // (sources 9 and 11), which have no lines join.
    const char* goods;
};

// Headers join their warehouse (c) and handler (u); the operator is the header's.
const Source Sources[] = {
    {1, true,
     "jxc_jhd a join jxc_jhsp b on b.j_sn=a.j_sn join jxc_ghsxx p on p.ghs_sn=a.ghs_sn "
     "join jxc_ckxx c on c.ck_sn=a.ck_sn join jxc_user u on u.u_sn=a.u_sn",
     "a.j_jhrq", "a.j_sn", "'进货入库'", "p.ghs_name", "b.jh_sl", "0", "b.jh_dj", "b.jh_zje", "a.ck_sn", "c.ck_name",
     "b.g_sn"},
    {2, true,
     "jxc_thd a join jxc_thsp b on b.gl_djh=a.gl_djh join jxc_ghsxx p on p.ghs_sn=a.ghs_sn "
     "join jxc_ckxx c on c.ck_sn=a.ck_sn join jxc_user u on u.u_sn=a.u_sn",
     "a.th_thrq", "a.gl_djh", "'退货出库'", "p.ghs_name", "0", "b.th_sl", "b.th_dj", "b.th_zje", "a.ck_sn", "c.ck_name",
     "b.g_sn"},
    {3, true,
     "jxc_lsxsd a join jxc_lsxssp b on b.gl_djh=a.gl_djh join jxc_khxx p on p.kh_sn=a.kh_sn "
     "join jxc_ckxx c on c.ck_sn=a.ck_sn join jxc_user u on u.u_sn=a.u_sn",
     "a.ls_xsrq", "a.gl_djh", "'销售出库'", "p.kh_name", "0", "b.ls_sl", "b.ls_dj", "b.ls_zje", "a.ck_sn", "c.ck_name",
     "b.g_sn"},
    {4, true,
     "jxc_xsthd a join jxc_xsthsp b on b.gl_djh=a.gl_djh join jxc_khxx p on p.kh_sn=a.kh_sn "
     "join jxc_ckxx c on c.ck_sn=a.ck_sn join jxc_user u on u.u_sn=a.u_sn",
     "a.th_xsrq", "a.gl_djh", "'退货入库'", "p.kh_name", "b.th_sl", "0", "b.th_dj", "b.th_zje", "a.ck_sn", "c.ck_name",
     "b.g_sn"},
    {5, false,
     "jxc_kcdbd a join jxc_dbsp b on b.gl_djh=a.gl_djh join jxc_ckxx c on c.ck_sn=a.ck_out "
     "join jxc_ckxx d on d.ck_sn=a.ck_in join jxc_user u on u.u_sn=a.u_sn",
     "a.db_dbrq", "a.gl_djh", "'从('||c.ck_name||')调拨到('||d.ck_name||')'", "''", "0", "b.db_sl", "0", "0",
     "a.ck_out", "c.ck_name", "b.g_sn"},
    {6, false,
     "jxc_kcdbd a join jxc_dbsp b on b.gl_djh=a.gl_djh join jxc_ckxx c on c.ck_sn=a.ck_out "
     "join jxc_ckxx d on d.ck_sn=a.ck_in join jxc_user u on u.u_sn=a.u_sn",
     "a.db_dbrq", "a.gl_djh", "'从('||c.ck_name||')调拨到('||d.ck_name||')'", "''", "b.db_sl", "0", "0", "0",
     "a.ck_in", "d.ck_name", "b.g_sn"},
    // A missing note keeps the rest of the description.
    {7, false,
     "jxc_bsd a join jxc_bssp b on b.gl_djh=a.gl_djh join jxc_ckxx c on c.ck_sn=a.ck_sn "
     "join jxc_user u on u.u_sn=a.u_sn",
     "a.bs_bsrq", "a.gl_djh", "'报损:'||ifnull(a.bs_note,'')", "''", "0", "b.bs_sl", "0", "0", "a.ck_sn", "c.ck_name",
     "b.g_sn"},
    {8, false,
     "jxc_byd a join jxc_bysp b on b.gl_djh=a.gl_djh join jxc_ckxx c on c.ck_sn=a.ck_sn "
     "join jxc_user u on u.u_sn=a.u_sn",
     "a.by_byrq", "a.gl_djh", "'报溢:'||ifnull(a.by_note,'')", "''", "b.by_sl", "0", "0", "0", "a.ck_sn", "c.ck_name",
     "b.g_sn"},
    {9, false, "jxc_cfd a join jxc_ckxx c on c.ck_sn=a.ck_sn join jxc_user u on u.u_sn=a.u_sn", "a.cf_cfrq",
     "a.gl_djh", "'拆分减少'", "''", "0", "a.cf_sl", "a.cf_cbj", "round(a.cf_sl*a.cf_cbj,4)", "a.ck_sn", "c.ck_name",
     "a.g_sn"},
    {10, false,
     "jxc_cfd a join jxc_cfsp b on b.gl_djh=a.gl_djh join jxc_ckxx c on c.ck_sn=b.ck_sn "
     "join jxc_user u on u.u_sn=a.u_sn",
     "a.cf_cfrq", "a.gl_djh", "'拆分增加'", "''", "b.cf_sl", "0", "b.cf_dj", "b.cf_zje", "b.ck_sn", "c.ck_name",
     "b.g_sn"},
    {11, false, "jxc_kbd a join jxc_ckxx c on c.ck_sn=a.ck_sn join jxc_user u on u.u_sn=a.u_sn", "a.kb_kbrq",
     "a.gl_djh", "'捆绑增加'", "''", "a.kb_sl", "0", "a.kb_cbj", "round(a.kb_sl*a.kb_cbj,4)", "a.ck_sn", "c.ck_name",
     "a.g_sn"},
    {12, false,
     "jxc_kbd a join jxc_kbsp b on b.gl_djh=a.gl_djh join jxc_ckxx c on c.ck_sn=b.ck_sn "
     "join jxc_user u on u.u_sn=a.u_sn",
     "a.kb_kbrq", "a.gl_djh", "'捆绑减少'", "''", "0", "b.kb_sl", "b.kb_dj", "b.kb_zje", "b.ck_sn", "c.ck_name",
     "b.g_sn"},
};

// Builds one select per kept source and joins them with union all, then wraps them to sort by
// source, date and number.
SqlStatement movementStatement(const GoodsMovementFilter& f, bool tradeOnly)
{
    QStringList parts;
    SqlParams params;
    for (const Source& s : Sources) {
        if (tradeOnly && !s.trade)
            continue;
        // Fresh conditions per source: the column names differ, so each part gets its own where
        // clause and its own parameters (goods, period, and the warehouse only when set).
        SqlConditions w;
        w.add(QLatin1String(s.goods) + QStringLiteral("=?"), {f.goods})
            .period(QLatin1String(s.rq), f.period)
            .equalsIfSet(QLatin1String(s.ck), f.warehouse);
        QString fields = QStringLiteral("%1 as rq,%2 as djh,%3 as dnote,%4 as ghskh,%5 as rksl,%6 as cksl,")
                             .arg(QLatin1String(s.rq), QLatin1String(s.djh), QString::fromUtf8(s.dnote),
                                  QLatin1String(s.ghskh), QLatin1String(s.rksl), QLatin1String(s.cksl));
        // Only the full statement has dj and zje; leaving them out of every trade part keeps all
        // parts of the union at the same column count.
        if (!tradeOnly)
            fields += QStringLiteral("%1 as dj,%2 as zje,").arg(QLatin1String(s.dj), QLatin1String(s.zje));
        fields += QStringLiteral("%1 as ck_sn,%2 as ck_name,u.u_name as u_name,a.a_name as a_name,%3 as g_sn,%4 as xh")
                      .arg(QLatin1String(s.ck), QLatin1String(s.ckName), QLatin1String(s.goods))
                      .arg(s.xh);
        parts << QStringLiteral("select ") + fields + QStringLiteral(" from ") + QLatin1String(s.from) + w.where();
        // Parameters are appended in the same order the parts are joined, matching the
        // placeholders left to right.
        params += w.params();
    }
    // Every line is a row of its own: two equal lines of one document both count.
    return SqlStatement{QStringLiteral("select * from (") + parts.join(QStringLiteral(" union all ")) +
                            QStringLiteral(") order by xh,rq,djh"),
                        params};
}

} // namespace

SqlStatement goodsMovementStatement(const GoodsMovementFilter& filter)
{
    return movementStatement(filter, false);
}

SqlStatement tradeMovementStatement(const GoodsMovementFilter& filter)
{
    return movementStatement(filter, true);
}

// One row per jxc_kcsp row of the goods; the inner joins drop a row whose goods or warehouse
// record is gone.
SqlStatement goodsStockStatement(const QString& goods)
{
    return SqlStatement{
        QStringLiteral("select a.g_sn,b.g_name,a.ck_sn,c.ck_name,a.kc_sl,b.dw_name,b.gg_name,b.color_name "
                       "from jxc_kcsp a join jxc_goods b on b.g_sn=a.g_sn join jxc_ckxx c on c.ck_sn=a.ck_sn "
                       "where a.g_sn=? order by a.ck_sn"),
        {goods}};
}
