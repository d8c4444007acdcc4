/*
 * Builds the partner ledger queries for either side. For a supplier the ledger is one union of
 * purchases, purchase returns and payments; for a customer, of sales, sales returns and receipts.
 * The file also builds the goods lines of one document and the payments recorded against one
 * document. branch adds each source's period and partner-text conditions and appends their values
 * to one shared parameter list, so the branches must be built in the order they stand in the
 * union. The ledger*Field helpers name the columns those union rows carry for each side.
 */
#include "logic/accounts/partner_ledger.h"

#include "logic/core/textservice.h"

namespace {

bool supplier(PartnerSide side) { return side == PartnerSide::Supplier; }

// One source of the ledger: its select list and tables, limited to the period and the
// partner text.
QString branch(const QString& select, const QString& dateColumn, const QString& partnerAlias, PartnerSide side,
               const DateRange& period, const QStringList& forms, SqlParams& params)
{
    SqlConditions w;
    w.period(dateColumn, period);
    const QString p = partnerAlias + QLatin1Char('.');
    // The alias is the joined partner table, so the text is matched against the partner's code,
    // name or short code.
    if (supplier(side))
        w.containsAny({p + QStringLiteral("ghs_sn"), p + QStringLiteral("ghs_name"), p + QStringLiteral("ghs_jm")},
                      forms);
    else
        w.containsAny({p + QStringLiteral("kh_sn"), p + QStringLiteral("kh_jm"), p + QStringLiteral("kh_name")}, forms);
    // Values are appended after those of earlier branches, matching the order of the placeholders
    // once the branches are joined.
    params += w.params();
    // The conditions follow the source's own where clause (its "where 1=1" or its payment filter),
    // joined by and.
    return select + w.andText();
}

} // namespace

QString ledgerPartnerField(PartnerSide side)
{
    return supplier(side) ? QStringLiteral("ghs_sn") : QStringLiteral("kh_sn");
}

QString ledgerNameField(PartnerSide side)
{
    return supplier(side) ? QStringLiteral("ghs_name") : QStringLiteral("kh_name");
}

QString ledgerPayKindField(PartnerSide side)
{
    // Matches the kind column's name in the union: zflx in the supplier branches, fktype in the
    // customer ones.
    return supplier(side) ? QStringLiteral("zflx") : QStringLiteral("fktype");
}

bool isAllPartnersText(PartnerSide side, const QString& text)
{
    // These list entries stand for every partner and so clear the filter.
    if (supplier(side))
        return text == QStringLiteral("全部供货商") || text == QStringLiteral("当前列表供货商");
    return text == QStringLiteral("全部客户") || text == QStringLiteral("当前客户");
}

SqlStatement partnerLedgerStatement(PartnerSide side, const QString& nameText, const DateRange& period)
{
    // Trimming comes first, so a placeholder typed with surrounding spaces still counts as every
    // partner.
    QString name = sanitizeText(nameText.trimmed());
    if (isAllPartnersText(side, name))
        name.clear();
    // An empty name gives an empty forms list, the case for every partner.
    const QStringList forms = name.isEmpty() ? QStringList() : QStringList{name};

    SqlParams params;
    QStringList parts;
    if (supplier(side)) {
        // wfje is what is still owed, j_yfje less j_sfje with nulls as 0. dsort 1, 2 and 3 order
        // same-day rows as purchases, returns and payments. The inner join on jxc_ghsxx drops
        // documents whose supplier is gone, while the left joins keep rows with a missing handler
        // or warehouse, under empty names.
        parts << branch(QStringLiteral(
                            "select a.j_sn as djh,a.ghs_sn,a.ck_sn,a.j_jhrq as rq,a.j_yfje as yfje,a.j_sfje as sfje,"
                            "ifnull(a.j_yfje,0)-ifnull(a.j_sfje,0) as wfje,ifnull(a.j_yhje,0) as yhje,'进货支付' as zflx,"
                            "a.u_sn,ifnull(u.u_name,'') as u_name,a.j_note as dnote,a.a_name,g.ghs_name,g.ghs_jm,"
                            "ifnull(c.ck_name,'') as ck_name,'1' as dsort "
                            "from jxc_jhd a join jxc_ghsxx g on g.ghs_sn=a.ghs_sn left join jxc_user u on u.u_sn=a.u_sn "
                            "left join jxc_ckxx c on c.ck_sn=a.ck_sn where 1=1"),
                        QStringLiteral("a.j_jhrq"), QStringLiteral("g"), side, period, forms, params);
        parts << branch(QStringLiteral(
                            "select a.gl_djh as djh,a.ghs_sn,a.ck_sn,a.th_thrq as rq,a.th_yfje as yfje,"
                            "a.th_sfje as sfje,ifnull(a.th_yfje,0)-ifnull(a.th_sfje,0) as wfje,0 as yhje,"
                            "'退货还款' as zflx,a.u_sn,ifnull(u.u_name,'') as u_name,a.th_note as dnote,a.a_name,"
                            "g.ghs_name,g.ghs_jm,ifnull(c.ck_name,'') as ck_name,'2' as dsort "
                            "from jxc_thd a join jxc_ghsxx g on g.ghs_sn=a.ghs_sn left join jxc_user u on u.u_sn=a.u_sn "
                            "left join jxc_ckxx c on c.ck_sn=a.ck_sn where 1=1"),
                        QStringLiteral("a.th_thrq"), QStringLiteral("g"), side, period, forms, params);
        // The sign picks the column: gf_fkje -200 gives yfje 200, sfje 0 and wfje 200; gf_fkje 150
        // gives yfje 0, sfje 150 and wfje -150. Payments with both gf_fkje and gf_je at 0 or null
        // are left out.
        parts << branch(QStringLiteral(
                            "select a.gf_sn as djh,a.ghs_sn,'' as ck_sn,a.gf_fkrq as rq,"
                            "case when a.gf_fkje<0 then -a.gf_fkje else 0 end as yfje,"
                            "case when a.gf_fkje>0 then a.gf_fkje else 0 end as sfje,-ifnull(a.gf_fkje,0) as wfje,"
                            "0 as yhje,a.gf_fkfs as zflx,a.u_sn,ifnull(u.u_name,'') as u_name,a.gf_note as dnote,"
                            "a.a_name,g.ghs_name,g.ghs_jm,'' as ck_name,'3' as dsort "
                            "from jxc_ghsfk a join jxc_ghsxx g on g.ghs_sn=a.ghs_sn left join jxc_user u on u.u_sn=a.u_sn "
                            "where (ifnull(a.gf_fkje,0)<>0 or ifnull(a.gf_je,0)<>0)"),
                        QStringLiteral("a.gf_fkrq"), QStringLiteral("g"), side, period, forms, params);
    } else {
        // The due column adds the discount back: ls_yfje 100, ls_yhje 10 and ls_sfje 60 give yfje
        // 110, sfje 60, yhje 10 and wfje 40.
        parts << branch(QStringLiteral(
                            "select a.gl_djh as djh,a.kh_sn,a.ck_sn,a.ls_xsrq as rq,"
                            "ifnull(a.ls_yfje,0)+ifnull(a.ls_yhje,0) as yfje,a.ls_sfje as sfje,"
                            "ifnull(a.ls_yfje,0)-ifnull(a.ls_sfje,0) as wfje,ifnull(a.ls_yhje,0) as yhje,"
                            "'商品销售付款' as fktype,a.u_sn,ifnull(u.u_name,'') as u_name,a.ls_note as dnote,a.a_name,"
                            "k.kh_name,k.kh_jm,ifnull(c.ck_name,'') as ck_name,'1' as dsort "
                            "from jxc_lsxsd a join jxc_khxx k on k.kh_sn=a.kh_sn left join jxc_user u on u.u_sn=a.u_sn "
                            "left join jxc_ckxx c on c.ck_sn=a.ck_sn where 1=1"),
                        QStringLiteral("a.ls_xsrq"), QStringLiteral("k"), side, period, forms, params);
        parts << branch(QStringLiteral(
                            "select a.gl_djh as djh,a.kh_sn,a.ck_sn,a.th_xsrq as rq,a.th_yfje as yfje,"
                            "a.th_sfje as sfje,ifnull(a.th_yfje,0)-ifnull(a.th_sfje,0) as wfje,0 as yhje,"
                            "'销售退货支出' as fktype,a.u_sn,ifnull(u.u_name,'') as u_name,a.th_note as dnote,a.a_name,"
                            "k.kh_name,k.kh_jm,ifnull(c.ck_name,'') as ck_name,'2' as dsort "
                            "from jxc_xsthd a join jxc_khxx k on k.kh_sn=a.kh_sn left join jxc_user u on u.u_sn=a.u_sn "
                            "left join jxc_ckxx c on c.ck_sn=a.ck_sn where 1=1"),
                        QStringLiteral("a.th_xsrq"), QStringLiteral("k"), side, period, forms, params);
        // Here kf_je, not the sign, picks the column. With kf_je at 0, kf_fkje -50 shows as yfje
        // 50; with kf_je set, kf_fkje shows as paid. wfje is -kf_fkje either way.
        parts << branch(QStringLiteral(
                            "select a.kf_sn as djh,a.kh_sn,'' as ck_sn,a.kf_fkrq as rq,"
                            "case when ifnull(a.kf_je,0)=0 then -ifnull(a.kf_fkje,0) else 0 end as yfje,"
                            "case when ifnull(a.kf_je,0)<>0 then ifnull(a.kf_fkje,0) else 0 end as sfje,"
                            "-ifnull(a.kf_fkje,0) as wfje,0 as yhje,a.kf_fkfs as fktype,a.u_sn,"
                            "ifnull(u.u_name,'') as u_name,a.kf_note as dnote,a.a_name,k.kh_name,k.kh_jm,"
                            "'' as ck_name,'3' as dsort "
                            "from jxc_khfk a join jxc_khxx k on k.kh_sn=a.kh_sn left join jxc_user u on u.u_sn=a.u_sn "
                            "where (ifnull(a.kf_fkje,0)<>0 or ifnull(a.kf_je,0)<>0)"),
                        QStringLiteral("a.kf_fkrq"), QStringLiteral("k"), side, period, forms, params);
    }
    // With union rather than union all, identical rows collapse into one. The order is latest date
    // first, then dsort, then the highest document number.
    return {parts.join(QStringLiteral(" union ")) + QStringLiteral(" order by rq desc,dsort,djh desc"), params};
}

SqlStatement partnerDocumentLines(PartnerSide side, const QString& number)
{
    // Supplier lines show quantity and total as absolute values; on customer lines flagged 'xt'
    // both are negated.
    const QString amounts = supplier(side)
                                ? QStringLiteral("abs(gl_sl) as sl,abs(gl_zje) as zje")
                                : QStringLiteral("case when gl_flag='xt' then -gl_sl else gl_sl end as sl,"
                                                 "case when gl_flag='xt' then -gl_zje else gl_zje end as zje");
    return {QStringLiteral("select g_sn,g_name,dw_name,gl_dj,") + amounts +
                QStringLiteral(",gg_name,color_name from jxc_goodslist where gl_djh=? order by id"),
            {number}};
}

SqlStatement partnerPaymentHistory(PartnerSide side, const QString& number)
{
    if (supplier(side)) {
        // Three branches, each bound to the number. They are the purchase's own journal rows with
        // the amount negated, the negated journal rows of payments whose gl_djh is the purchase,
        // and those payments whose gf_je is 0 or null. Rows are sorted by the first column, the
        // document number.
        return {QStringLiteral(
                    "select a.j_sn as djh,a.ghs_sn,a.j_jhrq as rq,-b.xj_je as sfje,'采购开单时的实付款' as dnote,"
                    "'采购开单付款' as fktype,a.a_name,g.ghs_name,ifnull(u.u_name,'') as u_name "
                    "from jxc_jhd a join jxc_xjyh b on b.gl_djh=a.j_sn join jxc_ghsxx g on g.ghs_sn=a.ghs_sn "
                    "left join jxc_user u on u.u_sn=a.u_sn where a.j_sn=? "
                    "union select a.gf_sn,a.ghs_sn,a.gf_fkrq,-b.xj_je,a.gf_note,a.gf_fkfs,a.a_name,g.ghs_name,"
                    "ifnull(u.u_name,'') from jxc_ghsfk a join jxc_xjyh b on b.gl_djh=a.gf_sn "
                    "join jxc_ghsxx g on g.ghs_sn=a.ghs_sn left join jxc_user u on u.u_sn=a.u_sn where a.gl_djh=? "
                    "union select a.gf_sn,a.ghs_sn,a.gf_fkrq,ifnull(a.gf_je,0),a.gf_note,a.gf_fkfs,a.a_name,"
                    "g.ghs_name,ifnull(u.u_name,'') from jxc_ghsfk a join jxc_ghsxx g on g.ghs_sn=a.ghs_sn "
                    "left join jxc_user u on u.u_sn=a.u_sn where a.gl_djh=? and ifnull(a.gf_je,0)=0 "
                    "order by 1"),
                {number, number, number}};
    }
    // The customer side has the same three branches. They are the sale's journal rows as recorded,
    // the journal rows of receipts made against the sale, and receipts with kf_je 0 or null shown
    // as -kf_fkje.
    return {QStringLiteral(
                "select a.gl_djh as djh,a.kh_sn,a.ls_xsrq as rq,b.xj_je as sfje,'销售开单时的实收款' as dnote,"
                "'销售开单收款' as fktype,a.a_name,k.kh_name,ifnull(u.u_name,'') as u_name "
                "from jxc_lsxsd a join jxc_xjyh b on b.gl_djh=a.gl_djh join jxc_khxx k on k.kh_sn=a.kh_sn "
                "left join jxc_user u on u.u_sn=a.u_sn where a.gl_djh=? "
                "union select a.kf_sn,a.kh_sn,a.kf_fkrq,b.xj_je,a.kf_note,a.kf_fkfs,a.a_name,k.kh_name,"
                "ifnull(u.u_name,'') from jxc_khfk a join jxc_xjyh b on b.gl_djh=a.kf_sn "
                "join jxc_khxx k on k.kh_sn=a.kh_sn left join jxc_user u on u.u_sn=a.u_sn where a.gl_djh=? "
                "union select a.kf_sn,a.kh_sn,a.kf_fkrq,-ifnull(a.kf_fkje,0),a.kf_note,a.kf_fkfs,a.a_name,"
                "k.kh_name,ifnull(u.u_name,'') from jxc_khfk a join jxc_khxx k on k.kh_sn=a.kh_sn "
                "left join jxc_user u on u.u_sn=a.u_sn where a.gl_djh=? and ifnull(a.kf_je,0)=0 "
                "order by 1"),
            {number, number, number}};
}
