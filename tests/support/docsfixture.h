#pragma once

#include "tradefixture.h"

// The trade fixture's shop with one saved document of every kind, written as the postings
// leave them (headers and lines only; the books do not matter to the prints and the lookup):
//   CJ  receipt from the supplier, 2 lines, 1234.5 payable / 1000 paid, note "abc进货", ref "P-001"
//   CT  purchase return, 1 line, stored -30 / -20.5
//   GF  supplier payment of 1234.5, 200 of it left as prepayment
//   XS  sale to the customer, ref "R-9": a line of 3 x 15 and a gift line (rate 0) of 1 x 9
//   XT  customer return, 1 line, stored -15 / -15
//   KF  customer receipt of 0.5, 50 of the prepayment used
//   DB  transfer main -> second warehouse: 2 x G1 (retail 15) and 3 x G2 (retail 9), note "ABC调拨"
//   BS  loss of 1 x G1 at 8;  BY  overflow of 2 x G2 at 5
class DocumentsTest : public TradeTest {
protected:
    static inline const QString CJ = QStringLiteral("CJ260315010001");
    static inline const QString CT = QStringLiteral("CT260315010001");
    static inline const QString GF = QStringLiteral("GF260315010001");
    static inline const QString XS = QStringLiteral("XS260315010001");
    static inline const QString XT = QStringLiteral("XT260315010001");
    static inline const QString KF = QStringLiteral("KF260315010001");
    static inline const QString DB = QStringLiteral("DB260315010001");
    static inline const QString BS = QStringLiteral("BS260315010001");
    static inline const QString BY = QStringLiteral("BY260315010001");

    void SetUp() override
    {
        TradeTest::SetUp();
        CompanyName = QStringLiteral("Orvane音像");
        CompanyShortName = QStringLiteral("Orvane");
        CompanyTele = QStringLiteral("010-8888");
        CompanyAddress = QStringLiteral("北京路1号");
        auto& d = db();
        d.execSql("update jxc_ghsxx set ghs_name='华纳唱片',ghs_lxr='李四',ghs_tele='021-5555',ghs_address='上海'");
        d.execSql("update jxc_khxx set kh_name='星光影院',kh_lxr='王五',kh_tele='020-7777',kh_address='广州'");

        d.execSql("insert into jxc_jhd (j_sn,ghs_sn,ck_sn,j_jhrq,j_yfje,j_sfje,u_sn,j_note,a_name,j_sn2,j_qk) "
                  "values (?,?,?,'2026-03-15',1234.5,1000,?,'abc进货','admin','P-001',0)",
                  {CJ, Supplier, MainWh, Handler});
        receiptLine(CJ, G1, Money(8), Money(10));
        receiptLine(CJ, G2, Money(5), Money(2));

        d.execSql("insert into jxc_thd (gl_djh,ghs_sn,ck_sn,th_thrq,th_yfje,th_sfje,u_sn,th_note,a_name,th_qk) "
                  "values (?,?,?,'2026-03-14',-30,-20.5,?,'退货','admin',0)",
                  {CT, Supplier, MainWh, Handler});
        purchaseReturnLine(CT, G1, Money(10), Money(3));

        d.execSql("insert into jxc_ghsfk (gf_sn,gf_fkrq,gf_fkfs,gf_fkje,gf_note,gl_djh,gf_je,u_sn,a_name,ghs_sn) "
                  "values (?,'2026-03-13','现金',200,'三月货款','',1234.5,?,'admin',?)",
                  {GF, Handler, Supplier});

        d.execSql("insert into jxc_lsxsd (gl_djh,kh_sn,ck_sn,ls_xsrq,ls_yfje,ls_sfje,u_sn,ls_note,a_name,gl_djh2,ls_qk) "
                  "values (?,?,?,'2026-03-15',45,40,?,'门市','admin','R-9',0)",
                  {XS, Customer, MainWh, Handler});
        saleLine(XS, G1, Money(15), Money(3));
        d.execSql("insert into jxc_lsxssp (gl_djh,g_sn,ls_dj,ls_sl,ls_zje,ls_dzl,ls_zhje,a_name) "
                  "values (?,?,9,1,0,0,0,'录入员')",
                  {XS, G2});

        d.execSql("insert into jxc_xsthd (gl_djh,kh_sn,ck_sn,th_xsrq,th_yfje,th_sfje,u_sn,th_note,a_name,th_qk) "
                  "values (?,?,?,'2026-03-15',-15,-15,?,'不喜欢','admin',0)",
                  {XT, Customer, MainWh, Handler});
        customerReturnLine(XT, G1, Money(15), Money(1));

        d.execSql("insert into jxc_khfk (kf_sn,kf_fkrq,kf_fkfs,kf_fkje,kf_note,gl_djh,kf_je,u_sn,a_name,kh_sn) "
                  "values (?,'2026-03-12','预存款支付',-50,'抵扣','',0.5,?,'admin',?)",
                  {KF, Handler, Customer});

        d.execSql("insert into jxc_kcdbd (gl_djh,ck_out,ck_in,db_dbrq,u_sn,db_note,a_name) "
                  "values (?,?,?,'2026-03-11',?,'ABC调拨','admin')",
                  {DB, MainWh, SecondWh, Handler});
        d.execSql("insert into jxc_dbsp (gl_djh,g_sn,db_sl,a_name) values (?,?,2,'录入员')", {DB, G1});
        d.execSql("insert into jxc_dbsp (gl_djh,g_sn,db_sl,a_name) values (?,?,3,'录入员')", {DB, G2});

        d.execSql("insert into jxc_bsd (gl_djh,ck_sn,bs_bsrq,u_sn,bs_note,a_name) values (?,?,'2026-03-10',?,'受潮','admin')",
                  {BS, MainWh, Handler});
        d.execSql("insert into jxc_bssp (gl_djh,g_sn,bs_sl,bs_dj,bs_zje,bs_note,a_name) values (?,?,1,8,8,'破损','admin')",
                  {BS, G1});
        d.execSql("insert into jxc_byd (gl_djh,ck_sn,by_byrq,u_sn,by_note,a_name) values (?,?,'2026-03-09',?,'盘盈','admin')",
                  {BY, MainWh, Handler});
        d.execSql("insert into jxc_bysp (gl_djh,g_sn,by_sl,by_dj,by_zje,by_note,a_name) values (?,?,2,5,10,'多出','admin')",
                  {BY, G2});
    }
};
