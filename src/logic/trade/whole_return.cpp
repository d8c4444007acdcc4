/*
 * Copies every line of a saved receipt or sale into a return's line table under the return's
 * number, and hands the source's header back for the return window. prepareWholeReturn checks the
 * prefix first, then, inside one transaction, the source's returned-whole mark, any lines already
 * under the return's number and the source's header; every refusal returns before the one insert,
 * so only a fully checked copy is committed. refuseReturnedWhole and markReturnedWhole read and
 * set that same mark for the return's posting, which calls them in its own transaction, refusal
 * first. refusalText turns the refusal into the operator's message.
 */
#include "logic/trade/whole_return.h"

#include "logic/core/ledger_books.h"

namespace {

// True when a header row of that number carries mark = 1; the header is looked up by the lines'
// number column.
bool isReturnedWhole(Database& db, const WholeReturnKind& k, const QString& source)
{
    return db.exists(QStringLiteral("select %1 from %2 where %1=? and %3=1")
                         .arg(sqlName(k.lines.t.number), sqlName(k.header), sqlName(k.mark)),
                     {source});
}

} // namespace

QString WholeReturn::refusalText() const
{
    // None and NotFound leave the switch and give '', so a missing source shows nothing.
    switch (refusal) {
    case WholeReturnRefusal::WrongKind:
        return QStringLiteral("单据") + source + QStringLiteral("不能退货，只有“") + prefix +
               QStringLiteral("”开头的单据才能退货！");
    case WholeReturnRefusal::AlreadyReturned:
        return AlreadyReturnedWholeText;
    case WholeReturnRefusal::ReturnHasLines:
        return QStringLiteral("请先保存本次的退货单据！");
    case WholeReturnRefusal::None:
    case WholeReturnRefusal::NotFound:
        break;
    }
    return {};
}

WholeReturn prepareWholeReturn(Database& db, const WholeReturnKind& k, const QString& source,
                               const QString& returnNumber, const QString& operatorName)
{
    WholeReturn out;
    // Stored before any check so refusalText can name the expected prefix even on a WrongKind
    // refusal.
    out.prefix = sqlName(k.prefix);
    out.source = source;
    out.returnNumber = returnNumber;
    // Checked before the transaction opens, so a number of the wrong kind never reaches the
    // database.
    if (!source.startsWith(out.prefix)) {
        out.refusal = WholeReturnRefusal::WrongKind;
        return out;
    }

    Transaction tx(db);
    if (isReturnedWhole(db, k, source)) {
        out.refusal = WholeReturnRefusal::AlreadyReturned;
        return out;
    }
    const LineTable& to = k.target.t;
    if (db.exists(QStringLiteral("select id from %1 where %2=? limit 1").arg(sqlName(to.table), sqlName(to.number)),
                  {returnNumber})) {
        out.refusal = WholeReturnRefusal::ReturnHasLines;
        return out;
    }
    const LineTable& from = k.lines.t;
    // The inner joins on partner, warehouse and user drop a header whose partner, warehouse or
    // handler row is gone, which then counts as NotFound.
    const QList<QVariantMap> header = db.selectRows(
        QStringLiteral("select a.*,b.%4 as partner_name,c.ck_name,d.u_name from %1 a,%2 b,jxc_ckxx c,jxc_user d "
                       "where a.%3=b.%3 and a.ck_sn=c.ck_sn and a.u_sn=d.u_sn and a.%5=?")
            .arg(sqlName(k.header), sqlName(k.partnerTable), sqlName(k.partner), sqlName(k.partnerName), sqlName(from.number)),
        {source});
    if (header.isEmpty()) {
        out.refusal = WholeReturnRefusal::NotFound;
        return out;
    }
    const QVariantMap& h = header.first();
    out.partnerSn = h.value(sqlName(k.partner)).toString();
    out.partnerName = h.value(QStringLiteral("partner_name")).toString();
    out.warehouseSn = h.value(QStringLiteral("ck_sn")).toString();
    out.warehouseName = h.value(QStringLiteral("ck_name")).toString();
    out.handlerSn = h.value(QStringLiteral("u_sn")).toString();
    out.handlerName = h.value(QStringLiteral("u_name")).toString();
    out.payable = Money::fromVariant(h.value(sqlName(k.payable)));
    out.paid = Money::fromVariant(h.value(sqlName(k.paid)));
    out.note = h.value(sqlName(k.note)).toString();

    // The sale's discount rate and discounted amount go with its lines; a source without
    // them gives the return's columns rate 1 and the amount.
    QString columns = QStringLiteral("%1,g_sn,%2,%3,%4,a_name")
                          .arg(sqlName(to.number), sqlName(to.price), sqlName(to.quantity), sqlName(to.amount));
    // The parameters fill the placeholders in order: the first ? in values gets returnNumber, the
    // second gets the operator for a_name, and the ? in where gets source; g_sn, price, quantity
    // and amount are copied column for column.
    QString values = QStringLiteral("?,g_sn,%1,%2,%3,?").arg(sqlName(from.price), sqlName(from.quantity), sqlName(from.amount));
    // Only a target with rate columns takes them; a source line without its own rate gets rate 1
    // and its amount as the discounted amount, e.g. amount 50 gives rate 1, discounted 50.
    if (k.target.rate) {
        columns += QStringLiteral(",%1,%2").arg(sqlName(k.target.rate), sqlName(k.target.discounted));
        values += k.lines.rate ? QStringLiteral(",%1,%2").arg(sqlName(k.lines.rate), sqlName(k.lines.discounted))
                               : QStringLiteral(",1,%1").arg(sqlName(from.amount));
    }
    // Ordering by id inserts the lines in entry order, so the return's ids follow the source's;
    // lineCount is the number of rows the insert reports.
    out.lineCount = db.execSqlCount(QStringLiteral("insert into %1 (%2) select %3 from %4 where %5=? order by id")
                                        .arg(sqlName(to.table), columns, values, sqlName(from.table), sqlName(from.number)),
                                    {returnNumber, textValue(operatorName), source});
    tx.commit();
    return out;
}

void refuseReturnedWhole(Database& db, const WholeReturnKind& k, const QString& source)
{
    // An empty source means the return was not prepared from a document, so there is nothing to
    // refuse.
    if (!source.isEmpty() && isReturnedWhole(db, k, source))
        throw DbError(AlreadyReturnedWholeText);
}

void markReturnedWhole(Database& db, const WholeReturnKind& k, const QString& source)
{
    // As in the refusal, an empty source leaves every header untouched.
    if (source.isEmpty())
        return;
    db.execSql(QStringLiteral("update %1 set %2=1 where %3=?").arg(sqlName(k.header), sqlName(k.mark), sqlName(k.lines.t.number)),
               {source});
}
