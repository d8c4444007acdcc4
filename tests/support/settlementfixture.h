#pragma once

#include "tradefixture.h"

#include "logic/accounts/settlement.h"

#include <QStringList>
#include <ostream>

// Texts shown as text in failure messages.
inline void PrintTo(const QString& s, std::ostream* os)
{
    *os << '"' << s.toStdString() << '"';
}

// A supplier (or a customer) with three open documents, 200 owed in all:
//   1 dated 03-01  payable 100, paid 0    note "首单"
//   2 dated 03-05  payable 50,  paid 10   note "O'Neil的单"   (an apostrophe in a note)
//   3 dated 03-10  payable 60,  paid 0    note ''
// The supplier's balance ghs_lwje is -200, the customer's kh_lwje 200. Purchase receipts are
// "CJ2603dd010001", sales "XS2603dd010001"; the handler is 张三, the account the cash account.
class SettlementTest : public TradeTest {
protected:
    SettlementSide side = SettlementSide::Supplier;

    bool supplier() const { return side == SettlementSide::Supplier; }
    QString partner() const { return supplier() ? Supplier : Customer; }
    QString doc(int i) const
    {
        static const char* days[] = {"01", "05", "10"};
        return (supplier() ? QStringLiteral("CJ2603") : QStringLiteral("XS2603")) + QLatin1String(days[i - 1]) +
               QStringLiteral("010001");
    }
    QString number() const { return supplier() ? QStringLiteral("GF260315010001") : QStringLiteral("KF260315010001"); }

    // Writes the three documents (and the balance) of the side.
    void openThreeDocuments()
    {
        const struct {
            const char* day;
            int payable;
            int paid;
            const char* note;
        } docs[] = {{"2026-03-01", 100, 0, "首单"}, {"2026-03-05", 50, 10, "O'Neil的单"}, {"2026-03-10", 60, 0, ""}};
        for (int i = 0; i < 3; ++i)
            addDocument(doc(i + 1), docs[i].day, Money(docs[i].payable), Money(docs[i].paid), docs[i].note);
        setBalance(Money(200));
    }
    void addDocument(const QString& n, const QString& day, Money payable, Money paid, const QString& note)
    {
        if (supplier())
            db().execSql("insert into jxc_jhd (j_sn,ghs_sn,ck_sn,j_jhrq,j_yfje,j_sfje,u_sn,j_note,a_name,j_yhje,j_th,"
                         "j_qk) values (?,?,?,?,?,?,?,?,'admin',0,0,0)",
                         {n, partner(), MainWh, day, payable.toVariant(), paid.toVariant(), Handler, note});
        else
            db().execSql("insert into jxc_lsxsd (gl_djh,kh_sn,ck_sn,ls_xsrq,ls_yfje,ls_sfje,u_sn,ls_note,a_name,"
                         "ls_yhje,ls_th,ls_qk) values (?,?,?,?,?,?,?,?,'admin',0,0,0)",
                         {n, partner(), MainWh, day, payable.toVariant(), paid.toVariant(), Handler, note});
    }
    // What the partner owes (customer) or is owed (supplier).
    void setBalance(Money owed)
    {
        if (supplier())
            db().execSql("update jxc_ghsxx set ghs_lwje=? where ghs_sn=?", {(-owed).toVariant(), partner()});
        else
            db().execSql("update jxc_khxx set kh_lwje=? where kh_sn=?", {owed.toVariant(), partner()});
    }
    Money owedBalance() { return supplier() ? -supplierBalanceColumn() : customerBalanceColumn(); }

    Settlement settlement(Money amount, ShortfallChoice choice = ShortfallChoice::None, const QString& document = {})
    {
        Settlement s;
        s.side = side;
        s.partnerSn = partner();
        s.document = document;
        s.number = number();
        s.date = Today;
        s.amount = amount;
        s.choice = choice;
        s.handlerSn = Handler;
        s.handlerName = QStringLiteral("张三");
        s.partnerName = supplier() ? QStringLiteral("普通供货商") : QStringLiteral("普通客户");
        s.method = QStringLiteral("现金");
        s.accountName = Cash;
        s.warehouseName = QStringLiteral("总仓");
        s.note = QStringLiteral("月结");
        s.operatorName = QStringLiteral("admin");
        return s;
    }

    // The side's texts written as the supplier's: the customer's numbers and words replace them.
    QString sideText(QString t) const
    {
        if (supplier())
            return t;
        return t.replace("CJ", "XS")
            .replace("GF", "KF")
            .replace("付款", "收款")
            .replace("采购单", "销售单")
            .replace("从预收款中支付", "从预付款中支付");   // both sides' words
    }
    QStringList sideTexts(const QStringList& in) const
    {
        QStringList out;
        for (const QString& t : in)
            out << sideText(t);
        return out;
    }

    static QString m(const QVariant& v) { return Money::fromVariant(v).toString(); }

    // The three documents: "<number> yf=<payable> sf=<paid> yh=<discount> <note>".
    QStringList documents()
    {
        const QString sql = supplier() ? "select j_sn,j_yfje,j_sfje,j_yhje,j_note from jxc_jhd order by j_sn"
                                       : "select gl_djh,ls_yfje,ls_sfje,ls_yhje,ls_note from jxc_lsxsd order by gl_djh";
        QStringList out;
        QSqlQuery q = db().openSelect(sql);
        while (q.next())
            out << QStringLiteral("%1 yf=%2 sf=%3 yh=%4 %5")
                       .arg(q.value(0).toString(), m(q.value(1)), m(q.value(2)), m(q.value(3)), q.value(4).toString());
        return out;
    }
    // The allocation rows: "<payment> <document> <amount>".
    QStringList allocations()
    {
        QStringList out;
        QSqlQuery q = db().openSelect("select fk_sn,gl_djh,fk_je,fk_lx from jxc_fkmx order by id");
        while (q.next())
            out << QStringLiteral("%1 %2 %3 lx=%4")
                       .arg(q.value(0).toString(), q.value(1).toString(), m(q.value(2)), q.value(3).toString());
        return out;
    }
    // The payment rows: "<number> doc=<gl_djh> fkje=<unallocated> je=<total> <note>".
    QStringList payments()
    {
        const QString sql = supplier() ? "select gf_sn,gl_djh,gf_fkje,gf_je,gf_note from jxc_ghsfk order by id"
                                       : "select kf_sn,gl_djh,kf_fkje,kf_je,kf_note from jxc_khfk order by id";
        QStringList out;
        QSqlQuery q = db().openSelect(sql);
        while (q.next())
            out << QStringLiteral("%1 doc=%2 fkje=%3 je=%4 %5")
                       .arg(q.value(0).toString(), q.value(1).toString(), m(q.value(2)), m(q.value(3)),
                            q.value(4).toString());
        return out;
    }
    // The columns of the payment rows that come from the window, the same on every row.
    QStringList paymentOrigins()
    {
        const QString x = supplier() ? "gf" : "kf";
        const QString sql = QStringLiteral("select %1_fkrq,%1_fkfs,u_sn,a_name,%2 from %3 order by id")
                                .arg(x, supplier() ? "ghs_sn" : "kh_sn", supplier() ? "jxc_ghsfk" : "jxc_khfk");
        QStringList out;
        QSqlQuery q = db().openSelect(sql);
        while (q.next())
            out << QStringList{q.value(0).toString(), q.value(1).toString(), q.value(2).toString(),
                               q.value(3).toString(), q.value(4).toString()}
                       .join(' ');
        return out;
    }
    // The journal rows: "<date> <number> <kind> <amount> <handler> <partner> <code> <warehouse> <account> <note> <op>".
    QStringList journal()
    {
        QStringList out;
        QSqlQuery q = db().openSelect("select xj_rq,gl_djh,xj_dlx,xj_je,u_name,ghs_name,ghs_sn,ck_name,xj_kmmc,xj_note,"
                                      "a_name from jxc_xjyh order by id");
        while (q.next()) {
            QStringList cells;
            for (int i = 0; i < 11; ++i)
                cells << (i == 3 ? m(q.value(i)) : q.value(i).toString());
            out << cells.join(' ');
        }
        return out;
    }
};
