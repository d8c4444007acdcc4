/*
 * Builds the SQL for the loan desk's lists and totals of goods loans. Each statement joins or
 * filters jxc_jhgl lines through the shared lineConditions, which takes a table alias. That lets
 * the same loan-kind, period, warehouse, handler and settled filters apply to the outer listing
 * (a) or to a totals subquery (x). A customer is filtered by exact code when one is chosen, and
 * otherwise by the typed forms. Listings come out newest first, and totals are grouped per
 * customer or per goods.
 */
#include "logic/relations/loan_desk.h"

namespace {

// This is a comma join over six tables. A line shows only if it has a goods, a customer, a
// warehouse, a stock row in its warehouse and a user. zje is the quantity at the warehouse's cost
// kc_cbj, not at a sale price.
const QString LineColumns = QStringLiteral(
    "select a.*,b.g_name,b.gg_name,b.g_sj,b.g_jj,c.kh_name,d.ck_name,e.kc_cbj,f.u_name,a.jh_sl*e.kc_cbj as zje "
    "from jxc_jhgl a,jxc_goods b,jxc_khxx c,jxc_ckxx d,jxc_kcsp e,jxc_user f");

// The joins of a listed line, its kind, the period and the advanced filters.
SqlConditions lineConditions(const LoanDeskFilter& f, const QString& a)
{
    SqlConditions w;
    w.add(a + QStringLiteral(".jh_flag='j'"));
    w.period(a + QStringLiteral(".jh_rq"), f.period);
    w.equalsIfSet(a + QStringLiteral(".ck_sn"), f.warehouseSn);
    w.equalsIfSet(a + QStringLiteral(".u_sn"), f.handlerSn);
    if (!f.showSettled)
        w.add(a + QStringLiteral(".jh_sl<>0"));
    return w;
}

void customerCondition(SqlConditions& w, const LoanDeskFilter& f, const QString& c)
{
    // A chosen customer code wins, and the typed forms are then ignored. Without one, the forms
    // are matched against the code, the pinyin code and the name.
    if (!f.customerSn.isEmpty())
        w.add(c + QStringLiteral(".kh_sn=?"), {f.customerSn});
    else
        w.containsAny({c + QStringLiteral(".kh_sn"), c + QStringLiteral(".kh_jm"), c + QStringLiteral(".kh_name")},
                      f.customerForms);
}

SqlConditions joinedLines(const LoanDeskFilter& f)
{
    SqlConditions w;
    // The inner join on kh_sn drops pending lines, which have no customer, so only posted loans
    // are listed.
    w.add(QStringLiteral("a.g_sn=b.g_sn and a.kh_sn=c.kh_sn and a.ck_sn=d.ck_sn and a.g_sn=e.g_sn and "
                         "a.ck_sn=e.ck_sn and a.u_sn=f.u_sn"));
    const SqlConditions rest = lineConditions(f, QStringLiteral("a"));
    w.add(rest.text(), rest.params());
    return w;
}

SqlStatement newestFirst(const SqlConditions& w)
{
    return {LineColumns + w.where() + QStringLiteral(" order by a.id desc"), w.params()};
}

} // namespace

SqlStatement loanLinesStatement(const LoanDeskFilter& f)
{
    SqlConditions w = joinedLines(f);
    customerCondition(w, f, QStringLiteral("c"));
    return newestFirst(w);
}

SqlStatement goodsReturnsStatement(const QString& goods)
{
    // Lines flagged 'h' are stored with a negative quantity and are shown with the sign flipped.
    // For example, jh_sl -2 at jh_dj 5 shows sl 2 and zje 10.
    return {QStringLiteral("select a.*,b.g_name,b.dw_name,c.u_name,-1*a.jh_sl as sl,-1*a.jh_sl*a.jh_dj as zje "
                           "from jxc_jhgl a,jxc_goods b,jxc_user c where a.g_sn=b.g_sn and a.u_sn=c.u_sn and "
                           "a.jh_flag='h' and a.g_sn=? order by a.id"),
            {goods}};
}

SqlStatement customerTotalsStatement(const LoanDeskFilter& f)
{
    SqlConditions inner;
    inner.add(QStringLiteral("x.g_sn=y.g_sn and x.ck_sn=y.ck_sn and x.kh_sn=z.kh_sn"));
    const SqlConditions rest = lineConditions(f, QStringLiteral("x"));
    inner.add(rest.text(), rest.params());
    customerCondition(inner, f, QStringLiteral("z"));
    // The max() calls only pick out the customer columns, which are the same on every row of a
    // kh_sn group. jhje sums quantity times warehouse cost over the customer's filtered lines.
    return {QStringLiteral("select max(a.kh_sn) as khsn,max(a.kh_name) as khname,max(a.kh_lwje) as khlwje,"
                           "sum(b.jh_sl) as jhsl,sum(b.jh_sl*b.kc_cbj) as jhje,max(a.kh_lxr) as khlxr "
                           "from jxc_khxx a,(select x.jh_sl,y.kc_cbj,x.kh_sn from jxc_jhgl x,jxc_kcsp y,jxc_khxx z") +
                inner.where() + QStringLiteral(") b where a.kh_sn=b.kh_sn group by a.kh_sn order by a.kh_sn"),
            inner.params()};
}

SqlStatement goodsTotalsStatement(const LoanDeskFilter& f, const QStringList& goodsForms)
{
    SqlConditions inner;
    inner.add(QStringLiteral("x.g_sn=y.g_sn and x.ck_sn=y.ck_sn"));
    const SqlConditions rest = lineConditions(f, QStringLiteral("x"));
    inner.add(rest.text(), rest.params());
    // Goods totals filter only on the exact customer code and never on the typed customer forms.
    inner.equalsIfSet(QStringLiteral("x.kh_sn"), f.customerSn);
    SqlConditions outer;
    outer.add(QStringLiteral("a.g_sn=b.g_sn"));
    outer.containsAny({QStringLiteral("a.g_sn"), QStringLiteral("a.g_name"), QStringLiteral("a.g_jm")}, goodsForms);
    // The inner parameters come before the outer ones, matching their order in the text: the
    // subquery's where precedes the outer where.
    SqlParams params = inner.params();
    params += outer.params();
    return {QStringLiteral("select max(a.g_sn) as gsn,max(a.g_name) as gname,max(a.dw_name) as dwname,"
                           "max(a.gg_name) as ggname,max(a.color_name) as colorname,sum(b.jh_sl) as jhsl "
                           "from jxc_goods a,(select x.jh_sl,x.g_sn from jxc_jhgl x,jxc_kcsp y") +
                inner.where() + QStringLiteral(") b") + outer.where() +
                QStringLiteral(" group by a.g_sn order by a.g_sn"),
            params};
}

SqlStatement customerLoanLinesStatement(const LoanDeskFilter& f, const QString& customerSn)
{
    SqlConditions w = joinedLines(f);
    // The customer is fixed here, so any customer filter in f is not applied again.
    w.add(QStringLiteral("a.kh_sn=?"), {customerSn});
    return newestFirst(w);
}

SqlStatement goodsLoanLinesStatement(const LoanDeskFilter& f, const QString& goods)
{
    SqlConditions w = joinedLines(f);
    w.add(QStringLiteral("a.g_sn=?"), {goods});
    w.equalsIfSet(QStringLiteral("a.kh_sn"), f.customerSn);
    return newestFirst(w);
}
