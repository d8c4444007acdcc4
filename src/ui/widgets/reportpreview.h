#pragma once

// The print preview of a report (TFReport::preview): the pages one under the other, a tool
// bar with the zoom, the pages and the print. Only what is in view is painted, in tiles of
// the page at the zoom (PageTiles) kept within a fixed memory: a repaint at the highest
// zoom paints a view's worth of the page, not the whole page.
//
// It opens on the whole screen at the top of page 1, the page as wide as the window. A long
// list shows its first page at once: its other pages are laid out in short slices while the
// window waits for the clerk, and the page count grows with them ("/ 120 …" until the last
// page is laid out). The page numbers at the feet of the pages follow once the count is known.
//
//     ReportPreview dlg(&printer, report.pages(&printer), parent);
//     dlg.setPrint([&] { return report.print(&dlg); });   // "打印": the print dialog, all pages
//     execModal(&dlg);

#include "ui/widgets/pagetiles.h"

#include <QAbstractScrollArea>
#include <QDialog>
#include <functional>
#include <memory>

class QComboBox;
class QLabel;
class QPrinter;
class QSpinBox;
class QTimer;
class ReportPages;

// The pages of a report, one under the other.
class ReportPageView : public QAbstractScrollArea {
    Q_OBJECT
public:
    enum class ZoomMode { FitWidth, FitPage, Custom };

    // The printer gives the page's size and margins; the pages are painted as on it.
    ReportPageView(QPrinter* printer, ReportPages* pages, QWidget* parent = nullptr);

    void setZoomMode(ZoomMode mode);
    ZoomMode zoomMode() const { return mode_; }
    // Screen pixels per printer pixel.
    void setZoom(double zoom);
    double zoom() const { return zoom_; }
    void zoomIn();
    void zoomOut();

    int pageCount() const;
    // The page (from 0) at the top of the view.
    int currentPage() const;
    void showPage(int index);
    // Where a page stands in the viewport.
    QRect pageRect(int index) const;
    // Pages laid out anew (the count grew, or the page numbers came): painted again.
    void pagesChanged();
    // The memory of the pictures kept painted (the tiles and the canvas they are painted on),
    // never over keptBudget().
    qint64 keptBytes() const;
    static qint64 keptBudget();

Q_SIGNALS:
    // A part of a page was painted for the view (not taken from the kept tiles).
    void pagePainted(int index);
    void currentPageChanged(int index);
    void zoomChanged();

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void scrollContentsBy(int dx, int dy) override;

private:
    // The page's size at the zoom.
    QSize pageSize() const;
    int pageTop(int index) const;
    void updateScrollBars();
    // The zoom the mode asks for in this viewport.
    void fitZoom();
    // Changes the zoom, keeping the point at the top of the view on its page.
    void applyZoom(double zoom);
    // Draws the part `area` of a page (its pixels at the zoom) with its top left corner at
    // `at`: the tiles kept, and the others painted a block of tiles at a time.
    void drawPart(QPainter& p, int index, const QRect& area, const QPoint& at);
    // Paints a part of a page (within a block of tiles) on the tiles' canvas.
    void paintPart(int index, const QRect& part);

    ReportPages* pages_;
    QSizeF paper_;     // the whole page, in printer pixels
    QPointF origin_;   // the printable area's corner on the page
    int dpi_ = 96;
    ZoomMode mode_ = ZoomMode::FitWidth;
    double zoom_ = 1.0;
    PageTiles tiles_;
    int lastCurrent_ = -1;
    // Whether the tiles kept were painted with their page numbers.
    bool numbered_ = false;
};

class ReportPreview : public QDialog {
    Q_OBJECT
public:
    ReportPreview(QPrinter* printer, std::unique_ptr<ReportPages> pages, QWidget* parent = nullptr);
    ~ReportPreview() override;

    // What "打印" does: true when the report was printed (the preview then closes).
    void setPrint(std::function<bool()> print) { print_ = std::move(print); }
    ReportPageView* view() const { return view_; }

private:
    // Lays out further pages while the window waits for the clerk.
    void layOutSlice();
    void showCount();
    void showZoom();
    int printerDpi() const;

    std::unique_ptr<ReportPages> pages_;
    ReportPageView* view_ = nullptr;
    QSpinBox* page_ = nullptr;
    QLabel* count_ = nullptr;
    QComboBox* zoomBox_ = nullptr;
    QTimer* layOutTimer_ = nullptr;
    std::function<bool()> print_;
    int dpi_ = 96;
};
