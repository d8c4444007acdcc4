/*
 * Builds the SQL of the partner summary tabs as SqlStatement values, each a select text with its
 * positional parameters. Most functions take their period and name filters from one SqlConditions.
 * The statement functions build their grouped per-partner sub-selects through periodPart or
 * partnerTotalsPart, which append each part's parameters to one shared list. Those parts are built
 * in the order they appear in the final text, and the name filter's parameters are added last
 * because its where clause closes the text. Only customerMonthlyTotals runs a query, reading the
 * rows of customerMonthlyStatement into MonthTotals.
 */
#include "logic/accounts/partner_tabs.h"

#include "logic/core/textservice.h"

#include <utility>

namespace {

// The typed name as the tabs look for it.
QStringList nameForms(const QString& typed)
{
    // Trimming happens before sanitizeText, and a name that ends up empty gives an empty list, so
    // containsAny receives no forms to match.
    const QString name = sanitizeText(typed.trimmed());
    return name.isEmpty() ? QStringList() : QStringList{name};
}

// An exact sum in ten-thousandths (0 without rows), and it as an amount.
QString rawSum(const QString& expr) { return QStringLiteral("ifnull(sum(tf_money(") + expr + QStringLiteral(")),0)"); }
// Sums stay in ten-thousandths until this final division, so several raw sums can be added or
// subtracted exactly first; for example a raw 12345 becomes 1.2345.
QString amount(const QString& raw) { return QStringLiteral("(") + raw + QStringLiteral(")/10000.0"); }
QString sumAs(const QString& expr, const QString& name)
{
    return amount(rawSum(expr)) + QStringLiteral(" as ") + name;
}

// A grouped sub-select of one source over the period: "(select ... where <period>
// group by ...) alias", its values appended to `params`.
QString periodPart(const QString& select, const QString& dateColumn, const QString& group, const QString& alias,
                   const DateRange& period, SqlParams& params)
{
    // The select must already end in a where clause (callers pass "where 1=1"), because the period
    // conditions are appended with andText. Their values go onto params at this point, so the call
    // order decides where they bind.
    SqlConditions c;
    c.period(dateColumn, period);
    params += c.params();
    return QStringLiteral("(") + select + c.andText() + QStringLiteral(" group by ") + group + QStringLiteral(") ") +
           alias;
}

// The per-partner totals of one table over the period, each an exact sum:
// "(select <key>,<sum> as <name>,... from <table> where <period> group by <key>) alias".
QString partnerTotalsPart(const QString& table, const QString& key, const QList<std::pair<QString, QString>>& sums,
                          const QString& dateColumn, const QString& alias, const DateRange& period, SqlParams& params)
{
    // Each pair is an expression and its alias; every expression is wrapped in rawSum, so a
    // partner with no rows in the period has no row here at all rather than a zero row, and the
    // caller's left join and ifnull supply the 0.
    QString select = QStringLiteral("select ") + key;
    for (const auto& [expr, name] : sums)
        select += QLatin1Char(',') + rawSum(expr) + QStringLiteral(" as ") + name;
    return periodPart(select + QStringLiteral(" from ") + table + QStringLiteral(" where 1=1"), dateColumn, key, alias,
                      period, params);
}

} // namespace

// --- Suppliers -------------------------------------------------------------------------

SqlStatement supplySummaryStatement(const QString& nameText, const DateRange& period)
{
    // Only receipts and purchase returns ("cj", "ct") are counted. The inner join to jxc_ghsxx
    // drops movements whose supplier row no longer exists, and the name is matched on the supplier
    // table, not on the line.
    SqlConditions w;
    w.add(QStringLiteral("l.gl_flag in ('cj','ct')"))
        .period(QStringLiteral("l.gl_kdrq"), period)
        .containsAny({QStringLiteral("s.ghs_sn"), QStringLiteral("s.ghs_jm"), QStringLiteral("s.ghs_name")},
                     nameForms(nameText));
    // The grouping runs over the movements first and the goods join comes after it, so goods with
    // no movement in the period never appear. rq is the latest movement date of each goods.
    return {QStringLiteral("select g.g_sn,g.g_name,g.g_jm,g.dw_name,g.gg_name,g.color_name,g.g_sccs,g.g_bz,g.g_kc,"
                           "m.rq,") +
                amount(QStringLiteral("m.sl")) + QStringLiteral(" as sl,") + amount(QStringLiteral("m.zje")) +
                QStringLiteral(" as zje from (select l.g_sn,max(l.gl_kdrq) as rq,") + rawSum(QStringLiteral("l.gl_sl")) +
                QStringLiteral(" as sl,") + rawSum(QStringLiteral("l.gl_zje")) +
                QStringLiteral(" as zje from jxc_goodslist l join jxc_ghsxx s on s.ghs_sn=l.ghs_sn") + w.where() +
                QStringLiteral(" group by l.g_sn) m join jxc_goods g on g.g_sn=m.g_sn "
                               "where g.g_sn<>'00000000' and ifnull(g.g_jy,0)=0 order by g.g_sn"),
            w.params()};
}

SqlStatement supplyDetailStatement(const QString& nameText, const DateRange& period)
{
    SqlConditions w;
    w.period(QStringLiteral("l.gl_kdrq"), period)
        .containsAny({QStringLiteral("l.ghs_sn"), QStringLiteral("l.ghs_name")}, nameForms(nameText));
    // No gl_flag condition here, so rows of every kind are listed. The left join yields a j_note
    // only where the line's number is also a receipt number and null otherwise.
    return {QStringLiteral("select l.*,j.j_note from jxc_goodslist l left join jxc_jhd j on j.j_sn=l.gl_djh") +
                w.where() + QStringLiteral(" order by l.id"),
            w.params()};
}

namespace {

// The supplier is the goods' catalogue supplier (g.ghs_sn), not the partner stored on the line,
// which for sales holds the customer. byCode adds the supplier code to the matched columns; the
// summary passes true and the detail false.
SqlConditions supplierSalesConditions(const QString& nameText, const QString& goodsFilter, const DateRange& period,
                                      bool byCode)
{
    QStringList supplierColumns{QStringLiteral("s.ghs_name"), QStringLiteral("s.ghs_jm")};
    if (byCode)
        supplierColumns << QStringLiteral("s.ghs_sn");
    SqlConditions w;
    w.add(QStringLiteral("l.gl_flag in ('xs','xt')"))
        .period(QStringLiteral("l.gl_kdrq"), period)
        .containsAny(supplierColumns, nameForms(nameText))
        .containsAny({QStringLiteral("g.g_name"), QStringLiteral("g.g_jm"), QStringLiteral("g.g_sn")},
                     nameForms(goodsFilter));
    return w;
}

// Shared by the summary and the detail so both select the same lines. The inner joins drop lines
// whose goods or whose catalogue supplier is missing.
const char* const SupplierSalesFrom =
    " from jxc_goodslist l join jxc_goods g on g.g_sn=l.g_sn join jxc_ghsxx s on s.ghs_sn=g.ghs_sn";

} // namespace

SqlStatement supplierGoodsSalesSummary(const QString& nameText, const QString& goodsFilter, const DateRange& period)
{
    const SqlConditions w = supplierSalesConditions(nameText, goodsFilter, period, true);
    // Grouping is by goods only, so the max() calls each pick a single value from that goods'
    // rows. The margin is taken from the already converted xslr and xsje.
    return {QStringLiteral("select *,tf_percent(xslr,xsje) as lrl from (select l.g_sn,max(l.g_name) as gname,"
                           "max(l.dw_name) as dwname,max(l.gg_name) as ggname,max(l.color_name) as colorname,") +
                sumAs(QStringLiteral("l.gl_sl"), QStringLiteral("xssl")) + QLatin1Char(',') +
                sumAs(QStringLiteral("l.gl_zje"), QStringLiteral("xsje")) + QLatin1Char(',') +
                sumAs(QStringLiteral("l.gl_lr"), QStringLiteral("xslr")) +
                QStringLiteral(",max(s.ghs_name) as ghsname,max(s.ghs_jm) as ghsjm,max(g.g_sccs) as gsccs,"
                               "max(g.g_bz) as gbz,max(g.g_kc) as gkc") +
                QLatin1String(SupplierSalesFrom) + w.where() + QStringLiteral(" group by l.g_sn) order by g_sn"),
            w.params()};
}

SqlStatement supplierGoodsSalesDetail(const QString& nameText, const QString& goodsFilter, const DateRange& period)
{
    const SqlConditions w = supplierSalesConditions(nameText, goodsFilter, period, false);
    return {QStringLiteral("select l.*,s.ghs_name as gys_name,s.ghs_jm as gys_jm,tf_percent(l.gl_lr,l.gl_zje) as lrl") +
                QLatin1String(SupplierSalesFrom) + w.where() + QStringLiteral(" order by l.gl_kdrq desc,l.id desc"),
            w.params()};
}

// Every sub-select adds its period values to params as it is built. The build order (sales,
// returns, receipts, purchase returns, payments, then the name filter) matches the order of their
// placeholders in the returned text, and reordering either one misbinds them.
SqlStatement supplierStatement(const QString& nameText, const DateRange& period)
{
    SqlParams params;
    // Sales are taken from the sale lines, dated by their header's ls_xsrq, and credited to the
    // catalogue supplier of each goods.
    const QString sales = periodPart(
        QStringLiteral("select g.ghs_sn,") + rawSum(QStringLiteral("d.ls_zhje")) +
            QStringLiteral(" as je from jxc_lsxssp d join jxc_lsxsd h on h.gl_djh=d.gl_djh "
                           "join jxc_goods g on g.g_sn=d.g_sn where 1=1"),
        QStringLiteral("h.ls_xsrq"), QStringLiteral("g.ghs_sn"), QStringLiteral("xs"), period, params);
    const QString returns = periodPart(
        QStringLiteral("select g.ghs_sn,") + rawSum(QStringLiteral("d.th_zje")) +
            QStringLiteral(" as je from jxc_xsthsp d join jxc_xsthd h on h.gl_djh=d.gl_djh "
                           "join jxc_goods g on g.g_sn=d.g_sn where 1=1"),
        QStringLiteral("h.th_xsrq"), QStringLiteral("g.ghs_sn"), QStringLiteral("xt"), period, params);
    const QString key = QStringLiteral("ghs_sn");
    const QString yf = QStringLiteral("yf");
    const QString sf = QStringLiteral("sf");
    const QString receipts =
        partnerTotalsPart(QStringLiteral("jxc_jhd"), key, {{QStringLiteral("j_yfje"), yf}, {QStringLiteral("j_sfje"), sf}},
                          QStringLiteral("j_jhrq"), QStringLiteral("jh"), period, params);
    const QString purchaseReturns =
        partnerTotalsPart(QStringLiteral("jxc_thd"), key, {{QStringLiteral("th_yfje"), yf}, {QStringLiteral("th_sfje"), sf}},
                          QStringLiteral("th_thrq"), QStringLiteral("th"), period, params);
    // A supplier payment carries only a paid figure, so it adds to sf without touching the
    // payable.
    const QString payments = partnerTotalsPart(QStringLiteral("jxc_ghsfk"), key,
                                               {{QStringLiteral("gf_fkje"), QStringLiteral("je")}},
                                               QStringLiteral("gf_fkrq"), QStringLiteral("fk"), period, params);
    // The name filter applies to the outer jxc_ghsxx rows only. Because every source is left
    // joined, each matching supplier keeps its row even with no activity in the period.
    SqlConditions w;
    w.containsAny({QStringLiteral("s.ghs_name"), QStringLiteral("s.ghs_jm")}, nameForms(nameText));
    params += w.params();
    const QString xs = QStringLiteral("ifnull(xs.je,0)");
    const QString xt = QStringLiteral("ifnull(xt.je,0)");
    const QString payable = QStringLiteral("ifnull(jh.yf,0)+ifnull(th.yf,0)");
    const QString paid = QStringLiteral("ifnull(jh.sf,0)+ifnull(th.sf,0)+ifnull(fk.je,0)");
    // jhje and ysje are the same expression. qkje subtracts raw sums before one division: for
    // example, a payable of 500000 and paid amounts of 200000 and 100000 give
    // (500000-300000)/10000.0 = 20.0.
    return {QStringLiteral("select s.ghs_sn,s.ghs_name,s.ghs_jm,") + amount(xs) + QStringLiteral(" as xsje,") +
                amount(xt) + QStringLiteral(" as xsthje,") + amount(xs + QLatin1Char('-') + xt) +
                QStringLiteral(" as xshjje,") + amount(payable) + QStringLiteral(" as jhje,") + amount(payable) +
                QStringLiteral(" as ysje,") + amount(paid) + QStringLiteral(" as sfje,") +
                amount(payable + QStringLiteral("-(") + paid + QLatin1Char(')')) +
                QStringLiteral(" as qkje from jxc_ghsxx s left join ") + sales +
                QStringLiteral(" on xs.ghs_sn=s.ghs_sn left join ") + returns +
                QStringLiteral(" on xt.ghs_sn=s.ghs_sn left join ") + receipts +
                QStringLiteral(" on jh.ghs_sn=s.ghs_sn left join ") + purchaseReturns +
                QStringLiteral(" on th.ghs_sn=s.ghs_sn left join ") + payments +
                QStringLiteral(" on fk.ghs_sn=s.ghs_sn") + w.where() + QStringLiteral(" order by s.id"),
            params};
}

SqlStatement supplierPaymentJournal(const QString& nameText, const DateRange& period)
{
    SqlConditions w;
    w.containsAny({QStringLiteral("ghs_name"), QStringLiteral("ghs_jm"), QStringLiteral("ghs_sn")},
                  nameForms(nameText))
        .period(QStringLiteral("xj_rq"), period);
    // The outer filter and the ordering use unqualified names, which resolve against the union's
    // column names, and those come from its first select. Both halves negate their amount, so a
    // positive stored amount shows as negative je. The second half labels its rows with a fixed
    // type text and an empty ck_name.
    return {QStringLiteral(
                "select * from ("
                "select x.gl_djh,x.xj_rq,x.xj_dlx,x.u_name,x.a_name,x.xj_note,-ifnull(x.xj_je,0) as je,s.ghs_jm,"
                "s.ghs_name,s.ghs_sn,x.ck_name from jxc_xjyh x join jxc_ghsxx s on s.ghs_sn=x.ghs_sn "
                "where upper(substr(x.gl_djh,1,2)) in ('GF','CJ','CT') and ifnull(x.ghs_name,'')<>'' "
                "union all "
                "select f.gf_sn,f.gf_fkrq,'付款单付款',ifnull(u.u_name,''),f.a_name,f.gf_note,-ifnull(f.gf_fkje,0),"
                "s.ghs_jm,s.ghs_name,s.ghs_sn,'' from jxc_ghsfk f join jxc_ghsxx s on s.ghs_sn=f.ghs_sn "
                "left join jxc_user u on u.u_sn=f.u_sn where ifnull(f.gf_je,0)=0)") +
                w.where() + QStringLiteral(" order by xj_rq desc"),
            w.params()};
}

// --- Customers -------------------------------------------------------------------------

namespace {

// Lines name their customer in l.ghs_sn, which is why ConsumptionFrom joins jxc_khxx on it. The
// document number is matched alongside the customer name and short code.
SqlConditions consumptionConditions(const QString& nameText, const DateRange& period)
{
    SqlConditions w;
    w.add(QStringLiteral("l.gl_flag in ('xs','xt')"))
        .period(QStringLiteral("l.gl_kdrq"), period)
        .containsAny({QStringLiteral("l.gl_djh"), QStringLiteral("k.kh_name"), QStringLiteral("k.kh_jm")},
                     nameForms(nameText));
    return w;
}

// The inner join keeps only lines whose partner code exists as a customer. Summary and movements
// share this text so the movements of a goods add up to its summary row.
const char* const ConsumptionFrom = " from jxc_goodslist l join jxc_khxx k on k.kh_sn=l.ghs_sn";

} // namespace

SqlStatement customerConsumptionSummary(const QString& nameText, const DateRange& period)
{
    const SqlConditions w = consumptionConditions(nameText, period);
    return {QStringLiteral("select g.g_sn,g.g_name,g.dw_name,g.g_kc,g.gg_name,g.color_name,g.g_sccs,g.g_bz,g.g_jm,") +
                amount(QStringLiteral("m.sl")) + QStringLiteral(" as sl,") + amount(QStringLiteral("m.zje")) +
                QStringLiteral(" as zje from (select l.g_sn,") + rawSum(QStringLiteral("l.gl_sl")) +
                QStringLiteral(" as sl,") + rawSum(QStringLiteral("l.gl_zje")) + QStringLiteral(" as zje") +
                QLatin1String(ConsumptionFrom) + w.where() +
                QStringLiteral(" group by l.g_sn) m join jxc_goods g on g.g_sn=m.g_sn order by g.id"),
            w.params()};
}

SqlStatement customerGoodsMovements(const QString& nameText, const DateRange& period, const QString& goodsSn)
{
    SqlConditions w = consumptionConditions(nameText, period);
    // This condition is added after the shared ones, so goodsSn is the last value in the parameter
    // list.
    w.add(QStringLiteral("l.g_sn=?"), {goodsSn});
    return {QStringLiteral("select l.*") + QLatin1String(ConsumptionFrom) + w.where() + QStringLiteral(" order by l.id"),
            w.params()};
}

SqlStatement customerConsumptionDetail(const QString& nameText, const DateRange& period)
{
    SqlConditions w;
    w.period(QStringLiteral("l.gl_kdrq"), period)
        .containsAny({QStringLiteral("l.gl_djh"), QStringLiteral("l.ghs_name")}, nameForms(nameText));
    // The profit is worked from the stored columns, with a missing goods or purchase price counted
    // as 0: an amount of 100, a quantity of 2 and a price of 30 give 40, and without a goods row
    // the whole 100 is profit.
    const QString profit = QStringLiteral("(ifnull(l.gl_zje,0)-ifnull(l.gl_sl,0)*ifnull(g.g_jj,0))");
    // The inner join to jxc_lsxsd keeps only lines that have a sale header, and gl_djh2 and
    // ls_note come from that header.
    return {QStringLiteral("select l.*,") + profit + QStringLiteral(" as lr,tf_percent(") + profit +
                QStringLiteral(",l.gl_zje) as lrl,h.gl_djh2,h.ls_note from jxc_goodslist l "
                               "join jxc_lsxsd h on h.gl_djh=l.gl_djh left join jxc_goods g on g.g_sn=l.g_sn") +
                w.where() + QStringLiteral(" order by l.id"),
            w.params()};
}

SqlStatement customerMonthlyStatement(const QString& nameText, const DateRange& period)
{
    SqlConditions w;
    w.add(QStringLiteral("l.gl_flag='xs'"))
        .period(QStringLiteral("l.gl_kdrq"), period)
        .containsAny({QStringLiteral("l.ghs_name"), QStringLiteral("k.kh_jm")}, nameForms(nameText));
    // The month is the first seven characters of gl_kdrq, used both to group and to label. The
    // left join keeps lines without a customer row available to the filter.
    return {QStringLiteral("select substr(l.gl_kdrq,1,7) as kdrq,") +
                sumAs(QStringLiteral("l.gl_sl"), QStringLiteral("xssl")) + QLatin1Char(',') +
                sumAs(QStringLiteral("l.gl_zje"), QStringLiteral("xsje")) + QLatin1Char(',') +
                sumAs(QStringLiteral("l.gl_lr"), QStringLiteral("xslr")) +
                QStringLiteral(" from jxc_goodslist l left join jxc_khxx k on k.kh_sn=l.ghs_sn") + w.where() +
                QStringLiteral(" group by substr(l.gl_kdrq,1,7) order by kdrq desc"),
            w.params()};
}

QList<MonthTotals> customerMonthlyTotals(Database& db, const QString& nameText, const DateRange& period)
{
    const SqlStatement s = customerMonthlyStatement(nameText, period);
    QList<MonthTotals> out;
    QSqlQuery q = db.openSelect(s.sql, s.params);
    // Values are read by position: month, quantity, amount and profit must stay the first four
    // columns of customerMonthlyStatement in that order.
    while (q.next())
        out.append({q.value(0).toString(), Money::fromVariant(q.value(1)), Money::fromVariant(q.value(2)),
                    Money::fromVariant(q.value(3))});
    return out;
}

SqlStatement customerStatement(const QString& nameText, const DateRange& period)
{
    // As in supplierStatement, the parameters are collected in text order: sales, returns,
    // receipts, then the name filter.
    SqlParams params;
    const QString key = QStringLiteral("kh_sn");
    const QString yf = QStringLiteral("yf");
    const QString sf = QStringLiteral("sf");
    const QString sales =
        partnerTotalsPart(QStringLiteral("jxc_lsxsd"), key, {{QStringLiteral("ls_yfje"), yf}, {QStringLiteral("ls_sfje"), sf}},
                          QStringLiteral("ls_xsrq"), QStringLiteral("xs"), period, params);
    const QString returns =
        partnerTotalsPart(QStringLiteral("jxc_xsthd"), key, {{QStringLiteral("th_yfje"), yf}, {QStringLiteral("th_sfje"), sf}},
                          QStringLiteral("th_xsrq"), QStringLiteral("xt"), period, params);
    const QString receipts = partnerTotalsPart(QStringLiteral("jxc_khfk"), key,
                                               {{QStringLiteral("kf_fkje"), QStringLiteral("je")}},
                                               QStringLiteral("kf_fkrq"), QStringLiteral("fk"), period, params);
    SqlConditions w;
    w.containsAny({QStringLiteral("k.kh_name"), QStringLiteral("k.kh_jm")}, nameForms(nameText));
    params += w.params();
    const QString receivable = QStringLiteral("ifnull(xs.yf,0)+ifnull(xt.yf,0)");
    const QString received = QStringLiteral("ifnull(xs.sf,0)+ifnull(xt.sf,0)+ifnull(fk.je,0)");
    // thje is added, not subtracted, so hjje = xsje + thje and ysje repeats it. qkje is receivable
    // less received, taken on raw sums before the division.
    return {QStringLiteral("select k.kh_sn,k.kh_name,k.kh_jm,") + amount(QStringLiteral("ifnull(xs.yf,0)")) +
                QStringLiteral(" as xsje,") + amount(QStringLiteral("ifnull(xt.yf,0)")) + QStringLiteral(" as thje,") +
                amount(receivable) + QStringLiteral(" as hjje,") + amount(receivable) + QStringLiteral(" as ysje,") +
                amount(received) + QStringLiteral(" as ssje,") +
                amount(receivable + QStringLiteral("-(") + received + QLatin1Char(')')) +
                QStringLiteral(" as qkje from jxc_khxx k left join ") + sales +
                QStringLiteral(" on xs.kh_sn=k.kh_sn left join ") + returns +
                QStringLiteral(" on xt.kh_sn=k.kh_sn left join ") + receipts + QStringLiteral(" on fk.kh_sn=k.kh_sn") +
                w.where() + QStringLiteral(" order by k.id"),
            params};
}

SqlStatement customerReceiptJournal(const QString& nameText, const DateRange& period)
{
    SqlConditions w;
    w.period(QStringLiteral("rq"), period)
        .containsAny({QStringLiteral("kh_name"), QStringLiteral("kh_jm")}, nameForms(nameText));
    // The union's column names come from its first select, so the outer rq period and kh_name
    // filters and the djh ordering work on every branch. A sale is labelled as an exchange only
    // when its ls_note equals the exchange text exactly. Sales and returns appear only when their
    // received amount is non-zero, while receipt rows always have yfje 0 and an empty ck_name.
    return {QStringLiteral(
                "select * from ("
                "select f.kf_sn as djh,f.kf_fkrq as rq,'收款单收款' as fktype,ifnull(f.kf_fkje,0) as sfje,0 as yfje,"
                "f.kf_note as dnote,f.kh_sn,f.a_name,k.kh_name,k.kh_jm,ifnull(u.u_name,'') as u_name,'' as ck_name "
                "from jxc_khfk f join jxc_khxx k on k.kh_sn=f.kh_sn left join jxc_user u on u.u_sn=f.u_sn "
                "union all "
                "select h.gl_djh,h.ls_xsrq,case when h.ls_note='商品换货：' then '销售换货' else '商品销售' end,"
                "h.ls_sfje,h.ls_yfje,h.ls_note,h.kh_sn,h.a_name,k.kh_name,k.kh_jm,ifnull(u.u_name,''),"
                "ifnull(c.ck_name,'') from jxc_lsxsd h join jxc_khxx k on k.kh_sn=h.kh_sn "
                "left join jxc_user u on u.u_sn=h.u_sn left join jxc_ckxx c on c.ck_sn=h.ck_sn "
                "where ifnull(h.ls_sfje,0)<>0 "
                "union all "
                "select h.gl_djh,h.th_xsrq,'顾客退货',h.th_sfje,h.th_yfje,h.th_note,h.kh_sn,h.a_name,k.kh_name,k.kh_jm,"
                "ifnull(u.u_name,''),ifnull(c.ck_name,'') from jxc_xsthd h join jxc_khxx k on k.kh_sn=h.kh_sn "
                "left join jxc_user u on u.u_sn=h.u_sn left join jxc_ckxx c on c.ck_sn=h.ck_sn "
                "where ifnull(h.th_sfje,0)<>0)") +
                w.where() + QStringLiteral(" order by djh"),
            w.params()};
}
