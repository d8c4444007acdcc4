#pragma once

#include "logic/core/database.h"
#include "logic/base/money.h"

#include <QString>
#include <optional>

// One-value look-ups that many windows use.

// The default handler: the nameless employee ("no handler", seed "100001") of lowest
// id, else the employee of lowest id; '' when there is none.
QString getDefaultHandlerSn(Database& db);
QString getDefaultHandlerName(Database& db);
// The default supplier: the lowest-id supplier flagged default and not forbidden,
// else the lowest-id supplier not forbidden; '' when every supplier is forbidden.
QString getDefaultSupplierSn(Database& db);
QString getDefaultSupplierName(Database& db);
// The default customer, by the same rule.
QString getDefaultCustomerSn(Database& db);
QString getDefaultCustomerName(Database& db);
// The default warehouse's name: the lowest-id warehouse flagged default, else the
// lowest-id warehouse.
QString getDefaultWarehouseName(Database& db);

// True when "select field from table <where>" gives a non-empty value in its first
// row (a row whose field is NULL or '' counts as absent). The where text is a
// complete clause from code with "?" placeholders ("where js_rq=?") or empty; its
// values come in params.
bool recordExists(Database& db, const QString& table, const QString& field, const QString& where = {},
                  const SqlParams& params = {});

// The unit price of the goods' most recently stored sales line; nullopt when the
// goods was never sold.
std::optional<Money> getLastSalePrice(Database& db, const QString& goodsSn);

// The goods' quantity in the warehouse; without a stock row there, the goods' total
// stock; found in neither, 0.
Money getStockInWarehouse(Database& db, const QString& warehouseSn, const QString& goodsSn);

// Scope "all": the goods' total stock; any other scope: its quantity in the warehouse.
// 0 when there is none.
Money getStockQuantity(Database& db, const QString& warehouseSn, const QString& goodsSn, const QString& scope);

// The database column an Excel column caption maps to in the import of a table; ''
// when the caption is not mapped.
QString getImportFieldId(Database& db, const QString& caption, const QString& tableName);

// Open the data module's shared lists of suppliers (Q_Ghsxx) and customers (Q_Khxx)
// that are not forbidden, by id.
void openSuppliers();
void openCustomers();
