#pragma once

// The till's daily closing: every till sale and return that no closing has taken yet is
// gathered into one closing "RJ" (jxc_rjd) with one line per day and goods (jxc_rjsp), and
// the closing's number is stamped into those documents (pos_rjid of the till headers
// jxc_posxsd and jxc_posthd and of their sales-book copies jxc_lsxsd and jxc_xsthd). A held
// sale (pos_note "gd") is no finished sale: it is never taken. A return takes away from its
// day and goods: its quantity and amount count negative, so the closing is net of it. The
// closing moves no stock, money, points or running totals.
//
//     if (!hasOpenTillDocuments(db)) ...                       // "系统中没有新的POS销售，不能进行日结！"
//     const QString n = nextDailyClosingNumber(db);            // asked about before it is used
//     makeDailyClosing(db, n, CurrentOperatorName, Clock::today());   // one transaction

#include "logic/base/money.h"
#include "logic/core/querysql.h"

#include <QDate>
#include <QString>

// The refusal when nothing is open.
inline const QString NoOpenTillDocumentsText = QStringLiteral("系统中没有新的POS销售，不能进行日结！");

// A till sale not held or a till return whose pos_rjid is empty or null exists.
bool hasOpenTillDocuments(Database& db);

// The next closing number: "RJ" + yymmdd + the day's counter.
QString nextDailyClosingNumber(Database& db);

struct DailyClosingResult {
    QString number;
    int lineCount = 0;
    Money quantity;        // rj_sl
    Money amount;          // rj_je
    int documents = 0;     // till documents stamped
};

// Makes the closing in one transaction: its lines, its header (the sums of its lines, dated
// `today`), then the stamps of the sales-book copies and, last, of the till headers. Throws
// DbError, writing nothing, when no document is open or the number has a closing already.
DailyClosingResult makeDailyClosing(Database& db, const QString& number, const QString& operatorName,
                                    const QDate& today);

// The closings made in the period (rj_rq, whole days) whose number or operator contains
// the key: gl_djh rj_rq rj_sl rj_je a_name, newest closing date first.
SqlStatement dailyClosingsStatement(const QueryCriteria& c);
// The lines of a closing with the goods' name: gl_djh rj_xsrq g_sn g_name rj_sl rj_je a_name,
// in id order.
SqlStatement dailyClosingLinesStatement(const QString& number);
// The till lines a closing line was summed from: the lines of that goods in the documents
// the closing stamped on that day (handlers and goods left-joined, so that every line shows),
// a return's quantity and amount negative: gl_djh pos_xsrq a_name u_name g_sn g_name pos_sl
// pos_dj pos_dzl pos_zje, newest first.
SqlStatement dailyClosingSourceStatement(const QString& number, const QString& goods, const QString& day);
