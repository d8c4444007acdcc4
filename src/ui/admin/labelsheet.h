#pragma once

// LabelSheet: barcode labels drawn on the label layout, for the preview and the printer.
//
// The paper is one row of labels, tm_width x tm_height millimetres: each page holds
// tm_num labels, the next starting tm_padding pixels after the one before. A label's cell
// runs from its start to the next label's start (to the paper's edge at most), and each
// label is drawn within its own cell. On each label stand the title, the barcode of its
// content (its text under the bars, within the barcode's height, when the layout shows it)
// and the footer, at the layout's offsets (pixels of 1/96 inch) and alignments.
//
// The barcode with its quiet zones starts at the barcode's left offset and ends within the
// cell: where the cell is too narrow for modules of one layout pixel, the modules narrow
// down to LabelMinModuleMm, and below that the label is too narrow for the barcode. A code
// the chosen type cannot take is drawn as bcCode128B. A label that carries no barcode shows
// its goods number (a goods without a barcode) or its code as text where the bars go; the
// preview says first, in one message, which labels carry no barcode or another type.
//
//     LabelSheet sheet(loadLabelLayout(db), queuedLabels(db));
//     sheet.preview(this);          // printing goes from the preview
//     QImage one = sheet.labelImage(0);

#include "logic/admin/barcode_labels.h"

#include <QImage>
#include <QStringList>

class QPainter;
class QPrinter;
class QWidget;

// The narrowest module a label's barcode narrows down to. The common label printer prints
// 203 dots an inch (0.125 mm a dot) and rounds every bar to whole dots: below about 1.8
// dots a module the bars come out too uneven to scan.
inline constexpr double LabelMinModuleMm = 0.23;

// What a label carries where its barcode goes.
enum class LabelBars {
    Chosen,       // the barcode in the layout's type
    Substitute,   // the layout's type cannot take the code: the code as bcCode128B
    NoCode,       // the goods has no barcode: its goods number as text
    Refused,      // no type here takes the code (characters beyond Latin): the code as text
    TooNarrow,    // the label's cell is too narrow for the barcode: the code as text
};

class LabelSheet {
public:
    // One label per code, in order (the layout's test label).
    LabelSheet(const LabelLayout& layout, const QStringList& codes);
    // Every queued goods' barcode as many times as its count.
    LabelSheet(const LabelLayout& layout, const std::vector<QueuedLabel>& queue);

    int labelCount() const { return int(entries_.size()); }
    int pageCount() const;
    LabelBars labelBars(int index) const;
    // The message shown before the preview: which labels carry no barcode or another type,
    // and what they carry instead; '' when every label carries its barcode in the chosen type.
    QString notice() const;

    // The print preview (through the UI services), after the notice when there is one;
    // returns the preview's result.
    int preview(QWidget* parent) const;
    // Paints every page onto the printer; false when the printer took nothing.
    bool paint(QPrinter* printer) const;
    // Paints one page's labels in the printer's pixels (its resolution: dpi), the origin at
    // the top left of the printable area.
    void paintPage(QPainter& painter, int page, int dpi) const;
    // One label as an image at the layout's scale (1 pixel per layout pixel), as wide as its cell.
    QImage labelImage(int index) const;
    // The left edge and the width of a label's cell on its page, in layout pixels.
    double cellLeft(int index) const;
    double cellWidth(int index) const;

private:
    struct Entry {
        QString code;       // the barcode's content
        QString goodsSn;    // '' for the test label
        QString name;
    };
    struct Plan;
    Plan plan(int index) const;
    void setupPrinter(QPrinter& printer) const;
    // Draws the label of that index with its top left corner at the painter's origin, in
    // layout pixels.
    void paintLabel(QPainter& painter, int index) const;

    LabelLayout layout_;
    std::vector<Entry> entries_;
};
