// TFGrid (grid.h): the filter, and the filter and order a grid gives its query model.

#include "ui/widgets/grid.h"

#include "ui/widgets/grid_model.h"
#include "ui/widgets/grid_view.h"
#include "ui/widgets/uiservices.h"

#include <new>

void TFGrid::setFilter(const GridFilter& filter)
{
    filter_ = filter;
    if (rows_) {
        // The query reads its rows again (when the filter is new to it). The row the operator
        // stood on stays current when it is still among the first rows shown.
        QVariantList before;
        if (view_->selectionModel()->currentIndex().isValid()) {
            const int row = currentRow();
            for (const GridColumn& c : columns_)
                before << value(row, c.field);
        }
        queryCall([&] { rows_->setRowFilter(filter); });
        if (!before.isEmpty()) {
            const int scan = qMin(rowCount(), 1000);
            for (int row = 0; row < scan; ++row) {
                bool same = true;
                for (int i = 0; same && i < columns_.size(); ++i)
                    same = value(row, columns_.at(i).field) == before.at(i);
                if (same) {
                    if (row != currentRow())
                        setCurrentRow(row);
                    break;
                }
            }
        }
        updateFooter();
        Q_EMIT shownRowsChanged();
        return;
    }
    proxy_->setGridFilter(filter);
    ensureCurrentRow();
    updateFooter();
    Q_EMIT shownRowsChanged();
}

GridFilter TFGrid::filter() const
{
    return filter_;
}

void TFGrid::setOpenOnShow(bool on)
{
    openOnShow_ = on;
}

bool TFGrid::queryCall(const std::function<void()>& call)
{
    try {
        call();
        return true;
    } catch (const std::bad_alloc&) {
        showInfo(QStringLiteral("内存不足"), this);
        return false;
    } catch (const std::exception& e) {
        // The reading's own failures (the database's) are told in Chinese.
        showInfo(QString::fromUtf8(e.what()), this);
        return false;
    }
}

void TFGrid::registerViewFields()
{
    if (!rows_)
        return;
    QStringList fields;
    for (const GridColumn& c : columns_)
        fields << c.field;
    for (const FooterCell& c : footer_)
        fields << c.field << c.sumField;
    fields.removeAll(QString());
    rows_->setViewFields(this, fields);
}

void TFGrid::syncQuery()
{
    if (!rows_)
        return;
    syncedSerial_ = rows_->statementSerial();
    if (!(rows_->rowFilter() == filter_))
        queryCall([&] { rows_->setRowFilter(filter_); });
    if (rows_->rowOrderField().compare(sortField_, Qt::CaseInsensitive) != 0 ||
        (!sortField_.isEmpty() && rows_->rowOrder() != sortOrder_)) {
        const int col = fieldColumn(sortField_);
        const GridColumn* spec = col >= 0 ? proxy_->spec(col) : nullptr;
        const bool numeric = spec && (spec->kind == ColumnKind::Number || spec->kind == ColumnKind::Check);
        queryCall([&] { rows_->setRowOrder(sortField_, sortOrder_, numeric); });
    }
}

void TFGrid::sortQuery(int column, Qt::SortOrder order)
{
    QString field;
    if (column >= 0 && model_)
        field = model_->headerData(column, Qt::Horizontal, Qt::DisplayRole).toString();
    sortField_ = field;
    sortOrder_ = order;
    const GridColumn* spec = column >= 0 ? proxy_->spec(column) : nullptr;
    const bool numeric = spec && (spec->kind == ColumnKind::Number || spec->kind == ColumnKind::Check);
    queryCall([&] { rows_->setRowOrder(field, order, numeric); });
}

void TFGrid::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    if (!rows_)
        return;
    // A grid shown gives the query its own filter and order, then, for a hidden page,
    // runs the query when it is not open or the database changed since it was read.
    syncQuery();
    if (openOnShow_) {
        const int current = currentRow();
        const bool wasActive = rows_->rowsActive();
        if (queryCall([&] { rows_->refreshIfStale(); }) && wasActive && current >= 0)
            setCurrentRow(qMin(current, model_ ? model_->rowCount() - 1 : -1));
    }
}
