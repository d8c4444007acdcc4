/*
 * Posts sales through postSale and checks every book the posting writes, once for each way of
 * settling a shortfall between the receivable and the amount received. Each SaleCase holds the
 * received amount, the shortfall choice and the date. It also holds the values expected in the
 * header and the customer's balance, and whether the discount line and the prepayment row exist.
 * SaleTest::sale writes the goods lines before building the header, so every case posts the same
 * two lines. The last two tests check that a failing write or a reused number leaves every table
 * as it was.
 */
#include "tradefixture.h"

#include "logic/sales/sale_posting.h"

namespace {

const QString N = QStringLiteral("XS260315010001");

// One parameter row. The inputs come first, then the expected stored receivable and amount
// received, the discount, the change to the customer's balance, the stored repayment-date text,
// and whether the discount line and the prepayment row exist.
struct SaleCase {
    const char* name;
    Money received;              // receivable is 100
    ShortfallChoice choice;
    QDate date;
    // expectations
    Money storedReceivable, storedReceived, discount;
    Money customerDelta;
    QString repaymentDate;
    bool discountLine;
    bool prepaymentRow;
};

const QDate March15(2026, 3, 15);
const QDate Feb20(2026, 2, 20);

} // namespace

class SaleTest : public TradeTest {
protected:
    // G1 5 x 12 = 60 (20 in stock, preset 8) and G2 8 x 5 = 40 (no stock row, preset 5):
    // receivable 100, cost 5*8 + 8*5 = 80.
    Sale sale(Money received, ShortfallChoice choice, const QDate& date = Today)
    {
        // The lines go in first under the fixed number; the header built below refers to them only
        // by that number.
        saleLine(N, G1, 12, 5);
        saleLine(N, G2, 5, 8);
        Sale s;
        s.number = N;
        s.customerSn = Customer;
        s.warehouseSn = MainWh;
        s.handlerSn = Handler;
        s.date = date;
        s.receivable = 100;
        s.received = received;
        s.choice = choice;
        // A repayment date is always supplied, but only the Owed case with a shortfall stores it.
        s.repaymentDate = QDate(2026, 4, 1);
        s.handlerName = "张三";
        // A hand-edited customer name. The journal keeps this text, while the ledger shows the
        // customer's stored name.
        s.customerName = "散客（手改）";
        s.warehouseName = "主仓库";
        s.accountName = Cash;
        s.note = "备注";
        s.originalNumber = "YS-9";
        s.operatorName = "admin";
        return s;
    }
};

class SaleShortfallTest : public SaleTest, public ::testing::WithParamInterface<SaleCase> {};

TEST_P(SaleShortfallTest, MovesEveryBook)
{
    const SaleCase& c = GetParam();
    const PostingResult res = postSale(db(), sale(c.received, c.choice, c.date));
    EXPECT_EQ(res.lineCount, 2);

    // Header: profit from the receivable before any discount.
    EXPECT_EQ(money("select ls_yfje from jxc_lsxsd where gl_djh=?", {N}), c.storedReceivable);
    EXPECT_EQ(money("select ls_sfje from jxc_lsxsd where gl_djh=?", {N}), c.storedReceived);
    EXPECT_EQ(money("select ls_yhje from jxc_lsxsd where gl_djh=?", {N}), c.discount);
    // The header profit is 20 in every case, discount included: the receivable of 100 less the
    // cost of 80.
    EXPECT_EQ(money("select ls_lr from jxc_lsxsd where gl_djh=?", {N}), Money(20));
    EXPECT_EQ(scalar("select kh_sn||'|'||ck_sn||'|'||ls_xsrq||'|'||u_sn||'|'||ls_note||'|'||a_name||'|'||gl_djh2||'|'||"
                     "ls_th||'|'||ls_qk||'|'||ls_ckrq from jxc_lsxsd where gl_djh=?",
                     {N}),
              QStringLiteral("100001|100001|%1|100002|备注|admin|YS-9|0|0|%2")
                  .arg(c.date.toString("yyyy-MM-dd"), c.repaymentDate));

    // The discount line uses goods number 00000000, with quantity 0 and the negative discount as
    // both price and amount.
    EXPECT_EQ(count("jxc_lsxssp", "gl_djh=? and g_sn='00000000'", {N}), c.discountLine ? 1 : 0);
    if (c.discountLine) {
        EXPECT_EQ(scalar("select ls_dj||'|'||ls_sl||'|'||ls_zje||'|'||ls_dzl||'|'||ls_zhje||'|'||a_name "
                         "from jxc_lsxssp where gl_djh=? and g_sn='00000000'",
                         {N}),
                  "-30.0|0.0|-30.0|1.0|-30.0|admin");
    }

    // The account and the journal carry the amount received.
    EXPECT_EQ(cash(), c.received);
    EXPECT_EQ(scalar("select xj_dlx||'|'||u_name||'|'||ghs_name||'|'||ghs_sn||'|'||ck_name||'|'||xj_kmmc||'|'||xj_rq "
                     "from jxc_xjyh where gl_djh=?",
                     {N}),
              QStringLiteral("商品销售|张三|散客（手改）|100001|主仓库|现金|%1").arg(c.date.toString("yyyy-MM-dd")));
    EXPECT_EQ(money("select xj_je from jxc_xjyh where gl_djh=?", {N}), c.received);

    // The customer's balance grows by what is left unpaid. It rises 30 when the shortfall is owed
    // or taken from prepayment, 0 when the sale is paid or discounted, and -20 when 20 is
    // overpaid.
    EXPECT_EQ(customerBalanceColumn(), c.customerDelta);
    EXPECT_EQ(customerCount(), 1);
    EXPECT_EQ(handlerCount("u_xspl"), 1);
    EXPECT_EQ(handlerCount("u_cgpl"), 0);

    // Only the Prepayment choice writes a payment row, with amount -30 and kf_je 0.
    EXPECT_EQ(count("jxc_khfk"), c.prepaymentRow ? 1 : 0);
    if (c.prepaymentRow) {
        // Numbered with today's date, dated with the document's.
        EXPECT_EQ(res.prepaymentNumber, "KF260315010001");
        EXPECT_EQ(scalar("select kf_sn||'|'||kf_fkrq||'|'||kf_fkfs||'|'||kf_fkje||'|'||kf_note||'|'||gl_djh||'|'||"
                         "kf_je||'|'||u_sn||'|'||a_name||'|'||kh_sn from jxc_khfk"),
                  QStringLiteral("KF260315010001|%1|预存款支付|-30.0|XS260315010001从预付款中支付30|XS260315010001|0.0|"
                                 "100002|admin|100001")
                      .arg(c.date.toString("yyyy-MM-dd")));
    }

    // Day's and month's totals (rows of the document's date, made when missing; a
    // month's rows start from the stock when they are made: G1 20 at 8).
    const Money y = c.storedReceivable;
    EXPECT_EQ(daily("yy_xssl", c.date), Money(13));
    EXPECT_EQ(daily("yy_xscb", c.date), Money(80));
    EXPECT_EQ(daily("yy_xsje", c.date), y);
    EXPECT_EQ(daily("yy_xslr", c.date), y - 80);
    EXPECT_EQ(daily("yy_cgje", c.date), Money(0));
    // 13 pieces leave the main warehouse. G1 drops to 15 and G2's new row sits at -8, so the month
    // shows 20 - 13 = 7. The cost falls by 80 from 160.
    EXPECT_EQ(monthly("js_sl", MainWh, c.date), Money(20 - 13));
    EXPECT_EQ(monthly("js_zje", MainWh, c.date), Money(160 - 80));
    EXPECT_EQ(monthly("js_xssl", MainWh, c.date), Money(13));
    EXPECT_EQ(monthly("js_xsje", MainWh, c.date), y);
    EXPECT_EQ(monthly("js_xslr", MainWh, c.date), y - 80);
    EXPECT_EQ(monthly("js_xscb", MainWh, c.date), Money(80));
    EXPECT_EQ(monthly("js_xssl", SecondWh, c.date), Money(0));

    // Ledger "xs", the discount line included; the customer in the partner columns.
    EXPECT_EQ(count("jxc_goodslist", "gl_djh=? and gl_flag='xs'", {N}), c.discountLine ? 3 : 2);
    // G2 sold at its preset 5, so its ledger profit is 8 x 5 - 40 = 0.
    EXPECT_EQ(scalar("select gl_dj||'|'||gl_sl||'|'||gl_zje||'|'||gl_lr||'|'||u_name||'|'||a_name||'|'||ck_name||'|'||"
                     "ghs_sn||'|'||ghs_name||'|'||gl_sysl||'|'||color_name from jxc_goodslist where g_sn=?",
                     {G2}),
              "5.0|8.0|40.0|0.0|张三|录入员|主仓库|100001|普通客户|8.0|陈凯歌");
    if (c.discountLine) {
        EXPECT_EQ(money("select gl_lr from jxc_goodslist where g_sn='00000000'"), Money(-30));
    }
    // The day's movement rows cover the two real goods only; the discount line gets none.
    EXPECT_EQ(count("jxc_tempspbd", "t_xs>0"), 2);
    EXPECT_EQ(count("jxc_tempspbd"), 2);

    // Stock: existing row down, sold up, cost kept; a missing row is made at the preset price.
    EXPECT_EQ(stockQty(MainWh, G1), Money(15));
    EXPECT_EQ(stockSold(MainWh, G1), Money(5));
    EXPECT_EQ(stockCost(MainWh, G1), Money(8));
    // G2 had no stock row, so selling 8 leaves it at -8, at its preset cost of 5.
    EXPECT_EQ(stockQty(MainWh, G2), Money(-8));
    EXPECT_EQ(stockSold(MainWh, G2), Money(8));
    EXPECT_EQ(stockCost(MainWh, G2), Money(5));
    // No stock row is made for the discount goods.
    EXPECT_EQ(count("jxc_kcsp", "g_sn='00000000'"), 0);
    EXPECT_EQ(goods("g_kc", G1), Money(15));
    EXPECT_EQ(goods("g_xspl", G1), Money(1));
    EXPECT_EQ(goods("g_pjjj", G1), Money(8));

    EXPECT_EQ(lastLog(), "增加销售单XS260315010001，共2种商品");
    // The posting leaves no transaction open after it succeeds.
    EXPECT_EQ(db().transactionDepth(), 0);
}

// Each case's name field becomes its test name.
INSTANTIATE_TEST_SUITE_P(
    Choices, SaleShortfallTest,
    ::testing::Values(
        SaleCase{"PaidInFull", 100, ShortfallChoice::None, March15, 100, 100, 0, 0, "", false, false},
        SaleCase{"Owed", 70, ShortfallChoice::Owed, March15, 100, 70, 0, 30, "2026-04-01", false, false},
        SaleCase{"DialogCancelled", 70, ShortfallChoice::None, March15, 100, 70, 0, 30, "", false, false},
        SaleCase{"Discount", 70, ShortfallChoice::Discount, March15, 70, 70, 30, 0, "", true, false},
        SaleCase{"Prepayment", 70, ShortfallChoice::Prepayment, March15, 100, 100, 0, 30, "", false, true},
        SaleCase{"OverpaidIgnoresChoice", 120, ShortfallChoice::Owed, March15, 100, 120, 0, -20, "", false, false},
        // Another month: the day's row and that month's rows are made for it.
        SaleCase{"DatedInFebruary", 70, ShortfallChoice::Prepayment, Feb20, 100, 100, 0, 30, "", false, true}),
    [](const ::testing::TestParamInfo<SaleCase>& info) { return std::string(info.param.name); });

TEST_F(SaleTest, FailureInTheMiddleLeavesEveryTableAsItWas)
{
    // The Discount choice gives the failed posting a discount line to undo as well.
    const Sale s = sale(70, ShortfallChoice::Discount);
    breakInsertsInto("jxc_tempspbd");
    const QStringList before = snapshotAllTables();
    EXPECT_THROW(postSale(db(), s), DbError);
    EXPECT_EQ(snapshotAllTables(), before);
    EXPECT_EQ(db().transactionDepth(), 0);
}

TEST_F(SaleTest, ASecondPostingOfTheSameNumberIsRefused)
{
    const Sale s = sale(100, ShortfallChoice::None);
    postSale(db(), s);
    const QStringList before = snapshotAllTables();
    // The same Sale, lines included, posted a second time throws and changes nothing.
    EXPECT_THROW(postSale(db(), s), DbError);
    EXPECT_EQ(snapshotAllTables(), before);
}
