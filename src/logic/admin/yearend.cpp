/*
 * Totals one calendar year of documents and closes it. A document belongs to a year when the first
 * four characters of its date text equal the year. yearEndTotals counts the headers and sums
 * header amounts and line columns. closeYear runs inside one transaction: it refuses a year
 * already in jxc_nj, writes the totals row, and then deletes the year's lines, documents and
 * jxc_goodslist rows. yearEndTotals unpacks ClosedTables by position, so the order of that array
 * matters.
 */
#include "logic/admin/yearend.h"

#include <QSqlQuery>

#include <tuple>

namespace {

// A document table with its date column and, when it has lines, the line table, the line's
// quantity (and amount) column and the column that links a line to its document.
struct YearTable {
    const char* header;
    const char* dateColumn;
    const char* lines;
    // A column with the same name in both the header and line tables; the join in lineSum and the
    // delete subquery in closeYear both match on it.
    const char* link;
};

// The deletes, in their order: a line table first, then its documents.
const YearTable ClosedTables[] = {
    {"jxc_jhd", "j_jhrq", "jxc_jhsp", "j_sn"},     {"jxc_thd", "th_thrq", "jxc_thsp", "gl_djh"},
    {"jxc_lsxsd", "ls_xsrq", "jxc_lsxssp", "gl_djh"}, {"jxc_xsthd", "th_xsrq", "jxc_xsthsp", "gl_djh"},
    {"jxc_kcdbd", "db_dbrq", "jxc_dbsp", "gl_djh"},  {"jxc_bsd", "bs_bsrq", "jxc_bssp", "gl_djh"},
    {"jxc_byd", "by_byrq", "jxc_bysp", "gl_djh"},
};

// Year test as a text prefix: "2023-05-01" and "2023-05-01 10:00:00" both give "2023". The year is
// bound through the single placeholder.
QString inYear(const QString& column)
{
    return QStringLiteral("substr(%1,1,4)=?").arg(column);
}

// Count and sum of a document table's rows of the year.
std::pair<int, Money> documents(Database& db, const QString& table, const QString& dateColumn,
                                const QString& amount, const QString& year)
{
    // The amount expression is spliced in as SQL text, for example "-1*th_yfje". An empty
    // expression becomes total(0), so only the count matters. total() gives 0.0, not NULL, when no
    // row matches.
    QSqlQuery q = db.openSelect(QStringLiteral("select count(*),total(%1) from %2 where %3")
                                    .arg(amount.isEmpty() ? QStringLiteral("0") : amount, table, inYear(dateColumn)),
                                {year});
    // An aggregate without group by always returns one row, so the result of next() is not
    // checked.
    q.next();
    return {q.value(0).toInt(), Money::fromVariant(q.value(1))};
}

// Sum of a line column over the lines of the year's documents.
Money lineSum(Database& db, const YearTable& t, const QString& column, const QString& year)
{
    // Lines are joined to their headers through the link column and filtered by the header's date.
    // A line whose document is missing is not counted.
    return Money::fromVariant(db.queryValue(QStringLiteral("select total(a.%1) from %2 a,%3 b where a.%4=b.%4 and %5")
                                                .arg(column, QString::fromLatin1(t.lines), QString::fromLatin1(t.header),
                                                     QString::fromLatin1(t.link),
                                                     inYear(QStringLiteral("b.") + QString::fromLatin1(t.dateColumn))),
                                            {year}));
}

} // namespace

YearEndTotals yearEndTotals(Database& db, int year)
{
    const QString y = QString::number(year);
    YearEndTotals t;
    // The structured binding needs exactly seven names, in the same order as ClosedTables. Adding
    // or removing an entry there stops this line from compiling.
    const auto& [jhd, thd, lsxsd, xsthd, kcdbd, bsd, byd] = ClosedTables;
    std::tie(t.cgds, t.cgje) = documents(db, "jxc_jhd", "j_jhrq", "j_yfje", y);
    t.cgsl = lineSum(db, jhd, "jh_sl", y);
    std::tie(t.cgthds, t.cgthje) = documents(db, "jxc_thd", "th_thrq", "-1*th_yfje", y);
    t.cgthsl = lineSum(db, thd, "th_sl", y);
    std::tie(t.xsds, t.xsje) = documents(db, "jxc_lsxsd", "ls_xsrq", "ls_yfje", y);
    t.xssl = lineSum(db, lsxsd, "ls_sl", y);
    std::tie(t.xsthds, t.xsthje) = documents(db, "jxc_xsthd", "th_xsrq", "-1*th_yfje", y);
    t.xsthsl = lineSum(db, xsthd, "th_sl", y);
    // Transfers have no amount column, so only the count is kept.
    t.dbds = documents(db, "jxc_kcdbd", "db_dbrq", {}, y).first;
    t.dbsl = lineSum(db, kcdbd, "db_sl", y);
    t.bsds = documents(db, "jxc_bsd", "bs_bsrq", {}, y).first;
    t.bssl = lineSum(db, bsd, "bs_sl", y);
    t.bsje = lineSum(db, bsd, "bs_zje", y);
    t.byds = documents(db, "jxc_byd", "by_byrq", {}, y).first;
    t.bysl = lineSum(db, byd, "by_sl", y);
    t.byje = lineSum(db, byd, "by_zje", y);
    return t;
}

bool isYearClosed(Database& db, int year)
{
    // nj_year is compared with the year as text.
    return db.queryValue(QStringLiteral("select count(*) from jxc_nj where nj_year=?"), {QString::number(year)})
               .toInt() > 0;
}

QString yearClosedText(int year)
{
    return QString::number(year) + QStringLiteral("年已经结算过了，不能重复结算！");
}

YearEndTotals closeYear(Database& db, int year, const QDate& today)
{
    const QString y = QString::number(year);
    Transaction tx(db);
    // The check runs inside the same transaction as the insert below, so checking and writing form
    // one unit.
    if (isYearClosed(db, year))
        throw DbError(yearClosedText(year));
    // The totals must be read before the deletes below; read afterwards, every figure would be
    // zero.
    const YearEndTotals t = yearEndTotals(db, year);
    db.execSql(QStringLiteral("insert into jxc_nj (nj_year,nj_jsrq,nj_cgds,nj_cgje,nj_cgsl,nj_cgthds,nj_cgthje,"
                              "nj_cgthsl,nj_xsds,nj_xsje,nj_xssl,nj_xsthds,nj_xsthje,nj_xsthsl,nj_dbds,nj_dbsl,nj_bsds,"
                              "nj_bssl,nj_bsje,nj_byds,nj_bysl,nj_byje) "
                              "values (?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?)"),
               {y, today.toString(QStringLiteral("yyyy-MM-dd")), t.cgds, t.cgje.toVariant(), t.cgsl.toVariant(),
                t.cgthds, t.cgthje.toVariant(), t.cgthsl.toVariant(), t.xsds, t.xsje.toVariant(), t.xssl.toVariant(),
                t.xsthds, t.xsthje.toVariant(), t.xsthsl.toVariant(), t.dbds, t.dbsl.toVariant(), t.bsds,
                t.bssl.toVariant(), t.bsje.toVariant(), t.byds, t.bysl.toVariant(), t.byje.toVariant()});
    for (const YearTable& d : ClosedTables) {
        const QString header = QString::fromLatin1(d.header);
        const QString link = QString::fromLatin1(d.link);
        const QString where = inYear(QString::fromLatin1(d.dateColumn));
        // Lines are deleted first, because the subquery finds them through their header rows. If
        // the headers went first, the lines would no longer match and would remain.
        db.execSql(QStringLiteral("delete from %1 where %2 in (select %2 from %3 where %4)")
                       .arg(QString::fromLatin1(d.lines), link, header, where),
                   {y});
        db.execSql(QStringLiteral("delete from %1 where %2").arg(header, where), {y});
    }
    // Goods movement ledger rows are selected by their own date column, gl_kdrq, not through any
    // document.
    db.execSql(QStringLiteral("delete from jxc_goodslist where ") + inYear(QStringLiteral("gl_kdrq")), {y});
    // An exception thrown before this point skips the commit, so no row is written or deleted.
    tx.commit();
    return t;
}
