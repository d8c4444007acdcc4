#include "logic/base/clock.h"
#include "logic/core/datamodule.h"
#include "logic/core/keynames.h"
#include "logic/pos/till_keys.h"
#include "tillfixture.h"

namespace {

const QString N1 = QStringLiteral("XS260315010001");
const QString N2 = QStringLiteral("XS260315010002");

class TillSaleTest : public TillTest {
protected:
    TillSale sale(const std::optional<TillMember>& member = std::nullopt)
    {
        return TillSale{N1, Handler, MainWh, member, {}};
    }
    TakeResult take(const QString& goods, const char* quantity, const std::optional<TillMember>& member = std::nullopt)
    {
        return takeTillGoods(db(), sale(member), goods, m(quantity), Clock::now(), "admin");
    }
};

} // namespace

// Taking goods into the sale: each rule read from the database, and a goods taken twice.
TEST_F(TillSaleTest, NewLinesArePricedFromTheStoredRules)
{
    // Walk-in customer at the retail price; the line as the till writes it.
    take(G1, "2");
    EXPECT_EQ(tillLine(N1, G1), "15|1|15|2|30|30");
    EXPECT_EQ(scalar("select a_name from jxc_lsxssp where gl_djh=?", {N1}), "admin");

    // The goods discount, the member's level rate, and single-item rates per customer kind.
    const struct {
        const char* name;
        const char* goodsRate;
        const char* walkInRate;     // jxc_dxdz for customers without a card (nullptr: none)
        const char* goldRate;       // jxc_dxdz for the gold level
        bool member;
        const char* line;
    } cases[] = {
        {"goods discount for a walk-in", "0.9", nullptr, nullptr, false, "9|0.9|8.1|1|8.1|8.1"},
        {"level rate beats the goods discount", "0.9", nullptr, nullptr, true, "9|0.95|8.55|1|8.55|8.55"},
        {"single-item rate of the member's level", "0.9", "0.7", "0.8", true, "9|0.8|7.2|1|7.2|7.2"},
        {"single-item rate for customers without a card", "0.9", "0.7", "0.8", false, "9|0.7|6.3|1|6.3|6.3"},
        {"a rate of another level does not count", "1", nullptr, "0.8", false, "9|1|9|1|9|9"},
    };
    for (const auto& c : cases) {
        db().execSql("delete from jxc_lsxssp");
        db().execSql("delete from jxc_dxdz");
        db().execSql("update jxc_goods set g_dzll=? where g_sn=?", {m(c.goodsRate).toVariant(), G2});
        if (c.walkInRate)
            singleItemDiscount(G2, "", c.walkInRate);
        if (c.goldRate)
            singleItemDiscount(G2, GoldLevel, c.goldRate);
        take(G2, "1", c.member ? std::optional<TillMember>(goldMember()) : std::nullopt);
        EXPECT_EQ(tillLine(N1, G2), c.line) << c.name;
    }
}

TEST_F(TillSaleTest, SpecialPricesAndTheLastPrice)
{
    special(G1, "12", "11");
    take(G1, "1");
    EXPECT_EQ(tillLine(N1, G1), "12|1|12|1|12|12");
    db().execSql("delete from jxc_lsxssp");
    take(G1, "1", goldMember());
    EXPECT_EQ(tillLine(N1, G1), "11|1|11|1|11|11");

    // A period that ended earlier today no longer applies, although today's clean-up keeps it.
    db().execSql("delete from jxc_lsxssp");
    special(G1, "12", "11", "2026-03-01 00:00:00", "2026-03-15 09:00:00");
    expireSpecialPrices(db());
    EXPECT_EQ(scalar("select g_tjsp from jxc_goods where g_sn=?", {G1}), "-1");
    take(G1, "1");
    EXPECT_EQ(tillLine(N1, G1), "15|1|15|1|15|15");

    // The last-price setting takes the newest sales line of any document, then the discounts.
    db().execSql("delete from jxc_lsxssp");
    db().execSql("update jxc_goods set g_tjsp=0,g_dzll=0.9 where g_sn=?", {G1});
    saleLine("XS260301010001", G1, m("13"), Money(1));
    saleLine("XS260302010001", G1, m("12.5"), Money(1));
    take(G1, "2");
    EXPECT_EQ(tillLine(N1, G1), "15|0.9|13.5|2|27|27");
    db().execSql("delete from jxc_lsxssp where gl_djh=?", {N1});
    OptSalesPriceMode = "1";
    take(G1, "2");
    EXPECT_EQ(tillLine(N1, G1), "12.5|0.9|11.25|2|22.5|22.5");
}

TEST_F(TillSaleTest, AGoodsTakenTwiceAddsToItsLine)
{
    const TakeResult first = take(G1, "2");
    EXPECT_FALSE(first.merged);
    // A member attached in between does not reprice the line.
    const TakeResult second = take(G1, "1.5", goldMember());
    EXPECT_TRUE(second.merged);
    EXPECT_EQ(second.lineId, first.lineId);
    EXPECT_EQ(tillLines(N1), 1);
    EXPECT_EQ(tillLine(N1, G1), "15|1|15|3.5|52.5|52.5");
    // Another sale's line of the goods is left alone.
    takeTillGoods(db(), TillSale{N2, Handler, MainWh, std::nullopt, {}}, G1, Money(1), Clock::now(), "admin");
    EXPECT_EQ(tillLine(N1, G1), "15|1|15|3.5|52.5|52.5");
    EXPECT_EQ(tillLines(N2), 1);
}

TEST_F(TillSaleTest, LinesTotalsAndPanelsEdits)
{
    take(G1, "3");
    take(G2, "1");
    std::vector<TillLine> lines = openTillLines(F_DataModule->query("Q_Posxs"), N1);
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0].goodsSn, G1);
    EXPECT_EQ(lines[0].goodsName, "测试影碟");
    EXPECT_EQ(lines[0].presetPurchasePrice, Money(8));
    EXPECT_EQ(lines[1].amount, Money(9));
    TillSale s = sale();
    s.lines = lines;
    EXPECT_EQ(s.total(), Money(54));

    updateTillLine(db(), lines[0].id, m("29.9"), m("0.95"), m("2.5"));
    EXPECT_EQ(tillLine(N1, G1), "29.9|0.95|28.405|2.5|71.0125|71.0125");
    s.lines = readTillLines(db(), N1);
    EXPECT_EQ(s.total(), m("80.01"));                       // 80.0125
    EXPECT_EQ(tillPayable(*s.total(), "1"), m("80"));
    EXPECT_THROW(updateTillLine(db(), lines[0].id, m("99999999999"), Money(1), m("99999.99")), DbError);
    EXPECT_EQ(tillLine(N1, G1), "29.9|0.95|28.405|2.5|71.0125|71.0125");

    deleteTillLine(db(), lines[1].id);
    EXPECT_EQ(tillLines(N1), 1);
    EXPECT_EQ(deleteTillLines(db(), N1), 1);
    EXPECT_EQ(tillLines(N1), 0);
}

TEST_F(TillSaleTest, HangMovesTheSaleInOneTransaction)
{
    take(G2, "1");
    take(G1, "2", goldMember());
    TillSale s = sale(goldMember());
    s.lines.clear();   // the hang reads the stored lines, not the caller's copy

    // A failure half-way writes nothing.
    breakInsertsInto("jxc_posxsd");
    const QStringList before = snapshotAllTables();
    EXPECT_THROW(hangTillSale(db(), s, "收银员"), DbError);
    EXPECT_EQ(snapshotAllTables(), before);
    db().execSql("drop trigger break_jxc_posxsd");

    const HangResult held = hangTillSale(db(), s, "收银员");
    EXPECT_EQ(held.lines, 2);
    EXPECT_EQ(held.amountDue, m("37.5"));
    EXPECT_EQ(tillLines(N1), 0);
    EXPECT_EQ(scalar("select group_concat(g_sn||':'||pos_dj||':'||pos_sl||':'||pos_zje||':'||pos_dzl||':'||pos_zhje"
                     "||':'||a_name,' ') from (select * from jxc_posxssp where gl_djh=? order by id)",
                     {N1}),
              "10000002:9.0:1.0:9.0:1.0:9.0:admin 10000001:15.0:2.0:28.5:0.95:28.5:admin");
    EXPECT_EQ(scalar("select hy_sn||'|'||pos_xsrq||'|'||pos_yfje||'|'||pos_sfje||'|'||pos_note||'|'||a_name||'|'||"
                     "u_sn||'|'||ck_sn||'|'||ifnull(kh_sn,'-') from jxc_posxsd where gl_djh=?",
                     {N1}),
              "200001|2026-03-15 10:30:00|37.5|0.0|gd|收银员|100002|100001|-");
    // The held sale counts for the next number; a held number is never held twice.
    EXPECT_EQ(nextTillSaleNumber(db()), N2);
    saleLine(N1, G1, Money(15), Money(1));
    EXPECT_THROW(hangTillSale(db(), s, "收银员"), DbError);
    EXPECT_EQ(count("jxc_posxsd"), 1);

    // A sale without lines holds nothing.
    EXPECT_EQ(hangTillSale(db(), TillSale{N2, Handler, MainWh, std::nullopt, {}}, "admin").lines, 0);
    EXPECT_EQ(count("jxc_posxsd", "gl_djh=?", {N2}), 0);
}

TEST_F(TillSaleTest, SearchBindsTheWholeTypedText)
{
    db().execSql("insert into jxc_goods (g_sn,g_name,g_jm,g_sj,g_jy) values ('10000003','100%纯音乐','BFBCYY',20,0)");
    db().execSql("insert into jxc_goods (g_sn,g_name,g_jm,g_sj,g_jy) values ('10000004','禁用唱片','JYCP',20,-1)");
    for (const char* g : {"10000003", "10000004", "00000000"})
        db().execSql("insert into jxc_kcsp (kc_sl,kc_cbj,kc_xssl,g_sn,ck_sn) values (5,1,0,?,?)", {g, MainWh});
    db().execSql("insert into jxc_kcsp (kc_sl,kc_cbj,kc_xssl,g_sn,ck_sn) values (5,1,0,?,?)", {G1, SecondWh});
    SharedQuery& q = F_DataModule->query("Q_PosGoods");
    auto found = [&](const QString& key, const QString& wh = MainWh, bool inStock = false) {
        openTillGoodsSearch(q, key, wh, inStock);
        QStringList out;
        for (int r = 0; r < q.rowCount(); ++r)
            out << q.text(r, "g_sn");
        return out.join(',');
    };
    EXPECT_EQ(found("1000000"), "10000001,10000002,10000003");      // by number; blocked goods left out
    EXPECT_EQ(found("唱片"), "10000002");                           // by name
    EXPECT_EQ(found("csy"), "10000001");                            // by short code, any case
    EXPECT_EQ(found("%"), "10000003");                              // a literal percent sign
    EXPECT_EQ(found("_"), "");
    EXPECT_EQ(found("0' or '1'='1"), "");
    EXPECT_EQ(found("00000000"), "");                               // never the balancing goods
    EXPECT_EQ(found("1000000", SecondWh), "10000001");              // only goods stocked there
    EXPECT_EQ(found("1000000", MainWh, true), "10000001,10000003"); // stock above 0 only

    OptAllowZeroStock = "True";
    OptCostMethod = "0";
    EXPECT_FALSE(tillSearchNeedsStock());
    OptCostMethod = "1";
    EXPECT_TRUE(tillSearchNeedsStock());
    OptCostMethod = "0";
    OptAllowZeroStock = "False";
    EXPECT_TRUE(tillSearchNeedsStock());
}

// A scanned barcode finds its goods alone; typed numbers, names and short codes as before.
TEST_F(TillSaleTest, SearchTakesAWholeBarcode)
{
    db().execSql("update jxc_goods set g_sptm='6901234567892' where g_sn=?", {G1});
    db().execSql("update jxc_goods set g_sptm='6901234567809' where g_sn=?", {G2});   // 0 in stock
    // A goods whose name holds G1's barcode: a barcode match still finds G1 alone.
    db().execSql("insert into jxc_goods (g_sn,g_name,g_jm,g_sj,g_jy,g_sptm) "
                 "values ('10000005','合辑6901234567892','HJ',20,0,'')");
    db().execSql("insert into jxc_kcsp (kc_sl,kc_cbj,kc_xssl,g_sn,ck_sn) values (5,1,0,'10000005',?)", {MainWh});
    SharedQuery& q = F_DataModule->query("Q_PosGoods");
    const struct {
        const char* name;
        const char* key;
        bool inStock;
        const char* found;
    } cases[] = {
        {"number", "10000001", false, "10000001"},
        {"name part", "测试", false, "10000001,10000002"},
        {"short code", "cscp", false, "10000002"},
        {"full barcode", "6901234567892", false, "10000001"},
        {"full barcode with blanks", " 6901234567892 ", false, "10000001"},
        {"barcode prefix is no barcode", "690123456789", false, "10000005"},
        {"barcode of goods without stock, zero stock allowed", "6901234567809", false, "10000002"},
        {"barcode of goods without stock, stock needed", "6901234567809", true, ""},
    };
    for (const auto& c : cases) {
        openTillGoodsSearch(q, QString::fromUtf8(c.key), MainWh, c.inStock);
        QStringList out;
        for (int r = 0; r < q.rowCount(); ++r)
            out << q.text(r, "g_sn");
        EXPECT_EQ(out.join(','), c.found) << c.name;
    }
    // Not in this warehouse: nothing, even by barcode.
    openTillGoodsSearch(q, "6901234567892", SecondWh, false);
    EXPECT_EQ(q.rowCount(), 0);
}

TEST_F(TillSaleTest, KeysFollowTheStoredTable)
{
    using F = TillFunction;
    TillKeys keys = loadTillKeys(db());
    const struct {
        int vk;
        std::vector<TillFunction> functions;
    } seeded[] = {
        {187, {F::Pay}}, {116, {F::Pay}}, {113, {F::Member}}, {118, {F::Discount}}, {114, {F::Lock}},
        {191, {F::Quantity}}, {117, {F::CashDrawer}}, {119, {F::Hang}}, {120, {F::Unhang}}, {46, {F::Delete}},
        {34, {F::ClearAll}}, {115, {F::LinePanel}}, {122, {F::Handover}}, {111, {}}, {65, {}}, {0, {}},
    };
    for (const auto& c : seeded)
        EXPECT_EQ(keys.functionsForKey(c.vk), c.functions) << c.vk;

    // A changed table: hang moved to F12 and also on Delete, pay's row gone, lock's code unreadable.
    db().execSql("update jxc_gnb set gn_jz=123 where gn_name='挂单'");
    db().execSql("insert into jxc_gnb (gn_name,gn_jz) values ('挂单',46)");   // a second row is not read
    db().execSql("delete from jxc_gnb where gn_name='付款'");
    db().execSql("update jxc_gnb set gn_jz=null where gn_name='锁机'");
    db().execSql("update jxc_gnb set gn_jz=46 where gn_name='全清'");
    keys = loadTillKeys(db());
    EXPECT_EQ(keys.code(F::Hang), 123);               // the first row of the name
    EXPECT_EQ(keys.functionsForKey(123), std::vector<TillFunction>{F::Hang});
    EXPECT_EQ(keys.functionsForKey(46), (std::vector<TillFunction>{F::Delete, F::ClearAll}));
    EXPECT_EQ(keys.functionsForKey(187), std::vector<TillFunction>{});
    EXPECT_EQ(keys.functionsForKey(116), std::vector<TillFunction>{F::Pay});
    EXPECT_EQ(keys.code(F::Lock), 0);
    EXPECT_EQ(getKeyValue(db(), "没有的功能"), 0);
}

TEST_F(TillSaleTest, FontSizeIsOneStoredRow)
{
    EXPECT_EQ(tillFontSize(db()), 14);
    db().execSql("insert into jxc_posfont (font_size) values ('20')");
    saveTillFontSize(db(), 18);
    EXPECT_EQ(count("jxc_posfont"), 1);
    EXPECT_EQ(tillFontSize(db()), 18);
    db().execSql("delete from jxc_posfont");
    EXPECT_EQ(tillFontSize(db()), 14);
}
