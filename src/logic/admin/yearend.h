#pragma once

// The year-end closing: one calendar year of trade and stock documents condensed into one
// row of jxc_nj, then the year's documents, their lines and the year's goods movement
// ledger rows deleted, all in one transaction. Payments, receipts, balances, the cash and
// bank journal, the daily and monthly totals, splits, bundles, till records and loans keep
// their rows of that year. A year is closed once.

#include "logic/base/money.h"
#include "logic/core/database.h"

#include <QDate>
#include <QString>

// The closed years, newest closing first, with the net figures after returns: cgsl, cgje,
// xssl, xsje (the list's statement).
inline const QString YearEndListSql = QStringLiteral(
    "select *,nj_cgsl-nj_cgthsl as cgsl,nj_cgje-nj_cgthje as cgje,nj_xssl-nj_xsthsl as xssl,"
    "nj_xsje-nj_xsthje as xsje from jxc_nj order by id desc");

// The totals of a year's documents (a document belongs to the year of its date text).
struct YearEndTotals {
    int cgds = 0;        // purchase receipts
    Money cgje;          // their payable amounts
    Money cgsl;          // their line quantities
    int cgthds = 0;      // purchase returns
    Money cgthje;        // minus their payable amounts (positive)
    Money cgthsl;
    int xsds = 0;        // sales
    Money xsje;
    Money xssl;
    int xsthds = 0;      // customer returns
    Money xsthje;        // minus their payable amounts (positive)
    Money xsthsl;
    int dbds = 0;        // stock transfers
    Money dbsl;
    int bsds = 0;        // loss reports
    Money bssl;
    Money bsje;
    int byds = 0;        // overflow reports
    Money bysl;
    Money byje;
};

YearEndTotals yearEndTotals(Database& db, int year);

// The year has its row in jxc_nj.
bool isYearClosed(Database& db, int year);

// The refusal of a closed year: Y + "年已经结算过了，不能重复结算！".
QString yearClosedText(int year);

// Writes the year's row (closing date `today`) and deletes its documents, lines and ledger
// rows, in one transaction. Throws DbError with yearClosedText when the year is closed
// already, or with the database's reason (nothing is then written or deleted).
YearEndTotals closeYear(Database& db, int year, const QDate& today);
