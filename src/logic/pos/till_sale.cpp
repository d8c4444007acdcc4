/*
 * Handles a till sale in progress as working lines in jxc_lsxssp under an "XS" number. Taking a
 * goods either grows that goods' existing line or prices a new one from the goods' settings, the
 * member's level, a single-item rate and optionally the last sale price. Line edits and deletes
 * recompute or remove the stored amounts. Goods search for the till is limited to goods stocked in
 * the warehouse and tries an exact barcode first. Holding a sale copies its lines and a 'gd'
 * header into the till tables and clears the working lines; these held sales are the ones a return
 * lookup skips. The till font size is kept as a single row.
 */
#include "logic/pos/till_sale.h"

#include "logic/base/clock.h"
#include "logic/base/formats.h"
#include "logic/core/appstate.h"
#include "logic/core/codes.h"
#include "logic/core/datamodule.h"
#include "logic/core/ledger_books.h"
#include "logic/core/lookups.h"
#include "logic/core/settings.h"
#include "logic/core/textservice.h"

#include <functional>

namespace {

// Both openTillLines and readTillLines use this one statement, so their TillLines are mapped from
// the same columns. Goods fields come back empty when the goods row is missing.
const QString LinesStatement = QStringLiteral(
    "select a.id,a.gl_djh,a.g_sn,b.g_name,b.gg_name,b.dw_name,b.g_jj,b.g_sj,a.ls_dj,a.ls_dzl,a.ls_dhdj,a.ls_sl,"
    "a.ls_zje,a.ls_zhje,a.a_name from jxc_lsxssp a left join jxc_goods b on b.g_sn=a.g_sn "
    "where a.gl_djh=? order by a.id");

// Takes a field lookup rather than a row, so the same mapping serves SharedQuery rows and
// QVariantMap rows.
TillLine lineFrom(const std::function<QVariant(const QString&)>& field)
{
    auto money = [&](const char* name) { return Money::fromVariant(field(QString::fromLatin1(name))); };
    auto text = [&](const char* name) { return field(QString::fromLatin1(name)).toString(); };
    TillLine l;
    l.id = field(QStringLiteral("id")).toLongLong();
    l.goodsSn = text("g_sn");
    l.goodsName = text("g_name");
    l.performer = text("gg_name");
    l.unit = text("dw_name");
    l.presetPurchasePrice = money("g_jj");
    l.retailPrice = money("g_sj");
    l.price = money("ls_dj");
    l.rate = money("ls_dzl");
    l.discountedPrice = money("ls_dhdj");
    l.quantity = money("ls_sl");
    l.amount = money("ls_zje");
    l.discountedAmount = money("ls_zhje");
    l.operatorName = text("a_name");
    return l;
}

} // namespace

// Whatever tillTotal gives back is passed through, including nullopt. Callers that need a number
// substitute 0.
std::optional<Money> TillSale::total() const
{
    std::vector<Money> amounts;
    amounts.reserve(lines.size());
    for (const TillLine& l : lines)
        amounts.push_back(l.amount);
    return tillTotal(amounts);
}

// A linear search by id. It returns nullptr when the id is absent, and the pointer is valid only
// while lines is not reallocated or changed.
const TillLine* TillSale::line(qint64 id) const
{
    for (const TillLine& l : lines) {
        if (l.id == id)
            return &l;
    }
    return nullptr;
}

QString nextTillSaleNumber(Database& db)
{
    // The next number is drawn from jxc_lsxsd headers under the "XS" prefix.
    return nextDocumentNumber(db, QStringLiteral("jxc_lsxsd"), QStringLiteral("gl_djh"), QStringLiteral("XS"));
}

std::vector<TillLine> openTillLines(SharedQuery& query, const QString& number)
{
    // The query stays open with its rows afterwards, and row values are read from it by index.
    query.openQuery(LinesStatement, {number});
    std::vector<TillLine> lines;
    lines.reserve(size_t(query.rowCount()));
    for (int row = 0; row < query.rowCount(); ++row)
        lines.push_back(lineFrom([&](const QString& f) { return query.value(row, f); }));
    return lines;
}

std::vector<TillLine> readTillLines(Database& db, const QString& number)
{
    std::vector<TillLine> lines;
    for (const QVariantMap& row : db.selectRows(LinesStatement, {number}))
        lines.push_back(lineFrom([&](const QString& f) { return row.value(f); }));
    return lines;
}

bool tillSearchNeedsStock()
{
    // Stock is required when zero stock is not allowed, or when the cost-method setting is "1".
    return !settingIsOn(OptAllowZeroStock) || OptCostMethod == QLatin1String("1");
}

int openTillGoodsSearch(SharedQuery& query, const QString& key, const QString& warehouseSn, bool onlyInStock)
{
    // The inner join keeps only goods with a stock row in the given warehouse. Goods number
    // '00000000' and goods with g_jy set are excluded, and distinct removes duplicates from the
    // join.
    const QString select = QStringLiteral(
        "select distinct a.g_sn,a.g_name,a.dw_name,a.gg_name,a.color_name,a.g_tjsp from jxc_goods a "
        "inner join jxc_kcsp b on b.g_sn=a.g_sn "
        "where a.g_sn<>'00000000' and ifnull(a.g_jy,0)=0 and b.ck_sn=? ");
    const QString stock = onlyInStock ? QStringLiteral("and b.kc_sl>0 ") : QString();
    const QString order = QStringLiteral("order by a.g_sn");

    // A scanned barcode: the goods whose barcode is the whole text, taken before any goods
    // whose number, name or short code merely contains it.
    const QString code = key.trimmed();
    if (!code.isEmpty()) {
        // A barcode hit returns right away and leaves the query holding only those rows.
        query.openQuery(select + QStringLiteral("and a.g_sptm=? ") + stock + order, {warehouseSn, code});
        if (query.rowCount() > 0)
            return query.rowCount();
    }

    // The fallback matches the pattern against number, name or short code, using the escape
    // character that likeContains presumably produces.
    const QString pattern = likeContains(key);
    query.openQuery(select +
                        QStringLiteral("and (a.g_sn like ? escape '\\' or a.g_name like ? escape '\\' "
                                       "or a.g_jm like ? escape '\\') ") +
                        stock + order,
                    {warehouseSn, pattern, pattern, pattern});
    return query.rowCount();
}

std::optional<GoodsPricing> readGoodsPricing(Database& db, const QString& goodsSn)
{
    // Returns nullopt when the goods has no row, which takeTillGoods turns into an error.
    const QVariantList r = db.queryRow(
        QStringLiteral("select g_sj,g_dzll,g_tjsp,g_tjqx,g_ks,g_js,g_tj,g_hyj from jxc_goods where g_sn=?"), {goodsSn});
    if (r.isEmpty())
        return std::nullopt;
    GoodsPricing g;
    g.retailPrice = Money::fromVariant(r.at(0));
    // A goods whose rate was never set sells without discount.
    g.discountRate = r.at(1).isNull() ? Money(1) : Money::fromVariant(r.at(1));
    g.special = bitIsSet(r.at(2));
    g.specialHasPeriod = bitIsSet(r.at(3));
    g.periodStart = parseStoredDateTime(r.at(4).toString());
    g.periodEnd = parseStoredDateTime(r.at(5).toString());
    g.specialPrice = Money::fromVariant(r.at(6));
    g.memberSpecialPrice = Money::fromVariant(r.at(7));
    return g;
}

std::optional<Money> singleItemRate(Database& db, const QString& goodsSn, const QString& memberCard)
{
    // Without a member card, only rules that have no level apply. With a card, the rule for that
    // member's level applies. An unknown card makes the subquery null, so no rule matches.
    const QVariant v = memberCard.isEmpty()
        ? db.queryValue(QStringLiteral("select hl_dxzk from jxc_dxdz where g_sn=? and ifnull(hl_sn,'')='' "
                                       "order by id limit 1"),
                        {goodsSn})
        : db.queryValue(QStringLiteral("select hl_dxzk from jxc_dxdz where g_sn=? and hl_sn="
                                       "(select hl_sn from jxc_hyxx where hy_bh=? order by id limit 1) "
                                       "order by id limit 1"),
                        {goodsSn, memberCard});
    // No row, a null value or an empty text all mean there is no single-item rate, so pricing
    // falls back to its other rates.
    if (!v.isValid() || v.isNull() || v.toString().isEmpty())
        return std::nullopt;
    return Money::fromVariant(v);
}

TakeResult takeTillGoods(Database& db, const TillSale& sale, const QString& goodsSn, Money quantity,
                         const QDateTime& now, const QString& operatorName)
{
    Transaction tx(db);
    const QVariantList existing =
        db.queryRow(QStringLiteral("select id,ls_dhdj,ls_sl from jxc_lsxssp where gl_djh=? and g_sn=? "
                                   "order by id limit 1"),
                    {sale.number, goodsSn});
    // A goods already on the sale keeps its first line's price and rate; only the quantity grows.
    // Example: a discounted price of 8.5 and quantity 2 plus 1 gives quantity 3 and amount 25.5.
    // The returned true marks the line as merged.
    if (!existing.isEmpty()) {
        const qint64 id = existing.at(0).toLongLong();
        const Money newQuantity = Money::fromVariant(existing.at(2)) + quantity;
        const Money amount = checkedTillAmount(Money::checkedProduct(Money::fromVariant(existing.at(1)), newQuantity));
        db.execSql(QStringLiteral("update jxc_lsxssp set ls_sl=?,ls_zje=?,ls_zhje=? where id=?"),
                   {newQuantity.toVariant(), amount.toVariant(), amount.toVariant(), id});
        tx.commit();
        return {id, true};
    }

    const std::optional<GoodsPricing> goods = readGoodsPricing(db, goodsSn);
    // Thrown inside the transaction before any write for this goods.
    if (!goods)
        throw DbError(QStringLiteral("商品") + goodsSn + QStringLiteral("不存在！"));
    PricingContext context;
    context.hasMember = sale.hasMember();
    if (context.hasMember)
        context.levelRate = sale.member->levelRate;
    context.singleItemRate = singleItemRate(db, goodsSn, sale.memberCard());
    // The last sale price is looked up only when the sales-price mode setting is "1".
    if (OptSalesPriceMode == QLatin1String("1"))
        context.lastSalePrice = getLastSalePrice(db, goodsSn);
    const LinePrice p = priceNewLine(*goods, context, now);
    const Money amount = checkedTillAmount(tillLineAmount(quantity, p.price, p.rate));
    // ls_dhdj stores the discounted unit price derived from price and rate, and both amount
    // columns start out equal.
    db.execSql(QStringLiteral("insert into jxc_lsxssp (gl_djh,g_sn,ls_dhdj,ls_dj,ls_sl,ls_zje,ls_dzl,ls_zhje,a_name) "
                              "values (?,?,?,?,?,?,?,?,?)"),
               {sale.number, goodsSn, discountedUnitPrice(p.price, p.rate).toVariant(), p.price.toVariant(),
                quantity.toVariant(), amount.toVariant(), p.rate.toVariant(), amount.toVariant(),
                textValue(operatorName)});
    // The new id is read before commit, while this insert is still the last one on the connection.
    const qint64 id = db.lastInsertId();
    tx.commit();
    return {id, false};
}

void updateTillLine(Database& db, qint64 lineId, Money price, Money rate, Money quantity)
{
    // All derived columns are recomputed from the three given values, so the discounted price and
    // both amounts stay consistent.
    const Money amount = checkedTillAmount(tillLineAmount(quantity, price, rate));
    db.execSql(QStringLiteral("update jxc_lsxssp set ls_dhdj=?,ls_sl=?,ls_dzl=?,ls_dj=?,ls_zje=?,ls_zhje=? where id=?"),
               {discountedUnitPrice(price, rate).toVariant(), quantity.toVariant(), rate.toVariant(), price.toVariant(),
                amount.toVariant(), amount.toVariant(), lineId});
}

void deleteTillLine(Database& db, qint64 lineId)
{
    db.execSql(QStringLiteral("delete from jxc_lsxssp where id=?"), {lineId});
}

int deleteTillLines(Database& db, const QString& number)
{
    // Returns the number of lines removed. hangTillSale uses this count as the number of lines
    // held.
    return db.execSqlCount(QStringLiteral("delete from jxc_lsxssp where gl_djh=?"), {number});
}

HangResult hangTillSale(Database& db, const TillSale& sale, const QString& operatorName)
{
    HangResult result{sale.number, 0, Money()};
    Transaction tx(db);
    std::vector<Money> amounts;
    {
        // The cursor is scoped to this block so it is released before the checks and writes below.
        QSqlQuery q = db.openSelect(QStringLiteral("select ls_zje from jxc_lsxssp where gl_djh=?"), {sale.number});
        while (q.next())
            amounts.push_back(Money::fromVariant(q.value(0)));
    }
    // A sale without lines is not held. It returns zero lines and zero due, and writes nothing.
    if (amounts.empty())
        return result;
    // A number that already has a header (a held or paid sale) is never held a second time.
    if (db.exists(QStringLiteral("select 1 from jxc_posxsd where gl_djh=?"), {sale.number})
        || db.exists(QStringLiteral("select 1 from jxc_lsxsd where gl_djh=?"), {sale.number}))
        throw DbError(QStringLiteral("单号") + sale.number + QStringLiteral("已经存在，不能挂单！"));

    // The member is resolved from the card when the header is written. An unknown card gives ''.
    const QString memberSn = sale.hasMember()
        ? db.queryScalar(QStringLiteral("select hy_sn from jxc_hyxx where hy_bh=? order by id limit 1"),
                         {sale.memberCard()})
        : QString();
    // The lines are copied in id order before the working lines are deleted, so the held sale
    // keeps them all.
    db.execSql(QStringLiteral("insert into jxc_posxssp (gl_djh,g_sn,pos_dj,pos_sl,pos_zje,pos_dzl,pos_zhje,a_name) "
                              "select gl_djh,g_sn,ls_dj,ls_sl,ls_zje,ls_dzl,ls_zhje,a_name from jxc_lsxssp "
                              "where gl_djh=? order by id"),
               {sale.number});
    result.amountDue = tillTotal(amounts).value_or(Money());
    // pos_sfje is 0 and pos_note is 'gd', which marks the header as held rather than paid;
    // findTillSaleForReturn skips headers marked this way.
    db.execSql(QStringLiteral("insert into jxc_posxsd (gl_djh,hy_sn,pos_xsrq,pos_yfje,pos_sfje,pos_note,a_name,u_sn,"
                              "ck_sn) values (?,?,?,?,0,'gd',?,?,?)"),
               {sale.number, textValue(memberSn), Clock::nowText(), result.amountDue.toVariant(),
                textValue(operatorName), textValue(sale.guideSn), textValue(sale.warehouseSn)});
    result.lines = deleteTillLines(db, sale.number);
    tx.commit();
    return result;
}

int tillFontSize(Database& db)
{
    bool ok = false;
    const int size = db.queryScalar(QStringLiteral("select font_size from jxc_posfont")).trimmed().toInt(&ok);
    // Falls back to 14 when there is no row, the text is not a number, or the size is 0 or below.
    return ok && size > 0 ? size : 14;
}

void saveTillFontSize(Database& db, int size)
{
    Transaction tx(db);
    // Deleting before inserting, inside one transaction, leaves exactly one font row.
    db.execSql(QStringLiteral("delete from jxc_posfont"));
    db.execSql(QStringLiteral("insert into jxc_posfont (font_size) values (?)"), {QString::number(size)});
    tx.commit();
}
