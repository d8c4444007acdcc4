/*
 * GridFilter holds conditions, each made of fields, a text, an operation and alternatives. The
 * factories build Contains conditions and drop empty texts. matches() reads each field through a
 * lookup supplied by the caller. A condition hits when any one of its fields hits, and the
 * conditions are combined with And or Or.
 */
#include "logic/base/gridfilter.h"

QStringList GridFilter::fields() const
{
    // Duplicates are removed ignoring case; the first spelling met is kept.
    QStringList out;
    for (const Condition& c : conditions) {
        for (const QString& f : c.fields) {
            if (!out.contains(f, Qt::CaseInsensitive))
                out << f;
        }
    }
    return out;
}

GridFilter GridFilter::anyContains(const QStringList& fields, const QString& text)
{
    GridFilter f;
    // An empty text adds no condition, so the filter then matches every row.
    if (!text.isEmpty())
        f.conditions.append({fields, text, Op::Contains, {}});
    return f;
}

static GridFilter combined(GridFilter::Combine how, const QList<QPair<QStringList, QString>>& parts)
{
    GridFilter f;
    f.combine = how;
    for (const auto& p : parts) {
        // Empty parts are dropped; if all of them are empty, the filter has no conditions and
        // matches everything, even with Or.
        if (!p.second.isEmpty())
            f.conditions.append({p.first, p.second, GridFilter::Op::Contains, {}});
    }
    return f;
}

GridFilter GridFilter::allContain(const QList<QPair<QStringList, QString>>& parts)
{
    return combined(Combine::And, parts);
}

GridFilter GridFilter::anyOf(const QList<QPair<QStringList, QString>>& parts)
{
    return combined(Combine::Or, parts);
}

GridFilter GridFilter::single(const QString& field, Op op, const QString& text)
{
    GridFilter f;
    // Unlike the other factories, this keeps an empty text. With Equals, an empty text then
    // matches only values whose text is empty, which includes null values.
    f.conditions.append({{field}, text, op, {}});
    return f;
}

bool isNonZeroValue(const QVariant& v)
{
    // A null or invalid value counts as zero.
    if (v.isNull() || !v.isValid())
        return false;
    // For strings, "true" in any case counts as nonzero; otherwise the trimmed text must parse as
    // a number other than 0. For example, "abc" and "0.00" both count as zero.
    if (v.typeId() == QMetaType::QString) {
        const QString s = v.toString().trimmed();
        if (s.compare(QLatin1String("true"), Qt::CaseInsensitive) == 0)
            return true;
        bool ok = false;
        const double d = s.toDouble(&ok);
        return ok && d != 0.0;
    }
    return v.toDouble() != 0.0;
}

QString filterText(const QVariant& v)
{
    return v.toString();
}

bool GridFilter::matches(const std::function<QVariant(const QString&)>& value) const
{
    // With no conditions, every row matches, whichever way they are combined.
    if (conditions.isEmpty())
        return true;
    for (const Condition& c : conditions) {
        bool hit = false;
        for (const QString& field : c.fields) {
            const QVariant v = value(field);
            switch (c.op) {
            case Op::Contains:
                // An empty text hits even a null value. A null value never matches a nonempty text
                // or any alternative.
                hit = c.text.isEmpty() || (!v.isNull() && filterText(v).contains(c.text, Qt::CaseInsensitive));
                for (int i = 0; !hit && !v.isNull() && i < c.alternatives.size(); ++i)
                    hit = filterText(v).contains(c.alternatives.at(i), Qt::CaseInsensitive);
                break;
            case Op::StartsWith:
                hit = c.text.isEmpty() || (!v.isNull() && filterText(v).startsWith(c.text, Qt::CaseInsensitive));
                for (int i = 0; !hit && !v.isNull() && i < c.alternatives.size(); ++i)
                    hit = filterText(v).startsWith(c.alternatives.at(i), Qt::CaseInsensitive);
                break;
            case Op::Equals:
                hit = filterText(v).compare(c.text, Qt::CaseInsensitive) == 0;
                break;
            case Op::NonZero:
                hit = isNonZeroValue(v);
                break;
            case Op::Zero:
                hit = !isNonZeroValue(v);
                break;
            case Op::Positive:
                hit = !v.isNull() && v.toDouble() > 0.0;
                break;
            }
            if (hit)
                break;
        }
        // Or returns at the first condition that hits, And at the first that misses.
        if (combine == Combine::Or && hit)
            return true;
        if (combine == Combine::And && !hit)
            return false;
    }
    // Reached only when no early return happened: under And every condition hit, giving true;
    // under Or none did, giving false.
    return combine == Combine::And;
}
