#include "logic/core/datamodule.h"
#include "logic/base/workbook.h"
#include "testdb.h"
#include "xlswrite.h"
#include "xlsxwrite.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <random>

namespace {

// Captions, a row with text, numbers, a boolean and gaps, an empty row, a last row.
const QList<QVariantList> Sample = {
    {QStringLiteral("商品编号"), QStringLiteral("商品名称"), QVariant(), QStringLiteral("商品售价"), QStringLiteral("在售")},
    {10010001.0, QStringLiteral("英雄 DVD"), QVariant(), 28.5, true},
    {},
    {QStringLiteral("A-2"), QStringLiteral("  卧虎藏龙 "), QStringLiteral("x"), QStringLiteral("abc"), false},
};

class WorkbookTest : public ::testing::Test {
protected:
    QString file(const QString& name) const { return QDir(dir_.path()).filePath(name); }

    static void expectSample(const WorkbookSheet& s)
    {
        EXPECT_EQ(s.captions,
                  QStringList({"商品编号", "商品名称", "F3", "商品售价", "在售"}));
        ASSERT_EQ(s.rowCount(), 3);
        EXPECT_EQ(s.columnCount(), 5);
        EXPECT_EQ(s.cell(0, 0).toDouble(), 10010001.0);
        EXPECT_EQ(s.text(0, 0), "10010001");
        EXPECT_EQ(s.text(0, 1), "英雄 DVD");
        EXPECT_TRUE(s.isEmpty(0, 2));
        EXPECT_EQ(s.text(0, 3), "28.5");
        // A boolean in both forms.
        EXPECT_TRUE(s.cell(0, 4).toBool());
        // The empty row between used ones is kept, every cell null.
        for (int c = 0; c < 5; ++c)
            EXPECT_TRUE(s.isEmpty(1, c));
        EXPECT_EQ(s.text(2, 1), "  卧虎藏龙 ");   // text as it stands
        EXPECT_EQ(s.text(2, 3), "abc");
        EXPECT_FALSE(s.cell(2, 4).toBool());
        EXPECT_TRUE(s.isEmpty(2, 9));   // outside the sheet
        EXPECT_EQ(s.columnOf("商品售价"), 3);
        EXPECT_EQ(s.columnOf("售价"), -1);
    }

    QTemporaryDir dir_;
};

} // namespace

TEST_F(WorkbookTest, ReadsTheSheetNamedLikeTheFileInEveryForm)
{
    const QString shared = file("商品.xlsx");
    const QString inl = file("商品2.xlsx");
    const QString xls = file("商品3.xls");
    ASSERT_TRUE(testxlsx::writeXlsx(shared, "商品", Sample));
    ASSERT_TRUE(testxlsx::writeXlsx(inl, "商品2", Sample, testxlsx::Strings::Inline));
    ASSERT_TRUE(testxls::writeXls(xls, "商品3", Sample));

    EXPECT_EQ(Workbook::detectFormat(shared), Workbook::Format::Xlsx);
    EXPECT_EQ(Workbook::detectFormat(xls), Workbook::Format::Xls);
    for (const QString& path : {shared, inl, xls}) {
        SCOPED_TRACE(path.toStdString());
        const WorkbookSheet s = readImportSheet(path);
        EXPECT_EQ(s.name, importSheetName(path));
        expectSample(s);
    }
}

TEST_F(WorkbookTest, TellsTheFormatByContentNotByName)
{
    // An .xlsx saved under an .xls name and the other way round are both read.
    ASSERT_TRUE(testxlsx::writeXlsx(file("a.xls"), "a", Sample));
    ASSERT_TRUE(testxls::writeXls(file("b.xlsx"), "b", Sample));
    EXPECT_EQ(Workbook::detectFormat(file("a.xls")), Workbook::Format::Xlsx);
    EXPECT_EQ(Workbook::detectFormat(file("b.xlsx")), Workbook::Format::Xls);
    expectSample(readImportSheet(file("a.xls")));
    expectSample(readImportSheet(file("b.xlsx")));
}

TEST_F(WorkbookTest, RefusesWhatIsNoWorkbookAndAMissingSheet)
{
    QFile text(file("商品.xls"));
    ASSERT_TRUE(text.open(QIODevice::WriteOnly));
    text.write("商品编号,商品名称\n1,a\n");
    text.close();
    // A zip that holds no workbook.
    ASSERT_TRUE(testxlsx::writeXlsx(file("zip.xlsx"), "zip", Sample));
    {
        QFile z(file("zip.xlsx"));
        ASSERT_TRUE(z.open(QIODevice::ReadWrite));
        QByteArray bytes = z.readAll();
        bytes.replace("xl/workbook.xml", "xl/workbook.xmz");
        z.seek(0);
        z.write(bytes);
    }

    struct Case {
        QString path;
        WorkbookError::Kind kind;
    };
    ASSERT_TRUE(testxlsx::writeXlsx(file("商品信息.xlsx"), "Sheet1", Sample));
    ASSERT_TRUE(testxls::writeXls(file("商品信息.xls"), "Sheet1", Sample));
    const Case cases[] = {
        {file("商品.xls"), WorkbookError::Kind::NotAWorkbook},
        {file("zip.xlsx"), WorkbookError::Kind::NotAWorkbook},
        {file("missing.xlsx"), WorkbookError::Kind::NotAWorkbook},
        {file("商品信息.xlsx"), WorkbookError::Kind::NoSuchSheet},
        {file("商品信息.xls"), WorkbookError::Kind::NoSuchSheet},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path.toStdString());
        try {
            readImportSheet(c.path);
            ADD_FAILURE() << "read without error";
        } catch (const WorkbookError& e) {
            EXPECT_EQ(e.kind(), c.kind);
        }
    }
    // Sheet names compare without regard to case; the sheet keeps its real name.
    const auto wb = Workbook::open(file("商品信息.xls"));
    EXPECT_EQ(wb->sheetNames(), QStringList{"Sheet1"});
    EXPECT_EQ(wb->sheet("SHEET1").name, "Sheet1");
}

// Dates are numbers with a date format in .xlsx; they read as the texts a .xls date
// cell reads as, and a plain number beside them stays a number.
TEST_F(WorkbookTest, DatesInAnXlsxReadAsTexts)
{
    const QString path = file("日期.xlsx");
    ASSERT_TRUE(testxlsx::writeXlsx(path, "日期",
                                    {{QStringLiteral("上市日期"), QStringLiteral("入库时间"), QStringLiteral("时刻"),
                                      QStringLiteral("数量")},
                                     {QDate(2026, 3, 15), QDateTime(QDate(2026, 3, 1), QTime(9, 5, 7)),
                                      QTime(18, 30), 46096.0}}));
    const WorkbookSheet s = readImportSheet(path);
    EXPECT_EQ(s.cell(0, 0), QVariant(QStringLiteral("2026-03-15")));
    EXPECT_EQ(s.text(0, 1), "2026-03-01 09:05:07");
    EXPECT_EQ(s.text(0, 2), "18:30:00");
    EXPECT_EQ(s.cell(0, 3), QVariant(46096.0));
}

// In an .xls too, numbers with a date or time format read as the texts of the dates.
TEST_F(WorkbookTest, DatesInAnXlsReadAsTexts)
{
    const QString path = file("日期2.xls");
    ASSERT_TRUE(testxls::writeXls(path, "日期2",
                                  {{QStringLiteral("上市日期"), QStringLiteral("入库时间"), QStringLiteral("时刻"),
                                    QStringLiteral("数量")},
                                   {QDate(2026, 3, 15), QDateTime(QDate(2026, 3, 1), QTime(9, 5, 7)), QTime(18, 30),
                                    46096.0}}));
    const WorkbookSheet s = readImportSheet(path);
    EXPECT_EQ(s.cell(0, 0), QVariant(QStringLiteral("2026-03-15")));
    EXPECT_EQ(s.text(0, 1), "2026-03-01 09:05:07");
    EXPECT_EQ(s.text(0, 2), "18:30:00");
    EXPECT_EQ(s.cell(0, 3), QVariant(46096.0));
}

// Cells worked out by formulas read as their last results in an .xls, as in an .xlsx.
TEST_F(WorkbookTest, FormulaCellsOfAnXlsReadAsTheirResults)
{
    const QString path = file("公式.xls");
    ASSERT_TRUE(testxls::writeXls(path, "公式",
                                  {{QStringLiteral("商品名称"), QStringLiteral("商品售价"), QStringLiteral("在售"),
                                    QStringLiteral("备注")},
                                   {testxls::formula(QStringLiteral("英雄 DVD")), testxls::formula(28.5),
                                    testxls::formula(true), QStringLiteral("首版")},
                                   {QStringLiteral("无间道"), 12.0, QVariant(), testxls::formula(QStringLiteral("再版"))}}));
    const WorkbookSheet s = readImportSheet(path);
    ASSERT_EQ(s.rowCount(), 2);
    EXPECT_EQ(s.text(0, 0), "英雄 DVD");
    EXPECT_EQ(s.cell(0, 1), QVariant(28.5));
    EXPECT_TRUE(s.cell(0, 2).toBool());
    EXPECT_EQ(s.text(0, 3), "首版");
    EXPECT_EQ(s.text(1, 0), "无间道");
    EXPECT_EQ(s.text(1, 1), "12");
    EXPECT_TRUE(s.isEmpty(1, 2));
    EXPECT_EQ(s.text(1, 3), "再版");
}

// An error cell, or a formula saved without its result, shows something the file does not
// hold as a value: it reads as no text, yet a number column must not take it for 0. A row
// of nothing else is no record.
TEST_F(WorkbookTest, ErrorsAndUnsavedFormulasAreCellsWithoutAValue)
{
    const QString xls = file("错误.xls");
    ASSERT_TRUE(testxls::writeXls(xls, "错误",
                                  {{QStringLiteral("会员姓名"), QStringLiteral("会员积分"), QStringLiteral("账户金额")},
                                   {QStringLiteral("甲"), testxls::error(0x07), testxls::formula(testxls::error(0x2A))},
                                   {testxls::error(0x2A), testxls::formula(testxls::error(0x07))},
                                   {QStringLiteral("乙"), testxls::formula(QStringLiteral("")), 3.0}}));
    const QString xlsx = file("错误.xlsx");
    ASSERT_TRUE(testxlsx::writeRawXlsx(
        xlsx, "错误",
        "<row r=\"1\">" + testxlsx::textCell("A1", "会员姓名") + testxlsx::textCell("B1", "会员积分") +
            testxlsx::textCell("C1", "账户金额") + "</row>"
            "<row r=\"2\">" + testxlsx::textCell("A2", "甲") +
            "<c r=\"B2\" t=\"e\"><f>1/0</f><v>#DIV/0!</v></c><c r=\"C2\"><f>SUM(X1:X9)</f></c></row>"
            "<row r=\"3\"><c r=\"A3\" t=\"e\"><v>#N/A</v></c><c r=\"B3\"><f>1/0</f><v></v></c></row>"
            "<row r=\"4\">" + testxlsx::textCell("A4", "乙") +
            "<c r=\"B4\" t=\"str\"><f>\"\"</f><v></v></c>" + testxlsx::numberCell("C4", "3") + "</row>"));
    for (const QString& path : {xls, xlsx}) {
        SCOPED_TRACE(path.toStdString());
        const WorkbookSheet s = readImportSheet(path);
        for (int c : {1, 2}) {
            const QVariant cell = s.cell(0, c);
            EXPECT_TRUE(workbookCellHasNoValue(cell)) << c;
            EXPECT_EQ(workbookCellText(cell), "") << c;
            EXPECT_FALSE(workbookCellIsBlank(cell)) << c;
            EXPECT_EQ(workbookCellNumber(cell), std::nullopt) << c;
        }
        // A text formula whose saved result is empty is an empty cell.
        EXPECT_TRUE(s.isEmpty(2, 1));
        EXPECT_EQ(s.text(2, 2), "3");
        EXPECT_EQ(s.recordRows(), (QList<int>{0, 2}));
    }
}

TEST(WorkbookCellText, NumbersInTheirShortestForm)
{
    const std::pair<QVariant, QString> cases[] = {
        {30.0, "30"},
        {28.5, "28.5"},
        {0.1 + 0.2, "0.3"},
        {6901234567890.0, "6901234567890"},
        {1e16, "10000000000000000"},
        {-0.0, "0"},
        {-12.75, "-12.75"},
        {true, "True"},
        {QStringLiteral(" 盒 "), " 盒 "},
        {QVariant(), ""},
    };
    for (const auto& [cell, text] : cases)
        EXPECT_EQ(workbookCellText(cell), text) << cell.toString().toStdString();
}

TEST(WorkbookSheetFromGrid, WidthIsTheWidestUsedRowAndTrailingEmptyRowsGo)
{
    const WorkbookSheet s = WorkbookSheet::fromGrid(
        "s", {{QStringLiteral("a")}, {QVariant(), QVariant(), 3.0}, {QVariant()}, {}});
    EXPECT_EQ(s.captions, QStringList({"a", "F2", "F3"}));
    EXPECT_EQ(s.rowCount(), 1);
    EXPECT_EQ(s.text(0, 2), "3");
}

class ExcelFileTest : public DbTest {};

TEST_F(ExcelFileTest, DataModuleOpensTheWorkbookWhenTheSheetIsRead)
{
    TF_DataModule& dm = program().dataModule();
    const QString path = QDir(program().dir()).filePath("供货商.xlsx");
    // setExcelFile only remembers: a file that does not exist yet is reported on reading.
    dm.setExcelFile(path);
    EXPECT_EQ(dm.excelFile(), path);
    EXPECT_THROW(dm.readExcelSheet(), WorkbookError);
    ASSERT_TRUE(testxlsx::writeXlsx(path, "供货商", {{QStringLiteral("供货商名称")}, {QStringLiteral("华纳")}}));
    dm.setExcelFile(path);
    const WorkbookSheet s = dm.readExcelSheet();
    EXPECT_EQ(s.name, "供货商");
    EXPECT_EQ(s.text(0, 0), "华纳");
    EXPECT_EQ(dm.excelWorkbook().format(), Workbook::Format::Xlsx);
    dm.closeExcelFile();
    EXPECT_TRUE(dm.excelFile().isEmpty());
}

// Excel writes characters XML cannot hold as "_xHHHH_" (a line break in a cell as
// "_x000D__x000A_"), and a literal "_x0041_" as "_x005F_x0041_". Texts read as typed.
TEST_F(WorkbookTest, ExcelEscapesInAnXlsxAreDecoded)
{
    const QString path = file("转义.xlsx");
    const QStringList shared = {"客户名称", "第一行_x000D__x000A_第二行", "_x005F_x0041_ stays", "a_x0041_b",
                                "not _x00G1_ nor _x41_ nor _X0041_"};
    QByteArray rows;
    for (int i = 0; i < shared.size(); ++i)
        rows += "<row r=\"" + QByteArray::number(i + 1) + "\"><c r=\"A" + QByteArray::number(i + 1) +
                "\" t=\"s\"><v>" + QByteArray::number(i) + "</v></c></row>";
    rows += "<row r=\"6\">" + testxlsx::textCell("A6", "tab_x0009_here") +
            "<c r=\"B6\" t=\"str\"><f>A1</f><v>x_x000D_y</v></c></row>";
    ASSERT_TRUE(testxlsx::writeRawXlsx(path, "转义", rows, shared));
    const WorkbookSheet s = readImportSheet(path);
    EXPECT_EQ(s.captions.first(), "客户名称");
    EXPECT_EQ(s.text(0, 0), "第一行\r\n第二行");
    EXPECT_EQ(s.text(1, 0), "_x0041_ stays");
    EXPECT_EQ(s.text(2, 0), "aAb");
    EXPECT_EQ(s.text(3, 0), "not _x00G1_ nor _x41_ nor _X0041_");
    EXPECT_EQ(s.text(4, 0), "tab\there");
    EXPECT_EQ(s.text(4, 1), "x\ry");

    // The same texts as libxlsxwriter writes them.
    const QString written = file("控制符.xlsx");
    ASSERT_TRUE(testxlsx::writeXlsx(written, "控制符", {{QStringLiteral("备注")}, {QStringLiteral("一\r\n二\x01三")}}));
    EXPECT_EQ(readImportSheet(written).text(0, 0), QStringLiteral("一\r\n二\x01三"));
}

// The string table of an .xls: an empty text is a text like any other, a text holding a
// NUL keeps what follows it, and texts cut across CONTINUE records read whole.
TEST_F(WorkbookTest, XlsTextsReadAsStored)
{
    const QString path = file("文本.xls");
    const QString withNul = QStringLiteral("前") + QChar(0) + QStringLiteral("后");
    const QString longText = QString(5000, QChar(0x4E2D));   // 10,000 bytes: across two records
    QList<QVariantList> rows = {{QStringLiteral("名称"), QStringLiteral("备注")},
                                {withNul, QString(QLatin1String(""))},
                                {longText, QStringLiteral("末")}};
    for (int i = 0; i < 3000; ++i)
        rows.append({QStringLiteral("客户%1").arg(i), QStringLiteral("地址%1号").arg(i)});
    ASSERT_TRUE(testxls::writeXls(path, "文本", rows));
    const WorkbookSheet s = readImportSheet(path);
    ASSERT_EQ(s.rowCount(), 3002);
    EXPECT_EQ(s.text(0, 0), withNul);
    EXPECT_EQ(s.text(0, 0).size(), 3);
    EXPECT_TRUE(s.isEmpty(0, 1));
    EXPECT_EQ(s.text(1, 0), longText);
    EXPECT_EQ(s.text(1, 1), "末");
    for (int i : {0, 1234, 2999}) {
        EXPECT_EQ(s.text(2 + i, 0), QStringLiteral("客户%1").arg(i));
        EXPECT_EQ(s.text(2 + i, 1), QStringLiteral("地址%1号").arg(i));
    }
}

// A sheet with one cell far away keeps only its used cells: the rows and columns up to
// the cell count, the rectangle does not cost memory.
TEST_F(WorkbookTest, AFarAwayCellCostsOnlyWhatIsThere)
{
    const QString xlsx = file("远处.xlsx");
    ASSERT_TRUE(testxlsx::writeRawXlsx(xlsx, "远处",
                                       "<row r=\"1\">" + testxlsx::textCell("A1", "客户名称") + "</row><row r=\"2\">" +
                                           testxlsx::textCell("A2", "张三") + "</row><row r=\"1048576\">" +
                                           testxlsx::numberCell("XFD1048576", "1") + "</row>"));
    QList<QVariantList> grid = {{QStringLiteral("客户名称")}, {QStringLiteral("张三")}};
    grid.resize(65536);
    grid.last() = QVariantList(256);
    grid.last().last() = 1.0;
    const QString xls = file("远处2.xls");
    ASSERT_TRUE(testxls::writeXls(xls, "远处2", grid));

    struct Case {
        QString path;
        int rows;
        int columns;
    };
    for (const Case& c : {Case{xlsx, 1048575, 16384}, Case{xls, 65535, 256}}) {
        SCOPED_TRACE(c.path.toStdString());
        const WorkbookSheet s = readImportSheet(c.path);
        EXPECT_EQ(s.rowCount(), c.rows);
        EXPECT_EQ(s.columnCount(), c.columns);
        EXPECT_EQ(s.usedCellCount(), 2);
        EXPECT_EQ(s.text(0, 0), "张三");
        EXPECT_EQ(s.captions.value(c.columns - 1), QStringLiteral("F%1").arg(c.columns));
        EXPECT_EQ(s.text(c.rows - 1, c.columns - 1), "1");
        EXPECT_TRUE(s.isEmpty(c.rows / 2, 0));
    }
}

// A part that inflates beyond what an import can hold is refused when it is opened,
// from the size the package gives, before it is inflated.
TEST_F(WorkbookTest, APartInflatingBeyondReasonIsRefused)
{
    const QString path = file("膨胀.xlsx");
    ASSERT_TRUE(testxlsx::writeRawXlsx(path, "膨胀", "<row r=\"1\">" + testxlsx::textCell("A1", "客户名称") + "</row>",
                                       {}, qint64(129) * 1024 * 1024));
    EXPECT_LT(QFileInfo(path).size(), 1024 * 1024);
    try {
        readImportSheet(path);
        ADD_FAILURE() << "read without error";
    } catch (const WorkbookError& e) {
        EXPECT_EQ(e.kind(), WorkbookError::Kind::Unreadable);
    }
}

// Damaged files: cut short or with bytes changed anywhere, every one is read or refused
// with a WorkbookError; none crashes the reader.
TEST_F(WorkbookTest, DamagedFilesAreReadOrRefusedNeverCrashedOn)
{
    QList<QVariantList> rows = {{QStringLiteral("名称"), QStringLiteral("价格"), QStringLiteral("在售")}};
    for (int i = 0; i < 400; ++i)
        rows.append({QStringLiteral("商品%1").arg(i), 10.5 + i, i % 2 == 0});
    const QString xls = file("好.xls");
    const QString xlsx = file("好.xlsx");
    ASSERT_TRUE(testxls::writeXls(xls, "坏", rows));
    ASSERT_TRUE(testxlsx::writeXlsx(xlsx, "坏", rows));
    std::mt19937 random(20260315);
    for (const QString& good : {xls, xlsx}) {
        QFile f(good);
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        const QByteArray bytes = f.readAll();
        f.close();
        for (int round = 0; round < 300; ++round) {
            QByteArray bad = bytes;
            if (round % 3 == 0) {
                bad.truncate(qsizetype(random() % quint32(bad.size())));
            } else {
                for (int k = 0; k < 1 + round % 8; ++k)
                    bad[qsizetype(random() % quint32(bad.size()))] = char(random());
            }
            const QString path = file(good.endsWith(".xls") ? "坏.xls" : "坏.xlsx");
            QFile out(path);
            ASSERT_TRUE(out.open(QIODevice::WriteOnly | QIODevice::Truncate));
            out.write(bad);
            out.close();
            try {
                const WorkbookSheet s = readImportSheet(path);
                for (int r = 0; r < s.rowCount(); ++r)
                    s.text(r, 0);
            } catch (const WorkbookError&) {
            }
        }
    }
}
