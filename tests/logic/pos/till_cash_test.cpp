/*
 * Tests the till's cash-in and cash-out slips, the shift handover figures, the cashier's goods
 * detail, the reprint list and the back office's cash list, all against the fixture's database.
 * cashRow, saleRow and returnRow insert rows straight into jxc_crk, jxc_posxsd and jxc_posthd
 * without any posting code, so each case sets exactly what the queries read. figures() turns
 * handoverFigures into one string for comparison. clearShift empties those three tables between
 * table-driven cases so no case's rows reach the next.
 */
#include "logic/base/clock.h"
#include "logic/pos/till_cash.h"
#include "logic/pos/till_payment.h"
#include "logic/pos/till_side.h"
#include "tillfixture.h"

#include <QTime>
#include <functional>

namespace {

class TillCashTest : public TillTest {
protected:
    // The flag is written as given; these tests use "r" for money in and "c" for money out. The
    // note is always empty.
    void cashRow(const char* number, const char* time, const char* flag, const char* amount, const char* cashier)
    {
        db().execSql("insert into jxc_crk (gl_djh,crk_rq,crk_flag,crk_je,crk_note,a_name) values (?,?,?,?,'',?)",
                     {number, time, flag, m(amount).toVariant(), QString::fromUtf8(cashier)});
    }
    // A till sale header: held ("gd") or paid with its tenders.
    void saleRow(const char* number, const char* time, const char* due, bool held, const char* cash = "0",
                 const char* stored = "0", const char* card = "0", const char* voucher = "0",
                 const char* cashier = "admin", const char* change = "0")
    {
        // A held sale gets received 0, note "gd" and null tender and change columns. A paid sale
        // gets received equal to due and the tenders as passed, which default to 0 with cashier
        // admin.
        db().execSql("insert into jxc_posxsd (gl_djh,pos_xsrq,pos_yfje,pos_sfje,pos_note,a_name,pos_xj,pos_czk,"
                     "pos_yhk,pos_djq,pos_zlje) values (?,?,?,?,?,?,?,?,?,?,?)",
                     {number, time, m(due).toVariant(), held ? QVariant(0) : m(due).toVariant(),
                      held ? "gd" : "", QString::fromUtf8(cashier), held ? QVariant() : m(cash).toVariant(),
                      held ? QVariant() : m(stored).toVariant(), held ? QVariant() : m(card).toVariant(),
                      held ? QVariant() : m(voucher).toVariant(), held ? QVariant() : m(change).toVariant()});
    }
    void returnRow(const char* number, const char* time, const char* due)
    {
        // Returns are passed with a negative due such as "-30". The same value goes into both due
        // and received, and the cashier is always admin.
        db().execSql("insert into jxc_posthd (gl_djh,pos_xsrq,pos_yfje,pos_sfje,a_name) values (?,?,?,?,'admin')",
                     {number, time, m(due).toVariant(), m(due).toVariant()});
    }
    // "sales|cash|stored|card|voucher|returns|in|out|due" and whether a paid sale counted.
    QString figures(const char* start = "2026-03-15 08:00:00", const char* end = "2026-03-15 18:00:00")
    {
        // The default window is 08:00:00 to 18:00:00 of the test day, and the money fields are
        // joined in the order the string names them.
        const HandoverFigures f = handoverFigures(db(), start, end);
        QStringList out;
        for (Money v : {f.sales, f.cash, f.storedValue, f.bankCard, f.voucher, f.returns, f.cashIn, f.cashOut, f.due})
            out << v.toString();
        return (f.anyPaidSale ? QStringLiteral("paid ") : QStringLiteral("none ")) + out.join('|');
    }
    void clearShift()
    {
        // Only the three tables the handover reads are emptied; the fixture's goods and members
        // stay.
        for (const char* t : {"jxc_posxsd", "jxc_posthd", "jxc_crk"})
            db().execSql(QStringLiteral("delete from %1").arg(QLatin1String(t)));
    }
};

} // namespace

// Cash rows as the till and the back office write them; each prefix counted on its own.
TEST_F(TillCashTest, CashRowsAndTheirNumbers)
{
    // Each kind keeps its own sequence. After one In slip the next In number ends in 0002, while
    // the first Out number still ends in 0001.
    EXPECT_EQ(nextCashNumber(db(), CashKind::In), "RK260315010001");
    // The stored crk_rq below is 2026-03-15 10:30:00, which is what the fixture's Clock::now()
    // reads.
    recordCash(db(), {nextCashNumber(db(), CashKind::In), CashKind::In, Money(200), "小李", Clock::now()});
    EXPECT_EQ(nextCashNumber(db(), CashKind::In), "RK260315010002");
    EXPECT_EQ(nextCashNumber(db(), CashKind::Out), "CK260315010001");
    // A zero amount is stored as 0.0 and a negative one as -5.5. The quote in the second name
    // survives because the values are bound.
    recordCash(db(), {nextCashNumber(db(), CashKind::Out), CashKind::Out, Money(), "小李", Clock::now()});
    recordCash(db(), {nextCashNumber(db(), CashKind::Out), CashKind::Out, m("-5.5"), "王'五", Clock::now()});
    // Ordering by id keeps insertion order, and ifnull shows that a_name2 is left null on every
    // slip.
    EXPECT_EQ(scalar("select group_concat(gl_djh||'|'||crk_rq||'|'||crk_flag||'|'||crk_je||'|'||crk_note||'|'||a_name||'|'"
                     "||ifnull(a_name2,'null'),';') from (select * from jxc_crk order by id)"),
              "RK260315010001|2026-03-15 10:30:00|r|200.0||小李|null;"
              "CK260315010001|2026-03-15 10:30:00|c|0.0||小李|null;"
              "CK260315010002|2026-03-15 10:30:00|c|-5.5||王'五|null");
    // The two kinds word the question differently: In puts the number before 吗, Out puts it
    // between 出款单 and 吗.
    EXPECT_EQ(cashConfirmText(CashKind::In, "RK260315010002"), "您确认生成入款单吗 RK260315010002？");
    EXPECT_EQ(cashConfirmText(CashKind::Out, "CK260315010003"), "您确认生成出款单 CK260315010003 吗？");
}

// The shift's figures: paid sales with their tenders, returns, cash in and out.
TEST_F(TillCashTest, HandoverFigures)
{
    // Each case names itself for the failure message, fills the shift through a lambda, and gives
    // the expected figures() string. In every case due is sales + returns + cash in − cash out.
    const struct {
        const char* name;
        std::function<void()> rows;
        const char* figures;
    } cases[] = {
        {"only held sales: no takings", [&] {
             // A held sale adds no sales and leaves anyPaidSale false, yet returns and cash in
             // still count: -30 + 100 = 70 due.
             saleRow("XS1", "2026-03-15 09:00:00", "80", true);
             cashRow("RK1", "2026-03-15 09:00:00", "r", "100", "admin");
             returnRow("XT1", "2026-03-15 09:10:00", "-30");
         },
         "none 0|0|0|0|0|-30|100|0|70"},
        {"a sale of 100 paid by stored value", [&] { saleRow("XS1", "2026-03-15 09:00:00", "100", false, "0", "100"); },
         "paid 100|0|100|0|0|0|0|0|100"},
        {"a held sale beside a paid one is no takings", [&] {
             saleRow("XS1", "2026-03-15 09:00:00", "60", false, "20", "0", "30", "10");
             saleRow("XS2", "2026-03-15 09:30:00", "45", true);
         },
         "paid 60|20|0|30|10|0|0|0|60"},
        {"a return of 30 lowers what is due", [&] {
             saleRow("XS1", "2026-03-15 09:00:00", "100", false, "100");
             returnRow("XT1", "2026-03-15 09:10:00", "-30");
         },
         "paid 100|100|0|0|0|-30|0|0|70"},
        {"the cash kept is the note tendered less the change given back", [&] {
             // Cash kept is cash tendered less change: 100 − 2.1 = 97.9, plus 50 − 10 = 40, for
             // 137.9. The 60 on card stays in its own column.
             saleRow("XS1", "2026-03-15 09:00:00", "97.9", false, "100", "0", "0", "0", "admin", "2.1");
             saleRow("XS2", "2026-03-15 09:05:00", "100", false, "50", "0", "60", "0", "admin", "10");
         },
         "paid 197.9|137.9|0|60|0|0|0|0|197.9"},
        {"cash out of 50 twice, every operator's rows", [&] {
             // Rows of every cashier count, so both 50s make 100 out, and due is 200.5 − 100 =
             // 100.5.
             cashRow("CK1", "2026-03-15 09:00:00", "c", "50", "admin");
             cashRow("CK2", "2026-03-15 09:00:01", "c", "50", "小李");
             cashRow("RK1", "2026-03-15 09:00:02", "r", "200.5", "小李");
         },
         "none 0|0|0|0|0|0|200.5|100|100.5"},
        {"rows on the bounds count, rows just outside do not", [&] {
             // Both bounds are inclusive. Only XS1 at 08:00:00 and XS3 at 18:00:00 count, giving
             // 10 + 1 = 11, and the early cash and return rows add nothing.
             saleRow("XS1", "2026-03-15 08:00:00", "10", false, "10");
             saleRow("XS2", "2026-03-15 07:59:59", "20", false, "20");
             saleRow("XS3", "2026-03-15 18:00:00", "1", false, "1");
             saleRow("XS4", "2026-03-15 18:00:01", "2", false, "2");
             cashRow("RK1", "2026-03-15 07:59:59", "r", "5", "admin");
             returnRow("XT1", "2026-03-15 07:59:59", "-3");
         },
         "paid 11|11|0|0|0|0|0|0|11"},
    };
    for (const auto& c : cases) {
        // Without clearing, each case would also see the rows of the cases before it.
        clearShift();
        c.rows();
        EXPECT_EQ(figures(), c.figures) << c.name;
    }
    // Trailing zeros are dropped and 元 is appended; a negative keeps its sign and zero reads "0元".
    EXPECT_EQ(handoverAmountText(m("230.50")), "230.5元");
    EXPECT_EQ(handoverAmountText(m("-30")), "-30元");
    EXPECT_EQ(handoverAmountText(Money()), "0元");
}

// The cashier detail counts a held sale's lines while it is held, and once under the paid
// sale after it is brought back and paid.
TEST_F(TillCashTest, CashierDetailFollowsHeldAndPaidSales)
{
    const QString n = QStringLiteral("XS260315010001");
    saleLine(n, G1, Money(15), Money(2));
    saleLine(n, G2, Money(9), Money(1));
    // The detail filters by cashier, so the fixture's lines get admin before the sale is held.
    db().execSql("update jxc_lsxssp set a_name='admin'");
    hangTillSale(db(), TillSale{n, Handler, MainWh, std::nullopt, {}}, "admin");
    // Another cashier's line and a line of yesterday stay out.
    db().execSql("insert into jxc_posxsd (gl_djh,pos_xsrq,pos_yfje,pos_note,a_name) "
                 "values ('XS2','2026-03-15 09:00:00',5,'gd','小李'),('XS3','2026-03-14 23:59:59',5,'gd','admin')");
    // XS2 belongs to another cashier and XS3 falls on the day before. Both stay out of the detail.
    db().execSql("insert into jxc_posxssp (gl_djh,g_sn,pos_dj,pos_sl,pos_zje,a_name) "
                 "values ('XS2',?,5,1,5,'小李'),('XS3',?,5,1,5,'admin')",
                 {G1, G1});
    const auto detail = [&] {
        // The window runs from midnight to 10:30, so a sale paid at 10:00 still falls inside it.
        const SqlStatement s = cashierDetailStatement("admin", "2026-03-15 00:00:00", "2026-03-15 10:30:00");
        QStringList out;
        for (const QVariantMap& r : db().selectRows(s.sql, s.params))
            out << r.value("g_sn").toString() + "|" + r.value("gname").toString() + "|" +
                       Money::fromVariant(r.value("sl")).toString() + "|" + Money::fromVariant(r.value("zje")).toString();
        return out.join(';');
    };
    // Lines are grouped per goods: G1's two units at 15 show as quantity 2 and amount 30.
    EXPECT_EQ(detail(), G2 + "|测试唱片|1|9;" + G1 + "|测试影碟|2|30");

    // Once restored, the sale is neither held nor paid, so its lines vanish from the detail.
    restoreHeldTillSale(db(), n);
    EXPECT_EQ(detail(), "");
    // After payment the same lines return once, under the paid sale, with the same totals.
    payInCash(n, QTime(10, 0, 0));
    EXPECT_EQ(detail(), G2 + "|测试唱片|1|9;" + G1 + "|测试影碟|2|30");
}

// The reprint list: the day's sales, held ones too, newest first, and a sale's lines.
TEST_F(TillCashTest, ReprintListOfTheDay)
{
    // XS1 sits on the day's first second and XS2, a held sale, on its last. XS3 and XS4 fall on
    // the days around it and are left out.
    db().execSql("insert into jxc_posxsd (gl_djh,pos_xsrq,pos_yfje,pos_note,a_name,hy_sn) values "
                 "('XS1','2026-03-15 00:00:00',10,'','admin',?),('XS2','2026-03-15 23:59:59',20,'gd','admin',''),"
                 "('XS3','2026-03-14 23:59:59',30,'','admin',''),('XS4','2026-03-16 00:00:00',40,'','admin','')",
                 {MemberSn});
    const SqlStatement s = reprintSalesStatement(Today);
    QStringList rows;
    for (const QVariantMap& r : db().selectRows(s.sql, s.params))
        rows << r.value("gl_djh").toString() + "|" + r.value("hy_bh").toString() + "|" + r.value("hy_name").toString();
    // Newest first puts XS2 before XS1. XS2 has no member, so its card and name are empty, while
    // XS1 shows its member's card and name.
    EXPECT_EQ(rows.join(';'), "XS2||;XS1|" + Card + "|王五");
    db().execSql("insert into jxc_posxssp (gl_djh,g_sn,pos_dj,pos_sl,pos_zje,pos_dzl) values ('XS1',?,20,1,19,0.95)",
                 {G1});
    const SqlStatement l = reprintLinesStatement("XS1");
    const QVariantMap line = db().selectRows(l.sql, l.params).value(0);
    EXPECT_EQ(line.value("g_name").toString(), "测试影碟");
    // dhdj comes out as 19, the charged amount of the one unit, not the list price of 20.
    EXPECT_EQ(Money::fromVariant(line.value("dhdj")), Money(19));
}

// The back office's list: both kinds in one list, by whole days, per cashier.
TEST_F(TillCashTest, BackOfficeListByDaysAndCashier)
{
    // Rows at 00:00:00 on the 1st and 23:59:59 on the 15th lie inside the range of whole days. The
    // 16th and 28 February lie outside.
    cashRow("RK1", "2026-03-01 00:00:00", "r", "100", "小李");
    cashRow("CK1", "2026-03-15 23:59:59", "c", "50", "李四");
    cashRow("CK2", "2026-03-16 00:00:00", "c", "60", "小李");
    cashRow("RK2", "2026-02-28 23:59:59", "r", "70", "小李");
    cashRow("RK3", "2026-03-10 12:00:00", "r", "80", "王五");
    const auto list = [&](const char* cashier) {
        // An empty cashier means every cashier.
        const SqlStatement s = cashListStatement({QDate(2026, 3, 1), Today}, QString::fromUtf8(cashier));
        QStringList out;
        for (const QVariantMap& r : db().selectRows(s.sql, s.params))
            out << r.value("gl_djh").toString() + "|" + Money::fromVariant(r.value("rkje")).toString() + "|" +
                       Money::fromVariant(r.value("ckje")).toString() + "|" + r.value("dnote").toString() + "|" +
                       r.value("a_name").toString();
        return out.join(';');
    };
    // Newest first. Each slip fills only its own column, in or out, with 0 in the other, and
    // carries the note for its kind.
    EXPECT_EQ(list(""), "RK3|80|0|POS 入款|王五;CK1|0|50|POS 出款|李四;RK1|100|0|POS 入款|小李");
    // A name inside another cashier's name matches the other too.
    EXPECT_EQ(list("李"), "CK1|0|50|POS 出款|李四;RK1|100|0|POS 入款|小李");
    EXPECT_EQ(list("小李"), "RK1|100|0|POS 入款|小李");
    // A literal percent sign matches no name, so it is not taken as a wildcard.
    EXPECT_EQ(list("%"), "");
}
