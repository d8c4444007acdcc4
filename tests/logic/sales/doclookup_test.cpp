/*
 * Checks the cross-kind document lookup. One statement lists documents of every kind under one
 * shared set of columns, and per-kind statements read a document's goods lines. Tests run the
 * statements from documentLookupStatement and documentLinesStatement against the documents fixture
 * and compare the rows rendered as text. docKindOfNumber takes a document's kind from its number's
 * prefix; the last test checks it for every registered kind and for unknown, empty and too-short
 * numbers.
 */
#include "docsfixture.h"

#include "logic/sales/doclookup.h"

#include <QStringList>

namespace {

// One list row as "djh|rq|yfje|sfje|zflx|dnote|a_name|ghskh|u_name|ck_name|djh2|dsort".
QString rowText(const QVariantMap& r)
{
    QStringList cells;
    for (const char* f : {"djh", "rq", "yfje", "sfje", "zflx", "dnote", "a_name", "ghskh", "u_name", "ck_name", "djh2",
                          "dsort"}) {
        const QVariant v = r.value(QLatin1String(f));
        // Double columns go through Money, so amounts print as shortest decimals (1234.5, -20.5,
        // 0) rather than as raw floating-point text. Every other column prints as stored.
        cells << (v.typeId() == QMetaType::Double ? Money::fromVariant(v).toString() : v.toString());
    }
    return cells.join(QLatin1Char('|'));
}

} // namespace

class DocumentLookupTest : public DocumentsTest {
protected:
    // Runs the lookup with no parameters and renders every row in the order the statement returns.
    QStringList list()
    {
        QStringList out;
        for (const QVariantMap& r : db().selectRows(documentLookupStatement()))
            out << rowText(r);
        return out;
    }
    QStringList lines(const QString& number)
    {
        QStringList out;
        // The number must carry a known prefix, since value() on an unknown one would throw. Kinds
        // with no goods lines get no statement and render as the single row "none".
        const std::optional<QString> st = documentLinesStatement(docKindOfNumber(number).value());
        if (!st)
            return {QStringLiteral("none")};
        // The document number is the statement's only parameter. Each line renders as goods
        // number, name, dw_name, gg_name and color_name, then "x" and the quantity.
        for (const QVariantMap& r : db().selectRows(*st, {number}))
            out << r.value("g_sn").toString() + " " + r.value("g_name").toString() + " " +
                       r.value("dw_name").toString() + " " + r.value("gg_name").toString() + " " +
                       r.value("color_name").toString() + " x" + Money::fromVariant(r.value("sl")).toString();
        return out;
    }
};

TEST_F(DocumentLookupTest, ListsEveryKindInItsOrderWithTheSameColumns)
{
    // dsort numbers the kinds 1 to 9 and fixes their order. A column that a kind does not have is
    // filled with dashes, and the two returns show negative amounts.
    const QStringList expected = {
        "CJ260315010001|2026-03-15|1234.5|1000|采购进货单|abc进货|admin|华纳唱片|张三|主仓库|P-001|1",
        "CT260315010001|2026-03-14|-30|-20.5|采购退货单|退货|admin|华纳唱片|张三|主仓库||2",
        // A prepayment left lists as paid.
        "GF260315010001|2026-03-13|0|200|现金|三月货款|admin|华纳唱片|张三|------|------|3",
        "XS260315010001|2026-03-15|45|40|商品销售单|门市|admin|星光影院|张三|主仓库|R-9|4",
        "XT260315010001|2026-03-15|-15|-15|顾客退货单|不喜欢|admin|星光影院|张三|主仓库||5",
        // A used prepayment lists as payable.
        "KF260315010001|2026-03-12|50|0|预存款支付|抵扣|admin|星光影院|张三|------|------|6",
        "DB260315010001|2026-03-11|0|0|库存调拨单|ABC调拨|admin|---------|张三|主仓库|------|7",
        "BS260315010001|2026-03-10|0|0|商品报损单|受潮|admin|---------|张三|主仓库|------|8",
        "BY260315010001|2026-03-09|0|0|商品报溢单|盘盈|admin|---------|张三|主仓库|------|9",
    };
    EXPECT_EQ(list(), expected);
}

TEST_F(DocumentLookupTest, WithinAKindTheNewestComesFirstAndEqualRowsOnce)
{
    // A newer transfer, out of the second warehouse into the main one, with an empty note.
    db().execSql("insert into jxc_kcdbd (gl_djh,ck_out,ck_in,db_dbrq,u_sn,db_note,a_name) "
                 "values ('DB260316010001',?,?,'2026-03-16',?,'','admin')",
                 {SecondWh, MainWh, Handler});
    // A second payment row equal in every listed column is listed once.
    db().execSql("insert into jxc_ghsfk (gf_sn,gf_fkrq,gf_fkfs,gf_fkje,gf_note,gl_djh,gf_je,u_sn,a_name,ghs_sn) "
                 "select gf_sn,gf_fkrq,gf_fkfs,gf_fkje,gf_note,'CJ1',gf_je,u_sn,a_name,ghs_sn from jxc_ghsfk");
    // The nine seeded rows plus the new transfer give 10.
    const QStringList rows = list();
    ASSERT_EQ(rows.size(), 10);
    // The transfer lists its sending warehouse.
    EXPECT_TRUE(rows[6].startsWith("DB260316010001|2026-03-16|0|0|库存调拨单||admin|---------|张三|二号仓|"))
        << rows[6].toStdString();
    // Rows 6 and 7 are both transfers, the newer one first.
    EXPECT_TRUE(rows[7].startsWith("DB260315010001|")) << rows[7].toStdString();
}

TEST_F(DocumentLookupTest, DocumentsWhosePartnerHandlerOrWarehouseIsGoneAreNotListed)
{
    // Each case breaks one reference of one kind. Exactly that document drops out, leaving 9 - 1 =
    // 8 rows.
    const struct {
        const char* change;
        const char* gone;
    } cases[] = {
        {"update jxc_jhd set ghs_sn='999999'", "CJ"},
        {"update jxc_lsxsd set u_sn='999999'", "XS"},
        {"update jxc_kcdbd set ck_out='999999'", "DB"},
        {"update jxc_khfk set kh_sn='999999'", "KF"},
    };
    for (const auto& c : cases) {
        // The savepoint lets each change be undone, so every case starts from the same seeded
        // rows.
        db().execSql("savepoint s");
        db().execSql(QString::fromUtf8(c.change));
        const QStringList rows = list();
        EXPECT_EQ(rows.size(), 8) << c.change;
        for (const QString& r : rows)
            EXPECT_FALSE(r.startsWith(QLatin1String(c.gone))) << c.change;
        db().execSql("rollback to s");
        db().execSql("release s");
    }
}

TEST_F(DocumentLookupTest, LinesByPrefix)
{
    // Expected text for the G1 and G2 lines; each case appends the quantity.
    const QString g1 = "10000001 测试影碟 张 歌手甲 张艺谋 x";
    const QString g2 = "10000002 测试唱片 盒 歌手乙 陈凯歌 x";
    const QList<QPair<QString, QStringList>> cases = {
        {CJ, {g1 + "10", g2 + "2"}},
        {CT, {g1 + "3"}},
        // The lookup shows every line of a sale, the gift line included.
        {XS, {g1 + "3", g2 + "1"}},
        {XT, {g1 + "1"}},
        {DB, {g1 + "2", g2 + "3"}},
        {BS, {g1 + "1"}},
        {BY, {g2 + "2"}},
        {GF, {"none"}},
        {KF, {"none"}},
    };
    for (const auto& [number, expected] : cases)
        EXPECT_EQ(lines(number), expected) << number.toStdString();
    // Lines of another document with the same goods stay out.
    receiptLine("CJ260315010002", G1, Money(1), Money(99));
    // A receipt line with the same goods under another number must not join CJ's two lines.
    EXPECT_EQ(lines(CJ).size(), 2);
}

TEST(DocumentKinds, ByPrefix)
{
    // CF shares its first letter with known prefixes but is not one of them. A single letter or an
    // empty number has no prefix to match.
    const QList<QPair<const char*, std::optional<DocKind>>> cases = {
        {"CJ260315010001", DocKind::Receipt},       {"CT1", DocKind::PurchaseReturn},
        {"GF1", DocKind::SupplierPayment},         {"XS1", DocKind::Sale},
        {"XT1", DocKind::CustomerReturn},          {"KF1", DocKind::CustomerReceipt},
        {"DB1", DocKind::Transfer},                {"BS1", DocKind::Loss},
        {"BY1", DocKind::Overflow},                {"CF1", std::nullopt},
        {"", std::nullopt},                        {"C", std::nullopt},
    };
    for (const auto& [number, kind] : cases)
        EXPECT_EQ(docKindOfNumber(QString::fromUtf8(number)), kind) << number;
    // Every registered prefix followed by any tail maps back to its own kind.
    for (const DocKindInfo& k : docKinds())
        EXPECT_EQ(docKindOfNumber(QLatin1String(k.prefix) + "1"), k.kind);
}
