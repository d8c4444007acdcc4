#pragma once

// Cash and bank accounts (jxc_yhzh) and the payment methods (jxc_fkfs).
//
// Every document, payment, receipt and member top-up moves an account's running balance
// yh_zje and names the account in its cash and bank journal row (jxc_xjyh.xj_kmmc). Both
// address the account by its name, so a name is kept unique: two accounts of one name
// would each take every booking made under it. The cash account "现金" is built in: it can
// be neither modified nor deleted.
//
// Each write here is one transaction; every value is bound.

#include "logic/base/money.h"
#include "logic/core/database.h"
#include "logic/core/ledger_books.h"

#include <QString>

// The built-in cash account; the till and the member top-up book to it.
inline const QString CashAccountName = QStringLiteral("现金");

// --- Payment methods ------------------------------------------------------------

// Adds a payment method (code by nextSerial, the name trimmed and normalised by
// sanitizeText; a name that exists already is accepted) and returns its code. The
// caller refuses an empty name first.
QString addPaymentMethod(Database& db, const QString& typedName);

// --- Cash and bank accounts --------------------------------------------------------

struct BankAccountInput {
    QString type;     // yh_type
    QString name;     // yh_name
    Money balance;    // yh_zje: the opening amount of a new account, the balance of a modified one
    QString note;     // yh_note
};

enum class BankAccountSave {
    Done,
    DuplicateName,    // another account has the name
    CashProtected,    // the cash account cannot be modified
};

// The refusal texts of BankAccountSave (empty for Done).
QString bankAccountSaveMessage(BankAccountSave result);

// Adds an account (code by nextSerial; type, name and note trimmed and normalised by
// sanitizeTextKeepOperators) unless an account has the name. The new code goes to *code.
BankAccountSave addBankAccount(Database& db, const BankAccountInput& input, QString* code = nullptr);
// Changes the account of that id, balance included (also after it has journal rows),
// unless it is the cash account or another account has the new name. A new name is carried,
// in the same transaction, into every row that names the account (its journal rows, a
// document awaiting review), so the account keeps its history under its new name.
BankAccountSave updateBankAccount(Database& db, qint64 id, const BankAccountInput& input);

// Deletes the account of that id; the cash account is refused (false). Its use is not
// looked up: journal rows keep its name.
bool deleteBankAccount(Database& db, qint64 id);

// The account's name is the cash account's.
bool isCashAccount(const QString& accountName);

// A cash and bank journal row names the account.
bool bankAccountHasJournal(Database& db, const QString& accountName);

enum class OpeningAmountSave { Done, HasJournal, NoAccount };
// Replaces the balance of the account of that id by the opening amount, only while no
// journal row names the account (checked in the same transaction).
OpeningAmountSave setBankAccountOpeningAmount(Database& db, qint64 id, Money amount);

// --- Booking -------------------------------------------------------------------------

// Books money into or out of an account: writes the journal row and moves the balance of
// the account it names (row.accountName) by the row's signed amount (+ into the account,
// - out of it). Runs inside the caller's transaction and refuses to run without one. An
// account name that no account has moves no balance; the journal row is written still.
void bookCashBank(Database& db, const JournalRow& row);
