#pragma once

// QueryRows: what a grid asks of a model that keeps its rows in the database (the data
// module's shared queries) instead of in memory. Such a model reads only the rows a view
// asks for, in chunks, and filters, orders, counts and totals its rows with SQL, so a
// grid over 50,000 goods or a million ledger rows opens at once and still searches
// every row. The grid (ui/widgets/grid.h) finds the interface on its model and hands its
// filter, its sort and its footer sums to it; plain models keep the in-memory path.
//
// The filter and the order are part of the model's state, seen by every view of it; a
// new statement drops both (the view that set them gives them again, see the grid).
// Errors: the calls below that read throw the model's database error.

#include "logic/base/gridfilter.h"
#include "logic/base/money.h"

#include <QString>
#include <QStringList>
#include <QVariantList>
#include <Qt>
#include <optional>

class QueryRows {
public:
    virtual ~QueryRows() = default;

    // The rows' filter; rows are read again when it changes (an inactive model keeps it
    // for its next opening).
    virtual void setRowFilter(const GridFilter& filter) = 0;
    virtual GridFilter rowFilter() const = 0;
    // Orders the rows by a field, numerically or as text; an empty field: the statement's
    // own order.
    virtual void setRowOrder(const QString& field, Qt::SortOrder order, bool numeric) = 0;
    virtual QString rowOrderField() const = 0;
    virtual Qt::SortOrder rowOrder() const = 0;
    // The exact total of a field over the rows (under the filter); 0 while inactive.
    virtual Money fieldSum(const QString& field) = 0;
    // Totals these fields together, in one pass over the rows, for the fieldSum calls that
    // follow (a footer with several sums asks for them all first).
    virtual void prepareSums(const QStringList& fields) = 0;
    // The column of a field (case ignored), or -1.
    virtual int fieldColumn(const QString& field) const = 0;
    // Changes whenever the statement is replaced (not when the filter or order changes).
    virtual quint64 statementSerial() const = 0;
    virtual bool rowsActive() const = 0;
    // Opens the model when it is not open, and reads it again when the database changed
    // since it was read: what a hidden page runs when it is shown.
    virtual void refreshIfStale() = 0;
    // The fields a view shows: they are read with every chunk, other fields when asked
    // for. `view` identifies the view (its fields replace what it registered before);
    // empty fields unregister it.
    virtual void setViewFields(const void* view, const QStringList& fields) = 0;
    // The values of these fields for every row, in the rows' order under the filter, read
    // in one pass without keeping them: what a print of the whole list takes. Nothing when
    // the rows cannot be read so as a view holds them (the model inactive or read before
    // the database changed, a field missing or named twice): the caller reads the rows
    // one by one then.
    virtual std::optional<QList<QVariantList>> allRowValues(const QStringList& fields) = 0;
};
