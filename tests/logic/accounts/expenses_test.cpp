/*
 * Tests income and expense entries, the summary by expense type, and fixed assets. Each entry must
 * write the entry row, the account balance and the journal row together, or none of them. The
 * summary joins type rows by name, and the fixed-asset total must always equal the sum of the
 * movements. SetUp adds two handlers and puts 1000 in one bank account. rows() renders a
 * statement's rows as space-joined text so expectations are plain strings.
 */
#include "testdb.h"

#include "logic/accounts/expenses.h"
#include "logic/accounts/fixed_assets.h"

namespace {

class ExpensesTest : public DbTest {
protected:
    void SetUp() override
    {
        DbTest::SetUp();
        db().execSql("insert into jxc_user (u_sn,u_name) values ('100002','张三'),('100003','李四')");
        db().execSql("update jxc_yhzh set yh_zje=1000 where yh_name='工行帐号'");
    }
    Money balanceOf(const QString& name)
    {
        return Money::fromVariant(db().queryValue("select yh_zje from jxc_yhzh where yh_name=?", {name}));
    }
    QStringList rows(const SqlStatement& st, const QStringList& fields)
    {
        QStringList out;
        for (const QVariantMap& r : db().selectRows(st.sql, st.params)) {
            QStringList cells;
            for (const QString& f : fields)
                cells << (f.endsWith("je") ? Money::fromVariant(r[f]).toString() : r[f].toString());
            out << cells.join(' ');
        }
        return out;
    }
    void entry(const char* day, const char* type, const char* kind, int amount, const char* handler = "100002")
    {
        db().execSql("insert into jxc_yyfy (fy_rq,fy_lx,fy_je,u_sn,fy_note,a_name,fy_sc) values (?,?,?,?,'','admin',?)",
                     {day, type, amount, handler, kind});
    }
    static ExpenseEntry make(EntryKind kind, const char* type, const char* amount, const char* account,
                             const char* handler = "张三", const char* note = "")
    {
        ExpenseEntry e;
        e.kind = kind;
        e.typeName = QString::fromUtf8(type);
        // Every amount string used here is valid, so the parsed value is taken directly.
        e.amount = Money::parse(QString::fromLatin1(amount)).value();
        // Any non-empty handler name maps to the first handler's number; an empty name leaves the
        // number empty to trigger NoHandler.
        e.handlerSn = QString::fromUtf8(handler).isEmpty() ? QString() : QStringLiteral("100002");
        e.handlerName = QString::fromUtf8(handler);
        e.accountName = QString::fromUtf8(account);
        e.note = QString::fromUtf8(note);
        e.operatorName = QStringLiteral("admin");
        return e;
    }
    // The period for the summary and movement statements; entries outside it are excluded.
    const DateRange march{QDate(2026, 3, 1), QDate(2026, 3, 31)};
};

} // namespace

TEST_F(ExpensesTest, AnEntryWritesItselfTheAccountAndTheJournalRowTogether)
{
    struct Case {
        const char* what;
        ExpenseEntry entry;
        EntryCheck result;
        QString stored;      // "type kind amount note" of the entry ('' none)
        QString journal;     // "account kind amount note" of the journal row
        QString account;
        Money balance;
    };
    const QList<Case> cases = {
        {"an expense", make(EntryKind::Expense, "房租", "120.5", "工行帐号", "张三", " 三月(房)/a,b "), EntryCheck::Ok,
         "房租 费用 -120.5 三月（房）a，b", "工行帐号 费用付款 -120.5 [名目：房租]三月（房）a，b", "工行帐号",
         Money::parse("879.5").value()},
        {"an income", make(EntryKind::Income, "利息", "30", "现金"), EntryCheck::Ok, "利息 收入 30 ",
         "现金 收入收款 30 [名目：利息]", "现金", Money(30)},
        {"a negative expense adds money", make(EntryKind::Expense, "房租", "-20", "现金"), EntryCheck::Ok,
         "房租 费用 20 ", "现金 费用付款 20 [名目：房租]", "现金", Money(50)},
        {"no amount", make(EntryKind::Expense, "房租", "0", "现金"), EntryCheck::AmountMissing, "", "", "现金",
         Money(50)},
        {"no type", make(EntryKind::Income, "", "5", "现金"), EntryCheck::NoType, "", "", "现金", Money(50)},
        {"no handler", make(EntryKind::Expense, "房租", "5", "现金", ""), EntryCheck::NoHandler, "", "", "现金",
         Money(50)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const int entries = count("jxc_yyfy");
        EXPECT_EQ(postExpenseEntry(db(), c.entry), c.result);
        EXPECT_EQ(balanceOf(c.account), c.balance);
        // Refused entries add no row; the balance check above shows the account untouched too.
        if (c.stored.isEmpty()) {
            EXPECT_EQ(count("jxc_yyfy"), entries);
            continue;
        }
        // The newest row by id is the one just written.
        EXPECT_EQ(rows({"select * from jxc_yyfy order by id desc limit 1", {}}, {"fy_lx", "fy_sc", "fy_je", "fy_note"}),
                  QStringList{c.stored});
        EXPECT_EQ(rows({"select * from jxc_xjyh order by id desc limit 1", {}}, {"xj_kmmc", "xj_dlx", "xj_je", "xj_note"}),
                  QStringList{c.journal});
    }
    // Only the three accepted entries, dated by the fixture's clock and all under the first
    // handler.
    EXPECT_EQ(count("jxc_yyfy", "fy_rq='2026-03-15' and u_sn='100002' and a_name='admin'"), 3);
    EXPECT_EQ(count("jxc_xjyh", "xj_rq='2026-03-15' and u_name='张三' and gl_djh='' and ghs_name=''"), 3);
    EXPECT_EQ(entryCheckMessage(EntryCheck::NoType, EntryKind::Expense), "请选择费用类型！");
    EXPECT_EQ(entryCheckMessage(EntryCheck::NoType, EntryKind::Income), "请选择收入类型！");
    EXPECT_EQ(entryCheckMessage(EntryCheck::AmountMissing, EntryKind::Income), "金额必须填写！");
    EXPECT_EQ(entryCheckMessage(EntryCheck::NoHandler, EntryKind::Income), "请选择经办人！");

    // The journal row fails: neither the entry nor the balance stays.
    db().execSql("create trigger break_journal before insert on jxc_xjyh begin select raise(abort,'injected'); end");
    // With the journal insert aborting, the entry count stays 3 and cash stays 50, so all three
    // writes are one transaction.
    EXPECT_THROW(postExpenseEntry(db(), make(EntryKind::Expense, "房租", "9", "现金")), DbError);
    EXPECT_EQ(count("jxc_yyfy"), 3);
    EXPECT_EQ(balanceOf("现金"), Money(50));
}

TEST_F(ExpensesTest, SummaryJoinsTheTypesByNameAndListsTheEntriesOfOneName)
{
    // The name is stored trimmed; the same name under both kinds gives two type rows.
    addExpenseType(db(), EntryKind::Expense, " 杂项 ", "支出");
    addExpenseType(db(), EntryKind::Income, "杂项", "收入");
    // A name that cleaning empties is refused with an empty result and no row.
    EXPECT_EQ(addExpenseType(db(), EntryKind::Expense, " /* ", ""), "");   // nothing left once cleaned
    EXPECT_EQ(count("jxc_fylx"), 2);
    entry("2026-03-02", "杂项", "费用", -50);
    entry("2026-03-03", "杂项", "收入", 80, "100003");
    entry("2026-03-04", "杂项", "收入", 1, "999999");               // a handler that no longer exists
    // Outside the period, so excluded from every sum below.
    entry("2026-02-20", "杂项", "费用", -1000);                      // before the period
    entry("2026-03-05", "商品报损支出", "费用", -12);                // a loss report's own row

    const QStringList fields = {"fy_lx", "fysc", "fyje", "fy_note"};
    // One row per type row, each with the sum of every entry of the name.
    EXPECT_EQ(rows(expenseSummaryStatement(march, {}), fields), (QStringList{"杂项 费用 31 支出", "杂项 费用 31 收入"}));
    // Only income entries: 80 + 1 = 81.
    EXPECT_EQ(rows(expenseSummaryStatement(march, "收入"), fields),
              (QStringList{"杂项 收入 81 支出", "杂项 收入 81 收入"}));
    // Only expense entries: −50.
    EXPECT_EQ(rows(expenseSummaryStatement(march, "费用"), fields),
              (QStringList{"杂项 费用 -50 支出", "杂项 费用 -50 收入"}));

    // The stock document's row shows once a type carries its name.
    addExpenseType(db(), EntryKind::Expense, "商品报损支出", "");
    // The loss report's entry has no type row until one carrying its name is added.
    EXPECT_EQ(rows(expenseSummaryStatement(march, {}), fields).last(), "商品报损支出 费用 -12 ");

    const QStringList entryFields = {"fy_rq", "fy_je", "u_name"};
    // The entry with the unknown handler is missing here, though the summary counted it.
    EXPECT_EQ(rows(expenseEntriesStatement(march, "杂项", {}), entryFields),
              (QStringList{"2026-03-02 -50 张三", "2026-03-03 80 李四"}));
    // The handler filter keeps only that handler's entries.
    EXPECT_EQ(rows(expenseEntriesStatement(march, "杂项", "100003"), entryFields), QStringList{"2026-03-03 80 李四"});

    // A type deleted leaves its entries; only the summary loses it.
    deleteExpenseType(db(), scalar("select id from jxc_fylx where fy_lx='商品报损支出'").toLongLong());
    // Deleting the type removes its summary row but not its entries.
    EXPECT_EQ(rows(expenseSummaryStatement(march, {}), fields).size(), 2);
    EXPECT_EQ(count("jxc_yyfy", "fy_lx='商品报损支出'"), 1);

    // A stored entry's voucher: an expense prints positive.
    const auto stored = loadExpenseEntry(db(), scalar("select id from jxc_yyfy where fy_rq='2026-03-02'").toLongLong());
    ASSERT_TRUE(stored.has_value());
    EXPECT_EQ(stored->kind, EntryKind::Expense);
    // The expense was stored as −50; loaded, it is an Expense of 50.
    EXPECT_EQ(stored->amount, Money(50));
    EXPECT_EQ(stored->handlerName, "张三");
    // An entry whose handler is unknown loads as nothing.
    EXPECT_FALSE(loadExpenseEntry(db(), scalar("select id from jxc_yyfy where u_sn='999999'").toLongLong()));
}

TEST_F(ExpensesTest, FixedAssetMovementsAlwaysSumToTheTotal)
{
    const auto movementsSum = [&] { return Money::fromVariant(db().queryValue("select total(zc_je) from jxc_zcmx")); };
    // The opening entered twice: one opening row, both totals the last amount.
    EXPECT_EQ(setFixedAssetOpening(db(), Money(1000)), AssetCheck::Ok);
    // The second opening replaces the first instead of adding a row.
    EXPECT_EQ(setFixedAssetOpening(db(), Money(500)), AssetCheck::Ok);
    EXPECT_EQ(count("jxc_zcmx"), 1);
    EXPECT_EQ(count("jxc_zcmx", "zc_lx='期初资产' and zc_je=500 and zc_rq='2026-03-15'"), 1);
    FixedAssetTotals t = fixedAssetTotals(db());
    EXPECT_EQ(t.opening, Money(500));
    EXPECT_EQ(t.total, Money(500));
    // The opening row alone does not count as movements.
    EXPECT_FALSE(fixedAssetMovementsExist(db()));

    qint64 id = 0;
    EXPECT_EQ(addFixedAssetMovement(db(), {true, Money(0), "张三", ""}), AssetCheck::AmountMissing);
    EXPECT_EQ(addFixedAssetMovement(db(), {true, Money(5), "", ""}), AssetCheck::NoHandler);
    // The same note cleaning as for expense entries.
    EXPECT_EQ(addFixedAssetMovement(db(), {true, Money::parse("200.5").value(), "张三", " 电脑(2台)/x "}, &id),
              AssetCheck::Ok);
    EXPECT_EQ(scalar("select zc_note from jxc_zcmx where id=?", {id}), "电脑（2台）x");
    EXPECT_TRUE(fixedAssetMovementsExist(db()));
    // After an increase the opening is refused for good, a decrease of the same amount too.
    EXPECT_EQ(addFixedAssetMovement(db(), {false, Money::parse("200.5").value(), "张三", ""}), AssetCheck::Ok);
    // Once any movement exists, a new opening is refused.
    EXPECT_EQ(setFixedAssetOpening(db(), Money(9)), AssetCheck::HasMovements);
    EXPECT_EQ(assetCheckMessage(AssetCheck::HasMovements), "固定资产已经存在资产增加或减少或期初资产，不能再期初建账！");
    // A decrease below zero, and a negative decrease raising the total.
    EXPECT_EQ(addFixedAssetMovement(db(), {false, Money(700), "李四", ""}), AssetCheck::Ok);
    // 500 + 200.5 − 200.5 − 700 = −200; a decrease may take the total below zero.
    EXPECT_EQ(fixedAssetTotals(db()).total, Money(-200));
    // A negative decrease raises the total: −200 + 50 = −150.
    EXPECT_EQ(addFixedAssetMovement(db(), {false, Money(-50), "李四", ""}), AssetCheck::Ok);
    t = fixedAssetTotals(db());
    EXPECT_EQ(t.total, Money(-150));
    EXPECT_EQ(t.opening, Money(500));
    // Decreases are stored negative, so the five rows sum to the total: 500 + 200.5 − 200.5 − 700
    // + 50.
    EXPECT_EQ(movementsSum(), t.total);

    // The kind filter, and a movement shown whatever the filter.
    const QStringList kindFields = {"zc_lx", "zc_je"};
    EXPECT_EQ(rows(fixedAssetMovementsStatement(march, AssetIncreaseKind), kindFields), QStringList{"资产增加 200.5"});
    // The three decreases, including the negative one.
    EXPECT_EQ(rows(fixedAssetMovementsStatement(march, AssetDecreaseKind), kindFields).size(), 3);
    // No kind filter: the opening row plus four movements.
    EXPECT_EQ(rows(fixedAssetMovementsStatement(march, {}), kindFields).size(), 5);
    const DateRange february{QDate(2026, 2, 1), QDate(2026, 2, 28)};
    // The listed id shows whatever the period and kind filter.
    EXPECT_EQ(rows(fixedAssetMovementsStatement(february, AssetDecreaseKind, {id}), kindFields),
              QStringList{"资产增加 200.5"});
    EXPECT_TRUE(rows(fixedAssetMovementsStatement(february, {}), kindFields).isEmpty());

    // A failing total writes no movement.
    db().execSql("create trigger break_total before update on jxc_gdzc begin select raise(abort,'injected'); end");
    EXPECT_THROW(addFixedAssetMovement(db(), {true, Money(1), "张三", ""}), DbError);
    // The failed movement left no row, so it and the total are written together.
    EXPECT_EQ(count("jxc_zcmx"), 5);
}
