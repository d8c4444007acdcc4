#pragma once

// Barcodes drawn with zint, for labels and prints.
//
//     QImage img = barcodeImage("6901234567892");          // Code 128, text under the bars
//     QString tag = barcodeImgTag("6901234567892", 180, 50); // <img src="data:..."> for a report
//
// An empty text or one the symbology cannot encode gives a null image and an empty tag.

#include <QImage>
#include <QString>

QImage barcodeImage(const QString& text, bool showText = true);
// An HTML image of the barcode (PNG as a data URL) at the given size in pixels, for the
// HTML report templates ({{{barcode}}}).
QString barcodeImgTag(const QString& text, int width, int height, bool showText = true);
