#pragma once

// LabelSheet: barcode labels drawn on the label layout, for the preview and the printer.
//
// The paper is one row of labels, tm_width x tm_height millimetres: each page holds
// tm_num labels, the next starting tm_padding pixels after the one before. A label's cell
// runs from its start to the next label's start (the whole paper for one a row), and each
// label is drawn within its own cell. A row holds only the labels whose cells the paper
// holds whole: the others go to the next rows, and the notice says so with the paper or the
// spacing that would hold them. On each label stand the title, the barcode of its content
// (its text under the bars, within the barcode's height, when the layout shows it) and the
// footer, at the layout's offsets (pixels of 1/96 inch) and alignments.
//
// The barcode with its quiet zones starts at the barcode's left offset, its modules whole dots
// of the common label printer (labelModuleDots), its bars on the printer's dots
// (drawBarcodeOnDots), so that it scans however it reaches the printer. A code the chosen
// type cannot take as it stands is drawn as bcCode128B. A label that carries no barcode shows
// its goods number (a goods without a barcode) or its code as text where the bars go; the
// preview says first, in one message, which labels carry no barcode or another type, and
// asks whether to print the code as text where a cell is too narrow for its barcode.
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

// A barcode's module in dots of the common label printer: two (0.25 mm), the narrowest that
// scans as it prints; three for the types whose wide bars are only twice their narrow ones
// (Code 39, MSI Plessey, Codabar), too close for a printer of another resolution that rounds
// every edge its own way. Nothing is printed narrower: a cell too narrow for it carries its
// code as text.
int labelModuleDots(int typeIndex);

// What a label carries where its barcode goes.
enum class LabelBars {
    Chosen,       // the barcode in the layout's type
    Substitute,   // the layout's type cannot take the code: the code as bcCode128B
    NoCode,       // the goods has no barcode: its goods number as text
    Refused,      // no type here takes the code (characters beyond printable ASCII): the code as text
    TooNarrow,    // the label's cell is too narrow for the barcode: the code as text
};

// The question that ends the notice when a cell is too narrow for its barcode.
inline const QString LabelTextQuestion = QStringLiteral("是否在这些标签上只打印条码号码？（选“否”不打印）");

class LabelSheet {
public:
    // One label per code, in order (the layout's test label).
    LabelSheet(const LabelLayout& layout, const QStringList& codes);
    // Every queued goods' barcode as many times as its count.
    LabelSheet(const LabelLayout& layout, const std::vector<QueuedLabel>& queue);

    int labelCount() const { return int(entries_.size()); }
    int pageCount() const;
    // The labels a row holds: the layout's tm_num, fewer where the paper is too narrow for them.
    int labelsPerRow() const { return perRow_; }
    LabelBars labelBars(int index) const;
    // The message shown before the preview: the labels a row cannot hold, which labels carry
    // no barcode or another type, and what they carry instead; '' when every label carries
    // its barcode in the chosen type where the layout puts it.
    QString notice() const;
    // Whether a cell is too narrow for a barcode: the notice then asks whether to print those
    // codes as text (LabelTextQuestion), and No prints nothing.
    bool asksFirst() const;

    // The print preview (through the UI services), after the notice when there is one;
    // returns the preview's result (Rejected when the question is answered No).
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
    void fitRow();
    QString rowNotice() const;
    void setupPrinter(QPrinter& printer) const;
    // Draws the label of that index with its top left corner at the painter's origin, in
    // layout pixels.
    void paintLabel(QPainter& painter, int index) const;

    LabelLayout layout_;
    int perRow_ = 1;
    std::vector<Entry> entries_;
};
