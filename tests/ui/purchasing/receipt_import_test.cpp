/*
 * Drives the purchase-receipt import window end to end. Each test writes an .xlsx or .xls workbook
 * headed with the shipped template's captions, queues its path with ui->chooseFile, opens the
 * import window from the receipt's hidden import action, and steps through it inside a dialog
 * handler. The checks cover the rows staged in jxc_tempspxf, the per-row notes and counts the
 * window reports, the info messages shown, and the jxc_jhsp lines the receipt ends with. runImport
 * must register its handler before triggering the action, because the window runs modally and only
 * the handler can drive it.
 */
#include "logic/stock/stock_transfer.h"
#include "receiptfixture.h"
#include "testpaths.h"
#include "ui/purchasing/cgjh_import.h"
#include "xlswrite.h"
#include "xlsxwrite.h"

#include <QDir>
#include <QEnterEvent>
#include <QFile>
#include <QHeaderView>
#include <QMenu>
#include <QStackedWidget>
#include <QTableView>
#include <QUrl>

namespace {

// Cells go in as QString so the writer stores them as text; Empty is a null QVariant, which the
// rows below use for blank cells, so a row with no price is reported as 单价不能为空.
QVariant s(const char* text) { return QString::fromUtf8(text); }
const QVariant Empty;

class ReceiptImportTest : public ReceiptTest {
protected:
    // Test workbooks and copied templates are placed under the fixture's program folder, the same
    // folder the import window's template link points into.
    QString file(const QString& name) { return QDir(program().dir()).filePath(name); }
    // The wizard's step is read from the object name of the visible page of its "panels" stack,
    // for example panelStep1 before Next and panelStep2 after it.
    static QString step(QDialog* d) { return child<QStackedWidget>(d, "panels")->currentWidget()->objectName(); }
    // qobject_cast yields null for a dialog of any other class.
    static TF_Cgjh_Import* wizard(QDialog* d) { return qobject_cast<TF_Cgjh_Import*>(d); }

    // The captions of the template the build wrote, as the operator finds them in 模板文件.
    static QVariantList templateCaptions(const char* name)
    {
        // Reading the template the build placed in TF_TEMPLATE_DIR keeps the test workbooks'
        // header row in step with the shipped layout; only its captions are used.
        const WorkbookSheet t = readImportSheet(QDir(TF_TEMPLATE_DIR).filePath(QString::fromUtf8(name)));
        QVariantList row;
        for (const QString& c : t.captions)
            row << c;
        return row;
    }
    // Runs the receipt's hidden menu item with the handler for the import window.
    void runImport(TF_Cgjh* w, const std::function<void(QDialog*)>& steps)
    {
        // The handler runs while the modal window is open: steps drives the window, and the
        // window's result is returned as its exec result.
        ui->onDialog([&](QDialog* d) -> int {
            EXPECT_EQ(d->objectName(), "TF_Cgjh_Import");
            steps(d);
            return d->result();
        });
        // The button for this menu is hidden, so the action is triggered directly.
        child<QAction>(w->inOutMenu(), "btnImport")->trigger();
    }
    QList<QVariantMap> receiptLines(const QString& number)
    {
        // Ordered by id, so index 0 is the first line written.
        return db().selectRows("select g_sn,jh_dj,jh_sl,jh_zje,a_name from jxc_jhsp where j_sn=? order by id", {number});
    }
};

} // namespace

TEST_F(ReceiptImportTest, AFilledTemplateStagesEveryRowAndTakesTheGoodOnes)
{
    // The template's layout: code and name first, the price sixth, the quantity seventh.
    const QVariantList captions = templateCaptions("采购进货单模板.xlsx");
    // There are seven captions, with price and quantity in the last two columns; the rows below
    // place their numbers by this layout.
    ASSERT_EQ(captions.size(), 7);
    EXPECT_EQ(captions[5].toString(), "单价");
    EXPECT_EQ(captions[6].toString(), "数量");
    const QString path = file("入库.xlsx");
    // Three data rows, two catalogue goods and one code the catalogue lacks, so three rows are
    // staged and one fails.
    ASSERT_TRUE(testxlsx::writeXlsx(path, "入库",
                                    {captions,
                                     {G1, s("测试影碟"), s("张"), Empty, Empty, 8.5, 2.0},
                                     {G2, s("测试唱片"), Empty, Empty, Empty, 5.0, 4.0},
                                     {s("99999999"), s("无此片"), Empty, Empty, Empty, 3.0, 1.0}}));
    TF_Cgjh* w = openReceipt();
    EXPECT_FALSE(child<QWidget>(w, "btnInOut")->isVisible());   // the menu's button stays hidden
    const QString number = w->number();
    // The queued path answers the file request that btnOpen makes.
    ui->chooseFile(path);
    runImport(w, [&](QDialog* d) {
        EXPECT_EQ(d->windowTitle(), "采购单据导入");
        EXPECT_EQ(step(d), "panelStep1");
        // Next stays disabled until a workbook has been read.
        EXPECT_FALSE(child(d, "btnNext3")->isEnabled());
        click(d, "btnOpen");
        EXPECT_TRUE(child(d, "btnNext3")->isEnabled());
        // total counts every data row, the failing one included; failed counts only the unknown
        // code.
        EXPECT_EQ(wizard(d)->total(), 3);
        EXPECT_EQ(wizard(d)->failed(), 1);
        click(d, "btnNext3");
        EXPECT_EQ(step(d), "panelStep2");
        TFGrid* g = wizard(d)->grid();
        ASSERT_EQ(g->rowCount(), 3);
        EXPECT_EQ(g->displayText(0, "g_name"), "测试影碟");   // the catalogue's
        EXPECT_EQ(g->displayText(1, "gg_name"), "歌手乙");
        EXPECT_EQ(g->displayText(2, "g_name"), "");
        EXPECT_EQ(g->displayText(2, "ts_note"), "商品不存在");
        EXPECT_EQ(g->value(2, "ts_dzl").toInt(), 2);
        // The row's icon is the legend's: correct, or not importable.
        const auto image = [](const QIcon& icon) { return icon.pixmap(16, 16).toImage(); };
        // QIcon has no value comparison, so both icons are rendered at 16x16 and the images are
        // compared: row 0 gets the apply icon and row 2 the critical one.
        EXPECT_EQ(image(wizard(d)->statusIcon(0)), image(d->style()->standardIcon(QStyle::SP_DialogApplyButton)));
        EXPECT_EQ(image(wizard(d)->statusIcon(2)), image(d->style()->standardIcon(QStyle::SP_MessageBoxCritical)));
        // The ts_dzl column itself carries a decoration icon for the row.
        EXPECT_EQ(g->view()->model()->index(2, g->fieldColumn("ts_dzl")).data(Qt::DecorationRole).value<QIcon>().isNull(), false);
        EXPECT_TRUE(g->view()->verticalHeader()->isVisibleTo(g));   // rows numbered from 1
        // Vertical header data for model row 0 is 1, so numbering starts at 1.
        EXPECT_EQ(g->view()->model()->headerData(0, Qt::Vertical).toInt(), 1);
        click(d, "btnImport");
    });
    EXPECT_EQ(ui->unexpected(), 0);
    // The summary reports the three rows read, the two catalogue rows imported and the one unknown
    // code that failed.
    EXPECT_EQ(ui->lastText("info"), "导入完毕\r\n\r\n共3条记录\r\n\r\n成功导入2条\r\n\r\n失败1条");
    const QList<QVariantMap> lines = receiptLines(number);
    ASSERT_EQ(lines.size(), 2);
    EXPECT_EQ(lines[0].value("g_sn").toString(), G1);
    // 8.5 x 2 = 17 for the first line, recorded under the handler admin.
    EXPECT_EQ(lines[0].value("jh_zje").toDouble(), 17.0);
    EXPECT_EQ(lines[0].value("a_name").toString(), "admin");
    // 5 x 4 = 20 for the second line.
    EXPECT_EQ(lines[1].value("jh_zje").toDouble(), 20.0);
    // Importing empties the staging table.
    EXPECT_EQ(count("jxc_tempspxf"), 0);
    // The receipt shows the lines and the amount due.
    EXPECT_EQ(w->lineCount(), 2);
    // 17 + 20 = 37 due.
    EXPECT_EQ(w->payableAmount(), Money(37));
    // The modify button appears once the receipt has lines.
    EXPECT_TRUE(child<QWidget>(w, "btnModi")->isVisible());
}

// A loan pick left unconfirmed in the shared pick list never surfaces in the receipt: the
// import shows and takes only the rows of its workbook.
TEST_F(ReceiptImportTest, ALoanPickLeftBehindStaysOutOfTheImport)
{
    // A loan-kind pick for G2 sits in the pick list before the import starts; the grid and the
    // receipt must still hold only the workbook's single G1 row.
    addStockPick(db(), G2, Money(3), {}, "admin", StockPickKind::Loan);
    const QString path = file("入库.xlsx");
    ASSERT_TRUE(testxlsx::writeXlsx(path, "入库",
                                    {templateCaptions("采购进货单模板.xlsx"),
                                     {G1, s("测试影碟"), s("张"), Empty, Empty, 8.5, 2.0}}));
    TF_Cgjh* w = openReceipt();
    const QString number = w->number();
    ui->chooseFile(path);
    runImport(w, [&](QDialog* d) {
        click(d, "btnOpen");
        click(d, "btnNext3");
        EXPECT_EQ(wizard(d)->grid()->rowCount(), 1);
        click(d, "btnImport");
    });
    EXPECT_EQ(ui->lastText("info"), "导入完毕\r\n\r\n共1条记录\r\n\r\n成功导入1条\r\n\r\n失败0条");
    const QList<QVariantMap> lines = receiptLines(number);
    ASSERT_EQ(lines.size(), 1);
    EXPECT_EQ(lines[0].value("g_sn").toString(), G1);
}

TEST_F(ReceiptImportTest, AnXlsWithBadCellsFailsThoseRowsAndReadsOn)
{
    const QString path = file("进货.xls");
    // Written as .xls to exercise the older format: six data rows, each broken in a different way
    // except the last.
    ASSERT_TRUE(testxls::writeXls(path, "进货",
                                  {templateCaptions("采购进货单模板.xlsx"),
                                   {G1, s("测试影碟"), Empty, Empty, Empty, s("八元"), 2.0},    // text price
                                   {G1, s("测试影碟"), Empty, Empty, Empty, Empty, 2.0},        // no price
                                   {G2, s("测试唱片"), Empty, Empty, Empty, 5.0, s("两盒")},     // text quantity
                                   {G2, s("别的名字"), Empty, Empty, Empty, 5.0, 1.0},           // name differs
                                   {G2, s("测试唱片"), Empty, Empty, Empty, 5.0, 0.0},
                                   {G2, s("测试唱片"), Empty, Empty, Empty, 5.0, 3.0}}));
    TF_Cgjh* w = openReceipt();
    const QString number = w->number();
    ui->chooseFile(path);
    runImport(w, [&](QDialog* d) {
        click(d, "btnOpen");
        click(d, "btnNext3");
        TFGrid* g = wizard(d)->grid();
        ASSERT_EQ(g->rowCount(), 6);
        QStringList notes;
        for (int r = 0; r < g->rowCount(); ++r)
            notes << g->displayText(r, "ts_note");
        // Notes come in row order with one failing check per row; only the final 5 x 3 row passes,
        // and the zero quantity is refused like a negative one.
        EXPECT_EQ(notes, QStringList({"单价必须为数字", "单价不能为空", "数量必须为数字", "商品名称和编号不一致",
                                      "数量不能为零或负数", "可顺利导入"}));
        // A name that differs from the catalogue's gets ts_dzl 1, where the first test's unknown
        // code gets 2.
        EXPECT_EQ(g->value(3, "ts_dzl").toInt(), 1);
        // F5 imports, the same as btnImport.
        QTest::keyClick(d, Qt::Key_F5);
    });
    EXPECT_EQ(ui->lastText("info"), "导入完毕\r\n\r\n共6条记录\r\n\r\n成功导入1条\r\n\r\n失败5条");
    const QList<QVariantMap> lines = receiptLines(number);
    ASSERT_EQ(lines.size(), 1);
    // Only the last row, quantity 3, became a line.
    EXPECT_EQ(lines[0].value("jh_sl").toDouble(), 3.0);
}

TEST_F(ReceiptImportTest, FilesThatCannotBeReadStageNothing)
{
    const QString good = file("好表.xlsx");
    ASSERT_TRUE(testxlsx::writeXlsx(good, "好表", {templateCaptions("采购进货单模板.xlsx"),
                                                 {G1, s("测试影碟"), Empty, Empty, Empty, 8.0, 1.0}}));
    const QString noSheet = file("进货单.xlsx");   // its only sheet is not named like the file
    ASSERT_TRUE(testxlsx::writeXlsx(noSheet, "Sheet1", {templateCaptions("采购进货单模板.xlsx"),
                                                      {G1, s("测试影碟"), Empty, Empty, Empty, 8.0, 1.0}}));
    const QString text = file("文本.xls");
    QFile f(text);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    // Tab-separated text saved under an .xls name, which the reader refuses.
    f.write("商品编号\t商品名称\n10000001\t测试影碟\n");
    f.close();

    TF_Cgjh* w = openReceipt();
    // Paths are handed out one per file request in this order: the workbook without a matching
    // sheet, the text file, the good workbook, then the unmatched workbook again.
    ui->chooseFile(noSheet);
    ui->chooseFile(text);
    ui->chooseFile(good);
    ui->chooseFile(noSheet);
    runImport(w, [&](QDialog* d) {
        // Nothing read: importing has nothing to take.
        QTest::keyClick(d, Qt::Key_F5);
        EXPECT_EQ(ui->lastText("info"), "模板中没有数据，不能进行导入操作！");
        // F2 takes the first queued path, the unmatched workbook, and it is refused with the
        // not-Excel message.
        QTest::keyClick(d, Qt::Key_F2);
        EXPECT_EQ(ui->lastText("info"), "您没有安装Excel或导入文件不是Excel，不能进行导入操作！");
        // btnOpen takes the text file, which is also refused, and Next stays off.
        click(d, "btnOpen");
        EXPECT_EQ(ui->lastText("info"), "您没有安装Excel或导入文件不是Excel，不能进行导入操作！");
        EXPECT_FALSE(child(d, "btnNext3")->isEnabled());
        EXPECT_EQ(count("jxc_tempspxf"), 0);
        // A good file is read; a bad one afterwards leaves what it staged.
        click(d, "btnOpen");
        EXPECT_EQ(count("jxc_tempspxf"), 1);
        // The unmatched workbook again: it is refused, yet the row staged before stays and Next
        // stays enabled.
        click(d, "btnOpen");
        // Four info messages so far: the no-data one and three refusals.
        EXPECT_EQ(ui->texts("info").size(), 4);
        EXPECT_TRUE(child(d, "btnNext3")->isEnabled());
        EXPECT_EQ(wizard(d)->total(), 1);
        EXPECT_EQ(count("jxc_tempspxf"), 1);
        // "上一步" starts the run over: nothing counted, so nothing to import.
        click(d, "btnNext3");
        click(d, "btnPrev4");
        EXPECT_EQ(step(d), "panelStep1");
        EXPECT_FALSE(child(d, "btnNext3")->isEnabled());
        QTest::keyClick(d, Qt::Key_F5);
        EXPECT_EQ(ui->lastText("info"), "模板中没有数据，不能进行导入操作！");
        // btnExit3 closes the window without importing.
        click(d, "btnExit3");
    });
    EXPECT_EQ(ui->unexpected(), 0);
    EXPECT_EQ(w->lineCount(), 0);
    // Closed without importing: the staged rows are gone and cannot reach a later document.
    EXPECT_EQ(count("jxc_tempspxf"), 0);
}

TEST_F(ReceiptImportTest, EscClosesFromTheSecondStepAndTheTemplateLinkOpensTheTemplate)
{
    const QString path = file("入库.xlsx");
    ASSERT_TRUE(testxlsx::writeXlsx(path, "入库", {templateCaptions("采购进货单模板.xlsx"),
                                                 {G1, s("测试影碟"), Empty, Empty, Empty, 8.0, 1.0}}));
    // The template link opens 模板文件/采购进货单模板.xlsx under the program folder, so a copy is put there
    // first.
    QDir(program().dir()).mkpath("模板文件");
    ASSERT_TRUE(QFile::copy(QDir(TF_TEMPLATE_DIR).filePath("采购进货单模板.xlsx"),
                            file("模板文件/采购进货单模板.xlsx")));
    TF_Cgjh* w = openReceipt();
    ui->chooseFile(path);
    runImport(w, [&](QDialog* d) {
        // The link turns red under the mouse and blue when it leaves.
        auto* link = child<QLabel>(d, "urlExcel");
        // A synthetic enter event at (1,1) in local, scene and global coordinates; the label
        // restyles itself on enter and again on leave.
        QEnterEvent enter(QPointF(1, 1), QPointF(1, 1), QPointF(1, 1));
        QCoreApplication::sendEvent(link, &enter);
        EXPECT_TRUE(link->styleSheet().contains("red"));
        QEvent leave(QEvent::Leave);
        QCoreApplication::sendEvent(link, &leave);
        EXPECT_TRUE(link->styleSheet().contains("blue"));
        wizard(d)->urlExcelClick();
        // The UI stub records the link's target as a file URL.
        EXPECT_EQ(ui->lastText("url"), QUrl::fromLocalFile(file("模板文件/采购进货单模板.xlsx")).toString());
        click(d, "btnOpen");
        click(d, "btnNext3");
        // One row is staged when Esc is pressed on step 2.
        EXPECT_EQ(count("jxc_tempspxf"), 1);
        // Esc closes the window from step 2, and the staged row is dropped.
        QTest::keyClick(d, Qt::Key_Escape);
    });
    EXPECT_EQ(ui->unexpected(), 0);
    EXPECT_EQ(w->lineCount(), 0);
    EXPECT_EQ(count("jxc_tempspxf"), 0);
    // Opened again, the window starts at the first step with nothing counted.
    runImport(w, [&](QDialog* d) {
        EXPECT_EQ(step(d), "panelStep1");
        EXPECT_EQ(wizard(d)->total(), 0);
        click(d, "btnExit3");
    });
}
