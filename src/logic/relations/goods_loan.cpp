/*
 * Turns an operator's picks into pending loan lines and posts a loan. Pending lines are jxc_jhgl
 * rows with jh_flag 'j' and no customer; the customer only appears at posting. postGoodsLoan first
 * checks that the number has lines, that a customer was chosen and that no line already has one.
 * It then stamps the header fields onto every line and lowers both stock books per line, all in
 * one transaction.
 */
#include "logic/relations/goods_loan.h"

#include "logic/core/oplog.h"
#include "logic/core/textservice.h"
#include "logic/stock/stock_books.h"

int copyPicksToLoan(Database& db, const QString& number, const QString& operatorName, const QDate& day)
{
    Transaction tx(db);
    // The lines get jh_flag 'j' but no kh_sn. Ordering by the picks' id keeps the operator's pick
    // order in the new line ids.
    const int n = db.execSqlCount(
        QStringLiteral("insert into jxc_jhgl (gl_djh,jh_sl,jh_rq,jh_flag,g_sn,a_name) "
                       "select ?,ts_sl,?,'j',g_sn,a_name from jxc_tempspxf where a_name=? and ") +
            stockPickRows(StockPickKind::Loan) + QStringLiteral(" order by id"),
        {number, documentDayText(day), textValue(operatorName)});
    // The picks are emptied before the commit, so the new lines and the empty pick list take
    // effect together.
    clearOperatorPickList(db, operatorName);
    tx.commit();
    return n;
}

void setLoanLineQuantity(Database& db, qint64 lineId, Money quantity)
{
    // This has no check on flag or loan state: it writes to any line id, posted or not.
    db.execSql(QStringLiteral("update jxc_jhgl set jh_sl=? where id=?"), {quantity.toVariant(), lineId});
}

Money loanLineQuantity(Database& db, qint64 lineId)
{
    return Money::fromVariant(db.queryValue(QStringLiteral("select jh_sl from jxc_jhgl where id=?"), {lineId}));
}

PostingResult postGoodsLoan(Database& db, const GoodsLoan& loan)
{
    Transaction tx(db);
    // The left join keeps a line whose goods row is missing. Its g_jj is then null.
    const QList<QVariantMap> lines = db.selectRows(
        QStringLiteral("select a.id,a.g_sn,a.jh_sl,a.kh_sn,b.g_jj from jxc_jhgl a left join jxc_goods b "
                       "on a.g_sn=b.g_sn where a.gl_djh=? and a.jh_flag='j' order by a.id"),
        {loan.number});
    if (lines.isEmpty())
        throw ValueError(QStringLiteral("还没有添加商品信息，不能保存！"));
    // Lines without a customer would be a loan no list shows.
    if (loan.customerSn.isEmpty())
        throw ValueError(QStringLiteral("请选择客户！"));
    for (const QVariantMap& l : lines) {
        // One line that already has a customer marks the whole number as saved, because posting
        // writes kh_sn on every line.
        if (!l.value(QStringLiteral("kh_sn")).toString().isEmpty())
            throw ValueError(QStringLiteral("借货单") + loan.number + QStringLiteral("已经保存，不能再次保存！"));
    }

    db.execSql(QStringLiteral("update jxc_jhgl set kh_sn=?,ck_sn=?,u_sn=?,jh_note=?,jh_rq=? "
                              "where gl_djh=? and jh_flag='j'"),
               {textValue(loan.customerSn), textValue(loan.warehouseSn), textValue(loan.handlerSn),
                textValue(sanitizeTextKeepOperators(loan.note.trimmed())), documentDayText(loan.date), loan.number});

    PostingResult out;
    out.number = loan.number;
    for (const QVariantMap& l : lines) {
        const QString goods = l.value(QStringLiteral("g_sn")).toString();
        const Money q = Money::fromVariant(l.value(QStringLiteral("jh_sl")));
        moveGoodsStock(db, goods, -q);
        // No stock check: a loan may take the warehouse below zero.
        moveWarehouseStock(db, loan.warehouseSn, goods, -q, Money::fromVariant(l.value(QStringLiteral("g_jj"))));
        // Goods are added per line, so a goods item on two lines appears twice. The log's count is
        // the line count, not a count of distinct goods.
        out.goods << goods;
    }
    out.lineCount = int(lines.size());

    writeLog(db, QStringLiteral("增加借货单") + loan.number + QStringLiteral("，共") + QString::number(lines.size()) +
                     QStringLiteral("种商品"),
             loan.operatorName);
    tx.commit();
    return out;
}
