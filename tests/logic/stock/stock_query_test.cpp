/*
 * Tests the stock query statements and the reorder-reference helpers against the trade fixture's
 * database. SetUp puts every fixture goods into class 1001001 with minimum 0 and the fixture
 * supplier. Tests then add goods and stock rows with addGoods and stock. The codes and row helpers
 * run a built SqlStatement and read back goods codes, or the money columns of one goods. The tests
 * cover the stock list and lookup, the advanced search, period movement sums, the catalogue,
 * warehouse average cost, the alarm probe and, in ReorderRefsTest, reference entries and the
 * searches of their add dialog.
 */
#include "logic/stock/reorder_refs.h"
#include "logic/stock/stock_query.h"
#include "tradefixture.h"

#include <QStringList>

namespace {

// Holds the five money columns that row() reads by column name, kept as Money so they compare
// exactly.
struct Row {
    QString g_sn;
    Money kcsl, xssl, cbjj, kczje, xszje;
};

} // namespace

class StockQueryTest : public TradeTest {
protected:
    void SetUp() override
    {
        TradeTest::SetUp();
        // Fixture goods thus match the class and supplier filters, and a minimum of 0 keeps them
        // off the alarm until a test raises it.
        db().execSql("update jxc_goods set gc_sn='1001001',g_zdkc=0,ghs_sn=?", {Supplier});
    }

    // Inserts a goods with g_sj fixed at 10, which the list cases check as xszje = kcsl × 10. The
    // short code is "JM" plus the goods code, and the disabled flag goes through bitValue.
    void addGoods(const QString& sn, const QString& name, const QString& cls, Money jj, Money kc = Money(),
                  int zdkc = 0, bool disabled = false, const QVariant& supplier = QStringLiteral("100001"))
    {
        db().execSql("insert into jxc_goods (g_sn,g_name,g_jm,gc_sn,g_jj,g_sj,g_kc,g_zdkc,g_jy,ghs_sn) "
                     "values (?,?,?,?,?,10,?,?,?,?)",
                     {sn, name, "JM" + sn, cls, jj.toVariant(), kc.toVariant(), zdkc, bitValue(disabled), supplier});
    }
    void stock(const QString& wh, const QString& g, Money qty, Money cost, Money sold = Money())
    {
        db().execSql("insert into jxc_kcsp (kc_sl,kc_cbj,kc_xssl,g_sn,ck_sn) values (?,?,?,?,?)",
                     {qty.toVariant(), cost.toVariant(), sold.toVariant(), g, wh});
    }
    // Dereferences the parse result unchecked, so only valid literals may be passed.
    static Money m(const char* text) { return *Money::parse(QString::fromLatin1(text)); }

    QList<QVariantMap> rows(const SqlStatement& s) { return db().selectRows(s.sql, s.params); }
    QStringList codes(const SqlStatement& s)
    {
        QStringList out;
        for (const QVariantMap& r : rows(s))
            out << r.value("g_sn").toString();
        return out;
    }
    // Returns the first matching row. A missing goods records a test failure and returns an empty
    // Row, so the calling expectations fail instead of crashing.
    Row row(const SqlStatement& s, const QString& g)
    {
        for (const QVariantMap& r : rows(s))
            if (r.value("g_sn").toString() == g)
                return {g,
                        Money::fromVariant(r.value("kcsl")),
                        Money::fromVariant(r.value("xssl")),
                        Money::fromVariant(r.value("cbjj")),
                        Money::fromVariant(r.value("kczje")),
                        Money::fromVariant(r.value("xszje"))};
        ADD_FAILURE() << "no row for " << g.toStdString();
        return {};
    }
};

TEST_F(StockQueryTest, AllWarehousesWeighTheCostsByQuantity)
{
    struct Case {
        const char* name;
        QList<QPair<Money, Money>> rows; // quantity @ cost, first main, then second warehouse
        Money kcsl, cbjj, kczje;
    };
    // Costs are weighted by quantity: 10 × 2 + 30 × 3 = 110 over 40 gives 2.75. 2.7445 is expected
    // as 2.75 while 2.7444 gives 2.74. When the quantities sum to 0 or below, the cost falls back
    // to the goods' g_jj of 7, and the amount is 7 × quantity, so -2 gives -14.
    const QList<Case> cases = {
        {"10 @ 2.00 + 30 @ 3.00", {{10, 2}, {30, 3}}, 40, m("2.75"), 110},
        {"a cost whose third decimal is 4 and then 5 rounds up", {{1, m("2.7445")}}, 1, m("2.75"), m("2.75")},
        {"below the half stays down", {{1, m("2.7444")}}, 1, m("2.74"), m("2.74")},
        {"rows summing to 0 take the preset price", {{5, 4}, {-5, 6}}, 0, 7, 0},
        {"negative stock takes the preset price", {{-3, 4}, {1, 2}}, -2, 7, -14},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The same goods is deleted and added again per case, so stock rows from an earlier case
        // don't enter its sums.
        db().execSql("delete from jxc_goods where g_sn='20000001'");
        db().execSql("delete from jxc_kcsp where g_sn='20000001'");
        addGoods("20000001", "均价测试", "1001001", 7);
        for (int i = 0; i < c.rows.size(); ++i)
            stock(i == 0 ? MainWh : SecondWh, "20000001", c.rows[i].first, c.rows[i].second, 1);
        const Row r = row(stockListStatement({}), "20000001");
        EXPECT_EQ(r.kcsl, c.kcsl);
        EXPECT_EQ(r.cbjj, c.cbjj);
        EXPECT_EQ(r.kczje, c.kczje);
        EXPECT_EQ(r.xszje, c.kcsl * Money(10));
        EXPECT_EQ(r.xssl, Money(int(c.rows.size())));
    }
}

TEST_F(StockQueryTest, OneWarehouseShowsItsOwnRowAsStored)
{
    addGoods("20000001", "单仓", "1001001", 7);
    // A single warehouse shows its stored cost unrounded, and the amount is 10 × 2.7445 = 27.445.
    stock(MainWh, "20000001", 10, m("2.7445"), 4);
    stock(SecondWh, "20000001", 30, 3);
    StockListCriteria c;
    c.warehouse = MainWh;
    const Row r = row(stockListStatement(c), "20000001");
    EXPECT_EQ(r.kcsl, Money(10));
    EXPECT_EQ(r.xssl, Money(4));
    EXPECT_EQ(r.cbjj, m("2.7445"));
    EXPECT_EQ(r.kczje, m("27.445"));
    // A goods without a row in the warehouse is not listed there.
    c.warehouse = SecondWh;
    EXPECT_EQ(codes(stockListStatement(c)), QStringList{"20000001"});
}

TEST_F(StockQueryTest, ListConditions)
{
    addGoods("20000001", "零库存", "1001002", 1);
    addGoods("20000002", "负库存", "1001002", 1);
    addGoods("20000003", "禁用", "1001002", 1, {}, 0, true);
    addGoods("20000004", "别类", "1100100", 1);
    addGoods("20000005", "无库存行", "1001002", 1);
    addGoods("20000006", "无类别", "", 1);
    stock(MainWh, "20000001", 0, 1);
    stock(MainWh, "20000002", -2, 1);
    stock(MainWh, "20000003", 1, 1);
    stock(MainWh, "20000004", 1, 1);
    stock(MainWh, "20000006", 1, 1);
    stock(MainWh, "00000000", 1, 1);
    // After this, 20000006 has a NULL class and is left out of the default case. 20000005 has no
    // stock row and the 00000000 row has no goods, so neither is ever listed.
    db().execSql("update jxc_goods set gc_sn=NULL where g_sn='20000006'");

    struct Case {
        const char* name;
        StockListCriteria c;
        QStringList expected;
    };
    // Classes match by prefix, so 1001 takes 1001001 and 1001002 but not 1100100. hideZero drops
    // only the 0 row and keeps -2. Disabled 20000003 appears only with showDisabled. Each case
    // runs through both the list and the lookup statements, which must agree.
    const QList<Case> cases = {
        {"every goods with stock rows and a class", {}, {G1, "20000001", "20000002", "20000004"}},
        {"class code as a prefix", {.classCode = "1001"}, {G1, "20000001", "20000002"}},
        {"a deeper class", {.classCode = "1001002"}, {"20000001", "20000002"}},
        {"zero hidden, negative kept", {.hideZero = true}, {G1, "20000002", "20000004"}},
        {"disabled shown when asked", {.classCode = "1001002", .showDisabled = true}, {"20000001", "20000002", "20000003"}},
        {"key in the name", {.key = "负库"}, {"20000002"}},
        {"key in the short code, case ignored", {.key = "jm20000004"}, {"20000004"}},
        {"a typed wildcard is literal", {.key = "%"}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(codes(stockListStatement(c.c)), c.expected);
        EXPECT_EQ(codes(stockLookupStatement(c.c)), c.expected);
    }
}

TEST_F(StockQueryTest, AdvancedSearchBySupplierAndLevel)
{
    addGoods("20000001", "他家", "1001001", 7, {}, 0, false, "200001");
    addGoods("20000002", "无供货商", "1001001", 7, {}, 0, false, QVariant());
    addGoods("20000003", "零和", "1001001", 7, {}, 0, true, "");
    addGoods("20000004", "负数", "1001001", 7);
    stock(MainWh, "20000001", 5, 2);
    stock(SecondWh, "20000001", 5, 4);
    stock(MainWh, "20000002", 5, 2);
    stock(MainWh, "20000003", 5, 4);
    stock(SecondWh, "20000003", -5, 6);
    stock(MainWh, "20000004", -4, 3);
    // Totals: 20000001 10, 20000003 0, 20000004 -2.
    stock(SecondWh, "20000004", 2, 2);

    struct Case {
        const char* name;
        StockSearchCriteria c;
        QStringList expected;
    };
    // The search keeps disabled 20000003, whose supplier is an empty string, but drops 20000002
    // with a NULL supplier. ">= 10" keeps G1 at 20 and 20000001 at 10. "<>" drops 20000003, whose
    // rows sum to 0. "<" is ignored, so the main-warehouse case lists every goods with a main row.
    const QList<Case> cases = {
        {"no supplier: every goods with a supplier code, disabled too", {}, {G1, "20000001", "20000003", "20000004"}},
        {"supplier code as a prefix", {.supplierCode = "2000"}, {"20000001"}},
        {"one warehouse", {.warehouse = SecondWh}, {"20000001", "20000003", "20000004"}},
        {"stock level", {.compare = ">=", .quantity = 10}, {G1, "20000001"}},
        {"an operator outside the list is no condition", {.warehouse = MainWh, .compare = "<"}, {G1, "20000001", "20000003", "20000004"}},
        {"unequal", {.compare = "<>"}, {G1, "20000001", "20000004"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(codes(stockSearchStatement(c.c)), c.expected);
    }
    const SqlStatement all = stockSearchStatement({});
    // (5 × 2 + 5 × 4) / 10 = 3.
    EXPECT_EQ(row(all, "20000001").cbjj, Money(3));
    EXPECT_EQ(row(all, "20000003").cbjj, Money());        // sums to 0: no cost
    EXPECT_EQ(row(all, "20000004").cbjj, Money(4));       // (-12 + 4) / -2
    EXPECT_EQ(row(all, "20000004").kczje, Money(-8));
}

TEST_F(StockQueryTest, MovementSumsTheDocumentsOfThePeriod)
{
    addGoods("20000001", "无库存行", "1001001", 1);
    addGoods("20000002", "禁用", "1001001", 1, {}, 0, true);
    db().execSql("insert into jxc_jhd (j_sn,j_jhrq) values ('J1','2026-03-01'),('J2','2026-03-15'),"
                 "('J3','2026-02-28'),('J4','2026-03-16')");
    db().execSql("insert into jxc_thd (gl_djh,th_thrq) values ('T1','2026-03-10')");
    // A sale at 18:20 on the end date still counts, so the period covers the whole last day.
    db().execSql("insert into jxc_lsxsd (gl_djh,ls_xsrq) values ('S1','2026-03-15 18:20:00')");
    db().execSql("insert into jxc_xsthd (gl_djh,th_xsrq) values ('R1','2026-03-02')");
    // The sums below show these as price then quantity: J1 2 × 10 = 20 and J2 3 × 5 = 15 give jhsl
    // 15 and jhje 35.
    receiptLine("J1", G1, 2, 10);
    receiptLine("J2", G1, 3, 5);
    receiptLine("J3", G1, 9, 1);                 // before the period
    receiptLine("J4", G1, 9, 1);                 // after the period
    receiptLine("OPEN", G1, 9, 1);               // an unsaved document: no header
    receiptLine("J1", "20000001", 1, 4);
    receiptLine("J1", "20000002", 1, 4);
    purchaseReturnLine("T1", G1, 2, 3);
    saleLine("S1", G1, 15, 6);
    customerReturnLine("R1", G1, 15, 1);

    const SqlStatement s = stockMovementStatement({QDate(2026, 3, 1), QDate(2026, 3, 15)}, {});
    const QList<QVariantMap> r = rows(s);
    // Disabled 20000002 is left out, and G2 is listed although it has no movement.
    ASSERT_EQ(codes(s), (QStringList{G1, G2, "20000001"}));
    const QVariantMap& g1 = r[0];
    const auto f = [&](const char* field) { return Money::fromVariant(g1.value(field)); };
    EXPECT_EQ(f("g_kc"), Money(20));
    EXPECT_EQ(f("jhsl"), Money(15));
    EXPECT_EQ(f("jhje"), Money(35));
    EXPECT_EQ(f("thsl"), Money(3));
    EXPECT_EQ(f("thje"), Money(6));
    // Net purchases are receipts less returns: 15 - 3 = 12 and 35 - 6 = 29.
    EXPECT_EQ(f("zjhsl"), Money(12));
    EXPECT_EQ(f("zjhje"), Money(29));
    EXPECT_EQ(f("xssl"), Money(6));
    EXPECT_EQ(f("xsje"), Money(90));
    EXPECT_EQ(f("xsthsl"), Money(1));
    EXPECT_EQ(f("xsthje"), Money(15));
    // Net sales are sales less customer returns: 6 - 1 = 5 and 90 - 15 = 75.
    EXPECT_EQ(f("zxssl"), Money(5));
    EXPECT_EQ(f("zxsje"), Money(75));
    EXPECT_EQ(Money::fromVariant(r[1].value("jhsl")), Money());     // no movement: zeros
    EXPECT_EQ(Money::fromVariant(r[2].value("jhsl")), Money(4));

    EXPECT_EQ(codes(stockMovementStatement({QDate(2026, 3, 1), QDate(2026, 3, 15)}, "唱片")), QStringList{G2});
    // readTotals counts the statement's rows and sums the named columns: jhje 35 + 0 + 4 = 39.
    const QueryTotals t = readTotals(db(), s, {"jhje", "zxsje"});
    EXPECT_EQ(t.rows, 3);
    EXPECT_EQ(t.sum("jhje"), Money(39));
}

TEST_F(StockQueryTest, CatalogueAndAverageCostAndAlarm)
{
    db().execSql("insert into jxc_goodsclass (gc_sn,gc_name,gc_pid,gc_cid) values ('1001001','影碟',1,2)");
    addGoods("20000002", "禁用", "1001001", 1, {}, 0, true);
    EXPECT_EQ(codes(goodsCatalogueStatement(false)), (QStringList{G1, G2}));
    // Passing true adds the disabled goods.
    EXPECT_EQ(codes(goodsCatalogueStatement(true)), (QStringList{G1, G2, "20000002"}));
    EXPECT_EQ(rows(goodsCatalogueStatement(false))[0].value("gc_name").toString(), "影碟");

    stock(SecondWh, G1, 3, 5);
    // Only the second-warehouse row changes. The call returns false when the goods has no row in
    // that warehouse.
    EXPECT_TRUE(setWarehouseAverageCost(db(), G1, SecondWh, m("6.5")));
    EXPECT_EQ(stockCost(SecondWh, G1), m("6.5"));
    EXPECT_EQ(stockCost(MainWh, G1), Money(8));
    EXPECT_FALSE(setWarehouseAverageCost(db(), G2, SecondWh, 1));

    // An empty string means no goods is below its minimum. With minimum 30, G1 at 20 is returned.
    EXPECT_EQ(firstAlarmGoods(db()), "");
    db().execSql("update jxc_goods set g_zdkc=30 where g_sn in (?,?)", {G1, "20000002"});
    EXPECT_EQ(firstAlarmGoods(db()), G1);
}

class ReorderRefsTest : public StockQueryTest {};

TEST_F(ReorderRefsTest, OneEntryPerGoodsAndList)
{
    EXPECT_FALSE(referenceQuantity(db(), G1, PurchaseRefFlag).has_value());
    EXPECT_EQ(goodsSupplierName(db(), G1), "普通供货商");
    // Entries are keyed by goods and flag. A second put for the same pair updates the quantity to
    // 8 and reports Updated, while the return flag adds its own entry.
    EXPECT_EQ(putReference(db(), {G1, PurchaseRefFlag, 5, "普通供货商", Today}), ReferenceWrite::Added);
    EXPECT_EQ(putReference(db(), {G1, PurchaseRefFlag, 8, "别家", QDate(2026, 4, 1)}), ReferenceWrite::Updated);
    EXPECT_EQ(putReference(db(), {G1, ReturnRefFlag, 2, "普通供货商", Today}), ReferenceWrite::Added);
    EXPECT_EQ(count("jxc_ckjth", "g_sn=? and jt_flag='j'", {G1}), 1);
    EXPECT_EQ(*referenceQuantity(db(), G1, PurchaseRefFlag), Money(8));
    // The update changed only the quantity. Supplier name and date keep the values from the first
    // put.
    EXPECT_EQ(scalar("select ghs_name||' '||jt_rq from jxc_ckjth where jt_flag='j'"), "普通供货商 2026-03-15");
    EXPECT_TRUE(setReferenceQuantity(db(), G1, ReturnRefFlag, 0));
    EXPECT_EQ(*referenceQuantity(db(), G1, ReturnRefFlag), Money());
    // No return entry exists for G2, so nothing is set.
    EXPECT_FALSE(setReferenceQuantity(db(), G2, ReturnRefFlag, 1));

    // The list shows the entries of its flag with their goods; a goods gone from the
    // catalogue hides its entries.
    putReference(db(), {G2, PurchaseRefFlag, 1, "", Today});
    EXPECT_EQ(codes(referenceListStatement(PurchaseRefFlag)), (QStringList{G1, G2}));
    db().execSql("delete from jxc_goods where g_sn=?", {G1});
    EXPECT_EQ(codes(referenceListStatement(PurchaseRefFlag)), QStringList{G2});
    EXPECT_TRUE(codes(referenceListStatement(ReturnRefFlag)).isEmpty());
    // Deletes by row id. G1's two entries stay in the table although its goods row is gone.
    deleteReference(db(), db().queryValue("select id from jxc_ckjth where g_sn=?", {G2}).toLongLong());
    EXPECT_EQ(count("jxc_ckjth"), 2);
}

TEST_F(ReorderRefsTest, SearchesOfTheAddDialog)
{
    addGoods("20000001", "退平", "1001001", 1, 5);
    addGoods("20000002", "负库存", "1001001", 1, -3);
    addGoods("20000003", "别类", "1100100", 1, 50);
    addGoods("20000004", "报警", "1001001", 1, 1, 5, false, "200001");
    db().execSql("insert into jxc_ghsxx (ghs_sn,ghs_name,ghs_jm,ghs_default,ghs_forbid) values ('200001','华影','HY',0,0)");
    db().execSql("insert into jxc_lsxsd (gl_djh,ls_xsrq) values ('S1','2026-03-10'),('S0','2026-02-10')");
    db().execSql("insert into jxc_xsthd (gl_djh,th_xsrq) values ('R1','2026-03-11')");
    saleLine("S1", G1, 15, 4);
    saleLine("S1", "20000001", 15, 5);
    customerReturnLine("R1", "20000001", 15, 5);
    saleLine("S1", "20000002", 15, 1);
    customerReturnLine("R1", "20000002", 15, 2);
    saleLine("S1", "20000003", 15, 9);
    saleLine("S0", "20000004", 15, 9);
    // Second-warehouse rows with sold 3 give G1, 20000001 and 20000004 stock rows for the by-goods
    // search.
    for (const QString& g : {G1, QStringLiteral("20000001"), QStringLiteral("20000004")})
        stock(SecondWh, g, 1, 1, 3);

    const DateRange march{QDate(2026, 3, 1), QDate(2026, 3, 15)};
    struct Case {
        const char* name;
        SqlStatement s;
        QStringList expected;
    };
    // 20000001, whose March sale is cancelled by an equal return, and 20000004, sold only in
    // February, appear in no condition case. 20000002 qualifies through stock of -3 despite net
    // sales of -1. With 4, G1's 4 is not more than 4, and G1 comes back with the stock bound of 25
    // because 20 is below it. 20000004 is found by "hy" through 华影's short code HY.
    const QList<Case> cases = {
        {"both numbers 0: positive net sales, or negative stock with sales",
         referenceConditionStatement(march, {}, 0, 0), {G1, "20000002", "20000003"}},
        {"sold more than 4, or negative stock", referenceConditionStatement(march, {}, 4, 0), {"20000002", "20000003"}},
        {"or stock below 25", referenceConditionStatement(march, {}, 4, 25), {G1, "20000002", "20000003"}},
        {"class prefix", referenceConditionStatement(march, "1001", 0, 0), {G1, "20000002"}},
        {"no sales in the period: never", referenceConditionStatement(march, {}, -100, 1000),
         {G1, "20000002", "20000003"}},
        {"by goods: only goods with stock rows", referenceGoodsStatement({}, false), {G1, "20000001", "20000004"}},
        {"by goods key", referenceGoodsStatement("退平", false), {"20000001"}},
        {"alarm only ignores the key", referenceGoodsStatement("退平", true), {"20000004"}},
        {"by supplier short code", referenceSupplierStatement("hy"), {"20000004"}},
        {"by supplier name", referenceSupplierStatement("普通"), {G1, "20000001"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(codes(c.s), c.expected);
    }
    // Matches the sold 3 given to G1's second-warehouse row.
    EXPECT_EQ(row(referenceGoodsStatement({}, false), G1).xssl, Money(3));
    // Net March sales of 20000002: 1 sold less 2 returned.
    EXPECT_EQ(row(referenceConditionStatement(march, {}, 0, 0), "20000002").xssl, Money(-1));
}
