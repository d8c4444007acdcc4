#pragma once

// A list drawn straight onto pages (TFReport's drawn list): the table's columns share the
// page width by their content, rows grow to fit their wrapped text, every page repeats the
// column captions.
//
// The column widths are measured over the whole table when the pages are made (each cell's
// width from its characters where that is what measuring it gives, see TextAdvances). The pages are
// laid out from the top as they are asked for: the first pages are ready at once, the rest
// follow in slices (layOut with a time budget) or all together (layOut()), so a preview shows
// its first page without measuring every row's height.

#include "ui/widgets/grid.h"
#include "ui/widgets/report.h"

#include <QFont>
#include <QFontMetricsF>
#include <QHash>
#include <QList>
#include <QStringList>
#include <QStringView>
#include <vector>

class QPainter;
class QPaintDevice;

// The one-line width of texts on a font, as QFontMetricsF::horizontalAdvance gives it.
// Measuring a text whole shapes it; a text is summed from its characters instead where every
// pair of neighbours in it is set side by side as the two characters alone (no kerning, no
// joining), which is checked once per pair of characters; a text with a kerned pair ("DVD")
// adds up its words, each measured whole once, where its blanks stand plainly beside their
// neighbours. A list of thousands of names, codes and amounts is measured in a fraction of
// the time.
class TextAdvances {
public:
    explicit TextAdvances(const QFont& font);
    double operator()(const QString& text);

private:
    // The sum of the characters' widths, or -1 when some pair is not set side by side.
    double summed(QStringView text);
    // A character's width alone, or -1 for one measured only within its text.
    double charAdvance(char16_t ch);
    bool sideBySide(char16_t a, char16_t b, double wa, double wb);

    static constexpr double Unknown = -2.0;
    QFontMetricsF fm_;
    // Every UTF-16 unit's width (Unknown until measured).
    std::vector<double> chars_;
    // Whether two Latin characters are set side by side (-1 until checked).
    std::vector<qint8> asciiPairs_;
    QHash<quint32, bool> pairs_;
    // Words measured whole.
    QHash<QString, double> words_;
};

class ListPages {
public:
    // width, height: the room of a page's body on the device, in its pixels.
    ListPages(const GridTable& table, const ListLayout& layout, const QStringList& totals, QPaintDevice* device,
              double width, double height);

    // Lays out further pages for about budgetNs nanoseconds (every page when 0 or less);
    // true once every page is laid out.
    bool layOut(qint64 budgetNs = 0);
    // Lays out pages until `pages` of them are laid out (or all are).
    void layOutPages(int pages);
    bool complete() const { return complete_; }
    // The pages laid out so far (all of them once complete()).
    int pageCount() const { return int(pages_.size()); }
    const QList<double>& widths() const { return widths_; }

    // Paints a laid-out page, the painter's origin at the top left of the page's body.
    void paintPage(QPainter& p, int index) const;

private:
    struct Page {
        int firstRow = 0;
        int endRow = 0;
        bool first = false;
        bool header = true;
        bool summary = false;
    };

    Qt::Alignment alignment(int column) const;
    double textHeight(const QString& text, double advance, double width) const;
    int bandOf(int column) const;
    double headerHeight() const { return bandHeight_ + captionHeight_; }
    int tableRows() const { return int(table_.texts.size()); }
    // The table's rows and the closing row of sums.
    int allRows() const { return tableRows() + (totals_.isEmpty() ? 0 : 1); }
    QStringList summaryLines() const;
    double rowHeight(int row) const;
    void paintHeader(QPainter& p, double y) const;
    void measure();
    QList<double> fitWidths(const QList<double>& natural, const QList<double>& least, const QList<bool>& wraps) const;
    // One more row onto the pages (the close of the last page after the last row).
    void layOutRow();

    GridTable table_;
    ListLayout layout_;
    QStringList totals_;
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
    double lineHeight_ = 0;
    QList<double> widths_;
    // The one-line width of every cell of the table, row by row.
    std::vector<double> advances_;
    std::vector<double> rowHeights_;
    QList<Page> pages_;
    // Where the layout stands: the next row, the page it goes onto and that page's filling.
    int nextRow_ = 0;
    Page open_;
    double y_ = 0;
    bool complete_ = false;
};
