/*
 * Stores operators and roles. Each add, update and delete runs its checks inside a Transaction and
 * returns a result code for a refusal. operatorResultText and roleResultText turn those codes into
 * refusal texts. The check functions run the same tests without writing, and the writers repeat
 * them inside their own transaction. Operator names pass through storedName before the duplicate
 * test and before storage. roleGuard enforces the administrator-role rules and lets everything
 * through while the current operator holds that role.
 */
#include "logic/admin/admin_store.h"

#include "logic/core/appstate.h"
#include "logic/core/codes.h"
#include "logic/core/passwords.h"
#include "logic/core/rights.h"
#include "logic/core/textservice.h"

namespace {

// The name is compared in nameTaken and stored in this same form, so two typed names that sanitise
// alike count as duplicates.
QString storedName(const QString& typed)
{
    return sanitizeTextKeepOperators(typed.trimmed());
}

struct OperatorRow {
    bool found = false;
    QString code;
    QString name;
    QString roleSn;
};

// Callers pass only the fixed fragments "id=?" and "a_sn=?". When several rows match, ordering by
// id returns the lowest one.
OperatorRow operatorWhere(Database& db, const QString& where, const SqlParams& params)
{
    const QVariantList r = db.queryRow(QStringLiteral("select a_sn,a_name,r_sn from jxc_admin where ") + where +
                                           QStringLiteral(" order by id limit 1"),
                                       params);
    if (r.isEmpty())
        return {};
    return {true, r.at(0).toString(), r.at(1).toString(), r.at(2).toString()};
}

// Leaving out the row being updated lets an operator keep its own name.
bool nameTaken(Database& db, const QString& name, std::optional<qint64> exceptId)
{
    if (exceptId)
        return db.exists(QStringLiteral("select 1 from jxc_admin where a_name=? and id<>? limit 1"), {name, *exceptId});
    return db.exists(QStringLiteral("select 1 from jxc_admin where a_name=? limit 1"), {name});
}

// The administrator-role guard for an operator row (may be absent) and the role it is to get.
OperatorResult roleGuard(const OperatorRow& row, const QString& newRoleSn)
{
    // The tests run in order. A non-administrator touching an operator who holds the administrator
    // role gets AdministratorRoleHeld. Giving that role gets AdministratorRoleGiven. The modify
    // and delete checks pass no new role, so for them only the held test can refuse.
    if (isAdministratorRole())
        return OperatorResult::Done;
    if (row.found && row.roleSn == AdministratorRoleSn)
        return OperatorResult::AdministratorRoleHeld;
    if (newRoleSn == AdministratorRoleSn)
        return OperatorResult::AdministratorRoleGiven;
    return OperatorResult::Done;
}

// The tests run in order: missing, has business documents, seed operator, role guard. The first
// refusal wins.
OperatorResult deleteChecks(Database& db, const OperatorRow& row)
{
    if (!row.found)
        return OperatorResult::Missing;
    // An operator who has saved a purchase receipt or a sales document stays, so that
    // those documents keep naming someone who exists.
    if (db.exists(QStringLiteral("select 1 from jxc_jhd where a_name=? union all "
                                 "select 1 from jxc_lsxsd where a_name=? limit 1"),
                  {row.name, row.name}))
        return OperatorResult::InBusiness;
    if (row.name == SeedOperatorName)
        return OperatorResult::SeedOperator;
    return roleGuard(row, QString());
}

} // namespace

// Emptiness is judged on the normalised text. The hash is taken of the text as typed, and an empty
// result means no password is stored.
QString storedPasswordForm(const QString& typed)
{
    return normalisePassword(typed).isEmpty() ? QString() : hashPassword(typed);
}

// deleting only chooses between the delete and modify wording for the seed operator.
QString operatorResultText(OperatorResult result, bool deleting)
{
    switch (result) {
    case OperatorResult::Done: return {};
    case OperatorResult::NameEmpty: return QStringLiteral("用户名称必须填写！");
    case OperatorResult::Duplicate: return QStringLiteral("用户名称不能重复！");
    case OperatorResult::SeedOperator:
        return deleting ? QStringLiteral("系统管理员不能删除！") : QStringLiteral("系统管理员不能修改！");
    case OperatorResult::InBusiness: return QStringLiteral("该操作员已发生过业务，不能删除！");
    case OperatorResult::AdministratorRoleGiven: return QStringLiteral("只有系统管理员才能给操作员设置系统管理员角色！");
    case OperatorResult::AdministratorRoleHeld: return QStringLiteral("只有系统管理员才能修改或删除系统管理员角色的操作员！");
    case OperatorResult::Missing: return QStringLiteral("该操作员已不存在！");
    }
    return {};
}

// The name test runs before the transaction. The duplicate test and the insert share one
// transaction, so a refusal returns without commit and writes nothing.
OperatorResult addOperator(Database& db, const OperatorInput& input, QString* code)
{
    const QString name = storedName(input.name);
    if (name.isEmpty())
        return OperatorResult::NameEmpty;
    Transaction tx(db);
    if (nameTaken(db, name, std::nullopt))
        return OperatorResult::Duplicate;
    if (const OperatorResult guard = roleGuard({}, input.roleSn); guard != OperatorResult::Done)
        return guard;
    const QString sn = nextSerial(db, QStringLiteral("jxc_admin"), QStringLiteral("a_sn"));
    // An absent password is stored as an empty string.
    db.execSql(QStringLiteral("insert into jxc_admin (a_sn,a_name,r_sn,a_zreoje,a_pwd) values (?,?,?,?,?)"),
               {sn, name, input.roleSn, input.roundOff.toVariant(), input.password.value_or(QString())});
    tx.commit();
    // The new code is handed back only after the commit succeeds.
    if (code)
        *code = sn;
    return OperatorResult::Done;
}

// Runs the modify tests without writing. The duplicate and role tests that depend on the input
// wait for updateOperator.
OperatorResult checkOperatorModify(Database& db, qint64 id)
{
    const OperatorRow row = operatorWhere(db, QStringLiteral("id=?"), {id});
    if (!row.found)
        return OperatorResult::Missing;
    if (row.name == SeedOperatorName)
        return OperatorResult::SeedOperator;
    return roleGuard(row, QString());
}

OperatorResult updateOperator(Database& db, qint64 id, const OperatorInput& input)
{
    const QString name = storedName(input.name);
    if (name.isEmpty())
        return OperatorResult::NameEmpty;
    Transaction tx(db);
    const OperatorRow row = operatorWhere(db, QStringLiteral("id=?"), {id});
    if (!row.found)
        return OperatorResult::Missing;
    if (row.name == SeedOperatorName)
        return OperatorResult::SeedOperator;
    // A refusal returns without commit, so nothing written in this transaction is kept.
    if (nameTaken(db, name, id))
        return OperatorResult::Duplicate;
    if (const OperatorResult guard = roleGuard(row, input.roleSn); guard != OperatorResult::Done)
        return guard;
    // Without a password the stored one is left as it is. With one, the given value replaces it.
    if (input.password) {
        db.execSql(QStringLiteral("update jxc_admin set a_name=?,r_sn=?,a_zreoje=?,a_pwd=? where id=?"),
                   {name, input.roleSn, input.roundOff.toVariant(), *input.password, id});
    } else {
        db.execSql(QStringLiteral("update jxc_admin set a_name=?,r_sn=?,a_zreoje=? where id=?"),
                   {name, input.roleSn, input.roundOff.toVariant(), id});
    }
    tx.commit();
    return OperatorResult::Done;
}

OperatorResult checkOperatorDelete(Database& db, const QString& code)
{
    return deleteChecks(db, operatorWhere(db, QStringLiteral("a_sn=?"), {code}));
}

// The delete checks run again inside the transaction, so a change made since checkOperatorDelete
// is still caught.
OperatorResult deleteOperator(Database& db, const QString& code)
{
    Transaction tx(db);
    const OperatorResult check = deleteChecks(db, operatorWhere(db, QStringLiteral("a_sn=?"), {code}));
    if (check != OperatorResult::Done)
        return check;
    db.execSql(QStringLiteral("delete from jxc_admin where a_sn=?"), {code});
    tx.commit();
    return OperatorResult::Done;
}

// The password is copied in stored form, so the pasted operator keeps the same password.
OperatorCopy copyOfOperator(const QString& name, const QString& roleSn, const QString& storedPassword,
                            Money roundOff)
{
    return {QStringLiteral("复制 ") + name, roleSn, storedPassword, roundOff};
}

// The role guard runs before the transaction. The new serial is appended to the copied name, and
// no duplicate-name test is made here.
OperatorResult pasteOperator(Database& db, const OperatorCopy& copy, QString* code)
{
    if (const OperatorResult guard = roleGuard({}, copy.roleSn); guard != OperatorResult::Done)
        return guard;
    Transaction tx(db);
    const QString sn = nextSerial(db, QStringLiteral("jxc_admin"), QStringLiteral("a_sn"));
    db.execSql(QStringLiteral("insert into jxc_admin (a_sn,a_name,r_sn,a_zreoje,a_pwd) values (?,?,?,?,?)"),
               {sn, copy.name + sn, copy.roleSn, copy.roundOff.toVariant(), copy.password});
    tx.commit();
    if (code)
        *code = sn;
    return OperatorResult::Done;
}

// ---------------------------------------------------------------------------

RoleRights roleRightsFor(const std::function<bool(Command)>& allowed)
{
    // Builds one string per rights group, in rightsGroups order, with one character per command of
    // that group. Example: a group of three commands where only the second is allowed gives "010".
    RoleRights out;
    for (const RightsGroup& g : rightsGroups()) {
        QString s;
        for (const CommandRight& c : commandsOfGroup(g.column))
            s += allowed(c.command) ? QLatin1Char('1') : QLatin1Char('0');
        out << s;
    }
    return out;
}

bool rightsStringAllows(const QString& rights, int position)
{
    // Positions are 1-based, and a position outside the string counts as not allowed. With "010",
    // position 2 gives true, while 0 and 4 give false.
    return position >= 1 && position <= rights.size() && rights.at(position - 1) == QLatin1Char('1');
}

QString roleResultText(RoleResult result, bool deleting)
{
    switch (result) {
    case RoleResult::Done: return {};
    case RoleResult::NameEmpty: return QStringLiteral("角色名称必须填写！");
    case RoleResult::SeedRole:
        return deleting ? QStringLiteral("系统管理员不能删除！") : QStringLiteral("系统管理员不能修改！");
    case RoleResult::InUse: return QStringLiteral("该角色已在使用，不能删除！");
    case RoleResult::NotAdministrator: return administratorOnlyRefusalText();
    case RoleResult::Missing: return QStringLiteral("该角色已不存在！");
    }
    return {};
}

namespace {

// A rights list whose length differs from the number of groups throws DbError instead of returning
// a result.
RoleResult checkRoleInput(const RoleInput& input)
{
    if (!isAdministratorRole())
        return RoleResult::NotAdministrator;
    if (storedName(input.name).isEmpty())
        return RoleResult::NameEmpty;
    if (input.rights.size() != int(rightsGroups().size()))
        throw DbError(QStringLiteral("角色权限不完整，不能保存！"));
    return RoleResult::Done;
}

SqlParams roleValues(const RoleInput& input)
{
    // The name comes first, then the rights strings in group order. Both statements bind them to
    // cggl through qtcz in that order, so the order of rightsGroups decides which column each
    // string lands in.
    SqlParams p{storedName(input.name)};
    for (const QString& s : input.rights)
        p << s;
    return p;
}

} // namespace

RoleResult addRole(Database& db, const RoleInput& input, QString* code)
{
    if (const RoleResult check = checkRoleInput(input); check != RoleResult::Done)
        return check;
    Transaction tx(db);
    // The serial is taken inside the transaction that inserts the row.
    const QString sn = nextSerial(db, QStringLiteral("jxc_role"), QStringLiteral("r_sn"));
    SqlParams p{sn};
    p << roleValues(input);
    db.execSql(QStringLiteral("insert into jxc_role (r_sn,r_name,cggl,xsgl,kcgl,tjgl,rcgl,qtcz) "
                              "values (?,?,?,?,?,?,?,?)"),
               p);
    tx.commit();
    if (code)
        *code = sn;
    return RoleResult::Done;
}

RoleResult updateRole(Database& db, const QString& roleSn, const RoleInput& input)
{
    if (const RoleResult check = checkRoleInput(input); check != RoleResult::Done)
        return check;
    // The administrator role keeps every right of every position, present and future.
    if (roleSn == AdministratorRoleSn)
        return RoleResult::SeedRole;
    Transaction tx(db);
    SqlParams p = roleValues(input);
    p << roleSn;
    // No row updated means the role no longer exists. The function returns without commit.
    if (db.execSqlCount(QStringLiteral("update jxc_role set r_name=?,cggl=?,xsgl=?,kcgl=?,tjgl=?,rcgl=?,qtcz=? "
                                       "where r_sn=?"),
                        p) == 0)
        return RoleResult::Missing;
    tx.commit();
    return RoleResult::Done;
}

RoleResult checkRoleDelete(Database& db, const QString& roleSn)
{
    if (!isAdministratorRole())
        return RoleResult::NotAdministrator;
    // The in-use test comes before the seed test, so the administrator role, while any operator
    // holds it, is reported as InUse.
    if (db.exists(QStringLiteral("select 1 from jxc_admin where r_sn=? limit 1"), {roleSn}))
        return RoleResult::InUse;
    if (roleSn == AdministratorRoleSn)
        return RoleResult::SeedRole;
    return RoleResult::Done;
}

RoleResult deleteRole(Database& db, const QString& roleSn)
{
    Transaction tx(db);
    // The checks run inside the transaction that deletes, so they see the same state as the
    // delete.
    if (const RoleResult check = checkRoleDelete(db, roleSn); check != RoleResult::Done)
        return check;
    db.execSql(QStringLiteral("delete from jxc_role where r_sn=?"), {roleSn});
    tx.commit();
    return RoleResult::Done;
}

// ---------------------------------------------------------------------------

void clearOperatorLog(Database& db)
{
    // Removes every row of jxc_log in a single statement.
    db.execSql(QStringLiteral("delete from jxc_log"));
}
