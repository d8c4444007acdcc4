#include "ui/admin/labelsheet.h"

#include "ui/widgets/barcode.h"
#include "ui/widgets/printing.h"
#include "ui/widgets/report.h"
#include "ui/widgets/reportpreview.h"
#include "ui/widgets/uiservices.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QPrinter>
#include <algorithm>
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

// A line of text no wider than `width`, so that nothing of a label stands beyond its cell:
// its font narrowed down to 6 pixels where the line is wider, and the line cut short with
// "…" beyond that. Sets the painter's font.
QString fitLine(QPainter& p, const QString& line, double pixels, double width)
{
    QFont font = labelFont(pixels);
    const double advance = QFontMetricsF(font).horizontalAdvance(line);
    if (advance > width)
        font = labelFont(std::max(6.0, std::floor(pixels * width / advance)));
    p.setFont(font);
    return QFontMetricsF(font).elidedText(line, Qt::ElideRight, width);
}

// A title or footer: its lines from `top`, `spacing` apart, aligned within the label
// (the offset `left` kept from either edge).
void paintText(QPainter& p, const QString& text, double left, double top, double spacing, int align, double width)
{
    const double lineHeight = QFontMetricsF(labelFont(12)).height();
    double y = top;
    for (const QString& line : text.split(QLatin1Char('\n'))) {
        const QRectF box(left, y, std::max(1.0, width - 2 * left), lineHeight);
        p.drawText(box, int(alignmentOf(align)) | int(Qt::AlignTop) | int(Qt::TextSingleLine),
                   fitLine(p, line, 12, box.width()));
        y += lineHeight + spacing;
    }
}

// The type a code goes to when the layout's type cannot take it: any Latin text.
constexpr int LabelSubstituteType = 6;   // bcCode128B
// The notice names at most this many labels of each kind.
constexpr int LabelNoticeItems = 10;

// The room a symbol takes on the label printer's dots, with a dot to spare for where its
// left edge falls, and the room a width of layout pixels gives.
int symbolDots(const BarcodeSymbol& symbol, int moduleDots)
{
    return symbol.modules * moduleDots + 1;
}

double cellDots(double pixels)
{
    return pixels / LayoutDpi * LabelPrinterDpi;
}

// The layout pixels that hold a symbol's dots (rounded up).
int pixelsForDots(int dots)
{
    return int(std::ceil(double(dots) / LabelPrinterDpi * LayoutDpi));
}

} // namespace

int labelModuleDots(int typeIndex)
{
    // Code 39 (3, 4), MSI Plessey (10) and Codabar (12) tell a wide element from a narrow one
    // by its width alone, and theirs are only twice as wide.
    switch (typeIndex) {
    case 3:
    case 4:
    case 10:
    case 12: return 3;
    default: return 2;
    }
}

struct LabelSheet::Plan {
    LabelBars bars = LabelBars::Chosen;
    BarcodeSymbol symbol;   // the barcode, when the code can be one
    int moduleDots = 0;     // its module in the label printer's dots
    QString text;           // what stands in place of the bars otherwise

    bool drawn() const { return bars == LabelBars::Chosen || bars == LabelBars::Substitute; }
};

LabelSheet::LabelSheet(const LabelLayout& layout, const QStringList& codes)
    : layout_(layout)
{
    fitRow();
    for (const QString& code : codes)
        entries_.push_back({code, QString(), QString()});
}

LabelSheet::LabelSheet(const LabelLayout& layout, const std::vector<QueuedLabel>& queue)
    : layout_(layout)
{
    fitRow();
    for (const QueuedLabel& q : queue)
        for (int i = 0; i < q.count; ++i)
            entries_.push_back({q.barcode, q.goodsSn, q.name});
}

void LabelSheet::fitRow()
{
    layout_.perRow = std::max(1, layout_.perRow);
    perRow_ = 1;
    if (layout_.perRow < 2 || layout_.padding <= 0)
        return;
    // A cell the paper holds whole; a hair's breadth of rounding does not count against it.
    const double paper = mmToPixels(std::max(1, layout_.width));
    const int fits = int(std::floor((paper + 1e-6) / layout_.padding));
    perRow_ = std::clamp(fits, 1, layout_.perRow);
}

int LabelSheet::pageCount() const
{
    return (labelCount() + perRow_ - 1) / perRow_;
}

double LabelSheet::cellLeft(int index) const
{
    return layout_.perRow >= 2 ? (index % perRow_) * double(layout_.padding) : 0.0;
}

double LabelSheet::cellWidth(int) const
{
    const double paper = mmToPixels(std::max(1, layout_.width));
    if (layout_.perRow < 2 || layout_.padding <= 0)
        return paper;
    return std::min(double(layout_.padding), paper);
}

LabelSheet::Plan LabelSheet::plan(int index) const
{
    Plan out;
    if (index < 0 || index >= labelCount())
        return out;
    const Entry& e = entries_[size_t(index)];
    const QString code = e.code.trimmed();
    if (code.isEmpty()) {
        out.bars = LabelBars::NoCode;
        if (!e.goodsSn.isEmpty())
            out.text = QStringLiteral("商品编号：") + e.goodsSn;
        return out;
    }
    out.symbol = encodeLabelBarcode(layout_.codeType, code);
    out.moduleDots = labelModuleDots(layout_.codeType);
    if (!out.symbol.ok()) {
        out.bars = LabelBars::Substitute;
        out.symbol = encodeLabelBarcode(LabelSubstituteType, code);
        out.moduleDots = labelModuleDots(LabelSubstituteType);
    }
    if (!out.symbol.ok() || out.symbol.modules <= 0) {
        out.bars = LabelBars::Refused;
        out.symbol = BarcodeSymbol();
        out.text = code;
        return out;
    }
    if (symbolDots(out.symbol, out.moduleDots) > cellDots(cellWidth(index) - layout_.codeLeft)) {
        out.bars = LabelBars::TooNarrow;
        out.text = code;
    }
    return out;
}

LabelBars LabelSheet::labelBars(int index) const
{
    return plan(index).bars;
}

QString LabelSheet::rowNotice() const
{
    if (perRow_ >= layout_.perRow)
        return {};
    const QString beyond = perRow_ + 1 == layout_.perRow
                               ? QString::number(perRow_ + 1)
                               : QStringLiteral("%1至%2").arg(perRow_ + 1).arg(layout_.perRow);
    const int paperNeeded = int(std::ceil(layout_.perRow * double(layout_.padding) / LayoutDpi * 25.4 - 1e-9));
    const int spacingAtMost = int(std::floor(mmToPixels(layout_.width) / layout_.perRow + 1e-6));
    return QStringLiteral("纸张宽度%1毫米，每行第%2枚标签超出纸张，改为每行打印%3枚"
                          "（每行打印%4枚，纸张宽度至少要%5毫米，或条码间隔不大于%6）。")
        .arg(layout_.width)
        .arg(beyond)
        .arg(perRow_)
        .arg(layout_.perRow)
        .arg(paperNeeded)
        .arg(spacingAtMost);
}

bool LabelSheet::asksFirst() const
{
    for (int i = 0; i < labelCount(); ++i)
        if (labelBars(i) == LabelBars::TooNarrow)
            return true;
    return false;
}

QString LabelSheet::notice() const
{
    struct Kind {
        LabelBars bars;
        QString heading;
        QStringList items;
    };
    QString type = labelBarcodeTypeNames().value(layout_.codeType);
    if (type.isEmpty())
        type = QStringLiteral("所选的条码类型");
    const QString substitute = labelBarcodeTypeNames().value(LabelSubstituteType);
    Kind kinds[] = {
        {LabelBars::Substitute, QStringLiteral("以下条码不能用%1打印，改用%2打印：").arg(type, substitute), {}},
        {LabelBars::NoCode, QStringLiteral("以下商品没有条码，标签上不打印条码，只打印商品编号："), {}},
        {LabelBars::Refused, QStringLiteral("以下条码含有不能打印成条码的字符，标签上只打印条码号码："), {}},
        {LabelBars::TooNarrow, QString(), {}},
    };
    Kind& tooNarrow = kinds[3];
    // The widest barcode too wide for its cell, in layout pixels with the barcode's offset.
    int widest = 0;
    for (int i = 0; i < labelCount(); ++i) {
        const Plan p = plan(i);
        if (p.bars == LabelBars::Chosen)
            continue;
        if (p.bars == LabelBars::TooNarrow)
            widest = std::max(widest, layout_.codeLeft + pixelsForDots(symbolDots(p.symbol, p.moduleDots)));
        const Entry& e = entries_[size_t(i)];
        // A goods by its number and name (and its code, where it has one); the test label by its code.
        const QString code = e.code.trimmed();
        QString item = code.isEmpty() ? QStringLiteral("（空）") : code;
        if (!e.goodsSn.isEmpty())
            item = e.goodsSn + QLatin1Char(' ') + e.name
                   + (code.isEmpty() ? QString() : QStringLiteral("（") + code + QStringLiteral("）"));
        for (Kind& k : kinds)
            if (k.bars == p.bars && !k.items.contains(item))
                k.items << item;
    }
    tooNarrow.heading = QStringLiteral("标签太窄，放不下以下条码（%1）：")
                            .arg(layout_.perRow >= 2 ? QStringLiteral("条码间隔至少要%1").arg(widest)
                                                     : QStringLiteral("纸张宽度至少要%1毫米")
                                                           .arg(int(std::ceil(widest / LayoutDpi * 25.4))));
    QStringList parts;
    if (const QString row = rowNotice(); !row.isEmpty())
        parts << row;
    for (const Kind& k : kinds) {
        if (k.items.isEmpty())
            continue;
        QStringList lines = k.items.mid(0, LabelNoticeItems);
        if (k.items.size() > LabelNoticeItems)
            lines << QStringLiteral("……共%1种").arg(k.items.size());
        parts << k.heading + QLatin1Char('\n') + lines.join(QLatin1Char('\n'));
    }
    if (!tooNarrow.items.isEmpty())
        parts << LabelTextQuestion;
    return parts.join(QStringLiteral("\n\n"));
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

void LabelSheet::paintLabel(QPainter& p, int index) const
{
    const double width = cellWidth(index);
    p.setPen(Qt::black);
    if (layout_.titleShown)
        paintText(p, layout_.title, layout_.titleLeft, layout_.titleTop, layout_.titleSpacing, layout_.titleAlign, width);

    const Plan plan = this->plan(index);
    const double top = layout_.codeTop;
    const double height = std::max(1, layout_.codeHeight);
    if (plan.drawn()) {
        // The barcode's height holds its text when the text is shown.
        p.setFont(labelFont(11));
        const double textHeight = layout_.codeShown ? QFontMetricsF(p.font()).height() : 0.0;
        const QRectF area(layout_.codeLeft, top, std::max(1.0, width - layout_.codeLeft),
                          std::max(1.0, height - textHeight));
        const QRectF symbolRect =
            drawBarcodeOnDots(p, area, plan.symbol, double(plan.moduleDots) / LabelPrinterDpi, LayoutDpi);
        if (layout_.codeShown) {
            // Centred under the symbol, moved into the cell where it would stand out of it.
            const QString text = fitLine(p, plan.symbol.text, 11, width);
            const double textWidth = std::min(width, QFontMetricsF(p.font()).horizontalAdvance(text) + 2);
            const double left = std::clamp(symbolRect.center().x() - textWidth / 2, 0.0, width - textWidth);
            p.drawText(QRectF(left, symbolRect.bottom(), textWidth, textHeight),
                       int(Qt::AlignHCenter) | int(Qt::AlignTop) | int(Qt::TextSingleLine), text);
        }
    } else if (!plan.text.isEmpty()) {
        // No barcode on this label: its goods number or its code where the bars go.
        p.setFont(labelFont(12));
        p.drawText(QRectF(layout_.codeLeft, top, std::max(1.0, width - layout_.codeLeft), height),
                   int(Qt::AlignLeft) | int(Qt::AlignTop) | int(Qt::TextWrapAnywhere), plan.text);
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
    for (int slot = 0; slot < perRow_; ++slot) {
        const int index = page * perRow_ + slot;
        if (index >= labelCount())
            break;
        p.save();
        p.scale(scale, scale);
        p.translate(cellLeft(index), 0);
        paintLabel(p, index);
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
    if (const QString text = notice(); asksFirst()) {
        if (!askYesNo(text, parent))
            return QDialog::Rejected;
    } else if (!text.isEmpty()) {
        showInfo(text, parent);
    }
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
    const double width = std::max(1.0, cellWidth(index));
    QImage image(int(std::ceil(width)), int(std::ceil(mmToPixels(std::max(1, layout_.height)))), QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter p(&image);
    paintLabel(p, index);
    return image;
}
