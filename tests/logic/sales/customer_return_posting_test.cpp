/*
 * Posts customer returns against the trade fixture's seeded data and checks each book the posting
 * touches: the return header, the cash journal, the customer's balance, the day and month totals,
 * the goods ledger, the stock rows and the log. A return may name a source sale, and posting it
 * then marks that sale as returned. The failure test checks that the mark is not set when a write
 * fails. The failure and duplicate tests compare a snapshot of every table before and after, to
 * show that a refused posting leaves nothing behind.
 */
#include "tradefixture.h"

#include "logic/sales/customer_return_posting.h"
#include "logic/sales/sale_posting.h"

namespace {
const QString ReturnNo = QStringLiteral("XT260315010001");
}

class CustomerReturnTest : public TradeTest {
protected:
    // Builds a return under the one fixed number, with the fixture's customer, warehouse, handler
    // and cash account. Only the amount due and the refund vary, so posting it twice collides on
    // the number.
    CustomerReturn header(Money due, Money refund)
    {
        CustomerReturn r;
        r.number = ReturnNo;
        r.customerSn = Customer;
        r.warehouseSn = MainWh;
        r.handlerSn = Handler;
        r.date = Today;
        r.due = due;
        r.refund = refund;
        r.handlerName = "张三";
        r.customerName = "散客";
        r.warehouseName = "主仓库";
        r.accountName = Cash;
        r.note = "退回";
        r.operatorName = "admin";
        return r;
    }
};

TEST_F(CustomerReturnTest, RefundBelowTheAmountDueMovesEveryBook)
{
    // G1 2 x 15 = 30 into 20 in stock (preset 8); G2 3 x 4 = 12 without a stock row
    // (preset 5, priced below it). Due 42, cost 2*8 + 3*5 = 31.
    customerReturnLine(ReturnNo, G1, 15, 2);
    // Worked numbers: G1's ledger profit is 2 x 8 - 30 = -14, G2's is 3 x 5 - 12 = 3, and the
    // header profit is -(42 - 31) = -11.
    customerReturnLine(ReturnNo, G2, 4, 3);
    // The month's stock rows are made here, before posting. They start from G1's 20 at 8 (160),
    // and the return adds its 5 pieces and 31 of cost on top.
    ensureMonthlyStockSnapshot(db(), "2026-03");

    const PostingResult res = postCustomerReturn(db(), header(42, 40));
    EXPECT_EQ(res.lineCount, 2);

    EXPECT_EQ(scalar("select kh_sn||'|'||ck_sn||'|'||th_xsrq||'|'||th_yfje||'|'||th_sfje||'|'||u_sn||'|'||th_note||'|'||"
                     "a_name||'|'||th_qk||'|'||th_lr from jxc_xsthd where gl_djh=?",
                     {ReturnNo}),
              "100001|100001|2026-03-15|-42.0|-40.0|100002|退回|admin|0|-11.0");
    // The refund leaves the account; the customer keeps a credit of the rest.
    EXPECT_EQ(cash(), Money(-40));
    EXPECT_EQ(scalar("select xj_dlx||'|'||xj_je||'|'||ghs_name||'|'||ghs_sn from jxc_xjyh where gl_djh=?", {ReturnNo}),
              "顾客退货|-40.0|散客|100001");
    EXPECT_EQ(customerBalanceColumn(), Money(-2));
    EXPECT_EQ(customerCount(), 1);
    EXPECT_EQ(handlerCount("u_xspl"), 1);

    // Sales go down by the amount due, the cost and the profit (due - cost) with them.
    EXPECT_EQ(daily("yy_xssl"), Money(-5));
    EXPECT_EQ(daily("yy_xscb"), Money(-31));
    EXPECT_EQ(daily("yy_xsje"), Money(-42));
    EXPECT_EQ(daily("yy_xslr"), Money(-11));
    // 25 is G1's 20 in stock plus the 5 pieces returned; 191 is 160 plus the 31 of cost.
    EXPECT_EQ(monthly("js_sl"), Money(20 + 5));
    EXPECT_EQ(monthly("js_zje"), Money(160 + 31));
    EXPECT_EQ(monthly("js_xssl"), Money(-5));
    EXPECT_EQ(monthly("js_xsje"), Money(-42));
    EXPECT_EQ(monthly("js_xslr"), Money(-11));
    EXPECT_EQ(monthly("js_xscb"), Money(-31));

    // Ledger "xt": negative quantity and amount, profit quantity x preset - amount, recorded quantity positive.
    EXPECT_EQ(scalar("select gl_dj||'|'||gl_sl||'|'||gl_zje||'|'||gl_lr||'|'||u_name||'|'||a_name||'|'||ghs_name||'|'||"
                     "gl_sysl from jxc_goodslist where gl_flag='xt' and g_sn=?",
                     {G1}),
              "15.0|-2.0|-30.0|-14.0|张三|录入员|普通客户|2.0");
    // G2 came back at 4, below its preset 5, so its ledger profit is positive: 3 x 5 - 12 = 3. The
    // same 3 lands in the day's movement row.
    EXPECT_EQ(money("select gl_lr from jxc_goodslist where gl_flag='xt' and g_sn=?", {G2}), Money(3));
    EXPECT_EQ(money("select t_xt from jxc_tempspbd where g_sn=?", {G2}), Money(3));

    // Stock back in; a missing row at the preset price with the quantity sold negative.
    EXPECT_EQ(stockQty(MainWh, G1), Money(22));
    EXPECT_EQ(stockSold(MainWh, G1), Money(-2));
    EXPECT_EQ(stockCost(MainWh, G1), Money(8));
    EXPECT_EQ(stockQty(MainWh, G2), Money(3));
    EXPECT_EQ(stockCost(MainWh, G2), Money(5));
    EXPECT_EQ(stockSold(MainWh, G2), Money(-3));
    // The goods table follows the new stock row: G2's g_kc becomes 3, g_xspl becomes 1 and g_scjj
    // stays 0.
    EXPECT_EQ(goods("g_kc", G2), Money(3));
    EXPECT_EQ(goods("g_xspl", G2), Money(1));
    EXPECT_EQ(goods("g_scjj", G2), Money(0));
    // The log text carries the return number and the count of goods lines.
    EXPECT_EQ(lastLog(), "增加销售退货单XT260315010001，共2种商品");
}

TEST_F(CustomerReturnTest, WholeReturnMarksTheSale)
{
    // A sale of 5 x G1 at 12 is posted first, taking G1's stock from 20 to 15, so the test can
    // check that the return brings it back.
    const QString saleNo = QStringLiteral("XS260315010001");
    saleLine(saleNo, G1, 12, 5);
    Sale s;
    s.number = saleNo;
    s.customerSn = Customer;
    s.warehouseSn = MainWh;
    s.handlerSn = Handler;
    s.date = Today;
    s.receivable = 60;
    s.received = 60;
    s.accountName = Cash;
    s.operatorName = "admin";
    postSale(db(), s);

    // The return lines are copied straight from the sale's lines: price, quantity, amount,
    // discount rate and discounted amount alike. The return therefore undoes the sale exactly.
    db().execSql("insert into jxc_xsthsp (gl_djh,g_sn,th_dj,th_sl,th_zje,th_dzl,th_zhje,a_name) "
                 "select ?,g_sn,ls_dj,ls_sl,ls_zje,ls_dzl,ls_zhje,'admin' from jxc_lsxssp where gl_djh=? order by id",
                 {ReturnNo, saleNo});
    CustomerReturn r = header(60, 60);
    r.sourceSale = saleNo;
    // Naming the sale as source makes the posting set that sale's ls_th flag and report its number
    // back in markedSource.
    const PostingResult res = postCustomerReturn(db(), r);
    EXPECT_EQ(res.markedSource, saleNo);
    EXPECT_EQ(scalar("select ls_th from jxc_lsxsd where gl_djh=?", {saleNo}), "1");
    EXPECT_EQ(stockQty(MainWh, G1), Money(20));
    EXPECT_EQ(stockSold(MainWh, G1), Money(0));
    // Cash, the customer's balance and the day's amount and profit all net to zero: the sale took
    // in 60 and the return refunds 60.
    EXPECT_EQ(cash(), Money(0));
    EXPECT_EQ(customerBalanceColumn(), Money(0));
    EXPECT_EQ(daily("yy_xsje"), Money(0));
    EXPECT_EQ(daily("yy_xslr"), Money(0));
}

TEST_F(CustomerReturnTest, FailureInTheMiddleLeavesEveryTableAsItWasWithTheSourceUnmarked)
{
    const QString saleNo = QStringLiteral("XS260301010001");
    // A bare sale header with ls_th 0 is enough to be marked; no lines or stock rows are needed
    // for it.
    db().execSql("insert into jxc_lsxsd (gl_djh,kh_sn,ck_sn,ls_xsrq,ls_yfje,ls_sfje,ls_th,ls_qk) "
                 "values (?,?,?,?,9,9,0,0)",
                 {saleNo, Customer, MainWh, "2026-03-01"});
    customerReturnLine(ReturnNo, G1, 9, 1);
    CustomerReturn r = header(9, 9);
    r.sourceSale = saleNo;
    breakInsertsInto("jxc_log");   // the last write before the mark
    // The snapshot is taken after the fault is in place, so only the posting's own writes are
    // compared.
    const QStringList before = snapshotAllTables();
    EXPECT_THROW(postCustomerReturn(db(), r), DbError);
    EXPECT_EQ(snapshotAllTables(), before);
    // Checked on its own because the mark follows the failing log write and must not happen once
    // that write throws.
    EXPECT_EQ(scalar("select ls_th from jxc_lsxsd where gl_djh=?", {saleNo}), "0");
}

TEST_F(CustomerReturnTest, ASecondPostingOfTheSameNumberIsRefused)
{
    customerReturnLine(ReturnNo, G1, 9, 1);
    // The first posting succeeds and uses up the number. The line stays in place, so the second
    // call gets the same input.
    postCustomerReturn(db(), header(9, 9));
    const QStringList before = snapshotAllTables();
    EXPECT_THROW(postCustomerReturn(db(), header(9, 9)), DbError);
    EXPECT_EQ(snapshotAllTables(), before);
}
