#include "logic/purchasing/purchase_posting.h"

#include "logic/core/books.h"
#include "logic/core/codes.h"
#include "logic/core/oplog.h"

PostingResult postPurchaseReceipt(Database& db, const PurchaseReceipt& r)
{
    Transaction tx(db);
    refuseSecondPosting(db, "jxc_jhd", "j_sn", r.number);

    const QString day = documentDayText(r.date);
    const QString month = documentMonthText(r.date);
    // The lines as the window's grid holds them, before the save adds a discount line.
    const std::vector<DocumentLine> lines = loadDocumentLines(db, PurchaseReceiptLines, r.number);

    // d: paid - payable, negative when less was paid. The choice applies only then.
    const Money d = r.paid - r.payable;
    const ShortfallChoice choice = r.paid < r.payable ? r.choice : ShortfallChoice::None;

    PostingResult out = PostingResult::forLines(r.number, lines);

    // 1. Discount line: its negative amount makes the lines add up to the paid amount.
    if (choice == ShortfallChoice::Discount) {
        db.execSql(QStringLiteral("insert into jxc_jhsp (j_sn,g_sn,a_name,jh_dj,jh_sl,jh_zje) values (?,?,?,?,0,?)"),
                   {r.number, DiscountGoodsSn, textValue(r.operatorName), d.toVariant(), d.toVariant()});
        out.discountLineAdded = true;
    }

    // 2. Header.
    Money payable = r.payable;
    Money paid = r.paid;
    Money discount;
    if (choice == ShortfallChoice::Discount) {
        payable = r.paid;
        discount = r.payable - r.paid;
    } else if (choice == ShortfallChoice::Prepayment) {
        paid = r.payable;
    }
    db.execSql(QStringLiteral("insert into jxc_jhd (j_sn,ghs_sn,ck_sn,j_jhrq,j_yfje,j_sfje,u_sn,j_note,a_name,j_sn2,"
                              "j_yhje,j_th,j_qk) values (?,?,?,?,?,?,?,?,?,?,?,0,0)"),
               {r.number, textValue(r.supplierSn), textValue(r.warehouseSn), day, payable.toVariant(),
                paid.toVariant(), textValue(r.handlerSn), textValue(r.note), textValue(r.operatorName),
                textValue(r.originalNumber), discount.toVariant()});
    out.storedDue = payable;
    out.storedPaid = paid;
    out.discount = discount;

    // 3. Cash and bank journal, on every save whatever the cash-and-bank setting.
    addJournalRow(db, {day, r.number, QStringLiteral("采购进货"), -r.paid, r.handlerName, r.supplierName, r.supplierSn,
                       r.warehouseName, r.accountName, r.note, r.operatorName});
    // 4. The paying account goes down by the paid amount.
    updateBankBalance(db, r.accountName, r.paid, QStringLiteral("cg"));

    // 5. Supplier: a write-off leaves the balance alone; otherwise an underpaid
    // receipt lowers it (owed, or prepayment used up) and an overpaid one raises it.
    addSupplierBalance(db, r.supplierSn, choice == ShortfallChoice::Discount ? Money() : d, true);

    // 6. Prepayment row: a bookkeeping row (gf_je 0) numbered with today's date.
    if (choice == ShortfallChoice::Prepayment) {
        out.prepaymentNumber = nextDocumentNumber(db, QStringLiteral("jxc_ghsfk"), QStringLiteral("gf_sn"),
                                                  QStringLiteral("GF"));
        db.execSql(QStringLiteral("insert into jxc_ghsfk (gf_sn,gf_fkrq,gf_fkfs,gf_fkje,gf_note,gl_djh,gf_je,u_sn,"
                                  "a_name,ghs_sn) values (?,?,?,?,?,?,0,?,?,?)"),
                   {out.prepaymentNumber, day, QStringLiteral("预存款支付"), d.toVariant(),
                    r.number + QStringLiteral("从预付款中支付") + (r.payable - r.paid).toString(), r.number,
                    textValue(r.handlerSn), textValue(r.operatorName), textValue(r.supplierSn)});
    }

    // 7. Day's totals: quantity of every line, the payable as stored.
    const Money quantity = sumLineQuantities(db, PurchaseReceiptLines, r.number);
    ensureDailyAnalysisRow(db, day);
    DailyTotalsDelta daily;
    daily.purchaseQuantity = quantity;
    daily.purchaseAmount = payable;
    addDailyTotals(db, day, daily);

    // 8. Month's totals: the stock value grows by the payable before any discount,
    // the purchase amount by the payable as stored.
    ensureMonthlyStockSnapshot(db, month);
    MonthlyTotalsDelta monthly;
    monthly.stockQuantity = quantity;
    monthly.stockValue = r.payable;
    monthly.purchaseQuantity = quantity;
    monthly.purchaseAmount = payable;
    addMonthlyTotals(db, month, r.warehouseSn, monthly);

    // 9. Ledger, one row per line, the discount line included; names from the
    // handler, warehouse and supplier rows.
    const std::vector<DocumentLine> ledgerLines =
        out.discountLineAdded ? loadDocumentLines(db, PurchaseReceiptLines, r.number) : lines;
    const LedgerDocument doc{QStringLiteral("cj"),        r.number,    day,
                             handlerNameOf(db, r.handlerSn), r.warehouseSn, warehouseNameOf(db, r.warehouseSn),
                             r.supplierSn,                  supplierNameOf(db, r.supplierSn)};
    for (const DocumentLine& l : ledgerLines) {
        LedgerRow row = ledgerRowForLine(doc, l, +1);
        row.profit = l.amount - l.quantity * l.presetPrice;
        addLedgerRow(db, row);
    }

    // 10. Movement by day: lines with a quantity (not the discount line).
    for (const DocumentLine& l : ledgerLines) {
        if (l.quantity > Money())
            addMovementByDay(db, {day, l.goods, l.goodsName, l.quantity, {}, {}, {}, {}, {}, r.operatorName});
    }

    // 11. Stock and goods, line by line in grid order: a second line of the same
    // goods averages with the first.
    for (const DocumentLine& l : lines) {
        receiveStockAveraged(db, r.warehouseSn, l.goods, l.quantity, l.amount, l.price);
        receiveGoodsAveraged(db, l.goods, l.quantity, l.amount, l.price, r.supplierSn);
    }

    // 12. Handler's counter, 13. log.
    countPurchase(db, r.handlerSn);
    writeLog(db, QStringLiteral("增加进货单") + r.number + QStringLiteral("，共") + QString::number(lines.size()) +
                     QStringLiteral("种商品"), r.operatorName);

    tx.commit();
    return out;
}
