/*
 * Records and edits a goods' opening stock in one warehouse, and supplies the SQL for the window's
 * lists of goods not yet stocked and goods already stocked. addOpeningStock checks the goods, the
 * warehouse and that no stock row exists yet. In one transaction it then writes the stock row,
 * raises the goods total, books the value into the month row as both stock and purchases, and adds
 * the opening ledger row. changeOpeningStock rewrites that stock row and ledger row and books only
 * the differences, so it needs an earlier add for the same goods and warehouse.
 */
#include "logic/stock/opening_stock.h"

#include "logic/core/books.h"
#include "logic/core/ledger_books.h"
#include "logic/core/lookups.h"
#include "logic/stock/stock_books.h"

QString openingStockPartnerName()
{
    return QStringLiteral("期初建账");
}

QString openingStockHadBusinessText()
{
    return QStringLiteral("该商品发生过业务，不能修改建账信息！");
}

// One purchase receipt line in any warehouse is enough; limit 1 stops at the first match.
bool goodsHadPurchases(Database& db, const QString& goodsSn)
{
    return db.exists(QStringLiteral("select 1 from jxc_jhsp where g_sn=? limit 1"), {goodsSn});
}

namespace {

// Zero passes, so an entry of 0 at 0 is accepted; only negatives throw. The check runs before any
// transaction opens.
void refuseNegative(const OpeningStock& e)
{
    if (e.quantity.isNegative() || e.cost.isNegative())
        throw DbError(QStringLiteral("期初数量和成本价不能小于0！"));
}

// The same quantity and value are booked twice, once as stock and once as purchases. Example: 10
// at 2.50 adds 10 to both quantities and 25 to both values. changeOpeningStock passes differences
// here, which may be negative.
void moveMonthAsPurchase(Database& db, const QString& month, const QString& warehouseSn, Money quantity, Money value)
{
    MonthlyTotalsDelta d;
    d.stockQuantity = quantity;
    d.purchaseQuantity = quantity;
    d.stockValue = value;
    d.purchaseAmount = value;
    addMonthlyTotals(db, month, warehouseSn, d);
}

} // namespace

void addOpeningStock(Database& db, const OpeningStock& e)
{
    refuseNegative(e);
    Transaction tx(db);
    // The five columns are read by position into the ledger row below: name, short code and unit,
    // then gg_name as performer and color_name as director.
    const QVariantList goods = db.queryRow(
        QStringLiteral("select g_name,g_jm,dw_name,gg_name,color_name from jxc_goods where g_sn=? limit 1"),
        {e.goodsSn});
    if (goods.isEmpty())
        throw DbError(QStringLiteral("商品不存在！"));
    const QVariant warehouseName =
        db.queryValue(QStringLiteral("select ck_name from jxc_ckxx where ck_sn=? limit 1"), {e.warehouseSn});
    if (!warehouseName.isValid())
        throw DbError(QStringLiteral("仓库不存在！"));
    // A second entry for the same goods and warehouse is refused; edits go through
    // changeOpeningStock.
    if (findStockRow(db, e.warehouseSn, e.goodsSn))
        throw DbError(QStringLiteral("该商品已经在此仓库建账！"));

    // The snapshot is ensured before any stock or month row of this entry is written.
    ensureMonthlyStockSnapshot(db, documentMonthText(e.today));
    // Example: 3 at 4.20 gives 12.60, the figure used for both the month row and the ledger
    // amount.
    const Money value = e.quantity * e.cost;
    db.execSql(QStringLiteral("insert into jxc_kcsp (kc_sl,kc_cbj,kc_xssl,g_sn,ck_sn) values (?,?,0,?,?)"),
               {e.quantity.toVariant(), e.cost.toVariant(), e.goodsSn, e.warehouseSn});
    // A zero quantity leaves g_kc alone, but the month row and the ledger row are still written.
    if (!e.quantity.isZero())
        moveGoodsStock(db, e.goodsSn, e.quantity);
    moveMonthAsPurchase(db, documentMonthText(e.today), e.warehouseSn, e.quantity, value);

    LedgerRow r;
    r.kind = QStringLiteral("cj");
    // The opening row has an empty document number; changeOpeningStock finds it by gl_flag 'cj',
    // partner name, goods and warehouse.
    r.documentNumber = QString(QLatin1String(""));
    r.date = documentDayText(e.today);
    r.goods = e.goodsSn;
    r.goodsName = goods.at(0).toString();
    r.shortCode = goods.at(1).toString();
    r.unit = goods.at(2).toString();
    r.performer = goods.at(3).toString();
    r.director = goods.at(4).toString();
    r.price = e.cost;
    r.quantity = e.quantity;
    r.amount = value;
    r.handlerName = getDefaultHandlerName(db);
    r.operatorName = e.operatorName;
    r.warehouseSn = e.warehouseSn;
    r.warehouseName = warehouseName.toString();
    r.partnerName = openingStockPartnerName();
    r.recordedQuantity = e.quantity;
    addLedgerRow(db, r);
    tx.commit();
}

void changeOpeningStock(Database& db, const OpeningStock& e)
{
    refuseNegative(e);
    Transaction tx(db);
    // Checked inside the transaction; the check ignores the warehouse.
    if (goodsHadPurchases(db, e.goodsSn))
        throw DbError(openingStockHadBusinessText());
    const std::optional<StockRow> old = findStockRow(db, e.warehouseSn, e.goodsSn);
    if (!old)
        throw DbError(QStringLiteral("该商品还没有在此仓库建账！"));

    const QString month = documentMonthText(e.today);
    ensureMonthlyStockSnapshot(db, month);
    const Money value = e.quantity * e.cost;
    db.execSql(QStringLiteral("update jxc_kcsp set kc_cbj=?,kc_sl=? where ck_sn=? and g_sn=?"),
               {e.cost.toVariant(), e.quantity.toVariant(), e.warehouseSn, e.goodsSn});
    // The opening ledger row's date is not touched; only price, quantity and amount change.
    db.execSql(QStringLiteral("update jxc_goodslist set gl_dj=?,gl_sl=?,gl_zje=? "
                              "where gl_flag='cj' and ghs_name=? and g_sn=? and ck_sn=?"),
               {e.cost.toVariant(), e.quantity.toVariant(), value.toVariant(), openingStockPartnerName(), e.goodsSn,
                e.warehouseSn});
    // Example: old 10 at 2.00, new 12 at 2.50. Here d is 2 and g_kc rises by 2, while the month
    // value moves by 30 minus 20, that is 10. A lower quantity gives a negative d.
    const Money d = e.quantity - old->quantity;
    moveGoodsStock(db, e.goodsSn, d);
    moveMonthAsPurchase(db, month, e.warehouseSn, d, value - old->quantity * old->cost);
    tx.commit();
}

// --- Lists ----------------------------------------------------------------------------

namespace {
// Shared prefix of both unstocked lists, ending inside the where clause. Its "?" is the warehouse
// code, and callers only append ordering or a class filter.
const QString UnstockedGoods = QStringLiteral(
    "select a.g_sn,a.g_name,a.g_jm,a.dw_name,a.gg_name,a.color_name,a.g_jj,a.gc_sn from jxc_goods a "
    "where a.g_jy=0 and a.g_sn<>'00000000' and not exists "
    "(select 1 from jxc_kcsp k where k.g_sn=a.g_sn and k.ck_sn=?)");
} // namespace

QString openingUnstockedGoodsSql()
{
    return UnstockedGoods + QStringLiteral(" order by a.id");
}

QString openingUnstockedClassGoodsSql()
{
    // The warehouse parameter comes first, then the class code, which must match exactly, so
    // subclasses are left out.
    return UnstockedGoods + QStringLiteral(" and a.gc_sn=? order by a.id");
}

QString openingStockedGoodsSql()
{
    // Grouping by g_sn gives one row per goods. ggsn is set exactly for goods whose opening entry
    // changeOpeningStock would refuse.
    return QStringLiteral(
        "select min(k.id) as id,b.gc_sn,b.g_sn,b.g_name,c.gc_name,b.dw_name,b.gg_name,b.color_name,k.kc_sl,"
        "k.kc_cbj,b.g_jm,case when exists (select 1 from jxc_jhsp j where j.g_sn=b.g_sn) then b.g_sn end as ggsn "
        "from jxc_kcsp k join jxc_goods b on k.g_sn=b.g_sn join jxc_goodsclass c on b.gc_sn=c.gc_sn "
        "where k.ck_sn=? and b.g_jy=0 group by b.g_sn order by b.gc_sn,b.id");
}
