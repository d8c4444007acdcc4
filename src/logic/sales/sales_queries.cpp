/*
 * Builds the parameterised SQL statements behind the sales query, the customer return tab and the
 * daily sales chart. Each statement function fills one SqlConditions with join conditions, period,
 * key and search filters, then pairs its where text with that same object's params, so
 * placeholders and values come from one source. The customer return statements hand
 * CustomerReturnTables to the shared return builders. readDaySales runs a by-day statement into
 * DaySales values, and copySaleLineToReturn is the only function here that writes.
 */
#include "logic/sales/sales_queries.h"

#include "logic/trade/docqueries.h"

namespace {

// Literals here carry Chinese text, so they are read as UTF-8.
QString lit(const char* s)
{
    return QString::fromUtf8(s);
}

// Sales with their customer, warehouse and handler, joined; the key on number and customer.
SqlConditions salesConditions(const QueryCriteria& c, bool keyAndFilters)
{
    SqlConditions w;
    // The join conditions always go in, so even the unfiltered opening list only pairs each sale
    // with its own customer, warehouse and handler.
    w.add(lit("a.kh_sn=b.kh_sn and a.ck_sn=c.ck_sn and a.u_sn=d.u_sn"));
    if (keyAndFilters)
        w.containsAny({lit("a.gl_djh"), lit("b.kh_name"), lit("b.kh_jm")}, c.keyForms);
    // The period applies in both modes, so the opening list still covers only the chosen dates;
    // the key and the filters are what the flag switches off.
    w.period(lit("a.ls_xsrq"), c.period);
    if (keyAndFilters)
        addSearchFilters(w, c, lit("a."));
    return w;
}

// The day columns of the chart, grouped and ordered by the sales date.
const char* const DayColumns = "select sum(a.ls_sl) as xssl,sum(a.ls_zje) as xsje,b.ls_xsrq,max(c.g_sn) as gsn,"
                               "sum(a.ls_zje-a.ls_sl*c.g_jj) as xslr from jxc_lsxssp a,jxc_lsxsd b,jxc_goods c";

} // namespace

SqlStatement salesDocumentsStatement(const QueryCriteria& c, bool keyAndFilters)
{
    const SqlConditions w = salesConditions(c, keyAndFilters);
    // wfje is computed per row as receivable less received: a sale with ls_yfje 120 and ls_sfje
    // 100 shows wfje 20; gtype is the same constant on every row.
    return {lit("select a.*,a.ls_yfje-a.ls_sfje as wfje,b.kh_name,b.kh_jm,c.ck_name,d.u_name,'商品销售' as gtype "
                "from jxc_lsxsd a,jxc_khxx b,jxc_ckxx c,jxc_user d") +
                w.where() + lit(" order by a.id desc"),
            w.params()};
}

SqlStatement saleLinesStatement(const QString& sale)
{
    // The shared line builder is given the sale line table and the column that holds the sale's
    // number.
    return documentLinesStatement(lit("jxc_lsxssp"), lit("gl_djh"), sale);
}

SqlStatement salesSummaryStatement(const QueryCriteria& c)
{
    SqlConditions w;
    // Lines c are tied to their header d, and the header to its customer e, so the period, key and
    // filters all act through the header.
    w.add(lit("c.gl_djh=d.gl_djh and d.kh_sn=e.kh_sn"))
        .period(lit("d.ls_xsrq"), c.period)
        .containsAny({lit("d.gl_djh"), lit("e.kh_name"), lit("e.kh_jm")}, c.keyForms);
    // The filters use the header prefix d., since the warehouse and operator columns sit on the
    // header, not on the lines.
    addSearchFilters(w, c, lit("d."));
    // The summary builder groups by goods; it is told which line columns hold the quantity and the
    // amount to sum.
    return goodsSummaryStatement(lit("jxc_lsxssp c,jxc_lsxsd d,jxc_khxx e"), lit("c.ls_sl"), lit("c.ls_zje"), w);
}

SqlStatement salesMovementsStatement(const QueryCriteria& c, const QString& goods)
{
    // In the sales ledger rows the partner columns ghs_sn and ghs_name hold the customer.
    SqlConditions w;
    // gl_flag 'xs' keeps only the ledger's sale rows, and the goods key goes in as a bound
    // parameter rather than into the text; there is no warehouse condition, so every warehouse is
    // counted.
    w.add(lit("a.ghs_sn=b.kh_sn and a.gl_flag='xs' and a.g_sn=?"), {goods})
        .period(lit("a.gl_kdrq"), c.period)
        .containsAny({lit("a.gl_djh"), lit("b.kh_name"), lit("b.kh_jm")}, c.keyForms);
    return {lit("select a.* from jxc_goodslist a,jxc_khxx b") + w.where() + lit(" order by a.id"), w.params()};
}

SqlStatement salesDetailsStatement(const QueryCriteria& c)
{
    SqlConditions w;
    // The join to jxc_lsxsd keeps only ledger rows whose number is a saved sale and brings that
    // sale's gl_djh2 into each row.
    w.add(lit("a.g_sn=b.g_sn and a.gl_djh=c.gl_djh"))
        .period(lit("a.gl_kdrq"), c.period)
        .containsAny({lit("a.gl_djh"), lit("a.ghs_name")}, c.keyForms);
    addSearchFilters(w, c, lit("a."));
    // The rate divides as real numbers: 16 of 48 is 33.33 percent, not 33.
    return {lit("select a.*,(a.gl_zje-a.gl_sl*b.g_jj) as lr,"
                "case when a.gl_zje<>0 then (a.gl_zje-a.gl_sl*b.g_jj)*100.0/a.gl_zje else 0 end as lrl,"
                "c.gl_djh2 from jxc_goodslist a,jxc_goods b,jxc_lsxsd c") +
                w.where() + lit(" order by a.id"),
            w.params()};
}

SqlStatement salesByDayStatement(const QueryCriteria& c)
{
    SqlConditions w;
    // The customer join lets the key also match the customer's serial kh_sn, which the sales list
    // does not search.
    w.add(lit("a.gl_djh=b.gl_djh and a.g_sn=c.g_sn and b.kh_sn=d.kh_sn"))
        .period(lit("b.ls_xsrq"), c.period)
        .containsAny({lit("a.gl_djh"), lit("d.kh_sn"), lit("d.kh_jm"), lit("d.kh_name")}, c.keyForms);
    return {lit(DayColumns) + lit(",jxc_khxx d") + w.where() + lit(" group by b.ls_xsrq order by b.ls_xsrq"),
            w.params()};
}

SqlStatement goodsSalesByDayStatement(const DateRange& period, const QString& goods)
{
    SqlConditions w;
    // With no customer table joined there is no key here; only the period and the one goods
    // restrict the rows.
    w.add(lit("a.gl_djh=b.gl_djh and a.g_sn=c.g_sn")).period(lit("b.ls_xsrq"), period).add(lit("a.g_sn=?"), {goods});
    return {lit(DayColumns) + w.where() + lit(" group by b.ls_xsrq order by b.ls_xsrq"), w.params()};
}

QStringList daySalesContentNames()
{
    // Order matters: daySalesContent maps by position 0 and 2, so reordering this list changes
    // which name gives which content.
    return {lit("销售总金额"), lit("销售总数量"), lit("销售总利润")};
}

DaySalesContent daySalesContent(const QString& name)
{
    const QStringList names = daySalesContentNames();
    // Only the first and third names are tested; the second, an empty or any other name falls
    // through to Quantity.
    if (name == names.at(0))
        return DaySalesContent::Amount;
    if (name == names.at(2))
        return DaySalesContent::Profit;
    return DaySalesContent::Quantity;
}

Money DaySales::value(DaySalesContent content) const
{
    // Quantity breaks out of the switch to share the final return, which also covers any value
    // outside the three enumerators.
    switch (content) {
    case DaySalesContent::Amount:
        return amount;
    case DaySalesContent::Profit:
        return profit;
    case DaySalesContent::Quantity:
        break;
    }
    return quantity;
}

QList<DaySales> readDaySales(Database& db, const SqlStatement& byDay)
{
    QList<DaySales> out;
    // Columns are read by the aliases DayColumns gives them, and rows keep the statement's date
    // order.
    for (const QVariantMap& r : db.selectRows(byDay.sql, byDay.params))
        out.append({r.value(lit("ls_xsrq")).toString(), Money::fromVariant(r.value(lit("xssl"))),
                    Money::fromVariant(r.value(lit("xsje"))), Money::fromVariant(r.value(lit("xslr")))});
    return out;
}

SqlStatement customerReturnsStatement(const QueryCriteria& c)
{
    SqlConditions w;
    w.add(lit("a.kh_sn=b.kh_sn and a.ck_sn=c.ck_sn and a.u_sn=d.u_sn"))
        .containsAny({lit("a.gl_djh"), lit("b.kh_name"), lit("b.kh_jm")}, c.keyForms)
        .period(lit("a.th_xsrq"), c.period);
    // The filters use prefix a., the return header.
    addSearchFilters(w, c, lit("a."));
    // The header amounts are stored negative; the list shows them positive.
    return {lit("select a.*,(-1*a.th_yfje)-(-1*a.th_sfje) as wfje,-1*a.th_yfje as yfje,-1*a.th_sfje as sfje,"
                "b.kh_name,b.kh_jm,c.ck_name,d.u_name,'销售退货' as gtype,0 as yhje "
                "from jxc_xsthd a,jxc_khxx b,jxc_ckxx c,jxc_user d") +
                w.where() + lit(" order by a.id desc"),
            w.params()};
}

SqlStatement customerReturnLinesStatement(const QString& number)
{
    // Each of the four tab statements is the shared builder run with CustomerReturnTables.
    return returnLinesStatement(CustomerReturnTables, number);
}

SqlStatement customerReturnSummaryStatement(const QueryCriteria& c)
{
    return returnSummaryStatement(CustomerReturnTables, c);
}

SqlStatement customerReturnMovementsStatement(const QString& goods)
{
    return returnMovementsStatement(CustomerReturnTables, goods);
}

SqlStatement customerReturnDetailsStatement(const QueryCriteria& c)
{
    return returnDetailsStatement(CustomerReturnTables, c);
}

bool copySaleLineToReturn(Database& db, qint64 saleLineId, const QString& returnNumber, const QString& operatorName)
{
    // Insert-from-select copies the row in one statement; when no line has that id nothing is
    // inserted, the count is 0 and the result is false. The row is chosen by line id only, so the
    // return number and operator come solely from the caller.
    return db.execSqlCount(lit("insert into jxc_xsthsp (gl_djh,g_sn,th_dj,th_sl,th_zje,th_dzl,th_zhje,a_name) "
                               "select ?,g_sn,ls_dj,ls_sl,ls_zje,ls_dzl,ls_zhje,? from jxc_lsxssp where id=?"),
                           {returnNumber, operatorName, saleLineId}) > 0;
}
