#pragma once

// The list print of a window's grid on the built-in tabular layout: a title, heading lines
// (a text on the left and one on the right: the period, the handler, the print time), the
// framed table of the grid's rows under the given columns, and a closing line (the sums).
// A template file report/<reportName>.html replaces the layout; it reads the same
// variables (title, headings as {{#headings}}{{left}} {{right}}{{/headings}}, summary, the
// table) plus the window's own (date1, date2, uName, ...).
//
//     TFReport rep = gridListReport(*cxGrid2, {"xjyhmx", "[现金]明细",
//                                              {{"统计日期：2026-03-01 至 2026-03-15", "打印时间：..."}},
//                                              {}, "金额合计：￥1,200.00"},
//                                   {{"date1", "2026-03-01"}, {"date2", "2026-03-15"}});
//     rep.preview(this);

#include "ui/widgets/grid.h"
#include "ui/widgets/report.h"

#include <QList>
#include <QPair>
#include <QString>
#include <QVariantMap>

struct GridListPrint {
    QString reportName;                          // '' built-in layout only
    QString title;
    QList<QPair<QString, QString>> headings;
    QList<GridColumn> columns;                   // empty: the grid's shown columns
    QString summary;                             // '' none
};

TFReport gridListReport(const TFGrid& grid, const GridListPrint& print, const QVariantMap& variables = {});

// "打印时间：" + the date and time now.
QString printTimeText();
