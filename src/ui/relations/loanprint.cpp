/*
 * Builds the printable loan note "khjh": the lines statement with the loan number as its only
 * parameter, jh_sl summed into sumSl, and the variables filled from the company globals, the
 * LoanNote fields and the customer's row. savedLoanNotePrint reads a stored loan's header from its
 * first line into a LoanNote and hands it to loanNotePrint, so the open loan and a saved loan
 * print through one path.
 */
#include "ui/relations/loanprint.h"

#include "logic/core/appstate.h"

DocumentPrint loanNotePrint(Database& db, const LoanNote& loan)
{
    DocumentPrint p;
    p.reportName = QStringLiteral("khjh");
    p.statement = QStringLiteral("select a.id,a.g_sn,a.jh_sl,a.a_name,b.g_name,b.dw_name,b.gg_name,b.color_name "
                                 "from jxc_jhgl a,jxc_goods b where a.g_sn=b.g_sn and a.gl_djh=? order by a.id");
    p.params = {loan.number};
    p.numberFields = {{QStringLiteral("jh_sl"), QString()}};
    p.sums = {{QStringLiteral("jh_sl"), QStringLiteral("sumSl"), QString()}};

    // value(0) gives an empty map when no customer row matches, so the customer variables then
    // print empty.
    const QVariantMap customer =
        db.selectRows(QStringLiteral("select kh_name,kh_lxr,kh_tele,kh_address from jxc_khxx where kh_sn=?"),
                      {loan.customerSn})
            .value(0);
    QVariantMap& v = p.variables;
    v.insert(QStringLiteral("comName"), CompanyName);
    v.insert(QStringLiteral("comTele"), CompanyTele);
    v.insert(QStringLiteral("comAddress"), CompanyAddress);
    v.insert(QStringLiteral("gl_djh"), loan.number);
    v.insert(QStringLiteral("ckName"), loan.warehouseName);
    v.insert(QStringLiteral("jhDate"), loan.date);
    v.insert(QStringLiteral("uName"), loan.handlerName);
    v.insert(QStringLiteral("Note"), loan.note);
    v.insert(QStringLiteral("khName"), customer.value(QStringLiteral("kh_name")).toString());
    v.insert(QStringLiteral("khLxr"), customer.value(QStringLiteral("kh_lxr")).toString());
    v.insert(QStringLiteral("khTele"), customer.value(QStringLiteral("kh_tele")).toString());
    v.insert(QStringLiteral("khAddress"), customer.value(QStringLiteral("kh_address")).toString());
    // aName is the a_name of the loan's first line by id; with no lines the query finds no row.
    v.insert(QStringLiteral("aName"),
             db.queryScalar(QStringLiteral("select a_name from jxc_jhgl where gl_djh=? order by id limit 1"),
                            {loan.number}));
    return p;
}

DocumentPrint savedLoanNotePrint(Database& db, const QString& number)
{
    // Inner joins with warehouse, user and customer: if any of those rows is missing the query
    // finds nothing, value(0) is an empty map, and every header field prints empty while the lines
    // still print.
    const QVariantMap r =
        db.selectRows(QStringLiteral("select a.kh_sn,a.jh_rq,a.jh_note,b.ck_name,c.u_name from jxc_jhgl a,"
                                     "jxc_ckxx b,jxc_user c,jxc_khxx d where a.ck_sn=b.ck_sn and a.u_sn=c.u_sn and "
                                     "a.kh_sn=d.kh_sn and a.gl_djh=? order by a.id limit 1"),
                      {number})
            .value(0);
    LoanNote loan;
    loan.number = number;
    loan.customerSn = r.value(QStringLiteral("kh_sn")).toString();
    loan.warehouseName = r.value(QStringLiteral("ck_name")).toString();
    // jh_rq is passed on as stored, with no reformatting.
    loan.date = r.value(QStringLiteral("jh_rq")).toString();
    loan.handlerName = r.value(QStringLiteral("u_name")).toString();
    loan.note = r.value(QStringLiteral("jh_note")).toString();
    return loanNotePrint(db, loan);
}
