/*
 * Tests that deleting a saved document or payment restores the books. The fixture posts receipts,
 * purchase returns, sales and customer returns through their real postings. It writes payments and
 * receipts statement by statement, the way the settlement windows do. books() captures balances,
 * stock and whole tables as text before a save and after its deletion, and the two must match.
 * Further cases cover refusals that must write nothing, rollback when a write fails, the reversing
 * stock movements, the paired rows of a prepayment settlement, and the titles shown per document
 * kind.
 */
#include "tradefixture.h"

#include "logic/accounts/document_deletion.h"
#include "logic/core/ledger_books.h"
#include "logic/purchasing/purchase_posting.h"
#include "logic/purchasing/purchase_return_posting.h"
#include "logic/sales/customer_return_posting.h"
#include "logic/sales/sale_posting.h"

#include <QSet>

namespace {

const QDate DocDay(2026, 3, 10);      // the documents' date; the clock says 2026-03-15
// The documents' day as text, used to key the daily analysis row in SQL, both in SetUp and in the
// written-off shortfall of oneDocument.
const QString Day10 = QStringLiteral("2026-03-10");

} // namespace

// The books a deletion must put back, as text. Left out: the log, the movement by
// day (the deletion appends its own rows), the counters, the average costs and last
// purchase prices, and the documents' notes (a deleted payment leaves a trace there).
// A stock row at zero counts as no row.
class DeletionTest : public TradeTest {
public:
    using DbTest::db;

    // Each row becomes "name: key=value,..." in query order. QVariantMap iterates its keys sorted,
    // so the cells come out in key order whatever the select lists.
    QStringList books()
    {
        // These columns are dropped from every table's text, whichever table carries them, so a
        // trace a deletion writes into them doesn't count as a difference.
        static const QSet<QString> skipped{"j_note", "ls_note", "ghs_pl", "kh_pl"};
        QStringList out;
        auto add = [&](const QString& name, const QString& select) {
            for (const QVariantMap& row : db().selectRows(select)) {
                QStringList cells;
                for (auto it = row.cbegin(); it != row.cend(); ++it) {
                    if (!skipped.contains(it.key()))
                        cells << it.key() + "=" + it.value().toString();
                }
                out << name + ": " + cells.join(',');
            }
        };
        add("supplier", "select ghs_sn,ghs_lwje from jxc_ghsxx order by ghs_sn");
        add("customer", "select kh_sn,kh_lwje from jxc_khxx order by kh_sn");
        add("account", "select yh_name,yh_zje from jxc_yhzh order by yh_name");
        add("goods", "select g_sn,g_kc from jxc_goods order by g_sn");
        // Filtering zeros in SQL makes a stock row that the save created, and the deletion brought
        // back to zero, compare equal to no row at all.
        add("stock", "select ck_sn,g_sn,kc_sl,kc_xssl from jxc_kcsp where kc_sl<>0 or kc_xssl<>0 order by ck_sn,g_sn");
        // Whole tables are compared, ordered by id so rows line up. The id is part of each row's
        // text, so rows must really be removed, not rewritten.
        for (const char* t : {"jxc_tempyyfx", "jxc_kcjs", "jxc_jhd", "jxc_jhsp", "jxc_thd", "jxc_thsp", "jxc_lsxsd",
                              "jxc_lsxssp", "jxc_xsthd", "jxc_xsthsp", "jxc_goodslist", "jxc_ghsfk", "jxc_khfk",
                              "jxc_fkmx", "jxc_xjyh"})
            add(t, QStringLiteral("select * from %1 order by id").arg(QLatin1String(t)));
        return out;
    }

    // The operator is always admin. The default reason is the one the SaveThenDelete log check
    // expects after the number.
    DeletionResult remove(const QString& number, const QString& reason = QStringLiteral("录入错误"))
    {
        return deleteDocumentWithReason(db(), {number, reason, QStringLiteral("admin")});
    }

    // --- documents saved by their postings ------------------------------------
    QString receipt(Money paid, ShortfallChoice choice, const QString& n = QStringLiteral("CJ260310010001"))
    {
        // Quantities 5 and 8 at 12 and 5 make 60 + 40 = 100, the payable set below. The movement
        // test later expects −5 and −8 for these goods.
        receiptLine(n, G1, 12, 5);
        receiptLine(n, G2, 5, 8);
        PurchaseReceipt r;
        r.number = n;
        r.supplierSn = Supplier;
        r.warehouseSn = MainWh;
        r.handlerSn = Handler;
        r.date = DocDay;
        r.payable = 100;
        r.paid = paid;
        r.choice = choice;
        r.handlerName = "张三";
        r.supplierName = "供货商";
        r.warehouseName = "主仓库";
        r.accountName = Cash;
        r.operatorName = "admin";
        // The posting writes the document and all its effects; the helper returns the number so
        // cases can delete it.
        postPurchaseReceipt(db(), r);
        return n;
    }
    QString purchaseReturn(Money due, Money refund)
    {
        const QString n = QStringLiteral("CT260310010001");
        // Lines come to 10×3 + 5×2 = 40, the due the PurchaseReturn case passes.
        purchaseReturnLine(n, G1, 10, 3);
        purchaseReturnLine(n, G2, 5, 2);
        PurchaseReturn r;
        r.number = n;
        r.supplierSn = Supplier;
        r.warehouseSn = MainWh;
        r.handlerSn = Handler;
        r.date = DocDay;
        r.due = due;
        r.refund = refund;
        r.handlerName = "张三";
        r.supplierName = "供货商";
        r.warehouseName = "主仓库";
        r.accountName = Cash;
        r.operatorName = "admin";
        postPurchaseReturn(db(), r);
        return n;
    }
    QString sale(Money received, ShortfallChoice choice, const QString& n = QStringLiteral("XS260310010001"))
    {
        // Same goods as the receipt, so the lines come to 100, the receivable set below.
        saleLine(n, G1, 12, 5);
        saleLine(n, G2, 5, 8);
        Sale s;
        s.number = n;
        s.customerSn = Customer;
        s.warehouseSn = MainWh;
        s.handlerSn = Handler;
        s.date = DocDay;
        s.receivable = 100;
        s.received = received;
        s.choice = choice;
        s.handlerName = "张三";
        s.customerName = "客户";
        s.warehouseName = "主仓库";
        s.accountName = Cash;
        s.operatorName = "admin";
        postSale(db(), s);
        return n;
    }
    QString customerReturn(Money due, Money refund)
    {
        const QString n = QStringLiteral("XT260310010001");
        // Lines come to 12×2 + 5×1 = 29, the due the CustomerReturn cases pass.
        customerReturnLine(n, G1, 12, 2);
        customerReturnLine(n, G2, 5, 1);
        CustomerReturn r;
        r.number = n;
        r.customerSn = Customer;
        r.warehouseSn = MainWh;
        r.handlerSn = Handler;
        r.date = DocDay;
        r.due = due;
        r.refund = refund;
        r.handlerName = "张三";
        r.customerName = "客户";
        r.warehouseName = "主仓库";
        r.accountName = Cash;
        r.operatorName = "admin";
        postCustomerReturn(db(), r);
        return n;
    }

    // --- payments and receipts, written statement by statement as the settlement
    // windows write them -----------------------------------------------------------
    struct Credit {
        // Number of the document this credit pays toward.
        QString document;
        // Part of the payment credited to that document.
        Money amount;
    };
    // An automatic supplier payment (customer receipt) of p crediting the documents.
    void automatic(bool supplier, const QString& n, Money p, const std::vector<Credit>& credits, Money rest)
    {
        // Every statement of the payment is committed together at the end.
        Transaction tx(db());
        // A supplier payment raises ghs_lwje by p; a customer receipt lowers kh_lwje by p.
        if (supplier)
            db().execSql("update jxc_ghsxx set ghs_lwje=ghs_lwje+? where ghs_sn=?", {p.toVariant(), Supplier});
        else
            db().execSql("update jxc_khxx set kh_lwje=kh_lwje-? where kh_sn=?", {p.toVariant(), Customer});
        journal(supplier, n, p);
        // Each credit raises the document's paid amount and adds a link row in jxc_fkmx. The
        // credits may leave part of p unallocated.
        for (const Credit& c : credits)
            credit(supplier, n, c.document, c.amount);
        // An automatic payment row has no document number. It carries the unallocated rest and the
        // total p; only supplier payments get a note. Example: PaymentWithMoneyLeft pays 130 and
        // credits 100, so rest is 30.
        paymentRow(supplier, n, "", rest, p, supplier ? "采购单合计付款" + p.toString() + "元" : QString());
        tx.commit();
    }
    // A one-document payment of p on the receipt d that owes o, with the shortfall
    // choice "yfk" (the prepayment row numbered n2) or "yh".
    void oneDocument(const QString& n, const QString& d, Money p, Money o, ShortfallChoice choice,
                     const QString& n2 = {})
    {
        Transaction tx(db());
        // The shortfall. In the cases below, 100 owed and 70 paid give w = 30.
        const Money w = o - p;
        // A written-off shortfall lowers the day's purchase amount and the month's stock snapshot
        // totals by w. These are updates only, which is why SetUp creates both rows.
        if (choice == ShortfallChoice::Discount) {
            db().execSql("update jxc_tempyyfx set yy_cgje=yy_cgje-? where yy_rq=?", {w.toVariant(), Day10});
            db().execSql("update jxc_kcjs set js_zje=js_zje-?,js_cgje=js_cgje-? where js_rq='2026-03' and ck_sn=?",
                         {w.toVariant(), w.toVariant(), MainWh});
        }
        // Written off, the supplier balance moves by the full owed o (100); otherwise by what was
        // paid, p (70).
        const Money balance = choice == ShortfallChoice::Discount ? o : p;
        db().execSql("update jxc_ghsxx set ghs_lwje=ghs_lwje+? where ghs_sn=?", {balance.toVariant(), Supplier});
        journal(true, n, p);
        // With the prepayment choice the document is credited the full o (100), the prepayment
        // covering the rest; otherwise only p.
        const Money c = choice == ShortfallChoice::Prepayment ? o : p;
        // In SQL SET the right-hand j_sfje is the old value, so j_yfje becomes old paid plus c,
        // and j_yhje records the 30 written off.
        if (choice == ShortfallChoice::Discount)
            db().execSql("update jxc_jhd set j_sfje=j_sfje+?,j_yfje=j_sfje+?,j_yhje=? where j_sn=?",
                         {c.toVariant(), c.toVariant(), w.toVariant(), d});
        else
            db().execSql("update jxc_jhd set j_sfje=j_sfje+? where j_sn=?", {c.toVariant(), d});
        db().execSql("insert into jxc_fkmx (fk_sn,gl_djh,fk_je,fk_lx) values (?,?,?,1)", {n, d, c.toVariant()});
        // The main row links to document d with nothing unallocated; its total is o under the
        // prepayment choice, else p.
        paymentRow(true, n, d, 0, choice == ShortfallChoice::Prepayment ? o : p, "为采购单" + d + "付款" + c.toString() + "元");
        if (choice == ShortfallChoice::Prepayment)
            paymentRow(true, n2, d, p - o, 0, d + "从预付款中支付" + (o - p).toString() + "元");
        tx.commit();
    }

private:
    // Writes a journal row, negative for a supplier payment and positive for a customer receipt.
    // It passes p unsigned to updateBankBalance with the kind code.
    void journal(bool supplier, const QString& n, Money p)
    {
        addJournalRow(db(), {"2026-03-15", n, supplier ? "付款单付款" : "收款单收款", supplier ? -p : p, "张三",
                             supplier ? "供货商" : "客户", supplier ? Supplier : Customer, "", Cash, "", "admin"});
        updateBankBalance(db(), Cash, p, supplier ? "cg" : "xs");
    }
    // The receipt is found by j_sn and the sale by gl_djh. The note trace goes into columns
    // books() skips, so it survives deletion without failing the comparison.
    void credit(bool supplier, const QString& n, const QString& d, Money a)
    {
        if (supplier)
            db().execSql("update jxc_jhd set j_sfje=j_sfje+?,j_note=j_note||? where j_sn=?",
                         {a.toVariant(), "2026-03-15:" + n + "付款" + a.toString() + "元", d});
        else
            db().execSql("update jxc_lsxsd set ls_sfje=ls_sfje+?,ls_note=ls_note||? where gl_djh=?",
                         {a.toVariant(), "2026-03-15:" + n + "收款" + a.toString() + "元", d});
        // One link row per credited document; the deletion tests expect none left afterwards.
        db().execSql("insert into jxc_fkmx (fk_sn,gl_djh,fk_je,fk_lx) values (?,?,?,1)", {n, d, a.toVariant()});
    }
    // The handler goes into u_sn. The counterparty is the fixture's supplier or customer.
    void paymentRow(bool supplier, const QString& n, const QString& d, Money unallocated, Money total,
                    const QString& note)
    {
        db().execSql(supplier ? "insert into jxc_ghsfk (gf_sn,gf_fkrq,gf_fkfs,gf_fkje,gf_note,gl_djh,gf_je,u_sn,a_name,"
                                "ghs_sn) values (?,'2026-03-15','现金',?,?,?,?,?,'admin',?)"
                              : "insert into jxc_khfk (kf_sn,kf_fkrq,kf_fkfs,kf_fkje,kf_note,gl_djh,kf_je,u_sn,a_name,"
                                "kh_sn) values (?,'2026-03-15','现金',?,?,?,?,?,'admin',?)",
                     {n, unallocated.toVariant(), note, d, total.toVariant(), Handler, supplier ? Supplier : Customer});
    }

protected:
    void SetUp() override
    {
        TradeTest::SetUp();
        // The shop has done business this month and on the documents' day already.
        Transaction tx(db());
        // Postings and the written-off update change existing rows, so the day's analysis row and
        // the month's stock snapshot must exist first.
        ensureDailyAnalysisRow(db(), Day10);
        ensureMonthlyStockSnapshot(db(), "2026-03");
        tx.commit();
    }
};

namespace {

struct SaveCase {
    // Also becomes the parameterized test's name suffix.
    const char* name;
    void (*before)(DeletionTest&);     // business already there (part of the snapshot)
    QString (*save)(DeletionTest&);    // the save to be undone; returns the number to delete
    const char* log;                   // the log text before the number
};

// For cases with no business before the save.
void nothing(DeletionTest&) {}

// Every way a document or payment can be saved, each paired with the log prefix its deletion must
// write.
const SaveCase SaveCases[] = {
    {"ReceiptOwed", nothing, [](DeletionTest& t) { return t.receipt(60, ShortfallChoice::Owed); }, "删除进货单"},
    {"ReceiptOverpaid", nothing, [](DeletionTest& t) { return t.receipt(130, ShortfallChoice::None); }, "删除进货单"},
    {"ReceiptWrittenOff", nothing, [](DeletionTest& t) { return t.receipt(70, ShortfallChoice::Discount); },
     "删除进货单"},
    {"ReceiptFromPrepayment",
     [](DeletionTest& t) { t.automatic(true, "GF260301010001", 50, {}, 50); },
     [](DeletionTest& t) { return t.receipt(60, ShortfallChoice::Prepayment); }, "删除进货单"},
    {"PurchaseReturn", nothing, [](DeletionTest& t) { return t.purchaseReturn(40, 25); }, "删除退货单"},
    {"SaleOwed", nothing, [](DeletionTest& t) { return t.sale(60, ShortfallChoice::Owed); }, "删除零售销售单"},
    {"SaleWrittenOff", nothing, [](DeletionTest& t) { return t.sale(70, ShortfallChoice::Discount); },
     "删除零售销售单"},
    {"SaleFromPrepayment",
     [](DeletionTest& t) { t.automatic(false, "KF260301010001", 50, {}, 50); },
     [](DeletionTest& t) { return t.sale(80, ShortfallChoice::Prepayment); }, "删除零售销售单"},
    {"CustomerReturn", nothing, [](DeletionTest& t) { return t.customerReturn(29, 20); }, "删除销售退货单"},
    {"PaymentAutomatic",
     [](DeletionTest& t) {
         // Two receipts owing 100 and 50.
         t.receipt(0, ShortfallChoice::Owed, "CJ260310010001");
         t.receipt(50, ShortfallChoice::Owed, "CJ260310010002");
     },
     [](DeletionTest& t) {
         // Pays 150 in one go, crediting both receipts in full, nothing left over.
         t.automatic(true, "GF260315010001", 150, {{"CJ260310010001", 100}, {"CJ260310010002", 50}}, 0);
         return QStringLiteral("GF260315010001");
     },
     "删除付款单"},
    {"PaymentWithMoneyLeft",
     [](DeletionTest& t) { t.receipt(0, ShortfallChoice::Owed); },
     [](DeletionTest& t) {
         // Pays 130 against 100 owed, leaving 30 unallocated.
         t.automatic(true, "GF260315010001", 130, {{"CJ260310010001", 100}}, 30);
         return QStringLiteral("GF260315010001");
     },
     "删除付款单"},
    {"PaymentOneDocumentFromPrepayment",
     [](DeletionTest& t) {
         // A prepayment of 50 exists before the receipt it will settle.
         t.automatic(true, "GF260301010001", 50, {}, 50);
         t.receipt(0, ShortfallChoice::Owed);
     },
     [](DeletionTest& t) {
         // Pays 70 of 100 owed and takes 30 from the prepayment through the second row.
         t.oneDocument("GF260315010001", "CJ260310010001", 70, 100, ShortfallChoice::Prepayment, "GF260315010002");
         return QStringLiteral("GF260315010001");
     },
     "删除付款单"},
    {"PrepaymentRowOfOneDocumentPayment",
     [](DeletionTest& t) {
         t.automatic(true, "GF260301010001", 50, {}, 50);
         t.receipt(0, ShortfallChoice::Owed);
     },
     [](DeletionTest& t) {
         t.oneDocument("GF260315010001", "CJ260310010001", 70, 100, ShortfallChoice::Prepayment, "GF260315010002");
         // Same settlement, but the prepayment row is deleted.
         // TheTwoRowsOfAPrepaymentSettlementGoTogether shows the main row goes with it.
         return QStringLiteral("GF260315010002");
     },
     "删除付款单"},
    {"PaymentOneDocumentWrittenOff",
     [](DeletionTest& t) { t.receipt(0, ShortfallChoice::Owed); },
     [](DeletionTest& t) {
         // Pays 70 and writes off the 30 shortfall, touching the daily and monthly totals.
         t.oneDocument("GF260315010001", "CJ260310010001", 70, 100, ShortfallChoice::Discount);
         return QStringLiteral("GF260315010001");
     },
     "删除付款单"},
    {"ReceiptAutomatic",
     [](DeletionTest& t) { t.sale(0, ShortfallChoice::Owed); },
     [](DeletionTest& t) {
         // A customer receipt of 100 settling the owed sale in full.
         t.automatic(false, "KF260315010001", 100, {{"XS260310010001", 100}}, 0);
         return QStringLiteral("KF260315010001");
     },
     "删除收款单"},
};

class SaveThenDelete : public DeletionTest, public ::testing::WithParamInterface<SaveCase> {};

} // namespace

TEST_P(SaveThenDelete, LeavesTheBooksAsBeforeTheSave)
{
    const SaveCase& c = GetParam();
    // Business from before is part of the snapshot, so only the save's own effects must disappear.
    c.before(*this);
    const QStringList before = books();
    const QString number = c.save(*this);
    // Guards the case: if the save changed nothing, the equality after deletion would prove
    // nothing.
    ASSERT_NE(books(), before);

    const DeletionResult r = remove(number);
    ASSERT_TRUE(r.done()) << r.message().toStdString();
    EXPECT_EQ(books(), before);
    // The log reads kind prefix, number, then the reason text.
    EXPECT_EQ(lastLog(), QString::fromUtf8(c.log) + number + QStringLiteral(",删除原因为：录入错误"));
}

INSTANTIATE_TEST_SUITE_P(Kinds, SaveThenDelete, ::testing::ValuesIn(SaveCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(DeletionTest, GoodsDocumentsAppendOppositeMovementsDatedToday)
{
    const QString n = receipt(60, ShortfallChoice::Owed);
    ASSERT_TRUE(remove(n).done());
    // The deletion adds rows rather than removing the originals: negative quantities dated today.
    // This table is why books() leaves the movement by day out.
    EXPECT_EQ(scalar("select group_concat(g_sn||':'||t_cg,' ') from jxc_tempspbd where t_rq='2026-03-15'"),
              "10000001:-5.0 10000002:-8.0");
}

TEST_F(DeletionTest, APaymentsCreditsAreTakenBackAndTheDocumentNoteKeepsATrace)
{
    receipt(0, ShortfallChoice::Owed);
    // Pays 40 of the 100 owed, crediting the receipt.
    automatic(true, "GF260315010001", 40, {{"CJ260310010001", 40}}, 0);
    const DeletionResult r = remove("GF260315010001");
    ASSERT_TRUE(r.done());
    // The result reports the supplier balance change of the deleted payment, −40.
    EXPECT_EQ(r.balanceChange, Money(-40));
    EXPECT_EQ(money("select j_sfje from jxc_jhd"), Money(0));
    // The note keeps the credit's trace and gains a deletion trace totalling the 40.
    EXPECT_EQ(scalar("select j_note from jxc_jhd"), "2026-03-15:GF260315010001付款40元2026-03-15删除付款单共计40元");
    EXPECT_EQ(count("jxc_fkmx"), 0);
    // The payment's journal row goes with it.
    EXPECT_EQ(count("jxc_xjyh", "gl_djh='GF260315010001'"), 0);
}

TEST_F(DeletionTest, TheTwoRowsOfAPrepaymentSettlementGoTogether)
{
    automatic(true, "GF260301010001", 50, {}, 50);
    receipt(0, ShortfallChoice::Owed);
    oneDocument("GF260315010001", "CJ260310010001", 70, 100, ShortfallChoice::Prepayment, "GF260315010002");
    const DeletionResult r = remove("GF260315010002");
    ASSERT_TRUE(r.done());
    // Deleting the prepayment row also deletes the main row it was saved with, reported apart from
    // the requested number.
    EXPECT_EQ(r.alsoDeleted, QStringList{"GF260315010001"});
    // Both rows linked to the receipt are gone.
    EXPECT_EQ(count("jxc_ghsfk", "gl_djh='CJ260310010001'"), 0);
    // The log names only the number asked for.
    EXPECT_EQ(scalar("select log_note from jxc_log order by id desc limit 1"),
              "删除付款单GF260315010002,删除原因为：录入错误");
}

namespace {

struct RefusalCase {
    const char* name;
    QString (*prepare)(DeletionTest&);   // returns the number to delete
    const char* reason;
    DeletionRefusal refusal;
    const char* message;
};

const RefusalCase RefusalCases[] = {
    {"EmptyReason", [](DeletionTest& t) { return t.receipt(60, ShortfallChoice::Owed); }, "  \t ",
     DeletionRefusal::EmptyReason, "删除原因不能为空！"},
    {"ReceiptCreditedByAutomaticPayment",
     [](DeletionTest& t) {
         const QString n = t.receipt(0, ShortfallChoice::Owed);
         t.automatic(true, "GF260315010001", 30, {{n, 30}}, 0);
         return n;
     },
     "错了", DeletionRefusal::HasPayment, "不允许删除！该单据已经包含付款单据！"},
    {"ReceiptWithOneDocumentPayment",
     [](DeletionTest& t) {
         const QString n = t.receipt(0, ShortfallChoice::Owed);
         t.oneDocument("GF260315010001", n, 70, 100, ShortfallChoice::Discount);
         return n;
     },
     "错了", DeletionRefusal::HasPayment, "不允许删除！该单据已经包含付款单据！"},
    {"SaleCreditedByReceipt",
     [](DeletionTest& t) {
         const QString n = t.sale(0, ShortfallChoice::Owed);
         t.automatic(false, "KF260315010001", 30, {{n, 30}}, 0);
         return n;
     },
     "错了", DeletionRefusal::HasPayment, "不允许删除！该单据已经包含收款单据！"},
    {"ReceiptReturnedWhole",
     [](DeletionTest& t) {
         const QString n = t.receipt(100, ShortfallChoice::None);
         // The whole-return flag is set directly; the refusal reads only the flag.
         t.db().execSql("update jxc_jhd set j_th=1 where j_sn=?", {n});
         return n;
     },
     "错了", DeletionRefusal::ReturnedWhole, "不允许删除！该单据已经进行过整单退货！"},
    {"SaleReturnedWhole",
     [](DeletionTest& t) {
         const QString n = t.sale(100, ShortfallChoice::None);
         t.db().execSql("update jxc_lsxsd set ls_th=1 where gl_djh=?", {n});
         return n;
     },
     "错了", DeletionRefusal::ReturnedWhole, "不允许删除！该单据已经进行过整单退货！"},
    {"SaleFromTill",
     [](DeletionTest& t) {
         const QString n = t.sale(100, ShortfallChoice::None);
         // A till row for the sale is enough to mark it as a till document.
         t.db().execSql("insert into jxc_posxsd (gl_djh,pos_yfje,pos_sfje) values (?,100,100)", {n});
         return n;
     },
     "错了", DeletionRefusal::FromTill, "不允许删除！该单据是前台收银的单据！"},
    {"CustomerReturnFromTill",
     [](DeletionTest& t) {
         const QString n = t.customerReturn(29, 29);
         // For a customer return the till mark sits in the return's own columns.
         t.db().execSql("update jxc_xsthd set pos_rjid='R1',pos_zffs=1 where gl_djh=?", {n});
         return n;
     },
     "错了", DeletionRefusal::FromTill, "不允许删除！该单据是前台收银的单据！"},
    {"PrepaymentRowOfAReceipt",
     [](DeletionTest& t) {
         t.automatic(true, "GF260301010001", 50, {}, 50);
         t.receipt(60, ShortfallChoice::Prepayment);
         // The prepayment row saved along with the receipt links to it, so the message points to
         // the receipt.
         return t.db().queryScalar("select gf_sn from jxc_ghsfk where gl_djh='CJ260310010001'");
     },
     "错了", DeletionRefusal::BelongsToDocument,
     "不允许删除！该单据随单据CJ260310010001一起保存，请删除单据CJ260310010001！"},
    {"Unknown", [](DeletionTest&) { return QStringLiteral("CJ260310019999"); }, "错了", DeletionRefusal::NotFound, ""},
};

class RefusedDeletion : public DeletionTest, public ::testing::WithParamInterface<RefusalCase> {};

} // namespace

TEST_P(RefusedDeletion, WritesNothing)
{
    const RefusalCase& c = GetParam();
    const QString number = c.prepare(*this);
    // All tables, not just books(): a refusal must write nothing at all, log included.
    const QStringList before = snapshotAllTables();
    const DeletionResult r = remove(number, QString::fromUtf8(c.reason));
    EXPECT_EQ(r.refusal, c.refusal);
    EXPECT_EQ(r.message(), QString::fromUtf8(c.message));
    EXPECT_EQ(snapshotAllTables(), before);
    // The check alone, which takes no reason, must reach the same refusal; EmptyReason is skipped
    // because it depends on the reason.
    if (c.refusal != DeletionRefusal::EmptyReason)
        EXPECT_EQ(checkDeletion(db(), number).refusal, c.refusal);
}

INSTANTIATE_TEST_SUITE_P(Cases, RefusedDeletion, ::testing::ValuesIn(RefusalCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(DeletionTest, AFailureLeavesEverythingAsItWas)
{
    const QString n = sale(60, ShortfallChoice::Owed);
    const QStringList before = snapshotAllTables();
    // Makes any insert into the log fail, so the deletion fails partway.
    breakInsertsInto("jxc_log");
    EXPECT_THROW(remove(n), DbError);
    // Nothing of the partial deletion remains, so its writes go in one transaction.
    EXPECT_EQ(snapshotAllTables(), before);
}

TEST_F(DeletionTest, TitlesAndExplanationsFollowTheKind)
{
    const std::pair<const char*, const char*> cases[] = {
        {"CJ1", "即将删除采购进货单："}, {"CT1", "即将删除采购退货单："}, {"GF1", "即将删除采购付款单："},
        {"XS1", "即将删除零售销售单："}, {"XT1", "即将删除销售退货单："}, {"KF1", "即将删除销售收款单："}};
    for (const auto& [n, title] : cases) {
        // The title depends on the number's prefix.
        EXPECT_EQ(deletionTitle(n), QString::fromUtf8(title)) << n;
        EXPECT_FALSE(deletionExplanation(n).isEmpty()) << n;
    }
    EXPECT_EQ(deletionExplanation("KF1"), "(说明：删除该单后与该客户的往来账务将发生变化！)");
    // A prefix outside these kinds gets no title.
    EXPECT_TRUE(deletionTitle("DB1").isEmpty());
}
