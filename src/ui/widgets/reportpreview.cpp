/*
 * Shows a report's pages in a scrolling preview. ReportPageView stacks the laid-out pages of a
 * ReportPages one under another at a zoom, maps the scroll position to pages, and paints only the
 * visible parts, through a PageTiles cache of tiles painted at the current zoom. ReportPreview
 * owns the ReportPages and hands the view a raw pointer, so the view must not outlive the dialog.
 * The dialog lays out the first pages before it builds the view, then lays out the rest in
 * timer-driven slices. Its tool bar's spin box, page count and zoom box follow the view's signals.
 */
#include "ui/widgets/reportpreview.h"

#include "ui/widgets/report.h"

#include <QAction>
#include <QComboBox>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPaintEvent>
#include <QPainter>
#include <QPrinter>
#include <QScrollBar>
#include <QSignalBlocker>
#include <QSpinBox>
#include <QTimer>
#include <QToolBar>
#include <QVBoxLayout>
#include <cmath>

namespace report_preview {

// Screen pixels between the pages and around them.
constexpr int Spacing = 10;
// One slice of laying out pages in the background.
constexpr qint64 SliceNs = 8'000'000;
// The pictures kept painted: a few screens' worth of tiles.
constexpr qint64 KeptBytes = 64 * 1024 * 1024;
// zoomIn multiplies by this step and zoomOut divides by it, so two steps in give 1.5625 times the
// zoom.
constexpr double ZoomStep = 1.25;
// Every zoom, fitted or typed, is bounded to this range before it is applied.
constexpr double MinZoom = 0.05;
constexpr double MaxZoom = 20.0;

} // namespace report_preview

using report_preview::Spacing;

// paper_ is the whole sheet and origin_ the printable area's corner, because paintPage draws from
// the printable area's corner. numbered_ starts true when every page is already laid out, so the
// first tiles already carry page numbers.
ReportPageView::ReportPageView(QPrinter* printer, ReportPages* pages, QWidget* parent)
    : QAbstractScrollArea(parent)
    , pages_(pages)
    , paper_(printer->paperRect(QPrinter::DevicePixel).size())
    , origin_(printer->pageRect(QPrinter::DevicePixel).topLeft())
    , dpi_(printer->resolution())
    , tiles_(report_preview::KeptBytes)
    , numbered_(pages->complete())
{
    setObjectName(QStringLiteral("previewPages"));
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    setFrameShape(QFrame::NoFrame);
    viewport()->setBackgroundRole(QPalette::Dark);
    viewport()->setAutoFillBackground(true);
    setFocusPolicy(Qt::StrongFocus);
    // Fits to the viewport's size at construction; resizeEvent fits again once the window is
    // maximized and shown.
    fitZoom();
}

int ReportPageView::pageCount() const
{
    return pages_->pageCount();
}

qint64 ReportPageView::keptBytes() const
{
    return tiles_.bytes();
}

qint64 ReportPageView::keptBudget()
{
    return report_preview::KeptBytes;
}

QSize ReportPageView::pageSize() const
{
    // The page is at least one pixel each way, so currentPage, applyZoom and the tile arithmetic
    // never divide by zero.
    return QSize(qMax(1, int(paper_.width() * zoom_)), qMax(1, int(paper_.height() * zoom_)));
}

int ReportPageView::pageTop(int index) const
{
    // In content coordinates: with a page height of 1000, page 2 starts at 10 + 2 × 1010 = 2030.
    return Spacing + index * (pageSize().height() + Spacing);
}

QRect ReportPageView::pageRect(int index) const
{
    const QSize page = pageSize();
    // A viewport wider than the page centres it; a narrower one keeps a Spacing margin and scrolls
    // sideways.
    const int left = qMax(Spacing, (viewport()->width() - page.width()) / 2);
    return QRect(QPoint(left - horizontalScrollBar()->value(), pageTop(index) - verticalScrollBar()->value()), page);
}

void ReportPageView::updateScrollBars()
{
    const QSize page = pageSize();
    const QSize room = viewport()->size();
    // The ranges never go below zero, so a document shorter than the view does not scroll; a
    // single step is a twentieth of a page.
    const int height = Spacing + pageCount() * (page.height() + Spacing);
    const int width = page.width() + 2 * Spacing;
    verticalScrollBar()->setRange(0, qMax(0, height - room.height()));
    verticalScrollBar()->setPageStep(room.height());
    verticalScrollBar()->setSingleStep(qMax(1, page.height() / 20));
    horizontalScrollBar()->setRange(0, qMax(0, width - room.width()));
    horizontalScrollBar()->setPageStep(room.width());
    horizontalScrollBar()->setSingleStep(qMax(1, page.width() / 20));
}

void ReportPageView::fitZoom()
{
    // A custom zoom survives a resize; only the scroll ranges follow the new viewport.
    if (mode_ == ZoomMode::Custom) {
        updateScrollBars();
        return;
    }
    const QSize room = viewport()->size();
    // The division is in floating point, since paper_ is a QSizeF: a 1000-pixel viewport and a
    // 2480-pixel sheet give 980 / 2480 ≈ 0.395. FitPage then takes the smaller of the width and
    // height fits.
    double zoom = (room.width() - 2 * Spacing) / paper_.width();
    if (mode_ == ZoomMode::FitPage)
        zoom = qMin(zoom, (room.height() - 2 * Spacing) / paper_.height());
    applyZoom(qBound(report_preview::MinZoom, zoom, report_preview::MaxZoom));
}

void ReportPageView::applyZoom(double zoom)
{
    QScrollBar* bar = verticalScrollBar();
    // Records the position before the ranges change: a view at the top stays at the top, any other
    // keeps the same fraction of its current page.
    const bool atTop = bar->value() == bar->minimum();
    const int page = currentPage();
    const double part = double(bar->value() - pageTop(page)) / pageSize().height();
    // Tiles are painted at one zoom, so they are dropped only on a real change; a resize that fits
    // to the same zoom keeps them.
    const bool changed = !qFuzzyCompare(zoom, zoom_);
    zoom_ = zoom;
    if (changed)
        tiles_.clear();
    updateScrollBars();
    // A view half way down page 3 stays half way down page 3 at the new page height.
    bar->setValue(atTop ? bar->minimum() : pageTop(page) + int(std::lround(part * pageSize().height())));
    viewport()->update();
    if (changed)
        Q_EMIT zoomChanged();
}

void ReportPageView::setZoomMode(ZoomMode mode)
{
    mode_ = mode;
    fitZoom();
}

void ReportPageView::setZoom(double zoom)
{
    // Switching to Custom stops resizes from fitting the zoom again.
    mode_ = ZoomMode::Custom;
    applyZoom(qBound(report_preview::MinZoom, zoom, report_preview::MaxZoom));
}

void ReportPageView::zoomIn()
{
    setZoom(zoom_ * report_preview::ZoomStep);
}

void ReportPageView::zoomOut()
{
    setZoom(zoom_ / report_preview::ZoomStep);
}

int ReportPageView::currentPage() const
{
    // With a step of 1010, a scroll value of 2000 and a viewport 800 high, y is 2200 and (2200 −
    // 5) / 1010 gives page 2.
    const int step = pageSize().height() + Spacing;
    // The page that fills the view's upper part.
    const int y = verticalScrollBar()->value() + viewport()->height() / 4;
    // The result is 0 when there are no pages and never beyond the last laid-out page.
    return qBound(0, (y - Spacing / 2) / step, qMax(0, pageCount() - 1));
}

void ReportPageView::showPage(int index)
{
    // A page not yet laid out is laid out on the spot, with one page to spare, behind a wait
    // cursor; pagesChanged then widens the scroll range before the index is bounded.
    if (index >= pageCount() && !pages_->complete()) {
        QGuiApplication::setOverrideCursor(Qt::WaitCursor);
        pages_->layOutPages(index + 2);
        QGuiApplication::restoreOverrideCursor();
        pagesChanged();
    }
    index = qBound(0, index, qMax(0, pageCount() - 1));
    // Scrolls to the gap above the page, so its top margin shows; page 0 scrolls to 0.
    verticalScrollBar()->setValue(pageTop(index) - Spacing);
}

void ReportPageView::pagesChanged()
{
    // A page laid out stays as it is; once all are laid out, the pages take their numbers.
    if (pages_->complete() && !numbered_) {
        numbered_ = true;
        tiles_.clear();
        viewport()->update();
    }
    updateScrollBars();
}

void ReportPageView::scrollContentsBy(int, int)
{
    // The deltas are ignored: pageRect reads the scroll bars, so the whole viewport is repainted.
    // lastCurrent_ starts at −1, so the first scroll always reports a page.
    viewport()->update();
    const int current = currentPage();
    if (current != lastCurrent_) {
        lastCurrent_ = current;
        Q_EMIT currentPageChanged(current);
    }
}

void ReportPageView::resizeEvent(QResizeEvent* event)
{
    QAbstractScrollArea::resizeEvent(event);
    fitZoom();
}

void ReportPageView::paintPart(int index, const QRect& part)
{
    // The canvas comes from the tiles so its memory counts against the kept budget.
    QImage image = tiles_.canvas(part.size());
    // The page's own resolution: its fonts take the sizes they take on the printer.
    const int perMetre = int(std::lround(dpi_ / 0.0254));
    image.setDotsPerMeterX(perMetre);
    image.setDotsPerMeterY(perMetre);
    const QSize size = pageSize();
    QPainter p(&image);
    p.setRenderHints(QPainter::Antialiasing | QPainter::TextAntialiasing | QPainter::SmoothPixmapTransform);
    // The page passes over what lies outside the part.
    p.setClipRect(image.rect());
    // The order matters: shift the part to the image's corner, scale printer pixels to zoomed
    // pixels, then move to the printable area, where paintPage's origin lies.
    p.translate(-part.topLeft());
    p.scale(double(size.width()) / paper_.width(), double(size.height()) / paper_.height());
    p.translate(origin_);
    pages_->paintPage(p, index);
}

void ReportPageView::drawPart(QPainter& p, int index, const QRect& area, const QPoint& at)
{
    constexpr int Side = PageTiles::Side;
    constexpr int BlockTiles = PageTiles::Block;
    const QRect page(QPoint(0, 0), pageSize());
    // area is in zoomed page pixels; dividing its edges by Side gives the first and last tile
    // column and row it touches.
    const int left = area.left() / Side;
    const int top = area.top() / Side;
    const int columns = area.right() / Side - left + 1;
    const int rows = area.bottom() / Side - top + 1;
    struct Piece {
        quint64 key;
        QRect rect;
        QImage image;
    };
    QList<Piece> pieces;
    pieces.reserve(columns * rows);
    for (int row = top; row < top + rows; ++row) {
        for (int column = left; column < left + columns; ++column) {
            const quint64 key = PageTiles::key(index, column, row);
            // Each tile's rectangle is cut to the page, so tiles on the right and bottom edges may
            // be smaller than Side; find gives a null image for a tile not kept.
            pieces.append({key, QRect(column * Side, row * Side, Side, Side) & page, tiles_.find(key)});
        }
    }
    // The tiles not kept, painted a block at a time: one pass of the page for each block.
    bool painted = false;
    // Walks the Block × Block groups of tiles that the area overlaps, and paints each group's
    // missing tiles in one paintPage pass over the union of their rectangles.
    for (int blockRow = top / BlockTiles; blockRow <= (top + rows - 1) / BlockTiles; ++blockRow) {
        for (int blockColumn = left / BlockTiles; blockColumn <= (left + columns - 1) / BlockTiles; ++blockColumn) {
            QList<Piece*> missing;
            QRect part;
            for (int row = qMax(top, blockRow * BlockTiles); row < qMin(top + rows, (blockRow + 1) * BlockTiles); ++row) {
                for (int column = qMax(left, blockColumn * BlockTiles);
                     column < qMin(left + columns, (blockColumn + 1) * BlockTiles); ++column) {
                    // pieces is row-major over the area's tiles, so (row − top) × columns +
                    // (column − left) finds a tile.
                    Piece& piece = pieces[(row - top) * columns + column - left];
                    if (piece.image.isNull()) {
                        missing << &piece;
                        part |= piece.rect;
                    }
                }
            }
            if (missing.isEmpty())
                continue;
            paintPart(index, part);
            for (Piece* piece : missing)
                piece->image = tiles_.keep(piece->key, piece->rect.translated(-part.topLeft()));
            painted = true;
        }
    }
    // Emitted only when a block was actually painted, not when every tile came from the cache.
    if (painted)
        Q_EMIT pagePainted(index);
    for (const Piece& piece : pieces)
        p.drawImage(at + piece.rect.topLeft(), piece.image, QRect(QPoint(0, 0), piece.rect.size()));
}

void ReportPageView::paintEvent(QPaintEvent* event)
{
    QPainter p(viewport());
    const QRect room = event->rect();
    const int step = pageSize().height() + Spacing;
    // The first page that can show is found from the scroll value; the loop stops at the first
    // page below the dirty rectangle.
    const int first = qMax(0, (verticalScrollBar()->value() - Spacing) / step);
    for (int i = first; i < pageCount(); ++i) {
        const QRect r = pageRect(i);
        if (r.top() > room.bottom())
            break;
        const QRect seen = r & room;
        if (seen.isEmpty())
            continue;
        // The shadow, offset by 2 pixels, is filled first so the page drawn over it leaves only
        // its right and bottom edges showing.
        p.fillRect(r.translated(2, 2) & room, palette().color(QPalette::Shadow));
        drawPart(p, i, seen.translated(-r.topLeft()), r.topLeft());
    }
}

// ---------------------------------------------------------------------------

ReportPreview::ReportPreview(QPrinter* printer, std::unique_ptr<ReportPages> pages, QWidget* parent)
    : QDialog(parent)
    , pages_(std::move(pages))
    , dpi_(printer->resolution())
{
    setObjectName(QStringLiteral("reportPreview"));
    setWindowTitle(QStringLiteral("打印预览"));
    // The whole screen, the page as wide as the window: a list reads without zooming.
    setWindowState(windowState() | Qt::WindowMaximized);
    // The first pages at once; the view asks for no other before it is shown.
    pages_->layOutPages(2);

    auto* bar = new QToolBar(this);
    bar->setObjectName(QStringLiteral("previewToolBar"));
    // Built after the first pages are laid out, so its numbered_ flag and first scroll ranges see
    // them.
    view_ = new ReportPageView(printer, pages_.get(), this);
    // The helper captures bar by reference and is used only within this constructor.
    const auto action = [&](const char* name, const QString& text, const QKeySequence& key, auto slot) {
        QAction* a = bar->addAction(text);
        a->setObjectName(QLatin1String(name));
        if (!key.isEmpty())
            a->setShortcut(key);
        connect(a, &QAction::triggered, this, slot);
        return a;
    };
    action("fitWidthAction", QStringLiteral("适合宽度"), {},
           [this] { view_->setZoomMode(ReportPageView::ZoomMode::FitWidth); });
    action("fitPageAction", QStringLiteral("适合页面"), {},
           [this] { view_->setZoomMode(ReportPageView::ZoomMode::FitPage); });
    zoomBox_ = new QComboBox(bar);
    zoomBox_->setObjectName(QStringLiteral("zoomFactor"));
    zoomBox_->setEditable(true);
    zoomBox_->setMinimumContentsLength(6);
    for (int percent : {12, 25, 50, 75, 100, 125, 150, 200, 400, 800})
        zoomBox_->addItem(QStringLiteral("%1%").arg(percent));
    bar->addWidget(zoomBox_);
    // Percent of the page's real size on the screen.
    const auto percentZoom = [this](double percent) { return percent / 100.0 * view_->logicalDpiX() / printerDpi(); };
    connect(zoomBox_->lineEdit(), &QLineEdit::editingFinished, this, [this, percentZoom] {
        bool ok = false;
        // Text that is not a number, or not above zero, leaves the zoom as it was; showZoom then
        // rewrites the box with the actual zoom.
        const double percent = zoomBox_->currentText().remove(u'%').trimmed().toDouble(&ok);
        if (ok && percent > 0)
            view_->setZoom(percentZoom(percent));
        showZoom();
    });
    connect(zoomBox_, &QComboBox::activated, this, [this, percentZoom](int index) {
        view_->setZoom(percentZoom(zoomBox_->itemText(index).remove(u'%').toDouble()));
    });
    action("zoomInAction", QStringLiteral("放大"), QKeySequence::ZoomIn, [this] { view_->zoomIn(); });
    action("zoomOutAction", QStringLiteral("缩小"), QKeySequence::ZoomOut, [this] { view_->zoomOut(); });
    bar->addSeparator();
    action("firstPageAction", QStringLiteral("第一页"), {}, [this] { view_->showPage(0); });
    action("previousPageAction", QStringLiteral("上一页"), {},
           [this] { view_->showPage(view_->currentPage() - 1); });
    page_ = new QSpinBox(bar);
    page_->setObjectName(QStringLiteral("pageNumber"));
    page_->setButtonSymbols(QAbstractSpinBox::NoButtons);
    page_->setAlignment(Qt::AlignRight);
    // Without keyboard tracking the page changes when editing finishes, not on each digit.
    page_->setKeyboardTracking(false);
    bar->addWidget(page_);
    count_ = new QLabel(bar);
    count_->setObjectName(QStringLiteral("pageCount"));
    bar->addWidget(count_);
    // The box counts from 1, the view from 0.
    connect(page_, &QSpinBox::valueChanged, this, [this](int page) { view_->showPage(page - 1); });
    action("nextPageAction", QStringLiteral("下一页"), {}, [this] { view_->showPage(view_->currentPage() + 1); });
    action("lastPageAction", QStringLiteral("最后一页"), {}, [this] {
        // The last page needs every page, so the whole layout runs here at once.
        if (!pages_->complete()) {
            QGuiApplication::setOverrideCursor(Qt::WaitCursor);
            pages_->layOut();
            QGuiApplication::restoreOverrideCursor();
            view_->pagesChanged();
            showCount();
        }
        view_->showPage(view_->pageCount() - 1);
    });
    bar->addSeparator();
    action("printAction", QStringLiteral("打印"), QKeySequence::Print, [this] {
        // With no print function set the button does nothing; the preview closes only when the
        // print succeeded.
        if (print_ && print_())
            accept();
    });

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(bar);
    layout->addWidget(view_, 1);
    view_->setFocus();

    connect(view_, &ReportPageView::currentPageChanged, this, [this](int index) {
        // The blocker keeps the box's own valueChanged from calling showPage and jumping the view
        // back to the top of the page.
        const QSignalBlocker block(page_);
        page_->setValue(index + 1);
    });
    connect(view_, &ReportPageView::zoomChanged, this, &ReportPreview::showZoom);
    showCount();
    showZoom();

    layOutTimer_ = new QTimer(this);
    // A zero interval runs a slice on each pass of the event loop; each slice lasts about SliceNs,
    // so the window keeps answering between slices.
    layOutTimer_->setInterval(0);
    connect(layOutTimer_, &QTimer::timeout, this, &ReportPreview::layOutSlice);
    if (!pages_->complete())
        layOutTimer_->start();
}

ReportPreview::~ReportPreview() = default;

int ReportPreview::printerDpi() const
{
    return dpi_;
}

void ReportPreview::layOutSlice()
{
    const int before = pages_->pageCount();
    // layOut returns true once every page is laid out, and the timer then stops for good.
    if (pages_->layOut(report_preview::SliceNs))
        layOutTimer_->stop();
    // The view and the count are refreshed only when pages were added or the layout finished.
    if (pages_->complete() || pages_->pageCount() != before) {
        view_->pagesChanged();
        showCount();
    }
}

void ReportPreview::showCount()
{
    // At least 1, so the spin box has a valid range even with no pages laid out.
    const int pages = qMax(1, pages_->pageCount());
    {
        const QSignalBlocker block(page_);
        page_->setRange(1, pages);
        page_->setValue(view_->currentPage() + 1);
    }
    count_->setText(pages_->complete() ? QStringLiteral(" / %1 ").arg(pages) : QStringLiteral(" / %1 … ").arg(pages));
}

void ReportPreview::showZoom()
{
    // The inverse of percentZoom: a zoom of 0.16 at 600 dpi on the printer and 96 dpi on the
    // screen shows as 100%.
    const double percent = view_->zoom() * printerDpi() / view_->logicalDpiX() * 100.0;
    zoomBox_->setEditText(QStringLiteral("%1%").arg(std::lround(percent)));
}
