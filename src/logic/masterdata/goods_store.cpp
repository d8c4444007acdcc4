/*
 * Reads and writes goods rows of jxc_goods and the rows that opening stock adds. Each writer opens
 * a Transaction on entry and commits only at its end, so an early return or a thrown error leaves
 * its changes uncommitted. addGoods checks for a clashing name or number and inserts the row. When
 * there is opening stock, it also moves that stock into the warehouse and adds it to the month's
 * totals, all in the same transaction. goodsInUse checks the detail tables that goodsUsageTables
 * lists, and the print and label readers bind every goods number as its own value.
 */
#include "logic/masterdata/goods_store.h"

#include "logic/core/books.h"
#include "logic/base/clock.h"
#include "logic/core/ledger_books.h"
#include "logic/core/pinyin.h"
#include "logic/core/textservice.h"
#include "logic/core/usagecheck.h"

namespace {

QVariant amount(Money m)
{
    return m.toVariant();
}

// The director's short code is the color_jm of the jxc_color row whose color_name equals it. An
// empty director gives an empty text without a query.
QString directorShortCode(Database& db, const QString& director)
{
    if (director.isEmpty())
        return QString(QLatin1String(""));
    return db.queryScalar(QStringLiteral("select color_jm from jxc_color where color_name=? limit 1"), {director});
}

// "?,?,...,?" for a list of values.
QString placeholders(int n)
{
    // For n = 3 the result is "?,?,?"; both callers return early for an empty list, so n is at
    // least 1 there.
    QStringList marks;
    for (int i = 0; i < n; ++i)
        marks << QStringLiteral("?");
    return marks.join(QLatin1Char(','));
}

SqlParams toParams(const QStringList& values)
{
    // Each number becomes its own bound value, in the same order as the marks from placeholders.
    SqlParams params;
    for (const QString& v : values)
        params << v;
    return params;
}

} // namespace

const QList<UsageRef>& goodsUsageTables()
{
    // These are eight detail tables keyed by g_sn; a goods number found in any of them counts as
    // in use. The list is built once and then shared.
    static const QList<UsageRef> refs = {
        {QStringLiteral("jxc_jhsp"), QStringLiteral("g_sn")},     {QStringLiteral("jxc_lsxssp"), QStringLiteral("g_sn")},
        {QStringLiteral("jxc_kcsp"), QStringLiteral("g_sn")},     {QStringLiteral("jxc_thsp"), QStringLiteral("g_sn")},
        {QStringLiteral("jxc_xsthsp"), QStringLiteral("g_sn")},   {QStringLiteral("jxc_posxssp"), QStringLiteral("g_sn")},
        {QStringLiteral("jxc_posthsp"), QStringLiteral("g_sn")},  {QStringLiteral("jxc_goodslist"), QStringLiteral("g_sn")},
    };
    return refs;
}

namespace {

// The text ends in "and " so each caller appends its condition. The first ? is the company, bound
// before any other value. hyj is g_sj when g_tjsp is 0 and g_hyj otherwise. The inner join leaves
// out goods whose gc_sn has no class row.
const QString LabelSelect = QStringLiteral(
    "select a.*,b.gc_name,? as company,iif(a.g_tjsp=0,a.g_sj,a.g_hyj) as hyj "
    "from jxc_goods a,jxc_goodsclass b where a.gc_sn=b.gc_sn and ");

} // namespace

GoodsConflict findGoodsConflict(Database& db, const QString& name, const QString& sn)
{
    // The name is checked first, so when both the name and the number exist, NameExists is
    // reported.
    if (db.exists(QStringLiteral("select 1 from jxc_goods where g_name=? limit 1"), {name}))
        return GoodsConflict::NameExists;
    if (db.exists(QStringLiteral("select 1 from jxc_goods where g_sn=? limit 1"), {sn}))
        return GoodsConflict::NumberExists;
    return GoodsConflict::None;
}

GoodsAddResult addGoods(Database& db, const GoodsEntry& e, const OpeningStock& opening, bool rememberSaved)
{
    GoodsAddResult result;
    // The transaction is opened before the conflict check so that the check and the insert see the
    // same rows. A conflict returns without a commit.
    Transaction tx(db);
    result.conflict = findGoodsConflict(db, e.name, e.sn);
    if (result.conflict != GoodsConflict::None)
        return result;

    // Only a quantity above zero adds stock; zero or less inserts the goods row alone.
    const bool withStock = opening.quantity > Money(0);
    if (withStock && opening.warehouseSn.isEmpty())
        throw ValueError(QStringLiteral("期初仓库必须选择！"));
    // This is the first default supplier by id.
    const QString supplier =
        db.queryScalar(QStringLiteral("select ghs_sn from jxc_ghsxx where ghs_default<>0 order by id limit 1"));
    const QVariant price = amount(e.purchasePrice);
    // Values are listed in column order (35 of each), so a new column needs a name and a value at
    // the same position. The purchase price fills g_jj, g_scjj, g_cbj and g_pjjj, and g_kc starts
    // at the opening quantity.
    db.execSql(QStringLiteral("insert into jxc_goods (g_sn,g_name,g_jm,g_jj,g_sj,g_zdkc,g_tjsp,g_sccs,g_bz,"
                              "g_kc,g_scjj,g_cbj,g_cgpl,g_xspl,g_jy,g_sptm,g_pjjj,"
                              "ghs_sn,gc_cid,gc_sn,dw_name,gg_name,color_name,gg_jm,color_jm,g_dzll,"
                              "g_hyj,g_tj,g_tjqx,g_ks,g_js,g_dxdz,g_updatepos,g_iszp,g_zpjf) values "
                              "(?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?)"),
               {textValue(e.sn), textValue(e.name), getPinyinInitials(e.name), price, amount(e.salePrice),
                e.minimumStock, bitValue(e.special), QString(QLatin1String("")), textValue(e.remark),
                amount(opening.quantity), price, price, 0, 0, bitValue(e.forbidden), textValue(e.barcode), price,
                textValue(supplier), e.classCid, textValue(e.classSn), textValue(e.unit), textValue(e.performer),
                textValue(e.director), getPinyinInitials(e.performer), textValue(directorShortCode(db, e.director)),
                amount(e.discount), amount(e.memberPrice), amount(e.specialPrice), bitValue(e.specialPeriod),
                textValue(e.periodStart), textValue(e.periodEnd), bitValue(false), QString(QLatin1String("")),
                bitValue(e.gift), amount(e.giftPoints)});
    result.id = db.lastInsertId();

    if (withStock) {
        // This month's rows are made from the stock before the opening stock is added, so
        // the opening quantity is counted once.
        const QString month = Clock::thisMonthText();
        ensureMonthlyStockSnapshot(db, month);
        moveStock(db, opening.warehouseSn, e.sn, opening.quantity, Money(0), e.purchasePrice);
        // Both numbers are typed: a value beyond the range of an amount is refused, never wrapped.
        const std::optional<Money> checked = Money::checkedProduct(opening.quantity, e.purchasePrice);
        if (!checked)
            throw ValueError(QStringLiteral("金额超出范围，请检查期初库存和商品进价！"));
        const Money value = *checked;
        // The value is the opening quantity times the purchase price. It counts for the month in
        // that warehouse both as stock and as a purchase, like the quantity.
        MonthlyTotalsDelta delta;
        delta.stockQuantity = opening.quantity;
        delta.purchaseQuantity = opening.quantity;
        delta.stockValue = value;
        delta.purchaseAmount = value;
        addMonthlyTotals(db, month, opening.warehouseSn, delta);
        result.openingStock = true;
    }
    // The jxc_goodstmp row is written inside the same transaction, so it exists only if the goods
    // row was committed.
    if (rememberSaved)
        db.execSql(QStringLiteral("insert into jxc_goodstmp (g_sn,g_name) values (?,?)"),
                   {textValue(e.sn), textValue(e.name)});
    tx.commit();
    return result;
}

void modifyGoods(Database& db, qint64 id, const GoodsEntry& e)
{
    Transaction tx(db);
    // Goods that are not special get 0 as both member price and special price.
    const Money specialPrice = e.special ? e.specialPrice : Money(0);
    const Money memberPrice = e.special ? e.memberPrice : Money(0);
    // The goods number, stock, supplier, forbidden flag and the other purchase-price columns are
    // left as they are. g_sccs and g_updatepos are cleared to empty text.
    db.execSql(QStringLiteral("update jxc_goods set gc_cid=?,gc_sn=?,g_name=?,g_jm=?,"
                              "g_sptm=?,dw_name=?,g_zdkc=?,g_jj=?,g_sj=?,"
                              "gg_name=?,color_name=?,g_sccs=?,g_bz=?,"
                              "gg_jm=?,color_jm=?,g_dzll=?,g_hyj=?,g_tj=?,"
                              "g_tjqx=?,g_ks=?,g_js=?,g_dxdz=?,g_updatepos=?,"
                              "g_iszp=?,g_zpjf=?,g_tjsp=? where id=?"),
               {e.classCid, textValue(e.classSn), textValue(e.name), getPinyinInitials(e.name), textValue(e.barcode),
                textValue(e.unit), e.minimumStock, amount(e.purchasePrice), amount(e.salePrice), textValue(e.performer),
                textValue(e.director), QString(QLatin1String("")), textValue(e.remark), getPinyinInitials(e.performer),
                textValue(directorShortCode(db, e.director)), amount(e.discount), amount(memberPrice),
                amount(specialPrice), bitValue(e.specialPeriod), textValue(e.periodStart), textValue(e.periodEnd),
                bitValue(false), QString(QLatin1String("")), bitValue(e.gift), amount(e.giftPoints),
                bitValue(e.special), id});
    tx.commit();
}

QVariantMap loadGoods(Database& db, qint64 id)
{
    // The left join still loads goods with no class row, with gc_name empty. An unknown id gives
    // an empty map.
    const QList<QVariantMap> rows = db.selectRows(
        QStringLiteral("select a.*,b.gc_name from jxc_goods a left join jxc_goodsclass b on a.gc_sn=b.gc_sn "
                       "where a.id=? limit 1"),
        {id});
    return rows.isEmpty() ? QVariantMap() : rows.first();
}

int setGoodsDiscount(Database& db, const QStringList& goodsSns, Money rate)
{
    Transaction tx(db);
    int changed = 0;
    // One update runs per number. Unknown numbers add 0, and a number listed twice is counted
    // twice.
    for (const QString& sn : goodsSns)
        changed += db.execSqlCount(QStringLiteral("update jxc_goods set g_dzll=? where g_sn=?"), {amount(rate), sn});
    tx.commit();
    return changed;
}

int setClassDiscount(Database& db, const QString& classSn, Money rate)
{
    Transaction tx(db);
    // An empty class number changes every goods row. Otherwise gc_sn is matched as a prefix with
    // its wildcards escaped, so class "01" also covers "0101" and "0102".
    const int changed =
        classSn.isEmpty()
            ? db.execSqlCount(QStringLiteral("update jxc_goods set g_dzll=?"), {amount(rate)})
            : db.execSqlCount(QStringLiteral("update jxc_goods set g_dzll=? where gc_sn like ? escape '\\'"),
                              {amount(rate), likeStartsWith(classSn)});
    tx.commit();
    return changed;
}

int moveGoodsToClass(Database& db, const QStringList& goodsSns, const QString& classSn)
{
    Transaction tx(db);
    const QVariant cid =
        db.queryValue(QStringLiteral("select gc_cid from jxc_goodsclass where gc_sn=? order by id limit 1"), {classSn});
    // The cid comes from the first class row by id. An unknown or empty class returns 0 with
    // nothing changed and no commit.
    if (!cid.isValid() || classSn.isEmpty())
        return 0;
    int changed = 0;
    for (const QString& sn : goodsSns)
        changed += db.execSqlCount(QStringLiteral("update jxc_goods set gc_sn=?,gc_cid=? where g_sn=?"),
                                   {classSn, cid, sn});
    tx.commit();
    return changed;
}

void toggleGoodsForbidden(Database& db, const QString& goodsSn)
{
    Transaction tx(db);
    // Any nonzero g_jy becomes 0; 0 or NULL becomes -1.
    db.execSql(QStringLiteral("update jxc_goods set g_jy=case when ifnull(g_jy,0)<>0 then 0 else -1 end where g_sn=?"),
               {goodsSn});
    tx.commit();
}

bool goodsInUse(Database& db, const QString& goodsSn)
{
    return anyRowExists(db, goodsUsageTables(), goodsSn);
}

void deleteGoods(Database& db, const QString& goodsSn)
{
    Transaction tx(db);
    // Every row with the number is deleted; use is not checked here.
    db.execSql(QStringLiteral("delete from jxc_goods where g_sn=?"), {goodsSn});
    tx.commit();
}

QList<QVariantMap> goodsPrintRows(Database& db, const QStringList& goodsSns)
{
    // An empty list returns no rows without a query.
    if (goodsSns.isEmpty())
        return {};
    return db.selectRows(QStringLiteral("select * from jxc_goods where g_sn in (") + placeholders(int(goodsSns.size())) +
                             QStringLiteral(") order by id"),
                         toParams(goodsSns));
}

QList<QVariantMap> goodsLabelRows(Database& db, const QString& company)
{
    // The goods number '00000000' is always left out, and rows are ordered by number.
    return db.selectRows(LabelSelect + QStringLiteral("a.g_sn<>'00000000' order by a.g_sn"), {company});
}

QList<QVariantMap> goodsLabelRows(Database& db, const QString& company, const QStringList& goodsSns)
{
    if (goodsSns.isEmpty())
        return {};
    // The company is bound first because its ? in the select list comes before the marks of the in
    // list.
    SqlParams params{company};
    params += toParams(goodsSns);
    return db.selectRows(LabelSelect + QStringLiteral("a.g_sn in (") + placeholders(int(goodsSns.size())) +
                             QStringLiteral(") order by a.id"),
                         params);
}

int labelPadding(int labelCount)
{
    // This is the number of blanks that fill the last sheet of 10 labels. For example, 23 labels
    // leave a rest of 3 and give 7 blanks, while 20 labels give 0.
    const int rest = labelCount % 10;
    return rest == 0 ? 0 : 10 - rest;
}
