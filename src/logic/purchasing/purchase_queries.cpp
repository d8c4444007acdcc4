/*
 * Builds parameterised SQL for purchase receipts, their lines, per-goods summaries, cj ledger rows
 * and purchase returns. Each function starts an SqlConditions with its join equalities and adds
 * key, period and search-filter conditions. The where text is then paired with the parameters
 * collected in the same order. The line and summary statements hand the tables and columns to
 * shared builders in docqueries.
 */
#include "logic/purchasing/purchase_queries.h"

#include "logic/trade/docqueries.h"

// ---------------------------------------------------------------------------
// Receipts

SqlStatement purchaseDocumentsStatement(const QueryCriteria& c, bool keyAndFilters)
{
    SqlConditions w;
    // These are comma joins, so a receipt whose supplier, warehouse or handler row is missing
    // drops out of the list.
    w.add(QStringLiteral("a.ghs_sn=b.ghs_sn and a.ck_sn=c.ck_sn and a.u_sn=d.u_sn"));
    // Without key and filters, only the joins and the period apply, and ghs_jm is also left out of
    // the select list.
    if (keyAndFilters)
        w.containsAny({QStringLiteral("a.j_sn"), QStringLiteral("b.ghs_name"), QStringLiteral("b.ghs_jm")},
                      c.keyForms);
    w.period(QStringLiteral("a.j_jhrq"), c.period);
    if (keyAndFilters)
        addSearchFilters(w, c, QStringLiteral("a."));
    // wfje is payable minus paid: j_yfje 500 and j_sfje 300 give 200 still owed.
    return {QStringLiteral("select a.*,a.j_yfje-a.j_sfje as wfje,b.ghs_name,") +
                (keyAndFilters ? QStringLiteral("b.ghs_jm,") : QString()) +
                QStringLiteral("c.ck_name,d.u_name,'采购进货' as gtype from jxc_jhd a,jxc_ghsxx b,jxc_ckxx c,jxc_user d") +
                w.where() + QStringLiteral(" order by a.id desc"),
            w.params()};
}

SqlStatement purchaseLinesStatement(const QString& receipt)
{
    return documentLinesStatement(QStringLiteral("jxc_jhsp"), QStringLiteral("j_sn"), receipt);
}

SqlStatement purchaseSummaryStatement(const QueryCriteria& c)
{
    SqlConditions w;
    // c is the lines, d the headers and e the suppliers; unlike the receipt list, the key also
    // matches the supplier code.
    w.add(QStringLiteral("c.j_sn=d.j_sn and d.ghs_sn=e.ghs_sn"))
        .period(QStringLiteral("d.j_jhrq"), c.period)
        .containsAny({QStringLiteral("d.j_sn"), QStringLiteral("e.ghs_name"), QStringLiteral("e.ghs_jm"),
                      QStringLiteral("e.ghs_sn")},
                     c.keyForms);
    // The d. prefix makes the warehouse and operator filters test the receipt header's columns.
    addSearchFilters(w, c, QStringLiteral("d."));
    return goodsSummaryStatement(QStringLiteral("jxc_jhsp c,jxc_jhd d,jxc_ghsxx e"), QStringLiteral("c.jh_sl"),
                                 QStringLiteral("c.jh_zje"), w);
}

SqlStatement purchaseMovementsStatement(const QueryCriteria& c, const QString& goods)
{
    SqlConditions w;
    // Added first, the goods code's placeholder comes before any key or period placeholders.
    w.add(QStringLiteral("a.ghs_sn=b.ghs_sn and a.gl_flag='cj' and a.g_sn=?"), {goods})
        .containsAny({QStringLiteral("b.ghs_sn"), QStringLiteral("b.ghs_name"), QStringLiteral("b.ghs_jm"),
                      QStringLiteral("a.gl_djh")},
                     c.keyForms)
        .period(QStringLiteral("a.gl_kdrq"), c.period);
    // There is no addSearchFilters call here, so only goods, key and period narrow the rows.
    return SqlStatement{QStringLiteral("select a.* from jxc_goodslist a,jxc_ghsxx b") + w.where() +
                            QStringLiteral(" order by a.id"),
                        w.params()};
}

SqlStatement purchaseDetailsStatement(const QueryCriteria& c)
{
    SqlConditions w;
    // Ledger rows flagged cj but with an empty document number are left out.
    w.add(QStringLiteral("gl_flag='cj' and gl_djh<>''"))
        .containsAny({QStringLiteral("gl_djh"), QStringLiteral("ghs_name")}, c.keyForms)
        .period(QStringLiteral("gl_kdrq"), c.period);
    // The single table is unaliased, so the filters get no column prefix.
    addSearchFilters(w, c);
    return SqlStatement{QStringLiteral("select * from jxc_goodslist") + w.where() + QStringLiteral(" order by id"),
                        w.params()};
}

// ---------------------------------------------------------------------------
// Purchase returns

SqlStatement purchaseReturnsStatement(const QueryCriteria& c)
{
    SqlConditions w;
    w.add(QStringLiteral("a.ghs_sn=b.ghs_sn and a.ck_sn=c.ck_sn and a.u_sn=d.u_sn"))
        .containsAny({QStringLiteral("a.gl_djh"), QStringLiteral("b.ghs_name"), QStringLiteral("b.ghs_jm")},
                     c.keyForms)
        .period(QStringLiteral("a.th_thrq"), c.period);
    addSearchFilters(w, c, QStringLiteral("a."));
    // Return headers store negative amounts, and yfje and sfje negate them for display (th_yfje
    // -80 shows 80). wfje keeps the stored sign, and yhje is a constant 0 because jxc_thd holds no
    // discount.
    return SqlStatement{
        QStringLiteral("select a.*,a.th_yfje-a.th_sfje as wfje,-1*a.th_yfje as yfje,-1*a.th_sfje as sfje,"
                       "b.ghs_name,b.ghs_jm,c.ck_name,d.u_name,'采购退货' as gtype,0 as yhje "
                       "from jxc_thd a,jxc_ghsxx b,jxc_ckxx c,jxc_user d") +
            w.where() + QStringLiteral(" order by a.id desc"),
        w.params()};
}
