#pragma once

// GridFilter: which rows a grid shows, as data. Business-neutral, so the grid (which
// matches it in memory for plain models) and the shared queries (which run it as bound
// SQL, see logic/core/sqlfilter.h) share one description and one set of rules.

#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <functional>

// Conditions combined by OR or AND. A condition matches when any of its fields matches.
// "Contains" and "StartsWith" ignore case and treat the text literally (a typed % or _ is
// just that character); a condition with an empty text matches every row. An empty
// filter shows every row. A field the rows do not have reads as NULL.
struct GridFilter {
    enum class Combine { Or, And };
    enum class Op { Contains, StartsWith, Equals, NonZero, Zero, Positive };   // Positive: a number above 0
    struct Condition {
        QStringList fields;
        QString text;
        Op op = Op::Contains;
        // Contains, StartsWith: further texts, any of which also matches (the typed key and
        // its normalised form, when a column holds either).
        QStringList alternatives;

        bool operator==(const Condition&) const = default;
    };

    Combine combine = Combine::Or;
    QList<Condition> conditions;

    bool isEmpty() const { return conditions.isEmpty(); }
    bool operator==(const GridFilter&) const = default;
    // Every field a condition names.
    QStringList fields() const;

    // The quick search: one "contains" over several fields; an empty text is no filter.
    static GridFilter anyContains(const QStringList& fields, const QString& text);
    // Advanced searches: one "contains" per (fields, text) pair whose text is not empty.
    static GridFilter allContain(const QList<QPair<QStringList, QString>>& parts);
    static GridFilter anyOf(const QList<QPair<QStringList, QString>>& parts);
    static GridFilter single(const QString& field, Op op, const QString& text = {});

    // Whether a row matches; `value` gives a field's stored value (invalid when missing).
    bool matches(const std::function<QVariant(const QString&)>& value) const;
};

// The rules of single values, shared by the in-memory match and the SQL functions:
// a bit or flag is set when it is a non-zero number or the text "true" (case ignored).
bool isNonZeroValue(const QVariant& v);
// The text a value is compared as: numbers as their shortest decimal form.
QString filterText(const QVariant& v);
