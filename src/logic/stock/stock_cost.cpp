/*
 * Formats report month keys and reads the jxc_kcjs rows of a month range into report rows. Rows
 * arrive newest month first. Without a warehouse, the adjacent rows of one month are folded into
 * one report row by adding each figure. The money columns are rounded once, after all rows are
 * read.
 */
#include "logic/stock/stock_cost.h"

#include "logic/core/querysql.h"

QString costMonth(int year, int month)
{
    // For example costMonth(2026, 3) gives "2026-03"; the zero padding keeps text comparison of
    // js_rq in month order.
    return QStringLiteral("%1-%2").arg(year).arg(month, 2, 10, QLatin1Char('0'));
}

std::vector<StockCostRow> monthlyStockCost(Database& db, const StockCostQuery& query)
{
    SqlConditions w;
    w.add(QStringLiteral("js_rq>=? and js_rq<=?"), {query.fromMonth, query.toMonth})
        .equalsIfSet(QStringLiteral("ck_sn"), query.warehouse);
    QSqlQuery q = db.openSelect(QStringLiteral("select js_rq,js_sl,js_zje,js_cgsl,js_cgje,js_xssl,js_xsje,js_xslr,js_xscb "
                                               "from jxc_kcjs") +
                                    w.where() + QStringLiteral(" order by js_rq desc,id"),
                                w.params());
    // Folding relies on the order by js_rq: all rows of one month are adjacent, so comparing with
    // the last row's month is enough.
    const bool summed = query.warehouse.isEmpty();
    std::vector<StockCostRow> rows;
    while (q.next()) {
        const QString month = q.value(0).toString();
        // With one warehouse every row starts its own entry, so two rows of one month stay
        // separate.
        if (rows.empty() || !summed || rows.back().month != month)
            rows.push_back(StockCostRow{month, query.warehouseName, {}, {}, {}, {}, {}, {}, {}, {}});
        StockCostRow& r = rows.back();
        auto m = [&q](int i) { return Money::fromVariant(q.value(i)); };
        r.sl += m(1);
        r.zje += m(2);
        r.cgsl += m(3);
        r.cgje += m(4);
        r.xssl += m(5);
        r.xsje += m(6);
        r.xslr += m(7);
        r.xscb += m(8);
    }
    // Rounding after summing: two warehouses with zje 10.004 each sum to 20.008 and give 20.01,
    // where rounding each first would give 20.00.
    for (StockCostRow& r : rows) {
        r.zje = r.zje.rounded(2);
        r.cgje = r.cgje.rounded(2);
        r.xsje = r.xsje.rounded(2);
        r.xslr = r.xslr.rounded(2);
    }
    return rows;
}
