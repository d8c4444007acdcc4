/*
 * Checks split and bundle documents: lines stored per kind, the step-one refusals, the preview
 * table and postSplitBundle with its document queries. A split takes the set out of its warehouse
 * at the document's cost and puts the components in at their line prices; a bundle does the
 * reverse. Each posting moves warehouse rows, goods totals and month rows, books the value
 * difference as an expense when it is not zero, and writes a header and a log line, or writes
 * nothing when any step fails. The kind picks the tables, so split lines and headers never appear
 * under the bundle kind.
 */
#include "logic/stock/split_bundle.h"
#include "tradefixture.h"

namespace {

// doc() picks the number from the kind, so lines() must be given the same number for the post to
// find them.
const QString CF = QStringLiteral("CF260315010001");
const QString KB = QStringLiteral("KB260315010001");
const QString Set = QStringLiteral("10000003");       // the box set
// The fixture's goods and warehouses, for the case tables.
const QString Disc = QStringLiteral("10000001");
const QString Record = QStringLiteral("10000002");
const QString Main = QStringLiteral("100001");
const QString Second = QStringLiteral("100002");

// A line for the case tables: goods, price per unit, quantity and the warehouse it goes into or
// comes out of.
struct BundleLineSpec {
    QString goods;
    int price;
    int quantity;
    QString warehouse;
};

} // namespace

// The trade fixture plus a box set of 10 in the main warehouse at cost 100, and month rows
// of 100 pieces worth 1000 in both warehouses (so each posting's month moves show plainly):
//   main:   G1 20 at 8, Set 10 at 100
//   second: nothing
class SplitBundleTest : public TradeTest {
protected:
    void SetUp() override
    {
        TradeTest::SetUp();
        db().execSql("insert into jxc_goods (g_sn,g_name,g_jm,dw_name,gg_name,color_name,g_jj,g_sj,g_kc,g_jy) "
                     "values (?,?,?,?,?,?,90,150,10,0)",
                     {Set, "经典套装", "JDTZ", "套", "歌手丙", "冯小刚"});
        // Set has stock only in the main warehouse, matching its goods total of 10.
        db().execSql("insert into jxc_kcsp (kc_sl,kc_cbj,kc_xssl,g_sn,ck_sn) values (10,100,0,?,?)", {Set, MainWh});
    }

    void monthRows()
    {
        // With these rows the expected month figures start from 100 and 1000; without them the
        // posting snapshots the warehouses first, as TheMonthSnapshotIsTakenBeforeTheStockMoves
        // shows.
        db().execSql("insert into jxc_kcjs (js_rq,js_sl,js_zje,ck_sn) values ('2026-03',100,1000,?),"
                     "('2026-03',100,1000,?)",
                     {MainWh, SecondWh});
    }

    void lines(SplitBundleKind kind, const QString& number, const QList<BundleLineSpec>& specs)
    {
        for (const BundleLineSpec& l : specs)
            addSplitBundleLine(db(), kind, {number, l.goods, Money(l.price), Money(l.quantity), l.warehouse, "录入员"});
    }

    SplitBundleDocument doc(SplitBundleKind kind, int cost, int quantity, const QString& wh = MainWh)
    {
        SplitBundleDocument d;
        d.kind = kind;
        d.number = kind == SplitBundleKind::Split ? CF : KB;
        d.warehouseSn = wh;
        d.date = Today;
        d.goods = Set;
        d.cost = Money(cost);
        d.quantity = Money(quantity);
        // currentStock is Set's quantity in the warehouse at the moment doc() runs.
        d.currentStock = stockQty(wh, Set);
        d.handlerSn = Handler;
        d.note = "拆套";
        d.operatorName = "admin";
        return d;
    }

    QString expenses()
    {
        // Joins every expense row; an empty string means no expense was booked.
        return scalar("select group_concat(fy_rq||'|'||fy_lx||'|'||printf('%g',fy_je)||'|'||u_sn||'|'||fy_note||'|'||"
                      "a_name||'|'||fy_sc) from jxc_yyfy");
    }
};

// --- Postings -----------------------------------------------------------------------

struct SplitBundleStock {
    QString warehouse;
    QString goods;
    int quantity;
    int cost;
    int total;               // g_kc
};

struct SplitBundleCase {
    const char* what;
    SplitBundleKind kind;
    int cost;                // of the set in the main warehouse
    int quantity;
    QList<BundleLineSpec> lines;
    QList<SplitBundleStock> stock;
    int mainQty, mainValue, secondQty, secondValue;   // the month rows afterwards
    const char* expense;     // '' none
};

class SplitBundlePostingTest : public SplitBundleTest, public ::testing::WithParamInterface<SplitBundleCase> {};

TEST_P(SplitBundlePostingTest, MovesStockMonthRowsAndBooksTheDifference)
{
    const SplitBundleCase& c = GetParam();
    monthRows();
    // The row's cost follows the case so the set's row value and the document's cost agree.
    db().execSql("update jxc_kcsp set kc_cbj=? where g_sn=?", {c.cost, Set});
    const QString number = c.kind == SplitBundleKind::Split ? CF : KB;
    lines(c.kind, number, c.lines);

    const SplitBundleResult r = postSplitBundle(db(), doc(c.kind, c.cost, c.quantity));
    EXPECT_EQ(r.lineCount, int(c.lines.size()));
    for (const SplitBundleStock& s : c.stock) {
        SCOPED_TRACE(s.goods.toStdString() + "@" + s.warehouse.toStdString());
        EXPECT_EQ(stockQty(s.warehouse, s.goods), Money(s.quantity));
        EXPECT_EQ(stockCost(s.warehouse, s.goods), Money(s.cost));
        EXPECT_EQ(goods("g_kc", s.goods), Money(s.total));
    }
    EXPECT_EQ(monthly("js_sl", MainWh), Money(c.mainQty));
    EXPECT_EQ(monthly("js_zje", MainWh), Money(c.mainValue));
    EXPECT_EQ(monthly("js_sl", SecondWh), Money(c.secondQty));
    EXPECT_EQ(monthly("js_zje", SecondWh), Money(c.secondValue));
    EXPECT_EQ(expenses(), QString::fromUtf8(c.expense));
    // *c.expense != 0 tests for a non-empty expense string.
    EXPECT_EQ(r.expenseBooked, *c.expense != 0);
    // Neither document touches the movement ledger.
    EXPECT_EQ(scalar("select count(*) from jxc_goodslist"), "0");
}

// Worked numbers: splitting 1 set at 100 into 2 G1 at 35 moves the main month row by -1 + 2 units
// and -100 + 70 in value, giving 101 and 970, and books 70 - 100 = -30. A bundle books the set's
// value minus the components', so 1 at 100 from 2 at 35 gives +30 and 2 at cost 0 from 2 at 8
// gives -16. Existing rows keep their cost, while a row the split creates, such as Record in the
// second warehouse, takes the line's price; components worth exactly the set's value book nothing.
INSTANTIATE_TEST_SUITE_P(
    Cases, SplitBundlePostingTest,
    ::testing::Values(
        SplitBundleCase{"split into components worth 30 less books -30",
                    SplitBundleKind::Split, 100, 1,
                    {{Disc, 35, 2, Main}},
                    {{Main, Set, 9, 100, 9}, {Main, Disc, 22, 8, 22}},
                    101, 970, 100, 1000,
                    "2026-03-15|拆分成本差额|-30|100002|拆分单CF260315010001成本差额|admin|费用"},
        SplitBundleCase{"split adding up exactly books nothing; a new row takes the line's cost",
                    SplitBundleKind::Split, 100, 1,
                    {{Disc, 60, 1, Main}, {Record, 40, 1, Second}},
                    {{Main, Set, 9, 100, 9}, {Main, Disc, 21, 8, 21},
                     {Second, Record, 1, 40, 1}},
                    100, 960, 101, 1040, ""},
        SplitBundleCase{"split of 5 at 12 takes 60 out of the source warehouse",
                    SplitBundleKind::Split, 12, 5,
                    {{Record, 10, 5, Second}, {Disc, 3, 5, Second}},
                    {{Main, Set, 5, 12, 5}, {Second, Disc, 5, 3, 25},
                     {Second, Record, 5, 10, 5}},
                    95, 940, 110, 1065,
                    "2026-03-15|拆分成本差额|5|100002|拆分单CF260315010001成本差额|admin|费用"},
        SplitBundleCase{"bundle of 1 at 100 from components worth 70 books +30",
                    SplitBundleKind::Bundle, 100, 1,
                    {{Disc, 35, 2, Main}},
                    {{Main, Set, 11, 100, 11}, {Main, Disc, 18, 8, 18}},
                    99, 1030, 100, 1000,
                    "2026-03-15|捆绑成本差额|30|100002|捆绑单KB260315010001成本差额|admin|费用"},
        SplitBundleCase{"bundle at cost 0 books the whole component value negative",
                    SplitBundleKind::Bundle, 0, 2,
                    {{Disc, 8, 2, Main}},
                    {{Main, Set, 12, 0, 12}, {Main, Disc, 18, 8, 18}},
                    100, 984, 100, 1000,
                    "2026-03-15|捆绑成本差额|-16|100002|捆绑单KB260315010001成本差额|admin|费用"}),
    [](const ::testing::TestParamInfo<SplitBundleCase>& i) { return "case" + std::to_string(i.index); });

TEST_F(SplitBundleTest, SaveWritesHeaderAndLogLineOfEachKind)
{
    // The log counts goods lines: two here, one for the bundle below.
    lines(SplitBundleKind::Split, CF, {{G1, 35, 2, MainWh}, {G2, 5, 1, SecondWh}});
    postSplitBundle(db(), doc(SplitBundleKind::Split, 100, 1));
    EXPECT_EQ(lastLog(), "增加拆分单" + CF + "，共2种商品");
    lines(SplitBundleKind::Bundle, KB, {{G1, 8, 1, MainWh}});
    postSplitBundle(db(), doc(SplitBundleKind::Bundle, 100, 3));
    EXPECT_EQ(lastLog(), "增加捆绑单" + KB + "，共1种商品");

    // Each kind's header goes to its own table, jxc_cfd for the split and jxc_kbd for the bundle,
    // with the document's cost, quantity, handler and note.
    EXPECT_EQ(scalar("select gl_djh||'|'||ck_sn||'|'||cf_cfrq||'|'||g_sn||'|'||printf('%g',cf_cbj)||'|'||"
                     "printf('%g',cf_sl)||'|'||u_sn||'|'||a_name||'|'||cf_note from jxc_cfd"),
              CF + "|100001|2026-03-15|10000003|100|1|100002|admin|拆套");
    EXPECT_EQ(scalar("select gl_djh||'|'||ck_sn||'|'||kb_kbrq||'|'||g_sn||'|'||printf('%g',kb_cbj)||'|'||"
                     "printf('%g',kb_sl)||'|'||u_sn||'|'||a_name||'|'||kb_note from jxc_kbd"),
              KB + "|100001|2026-03-15|10000003|100|3|100002|admin|拆套");
}

TEST_F(SplitBundleTest, TheMonthSnapshotIsTakenBeforeTheStockMoves)
{
    // No month rows yet: the snapshot holds the stock before the split (main: 20 x 8 + 10 x
    // 100), then the split moves it.
    lines(SplitBundleKind::Split, CF, {{G1, 35, 2, MainWh}});
    postSplitBundle(db(), doc(SplitBundleKind::Split, 100, 1));
    // 20 + 10 before the split, minus the set, plus 2 G1 gives 31; the value 160 + 1000 - 100 + 70
    // gives 1130.
    EXPECT_EQ(monthly("js_sl", MainWh), Money(31));
    EXPECT_EQ(monthly("js_zje", MainWh), Money(1130));
    // The second warehouse holds nothing, so its snapshot row is 0.
    EXPECT_EQ(monthly("js_sl", SecondWh), Money(0));
}

TEST_F(SplitBundleTest, RefusalsAndFailuresLeaveNothingBehind)
{
    // No lines.
    QStringList before = snapshotAllTables();
    // With no lines the post is refused before anything is written.
    EXPECT_THROW(postSplitBundle(db(), doc(SplitBundleKind::Split, 100, 1)), DbError);
    EXPECT_EQ(snapshotAllTables(), before);

    // A failure at the last write (the expense entry) undoes the header and every move.
    lines(SplitBundleKind::Split, CF, {{G1, 35, 2, MainWh}, {G2, 5, 1, SecondWh}});
    before = snapshotAllTables();
    // The two lines are worth 75 against the set's 100, so an expense is due and the failing
    // insert is reached.
    breakInsertsInto("jxc_yyfy");
    EXPECT_THROW(postSplitBundle(db(), doc(SplitBundleKind::Split, 100, 1)), DbError);
    db().execSql("drop trigger break_jxc_yyfy");
    EXPECT_EQ(snapshotAllTables(), before);

    // A number saved once is not saved again.
    postSplitBundle(db(), doc(SplitBundleKind::Split, 100, 1));
    before = snapshotAllTables();
    EXPECT_THROW(postSplitBundle(db(), doc(SplitBundleKind::Split, 100, 1)), DbError);
    EXPECT_EQ(snapshotAllTables(), before);
}

// --- Entry checks -------------------------------------------------------------------

TEST_F(SplitBundleTest, StepOneChecksTheSourceOrTargetAndItsQuantity)
{
    // G1 goes out of use with g_jy 1, and the goods 00000000 gets stock 5 in the main warehouse so
    // that only its number can cause its refusal.
    db().execSql("update jxc_goods set g_jy=1 where g_sn=?", {G1});
    db().execSql("insert into jxc_goods (g_sn,g_name,g_jj,g_sj,g_kc,g_cgpl,g_xspl,g_jy) "
                 "values ('00000000','差额',0,0,5,0,0,0)");
    db().execSql("insert into jxc_kcsp (kc_sl,kc_cbj,kc_xssl,g_sn,ck_sn) values (5,0,0,'00000000',?)", {MainWh});
    const QString missing = "被拆分商品不存在，请选择拆分商品！";
    const QString tooMany = "拆分数量不允许大于库存数量！";
    struct Case {
        const char* what;
        QString goods;
        QString warehouse;
        int quantity;
        QString split;
        QString bundle;
    };
    // Both checks refuse a missing row, goods out of use, 00000000 and unknown numbers alike, and
    // a zero quantity; only the split caps the quantity at the warehouse stock, so 11 of 10
    // refuses a split but not a bundle.
    const QList<Case> cases = {
        {"no stock row in the warehouse", Set, SecondWh, 1, missing, "捆绑商品不存在，请选择拆分商品！"},
        {"goods out of use", G1, MainWh, 1, missing, "捆绑商品不存在，请选择拆分商品！"},
        {"the balancing goods", "00000000", MainWh, 1, missing, "捆绑商品不存在，请选择拆分商品！"},
        {"unknown goods", "99999999", MainWh, 1, missing, "捆绑商品不存在，请选择拆分商品！"},
        {"quantity 0", Set, MainWh, 0, "拆分数量必须大于0！", "捆绑数量必须大于0！"},
        {"above the warehouse stock", Set, MainWh, 11, tooMany, ""},
        {"all the stock", Set, MainWh, 10, "", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(splitStartRefusal(db(), c.warehouse, c.goods, Money(c.quantity)), c.split);
        EXPECT_EQ(bundleStartRefusal(db(), c.warehouse, c.goods, Money(c.quantity)), c.bundle);
    }
    // The goods total caps the split as well.
    db().execSql("update jxc_goods set g_kc=4 where g_sn=?", {Set});
    // With g_kc at 4 and the warehouse row still at 10, the lower figure caps the split: 5 is
    // refused and 4 allowed.
    EXPECT_EQ(splitStartRefusal(db(), MainWh, Set, Money(5)), tooMany);
    EXPECT_EQ(splitStartRefusal(db(), MainWh, Set, Money(4)), "");

    // findStockedGoods reads the warehouse row's stock and cost, 10 and 100, not the goods total
    // just set to 4.
    const std::optional<StockedGoods> g = findStockedGoods(db(), MainWh, Set);
    ASSERT_TRUE(g);
    EXPECT_EQ(g->name, "经典套装");
    EXPECT_EQ(g->stock, Money(10));
    EXPECT_EQ(g->cost, Money(100));
}

TEST_F(SplitBundleTest, ABundleComponentNeedsEnoughStockInItsWarehouse)
{
    struct Case {
        QString warehouse;
        int quantity;
        QString refusal;
    };
    // A component needs a row in its warehouse and at most the stock there, 20 for G1 in the main
    // warehouse.
    const QList<Case> cases = {
        {SecondWh, 1, "该仓库没有此商品，请选择商品！"},
        {MainWh, 21, "库存不足，请重新输入捆绑数量！"},
        {MainWh, 20, ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(bundleComponentRefusal(db(), c.warehouse, G1, Money(c.quantity)), c.refusal) << c.quantity;
}

// --- Lines and preview ----------------------------------------------------------------

TEST_F(SplitBundleTest, LinesAreStoredEditedRenumberedAndDeleted)
{
    // The returned id is what update and delete take.
    const qint64 first = addSplitBundleLine(db(), SplitBundleKind::Split, {CF, G1, Money(35), Money(2), MainWh, "甲"});
    addSplitBundleLine(db(), SplitBundleKind::Split, {CF, G2, Money(5), Money(1), SecondWh, "甲"});
    // This line carries the split number but goes to the bundle table.
    addSplitBundleLine(db(), SplitBundleKind::Bundle, {CF, G2, Money(5), Money(1), SecondWh, "甲"});
    // The update replaces price, quantity, warehouse and operator; 12.5 x 3 gives the 37.5 read
    // back below.
    updateSplitBundleLine(db(), SplitBundleKind::Split, first, {CF, G1, Money::parse("12.5").value(), Money(3), SecondWh, "乙"});

    const QString moved = "CF260401010001";
    renumberSplitBundleLines(db(), SplitBundleKind::Split, CF, moved);
    EXPECT_EQ(splitBundleLineCount(db(), SplitBundleKind::Split, CF), 0);
    EXPECT_EQ(splitBundleLineCount(db(), SplitBundleKind::Bundle, CF), 1);   // the other kind's table
    const SqlStatement q = splitBundleLinesQuery(SplitBundleKind::Split, moved);
    const QList<QVariantMap> rows = db().selectRows(q.sql, q.params);
    ASSERT_EQ(rows.size(), 2);
    // rows[0] is the edited line, now in the second warehouse.
    EXPECT_EQ(rows[0].value("g_name").toString(), "测试影碟");
    EXPECT_EQ(Money::fromVariant(rows[0].value("zje")), Money::parse("37.5").value());
    EXPECT_EQ(rows[0].value("ck_name").toString(), "二号仓");
    EXPECT_EQ(rows[0].value("a_name").toString(), "乙");

    deleteSplitBundleLine(db(), SplitBundleKind::Split, first);
    EXPECT_EQ(splitBundleLineCount(db(), SplitBundleKind::Split, moved), 1);
    // Deleting by number returns how many lines went.
    EXPECT_EQ(deleteSplitBundleLines(db(), SplitBundleKind::Split, moved), 1);
}

TEST_F(SplitBundleTest, PreviewShowsBothSidesWithStockBeforeAndAfter)
{
    // A stale row that writing the preview must clear.
    db().execSql("insert into jxc_cfsptmp (g_sn,g_name) values ('old','left over')");
    // Renders each preview row as its goods number then out quantity and value, in quantity and
    // value, and stock before and after.
    const auto preview = [this] {
        QStringList out;
        for (const QVariantMap& r : db().selectRows(splitBundlePreviewSql())) {
            QStringList cells{r.value("g_sn").toString()};
            for (const char* f : {"tmp_cksl", "tmp_ckje", "tmp_rksl", "tmp_rkje", "tmp_currkc", "tmp_kc"})
                cells << Money::fromVariant(r.value(f)).toString();
            out << cells.join(' ');
        }
        return out;
    };
    lines(SplitBundleKind::Split, CF, {{G1, 35, 2, MainWh}, {G2, 5, 1, SecondWh}});
    writeSplitBundlePreview(db(), doc(SplitBundleKind::Split, 100, 3));
    // Splitting 3 at 100 takes 300 out of the set, 10 to 7; G1 gains 2 worth 70, 20 to 22, and G2
    // gains 1 worth 5, 0 to 1.
    EXPECT_EQ(preview(), QStringList({"10000003 3 300 0 0 10 7", "10000001 0 0 2 70 20 22", "10000002 0 0 1 5 0 1"}));

    lines(SplitBundleKind::Bundle, KB, {{G1, 8, 4, MainWh}});
    writeSplitBundlePreview(db(), doc(SplitBundleKind::Bundle, 100, 2));
    // The bundle preview holds only the bundle's rows: the set gains 2 worth 200, 10 to 12, and G1
    // gives 4 worth 32, 20 to 16.
    EXPECT_EQ(preview(), QStringList({"10000003 0 0 2 200 10 12", "10000001 4 32 0 0 20 16"}));
}

// --- Query --------------------------------------------------------------------------

TEST_F(SplitBundleTest, QueryFindsSavedDocumentsByPeriodGoodsAndFilters)
{
    // Headers go straight into jxc_cfd at 12.5 x 2, so each document's zje is 25.
    const auto save = [this](const QString& number, const QDate& date, const QString& wh, const QString& goodsSn) {
        db().execSql("insert into jxc_cfd (gl_djh,ck_sn,cf_cfrq,g_sn,cf_cbj,cf_sl,u_sn,a_name,cf_note) "
                     "values (?,?,?,?,12.5,2,?,'admin','')",
                     {number, wh, date.toString("yyyy-MM-dd"), goodsSn, Handler});
    };
    save("CF260301010001", QDate(2026, 3, 1), MainWh, Set);
    save("CF260331010001", QDate(2026, 3, 31), SecondWh, G1);
    save("CF260401010001", QDate(2026, 4, 1), MainWh, Set);
    // A second handler takes over the 31 March document so the handler filter can tell the two
    // apart.
    db().execSql("insert into jxc_user (u_sn,u_name,u_cgpl,u_xspl,u_cg,u_xs,u_kc) "
                 "values ('100009','李四',0,0,-1,-1,-1)");
    db().execSql("update jxc_cfd set u_sn='100009' where gl_djh='CF260331010001'");

    struct Case {
        const char* what;
        QStringList forms;
        QString warehouse;
        QString handler;
        QStringList numbers;
    };
    // The text forms match the goods name, the short code without regard to case, and part of the
    // goods number; % is matched as itself and finds nothing.
    const QList<Case> cases = {
        {"whole month, newest first", {}, {}, {}, {"CF260331010001", "CF260301010001"}},
        {"by goods name", {"套装"}, {}, {}, {"CF260301010001"}},
        {"by short code, any case", {"csyd"}, {}, {}, {"CF260331010001"}},
        {"by goods number", {"0003"}, {}, {}, {"CF260301010001"}},
        {"a wildcard is typed text", {"%"}, {}, {}, {}},
        {"by warehouse", {}, SecondWh, {}, {"CF260331010001"}},
        {"by handler", {}, {}, Handler, {"CF260301010001"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const SqlStatement st = splitBundleDocumentsQuery(
            SplitBundleKind::Split, {DateRange{QDate(2026, 3, 1), QDate(2026, 3, 31)}, c.forms, c.warehouse, c.handler});
        QStringList numbers;
        for (const QVariantMap& r : db().selectRows(st.sql, st.params))
            numbers << r.value("gl_djh").toString();
        EXPECT_EQ(numbers, c.numbers);
    }
    // A one-day range keeps only the 1 March document, whose warehouse, handler and goods names
    // come from their own tables.
    const SqlStatement st = splitBundleDocumentsQuery(SplitBundleKind::Split,
                                                      {DateRange{QDate(2026, 3, 1), QDate(2026, 3, 1)}, {}, {}, {}});
    const QList<QVariantMap> rows = db().selectRows(st.sql, st.params);
    ASSERT_EQ(rows.size(), 1);
    EXPECT_EQ(Money::fromVariant(rows[0].value("zje")), Money(25));
    EXPECT_EQ(rows[0].value("ck_name").toString(), "主仓库");
    EXPECT_EQ(rows[0].value("u_name").toString(), "张三");
    EXPECT_EQ(rows[0].value("g_name").toString(), "经典套装");
    // The bundle kind reads its own tables.
    const SqlStatement kb = splitBundleDocumentsQuery(SplitBundleKind::Bundle,
                                                      {DateRange{QDate(2026, 3, 1), QDate(2026, 3, 31)}, {}, {}, {}});
    EXPECT_TRUE(db().selectRows(kb.sql, kb.params).isEmpty());
}
