#pragma once

// The rows of a report's table as its HTML lays them out (what the preview and the print
// show when no drawn list replaces it): the cell texts of the last table of the page, the
// column captions first.
//
//     const QList<QStringList> rows = reportTableRows(rep);
//     EXPECT_EQ(rows.last(), (QStringList{"品种：2", "3", "￥50.00"}));

#include "ui/widgets/report.h"

#include <QTextDocument>
#include <QTextFrame>
#include <QTextTable>

inline QList<QStringList> reportTableRows(const TFReport& report)
{
    QTextDocument doc;
    doc.setHtml(report.html());
    QTextTable* last = nullptr;
    for (QTextFrame* frame : doc.rootFrame()->childFrames()) {
        if (auto* table = qobject_cast<QTextTable*>(frame))
            last = table;
    }
    QList<QStringList> rows;
    if (!last)
        return rows;
    for (int r = 0; r < last->rows(); ++r) {
        QStringList cells;
        for (int c = 0; c < last->columns(); ++c) {
            const QTextTableCell cell = last->cellAt(r, c);
            QTextCursor from = cell.firstCursorPosition();
            from.setPosition(cell.lastCursorPosition().position(), QTextCursor::KeepAnchor);
            cells << from.selectedText().trimmed();
        }
        rows << cells;
    }
    return rows;
}
