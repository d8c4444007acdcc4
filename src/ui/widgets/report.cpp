#include "ui/widgets/report.h"

#include "ui/widgets/uiservices.h"

#include <QAbstractTextDocumentLayout>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPainter>
#include <QPrintPreviewDialog>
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

void TFReport::paint(QPrinter* printer) const
{
    QPainter p;
    if (!p.begin(printer))
        return;
    auto doc = document(printer);
    const QRectF page = printer->pageRect(QPrinter::DevicePixel);
    const double body = doc->pageSize().height();
    const int pages = doc->pageCount();
    QFont footFont(fontFamily());
    footFont.setPointSizeF(9);
    for (int i = 0; i < pages; ++i) {
        if (i > 0)
            printer->newPage();
        p.save();
        p.translate(0, -i * body);
        QAbstractTextDocumentLayout::PaintContext ctx;
        ctx.clip = QRectF(0, i * body, page.width(), body);
        p.setClipRect(ctx.clip);
        doc->documentLayout()->draw(&p, ctx);
        p.restore();
        if (pageNumbers_) {
            p.setFont(footFont);
            p.drawText(QRectF(0, body, page.width(), page.height() - body), Qt::AlignCenter,
                       QStringLiteral("第 %1 页 共 %2 页").arg(i + 1).arg(pages));
        }
    }
    p.end();
}

int TFReport::pageCount() const
{
    QPrinter printer;
    setupPrinter(printer);
    return document(&printer)->pageCount();
}

int TFReport::preview(QWidget* parent) const
{
    QPrinter printer;
    setupPrinter(printer);
    QPrintPreviewDialog dlg(&printer, parent);
    dlg.setObjectName(QStringLiteral("reportPreview"));
    dlg.setWindowTitle(QStringLiteral("打印预览"));
    QObject::connect(&dlg, &QPrintPreviewDialog::paintRequested, &dlg, [this](QPrinter* pr) { paint(pr); });
    return execModal(&dlg);
}

bool TFReport::print(QWidget* parent, int copies) const
{
    QPrinter printer;
    setupPrinter(printer);
    printer.setCopyCount(qMax(1, copies));
    if (!ui().printDialog(printer, parent))
        return false;
    paint(&printer);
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
