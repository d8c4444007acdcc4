/*
 * Thin steps that the stock document saves compose. Each step turns one kind of stock movement
 * into a call on the shared ledger helpers (findStockRow, moveStock, moveGoods, addMonthlyTotals)
 * with only the relevant figures set. The file also holds the expense insert and the conditions
 * that tell the pick kinds apart.
 */
#include "logic/stock/stock_books.h"

#include "logic/core/ledger_books.h"

std::optional<Money> warehouseStockCost(Database& db, const QString& warehouseSn, const QString& goodsSn)
{
    const std::optional<StockRow> row = findStockRow(db, warehouseSn, goodsSn);
    // No row gives nullopt; the transfer save treats that as a refusal before anything is written.
    if (!row)
        return std::nullopt;
    return row->cost;
}

void moveWarehouseStock(Database& db, const QString& warehouseSn, const QString& goodsSn, Money quantityDelta,
                        Money newRowCost)
{
    moveStock(db, warehouseSn, goodsSn, quantityDelta, Money(), newRowCost);
}

void moveGoodsStock(Database& db, const QString& goodsSn, Money quantityDelta)
{
    // Only stockDelta is set; every other GoodsMove field keeps its default.
    GoodsMove m;
    m.goods = goodsSn;
    m.stockDelta = quantityDelta;
    moveGoods(db, m);
}

void moveMonthStock(Database& db, const QString& month, const QString& warehouseSn, Money quantityDelta,
                    Money valueDelta)
{
    // Only the stock quantity and value are set; the purchase and sales figures of the month row
    // keep their defaults.
    MonthlyTotalsDelta d;
    d.stockQuantity = quantityDelta;
    d.stockValue = valueDelta;
    addMonthlyTotals(db, month, warehouseSn, d);
}

void addExpenseEntry(Database& db, const ExpenseBookRow& e)
{
    requireTransaction(db, "addExpenseEntry");
    db.execSql(QStringLiteral("insert into jxc_yyfy (fy_rq,fy_lx,fy_je,u_sn,fy_note,a_name,fy_sc) "
                              "values (?,?,?,?,?,?,?)"),
               {textValue(e.date), textValue(e.kind), e.amount.toVariant(), textValue(e.handlerSn), textValue(e.note),
                textValue(e.operatorName), textValue(e.source)});
}

QString stockPickRows(StockPickKind kind)
{
    // Loan picks are stamped ts_dzl=1 and stock picks 0, and both need a quantity, which keeps
    // quotation rows (ts_sl null) out of either list.
    return kind == StockPickKind::Loan ? QStringLiteral("ts_dzl=1 and ts_sl is not null")
                                       : QStringLiteral("ts_dzl=0 and ts_sl is not null");
}

void clearOperatorPickList(Database& db, const QString& operatorName)
{
    // Deletes every row of the operator, of any pick kind, not only the rows of one kind.
    db.execSql(QStringLiteral("delete from jxc_tempspxf where a_name=?"), {textValue(operatorName)});
}
