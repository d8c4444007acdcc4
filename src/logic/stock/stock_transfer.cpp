/*
 * Handles the stock transfer document: lines in jxc_dbsp keyed by the document number, pick rows
 * in jxc_tempspxf owned by an operator, the save, the import settings and the query statements. An
 * operator stages picks, copyStockPicksToTransfer moves them into lines under the number shown,
 * and the lines can be edited. postStockTransfer then writes the header and moves each line's
 * quantity from the out warehouse to the in warehouse at the out warehouse's cost. The query
 * statements share transferConditions, so one filter selects the same documents in every view.
 */
#include "logic/stock/stock_transfer.h"

#include "logic/core/books.h"
#include "logic/core/ledger_books.h"
#include "logic/core/oplog.h"
#include "logic/stock/stock_books.h"

// --- Lines ----------------------------------------------------------------------------

QString transferLinesSql()
{
    // The amount is priced at the sales price g_sj, not at cost. The inner join drops lines whose
    // goods is no longer in jxc_goods.
    return QStringLiteral("select a.id,a.gl_djh,a.g_sn,a.db_sl,a.a_name,b.g_name,b.g_jm,b.dw_name,b.gg_name,"
                          "b.color_name,b.g_sj,round(a.db_sl*b.g_sj,4) as zje "
                          "from jxc_dbsp a,jxc_goods b where a.g_sn=b.g_sn and a.gl_djh=? order by a.id");
}

std::vector<TransferLine> loadTransferLines(Database& db, const QString& number)
{
    std::vector<TransferLine> out;
    QSqlQuery q = db.openSelect(transferLinesSql(), {number});
    while (q.next()) {
        TransferLine l;
        l.id = q.value(0).toLongLong();
        l.goods = q.value(2).toString();
        l.quantity = Money::fromVariant(q.value(3));
        l.goodsName = q.value(5).toString();
        l.shortCode = q.value(6).toString();
        l.unit = q.value(7).toString();
        l.performer = q.value(8).toString();
        l.director = q.value(9).toString();
        l.salesPrice = Money::fromVariant(q.value(10));
        // The amount is recomputed in Money from quantity and price; the rounded zje column is not
        // read.
        l.amount = l.quantity * l.salesPrice;
        out.push_back(l);
    }
    return out;
}

int transferLineCount(Database& db, const QString& number)
{
    // Counts every line of the number, including lines whose goods is missing, which
    // loadTransferLines leaves out.
    return db.queryScalar(QStringLiteral("select count(*) from jxc_dbsp where gl_djh=?"), {number}).toInt();
}

void setTransferLineQuantity(Database& db, qint64 id, Money quantity)
{
    // The quantity is stored as given, with no sign or stock check.
    db.execSql(QStringLiteral("update jxc_dbsp set db_sl=? where id=?"), {quantity.toVariant(), id});
}

void deleteTransferLine(Database& db, qint64 id)
{
    db.execSql(QStringLiteral("delete from jxc_dbsp where id=?"), {id});
}

int deleteTransferLines(Database& db, const QString& number)
{
    return db.execSqlCount(QStringLiteral("delete from jxc_dbsp where gl_djh=?"), {number});
}

void renumberTransferLines(Database& db, const QString& from, const QString& to)
{
    // Only lines move; while the document is unsaved no header carries the old number.
    db.execSql(QStringLiteral("update jxc_dbsp set gl_djh=? where gl_djh=?"), {to, from});
}

// --- Picks ----------------------------------------------------------------------------

std::vector<StockPick> loadStockPicks(Database& db, const QString& operatorName, StockPickKind kind)
{
    std::vector<StockPick> out;
    // stockPickRows keeps one pick kind, so loan picks, stock picks and quotation rows of the same
    // operator never mix.
    QSqlQuery q = db.openSelect(QStringLiteral("select a.id,a.g_sn,a.ts_sl,a.ts_note,b.g_name,b.dw_name,b.gg_name,"
                                               "b.color_name from jxc_tempspxf a,jxc_goods b "
                                               "where a.g_sn=b.g_sn and a.a_name=? and ") +
                                    stockPickRows(kind) + QStringLiteral(" order by a.id"),
                                {textValue(operatorName)});
    while (q.next()) {
        StockPick p;
        p.id = q.value(0).toLongLong();
        p.goods = q.value(1).toString();
        p.quantity = Money::fromVariant(q.value(2));
        p.note = q.value(3).toString();
        p.goodsName = q.value(4).toString();
        p.unit = q.value(5).toString();
        p.performer = q.value(6).toString();
        p.director = q.value(7).toString();
        out.push_back(p);
    }
    return out;
}

qint64 addStockPick(Database& db, const QString& goods, Money quantity, const QString& note,
                    const QString& operatorName, StockPickKind kind)
{
    // Price and amount are stored as 0, ts_dzl marks the kind that stockPickRows later selects,
    // and the note is trimmed.
    db.execSql(QStringLiteral("insert into jxc_tempspxf (g_sn,ts_sl,ts_dj,ts_zje,ts_dzl,ts_note,a_name) "
                              "values (?,?,0,0,?,?,?)"),
               {goods, quantity.toVariant(), kind == StockPickKind::Loan ? 1 : 0, textValue(note.trimmed()),
                textValue(operatorName)});
    return db.lastInsertId();
}

void updateStockPick(Database& db, qint64 id, Money quantity, const QString& note)
{
    // The kind is not touched, so the row stays in the list it was picked for.
    db.execSql(QStringLiteral("update jxc_tempspxf set ts_sl=?,ts_note=? where id=?"),
               {quantity.toVariant(), textValue(note.trimmed()), id});
}

void deleteStockPick(Database& db, qint64 id)
{
    db.execSql(QStringLiteral("delete from jxc_tempspxf where id=?"), {id});
}

int copyStockPicksToTransfer(Database& db, const QString& number, const QString& operatorName)
{
    Transaction tx(db);
    // Only stock-kind rows are copied, in id order, each keeping its quantity, goods and operator
    // under the given number.
    const int n = db.execSqlCount(QStringLiteral("insert into jxc_dbsp (gl_djh,db_sl,g_sn,a_name) "
                                                 "select ?,ts_sl,g_sn,a_name from jxc_tempspxf where a_name=? and ") +
                                      stockPickRows(StockPickKind::Stock) + QStringLiteral(" order by id"),
                                  {number, textValue(operatorName)});
    // All of the operator's rows are then deleted, loan and quotation rows too. The shared
    // transaction makes the copy and the clearing commit together.
    clearOperatorPickList(db, operatorName);
    tx.commit();
    return n;
}

// --- Save -----------------------------------------------------------------------------

QString transferNoStockRowText(const QString& goodsName, const QString& goodsSn)
{
    // The refusal text names the goods and its code; a goods missing from the catalogue shows an
    // empty name.
    return QStringLiteral("商品“") + goodsName + QStringLiteral("(") + goodsSn +
           QStringLiteral(")”在调出仓库中没有库存记录，不能调拨！");
}

TransferResult postStockTransfer(Database& db, const StockTransfer& t)
{
    Transaction tx(db);
    // Runs inside the transaction, before any read, so a number already saved is refused with
    // nothing written.
    refuseSecondPosting(db, "jxc_kcdbd", "gl_djh", t.number);
    // Out and in warehouse must differ.
    if (t.outWarehouseSn == t.inWarehouseSn)
        throw DbError(QStringLiteral("调出仓库与调入仓库不能相同！"));

    // Every line, goods or not, in line order: each is posted, also one whose goods has
    // since been removed from the catalogue.
    struct Line {
        QString goods;
        Money quantity;
        QString name;
        Money cost;
    };
    std::vector<Line> lines;
    {
        // The left join keeps lines whose goods has left the catalogue; their name reads empty.
        QSqlQuery q = db.openSelect(QStringLiteral("select a.g_sn,a.db_sl,b.g_name from jxc_dbsp a "
                                                   "left join jxc_goods b on a.g_sn=b.g_sn "
                                                   "where a.gl_djh=? order by a.id"),
                                    {t.number});
        while (q.next())
            lines.push_back({q.value(0).toString(), Money::fromVariant(q.value(1)), q.value(2).toString(), Money()});
    }
    // The out warehouse's cost is what travels with the goods; a goods it has never held
    // has none, so the transfer is refused before anything is written.
    for (Line& l : lines) {
        // This pass runs before the snapshot and the header insert, so a refusal throws out of the
        // transaction with nothing written.
        const std::optional<Money> cost = warehouseStockCost(db, t.outWarehouseSn, l.goods);
        if (!cost)
            throw DbError(transferNoStockRowText(l.name, l.goods));
        l.cost = *cost;
    }

    const QString day = documentDayText(t.date);
    const QString month = documentMonthText(t.date);
    // The month snapshot comes before any stock statement of the save.
    ensureMonthlyStockSnapshot(db, month);

    db.execSql(QStringLiteral("insert into jxc_kcdbd (gl_djh,ck_out,ck_in,db_dbrq,u_sn,db_note,a_name) "
                              "values (?,?,?,?,?,?,?)"),
               {t.number, textValue(t.outWarehouseSn), textValue(t.inWarehouseSn), day, textValue(t.handlerSn),
                textValue(t.note), textValue(t.operatorName)});

    for (const Line& l : lines) {
        // Two lines of one goods move one after the other; the cost is read afresh, so
        // the second line carries the row's cost as the first left it (costs do not change).
        const Money cost = warehouseStockCost(db, t.outWarehouseSn, l.goods).value_or(l.cost);
        // For example 3 units at 2.50 give 7.50, taken off the out warehouse's month row and added
        // to the in warehouse's.
        const Money value = l.quantity * cost;
        // No stock level is checked, so kc_sl of the out row may go below zero.
        moveWarehouseStock(db, t.outWarehouseSn, l.goods, -l.quantity, cost);
        moveMonthStock(db, month, t.outWarehouseSn, -l.quantity, -value);
        // An existing in row keeps its own cost, and a new one takes the out warehouse's cost. The
        // goods total g_kc is not moved because the total over all warehouses is unchanged.
        moveWarehouseStock(db, t.inWarehouseSn, l.goods, l.quantity, cost);
        moveMonthStock(db, month, t.inWarehouseSn, l.quantity, value);
    }

    // The count is of lines, so two lines of one goods count twice.
    writeLog(db, QStringLiteral("增加库存调拨单") + t.number + QStringLiteral("，共") + QString::number(lines.size()) +
                     QStringLiteral("种商品"),
             t.operatorName);
    tx.commit();
    return {t.number, int(lines.size())};
}

// --- Import ---------------------------------------------------------------------------

DocImportKind transferImportKind()
{
    using namespace docimport;
    // Cell indexes of the unit and spec texts in a row, compared with the catalogue's unit and
    // spec.
    constexpr int UnitCell = 2;
    constexpr int SpecCell = 3;
    DocImportKind k;
    k.cells = {0, 1, -1, 5};
    // Rows without a code or a name are skipped.
    k.skip = [](const DocImportRow& r) { return r.code.isEmpty() || r.name.isEmpty(); };
    const DocImportRule unitDiffers{
        [](const DocImportRow& r) { return r.found && r.text(UnitCell) != r.unit; }, QStringLiteral("单位不一致"),
        DocImportWarning};
    const DocImportRule specDiffers{
        [](const DocImportRow& r) { return r.found && r.text(SpecCell) != r.spec; },
        QStringLiteral("规格型号位不一致"), DocImportWarning};
    // A different unit or spec only warns; the other rules come from docimport.
    k.rules = {unitDiffers,        specDiffers,      nameDiffers(),          goodsMissing(),
               quantityEmpty(),    quantityNotANumber(), quantityNotWhole(), quantityNotPositive()};
    k.statusColumn = DocImportKind::StatusColumn::Dzl;
    // Rows with warnings are imported as well as good ones.
    k.importedStatuses = {DocImportGood, DocImportWarning};
    k.target.table = QStringLiteral("jxc_dbsp");
    k.target.numberColumn = QStringLiteral("gl_djh");
    // Each staged ts_sl becomes db_sl, and g_sn is copied as it is.
    k.target.columns = {{QStringLiteral("db_sl"), QStringLiteral("ts_sl")}, {QStringLiteral("g_sn"), QStringLiteral("g_sn")}};
    k.target.stagedOperator = false;
    k.operatorRowsOnly = true;
    return k;
}

// --- Query ----------------------------------------------------------------------------

namespace {
SqlConditions transferConditions(const TransferFilter& f)
{
    SqlConditions w;
    // Both dates are inclusive as text, and each empty warehouse or handler filter adds no
    // condition.
    w.add(QStringLiteral("a.db_dbrq>=? and a.db_dbrq<=?"), {f.period.fromText(), f.period.toText()})
        .equalsIfSet(QStringLiteral("a.ck_out"), f.outWarehouseSn)
        .equalsIfSet(QStringLiteral("a.ck_in"), f.inWarehouseSn)
        .equalsIfSet(QStringLiteral("a.u_sn"), f.handlerSn);
    return w;
}

// Header columns joined with the names of both warehouses and the handler.
const QString HeaderNamesFrom = QStringLiteral(
    " from jxc_kcdbd a join jxc_ckxx c1 on a.ck_out=c1.ck_sn join jxc_ckxx c2 on a.ck_in=c2.ck_sn "
    "join jxc_user u on a.u_sn=u.u_sn");
} // namespace

SqlStatement transferDocumentsQuery(const TransferFilter& f)
{
    const SqlConditions w = transferConditions(f);
    // Newest document first, by id.
    return {QStringLiteral("select a.id,a.gl_djh,a.ck_out,a.ck_in,a.db_dbrq,a.u_sn,a.db_note,a.a_name,"
                           "c1.ck_name as dcck,c2.ck_name as drck,u.u_name") +
                HeaderNamesFrom + w.where() + QStringLiteral(" order by a.id desc"),
            w.params()};
}

SqlStatement transferDocumentLinesQuery(const QString& number)
{
    return {QStringLiteral("select a.id,a.g_sn,b.g_name,a.db_sl,b.dw_name,b.gg_name,b.color_name "
                           "from jxc_dbsp a,jxc_goods b where a.g_sn=b.g_sn and a.gl_djh=? order by a.id"),
            {number}};
}

SqlStatement transferSummaryQuery(const TransferFilter& f)
{
    const SqlConditions w = transferConditions(f);
    // Quantities are summed per goods over the lines of the filtered documents; the join to
    // jxc_goods drops goods no longer in the catalogue.
    return {QStringLiteral("select s.g_sn,b.g_name,s.sl,b.dw_name,b.gg_name,b.color_name,b.g_bz from "
                           "(select d.g_sn,sum(d.db_sl) as sl from jxc_dbsp d join jxc_kcdbd a "
                           "on d.gl_djh=a.gl_djh") +
                w.where() +
                QStringLiteral(" group by d.g_sn) s join jxc_goods b on s.g_sn=b.g_sn order by s.g_sn"),
            w.params()};
}

SqlStatement transferSummaryLinesQuery(const TransferFilter& f, const QString& goodsSn)
{
    SqlConditions w = transferConditions(f);
    // The same filter plus the goods, so these lines add up to that goods' summary row.
    w.add(QStringLiteral("d.g_sn=?"), {goodsSn});
    return {QStringLiteral("select d.id,a.gl_djh,a.db_dbrq,d.g_sn,d.db_sl,a.db_note,a.a_name,"
                           "c1.ck_name as dcck,c2.ck_name as drck,u.u_name from jxc_dbsp d "
                           "join jxc_kcdbd a on d.gl_djh=a.gl_djh join jxc_ckxx c1 on a.ck_out=c1.ck_sn "
                           "join jxc_ckxx c2 on a.ck_in=c2.ck_sn join jxc_user u on a.u_sn=u.u_sn") +
                w.where() + QStringLiteral(" order by a.id desc,d.id"),
            w.params()};
}

SqlStatement transferDetailQuery(const TransferFilter& f)
{
    const SqlConditions w = transferConditions(f);
    // One row per line with both warehouse names and the handler, newest document first and line
    // order within it.
    return {QStringLiteral("select d.id,a.db_dbrq,a.gl_djh,d.g_sn,b.g_name,c1.ck_name as dcck,c2.ck_name as drck,"
                           "d.db_sl,u.u_name,a.a_name,a.db_note from jxc_dbsp d "
                           "join jxc_kcdbd a on d.gl_djh=a.gl_djh join jxc_goods b on d.g_sn=b.g_sn "
                           "join jxc_ckxx c1 on a.ck_out=c1.ck_sn join jxc_ckxx c2 on a.ck_in=c2.ck_sn "
                           "join jxc_user u on a.u_sn=u.u_sn") +
                w.where() + QStringLiteral(" order by a.id desc,d.id"),
            w.params()};
}
