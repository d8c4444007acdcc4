/*
 * Tests the per-goods movement ledger, its trade-only variant and the per-warehouse stock listing
 * over the documents fixture, to which SetUp adds one split and one bundle. rows() flattens each
 * result row into one string of source number, document number, description, and then money and
 * name columns, so each test compares whole ordered lists. movements() builds the statement for
 * one goods, a period and an optional warehouse. The xh column numbers the source kind, and rows
 * come out in xh order rather than by date.
 */
#include "docsfixture.h"
#include "logic/stock/goods_movements.h"

namespace {

// Covers every fixture document date plus the split on 03-16 and the bundle on 03-17.
const DateRange March{QDate(2026, 3, 1), QDate(2026, 3, 31)};

} // namespace

// The fixture's documents of every kind, plus a split and a bundle that move goods
// between the two warehouses:
//   CF  split of 1 x G2 (cost 5, main) into 2 x G1 at 2.5 landing in the second warehouse
//   KB  bundle of 1 x G1 (cost 7.5, main) from 2 x G2 at 3.75 taken from the second warehouse
class GoodsMovementsTest : public DocumentsTest {
protected:
    static inline const QString CF = QStringLiteral("CF260316010001");
    static inline const QString KB = QStringLiteral("KB260317010001");

    void SetUp() override
    {
        DocumentsTest::SetUp();
        auto& d = db();
        // The split head takes 1 × G2 at cost 5 out of the main warehouse, and its part row puts 2
        // × G1 at 2.5 (5 in all) into the second warehouse, so one document yields rows for two
        // goods in two warehouses.
        d.execSql("insert into jxc_cfd (gl_djh,ck_sn,cf_cfrq,g_sn,cf_cbj,cf_sl,u_sn,a_name,cf_note) "
                  "values (?,?,'2026-03-16',?,5,1,?,'admin','拆')",
                  {CF, MainWh, G2, Handler});
        d.execSql("insert into jxc_cfsp (gl_djh,g_sn,cf_dj,cf_sl,cf_zje,ck_sn,a_name) values (?,?,2.5,2,5,?,'admin')",
                  {CF, G1, SecondWh});
        // The bundle runs the other way: 1 × G1 at 7.5 appears in the main warehouse, made from 2
        // × G2 at 3.75 taken out of the second.
        d.execSql("insert into jxc_kbd (gl_djh,ck_sn,kb_kbrq,g_sn,kb_cbj,kb_sl,u_sn,a_name,kb_note) "
                  "values (?,?,'2026-03-17',?,7.5,1,?,'admin','捆')",
                  {KB, MainWh, G1, Handler});
        d.execSql("insert into jxc_kbsp (gl_djh,g_sn,kb_dj,kb_sl,kb_zje,ck_sn,a_name) values (?,?,3.75,2,7.5,?,'admin')",
                  {KB, G2, SecondWh});
    }

    // Each row as "xh djh dnote|partner|in|out|price|amount|warehouse|handler|operator".
    QStringList rows(const SqlStatement& s)
    {
        QStringList out;
        for (const QVariantMap& r : db().selectRows(s.sql, s.params)) {
            // n prints "-" for a column the statement lacks, which is how the trade statement's
            // missing dj and zje show.
            auto n = [&](const char* f) {
                return r.contains(f) ? Money::fromVariant(r.value(f)).toString() : QStringLiteral("-");
            };
            // QString::arg with several strings takes at most nine, so a second call fills %10 and
            // %11 with the handler and operator.
            out << QStringLiteral("%1 %2 %3|%4|%5|%6|%7|%8|%9|%10|%11")
                       .arg(r.value("xh").toString(), r.value("djh").toString(), r.value("dnote").toString(),
                            r.value("ghskh").toString(), n("rksl"), n("cksl"), n("dj"), n("zje"),
                            r.value("ck_name").toString())
                       .arg(r.value("u_name").toString(), r.value("a_name").toString());
        }
        return out;
    }
    QStringList movements(const QString& goods, const DateRange& period = March, const QString& warehouse = {})
    {
        return rows(goodsMovementStatement({goods, period, warehouse}));
    }
};

TEST_F(GoodsMovementsTest, EveryDocumentKindGivesItsRowsInSourceOrder)
{
    // G1 has no rows 8, 9 or 12, since the gain, the split's reduced goods and the bundle's
    // component are all G2; the transfer gives row 5 out of the main warehouse and row 6 into the
    // second.
    EXPECT_EQ(movements(G1),
              (QStringList{
                  "1 " + CJ + " 进货入库|华纳唱片|10|0|8|80|主仓库|张三|admin",
                  "2 " + CT + " 退货出库|华纳唱片|0|3|10|30|主仓库|张三|admin",
                  "3 " + XS + " 销售出库|星光影院|0|3|15|45|主仓库|张三|admin",
                  "4 " + XT + " 退货入库|星光影院|1|0|15|15|主仓库|张三|admin",
                  "5 " + DB + " 从(主仓库)调拨到(二号仓)||0|2|0|0|主仓库|张三|admin",
                  "6 " + DB + " 从(主仓库)调拨到(二号仓)||2|0|0|0|二号仓|张三|admin",
                  "7 " + BS + " 报损:受潮||0|1|0|0|主仓库|张三|admin",
                  "10 " + CF + " 拆分增加||2|0|2.5|5|二号仓|张三|admin",
                  "11 " + KB + " 捆绑增加||1|0|7.5|7.5|主仓库|张三|admin",
              }));
    // The goods split and the components of the bundle, each in its own warehouse.
    EXPECT_EQ(movements(G2),
              (QStringList{
                  "1 " + CJ + " 进货入库|华纳唱片|2|0|5|10|主仓库|张三|admin",
                  "3 " + XS + " 销售出库|星光影院|0|1|9|0|主仓库|张三|admin",
                  "5 " + DB + " 从(主仓库)调拨到(二号仓)||0|3|0|0|主仓库|张三|admin",
                  "6 " + DB + " 从(主仓库)调拨到(二号仓)||3|0|0|0|二号仓|张三|admin",
                  "8 " + BY + " 报溢:盘盈||2|0|0|0|主仓库|张三|admin",
                  "9 " + CF + " 拆分减少||0|1|5|5|主仓库|张三|admin",
                  "12 " + KB + " 捆绑减少||0|2|3.75|7.5|二号仓|张三|admin",
              }));
}

TEST_F(GoodsMovementsTest, WarehouseChoiceKeepsTheRowsWhereTheQuantityMoved)
{
    struct Case {
        QString goods;
        QString warehouse;
        QStringList sources;   // xh of the rows listed
    };
    // With a warehouse chosen, a row stays only where its quantity moved: the transfer is out row
    // 5 in the main warehouse and in row 6 in the second, and the split lands G1 in the second as
    // row 10.
    const QList<Case> cases = {
        {G1, MainWh, {"1", "2", "3", "4", "5", "7", "11"}},   // the transfer's out row only
        {G1, SecondWh, {"6", "10"}},                           // its in row and the split part landing there
        {G2, MainWh, {"1", "3", "5", "8", "9"}},
        {G2, SecondWh, {"6", "12"}},                           // the bundle's component
    };
    for (const Case& c : cases) {
        QStringList sources;
        for (const QString& r : movements(c.goods, March, c.warehouse))
            sources << r.section(' ', 0, 0);
        EXPECT_EQ(sources, c.sources) << c.goods.toStdString() << " in " << c.warehouse.toStdString();
    }
}

TEST_F(GoodsMovementsTest, PeriodIncludesBothEnds)
{
    // BS 03-10, DB 03-11, CT 03-14, CJ/XS/XT 03-15, CF 03-16.
    struct Case {
        DateRange period;
        QStringList numbers;
    };
    // Both ends count. In 03-11..03-14 the CT of 03-14 comes before the DB of 03-11, because rows
    // follow source number (2 before 5 and 6), not date. April holds no document and gives
    // nothing.
    const QList<Case> cases = {
        {{QDate(2026, 3, 11), QDate(2026, 3, 14)}, {CT, DB, DB}},
        {{QDate(2026, 3, 15), QDate(2026, 3, 15)}, {CJ, XS, XT}},
        {{QDate(2026, 3, 16), QDate(2026, 3, 16)}, {CF}},
        {{QDate(2026, 4, 1), QDate(2026, 4, 30)}, {}},
    };
    for (const Case& c : cases) {
        QStringList numbers;
        for (const QString& r : movements(G1, c.period))
            numbers << r.section(' ', 1, 1);
        EXPECT_EQ(numbers, c.numbers) << c.period.fromText().toStdString();
    }
}

TEST_F(GoodsMovementsTest, TwoEqualLinesOfOneDocumentAreTwoRowsAndBothCount)
{
    // Adds a second XS line identical to the first.
    saleLine(XS, G1, Money(15), Money(3));   // the same goods, quantity, price and amount again
    const SqlStatement s = goodsMovementStatement({G1, March, {}});
    const QStringList listed = rows(s);
    // Identical lines stay separate rows rather than merging, so the totals see both.
    EXPECT_EQ(listed.count("3 " + XS + " 销售出库|星光影院|0|3|15|45|主仓库|张三|admin"), 2);
    const QueryTotals t = readTotals(db(), s, {"cksl", "rksl"});
    // Ten rows are the nine of G1 plus the added line; cksl sums 3+3+3+2+1 = 12 and rksl
    // 10+1+2+2+1 = 16, which includes the split's 2 and the bundle's 1.
    EXPECT_EQ(t.rows, 10);
    EXPECT_EQ(t.sum("cksl"), Money(3 + 3 + 3 + 2 + 1));   // CT, both XS lines, the transfer out, the loss
    EXPECT_EQ(t.sum("rksl"), Money(10 + 1 + 2 + 2 + 1));
}

TEST_F(GoodsMovementsTest, MissingNoteKeepsTheDescriptionAndMissingHandlerDropsTheDocument)
{
    // A null note still leaves the description's prefix, giving 报损: and 报溢: with nothing after.
    db().execSql("update jxc_bsd set bs_note=null");
    db().execSql("update jxc_byd set by_note=null");
    EXPECT_TRUE(movements(G1).contains("7 " + BS + " 报损:||0|1|0|0|主仓库|张三|admin"));
    EXPECT_TRUE(movements(G2).contains("8 " + BY + " 报溢:||2|0|0|0|主仓库|张三|admin"));

    // The sources join the handler: a document whose handler row is gone is not listed.
    db().execSql("update jxc_lsxsd set u_sn='999999'");
    for (const QString& r : movements(G1))
        EXPECT_FALSE(r.contains(XS)) << r.toStdString();
}

TEST_F(GoodsMovementsTest, TradeMovementsAreTheFourPartnerKindsWithoutPrices)
{
    // Trade movements keep only the purchase, purchase return, sale and sale return rows, and they
    // carry no price or amount columns.
    const SqlStatement s = tradeMovementStatement({G1, March, {}});
    EXPECT_EQ(rows(s), (QStringList{
                           "1 " + CJ + " 进货入库|华纳唱片|10|0|-|-|主仓库|张三|admin",
                           "2 " + CT + " 退货出库|华纳唱片|0|3|-|-|主仓库|张三|admin",
                           "3 " + XS + " 销售出库|星光影院|0|3|-|-|主仓库|张三|admin",
                           "4 " + XT + " 退货入库|星光影院|1|0|-|-|主仓库|张三|admin",
                       }));
    // All four trade documents sit in the main warehouse, so the second warehouse gives nothing.
    EXPECT_TRUE(rows(tradeMovementStatement({G1, March, SecondWh})).isEmpty());
}

TEST_F(GoodsMovementsTest, StockRowsListEveryWarehouseHoldingARowInCodeOrder)
{
    // A stock row with zero quantity still lists its warehouse.
    db().execSql("insert into jxc_kcsp (kc_sl,kc_cbj,kc_xssl,g_sn,ck_sn) values (0,8,0,?,?)", {G1, SecondWh});
    const SqlStatement s = goodsStockStatement(G1);
    QStringList listed;
    for (const QVariantMap& r : db().selectRows(s.sql, s.params))
        listed << r.value("ck_name").toString() + "=" + Money::fromVariant(r.value("kc_sl")).toString() + " " +
                      r.value("g_name").toString() + " " + r.value("dw_name").toString();
    // Warehouses come in code order, each with the goods' name and unit.
    EXPECT_EQ(listed, (QStringList{"主仓库=20 测试影碟 张", "二号仓=0 测试影碟 张"}));
    // G2 has movements but no stock row here, and it lists nothing, because the listing reads
    // stock rows, not movements.
    EXPECT_TRUE(db().selectRows(goodsStockStatement(G2).sql, goodsStockStatement(G2).params).isEmpty());
}
