// Money paid out of the cash account, paid into it and moved to a bank account, as the cash
// and bank window books them, against the same reads and writes prepared once.

#include "postings_common.h"

#include "logic/accounts/cash_journal.h"

namespace postingbench {

namespace {

const std::string CashAccount = "现金";
const std::string BankAccount = "工行帐号";

// The movements' reads and writes, each statement prepared once.
struct CashFloor {
    explicit CashFloor(sqlite3* d) : books(d), balance(d, "select yh_zje from jxc_yhzh where yh_name=? order by id limit 1") {}
    BooksFloor books;
    Stmt balance;

    // A journal row of the window (no document, partner or warehouse) and the account moved.
    void book(const std::string& kind, const std::string& account, double amount, const std::string& note)
    {
        books.journalRow("", kind, amount, "经办人", "", "", "", account, note);
        books.moveAccount(account, amount);
    }
    void movement(const std::string& kind, double amount)
    {
        books.begin.run();
        book(kind, CashAccount, amount, "借款");
        books.commit.run();
    }
    void transfer(double amount)
    {
        books.begin.run();
        balance.text(1, CashAccount);
        if (!balance.step() || balance.columnReal(0) < amount)
            throw std::runtime_error("the cash account cannot pay the transfer");
        balance.reset();
        book("现金银行转账", CashAccount, -amount, "借款");
        book("现金银行转账", BankAccount, amount, " 借款 ");
        books.commit.run();
    }
};

} // namespace

void benchCashMovements(const QString& shop, int iterations, std::vector<Result>& results)
{
    const Money amount(100);
    for (const bool durable : {true, false}) {
        ShopPair pair(shop, QStringLiteral("bench_cash"), durable);
        pair.onBoth([](sqlite3* h) { exec(h, "update jxc_yhzh set yh_zje=10000000 where yh_name in ('现金','工行帐号')"); });
        Database& db = pair.db;
        CashFloor f(pair.raw);
        const CashMovement m{QString::fromStdString(CashAccount), amount, QStringLiteral("经办人"),
                             QStringLiteral(" 借款 "), QStringLiteral("admin")};
        const CashTransfer t{QString::fromStdString(CashAccount), QString::fromStdString(BankAccount), amount,
                             QStringLiteral("经办人"), QStringLiteral(" 借款 "), QStringLiteral("admin")};
        const auto booked = [](CashCheck c) {
            if (c != CashCheck::Ok)
                throw std::runtime_error("a cash movement was refused");
        };
        timeAgainstFloor(
            results, caseName("cash pay-out", durable), iterations, [&](int) { booked(payOut(db, m)); },
            [&](int) { f.movement("现金银行付款", -amount.toDouble()); });
        timeAgainstFloor(
            results, caseName("cash pay-in", durable), iterations, [&](int) { booked(payIn(db, m)); },
            [&](int) { f.movement("现金银行收款", amount.toDouble()); });
        timeAgainstFloor(
            results, caseName("cash transfer", durable), iterations, [&](int) { booked(transferCash(db, t)); },
            [&](int) { f.transfer(amount.toDouble()); });
    }
}

} // namespace postingbench
