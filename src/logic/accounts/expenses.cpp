/*
 * Keeps expense and income types and posts entries paid from or into a cash or bank account. Typed
 * names and notes go through cleaned before they are stored. An entry is checked before its
 * transaction opens, so a refused entry writes nothing. An entry is stored with a sign by its
 * kind, and loadExpenseEntry turns that sign back; the list functions only build SQL and
 * parameters.
 */
#include "logic/accounts/expenses.h"

#include "logic/accounts/bank_accounts.h"
#include "logic/base/clock.h"
#include "logic/core/ledger_books.h"
#include "logic/core/textservice.h"

namespace {

QString cleaned(const QString& typed)
{
    // Trims, then sanitizes, and turns a null result into an empty non-null string, so callers can
    // test it with isEmpty and store it as text.
    const QString s = sanitizeText(typed.trimmed());
    return s.isNull() ? QString(QLatin1String("")) : s;
}

} // namespace

QString entryKindText(EntryKind kind)
{
    return kind == EntryKind::Income ? QStringLiteral("收入") : QStringLiteral("费用");
}

QString addExpenseType(Database& db, EntryKind kind, const QString& typedName, const QString& typedNote)
{
    const QString name = cleaned(typedName);
    if (name.isEmpty())
        return name;
    // fy_fx is 1 for an income type and 0 for an expense type; the note is cleaned the same way as
    // the name.
    db.execSql(QStringLiteral("insert into jxc_fylx (fy_lx,fy_fx,fy_note) values (?,?,?)"),
               {name, kind == EntryKind::Income ? 1 : 0, cleaned(typedNote)});
    return name;
}

void deleteExpenseType(Database& db, qint64 id)
{
    db.execSql(QStringLiteral("delete from jxc_fylx where id=?"), {id});
}

QString entryCheckMessage(EntryCheck check, EntryKind kind)
{
    switch (check) {
    case EntryCheck::Ok:
        break;
    case EntryCheck::AmountMissing:
        return QStringLiteral("金额必须填写！");
    case EntryCheck::NoType:
        return kind == EntryKind::Income ? QStringLiteral("请选择收入类型！") : QStringLiteral("请选择费用类型！");
    case EntryCheck::NoHandler:
        return QStringLiteral("请选择经办人！");
    }
    // Ok breaks out to this empty return, so a passing check has no message.
    return {};
}

// Checks run in this order and only the first failure is reported, so an entry with no amount and
// no type gives AmountMissing. A zero amount counts as missing; a negative one passes.
EntryCheck checkExpenseEntry(const ExpenseEntry& e)
{
    if (e.amount.isZero())
        return EntryCheck::AmountMissing;
    if (e.typeName.isEmpty())
        return EntryCheck::NoType;
    if (e.handlerName.isEmpty())
        return EntryCheck::NoHandler;
    return EntryCheck::Ok;
}

EntryCheck postExpenseEntry(Database& db, const ExpenseEntry& e)
{
    const EntryCheck check = checkExpenseEntry(e);
    if (check != EntryCheck::Ok)
        return check;
    const bool income = e.kind == EntryKind::Income;
    // The entry and its journal row carry the same signed amount: an expense of 50 is stored as
    // -50, an income of 30 as 30.
    const Money signedAmount = income ? e.amount : -e.amount;
    const QString today = Clock::todayText();
    const QString note = cleaned(e.note);
    // Both writes below share this transaction, so a DbError from either one leaves neither the
    // entry nor the journal row.
    Transaction tx(db);
    db.execSql(QStringLiteral("insert into jxc_yyfy (fy_rq,fy_lx,fy_je,u_sn,fy_note,a_name,fy_sc) "
                              "values (?,?,?,?,?,?,?)"),
               {today, e.typeName, signedAmount.toVariant(), textValue(e.handlerSn), note,
                textValue(e.operatorName), entryKindText(e.kind)});
    JournalRow row;
    row.date = today;
    row.kind = income ? QStringLiteral("收入收款") : QStringLiteral("费用付款");
    row.amount = signedAmount;
    row.handlerName = e.handlerName;
    row.accountName = e.accountName;
    row.note = QStringLiteral("[名目：") + e.typeName + QStringLiteral("]") + note;
    row.operatorName = e.operatorName;
    bookCashBank(db, row);
    tx.commit();
    return EntryCheck::Ok;
}

SqlStatement expenseSummaryStatement(const DateRange& period, const QString& kind)
{
    SqlConditions w;
    w.add(QStringLiteral("fy_rq>=? and fy_rq<=?"), {period.fromText(), period.toText()});
    // Without a kind every entry is summed per name, and max(fy_sc) then gives "费用" for a name
    // with entries of both kinds, since it sorts after "收入". The inner join leaves out types with
    // no entries in the period.
    w.equalsIfSet(QStringLiteral("fy_sc"), kind);
    return {QStringLiteral("select a.id,a.fy_lx,a.fy_note,b.fysc,b.fyje from jxc_fylx a,"
                           "(select fy_lx,max(fy_sc) as fysc,sum(fy_je) as fyje from jxc_yyfy") +
                w.where() + QStringLiteral(" group by fy_lx) b where a.fy_lx=b.fy_lx order by a.id"),
            w.params()};
}

SqlStatement expenseEntriesStatement(const DateRange& period, const QString& typeName, const QString& handlerSn)
{
    SqlConditions w;
    w.add(QStringLiteral("a.u_sn=b.u_sn"));
    w.add(QStringLiteral("a.fy_rq>=? and a.fy_rq<=?"), {period.fromText(), period.toText()});
    // The type name is always a condition, so an empty name matches only entries stored with an
    // empty type.
    w.add(QStringLiteral("a.fy_lx=?"), {typeName});
    w.equalsIfSet(QStringLiteral("a.u_sn"), handlerSn);
    return {QStringLiteral("select a.*,b.u_name from jxc_yyfy a,jxc_user b") + w.where() +
                QStringLiteral(" order by a.id"),
            w.params()};
}

std::optional<StoredExpenseEntry> loadExpenseEntry(Database& db, qint64 id)
{
    const QList<QVariantMap> rows = db.selectRows(
        QStringLiteral("select a.*,b.u_name from jxc_yyfy a,jxc_user b where a.u_sn=b.u_sn and a.id=?"), {id});
    if (rows.isEmpty())
        return std::nullopt;
    const QVariantMap& r = rows.first();
    StoredExpenseEntry e;
    // Any fy_sc other than "收入" reads back as an expense.
    e.kind = r.value(QStringLiteral("fy_sc")).toString() == entryKindText(EntryKind::Income) ? EntryKind::Income
                                                                                            : EntryKind::Expense;
    const Money stored = Money::fromVariant(r.value(QStringLiteral("fy_je")));
    // Undoes the stored sign: an expense stored as -50 loads as 50, the amount as it was entered.
    e.amount = e.kind == EntryKind::Income ? stored : -stored;
    e.typeName = r.value(QStringLiteral("fy_lx")).toString();
    e.handlerName = r.value(QStringLiteral("u_name")).toString();
    e.operatorName = r.value(QStringLiteral("a_name")).toString();
    e.note = r.value(QStringLiteral("fy_note")).toString();
    return e;
}
