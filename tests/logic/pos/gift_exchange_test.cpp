/*
 * Tests the till's gift exchange: starting an exchange, finding gifts and members, adding lines,
 * and confirming an exchange. Confirming either posts one exchange document, deducting points,
 * stock and monthly stock value, or returns a refusal and changes nothing. SetUp seeds four gifts
 * through gift(), which writes a goods row and one stock row per gift. line() adds a line for
 * exchange N through findGift and addGiftLine, then sets its quantity on the newest row.
 * exchange() builds the request for N in the main warehouse on Today. The confirmation cases each
 * run inside a transaction that is rolled back, so every case starts from the same seed.
 */
#include "logic/core/books.h"
#include "logic/pos/gift_exchange.h"
#include "tillfixture.h"

namespace {

// Every line and every confirmation here uses this exchange number, and startGiftExchange is
// expected to return it.
const QString N = QStringLiteral("DH260315010001");

// Gifts in the main warehouse: G3 at 25 points (barcode "6901", 10 in stock at cost 12.5),
// G4 at 1 point (none in stock, no stock cost, preset purchase price 7), G5 free (5 in
// stock, no cost anywhere); G6 a gift at 1 point with stock in the second warehouse only.
// The member of card "8001" holds 120 points.
class GiftExchangeTest : public TillTest {
protected:
    // Goods numbers of the four gifts described above the class.
    static inline const QString G3 = QStringLiteral("10000003");
    static inline const QString G4 = QStringLiteral("10000004");
    static inline const QString G5 = QStringLiteral("10000005");
    static inline const QString G6 = QStringLiteral("10000006");

    void SetUp() override
    {
        TillTest::SetUp();
        gift(G3, "赠品甲", "6901", "25", "8", "10");
        // G4 has no stock and no stock cost, so its preset price is used: in "no stock, preset
        // cost", 2 units take stock to -2 and the month value down by 2 × 7 = 14.
        gift(G4, "赠品乙", "", "1", "7", "0");
        gift(G5, "赠品丙", "", "0", nullptr, "5");
        gift(G6, "赠品丁", "", "1", "3", "0", SecondWh);
        db().execSql("update jxc_kcsp set kc_cbj=12.5 where g_sn=?", {G3});
        // With the stock cost null, G4 can only take its cost from the preset price, and G5,
        // having neither, moves the month value by 0.
        db().execSql("update jxc_kcsp set kc_cbj=null where g_sn in (?,?)", {G4, G5});
    }
    void gift(const QString& sn, const char* name, const char* barcode, const char* points, const char* presetCost,
              const char* stock, const QString& warehouse = MainWh)
    {
        // Every goods row written here has g_iszp -1, and G1, which this helper never writes, is
        // the goods findGift must reject. g_kc gets the same stock as the stock row, because the
        // confirmation cases check both.
        db().execSql("insert into jxc_goods (g_sn,g_name,g_jm,g_sptm,g_iszp,g_zpjf,g_jj,g_kc,g_cgpl,g_xspl,g_jy) "
                     "values (?,?,'',?,-1,?,?,?,0,0,0)",
                     {sn, QString::fromUtf8(name), QString::fromLatin1(barcode), m(points).toVariant(),
                      presetCost ? m(presetCost).toVariant() : QVariant(), m(stock).toVariant()});
        // The stock row exists only in the given warehouse, so findGift finds G6 in the second
        // warehouse but not in the main one.
        db().execSql("insert into jxc_kcsp (kc_sl,kc_cbj,kc_xssl,g_sn,ck_sn) values (?,0,0,?,?)",
                     {m(stock).toVariant(), sn, warehouse});
    }
    // ASSERT_TRUE returns only from this helper, so a missing gift stops adding the line but does
    // not end the test.
    void line(const QString& goods, const char* quantity)
    {
        const auto g = findGift(db(), goods, MainWh);
        ASSERT_TRUE(g.has_value()) << goods.toStdString();
        addGiftLine(db(), N, *g, "admin");
        // addGiftLine writes quantity 1 (as "1x25=25" shows). Any other quantity is set on the
        // max(id) row, which is the line just added.
        if (QString::fromLatin1(quantity) != "1")
            setGiftLineQuantity(db(), db().queryValue("select max(id) from jxc_dhzp").toLongLong(), m(quantity));
    }
    // An empty card with ordinary true is an ordinary customer; an empty card with ordinary false
    // is refused as NoMember.
    GiftExchange exchange(const QString& card, bool ordinary = false)
    {
        return {N, card, ordinary, MainWh, "admin", Today};
    }
    Money points() { return money("select hy_jf from jxc_hyxx where hy_sn=?", {MemberSn}); }
};

} // namespace

TEST_F(GiftExchangeTest, StartFindAndLines)
{
    // A line already on N must be cleared when a new exchange starts.
    db().execSql("insert into jxc_dhzp (gl_djh,g_sn,dh_sl) values (?,?,1)", {N, G3});   // left by an exchange given up
    EXPECT_EQ(startGiftExchange(db()), N);
    EXPECT_EQ(count("jxc_dhzp"), 0);

    // By number or barcode, only a gift, only where it has a stock row.
    EXPECT_EQ(findGift(db(), " 6901 ", MainWh)->sn, G3);
    EXPECT_EQ(findGift(db(), G3, MainWh)->points, Money(25));
    EXPECT_FALSE(findGift(db(), G1, MainWh).has_value());
    EXPECT_FALSE(findGift(db(), G6, MainWh).has_value());
    // A gift is found where it has a stock row, even when that row's stock is zero.
    EXPECT_EQ(findGift(db(), G6, SecondWh)->stock, Money());
    EXPECT_EQ(findGiftMember(db(), " 8001 ")->points, Money(120));
    EXPECT_FALSE(findGiftMember(db(), "9999").has_value());

    line(G3, "1");
    // Adding a gift that already has a line gives a second line instead of raising the first
    // line's quantity.
    line(G3, "3");   // the same gift again: a line of its own
    QStringList lines;
    for (const QVariantMap& r : db().selectRows("select dh_sl,dh_zpjf,dh_jf from jxc_dhzp where gl_djh=? order by id", {N}))
        lines << Money::fromVariant(r["dh_sl"]).toString() + "x" + Money::fromVariant(r["dh_zpjf"]).toString() + "=" +
                     Money::fromVariant(r["dh_jf"]).toString();
    // dh_jf is quantity × points per unit: 3 × 25 = 75.
    EXPECT_EQ(lines, (QStringList{"1x25=25", "3x25=75"}));
    // A zero quantity is refused with ValueError.
    EXPECT_THROW(setGiftLineQuantity(db(), db().queryValue("select max(id) from jxc_dhzp").toLongLong(), Money()),
                 ValueError);
}

// Each case posts one exchange and is taken back afterwards.
TEST_F(GiftExchangeTest, ConfirmationCases)
{
    struct Line {
        QString goods;
        const char* quantity;
    };
    struct Case {
        const char* name;
        const char* memberPoints;
        QString card;
        bool ordinary;
        QList<Line> lines;
        GiftRefusal refusal;
        // The member's points after confirming.
        const char* pointsAfter;       // the member's
        QString stockGoods;            // the goods whose stock is checked
        const char* stockAfter;        // its main-warehouse row and g_kc
        const char* monthValueDelta;   // js_zje of the month's main-warehouse row
    };
    // In "one point short", 4 × 25 + 1 × 1 = 101 points are needed against 100 held, so nothing is
    // posted and stock stays at 10.
    const Case cases[] = {
        {"exact points", "100", Card, false, {{G3, "4"}}, GiftRefusal::None, "0", G3, "6", "-50"},
        {"one point short", "100", Card, false, {{G3, "4"}, {G4, "1"}}, GiftRefusal::NotEnoughPoints, "100", G3, "10", "0"},
        {"ordinary customer, free gifts", "120", "", true, {{G5, "2"}}, GiftRefusal::None, "120", G5, "3", "0"},
        {"ordinary customer, gift with points", "120", "", true, {{G5, "1"}, {G3, "1"}}, GiftRefusal::OnlyZeroPoints,
         "120", G3, "10", "0"},
        {"no stock, preset cost", "120", Card, false, {{G4, "2"}}, GiftRefusal::None, "118", G4, "-2", "-14"},
        {"no member", "120", "", false, {{G5, "1"}}, GiftRefusal::NoMember, "120", G5, "5", "0"},
        {"unknown card", "120", "7777", false, {{G5, "1"}}, GiftRefusal::UnknownMember, "120", G5, "5", "0"},
    };
    for (const Case& c : cases) {
        db().begin();
        db().execSql("update jxc_hyxx set hy_jf=? where hy_sn=?", {m(c.memberPoints).toVariant(), MemberSn});
        // The March snapshot row has to exist before its value and quantity can be read for the
        // deltas.
        ensureMonthlyStockSnapshot(db(), "2026-03");
        const Money monthBefore = monthly("js_zje");
        const Money monthQtyBefore = monthly("js_sl");
        for (const Line& l : c.lines)
            line(l.goods, l.quantity);
        EXPECT_EQ(confirmGiftExchange(db(), exchange(c.card, c.ordinary)), c.refusal) << c.name;
        const bool posted = c.refusal == GiftRefusal::None;
        EXPECT_EQ(count("jxc_dhd"), posted ? 1 : 0) << c.name;
        EXPECT_EQ(points(), m(c.pointsAfter)) << c.name;
        EXPECT_EQ(stockQty(MainWh, c.stockGoods), m(c.stockAfter)) << c.name;
        EXPECT_EQ(goods("g_kc", c.stockGoods), m(c.stockAfter)) << c.name;
        EXPECT_EQ(monthly("js_zje") - monthBefore, m(c.monthValueDelta)) << c.name;
        if (posted) {
            Money q;
            for (const Line& l : c.lines)
                q += m(l.quantity);
            // On a post, the month's quantity falls by the total of all line quantities.
            EXPECT_EQ(monthQtyBefore - monthly("js_sl"), q) << c.name;
            const QVariantMap h = db().selectRows("select * from jxc_dhd").value(0);
            EXPECT_EQ(QStringList({h["hy_sn"].toString(), h["dh_dhrq"].toString(),
                                   Money::fromVariant(h["dh_sl"]).toString(), h["ck_sn"].toString()})
                          .join('|'),
                      (c.ordinary ? QString() : MemberSn) + "|2026-03-15|" + q.toString() + "|" + MainWh)
                << c.name;
            // The member field on a posted header is an empty string for an ordinary customer, not
            // null.
            EXPECT_FALSE(h["hy_sn"].isNull()) << c.name;   // '' for an ordinary customer
        }
        db().rollback();
    }
}

TEST_F(GiftExchangeTest, AFailureWritesNothing)
{
    line(G3, "2");
    const QStringList before = snapshotAllTables();
    // The trigger aborts the member points update, which comes partway through posting.
    db().execSql("create trigger break_points before update on jxc_hyxx begin select raise(abort,'injected'); end");
    EXPECT_THROW(confirmGiftExchange(db(), exchange(Card)), DbError);
    // Header, lines, stock and month rows all match the snapshot taken before the attempt.
    EXPECT_EQ(snapshotAllTables(), before);
    // An exchange is posted once.
    db().execSql("drop trigger break_points");
    EXPECT_EQ(confirmGiftExchange(db(), exchange(Card)), GiftRefusal::None);
    EXPECT_THROW(confirmGiftExchange(db(), exchange(Card)), DbError);
    // 120 − 2 × 25 = 70, so the refused second confirmation deducted nothing more.
    EXPECT_EQ(points(), Money(70));
}
