#include "logic/purchasing/purchase_return_posting.h"

#include "logic/core/books.h"
#include "logic/core/oplog.h"
#include "logic/trade/whole_return.h"

PostingResult postPurchaseReturn(Database& db, const PurchaseReturn& r)
{
    Transaction tx(db);
    refuseSecondPosting(db, "jxc_thd", "gl_djh", r.number);
    // A receipt is returned whole once, whichever window prepared the return.
    refuseReturnedWhole(db, ReceiptWholeReturn, r.sourceReceipt);

    const QString day = documentDayText(r.date);
    const QString month = documentMonthText(r.date);
    const std::vector<DocumentLine> lines = loadDocumentLines(db, PurchaseReturnLines, r.number);

    PostingResult out = PostingResult::forLines(r.number, lines);
    out.storedDue = -r.due;
    out.storedPaid = -r.refund;

    countPurchase(db, r.handlerSn);

    db.execSql(QStringLiteral("insert into jxc_thd (gl_djh,ghs_sn,ck_sn,th_thrq,th_yfje,th_sfje,u_sn,th_note,a_name,"
                              "th_qk) values (?,?,?,?,?,?,?,?,?,0)"),
               {r.number, textValue(r.supplierSn), textValue(r.warehouseSn), day, (-r.due).toVariant(),
                (-r.refund).toVariant(), textValue(r.handlerSn), textValue(r.note), textValue(r.operatorName)});

    // "cg" subtracts: minus the refund raises the receiving account.
    updateBankBalance(db, r.accountName, -r.refund, QStringLiteral("cg"));
    addJournalRow(db, {day, r.number, QStringLiteral("采购退货"), r.refund, r.handlerName, r.supplierName, r.supplierSn,
                       r.warehouseName, r.accountName, r.note, r.operatorName});

    // What is not refunded stays in the supplier's balance in our favour.
    addSupplierBalance(db, r.supplierSn, r.due - r.refund, true);

    // The day's and month's purchase amounts fall by the refund; the stock value by
    // the amount due.
    const Money quantity = sumLineQuantities(db, PurchaseReturnLines, r.number);
    ensureDailyAnalysisRow(db, day);
    DailyTotalsDelta daily;
    daily.purchaseQuantity = -quantity;
    daily.purchaseAmount = -r.refund;
    addDailyTotals(db, day, daily);

    ensureMonthlyStockSnapshot(db, month);
    MonthlyTotalsDelta monthly;
    monthly.stockQuantity = -quantity;
    monthly.stockValue = -r.due;
    monthly.purchaseQuantity = -quantity;
    monthly.purchaseAmount = -r.refund;
    addMonthlyTotals(db, month, r.warehouseSn, monthly);

    // The names are the ones the window shows, the supplier as typed in its box.
    const LedgerDocument doc{QStringLiteral("ct"), r.number,        day,        r.handlerName,
                             r.warehouseSn,        r.warehouseName, r.supplierSn, r.supplierName.trimmed()};
    for (const DocumentLine& l : lines) {
        // A goods without a stock row here gets one with the negative quantity (a
        // whole number) at the return price; an existing row keeps its cost.
        moveStock(db, r.warehouseSn, l.goods, -l.quantity, Money(), l.price, (-l.quantity).rounded(0));

        GoodsMove goods;
        goods.goods = l.goods;
        goods.stockDelta = -l.quantity;
        goods.purchaseCount = 1;
        goods.lastPurchasePrice = l.price;
        goods.supplierSn = r.supplierSn;
        moveGoods(db, goods);

        LedgerRow row = ledgerRowForLine(doc, l, -1);
        row.operatorName = r.operatorName;
        addLedgerRow(db, row);

        MovementByDay byDay;
        byDay.date = day;
        byDay.goods = l.goods;
        byDay.goodsName = l.goodsName;
        byDay.returnedToSupplier = l.quantity;
        byDay.operatorName = r.operatorName;
        addMovementByDay(db, byDay);
    }

    writeLog(db, QStringLiteral("增加采购退货单") + r.number + QStringLiteral("，共") + QString::number(lines.size()) +
                     QStringLiteral("种商品"), r.operatorName);

    markReturnedWhole(db, ReceiptWholeReturn, r.sourceReceipt);
    out.markedSource = r.sourceReceipt;

    tx.commit();
    return out;
}
