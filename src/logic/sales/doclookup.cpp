#include "logic/sales/doclookup.h"

#include <QStringList>

namespace {

// One part of the list. Texts are written into the statement from code only.
struct LookupPart {
    const char* select;   // every column but dsort, in the list's order
    const char* from;     // tables and join conditions
};

} // namespace

QString documentLookupStatement()
{
    static const LookupPart parts[] = {
        // 1 purchase receipt
        {"a.j_sn as djh,a.j_jhrq as rq,a.j_yfje as yfje,a.j_sfje as sfje,'采购进货单' as zflx,a.j_note as dnote,"
         "a.a_name as a_name,b.ghs_name as ghskh,c.u_name as u_name,d.ck_name as ck_name,a.j_sn2 as djh2",
         "jxc_jhd a,jxc_ghsxx b,jxc_user c,jxc_ckxx d where a.ghs_sn=b.ghs_sn and a.u_sn=c.u_sn and "
         "a.ck_sn=d.ck_sn"},
        // 2 purchase return
        {"a.gl_djh,a.th_thrq,a.th_yfje,a.th_sfje,'采购退货单',a.th_note,a.a_name,b.ghs_name,c.u_name,d.ck_name,''",
         "jxc_thd a,jxc_ghsxx b,jxc_user c,jxc_ckxx d where a.ghs_sn=b.ghs_sn and a.u_sn=c.u_sn and "
         "a.ck_sn=d.ck_sn"},
        // 3 supplier payment
        {"distinct a.gf_sn,a.gf_fkrq,case when a.gf_fkje<0 then -a.gf_fkje else 0 end,"
         "case when a.gf_fkje>0 then a.gf_fkje else 0 end,a.gf_fkfs,a.gf_note,a.a_name,b.ghs_name,c.u_name,"
         "'------','------'",
         "jxc_ghsfk a,jxc_ghsxx b,jxc_user c where a.ghs_sn=b.ghs_sn and a.u_sn=c.u_sn"},
        // 4 sale
        {"a.gl_djh,a.ls_xsrq,a.ls_yfje,a.ls_sfje,'商品销售单',a.ls_note,a.a_name,b.kh_name,c.u_name,d.ck_name,"
         "a.gl_djh2",
         "jxc_lsxsd a,jxc_khxx b,jxc_user c,jxc_ckxx d where a.kh_sn=b.kh_sn and a.u_sn=c.u_sn and "
         "a.ck_sn=d.ck_sn"},
        // 5 customer return
        {"a.gl_djh,a.th_xsrq,a.th_yfje,a.th_sfje,'顾客退货单',a.th_note,a.a_name,b.kh_name,c.u_name,d.ck_name,''",
         "jxc_xsthd a,jxc_khxx b,jxc_user c,jxc_ckxx d where a.kh_sn=b.kh_sn and a.u_sn=c.u_sn and "
         "a.ck_sn=d.ck_sn"},
        // 6 customer receipt
        {"distinct a.kf_sn,a.kf_fkrq,case when a.kf_fkje<0 then -a.kf_fkje else 0 end,"
         "case when a.kf_fkje>0 then a.kf_fkje else 0 end,a.kf_fkfs,a.kf_note,a.a_name,b.kh_name,c.u_name,"
         "'------','------'",
         "jxc_khfk a,jxc_khxx b,jxc_user c where a.kh_sn=b.kh_sn and a.u_sn=c.u_sn"},
        // 7 stock transfer
        {"a.gl_djh,a.db_dbrq,0,0,'库存调拨单',a.db_note,a.a_name,'---------',c.u_name,d.ck_name,'------'",
         "jxc_kcdbd a,jxc_user c,jxc_ckxx d where a.u_sn=c.u_sn and a.ck_out=d.ck_sn"},
        // 8 loss report
        {"a.gl_djh,a.bs_bsrq,0,0,'商品报损单',a.bs_note,a.a_name,'---------',c.u_name,d.ck_name,'------'",
         "jxc_bsd a,jxc_user c,jxc_ckxx d where a.u_sn=c.u_sn and a.ck_sn=d.ck_sn"},
        // 9 overflow report
        {"a.gl_djh,a.by_byrq,0,0,'商品报溢单',a.by_note,a.a_name,'---------',c.u_name,d.ck_name,'------'",
         "jxc_byd a,jxc_user c,jxc_ckxx d where a.u_sn=c.u_sn and a.ck_sn=d.ck_sn"},
    };
    QStringList selects;
    int dsort = 0;
    for (const LookupPart& p : parts) {
        // The first part names the columns.
        selects << QStringLiteral("select %1,%2%3 from %4")
                       .arg(QString::fromUtf8(p.select))
                       .arg(++dsort)
                       .arg(dsort == 1 ? QStringLiteral(" as dsort") : QString())
                       .arg(QString::fromUtf8(p.from));
    }
    // The parts are joined without a duplicate check over the whole list: rows of two parts
    // differ in dsort, and within a goods or stock part each row is one document, whose number
    // is issued once, joined to the one partner, handler and warehouse its code names. A
    // payment is stored as a row per document it settles, so the payment parts list each
    // distinct row once themselves. The order sits on the compound itself, so SQLite merges
    // the parts, each read in its own order.
    return selects.join(QStringLiteral(" union all ")) + QStringLiteral(" order by dsort,rq desc,djh desc");
}

std::optional<QString> documentLinesStatement(DocKind kind)
{
    const DocKindInfo& k = docKindInfo(kind);
    if (!k.linesTable)
        return std::nullopt;
    return QStringLiteral("select a.%1 as sl,b.g_sn,b.g_name,b.dw_name,b.gg_name,b.color_name from %2 a,jxc_goods b "
                          "where a.g_sn=b.g_sn and a.%3=? order by a.id")
        .arg(QLatin1String(k.quantity), QLatin1String(k.linesTable), QLatin1String(k.linesNumber));
}
