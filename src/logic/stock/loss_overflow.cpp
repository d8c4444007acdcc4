/*
 * Stores, previews, posts and queries loss and overflow reports, the two kinds sharing every
 * statement: SQL is written once with %1, %2 and %3 placeholders and withTables fills in the
 * kind's prefix, lines table and header table. Lines are written under a number while the report
 * is open, by copying picks or editing one line. The preview and the post read them back through
 * loadLossOverflowLines, and the post turns them into a header, stock moves and at most one book
 * entry. The query statements share reportConditions, so the documents, summary and detail tabs
 * filter the same reports.
 */
#include "logic/stock/loss_overflow.h"

#include "logic/core/books.h"
#include "logic/core/ledger_books.h"
#include "logic/core/oplog.h"
#include "logic/stock/stock_books.h"

LossOverflowTables lossOverflowTables(DocKind kind)
{
    if (kind == DocKind::Overflow)
        return {QStringLiteral("jxc_byd"), QStringLiteral("jxc_bysp"), QStringLiteral("by"),
                QStringLiteral("by_byrq"), QStringLiteral("BY")};
    return {QStringLiteral("jxc_bsd"), QStringLiteral("jxc_bssp"), QStringLiteral("bs"), QStringLiteral("bs_bsrq"),
            QStringLiteral("BS")};
}

QString stocktakeReportNote(DocKind kind)
{
    return kind == DocKind::Overflow ? QStringLiteral("盘点库存报溢") : QStringLiteral("盘点库存报损");
}

namespace {

bool isOverflow(DocKind kind)
{
    return kind == DocKind::Overflow;
}

// Fills %1 with the column prefix, %2 with the lines table and %3 with the header table.
QString withTables(const QString& sql, DocKind kind)
{
    const LossOverflowTables t = lossOverflowTables(kind);
    // Each placeholder is replaced wherever it occurs, and the table names hold no %, so an
    // earlier replacement cannot create a later placeholder.
    return QString(sql)
        .replace(QLatin1String("%1"), t.prefix)
        .replace(QLatin1String("%2"), t.lines)
        .replace(QLatin1String("%3"), t.header);
}

} // namespace

// --- Lines ----------------------------------------------------------------------------

QString lossOverflowLinesSql(DocKind kind)
{
    // The column order is fixed: loadLossOverflowLines reads these by position (0 to 5, 7 and 12),
    // so a new column must go at the end or the indices must move with it.
    return withTables(QStringLiteral("select a.id,a.g_sn,a.%1_sl as sl,a.%1_dj as dj,a.%1_zje as zje,"
                                     "a.%1_note as dnote,a.a_name,b.g_name,b.g_jm,b.dw_name,b.gg_name,"
                                     "b.color_name,b.g_kc from %2 a,jxc_goods b "
                                     "where a.g_sn=b.g_sn and a.gl_djh=? order by a.id"),
                      kind);
}

std::vector<LossOverflowLine> loadLossOverflowLines(Database& db, DocKind kind, const QString& number)
{
    std::vector<LossOverflowLine> out;
    QSqlQuery q = db.openSelect(lossOverflowLinesSql(kind), {number});
    while (q.next()) {
        LossOverflowLine l;
        l.id = q.value(0).toLongLong();
        l.goods = q.value(1).toString();
        l.quantity = Money::fromVariant(q.value(2));
        l.price = Money::fromVariant(q.value(3));
        l.amount = Money::fromVariant(q.value(4));
        l.note = q.value(5).toString();
        l.goodsName = q.value(7).toString();
        l.goodsStock = Money::fromVariant(q.value(12));
        out.push_back(l);
    }
    return out;
}

int lossOverflowLineCount(Database& db, DocKind kind, const QString& number)
{
    return db.queryScalar(withTables(QStringLiteral("select count(*) from %2 where gl_djh=?"), kind), {number})
        .toInt();
}

void updateLossOverflowLine(Database& db, DocKind kind, qint64 id, Money quantity, const QString& note)
{
    // The price is read from the stored line in the same transaction as the write, so the amount
    // is that price times the new quantity: price 2.5 and quantity 4 store 10.
    Transaction tx(db);
    const Money price =
        Money::fromVariant(db.queryScalar(withTables(QStringLiteral("select %1_dj from %2 where id=?"), kind), {id}));
    db.execSql(withTables(QStringLiteral("update %2 set %1_sl=?,%1_note=?,%1_zje=? where id=?"), kind),
               {quantity.toVariant(), textValue(note.trimmed()), (price * quantity).toVariant(), id});
    tx.commit();
}

void deleteLossOverflowLine(Database& db, DocKind kind, qint64 id)
{
    db.execSql(withTables(QStringLiteral("delete from %2 where id=?"), kind), {id});
}

int deleteLossOverflowLines(Database& db, DocKind kind, const QString& number)
{
    // Returns how many lines were removed, 0 when the number had none.
    return db.execSqlCount(withTables(QStringLiteral("delete from %2 where gl_djh=?"), kind), {number});
}

void renumberLossOverflowLines(Database& db, DocKind kind, const QString& from, const QString& to)
{
    // Only the lines table is changed; no header row is touched.
    db.execSql(withTables(QStringLiteral("update %2 set gl_djh=? where gl_djh=?"), kind), {to, from});
}

int copyStockPicksToLossOverflow(Database& db, DocKind kind, const QString& number, const QString& operatorName)
{
    // One transaction covers the read, the inserts and the clearing of the picks, and commit comes
    // only after all three.
    Transaction tx(db);
    struct Pick {
        QString goods;
        Money quantity;
        QString note;
        QString op;
        Money price;
    };
    std::vector<Pick> picks;
    {
        // The price is the goods' g_jj at copy time; the join drops picks whose goods row is gone,
        // and stockPickRows limits the rows to the StockPickKind::Stock picks.
        QSqlQuery q = db.openSelect(QStringLiteral("select a.g_sn,a.ts_sl,a.ts_note,a.a_name,b.g_jj "
                                                   "from jxc_tempspxf a,jxc_goods b "
                                                   "where a.g_sn=b.g_sn and a.a_name=? and ") +
                                        stockPickRows(StockPickKind::Stock) + QStringLiteral(" order by a.id"),
                                    {textValue(operatorName)});
        while (q.next())
            picks.push_back({q.value(0).toString(), Money::fromVariant(q.value(1)), q.value(2).toString(),
                             q.value(3).toString(), Money::fromVariant(q.value(4))});
    }
    const QString insert = withTables(
        QStringLiteral("insert into %2 (gl_djh,g_sn,%1_sl,%1_dj,%1_zje,%1_note,a_name) values (?,?,?,?,?,?,?)"), kind);
    for (const Pick& p : picks)
        db.execSql(insert, {number, p.goods, p.quantity.toVariant(), p.price.toVariant(),
                            (p.price * p.quantity).toVariant(), textValue(p.note), textValue(p.op)});
    clearOperatorPickList(db, operatorName);
    tx.commit();
    return int(picks.size());
}

// --- Preview --------------------------------------------------------------------------

Money writeLossOverflowPreview(Database& db, DocKind kind, const QString& number)
{
    Transaction tx(db);
    // The preview table is emptied without a condition, so it holds the rows of one preview at a
    // time.
    db.execSql(QStringLiteral("delete from jxc_cfsptmp"));
    for (const LossOverflowLine& l : loadLossOverflowLines(db, kind, number)) {
        // Worked: g_kc 10 and quantity 3 give 7 for a loss and 13 for an overflow; the total over
        // all warehouses is used, not the report's warehouse.
        const Money after = isOverflow(kind) ? l.goodsStock + l.quantity : l.goodsStock - l.quantity;
        db.execSql(QStringLiteral("insert into jxc_cfsptmp (g_sn,g_name,tmp_cksl,tmp_ckje,tmp_currkc,tmp_kc) "
                                  "values (?,?,?,?,?,?)"),
                   {l.goods, textValue(l.goodsName), l.quantity.toVariant(), l.price.toVariant(),
                    l.goodsStock.toVariant(), after.toVariant()});
    }
    // The total reads the lines table directly, so lines whose goods row is gone count here though
    // they got no preview row; SQLite's total() gives 0.0 rather than null when there are none.
    const Money total = Money::fromVariant(db.queryScalar(
        withTables(QStringLiteral("select total(%1_zje) from %2 where gl_djh=?"), kind), {number}));
    tx.commit();
    return total;
}

QString lossOverflowPreviewSql()
{
    return QStringLiteral("select id,g_sn,g_name,tmp_cksl,tmp_ckje,tmp_currkc,tmp_kc from jxc_cfsptmp order by id");
}

// --- Save -----------------------------------------------------------------------------

LossOverflowResult postLossOverflow(Database& db, const LossOverflowReport& r)
{
    const LossOverflowTables t = lossOverflowTables(r.kind);
    const bool overflow = isOverflow(r.kind);
    Transaction tx(db);
    // The check is given the header table and its gl_djh column: lines already exist under the
    // number before saving, and only the header row marks the report as saved.
    refuseSecondPosting(db, t.header.toLatin1().constData(), "gl_djh", r.number);
    const std::vector<LossOverflowLine> lines = loadLossOverflowLines(db, r.kind, r.number);
    if (lines.empty())
        throw DbError(QStringLiteral("请选择商品！"));

    const QString day = documentDayText(r.date);
    const QString month = documentMonthText(r.date);
    ensureMonthlyStockSnapshot(db, month);

    db.execSql(withTables(QStringLiteral("insert into %3 (gl_djh,ck_sn,") + t.dateColumn +
                              QStringLiteral(",%1_note,u_sn,a_name) values (?,?,?,?,?,?)"),
                          r.kind),
               {r.number, textValue(r.warehouseSn), day, textValue(r.note), textValue(r.handlerSn),
                textValue(r.operatorName)});

    Money sum;
    for (const LossOverflowLine& l : lines) {
        // Loss lines move stock down and overflow lines up: quantity 3 becomes -3 for a loss and
        // +3 for an overflow, applied alike to the warehouse row, the goods total and the month
        // row.
        const Money q = overflow ? l.quantity : -l.quantity;
        moveWarehouseStock(db, r.warehouseSn, l.goods, q, l.price);
        moveGoodsStock(db, l.goods, q);
        // The month's value moves at the warehouse's average cost, read after the move.
        const Money cost = warehouseStockCost(db, r.warehouseSn, l.goods).value_or(Money());
        // Worked: q -3 and an average cost of 2 afterwards move the month row by -3 in quantity
        // and -6 in value.
        moveMonthStock(db, month, r.warehouseSn, q, q * cost);
        // The sum is of the stored line amounts at their own prices, not of the month's cost
        // value.
        sum = sum + l.amount;
    }

    LossOverflowResult result{r.number, int(lines.size()), sum, false};
    // A sum of 0 writes no entry, and entryWritten stays false.
    if (!sum.isZero()) {
        ExpenseBookRow e;
        e.date = day;
        e.kind = overflow ? QStringLiteral("商品报溢收入") : QStringLiteral("商品报损支出");
        // The loss entry carries minus the sum: lines worth 15 book -15 under 费用, an overflow's
        // book +15 under 收入.
        e.amount = overflow ? sum : -sum;
        e.handlerSn = r.handlerSn;
        e.note = (overflow ? QStringLiteral("报溢单") : QStringLiteral("报损单")) + r.number +
                 QStringLiteral("成本差额");
        e.operatorName = r.operatorName;
        e.source = overflow ? QStringLiteral("收入") : QStringLiteral("费用");
        addExpenseEntry(db, e);
        result.entryWritten = true;
    }

    // The count in the log is the number of lines, which the message calls kinds of goods.
    writeLog(db, (overflow ? QStringLiteral("增加商品报溢单") : QStringLiteral("增加商品报损单")) + r.number +
                     QStringLiteral("，共") + QString::number(lines.size()) + QStringLiteral("种商品"),
             r.operatorName);
    tx.commit();
    return result;
}

// --- Query ----------------------------------------------------------------------------

namespace {

// Every condition names the header as alias a, so each query using them must join the header under
// that alias; the parameters come as the period, then the warehouse and handler when set, then the
// note.
SqlConditions reportConditions(const LossOverflowFilter& f)
{
    const LossOverflowTables t = lossOverflowTables(f.kind);
    const QString note = QStringLiteral("a.") + t.prefix + QStringLiteral("_note");
    SqlConditions w;
    w.add(QStringLiteral("a.%1>=? and a.%1<=?").arg(t.dateColumn), {f.period.fromText(), f.period.toText()})
        .equalsIfSet(QStringLiteral("a.ck_sn"), f.warehouseSn)
        .equalsIfSet(QStringLiteral("a.u_sn"), f.handlerSn);
    // The else branch tests is null first because a null note compared with <> gives null, which
    // would drop reports saved without a note.
    if (f.stocktakeOnly)
        w.add(note + QStringLiteral("=?"), {stocktakeReportNote(f.kind)});
    else
        w.add(QStringLiteral("(%1 is null or %1<>?)").arg(note), {stocktakeReportNote(f.kind)});
    return w;
}

} // namespace

SqlStatement lossOverflowDocumentsQuery(const LossOverflowFilter& f)
{
    const LossOverflowTables t = lossOverflowTables(f.kind);
    const SqlConditions w = reportConditions(f);
    return {withTables(QStringLiteral("select a.id,a.gl_djh,a.") + t.dateColumn +
                           QStringLiteral(" as rq,a.ck_sn,a.u_sn,a.%1_note as note,a.a_name,c.ck_name,u.u_name "
                                          "from %3 a join jxc_ckxx c on a.ck_sn=c.ck_sn "
                                          "join jxc_user u on a.u_sn=u.u_sn"),
                       f.kind) +
                w.where() + QStringLiteral(" order by a.gl_djh desc"),
            w.params()};
}

SqlStatement lossOverflowDocumentLinesQuery(DocKind kind, const QString& number)
{
    return {withTables(QStringLiteral("select a.id,a.g_sn,b.g_name,c.gc_name,a.%1_sl as sl,a.%1_dj as dj,"
                                      "a.%1_zje as zje,b.dw_name,b.gg_name,b.color_name,a.%1_note as dnote "
                                      "from %2 a join jxc_goods b on a.g_sn=b.g_sn "
                                      "join jxc_goodsclass c on b.gc_sn=c.gc_sn where a.gl_djh=? order by a.id"),
                       kind),
            {number}};
}

SqlStatement lossOverflowSummaryQuery(const LossOverflowFilter& f)
{
    const SqlConditions w = reportConditions(f);
    // The subquery sums per goods over the lines joined to headers that pass the filter; the outer
    // join to jxc_goods then drops goods no longer present.
    return {withTables(QStringLiteral("select s.g_sn,b.g_name,s.sl,b.dw_name,b.gg_name,b.color_name,b.g_bz from "
                                      "(select d.g_sn,sum(d.%1_sl) as sl from %2 d join %3 a on d.gl_djh=a.gl_djh"),
                       f.kind) +
                w.where() +
                QStringLiteral(" group by d.g_sn) s join jxc_goods b on s.g_sn=b.g_sn order by s.g_sn"),
            w.params()};
}

SqlStatement lossOverflowSummaryLinesQuery(const LossOverflowFilter& f, const QString& goodsSn)
{
    const LossOverflowTables t = lossOverflowTables(f.kind);
    SqlConditions w = reportConditions(f);
    // Added after the shared conditions, so its parameter goes last.
    w.add(QStringLiteral("d.g_sn=?"), {goodsSn});
    return {withTables(QStringLiteral("select d.id,a.") + t.dateColumn +
                           QStringLiteral(" as rq,a.gl_djh,d.g_sn,d.%1_sl as sl,d.%1_dj as dj,d.%1_zje as zje,"
                                          "d.%1_note as dnote,a.a_name,c.ck_name,u.u_name,a.%1_note as note "
                                          "from %2 d join %3 a on d.gl_djh=a.gl_djh "
                                          "join jxc_ckxx c on a.ck_sn=c.ck_sn join jxc_user u on a.u_sn=u.u_sn"),
                       f.kind) +
                w.where() + QStringLiteral(" order by a.id desc,d.id"),
            w.params()};
}

// Unlike the document lines query, no class join is made, so a line whose goods has no valid class
// still shows here.
SqlStatement lossOverflowDetailQuery(const LossOverflowFilter& f)
{
    const LossOverflowTables t = lossOverflowTables(f.kind);
    const SqlConditions w = reportConditions(f);
    return {withTables(QStringLiteral("select d.id,a.") + t.dateColumn +
                           QStringLiteral(" as rq,a.gl_djh,a.a_name,d.g_sn,d.%1_sl as sl,d.%1_note as dnote,"
                                          "b.g_name,c.ck_name,u.u_name,a.%1_note as note "
                                          "from %2 d join %3 a on d.gl_djh=a.gl_djh "
                                          "join jxc_goods b on d.g_sn=b.g_sn "
                                          "join jxc_ckxx c on a.ck_sn=c.ck_sn join jxc_user u on a.u_sn=u.u_sn"),
                       f.kind) +
                w.where() + QStringLiteral(" order by a.gl_djh desc,d.id"),
            w.params()};
}
