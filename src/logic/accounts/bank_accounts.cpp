/*
 * Keeps the payment methods in jxc_fkfs and the cash and bank accounts in jxc_yhzh. Each write
 * opens a Transaction, runs its checks inside it and commits only on success, so an early return
 * leaves the guard to roll everything back. Account texts pass through stored() before they are
 * compared or written, so the uniqueness check sees exactly the text that is saved. bookCashBank
 * is the booking path that writes the journal row and moves the named account's balance inside the
 * caller's transaction.
 */
#include "logic/accounts/bank_accounts.h"

#include "logic/core/books.h"
#include "logic/core/codes.h"
#include "logic/core/textservice.h"

QString addPaymentMethod(Database& db, const QString& typedName)
{
    // nextSerial runs inside the transaction, so the serial it reads and the insert that uses it
    // commit together.
    Transaction tx(db);
    const QString code = nextSerial(db, QStringLiteral("jxc_fkfs"), QStringLiteral("fk_sn"));
    db.execSql(QStringLiteral("insert into jxc_fkfs (fk_sn,fk_name) values (?,?)"),
               {code, textValue(sanitizeText(typedName.trimmed()))});
    tx.commit();
    return code;
}

// ---------------------------------------------------------------------------

namespace {

// The stored form of a typed text; never NULL (an empty box stores '').
QString stored(const QString& typed)
{
    const QString s = sanitizeTextKeepOperators(typed.trimmed());
    return s.isNull() ? QString(QLatin1String("")) : s;
}

// Every column that names a cash or bank account: the cash and bank journal and the account
// of a document awaiting review.
const std::pair<const char*, const char*> AccountNameColumns[] = {{"jxc_xjyh", "xj_kmmc"}, {"jxc_shdj", "sh_kmmc"}};

bool nameTaken(Database& db, const QString& name, qint64 exceptId)
{
    // exceptId leaves the edited account out of the check, so keeping its own name is not a
    // duplicate; addBankAccount passes -1.
    return db.exists(QStringLiteral("select 1 from jxc_yhzh where yh_name=? and id<>? limit 1"), {name, exceptId});
}

} // namespace

QString bankAccountSaveMessage(BankAccountSave result)
{
    // Done breaks out of the switch and falls through to the empty return below.
    switch (result) {
    case BankAccountSave::Done:
        break;
    case BankAccountSave::DuplicateName:
        return QStringLiteral("账户名称不能重复！");
    case BankAccountSave::CashProtected:
        return QStringLiteral("“现金”不能修改！");
    }
    return {};
}

bool isCashAccount(const QString& accountName)
{
    return accountName == CashAccountName;
}

BankAccountSave addBankAccount(Database& db, const BankAccountInput& input, QString* code)
{
    const QString name = stored(input.name);
    Transaction tx(db);
    // Returning before commit lets the guard roll back; nothing has been written yet.
    if (nameTaken(db, name, -1))
        return BankAccountSave::DuplicateName;
    const QString sn = nextSerial(db, QStringLiteral("jxc_yhzh"), QStringLiteral("yh_sn"));
    db.execSql(QStringLiteral("insert into jxc_yhzh (yh_sn,yh_type,yh_name,yh_zje,yh_note) values (?,?,?,?,?)"),
               {sn, stored(input.type), name, input.balance.toVariant(), stored(input.note)});
    tx.commit();
    if (code)
        *code = sn;
    return BankAccountSave::Done;
}

BankAccountSave updateBankAccount(Database& db, qint64 id, const BankAccountInput& input)
{
    const QString name = stored(input.name);
    Transaction tx(db);
    // The stored name is tested, not the typed one, so the cash account stays refused even when a
    // new name is typed for it.
    if (isCashAccount(db.queryScalar(QStringLiteral("select yh_name from jxc_yhzh where id=?"), {id})))
        return BankAccountSave::CashProtected;
    if (nameTaken(db, name, id))
        return BankAccountSave::DuplicateName;
    // Read before the update, because afterwards the row already holds the new name.
    const QString oldName = db.queryScalar(QStringLiteral("select yh_name from jxc_yhzh where id=?"), {id});
    db.execSql(QStringLiteral("update jxc_yhzh set yh_type=?,yh_name=?,yh_zje=?,yh_note=? where id=?"),
               {stored(input.type), name, input.balance.toVariant(), stored(input.note), id});
    // The rows that name the account take its new name. Where another account still bears the
    // old name (two accounts of one name, stored before names were kept unique), the rows
    // cannot be told apart and stay with that account.
    if (oldName != name && !nameTaken(db, oldName, id)) {
        // Table and column names come only from AccountNameColumns and the values are bound;
        // renaming 工行 to 工行基本户 rewrites every xj_kmmc and sh_kmmc equal to 工行.
        for (const auto& [table, column] : AccountNameColumns)
            db.execSql(QStringLiteral("update %1 set %2=? where %2=?").arg(QLatin1String(table), QLatin1String(column)),
                       {name, oldName});
    }
    tx.commit();
    return BankAccountSave::Done;
}

bool deleteBankAccount(Database& db, qint64 id)
{
    Transaction tx(db);
    // The cash test and the delete share one transaction, so the checked name is the deleted row's
    // name.
    if (isCashAccount(db.queryScalar(QStringLiteral("select yh_name from jxc_yhzh where id=?"), {id})))
        return false;
    db.execSql(QStringLiteral("delete from jxc_yhzh where id=?"), {id});
    tx.commit();
    return true;
}

bool bankAccountHasJournal(Database& db, const QString& accountName)
{
    return db.exists(QStringLiteral("select 1 from jxc_xjyh where xj_kmmc=? limit 1"), {accountName});
}

OpeningAmountSave setBankAccountOpeningAmount(Database& db, qint64 id, Money amount)
{
    Transaction tx(db);
    const QVariant name = db.queryValue(QStringLiteral("select yh_name from jxc_yhzh where id=?"), {id});
    // An id with no row yields an invalid QVariant, which is told apart from an account whose
    // stored name is empty.
    if (!name.isValid())
        return OpeningAmountSave::NoAccount;
    if (bankAccountHasJournal(db, name.toString()))
        return OpeningAmountSave::HasJournal;
    // Only yh_zje changes; the journal check above keeps an opening amount from overwriting a
    // balance that bookings have already moved.
    db.execSql(QStringLiteral("update jxc_yhzh set yh_zje=? where id=?"), {amount.toVariant(), id});
    tx.commit();
    return OpeningAmountSave::Done;
}

void bookCashBank(Database& db, const JournalRow& row)
{
    // requireTransaction refuses to run without a transaction open, so the journal row and the
    // balance move commit or roll back together.
    requireTransaction(db, "bookCashBank");
    addJournalRow(db, row);
    updateBankBalance(db, row.accountName, row.amount, QStringLiteral("xs"));
}
