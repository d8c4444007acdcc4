#pragma once

// The statements of the query windows: conditions joined by "and", every value bound, and
// the totals of a statement's rows read by SQL (so a footer never needs every row in memory).
//
//     SqlConditions w;
//     w.add("a.ghs_sn=b.ghs_sn");
//     w.containsAny({"a.j_sn", "b.ghs_name", "b.ghs_jm"}, searchKeyForms(typed)); // nothing for an empty key
//     w.period("a.j_jhrq", range);        // a.j_jhrq>=? and a.j_jhrq<? (the day after the end)
//     w.equalsIfSet("a.ck_sn", warehouse); // nothing while the filter is off ('')
//     SqlStatement s{"select a.* from jxc_jhd a,jxc_ghsxx b" + w.where() + " order by a.id desc", w.params()};
//
//     QueryTotals t = readTotals(db, s, {"j_yfje", "j_sfje"});   // t.rows, t.sum("j_yfje")
//
// Table and column names come from code only; typed text reaches SQL as a bound value, and
// a "like" pattern escapes % and _ (likeContains).

#include "logic/base/money.h"
#include "logic/core/database.h"
#include "logic/core/datepresets.h"

#include <QHash>
#include <QString>
#include <QStringList>

struct SqlStatement {
    QString sql;
    SqlParams params;

    bool isEmpty() const { return sql.isEmpty(); }
};

// What a query window's search looks for: the period, the typed key and its forms, and the filters.
struct QueryCriteria {
    DateRange period;
    QString key;                      // trimmed, as typed
    QStringList keyForms;             // the forms looked for; empty: every row
    QHash<QString, QString> filters;  // set by an advanced search; '' or missing: off

    QString filter(const QString& name) const { return filters.value(name); }
};

class SqlConditions {
public:
    // A condition written in code, with "?" for each of its values.
    SqlConditions& add(const QString& condition, const SqlParams& params = {});
    // column=? with the value; nothing when the value is empty (a filter that is off).
    SqlConditions& equalsIfSet(const QString& column, const QString& value);
    // The period from its first day to its last day inclusive: column>=? and column<? with
    // the day after the last, so that a date-time text on the last day is inside. A period
    // with times compares a date-time text with its two bounds inclusively:
    // column>=? and column<=? ("yyyy-MM-dd HH:mm:ss").
    SqlConditions& period(const QString& column, const DateRange& range);
    // The same period over the goods ledger's date (gl_kdrq). A period of more than a year
    // covers most of a ledger, whose rows are then read more cheaply through the goods
    // sums index than one by one through the date index: the column is written "+column",
    // which the planner does not answer from an index (the same rows either way).
    SqlConditions& ledgerPeriod(const QString& column, const DateRange& range);
    // (c1 like ? escape '\' or c2 like ? escape '\' ...) over every column for every form of
    // the key; nothing when there is no form (an empty key matches every row).
    SqlConditions& containsAny(const QStringList& columns, const QStringList& forms);
    // The rows whose column holds one of the ids are taken whatever the conditions so far:
    // ((conditions) or column in (?,...)). Nothing without an id, or without a condition (every
    // row is taken already).
    SqlConditions& orIdIn(const QString& column, const QList<qint64>& ids);

    bool isEmpty() const { return parts_.isEmpty(); }
    // The conditions joined by " and " ('' when there is none).
    QString text() const;
    // " where " + text(), or '' when there is no condition.
    QString where() const;
    // " and " + text(), or '' (to follow a where clause of its own).
    QString andText() const;
    SqlParams params() const { return params_; }

private:
    QStringList parts_;
    SqlParams params_;
};

// The row count and the sums of some fields over every row of a statement.
struct QueryTotals {
    qint64 rows = 0;
    QHash<QString, Money> sums; // by field name as given

    Money sum(const QString& field) const { return sums.value(field); }
};

// One aggregate statement over the rows: select count(*), total(f1), ... from (<statement>).
// The fields are column names of the statement's result (from code). Throws DbError.
QueryTotals readTotals(Database& db, const SqlStatement& rows, const QStringList& sumFields);
