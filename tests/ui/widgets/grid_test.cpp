#include "ui/widgets/displayformat.h"
#include "ui/widgets/grid.h"
#include "ui/widgets/report.h"
#include "ui/widgets/reportpreview.h"
#include "ui/widgets/xlsxexport.h"
#include "ui/widgets/xlsxstream.h"
#include "reporttable.h"
#include "scriptedui.h"
#include "xlsxread.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPrinter>
#include <QHeaderView>
#include <QStandardItemModel>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>
#include <xlsxwriter.h>

namespace {

// A model whose header gives the field names, as a query model's does.
std::unique_ptr<QStandardItemModel> makeModel(const QStringList& fields, const QList<QVariantList>& rows)
{
    auto m = std::make_unique<QStandardItemModel>(int(rows.size()), int(fields.size()));
    m->setHorizontalHeaderLabels(fields);
    for (int r = 0; r < rows.size(); ++r) {
        for (int c = 0; c < fields.size(); ++c) {
            auto* item = new QStandardItem;
            item->setData(rows.at(r).value(c), Qt::EditRole);
            m->setItem(r, c, item);
        }
    }
    return m;
}

const QStringList Fields{"id", "kh_sn", "kh_name", "kh_jm", "kh_lwje", "kh_forbid", "kh_date"};

std::unique_ptr<QStandardItemModel> customers()
{
    return makeModel(Fields, {
                                 {1, "100001", "华美音像", "HMYX", 1234.5, 0, "2026-03-01"},
                                 {2, "100002", "Sony Music", "SONY", -20, -1, "2026-03-02"},
                                 {3, "100003", "利润50％店", "LR50D", 0.004, 0, "2026-03-03 08:15:00"},
                                 {4, "100004", "a_b店", "ABD", QVariant(), 1, QVariant()},
                             });
}

// A list of one column numbering its rows from 0, long enough for several pages.
GridTable numberedList(int rows)
{
    GridTable t;
    t.columns = {{"n", "序号", ColumnKind::Text, {}}};
    for (int i = 0; i < rows; ++i) {
        t.values << QVariantList{i};
        t.texts << QStringList{QString::number(i)};
    }
    return t;
}

} // namespace

TEST(DisplayFormat, NumberFormats)
{
    struct Case {
        const char* value;
        QString format;
        QString expected;
    };
    const Case cases[] = {
        {"1234.5", fmt::Amount, "￥1,234.50"},
        {"-1234.5", fmt::Amount, "-￥1,234.50"},
        {"-1234.5", fmt::AmountDoc, "￥-1,234.50"},
        {"0", fmt::Amount, "￥0.00"},
        {"-0.004", fmt::Amount, "￥0.00"},          // shows as zero: no sign
        {"2.005", fmt::Decimal2, "2.01"},           // halves away from zero
        {"-2.005", fmt::Decimal2, "-2.01"},
        {"1234567.891", "0.00", "1234567.89"},
        {"12.5", fmt::Percent2, "12.50%"},          // % is a literal
        {"0.85", "0.##", "0.85"},
        {"0.8", "0.##", "0.8"},
        {"7", "0", "7"},
        {"999.995", fmt::Amount, "￥1,000.00"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(formatNumber(Money::parse(c.value).value(), c.format), c.expected) << c.value << " " << c.format.toStdString();
    EXPECT_EQ(formatNumberValue(QVariant(), fmt::Amount), "");
    EXPECT_EQ(formatDateValue("2026-03-03 08:15:00", fmt::Date), "2026-03-03");
    EXPECT_EQ(formatDateValue("2026-03-03", fmt::DateTime), "2026-03-03 00:00:00");
    EXPECT_EQ(excelNumberFormat(fmt::AmountDoc), "\"￥\"#,##0.00;\"￥-\"#,##0.00");
    EXPECT_EQ(excelNumberFormat(fmt::Percent2), "0.00\"%\"");
}

TEST(GridFilter, TableOfCases)
{
    struct Case {
        const char* name;
        GridFilter filter;
        QList<int> ids;
    };
    using P = QPair<QStringList, QString>;
    const Case cases[] = {
        {"empty text shows every row", GridFilter::anyContains({"kh_name", "kh_jm"}, ""), {1, 2, 3, 4}},
        {"OR over fields, case ignored", GridFilter::anyContains({"kh_name", "kh_jm"}, "sony"), {2}},
        {"short code in any case", GridFilter::anyContains({"kh_name", "kh_jm"}, "hm"), {1}},
        {"contains, not only prefix", GridFilter::anyContains({"kh_sn"}, "0003"), {3}},
        {"full-width percent matches itself", GridFilter::anyContains({"kh_name"}, "50％"), {3}},
        {"ASCII percent is literal", GridFilter::anyContains({"kh_name"}, "%"), {}},
        {"underscore is literal", GridFilter::anyContains({"kh_name"}, "a_b"), {4}},
        {"underscore does not stand for one character", GridFilter::anyContains({"kh_jm"}, "H_YX"), {}},
        {"AND of two boxes", GridFilter::allContain({P{{"kh_name"}, "店"}, P{{"kh_jm"}, "lr"}}), {3}},
        {"AND skips empty boxes", GridFilter::allContain({P{{"kh_name"}, ""}, P{{"kh_jm"}, "abd"}}), {4}},
        {"OR of boxes", GridFilter::anyOf({P{{"kh_name"}, "华美"}, P{{"kh_jm"}, "abd"}}), {1, 4}},
        {"a NULL never contains text", GridFilter::anyContains({"kh_date"}, "2026"), {1, 2, 3}},
        {"bit set (-1 or 1)", GridFilter::single("kh_forbid", GridFilter::Op::NonZero), {2, 4}},
        {"bit clear", GridFilter::single("kh_forbid", GridFilter::Op::Zero), {1, 3}},
        {"prefix", GridFilter::single("kh_sn", GridFilter::Op::StartsWith, "10000"), {1, 2, 3, 4}},
    };
    auto model = customers();
    TFGrid grid;
    grid.setColumns({GridColumn::text("kh_name", "客户名称")});
    grid.setModel(model.get());
    for (const Case& c : cases) {
        grid.setFilter(c.filter);
        QList<int> ids;
        for (int row : grid.shownRows())
            ids << grid.value(row, "id").toInt();
        EXPECT_EQ(ids, c.ids) << c.name;
    }
}

TEST(Grid, ColumnsFormatsFooterAndShownRows)
{
    auto model = customers();
    TFGrid grid;
    grid.setColumns({GridColumn::text("kh_name", "客户名称"), GridColumn::amount("kh_lwje", "我方应收金额"),
                     GridColumn::check("kh_forbid", "禁用"), GridColumn::date("kh_date", "日期")});
    grid.setFooter({FooterCell::captionCount("kh_name", "合计："), FooterCell::sum("kh_lwje"),
                    FooterCell::count("kh_forbid"), FooterCell::caption("kh_date", "说明")});
    grid.setModel(model.get());

    // Only the listed columns show, in the listed order, under their captions.
    QHeaderView* h = grid.view()->horizontalHeader();
    QStringList shown;
    for (int v = 0; v < h->count(); ++v) {
        const int logical = h->logicalIndex(v);
        if (!h->isSectionHidden(logical))
            shown << grid.view()->model()->headerData(logical, Qt::Horizontal).toString();
    }
    EXPECT_EQ(shown, (QStringList{"客户名称", "我方应收金额", "禁用", "日期"}));

    EXPECT_EQ(grid.footerText("kh_name"), "合计：4");
    EXPECT_EQ(grid.footerText("kh_lwje"), "￥1,214.50");   // 1234.5 - 20 + 0.004, rounded once
    EXPECT_EQ(grid.footerText("kh_forbid"), "4");
    EXPECT_EQ(grid.footerText("kh_date"), "说明");

    grid.setFilter(GridFilter::anyContains({"kh_name"}, "店"));
    EXPECT_EQ(grid.footerText("kh_name"), "合计：2");
    EXPECT_EQ(grid.footerText("kh_lwje"), "￥0.00");

    grid.setFooterText("kh_date", "已筛选");
    EXPECT_EQ(grid.footerText("kh_date"), "已筛选");

    // The rows a print or an export receives: the filtered rows, visible columns, cell texts.
    const GridTable t = grid.shownTable();
    ASSERT_EQ(t.columns.size(), 4);
    EXPECT_EQ(t.columns.at(1).caption, "我方应收金额");
    ASSERT_EQ(t.rowCount(), 2);
    EXPECT_EQ(t.texts.at(0), (QStringList{"利润50％店", "￥0.00", "", "2026-03-03"}));
    EXPECT_EQ(t.texts.at(1), (QStringList{"a_b店", "", "√", ""}));
    EXPECT_EQ(t.values.at(1).at(2).toInt(), 1);

    // Check boxes: any non-zero is ticked.
    grid.clearFilter();
    const QModelIndex forbid = grid.view()->model()->index(1, 5);
    EXPECT_EQ(forbid.data(Qt::CheckStateRole).toInt(), int(Qt::Checked));
    EXPECT_EQ(grid.view()->model()->index(0, 5).data(Qt::CheckStateRole).toInt(), int(Qt::Unchecked));
    EXPECT_EQ(grid.view()->model()->index(1, 4).data().toString(), "-￥20.00");

    // Other columns for a print: hidden fields can be listed.
    const GridTable other = grid.shownTable({GridColumn::text("kh_sn", "编号"), GridColumn::text("kh_jm", "简码")});
    EXPECT_EQ(other.texts.at(2), (QStringList{"100003", "LR50D"}));
}

// A list print closes its table with what the footer shows under the printed columns; a
// footer with nothing under them adds no row.
TEST(Grid, AListPrintClosesWithTheFooter)
{
    auto model = customers();
    TFGrid grid;
    grid.setColumns({GridColumn::text("kh_sn", "编号"), GridColumn::text("kh_name", "客户名称"),
                     GridColumn::amount("kh_lwje", "我方应收金额")});
    grid.setFooter({FooterCell::captionCount("kh_sn", "合计："), FooterCell::sum("kh_lwje"),
                    FooterCell::caption("kh_date", "说明")});
    grid.setModel(model.get());
    grid.setFilter(GridFilter::anyContains({"kh_name"}, "店"));
    const GridTable table = grid.shownTable();
    const QStringList footer = grid.footerTexts(table);
    EXPECT_EQ(footer, (QStringList{"合计：2", "", "￥0.00"}));
    EXPECT_TRUE(grid.footerTexts(grid.shownTable({GridColumn::text("kh_name", "客户名称")})).isEmpty());

    TFReport rep(QString(), QString(), TFReport::tabular());
    rep.setTable(table);
    EXPECT_EQ(reportTableRows(rep).size(), 3);   // captions and the two rows
    rep.setListTotals(footer);
    const QList<QStringList> rows = reportTableRows(rep);
    ASSERT_EQ(rows.size(), 4);
    EXPECT_EQ(rows.at(2), table.texts.at(1));
    EXPECT_EQ(rows.last(), footer);
}

TEST(Grid, SelectionCurrentRowAndBands)
{
    auto model = customers();
    TFGrid grid;
    grid.setColumns({GridColumn::text("kh_sn", "编号"), GridColumn::text("kh_name", "名称"),
                     GridColumn::amount("kh_lwje", "金额")});
    grid.setBands({{"客户", {"kh_sn", "kh_name"}}});
    grid.setMultiSelect(true);
    grid.setModel(model.get());
    grid.resize(500, 300);
    grid.show();
    EXPECT_EQ(grid.currentRow(), 0);       // an unfocused grid stands on its first row
    grid.setFilter(GridFilter::anyContains({"kh_name"}, "店"));
    grid.setCurrentRow(3);
    EXPECT_EQ(grid.currentValue("kh_sn").toString(), "100004");
    grid.selectAll();
    EXPECT_EQ(grid.selectedRows(), (QList<int>{2, 3}));
    // The header has two levels when bands are set.
    EXPECT_GT(grid.view()->horizontalHeader()->sizeHint().height(),
              QHeaderView(Qt::Horizontal).sizeHint().height());
    const GridTable t = grid.shownTable();
    ASSERT_EQ(t.bands.size(), 1);
    EXPECT_EQ(t.bands.at(0).caption, "客户");
}

// The row a command acts on is always one the operator sees selected: from the moment the
// grid opens, after a filter or a new reading took the row away, and after a Ctrl+click.
TEST(Grid, AlwaysStandsOnAVisiblySelectedRow)
{
    auto model = customers();
    TFGrid grid;
    grid.setColumns({GridColumn::text("kh_sn", "编号"), GridColumn::text("kh_name", "名称")});
    grid.setMultiSelect(true);
    grid.setModel(model.get());
    grid.resize(400, 240);
    grid.show();
    QItemSelectionModel* sm = grid.view()->selectionModel();
    const auto selectedSns = [&] {
        QStringList sns;
        for (int r : grid.selectedRows())
            sns << grid.value(r, "kh_sn").toString();
        return sns;
    };
    const auto shownSelected = [&] {
        QStringList sns;
        for (const QModelIndex& i : sm->selectedRows())
            sns << i.siblingAtColumn(grid.fieldColumn("kh_sn")).data(Qt::EditRole).toString();
        return sns;
    };

    EXPECT_EQ(grid.currentValue("kh_sn").toString(), "100001");
    EXPECT_EQ(shownSelected(), QStringList{"100001"});

    // A filter that hides the current row: the first row shown takes over, selected.
    grid.setCurrentRow(1);
    grid.setFilter(GridFilter::anyContains({"kh_name"}, "店"));
    EXPECT_EQ(grid.currentValue("kh_sn").toString(), "100003");
    EXPECT_EQ(shownSelected(), QStringList{"100003"});
    // A filter that keeps it keeps it.
    grid.setCurrentRow(3);
    grid.setFilter(GridFilter::anyContains({"kh_sn"}, "1000"));
    EXPECT_EQ(grid.currentValue("kh_sn").toString(), "100004");

    // Ctrl+click on the only selected row leaves it selected.
    const QRect cell = grid.view()->visualRect(grid.view()->model()->index(3, grid.fieldColumn("kh_name")));
    QTest::mouseClick(grid.view()->viewport(), Qt::LeftButton, Qt::ControlModifier, cell.center());
    EXPECT_EQ(shownSelected(), QStringList{"100004"});
    EXPECT_EQ(selectedSns(), QStringList{"100004"});

    // With two rows selected, a Ctrl+click takes the focused one out: the command acts on the
    // row still selected, never on the one the focus was left on.
    const QRect first = grid.view()->visualRect(grid.view()->model()->index(0, grid.fieldColumn("kh_name")));
    QTest::mouseClick(grid.view()->viewport(), Qt::LeftButton, Qt::ControlModifier, first.center());
    EXPECT_EQ(selectedSns(), (QStringList{"100001", "100004"}));
    QTest::mouseClick(grid.view()->viewport(), Qt::LeftButton, Qt::ControlModifier, first.center());
    EXPECT_EQ(shownSelected(), QStringList{"100004"});
    EXPECT_EQ(grid.currentValue("kh_sn").toString(), "100004");

    // Clearing the selection keeps the current row selected.
    grid.selectAll();
    grid.clearSelection();
    EXPECT_EQ(shownSelected().size(), 1);
    EXPECT_EQ(selectedSns(), shownSelected());

    // Read again (the rows go and come back): it stands on a selected row again.
    model->removeRows(0, model->rowCount());
    EXPECT_EQ(grid.currentRow(), -1);
    EXPECT_TRUE(grid.selectedRows().isEmpty());
    auto fresh = customers();
    grid.setModel(fresh.get());
    sm = grid.view()->selectionModel();
    EXPECT_EQ(shownSelected(), QStringList{"100001"});
}

// Columns without a width size to their content, so codes and amounts read whole.
TEST(Grid, ColumnsSizeToTheirContent)
{
    auto model = makeModel({"g_sptm", "g_sj", "g_bz"}, {{"6901234567892001", 123456.78, "短"}});
    TFGrid grid;
    grid.setColumns({GridColumn::text("g_bz", "备注", 77), GridColumn::text("g_sptm", "条码"),
                     GridColumn::amount("g_sj", "售价")});
    grid.setModel(model.get());
    QHeaderView* h = grid.view()->horizontalHeader();
    const QFontMetrics fm(grid.view()->font());
    EXPECT_GE(h->sectionSize(grid.fieldColumn("g_sptm")), fm.horizontalAdvance("6901234567892001"));
    EXPECT_GE(h->sectionSize(grid.fieldColumn("g_sj")), fm.horizontalAdvance("￥123,456.78"));
    EXPECT_EQ(h->sectionSize(grid.fieldColumn("g_bz")), 77);
}

TEST(Grid, FooterSumWiderThanItsRowsWidensItsColumn)
{
    QList<QVariantList> rows;
    for (int i = 0; i < 300; ++i)
        rows.append({QStringLiteral("单%1").arg(i), 1234.56});
    auto model = makeModel({"djh", "sfje"}, rows);
    TFGrid grid;
    grid.setColumns({GridColumn::text("djh", "单号"), GridColumn::amount("sfje", "额")});
    grid.setFooter({FooterCell::sum("sfje")});
    grid.setModel(model.get());
    EXPECT_EQ(grid.footerText("sfje"), "￥370,368.00");
    // The footer draws its text 3 px inside each side of the column.
    const QFontMetrics fm(grid.font());
    EXPECT_GE(grid.view()->horizontalHeader()->sectionSize(grid.fieldColumn("sfje")) - 6,
              fm.horizontalAdvance("￥370,368.00"));
}

// A count or a sum in the footer stands like the numbers above it: at the right of a wide
// number column; captions and the sums under text columns stay at the left.
TEST(Grid, FooterNumbersStandLikeTheirColumn)
{
    auto model = makeModel({"g_name", "sl", "je"}, {{"测试影碟", 12, 99.5}, {"测试唱片", 3, 10}});
    TFGrid grid;
    grid.setColumns({GridColumn::text("g_name", "商品名称", 200), GridColumn::number("sl", "数量", {}, 200),
                     GridColumn::amount("je", "金额", 200)});
    grid.setFooter({FooterCell::caption("g_name", "合计："), FooterCell::sum("sl", {}), FooterCell::count("je")});
    grid.setModel(model.get());
    grid.resize(700, 200);
    grid.show();
    QApplication::processEvents();
    auto* footer = grid.findChild<QWidget*>("gridFooter");
    ASSERT_NE(footer, nullptr);
    const QImage image = footer->grab().toImage();
    const int background = qGray(footer->palette().color(QPalette::Window).rgb());
    QHeaderView* h = grid.view()->horizontalHeader();
    const int offset = grid.view()->viewport()->mapTo(&grid, QPoint(0, 0)).x() - footer->x();
    // The left and right ends of the text drawn under a column.
    const auto ink = [&](const char* field) {
        const int logical = grid.fieldColumn(field);
        const int from = offset + h->sectionViewportPosition(logical);
        int left = INT_MAX, right = INT_MIN;
        for (int x = from; x < from + h->sectionSize(logical) && x < image.width(); ++x) {
            for (int y = 2; y < image.height(); ++y) {
                if (std::abs(qGray(image.pixel(x, y)) - background) > 80) {
                    left = qMin(left, x - from);
                    right = qMax(right, x - from);
                }
            }
        }
        return std::pair{left, right};
    };
    const auto [captionLeft, captionRight] = ink("g_name");
    EXPECT_LT(captionLeft, 10);
    EXPECT_LT(captionRight, 100);
    for (const char* number : {"sl", "je"}) {
        const auto [left, right] = ink(number);
        EXPECT_GT(left, 100) << number;
        EXPECT_GT(right, 200 - 12) << number;
    }
    EXPECT_EQ(grid.footerText("sl"), "15");
    EXPECT_EQ(grid.footerText("je"), "2");
}

TEST(XlsxExport, WritesShownRowsAndReadsBack)
{
    ScriptedUiScope ui;
    QTemporaryDir dir;
    auto model = customers();
    TFGrid grid;
    grid.setColumns({GridColumn::text("kh_sn", "编号"), GridColumn::text("kh_name", "客户名称"),
                     GridColumn::amount("kh_lwje", "金额"), GridColumn::check("kh_forbid", "禁用")});
    grid.setModel(model.get());
    grid.setFilter(GridFilter::anyContains({"kh_name"}, "o"));   // Sony Music only... and none else

    const QString path = dir.filePath("客户.xlsx");
    ui->chooseFile(path);
    ASSERT_TRUE(exportGridToXlsx(grid));
    XlsxSheet sheet(path);
    ASSERT_TRUE(sheet.ok());
    EXPECT_EQ(sheet.rows(), 2);
    EXPECT_EQ(sheet.rowTexts(0), (QStringList{"编号", "客户名称", "金额", "禁用"}));
    EXPECT_EQ(sheet.cell(1, 0).kind, "s");               // a code stays text
    EXPECT_EQ(sheet.text(1, 0), "100002");
    EXPECT_EQ(sheet.text(1, 1), "Sony Music");
    EXPECT_EQ(sheet.cell(1, 2).kind, "n");               // an amount is a number
    EXPECT_EQ(sheet.text(1, 2).toDouble(), -20.0);
    EXPECT_EQ(sheet.cell(1, 3).kind, "b");
    EXPECT_EQ(sheet.text(1, 3), "1");

    // Cancelling writes nothing; an empty grid asks nothing.
    const QString other = dir.filePath("other.xlsx");
    ui->chooseFile(QString());
    EXPECT_FALSE(exportGridToXlsx(grid));
    EXPECT_FALSE(QFile::exists(other));
    grid.setFilter(GridFilter::anyContains({"kh_name"}, "没有这个"));
    const int dialogs = int(ui->texts("save").size());
    EXPECT_FALSE(exportGridToXlsx(grid));
    EXPECT_EQ(ui->texts("save").size(), dialogs);
    EXPECT_EQ(ui->unexpected(), 0);
}

// A workbook that cannot be written is told in Chinese: the library's own words are English.
TEST(XlsxExport, AFailureIsToldInChinese)
{
    const QString path = QStringLiteral("/导出/客户.xlsx");
    const struct {
        int error;
        QString said;
    } cases[] = {
        {LXW_ERROR_CREATING_XLSX_FILE, QStringLiteral("磁盘已满或文件夹不能写入：") + QDir::toNativeSeparators("/导出")},
        {LXW_ERROR_MEMORY_MALLOC_FAILED, QStringLiteral("内存不足")},
        {LXW_ERROR_SHEETNAME_LENGTH_EXCEEDED, QStringLiteral("不能写入工作簿（代码 %1）").arg(int(LXW_ERROR_SHEETNAME_LENGTH_EXCEEDED))},
        {LXW_ERROR_FEATURE_NOT_SUPPORTED, QStringLiteral("不能写入工作簿（代码 %1）").arg(int(LXW_ERROR_FEATURE_NOT_SUPPORTED))},
    };
    for (const auto& c : cases)
        EXPECT_EQ(xlsxWriteFailure(c.error, path).toStdString(), c.said.toStdString()) << c.error;
}

TEST(XlsxExport, BandsAboveCaptions)
{
    QTemporaryDir dir;
    GridTable t;
    t.columns = {{"a", "数量", ColumnKind::Number, "0"}, {"b", "金额", ColumnKind::Number, fmt::Amount}};
    t.bands = {{"期初", {"a", "b"}}};
    t.values = {{3, 12.5}};
    t.texts = {{"3", "￥12.50"}};
    const QString path = dir.filePath("b.xlsx");
    ASSERT_TRUE(writeXlsx(path, t));
    XlsxSheet sheet(path);
    EXPECT_EQ(sheet.text(0, 0), "期初");
    EXPECT_EQ(sheet.rowTexts(1), (QStringList{"数量", "金额"}));
    EXPECT_EQ(sheet.text(2, 1), "12.5");

    // A print of the same table carries the band over its columns.
    TFReport rep(dir.path(), QString(), TFReport::tabular());
    rep.setTable(t);
    EXPECT_TRUE(rep.html().contains("colspan=\"2\">期初</th>"));
    t.bands.clear();
    rep.setTable(t);
    EXPECT_FALSE(rep.html().contains("colspan"));
}

TEST(Report, TemplateFileOrBuiltInLayout)
{
    ScriptedUiScope ui;
    QTemporaryDir dir;
    GridTable t;
    t.columns = {{"kh_name", "客户名称", ColumnKind::Text, {}}, {"kh_lwje", "金额", ColumnKind::Number, fmt::Amount}};
    t.values = {{"华美<音像>", 10}, {"Sony", 2}};
    t.texts = {{"华美<音像>", "￥10.00"}, {"Sony", "￥2.00"}};

    TFReport rep(dir.path(), "khxx", TFReport::tabular());
    rep.setVariable("title", "客户信息");
    rep.setVariable("dateLabel", "打印日期：");
    rep.setVariable("date", "2026-03-15");
    rep.setTable(t);
    QString html = rep.html();
    EXPECT_FALSE(rep.usedTemplateFile());
    EXPECT_TRUE(html.contains("客户信息"));
    EXPECT_TRUE(html.contains("打印日期：2026-03-15"));
    EXPECT_TRUE(html.contains("华美&lt;音像&gt;"));   // values are escaped
    EXPECT_TRUE(html.contains("￥10.00"));
    EXPECT_EQ(rep.rows().size(), 2);

    // A template file beside the program replaces the built-in layout.
    QFile f(dir.filePath("khxx.html"));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("<p>{{title}}:{{rowCount}}</p>{{#rows}}<p>[{{kh_name}}|{{kh_lwje}}]</p>{{/rows}}");
    f.close();
    html = rep.html();
    EXPECT_TRUE(rep.usedTemplateFile());
    EXPECT_TRUE(html.contains("客户信息:2"));
    EXPECT_TRUE(html.contains("[Sony|￥2.00]"));

    // A template that does not parse falls back to the built-in layout.
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write("{{#rows}}unclosed");
    f.close();
    html = rep.html();
    EXPECT_FALSE(rep.usedTemplateFile());
    EXPECT_TRUE(html.contains("<table"));

    // PDF for files and tests; preview goes through the UI services.
    const QString pdf = dir.filePath("r.pdf");
    EXPECT_TRUE(rep.exportPdf(pdf));
    EXPECT_EQ(rep.pageCount(), 1);
    QString previewName;
    ui->onDialog([&](QDialog* d) {
        previewName = d->objectName();
        return int(QDialog::Accepted);
    });
    rep.preview();
    EXPECT_EQ(previewName, "reportPreview");
    ui->choosePrint(false);
    EXPECT_FALSE(rep.print(nullptr, 2));
    EXPECT_EQ(ui->unexpected(), 0);
}

TEST(Report, LongListsBreakIntoPages)
{
    QTemporaryDir dir;
    TFReport rep(dir.path(), QString(), TFReport::tabular());
    rep.setTable(numberedList(200));
    EXPECT_GT(rep.pageCount(), 2);
    EXPECT_TRUE(rep.exportPdf(dir.filePath("long.pdf")));
}

// A list given its frame is drawn straight onto the pages unless a usable template file
// replaces the built-in layout; its pages come in order, rows that wrap take more room,
// and the preview opens maximised.
TEST(Report, ListsDrawnOntoThePages)
{
    ScriptedUiScope ui;
    QTemporaryDir dir;
    const auto table = [](int rows, const QString& text) {
        GridTable t;
        t.columns = {{"n", "序号", ColumnKind::Text, {}}, {"g_name", "商品名称", ColumnKind::Text, {}},
                     {"g_sj", "售价", ColumnKind::Number, {}}};
        for (int i = 0; i < rows; ++i) {
            t.values << QVariantList{i, text, 1.5};
            t.texts << QStringList{QString::number(i), text, "1.50"};
        }
        return t;
    };
    const ListLayout frame{"商品基本信息", {{"商品类别：所有类别", "打印时间：2026-03-15 10:00:00"}}, "合计　　商品数：200"};

    TFReport rep(dir.path(), "goodsinfo", TFReport::tabular());
    rep.setTable(table(200, "短名"));
    EXPECT_FALSE(rep.drawsList());   // no frame: the HTML layout
    rep.setListLayout(frame);
    EXPECT_TRUE(rep.drawsList());
    const int pages = rep.pageCount();
    EXPECT_GT(pages, 2);

    QList<int> painted;
    int told = 0;
    QPrinter printer;
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(dir.filePath("list.pdf"));
    rep.paint(&printer, [&](int page, int total) {
        painted << page;
        told = total;
    });
    EXPECT_EQ(told, pages);
    ASSERT_EQ(painted.size(), pages);
    for (int i = 0; i < pages; ++i)
        EXPECT_EQ(painted.at(i), i + 1);
    EXPECT_GT(QFileInfo(dir.filePath("list.pdf")).size(), 0);

    // Names that wrap make taller rows, hence more pages.
    TFReport wrapped(dir.path(), "goodsinfo", TFReport::tabular());
    wrapped.setTable(table(200, QString(40, QChar(u'长')) + " " + QString(40, QChar(u'名'))));
    wrapped.setListLayout(frame);
    EXPECT_GT(wrapped.pageCount(), pages);

    // A shop's own file replaces the drawn list; one that does not parse does not.
    QFile f(dir.filePath("goodsinfo.html"));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("<p>{{rowCount}}</p>");
    f.close();
    EXPECT_FALSE(rep.drawsList());
    EXPECT_EQ(rep.pageCount(), 1);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write("{{#rows}}unclosed");
    f.close();
    EXPECT_TRUE(rep.drawsList());

    bool maximised = false;
    ui->onDialog([&](QDialog* d) {
        maximised = d->windowState().testFlag(Qt::WindowMaximized);
        return int(QDialog::Accepted);
    });
    rep.preview();
    EXPECT_TRUE(maximised);
    EXPECT_EQ(ui->unexpected(), 0);
}

// A document list: the date, number and amount are read whole, whatever the note beside
// them; the summary and the note share the rest of the page and wrap.
TEST(Report, ListColumnsReadWholeKeepTheirWidth)
{
    QTemporaryDir dir;
    const auto widths = [&](const QString& summary, const QString& note) {
        GridTable t;
        t.columns = {{"rq", "日期", ColumnKind::Text, {}},
                     {"djh", "单据号", ColumnKind::Text, {}},
                     {"gtype", "内容摘要", ColumnKind::Text, {}},
                     {"yfje", "应付金额", ColumnKind::Number, {}},
                     {"note", "备注", ColumnKind::Text, {}}};
        for (int i = 0; i < 30; ++i) {
            t.values << QVariantList{"2026-03-15", "CJ260315010001", summary, 1234567.5, note};
            t.texts << QStringList{"2026-03-15", "CJ260315010001", summary, "￥1,234,567.50", note};
        }
        TFReport rep(dir.path(), QString(), TFReport::tabular());
        rep.setTable(t);
        rep.setListLayout({"采购进货单据表", {}, QString()});
        return rep.listColumnWidths();
    };
    const QList<double> shortTexts = widths("2种商品", "无");
    const QList<double> longTexts =
        widths(QString(60, QChar(u'摘')), QString(300, QChar(u'注')));
    ASSERT_EQ(shortTexts.size(), 5);
    ASSERT_EQ(longTexts.size(), 5);
    for (int c : {0, 1, 3})
        EXPECT_DOUBLE_EQ(longTexts.at(c), shortTexts.at(c)) << c;
    double total = 0;
    for (double w : longTexts)
        total += w;
    EXPECT_NEAR(total, 1.0, 1e-9);
    // The long summary keeps its share beside a longer note.
    EXPECT_DOUBLE_EQ(longTexts.at(2), longTexts.at(4));
}

// A click makes the row under the mouse the current row, as the arrow keys do, and says
// so: the detail panes that follow the current row follow the mouse.
TEST(Grid, AClickMakesTheRowCurrentAsTheKeysDo)
{
    for (const bool multi : {false, true}) {
        SCOPED_TRACE(multi ? "multi-select" : "single");
        auto model = customers();
        TFGrid g;
        g.setColumns({GridColumn::text("kh_sn", "编号"), GridColumn::text("kh_name", "客户名称")});
        g.setMultiSelect(multi);
        g.setModel(model.get());
        g.resize(400, 300);
        g.show();
        QApplication::processEvents();
        QList<int> told;
        // What a window reads when it is told: the grid's current row and its values.
        QObject::connect(&g, &TFGrid::currentRowChanged, &g, [&](int row) {
            EXPECT_EQ(g.currentRow(), row);
            told << g.currentRow();
        });
        ASSERT_EQ(g.currentRow(), 0);
        const auto clickRow = [&](int row, Qt::KeyboardModifiers mods = {}) {
            const QRect r = g.view()->visualRect(g.view()->model()->index(row, 1));
            QTest::mouseClick(g.view()->viewport(), Qt::LeftButton, mods, r.center());
        };
        clickRow(2);
        EXPECT_EQ(g.currentRow(), 2);
        EXPECT_EQ(told, QList<int>{2});
        EXPECT_EQ(g.selectedRows(), QList<int>{2});
        QTest::keyClick(g.view(), Qt::Key_Up);
        EXPECT_EQ(g.currentRow(), 1);
        clickRow(3);
        EXPECT_EQ(g.currentRow(), 3);
        EXPECT_EQ(told, (QList<int>{2, 1, 3}));
        // A click on the row already current changes nothing.
        clickRow(3);
        EXPECT_EQ(told.size(), 3);
        EXPECT_EQ(g.selectedRows(), QList<int>{3});
    }
}

// Too many columns for a narrow grid: the text columns on the right give way, down to
// their captions, so the code, the name and the number stay in view; a wide grid shows
// every column whole again. A footer caption wider than its column widens it.
TEST(Grid, TextColumnsGiveWayForTheKeyColumnsAndNumbers)
{
    const QString longText = QString(30, QChar(u'长'));
    auto model = makeModel({"g_sn", "g_name", "gg_name", "color_name", "kc_sl"},
                           {{"10000001", "测试影碟", longText, longText, 12}, {"10000002", "测试唱片", longText, longText, 3}});
    TFGrid g;
    g.setColumns({GridColumn::text("g_sn", "商品编号"), GridColumn::text("g_name", "商品名称", 120),
                  GridColumn::text("gg_name", "主演主唱"), GridColumn::text("color_name", "导演"),
                  GridColumn::number("kc_sl", "库存数量")});
    g.setFooter({FooterCell::caption("g_sn", "单据合计单据合计："), FooterCell::count("g_name")});
    g.setModel(model.get());
    g.resize(620, 300);
    g.show();
    QApplication::processEvents();
    QHeaderView* h = g.view()->horizontalHeader();
    const auto right = [&](int logical) { return h->sectionViewportPosition(logical) + h->sectionSize(logical); };
    const int viewport = g.view()->viewport()->width();
    EXPECT_LE(right(4), viewport + 1);
    EXPECT_EQ(h->sectionSize(1), 120);   // the name keeps its width
    EXPECT_LT(h->sectionSize(3), h->sectionSize(2) + 1);
    EXPECT_GE(h->sectionSize(0), g.fontMetrics().horizontalAdvance("单据合计单据合计："));
    EXPECT_EQ(g.view()->model()->index(0, 2).data(Qt::ToolTipRole).toString(), longText);

    g.resize(1400, 300);
    QApplication::processEvents();
    EXPECT_GE(h->sectionSize(2), g.fontMetrics().horizontalAdvance(longText));
}

// The numbers come first: in a narrow panel the long name and performer give way (the
// widest first) so that the quantity and the stock show whole, while the code and the unit
// keep their texts.
TEST(Grid, LongTextsGiveWaySoThatTheNumbersAreInSight)
{
    const QString name = QString(30, QChar(u'名'));
    const QString performer = QString(20, QChar(u'唱'));
    auto model = makeModel({"g_sn", "g_name", "dw_name", "gg_name", "ts_sl", "kc_sl"},
                           {{"10000001", name, "张", performer, 12345, 10}});
    TFGrid g;
    g.setColumns({GridColumn::text("g_sn", "商品编号"), GridColumn::text("g_name", "商品名称", 180),
                  GridColumn::text("dw_name", "单位"), GridColumn::text("gg_name", "主演主唱"),
                  GridColumn::number("ts_sl", "数量"), GridColumn::number("kc_sl", "库存")});
    g.setFooter({FooterCell::sum("ts_sl", {})});
    g.setModel(model.get());
    g.resize(420, 200);
    g.show();
    QApplication::processEvents();
    QHeaderView* h = g.view()->horizontalHeader();
    const QFontMetrics fm(g.view()->font());
    const auto size = [&](const char* field) { return h->sectionSize(g.fieldColumn(field)); };
    const int kc = g.fieldColumn("kc_sl");
    EXPECT_LE(h->sectionViewportPosition(kc) + h->sectionSize(kc), g.view()->viewport()->width());
    EXPECT_GE(size("ts_sl"), fm.horizontalAdvance("12345") + 6);
    EXPECT_GE(size("g_sn"), fm.horizontalAdvance("10000001") + 6);
    EXPECT_GE(size("dw_name"), fm.horizontalAdvance("张") + 6);
    EXPECT_LT(size("g_name"), 180);
    EXPECT_LT(size("gg_name"), fm.horizontalAdvance(performer));
    // Wide enough, the name is whole again (as far as a text column is ever wide), wider
    // than the width its column was given.
    g.resize(1400, 200);
    QApplication::processEvents();
    EXPECT_GE(size("g_name"), qMin(fm.horizontalAdvance(name) + 6, 360));
    EXPECT_GT(size("g_name"), 180);
    EXPECT_GE(size("gg_name"), fm.horizontalAdvance(performer));
}

// A goods name longer than the width its column was given but shorter than a long name: the
// grid asks its layout for every column whole, and in a view narrower than that but with room
// for every text the columns give way to their texts, the name stays whole (not "周杰伦…")
// and every column stays in sight.
TEST(Grid, ANameStaysWholeWhereTheTextsFitAndTheGridAsksForTheRoom)
{
    const QString name = QStringLiteral("周杰伦 叶惠美 限量珍藏版");
    auto model = makeModel({"g_sn", "g_name", "dw_name", "dj", "sl", "zje", "note"},
                           {{"10000001", name, "张", 39.0, 2, 78.0, "珍藏"}});
    TFGrid g;
    g.setColumns({GridColumn::text("g_sn", "商品编号"), GridColumn::text("g_name", "商品名称", 100),
                  GridColumn::text("dw_name", "单位"), GridColumn::amount("dj", "单价"), GridColumn::number("sl", "数量"),
                  GridColumn::amount("zje", "总金额"), GridColumn::text("note", "备注")});
    g.setModel(model.get());
    g.show();
    QApplication::processEvents();
    QHeaderView* h = g.view()->horizontalHeader();
    const QFontMetrics fm(g.view()->font());
    const int asked = g.sizeHint().width();
    for (int width : {asked, asked - 60}) {
        g.resize(width, 200);
        QApplication::processEvents();
        for (const GridColumn& c : g.columns()) {
            const int logical = g.fieldColumn(c.field);
            EXPECT_LE(h->sectionViewportPosition(logical) + h->sectionSize(logical), g.view()->viewport()->width())
                << width << " " << c.field.toStdString();
            EXPECT_GE(h->sectionSize(logical), fm.horizontalAdvance(g.displayText(0, c.field)) + 6)
                << width << " " << c.field.toStdString();
        }
    }
}

// A list too wide for its grid even with every text at its caption scrolls sideways anyway:
// its document number and names stay whole, only the long texts give way, down to about the
// width of a long name.
TEST(Grid, AListThatScrollsSidewaysKeepsItsNumbersAndNamesWhole)
{
    const QString number = "XS260314010001";
    const QString name = "北京华爱音像文化传播有限公司";
    const QString note = QString(40, QChar(u'注'));
    QStringList fields{"djh", "kh_name", "note"};
    QVariantList row{number, name, note};
    QList<GridColumn> columns{GridColumn::text("djh", "单据号"), GridColumn::text("kh_name", "客户名称"),
                              GridColumn::text("note", "备注")};
    for (int i = 0; i < 8; ++i) {
        fields << QStringLiteral("je%1").arg(i);
        row << 123456.78;
        columns << GridColumn::amount(QStringLiteral("je%1").arg(i), "金额");
    }
    auto model = makeModel(fields, {row});
    TFGrid g;
    g.setColumns(columns);
    g.setModel(model.get());
    g.resize(600, 300);
    g.show();
    QApplication::processEvents();
    QHeaderView* h = g.view()->horizontalHeader();
    const QFontMetrics fm(g.view()->font());
    EXPECT_GE(h->sectionSize(g.fieldColumn("djh")), fm.horizontalAdvance(number) + 8);
    EXPECT_GE(h->sectionSize(g.fieldColumn("kh_name")), fm.horizontalAdvance(name) + 8);
    EXPECT_LT(h->sectionSize(g.fieldColumn("note")), fm.horizontalAdvance(note));
    EXPECT_GE(h->sectionSize(g.fieldColumn("note")), fm.horizontalAdvance(name));
}

// A grid that fills its width gives a long name the room it needs and spreads what is left
// evenly over the other columns; wide enough, every column takes an even share.
TEST(Grid, AFilledGridGivesEveryColumnItsText)
{
    const QString name = "周杰伦 叶惠美 限量珍藏版 双碟装 CD";
    auto model = makeModel({"g_sn", "g_name", "ls_dj", "ls_sl", "ls_zje"}, {{"10000001", name, 12.5, 2, 25}});
    TFGrid g;
    g.setColumns({GridColumn::text("g_sn", "商品编号"), GridColumn::text("g_name", "商品名称"),
                  GridColumn::amount("ls_dj", "原单价"), GridColumn::number("ls_sl", "数量"),
                  GridColumn::amount("ls_zje", "金额")});
    g.setFillWidth(true);
    g.setModel(model.get());
    QHeaderView* h = g.view()->horizontalHeader();
    const QFontMetrics fm(g.view()->font());
    const auto size = [&](const char* field) { return h->sectionSize(g.fieldColumn(field)); };
    const auto widths = [&] {
        int sum = 0;
        for (const char* f : {"g_sn", "g_name", "ls_dj", "ls_sl", "ls_zje"})
            sum += size(f);
        return sum;
    };

    g.resize(fm.horizontalAdvance(name) * 3, 300);
    g.show();
    QApplication::processEvents();
    const int viewport = g.view()->viewport()->width();
    ASSERT_LT(viewport / 5, fm.horizontalAdvance(name)); // an even share would cut the name
    EXPECT_GE(size("g_name"), fm.horizontalAdvance(name) + 8);
    EXPECT_NEAR(size("g_sn"), size("ls_sl"), 1);
    EXPECT_NEAR(widths(), viewport, 2);

    g.resize(fm.horizontalAdvance(name) * 8, 300);
    QApplication::processEvents();
    EXPECT_NEAR(size("g_name"), size("g_sn"), 1);
    EXPECT_NEAR(size("ls_dj"), size("g_sn"), 1);
    EXPECT_NEAR(widths(), g.view()->viewport()->width(), 2);
}

// The preview opens where the print starts: the top of page 1 in sight, the page as wide as
// the view, however the dialog grows after it is shown (it takes the whole screen).
TEST(Report, PreviewOpensAtTheTopOfTheFirstPage)
{
    ScriptedUiScope ui;
    QTemporaryDir dir;
    TFReport rep(dir.path(), QString(), TFReport::tabular());
    rep.setTable(numberedList(120));
    ASSERT_GT(rep.pageCount(), 1);
    bool looked = false;
    ui->onDialog([&](QDialog* d) {
        for (const QSize& size : {QSize(700, 500), QSize(1000, 740)}) {
            d->resize(size);
            QApplication::processEvents();
            auto* view = d->findChild<ReportPageView*>();
            if (!view)
                return int(QDialog::Rejected);
            looked = true;
            const QRect page = view->pageRect(0);
            EXPECT_GE(page.top(), 0) << size.width();
            EXPECT_LT(page.top(), view->viewport()->height() / 8) << size.width();
            EXPECT_GE(page.width(), view->viewport()->width() * 9 / 10) << size.width();
        }
        return int(QDialog::Accepted);
    });
    rep.preview();
    EXPECT_TRUE(looked);
}
