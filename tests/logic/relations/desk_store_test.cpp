/*
 * Tests the statements and stores behind the partner and salesman desks. partnerDocumentsStatement
 * and documentLinesStatement return SQL with parameters, which the tests run through selectRows.
 * salesmanDocumentsStatement and salesmanTotals gather one employee's documents of every kind. The
 * note, contact and work log functions write trimmed, normalised texts. SetUp seeds one supplier,
 * one customer, two employees and one goods row, and the helpers insert bare document rows holding
 * only the columns these statements read, so each test controls exactly which rows exist.
 */
#include "logic/core/querysql.h"
#include "logic/relations/partner_desk.h"
#include "logic/relations/salesman_desk.h"
#include "testdb.h"

namespace {

// Supplier and customer 100002, warehouse 100001 (seeded), employees 100002 and 100003.
class DeskStoreTest : public DbTest {
protected:
    void SetUp() override
    {
        DbTest::SetUp();
        Database& d = db();
        d.execSql("insert into jxc_ghsxx (ghs_sn,ghs_name,ghs_jm) values ('100002','甲供货商','JGHS')");
        d.execSql("insert into jxc_khxx (kh_sn,kh_name,kh_jm) values ('100002','乙客户','YKH')");
        d.execSql("insert into jxc_user (u_sn,u_name) values ('100002','张三')");
        d.execSql("insert into jxc_user (u_sn,u_name) values ('100003','李四')");
        d.execSql("insert into jxc_goods (g_sn,g_name,dw_name) values ('10000001','红高粱','张')");
    }
    // Inserts a purchase receipt for supplier 100002 with payable yf and paid sf; user and
    // warehouse may be codes with no matching row.
    void receipt(const char* n, double yf, double sf, const char* user = "100002", const char* wh = "100001")
    {
        db().execSql("insert into jxc_jhd (j_sn,ghs_sn,ck_sn,u_sn,j_yfje,j_sfje) values (?,'100002',?,?,?,?)",
                     {n, wh, user, yf, sf});
    }
    void purchaseReturn(const char* n, double yf, double sf, const char* user = "100002")
    {
        db().execSql("insert into jxc_thd (gl_djh,ghs_sn,ck_sn,u_sn,th_yfje,th_sfje) values (?,'100002','100001',?,?,?)",
                     {n, user, yf, sf});
    }
    // Inserts a supplier payment whose unallocated part is gf_fkje and whose allocated part gf_je
    // is 0; the method text is what the listings show as the kind.
    void payment(const char* n, double unallocated, const char* method, const char* user = "100002")
    {
        db().execSql("insert into jxc_ghsfk (gf_sn,ghs_sn,u_sn,gf_fkje,gf_fkfs,gf_je) values (?,'100002',?,?,?,0)",
                     {n, user, unallocated, method});
    }
    void sale(const char* n, double yf, double sf, const char* user = "100002")
    {
        db().execSql("insert into jxc_lsxsd (gl_djh,kh_sn,ck_sn,u_sn,ls_yfje,ls_sfje) values (?,'100002','100001',?,?,?)",
                     {n, user, yf, sf});
    }
    void customerReturn(const char* n, double yf, double sf, const char* user = "100002")
    {
        db().execSql("insert into jxc_xsthd (gl_djh,kh_sn,ck_sn,u_sn,th_yfje,th_sfje) values (?,'100002','100001',?,?,?)",
                     {n, user, yf, sf});
    }
    void receiptOfMoney(const char* n, double unallocated, const char* method, const char* user = "100002")
    {
        db().execSql("insert into jxc_khfk (kf_sn,kh_sn,u_sn,kf_fkje,kf_fkfs,kf_je) values (?,'100002',?,?,?,0)",
                     {n, user, unallocated, method});
    }
    // The rows as "djh|yfje|sfje|kind".
    QStringList listed(const QPair<QString, SqlParams>& st, const QString& kindField)
    {
        // Amounts go through Money, so stored reals print without decimals, as in 100|60.
        QStringList out;
        for (const QVariantMap& r : db().selectRows(st.first, st.second))
            out << r["djh"].toString() + "|" + Money::fromVariant(r["yfje"]).toString() + "|" +
                       Money::fromVariant(r["sfje"]).toString() + "|" + r[kindField].toString();
        return out;
    }
};

} // namespace

TEST_F(DeskStoreTest, PartnerDocumentsListEachKindAndOnlyTheUnallocatedPartOfPayments)
{
    receipt("CJ260301010001", 100, 60);
    receipt("CJ260301010002", 50, 0, "100099");   // its handler is gone: neither listed nor counted
    purchaseReturn("CT260302010001", -20, -20);
    payment("GF260303010001", 30, "现金");
    payment("GF260303010002", 0, "银行转帐");       // fully allocated: listed, adds nothing
    payment("GF260303010002", 0, "银行转帐");       // the same row again: listed once
    payment("GF260303010003", -15, "期初应付");
    // For payments the statement puts the unallocated amount in sfje. A payment with a negative
    // amount is listed in yfje with its sign flipped, so -15 reads 15|0.
    const auto st = partnerDocumentsStatement(PartnerKind::Supplier, "100002");
    EXPECT_EQ(listed(st, "zflx"), (QStringList{"CJ260301010001|100|60|进货单", "CT260302010001|-20|-20|退货单",
                                               "GF260303010001|0|30|现金", "GF260303010002|0|0|银行转帐",
                                               "GF260303010003|15|0|期初应付"}));
    // Totals over the same statement: payable 100 - 20 + 0 + 0 + 15 = 95 and paid 60 - 20 + 30 + 0
    // + 0 = 70. The receipt whose handler is gone adds nothing.
    const QueryTotals t = readTotals(db(), SqlStatement{st.first, st.second}, {"yfje", "sfje"});
    EXPECT_EQ(t.sum("yfje"), Money(95));
    EXPECT_EQ(t.sum("sfje"), Money(70));

    // The customer side lists sales, customer returns and receipts of money the same way, with the
    // kind in fktype.
    sale("XS260301010001", 80, 80);
    customerReturn("XT260301010001", -10, -10);
    receiptOfMoney("KF260301010001", 25, "现金");
    EXPECT_EQ(listed(partnerDocumentsStatement(PartnerKind::Customer, "100002"), "fktype"),
              (QStringList{"XS260301010001|80|80|销售单", "XT260301010001|-10|-10|退货单", "KF260301010001|0|25|现金"}));
    // Customer 100001 has no documents, so its list is empty.
    EXPECT_TRUE(listed(partnerDocumentsStatement(PartnerKind::Customer, "100001"), "fktype").isEmpty());
}

TEST_F(DeskStoreTest, DocumentLinesByPrefix)
{
    db().execSql("insert into jxc_jhsp (j_sn,g_sn,jh_dj,jh_sl,jh_zje) values ('CJ1','10000001',8,2,16)");
    db().execSql("insert into jxc_lsxssp (gl_djh,g_sn,ls_dj,ls_sl,ls_zje) values ('XS1','10000001',15,1,15)");
    // Only the receipt and sale numbers give a statement here. Payments, receipts of money, an
    // empty number and the JH prefix give empty SQL text.
    const struct {
        const char* number;
        const char* expected;   // "g_sn|sl|dj|zje|g_name|dw_name", or '' for no statement
    } cases[] = {{"CJ1", "10000001|2|8|16|红高粱|张"}, {"XS1", "10000001|1|15|15|红高粱|张"},
                 {"GF1", ""}, {"KF1", ""}, {"", ""}, {"JH1", ""}};
    for (const auto& c : cases) {
        const auto st = documentLinesStatement(c.number);
        if (QString(c.expected).isEmpty()) {
            EXPECT_TRUE(st.first.isEmpty()) << c.number;
            continue;
        }
        // value(0) gives an empty map when no row comes back, so a missing row fails the
        // comparison instead of indexing out of range.
        const QVariantMap r = db().selectRows(st.first, st.second).value(0);
        QStringList cells;
        for (const char* f : {"g_sn", "sl", "dj", "zje", "g_name", "dw_name"})
            cells << (r[f].typeId() == QMetaType::Double ? Money::fromVariant(r[f]).toString() : r[f].toString());
        EXPECT_EQ(cells.join("|"), c.expected) << c.number;
    }
    // Return numbers get a statement too; their rows are not checked here.
    EXPECT_FALSE(documentLinesStatement("CT1").first.isEmpty());
    EXPECT_FALSE(documentLinesStatement("XT1").first.isEmpty());
}

TEST_F(DeskStoreTest, NotesAndContactsAreStoredNormalised)
{
    Database& d = db();
    savePartnerNote(d, PartnerKind::Supplier, "100002", "  老客户, it's fine  ");
    // The partner note is only trimmed; its ASCII comma and apostrophe stay as typed.
    EXPECT_EQ(partnerNote(d, PartnerKind::Supplier, "100002"), "老客户, it's fine");
    const ContactEntry e{QDate(2026, 3, 1), " 电话(回访), it's ok ", "100002"};
    EXPECT_EQ(addContact(d, PartnerKind::Supplier, "100002", e), ContactSaveStatus::Saved);
    EXPECT_EQ(addContact(d, PartnerKind::Customer, "100002", {QDate(2026, 3, 1), "  ", "100002"}),
              ContactSaveStatus::NoteMissing);
    // A blank note and an empty partner are refused with statuses, and the customer contact table
    // stays empty.
    EXPECT_EQ(addContact(d, PartnerKind::Customer, "", e), ContactSaveStatus::NoPartner);
    EXPECT_EQ(count("jxc_khlx"), 0);
    const auto rows = d.selectRows(contactsSql(PartnerKind::Supplier), {"100002"});
    ASSERT_EQ(rows.size(), 1);
    EXPECT_EQ(rows[0]["lx_rq"].toString(), "2026-03-01");
    // Contact texts are trimmed and get a full-width comma and a curly apostrophe, while the
    // brackets stay ASCII.
    EXPECT_EQ(rows[0]["lx_note"].toString(), "电话(回访)， it‘s ok");
    EXPECT_EQ(rows[0]["u_name"].toString(), "张三");
    // The id from the listing addresses the row for modify and delete.
    const qint64 id = rows[0]["id"].toLongLong();
    EXPECT_EQ(modifyContact(d, PartnerKind::Supplier, id, {QDate(2026, 3, 2), "改过", "100003"}),
              ContactSaveStatus::Saved);
    // Modify replaces the date, the note and the employee together.
    EXPECT_EQ(scalar("select lx_rq||lx_note||u_sn from jxc_ghslx"), "2026-03-02改过100003");
    deleteContact(d, PartnerKind::Supplier, id);
    EXPECT_EQ(count("jxc_ghslx"), 0);
}

TEST_F(DeskStoreTest, SalesmanDocumentsInKindOrderWithTheirTotals)
{
    receipt("CJ260301010001", 100, 60);
    purchaseReturn("CT260302010001", -20, -20);
    payment("GF260303010001", 30, "现金");
    payment("GF260303010002", -15, "期初应付");
    payment("GF260303010003", 0, "银行转帐");
    sale("XS260301010001", 80, 50);
    customerReturn("XT260301010001", -10, -10);
    receiptOfMoney("KF260301010001", 25, "现金");
    receiptOfMoney("KF260301010002", -5, "期初应收");
    receipt("CJ260301010009", 40, 40, "100002", "100099");   // its warehouse is gone: not listed, counted
    receipt("CJ260301010010", 999, 999, "100003");            // another employee's
    QStringList rows;
    // Rows come in kind order: receipts, purchase returns, payments, sales, customer returns,
    // receipts of money. Payments and receipts of money have no warehouse name, and negative
    // amounts among them are listed sign-flipped in yfje.
    const auto st = salesmanDocumentsStatement("100002");
    for (const QVariantMap& r : db().selectRows(st.first, st.second))
        rows << r["djh"].toString() + "|" + Money::fromVariant(r["yfje"]).toString() + "|" +
                    Money::fromVariant(r["sfje"]).toString() + "|" + r["zflx"].toString() + "|" +
                    r["ck_name"].toString();
    // The seeded warehouse's name is read from the table rather than written into the expectation.
    const QString wh = scalar("select ck_name from jxc_ckxx where ck_sn='100001'");
    EXPECT_EQ(rows, (QStringList{"CJ260301010001|100|60|采购进货|" + wh, "CT260302010001|-20|-20|采购退货|" + wh,
                                 "GF260303010001|0|30|现金|", "GF260303010002|15|0|期初应付|",
                                 "GF260303010003|0|0|银行转帐|", "XS260301010001|80|50|商品销售|" + wh,
                                 "XT260301010001|-10|-10|销售退货|" + wh, "KF260301010001|0|25|现金|",
                                 "KF260301010002|5|0|期初应收|"}));
    // The totals count the receipt whose warehouse is gone although it is not listed: purchases
    // 135, paid 110, sales 80 - 10 + 5 = 75, received 50 - 10 + 25 = 65. The other employee's
    // receipt is left out.
    const SalesmanTotals t = salesmanTotals(db(), "100002");
    EXPECT_EQ(t.purchases, Money(100 - 20 + 15 + 40));
    EXPECT_EQ(t.purchasesPaid, Money(60 - 20 + 30 + 40));
    EXPECT_EQ(t.sales, Money(80 - 10 + 5));
    EXPECT_EQ(t.salesReceived, Money(50 - 10 + 25));

    // With employee 100003's receipt deleted, a lone return still gives purchases of -30, so the
    // totals do not depend on a receipt existing.
    purchaseReturn("CT260302010009", -30, -30, "100003");
    db().execSql("delete from jxc_jhd where u_sn='100003'");
    EXPECT_EQ(salesmanTotals(db(), "100003").purchases, Money(-30));
    // An employee with no documents gets zero in all four totals.
    const SalesmanTotals none = salesmanTotals(db(), "100001");
    EXPECT_TRUE(none.purchases.isZero() && none.purchasesPaid.isZero() && none.sales.isZero() &&
                none.salesReceived.isZero());
}

TEST_F(DeskStoreTest, RemarkAndWorkLog)
{
    Database& d = db();
    // The employee remark is only trimmed.
    saveSalesmanNote(d, "100002", "  认真负责  ");
    EXPECT_EQ(scalar("select u_note from jxc_user where u_sn='100002'"), "认真负责");
    // Work log texts are normalised like contact notes: trimmed, with a full-width comma and a
    // curly apostrophe, as the listing below shows.
    EXPECT_EQ(addWorkLog(d, "100002", {QDate(2026, 3, 3), " 拜访(甲), it's done "}), WorkLogSaveStatus::Saved);
    // A blank note is refused as NoteMissing and an empty employee as NoEmployee, so only one row
    // gets written.
    EXPECT_EQ(addWorkLog(d, "100002", {QDate(2026, 3, 3), "   "}), WorkLogSaveStatus::NoteMissing);
    EXPECT_EQ(addWorkLog(d, "", {QDate(2026, 3, 3), "x"}), WorkLogSaveStatus::NoEmployee);
    const auto rows = d.selectRows(workLogSql(), {"100002"});
    ASSERT_EQ(rows.size(), 1);
    EXPECT_EQ(rows[0]["rz_rq"].toString(), "2026-03-03");
    EXPECT_EQ(rows[0]["rz_note"].toString(), "拜访(甲)， it‘s done");
    const qint64 id = rows[0]["id"].toLongLong();
    // The id from the listing selects the row: modifyWorkLog replaces its date and note, and
    // deleteWorkLog removes it.
    modifyWorkLog(d, id, {QDate(2026, 3, 4), "改"});
    EXPECT_EQ(scalar("select rz_rq||rz_note from jxc_ywyrz"), "2026-03-04改");
    deleteWorkLog(d, id);
    EXPECT_EQ(count("jxc_ywyrz"), 0);
}
