/*
 * Fills a tabular report from a grid's shown rows and a print description, passing the title, the
 * heading lines, the summary and the list layout to it as variables.
 */
#include "ui/blocks/listprint.h"

#include "logic/base/clock.h"
#include "logic/core/datamodule.h"

TFReport gridListReport(const TFGrid& grid, const GridListPrint& print, const QVariantMap& variables)
{
    TFReport rep(F_DataModule->path(QStringLiteral("report")), print.reportName, TFReport::tabular());
    rep.setVariables(variables);
    rep.setVariable(QStringLiteral("title"), print.title);
    QStringList lines;
    QVariantList headings;
    for (const auto& [left, right] : print.headings) {
        // Each heading pair becomes left, two full-width spaces, right, trimmed, so a pair with an
        // empty right side leaves just its left text.
        lines << (left + QStringLiteral("　　") + right).trimmed();
        headings << QVariantMap{{QStringLiteral("left"), left}, {QStringLiteral("right"), right}};
    }
    rep.setVariable(QStringLiteral("headings"), headings);
    rep.setVariable(QStringLiteral("dateLabel"), QString());
    // The heading lines go out joined as one date line, with the date label left empty.
    rep.setVariable(QStringLiteral("date"), lines.join(QStringLiteral("　　")));
    rep.setVariable(QStringLiteral("summary"), print.summary);
    // An empty column list prints every column the grid shows.
    rep.setTable(print.columns.isEmpty() ? grid.shownTable() : grid.shownTable(print.columns));
    rep.setListLayout({print.title, print.headings, print.summary});
    return rep;
}

QString printTimeText()
{
    return QStringLiteral("打印时间：") + Clock::nowText();
}
