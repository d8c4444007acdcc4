/*
 * Posts a customer return inside one Transaction that is committed only on the last step. It first
 * refuses a number already posted and a sale already returned whole, then loads the stored lines.
 * It writes the header with negated amounts, then moves the paying account, the journal, the
 * customer balance and the daily and monthly totals. bookCustomerReturnLines then writes the
 * ledger, movement, stock and goods rows, using its empty default branch. The whole-return mark
 * comes last.
 */
#include "logic/sales/customer_return_posting.h"

#include "logic/core/books.h"
#include "logic/core/oplog.h"
#include "logic/trade/whole_return.h"

PostingResult postCustomerReturn(Database& db, const CustomerReturn& r)
{
    Transaction tx(db);
    // Both refusals run before any write.
    refuseSecondPosting(db, "jxc_xsthd", "gl_djh", r.number);
    // A sale is returned whole once, whichever window prepared the return.
    refuseReturnedWhole(db, SaleWholeReturn, r.sourceSale);

    const QString day = documentDayText(r.date);
    const QString month = documentMonthText(r.date);
    const std::vector<DocumentLine> lines = loadDocumentLines(db, CustomerReturnLines, r.number);

    PostingResult out = PostingResult::forLines(r.number, lines);
    // The caller gets the amounts as they are stored: a due of 80 becomes -80.
    out.storedDue = -r.due;
    out.storedPaid = -r.refund;

    countSale(db, r.handlerSn);

    // Cost of the returned goods at preset purchase prices; the profit given back.
    Money quantity;
    Money cost;
    for (const DocumentLine& l : lines) {
        quantity += l.quantity;
        cost += l.quantity * l.presetPrice;
    }
    // With lines costing 2 × 30 = 60 and a due of 80, profitBack is -20: the sale's profit of 20
    // is given back.
    const Money profitBack = cost - r.due;

    db.execSql(QStringLiteral("insert into jxc_xsthd (gl_djh,kh_sn,ck_sn,th_xsrq,th_yfje,th_sfje,u_sn,th_note,a_name,"
                              "th_qk,th_lr) values (?,?,?,?,?,?,?,?,?,0,?)"),
               {r.number, textValue(r.customerSn), textValue(r.warehouseSn), day, (-r.due).toVariant(),
                (-r.refund).toVariant(), textValue(r.handlerSn), textValue(r.note), textValue(r.operatorName),
                profitBack.toVariant()});

    // "xs" adds: minus the refund lowers the paying account.
    updateBankBalance(db, r.accountName, -r.refund, QStringLiteral("xs"));
    addJournalRow(db, {day, r.number, QStringLiteral("顾客退货"), -r.refund, r.handlerName, r.customerName,
                       r.customerSn, r.warehouseName, r.accountName, r.note, r.operatorName});

    // What is not refunded stays with the customer as a credit.
    addCustomerBalance(db, r.customerSn, -(r.due - r.refund), true);

    ensureDailyAnalysisRow(db, day);
    DailyTotalsDelta daily;
    daily.salesQuantity = -quantity;
    daily.salesCost = -cost;
    daily.salesAmount = -r.due;
    // -(80 - 60) = -20, the same value as profitBack.
    daily.salesProfit = -(r.due - cost);
    addDailyTotals(db, day, daily);

    ensureMonthlyStockSnapshot(db, month);
    MonthlyTotalsDelta monthly;
    // The stock side moves up by the returned quantity and cost while the sales side moves down.
    monthly.stockQuantity = quantity;
    monthly.stockValue = cost;
    monthly.salesQuantity = -quantity;
    monthly.salesAmount = -r.due;
    monthly.salesProfit = -(r.due - cost);
    monthly.salesCost = -cost;
    addMonthlyTotals(db, month, r.warehouseSn, monthly);

    // Ledger, movement by day, stock and goods; names from the handler, warehouse and
    // customer rows, the customer in the partner columns.
    const LedgerDocument doc{QStringLiteral("xt"),        r.number,    day,
                             handlerNameOf(db, r.handlerSn), r.warehouseSn, warehouseNameOf(db, r.warehouseSn),
                             r.customerSn,                  customerNameOf(db, r.customerSn)};
    bookCustomerReturnLines(db, doc, day, lines, r.operatorName);

    writeLog(db, QStringLiteral("增加销售退货单") + r.number + QStringLiteral("，共") + QString::number(lines.size()) +
                     QStringLiteral("种商品"), r.operatorName);

    // The mark is inside the transaction, so it is committed together with the posting.
    markReturnedWhole(db, SaleWholeReturn, r.sourceSale);
    out.markedSource = r.sourceSale;

    tx.commit();
    return out;
}

// Makes three passes over the lines, in this order: ledger rows, then movement-by-day rows, then
// stock and goods.
void bookCustomerReturnLines(Database& db, const LedgerDocument& doc, const QString& day,
                             const std::vector<DocumentLine>& lines, const QString& operatorName,
                             const QString& branch)
{
    for (const DocumentLine& l : lines) {
        LedgerRow row = ledgerRowForLine(doc, l, -1);
        // The profit for one line of 2 at preset price 30 and amount 80 is 60 - 80 = -20.
        row.profit = l.quantity * l.presetPrice - l.amount;
        row.recordedQuantity = l.quantity;   // the customer return records the quantity unsigned
        row.branch = branch;
        addLedgerRow(db, row);
    }
    for (const DocumentLine& l : lines) {
        // Lines with a quantity of 0 or below get no movement row, but the stock pass still
        // handles every line.
        if (l.quantity > Money()) {
            MovementByDay byDay;
            byDay.date = day;
            byDay.goods = l.goods;
            byDay.goodsName = l.goodsName;
            byDay.returnedByCustomer = l.quantity;
            byDay.operatorName = operatorName;
            addMovementByDay(db, byDay);
        }
    }
    for (const DocumentLine& l : lines) {
        // The two quantities are passed in the reverse order of a sale's call, which passes
        // -quantity and then quantity.
        moveStock(db, doc.warehouseSn, l.goods, l.quantity, -l.quantity, l.presetPrice);
        GoodsMove goods;
        goods.goods = l.goods;
        goods.stockDelta = l.quantity;
        goods.saleCount = 1;
        moveGoods(db, goods);
    }
}
