#pragma once

// The data clean-up: a fresh start that keeps the master data (optionally turning the
// warehouse stock into the goods' stock totals), a fresh start of everything, or the purge
// of one period's business records. Each runs whole or not at all.

#include "logic/core/database.h"

#include <QDate>
#include <QDateTime>
#include <QString>
#include <QStringList>

enum class CleanupOption {
    KeepBasics,               // "保留基本信息": the business tables made anew
    KeepBasicsOpeningStock,   // the same, and g_kc set to each goods' summed warehouse stock
    DeleteAll,                // "删除所有数据(admin密码为空)": every table made anew
    PurgePeriod,              // "删除指定时间的营业信息": the period's business records
};

// Runs the option in one transaction; `from` and `to` bound the purge (whole days).
void runCleanup(Database& db, CleanupOption option, const QDate& from = {}, const QDate& to = {});

// Sets each goods' g_kc to the sum of its warehouse stock (goods without a stock row keep
// theirs). Joins the caller's transaction.
void convertStockToOpening(Database& db);

// Deletes the business rows dated from `from` to the end of `to` (date texts and date-time
// texts alike, compared as text), lines through their documents, in one transaction. Stock,
// goods totals and balances stay; a month row "yyyy-MM" counts when its text falls between
// the bounds, so the start date's own month keeps its row.
void purgePeriod(Database& db, const QDate& from, const QDate& to);

// The tables the purge empties, in its order.
QStringList purgedTables();

// The clean-up's safety copy in the program folder: "系统数据库" + "yy_MM_dd_HH_mm_ss" + ".Dat".
QString cleanupBackupPath(const QString& programDir, const QDateTime& moment);
