/*
 * Settles one loan row of jxc_jhgl (jh_flag 'j') either as a return or as a conversion into a
 * sale, each inside one Transaction that is committed only after every write. Both paths first
 * reread the line with requireLine, so a row deleted since the desk showed it raises ValueError
 * before anything is written. They then call appendReturnRow, which adds an 'h' row carrying the
 * negated quantity and lowers the loan row's jh_sl by the same amount. A return then puts the
 * stock back. A conversion also writes a sale line and header, the journal, account and customer
 * balances, the totals, the ledger and the movements.
 */
#include "logic/relations/loan_settlement.h"

#include "logic/core/books.h"
#include "logic/core/codes.h"
#include "logic/core/ledger_books.h"
#include "logic/core/oplog.h"
#include "logic/core/textservice.h"
#include "logic/sales/sale_posting.h"
#include "logic/stock/stock_books.h"

namespace {

// An empty handler code is refused before the transaction opens, so nothing is written.
void requireHandler(const QString& handlerSn)
{
    if (handlerSn.isEmpty())
        throw ValueError(QStringLiteral("请选择经办人！"));
}

// The return row stores -quantity and the loan row drops by +quantity. Returning 2 of 5 out adds
// jh_sl -2 and leaves the loan at 3. A quantity above what is still out drives the loan row's
// jh_sl below zero.
void appendReturnRow(Database& db, const QString& number, const LoanLine& line, const QString& customerSn,
                     const QString& handlerSn, const QDate& date, const QString& note, Money quantity,
                     const QVariant& price, const QString& operatorName)
{
    db.execSql(QStringLiteral("insert into jxc_jhgl (kh_sn,ck_sn,u_sn,gl_djh,g_sn,jh_dj,jh_sl,jh_rq,jh_note,jh_flag,"
                              "a_name) values (?,?,?,?,?,?,?,?,?,'h',?)"),
               {textValue(customerSn), textValue(line.warehouseSn), textValue(handlerSn), number, textValue(line.goods),
                price, (-quantity).toVariant(), documentDayText(date), textValue(note), textValue(operatorName)});
    // round(...,4) keeps the stored quantity at four decimals, and ifnull treats a null jh_sl as
    // 0.
    db.execSql(QStringLiteral("update jxc_jhgl set jh_sl=round(ifnull(jh_sl,0)-?,4) where id=?"),
               {quantity.toVariant(), line.id});
}

LoanLine requireLine(Database& db, qint64 id)
{
    const LoanLine line = loadLoanLine(db, id);
    // loadLoanLine signals a missing or non-'j' row with id 0.
    if (line.id == 0)
        throw ValueError(QStringLiteral("该借货记录已不存在！"));
    return line;
}

// The shown sale number when no header and no line lie under it, else the next number of its
// day that holds neither: a line left under a number by an unfinished sale never joins the
// conversion's sale.
QString freeSaleNumber(Database& db, QString number)
{
    // Loops until a free number is found, moving one counter step at a time.
    for (;;) {
        const bool used =
            db.exists(QStringLiteral("select 1 from jxc_lsxsd where gl_djh=?"), {number}) ||
            db.exists(QStringLiteral("select 1 from jxc_lsxssp where gl_djh=?"), {number});
        if (!used)
            return number;
        bool ok = false;
        // A 14-character number is read as an 8-character prefix plus a 6-digit counter. Anything
        // else is refused as invalid rather than incremented.
        const int counter = number.right(6).toInt(&ok);
        if (!ok || number.size() != 14)
            throw ValueError(QStringLiteral("单据号") + number + QStringLiteral("无效，不能保存！"));
        // The counter may not pass 99999, so a counter already at 99999 raises CodeExhaustedError.
        if (counter + 1 > 99999)
            throw CodeExhaustedError(QStringLiteral("当天的单据号已经用完，不能再增加新的单据！"));
        // The counter is rebuilt zero-padded to six digits. For example, a counter of 000041 that
        // is taken becomes 000042 under the same prefix.
        number = number.left(8) + QStringLiteral("%1").arg(counter + 1, 6, 10, QLatin1Char('0'));
    }
}

} // namespace

LoanLine loadLoanLine(Database& db, qint64 id)
{
    // The left joins keep the row even when its goods, customer or warehouse record is gone; the
    // names and prices then read empty. Only loan rows ('j') qualify, so a return row's id yields
    // an empty line.
    const QVariantList r = db.queryRow(
        QStringLiteral("select a.id,a.gl_djh,a.kh_sn,c.kh_name,a.ck_sn,d.ck_name,a.g_sn,b.g_name,a.jh_rq,a.jh_sl,"
                       "b.g_sj,b.g_jj from jxc_jhgl a left join jxc_goods b on a.g_sn=b.g_sn left join jxc_khxx c "
                       "on a.kh_sn=c.kh_sn left join jxc_ckxx d on a.ck_sn=d.ck_sn where a.id=? and a.jh_flag='j'"),
        {id});
    LoanLine l;
    // No row found: the default line with id 0 is returned.
    if (r.isEmpty())
        return l;
    l.id = r.at(0).toLongLong();
    l.loanNumber = r.at(1).toString();
    l.customerSn = r.at(2).toString();
    l.customerName = r.at(3).toString();
    l.warehouseSn = r.at(4).toString();
    l.warehouseName = r.at(5).toString();
    l.goods = r.at(6).toString();
    l.goodsName = r.at(7).toString();
    l.date = r.at(8).toString();
    l.outstanding = Money::fromVariant(r.at(9));
    l.salePrice = Money::fromVariant(r.at(10));
    l.presetPrice = Money::fromVariant(r.at(11));
    return l;
}

void postLoanReturn(Database& db, const LoanReturn& r)
{
    // A zero quantity is refused before the handler check, so it is the first message shown.
    if (r.quantity == Money())
        throw ValueError(QStringLiteral("数量不能为0，重新输入！"));
    requireHandler(r.handlerSn);
    Transaction tx(db);
    // The goods go back where the loan took them from.
    const LoanLine line = requireLine(db, r.lineId);
    appendReturnRow(db, r.number, line, r.customerSn, r.handlerSn, r.date,
                    sanitizeTextKeepOperators(r.note.trimmed()), r.quantity, QVariant(), r.operatorName);
    moveGoodsStock(db, line.goods, r.quantity);
    // Only an existing stock row of that goods and warehouse is raised; when none exists, this
    // update changes nothing.
    db.execSql(QStringLiteral("update jxc_kcsp set kc_sl=round(ifnull(kc_sl,0)+?,4) where g_sn=? and ck_sn=?"),
               {r.quantity.toVariant(), line.goods, line.warehouseSn});
    writeLog(db, QStringLiteral("增加还货单") + r.number + QStringLiteral("，共1种商品"), r.operatorName);
    tx.commit();
}

LoanConversionResult postLoanConversion(Database& db, const LoanConversion& c)
{
    requireHandler(c.handlerSn);
    Transaction tx(db);
    const LoanLine line = requireLine(db, c.lineId);
    // The whole quantity still out is converted; the user cannot choose a part of it.
    const Money q = line.outstanding;
    // A conversion sells the whole quantity still out; with none left there is nothing to sell.
    if (q <= Money())
        throw ValueError(QStringLiteral("该借货商品已没有未还数量，不能转销售！"));

    LoanConversionResult out;
    out.quantity = q;
    // For example, 3 still out at a price of 12.50 gives a due of 37.50.
    out.due = q * c.price;
    out.returnNumber = nextDocumentNumber(db, QStringLiteral("jxc_jhgl"), QStringLiteral("gl_djh"),
                                          QStringLiteral("HH"));
    // The shown number can move forward here, so callers must use out.saleNumber and not
    // c.saleNumber.
    out.saleNumber = freeSaleNumber(db, c.saleNumber);
    const QString n = out.saleNumber;
    const QString day = documentDayText(c.date);
    const QString note = c.note.trimmed();

    // Passing q settles the loan row to exactly 0 still out.
    appendReturnRow(db, out.returnNumber, line, c.customerSn, c.handlerSn, c.date,
                    sanitizeTextKeepOperators(note) + QStringLiteral("还货：借货转销售"), q, c.price.toVariant(),
                    c.operatorName);

    db.execSql(QStringLiteral("insert into jxc_lsxssp (gl_djh,g_sn,a_name,ls_dzl,ls_dj,ls_sl,ls_zje,ls_zhje) "
                              "values (?,?,?,1,?,?,?,?)"),
               {n, textValue(line.goods), textValue(c.operatorName), c.price.toVariant(), q.toVariant(),
                out.due.toVariant(), out.due.toVariant()});
    // The new sale line's id is kept so that the ledger steps below book only this line.
    const qint64 saleLineId = db.lastInsertId();
    db.execSql(QStringLiteral("insert into jxc_lsxsd (gl_djh,a_name,kh_sn,ck_sn,u_sn,ls_xsrq,ls_yfje,ls_sfje,ls_note,"
                              "gl_djh2,ls_yhje,ls_th,ls_qk) values (?,?,?,?,?,?,?,?,?,?,0,0,0)"),
               {n, textValue(c.operatorName), textValue(c.customerSn), textValue(line.warehouseSn),
                textValue(c.handlerSn), day, out.due.toVariant(), c.paid.toVariant(),
                note + QStringLiteral("销售：借货转销售"), textValue(line.loanNumber)});

    const QString handlerName = handlerNameOf(db, c.handlerSn);
    const QString customerName = customerNameOf(db, c.customerSn);
    addJournalRow(db, {day, n, QStringLiteral("商品销售"), c.paid, handlerName, customerName, c.customerSn,
                       line.warehouseName, c.accountName, c.note, c.operatorName});
    updateBankBalance(db, c.accountName, c.paid, QStringLiteral("xs"));
    // The customer's balance grows by what is left unpaid: a due of 37.50 with 30 paid adds 7.50.
    addCustomerBalance(db, c.customerSn, out.due - c.paid, true);

    // The cost of the goods sold is the loan warehouse's moving-average cost now.
    const Money unitCost = warehouseStockCost(db, line.warehouseSn, line.goods).value_or(Money());
    addSaleTotals(db, day, line.warehouseSn, q, q * unitCost, out.due);

    // The ledger and the movement by day of the conversion's own line.
    std::vector<DocumentLine> lines;
    // The number is free when chosen, so this filter normally keeps exactly the one inserted line.
    for (const DocumentLine& l : loadDocumentLines(db, SaleLines, n))
        if (l.id == saleLineId)
            lines.push_back(l);
    const LedgerDocument doc{QStringLiteral("xs"), n, day, handlerName, line.warehouseSn,
                             warehouseNameOf(db, line.warehouseSn), c.customerSn, customerName};
    for (const DocumentLine& l : lines) {
        LedgerRow row = ledgerRowForLine(doc, l, +1);
        // Profit is measured against the line's preset price. An amount of 37.50 for 3 units at a
        // preset price of 10 gives a profit of 7.50.
        row.profit = l.amount - l.quantity * l.presetPrice;
        addLedgerRow(db, row);
    }
    addSaleMovements(db, day, lines, c.operatorName);

    // Only the sold quantity kc_xssl rises; kc_sl was already lowered when the goods were lent.
    db.execSql(QStringLiteral("update jxc_kcsp set kc_xssl=round(ifnull(kc_xssl,0)+?,4) where ck_sn=? and g_sn=?"),
               {q.toVariant(), line.warehouseSn, line.goods});
    GoodsMove goods;
    goods.goods = line.goods;
    goods.saleCount = 1;
    moveGoods(db, goods);

    writeLog(db, QStringLiteral("借货转销售") + n + QStringLiteral("，共1种商品"), c.operatorName);
    tx.commit();
    return out;
}
