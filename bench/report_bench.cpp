// Printing the goods catalogue: 8,000 and 50,000 goods drawn as a list onto A4 pages (what
// a preview or a print paints), against the same list laid out as an HTML table for
// 1,000 and 2,000 rows, whose time grows with the square of its rows. The pages go to a
// PDF file in a temporary folder, so every page is really painted.
//
//   QT_QPA_PLATFORM=offscreen build/bench/bench_report

#include "ui/widgets/report.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QPrinter>
#include <QTemporaryDir>

#include <cstdio>

namespace {

GridTable catalogue(int rows)
{
    GridTable t;
    t.columns = {{"g_sn", "商品编号", ColumnKind::Text, {}},      {"g_sptm", "商品条码", ColumnKind::Text, {}},
                 {"g_name", "商品名称", ColumnKind::Text, {}},    {"dw_name", "单位", ColumnKind::Text, {}},
                 {"g_jj", "进价", ColumnKind::Number, {}},        {"g_sj", "售价", ColumnKind::Number, {}},
                 {"g_kc", "库存数量", ColumnKind::Number, {}},    {"gg_name", "主演主唱", ColumnKind::Text, {}}};
    for (int i = 0; i < rows; ++i) {
        const QString sn = QString::number(10000000 + i);
        QStringList texts = {sn,
                             QStringLiteral("69012345%1").arg(i, 5, 10, QLatin1Char('0')),
                             QStringLiteral("经典影视合集第%1部（高清珍藏版）").arg(i),
                             QStringLiteral("盒"),
                             QStringLiteral("%1.50").arg(10 + i % 90),
                             QStringLiteral("%1.00").arg(20 + i % 180),
                             QString::number(i % 37),
                             i % 3 ? QStringLiteral("周华健 刘德华") : QString()};
        QVariantList values;
        for (const QString& s : texts)
            values << s;
        t.values << values;
        t.texts << texts;
    }
    return t;
}

double printMs(const QString& folder, int rows, bool drawn)
{
    TFReport report(folder, QString(), TFReport::tabular());
    const GridTable table = catalogue(rows);
    report.setVariable(QStringLiteral("title"), QStringLiteral("商品基本信息"));
    report.setTable(table);
    if (drawn)
        report.setListLayout({QStringLiteral("商品基本信息"),
                              {{QStringLiteral("商品类别：所有类别"), QStringLiteral("打印时间：2026-12-13 10:00:00")}},
                              QStringLiteral("合计　　商品数：") + QString::number(rows)});
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(folder + QStringLiteral("/out.pdf"));
    QElapsedTimer timer;
    timer.start();
    int pages = 0;
    report.paint(&printer, [&](int, int total) { pages = total; });
    const double ms = double(timer.nsecsElapsed()) / 1e6;
    std::printf("  %-22s %7d rows %6d pages %10.1f ms\n", drawn ? "drawn list" : "HTML table", rows, pages, ms);
    return ms;
}

} // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    QTemporaryDir dir;
    std::printf("The goods catalogue printed to PDF:\n");
    for (int rows : {8000, 50000})
        printMs(dir.path(), rows, true);
    for (int rows : {1000, 2000})
        printMs(dir.path(), rows, false);
    return 0;
}
