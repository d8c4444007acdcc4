/*
 * Handles till returns against a paid till sale. The sale is found first, and its goods are then
 * added as lines in jxc_posthsp under a new "XT" number, each line capped at what the sale still
 * has left to return. The lines can be edited, and a refund is proposed by rounding their total
 * up. postTillReturn checks every line again against the sale and writes every book with the signs
 * turned, inside one transaction. returnedOf is the shared count of what has already been taken
 * back: adding goods uses it with the open return, and posting uses it without.
 */
#include "logic/pos/till_return.h"

#include "logic/accounts/bank_accounts.h"
#include "logic/core/appstate.h"
#include "logic/core/books.h"
#include "logic/core/codes.h"
#include "logic/core/ledger_books.h"
#include "logic/core/oplog.h"
#include "logic/core/settings.h"
#include "logic/core/textservice.h"
#include "logic/pos/till_pricing.h"
#include "logic/sales/customer_return_posting.h"
#include "logic/sales/sale_posting.h"

#include <QHash>

namespace {

// What the returns of a sale took back, per goods: the lines of the posted returns, and
// the lines standing under `openReturn` ('' none), the return being made.
QHash<QString, Money> returnedOf(Database& db, const QString& saleNumber, const QString& openReturn)
{
    // A line counts only if it belongs to the open return or to a return that has a jxc_posthd
    // header, so lines of other unposted returns are ignored. Goods never returned have no key,
    // and lookups of them read 0.
    QHash<QString, Money> out;
    for (const QVariantMap& r : db.selectRows(
             QStringLiteral("select a.g_sn,sum(a.pos_sl) as sl from jxc_posthsp a where a.pos_xsdh=? and "
                            "(a.gl_djh=? or exists (select 1 from jxc_posthd b where b.gl_djh=a.gl_djh)) "
                            "group by a.g_sn"),
             {saleNumber, openReturn})) {
        out.insert(r.value(QStringLiteral("g_sn")).toString(), Money::fromVariant(r.value(QStringLiteral("sl"))));
    }
    return out;
}

} // namespace

// Example with one place: 12.34 is cut to 12.3, which is below 12.34, so one unit of 0.1 is added,
// giving 12.4. A total of 12.3 cuts to itself and is returned as it is.
Money tillRefund(Money total, const QString& decimalsSetting)
{
    bool ok = false;
    const int digits = decimalsSetting.trimmed().toInt(&ok);
    // A setting that is not a number, or is outside 0 to 3, skips rounding altogether.
    if (!ok || digits < 0 || digits >= 4)
        return total;
    const Money cut = total.truncated(digits);
    if (cut >= total)
        return cut;
    // Dividing Money::Scale by ten once per kept place gives one unit of the last kept place as a
    // raw value.
    qint64 unit = Money::Scale;
    for (int i = 0; i < digits; ++i)
        unit /= 10;
    return cut + Money::fromRaw(unit);
}

ReturnPoints computeReturnPoints(Money refund, std::optional<Money> nonSpecialTotal, bool specialsEarnPoints,
                                 const PointsRule& rule, qint64 oldRemainder)
{
    // When special goods earn no points, the refund is capped at the non-special lines' total. A
    // non-special total of 0 leaves the refund uncapped, and having no non-special lines at all
    // makes it 0.
    Money eligible = refund;
    if (!specialsEarnPoints) {
        if (!nonSpecialTotal)
            eligible = Money();
        else if (eligible > *nonSpecialTotal && !nonSpecialTotal->isZero())
            eligible = *nonSpecialTotal;
    }
    // Example: an eligible 50 against a non-special total of 30 becomes 30. With carry-over and an
    // old remainder of 7, that leaves 23. At 10 per point, back = 2 and remainder = 3. An eligible
    // 5 with a remainder of 7 gives d = -2, so back = 0 and remainder = -2.
    qint64 d = wholeUnits(eligible);
    if (rule.carryOver)
        d -= oldRemainder;
    // A rule that is not stored, or that holds the no-rule sentinel, uses the fixed per-point
    // figure for returns instead.
    const qint64 perPoint = !rule.stored || rule.moneyPerPoint == Money(NoRuleMoneyPerPoint)
        ? ReturnNoRuleMoneyPerPoint
        : wholeUnits(rule.moneyPerPoint);
    ReturnPoints out;
    if (perPoint <= 0) {
        out.remainder = d;
        return out;
    }
    // C++ division truncates toward zero and the remainder keeps the sign of d.
    out.back = d / perPoint;
    out.remainder = d % perPoint;
    return out;
}

std::optional<TillReturnSale> findTillSaleForReturn(Database& db, const QString& typed)
{
    // An empty number after trimming returns nullopt before any query runs.
    const QString number = sanitizeText(typed.trimmed());
    if (number.isEmpty())
        return std::nullopt;
    // Held sales (pos_note 'gd') are excluded. The member join only applies when hy_sn is
    // non-empty, so a sale without a member reads hy_bh as null, which becomes ''. If several
    // headers share the number, the one with the lowest id is taken.
    const QList<QVariantMap> rows = db.selectRows(
        QStringLiteral("select a.gl_djh,a.pos_xsrq,a.u_sn,a.ck_sn,a.kh_sn,a.hy_sn,b.hy_bh from jxc_posxsd a "
                       "left join jxc_hyxx b on a.hy_sn=b.hy_sn and a.hy_sn<>'' "
                       "where a.gl_djh=? and ifnull(a.pos_note,'')<>'gd' order by a.id limit 1"),
        {number});
    if (rows.isEmpty())
        return std::nullopt;
    const QVariantMap& r = rows.first();
    TillReturnSale s;
    s.number = r.value(QStringLiteral("gl_djh")).toString();
    s.date = r.value(QStringLiteral("pos_xsrq")).toString();
    s.card = r.value(QStringLiteral("hy_bh")).toString();
    s.guideSn = r.value(QStringLiteral("u_sn")).toString();
    s.warehouseSn = r.value(QStringLiteral("ck_sn")).toString();
    s.customerSn = r.value(QStringLiteral("kh_sn")).toString();
    s.memberSn = r.value(QStringLiteral("hy_sn")).toString();
    return s;
}

QString nextTillReturnNumber(Database& db)
{
    return nextDocumentNumber(db, QStringLiteral("jxc_xsthd"), QStringLiteral("gl_djh"), QStringLiteral("XT"));
}

QPair<QString, SqlParams> tillReturnLinesStatement(const QString& number)
{
    // The left join keeps a line whose goods row is missing, and that line gets an empty name.
    return {QStringLiteral("select a.id,a.gl_djh,a.g_sn,b.g_name,a.pos_dj,a.pos_dzl,a.pos_xssl,a.pos_sl,a.pos_zje,"
                           "a.pos_zhje,a.a_name,a.pos_xsdh from jxc_posthsp a left join jxc_goods b on a.g_sn=b.g_sn "
                           "where a.gl_djh=? order by a.id"),
            {number}};
}

std::vector<TillReturnLine> readTillReturnLines(Database& db, const QString& number)
{
    const auto [sql, params] = tillReturnLinesStatement(number);
    std::vector<TillReturnLine> out;
    // The lines come back in id order, which is the order they were added in.
    for (const QVariantMap& r : db.selectRows(sql, params)) {
        TillReturnLine l;
        l.id = r.value(QStringLiteral("id")).toLongLong();
        l.goodsSn = r.value(QStringLiteral("g_sn")).toString();
        l.goodsName = r.value(QStringLiteral("g_name")).toString();
        l.price = Money::fromVariant(r.value(QStringLiteral("pos_dj")));
        l.rate = Money::fromVariant(r.value(QStringLiteral("pos_dzl")));
        l.sold = Money::fromVariant(r.value(QStringLiteral("pos_xssl")));
        l.quantity = Money::fromVariant(r.value(QStringLiteral("pos_sl")));
        l.amount = Money::fromVariant(r.value(QStringLiteral("pos_zje")));
        l.saleNumber = r.value(QStringLiteral("pos_xsdh")).toString();
        out.push_back(l);
    }
    return out;
}

Money tillReturnTotal(Database& db, const QString& number)
{
    Money total;
    // The amounts are summed in Money on the client side, so the result is the exact unrounded
    // total that tillRefund rounds up.
    QSqlQuery q = db.openSelect(QStringLiteral("select pos_zje from jxc_posthsp where gl_djh=?"), {number});
    while (q.next())
        total += Money::fromVariant(q.value(0));
    return total;
}

QString tillReturnSaleOf(Database& db, const QString& number)
{
    // The sale is read from the oldest line; all lines of a return are meant to share it, and
    // postTillReturn enforces that.
    return db.queryScalar(QStringLiteral("select pos_xsdh from jxc_posthsp where gl_djh=? order by id limit 1"),
                          {number});
}

ReturnAdd addTillReturnGoods(Database& db, const QString& returnNumber, const TillReturnSale& sale,
                             const QString& code, const QString& operatorName)
{
    ReturnAdd out;
    const QString key = sanitizeText(code.trimmed());
    // An empty code leaves the status at its default, NotOnSale, with no lines added.
    if (key.isEmpty())
        return out;
    Transaction tx(db);
    // A code can match a goods number or a barcode. Every sale line of a matching goods is walked
    // in line order.
    const QList<QVariantMap> sold = db.selectRows(
        QStringLiteral("select a.g_sn,a.pos_dj,a.pos_sl,a.pos_zje,a.pos_dzl from jxc_posxssp a "
                       "inner join jxc_goods b on a.g_sn=b.g_sn where a.gl_djh=? and (b.g_sn=? or b.g_sptm=?) "
                       "order by a.id"),
        {sale.number, key, key});
    // Goods that are not on the sale return NotOnSale without committing; nothing has been written
    // at this point.
    if (sold.isEmpty())
        return out;
    // What every return of the sale took back already, this one's lines included.
    QHash<QString, Money> taken = returnedOf(db, sale.number, returnNumber);
    // The already-returned quantity is drawn down against the sale lines in order. Example: a
    // goods sold as lines of 3 and 2, with 4 already returned. The first line has -1 left, so it
    // is skipped and 1 carries over. The second line has 2 - 1 = 1 left, so a line of quantity 1
    // is added.
    for (const QVariantMap& r : sold) {
        const QString goods = r.value(QStringLiteral("g_sn")).toString();
        const Money soldQuantity = Money::fromVariant(r.value(QStringLiteral("pos_sl")));
        // operator[] inserts 0 for goods with no earlier returns, so a fresh goods has its whole
        // line left.
        Money& already = taken[goods];
        const Money left = soldQuantity - already;
        if (left <= Money()) {
            already -= soldQuantity;   // this line's share is used up: the next line of the goods goes on
            continue;
        }
        const Money price = Money::fromVariant(r.value(QStringLiteral("pos_dj")));
        const Money rate = Money::fromVariant(r.value(QStringLiteral("pos_dzl")));
        // A full line reuses the sold amount, so the refund matches the sale to the cent. A
        // partial line is priced again from price x rate x quantity.
        const Money amount = left == soldQuantity ? Money::fromVariant(r.value(QStringLiteral("pos_zje")))
                                                  : checkedTillAmount(tillLineAmount(left, price, rate));
        // pos_xssl keeps the sale line's own quantity. pos_xsdh ties the line to the sale, and
        // both returnedOf and postTillReturn rely on that link.
        db.execSql(QStringLiteral("insert into jxc_posthsp (gl_djh,g_sn,pos_dj,pos_xssl,pos_sl,pos_zje,a_name,pos_dzl,"
                                  "pos_zhje,pos_xsdh) values (?,?,?,?,?,?,?,?,?,?)"),
                   {returnNumber, goods, price.toVariant(), soldQuantity.toVariant(), left.toVariant(),
                    amount.toVariant(), textValue(operatorName), rate.toVariant(), amount.toVariant(), sale.number});
        // Once a line is added, the carried-over quantity is used up, so any later lines of the
        // same goods are returned in full.
        already = Money();
        ++out.lines;
    }
    tx.commit();
    // Adding the same code a second time finds this return's own lines in taken and reports
    // NothingLeft.
    out.status = out.lines > 0 ? ReturnAddStatus::Added : ReturnAddStatus::NothingLeft;
    return out;
}

void setTillReturnQuantity(Database& db, qint64 lineId, Money quantity)
{
    // An unknown line id changes nothing. The new quantity is not checked against the sale here;
    // that check happens at posting.
    const QVariantList r = db.queryRow(QStringLiteral("select pos_dj,pos_dzl from jxc_posthsp where id=?"), {lineId});
    if (r.isEmpty())
        return;
    const Money amount =
        checkedTillAmount(tillLineAmount(quantity, Money::fromVariant(r.at(0)), Money::fromVariant(r.at(1))));
    db.execSql(QStringLiteral("update jxc_posthsp set pos_sl=?,pos_zje=?,pos_zhje=? where id=?"),
               {quantity.toVariant(), amount.toVariant(), amount.toVariant(), lineId});
}

void deleteTillReturnLine(Database& db, qint64 lineId)
{
    db.execSql(QStringLiteral("delete from jxc_posthsp where id=?"), {lineId});
}

int deleteTillReturnLines(Database& db, const QString& number)
{
    // Returns the number of lines deleted, which is 0 for a number without lines.
    return db.execSqlCount(QStringLiteral("delete from jxc_posthsp where gl_djh=?"), {number});
}

TillReturnResult postTillReturn(Database& db, const TillReturn& r)
{
    // A negative refund is refused before the transaction opens.
    if (r.refund < Money())
        throw DbError(QStringLiteral("退货金额不能为负数，请重新输入！"));
    Transaction tx(db);
    // Both the customer-return header and the till-return header are checked, so a number posted
    // under either one is refused.
    refuseSecondPosting(db, "jxc_xsthd", "gl_djh", r.number);
    refuseSecondPosting(db, "jxc_posthd", "gl_djh", r.number);

    const std::vector<TillReturnLine> returned = readTillReturnLines(db, r.number);
    if (returned.empty())
        throw DbError(QStringLiteral("没有退货商品，不能退货！"));
    // Every line from the sale the return books to, and no more than it has left.
    QHash<QString, Money> onThisReturn;
    for (const TillReturnLine& l : returned) {
        if (l.saleNumber != r.sale.number)
            throw DbError(QStringLiteral("退货商品不属于销售单") + r.sale.number + QStringLiteral("，请重新选择！"));
        onThisReturn[l.goodsSn] += l.quantity;
    }
    // With no open return, only posted returns are counted. This return has no header yet (the
    // checks above ensure that), so its own lines are not counted twice.
    const QHash<QString, Money> before = returnedOf(db, r.sale.number, QString());
    for (auto it = onThisReturn.cbegin(); it != onThisReturn.cend(); ++it) {
        const Money sold = Money::fromVariant(db.queryValue(
            QStringLiteral("select sum(pos_sl) from jxc_posxssp where gl_djh=? and g_sn=?"), {r.sale.number, it.key()}));
        // Example: sold 5, returned earlier 3, on this return 3. Since 3 + 3 > 5, the posting is
        // refused.
        if (before.value(it.key()) + it.value() > sold)
            throw DbError(TillReturnTooMuchText);
    }

    TillReturnResult out;
    out.number = r.number;
    out.lineCount = int(returned.size());
    out.refund = r.refund;
    Money exactTotal;
    for (const TillReturnLine& l : returned)
        exactTotal += l.amount;
    // T is the rounded-up line total. R is what the operator actually refunds, and R - T is stored
    // below as the rounding difference.
    out.total = tillRefund(exactTotal, OptPosDecimals);

    const QString time = r.now.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
    const QString day = r.now.toString(QStringLiteral("yyyy-MM-dd"));
    const QString customer = r.sale.customerSn;
    const QString warehouse = r.sale.warehouseSn;
    const QString guide = r.sale.guideSn;
    const Money R = r.refund;
    const Money T = out.total;

    // Points back.
    const QString memberSn = r.sale.memberSn;
    Money remainderAfter;
    // Points, remainder, level, spending and visits are touched only when the sale had a member
    // and that member's row still exists. Otherwise remainderAfter stays 0.
    if (!memberSn.isEmpty()) {
        const QList<QVariantMap> rows = db.selectRows(
            QStringLiteral("select hy_sn,hy_jf,hy_ye,hy_sj,hl_sn from jxc_hyxx where hy_sn=? order by id limit 1"),
            {memberSn});
        if (!rows.isEmpty()) {
            const QVariantMap& m = rows.first();
            // The SQL sum is null when no returned line is non-special, and that null becomes
            // nullopt.
            const QVariant nonSpecial = db.queryValue(
                QStringLiteral("select sum(a.pos_zje) from jxc_posthsp a join jxc_goods b on a.g_sn=b.g_sn "
                               "where a.gl_djh=? and ifnull(b.g_tjsp,0)=0"),
                {r.number});
            out.points = computeReturnPoints(
                R, nonSpecial.isNull() ? std::nullopt : std::optional<Money>(Money::fromVariant(nonSpecial)),
                settingIsOn(OptSpecialEarnsPoints), loadPointsRule(db),
                wholeUnits(Money::fromVariant(m.value(QStringLiteral("hy_ye")))));
            // The level is recomputed from the points left only when the member's hy_sj flag is
            // set and levelForPoints finds a level. Otherwise the stored level is kept.
            const qint64 pointsAfter = wholeUnits(Money::fromVariant(m.value(QStringLiteral("hy_jf")))) - out.points.back;
            QString level = m.value(QStringLiteral("hl_sn")).toString();
            if (bitIsSet(m.value(QStringLiteral("hy_sj")))) {
                if (const std::optional<QString> l = levelForPoints(db, Money(pointsAfter)))
                    level = *l;
            }
            // hy_ye is overwritten with the new remainder rather than adjusted. The spending total
            // drops by R, and the visit count still rises by 1.
            db.execSql(QStringLiteral("update jxc_hyxx set hy_jf=ifnull(hy_jf,0)-?,hy_ye=?,hl_sn=?,"
                                      "hy_zje=ifnull(hy_zje,0)-?,hy_cs=ifnull(hy_cs,0)+1 where hy_sn=?"),
                       {Money(out.points.back).toVariant(), Money(out.points.remainder).toVariant(), textValue(level),
                        R.toVariant(), memberSn});
            remainderAfter = Money(out.points.remainder);
        }
    }

    // lineDiscount is the line discount turned negative. Example: price 10, quantity 2, amount 18
    // gives 2, which is stored as -2. pos_yhzkje adds the rounding difference R - T to it.
    Money lineDiscount;
    for (const TillReturnLine& l : returned)
        lineDiscount += l.price * l.quantity - l.amount;
    lineDiscount = -lineDiscount;

    // All money columns on the till header are negative, because the return reverses a sale.
    db.execSql(QStringLiteral("insert into jxc_posthd (gl_djh,hy_sn,pos_xsrq,kh_sn,ck_sn,pos_yfje,pos_sfje,pos_mlje,"
                              "a_name,u_sn,pos_note,pos_zffs,pos_xj,pos_czk,pos_yhk,pos_djq,pos_yhje,pos_yhzkje,"
                              "pos_rjid,pos_bcjf,pos_jfye) values (?,?,?,?,?,?,?,?,?,?,'',1,?,0,0,0,?,?,'',?,?)"),
               {r.number, textValue(memberSn), time, textValue(customer), textValue(warehouse), (-R).toVariant(),
                (-R).toVariant(), (R - T).toVariant(), textValue(r.operatorName), textValue(guide), (-R).toVariant(),
                (R - T).toVariant(), (lineDiscount + (R - T)).toVariant(), Money(-out.points.back).toVariant(),
                remainderAfter.toVariant()});

    // The lines are copied into the customer-return table in posthsp id order and then read back
    // as DocumentLines, which carry the preset price used for cost.
    const std::vector<DocumentLine> lines = [&] {
        // The customer-return copy of the lines, in their order.
        db.execSql(QStringLiteral("insert into jxc_xsthsp (gl_djh,g_sn,th_dj,th_sl,th_zje,a_name,th_dzl,th_zhje) "
                                  "select gl_djh,g_sn,pos_dj,pos_sl,pos_zje,a_name,pos_dzl,pos_zhje from jxc_posthsp "
                                  "where gl_djh=? order by id"),
                   {r.number});
        return loadDocumentLines(db, CustomerReturnLines, r.number);
    }();
    Money quantity;
    Money cost;
    for (const DocumentLine& l : lines) {
        quantity += l.quantity;
        cost += l.quantity * l.presetPrice;
    }
    // Profit is cost minus refund, the mirror of a sale's refund minus cost.
    const Money profit = cost - R;

    db.execSql(QStringLiteral("insert into jxc_xsthd (gl_djh,kh_sn,ck_sn,th_xsrq,th_yfje,th_sfje,u_sn,th_note,a_name,"
                              "th_qk,th_lr,hy_sn,pos_zffs,pos_xj,pos_czk,pos_yhk,pos_djq,pos_yhje,pos_rjid) "
                              "values (?,?,?,?,?,?,?,'',?,0,?,?,1,?,0,0,0,0,'')"),
               {r.number, textValue(customer), textValue(warehouse), day, (-R).toVariant(), (-R).toVariant(),
                textValue(guide), textValue(r.operatorName), profit.toVariant(), textValue(memberSn),
                (-R).toVariant()});
    addCustomerBalance(db, customer, Money(), true);

    // The member consumption copy (lines and header) is written only for a sale with a member, and
    // its amounts are negated the same way.
    if (!memberSn.isEmpty()) {
        db.execSql(QStringLiteral("insert into jxc_hyxssp (gl_djh,g_sn,hy_dj,hy_sl,hy_zje,hy_dzl,hy_zhje,a_name) "
                                  "select gl_djh,g_sn,pos_dj,pos_sl,pos_zje,pos_dzl,pos_zhje,a_name from jxc_posthsp "
                                  "where gl_djh=? order by id"),
                   {r.number});
        db.execSql(QStringLiteral("insert into jxc_hyxsd (gl_djh,hy_sn,hy_xsrq,hy_je,a_name,u_sn,hy_note,hy_zffs,hy_xj,"
                                  "hy_czk,hy_yhk,hy_djq,hy_zfje,hy_bcjf,hy_jfye,hy_zhje,hy_zjf) "
                                  "values (?,?,?,?,?,?,'',1,?,0,0,0,?,?,?,0,0)"),
                   {r.number, memberSn, time, (-R).toVariant(), textValue(r.operatorName), textValue(guide),
                    (-R).toVariant(), (-R).toVariant(), Money(-out.points.back).toVariant(),
                    remainderAfter.toVariant()});
    }

    // A return is refunded in cash whatever the sale's tender.
    updateBankBalance(db, CashAccountName, R, QStringLiteral("cg"));
    // Quantity, cost and amount are passed negated, so the day's and month's totals are taken back
    // down.
    addSaleTotals(db, day, warehouse, -quantity, -cost, -R);

    // The journal row is written whether or not the guide has an employee row.
    const QString guideName = handlerNameOf(db, guide);
    const QString customerName = customerNameOf(db, customer);
    const QString warehouseName = warehouseNameOf(db, warehouse);
    // The row mirrors what left the cash account; a refund of 0 moves no money.
    if (!R.isZero())
        addJournalRow(db, {day, r.number, QStringLiteral("前台退货"), -R, guideName, customerName, customer,
                           warehouseName, CashAccountName, QString(), r.operatorName});

    // The ledger rows are booked as "xt" under "99", the till's rows, which the till ranking and
    // goods statistics read as net returns.
    const LedgerDocument doc{QStringLiteral("xt"), r.number, time, guideName, warehouse, warehouseName, customer,
                             customerName};
    bookCustomerReturnLines(db, doc, day, lines, r.operatorName, QStringLiteral("99"));

    // The log is written last, inside the transaction, just before the single commit.
    writeLog(db, QStringLiteral("增加POS销售退货单") + r.number + QStringLiteral("，共") +
                     QString::number(returned.size()) + QStringLiteral("种商品"),
             r.operatorName);
    tx.commit();
    return out;
}
