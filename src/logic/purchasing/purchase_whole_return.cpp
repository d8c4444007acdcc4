#include "logic/purchasing/purchase_whole_return.h"

#include "logic/core/ledger_books.h"

QString WholePurchaseReturn::refusalText() const
{
    switch (refusal) {
    case WholeReturnRefusal::NotAReceipt:
        return QStringLiteral("单据") + receipt + QStringLiteral("不能退货，只有“CJ”开头的单据才能退货！");
    case WholeReturnRefusal::AlreadyReturned:
        return AlreadyReturnedWholeText;
    case WholeReturnRefusal::ReturnHasLines:
        return QStringLiteral("请先保存本次的退货单据！");
    case WholeReturnRefusal::None:
    case WholeReturnRefusal::NoReceipt:
        break;
    }
    return {};
}

WholePurchaseReturn preparePurchaseWholeReturn(Database& db, const QString& receipt, const QString& returnNumber,
                                               const QString& operatorName)
{
    WholePurchaseReturn out;
    out.receipt = receipt;
    out.returnNumber = returnNumber;
    if (!receipt.startsWith(QLatin1String("CJ"))) {
        out.refusal = WholeReturnRefusal::NotAReceipt;
        return out;
    }

    Transaction tx(db);
    if (db.exists(QStringLiteral("select j_sn from jxc_jhd where j_sn=? and j_th=1"), {receipt})) {
        out.refusal = WholeReturnRefusal::AlreadyReturned;
        return out;
    }
    if (db.exists(QStringLiteral("select id from jxc_thsp where gl_djh=? limit 1"), {returnNumber})) {
        out.refusal = WholeReturnRefusal::ReturnHasLines;
        return out;
    }
    const QList<QVariantMap> header = db.selectRows(
        QStringLiteral("select a.*,b.ghs_name,c.ck_name,d.u_name from jxc_jhd a,jxc_ghsxx b,jxc_ckxx c,jxc_user d "
                       "where a.ghs_sn=b.ghs_sn and a.ck_sn=c.ck_sn and a.u_sn=d.u_sn and a.j_sn=?"),
        {receipt});
    if (header.isEmpty()) {
        out.refusal = WholeReturnRefusal::NoReceipt;
        return out;
    }
    const QVariantMap& h = header.first();
    out.supplierSn = h.value(QStringLiteral("ghs_sn")).toString();
    out.supplierName = h.value(QStringLiteral("ghs_name")).toString();
    out.warehouseSn = h.value(QStringLiteral("ck_sn")).toString();
    out.warehouseName = h.value(QStringLiteral("ck_name")).toString();
    out.handlerSn = h.value(QStringLiteral("u_sn")).toString();
    out.handlerName = h.value(QStringLiteral("u_name")).toString();
    out.payable = Money::fromVariant(h.value(QStringLiteral("j_yfje")));
    out.paid = Money::fromVariant(h.value(QStringLiteral("j_sfje")));
    out.note = h.value(QStringLiteral("j_note")).toString();

    out.lineCount = db.execSqlCount(
        QStringLiteral("insert into jxc_thsp (gl_djh,g_sn,th_dj,th_sl,th_zje,a_name) "
                       "select ?,g_sn,jh_dj,jh_sl,jh_zje,? from jxc_jhsp where j_sn=? order by id"),
        {returnNumber, textValue(operatorName), receipt});
    tx.commit();
    return out;
}
