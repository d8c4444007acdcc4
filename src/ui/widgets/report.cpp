#include "ui/widgets/report.h"

#include "ui/widgets/busyprogress.h"
#include "ui/widgets/uiservices.h"

#include <QAbstractTextDocumentLayout>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPainter>
#include <QAction>
#include <QFontMetricsF>
#include <QPrintPreviewDialog>
#include <QPrintPreviewWidget>
#include <QPrinter>
#include <QTextDocument>
#include <kainjow/mustache.hpp>

namespace km = kainjow::mustache;

namespace {

km::data toData(const QVariant& v)
{
    switch (v.typeId()) {
    case QMetaType::QVariantMap: {
        km::data obj{km::data::type::object};
        const QVariantMap m = v.toMap();
        for (auto it = m.constBegin(); it != m.constEnd(); ++it)
            obj.set(it.key().toStdString(), toData(it.value()));
        return obj;
    }
    case QMetaType::QVariantList:
    case QMetaType::QStringList: {
        km::data list{km::data::type::list};
        for (const QVariant& item : v.toList())
            list.push_back(toData(item));
        return list;
    }
    case QMetaType::Bool:
        return km::data(v.toBool());
    default:
        return km::data(v.toString().toStdString());
    }
}

const double FooterHeight = 28.0;

// A list drawn straight onto the pages: the table's columns share the page width by their
// content, rows grow to fit their wrapped text, every page repeats the column captions.
// Measuring a row is a few font-metric calls, so a list of thousands of rows is laid out
// in a moment, and painting a page draws only that page's rows.
class ListPages {
public:
    ListPages(const GridTable& table, const ListLayout& layout, QPaintDevice* device, double width, double height)
        : table_(table)
        , layout_(layout)
        , width_(width)
        , height_(height)
    {
        px_ = device->logicalDpiY() / 96.0;
        pad_ = 3 * px_;
        body_ = QFont(TFReport::fontFamily());
        body_.setPointSizeF(10);
        bold_ = body_;
        bold_.setBold(true);
        title_ = bold_;
        title_.setPointSizeF(16);
        // Metrics of the device the pages are painted on.
        body_ = QFont(body_, device);
        bold_ = QFont(bold_, device);
        title_ = QFont(title_, device);
        measure();
        paginate();
    }

    int pageCount() const { return int(pages_.size()); }

    void paintPage(QPainter& p, int index) const
    {
        const Page& page = pages_.at(index);
        const QFontMetricsF fm(body_);
        double y = 0;
        if (page.first) {
            p.setFont(title_);
            p.drawText(QRectF(0, y, width_, titleHeight_), Qt::AlignHCenter | Qt::AlignTop, layout_.title);
            y += titleHeight_;
            p.setFont(body_);
            for (const auto& line : layout_.headings) {
                const QRectF r(0, y, width_, headingHeight_);
                p.drawText(r, Qt::AlignLeft | Qt::AlignVCenter, line.first);
                p.drawText(r, Qt::AlignRight | Qt::AlignVCenter, line.second);
                y += headingHeight_;
            }
            y += gap_;
        }
        QPen pen(Qt::black);
        pen.setWidthF(qMax(1.0, 0.75 * px_));
        p.setPen(pen);
        if (page.header) {
            paintHeader(p, y);
            y += headerHeight();
        }
        p.setFont(body_);
        for (int r = page.firstRow; r < page.endRow; ++r) {
            double x = 0;
            const double h = rowHeights_.at(r);
            const QStringList& texts = table_.texts.at(r);
            for (int c = 0; c < widths_.size(); ++c) {
                const QRectF cell(x, y, widths_.at(c), h);
                p.drawRect(cell);
                p.drawText(cell.adjusted(pad_, pad_, -pad_, -pad_), alignment(c) | Qt::TextWordWrap,
                           texts.value(c));
                x += widths_.at(c);
            }
            y += h;
        }
        if (page.summary && !layout_.summary.isEmpty())
            p.drawText(QRectF(0, y + gap_, width_, fm.lineSpacing() + gap_), Qt::AlignLeft | Qt::AlignTop,
                       layout_.summary);
    }

private:
    struct Page {
        int firstRow = 0;
        int endRow = 0;
        bool first = false;
        bool header = true;
        bool summary = false;
    };

    Qt::Alignment alignment(int column) const
    {
        switch (table_.columns.at(column).kind) {
        case ColumnKind::Number: return Qt::AlignRight | Qt::AlignVCenter;
        case ColumnKind::Check: return Qt::AlignHCenter | Qt::AlignVCenter;
        default: return Qt::AlignLeft | Qt::AlignVCenter;
        }
    }

    // The height of a text in a cell of that width, padding included.
    double textHeight(const QFontMetricsF& fm, const QString& text, double width) const
    {
        const double inner = qMax(1.0, width - 2 * pad_);
        if (!text.contains(u'\n') && fm.horizontalAdvance(text) <= inner)
            return fm.height() + 2 * pad_;
        return fm.boundingRect(QRectF(0, 0, inner, 1e9), Qt::TextWordWrap, text).height() + 2 * pad_;
    }

    int bandOf(int column) const
    {
        const QString& field = table_.columns.at(column).field;
        for (int b = 0; b < table_.bands.size(); ++b) {
            if (table_.bands.at(b).fields.contains(field, Qt::CaseInsensitive))
                return b;
        }
        return -1;
    }

    double headerHeight() const { return bandHeight_ + captionHeight_; }

    void paintHeader(QPainter& p, double y) const
    {
        p.setFont(bold_);
        double x = 0;
        for (int c = 0; c < widths_.size();) {
            const int band = bandOf(c);
            if (band < 0) {
                const QRectF cell(x, y, widths_.at(c), headerHeight());
                p.drawRect(cell);
                p.drawText(cell.adjusted(pad_, pad_, -pad_, -pad_), Qt::AlignCenter | Qt::TextWordWrap,
                           table_.columns.at(c).caption);
                x += widths_.at(c);
                ++c;
                continue;
            }
            double spanWidth = 0;
            const double left = x;
            for (; c < widths_.size() && bandOf(c) == band; ++c) {
                const QRectF cell(x, y + bandHeight_, widths_.at(c), captionHeight_);
                p.drawRect(cell);
                p.drawText(cell.adjusted(pad_, pad_, -pad_, -pad_), Qt::AlignCenter | Qt::TextWordWrap,
                           table_.columns.at(c).caption);
                spanWidth += widths_.at(c);
                x += widths_.at(c);
            }
            const QRectF bandCell(left, y, spanWidth, bandHeight_);
            p.drawRect(bandCell);
            p.drawText(bandCell, Qt::AlignCenter, table_.bands.at(band).caption);
        }
    }

    void measure()
    {
        const QFontMetricsF fm(body_);
        const QFontMetricsF bm(bold_);
        const QFontMetricsF tm(title_);
        titleHeight_ = tm.lineSpacing() + 10 * px_;
        headingHeight_ = fm.lineSpacing() + 6 * px_;
        gap_ = 4 * px_;
        const int columns = int(table_.columns.size());

        // Natural widths: the widest text of each column on one line.
        QList<double> natural;
        for (int c = 0; c < columns; ++c) {
            double w = bm.horizontalAdvance(table_.columns.at(c).caption);
            for (const QStringList& texts : table_.texts)
                w = qMax(w, fm.horizontalAdvance(texts.value(c)));
            natural << w + 2 * pad_ + 1;
        }
        widths_ = fitWidths(natural);

        bandHeight_ = table_.bands.isEmpty() ? 0 : bm.height() + 2 * pad_;
        captionHeight_ = bm.height() + 2 * pad_;
        for (int c = 0; c < columns; ++c)
            captionHeight_ = qMax(captionHeight_, textHeight(bm, table_.columns.at(c).caption, widths_.at(c)));
        rowHeights_.reserve(table_.texts.size());
        for (const QStringList& texts : table_.texts) {
            double h = fm.height() + 2 * pad_;
            for (int c = 0; c < columns; ++c)
                h = qMax(h, textHeight(fm, texts.value(c), widths_.at(c)));
            rowHeights_ << h;
        }
    }

    // Columns that fit keep their width; the page's remaining width goes to the wider
    // ones by their natural width (they wrap); spare width widens every column alike.
    QList<double> fitWidths(const QList<double>& natural) const
    {
        QList<double> w = natural;
        double total = 0;
        for (double n : natural)
            total += n;
        if (natural.isEmpty())
            return w;
        if (total <= width_) {
            for (double& x : w)
                x *= width_ / total;
            return w;
        }
        QList<int> open;
        for (int c = 0; c < natural.size(); ++c)
            open << c;
        double remaining = width_;
        for (;;) {
            const double share = remaining / open.size();
            QList<int> fitting;
            for (int c : open)
                if (natural.at(c) <= share)
                    fitting << c;
            if (fitting.isEmpty() || fitting.size() == open.size())
                break;
            for (int c : fitting) {
                remaining -= natural.at(c);
                open.removeOne(c);
            }
        }
        double openTotal = 0;
        for (int c : open)
            openTotal += natural.at(c);
        for (int c : open)
            w[c] = remaining * natural.at(c) / openTotal;
        return w;
    }

    void paginate()
    {
        const double summaryHeight = layout_.summary.isEmpty() ? 0 : headingHeight_ + gap_;
        Page page;
        page.first = true;
        double y = titleHeight_ + headingHeight_ * layout_.headings.size() + gap_ + headerHeight();
        const int rows = int(rowHeights_.size());
        for (int r = 0; r < rows; ++r) {
            if (y + rowHeights_.at(r) > height_ && r > page.firstRow) {
                page.endRow = r;
                pages_ << page;
                page = Page{};
                page.firstRow = r;
                y = headerHeight();
            }
            y += rowHeights_.at(r);
        }
        page.endRow = rows;
        if (y + summaryHeight > height_ && rows > page.firstRow) {
            pages_ << page;
            page = Page{};
            page.firstRow = page.endRow = rows;
            page.header = false;
        }
        page.summary = true;
        pages_ << page;
    }

    const GridTable& table_;
    const ListLayout& layout_;
    double width_;
    double height_;
    double px_ = 1;
    double pad_ = 3;
    QFont body_;
    QFont bold_;
    QFont title_;
    double titleHeight_ = 0;
    double headingHeight_ = 0;
    double gap_ = 0;
    double bandHeight_ = 0;
    double captionHeight_ = 0;
    QList<double> widths_;
    QList<double> rowHeights_;
    QList<Page> pages_;
};

// Reports of this many rows or more show the progress of their pages.
constexpr int ProgressFromRows = 1000;

} // namespace

TFReport::TFReport(const QString& folder, const QString& name, const QString& builtInTemplate)
    : folder_(folder)
    , name_(name)
    , builtIn_(builtInTemplate)
{
}

void TFReport::setVariable(const QString& name, const QVariant& value)
{
    vars_.insert(name, value);
}

void TFReport::setVariables(const QVariantMap& values)
{
    for (auto it = values.constBegin(); it != values.constEnd(); ++it)
        vars_.insert(it.key(), it.value());
}

void TFReport::setRows(const QString& section, const QList<QVariantMap>& rows)
{
    sections_.insert(section, rows);
}

QList<QVariantMap> TFReport::rows(const QString& section) const
{
    return sections_.value(section);
}

void TFReport::setTable(const GridTable& table)
{
    table_ = table;
    QVariantList columns;
    QStringList aligns;
    for (const GridTable::Column& c : table.columns) {
        columns << QVariantMap{{QStringLiteral("caption"), c.caption}, {QStringLiteral("field"), c.field}};
        aligns << (c.kind == ColumnKind::Number  ? QStringLiteral("right")
                   : c.kind == ColumnKind::Check ? QStringLiteral("center")
                                                 : QStringLiteral("left"));
    }
    QList<QVariantMap> rows;
    for (const QStringList& texts : table.texts) {
        QVariantMap row;
        QVariantList cells;
        for (int c = 0; c < table.columns.size(); ++c) {
            cells << QVariantMap{{QStringLiteral("text"), texts.value(c)}, {QStringLiteral("align"), aligns.at(c)}};
            row.insert(table.columns.at(c).field, texts.value(c));
        }
        row.insert(QStringLiteral("cells"), cells);
        rows << row;
    }
    vars_.insert(QStringLiteral("columns"), columns);
    // A two-level header: one cell per run of adjacent columns of the same band.
    QVariantList bandCells;
    if (!table.bands.isEmpty()) {
        const auto bandOf = [&](const QString& field) -> int {
            for (int b = 0; b < table.bands.size(); ++b) {
                if (table.bands.at(b).fields.contains(field, Qt::CaseInsensitive))
                    return b;
            }
            return -1;
        };
        for (int c = 0; c < table.columns.size();) {
            const int band = bandOf(table.columns.at(c).field);
            int span = 1;
            while (band >= 0 && c + span < table.columns.size() && bandOf(table.columns.at(c + span).field) == band)
                ++span;
            bandCells << QVariantMap{{QStringLiteral("caption"), band >= 0 ? table.bands.at(band).caption : QString()},
                                     {QStringLiteral("span"), QString::number(span)}};
            c += span;
        }
    }
    vars_.insert(QStringLiteral("bandCells"), bandCells);
    vars_.insert(QStringLiteral("hasBands"), !bandCells.isEmpty());
    vars_.insert(QStringLiteral("rowCount"), QString::number(table.rowCount()));
    setRows(rows);
}

QString TFReport::templatePath() const
{
    if (name_.isEmpty())
        return {};
    return QDir(folder_).filePath(name_ + QStringLiteral(".html"));
}

QString TFReport::html() const
{
    km::data root{km::data::type::object};
    for (auto it = vars_.constBegin(); it != vars_.constEnd(); ++it)
        root.set(it.key().toStdString(), toData(it.value()));
    for (auto it = sections_.constBegin(); it != sections_.constEnd(); ++it) {
        km::data list{km::data::type::list};
        for (const QVariantMap& row : it.value())
            list.push_back(toData(row));
        root.set(it.key().toStdString(), list);
    }

    usedFile_ = false;
    error_.clear();
    const QString path = templatePath();
    if (!path.isEmpty() && QFileInfo(path).isFile()) {
        QFile f(path);
        if (f.open(QIODevice::ReadOnly)) {
            km::mustache tmpl{QString::fromUtf8(f.readAll()).toStdString()};
            if (tmpl.is_valid()) {
                const std::string out = tmpl.render(root);
                if (tmpl.is_valid()) {
                    usedFile_ = true;
                    return QString::fromStdString(out);
                }
            }
            error_ = QString::fromStdString(tmpl.error_message());
        } else {
            error_ = f.errorString();
        }
    }
    km::mustache tmpl{builtIn_.toStdString()};
    const std::string out = tmpl.render(root);
    if (!tmpl.is_valid())
        error_ = QString::fromStdString(tmpl.error_message());
    return QString::fromStdString(out);
}

void TFReport::setupPrinter(QPrinter& printer) const
{
    printer.setPageSize(QPageSize(QPageSize::A4));
    printer.setPageOrientation(landscape_ ? QPageLayout::Landscape : QPageLayout::Portrait);
    printer.setPageMargins(QMarginsF(12, 12, 12, 12), QPageLayout::Millimeter);
    printer.setDocName(name_);
}

std::unique_ptr<QTextDocument> TFReport::document(QPrinter* printer) const
{
    auto doc = std::make_unique<QTextDocument>();
    doc->documentLayout()->setPaintDevice(printer);
    QFont font(fontFamily());
    font.setPointSizeF(10);
    doc->setDefaultFont(font);
    doc->setDocumentMargin(0);
    doc->setHtml(html());
    const QRectF page = printer->pageRect(QPrinter::DevicePixel);
    const double footer = pageNumbers_ ? FooterHeight * printer->resolution() / 96.0 : 0.0;
    doc->setPageSize(QSizeF(page.width(), page.height() - footer));
    return doc;
}

bool TFReport::templateFileUsable() const
{
    const QString path = templatePath();
    if (path.isEmpty() || !QFileInfo(path).isFile())
        return false;
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return false;
    km::mustache tmpl{QString::fromUtf8(f.readAll()).toStdString()};
    return tmpl.is_valid();
}

bool TFReport::drawsList() const
{
    return list_ && table_ && !templateFileUsable();
}

int TFReport::detailRowCount() const
{
    if (table_)
        return table_->rowCount();
    int rows = 0;
    for (auto it = sections_.constBegin(); it != sections_.constEnd(); ++it)
        rows += int(it.value().size());
    return rows;
}

void TFReport::paint(QPrinter* printer, const std::function<void(int page, int pages)>& progress) const
{
    QPainter p;
    if (!p.begin(printer))
        return;
    const QRectF page = printer->pageRect(QPrinter::DevicePixel);
    const double footer = pageNumbers_ ? FooterHeight * printer->resolution() / 96.0 : 0.0;
    const double body = page.height() - footer;
    QFont footFont(fontFamily());
    footFont.setPointSizeF(9);
    const auto pageNumber = [&](int i, int pages) {
        if (!pageNumbers_)
            return;
        p.setFont(footFont);
        p.drawText(QRectF(0, body, page.width(), page.height() - body), Qt::AlignCenter,
                   QStringLiteral("第 %1 页 共 %2 页").arg(i + 1).arg(pages));
    };

    if (drawsList()) {
        const ListPages list(*table_, *list_, printer, page.width(), body);
        const int pages = list.pageCount();
        for (int i = 0; i < pages; ++i) {
            if (i > 0)
                printer->newPage();
            p.save();
            list.paintPage(p, i);
            p.restore();
            pageNumber(i, pages);
            if (progress)
                progress(i + 1, pages);
        }
        p.end();
        return;
    }

    auto doc = document(printer);
    const double docBody = doc->pageSize().height();
    const int pages = doc->pageCount();
    for (int i = 0; i < pages; ++i) {
        if (i > 0)
            printer->newPage();
        p.save();
        p.translate(0, -i * docBody);
        QAbstractTextDocumentLayout::PaintContext ctx;
        ctx.clip = QRectF(0, i * docBody, page.width(), docBody);
        p.setClipRect(ctx.clip);
        doc->documentLayout()->draw(&p, ctx);
        p.restore();
        pageNumber(i, pages);
        if (progress)
            progress(i + 1, pages);
    }
    p.end();
}

int TFReport::pageCount() const
{
    QPrinter printer;
    setupPrinter(printer);
    if (drawsList()) {
        const QRectF page = printer.pageRect(QPrinter::DevicePixel);
        const double footer = pageNumbers_ ? FooterHeight * printer.resolution() / 96.0 : 0.0;
        return ListPages(*table_, *list_, &printer, page.width(), page.height() - footer).pageCount();
    }
    return document(&printer)->pageCount();
}

void TFReport::paintWithProgress(QPrinter* printer, QWidget* parent) const
{
    BusyProgress busy(QStringLiteral("正在生成报表，请稍候......"), QStringLiteral("reportProgress"), parent,
                      detailRowCount() >= ProgressFromRows);
    paint(printer, [&](int page, int pages) { busy.setProgress(page, pages); });
}

int TFReport::preview(QWidget* parent) const
{
    QPrinter printer;
    setupPrinter(printer);
    QPrintPreviewDialog dlg(&printer, parent);
    dlg.setObjectName(QStringLiteral("reportPreview"));
    dlg.setWindowTitle(QStringLiteral("打印预览"));
    // The whole screen, the page as wide as the window: a list reads without zooming.
    dlg.setWindowState(dlg.windowState() | Qt::WindowMaximized);
    // Through the dialog's own "fit width" button, so that its tool bar shows the zoom.
    if (QAction* fitWidth = dlg.findChild<QAction*>(QStringLiteral("fitWidthAction")))
        fitWidth->trigger();
    else if (auto* view = dlg.findChild<QPrintPreviewWidget*>())
        view->setZoomMode(QPrintPreviewWidget::FitToWidth);
    QObject::connect(&dlg, &QPrintPreviewDialog::paintRequested, &dlg,
                     [this, parent](QPrinter* pr) { paintWithProgress(pr, parent); });
    return execModal(&dlg);
}

bool TFReport::print(QWidget* parent, int copies) const
{
    QPrinter printer;
    setupPrinter(printer);
    printer.setCopyCount(qMax(1, copies));
    if (!ui().printDialog(printer, parent))
        return false;
    paintWithProgress(&printer, parent);
    return true;
}

bool TFReport::printDirect(QWidget* parent, int copies) const
{
    QPrinter printer;
    setupPrinter(printer);
    printer.setCopyCount(qMax(1, copies));
    if (!ui().printWithoutDialog(printer, parent))
        return false;
    paint(&printer);
    return true;
}

bool TFReport::exportPdf(const QString& path) const
{
    QPrinter printer;
    setupPrinter(printer);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(path);
    paint(&printer);
    return QFileInfo(path).size() > 0;
}

QString TFReport::tabular()
{
    return QStringLiteral(
        "<html><body>"
        "<p align=\"center\" style=\"font-size:16pt; font-weight:bold;\">{{title}}</p>"
        "<p>{{dateLabel}}{{date}}</p>"
        "<table width=\"100%\" border=\"1\" cellspacing=\"0\" cellpadding=\"3\" "
        "style=\"border-collapse:collapse; border-color:#000000; border-style:solid;\">"
        "<thead>{{#hasBands}}<tr>{{#bandCells}}<th align=\"center\" colspan=\"{{span}}\">{{caption}}</th>"
        "{{/bandCells}}</tr>{{/hasBands}}<tr>{{#columns}}<th align=\"center\">{{caption}}</th>{{/columns}}</tr></thead>"
        "{{#rows}}<tr>{{#cells}}<td align=\"{{align}}\">{{text}}</td>{{/cells}}</tr>{{/rows}}"
        "</table>"
        "{{#summary}}<p>{{summary}}</p>{{/summary}}"
        "</body></html>");
}
