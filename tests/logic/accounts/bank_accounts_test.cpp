/*
 * Tests the bank account functions against the accounts the test database starts with. It covers
 * trimmed, unique names and a cash account that cannot be modified or deleted. It also covers an
 * opening amount that replaces the balance only while no journal row names the account, booking
 * journal rows inside a transaction, renames that carry journal and review rows along, and payment
 * method codes. The helpers read accounts by name from jxc_yhzh and write jxc_xjyh directly.
 */
#include "testdb.h"

#include "logic/accounts/bank_accounts.h"
#include "logic/accounts/financial_reports.h"

namespace {

class BankAccountTest : public DbTest {
protected:
    qint64 idOf(const QString& name)
    {
        return scalar("select id from jxc_yhzh where yh_name=?", {name}).toLongLong();
    }
    Money balanceOf(const QString& name)
    {
        return Money::fromVariant(db().queryValue("select yh_zje from jxc_yhzh where yh_name=?", {name}));
    }
    // Writes a journal row directly with a fixed date and leaves every balance as it is, so only
    // the account's journal changes.
    void journal(const QString& account, double amount)
    {
        db().execSql("insert into jxc_xjyh (xj_rq,xj_kmmc,xj_je) values ('2026-03-01',?,?)", {account, amount});
    }
};

} // namespace

TEST_F(BankAccountTest, NamesStayUniqueOnAddAndModifyAndTheCashAccountIsProtected)
{
    QString code;
    // Type, name and note are trimmed on save, and the new account takes code 100004; the
    // parentheses in the note are kept.
    EXPECT_EQ(addBankAccount(db(), {" 农行 ", " 农行帐号 ", Money(500), " 东门(1) "}, &code), BankAccountSave::Done);
    EXPECT_EQ(code, "100004");
    const auto row = db().selectRows("select * from jxc_yhzh where yh_sn='100004'").value(0);
    EXPECT_EQ(row["yh_type"].toString(), "农行");
    EXPECT_EQ(row["yh_name"].toString(), "农行帐号");
    EXPECT_EQ(row["yh_note"].toString(), "东门(1)");   // operators kept
    EXPECT_EQ(Money::fromVariant(row["yh_zje"]), Money(500));

    struct Case {
        const char* what;
        std::function<BankAccountSave()> save;
        BankAccountSave expected;
    };
    // Read once before the cases, so every modify case works on the same row.
    const qint64 icbc = idOf("工行帐号");
    const QList<Case> cases = {
        {"add: a name that exists, blanks around it", [&] { return addBankAccount(db(), {"x", " 工行帐号", 0, ""}); },
         BankAccountSave::DuplicateName},
        {"add: the cash account's name", [&] { return addBankAccount(db(), {"x", "现金", 0, ""}); },
         BankAccountSave::DuplicateName},
        {"modify: another account's name", [&] { return updateBankAccount(db(), icbc, {"t", "建行帐号", 0, ""}); },
         BankAccountSave::DuplicateName},
        {"modify: the cash account", [&] { return updateBankAccount(db(), idOf("现金"), {"t", "现金", 9, ""}); },
         BankAccountSave::CashProtected},
        {"modify: keeping its own name", [&] { return updateBankAccount(db(), icbc, {"银行", "工行帐号", 70, "n"}); },
         BankAccountSave::Done},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(c.save(), c.expected);
    }
    // Only the first add succeeded, hence four rows. The refused modify left cash at 0 rather than
    // 9, and the last case set 70.
    EXPECT_EQ(count("jxc_yhzh"), 4);
    EXPECT_EQ(balanceOf("现金"), Money());
    EXPECT_EQ(balanceOf("工行帐号"), Money(70));
    EXPECT_EQ(bankAccountSaveMessage(BankAccountSave::DuplicateName), "账户名称不能重复！");

    // The cash account cannot be deleted; other accounts can.
    EXPECT_FALSE(deleteBankAccount(db(), idOf("现金")));
    EXPECT_TRUE(deleteBankAccount(db(), icbc));
    EXPECT_EQ(count("jxc_yhzh"), 3);
    EXPECT_EQ(count("jxc_yhzh", "yh_name='现金'"), 1);
}

TEST_F(BankAccountTest, OpeningAmountReplacesTheBalanceOnlyWhileNoJournalRowNamesTheAccount)
{
    // Every balance starts at 30, so a replaced amount (120.5) can be told apart from an added one
    // (150.5).
    db().execSql("update jxc_yhzh set yh_zje=30");
    EXPECT_EQ(setBankAccountOpeningAmount(db(), idOf("现金"), Money::parse("120.5").value()), OpeningAmountSave::Done);
    EXPECT_EQ(balanceOf("现金"), Money::parse("120.5").value());   // replaced, not added to

    journal("工行帐号", 10);
    EXPECT_TRUE(bankAccountHasJournal(db(), "工行帐号"));
    EXPECT_FALSE(bankAccountHasJournal(db(), "建行帐号"));
    // A single journal row naming the account is enough for a refusal, and its balance stays at
    // 30.
    EXPECT_EQ(setBankAccountOpeningAmount(db(), idOf("工行帐号"), Money(99)), OpeningAmountSave::HasJournal);
    EXPECT_EQ(balanceOf("工行帐号"), Money(30));
    EXPECT_EQ(setBankAccountOpeningAmount(db(), 999, Money(1)), OpeningAmountSave::NoAccount);
    // The modify dialog may still set the balance of an account with journal rows.
    EXPECT_EQ(updateBankAccount(db(), idOf("工行帐号"), {"银行", "工行帐号", Money(-5), ""}), BankAccountSave::Done);
    EXPECT_EQ(balanceOf("工行帐号"), Money(-5));
}

TEST_F(BankAccountTest, BookingWritesTheJournalRowAndMovesTheNamedAccountBySignedAmount)
{
    JournalRow row;
    row.date = "2026-03-15";
    row.kind = "会员续费";
    row.amount = Money::parse("100.25").value();
    row.accountName = CashAccountName;
    row.partnerSn = "100001";
    row.operatorName = "admin";
    EXPECT_THROW(bookCashBank(db(), row), DbError);   // only inside a posting's transaction
    EXPECT_EQ(count("jxc_xjyh"), 0);

    {
        // Cash starts at 0, so +100.25 and then -40 leave 60.25. The third booking names no
        // account: its row is still written, but no balance moves.
        Transaction tx(db());
        bookCashBank(db(), row);
        row.amount = Money(-40);
        bookCashBank(db(), row);
        row.accountName = "无此账户";
        bookCashBank(db(), row);
        tx.commit();
    }
    EXPECT_EQ(balanceOf("现金"), Money::parse("60.25").value());
    EXPECT_EQ(count("jxc_xjyh"), 3);
    EXPECT_EQ(scalar("select group_concat(xj_je) from jxc_xjyh"), "100.25,-40.0,-40.0");
    EXPECT_EQ(count("jxc_xjyh", "xj_dlx='会员续费' and gl_djh='' and ck_name=''"), 3);
}

// A renamed account takes its journal rows (and a document awaiting review) along, so its
// history and the balance sheet of every day stay whole: opened at 1000, +500 on 03-10 and
// -200 on 03-20, then renamed.
TEST_F(BankAccountTest, ARenamedAccountKeepsItsJournalAndTheBalanceSheetOfEveryDay)
{
    const qint64 icbc = idOf("工行帐号");
    ASSERT_EQ(setBankAccountOpeningAmount(db(), icbc, Money(1000)), OpeningAmountSave::Done);
    // Each booking runs in its own transaction, since bookCashBank needs one.
    const auto book = [&](const char* day, int amount, const char* account) {
        JournalRow row;
        row.date = day;
        row.kind = "现金银行收款";
        row.amount = Money(amount);
        row.accountName = account;
        Transaction tx(db());
        bookCashBank(db(), row);
        tx.commit();
    };
    book("2026-03-10", 500, "工行帐号");
    book("2026-03-20", -200, "工行帐号");
    db().execSql("insert into jxc_shdj (gl_djh,sh_kmmc) values ('CJ1','工行帐号'),('CJ2','建行帐号')");
    // Only balance-sheet rows whose code starts with 104 are compared, each as caption and amount.
    const auto accountRows = [&](const QDate& day) {
        QStringList out;
        for (const StatementRow& r : balanceSheetRows(db(), day))
            if (r.code.startsWith("104"))
                out << r.caption.trimmed() + " " + r.amount.toString();
        return out;
    };
    // The three days fall before both bookings, between them, and after both, giving 1000, 1500
    // and then 1300.
    const QDate days[] = {QDate(2026, 3, 1), QDate(2026, 3, 15), QDate(2026, 3, 25)};
    QList<QStringList> before;
    for (const QDate& d : days)
        before << accountRows(d);

    // The balance passed, 1300, equals the account's balance, so only the name changes. The review
    // row CJ1 follows the rename, while CJ2, which belongs to another account, stays as it was.
    ASSERT_EQ(updateBankAccount(db(), icbc, {"银行", "工行新帐号", Money(1300), ""}), BankAccountSave::Done);
    EXPECT_EQ(count("jxc_xjyh", "xj_kmmc='工行帐号'"), 0);
    EXPECT_EQ(count("jxc_xjyh", "xj_kmmc='工行新帐号'"), 2);
    EXPECT_EQ(scalar("select group_concat(gl_djh||':'||sh_kmmc) from jxc_shdj"), "CJ1:工行新帐号,CJ2:建行帐号");
    const QStringList expected[] = {{"全部银行合计 1000", "工行新帐号 1000"},
                                    {"全部银行合计 1500", "工行新帐号 1500"},
                                    {"全部银行合计 1300", "工行新帐号 1300"}};
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(days[i].toString().toStdString());
        EXPECT_EQ(accountRows(days[i]), expected[i]);
        // The same figures as before the rename, under the new name.
        EXPECT_EQ(accountRows(days[i]).join('|').replace("工行新帐号", "工行帐号"), before.at(i).join('|'));
    }

    // The old name may now be taken by another account, which starts with no history.
    EXPECT_EQ(addBankAccount(db(), {"银行", "工行帐号", 0, ""}), BankAccountSave::Done);
    EXPECT_FALSE(bankAccountHasJournal(db(), "工行帐号"));
    // Booking 25 under the new name lifts the renamed account, found by id, from 1300 to 1325,
    // while the new namesake stays at 0.
    book("2026-03-21", 25, "工行新帐号");
    EXPECT_EQ(Money::fromVariant(db().queryValue("select yh_zje from jxc_yhzh where id=?", {icbc})), Money(1325));
    EXPECT_EQ(balanceOf("工行帐号"), Money());
}

// Two accounts of one name (stored before names were kept unique): renaming one leaves the
// rows under the name with the other, since nothing tells them apart.
TEST_F(BankAccountTest, RenamingOneOfTwoAccountsOfOneNameLeavesTheRowsWithTheOther)
{
    // Inserted directly, since addBankAccount refuses a name that already exists.
    db().execSql("insert into jxc_yhzh (yh_sn,yh_type,yh_name,yh_zje) values ('100009','银行','工行帐号',0)");
    journal("工行帐号", 10);
    ASSERT_EQ(updateBankAccount(db(), idOf("工行帐号"), {"银行", "工行新帐号", Money(), ""}), BankAccountSave::Done);
    EXPECT_EQ(count("jxc_xjyh", "xj_kmmc='工行帐号'"), 1);
}

TEST_F(BankAccountTest, PaymentMethodsTakeTheNextCodeAndANormalisedName)
{
    // Takes the next code after those present; the name is trimmed, and its ASCII comma becomes a
    // full-width one.
    EXPECT_EQ(addPaymentMethod(db(), " 支票,转账 "), "100003");
    EXPECT_EQ(addPaymentMethod(db(), "现金"), "100004");   // a name that exists is accepted
    EXPECT_EQ(scalar("select fk_name from jxc_fkfs where fk_sn='100003'"), "支票，转账");
    EXPECT_EQ(count("jxc_fkfs", "fk_name='现金'"), 2);
}
