/*
 * Handles split and bundle documents through one flow over two table sets, chosen by
 * splitBundleTables. The start refusals check a source or target goods in one warehouse. While the
 * document is edited, its component lines sit in the lines table under the document number. The
 * preview table shows stock before and after, and postSplitBundle writes the header and moves the
 * stock. A split sends the source out and the components in, and a bundle runs the other way. Any
 * gap between the document value and the component total is booked as an expense, and the posting
 * is logged in the same transaction.
 */
#include "logic/stock/split_bundle.h"

#include "logic/core/books.h"
#include "logic/core/ledger_books.h"
#include "logic/core/lookups.h"
#include "logic/core/oplog.h"
#include "logic/stock/stock_books.h"

namespace {

// This goods code is never accepted as a source or target.
const QString BalancingGoods = QStringLiteral("00000000");

// One component line as read back for preview and posting; amount is the stored line amount, not
// recomputed.
struct Component {
    QString goods;
    QString name;
    Money price;
    Money quantity;
    Money amount;
    QString warehouseSn;
};

std::vector<Component> components(Database& db, const SplitBundleTables& t, const QString& number)
{
    std::vector<Component> out;
    // Column names come from the table set. The left join keeps lines whose goods is gone, with an
    // empty name, and lines come in id order.
    QSqlQuery q = db.openSelect(QStringLiteral("select a.g_sn,b.g_name,a.%1,a.%2,a.%3,a.ck_sn from %4 a "
                                               "left join jxc_goods b on a.g_sn=b.g_sn where a.gl_djh=? order by a.id")
                                    .arg(t.price, t.quantity, t.amount, t.lines),
                                {number});
    while (q.next())
        out.push_back({q.value(0).toString(), q.value(1).toString(), Money::fromVariant(q.value(2)),
                       Money::fromVariant(q.value(3)), Money::fromVariant(q.value(4)), q.value(5).toString()});
    return out;
}

} // namespace

const SplitBundleTables& splitBundleTables(SplitBundleKind kind)
{
    // Values follow the field order of SplitBundleTables: header table, lines table, a code not
    // used here, then date, cost, quantity, note, price and amount columns, document name and
    // expense kind.
    static const SplitBundleTables split{
        QStringLiteral("jxc_cfd"), QStringLiteral("jxc_cfsp"), QStringLiteral("CF"),     QStringLiteral("cf_cfrq"),
        QStringLiteral("cf_cbj"),  QStringLiteral("cf_sl"),    QStringLiteral("cf_note"), QStringLiteral("cf_dj"),
        QStringLiteral("cf_zje"),  QStringLiteral("拆分单"),   QStringLiteral("拆分成本差额")};
    static const SplitBundleTables bundle{
        QStringLiteral("jxc_kbd"), QStringLiteral("jxc_kbsp"), QStringLiteral("KB"),     QStringLiteral("kb_kbrq"),
        QStringLiteral("kb_cbj"),  QStringLiteral("kb_sl"),    QStringLiteral("kb_note"), QStringLiteral("kb_dj"),
        QStringLiteral("kb_zje"),  QStringLiteral("捆绑单"),   QStringLiteral("捆绑成本差额")};
    // Any kind other than Split gets the bundle tables.
    return kind == SplitBundleKind::Split ? split : bundle;
}

// --- Source and target ------------------------------------------------------------------

std::optional<StockedGoods> findStockedGoods(Database& db, const QString& warehouseSn, const QString& goodsSn)
{
    // Only enabled goods other than the balancing code that have a stock row in that warehouse
    // qualify; if there are several rows, the lowest row id wins.
    const QList<QVariantMap> rows = db.selectRows(
        QStringLiteral("select a.g_sn,a.g_name,a.dw_name,a.gg_name,b.kc_sl,b.kc_cbj from jxc_goods a,jxc_kcsp b "
                       "where a.g_sn=b.g_sn and a.g_jy=0 and a.g_sn<>? and a.g_sn=? and b.ck_sn=? order by b.id limit 1"),
        {BalancingGoods, goodsSn, warehouseSn});
    if (rows.isEmpty())
        return std::nullopt;
    const QVariantMap& r = rows.first();
    return StockedGoods{r.value(QStringLiteral("g_sn")).toString(),
                        r.value(QStringLiteral("g_name")).toString(),
                        r.value(QStringLiteral("dw_name")).toString(),
                        r.value(QStringLiteral("gg_name")).toString(),
                        Money::fromVariant(r.value(QStringLiteral("kc_sl"))),
                        Money::fromVariant(r.value(QStringLiteral("kc_cbj")))};
}

QString splitStartRefusal(Database& db, const QString& warehouseSn, const QString& goodsSn, Money quantity)
{
    const std::optional<StockedGoods> g = findStockedGoods(db, warehouseSn, goodsSn);
    if (!g)
        return QStringLiteral("被拆分商品不存在，请选择拆分商品！");
    // Zero is refused as well as negative quantities.
    if (quantity <= Money())
        return QStringLiteral("拆分数量必须大于0！");
    // The quantity must fit both the warehouse row and the goods total g_kc. Example: 5 in this
    // warehouse but 3 overall allows at most 3.
    const Money total = Money::fromVariant(db.queryValue(QStringLiteral("select g_kc from jxc_goods where g_sn=?"),
                                                         {goodsSn}));
    if (quantity > g->stock || quantity > total)
        return QStringLiteral("拆分数量不允许大于库存数量！");
    // An empty string means no refusal.
    return {};
}

// No stock limit applies, because bundling adds to the target; bundleComponentRefusal checks each
// component's stock instead.
QString bundleStartRefusal(Database& db, const QString& warehouseSn, const QString& goodsSn, Money quantity)
{
    if (!findStockedGoods(db, warehouseSn, goodsSn))
        return QStringLiteral("捆绑商品不存在，请选择拆分商品！");
    if (quantity <= Money())
        return QStringLiteral("捆绑数量必须大于0！");
    return {};
}

// --- Lines ------------------------------------------------------------------------------

SqlStatement splitBundleLinesQuery(SplitBundleKind kind, const QString& number)
{
    const SplitBundleTables& t = splitBundleTables(kind);
    return {QStringLiteral("select a.id,a.gl_djh,a.g_sn,a.%1 as dj,a.%2 as sl,a.%3 as zje,a.ck_sn,a.a_name,b.g_name,"
                           "b.g_jm,b.dw_name,b.gg_name,b.color_name,c.ck_name from %4 a join jxc_goods b "
                           "on a.g_sn=b.g_sn left join jxc_ckxx c on a.ck_sn=c.ck_sn where a.gl_djh=? order by a.id")
                .arg(t.price, t.quantity, t.amount, t.lines),
            {number}};
}

qint64 addSplitBundleLine(Database& db, SplitBundleKind kind, const SplitBundleLine& l)
{
    const SplitBundleTables& t = splitBundleTables(kind);
    // The amount is computed here as quantity times price, e.g. 4 at 1.25 stores 5.00.
    // updateSplitBundleLine does the same.
    db.execSql(QStringLiteral("insert into %1 (gl_djh,g_sn,%2,%3,%4,ck_sn,a_name) values (?,?,?,?,?,?,?)")
                   .arg(t.lines, t.price, t.quantity, t.amount),
               {l.number, l.goods, l.price.toVariant(), l.quantity.toVariant(), (l.quantity * l.price).toVariant(),
                textValue(l.warehouseSn), textValue(l.operatorName)});
    return db.lastInsertId();
}

void updateSplitBundleLine(Database& db, SplitBundleKind kind, qint64 id, const SplitBundleLine& l)
{
    const SplitBundleTables& t = splitBundleTables(kind);
    db.execSql(QStringLiteral("update %1 set gl_djh=?,g_sn=?,%2=?,%3=?,%4=?,ck_sn=?,a_name=? where id=?")
                   .arg(t.lines, t.price, t.quantity, t.amount),
               {l.number, l.goods, l.price.toVariant(), l.quantity.toVariant(), (l.quantity * l.price).toVariant(),
                textValue(l.warehouseSn), textValue(l.operatorName), id});
}

void deleteSplitBundleLine(Database& db, SplitBundleKind kind, qint64 id)
{
    db.execSql(QStringLiteral("delete from %1 where id=?").arg(splitBundleTables(kind).lines), {id});
}

int deleteSplitBundleLines(Database& db, SplitBundleKind kind, const QString& number)
{
    // Returns how many lines were deleted.
    return db.execSqlCount(QStringLiteral("delete from %1 where gl_djh=?").arg(splitBundleTables(kind).lines),
                           {number});
}

int splitBundleLineCount(Database& db, SplitBundleKind kind, const QString& number)
{
    return db.queryScalar(QStringLiteral("select count(*) from %1 where gl_djh=?").arg(splitBundleTables(kind).lines),
                          {number})
        .toInt();
}

// Lines already under the new number stay there, so the two sets merge.
void renumberSplitBundleLines(Database& db, SplitBundleKind kind, const QString& from, const QString& to)
{
    db.execSql(QStringLiteral("update %1 set gl_djh=? where gl_djh=?").arg(splitBundleTables(kind).lines), {to, from});
}

QString bundleComponentRefusal(Database& db, const QString& warehouseSn, const QString& goodsSn, Money quantity)
{
    const std::optional<StockRow> row = findStockRow(db, warehouseSn, goodsSn);
    if (!row)
        return QStringLiteral("该仓库没有此商品，请选择商品！");
    // Stock equal to the quantity passes; only a shortfall is refused.
    if (row->quantity < quantity)
        return QStringLiteral("库存不足，请重新输入捆绑数量！");
    return {};
}

// --- Preview ----------------------------------------------------------------------------

Money splitBundleAmount(const SplitBundleDocument& d)
{
    return d.quantity * d.cost;
}

void writeSplitBundlePreview(Database& db, const SplitBundleDocument& d)
{
    const SplitBundleTables& t = splitBundleTables(d.kind);
    const bool split = d.kind == SplitBundleKind::Split;
    Transaction tx(db);
    // The table is cleared on every call, so it only holds the latest preview.
    db.execSql(QStringLiteral("delete from jxc_cfsptmp"));
    const QString insert = QStringLiteral("insert into jxc_cfsptmp (g_sn,g_name,tmp_cksl,tmp_ckje,tmp_rksl,tmp_rkje,"
                                          "tmp_currkc,tmp_kc) values (?,?,?,?,?,?,?,?)");
    const auto row = [&](const QString& goods, const QString& name, Money outQty, Money outValue, Money inQty,
                         Money inValue, Money current, Money after) {
        db.execSql(insert, {goods, textValue(name), outQty.toVariant(), outValue.toVariant(), inQty.toVariant(),
                            inValue.toVariant(), current.toVariant(), after.toVariant()});
    };
    const QString name = db.queryValue(QStringLiteral("select g_name from jxc_goods where g_sn=?"), {d.goods}).toString();
    const Money amount = splitBundleAmount(d);
    // The source or target row comes first. Example with current stock 10 and quantity 3: a split
    // sends 3 out and leaves 7, while a bundle brings 3 in and gives 13.
    if (split)
        row(d.goods, name, d.quantity, amount, Money(), Money(), d.currentStock, d.currentStock - d.quantity);
    else
        row(d.goods, name, Money(), Money(), d.quantity, amount, d.currentStock, d.currentStock + d.quantity);
    // Each component row uses the stock of its own line's warehouse. It enters for a split and
    // leaves for a bundle.
    for (const Component& c : components(db, t, d.number)) {
        const Money s = getStockInWarehouse(db, c.warehouseSn, c.goods);
        if (split)
            row(c.goods, c.name, Money(), Money(), c.quantity, c.amount, s, s + c.quantity);
        else
            row(c.goods, c.name, c.quantity, c.amount, Money(), Money(), s, s - c.quantity);
    }
    tx.commit();
}

QString splitBundlePreviewSql()
{
    return QStringLiteral("select id,g_sn,g_name,tmp_cksl,tmp_ckje,tmp_rksl,tmp_rkje,tmp_currkc,tmp_kc "
                          "from jxc_cfsptmp order by id");
}

// --- Save -------------------------------------------------------------------------------

SplitBundleResult postSplitBundle(Database& db, const SplitBundleDocument& d)
{
    const SplitBundleTables& t = splitBundleTables(d.kind);
    const bool split = d.kind == SplitBundleKind::Split;
    Transaction tx(db);
    // A number already present in the header table is refused before anything is read or written.
    refuseSecondPosting(db, t.header.toLatin1().constData(), "gl_djh", d.number);
    const std::vector<Component> lines = components(db, t, d.number);
    // Throwing here leaves the transaction uncommitted, so a document without component lines
    // writes nothing.
    if (lines.empty())
        throw DbError(QStringLiteral("没有商品，不能保存！"));

    const QString day = documentDayText(d.date);
    const QString month = documentMonthText(d.date);
    ensureMonthlyStockSnapshot(db, month);

    // The header stores cost and quantity but no amount; splitBundleDocumentsQuery recomputes zje
    // from them.
    db.execSql(QStringLiteral("insert into %1 (gl_djh,ck_sn,%2,g_sn,%3,%4,u_sn,a_name,%5) values (?,?,?,?,?,?,?,?,?)")
                   .arg(t.header, t.date, t.cost, t.quantity, t.note),
               {d.number, textValue(d.warehouseSn), day, d.goods, d.cost.toVariant(), d.quantity.toVariant(),
                textValue(d.handlerSn), textValue(d.operatorName), textValue(d.note)});

    // The source leaves (split) or the target enters (bundle) at its own cost.
    const Money sign = split ? Money(-1) : Money(1);
    const Money amount = splitBundleAmount(d);
    moveWarehouseStock(db, d.warehouseSn, d.goods, sign * d.quantity, d.cost);
    moveGoodsStock(db, d.goods, sign * d.quantity);
    moveMonthStock(db, month, d.warehouseSn, sign * d.quantity, sign * amount);

    // The components go the other way, each at its line's amount; a component entering a
    // warehouse without a row gets one at the line's cost, an existing row keeps its cost.
    Money lineTotal;
    for (const Component& c : lines) {
        // -sign turns each component the opposite way from the source or target.
        moveWarehouseStock(db, c.warehouseSn, c.goods, -sign * c.quantity, c.price);
        moveGoodsStock(db, c.goods, -sign * c.quantity);
        moveMonthStock(db, month, c.warehouseSn, -sign * c.quantity, -sign * c.amount);
        lineTotal += c.amount;
    }

    // The value put into stock minus the value taken out.
    SplitBundleResult r;
    r.number = d.number;
    r.lineCount = int(lines.size());
    // Example split: source 2 at 10.00 sends 20.00 out and components worth 23.00 come in, giving
    // +3.00. Bundling the same figures gives -3.00. Any nonzero result, negative included, is
    // booked under the kind's expense kind.
    r.difference = split ? lineTotal - amount : amount - lineTotal;
    if (!r.difference.isZero()) {
        addExpenseEntry(db, {day, t.expenseKind, r.difference, d.handlerSn,
                             t.documentName + d.number + QStringLiteral("成本差额"), d.operatorName,
                             QStringLiteral("费用")});
        r.expenseBooked = true;
    }
    // The log counts component lines, not quantities.
    writeLog(db, QStringLiteral("增加") + t.documentName + d.number + QStringLiteral("，共") +
                     QString::number(lines.size()) + QStringLiteral("种商品"),
             d.operatorName);
    tx.commit();
    return r;
}

// --- Query ------------------------------------------------------------------------------

SqlStatement splitBundleDocumentsQuery(SplitBundleKind kind, const SplitBundleFilter& f)
{
    const SplitBundleTables& t = splitBundleTables(kind);
    SqlConditions w;
    // Both ends of the period are inclusive. The warehouse and handler conditions are added only
    // when set.
    w.add(QStringLiteral("a.%1>=? and a.%1<=?").arg(t.date), {f.period.fromText(), f.period.toText()})
        .containsAny({QStringLiteral("b.g_name"), QStringLiteral("b.g_jm"), QStringLiteral("a.g_sn")}, f.goodsForms)
        .equalsIfSet(QStringLiteral("a.ck_sn"), f.warehouseSn)
        .equalsIfSet(QStringLiteral("a.u_sn"), f.handlerSn);
    // Inner joins drop documents whose goods, warehouse or handler row is missing; results come
    // newest first.
    return {QStringLiteral("select a.*,a.%1 as rq,a.%2 as cbj,a.%3 as sl,a.%4 as note,round(a.%2*a.%3,4) as zje,"
                           "b.g_name,b.g_jm,b.dw_name,b.gg_name,b.color_name,c.ck_name,u.u_name from %5 a "
                           "join jxc_goods b on a.g_sn=b.g_sn join jxc_ckxx c on a.ck_sn=c.ck_sn "
                           "join jxc_user u on a.u_sn=u.u_sn")
                    .arg(t.date, t.cost, t.quantity, t.note, t.header) +
                w.where() + QStringLiteral(" order by a.id desc"),
            w.params()};
}
