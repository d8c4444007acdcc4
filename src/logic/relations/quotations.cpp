/*
 * Manages the operator's staged quotation rows in jxc_tempspxf and copies them into the customer
 * or supplier quotation table. The staged list, its count and the save all append
 * QuotationPickRows, so the three of them see the same rows. The stage, delete and price-edit
 * functions work by row id and are independent. The save copies the rows with one insert…select
 * and then clears the pick list inside the same transaction.
 */
#include "logic/relations/quotations.h"

#include "logic/base/clock.h"
#include "logic/core/textservice.h"
#include "logic/stock/stock_books.h"

namespace {

// Every supplier quotation is saved under this employee code instead of the given userSn.
const QString SupplierQuoter = QStringLiteral("100001");

} // namespace

const QuotationColumns& quotationColumns(PartnerKind kind)
{
    static const QuotationColumns customer{QStringLiteral("jxc_khbj"), QStringLiteral("kb_bj"),
                                           QStringLiteral("kb_bjrq"), QStringLiteral("kb_note"),
                                           QStringLiteral("kh_sn"), QStringLiteral("Q_Khbj2")};
    static const QuotationColumns supplier{QStringLiteral("jxc_ghsbj"), QStringLiteral("gb_bj"),
                                           QStringLiteral("gb_bjrq"), QStringLiteral("gb_note"),
                                           QStringLiteral("ghs_sn"), QStringLiteral("Q_Ghsbj2")};
    // Any kind other than Customer gets the supplier columns.
    return kind == PartnerKind::Customer ? customer : supplier;
}

QString stagedQuotationsSql()
{
    return QStringLiteral("select a.*,b.g_name,b.dw_name,b.gg_name,b.color_name from jxc_tempspxf a,jxc_goods b "
                          "where a.g_sn=b.g_sn and a.a_name=? and ") +
           QuotationPickRows + QStringLiteral(" order by a.id");
}

void stageQuotation(Database& db, const QString& goodsSn, Money price, const QString& operatorName)
{
    // A staged row starts with a zero amount and a zero rate; only the price matters to the save.
    db.execSql(QStringLiteral("insert into jxc_tempspxf (g_sn,ts_dj,ts_zje,ts_dzl,a_name) values (?,?,0,0,?)"),
               {goodsSn, price.toVariant(), operatorName});
}

void deleteStagedQuotation(Database& db, qint64 id)
{
    db.execSql(QStringLiteral("delete from jxc_tempspxf where id=?"), {id});
}

void setStagedQuotationPrice(Database& db, qint64 id, Money price)
{
    db.execSql(QStringLiteral("update jxc_tempspxf set ts_dj=? where id=?"), {price.toVariant(), id});
}

int stagedQuotationCount(Database& db, const QString& operatorName)
{
    return db.queryValue(QStringLiteral("select count(*) from jxc_tempspxf where a_name=? and ") + QuotationPickRows,
                         {operatorName})
        .toInt();
}

int saveQuotations(Database& db, const QuotationSave& save)
{
    const QuotationColumns& c = quotationColumns(save.kind);
    const QString employee = save.kind == PartnerKind::Supplier ? SupplierQuoter : save.userSn;
    Transaction tx(db);
    // The parameters must keep the placeholder order: today's date, the note, the partner, the
    // employee, and finally the operator for the where clause. The returned count is the number of
    // inserted rows, which is 0 when nothing is staged.
    const int stored = db.execSqlCount(
        QStringLiteral("insert into ") + c.table + QStringLiteral(" (g_sn,") + c.price + QLatin1Char(',') + c.date +
            QLatin1Char(',') + c.note + QLatin1Char(',') + c.partner +
            QStringLiteral(",a_name,u_sn) select g_sn,ts_dj,?,?,?,a_name,? from jxc_tempspxf where a_name=? and ") +
            QuotationPickRows + QStringLiteral(" order by id"),
        {Clock::todayText(), sanitizeTextKeepOperators(save.note.trimmed()), save.partnerCode, employee,
         save.operatorName});
    // The pick list is cleared after the copy in the same transaction, so a failed insert leaves
    // the staged rows in place.
    clearOperatorPickList(db, save.operatorName);
    tx.commit();
    return stored;
}

void setQuotationPrice(Database& db, PartnerKind kind, qint64 id, Money price)
{
    const QuotationColumns& c = quotationColumns(kind);
    db.execSql(QStringLiteral("update ") + c.table + QStringLiteral(" set ") + c.price + QStringLiteral("=? where id=?"),
               {price.toVariant(), id});
}

void deleteQuotation(Database& db, PartnerKind kind, qint64 id)
{
    db.execSql(QStringLiteral("delete from ") + quotationColumns(kind).table + QStringLiteral(" where id=?"), {id});
}

SqlStatement quotationSearchStatement(PartnerKind kind, const QuotationSearch& search)
{
    const bool customer = kind == PartnerKind::Customer;
    const QuotationColumns& c = quotationColumns(kind);
    const PartnerColumns& p = partnerColumns(kind);
    SqlConditions w;
    // The inner joins to goods, partner and employee drop quotations whose referenced rows are
    // gone. The dates compare as "yyyy-MM-dd" text, with both ends included.
    w.add(QStringLiteral("a.g_sn=b.g_sn"))
        .add(QStringLiteral("a.") + c.partner + QStringLiteral("=c.") + p.code)
        .add(QStringLiteral("a.u_sn=d.u_sn"))
        .add(QStringLiteral("a.") + c.date + QStringLiteral(">=?"), {search.from})
        .add(QStringLiteral("a.") + c.date + QStringLiteral("<=?"), {search.to})
        .containsAny({QStringLiteral("b.g_sn"), QStringLiteral("b.g_jm"), QStringLiteral("b.g_name")},
                     searchKeyForms(search.goodsText.trimmed()))
        .containsAny({QStringLiteral("c.") + p.code, QStringLiteral("c.") + p.col("jm"), QStringLiteral("c.") + p.name},
                     searchKeyForms(search.partnerText.trimmed()));
    // The employee filter applies to customers only, because every supplier row carries the same
    // built-in employee.
    if (customer)
        w.equalsIfSet(QStringLiteral("a.u_sn"), search.userSn);
    return SqlStatement{QStringLiteral("select a.*,b.g_name,b.dw_name,b.gg_name,b.color_name,b.g_jj,b.g_sj,c.") +
                            p.name + QStringLiteral(",d.u_name from ") + c.table + QStringLiteral(" a,jxc_goods b,") +
                            p.table + QStringLiteral(" c,jxc_user d") + w.where() + QStringLiteral(" order by a.id"),
                        w.params()};
}
