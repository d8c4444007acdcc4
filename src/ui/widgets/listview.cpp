/*
 * Shows one item model either as an icon list or as a details tree, stacked so that only the view
 * matching the chosen style is visible. Both views share the model and the icon view's selection
 * model, so the selected row survives a change of style. addItem appends a row whose first cell
 * holds the caption, the icon and the caller's key. Clicks, double-clicks and context-menu
 * requests from either view are reported as row numbers or global positions.
 */
#include "ui/widgets/listview.h"

#include <QContextMenuEvent>
#include <QHeaderView>
#include <QListView>
#include <QMouseEvent>
#include <QStackedWidget>
#include <QStandardItemModel>
#include <QTreeView>
#include <QVBoxLayout>

namespace {

// The key passed to addItem is stored on the row's first cell under this role, and key() reads it
// back from there.
constexpr int KeyRole = Qt::UserRole;

} // namespace

TFListView::TFListView(QWidget* parent)
    : QWidget(parent)
    , model_(new QStandardItemModel(this))
    , stack_(new QStackedWidget(this))
    , icons_(new QListView(stack_))
    , details_(new QTreeView(stack_))
{
    auto* v = new QVBoxLayout(this);
    v->setContentsMargins(0, 0, 0, 0);
    v->addWidget(stack_);

    icons_->setObjectName(QStringLiteral("listIcons"));
    icons_->setModel(model_);
    icons_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    icons_->setSelectionMode(QAbstractItemView::SingleSelection);
    icons_->setSelectionBehavior(QAbstractItemView::SelectRows);
    icons_->setMovement(QListView::Static);
    icons_->setResizeMode(QListView::Adjust);
    // Each item is sized to its own caption: a size shared by every item is taken from one
    // item at one moment and cuts the captions of the others.
    details_->setObjectName(QStringLiteral("listDetails"));
    details_->setModel(model_);
    // With one shared selection model, a row selected in one view stays selected in the other;
    // this is why currentItem and setCurrentItem can go through icons_ alone.
    details_->setSelectionModel(icons_->selectionModel());
    details_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    details_->setSelectionMode(QAbstractItemView::SingleSelection);
    details_->setSelectionBehavior(QAbstractItemView::SelectRows);
    details_->setRootIsDecorated(false);
    details_->setUniformRowHeights(true);
    details_->setItemsExpandable(false);
    details_->header()->setStretchLastSection(false);
    stack_->addWidget(icons_);
    stack_->addWidget(details_);

    connectView(icons_);
    connectView(details_);
    // Because the selection model is shared, this fires for selections made in either view.
    connect(icons_->selectionModel(), &QItemSelectionModel::selectionChanged, this,
            [this] { Q_EMIT currentItemChanged(currentItem()); });
    setViewStyle(LargeIcons);
}

void TFListView::connectView(QAbstractItemView* view)
{
    view->setContextMenuPolicy(Qt::CustomContextMenu);
    // Mouse presses land on the viewport, not on the view itself, so the filter sits on the
    // viewport and eventFilter compares against it.
    view->viewport()->installEventFilter(this);
    connect(view, &QAbstractItemView::clicked, this, [this](const QModelIndex& index) {
        if (index.isValid())
            Q_EMIT itemClicked(index.row());
    });
    connect(view, &QAbstractItemView::doubleClicked, this, [this](const QModelIndex& index) {
        if (index.isValid())
            Q_EMIT itemDoubleClicked(index.row());
    });
    // For scroll areas the position arrives in viewport coordinates, so it is mapped to global
    // coordinates through the viewport.
    connect(view, &QWidget::customContextMenuRequested, this, [this, view](const QPoint& pos) {
        Q_EMIT contextMenuRequested(view->viewport()->mapToGlobal(pos));
    });
}

bool TFListView::eventFilter(QObject* watched, QEvent* event)
{
    // A press on the empty area clears the selection, as a file browser does.
    if (event->type() == QEvent::MouseButtonPress) {
        auto* view = currentView();
        // Only the visible view is checked, and the event is never consumed, so the view still
        // handles the press normally.
        if (view && watched == view->viewport()) {
            const auto* me = static_cast<QMouseEvent*>(event);
            if (!view->indexAt(me->position().toPoint()).isValid())
                view->clearSelection();
        }
    }
    return QWidget::eventFilter(watched, event);
}

void TFListView::setColumns(const QList<Column>& columns)
{
    columns_ = columns;
    // At least one column is kept because the caption and the key live in column 0, even when no
    // columns are given.
    model_->setColumnCount(qMax(1, int(columns.size())));
    QStringList captions;
    for (const Column& c : columns)
        captions << c.caption;
    model_->setHorizontalHeaderLabels(captions);
    applyColumns();
}

void TFListView::applyColumns()
{
    for (int i = 0; i < columns_.size(); ++i) {
        // A width of zero or less hides the column in Details; hidden columns keep whatever width
        // they had before. Columns beyond columns_ are left untouched.
        details_->setColumnHidden(i, columns_.at(i).width <= 0);
        if (columns_.at(i).width > 0)
            details_->setColumnWidth(i, columns_.at(i).width);
    }
}

void TFListView::setViewStyle(ViewStyle style)
{
    style_ = style;
    switch (style) {
    case LargeIcons:
        icons_->setViewMode(QListView::IconMode);
        icons_->setFlow(QListView::LeftToRight);
        icons_->setWrapping(true);
        icons_->setWordWrap(true);
        icons_->setIconSize(QSize(32, 32));
        icons_->setGridSize(QSize(110, 76));
        icons_->setSpacing(4);
        break;
    case SmallIcons:
        icons_->setViewMode(QListView::ListMode);
        icons_->setFlow(QListView::LeftToRight);
        icons_->setWrapping(true);
        icons_->setWordWrap(false);
        icons_->setIconSize(QSize(16, 16));
        icons_->setGridSize(QSize(160, 22));
        icons_->setSpacing(2);
        break;
    case List:
        icons_->setViewMode(QListView::ListMode);
        icons_->setFlow(QListView::TopToBottom);
        icons_->setWrapping(true);
        icons_->setWordWrap(false);
        icons_->setIconSize(QSize(16, 16));
        // With an empty grid size, each item is laid out at its own size rather than in a fixed
        // cell.
        icons_->setGridSize(QSize());
        icons_->setSpacing(2);
        break;
    case Details:
        break;
    }
    // Details shows the tree; the other three styles reconfigure the same list view.
    stack_->setCurrentWidget(style == Details ? static_cast<QWidget*>(details_) : static_cast<QWidget*>(icons_));
    // Column widths and hidden columns are applied again whenever Details is shown.
    if (style == Details)
        applyColumns();
}

void TFListView::clear()
{
    model_->removeRows(0, model_->rowCount());
}

int TFListView::addItem(const QString& caption, const QStringList& subItems, const QVariant& key, const QIcon& icon)
{
    QList<QStandardItem*> cells;
    // An item without an icon gets the style's standard file icon.
    auto* first = new QStandardItem(icon.isNull() ? style()->standardIcon(QStyle::SP_FileIcon) : icon, caption);
    first->setData(key, KeyRole);
    first->setToolTip(caption);
    cells << first;
    for (const QString& s : subItems)
        cells << new QStandardItem(s);
    // Cells can be selected but not edited or dragged.
    for (QStandardItem* c : cells)
        c->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable);
    model_->appendRow(cells);
    // Rows are always appended, so the new item's index is the last row; removeItem shifts every
    // later index down by one.
    return model_->rowCount() - 1;
}

void TFListView::removeItem(int item)
{
    if (item >= 0 && item < model_->rowCount())
        model_->removeRow(item);
}

int TFListView::count() const
{
    return model_->rowCount();
}

QString TFListView::caption(int item) const
{
    return model_->data(model_->index(item, 0)).toString();
}

QString TFListView::subItem(int item, int index) const
{
    // Sub-item 0 is model column 1. A sub-item past the last column gives an empty string, for
    // example index 2 when there are only three columns.
    if (index < 0 || index + 1 >= model_->columnCount())
        return {};
    return model_->data(model_->index(item, index + 1)).toString();
}

QVariant TFListView::key(int item) const
{
    return model_->data(model_->index(item, 0), KeyRole);
}

int TFListView::currentItem() const
{
    const QModelIndexList cells = icons_->selectionModel()->selectedIndexes();
    // Whole rows are selected, so the row of any selected cell is the current item; with nothing
    // selected the result is -1.
    return cells.isEmpty() ? -1 : cells.first().row();
}

void TFListView::setCurrentItem(int item)
{
    if (item < 0 || item >= count()) {
        icons_->selectionModel()->clearSelection();
        return;
    }
    // Selects the whole row and makes it current; an index out of range clears the selection
    // instead.
    icons_->selectionModel()->setCurrentIndex(model_->index(item, 0), QItemSelectionModel::ClearAndSelect |
                                                                          QItemSelectionModel::Rows);
}

QRect TFListView::itemRect(int item) const
{
    // The rectangle is in the viewport coordinates of whichever view is currently shown.
    return currentView()->visualRect(model_->index(item, 0));
}

QAbstractItemView* TFListView::currentView() const
{
    return style_ == Details ? static_cast<QAbstractItemView*>(details_) : static_cast<QAbstractItemView*>(icons_);
}
