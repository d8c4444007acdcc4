#pragma once

// logic/admin — writes of operators and roles. No widgets; it may use logic/base and
// logic/core.

// Operators (jxc_admin), roles (jxc_role) and the operator log (jxc_log): the writes of
// the operators, roles and log windows. Each write is one transaction with bound values.
//
// The administrator role "100001" carries every right, so it is handed out by an
// administrator only: an operator of another role (who may hold the right "操作员设置")
// can neither give that role to an operator nor change or delete an operator who has it.
// The acting operator's role is CurrentRoleSn.

#include "logic/core/database.h"
#include "logic/base/money.h"

#include <QString>
#include <QStringList>
#include <functional>
#include <optional>

enum class Command;

// --- Operators ------------------------------------------------------------------

// The log-in name of the seeded operator, which is neither modified nor deleted.
inline const QString SeedOperatorName = QStringLiteral("admin");

struct OperatorInput {
    QString name;                     // as typed; stored trimmed and normalised (sanitizeTextKeepOperators)
    QString roleSn;                   // r_sn of the role
    Money roundOff;                   // a_zreoje: the largest rounding-off granted at the till
    // The stored form of the password (storedPasswordForm). An add without one stores the
    // empty password; a modify without one keeps the stored password.
    std::optional<QString> password;
};

// The stored form of a typed password: '' when it is empty once normalised (the empty
// password, as the seeded "admin" has it), otherwise its hash. Costs about 0.1 s, so a
// window computes it before it opens its transaction.
QString storedPasswordForm(const QString& typed);

enum class OperatorResult {
    Done,
    NameEmpty,               // "用户名称必须填写！"
    Duplicate,               // "用户名称不能重复！"
    SeedOperator,            // "admin": "系统管理员不能修改！" / "系统管理员不能删除！"
    InBusiness,              // has saved a purchase receipt or a sales document
    AdministratorRoleGiven,  // a non-administrator gives the administrator role
    AdministratorRoleHeld,   // a non-administrator changes or deletes an operator of that role
    Missing,                 // the row is gone
};

// The message an operator result shows; '' for Done. `deleting` picks the seed
// operator's delete text over its modify text.
QString operatorResultText(OperatorResult result, bool deleting = false);

// Adds an operator with the next a_sn; the new code goes to *code.
OperatorResult addOperator(Database& db, const OperatorInput& input, QString* code = nullptr);
// Changes the operator of that id: name, role and amount always, the password when given.
OperatorResult updateOperator(Database& db, qint64 id, const OperatorInput& input);
// May the operator of that id be modified at all ("admin", the administrator-role guard).
OperatorResult checkOperatorModify(Database& db, qint64 id);
// The checks before the delete question, in their order: the operator's business
// (purchase receipts, sales documents), "admin", the administrator-role guard.
OperatorResult checkOperatorDelete(Database& db, const QString& code);
// Checks again and deletes the operator of that code.
OperatorResult deleteOperator(Database& db, const QString& code);

// The copy buffer of the operators window: what a paste repeats. The password is kept
// in its stored form (the hash, or '' for the empty password), so a pasted operator
// logs in with the source's password and nobody sees it.
struct OperatorCopy {
    QString name;            // "复制 " + the source's name
    QString roleSn;
    QString password;        // the source's a_pwd as stored
    Money roundOff;
};
OperatorCopy copyOfOperator(const QString& name, const QString& roleSn, const QString& storedPassword,
                            Money roundOff);
// Appends an operator named copy.name followed directly by its new code, with the
// copy's role, password and amount. No uniqueness check: each paste makes another operator.
OperatorResult pasteOperator(Database& db, const OperatorCopy& copy, QString* code = nullptr);

// --- Roles ------------------------------------------------------------------------

// The six right strings of a role, in the order of rightsGroups() (cggl ... qtcz).
using RoleRights = QStringList;

// The strings that allow exactly the commands `allowed` says: one character per command
// of each group ("1" allowed, "0" not), so 5, 13, 7, 12, 13 and 15 characters.
RoleRights roleRightsFor(const std::function<bool(Command)>& allowed);
// Whether a right string allows the position (from 1); a position past its end does not.
bool rightsStringAllows(const QString& rights, int position);

struct RoleInput {
    QString name;            // as typed; stored trimmed and normalised (sanitizeTextKeepOperators)
    RoleRights rights;       // six strings
};

enum class RoleResult {
    Done,
    NameEmpty,               // "角色名称必须填写！"
    SeedRole,                // "100001": "系统管理员不能修改！" / "系统管理员不能删除！"
    InUse,                   // "该角色已在使用，不能删除！"
    NotAdministrator,        // roles are kept by the administrator role only
    Missing,
};

QString roleResultText(RoleResult result, bool deleting = false);

// Adds a role with the next r_sn; the new code goes to *code. Two roles may share a name.
RoleResult addRole(Database& db, const RoleInput& input, QString* code = nullptr);
// Changes name and rights of the role of that code.
RoleResult updateRole(Database& db, const QString& roleSn, const RoleInput& input);
// The checks before the delete question, in their order: given to an operator, "100001".
RoleResult checkRoleDelete(Database& db, const QString& roleSn);
RoleResult deleteRole(Database& db, const QString& roleSn);

// --- Operator log ---------------------------------------------------------------------

// Empties the operator log, whatever a viewer's filter shows.
void clearOperatorLog(Database& db);
