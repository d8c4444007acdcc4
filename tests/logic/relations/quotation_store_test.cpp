/*
 * Tests price quotations for partners. stageQuotation stages rows per operator. saveQuotations
 * moves one operator's staged rows into jxc_khbj or jxc_ghsbj, chosen by PartnerKind, then empties
 * them; other operators' rows stay. Prices of staged and stored rows can be changed, and stored
 * rows can be deleted. quotationSearchStatement filters stored rows by period, goods text, partner
 * text and employee. The fixture seeds two goods, a customer, a supplier and an employee that all
 * share the code 100002, so only the kind picks the table and partner.
 */
#include "logic/relations/quotations.h"
#include "testdb.h"

namespace {

class QuotationStoreTest : public DbTest {
protected:
    void SetUp() override
    {
        DbTest::SetUp();
        Database& d = db();
        d.execSql("insert into jxc_goods (g_sn,g_name,g_jm,g_jy,g_sj,gc_sn) values ('10000001','红高粱','HGL',0,25,'1001')");
        d.execSql("insert into jxc_goods (g_sn,g_name,g_jm,g_jy,g_sj,gc_sn) values ('10000002','黄土地','HTD',0,18,'1001')");
        d.execSql("insert into jxc_khxx (kh_sn,kh_name,kh_jm) values ('100002','甲(北京)客户','JBJKH')");
        d.execSql("insert into jxc_ghsxx (ghs_sn,ghs_name,ghs_jm) values ('100002','乙供货商','YGHS')");
        d.execSql("insert into jxc_user (u_sn,u_name,u_jm) values ('100002','张三','ZS')");
    }
    // Collects g_sn from each row in the statement's own order.
    QStringList goodsOf(const SqlStatement& s)
    {
        QStringList out;
        for (const QVariantMap& r : db().selectRows(s.sql, s.params))
            out << r.value("g_sn").toString();
        return out;
    }
};

} // namespace

TEST_F(QuotationStoreTest, TheOperatorsStagedRowsAreStoredOnceUnderOnePartnerAndEmptied)
{
    Database& d = db();
    stageQuotation(d, "10000001", Money::parse("23.45").value(), "admin");
    stageQuotation(d, "10000001", Money(22), "admin");   // the same goods twice: two rows
    stageQuotation(d, "10000002", Money(9), "lisi");     // another operator's pick stays
    EXPECT_EQ(stagedQuotationCount(d, "admin"), 2);
    // The staged list for one operator holds the same two rows that the count reports.
    EXPECT_EQ(d.selectRows(stagedQuotationsSql(), {"admin"}).size(), 2);

    QuotationSave s;
    s.kind = PartnerKind::Customer;
    s.partnerCode = "100002";
    // Both padding and a straight quote; the stored note comes back trimmed, with the quote
    // replaced by a typographic one.
    s.note = " 春节(特价)'价 ";
    s.userSn = "100002";
    s.operatorName = "admin";
    // Returns the number of rows stored, one per staged row.
    EXPECT_EQ(saveQuotations(d, s), 2);
    const auto rows = d.selectRows("select * from jxc_khbj order by id");
    ASSERT_EQ(rows.size(), 2);
    for (const QVariantMap& r : rows) {
        EXPECT_EQ(r["g_sn"].toString(), "10000001");
        EXPECT_EQ(r["kh_sn"].toString(), "100002");
        EXPECT_EQ(r["kb_bjrq"].toString(), "2026-03-15");
        EXPECT_EQ(r["kb_note"].toString(), "春节(特价)‘价");
        EXPECT_EQ(r["u_sn"].toString(), "100002");
        EXPECT_EQ(r["a_name"].toString(), "admin");
    }
    // The first staged price survives to the cent.
    EXPECT_EQ(Money::fromVariant(rows[0]["kb_bj"]), Money::parse("23.45").value());
    EXPECT_EQ(stagedQuotationCount(d, "admin"), 0);
    EXPECT_EQ(stagedQuotationCount(d, "lisi"), 1);

    // A supplier's quotation always names the built-in employee.
    stageQuotation(d, "10000002", Money(7), "admin");
    s.kind = PartnerKind::Supplier;
    // Although 100002 is asked for, the stored row carries 100001.
    s.userSn = "100002";
    EXPECT_EQ(saveQuotations(d, s), 1);
    EXPECT_EQ(scalar("select u_sn||'|'||ghs_sn||'|'||gb_bj from jxc_ghsbj"), "100001|100002|7.0");

    // A failed save stores nothing and keeps the staged rows.
    stageQuotation(d, "10000002", Money(7), "admin");
    // The trigger aborts every insert into the supplier table, so the save must fail before
    // emptying the staged rows.
    d.execSql("create trigger no_quote before insert on jxc_ghsbj begin select raise(abort,'locked'); end");
    EXPECT_THROW(saveQuotations(d, s), DbError);
    EXPECT_EQ(count("jxc_ghsbj"), 1);
    EXPECT_EQ(stagedQuotationCount(d, "admin"), 1);
}

TEST_F(QuotationStoreTest, PricesChangeToTheCentAndRowsAreDeleted)
{
    Database& d = db();
    stageQuotation(d, "10000001", Money(5), "admin");
    // The only staged row at this point.
    const qint64 staged = d.queryValue("select id from jxc_tempspxf").toLongLong();
    setStagedQuotationPrice(d, staged, Money::parse("5.67").value());
    QuotationSave s{PartnerKind::Customer, "100002", "", "100002", "admin"};
    saveQuotations(d, s);
    const qint64 id = d.queryValue("select id from jxc_khbj").toLongLong();
    EXPECT_EQ(Money::fromVariant(d.queryValue("select kb_bj from jxc_khbj")), Money::parse("5.67").value());
    // An edit of a stored row keeps all four decimals, reading back as 1.2345.
    setQuotationPrice(d, PartnerKind::Customer, id, Money::parse("1.2345").value());
    EXPECT_EQ(Money::fromVariant(d.queryValue("select kb_bj from jxc_khbj")), Money::parse("1.2345").value());
    deleteQuotation(d, PartnerKind::Customer, id);
    EXPECT_EQ(count("jxc_khbj"), 0);
}

TEST_F(QuotationStoreTest, SearchByPeriodGoodsPartnerAndEmployee)
{
    Database& d = db();
    d.execSql("insert into jxc_user (u_sn,u_name,u_jm) values ('100003','李四','LS')");
    const auto quote = [&](const char* goods, const char* date, const char* user) {
        d.execSql("insert into jxc_khbj (g_sn,kb_bj,kh_sn,kb_bjrq,u_sn,a_name) values (?,1,'100002',?,?,'admin')",
                  {goods, date, user});
    };
    quote("10000001", "2026-03-01", "100002");
    quote("10000002", "2026-03-10", "100003");
    quote("10000002", "2026-02-28", "100002");
    // 100099 has no jxc_user row, so this quote never appears in a search.
    quote("10000001", "2026-03-05", "100099");   // its employee is gone: listed nowhere
    QuotationSearch q{"2026-03-01", "2026-03-10", "", "", ""};
    // Only the 03-01 and 03-10 rows are inside the period; 02-28 falls outside.
    EXPECT_EQ(goodsOf(quotationSearchStatement(PartnerKind::Customer, q)), (QStringList{"10000001", "10000002"}));
    // Matches the short code HTD despite the lower case.
    q.goodsText = "htd";
    EXPECT_EQ(goodsOf(quotationSearchStatement(PartnerKind::Customer, q)), QStringList{"10000002"});
    q.goodsText.clear();
    q.userSn = "100002";
    EXPECT_EQ(goodsOf(quotationSearchStatement(PartnerKind::Customer, q)), QStringList{"10000001"});
    q.userSn.clear();
    // Full-width brackets, a lowercase short code, the code itself and an unclosed bracket all
    // find the same customer.
    for (const char* partner : {"甲（北京）", "jbj", "100002", "甲(北京"}) {
        q.partnerText = partner;
        EXPECT_EQ(goodsOf(quotationSearchStatement(PartnerKind::Customer, q)).size(), 2) << partner;
    }
    // A supplier's name is not matched when searching customer quotations.
    q.partnerText = "乙";
    EXPECT_TRUE(goodsOf(quotationSearchStatement(PartnerKind::Customer, q)).isEmpty());
}
