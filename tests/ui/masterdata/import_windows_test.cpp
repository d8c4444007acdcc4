/*
 * Drives the goods, customer and supplier import wizards end to end against workbooks written into
 * the program's directory, then checks the messages shown, the staged rows in jxc_importdata and
 * the tables the import fills. Each test first queues files with ui->chooseFile, and each click on
 * btnOpen in the dialog reads the next one in that order. It then registers an onDialog callback
 * that steps through the panels, and only then shows the window through WindowRegistry, which runs
 * the callback as the dialog. The fixture adds one goods class under the root and offers helpers
 * that name the current panel, read a label and list one staged column.
 */
#include "testpaths.h"
#include "ui/blocks/goodsclasstree.h"
#include "ui/masterdata/khgl_import.h"
#include "ui/masterdata/spxxgl_import.h"
#include "ui/widgets/grid.h"
#include "progresswatch.h"
#include "windowtest.h"
#include "xlswrite.h"
#include "xlsxwrite.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QStackedWidget>
#include <QTreeView>

namespace {

// Wraps a UTF-8 literal as a QString QVariant, so that one row's cell list can mix text with plain
// numbers such as 15.0.
QVariant s(const char* text) { return QString::fromUtf8(text); }
// A default QVariant, written as an empty cell.
const QVariant Empty;

class ImportWindowTest : public WindowTest {
protected:
    void SetUp() override
    {
        WindowTest::SetUp();
        // A class under the root (gc_pid 1) with no children, so the class panel has a leaf to
        // preselect; goods imported into it carry gc_sn '1001', which the first test checks.
        db().execSql("insert into jxc_goodsclass (gc_name,gc_pid,gc_cid,gc_sn) values ('影视',1,3,'1001')");
    }
    QString file(const QString& name) { return QDir(program().dir()).filePath(name); }
    // Returns the objectName of the current page of the "panels" stack, so steps are asserted by
    // page name.
    static QString panel(QDialog* d) { return child<QStackedWidget>(d, "panels")->currentWidget()->objectName(); }
    static QString label(QDialog* d, const QString& name) { return child<QLabel>(d, name)->text(); }
    // Returns one column of jxc_importdata in id order, which follows the staged rows in sheet
    // order; the column name is spliced into the SQL, so only fixed names are passed.
    QStringList column(const QString& c)
    {
        QStringList out;
        for (const QVariantMap& r : db().selectRows("select " + c + " from jxc_importdata order by id"))
            out << r.value(c).toString();
        return out;
    }
};

} // namespace

TEST_F(ImportWindowTest, GoodsFromAnXlsFileThroughTheFourPanels)
{
    const QString path = file("新片.xls");
    // A header row and three goods: E2 has text in its price cell and should fail, and E3 is
    // deselected before the import.
    ASSERT_TRUE(testxls::writeXls(path, "新片",
                                  {{s("商品编号"), s("商品名称"), s("单位"), s("售价"), s("导演")},
                                   {s("E1"), s("甲片"), s("盒"), 15.0, s("新导演")},
                                   {s("E2"), s("乙片"), s("盒"), s("贵"), Empty},
                                   {s("E3"), s("丙片"), s("盒"), 12.0, Empty}}));
    ui->chooseFile(path);
    // The callback stands in for the dialog's modal run, and its return value becomes the dialog's
    // result.
    ui->onDialog([&](QDialog* d) -> int {
        EXPECT_EQ(d->windowTitle(), "导入商品信息");
        EXPECT_EQ(panel(d), "panelIntro");
        click(d, "btnStart");
        // The first class without classes below it is taken.
        EXPECT_EQ(panel(d), "panelClass");
        EXPECT_EQ(label(d, "leibie"), "影视");
        click(d, "btnNext2");
        EXPECT_EQ(panel(d), "panelFields");
        EXPECT_EQ(label(d, "lblFields"), "第二步：请选择要导入的字段");
        // Next stays disabled until a workbook has been opened.
        EXPECT_FALSE(child(d, "btnNext3")->isEnabled());
        click(d, "btnOpen");
        EXPECT_EQ(label(d, "lblFields"), "请选择要导入的字段（共5个字段）");
        EXPECT_TRUE(child(d, "btnNext3")->isEnabled());

        // "售价" is not in the caption table; the operator maps it to "商品售价".
        auto* w = qobject_cast<TF_Spxxgl_Import*>(d);
        TFGrid* g = w->mappingGrid();
        EXPECT_EQ(g->rowCount(), 5);
        EXPECT_EQ(g->displayText(0, "i_fieldname"), "商品编号");
        // Row index 3 is the 售价 column, which gets no field name because its caption is not
        // recognised.
        EXPECT_EQ(g->displayText(3, "i_fieldname"), "");
        g->setCurrentRow(3);
        auto* field = child<QComboBox>(d, "cboField");
        // The field combo stays disabled until the current mapping row is toggled on.
        EXPECT_FALSE(field->isEnabled());
        w->toggleMappingRow(3);
        EXPECT_TRUE(field->isEnabled());
        const int sale = field->findText("商品售价");
        EXPECT_GE(sale, 0);
        field->setCurrentIndex(sale);
        // setCurrentIndex alone does not emit activated, which Qt raises only on user interaction,
        // so the signal is emitted by hand to apply the mapping.
        Q_EMIT field->activated(sale);
        EXPECT_EQ(g->displayText(3, "i_fieldname"), "商品售价");

        child<QCheckBox>(d, "chkAutoBH")->setChecked(false);
        click(d, "btnNext3");
        EXPECT_EQ(panel(d), "panelData");
        EXPECT_EQ(label(d, "lblData"), "选择要导入的 商品资料（共3条记录）");
        // Index 2 is zero-based, which is E3.
        w->toggleStagedRow(2);   // the third row is not imported
        click(d, "btnImport");
        click(d, "btnCancel4");
        return d->result();
    });
    WindowRegistry::instance().show("TF_Spxxgl_Import");
    EXPECT_EQ(ui->unexpected(), 0);
    // 3 rows = 1 success (E1) + 1 failure (E2, non-numeric price) + 1 cancelled (E3, deselected);
    // the cancelled row keeps an empty status.
    EXPECT_EQ(ui->lastText("info"), "导入完毕\r\n\r\n共3条记录\r\n\r\n成功导入1条\r\n\r\n失败1条\r\n\r\n取消导入1条");
    EXPECT_EQ(column("id_status"), QStringList({"导入成功", "导入失败,商品售价必须为数字!", ""}));
    EXPECT_EQ(scalar("select g_sj from jxc_goods where g_sn='E1'"), "15");
    EXPECT_EQ(scalar("select gc_sn from jxc_goods where g_sn='E1'"), "1001");
    // The value in the 导演 column ends up as one jxc_color row.
    EXPECT_EQ(count("jxc_color", "color_name='新导演'"), 1);
    EXPECT_EQ(count("jxc_goods", "g_sn in ('E2','E3')"), 0);
}

TEST_F(ImportWindowTest, AFileThatIsNoWorkbookChangesNothing)
{
    const QString good = file("客户.xlsx");
    ASSERT_TRUE(testxlsx::writeXlsx(good, "客户", {{s("客户名称"), s("联系人")}, {s("甲"), s("乙")}}));
    const QString text = file("客户名单.xls");
    QFile f(text);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    // Tab-separated text saved under an .xls name, so the extension alone does not make it a
    // workbook.
    f.write("客户名称\t联系人\n甲\t乙\n");
    f.close();
    const QString noSheet = file("客户资料.xlsx");   // its only sheet is not named like the file
    ASSERT_TRUE(testxlsx::writeXlsx(noSheet, "Sheet1", {{s("客户名称")}, {s("丙")}}));

    ui->chooseFile(good);
    ui->chooseFile(text);
    ui->chooseFile(noSheet);
    ui->onDialog([&](QDialog* d) -> int {
        // The customer wizard opens directly on the fields panel, with no intro or class step.
        EXPECT_EQ(panel(d), "panelFields");
        EXPECT_FALSE(child(d, "btnNext3")->isEnabled());
        click(d, "btnOpen");
        EXPECT_EQ(label(d, "lblFields"), "请选择要导入的字段（共2个字段）");
        click(d, "btnOpen");
        EXPECT_EQ(ui->lastText("info"), "您没有安装Excel或导入文件不是Excel，不能进行导入操作！");
        click(d, "btnOpen");
        // Exactly two messages: one for each rejected file, none for the good one.
        EXPECT_EQ(ui->texts("info").size(), 2);
        EXPECT_EQ(ui->lastText("info"), "您没有安装Excel或导入文件不是Excel，不能进行导入操作！");
        // The mapping of the good file stays, and the window still reads it.
        EXPECT_EQ(label(d, "lblFields"), "请选择要导入的字段（共2个字段）");
        // A rejected open leaves the earlier workbook in place as the one the window reads.
        EXPECT_EQ(qobject_cast<ImportWizard*>(d)->workbookPath(), good);
        click(d, "btnCancel3");
        return d->result();
    });
    WindowRegistry::instance().show("TF_Khgl_Import");
    // After cancelling, nothing is staged, and the customer table keeps its single existing row.
    EXPECT_EQ(count("jxc_importchk"), 2);
    EXPECT_EQ(count("jxc_importdata"), 0);
    EXPECT_EQ(count("jxc_khxx"), 1);
}

// A workbook whose sheet inflates beyond what an import can hold, and one whose only
// customer sits beside a cell at XFD1048576: the first gets the import's refusal, the
// second imports its one customer.
TEST_F(ImportWindowTest, HugeAndFarAwayWorkbooks)
{
    const QString bomb = file("膨胀.xlsx");
    // The size argument of 129 MiB makes the sheet inflate far beyond its header row.
    ASSERT_TRUE(testxlsx::writeRawXlsx(bomb, "膨胀", "<row r=\"1\">" + testxlsx::textCell("A1", "客户名称") + "</row>",
                                       {}, qint64(129) * 1024 * 1024));
    const QString far = file("远方.xlsx");
    // XFD1048576 is the last cell of an xlsx sheet: column 16384, row 1048576.
    ASSERT_TRUE(testxlsx::writeRawXlsx(far, "远方",
                                       "<row r=\"1\">" + testxlsx::textCell("A1", "客户名称") + "</row><row r=\"2\">" +
                                           testxlsx::textCell("A2", "远方客户") + "</row><row r=\"1048576\">" +
                                           testxlsx::numberCell("XFD1048576", "1") + "</row>"));
    ui->chooseFile(bomb);
    ui->chooseFile(far);
    ui->onDialog([&](QDialog* d) -> int {
        click(d, "btnOpen");
        EXPECT_EQ(ui->lastText("info"), "您没有安装Excel或导入文件不是Excel，不能进行导入操作！");
        EXPECT_FALSE(child(d, "btnNext3")->isEnabled());
        click(d, "btnOpen");
        // The field count reaches the furthest column used (XFD = 16384), though only A1 has a
        // caption.
        EXPECT_EQ(label(d, "lblFields"), "请选择要导入的字段（共16384个字段）");
        click(d, "btnNext3");
        // Only the A2 customer counts as a record.
        EXPECT_EQ(label(d, "lblData"), "选择要导入的 客户资料（共1条记录）");
        click(d, "btnImport");
        click(d, "btnCancel4");
        return d->result();
    });
    WindowRegistry::instance().show("TF_Khgl_Import");
    EXPECT_EQ(ui->lastText("info"), "导入完毕\r\n\r\n共1条记录\r\n\r\n成功导入1条\r\n\r\n失败0条\r\n\r\n取消导入0条");
    EXPECT_EQ(count("jxc_khxx", "kh_name='远方客户'"), 1);
}

// A big import shows how far it has come while the rows go in, and the one transaction
// is written whole.
TEST_F(ImportWindowTest, ABigImportShowsItsProgress)
{
    // A header plus 1500 customers whose regions cycle through three values (i % 3).
    QList<QVariantList> rows = {{s("客户名称"), s("所属地区")}};
    for (int i = 0; i < 1500; ++i)
        rows.append({QString("批量客户%1").arg(i), QString("地区%1").arg(i % 3)});
    const QString path = file("批量客户.xlsx");
    ASSERT_TRUE(testxlsx::writeXlsx(path, "批量客户", rows));
    ui->chooseFile(path);
    ui->onDialog([&](QDialog* d) -> int {
        click(d, "btnOpen");
        click(d, "btnNext3");
        // Checks the widget named importProgress while the click on btnImport is being processed.
        expectProgressWhileClicked(d, "btnImport", "importProgress");
        click(d, "btnCancel4");
        return d->result();
    });
    WindowRegistry::instance().show("TF_Khgl_Import");
    EXPECT_EQ(ui->lastText("info"), "导入完毕\r\n\r\n共1500条记录\r\n\r\n成功导入1500条\r\n\r\n失败0条\r\n\r\n取消导入0条");
    // All 1500 rows are present, so the single transaction was committed in full.
    EXPECT_EQ(count("jxc_khxx", "kh_name like '批量客户%'"), 1500);
}

TEST_F(ImportWindowTest, CustomersAndSuppliersInTwoPanels)
{
    const QString customers = file("客户.xlsx");
    ASSERT_TRUE(testxlsx::writeXlsx(customers, "客户",
                                    {{s("客户名称"), s("客户类型"), s("所属地区")},
                                     {s("星光影城"), s("影院"), s("华东")},
                                     {s("普通客户"), Empty, Empty}}));
    const QString suppliers = file("供货商.xls");
    ASSERT_TRUE(testxls::writeXls(suppliers, "供货商", {{s("供货商名称"), s("联系人")}, {s("华纳音像"), s("赵六")}}));

    // Queues the file and the dialog callback before showing the window; the callback captures
    // caption by reference, which holds because show runs it before the lambda returns.
    auto runImport = [&](const QString& window, const QString& path, const QString& caption) {
        ui->chooseFile(path);
        ui->onDialog([&](QDialog* d) -> int {
            click(d, "btnOpen");
            click(d, "btnNext3");
            EXPECT_EQ(label(d, "lblData"), caption);
            click(d, "btnImport");
            click(d, "btnCancel4");
            return d->result();
        });
        WindowRegistry::instance().show(window);
    };
    runImport("TF_Khgl_Import", customers, "选择要导入的 客户资料（共2条记录）");
    // Of the two customers, only the one with a type and region imports.
    EXPECT_EQ(ui->lastText("info"), "导入完毕\r\n\r\n共2条记录\r\n\r\n成功导入1条\r\n\r\n失败1条\r\n\r\n取消导入0条");
    EXPECT_EQ(count("jxc_khxx", "kh_name='星光影城' and kt_name='影院' and z_name='华东'"), 1);
    // The type 影院, new to jxc_khtype, is added as a non-default type.
    EXPECT_EQ(count("jxc_khtype", "kt_name='影院' and kt_default=0"), 1);

    // Suppliers come from an .xls workbook rather than an .xlsx one.
    runImport("TF_Ghsgl_Import", suppliers, "选择要导入的 供货商资料（共1条记录）");
    EXPECT_EQ(ui->lastText("info"), "导入完毕\r\n\r\n共1条记录\r\n\r\n成功导入1条\r\n\r\n失败0条\r\n\r\n取消导入0条");
    EXPECT_EQ(count("jxc_ghsxx", "ghs_name='华纳音像' and ghs_lxr='赵六'"), 1);
    EXPECT_EQ(ui->unexpected(), 0);
}

TEST_F(ImportWindowTest, SelectAllAndNothingToImport)
{
    const QString path = file("客户.xlsx");
    ASSERT_TRUE(testxlsx::writeXlsx(path, "客户", {{s("客户名称")}, {s("甲")}, {s("乙")}}));
    const QString empty = file("空表.xlsx");
    ASSERT_TRUE(testxlsx::writeXlsx(empty, "空表", {{s("客户名称")}}));
    ui->chooseFile(path);
    ui->chooseFile(empty);
    ui->onDialog([&](QDialog* d) -> int {
        click(d, "btnOpen");
        click(d, "btnNext3");
        auto* all = child<QCheckBox>(d, "chkAll");
        all->click();   // cleared: nothing selected, "导入" disabled
        EXPECT_FALSE(child(d, "btnImport")->isEnabled());
        // The selection is stored in the id_sele column, so the database is checked directly.
        EXPECT_EQ(count("jxc_importdata", "id_sele<>0"), 0);
        all->click();
        EXPECT_TRUE(child(d, "btnImport")->isEnabled());
        EXPECT_EQ(count("jxc_importdata", "id_sele<>0"), 2);
        // A sheet without rows stages nothing.
        click(d, "btnPrev4");
        // Back on the fields panel, this open reads the second queued file, the sheet that has
        // only a header.
        click(d, "btnOpen");
        click(d, "btnNext3");
        EXPECT_EQ(label(d, "lblData"), "选择要导入的 客户资料（共0条记录）");
        click(d, "btnImport");
        // With zero staged rows, the import refuses instead of reporting a summary.
        EXPECT_EQ(ui->lastText("info"), "模板中没有数据，不能进行导入操作！");
        click(d, "btnCancel4");
        return d->result();
    });
    WindowRegistry::instance().show("TF_Khgl_Import");
    // The filled sheet was never imported, so the customer table still has one row.
    EXPECT_EQ(count("jxc_khxx"), 1);
}

TEST_F(ImportWindowTest, TemplateLinkOpensTheTemplateBesideTheProgram)
{
    // Only the goods and supplier templates are copied, so the customer template is missing on
    // purpose.
    QDir(program().dir()).mkpath("模板文件");
    for (const char* name : {"商品信息模板.xlsx", "供货商模板.xlsx"})
        ASSERT_TRUE(QFile::copy(QDir(TF_TEMPLATE_DIR).filePath(QString::fromUtf8(name)),
                                QDir(program().dir()).filePath(QStringLiteral("模板文件/") + QString::fromUtf8(name))));
    auto* goods = WindowRegistry::instance().get<TF_Spxxgl_Import>("TF_Spxxgl_Import");
    goods->openTemplate();
    // The template is opened by its local-file URL, which the ui records under "url".
    EXPECT_EQ(ui->lastText("url"),
              QUrl::fromLocalFile(QDir(program().dir()).filePath("模板文件/商品信息模板.xlsx")).toString());
    auto* customers = WindowRegistry::instance().get<TF_Khgl_Import>("TF_Khgl_Import");
    customers->openTemplate();   // not copied: reported, nothing opened
    EXPECT_EQ(ui->lastText("info"), "找不到模板文件：客户模板.xlsx");
    // The missing template added no second URL.
    EXPECT_EQ(ui->texts("url").size(), 1);
}

TEST_F(ImportWindowTest, TheRootIsNoClassToImportInto)
{
    // Only the root "所有类别" is left: nothing is taken and the class step goes no further.
    db().execSql("delete from jxc_goodsclass where gc_pid<>0");
    ui->onDialog([&](QDialog* d) -> int {
        click(d, "btnStart");
        EXPECT_EQ(panel(d), "panelClass");
        EXPECT_EQ(label(d, "leibie"), "");
        EXPECT_FALSE(child(d, "btnNext2")->isEnabled());
        auto* tree = d->findChild<GoodsClassTree*>();
        // Node 0 is the root; selecting it does not emit clicked, so the signal is raised by hand
        // to run the window's click handling.
        tree->selectNodeAt(0);
        Q_EMIT tree->view()->clicked(tree->view()->currentIndex());
        // Even clicked, the root neither enables Next nor fills the class label.
        EXPECT_FALSE(child(d, "btnNext2")->isEnabled());
        EXPECT_EQ(label(d, "leibie"), "");
        click(d, "btnCancel2");
        return d->result();
    });
    WindowRegistry::instance().show("TF_Spxxgl_Import");
    // No unexpected prompt appeared while the class step stalled and was cancelled.
    EXPECT_EQ(ui->unexpected(), 0);
}
