/*
 * Exercises the account report builders against a test database: the income statement with
 * cumulative and in-period figures, how it is staged per operator into jxc_tempspxf, and the
 * lookup of entries behind a row. It also covers the balance sheet on a given day, the partner
 * balance list and its prefix search, a partner's documents by period and filter, and the pie and
 * monthly chart figures. The fixture seeds handler 100002 and provides inserts for sales, customer
 * returns, goods-ledger lines and income or expense entries. lines() and column() flatten the
 * builders' rows and statements to strings, so each expectation is one list comparison.
 */
#include "testdb.h"

#include "logic/accounts/financial_reports.h"

namespace {

class FinancialReportsTest : public DbTest {
protected:
    void SetUp() override
    {
        DbTest::SetUp();
        // Adds handler 100002 after the base set-up; every helper below books its rows under that
        // u_sn.
        db().execSql("insert into jxc_user (u_sn,u_name) values ('100002','张三')");
    }
    // Inserts a sale header into jxc_lsxsd with its payable and paid amounts. The income statement
    // takes sales revenue from the payable column, so 500 payable with 300 paid still counts 500.
    void sale(const char* number, const char* day, int payable, int paid, const char* customer = "100001")
    {
        db().execSql("insert into jxc_lsxsd (gl_djh,kh_sn,ls_xsrq,ls_yfje,ls_sfje,u_sn,ls_note,a_name) "
                     "values (?,?,?,?,?,'100002','','admin')",
                     {number, customer, day, payable, paid});
    }
    // Inserts a return for customer 100001. Callers pass the amounts negative, so a return lowers
    // revenue when it is summed with the sales.
    void customerReturn(const char* number, const char* day, int payable, int paid)
    {
        db().execSql("insert into jxc_xsthd (gl_djh,kh_sn,th_xsrq,th_yfje,th_sfje,u_sn,th_note,a_name) "
                     "values (?,'100001',?,?,?,'100002','','admin')",
                     {number, day, payable, paid});
    }
    // Inserts a goods-ledger line whose gl_flag is the kind given. Cost of sales on the xs and xt
    // lines is amount minus profit: 500 with 200 profit costs 300. A cj line is left out of it.
    void ledger(const char* kind, const char* day, int amount, int profit)
    {
        db().execSql("insert into jxc_goodslist (gl_flag,gl_kdrq,gl_zje,gl_lr) values (?,?,?,?)",
                     {kind, day, amount, profit});
    }
    // Inserts an income or expense entry. The kind goes to fy_sc (收入 or 费用) and the type to fy_lx,
    // which becomes a detail row's caption. Expenses are passed negative but are reported
    // positive.
    void entry(const char* day, const QString& type, const char* kind, int amount)
    {
        db().execSql("insert into jxc_yyfy (fy_rq,fy_lx,fy_je,u_sn,fy_note,a_name,fy_sc) "
                     "values (?,?,?,'100002','','admin',?)",
                     {day, type, amount, kind});
    }
    // "code caption amount period" per row, captions as stored.
    static QStringList lines(const std::vector<StatementRow>& rows)
    {
        QStringList out;
        for (const StatementRow& r : rows)
            out << QStringLiteral("%1|%2|%3|%4").arg(r.code, r.caption, r.amount.toString(), r.period.toString());
        return out;
    }
    // Runs a statement and returns one field of each row as text. Fields ending in je go through
    // Money, so amounts compare in Money's own text form whatever type the column returns.
    QStringList column(const SqlStatement& st, const QString& field)
    {
        QStringList out;
        for (const QVariantMap& r : db().selectRows(st.sql, st.params))
            out << (field.endsWith("je") ? Money::fromVariant(r[field]).toString() : r[field].toString());
        return out;
    }
    // The report period runs from 1 to 10 March. Rows dated the 12th fall outside it and count
    // only in the cumulative column.
    const DateRange early{QDate(2026, 3, 1), QDate(2026, 3, 10)};
};

} // namespace

TEST_F(FinancialReportsTest, IncomeStatementGivesThePeriodBesideTheCumulativeFigures)
{
    // Sales revenue from the payable amounts: cumulative 500 - 50 + 1000 = 1450, and 500 - 50 =
    // 450 in the period.
    sale("XS1", "2026-03-05", 500, 300);
    customerReturn("XT1", "2026-03-06", -50, -50);
    sale("XS2", "2026-03-12", 1000, 1000);            // after the period: cumulative only
    // Cost of sales: cumulative (500-200) + (-50+20) + (1000-400) = 870, and 300 - 30 = 270 in the
    // period.
    ledger("xs", "2026-03-05", 500, 200);
    ledger("xt", "2026-03-06", -50, -20);
    ledger("xs", "2026-03-12", 1000, 400);
    ledger("cj", "2026-03-05", 9999, 0);               // a receipt line is no cost of sales
    // Other income is 30 + 10 + 5 = 45 cumulative and 30 + 5 = 35 in the period. The expenses, 100
    // + 12 + 7 = 119, all fall inside the period.
    entry("2026-03-02", "利息", "收入", 30);
    entry("2026-03-12", "利息", "收入", 10);
    entry("2026-03-03", "房租", "费用", -100);
    entry("2026-03-04", "商品报损支出", "费用", -12);   // a loss report's own row, without a type
    entry("2026-03-04", "杂项", "收入", 5);            // an income and an expense of one name
    entry("2026-03-04", "杂项", "费用", -7);

    const std::vector<StatementRow> rows = incomeStatementRows(db(), early);
    // Section totals: income 1450 + 45 = 1495 (period 450 + 35 = 485) and expenses 870 + 119 = 989
    // (period 270 + 119 = 389). Profit is 1495 - 989 = 506 and 485 - 389 = 96. Each detail row
    // takes its parent's code plus a two-digit sequence, and its caption is indented one level
    // deeper.
    EXPECT_EQ(lines(rows), (QStringList{
                               "100|[收入类]|1495|485",
                               "101|  销售收入|1450|450",
                               "102|  其他收入|45|35",
                               "10201|    利息|40|30",
                               "10202|    杂项|5|5",
                               "200|[支出类]|989|389",
                               "201|  销售成本|870|270",
                               "202|  其他费用|119|119",
                               "20201|    商品报损支出|12|12",
                               "20202|    房租|100|100",
                               "20203|    杂项|7|7",
                               "300|[总利润]|506|96",
                           }));

    // Written as the operator's rows, listed in code order; another operator's rows stay.
    db().execSql("insert into jxc_tempspxf (g_sn,ts_note,a_name) values ('1','他人','other')");
    writeStatementRows(db(), "admin", rows);
    writeStatementRows(db(), "admin", rows);   // a second build replaces the first
    const SqlStatement staged = statementRowsStatement("admin");
    EXPECT_EQ(column(staged, "g_sn").size(), 12);
    // The fifth staged row is 10202 杂项, whose two figures are both 5.
    EXPECT_EQ(column(staged, "ts_dj").at(4), "5");
    // Clearing removes only admin's rows, so the single row written for operator other remains.
    clearStatementRows(db(), "admin");
    EXPECT_EQ(count("jxc_tempspxf"), 1);

    // The entries behind a row.
    EXPECT_EQ(column(statementEntriesStatement("101", "  销售收入", early), "je"), (QStringList{"-50", "500"}));
    // The cost-of-sales entries are the xt and xs ledger lines; the cj line does not appear among
    // them.
    EXPECT_EQ(column(statementEntriesStatement("201", "  销售成本", early), "lx"), (QStringList{"销售退货", "商品销售"}));
    EXPECT_EQ(column(statementEntriesStatement("102", "  其他收入", early), "je"), (QStringList{"5", "30"}));
    // The expense detail 杂项 lists both same-day entries of that name: the expense -7 and the
    // income 5.
    EXPECT_EQ(column(statementEntriesStatement("20203", "    杂项", early), "je"), (QStringList{"-7", "5"}));
    // The total rows 100, 200 and 300 have no entries behind them, so their statement is empty.
    for (const char* total : {"100", "200", "300"})
        EXPECT_TRUE(statementEntriesStatement(total, "", early).isEmpty()) << total;
}

TEST_F(FinancialReportsTest, NoBooksGiveTheMainRowsAtZeroAndTenTypesKeepTheirOrder)
{
    // With no books, only the seven main rows appear, each at zero in both columns, and no detail
    // rows are made.
    EXPECT_EQ(lines(incomeStatementRows(db(), early)),
              (QStringList{"100|[收入类]|0|0", "101|  销售收入|0|0", "102|  其他收入|0|0", "200|[支出类]|0|0",
                           "201|  销售成本|0|0", "202|  其他费用|0|0", "300|[总利润]|0|0"}));

    // Adds ten expense types, T01 to T10, as zero-padded two-digit names with amounts -1 to -10.
    for (int i = 1; i <= 10; ++i)
        entry("2026-03-02", QStringLiteral("T%1").arg(i, 2, 10, QLatin1Char('0')), "费用", -i);
    writeStatementRows(db(), "admin", incomeStatementRows(db(), early));
    const QStringList captions = column(statementRowsStatement("admin"), "ts_note");
    // Seven main rows plus ten details: index 5 is 其他费用, indexes 6 to 15 are T01 to T10, and index
    // 16 is the profit row.
    ASSERT_EQ(captions.size(), 17);
    EXPECT_EQ(captions.at(5), "  其他费用");
    EXPECT_EQ(captions.at(6), "    T01");
    EXPECT_EQ(captions.at(15), "    T10");
    EXPECT_EQ(captions.at(16), "[总利润]");
    // The tenth detail under 202 gets code 20210, so the sequence stays two digits past nine.
    EXPECT_EQ(column(statementRowsStatement("admin"), "g_sn").at(15), "20210");
    // Looking up 20210 by its indented caption finds the single T10 entry of -10.
    EXPECT_EQ(column(statementEntriesStatement("20210", "    T10", early), "je"), QStringList{"-10"});
}

// Each account stands at its opening amount (written without a journal row) and its journal
// rows up to the day: the cash opened at 999, 建行帐号 at 2000.
TEST_F(FinancialReportsTest, BalanceSheetOnADay)
{
    // Stock of 10 at a cost of 5.5 gives the inventory value of 55 on every day checked.
    db().execSql("insert into jxc_kcsp (g_sn,ck_sn,kc_sl,kc_cbj,kc_xssl) values ('10000001','100001',10,5.5,0)");
    // Fixed assets of 1000 on the 1st and 200 on the 10th give 0 on 28 February and 1200 from the
    // 10th on, the day itself included.
    db().execSql("insert into jxc_zcmx (zc_rq,zc_je,zc_lx) values ('2026-03-01',1000,'期初资产'),"
                 "('2026-03-10',200,'资产增加')");
    db().execSql("update jxc_yhzh set yh_zje=999 where yh_name='现金'");
    db().execSql("update jxc_yhzh set yh_zje=2000 where yh_name='建行帐号'");
    // A journal row moves its account's balance, as every booking does.
    const auto journal = [&](const char* day, const char* account, int amount) {
        // Each journal row is also added to yh_zje. The stored balance is then opening plus
        // journal, and the sheet for an earlier day must back out the later rows.
        db().execSql("insert into jxc_xjyh (xj_rq,xj_kmmc,xj_je) values (?,?,?)", {day, account, amount});
        db().execSql("update jxc_yhzh set yh_zje=yh_zje+? where yh_name=?", {amount, account});
    };
    journal("2026-03-02", "现金", 100);
    journal("2026-03-05", "工行帐号", 300);
    journal("2026-03-12", "现金", -30);
    journal("2026-03-12", "建行帐号", -50);
    journal("2026-03-03", "旧帐号", 40);   // an account deleted since: no account, no row
    // The sale owes 500 - 300 = 200, the return nets to zero, and the receipt KF1 of 80 leaves 120
    // receivable.
    sale("XS1", "2026-03-05", 500, 300);
    customerReturn("XT1", "2026-03-06", -50, -50);
    // A receipt and a payment that left prepayments.
    db().execSql("insert into jxc_khfk (kf_sn,kf_fkrq,kf_fkje,kh_sn,u_sn) values ('KF1','2026-03-08',80,'100001','100002')");
    // A purchase of 400 with 100 paid, a fully paid return and a payment of 50 leave 400 - 100 -
    // 50 = 250 payable.
    db().execSql("insert into jxc_jhd (j_sn,ghs_sn,j_jhrq,j_yfje,j_sfje,u_sn) values ('CJ1','100001','2026-03-04',400,100,'100002')");
    db().execSql("insert into jxc_thd (gl_djh,ghs_sn,th_thrq,th_yfje,th_sfje,u_sn) values ('CT1','100001','2026-03-07',-60,-60,'100002')");
    db().execSql("insert into jxc_ghsfk (gf_sn,gf_fkrq,gf_fkje,ghs_sn,u_sn) values ('GF1','2026-03-09',50,'100001','100002')");

    struct Case {
        QDate day;
        QStringList rows;
    };
    // On 28 February, cash is 1069 less the later +100 and -30, which gives 999, and assets are 55
    // + 0 + 999 + 2000 + 0 = 3054. On 10 March, cash 1099 and banks 300 + 2000 give 55 + 1200 +
    // 1099 + 2300 + 120 = 4774. The -30 and -50 of the 12th then bring the total to 4694.
    const QList<Case> cases = {
        // Before the first movement: the openings alone; the ICBC account, opened at 0, has no row.
        {QDate(2026, 2, 28),
         {"100|[资产合计]|3054", "101|  库存商品总值|55", "102|  固定资产总值|0", "103|  现金|999",
          "104|  全部银行合计|2000", "10401|    建行帐号|2000", "105|  应收款合计|0", "200|[负债合计]|0",
          "201|  应付款合计|0"}},
        {QDate(2026, 3, 10),
         {"100|[资产合计]|4774", "101|  库存商品总值|55", "102|  固定资产总值|1200", "103|  现金|1099",
          "104|  全部银行合计|2300", "10401|    工行帐号|300", "10402|    建行帐号|2000", "105|  应收款合计|120",
          "200|[负债合计]|250", "201|  应付款合计|250"}},
        // Today: every account at its balance.
        {QDate(2026, 3, 15),
         {"100|[资产合计]|4694", "101|  库存商品总值|55", "102|  固定资产总值|1200", "103|  现金|1069",
          "104|  全部银行合计|2250", "10401|    工行帐号|300", "10402|    建行帐号|1950", "105|  应收款合计|120",
          "200|[负债合计]|250", "201|  应付款合计|250"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.day.toString().toStdString());
        QStringList got;
        for (const StatementRow& r : balanceSheetRows(db(), c.day)) {
            got << QStringLiteral("%1|%2|%3").arg(r.code, r.caption, r.amount.toString());
            // A balance sheet has no period figure, so every row's second amount stays zero.
            EXPECT_TRUE(r.period.isZero());
        }
        EXPECT_EQ(got, c.rows);
    }
    // The stored cash balance is the opening 999 plus the journal's 100 and -30.
    EXPECT_EQ(Money::fromVariant(db().queryValue("select yh_zje from jxc_yhzh where yh_name='现金'")), Money(1069));
}

TEST_F(FinancialReportsTest, PartnerListPlacesEachBalanceAndFindsByPrefix)
{
    // Customers with balances of 120, -30 and none. A positive balance lists as receivable, a
    // negative one as payable by its size, and NULL as 0/0.
    db().execSql("insert into jxc_khxx (kh_sn,kh_name,kh_jm,kh_lwje) values ('100002','北方音像','BFYX',120),"
                 "('100003','1号店','YHD',-30),('100004','无余额',NULL,NULL)");
    // Suppliers follow the same sign rule: 华纳 at -500 shows 0/500, and 环球 at 40 shows 40/0.
    db().execSql("insert into jxc_ghsxx (ghs_sn,ghs_name,ghs_jm,ghs_lwje) values ('100002','华纳','HN',-500),"
                 "('100003','环球','HQ',40)");
    const auto list = [&](const QString& key) {
        QStringList out;
        const SqlStatement st = partnerBalancesStatement(key);
        for (const QVariantMap& r : db().selectRows(st.sql, st.params))
            out << QStringLiteral("%1 %2 %3/%4")
                       .arg(r["dwlx"].toString(), r["dwname"].toString(), Money::fromVariant(r["ysje"]).toString(),
                            Money::fromVariant(r["yfje"]).toString());
        return out;
    };
    // An empty key lists suppliers and then customers, including 普通供货商 and 普通客户, which this test
    // does not insert.
    EXPECT_EQ(list(""), (QStringList{"供货商 普通供货商 0/0", "供货商 华纳 0/500", "供货商 环球 40/0",
                                     "客户 普通客户 0/0", "客户 北方音像 120/0", "客户 1号店 0/30", "客户 无余额 0/0"}));
    struct Case {
        const char* key;
        QStringList names;
    };
    const QList<Case> cases = {
        {" 1号", {"客户 1号店 0/30"}},                 // a name's beginning, blanks trimmed
        {"bf", {"客户 北方音像 120/0"}},               // a short code's, in any case
        {"10000", {}},                                 // every code
        {"华", {"供货商 华纳 0/500"}},
        {"%", {}},                                     // typed % and _ are no wildcards
        {"_", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.key);
        const QStringList got = list(QString::fromUtf8(c.key));
        // 10000 is a prefix of every partner code, so only the count of seven is checked, not the
        // order.
        if (QString::fromUtf8(c.key) == "10000")
            EXPECT_EQ(got.size(), 7);
        else
            EXPECT_EQ(got, c.names);
    }
}

TEST_F(FinancialReportsTest, PartnerDocumentsByPeriodAndFilter)
{
    // Only supplier 100002's documents are listed. CJ4 of supplier 100001 and CJ3, whose handler
    // 999999 is not in jxc_user, are absent from every expectation.
    db().execSql("insert into jxc_ghsxx (ghs_sn,ghs_name,ghs_lwje) values ('100002','华纳',-500)");
    db().execSql("insert into jxc_jhd (j_sn,ghs_sn,j_jhrq,j_yfje,j_sfje,u_sn,j_note,a_name) values "
                 "('CJ1','100002','2026-03-04',400,100,'100002','','admin'),"
                 "('CJ2','100002','2026-03-06',200,200,'100002','','admin'),"
                 "('CJ3','100002','2026-03-06',50,0,'999999','','admin'),"        // handler gone
                 "('CJ4','100001','2026-03-06',70,0,'100002','','admin')");       // another supplier
    db().execSql("insert into jxc_thd (gl_djh,ghs_sn,th_thrq,th_yfje,th_sfje,u_sn,th_note,a_name) values "
                 "('CT1','100002','2026-03-07',-60,-60,'100002','','admin')");
    db().execSql("insert into jxc_ghsfk (gf_sn,gf_fkrq,gf_fkje,gf_fkfs,ghs_sn,u_sn,gf_note,a_name) values "
                 "('GF1','2026-03-09',50,'现金','100002','100002','',''),"
                 "('GF2','2026-01-01',-500,'期初应付','100002','100002','','')");
    const auto docs = [&](const DateRange& period, DocumentFilter filter) {
        QStringList out;
        const SqlStatement st = partnerDocumentsStatement(PartnerSupplierKind, "100002", period, filter);
        for (const QVariantMap& r : db().selectRows(st.sql, st.params))
            out << QStringLiteral("%1 %2 %3/%4")
                       .arg(r["djh"].toString(), r["zflx"].toString(), Money::fromVariant(r["yfje"]).toString(),
                            Money::fromVariant(r["sfje"]).toString());
        return out;
    };
    const DateRange march{QDate(2026, 3, 1), QDate(2026, 3, 15)};
    // The rows run newest first within March: GF1 on the 9th, then CT1, CJ2, and CJ1 on the 4th. A
    // payment shows 0 payable and its amount as paid.
    EXPECT_EQ(docs(march, DocumentFilter::All), (QStringList{"GF1 现金 0/50", "CT1 退货返还 -60/-60",
                                                              "CJ2 进货支付 200/200", "CJ1 进货支付 400/100"}));
    // Owing keeps rows whose payable and paid differ (0/50, 400/100). Settled keeps those where
    // they match (-60/-60, 200/200).
    EXPECT_EQ(docs(march, DocumentFilter::Owing), (QStringList{"GF1 现金 0/50", "CJ1 进货支付 400/100"}));
    EXPECT_EQ(docs(march, DocumentFilter::Settled), (QStringList{"CT1 退货返还 -60/-60", "CJ2 进货支付 200/200"}));
    // From 2010, the opening-payable row GF2, stored as -500, comes last and shows 500 payable
    // with nothing paid.
    EXPECT_EQ(docs({QDate(2010, 1, 1), QDate(2026, 3, 15)}, DocumentFilter::All).last(), "GF2 期初应付 500/0");
    EXPECT_EQ(documentFilterOf("仅欠款单据"), DocumentFilter::Owing);
    EXPECT_EQ(documentFilterOf("不欠款的单据"), DocumentFilter::Settled);
    EXPECT_EQ(documentFilterOf("所有单据"), DocumentFilter::All);

    // A customer's sales, returns and receipts.
    sale("XS1", "2026-03-05", 500, 300);
    customerReturn("XT1", "2026-03-06", -50, -50);
    db().execSql("insert into jxc_khfk (kf_sn,kf_fkrq,kf_fkje,kf_fkfs,kh_sn,u_sn,kf_note,a_name) values "
                 "('KF1','2026-03-08',-20,'预存款支付','100001','100002','','')");
    // For a customer, the receipt KF1 of -20 paid from prepayment shows 20 payable, and the rows
    // run from the 8th back to the 5th.
    const SqlStatement st = partnerDocumentsStatement(PartnerCustomerKind, "100001", march, DocumentFilter::All);
    EXPECT_EQ(column(st, "zflx"), (QStringList{"预存款支付", "销售退货支出", "商品销售付款"}));
    EXPECT_EQ(column(st, "yfje"), (QStringList{"20", "-50", "500"}));
}

TEST_F(FinancialReportsTest, PiesAndMonthlyFigures)
{
    // The pies sum every date: revenue 500, cost 500 - 200 = 300, and 房租 100 + 7 = 107 across
    // January and March. Their period column is 0 and their captions carry no indent.
    sale("XS1", "2026-01-05", 500, 500);
    ledger("xs", "2026-01-05", 500, 200);
    entry("2026-01-02", "利息", "收入", 30);
    entry("2026-01-03", "房租", "费用", -100);
    entry("2026-01-20", "水电", "费用", -20);
    entry("2026-03-04", "房租", "费用", -7);
    EXPECT_EQ(lines(incomePieRows(db())), (QStringList{"101|销售收入|500|0", "10201|利息|30|0"}));
    EXPECT_EQ(lines(expensePieRows(db())),
              (QStringList{"201|销售成本|300|0", "20201|房租|107|0", "20202|水电|20|0"}));

    // Monthly profit is js_xsje - js_xscb summed over warehouses: (100-60) + (50-20) = 70 for
    // January and 30 - 40 = -10 for March. December 2025 falls outside the range.
    db().execSql("insert into jxc_kcjs (js_rq,ck_sn,js_xsje,js_xscb) values ('2026-01','100001',100,60),"
                 "('2026-01','100002',50,20),('2026-03','100001',30,40),('2025-12','100001',9,0)");
    const auto months = [](const std::vector<MonthlyFigure>& figures) {
        QStringList out;
        for (const MonthlyFigure& f : figures)
            out << f.month + ':' + f.value.toString();
        return out;
    };
    EXPECT_EQ(chartMonth(2026, 3), "2026-03");
    // February has no rows and gets no figure; only months with data are listed.
    EXPECT_EQ(months(monthlyProfit(db(), "2026-01", "2026-12")), (QStringList{"2026-01:70", "2026-03:-10"}));
    // Monthly expenses count only 费用 entries, as positive sums: 100 + 20 = 120 in January and 7 in
    // March. The income of 30 is left out.
    EXPECT_EQ(months(monthlyExpenses(db(), "2026-01", "2026-12")), (QStringList{"2026-01:120", "2026-03:7"}));
    EXPECT_TRUE(monthlyProfit(db(), "2026-12", "2026-01").empty());   // the first month after the last
}
