/*
 * Checks the partner ledger statements: a supplier's or customer's documents and payments in a
 * period with payable, paid, unpaid and discount columns, the lines of a return document, and the
 * payment history of one purchase. rows() flattens each result row to
 * djh|yfje|sfje|wfje|yhje|kind|ck_name, taking the kind from the column that ledgerPayKindField
 * names for the side. supplierPayment inserts a jxc_ghsfk row whose gf_fkje and gf_je hold the
 * unallocated and total amounts.
 */
#include "tradefixture.h"

#include "logic/accounts/partner_ledger.h"

namespace {

// The period runs from 1 to 15 March; its end day takes in a payment timed 18:00 on the 15th.
const DateRange March{QDate(2026, 3, 1), QDate(2026, 3, 15)};

class PartnerLedgerTest : public TradeTest {
protected:
    // Rows as "djh|yfje|sfje|wfje|yhje|kind|ck_name".
    QStringList rows(const SqlStatement& s, PartnerSide side)
    {
        QStringList out;
        for (const QVariantMap& r : db().selectRows(s.sql, s.params)) {
            auto m = [&](const char* f) { return Money::fromVariant(r.value(f)).toString(); };
            out << QStringList{r.value("djh").toString(), m("yfje"), m("sfje"), m("wfje"), m("yhje"),
                               r.value(ledgerPayKindField(side)).toString(), r.value("ck_name").toString()}
                       .join('|');
        }
        return out;
    }
    void supplierPayment(const QString& n, const QString& date, double unallocated, double total,
                         const QString& kind, const QString& document = {})
    {
        db().execSql("insert into jxc_ghsfk (gf_sn,gf_fkrq,gf_fkfs,gf_fkje,gf_je,gl_djh,u_sn,ghs_sn,a_name,gf_note) "
                     "values (?,?,?,?,?,?,?,?,'admin','')",
                     {n, date, kind, unallocated, total, document, Handler, Supplier});
    }
};

} // namespace

TEST_F(PartnerLedgerTest, SupplierLedgerListsEveryDocumentAndEveryPayment)
{
    db().execSql("insert into jxc_jhd (j_sn,ghs_sn,ck_sn,j_jhrq,j_yfje,j_sfje,j_yhje,u_sn,a_name) "
                 "values ('CJ260310010001',?,?,'2026-03-10',100,60,0,?,'admin')",
                 {Supplier, MainWh, Handler});
    // A handler that no longer exists does not hide the document.
    db().execSql("insert into jxc_thd (gl_djh,ghs_sn,ck_sn,th_thrq,th_yfje,th_sfje,u_sn,a_name) "
                 "values ('CT260312010001',?,?,'2026-03-12',-40,-25,'999999','admin')",
                 {Supplier, MainWh});
    // A payment shows its gf_fkje as paid: 0 for the wholly allocated one and 30 for the other,
    // which gives unpaid -30.
    supplierPayment("GF260315010001", "2026-03-15 18:00:00", 0, 150, "现金");   // wholly allocated
    supplierPayment("GF260314010001", "2026-03-14", 30, 130, "现金");           // money left over
    // An opening payable stored as -80 shows 80 payable, nothing paid and 80 unpaid.
    supplierPayment("GF260301010001", "2026-03-01", -80, 0, "期初应付");       // opening payable
    supplierPayment("GF260228010001", "2026-02-28", 10, 10, "现金");            // outside the period

    // Unpaid is payable minus paid: 100 - 60 = 40 and -40 + 25 = -15. Only documents carry a
    // warehouse name, and rows run newest first.
    const QStringList expected{"GF260315010001|0|0|0|0|现金|", "GF260314010001|0|30|-30|0|现金|",
                               "CT260312010001|-40|-25|-15|0|退货还款|主仓库",
                               "CJ260310010001|100|60|40|0|进货支付|主仓库", "GF260301010001|80|0|80|0|期初应付|"};
    // An empty name, both "all" captions, a trimmed name prefix, the short code and the code each
    // select the one supplier; an unknown name selects nothing.
    const std::pair<const char*, bool> names[] = {
        {"", true}, {"全部供货商", true}, {"当前列表供货商", true}, {" 普通 ", true}, {"PTGHS", true},
        {"100001", true}, {"别家", false}};
    for (const auto& [name, all] : names) {
        EXPECT_EQ(rows(partnerLedgerStatement(PartnerSide::Supplier, name, March), PartnerSide::Supplier),
                  all ? expected : QStringList())
            << name;
    }
}

TEST_F(PartnerLedgerTest, CustomerLedgerShowsTheSaleBeforeItsDiscountAndEveryReceipt)
{
    // A sale of 90 after a discount of 10 shows 100 payable and unpaid 100 - 60 - 10 = 30.
    db().execSql("insert into jxc_lsxsd (gl_djh,kh_sn,ck_sn,ls_xsrq,ls_yfje,ls_sfje,ls_yhje,u_sn,a_name) "
                 "values ('XS260310010001',?,?,'2026-03-10',90,60,10,?,'admin')",
                 {Customer, MainWh, Handler});
    db().execSql("insert into jxc_xsthd (gl_djh,kh_sn,ck_sn,th_xsrq,th_yfje,th_sfje,u_sn,a_name) "
                 "values ('XT260311010001',?,?,'2026-03-11',-29,-20,?,'admin')",
                 {Customer, MainWh, Handler});
    const char* receipts[][4] = {{"KF260312010001", "0", "100", "现金"},
                                 {"KF260313010001", "25", "125", "现金"},
                                 {"KF260301010001", "-70", "0", "期初应收"}};
    for (const auto& r : receipts) {
        const QString n = r[0];
        db().execSql("insert into jxc_khfk (kf_sn,kf_fkrq,kf_fkje,kf_je,kf_fkfs,u_sn,kh_sn,a_name) "
                     "values (?,?,?,?,?,?,?,'admin')",
                     {n, "2026-03-" + n.mid(6, 2), r[1], r[2], r[3], Handler, Customer});
    }
    EXPECT_EQ(rows(partnerLedgerStatement(PartnerSide::Customer, "全部客户", March), PartnerSide::Customer),
              (QStringList{"KF260313010001|0|25|-25|0|现金|", "KF260312010001|0|0|0|0|现金|",
                           "XT260311010001|-29|-20|-9|0|销售退货支出|主仓库",
                           "XS260310010001|100|60|30|10|商品销售付款|主仓库", "KF260301010001|70|0|70|0|期初应收|"}));
}

TEST_F(PartnerLedgerTest, DocumentLinesAndPaymentHistory)
{
    db().execSql("insert into jxc_goodslist (gl_flag,gl_djh,g_sn,g_name,gl_dj,gl_sl,gl_zje) values "
                 "('xt','XT1','10000001','测试影碟',12,-2,-24),('ct','CT1','10000001','测试影碟',10,-3,-30)");
    auto line = [&](PartnerSide side, const char* n) {
        const SqlStatement s = partnerDocumentLines(side, n);
        const QVariantMap r = db().selectRows(s.sql, s.params).value(0);
        return Money::fromVariant(r.value("sl")).toString() + "|" + Money::fromVariant(r.value("zje")).toString();
    };
    // Return lines stored with negative quantity and total read back positive: -2 and -24 give
    // 2|24.
    EXPECT_EQ(line(PartnerSide::Customer, "XT1"), "2|24");
    EXPECT_EQ(line(PartnerSide::Supplier, "CT1"), "3|30");

    // The receipt paid 60 at saving, then a one-document payment of 30 and its prepayment row.
    db().execSql("insert into jxc_jhd (j_sn,ghs_sn,ck_sn,j_jhrq,j_yfje,j_sfje,u_sn,a_name) "
                 "values ('CJ260310010001',?,?,'2026-03-10',100,100,?,'admin')",
                 {Supplier, MainWh, Handler});
    // The purchase's -60 journal row written at saving, and the -30 row of payment GF260312010001.
    db().execSql("insert into jxc_xjyh (xj_rq,gl_djh,xj_je,xj_kmmc) values ('2026-03-10','CJ260310010001',-60,'现金'),"
                 "('2026-03-12','GF260312010001',-30,'现金')");
    supplierPayment("GF260312010001", "2026-03-12", 0, 40, "现金", "CJ260310010001");
    supplierPayment("GF260312010002", "2026-03-12", -10, 0, "现金", "CJ260310010001");
    const SqlStatement h = partnerPaymentHistory(PartnerSide::Supplier, "CJ260310010001");
    QStringList got;
    for (const QVariantMap& r : db().selectRows(h.sql, h.params))
        got << r.value("djh").toString() + "|" + Money::fromVariant(r.value("sfje")).toString() + "|" +
                   r.value("fktype").toString();
    // The saving-time payment shows 60, typed 采购开单付款. The payment shows 30, as in its journal row,
    // rather than its gf_je of 40, and the prepayment row shows 0.
    EXPECT_EQ(got, (QStringList{"CJ260310010001|60|采购开单付款", "GF260312010001|30|现金", "GF260312010002|0|现金"}));
}
