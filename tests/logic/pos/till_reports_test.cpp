#include "logic/pos/till_reports.h"
#include "tillrankingfixture.h"

namespace {

class TillReportsTest : public TillRankingFixture<TillDocsTest> {
protected:
    static QueryCriteria march(const QStringList& keyForms = {})
    {
        QueryCriteria c;
        c.period = {QDate(2026, 3, 1), QDate(2026, 3, 31), QTime(0, 0, 0), QTime(23, 59, 59)};
        c.keyForms = keyForms;
        return c;
    }
    // Each row as "key|name|sl|zje|lr|lrl" (or the given fields), figures as exact decimals.
    QStringList rows(const SqlStatement& st, const QStringList& fields)
    {
        QStringList out;
        for (const QVariantMap& r : db().selectRows(st.sql, st.params)) {
            QStringList cells;
            for (const QString& f : fields) {
                const QVariant v = r.value(f);
                cells << (v.typeId() == QMetaType::Double || v.typeId() == QMetaType::LongLong
                              ? Money::fromVariant(v).toString()
                              : v.toString());
            }
            out << cells.join('|');
        }
        return out;
    }
};

const QStringList Figures = {"sl", "zje", "lr", "lrl"};

QStringList with(QStringList head, const QStringList& tail)
{
    return head << tail;
}

} // namespace

TEST_F(TillReportsTest, RankingsAreNetOfReturnsWithTheirMargins)
{
    // Goods in number order; a return takes away; a zero amount has margin 0; a goods with
    // only a return is negative.
    EXPECT_EQ(rows(tillRankingByGoods(march()), with({"g_sn", "gname"}, Figures)),
              (QStringList{"10000001|测试影碟|2|30|14|46.67", "10000002|测试唱片|3|27|12|44.44",
                           "10000003|赠送小样|1|0|-5|0", "10000004|退回唱片|-1|-9|-4|44.44"}));
    EXPECT_EQ(rows(tillRankingByGoods(march({"CSC"})), {"g_sn"}), QStringList{"10000002"});
    EXPECT_EQ(rows(tillRankingByGoods(march({"0004"})), {"g_sn"}), QStringList{"10000004"});

    // Cashiers by highest margin; 离职者 has no operator row and is left out.
    EXPECT_EQ(rows(tillRankingByCashier(march(), {}), with({"a_sn", "a_name"}, Figures)),
              (QStringList{"100002|收银甲|1|9|4|44.44", "100001|admin|3|30|9|30"}));
    EXPECT_EQ(rows(tillRankingByCashier(march(), "收银"), {"a_name"}), QStringList{"收银甲"});

    // Classes by highest margin; a class brings its subclass as a row of its own.
    EXPECT_EQ(rows(tillRankingByClass(march(), {}), with({"gc_sn", "gcname"}, Figures)),
              (QStringList{"1002|唱片|0|-9|-9|100", "1001|影碟|2|30|14|46.67", "1001001|进口影碟|3|27|12|44.44"}));
    EXPECT_EQ(rows(tillRankingByClass(march(), "1001"), {"gc_sn"}), (QStringList{"1001", "1001001"}));
    EXPECT_EQ(rows(tillRankingByClass(march(), "1001001"), {"gc_sn"}), QStringList{"1001001"});
}

TEST_F(TillReportsTest, MarginIsRoundedOnExactAmounts)
{
    struct Case {
        const char* part;
        const char* whole;
        double percent;
    };
    for (const Case& c : {Case{"1.2345", "10", 12.35}, Case{"-1.2345", "10", -12.35}, Case{"14", "30", 46.67},
                          Case{"5", "0", 0}, Case{"0.1", "0.3", 33.33}}) {
        EXPECT_EQ(db().queryValue("select tf_percent(?,?)", {m(c.part).toVariant(), m(c.whole).toVariant()}).toDouble(),
                  c.percent)
            << c.part << "/" << c.whole;
    }
}

TEST_F(TillReportsTest, GoodsSalesAndTheLinesOfOneGoods)
{
    EXPECT_EQ(rows(tillGoodsSales(march()), {"g_sn", "gname", "sl", "zje"}),
              (QStringList{"10000001|测试影碟|2|30", "10000002|测试唱片|3|27", "10000003|赠送小样|1|0",
                           "10000004|退回唱片|-1|-9"}));
    EXPECT_EQ(rows(tillGoodsSales(march({"THCP"})), {"g_sn"}), QStringList{"10000004"});

    // The lines of G1 newest first, the return positive under its number; the bounds inclusive.
    const QStringList fields = {"pos_xsrq", "gl_djh", "pos_sl", "pos_zje", "a_name"};
    EXPECT_EQ(rows(tillGoodsLines(march(), G1, {}), fields),
              (QStringList{"2026-03-04 10:00:00|XT260304010001|1|15|收银甲",
                           "2026-03-03 10:00:00|XS260303010001|1|15|收银甲",
                           "2026-03-02 10:00:00|XS260302010001|1|15|admin",
                           "2026-03-01 00:00:00|XS260301010001|1|15|admin"}));
    EXPECT_EQ(rows(tillGoodsLines(march(), G1, "收银甲"), {"gl_djh"}),
              (QStringList{"XT260304010001", "XS260303010001"}));
    EXPECT_EQ(rows(tillGoodsLines(march(), G4, {}), {"gl_djh", "pos_sl"}), QStringList{"XT260307010001|1"});
}

// A held sale has not happened: the detail of a goods leaves its lines out, so the detail's
// footer comes to the summary's row for a goods without returns.
TEST_F(TillReportsTest, TheDetailLeavesHeldSalesOut)
{
    tillDoc({.number = "XS260310010001", .time = "2026-03-10 10:00:00", .due = "18", .held = true});
    tillDocLine("XS260310010001", G2, "9", "2");

    EXPECT_EQ(rows(tillGoodsSales(march({"CSCP"})), {"g_sn", "sl", "zje"}), QStringList{"10000002|3|27"});
    Money quantity, amount;
    QStringList numbers;
    const SqlStatement detail = tillGoodsLines(march(), G2, {});
    for (const QVariantMap& r : db().selectRows(detail.sql, detail.params)) {
        quantity += Money::fromVariant(r.value("pos_sl"));
        amount += Money::fromVariant(r.value("pos_zje"));
        numbers << r.value("gl_djh").toString();
    }
    EXPECT_EQ(numbers, (QStringList{"XS260308010001", "XS260305010001"}));
    EXPECT_EQ(quantity.toString() + "|" + amount.toString(), "3|27");
}
