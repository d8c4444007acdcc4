/*
 * Records the till's cash in and out as jxc_crk rows and builds the statements and figures around
 * a shift. CashKind picks the number prefix and the stored flag as a pair, so a number from
 * nextCashNumber and the row written by recordCash agree. handoverFigures runs three aggregate
 * queries over the same text bounds (paid sales, returns, drawer entries) and combines them into
 * the amount due.
 */
#include "logic/pos/till_cash.h"

#include "logic/core/codes.h"
#include "logic/core/ledger_books.h"
#include "logic/core/textservice.h"
#include "logic/pos/till_side.h"

QString cashPrefix(CashKind kind)
{
    return kind == CashKind::In ? QStringLiteral("RK") : QStringLiteral("CK");
}

QString cashFlag(CashKind kind)
{
    return kind == CashKind::In ? QStringLiteral("r") : QStringLiteral("c");
}

QString nextCashNumber(Database& db, CashKind kind)
{
    return nextDocumentNumber(db, QStringLiteral("jxc_crk"), QStringLiteral("gl_djh"), cashPrefix(kind));
}

void recordCash(Database& db, const CashEntry& e)
{
    // The note is always written as '', and the date and time are stored as text so that period
    // bounds compare as text.
    db.execSql(QStringLiteral("insert into jxc_crk (gl_djh,crk_rq,crk_flag,crk_je,crk_note,a_name) "
                              "values (?,?,?,?,'',?)"),
               {e.number, e.now.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")), cashFlag(e.kind),
                e.amount.toVariant(), textValue(e.cashier)});
}

QString cashConfirmText(CashKind kind, const QString& number)
{
    return kind == CashKind::In ? QStringLiteral("您确认生成入款单吗 ") + number + QStringLiteral("？")
                                : QStringLiteral("您确认生成出款单 ") + number + QStringLiteral(" 吗？");
}

HandoverFigures handoverFigures(Database& db, const QString& shiftStart, const QString& shiftEnd)
{
    HandoverFigures f;
    const SqlParams period{shiftStart, shiftEnd};
    // Held sales are no takings: only paid sales count.
    const QVariantList sales = db.queryRow(
        QStringLiteral("select count(*),total(pos_yfje),total(pos_xj)-total(pos_zlje),total(pos_czk),total(pos_yhk),"
                       "total(pos_djq) "
                       "from jxc_posxsd where pos_xsrq>=? and pos_xsrq<=? and ifnull(pos_note,'')<>'gd'"),
        period);
    // Without a paid sale, the sale and tender figures keep their default values and the query's
    // totals are not read.
    f.anyPaidSale = sales.value(0).toInt() > 0;
    if (f.anyPaidSale) {
        f.sales = Money::fromVariant(sales.value(1));
        // Cash is the cash tendered less the change given back; total() turns an empty sum into
        // 0.0.
        f.cash = Money::fromVariant(sales.value(2));
        f.storedValue = Money::fromVariant(sales.value(3));
        f.bankCard = Money::fromVariant(sales.value(4));
        f.voucher = Money::fromVariant(sales.value(5));
    }
    // Returns are not filtered for held documents, and their amounts are added as they are stored.
    f.returns = Money::fromVariant(db.queryValue(
        QStringLiteral("select total(pos_yfje) from jxc_posthd where pos_xsrq>=? and pos_xsrq<=?"), period));
    const QVariantList cash = db.queryRow(
        QStringLiteral("select total(case when crk_flag='r' then crk_je else 0 end),"
                       "total(case when crk_flag='c' then crk_je else 0 end) "
                       "from jxc_crk where crk_rq>=? and crk_rq<=?"),
        period);
    f.cashIn = Money::fromVariant(cash.value(0));
    f.cashOut = Money::fromVariant(cash.value(1));
    // For example, cash in 200, sales 50.5, returns -20 and cash out 0 give a due of 230.5.
    f.due = f.cashIn + f.sales + f.returns - f.cashOut;
    return f;
}

QString handoverAmountText(Money amount)
{
    return amount.toString() + QStringLiteral("元");
}

SqlStatement cashierDetailStatement(const QString& operatorName, const QString& from, const QString& to)
{
    // max(c.g_name) gives one name per goods number; it is NULL when no goods row matches the left
    // join.
    return {QStringLiteral("select a.g_sn,max(c.g_name) as gname,sum(a.pos_sl) as sl,sum(a.pos_zje) as zje "
                           "from jxc_posxssp a inner join jxc_posxsd b on a.gl_djh=b.gl_djh "
                           "left join jxc_goods c on a.g_sn=c.g_sn "
                           "where a.a_name=? and b.pos_xsrq>=? and b.pos_xsrq<=? "
                           "group by a.g_sn order by a.g_sn desc"),
            {operatorName, from, to}};
}

SqlStatement reprintSalesStatement(const QDate& day)
{
    const QString d = day.toString(QStringLiteral("yyyy-MM-dd"));
    // The day's bounds cover 00:00:00 to 23:59:59 as text; ifnull shows sales without a member
    // with empty card and name.
    return {QStringLiteral("select a.id,a.gl_djh,a.pos_xsrq,ifnull(b.hy_bh,'') as hy_bh,ifnull(b.hy_name,'') as hy_name,"
                           "a.pos_yfje,a.a_name from jxc_posxsd a left join jxc_hyxx b on a.hy_sn=b.hy_sn "
                           "where a.pos_xsrq>=? and a.pos_xsrq<=? order by a.id desc"),
            {d + QStringLiteral(" 00:00:00"), d + QStringLiteral(" 23:59:59")}};
}

SqlStatement reprintLinesStatement(const QString& number)
{
    // The lines of a till sale read the same whether it is held or paid.
    const auto [sql, params] = heldTillLinesStatement(number);
    return {sql, params};
}

SqlStatement cashListStatement(const DateRange& period, const QString& cashier)
{
    SqlConditions w;
    w.add(QStringLiteral("crk_flag in ('r','c')")).period(QStringLiteral("crk_rq"), period);
    // With an empty cashier no name condition is added; otherwise likeContains builds the pattern,
    // matched with backslash as the escape character.
    if (!cashier.isEmpty())
        w.add(QStringLiteral("a_name like ? escape '\\'"), {likeContains(cashier)});
    // Each row's amount goes to rkje or ckje according to its flag, with 0 in the other column.
    return {QStringLiteral("select id,gl_djh,crk_rq,case when crk_flag='r' then crk_je else 0 end as rkje,"
                           "case when crk_flag='c' then crk_je else 0 end as ckje,"
                           "case when crk_flag='r' then 'POS 入款' else 'POS 出款' end as dnote,a_name,a_name2 "
                           "from jxc_crk") +
                w.where() + QStringLiteral(" order by id desc"),
            w.params()};
}
