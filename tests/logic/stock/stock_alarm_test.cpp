/*
 * Checks the stock alarm list, the SQL that stockAlarmStatement builds from a search key and an
 * optional warehouse, against goods seeded around their minimum in SetUp. The listed helper runs
 * that statement and turns each row into "code=quantity" text, so each case compares a whole
 * ordered list. Without a warehouse the quantity is the goods' total stock, and only goods
 * strictly below their minimum appear. With a warehouse it is that warehouse's stock row, and
 * every goods stocked there appears. The second test changes a minimum through setMinimumStock and
 * reads the list again.
 */
#include "logic/stock/stock_alarm.h"
#include "tradefixture.h"

// Goods around their minimum (code: total stock / minimum, stock rows per warehouse):
//   G1      20 / 0       main 20          (the trade fixture's)
//   G2       0 / 0       -
//   A1       5 / 5       main 5           equal to the minimum
//   A2      -2 / 0       main -2          negative, minimum 0
//   A3       1 / 10      second 1         disabled
//   A4       3 / 4       -                below, but stocked nowhere
//   A5%     30 / 40      main 12, second 18
class StockAlarmTest : public TradeTest {
protected:
    void SetUp() override
    {
        TradeTest::SetUp();
        const struct {
            const char* sn;
            const char* name;
            int stock;
            int minimum;
            // Written to g_jy as it stands; A3 uses -1 here.
            int disabled;
        } goods[] = {{"A1", "等于下限", 5, 5, 0},
                     {"A2", "负库存", -2, 0, 0},
                     {"A3", "停用唱片", 1, 10, -1},
                     {"A4", "无库存行", 3, 4, 0},
                     {"A5%", "百分影碟", 30, 40, 0}};
        // Each goods gets the short code "JM" plus its code, so A4 gets JMA4, which the trimmed
        // mixed-case key "  jma4 " is expected to match.
        for (const auto& g : goods)
            db().execSql("insert into jxc_goods (g_sn,g_name,g_jm,dw_name,g_kc,g_zdkc,g_jy) values (?,?,?,'张',?,?,?)",
                         {g.sn, QString::fromUtf8(g.name), "JM" + QString::fromLatin1(g.sn), g.stock, g.minimum,
                          g.disabled});
        // With a minimum of 0, neither fixture goods is below it (G1 at 20, G2 at 0), so neither
        // shows in the all-warehouse list.
        db().execSql("update jxc_goods set g_zdkc=0 where g_sn in (?,?)", {G1, G2});
        // A4 gets no stock row, so it drops out of every one-warehouse list. A5% is split 12 and
        // 18 while its goods total stays 30.
        db().execSql("insert into jxc_kcsp (kc_sl,kc_cbj,kc_xssl,g_sn,ck_sn) values (5,1,0,'A1',?),(-2,1,0,'A2',?),"
                     "(1,1,0,'A3',?),(12,1,0,'A5%',?),(18,1,0,'A5%',?)",
                     {MainWh, MainWh, SecondWh, MainWh, SecondWh});
    }

    QStringList listed(const QString& key, const QString& warehouse)
    {
        const SqlStatement s = stockAlarmStatement(key, warehouse);
        QStringList out;
        for (const QVariantMap& r : db().selectRows(s.sql, s.params))
            out << r.value("g_sn").toString() + "=" + Money::fromVariant(r.value("kc")).toString();
        return out;
    }
};

TEST_F(StockAlarmTest, ListsGoodsBelowTheirMinimumOrOneWarehousesStock)
{
    struct Case {
        const char* what;
        QString key;
        QString warehouse;
        QStringList goods;
    };
    // Lists run lowest quantity first: in the main warehouse A2 -2, A1 5, A5% 12, G1 20. A1 and G1
    // appear there although they are not below their minimum.
    const QList<Case> cases = {
        {"every warehouse: below the minimum, the shortest first", "", "", {"A2=-2", "A3=1", "A4=3", "A5%=30"}},
        {"one warehouse: every goods stocked there, lowest first", "", MainWh,
         {"A2=-2", "A1=5", "A5%=12", G1 + "=20"}},
        {"the other warehouse", "", SecondWh, {"A3=1", "A5%=18"}},
        {"key in the name", "唱片", "", {"A3=1"}},
        {"key in the initials, any case, trimmed", "  jma4 ", "", {"A4=3"}},
        {"a typed % is normalised, never a wildcard", "%", "", {}},
        {"key with a warehouse", "影碟", MainWh, {"A5%=12", G1 + "=20"}},
        {"nothing found", "无此商品", "", {}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(listed(c.key, c.warehouse), c.goods) << c.what;
}

TEST_F(StockAlarmTest, NewMinimumTakesTheGoodsOffTheList)
{
    // A minimum equal to the stock of 3 removes A4, since equal is not below.
    setMinimumStock(db(), "A4", 3);
    EXPECT_EQ(scalar("select g_zdkc from jxc_goods where g_sn='A4'"), "3");
    EXPECT_EQ(listed("", ""), (QStringList{"A2=-2", "A3=1", "A5%=30"}));
    // At 5 against a minimum of 6, A1 now joins the list while A2 stays first as the lowest.
    setMinimumStock(db(), "A1", 6);
    EXPECT_EQ(listed("", "").first(), "A2=-2");
    EXPECT_TRUE(listed("", "").contains("A1=5"));
}
