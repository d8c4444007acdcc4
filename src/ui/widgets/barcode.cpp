#include "ui/widgets/barcode.h"

#include <QBuffer>
#include <QPaintEngine>
#include <QPainter>
#include <QRegularExpression>
#include <cmath>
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

namespace {

bool allDigits(const QString& s)
{
    static const QRegularExpression digits(QStringLiteral("^\\d+$"));
    return digits.match(s).hasMatch();
}

bool printableAscii(const QString& s)
{
    for (const QChar c : s)
        if (c.unicode() < 32 || c.unicode() > 126)
            return false;
    return true;
}

// The zint symbology of a type and the data to give it; refused where the type would make
// of the content a symbol that reads otherwise (padded, another check digit, other letters).
struct Prepared {
    int symbology = BARCODE_CODE128;
    QString data;
    int inputMode = UNICODE_MODE;
    bool refused = false;
    // The fixed-length EAN and UPC types are given the content without its check digit: the
    // symbol is taken only when zint's own check digit makes it the content again.
    bool checkDigit = false;
};

// A fixed-length EAN or UPC type: `length` digits, the check digit last unless `withCheck` is
// false (the supplements), beginning with `system` when that is given.
void prepareFixed(Prepared& p, int symbology, const QString& content, int length, bool withCheck,
                  QChar system = QChar())
{
    p.symbology = symbology;
    if (!allDigits(content) || content.length() != length || (!system.isNull() && content.at(0) != system)) {
        p.refused = true;
        return;
    }
    p.checkDigit = withCheck;
    p.data = withCheck ? content.left(length - 1) : content;
}

Prepared prepare(int type, const QString& content)
{
    static const QRegularExpression code39(QStringLiteral("^[0-9A-Z \\-.$/+%]*$"));
    Prepared p;
    p.data = content;
    const bool digits = allDigits(content);
    const bool ascii = printableAscii(content);
    switch (type) {
    case 0:
        // zint pads an odd number of digits with a leading zero: another number.
        p.symbology = BARCODE_C25INTER;
        p.refused = !digits || content.length() % 2 != 0;
        break;
    case 1: p.symbology = BARCODE_C25IND; p.refused = !digits; break;
    case 2: p.symbology = BARCODE_C25STANDARD; p.refused = !digits; break;
    case 3:
        // zint would print small letters as capitals.
        p.symbology = BARCODE_CODE39;
        p.refused = !code39.match(content).hasMatch();
        break;
    case 4: p.symbology = BARCODE_EXCODE39; p.refused = !ascii; break;
    case 5:
        // Set A: capitals, digits and punctuation, no small letters.
        p.symbology = BARCODE_CODE128B;
        p.refused = !ascii;
        for (const QChar c : content)
            if (c.unicode() >= 96)
                p.refused = true;
        break;
    case 6: p.symbology = BARCODE_CODE128B; p.refused = !ascii; break;
    case 7:
        // Set C: an even number of digits.
        p.symbology = BARCODE_CODE128;
        p.refused = !digits || content.length() % 2 != 0;
        break;
    case 8:
        // Without full ASCII: digits, capitals, space and - . $ / + %.
        p.symbology = BARCODE_CODE93;
        p.refused = !code39.match(content).hasMatch();
        break;
    case 9: p.symbology = BARCODE_CODE93; p.refused = !ascii; break;
    case 10: p.symbology = BARCODE_MSI_PLESSEY; p.refused = !digits; break;
    case 11: p.symbology = BARCODE_POSTNET; p.refused = !digits; break;
    case 12: p.symbology = BARCODE_CODABAR; p.refused = !ascii; break;
    case 13: prepareFixed(p, BARCODE_EANX, content, 8, true); break;
    case 14: prepareFixed(p, BARCODE_EANX, content, 13, true); break;
    case 15: prepareFixed(p, BARCODE_UPCA, content, 12, true); break;
    case 16: prepareFixed(p, BARCODE_UPCE, content, 8, true, QLatin1Char('0')); break;
    case 17: prepareFixed(p, BARCODE_UPCE, content, 8, true, QLatin1Char('1')); break;
    case 18: prepareFixed(p, BARCODE_EANX, content, 2, false); break;
    case 19: prepareFixed(p, BARCODE_EANX, content, 5, false); break;
    case 20:
    case 21:
    case 22:
        // The FNC1 that marks GS1-128 is followed by an application identifier of two or more
        // digits; zint takes it in brackets and writes the content whole after the FNC1.
        p.symbology = BARCODE_GS1_128;
        p.inputMode = GS1_MODE | GS1NOCHECK_MODE;
        p.refused = !ascii || content.length() < 3 || !content.at(0).isDigit() || !content.at(1).isDigit()
                    || content.contains(QLatin1Char('[')) || content.contains(QLatin1Char(']'));
        p.data = QLatin1Char('[') + content.left(2) + QLatin1Char(']') + content.mid(2);
        break;
    default: p.refused = true; break;
    }
    return p;
}

} // namespace

BarcodeSymbol encodeLabelBarcode(int typeIndex, const QString& content)
{
    BarcodeSymbol out;
    const QString trimmed = content.trimmed();
    if (trimmed.isEmpty()) {
        out.error = BarcodeEmptyText;
        return out;
    }
    const Prepared p = prepare(typeIndex, trimmed);
    out.error = BarcodeRefusedText;
    if (p.refused)
        return out;
    const QByteArray data = p.data.toUtf8();
    zint_symbol* symbol = ZBarcode_Create();
    if (!symbol)
        return out;
    symbol->symbology = p.symbology;
    symbol->input_mode = p.inputMode;
    symbol->show_hrt = 0;
    // Quiet zones as the symbology's standard asks; at this scale a module is one unit.
    symbol->output_options |= BARCODE_QUIET_ZONES;
    symbol->scale = 0.5f;
    const int rc = ZBarcode_Encode_and_Buffer_Vector(symbol, reinterpret_cast<const unsigned char*>(data.constData()),
                                                     int(data.size()), 0);
    // zint's reason (symbol->errtxt) is English and for developers: it is never shown.
    const bool sameNumber =
        !p.checkDigit || QString::fromUtf8(reinterpret_cast<const char*>(symbol->text)) == trimmed;
    if (rc < ZINT_ERROR && sameNumber && symbol->vector && symbol->vector->width > 0 && symbol->vector->height > 0) {
        const double h = symbol->vector->height;
        for (const zint_vector_rect* r = symbol->vector->rectangles; r; r = r->next) {
            // Foreground only: white rectangles are the spaces some types draw.
            if (r->colour == -1 || r->colour == 7)
                out.bars.append(QRectF(std::round(r->x), r->y / h, std::round(r->width), r->height / h));
        }
        out.modules = qRound(symbol->vector->width);
        out.text = trimmed;
        out.error.clear();
    }
    ZBarcode_Delete(symbol);
    return out;
}

namespace {

bool rasterDevice(QPainter& painter)
{
    const QPaintEngine* engine = painter.paintEngine();
    return engine && engine->type() == QPaintEngine::Raster;
}

} // namespace

QRectF drawBarcodeOnDots(QPainter& p, const QRectF& area, const BarcodeSymbol& symbol, double moduleInches,
                         double unitsPerInch)
{
    if (!symbol.ok() || symbol.modules <= 0)
        return {};
    const QTransform toDevice = p.deviceTransform();
    const QRectF box = toDevice.mapRect(area);
    const bool raster = rasterDevice(p);
    // Device units a dot, and dots an inch.
    const double perInch = unitsPerInch * std::abs(toDevice.m11());
    const double dot = raster ? 1.0 : perInch / LabelPrinterDpi;
    const double dotsPerInch = perInch / dot;
    const double left = std::ceil(box.left() / dot - 1e-6);
    const double room = std::floor(box.right() / dot + 1e-6) - left;
    int module = std::max(1, qRound(moduleInches * dotsPerInch));
    while (module > 1 && double(module) * symbol.modules > room)
        --module;
    // What a driver rounds to its dots keeps clear of the dots' edges.
    const double inset = raster ? 0.0 : 0.25;
    p.save();
    p.resetTransform();
    p.setViewTransformEnabled(false);
    p.setPen(Qt::NoPen);
    p.setBrush(Qt::black);
    for (const QRectF& b : symbol.bars) {
        const double x0 = (left + b.left() * module + inset) * dot;
        const double x1 = (left + b.right() * module - inset) * dot;
        p.drawRect(QRectF(QPointF(x0, box.top() + b.top() * box.height()),
                          QPointF(x1, box.top() + b.bottom() * box.height())));
    }
    p.restore();
    const QRectF taken(left * dot, box.top(), double(module) * symbol.modules * dot, box.height());
    return toDevice.inverted().mapRect(taken);
}
