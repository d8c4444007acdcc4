/*
 * Maps the grid's column specs onto source columns by field name and serves each cell's text, raw
 * value, check state, alignment and style through the proxy's roles. `rebuild` must run after
 * `columns` or the source model changes: it empties the field cache and refills `specOfSource`,
 * which `spec`, `data`, `headerData` and `lessThan` all read. Over a plain model the proxy filters
 * rows with `GridFilter` and sorts them by value. When `rows` is set, every row passes and a
 * header click goes to `sortQuery` instead.
 */
#pragma once

// The grid's proxy model (grid.h): display formats, check boxes, the in-memory filter and
// sort over a plain model; over a query model (QueryRows) it passes rows through and the
// query filters and orders itself. Used by the grid's own files only.

#include "ui/widgets/grid.h"

#include <QSortFilterProxyModel>
#include <QSqlQueryModel>
#include <QSqlRecord>

// Gives a check column's value its checked or unchecked state.
inline bool nonZero(const QVariant& v)
{
    return isNonZeroValue(v);
}

// --- the proxy: formats, check boxes, filter, sort ---------------------------

class GridProxyModel : public QSortFilterProxyModel {
public:
    using QSortFilterProxyModel::QSortFilterProxyModel;

    QList<GridColumn> columns;
    GridFilter filter;
    TFGrid::CellStyle cellStyle;
    // A query model filters and orders itself: the proxy then passes rows through and
    // hands a header click to `sortQuery`.
    QueryRows* rows = nullptr;
    // Called with the source column and order of a header click; it is used only while `rows` is
    // also set.
    std::function<void(int, Qt::SortOrder)> sortQuery;
    QHash<int, int> specOfSource;   // source column -> index in columns
    // A missing field is stored as -1 too, so it is not searched again until `rebuild` clears the
    // cache.
    QHash<QString, int> fieldCache; // lower-case field -> source column

    void rebuild()
    {
        fieldCache.clear();
        specOfSource.clear();
        for (int i = 0; i < columns.size(); ++i) {
            const int c = sourceColumn(columns.at(i).field);
            if (c >= 0)
                specOfSource.insert(c, i);
        }
    }

    // Looks a field up in this order: the query model's own lookup, then the SQL record's index,
    // then a header text matching without regard to case. Having no source model gives -1 and
    // nothing is cached.
    int sourceColumn(const QString& field)
    {
        QAbstractItemModel* m = sourceModel();
        if (!m)
            return -1;
        const QString key = field.toLower();
        auto it = fieldCache.constFind(key);
        if (it != fieldCache.constEnd())
            return *it;
        int col = -1;
        if (rows) {
            col = rows->fieldColumn(field);
        } else if (auto* sql = qobject_cast<QSqlQueryModel*>(m)) {
            col = sql->record().indexOf(field);
        } else {
            for (int i = 0; i < m->columnCount(); ++i) {
                if (m->headerData(i, Qt::Horizontal, Qt::DisplayRole).toString().compare(field, Qt::CaseInsensitive) ==
                    0) {
                    col = i;
                    break;
                }
            }
        }
        fieldCache.insert(key, col);
        return col;
    }

    // A negative column gives an invalid QVariant, so an unknown field reads as empty; EditRole
    // gives the unformatted value.
    QVariant raw(int sourceRow, int sourceCol) const
    {
        if (sourceCol < 0)
            return {};
        return sourceModel()->index(sourceRow, sourceCol).data(Qt::EditRole);
    }

    // The pointer points into `columns` and stays valid only until that list changes.
    const GridColumn* spec(int sourceCol) const
    {
        auto it = specOfSource.constFind(sourceCol);
        return it == specOfSource.constEnd() ? nullptr : &columns.at(*it);
    }

    // Without a spec the value's plain string is used; check and image columns get no text because
    // they are drawn in another way.
    static QString textOf(const GridColumn* col, const QVariant& v)
    {
        if (!col)
            return v.toString();
        switch (col->kind) {
        case ColumnKind::Number:
            return formatNumberValue(v, col->format);
        case ColumnKind::Check:
        case ColumnKind::Image:
            return {};
        case ColumnKind::Date:
        case ColumnKind::DateTime:
            return formatDateValue(v, col->format);
        case ColumnKind::Text:
            break;
        }
        return v.toString();
    }

    // `cellStyle` is asked first for the four style roles, with the source row and the field
    // (empty when the column has no spec). An invalid answer falls through to the defaults below.
    QVariant data(const QModelIndex& index, int role) const override
    {
        if (!index.isValid())
            return {};
        const QModelIndex src = mapToSource(index);
        const GridColumn* col = spec(src.column());
        if (cellStyle && (role == Qt::ForegroundRole || role == Qt::BackgroundRole || role == Qt::FontRole ||
                          role == Qt::DecorationRole)) {
            const QVariant styled = cellStyle(src.row(), col ? col->field : QString(), role);
            if (styled.isValid())
                return styled;
        }
        switch (role) {
        case Qt::DisplayRole:
            return textOf(col, src.data(Qt::EditRole));
        case Qt::EditRole:
        case Qt::UserRole:
            return src.data(Qt::EditRole);
        case Qt::CheckStateRole:
            if (col && col->kind == ColumnKind::Check)
                return nonZero(src.data(Qt::EditRole)) ? Qt::Checked : Qt::Unchecked;
            return {};
        case Qt::TextAlignmentRole:
            if (col && col->kind == ColumnKind::Number)
                return QVariant::fromValue(Qt::AlignRight | Qt::AlignVCenter);
            if (col && (col->kind == ColumnKind::Check || col->kind == ColumnKind::Image))
                return QVariant::fromValue(Qt::AlignCenter);
            return QVariant::fromValue(Qt::AlignLeft | Qt::AlignVCenter);
        default:
            return QSortFilterProxyModel::data(index, role);
        }
    }

    // Cells are never editable or user-checkable, so check boxes only show the value.
    Qt::ItemFlags flags(const QModelIndex& index) const override
    {
        return QSortFilterProxyModel::flags(index) & ~(Qt::ItemIsEditable | Qt::ItemIsUserCheckable);
    }

    QVariant headerData(int section, Qt::Orientation orientation, int role) const override
    {
        if (orientation == Qt::Horizontal && role == Qt::DisplayRole) {
            if (const GridColumn* col = spec(section))
                return col->caption;
        }
        return QSortFilterProxyModel::headerData(section, orientation, role);
    }

    // `invalidateFilter` runs `filterAcceptsRow` again over every source row.
    void setGridFilter(const GridFilter& f)
    {
        filter = f;
        invalidateFilter();
    }

    void sort(int column, Qt::SortOrder order) override
    {
        if (rows && sortQuery) {
            sortQuery(column, order);
            return;
        }
        QSortFilterProxyModel::sort(column, order);
    }

protected:
    // `sourceColumn` fills the field cache, so it needs the non-const `this`.
    bool filterAcceptsRow(int sourceRow, const QModelIndex&) const override
    {
        if (rows || filter.isEmpty())
            return true;
        auto* self = const_cast<GridProxyModel*>(this);
        return filter.matches([&](const QString& field) { return raw(sourceRow, self->sourceColumn(field)); });
    }

    // Number and check columns compare as doubles, so "10" sorts after "9"; other columns use a
    // locale-aware string compare. The left index's column decides which compare is used.
    bool lessThan(const QModelIndex& l, const QModelIndex& r) const override
    {
        const QVariant a = l.data(Qt::EditRole);
        const QVariant b = r.data(Qt::EditRole);
        const GridColumn* col = spec(l.column());
        if (col && (col->kind == ColumnKind::Number || col->kind == ColumnKind::Check))
            return a.toDouble() < b.toDouble();
        return QString::localeAwareCompare(a.toString(), b.toString()) < 0;
    }
};
