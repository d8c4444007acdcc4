/*
 * Keeps the running books behind purchases, sales and the till: daily and monthly analysis rows,
 * per-employee counters, bank account totals, partner balances, supplier opening payables, expired
 * special prices and held till orders. Each function works on the Database it is given, and
 * several stamp rows with CurrentOperatorName, so that value should be set before they run. Both
 * balance lookups share one query builder, driven by a table of column and table names, and the
 * load variants copy its result into the Balance values of the application state. Functions that
 * open a Join transaction run as one step of a caller's transaction when there is one.
 */
#include "logic/core/books.h"

#include "logic/core/appstate.h"
#include "logic/base/clock.h"
#include "logic/core/codes.h"
#include "logic/core/lookups.h"
#include "logic/core/settings.h"

#include <QMap>

// Creates the day's jxc_tempyyfx row with all totals at 0 only when no row for that day exists; a
// second call for the same day changes nothing.
void ensureDailyAnalysisRow(Database& db, const QString& day)
{
    if (recordExists(db, QStringLiteral("jxc_tempyyfx"), QStringLiteral("yy_rq"), QStringLiteral("where yy_rq=?"),
                     {day}))
        return;
    db.execSql(QStringLiteral("insert into jxc_tempyyfx (yy_rq,yy_cgsl,yy_cgje,yy_xssl,yy_xsje,yy_xscb,yy_xslr,a_name) "
                              "values (?,0,0,0,0,0,0,?)"),
               {day, CurrentOperatorName});
}

void ensureMonthlyStockSnapshot(Database& db, const QString& month)
{
    if (recordExists(db, QStringLiteral("jxc_kcjs"), QStringLiteral("js_rq"), QStringLiteral("where js_rq=?"),
                     {month}))
        return;
    // Whole on its own; inside a posting, one step of the posting's transaction.
    Transaction tx(db, Transaction::Mode::Join);
    // One zero row per warehouse in jxc_ckxx, so a warehouse with no stock still has a snapshot
    // row.
    db.execSql(QStringLiteral("insert into jxc_kcjs (js_rq,js_sl,js_zje,ck_sn,js_xssl,js_xsje,js_cgsl,js_cgje,"
                              "js_xslr,js_xscb) select ?,0,0,ck_sn,0,0,0,0,0,0 from jxc_ckxx"),
               {month});

    struct Totals {
        Money quantity;
        Money value;
    };
    // Sums every stock line by warehouse code: the quantity, and the quantity times the cost price
    // as the value. Lines of 10 at 2.5 and 4 at 3 in one warehouse give 14 and 37.
    QMap<QString, Totals> byWarehouse;
    {
        // The select is closed at the end of this block, before the updates run.
        QSqlQuery q = db.openSelect(QStringLiteral("select ck_sn,kc_sl,kc_cbj from jxc_kcsp"));
        while (q.next()) {
            Totals& t = byWarehouse[q.value(0).toString()];
            const Money quantity = Money::fromVariant(q.value(1));
            t.quantity += quantity;
            t.value += quantity * Money::fromVariant(q.value(2));
        }
    }
    // A warehouse code found only in jxc_kcsp matches no snapshot row, so its totals are not
    // stored.
    for (auto it = byWarehouse.cbegin(); it != byWarehouse.cend(); ++it) {
        db.execSql(QStringLiteral("update jxc_kcjs set js_sl=?,js_zje=? where js_rq=? and ck_sn=?"),
                   {it->quantity.toVariant(), it->value.toVariant(), month, it.key()});
    }
    tx.commit();
}

void countPurchase(Database& db, const QString& employeeSn)
{
    // An employee code with no user row updates no row.
    db.execSql(QStringLiteral("update jxc_user set u_cgpl=u_cgpl+1 where u_sn=?"), {employeeSn});
}

void countSale(Database& db, const QString& employeeSn)
{
    db.execSql(QStringLiteral("update jxc_user set u_xspl=u_xspl+1 where u_sn=?"), {employeeSn});
}

void updateBankBalance(Database& db, const QString& accountName, Money amount, const QString& kind)
{
    // A purchase (cg) takes the amount off the balance and a sale (xs) adds it; any other kind
    // returns before any transaction or read. A balance of 500 with a purchase of 120 becomes 380.
    Money change;
    if (kind == QLatin1String("cg"))
        change = -amount;
    else if (kind == QLatin1String("xs"))
        change = amount;
    else
        return;
    Transaction tx(db, Transaction::Mode::Join);
    const QList<QVariantList> rows =
        db.queryRows(QStringLiteral("select id,yh_zje from jxc_yhzh where yh_name=?"), {accountName});
    // Each account row with that name gets the same change, added to its own stored balance.
    for (const QVariantList& row : rows) {
        const Money balance = Money::fromVariant(row.at(1)) + change;
        db.execSql(QStringLiteral("update jxc_yhzh set yh_zje=? where id=?"), {balance.toVariant(), row.at(0)});
    }
    tx.commit();
}

namespace {

struct BalanceSources {
    const char* documents;        // receipts or sales
    const char* docPayable;
    const char* docPaid;
    const char* returns;
    const char* payments;
    const char* paymentAmount;    // unallocated part
    const char* paymentTotal;     // real payments have a total
    const char* partnerColumn;    // code column in documents, returns and payments
    const char* partners;
    const char* balanceExpression;
};

// Sum + 0.0005, rounded to two decimals: halves go upward.
Money roundedUp(Money sum)
{
    return (sum + Money::fromRaw(5)).rounded(2);
}

std::optional<PartnerBalance> partnerBalance(Database& db, const BalanceSources& s, const QString& code)
{
    const QString codeColumn = QLatin1String(s.partnerColumn);
    // One row built from four subqueries: b sums the partner's documents, c its returns, d its
    // payments whose total is not 0, and e reads its running balance. The sums in b, c and d give
    // one row even when nothing matches (a NULL sum). e gives a row only when the partner exists,
    // so an unknown code gives no row and no balance.
    const QString sql =
        QStringLiteral("select b.yf,b.sf,c.tyf,c.tsf,d.gsf,e.wfje from ") +
        QStringLiteral("(select sum(") + QLatin1String(s.docPayable) + QStringLiteral(") as yf,sum(") +
        QLatin1String(s.docPaid) + QStringLiteral(") as sf from ") + QLatin1String(s.documents) +
        QStringLiteral(" where ") + codeColumn + QStringLiteral("=?) b,") +
        QStringLiteral("(select sum(th_yfje) as tyf,sum(th_sfje) as tsf from ") + QLatin1String(s.returns) +
        QStringLiteral(" where ") + codeColumn + QStringLiteral("=?) c,") +
        QStringLiteral("(select sum(") + QLatin1String(s.paymentAmount) + QStringLiteral(") as gsf from ") +
        QLatin1String(s.payments) + QStringLiteral(" where ") + QLatin1String(s.paymentTotal) +
        QStringLiteral("<>0 and ") + codeColumn + QStringLiteral("=?) d,") +
        QStringLiteral("(select ") + QLatin1String(s.balanceExpression) + QStringLiteral(" as wfje from ") +
        QLatin1String(s.partners) + QStringLiteral(" where ") + codeColumn + QStringLiteral("=?) e");
    // The same code fills each of the four placeholders, one per subquery.
    QSqlQuery q = db.openSelect(sql, {code, code, code, code});
    if (!q.next())
        return std::nullopt;
    PartnerBalance b;
    // Payable is the documents' payable plus the returns' payable; paid is the documents' paid
    // plus the returns' paid plus the payments. Each total is rounded once, after summing.
    b.payable = roundedUp(Money::fromVariant(q.value(0)) + Money::fromVariant(q.value(2)));
    b.paid = roundedUp(Money::fromVariant(q.value(1)) + Money::fromVariant(q.value(3)) +
                       Money::fromVariant(q.value(4)));
    // A NULL balance column leaves outstanding unset, and storeBalance then writes ''.
    if (!q.value(5).isNull())
        b.outstanding = Money::fromVariant(q.value(5));
    return b;
}

// Both tables give their fields in the order of BalanceSources. The supplier balance is the stored
// column negated; the customer balance is taken as stored. Opening-payable rows have gf_je 0, so
// the gf_je<>0 filter keeps them out of the paid total.
const BalanceSources supplierSources = {"jxc_jhd", "j_yfje", "j_sfje", "jxc_thd", "jxc_ghsfk", "gf_fkje", "gf_je",
                                        "ghs_sn", "jxc_ghsxx", "-1*ghs_lwje"};
const BalanceSources customerSources = {"jxc_lsxsd", "ls_yfje", "ls_sfje", "jxc_xsthd", "jxc_khfk", "kf_fkje", "kf_je",
                                        "kh_sn", "jxc_khxx", "kh_lwje"};

// When there is no result, false is returned and the Balance values keep what the previous load
// wrote.
bool storeBalance(const std::optional<PartnerBalance>& b)
{
    if (!b)
        return false;
    BalancePayable = b->payable.toString();
    BalancePaid = b->paid.toString();
    BalanceOutstanding = b->outstanding ? b->outstanding->toString() : QString();
    return true;
}

} // namespace

std::optional<PartnerBalance> supplierBalance(Database& db, const QString& supplierSn)
{
    return partnerBalance(db, supplierSources, supplierSn);
}

std::optional<PartnerBalance> customerBalance(Database& db, const QString& customerSn)
{
    return partnerBalance(db, customerSources, customerSn);
}

bool loadSupplierBalance(Database& db, const QString& supplierSn)
{
    return storeBalance(supplierBalance(db, supplierSn));
}

bool loadCustomerBalance(Database& db, const QString& customerSn)
{
    return storeBalance(customerBalance(db, customerSn));
}

void clearPickList(Database& db)
{
    // No condition: every row of jxc_tempspxf is removed.
    db.execSql(QStringLiteral("delete from jxc_tempspxf"));
}

void setSupplierOpeningPayable(Database& db, const QString& supplierSn, Money amount, const QString& note)
{
    const QString opening = QStringLiteral("期初应付");
    Transaction tx(db);
    // At most one opening-payable row per supplier: an existing row is updated in place, with its
    // date set to today. Otherwise a new GF number is drawn and a row is inserted with gf_je 0.
    if (db.exists(QStringLiteral("select id from jxc_ghsfk where ghs_sn=? and gf_fkfs=?"), {supplierSn, opening})) {
        db.execSql(QStringLiteral("update jxc_ghsfk set gf_fkrq=?,gf_fkje=?,gf_note=?,a_name=? "
                                  "where ghs_sn=? and gf_fkfs=?"),
                   {Clock::todayText(), amount.toVariant(), note, CurrentOperatorName, supplierSn, opening});
    } else {
        const QString handler = getDefaultHandlerSn(db);
        const QString number =
            nextDocumentNumber(db, QStringLiteral("jxc_ghsfk"), QStringLiteral("gf_sn"), QStringLiteral("GF"));
        db.execSql(QStringLiteral("insert into jxc_ghsfk (gf_sn,gf_fkrq,gf_fkfs,gf_fkje,gf_je,gf_note,u_sn,a_name,ghs_sn)"
                                  " values (?,?,?,?,0,?,?,?,?)"),
                   {number, Clock::todayText(), opening, amount.toVariant(), note, handler, CurrentOperatorName,
                    supplierSn});
    }
    tx.commit();
}

void expireSpecialPrices(Database& db)
{
    // Only goods with both special-price flags set and an end date before today are cleared. A
    // NULL g_js does not compare as earlier, so those goods keep their special price.
    db.execSql(QStringLiteral("update jxc_goods set g_tjsp=0,g_tjqx=0,g_ks=null,g_js=null "
                              "where g_tjsp<>0 and g_tjqx<>0 and g_js<?"),
               {Clock::todayText()});
}

void purgeHeldPosOrders(Database& db)
{
    // Does nothing unless the keep-today-holds setting is on.
    if (!settingIsOn(OptPosKeepTodayHolds))
        return;
    // Held orders (pos_note 'gd') dated before today's midnight are removed; today's holds stay.
    const QString startOfToday = Clock::todayText() + QStringLiteral(" 00:00:00");
    Transaction tx(db);
    QStringList numbers;
    {
        // The numbers are gathered first, and the select is closed before any delete touches the
        // same table.
        QSqlQuery q = db.openSelect(
            QStringLiteral("select gl_djh from jxc_posxsd where pos_note='gd' and pos_xsrq<?"), {startOfToday});
        while (q.next())
            numbers << q.value(0).toString();
    }
    for (const QString& n : numbers) {
        // Each order's lines are deleted before its header, and all deletes run in one
        // transaction.
        db.execSql(QStringLiteral("delete from jxc_posxssp where gl_djh=?"), {n});
        db.execSql(QStringLiteral("delete from jxc_posxsd where gl_djh=?"), {n});
    }
    tx.commit();
}
