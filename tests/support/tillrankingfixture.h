#pragma once

#include "tilldocsfixture.h"

// The till's sales of March 2026 as its postings leave them (header, line and the goods
// ledger's row marked "99", a return's ledger row negative), for the ranking and the goods
// statistics. Classes "1001" 影碟 with its subclass "1001001" 进口影碟, and "1002" 唱片.
//   G1 (1001, cost 8): sold by admin on the 1st at 00:00:00 and the 2nd, by 收银甲 on the 3rd,
//       returned to 收银甲 on the 4th: net 2, 30, profit 14;
//   G2 (1001001, cost 5): 2 sold by 收银甲 on the 5th, 1 by 离职者 (no operator row) on the 8th;
//   G3 (1002, cost 5): one given away at 0 by admin on the 6th: margin 0 on a zero amount;
//   G4 (1002, cost 5): only a return, to 收银甲 on the 7th.
// Left out everywhere: a sale of G1 on 2026-02-28 23:59:59 and a back-office ledger row.
template <class Base>
class TillRankingFixture : public Base {
protected:
    static inline const QString G3 = QStringLiteral("10000003");
    static inline const QString G4 = QStringLiteral("10000004");

    void SetUp() override
    {
        Base::SetUp();
        auto& d = this->db();
        d.execSql("insert into jxc_goodsclass (gc_sn,gc_name,gc_jm,gc_pid,gc_cid) values "
                  "('1001','影碟','YD',1,2),('1001001','进口影碟','JKYD',2,3),('1002','唱片','CP',1,4)");
        d.execSql("insert into jxc_goods (g_sn,g_name,g_jm,dw_name,g_jj,g_sj,g_kc,g_pjjj,g_scjj,g_cgpl,g_xspl,g_jy) "
                  "values (?,'赠送小样','ZSXY','张',5,0,0,5,5,0,0,0),(?,'退回唱片','THCP','盒',5,9,0,5,5,0,0,0)",
                  {G3, G4});
        d.execSql("update jxc_goods set gc_sn='1001' where g_sn=?", {this->G1});
        d.execSql("update jxc_goods set gc_sn='1001001' where g_sn=?", {this->G2});
        d.execSql("update jxc_goods set gc_sn='1002' where g_sn in (?,?)", {G3, G4});
        d.execSql("insert into jxc_admin (a_sn,a_name,r_sn,a_zreoje,a_pwd) values ('100002','收银甲','100001',0,'')");

        sold("XS260228010001", "2026-02-28 23:59:59", this->G1, "15", "admin");
        sold("XS260301010001", "2026-03-01 00:00:00", this->G1, "15", "admin");
        sold("XS260302010001", "2026-03-02 10:00:00", this->G1, "15", "admin");
        sold("XS260303010001", "2026-03-03 10:00:00", this->G1, "15", "收银甲");
        sold("XT260304010001", "2026-03-04 10:00:00", this->G1, "15", "收银甲");
        sold("XS260305010001", "2026-03-05 10:00:00", this->G2, "9", "收银甲", "2");
        sold("XS260306010001", "2026-03-06 10:00:00", G3, "0", "admin");
        sold("XT260307010001", "2026-03-07 10:00:00", G4, "9", "收银甲");
        sold("XS260308010001", "2026-03-08 10:00:00", this->G2, "9", "离职者");
        d.execSql("insert into jxc_goodslist (gl_flag,gl_djh,gl_kdrq,g_sn,g_name,g_jm,gl_sl,gl_zje,gl_lr,a_name,"
                  "gl_fdmc) values ('xs','XS260309000001','2026-03-09',?,'测试影碟','CSYD',1,15,7,'admin','')",
                  {this->G1});
    }

    // A till sale or return (by its number) of one line: the header, the line (positive) and
    // the ledger row (a return's negative), the profit against the goods' preset purchase price.
    void sold(const QString& number, const QString& time, const QString& goods, const char* price,
              const QString& cashier, const char* quantity = "1")
    {
        const Money qty = this->m(quantity);
        const Money amount = this->m(price) * qty;
        const QVariantList g = this->db().queryRow("select g_name,g_jm,g_jj from jxc_goods where g_sn=?", {goods});
        const Money profit = amount - Money::fromVariant(g.at(2)) * qty;
        const bool ret = this->isReturn(number);
        const QByteArray due = (ret ? -amount : amount).toString().toUtf8();
        this->tillDoc({.number = number, .time = time, .due = due.constData(), .paid = due.constData(),
                       .cashier = cashier});
        this->tillDocLine(number, goods, price, quantity, "1", cashier);
        const int sign = ret ? -1 : 1;
        this->db().execSql("insert into jxc_goodslist (gl_flag,gl_djh,gl_kdrq,g_sn,g_name,g_jm,gl_dj,gl_sl,gl_zje,"
                           "gl_lr,a_name,gl_fdmc) values (?,?,?,?,?,?,?,?,?,?,?,'99')",
                           {ret ? QStringLiteral("xt") : QStringLiteral("xs"), number, time, goods, g.at(0), g.at(1),
                            this->m(price).toVariant(), (qty * Money(sign)).toVariant(),
                            (amount * Money(sign)).toVariant(), (profit * Money(sign)).toVariant(), cashier});
    }
};
