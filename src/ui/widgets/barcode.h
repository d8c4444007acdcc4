#pragma once

// Barcodes drawn with zint, for labels and prints.
//
//     QImage img = barcodeImage("6901234567892");          // Code 128, text under the bars
//     QString tag = barcodeImgTag("6901234567892", 180, 50); // <img src="data:..."> for a report
//
// An empty text or one the symbology cannot encode gives a null image and an empty tag.

#include <QImage>
#include <QList>
#include <QRectF>
#include <QString>

class QPainter;

QImage barcodeImage(const QString& text, bool showText = true);
// An HTML image of the barcode (PNG as a data URL) at the given size in pixels, for the
// HTML report templates ({{{barcode}}}).
QString barcodeImgTag(const QString& text, int width, int height, bool showText = true);

// The label layout's barcode types, by the index the layout stores (tm_codetype):
//   0 Interleaved 2 of 5, 1 Industrial 2 of 5, 2 Matrix 2 of 5, 3 Code 39, 4 Code 39 full
//   ASCII, 5-7 Code 128 sets A, B, C, 8 Code 93, 9 Code 93 full ASCII, 10 MSI Plessey,
//   11 POSTNET, 12 Codabar, 13 EAN-8, 14 EAN-13, 15 UPC-A, 16 UPC-E number system 0,
//   17 UPC-E number system 1, 18 and 19 the UPC two- and five-digit supplements, 20-22
//   GS1-128 (its data in AIs, "[01]..."; zint chooses the code sets itself).
inline constexpr int LabelBarcodeTypeCount = 23;

// A barcode encoded for drawing at any size, or the reason it cannot be. The symbol takes
// in its quiet zones, the light margins a scanner needs on either side of the bars: a
// symbol drawn into its rectangle scans as long as nothing dark stands in that rectangle.
// A symbol always reads exactly the content it was made of: a content the type would pad,
// give another check digit or change otherwise is refused.
struct BarcodeSymbol {
    QList<QRectF> bars;   // the dark bars: left and width in whole modules from the symbol's left
                          // edge, top and height as fractions of the symbol's height
    int modules = 0;      // the symbol's width in modules, its quiet zones included
    QString text;         // the human-readable text: the content itself
    QString error;        // why the content cannot be encoded, in the user's words ('' when it can)
    bool ok() const { return error.isEmpty(); }
};

// The reasons encodeLabelBarcode gives. The encoder's own messages never reach the user.
inline const QString BarcodeEmptyText = QStringLiteral("没有条码内容");
inline const QString BarcodeRefusedText = QStringLiteral("这种条码类型不能打印这个条码");

// Encodes the content (trimmed) in the type of that index, as it stands: the fixed-length
// types take only their own length with its right check digit (EAN-13 13 digits, EAN-8 8,
// UPC-A 12, UPC-E 8 beginning with its number system, the supplements 2 and 5), Interleaved
// 2 of 5 an even number of digits, Code 39 and Code 93 only the characters of their set, the
// Code 128 types printable ASCII; the GS1-128 types carry the content after the FNC1 that
// marks them, so it must begin with two digits.
BarcodeSymbol encodeLabelBarcode(int typeIndex, const QString& content);

// The common label printer: 203 dots an inch, every bar rounded to whole dots.
inline constexpr int LabelPrinterDpi = 203;

// Draws the symbol from the left of `area` (the painter's coordinates, `unitsPerInch` of them
// to the inch) with bars of whole dots, black on what is there, and returns the rectangle it
// took. The dots are those of the device that makes the marks: an image's or the screen's
// pixels; on a printer or a PDF file, which a printer's driver turns into dots later, the
// dots of the label printer (LabelPrinterDpi) counted from the page's edge, each bar kept a
// quarter dot inside its dots so that no driver's rounding takes it over their edges, and
// a printer of another resolution rounds every edge alike. A module is `moduleInches` wide
// in whole dots (one at least), narrower where `area` is too narrow for that; the painter
// must not rotate.
QRectF drawBarcodeOnDots(QPainter& painter, const QRectF& area, const BarcodeSymbol& symbol, double moduleInches,
                         double unitsPerInch);
