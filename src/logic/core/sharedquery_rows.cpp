// SharedQuery (datamodule.h): every row's values of a few fields in one statement.

#include "logic/core/datamodule.h"

#include "logic/core/rawstatement.h"
#include "logic/core/sqlfilter.h"

std::optional<QList<QVariantList>> SharedQuery::allRowValues(const QStringList& fields)
{
    // Rows read before a write are what the views hold until the owner reopens: those are
    // read through the chunks, as the views read them.
    if (!active_ || isStale())
        return std::nullopt;
    QStringList columns;
    for (const QString& field : fields) {
        int index = -1;
        for (int i = 0; i < fields_.size(); ++i) {
            if (fields_.at(i).compare(field, Qt::CaseInsensitive) != 0)
                continue;
            if (index >= 0)
                return std::nullopt; // named twice: the statement's name reaches the first only
            index = i;
        }
        if (index < 0)
            return std::nullopt;
        columns << sqlfilter::quoted(fields_.at(index));
    }
    // The statement the chunks are read with (filter and order), the fields alone.
    SqlParams params;
    const QString sql = wrapped(columns.isEmpty() ? QStringLiteral("1") : columns.join(u','), QString(), params, true);
    QList<QVariantList> out;
    out.reserve(rows_);
    const int n = int(fields.size());
    try {
        rawstatement::RawStatement q(db_, sql, params);
        while (q.next()) {
            QVariantList values;
            values.reserve(n);
            for (int c = 0; c < n; ++c)
                values << rawstatement::storedValue(q.get(), c);
            out << std::move(values);
        }
    } catch (const DbError& e) {
        // As a chunk that cannot be read: the rows are read one by one instead.
        qWarning("%s", qPrintable(e.message()));
        return std::nullopt;
    }
    if (out.size() != rows_)
        return std::nullopt;
    return out;
}
