#pragma once

// The cash and bank journal's own movements: money paid out of an account ("现金银行付款"),
// paid into one ("现金银行收款") and moved between two ("现金银行转账"), and the journal of
// one account over a period.
//
// Each movement is checked first, in the order the dialogs show their messages, and then
// written whole in one transaction: the account balances and the journal rows (through
// bookCashBank), or nothing. Rows of these movements carry no document number, partner or
// warehouse; their date is today.
//
//     CashMovement m{"工行帐号", Money(500), "张三", " 借款 ", CurrentOperatorName};
//     if (CashCheck c = payOut(db, m); c != CashCheck::Ok)
//         showInfo(cashCheckMessage(c));

#include "logic/base/money.h"
#include "logic/core/database.h"
#include "logic/core/datepresets.h"
#include "logic/core/querysql.h"

#include <QString>

// A pay-out or pay-in as the dialog holds it.
struct CashMovement {
    QString accountName;    // the account box text
    Money amount;           // as entered; a pay-out of a negative amount raises the balance
    QString handlerName;    // the handler box text
    QString note;           // as typed
    QString operatorName;
};

// A transfer as the dialog holds it.
struct CashTransfer {
    QString fromAccount;    // 转出账户
    QString toAccount;      // 转入账户
    Money amount;
    QString handlerName;
    QString note;           // as typed
    QString operatorName;
};

enum class CashCheck {
    Ok,
    AmountMissing,          // "金额必须填写！" (pay-out, pay-in: an amount of 0)
    NoHandler,              // "请选择经办人！"
    SameAccount,            // "出款、入款不能为同一个账户！"
    AmountNotPositive,      // "金额必须大于0！" (transfer)
    AboveBalance,           // "转出的金额不能大于出款账户中的金额！"
};

// The message of a refusal ('' for Ok).
QString cashCheckMessage(CashCheck check);

// The checks alone, in the dialogs' order (the transfer's balance check reads the
// outgoing account's balance).
CashCheck checkCashMovement(const CashMovement& m);
CashCheck checkCashTransfer(Database& db, const CashTransfer& t);

// Checks, then writes: the account's balance moves by minus the amount (pay-out) or plus
// the amount (pay-in) and a journal row "现金银行付款" / "现金银行收款" records it, with the
// note trimmed and cleaned by sanitizeTextKeepOperators. Nothing is written unless Ok.
// Throws DbError (rolled back).
CashCheck payOut(Database& db, const CashMovement& m);
CashCheck payIn(Database& db, const CashMovement& m);

// Checks, then writes: the outgoing account loses the amount and the incoming one gains it;
// two journal rows "现金银行转账", first the outgoing one (minus the amount, the note trimmed
// and cleaned) and then the incoming one (plus the amount, the note exactly as typed).
// An amount equal to the outgoing balance passes. Throws DbError (rolled back).
CashCheck transferCash(Database& db, const CashTransfer& t);

// The rows of one account's journal in the period, in id order; only the handler's rows
// when a handler name is given ('' every handler).
SqlStatement cashJournalStatement(const QString& accountName, const DateRange& period, const QString& handlerName);
