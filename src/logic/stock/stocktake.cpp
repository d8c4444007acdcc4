/*
 * Implements the stocktake sheets kept in jxc_kcpd: "PD" numbers from a timestamp, line edits, the
 * list queries and the correction. Each query is returned as SQL text plus bound values, built
 * from SqlConditions or inList, and placeholders are positional, so values must be appended in the
 * order their marks appear. applyStocktake reads the pending difference table, takes every month
 * snapshot before any stock is moved, then moves the warehouse row, the goods total and the month
 * row per result row, and finally marks the lines applied, all in one transaction.
 */
#include "logic/stock/stocktake.h"

#include "logic/core/books.h"
#include "logic/core/ledger_books.h"
#include "logic/core/textservice.h"
#include "logic/stock/stock_books.h"

#include <QSet>
#include <vector>

namespace {

// "(?,?,...)" for the numbers, whose values are appended to params. An empty list gives
// "(null)", which matches nothing.
QString inList(const QStringList& numbers, SqlParams& params)
{
    if (numbers.isEmpty())
        return QStringLiteral("(null)");
    QStringList marks;
    for (const QString& n : numbers) {
        marks << QStringLiteral("?");
        // Values are appended after whatever params already holds, so the caller must call this
        // exactly where the list falls in the SQL text.
        params << n;
    }
    return QLatin1Char('(') + marks.join(QLatin1Char(',')) + QLatin1Char(')');
}

void addFilter(SqlConditions& w, const StocktakeFilter& f)
{
    // The date condition is added only when both ends are valid; a range with one open end filters
    // nothing.
    if (f.period.from.isValid() && f.period.to.isValid())
        w.add(QStringLiteral("a.pd_rq>=? and a.pd_rq<=?"), {f.period.fromText(), f.period.toText()});
    w.equalsIfSet(QStringLiteral("a.ck_sn"), f.warehouseSn);
    w.equalsIfSet(QStringLiteral("a.a_name"), f.operatorName);
}

} // namespace

// --- Sheet numbers --------------------------------------------------------------------

QString stocktakeNumberAt(const QDateTime& moment)
{
    // The year has two digits and the time resolves only to seconds, so two sheets opened in the
    // same second would share a number.
    return QStringLiteral("PD") + moment.toString(QStringLiteral("yyMMddhhmmss"));
}

QString nextFreeStocktakeNumber(Database& db, const QDateTime& moment)
{
    QDateTime at = moment;
    // Probes one second at a time until no jxc_kcpd line carries the number; a number whose sheet
    // was deleted becomes free again.
    for (;;) {
        const QString number = stocktakeNumberAt(at);
        if (!db.exists(QStringLiteral("select 1 from jxc_kcpd where gl_djh=? limit 1"), {number}))
            return number;
        at = at.addSecs(1);
    }
}

// --- Sheet lines ----------------------------------------------------------------------

QString stocktakeNoteText(const QString& typed)
{
    return sanitizeTextKeepOperators(typed.trimmed());
}

AddedStocktakeLine addStocktakeLine(Database& db, const StocktakeLineEntry& l, bool newSheet)
{
    Transaction tx(db);
    QString number = l.number;
    // Only the first line of a new sheet is checked; later lines of an existing sheet must reuse
    // its number, which then already exists.
    if (newSheet && db.exists(QStringLiteral("select 1 from jxc_kcpd where gl_djh=? limit 1"), {number})) {
        // Another sheet took the number since the dialog opened: take the next free one.
        const QDateTime at = QDateTime::fromString(QStringLiteral("20") + number.mid(2), QStringLiteral("yyyyMMddhhmmss"));
        number = nextFreeStocktakeNumber(db, at.isValid() ? at : QDateTime::currentDateTime());
    }
    // pd_status is written as 0, so every new line starts pending; kc_sl keeps the book quantity
    // of this moment and is never rewritten.
    db.execSql(QStringLiteral("insert into jxc_kcpd (gl_djh,g_sn,pd_sl,ck_sn,pd_rq,kc_sl,pd_status,pd_note,a_name) "
                              "values (?,?,?,?,?,?,0,?,?)"),
               {number, l.goods, l.counted.toVariant(), textValue(l.warehouseSn), textValue(l.date),
                l.book.toVariant(), textValue(l.note), textValue(l.operatorName)});
    const qint64 id = db.lastInsertId();
    tx.commit();
    return {id, number};
}

void updateStocktakeLine(Database& db, qint64 id, Money counted, const std::optional<QString>& note)
{
    if (note)
        db.execSql(QStringLiteral("update jxc_kcpd set pd_sl=?,pd_note=? where id=?"),
                   {counted.toVariant(), textValue(*note), id});
    else
        db.execSql(QStringLiteral("update jxc_kcpd set pd_sl=? where id=?"), {counted.toVariant(), id});
}

void deleteStocktakeLine(Database& db, qint64 id)
{
    db.execSql(QStringLiteral("delete from jxc_kcpd where id=?"), {id});
}

int deleteStocktakeSheet(Database& db, const QString& number)
{
    // Applied lines are deleted too; the count is the number of rows removed.
    return db.execSqlCount(QStringLiteral("delete from jxc_kcpd where gl_djh=?"), {number});
}

// --- Lists ----------------------------------------------------------------------------

SqlStatement pendingSheetsQuery(const StocktakeFilter& f)
{
    SqlConditions w;
    // The join drops lines whose warehouse no longer exists; the header columns use max() over the
    // sheet's lines, so differing values across lines yield one of them.
    w.add(QStringLiteral("a.ck_sn=b.ck_sn and a.pd_status=0"));
    addFilter(w, f);
    return {QStringLiteral("select a.gl_djh,max(a.pd_rq) as rq,max(b.ck_name) as ckname,max(a.a_name) as aname,"
                           "count(*) as djsl,sum(a.pd_sl) as pdsl,max(a.pd_note) as dnote "
                           "from jxc_kcpd a,jxc_ckxx b") +
                w.where() + QStringLiteral(" group by a.gl_djh order by a.gl_djh"),
            w.params()};
}

SqlStatement sheetLinesQuery(const QString& number)
{
    // Inner joins with goods and class hide lines whose goods or class is gone.
    return {QStringLiteral("select a.id,a.gl_djh,a.g_sn,a.pd_sl,a.kc_sl,b.g_name,b.dw_name,b.gg_name,b.g_sccs,"
                           "c.gc_name from jxc_kcpd a,jxc_goods b,jxc_goodsclass c "
                           "where a.g_sn=b.g_sn and b.gc_sn=c.gc_sn and a.gl_djh=? order by a.id"),
            {number}};
}

SqlStatement entryLinesQuery(const QString& number)
{
    return {QStringLiteral("select a.id,a.g_sn,a.kc_sl,a.pd_sl,b.g_name,b.dw_name from jxc_kcpd a,jxc_goods b "
                           "where a.g_sn=b.g_sn and b.g_jy=0 and b.g_sn<>'00000000' and a.gl_djh=? order by a.id"),
            {number}};
}

SqlStatement entryGoodsQuery(const QString& warehouseSn, const QString& number, const QString& classSn)
{
    // The sheet number comes first because its placeholder sits in the subquery, before the
    // warehouse condition.
    SqlParams params{number, warehouseSn};
    QString sql = QStringLiteral(
        "select a.g_sn,a.g_name,a.g_jm,a.dw_name,a.gg_name,b.kc_sl,p.g_sn as gsn from jxc_goods a "
        "join jxc_kcsp b on a.g_sn=b.g_sn "
        "left join (select distinct g_sn from jxc_kcpd where gl_djh=?) p on p.g_sn=a.g_sn "
        "where a.g_jy=0 and a.g_sn<>'00000000' and b.ck_sn=?");
    // Only a null string skips the class filter; an empty but non-null string still adds gc_sn=''.
    if (!classSn.isNull()) {
        sql += QStringLiteral(" and a.gc_sn=?");
        params << classSn;
    }
    return {sql + QStringLiteral(" order by a.g_sn"), params};
}

SqlStatement stocktakeHistoryQuery(const StocktakeFilter& f)
{
    SqlConditions w;
    w.add(QStringLiteral("a.pd_status<>0"));
    addFilter(w, f);
    return {QStringLiteral("select a.id,a.gl_djh,a.pd_rq,a.g_sn,a.pd_sl,a.kc_sl,round(a.pd_sl-a.kc_sl,4) as cysl,"
                           "a.ck_sn,a.a_name,a.pd_note,b.g_name,b.dw_name,b.gg_name,c.ck_name,d.gc_name "
                           "from jxc_kcpd a join jxc_goods b on a.g_sn=b.g_sn join jxc_ckxx c on a.ck_sn=c.ck_sn "
                           "join jxc_goodsclass d on b.gc_sn=d.gc_sn") +
                w.where() + QStringLiteral(" order by a.gl_djh,a.id"),
            w.params()};
}

// --- Correction -----------------------------------------------------------------------

SqlStatement chosenLinesQuery(const QStringList& numbers)
{
    SqlParams params;
    const QString in = inList(numbers, params);
    return {QStringLiteral("select a.id,a.pd_sl,a.g_sn,a.gl_djh,b.g_name,b.dw_name,b.gg_name,c.ck_name "
                           "from jxc_kcpd a,jxc_goods b,jxc_ckxx c "
                           "where a.g_sn=b.g_sn and a.ck_sn=c.ck_sn and a.gl_djh in ") +
                in + QStringLiteral(" order by a.id"),
            params};
}

SqlStatement uncountedStockQuery(const QStringList& numbers)
{
    SqlParams params;
    const QString in = inList(numbers, params);
    // The left join with "p.g_sn is null" keeps stock rows that no chosen line counts; an empty
    // list yields every stock row of enabled goods.
    return {QStringLiteral("select a.g_sn,a.g_name,a.dw_name,a.gg_name,b.kc_sl,c.ck_name,b.ck_sn "
                           "from jxc_goods a join jxc_kcsp b on a.g_sn=b.g_sn join jxc_ckxx c on b.ck_sn=c.ck_sn "
                           "left join (select distinct g_sn,ck_sn from jxc_kcpd where gl_djh in ") +
                in +
                QStringLiteral(") p on p.g_sn=b.g_sn and p.ck_sn=b.ck_sn "
                               "where a.g_jy=0 and a.g_sn<>'00000000' and p.g_sn is null order by a.g_sn,b.ck_sn"),
            params};
}

SqlStatement stocktakeDifferenceQuery(const QStringList& numbers, bool pendingOnly)
{
    SqlParams params;
    const QString in = inList(numbers, params);
    // The status filter goes on both the outer line and the later-line test, so an already applied
    // later count cannot hide a pending earlier one.
    const QString status = pendingOnly ? QStringLiteral(" and a.pd_status=0") : QString();
    const QString laterStatus = pendingOnly ? QStringLiteral(" and z.pd_status=0") : QString();
    QString sql = QStringLiteral(
                      "select a.g_sn,b.g_name,b.dw_name,b.gg_name,a.pd_sl,s.kc_sl,round(a.pd_sl-s.kc_sl,4) as cysl,"
                      "c.ck_name,a.ck_sn,a.id,a.gl_djh,a.pd_rq "
                      "from jxc_kcpd a join jxc_goods b on a.g_sn=b.g_sn join jxc_ckxx c on a.ck_sn=c.ck_sn "
                      "join jxc_kcsp s on s.g_sn=a.g_sn and s.ck_sn=a.ck_sn where a.gl_djh in ") +
                  in + status;
    // A later count of the same goods in the same warehouse on the chosen sheets wins.
    SqlParams later;
    // The numbers appear a second time in the subquery, so they get their own marks, whose values
    // follow the outer ones.
    const QString laterIn = inList(numbers, later);
    params << later;
    // "Later" compares gl_djh as text, then id: a line with id 3 on the greater number beats id 5
    // on the smaller. The join with jxc_kcsp leaves out goods without a stock row in the
    // warehouse.
    sql += QStringLiteral(" and not exists (select 1 from jxc_kcpd z where z.gl_djh in ") + laterIn + laterStatus +
           QStringLiteral(" and z.g_sn=a.g_sn and z.ck_sn=a.ck_sn "
                          "and (z.gl_djh>a.gl_djh or (z.gl_djh=a.gl_djh and z.id>a.id))) order by a.g_sn,a.ck_sn");
    return {sql, params};
}

StocktakeCorrection applyStocktake(Database& db, const QStringList& numbers)
{
    Transaction tx(db);
    struct Row {
        QString goods;
        QString warehouse;
        Money counted;
        QString month;
    };
    std::vector<Row> rows;
    QStringList months;
    {
        const SqlStatement s = stocktakeDifferenceQuery(numbers, true);
        QSqlQuery q = db.openSelect(s.sql, s.params);
        while (q.next()) {
            // Columns by position: 0 g_sn, 8 ck_sn, 4 pd_sl, 11 pd_rq; left(7) turns "yyyy-MM-dd"
            // into the month key "yyyy-MM" of the line's own date.
            Row r{q.value(0).toString(), q.value(8).toString(), Money::fromVariant(q.value(4)),
                  q.value(11).toString().left(7)};
            if (!months.contains(r.month))
                months << r.month;
            rows.push_back(r);
        }
    }
    // Every month's snapshot is taken before the first stock statement, so it holds the
    // stock as it was before the correction.
    for (const QString& month : months)
        ensureMonthlyStockSnapshot(db, month);

    for (const Row& r : rows) {
        // The stock is reread rather than taken from the difference table; counted 8 against stock
        // 10 gives change -2, valued at -2 x cost.
        const QVariantList stock = db.queryRow(
            QStringLiteral("select kc_sl,kc_cbj from jxc_kcsp where g_sn=? and ck_sn=?"), {r.goods, r.warehouse});
        const Money change = r.counted - Money::fromVariant(stock.value(0));
        QVariant cost = stock.value(1);
        // A null or empty kc_cbj falls back to the goods' g_jj.
        if (cost.isNull() || cost.toString().isEmpty())
            cost = db.queryValue(QStringLiteral("select g_jj from jxc_goods where g_sn=?"), {r.goods});
        const Money unitCost = Money::fromVariant(cost);
        moveWarehouseStock(db, r.warehouse, r.goods, change, unitCost);
        moveGoodsStock(db, r.goods, change);
        moveMonthStock(db, r.month, r.warehouse, change, change * unitCost);
    }

    // The status value goes first because its placeholder precedes the in list.
    SqlParams params{bitValue(true)};
    const QString in = inList(numbers, params);
    // Every pending line on the chosen sheets with goods, warehouse and stock row is marked,
    // including counts superseded by a later one, so lines can exceed the stock row count.
    const int lines = db.execSqlCount(
        QStringLiteral("update jxc_kcpd set pd_status=? where pd_status=0 and gl_djh in ") + in +
            QStringLiteral(" and exists (select 1 from jxc_kcsp s where s.g_sn=jxc_kcpd.g_sn and s.ck_sn=jxc_kcpd.ck_sn)"
                           " and exists (select 1 from jxc_goods b where b.g_sn=jxc_kcpd.g_sn)"
                           " and exists (select 1 from jxc_ckxx c where c.ck_sn=jxc_kcpd.ck_sn)"),
        params);
    tx.commit();
    // stockRows is the number of difference rows moved, not of distinct rows changed in value.
    return {int(rows.size()), lines};
}
