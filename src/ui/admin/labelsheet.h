#pragma once

// LabelSheet: barcode labels drawn on the label layout, for the preview and the printer.
//
// The paper is one row of labels, tm_width x tm_height millimetres: each page holds
// tm_num labels, the next starting tm_padding pixels after the one before. On each label
// stand the title, the barcode of its content (its text under the bars, within the
// barcode's height, when the layout shows it) and the footer, at the layout's offsets (pixels of 1/96 inch) and alignments.
// A content the barcode type cannot encode shows the encoder's reason where the bars go.
//
//     LabelSheet sheet(loadLabelLayout(db), {"6901234567892", "6901234567892"});
//     sheet.preview(this);          // printing goes from the preview
//     QImage one = sheet.labelImage(0);

#include "logic/admin/barcode_labels.h"

#include <QImage>
#include <QStringList>

class QPainter;
class QPrinter;
class QWidget;

class LabelSheet {
public:
    // One entry per label, in order.
    LabelSheet(const LabelLayout& layout, const QStringList& contents);

    // Every queued goods' barcode as many times as its count.
    static QStringList queueContents(const std::vector<QueuedLabel>& queue);

    int labelCount() const { return int(contents_.size()); }
    int pageCount() const;
    // The reason a label's content cannot be drawn as a barcode ('' when it can).
    QString labelError(int index) const;

    // The print preview (through the UI services); returns the dialog's result.
    int preview(QWidget* parent) const;
    // Paints every page onto the printer; false when the printer took nothing.
    bool paint(QPrinter* printer) const;
    // Paints one page's labels in the printer's pixels (its resolution: dpi), the origin at
    // the top left of the printable area.
    void paintPage(QPainter& painter, int page, int dpi) const;
    // One label as an image at the layout's scale (1 pixel per layout pixel).
    QImage labelImage(int index) const;

private:
    void setupPrinter(QPrinter& printer) const;
    // Draws the label of that index with its top left corner at the painter's origin, in
    // layout pixels; `width` is the label's width.
    void paintLabel(QPainter& painter, int index, double width) const;
    double labelWidth() const;

    LabelLayout layout_;
    QStringList contents_;
};
