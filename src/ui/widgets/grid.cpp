#include "ui/widgets/grid.h"

#include "ui/widgets/grid_model.h"
#include "ui/widgets/grid_view.h"

#include <QBoxLayout>
#include <QMouseEvent>
#include <QHeaderView>
#include <QScrollBar>
#include <QStyle>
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
    // its footer and its texts whole (a text no longer than a long name: a goods name stays
    // readable)...
    int sightFloor;
    // ... and, only when that cannot bring every number into sight, a long text further down
    // to its caption (elided, whole as a tip).
    int cutFloor;
    bool number;
    bool dragged; // the operator's width stays
};

// The columns up to `last` in sight: when that column still ends beyond the view, the columns
// up to it give way, the widest first, each no further than its floor, if that brings it into
// view. Returns the width given up (0 when it cannot).
int bringIntoSight(QList<ColumnFit>& fits, int available, int last, int ColumnFit::*floor)
{
    int end = 0;
    int spare = 0;
    int widest = 0;
    for (int i = 0; i <= last; ++i) {
        end += fits.at(i).width;
        spare += fits.at(i).width - fits.at(i).*floor;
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
            cut += f.width - qMax(f.*floor, qMin(f.width, level));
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
        f.width = qMax(f.*floor, qMin(f.width, low));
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
    int natural = 0;
    for (const GridColumn& col : columns_) {
        const int logical = proxy_->sourceColumn(col.field);
        if (logical < 0 || logical >= n || header_->isSectionHidden(logical))
            continue;
        const QString key = col.field.toLower();
        const bool number = col.kind == ColumnKind::Number;
        if (draggedWidths_.contains(key)) {
            const int width = header_->sectionSize(logical);
            fits << ColumnFit{logical, width, width, width, width, width, number, true};
            total += width;
            natural += width;
            continue;
        }
        // A given width is the least a column takes: its texts and its footer, when wider,
        // widen it (a goods name longer than the width its window expected).
        const int width = col.width > 0 ? qMax(col.width, contentWidth(col, logical)) : contentWidth(col, logical);
        int nameFloor = width;
        int captionFloor = width;
        int sightFloor = width;
        int cutFloor = width;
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
            // A text stays whole up to a long name's width (a cell draws its text, and the
            // header its caption, a few pixels inside); as a last resort a long text gives way
            // to its caption, any other stays whole.
            const bool longText = col.kind == ColumnKind::Text && cells > shortText;
            const int floor = std::max(caption + 10, footerWidths_.value(key));
            sightFloor = qMin(width, std::max(floor, longText ? qMin(cells + 8, nameWidth) : cells + 8));
            cutFloor = qMin(width, longText ? floor : sightFloor);
        }
        fits << ColumnFit{logical, width, nameFloor, captionFloor, sightFloor, cutFloor, number, false};
        total += width;
        natural += qMin(width, nameFloor);
    }
    // What the grid asks of its layout: every column whole, a text longer than a long name
    // at that width.
    if (natural != naturalWidth_) {
        naturalWidth_ = natural;
        updateGeometry();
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
        // Every column in sight with its texts whole; else the numbers, with their texts
        // whole, else with a long text cut.
        int lastNumber = -1;
        for (int i = 0; i < fits.size(); ++i) {
            if (fits.at(i).number)
                lastNumber = i;
        }
        int freed = bringIntoSight(fits, available, int(fits.size()) - 1, &ColumnFit::sightFloor);
        if (freed == 0)
            freed = bringIntoSight(fits, available, lastNumber, &ColumnFit::sightFloor);
        if (freed == 0)
            freed = bringIntoSight(fits, available, lastNumber, &ColumnFit::cutFloor);
        total -= freed;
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

QSize TFGrid::sizeHint() const
{
    QSize hint = QWidget::sizeHint();
    if (naturalWidth_ > 0) {
        const QHeaderView* rowHeader = view_->verticalHeader();
        const int chrome = 2 * view_->frameWidth() + (rowHeader->isHidden() ? 0 : rowHeader->sizeHint().width()) +
                           view_->style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, view_);
        hint.setWidth(qMax(hint.width(), naturalWidth_ + chrome));
    }
    return hint;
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
