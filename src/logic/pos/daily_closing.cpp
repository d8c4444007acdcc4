/*
 * Makes a daily closing (an "RJ" header in jxc_rjd with lines in jxc_rjsp) from the till's open
 * sales and returns, and builds the queries that list closings, their lines and the till lines
 * behind one line. makeDailyClosing, in one transaction, sums the open lines per sale day and
 * goods, writes lines and header, then stamps the closing number into pos_rjid of the sales-book
 * copies and the till headers. That stamp is what removes a document from openSale/openReturn and
 * hasOpenTillDocuments, and it is what dailyClosingSourceStatement searches by.
 */
#include "logic/pos/daily_closing.h"

#include "logic/core/codes.h"
#include "logic/core/ledger_books.h"

#include <map>
#include <utility>

namespace {

// The open documents of each kind (columns of the header, with its alias and dot): not
// stamped by a closing, and for sales not held.
QString openReturn(const QString& h = {})
{
    // %1 is the alias prefix, '' when unaliased. For example, "h." gives (h.pos_rjid is null or
    // h.pos_rjid=''). Returns have no held check; only sales exclude pos_note 'gd'.
    return QStringLiteral("(%1pos_rjid is null or %1pos_rjid='')").arg(h);
}

QString openSale(const QString& h = {})
{
    return openReturn(h) + QStringLiteral(" and (%1pos_note is null or %1pos_note<>'gd')").arg(h);
}

} // namespace

bool hasOpenTillDocuments(Database& db)
{
    // True when either table has at least one open document.
    return db.exists(QStringLiteral("select 1 from jxc_posxsd where ") + openSale() +
                     QStringLiteral(" union all select 1 from jxc_posthd where ") + openReturn());
}

QString nextDailyClosingNumber(Database& db)
{
    return nextDocumentNumber(db, QStringLiteral("jxc_rjd"), QStringLiteral("gl_djh"), QStringLiteral("RJ"));
}

DailyClosingResult makeDailyClosing(Database& db, const QString& number, const QString& operatorName,
                                    const QDate& today)
{
    Transaction tx(db);
    // Both refusals happen before any write.
    refuseSecondPosting(db, "jxc_rjd", "gl_djh", number);
    if (!hasOpenTillDocuments(db))
        throw ValueError(NoOpenTillDocumentsText);

    // The lines per day and goods, summed exactly; a return's line counts against its day.
    std::map<std::pair<QString, QString>, std::pair<Money, Money>> lines;
    // The key is (first 10 characters of pos_xsrq, goods code), so std::map emits lines sorted by
    // day, then goods. A return subtracts: for example, a sale of 3 for 30 and a return of 1 for
    // 10 on the same day and goods give 2 and 20.
    const auto addLines = [&](const QString& linesTable, const QString& header, const QString& open, bool isReturn) {
        const QList<QVariantMap> rows = db.selectRows(
            QStringLiteral("select substr(h.pos_xsrq,1,10) as rq,l.g_sn,l.pos_sl,l.pos_zje from ") + linesTable +
            QStringLiteral(" l join ") + header + QStringLiteral(" h on l.gl_djh=h.gl_djh where ") + open);
        for (const QVariantMap& r : rows) {
            auto& sums = lines[{r.value(QStringLiteral("rq")).toString(), r.value(QStringLiteral("g_sn")).toString()}];
            const Money quantity = Money::fromVariant(r.value(QStringLiteral("pos_sl")));
            const Money amount = Money::fromVariant(r.value(QStringLiteral("pos_zje")));
            sums.first += isReturn ? -quantity : quantity;
            sums.second += isReturn ? -amount : amount;
        }
    };
    addLines(QStringLiteral("jxc_posxssp"), QStringLiteral("jxc_posxsd"), openSale(QStringLiteral("h.")), false);
    addLines(QStringLiteral("jxc_posthsp"), QStringLiteral("jxc_posthd"), openReturn(QStringLiteral("h.")), true);

    DailyClosingResult out;
    out.number = number;
    // The header totals are summed from exactly the values written as lines.
    for (const auto& [key, sums] : lines) {
        db.execSql(QStringLiteral("insert into jxc_rjsp (gl_djh,rj_xsrq,g_sn,rj_sl,rj_je,a_name) values (?,?,?,?,?,?)"),
                   {number, key.first, key.second, sums.first.toVariant(), sums.second.toVariant(), operatorName});
        out.quantity += sums.first;
        out.amount += sums.second;
        ++out.lineCount;
    }
    // The header is dated today, whatever sale days its lines cover.
    db.execSql(QStringLiteral("insert into jxc_rjd (gl_djh,rj_rq,rj_sl,rj_je,a_name) values (?,?,?,?,?)"),
               {number, today.toString(QStringLiteral("yyyy-MM-dd")), out.quantity.toVariant(), out.amount.toVariant(),
                operatorName});

    // The sales-book copies first: they are found by the till headers, which are still open.
    db.execSql(QStringLiteral("update jxc_lsxsd set pos_rjid=? where gl_djh in (select gl_djh from jxc_posxsd where ") +
                   openSale() + QLatin1Char(')'),
               {number});
    db.execSql(QStringLiteral("update jxc_xsthd set pos_rjid=? where gl_djh in (select gl_djh from jxc_posthd where ") +
                   openReturn() + QLatin1Char(')'),
               {number});
    // The till headers are stamped last. The affected-row counts of both updates add up to the
    // number of documents closed.
    out.documents = db.execSqlCount(QStringLiteral("update jxc_posxsd set pos_rjid=? where ") + openSale(), {number});
    out.documents += db.execSqlCount(QStringLiteral("update jxc_posthd set pos_rjid=? where ") + openReturn(), {number});
    tx.commit();
    return out;
}

SqlStatement dailyClosingsStatement(const QueryCriteria& c)
{
    SqlConditions w;
    // The period filters the closing date. A key form matches when it appears in the number or the
    // operator name. The newest closings come first.
    w.period(QStringLiteral("rj_rq"), c.period).containsAny({QStringLiteral("gl_djh"), QStringLiteral("a_name")}, c.keyForms);
    return {QStringLiteral("select gl_djh,rj_rq,rj_sl,rj_je,a_name from jxc_rjd") + w.where() +
                QStringLiteral(" order by rj_rq desc,gl_djh desc"),
            w.params()};
}

SqlStatement dailyClosingLinesStatement(const QString& number)
{
    return {QStringLiteral("select a.gl_djh,a.rj_xsrq,a.g_sn,b.g_name,a.rj_sl,a.rj_je,a.a_name from jxc_rjsp a "
                           "left join jxc_goods b on a.g_sn=b.g_sn where a.gl_djh=? order by a.id"),
            {number}};
}

SqlStatement dailyClosingSourceStatement(const QString& number, const QString& goods, const QString& day)
{
    const QString part = QStringLiteral(
        "select a.gl_djh,h.pos_xsrq,h.a_name,u.u_name,a.g_sn,g.g_name,%1a.pos_sl as pos_sl,a.pos_dj,a.pos_dzl,"
        "%1a.pos_zje as pos_zje from %2 a join %3 h on a.gl_djh=h.gl_djh left join jxc_user u on h.u_sn=u.u_sn "
        "left join jxc_goods g on a.g_sn=g.g_sn where h.pos_rjid=? and a.g_sn=? and h.pos_xsrq>=? and h.pos_xsrq<=?");
    // Day bounds compare pos_xsrq as text from 00:00:00 to 23:59:59 inclusive. The four parameters
    // are repeated because each half of the union binds its own four placeholders.
    const SqlParams one{number, goods, day + QStringLiteral(" 00:00:00"), day + QStringLiteral(" 23:59:59")};
    return {QStringLiteral("select * from (") + part.arg(QString(), QStringLiteral("jxc_posxssp"), QStringLiteral("jxc_posxsd")) +
                QStringLiteral(" union all ") +
                part.arg(QStringLiteral("-"), QStringLiteral("jxc_posthsp"), QStringLiteral("jxc_posthd")) +
                QStringLiteral(") order by pos_xsrq desc,gl_djh desc"),
            one + one};
}
