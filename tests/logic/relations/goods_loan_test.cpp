#include "logic/relations/goods_loan.h"
#include "loanfixture.h"

#include "logic/stock/stock_transfer.h"

class GoodsLoanTest : public LoanTest {
protected:
    GoodsLoan loan(const QString& number = J1, const QDate& date = Today)
    {
        return {number, Borrower, MainWh, Handler, " 试听(3天)'样品' ", date, "admin"};
    }
};

TEST_F(GoodsLoanTest, TheSaveGivesTheLinesTheLoanAndTakesTheGoodsOutOfStock)
{
    pendingLine(J1, G1, 3);
    pendingLine(J1, G2, 2);
    pendingLine(J1, G1, 1);
    const int days = count("jxc_tempyyfx");
    const int months = count("jxc_kcjs");

    const PostingResult r = postGoodsLoan(db(), loan(J1, QDate(2026, 3, 12)));
    EXPECT_EQ(r.number, J1);
    EXPECT_EQ(r.lineCount, 3);

    // Every line carries the loan.
    EXPECT_EQ(count("jxc_jhgl", "gl_djh=? and kh_sn=? and ck_sn=? and u_sn=? and jh_rq='2026-03-12' and jh_flag='j'",
                    {J1, Borrower, MainWh, Handler}),
              3);
    EXPECT_EQ(scalar("select distinct jh_note from jxc_jhgl where gl_djh=?", {J1}), "试听(3天)‘样品‘");
    // The goods leave the warehouse and the goods' total; a goods without a stock row there
    // gets one of minus the quantity at its preset purchase price.
    EXPECT_EQ(stockQty(MainWh, G1), Money(16));
    EXPECT_EQ(goods("g_kc", G1), Money(16));
    EXPECT_EQ(stockQty(MainWh, G2), Money(-2));
    EXPECT_EQ(stockCost(MainWh, G2), Money(5));
    EXPECT_EQ(stockSold(MainWh, G2), Money());
    EXPECT_EQ(goods("g_kc", G2), Money(-2));
    EXPECT_EQ(lastLog(), "增加借货单JH260315010001，共3种商品");

    // No other book moves.
    EXPECT_EQ(count("jxc_goodslist"), 0);
    EXPECT_EQ(count("jxc_tempspbd"), 0);
    EXPECT_EQ(count("jxc_xjyh"), 0);
    EXPECT_EQ(count("jxc_tempyyfx"), days);
    EXPECT_EQ(count("jxc_kcjs"), months);
    EXPECT_EQ(borrowerCount(), 0);
    EXPECT_EQ(borrowerBalance(), Money());
    EXPECT_EQ(goods("g_xspl", G1), Money());

    // A loan is saved once.
    EXPECT_THROW(postGoodsLoan(db(), loan()), ValueError);
    EXPECT_THROW(postGoodsLoan(db(), loan("JH260315010002")), ValueError);
}

TEST_F(GoodsLoanTest, AFailureInsideTheSaveWritesNothing)
{
    pendingLine(J1, G1, 3);
    pendingLine(J1, G2, 2);
    const QStringList before = snapshotAllTables();
    breakInsertsInto("jxc_log");
    EXPECT_THROW(postGoodsLoan(db(), loan()), DbError);
    db().execSql("drop trigger break_jxc_log");
    EXPECT_EQ(snapshotAllTables(), before);
}

TEST_F(GoodsLoanTest, TheOperatorsPicksBecomePendingLines)
{
    const StockPickKind loanPick = StockPickKind::Loan;
    addStockPick(db(), G1, Money(2), {}, "admin", loanPick);
    addStockPick(db(), G2, Money(1), {}, "录入员", loanPick);
    addStockPick(db(), G2, Money(3), {}, "admin");   // a transfer's pick left unconfirmed
    addStockPick(db(), G1, Money(5), {}, "admin", loanPick);
    // A loan pick is staged with rate 1, a transfer's with 0.
    EXPECT_EQ(scalar("select group_concat(cast(ts_dzl as integer),',') from (select ts_dzl from jxc_tempspxf "
                     "where a_name='admin' order by id)"),
              "1,0,1");

    EXPECT_EQ(copyPicksToLoan(db(), J1, "admin", QDate(2026, 3, 16)), 2);
    QStringList lines;
    for (const QVariantMap& r : db().selectRows("select g_sn,jh_sl,jh_rq,jh_flag,a_name,kh_sn from jxc_jhgl "
                                                "where gl_djh=? order by id",
                                                {J1}))
        lines << QStringList{r["g_sn"].toString(), Money::fromVariant(r["jh_sl"]).toString(), r["jh_rq"].toString(),
                             r["jh_flag"].toString(), r["a_name"].toString(), r["kh_sn"].toString()}
                     .join('|');
    // The same goods picked twice gives two lines; they wait for the save without a customer.
    EXPECT_EQ(lines, (QStringList{"10000001|2|2026-03-16|j|admin|", "10000001|5|2026-03-16|j|admin|"}));
    // Only the operator's picks are taken and emptied.
    EXPECT_EQ(count("jxc_tempspxf", "a_name='admin'"), 0);
    EXPECT_EQ(count("jxc_tempspxf", "a_name='录入员'"), 1);

    const qint64 id = db().queryValue("select id from jxc_jhgl where gl_djh=? order by id limit 1", {J1}).toLongLong();
    setLoanLineQuantity(db(), id, Money(7));
    EXPECT_EQ(loanLineQuantity(db(), id), Money(7));
}
