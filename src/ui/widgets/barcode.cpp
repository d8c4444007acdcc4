#include "ui/widgets/barcode.h"

#include <QBuffer>
#include <QPainter>
#include <QRegularExpression>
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

QString padded(const QString& s, int length)
{
    return s.length() >= length ? s : QString(length - s.length(), QLatin1Char('0')) + s;
}

// The zint symbology of a type and the data to give it; refused where the type takes less
// than the symbology zint draws for it.
struct Prepared {
    int symbology = BARCODE_CODE128;
    QString data;
    int inputMode = UNICODE_MODE;
    bool refused = false;
};

Prepared prepare(int type, const QString& content)
{
    Prepared p;
    p.data = content;
    const bool digits = allDigits(content);
    switch (type) {
    case 0: p.symbology = BARCODE_C25INTER; break;
    case 1: p.symbology = BARCODE_C25IND; break;
    case 2: p.symbology = BARCODE_C25STANDARD; break;
    case 3: p.symbology = BARCODE_CODE39; break;
    case 4: p.symbology = BARCODE_EXCODE39; break;
    case 5:
        // Set A: capitals, digits, punctuation and control characters, no small letters.
        p.symbology = BARCODE_CODE128B;
        for (const QChar c : content) {
            if (c.unicode() >= 96 && c.unicode() <= 127) {
                p.refused = true;
                break;
            }
        }
        break;
    case 6: p.symbology = BARCODE_CODE128B; break;
    case 7:
        // Set C: an even number of digits.
        p.symbology = BARCODE_CODE128;
        if (!content.isEmpty() && (!digits || content.length() % 2 != 0))
            p.refused = true;
        break;
    case 8: {
        // Without full ASCII: digits, capitals, space and - . $ / + %.
        static const QRegularExpression base(QStringLiteral("^[0-9A-Z \\-.$/+%]*$"));
        p.symbology = BARCODE_CODE93;
        if (!base.match(content).hasMatch())
            p.refused = true;
        break;
    }
    case 9: p.symbology = BARCODE_CODE93; break;
    case 10: p.symbology = BARCODE_MSI_PLESSEY; break;
    case 11: p.symbology = BARCODE_POSTNET; break;
    case 12: p.symbology = BARCODE_CODABAR; break;
    case 13:
        // 7 digits, or 8 with the check digit.
        p.symbology = BARCODE_EANX;
        if (digits && content.length() == 8)
            p.symbology = BARCODE_EANX_CHK;
        else if (digits && content.length() > 8)
            p.refused = true;
        else if (digits)
            p.data = padded(content, 7);
        break;
    case 14:
        p.symbology = BARCODE_EANX;
        if (digits && content.length() == 13)
            p.symbology = BARCODE_EANX_CHK;
        else if (digits && content.length() < 12)
            p.data = padded(content, 12);
        break;
    case 15: p.symbology = BARCODE_UPCA; break;
    case 16:
    case 17: {
        const QChar system = type == 16 ? QLatin1Char('0') : QLatin1Char('1');
        p.symbology = BARCODE_UPCE;
        if (digits && content.length() <= 6)
            p.data = system + padded(content, 6);
        else if (digits && content.length() <= 8 && content.at(0) != system)
            p.refused = true;   // a longer number begins with the type's number system
        break;
    }
    case 18:
    case 19: {
        const int length = type == 18 ? 2 : 5;
        p.symbology = BARCODE_EANX;
        if (digits && content.length() > length)
            p.refused = true;
        else if (digits)
            p.data = padded(content, length);
        break;
    }
    case 20:
    case 21:
    case 22:
        p.symbology = BARCODE_GS1_128;
        p.inputMode = GS1_MODE;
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
    if (rc < ZINT_ERROR && symbol->vector && symbol->vector->width > 0 && symbol->vector->height > 0) {
        const double w = symbol->vector->width;
        const double h = symbol->vector->height;
        for (const zint_vector_rect* r = symbol->vector->rectangles; r; r = r->next) {
            // Foreground only: white rectangles are the spaces some types draw.
            if (r->colour == -1 || r->colour == 7)
                out.bars.append(QRectF(r->x / w, r->y / h, r->width / w, r->height / h));
        }
        out.modules = qRound(w);
        out.text = QString::fromUtf8(reinterpret_cast<const char*>(symbol->text));
        if (out.text.isEmpty())
            out.text = p.data;
        out.error.clear();
    }
    ZBarcode_Delete(symbol);
    return out;
}

void drawBarcode(QPainter& painter, const QRectF& rect, const BarcodeSymbol& symbol)
{
    painter.save();
    painter.setPen(Qt::NoPen);
    painter.setBrush(Qt::black);
    for (const QRectF& b : symbol.bars)
        painter.drawRect(QRectF(rect.left() + b.left() * rect.width(), rect.top() + b.top() * rect.height(),
                                b.width() * rect.width(), b.height() * rect.height()));
    painter.restore();
}
