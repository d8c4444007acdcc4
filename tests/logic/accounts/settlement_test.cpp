/*
 * Tests the posting and checking of settlements, where one payment or receipt to a partner is
 * spread over that partner's open documents or set against a single chosen one. The parameterised
 * fixture runs each case once for the supplier payment and once for the customer receipt. Each
 * case posts through postSettlement, then reads the documents, allocations, payment rows, balance,
 * cash, journal and log back as text through fixture helpers and compares them with expected
 * lines. Tables are emptied and the three documents reopened between cases. Separate tests cover
 * refusals, rollback on failure, the amount rules per side, the write-off conditions and the
 * open-items query.
 */
#include "settlementfixture.h"

#include "logic/core/books.h"

namespace {

// Every case runs for the supplier payment and for the customer receipt; the expected texts
// are written as the supplier's and turned into the customer's by sideText.
class SettlementSideTest : public SettlementTest, public ::testing::WithParamInterface<SettlementSide> {
protected:
    void SetUp() override
    {
        // The base SetUp runs first; side is assigned before the documents are opened, so every
        // helper called afterwards sees the parameterised side.
        SettlementTest::SetUp();
        side = GetParam();
        openThreeDocuments();
    }
};

// The text appended to a document's note each time this settlement credits it; the expected texts
// follow it with the amount and 元.
const QString Stamp = QStringLiteral("2026-03-15:GF260315010001付款");

struct Case {
    // Describes the case; passed to SCOPED_TRACE so a failure names it.
    const char* what;
    int document;                 // 0 automatic, else the document settled
    Money amount;
    ShortfallChoice choice;
    QStringList documents;        // the three documents afterwards
    // Each allocation reads as settlement number, document number, amount credited and lx.
    QStringList allocations;
    // Each payment row reads as number, the document it was made for (empty in automatic mode),
    // fkje (the part left unallocated), je and its note.
    QStringList payments;
    Money owedAfter;              // what the partner owes (or is owed) afterwards
};

} // namespace

TEST_P(SettlementSideTest, SettlesOverTheOpenDocumentsOrAgainstOneAndKeepsTheBooksInStep)
{
    // Oldest to newest, these owe 100, 40 (50 less 10 already paid) and 60, which is 200 in all.
    const QString d1 = "CJ260301010001", d2 = "CJ260305010001", d3 = "CJ260310010001";
    const QString gf = "GF260315010001";
    // The three documents as they read when no settlement has touched them; a case reuses them for
    // any document it leaves alone.
    const QString n1 = d1 + " yf=100 sf=0 yh=0 首单", n2 = d2 + " yf=50 sf=10 yh=0 O'Neil的单",
                  n3 = d3 + " yf=60 sf=0 yh=0 ";
    // Worked balances: 120.5 fills d1 and puts 20.5 on d2, leaving 200 - 120.5 = 79.5; 250 leaves
    // 50 unallocated, so the partner is owed 50; 55 on d2 credits 40 and leaves 200 - 55 = 145; a
    // write-off of 10 on d2 leaves 200 - 30 - 10 = 160; taking 10 from the prepayment leaves 200 -
    // 30 = 170.
    const QList<Case> cases = {
        {"automatic, P equal to what is owed: every document filled, oldest first",
         0, Money(200), ShortfallChoice::None,
         {d1 + " yf=100 sf=100 yh=0 首单" + Stamp + "100元", d2 + " yf=50 sf=50 yh=0 O'Neil的单" + Stamp + "40元",
          d3 + " yf=60 sf=60 yh=0 " + Stamp + "60元"},
         {gf + " " + d1 + " 100 lx=1", gf + " " + d2 + " 40 lx=1", gf + " " + d3 + " 60 lx=1"},
         {gf + " doc= fkje=0 je=200 采购单合计付款200元"}, Money(0)},
        {"automatic, P below, left owed: the oldest are paid until P is used up",
         0, Money::parse("120.5").value(), ShortfallChoice::Owed,
         {d1 + " yf=100 sf=100 yh=0 首单" + Stamp + "100元", d2 + " yf=50 sf=30.5 yh=0 O'Neil的单" + Stamp + "20.5元",
          n3},
         {gf + " " + d1 + " 100 lx=1", gf + " " + d2 + " 20.5 lx=1"},
         {gf + " doc= fkje=0 je=120.5 采购单合计付款120.5元"}, Money::parse("79.5").value()},
        {"automatic, P below, written off: every document closed, the rest its discount",
         0, Money(120), ShortfallChoice::Discount,
         {d1 + " yf=100 sf=100 yh=0 首单" + Stamp + "100元", d2 + " yf=30 sf=30 yh=20 O'Neil的单" + Stamp + "20元",
          d3 + " yf=0 sf=0 yh=60 "},
         {gf + " " + d1 + " 100 lx=1", gf + " " + d2 + " 20 lx=1"},
         {gf + " doc= fkje=0 je=120 采购单合计付款120元"}, Money(0)},
        {"automatic, P above: every document paid, the rest a prepayment",
         0, Money(250), ShortfallChoice::None,
         {d1 + " yf=100 sf=100 yh=0 首单" + Stamp + "100元", d2 + " yf=50 sf=50 yh=0 O'Neil的单" + Stamp + "40元",
          d3 + " yf=60 sf=60 yh=0 " + Stamp + "60元"},
         {gf + " " + d1 + " 100 lx=1", gf + " " + d2 + " 40 lx=1", gf + " " + d3 + " 60 lx=1"},
         {gf + " doc= fkje=50 je=250 采购单合计付款250元"}, Money(-50)},
        {"one document, P above its 40: credited 40, the rest unallocated",
         2, Money(55), ShortfallChoice::None,
         {n1, d2 + " yf=50 sf=50 yh=0 O'Neil的单" + Stamp + "40元", n3},
         {gf + " " + d2 + " 40 lx=1"},
         {gf + " doc=" + d2 + " fkje=15 je=55 为采购单" + d2 + "付款40元"}, Money(145)},
        {"one document, P below, left owed",
         2, Money(30), ShortfallChoice::Owed,
         {n1, d2 + " yf=50 sf=40 yh=0 O'Neil的单" + Stamp + "30元", n3},
         {gf + " " + d2 + " 30 lx=1"},
         {gf + " doc=" + d2 + " fkje=0 je=30 为采购单" + d2 + "付款30元"}, Money(170)},
        {"one document, P below, written off: closed, the balance moves by what it owed",
         2, Money(30), ShortfallChoice::Discount,
         {n1, d2 + " yf=40 sf=40 yh=10 O'Neil的单" + Stamp + "30元", n3},
         {gf + " " + d2 + " 30 lx=1"},
         {gf + " doc=" + d2 + " fkje=0 je=30 为采购单" + d2 + "付款30元"}, Money(160)},
        {"one document, P below, the rest from the prepayment: a second bookkeeping row",
         2, Money(30), ShortfallChoice::Prepayment,
         {n1, d2 + " yf=50 sf=50 yh=0 O'Neil的单" + Stamp + "40元", n3},
         {gf + " " + d2 + " 40 lx=1"},
         {gf + " doc=" + d2 + " fkje=0 je=40 为采购单" + d2 + "付款40元",
          "GF260315010002 doc=" + d2 + " fkje=-10 je=0 " + d2 + "从预付款中支付" +
              (GetParam() == SettlementSide::Supplier ? "10" : "-10") + "元"},
         Money(170)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const Money cashBefore = cash();
        // Zero means automatic mode, so no document number is passed.
        const SettlementResult r =
            postSettlement(db(), settlement(c.amount, c.choice, c.document ? doc(c.document) : QString()));
        EXPECT_EQ(r.number, number());
        EXPECT_EQ(documents(), sideTexts(c.documents));
        EXPECT_EQ(allocations(), sideTexts(c.allocations));
        EXPECT_EQ(payments(), sideTexts(c.payments));
        EXPECT_EQ(owedBalance(), c.owedAfter);
        // The money that changed hands went through the journal and the cash account.
        EXPECT_EQ(cash() - cashBefore, supplier() ? -c.amount : c.amount);
        // Only the customer's automatic receipt carries no warehouse on its journal row.
        const QString warehouse = supplier() || c.document ? "总仓" : "";
        EXPECT_EQ(journal(), QStringList{QString("2026-03-15 %1 %2 %3 张三 %4 100001 %5 现金 月结 admin")
                                             .arg(number(), supplier() ? "付款单付款" : "收款单收款",
                                                  (supplier() ? -c.amount : c.amount).toString(),
                                                  supplier() ? "普通供货商" : "普通客户", warehouse)});
        // Every stored payment row must carry the same date, method, user, operator and partner.
        for (const QString& origin : paymentOrigins())
            EXPECT_EQ(origin, QString("2026-03-15 现金 100002 admin 100001"));
        EXPECT_EQ(lastLog(), (supplier() ? "供货商付款单" : "客户付款单") + number() + "，付款金额：" +
                                 c.amount.toString() + "元");

        // Back to the three open documents for the next case.
        for (const char* t : {"jxc_jhd", "jxc_lsxsd", "jxc_fkmx", "jxc_ghsfk", "jxc_khfk", "jxc_xjyh", "jxc_tempyyfx",
                              "jxc_kcjs"})
            db().execSql(QStringLiteral("delete from %1").arg(t));
        // The deletions above cleared documents, payments, journal and daily and monthly totals,
        // so each case starts from the same three open documents.
        openThreeDocuments();
    }
}

TEST_P(SettlementSideTest, AWriteOffMovesTheTotalsOfItsSide)
{
    // The supplier's one-document write-off lowers the purchase totals of the receipt's day
    // and warehouse; the customer's automatic write-off lowers the profit of the settlement day.
    {
        // The monthly stock snapshot is created inside its own committed transaction before the
        // settlement, giving a baseline for js_zje.
        Transaction tx(db());
        ensureMonthlyStockSnapshot(db(), "2026-03");
        tx.commit();
    }
    const Money stockValue = monthly("js_zje");
    postSettlement(db(), settlement(Money(30), ShortfallChoice::Discount, doc(2)));
    const QDate receiptDay(2026, 3, 5);
    // The supplier's write-off is 40 owed less 30 paid, 10, booked against the receipt's day,
    // 2026-03-05, not the settlement day.
    EXPECT_EQ(daily("yy_cgje", receiptDay), supplier() ? Money(-10) : Money());
    EXPECT_EQ(monthly("js_zje") - stockValue, supplier() ? Money(-10) : Money());
    EXPECT_EQ(monthly("js_cgje"), supplier() ? Money(-10) : Money());

    db().execSql("delete from jxc_ghsfk");
    db().execSql("delete from jxc_khfk");
    db().execSql("delete from jxc_xjyh");
    // After d2 is closed, 100 and 60 remain open: 160.
    setBalance(Money(160));   // the documents still open: 100 and 60
    // 120 pays d1's 100 and 20 of d3; the 40 left on d3 is written off, which the customer side
    // books as lost profit.
    Settlement s = settlement(Money(120), ShortfallChoice::Discount);
    // The first settlement already stored the default number, and a stored number is refused, so
    // this one needs its own.
    s.number = supplier() ? "GF260315010009" : "KF260315010009";
    postSettlement(db(), s);
    EXPECT_EQ(daily("yy_xslr"), supplier() ? Money() : Money(-40));
    EXPECT_EQ(daily("yy_cgje"), Money());
    EXPECT_EQ(owedBalance(), Money());
}

TEST_P(SettlementSideTest, NothingOwedLeavesTheWholeAmountUnallocatedWithoutANote)
{
    // A partner that owes nothing, or only has returns and payment rows open: no document
    // takes money, even those still open.
    setBalance(Money(-30));
    // Balance -30 plus a further 80 paid gives -110, all of it unallocated.
    postSettlement(db(), settlement(Money(80)));
    EXPECT_EQ(payments(), sideTexts({"GF260315010001 doc= fkje=80 je=80 "}));
    EXPECT_TRUE(allocations().isEmpty());
    EXPECT_EQ(owedBalance(), Money(-110));

    // An overpaid document is never credited with a negative amount.
    for (const char* t : {"jxc_jhd", "jxc_lsxsd", "jxc_ghsfk", "jxc_khfk"})
        db().execSql(QStringLiteral("delete from %1").arg(t));
    // doc 1 is overpaid by 5; only doc 2, owing 50, takes money, and only 45 of it.
    addDocument(doc(1), "2026-03-01", Money(20), Money(25), "");
    addDocument(doc(2), "2026-03-05", Money(50), Money(0), "");
    setBalance(Money(45));
    postSettlement(db(), settlement(Money(45), ShortfallChoice::None));
    EXPECT_EQ(allocations(), sideTexts({"GF260315010001 CJ260305010001 45 lx=1"}));
    EXPECT_EQ(payments(), sideTexts({"GF260315010001 doc= fkje=0 je=45 采购单合计付款45元"}));
}

TEST_P(SettlementSideTest, RefusedSettlementsWriteNothing)
{
    // Captured before any attempt so the final comparison proves no refused case left a row
    // behind.
    const QStringList before = snapshotAllTables();
    struct Refusal {
        const char* what;
        Settlement s;
        SettlementCheck expected;
    };
    Settlement otherPartner = settlement(Money(10), ShortfallChoice::None, doc(2));
    // The document exists, but not for this partner, so no open document matches.
    otherPartner.partnerSn = "999999";
    // Below the 200 owed with no shortfall choice made.
    Settlement nothingChosen = settlement(Money(10));
    const QList<Refusal> cases = {
        {"negative amount", settlement(Money(-5), ShortfallChoice::Owed), SettlementCheck::AmountRefused},
        {"negative amount on one document", settlement(Money(-5), ShortfallChoice::Owed, doc(1)),
         SettlementCheck::AmountRefused},
        {"the automatic mode offers no prepayment", settlement(Money(10), ShortfallChoice::Prepayment),
         SettlementCheck::ChoiceNotOffered},
        {"no shortfall choice", nothingChosen, SettlementCheck::ChoiceNeeded},
        {"a document of another partner", otherPartner, SettlementCheck::NoOpenDocument},
    };
    for (const Refusal& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(checkSettlement(db(), c.s), c.expected);
        // Posting repeats the check and throws rather than writing.
        EXPECT_THROW(postSettlement(db(), c.s), ValueError);
    }
    EXPECT_EQ(snapshotAllTables(), before);
}

TEST_P(SettlementSideTest, ANumberAlreadyStoredOrAFailurePartWayWritesNothing)
{
    const QStringList before = snapshotAllTables();
    // Installs a trigger named break_jxc_fkmx that makes inserts into the allocation table fail
    // partway through posting.
    breakInsertsInto("jxc_fkmx");
    // Rows written before the failure must be rolled back too.
    EXPECT_THROW(postSettlement(db(), settlement(Money(200))), DbError);
    EXPECT_EQ(snapshotAllTables(), before);
    // The trigger is removed so the next posting can succeed.
    db().execSql("drop trigger break_jxc_fkmx");

    postSettlement(db(), settlement(Money(10), ShortfallChoice::Owed));
    const QStringList once = snapshotAllTables();
    // The fixture reuses the same settlement number, which is now stored, so the second posting
    // throws and changes nothing.
    EXPECT_THROW(postSettlement(db(), settlement(Money(10), ShortfallChoice::Owed)), DbError);
    EXPECT_EQ(snapshotAllTables(), once);
}

INSTANTIATE_TEST_SUITE_P(BothSides, SettlementSideTest,
                         ::testing::Values(SettlementSide::Supplier, SettlementSide::Customer),
                         [](const auto& info) {
                             // Gives each instantiation a readable name in test output.
                             return info.param == SettlementSide::Supplier ? "Supplier" : "Customer";
                         });

TEST_F(SettlementTest, TheAmountChecksDifferBySide)
{
    struct Case {
        SettlementSide side;
        bool oneDocument;
        int amount;
        int owed;
        bool refused;
    };
    // Supplier automatic mode refuses 0 or less while something is owed but accepts 0 with nothing
    // owed and -5 with -1 owed; with one document, the supplier refuses 0 and the customer accepts
    // 0 but refuses -1.
    const Case cases[] = {
        {SettlementSide::Supplier, false, 0, 10, true},   {SettlementSide::Supplier, false, -1, 10, true},
        {SettlementSide::Supplier, false, 0, 0, false},   {SettlementSide::Supplier, false, -5, -1, false},
        {SettlementSide::Supplier, true, 0, 10, true},    {SettlementSide::Supplier, true, 1, 10, false},
        {SettlementSide::Customer, false, 0, 10, false},  {SettlementSide::Customer, false, -1, 0, true},
        {SettlementSide::Customer, true, -1, 10, true},   {SettlementSide::Customer, true, 0, 10, false},
    };
    for (const Case& c : cases) {
        // The side is printed as its integer value, followed by the other inputs, so a failing row
        // can be found.
        SCOPED_TRACE(QString("%1 %2 %3 %4").arg(int(c.side)).arg(c.oneDocument).arg(c.amount).arg(c.owed).toStdString());
        EXPECT_EQ(settlementAmountRefused(c.side, c.oneDocument, Money(c.amount), Money(c.owed)), c.refused);
    }
    EXPECT_EQ(settlementCheckMessage(SettlementSide::Supplier, SettlementCheck::AmountRefused), "付款金额不能为负数！");
    EXPECT_EQ(settlementCheckMessage(SettlementSide::Customer, SettlementCheck::AmountRefused), "收款金额不能为负数！");
}

TEST_F(SettlementTest, AReceiptOfZeroIsABookkeepingRowAndTheWriteOffNeedsAPartnerWithoutReturnsOrPayments)
{
    // This TEST_F has no parameter, so side is set by hand.
    side = SettlementSide::Customer;
    // A receipt of 0 still stores a payment row, with nothing allocated and no note.
    postSettlement(db(), settlement(Money(0)));
    EXPECT_EQ(payments(), QStringList{"KF260315010001 doc= fkje=0 je=0 "});

    for (SettlementSide s : {SettlementSide::Supplier, SettlementSide::Customer}) {
        side = s;
        // Clears the zero receipt above so each side starts with no payment rows.
        db().execSql("delete from jxc_khfk");
        EXPECT_TRUE(automaticWriteOffAllowed(db(), side, partner()));
        // A supplier return or a customer payment row is enough to withdraw the automatic
        // write-off.
        if (supplier())
            db().execSql("insert into jxc_thd (gl_djh,ghs_sn,th_yfje,th_sfje,th_qk) values ('CT260301010001',?,-5,0,0)",
                         {partner()});
        else
            db().execSql("insert into jxc_khfk (kf_sn,kh_sn,kf_fkje,kf_je) values ('KF260301010001',?,0,0)",
                         {partner()});
        EXPECT_FALSE(automaticWriteOffAllowed(db(), side, partner()));
        openThreeDocuments();
        // Three documents are open, yet the write-off stays unavailable in automatic mode.
        EXPECT_EQ(checkSettlement(db(), settlement(Money(10), ShortfallChoice::Discount)),
                  SettlementCheck::ChoiceNotOffered);
        // One document always offers it.
        EXPECT_EQ(checkSettlement(db(), settlement(Money(10), ShortfallChoice::Discount, doc(1))), SettlementCheck::Ok);
    }
}

TEST_F(SettlementTest, TheOpenItemsListShowsDocumentsReturnsAndPaymentRowsThatAreNotSettled)
{
    openThreeDocuments();
    // Paid in full, so this document must not be listed.
    addDocument("CJ260311010001", "2026-03-11", Money::parse("0.3").value(), Money::parse("0.3").value(), "");
    db().execSql("insert into jxc_thd (gl_djh,ghs_sn,th_yfje,th_sfje,th_note,th_qk) values "
                 "('CT260302010001',?,-20,0,'退',0)", {Supplier});
    // The row with fkje 15 is unallocated money and is listed as -15 open; the row with fkje 0 is
    // not listed.
    db().execSql("insert into jxc_ghsfk (gf_sn,ghs_sn,gf_fkje,gf_je,gf_note) values "
                 "('GF260301010001',?,15,15,'预付'),('GF260301010002',?,0,30,'')", {Supplier, Supplier});
    QStringList rows;
    // The query takes the supplier number three times, once per kind of item.
    QSqlQuery q = db().openSelect(openItemsStatement(SettlementSide::Supplier), {Supplier, Supplier, Supplier});
    while (q.next())
        rows << QStringLiteral("%1 %2 %3 %4 %5").arg(q.value("djh").toString(), m(q.value("yfje")), m(q.value("sfje")),
                                                    m(q.value("wfje")), q.value("dnote").toString());
    // Documents come first, then returns, then payment rows; wfje is yfje less sfje in each.
    EXPECT_EQ(rows, (QStringList{"CJ260301010001 100 0 100 首单", "CJ260305010001 50 10 40 O'Neil的单",
                                 "CJ260310010001 60 0 60 ", "CT260302010001 -20 0 -20 退",
                                 "GF260301010001 0 15 -15 预付"}));
}
