/*
 * Checks how tillDocumentPrint and printPos turn stored till documents into printable reports.
 * SetUp stores a sale, a return and a gift exchange on one day. print() asks tillDocumentPrint for
 * one number and a set of kinds, fails the test when nothing comes back, and hands on an empty
 * DocumentPrint so the checks after it still run. The tests then read the report's variables, rows
 * and HTML, and count the preview dialogs that printPos opens.
 */
#include "ui/pos/tillprints.h"
#include "posreporttest.h"

namespace {

const QString Sale = QStringLiteral("XS260315010001");
const QString Return = QStringLiteral("XT260315010001");
const QString Exchange = QStringLiteral("DH260315010001");

class TillPrintTest : public PosReportTest {
protected:
    void SetUp() override
    {
        PosReportTest::SetUp();
        // Due, paid and cash of 39 equal the line totals 15 × 2 + 9 × 1, so the printed sum and
        // the amounts in words agree.
        tillDoc({.number = Sale, .time = "2026-03-15 09:30:00", .due = "39", .paid = "39", .cash = "39"});
        tillDocLine(Sale, G1, "15", "2");
        tillDocLine(Sale, G2, "9", "1");
        // Return amounts are stored negative; the printed words carry the sign as the 负 prefix.
        tillDoc({.number = Return, .time = "2026-03-15 11:00:05", .due = "-15.5", .paid = "-15.5", .cash = "-15.5"});
        tillDocLine(Return, G1, "15.5", "1");
        // The exchange keeps only a date, with no time, so its printed kdrq is the bare date.
        db().execSql("insert into jxc_dhd (gl_djh,hy_sn,dh_dhrq,dh_sl,dh_jf,a_name,ck_sn) values (?,?,?,1,30,'admin',?)",
                     {Exchange, MemberSn, "2026-03-15", MainWh});
        db().execSql("insert into jxc_dhzp (gl_djh,g_sn,dh_zpjf,dh_sl,dh_jf,a_name) values (?,?,30,1,30,'admin')",
                     {Exchange, G2});
    }
    // The default kinds leave exchanges out, so an exchange must be asked for with WithExchanges.
    DocumentPrint print(const QString& number, TillPrintKinds kinds = TillPrintKinds::SalesAndReturns)
    {
        const std::optional<DocumentPrint> p = tillDocumentPrint(db(), number, kinds);
        // The number is streamed into the failure message so that a failed case names its
        // document.
        EXPECT_TRUE(p.has_value()) << number.toStdString();
        return p.value_or(DocumentPrint{});
    }
    static QString var(const TFReport& rep, const char* name) { return rep.variables().value(name).toString(); }
};

} // namespace

// A sale, a return (its amounts after "负"), an exchange only where exchanges are taken,
// an unknown number (empty), another prefix (nothing).
TEST_F(TillPrintTest, EachPrefixPrintsItsDocumentOnItsLayout)
{
    const TFReport sale = print(Sale).report();
    EXPECT_EQ(var(sale, "kdrq"), "2026-03-15 09:30:00");
    EXPECT_EQ(var(sale, "yf"), "叁拾玖元整");
    EXPECT_EQ(var(sale, "sf"), "叁拾玖元整");
    EXPECT_EQ(var(sale, "sumZje"), "39.00");
    ASSERT_EQ(sale.rows().size(), 2);
    EXPECT_EQ(sale.rows().at(0).value("g_name").toString(), "测试影碟");
    EXPECT_EQ(sale.rows().at(0).value("pos_zje").toString(), "30.00");
    EXPECT_TRUE(sale.html().contains("POS销售单"));
    EXPECT_TRUE(sale.html().contains("测试唱片"));

    const TFReport ret = print(Return).report();
    EXPECT_EQ(var(ret, "kdrq"), "2026-03-15 11:00:05");
    EXPECT_EQ(var(ret, "yf"), "负壹拾伍元伍角");
    EXPECT_EQ(var(ret, "sf"), "负壹拾伍元伍角");
    EXPECT_EQ(ret.rows().size(), 1);
    EXPECT_TRUE(ret.html().contains("POS退货单"));

    // Without WithExchanges an exchange gets no print at all, rather than an empty one.
    EXPECT_FALSE(tillDocumentPrint(db(), Exchange).has_value());
    const TFReport exchange = print(Exchange, TillPrintKinds::WithExchanges).report();
    EXPECT_EQ(var(exchange, "kdrq"), "2026-03-15");
    EXPECT_EQ(var(exchange, "yf"), "");
    EXPECT_EQ(exchange.rows().size(), 1);
    EXPECT_TRUE(exchange.html().contains("兑换赠品单"));

    // A known prefix with an unknown number still prints, just with empty variables and no rows.
    const TFReport unknown = print("XS260101010001").report();
    EXPECT_EQ(var(unknown, "kdrq"), "");
    EXPECT_EQ(var(unknown, "yf"), "");
    EXPECT_EQ(unknown.rows().size(), 0);
    EXPECT_FALSE(tillDocumentPrint(db(), "CJ260315010001", TillPrintKinds::WithExchanges).has_value());

    // printPos previews the three kinds it takes and nothing else.
    int previews = 0;
    // Two handlers are queued for the two previews expected below: the sale, and the exchange
    // asked for with WithExchanges.
    for (int i = 0; i < 2; ++i)
        ui->onDialog([&](QDialog* d) {
            EXPECT_EQ(d->objectName(), "reportPreview");
            ++previews;
            return 0;
        });
    printPos(Sale, nullptr);
    printPos("CJ260315010001", nullptr);
    printPos(Exchange, nullptr);
    printPos(Exchange, nullptr, TillPrintKinds::WithExchanges);
    EXPECT_EQ(previews, 2);
    EXPECT_EQ(ui->unexpected(), 0);
}

// A sale whose payable dropped its cents: 合计 over the lines, 抹零 and 应收 agree.
TEST_F(TillPrintTest, TheSaleShowsItsRoundingOff)
{
    const QString cut = QStringLiteral("XS260315010002");
    // The lines come to 39.9 × 2 = 79.8 and the due is 79, so the round-off of 0.8 is what was
    // dropped.
    tillDoc({.number = cut, .time = "2026-03-15 10:00:00", .due = "79", .paid = "79", .cash = "79", .roundOff = "0.8"});
    tillDocLine(cut, G1, "39.9", "2");
    const TFReport rep = print(cut).report();
    EXPECT_EQ(var(rep, "sumZje"), "79.80");
    EXPECT_EQ(var(rep, "mlje"), "0.80");
    EXPECT_EQ(var(rep, "yf"), "柒拾玖元整");
    EXPECT_TRUE(rep.html().contains("抹零金额：0.80"));
    // The return stores no round-off, so its line shows 0.00.
    EXPECT_TRUE(print(Return).report().html().contains("抹零金额：0.00"));
}
