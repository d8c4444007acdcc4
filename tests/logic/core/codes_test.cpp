/*
 * Checks the code generators: six-digit serials, dated document numbers, tiered goods-class codes
 * and eight-digit goods codes, plus class code assignment and rename. Each generator finds the
 * largest code in use and adds one. It throws CodeExhaustedError when the next code would overflow
 * its width, and DbError on malformed input. A document number is a prefix, the clock's date as
 * yymmdd and six digits from 010001 to 099999. It looks at the kind's own table and at every place
 * documentNumberPlaces lists, and one test requires each of those lookups to run on an index.
 */
#include "logic/core/appstate.h"
#include "logic/base/clock.h"
#include "logic/core/codes.h"

#include "testdb.h"

class CodesTest : public DbTest {
protected:
    void SetUp() override
    {
        DbTest::SetUp();
        resetApplicationState();
    }
    // Inserts a class with the given cid and parent pid; an empty sn is stored as NULL, the state
    // of a class that has no code yet.
    void addClass(int cid, int pid, const QString& sn = {}, const QString& name = QStringLiteral("类别"))
    {
        db().execSql("insert into jxc_goodsclass (gc_sn,gc_name,gc_pid,gc_cid) values (?,?,?,?)",
                     {sn.isEmpty() ? QVariant() : QVariant(sn), name, pid, cid});
    }
    void addGoods(const QString& sn) { db().execSql("insert into jxc_goods (g_sn,g_name) values (?,?)", {sn, "货"}); }
};

// An empty table and a NULL code both give the start value 100001. Otherwise the result is the
// numeric maximum plus one, so 100009 gives 100010 whatever the insert order. jxc_dw already holds
// rows in the fixture's database, giving 100006.
TEST_F(CodesTest, SerialIsLargestPlusOne)
{
    EXPECT_EQ(nextSerial(db(), "jxc_djbz", "dj_sn"), "100001");
    db().execSql("insert into jxc_djbz (dj_sn) values (null)");
    EXPECT_EQ(nextSerial(db(), "jxc_djbz", "dj_sn"), "100001");
    db().execSql("insert into jxc_djbz (dj_sn) values ('100009')");
    db().execSql("insert into jxc_djbz (dj_sn) values ('100003')");
    EXPECT_EQ(nextSerial(db(), "jxc_djbz", "dj_sn"), "100010");
    EXPECT_EQ(nextSerial(db(), "jxc_dw", "dw_sn"), "100006");
}

// 999999 has no six-digit successor. A non-numeric code such as A10001 makes the column fail with
// DbError, and so does a table name carrying a second statement; jxc_goods survives.
TEST_F(CodesTest, SerialRefusesWhenExhaustedOrNotANumber)
{
    db().execSql("insert into jxc_djbz (dj_sn) values ('999999')");
    EXPECT_THROW(nextSerial(db(), "jxc_djbz", "dj_sn"), CodeExhaustedError);
    db().execSql("insert into jxc_djbz (dj_sn) values ('A10001')");
    EXPECT_THROW(nextSerial(db(), "jxc_djbz", "dj_sn"), DbError);
    EXPECT_THROW(nextSerial(db(), "jxc_djbz; drop table jxc_goods", "dj_sn"), DbError);
    EXPECT_TRUE(db().tableExists("jxc_goods"));
}

TEST_F(CodesTest, DocumentNumberOfTheDay)
{
    // On 2012-12-05 the first CJ number is CJ + 121205 + 010001. The day's 010009 leads to 010010,
    // while CJ121204010050 belongs to the day before and is ignored despite its larger counter.
    Clock::setFixed(QDateTime(QDate(2012, 12, 5), QTime(9, 0)));
    EXPECT_EQ(nextDocumentNumber(db(), "jxc_jhd", "j_sn", "CJ"), "CJ121205010001");
    db().execSql("insert into jxc_jhd (j_sn) values ('CJ121205010009')");
    db().execSql("insert into jxc_jhd (j_sn) values ('CJ121204010050')");
    EXPECT_EQ(nextDocumentNumber(db(), "jxc_jhd", "j_sn", "CJ"), "CJ121205010010");
    // A new day starts again.
    Clock::setFixed(QDateTime(QDate(2012, 12, 6), QTime(9, 0)));
    EXPECT_EQ(nextDocumentNumber(db(), "jxc_jhd", "j_sn", "CJ"), "CJ121206010001");
    // The counter grows past 9 digits' carry and stops at 99999.
    db().execSql("insert into jxc_jhd (j_sn) values ('CJ121206019999')");
    EXPECT_EQ(nextDocumentNumber(db(), "jxc_jhd", "j_sn", "CJ"), "CJ121206020000");
    db().execSql("insert into jxc_jhd (j_sn) values ('CJ121206099999')");
    EXPECT_THROW(nextDocumentNumber(db(), "jxc_jhd", "j_sn", "CJ"), CodeExhaustedError);
}

// Numbers in jxc_posxsd, jxc_lsxssptemp and jxc_shdj count alongside jxc_lsxsd for XS, so each
// insert pushes the next number past it: 4 → 5, 7 → 8, 20 → 21.
TEST_F(CodesTest, SalesNumbersLookAtTheTillAndHeldSales)
{
    // Today is 2026-03-15 (the test clock).
    EXPECT_EQ(nextDocumentNumber(db(), "jxc_lsxsd", "gl_djh", "XS"), "XS260315010001");
    db().execSql("insert into jxc_posxsd (gl_djh,pos_note) values ('XS260315010004','gd')");
    EXPECT_EQ(nextDocumentNumber(db(), "jxc_lsxsd", "gl_djh", "XS"), "XS260315010005");
    db().execSql("insert into jxc_lsxssptemp (gl_djh) values ('XS260315010007')");
    EXPECT_EQ(nextDocumentNumber(db(), "jxc_lsxsd", "gl_djh", "XS"), "XS260315010008");
    db().execSql("insert into jxc_shdj (gl_djh) values ('XS260315010020')");
    EXPECT_EQ(nextDocumentNumber(db(), "jxc_lsxsd", "gl_djh", "XS"), "XS260315010021");
    // A past date sees only that date's numbers.
    db().execSql("insert into jxc_lsxsd (gl_djh) values ('XS260310010002')");
    // The date may be a QDate or yyyy-MM-dd text; 2026-03-10 continues after 010002, and
    // 2026-03-11, which has no numbers, starts at 010001.
    EXPECT_EQ(nextDocumentNumberForDate(db(), "jxc_lsxsd", "gl_djh", "XS", QDate(2026, 3, 10)), "XS260310010003");
    EXPECT_EQ(nextDocumentNumberForDate(db(), "jxc_lsxsd", "gl_djh", "XS", QString("2026-03-11")), "XS260311010001");
    // Text in any other date format is refused with DbError.
    EXPECT_THROW(nextDocumentNumberForDate(db(), "jxc_lsxsd", "gl_djh", "XS", QString("11/03/2026")), DbError);
}

TEST_F(CodesTest, ReviewDocumentsCountForPurchasesOnly)
{
    // jxc_shdj counts for CJ but not for CT, and the CJ number in jxc_posxsd is not looked at for
    // CJ; GF sees none of these.
    db().execSql("insert into jxc_shdj (gl_djh) values ('CJ260315010005')");
    db().execSql("insert into jxc_shdj (gl_djh) values ('CT260315010005')");
    db().execSql("insert into jxc_posxsd (gl_djh) values ('CJ260315010009')");
    EXPECT_EQ(nextDocumentNumber(db(), "jxc_jhd", "j_sn", "CJ"), "CJ260315010006");
    EXPECT_EQ(nextDocumentNumber(db(), "jxc_thd", "gl_djh", "CT"), "CT260315010001");
    EXPECT_EQ(nextDocumentNumber(db(), "jxc_ghsfk", "gf_sn", "GF"), "GF260315010001");
}

// A year-end closing or a clean-up takes a document's header while other rows keep its
// number: the next number of the kind goes past them. Lines of a document being entered
// do not count (its number comes back until it is saved), nor do malformed numbers.
TEST_F(CodesTest, NumbersKeptOutsideTheHeaderAreNeverHandedOutAgain)
{
    // Today is 2026-03-15 (the test clock).
    const struct {
        const char* prefix;
        const char* table;       // the kind's own table
        const char* column;
        const char* keptIn;      // insert statement that keeps a number of the day
        const char* expected;
    } cases[] = {
        {"XT", "jxc_xsthd", "gl_djh", "insert into jxc_posthd (gl_djh) values ('XT260315010004')", "XT260315010005"},
        {"XT", "jxc_xsthd", "gl_djh", "insert into jxc_hyxsd (gl_djh) values ('XT260315010002')", "XT260315010003"},
        {"XS", "jxc_lsxsd", "gl_djh", "insert into jxc_goodslist (gl_djh) values ('XS260315010006')", "XS260315010007"},
        {"XS", "jxc_lsxsd", "gl_djh", "insert into jxc_posthsp (gl_djh,pos_xsdh) values ('','XS260315010003')",
         "XS260315010004"},
        {"XS", "jxc_lsxsd", "gl_djh", "insert into jxc_khfk (kf_sn,gl_djh) values ('','XS260315010008')",
         "XS260315010009"},
        {"CJ", "jxc_jhd", "j_sn", "insert into jxc_xjyh (gl_djh) values ('CJ260315010003')", "CJ260315010004"},
        {"CT", "jxc_thd", "gl_djh", "insert into jxc_fkmx (fk_sn,gl_djh) values ('','CT260315010005')",
         "CT260315010006"},
        {"CJ", "jxc_jhd", "j_sn", "insert into jxc_ghsfk (gf_sn,gl_djh) values ('','CJ260315010002')",
         "CJ260315010003"},
        {"KF", "jxc_khfk", "kf_sn", "insert into jxc_fkmx (fk_sn,gl_djh) values ('KF260315010007','')",
         "KF260315010008"},
        {"GF", "jxc_ghsfk", "gf_sn", "insert into jxc_xjyh (gl_djh) values ('GF260315010001')", "GF260315010002"},
        // Not counted: the lines of a return being entered, another day, another kind,
        // numbers not of the form.
        {"XT", "jxc_xsthd", "gl_djh", "insert into jxc_xsthsp (gl_djh) values ('XT260315010009')", "XT260315010001"},
        {"XT", "jxc_xsthd", "gl_djh", "insert into jxc_posthd (gl_djh) values ('XT260314010009')", "XT260315010001"},
        {"CT", "jxc_thd", "gl_djh", "insert into jxc_posthd (gl_djh) values ('CT260315010009')", "CT260315010001"},
        {"XT", "jxc_xsthd", "gl_djh", "insert into jxc_posthd (gl_djh) values ('XT2603150100A9')", "XT260315010001"},
        {"XT", "jxc_xsthd", "gl_djh", "insert into jxc_posthd (gl_djh) values ('XT260315110009')", "XT260315010001"},
    };
    for (const auto& c : cases) {
        // SCOPED_TRACE tags any failure with the insert statement of the case.
        SCOPED_TRACE(c.keptIn);
        Transaction tx(db());   // rolled back: each case on its own
        db().execSql(c.keptIn);
        EXPECT_EQ(nextDocumentNumber(db(), c.table, c.column, c.prefix), c.expected);
    }

    // The largest over all places wins, the own table included; a malformed number at the
    // top of the day's range hides none below it.
    db().execSql("insert into jxc_xsthd (gl_djh) values ('XT260315010003')");
    // XT2603150100X1 and XT26031501001Z fall inside the day's text range but are not all digits.
    // They are skipped without ending the search, so the largest valid number, 011 in jxc_posthd,
    // beats 003 and 007, and the next is 012.
    db().execSql("insert into jxc_posthd (gl_djh) values ('XT260315010011'),('XT2603150100X1')");
    db().execSql("insert into jxc_goodslist (gl_djh) values ('XT260315010007'),('XT26031501001Z')");
    EXPECT_EQ(nextDocumentNumber(db(), "jxc_xsthd", "gl_djh", "XT"), "XT260315010012");
    // 099999 is the top of the day's counter, so that number kept in jxc_xjyh alone exhausts XT
    // for the day.
    db().execSql("insert into jxc_xjyh (gl_djh) values ('XT260315099999')");
    EXPECT_THROW(nextDocumentNumber(db(), "jxc_xsthd", "gl_djh", "XT"), CodeExhaustedError);
}

// Every place the numbering looks at, each kind's own table first, is read along an index
// of its number column, so a new number costs a few index look-ups however large the books
// grow.
TEST_F(CodesTest, EveryPlaceOfNumbersIsIndexed)
{
    // Each kind's prefix is paired with its own table and number column, which
    // documentNumberPlaces does not include; several prefixes share one table (JH and HH, RK and
    // CK).
    const struct {
        const char* prefix;
        DocumentNumberPlace own;
    } kinds[] = {
        {"CJ", {"jxc_jhd", "j_sn"}},      {"CT", {"jxc_thd", "gl_djh"}},   {"XS", {"jxc_lsxsd", "gl_djh"}},
        {"XT", {"jxc_xsthd", "gl_djh"}},  {"DB", {"jxc_kcdbd", "gl_djh"}}, {"BS", {"jxc_bsd", "gl_djh"}},
        {"BY", {"jxc_byd", "gl_djh"}},    {"CF", {"jxc_cfd", "gl_djh"}},   {"KB", {"jxc_kbd", "gl_djh"}},
        {"GF", {"jxc_ghsfk", "gf_sn"}},   {"KF", {"jxc_khfk", "kf_sn"}},   {"JH", {"jxc_jhgl", "gl_djh"}},
        {"HH", {"jxc_jhgl", "gl_djh"}},   {"DH", {"jxc_dhd", "gl_djh"}},   {"RK", {"jxc_crk", "gl_djh"}},
        {"CK", {"jxc_crk", "gl_djh"}},    {"RJ", {"jxc_rjd", "gl_djh"}},
    };
    // Asks SQLite for the plan of the same bounded, descending, limit-1 lookup the numbering
    // needs. The XX bounds only shape the query and need match no rows, and %1 and %2 are filled
    // from the constant table and column names.
    const auto plan = [&](const DocumentNumberPlace& p) {
        QStringList out;
        for (const QVariantMap& r : db().selectRows(
                 QStringLiteral("explain query plan select %2 from %1 where %2>=? and %2<=? order by %2 desc limit 1")
                     .arg(QLatin1String(p.table), QLatin1String(p.column)),
                 {QStringLiteral("XX260315000000"), QStringLiteral("XX260315099999")}))
            out << r.value(QStringLiteral("detail")).toString();
        return out.join(QLatin1Char('\n'));
    };
    for (const auto& k : kinds) {
        // The kind's own table is checked first, followed by every shared place listed for the
        // prefix.
        std::vector<DocumentNumberPlace> places = {k.own};
        const std::vector<DocumentNumberPlace>& others = documentNumberPlaces(QLatin1String(k.prefix));
        places.insert(places.end(), others.begin(), others.end());
        for (const DocumentNumberPlace& p : places) {
            SCOPED_TRACE(std::string(k.prefix) + " " + p.table + "." + p.column);
            // The place must exist in the schema; otherwise the plan query would fail instead of
            // checking anything.
            ASSERT_TRUE(db().tableExists(QLatin1String(p.table)));
            const QString detail = plan(p);
            EXPECT_TRUE(detail.contains(QLatin1String("USING INDEX")) ||
                        detail.contains(QLatin1String("USING COVERING INDEX")))
                << detail.toStdString();
            // A TEMP B-TREE line would mean SQLite sorts matching rows itself for the ORDER BY
            // instead of reading the top entry of an index.
            EXPECT_FALSE(detail.contains(QLatin1String("TEMP B-TREE"))) << detail.toStdString();
        }
    }
}

TEST_F(CodesTest, ClassCodesGrowByLevel)
{
    addClass(2, 1);
    // The first class under root pid 1 gets 1000. The value is only returned, not stored, so the
    // next line writes it in for siblings to see.
    EXPECT_EQ(nextGoodsClassCode(db(), 2), "1000");
    db().execSql("update jxc_goodsclass set gc_sn='1000' where gc_cid=2");
    addClass(3, 1);
    // Siblings continue from the largest stored code: 1000 gives 1001.
    EXPECT_EQ(nextGoodsClassCode(db(), 3), "1001");
    addClass(4, 2);
    // A child takes its parent's code plus three digits starting at 100: 1000 gives 1000100, then
    // 1000101, and a grandchild under 1000100 gets 1000100100.
    EXPECT_EQ(nextGoodsClassCode(db(), 4), "1000100");
    db().execSql("update jxc_goodsclass set gc_sn='1000100' where gc_cid=4");
    addClass(5, 2);
    EXPECT_EQ(nextGoodsClassCode(db(), 5), "1000101");
    addClass(6, 4);
    EXPECT_EQ(nextGoodsClassCode(db(), 6), "1000100100");
}

TEST_F(CodesTest, ClassCodesRefuseWhenALevelIsFull)
{
    // 9999 fills the four-digit top level, and 9999999 is parent code 9999 with suffix 999, so the
    // next sibling at either level throws.
    addClass(2, 1, "9999");
    addClass(3, 1);
    EXPECT_THROW(nextGoodsClassCode(db(), 3), CodeExhaustedError);
    addClass(4, 2, "9999999");
    addClass(5, 2);
    EXPECT_THROW(nextGoodsClassCode(db(), 5), CodeExhaustedError);
}

TEST_F(CodesTest, GoodsCodesFromTheNodeId)
{
    // The first code is the node id followed by a zero-padded 1 filling eight digits: 3 →
    // 30000001, 123 → 12300001, 2147 → 21470001.
    const std::pair<int, const char*> firsts[] = {
        {3, "30000001"}, {5, "50000001"}, {12, "12000001"}, {123, "12300001"}, {1234, "12340001"}, {2147, "21470001"},
    };
    for (const auto& [node, code] : firsts)
        EXPECT_EQ(nextGoodsCode(db(), node), code) << node;
    addGoods("50000001");
    EXPECT_EQ(nextGoodsCode(db(), 5), "50000002");
    // The prefix match is on text: node 1 continues the series of node 12.
    addGoods("12000007");
    // Prefix 1 also matches 12000007, so node 1 continues that series, exactly as node 12 does.
    EXPECT_EQ(nextGoodsCode(db(), 1), "12000008");
    EXPECT_EQ(nextGoodsCode(db(), 12), "12000008");
    // Node 2148 is refused outright, and 79999999 leaves no room after prefix 7.
    EXPECT_THROW(nextGoodsCode(db(), 2148), CodeExhaustedError);
    addGoods("79999999");
    EXPECT_THROW(nextGoodsCode(db(), 7), CodeExhaustedError);
}

TEST_F(CodesTest, GoodsCodeNeverRepeatsBehindANonNumericCode)
{
    // The non-numeric 6ABCDEFG does not stop counting, so prefix 6 starts at 60000001; once that
    // code exists beside it, the next call throws instead of returning a code.
    addGoods("6ABCDEFG");
    EXPECT_EQ(nextGoodsCode(db(), 6), "60000001");
    addGoods("60000001");
    EXPECT_THROW(nextGoodsCode(db(), 6), CodeExhaustedError);
}

TEST_F(CodesTest, AssignAndRenameClass)
{
    // The shared query is opened first so the test can check that assignment and rename refresh a
    // query that is already active.
    F_DataModule->query("ADOQueryGoodsClass2").open();
    addClass(2, 1, {}, "流行音乐");
    // The code is stored with a gc_jm derived from the name, LXYL for 流行音乐, and the open tree
    // query shows the new code at cid 2.
    EXPECT_EQ(assignGoodsClassCode(db(), 2), "1000");
    EXPECT_EQ(scalar("select gc_sn from jxc_goodsclass where gc_cid=2"), "1000");
    EXPECT_EQ(scalar("select gc_jm from jxc_goodsclass where gc_cid=2"), "LXYL");
    SharedQuery& tree = F_DataModule->query("ADOQueryGoodsClass2");
    EXPECT_TRUE(tree.isActive());
    EXPECT_EQ(tree.text(tree.locate("gc_cid", 2), "gc_sn"), "1000");

    // Renaming recomputes gc_jm, keeps gc_sn and updates the tree query; assigning a code to the
    // unknown cid 99 throws DbError.
    renameGoodsClass(db(), 2, "古典音乐");
    EXPECT_EQ(scalar("select gc_name from jxc_goodsclass where gc_cid=2"), "古典音乐");
    EXPECT_EQ(scalar("select gc_jm from jxc_goodsclass where gc_cid=2"), "GDYL");
    EXPECT_EQ(scalar("select gc_sn from jxc_goodsclass where gc_cid=2"), "1000");
    EXPECT_EQ(tree.text(tree.locate("gc_cid", 2), "gc_name"), "古典音乐");
    EXPECT_THROW(assignGoodsClassCode(db(), 99), DbError);
}
