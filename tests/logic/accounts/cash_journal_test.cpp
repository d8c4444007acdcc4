/*
 * Tests pay-out, pay-in and transfer against the balances SetUp gives: 1000 in one bank account
 * and 200 in cash. It covers the checks and their order, and the signed journal rows and
 * normalised notes these calls write. It also checks that a failing statement undoes the whole
 * call, and tests the statement that lists one account's rows by period and handler.
 */
#include "testdb.h"

#include "logic/accounts/cash_journal.h"

namespace {

class CashJournalTest : public DbTest {
protected:
    void SetUp() override
    {
        DbTest::SetUp();
        // Only these two balances are set; the third account used below starts at 0.
        db().execSql("update jxc_yhzh set yh_zje=1000 where yh_name='工行帐号'");
        db().execSql("update jxc_yhzh set yh_zje=200 where yh_name='现金'");
    }
    Money balanceOf(const QString& name)
    {
        return Money::fromVariant(db().queryValue("select yh_zje from jxc_yhzh where yh_name=?", {name}));
    }
    // The journal as "account kind amount handler |note|", in id order.
    QStringList journal()
    {
        QStringList out;
        for (const QVariantMap& r : db().selectRows("select * from jxc_xjyh order by id"))
            out << QStringLiteral("%1 %2 %3 %4 |%5|")
                       .arg(r["xj_kmmc"].toString(), r["xj_dlx"].toString(),
                            Money::fromVariant(r["xj_je"]).toString(), r["u_name"].toString(),
                            r["xj_note"].toString());
        return out;
    }
    // Builds Money from decimal text, so an amount such as 300.5 is given exactly as written; the
    // text must parse.
    static Money m(const char* text) { return Money::parse(QString::fromLatin1(text)).value(); }
};

} // namespace

TEST_F(CashJournalTest, PayOutAndPayInMoveTheBalanceAndWriteOneJournalRow)
{
    struct Case {
        const char* what;
        bool out;
        CashMovement movement;
        CashCheck result;
        QString account;
        Money balance;       // of the account afterwards
        QString row;         // the journal row written ('' none)
    };
    // The cases run in order on one database, each building on the last. Cash goes from 200 to
    // 200.5 with +0.5, then to 250.5 with a pay-out of -50, and the refused cases leave it at
    // 250.5; the third account goes from 0 to -80. Pay-outs are stored as negative amounts, and a
    // note is trimmed with its ASCII comma turned full-width.
    const QList<Case> cases = {
        {"pay-out", true, {"工行帐号", m("300.5"), "张三", " 借款(一)/a,b ", "admin"}, CashCheck::Ok, "工行帐号",
         m("699.5"), "工行帐号 现金银行付款 -300.5 张三 |借款(一)/a，b|"},
        {"pay-in below 1", false, {"现金", m("0.5"), "李四", "", "admin"}, CashCheck::Ok, "现金", m("200.5"),
         "现金 现金银行收款 0.5 李四 ||"},
        {"a negative pay-out raises the balance", true, {"现金", Money(-50), "李四", "", "admin"}, CashCheck::Ok,
         "现金", m("250.5"), "现金 现金银行付款 50 李四 ||"},
        {"a pay-out may go below zero", true, {"建行帐号", Money(80), "李四", "x", "admin"}, CashCheck::Ok, "建行帐号",
         Money(-80), "建行帐号 现金银行付款 -80 李四 |x|"},
        {"no amount", true, {"现金", Money(), "李四", "", "admin"}, CashCheck::AmountMissing, "现金", m("250.5"), ""},
        {"no handler", false, {"现金", Money(5), "", "", "admin"}, CashCheck::NoHandler, "现金", m("250.5"), ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const QStringList before = journal();
        EXPECT_EQ(c.out ? payOut(db(), c.movement) : payIn(db(), c.movement), c.result);
        EXPECT_EQ(balanceOf(c.account), c.balance);
        const QStringList after = journal();
        if (c.row.isEmpty()) {
            EXPECT_EQ(after, before);
        } else {
            ASSERT_EQ(after.size(), before.size() + 1);
            EXPECT_EQ(after.last(), c.row);
        }
    }
    // The four rows written all carry the same date and admin in a_name, with empty gl_djh,
    // ghs_name, ghs_sn and ck_name.
    EXPECT_EQ(count("jxc_xjyh", "xj_rq='2026-03-15' and a_name='admin' and gl_djh='' and ghs_name='' and "
                                "ghs_sn='' and ck_name=''"),
              4);
    EXPECT_EQ(cashCheckMessage(CashCheck::AmountMissing), "金额必须填写！");
    EXPECT_EQ(cashCheckMessage(CashCheck::NoHandler), "请选择经办人！");
}

TEST_F(CashJournalTest, TransferIsCheckedInOrderAndWritesTheOutgoingRowFirst)
{
    struct Case {
        const char* what;
        CashTransfer transfer;
        CashCheck result;
    };
    // The first case has the same account on both sides and also no amount, which shows the
    // account check comes first; 200.01 is one cent above cash's 200.
    const QList<Case> cases = {
        {"one account on both sides (checked before the amount)", {"现金", "现金", Money(), "", "", "admin"},
         CashCheck::SameAccount},
        {"zero", {"现金", "工行帐号", Money(), "张三", "", "admin"}, CashCheck::AmountNotPositive},
        {"negative", {"现金", "工行帐号", Money(-5), "张三", "", "admin"}, CashCheck::AmountNotPositive},
        {"no handler", {"现金", "工行帐号", Money(5), "", "", "admin"}, CashCheck::NoHandler},
        {"above the outgoing balance", {"现金", "工行帐号", m("200.01"), "张三", "", "admin"},
         CashCheck::AboveBalance},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(transferCash(db(), c.transfer), c.result);
    }
    // No refused transfer writes a row or moves a balance.
    EXPECT_EQ(count("jxc_xjyh"), 0);
    EXPECT_EQ(balanceOf("现金"), Money(200));
    EXPECT_EQ(cashCheckMessage(CashCheck::SameAccount), "出款、入款不能为同一个账户！");
    EXPECT_EQ(cashCheckMessage(CashCheck::AmountNotPositive), "金额必须大于0！");
    EXPECT_EQ(cashCheckMessage(CashCheck::AboveBalance), "转出的金额不能大于出款账户中的金额！");

    // Exactly the balance passes and empties the account.
    EXPECT_EQ(transferCash(db(), {"现金", "工行帐号", Money(200), "张三", " 存入(银行)/x,y ", "admin"}),
              CashCheck::Ok);
    EXPECT_EQ(balanceOf("现金"), Money());
    EXPECT_EQ(balanceOf("工行帐号"), Money(1200));
    EXPECT_EQ(journal(), (QStringList{"现金 现金银行转账 -200 张三 |存入(银行)/x，y|",
                                      "工行帐号 现金银行转账 200 张三 | 存入(银行)/x,y |"}));
}

TEST_F(CashJournalTest, AFailingStatementWritesNothing)
{
    // The second journal row of a transfer fails: the first row and both balances go back.
    db().execSql("create trigger break_in before insert on jxc_xjyh when new.xj_je>0 "
                 "begin select raise(abort,'injected'); end");
    // The trigger aborts every insert with a positive amount, which hits a transfer's incoming row
    // and pay-in's only row.
    EXPECT_THROW(transferCash(db(), {"工行帐号", "现金", Money(100), "张三", "", "admin"}), DbError);
    EXPECT_EQ(count("jxc_xjyh"), 0);
    EXPECT_EQ(balanceOf("工行帐号"), Money(1000));
    EXPECT_EQ(balanceOf("现金"), Money(200));
    EXPECT_THROW(payIn(db(), {"现金", Money(10), "张三", "", "admin"}), DbError);
    EXPECT_EQ(balanceOf("现金"), Money(200));

    // The balance fails after the journal row: the row goes back too.
    db().execSql("drop trigger break_in");
    db().execSql("create trigger break_balance before update on jxc_yhzh begin select raise(abort,'injected'); end");
    EXPECT_THROW(payOut(db(), {"现金", Money(10), "张三", "", "admin"}), DbError);
    EXPECT_EQ(count("jxc_xjyh"), 0);
}

TEST_F(CashJournalTest, JournalListsOneAccountsRowsOfEveryWriterByPeriodAndHandler)
{
    // Writes journal rows directly with any kind, so rows from other writers are listed alongside.
    const auto row = [&](const char* day, const char* account, const char* kind, const char* handler, int amount) {
        db().execSql("insert into jxc_xjyh (xj_rq,gl_djh,xj_dlx,xj_je,u_name,xj_kmmc) values (?,'',?,?,?,?)",
                     {day, kind, amount, handler, account});
    };
    row("2026-02-28", "现金", "现金银行收款", "张三", 1);
    row("2026-03-01", "现金", "前台销售", "导购", 2);      // a till sale on the cash account
    row("2026-03-10", "现金", "现金银行付款", "张三", 3);
    row("2026-03-10", "工行帐号", "现金银行付款", "张三", 4);
    row("2026-03-15", "现金", "会员续费", "admin", 5);
    row("2026-03-16", "现金", "现金银行收款", "张三", 6);

    struct Case {
        const char* what;
        QString account;
        DateRange period;
        QString handler;
        QString amounts;
    };
    // Both ends of the period count: the rows on its first and last days (2 and 5) are listed, the
    // rows on the days just outside it (1 and 6) are not, and row 4 belongs to another account.
    const DateRange march{QDate(2026, 3, 1), QDate(2026, 3, 15)};
    // An empty handler lists every handler's rows; naming one handler keeps only that handler's
    // rows, here 3.
    const QList<Case> cases = {
        {"the month, every handler", "现金", march, "", "2,3,5"},
        {"one handler", "现金", march, "张三", "3"},
        {"another account", "工行帐号", march, "", "4"},
        {"a period without rows", "现金", {QDate(2026, 1, 1), QDate(2026, 1, 31)}, "", ""},
        {"one day", "现金", {QDate(2026, 3, 16), QDate(2026, 3, 16)}, "", "6"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const SqlStatement st = cashJournalStatement(c.account, c.period, c.handler);
        QStringList amounts;
        for (const QVariantMap& r : db().selectRows(st.sql, st.params))
            amounts << Money::fromVariant(r["xj_je"]).toString();
        EXPECT_EQ(amounts.join(','), c.amounts);
    }
}
