#include "logic/statistics/salesman_stats.h"

#include <functional>
#include <span>

namespace {

// A document kind the salesmen handle: a goods document with its header and lines, or
// (without a header) the partner's payment rows. Names come only from code.
struct SalesmanDocKind {
    const char* choice;     // the advanced search's document kind ("进货单")
    const char* prefix;     // the numbers' first letters ("CJ")
    const char* ledgerFlag; // its goods-ledger rows as the goods pages compare them (nullptr none)
    const char* caption;    // the kind shown ("采购进货"); a payment row shows its method
    const char* header;     // jxc_jhd (nullptr: a payment row)
    const char* number;     // j_sn
    const char* date;       // j_jhrq
    const char* payable;    // j_yfje
    const char* paid;       // j_sfje
    const char* discount;   // a sale's discount, shown with its payable (nullptr none)
    const char* note;       // j_note
    const char* lines;      // jxc_jhsp
    const char* lineNumber; // the lines' document number: j_sn
    const char* line;       // the lines' column prefix: jh (jh_sl, jh_dj, jh_zje)
};

// Receipts, purchase returns and the supplier payment rows, in the order they are listed.
constexpr SalesmanDocKind PurchaseKinds[] = {
    {"进货单", "CJ", "cj", "采购进货", "jxc_jhd", "j_sn", "j_jhrq", "j_yfje", "j_sfje", nullptr, "j_note", "jxc_jhsp",
     "j_sn", "jh"},
    {"退货单", "CT", "ct", "采购退货", "jxc_thd", "gl_djh", "th_thrq", "th_yfje", "th_sfje", nullptr, "th_note",
     "jxc_thsp", "gl_djh", "th"},
    {"付款单", "GF", nullptr, nullptr, nullptr, "gf_sn", "gf_fkrq", nullptr, nullptr, nullptr, "gf_note", nullptr,
     nullptr, nullptr},
};

// Sales, customer returns and the customer receipt rows. The stored ledger kinds are "xs"
// and "xt"; the goods lines compare them without regard to case.
constexpr SalesmanDocKind SalesKinds[] = {
    {"销售单", "XS", "XS", "销售付款", "jxc_lsxsd", "gl_djh", "ls_xsrq", "ls_yfje", "ls_sfje", "ls_yhje", "ls_note",
     "jxc_lsxssp", "gl_djh", "ls"},
    {"退货单", "XT", "XT", "退货支出", "jxc_xsthd", "gl_djh", "th_xsrq", "th_yfje", "th_sfje", nullptr, "th_note",
     "jxc_xsthsp", "gl_djh", "th"},
    {"付款单", "KF", nullptr, nullptr, nullptr, "kf_sn", "kf_fkrq", nullptr, nullptr, nullptr, "kf_note", nullptr,
     nullptr, nullptr},
};

using DocKinds = std::span<const SalesmanDocKind>;

QString sqlName(const char* column)
{
    return QString::fromUtf8(column);
}

// The first day and the day after the last: a date-and-time text of the last
// day is inside.
SqlParams bounds(const DateRange& period)
{
    return {period.fromText(), period.to.addDays(1).toString(QStringLiteral("yyyy-MM-dd"))};
}

// The document kind chosen, on the document numbers: "djh like 'CJ%'".
void numberKind(SqlConditions& w, DocKinds kinds, const QString& choice)
{
    for (const SalesmanDocKind& k : kinds) {
        if (choice == sqlName(k.choice))
            w.add(QStringLiteral("djh like '%1%'").arg(sqlName(k.prefix)));
    }
}

// The document kind chosen, on the goods ledger's rows ("付款单" has none).
void ledgerKind(SqlConditions& w, DocKinds kinds, const QString& choice)
{
    for (const SalesmanDocKind& k : kinds) {
        if (k.ledgerFlag && choice == sqlName(k.choice))
            w.add(QStringLiteral("gl_flag='%1'").arg(sqlName(k.ledgerFlag)));
    }
}

// The lines of a document by its number (positive quantities and amounts); a number of no
// goods document (a payment's) reads the first kind's lines of no row, so the grid keeps its
// columns.
SqlStatement documentLines(DocKinds kinds, const QString& number)
{
    const SalesmanDocKind* kind = nullptr;
    for (const SalesmanDocKind& k : kinds) {
        if (!kind && k.lines && number.startsWith(sqlName(k.prefix), Qt::CaseInsensitive))
            kind = &k;
    }
    const SalesmanDocKind& k = kind ? *kind : kinds.front();
    const QString line = sqlName(k.line);
    return {QStringLiteral("select a.g_sn,a.%1_sl as sl,a.%1_dj as dj,a.%1_zje as zje,b.g_name,b.dw_name,"
                           "b.gg_name,b.color_name from %2 a,jxc_goods b where a.g_sn=b.g_sn and a.%3=?")
                    .arg(line, sqlName(k.lines), sqlName(k.lineNumber)) +
                (kind ? QString() : QStringLiteral(" and 0")) + QStringLiteral(" order by a.id"),
            {number}};
}

// The document date of the period, for a branch of a list whose outer condition keeps the
// same period: each kind then reads only its own period's rows by its date's index.
QString periodOf(const QString& dateColumn, const DateRange& period, SqlParams& params)
{
    SqlConditions w;
    w.period(dateColumn, period);
    params += w.params();
    return w.text();
}

// One row per receipt or purchase return of the period, with its supplier, handler and
// warehouse.
QString purchaseDocumentRows(const SalesmanDocKind& k, const DateRange& period, SqlParams& params)
{
    return QStringLiteral("select a.%1 as djh,a.ghs_sn,a.ck_sn,a.%2 as rq,a.%3 as yfje,a.%4 as sfje,'%5' as zflx,"
                          "a.u_sn,a.%6 as dnote,a.a_name,b.ghs_name,b.ghs_jm,c.u_name,d.ck_name "
                          "from %7 a,jxc_ghsxx b,jxc_user c,jxc_ckxx d "
                          "where a.ghs_sn=b.ghs_sn and a.u_sn=c.u_sn and a.ck_sn=d.ck_sn and ")
               .arg(sqlName(k.number), sqlName(k.date), sqlName(k.payable), sqlName(k.paid), sqlName(k.caption),
                    sqlName(k.note), sqlName(k.header)) +
           periodOf(QStringLiteral("a.") + sqlName(k.date), period, params);
}

// One row per sale or customer return of the period, from its goods-ledger rows grouped by
// number: the payable before the discount and the profit of its lines. byDocument reads the
// rows document by document in number order (the documents of a long period: reading the
// ledger by date would visit the purchases' rows too and sort the rest by number); either
// way the rows are the same.
QString salesDocumentRows(const SalesmanDocKind& k, bool byDocument)
{
    const QString payable = k.discount
                                ? QStringLiteral("b.%1+ifnull(b.%2,0)").arg(sqlName(k.payable), sqlName(k.discount))
                                : QStringLiteral("b.") + sqlName(k.payable);
    const QString from = byDocument ? QStringLiteral("%1 b cross join jxc_goodslist a").arg(sqlName(k.header))
                                    : QStringLiteral("jxc_goodslist a,%1 b").arg(sqlName(k.header));
    return QStringLiteral("select a.gl_djh as djh,max(a.ghs_sn) as khsn,max(a.ghs_name) as khname,"
                          "max(a.gl_kdrq) as rq,max(%1) as yfje,max(b.%2) as sfje,sum(a.gl_lr) as lr,"
                          "'%3' as fktype,max(a.u_name) as uname,max(b.%4) as dnote,max(a.a_name) as aname,"
                          "max(a.ck_name) as ckname from %5 where a.gl_djh=b.gl_djh and "
                          "a.gl_kdrq>=? and a.gl_kdrq<? group by %6.gl_djh")
        .arg(payable, sqlName(k.paid), sqlName(k.caption), sqlName(k.note), from,
             byDocument ? QStringLiteral("b") : QStringLiteral("a"));
}

// The payment rows' payable (minus a negative unallocated part) and paid amount (a positive
// one).
QString paymentAmounts(const QString& amount)
{
    return QStringLiteral("iif(%1<0,-1*%1,0) as yfje,iif(%1>0,%1,0) as sfje").arg(amount);
}

// The purchase filters (a) to (e) in their order; the document kind as the
// caller words it.
SqlConditions purchaseConditions(const SalesmanPurchaseFilter& f, const QString& dateColumn,
                                 const std::function<void(SqlConditions&)>& docKind)
{
    SqlConditions w;
    w.period(dateColumn, f.period);
    if (f.salesman)
        w.add(QStringLiteral("u_name=?"), {*f.salesman});
    w.equalsIfSet(QStringLiteral("ghs_sn"), f.supplierSn);
    w.equalsIfSet(QStringLiteral("u_name"), f.dialogSalesman);
    docKind(w);
    w.equalsIfSet(QStringLiteral("ck_sn"), f.warehouseSn);
    return w;
}

SqlConditions purchaseLedgerConditions(const SalesmanPurchaseFilter& f)
{
    SqlConditions w;
    w.add(QStringLiteral("(gl_flag='cj' or gl_flag='ct')"));
    w.add(QStringLiteral("gl_djh<>''"));
    SqlConditions rest = purchaseConditions(f, QStringLiteral("gl_kdrq"), [&f](SqlConditions& c) {
        ledgerKind(c, PurchaseKinds, f.docKind);
    });
    w.add(rest.text(), rest.params());
    return w;
}

// The sales and customer return lines of the period in the goods ledger, for the salesman
// chosen.
SqlConditions salesLedgerConditions(const SalesmanSalesFilter& f)
{
    SqlConditions w;
    w.add(QStringLiteral("(gl_flag='xs' or gl_flag='xt')"));
    w.period(QStringLiteral("gl_kdrq"), f.period);
    if (f.salesman)
        w.add(QStringLiteral("u_name=?"), {*f.salesman});
    return w;
}

// The sums of the payable and paid amounts of a kind's headers of the period per group
// column, of one salesman (nullopt every one): "(select u_sn,sum(ls_yfje) as yfje2,...)".
// Its values are appended to params.
QString headerSums(const SalesmanDocKind& k, const QString& group, const QString& payableSum,
                   const QString& paidSum, const std::optional<QString>& salesmanSn, const DateRange& period,
                   SqlParams& params)
{
    if (salesmanSn)
        params << *salesmanSn;
    params += bounds(period);
    return QStringLiteral("(select %1,sum(%2) as %3,sum(%4) as %5 from %6 where %7%8>=? and %8<? group by %1)")
        .arg(group, sqlName(k.payable), payableSum, sqlName(k.paid), paidSum, sqlName(k.header),
             salesmanSn ? QStringLiteral("u_sn=? and ") : QString(), sqlName(k.date));
}

} // namespace

SqlStatement salesmanPurchaseDocs(const SalesmanPurchaseFilter& f)
{
    const SqlConditions w = purchaseConditions(f, QStringLiteral("rq"), [&f](SqlConditions& c) {
        numberKind(c, PurchaseKinds, f.docKind);
    });
    SqlParams params;
    const QString receipts = purchaseDocumentRows(PurchaseKinds[0], f.period, params);
    const QString returns = purchaseDocumentRows(PurchaseKinds[1], f.period, params);
    const SalesmanDocKind& payments = PurchaseKinds[2];
    const QString paymentRows =
        QStringLiteral("select a.%1 as djh,a.ghs_sn,'' as ck_sn,a.%2 as rq,%3,a.gf_fkfs as zflx,a.u_sn,"
                       "a.%4 as dnote,a.a_name,b.ghs_name,b.ghs_jm,c.u_name,'' as ck_name "
                       "from jxc_ghsfk a,jxc_ghsxx b,jxc_user c where a.ghs_sn=b.ghs_sn and a.u_sn=c.u_sn and "
                       "a.gf_fkje<>0 and ")
            .arg(sqlName(payments.number), sqlName(payments.date), paymentAmounts(QStringLiteral("a.gf_fkje")),
                 sqlName(payments.note)) +
        periodOf(QStringLiteral("a.") + sqlName(payments.date), f.period, params);
    params += w.params();
    return {QStringLiteral("select * from (") + receipts + QStringLiteral(" union ") + returns +
                QStringLiteral(" union ") + paymentRows + QStringLiteral(") t") + w.where() +
                QStringLiteral(" order by rq desc"),
            params};
}

SqlStatement salesmanPurchaseDocLines(const QString& number)
{
    return documentLines(PurchaseKinds, number);
}

SqlStatement salesmanPurchaseGoodsLines(const SalesmanPurchaseFilter& f)
{
    const SqlConditions w = purchaseLedgerConditions(f);
    return {QStringLiteral("select gl_djh,gl_kdrq,g_sn,g_name,ck_name,ck_sn,dw_name,gg_name,color_name,u_name,gl_sl,"
                           "gl_dj,gl_zje,ghs_name from jxc_goodslist") +
                w.where() + QStringLiteral(" order by gl_kdrq"),
            w.params()};
}

SqlStatement salesmanPurchaseGoodsSummary(const SalesmanPurchaseFilter& f)
{
    const SqlConditions w = purchaseLedgerConditions(f);
    return {QStringLiteral("select g_sn,max(g_name) as gname,max(dw_name) as dwname,max(gg_name) as ggname,"
                           "max(color_name) as colorname,max(ghs_name) as ghsname,sum(gl_sl) as sl,"
                           "sum(gl_zje) as zje from jxc_goodslist") +
                w.where() + QStringLiteral(" group by g_sn order by g_sn"),
            w.params()};
}

// ---------------------------------------------------------------------------

SqlStatement salesmanSalesDocs(const SalesmanSalesFilter& f)
{
    // Each document's ledger rows of the period are grouped by number; the margin
    // over the grouped amounts comes from the derived table. The customer returns, far
    // fewer than the ledger's rows, and the sales of a period longer than a year are read
    // document by document.
    SqlParams params = bounds(f.period);
    params += bounds(f.period);
    const bool longPeriod = f.period.from.daysTo(f.period.to) > 366;
    const SalesmanDocKind& receipts = SalesKinds[2];
    const QString receiptRows =
        QStringLiteral("select a.%1 as djh,b.kh_sn as khsn,b.kh_name as khname,a.%2 as rq,%3,0 as lr,"
                       "a.kf_fkfs as fktype,c.u_name as uname,a.%4 as dnote,a.a_name as aname,'' as ckname "
                       "from jxc_khfk a,jxc_khxx b,jxc_user c where a.kh_sn=b.kh_sn and a.u_sn=c.u_sn and ")
            .arg(sqlName(receipts.number), sqlName(receipts.date), paymentAmounts(QStringLiteral("a.kf_fkje")),
                 sqlName(receipts.note)) +
        periodOf(QStringLiteral("a.") + sqlName(receipts.date), f.period, params);
    SqlConditions w;
    w.period(QStringLiteral("rq"), f.period);
    if (f.salesman)
        w.add(QStringLiteral("uname=?"), {*f.salesman});
    w.equalsIfSet(QStringLiteral("khsn"), f.customerSn);
    w.equalsIfSet(QStringLiteral("ckname"), f.warehouseName);
    numberKind(w, SalesKinds, f.docKind);
    params += w.params();
    return {QStringLiteral("select t.*,iif(t.yfje<>0,round(t.lr/t.yfje*100,2),0) as lrl from (") +
                salesDocumentRows(SalesKinds[0], longPeriod) + QStringLiteral(" union ") +
                salesDocumentRows(SalesKinds[1], true) +
                QStringLiteral(" union ") + receiptRows + QStringLiteral(") t") + w.where() +
                QStringLiteral(" order by rq desc"),
            params};
}

SqlStatement salesmanSalesDocLines(const QString& number)
{
    return documentLines(SalesKinds, number);
}

SqlStatement salesmanGoodsSold(const SalesmanSalesFilter& f)
{
    const SqlConditions w = salesLedgerConditions(f);
    return {QStringLiteral("select a.g_sn,a.g_name,a.dw_name,a.gg_name,a.color_name,a.g_sccs,a.g_bz,a.g_kc,b.sl,"
                           "b.zje,b.lr from jxc_goods a,(select g_sn,sum(gl_sl) as sl,sum(gl_zje) as zje,"
                           "sum(gl_lr) as lr from jxc_goodslist") +
                w.where() + QStringLiteral(" group by g_sn) b where a.g_sn=b.g_sn order by a.g_sn"),
            w.params()};
}

SqlStatement salesmanGoodsLedger(const QString& goodsSn)
{
    return {QStringLiteral("select gl_djh,gl_kdrq,dw_name,gl_dj,gl_sl,gl_zje,gl_lr,gg_name,color_name,ghs_name "
                           "from jxc_goodslist where (gl_flag='xs' or gl_flag='xt') and g_sn=? order by gl_djh"),
            {goodsSn}};
}

SqlStatement salesmanSalesLines(const SalesmanSalesFilter& f)
{
    SqlConditions w = salesLedgerConditions(f);
    w.equalsIfSet(QStringLiteral("ghs_sn"), f.customerSn);
    w.equalsIfSet(QStringLiteral("ck_name"), f.warehouseName);
    ledgerKind(w, SalesKinds, f.docKind);
    return {QStringLiteral("select g_sn,g_name,gl_djh,gl_kdrq,dw_name,gl_dj,gl_sl,gl_zje,gl_lr,gg_name,color_name,"
                           "ghs_name,iif(gl_zje<>0,round(gl_lr/gl_zje*100,2),0) as lrl from jxc_goodslist") +
                w.where() + QStringLiteral(" order by gl_kdrq desc,gl_djh"),
            w.params()};
}

SqlStatement salesmanPerformance(const DateRange& period, const QString& salesmanSn)
{
    SqlParams params;
    const QString sales = headerSums(SalesKinds[0], QStringLiteral("u_sn"), QStringLiteral("yfje2"),
                                     QStringLiteral("sfje2"), std::nullopt, period, params);
    const QString returns = headerSums(SalesKinds[1], QStringLiteral("u_sn"), QStringLiteral("thje2"),
                                       QStringLiteral("thsfje2"), std::nullopt, period, params);
    params += bounds(period);
    QString sql = QStringLiteral("select v.*,v.hjje-v.sfje as wfje,round(v.sfje*ifnull(v.u_tc,0)*0.01,4) as tcje "
                                 "from (select s.*,s.xssfje+s.thsfje+s.khfkje as sfje,s.yfje-s.thje as hjje from ("
                                 "select a.u_sn,a.u_name,a.u_tc,iif(b.yfje2 is null,0,b.yfje2) as yfje,"
                                 "iif(c.thje2 is null,0,-1*c.thje2) as thje,iif(b.sfje2 is null,0,b.sfje2) as xssfje,"
                                 "iif(c.thsfje2 is null,0,c.thsfje2) as thsfje,iif(d.fkje is null,0,d.fkje) as khfkje "
                                 "from jxc_user a left outer join ") +
                  sales + QStringLiteral(" b on a.u_sn=b.u_sn left outer join ") + returns +
                  QStringLiteral(" c on c.u_sn=a.u_sn "
                                 "left outer join (select u_sn,total(kf_fkje) as fkje from jxc_khfk "
                                 "where kf_fkrq>=? and kf_fkrq<? group by u_sn) d on a.u_sn=d.u_sn "
                                 "where a.u_name<>''");
    if (!salesmanSn.isEmpty()) {
        sql += QStringLiteral(" and a.u_sn=?");
        params << salesmanSn;
    }
    sql += QStringLiteral(") s) v order by v.u_sn");
    return {sql, params};
}

SqlStatement salesmanCustomers(const DateRange& period, const QString& salesmanSn)
{
    SqlParams params;
    const QString sales = headerSums(SalesKinds[0], QStringLiteral("kh_sn"), QStringLiteral("yfje2"),
                                     QStringLiteral("sfje2"), salesmanSn, period, params);
    const QString returns = headerSums(SalesKinds[1], QStringLiteral("kh_sn"), QStringLiteral("thje2"),
                                       QStringLiteral("thsfje2"), salesmanSn, period, params);
    return {QStringLiteral("select v.*,v.hjje-v.sfje as wfje from (select s.kh_name,s.yfje,s.thje,"
                           "iif(s.sfje2 is null,0-s.thje,s.sfje2-s.thje) as sfje,s.yfje-s.thje as hjje from ("
                           "select a.kh_name,iif(b.yfje2 is null,0,b.yfje2) as yfje,"
                           "iif(c.thje2 is null,0,-1*c.thje2) as thje,b.sfje2 from jxc_khxx a left outer join ") +
                sales + QStringLiteral(" b on a.kh_sn=b.kh_sn left outer join ") + returns +
                QStringLiteral(" c on c.kh_sn=a.kh_sn where b.yfje2 is not null) s) v"),
            params};
}
