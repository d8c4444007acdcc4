/*
 * Gives the posting routines their shared ledger reads and writes: a document's lines, daily and
 * monthly totals, stock rows per warehouse and goods, goods stock and average cost, partner
 * balances, the goods ledger and the cash journal. Each routine that writes first calls
 * requireTransaction, so the caller must already hold an open transaction. Updates add deltas over
 * ifnull and round to four decimals. Receipts recompute cost through weightedAverageCost. Table
 * and column names are spliced into the SQL text while values are bound.
 */
#include "logic/core/ledger_books.h"

namespace {

QVariant money(Money m)
{
    return m.toVariant();
}

// Divides rounding halves away from zero.
qint64 divideRounded(__int128 num, __int128 den)
{
    // Moving the sign onto the numerator keeps the remainder test against a positive divisor.
    if (den < 0) {
        num = -num;
        den = -den;
    }
    const __int128 q = num / den;
    const __int128 r = num % den;
    // Division truncates toward zero, so a remainder of at least half moves one step further out:
    // 7/2 is 3 r 1 and 1*2 >= 2 gives 4; -7/2 is -3 r -1 and gives -4.
    if ((r < 0 ? -r : r) * 2 >= den)
        return qint64(num < 0 ? q - 1 : q + 1);
    return qint64(q);
}

QString nameOf(Database& db, const QString& sql, const QString& code)
{
    return db.queryScalar(sql, {code});
}

} // namespace

void requireTransaction(Database& db, const char* routine)
{
    // A depth of zero or below means no transaction is open; the routine's name goes into the
    // message.
    if (db.transactionDepth() <= 0)
        throw DbError(QStringLiteral("%1 must run inside the posting's transaction").arg(QLatin1String(routine)));
}

// ---------------------------------------------------------------------------

std::vector<DocumentLine> loadDocumentLines(Database& db, const LineTable& lines, const QString& number)
{
    // The inner join drops any line whose goods number has no jxc_goods row. The r.at() indexes
    // below follow this select list, and rows come in line id order.
    const QString sql = QStringLiteral("select b.id,b.g_sn,b.%2,b.%3,b.%4,b.a_name,a.g_name,a.g_jm,a.dw_name,"
                                       "a.gg_name,a.color_name,a.g_jj from jxc_goods a,%1 b "
                                       "where a.g_sn=b.g_sn and b.%5=? order by b.id")
                            .arg(QLatin1String(lines.table), QLatin1String(lines.price),
                                 QLatin1String(lines.quantity), QLatin1String(lines.amount),
                                 QLatin1String(lines.number));
    const QList<QVariantList> rows = db.queryRows(sql, {number});
    std::vector<DocumentLine> out;
    out.reserve(size_t(rows.size()));
    for (const QVariantList& r : rows) {
        DocumentLine l;
        l.id = r.at(0).toLongLong();
        l.goods = r.at(1).toString();
        l.price = Money::fromVariant(r.at(2));
        l.quantity = Money::fromVariant(r.at(3));
        l.amount = Money::fromVariant(r.at(4));
        l.operatorName = r.at(5).toString();
        l.goodsName = r.at(6).toString();
        l.shortCode = r.at(7).toString();
        l.unit = r.at(8).toString();
        l.performer = r.at(9).toString();
        l.director = r.at(10).toString();
        l.presetPrice = Money::fromVariant(r.at(11));
        out.push_back(l);
    }
    return out;
}

// SQLite's total() gives 0.0 rather than null when no line matches, so an unknown number sums to
// zero.
Money sumLineQuantities(Database& db, const LineTable& lines, const QString& number)
{
    // Each quantity has four decimals at most: the sum read back to four decimals is exact.
    return Money::fromVariant(db.queryValue(QStringLiteral("select total(%2) from %1 where %3=?")
                                                .arg(QLatin1String(lines.table), QLatin1String(lines.quantity),
                                                     QLatin1String(lines.number)),
                                            {number}));
}

// ---------------------------------------------------------------------------

void addDailyTotals(Database& db, const QString& day, const DailyTotalsDelta& d)
{
    requireTransaction(db, "addDailyTotals");
    // Only adds to an existing row for the day; when there is none, nothing is written and no
    // error is raised.
    db.execSql(QStringLiteral("update jxc_tempyyfx set yy_cgsl=round(ifnull(yy_cgsl,0)+?,4),"
                              "yy_cgje=round(ifnull(yy_cgje,0)+?,4),yy_xssl=round(ifnull(yy_xssl,0)+?,4),"
                              "yy_xsje=round(ifnull(yy_xsje,0)+?,4),yy_xscb=round(ifnull(yy_xscb,0)+?,4),"
                              "yy_xslr=round(ifnull(yy_xslr,0)+?,4) where yy_rq=?"),
               {money(d.purchaseQuantity), money(d.purchaseAmount), money(d.salesQuantity), money(d.salesAmount),
                money(d.salesCost), money(d.salesProfit), day});
}

void addMonthlyTotals(Database& db, const QString& month, const QString& warehouseSn, const MonthlyTotalsDelta& d)
{
    requireTransaction(db, "addMonthlyTotals");
    // Keyed by month and warehouse; the bound values follow the SET list, where js_xslr (profit)
    // comes before js_xscb (cost).
    db.execSql(QStringLiteral("update jxc_kcjs set js_sl=round(ifnull(js_sl,0)+?,4),"
                              "js_zje=round(ifnull(js_zje,0)+?,4),js_xssl=round(ifnull(js_xssl,0)+?,4),"
                              "js_xsje=round(ifnull(js_xsje,0)+?,4),js_cgsl=round(ifnull(js_cgsl,0)+?,4),"
                              "js_cgje=round(ifnull(js_cgje,0)+?,4),js_xslr=round(ifnull(js_xslr,0)+?,4),"
                              "js_xscb=round(ifnull(js_xscb,0)+?,4) where js_rq=? and ck_sn=?"),
               {money(d.stockQuantity), money(d.stockValue), money(d.salesQuantity), money(d.salesAmount),
                money(d.purchaseQuantity), money(d.purchaseAmount), money(d.salesProfit), money(d.salesCost), month,
                warehouseSn});
}

// ---------------------------------------------------------------------------

LedgerRow ledgerRowForLine(const LedgerDocument& doc, const DocumentLine& line, int sign)
{
    // A negative sign flips quantity and amount, and recordedQuantity copies the signed quantity
    // while price stays as on the line; profit, branch and stockFigure are not set here.
    LedgerRow row;
    row.kind = doc.kind;
    row.documentNumber = doc.number;
    row.date = doc.day;
    row.goods = line.goods;
    row.goodsName = line.goodsName;
    row.shortCode = line.shortCode;
    row.unit = line.unit;
    row.price = line.price;
    row.quantity = sign < 0 ? -line.quantity : line.quantity;
    row.amount = sign < 0 ? -line.amount : line.amount;
    row.recordedQuantity = row.quantity;
    row.handlerName = doc.handlerName;
    row.operatorName = line.operatorName;
    row.warehouseSn = doc.warehouseSn;
    row.warehouseName = doc.warehouseName;
    row.partnerSn = doc.partnerSn;
    row.partnerName = doc.partnerName;
    row.performer = line.performer;
    row.director = line.director;
    return row;
}

void addLedgerRow(Database& db, const LedgerRow& r)
{
    requireTransaction(db, "addLedgerRow");
    // Twenty-two values bound in column order; for example, gl_sysl takes recordedQuantity and
    // gl_dqkc takes stockFigure.
    db.execSql(QStringLiteral("insert into jxc_goodslist (gl_flag,gl_djh,gl_kdrq,g_sn,g_name,g_jm,dw_name,gl_dj,"
                              "gl_sl,gl_zje,gl_lr,u_name,a_name,ck_sn,ck_name,ghs_sn,ghs_name,gg_name,color_name,"
                              "gl_sysl,gl_fdmc,gl_dqkc) values (?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?)"),
               {textValue(r.kind), textValue(r.documentNumber), textValue(r.date), textValue(r.goods),
                textValue(r.goodsName), textValue(r.shortCode), textValue(r.unit), money(r.price), money(r.quantity),
                money(r.amount), money(r.profit), textValue(r.handlerName), textValue(r.operatorName),
                textValue(r.warehouseSn), textValue(r.warehouseName), textValue(r.partnerSn), textValue(r.partnerName),
                textValue(r.performer), textValue(r.director), money(r.recordedQuantity), textValue(r.branch),
                money(r.stockFigure)});
}

void addMovementByDay(Database& db, const MovementByDay& r)
{
    requireTransaction(db, "addMovementByDay");
    db.execSql(QStringLiteral("insert into jxc_tempspbd (t_rq,g_sn,g_name,t_cg,t_ct,t_cj,t_xs,t_xt,t_xj,a_name) "
                              "values (?,?,?,?,?,?,?,?,?,?)"),
               {textValue(r.date), textValue(r.goods), textValue(r.goodsName), money(r.received),
                money(r.returnedToSupplier), money(r.cj), money(r.sold), money(r.returnedByCustomer), money(r.xj),
                textValue(r.operatorName)});
}

// ---------------------------------------------------------------------------

std::optional<StockRow> findStockRow(Database& db, const QString& warehouseSn, const QString& goodsSn)
{
    // No matching row gives nullopt, which tells callers to insert; limit 1 takes one row if the
    // pair is stored twice.
    const QVariantList row = db.queryRow(
        QStringLiteral("select kc_sl,kc_cbj,kc_xssl from jxc_kcsp where ck_sn=? and g_sn=? limit 1"),
        {warehouseSn, goodsSn});
    if (row.isEmpty())
        return std::nullopt;
    return StockRow{Money::fromVariant(row.at(0)), Money::fromVariant(row.at(1)), Money::fromVariant(row.at(2))};
}

// Averages the old stock at its old cost with the received amount, rounded to cents. For example,
// 10 units at 2.00 plus 5 units costing 12.50: (2000000000 + 1250000000 + 5*150000) / (100*150000)
// = 216.72, which rounds to 217 cents, so 2.17.
Money weightedAverageCost(Money oldQuantity, Money oldCost, Money amount, Money quantity, Money price)
{
    // Values in ten-thousandths: old value and amount in 1e-8, quantities in 1e-4.
    const __int128 value = __int128(oldQuantity.raw()) * oldCost.raw() + __int128(amount.raw()) * Money::Scale;
    const __int128 total = __int128(oldQuantity.raw()) + quantity.raw();
    // A zero total (an empty row receiving nothing, or -5 in stock receiving 5) returns the given
    // price instead of dividing by zero.
    if (total == 0)
        return price;
    // (value / total) is the cost in 1e-4; plus 0.0005 is plus 5 of those; in cents
    // that is (value + 5 * total) / (100 * total).
    const qint64 cents = divideRounded(value + 5 * total, 100 * total);
    // Multiplying by 100 turns cents back into four-decimal raw units, so the last two places are
    // always zero.
    return Money::fromRaw(cents * 100);
}

StockRow receiveStockAveraged(Database& db, const QString& warehouseSn, const QString& goodsSn, Money quantity,
                              Money amount, Money price)
{
    requireTransaction(db, "receiveStockAveraged");
    const std::optional<StockRow> old = findStockRow(db, warehouseSn, goodsSn);
    // A first receipt into this warehouse inserts the row with the price as its cost and a sold
    // quantity of 0, and returns what was written.
    if (!old) {
        db.execSql(QStringLiteral("insert into jxc_kcsp (kc_sl,kc_cbj,kc_xssl,g_sn,ck_sn) values (?,?,0,?,?)"),
                   {money(quantity), money(price), textValue(goodsSn), textValue(warehouseSn)});
        return StockRow{quantity, price, Money()};
    }
    const Money newQuantity = old->quantity + quantity;
    // The average is taken against this warehouse's own quantity; kc_xssl is left unchanged and
    // carried over from the old row.
    const Money newCost = weightedAverageCost(old->quantity, old->cost, amount, quantity, price);
    db.execSql(QStringLiteral("update jxc_kcsp set kc_cbj=?,kc_sl=? where ck_sn=? and g_sn=?"),
               {money(newCost), money(newQuantity), warehouseSn, goodsSn});
    return StockRow{newQuantity, newCost, old->soldQuantity};
}

void moveStock(Database& db, const QString& warehouseSn, const QString& goodsSn, Money quantityDelta, Money soldDelta,
               Money newRowCost, std::optional<Money> newRowQuantity)
{
    requireTransaction(db, "moveStock");
    // Updates first and inserts only when no row matched. A new row gets newRowQuantity when
    // given, else the delta itself, so moving -3 with no row inserts -3 at newRowCost.
    const int changed = db.execSqlCount(QStringLiteral("update jxc_kcsp set kc_sl=round(ifnull(kc_sl,0)+?,4),"
                                                       "kc_xssl=round(ifnull(kc_xssl,0)+?,4) "
                                                       "where ck_sn=? and g_sn=?"),
                                        {money(quantityDelta), money(soldDelta), warehouseSn, goodsSn});
    if (changed > 0)
        return;
    db.execSql(QStringLiteral("insert into jxc_kcsp (kc_sl,kc_cbj,kc_xssl,g_sn,ck_sn) values (?,?,?,?,?)"),
               {money(newRowQuantity.value_or(quantityDelta)), money(newRowCost), money(soldDelta),
                textValue(goodsSn), textValue(warehouseSn)});
}

void receiveGoodsAveraged(Database& db, const QString& goodsSn, Money quantity, Money amount, Money price,
                          const QString& supplierSn)
{
    requireTransaction(db, "receiveGoodsAveraged");
    const QVariantList row =
        db.queryRow(QStringLiteral("select g_kc,g_pjjj from jxc_goods where g_sn=? limit 1"), {goodsSn});
    // An unknown goods number writes nothing and raises no error.
    if (row.isEmpty())
        return;
    const Money oldStock = Money::fromVariant(row.at(0));
    const Money oldAverage = Money::fromVariant(row.at(1));
    const Money newStock = oldStock + quantity;
    const Money newAverage = weightedAverageCost(oldStock, oldAverage, amount, quantity, price);
    // Also counts one more purchase in g_cgpl and records the price in g_scjj and the supplier in
    // ghs_sn.
    db.execSql(QStringLiteral("update jxc_goods set g_pjjj=?,g_kc=?,g_cgpl=ifnull(g_cgpl,0)+1,g_scjj=?,ghs_sn=? "
                              "where g_sn=?"),
               {money(newAverage), money(newStock), money(price), textValue(supplierSn), goodsSn});
}

void moveGoods(Database& db, const GoodsMove& m)
{
    requireTransaction(db, "moveGoods");
    // An empty optional binds a typed null, and coalesce then keeps g_scjj or ghs_sn as they were;
    // only a given value overwrites.
    db.execSql(QStringLiteral("update jxc_goods set g_kc=round(ifnull(g_kc,0)+?,4),g_cgpl=ifnull(g_cgpl,0)+?,"
                              "g_xspl=ifnull(g_xspl,0)+?,g_scjj=coalesce(?,g_scjj),ghs_sn=coalesce(?,ghs_sn) "
                              "where g_sn=?"),
               {money(m.stockDelta), m.purchaseCount, m.saleCount,
                m.lastPurchasePrice ? money(*m.lastPurchasePrice) : QVariant(QMetaType::fromType<double>()),
                m.supplierSn ? textValue(*m.supplierSn) : QVariant(QMetaType::fromType<QString>()), m.goods});
}

// ---------------------------------------------------------------------------

void addSupplierBalance(Database& db, const QString& supplierSn, Money delta, bool countDocument)
{
    requireTransaction(db, "addSupplierBalance");
    // countDocument adds 1 to ghs_pl, else 0; the delta is added to ghs_lwje and rounded to four
    // decimals. An unknown supplier number changes nothing.
    db.execSql(QStringLiteral("update jxc_ghsxx set ghs_pl=ifnull(ghs_pl,0)+?,ghs_lwje=round(ifnull(ghs_lwje,0)+?,4) "
                              "where ghs_sn=?"),
               {countDocument ? 1 : 0, money(delta), supplierSn});
}

void addCustomerBalance(Database& db, const QString& customerSn, Money delta, bool countDocument)
{
    requireTransaction(db, "addCustomerBalance");
    // The same rule for customers: kh_pl takes the count and kh_lwje the delta.
    db.execSql(QStringLiteral("update jxc_khxx set kh_pl=ifnull(kh_pl,0)+?,kh_lwje=round(ifnull(kh_lwje,0)+?,4) "
                              "where kh_sn=?"),
               {countDocument ? 1 : 0, money(delta), customerSn});
}

void addJournalRow(Database& db, const JournalRow& r)
{
    requireTransaction(db, "addJournalRow");
    // Always appends a row; partnerName and partnerSn go to ghs_name and ghs_sn.
    db.execSql(QStringLiteral("insert into jxc_xjyh (xj_rq,gl_djh,xj_dlx,xj_je,u_name,ghs_name,ghs_sn,ck_name,"
                              "xj_kmmc,xj_note,a_name) values (?,?,?,?,?,?,?,?,?,?,?)"),
               {textValue(r.date), textValue(r.documentNumber), textValue(r.kind), money(r.amount),
                textValue(r.handlerName), textValue(r.partnerName), textValue(r.partnerSn), textValue(r.warehouseName),
                textValue(r.accountName), textValue(r.note), textValue(r.operatorName)});
}

// ---------------------------------------------------------------------------

QString documentDayText(const QDate& date)
{
    // Zero-padded, so text order matches date order; an invalid QDate gives an empty string.
    return date.toString(QStringLiteral("yyyy-MM-dd"));
}

QString documentMonthText(const QDate& date)
{
    return date.toString(QStringLiteral("yyyy-MM"));
}

// The four name lookups share nameOf and read the first matching row.
QString handlerNameOf(Database& db, const QString& handlerSn)
{
    return nameOf(db, QStringLiteral("select u_name from jxc_user where u_sn=? limit 1"), handlerSn);
}

QString warehouseNameOf(Database& db, const QString& warehouseSn)
{
    return nameOf(db, QStringLiteral("select ck_name from jxc_ckxx where ck_sn=? limit 1"), warehouseSn);
}

QString supplierNameOf(Database& db, const QString& supplierSn)
{
    return nameOf(db, QStringLiteral("select ghs_name from jxc_ghsxx where ghs_sn=? limit 1"),
                  supplierSn);
}

QString customerNameOf(Database& db, const QString& customerSn)
{
    return nameOf(db, QStringLiteral("select kh_name from jxc_khxx where kh_sn=? limit 1"), customerSn);
}

// ---------------------------------------------------------------------------

ShortfallChoice shortfallChoiceFromCode(const QString& code)
{
    // Any other code, an empty one included, gives None. shortfallChoiceCode maps back and gives
    // '' for None, so only the three codes round-trip.
    if (code == QLatin1String("yfk"))
        return ShortfallChoice::Prepayment;
    if (code == QLatin1String("yh"))
        return ShortfallChoice::Discount;
    if (code == QLatin1String("qk"))
        return ShortfallChoice::Owed;
    return ShortfallChoice::None;
}

QString shortfallChoiceCode(ShortfallChoice choice)
{
    switch (choice) {
    case ShortfallChoice::Prepayment:
        return QStringLiteral("yfk");
    case ShortfallChoice::Discount:
        return QStringLiteral("yh");
    case ShortfallChoice::Owed:
        return QStringLiteral("qk");
    case ShortfallChoice::None:
        break;
    }
    return QString();
}

void refuseSecondPosting(Database& db, const char* headerTable, const char* numberColumn, const QString& number)
{
    // A blank or all-space number is refused before any lookup.
    if (number.trimmed().isEmpty())
        throw DbError(QStringLiteral("单据号为空，不能保存！"));
    // Any header row already holding the number refuses the posting, and the message quotes that
    // number.
    if (db.exists(QStringLiteral("select 1 from %1 where %2=? limit 1")
                      .arg(QLatin1String(headerTable), QLatin1String(numberColumn)),
                  {number}))
        throw DbError(QStringLiteral("单据") + number + QStringLiteral("已经保存，不能重复保存！"));
}
