/*
 * Tests the posting of a purchase receipt: one call writes the header, an optional discount line,
 * the cash journal, the supplier balance, an optional prepayment row, daily and monthly totals,
 * the ledger, daily movement, stock and goods averages, and a log entry. A parameterised suite
 * runs the same checks for each way a shortfall against a payable of 100 can be settled. Further
 * tests pin down the weighted average cost rounding, the average kept in turn across repeated
 * lines, and the creation of missing stock rows. The last tests check that a failed or repeated
 * posting leaves every table as it was, and that the book helpers refuse to write outside a
 * transaction.
 */
#include "tradefixture.h"

#include "logic/purchasing/purchase_posting.h"

namespace {

// The receipt number used for every posting in these tests.
const QString N = QStringLiteral("CJ260315010001");

// The paid amount and choice are the input; the other fields are what the posting must store for
// that case against a payable of 100.
struct ShortfallCase {
    const char* name;
    Money paid;                 // payable is 100
    ShortfallChoice choice;
    // expectations
    Money storedPayable, storedPaid, discount;
    Money supplierDelta;
    bool discountLine;
    bool prepaymentRow;
};

} // namespace

class PurchaseReceiptTest : public TradeTest {
protected:
    // Two lines adding up to 100: G1 5 x 12 = 60 (into 20 at cost 8), G2 8 x 5 = 40 (no stock row yet).
    PurchaseReceipt receipt(Money paid, ShortfallChoice choice)
    {
        receiptLine(N, G1, 12, 5);
        receiptLine(N, G2, 5, 8);
        return header(100, paid, choice);
    }
    // Every field gets a distinct value so the header, journal and prepayment checks can see where
    // each one ends up.
    PurchaseReceipt header(Money payable, Money paid, ShortfallChoice choice)
    {
        PurchaseReceipt r;
        r.number = N;
        r.supplierSn = Supplier;
        r.warehouseSn = MainWh;
        r.handlerSn = Handler;
        r.date = Today;
        r.payable = payable;
        r.paid = paid;
        r.choice = choice;
        r.handlerName = "张三";
        r.supplierName = "普通供货商（手改）";
        r.warehouseName = "主仓库";
        r.accountName = Cash;
        r.note = "备注";
        r.originalNumber = "YS-1";
        r.operatorName = "admin";
        return r;
    }
};

class PurchaseReceiptShortfallTest : public PurchaseReceiptTest,
                                     public ::testing::WithParamInterface<ShortfallCase> {};

TEST_P(PurchaseReceiptShortfallTest, MovesEveryBook)
{
    const ShortfallCase& c = GetParam();
    // Creates the month's stock rows first so the before values (20 at 160, i.e. 20 × 8) can be
    // compared with the after values.
    ensureMonthlyStockSnapshot(db(), "2026-03");
    const Money monthQty = monthly("js_sl"), monthValue = monthly("js_zje");
    ASSERT_EQ(monthQty, Money(20));
    ASSERT_EQ(monthValue, Money(160));

    const PostingResult res = postPurchaseReceipt(db(), receipt(c.paid, c.choice));
    EXPECT_EQ(res.lineCount, 2);
    EXPECT_EQ(res.goods, QStringList({G1, G2}));

    // Header
    EXPECT_EQ(count("jxc_jhd", "j_sn=?", {N}), 1);
    EXPECT_EQ(money("select j_yfje from jxc_jhd where j_sn=?", {N}), c.storedPayable);
    EXPECT_EQ(money("select j_sfje from jxc_jhd where j_sn=?", {N}), c.storedPaid);
    EXPECT_EQ(money("select j_yhje from jxc_jhd where j_sn=?", {N}), c.discount);
    EXPECT_EQ(scalar("select ghs_sn||'|'||ck_sn||'|'||j_jhrq||'|'||u_sn||'|'||j_note||'|'||a_name||'|'||j_sn2||'|'||"
                     "j_th||'|'||j_qk from jxc_jhd where j_sn=?",
                     {N}),
              "100001|100001|2026-03-15|100002|备注|admin|YS-1|0|0");

    // Discount line
    EXPECT_EQ(count("jxc_jhsp", "j_sn=? and g_sn='00000000'", {N}), c.discountLine ? 1 : 0);
    if (c.discountLine) {
        // The discount line carries the shortfall as a negative price and amount (100 - 80 = 20)
        // with quantity 0.
        EXPECT_EQ(scalar("select jh_dj||'|'||jh_sl||'|'||jh_zje||'|'||a_name from jxc_jhsp "
                         "where j_sn=? and g_sn='00000000'",
                         {N}),
                  "-20.0|0.0|-20.0|admin");
    }

    // Journal and account: always the paid amount
    EXPECT_EQ(scalar("select xj_dlx||'|'||xj_je||'|'||u_name||'|'||ghs_name||'|'||ghs_sn||'|'||ck_name||'|'||"
                     "xj_kmmc||'|'||xj_note||'|'||a_name||'|'||xj_rq from jxc_xjyh where gl_djh=?",
                     {N}),
              QStringLiteral("采购进货|%1|张三|普通供货商（手改）|100001|主仓库|现金|备注|admin|2026-03-15")
                  .arg((-c.paid).toDouble(), 0, 'f', 1));
    EXPECT_EQ(cash(), -c.paid);

    // Supplier
    EXPECT_EQ(supplierBalanceColumn(), c.supplierDelta);
    EXPECT_EQ(supplierCount(), 1);

    // Prepayment row
    EXPECT_EQ(count("jxc_ghsfk"), c.prepaymentRow ? 1 : 0);
    if (c.prepaymentRow) {
        EXPECT_EQ(res.prepaymentNumber, "GF260315010001");
        // The prepayment row records the shortfall as -20 and links back to the receipt through
        // gl_djh.
        EXPECT_EQ(scalar("select gf_sn||'|'||gf_fkrq||'|'||gf_fkfs||'|'||gf_fkje||'|'||gf_note||'|'||gl_djh||'|'||"
                         "gf_je||'|'||u_sn||'|'||a_name||'|'||ghs_sn from jxc_ghsfk"),
                  "GF260315010001|2026-03-15|预存款支付|-20.0|CJ260315010001从预付款中支付20|CJ260315010001|0.0|"
                  "100002|admin|100001");
    }

    // Day's and month's totals: the month's stock value grows by the payable before
    // the discount, the purchase amounts by the payable as stored.
    EXPECT_EQ(daily("yy_cgsl"), Money(13));
    EXPECT_EQ(daily("yy_cgje"), c.storedPayable);
    EXPECT_EQ(daily("yy_xsje"), Money(0));
    EXPECT_EQ(monthly("js_sl"), monthQty + 13);
    EXPECT_EQ(monthly("js_zje"), monthValue + 100);
    EXPECT_EQ(monthly("js_cgsl"), Money(13));
    EXPECT_EQ(monthly("js_cgje"), c.storedPayable);
    EXPECT_EQ(monthly("js_cgsl", SecondWh), Money(0));

    // Ledger: one 'cj' row per line, the discount line included, names from the master rows
    EXPECT_EQ(count("jxc_goodslist", "gl_djh=? and gl_flag='cj'", {N}), c.discountLine ? 3 : 2);
    // gl_lr of 20 matches G1's 60 less 5 at the old cost 8.
    EXPECT_EQ(scalar("select g_name||'|'||g_jm||'|'||dw_name||'|'||gl_dj||'|'||gl_sl||'|'||gl_zje||'|'||gl_lr||'|'||"
                     "u_name||'|'||a_name||'|'||ck_sn||'|'||ck_name||'|'||ghs_sn||'|'||ghs_name||'|'||gg_name||'|'||"
                     "color_name||'|'||gl_sysl||'|'||gl_fdmc||'|'||gl_dqkc||'|'||gl_kdrq "
                     "from jxc_goodslist where gl_djh=? and g_sn=?",
                     {N, G1}),
              "测试影碟|CSYD|张|12.0|5.0|60.0|20.0|张三|录入员|100001|主仓库|100001|普通供货商|歌手甲|张艺谋|5.0||0.0|"
              "2026-03-15");
    if (c.discountLine) {
        EXPECT_EQ(money("select gl_zje from jxc_goodslist where gl_djh=? and g_sn='00000000'", {N}), Money(-20));
        EXPECT_EQ(money("select gl_lr from jxc_goodslist where gl_djh=? and g_sn='00000000'", {N}), Money(-20));
    }

    // Movement by day: goods lines only
    EXPECT_EQ(count("jxc_tempspbd"), 2);
    // t_cg holds the received quantity, 8 for G2.
    EXPECT_EQ(money("select t_cg from jxc_tempspbd where g_sn=?", {G2}), Money(8));
    EXPECT_EQ(scalar("select a_name||'|'||t_rq||'|'||t_ct||'|'||t_xs from jxc_tempspbd where g_sn=?", {G1}),
              "admin|2026-03-15|0.0|0.0");

    // Stock and goods: the discount line never reaches them
    EXPECT_EQ(stockQty(MainWh, G1), Money(25));
    EXPECT_EQ(stockCost(MainWh, G1), Money::fromRaw(88000));   // (20*8+60)/25 = 8.8
    // G2 had no stock row, so it is created at the line's price of 5.
    EXPECT_EQ(stockQty(MainWh, G2), Money(8));
    EXPECT_EQ(stockCost(MainWh, G2), Money(5));
    EXPECT_EQ(count("jxc_kcsp", "g_sn='00000000'"), 0);
    EXPECT_EQ(goods("g_kc", G1), Money(25));
    EXPECT_EQ(goods("g_pjjj", G1), Money::fromRaw(88000));
    EXPECT_EQ(goods("g_scjj", G1), Money(12));
    // g_cgpl goes up by one for each posted line of the goods.
    EXPECT_EQ(goods("g_cgpl", G1), Money(1));
    EXPECT_EQ(goods("g_kc", "00000000"), Money(0));

    EXPECT_EQ(handlerCount("u_cgpl"), 1);
    EXPECT_EQ(handlerCount("u_xspl"), 0);
    EXPECT_EQ(lastLog(), "增加进货单CJ260315010001，共2种商品");
    EXPECT_EQ(scalar("select a_name from jxc_log order by id desc limit 1"), "admin");
    // Depth 0 shows the posting closed its own transaction.
    EXPECT_EQ(db().transactionDepth(), 0);
}

INSTANTIATE_TEST_SUITE_P(
    Choices, PurchaseReceiptShortfallTest,
    ::testing::Values(
        ShortfallCase{"PaidInFull", 100, ShortfallChoice::None, 100, 100, 0, 0, false, false},
        ShortfallCase{"Owed", 80, ShortfallChoice::Owed, 100, 80, 0, -20, false, false},
        ShortfallCase{"DialogCancelled", 80, ShortfallChoice::None, 100, 80, 0, -20, false, false},
        ShortfallCase{"Discount", 80, ShortfallChoice::Discount, 80, 80, 20, 0, true, false},
        ShortfallCase{"Prepayment", 80, ShortfallChoice::Prepayment, 100, 100, 0, -20, false, true},
        // Nothing is short: a choice left from an abandoned attempt does not apply.
        ShortfallCase{"OverpaidIgnoresChoice", 120, ShortfallChoice::Discount, 100, 120, 0, 20, false, false}),
    [](const ::testing::TestParamInfo<ShortfallCase>& info) { return std::string(info.param.name); });

// ---------------------------------------------------------------------------
// Moving average

TEST(WeightedAverage, RoundsOnceFromTheExactQuotient)
{
    // 9.7 exactly
    EXPECT_EQ(weightedAverageCost(10, 10, Money::fromRaw(455000), 5, 0), Money::fromRaw(97000));
    // 4.5046 + 0.0005 = 4.5051 -> 4.51 (plain rounding would give 4.50)
    EXPECT_EQ(weightedAverageCost(0, 0, Money::fromRaw(45046), 1, 0), Money::fromRaw(45100));
    // 9.0134 / 3 = 3.004466..., + 0.0005 = 3.004966... -> 3.00; a quotient first cut
    // to four decimals (3.0045) would wrongly give 3.01
    EXPECT_EQ(weightedAverageCost(2, 0, Money::fromRaw(90134), 1, 0), Money::fromRaw(30000));
    // Negative old stock: (-3*7 + 40) / 2 = 9.5
    EXPECT_EQ(weightedAverageCost(-3, 7, 40, 5, 0), Money::fromRaw(95000));
    // Old and new quantity add up to 0: the line's price
    EXPECT_EQ(weightedAverageCost(-3, 7, 27, 3, 9), Money(9));
}

class PurchaseReceiptAverageTest : public PurchaseReceiptTest {};

TEST_F(PurchaseReceiptAverageTest, TwoLinesOfTheSameGoodsAverageInTurn)
{
    // No stock row of G2 in the second warehouse; the goods' total is held elsewhere: 20 at 8.
    db().execSql("update jxc_goods set g_kc=20,g_pjjj=8 where g_sn=?", {G2});
    receiptLine(N, G2, 10, 10);                       // 100
    receiptLine(N, G2, Money::fromRaw(91000), 5);     // 45.5
    // The payable 145.5 is the sum of the two lines, 100 + 45.5.
    PurchaseReceipt r = header(Money::fromRaw(1455000), Money::fromRaw(1455000), ShortfallChoice::None);
    r.warehouseSn = SecondWh;
    postPurchaseReceipt(db(), r);

    // Warehouse: created at 10 by the first line, then (10*10 + 45.5) / 15 = 9.70
    EXPECT_EQ(stockQty(SecondWh, G2), Money(15));
    EXPECT_EQ(stockCost(SecondWh, G2), Money::fromRaw(97000));
    EXPECT_EQ(stockSold(SecondWh, G2), Money(0));
    // Goods: (20*8 + 100) / 30 = 8.6667 -> 8.67; (30*8.67 + 45.5) / 35 = 8.7314 -> 8.73
    EXPECT_EQ(goods("g_kc", G2), Money(35));
    EXPECT_EQ(goods("g_pjjj", G2), Money::fromRaw(87300));
    // g_scjj takes the price of the last line, 9.1, and g_cgpl counts both lines.
    EXPECT_EQ(goods("g_scjj", G2), Money::fromRaw(91000));
    EXPECT_EQ(goods("g_cgpl", G2), Money(2));
    // Posting also writes the receipt's supplier onto the goods row.
    EXPECT_EQ(scalar("select ghs_sn from jxc_goods where g_sn=?", {G2}), Supplier);
}

TEST_F(PurchaseReceiptAverageTest, StockCrossingFromNegativeToZeroTakesTheLinePrice)
{
    // -3 in stock plus 3 received adds up to 0, so both averages take the line price 9.5 instead
    // of dividing by zero.
    db().execSql("update jxc_kcsp set kc_sl=-3,kc_cbj=7 where g_sn=?", {G1});
    db().execSql("update jxc_goods set g_kc=-3,g_pjjj=7 where g_sn=?", {G1});
    receiptLine(N, G1, Money::fromRaw(95000), 3);
    postPurchaseReceipt(db(), header(Money::fromRaw(285000), Money::fromRaw(285000), ShortfallChoice::None));

    EXPECT_EQ(stockQty(MainWh, G1), Money(0));
    EXPECT_EQ(stockCost(MainWh, G1), Money::fromRaw(95000));
    EXPECT_EQ(goods("g_kc", G1), Money(0));
    EXPECT_EQ(goods("g_pjjj", G1), Money::fromRaw(95000));
}

TEST_F(PurchaseReceiptAverageTest, MissingStockRowIsCreatedAtTheLinePriceAndNullTotalsCountAsZero)
{
    // Null totals are read as zero: the goods end at 8 in stock, average 5, one purchase.
    db().execSql("update jxc_goods set g_kc=null,g_pjjj=null,g_cgpl=null where g_sn=?", {G2});
    postPurchaseReceipt(db(), receipt(100, ShortfallChoice::None));
    EXPECT_EQ(count("jxc_kcsp", "ck_sn=? and g_sn=?", {MainWh, G2}), 1);
    EXPECT_EQ(stockCost(MainWh, G2), Money(5));
    EXPECT_EQ(stockSold(MainWh, G2), Money(0));
    EXPECT_EQ(goods("g_kc", G2), Money(8));
    EXPECT_EQ(goods("g_pjjj", G2), Money(5));
    EXPECT_EQ(goods("g_cgpl", G2), Money(1));
}

// ---------------------------------------------------------------------------
// All or nothing

TEST_F(PurchaseReceiptTest, FailureInTheMiddleLeavesEveryTableAsItWas)
{
    PurchaseReceipt r = receipt(80, ShortfallChoice::Prepayment);
    // Set up before the snapshot, so the snapshot and the after state both include the fault and
    // only the data can differ.
    breakInsertsInto("jxc_tempspbd");   // after header, journal, balances, prepayment, totals and ledger
    const QStringList before = snapshotAllTables();
    EXPECT_THROW(postPurchaseReceipt(db(), r), DbError);
    EXPECT_EQ(snapshotAllTables(), before);
    EXPECT_EQ(db().transactionDepth(), 0);

    // The discount line of a "yh" save is rolled back with the rest.
    r.choice = ShortfallChoice::Discount;
    EXPECT_THROW(postPurchaseReceipt(db(), r), DbError);
    EXPECT_EQ(snapshotAllTables(), before);
}

TEST_F(PurchaseReceiptTest, ASecondPostingOfTheSameNumberIsRefused)
{
    // Posting the same number again must throw a DbError naming it and change nothing.
    const PurchaseReceipt r = receipt(100, ShortfallChoice::None);
    postPurchaseReceipt(db(), r);
    const QStringList before = snapshotAllTables();
    try {
        postPurchaseReceipt(db(), r);
        FAIL() << "posted twice";
    } catch (const DbError& e) {
        EXPECT_TRUE(e.message().contains(N));
    }
    EXPECT_EQ(snapshotAllTables(), before);
}

TEST_F(PurchaseReceiptTest, BookHelpersRefuseToWriteOutsideATransaction)
{
    // Both helpers throw when no transaction is open, and the stock of 20 is left untouched.
    EXPECT_THROW(addDailyTotals(db(), "2026-03-15", {}), DbError);
    EXPECT_THROW(moveStock(db(), MainWh, G1, 1, 0, 0), DbError);
    EXPECT_EQ(stockQty(MainWh, G1), Money(20));
}
