/*
 * Runs the sales query statements against a set of posted sales and one return, and checks rows,
 * order, filters and totals. SetUp adds a second customer with a punctuated name and posts five
 * sales across two warehouses, two months and two operators, one of them stamped with a time. It
 * then posts a return of one G2. march builds criteria for the month up to today, with a key and
 * the warehouse and operator filters. Each statement runs through rows, and texts and amounts turn
 * a column into strings for comparison.
 */
#include "tradefixture.h"

#include "logic/core/textservice.h"
#include "logic/sales/customer_return_posting.h"
#include "logic/sales/sale_posting.h"
#include "logic/sales/sales_queries.h"

namespace {

const QString S1 = QStringLiteral("XS260301010001"); // 普通客户, main, G1 4 x 12 = 48: profit 16, rate 33.33
const QString S2 = QStringLiteral("XS260301010002"); // 影音城, main, G2 2 x 9 = 18: profit 8, rate 44.44
const QString S3 = QStringLiteral("XS260310010001"); // 影音城, second warehouse, G2 given away: profit -5, rate 0
const QString S4 = QStringLiteral("XS260120010001"); // 普通客户 in January
const QString S5 = QStringLiteral("XS260315010001"); // 普通客户 at the till, today with a time, by 李会计
const QString T1 = QStringLiteral("XT260312010001"); // 影音城 returns 1 x G2 at 9 into the main warehouse
const QString Yyc = QStringLiteral("100002");

// Reads one column as plain text from each row, in row order.
QStringList texts(const QList<QVariantMap>& rows, const char* field)
{
    QStringList out;
    for (const QVariantMap& r : rows)
        out << r.value(QString::fromLatin1(field)).toString();
    return out;
}

// Money values of a column as shortest decimals ("16", "33.3333").
QStringList amounts(const QList<QVariantMap>& rows, const char* field)
{
    QStringList out;
    for (const QVariantMap& r : rows)
        out << Money::fromVariant(r.value(QString::fromLatin1(field))).toString();
    return out;
}

} // namespace

class SalesQueriesTest : public TradeTest {
protected:
    void SetUp() override
    {
        TradeTest::SetUp();
        // The second customer's name holds ASCII parentheses and a hyphen; the key tests type its
        // initials and both spellings of the name.
        db().execSql("insert into jxc_khxx (kh_sn,kh_name,kh_jm,kh_lwje,kh_default,kh_pl,kh_forbid) "
                     "values (?,'影音城(上海)-店','YYCSHD',0,0,0,0)",
                     {Yyc});
        db().execSql("insert into jxc_user (u_sn,u_name,u_cgpl,u_xspl,u_cg,u_xs,u_kc) values "
                     "('100003','李四',0,0,-1,-1,-1)");
        sale(S1, QDate(2026, 3, 1), Customer, MainWh, G1, 12, 4, "admin");
        sale(S2, QDate(2026, 3, 1), Yyc, MainWh, G2, 9, 2, "admin");
        sale(S3, QDate(2026, 3, 10), Yyc, SecondWh, G2, 0, 1, "admin");
        sale(S4, QDate(2026, 1, 20), Customer, MainWh, G1, 10, 1, "admin");
        // The till sale has another operator, so the operator filter can single it out.
        sale(S5, Today, Customer, MainWh, G1, 15, 1, "李会计");
        // The till stores the time of its sales.
        db().execSql("update jxc_lsxsd set ls_xsrq='2026-03-15 18:30:00' where gl_djh=?", {S5});
        // The ledger row gets the same time, so the by-day view keeps that sale apart from plain
        // dates.
        db().execSql("update jxc_goodslist set gl_kdrq='2026-03-15 18:30:00' where gl_djh=?", {S5});

        // The return of one G2 at 9 falls inside the month, and the tests check that it does not
        // show among the sales.
        customerReturnLine(T1, G2, 9, 1);
        CustomerReturn r;
        r.number = T1;
        r.customerSn = Yyc;
        r.warehouseSn = MainWh;
        r.handlerSn = Handler;
        r.date = QDate(2026, 3, 12);
        r.due = 9;
        r.refund = 9;
        r.handlerName = "张三";
        r.customerName = "影音城(上海)-店";
        r.warehouseName = "主仓库";
        r.accountName = Cash;
        r.operatorName = "admin";
        postCustomerReturn(db(), r);
    }

    // Posts a one-line sale paid in full. The customer and warehouse names are read from their
    // tables, so the journal carries the stored names.
    void sale(const QString& n, const QDate& date, const QString& customer, const QString& wh, const QString& goods,
              int price, int qty, const QString& op)
    {
        saleLine(n, goods, price, qty);
        // The operator who entered the line is the ledger row's operator.
        db().execSql("update jxc_lsxssp set a_name=? where gl_djh=?", {op, n});
        Sale s;
        s.number = n;
        s.customerSn = customer;
        s.warehouseSn = wh;
        s.handlerSn = Handler;
        s.date = date;
        s.receivable = price * qty;
        s.received = price * qty;
        s.handlerName = "张三";
        s.customerName = db().queryScalar("select kh_name from jxc_khxx where kh_sn=?", {customer});
        s.warehouseName = db().queryScalar("select ck_name from jxc_ckxx where ck_sn=?", {wh});
        s.accountName = Cash;
        // The note ends with the number's last two characters, so each sale's note differs.
        s.note = "备注" + n.right(2);
        s.operatorName = op;
        postSale(db(), s);
    }

    // Runs a built statement with its own parameters.
    QList<QVariantMap> rows(const SqlStatement& s) { return db().selectRows(s.sql, s.params); }

    // Criteria for the month up to today. keyForms comes from searchKeyForms, so the key is also
    // searched in the forms derived from it.
    static QueryCriteria march(const QString& key = {}, const QString& wh = {}, const QString& op = {})
    {
        QueryCriteria c;
        c.period = {QDate(2026, 3, 1), Today};
        c.key = key;
        c.keyForms = searchKeyForms(key);
        c.filters[SalesFilterWarehouse] = wh;
        c.filters[SalesFilterOperator] = op;
        return c;
    }
};

TEST_F(SalesQueriesTest, DocumentsByKeyPeriodWarehouseAndOperator)
{
    struct Case {
        QueryCriteria c;
        QStringList expected;
    };
    const Case cases[] = {
        {march(), {S5, S3, S2, S1}},                       // newest first; a time on the last day is inside
        {march("yycshd"), {S3, S2}},                       // initials, any case
        {march("影音城(上海)-店"), {S3, S2}},              // a name with ( ) and -
        {march("影音城（上海）－店"), {S3, S2}},           // typed in its normalised form
        {march("XS260310"), {S3}},                         // part of a number
        {march("", "100002"), {S3}},                       // the warehouse
        {march("", "", "李会计"), {S5}},                   // the operator
        {march("影音城", "100001"), {S2}},                 // key and warehouse together
        {march("%"), {}},                                  // a like wildcard is plain text
    };
    // Each case lists the expected numbers in the statement's order; the key is printed with any
    // failure.
    for (const Case& t : cases)
        EXPECT_EQ(texts(rows(salesDocumentsStatement(t.c)), "gl_djh"), t.expected) << qPrintable(t.c.key);

    // Columns of the default list: every row is typed as a sale and carries the customer,
    // warehouse and handler names.
    const QList<QVariantMap> docs = rows(salesDocumentsStatement(march()));
    EXPECT_EQ(texts(docs, "gtype"), QStringList(4, "商品销售"));
    EXPECT_EQ(texts(docs, "kh_name").at(1), "影音城(上海)-店");
    EXPECT_EQ(texts(docs, "ck_name").at(1), "二号仓");
    EXPECT_EQ(texts(docs, "u_name").at(0), "张三");
    // The opening list ignores key and filters.
    QueryCriteria opening = march("没有", "100002", "李会计");
    EXPECT_EQ(texts(rows(salesDocumentsStatement(opening, false)), "gl_djh"), (QStringList{S5, S3, S2, S1}));
    // Totals as the footer reads them.
    const QueryTotals t = readTotals(db(), salesDocumentsStatement(march()), {"ls_yfje", "wfje"});
    EXPECT_EQ(t.rows, 4);
    EXPECT_EQ(t.sum("ls_yfje"), Money(81));
    EXPECT_EQ(t.sum("wfje"), Money(0));
    // The lines statement returns the single goods line of a sale.
    EXPECT_EQ(texts(rows(saleLinesStatement(S2)), "g_name"), QStringList{"测试唱片"});
}

TEST_F(SalesQueriesTest, SummaryAndMovementsPerGoods)
{
    // G1 has 4 + 1 pieces for 48 + 15 = 63, and G2 has 2 + 1 pieces for 18 + 0. The January sale
    // and the return stay out.
    const QList<QVariantMap> hz = rows(salesSummaryStatement(march()));
    EXPECT_EQ(texts(hz, "g_sn"), (QStringList{G1, G2}));
    EXPECT_EQ(amounts(hz, "sl"), (QStringList{"5", "3"}));
    EXPECT_EQ(amounts(hz, "zje"), (QStringList{"63", "18"}));
    EXPECT_EQ(texts(rows(salesSummaryStatement(march("影音城"))), "g_sn"), QStringList{G2});
    // Only S3's one G2 lies in the second warehouse.
    EXPECT_EQ(amounts(rows(salesSummaryStatement(march("", "100002"))), "sl"), QStringList{"1"});

    // The movements of a goods: every warehouse, the customer in ghs_name.
    const QList<QVariantMap> moves = rows(salesMovementsStatement(march(), G2));
    // Both G2 sales, older first.
    EXPECT_EQ(texts(moves, "gl_djh"), (QStringList{S2, S3}));
    EXPECT_EQ(texts(moves, "ghs_name"), QStringList(2, "影音城(上海)-店"));
    // A number key narrows the movements. The warehouse filter does not: under 100001, S3 from the
    // second warehouse still shows.
    EXPECT_EQ(texts(rows(salesMovementsStatement(march("XS260310"), G2)), "gl_djh"), QStringList{S3});
    // The return's ledger row of the goods is not a sale.
    EXPECT_EQ(texts(rows(salesMovementsStatement(march("", "100001"), G2)), "gl_djh"), (QStringList{S2, S3}));
}

TEST_F(SalesQueriesTest, DetailsCarryProfitAndARealProfitRate)
{
    // Older first here, unlike the documents list.
    const QList<QVariantMap> mx = rows(salesDetailsStatement(march()));
    EXPECT_EQ(texts(mx, "gl_djh"), (QStringList{S1, S2, S3, S5}));
    // Profit is amount less quantity x preset: 48 - 32 = 16, 18 - 10 = 8, 0 - 5 = -5 and 15 - 8 =
    // 7.
    EXPECT_EQ(amounts(mx, "lr"), (QStringList{"16", "8", "-5", "7"}));
    // 16 of 48 is 33.33 percent; a line with amount 0 has rate 0.
    EXPECT_EQ(amounts(mx, "lrl"), (QStringList{"33.3333", "44.4444", "0", "46.6667"}));
    // The footer total is 16 + 8 - 5 + 7 = 26.
    EXPECT_EQ(readTotals(db(), salesDetailsStatement(march()), {"lr"}).sum("lr"), Money(26));
    // Key on number or customer name, and the filters.
    EXPECT_EQ(texts(rows(salesDetailsStatement(march("影音城"))), "gl_djh"), (QStringList{S2, S3}));
    EXPECT_EQ(texts(rows(salesDetailsStatement(march("", "", "李会计"))), "gl_djh"), QStringList{S5});
    // The second warehouse has only the given-away line, whose amount is 0 and so whose rate is 0.
    EXPECT_EQ(texts(rows(salesDetailsStatement(march("", "100002"))), "lrl"), QStringList{"0"});
}

TEST_F(SalesQueriesTest, SalesByDayForThePeriodAndForOneGoods)
{
    // One row per distinct stored date. The two sales of the first day merge into one row, and the
    // timed sale gets its own.
    const QList<DaySales> days = readDaySales(db(), salesByDayStatement(march()));
    ASSERT_EQ(days.size(), 3);
    struct Row {
        QString date;
        int quantity, amount, profit;
    };
    // First day: 4 + 2 pieces, an amount of 48 + 18 and a profit of 16 + 8.
    const Row expected[] = {{"2026-03-01", 6, 66, 24}, {"2026-03-10", 1, 0, -5}, {"2026-03-15 18:30:00", 1, 15, 7}};
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(days[i].date, expected[i].date);
        EXPECT_EQ(days[i].value(DaySalesContent::Quantity), Money(expected[i].quantity)) << i;
        EXPECT_EQ(days[i].value(DaySalesContent::Amount), Money(expected[i].amount)) << i;
        EXPECT_EQ(days[i].value(DaySalesContent::Profit), Money(expected[i].profit)) << i;
    }
    // The key keeps only the second customer's two days.
    EXPECT_EQ(readDaySales(db(), salesByDayStatement(march("yyc"))).size(), 2);

    // G2 alone by day covers the first day and S3's day; the return adds no day.
    const QList<DaySales> g2 = readDaySales(db(), goodsSalesByDayStatement(march().period, G2));
    ASSERT_EQ(g2.size(), 2);
    EXPECT_EQ(g2[0].date, "2026-03-01");
    EXPECT_EQ(g2[0].amount, Money(18));

    // The label text of each content picks the figure that DaySales::value reports.
    EXPECT_EQ(daySalesContent("销售总金额"), DaySalesContent::Amount);
    EXPECT_EQ(daySalesContent("销售总利润"), DaySalesContent::Profit);
    EXPECT_EQ(daySalesContent("销售总数量"), DaySalesContent::Quantity);
}

TEST_F(SalesQueriesTest, CustomerReturnsPositiveInThreeViews)
{
    // The return's amounts come out positive, though the posting stores them negative.
    const QList<QVariantMap> docs = rows(customerReturnsStatement(march()));
    EXPECT_EQ(texts(docs, "gl_djh"), QStringList{T1});
    EXPECT_EQ(amounts(docs, "yfje"), QStringList{"9"});
    EXPECT_EQ(amounts(docs, "sfje"), QStringList{"9"});
    EXPECT_EQ(texts(docs, "gtype"), QStringList{"销售退货"});
    // The return went into the main warehouse, so the second-warehouse filter finds nothing.
    EXPECT_TRUE(rows(customerReturnsStatement(march("", "100002"))).isEmpty());
    EXPECT_EQ(texts(rows(customerReturnsStatement(march("yyc"))), "gl_djh"), QStringList{T1});
    EXPECT_EQ(amounts(rows(customerReturnSummaryStatement(march())), "zje"), QStringList{"9"});
    // The movements statement takes only the goods, with no criteria.
    EXPECT_EQ(amounts(rows(customerReturnMovementsStatement(G2)), "sl"), QStringList{"1"});
    const QList<QVariantMap> mx = rows(customerReturnDetailsStatement(march()));
    EXPECT_EQ(texts(mx, "gl_djh"), QStringList{T1});
    EXPECT_EQ(amounts(mx, "zje"), QStringList{"9"});
    EXPECT_EQ(texts(rows(customerReturnLinesStatement(T1)), "g_sn"), QStringList{G2});
}

TEST_F(SalesQueriesTest, OneSaleLineIsCopiedIntoAReturn)
{
    // A discount rate and a discounted amount are set first, so the test can see the copy carry
    // them over.
    db().execSql("update jxc_lsxssp set ls_dzl=0.9,ls_zhje=43.2 where gl_djh=?", {S1});
    const qint64 id = db().queryScalar("select id from jxc_lsxssp where gl_djh=?", {S1}).toLongLong();
    EXPECT_TRUE(copySaleLineToReturn(db(), id, "XT260315010001", "王五"));
    const QVariantMap r = db().selectRows("select * from jxc_xsthsp where gl_djh='XT260315010001'").value(0);
    EXPECT_EQ(r.value("g_sn").toString(), G1);
    EXPECT_EQ(Money::fromVariant(r.value("th_dj")), Money(12));
    EXPECT_EQ(Money::fromVariant(r.value("th_sl")), Money(4));
    EXPECT_EQ(Money::fromVariant(r.value("th_zje")), Money(48));
    // 0.9 equals raw 9000, so raw Money units are ten-thousandths; likewise 43.2 is raw 432000.
    EXPECT_EQ(Money::fromVariant(r.value("th_dzl")), Money::fromRaw(9000));
    EXPECT_EQ(Money::fromVariant(r.value("th_zhje")), Money::fromRaw(432000));
    EXPECT_EQ(r.value("a_name").toString(), "王五");
    // An id with no sale line returns false and adds nothing, so the count stays at 1.
    EXPECT_FALSE(copySaleLineToReturn(db(), id + 100, "XT260315010001", "王五"));
    EXPECT_EQ(db().queryScalar("select count(*) from jxc_xsthsp where gl_djh='XT260315010001'").toInt(), 1);
}
