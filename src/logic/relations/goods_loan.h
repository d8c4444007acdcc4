#pragma once

// logic/relations — partner relations below their windows: the goods loans (entry, return,
// conversion into a sale). No widgets; it may use logic/base, logic/core and the other
// subsystems' logic.

// A goods loan lends goods to a customer under a "JH" number; the goods leave the warehouse
// at once. A loan has no header: its lines in jxc_jhgl (jh_flag "j") carry the customer,
// warehouse, handler, date and note. While the loan is entered its lines are pending (no
// customer yet), stored under the open number as the picker writes them:
//
//     copyPicksToLoan(db, "JH260315010001", "admin", today);   // the operator's picks become lines
//     setLoanLineQuantity(db, id, Money(3));
//     postGoodsLoan(db, loan);                                 // customer, warehouse ... and the stock
//
// Deleting a line, the lines of the number and renumbering them on a date change are the
// document line routines (doclines.h) on LoanLineStore.

#include "logic/base/money.h"
#include "logic/core/database.h"
#include "logic/core/ledger_books.h"
#include "logic/trade/doclines.h"

#include <QDate>
#include <QString>

// The loan lines as a document line store: number gl_djh, quantity jh_sl; no amount.
inline constexpr DocLineStore LoanLineStore{LineTable{"jxc_jhgl", "gl_djh", "jh_dj", "jh_sl", nullptr}};

// Every pick of the operator (jxc_tempspxf, in pick order) becomes a pending line of the
// loan: its quantity, dated `day`, with the operator who picked it; the operator's picks are
// then emptied. One transaction; returns the number of lines written.
int copyPicksToLoan(Database& db, const QString& number, const QString& operatorName, const QDate& day);

// The quantity of a loan line, stored at once (before the loan is saved).
void setLoanLineQuantity(Database& db, qint64 lineId, Money quantity);

// The quantity of a loan line ('' id: 0).
Money loanLineQuantity(Database& db, qint64 lineId);

// A loan as the entry window holds it when the operator confirms the save.
struct GoodsLoan {
    QString number;          // gl_djh "JH" + yymmdd + six digits
    QString customerSn;      // the chosen customer
    QString warehouseSn;     // key of comCk: the goods leave this warehouse
    QString handlerSn;       // key of comUser
    QString note;            // tnote as typed
    QDate date;              // dateCg
    QString operatorName;
};

// Saves the loan in one transaction: every pending line of the number takes the customer,
// warehouse, handler, note (trimmed, sanitizeTextKeepOperators) and date; per line the
// goods' g_kc and the warehouse's kc_sl fall by the quantity (a goods without a stock row
// there gets one of minus the quantity at its preset purchase price g_jj); the log line
// "增加借货单<number>，共<n>种商品". No other book moves. Refuses (ValueError) a number
// without pending lines, one already saved, and a loan without a customer.
PostingResult postGoodsLoan(Database& db, const GoodsLoan& loan);
