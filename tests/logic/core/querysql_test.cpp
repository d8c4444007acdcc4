/*
 * Checks how SqlConditions turns its chained calls into a where clause with bound values, by
 * running it on ledger rows the fixture inserts. It also checks that readTotals counts and sums
 * every row of a statement, that searchKeyForms gives the typed key together with its other stored
 * form, and that sqlnames accepts plain identifiers and order lists but throws DbError for
 * anything else.
 */
#include "logic/core/querysql.h"
#include "logic/core/sqlnames.h"
#include "logic/core/textservice.h"
#include "testdb.h"

// The statements of the query windows, run on real tables.
class QuerySqlTest : public DbTest {
protected:
    void SetUp() override
    {
        // The base setup runs first so the database exists before the ledger rows go in.
        DbTest::SetUp();
        // Ledger rows with plain dates and date-times around a month end.
        const QList<QVariantList> rows = {
            {"CJ1", "2026-01-31", "甲(北京)有限-公司", "100001", "10", "2"},
            {"CJ2", "2026-02-01", "乙公司", "100002", "20.5", "1"},
            {"CJ3", "2026-02-28 23:59:59", "50%_折扣商", "100001", "0.1", "3"},
            {"CJ4", "2026-03-01", "甲（北京）有限－公司", "100001", "0.2", "1"},
        };
        // Each row fills the six placeholders after the fixed 'cj' flag, in column order, so every
        // row carries the same flag.
        for (const QVariantList& r : rows)
            db().execSql("insert into jxc_goodslist (gl_flag,gl_djh,gl_kdrq,ghs_name,ck_sn,gl_zje,gl_sl) "
                         "values ('cj',?,?,?,?,?,?)",
                         r);
    }

    // The numbers of the ledger rows matching the conditions, in id order.
    QStringList numbers(const SqlConditions& w)
    {
        QStringList out;
        // where() is either empty or starts with " where ", so it can be appended directly;
        // params() supplies the values in placeholder order.
        for (const QVariantMap& r :
             db().selectRows("select gl_djh from jxc_goodslist" + w.where() + " order by id", w.params()))
            out << r.value("gl_djh").toString();
        return out;
    }
};

TEST_F(QuerySqlTest, ConditionsMatchAsAPersonExpects)
{
    const DateRange february{QDate(2026, 2, 1), QDate(2026, 2, 28)};
    // The ids are read once before the cases, so the orIdIn cases can keep CJ1 and CJ4 by id.
    const qint64 cj1 = db().queryScalar("select id from jxc_goodslist where gl_djh='CJ1'").toLongLong();
    const qint64 cj4 = db().queryScalar("select id from jxc_goodslist where gl_djh='CJ4'").toLongLong();
    struct Case {
        const char* what;
        std::function<void(SqlConditions&)> build;
        QStringList expected;
    };
    // orIdIn is ORed with the conditions before it, and later conditions apply to the whole
    // result. For example, February gives CJ2 and CJ3, keeping CJ4 by id adds it, and ck_sn 100001
    // then leaves CJ3 and CJ4.
    const Case cases[] = {
        {"no condition: every row", [](SqlConditions&) {}, {"CJ1", "CJ2", "CJ3", "CJ4"}},
        {"the period keeps a date-time on its last day and nothing of the next",
         [&](SqlConditions& w) { w.period("gl_kdrq", february); }, {"CJ2", "CJ3"}},
        {"one day", [](SqlConditions& w) { w.period("gl_kdrq", {QDate(2026, 3, 1), QDate(2026, 3, 1)}); }, {"CJ4"}},
        {"an empty key adds nothing", [](SqlConditions& w) { w.containsAny({"gl_djh", "ghs_name"}, searchKeyForms("  ")); },
         {"CJ1", "CJ2", "CJ3", "CJ4"}},
        {"a name with ( ) - is found in the form it was stored in, and in its normalised form",
         [](SqlConditions& w) { w.containsAny({"ghs_name"}, searchKeyForms("甲(北京)有限-公司")); }, {"CJ1", "CJ4"}},
        {"the same name typed with full-width brackets",
         [](SqlConditions& w) { w.containsAny({"ghs_name"}, searchKeyForms("（北京）")); }, {"CJ1", "CJ4"}},
        {"% and _ are plain characters", [](SqlConditions& w) { w.containsAny({"ghs_name"}, {"0%_"}); }, {"CJ3"}},
        {"_ alone matches only a real underscore", [](SqlConditions& w) { w.containsAny({"ghs_name"}, {"%_折"}); },
         {"CJ3"}},
        {"a filter that is off adds nothing", [](SqlConditions& w) { w.equalsIfSet("ck_sn", ""); },
         {"CJ1", "CJ2", "CJ3", "CJ4"}},
        {"a filter that is on",
         [](SqlConditions& w) { w.equalsIfSet("ck_sn", "100002"); }, {"CJ2"}},
        {"everything together, values bound in order",
         [&](SqlConditions& w) {
             // Values are bound in call order: 'cj', then the key, then the period, then the ck_sn
             // filter. Every number contains CJ, February keeps CJ2 and CJ3, and only CJ3 has
             // ck_sn 100001.
             w.add("gl_flag=?", {"cj"}).containsAny({"gl_djh", "ghs_name"}, {"CJ"}).period("gl_kdrq", february)
                 .equalsIfSet("ck_sn", "100001");
         },
         {"CJ3"}},
        {"rows kept by id whatever the period",
         [&](SqlConditions& w) { w.period("gl_kdrq", february).orIdIn("id", {cj4, cj1}); },
         {"CJ1", "CJ2", "CJ3", "CJ4"}},
        {"a condition after the kept ids holds for them too",
         [&](SqlConditions& w) { w.period("gl_kdrq", february).orIdIn("id", {cj4}).equalsIfSet("ck_sn", "100001"); },
         {"CJ3", "CJ4"}},
        {"no id to keep adds nothing", [&](SqlConditions& w) { w.period("gl_kdrq", february).orIdIn("id", {}); },
         {"CJ2", "CJ3"}},
        {"ids without a condition: every row", [&](SqlConditions& w) { w.orIdIn("id", {cj1}); },
         {"CJ1", "CJ2", "CJ3", "CJ4"}},
    };
    for (const Case& c : cases) {
        // A new SqlConditions for each case, so no condition or value carries over into the next
        // case.
        SqlConditions w;
        c.build(w);
        EXPECT_EQ(numbers(w), c.expected) << c.what;
    }
}

TEST_F(QuerySqlTest, ConditionTexts)
{
    SqlConditions w;
    EXPECT_TRUE(w.isEmpty());
    EXPECT_EQ(w.where(), "");
    EXPECT_EQ(w.andText(), "");
    // add() takes literal text with no value, while equalsIfSet appends "b=?" and binds "x".
    w.add("a=1").equalsIfSet("b", "x");
    EXPECT_EQ(w.where(), " where a=1 and b=?");
    // andText() gives the same conditions with a leading " and ", for a statement that already has
    // its own where.
    EXPECT_EQ(w.andText(), " and a=1 and b=?");
    EXPECT_EQ(w.params(), SqlParams{"x"});
}

TEST_F(QuerySqlTest, TotalsCountAndSumEveryRowOfTheStatement)
{
    SqlConditions w;
    w.period("gl_kdrq", {QDate(2026, 1, 1), QDate(2026, 2, 28)});
    // Columns are named by their result name, so the aliased gl_sl is summed as "qty".
    const SqlStatement s{"select gl_djh,gl_zje,gl_sl as qty from jxc_goodslist" + w.where() + " order by id desc",
                         w.params()};
    const QueryTotals t = readTotals(db(), s, {"gl_zje", "qty"});
    // January 1 to February 28 takes CJ1, CJ2 and CJ3, with CJ4 falling in March. Their quantities
    // are 2, 1 and 3, making 6.
    EXPECT_EQ(t.rows, 3);
    EXPECT_EQ(t.sum("gl_zje"), Money::parse("30.6").value()); // 10 + 20.5 + 0.1, exact
    EXPECT_EQ(t.sum("qty"), Money(6));

    const QueryTotals none = readTotals(db(), {"select gl_zje from jxc_goodslist where gl_djh=?", {"none"}}, {"gl_zje"});
    EXPECT_EQ(none.rows, 0);
    // With no matching row the count is 0 and the sum is a default Money.
    EXPECT_EQ(none.sum("gl_zje"), Money());
}

TEST(SearchKeyForms, TheTypedKeyAndItsStoredForms)
{
    EXPECT_EQ(searchKeyForms(""), QStringList());
    // A key of blanks gives no forms, and the earlier case shows containsAny then adds no
    // condition.
    EXPECT_EQ(searchKeyForms("   "), QStringList());
    EXPECT_EQ(searchKeyForms(" CJ2603 "), QStringList{"CJ2603"});
    // Stored by the dialogs as typed, by sanitizeText in older data: both are looked for.
    EXPECT_EQ(searchKeyForms("甲(北京)有限-公司"), (QStringList{"甲(北京)有限-公司", "甲（北京）有限－公司"}));
    // The typed form always comes first and the converted form second, in either direction.
    EXPECT_EQ(searchKeyForms("甲（北京）有限－公司"), (QStringList{"甲（北京）有限－公司", "甲(北京)有限-公司"}));
    EXPECT_EQ(searchKeyForms("O'Neil"), (QStringList{"O'Neil", "O‘Neil"}));
}

// Table, column and order names built into statements: what passes and what is refused.
TEST(SqlNames, NamesAndOrders)
{
    // A name is accepted when it is an identifier not starting with a digit, or two such
    // identifiers joined by one dot. It is returned as given.
    for (const char* ok : {"jxc_goods", "g_sn", "a.g_sn", "_x1", "A.B_2"})
        EXPECT_EQ(sqlnames::name(QString::fromUtf8(ok)), QString::fromUtf8(ok)) << ok;
    for (const char* bad : {"", "1abc", "a.b.c", "a.", ".a", "g sn", "g_sn;drop", "名称", "a-b", "g_sn\n"})
        EXPECT_THROW(sqlnames::name(QString::fromUtf8(bad)), DbError) << bad;
    // Order lists come back unchanged, spacing included, as long as each item is a name with an
    // optional ASC or DESC.
    for (const char* ok : {"id", "id desc", " a.id  ASC ,b.g_sn", "id\tdesc", "g_sn,id desc"})
        EXPECT_EQ(sqlnames::orderList(QString::fromUtf8(ok)), QString::fromUtf8(ok)) << ok;
    for (const char* bad : {"", "id,", "id desc asc", "id up", "id;drop table x", "(id)", "id desc,"})
        EXPECT_THROW(sqlnames::orderList(QString::fromUtf8(bad)), DbError) << bad;
}
