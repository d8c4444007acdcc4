/*
 * Checks importing document lines from a sheet: reading cells as numbers, the verdict each row
 * gets under the purchase and sale rules, staging rows into jxc_tempspxf, and moving the staged
 * rows into a document's lines. A sheet built by purchaseSheet or saleSheet is read by
 * readDocImportRows and judged by docImportVerdict. stageDocumentImport writes every read row with
 * its note and status, and importStagedLines then writes lines from the status-0 rows and empties
 * the staging table. Staging must come first, because import works only from what staging left.
 * Status 1 warns and status 2 refuses, but both count as failed and neither becomes a line.
 */
#include "logic/purchasing/purchase_import.h"
#include "logic/sales/sale_import.h"
#include "logic/stock/stock_transfer.h"
#include "logic/trade/docimport.h"
#include "logic/trade/doclines.h"
#include "tradefixture.h"

namespace {

// Makes a text cell; the literals in this file are UTF-8, so fromUtf8 keeps the Chinese characters
// intact.
QVariant s(const char* text) { return QString::fromUtf8(text); }
// A null QVariant is a cell with nothing in it, which the reader must tell apart from text that is
// blank only after trimming.
const QVariant Empty;

// A sheet of one record row with the cells at the purchase positions (code, name, -, -, -,
// price, quantity) or the sale's (code, name, -, -, -, price, -, quantity).
WorkbookSheet purchaseSheet(const QList<QVariantList>& records)
{
    // The first grid row is the header, and records are numbered from the row below it, so record
    // k sits at grid row k+1.
    QList<QVariantList> grid{{s("商品编号"), s("商品名称"), s("单位"), s("主演主唱"), s("导演"), s("单价"), s("数量")}};
    for (const QVariantList& r : records)
        grid << QVariantList{r.value(0), r.value(1), Empty, Empty, Empty, r.value(2), r.value(3)};
    return WorkbookSheet::fromGrid(QStringLiteral("采购"), grid);
}

// Like purchaseSheet but with the quantity one column further right. Column 6 holds text the sale
// reader must skip, so reading the wrong column would turn up a non-number instead of the
// quantity.
WorkbookSheet saleSheet(const QList<QVariantList>& records)
{
    QList<QVariantList> grid{
        {s("商品编号"), s("商品名称"), s("单位"), s("主演主唱"), s("导演"), s("单价"), s("备注"), s("数量")}};
    for (const QVariantList& r : records)
        grid << QVariantList{r.value(0), r.value(1), Empty, Empty, Empty, r.value(2), s("不读"), r.value(3)};
    return WorkbookSheet::fromGrid(QStringLiteral("销售"), grid);
}

// One row to judge, with the note and status it must get. In the cases below, status 0 is
// importable, 1 is a warning and 2 a refusal.
struct VerdictCase {
    const char* what;
    QVariantList cells;   // code, name, price, quantity
    const char* note;
    int status;
};

class DocImportTest : public TradeTest {
protected:
    // Puts all cases into one sheet in their order, so row k of the read result must match case k.
    // The assert stops before indexing if the reader dropped or added a row, such as the one with
    // neither code nor name.
    void expectVerdicts(const DocImportKind& kind, const std::function<WorkbookSheet(const QList<QVariantList>&)>& make,
                        const QList<VerdictCase>& cases)
    {
        QList<QVariantList> records;
        for (const VerdictCase& c : cases)
            records << c.cells;
        const WorkbookSheet sheet = make(records);
        const QList<DocImportRow> rows = readDocImportRows(db(), sheet, kind);
        ASSERT_EQ(rows.size(), cases.size());
        for (int k = 0; k < cases.size(); ++k) {
            const DocImportVerdict v = docImportVerdict(rows[k], kind);
            EXPECT_EQ(v.note, QString::fromUtf8(cases[k].note)) << cases[k].what;
            EXPECT_EQ(v.status, cases[k].status) << cases[k].what;
        }
    }
    // Reads the staging table by id, which is the order the sheet's rows were staged in.
    QList<QVariantMap> staged()
    {
        return db().selectRows("select g_sn,ts_dj,ts_sl,ts_zje,ts_dzl,ts_note,ghs_sn,a_name from jxc_tempspxf order by id");
    }
};

} // namespace

TEST_F(DocImportTest, NumberCellsReadAsNumbersEmptyOrNotANumber)
{
    struct Case {
        QVariant cell;
        bool empty;
        std::optional<Money> value;
    };
    // Only a null cell and text that is blank after trimming count as empty. Every other
    // unreadable cell is non-empty with no value, and the verdicts give those two cases different
    // notes. 2.5 equals the raw value 25000, so a raw unit is a ten-thousandth. "1,000" reads its
    // comma as a thousands separator, but "12,5" is no number. A bool cell is refused.
    const QList<Case> cases = {
        {Empty, true, std::nullopt},
        {s(""), true, std::nullopt},
        {s("   "), true, std::nullopt},
        {3.0, false, Money(3)},
        {2.5, false, Money::fromRaw(25000)},
        {-1.0, false, Money(-1)},
        {s(" 12 "), false, Money(12)},
        {s("1,000"), false, Money(1000)},
        {s("12,5"), false, std::nullopt},
        {s("两个"), false, std::nullopt},
        {s("2026-03-15"), false, std::nullopt},   // a date cell reads as its date text
        {QVariant(true), false, std::nullopt},
        {1e15, false, std::nullopt},              // beyond what an amount holds
        {s("100000000000000"), false, std::nullopt},
    };
    for (const Case& c : cases) {
        const DocImportNumber n = docImportNumber(c.cell);
        EXPECT_EQ(n.empty, c.empty) << c.cell.toString().toStdString();
        EXPECT_EQ(n.value, c.value) << c.cell.toString().toStdString();
    }
}

// Purchase rules pass a zero price and a fractional quantity. A name that differs from the code's
// goods, or an empty name, only warns. A missing code, a bad quantity or a bad price refuses. The
// pairs show the order: with a wrong name and no quantity the quantity note wins, and with neither
// quantity nor price the price note wins, so the price is checked after the quantity. The last
// case makes 1e10 × 1e10 = 1e20, past what an amount holds.
TEST_F(DocImportTest, PurchaseVerdictsInTheirOrder)
{
    // The later rule that applies decides.
    expectVerdicts(purchaseImportKind(), purchaseSheet,
                   {
                       {"good", {G1, s("测试影碟"), 8.0, 2.0}, "可顺利导入", 0},
                       {"code and name padded", {s(" 10000001 "), s(" 测试影碟 "), 8.0, 2.0}, "可顺利导入", 0},
                       {"code as a number cell", {10000002.0, s("测试唱片"), 5.0, 1.0}, "可顺利导入", 0},
                       {"fractional quantity", {G1, s("测试影碟"), 8.0, 1.5}, "可顺利导入", 0},
                       {"zero price passes", {G1, s("测试影碟"), 0.0, 2.0}, "可顺利导入", 0},
                       {"numbers as text", {G1, s("测试影碟"), s("8.5"), s("3")}, "可顺利导入", 0},
                       {"other name", {G1, s("别的片子"), 8.0, 2.0}, "商品名称和编号不一致", 1},
                       {"no name", {G1, Empty, 8.0, 2.0}, "商品名称和编号不一致", 1},
                       {"unknown code", {s("99999999"), s("测试影碟"), 8.0, 2.0}, "商品不存在", 2},
                       {"no code", {Empty, Empty, 8.0, 2.0}, "商品不存在", 2},
                       {"empty quantity", {G1, s("测试影碟"), 8.0, Empty}, "数量不能为空", 2},
                       {"blank quantity", {G1, s("测试影碟"), 8.0, s("  ")}, "数量不能为空", 2},
                       {"zero quantity", {G1, s("测试影碟"), 8.0, 0.0}, "数量不能为零或负数", 2},
                       {"negative quantity", {G1, s("测试影碟"), 8.0, -1.0}, "数量不能为零或负数", 2},
                       {"text quantity", {G1, s("测试影碟"), 8.0, s("两盒")}, "数量必须为数字", 2},
                       {"other name, no quantity", {G1, s("别的片子"), 8.0, Empty}, "数量不能为空", 2},
                       {"empty price", {G1, s("测试影碟"), Empty, 2.0}, "单价不能为空", 2},
                       {"text price", {G1, s("测试影碟"), s("八元"), 2.0}, "单价必须为数字", 2},
                       {"no quantity, no price", {G1, s("测试影碟"), Empty, Empty}, "单价不能为空", 2},
                       {"amount too large", {G1, s("测试影碟"), 1e10, 1e10}, "金额超出范围", 2},
                   });
}

// Sale rules are stricter than purchase rules: a fractional quantity and a zero or negative price
// refuse. For an unknown code, the existence check comes before the name check. The last case
// shows that a missing price still overrides the name warning.
TEST_F(DocImportTest, SaleVerdictsInTheirOrder)
{
    expectVerdicts(saleImportKind(), saleSheet,
                   {
                       {"good", {G1, s("测试影碟"), 15.0, 2.0}, "可顺利导入", 0},
                       {"other name", {G1, s("别的片子"), 15.0, 2.0}, "商品名称和编号不一致", 1},
                       // The name is compared after the existence: a missing code with a name warns only.
                       {"unknown code with a name", {s("99999999"), s("测试影碟"), 15.0, 2.0}, "商品名称和编号不一致", 1},
                       {"unknown code without a name", {s("99999999"), Empty, 15.0, 2.0}, "商品不存在", 2},
                       {"empty quantity", {G1, s("测试影碟"), 15.0, Empty}, "数量不能为空", 2},
                       {"zero quantity", {G1, s("测试影碟"), 15.0, 0.0}, "数量不能为零或负数", 2},
                       {"fractional quantity", {G1, s("测试影碟"), 15.0, 1.5}, "数量必须为整数", 2},
                       {"text quantity", {G1, s("测试影碟"), 15.0, s("两盒")}, "数量必须为数字", 2},
                       {"empty price", {G1, s("测试影碟"), Empty, 2.0}, "单价不能为空", 2},
                       {"zero price", {G1, s("测试影碟"), 0.0, 2.0}, "单价不能为零或负数", 2},
                       {"negative price", {G1, s("测试影碟"), -3.0, 2.0}, "单价不能为零或负数", 2},
                       {"text price", {G1, s("测试影碟"), s("十五"), 2.0}, "单价必须为数字", 2},
                       {"unknown code, no price", {s("99999999"), s("测试影碟"), Empty, 2.0}, "单价不能为空", 2},
                   });
}

// The five rows get statuses 0, 2 (unknown code), 1 (other name), 2 (text price) and 0. The failed
// count of 3 therefore takes in the warning as well as the two refusals.
TEST_F(DocImportTest, PurchaseStagingAndImportCountTheRowsTruly)
{
    const WorkbookSheet sheet = purchaseSheet({{G1, s("测试影碟"), 8.5, 2.0},
                                               {s("99999999"), s("无此片"), 3.0, 1.0},
                                               {G2, s("别名"), 5.0, 4.0},
                                               {G2, s("测试唱片"), s("五元"), 4.0},
                                               {G2, s("测试唱片"), 5.0, 3.0}});
    addPickRow(db(), G1, Money(1), Money(1), "admin");   // left by an earlier pick: emptied first
    const DocImportKind kind = purchaseImportKind();
    const DocImportStaging st = stageDocumentImport(db(), sheet, kind, "admin");
    EXPECT_EQ(st.total, 5);
    EXPECT_EQ(st.staged, 5);
    EXPECT_EQ(st.failed, 3);
    const QList<QVariantMap> rows = staged();
    ASSERT_EQ(rows.size(), 5);
    // 8.5 × 2 = 17.0. For purchases the status goes into ts_dzl (0 here, 1 on the name-mismatch
    // row) and ghs_sn stays null.
    EXPECT_EQ(rows[0].value("ts_zje").toDouble(), 17.0);
    EXPECT_EQ(rows[0].value("ts_dzl").toInt(), 0);
    EXPECT_TRUE(rows[0].value("ghs_sn").isNull());
    EXPECT_EQ(rows[1].value("g_sn").toString(), "99999999");
    EXPECT_EQ(rows[1].value("ts_note").toString(), "商品不存在");
    EXPECT_EQ(rows[2].value("ts_dzl").toInt(), 1);
    EXPECT_TRUE(rows[3].value("ts_dj").isNull());   // not a number: staged without price and amount
    EXPECT_TRUE(rows[3].value("ts_zje").isNull());
    EXPECT_EQ(rows[3].value("ts_note").toString(), "单价必须为数字");
    EXPECT_EQ(rows[4].value("a_name").toString(), "admin");

    // Another operator imports: the lines carry the importing operator.
    receiptLine("CJ260315010001", G1, Money(8), Money(1));   // a line already in the receipt stays
    // Only the two status-0 rows become lines, placed after the line already there, so they sit at
    // indexes 1 and 2. The staging table is emptied of every row, failed ones included.
    const DocImportResult r = importStagedLines(db(), kind, "CJ260315010001", "录入员乙");
    EXPECT_EQ(r.total, 5);
    EXPECT_EQ(r.imported, 2);
    EXPECT_EQ(r.failed(), 3);
    EXPECT_EQ(count("jxc_tempspxf"), 0);
    const QList<QVariantMap> lines =
        db().selectRows("select g_sn,jh_dj,jh_sl,jh_zje,a_name from jxc_jhsp where j_sn=? order by id", {"CJ260315010001"});
    ASSERT_EQ(lines.size(), 3);
    EXPECT_EQ(lines[1].value("g_sn").toString(), G1);
    EXPECT_EQ(lines[1].value("jh_dj").toDouble(), 8.5);
    EXPECT_EQ(lines[1].value("jh_zje").toDouble(), 17.0);
    EXPECT_EQ(lines[1].value("a_name").toString(), "录入员乙");
    EXPECT_EQ(lines[2].value("g_sn").toString(), G2);
    EXPECT_EQ(lines[2].value("jh_sl").toDouble(), 3.0);
    // The summary joins its four parts with a blank line between each, using CRLF line ends.
    EXPECT_EQ(docImportSummaryText(r), "导入完毕\r\n\r\n共5条记录\r\n\r\n成功导入2条\r\n\r\n失败3条");
}

// For sales, ts_dzl holds the rate 1 on every row and the status moves to ghs_sn as text. The
// staged "no such goods" row has a name, so under the sale order it only warns, and 1 of 3 fails.
TEST_F(DocImportTest, SaleStagingKeepsTheStatusAsTextAndImportsStatusZeroOnly)
{
    const WorkbookSheet sheet = saleSheet({{G2, s("测试唱片"), 9.0, 2.0},
                                           {s("99999999"), s("无此片"), 3.0, 1.0},
                                           {G1, s("测试影碟"), 15.5, 3.0}});
    const DocImportKind kind = saleImportKind();
    const DocImportStaging st = stageDocumentImport(db(), sheet, kind, "录入员甲");
    EXPECT_EQ(st.total, 3);
    EXPECT_EQ(st.failed, 1);
    const QList<QVariantMap> rows = staged();
    ASSERT_EQ(rows.size(), 3);
    for (const QVariantMap& r : rows)
        EXPECT_EQ(r.value("ts_dzl").toInt(), 1);
    EXPECT_EQ(rows[0].value("ghs_sn").toString(), "0");
    EXPECT_EQ(rows[1].value("ghs_sn").toString(), "1");
    EXPECT_EQ(rows[1].value("ts_note").toString(), "商品名称和编号不一致");

    // Sale lines keep the operator who staged the row, unlike purchase lines, which take the
    // importing operator.
    const DocImportResult r = importStagedLines(db(), kind, "XS260315010001", "admin");
    EXPECT_EQ(r.imported, 2);
    const QList<QVariantMap> lines = db().selectRows(
        "select g_sn,ls_dj,ls_sl,ls_zje,ls_dzl,ls_zhje,a_name from jxc_lsxssp where gl_djh=? order by id",
        {"XS260315010001"});
    ASSERT_EQ(lines.size(), 2);
    EXPECT_EQ(lines[0].value("g_sn").toString(), G2);
    // 15.5 × 3 = 46.5. With a rate of 1, the discounted amount ls_zhje equals the plain amount.
    EXPECT_EQ(lines[1].value("ls_zje").toDouble(), 46.5);
    EXPECT_EQ(lines[1].value("ls_zhje").toDouble(), 46.5);
    EXPECT_EQ(lines[1].value("ls_dzl").toDouble(), 1.0);
    EXPECT_EQ(lines[1].value("a_name").toString(), "录入员甲");   // the operator who staged the row
}

TEST_F(DocImportTest, AFailedImportLeavesTheLinesAndTheStagedRows)
{
    const DocImportKind kind = purchaseImportKind();
    stageDocumentImport(db(), purchaseSheet({{G1, s("测试影碟"), 8.0, 2.0}, {G2, s("测试唱片"), 5.0, 1.0}}), kind,
                        "admin");
    // The trigger lets the first insert through and aborts the second, because the count is 0
    // before the first. The first line is gone afterwards and both staged rows remain, so the
    // import is all or nothing.
    db().execSql("create trigger stop_second before insert on jxc_jhsp when (select count(*) from jxc_jhsp)>=1 "
                 "begin select raise(abort,'disk full'); end");
    EXPECT_THROW(importStagedLines(db(), kind, "CJ260315010001", "admin"), DbError);
    EXPECT_EQ(count("jxc_jhsp"), 0);
    EXPECT_EQ(count("jxc_tempspxf"), 2);
}

// The receipt has three lines, but the discount goods line is left out, so 2 are copied. Each copy
// is priced at the goods' g_sj: 15 × 3 = 45 for G1, and 18 / 2 = 9 per unit for G2 rather than the
// receipt's 4. The copies take rate 1 and an equal discounted amount.
TEST_F(DocImportTest, ReceiptLinesCopiedIntoASaleAtTodaysSalePrices)
{
    const QString receipt = "CJ260301010001";
    receiptLine(receipt, G1, Money(8), Money(3));
    receiptLine(receipt, DiscountGoodsSn, Money(-2), Money(1));
    receiptLine(receipt, G2, Money(4), Money(2));
    // The discount goods exists as a goods row here, and its line is still not copied.
    db().execSql("insert into jxc_goods (g_sn,g_name,g_sj,g_jy) values (?,'优惠',0,0)", {DiscountGoodsSn});
    const QString sale = "XS260315010001";
    // The sale's own line comes first, and copied lines are added after it.
    saleLine(sale, G2, Money(9), Money(1));

    EXPECT_EQ(copyReceiptLinesToSale(db(), receipt, sale), 2);
    const QList<QVariantMap> lines = db().selectRows(
        "select g_sn,ls_dj,ls_sl,ls_zje,ls_dzl,ls_zhje,a_name,ls_dhdj,ls_dhbz from jxc_lsxssp where gl_djh=? order by id",
        {sale});
    ASSERT_EQ(lines.size(), 3);
    EXPECT_EQ(lines[1].value("g_sn").toString(), G1);
    EXPECT_EQ(lines[1].value("ls_dj").toDouble(), 15.0);   // g_sj, not the receipt's price
    EXPECT_EQ(lines[1].value("ls_sl").toDouble(), 3.0);
    EXPECT_EQ(lines[1].value("ls_zje").toDouble(), 45.0);
    EXPECT_EQ(lines[1].value("ls_zhje").toDouble(), 45.0);
    EXPECT_EQ(lines[1].value("ls_dzl").toDouble(), 1.0);
    EXPECT_EQ(lines[1].value("ls_dhdj").toDouble(), 0.0);
    EXPECT_EQ(lines[1].value("ls_dhbz").toInt(), 0);
    EXPECT_EQ(lines[1].value("a_name").toString(), "录入员");
    EXPECT_EQ(lines[2].value("g_sn").toString(), G2);
    EXPECT_EQ(lines[2].value("ls_zje").toDouble(), 18.0);

    // Copied again, the lines come again; a receipt without lines adds nothing.
    EXPECT_EQ(copyReceiptLinesToSale(db(), receipt, sale), 2);
    EXPECT_EQ(copyReceiptLinesToSale(db(), "CJ260301019999", sale), 0);
    // 1 original + 2 + 2 copies = 5.
    EXPECT_EQ(count("jxc_lsxssp", "gl_djh=?", {sale}), 5);
}

// A stray cell far below the records (Excel's last cell, XFD1048576) and empty rows in
// between are no records: each document import reads the rows with a value, and counts
// only those.
TEST_F(DocImportTest, RowsWithoutAValueAreNeitherReadNorCounted)
{
    // Zero-based row and column of that last cell.
    const int FarRow = 1048575;
    const int FarColumn = 16383;
    struct KindCase {
        const char* what;
        DocImportKind kind;
        int quantityColumn;
        int staged;   // the transfer passes over a row without goods; the others refuse it
    };
    const KindCase kinds[] = {{"receipt", purchaseImportKind(), 6, 3},
                              {"sale", saleImportKind(), 7, 3},
                              {"transfer", transferImportKind(), 5, 2}};
    for (const KindCase& k : kinds) {
        SCOPED_TRACE(k.what);
        // Two records with empty rows between them, and the stray cell.
        std::vector<WorkbookSheet::Cell> cells{{0, 0, s("商品编号")}, {0, 1, s("商品名称")},
                                               {1, 0, G1},           {1, 1, s("测试影碟")},
                                               {1, 5, 8.0},          {1, k.quantityColumn, 2.0},
                                               {4, 0, G2},           {4, 1, s("测试唱片")},
                                               {4, 5, 5.0},          {4, k.quantityColumn, 1.0},
                                               {FarRow, FarColumn, s("备注")}};
        const WorkbookSheet sheet = WorkbookSheet::fromCells(QStringLiteral("远方"), cells);
        // recordRows lists only rows with a value, numbered from the row under the header: grid
        // rows 1, 4 and FarRow become 0, 3 and FarRow - 1.
        EXPECT_EQ(sheet.recordRows(), (QList<int>{0, 3, FarRow - 1}));
        const QList<DocImportRow> rows = readDocImportRows(db(), sheet, k.kind);
        ASSERT_EQ(rows.size(), 3);
        EXPECT_EQ(rows[1].sheetRow, 3);
        EXPECT_EQ(rows[2].sheetRow, FarRow - 1);
        // The stray cell is one row read, not a million.
        const DocImportStaging st = stageDocumentImport(db(), sheet, k.kind, "admin");
        EXPECT_EQ(st.total, 3);
        EXPECT_EQ(st.staged, k.staged);
    }
}
