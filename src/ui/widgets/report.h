#pragma once

// TFReport: a printed report is a template plus variables plus detail rows.
//
// Templates are HTML with Mustache tags. A report is named after its template file in the
// `report` folder beside the program ("goodslabel" reads report/goodslabel.html); when the
// file is missing (or does not parse) the window's built-in layout is used, so a print
// always opens. Variables are plain {{name}} tags, the detail rows a section:
//
//     TFReport rep(F_DataModule->path("report"), "goodslabel", builtInHtml);
//     rep.setVariable("title", "商品基本信息");
//     rep.setRows({{{"g_sn", "10000001"}, {"g_name", "红高粱"}}, ...});   // {{#rows}}...{{/rows}}
//     rep.setRows("labels", ...);                                          // another section
//     rep.preview(this);               // print preview (ReportPreview), shown through execModal()
//     rep.print(this, 2);              // print dialog (choosePrinter, printing.h), 2 copies
//     rep.printDirect(this);           // the default printer, no dialog (ui().printWithoutDialog);
//                                      // without a printer, a message and the preview
//     rep.exportPdf(path);             // a PDF, for tests and files
//
// A list print takes the rows a grid shows: TFReport::tabular() is the built-in A4 layout
// (title, a date line, framed table whose rows grow to fit, page number at the foot) and
// setTable() fills {{#columns}}{{caption}}{{/columns}} and {{#rows}}{{#cells}}{{.}}{{/cells}}{{/rows}}
// (each row also carries its cells by field name; a banded table also fills
// {{#hasBands}}{{#bandCells}}{{caption}} {{span}}{{/bandCells}}{{/hasBands}}):
//
//     TFReport rep(dir, "khxx", TFReport::tabular());
//     rep.setVariable("title", "客户信息");
//     rep.setVariable("dateLabel", "打印日期：");
//     rep.setVariable("date", Clock::todayText());
//     rep.setTable(grid->shownTable());
//     rep.preview(this);
//
// A closing row under the table (the sums, or what the grid's footer shows) comes with
// setListTotals(), in the HTML layouts and in the drawn list alike:
//
//     const GridTable table = grid->shownTable();
//     rep.setTable(table);
//     rep.setListTotals(grid->footerTexts(table));   // {"品种：3", "", "6", "￥120.00"}
//
// Tags {{x}} escape HTML; {{{x}}} inserts raw HTML. Pages are A4 portrait unless
// setLandscape(true). The text font is WenQuanYi Micro Hei.
//
// Long lists: a list print also given a ListLayout is drawn straight onto the pages from its
// table whenever no template file replaces the built-in layout. It looks like the built-in
// HTML list (title, heading lines, framed table whose rows grow to fit, the column captions
// repeated on every page, a summary line, page numbers) and takes a moment for thousands of
// rows, where laying out an HTML table grows with the square of its rows:
//
//     rep.setTable(table);
//     rep.setListLayout({"商品基本信息", {{"商品类别：唱片", "打印时间：2026-03-15 10:00:00"}},
//                        "合计　　商品数：8000"});
//
// A print of many rows shows its progress page by page. The preview shows the first page at
// once: a drawn list lays out its other pages while the preview waits (see reportpreview.h).

#include "ui/widgets/grid.h"

#include <QString>
#include <QVariant>
#include <functional>
#include <memory>
#include <optional>

class QPainter;
class QPrinter;
class QTextDocument;

// A report laid out on a printer, page by page: what the preview shows and a print paints.
class ReportPages {
public:
    virtual ~ReportPages() = default;
    // The pages laid out so far; all of them once complete().
    virtual int pageCount() const = 0;
    virtual bool complete() const = 0;
    // Lays out further pages for about budgetNs nanoseconds (all of them when 0 or less);
    // true once every page is laid out.
    virtual bool layOut(qint64 budgetNs = 0) = 0;
    // Lays out pages until that many are laid out (or all are).
    virtual void layOutPages(int pages) = 0;
    // Paints a laid-out page in the printer's pixels, the origin at the top left of the
    // printable area. The page number at the foot ("第 1 页 共 9 页") names the count: it
    // is painted once every page is laid out.
    virtual void paintPage(QPainter& p, int index) const = 0;
};

// The frame of a list drawn onto the pages (see above).
// Its texts may name the report's variables as {{name}}; they are filled when the list is
// drawn, so a window may still change a variable after the frame is set.
struct ListLayout {
    QString title;
    // Lines under the title: a text on the left and one on the right.
    QList<QPair<QString, QString>> headings;
    QString summary;     // the lines after the table, "\n" between them
};

class TFReport {
public:
    // folder: the report folder; name: the template's base name ("" for built-in only).
    TFReport(const QString& folder, const QString& name, const QString& builtInTemplate);

    void setVariable(const QString& name, const QVariant& value);
    void setVariables(const QVariantMap& values);
    QVariantMap variables() const { return vars_; }
    // Detail rows of the section `rows` (or of a named section).
    void setRows(const QList<QVariantMap>& rows) { setRows(QStringLiteral("rows"), rows); }
    void setRows(const QString& section, const QList<QVariantMap>& rows);
    // The rows of a grid as shown: sets `columns`, `rows` (with `cells` and the fields) and `rowCount`.
    void setTable(const GridTable& table);
    QList<QVariantMap> rows(const QString& section = QStringLiteral("rows")) const;

    // Draws the table (setTable) in this frame when the built-in layout is used.
    void setListLayout(const ListLayout& layout) { list_ = layout; }
    // A closing row of the table ("合计" and the sums, or the grid's footer), one text per
    // column of setTable: drawn under the list, and given to the templates as {{#hasTotals}}
    // {{#totals}}{{text}} {{align}}{{/totals}}{{/hasTotals}}. No texts, no row.
    void setListTotals(const QStringList& totals);
    // Whether a print draws the list itself rather than laying out the HTML.
    bool drawsList() const;

    void setLandscape(bool on) { landscape_ = on; }
    bool landscape() const { return landscape_; }
    void setPageNumbers(bool on) { pageNumbers_ = on; }

    // The template file path, and whether the last render used it.
    QString templatePath() const;
    bool usedTemplateFile() const { return usedFile_; }
    QString lastError() const { return error_; }
    // The rendered HTML.
    QString html() const;

    // Preview; returns the preview dialog's result.
    int preview(QWidget* parent = nullptr) const;
    // The print dialog, then the print; false when cancelled or not printed (a message then
    // says why: no printer installed, or a printer that took nothing).
    bool print(QWidget* parent = nullptr, int copies = 1) const;
    // Prints to the default printer without the print dialog; false when nothing was printed.
    // With no printer installed it says so and shows the preview instead.
    bool printDirect(QWidget* parent = nullptr, int copies = 1) const;
    bool exportPdf(const QString& path) const;
    // The report laid out on that printer (set up as preview and print set it up); a drawn
    // list lays out its pages as they are asked for.
    std::unique_ptr<ReportPages> pages(QPrinter* printer) const;
    // Paints every page onto the printer (preview and print use it); `progress` is told the
    // pages as they are painted. False when the printer took nothing (QPainter::begin failed).
    bool paint(QPrinter* printer, const std::function<void(int page, int pages)>& progress = {}) const;
    // Number of pages on an A4 page of the report's orientation.
    int pageCount() const;
    // The widths of the drawn list's columns as parts of the page width (empty when the
    // list is not drawn).
    QList<double> listColumnWidths() const;

    // The built-in list layout described above.
    static QString tabular();
    // The font of the program's reports.
    static QString fontFamily() { return QStringLiteral("WenQuanYi Micro Hei"); }

private:
    void setupPrinter(QPrinter& printer) const;
    std::unique_ptr<QTextDocument> document(QPrinter* printer) const;
    bool templateFileUsable() const;
    int detailRowCount() const;
    // The frame with the variables filled in.
    ListLayout resolvedList() const;
    // Paints with the progress window when the report is big; for the print.
    bool paintWithProgress(QPrinter* printer, QWidget* parent) const;
    // The template's rows of the table (setTable), made when first needed.
    void makeTableRows() const;

    QString folder_;
    QString name_;
    QString builtIn_;
    QVariantMap vars_;
    mutable QHash<QString, QList<QVariantMap>> sections_;
    mutable bool tableRowsPending_ = false;
    std::optional<GridTable> table_;
    std::optional<ListLayout> list_;
    QStringList totals_;
    bool landscape_ = false;
    bool pageNumbers_ = true;
    mutable bool usedFile_ = false;
    mutable QString error_;
};
