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
#include <QGraphicsView>
#include <QScrollBar>
#include <QPrinter>
#include <QRegularExpression>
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
    ListPages(const GridTable& table, const ListLayout& layout, const QStringList& totals, QPaintDevice* device,
              double width, double height)
        : table_(table)
        , layout_(layout)
        , totals_(totals)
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
    const QList<double>& widths() const { return widths_; }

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
            const bool closing = r == tableRows();
            const QStringList& texts = closing ? totals_ : table_.texts.at(r);
            for (int c = 0; c < widths_.size(); ++c) {
                const QRectF cell(x, y, widths_.at(c), h);
                p.drawRect(cell);
                const Qt::Alignment align = closing ? (c == 0 ? Qt::AlignCenter : Qt::AlignRight | Qt::AlignVCenter)
                                                   : alignment(c);
                p.drawText(cell.adjusted(pad_, pad_, -pad_, -pad_), align | Qt::TextWordWrap, texts.value(c));
                x += widths_.at(c);
            }
            y += h;
        }
        if (page.summary) {
            y += gap_;
            for (const QString& line : summaryLines()) {
                p.drawText(QRectF(0, y, width_, headingHeight_), Qt::AlignLeft | Qt::AlignVCenter, line);
                y += headingHeight_;
            }
        }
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
    int tableRows() const { return int(table_.texts.size()); }
    QStringList summaryLines() const
    {
        return layout_.summary.isEmpty() ? QStringList() : layout_.summary.split(u'\n');
    }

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

        // Natural widths: the widest text of each column on one line; the least width of
        // a column that wraps: its caption on one line.
        QList<double> natural;
        QList<double> least;
        QList<bool> wraps;
        for (int c = 0; c < columns; ++c) {
            const double caption = bm.horizontalAdvance(table_.columns.at(c).caption) + 2 * pad_ + 1;
            double w = 0;
            bool tokens = true;
            for (const QStringList& texts : table_.texts) {
                const QString& t = texts.value(c);
                w = qMax(w, fm.horizontalAdvance(t));
                tokens = tokens && isToken(t);
            }
            if (c > 0)
                w = qMax(w, fm.horizontalAdvance(totals_.value(c)));
            natural << qMax(caption, w + 2 * pad_ + 1);
            least << caption;
            // Amounts, numbers, dates and codes are read whole: they never wrap (unless one
            // alone would take a third of the page, which no code does).
            const ColumnKind kind = table_.columns.at(c).kind;
            const bool whole = kind == ColumnKind::Number || kind == ColumnKind::Date
                               || kind == ColumnKind::DateTime || kind == ColumnKind::Check
                               || (tokens && natural.constLast() <= width_ / 3);
            wraps << !whole;
        }
        widths_ = fitWidths(natural, least, wraps);

        bandHeight_ = table_.bands.isEmpty() ? 0 : bm.height() + 2 * pad_;
        captionHeight_ = bm.height() + 2 * pad_;
        for (int c = 0; c < columns; ++c)
            captionHeight_ = qMax(captionHeight_, textHeight(bm, table_.columns.at(c).caption, widths_.at(c)));
        rowHeights_.reserve(table_.texts.size() + 1);
        const auto rowHeight = [&](const QStringList& texts) {
            double h = fm.height() + 2 * pad_;
            for (int c = 0; c < columns; ++c)
                h = qMax(h, textHeight(fm, texts.value(c), widths_.at(c)));
            return h;
        };
        for (const QStringList& texts : table_.texts)
            rowHeights_ << rowHeight(texts);
        // The closing row of sums is the table's last row.
        if (!totals_.isEmpty())
            rowHeights_ << rowHeight(totals_);
    }

    // A text read whole: no blank, nothing but Latin characters, digits, signs and the
    // currency sign (codes, numbers, amounts and dates held as text).
    static bool isToken(const QString& text)
    {
        for (const QChar ch : text) {
            if (ch.isSpace() || (ch.unicode() >= 0x2E80 && ch != QChar(0xFFE5)))
                return false;
        }
        return true;
    }

    // Columns read whole take their natural width. The columns that wrap share what is
    // left: those that fit their share keep their natural width, the others divide the
    // rest alike, never below their caption's width. Spare width goes to
    // the wrapping columns (to every column when none wraps). Only when the whole columns
    // alone, or with the captions of the others, overfill the page is every column scaled
    // down alike.
    QList<double> fitWidths(const QList<double>& natural, const QList<double>& least, const QList<bool>& wraps) const
    {
        QList<double> w = natural;
        if (natural.isEmpty())
            return w;
        double whole = 0;
        double wrapNatural = 0;
        double wrapLeast = 0;
        QList<int> open;
        for (int c = 0; c < natural.size(); ++c) {
            if (wraps.at(c)) {
                open << c;
                wrapNatural += natural.at(c);
                wrapLeast += least.at(c);
            } else {
                whole += natural.at(c);
            }
        }
        const auto scaled = [&](QList<double> v) {
            double total = 0;
            for (double x : v)
                total += x;
            for (double& x : v)
                x *= width_ / total;
            return v;
        };
        if (whole + wrapNatural <= width_) {
            if (open.isEmpty())
                return scaled(w);
            const double spare = width_ - whole - wrapNatural;
            for (int c : open)
                w[c] += spare * natural.at(c) / wrapNatural;
            return w;
        }
        if (whole + wrapLeast > width_) {
            for (int c : open)
                w[c] = least.at(c);
            return scaled(w);
        }
        double remaining = width_ - whole;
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
        // The columns still open are all wider than their share: they share the rest
        // alike (a long note does not squeeze the summary beside it), none below its
        // caption's width.
        for (;;) {
            const double share = remaining / open.size();
            QList<int> narrow;
            for (int c : open)
                if (share < least.at(c))
                    narrow << c;
            if (narrow.isEmpty() || narrow.size() == open.size()) {
                for (int c : open)
                    w[c] = narrow.isEmpty() ? share : least.at(c);
                break;
            }
            for (int c : narrow) {
                w[c] = least.at(c);
                remaining -= least.at(c);
                open.removeOne(c);
            }
        }
        double total = 0;
        for (double x : w)
            total += x;
        return total > width_ ? scaled(w) : w;
    }

    void paginate()
    {
        const double summaryHeight = summaryLines().size() * headingHeight_ + gap_;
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
    const QStringList& totals_;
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
        const ListLayout layout = resolvedList();
        const ListPages list(*table_, layout, totals_, printer, page.width(), body);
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
        const ListLayout layout = resolvedList();
        return ListPages(*table_, layout, totals_, &printer, page.width(), page.height() - footer).pageCount();
    }
    return document(&printer)->pageCount();
}

ListLayout TFReport::resolvedList() const
{
    static const QRegularExpression tag(QStringLiteral("\\{\\{\\s*([A-Za-z0-9_]+)\\s*\\}\\}"));
    const auto fill = [this](const QString& text) {
        if (!text.contains(QLatin1String("{{")))
            return text;
        QString out;
        qsizetype at = 0;
        for (auto it = tag.globalMatch(text); it.hasNext();) {
            const QRegularExpressionMatch m = it.next();
            out += text.mid(at, m.capturedStart() - at);
            out += vars_.value(m.captured(1)).toString();
            at = m.capturedEnd();
        }
        return out + text.mid(at);
    };
    ListLayout l = *list_;
    l.title = fill(l.title);
    for (auto& h : l.headings)
        h = {fill(h.first), fill(h.second)};
    l.summary = fill(l.summary);
    return l;
}

QList<double> TFReport::listColumnWidths() const
{
    if (!drawsList())
        return {};
    QPrinter printer;
    setupPrinter(printer);
    const QRectF page = printer.pageRect(QPrinter::DevicePixel);
    const double footer = pageNumbers_ ? FooterHeight * printer.resolution() / 96.0 : 0.0;
    const ListLayout layout = resolvedList();
    QList<double> parts = ListPages(*table_, layout, totals_, &printer, page.width(), page.height() - footer).widths();
    for (double& w : parts)
        w /= page.width();
    return parts;
}

void TFReport::paintWithProgress(QPrinter* printer, QWidget* parent) const
{
    BusyProgress busy(QStringLiteral("正在生成报表，请稍候......"), QStringLiteral("reportProgress"), parent,
                      detailRowCount() >= ProgressFromRows);
    paint(printer, [&](int page, int pages) { busy.setProgress(page, pages); });
}

namespace {

// The preview opens at the top of page 1. The page is scaled to the view's width again
// whenever the view changes size (the dialog takes the whole screen once shown), and the view
// then keeps the point in its middle, which scrolls the page down: until the operator moves
// the pages himself (a click, a key, the wheel), every new scale brings the top back.
class PreviewTopKeeper : public QObject {
public:
    PreviewTopKeeper(QPrintPreviewDialog& dlg, QPrintPreviewWidget* preview, QGraphicsView* pages)
        : QObject(&dlg)
        , pages_(pages)
    {
        for (QWidget* w : dlg.findChildren<QWidget*>())
            w->installEventFilter(this);
        connect(preview, &QPrintPreviewWidget::previewChanged, this, &PreviewTopKeeper::keepTop);
    }

protected:
    bool eventFilter(QObject*, QEvent* event) override
    {
        switch (event->type()) {
        case QEvent::MouseButtonPress:
        case QEvent::Wheel:
        case QEvent::KeyPress:
            kept_ = false;
            break;
        case QEvent::Resize:
            keepTop();
            break;
        default:
            break;
        }
        return false;
    }

private:
    void keepTop()
    {
        if (!kept_)
            return;
        pages_->verticalScrollBar()->setValue(pages_->verticalScrollBar()->minimum());
        pages_->horizontalScrollBar()->setValue(pages_->horizontalScrollBar()->minimum());
    }

    QGraphicsView* pages_;
    bool kept_ = true;
};

void openAtTheTop(QPrintPreviewDialog& dlg)
{
    auto* preview = dlg.findChild<QPrintPreviewWidget*>();
    auto* pages = preview ? preview->findChild<QGraphicsView*>() : nullptr;
    if (pages)
        new PreviewTopKeeper(dlg, preview, pages);
}

} // namespace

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
    openAtTheTop(dlg);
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
