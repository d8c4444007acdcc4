#include "logic/pos/daily_closing.h"
#include "tilldocsfixture.h"

namespace {

const QString R1 = QStringLiteral("RJ260315010001");

// Till documents over three days, each case of the closing in one place:
//   14th: two sales of one unit of G1 at 15 (one line of quantity 2), a sale of G2;
//   15th: G1 sold once at 15 and returned once at 15 (the day's G1 nets to 0), a held sale
//         of G2, and a sale of G2 whose handler is not on file;
//   13th: a sale closed already by an earlier closing.
class DailyClosingTest : public TillDocsTest {
protected:
    void SetUp() override
    {
        TillDocsTest::SetUp();
        tillDoc({.number = "XS260313010001", .time = "2026-03-13 09:00:00", .due = "15", .paid = "15"});
        tillDocLine("XS260313010001", G1, "15", "1");
        db().execSql("update jxc_posxsd set pos_rjid='RJ260313010001' where gl_djh='XS260313010001'");
        db().execSql("update jxc_lsxsd set pos_rjid='RJ260313010001' where gl_djh='XS260313010001'");
        tillDoc({.number = "XS260314010001", .time = "2026-03-14 09:00:00", .due = "15", .paid = "15"});
        tillDocLine("XS260314010001", G1, "15", "1");
        tillDoc({.number = "XS260314010002", .time = "2026-03-14 18:30:00", .due = "24", .paid = "24"});
        tillDocLine("XS260314010002", G1, "15", "1");
        tillDocLine("XS260314010002", G2, "9", "1");
        tillDoc({.number = "XS260315010001", .time = "2026-03-15 08:00:00", .due = "15", .paid = "15"});
        tillDocLine("XS260315010001", G1, "15", "1");
        tillDoc({.number = "XT260315010001", .time = "2026-03-15 09:00:00", .due = "-15", .paid = "-15"});
        tillDocLine("XT260315010001", G1, "15", "1");
        tillDoc({.number = "XS260315010002", .time = "2026-03-15 10:00:00", .due = "9", .held = true});
        tillDocLine("XS260315010002", G2, "9", "1");
        tillDoc({.number = "XS260315010003", .time = "2026-03-15 11:00:00", .due = "18", .paid = "18",
                 .handler = "999999"});
        tillDocLine("XS260315010003", G2, "9", "2");
    }
    QStringList closingLines(const QString& number)
    {
        QStringList out;
        for (const QVariantMap& r : db().selectRows(
                 "select rj_xsrq,g_sn,rj_sl,rj_je,a_name from jxc_rjsp where gl_djh=? order by rj_xsrq,g_sn", {number}))
            out << QStringList{r["rj_xsrq"].toString(), r["g_sn"].toString(), Money::fromVariant(r["rj_sl"]).toString(),
                               Money::fromVariant(r["rj_je"]).toString(), r["a_name"].toString()}
                       .join('|');
        return out;
    }
    QString stamp(const char* table, const char* number)
    {
        return scalar(QStringLiteral("select ifnull(pos_rjid,'') from %1 where gl_djh=?").arg(QLatin1String(table)),
                      {QString::fromLatin1(number)});
    }
    QStringList sourceNumbers(const QString& goods, const QString& day, Money* quantity = nullptr, Money* amount = nullptr)
    {
        const SqlStatement st = dailyClosingSourceStatement(R1, goods, day);
        QStringList out;
        for (const QVariantMap& r : db().selectRows(st.sql, st.params)) {
            out << r["gl_djh"].toString();
            if (quantity)
                *quantity += Money::fromVariant(r["pos_sl"]);
            if (amount)
                *amount += Money::fromVariant(r["pos_zje"]);
        }
        return out;
    }
};

} // namespace

TEST_F(DailyClosingTest, GathersTheOpenDocumentsNetOfReturnsAndStampsEveryHeader)
{
    ASSERT_TRUE(hasOpenTillDocuments(db()));
    EXPECT_EQ(nextDailyClosingNumber(db()), R1);
    const DailyClosingResult r = makeDailyClosing(db(), R1, "admin", Today);
    EXPECT_EQ(closingLines(R1), (QStringList{"2026-03-14|10000001|2|30|admin", "2026-03-14|10000002|1|9|admin",
                                             "2026-03-15|10000001|0|0|admin", "2026-03-15|10000002|2|18|admin"}));
    EXPECT_EQ(r.lineCount, 4);
    EXPECT_EQ(r.documents, 5);
    const QVariantMap header = db().selectRows("select * from jxc_rjd where gl_djh=?", {R1}).value(0);
    EXPECT_EQ(QStringList({header["rj_rq"].toString(), Money::fromVariant(header["rj_sl"]).toString(),
                           Money::fromVariant(header["rj_je"]).toString(), header["a_name"].toString()})
                  .join('|'),
              "2026-03-15|5|57|admin");

    // Every open document in both headers and its sales-book copy; the held sale and the
    // earlier closing's sale are left as they were.
    for (const char* n : {"XS260314010001", "XS260314010002", "XS260315010001", "XS260315010003"}) {
        EXPECT_EQ(stamp("jxc_posxsd", n), R1) << n;
        EXPECT_EQ(stamp("jxc_lsxsd", n), R1) << n;
    }
    EXPECT_EQ(stamp("jxc_posthd", "XT260315010001"), R1);
    EXPECT_EQ(stamp("jxc_xsthd", "XT260315010001"), R1);
    EXPECT_EQ(stamp("jxc_posxsd", "XS260315010002"), "");
    EXPECT_EQ(stamp("jxc_posxsd", "XS260313010001"), "RJ260313010001");

    // Each closing line's source lines sum to it: the return's line negative, the sale
    // without a handler on file included.
    for (const QVariantMap& line : db().selectRows("select rj_xsrq,g_sn,rj_sl,rj_je from jxc_rjsp where gl_djh=?", {R1})) {
        Money quantity;
        Money amount;
        sourceNumbers(line["g_sn"].toString(), line["rj_xsrq"].toString(), &quantity, &amount);
        EXPECT_EQ(quantity, Money::fromVariant(line["rj_sl"])) << qPrintable(line["g_sn"].toString());
        EXPECT_EQ(amount, Money::fromVariant(line["rj_je"])) << qPrintable(line["g_sn"].toString());
    }
    EXPECT_EQ(sourceNumbers(G1, "2026-03-15"), (QStringList{"XT260315010001", "XS260315010001"}));
    EXPECT_EQ(sourceNumbers(G2, "2026-03-15"), QStringList{"XS260315010003"});

    // Nothing is left to close: the next closing is refused and writes nothing.
    EXPECT_FALSE(hasOpenTillDocuments(db()));
    EXPECT_THROW(makeDailyClosing(db(), "RJ260315010002", "admin", Today), DbError);
    EXPECT_EQ(count("jxc_rjd"), 1);
    // A closing number is used once.
    tillDoc({.number = "XS260315010004", .time = "2026-03-15 12:00:00", .due = "9", .paid = "9"});
    EXPECT_THROW(makeDailyClosing(db(), R1, "admin", Today), DbError);
    EXPECT_EQ(nextDailyClosingNumber(db()), "RJ260315010002");
}

TEST_F(DailyClosingTest, OnlyHeldSalesAreNothingToClose)
{
    db().execSql("update jxc_posxsd set pos_rjid='RJ260313010001' where pos_note is null or pos_note<>'gd'");
    db().execSql("update jxc_posthd set pos_rjid='RJ260313010001'");
    EXPECT_FALSE(hasOpenTillDocuments(db()));
    db().execSql("update jxc_posthd set pos_rjid=null");
    EXPECT_TRUE(hasOpenTillDocuments(db()));
}

TEST_F(DailyClosingTest, AFailureWritesNothing)
{
    for (const char* table : {"jxc_rjsp", "jxc_rjd"}) {
        const QStringList before = snapshotAllTables();
        breakInsertsInto(table);
        EXPECT_THROW(makeDailyClosing(db(), R1, "admin", Today), DbError) << table;
        EXPECT_EQ(snapshotAllTables(), before) << table;
        db().execSql(QStringLiteral("drop trigger break_%1").arg(QLatin1String(table)));
    }
    // A failing stamp of the till headers, the last step, takes everything back too.
    const QStringList before = snapshotAllTables();
    db().execSql("create trigger break_stamp before update on jxc_posthd begin select raise(abort,'injected'); end");
    EXPECT_THROW(makeDailyClosing(db(), R1, "admin", Today), DbError);
    EXPECT_EQ(snapshotAllTables(), before);
    EXPECT_EQ(nextDailyClosingNumber(db()), R1);
}
