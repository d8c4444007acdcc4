#pragma once

// The salesman desk: every document one employee handled, the employee's four totals, the
// remark (jxc_user.u_note) and the work log (jxc_ywyrz).
//
// The list is the union of six kinds in this order: purchase receipts, purchase returns,
// supplier payments, sales, customer returns and customer receipts. A document is listed
// only while its partner, handler and warehouse rows exist (a payment needs its partner and
// handler); a payment row shows its unallocated part, a negative part as payable and a
// positive one as paid; rows equal in every column are listed once. The totals read the
// document tables themselves, so a document the list leaves out still counts.

#include "logic/base/money.h"
#include "logic/core/database.h"

#include <QDate>
#include <QPair>
#include <QString>

// Columns djh, yfje, sfje, zflx, u_name, ck_name, u_sn, dsort; ordered by kind and number.
QPair<QString, SqlParams> salesmanDocumentsStatement(const QString& userSn);

struct SalesmanTotals {
    Money purchases;        // "采购金额": payable of receipts and returns, negative payment parts
    Money purchasesPaid;    // "我方已付"
    Money sales;            // "销售金额"
    Money salesReceived;    // "客户已付"
};
SalesmanTotals salesmanTotals(Database& db, const QString& userSn);

// The remark, stored trimmed.
void saveSalesmanNote(Database& db, const QString& userSn, const QString& note);

// Work log entries: the date as the dialog shows it ("yyyy-MM-dd"), the text trimmed and
// normalised by sanitizeTextKeepOperators.
struct WorkLogEntry {
    QDate date;
    QString note;
};
enum class WorkLogSaveStatus { Saved, NoteMissing, NoEmployee };
// The log of an employee in the order added. One value: the employee's code.
QString workLogSql();
WorkLogSaveStatus addWorkLog(Database& db, const QString& userSn, const WorkLogEntry& entry);
WorkLogSaveStatus modifyWorkLog(Database& db, qint64 id, const WorkLogEntry& entry);
void deleteWorkLog(Database& db, qint64 id);
// "日志内容必须填写！"
QString workLogNoteMissingMessage();
