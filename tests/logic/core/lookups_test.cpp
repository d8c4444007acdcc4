/*
 * Tests the lookup helpers that pick the default handler, supplier, customer and warehouse, test
 * whether a record exists, read stock and prices, map import captions and refill the shared
 * partner lists. Each test starts from DbTest's seeded database with application state reset,
 * changes rows through execSql, then checks what a helper returns. The fallback tests change rows
 * step by step, so each expectation depends on every row change made before it.
 */
#include "logic/core/appstate.h"
#include "logic/core/lookups.h"

#include "testdb.h"

class LookupTest : public DbTest {
protected:
    void SetUp() override
    {
        DbTest::SetUp();
        // Runs after the base setup, so each test starts with both a fresh database and fresh
        // application state.
        resetApplicationState();
    }
    void addSupplier(const QString& sn, const QString& name, bool isDefault, bool forbidden)
    {
        // Flags go through bitValue rather than as raw bools; ghs_lwje is given as 0 on every
        // added supplier.
        db().execSql("insert into jxc_ghsxx (ghs_sn,ghs_name,ghs_default,ghs_forbid,ghs_lwje) values (?,?,?,?,0)",
                     {sn, name, bitValue(isDefault), bitValue(forbidden)});
    }
};

TEST_F(LookupTest, DefaultsFromTheSeedRows)
{
    EXPECT_EQ(getDefaultHandlerSn(db()), "100001");
    EXPECT_EQ(getDefaultHandlerName(db()), "");
    EXPECT_EQ(getDefaultSupplierSn(db()), "100001");
    EXPECT_EQ(getDefaultSupplierName(db()), "普通供货商");
    EXPECT_EQ(getDefaultCustomerSn(db()), "100001");
    EXPECT_EQ(getDefaultCustomerName(db()), "普通客户");
    EXPECT_EQ(getDefaultWarehouseName(db()), "主仓库");
}

TEST_F(LookupTest, DefaultSupplierFallsBackToTheFirstAllowed)
{
    addSupplier("100002", "甲", false, true);
    addSupplier("100003", "乙", false, false);
    addSupplier("100004", "丙", true, true);    // default but forbidden
    // Seed supplier 100001 loses its default flag, and 100004 is default but forbidden; 100001 is
    // still chosen, so a forbidden default is passed over.
    db().execSql("update jxc_ghsxx set ghs_default=0 where ghs_sn='100001'");
    EXPECT_EQ(getDefaultSupplierSn(db()), "100001");
    db().execSql("update jxc_ghsxx set ghs_forbid=? where ghs_sn='100001'", {bitValue(true)});
    // With 100001 and 100002 forbidden, 100003 is the first allowed supplier left.
    EXPECT_EQ(getDefaultSupplierSn(db()), "100003");
    EXPECT_EQ(getDefaultSupplierName(db()), "乙");
    db().execSql("update jxc_ghsxx set ghs_forbid=?", {bitValue(true)});
    // Once every supplier is forbidden, the sn comes back empty rather than any forbidden row.
    EXPECT_EQ(getDefaultSupplierSn(db()), "");
}

TEST_F(LookupTest, DefaultHandlerAndWarehouseFallBack)
{
    db().execSql("insert into jxc_user (u_sn,u_name) values ('100002','张三')");
    db().execSql("update jxc_user set u_name='李四' where u_sn='100001'");
    EXPECT_EQ(getDefaultHandlerSn(db()), "100001");     // lowest id
    EXPECT_EQ(getDefaultHandlerName(db()), "李四");
    db().execSql("insert into jxc_user (u_sn,u_name) values ('100003',null)");
    // Once a user with a null name is added, that user is picked over 100001, the lowest id.
    EXPECT_EQ(getDefaultHandlerSn(db()), "100003");     // the nameless one
    db().execSql("insert into jxc_ckxx (ck_sn,ck_name,ck_default) values ('100002','二号库',?)", {bitValue(true)});
    db().execSql("update jxc_ckxx set ck_default=0 where ck_sn='100001'");
    EXPECT_EQ(getDefaultWarehouseName(db()), "二号库");
    db().execSql("update jxc_ckxx set ck_default=0");
    // With no warehouse flagged default, the name falls back to the seeded 主仓库.
    EXPECT_EQ(getDefaultWarehouseName(db()), "主仓库");
}

TEST_F(LookupTest, RecordExistsWithBoundValues)
{
    EXPECT_FALSE(recordExists(db(), "jxc_kcjs", "js_rq", "where js_rq=?", {"2026-03"}));
    db().execSql("insert into jxc_kcjs (js_rq,ck_sn) values ('2026-03','100001')");
    EXPECT_TRUE(recordExists(db(), "jxc_kcjs", "js_rq", "where js_rq=?", {"2026-03"}));
    EXPECT_FALSE(recordExists(db(), "jxc_kcjs", "js_rq", "where js_rq=?", {"2026-02"}));
    // The quote-laden value is bound, so it matches no row instead of widening the where clause.
    EXPECT_FALSE(recordExists(db(), "jxc_kcjs", "js_rq", "where js_rq=?", {"x' or '1'='1"}));
    // A row whose field is NULL counts as absent.
    db().execSql("insert into jxc_kcjs (js_rq,ck_sn) values ('2026-04',null)");
    EXPECT_FALSE(recordExists(db(), "jxc_kcjs", "ck_sn", "where js_rq=?", {"2026-04"}));
    // With no where clause, the row from earlier whose ck_sn is not NULL is enough.
    EXPECT_TRUE(recordExists(db(), "jxc_kcjs", "ck_sn"));
}

TEST_F(LookupTest, StockAndPrices)
{
    db().execSql("insert into jxc_goods (g_sn,g_name,g_kc) values ('10000001','唱片',7.5)");
    db().execSql("insert into jxc_kcsp (g_sn,ck_sn,kc_sl) values ('10000001','100001',3)");
    EXPECT_EQ(getStockInWarehouse(db(), "100001", "10000001"), Money(3));
    // Warehouse 100002 has no jxc_kcsp row, yet this returns g_kc 7.5, while getStockQuantity in
    // "ck" mode gives 0 for the same pair.
    EXPECT_EQ(getStockInWarehouse(db(), "100002", "10000001"), Money::parse("7.5").value());
    EXPECT_EQ(getStockInWarehouse(db(), "100001", "99999999"), Money(0));
    EXPECT_EQ(getStockQuantity(db(), "100001", "10000001", "all"), Money::parse("7.5").value());
    EXPECT_EQ(getStockQuantity(db(), "100001", "10000001", "ck"), Money(3));
    EXPECT_EQ(getStockQuantity(db(), "100002", "10000001", "ck"), Money(0));

    EXPECT_FALSE(getLastSalePrice(db(), "10000001").has_value());
    db().execSql("insert into jxc_lsxssp (g_sn,ls_dj) values ('10000001',29.3)");
    db().execSql("insert into jxc_lsxssp (g_sn,ls_dj) values ('10000001',31.5)");
    // Of two sale rows for the goods, the price of the one inserted last, 31.5, is returned.
    EXPECT_EQ(getLastSalePrice(db(), "10000001"), Money::parse("31.5"));
}

TEST_F(LookupTest, ImportCaptions)
{
    EXPECT_EQ(getImportFieldId(db(), "商品编号", "jxc_goods"), "g_sn");
    EXPECT_EQ(getImportFieldId(db(), "所属地区", "jxc_khxx"), "z_name");
    // A caption that exists only for another table maps to an empty field id.
    EXPECT_EQ(getImportFieldId(db(), "商品编号", "jxc_khxx"), "");
}

TEST_F(LookupTest, SharedPartnerListsShowThoseNotForbidden)
{
    addSupplier("100002", "甲", false, true);
    addSupplier("100003", "乙", false, false);
    SharedQuery& q = F_DataModule->query("Q_Ghsxx");
    q.openQuery("select * from jxc_ghsxx order by id");   // a list window's statement
    EXPECT_EQ(q.rowCount(), 3);
    // Replaces the list window's statement, so the forbidden 100002 drops out and 100001 and
    // 100003 remain.
    openSuppliers();
    EXPECT_TRUE(q.isActive());
    ASSERT_EQ(q.rowCount(), 2);
    EXPECT_EQ(q.text(0, "ghs_sn"), "100001");
    EXPECT_EQ(q.text(1, "ghs_sn"), "100003");

    db().execSql("insert into jxc_khxx (kh_sn,kh_name,kh_forbid) values ('100002','禁用客户',?)", {bitValue(true)});
    openCustomers();
    // The forbidden customer just added is left out, leaving only the seeded one.
    EXPECT_EQ(F_DataModule->query("Q_Khxx").rowCount(), 1);
}
