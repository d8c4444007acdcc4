#include "logic/statistics/business_analysis.h"

namespace {

// A document kind of the overview: header H with its date D and warehouse W,
// lines L joined on K, the summed quantity Q and amount A ('' none).
struct DocKindTables {
    const char* header;
    const char* date;
    const char* warehouse;
    const char* lines;
    const char* link;
    const char* quantity;
    const char* amount;
};

struct DocFigures {
    qint64 count = 0;
    Money quantity;
    Money amount;
};

SqlConditions headerConditions(const DocKindTables& t, const DateRange& period, const QString& warehouseSn)
{
    SqlConditions w;
    w.period(QStringLiteral("b.") + QLatin1String(t.date), period);
    w.equalsIfSet(QStringLiteral("b.") + QLatin1String(t.warehouse), warehouseSn);
    return w;
}

// The count of the headers of the period and the sums over their lines.
DocFigures readDocFigures(Database& db, const DocKindTables& t, const DateRange& period, const QString& warehouseSn)
{
    const SqlConditions w = headerConditions(t, period, warehouseSn);
    DocFigures f;
    f.count = db.queryValue(QStringLiteral("select count(*) from ") + QLatin1String(t.header) + QStringLiteral(" b") +
                                w.where(),
                            w.params())
                  .toLongLong();
    const QString amount =
        *t.amount ? QStringLiteral(",total(a.") + QLatin1String(t.amount) + QLatin1Char(')') : QStringLiteral(",0");
    const QVariantList row =
        db.queryRow(QStringLiteral("select total(a.") + QLatin1String(t.quantity) + QLatin1Char(')') + amount +
                        QStringLiteral(" from ") + QLatin1String(t.lines) + QStringLiteral(" a,") +
                        QLatin1String(t.header) + QStringLiteral(" b where a.") + QLatin1String(t.link) +
                        QStringLiteral("=b.") + QLatin1String(t.link) + w.andText(),
                    w.params());
    f.quantity = Money::fromVariant(row.value(0));
    f.amount = Money::fromVariant(row.value(1));
    return f;
}

// The sums of two header columns of the period (the payable and paid of a
// document kind).
QVariantList readHeaderSums(Database& db, const QString& table, const QString& date, const QString& first,
                            const QString& second, const DateRange& period, const QString& warehouseSn)
{
    SqlConditions w;
    w.period(date, period);
    w.equalsIfSet(QStringLiteral("ck_sn"), warehouseSn);
    return db.queryRow(QStringLiteral("select total(") + first + QStringLiteral("),total(") + second +
                           QStringLiteral(") from ") + table + w.where(),
                       w.params());
}

// The count and unallocated sum of the period's payment rows (every warehouse).
QVariantList readPaymentRows(Database& db, const QString& table, const QString& date, const QString& amount,
                             const DateRange& period)
{
    SqlConditions w;
    w.period(date, period);
    return db.queryRow(
        QStringLiteral("select count(*),total(") + amount + QStringLiteral(") from ") + table + w.where(), w.params());
}

QString amountText(Money m)
{
    return m.toString() + QStringLiteral("元");
}

QString wholeText(Money m)
{
    return QString::number(m.roundedToUnits());
}

} // namespace

BusinessOverview readBusinessOverview(Database& db, const DateRange& period, const QString& warehouseSn)
{
    static const DocKindTables Receipts {"jxc_jhd", "j_jhrq", "ck_sn", "jxc_jhsp", "j_sn", "jh_sl", "jh_zje"};
    static const DocKindTables PurchaseReturns {"jxc_thd", "th_thrq", "ck_sn", "jxc_thsp", "gl_djh", "th_sl", "th_zje"};
    static const DocKindTables Sales {"jxc_lsxsd", "ls_xsrq", "ck_sn", "jxc_lsxssp", "gl_djh", "ls_sl", "ls_zje"};
    static const DocKindTables SalesReturns {"jxc_xsthd", "th_xsrq", "ck_sn", "jxc_xsthsp",
                                             "gl_djh",    "th_sl",   "th_zje"};
    static const DocKindTables Transfers {"jxc_kcdbd", "db_dbrq", "ck_out", "jxc_dbsp", "gl_djh", "db_sl", ""};
    static const DocKindTables Losses {"jxc_bsd", "bs_bsrq", "ck_sn", "jxc_bssp", "gl_djh", "bs_sl", "bs_zje"};
    static const DocKindTables Overflows {"jxc_byd", "by_byrq", "ck_sn", "jxc_bysp", "gl_djh", "by_sl", "by_zje"};

    BusinessOverview o;
    DocFigures f = readDocFigures(db, Receipts, period, warehouseSn);
    o.cgds = f.count, o.cgsl = f.quantity, o.cgje = f.amount;
    f = readDocFigures(db, PurchaseReturns, period, warehouseSn);
    o.cgthds = f.count, o.cgthsl = f.quantity, o.cgthje = f.amount;
    f = readDocFigures(db, Sales, period, warehouseSn);
    o.xsds = f.count, o.xssl = f.quantity, o.xsje = f.amount;
    f = readDocFigures(db, SalesReturns, period, warehouseSn);
    o.xsthds = f.count, o.xsthsl = f.quantity, o.xsthje = f.amount;
    f = readDocFigures(db, Transfers, period, warehouseSn);
    o.djzs = f.count, o.dczl = f.quantity;
    f = readDocFigures(db, Losses, period, warehouseSn);
    o.bsds = f.count, o.bssl = f.quantity, o.bsje = f.amount;
    f = readDocFigures(db, Overflows, period, warehouseSn);
    o.byds = f.count, o.bysl = f.quantity, o.byje = f.amount;

    // The current stock: the unit cost and the value per goods over the summed
    // stock rows.
    {
        SqlConditions w;
        w.equalsIfSet(QStringLiteral("ck_sn"), warehouseSn);
        const QVariantList row =
            db.queryRow(QStringLiteral("select total(t.kcsl),total(t.cbjj*t.kcsl) from (select a.kcsl,"
                                       "iif(a.kcsl>0,round(a.kcje/a.kcsl+0.0005,2),ifnull(b.g_jj,0)) as "
                                       "cbjj from "
                                       "(select g_sn,sum(kc_sl) as kcsl,sum(kc_sl*kc_cbj) as kcje from "
                                       "jxc_kcsp") +
                            w.where() +
                            QStringLiteral(" group by g_sn) a,jxc_goods b where a.g_sn=b.g_sn "
                                           "and b.g_jy=0 and b.g_sn<>'00000000') t"),
                        w.params());
        o.kczl = Money::fromVariant(row.value(0));
        o.kczj = Money::fromVariant(row.value(1));
    }

    // Payments to suppliers: the unallocated parts of the payment rows and the
    // amounts paid on the receipts and purchase returns (negative); the payable
    // of both.
    QVariantList row =
        readPaymentRows(db, QStringLiteral("jxc_ghsfk"), QStringLiteral("gf_fkrq"), QStringLiteral("gf_fkje"), period);
    o.ghsds = row.value(0).toLongLong();
    Money paid = Money::fromVariant(row.value(1));
    Money payable;
    row = readHeaderSums(db, QStringLiteral("jxc_jhd"), QStringLiteral("j_jhrq"), QStringLiteral("j_yfje"),
                         QStringLiteral("j_sfje"), period, warehouseSn);
    payable += Money::fromVariant(row.value(0));
    paid += Money::fromVariant(row.value(1));
    row = readHeaderSums(db, QStringLiteral("jxc_thd"), QStringLiteral("th_thrq"), QStringLiteral("th_yfje"),
                         QStringLiteral("th_sfje"), period, warehouseSn);
    payable += Money::fromVariant(row.value(0));
    paid += Money::fromVariant(row.value(1));
    o.yfghs = payable;
    o.sfghs = paid;

    // Receipts from customers, likewise over the sales and customer returns.
    row = readPaymentRows(db, QStringLiteral("jxc_khfk"), QStringLiteral("kf_fkrq"), QStringLiteral("kf_fkje"), period);
    o.khds = row.value(0).toLongLong();
    Money received = Money::fromVariant(row.value(1));
    Money receivable;
    row = readHeaderSums(db, QStringLiteral("jxc_lsxsd"), QStringLiteral("ls_xsrq"), QStringLiteral("ls_yfje"),
                         QStringLiteral("ls_sfje"), period, warehouseSn);
    receivable += Money::fromVariant(row.value(0));
    received += Money::fromVariant(row.value(1));
    row = readHeaderSums(db, QStringLiteral("jxc_xsthd"), QStringLiteral("th_xsrq"), QStringLiteral("th_yfje"),
                         QStringLiteral("th_sfje"), period, warehouseSn);
    receivable += Money::fromVariant(row.value(0));
    received += Money::fromVariant(row.value(1));
    o.yskh = receivable;
    o.sskh = received;

    // Cost, profit and margin of the sales and customer returns in the ledger.
    {
        SqlConditions w;
        w.add(QStringLiteral("(gl_flag='xs' or gl_flag='xt')"));
        w.period(QStringLiteral("gl_kdrq"), period);
        w.equalsIfSet(QStringLiteral("ck_sn"), warehouseSn);
        row =
            db.queryRow(QStringLiteral("select total(gl_lr),total(gl_zje) from jxc_goodslist") + w.where(), w.params());
        o.xslr = Money::fromVariant(row.value(0));
        const Money total = Money::fromVariant(row.value(1));
        o.xscb = total - o.xslr;
        o.xsmll = total.isZero() ? Money() : (o.xslr * Money(100) / total).rounded(2);
    }
    return o;
}

QHash<QString, QString> BusinessOverview::labels() const
{
    QHash<QString, QString> l;
    auto count = [&l](const char* name, qint64 n) { l.insert(QLatin1String(name), QString::number(n)); };
    auto whole = [&l](const char* name, Money m) { l.insert(QLatin1String(name), wholeText(m)); };
    auto amount = [&l](const char* name, Money m) { l.insert(QLatin1String(name), amountText(m)); };
    auto fixed = [&l](const char* name, Money m) { l.insert(QLatin1String(name), m.toFixed(2)); };
    auto fixedAmount = [&l](const char* name, Money m) {
        l.insert(QLatin1String(name), m.toFixed(2) + QStringLiteral("元"));
    };

    count("cgds", cgds);
    whole("cgsl", cgsl);
    amount("cgje", cgje);
    count("cgthds", cgthds);
    whole("cgthsl", cgthsl);
    amount("cgthje", cgthje);
    l.insert(QStringLiteral("cgzsl"), (cgsl - cgthsl).toString());
    fixed("cgzje", cgje - cgthje);

    count("xsds", xsds);
    whole("xssl", xssl);
    amount("xsje", xsje);
    count("xsthds", xsthds);
    whole("xsthsl", xsthsl);
    amount("xsthje", xsthje);
    l.insert(QStringLiteral("xszsl"), (xssl - xsthsl).toString());
    fixed("xszje", xsje - xsthje);

    count("djzs", djzs);
    whole("dczl", dczl);
    whole("drzl", dczl);

    count("bsds", bsds);
    whole("bssl", bssl);
    amount("bsje", bsje);
    count("byds", byds);
    whole("bysl", bysl);
    amount("byje", byje);

    whole("kczl", kczl);
    amount("kczj", kczj);

    count("ghsds", ghsds);
    fixedAmount("yfghs", yfghs);
    fixedAmount("sfghs", sfghs);
    count("khds", khds);
    fixedAmount("yskh", yskh);
    fixedAmount("sskh", sskh);

    amount("xscb", xscb);
    amount("xslr", xslr);
    l.insert(QStringLiteral("xsmll"), xsmll.toString() + QLatin1Char('%'));
    return l;
}

SqlStatement businessDailyList(const DateRange& period)
{
    SqlConditions w;
    w.period(QStringLiteral("yy_rq"), period);
    return {QStringLiteral("select *,iif(yy_xsje<>0,round(yy_xslr*100/yy_xsje,2),0) "
                           "as lrl from jxc_tempyyfx") +
                w.where() + QStringLiteral(" order by id desc"),
            w.params()};
}

SqlStatement businessMonthlyList(const QString& fromMonth, const QString& toMonth)
{
    // The margin over the month's sums, read from a derived table.
    return {QStringLiteral("select t.*,iif(t.xsje<>0,round(t.xslr*100/t.xsje,2),0) as lrl from "
                           "(select js_rq,"
                           "sum(js_sl) as sl,round(sum(js_zje),2) as zje,sum(js_xssl) as xssl,"
                           "round(sum(js_xsje),2) as xsje,sum(js_cgsl) as "
                           "cgsl,round(sum(js_cgje),2) as cgje,"
                           "round(sum(js_xslr),2) as xslr,sum(js_xscb) as xscb from jxc_kcjs "
                           "where js_rq>=? and js_rq<=? group by js_rq) t order by t.js_rq "
                           "desc"),
            {fromMonth, toMonth}};
}
