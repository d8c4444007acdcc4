/*
 * Builds the sales ranking queries. ranking backs the goods and class tabs: a subquery sums the
 * period's sales and customer-return ledger rows per goods, and that result is joined to the goods
 * master and ranked by quantity. oneGoodsRanking and goodsCustomerRanking rank customers for
 * goods, adding the margin through withMargin for the name groupings. slowMovingRanking relates
 * the quantity sold to the quantity bought plus the goods' g_kc.
 */
#include "logic/statistics/ranking_stats.h"

#include "logic/core/textservice.h"
#include "logic/statistics/sales_stats.h"

namespace {

const QStringList GoodsKeyColumns = {QStringLiteral("a.g_sn"), QStringLiteral("a.g_jm"), QStringLiteral("a.g_name")};

// A blank keyword gives an empty list, not a list holding one empty text.
QStringList keywordForms(const QString& keyword)
{
    const QString k = sanitizeText(keyword.trimmed());
    return k.isEmpty() ? QStringList() : QStringList{k};
}

const QString SalesFlags = QStringLiteral("(gl_flag='xs' or gl_flag='xt')");
const QString SalesSums = QStringLiteral("sum(gl_sl) as xssl,sum(gl_zje) as xsje,sum(gl_lr) as xslr");

// The first two tabs: the sums of the period joined with the goods.
SqlStatement ranking(const RankingFilter& f, const QString* classCode)
{
    SqlConditions sums;
    sums.add(SalesFlags);
    sums.ledgerPeriod(QStringLiteral("gl_kdrq"), f.period);
    sums.equalsIfSet(QStringLiteral("ck_sn"), f.warehouseSn);
    SqlConditions w;
    // Goods with g_jy other than 0 and the goods "00000000" are left out; goods without sales in
    // the period never appear, as the join to the sums is inner.
    w.add(QStringLiteral("a.g_sn=b.g_sn and a.g_jy=0 and a.g_sn<>'00000000'"));
    if (classCode) {
        w.add(QStringLiteral("a.gc_sn=c.gc_sn"));
        // The class code is a prefix, so sub-classes rank with their parent.
        w.add(QStringLiteral("a.gc_sn like ? escape '\\'"), {likeStartsWith(*classCode)});
    }
    w.containsAny(GoodsKeyColumns, keywordForms(f.keyword));
    // The subquery's placeholders come first in the text, so its parameters must come before the
    // outer ones.
    SqlParams params = sums.params();
    params += w.params();
    return {QStringLiteral("select a.g_sn,a.g_name,a.g_kc,") +
                (classCode ? QStringLiteral("c.gc_name,") : QString()) +
                QStringLiteral("b.xssl,b.xsje,b.xslr,") + marginExpression(QStringLiteral("b.xslr"), QStringLiteral("b.xsje")) +
                QStringLiteral(" as lrl from jxc_goods a,(select g_sn,") + SalesSums +
                QStringLiteral(" from jxc_goodslist") + sums.where() + QStringLiteral(" group by g_sn) b") +
                (classCode ? QStringLiteral(",jxc_goodsclass c") : QString()) + w.where() +
                QStringLiteral(" order by b.xssl desc"),
            params};
}

} // namespace

SqlStatement goodsRanking(const RankingFilter& f)
{
    return ranking(f, nullptr);
}

SqlStatement classRanking(const RankingFilter& f, const QString& classCode)
{
    return ranking(f, &classCode);
}

SqlStatement oneGoodsRanking(const DateRange& period, const QString& goods, CustomerGrouping by)
{
    SqlConditions w;
    // The name grouping reads the customer name from the ledger alone; the other groupings join
    // the customer master on a.ghs_sn, so rows whose customer is missing drop out.
    if (by != CustomerGrouping::Name)
        w.add(QStringLiteral("a.ghs_sn=b.kh_sn"));
    w.add(QStringLiteral("(a.gl_flag='xs' or a.gl_flag='xt')"));
    w.period(QStringLiteral("a.gl_kdrq"), period);
    // One value is matched against both the goods code and the exact goods name.
    w.add(QStringLiteral("(a.g_sn=? or a.g_name=?)"), {goods, goods});
    switch (by) {
    case CustomerGrouping::Type:
    case CustomerGrouping::Region: {
        // Both groupings use the alias kt_name, so the caller reads one column name either way.
        const QString column = by == CustomerGrouping::Type ? QStringLiteral("b.kt_name") : QStringLiteral("b.z_name");
        return {QStringLiteral("select ") + column +
                    QStringLiteral(" as kt_name,sum(a.gl_sl) as xssl,sum(a.gl_zje) as xsje "
                                   "from jxc_goodslist a,jxc_khxx b") +
                    w.where() + QStringLiteral(" group by ") + column + QStringLiteral(" order by sum(a.gl_sl) desc"),
                w.params()};
    }
    case CustomerGrouping::Name:
        break;
    }
    return withMargin({QStringLiteral("select a.ghs_name as khname,sum(a.gl_sl) as xssl,sum(a.gl_zje) as xsje,"
                                      "sum(a.gl_lr) as xslr from jxc_goodslist a") +
                           w.where() + QStringLiteral(" group by a.ghs_name"),
                       w.params()},
                      QStringLiteral("xslr"), QStringLiteral("xsje"), QStringLiteral("t.xssl desc"));
}

SqlStatement goodsCustomerRanking(const DateRange& period, const QString& keyword)
{
    SqlConditions w;
    w.add(QStringLiteral("(a.gl_flag='xs' or a.gl_flag='xt')"));
    w.period(QStringLiteral("a.gl_kdrq"), period);
    w.containsAny(GoodsKeyColumns, keywordForms(keyword));
    // Grouped by the two codes as two columns: joined as numbers they would merge pairs.
    return withMargin({QStringLiteral("select max(a.g_sn) as gsn,max(a.g_name) as gname,max(a.ghs_name) as khname,"
                                      "sum(a.gl_sl) as xssl,sum(a.gl_zje) as xsje,sum(a.gl_lr) as xslr "
                                      "from jxc_goodslist a") +
                           w.where() + QStringLiteral(" group by a.g_sn,a.ghs_sn"),
                       w.params()},
                      QStringLiteral("xslr"), QStringLiteral("xsje"), QStringLiteral("t.xssl desc"));
}

SqlStatement slowMovingRanking(const RankingFilter& f)
{
    // Unprefixed because the sums subqueries read jxc_goodslist without an alias.
    const QStringList ledgerKeys = {QStringLiteral("g_sn"), QStringLiteral("g_jm"), QStringLiteral("g_name")};
    // Each call appends its parameters as it builds its text, so calling bought before sold keeps
    // the parameters in the order of the subqueries b and c.
    auto sums = [&](const QString& flags, const QString& field, SqlParams& params) {
        SqlConditions w;
        w.add(flags);
        w.period(QStringLiteral("gl_kdrq"), f.period);
        w.equalsIfSet(QStringLiteral("ck_sn"), f.warehouseSn);
        w.containsAny(ledgerKeys, keywordForms(f.keyword));
        params += w.params();
        return QStringLiteral("(select g_sn,sum(gl_sl) as ") + field + QStringLiteral(" from jxc_goodslist") +
               w.where() + QStringLiteral(" group by g_sn)");
    };
    SqlParams params;
    const QString bought = sums(QStringLiteral("(gl_flag='cj' or gl_flag='ct')"), QStringLiteral("cgsl"), params);
    const QString sold = sums(SalesFlags, QStringLiteral("xssl"), params);
    // Turnover is sold x 100 / (bought + g_kc), 0 when that base is 0: bought 40, g_kc 10 and sold
    // 20 give 40.00.
    const QString turnover = QStringLiteral(
        "case when b.cgsl+a.g_kc<>0 then round(c.xssl*100.0/(b.cgsl+a.g_kc),2) else 0 end");
    // The joins to b and c are inner, so only goods both bought and sold in the period appear;
    // ascending order puts the slowest movers first.
    return {QStringLiteral("select a.g_sn,a.g_name,b.cgsl,c.xssl,a.g_kc,") + turnover +
                QStringLiteral(" as zzbl from jxc_goods a,") + bought + QStringLiteral(" b,") + sold +
                QStringLiteral(" c where a.g_sn=b.g_sn and a.g_sn=c.g_sn and a.g_jy=0 and a.g_sn<>'00000000' "
                               "order by zzbl"),
            params};
}
