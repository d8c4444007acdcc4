#pragma once

// The financial reports: what each partner owes or is owed with the documents behind it,
// the income statement of a period beside the cumulative figures, the balance sheet on a
// day, and the figures of the finance charts. They only read the books; a statement or a
// pie is written as the operator's rows of the staging table jxc_tempspxf (g_sn the row
// code, ts_note the caption, ts_zje the amount, ts_dj the period amount), replacing that
// operator's earlier rows in one transaction, and listed in the text order of the codes.
//
// Row codes: three digits for the main and total rows ("100" [收入类], "101", "102", "200",
// ...); a per-type or per-account row is its group's code followed by a counter of fixed
// width (at least two digits, "10201"), so that a tenth type still sorts in its place.
// Sums of no rows are 0; amounts are combined as Money.

#include "logic/base/money.h"
#include "logic/core/database.h"
#include "logic/core/datepresets.h"
#include "logic/core/querysql.h"

#include <QDate>
#include <QString>
#include <vector>

// --- Partner balances -----------------------------------------------------------------

inline const QString PartnerSupplierKind = QStringLiteral("供货商");
inline const QString PartnerCustomerKind = QStringLiteral("客户");

// Every customer and supplier whose code, name or short code begins with the key (trimmed
// and cleaned by sanitizeText; '' every partner): dwsn, dwname, jm, dwlx ("客户",
// "供货商"), ysje (our receivable: a customer's positive balance, a supplier's positive
// balance) and yfje (our payable: minus a balance of 0 or below), by kind and code.
SqlStatement partnerBalancesStatement(const QString& typedKey);

enum class DocumentFilter { All, Owing, Settled };   // "所有单据", "仅欠款单据", "不欠款的单据"
DocumentFilter documentFilterOf(const QString& text);

// The partner's documents in the period, latest first: djh, rq, yfje, sfje, wfje (owed),
// zflx (what it was), dnote, a_name, u_name. A supplier's receipts, returns and payments; a
// customer's sales, returns and receipts. A payment shows its unallocated part: a negative
// one (prepayment used, opening payable) as payable, a positive one as paid. Rows whose
// partner or handler no longer exists are left out.
SqlStatement partnerDocumentsStatement(const QString& partnerKind, const QString& partnerSn, const DateRange& period,
                                       DocumentFilter filter);

// --- Statements in the staging table -------------------------------------------------

struct StatementRow {
    QString code;      // g_sn
    QString caption;   // ts_note
    Money amount;      // ts_zje: cumulative, or on the day
    Money period;      // ts_dj: the income statement's period figure, else 0
};

// The income statement: sales (101), other income per type (102NN, 102), [收入类] (100),
// cost of sales (201), other expenses per type (202NN, 202), [支出类] (200), [总利润] (300).
// `amount` counts every date, `period` the period's days. A type's period figure is that of
// its own kind, also when an income and an expense type share a name.
std::vector<StatementRow> incomeStatementRows(Database& db, const DateRange& period);

// The balance sheet on a day: stock value today (101), fixed assets (102), cash (103), the
// bank accounts (104, 104NN per account by name), receivables (105), [资产合计] (100);
// payables (201) and [负债合计] (200). Journal, fixed-asset and document rows count up to
// the end of the day. An account stands at its opening amount (its balance yh_zje less all
// its journal rows: an opening writes no journal row) plus its journal rows up to the day,
// so on today the cash row is the cash account's balance; a bank account has its row when
// it has an opening amount or journal rows up to the day. Journal rows under a name that
// no account bears (an account deleted or renamed since) belong to no row.
std::vector<StatementRow> balanceSheetRows(Database& db, const QDate& day);

// The pies: "销售收入" (101) and the cumulative income per type (102NN); "销售成本" (201)
// and the cumulative expenses per type (202NN).
std::vector<StatementRow> incomePieRows(Database& db);
std::vector<StatementRow> expensePieRows(Database& db);

// Replaces the operator's staging rows by the rows, in one transaction.
void writeStatementRows(Database& db, const QString& operatorName, const std::vector<StatementRow>& rows);
// The operator's staging rows in code order.
SqlStatement statementRowsStatement(const QString& operatorName);
// Deletes the operator's staging rows (the window's closing).
void clearStatementRows(Database& db, const QString& operatorName);

// The entries behind an income statement row (rq, lx, je, u_name, dnote; latest first) in
// the period: sales and customer returns behind 101 and 201, the income or expense entries
// behind 102 and 202, the entries of one type name (either kind) behind a per-type row.
// Empty for the total rows.
SqlStatement statementEntriesStatement(const QString& code, const QString& caption, const DateRange& period);

// --- Monthly charts --------------------------------------------------------------------

struct MonthlyFigure {
    QString month;     // "yyyy-MM"
    Money value;
};
// "yyyy-MM" of a year and month.
QString chartMonth(int year, int month);
// Sales less their cost per month from the monthly totals (all warehouses), months with
// rows only, in month order.
std::vector<MonthlyFigure> monthlyProfit(Database& db, const QString& firstMonth, const QString& lastMonth);
// The expense entries per month, positive.
std::vector<MonthlyFigure> monthlyExpenses(Database& db, const QString& firstMonth, const QString& lastMonth);
