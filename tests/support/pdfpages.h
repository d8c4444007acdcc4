#pragma once

// The page sizes of a PDF file as its page boxes give them, in points (1/72 inch): what a
// printer or a PDF reader takes the paper to be.
//
//     const QList<QSizeF> pages = pdfPageSizes(path);   // {QSizeF(595.3, 841.9), ...} for A4

#include <QFile>
#include <QList>
#include <QRegularExpression>
#include <QSizeF>
#include <QString>

inline QList<QSizeF> pdfPageSizes(const QString& path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    const QString text = QString::fromLatin1(f.readAll());
    static const QRegularExpression box(QStringLiteral(
        R"(/MediaBox\s*\[\s*(-?[\d.]+)\s+(-?[\d.]+)\s+(-?[\d.]+)\s+(-?[\d.]+)\s*\])"));
    QList<QSizeF> out;
    for (auto it = box.globalMatch(text); it.hasNext();) {
        const QRegularExpressionMatch m = it.next();
        out << QSizeF(m.captured(3).toDouble() - m.captured(1).toDouble(),
                      m.captured(4).toDouble() - m.captured(2).toDouble());
    }
    return out;
}

// Millimetres in points.
inline double mmToPoints(double mm)
{
    return mm / 25.4 * 72.0;
}
