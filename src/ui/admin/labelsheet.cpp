#include "ui/admin/labelsheet.h"

#include "ui/widgets/barcode.h"
#include "ui/widgets/printing.h"
#include "ui/widgets/report.h"
#include "ui/widgets/reportpreview.h"
#include "ui/widgets/uiservices.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QPrinter>
#include <cmath>

namespace {

constexpr double LayoutDpi = 96.0;

double mmToPixels(double mm)
{
    return mm / 25.4 * LayoutDpi;
}

Qt::Alignment alignmentOf(int align)
{
    switch (LabelAlign(align)) {
    case LabelAlign::Left: return Qt::AlignLeft;
    case LabelAlign::Right: return Qt::AlignRight;
    case LabelAlign::Centre: break;
    }
    return Qt::AlignHCenter;
}

QFont labelFont(double pixels)
{
    QFont f(TFReport::fontFamily());
    f.setPixelSize(int(pixels));
    return f;
}

// A title or footer: its lines from `top`, `spacing` apart, aligned within the label
// (the offset `left` kept from either edge).
void paintText(QPainter& p, const QString& text, double left, double top, double spacing, int align, double width)
{
    const QFont font = labelFont(12);
    p.setFont(font);
    const double lineHeight = QFontMetricsF(font).height();
    double y = top;
    for (const QString& line : text.split(QLatin1Char('\n'))) {
        const QRectF box(left, y, std::max(1.0, width - 2 * left), lineHeight);
        p.drawText(box, int(alignmentOf(align)) | int(Qt::AlignTop) | int(Qt::TextSingleLine), line);
        y += lineHeight + spacing;
    }
}

} // namespace

LabelSheet::LabelSheet(const LabelLayout& layout, const QStringList& contents)
    : layout_(layout)
    , contents_(contents)
{
    layout_.perRow = std::max(1, layout_.perRow);
}

QStringList LabelSheet::queueContents(const std::vector<QueuedLabel>& queue)
{
    QStringList out;
    for (const QueuedLabel& q : queue)
        for (int i = 0; i < q.count; ++i)
            out << q.barcode;
    return out;
}

int LabelSheet::pageCount() const
{
    return (labelCount() + layout_.perRow - 1) / layout_.perRow;
}

QString LabelSheet::labelError(int index) const
{
    return encodeLabelBarcode(layout_.codeType, contents_.value(index)).error;
}

double LabelSheet::labelWidth() const
{
    return layout_.perRow >= 2 ? double(std::max(1, layout_.padding)) : mmToPixels(std::max(1, layout_.width));
}

void LabelSheet::setupPrinter(QPrinter& printer) const
{
    const QSizeF size(std::max(1, layout_.width), std::max(1, layout_.height));
    printer.setPageSize(QPageSize(size, QPageSize::Millimeter, QStringLiteral("label"), QPageSize::ExactMatch));
    printer.setPageOrientation(QPageLayout::Portrait);
    printer.setPageMargins(QMarginsF(0, 0, 0, 0), QPageLayout::Millimeter);
    printer.setFullPage(true);
    printer.setDocName(QStringLiteral("条码打印"));
}

void LabelSheet::paintLabel(QPainter& p, int index, double width) const
{
    p.setPen(Qt::black);
    if (layout_.titleShown)
        paintText(p, layout_.title, layout_.titleLeft, layout_.titleTop, layout_.titleSpacing, layout_.titleAlign, width);

    const BarcodeSymbol symbol = encodeLabelBarcode(layout_.codeType, contents_.value(index));
    const double top = layout_.codeTop;
    const double height = std::max(1, layout_.codeHeight);
    if (symbol.ok()) {
        // Whole device dots per module, so that every bar prints the same width.
        const double scale = std::max(1e-6, p.deviceTransform().m11());
        const double module = std::max(1.0, std::round(scale)) / scale;
        // The barcode's height holds its text when the text is shown.
        p.setFont(labelFont(11));
        const double textHeight = layout_.codeShown ? QFontMetricsF(p.font()).height() : 0.0;
        const QRectF bars(layout_.codeLeft, top, symbol.modules * module, std::max(1.0, height - textHeight));
        drawBarcode(p, bars, symbol);
        if (layout_.codeShown)
            p.drawText(QRectF(bars.left() - 20, bars.bottom(), bars.width() + 40, textHeight),
                       int(Qt::AlignHCenter) | int(Qt::AlignTop) | int(Qt::TextSingleLine), symbol.text);
    } else {
        // The reason instead of the bars: the label shows what is wrong with its content.
        p.setFont(labelFont(10));
        p.drawText(QRectF(layout_.codeLeft, top, std::max(1.0, width - layout_.codeLeft), height),
                   int(Qt::AlignLeft) | int(Qt::AlignTop) | int(Qt::TextWordWrap),
                   contents_.value(index) + QStringLiteral("：") + symbol.error);
    }

    if (layout_.footShown)
        paintText(p, layout_.foot, layout_.footLeft, layout_.footTop, layout_.footSpacing, layout_.footAlign, width);
}

bool LabelSheet::paint(QPrinter* printer) const
{
    QPainter p;
    if (!p.begin(printer))
        return false;
    const int pages = pageCount();
    for (int page = 0; page < pages; ++page) {
        if (page > 0)
            printer->newPage();
        paintPage(p, page, printer->resolution());
    }
    return p.end();
}

void LabelSheet::paintPage(QPainter& p, int page, int dpi) const
{
    const double scale = dpi / LayoutDpi;
    const double width = labelWidth();
    for (int slot = 0; slot < layout_.perRow; ++slot) {
        const int index = page * layout_.perRow + slot;
        if (index >= labelCount())
            break;
        p.save();
        p.scale(scale, scale);
        p.translate(slot * (layout_.perRow >= 2 ? double(layout_.padding) : 0.0), 0);
        paintLabel(p, index, width);
        p.restore();
    }
}

namespace {

// The sheet's pages for the report preview: all known at once.
class LabelPages : public ReportPages {
public:
    LabelPages(const LabelSheet& sheet, int dpi) : sheet_(sheet), dpi_(dpi) {}
    int pageCount() const override { return sheet_.pageCount(); }
    bool complete() const override { return true; }
    bool layOut(qint64) override { return true; }
    void layOutPages(int) override {}
    void paintPage(QPainter& p, int index) const override { sheet_.paintPage(p, index, dpi_); }

private:
    const LabelSheet& sheet_;
    int dpi_;
};

} // namespace

int LabelSheet::preview(QWidget* parent) const
{
    QPrinter printer;
    setupPrinter(printer);
    ReportPreview dlg(&printer, std::make_unique<LabelPages>(*this, printer.resolution()), parent);
    dlg.setObjectName(QStringLiteral("labelPreview"));
    dlg.setPrint([this, &dlg] {
        QPrinter out;
        setupPrinter(out);
        if (!choosePrinter(out, &dlg, PrintPage::Fixed))
            return false;
        if (paint(&out))
            return true;
        sayNotPrinted(out, &dlg);
        return false;
    });
    return execModal(&dlg);
}

QImage LabelSheet::labelImage(int index) const
{
    const double width = labelWidth();
    QImage image(int(std::ceil(width)), int(std::ceil(mmToPixels(std::max(1, layout_.height)))), QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter p(&image);
    paintLabel(p, index, width);
    return image;
}
