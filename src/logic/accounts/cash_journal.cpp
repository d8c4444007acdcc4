/*
 * Books the cash and bank journal's pay-outs, pay-ins and transfers and builds the per-account
 * journal query. A pay-out or pay-in is checked by checkCashMovement and then booked through
 * bookCashBank in one Transaction; payOut and payIn share bookMovement and differ only in the sign
 * they pass. A transfer runs its checks inside its transaction, because its balance check reads
 * the database and must see the same state the bookings change.
 */
#include "logic/accounts/cash_journal.h"

#include "logic/accounts/bank_accounts.h"
#include "logic/base/clock.h"
#include "logic/core/ledger_books.h"
#include "logic/core/textservice.h"

namespace {

const QString PayOutKind = QStringLiteral("现金银行付款");
const QString PayInKind = QStringLiteral("现金银行收款");
const QString TransferKind = QStringLiteral("现金银行转账");

// A journal row of this window: today, no document, partner or warehouse.
JournalRow ownRow(const QString& kind, const QString& account, Money amount, const QString& handler,
                  const QString& note, const QString& operatorName)
{
    JournalRow row;
    // Every row of these movements is dated today through Clock::todayText, whatever the account's
    // other rows carry.
    row.date = Clock::todayText();
    row.kind = kind;
    row.accountName = account;
    row.amount = amount;
    row.handlerName = handler;
    row.note = note;
    row.operatorName = operatorName;
    return row;
}

QString cleanedNote(const QString& typed)
{
    return sanitizeTextKeepOperators(typed.trimmed());
}

Money accountBalance(Database& db, const QString& account)
{
    // With several accounts of one name, the one with the lowest id gives the balance.
    return Money::fromVariant(db.queryValue(
        QStringLiteral("select yh_zje from jxc_yhzh where yh_name=? order by id limit 1"), {account}));
}

CashCheck bookMovement(Database& db, const CashMovement& m, const QString& kind, Money signedAmount)
{
    // These checks read no data, so they run before any transaction is opened.
    const CashCheck check = checkCashMovement(m);
    if (check != CashCheck::Ok)
        return check;
    Transaction tx(db);
    bookCashBank(db, ownRow(kind, m.accountName, signedAmount, m.handlerName, cleanedNote(m.note), m.operatorName));
    tx.commit();
    return CashCheck::Ok;
}

} // namespace

QString cashCheckMessage(CashCheck check)
{
    switch (check) {
    case CashCheck::Ok:
        break;
    case CashCheck::AmountMissing:
        return QStringLiteral("金额必须填写！");
    case CashCheck::NoHandler:
        return QStringLiteral("请选择经办人！");
    case CashCheck::SameAccount:
        return QStringLiteral("出款、入款不能为同一个账户！");
    case CashCheck::AmountNotPositive:
        return QStringLiteral("金额必须大于0！");
    case CashCheck::AboveBalance:
        return QStringLiteral("转出的金额不能大于出款账户中的金额！");
    }
    return {};
}

CashCheck checkCashMovement(const CashMovement& m)
{
    // isZero is the only amount test here; the sign is not checked, so a negative amount passes.
    if (m.amount.isZero())
        return CashCheck::AmountMissing;
    if (m.handlerName.isEmpty())
        return CashCheck::NoHandler;
    return CashCheck::Ok;
}

CashCheck checkCashTransfer(Database& db, const CashTransfer& t)
{
    if (t.fromAccount == t.toAccount)
        return CashCheck::SameAccount;
    // Money() is zero, so both 0 and any negative amount are refused.
    if (t.amount <= Money())
        return CashCheck::AmountNotPositive;
    if (t.handlerName.isEmpty())
        return CashCheck::NoHandler;
    // Only a strictly greater amount is refused: with a balance of 500, a transfer of 500 passes
    // and 500.01 fails.
    if (t.amount > accountBalance(db, t.fromAccount))
        return CashCheck::AboveBalance;
    return CashCheck::Ok;
}

CashCheck payOut(Database& db, const CashMovement& m)
{
    // A pay-out of 500 books -500, lowering the account's balance by 500.
    return bookMovement(db, m, PayOutKind, -m.amount);
}

CashCheck payIn(Database& db, const CashMovement& m)
{
    return bookMovement(db, m, PayInKind, m.amount);
}

CashCheck transferCash(Database& db, const CashTransfer& t)
{
    Transaction tx(db);
    // The balance is checked inside the transaction that moves it.
    const CashCheck check = checkCashTransfer(db, t);
    if (check != CashCheck::Ok)
        return check;
    // The outgoing row is booked first, and the incoming one follows it in the same transaction.
    bookCashBank(db, ownRow(TransferKind, t.fromAccount, -t.amount, t.handlerName, cleanedNote(t.note),
                            t.operatorName));
    bookCashBank(db, ownRow(TransferKind, t.toAccount, t.amount, t.handlerName, t.note, t.operatorName));
    tx.commit();
    return CashCheck::Ok;
}

SqlStatement cashJournalStatement(const QString& accountName, const DateRange& period, const QString& handlerName)
{
    SqlConditions w;
    w.add(QStringLiteral("xj_kmmc=?"), {accountName});
    // Both ends of the period are inclusive.
    w.add(QStringLiteral("xj_rq>=? and xj_rq<=?"), {period.fromText(), period.toText()});
    // The handler condition is added only for a non-empty name.
    w.equalsIfSet(QStringLiteral("u_name"), handlerName);
    return {QStringLiteral("select * from jxc_xjyh") + w.where() + QStringLiteral(" order by id"), w.params()};
}
