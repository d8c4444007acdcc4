#pragma once

// Expenses and other income (jxc_yyfy) with their types (jxc_fylx).
//
// An entry names its type by name, not by key: the stock documents add entries of their own
// ("商品报损支出", "商品报溢收入", "拆分成本差额", "捆绑成本差额") whether or not a type of that
// name exists, and a deleted type leaves its entries as they are. The summary joins the
// entries to the types on the name, so it lists a name only where a type carries it (once
// per type row); the financial reports count every entry by its kind fy_sc.
//
// An entry is paid from or into a cash or bank account: the entry, the account's balance
// and its journal row ("费用付款" / "收入收款") are written in one transaction.

#include "logic/base/money.h"
#include "logic/core/database.h"
#include "logic/core/datepresets.h"
#include "logic/core/querysql.h"

#include <QString>
#include <optional>

enum class EntryKind { Expense, Income };

// "费用" / "收入": the entries' fy_sc and the summary's kind filter.
QString entryKindText(EntryKind kind);

// --- Types --------------------------------------------------------------------------

// Adds a type of the kind (fy_fx 0 expense, 1 income), name and note trimmed and cleaned
// by sanitizeText; a name may repeat. Returns the stored name; a name that is empty once
// cleaned adds nothing and gives ''.
QString addExpenseType(Database& db, EntryKind kind, const QString& typedName, const QString& typedNote);
// Deletes the type row; its entries keep their type name.
void deleteExpenseType(Database& db, qint64 id);

// --- Entries ------------------------------------------------------------------------

struct ExpenseEntry {
    EntryKind kind = EntryKind::Expense;
    QString typeName;        // the type box text ('' when none is chosen)
    Money amount;            // as entered; an expense of a negative amount adds money
    QString handlerSn;       // u_sn of the handler
    QString handlerName;
    QString accountName;     // the account paid from or into
    QString note;            // as typed
    QString operatorName;
};

enum class EntryCheck {
    Ok,
    AmountMissing,   // "金额必须填写！"
    NoType,          // "请选择费用类型！" / "请选择收入类型！"
    NoHandler,       // "请选择经办人！"
};

QString entryCheckMessage(EntryCheck check, EntryKind kind);
EntryCheck checkExpenseEntry(const ExpenseEntry& e);

// Checks, then writes in one transaction: the entry (today; fy_je minus the amount for an
// expense, the amount for an income; the note trimmed and cleaned), the account's balance
// and its journal row "费用付款" / "收入收款" with the note "[名目：" + type + "]" + note.
// Throws DbError (rolled back).
EntryCheck postExpenseEntry(Database& db, const ExpenseEntry& e);

// --- Lists ----------------------------------------------------------------------------

// The summary of the period per type: fy_lx, fy_note (the type's), fysc (the greater kind
// text of the name's entries), fyje (their sum), in type order; `kind` '' for every kind,
// else "费用" or "收入" to sum that kind only.
SqlStatement expenseSummaryStatement(const DateRange& period, const QString& kind);
// The entries of the period of one type name (of either kind) with their handler's name
// u_name, in id order; only the handler's when handlerSn is given. Entries whose handler
// no longer exists are not listed.
SqlStatement expenseEntriesStatement(const DateRange& period, const QString& typeName, const QString& handlerSn);

// A stored entry as its voucher prints it.
struct StoredExpenseEntry {
    EntryKind kind = EntryKind::Expense;
    QString typeName;
    Money amount;            // positive for an expense of a positive amount (fy_je turned)
    QString handlerName;
    QString operatorName;
    QString note;
};
// nullopt when no entry has the id or its handler no longer exists.
std::optional<StoredExpenseEntry> loadExpenseEntry(Database& db, qint64 id);
