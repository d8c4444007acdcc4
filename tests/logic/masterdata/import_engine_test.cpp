/*
 * Drives the spreadsheet import end to end. Each test writes a workbook in .xlsx or .xls form,
 * reads it back, maps captions to fields, stages the rows into jxc_importdata and runs the import.
 * It then checks the goods, customers or suppliers written, and the status text and image code
 * left on each staged row. The calls must come in order: startImportMapping fills jxc_importchk,
 * readImportMapping turns that into an ImportMapping, stageImportRows needs the mapping, and
 * runImport works only on staged rows. The memory test reruns one disabled test in a child process
 * under an address-space limit.
 */
#include "testpaths.h"
#include "logic/core/appstate.h"
#include "logic/core/lookups.h"
#include "logic/masterdata/import_engine.h"
#include "logic/purchasing/purchase_import.h"
#include "logic/sales/sale_import.h"
#include "logic/base/workbook.h"
#include "testdb.h"
#include "xlswrite.h"
#include "xlsxwrite.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <gtest/gtest.h>
#include <sys/resource.h>

namespace {

// Wraps a UTF-8 literal as a text cell; Empty is a null QVariant that stands for a blank cell.
QVariant s(const char* text) { return QString::fromUtf8(text); }
const QVariant Empty;

// Which writer produces the workbook, so the same rows can be read back through either format.
enum class Form { Xlsx, Xls };

class ImportEngineTest : public DbTest {
protected:
    void SetUp() override
    {
        // Base setup first, then class id 3 with code 1001 under the root, the class every
        // GoodsImport here names.
        DbTest::SetUp();
        // A class under the root: node id 3, code "1001".
        db().execSql("insert into jxc_goodsclass (gc_name,gc_pid,gc_cid,gc_sn) values ('影视',1,3,'1001')");
    }

    // Writes the rows (captions first) into a workbook named like its sheet and reads it back.
    WorkbookSheet sheet(const QString& name, const QList<QVariantList>& rows, Form form = Form::Xlsx)
    {
        // The file is named after its sheet and written to the program directory with its form's
        // extension; a writer failure is reported, but the read still runs.
        const QString path = QDir(program().dir()).filePath(name + (form == Form::Xls ? ".xls" : ".xlsx"));
        const bool ok = form == Form::Xls ? testxls::writeXls(path, name, rows) : testxlsx::writeXlsx(path, name, rows);
        EXPECT_TRUE(ok);
        return readImportSheet(path);
    }

    // Fills jxc_importchk from the captions and reads the resulting mapping back in one step.
    ImportMapping map(const WorkbookSheet& sh, const QString& table)
    {
        startImportMapping(db(), sh, table);
        return readImportMapping(db(), sh);
    }

    // Returns one staged column for every row, in staging order, as text.
    QStringList staged(const QString& column)
    {
        QStringList out;
        for (const QVariantMap& r : db().selectRows("select " + column + " from jxc_importdata order by id"))
            out << r.value(column).toString();
        return out;
    }

    // Returns the goods row by number, or an empty map when none exists, which tests use to prove
    // that a row failed.
    QVariantMap goods(const QString& sn)
    {
        const auto rows = db().selectRows("select * from jxc_goods where g_sn=?", {sn});
        return rows.isEmpty() ? QVariantMap() : rows.first();
    }
};

// Runs the goods import test once for each workbook form.
class GoodsImportForms : public ImportEngineTest, public ::testing::WithParamInterface<Form> {};

} // namespace

// Mapped and unmapped columns, a bad price cell, an existing number, a row left out,
// new units and directors, from an .xlsx and from an .xls.
TEST_P(GoodsImportForms, ImportsMappedColumnsAndFailsRowsWithTheirReason)
{
    // An existing goods A004 makes the fifth data row fail on its number.
    db().execSql("insert into jxc_goods (g_sn,g_name,g_dzll) values ('A004','旧片',1)");
    const WorkbookSheet sh = sheet("商品资料",
        {{s("商品编号"), s("商品名称"), s("单位"), s("导演"), s("售价"), s("商品进价"), s("商品售价"), s("最低库存"), s("备注"), s("主演主唱")},
         {s("A001"), s("英雄"), s("盒"), s("张艺谋"), 99.0, 20.0, 30.0, 5.0, s(" 首版 "), s("李连杰")},
         {s("A002"), s("无间道"), s("碟"), s("刘伟强"), Empty, s("abc"), 10.0, Empty, Empty, Empty},
         {Empty, s("没有编号"), s("盒"), Empty, Empty, Empty, Empty, Empty, Empty, Empty},
         {s("A003"), s(" 卧虎藏龙 "), s("碟"), s("刘伟强"), Empty, s("12.5"), Empty, Empty, Empty, Empty},
         {s("A004"), s("重号"), s("盒"), Empty, Empty, Empty, Empty, Empty, Empty, Empty},
         {s("A005"), s("花样年华"), s("  "), Empty, Empty, Empty, Empty, Empty, Empty, Empty},
         {s("A006"), s("大红灯笼"), s("盒"), Empty, Empty, Empty, Empty, 2.5, Empty, Empty}},
        GetParam());

    // One jxc_importchk row is made per caption, so ten.
    ASSERT_EQ(startImportMapping(db(), sh, "jxc_goods"), 10);
    // "售价" is not in the caption table: listed, not taken.
    const auto chk = db().selectRows("select i_fieldid,i_excelfield,i_sele,i_image from jxc_importchk order by id");
    ASSERT_EQ(chk.size(), 10);
    EXPECT_EQ(chk[4]["i_excelfield"].toString(), "售价");
    EXPECT_EQ(chk[4]["i_fieldid"].toString(), "");
    EXPECT_FALSE(bitIsSet(chk[4]["i_sele"]));
    EXPECT_EQ(chk[6]["i_fieldid"].toString(), "g_sj");
    EXPECT_TRUE(bitIsSet(chk[6]["i_sele"]));
    const ImportMapping mapping = readImportMapping(db(), sh);

    // Every imported goods goes into class id 3, code 1001; with both flags off, the numbers come
    // from the sheet.
    GoodsImport kind({3, "1001", false, false});
    // The row without a number is not staged, so seven data rows give six; the last argument marks
    // each staged row as selected.
    EXPECT_EQ(stageImportRows(db(), sh, mapping, kind, true), 6);
    // The staged text is the number in brackets followed by the name, with the name not yet
    // trimmed.
    EXPECT_EQ(staged("id_exceldata"),
              QStringList({"[A001]英雄", "[A002]无间道", "[A003] 卧虎藏龙 ", "[A004]重号", "[A005]花样年华", "[A006]大红灯笼"}));

    // Counts taken before the run let the checks below show that each new unit and director is
    // added once only.
    const int units = count("jxc_dw");
    const int directors = count("jxc_color");
    const ImportResult r = runImport(db(), sh, mapping, kind);
    EXPECT_EQ(r.handled, 6);
    EXPECT_EQ(r.imported, 2);
    EXPECT_EQ(r.failed(), 4);
    EXPECT_EQ(r.cancelled, 0);
    EXPECT_EQ(staged("id_status"), QStringList({"导入成功", "导入失败,商品进价必须为数字!", "导入成功",
                                                "导入失败,商品编号已经存在!", "导入失败,单位不能为空!",
                                                "导入失败,最低库存必须为整数!"}));
    // id_image is 2 for an imported row and 3 for a failed one.
    EXPECT_EQ(staged("id_image"), QStringList({"2", "3", "2", "3", "3", "3"}));

    // A001 shows the purchase price copied into the three derived price columns, the remark
    // trimmed, and the class and default supplier filled in. It also shows pinyin initials for the
    // name, director and performer, and the initial flags stored as false.
    const QVariantMap a = goods("A001");
    EXPECT_EQ(a["g_name"].toString(), "英雄");
    EXPECT_EQ(a["g_jm"].toString(), "YX");
    EXPECT_EQ(a["g_jj"].toDouble(), 20.0);
    EXPECT_EQ(a["g_scjj"].toDouble(), 20.0);
    EXPECT_EQ(a["g_cbj"].toDouble(), 20.0);
    EXPECT_EQ(a["g_pjjj"].toDouble(), 20.0);
    EXPECT_EQ(a["g_sj"].toDouble(), 30.0);   // from "商品售价", not the unmapped "售价"
    EXPECT_EQ(a["g_zdkc"].toInt(), 5);
    EXPECT_EQ(a["g_bz"].toString(), "首版");
    EXPECT_EQ(a["gc_cid"].toInt(), 3);
    EXPECT_EQ(a["gc_sn"].toString(), "1001");
    EXPECT_EQ(a["ghs_sn"].toString(), "100001");
    EXPECT_EQ(a["dw_name"].toString(), "盒");
    EXPECT_EQ(a["color_name"].toString(), "张艺谋");
    EXPECT_EQ(a["color_jm"].toString(), "ZYM");
    EXPECT_EQ(a["gg_name"].toString(), "李连杰");
    EXPECT_EQ(a["gg_jm"].toString(), "LLJ");
    EXPECT_EQ(a["g_dzll"].toDouble(), 1.0);
    EXPECT_EQ(a["g_kc"].toDouble(), 0.0);
    EXPECT_FALSE(bitIsSet(a["g_jy"]));
    EXPECT_FALSE(bitIsSet(a["g_tjsp"]));
    const QVariantMap c = goods("A003");
    EXPECT_EQ(c["g_name"].toString(), "卧虎藏龙");
    EXPECT_EQ(c["g_jj"].toDouble(), 12.5);
    EXPECT_EQ(c["g_sj"].toDouble(), 0.0);
    EXPECT_EQ(c["g_zdkc"].toInt(), 0);
    // Columns left empty or not mapped are stored as '', not NULL.
    EXPECT_FALSE(c["g_bz"].isNull());
    EXPECT_FALSE(c["gg_jm"].isNull());
    EXPECT_EQ(c["g_sptm"].toString(), "");
    EXPECT_FALSE(c["g_sptm"].isNull());
    // A002 failed on its non-numeric purchase price, so no goods row exists for it.
    EXPECT_TRUE(goods("A002").isEmpty());

    // The new unit and the new director are added once, with the next codes.
    EXPECT_EQ(count("jxc_dw"), units + 1);
    // The new unit 碟 takes the next unit code, although two rows named it.
    EXPECT_EQ(scalar("select dw_sn from jxc_dw where dw_name='碟'"), "100006");
    EXPECT_EQ(count("jxc_color"), directors + 1);
    const auto director = db().selectRows("select * from jxc_color where color_name='刘伟强'");
    ASSERT_EQ(director.size(), 1);
    EXPECT_EQ(director[0]["color_sn"].toString(), "100005");
    EXPECT_EQ(director[0]["color_jm"].toString(), "LWQ");
    EXPECT_EQ(director[0]["color_date"].toString(), "2026-03-15 10:30:00");
}

INSTANTIATE_TEST_SUITE_P(Forms, GoodsImportForms, ::testing::Values(Form::Xlsx, Form::Xls));

// The captions 编号 and 名称 match no field, so the test maps them by hand through the grid functions,
// each addressed by its jxc_importchk id.
TEST_F(ImportEngineTest, RemappingAColumnFromTheGrid)
{
    const WorkbookSheet sh = sheet("商品", {{s("编号"), s("名称"), s("单位"), s("售价")},
                                           {s("B1"), s("甲"), s("盒"), 18.0}});
    startImportMapping(db(), sh, "jxc_goods");
    auto ids = db().selectRows("select id from jxc_importchk order by id");
    setImportColumnField(db(), ids[0]["id"].toLongLong(), "g_sn");
    setImportColumnField(db(), ids[1]["id"].toLongLong(), "g_name");
    // A column must be taken and also given a field; here the column is taken first and then given
    // its field.
    setImportColumnTaken(db(), ids[3]["id"].toLongLong(), true);
    setImportColumnField(db(), ids[3]["id"].toLongLong(), "g_sj");
    // "单位" is mapped by its caption; clearing it removes the target.
    setImportColumnTaken(db(), ids[2]["id"].toLongLong(), false);
    // Only the cleared 单位 row is left with no field and not taken.
    EXPECT_EQ(scalar("select count(*) from jxc_importchk where i_fieldid='' and i_sele=0"), "1");

    ImportMapping m = readImportMapping(db(), sh);
    EXPECT_EQ(m.column("g_sn"), 0);
    EXPECT_EQ(m.column("g_sj"), 3);
    EXPECT_FALSE(m.isMapped("dw_name"));
    GoodsImport kind({3, "1001", false, false});
    stageImportRows(db(), sh, m, kind, true);
    // Without a unit column, the one row fails on the empty unit.
    EXPECT_EQ(runImport(db(), sh, m, kind).imported, 0);
    EXPECT_EQ(staged("id_status"), QStringList{"导入失败,单位不能为空!"});

    // Taking and mapping 单位 again, then staging afresh, lets the same row go in with its sale
    // price.
    setImportColumnTaken(db(), ids[2]["id"].toLongLong(), true);
    setImportColumnField(db(), ids[2]["id"].toLongLong(), "dw_name");
    m = readImportMapping(db(), sh);
    stageImportRows(db(), sh, m, kind, true);
    EXPECT_EQ(runImport(db(), sh, m, kind).imported, 1);
    EXPECT_EQ(goods("B1")["g_sj"].toDouble(), 18.0);
}

// Automatic numbering numbers the rows that go in; a failed row moves the later numbers
// down, a deselected row is cancelled; names may be kept unique.
TEST_F(ImportEngineTest, AutomaticNumbersAndSelectionAndUniqueNames)
{
    // An existing goods numbered 30000007 in class 3 makes the automatic numbers start at
    // 30000008.
    db().execSql("insert into jxc_goods (g_sn,g_name,gc_cid) values ('30000007','霸王别姬',3)");
    const WorkbookSheet sh = sheet("商品", {{s("商品名称"), s("单位")},
                                           {s("一"), s("盒")},
                                           {s("二"), Empty},
                                           {s("三"), s("盒")},
                                           {Empty, s("盒")},
                                           {s("霸王别姬"), s("盒")},
                                           {s("四"), s("盒")}});
    const ImportMapping m = map(sh, "jxc_goods");
    GoodsImport kind({3, "1001", true, true});
    // The row without a name is not staged, so six data rows give five.
    EXPECT_EQ(stageImportRows(db(), sh, m, kind, true), 5);
    // The staged grid numbers by sheet row, the empty-name row included.
    EXPECT_EQ(staged("id_exceldata"),
              QStringList({"[30000008]一", "[30000009]二", "[30000010]三", "[30000012]霸王别姬", "[30000013]四"}));
    const qint64 last = db().queryValue("select max(id) from jxc_importdata").toLongLong();
    // Deselecting the last staged row turns it into a cancelled row, with an empty status and
    // image 1.
    setStagedRowSelected(db(), last, false);

    const ImportResult r = runImport(db(), sh, m, kind);
    EXPECT_EQ(r.handled, 5);
    EXPECT_EQ(r.imported, 2);
    EXPECT_EQ(r.failed(), 2);
    EXPECT_EQ(r.cancelled, 1);
    // At import, numbers go only to rows that go in. 一 takes 30000008 and 二 fails on its unit, so
    // 三 takes 30000009 instead of its staged 30000010.
    EXPECT_EQ(goods("30000008")["g_name"].toString(), "一");
    EXPECT_EQ(goods("30000009")["g_name"].toString(), "三");
    EXPECT_EQ(staged("id_status"), QStringList({"导入成功", "导入失败,单位不能为空!", "导入成功",
                                                "导入失败,商品名称已经存在!", ""}));
    EXPECT_EQ(staged("id_image"), QStringList({"2", "3", "2", "3", "1"}));
}

// Empty rows in the middle, numbers stored as text and text stored as numbers, dates,
// a number twice in the sheet, cells too long or too large for their column.
TEST_F(ImportEngineTest, AwkwardCellsImportOrFailTheirRow)
{
    // A 200-character name, longer than both the 64-character column and the 128-character staged
    // text.
    const QString longName(200, QChar(u'片'));
    const WorkbookSheet sh = sheet("商品", {{s("商品编号"), s("商品名称"), s("单位"), s("商品进价"), s("商品售价"), s("备注")},
                                           {s("E1"), s("甲"), s("盒"), s(" 12.50 "), s("20"), QDate(2026, 3, 1)},
                                           {},
                                           {},
                                           {s("E1"), s("甲二"), s("盒"), Empty, Empty, Empty},
                                           {1002.0, s("乙"), s("盒"), Empty, Empty, Empty},
                                           {s("1003"), s("丙"), s("盒"), Empty, QDate(2026, 3, 2), Empty},
                                           {s("E4"), longName, s("盒"), Empty, Empty, Empty},
                                           {s("E5"), s("丁"), s("十七个字的单位名称写得实在是太长了"), Empty, Empty, Empty},
                                           {s("E6"), s("戊"), s("盒"), 1e20, Empty, Empty},
                                           {s("E7"), s("己"), s("盒"), Empty, Empty, QString(65, QChar(u'注'))}});
    const ImportMapping m = map(sh, "jxc_goods");
    GoodsImport kind({3, "1001", false, false});
    // Empty rows are skipped, so ten data rows stage eight.
    ASSERT_EQ(stageImportRows(db(), sh, m, kind, true), 8);
    // The staged grid's text holds up to 128 characters.
    EXPECT_EQ(staged("id_exceldata").at(4), ("[E4]" + longName).left(128));

    const ImportResult r = runImport(db(), sh, m, kind);
    EXPECT_EQ(r.handled, 8);
    EXPECT_EQ(r.imported, 2);
    EXPECT_EQ(staged("id_status"),
              QStringList({"导入成功", "导入失败,商品编号已经存在!", "导入成功", "导入失败,商品售价必须为数字!",
                           "导入失败,商品名称不能超过64个字符!", "导入失败,单位不能超过16个字符!",
                           "导入失败,商品进价必须为数字!", "导入失败,备注不能超过64个字符!"}));
    // E1's price text " 12.50 " is trimmed and parsed, and the repeated E1 later fails as an
    // existing number. 1002.0 becomes the number 1002. A date fails the row in a price column but
    // is stored as text in the remark.
    const QVariantMap e1 = goods("E1");
    EXPECT_EQ(e1["g_name"].toString(), "甲");
    EXPECT_EQ(e1["g_jj"].toDouble(), 12.5);
    EXPECT_EQ(e1["g_sj"].toDouble(), 20.0);
    EXPECT_EQ(e1["g_bz"].toString(), "2026-03-01");   // a date, not its serial number
    EXPECT_EQ(goods("1002")["g_name"].toString(), "乙");
    EXPECT_EQ(count("jxc_goods", "g_sn in ('1003','E4','E5','E6','E7')"), 0);
    // Failed rows add no unit, so no unit name longer than 16 characters reaches jxc_dw.
    EXPECT_EQ(count("jxc_dw", "length(dw_name)>16"), 0);

    // Customers: a name longer than its column fails its row.
    const WorkbookSheet kh = sheet("客户", {{s("客户名称"), s("所属地区")},
                                           {QString(129, QChar(u'客')), Empty},
                                           {s("新客户"), QString(33, QChar(u'区'))}});
    const ImportMapping km = map(kh, "jxc_khxx");
    // The same length rule holds for customers: 129 characters fail a 128-character name, 33 fail
    // a 32-character region, and the region is not added.
    PartnerImport customers(PartnerImport::Side::Customers);
    stageImportRows(db(), kh, km, customers, true);
    EXPECT_EQ(runImport(db(), kh, km, customers).imported, 0);
    EXPECT_EQ(staged("id_status"),
              QStringList({"导入失败,客户名称不能超过128个字符!", "导入失败,所属地区不能超过32个字符!"}));
    EXPECT_EQ(count("jxc_zone", "length(z_name)>32"), 0);
}

// A price cell showing an error, or a formula whose result was never saved, holds no price:
// the row fails as it does with a word there, instead of going in at 0.
TEST_F(ImportEngineTest, AnErrorInAPriceColumnFailsItsRow)
{
    // Built as .xls, since the error and formula cells come from the .xls writer's helpers.
    const WorkbookSheet sh = sheet("错误单元格",
                                   {{s("商品编号"), s("商品名称"), s("单位"), s("商品进价"), s("商品售价")},
                                    {s("E1"), s("甲"), s("盒"), testxls::error(0x07), s("20")},
                                    {s("E2"), s("乙"), s("盒"), s("12"), testxls::formula(testxls::error(0x2A))},
                                    {s("E3"), s("丙"), s("盒"), s("12"), s("20")}},
                                   Form::Xls);
    const ImportMapping m = map(sh, "jxc_goods");
    GoodsImport kind({3, "1001", false, false});
    // All three rows still stage, because the prices are checked only when the import runs.
    ASSERT_EQ(stageImportRows(db(), sh, m, kind, true), 3);
    EXPECT_EQ(runImport(db(), sh, m, kind).imported, 1);
    EXPECT_EQ(staged("id_status"),
              QStringList({"导入失败,商品进价必须为数字!", "导入失败,商品售价必须为数字!", "导入成功"}));
    EXPECT_EQ(count("jxc_goods", "g_sn in ('E1','E2')"), 0);
}

// A sheet of captions only stages nothing and imports nothing.
TEST_F(ImportEngineTest, ASheetOfCaptionsOnly)
{
    // With captions only, the sheet has no data rows, yet every caption is still mapped and taken.
    const WorkbookSheet sh = sheet("商品", {{s("商品编号"), s("商品名称"), s("单位")}}, Form::Xls);
    EXPECT_EQ(sh.rowCount(), 0);
    const ImportMapping m = map(sh, "jxc_goods");
    EXPECT_EQ(count("jxc_importchk", "i_sele<>0"), 3);
    GoodsImport kind({3, "1001", true, false});
    EXPECT_EQ(stageImportRows(db(), sh, m, kind, true), 0);
    // runImport reports nothingStaged instead of counting rows.
    EXPECT_TRUE(runImport(db(), sh, m, kind).nothingStaged);
}

TEST_F(ImportEngineTest, SummaryCountsTheStagedRows)
{
    // C05 already exists, so one of the ten rows fails.
    db().execSql("insert into jxc_goods (g_sn,g_name) values ('C05','已有')");
    QList<QVariantList> rows = {{s("商品编号"), s("商品名称"), s("单位")}};
    for (int i = 1; i <= 10; ++i)
        rows.append({QStringLiteral("C%1").arg(i, 2, 10, QLatin1Char('0')), QStringLiteral("片%1").arg(i), s("张")});
    const WorkbookSheet sh = sheet("商品", rows);
    const ImportMapping m = map(sh, "jxc_goods");
    GoodsImport kind({3, "1001", false, false});
    ASSERT_EQ(stageImportRows(db(), sh, m, kind, true), 10);
    const auto ids = db().selectRows("select id from jxc_importdata order by id");
    // The two deselected rows are cancelled, so 10 staged = 7 imported + 1 failed + 2 cancelled,
    // as the summary shows.
    setStagedRowSelected(db(), ids[1]["id"].toLongLong(), false);
    setStagedRowSelected(db(), ids[7]["id"].toLongLong(), false);

    const ImportResult r = runImport(db(), sh, m, kind);
    // The summary lines are separated by blank lines, written as two CRLF pairs.
    EXPECT_EQ(importSummaryText(r),
              "导入完毕\r\n\r\n共10条记录\r\n\r\n成功导入7条\r\n\r\n失败1条\r\n\r\n取消导入2条");

    // Nothing staged: nothing done.
    db().execSql("delete from jxc_importdata");
    EXPECT_TRUE(runImport(db(), sh, m, kind).nothingStaged);
    // "全选" cleared, then set again.
    stageImportRows(db(), sh, m, kind, false);
    EXPECT_EQ(count("jxc_importdata", "id_sele<>0"), 0);
    setStagedRowsSelected(db(), true);
    EXPECT_EQ(count("jxc_importdata", "id_sele<>0"), 10);
}

TEST_F(ImportEngineTest, CustomersWithNewTypesAndRegions)
{
    // Text cells are trimmed on import, and the phone written as a number is stored with no
    // decimal part; the caption 其他 matches no field and is ignored.
    const WorkbookSheet sh = sheet("客户",
        {{s("客户名称"), s("联系人"), s("联系电话"), s("客户类型"), s("所属地区"), s("联系地址"), s("备注"), s("其他")},
         {s(" 星光影城 "), s(" 王五 "), 13800138000.0, s(" VIP客户 "), s("华东"), s(" 南京路1号 "), s("月结"), s("x")},
         {s("普通客户"), Empty, Empty, Empty, Empty, Empty, Empty, Empty},
         {Empty, s("没有名称"), Empty, Empty, Empty, Empty, Empty, Empty},
         {s("  "), Empty, Empty, Empty, Empty, Empty, Empty, Empty},
         {s("影音小店"), Empty, Empty, s("VIP客户"), s("华东"), Empty, Empty, Empty}});
    const ImportMapping m = map(sh, "jxc_khxx");
    EXPECT_FALSE(m.isMapped("其他"));
    PartnerImport kind(PartnerImport::Side::Customers);
    // Only the row with no name at all is left out; the blank name is staged and then fails at
    // import.
    EXPECT_EQ(stageImportRows(db(), sh, m, kind, true), 4);
    EXPECT_EQ(staged("id_exceldata"), QStringList({" 星光影城 ", "普通客户", "  ", "影音小店"}));

    const ImportResult r = runImport(db(), sh, m, kind);
    EXPECT_EQ(r.handled, 4);
    EXPECT_EQ(r.imported, 2);
    // 普通客户 is already in the test database, so it fails as an existing customer.
    EXPECT_EQ(staged("id_status"),
              QStringList({"导入成功", "导入失败,客户已经存在!", "导入失败,客户名称不能为空!", "导入成功"}));

    const auto rows = db().selectRows("select * from jxc_khxx where kh_name='星光影城'");
    ASSERT_EQ(rows.size(), 1);
    const QVariantMap& k = rows.first();
    // New customers take consecutive codes after the existing ones, 100002 and then 100003, and
    // mapped empty cells are stored as empty text.
    EXPECT_EQ(k["kh_sn"].toString(), "100002");
    EXPECT_EQ(k["kh_jm"].toString(), "XGYC");
    EXPECT_EQ(k["kh_lxr"].toString(), "王五");
    EXPECT_EQ(k["kh_tele"].toString(), "13800138000");
    EXPECT_EQ(k["kt_name"].toString(), "VIP客户");
    EXPECT_EQ(k["z_name"].toString(), "华东");
    EXPECT_EQ(k["kh_address"].toString(), "南京路1号");
    EXPECT_EQ(k["kh_note"].toString(), "月结");
    EXPECT_EQ(k["kh_lwje"].toDouble(), 0.0);
    EXPECT_FALSE(bitIsSet(k["kh_default"]));
    EXPECT_FALSE(bitIsSet(k["kh_forbid"]));
    EXPECT_EQ(scalar("select kh_sn from jxc_khxx where kh_name='影音小店'"), "100003");
    EXPECT_EQ(count("jxc_khxx", "kh_name='影音小店' and kh_lxr='' and kh_note=''"), 1);
    // The new type and region are added once.
    const auto types = db().selectRows("select kt_sn,kt_default from jxc_khtype where kt_name='VIP客户'");
    ASSERT_EQ(types.size(), 1);
    EXPECT_EQ(types[0]["kt_sn"].toString(), "100004");
    EXPECT_FALSE(bitIsSet(types[0]["kt_default"]));
    EXPECT_EQ(count("jxc_zone", "z_name='华东'"), 1);
    EXPECT_EQ(scalar("select z_sn from jxc_zone where z_name='华东'"), "100004");
}

TEST_F(ImportEngineTest, SuppliersWithBothBalancesZero)
{
    // 普通供货商 already exists and the type A级供货商 is an existing type, so only the region 华南 is new.
    const WorkbookSheet sh = sheet("供货商", {{s("供货商名称"), s("供货商类型"), s("所属地区"), s("联系电话")},
                                             {s("华纳音像"), s("A级供货商"), s("华南"), s("020-1234")},
                                             {s("普通供货商"), Empty, Empty, Empty}});
    const ImportMapping m = map(sh, "jxc_ghsxx");
    PartnerImport kind(PartnerImport::Side::Suppliers);
    stageImportRows(db(), sh, m, kind, true);
    const int types = count("jxc_ghstype");
    const ImportResult r = runImport(db(), sh, m, kind);
    EXPECT_EQ(r.imported, 1);
    EXPECT_EQ(staged("id_status"), QStringList({"导入成功", "导入失败,供货商已经存在!"}));
    const auto rows = db().selectRows("select * from jxc_ghsxx where ghs_name='华纳音像'");
    ASSERT_EQ(rows.size(), 1);
    EXPECT_EQ(rows[0]["ghs_sn"].toString(), "100002");
    EXPECT_EQ(rows[0]["ghs_jm"].toString(), "HNYX");
    EXPECT_EQ(rows[0]["ghs_tele"].toString(), "020-1234");
    EXPECT_EQ(rows[0]["gt_name"].toString(), "A级供货商");
    // Both balance columns start at 0.
    EXPECT_EQ(rows[0]["ghs_lwje"].toDouble(), 0.0);
    EXPECT_EQ(rows[0]["ghs_lwje2"].toDouble(), 0.0);
    EXPECT_EQ(count("jxc_ghstype"), types);   // the type existed
    EXPECT_EQ(count("jxc_zone", "z_name='华南'"), 1);
}

TEST_F(ImportEngineTest, ADatabaseErrorLeavesNothingOfTheImport)
{
    // The second row's unit is new and so needs an insert into jxc_dw.
    const WorkbookSheet sh = sheet("商品", {{s("商品编号"), s("商品名称"), s("单位")},
                                           {s("D1"), s("甲"), s("盒")},
                                           {s("D2"), s("乙"), s("新单位")}});
    const ImportMapping m = map(sh, "jxc_goods");
    GoodsImport kind({3, "1001", false, false});
    stageImportRows(db(), sh, m, kind, true);
    // The unit table is gone: the second row's unit cannot be added.
    db().execSql("alter table jxc_dw rename to jxc_dw_away");
    // The error comes out as DbError and nothing of the run stays, not even the first row D1; both
    // staged rows keep image 1.
    EXPECT_THROW(runImport(db(), sh, m, kind), DbError);
    EXPECT_EQ(count("jxc_goods", "g_sn in ('D1','D2')"), 0);
    EXPECT_EQ(staged("id_image"), QStringList({"1", "1"}));
}

// The templates the build writes carry exactly the captions the imports map.
TEST_F(ImportEngineTest, TemplatesCarryTheCaptionsOfTheImports)
{
    // Every caption of each template must resolve to a field of its table, and its column count
    // must equal the fields jxc_import lists for that table.
    const std::pair<const char*, const char*> templates[] = {
        {"商品信息模板", "jxc_goods"}, {"客户模板", "jxc_khxx"}, {"供货商模板", "jxc_ghsxx"},
        {"会员信息模板", "jxc_hyxx"}};
    for (const auto& [name, table] : templates) {
        SCOPED_TRACE(name);
        // TF_TEMPLATE_DIR is where the build writes the templates, which have no data rows.
        const WorkbookSheet sh = readImportSheet(QDir(TF_TEMPLATE_DIR).filePath(QString::fromUtf8(name) + ".xlsx"));
        EXPECT_EQ(sh.rowCount(), 0);
        for (const QString& caption : sh.captions)
            EXPECT_FALSE(getImportFieldId(db(), caption, table).isEmpty()) << caption.toStdString();
        EXPECT_EQ(sh.columnCount(), count("jxc_import", "i_tablename=?", {table}));
    }
    // The document templates hold each cell where their import reads it.
    const std::pair<const char*, DocImportCells> documents[] = {{"采购进货单模板", purchaseImportKind().cells},
                                                                {"商品销售单模板", saleImportKind().cells}};
    for (const auto& [name, cells] : documents) {
        SCOPED_TRACE(name);
        const WorkbookSheet sh = readImportSheet(QDir(TF_TEMPLATE_DIR).filePath(QString::fromUtf8(name) + ".xlsx"));
        // The quantity cell is the last column, so the column count is its index plus one.
        ASSERT_EQ(sh.columnCount(), cells.quantity + 1);
        EXPECT_EQ(sh.captions[cells.code], "商品编号");
        EXPECT_EQ(sh.captions[cells.name], "商品名称");
        EXPECT_EQ(sh.captions[cells.price], "单价");
        EXPECT_EQ(sh.captions[cells.quantity], "数量");
    }
}

// Cells a careless or hostile sheet holds, each with what is stored or why its row fails.
// An amount that does not fit is refused like a non-number, never wrapped round; a comma
// separates thousands only between groups of three digits; texts are stored literally
// and limits count characters.
TEST_F(ImportEngineTest, HostileCellsAreStoredAsTheyAreOrFailTheirRow)
{
    // Each case becomes one row numbered H1, H2 and so on, with unit 盒 and the price in the
    // sale-price column; each row goes in or fails on its own.
    const QString priceFails = "导入失败,商品售价必须为数字!";
    struct Case {
        QVariant name;
        QVariant price;
        QString status;        // "导入成功" or the failure
        double stored = 0;     // g_sj when imported
    };
    // a63 plus one emoji is 64 characters although QString counts 65 UTF-16 units, so the limit
    // counts code points, and one more letter goes over it.
    const QString a63 = QString(63, QLatin1Char('a'));   // the name holds 64 characters
    // The largest price that goes in here is fourteen nines. 1e14 and beyond, as a number or as
    // text, fail like non-numbers, as do a comma not between groups of three digits, an exponent
    // and NaN. Full-width digits, surrounding blanks and thousands grouping are accepted.
    const Case cases[] = {
        {s("溢出数"), 922337203685477.9999, priceFails},
        {s("溢出文本"), s("922337203685477.9999"), priceFails},
        {s("最大文本"), s("922337203685477.5807"), priceFails},
        {s("大数"), 1e20, priceFails},
        {s("不精确"), 1e14, priceFails},
        {s("刚好"), 99999999999999.0, "导入成功", 99999999999999.0},
        {s("逗号小数"), s("12,5"), priceFails},
        {s("逗号两位"), s("1,00"), priceFails},
        {s("千位"), s("1,000"), "导入成功", 1000},
        {s("百万"), s("1,234,567.5"), "导入成功", 1234567.5},
        {s("空白"), s(" 7.25 "), "导入成功", 7.25},
        {s("全角"), s("１２.５"), "导入成功", 12.5},
        {s("指数"), s("1e5"), priceFails},
        {s("非数"), s("NaN"), priceFails},
        {s("x'); drop table jxc_goods;--"), 1.0, "导入成功", 1},
        {QString(a63 + QStringLiteral("😀")), 2.0, "导入成功", 2},
        {QString(a63 + QStringLiteral("a😀")), 3.0, "导入失败,商品名称不能超过64个字符!"},
    };
    QList<QVariantList> rows = {{s("商品编号"), s("商品名称"), s("单位"), s("商品售价")}};
    int n = 0;
    // Numbers follow case order, so Hn belongs to the nth case.
    for (const Case& c : cases)
        rows.append({QString("H%1").arg(++n), c.name, s("盒"), c.price});
    const WorkbookSheet sh = sheet("刁钻", rows);
    const ImportMapping m = map(sh, "jxc_goods");
    GoodsImport kind({3, "1001", false, false});
    ASSERT_EQ(stageImportRows(db(), sh, m, kind, true), int(std::size(cases)));
    runImport(db(), sh, m, kind);
    const QStringList statuses = staged("id_status");
    n = 0;
    for (const Case& c : cases) {
        const QString sn = QString("H%1").arg(++n);
        SCOPED_TRACE(c.name.toString().toStdString());
        EXPECT_EQ(statuses.value(n - 1), c.status);
        const QVariantMap g = goods(sn);
        // An imported row must keep its name exactly, the SQL-like text included, along with its
        // parsed price.
        if (c.status == "导入成功") {
            EXPECT_EQ(g.value("g_name").toString(), c.name.toString());
            EXPECT_EQ(g.value("g_sj").toDouble(), c.stored);
        } else {
            EXPECT_TRUE(g.isEmpty());
        }
    }
    EXPECT_GT(count("jxc_goods"), 0);   // the table is still there
}

// Ten thousand customers in one import: the duplicate checks look up by index, the
// import is one transaction and reports its progress row by row.
TEST_F(ImportEngineTest, TenThousandCustomers)
{
    // Customer 客户500 already exists with code 100900, above the seeded codes, so that sheet row
    // fails and the new codes continue from 100900.
    constexpr int Rows = 10000;
    db().execSql("insert into jxc_khxx (kh_sn,kh_name,kh_forbid,kh_default) values ('100900','客户500',0,0)");
    QList<QVariantList> rows = {{s("客户名称"), s("联系人"), s("联系电话"), s("客户类型"), s("所属地区")}};
    // Contacts, types and regions cycle through 97, 5 and 7 values, so only 5 types and 7 regions
    // are added; the phone is padded to four digits, giving 13800009999 for the last row.
    for (int i = 0; i < Rows; ++i)
        rows.append({QString("客户%1").arg(i), QString("联系人%1").arg(i % 97), QString("1380000%1").arg(i, 4, 10, QChar('0')),
                     QString("类型%1").arg(i % 5), QString("地区%1").arg(i % 7)});
    rows.append({s("客户42"), Empty, Empty, Empty, Empty});   // a second time in the sheet
    const WorkbookSheet sh = sheet("万名客户", rows);
    const ImportMapping m = map(sh, "jxc_khxx");
    PartnerImport kind(PartnerImport::Side::Customers);
    ASSERT_EQ(stageImportRows(db(), sh, m, kind, true), Rows + 1);
    const int before = count("jxc_khxx");
    int calls = 0;
    int lastHandled = 0;
    int lastTotal = 0;
    // The progress callback runs once per handled row, with handled rising by exactly one each
    // time and total being all staged rows.
    const ImportResult r = runImport(db(), sh, m, kind, [&](int handled, int total) {
        ++calls;
        EXPECT_EQ(handled, lastHandled + 1);
        lastHandled = handled;
        lastTotal = total;
    });
    EXPECT_EQ(r.handled, Rows + 1);
    // 10001 rows handled and 9999 imported: 客户500 and the second 客户42 fail as existing customers.
    EXPECT_EQ(r.imported, Rows - 1);
    EXPECT_EQ(r.failed(), 2);
    EXPECT_EQ(calls, Rows + 1);
    EXPECT_EQ(lastTotal, Rows + 1);
    EXPECT_EQ(count("jxc_khxx"), before + Rows - 1);
    EXPECT_EQ(count("jxc_importdata", "id_status='导入失败,客户已经存在!'"), 2);
    EXPECT_EQ(count("jxc_khtype", "kt_name like '类型%'"), 5);
    EXPECT_EQ(count("jxc_zone", "z_name like '地区%'"), 7);
    EXPECT_EQ(scalar("select kh_tele from jxc_khxx where kh_name='客户9999'"), "13800009999");
    // Codes follow each other from the largest one.
    EXPECT_EQ(scalar("select max(kh_sn) from jxc_khxx"), QString::number(100900 + Rows - 1));
}

namespace {

// The far-away-cell workbooks, read, mapped, staged and imported in a child process
// whose address space is limited to what it uses at the start plus this much.
constexpr qint64 ChildHeadroom = qint64(256) * 1024 * 1024;
// Environment variable through which the parent passes the headroom in bytes to the child; without
// it, the disabled test runs with no limit.
const char* const MemoryLimitVariable = "TF_TEST_ADDRESS_SPACE_HEADROOM";

// Returns the virtual size in bytes, taken from the kB figure on the VmSize line of
// /proc/self/status, or -1 when the file or line is missing.
qint64 addressSpaceInUse()
{
    QFile status("/proc/self/status");
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray& line : status.readAll().split('\n')) {
        if (line.startsWith("VmSize:"))
            return line.mid(7).trimmed().split(' ').first().toLongLong() * 1024;
    }
    return -1;
}

} // namespace

// Disabled, so it runs only when the parent test below starts it in a child process.
TEST_F(ImportEngineTest, DISABLED_FarAwayCellsImportWithinAMemoryLimit)
{
    const qint64 headroom = qEnvironmentVariableIntValue(MemoryLimitVariable);
    // Sets both the soft and hard RLIMIT_AS to the current size plus the headroom, so any
    // allocation beyond that fails in the child.
    if (headroom > 0) {
        const qint64 inUse = addressSpaceInUse();
        ASSERT_GT(inUse, 0);
        const rlimit limit{rlim_t(inUse + headroom), rlim_t(inUse + headroom)};
        ASSERT_EQ(setrlimit(RLIMIT_AS, &limit), 0);
    }
    // A two-row sheet stretched to 65536 rows, the last holding 256 cells with text in its final
    // cell.
    QList<QVariantList> xlsGrid = {{s("客户名称")}, {s("远方客户甲")}};
    xlsGrid.resize(65536);
    xlsGrid.last() = QVariantList(256);
    xlsGrid.last().last() = s("IV65536");
    const QString xls = QDir(program().dir()).filePath("远方2.xls");
    ASSERT_TRUE(testxls::writeXls(xls, "远方2", xlsGrid));
    const QString xlsx = QDir(program().dir()).filePath("远方.xlsx");
    // The raw .xlsx holds only three rows, the last at row 1048576 with a single cell in column
    // XFD.
    ASSERT_TRUE(testxlsx::writeRawXlsx(xlsx, "远方",
                                       "<row r=\"1\">" + testxlsx::textCell("A1", "客户名称") + "</row><row r=\"2\">" +
                                           testxlsx::textCell("A2", "远方客户乙") + "</row><row r=\"1048576\">" +
                                           testxlsx::textCell("XFD1048576", "XFD1048576") + "</row>"));
    const std::pair<QString, QString> files[] = {{xlsx, "远方客户乙"}, {xls, "远方客户甲"}};
    for (const auto& [path, name] : files) {
        SCOPED_TRACE(path.toStdString());
        const WorkbookSheet sh = readImportSheet(path);
        const ImportMapping m = map(sh, "jxc_khxx");
        PartnerImport kind(PartnerImport::Side::Customers);
        // In both forms exactly one customer is staged and imported, despite the far cell.
        ASSERT_EQ(stageImportRows(db(), sh, m, kind, true), 1);
        const ImportResult r = runImport(db(), sh, m, kind);
        EXPECT_EQ(r.imported, 1);
        EXPECT_EQ(count("jxc_khxx", "kh_name=?", {name}), 1);
    }
}

// A workbook of 1.9 KB with one customer and one cell at XFD1048576 (or IV65536 in an
// .xls) imports its customer without padding every row to the far column.
TEST(ImportMemory, FarAwayCellsImportWithinAMemoryLimit)
{
    // Reruns this test binary with only the disabled test selected and the 256 MiB headroom in its
    // environment.
    QProcess child;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(MemoryLimitVariable, QString::number(ChildHeadroom));
    child.setProcessEnvironment(env);
    // Merging stdout and stderr keeps the child's whole report for the failure messages.
    child.setProcessChannelMode(QProcess::MergedChannels);
    child.start(QCoreApplication::applicationFilePath(),
                {"--gtest_also_run_disabled_tests",
                 "--gtest_filter=ImportEngineTest.DISABLED_FarAwayCellsImportWithinAMemoryLimit"});
    // Waits up to 300000 ms, that is five minutes.
    ASSERT_TRUE(child.waitForFinished(300000));
    const QString output = QString::fromUtf8(child.readAll());
    EXPECT_EQ(child.exitStatus(), QProcess::NormalExit) << output.toStdString();
    EXPECT_EQ(child.exitCode(), 0) << output.toStdString();
    // A clean exit alone is not enough: the output must show that one test passed, which proves
    // the filter matched and the test ran.
    EXPECT_TRUE(output.contains("[  PASSED  ] 1 test")) << output.toStdString();
}
