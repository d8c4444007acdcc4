/*
 * Fills a mustache template with variables and row sections and lays the result out on a printer.
 * The template is the file name.html in the folder, if it loads and renders, or else the built-in
 * one. A report with a list layout and a table, and no usable template file, is drawn by ListPages
 * instead of being rendered as HTML. Both ways sit behind ReportPages, which paint, preview,
 * pageCount and listColumnWidths all use after setupPrinter. Table rows for the template are made
 * lazily on first need.
 */
#include "ui/widgets/report.h"

#include "ui/widgets/busyprogress.h"
#include "ui/widgets/listpages.h"
#include "ui/widgets/printing.h"
#include "ui/widgets/reportpreview.h"
#include "ui/widgets/uiservices.h"

#include <QAbstractTextDocumentLayout>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPainter>
#include <QPrinter>
#include <QRegularExpression>
#include <QTextDocument>
#include <kainjow/mustache.hpp>

namespace km = kainjow::mustache;

namespace {

// Maps become objects and lists become lists, both converted recursively. Bools stay bools so that
// sections like {{#hasBands}} test them, and everything else becomes text, e.g. 3 becomes "3".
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

// Device-independent pixels at 96 dpi: on a 1200 dpi printer, 28 × 1200 / 96 = 350 device pixels.
const double FooterHeight = 28.0;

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
    // Rows set explicitly under "rows" take the place of the table's, so makeTableRows must not
    // overwrite them.
    if (section == QLatin1String("rows"))
        tableRowsPending_ = false;
    sections_.insert(section, rows);
}

QList<QVariantMap> TFReport::rows(const QString& section) const
{
    // Builds the table's pending "rows" first, so they can be read back.
    makeTableRows();
    return sections_.value(section);
}

void TFReport::setTable(const GridTable& table)
{
    table_ = table;
    QVariantList columns;
    for (const GridTable::Column& c : table.columns)
        columns << QVariantMap{{QStringLiteral("caption"), c.caption}, {QStringLiteral("field"), c.field}};
    vars_.insert(QStringLiteral("columns"), columns);
    // A two-level header: one cell per run of adjacent columns of the same band.
    QVariantList bandCells;
    // Columns a, b, c, d with one band over b and c give three cells: an empty one of span 1, the
    // band of span 2, and an empty one of span 1. Fields are matched ignoring case, and the first
    // band that holds a field wins.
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
    // The rows of the template are made when a template is rendered: a drawn list never
    // needs them.
    sections_.remove(QStringLiteral("rows"));
    tableRowsPending_ = true;
}

void TFReport::setListTotals(const QStringList& totals)
{
    totals_ = totals;
    // The first cell holds the caption ("合计"), the others the sums, at the right.
    QVariantList cells;
    // Totals {caption, 10, 20} give a centered caption and two right-aligned sums.
    for (int c = 0; c < totals.size(); ++c)
        cells << QVariantMap{{QStringLiteral("text"), totals.at(c)},
                             {QStringLiteral("align"), c == 0 ? QStringLiteral("center") : QStringLiteral("right")}};
    vars_.insert(QStringLiteral("totals"), cells);
    vars_.insert(QStringLiteral("hasTotals"), !totals.isEmpty());
}

void TFReport::makeTableRows() const
{
    // The flag is cleared first; tableRowsPending_ is set only by setTable, so table_ is set
    // whenever the code below runs.
    if (!tableRowsPending_)
        return;
    tableRowsPending_ = false;
    const GridTable& table = *table_;
    QStringList aligns;
    for (const GridTable::Column& c : table.columns) {
        aligns << (c.kind == ColumnKind::Number  ? QStringLiteral("right")
                   : c.kind == ColumnKind::Check ? QStringLiteral("center")
                                                 : QStringLiteral("left"));
    }
    QList<QVariantMap> rows;
    rows.reserve(table.texts.size());
    for (const QStringList& texts : table.texts) {
        QVariantMap row;
        QVariantList cells;
        for (int c = 0; c < table.columns.size(); ++c) {
            // texts.value(c) gives an empty text for a row shorter than the columns. Each row also
            // carries every cell under its field name, for templates that name fields.
            cells << QVariantMap{{QStringLiteral("text"), texts.value(c)}, {QStringLiteral("align"), aligns.at(c)}};
            row.insert(table.columns.at(c).field, texts.value(c));
        }
        row.insert(QStringLiteral("cells"), cells);
        rows << row;
    }
    sections_.insert(QStringLiteral("rows"), rows);
}

QString TFReport::templatePath() const
{
    // An empty name means no file, and the built-in template is used.
    if (name_.isEmpty())
        return {};
    return QDir(folder_).filePath(name_ + QStringLiteral(".html"));
}

QString TFReport::html() const
{
    makeTableRows();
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
    // The file is used only if it opens, parses and renders; otherwise error_ keeps the reason and
    // the built-in template renders instead. usedFile_ and error_ are reset on each call.
    if (!path.isEmpty() && QFileInfo(path).isFile()) {
        QFile f(path);
        if (f.open(QIODevice::ReadOnly)) {
            km::mustache tmpl{QString::fromUtf8(f.readAll()).toStdString()};
            if (tmpl.is_valid()) {
                const std::string out = tmpl.render(root);
                // Rendering can fail even after parsing succeeds, so validity is checked again.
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
    // The document name also names the PDF file that choosePrinter offers.
    printer.setDocName(name_);
}

std::unique_ptr<QTextDocument> TFReport::document(QPrinter* printer) const
{
    auto doc = std::make_unique<QTextDocument>();
    // Laying out on the printer's own device keeps sizes in its device pixels, the unit pageRect
    // is read in.
    doc->documentLayout()->setPaintDevice(printer);
    QFont font(fontFamily());
    font.setPointSizeF(10);
    doc->setDefaultFont(font);
    doc->setDocumentMargin(0);
    doc->setHtml(html());
    const QRectF page = printer->pageRect(QPrinter::DevicePixel);
    const double footer = pageNumbers_ ? FooterHeight * printer->resolution() / 96.0 : 0.0;
    // The page height loses the footer, so the text stops above the page number.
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
    // Only parsed, not rendered.
    km::mustache tmpl{QString::fromUtf8(f.readAll()).toStdString()};
    return tmpl.is_valid();
}

bool TFReport::drawsList() const
{
    // A usable template file wins over the drawn list.
    return list_ && table_ && !templateFileUsable();
}

int TFReport::detailRowCount() const
{
    // Without a table, the rows of every section are counted.
    if (table_)
        return table_->rowCount();
    int rows = 0;
    for (auto it = sections_.constBegin(); it != sections_.constEnd(); ++it)
        rows += int(it.value().size());
    return rows;
}

namespace report_pages {

// Pages of a report on a printer: the page body and the page number at the foot.
class PagesOnPrinter : public ReportPages {
public:
    PagesOnPrinter(QPrinter* printer, bool pageNumbers)
        : pageNumbers_(pageNumbers)
    {
        const QRectF page = printer->pageRect(QPrinter::DevicePixel);
        width_ = page.width();
        height_ = page.height();
        const double footer = pageNumbers_ ? FooterHeight * printer->resolution() / 96.0 : 0.0;
        body_ = height_ - footer;
        footFont_ = QFont(TFReport::fontFamily());
        footFont_.setPointSizeF(9);
    }

    double bodyHeight() const { return body_; }
    double width() const { return width_; }

protected:
    void paintFooter(QPainter& p, int index) const
    {
        // The page count is final only when layout is complete, so page numbers wait until then.
        if (!pageNumbers_ || !complete())
            return;
        p.setFont(footFont_);
        p.drawText(QRectF(0, body_, width_, height_ - body_), Qt::AlignCenter,
                   QStringLiteral("第 %1 页 共 %2 页").arg(index + 1).arg(pageCount()));
    }

private:
    bool pageNumbers_;
    double width_ = 0;
    double height_ = 0;
    double body_ = 0;
    QFont footFont_;
};

// The drawn list, laid out as its pages are asked for.
class DrawnListPages : public PagesOnPrinter {
public:
    DrawnListPages(QPrinter* printer, bool pageNumbers, const GridTable& table, const ListLayout& layout,
                   const QStringList& totals)
        : PagesOnPrinter(printer, pageNumbers)
        , list_(table, layout, totals, printer, width(), bodyHeight())
    {
    }

    int pageCount() const override { return list_.pageCount(); }
    bool complete() const override { return list_.complete(); }
    bool layOut(qint64 budgetNs) override { return list_.layOut(budgetNs); }
    void layOutPages(int pages) override { list_.layOutPages(pages); }
    void paintPage(QPainter& p, int index) const override
    {
        // Saving the painter around the list keeps its state from reaching the footer.
        p.save();
        list_.paintPage(p, index);
        p.restore();
        paintFooter(p, index);
    }
    const ListPages& list() const { return list_; }

private:
    ListPages list_;
};

// An HTML report: the text document is laid out whole when it is made.
class DocumentPages : public PagesOnPrinter {
public:
    DocumentPages(QPrinter* printer, bool pageNumbers, std::unique_ptr<QTextDocument> doc)
        : PagesOnPrinter(printer, pageNumbers)
        , doc_(std::move(doc))
        , pages_(doc_->pageCount())
    {
    }

    int pageCount() const override { return pages_; }
    bool complete() const override { return true; }
    bool layOut(qint64) override { return true; }
    void layOutPages(int) override {}
    void paintPage(QPainter& p, int index) const override
    {
        const double docBody = doc_->pageSize().height();
        p.save();
        // Page index shows the document slice starting at index × body height: with a body of 1000
        // px, page 2 is shifted up by 2000 and clipped to y 2000..3000.
        p.translate(0, -index * docBody);
        QAbstractTextDocumentLayout::PaintContext ctx;
        ctx.clip = QRectF(0, index * docBody, width(), docBody);
        // A painter that paints a part of the page only (the preview's tiles): the document
        // passes over what lies outside it.
        if (p.hasClipping())
            ctx.clip &= p.clipBoundingRect();
        // An empty clip (a tile outside this page's body) draws nothing but still gets the footer.
        if (!ctx.clip.isEmpty()) {
            p.setClipRect(ctx.clip, p.hasClipping() ? Qt::IntersectClip : Qt::ReplaceClip);
            doc_->documentLayout()->draw(&p, ctx);
        }
        p.restore();
        paintFooter(p, index);
    }

private:
    std::unique_ptr<QTextDocument> doc_;
    int pages_;
};

} // namespace report_pages

std::unique_ptr<ReportPages> TFReport::pages(QPrinter* printer) const
{
    if (drawsList())
        return std::make_unique<report_pages::DrawnListPages>(printer, pageNumbers_, *table_, resolvedList(), totals_);
    return std::make_unique<report_pages::DocumentPages>(printer, pageNumbers_, document(printer));
}

bool TFReport::paint(QPrinter* printer, const std::function<void(int page, int pages)>& progress) const
{
    QPainter p;
    if (!p.begin(printer))
        return false;
    const std::unique_ptr<ReportPages> laidOut = pages(printer);
    // Layout runs before the page count is read, and a new page is started only between pages.
    laidOut->layOut();
    const int count = laidOut->pageCount();
    for (int i = 0; i < count; ++i) {
        if (i > 0)
            printer->newPage();
        laidOut->paintPage(p, i);
        if (progress)
            progress(i + 1, count);
    }
    // The result of end() tells whether the print finished.
    return p.end();
}

int TFReport::pageCount() const
{
    // Counted on a default printer set up as for printing, not on a printer the clerk chose.
    QPrinter printer;
    setupPrinter(printer);
    const std::unique_ptr<ReportPages> laidOut = pages(&printer);
    laidOut->layOut();
    return laidOut->pageCount();
}

ListLayout TFReport::resolvedList() const
{
    static const QRegularExpression tag(QStringLiteral("\\{\\{\\s*([A-Za-z0-9_]+)\\s*\\}\\}"));
    // Only {{name}} tags are replaced, with spaces allowed inside the braces: "{{shop}} stock"
    // with shop = "North" gives "North stock". Unknown names become empty, sections like {{#x}}
    // stay as they are, and text without "{{" comes back unchanged.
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
    const report_pages::DrawnListPages laidOut(&printer, pageNumbers_, *table_, resolvedList(), totals_);
    QList<double> parts = laidOut.list().widths();
    // Fractions of the page width: 300 px on a 1200 px page gives 0.25.
    for (double& w : parts)
        w /= laidOut.width();
    return parts;
}

bool TFReport::paintWithProgress(QPrinter* printer, QWidget* parent) const
{
    BusyProgress busy(QStringLiteral("正在生成报表，请稍候......"), QStringLiteral("reportProgress"), parent,
                      detailRowCount() >= ProgressFromRows);
    // Each painted page advances the busy dialog.
    return paint(printer, [&](int page, int pages) { busy.setProgress(page, pages); });
}

int TFReport::preview(QWidget* parent) const
{
    QPrinter printer;
    setupPrinter(printer);
    // The first page is laid out and shown at once; the rest follow while the clerk reads.
    ReportPreview dlg(&printer, pages(&printer), parent);
    // Printing from the preview opens the print dialog over the preview.
    dlg.setPrint([this, &dlg] { return print(&dlg); });
    return execModal(&dlg);
}

bool TFReport::print(QWidget* parent, int copies) const
{
    QPrinter printer;
    setupPrinter(printer);
    // Zero or negative copies print once.
    printer.setCopyCount(qMax(1, copies));
    if (!choosePrinter(printer, parent))
        return false;
    if (paintWithProgress(&printer, parent))
        return true;
    sayNotPrinted(printer, parent);
    return false;
}

bool TFReport::printDirect(QWidget* parent, int copies) const
{
    // Without a printer the report is shown instead, where it can still go to a PDF file.
    if (!ui().hasPrinter()) {
        showInfo(QStringLiteral("没有可用的打印机，已改为打印预览：请先安装打印机，或在预览中打印到PDF文件。"), parent);
        preview(parent);
        // False even if the clerk prints from the preview.
        return false;
    }
    QPrinter printer;
    setupPrinter(printer);
    printer.setCopyCount(qMax(1, copies));
    if (!ui().printWithoutDialog(printer, parent))
        return false;
    if (paint(&printer))
        return true;
    sayNotPrinted(printer, parent);
    return false;
}

bool TFReport::exportPdf(const QString& path) const
{
    QPrinter printer;
    setupPrinter(printer);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(path);
    paint(&printer);
    // The result of paint is not used; success is judged by the file size, so a missing or empty
    // file counts as failure.
    return QFileInfo(path).size() > 0;
}

QString TFReport::tabular()
{
    // Uses the variables set by setTable and setListTotals plus title, dateLabel, date and
    // summary; the band row appears only when hasBands is true.
    return QStringLiteral(
        "<html><body>"
        "<p align=\"center\" style=\"font-size:16pt; font-weight:bold;\">{{title}}</p>"
        "<p>{{dateLabel}}{{date}}</p>"
        "<table width=\"100%\" border=\"1\" cellspacing=\"0\" cellpadding=\"3\" "
        "style=\"border-collapse:collapse; border-color:#000000; border-style:solid;\">"
        "<thead>{{#hasBands}}<tr>{{#bandCells}}<th align=\"center\" colspan=\"{{span}}\">{{caption}}</th>"
        "{{/bandCells}}</tr>{{/hasBands}}<tr>{{#columns}}<th align=\"center\">{{caption}}</th>{{/columns}}</tr></thead>"
        "{{#rows}}<tr>{{#cells}}<td align=\"{{align}}\">{{text}}</td>{{/cells}}</tr>{{/rows}}"
        "{{#hasTotals}}<tr>{{#totals}}<td align=\"{{align}}\">{{text}}</td>{{/totals}}</tr>{{/hasTotals}}"
        "</table>"
        "{{#summary}}<p>{{summary}}</p>{{/summary}}"
        "</body></html>");
}
