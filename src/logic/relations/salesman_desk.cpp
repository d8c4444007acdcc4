/*
 * Lists and totals the documents one employee handled, and keeps that employee's remark and work
 * log. The list statement has one select per entry of Kinds, joined by union, and each select ends
 * in one "?" for the employee code. The loop that builds the selects also fills the parameters, so
 * every "?" gets its value in the same order. Payments have an amount column instead of payable
 * and paid columns, and branch uses that difference to choose a select without a warehouse join.
 * The totals come from a single row of twelve subqueries, each bound to the same code.
 */
#include "logic/relations/salesman_desk.h"

#include "logic/core/textservice.h"

namespace {

// One kind of the list: header table, number, payable and paid columns, kind text, partner
// table and column; payments take their parts of the unallocated amount and no warehouse.
struct Kind {
    const char* table;
    const char* number;
    // nullptr for the two payment kinds; branch then reads amount in its place.
    const char* payable;
    const char* paid;
    const char* kindText;   // a quoted text, or the payment's own kind column
    const char* partnerTable;
    const char* partner;
    const char* amount;     // payments: the unallocated amount
};

// The position in this array becomes dsort 1 to 6, so reordering the entries reorders the list.
// Each text here is written into the SQL as it stands.
const Kind Kinds[] = {
    {"jxc_jhd", "j_sn", "j_yfje", "j_sfje", "'采购进货'", "jxc_ghsxx", "ghs_sn", nullptr},
    {"jxc_thd", "gl_djh", "th_yfje", "th_sfje", "'采购退货'", "jxc_ghsxx", "ghs_sn", nullptr},
    {"jxc_ghsfk", "gf_sn", nullptr, nullptr, "a.gf_fkfs", "jxc_ghsxx", "ghs_sn", "gf_fkje"},
    {"jxc_lsxsd", "gl_djh", "ls_yfje", "ls_sfje", "'商品销售'", "jxc_khxx", "kh_sn", nullptr},
    {"jxc_xsthd", "gl_djh", "th_yfje", "th_sfje", "'销售退货'", "jxc_khxx", "kh_sn", nullptr},
    {"jxc_khfk", "kf_sn", nullptr, nullptr, "a.kf_fkfs", "jxc_khxx", "kh_sn", "kf_fkje"},
};

// Builds one kind's select, numbered by dsort. A payment's signed amount is split into the two
// columns: -50 gives yfje 50 and sfje 0, 30 gives yfje 0 and sfje 30, and 0 gives 0 in both. Other
// kinds also join jxc_ckxx on ck_sn, so a document drops out when its warehouse row is gone.
QString branch(const Kind& k, int dsort)
{
    const QString t = QString::fromUtf8(k.table);
    // The partner column appears on both sides, e.g. "a.ghs_sn=b.ghs_sn" for suppliers.
    const QString partnerJoin = QStringLiteral("a.%1=b.%1").arg(QLatin1String(k.partner));
    if (k.amount) {
        const QString a = QLatin1String(k.amount);
        // %2 occurs three times, and the multi-argument arg fills every occurrence with the amount
        // column.
        return QStringLiteral("select a.%1 as djh,iif(a.%2<0,-1*a.%2,0) as yfje,iif(a.%2>0,a.%2,0) as sfje,%3 as zflx,"
                              "c.u_name,'' as ck_name,a.u_sn,%4 as dsort from %5 a,%6 b,jxc_user c "
                              "where %7 and a.u_sn=c.u_sn and a.u_sn=?")
            .arg(QLatin1String(k.number), a, QString::fromUtf8(k.kindText), QString::number(dsort), t,
                 QLatin1String(k.partnerTable), partnerJoin);
    }
    return QStringLiteral("select a.%1 as djh,a.%2 as yfje,a.%3 as sfje,%4 as zflx,c.u_name,d.ck_name,a.u_sn,"
                          "%5 as dsort from %6 a,%7 b,jxc_user c,jxc_ckxx d "
                          "where %8 and a.u_sn=c.u_sn and a.ck_sn=d.ck_sn and a.u_sn=?")
        .arg(QLatin1String(k.number), QLatin1String(k.payable), QLatin1String(k.paid), QString::fromUtf8(k.kindText),
             QString::number(dsort), t, QLatin1String(k.partnerTable), partnerJoin);
}

} // namespace

// dsort is used and then incremented, so purchase receipts get 1 and customer receipts 6. The list
// ends with six parameters, one per branch.
QPair<QString, SqlParams> salesmanDocumentsStatement(const QString& userSn)
{
    QStringList branches;
    SqlParams params;
    int dsort = 1;
    for (const Kind& k : Kinds) {
        branches << branch(k, dsort++);
        params << userSn;
    }
    // The outer select lets a single order by sort the whole union by kind and then by number.
    return {QStringLiteral("select * from (") + branches.join(QStringLiteral(" union ")) +
                QStringLiteral(") order by dsort,djh"),
            params};
}

// SqlParams(12, userSn) must match the twelve "?" of the statement.
SalesmanTotals salesmanTotals(Database& db, const QString& userSn)
{
    // Each sum read from its table, the payments' parts split by sign.
    const QVariantList r = db.queryRow(
        QStringLiteral("select (select sum(j_yfje) from jxc_jhd where u_sn=?),(select sum(j_sfje) from jxc_jhd where u_sn=?),"
                       "(select sum(th_yfje) from jxc_thd where u_sn=?),(select sum(th_sfje) from jxc_thd where u_sn=?),"
                       "(select sum(-gf_fkje) from jxc_ghsfk where u_sn=? and gf_fkje<0),"
                       "(select sum(gf_fkje) from jxc_ghsfk where u_sn=? and gf_fkje>0),"
                       "(select sum(ls_yfje) from jxc_lsxsd where u_sn=?),(select sum(ls_sfje) from jxc_lsxsd where u_sn=?),"
                       "(select sum(th_yfje) from jxc_xsthd where u_sn=?),(select sum(th_sfje) from jxc_xsthd where u_sn=?),"
                       "(select sum(-kf_fkje) from jxc_khfk where u_sn=? and kf_fkje<0),"
                       "(select sum(kf_fkje) from jxc_khfk where u_sn=? and kf_fkje>0)"),
        SqlParams(12, userSn));
    // Column pairs by kind: 0/1 receipts, 2/3 purchase returns, 4/5 supplier payments, 6/7 sales,
    // 8/9 customer returns, 10/11 customer receipts. Payment subqueries negate the negative parts,
    // so a -50 payment adds 50 to purchases.
    const auto at = [&r](int i) { return Money::fromVariant(r.value(i)); };
    SalesmanTotals t;
    t.purchases = at(0) + at(2) + at(4);
    t.purchasesPaid = at(1) + at(3) + at(5);
    // Customer returns store th_yfje negative, so a sale of 100 and a return due 30 give sales 100
    // + (-30) = 70.
    t.sales = at(6) + at(8) + at(10);
    t.salesReceived = at(7) + at(9) + at(11);
    return t;
}

void saveSalesmanNote(Database& db, const QString& userSn, const QString& note)
{
    // A code that matches no user updates nothing.
    db.execSql(QStringLiteral("update jxc_user set u_note=? where u_sn=?"), {note.trimmed(), userSn});
}

QString workLogSql()
{
    // Takes one "?" for the employee code; ordering by id gives the order in which entries were
    // inserted.
    return QStringLiteral("select * from jxc_ywyrz where u_sn=? order by id");
}

WorkLogSaveStatus addWorkLog(Database& db, const QString& userSn, const WorkLogEntry& entry)
{
    // The note is checked before the employee, so an empty note with no employee gives
    // NoteMissing.
    if (entry.note.trimmed().isEmpty())
        return WorkLogSaveStatus::NoteMissing;
    if (userSn.isEmpty())
        return WorkLogSaveStatus::NoEmployee;
    db.execSql(QStringLiteral("insert into jxc_ywyrz (rz_rq,rz_note,u_sn) values (?,?,?)"),
               {entry.date.toString(QStringLiteral("yyyy-MM-dd")), sanitizeTextKeepOperators(entry.note.trimmed()),
                userSn});
    return WorkLogSaveStatus::Saved;
}

// Changes only the date and text; u_sn stays as it was. An id that matches no row changes nothing,
// yet the result is still Saved.
WorkLogSaveStatus modifyWorkLog(Database& db, qint64 id, const WorkLogEntry& entry)
{
    if (entry.note.trimmed().isEmpty())
        return WorkLogSaveStatus::NoteMissing;
    db.execSql(QStringLiteral("update jxc_ywyrz set rz_rq=?,rz_note=? where id=?"),
               {entry.date.toString(QStringLiteral("yyyy-MM-dd")), sanitizeTextKeepOperators(entry.note.trimmed()),
                id});
    return WorkLogSaveStatus::Saved;
}

void deleteWorkLog(Database& db, qint64 id)
{
    db.execSql(QStringLiteral("delete from jxc_ywyrz where id=?"), {id});
}

QString workLogNoteMissingMessage()
{
    return QStringLiteral("日志内容必须填写！");
}
