/*
 * Tests posting loan returns and loan-to-sale conversions against one saved loan line. SetUp seeds
 * that line and records its id. It then sets the main warehouse to 17 of G1 at cost 7, with the
 * goods' total also at 17. giveBack and keep build the requests for postLoanReturn and
 * postLoanConversion on that line, and outstanding() reads what is still out. The return tests
 * follow the line's jh_sl, the "h" rows and the stock. The parameterised conversion test checks
 * every book a sale writes. The failure tests compare snapshotAllTables before and after, to show
 * a rejected or broken post leaves every table as it was.
 */
#include "logic/relations/loan_settlement.h"
#include "loanfixture.h"

#include "logic/core/oplog.h"

// A saved loan JH260310010001 of 3 x G1 from the main warehouse to the borrower, lent on
// 2026-03-10 by the handler; the main warehouse holds 17 of G1 at a moving-average cost of 7
// (the goods' preset purchase price is 8).
class LoanSettlementTest : public LoanTest {
protected:
    static inline const QString Loan = QStringLiteral("JH260310010001");
    // Id of the seeded jxc_jhgl row, taken from lastInsertId in SetUp; every request built below
    // and outstanding() point at this row.
    qint64 lineId = 0;

    void SetUp() override
    {
        LoanTest::SetUp();
        db().execSql("insert into jxc_jhgl (gl_djh,g_sn,jh_sl,jh_rq,jh_flag,kh_sn,ck_sn,u_sn,jh_note,a_name) "
                     "values (?,?,3,'2026-03-10','j',?,?,?,'试听','admin')",
                     {Loan, G1, Borrower, MainWh, Handler});
        // Read straight after the insert so it is the loan line's id, before the updates below
        // run.
        lineId = db().lastInsertId();
        // The conversion totals rest on these numbers: 17 - 3 = 14 left in the month, 14 × 7 = 98
        // stock value, 3 × 7 = 21 cost of the sale.
        db().execSql("update jxc_kcsp set kc_sl=17,kc_cbj=7 where g_sn=? and ck_sn=?", {G1, MainWh});
        // Keeps the goods' total equal to the warehouse row, so returns of 1 and 2 can be checked
        // as 17 + 1 + 2 = 20 on both.
        db().execSql("update jxc_goods set g_kc=17 where g_sn=?", {G1});
    }

    // The note is padded with spaces; the stored "h" rows show it trimmed.
    LoanReturn giveBack(int quantity, const QString& number = "HH260315010001")
    {
        return {lineId, number, Borrower, Handler, Money(quantity), Today, " 完好 ", "admin"};
    }
    // The unit price is 12.5, so with 3 outstanding the due is 3 × 12.5 = 37.5; paid may be below
    // or above that.
    LoanConversion keep(Money paid, const QDate& date = Today, const QString& number = "XS260315010001")
    {
        return {lineId, number, Borrower, Handler, date, "门市", Money::parse("12.5").value(), paid, Cash, "admin"};
    }
    // jh_sl of the loan line: 0 means settled, and a negative value means more came back than was
    // lent.
    Money outstanding() { return money("select jh_sl from jxc_jhgl where id=?", {lineId}); }
};

TEST_F(LoanSettlementTest, ReturnsPutTheGoodsBackLineByLine)
{
    // The loan row stores no price (its jh_dj stays null here), so salePrice 15 comes from outside
    // the row, while the names are looked up through the customer and warehouse codes.
    const LoanLine line = loadLoanLine(db(), lineId);
    EXPECT_EQ(line.loanNumber, Loan);
    EXPECT_EQ(line.customerName, "星光影院");
    EXPECT_EQ(line.warehouseName, "主仓库");
    EXPECT_EQ(line.outstanding, Money(3));
    EXPECT_EQ(line.salePrice, Money(15));
    // A return moves the goods' stock alone: its counts, last price and supplier stay.
    const QString goodsSql =
        "select g_cgpl||'|'||g_xspl||'|'||g_scjj||'|'||ifnull(ghs_sn,'none') from jxc_goods where g_sn=?";
    // ifnull matters because in SQLite a null joined with || makes the whole string null, so a
    // goods without a supplier would compare as empty.
    const QString goodsBefore = scalar(goodsSql, {G1});
    EXPECT_FALSE(goodsBefore.isEmpty());

    // Outstanding goes 3 - 1 = 2, and the second return brings it to 2 - 2 = 0.
    postLoanReturn(db(), giveBack(1));
    EXPECT_EQ(outstanding(), Money(2));
    postLoanReturn(db(), giveBack(2, "HH260315010002"));
    EXPECT_EQ(outstanding(), Money());
    QStringList rows;
    for (const QVariantMap& r : db().selectRows("select gl_djh,g_sn,jh_sl,kh_sn,ck_sn,u_sn,jh_rq,jh_note,jh_dj,a_name "
                                                "from jxc_jhgl where jh_flag='h' order by id"))
        rows << QStringList{r["gl_djh"].toString(), r["g_sn"].toString(), Money::fromVariant(r["jh_sl"]).toString(),
                            r["kh_sn"].toString(), r["ck_sn"].toString(), r["u_sn"].toString(), r["jh_rq"].toString(),
                            r["jh_note"].toString(), r["jh_dj"].isNull() ? "null" : "set", r["a_name"].toString()}
                    .join('|');
    // Each return adds one "h" row with a negative quantity and the loan's customer, warehouse and
    // handler.
    EXPECT_EQ(rows, (QStringList{"HH260315010001|10000001|-1|100002|100001|100002|2026-03-15|完好|null|admin",
                                 "HH260315010002|10000001|-2|100002|100001|100002|2026-03-15|完好|null|admin"}));
    // 17 + 1 + 2 = 20, the same on the warehouse row and on the goods' total.
    EXPECT_EQ(stockQty(MainWh, G1), Money(20));
    EXPECT_EQ(goods("g_kc", G1), Money(20));
    EXPECT_EQ(scalar(goodsSql, {G1}), goodsBefore);
    EXPECT_EQ(lastLog(), "增加还货单HH260315010002，共1种商品");

    // More than is out is taken: the line goes below zero. No stock row is made where none is.
    db().execSql("delete from jxc_kcsp where g_sn=? and ck_sn=?", {G1, MainWh});
    // With the line at 0, returning 1 more takes it to -1; the goods' total still rises from 20 to
    // 21 even though no warehouse row exists.
    postLoanReturn(db(), giveBack(1, "HH260315010003"));
    EXPECT_EQ(outstanding(), Money(-1));
    EXPECT_EQ(count("jxc_kcsp", "g_sn=?", {G1}), 0);
    EXPECT_EQ(goods("g_kc", G1), Money(21));

    // No other book moves.
    EXPECT_EQ(count("jxc_goodslist"), 0);
    // No cash entry, retail sale header or customer balance is touched by a return.
    EXPECT_EQ(count("jxc_xjyh"), 0);
    EXPECT_EQ(count("jxc_lsxsd"), 0);
    EXPECT_EQ(borrowerBalance(), Money());
}

TEST_F(LoanSettlementTest, AReturnOfNothingOrWithoutHandlerWritesNothing)
{
    const QStringList before = snapshotAllTables();
    // A zero quantity is refused before anything is written.
    EXPECT_THROW(postLoanReturn(db(), giveBack(0)), ValueError);
    LoanReturn noHandler = giveBack(1);
    noHandler.handlerSn.clear();
    EXPECT_THROW(postLoanReturn(db(), noHandler), ValueError);
    // The log insert is the one made to fail, so any earlier writes of the return must be rolled
    // back for the snapshots to match.
    breakInsertsInto("jxc_log");
    EXPECT_THROW(postLoanReturn(db(), giveBack(1)), DbError);
    db().execSql("drop trigger break_jxc_log");
    EXPECT_EQ(snapshotAllTables(), before);
}

// One run of the conversion test: a name for the run, the amount paid as text for Money::parse,
// the sale date and the balance expected afterwards.
struct ConversionCase {
    const char* what;
    const char* paid;
    QDate date;
    // Due minus paid: 37.5 - 30 = 7.5, 37.5 - 40 = -2.5, and 37.5 - 37.5 = 0.
    const char* balance;     // the borrower's balance afterwards
};

// Runs the settlement fixture once for each ConversionCase given below.
class LoanConversionTest : public LoanSettlementTest, public ::testing::WithParamInterface<ConversionCase> {};

TEST_P(LoanConversionTest, TheSaleEveryBookSeesAndTheSettledLine)
{
    const ConversionCase& c = GetParam();
    const Money paid = Money::parse(c.paid).value();
    const QString day = c.date.toString("yyyy-MM-dd");
    // The expected sale number is XS, then the sale date as yyMMdd, then 010001, the first number
    // of that day.
    const QString n = "XS" + c.date.toString("yyMMdd") + "010001";
    const LoanConversionResult r = postLoanConversion(db(), keep(paid, c.date, n));
    EXPECT_EQ(r.saleNumber, n);
    // The return row numbers today, whatever day the sale takes.
    EXPECT_EQ(r.returnNumber, "HH260315010001");
    EXPECT_EQ(r.quantity, Money(3));
    // 3 outstanding × 12.5 = 37.5.
    EXPECT_EQ(r.due, Money::parse("37.5").value());

    // The loan line is settled by an "h" row of the picked day.
    EXPECT_EQ(outstanding(), Money());
    // All 3 come back at the sale price, under the loan's customer, warehouse and handler.
    EXPECT_EQ(scalar("select gl_djh||'|'||jh_sl||'|'||jh_dj||'|'||jh_rq||'|'||jh_note||'|'||kh_sn||'|'||ck_sn||'|'||u_sn "
                     "from jxc_jhgl where jh_flag='h'"),
              "HH260315010001|-3.0|12.5|" + day + "|门市还货：借货转销售|100002|100001|100002");
    // The sale: line and header.
    EXPECT_EQ(scalar("select g_sn||'|'||ls_dj||'|'||ls_sl||'|'||ls_zje||'|'||ls_zhje||'|'||ls_dzl||'|'||a_name "
                     "from jxc_lsxssp where gl_djh=?",
                     {n}),
              "10000001|12.5|3.0|37.5|37.5|1.0|admin");
    // The header owes 37.5, takes the paid amount as given, and carries the loan number in
    // gl_djh2; ifnull keeps a null ls_lr from nulling the whole string.
    EXPECT_EQ(scalar("select kh_sn||'|'||ck_sn||'|'||u_sn||'|'||ls_xsrq||'|'||ls_yfje||'|'||ls_sfje||'|'||ls_note||'|'||"
                     "gl_djh2||'|'||ls_yhje||'|'||ls_th||'|'||ls_qk||'|'||ifnull(ls_lr,'none') from jxc_lsxsd where gl_djh=?",
                     {n}),
              QString("100002|100001|100002|%1|37.5|%2|门市销售：借货转销售|JH260310010001|0.0|0|0|none")
                  .arg(day, QString::number(paid.toDouble(), 'f', 1)));
    // The journal, the account, the customer's balance and count.
    EXPECT_EQ(scalar("select xj_rq||'|'||xj_dlx||'|'||xj_je||'|'||u_name||'|'||ghs_name||'|'||ghs_sn||'|'||ck_name||'|'||"
                     "xj_kmmc||'|'||xj_note from jxc_xjyh where gl_djh=?",
                     {n}),
              QString("%1|商品销售|%2|张三|星光影院|100002|主仓库|现金|门市").arg(day, QString::number(paid.toDouble(), 'f', 1)));
    // The cash account moves by what was paid, not by the due.
    EXPECT_EQ(cash(), paid);
    EXPECT_EQ(borrowerBalance(), Money::parse(c.balance).value());
    // The customer's count of purchases goes from 0 to 1.
    EXPECT_EQ(borrowerCount(), 1);
    // Day and month totals at the warehouse's cost 7; the month's rows were taken from the stock.
    EXPECT_EQ(daily("yy_xssl", c.date), Money(3));
    // 3 sold × cost 7 = 21.
    EXPECT_EQ(daily("yy_xscb", c.date), Money(21));
    EXPECT_EQ(daily("yy_xsje", c.date), Money::parse("37.5").value());
    // Profit 37.5 - 21 = 16.5.
    EXPECT_EQ(daily("yy_xslr", c.date), Money::parse("16.5").value());
    // 17 - 3 = 14.
    EXPECT_EQ(monthly("js_sl", MainWh, c.date), Money(14));
    // 14 × 7 = 98.
    EXPECT_EQ(monthly("js_zje", MainWh, c.date), Money(98));
    EXPECT_EQ(monthly("js_xssl", MainWh, c.date), Money(3));
    EXPECT_EQ(monthly("js_xsje", MainWh, c.date), Money::parse("37.5").value());
    EXPECT_EQ(monthly("js_xscb", MainWh, c.date), Money(21));
    // The month profit uses the warehouse cost; the ledger row below is checked against 37.5 - 3 ×
    // 8 = 13.5.
    EXPECT_EQ(monthly("js_xslr", MainWh, c.date), Money::parse("16.5").value());
    // The ledger's profit is against the preset purchase price 8.
    EXPECT_EQ(scalar("select gl_flag||'|'||gl_kdrq||'|'||gl_dj||'|'||gl_sl||'|'||gl_zje||'|'||gl_lr||'|'||u_name||'|'||"
                     "a_name||'|'||ck_name||'|'||ghs_sn||'|'||ghs_name from jxc_goodslist where gl_djh=?",
                     {n}),
              QString("xs|%1|12.5|3.0|37.5|13.5|张三|admin|主仓库|100002|星光影院").arg(day));
    // A single change row for the sale day, for 3 units.
    EXPECT_EQ(scalar("select t_rq||'|'||t_xs from jxc_tempspbd"), day + "|3.0");
    // The goods had left the warehouse with the loan: only the counts of sales move.
    EXPECT_EQ(stockQty(MainWh, G1), Money(17));
    EXPECT_EQ(goods("g_kc", G1), Money(17));
    EXPECT_EQ(stockSold(MainWh, G1), Money(3));
    // Moves from 0 to 1: one sale counted, not three units.
    EXPECT_EQ(goods("g_xspl", G1), Money(1));
    EXPECT_EQ(handlerCount("u_xspl"), 0);
    EXPECT_EQ(lastLog(), "借货转销售" + n + "，共1种商品");
}

INSTANTIATE_TEST_SUITE_P(Paid, LoanConversionTest,
                         ::testing::Values(ConversionCase{"below due", "30", QDate(2026, 3, 15), "7.5"},
                                           ConversionCase{"above due", "40", QDate(2026, 3, 15), "-2.5"},
                                           ConversionCase{"another day", "37.5", QDate(2026, 2, 27), "0"}),
                         [](const auto& info) {
                             // Maps each case to a test name made only of letters, since gtest
                             // does not accept spaces in parameter names.
                             return std::string(info.param.what == std::string("below due")   ? "BelowDue"
                                                : info.param.what == std::string("above due") ? "AboveDue"
                                                                                              : "AnotherDay");
                         });

TEST_F(LoanSettlementTest, AStraySaleLineIsNeverAbsorbed)
{
    // A line an unfinished sale left under the number the window shows.
    saleLine("XS260315010001", G2, Money(9), Money(1));
    // The number is already used by the stray line, so the conversion takes the next number,
    // 010002, and leaves the stray line alone.
    const LoanConversionResult r = postLoanConversion(db(), keep(Money(30)));
    EXPECT_EQ(r.saleNumber, "XS260315010002");
    EXPECT_EQ(count("jxc_lsxssp", "gl_djh='XS260315010001'"), 1);
    EXPECT_EQ(count("jxc_lsxsd", "gl_djh='XS260315010001'"), 0);
    EXPECT_EQ(count("jxc_lsxssp", "gl_djh='XS260315010002'"), 1);
    // Only the converted line reaches the ledger and the day totals; G2's sale count is unchanged.
    EXPECT_EQ(count("jxc_goodslist"), 1);
    EXPECT_EQ(daily("yy_xssl"), Money(3));
    EXPECT_EQ(goods("g_xspl", G2), Money());
}

TEST_F(LoanSettlementTest, NothingStillOutOrAFailureWritesNothing)
{
    const QStringList before = snapshotAllTables();
    breakInsertsInto("jxc_goodslist");
    // The ledger insert fails after other writes have run, so every one of them must roll back.
    EXPECT_THROW(postLoanConversion(db(), keep(Money(30))), DbError);
    db().execSql("drop trigger break_jxc_goodslist");
    EXPECT_EQ(snapshotAllTables(), before);

    LoanConversion noHandler = keep(Money(30));
    noHandler.handlerSn.clear();
    EXPECT_THROW(postLoanConversion(db(), noHandler), ValueError);

    // Settled and over-returned lines have nothing to sell.
    for (int out : {0, -1}) {
        // Each snapshot is taken after this update, so only writes made by the conversion would
        // show up as a difference.
        db().execSql("update jxc_jhgl set jh_sl=? where id=?", {out, lineId});
        const QStringList settled = snapshotAllTables();
        try {
            postLoanConversion(db(), keep(Money(30)));
            // Reached only when no error is thrown; the streamed value says which case passed
            // through.
            ADD_FAILURE() << out;
        } catch (const ValueError& e) {
            EXPECT_EQ(e.message(), "该借货商品已没有未还数量，不能转销售！");
        }
        EXPECT_EQ(snapshotAllTables(), settled);
    }
}
