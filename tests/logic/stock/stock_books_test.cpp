/*
 * Exercises the stock bookkeeping steps: per-warehouse stock rows, monthly snapshot rows, goods
 * totals, expense entries and the operator pick list. Each write runs inside a Transaction and is
 * read back through fixture helpers after commit. The third test shows that each step throws
 * DbError when no transaction is open.
 */
#include "logic/stock/stock_books.h"
#include "tradefixture.h"

class StockBooksTest : public TradeTest {};

TEST_F(StockBooksTest, WarehouseStockMovesAnExistingRowAndCreatesAMissingOne)
{
    Transaction tx(db());
    moveWarehouseStock(db(), MainWh, G1, Money(-25), Money(99));     // existing row: cost stays, may go below 0
    moveWarehouseStock(db(), SecondWh, G1, Money(3), Money(8));      // new row at the given cost
    tx.commit();
    // 20 from the fixture plus -25 leaves -5.
    EXPECT_EQ(stockQty(MainWh, G1), Money(-5));
    EXPECT_EQ(stockCost(MainWh, G1), Money(8));
    EXPECT_EQ(stockQty(SecondWh, G1), Money(3));
    EXPECT_EQ(stockCost(SecondWh, G1), Money(8));
    // A newly created row starts with no sold quantity.
    EXPECT_EQ(stockSold(SecondWh, G1), Money());
    EXPECT_EQ(warehouseStockCost(db(), MainWh, G1), Money(8));
    // With no G2 row in the main warehouse, the result is an empty optional, not zero.
    EXPECT_FALSE(warehouseStockCost(db(), MainWh, G2).has_value());
}

TEST_F(StockBooksTest, MonthRowMovesOnlyWhereTheMonthHasARow)
{
    Transaction tx(db());
    ensureMonthlyStockSnapshot(db(), "2026-03");          // main: 20 x 8 = 160
    // A month move adds both quantity and amount to the snapshot: 20 - 2 = 18 and 160 - 16 = 144.
    moveMonthStock(db(), "2026-03", MainWh, Money(-2), Money(-16));
    moveMonthStock(db(), "2026-04", MainWh, Money(5), Money(40));   // no April rows: nothing
    // The goods total g_kc is moved by its own step, apart from the warehouse and month rows.
    moveGoodsStock(db(), G1, Money(-2));
    tx.commit();
    EXPECT_EQ(monthly("js_sl"), Money(18));
    EXPECT_EQ(monthly("js_zje"), Money(144));
    EXPECT_EQ(scalar("select count(*) from jxc_kcjs where js_rq='2026-04'"), "0");
    EXPECT_EQ(goods("g_kc", G1), Money(18));
}

TEST_F(StockBooksTest, StepsRefuseToRunOutsideATransaction)
{
    EXPECT_THROW(moveWarehouseStock(db(), MainWh, G1, Money(1), Money(8)), DbError);
    EXPECT_THROW(moveMonthStock(db(), "2026-03", MainWh, Money(1), Money(8)), DbError);
    EXPECT_THROW(addExpenseEntry(db(), {}), DbError);
    // Main stock still reads 20, so the refused step wrote nothing.
    EXPECT_EQ(stockQty(MainWh, G1), Money(20));
}

TEST_F(StockBooksTest, ExpenseEntryAndOperatorPickList)
{
    {
        Transaction tx(db());
        // Fields map in order to fy_rq, fy_lx, fy_je, u_sn, fy_note, a_name and fy_sc, as the
        // select below reads them back.
        addExpenseEntry(db(), {"2026-03-15", "商品报损", Money::fromRaw(125000), Handler, "破损", "admin", "BS1"});
        tx.commit();
    }
    const QVariantList row = db().queryRow("select fy_rq,fy_lx,fy_je,u_sn,fy_note,a_name,fy_sc from jxc_yyfy");
    ASSERT_EQ(row.size(), 7);
    EXPECT_EQ(row.at(0).toString(), "2026-03-15");
    EXPECT_EQ(row.at(1).toString(), "商品报损");
    EXPECT_EQ(Money::fromVariant(row.at(2)), Money::fromRaw(125000));
    EXPECT_EQ(row.at(6).toString(), "BS1");

    db().execSql("insert into jxc_tempspxf (g_sn,ts_sl,a_name) values (?,1,'admin'),(?,2,'other')", {G1, G2});
    // Only the named operator's lines are deleted; the line of 'other' stays.
    clearOperatorPickList(db(), "admin");
    EXPECT_EQ(scalar("select group_concat(a_name) from jxc_tempspxf"), "other");
}
