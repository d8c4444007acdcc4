#include "ui/widgets/barcode.h"

#include <QBuffer>
#include <zint.h>

QImage barcodeImage(const QString& text, bool showText)
{
    const QByteArray data = text.trimmed().toUtf8();
    if (data.isEmpty())
        return {};
    zint_symbol* symbol = ZBarcode_Create();
    if (!symbol)
        return {};
    symbol->symbology = BARCODE_CODE128;
    symbol->input_mode = UNICODE_MODE;
    symbol->show_hrt = showText ? 1 : 0;
    symbol->scale = 1.0f;
    QImage image;
    const int rc = ZBarcode_Encode_and_Buffer(symbol, reinterpret_cast<const unsigned char*>(data.constData()),
                                              int(data.size()), 0);
    if (rc < ZINT_ERROR && symbol->bitmap && symbol->bitmap_width > 0 && symbol->bitmap_height > 0) {
        image = QImage(symbol->bitmap_width, symbol->bitmap_height, QImage::Format_RGB32);
        const unsigned char* p = symbol->bitmap;
        for (int y = 0; y < symbol->bitmap_height; ++y) {
            auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
            for (int x = 0; x < symbol->bitmap_width; ++x, p += 3)
                line[x] = qRgb(p[0], p[1], p[2]);
        }
    }
    ZBarcode_Delete(symbol);
    return image;
}

QString barcodeImgTag(const QString& text, int width, int height, bool showText)
{
    const QImage image = barcodeImage(text, showText);
    if (image.isNull())
        return {};
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return QStringLiteral("<img src=\"data:image/png;base64,%1\" width=\"%2\" height=\"%3\"/>")
        .arg(QString::fromLatin1(png.toBase64()))
        .arg(width)
        .arg(height);
}
