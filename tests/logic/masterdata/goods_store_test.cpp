/*
 * Exercises the goods store against the shared test database: adding goods with or without opening
 * stock, modifying them, conflict checks, bulk discount, class and forbidden changes, in-use
 * checks, deletion and label rows. The fixture seeds a small class tree and a second warehouse.
 * Its helpers build a standard entry and read single columns back as text, so each test compares
 * stored values column by column. Opening-stock tests read the stock row, the goods total and the
 * per-warehouse month row, checking that all three move together or, on failure, not at all.
 */
#include "logic/core/appstate.h"
#include "logic/core/pinyin.h"
#include "logic/masterdata/goods_store.h"
#include "testdb.h"

namespace {

// Parses a decimal literal into Money; value() assumes the text is valid, which every literal in
// this file is.
Money m(const char* text)
{
    return Money::parse(QString::fromLatin1(text)).value();
}

// Fixture over DbTest whose SetUp adds classes and a warehouse before each test.
class GoodsStoreTest : public DbTest {
protected:
    void SetUp() override
    {
        // The base SetUp must run first to provide the database the inserts below write to.
        DbTest::SetUp();
        // Two classes under the root, one below the first, and a second warehouse.
        addClass(2, 1, "1000", "影碟");
        // Class 3, code 1000100, sits under class 2, code 1000, so a prefix match on 1000 finds
        // both; class 4, code 1001, is a sibling that must not match.
        addClass(3, 2, "1000100", "故事片");
        addClass(4, 1, "1001", "唱片");
        // The second warehouse, 100002, lets opening-stock tests show that only the chosen
        // warehouse's rows change.
        db().execSql("insert into jxc_ckxx (ck_sn,ck_name,ck_default,ck_pos) values ('100002','二号仓库',0,0)");
    }
    void addClass(int cid, int pid, const QString& sn, const QString& name)
    {
        // Stores the class with the pinyin initials of its name, as the class rows in the goods
        // tests need.
        db().execSql("insert into jxc_goodsclass (gc_cid,gc_pid,gc_sn,gc_name,gc_jm) values (?,?,?,?,?)",
                     {cid, pid, sn, name, getPinyinInitials(name)});
    }
    // Builds a full entry in class 3 with purchase price 12, sale price 20 and unit 张; tests
    // override only the fields they check.
    static GoodsEntry entry(const QString& sn, const QString& name, int cid = 3, const QString& classSn = "1000100")
    {
        GoodsEntry e;
        e.sn = sn;
        e.name = name;
        e.classCid = cid;
        e.classSn = classSn;
        e.unit = "张";
        e.purchasePrice = m("12");
        e.salePrice = m("20");
        e.periodStart = "2026-03-15 00:00:00";
        e.periodEnd = "2026-03-15 23:59:00";
        return e;
    }
    QString goods(const QString& sn, const QString& column)
    {
        // Reads one column of a goods row through scalar as text, so numbers compare in their text
        // form.
        return scalar("select " + column + " from jxc_goods where g_sn=?", {sn});
    }
    QString monthly(const QString& warehouse, const QString& column)
    {
        // Reads a column of the one month row these tests use, for the given warehouse.
        return scalar("select " + column + " from jxc_kcjs where js_rq='2026-03' and ck_sn=?", {warehouse});
    }
};

} // namespace

TEST_F(GoodsStoreTest, AddAndModifyWriteTheirOwnColumns)
{
    GoodsEntry a = entry("30000001", "红高粱");
    a.performer = "巩俐";
    a.director = "张艺谋";
    a.remark = "珍藏版";
    a.barcode = "6901234567892";
    a.minimumStock = 3;
    a.discount = m("0.9");
    a.special = false;       // typed special prices stay in the add
    a.specialPrice = m("9");
    a.memberPrice = m("8");
    a.specialPeriod = true;
    a.gift = true;
    a.giftPoints = m("150");
    a.forbidden = true;
    // Adds with opening quantity 2 in warehouse 100001; the add must report no conflict before the
    // modify can be judged.
    ASSERT_EQ(addGoods(db(), a, {m("2"), "100001"}, false).conflict, GoodsConflict::None);

    // Values the modify must not touch, and flags it must reset.
    db().execSql("update jxc_goods set g_scjj=15,g_cbj=14,g_pjjj=13,g_cgpl=4,g_xspl=5,ghs_sn='100009',"
                 "g_dxdz=-1,g_updatepos='pos',g_sccs='厂商' where g_sn='30000001'");
    // The raw update above writes columns that the entry does not carry, so the table below can
    // show which of them the modify leaves alone. This snapshot proves the add stored stock 2.
    const QString addedRow = scalar("select g_sn||'|'||g_kc from jxc_goods where g_sn='30000001'");

    // The modifying entry has a different number and class 4: the class must be taken, but the
    // number must be ignored.
    GoodsEntry b = entry("99999999", "红高粱修复版", 4, "1001");
    b.performer = "姜文";
    b.director = "";
    b.unit = "盒";
    b.minimumStock = 5;
    b.purchasePrice = m("10.5");
    b.salePrice = m("18.8");
    b.discount = m("1");
    b.special = false;
    b.specialPrice = m("9");
    b.memberPrice = m("8");
    b.periodStart = "2026-04-01 08:30:00";
    b.periodEnd = "2026-04-30 22:00:00";
    b.forbidden = false;
    // modifyGoods addresses the row by its id, not by its number.
    const qint64 id = scalar("select id from jxc_goods where g_sn='30000001'").toLongLong();
    modifyGoods(db(), id, b);

    struct Case {
        const char* column;
        const char* afterModify;
    };
    // After the add the row held the first entry; these are the values after the modify.
    const Case cases[] = {
        {"g_sn", "30000001"},                      // the number is never rewritten
        {"g_name", "红高粱修复版"},
        {"g_jm", "HGLXFB"},
        {"gc_cid", "4"},
        {"gc_sn", "1001"},
        {"gg_name", "姜文"},
        {"gg_jm", "JW"},
        {"color_name", ""},
        {"color_jm", ""},
        {"dw_name", "盒"},
        {"g_jj", "10.5"},
        {"g_sj", "18.8"},
        {"g_zdkc", "5"},
        {"g_dzll", "1"},
        {"g_tjsp", "0"},
        {"g_tj", "0"},                           // not a special: the modify stores 0
        {"g_hyj", "0"},
        {"g_ks", "2026-04-01 08:30:00"},
        {"g_js", "2026-04-30 22:00:00"},
        {"g_dxdz", "0"},                           // reset
        {"g_updatepos", ""},
        {"g_sccs", ""},
        {"g_jy", "-1"},                            // never written by the modify
        {"g_kc", "2"},                           // stock, purchase-derived prices and counters stay
        {"g_scjj", "15"},
        {"g_cbj", "14"},
        {"g_pjjj", "13"},
        {"g_cgpl", "4"},
        {"g_xspl", "5"},
        {"ghs_sn", "100009"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(goods("30000001", c.column), QString::fromUtf8(c.afterModify)) << c.column;
    EXPECT_EQ(addedRow, "30000001|2.0");
}

TEST_F(GoodsStoreTest, AddFillsDerivedColumnsFromTheEntry)
{
    GoodsEntry a = entry("30000001", "红高粱");
    a.performer = "巩俐";
    a.director = "张艺谋";
    a.special = false;
    a.specialPrice = m("9");
    a.memberPrice = m("8");
    a.gift = true;
    a.giftPoints = m("150");
    a.forbidden = true;
    // Opening quantity 0 makes the add skip all stock bookkeeping.
    ASSERT_EQ(addGoods(db(), a, {m("0"), "100001"}, false).conflict, GoodsConflict::None);
    struct Case {
        const char* column;
        const char* value;
    };
    // Besides the typed fields, the add derives the initials of the name, performer and director.
    // It copies the purchase price into the three derived price columns and zeroes the counters.
    // It sets the default supplier 100001 and a discount of 1, and stores the special and member
    // prices as typed although the goods is not a special. The true flags, forbidden and gift, are
    // stored as -1.
    const Case cases[] = {
        {"g_jm", "HGL"},    {"gg_jm", "GL"},    {"color_jm", "ZYM"},   {"g_scjj", "12"}, {"g_cbj", "12"},
        {"g_pjjj", "12"}, {"g_cgpl", "0"},    {"g_xspl", "0"},       {"ghs_sn", "100001"}, {"g_kc", "0"},
        {"g_tjsp", "0"},    {"g_tj", "9"},    {"g_hyj", "8"},      {"g_jy", "-1"},     {"g_iszp", "-1"},
        {"g_zpjf", "150"}, {"g_dxdz", "0"},   {"g_updatepos", ""},   {"g_sccs", ""},     {"g_dzll", "1"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(goods("30000001", c.column), QString::fromUtf8(c.value)) << c.column;
    // Quantity 0: no stock row, no month total, no saved-list row.
    EXPECT_EQ(count("jxc_kcsp"), 0);
    EXPECT_EQ(count("jxc_goodstmp"), 0);
}

TEST_F(GoodsStoreTest, OpeningStockGoesIntoStockRowGoodsTotalAndThisMonth)
{
    // This month's rows exist (the main window makes them at every activation).
    db().execSql("insert into jxc_kcjs (js_rq,js_sl,js_zje,ck_sn,js_xssl,js_xsje,js_cgsl,js_cgje,js_xslr,js_xscb) "
                 "values ('2026-03',4,40,'100001',0,0,1,10,0,0),('2026-03',0,0,'100002',0,0,0,0,0,0)");
    GoodsEntry a = entry("30000001", "红高粱");
    // Opening quantity 2.5 goes into warehouse 100002; with the last argument true, the result
    // reports openingStock and the goods also lands in jxc_goodstmp.
    const GoodsAddResult r = addGoods(db(), a, {m("2.5"), "100002"}, true);
    EXPECT_TRUE(r.openingStock);
    EXPECT_EQ(scalar("select kc_sl||'|'||kc_cbj||'|'||kc_xssl||'|'||ck_sn from jxc_kcsp where g_sn='30000001'"),
              "2.5|12.0|0.0|100002");
    EXPECT_EQ(goods("30000001", "g_kc"), "2.5");
    // The 100002 month row gains 2.5 in quantity and purchase quantity, and 2.5 × 12 = 30 in both
    // amounts, while the 100001 row keeps its seeded values.
    EXPECT_EQ(monthly("100002", "js_sl||'|'||js_cgsl||'|'||js_zje||'|'||js_cgje"), "2.5|2.5|30.0|30.0");
    EXPECT_EQ(monthly("100001", "js_sl||'|'||js_cgsl||'|'||js_zje||'|'||js_cgje"), "4.0|1.0|40.0|10.0");
    EXPECT_EQ(count("jxc_goodslist"), 0);
    EXPECT_EQ(count("jxc_tempyyfx"), 0);
    EXPECT_EQ(scalar("select g_sn||'|'||g_name from jxc_goodstmp"), "30000001|红高粱");

    // At purchase price 0 the stock row has cost 0 and the amounts do not move.
    GoodsEntry b = entry("30000002", "黄土地");
    b.purchasePrice = Money(0);
    addGoods(db(), b, {m("5"), "100001"}, true);
    // Five more into 100001 raise its quantities from 4 to 9 and from 1 to 6, while the amounts
    // stay at 40 and 10.
    EXPECT_EQ(scalar("select kc_sl||'|'||kc_cbj from jxc_kcsp where g_sn='30000002'"), "5.0|0.0");
    EXPECT_EQ(monthly("100001", "js_sl||'|'||js_cgsl||'|'||js_zje||'|'||js_cgje"), "9.0|6.0|40.0|10.0");
}

TEST_F(GoodsStoreTest, OpeningStockInAMonthWithoutRowsIsCountedOnce)
{
    // Stock of another goods, 3 at cost 10, already exists in 100001, while this month has no rows
    // yet.
    db().execSql("insert into jxc_kcsp (kc_sl,kc_cbj,kc_xssl,g_sn,ck_sn) values (3,10,0,'10000009','100001')");
    addGoods(db(), entry("30000001", "红高粱"), {m("2"), "100001"}, false);
    // The month's rows start from the stock before the opening stock, which is then added.
    EXPECT_EQ(monthly("100001", "js_sl||'|'||js_zje||'|'||js_cgsl||'|'||js_cgje"), "5.0|54.0|2.0|24.0");
    EXPECT_EQ(monthly("100002", "js_sl||'|'||js_zje"), "0.0|0.0");
}

TEST_F(GoodsStoreTest, AFailedOpeningStockLeavesNoGoods)
{
    // Dropping the month table makes the add throw; the checks after it show that no goods row,
    // stock row or saved-list row remains.
    db().execSql("drop table jxc_kcjs");
    EXPECT_THROW(addGoods(db(), entry("30000001", "红高粱"), {m("2"), "100001"}, true), DbError);
    EXPECT_EQ(count("jxc_goods", "g_sn='30000001'"), 0);
    EXPECT_EQ(count("jxc_kcsp"), 0);
    EXPECT_EQ(count("jxc_goodstmp"), 0);
}

TEST_F(GoodsStoreTest, AnOpeningValueBeyondAnAmountIsRefusedWhole)
{
    // Quantity and price both typed at their longest: the value does not fit an amount.
    GoodsEntry e = entry("30000001", "红高粱");
    // 9999999999 × 9999999999 is about 1e20, beyond what Money holds, so the add throws DbError
    // and leaves neither goods nor stock.
    e.purchasePrice = m("9999999999");
    EXPECT_THROW(addGoods(db(), e, {m("9999999999"), "100001"}, true), DbError);
    EXPECT_EQ(count("jxc_goods", "g_sn='30000001'"), 0);
    EXPECT_EQ(count("jxc_kcsp"), 0);
}

TEST_F(GoodsStoreTest, NameAndNumberMustBeNew)
{
    // The first goods is forbidden, yet its name still blocks a second goods of the same name.
    GoodsEntry a = entry("30000001", "红高粱");
    a.forbidden = true;
    // An empty opening value adds no stock.
    addGoods(db(), a, {}, false);
    const GoodsAddResult sameName = addGoods(db(), entry("30000002", "红高粱"), {m("1"), "100001"}, true);
    EXPECT_EQ(sameName.conflict, GoodsConflict::NameExists);
    EXPECT_EQ(addGoods(db(), entry("30000001", "黄土地"), {}, true).conflict, GoodsConflict::NumberExists);
    // Only the first goods went in; the filter leaves out the row numbered 00000000 in the test
    // database.
    EXPECT_EQ(count("jxc_goods", "g_sn<>'00000000'"), 1);
    EXPECT_EQ(count("jxc_kcsp"), 0);
    EXPECT_EQ(count("jxc_goodstmp"), 0);
    // A name with an apostrophe is a name like any other.
    EXPECT_EQ(addGoods(db(), entry("30000003", "O'Brien's"), {}, false).conflict, GoodsConflict::None);
    // The name lookup finds the stored name with its apostrophes exactly as typed.
    EXPECT_EQ(findGoodsConflict(db(), "O'Brien's", "1"), GoodsConflict::NameExists);
}

TEST_F(GoodsStoreTest, BulkDiscountsReclassForbidAndDelete)
{
    addGoods(db(), entry("20000001", "甲", 2, "1000"), {}, false);
    GoodsEntry b = entry("30000001", "乙", 3, "1000100");
    b.forbidden = true;
    addGoods(db(), b, {}, false);
    addGoods(db(), entry("40000001", "丙", 4, "1001"), {}, false);

    // The class and its sub-classes, forbidden goods included; not the neighbour 1001.
    EXPECT_EQ(setClassDiscount(db(), "1000", m("0.85")), 2);
    EXPECT_EQ(goods("20000001", "g_dzll"), "0.85");
    EXPECT_EQ(goods("30000001", "g_dzll"), "0.85");
    EXPECT_EQ(goods("40000001", "g_dzll"), "1");
    // The root's empty code: every goods.
    EXPECT_EQ(setClassDiscount(db(), "", m("0.95")), count("jxc_goods"));

    // setGoodsDiscount changes only the listed numbers and returns how many; 30000001 keeps the
    // class-wide 0.95.
    EXPECT_EQ(setGoodsDiscount(db(), {"20000001", "40000001"}, m("0.7")), 2);
    EXPECT_EQ(goods("30000001", "g_dzll"), "0.95");
    EXPECT_EQ(goods("40000001", "g_dzll"), "0.7");

    // Moving to code 1001 sets both gc_sn and the matching class id 4 on each listed goods.
    EXPECT_EQ(moveGoodsToClass(db(), {"20000001", "30000001"}, "1001"), 2);
    EXPECT_EQ(scalar("select group_concat(g_sn||':'||gc_cid||':'||gc_sn,' ') from jxc_goods where gc_sn='1001'"),
              "20000001:4:1001 30000001:4:1001 40000001:4:1001");
    // An unknown or empty target code moves nothing and returns 0.
    EXPECT_EQ(moveGoodsToClass(db(), {"40000001"}, "9999"), 0);
    EXPECT_EQ(moveGoodsToClass(db(), {"40000001"}, ""), 0);

    // Each toggle flips g_jy between the stored true value -1 and 0, in either direction.
    toggleGoodsForbidden(db(), "30000001");
    toggleGoodsForbidden(db(), "20000001");
    EXPECT_EQ(goods("30000001", "g_jy"), "0");
    EXPECT_EQ(goods("20000001", "g_jy"), "-1");
}

TEST_F(GoodsStoreTest, GoodsInUseByLinesLedgerOrStock)
{
    addGoods(db(), entry("20000001", "甲", 2, "1000"), {}, false);
    EXPECT_FALSE(goodsInUse(db(), "20000001"));
    // Each insert makes one more table refer to the goods. goodsInUse must see every one of them,
    // and deleting that row must free the goods again.
    const char* uses[] = {
        "insert into jxc_jhsp (g_sn) values ('20000001')",
        "insert into jxc_lsxssp (g_sn) values ('20000001')",
        "insert into jxc_kcsp (kc_sl,g_sn,ck_sn) values (0,'20000001','100001')",
        "insert into jxc_xsthsp (g_sn) values ('20000001')",
        "insert into jxc_posxssp (g_sn) values ('20000001')",
        "insert into jxc_goodslist (g_sn) values ('20000001')",
    };
    for (const char* use : uses) {
        const QString sql = QString::fromLatin1(use);
        // The table name is the third blank-separated word of the insert and is used to undo it.
        const QString table = sql.section(' ', 2, 2);
        db().execSql(sql);
        EXPECT_TRUE(goodsInUse(db(), "20000001")) << use;
        db().execSql("delete from " + table);
        EXPECT_FALSE(goodsInUse(db(), "20000001")) << use;
    }
    // With no references left, the delete removes the goods.
    deleteGoods(db(), "20000001");
    EXPECT_EQ(count("jxc_goods", "g_sn='20000001'"), 0);
}

TEST_F(GoodsStoreTest, LabelRowsAndPadding)
{
    GoodsEntry a = entry("20000001", "甲", 2, "1000");
    a.special = true;
    a.memberPrice = m("15");
    addGoods(db(), a, {}, false);
    addGoods(db(), entry("30000001", "乙"), {}, false);
    // Label rows cover every goods except the discount item, ordered by number, and each carries
    // the company text passed in. An optional list of numbers limits the rows to those goods.
    const QList<QVariantMap> all = goodsLabelRows(db(), "Orvane音像");
    ASSERT_EQ(all.size(), 2); // the discount item is no label
    EXPECT_EQ(all[0]["g_sn"].toString(), "20000001");
    EXPECT_EQ(all[0]["hyj"].toDouble(), 15.0); // special: the member price
    EXPECT_EQ(all[1]["hyj"].toDouble(), 20.0); // else the sale price
    EXPECT_EQ(all[1]["gc_name"].toString(), "故事片");
    EXPECT_EQ(all[1]["company"].toString(), "Orvane音像");
    EXPECT_EQ(goodsLabelRows(db(), "x", {"30000001"}).size(), 1);

    // labelPadding gives the blanks needed to reach the next multiple of ten: 23 labels need 7, 1
    // needs 9, and 0, 10 and 20 need none.
    const std::pair<int, int> padding[] = {{0, 0}, {1, 9}, {9, 1}, {10, 0}, {20, 0}, {23, 7}};
    for (auto [n, blanks] : padding)
        EXPECT_EQ(labelPadding(n), blanks) << n;
}
