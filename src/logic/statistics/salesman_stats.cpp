#include "logic/statistics/salesman_stats.h"

#include <functional>

namespace {

// The first day and the day after the last: a date-and-time text of the last
// day is inside.
SqlParams bounds(const DateRange& period)
{
    return {period.fromText(), period.to.addDays(1).toString(QStringLiteral("yyyy-MM-dd"))};
}

// The purchase filters (a) to (e) in their order; the document kind as the
// caller words it.
SqlConditions purchaseConditions(const SalesmanPurchaseFilter& f, const QString& dateColumn,
                                 const std::function<void(SqlConditions&)>& docKind)
{
    SqlConditions w;
    w.period(dateColumn, f.period);
    if (f.salesman)
        w.add(QStringLiteral("u_name=?"), {*f.salesman});
    w.equalsIfSet(QStringLiteral("ghs_sn"), f.supplierSn);
    w.equalsIfSet(QStringLiteral("u_name"), f.dialogSalesman);
    docKind(w);
    w.equalsIfSet(QStringLiteral("ck_sn"), f.warehouseSn);
    return w;
}

void purchaseLedgerKind(SqlConditions& w, const QString& kind)
{
    if (kind == QStringLiteral("进货单"))
        w.add(QStringLiteral("gl_flag='cj'"));
    else if (kind == QStringLiteral("退货单"))
        w.add(QStringLiteral("gl_flag='ct'"));
}

SqlConditions purchaseLedgerConditions(const SalesmanPurchaseFilter& f)
{
    SqlConditions w;
    w.add(QStringLiteral("(gl_flag='cj' or gl_flag='ct')"));
    w.add(QStringLiteral("gl_djh<>''"));
    SqlConditions rest =
        purchaseConditions(f, QStringLiteral("gl_kdrq"), [&f](SqlConditions& c) { purchaseLedgerKind(c, f.docKind); });
    w.add(rest.text(), rest.params());
    return w;
}

} // namespace

SqlStatement salesmanPurchaseDocs(const SalesmanPurchaseFilter& f)
{
    const SqlConditions w = purchaseConditions(f, QStringLiteral("rq"), [&f](SqlConditions& c) {
        if (f.docKind == QStringLiteral("进货单"))
            c.add(QStringLiteral("djh like 'CJ%'"));
        else if (f.docKind == QStringLiteral("退货单"))
            c.add(QStringLiteral("djh like 'CT%'"));
        else if (f.docKind == QStringLiteral("付款单"))
            c.add(QStringLiteral("djh like 'GF%'"));
    });
    return {QStringLiteral("select * from (select a.j_sn as djh,a.ghs_sn,a.ck_sn,a.j_jhrq as "
                           "rq,a.j_yfje as yfje,"
                           "a.j_sfje as sfje,'采购进货' as zflx,a.u_sn,a.j_note as "
                           "dnote,a.a_name,b.ghs_name,b.ghs_jm,c.u_name,"
                           "d.ck_name from jxc_jhd a,jxc_ghsxx b,jxc_user c,jxc_ckxx d where "
                           "a.ghs_sn=b.ghs_sn and "
                           "a.u_sn=c.u_sn and a.ck_sn=d.ck_sn "
                           "union select a.gl_djh as djh,a.ghs_sn,a.ck_sn,a.th_thrq as "
                           "rq,a.th_yfje as yfje,a.th_sfje as sfje,"
                           "'采购退货' as zflx,a.u_sn,a.th_note as "
                           "dnote,a.a_name,b.ghs_name,b.ghs_jm,c.u_name,d.ck_name "
                           "from jxc_thd a,jxc_ghsxx b,jxc_user c,jxc_ckxx d where "
                           "a.ghs_sn=b.ghs_sn and a.u_sn=c.u_sn and "
                           "a.ck_sn=d.ck_sn "
                           "union select a.gf_sn as djh,a.ghs_sn,'' as ck_sn,a.gf_fkrq as rq,"
                           "iif(a.gf_fkje<0,-1*a.gf_fkje,0) as "
                           "yfje,iif(a.gf_fkje>0,a.gf_fkje,0) as sfje,a.gf_fkfs as zflx,"
                           "a.u_sn,a.gf_note as dnote,a.a_name,b.ghs_name,b.ghs_jm,c.u_name,'' "
                           "as ck_name "
                           "from jxc_ghsfk a,jxc_ghsxx b,jxc_user c where a.ghs_sn=b.ghs_sn and "
                           "a.u_sn=c.u_sn and "
                           "a.gf_fkje<>0) t") +
                w.where() + QStringLiteral(" order by rq desc"),
            w.params()};
}

SqlStatement salesmanPurchaseDocLines(const QString& number)
{
    // A payment has no lines: the receipt's statement without rows keeps the
    // grid's columns.
    const bool receipt = number.startsWith(QStringLiteral("CJ"), Qt::CaseInsensitive);
    if (receipt || !number.startsWith(QStringLiteral("CT"), Qt::CaseInsensitive))
        return {QStringLiteral("select a.g_sn,a.jh_sl as sl,a.jh_dj as dj,a.jh_zje "
                               "as zje,b.g_name,b.dw_name,"
                               "b.gg_name,b.color_name from jxc_jhsp a,jxc_goods b "
                               "where a.g_sn=b.g_sn and "
                               "a.j_sn=?") +
                    (receipt ? QString() : QStringLiteral(" and 0")) + QStringLiteral(" order by a.id"),
                {number}};
    return {QStringLiteral("select a.g_sn,a.th_sl as sl,a.th_dj as dj,a.th_zje "
                           "as zje,b.g_name,b.dw_name,"
                           "b.gg_name,b.color_name from jxc_thsp a,jxc_goods b "
                           "where a.g_sn=b.g_sn and "
                           "a.gl_djh=? order by a.id"),
            {number}};
}

SqlStatement salesmanPurchaseGoodsLines(const SalesmanPurchaseFilter& f)
{
    const SqlConditions w = purchaseLedgerConditions(f);
    return {QStringLiteral("select "
                           "gl_djh,gl_kdrq,g_sn,g_name,ck_name,ck_sn,dw_name,gg_"
                           "name,color_name,u_name,gl_sl,"
                           "gl_dj,gl_zje,ghs_name from jxc_goodslist") +
                w.where() + QStringLiteral(" order by gl_kdrq"),
            w.params()};
}

SqlStatement salesmanPurchaseGoodsSummary(const SalesmanPurchaseFilter& f)
{
    const SqlConditions w = purchaseLedgerConditions(f);
    return {QStringLiteral("select g_sn,max(g_name) as gname,max(dw_name) as "
                           "dwname,max(gg_name) as ggname,"
                           "max(color_name) as colorname,max(ghs_name) as "
                           "ghsname,sum(gl_sl) as sl,"
                           "sum(gl_zje) as zje from jxc_goodslist") +
                w.where() + QStringLiteral(" group by g_sn order by g_sn"),
            w.params()};
}

// ---------------------------------------------------------------------------

SqlStatement salesmanSalesDocs(const SalesmanSalesFilter& f)
{
    // Each document's ledger rows of the period are grouped by number; the margin
    // over the grouped amounts comes from the derived table.
    const SqlParams b = bounds(f.period);
    SqlParams params = b;
    params += b;
    SqlConditions w;
    w.period(QStringLiteral("rq"), f.period);
    if (f.salesman)
        w.add(QStringLiteral("uname=?"), {*f.salesman});
    w.equalsIfSet(QStringLiteral("khsn"), f.customerSn);
    w.equalsIfSet(QStringLiteral("ckname"), f.warehouseName);
    if (f.docKind == QStringLiteral("销售单"))
        w.add(QStringLiteral("djh like 'XS%'"));
    else if (f.docKind == QStringLiteral("退货单"))
        w.add(QStringLiteral("djh like 'XT%'"));
    else if (f.docKind == QStringLiteral("付款单"))
        w.add(QStringLiteral("djh like 'KF%'"));
    params += w.params();
    return {QStringLiteral("select t.*,iif(t.yfje<>0,round(t.lr/t.yfje*100,2),0) as lrl from ("
                           "select a.gl_djh as djh,max(a.ghs_sn) as khsn,max(a.ghs_name) as "
                           "khname,max(a.gl_kdrq) as rq,"
                           "max(b.ls_yfje+ifnull(b.ls_yhje,0)) as yfje,max(b.ls_sfje) as "
                           "sfje,sum(a.gl_lr) as lr,"
                           "'销售付款' as fktype,max(a.u_name) as uname,max(b.ls_note) as "
                           "dnote,max(a.a_name) as aname,"
                           "max(a.ck_name) as ckname from jxc_goodslist a,jxc_lsxsd b where "
                           "a.gl_djh=b.gl_djh and "
                           "a.gl_kdrq>=? and a.gl_kdrq<? group by a.gl_djh "
                           "union select a.gl_djh as djh,max(a.ghs_sn) as khsn,max(a.ghs_name) "
                           "as khname,max(a.gl_kdrq) as rq,"
                           "max(b.th_yfje) as yfje,max(b.th_sfje) as sfje,sum(a.gl_lr) as "
                           "lr,'退货支出' as fktype,"
                           "max(a.u_name) as uname,max(b.th_note) as dnote,max(a.a_name) as "
                           "aname,max(a.ck_name) as ckname "
                           "from jxc_goodslist a,jxc_xsthd b where a.gl_djh=b.gl_djh and "
                           "a.gl_kdrq>=? and a.gl_kdrq<? "
                           "group by a.gl_djh "
                           "union select a.kf_sn as djh,b.kh_sn as khsn,b.kh_name as "
                           "khname,a.kf_fkrq as rq,"
                           "iif(a.kf_fkje<0,-1*a.kf_fkje,0) as "
                           "yfje,iif(a.kf_fkje>0,a.kf_fkje,0) as sfje,0 as lr,"
                           "a.kf_fkfs as fktype,c.u_name as uname,a.kf_note as dnote,a.a_name "
                           "as aname,'' as ckname "
                           "from jxc_khfk a,jxc_khxx b,jxc_user c where a.kh_sn=b.kh_sn and "
                           "a.u_sn=c.u_sn) t") +
                w.where() + QStringLiteral(" order by rq desc"),
            params};
}

SqlStatement salesmanSalesDocLines(const QString& number)
{
    // A receipt has no lines: the sale's statement without rows keeps the grid's
    // columns.
    const bool sale = number.startsWith(QStringLiteral("XS"), Qt::CaseInsensitive);
    if (sale || !number.startsWith(QStringLiteral("XT"), Qt::CaseInsensitive))
        return {QStringLiteral("select a.g_sn,a.ls_sl as sl,a.ls_dj as dj,a.ls_zje "
                               "as zje,b.g_name,b.dw_name,"
                               "b.gg_name,b.color_name from jxc_lsxssp a,jxc_goods "
                               "b where a.g_sn=b.g_sn and "
                               "a.gl_djh=?") +
                    (sale ? QString() : QStringLiteral(" and 0")) + QStringLiteral(" order by a.id"),
                {number}};
    return {QStringLiteral("select a.g_sn,a.th_sl as sl,a.th_dj as dj,a.th_zje "
                           "as zje,b.g_name,b.dw_name,"
                           "b.gg_name,b.color_name from jxc_xsthsp a,jxc_goods b "
                           "where a.g_sn=b.g_sn and "
                           "a.gl_djh=? order by a.id"),
            {number}};
}

SqlStatement salesmanGoodsSold(const SalesmanSalesFilter& f)
{
    SqlConditions w;
    w.add(QStringLiteral("(gl_flag='xs' or gl_flag='xt')"));
    w.period(QStringLiteral("gl_kdrq"), f.period);
    if (f.salesman)
        w.add(QStringLiteral("u_name=?"), {*f.salesman});
    return {QStringLiteral("select "
                           "a.g_sn,a.g_name,a.dw_name,a.gg_name,a.color_name,a.g_"
                           "sccs,a.g_bz,a.g_kc,b.sl,"
                           "b.zje,b.lr from jxc_goods a,(select g_sn,sum(gl_sl) "
                           "as sl,sum(gl_zje) as zje,"
                           "sum(gl_lr) as lr from jxc_goodslist") +
                w.where() + QStringLiteral(" group by g_sn) b where a.g_sn=b.g_sn order by a.g_sn"),
            w.params()};
}

SqlStatement salesmanGoodsLedger(const QString& goodsSn)
{
    return {QStringLiteral("select "
                           "gl_djh,gl_kdrq,dw_name,gl_dj,gl_sl,gl_zje,gl_lr,gg_"
                           "name,color_name,ghs_name "
                           "from jxc_goodslist where (gl_flag='xs' or "
                           "gl_flag='xt') and g_sn=? order by gl_djh"),
            {goodsSn}};
}

SqlStatement salesmanSalesLines(const SalesmanSalesFilter& f)
{
    SqlConditions w;
    w.add(QStringLiteral("(gl_flag='xs' or gl_flag='xt')"));
    w.period(QStringLiteral("gl_kdrq"), f.period);
    if (f.salesman)
        w.add(QStringLiteral("u_name=?"), {*f.salesman});
    w.equalsIfSet(QStringLiteral("ghs_sn"), f.customerSn);
    w.equalsIfSet(QStringLiteral("ck_name"), f.warehouseName);
    // The stored kinds are "xs" and "xt"; text compares without regard to case.
    if (f.docKind == QStringLiteral("销售单"))
        w.add(QStringLiteral("gl_flag='XS'"));
    else if (f.docKind == QStringLiteral("退货单"))
        w.add(QStringLiteral("gl_flag='XT'"));
    return {QStringLiteral("select "
                           "g_sn,g_name,gl_djh,gl_kdrq,dw_name,gl_dj,gl_sl,gl_"
                           "zje,gl_lr,gg_name,color_name,"
                           "ghs_name,iif(gl_zje<>0,round(gl_lr/gl_zje*100,2),0) "
                           "as lrl from jxc_goodslist") +
                w.where() + QStringLiteral(" order by gl_kdrq desc,gl_djh"),
            w.params()};
}

SqlStatement salesmanPerformance(const DateRange& period, const QString& salesmanSn)
{
    const SqlParams b = bounds(period);
    SqlParams params = b;
    params += b;
    params += b;
    QString sql = QStringLiteral("select v.*,v.hjje-v.sfje as wfje,round(v.sfje*ifnull(v.u_tc,0)*0.01,4) "
                                 "as tcje from ("
                                 "select s.*,s.xssfje+s.thsfje+s.khfkje as sfje,s.yfje-s.thje as hjje "
                                 "from ("
                                 "select a.u_sn,a.u_name,a.u_tc,iif(b.yfje2 is null,0,b.yfje2) as yfje,"
                                 "iif(c.thje2 is null,0,-1*c.thje2) as thje,iif(b.sfje2 is "
                                 "null,0,b.sfje2) as xssfje,"
                                 "iif(c.thsfje2 is null,0,c.thsfje2) as thsfje,iif(d.fkje is "
                                 "null,0,d.fkje) as khfkje "
                                 "from jxc_user a "
                                 "left outer join (select u_sn,sum(ls_yfje) as yfje2,sum(ls_sfje) as "
                                 "sfje2 from jxc_lsxsd "
                                 "where ls_xsrq>=? and ls_xsrq<? group by u_sn) b on a.u_sn=b.u_sn "
                                 "left outer join (select u_sn,sum(th_yfje) as thje2,sum(th_sfje) as "
                                 "thsfje2 from jxc_xsthd "
                                 "where th_xsrq>=? and th_xsrq<? group by u_sn) c on c.u_sn=a.u_sn "
                                 "left outer join (select u_sn,total(kf_fkje) as fkje from jxc_khfk "
                                 "where kf_fkrq>=? and kf_fkrq<? group by u_sn) d on a.u_sn=d.u_sn "
                                 "where a.u_name<>''");
    if (!salesmanSn.isEmpty()) {
        sql += QStringLiteral(" and a.u_sn=?");
        params << salesmanSn;
    }
    sql += QStringLiteral(") s) v order by v.u_sn");
    return {sql, params};
}

SqlStatement salesmanCustomers(const DateRange& period, const QString& salesmanSn)
{
    const SqlParams b = bounds(period);
    SqlParams params {salesmanSn};
    params += b;
    params << salesmanSn;
    params += b;
    return {QStringLiteral("select v.*,v.hjje-v.sfje as wfje from ("
                           "select s.kh_name,s.yfje,s.thje,iif(s.sfje2 is "
                           "null,0-s.thje,s.sfje2-s.thje) as sfje,"
                           "s.yfje-s.thje as hjje from ("
                           "select a.kh_name,iif(b.yfje2 is null,0,b.yfje2) as yfje,iif(c.thje2 "
                           "is null,0,-1*c.thje2) as thje,"
                           "b.sfje2 from jxc_khxx a "
                           "left outer join (select kh_sn,sum(ls_yfje) as yfje2,sum(ls_sfje) as "
                           "sfje2 from jxc_lsxsd "
                           "where u_sn=? and ls_xsrq>=? and ls_xsrq<? group by kh_sn) b on "
                           "a.kh_sn=b.kh_sn "
                           "left outer join (select kh_sn,sum(th_yfje) as thje2 from jxc_xsthd "
                           "where u_sn=? and th_xsrq>=? and th_xsrq<? group by kh_sn) c on "
                           "c.kh_sn=a.kh_sn "
                           "where b.yfje2 is not null) s) v"),
            params};
}
