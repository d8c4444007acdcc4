// TFGrid (grid.h): rows, selection and values, always numbered as the model's rows.

#include "ui/widgets/grid.h"

#include "ui/widgets/grid_model.h"
#include "ui/widgets/grid_view.h"

#include <algorithm>

int TFGrid::rowCount() const
{
    return proxy_->rowCount();
}

int TFGrid::currentRow() const
{
    const QItemSelectionModel* sm = view_->selectionModel();
    const QModelIndex cur = sm->currentIndex();
    if (cur.isValid() && (sm->isRowSelected(cur.row(), {}) || !sm->hasSelection()))
        return proxy_->mapToSource(cur).row();
    // The focus left on a row the operator deselected: the selected row shown first counts.
    if (sm->hasSelection()) {
        int first = INT_MAX;
        for (const QModelIndex& idx : sm->selectedRows())
            first = qMin(first, idx.row());
        if (first != INT_MAX)
            return proxy_->mapToSource(proxy_->index(first, 0)).row();
    }
    // Like a data-aware grid, an unfocused grid with rows stands on its first row.
    return proxy_->rowCount() > 0 ? proxy_->mapToSource(proxy_->index(0, 0)).row() : -1;
}

void TFGrid::tellCurrentRow()
{
    // Between a click's move of the current index and the selection following it, the row
    // the commands act on is still the selected one: nothing is said until it changes.
    const int row = proxy_->rowCount() > 0 ? currentRow() : -1;
    if (row == toldRow_)
        return;
    toldRow_ = row;
    Q_EMIT currentRowChanged(row);
}

QModelIndex TFGrid::toView(int modelRow) const
{
    if (!model_ || modelRow < 0 || modelRow >= model_->rowCount())
        return {};
    int col = 0;
    for (int i = 0; i < header_->count(); ++i) {
        const int logical = header_->logicalIndex(i);
        if (!header_->isSectionHidden(logical)) {
            col = logical;
            break;
        }
    }
    return proxy_->mapFromSource(model_->index(modelRow, col));
}

void TFGrid::setCurrentRow(int modelRow)
{
    const QModelIndex idx = toView(modelRow);
    if (!idx.isValid())
        return;
    view_->selectionModel()->setCurrentIndex(idx, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    view_->scrollTo(idx);
}

QList<int> TFGrid::selectedRows() const
{
    QList<int> proxyRows;
    for (const QModelIndex& idx : view_->selectionModel()->selectedRows())
        proxyRows << idx.row();
    std::sort(proxyRows.begin(), proxyRows.end());
    QList<int> out;
    for (int r : proxyRows)
        out << proxy_->mapToSource(proxy_->index(r, 0)).row();
    if (out.isEmpty() && currentRow() >= 0)
        out << currentRow();
    return out;
}

void TFGrid::selectAll()
{
    view_->selectAll();
}

void TFGrid::clearSelection()
{
    // Only the row the commands act on stays selected.
    const QModelIndex cur = view_->selectionModel()->currentIndex();
    view_->clearSelection();
    if (cur.isValid())
        view_->selectionModel()->select(cur, QItemSelectionModel::Select | QItemSelectionModel::Rows);
    ensureCurrentRow();
}

void TFGrid::ensureCurrentRow()
{
    QItemSelectionModel* sm = view_->selectionModel();
    if (proxy_->rowCount() == 0)
        return;
    QModelIndex cur = sm->currentIndex();
    if (!cur.isValid()) {
        // Like a data-aware grid, a grid with rows stands on a row, and shows it.
        cur = toViewRow(0);
        if (!cur.isValid())
            return;
        sm->setCurrentIndex(cur, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
        return;
    }
    if (!sm->hasSelection())
        sm->select(cur, QItemSelectionModel::Select | QItemSelectionModel::Rows);
}

QModelIndex TFGrid::toViewRow(int viewRow) const
{
    if (viewRow < 0 || viewRow >= proxy_->rowCount())
        return {};
    for (int i = 0; i < header_->count(); ++i) {
        const int logical = header_->logicalIndex(i);
        if (!header_->isSectionHidden(logical))
            return proxy_->index(viewRow, logical);
    }
    return proxy_->index(viewRow, 0);
}

QList<int> TFGrid::shownRows() const
{
    QList<int> out;
    for (int r = 0; r < proxy_->rowCount(); ++r)
        out << proxy_->mapToSource(proxy_->index(r, 0)).row();
    return out;
}

int TFGrid::fieldColumn(const QString& field) const
{
    return proxy_->sourceColumn(field);
}

QVariant TFGrid::value(int modelRow, const QString& field) const
{
    if (!model_ || modelRow < 0 || modelRow >= model_->rowCount())
        return {};
    return proxy_->raw(modelRow, fieldColumn(field));
}

QString TFGrid::displayText(int modelRow, const QString& field) const
{
    const int col = fieldColumn(field);
    if (col < 0)
        return {};
    const GridColumn* spec = proxy_->spec(col);
    const QVariant v = value(modelRow, field);
    if (spec && spec->kind == ColumnKind::Check)
        return nonZero(v) ? QStringLiteral("√") : QString();
    return GridProxyModel::textOf(spec, v);
}

QList<GridBand> TFGrid::bandsOver(const GridTable& table) const
{
    QList<GridBand> out;
    for (const GridBand& b : bands_) {
        bool shown = false;
        for (const QString& f : b.fields)
            shown = shown || table.columnIndex(f) >= 0;
        if (shown)
            out << b;
    }
    return out;
}

GridTable TFGrid::shownTable() const
{
    GridTable t;
    QList<int> sourceCols;
    for (int i = 0; i < header_->count(); ++i) {
        const int logical = header_->logicalIndex(i);
        if (header_->isSectionHidden(logical))
            continue;
        const GridColumn* spec = proxy_->spec(logical);
        if (!spec)
            continue;
        t.columns.append({spec->field, spec->caption, spec->kind, spec->format});
        sourceCols << logical;
    }
    t.bands = bandsOver(t);
    for (int row : shownRows()) {
        QVariantList values;
        QStringList texts;
        for (int i = 0; i < sourceCols.size(); ++i) {
            const QVariant v = proxy_->raw(row, sourceCols.at(i));
            values << v;
            texts << displayText(row, t.columns.at(i).field);
        }
        t.values << values;
        t.texts << texts;
    }
    return t;
}

GridTable TFGrid::shownTable(const QList<GridColumn>& columns) const
{
    GridTable t;
    for (const GridColumn& c : columns)
        t.columns.append({c.field, c.caption, c.kind, c.format});
    // The grid's group headings stand over the columns printed under them, as the grid shows them.
    t.bands = bandsOver(t);
    t.values = shownValues(t.columns);
    for (const QVariantList& values : std::as_const(t.values)) {
        QStringList texts;
        for (int i = 0; i < columns.size(); ++i) {
            const QVariant& v = values.at(i);
            texts << (columns.at(i).kind == ColumnKind::Check ? (nonZero(v) ? QStringLiteral("√") : QString())
                                                               : GridProxyModel::textOf(&columns.at(i), v));
        }
        t.texts << texts;
    }
    return t;
}

QList<QVariantList> TFGrid::shownValues(const QList<GridTable::Column>& columns) const
{
    QList<int> cols;
    QStringList fields;
    for (const GridTable::Column& c : columns) {
        cols << fieldColumn(c.field);
        fields << c.field;
    }
    // The query's rows pass through as they are: its fields are read in one statement
    // with its filter and order (a print of the whole list).
    if (rows_ && rows_->rowsActive() && proxy_->sortColumn() < 0 && proxy_->rowCount() == model_->rowCount()) {
        if (std::optional<QList<QVariantList>> all = rows_->allRowValues(fields))
            return *std::move(all);
    }
    // Over a query model the fields are read with the rows, in runs of chunks, for as long
    // as the rows are read, rather than each field apart for every chunk.
    struct ReadFields {
        QueryRows* rows;
        ReadFields(QueryRows* r, const QStringList& fields)
            : rows(r)
        {
            if (rows)
                rows->setViewFields(this, fields);
        }
        ~ReadFields()
        {
            if (rows)
                rows->setViewFields(this, {});
        }
    } read(rows_, fields);
    QList<QVariantList> out;
    const QList<int> shown = shownRows();
    out.reserve(shown.size());
    for (int row : shown) {
        QVariantList values;
        values.reserve(cols.size());
        for (int c : std::as_const(cols))
            values << proxy_->raw(row, c);
        out << values;
    }
    return out;
}
