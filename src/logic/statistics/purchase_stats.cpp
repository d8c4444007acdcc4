/*
 * Builds the three purchase statistics queries over the goods ledger. baseConditions holds the
 * goods join, the receipt and return flags, the period and the class filter that every view uses.
 * goodsConditions adds the supplier join, the name box and the advanced filters used by the line
 * and goods views. The class view joins the class master onto the base conditions alone. Each
 * statement takes its where text and its parameters from the same SqlConditions, keeping the
 * placeholders and their values in step.
 */
#include "logic/statistics/purchase_stats.h"

#include "logic/core/textservice.h"

namespace {

// The rows of the period, class and kinds every view counts. The goods view totals the
// names of every row as well, which a long period reads faster in date order; the other
// views total what the ledger's sums index holds (see ledgerPeriod).
SqlConditions baseConditions(const PurchaseStatsFilter& f, bool totalsRowNames = false)
{
    SqlConditions w;
    // An inner join: ledger rows whose goods are missing from jxc_goods drop out.
    w.add(QStringLiteral("a.g_sn=b.g_sn"));
    w.add(QStringLiteral("(a.gl_flag='cj' or a.gl_flag='ct')"));
    // The goods view passes true to use the plain period condition; the other views use
    // ledgerPeriod.
    if (totalsRowNames)
        w.period(QStringLiteral("a.gl_kdrq"), f.period);
    else
        w.ledgerPeriod(QStringLiteral("a.gl_kdrq"), f.period);
    // An empty class code adds no condition, so every class counts.
    if (!f.classCode.isEmpty())
        w.add(QStringLiteral("b.gc_sn like ? escape '\\'"), {likeStartsWith(f.classCode)});
    return w;
}

// The line and goods views: the name box, then the advanced filters in their order.
SqlConditions goodsConditions(const PurchaseStatsFilter& f, bool totalsRowNames = false)
{
    SqlConditions w = baseConditions(f, totalsRowNames);
    // An inner join to the supplier master, so rows whose supplier is missing do not count.
    w.add(QStringLiteral("a.ghs_sn=c.ghs_sn"));
    const QString text = sanitizeText(f.text.trimmed());
    if (!text.isEmpty())
        w.containsAny({QStringLiteral("a.g_sn"), QStringLiteral("a.g_jm"), QStringLiteral("a.g_name")}, {text});
    // A picked supplier code wins; the typed supplier text is used only when none is picked.
    if (!f.supplierSn.isEmpty()) {
        w.add(QStringLiteral("a.ghs_sn=?"), {f.supplierSn});
    } else {
        const QString supplier = sanitizeText(f.supplierText.trimmed());
        if (!supplier.isEmpty())
            w.containsAny({QStringLiteral("c.ghs_sn"), QStringLiteral("c.ghs_jm"), QStringLiteral("c.ghs_name")},
                          {supplier});
    }
    w.equalsIfSet(QStringLiteral("a.u_name"), f.handlerName);
    // Any other kind text, including '', adds nothing, so both receipts and returns count.
    if (f.docKind == QStringLiteral("进货单"))
        w.add(QStringLiteral("a.gl_flag='cj'"));
    else if (f.docKind == QStringLiteral("退货单"))
        w.add(QStringLiteral("a.gl_flag='ct'"));
    w.equalsIfSet(QStringLiteral("a.ck_sn"), f.warehouseSn);
    return w;
}

} // namespace

SqlStatement purchaseStatsLines(const PurchaseStatsFilter& f)
{
    const SqlConditions w = goodsConditions(f);
    // Newest ledger date first.
    return {QStringLiteral("select a.g_sn,a.g_name,a.g_jm,a.ghs_name,a.ck_name,a.dw_name,a.gg_name,a.color_name,"
                           "a.gl_djh,a.gl_kdrq,a.gl_dj,a.gl_sl,a.gl_zje,a.u_name,a.a_name,a.ck_sn "
                           "from jxc_goodslist a,jxc_goods b,jxc_ghsxx c") +
                w.where() + QStringLiteral(" order by a.gl_kdrq desc"),
            w.params()};
}

SqlStatement purchaseStatsGoods(const PurchaseStatsFilter& f)
{
    const SqlConditions w = goodsConditions(f, true);
    // Grouped by goods code; max() picks one name, unit, size, colour and supplier per goods.
    return {QStringLiteral("select a.g_sn,max(a.g_name) as gname,max(a.dw_name) as dwname,max(a.gg_name) as ggname,"
                           "max(a.color_name) as colorname,max(a.ghs_name) as ghsname,sum(a.gl_sl) as sl,"
                           "sum(a.gl_zje) as zje from jxc_goodslist a,jxc_goods b,jxc_ghsxx c") +
                w.where() + QStringLiteral(" group by a.g_sn order by a.g_sn"),
            w.params()};
}

SqlStatement purchaseStatsClasses(const PurchaseStatsFilter& f)
{
    SqlConditions w = baseConditions(f);
    // Rows whose class is missing from jxc_goodsclass do not count.
    w.add(QStringLiteral("b.gc_sn=c.gc_sn"));
    return {QStringLiteral("select b.gc_sn,max(c.gc_name) as gcname,sum(a.gl_sl) as sl,sum(a.gl_zje) as zje "
                           "from jxc_goodslist a,jxc_goods b,jxc_goodsclass c") +
                w.where() + QStringLiteral(" group by b.gc_sn order by b.gc_sn"),
            w.params()};
}
