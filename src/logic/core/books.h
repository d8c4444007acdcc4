#pragma once

#include "logic/core/database.h"
#include "logic/base/money.h"

#include <QString>
#include <optional>

// The shared books that documents keep up to date: the day's and month's total
// rows, employees' document counters, cash and bank balances, partner balances,
// the pick list, the supplier's opening payable, special prices and held till sales.
// Each routine runs inside the caller's transaction; those of several statements
// take a Transaction guard of their own, which nests as a savepoint.

// Makes sure jxc_tempyyfx has the row of the day ("yyyy-MM-dd"), all totals 0.
void ensureDailyAnalysisRow(Database& db, const QString& day);

// Makes sure jxc_kcjs has the month's rows ("yyyy-MM"): when the month has no row,
// one per warehouse, its stock quantity and value taken from the current stock
// (sum of kc_sl and of kc_sl x kc_cbj), whichever month it is called for. A month
// with rows is left alone, even when a warehouse was added since.
void ensureMonthlyStockSnapshot(Database& db, const QString& month);

// Adds 1 to the employee's purchase (u_cgpl) or sales (u_xspl) document count.
void countPurchase(Database& db, const QString& employeeSn);
void countSale(Database& db, const QString& employeeSn);

// Moves the balance of the cash or bank account of that name: kind "cg" subtracts
// the amount, "xs" adds it, any other kind changes nothing. An unknown name changes nothing.
void updateBankBalance(Database& db, const QString& accountName, Money amount, const QString& kind);

// A partner's balance figures.
struct PartnerBalance {
    Money payable;            // documents' payable sums (+0.0005, two decimals)
    Money paid;               // documents' paid sums and unallocated real payments (likewise)
    std::optional<Money> outstanding;   // the running balance; nullopt when the column is NULL
};

// The figures of a supplier (outstanding = -ghs_lwje, the amount owed to it) or a
// customer (outstanding = kh_lwje); nullopt when no partner has the code.
std::optional<PartnerBalance> supplierBalance(Database& db, const QString& supplierSn);
std::optional<PartnerBalance> customerBalance(Database& db, const QString& customerSn);

// Set BalancePayable, BalancePaid and BalanceOutstanding (texts) from the figures.
// An unknown partner keeps the previous figures; the result tells whether it was found.
bool loadSupplierBalance(Database& db, const QString& supplierSn);
bool loadCustomerBalance(Database& db, const QString& customerSn);

// Empties the pick list jxc_tempspxf: every row, whichever operator's.
void clearPickList(Database& db);

// Writes the supplier's opening-payable row in jxc_ghsfk (gf_fkfs "期初应付"):
// updates it when there is one (no other row of the supplier changes), else inserts
// it with the next "GF" number and the default handler. The amount is stored as
// given (the supplier dialogs pass minus the entered payable).
void setSupplierOpeningPayable(Database& db, const QString& supplierSn, Money amount, const QString& note);

// Ends the special prices limited in time whose last day g_js is before today.
void expireSpecialPrices(Database& db);

// Deletes the till sales held ("gd") on earlier days, with their lines, when the
// setting OptPosKeepTodayHolds is on.
void purgeHeldPosOrders(Database& db);
