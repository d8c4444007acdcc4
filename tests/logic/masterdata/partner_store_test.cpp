/*
 * Tests the customer and supplier partner store against the fixture's database, covering add,
 * modify, copy, delete, forbid and search. Each test calls a store function and then reads the
 * partner table and the receipt or payment table directly to see what was written. A nonzero
 * opening amount writes one bookkeeping row in jxc_khfk or jxc_ghsfk. That row, like a document or
 * payment row, locks the partner's name and opening against later modifies. Code 100001 exists on
 * both sides before any test adds a partner, so the first added partner gets 100002.
 */
#include "logic/core/appstate.h"
#include "logic/core/books.h"
#include "logic/core/lookups.h"
#include "logic/core/pinyin.h"
#include "logic/core/textservice.h"
#include "logic/masterdata/partner_store.h"
#include "testdb.h"

namespace {

class PartnerStoreTest : public DbTest {
protected:
    // Only the name and opening are set; every other field keeps PartnerEntry's default, and an
    // omitted opening is a zero Money.
    PartnerEntry entry(const QString& name, Money opening = {})
    {
        PartnerEntry e;
        e.name = name;
        e.opening = opening;
        return e;
    }
    // The EXPECT lets the test continue after a refused save, so the code returned is whatever the
    // failed result carries.
    QString add(PartnerKind kind, const PartnerEntry& e)
    {
        const PartnerSaveResult r = addPartner(db(), kind, e);
        EXPECT_TRUE(r.saved());
        return r.code;
    }
    // partnerColumns supplies the table and code column for the kind, so one query serves
    // customers and suppliers; no match yields an empty map.
    QVariantMap row(PartnerKind kind, const QString& code)
    {
        const PartnerColumns& c = partnerColumns(kind);
        const auto rows = db().selectRows("select * from " + c.table + " where " + c.code + "=?", {code});
        return rows.isEmpty() ? QVariantMap() : rows.first();
    }
    Money money(const QVariant& v) { return Money::fromVariant(v); }
};

} // namespace

TEST_F(PartnerStoreTest, OpeningBalanceSetsTheRunningBalanceAndWritesOneBookkeepingRow)
{
    struct Case {
        PartnerKind kind;
        Money amount;
        Money balance;          // kh_lwje / ghs_lwje
        Money unallocated;      // kf_fkje / gf_fkje of the opening row
        QString name;
    };
    // Sign rules by example: a customer opening of 250 gives a balance of 250 and a row amount of
    // -250, and -30 gives -30 and +30. A supplier opening of 250 stores -250 as the balance, 250
    // in ghs_lwje2, and -250 on the row.
    const QList<Case> cases = {
        {PartnerKind::Customer, 250, 250, -250, "华强"},
        {PartnerKind::Customer, -30, -30, 30, "欠款客户"},
        {PartnerKind::Supplier, 250, -250, -250, "华纳唱片"},
        {PartnerKind::Supplier, Money::parse("12.5").value(), Money::parse("-12.5").value(),
         Money::parse("-12.5").value(), "小供货商"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name.toStdString());
        const bool customer = c.kind == PartnerKind::Customer;
        PartnerEntry e = entry(c.name, c.amount);
        // The spaces and ASCII apostrophe show that the opening row's note is trimmed but not
        // normalised, unlike the partner's own fields.
        e.note = "  期初 'note'  ";
        const QString code = add(c.kind, e);
        const QVariantMap p = row(c.kind, code);
        EXPECT_EQ(money(p[customer ? "kh_lwje" : "ghs_lwje"]), c.balance);
        if (!customer) {
            EXPECT_EQ(money(p["ghs_lwje2"]), c.amount);
        }

        const QString pay = customer ? "jxc_khfk" : "jxc_ghsfk";
        const QString f = customer ? "kf_" : "gf_";
        const QString key = customer ? "kh_sn" : "ghs_sn";
        const auto rows = db().selectRows("select * from " + pay + " where " + key + "=?", {code});
        // ASSERT_EQ returns from the whole test body, so a failure here skips the remaining cases
        // rather than only this one.
        ASSERT_EQ(rows.size(), 1);
        EXPECT_EQ(rows[0][f + "fkfs"].toString(), customer ? "期初应收" : "期初应付");
        EXPECT_EQ(money(rows[0][f + "fkje"]), c.unallocated);
        EXPECT_EQ(money(rows[0][f + "je"]), Money());
        EXPECT_EQ(rows[0][f + "fkrq"].toString(), "2026-03-15");
        // The row serial starts with KF or GF followed by the same day as the row date in short
        // form.
        EXPECT_TRUE(rows[0][f + "sn"].toString().startsWith((customer ? "KF" : "GF") + QString("260315")));
        EXPECT_EQ(rows[0][f + "note"].toString(), "期初 'note'");   // trimmed, not normalised
        // The opening row is attributed to the default handler and to the current operator name.
        EXPECT_EQ(rows[0]["u_sn"].toString(), getDefaultHandlerSn(db()));
        EXPECT_EQ(rows[0]["a_name"].toString(), CurrentOperatorName);

        // The balance figures: the running balance is outstanding; the bookkeeping row is
        // neither a document nor a payment.
        const auto b = customer ? customerBalance(db(), code) : supplierBalance(db(), code);
        ASSERT_TRUE(b.has_value());
        // Outstanding reports the amount as typed for both kinds, so a supplier's 250 reads 250
        // here even though ghs_lwje holds -250; payable and paid stay zero because the row counts
        // as neither a document nor a payment.
        EXPECT_EQ(b->outstanding, std::optional<Money>(c.amount));
        EXPECT_EQ(b->payable, Money());
        EXPECT_EQ(b->paid, Money());
    }

    // An opening amount of 0 writes no row.
    const QString none = add(PartnerKind::Customer, entry("零期初"));
    // A zero opening writes no bookkeeping row and leaves the running balance at zero, on both
    // sides.
    EXPECT_EQ(count("jxc_khfk", "kh_sn=?", {none}), 0);
    EXPECT_EQ(money(row(PartnerKind::Customer, none)["kh_lwje"]), Money());
    const QString noneS = add(PartnerKind::Supplier, entry("零期初"));
    EXPECT_EQ(count("jxc_ghsfk", "ghs_sn=?", {noneS}), 0);
}

TEST_F(PartnerStoreTest, AddStoresEachFieldInItsFormAndRefusesEmptyOrDuplicateNames)
{
    // The name is trimmed and its ASCII full stop becomes "。", while the parentheses stay as
    // typed.
    PartnerEntry e = entry("  影音.城(南)店 ");
    e.contact = " 王'五 ";
    e.phone = " 0755-1234 ";
    e.address = " 深圳.南山 ";
    e.note = "备注.一";
    e.typeName = "A级客户";
    e.zoneName = "省会地区";
    e.forbidden = true;
    const QString code = add(PartnerKind::Customer, e);
    EXPECT_EQ(code, "100002");
    const QVariantMap p = row(PartnerKind::Customer, code);
    EXPECT_EQ(p["kh_name"].toString(), "影音。城(南)店");
    // The initials are taken from the typed name, ASCII dot included, before sanitising, not from
    // the stored normalised form.
    EXPECT_EQ(p["kh_jm"].toString(), sanitizeTextKeepOperators(getPinyinInitials("影音.城(南)店")));
    // The contact's ASCII apostrophe is stored as "‘", the same mapping partnerSearchKeys applies.
    EXPECT_EQ(p["kh_lxr"].toString(), "王‘五");
    EXPECT_EQ(p["kh_tele"].toString(), "0755-1234");
    // At add the address is only trimmed; modify normalises it, as the modify test expects "新。地址".
    EXPECT_EQ(p["kh_address"].toString(), "深圳.南山");   // trimmed only
    EXPECT_EQ(p["kh_note"].toString(), "备注。一");
    EXPECT_EQ(p["kt_name"].toString(), "A级客户");
    EXPECT_EQ(p["z_name"].toString(), "省会地区");
    EXPECT_TRUE(bitIsSet(p["kh_forbid"]));
    EXPECT_FALSE(bitIsSet(p["kh_default"]));
    EXPECT_EQ(p["kh_pl"].toInt(), 0);

    // The same name typed again (with the ASCII full stop) is the stored name: refused.
    const int before = count("jxc_khxx");
    // Duplicates are compared by normalised name, so the ASCII-dot spelling collides with the
    // stored "。" name; neither refusal writes a partner or an opening row, even with an opening of
    // 50.
    EXPECT_EQ(addPartner(db(), PartnerKind::Customer, entry("影音.城(南)店", 50)).status, PartnerSaveStatus::NameExists);
    EXPECT_EQ(addPartner(db(), PartnerKind::Customer, entry("   ", 50)).status, PartnerSaveStatus::NameMissing);
    EXPECT_EQ(count("jxc_khxx"), before);
    EXPECT_EQ(count("jxc_khfk"), 0);

    // A supplier's note is cut to 64 characters; the opening row keeps it whole.
    const QString longNote = QString("注").repeated(100);
    PartnerEntry s = entry("长备注供货商", 10);
    s.note = longNote;
    const QString sc = add(PartnerKind::Supplier, s);
    EXPECT_EQ(row(PartnerKind::Supplier, sc)["ghs_note"].toString(), QString("注").repeated(64));
    EXPECT_EQ(scalar("select gf_note from jxc_ghsfk where ghs_sn=?", {sc}), longNote);
}

TEST_F(PartnerStoreTest, DefaultFlagIsKeptOnOneRow)
{
    PartnerEntry e = entry("新默认", 0);
    e.isDefault = true;
    const QString a = add(PartnerKind::Customer, e);
    // Setting the flag clears it everywhere else, so exactly one customer row is nonzero.
    EXPECT_EQ(count("jxc_khxx", "kh_default<>0"), 1);
    EXPECT_TRUE(bitIsSet(row(PartnerKind::Customer, a)["kh_default"]));
    EXPECT_EQ(getDefaultCustomerSn(db()), a);

    const QString b = add(PartnerKind::Customer, entry("另一个"));
    PartnerEntry m = entry("另一个");
    m.isDefault = true;
    // Modifying another partner with isDefault moves the single flag to it.
    ASSERT_TRUE(modifyPartner(db(), PartnerKind::Customer, b, m).saved());
    EXPECT_EQ(count("jxc_khxx", "kh_default<>0"), 1);
    EXPECT_EQ(getDefaultCustomerSn(db()), b);

    // Suppliers alike; the seed supplier loses the flag.
    PartnerEntry s = entry("默认供货商");
    s.isDefault = true;
    const QString sc = add(PartnerKind::Supplier, s);
    // The seed supplier 100001 held the default until the new supplier took it.
    EXPECT_FALSE(bitIsSet(row(PartnerKind::Supplier, "100001")["ghs_default"]));
    EXPECT_EQ(getDefaultSupplierSn(db()), sc);
}

TEST_F(PartnerStoreTest, ModifyOpensTheNameAndOpeningOnlyWithoutDocumentsOrPaymentRows)
{
    struct Case {
        const char* what;
        PartnerKind kind;
        QString businessSql;   // a row naming the partner (%1 = code)
        bool locked;
    };
    // Till sales in jxc_posxsd do not lock a customer, whereas sales, customer returns and receipt
    // rows do. For suppliers, purchase receipts, purchase returns and payment rows all lock;
    // contrast the delete check, where a supplier with only returns may be deleted.
    const QList<Case> cases = {
        {"customer without business", PartnerKind::Customer, {}, false},
        {"customer with only till sales", PartnerKind::Customer,
         "insert into jxc_posxsd (gl_djh,kh_sn) values ('P1','%1')", false},
        {"customer with a sales document", PartnerKind::Customer,
         "insert into jxc_lsxsd (gl_djh,kh_sn) values ('XS1','%1')", true},
        {"customer with a customer return", PartnerKind::Customer,
         "insert into jxc_xsthd (gl_djh,kh_sn) values ('XT1','%1')", true},
        {"customer with a receipt row", PartnerKind::Customer,
         "insert into jxc_khfk (kf_sn,kf_je,kh_sn) values ('KF1',10,'%1')", true},
        {"supplier without business", PartnerKind::Supplier, {}, false},
        {"supplier with a purchase receipt", PartnerKind::Supplier,
         "insert into jxc_jhd (j_sn,ghs_sn) values ('CJ1','%1')", true},
        {"supplier with only a purchase return", PartnerKind::Supplier,
         "insert into jxc_thd (gl_djh,ghs_sn) values ('CT1','%1')", true},
        {"supplier with a payment row", PartnerKind::Supplier,
         "insert into jxc_ghsfk (gf_sn,gf_je,ghs_sn) values ('GF1',5,'%1')", true},
    };
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const bool customer = c.kind == PartnerKind::Customer;
        // A distinct name per case keeps the duplicate-name check from refusing later adds.
        const QString name = QString("伙伴%1").arg(++n);
        const QString code = add(c.kind, entry(name));
        if (!c.businessSql.isEmpty())
            db().execSql(c.businessSql.arg(code));
        EXPECT_EQ(partnerOpeningLocked(db(), c.kind, code), c.locked);
        const QString pay = customer ? "jxc_khfk" : "jxc_ghsfk";
        const QString key = customer ? "kh_sn" : "ghs_sn";
        // Rows are counted before the modify so the check after it can demand exactly one new row
        // when unlocked and none when locked.
        const int payRows = count(pay, key + "=?", {code});

        // Asking for 80: unlocked, a customer's balance becomes 80, a supplier's becomes -80 with
        // 80 in ghs_lwje2. Locked, the name and balance stay unchanged while contact and address
        // are still saved and the result still reports saved.
        PartnerEntry m = entry(name + "-改", 80);
        m.contact = "新联系人";
        m.address = "新.地址";
        ASSERT_TRUE(modifyPartner(db(), c.kind, code, m).saved());
        const QVariantMap p = row(c.kind, code);
        EXPECT_EQ(p[customer ? "kh_lxr" : "ghs_lxr"].toString(), "新联系人");
        EXPECT_EQ(p[customer ? "kh_address" : "ghs_address"].toString(), "新。地址");   // normalised at modify
        EXPECT_EQ(p[customer ? "kh_name" : "ghs_name"].toString(), c.locked ? name : name + "-改");
        const Money balance = money(p[customer ? "kh_lwje" : "ghs_lwje"]);
        EXPECT_EQ(balance, c.locked ? Money() : Money(customer ? 80 : -80));
        if (!customer) {
            EXPECT_EQ(money(p["ghs_lwje2"]), c.locked ? Money() : Money(80));
        }
        EXPECT_EQ(count(pay, key + "=?", {code}), payRows + (c.locked ? 0 : 1));
        // Once the opening row is written, the partner is locked.
        EXPECT_TRUE(partnerOpeningLocked(db(), c.kind, code));
    }

    // An unlocked modify with 0 keeps no row and sets the balance to 0.
    const QString z = add(PartnerKind::Customer, entry("零"));
    // Modifying with a zero opening writes no row, so the partner stays unlocked.
    ASSERT_TRUE(modifyPartner(db(), PartnerKind::Customer, z, entry("零")).saved());
    EXPECT_FALSE(partnerOpeningLocked(db(), PartnerKind::Customer, z));
    EXPECT_EQ(modifyPartner(db(), PartnerKind::Customer, z, entry(" ")).status, PartnerSaveStatus::NameMissing);
    EXPECT_EQ(modifyPartner(db(), PartnerKind::Customer, "999999", entry("x")).status, PartnerSaveStatus::NotFound);
}

TEST_F(PartnerStoreTest, CopyMakesAPartnerOfTheOtherSide)
{
    PartnerEntry s = entry("华纳", 300);
    s.contact = "李.雷";
    s.phone = "010-1";
    s.address = "北京";
    s.note = "供货商备注";
    s.typeName = "A级供货商";
    s.zoneName = "其他区域";
    s.isDefault = true;
    s.forbidden = true;
    const QString sc = add(PartnerKind::Supplier, s);
    const QVariantMap before = row(PartnerKind::Supplier, sc);

    // Copying to the customer side keeps the supplier's stored texts, so the contact is already
    // "李。雷", and recomputes the initials as "HN". The default flag, forbidden flag, balance and
    // opening row are not carried over, and the source supplier row is left unchanged.
    const PartnerSaveResult r = copyPartner(db(), PartnerKind::Customer, sc);
    ASSERT_TRUE(r.saved());
    EXPECT_EQ(r.code, "100002");
    const QVariantMap k = row(PartnerKind::Customer, r.code);
    EXPECT_EQ(k["kh_name"].toString(), "华纳");
    EXPECT_EQ(k["kh_jm"].toString(), "HN");
    EXPECT_EQ(k["kh_lxr"].toString(), "李。雷");    // as the supplier holds it
    EXPECT_EQ(k["kh_tele"].toString(), "010-1");
    EXPECT_EQ(k["kh_address"].toString(), "北京");
    EXPECT_EQ(k["kh_note"].toString(), "供货商备注");
    EXPECT_EQ(k["kt_name"].toString(), "A级供货商");
    EXPECT_EQ(k["z_name"].toString(), "其他区域");
    EXPECT_FALSE(bitIsSet(k["kh_default"]));
    EXPECT_FALSE(bitIsSet(k["kh_forbid"]));
    EXPECT_EQ(money(k["kh_lwje"]), Money());
    EXPECT_EQ(k["kh_pl"].toInt(), 0);
    EXPECT_EQ(count("jxc_khfk"), 0);
    EXPECT_EQ(row(PartnerKind::Supplier, sc), before);

    // A name the target side holds is refused.
    EXPECT_EQ(copyPartner(db(), PartnerKind::Customer, sc).status, PartnerSaveStatus::NameExists);
    EXPECT_EQ(copyPartner(db(), PartnerKind::Customer, "999999").status, PartnerSaveStatus::NotFound);

    // The other way: a supplier from a customer with a balance starts at 0.
    const QString kc = add(PartnerKind::Customer, entry("欠款人", 90));
    // A customer's balance of 90 does not follow the copy; the new supplier starts at zero with no
    // payment row.
    const PartnerSaveResult back = copyPartner(db(), PartnerKind::Supplier, kc);
    ASSERT_TRUE(back.saved());
    const QVariantMap g = row(PartnerKind::Supplier, back.code);
    EXPECT_EQ(g["ghs_name"].toString(), "欠款人");
    EXPECT_EQ(money(g["ghs_lwje"]), Money());
    EXPECT_EQ(money(g["ghs_lwje2"]), Money());
    EXPECT_EQ(count("jxc_ghsfk", "ghs_sn=?", {back.code}), 0);
}

// Business is checked before the seed code: seed customer 100001 with a sales document reports
// HasBusiness, while seed supplier 100001 with no business reports Seed. Till sales count as
// business for deletion even though they do not lock.
TEST_F(PartnerStoreTest, DeleteChecksBusinessBeforeTheSeedCode)
{
    const QString till = add(PartnerKind::Customer, entry("零售客户"));
    db().execSql("insert into jxc_posxsd (gl_djh,kh_sn) values ('P1',?)", {till});
    const QString returnsOnly = add(PartnerKind::Supplier, entry("只有退货"));
    db().execSql("insert into jxc_thd (gl_djh,ghs_sn) values ('CT1',?)", {returnsOnly});
    const QString received = add(PartnerKind::Supplier, entry("有进货"));
    db().execSql("insert into jxc_jhd (j_sn,ghs_sn) values ('CJ1',?)", {received});
    db().execSql("insert into jxc_lsxsd (gl_djh,kh_sn) values ('XS1','100001')");

    using D = PartnerDeleteCheck;
    EXPECT_EQ(checkPartnerDelete(db(), PartnerKind::Customer, till), D::HasBusiness);
    EXPECT_EQ(checkPartnerDelete(db(), PartnerKind::Customer, "100001"), D::HasBusiness);   // business first
    EXPECT_EQ(checkPartnerDelete(db(), PartnerKind::Supplier, "100001"), D::Seed);          // no business
    EXPECT_EQ(checkPartnerDelete(db(), PartnerKind::Supplier, returnsOnly), D::Allowed);    // only receipts count
    EXPECT_EQ(checkPartnerDelete(db(), PartnerKind::Supplier, received), D::HasBusiness);
}

// Deletion removes the partner and its 期初应收 opening row but keeps other receipt rows for the same
// code.
TEST_F(PartnerStoreTest, DeleteTakesTheOpeningRowSoAReusedCodeStartsClean)
{
    const QString code = add(PartnerKind::Customer, entry("短命客户", 100));
    db().execSql("insert into jxc_khfk (kf_sn,kf_fkfs,kf_fkje,kf_je,kh_sn) values ('KF9','现金',20,20,?)", {code});
    deletePartner(db(), PartnerKind::Customer, code);
    EXPECT_EQ(count("jxc_khxx", "kh_sn=?", {code}), 0);
    EXPECT_EQ(count("jxc_khfk", "kh_sn=? and kf_fkfs='期初应收'", {code}), 0);
    EXPECT_EQ(count("jxc_khfk", "kh_sn=?", {code}), 1);   // a real receipt row stays

    const QString s = add(PartnerKind::Supplier, entry("短命供货商", 40));
    deletePartner(db(), PartnerKind::Supplier, s);
    const QString again = add(PartnerKind::Supplier, entry("新供货商"));
    // The freed supplier code is handed out again, and because the opening row went with the old
    // partner, the newcomer is neither locked nor carrying rows.
    EXPECT_EQ(again, s);   // the code comes back
    EXPECT_FALSE(partnerOpeningLocked(db(), PartnerKind::Supplier, again));
    EXPECT_EQ(count("jxc_ghsfk", "ghs_sn=?", {again}), 0);
}

TEST_F(PartnerStoreTest, ForbidAndPayableCopies)
{
    const QString code = add(PartnerKind::Supplier, entry("禁用我", 70));
    setPartnerForbidden(db(), PartnerKind::Supplier, code, true);
    EXPECT_TRUE(bitIsSet(row(PartnerKind::Supplier, code)["ghs_forbid"]));
    // A forbidden flag reads back as "-1" through a raw scalar query, which is why the other
    // checks go through bitIsSet.
    EXPECT_EQ(scalar("select ghs_forbid from jxc_ghsxx where ghs_sn=?", {code}), "-1");
    setPartnerForbidden(db(), PartnerKind::Supplier, code, false);
    EXPECT_FALSE(bitIsSet(row(PartnerKind::Supplier, code)["ghs_forbid"]));

    // A posting moved the balance: the displayed copy follows when it is re-derived.
    db().execSql("update jxc_ghsxx set ghs_lwje=ghs_lwje-30 where ghs_sn=?", {code});
    EXPECT_EQ(money(row(PartnerKind::Supplier, code)["ghs_lwje2"]), Money(70));
    refreshSupplierPayableCopies(db());
    EXPECT_EQ(money(row(PartnerKind::Supplier, code)["ghs_lwje2"]), Money(100));
}

TEST_F(PartnerStoreTest, AddWithItsOpeningRowIsOneTransaction)
{
    // With the receipt table gone, writing the opening row throws DbError; the partner insert is
    // rolled back and no transaction is left open.
    db().execSql("drop table jxc_khfk");
    EXPECT_THROW(addPartner(db(), PartnerKind::Customer, entry("半截客户", 100)), DbError);
    EXPECT_EQ(count("jxc_khxx", "kh_name='半截客户'"), 0);
    EXPECT_EQ(db().transactionDepth(), 0);

    db().execSql("drop table jxc_ghsfk");
    // A zero opening needs no payment row, so this add succeeds without jxc_ghsfk. The later
    // modify to 5 throws and leaves the balance at zero.
    const QString code = add(PartnerKind::Supplier, entry("无期初"));   // no opening row needed
    EXPECT_THROW(modifyPartner(db(), PartnerKind::Supplier, code, entry("无期初", 5)), DbError);
    EXPECT_EQ(money(row(PartnerKind::Supplier, code)["ghs_lwje"]), Money());
}

TEST_F(PartnerStoreTest, SearchKeysHoldTheTypedAndTheStoredForm)
{
    // Blank input gives no keys. Otherwise the trimmed text is the first key, followed by the
    // normalised form only when normalising changes it, for example "A.B-C" and "A。B-C".
    EXPECT_EQ(partnerSearchKeys("  "), QStringList());
    EXPECT_EQ(partnerSearchKeys(" 华强 "), QStringList{"华强"});
    EXPECT_EQ(partnerSearchKeys("A.B-C"), (QStringList{"A.B-C", "A。B-C"}));
    EXPECT_EQ(partnerSearchKeys("O'Neil"), (QStringList{"O'Neil", "O‘Neil"}));
}
