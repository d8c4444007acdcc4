#include "logic/sales/sale_posting.h"

#include "logic/core/books.h"
#include "logic/core/codes.h"
#include "logic/core/oplog.h"

PostingResult postSale(Database& db, const Sale& s)
{
    Transaction tx(db);
    refuseSecondPosting(db, "jxc_lsxsd", "gl_djh", s.number);

    const QString day = documentDayText(s.date);
    // The lines as the window's grid holds them, before the save adds a discount line.
    const std::vector<DocumentLine> lines = loadDocumentLines(db, SaleLines, s.number);

    // d: receivable - received, positive when the customer paid less. The choice
    // applies only then.
    const Money d = s.receivable - s.received;
    const ShortfallChoice choice = d > Money() ? s.choice : ShortfallChoice::None;

    PostingResult out = PostingResult::forLines(s.number, lines);

    countSale(db, s.handlerSn);

    if (choice == ShortfallChoice::Discount) {
        db.execSql(QStringLiteral("insert into jxc_lsxssp (gl_djh,g_sn,a_name,ls_dj,ls_sl,ls_zje,ls_dzl,ls_zhje) "
                                  "values (?,?,?,?,0,?,1,?)"),
                   {s.number, DiscountGoodsSn, textValue(s.operatorName), (-d).toVariant(), (-d).toVariant(),
                    (-d).toVariant()});
        out.discountLineAdded = true;
    }

    updateBankBalance(db, s.accountName, s.received, QStringLiteral("xs"));

    const QString repayment = choice == ShortfallChoice::Owed ? documentDayText(s.repaymentDate) : QString();

    // Cost at the preset purchase prices; the header's profit uses the receivable
    // before any discount.
    Money quantity;
    Money cost;
    for (const DocumentLine& l : lines) {
        quantity += l.quantity;
        cost += l.quantity * l.presetPrice;
    }
    const Money profit = s.receivable - cost;

    Money receivable = s.receivable;
    Money received = s.received;
    Money discount;
    if (choice == ShortfallChoice::Prepayment) {
        received = s.receivable;
    } else if (choice == ShortfallChoice::Discount) {
        receivable = s.received;
        discount = d;
    }
    db.execSql(QStringLiteral("insert into jxc_lsxsd (gl_djh,kh_sn,ck_sn,ls_xsrq,ls_yfje,ls_sfje,u_sn,ls_note,a_name,"
                              "gl_djh2,ls_yhje,ls_th,ls_qk,ls_ckrq,ls_lr) values (?,?,?,?,?,?,?,?,?,?,?,0,0,?,?)"),
               {s.number, textValue(s.customerSn), textValue(s.warehouseSn), day, receivable.toVariant(),
                received.toVariant(), textValue(s.handlerSn), textValue(s.note), textValue(s.operatorName),
                textValue(s.originalNumber), discount.toVariant(), textValue(repayment), profit.toVariant()});
    out.storedDue = receivable;
    out.storedPaid = received;
    out.discount = discount;

    addJournalRow(db, {day, s.number, QStringLiteral("商品销售"), s.received, s.handlerName, s.customerName,
                       s.customerSn, s.warehouseName, s.accountName, s.note, s.operatorName});

    // The balance rises by a shortfall and falls by an overpayment (the customer's
    // credit); a write-off leaves it alone.
    addCustomerBalance(db, s.customerSn, choice == ShortfallChoice::Discount ? Money() : d, true);

    if (choice == ShortfallChoice::Prepayment) {
        out.prepaymentNumber =
            nextDocumentNumber(db, QStringLiteral("jxc_khfk"), QStringLiteral("kf_sn"), QStringLiteral("KF"));
        db.execSql(QStringLiteral("insert into jxc_khfk (kf_sn,kf_fkrq,kf_fkfs,kf_fkje,kf_note,gl_djh,kf_je,u_sn,"
                                  "a_name,kh_sn) values (?,?,?,?,?,?,0,?,?,?)"),
                   {out.prepaymentNumber, day, QStringLiteral("预存款支付"), (-d).toVariant(),
                    s.number + QStringLiteral("从预付款中支付") + d.toString(), s.number, textValue(s.handlerSn),
                    textValue(s.operatorName), textValue(s.customerSn)});
    }

    // Totals: the sales amount as stored (after a discount), cost and quantity of
    // the goods lines (the discount line has quantity 0).
    addSaleTotals(db, day, s.warehouseSn, quantity, cost, receivable);

    // Ledger, one row per line, the discount line included; names from the handler,
    // warehouse and customer rows, the customer in the partner columns.
    const std::vector<DocumentLine> ledgerLines =
        out.discountLineAdded ? loadDocumentLines(db, SaleLines, s.number) : lines;
    const LedgerDocument doc{QStringLiteral("xs"),        s.number,    day,
                             handlerNameOf(db, s.handlerSn), s.warehouseSn, warehouseNameOf(db, s.warehouseSn),
                             s.customerSn,                  customerNameOf(db, s.customerSn)};
    for (const DocumentLine& l : ledgerLines) {
        LedgerRow row = ledgerRowForLine(doc, l, +1);
        row.profit = l.amount - l.quantity * l.presetPrice;
        addLedgerRow(db, row);
    }
    addSaleMovements(db, day, ledgerLines, s.operatorName);

    // Stock and goods; a goods without a stock row here gets one with the negative
    // quantity at its preset purchase price. No cost changes.
    for (const DocumentLine& l : lines) {
        moveStock(db, s.warehouseSn, l.goods, -l.quantity, l.quantity, l.presetPrice);
        GoodsMove goods;
        goods.goods = l.goods;
        goods.stockDelta = -l.quantity;
        goods.saleCount = 1;
        moveGoods(db, goods);
    }

    writeLog(db, QStringLiteral("增加销售单") + s.number + QStringLiteral("，共") + QString::number(lines.size()) +
                     QStringLiteral("种商品"), s.operatorName);

    tx.commit();
    return out;
}

void addSaleTotals(Database& db, const QString& day, const QString& warehouseSn, Money quantity, Money cost,
                   Money amount)
{
    ensureDailyAnalysisRow(db, day);
    DailyTotalsDelta daily;
    daily.salesQuantity = quantity;
    daily.salesCost = cost;
    daily.salesAmount = amount;
    daily.salesProfit = amount - cost;
    addDailyTotals(db, day, daily);

    const QString month = day.left(7);
    ensureMonthlyStockSnapshot(db, month);
    MonthlyTotalsDelta monthly;
    monthly.stockQuantity = -quantity;
    monthly.stockValue = -cost;
    monthly.salesQuantity = quantity;
    monthly.salesAmount = amount;
    monthly.salesProfit = amount - cost;
    monthly.salesCost = cost;
    addMonthlyTotals(db, month, warehouseSn, monthly);
}

void addSaleMovements(Database& db, const QString& day, const std::vector<DocumentLine>& lines,
                      const QString& operatorName)
{
    for (const DocumentLine& l : lines) {
        if (l.quantity > Money()) {
            MovementByDay byDay;
            byDay.date = day;
            byDay.goods = l.goods;
            byDay.goodsName = l.goodsName;
            byDay.sold = l.quantity;
            byDay.operatorName = operatorName;
            addMovementByDay(db, byDay);
        }
    }
}
