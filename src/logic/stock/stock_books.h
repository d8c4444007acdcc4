#pragma once

// logic/stock — the stock documents (transfer, loss and overflow, stocktake correction,
// split and bundle, opening stock) below their windows. They touch no journal and no
// partner: they move warehouse stock, the goods totals and the month's per-warehouse
// row, and some append an expenses and income entry. The steps here are composed by
// each document's save inside its one transaction, after ensureMonthlyStockSnapshot
// for the document's month and before the log line:
//
//     Transaction tx(db);
//     ensureMonthlyStockSnapshot(db, month);          // before any stock statement
//     insert the header ...
//     const Money cost = requireStockCost(db, outWh, goods, goodsName);
//     moveWarehouseStock(db, outWh, goods, -q, cost);
//     moveMonthStock(db, month, outWh, -q, -(q * cost));
//     writeLog(db, ...);
//     tx.commit();

#include "logic/base/money.h"
#include "logic/core/database.h"

#include <QString>
#include <optional>

// The cost kc_cbj of the goods' stock row in the warehouse; nullopt when there is no row.
std::optional<Money> warehouseStockCost(Database& db, const QString& warehouseSn, const QString& goodsSn);

// Warehouse stock: kc_sl moves by the delta on the existing row (its cost stays); without
// a row one is inserted with the delta as quantity, the given cost and nothing sold.
void moveWarehouseStock(Database& db, const QString& warehouseSn, const QString& goodsSn, Money quantityDelta,
                        Money newRowCost);

// The goods total g_kc over all warehouses moves by the delta.
void moveGoodsStock(Database& db, const QString& goodsSn, Money quantityDelta);

// The month's row ("yyyy-MM") of the warehouse in jxc_kcjs: js_sl and js_zje move by the
// deltas. A warehouse without a row of the month changes nothing.
void moveMonthStock(Database& db, const QString& month, const QString& warehouseSn, Money quantityDelta,
                    Money valueDelta);

// One entry of the expenses and income book jxc_yyfy.
struct ExpenseBookRow {
    QString date;          // fy_rq "yyyy-MM-dd"
    QString kind;          // fy_lx, the expense or income kind
    Money amount;          // fy_je
    QString handlerSn;     // u_sn
    QString note;          // fy_note
    QString operatorName;  // a_name
    QString source;        // fy_sc, the document or routine that made it
};
void addExpenseEntry(Database& db, const ExpenseBookRow& entry);

// The pick list of the stock pickers and imports holds the operator's own rows: they
// list, copy and empty only the rows stamped with the operator.
void clearOperatorPickList(Database& db, const QString& operatorName);

// The pickers that keep the operator's rows share one table; each kind of pick tells its own
// rows by what it writes, and lists and copies only those, so a pick another window left
// unconfirmed never reaches its document: the stock goods picker (transfer, loss and
// overflow) stages a quantity with rate 0, the loan goods picker a quantity with rate 1,
// the quotation dialogs a price without quantity. Conditions on jxc_tempspxf's own columns.
enum class StockPickKind { Stock, Loan };
QString stockPickRows(StockPickKind kind);
inline const QString QuotationPickRows = QStringLiteral("ts_sl is null");
