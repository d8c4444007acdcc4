#pragma once

// Labels as they leave the printer, and what a scanner reads of them.
//
//     const QList<QImage> pages = renderPdfPages(pdf, 203);   // a 203-dpi label printer's dots
//     const QStringList read = scanLabelImage(pages[0].copy(cell));   // {"EAN-13:6901234567892"}

#include <QDir>
#include <QImage>
#include <QProcess>
#include <QStringList>
#include <QTemporaryDir>
#include <zbar.h>

// The barcodes a scanner reads in the image, as "TYPE:data" ("EAN-13:6901234567892").
inline QStringList scanLabelImage(const QImage& image)
{
    const QImage grey = image.convertToFormat(QImage::Format_Grayscale8);
    QByteArray pixels;
    for (int y = 0; y < grey.height(); ++y)
        pixels.append(reinterpret_cast<const char*>(grey.constScanLine(y)), grey.width());
    zbar::ImageScanner scanner;
    scanner.set_config(zbar::ZBAR_NONE, zbar::ZBAR_CFG_ENABLE, 1);
    zbar::Image img(unsigned(grey.width()), unsigned(grey.height()), "Y800", pixels.constData(),
                    static_cast<unsigned long>(pixels.size()));
    scanner.scan(img);
    QStringList out;
    for (auto s = img.symbol_begin(); s != img.symbol_end(); ++s)
        out << QString::fromStdString(s->get_type_name() + ':' + s->get_data());
    return out;
}

// What turns a PDF into a printer's dots: the printer drivers' two renderers.
enum class PdfRenderer { Ghostscript, Poppler };

// The pages of a PDF file as a printer's driver turns them into dots: one bit a dot at the
// resolution, from the page's edge. Empty when the file cannot be read.
inline QList<QImage> renderPdfPages(const QString& pdf, int dpi, PdfRenderer renderer = PdfRenderer::Ghostscript)
{
    QTemporaryDir dir;
    QProcess render;
    if (renderer == PdfRenderer::Ghostscript)
        render.start(QStringLiteral("gs"),
                     {QStringLiteral("-q"), QStringLiteral("-dSAFER"), QStringLiteral("-dBATCH"),
                      QStringLiteral("-dNOPAUSE"), QStringLiteral("-sDEVICE=pngmono"), QStringLiteral("-r%1").arg(dpi),
                      QStringLiteral("-sOutputFile=") + dir.filePath(QStringLiteral("page%03d.png")), pdf});
    else
        render.start(QStringLiteral("pdftoppm"), {QStringLiteral("-mono"), QStringLiteral("-r"), QString::number(dpi),
                                                  pdf, dir.filePath(QStringLiteral("page"))});
    if (!render.waitForFinished(60000) || render.exitCode() != 0)
        return {};
    QList<QImage> pages;
    const QStringList files = QDir(dir.path()).entryList({QStringLiteral("page*")}, QDir::Files, QDir::Name);
    for (const QString& f : files)
        pages << QImage(dir.filePath(f)).convertToFormat(QImage::Format_RGB32);
    return pages;
}
