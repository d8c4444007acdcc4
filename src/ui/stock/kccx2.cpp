// TF_Kccx2, the simple stock lookup (kccx.h).

#include "ui/stock/kccx.h"

#include "logic/base/clock.h"
#include "logic/core/datamodule.h"
#include "logic/core/textservice.h"
#include "ui/blocks/classchooser.h"
#include "ui/stock/stockpage.h"
#include "ui/trade/docqueryviews.h"
#include "ui/widgets/grid.h"
#include "ui/widgets/widgets.h"
#include "ui/widgets/report.h"
#include "ui/widgets/xlsxexport.h"

#include <QBoxLayout>
#include <QKeyEvent>
#include <QPushButton>

namespace {

// Wraps the text in single quotes, so a class named 图书 reaches the report variable `splb` as '图书'.
// Quotes inside the text are passed through as they are.
QString lookupQuoted(const QString& text)
{
    return QLatin1Char('\'') + text + QLatin1Char('\'');
}

} // namespace

TF_Kccx2::TF_Kccx2(QWidget* parent)
    : TFDialog(parent)
{
    setObjectName(QStringLiteral("TF_Kccx2"));
    setWindowTitle(QStringLiteral("库存查询"));
    filters = new StockFilterBar(this);
    // A warehouse or check-box change in the filter bar runs the same search as the button and the
    // search key. While reset() is running, the bar sends no request.
    connect(filters, &StockFilterBar::searchRequested, this, &TF_Kccx2::btnCx1Click);
    auto* buttons = new QHBoxLayout;
    // addCommandRow returns the buttons in the order they were given, so indexes 0, 1 and 2 are
    // export, print and exit. The first group is empty.
    const QList<QPushButton*> b =
        addCommandRow(buttons, this, {},
                      {{QStringLiteral("导出"), QStringLiteral("btnExport"), [this] { btnExportClick(); }},
                       {QStringLiteral("打印"), QStringLiteral("btnPrint"), [this] { btnPrintClick(); }},
                       {QStringLiteral("退出"), QStringLiteral("btnExit"), [this] { reject(); }}});
    btnExport = b[0];
    btnPrint = b[1];
    btnExit = b[2];

    using namespace querycols;
    // The grid shows the shared lookup query. The footer puts a caption under the code column, the
    // row count under the name column and the sum of `kcsl` under the quantity column.
    cxGrid1 = makeGoodsGrid(this, QStringLiteral("cxGrid1"),
                            {text("g_sn", "商品编号", 90), text("g_name", "商品名称", 200), text("dw_name", "单位"),
                             text("gg_name", "主演主唱"), quantity("kcsl", "库存量"), amount("g_sj", "预设售价"),
                             text("color_name", "导演"), text("g_bz", "备注")},
                            {FooterCell::caption(QStringLiteral("g_sn"), QStringLiteral("品种合计：")),
                             FooterCell::count(QStringLiteral("g_name")), FooterCell::sum(QStringLiteral("kcsl"), QString())},
                            &lookup());

    auto* root = new QVBoxLayout(this);
    root->addWidget(filters);
    root->addWidget(cxGrid1, 1);
    root->addLayout(buttons);
    resize(980, 620);
    // The dialog's search key runs the same search as the filter bar's button.
    setSearchKey([this] { btnCx1Click(); });
}

SharedQuery& TF_Kccx2::lookup() const
{
    // Every call returns the query named "Q_Kccx0" from the data module, with the statement built
    // from default criteria. btnCx1Click reopens this same object with the filtered statement and
    // its parameters.
    return F_DataModule->query(QStringLiteral("Q_Kccx0"), stockLookupStatement({}).sql);
}

void TF_Kccx2::formShow()
{
    // reset() asks for no search, so exactly one search runs when the window is shown: the one on
    // the next line.
    filters->reset();
    btnCx1Click();
}

void TF_Kccx2::btnCx1Click()
{
    StockListCriteria c = filters->criteria();
    // The key is passed through sanitizeText before it goes into the statement.
    c.key = sanitizeText(c.key);
    const SqlStatement s = stockLookupStatement(c);
    // guarded wraps the reopen, so a database error raised by the query does not escape the click
    // handler.
    guarded([&] { lookup().openQuery(s.sql, s.params); });
}

void TF_Kccx2::btnExportClick()
{
    exportGridToXlsx(*cxGrid1, this, true);
}

TFReport TF_Kccx2::lookupReport() const
{
    // The printed columns differ from the grid's. The remark comes before the quantity, and the
    // preset price is left out.
    const QList<GridColumn> columns = {GridColumn::text(QStringLiteral("g_sn"), QStringLiteral("商品编号")),
                                       GridColumn::text(QStringLiteral("g_name"), QStringLiteral("商品名称")),
                                       GridColumn::text(QStringLiteral("g_bz"), QStringLiteral("备注")),
                                       GridColumn::number(QStringLiteral("kcsl"), QStringLiteral("库存量")),
                                       GridColumn::text(QStringLiteral("dw_name"), QStringLiteral("单位")),
                                       GridColumn::text(QStringLiteral("gg_name"), QStringLiteral("主演主唱")),
                                       GridColumn::text(QStringLiteral("color_name"), QStringLiteral("导演"))};
    const QString splb = filters->tsplb->text();
    const QString ckName = filters->comCk->currentText();
    // The report takes its rows from what the grid currently shows, cut down to these columns.
    const GridTable table = cxGrid1->shownTable(columns);
    const QString summary = QStringLiteral("记录数：") + QString::number(table.rowCount()) +
                            QStringLiteral("　　数量合计：") + cxGrid1->footerText(QStringLiteral("kcsl"));
    // The report file named "库存统计" is looked up under the data module's "report" path.
    TFReport rep(F_DataModule->path(QStringLiteral("report")), QStringLiteral("库存统计"), TFReport::tabular());
    rep.setVariables({{QStringLiteral("splb"), lookupQuoted(splb)},
                      {QStringLiteral("ckName"), lookupQuoted(ckName)},
                      {QStringLiteral("title"), QStringLiteral("库存统计")},
                      {QStringLiteral("dateLabel"), QStringLiteral("打印时间：")},
                      {QStringLiteral("date"), Clock::nowText()}});
    rep.setTable(table);
    rep.setListLayout({QStringLiteral("库存统计"),
                       {{QStringLiteral("仓库名称：") + ckName, QStringLiteral("商品类别：") + splb},
                        {QStringLiteral("打印时间：") + Clock::nowText(), QString()}},
                       summary});
    return rep;
}

void TF_Kccx2::btnPrintClick()
{
    // Building and previewing the report both happen inside guarded, so a failure in either does
    // not escape the click.
    guarded([this] { lookupReport().preview(this); });
}
