#include "ui/widgets/grid.h"

#include "ui/widgets/grid_model.h"
#include "ui/widgets/grid_view.h"

#include <QBoxLayout>
#include <QMouseEvent>
#include <QScrollBar>
#include <QSignalBlocker>

#include <algorithm>

// --- columns and the shown table ------------------------------------------------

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

int GridTable::columnIndex(const QString& field) const
{
    for (int i = 0; i < columns.size(); ++i) {
        if (columns.at(i).field.compare(field, Qt::CaseInsensitive) == 0)
            return i;
    }
    return -1;
}

// --- the grid -----------------------------------------------------------------

namespace {

// One shown column while the grid lays its columns out.
struct ColumnFit {
    int logical;
    int width;
    // A text longer than a long name gives way down to that width, and further down to
    // its caption when every column then fits; codes, names and numbers keep their width.
    int nameFloor;
    int captionFloor;
    // How far the column gives way so that the numbers are in sight: down to its caption,
    // its footer and, unless they are long (a name, a note), its texts whole.
    int sightFloor;
    bool number;
    bool dragged; // the operator's width stays
};

// The numbers in sight: when a number column still ends beyond the view, the columns before
// the last one give way, the widest first (a long name elides), each no further than its
// sight floor, if that brings every number column into view. A list whose numbers cannot all
// come into view scrolls sideways with its names whole. Returns the width given up.
int bringNumbersIntoSight(QList<ColumnFit>& fits, int available)
{
    int last = -1;
    for (int i = 0; i < fits.size(); ++i) {
        if (fits.at(i).number)
            last = i;
    }
    int end = 0;
    int spare = 0;
    int widest = 0;
    for (int i = 0; i <= last; ++i) {
        end += fits.at(i).width;
        spare += fits.at(i).width - fits.at(i).sightFloor;
        widest = qMax(widest, fits.at(i).width);
    }
    const int need = end - available;
    if (need <= 0 || spare < need)
        return 0;
    // The columns wider than a level come down to it (not below their floor): the highest
    // level that frees enough.
    const auto freed = [&](int level) {
        int cut = 0;
        for (int i = 0; i <= last; ++i) {
            const ColumnFit& f = fits.at(i);
            cut += f.width - qMax(f.sightFloor, qMin(f.width, level));
        }
        return cut;
    };
    int low = 0;
    int high = widest;
    while (low < high) {
        const int mid = (low + high + 1) / 2;
        if (freed(mid) >= need)
            low = mid;
        else
            high = mid - 1;
    }
    const int cut = freed(low);
    for (int i = 0; i <= last; ++i) {
        ColumnFit& f = fits[i];
        f.width = qMax(f.sightFloor, qMin(f.width, low));
    }
    return cut;
}

} // namespace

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
    // A key moves the current row and its selection at once; a click moves the current
    // index first and the selection after it. The row is said once it is the row the
    // commands act on (currentRow()), so a click and a key tell alike.
    QItemSelectionModel* sm = view_->selectionModel();
    connect(sm, &QItemSelectionModel::currentRowChanged, this, [this] { tellCurrentRow(); });
    connect(sm, &QItemSelectionModel::selectionChanged, this, [this] { tellCurrentRow(); });
    // Any change of the rows shown (before the handlers below lay the columns out again).
    const auto rowsChanged = [this] { ++rowsRevision_; };
    connect(proxy_, &QAbstractItemModel::modelReset, this, rowsChanged);
    connect(proxy_, &QAbstractItemModel::rowsInserted, this, rowsChanged);
    connect(proxy_, &QAbstractItemModel::rowsRemoved, this, rowsChanged);
    connect(proxy_, &QAbstractItemModel::rowsMoved, this, rowsChanged);
    connect(proxy_, &QAbstractItemModel::layoutChanged, this, rowsChanged);
    connect(proxy_, &QAbstractItemModel::dataChanged, this, rowsChanged);
    auto refresh = [this] {
        ensureCurrentRow();
        updateFooter();
        Q_EMIT shownRowsChanged();
    };
    connect(proxy_, &QAbstractItemModel::modelReset, this, [this, refresh] {
        // New rows: their first current row is said again, whatever its number.
        toldRow_ = -2;
        proxy_->rebuild();
        applyLayout();
        refresh();
        // A query that took a new statement dropped the filter and order: a shown grid
        // gives its own again (a hidden one does when it is shown).
        if (rows_ && rows_->statementSerial() != syncedSerial_ && isVisible())
            syncQuery();
    });
    // Rows added to a grid already laid out widen its columns to them.
    connect(proxy_, &QAbstractItemModel::rowsInserted, this, [this, refresh] {
        fitColumns();
        refresh();
    });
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
    cellWidths_.clear();
    measured_.clear();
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

void TFGrid::applyLayout()
{
    if (!model_)
        return;
    const int n = header_->count();
    for (int logical = 0; logical < n; ++logical)
        header_->setSectionHidden(logical, proxy_->spec(logical) == nullptr);
    // The columns in their order; the view and the footer follow once, not after each move
    // (each would lay the header out again).
    bool moved = false;
    {
        const QSignalBlocker quiet(header_);
        int visual = 0;
        for (const GridColumn& col : columns_) {
            const int logical = proxy_->sourceColumn(col.field);
            if (logical < 0 || logical >= n)
                continue;
            const int from = header_->visualIndex(logical);
            if (from != visual) {
                header_->moveSection(from, visual);
                moved = true;
            }
            ++visual;
        }
    }
    if (moved) {
        static_cast<GridTableView*>(view_)->columnsMoved();
        footerBar_->update();
    }
    header_->setSectionResizeMode(QHeaderView::Interactive);
    fitColumns();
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

void TFGrid::fitColumns()
{
    if (!model_)
        return;
    const int n = header_->count();
    const QFontMetrics headerMetrics(header_->font());
    const QFontMetrics cellMetrics(view_->font());
    // The width of a long name: codes, document numbers and most names are narrower.
    const int nameWidth = cellMetrics.horizontalAdvance(QString(16, QChar(0x4E2D))) + 16;
    // A text no wider than a document number or a barcode is short: codes, units and short
    // names stay whole.
    const int shortText = cellMetrics.horizontalAdvance(QString(16, QLatin1Char('0')));
    QList<ColumnFit> fits;
    int total = 0;
    for (const GridColumn& col : columns_) {
        const int logical = proxy_->sourceColumn(col.field);
        if (logical < 0 || logical >= n || header_->isSectionHidden(logical))
            continue;
        const QString key = col.field.toLower();
        const bool number = col.kind == ColumnKind::Number;
        if (draggedWidths_.contains(key)) {
            const int width = header_->sectionSize(logical);
            fits << ColumnFit{logical, width, width, width, width, number, true};
            total += width;
            continue;
        }
        // A given width is the least a column takes: a footer caption wider than it widens it.
        const int width = col.width > 0 ? qMax(col.width, contentWidths_.value(key)) : contentWidth(col, logical);
        int nameFloor = width;
        int captionFloor = width;
        int sightFloor = width;
        const int caption = headerMetrics.horizontalAdvance(col.caption);
        if (col.kind == ColumnKind::Text && width > nameWidth) {
            nameFloor = nameWidth;
            captionFloor = qMax(caption + 16, 84);
        }
        if (col.kind != ColumnKind::Check && col.kind != ColumnKind::Image) {
            // The widest text read; a text column given a width holds names, any other keeps it.
            int cells = cellWidths_.value(key, -1);
            if (cells < 0)
                cells = col.kind == ColumnKind::Text ? shortText + 1 : width;
            // A long text gives way to the caption; any other stays whole (a cell draws its text,
            // and the header its caption, a few pixels inside).
            const int texts = col.kind == ColumnKind::Text && cells > shortText ? 0 : cells + 8;
            sightFloor = qMin(width, std::max({caption + 10, texts, footerWidths_.value(key)}));
        }
        fits << ColumnFit{logical, width, nameFloor, captionFloor, sightFloor, number, false};
        total += width;
    }
    const int available = view_->viewport()->width();
    if (available > 0 && isVisible()) {
        // Too wide for the view: the long texts on the right give way first (their cells
        // show the start of the text and the whole of it as a tip). A list that scrolls
        // sideways anyway gains nothing by cutting a code or a name, so they stay whole.
        const auto narrow = [&](int ColumnFit::*floor) {
            for (int i = int(fits.size()) - 1; i >= 0 && total > available; --i) {
                ColumnFit& f = fits[i];
                const int cut = qMin(qMax(0, f.width - f.*floor), total - available);
                f.width -= cut;
                total -= cut;
            }
        };
        narrow(&ColumnFit::nameFloor);
        int least = total;
        for (const ColumnFit& f : fits)
            least -= f.width - f.captionFloor;
        if (total > available && least <= available)
            narrow(&ColumnFit::captionFloor);
        total -= bringNumbersIntoSight(fits, available);
        // A grid that fills its width spreads the room left over its columns, the narrow
        // ones first, so that they come out as alike as their texts allow.
        if (fillWidth_ && total < available && !fits.isEmpty()) {
            QList<int> widths;
            int kept = 0;
            for (const ColumnFit& f : fits) {
                if (f.dragged)
                    kept += f.width;
                else
                    widths << f.width;
            }
            std::sort(widths.begin(), widths.end(), std::greater<int>());
            int room = available - kept;
            int share = 0;
            for (int i = 0; i < widths.size(); ++i) {
                share = room / int(widths.size() - i);
                if (widths.at(i) <= share)
                    break;
                room -= widths.at(i);
            }
            for (ColumnFit& f : fits) {
                if (!f.dragged)
                    f.width = qMax(f.width, share);
            }
        }
    }
    laying_ = true;
    for (const ColumnFit& f : fits) {
        if (!f.dragged && header_->sectionSize(f.logical) != f.width)
            header_->resizeSection(f.logical, f.width);
    }
    laying_ = false;
}

int TFGrid::contentWidth(const GridColumn& col, int logical)
{
    // The caption and the texts of the first rows read decide, never a read of every row of
    // a big query; a column only grows while its grid keeps its columns, so reading the
    // list again does not make the columns jump.
    constexpr int sampleRows = 100;
    constexpr int minWidth = 40;
    constexpr int maxTextWidth = 360;
    const QString key = col.field.toLower();
    if (measuredRevision_ != rowsRevision_ || measuredFont_ != view_->font() || measuredHeaderFont_ != header_->font()) {
        measured_.clear();
        measuredRevision_ = rowsRevision_;
        measuredFont_ = view_->font();
        measuredHeaderFont_ = header_->font();
    } else if (measured_.contains(key)) {
        return contentWidths_.value(key);
    }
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
    int& known = contentWidths_[key];
    known = qMax(known, width);
    int& texts = cellWidths_[key];
    texts = qMax(texts, cells - 16);
    measured_.insert(key);
    return known;
}

bool TFGrid::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == header_->viewport()) {
        if (event->type() == QEvent::MouseButtonPress)
            dragging_ = true;
        else if (event->type() == QEvent::MouseButtonRelease)
            dragging_ = false;
    }
    if (watched == view_->viewport() && event->type() == QEvent::Resize) {
        auto* re = static_cast<QResizeEvent*>(event);
        if (re->size().width() != re->oldSize().width())
            fitColumns();
    }
    if (watched == view_->viewport() && event->type() == QEvent::MouseButtonRelease) {
        auto* me = static_cast<QMouseEvent*>(event);
        if (me->button() == Qt::RightButton)
            Q_EMIT contextMenuRequested(me->globalPosition().toPoint());
    }
    return QWidget::eventFilter(watched, event);
}
