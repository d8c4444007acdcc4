/*
 * Builds the account reports: partner balances and per-partner document lists as SQL statements,
 * an income statement and a balance sheet as coded rows, and pie and monthly chart figures. Each
 * row carries a text code whose prefix names its group, and itemCode pads the item counters so the
 * rows keep their order. writeStatementRows stores the rows per operator in jxc_tempspxf, and
 * statementRowsStatement reads them back sorted by code. statementEntriesStatement maps a row's
 * code back to the entries behind it. Sums use SQLite total(), which gives 0 rather than NULL when
 * no rows match.
 */
#include "logic/accounts/financial_reports.h"

#include "logic/accounts/bank_accounts.h"
#include "logic/core/ledger_books.h"
#include "logic/core/textservice.h"
#include "logic/stock/stock_books.h"

#include <QHash>

#include <algorithm>

namespace {

// Main lines are indented by two spaces and per-type or per-account items by four;
// statementEntriesStatement trims this indent off an item's caption to get its type name.
const QString MainIndent = QStringLiteral("  ");
const QString ItemIndent = QStringLiteral("    ");
const QString IncomeKind = QStringLiteral("收入");
const QString ExpenseKind = QStringLiteral("费用");

Money sumOf(Database& db, const QString& sql, const SqlParams& params = {})
{
    return Money::fromVariant(db.queryValue(sql, params));
}

QString dayText(const QDate& d)
{
    return d.toString(QStringLiteral("yyyy-MM-dd"));
}

// The end of a day as the period filters compare it: date texts and date-time texts alike.
QString dayEnd(const QDate& d)
{
    // The appended time makes the bound sort after the plain day text and after any time of that
    // day, so a "<=" comparison includes both date texts and date-time texts of the last day.
    return dayText(d) + QStringLiteral(" 23:59:59");
}

// The codes of a group's items: the group's code and a counter wide enough for all of them.
QString itemCode(const QString& group, int index, int count)
{
    // The width is at least two and as wide as the count: 5 items of group "102" get "10201" to
    // "10205", and 120 items get "102001" to "102120". Equal widths keep text order equal to
    // number order, and every item code sorts after its group's code and before the next group's.
    const int width = std::max(2, int(QString::number(count).size()));
    return group + QStringLiteral("%1").arg(index, width, 10, QLatin1Char('0'));
}

struct Named {
    QString name;
    Money value;
};

// Name and sum per name of a grouped statement (first column the name, second the sum).
std::vector<Named> namedSums(Database& db, const QString& sql, const SqlParams& params)
{
    std::vector<Named> out;
    QSqlQuery q = db.openSelect(sql, params);
    while (q.next())
        out.push_back({q.value(0).toString(), Money::fromVariant(q.value(1))});
    return out;
}

// The entries of one kind per type name, cumulative or within [first, last]; an expense is
// counted positive.
std::vector<Named> typeSums(Database& db, const QString& kind, const QString& first = {}, const QString& last = {})
{
    // Expenses are stored negative, so they are summed as -1*fy_je; income is summed as stored. An
    // empty first covers all dates.
    const QString sign = kind == ExpenseKind ? QStringLiteral("-1*") : QString();
    SqlConditions w;
    w.add(QStringLiteral("fy_sc=?"), {kind});
    if (!first.isEmpty())
        w.add(QStringLiteral("fy_rq>=? and fy_rq<=?"), {first, last});
    return namedSums(db,
                     QStringLiteral("select fy_lx,total(%1fy_je) from jxc_yyfy").arg(sign) + w.where() +
                         QStringLiteral(" group by fy_lx order by fy_lx"),
                     w.params());
}

Money salesSum(Database& db, const QString& first = {}, const QString& last = {})
{
    // Without bounds every sale's and customer return's payable yfje is summed; with bounds, only
    // those dated within them.
    if (first.isEmpty())
        return sumOf(db, QStringLiteral("select total(ls_yfje) from jxc_lsxsd")) +
               sumOf(db, QStringLiteral("select total(th_yfje) from jxc_xsthd"));
    return sumOf(db, QStringLiteral("select total(ls_yfje) from jxc_lsxsd where ls_xsrq>=? and ls_xsrq<=?"),
                 {first, last}) +
           sumOf(db, QStringLiteral("select total(th_yfje) from jxc_xsthd where th_xsrq>=? and th_xsrq<=?"),
                 {first, last});
}

Money salesCost(Database& db, const QString& first = {}, const QString& last = {})
{
    // The cost of goods sold is each sales or customer-return goods line's total less its profit,
    // dated by gl_kdrq.
    const QString sql = QStringLiteral("select total(gl_zje-gl_lr) from jxc_goodslist where gl_flag in ('xs','xt')");
    if (first.isEmpty())
        return sumOf(db, sql);
    return sumOf(db, sql + QStringLiteral(" and gl_kdrq>=? and gl_kdrq<=?"), {first, last});
}

// A group of per-type rows with its cumulative and period figures; returns the group's sums.
std::pair<Money, Money> addTypeRows(std::vector<StatementRow>& rows, const QString& group,
                                    const std::vector<Named>& cumulative, const std::vector<Named>& inPeriod)
{
    // Period sums are keyed by the lowercased name, so they match cumulative rows whatever the
    // case. A name with no entries in the period gets the default zero Money.
    QHash<QString, Money> periodByName;
    for (const Named& n : inPeriod)
        periodByName.insert(n.name.toLower(), n.value);
    Money total;
    Money periodTotal;
    const int count = int(cumulative.size());
    // Rows follow the cumulative list, which covers every date; each code numbers its row within
    // the group.
    for (int i = 0; i < count; ++i) {
        const Named& n = cumulative.at(i);
        const Money p = periodByName.value(n.name.toLower());
        rows.push_back({itemCode(group, i + 1, count), ItemIndent + n.name, n.value, p});
        total += n.value;
        periodTotal += p;
    }
    return {total, periodTotal};
}

} // namespace

// ---------------------------------------------------------------------------
// Partner balances

SqlStatement partnerBalancesStatement(const QString& typedKey)
{
    const QString like = likeStartsWith(sanitizeText(typedKey.trimmed()));
    // A positive running balance lwje goes in the receivable column, and a negative one goes,
    // turned positive, in the payable column. For example, lwje 80 gives ysje 80 and yfje 0, lwje
    // -120 gives 0 and 120, and NULL gives 0 and 0.
    const auto side = [](const QString& table, const QString& x, const QString& kind) {
        return QStringLiteral("select %2_sn as dwsn,%2_name as dwname,%2_jm as jm,"
                              "case when coalesce(%2_lwje,0)>0 then %2_lwje else 0 end as ysje,"
                              "case when coalesce(%2_lwje,0)>0 then 0 else -1*coalesce(%2_lwje,0) end as yfje,"
                              "'%3' as dwlx from %1")
            .arg(table, x, kind);
    };
    // Customers and suppliers are unioned first, so one key filters both by number, name or jm,
    // with the likeStartsWith pattern bound three times.
    return {QStringLiteral("select * from (") + side(QStringLiteral("jxc_khxx"), QStringLiteral("kh"), PartnerCustomerKind) +
                QStringLiteral(" union all ") +
                side(QStringLiteral("jxc_ghsxx"), QStringLiteral("ghs"), PartnerSupplierKind) +
                QStringLiteral(") where (dwsn like ? escape '\\' or dwname like ? escape '\\' or jm like ? escape '\\') "
                               "order by dwlx,dwsn"),
            {like, like, like}};
}

DocumentFilter documentFilterOf(const QString& text)
{
    if (text == QStringLiteral("仅欠款单据"))
        return DocumentFilter::Owing;
    if (text == QStringLiteral("不欠款的单据"))
        return DocumentFilter::Settled;
    // Any other text lists every document.
    return DocumentFilter::All;
}

SqlStatement partnerDocumentsStatement(const QString& partnerKind, const QString& partnerSn, const DateRange& period,
                                       DocumentFilter filter)
{
    const bool supplier = partnerKind == PartnerSupplierKind;
    struct Source {
        const char* table;
        const char* number;
        const char* date;
        const char* prefix;   // th, j, ls
        const char* what;
    };
    // A document: payable, paid and what is owed of it.
    const auto document = [&](const Source& s) {
        // The joins with the partner table and jxc_user leave out a document whose partner or
        // handler row is missing. wfje is payable less paid.
        return QStringLiteral("select a.%2 as djh,a.%3 as rq,a.%4_yfje as yfje,a.%4_sfje as sfje,"
                              "a.%4_yfje-a.%4_sfje as wfje,'%5' as zflx,a.%4_note as dnote,a.a_name,c.u_name "
                              "from %1 a,%6 b,jxc_user c where a.%7=b.%7 and a.u_sn=c.u_sn and a.%7=? and "
                              "a.%3>=? and a.%3<=?")
            .arg(QLatin1String(s.table), QLatin1String(s.number), QLatin1String(s.date), QLatin1String(s.prefix),
                 QString::fromUtf8(s.what), supplier ? QStringLiteral("jxc_ghsxx") : QStringLiteral("jxc_khxx"),
                 supplier ? QStringLiteral("ghs_sn") : QStringLiteral("kh_sn"));
    };
    // A payment or receipt: its unallocated part.
    const QString x = supplier ? QStringLiteral("gf") : QStringLiteral("kf");
    // A negative amount shows as payable and a positive one as paid, and the owed column is the
    // amount negated. For example, a payment of 200 gives yfje 0, sfje 200 and wfje -200, which
    // offsets what the documents owe.
    const QString payment =
        QStringLiteral("select a.%1_sn as djh,a.%1_fkrq as rq,"
                       "case when a.%1_fkje<0 then -1*a.%1_fkje else 0 end as yfje,"
                       "case when a.%1_fkje>0 then a.%1_fkje else 0 end as sfje,-1*a.%1_fkje as wfje,"
                       "a.%1_fkfs as zflx,a.%1_note as dnote,a.a_name,c.u_name from %2 a,%3 b,jxc_user c "
                       "where a.%4=b.%4 and a.u_sn=c.u_sn and a.%4=? and a.%1_fkrq>=? and a.%1_fkrq<=?")
            .arg(x, supplier ? QStringLiteral("jxc_ghsfk") : QStringLiteral("jxc_khfk"),
                 supplier ? QStringLiteral("jxc_ghsxx") : QStringLiteral("jxc_khxx"),
                 supplier ? QStringLiteral("ghs_sn") : QStringLiteral("kh_sn"));
    const QString union_ =
        supplier ? document({"jxc_jhd", "j_sn", "j_jhrq", "j", "进货支付"}) + QStringLiteral(" union all ") +
                       document({"jxc_thd", "gl_djh", "th_thrq", "th", "退货返还"})
                 : document({"jxc_lsxsd", "gl_djh", "ls_xsrq", "ls", "商品销售付款"}) + QStringLiteral(" union all ") +
                       document({"jxc_xsthd", "gl_djh", "th_xsrq", "th", "销售退货支出"});
    QString where;
    // The filter applies to the whole union, so Owing also lists every payment or receipt with a
    // non-zero amount.
    if (filter == DocumentFilter::Owing)
        where = QStringLiteral(" where wfje<>0");
    else if (filter == DocumentFilter::Settled)
        where = QStringLiteral(" where wfje=0");
    const QString first = period.fromText();
    const QString last = dayEnd(period.to);
    SqlParams params;
    // Each of the three selects binds partner, first and last in that order, and the selects
    // appear in the text in the order they are pushed here.
    for (int i = 0; i < 3; ++i)
        params << partnerSn << first << last;
    return {QStringLiteral("select * from (") + union_ + QStringLiteral(" union all ") + payment + QStringLiteral(")") +
                where + QStringLiteral(" order by rq desc"),
            params};
}

// ---------------------------------------------------------------------------
// Statements

std::vector<StatementRow> incomeStatementRows(Database& db, const DateRange& period)
{
    const QString first = period.fromText();
    const QString last = dayEnd(period.to);
    std::vector<StatementRow> items;
    // The item rows are built first to get the group sums, then placed after their group headers
    // below.
    const auto [income, incomePeriod] =
        addTypeRows(items, QStringLiteral("102"), typeSums(db, IncomeKind), typeSums(db, IncomeKind, first, last));
    std::vector<StatementRow> expenseItems;
    const auto [expense, expensePeriod] = addTypeRows(expenseItems, QStringLiteral("202"), typeSums(db, ExpenseKind),
                                                      typeSums(db, ExpenseKind, first, last));
    const StatementRow sales{QStringLiteral("101"), MainIndent + QStringLiteral("销售收入"), salesSum(db),
                             salesSum(db, first, last)};
    const StatementRow cost{QStringLiteral("201"), MainIndent + QStringLiteral("销售成本"), salesCost(db),
                            salesCost(db, first, last)};
    // For example, sales 1000 plus other income 200 give 1200 here. Cost 600 plus other expenses
    // 150 give 750 below, and the profit is 450, worked out separately for the cumulative column
    // and for the period column.
    const StatementRow in{QStringLiteral("100"), QStringLiteral("[收入类]"), sales.amount + income,
                          sales.period + incomePeriod};
    const StatementRow out{QStringLiteral("200"), QStringLiteral("[支出类]"), cost.amount + expense,
                           cost.period + expensePeriod};

    // The row order matches the code order: 100, 101, 102 and its items, 200, 201, 202 and its
    // items, 300.
    std::vector<StatementRow> rows = {in, sales, {QStringLiteral("102"), MainIndent + QStringLiteral("其他收入"), income,
                                                  incomePeriod}};
    rows.insert(rows.end(), items.begin(), items.end());
    rows.push_back(out);
    rows.push_back(cost);
    rows.push_back({QStringLiteral("202"), MainIndent + QStringLiteral("其他费用"), expense, expensePeriod});
    rows.insert(rows.end(), expenseItems.begin(), expenseItems.end());
    rows.push_back({QStringLiteral("300"), QStringLiteral("[总利润]"), in.amount - out.amount, in.period - out.period});
    return rows;
}

namespace {

// A cash or bank account on a day: its opening amount (the balance less every journal row
// that names it: the opening writes no journal row) and its journal rows up to the end of
// the day, that is its balance less the journal rows after the day.
struct AccountOnDay {
    QString name;
    Money amount;
    bool shown = false;   // an opening amount or journal rows up to the day
};

std::vector<AccountOnDay> accountsOnDay(Database& db, const QString& end)
{
    std::vector<AccountOnDay> out;
    // Balances are summed per name first, so several account rows of one name count as one. The
    // left join keeps an account that has no journal rows; total() then gives 0 and the count
    // gives 0.
    QSqlQuery q = db.openSelect(
        QStringLiteral("select a.yh_name,a.zje,total(x.xj_je),total(case when x.xj_rq>? then x.xj_je end),"
                       "count(case when x.xj_rq<=? then 1 end) "
                       "from (select yh_name,total(yh_zje) as zje from jxc_yhzh group by yh_name) a "
                       "left join jxc_xjyh x on x.xj_kmmc=a.yh_name group by a.yh_name order by a.yh_name"),
        {end, end});
    while (q.next()) {
        const Money balance = Money::fromVariant(q.value(1));
        // For example, a balance of 500 with journal rows totalling 300, 100 of them after the
        // day, gives 400 for the day and an opening of 200, so the account is shown.
        const Money opening = balance - Money::fromVariant(q.value(2));
        out.push_back({q.value(0).toString(), balance - Money::fromVariant(q.value(3)),
                       !opening.isZero() || q.value(4).toLongLong() > 0});
    }
    return out;
}

} // namespace

std::vector<StatementRow> balanceSheetRows(Database& db, const QDate& day)
{
    const QString end = dayEnd(day);
    // Stock is valued at the current quantities and cost prices whatever the day; fixed assets
    // count up to the day's end.
    const Money stock = sumOf(db, QStringLiteral("select total(kc_sl*kc_cbj) from jxc_kcsp"));
    const Money assets = sumOf(db, QStringLiteral("select total(zc_je) from jxc_zcmx where zc_rq<=?"), {end});
    Money cash;
    Money banks;
    std::vector<AccountOnDay> accounts;
    for (AccountOnDay& a : accountsOnDay(db, end)) {
        if (isCashAccount(a.name)) {
            cash = a.amount;
        } else if (a.shown) {
            banks += a.amount;
            accounts.push_back(std::move(a));
        }
    }
    // Receivable adds what sales and customer returns still owe and takes off customer receipts.
    // Payable adds what purchase receipts and purchase returns still owe, less supplier payments.
    const Money receivable =
        sumOf(db, QStringLiteral("select total(ls_yfje-ls_sfje) from jxc_lsxsd where ls_xsrq<=?"), {end}) +
        sumOf(db, QStringLiteral("select total(th_yfje-th_sfje) from jxc_xsthd where th_xsrq<=?"), {end}) +
        sumOf(db, QStringLiteral("select total(-1*kf_fkje) from jxc_khfk where kf_fkrq<=?"), {end});
    const Money payable =
        sumOf(db, QStringLiteral("select total(j_yfje-j_sfje) from jxc_jhd where j_jhrq<=?"), {end}) +
        sumOf(db, QStringLiteral("select total(th_yfje-th_sfje) from jxc_thd where th_thrq<=?"), {end}) -
        sumOf(db, QStringLiteral("select total(gf_fkje) from jxc_ghsfk where gf_fkrq<=?"), {end});

    // The balance sheet has no period column, so every row's period is an empty Money.
    std::vector<StatementRow> rows = {
        {QStringLiteral("100"), QStringLiteral("[资产合计]"), stock + assets + cash + banks + receivable, {}},
        {QStringLiteral("101"), MainIndent + QStringLiteral("库存商品总值"), stock, {}},
        {QStringLiteral("102"), MainIndent + QStringLiteral("固定资产总值"), assets, {}},
        {QStringLiteral("103"), MainIndent + QStringLiteral("现金"), cash, {}},
        {QStringLiteral("104"), MainIndent + QStringLiteral("全部银行合计"), banks, {}},
    };
    const int count = int(accounts.size());
    for (int i = 0; i < count; ++i)
        rows.push_back({itemCode(QStringLiteral("104"), i + 1, count), ItemIndent + accounts.at(i).name,
                        accounts.at(i).amount, {}});
    rows.push_back({QStringLiteral("105"), MainIndent + QStringLiteral("应收款合计"), receivable, {}});
    rows.push_back({QStringLiteral("200"), QStringLiteral("[负债合计]"), payable, {}});
    rows.push_back({QStringLiteral("201"), MainIndent + QStringLiteral("应付款合计"), payable, {}});
    return rows;
}

namespace {

std::vector<StatementRow> pieRows(const QString& code, const QString& caption, Money first,
                                  const std::vector<Named>& types)
{
    // Items are coded with the code's first digit followed by "02", so "101" leads to "10201" and
    // onward and "201" to "20201" and onward; their names carry no indent.
    std::vector<StatementRow> rows = {{code, caption, first, {}}};
    const int count = int(types.size());
    for (int i = 0; i < count; ++i)
        rows.push_back({itemCode(code.left(1) + QStringLiteral("02"), i + 1, count), types.at(i).name,
                        types.at(i).value, {}});
    return rows;
}

} // namespace

std::vector<StatementRow> incomePieRows(Database& db)
{
    // Both pies use cumulative figures, with no period.
    return pieRows(QStringLiteral("101"), QStringLiteral("销售收入"), salesSum(db), typeSums(db, IncomeKind));
}

std::vector<StatementRow> expensePieRows(Database& db)
{
    return pieRows(QStringLiteral("201"), QStringLiteral("销售成本"), salesCost(db), typeSums(db, ExpenseKind));
}

void writeStatementRows(Database& db, const QString& operatorName, const std::vector<StatementRow>& rows)
{
    // Clearing and inserting share one transaction, so a failure keeps the operator's earlier
    // rows. The code goes to g_sn, the cumulative figure to ts_zje, the caption to ts_note and the
    // period figure to ts_dj.
    Transaction tx(db);
    clearOperatorPickList(db, operatorName);
    for (const StatementRow& r : rows)
        db.execSql(QStringLiteral("insert into jxc_tempspxf (g_sn,ts_zje,ts_note,ts_dj,a_name) values (?,?,?,?,?)"),
                   {r.code, r.amount.toVariant(), r.caption, r.period.toVariant(), textValue(operatorName)});
    tx.commit();
}

SqlStatement statementRowsStatement(const QString& operatorName)
{
    // g_sn is compared as text, and itemCode's padding keeps that in row order.
    return {QStringLiteral("select * from jxc_tempspxf where a_name=? order by g_sn"), {textValue(operatorName)}};
}

void clearStatementRows(Database& db, const QString& operatorName)
{
    Transaction tx(db, Transaction::Mode::Join);
    clearOperatorPickList(db, operatorName);
    tx.commit();
}

SqlStatement statementEntriesStatement(const QString& code, const QString& caption, const DateRange& period)
{
    const SqlParams bounds = {period.fromText(), period.toText()};
    // The sales line and the cost line both open the same list of sales and customer returns, with
    // their payable amounts.
    if (code == QLatin1String("101") || code == QLatin1String("201"))
        return {QStringLiteral("select * from (select a.id,a.ls_xsrq as rq,'商品销售' as lx,a.ls_yfje as je,b.u_name,"
                               "a.ls_note as dnote from jxc_lsxsd a,jxc_user b where a.u_sn=b.u_sn union all "
                               "select a.id,a.th_xsrq as rq,'销售退货' as lx,a.th_yfje as je,b.u_name,"
                               "a.th_note as dnote from jxc_xsthd a,jxc_user b where a.u_sn=b.u_sn) "
                               "where rq>=? and rq<=? order by rq desc"),
                bounds};
    const QString entries = QStringLiteral("select a.id,a.fy_rq as rq,a.fy_lx as lx,a.fy_je as je,b.u_name,"
                                           "a.fy_note as dnote from jxc_yyfy a,jxc_user b where a.u_sn=b.u_sn and ");
    const QString tail = QStringLiteral(" and a.fy_rq>=? and a.fy_rq<=? order by a.fy_rq desc,a.id desc");
    // A group line lists every entry of its kind in the period, with fy_je signed as stored.
    if (code == QLatin1String("102") || code == QLatin1String("202"))
        return {entries + QStringLiteral("a.fy_sc=?") + tail,
                {code == QLatin1String("102") ? IncomeKind : ExpenseKind, bounds.at(0), bounds.at(1)}};
    // An item line lists entries by the type name taken from its trimmed caption. Any other code,
    // such as a total or a bank account row, gives an empty statement.
    if (code.size() > 3 && (code.startsWith(QLatin1String("102")) || code.startsWith(QLatin1String("202"))))
        return {entries + QStringLiteral("a.fy_lx=?") + tail, {caption.trimmed(), bounds.at(0), bounds.at(1)}};
    return {};
}

// ---------------------------------------------------------------------------
// Monthly charts

QString chartMonth(int year, int month)
{
    // The year is padded to four digits and the month to two, so month 3 ends in "-03". Months
    // then compare in order as text, like js_rq and the first seven characters of fy_rq.
    return QStringLiteral("%1-%2").arg(year, 4, 10, QLatin1Char('0')).arg(month, 2, 10, QLatin1Char('0'));
}

namespace {

std::vector<MonthlyFigure> monthly(Database& db, const QString& sql, const QString& first, const QString& last)
{
    std::vector<MonthlyFigure> out;
    for (const Named& n : namedSums(db, sql, {first, last}))
        out.push_back({n.name, n.value});
    return out;
}

} // namespace

std::vector<MonthlyFigure> monthlyProfit(Database& db, const QString& firstMonth, const QString& lastMonth)
{
    // A month with no jxc_kcjs rows is absent from the result rather than zero.
    return monthly(db,
                   QStringLiteral("select js_rq,total(js_xsje-js_xscb) from jxc_kcjs where js_rq>=? and js_rq<=? "
                                  "group by js_rq order by js_rq"),
                   firstMonth, lastMonth);
}

std::vector<MonthlyFigure> monthlyExpenses(Database& db, const QString& firstMonth, const QString& lastMonth)
{
    // Expense entries are negated to positive and grouped by the year-month part of fy_rq; income
    // entries are not counted.
    return monthly(db,
                   QStringLiteral("select substr(fy_rq,1,7) as js_rq,total(-1*fy_je) from jxc_yyfy where fy_sc='费用' "
                                  "and substr(fy_rq,1,7)>=? and substr(fy_rq,1,7)<=? group by substr(fy_rq,1,7) "
                                  "order by 1"),
                   firstMonth, lastMonth);
}
