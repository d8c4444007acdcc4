/*
 * Tests stocktake sheets. Lines are added under clock-based numbers, edited and deleted without
 * touching stock, and listed as pending sheets and entry lists. Applying chosen sheets sets each
 * goods' stock in a warehouse to its latest pending count, measured against the stock at that
 * moment. It then moves goods totals and the sheet month's js_sl and js_zje by the net change and
 * marks the lines as no longer pending. The month's rows are built from the stock before the
 * correction, and expectBooksAgree checks that totals and month quantities still match the stock
 * rows. A failing apply must leave every table as it was.
 */
#include "logic/base/clock.h"
#include "logic/stock/stocktake.h"
#include "tradefixture.h"

#include <QSqlQuery>

namespace {

const QString SheetA = QStringLiteral("PD260301100000");
const QString SheetB = QStringLiteral("PD260310100000");
const QString SheetC = QStringLiteral("PD260120090000");

struct Count {
    QString goods;
    int counted;
    int book;
};

} // namespace

// The trade fixture's shop with more stock rows:
//   main:   G1 20 at 8, G2 5 at cost 0, G9 2 at 4  (snapshot 27, 168)
//   second: G1 3 without a cost (G1's preset 8)  (snapshot 3, 0)
// Goods totals: G1 23, G2 5. A disabled goods G9 with a stock row in main is never listed.
class StocktakeTest : public TradeTest {
protected:
    // G9 is made disabled in SetUp (g_jy -1) and gets a stock row in main.
    static inline const QString G9 = QStringLiteral("10000009");

    void SetUp() override
    {
        TradeTest::SetUp();
        // All goods get class '1001', so class filters and gc_name can be checked.
        db().execSql("insert into jxc_goodsclass (gc_sn,gc_name,gc_pid,gc_cid) values ('1001','影碟',1,2)");
        db().execSql("update jxc_goods set gc_sn='1001'");
        db().execSql("update jxc_goods set g_kc=23 where g_sn=?", {G1});
        db().execSql("update jxc_goods set g_kc=5 where g_sn=?", {G2});
        // G2 in main has cost 0, and G1 in second has a null cost, which tests valuing by the
        // preset price.
        db().execSql("insert into jxc_kcsp (kc_sl,kc_cbj,kc_xssl,g_sn,ck_sn) values (5,0,0,?,?),(3,null,0,?,?)",
                     {G2, MainWh, G1, SecondWh});
        db().execSql("insert into jxc_goods (g_sn,g_name,gc_sn,g_jj,g_kc,g_jy) values (?,'停用碟','1001',4,2,-1)", {G9});
        db().execSql("insert into jxc_kcsp (kc_sl,kc_cbj,kc_xssl,g_sn,ck_sn) values (2,4,0,?,?)", {G9, MainWh});
    }

    // Each count becomes one line with counted and book quantities; passing false keeps the given
    // number.
    void sheet(const QString& number, const QString& wh, const QString& date, const QList<Count>& counts,
               const QString& note = "月底盘点", const QString& op = "admin")
    {
        for (const Count& c : counts)
            addStocktakeLine(db(), {number, c.goods, wh, date, c.counted, c.book, note, op}, false);
    }

    QStringList rows(const SqlStatement& s, const QStringList& fields)
    {
        QStringList out;
        for (const QVariantMap& r : db().selectRows(s.sql, s.params)) {
            QStringList cells;
            for (const QString& f : fields) {
                const QVariant v = r.value(f);
                // Numeric columns go through Money, so a stored double prints like "17"; other
                // values print as they are.
                const bool number = v.typeId() == QMetaType::Double || v.typeId() == QMetaType::LongLong;
                cells << (number ? Money::fromVariant(v).toString() : v.toString());
            }
            out << cells.join('/');
        }
        return out;
    }

    int pendingLines() { return scalar("select count(*) from jxc_kcpd where pd_status=0").toInt(); }

    // The goods totals and the month's js_sl equal the sums over the stock rows.
    void expectBooksAgree(const QString& month)
    {
        // For each goods, g_kc must equal the sum of its stock rows.
        for (const QString& g : {G1, G2})
            EXPECT_EQ(goods("g_kc", g), money("select sum(kc_sl) from jxc_kcsp where g_sn=?", {g})) << g.toStdString();
        for (const QString& wh : {MainWh, SecondWh})
            EXPECT_EQ(money("select js_sl from jxc_kcjs where js_rq=? and ck_sn=?", {month, wh}),
                      money("select sum(kc_sl) from jxc_kcsp where ck_sn=?", {wh}))
                << wh.toStdString();
    }
};

TEST_F(StocktakeTest, SheetNumbersComeFromTheClockAndNeverRepeat)
{
    const QDateTime at(QDate(2026, 3, 15), QTime(9, 5, 7));
    // The number is formed from the given time to the second; with that number free, it is
    // returned unchanged.
    EXPECT_EQ(stocktakeNumberAt(at), "PD260315090507");
    EXPECT_EQ(nextFreeStocktakeNumber(db(), at), "PD260315090507");
    sheet("PD260315090507", MainWh, "2026-03-15", {{G1, 20, 20}});
    sheet("PD260315090508", MainWh, "2026-03-15", {{G1, 20, 20}});
    // The next two numbers are taken, so the third is returned.
    EXPECT_EQ(nextFreeStocktakeNumber(db(), at), "PD260315090509");

    // A new sheet whose number was taken since its dialog opened goes under the next free one;
    // a line added to an existing sheet stays under its number.
    const AddedStocktakeLine added =
        addStocktakeLine(db(), {"PD260315090507", G2, MainWh, "2026-03-15", 4, 5, "", "admin"}, true);
    // With true, a number already taken moves to the next free one. With false, the line joins the
    // existing sheet, which then has 2 lines.
    EXPECT_EQ(added.number, "PD260315090509");
    EXPECT_EQ(addStocktakeLine(db(), {"PD260315090507", G2, MainWh, "2026-03-15", 4, 5, "", "admin"}, false).number,
              "PD260315090507");
    EXPECT_EQ(scalar("select count(*) from jxc_kcpd where gl_djh='PD260315090507'"), "2");
}

TEST_F(StocktakeTest, SheetLinesAreChangedAndDeletedWithoutTouchingTheStock)
{
    const QStringList before = snapshotAllTables();
    sheet(SheetA, MainWh, "2026-03-01", {{G1, 18, 20}, {G2, 7, 5}}, "第一次");
    const qint64 first = scalar("select min(id) from jxc_kcpd").toLongLong();
    // Without a new note, the line keeps its note.
    updateStocktakeLine(db(), first, 19);
    EXPECT_EQ(money("select pd_sl from jxc_kcpd where id=?", {first}), Money(19));
    EXPECT_EQ(scalar("select pd_note from jxc_kcpd where id=?", {first}), "第一次");
    updateStocktakeLine(db(), first, 16, stocktakeNoteText("  复盘 'A' "));
    EXPECT_EQ(money("select pd_sl from jxc_kcpd where id=?", {first}), Money(16));
    // The note is trimmed and its ASCII quotes replaced. Editing leaves the stock at 20.
    EXPECT_EQ(scalar("select pd_note from jxc_kcpd where id=?", {first}), "复盘 ‘A‘");
    EXPECT_EQ(stockQty(MainWh, G1), Money(20));

    deleteStocktakeLine(db(), first);
    EXPECT_EQ(scalar("select count(*) from jxc_kcpd"), "1");
    // Deleting a sheet removes its lines whatever their status.
    db().execSql("update jxc_kcpd set pd_status=-1");
    sheet(SheetA, MainWh, "2026-03-01", {{G1, 18, 20}});
    // Returns 2: the remaining line, now -1, and the new pending line.
    EXPECT_EQ(deleteStocktakeSheet(db(), SheetA), 2);
    // The snapshot was taken before any sheet existed, so the deletes undo every sheet write.
    EXPECT_EQ(snapshotAllTables(), before);
}

TEST_F(StocktakeTest, PendingSheetsAggregateTheirPendingLines)
{
    sheet(SheetA, MainWh, "2026-03-01", {{G1, 18, 20}, {G2, 7, 5}}, "甲");
    // A third SheetA line with a different note.
    addStocktakeLine(db(), {SheetA, G1, MainWh, "2026-03-01", 1, 20, "乙", "admin"}, false);
    sheet(SheetB, SecondWh, "2026-03-10", {{G1, 4, 3}}, "", "李四");
    sheet(SheetC, MainWh, "2026-01-20", {{G1, 20, 20}});
    db().execSql("update jxc_kcpd set pd_status=-1 where gl_djh=?", {SheetC});
    // A sheet of a warehouse that no longer exists is not listed.
    sheet("PD260311000000", "999999", "2026-03-11", {{G1, 1, 1}});

    const QStringList fields = {"gl_djh", "rq", "ckname", "aname", "djsl", "pdsl", "dnote"};
    // SheetA has 3 lines counting 18 + 7 + 1 = 26, and its note column shows the first note
    // although another line differs. The applied SheetC and the sheet of the missing warehouse are
    // absent.
    EXPECT_EQ(rows(pendingSheetsQuery(), fields).join('|').toStdString(),
              (QStringList{SheetA + "/2026-03-01/主仓库/admin/3/26/甲", SheetB + "/2026-03-10/二号仓/李四/1/4/"})
                  .join('|')
                  .toStdString());

    struct FilterCase {
        StocktakeFilter filter;
        QStringList numbers;
    };
    // Range ends are inclusive. Warehouse and operator keys must both match, so together they
    // select nothing.
    const QList<FilterCase> cases = {
        {{{QDate(2026, 3, 2), QDate(2026, 3, 10)}, {}, {}}, {SheetB}},
        {{{QDate(2026, 3, 1), QDate(2026, 3, 1)}, {}, {}}, {SheetA}},
        {{{}, MainWh, {}}, {SheetA}},
        {{{}, {}, "李四"}, {SheetB}},
        {{{}, MainWh, "李四"}, {}},
    };
    for (const FilterCase& c : cases)
        EXPECT_EQ(rows(pendingSheetsQuery(c.filter), {"gl_djh"}), c.numbers);
}

TEST_F(StocktakeTest, TheEntryListsMarkGoodsAlreadyOnTheSheet)
{
    sheet(SheetA, MainWh, "2026-03-01", {{G2, 7, 5}});
    // gsn is filled only for goods already on the sheet; the disabled G9 is not offered.
    EXPECT_EQ(rows(entryGoodsQuery(MainWh, SheetA), {"g_sn", "kc_sl", "gsn"}),
              (QStringList{G1 + "/20/", G2 + "/5/" + G2}));
    // The second warehouse holds only G1, so only G1 is listed.
    EXPECT_EQ(rows(entryGoodsQuery(SecondWh, SheetA), {"g_sn", "gsn"}), (QStringList{G1 + "/"}));
    EXPECT_EQ(rows(entryGoodsQuery(MainWh, SheetA, "1001"), {"g_sn"}), (QStringList{G1, G2}));
    EXPECT_TRUE(rows(entryGoodsQuery(MainWh, SheetA, "1002"), {"g_sn"}).isEmpty());
    // A goods disabled since it was counted stays on the sheet but is not shown.
    addStocktakeLine(db(), {SheetA, G9, MainWh, "2026-03-01", 1, 2, "", "admin"}, false);
    // entryLinesQuery hides the disabled G9 line, while sheetLinesQuery keeps it and shows its
    // class.
    EXPECT_EQ(rows(entryLinesQuery(SheetA), {"g_sn"}), (QStringList{G2}));
    EXPECT_EQ(rows(sheetLinesQuery(SheetA), {"g_sn", "gc_name"}), (QStringList{G2 + "/影碟", G9 + "/影碟"}));
}

TEST_F(StocktakeTest, TheLastCountOfAGoodsSetsTheStockAndTheBooksMoveByTheNetChange)
{
    sheet(SheetA, MainWh, "2026-03-01", {{G1, 18, 20}, {G2, 7, 5}});
    sheet(SheetB, MainWh, "2026-03-10", {{G1, 17, 20}});
    // A purchase booked after counting is overwritten: the difference is against the stock now.
    db().execSql("update jxc_kcsp set kc_sl=22 where g_sn=? and ck_sn=?", {G1, MainWh});
    db().execSql("update jxc_goods set g_kc=25 where g_sn=?", {G1});

    // G1's latest count, 17 from SheetB, against stock 22 gives -5; gl_djh names that sheet. G2
    // gives 7 - 5 = 2.
    EXPECT_EQ(rows(stocktakeDifferenceQuery({SheetA, SheetB}), {"g_sn", "pd_sl", "kc_sl", "cysl", "gl_djh"}),
              (QStringList{G1 + "/17/22/-5/" + SheetB, G2 + "/7/5/2/" + SheetA}));

    const StocktakeCorrection r = applyStocktake(db(), {SheetA, SheetB});
    // 2 stock rows are changed and 3 lines are marked, including SheetA's superseded G1 count.
    EXPECT_EQ(r.stockRows, 2);
    EXPECT_EQ(r.lines, 3);
    EXPECT_EQ(stockQty(MainWh, G1), Money(17));
    EXPECT_EQ(stockQty(MainWh, G2), Money(7));
    EXPECT_EQ(stockQty(SecondWh, G1), Money(3));
    EXPECT_EQ(stockCost(MainWh, G1), Money(8));
    // The totals move by the net change: 25 - 5 = 20 and 5 + 2 = 7.
    EXPECT_EQ(goods("g_kc", G1), Money(20));
    EXPECT_EQ(goods("g_kc", G2), Money(7));
    // March's snapshot was taken with the stock before the correction (29 worth 184), then
    // G1 -5 at 8 and G2 +2 at its stored cost 0.
    EXPECT_EQ(monthly("js_sl"), Money(26));
    EXPECT_EQ(monthly("js_zje"), Money(144));
    EXPECT_EQ(monthly("js_sl", SecondWh), Money(3));
    expectBooksAgree("2026-03");
    EXPECT_EQ(pendingLines(), 0);
    EXPECT_TRUE(rows(pendingSheetsQuery(), {"gl_djh"}).isEmpty());
    // Applied, the table shows no difference left; nothing writes the ledger or the log.
    EXPECT_EQ(rows(stocktakeDifferenceQuery({SheetA, SheetB}, false), {"cysl"}), (QStringList{"0", "0"}));
    EXPECT_TRUE(rows(stocktakeDifferenceQuery({SheetA, SheetB}), {"g_sn"}).isEmpty());
    EXPECT_EQ(scalar("select count(*) from jxc_goodslist"), "0");
    EXPECT_EQ(scalar("select count(*) from jxc_log"), "0");
    // History: the difference against the book quantity recorded on the line.
    EXPECT_EQ(rows(stocktakeHistoryQuery({{QDate(2026, 3, 1), QDate(2026, 3, 31)}, {}, {}}),
                   {"gl_djh", "g_sn", "cysl", "ck_name", "gc_name"}),
              (QStringList{SheetA + "/" + G1 + "/-2/主仓库/影碟", SheetA + "/" + G2 + "/2/主仓库/影碟",
                           SheetB + "/" + G1 + "/-3/主仓库/影碟"}));
    // All counted lines are in main, so filtering by SecondWh finds none.
    EXPECT_TRUE(rows(stocktakeHistoryQuery({{QDate(2026, 3, 1), QDate(2026, 3, 31)}, SecondWh, {}}), {"g_sn"})
                    .isEmpty());
    // Applying again finds nothing pending.
    EXPECT_EQ(applyStocktake(db(), {SheetA, SheetB}).lines, 0);
    // Applying again leaves the stock at 17.
    EXPECT_EQ(stockQty(MainWh, G1), Money(17));
}

TEST_F(StocktakeTest, ASheetOfAnEarlierMonthMovesThatMonthOnly)
{
    // Counted 5 against a stock of 3 in the second warehouse is a gain of 2.
    sheet(SheetC, SecondWh, "2026-01-20", {{G1, 5, 3}});
    ASSERT_EQ(scalar("select count(*) from jxc_kcjs"), "0");
    applyStocktake(db(), {SheetC});
    // January's rows are made first from the stock before the correction; G1 has no cost in
    // the second warehouse, so its preset price 8 values the gain.
    EXPECT_EQ(money("select js_sl from jxc_kcjs where js_rq='2026-01' and ck_sn=?", {SecondWh}), Money(5));
    // The quantity is 3 + 2 = 5. The value is 3 x 0 (no stored cost) + 2 x 8 = 16. Main's row is
    // the untouched snapshot of 27.
    EXPECT_EQ(money("select js_zje from jxc_kcjs where js_rq='2026-01' and ck_sn=?", {SecondWh}), Money(16));
    EXPECT_EQ(money("select js_sl from jxc_kcjs where js_rq='2026-01' and ck_sn=?", {MainWh}), Money(27));
    // Only the sheet's month gets rows.
    EXPECT_EQ(scalar("select count(*) from jxc_kcjs where js_rq<>'2026-01'"), "0");
    EXPECT_EQ(stockQty(SecondWh, G1), Money(5));
    // 23 + 2 = 25.
    EXPECT_EQ(goods("g_kc", G1), Money(25));
    expectBooksAgree("2026-01");
}

TEST_F(StocktakeTest, ALineWithoutAStockRowIsNeitherShownNorApplied)
{
    sheet(SheetB, SecondWh, "2026-03-10", {{G2, 4, 0}, {G1, 3, 3}});
    // G2 has no stock row in the second warehouse, so it is dropped. G1 is shown with no
    // difference, because pending lines are listed whatever their difference.
    EXPECT_EQ(rows(stocktakeDifferenceQuery({SheetB}), {"g_sn"}), (QStringList{G1}));
    const StocktakeCorrection r = applyStocktake(db(), {SheetB});
    EXPECT_EQ(r.lines, 1);
    // The unapplied G2 line stays pending, and no stock row is created for it.
    EXPECT_EQ(scalar("select g_sn from jxc_kcpd where pd_status=0"), G2);
    EXPECT_FALSE(db().exists("select 1 from jxc_kcsp where g_sn=? and ck_sn=?", {G2, SecondWh}));
}

TEST_F(StocktakeTest, UncountedStockTestsTheGoodsAndWarehousePairOfTheChosenSheets)
{
    sheet(SheetA, MainWh, "2026-03-01", {{G1, 18, 20}});
    sheet(SheetB, SecondWh, "2026-03-10", {{G1, 3, 3}});
    sheet(SheetC, MainWh, "2026-01-20", {{G2, 5, 5}});
    db().execSql("update jxc_kcpd set pd_status=-1 where gl_djh=?", {SheetC});   // applied earlier

    struct Case {
        QStringList chosen;
        QStringList uncounted;   // g_sn/ck_sn
    };
    // The stock pairs are G1/main, G1/second and G2/main; the disabled G9 is never listed. A
    // chosen sheet covers its pairs even when already applied (SheetC), and choosing nothing lists
    // every pair.
    const QList<Case> cases = {
        {{SheetA}, {G1 + "/" + SecondWh, G2 + "/" + MainWh}},
        {{SheetB}, {G1 + "/" + MainWh, G2 + "/" + MainWh}},
        {{SheetA, SheetB}, {G2 + "/" + MainWh}},
        {{SheetA, SheetB, SheetC}, {}},
        {{}, {G1 + "/" + MainWh, G1 + "/" + SecondWh, G2 + "/" + MainWh}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(rows(uncountedStockQuery(c.chosen), {"g_sn", "ck_sn"}), c.uncounted) << c.chosen.join(',').toStdString();
    // One row per chosen sheet, with its warehouse name.
    EXPECT_EQ(rows(chosenLinesQuery({SheetA, SheetB}), {"gl_djh", "ck_name"}),
              (QStringList{SheetA + "/主仓库", SheetB + "/二号仓"}));
}

TEST_F(StocktakeTest, AFailedCorrectionLeavesEverythingAsItWas)
{
    sheet(SheetA, MainWh, "2026-03-01", {{G1, 18, 20}, {G2, 7, 5}});
    // The trigger aborts any update of jxc_kcpd, so the apply fails, and the snapshot must show
    // that every earlier write was undone.
    db().execSql("create trigger break_apply before update on jxc_kcpd begin select raise(abort,'injected'); end");
    const QStringList before = snapshotAllTables();
    EXPECT_THROW(applyStocktake(db(), {SheetA}), DbError);
    EXPECT_EQ(snapshotAllTables(), before);
}
