#pragma once

// The day's reminders shown after log-in: the sales whose collection date has come, the
// goods reminder rules of jxc_tx that are due, and the switch jxc_txdisp.t_sjtx that decides
// whether the window comes up at the next log-in ("0" it does, "1" it does not).
//
// A goods reminder rule (one row of jxc_tx) has a mode tx_fs and its "when" tx_sj:
//   1 once     "yyyy-MM-dd"                 due when the date lies in the period
//   2 daily    "程序启动时"                  always due
//   3 weekly   "每周" + weekdays "1,3,5"     due when it names today's weekday (Monday 1 ..
//                                           Sunday 7), or for any period over 6 days
//   4 monthly  "每月" + "05" + "日"          due when it names today's day of month, or for
//                                           any period over 30 days
// Today's weekday and day are the clock's, also for a period in the past. A rule is listed
// only while its goods and its target (an operator's a_sn, or "-1" for everybody) exist;
// every operator sees every rule, its target shown as txdx.

#include "logic/core/database.h"
#include "logic/core/datepresets.h"
#include "logic/core/querysql.h"

#include <QDate>
#include <QList>
#include <QString>

enum class ReminderMode { Once = 1, Daily = 2, Weekly = 3, Monthly = 4 };

// The target "全体人员": everybody.
inline const QString EveryoneTarget = QStringLiteral("-1");

// A goods reminder rule as the dialogs edit it.
struct GoodsReminder {
    qint64 id = 0;                     // 0 for a new rule
    QString goods;                     // g_sn
    ReminderMode mode = ReminderMode::Once;
    QDate date;                        // once: the day
    QList<int> weekdays;               // weekly: 1 (Monday) .. 7 (Sunday), any order
    int day = 1;                       // monthly: 1 .. 31
    QString target = EveryoneTarget;   // an operator's a_sn or "-1"
    QString note;                      // as typed; stored trimmed and normalised
};

// The stored "when" of a rule: the date "yyyy-MM-dd" ('' without one), "程序启动时",
// "每周" + the weekdays ascending joined by commas ('' without any), "每月" + "dd" + "日".
QString reminderWhenText(const GoodsReminder& r);

// The goods reminders due in the period, by the rule above, whose goods number, name, short
// code or content contains the typed key (an empty key matches every rule); oldest added
// first. Rows: id tx_sj tx_note txdx tx_tjsj g_sn g_name g_jm dw_name gg_name color_name
// tx_fs tx_dx. `today` gives the weekday and the day of month.
SqlStatement goodsRemindersStatement(const QString& typedKey, const DateRange& period, const QDate& today);

// The sales still owed whose collection date ls_ckrq lies in the period (text comparison,
// both days included), of one customer ('' every customer), newest first. Rows: id gl_djh
// ls_xsrq yfje (due before discount) ls_sfje ls_yhje wfje (owed) ls_ckrq ls_note kh_sn
// kh_name u_name. The sales of `keep` are listed whatever their date and debt (a sale whose
// date was just moved stays in the list until the next search).
SqlStatement collectionRemindersStatement(const DateRange& period, const QString& customerSn,
                                          const QList<qint64>& keep = {});

// Stores a new rule (tx_tjsj today, tx_lb 0) and returns its id, or the changes to a rule
// (tx_tjsj and tx_lb stay). The operator's name goes to a_name. Throws DbError.
qint64 addGoodsReminder(Database& db, const GoodsReminder& r, const QString& operatorName);
void updateGoodsReminder(Database& db, const GoodsReminder& r, const QString& operatorName);
void deleteGoodsReminder(Database& db, qint64 id);

// Reads a stored "when" back by the rule's mode: the date of a once-rule, every weekday
// number 1 .. 7 that occurs in a weekly one, the day of a monthly one from its third and
// fourth character (left as it was when they are no day).
void readReminderWhen(GoodsReminder& r, const QString& when);

// Moves the collection date of the sale (its header's id) to the text given ('' takes the
// sale off the lists).
void setCollectionDate(Database& db, qint64 saleId, const QString& date);

// "1" in jxc_txdisp.t_sjtx: the window does not come up at the next log-in.
bool reminderPopupOff(Database& db);
void setReminderPopupOff(Database& db, bool off);
