/*
 * Builds the SQL behind the supplier and customer desks and performs the small writes they need.
 * The table and column names are picked by PartnerKind: for contact records through the local
 * contactColumns, and for notes through partnerColumns. The statement functions return text plus
 * parameters for the caller to run. partnerNote, savePartnerNote and the contact add, modify and
 * delete functions run their SQL directly on the given Database.
 */
#include "logic/relations/partner_desk.h"

#include "logic/core/textservice.h"

namespace {

struct ContactColumns {
    QString table;
    QString partner;
};

// The function-local statics are built once and returned by reference, so the reference stays
// valid for the whole run. Any kind other than Supplier maps to the customer tables.
const ContactColumns& contactColumns(PartnerKind kind)
{
    static const ContactColumns supplier{QStringLiteral("jxc_ghslx"), QStringLiteral("ghs_sn")};
    static const ContactColumns customer{QStringLiteral("jxc_khlx"), QStringLiteral("kh_sn")};
    return kind == PartnerKind::Supplier ? supplier : customer;
}

// The prefix builds the quantity, price and amount column names: "ls" gives ls_sl, ls_dj and
// ls_zje. The inner join to jxc_goods drops lines whose goods record is gone.
QString linesSql(const QString& table, const QString& prefix, const QString& docColumn)
{
    return QStringLiteral("select a.g_sn,a.%1_sl as sl,a.%1_dj as dj,a.%1_zje as zje,b.g_name,b.dw_name from %2 a,"
                          "jxc_goods b where a.g_sn=b.g_sn and a.%3=? order by a.id")
        .arg(prefix, table, docColumn);
}

} // namespace

QPair<QString, SqlParams> partnerDocumentsStatement(PartnerKind kind, const QString& code)
{
    // Each of the three union branches consumes one placeholder, in order, so all three take the
    // same code.
    const SqlParams params{code, code, code};
    // The partner's code is tested in every branch (one value each), so every branch reads
    // through its table's partner index.
    if (kind == PartnerKind::Supplier)
        return {QStringLiteral(
            "select * from ("
            "select a.j_sn as djh,a.j_yfje as yfje,a.j_sfje as sfje,'进货单' as zflx,c.u_name,d.ck_name,b.ghs_sn,"
            "1 as dsort from jxc_jhd a,jxc_ghsxx b,jxc_user c,jxc_ckxx d where a.ghs_sn=b.ghs_sn and "
            "a.u_sn=c.u_sn and a.ck_sn=d.ck_sn and a.ghs_sn=?"
            " union "
            "select a.gl_djh as djh,a.th_yfje as yfje,a.th_sfje as sfje,'退货单' as zflx,c.u_name,d.ck_name,b.ghs_sn,"
            "2 as dsort from jxc_thd a,jxc_ghsxx b,jxc_user c,jxc_ckxx d where a.ghs_sn=b.ghs_sn and "
            "a.u_sn=c.u_sn and a.ck_sn=d.ck_sn and a.ghs_sn=?"
            " union "
            "select a.gf_sn as djh,iif(a.gf_fkje<0,-1*a.gf_fkje,0) as yfje,iif(a.gf_fkje>0,a.gf_fkje,0) as sfje,"
            "a.gf_fkfs as zflx,c.u_name,'' as ck_name,b.ghs_sn,3 as dsort from jxc_ghsfk a,jxc_ghsxx b,jxc_user c "
            "where a.ghs_sn=b.ghs_sn and a.u_sn=c.u_sn and a.ghs_sn=?"
            ") order by dsort,djh"), params};
    // In payment rows, a negative kf_fkje is shown in yfje as its absolute value and a positive
    // one in sfje; the other column is 0.
    return {QStringLiteral(
        "select * from ("
        "select a.gl_djh as djh,a.kh_sn,a.ls_yfje as yfje,a.ls_sfje as sfje,'销售单' as fktype,c.u_name,d.ck_name,"
        "1 as dsort from jxc_lsxsd a,jxc_khxx b,jxc_user c,jxc_ckxx d where a.kh_sn=b.kh_sn and a.u_sn=c.u_sn and "
        "a.ck_sn=d.ck_sn and a.kh_sn=?"
        " union "
        "select a.gl_djh as djh,a.kh_sn,a.th_yfje as yfje,a.th_sfje as sfje,'退货单' as fktype,c.u_name,d.ck_name,"
        "2 as dsort from jxc_xsthd a,jxc_khxx b,jxc_user c,jxc_ckxx d where a.kh_sn=b.kh_sn and a.u_sn=c.u_sn and "
        "a.ck_sn=d.ck_sn and a.kh_sn=?"
        " union "
        "select a.kf_sn as djh,a.kh_sn,iif(a.kf_fkje<0,-1*a.kf_fkje,0) as yfje,iif(a.kf_fkje>0,a.kf_fkje,0) as sfje,"
        "a.kf_fkfs as fktype,c.u_name,'' as ck_name,3 as dsort from jxc_khfk a,jxc_khxx b,jxc_user c where "
        "a.kh_sn=b.kh_sn and a.u_sn=c.u_sn and a.kh_sn=?"
        ") order by dsort,djh"), params};
}

QString partnerDocumentKindField(PartnerKind kind)
{
    return kind == PartnerKind::Supplier ? QStringLiteral("zflx") : QStringLiteral("fktype");
}

QPair<QString, SqlParams> documentLinesStatement(const QString& number)
{
    // The prefix match ignores case, so "xs…" is treated like "XS…". A number shorter than two
    // characters matches no prefix.
    const QString prefix = number.left(2).toUpper();
    QString sql;
    if (prefix == QLatin1String("CJ"))
        sql = linesSql(QStringLiteral("jxc_jhsp"), QStringLiteral("jh"), QStringLiteral("j_sn"));
    else if (prefix == QLatin1String("CT"))
        sql = linesSql(QStringLiteral("jxc_thsp"), QStringLiteral("th"), QStringLiteral("gl_djh"));
    else if (prefix == QLatin1String("XS"))
        sql = linesSql(QStringLiteral("jxc_lsxssp"), QStringLiteral("ls"), QStringLiteral("gl_djh"));
    else if (prefix == QLatin1String("XT"))
        sql = linesSql(QStringLiteral("jxc_xsthsp"), QStringLiteral("th"), QStringLiteral("gl_djh"));
    // An unmatched prefix returns an empty pair, with empty SQL and no parameters, for the caller
    // to test.
    if (sql.isEmpty())
        return {};
    return {sql, {number}};
}

QString partnerNote(Database& db, PartnerKind kind, const QString& code)
{
    const PartnerColumns& p = partnerColumns(kind);
    return db.queryScalar(QStringLiteral("select ") + p.col("note") + QStringLiteral(" from ") + p.table +
                              QStringLiteral(" where ") + p.code + QStringLiteral("=?"),
                          {code});
}

void savePartnerNote(Database& db, PartnerKind kind, const QString& code, const QString& note)
{
    const PartnerColumns& p = partnerColumns(kind);
    // The update matches on the partner code, so an unknown code changes nothing and raises no
    // error.
    db.execSql(QStringLiteral("update ") + p.table + QStringLiteral(" set ") + p.col("note") +
                   QStringLiteral("=? where ") + p.code + QStringLiteral("=?"),
               {note.trimmed(), code});
}

QString contactsSql(PartnerKind kind)
{
    const ContactColumns& c = contactColumns(kind);
    return QStringLiteral("select a.*,b.u_name from ") + c.table +
           QStringLiteral(" a,jxc_user b where a.u_sn=b.u_sn and a.") + c.partner + QStringLiteral("=? order by a.id");
}

ContactSaveStatus addContact(Database& db, PartnerKind kind, const QString& partnerCode, const ContactEntry& entry)
{
    // The note is tested before the partner, so a dialog with both empty reports the missing note.
    if (entry.note.trimmed().isEmpty())
        return ContactSaveStatus::NoteMissing;
    if (partnerCode.isEmpty())
        return ContactSaveStatus::NoPartner;
    const ContactColumns& c = contactColumns(kind);
    // The date is stored as "yyyy-MM-dd" text, so ordering it as text is the same as ordering it
    // by date.
    db.execSql(QStringLiteral("insert into ") + c.table + QStringLiteral(" (lx_rq,lx_note,u_sn,") + c.partner +
                   QStringLiteral(") values (?,?,?,?)"),
               {entry.date.toString(QStringLiteral("yyyy-MM-dd")), sanitizeTextKeepOperators(entry.note.trimmed()),
                entry.userSn, partnerCode});
    return ContactSaveStatus::Saved;
}

ContactSaveStatus modifyContact(Database& db, PartnerKind kind, qint64 id, const ContactEntry& entry)
{
    if (entry.note.trimmed().isEmpty())
        return ContactSaveStatus::NoteMissing;
    // An edit rewrites the date, content and employee but keeps the contact's partner; it is found
    // by id alone.
    db.execSql(QStringLiteral("update ") + contactColumns(kind).table +
                   QStringLiteral(" set lx_rq=?,lx_note=?,u_sn=? where id=?"),
               {entry.date.toString(QStringLiteral("yyyy-MM-dd")), sanitizeTextKeepOperators(entry.note.trimmed()),
                entry.userSn, id});
    return ContactSaveStatus::Saved;
}

void deleteContact(Database& db, PartnerKind kind, qint64 id)
{
    db.execSql(QStringLiteral("delete from ") + contactColumns(kind).table + QStringLiteral(" where id=?"), {id});
}

QString contactNoteMissingMessage()
{
    return QStringLiteral("联系内容必须填写！");
}
