#include "ui/widgets/grid.h"

#include "ui/widgets/uiservices.h"

#include <QApplication>
#include <QBoxLayout>
#include <QHeaderView>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>
#include <QSortFilterProxyModel>
#include <QSqlQueryModel>
#include <QSqlRecord>
#include <QStyleOptionHeader>
#include <QStyledItemDelegate>
#include <QTableView>

// --- column, footer and filter helpers --------------------------------------

GridColumn GridColumn::text(const QString& field, const QString& caption, int width)
{
    return {field, caption, ColumnKind::Text, {}, width};
}

GridColumn GridColumn::amount(const QString& field, const QString& caption, int width)
{
    return {field, caption, ColumnKind::Number, fmt::Amount, width};
}

GridColumn GridColumn::amountDoc(const QString& field, const QString& caption, int width)
{
    return {field, caption, ColumnKind::Number, fmt::AmountDoc, width};
}

GridColumn GridColumn::number(const QString& field, const QString& caption, const QString& format, int width)
{
    return {field, caption, ColumnKind::Number, format, width};
}

GridColumn GridColumn::check(const QString& field, const QString& caption, int width)
{
    return {field, caption, ColumnKind::Check, {}, width};
}

GridColumn GridColumn::date(const QString& field, const QString& caption, int width)
{
    return {field, caption, ColumnKind::Date, fmt::Date, width};
}

GridColumn GridColumn::dateTime(const QString& field, const QString& caption, int width)
{
    return {field, caption, ColumnKind::DateTime, fmt::DateTime, width};
}

GridColumn GridColumn::image(const QString& field, const QString& caption, int width)
{
    return {field, caption, ColumnKind::Image, {}, width};
}

FooterCell FooterCell::sum(const QString& field, const QString& format)
{
    FooterCell c;
    c.field = field;
    c.kind = Kind::Sum;
    c.format = format;
    return c;
}

FooterCell FooterCell::count(const QString& field)
{
    FooterCell c;
    c.field = field;
    c.kind = Kind::Count;
    return c;
}

FooterCell FooterCell::captionCount(const QString& field, const QString& caption)
{
    FooterCell c;
    c.field = field;
    c.kind = Kind::CaptionCount;
    c.text = caption;
    return c;
}

FooterCell FooterCell::caption(const QString& field, const QString& text)
{
    FooterCell c;
    c.field = field;
    c.kind = Kind::Text;
    c.text = text;
    return c;
}

FooterCell FooterCell::coloured(const QColor& color) const
{
    FooterCell c = *this;
    c.color = color;
    return c;
}

static bool nonZero(const QVariant& v)
{
    return isNonZeroValue(v);
}

int GridTable::columnIndex(const QString& field) const
{
    for (int i = 0; i < columns.size(); ++i) {
        if (columns.at(i).field.compare(field, Qt::CaseInsensitive) == 0)
            return i;
    }
    return -1;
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
    std::function<void(int, Qt::SortOrder)> sortQuery;
    QHash<int, int> specOfSource;   // source column -> index in columns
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

    QVariant raw(int sourceRow, int sourceCol) const
    {
        if (sourceCol < 0)
            return {};
        return sourceModel()->index(sourceRow, sourceCol).data(Qt::EditRole);
    }

    const GridColumn* spec(int sourceCol) const
    {
        auto it = specOfSource.constFind(sourceCol);
        return it == specOfSource.constEnd() ? nullptr : &columns.at(*it);
    }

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
    bool filterAcceptsRow(int sourceRow, const QModelIndex&) const override
    {
        if (rows || filter.isEmpty())
            return true;
        auto* self = const_cast<GridProxyModel*>(this);
        return filter.matches([&](const QString& field) { return raw(sourceRow, self->sourceColumn(field)); });
    }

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

// --- the two-level header ----------------------------------------------------

class BandedHeader : public QHeaderView {
public:
    explicit BandedHeader(QWidget* parent)
        : QHeaderView(Qt::Horizontal, parent)
    {
        setSectionsClickable(true);
        setHighlightSections(false);
    }

    struct Band {
        QString caption;
        QList<int> sections; // logical indexes
    };
    QList<Band> bands;
    // The section whose caption is drawn in red (the column of the current cell), or -1.
    int redSection = -1;

    const Band* bandOf(int logical) const
    {
        for (const Band& b : bands) {
            if (b.sections.contains(logical))
                return &b;
        }
        return nullptr;
    }

    QSize sizeHint() const override
    {
        QSize s = QHeaderView::sizeHint();
        if (!bands.isEmpty())
            s.setHeight(s.height() * 2);
        return s;
    }

protected:
    void paintSection(QPainter* painter, const QRect& rect, int logical) const override
    {
        const QRect r = bandOf(logical) ? rect.adjusted(0, rect.height() / 2, 0, 0) : rect;
        if (logical != redSection) {
            QHeaderView::paintSection(painter, r, logical);
            return;
        }
        QStyleOptionHeader opt;
        initStyleOption(&opt);
        initStyleOptionForIndex(&opt, logical);
        opt.rect = r;
        opt.palette.setColor(QPalette::ButtonText, Qt::red);
        style()->drawControl(QStyle::CE_Header, &opt, painter, this);
    }

    void paintEvent(QPaintEvent* e) override
    {
        QHeaderView::paintEvent(e);
        if (bands.isEmpty())
            return;
        QPainter p(viewport());
        const int half = height() / 2;
        for (const Band& b : bands) {
            int left = INT_MAX, right = INT_MIN;
            for (int logical : b.sections) {
                if (isSectionHidden(logical))
                    continue;
                const int x = sectionViewportPosition(logical);
                left = qMin(left, x);
                right = qMax(right, x + sectionSize(logical));
            }
            if (left >= right)
                continue;
            QStyleOptionHeader opt;
            initStyleOption(&opt);
            opt.rect = QRect(left, 0, right - left, half);
            opt.text = b.caption;
            opt.textAlignment = Qt::AlignCenter;
            opt.position = QStyleOptionHeader::Middle;
            style()->drawControl(QStyle::CE_Header, &opt, &p, this);
        }
    }
};

// --- check boxes drawn in the middle of their cell -----------------------------

class CenteredCheckDelegate : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        const QVariant state = index.data(Qt::CheckStateRole);
        if (!state.isValid()) {
            QStyledItemDelegate::paint(painter, option, index);
            return;
        }
        QStyleOptionViewItem opt = option;
        initStyleOption(&opt, index);
        const QWidget* w = opt.widget;
        QStyle* style = w ? w->style() : QApplication::style();
        opt.features &= ~QStyleOptionViewItem::HasCheckIndicator;
        opt.text.clear();
        style->drawControl(QStyle::CE_ItemViewItem, &opt, painter, w);
        QStyleOptionViewItem check = opt;
        // The style sizes the indicator only for an item that has one.
        QStyleOptionViewItem probe = opt;
        probe.features |= QStyleOptionViewItem::HasCheckIndicator;
        const QRect box = style->subElementRect(QStyle::SE_ItemViewItemCheckIndicator, &probe, w);
        check.rect = QRect(opt.rect.center() - QPoint(box.width() / 2, box.height() / 2), box.size());
        check.state = (opt.state & ~(QStyle::State_On | QStyle::State_Off)) |
                      (state.toInt() == Qt::Checked ? QStyle::State_On : QStyle::State_Off);
        style->drawPrimitive(QStyle::PE_IndicatorItemViewItemCheck, &check, painter, w);
    }
};

// --- the table view: the row commands act on is always the one shown selected ------

class GridTableView : public QTableView {
public:
    using QTableView::QTableView;

protected:
    // A click that would deselect the only selected row (Ctrl+click) leaves it selected:
    // while the grid has rows, the operator always sees the row a command will act on.
    QItemSelectionModel::SelectionFlags selectionCommand(const QModelIndex& index, const QEvent* event) const override
    {
        QItemSelectionModel::SelectionFlags cmd = QTableView::selectionCommand(index, event);
        if (!index.isValid() || !(cmd & (QItemSelectionModel::Toggle | QItemSelectionModel::Deselect)))
            return cmd;
        const QItemSelectionModel* sm = selectionModel();
        if (sm->isRowSelected(index.row(), index.parent()) && sm->selectedRows().size() <= 1)
            return QItemSelectionModel::NoUpdate;
        return cmd;
    }
};

// --- the footer line ----------------------------------------------------------

class GridFooter : public QWidget {
public:
    explicit GridFooter(QTableView* view, QWidget* parent)
        : QWidget(parent)
        , view_(view)
    {
        setFixedHeight(fontMetrics().height() + 8);
    }

    QHash<int, QString> texts;  // logical section -> text
    QHash<int, QColor> colors;  // logical section -> colour, when not the window text's

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.fillRect(rect(), palette().window());
        p.setPen(palette().color(QPalette::Mid));
        p.drawLine(0, 0, width(), 0);
        p.setPen(palette().color(QPalette::WindowText));
        QHeaderView* h = view_->horizontalHeader();
        const int offset = view_->viewport()->mapTo(parentWidget(), QPoint(0, 0)).x() - x();
        for (auto it = texts.constBegin(); it != texts.constEnd(); ++it) {
            if (h->isSectionHidden(it.key()))
                continue;
            const QRect r(offset + h->sectionViewportPosition(it.key()) + 3, 0, h->sectionSize(it.key()) - 6,
                          height());
            p.setPen(colors.value(it.key(), palette().color(QPalette::WindowText)));
            p.drawText(r, Qt::AlignVCenter | Qt::AlignLeft, it.value());
        }
    }

private:
    QTableView* view_;
};

// --- the grid -----------------------------------------------------------------

TFGrid::TFGrid(QWidget* parent)
    : QWidget(parent)
{
    auto* lay = new QVBoxLayout(this);
    lay->setContentsMargins(0, 0, 0, 0);
    lay->setSpacing(0);
    view_ = new GridTableView(this);
    view_->setObjectName(QStringLiteral("cxGridView"));
    header_ = new BandedHeader(view_);
    view_->setHorizontalHeader(header_);
    view_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    view_->setSelectionBehavior(QAbstractItemView::SelectRows);
    view_->setSelectionMode(QAbstractItemView::SingleSelection);
    view_->verticalHeader()->setDefaultSectionSize(view_->fontMetrics().height() + 8);
    view_->verticalHeader()->setVisible(false);
    view_->setAlternatingRowColors(true);
    view_->setWordWrap(false);
    view_->setItemDelegate(new CenteredCheckDelegate(view_));
    proxy_ = new GridProxyModel(this);
    proxy_->sortQuery = [this](int column, Qt::SortOrder order) { sortQuery(column, order); };
    view_->setModel(proxy_);
    header_->setSortIndicator(-1, Qt::AscendingOrder);
    header_->setStretchLastSection(true);
    view_->setSortingEnabled(true);
    lay->addWidget(view_);
    footerBar_ = new GridFooter(view_, this);
    footerBar_->setObjectName(QStringLiteral("gridFooter"));
    footerBar_->hide();
    lay->addWidget(footerBar_);

    view_->viewport()->installEventFilter(this);
    header_->viewport()->installEventFilter(this);
    connect(view_, &QTableView::doubleClicked, this, [this](const QModelIndex& idx) {
        if (idx.isValid())
            Q_EMIT rowDoubleClicked(proxy_->mapToSource(idx).row());
    });
    connect(view_->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [this](const QModelIndex& cur) {
                Q_EMIT currentRowChanged(cur.isValid() ? proxy_->mapToSource(cur).row() : -1);
            });
    auto refresh = [this] {
        ensureCurrentRow();
        updateFooter();
        Q_EMIT shownRowsChanged();
    };
    connect(proxy_, &QAbstractItemModel::modelReset, this, [this, refresh] {
        proxy_->rebuild();
        applyLayout();
        refresh();
        // A query that took a new statement dropped the filter and order: a shown grid
        // gives its own again (a hidden one does when it is shown).
        if (rows_ && rows_->statementSerial() != syncedSerial_ && isVisible())
            syncQuery();
    });
    connect(proxy_, &QAbstractItemModel::rowsInserted, this, refresh);
    connect(proxy_, &QAbstractItemModel::rowsRemoved, this, refresh);
    connect(proxy_, &QAbstractItemModel::layoutChanged, this, refresh);
    connect(proxy_, &QAbstractItemModel::dataChanged, this, [this] { updateFooter(); });
    connect(header_, &QHeaderView::sectionResized, footerBar_, qOverload<>(&QWidget::update));
    // A width the operator drags stays until the columns are set again.
    connect(header_, &QHeaderView::sectionResized, this, [this](int logical, int, int) {
        if (laying_ || !dragging_)
            return;
        if (const GridColumn* spec = proxy_->spec(logical))
            draggedWidths_.insert(spec->field.toLower());
    });
    connect(header_, &QHeaderView::sectionMoved, footerBar_, qOverload<>(&QWidget::update));
    connect(header_, &QHeaderView::geometriesChanged, footerBar_, qOverload<>(&QWidget::update));
    connect(view_->horizontalScrollBar(), &QScrollBar::valueChanged, footerBar_, qOverload<>(&QWidget::update));
}

TFGrid::~TFGrid()
{
    if (rows_ && model_)
        rows_->setViewFields(this, {});
}

void TFGrid::setColumns(const QList<GridColumn>& columns)
{
    columns_ = columns;
    draggedWidths_.clear();
    contentWidths_.clear();
    proxy_->columns = columns;
    proxy_->rebuild();
    registerViewFields();
    applyLayout();
    updateFooter();
}

void TFGrid::setBands(const QList<GridBand>& bands)
{
    bands_ = bands;
    applyLayout();
}

void TFGrid::setFooter(const QList<FooterCell>& cells)
{
    footer_ = cells;
    registerViewFields();
    footerBar_->setVisible(!cells.isEmpty());
    updateFooter();
}

void TFGrid::setFooterText(const QString& field, const QString& text)
{
    for (FooterCell& c : footer_) {
        if (c.field == field) {
            c.kind = FooterCell::Kind::Text;
            c.text = text;
            updateFooter();
            return;
        }
    }
    footer_.append(FooterCell::caption(field, text));
    footerBar_->show();
    updateFooter();
}

void TFGrid::setMultiSelect(bool on)
{
    view_->setSelectionMode(on ? QAbstractItemView::ExtendedSelection : QAbstractItemView::SingleSelection);
}

void TFGrid::setFillWidth(bool on)
{
    fillWidth_ = on;
    applyLayout();
}

void TFGrid::setSortable(bool on)
{
    header_->setSortIndicator(-1, Qt::AscendingOrder);
    view_->setSortingEnabled(on);
    if (!on)
        proxy_->sort(-1, Qt::AscendingOrder);
}

void TFGrid::showRowNumbers(int width)
{
    QHeaderView* indicator = view_->verticalHeader();
    indicator->setVisible(true);
    indicator->setFixedWidth(width);
    indicator->setDefaultAlignment(Qt::AlignCenter);
}

void TFGrid::highlightCurrentColumnHeader()
{
    auto follow = [this](const QModelIndex& current) {
        header_->redSection = current.isValid() ? current.column() : -1;
        header_->viewport()->update();
    };
    connect(view_->selectionModel(), &QItemSelectionModel::currentChanged, this, follow);
    follow(view_->currentIndex());
}

void TFGrid::setCellStyle(CellStyle style)
{
    proxy_->cellStyle = std::move(style);
    view_->viewport()->update();
}

void TFGrid::setModel(QAbstractItemModel* model)
{
    if (resetConn_)
        disconnect(resetConn_);
    if (rows_ && model_)
        rows_->setViewFields(this, {});
    model_ = model;
    rows_ = dynamic_cast<QueryRows*>(model);
    proxy_->rows = rows_;
    proxy_->filter = rows_ ? GridFilter() : filter_;
    if (rows_) {
        syncedSerial_ = rows_->statementSerial();
        registerViewFields();
    }
    // The fields may move when the model takes another statement: forget them before
    // anything asks the proxy for rows again.
    if (model)
        resetConn_ = connect(model, &QAbstractItemModel::modelAboutToBeReset, this, [this] {
            proxy_->fieldCache.clear();
            proxy_->specOfSource.clear();
        });
    proxy_->setSourceModel(model);
    proxy_->rebuild();
    applyLayout();
    ensureCurrentRow();
    updateFooter();
    Q_EMIT shownRowsChanged();
}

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
    } catch (const std::exception& e) {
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
    for (const GridBand& b : bands_) {
        bool shown = false;
        for (const QString& f : b.fields)
            shown = shown || t.columnIndex(f) >= 0;
        if (shown)
            t.bands << b;
    }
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
    QList<int> cols;
    for (const GridColumn& c : columns) {
        t.columns.append({c.field, c.caption, c.kind, c.format});
        cols << fieldColumn(c.field);
    }
    for (int row : shownRows()) {
        QVariantList values;
        QStringList texts;
        for (int i = 0; i < columns.size(); ++i) {
            const QVariant v = proxy_->raw(row, cols.at(i));
            values << v;
            texts << (columns.at(i).kind == ColumnKind::Check ? (nonZero(v) ? QStringLiteral("√") : QString())
                                                               : GridProxyModel::textOf(&columns.at(i), v));
        }
        t.values << values;
        t.texts << texts;
    }
    return t;
}

QString TFGrid::footerText(const QString& field) const
{
    for (const FooterCell& c : footer_) {
        if (c.field.compare(field, Qt::CaseInsensitive) != 0)
            continue;
        switch (c.kind) {
        case FooterCell::Kind::Text:
            return c.text;
        case FooterCell::Kind::Count:
            return QString::number(rowCount());
        case FooterCell::Kind::CaptionCount:
            return c.text + QString::number(rowCount());
        case FooterCell::Kind::Sum: {
            const int col = fieldColumn(c.sumField.isEmpty() ? c.field : c.sumField);
            Money total;
            if (rows_) {
                total = rows_->fieldSum(c.sumField.isEmpty() ? c.field : c.sumField);
            } else if (col >= 0) {
                for (int row : shownRows())
                    total += Money::fromVariant(proxy_->raw(row, col));
            }
            return formatNumber(total, c.format);
        }
        }
    }
    return {};
}

void TFGrid::applyLayout()
{
    if (!model_)
        return;
    const int n = header_->count();
    for (int logical = 0; logical < n; ++logical)
        header_->setSectionHidden(logical, proxy_->spec(logical) == nullptr);
    int visual = 0;
    for (const GridColumn& col : columns_) {
        const int logical = proxy_->sourceColumn(col.field);
        if (logical < 0 || logical >= n)
            continue;
        const int from = header_->visualIndex(logical);
        if (from != visual)
            header_->moveSection(from, visual);
        ++visual;
    }
    header_->setSectionResizeMode(fillWidth_ ? QHeaderView::Stretch : QHeaderView::Interactive);
    if (!fillWidth_) {
        laying_ = true;
        for (const GridColumn& col : columns_) {
            const int logical = proxy_->sourceColumn(col.field);
            if (logical < 0 || logical >= n || draggedWidths_.contains(col.field.toLower()))
                continue;
            header_->resizeSection(logical, col.width > 0 ? col.width : contentWidth(col, logical));
        }
        laying_ = false;
    }
    header_->bands.clear();
    for (const GridBand& b : bands_) {
        BandedHeader::Band band{b.caption, {}};
        for (const QString& f : b.fields) {
            const int logical = proxy_->sourceColumn(f);
            if (logical >= 0 && logical < n)
                band.sections << logical;
        }
        header_->bands << band;
    }
    header_->updateGeometry();
    header_->viewport()->update();
    footerBar_->update();
}

int TFGrid::contentWidth(const GridColumn& col, int logical)
{
    // The caption and the texts of the first rows read decide, never a read of every row of
    // a big query; a column only grows while its grid keeps its columns, so reading the
    // list again does not make the columns jump.
    constexpr int sampleRows = 100;
    constexpr int minWidth = 40;
    constexpr int maxTextWidth = 360;
    const QFontMetrics headerMetrics(header_->font());
    int width = headerMetrics.horizontalAdvance(col.caption) + 28; // padding and the sort arrow
    const QFontMetrics cellMetrics(view_->font());
    const int rows = qMin(proxy_->rowCount(), sampleRows);
    int cells = 0;
    if (col.kind == ColumnKind::Check) {
        cells = 24;
    } else {
        for (int r = 0; r < rows; ++r) {
            const QString text = proxy_->index(r, logical).data(Qt::DisplayRole).toString();
            cells = qMax(cells, cellMetrics.horizontalAdvance(text) + 16);
        }
        if (col.kind == ColumnKind::Text)
            cells = qMin(cells, maxTextWidth);
    }
    width = qMax(qMax(width, cells), minWidth);
    int& known = contentWidths_[col.field.toLower()];
    known = qMax(known, width);
    return known;
}

void TFGrid::updateFooter()
{
    footerBar_->texts.clear();
    footerBar_->colors.clear();
    if (rows_) {
        QStringList sums;
        for (const FooterCell& c : footer_) {
            if (c.kind == FooterCell::Kind::Sum)
                sums << (c.sumField.isEmpty() ? c.field : c.sumField);
        }
        rows_->prepareSums(sums);
    }
    for (const FooterCell& c : footer_) {
        const int logical = fieldColumn(c.field);
        if (logical < 0)
            continue;
        const QString text = footerText(c.field);
        footerBar_->texts.insert(logical, text);
        if (c.color.isValid())
            footerBar_->colors.insert(logical, c.color);
        // A sum wider than the rows it sums ("￥209,534.00" under amounts of five digits)
        // widens its column rather than being cut; a width given or dragged stays.
        const GridColumn* col = proxy_->spec(logical);
        const int need = footerBar_->fontMetrics().horizontalAdvance(text) + 10;
        if (!fillWidth_ && col && col->width <= 0 && !draggedWidths_.contains(col->field.toLower())
            && need > header_->sectionSize(logical)) {
            int& known = contentWidths_[col->field.toLower()];
            known = qMax(known, need);
            laying_ = true;
            header_->resizeSection(logical, need);
            laying_ = false;
        }
    }
    footerBar_->update();
}

bool TFGrid::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == header_->viewport()) {
        if (event->type() == QEvent::MouseButtonPress)
            dragging_ = true;
        else if (event->type() == QEvent::MouseButtonRelease)
            dragging_ = false;
    }
    if (watched == view_->viewport() && event->type() == QEvent::MouseButtonRelease) {
        auto* me = static_cast<QMouseEvent*>(event);
        if (me->button() == Qt::RightButton)
            Q_EMIT contextMenuRequested(me->globalPosition().toPoint());
    }
    return QWidget::eventFilter(watched, event);
}
