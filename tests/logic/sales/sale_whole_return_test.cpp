/*
 * Prepares and posts a whole return of one sale. prepareSaleWholeReturn reads the sale's header
 * and copies its lines, the discount line included, under the return number. It hands back a
 * WholeSaleReturn that carries either the header values or a refusal. returnOf turns those values
 * into a CustomerReturn naming the sale as source, and postCustomerReturn then marks the sale.
 * Tests check the copied lines and the books after posting, that a sale can be wholly returned
 * only once, that each refusal writes nothing, and that a failing copy leaves no line.
 */
#include "tradefixture.h"

#include "logic/sales/customer_return_posting.h"
#include "logic/sales/sale_posting.h"
#include "logic/sales/sale_whole_return.h"

namespace {
const QString SaleNo = QStringLiteral("XS260301010001");
const QString Ret = QStringLiteral("XT260315010001");
} // namespace

// A sale of 10 x G1 at 10 to the seeded customer, 80 received and the rest written off:
// lines G1 100 and the discount line "00000000" -20, receivable stored 80.
class SaleWholeReturnTest : public TradeTest {
protected:
    // G1's stock starts at 20 and the sale takes 10 out. The 20 left unpaid is written off as a
    // discount line.
    void SetUp() override
    {
        TradeTest::SetUp();
        saleLine(SaleNo, G1, 10, 10);
        Sale s;
        s.number = SaleNo;
        s.customerSn = Customer;
        s.warehouseSn = MainWh;
        s.handlerSn = Handler;
        s.date = QDate(2026, 3, 1);
        s.receivable = 100;
        s.received = 80;
        s.choice = ShortfallChoice::Discount;
        s.accountName = Cash;
        s.note = "三月销售";
        s.operatorName = "admin";
        postSale(db(), s);
    }

    // Maps the prepared values one to one: the payable becomes the amount due and the paid amount
    // the refund. The return is dated today and uses the cash account.
    CustomerReturn returnOf(const WholeSaleReturn& w)
    {
        CustomerReturn r;
        r.number = w.returnNumber;
        r.customerSn = w.partnerSn;
        r.warehouseSn = w.warehouseSn;
        r.handlerSn = w.handlerSn;
        r.date = Today;
        r.due = w.payable;
        r.refund = w.paid;
        r.handlerName = w.handlerName;
        r.customerName = w.partnerName;
        r.warehouseName = w.warehouseName;
        r.accountName = Cash;
        r.note = w.note;
        r.operatorName = "admin";
        r.sourceSale = w.source;
        return r;
    }
};

TEST_F(SaleWholeReturnTest, CopiesEveryLineWithTheDiscountLineAndTheSavedReturnPutsTheBooksBack)
{
    const Money cashBefore = cash();
    // The last argument is the operator name stamped on each copied line.
    const WholeSaleReturn w = prepareSaleWholeReturn(db(), SaleNo, Ret, "王五");
    ASSERT_TRUE(w.prepared());
    EXPECT_EQ(w.refusalText(), "");
    EXPECT_EQ(w.lineCount, 2);
    EXPECT_EQ(w.partnerSn, Customer);
    EXPECT_EQ(w.partnerName, "普通客户");
    EXPECT_EQ(w.warehouseSn, MainWh);
    EXPECT_EQ(w.warehouseName, "主仓库");
    EXPECT_EQ(w.handlerSn, Handler);
    EXPECT_EQ(w.handlerName, "张三");
    EXPECT_EQ(w.payable, Money(80));   // the receivable as stored, after the write-off
    EXPECT_EQ(w.paid, Money(80));
    EXPECT_EQ(w.note, "三月销售");
    const QList<QVariantMap> lines = db().selectRows(
        "select g_sn,th_dj,th_sl,th_zje,th_dzl,th_zhje,a_name from jxc_xsthsp where gl_djh=? order by id", {Ret});
    ASSERT_EQ(lines.size(), 2);
    EXPECT_EQ(lines[0]["g_sn"].toString(), G1);
    // Price 10, quantity 10 and rate 1, so the copied line keeps both its amount and its
    // discounted amount at 100.
    EXPECT_EQ(Money::fromVariant(lines[0]["th_zje"]), Money(100));
    EXPECT_EQ(Money::fromVariant(lines[0]["th_dzl"]), Money(1));
    EXPECT_EQ(Money::fromVariant(lines[0]["th_zhje"]), Money(100));
    EXPECT_EQ(lines[0]["a_name"].toString(), "王五");
    // The discount line is copied with quantity 0 and amount -20, so the lines sum to the stored
    // 80.
    EXPECT_EQ(lines[1]["g_sn"].toString(), DiscountGoodsSn);
    EXPECT_EQ(Money::fromVariant(lines[1]["th_sl"]), Money(0));
    EXPECT_EQ(Money::fromVariant(lines[1]["th_zje"]), Money(-20));
    // Preparing marks nothing: only the saved return does.
    EXPECT_EQ(scalar("select ls_th from jxc_lsxsd where gl_djh=?", {SaleNo}), "0");

    const PostingResult res = postCustomerReturn(db(), returnOf(w));
    EXPECT_EQ(res.markedSource, SaleNo);
    EXPECT_EQ(scalar("select ls_th from jxc_lsxsd where gl_djh=?", {SaleNo}), "1");
    // The sale and its return cancel out in stock and in the customer's balance; the 80
    // received go back out of the till.
    EXPECT_EQ(stockQty(MainWh, G1), Money(20));
    EXPECT_EQ(goods("g_kc", G1), Money(20));
    // The till loses exactly the 80 the sale took in.
    EXPECT_EQ(cash(), cashBefore - Money(80));
    EXPECT_EQ(customerBalanceColumn(), Money(0));
    // Profit 0: the return's 80 due less G1's cost of 10 x 8 = 80.
    EXPECT_EQ(scalar("select th_yfje||'|'||th_sfje||'|'||th_lr from jxc_xsthd where gl_djh=?", {Ret}),
              "-80.0|-80.0|0.0");
    // The discount line has its ledger row but no movement by day.
    EXPECT_EQ(count("jxc_goodslist", "gl_flag='xt' and gl_djh=?", {Ret}), 2);
    // Only G1 gets a day movement row.
    EXPECT_EQ(count("jxc_tempspbd", "t_xt<>0"), 1);
}

TEST_F(SaleWholeReturnTest, ASecondWholeReturnIsRefusedByTheRoutineAndByThePosting)
{
    // The first whole return is prepared and posted, which marks the sale.
    const WholeSaleReturn first = prepareSaleWholeReturn(db(), SaleNo, Ret, "admin");
    ASSERT_TRUE(first.prepared());
    postCustomerReturn(db(), returnOf(first));

    const QString second = QStringLiteral("XT260315010002");
    const QStringList before = snapshotAllTables();
    // The second attempt is refused because of the mark, and the snapshot shows that no line was
    // copied.
    const WholeSaleReturn again = prepareSaleWholeReturn(db(), SaleNo, second, "admin");
    EXPECT_EQ(again.refusal, WholeReturnRefusal::AlreadyReturned);
    EXPECT_EQ(again.refusalText(), "该单据已经进行过整单退货，不能重复退货！");
    EXPECT_EQ(snapshotAllTables(), before);

    // Lines copied by hand under another number and saved as a whole return of the same
    // sale are refused too, with nothing written.
    customerReturnLine(second, G1, 10, 10);
    // The earlier prepared values with only the number changed, so the source is still the marked
    // sale.
    WholeSaleReturn copy = first;
    copy.returnNumber = second;
    const QStringList beforePosting = snapshotAllTables();
    // The posting checks the source's mark itself and throws with the same text as the refusal.
    try {
        postCustomerReturn(db(), returnOf(copy));
        ADD_FAILURE() << "posted";
    } catch (const DbError& e) {
        EXPECT_EQ(e.message(), "该单据已经进行过整单退货，不能重复退货！");
    }
    EXPECT_EQ(snapshotAllTables(), beforePosting);
}

TEST_F(SaleWholeReturnTest, RefusalsWriteNothing)
{
    // This return number already holds a line, which blocks preparing into it.
    customerReturnLine("XT260315010009", G2, 1, 1);
    // A sale whose handler no longer exists cannot be read whole.
    db().execSql("insert into jxc_lsxsd (gl_djh,kh_sn,ck_sn,ls_xsrq,ls_yfje,ls_sfje,u_sn,ls_th,ls_qk) "
                 "values ('XS260302010001',?,?,'2026-03-02',5,5,'999999',0,0)",
                 {Customer, MainWh});
    // The sale has a line, so only its missing handler makes it unreadable.
    saleLine("XS260302010001", G2, 5, 1);
    // A wrong prefix is refused with a message naming the number. A missing sale and one whose
    // handler is gone are both NotFound, with empty text.
    const struct {
        const char* sale;
        const char* returnNumber;
        WholeReturnRefusal refusal;
        const char* text;
    } cases[] = {
        {"XT260310010001", "XT260315010001", WholeReturnRefusal::WrongKind,
         "单据XT260310010001不能退货，只有“XS”开头的单据才能退货！"},
        {"CJ260301010001", "XT260315010001", WholeReturnRefusal::WrongKind,
         "单据CJ260301010001不能退货，只有“XS”开头的单据才能退货！"},
        {"XS260301010001", "XT260315010009", WholeReturnRefusal::ReturnHasLines, "请先保存本次的退货单据！"},
        {"XS260309010001", "XT260315010001", WholeReturnRefusal::NotFound, ""},
        {"XS260302010001", "XT260315010001", WholeReturnRefusal::NotFound, ""},
    };
    const QStringList before = snapshotAllTables();
    // No case may write: the snapshot taken before the loop must match after all five cases.
    for (const auto& c : cases) {
        const WholeSaleReturn w = prepareSaleWholeReturn(db(), c.sale, c.returnNumber, "admin");
        EXPECT_EQ(w.refusal, c.refusal) << c.sale;
        EXPECT_EQ(w.refusalText(), QString::fromUtf8(c.text)) << c.sale;
        EXPECT_FALSE(w.prepared());
    }
    EXPECT_EQ(snapshotAllTables(), before);
}

TEST_F(SaleWholeReturnTest, AFailedCopyLeavesNoLine)
{
    // The trigger aborts only on the discount line's insert. That line comes after G1's line in
    // the sale's id order.
    db().execSql("create trigger break_second after insert on jxc_xsthsp when new.g_sn='00000000' begin "
                 "select raise(abort,'injected failure'); end");
    EXPECT_THROW(prepareSaleWholeReturn(db(), SaleNo, Ret, "admin"), DbError);
    // G1's line, written before the failure, is gone too, so the copy is all or nothing.
    EXPECT_EQ(count("jxc_xsthsp"), 0);
}
