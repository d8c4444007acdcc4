/*
 * Keeps the lines of a gift exchange in jxc_dhzp under a number from startGiftExchange, before any
 * header exists. addGiftLine, setGiftLineQuantity and deleteGiftLine each change those lines with
 * a single statement and no transaction of their own. confirmGiftExchange reads the lines back and
 * checks the customer against their point total. It then posts the header, the stock moves of each
 * line and the member's points in one transaction. A failed check comes back as a GiftRefusal
 * rather than an exception. The statement builders only return SQL and its parameters.
 */
#include "logic/pos/gift_exchange.h"

#include "logic/core/books.h"
#include "logic/core/codes.h"
#include "logic/core/ledger_books.h"
#include "logic/core/textservice.h"
#include "logic/stock/stock_books.h"

QString startGiftExchange(Database& db)
{
    // The number is drawn and its leftover lines are deleted in the same transaction. A number
    // whose earlier exchange was never confirmed therefore starts empty.
    Transaction tx(db);
    const QString number =
        nextDocumentNumber(db, QStringLiteral("jxc_dhd"), QStringLiteral("gl_djh"), QStringLiteral("DH"));
    clearGiftLines(db, number);
    tx.commit();
    return number;
}

std::optional<GiftMember> findGiftMember(Database& db, const QString& typedCard)
{
    const QString card = sanitizeText(typedCard.trimmed());
    if (card.isEmpty())
        return std::nullopt;
    // The inner join on jxc_hyfl drops a member whose level code matches no level. When a card
    // repeats, order by id decides which member comes first.
    const QVariantList r = db.queryRow(QStringLiteral("select a.hy_sn,a.hy_bh,a.hy_name,b.hl_name,a.hy_jf from jxc_hyxx a "
                                                      "join jxc_hyfl b on a.hl_sn=b.hl_sn where a.hy_bh=? order by a.id"),
                                       {card});
    if (r.isEmpty())
        return std::nullopt;
    return GiftMember{r.at(0).toString(), r.at(1).toString(), r.at(2).toString(), r.at(3).toString(),
                      Money::fromVariant(r.at(4))};
}

std::optional<GiftGoods> findGift(Database& db, const QString& typedCode, const QString& warehouseSn)
{
    const QString code = sanitizeText(typedCode.trimmed());
    if (code.isEmpty())
        return std::nullopt;
    // The join needs a stock row in that warehouse, so a gift never stocked there is not found.
    // The code is matched against both the number and the barcode. If each of them matches
    // different goods, order by id with limit 1 takes the lowest id.
    const QVariantList r = db.queryRow(
        QStringLiteral("select a.g_sn,a.g_name,a.g_zpjf,b.kc_sl from jxc_goods a join jxc_kcsp b on a.g_sn=b.g_sn "
                       "where a.g_iszp<>0 and b.ck_sn=? and (a.g_sn=? or a.g_sptm=?) order by a.id limit 1"),
        {warehouseSn, code, code});
    if (r.isEmpty())
        return std::nullopt;
    return GiftGoods{r.at(0).toString(), r.at(1).toString(), Money::fromVariant(r.at(2)), Money::fromVariant(r.at(3))};
}

void addGiftLine(Database& db, const QString& number, const GiftGoods& gift, const QString& operatorName)
{
    // A new line is one unit, so its points dh_jf start equal to the unit points dh_zpjf.
    db.execSql(QStringLiteral("insert into jxc_dhzp (gl_djh,g_sn,dh_zpjf,dh_sl,dh_jf,a_name) values (?,?,?,1,?,?)"),
               {number, gift.sn, gift.points.toVariant(), gift.points.toVariant(), operatorName});
}

void setGiftLineQuantity(Database& db, qint64 lineId, Money quantity)
{
    // Zero and negative quantities are refused before anything is read or written.
    if (quantity <= Money())
        throw ValueError(QStringLiteral("数量必须大于0！"));
    // The unit points come from the stored line, not from the goods. A later change of g_zpjf
    // therefore does not reprice the line. For example, a line of 15 points per unit set to 3 gets
    // dh_jf 45.
    const Money perUnit = Money::fromVariant(db.queryValue(QStringLiteral("select dh_zpjf from jxc_dhzp where id=?"), {lineId}));
    db.execSql(QStringLiteral("update jxc_dhzp set dh_sl=?,dh_jf=? where id=?"),
               {quantity.toVariant(), (perUnit * quantity).toVariant(), lineId});
}

void deleteGiftLine(Database& db, qint64 lineId)
{
    db.execSql(QStringLiteral("delete from jxc_dhzp where id=?"), {lineId});
}

void clearGiftLines(Database& db, const QString& number)
{
    db.execSql(QStringLiteral("delete from jxc_dhzp where gl_djh=?"), {number});
}

SqlStatement giftLinesStatement(const QString& number)
{
    return {QStringLiteral("select a.id,a.gl_djh,a.g_sn,b.g_name,a.dh_zpjf,a.dh_sl,a.dh_jf from jxc_dhzp a "
                           "left join jxc_goods b on a.g_sn=b.g_sn where a.gl_djh=? order by a.id"),
            {number}};
}

QString giftRefusalText(GiftRefusal refusal)
{
    // NoLines gives an empty text like None, so nothing is shown for it. The last return covers
    // any value outside the listed cases.
    switch (refusal) {
    case GiftRefusal::None:
    case GiftRefusal::NoLines: return {};
    case GiftRefusal::OnlyZeroPoints: return QStringLiteral("您只能兑换积分为0的商品！");
    case GiftRefusal::NoMember: return QStringLiteral("请选择会员！");
    case GiftRefusal::UnknownMember: return QStringLiteral("该会员编号不存在！");
    case GiftRefusal::NotEnoughPoints: return QStringLiteral("积分不足，不能兑换！");
    }
    return {};
}

GiftRefusal confirmGiftExchange(Database& db, const GiftExchange& x)
{
    Transaction tx(db);
    refuseSecondPosting(db, "jxc_dhd", "gl_djh", x.number);
    struct Line {
        QString goods;
        Money quantity;
    };
    std::vector<Line> lines;
    Money points;
    Money quantity;
    // The lines are read back from the table. Their quantities and points are summed for the
    // header, and only goods and quantity are kept per line for the stock moves.
    for (const QVariantList& r :
         db.queryRows(QStringLiteral("select g_sn,dh_sl,dh_jf from jxc_dhzp where gl_djh=? order by id"), {x.number})) {
        lines.push_back({r.at(0).toString(), Money::fromVariant(r.at(1))});
        quantity += lines.back().quantity;
        points += Money::fromVariant(r.at(2));
    }
    // Every refusal returns before the commit, so the transaction writes nothing.
    if (lines.empty())
        return GiftRefusal::NoLines;

    QString memberSn = QStringLiteral("");   // stored empty for an ordinary customer
    if (x.ordinaryCustomer) {
        // An ordinary customer passes only when the lines total exactly zero points, whatever
        // their quantities.
        if (points != Money())
            return GiftRefusal::OnlyZeroPoints;
    } else {
        const QString card = sanitizeText(x.memberCard.trimmed());
        if (card.isEmpty())
            return GiftRefusal::NoMember;
        // Unlike findGiftMember, this lookup does not join the level table.
        const QVariantList m =
            db.queryRow(QStringLiteral("select hy_sn,hy_jf from jxc_hyxx where hy_bh=? order by id"), {card});
        if (m.isEmpty())
            return GiftRefusal::UnknownMember;
        // Points equal to the total are enough: a member with 100 points may confirm lines worth
        // 100 and is left with 0.
        if (Money::fromVariant(m.at(1)) < points)
            return GiftRefusal::NotEnoughPoints;
        memberSn = m.at(0).toString();
    }

    // The month is the yyyy-MM key for the month's stock rows; the header date is the full day.
    const QString month = x.today.toString(QStringLiteral("yyyy-MM"));
    db.execSql(QStringLiteral("insert into jxc_dhd (gl_djh,hy_sn,dh_dhrq,dh_sl,dh_jf,dh_note,a_name,ck_sn) "
                              "values (?,?,?,?,?,'',?,?)"),
               {x.number, memberSn, x.today.toString(QStringLiteral("yyyy-MM-dd")), quantity.toVariant(),
                points.toVariant(), x.operatorName, x.warehouseSn});
    // This runs once, before the loop that moves stock for that month.
    ensureMonthlyStockSnapshot(db, month);
    for (const Line& l : lines) {
        // The cost of a unit: the stock row's cost, else the preset purchase price, else 0.
        const QVariant stockCost = db.queryValue(QStringLiteral("select kc_cbj from jxc_kcsp where ck_sn=? and g_sn=?"),
                                                 {x.warehouseSn, l.goods});
        const QVariant presetCost = db.queryValue(QStringLiteral("select g_jj from jxc_goods where g_sn=?"), {l.goods});
        const Money cost = !stockCost.isNull()    ? Money::fromVariant(stockCost)
                           : !presetCost.isNull() ? Money::fromVariant(presetCost)
                                                  : Money();
        // Each line goes out as a negative quantity from the warehouse, the goods' total and the
        // month. The month's value falls by quantity times unit cost: 2 units at cost 7.5 take off
        // 15.
        moveWarehouseStock(db, x.warehouseSn, l.goods, -l.quantity, cost);
        moveGoodsStock(db, l.goods, -l.quantity);
        moveMonthStock(db, month, x.warehouseSn, -l.quantity, -(l.quantity * cost));
    }
    // Only a member's points are reduced, by the lines' total. An ordinary customer's exchange has
    // passed with zero points.
    if (!memberSn.isEmpty())
        db.execSql(QStringLiteral("update jxc_hyxx set hy_jf=hy_jf-? where hy_sn=?"), {points.toVariant(), memberSn});
    tx.commit();
    return GiftRefusal::None;
}

SqlStatement giftListStatement(const QueryCriteria& c)
{
    SqlConditions w;
    w.period(QStringLiteral("b.dh_dhrq"), c.period)
        .containsAny({QStringLiteral("a.g_sn"), QStringLiteral("g.g_jm"), QStringLiteral("g.g_name")}, c.keyForms);
    // Joining jxc_dhd leaves out lines that have no header yet. Joining goods drops lines whose
    // goods are gone. The member is left-joined only on a non-empty code, so an ordinary
    // customer's exchange shows empty member columns.
    return {QStringLiteral("select a.id,a.gl_djh,a.g_sn,a.dh_zpjf,a.dh_sl,a.dh_jf,a.a_name,b.dh_dhrq,g.g_name,g.g_jm,"
                           "b.hy_sn,m.hy_bh,m.hy_name from jxc_dhzp a join jxc_dhd b on a.gl_djh=b.gl_djh "
                           "join jxc_goods g on a.g_sn=g.g_sn left join jxc_hyxx m on b.hy_sn=m.hy_sn and b.hy_sn<>''") +
                w.where() + QStringLiteral(" order by a.id desc"),
            w.params()};
}
