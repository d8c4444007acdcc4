/*
 * Checks monthlyStockCost, which reads the monthly stock rows of jxc_kcjs for an inclusive range
 * of months and either one warehouse or all of them. SetUp seeds the rows in the table above with
 * three-decimal values so that rounding shows. The report helper flattens each returned row into a
 * space-joined line: month, the display name passed in, and the eight money columns. Rows come
 * back newest month first.
 */
#include "logic/stock/stock_cost.h"
#include "tradefixture.h"

// Month rows (warehouse: stock quantity, stock cost, purchases, sales, profit, sales cost):
//   2011-11 main     10   100.004   2 20.004   1 15.004   5.002  10.001
//   2011-11 second    5    50.003   1 10.003   1  5.003   2.002   3.0015
//   2011-12 main      8    80.5     0  0       2 30       10     20
//   2012-02 main      7    70.125   3 30.125   1 16.125   6.125  10
//   2012-02 second    6    60.25    0  0       0  0       0       0
//   2012-03 main      9    90       0  0       0  0       0       0
// 2012-01 has no row.
class StockCostTest : public TradeTest {
protected:
    void SetUp() override
    {
        TradeTest::SetUp();
        const struct {
            const char* month;
            QString wh;
            double sl, zje, cgsl, cgje, xssl, xsje, xslr, xscb;
        } rows[] = {
            {"2011-11", MainWh, 10, 100.004, 2, 20.004, 1, 15.004, 5.002, 10.001},
            {"2011-11", SecondWh, 5, 50.003, 1, 10.003, 1, 5.003, 2.002, 3.0015},
            {"2011-12", MainWh, 8, 80.5, 0, 0, 2, 30, 10, 20},
            {"2012-02", MainWh, 7, 70.125, 3, 30.125, 1, 16.125, 6.125, 10},
            {"2012-02", SecondWh, 6, 60.25, 0, 0, 0, 0, 0, 0},
            {"2012-03", MainWh, 9, 90, 0, 0, 0, 0, 0, 0},
        };
        for (const auto& r : rows)
            db().execSql("insert into jxc_kcjs (js_rq,ck_sn,js_sl,js_zje,js_cgsl,js_cgje,js_xssl,js_xsje,js_xslr,"
                         "js_xscb) values (?,?,?,?,?,?,?,?,?,?)",
                         {r.month, r.wh, r.sl, r.zje, r.cgsl, r.cgje, r.xssl, r.xsje, r.xslr, r.xscb});
    }

    // "month name sl zje cgsl cgje xssl xsje xslr xscb" per row.
    QStringList report(const QString& from, const QString& to, const QString& wh, const QString& name)
    {
        QStringList out;
        for (const StockCostRow& r : monthlyStockCost(db(), {from, to, wh, name}))
            out << QStringList{r.month,           r.warehouseName,   r.sl.toString(),   r.zje.toString(),
                               r.cgsl.toString(), r.cgje.toString(), r.xssl.toString(), r.xsje.toString(),
                               r.xslr.toString(), r.xscb.toString()}
                       .join(' ');
        return out;
    }
};

// Sums round half up to two decimals: 70.125 + 60.25 = 130.375 gives 130.38. Sales cost keeps four
// decimals, though: 10.001 + 3.0015 stays 13.0025.
TEST_F(StockCostTest, MonthsAreSummedOverWarehousesAndRoundedOnce)
{
    // 100.004 + 50.003 = 150.007 rounds to 150.01; each rounded first would give 150.
    EXPECT_EQ(report("2011-11", "2012-02", "", "所有仓库"),
              (QStringList{"2012-02 所有仓库 13 130.38 3 30.13 1 16.13 6.13 10",
                           "2011-12 所有仓库 8 80.5 0 0 2 30 10 20",
                           "2011-11 所有仓库 15 150.01 3 30.01 2 20.01 7 13.0025"}));
}

// Only the second warehouse's own rows are listed: 50.003 shows as 50, 10.003 as 10, and the name
// passed in becomes warehouseName.
TEST_F(StockCostTest, OneWarehouseListsItsOwnRowsUnderTheChosenName)
{
    EXPECT_EQ(report("2011-11", "2012-03", SecondWh, "二号仓"),
              (QStringList{"2012-02 二号仓 6 60.25 0 0 0 0 0 0", "2011-11 二号仓 5 50 1 10 1 5 2 3.0015"}));
}

TEST_F(StockCostTest, RangeIsAnInclusiveTextRangeOfMonths)
{
    struct Case {
        QString from, to;
        QStringList months;
    };
    // costMonth builds zero-padded yyyy-MM text. A start after the end gives no rows rather than
    // being swapped.
    const QList<Case> cases = {
        {costMonth(2011, 12), costMonth(2012, 2), {"2012-02", "2011-12"}},   // across the year end, 2012-01 missing
        {costMonth(2012, 3), costMonth(2012, 3), {"2012-03"}},
        {costMonth(2012, 1), costMonth(2012, 1), {}},
        {costMonth(2012, 3), costMonth(2011, 11), {}},                       // start after end
    };
    for (const Case& c : cases) {
        QStringList months;
        // An empty warehouse selects all warehouses.
        for (const StockCostRow& r : monthlyStockCost(db(), {c.from, c.to, {}, "所有仓库"}))
            months << r.month;
        EXPECT_EQ(months, c.months) << c.from.toStdString() << ".." << c.to.toStdString();
    }
    EXPECT_EQ(costMonth(2012, 1), "2012-01");
    EXPECT_EQ(costMonth(2011, 11), "2011-11");
}
