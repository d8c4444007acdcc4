#include "tradefixture.h"

#include "logic/purchasing/purchase_posting.h"
#include "logic/purchasing/purchase_return_posting.h"

namespace {
const QString ReturnNo = QStringLiteral("CT260315010001");
}

class PurchaseReturnTest : public TradeTest {
protected:
    PurchaseReturn header(Money due, Money refund)
    {
        PurchaseReturn r;
        r.number = ReturnNo;
        r.supplierSn = Supplier;
        r.warehouseSn = MainWh;
        r.handlerSn = Handler;
        r.date = Today;
        r.due = due;
        r.refund = refund;
        r.handlerName = "张三";
        r.supplierName = "  普通供货商 ";
        r.warehouseName = "主仓库";
        r.accountName = Cash;
        r.note = "质量问题";
        r.operatorName = "admin";
        return r;
    }
};

TEST_F(PurchaseReturnTest, RefundBelowTheAmountDueMovesEveryBook)
{
    // G1 4 x 9 = 36 out of 20 at cost 8; G2 2 x 12 = 24 without a stock row.
    purchaseReturnLine(ReturnNo, G1, 9, 4);
    purchaseReturnLine(ReturnNo, G2, 12, 2);
    ensureMonthlyStockSnapshot(db(), "2026-03");

    const PostingResult res = postPurchaseReturn(db(), header(60, 50));
    EXPECT_EQ(res.lineCount, 2);
    EXPECT_TRUE(res.markedSource.isEmpty());

    EXPECT_EQ(scalar("select ghs_sn||'|'||ck_sn||'|'||th_thrq||'|'||th_yfje||'|'||th_sfje||'|'||u_sn||'|'||th_note||"
                     "'|'||a_name||'|'||th_qk from jxc_thd where gl_djh=?",
                     {ReturnNo}),
              "100001|100001|2026-03-15|-60.0|-50.0|100002|质量问题|admin|0");
    // The refund goes into the account; the rest stays in the supplier's balance.
    EXPECT_EQ(cash(), Money(50));
    EXPECT_EQ(scalar("select xj_dlx||'|'||xj_je||'|'||ghs_name||'|'||xj_kmmc from jxc_xjyh where gl_djh=?", {ReturnNo}),
              "采购退货|50.0|  普通供货商 |现金");
    EXPECT_EQ(supplierBalanceColumn(), Money(10));
    EXPECT_EQ(supplierCount(), 1);
    EXPECT_EQ(handlerCount("u_cgpl"), 1);

    // Purchase amounts fall by the refund, the stock value by the amount due.
    EXPECT_EQ(daily("yy_cgsl"), Money(-6));
    EXPECT_EQ(daily("yy_cgje"), Money(-50));
    EXPECT_EQ(monthly("js_sl"), Money(20 - 6));
    EXPECT_EQ(monthly("js_zje"), Money(160 - 60));
    EXPECT_EQ(monthly("js_cgsl"), Money(-6));
    EXPECT_EQ(monthly("js_cgje"), Money(-50));

    // Stock down without touching the cost; a missing row is created negative at the return price.
    EXPECT_EQ(stockQty(MainWh, G1), Money(16));
    EXPECT_EQ(stockCost(MainWh, G1), Money(8));
    EXPECT_EQ(stockQty(MainWh, G2), Money(-2));
    EXPECT_EQ(stockCost(MainWh, G2), Money(12));
    EXPECT_EQ(stockSold(MainWh, G2), Money(0));
    // Goods: total down, last purchase price := return price, average untouched.
    EXPECT_EQ(goods("g_kc", G1), Money(16));
    EXPECT_EQ(goods("g_scjj", G1), Money(9));
    EXPECT_EQ(goods("g_pjjj", G1), Money(8));
    EXPECT_EQ(goods("g_cgpl", G1), Money(1));

    // Ledger "ct": signed quantity and amount, profit 0, the typed texts (supplier trimmed).
    EXPECT_EQ(scalar("select gl_dj||'|'||gl_sl||'|'||gl_zje||'|'||gl_lr||'|'||u_name||'|'||a_name||'|'||ck_name||'|'||"
                     "ghs_sn||'|'||ghs_name||'|'||g_name||'|'||gg_name||'|'||gl_sysl||'|'||gl_kdrq "
                     "from jxc_goodslist where gl_flag='ct' and g_sn=?",
                     {G1}),
              "9.0|-4.0|-36.0|0.0|张三|admin|主仓库|100001|普通供货商|测试影碟|歌手甲|-4.0|2026-03-15");
    EXPECT_EQ(count("jxc_goodslist", "gl_djh=?", {ReturnNo}), 2);
    EXPECT_EQ(money("select t_ct from jxc_tempspbd where g_sn=?", {G2}), Money(2));
    EXPECT_EQ(money("select t_cg from jxc_tempspbd where g_sn=?", {G2}), Money(0));
    EXPECT_EQ(lastLog(), "增加采购退货单CT260315010001，共2种商品");
}

TEST_F(PurchaseReturnTest, RefundOfZeroMovesNoMoneyButStillJournals)
{
    purchaseReturnLine(ReturnNo, G1, 8, 1);
    postPurchaseReturn(db(), header(8, 0));
    EXPECT_EQ(cash(), Money(0));
    EXPECT_EQ(count("jxc_xjyh", "gl_djh=? and xj_je=0", {ReturnNo}), 1);
    EXPECT_EQ(daily("yy_cgje"), Money(0));
    EXPECT_EQ(daily("yy_cgsl"), Money(-1));
    EXPECT_EQ(supplierBalanceColumn(), Money(8));
}

TEST_F(PurchaseReturnTest, WholeReturnOfAReceiptWithADiscountLineMarksTheReceipt)
{
    const QString receiptNo = QStringLiteral("CJ260315010001");
    receiptLine(receiptNo, G1, 10, 10);
    PurchaseReceipt rc;
    rc.number = receiptNo;
    rc.supplierSn = Supplier;
    rc.warehouseSn = MainWh;
    rc.handlerSn = Handler;
    rc.date = Today;
    rc.payable = 100;
    rc.paid = 80;
    rc.choice = ShortfallChoice::Discount;
    rc.accountName = Cash;
    rc.operatorName = "admin";
    postPurchaseReceipt(db(), rc);

    // The query copies every receipt line, the discount line included, under the return's number.
    db().execSql("insert into jxc_thsp (gl_djh,g_sn,th_dj,th_sl,th_zje,a_name) "
                 "select ?,g_sn,jh_dj,jh_sl,jh_zje,'admin' from jxc_jhsp where j_sn=? order by id",
                 {ReturnNo, receiptNo});
    PurchaseReturn r = header(80, 80);
    r.sourceReceipt = receiptNo;
    const PostingResult res = postPurchaseReturn(db(), r);

    EXPECT_EQ(res.markedSource, receiptNo);
    EXPECT_EQ(scalar("select j_th from jxc_jhd where j_sn=?", {receiptNo}), "1");
    EXPECT_EQ(res.lineCount, 2);
    EXPECT_EQ(lastLog(), "增加采购退货单CT260315010001，共2种商品");
    // The discount line is a line like any other: a stock row with quantity 0, its
    // negative price as the last purchase price, and a positive ledger amount.
    EXPECT_EQ(count("jxc_kcsp", "ck_sn=? and g_sn='00000000' and kc_sl=0", {MainWh}), 1);
    EXPECT_EQ(goods("g_scjj", "00000000"), Money(-20));
    EXPECT_EQ(goods("g_cgpl", "00000000"), Money(1));
    EXPECT_EQ(money("select gl_zje from jxc_goodslist where gl_flag='ct' and g_sn='00000000'"), Money(20));
    EXPECT_EQ(stockQty(MainWh, G1), Money(20));
    // The discount line's by-day row is written too: the return writes one for every line.
    EXPECT_EQ(count("jxc_tempspbd", "t_ct<>0 or g_sn='00000000'"), 2);
}

TEST_F(PurchaseReturnTest, FailureInTheMiddleLeavesEveryTableAsItWasWithTheSourceUnmarked)
{
    const QString receiptNo = QStringLiteral("CJ260301010001");
    db().execSql("insert into jxc_jhd (j_sn,ghs_sn,ck_sn,j_jhrq,j_yfje,j_sfje,j_th,j_qk) values (?,?,?,?,9,9,0,0)",
                 {receiptNo, Supplier, MainWh, "2026-03-01"});
    purchaseReturnLine(ReturnNo, G1, 9, 1);
    purchaseReturnLine(ReturnNo, G2, 9, 1);
    PurchaseReturn r = header(18, 18);
    r.sourceReceipt = receiptNo;
    breakInsertsInto("jxc_tempspbd");
    const QStringList before = snapshotAllTables();
    EXPECT_THROW(postPurchaseReturn(db(), r), DbError);
    EXPECT_EQ(snapshotAllTables(), before);
    EXPECT_EQ(scalar("select j_th from jxc_jhd where j_sn=?", {receiptNo}), "0");
}

TEST_F(PurchaseReturnTest, ASecondPostingOfTheSameNumberIsRefused)
{
    purchaseReturnLine(ReturnNo, G1, 9, 1);
    postPurchaseReturn(db(), header(9, 9));
    const QStringList before = snapshotAllTables();
    EXPECT_THROW(postPurchaseReturn(db(), header(9, 9)), DbError);
    EXPECT_EQ(snapshotAllTables(), before);
}
