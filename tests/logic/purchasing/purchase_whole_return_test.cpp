/*
 * Tests that preparePurchaseWholeReturn copies every line of a posted receipt, the discount line
 * included, under a return number and fills a WholePurchaseReturn header from the receipt, and
 * that postPurchaseReturn then marks that receipt as returned. SetUp posts one receipt through
 * postPurchaseReceipt, so every test starts from the same posted state. returnOf turns a prepared
 * result into the PurchaseReturn that posting takes, so each test prepares first and posts second.
 * The tests also check that refusals, a repeated whole return and a failing copy leave the tables
 * as they were.
 */
#include "tradefixture.h"

#include "logic/purchasing/purchase_posting.h"
#include "logic/purchasing/purchase_return_posting.h"
#include "logic/purchasing/purchase_whole_return.h"

namespace {
// Source receipt with the CJ prefix; the refusal cases below show that CT and GF numbers are
// refused as WrongKind.
const QString Receipt = QStringLiteral("CJ260301010001");
// Number the copied lines are filed under; it must have no lines of its own before preparing, or
// the routine refuses with ReturnHasLines.
const QString Ret = QStringLiteral("CT260315010001");
} // namespace

// A receipt of 10 x G1 at 10 paid 80 with the shortfall written off: lines G1 100 and the
// discount line "00000000" -20, payable stored 80.
class WholeReturnTest : public TradeTest {
protected:
    void SetUp() override
    {
        TradeTest::SetUp();
        receiptLine(Receipt, G1, 10, 10);
        PurchaseReceipt rc;
        rc.number = Receipt;
        rc.supplierSn = Supplier;
        rc.warehouseSn = MainWh;
        rc.handlerSn = Handler;
        rc.date = QDate(2026, 3, 1);
        // Payable 100 with 80 paid under the Discount choice; per the class comment this stores a
        // payable of 80 and adds the discount line of -20.
        rc.payable = 100;
        rc.paid = 80;
        rc.choice = ShortfallChoice::Discount;
        rc.accountName = Cash;
        rc.note = "三月进货";
        rc.operatorName = "admin";
        postPurchaseReceipt(db(), rc);
    }

    // Maps the prepared fields one to one onto a PurchaseReturn: the receipt's payable becomes the
    // amount due and its paid amount the refund. Date, account and operator come from the fixture.
    // sourceReceipt is what posting marks, and it is what posting checks against an earlier whole
    // return of the same receipt.
    PurchaseReturn returnOf(const WholePurchaseReturn& w)
    {
        PurchaseReturn r;
        r.number = w.returnNumber;
        r.supplierSn = w.partnerSn;
        r.warehouseSn = w.warehouseSn;
        r.handlerSn = w.handlerSn;
        r.date = Today;
        r.due = w.payable;
        r.refund = w.paid;
        r.handlerName = w.handlerName;
        r.supplierName = w.partnerName;
        r.warehouseName = w.warehouseName;
        r.accountName = Cash;
        r.note = w.note;
        r.operatorName = "admin";
        r.sourceReceipt = w.source;
        return r;
    }
};

TEST_F(WholeReturnTest, CopiesEveryLineWithTheDiscountLineAndTheSavedReturnMarksTheReceipt)
{
    // The last argument lands in a_name of every copied line, as lines[0] shows below.
    const WholePurchaseReturn w = preparePurchaseWholeReturn(db(), Receipt, Ret, "王五");
    ASSERT_TRUE(w.prepared());
    EXPECT_EQ(w.refusalText(), "");
    EXPECT_EQ(w.lineCount, 2);
    EXPECT_EQ(w.partnerSn, Supplier);
    EXPECT_EQ(w.partnerName, "普通供货商");
    EXPECT_EQ(w.warehouseSn, MainWh);
    EXPECT_EQ(w.warehouseName, "主仓库");
    EXPECT_EQ(w.handlerSn, Handler);
    EXPECT_EQ(w.handlerName, "张三");
    // Payable is 80, not 100: it is the receipt's stored payable after the 20 written off, which
    // is also the sum of the copied lines, 100 and -20.
    EXPECT_EQ(w.payable, Money(80));
    EXPECT_EQ(w.paid, Money(80));
    EXPECT_EQ(w.note, "三月进货");
    const QList<QVariantMap> lines =
        db().selectRows("select g_sn,th_dj,th_sl,th_zje,a_name from jxc_thsp where gl_djh=? order by id", {Ret});
    ASSERT_EQ(lines.size(), 2);
    EXPECT_EQ(lines[0]["g_sn"].toString(), G1);
    EXPECT_EQ(Money::fromVariant(lines[0]["th_zje"]), Money(100));
    EXPECT_EQ(lines[0]["a_name"].toString(), "王五");
    // The discount line keeps quantity 0, with its price equal to its amount of -20.
    EXPECT_EQ(lines[1]["g_sn"].toString(), DiscountGoodsSn);
    EXPECT_EQ(Money::fromVariant(lines[1]["th_dj"]), Money(-20));
    EXPECT_EQ(Money::fromVariant(lines[1]["th_sl"]), Money(0));
    EXPECT_EQ(Money::fromVariant(lines[1]["th_zje"]), Money(-20));
    // Preparing marks nothing: only the saved return does.
    EXPECT_EQ(scalar("select j_th from jxc_jhd where j_sn=?", {Receipt}), "0");

    const Money balanceBefore = supplierBalanceColumn();
    const PostingResult res = postPurchaseReturn(db(), returnOf(w));
    EXPECT_EQ(res.markedSource, Receipt);
    EXPECT_EQ(scalar("select j_th from jxc_jhd where j_sn=?", {Receipt}), "1");
    EXPECT_EQ(stockQty(MainWh, G1), Money(20));      // 20 + 10 received - 10 returned
    EXPECT_EQ(supplierBalanceColumn(), balanceBefore); // due and refund equal
}

TEST_F(WholeReturnTest, ASecondWholeReturnIsRefusedByTheRoutineAndByThePosting)
{
    const WholePurchaseReturn first = preparePurchaseWholeReturn(db(), Receipt, Ret, "admin");
    ASSERT_TRUE(first.prepared());
    postPurchaseReturn(db(), returnOf(first));

    const QString second = QStringLiteral("CT260315010002");
    const QStringList before = snapshotAllTables();
    // Once the receipt is marked, preparing returns AlreadyReturned without copying anything, so
    // the snapshot stays unchanged.
    const WholePurchaseReturn again = preparePurchaseWholeReturn(db(), Receipt, second, "admin");
    EXPECT_EQ(again.refusal, WholeReturnRefusal::AlreadyReturned);
    EXPECT_EQ(again.refusalText(), "该单据已经进行过整单退货，不能重复退货！");
    EXPECT_EQ(snapshotAllTables(), before);

    // Lines copied by hand under another number and saved as a whole return of the same
    // receipt are refused too, with nothing written.
    db().execSql("insert into jxc_thsp (gl_djh,g_sn,th_dj,th_sl,th_zje,a_name) "
                 "select ?,g_sn,jh_dj,jh_sl,jh_zje,'admin' from jxc_jhsp where j_sn=? order by id",
                 {second, Receipt});
    // Reuses the first header with a fresh number, so only the source receipt ties it to the
    // posted return. Posting must refuse on that alone, raising DbError with the same text the
    // routine gives.
    WholePurchaseReturn copy = first;
    copy.returnNumber = second;
    const QStringList beforePosting = snapshotAllTables();
    try {
        postPurchaseReturn(db(), returnOf(copy));
        ADD_FAILURE() << "posted";
    } catch (const DbError& e) {
        EXPECT_EQ(e.message(), "该单据已经进行过整单退货，不能重复退货！");
    }
    EXPECT_EQ(snapshotAllTables(), beforePosting);
}

TEST_F(WholeReturnTest, RefusalsWriteNothing)
{
    // Gives CT260315010009 a line of its own, which is the case where the routine asks for the
    // current return to be saved first.
    purchaseReturnLine("CT260315010009", G2, 1, 1);
    // Receipt of supplier 999999, which the fixture never creates. It gets a line, so the missing
    // supplier is the only thing left that can cause the refusal.
    db().execSql("insert into jxc_jhd (j_sn,ghs_sn,ck_sn,j_jhrq,j_yfje,j_sfje,u_sn,j_th,j_qk) "
                 "values ('CJ260302010001','999999',?,'2026-03-02',5,5,?,0,0)",
                 {MainWh, Handler});
    receiptLine("CJ260302010001", G2, 5, 1);
    const struct {
        const char* receipt;
        const char* returnNumber;
        WholeReturnRefusal refusal;
        const char* text;
    } cases[] = {
        {"CT260310010001", "CT260315010001", WholeReturnRefusal::WrongKind,
         "单据CT260310010001不能退货，只有“CJ”开头的单据才能退货！"},
        {"GF260310010001", "CT260315010001", WholeReturnRefusal::WrongKind,
         "单据GF260310010001不能退货，只有“CJ”开头的单据才能退货！"},
        {"CJ260301010001", "CT260315010009", WholeReturnRefusal::ReturnHasLines, "请先保存本次的退货单据！"},
        {"CJ260309010001", "CT260315010001", WholeReturnRefusal::NotFound, ""},
        // A receipt whose supplier no longer exists cannot be read whole.
        {"CJ260302010001", "CT260315010001", WholeReturnRefusal::NotFound, ""},
    };
    const QStringList before = snapshotAllTables();
    // Every case runs against the same database, so the single snapshot after the loop shows that
    // no refusal wrote anything. NotFound comes with an empty text.
    for (const auto& c : cases) {
        const WholePurchaseReturn w = preparePurchaseWholeReturn(db(), c.receipt, c.returnNumber, "admin");
        EXPECT_EQ(w.refusal, c.refusal) << c.receipt;
        EXPECT_EQ(w.refusalText(), QString::fromUtf8(c.text)) << c.receipt;
        EXPECT_FALSE(w.prepared());
    }
    EXPECT_EQ(snapshotAllTables(), before);
}

TEST_F(WholeReturnTest, AFailedCopyLeavesNoLine)
{
    // The trigger aborts on the discount line, the second line copied, after G1's line is already
    // in. A count of zero afterwards shows the copy rolls back as one unit.
    db().execSql("create trigger break_second after insert on jxc_thsp when new.g_sn='00000000' begin "
                 "select raise(abort,'injected failure'); end");
    EXPECT_THROW(preparePurchaseWholeReturn(db(), Receipt, Ret, "admin"), DbError);
    EXPECT_EQ(count("jxc_thsp"), 0);
}
