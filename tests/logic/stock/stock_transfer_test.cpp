/*
 * Tests stock transfers between two warehouses. Posting takes quantity out of one warehouse and
 * into the other, and gives a new in row the out cost. It moves both warehouses' month rows by the
 * moved quantity valued at the out cost, and leaves the goods total, the ledger and the by-day
 * table unchanged. Each test adds unposted lines to jxc_dbsp with line() and posts them under a
 * header from transfer(). Refused or failing posts are compared with a snapshot of all tables, so
 * a failure must undo every write. Other tests cover editing lines, turning operator picks into
 * lines, the document, summary and detail queries, and staged sheet import.
 */
#include "logic/relations/quotations.h"
#include "logic/stock/stock_transfer.h"
#include "tradefixture.h"

namespace {

// N is the number most tests post and read their lines under; the query tests add two more numbers
// of the same form.
const QString N = QStringLiteral("DB260315010001");
const QString G3 = QStringLiteral("10000003");
const QString GoodsOne = QStringLiteral("10000001");   // the fixture's G1

// Builds a string-valued cell for the import grid from a UTF-8 literal.
QVariant s(const char* text) { return QString::fromUtf8(text); }
// A null QVariant, used as a blank cell in the import rows.
const QVariant Empty;

struct LineSpec {
    QString goods;
    int quantity;
};

} // namespace

// The trade fixture plus a third goods held by both warehouses at different costs:
//   main:   G1 20 at 8, G3 10 at 6       (month snapshot: 30, 220)
//   second: G3 4 at 7                    (month snapshot: 4, 28)
class StockTransferTest : public TradeTest {
protected:
    void SetUp() override
    {
        TradeTest::SetUp();
        // G3 gets a sales price of 10, which later gives a line amount of 2 x 10 = 20. Its goods
        // total of 14 matches the 10 + 4 held in the two stock rows added next.
        db().execSql("insert into jxc_goods (g_sn,g_name,g_jm,dw_name,gg_name,color_name,g_jj,g_sj,g_kc,g_jy,g_bz) "
                     "values (?,?,?,?,?,?,6,10,14,0,?)",
                     {G3, "测试蓝光", "CSLG", "片", "歌手丙", "冯小刚", "限量"});
        // Both warehouses hold G3, at different costs (6 in main, 7 in second), so G3 exercises
        // the case where the in row already exists.
        db().execSql("insert into jxc_kcsp (kc_sl,kc_cbj,kc_xssl,g_sn,ck_sn) values (10,6,0,?,?),(4,7,0,?,?)",
                     {G3, MainWh, G3, SecondWh});
    }

    // Inserts one unposted line; op fills a_name, and the pick-copy test checks that column.
    void line(const QString& number, const QString& goods, int quantity, const QString& op = "录入员")
    {
        db().execSql("insert into jxc_dbsp (gl_djh,g_sn,db_sl,a_name) values (?,?,?,?)", {number, goods, quantity, op});
    }

    // The default header moves goods from MainWh to SecondWh under N, dated Today.
    StockTransfer transfer(const QString& number = N, const QDate& date = Today)
    {
        return {number, MainWh, SecondWh, date, Handler, "调货", "admin"};
    }
};

struct PostingCase {
    const char* what;
    QList<LineSpec> lines;
    bool monthRowsBefore;      // the month already has rows (100, 1000 each): no snapshot is taken
    // Afterwards, per goods moved: out quantity, in quantity and in cost.
    QString goods;
    int outQty;
    int inQty;
    int inCost;
    // The month rows move by these (the out row by minus them).
    int monthQty;
    int monthValue;
};

class TransferPostingTest : public StockTransferTest, public ::testing::WithParamInterface<PostingCase> {};

TEST_P(TransferPostingTest, MovesBothWarehousesAndTheirMonthRows)
{
    const PostingCase& c = GetParam();
    // With month rows already present, posting must shift them and must not rebuild them from the
    // stock.
    if (c.monthRowsBefore)
        db().execSql("insert into jxc_kcjs (js_rq,js_sl,js_zje,ck_sn) values ('2026-03',100,1000,?),"
                     "('2026-03',100,1000,?)",
                     {MainWh, SecondWh});
    for (const LineSpec& l : c.lines)
        line(N, l.goods, l.quantity);
    // Read before posting so the test can show the goods total is unchanged afterwards.
    const Money goodsTotal = goods("g_kc", c.goods);

    const TransferResult r = postStockTransfer(db(), transfer());
    EXPECT_EQ(r.lineCount, int(c.lines.size()));
    EXPECT_EQ(stockQty(MainWh, c.goods), Money(c.outQty));
    EXPECT_EQ(stockQty(SecondWh, c.goods), Money(c.inQty));
    EXPECT_EQ(stockCost(SecondWh, c.goods), Money(c.inCost));
    EXPECT_EQ(stockSold(SecondWh, c.goods), Money());
    // Without preset rows, the bases are the snapshots. Main: 30 = 20 + 10 in quantity and 220 =
    // 20 x 8 + 10 x 6 in value. Second: 4 in quantity and 28 = 4 x 7 in value.
    const int outBaseQty = c.monthRowsBefore ? 100 : 30, outBaseValue = c.monthRowsBefore ? 1000 : 220;
    const int inBaseQty = c.monthRowsBefore ? 100 : 4, inBaseValue = c.monthRowsBefore ? 1000 : 28;
    EXPECT_EQ(monthly("js_sl", MainWh), Money(outBaseQty - c.monthQty));
    EXPECT_EQ(monthly("js_zje", MainWh), Money(outBaseValue - c.monthValue));
    EXPECT_EQ(monthly("js_sl", SecondWh), Money(inBaseQty + c.monthQty));
    EXPECT_EQ(monthly("js_zje", SecondWh), Money(inBaseValue + c.monthValue));
    // The goods stay in the company: no total, ledger or by-day change.
    EXPECT_EQ(goods("g_kc", c.goods), goodsTotal);
    EXPECT_EQ(scalar("select count(*) from jxc_goodslist"), "0");
    EXPECT_EQ(scalar("select count(*) from jxc_tempspbd"), "0");
}

INSTANTIATE_TEST_SUITE_P(
    Cases, TransferPostingTest,
    ::testing::Values(
        PostingCase{"new in row takes the out cost", {{GoodsOne, 5}}, false, GoodsOne, 15, 5, 8, 5, 40},
        PostingCase{"existing in row keeps its cost", {{G3, 2}}, false, G3, 8, 6, 7, 2, 12},
        PostingCase{"out warehouse below zero", {{GoodsOne, 25}}, false, GoodsOne, -5, 25, 8, 25, 200},
        PostingCase{"two lines of one goods", {{GoodsOne, 2}, {GoodsOne, 3}}, false, GoodsOne, 15, 5, 8, 5, 40},
        PostingCase{"existing month rows moved not retaken", {{G3, 4}}, true, G3, 6, 8, 7, 4, 24}),
    [](const ::testing::TestParamInfo<PostingCase>& i) { return "case" + std::to_string(i.index); });

TEST_F(StockTransferTest, SaveWritesHeaderAndLogLine)
{
    line(N, G1, 1);
    line(N, G3, 2);
    postStockTransfer(db(), transfer());
    const QVariantList h = db().queryRow("select gl_djh,ck_out,ck_in,db_dbrq,u_sn,db_note,a_name from jxc_kcdbd");
    ASSERT_EQ(h.size(), 7);
    EXPECT_EQ(h.at(0).toString(), N);
    EXPECT_EQ(h.at(1).toString(), MainWh);
    EXPECT_EQ(h.at(2).toString(), SecondWh);
    // The transfer date is stored as ISO text.
    EXPECT_EQ(h.at(3).toString(), "2026-03-15");
    EXPECT_EQ(h.at(4).toString(), Handler);
    EXPECT_EQ(h.at(5).toString(), "调货");
    EXPECT_EQ(h.at(6).toString(), "admin");
    // The log line names the number and counts the lines, here 2.
    EXPECT_EQ(lastLog(), "增加库存调拨单" + N + "，共2种商品");
}

TEST_F(StockTransferTest, ADateInAnotherMonthPostsThatMonth)
{
    line(N, G1, 5);
    // Posting into the next month builds and shifts only that month's rows. Main goes 30 - 5 = 25,
    // and second goes 28 + 5 x 8 = 68; the current month gets no rows.
    postStockTransfer(db(), transfer(N, QDate(2026, 4, 2)));
    EXPECT_EQ(scalar("select count(*) from jxc_kcjs where js_rq='2026-03'"), "0");
    EXPECT_EQ(monthly("js_sl", MainWh, QDate(2026, 4, 2)), Money(25));
    EXPECT_EQ(monthly("js_zje", SecondWh, QDate(2026, 4, 2)), Money(68));
}

TEST_F(StockTransferTest, AWarehouseWithoutAMonthRowIsLeftAlone)
{
    // The month's rows were made before the second warehouse existed.
    db().execSql("insert into jxc_kcjs (js_rq,js_sl,js_zje,ck_sn) values ('2026-03',30,220,?)", {MainWh});
    line(N, G1, 5);
    postStockTransfer(db(), transfer());
    EXPECT_EQ(monthly("js_sl", MainWh), Money(25));
    // No month row is created for the second warehouse, yet its stock row still receives the 5.
    EXPECT_EQ(scalar("select count(*) from jxc_kcjs where ck_sn=?", {SecondWh}), "0");
    EXPECT_EQ(stockQty(SecondWh, G1), Money(5));
}

class TransferRefusalTest : public StockTransferTest {
protected:
    // Posts and expects a refusal (with the message when one is given) that changed nothing.
    void expectRefused(const StockTransfer& t, const QString& message = {})
    {
        // Snapshot before and after, so a refusal must leave every table as it was. Only DbError
        // is caught; any other exception fails the test.
        const QStringList before = snapshotAllTables();
        try {
            postStockTransfer(db(), t);
            // Reached only when the post returns instead of throwing.
            ADD_FAILURE() << "not refused";
        } catch (const DbError& e) {
            if (!message.isEmpty())
                EXPECT_EQ(e.message(), message);
        }
        EXPECT_EQ(snapshotAllTables(), before);
    }
};

TEST_F(TransferRefusalTest, ALineWithoutAStockRowInTheOutWarehouseIsNamed)
{
    line(N, G1, 1);
    line(N, G2, 1);
    // The message names the line's goods by name and number. The first, valid line must not be
    // posted either, and expectRefused checks that.
    expectRefused(transfer(), transferNoStockRowText("测试唱片", G2));
    // Pins the exact text transferNoStockRowText builds.
    EXPECT_EQ(transferNoStockRowText("测试唱片", G2), "商品“测试唱片(10000002)”在调出仓库中没有库存记录，不能调拨！");
}

TEST_F(TransferRefusalTest, EqualWarehousesAndASecondSave)
{
    line(N, G1, 1);
    StockTransfer same = transfer();
    // Out and in warehouse are both MainWh.
    same.inWarehouseSn = MainWh;
    expectRefused(same, "调出仓库与调入仓库不能相同！");
    postStockTransfer(db(), transfer());
    // After one successful post, posting the same number again is refused; no message is checked.
    expectRefused(transfer());
}

TEST_F(StockTransferTest, AFailureHalfWayLeavesNoPartialTransfer)
{
    line(N, G1, 1);
    line(N, G3, 1);
    // The trigger aborts any insert into jxc_kcsp, so the post fails when it needs a new in row.
    db().execSql("create trigger break_in before insert on jxc_kcsp begin select raise(abort,'injected'); end");
    const QStringList before = snapshotAllTables();
    EXPECT_THROW(postStockTransfer(db(), transfer()), DbError);   // the G1 in row cannot be made
    // Equal snapshots show that whatever was written before the abort was undone.
    EXPECT_EQ(snapshotAllTables(), before);
}

TEST_F(StockTransferTest, LinesAreRenumberedEditedAndDeleted)
{
    line(N, G1, 1);
    line(N, G3, 2);
    line("DB260315010002", G1, 9);
    const QString moved = "DB260401010001";
    // Only N's lines move; the line under the other number stays, as checked at the end.
    renumberTransferLines(db(), N, moved);
    EXPECT_EQ(transferLineCount(db(), N), 0);
    const std::vector<TransferLine> lines = loadTransferLines(db(), moved);
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[1].goods, G3);
    EXPECT_EQ(lines[1].amount, Money(20));    // 2 x sales price 10

    // lines[0] is the first line inserted under N.
    setTransferLineQuantity(db(), lines[0].id, Money(7));
    deleteTransferLine(db(), lines[1].id);
    EXPECT_EQ(loadTransferLines(db(), moved).at(0).quantity, Money(7));
    // Returns the count deleted: 1, since the other line was already removed.
    EXPECT_EQ(deleteTransferLines(db(), moved), 1);
    EXPECT_EQ(transferLineCount(db(), "DB260315010002"), 1);
}

TEST_F(StockTransferTest, PicksOfTheOperatorBecomeLinesInPickOrder)
{
    // The note's surrounding spaces are trimmed on load, as checked below.
    addStockPick(db(), G3, Money(2), " 不读 ", "admin");
    const qint64 second = addStockPick(db(), G1, Money(1), "", "admin");
    addStockPick(db(), G3, Money(4), "", "admin");   // the same goods again: a line of its own
    addStockPick(db(), G1, Money(9), "", "other");   // another operator's pick stays
    // Picks another kind of window left unconfirmed are not this picker's.
    addStockPick(db(), G1, Money(6), "", "admin", StockPickKind::Loan);
    stageQuotation(db(), G1, Money(12), "admin");
    // Changes the second pick's quantity from 1 to 5 without changing its position.
    updateStockPick(db(), second, Money(5), "");
    // The 3 picks are the two of G3 and the updated one; the other operator's pick and the Loan
    // kind are not counted.
    EXPECT_EQ(loadStockPicks(db(), "admin").size(), 3u);
    EXPECT_EQ(loadStockPicks(db(), "admin", StockPickKind::Loan).size(), 1u);
    EXPECT_EQ(loadStockPicks(db(), "admin").at(0).note, "不读");

    // Lines are made in pick order with each pick's quantity and operator. The operator's picks
    // then leave jxc_tempspxf, and only the other operator's pick remains.
    EXPECT_EQ(copyStockPicksToTransfer(db(), N, "admin"), 3);
    EXPECT_EQ(scalar("select group_concat(g_sn||':'||cast(db_sl as integer)||':'||a_name) from (select * from jxc_dbsp order by id)"),
              G3 + ":2:admin," + G1 + ":5:admin," + G3 + ":4:admin");
    EXPECT_EQ(scalar("select group_concat(a_name) from jxc_tempspxf"), "other");

    // The quotation dialogs read their own staged prices only.
    addStockPick(db(), G1, Money(6), "", "admin");
    stageQuotation(db(), G3, Money(12), "admin");
    // Only one staged quotation is counted for admin, even though admin has a fresh pick alongside
    // it.
    EXPECT_EQ(stagedQuotationCount(db(), "admin"), 1);
    EXPECT_EQ(saveQuotations(db(), {PartnerKind::Customer, Customer, "", "", "admin"}), 1);
    // Saving writes only the staged G3 price to jxc_khbj.
    EXPECT_EQ(scalar("select group_concat(g_sn) from jxc_khbj"), G3);

    deleteStockPick(db(), loadStockPicks(db(), "other").at(0).id);
    // With its only pick deleted, the other operator's copy makes no lines.
    EXPECT_EQ(copyStockPicksToTransfer(db(), N, "other"), 0);
}

// --- query ----------------------------------------------------------------------------

class TransferQueryTest : public StockTransferTest {
protected:
    const QString N2 = QStringLiteral("DB260320010001");
    const QString N3 = QStringLiteral("DB260401010001");

    // Three posted documents. N moves lines from main to second. N2 moves 3 of G3 back later in
    // the month. N3 moves 4 in the next month.
    void SetUp() override
    {
        StockTransferTest::SetUp();
        line(N, G1, 2);
        line(N, G3, 1);
        postStockTransfer(db(), transfer(N));
        line(N2, G3, 3);
        StockTransfer back{N2, SecondWh, MainWh, QDate(2026, 3, 20), Handler, "", "admin"};
        postStockTransfer(db(), back);
        line(N3, G1, 4);
        postStockTransfer(db(), transfer(N3, QDate(2026, 4, 1)));
    }

    // Collects one field of each row in the query's order, as strings.
    QStringList column(const SqlStatement& st, const QString& field)
    {
        QStringList out;
        for (const QVariantMap& r : db().selectRows(st.sql, st.params))
            out << r.value(field).toString();
        return out;
    }

    // The whole first month, with empty warehouse and handler keys.
    static TransferFilter march() { return {DateRange{QDate(2026, 3, 1), QDate(2026, 3, 31)}, {}, {}, {}}; }
};

TEST_F(TransferQueryTest, DocumentViewFiltersByRangeAndKeysNewestFirst)
{
    struct Case {
        const char* what;
        TransferFilter filter;
        QStringList numbers;
    };
    TransferFilter fromMain = march();
    fromMain.outWarehouseSn = MainWh;
    TransferFilter intoMain = march();
    intoMain.inWarehouseSn = MainWh;
    TransferFilter otherHandler = march();
    otherHandler.handlerSn = "999999";
    // Newest first gives N2 before N. A range reaching N3's day includes it, so both ends are
    // inclusive. The warehouse keys each select one direction, and an unknown handler matches
    // nothing.
    const Case cases[] = {
        {"the month", march(), {N2, N}},
        {"both ends included", {DateRange{QDate(2026, 3, 15), QDate(2026, 4, 1)}, {}, {}, {}}, {N3, N2, N}},
        {"out warehouse", fromMain, {N}},
        {"in warehouse", intoMain, {N2}},
        {"handler", otherHandler, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(column(transferDocumentsQuery(c.filter), "gl_djh"), c.numbers);
    }
    const QList<QVariantMap> rows = db().selectRows(transferDocumentsQuery(march()).sql,
                                                    transferDocumentsQuery(march()).params);
    // The first row is N2, so dcck is the name of its out warehouse, SecondWh; u_name is the
    // handler's name.
    EXPECT_EQ(rows.at(0).value("dcck").toString(), "二号仓");
    EXPECT_EQ(rows.at(0).value("u_name").toString(), "张三");
    // A document's lines come back in insert order.
    EXPECT_EQ(column(transferDocumentLinesQuery(N), "g_sn"), (QStringList{G1, G3}));
}

TEST_F(TransferQueryTest, SummaryAndDetailViews)
{
    EXPECT_EQ(column(transferSummaryQuery(march()), "g_sn"), (QStringList{G1, G3}));
    // G3's 4 is 1 + 3, summing both directions of transfer.
    EXPECT_EQ(column(transferSummaryQuery(march()), "sl"), (QStringList{"2", "4"}));
    // g_bz comes from the goods row; G3's value was set in SetUp.
    EXPECT_EQ(column(transferSummaryQuery(march()), "g_bz"), (QStringList{"", "限量"}));
    EXPECT_EQ(column(transferSummaryLinesQuery(march(), G3), "gl_djh"), (QStringList{N2, N}));
    // One detail row per line: one for N2 and two for N. drck is each row's in warehouse.
    EXPECT_EQ(column(transferDetailQuery(march()), "gl_djh"), (QStringList{N2, N, N}));
    EXPECT_EQ(column(transferDetailQuery(march()), "drck"), (QStringList{"主仓库", "二号仓", "二号仓"}));
}

TEST_F(TransferQueryTest, DocumentsOfARemovedHandlerAreSummedButNotListed)
{
    // Documents and detail rows need their handler's user row; the summary does not.
    db().execSql("delete from jxc_user where u_sn=?", {Handler});
    EXPECT_TRUE(column(transferDocumentsQuery(march()), "gl_djh").isEmpty());
    EXPECT_TRUE(column(transferDetailQuery(march()), "gl_djh").isEmpty());
    EXPECT_EQ(column(transferSummaryQuery(march()), "sl"), (QStringList{"2", "4"}));
}

// --- import -----------------------------------------------------------------------------

// A sheet with the transfer's positions: number, name, unit, spec, -, quantity.
WorkbookSheet transferSheet(const QList<QVariantList>& records)
{
    // The first row holds the column titles; each record follows in the given order.
    QList<QVariantList> grid{{s("商品编号"), s("商品名称"), s("单位"), s("规格型号"), s("颜色"), s("数量")}};
    for (const QVariantList& r : records)
        grid << r;
    return WorkbookSheet::fromGrid(QStringLiteral("库存调拨单"), grid);
}

TEST_F(StockTransferTest, ImportVerdictsCountsAndLines)
{
    struct Row {
        QVariantList cells;
        const char* note;   // nullptr: skipped, not staged
        int status;
    };
    // Status 0 imports, 1 imports with a note, and 2 fails. Of these 12 rows, 2 are skipped, so 10
    // are staged, 6 of them with status 2.
    const Row rows[] = {
        {{G1, s("测试影碟"), s("张"), s("歌手甲"), Empty, 2.0}, "可顺利导入", 0},
        {{G1, s("测试影碟"), s("盒"), s("歌手甲"), Empty, 1.0}, "单位不一致", 1},
        {{G1, s("测试影碟"), s("张"), s("歌手乙"), Empty, 1.0}, "规格型号位不一致", 1},
        {{G3, s("别的名字"), s("片"), s("歌手丙"), Empty, s("3")}, "商品名称和编号不一致", 1},
        {{Empty, Empty, Empty, Empty, Empty, Empty}, nullptr, 0},
        {{s("99999999"), s("没有"), Empty, Empty, Empty, 1.0}, "商品不存在", 2},
        {{G1, s("测试影碟"), s("张"), s("歌手甲"), Empty, Empty}, "数量不能为空", 2},
        {{G1, s("测试影碟"), s("张"), s("歌手甲"), Empty, 0.0}, "数量不能为零或负数", 2},
        {{G1, s("测试影碟"), s("张"), s("歌手甲"), Empty, -2.0}, "数量不能为零或负数", 2},
        {{G1, s("测试影碟"), s("张"), s("歌手甲"), Empty, 1.5}, "数量必须为整数", 2},
        {{G1, s("测试影碟"), s("张"), s("歌手甲"), Empty, s("两个")}, "数量必须为数字", 2},
        {{G3, Empty, Empty, Empty, Empty, 1.0}, nullptr, 0},
    };
    QList<QVariantList> records;
    for (const Row& r : rows)
        records << r.cells;
    const WorkbookSheet sheet = transferSheet(records);
    const DocImportKind kind = transferImportKind();
    line(N, G3, 7);                                                           // an earlier line stays first
    db().execSql("insert into jxc_tempspxf (g_sn,ts_sl,a_name) values (?,1,'other')", {G1});   // not ours

    const DocImportStaging staged = stageDocumentImport(db(), sheet, kind, "admin");
    EXPECT_EQ(staged.staged, 10);
    EXPECT_EQ(staged.failed, 6);
    QStringList expected;
    for (const Row& r : rows)
        if (r.note)
            expected << QString::fromUtf8(r.note) + ":" + QString::number(r.status);
    // Staged rows are read in staging order as note:status, with the status held in ts_dzl.
    EXPECT_EQ(scalar("select group_concat(ts_note||':'||cast(ts_dzl as integer),',') from "
                     "(select * from jxc_tempspxf where a_name='admin' order by id)"),
              expected.join(','));

    // The 4 rows with status 0 or 1 are imported after the earlier line, in sheet order; the 6
    // with status 2 are not.
    const DocImportResult done = importStagedLines(db(), kind, N, "admin");
    EXPECT_EQ(done.total, 10);
    EXPECT_EQ(done.imported, 4);
    EXPECT_EQ(done.failed(), 6);
    EXPECT_EQ(scalar("select group_concat(g_sn||':'||cast(db_sl as integer)) from (select * from jxc_dbsp where gl_djh=? order by id)",
                     {N}),
              G3 + ":7," + G1 + ":2," + G1 + ":1," + G1 + ":1," + G3 + ":3");
    // Importing clears admin's staged rows but keeps the other operator's.
    EXPECT_EQ(scalar("select group_concat(a_name) from jxc_tempspxf"), "other");
}
