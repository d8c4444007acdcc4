#pragma once

#include "tradefixture.h"

#include "logic/pos/till_payment.h"
#include "logic/pos/till_sale.h"

#include <QTime>

// The trade fixture's shop as the till sees it: G1 sells at 15 (20 in stock in the main
// warehouse), G2 at 9 (a stock row of 0 there); a gold level "100002" at 0.95 with its
// member card "8001" (code "200001", balance 50, 120 points).
class TillTest : public TradeTest {
protected:
    static inline const QString GoldLevel = QStringLiteral("100002");
    static inline const QString Card = QStringLiteral("8001");
    static inline const QString MemberSn = QStringLiteral("200001");

    void SetUp() override
    {
        TradeTest::SetUp();
        OptSalesPriceMode = QStringLiteral("0");
        OptAllowZeroStock = QStringLiteral("True");
        OptCostMethod = QStringLiteral("0");
        OptPosPriceEdit = QStringLiteral("True");
        OptPosDecimals = QStringLiteral("2");
        db().execSql("update jxc_goods set g_dzll=1 where g_sn in (?,?)", {G1, G2});
        db().execSql("insert into jxc_kcsp (kc_sl,kc_cbj,kc_xssl,g_sn,ck_sn) values (0,5,0,?,?)", {G2, MainWh});
        db().execSql("insert into jxc_hyfl (hl_sn,hl_name,hl_zk,hl_jfxx,hl_jfsx) values (?,'金卡会员',0.95,0,100000)",
                     {GoldLevel});
        db().execSql("insert into jxc_hyxx (hy_sn,hy_bh,hy_name,hy_status,hl_sn,hy_jf,hy_zhje,hy_mm) "
                     "values (?,?,'王五',-1,?,120,50,'')",
                     {MemberSn, Card, GoldLevel});
    }

    static Money m(const char* text) { return Money::parse(QString::fromUtf8(text)).value(); }

    // The gold member as the member pick puts it on the sale.
    static TillMember goldMember()
    {
        TillMember mb;
        mb.card = Card;
        mb.name = QStringLiteral("王五");
        mb.levelName = QStringLiteral("金卡会员");
        mb.levelRate = m("0.95");
        mb.points = Money(120);
        mb.balance = Money(50);
        return mb;
    }
    void singleItemDiscount(const QString& goods, const QString& level, const char* rate)
    {
        db().execSql("insert into jxc_dxdz (g_sn,hl_sn,hl_dxzk) values (?,?,?)", {goods, level, m(rate).toVariant()});
    }
    void special(const QString& goods, const char* price, const char* memberPrice, const QString& start = {},
                 const QString& end = {})
    {
        db().execSql("update jxc_goods set g_tjsp=-1,g_tj=?,g_hyj=?,g_tjqx=?,g_ks=?,g_js=? where g_sn=?",
                     {m(price).toVariant(), m(memberPrice).toVariant(), bitValue(!start.isEmpty()),
                      start.isEmpty() ? QVariant() : QVariant(start), end.isEmpty() ? QVariant() : QVariant(end),
                      goods});
    }
    // The line of the goods under the number: "price|rate|discounted|quantity|amount|discounted amount".
    QString tillLine(const QString& number, const QString& goods)
    {
        const QVariantList r = db().queryRow("select ls_dj,ls_dzl,ls_dhdj,ls_sl,ls_zje,ls_zhje from jxc_lsxssp "
                                             "where gl_djh=? and g_sn=? order by id",
                                             {number, goods});
        QStringList out;
        for (const QVariant& v : r)
            out << Money::fromVariant(v).toString();
        return out.join('|');
    }
    int tillLines(const QString& number) { return count("jxc_lsxssp", "gl_djh=?", {number}); }

    // Pays the sale's stored lines as the till does, in cash at their total, by "admin".
    TillPostingResult payInCash(const QString& number, const QTime& at, const QString& guide = Handler,
                                const QString& warehouse = MainWh, bool member = false)
    {
        TillPayment p;
        p.number = number;
        p.guideSn = guide;
        p.warehouseSn = warehouse;
        p.memberCard = member ? Card : QString();
        p.payable = TillSale{number, {}, {}, std::nullopt, readTillLines(db(), number)}.total().value_or(Money());
        p.payableText = p.payable.toString();
        p.paid = p.payable;
        p.balanceShown = member ? Money(50) : Money();
        p.operatorName = QStringLiteral("admin");
        p.now = QDateTime(Today, at);
        return postTillSale(db(), p);
    }
};
