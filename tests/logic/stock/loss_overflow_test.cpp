/*
 * Checks loss and overflow reports from the operator's picks to the posted result and the queries
 * that read reports back. pickLines copies an operator's picks into the kind's line table, where
 * lines can be edited, renumbered, deleted or previewed. Posting then moves warehouse stock, the
 * goods total and the month row, writes a header, an expense or income entry and a log line, or
 * writes nothing at all when it fails. report() always pairs the kind with its number, BY for
 * overflow and BS for loss, so posts find the lines pickLines wrote. The query tests save five
 * reports in SetUp and filter them by kind, period, warehouse and the stocktake note.
 */
#include "logic/stock/loss_overflow.h"
#include "logic/stock/stock_transfer.h"
#include "tradefixture.h"

#include <optional>

namespace {

const QString BS = QStringLiteral("BS260315000001");
const QString BY = QStringLiteral("BY260315000001");
const QString LossG3 = QStringLiteral("10000003");
const QString G4 = QStringLiteral("10000004");

// One operator pick: a goods number and a signed quantity; negative quantities are accepted and
// reverse the move.
struct Pick {
    QString goods;
    int quantity;
};

} // namespace

// The trade fixture plus
//   LossG3 preset purchase price 12: 5 in the main warehouse at cost 10 (g_kc 5)
//   G4 preset purchase price 0:  no stock anywhere
// so the month's snapshot of the main warehouse is 25 units worth 210 and of the second 0.
class LossOverflowTest : public TradeTest {
protected:
    void SetUp() override
    {
        TradeTest::SetUp();
        db().execSql("insert into jxc_goods (g_sn,g_name,g_jm,dw_name,gg_name,color_name,g_jj,g_sj,g_kc,g_jy,gc_sn) "
                     "values (?,'测试蓝光','CSLG','片','歌手丙','冯小刚',12,20,5,0,'1001'),"
                     "(?,'赠品碟','ZPD','张','','',0,0,0,0,'1001')",
                     {LossG3, G4});
        // Only the main warehouse gets a LossG3 row, so posting to SecondWh takes the path that
        // has to create one.
        db().execSql("insert into jxc_kcsp (kc_sl,kc_cbj,kc_xssl,g_sn,ck_sn) values (5,10,0,?,?)", {LossG3, MainWh});
    }

    // Lines as the picker stores them: picked by the operator, then copied under the number.
    void pickLines(DocKind kind, const QString& number, const QList<Pick>& picks)
    {
        // Each pick is stored under admin; the copy then moves admin's picks into the kind's line
        // table under number and removes them from the pick table, as
        // PicksCopyOnlyTheOperatorsRowsOfExistingGoods shows, so a later call starts from no
        // picks.
        for (const Pick& p : picks)
            addStockPick(db(), p.goods, Money(p.quantity), QStringLiteral("破损"), "admin");
        copyStockPicksToLossOverflow(db(), kind, number, "admin");
    }

    LossOverflowReport report(DocKind kind, const QString& wh = MainWh)
    {
        // Order is kind, number, warehouse, date, handler, note, operator; the number follows the
        // kind so it matches the lines pickLines wrote.
        return {kind, kind == DocKind::Overflow ? BY : BS, wh, Today, Handler, "柜台", "admin"};
    }

    std::optional<Money> entryAmount()
    {
        const QVariant v = db().queryValue("select fy_je from jxc_yyfy");
        // Reads fy_je of the expense table; an invalid QVariant means no row, which the posting
        // cases expect when the lines' value is zero.
        return v.isValid() ? std::optional<Money>(Money::fromVariant(v)) : std::nullopt;
    }
};

// One posting case; the expected figures are integers and are compared as Money.
struct LossPostingCase {
    const char* what;
    DocKind kind;
    QList<Pick> picks;
    bool secondWarehouse;
    // Afterwards, for the first picked goods: its row in the warehouse and its total.
    int kcSl;
    int kcCbj;
    int gKc;
    // The warehouse's month row.
    int jsSl;
    int jsZje;
    std::optional<int> entry;   // fy_je, none when no entry is written
};

class LossOverflowPostingTest : public LossOverflowTest, public ::testing::WithParamInterface<LossPostingCase> {};

TEST_P(LossOverflowPostingTest, MovesStockMonthAndBooksTheLinesValue)
{
    const LossPostingCase& c = GetParam();
    const QString number = c.kind == DocKind::Overflow ? BY : BS;
    pickLines(c.kind, number, c.picks);
    const QString g = c.picks.first().goods;
    const QString wh = c.secondWarehouse ? SecondWh : MainWh;

    // The warehouse is passed through so the second-warehouse cases post where LossG3 has no row
    // yet.
    const LossOverflowResult r = postLossOverflow(db(), report(c.kind, wh));
    EXPECT_EQ(r.lineCount, int(c.picks.size()));
    EXPECT_EQ(stockQty(wh, g), Money(c.kcSl));
    EXPECT_EQ(stockCost(wh, g), Money(c.kcCbj));
    // Neither kind touches the sold quantity of the row.
    EXPECT_EQ(stockSold(wh, g), Money());
    EXPECT_EQ(goods("g_kc", g), Money(c.gKc));
    EXPECT_EQ(monthly("js_sl", wh), Money(c.jsSl));
    EXPECT_EQ(monthly("js_zje", wh), Money(c.jsZje));
    EXPECT_EQ(r.entryWritten, c.entry.has_value());
    EXPECT_EQ(entryAmount(), c.entry ? std::optional<Money>(Money(*c.entry)) : std::nullopt);
    // No purchases or sales: the ledger and the movement by day stay empty.
    EXPECT_EQ(count("jxc_goodslist"), 0);
    EXPECT_EQ(count("jxc_tempspbd"), 0);
}

// Worked numbers from the main warehouse's 25 units worth 210: a loss of 2 LossG3 takes 2 x 10 at
// the row's cost, leaving 23 worth 190, while the entry is -(2 x 12) at the preset price; an
// overflow moves the same amounts the other way. In SecondWh the new row takes the preset price 12
// as its cost, so a loss of 2 leaves -2 worth -24. Lines of 2 and -2, or G4 with preset price 0,
// give a zero value and no entry; G4's main row is created at -1 with cost 0.
INSTANTIATE_TEST_SUITE_P(
    Cases, LossOverflowPostingTest,
    ::testing::Values(
        LossPostingCase{"loss at cost, entry at preset price", DocKind::Loss, {{LossG3, 2}}, false,
                    3, 10, 3, 23, 190, -24},
        LossPostingCase{"overflow", DocKind::Overflow, {{LossG3, 2}}, false, 7, 10, 7, 27, 230, 24},
        LossPostingCase{"negative loss raises stock, lowers the expense", DocKind::Loss, {{LossG3, -3}}, false,
                    8, 10, 8, 28, 240, 36},
        LossPostingCase{"loss in a warehouse without a row", DocKind::Loss, {{LossG3, 2}}, true,
                    -2, 12, 3, -2, -24, -24},
        LossPostingCase{"overflow in a warehouse without a row", DocKind::Overflow, {{LossG3, 3}}, true,
                    3, 12, 8, 3, 36, 36},
        LossPostingCase{"lines summing to zero", DocKind::Loss, {{LossG3, 2}, {LossG3, -2}}, false,
                    5, 10, 5, 25, 210, std::nullopt},
        LossPostingCase{"goods without preset price", DocKind::Loss, {{G4, 1}}, false,
                    -1, 0, -1, 24, 210, std::nullopt}),
    [](const ::testing::TestParamInfo<LossPostingCase>& i) { return "case" + std::to_string(i.index); });

TEST_F(LossOverflowTest, HeaderEntryAndLogOfEachKind)
{
    struct Case {
        DocKind kind;
        const char* header;
        const char* lx;
        const char* note;
        const char* sc;
        const char* log;
    };
    for (const Case& c : {Case{DocKind::Loss, "select gl_djh,ck_sn,bs_bsrq,u_sn,bs_note,a_name from jxc_bsd",
                               "商品报损支出", "报损单BS260315000001成本差额", "费用", "增加商品报损单BS260315000001，共2种商品"},
                          Case{DocKind::Overflow, "select gl_djh,ck_sn,by_byrq,u_sn,by_note,a_name from jxc_byd",
                               "商品报溢收入", "报溢单BY260315000001成本差额", "收入",
                               "增加商品报溢单BY260315000001，共2种商品"}}) {
        // Emptying the entries keeps the one-row queries on this pass's entry; the header tables
        // differ by kind, so the loss header never meets the overflow query.
        db().execSql("delete from jxc_yyfy");
        const QString number = c.kind == DocKind::Overflow ? BY : BS;
        // LossG3 at 12 and G1 at 8 make the 20 checked below, and two lines make the count in the
        // log text.
        pickLines(c.kind, number, {{LossG3, 1}, {G1, 1}});
        postLossOverflow(db(), report(c.kind));
        const QVariantList h = db().queryRow(c.header);
        ASSERT_EQ(h.size(), 6);
        EXPECT_EQ(h.at(0).toString(), number);
        EXPECT_EQ(h.at(1).toString(), MainWh);
        EXPECT_EQ(h.at(2).toString(), "2026-03-15");
        EXPECT_EQ(h.at(3).toString(), Handler);
        EXPECT_EQ(h.at(4).toString(), "柜台");
        EXPECT_EQ(h.at(5).toString(), "admin");
        EXPECT_EQ(scalar("select fy_rq||'|'||fy_lx||'|'||u_sn||'|'||fy_note||'|'||a_name||'|'||fy_sc from jxc_yyfy"),
                  QStringList({"2026-03-15", c.lx, Handler, c.note, "admin", c.sc}).join('|'));
        // abs() because the loss entry is stored negative and the overflow entry positive.
        EXPECT_EQ(Money::fromVariant(db().queryValue("select abs(fy_je) from jxc_yyfy")), Money(20));   // 12 + 8
        EXPECT_EQ(lastLog(), QString::fromUtf8(c.log));
    }
}

TEST_F(LossOverflowTest, AnEditedLineCarriesItsNewAmountIntoPreviewAndEntry)
{
    pickLines(DocKind::Loss, BS, {{LossG3, 2}, {G1, 1}});
    // lines[0] is the first pick; price is the goods' preset price and amount is price times
    // quantity, 12 x 2 = 24.
    const std::vector<LossOverflowLine> lines = loadLossOverflowLines(db(), DocKind::Loss, BS);
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0].price, Money(12));
    EXPECT_EQ(lines[0].amount, Money(24));
    EXPECT_EQ(lines[0].note, "破损");
    // The new quantity 5 also changes the stored amount; the note loses its surrounding spaces.
    updateLossOverflowLine(db(), DocKind::Loss, lines[0].id, Money(5), " 摔坏 ");
    EXPECT_EQ(loadLossOverflowLines(db(), DocKind::Loss, BS).at(0).note, "摔坏");

    // The preview returns the lines' total, which the posted loss entry then books negated.
    EXPECT_EQ(writeLossOverflowPreview(db(), DocKind::Loss, BS), Money(68));   // 5 x 12 + 8
    postLossOverflow(db(), report(DocKind::Loss));
    EXPECT_EQ(entryAmount(), Money(-68));
}

TEST_F(LossOverflowTest, PreviewShowsTheGoodsTotalOverAllWarehouses)
{
    // A second warehouse row and a goods total of 9 make the goods total differ from the main
    // row's 5; the left-over row under another a_name must not survive, since the expected
    // group_concat holds one row.
    db().execSql("insert into jxc_kcsp (kc_sl,kc_cbj,kc_xssl,g_sn,ck_sn) values (4,10,0,?,?)", {LossG3, SecondWh});
    db().execSql("update jxc_goods set g_kc=9 where g_sn=?", {LossG3});
    db().execSql("insert into jxc_cfsptmp (g_sn,g_name,a_name) values ('x','left over','split')");
    for (DocKind kind : {DocKind::Loss, DocKind::Overflow}) {
        const QString number = kind == DocKind::Overflow ? BY : BS;
        pickLines(kind, number, {{LossG3, 2}});
        writeLossOverflowPreview(db(), kind, number);
        // tmp_currkc is the goods total 9, not the main row's 5, and tmp_kc is that total after
        // the line: 9 - 2 for a loss, 9 + 2 for an overflow; the overflow pass shows no loss line
        // because each kind keeps its lines in its own table.
        EXPECT_EQ(scalar("select group_concat(g_sn||'|'||g_name||'|'||cast(tmp_cksl as integer)||'|'||"
                         "cast(tmp_ckje as integer)||'|'||cast(tmp_currkc as integer)||'|'||cast(tmp_kc as integer)) "
                         "from jxc_cfsptmp"),
                  LossG3 + (kind == DocKind::Loss ? "|测试蓝光|2|12|9|7" : "|测试蓝光|2|12|9|11"));
    }
}

TEST_F(LossOverflowTest, PicksCopyOnlyTheOperatorsRowsOfExistingGoods)
{
    // Two picks of admin on live goods, one of admin on a number absent from jxc_goods, and one of
    // another operator.
    addStockPick(db(), LossG3, Money(2), "a", "admin");
    addStockPick(db(), "99999999", Money(1), "", "admin");   // goods removed since
    addStockPick(db(), G1, Money(-1), "", "admin");
    addStockPick(db(), G1, Money(7), "", "other");
    // Only the two live-goods picks are copied and counted; the unknown goods' pick is dropped.
    EXPECT_EQ(copyStockPicksToLossOverflow(db(), DocKind::Overflow, BY, "admin"), 2);
    // by_zje is quantity times preset price with the sign kept: 2 x 12 = 24 and -1 x 8 = -8.
    EXPECT_EQ(scalar("select group_concat(g_sn||':'||cast(by_sl as integer)||':'||cast(by_zje as integer)) "
                     "from (select * from jxc_bysp order by id)"),
              LossG3 + ":2:24," + G1 + ":-1:-8");
    EXPECT_EQ(count("jxc_bssp"), 0);
    // All of admin's picks, the dropped one included, leave the pick table; the other operator's
    // row stays.
    EXPECT_EQ(scalar("select group_concat(a_name) from jxc_tempspxf"), "other");
}

TEST_F(LossOverflowTest, LinesAreRenumberedAndDeleted)
{
    pickLines(DocKind::Loss, BS, {{LossG3, 1}, {G1, 2}});
    const QString moved = "BS260401000001";
    // Every line under BS moves to the new number, leaving BS with none.
    renumberLossOverflowLines(db(), DocKind::Loss, BS, moved);
    EXPECT_EQ(lossOverflowLineCount(db(), DocKind::Loss, BS), 0);
    const std::vector<LossOverflowLine> lines = loadLossOverflowLines(db(), DocKind::Loss, moved);
    ASSERT_EQ(lines.size(), 2u);
    deleteLossOverflowLine(db(), DocKind::Loss, lines[0].id);
    EXPECT_EQ(lossOverflowLineCount(db(), DocKind::Loss, moved), 1);
    // Deleting by number returns how many lines went.
    EXPECT_EQ(deleteLossOverflowLines(db(), DocKind::Loss, moved), 1);
}

TEST_F(LossOverflowTest, RefusalsAndFailuresWriteNothing)
{
    // Posts r expecting a DbError, checks the message unless an empty one is given, and compares
    // snapshots of every table so neither a refusal nor a failure leaves a partial write.
    const auto expectRefused = [this](const LossOverflowReport& r, const QString& message) {
        const QStringList before = snapshotAllTables();
        try {
            postLossOverflow(db(), r);
            ADD_FAILURE() << "not refused";
        } catch (const DbError& e) {
            if (!message.isEmpty())
                EXPECT_EQ(e.message(), message);
        }
        EXPECT_EQ(snapshotAllTables(), before);
    };
    // With no lines the post is refused before it writes anything.
    expectRefused(report(DocKind::Loss), "请选择商品！");

    pickLines(DocKind::Loss, BS, {{LossG3, 1}});
    breakInsertsInto("jxc_yyfy");   // the last write of the save fails
    // The header and stock moves have already run when the entry insert fails, so only a full
    // rollback keeps the snapshot equal.
    expectRefused(report(DocKind::Loss), {});
    db().execSql("drop trigger break_jxc_yyfy");

    // This post succeeds with the trigger gone, so the next post of the same number meets a saved
    // header.
    postLossOverflow(db(), report(DocKind::Loss));
    expectRefused(report(DocKind::Loss), {});   // the number is saved already
}

// --- query ----------------------------------------------------------------------------

class LossOverflowQueryTest : public LossOverflowTest {
protected:
    void SetUp() override
    {
        LossOverflowTest::SetUp();
        // LossG3 was inserted with gc_sn 1001, so its lines can join to this class.
        db().execSql("insert into jxc_goodsclass (gc_sn,gc_name,gc_pid,gc_cid) values ('1001','蓝光',1,2)");
        // Three loss reports of March: a plain one, the stocktake's, one without a note;
        // one of April, and one overflow report.
        save(DocKind::Loss, "BS260302000001", QDate(2026, 3, 2), "摔坏", {{LossG3, 1}, {G1, 2}});
        // This note marks the stocktake's report, which stocktakeOnly selects and the other loss
        // filters leave out.
        save(DocKind::Loss, "BS260310000001", QDate(2026, 3, 10), "盘点库存报损", {{LossG3, 4}});
        save(DocKind::Loss, "BS260331000001", QDate(2026, 3, 31), "", {{LossG3, 2}});
        save(DocKind::Loss, "BS260401000001", QDate(2026, 4, 1), "", {{LossG3, 8}});
        save(DocKind::Overflow, "BY260305000001", QDate(2026, 3, 5), "", {{LossG3, 3}});
    }

    void save(DocKind kind, const QString& number, const QDate& date, const QString& note, const QList<Pick>& picks)
    {
        pickLines(kind, number, picks);
        // Every report is posted to the main warehouse under the given date and note.
        postLossOverflow(db(), {kind, number, MainWh, date, Handler, note, "admin"});
    }

    // Joins the gl_djh of every row with commas, in the query's own order.
    QString numbers(const SqlStatement& s)
    {
        QStringList out;
        for (const QVariantMap& r : db().selectRows(s.sql, s.params))
            out << r.value("gl_djh").toString();
        return out.join(',');
    }

    // The kind over the whole of March; every other filter field keeps its default.
    LossOverflowFilter march(DocKind kind = DocKind::Loss)
    {
        LossOverflowFilter f;
        f.kind = kind;
        f.period = {QDate(2026, 3, 1), QDate(2026, 3, 31)};
        return f;
    }
};

TEST_F(LossOverflowQueryTest, DocumentsByKindRangeAndStocktakeFlag)
{
    struct Case {
        DocKind kind;
        bool stocktakeOnly;
        QString warehouse;
        const char* expected;
    };
    // March's loss reports come newest first with the stocktake's left out unless stocktakeOnly;
    // April's lies outside the period, and no report uses SecondWh.
    for (const Case& c : {Case{DocKind::Loss, false, {}, "BS260331000001,BS260302000001"},
                          Case{DocKind::Loss, true, {}, "BS260310000001"},
                          Case{DocKind::Loss, false, TradeTest::SecondWh, ""},
                          Case{DocKind::Overflow, false, {}, "BY260305000001"},
                          Case{DocKind::Overflow, true, {}, ""}}) {
        LossOverflowFilter f = march(c.kind);
        f.stocktakeOnly = c.stocktakeOnly;
        f.warehouseSn = c.warehouse;
        EXPECT_EQ(numbers(lossOverflowDocumentsQuery(f)), QString::fromUtf8(c.expected))
            << int(c.kind) << c.stocktakeOnly;
    }
    // One row per line: BS260302000001 has two lines, so its number appears twice.
    EXPECT_EQ(numbers(lossOverflowDetailQuery(march())), "BS260331000001,BS260302000001,BS260302000001");
}

TEST_F(LossOverflowQueryTest, SummaryCountsReportsWhoseHandlerIsGone)
{
    // With the handler's user row gone the document and line queries list nothing, while the
    // summary still counts those reports' lines.
    db().execSql("delete from jxc_user where u_sn=?", {Handler});
    EXPECT_EQ(numbers(lossOverflowDocumentsQuery(march())), "");
    EXPECT_EQ(numbers(lossOverflowSummaryLinesQuery(march(), LossG3)), "");
    const SqlStatement s = lossOverflowSummaryQuery(march());
    const QList<QVariantMap> rows = db().selectRows(s.sql, s.params);
    // One row per goods, G1 before LossG3.
    ASSERT_EQ(rows.size(), 2);
    EXPECT_EQ(rows[0].value("g_sn").toString(), G1);
    EXPECT_EQ(Money::fromVariant(rows[1].value("sl")), Money(3));   // 1 + 2, the stocktake's 4 left out
}

TEST_F(LossOverflowQueryTest, LinesOfAReportNeedAGoodsClass)
{
    // G1 has no class: only LossG3's line is listed.
    const SqlStatement s = lossOverflowDocumentLinesQuery(DocKind::Loss, "BS260302000001");
    const QList<QVariantMap> rows = db().selectRows(s.sql, s.params);
    ASSERT_EQ(rows.size(), 1);
    EXPECT_EQ(rows[0].value("g_sn").toString(), LossG3);
    EXPECT_EQ(rows[0].value("gc_name").toString(), "蓝光");
    EXPECT_EQ(Money::fromVariant(rows[0].value("zje")), Money(12));
    // The summary lines for LossG3 list each non-stocktake March report that holds it, newest
    // first.
    const SqlStatement lines = lossOverflowSummaryLinesQuery(march(), LossG3);
    EXPECT_EQ(numbers(lines), "BS260331000001,BS260302000001");
}
