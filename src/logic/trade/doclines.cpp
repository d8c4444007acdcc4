/*
 * Writes and reads the lines of an open purchase or sales document and the pick list jxc_tempspxf,
 * each through a DocLineStore whose column names are spliced into bound statements. Amounts are
 * computed in Money before any write, and lineAmount throws on overflow so nothing is written.
 * Totals are summed row by row in Money rather than by SQL. Price proposals read the goods and the
 * settings. copyPickListToLines moves the whole pick list into a document in one transaction.
 */
#include "logic/trade/doclines.h"

#include "logic/core/appstate.h"
#include "logic/core/books.h"
#include "logic/core/lookups.h"

namespace {

// Sum of the amounts of the document's lines, read one by one so the total is exact.
Money sumAmounts(Database& db, const DocLineStore& s, const QString& number, bool goodsOnly, bool* any)
{
    // goodsOnly adds a condition that leaves out DiscountGoodsSn lines; that value is bound, so
    // the parameter list grows with it.
    const QString sql = QStringLiteral("select %1 from %2 where %3=?%4")
                            .arg(sqlName(s.t.amount), sqlName(s.t.table), sqlName(s.t.number),
                                 goodsOnly ? QStringLiteral(" and g_sn<>?") : QString());
    SqlParams params{number};
    if (goodsOnly)
        params << DiscountGoodsSn;
    QSqlQuery q = db.openSelect(sql, params);
    Money total;
    bool found = false;
    // any reports whether a row was read at all, so a document whose amounts sum to 0 can still be
    // told apart from one without lines.
    while (q.next()) {
        total += Money::fromVariant(q.value(0));
        found = true;
    }
    if (any)
        *any = found;
    return total;
}

// A line's amount, price x quantity. A product beyond the range of an amount (a price
// and a quantity both typed at their longest) is refused instead of being written wrapped
// round to a wrong, even negative, amount.
Money lineAmount(Money price, Money quantity)
{
    const std::optional<Money> amount = Money::checkedProduct(price, quantity);
    if (!amount)
        throw ValueError(QStringLiteral("金额超出范围，请检查单价和数量！"));
    return *amount;
}

} // namespace

qint64 addDocumentLine(Database& db, const DocLineStore& s, const QString& number, const QString& goods, Money price,
                       Money quantity, const QString& operatorName)
{
    // The amount is computed, and may throw, before the statement is built, so an overflowing line
    // leaves the table unchanged.
    const Money amount = lineAmount(price, quantity);
    QString columns = QStringLiteral("%1,g_sn,%2,%3,%4,a_name")
                          .arg(sqlName(s.t.number), sqlName(s.t.price), sqlName(s.t.quantity), sqlName(s.t.amount));
    QString marks = QStringLiteral("?,?,?,?,?,?");
    SqlParams params{number, goods, price.toVariant(), quantity.toVariant(), amount.toVariant(),
                     textValue(operatorName)};
    // Sales stores write the rate as the literal 1 and the discounted amount as the amount itself.
    // For example, price 8 x quantity 2 stores an amount of 16 and a discounted amount of 16.
    if (s.rate) {
        columns += QStringLiteral(",%1,%2").arg(sqlName(s.rate), sqlName(s.discounted));
        marks += QStringLiteral(",1,?");
        params << amount.toVariant();
    }
    db.execSql(QStringLiteral("insert into %1 (%2) values (%3)").arg(sqlName(s.t.table), columns, marks), params);
    return db.lastInsertId();
}

void updateDocumentLine(Database& db, const DocLineStore& s, const QString& number, qint64 id, Money price,
                        Money quantity)
{
    const Money amount = lineAmount(price, quantity);
    QString sets = QStringLiteral("%1=?,%2=?,%3=?").arg(sqlName(s.t.price), sqlName(s.t.quantity), sqlName(s.t.amount));
    SqlParams params{price.toVariant(), quantity.toVariant(), amount.toVariant()};
    if (s.rate) {
        sets += QStringLiteral(",%1=1,%2=?").arg(sqlName(s.rate), sqlName(s.discounted));
        params << amount.toVariant();
    }
    // number and id are appended last to match the where clause. Requiring both leaves a line of
    // another document untouched even when the id matches.
    params << number << id;
    db.execSql(QStringLiteral("update %1 set %2 where %3=? and id=?").arg(sqlName(s.t.table), sets, sqlName(s.t.number)),
               params);
}

void deleteDocumentLine(Database& db, const DocLineStore& s, qint64 id)
{
    db.execSql(QStringLiteral("delete from %1 where id=?").arg(sqlName(s.t.table)), {id});
}

int deleteDocumentLines(Database& db, const DocLineStore& s, const QString& number)
{
    return db.execSqlCount(QStringLiteral("delete from %1 where %2=?").arg(sqlName(s.t.table), sqlName(s.t.number)),
                           {number});
}

void renumberDocumentLines(Database& db, const DocLineStore& s, const QString& from, const QString& to)
{
    // The parameters go to, then from, matching set %2=? before where %2=?.
    db.execSql(QStringLiteral("update %1 set %2=? where %2=?").arg(sqlName(s.t.table), sqlName(s.t.number)), {to, from});
}

int documentLineCount(Database& db, const DocLineStore& s, const QString& number)
{
    return db.queryValue(QStringLiteral("select count(*) from %1 where %2=?").arg(sqlName(s.t.table), sqlName(s.t.number)),
                         {number})
        .toInt();
}

std::optional<Money> documentPayable(Database& db, const DocLineStore& s, const QString& number)
{
    bool any = false;
    // Discount goods are excluded here. For example, lines of 8.333 and 1.111 sum to 9.444, which
    // is returned as 9.44.
    const Money total = sumAmounts(db, s, number, true, &any);
    if (!any)
        return std::nullopt;
    return total.rounded(2);
}

Money documentLineTotal(Database& db, const DocLineStore& s, const QString& number)
{
    // Every line counts, discount goods included, and the sum is not rounded.
    return sumAmounts(db, s, number, false, nullptr);
}

QString findGoodsByBarcode(Database& db, const QString& code)
{
    if (code.isEmpty())
        return {};
    // When several goods share the barcode, the one with the lowest id is returned.
    return db.queryScalar(QStringLiteral("select g_sn from jxc_goods where g_sptm=? and ifnull(g_jy,0)=0 "
                                         "and g_sn<>? order by id limit 1"),
                          {code, DiscountGoodsSn});
}

Money proposedPurchasePrice(Database& db, const QString& goods)
{
    // The column is one of three fixed names, so the setting's text never reaches the SQL itself.
    QString column = QStringLiteral("g_pjjj");
    if (OptPurchasePriceMode == QLatin1String("1"))
        column = QStringLiteral("g_scjj");
    else if (OptPurchasePriceMode == QLatin1String("2"))
        column = QStringLiteral("g_jj");
    return Money::fromVariant(
        db.queryValue(QStringLiteral("select %1 from jxc_goods where g_sn=?").arg(column), {goods}));
}

Money proposedSalePrice(Database& db, const QString& goods)
{
    return proposedSalePrice(db, goods,
                             Money::fromVariant(db.queryValue(QStringLiteral("select g_sj from jxc_goods where g_sn=?"),
                                                              {goods})));
}

Money proposedSalePrice(Database& db, const QString& goods, Money startingPrice)
{
    // The last sale price replaces the starting price only when the setting is "1" and
    // getLastSalePrice returns a value.
    if (OptSalesPriceMode == QLatin1String("1"))
        if (const std::optional<Money> last = getLastSalePrice(db, goods))
            return *last;
    return startingPrice;
}

bool queueBarcodeLabel(Database& db, const QString& goods)
{
    // Goods without a barcode, and goods already listed in jxc_tm, add nothing and return false.
    if (db.queryScalar(QStringLiteral("select g_sptm from jxc_goods where g_sn=?"), {goods}).isEmpty())
        return false;
    if (!db.queryScalar(QStringLiteral("select g_sn from jxc_tm where g_sn=?"), {goods}).isEmpty())
        return false;
    db.execSql(QStringLiteral("insert into jxc_tm (g_sn,tm_sl) values (?,1)"), {goods});
    return true;
}

qint64 addPickRow(Database& db, const QString& goods, Money price, Money quantity, const QString& operatorName)
{
    const Money amount = lineAmount(price, quantity);
    // ts_dzl is written as 1, which copyPickListToLines passes on as the sales rate.
    db.execSql(QStringLiteral("insert into jxc_tempspxf (g_sn,ts_dj,ts_sl,ts_zje,ts_dzl,a_name) values (?,?,?,?,1,?)"),
               {goods, price.toVariant(), quantity.toVariant(), amount.toVariant(),
                textValue(operatorName)});
    return db.lastInsertId();
}

void updatePickRow(Database& db, qint64 id, Money price, Money quantity)
{
    const Money amount = lineAmount(price, quantity);
    // ts_dzl is reset to 1 whatever it held before, including a status written by a document
    // import.
    db.execSql(QStringLiteral("update jxc_tempspxf set ts_dj=?,ts_sl=?,ts_zje=?,ts_dzl=1 where id=?"),
               {price.toVariant(), quantity.toVariant(), amount.toVariant(), id});
}

void deletePickRow(Database& db, qint64 id)
{
    db.execSql(QStringLiteral("delete from jxc_tempspxf where id=?"), {id});
}

int copyPickListToLines(Database& db, const DocLineStore& s, const QString& number)
{
    Transaction tx(db);
    QString columns = QStringLiteral("%1,%2,%3,%4,g_sn,a_name")
                          .arg(sqlName(s.t.number), sqlName(s.t.price), sqlName(s.t.quantity), sqlName(s.t.amount));
    // Unlike importStagedLines there is no status or operator filter here: every row is copied in
    // id order, and each keeps its own a_name.
    QString values = QStringLiteral("?,ts_dj,ts_sl,ts_zje,g_sn,a_name");
    if (s.rate) {
        columns += QStringLiteral(",%1,%2").arg(sqlName(s.rate), sqlName(s.discounted));
        values += QStringLiteral(",ts_dzl,ts_zje");
    }
    const int added = db.execSqlCount(
        QStringLiteral("insert into %1 (%2) select %3 from jxc_tempspxf order by id").arg(sqlName(s.t.table), columns, values),
        {number});
    // The list is emptied after the copy, inside the same transaction.
    clearPickList(db);
    tx.commit();
    return added;
}
