/*
 * Builds the SQL pieces that grid filtering and sorting add to a statement: a parameterised
 * condition from a GridFilter, order terms, and two scans of the statement text. condition() turns
 * each field of each condition into a tf_ function call, appending the bound text to params in the
 * same order the placeholders appear. withoutOrder() and evaluatesWhole() share hiddenEnd() to
 * skip literals, quoted or bracketed names and comments, and wordAt() to match keywords only as
 * whole words.
 */
#include "logic/core/sqlfilter.h"

namespace sqlfilter {

QString quoted(const QString& column)
{
    QString q = column;
    // Doubles any embedded double quote: a"b becomes "a""b".
    q.replace(QLatin1Char('"'), QLatin1String("\"\""));
    return QLatin1Char('"') + q + QLatin1Char('"');
}

namespace {

QString columnOf(const QStringList& columns, const QString& field)
{
    // Matches case-insensitively but returns the column's own spelling, quoted. It returns empty
    // when the field is not among the columns, and fieldTerm turns that into a fixed 1 or 0.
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
    // Contains and StartsWith: empty text matches every row, and a field with no column matches
    // none. Each alternative adds another or'd call with its own parameter. For example, text a
    // with alternative b on column "x" gives (tf_contains("x",?) or tf_contains("x",?)) and
    // appends a, then b.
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
        // With no column, Zero holds and NonZero fails. Positive counts NULL as 0, so NULL is
        // never positive.
        return column.isEmpty() ? QStringLiteral("1") : QStringLiteral("not tf_nonzero(") + column + QLatin1Char(')');
    case Op::Positive:
        return column.isEmpty() ? QStringLiteral("0") : QStringLiteral("ifnull(tf_money(") + column +
                                                            QStringLiteral("),0)>0");
    }
    return QStringLiteral("0");
}

} // namespace

QString condition(const GridFilter& filter, const QStringList& columns, SqlParams& params)
{
    // An empty filter returns an empty string, so the caller adds no condition at all.
    if (filter.isEmpty())
        return {};
    QStringList conditions;
    for (const GridFilter::Condition& c : filter.conditions) {
        QStringList terms;
        for (const QString& f : c.fields)
            terms << fieldTerm(c, columnOf(columns, f), params);
        // Inside a condition, its fields are or'd. A condition with no fields is 0 and never
        // matches. For example, two And conditions give ((a) and (b)).
        conditions << (terms.isEmpty() ? QStringLiteral("0")
                                       : QLatin1Char('(') + terms.join(QStringLiteral(" or ")) + QLatin1Char(')'));
    }
    const QString glue = filter.combine == GridFilter::Combine::And ? QStringLiteral(" and ") : QStringLiteral(" or ");
    return QLatin1Char('(') + conditions.join(glue) + QLatin1Char(')');
}

namespace {

bool isWordChar(QChar c)
{
    return c.isLetterOrNumber() || c == QLatin1Char('_');
}

// Whether `word` (lower case) starts at i as a whole word.
bool wordAt(const QString& sql, qsizetype i, QLatin1StringView word)
{
    // The character before i must not be a word character, so "border" does not match "order" at
    // its "o".
    if (i > 0 && isWordChar(sql.at(i - 1)))
        return false;
    if (i + word.size() > sql.size() || QStringView(sql).mid(i, word.size()).compare(word, Qt::CaseInsensitive) != 0)
        return false;
    return i + word.size() == sql.size() || !isWordChar(sql.at(i + word.size()));
}

// Where a literal, a quoted name or a comment starts at i, the index of its last character
// (or the end); -1 where none starts. Their words are no keywords.
qsizetype hiddenEnd(const QString& sql, qsizetype i)
{
    const qsizetype n = sql.size();
    const QChar c = sql.at(i);
    if (c == QLatin1Char('\'') || c == QLatin1Char('"') || c == QLatin1Char('`') || c == QLatin1Char('[')) {
        const QChar close = c == QLatin1Char('[') ? QLatin1Char(']') : c;
        // Runs to the matching close character, or to the end when none follows. A doubled quote
        // inside a literal is read as two literals back to back, which covers the same characters.
        for (++i; i < n && sql.at(i) != close; ++i) {
        }
        return i;
    }
    if (c == QLatin1Char('-') && i + 1 < n && sql.at(i + 1) == QLatin1Char('-')) {
        // A line comment ends at its newline, which is returned. A final line comment without one
        // returns n.
        while (i < n && sql.at(i) != QLatin1Char('\n'))
            ++i;
        return i;
    }
    if (c == QLatin1Char('/') && i + 1 < n && sql.at(i + 1) == QLatin1Char('*')) {
        const qsizetype end = sql.indexOf(QLatin1String("*/"), i + 2);
        // An unclosed block comment covers the rest of the statement. Otherwise end+1 is the index
        // of its closing "/".
        return end < 0 ? n : end + 1;
    }
    return -1;
}

// Whether the next word after the one of `length` characters at i is `word`.
bool nextWordIs(const QString& sql, qsizetype i, qsizetype length, QLatin1StringView word)
{
    qsizetype j = i + length;
    while (j < sql.size() && sql.at(j).isSpace())
        ++j;
    return wordAt(sql, j, word);
}

} // namespace

// Strips the last depth-0 "order by" and everything after it. If a "limit" follows that order, the
// ordering decides which rows the limit keeps, so the statement is returned unchanged. For
// example, "select a from t order by a" gives "select a from t", adding " limit 5" keeps it whole,
// and an order by inside parentheses is never removed.
QString withoutOrder(const QString& statement)
{
    qsizetype lastOrder = -1;
    bool limitAfter = false;
    int depth = 0;
    const qsizetype n = statement.size();
    for (qsizetype i = 0; i < n; ++i) {
        const QChar c = statement.at(i);
        if (const qsizetype end = hiddenEnd(statement, i); end >= 0) {
            i = end;
            continue;
        }
        if (c == QLatin1Char('(')) {
            ++depth;
        } else if (c == QLatin1Char(')')) {
            --depth;
        } else if (depth == 0 && wordAt(statement, i, QLatin1StringView("order"))) {
            // "order" not followed by "by" is ignored.
            if (nextWordIs(statement, i, 5, QLatin1StringView("by"))) {
                lastOrder = i;
                // A later "order by" clears the flag, since only a limit after the last one
                // counts.
                limitAfter = false;
            }
        } else if (depth == 0 && lastOrder >= 0 && wordAt(statement, i, QLatin1StringView("limit"))) {
            limitAfter = true;
        }
    }
    if (lastOrder < 0 || limitAfter)
        return statement;
    return statement.left(lastOrder).trimmed();
}

bool evaluatesWhole(const QString& statement)
{
    // True when group by, distinct, except, intersect, or a union not followed by all appears
    // anywhere, including inside parentheses, because no depth is tracked. Each of these makes the
    // result rows depend on the whole set of source rows. union all alone does not.
    for (qsizetype i = 0; i < statement.size(); ++i) {
        if (const qsizetype end = hiddenEnd(statement, i); end >= 0) {
            i = end;
            continue;
        }
        if ((wordAt(statement, i, QLatin1StringView("group")) && nextWordIs(statement, i, 5, QLatin1StringView("by")))
            || wordAt(statement, i, QLatin1StringView("distinct")) || wordAt(statement, i, QLatin1StringView("except"))
            || wordAt(statement, i, QLatin1StringView("intersect"))
            || (wordAt(statement, i, QLatin1StringView("union"))
                && !nextWordIs(statement, i, 5, QLatin1StringView("all"))))
            return true;
    }
    return false;
}

QString orderTerm(const QString& column, Qt::SortOrder order, bool numeric)
{
    const QString dir = order == Qt::DescendingOrder ? QStringLiteral(" desc") : QStringLiteral(" asc");
    // Numbers: NULL reads as 0, as the in-memory sort compares them.
    return numeric ? QStringLiteral("ifnull(") + quoted(column) + QStringLiteral(",0)") + dir
                   : quoted(column) + QStringLiteral(" collate tf_locale") + dir;
}

} // namespace sqlfilter
