/*
 * Checks and posts a paid till sale. postTillSale first works out the change and refuses a short
 * payment. Inside one Transaction it then refuses a number that is already posted, reads the
 * stored lines with each goods' purchase price, and checks the payable against their total before
 * writing anything. After that it copies the lines, computes points, splits the tender into
 * columns, and writes the headers, member, cash account, journal, ledger, movements and stock in
 * turn. tx.commit is the last step.
 */
#include "logic/pos/till_payment.h"
#include "logic/pos/till_pricing.h"

#include "logic/accounts/bank_accounts.h"
#include "logic/core/appstate.h"
#include "logic/core/books.h"
#include "logic/core/ledger_books.h"
#include "logic/core/lookups.h"
#include "logic/core/oplog.h"
#include "logic/core/settings.h"
#include "logic/sales/sale_posting.h"

namespace {

// One stored line as read for posting; amount is the stored line total, so discount and profit are
// reckoned from it rather than from price times quantity.
struct PaidLine {
    QString goods;
    Money price;
    Money quantity;
    Money amount;
    Money cost;        // the goods' preset purchase price g_jj (0 for a goods that is gone)
    bool regular = false;   // the goods exists and is not a special-price goods
};

} // namespace

QString tillTenderNote(TillTender tender, const QString& payableText)
{
    switch (tender) {
    case TillTender::Cash: return QStringLiteral("现金结账:") + payableText;
    case TillTender::StoredValue: return QStringLiteral("储值卡结账:") + payableText;
    case TillTender::BankCard: return QStringLiteral("银行卡结账:") + payableText;
    case TillTender::Voucher: return QStringLiteral("代金券结账:") + payableText;
    case TillTender::Combined: return QStringLiteral("联合结账:") + payableText;
    }
    // Reached only for a tender outside the enumerators; the note is then empty.
    return {};
}

Money tillChange(const TillPayment& p)
{
    // Rounding-off counts as given: with payable 79.80, roundOff 0.80 and paid 100, the change is
    // 0.80 + 100 - 79.80 = 21.
    Money given = p.roundOff + p.paid;
    // Only the combined tender adds the card, voucher and stored-value fields; with any other
    // tender they are ignored even if set.
    if (p.tender == TillTender::Combined)
        given += p.bankCard + p.voucher + p.storedValue;
    return given - p.payable;
}

SalePoints computeSalePoints(Money charged, std::optional<Money> nonSpecialTotal, bool specialsEarnPoints,
                             const PointsRule& rule, qint64 pointsBefore, qint64 oldRemainder)
{
    SalePoints out;
    out.before = pointsBefore;
    Money eligible = charged;
    if (!specialsEarnPoints) {
        if (!nonSpecialTotal) {
            eligible = Money();
        } else if (*nonSpecialTotal < eligible && !nonSpecialTotal->isZero()) {
            eligible = *nonSpecialTotal;
        }
    }
    // Cut to whole money before the old remainder is added, so 59.99 counts as 59.
    qint64 g = wholeUnits(eligible);
    if (rule.carryOver)
        g += oldRemainder;
    // With moneyPerPoint 10, eligible 59 and an old remainder of 3 carried over, g is 62, giving 6
    // points earned and a remainder of 2.
    const qint64 perPoint = wholeUnits(rule.moneyPerPoint);
    // A divisor of 0 or below would divide by zero or give negative points, so all of g is kept as
    // the remainder.
    if (perPoint <= 0) {
        out.earned = 0;
        out.remainder = g;
        return out;
    }
    out.earned = g / perPoint;
    out.remainder = g % perPoint;
    return out;
}

TillPostingResult postTillSale(Database& db, const TillPayment& p)
{
    TillPostingResult out;
    out.number = p.number;
    out.change = tillChange(p);
    // The shortfall check runs before the transaction is opened, so a short payment reaches no
    // database call.
    if (out.change < Money())
        throw DbError(TillPaymentShortText);

    Transaction tx(db);
    // A number that is already posted is refused here, before any row is written.
    refuseSecondPosting(db, "jxc_lsxsd", "gl_djh", p.number);

    std::vector<PaidLine> lines;
    // The left join keeps lines whose goods was deleted. Their g_jj is null, which gives cost 0,
    // and the last column is false, so such lines are not regular.
    for (const QVariantList& r :
         db.queryRows(QStringLiteral("select a.g_sn,a.ls_dj,a.ls_sl,a.ls_zje,b.g_jj,b.g_sn is not null and "
                                     "ifnull(b.g_tjsp,0)=0 from jxc_lsxssp a left join jxc_goods b on a.g_sn=b.g_sn "
                                     "where a.gl_djh=? order by a.id"),
                      {p.number})) {
        lines.push_back({r.at(0).toString(), Money::fromVariant(r.at(1)), Money::fromVariant(r.at(2)),
                         Money::fromVariant(r.at(3)), Money::fromVariant(r.at(4)), r.at(5).toInt() != 0});
    }
    // A sale without lines would post headers with nothing under them, so it is refused.
    if (lines.empty())
        throw DbError(QStringLiteral("单据没有商品，不能付款！"));
    out.lineCount = int(lines.size());
    {
        // Header + rounding-off must come to the lines in every book.
        std::vector<Money> amounts;
        for (const PaidLine& l : lines)
            amounts.push_back(l.amount);
        // tillTotal rounds the line sum to two decimals, the figure the dialog showed as payable.
        // If the lines changed after the dialog opened, the two differ and the payment is refused
        // as stale.
        if (tillTotal(amounts) != p.payable)
            throw DbError(TillPaymentStaleText);
    }

    const QString customer = getDefaultCustomerSn(db);
    // "-1" is the guide combo's key for no guide; both it and '' end up as an empty guide.
    const QString guide = p.guideSn == QLatin1String("-1") ? QString() : p.guideSn;
    const QString time = p.now.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
    const QString day = p.now.toString(QStringLiteral("yyyy-MM-dd"));
    // What the customer owes after rounding-off, e.g. 79.80 - 0.80 = 79; every header amount uses
    // this figure.
    const Money charged = p.payable - p.roundOff;

    countSale(db, guide);

    const int tenderCode = int(p.tender);
    const QString tenderNote = tillTenderNote(p.tender, p.payableText);

    // The member on the sale, read afresh: hy_sn, hy_jf, hy_ye, hy_sj, hl_sn (none without a card).
    const QVariantList member = p.memberCard.isEmpty()
        ? QVariantList()
        : db.queryRow(QStringLiteral("select hy_sn,hy_jf,hy_ye,hy_sj,hl_sn from jxc_hyxx where hy_bh=? order by id "
                                     "limit 1"),
                      {p.memberCard});
    // A card number with no member row gives an empty row, so the sale posts without a member
    // instead of failing.
    const bool hasMember = !member.isEmpty();
    out.memberSn = member.value(0).toString();

    // The till line table always gets a copy of the stored lines; the member line table gets the
    // same copy only when there is a member.
    db.execSql(QStringLiteral("insert into jxc_posxssp (gl_djh,g_sn,pos_dj,pos_sl,pos_zje,pos_dzl,pos_zhje,a_name) "
                              "select gl_djh,g_sn,ls_dj,ls_sl,ls_zje,ls_dzl,ls_zhje,a_name from jxc_lsxssp "
                              "where gl_djh=? order by id"),
               {p.number});
    if (hasMember)
        db.execSql(QStringLiteral("insert into jxc_hyxssp (gl_djh,g_sn,hy_dj,hy_sl,hy_zje,hy_dzl,hy_zhje,a_name) "
                                  "select gl_djh,g_sn,ls_dj,ls_sl,ls_zje,ls_dzl,ls_zhje,a_name from jxc_lsxssp "
                                  "where gl_djh=? order by id"),
                   {p.number});

    // The discount given on the lines is list price times quantity minus amount, e.g. 10 x 3 at
    // rate 0.9 gives 30 - 27 = 3; adding the rounding-off to it gives pos_yhzkje.
    Money lineDiscount;
    for (const PaidLine& l : lines)
        lineDiscount += l.price * l.quantity - l.amount;

    if (hasMember) {
        // The member's lines are the sale's: the total of those of goods that are not special,
        // none without such a line.
        std::optional<Money> nonSpecialTotal;
        // nonSpecialTotal stays nullopt until a regular line is seen, and computeSalePoints reads
        // nullopt as nothing eligible when specials earn no points.
        for (const PaidLine& l : lines) {
            if (l.regular)
                nonSpecialTotal = nonSpecialTotal.value_or(Money()) + l.amount;
        }
        // hy_jf is passed as the points before and hy_ye as the old remainder, each cut to whole
        // units.
        out.points = computeSalePoints(charged, nonSpecialTotal, settingIsOn(OptSpecialEarnsPoints),
                                       loadPointsRule(db),
                                       wholeUnits(Money::fromVariant(member.value(1))),
                                       wholeUnits(Money::fromVariant(member.value(2))));
    }

    // The tender columns; the cash account takes what was not paid from stored value.
    Money cashPart, storedPart, cardPart, voucherPart;
    // Only stored value is kept out of the cash account. A stored-value sale adds nothing and a
    // combined one adds charged less its stored-value part, while bank-card and voucher sales
    // count in full.
    Money cashAmount = charged;
    switch (p.tender) {
    case TillTender::Cash: cashPart = p.paid; break;
    case TillTender::StoredValue: storedPart = p.paid; cashAmount = Money(); break;
    case TillTender::BankCard: cardPart = p.paid; break;
    case TillTender::Voucher: voucherPart = p.paid; break;
    case TillTender::Combined:
        cashPart = p.paid;
        storedPart = p.storedValue;
        cardPart = p.bankCard;
        voucherPart = p.voucher;
        // E.g. charged 79 with 30 of it from stored value: the cash account gets 49.
        cashAmount = charged - p.storedValue;
        break;
    }
    out.cashAmount = cashAmount;
    const QString note = p.note.trimmed();
    const Money pointsEarned(out.points.earned);
    const Money pointsBefore(out.points.before);

    // pos_rjid is written as '' and pos_jfye as 0 in the SQL itself; the 21 parameters fill the
    // remaining placeholders in column order.
    db.execSql(QStringLiteral("insert into jxc_posxsd (gl_djh,hy_sn,pos_xsrq,kh_sn,ck_sn,pos_yfje,pos_sfje,pos_mlje,"
                              "a_name,u_sn,pos_note,pos_zffs,pos_xj,pos_czk,pos_yhk,pos_djq,pos_yhje,pos_yhzkje,"
                              "pos_rjid,pos_bcjf,pos_jfye,pos_zlje,pos_zjf) "
                              "values (?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,'',?,0,?,?)"),
               {p.number, textValue(out.memberSn), time, textValue(customer), textValue(p.warehouseSn),
                charged.toVariant(), charged.toVariant(), p.roundOff.toVariant(), textValue(p.operatorName),
                textValue(guide), textValue(note), tenderCode, cashPart.toVariant(), storedPart.toVariant(),
                cardPart.toVariant(), voucherPart.toVariant(), p.roundOff.toVariant(),
                (p.roundOff + lineDiscount).toVariant(), pointsEarned.toVariant(), out.change.toVariant(),
                pointsBefore.toVariant()});

    if (hasMember) {
        // The balance after is reckoned from the balance shown when the dialog opened.
        out.balanceAfter = p.balanceShown;
        // The balance is not reread: shown 100 with 30 paid from stored value gives 70, and any
        // other tender leaves the shown balance as it is.
        if (p.tender == TillTender::Combined)
            out.balanceAfter -= p.storedValue;
        else if (p.tender == TillTender::StoredValue)
            out.balanceAfter -= p.paid;
        db.execSql(QStringLiteral("insert into jxc_hyxsd (gl_djh,hy_sn,hy_xsrq,hy_je,a_name,u_sn,hy_note,hy_zffs,hy_xj,"
                                  "hy_czk,hy_yhk,hy_djq,hy_zfje,hy_bcjf,hy_jfye,hy_zhje,hy_zjf) "
                                  "values (?,?,?,?,?,?,?,?,?,?,?,?,?,?,0,?,?)"),
                   {p.number, out.memberSn, time, charged.toVariant(), textValue(p.operatorName), textValue(guide),
                    textValue(note), tenderCode, cashPart.toVariant(), storedPart.toVariant(), cardPart.toVariant(),
                    voucherPart.toVariant(), charged.toVariant(), pointsEarned.toVariant(),
                    out.balanceAfter.toVariant(), pointsBefore.toVariant()});

        QString level = member.value(4).toString();
        // The level follows the new points total only when the member's hy_sj bit is set;
        // otherwise, or when levelForPoints finds no level, the current hl_sn is written back.
        if (bitIsSet(member.value(3))) {
            if (const std::optional<QString> l = levelForPoints(db, Money(out.points.before + out.points.earned)))
                level = *l;
        }
        // hy_ye is overwritten with the new points remainder, while hy_jf, hy_zje and hy_cs are
        // added to; ifnull keeps a null column from making the sum null.
        db.execSql(QStringLiteral("update jxc_hyxx set hy_jf=ifnull(hy_jf,0)+?,hy_ye=?,hl_sn=?,hy_zje=ifnull(hy_zje,0)+?,"
                                  "hy_cs=ifnull(hy_cs,0)+1,hy_zhje=? where hy_sn=?"),
                   {pointsEarned.toVariant(), Money(out.points.remainder).toVariant(), textValue(level),
                    charged.toVariant(), out.balanceAfter.toVariant(), out.memberSn});
    }

    Money quantity;
    Money cost;
    Money profit;
    // Cost uses each goods' preset purchase price, so a line whose goods is gone adds cost 0 and
    // its whole amount as profit.
    for (const PaidLine& l : lines) {
        quantity += l.quantity;
        cost += l.quantity * l.cost;
        profit += l.amount - l.quantity * l.cost;
    }

    // Called even when cashAmount is 0, unlike the journal row below, which is skipped at zero.
    updateBankBalance(db, CashAccountName, cashAmount, QStringLiteral("xs"));

    db.execSql(QStringLiteral("insert into jxc_lsxsd (gl_djh,kh_sn,ck_sn,ls_xsrq,ls_yfje,ls_sfje,u_sn,ls_note,a_name,"
                              "ls_yhje,ls_th,ls_qk,ls_lr,hy_sn,pos_zffs,pos_xj,pos_czk,pos_yhk,pos_djq,pos_rjid) "
                              "values (?,?,?,?,?,?,?,?,?,?,0,0,?,?,?,?,?,?,?,'')"),
               {p.number, textValue(customer), textValue(p.warehouseSn), day, charged.toVariant(), charged.toVariant(),
                textValue(guide), tenderNote, textValue(p.operatorName), p.roundOff.toVariant(), profit.toVariant(),
                textValue(out.memberSn), tenderCode, cashPart.toVariant(), storedPart.toVariant(),
                cardPart.toVariant(), voucherPart.toVariant()});

    addCustomerBalance(db, customer, Money(), true);

    addSaleTotals(db, day, p.warehouseSn, quantity, cost, charged);

    // The journal row carries what the cash account received: stored value was booked
    // into the account when the member topped it up, so it is not counted again. A sale
    // paid wholly from stored value moves no money and writes no row. The row is written
    // whether or not the guide has an employee row.
    const QString guideName = handlerNameOf(db, guide);
    const QString customerName = customerNameOf(db, customer);
    const QString warehouseName = warehouseNameOf(db, p.warehouseSn);
    if (!cashAmount.isZero())
        addJournalRow(db, {day, p.number, QStringLiteral("前台销售"), cashAmount, guideName, customerName, customer,
                           warehouseName, CashAccountName, tenderNote, p.operatorName});

    // The ledger reads the lines back through loadDocumentLines and takes profit from each line's
    // presetPrice. Its rows get branch "99", which the till reports filter on.
    const std::vector<DocumentLine> ledgerLines = loadDocumentLines(db, SaleLines, p.number);
    const LedgerDocument doc{QStringLiteral("xs"), p.number, time, guideName, p.warehouseSn, warehouseName,
                             customer, customerName};
    for (const DocumentLine& l : ledgerLines) {
        LedgerRow row = ledgerRowForLine(doc, l, +1);
        row.profit = l.amount - l.quantity * l.presetPrice;
        row.branch = QStringLiteral("99");
        addLedgerRow(db, row);
    }
    addSaleMovements(db, day, ledgerLines, p.operatorName);

    for (const PaidLine& l : lines) {
        GoodsMove goods;
        goods.goods = l.goods;
        goods.stockDelta = -l.quantity;
        goods.saleCount = 1;
        moveGoods(db, goods);
        moveStock(db, p.warehouseSn, l.goods, -l.quantity, l.quantity, l.cost);
    }

    writeLog(db, QStringLiteral("增加POS销售单") + p.number + QStringLiteral("，共") + QString::number(lines.size()) +
                     QStringLiteral("种商品"), p.operatorName);

    // Commit is the final statement, so a throw anywhere above leaves the transaction uncommitted.
    tx.commit();
    return out;
}
