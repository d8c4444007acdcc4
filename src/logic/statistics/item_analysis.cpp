/*
 * Computes the thirteen-row single-item analysis and the chart queries. For each of the year,
 * month and day of today, itemAnalysis calls netSales three times (whole shop, the goods' class,
 * the goods), then derives shares, cost, profit and margin. initFxValue clears the operator's
 * staging rows and writes the computed rows in one transaction, which itemAnalysisShown reads
 * back. The daily and monthly statements read the goods ledger directly.
 */
#include "logic/statistics/item_analysis.h"

#include "logic/core/textservice.h"
#include "logic/stock/stock_books.h"

namespace {

struct Net {
    Money quantity;
    Money amount;
};

enum class Scope { All, Class, Goods };

// Sales lines less customer return lines whose document header is dated in the period (a
// date text beginning with the period's text).
Net netSales(Database& db, Scope scope, const QString& key, const QString& period)
{
    Net out;
    // Table and column names of one document kind, so sales and customer returns share one query
    // builder.
    struct Side {
        const char* lines;
        const char* headers;
        const char* qty;
        const char* amount;
        const char* date;
    };
    const Side sides[] = {{"jxc_lsxssp", "jxc_lsxsd", "ls_sl", "ls_zje", "ls_xsrq"},
                          {"jxc_xsthsp", "jxc_xsthd", "th_sl", "th_zje", "th_xsrq"}};
    for (int i = 0; i < 2; ++i) {
        const Side& s = sides[i];
        // total() yields 0.0 instead of NULL when no line matches, so an empty period sums to
        // zero.
        QString sql = QStringLiteral("select total(x.%1),total(x.%2) from %3 x,%4 y")
                          .arg(QLatin1String(s.qty), QLatin1String(s.amount), QLatin1String(s.lines),
                               QLatin1String(s.headers));
        SqlParams params;
        if (scope == Scope::Class)
            sql += QStringLiteral(",jxc_goods z");
        sql += QStringLiteral(" where x.gl_djh=y.gl_djh");
        if (scope == Scope::Class) {
            // The class code is matched as a prefix, so sub-classes count with their parent.
            sql += QStringLiteral(" and x.g_sn=z.g_sn and z.gc_sn like ? escape '\\'");
            params << likeStartsWith(key);
        } else if (scope == Scope::Goods) {
            sql += QStringLiteral(" and x.g_sn=?");
            params << key;
        }
        // The period text is a prefix of the header's date text: "yyyy-MM" matches every day of
        // that month, with or without a time part.
        sql += QStringLiteral(" and y.%1 like ? escape '\\'").arg(QLatin1String(s.date));
        params << likeStartsWith(period);
        const QVariantList row = db.queryRow(sql, params);
        const Money qty = Money::fromVariant(row.value(0));
        const Money amount = Money::fromVariant(row.value(1));
        // Sales (i 0) add and customer returns (i 1) subtract, so a period with more returns than
        // sales goes negative.
        if (i == 0) {
            out.quantity += qty;
            out.amount += amount;
        } else {
            out.quantity -= qty;
            out.amount -= amount;
        }
    }
    return out;
}

// part x 100 / base to two decimals; 0 when the base is 0.
Money share(Money part, Money base)
{
    // A zero base would divide by zero; its share is reported as 0.
    if (base.isZero())
        return Money();
    // Multiplying before dividing keeps precision: part 3 and base 8 give 300 / 8 = 37.5.
    return (part * Money(100) / base).rounded(2);
}

} // namespace

QList<ItemAnalysisRow> itemAnalysis(Database& db, const QString& goodsSn, const QDate& today)
{
    const QString classSn = db.queryScalar(QStringLiteral("select gc_sn from jxc_goods where g_sn=?"), {goodsSn});
    // Prefixes for the same day at three lengths: year, month and day, matching the three value
    // columns.
    const QString periods[3] = {today.toString(QStringLiteral("yyyy")), today.toString(QStringLiteral("yyyy-MM")),
                                today.toString(QStringLiteral("yyyy-MM-dd"))};
    // Indexed by code - 1: code 5 is "销售数量".
    static const char* const Captions[] = {"全部数量",
                                           "全部金额",
                                           "本类数量",
                                           "本类金额",
                                           "销售数量",
                                           "销售金额(元)",
                                           "销售量占全部商品的百分比(%)",
                                           "销售额占全部商品的百分比(%)",
                                           "销售量占本类商品的百分比(%)",
                                           "销售额占本类商品的百分比(%)",
                                           "销售毛利(元)",
                                           "销售毛利率(%)",
                                           "销售成本(元)"};
    // A goods item without a warehouse stock row has no cost to take: 0.
    const Money cost = Money::fromVariant(
        db.queryValue(QStringLiteral("select kc_cbj from jxc_kcsp where g_sn=? order by id limit 1"), {goodsSn}));

    // Row 0 is unused so each code indexes its own row directly.
    Money v[14][3];
    for (int p = 0; p < 3; ++p) {
        const Net all = netSales(db, Scope::All, QString(), periods[p]);
        const Net cls = netSales(db, Scope::Class, classSn, periods[p]);
        const Net own = netSales(db, Scope::Goods, goodsSn, periods[p]);
        v[1][p] = all.quantity;
        v[2][p] = all.amount;
        v[3][p] = cls.quantity;
        v[4][p] = cls.amount;
        v[5][p] = own.quantity;
        v[6][p] = own.amount;
        v[7][p] = share(v[5][p], v[1][p]);
        v[8][p] = share(v[6][p], v[2][p]);
        v[9][p] = share(v[5][p], v[3][p]);
        v[10][p] = share(v[6][p], v[4][p]);
        // Cost must be computed before profit and margin. For example, quantity 10, amount 150 and
        // unit cost 12 give cost 120, profit 30 and margin 20.00.
        v[13][p] = v[5][p] * cost;
        v[11][p] = v[6][p] - v[13][p];
        v[12][p] = share(v[11][p], v[6][p]);
    }
    QList<ItemAnalysisRow> rows;
    for (int code = 1; code <= 13; ++code)
        rows.append({code, QString::fromUtf8(Captions[code - 1]), v[code][0], v[code][1], v[code][2]});
    return rows;
}

void initFxValue(Database& db, const QString& goodsSn, const QString& operatorName, const QDate& today)
{
    // All figures are read before the transaction opens, so only the clear and the inserts run
    // inside it; commit is reached only after every insert succeeded.
    const QList<ItemAnalysisRow> rows = itemAnalysis(db, goodsSn, today);
    Transaction t(db);
    clearOperatorPickList(db, operatorName);
    for (const ItemAnalysisRow& r : rows) {
        db.execSql(QStringLiteral("insert into jxc_tempspxf (ts_note,ts_dj,ts_sl,ts_zje,ts_dzl,a_name) "
                                  "values (?,?,?,?,?,?)"),
                   {r.caption, r.year.toVariant(), r.month.toVariant(), r.day.toVariant(), r.code, operatorName});
    }
    t.commit();
}

SqlStatement itemAnalysisShown(const QString& operatorName)
{
    // Codes 1 to 4, the shop and class totals, stay stored but are not shown.
    return {QStringLiteral("select * from jxc_tempspxf where ts_dzl>4 and a_name=? order by ts_dzl"), {operatorName}};
}

SqlStatement itemDailyQuantities(const QString& goodsSn, const DateRange& period)
{
    SqlConditions w;
    w.add(QStringLiteral("(gl_flag='xs' or gl_flag='xt')"));
    w.period(QStringLiteral("gl_kdrq"), period);
    w.add(QStringLiteral("g_sn=?"), {goodsSn});
    // substr(...,1,10) takes the day part of a date-and-time text, so a day's till rows group with
    // that day's other rows.
    return {QStringLiteral("select substr(gl_kdrq,1,10) as gl_kdrq,sum(gl_sl) as sl from jxc_goodslist") + w.where() +
                QStringLiteral(" group by substr(gl_kdrq,1,10) order by 1"),
            w.params()};
}

SqlStatement itemMonthlyQuantities(const QString& goodsSn, const QString& fromMonth, const QString& toMonth)
{
    // "yyyy-MM" texts compare in calendar order, so the text bounds select whole months.
    return {QStringLiteral("select substr(gl_kdrq,1,7) as kdrq,sum(gl_sl) as sl from jxc_goodslist "
                           "where (gl_flag='xs' or gl_flag='xt') and substr(gl_kdrq,1,7)>=? and "
                           "substr(gl_kdrq,1,7)<=? and g_sn=? group by substr(gl_kdrq,1,7) order by 1"),
            {fromMonth, toMonth, goodsSn}};
}
