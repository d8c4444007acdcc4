#include "logic/core/sqlfilter.h"

namespace sqlfilter {

QString quoted(const QString& column)
{
    QString q = column;
    q.replace(QLatin1Char('"'), QLatin1String("\"\""));
    return QLatin1Char('"') + q + QLatin1Char('"');
}

namespace {

QString columnOf(const QStringList& columns, const QString& field)
{
    for (const QString& c : columns) {
        if (c.compare(field, Qt::CaseInsensitive) == 0)
            return quoted(c);
    }
    return {};
}

// One field of one condition.
QString fieldTerm(const GridFilter::Condition& c, const QString& column, SqlParams& params)
{
    using Op = GridFilter::Op;
    switch (c.op) {
    case Op::Contains:
    case Op::StartsWith: {
        if (c.text.isEmpty())
            return QStringLiteral("1");
        if (column.isEmpty())
            return QStringLiteral("0");
        const QString fn = c.op == Op::Contains ? QStringLiteral("tf_contains(") : QStringLiteral("tf_startswith(");
        QStringList terms;
        terms << fn + column + QStringLiteral(",?)");
        params << c.text;
        for (const QString& a : c.alternatives) {
            terms << fn + column + QStringLiteral(",?)");
            params << a;
        }
        return terms.size() == 1 ? terms.first() : QLatin1Char('(') + terms.join(QStringLiteral(" or ")) + QLatin1Char(')');
    }
    case Op::Equals:
        if (column.isEmpty())
            return c.text.isEmpty() ? QStringLiteral("1") : QStringLiteral("0");
        params << c.text;
        return QStringLiteral("tf_equals(") + column + QStringLiteral(",?)");
    case Op::NonZero:
        return column.isEmpty() ? QStringLiteral("0") : QStringLiteral("tf_nonzero(") + column + QLatin1Char(')');
    case Op::Zero:
        return column.isEmpty() ? QStringLiteral("1") : QStringLiteral("not tf_nonzero(") + column + QLatin1Char(')');
    }
    return QStringLiteral("0");
}

} // namespace

QString condition(const GridFilter& filter, const QStringList& columns, SqlParams& params)
{
    if (filter.isEmpty())
        return {};
    QStringList conditions;
    for (const GridFilter::Condition& c : filter.conditions) {
        QStringList terms;
        for (const QString& f : c.fields)
            terms << fieldTerm(c, columnOf(columns, f), params);
        conditions << (terms.isEmpty() ? QStringLiteral("0")
                                       : QLatin1Char('(') + terms.join(QStringLiteral(" or ")) + QLatin1Char(')'));
    }
    const QString glue = filter.combine == GridFilter::Combine::And ? QStringLiteral(" and ") : QStringLiteral(" or ");
    return QLatin1Char('(') + conditions.join(glue) + QLatin1Char(')');
}

QString orderTerm(const QString& column, Qt::SortOrder order, bool numeric)
{
    const QString dir = order == Qt::DescendingOrder ? QStringLiteral(" desc") : QStringLiteral(" asc");
    // Numbers: NULL reads as 0, as the in-memory sort compares them.
    return numeric ? QStringLiteral("ifnull(") + quoted(column) + QStringLiteral(",0)") + dir
                   : quoted(column) + QStringLiteral(" collate tf_locale") + dir;
}

} // namespace sqlfilter
