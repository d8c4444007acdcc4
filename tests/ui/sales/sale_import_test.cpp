/*
 * Drives the sale window's two import paths end to end. The first is a spreadsheet wizard that
 * stages every template row with a status and a note and posts only the rows with no fault. The
 * second is a picker that copies a saved purchase receipt's goods lines into the open sale. Each
 * test writes its input, either as a workbook built from the shipped template's captions or as
 * receipt rows inserted straight into the tables. It then queues the file choice or dialog
 * callback on the fixture's ui, triggers the in/out menu action, and checks the sale's lines, its
 * totals and the emptied staging table. Dialog callbacks run while the dialog is open, so their
 * checks run inside the import.
 */
#include "salefixture.h"
#include "testpaths.h"
#include "ui/sales/spxs_import.h"
#include "ui/widgets/grid.h"
#include "xlswrite.h"
#include "xlsxwrite.h"

#include <QDir>
#include <QHeaderView>
#include <QMenu>
#include <QStackedWidget>
#include <QTableView>

namespace {

// Wraps UTF-8 literals as QString variants so Chinese cell text reaches the workbook writers
// intact.
QVariant s(const char* text) { return QString::fromUtf8(text); }
// A null QVariant, written as a blank cell; the third data row uses it for the price, which the
// wizard then reports as empty.
const QVariant Empty;

class SaleImportTest : public SaleTest {
protected:
    // Resolves a name inside the program directory the fixture runs in, so written workbooks land
    // there.
    QString file(const QString& name) { return QDir(program().dir()).filePath(name); }
    // Reports the wizard page by the object name of the stacked widget's current panel, which is
    // how these tests tell step 1 from step 2.
    static QString step(QDialog* d) { return child<QStackedWidget>(d, "panels")->currentWidget()->objectName(); }

    // A row of the sale's template: code, name, three columns not read, price, one more not
    // read, quantity.
    static QVariantList row(const QVariant& code, const QVariant& name, const QVariant& price, const QVariant& qty)
    {
        // The eight values line up with the eight captions asserted in the first test; the unread
        // seventh column gets a fixed text.
        return {code, name, Empty, Empty, Empty, price, s("备注"), qty};
    }
    // Reads the header row from the shipped template, so a workbook built here carries the
    // captions the importer expects.
    static QVariantList templateCaptions()
    {
        const WorkbookSheet t = readImportSheet(QDir(TF_TEMPLATE_DIR).filePath("商品销售单模板.xlsx"));
        QVariantList out;
        for (const QString& c : t.captions)
            out << c;
        return out;
    }
    // A saved purchase receipt of the seeded supplier with its lines.
    void savedReceipt(const QString& n, const QString& date, const QString& note)
    {
        // j_yfje 40 and j_sfje 30 leave 10 unpaid, which the picker shows as ￥10.00 in its wfje
        // column.
        db().execSql("insert into jxc_jhd (j_sn,ghs_sn,ck_sn,j_jhrq,j_yfje,j_sfje,u_sn,j_note,a_name,j_yhje,j_th,j_qk) "
                     "values (?,?,?,?,40,30,?,?,'admin',0,0,0)",
                     {n, Supplier, MainWh, date, Handler, note});
    }
};

} // namespace

TEST_F(SaleImportTest, AFilledTemplateStagesEveryRowAndTakesStatusZeroOnly)
{
    // Eight captions, one for each value that row() produces.
    const QVariantList captions = templateCaptions();
    ASSERT_EQ(captions.size(), 8);
    const QString path = file("销售.xls");
    // Five data rows; the status and note lists checked below follow them in this order.
    ASSERT_TRUE(testxls::writeXls(path, "销售",
                                  {captions,
                                   row(G1, s("测试影碟"), 15.0, 2.0),
                                   row(s("99999999"), s("无此片"), 5.0, 1.0),   // a warning only: not imported
                                   row(G2, s("测试唱片"), Empty, 1.0),
                                   row(G2, s("测试唱片"), 9.0, 1.5),
                                   row(G2, s("别的名字"), 9.0, 1.0)}));
    TF_Spxs* w = openSale();
    EXPECT_FALSE(child<QWidget>(w, "btnInOut")->isVisible());
    // Two queued file choices: one for btnOpen and one for the F2 re-read later in the run.
    ui->chooseFile(path);
    ui->chooseFile(path);
    ui->onDialog([&](QDialog* d) -> int {
        EXPECT_EQ(d->objectName(), "TF_Spxs_Import");
        EXPECT_EQ(d->windowTitle(), "销售单数据导入");
        auto* wizard = qobject_cast<DocImportWizard*>(d);
        click(d, "btnOpen");
        // total counts the data rows read; failed counts every row not at status 0, here 4 of 5.
        EXPECT_EQ(wizard->total(), 5);
        EXPECT_EQ(wizard->failed(), 4);
        // N goes on whatever modifier is held.
        QTest::keyClick(d, Qt::Key_N, Qt::ControlModifier);
        EXPECT_EQ(step(d), "panelStep2");
        TFGrid* g = wizard->grid();
        EXPECT_EQ(g->rowCount(), 5);
        QStringList statuses, notes;
        for (int r = 0; r < g->rowCount(); ++r) {
            statuses << g->value(r, "ghs_sn").toString();
            notes << g->displayText(r, "ts_note");
        }
        // ghs_sn holds each staged row's status: 0 imports, 1 is a warning (an unknown code, or a
        // name that disagrees with the code), and 2 is an error (a blank price, or the fractional
        // quantity 1.5). Only status 0 is taken.
        EXPECT_EQ(statuses, QStringList({"0", "1", "2", "2", "1"}));
        EXPECT_EQ(notes, QStringList({"可顺利导入", "商品名称和编号不一致", "单价不能为空", "数量必须为整数",
                                      "商品名称和编号不一致"}));
        const auto image = [](const QIcon& icon) { return icon.pixmap(16, 16).toImage(); };
        // A status-1 row shows the style's standard warning icon, compared here as 16x16 images.
        EXPECT_EQ(image(wizard->statusIcon(1)), image(d->style()->standardIcon(QStyle::SP_MessageBoxWarning)));
        EXPECT_FALSE(g->view()->verticalHeader()->isVisibleTo(g));   // no row numbers here
        // P starts the run over; N shows the staged rows even with "下一步" disabled.
        QTest::keyClick(d, Qt::Key_P);
        EXPECT_EQ(step(d), "panelStep1");
        EXPECT_FALSE(child(d, "btnNext3")->isEnabled());
        QTest::keyClick(d, Qt::Key_N);
        EXPECT_EQ(step(d), "panelStep2");
        // After going back with P, F5 refuses with the no-data message until the file is read
        // again.
        QTest::keyClick(d, Qt::Key_F5);
        EXPECT_EQ(ui->lastText("info"), "模板中没有数据，不能进行导入操作！");
        // The second reading counts only itself.
        QTest::keyClick(d, Qt::Key_F2);
        // Re-reading with F2 reports 5 again rather than 10, so the counters restart on each read.
        EXPECT_EQ(wizard->total(), 5);
        QTest::keyClick(d, Qt::Key_F5);
        return d->result();
    });
    // The import action lives in the in/out menu; triggering it runs the dialog callback above.
    child<QAction>(w->inOutMenu(), "btnImport")->trigger();
    EXPECT_EQ(ui->unexpected(), 0);
    EXPECT_EQ(ui->lastText("info"), "导入完毕\r\n\r\n共5条记录\r\n\r\n成功导入1条\r\n\r\n失败4条");
    // Only the G1 row at 15 x 2 arrived, and 15 x 2 = 30 is its ls_zhje.
    EXPECT_EQ(lineTexts(w->number()), QStringList({G1 + "|15|2"}));
    EXPECT_EQ(scalar("select ls_zhje from jxc_lsxssp where gl_djh=?", {w->number()}), "30");
    EXPECT_EQ(scalar("select ls_dzl from jxc_lsxssp where gl_djh=?", {w->number()}), "1");
    // The staging table is emptied once the import ends.
    EXPECT_EQ(count("jxc_tempspxf"), 0);
    // The sale recomputed its totals.
    EXPECT_EQ(w->payableAmount(), Money(30));
    EXPECT_TRUE(child<QWidget>(w, "btnModi")->isVisible());
}

TEST_F(SaleImportTest, AnXlsxWithATextInANumberCellAndAFileWithoutItsSheet)
{
    const QString path = file("今日销售.xlsx");
    // The rows are: a price as text, a quantity as text, a quantity of 0, a price of -9, and one
    // row with no fault at 9.5 x 3.
    ASSERT_TRUE(testxlsx::writeXlsx(path, "今日销售",
                                    {templateCaptions(), row(G1, s("测试影碟"), s("十五"), 1.0),
                                     row(G1, s("测试影碟"), 15.0, s("三")), row(G2, s("测试唱片"), 9.0, 0.0),
                                     row(G2, s("测试唱片"), -9.0, 1.0), row(G2, s("测试唱片"), 9.5, 3.0)}));
    const QString noSheet = file("销售单.xlsx");
    ASSERT_TRUE(testxlsx::writeXlsx(noSheet, "Sheet1", {templateCaptions(), row(G1, s("测试影碟"), 15.0, 1.0)}));
    TF_Spxs* w = openSale();
    // The sheet-less workbook is chosen first and refused; the second btnOpen reads path.
    ui->chooseFile(noSheet);
    ui->chooseFile(path);
    ui->onDialog([&](QDialog* d) -> int {
        click(d, "btnOpen");
        // The workbook whose only sheet is Sheet1 gets this refusal and stages nothing.
        EXPECT_EQ(ui->lastText("info"), "您没有安装Excel或导入文件不是Excel，不能进行导入操作！");
        EXPECT_EQ(count("jxc_tempspxf"), 0);
        click(d, "btnOpen");
        // btnNext3 moves on to the staged rows; the notes follow the five rows in order.
        click(d, "btnNext3");
        TFGrid* g = qobject_cast<DocImportWizard*>(d)->grid();
        QStringList notes;
        for (int r = 0; r < g->rowCount(); ++r)
            notes << g->displayText(r, "ts_note");
        EXPECT_EQ(notes, QStringList({"单价必须为数字", "数量必须为数字", "数量不能为零或负数", "单价不能为零或负数",
                                      "可顺利导入"}));
        click(d, "btnImport");
        return d->result();
    });
    child<QAction>(w->inOutMenu(), "btnImport")->trigger();
    EXPECT_EQ(ui->lastText("info"), "导入完毕\r\n\r\n共5条记录\r\n\r\n成功导入1条\r\n\r\n失败4条");
    EXPECT_EQ(lineTexts(w->number()), QStringList({G2 + "|9.5|3"}));
    // 9.5 x 3 = 28.5, from the only line taken.
    EXPECT_EQ(w->payableAmount(), m("28.5"));
}

TEST_F(SaleImportTest, AReceiptsLinesComeIntoTheSaleAtTheSalePrices)
{
    // Two receipts: the older one holds G2 only; the newer one holds G1, a discount line at -2,
    // and G2.
    savedReceipt("CJ260301010001", "2026-03-01", "老单");
    receiptLine("CJ260301010001", G2, Money(4), Money(5));
    savedReceipt("CJ260310010001", "2026-03-10", "新单");
    receiptLine("CJ260310010001", G1, Money(8), Money(3));
    receiptLine("CJ260310010001", DiscountGoodsSn, Money(-2), Money(1));
    receiptLine("CJ260310010001", G2, Money(4), Money(2));

    TF_Spxs* w = openSale();
    // One line is already on the sale; imported lines go after it.
    addLine(w, G2, Money(9), Money(1));
    // Cancelled: nothing comes.
    ui->onDialog([&](QDialog* d) -> int {
        EXPECT_EQ(d->windowTitle(), "选择要导入到当前销售单的采购进货单据");
        // HandoffDocKind reads spxs while the picker is open.
        EXPECT_EQ(HandoffDocKind, "spxs");
        click(d, "btnCancel");
        return d->result();
    });
    child<QAction>(w->inOutMenu(), "btnJhd")->trigger();
    EXPECT_EQ(lines(w->number()), 1);

    ui->onDialog([&](QDialog* d) -> int {
        auto* c = qobject_cast<TF_Spxs_Cgd_Import*>(d);
        TFGrid* g = c->grid();
        EXPECT_EQ(g->rowCount(), 2);
        if (g->rowCount() != 2)
            return QDialog::Rejected;
        // Receipts are listed newest first, so the first shown row is the later receipt.
        EXPECT_EQ(g->value(g->shownRows().first(), "j_sn").toString(), "CJ260310010001");   // newest first
        EXPECT_EQ(g->footerText("ghs_name"), "单据数：");
        // The j_jhrq footer carries the number of receipts listed.
        EXPECT_EQ(g->footerText("j_jhrq"), "2");
        // wfje is j_yfje 40 minus j_sfje 30.
        EXPECT_EQ(g->displayText(0, "wfje"), "￥10.00");
        // The search filters by number, supplier, short code, handler or operator.
        type(d, "tkey", "0301");
        QTest::keyClick(d, Qt::Key_F2);
        EXPECT_EQ(g->rowCount(), 1);
        // A blank key with btnCx brings back both receipts.
        type(d, "tkey", " ");
        click(d, "btnCx");
        EXPECT_EQ(g->rowCount(), 2);
        g->setCurrentRow(g->shownRows().first());
        // F5 takes the current receipt, the newer one.
        QTest::keyClick(d, Qt::Key_F5);
        return d->result();
    });
    child<QAction>(w->inOutMenu(), "btnJhd")->trigger();
    EXPECT_EQ(ui->unexpected(), 0);
    // The discount line stays behind; the goods come at today's sale prices.
    EXPECT_EQ(lineTexts(w->number()), QStringList({G2 + "|9|1", G1 + "|15|3", G2 + "|9|2"}));
    EXPECT_EQ(scalar("select a_name from jxc_lsxssp where gl_djh=? and g_sn=?", {w->number(), G1}), "录入员");
    EXPECT_EQ(w->payableAmount(), Money(72));
    EXPECT_TRUE(child<QWidget>(w, "btnModi")->isVisible());
    // Q_Jhd is closed once the picker is done.
    EXPECT_EQ(F_DataModule->query("Q_Jhd").isActive(), false);
}
