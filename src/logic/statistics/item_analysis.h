#pragma once

// The single-item analysis: how one goods item sells against its class and the whole shop
// this year, this month and today, written into the current operator's rows of the staging
// table jxc_tempspxf (ts_note the item, ts_dzl its code, ts_dj the year, ts_sl the month,
// ts_zje the day), and its sales quantity per day or per month for a line chart.
//
//     initFxValue(db, "10000001", CurrentOperatorName, Clock::today());  // one transaction
//     SqlStatement shown = itemAnalysisShown(CurrentOperatorName);        // codes above 4
//     clearOperatorPickList(db, CurrentOperatorName);                      // when it closes
//
// Net figures are sales document lines less customer return lines, by the documents'
// header dates (till sales count on their day). The class counts its goods and those of
// every class whose code begins with its code. The cost is the quantity times the unit
// cost of the goods' first warehouse stock row (0 without one).

#include "logic/base/money.h"
#include "logic/core/querysql.h"

#include <QDate>
#include <QList>

struct ItemAnalysisRow {
    int code = 0;
    QString caption;
    Money year;
    Money month;
    Money day;
};

// The thirteen rows, computed (nothing written).
QList<ItemAnalysisRow> itemAnalysis(Database& db, const QString& goodsSn, const QDate& today);
// Replaces the operator's staging rows with the thirteen rows. Throws DbError.
void initFxValue(Database& db, const QString& goodsSn, const QString& operatorName, const QDate& today);
// The rows shown: codes above 4, in code order.
SqlStatement itemAnalysisShown(const QString& operatorName);

// The goods' net sales quantity per day of the period (gl_kdrq the day, sl), the last day's
// till sales included, one point per day.
SqlStatement itemDailyQuantities(const QString& goodsSn, const DateRange& period);
// Per month "yyyy-MM" from one month to another (kdrq the month, sl).
SqlStatement itemMonthlyQuantities(const QString& goodsSn, const QString& fromMonth, const QString& toMonth);
