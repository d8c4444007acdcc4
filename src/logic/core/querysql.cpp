/*
 * Builds where clauses for the query windows: SqlConditions keeps condition texts and their bound
 * values side by side in placeholder order and joins the texts with "and" on reading. readTotals
 * wraps a finished statement in one aggregate select.
 */
#include "logic/core/querysql.h"

#include "logic/core/textservice.h"

SqlConditions& SqlConditions::add(const QString& condition, const SqlParams& params)
{
    // Texts and values grow in the same order, so the n-th '?' across all parts binds the n-th
    // value.
    parts_ << condition;
    params_ += params;
    return *this;
}

SqlConditions& SqlConditions::equalsIfSet(const QString& column, const QString& value)
{
    if (!value.isEmpty())
        add(column + QStringLiteral("=?"), {value});
    return *this;
}

SqlConditions& SqlConditions::period(const QString& column, const DateRange& range)
{
    if (range.hasTimes())
        return add(column + QStringLiteral(">=? and ") + column + QStringLiteral("<=?"),
                   {range.fromBound(), range.toBound()});
    // The end bound is the day after the last day as 'yyyy-MM-dd', so a date-time text on the last
    // day sorts below it.
    return add(column + QStringLiteral(">=? and ") + column + QStringLiteral("<?"),
               {range.fromText(), range.to.addDays(1).toString(QStringLiteral("yyyy-MM-dd"))});
}

SqlConditions& SqlConditions::ledgerPeriod(const QString& column, const DateRange& range)
{
    // A span of 366 days or fewer, such as one calendar year even in a leap year, keeps the date
    // index; an invalid end keeps it too.
    const bool wide = range.from.isValid() && range.to.isValid() && range.from.daysTo(range.to) > 366;
    return period(wide ? QLatin1Char('+') + column : column, range);
}

SqlConditions& SqlConditions::containsAny(const QStringList& columns, const QStringList& forms)
{
    if (forms.isEmpty() || columns.isEmpty())
        return *this;
    QStringList ors;
    SqlParams params;
    // Forms outer, columns inner, matching placeholder order: two forms over three columns give
    // six likes and six values.
    for (const QString& form : forms) {
        const QString like = likeContains(form);
        for (const QString& column : columns) {
            ors << column + QStringLiteral(" like ? escape '\\'");
            params << like;
        }
    }
    return add(QLatin1Char('(') + ors.join(QStringLiteral(" or ")) + QLatin1Char(')'), params);
}

SqlConditions& SqlConditions::orIdIn(const QString& column, const QList<qint64>& ids)
{
    if (ids.isEmpty() || parts_.isEmpty())
        return *this;
    QStringList marks;
    for (qint64 id : ids) {
        marks << QStringLiteral("?");
        params_ << id;
    }
    // The ids' values follow the earlier values, as their marks follow text(); the result is one
    // part, so a later add() joins outside the parentheses.
    parts_ = QStringList{QStringLiteral("((") + text() + QStringLiteral(") or ") + column + QStringLiteral(" in (") +
                         marks.join(QLatin1Char(',')) + QStringLiteral("))")};
    return *this;
}

QString SqlConditions::text() const
{
    return parts_.join(QStringLiteral(" and "));
}

QString SqlConditions::where() const
{
    return parts_.isEmpty() ? QString() : QStringLiteral(" where ") + text();
}

QString SqlConditions::andText() const
{
    return parts_.isEmpty() ? QString() : QStringLiteral(" and ") + text();
}

QueryTotals readTotals(Database& db, const SqlStatement& rows, const QStringList& sumFields)
{
    QStringList columns{QStringLiteral("count(*)")};
    for (const QString& f : sumFields)
        columns << QStringLiteral("total(") + f + QLatin1Char(')');
    const QVariantList row = db.queryRow(
        QStringLiteral("select ") + columns.join(QLatin1Char(',')) + QStringLiteral(" from (") + rows.sql +
            QStringLiteral(")"),
        rows.params);
    QueryTotals t;
    t.rows = row.value(0).toLongLong();
    for (int i = 0; i < sumFields.size(); ++i)
        t.sums.insert(sumFields.at(i), Money::fromVariant(row.value(i + 1)));
    return t;
}
