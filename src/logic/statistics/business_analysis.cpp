/*
 * Computes the business overview for a period and optional warehouse, renders its figures as label
 * texts, and builds the statements of the daily and monthly business lists. readBusinessOverview
 * reads each document kind through readDocFigures, driven by a DocKindTables row of table and
 * column names; it then reads the current stock, the payment rows through readPayments, which
 * folds in the document amounts already read, and the ledger's sales profit, filling one
 * BusinessOverview. labels() turns those fields into texts keyed by the same names, each with its
 * own format. The reads are single-row aggregates using SQLite's total(), which gives 0 over no
 * rows.
 */
#include "logic/statistics/business_analysis.h"

#include "logic/base/formats.h"

namespace {

// A document kind of the overview: header H with its date D and warehouse W, its payable
// and paid amounts ('' none), lines L joined on K, the summed quantity Q and amount A ('' none).
struct DocKindTables {
    // These names are spliced straight into SQL text; an empty string marks a column the kind
    // lacks, which totalOf turns into a literal 0.
    const char* header;
    const char* date;
    const char* warehouse;
    const char* payable;
    const char* paid;
    const char* lines;
    // One name serves both tables, so the lines and the header must share the joining column's
    // name.
    const char* link;
    const char* quantity;
    const char* amount;
};

// Receipts join lines to header on j_sn; every other kind uses gl_djh.
constexpr DocKindTables ReceiptTables {"jxc_jhd", "j_jhrq", "ck_sn", "j_yfje", "j_sfje",
                                       "jxc_jhsp", "j_sn", "jh_sl", "jh_zje"};
constexpr DocKindTables PurchaseReturnTables {"jxc_thd", "th_thrq", "ck_sn", "th_yfje", "th_sfje",
                                              "jxc_thsp", "gl_djh", "th_sl", "th_zje"};
constexpr DocKindTables SaleTables {"jxc_lsxsd", "ls_xsrq", "ck_sn", "ls_yfje", "ls_sfje",
                                    "jxc_lsxssp", "gl_djh", "ls_sl", "ls_zje"};
constexpr DocKindTables SalesReturnTables {"jxc_xsthd", "th_xsrq", "ck_sn", "th_yfje", "th_sfje",
                                           "jxc_xsthsp", "gl_djh", "th_sl", "th_zje"};
// Transfers have no payable, paid or amount, and their warehouse column is ck_out, so a warehouse
// filter counts a transfer under the warehouse it leaves.
constexpr DocKindTables TransferTables {"jxc_kcdbd", "db_dbrq", "ck_out", "", "", "jxc_dbsp", "gl_djh", "db_sl", ""};
constexpr DocKindTables LossTables {"jxc_bsd", "bs_bsrq", "ck_sn", "", "", "jxc_bssp", "gl_djh", "bs_sl", "bs_zje"};
constexpr DocKindTables OverflowTables {"jxc_byd", "by_byrq", "ck_sn", "", "", "jxc_bysp", "gl_djh", "by_sl", "by_zje"};

// The partners' payment rows: their unallocated parts count as paid, with what was paid on
// the documents they settle.
struct PaymentSide {
    const char* table;
    const char* date;
    const char* amount;
};

// Only a table, a date and an amount: payment rows can be limited by period but not by warehouse.
constexpr PaymentSide SupplierPayments {"jxc_ghsfk", "gf_fkrq", "gf_fkje"};
constexpr PaymentSide CustomerReceipts {"jxc_khfk", "kf_fkrq", "kf_fkje"};

struct DocFigures {
    qint64 count = 0;
    Money quantity;
    Money amount;
    Money payable;
    Money paid;
};

// total(column) of the table aliased as `alias`, or 0 for a kind without the column.
QString totalOf(const char* alias, const char* column)
{
    // The first character decides, so an empty column name yields 0 and every kind's select keeps
    // the same column positions for the value(n) reads.
    return *column ? QStringLiteral("total(%1.%2)").arg(QLatin1String(alias), QLatin1String(column))
                   : QStringLiteral("0");
}

// The headers of the period (their count and their payable and paid amounts) and the sums
// over their lines, each table read once.
DocFigures readDocFigures(Database& db, const DocKindTables& t, const DateRange& period, const QString& warehouseSn)
{
    // One condition set on alias b serves both queries below, so headers and lines are limited by
    // the same header date and warehouse.
    SqlConditions w;
    w.period(QStringLiteral("b.") + QLatin1String(t.date), period);
    w.equalsIfSet(QStringLiteral("b.") + QLatin1String(t.warehouse), warehouseSn);
    DocFigures f;
    // Positions 0, 1 and 2 are the header count, payable total and paid total; kinds without
    // payable or paid read 0 there.
    const QVariantList headers = db.queryRow(QStringLiteral("select count(*),") + totalOf("b", t.payable) +
                                                 QLatin1Char(',') + totalOf("b", t.paid) + QStringLiteral(" from ") +
                                                 QLatin1String(t.header) + QStringLiteral(" b") + w.where(),
                                             w.params());
    f.count = headers.value(0).toLongLong();
    f.payable = Money::fromVariant(headers.value(1));
    f.paid = Money::fromVariant(headers.value(2));
    // Lines carry no date or warehouse of their own, so they are joined to their header and the
    // header conditions are appended after the join condition, with the same parameters.
    const QVariantList lines =
        db.queryRow(QStringLiteral("select ") + totalOf("a", t.quantity) + QLatin1Char(',') + totalOf("a", t.amount) +
                        QStringLiteral(" from ") + QLatin1String(t.lines) + QStringLiteral(" a,") +
                        QLatin1String(t.header) + QStringLiteral(" b where a.") + QLatin1String(t.link) +
                        QStringLiteral("=b.") + QLatin1String(t.link) + w.andText(),
                    w.params());
    f.quantity = Money::fromVariant(lines.value(0));
    f.amount = Money::fromVariant(lines.value(1));
    return f;
}

struct PaymentFigures {
    qint64 count = 0;
    Money payable;
    Money paid;
};

// The count and unallocated sum of the period's payment rows (every warehouse), and the
// payable and paid amounts of the documents read before.
PaymentFigures readPayments(Database& db, const PaymentSide& side, const DocFigures (&documents)[2],
                            const DateRange& period)
{
    SqlConditions w;
    // Only the period applies; payment rows of every warehouse are counted whatever warehouse the
    // documents were read for.
    w.period(QLatin1String(side.date), period);
    const QVariantList row =
        db.queryRow(QStringLiteral("select count(*),total(") + QLatin1String(side.amount) + QStringLiteral(") from ") +
                        QLatin1String(side.table) + w.where(),
                    w.params());
    PaymentFigures p;
    p.count = row.value(0).toLongLong();
    // paid starts as the unallocated payment sum and then gains each document kind's paid amount:
    // payments 100, receipts payable 600 paid 500, purchase returns payable -60 paid -50 give
    // payable 540 and paid 550.
    p.paid = Money::fromVariant(row.value(1));
    for (const DocFigures& d : documents) {
        p.payable += d.payable;
        p.paid += d.paid;
    }
    return p;
}

// An amount as the grids round it, in its shortest form: the ledger keeps till lines to the
// ten-thousandth (39.90 x 0.95 = 37.905), the sheet shows 37.91元.
QString amountText(Money m)
{
    return formatCents(m) + QStringLiteral("元");
}

QString wholeText(Money m)
{
    // Quantities are shown rounded to whole units.
    return QString::number(m.roundedToUnits());
}

} // namespace

BusinessOverview readBusinessOverview(Database& db, const DateRange& period, const QString& warehouseSn)
{
    BusinessOverview o;
    // Index 0 is the forward kind and 1 its return; readPayments takes exactly this two-element
    // array.
    const DocFigures bought[2] = {readDocFigures(db, ReceiptTables, period, warehouseSn),
                                  readDocFigures(db, PurchaseReturnTables, period, warehouseSn)};
    o.cgds = bought[0].count, o.cgsl = bought[0].quantity, o.cgje = bought[0].amount;
    o.cgthds = bought[1].count, o.cgthsl = bought[1].quantity, o.cgthje = bought[1].amount;
    const DocFigures sold[2] = {readDocFigures(db, SaleTables, period, warehouseSn),
                                readDocFigures(db, SalesReturnTables, period, warehouseSn)};
    o.xsds = sold[0].count, o.xssl = sold[0].quantity, o.xsje = sold[0].amount;
    o.xsthds = sold[1].count, o.xsthsl = sold[1].quantity, o.xsthje = sold[1].amount;
    // f is reused for kinds whose figures are not needed later; for transfers only the count and
    // quantity are kept.
    DocFigures f = readDocFigures(db, TransferTables, period, warehouseSn);
    o.djzs = f.count, o.dczl = f.quantity;
    f = readDocFigures(db, LossTables, period, warehouseSn);
    o.bsds = f.count, o.bssl = f.quantity, o.bsje = f.amount;
    f = readDocFigures(db, OverflowTables, period, warehouseSn);
    o.byds = f.count, o.bysl = f.quantity, o.byje = f.amount;

    // The current stock: the unit cost and the value per goods over the summed
    // stock rows.
    {
        SqlConditions w;
        // The warehouse condition is applied inside the per-goods grouping, so with a warehouse
        // the stock and unit cost come only from its rows.
        w.equalsIfSet(QStringLiteral("ck_sn"), warehouseSn);
        // Per goods, the unit cost is stock value over quantity rounded to cents, with +0.0005
        // pushing halves up (3 units worth 10.00 give 3.33, valued 9.99); when summed stock is 0
        // or below it is g_jj, or 0 without one. Goods with g_jy nonzero and the discount goods
        // '00000000' are left out.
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

    // Payments to suppliers over the receipts and purchase returns (whose paid amounts are
    // negative), receipts from customers over the sales and customer returns.
    const PaymentFigures toSuppliers = readPayments(db, SupplierPayments, bought, period);
    // The supplier figures combine the payment rows with the receipt and purchase return amounts
    // read above.
    o.ghsds = toSuppliers.count, o.yfghs = toSuppliers.payable, o.sfghs = toSuppliers.paid;
    const PaymentFigures fromCustomers = readPayments(db, CustomerReceipts, sold, period);
    o.khds = fromCustomers.count, o.yskh = fromCustomers.payable, o.sskh = fromCustomers.paid;

    // Cost, profit and margin of the sales and customer returns in the ledger.
    {
        SqlConditions w;
        // Sale rows and customer return rows of the ledger are summed together for the period and
        // warehouse.
        w.add(QStringLiteral("(gl_flag='xs' or gl_flag='xt')"));
        w.period(QStringLiteral("gl_kdrq"), period);
        w.equalsIfSet(QStringLiteral("ck_sn"), warehouseSn);
        const QVariantList row =
            db.queryRow(QStringLiteral("select total(gl_lr),total(gl_zje) from jxc_goodslist") + w.where(), w.params());
        o.xslr = Money::fromVariant(row.value(0));
        const Money total = Money::fromVariant(row.value(1));
        // Cost is derived, not read: ledger amount 1000 with profit 250 gives cost 750 and margin
        // 25.00.
        o.xscb = total - o.xslr;
        // A zero total leaves the margin a default Money, so no division by zero is attempted.
        o.xsmll = total.isZero() ? Money() : (o.xslr * Money(100) / total).rounded(2);
    }
    return o;
}

QHash<QString, QString> BusinessOverview::labels() const
{
    QHash<QString, QString> l;
    // Each helper fixes a format: a plain integer, whole units, shortest cents with 元, two fixed
    // decimals, or two fixed decimals with 元.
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
    // The net purchase quantity is shown in cents form, unlike the gross quantities, which are
    // shown as whole units.
    l.insert(QStringLiteral("cgzsl"), formatCents(cgsl - cgthsl));
    fixed("cgzje", cgje - cgthje);

    count("xsds", xsds);
    whole("xssl", xssl);
    amount("xsje", xsje);
    count("xsthds", xsthds);
    whole("xsthsl", xsthsl);
    amount("xsthje", xsthje);
    l.insert(QStringLiteral("xszsl"), formatCents(xssl - xsthsl));
    fixed("xszje", xsje - xsthje);

    count("djzs", djzs);
    whole("dczl", dczl);
    // The inbound total is shown as the outbound one, both taken from the same transfer lines.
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
    // The margin is already rounded to two decimals in readBusinessOverview and is shown with a
    // percent sign.
    l.insert(QStringLiteral("xsmll"), xsmll.toString() + QLatin1Char('%'));
    return l;
}

SqlStatement businessDailyList(const DateRange& period)
{
    SqlConditions w;
    w.period(QStringLiteral("yy_rq"), period);
    // The margin is computed per day row, 0 where the day's sales amount is 0; rows come newest
    // first by id.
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
