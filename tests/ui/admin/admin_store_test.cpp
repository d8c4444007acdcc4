/*
 * Exercises the operator and role store functions directly against the test database, with no
 * windows open. The operator tests build OperatorInput values and call the add, update, delete and
 * paste functions. They read jxc_admin back through scalar, count and storedPassword, so each
 * result is checked both as a returned code and as the rows left behind. The role tests check how
 * roleRightsFor turns a per-command predicate into six rights strings and how those strings read
 * back through isCommandAllowed. Every test starts with admin, code 100001 with role 100001, as
 * the current operator; actAs switches operator and role, which the administrator-role refusals
 * depend on.
 */
#include "adminfixture.h"
#include "logic/core/rights.h"

#include <set>

namespace {

// Adds a second role, 100002, so operators can hold a role other than the administrator one; input
// builds operator inputs with that role and no password by default.
class OperatorStore : public AdminTest {
protected:
    void SetUp() override
    {
        AdminTest::SetUp();
        // One string per rights group, of lengths 5, 13, 7, 12, 13 and 15, matching what
        // roleRightsFor produces; only the second group is all allowed.
        addRoleRow("100002", "收银员", {"00000", "1111111111111", "0000000", "000000000000", "0000000000000",
                                        "000000000000000"});
    }
    // An unset pwd means no password text was given; an engaged but empty one is a password that
    // normalises to empty, and updateOperator treats the two differently.
    OperatorInput input(const QString& name, const QString& role = "100002", std::optional<QString> pwd = {})
    {
        OperatorInput in;
        in.name = name;
        in.roleSn = role;
        in.password = std::move(pwd);
        return in;
    }
    // One hash for the whole fixture: hashing costs about 0.1 s.
    static const QString& hash1234()
    {
        // Computed on the first call and reused by every later test in the run; the a_pwd
        // comparisons rely on the store keeping a given stored form as it is.
        static const QString h = storedPasswordForm("1234");
        return h;
    }
};

} // namespace

TEST_F(OperatorStore, AddStoresTheNormalisedNameTheHashAndTheAmountUnderTheNextCode)
{
    // OperatorInput.password takes the stored form from storedPasswordForm, not plain text; the
    // name carries spaces and an ASCII apostrophe for the store to normalise.
    OperatorInput in = input("  li'ming ", "100002", hash1234());
    in.roundOff = Money::parse("12.5").value();
    QString code;
    // The seeded admin holds 100001, so the next free code is 100002.
    ASSERT_EQ(addOperator(db(), in, &code), OperatorResult::Done);
    EXPECT_EQ(code, "100002");
    // Normalising trims the spaces and replaces the ASCII apostrophe with a typographic one, so "
    // li'ming " is saved as "li‘ming".
    EXPECT_EQ(scalar("select a_name from jxc_admin where a_sn='100002'"), "li‘ming");
    EXPECT_EQ(scalar("select r_sn from jxc_admin where a_sn='100002'"), "100002");
    EXPECT_EQ(scalar("select a_zreoje from jxc_admin where a_sn='100002'"), "12.5");
    EXPECT_NE(storedPassword("li‘ming"), "1234");
    // Verification trims the typed password, so " 1234 " matches; the empty password does not
    // match a non-empty hash.
    EXPECT_TRUE(verifyOperatorPassword(db(), "li‘ming", " 1234 "));
    EXPECT_FALSE(verifyOperatorPassword(db(), "li‘ming", ""));

    // Without a password box's text the empty password is stored, as admin has it.
    ASSERT_EQ(addOperator(db(), input("wang")), OperatorResult::Done);
    EXPECT_EQ(storedPassword("wang"), "");
    EXPECT_TRUE(verifyOperatorPassword(db(), "wang", ""));
    // A blank password normalises to empty, and its stored form is the empty string rather than a
    // hash.
    EXPECT_EQ(storedPasswordForm("  "), "");

    // Duplicates are found on normalised names: "li'ming " becomes the stored "li‘ming"; "admin"
    // collides with the seeded operator.
    EXPECT_EQ(addOperator(db(), input("li'ming ")), OperatorResult::Duplicate);
    EXPECT_EQ(addOperator(db(), input("admin")), OperatorResult::Duplicate);
    EXPECT_EQ(addOperator(db(), input("   ")), OperatorResult::NameEmpty);
    // The three refused adds wrote nothing: only admin, li‘ming and wang exist.
    EXPECT_EQ(count("jxc_admin"), 3);
}

TEST_F(OperatorStore, ModifyKeepsThePasswordUnlessANewOneIsGiven)
{
    addOperatorRow("100002", "li", "100002", hash1234(), 5);
    const qint64 id = scalar("select id from jxc_admin where a_name='li'").toLongLong();

    OperatorInput in = input("li", "100001");
    in.roundOff = Money(8);
    // The password is unset, so the stored hash must survive; keeping its own name does not count
    // as a duplicate.
    ASSERT_EQ(updateOperator(db(), id, in), OperatorResult::Done);
    EXPECT_EQ(storedPassword("li"), hash1234());
    EXPECT_EQ(scalar("select r_sn from jxc_admin where id=?", {id}), "100001");
    EXPECT_EQ(Money::fromVariant(db().queryValue("select a_zreoje from jxc_admin where id=?", {id})), Money(8));

    in.name = "li2";
    in.password = QString();   // a password that is empty once normalised
    ASSERT_EQ(updateOperator(db(), id, in), OperatorResult::Done);
    // An engaged empty password replaces the hash with the empty stored form.
    EXPECT_EQ(storedPassword("li2"), "");

    addOperatorRow("100003", "zhao", "100002");
    in.name = "zhao";
    EXPECT_EQ(updateOperator(db(), id, in), OperatorResult::Duplicate);
    const qint64 adminId = scalar("select id from jxc_admin where a_name='admin'").toLongLong();
    EXPECT_EQ(updateOperator(db(), adminId, input("admin", "100001")), OperatorResult::SeedOperator);
    // checkOperatorModify gives the same refusal as the update without writing, and Done for an
    // ordinary operator.
    EXPECT_EQ(checkOperatorModify(db(), adminId), OperatorResult::SeedOperator);
    EXPECT_EQ(checkOperatorModify(db(), id), OperatorResult::Done);
    EXPECT_EQ(updateOperator(db(), 999, input("x")), OperatorResult::Missing);
}

TEST_F(OperatorStore, DeleteChecksBusinessFirstThenAdmin)
{
    addOperatorRow("100002", "li", "100002");
    addOperatorRow("100003", "zhao", "100002");
    addOperatorRow("100004", "qian", "100002");
    // li gets a purchase receipt, zhao a sales document and admin a receipt too; both tables name
    // the operator in a_name.
    db().execSql("insert into jxc_jhd (j_sn,a_name) values ('CJ260315010001','li')");
    db().execSql("insert into jxc_lsxsd (gl_djh,a_name) values ('XS260315010001','zhao')");
    db().execSql("insert into jxc_jhd (j_sn,a_name) values ('CJ260315010002','admin')");

    // Each case runs the check and then the delete, so both must agree; a refused delete leaves
    // its row.
    const struct {
        const char* code;
        OperatorResult expected;
    } cases[] = {
        {"100002", OperatorResult::InBusiness},   // a purchase receipt
        {"100003", OperatorResult::InBusiness},   // a sales document
        {"100001", OperatorResult::InBusiness},   // admin: the business check comes first
        {"100004", OperatorResult::Done},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(checkOperatorDelete(db(), c.code), c.expected) << c.code;
        EXPECT_EQ(deleteOperator(db(), c.code), c.expected) << c.code;
    }
    EXPECT_EQ(count("jxc_admin"), 3);
    EXPECT_EQ(count("jxc_admin", "a_sn='100004'"), 0);

    db().execSql("delete from jxc_jhd");
    // With admin's receipt gone the business check passes and the seed-operator refusal shows.
    EXPECT_EQ(deleteOperator(db(), "100001"), OperatorResult::SeedOperator);
    // The second argument selects the delete wording; without it the modify wording comes back.
    EXPECT_EQ(operatorResultText(OperatorResult::SeedOperator, true), "系统管理员不能删除！");
    EXPECT_EQ(operatorResultText(OperatorResult::SeedOperator), "系统管理员不能修改！");
    EXPECT_EQ(operatorResultText(OperatorResult::InBusiness), "该操作员已发生过业务，不能删除！");
}

TEST_F(OperatorStore, OnlyTheAdministratorRoleGivesOrTouchesTheAdministratorRole)
{
    addOperatorRow("100002", "boss", "100001");
    addOperatorRow("100003", "li", "100002");
    const qint64 bossId = scalar("select id from jxc_admin where a_name='boss'").toLongLong();
    const qint64 liId = scalar("select id from jxc_admin where a_name='li'").toLongLong();

    // From here li of role 100002 is current, so any change that gives role 100001 or touches a
    // holder of it is refused.
    actAs("li", "100002");
    EXPECT_EQ(addOperator(db(), input("new1", "100001")), OperatorResult::AdministratorRoleGiven);
    EXPECT_EQ(updateOperator(db(), liId, input("li", "100001")), OperatorResult::AdministratorRoleGiven);
    // Held applies to boss even when the change would take the role away from him.
    EXPECT_EQ(checkOperatorModify(db(), bossId), OperatorResult::AdministratorRoleHeld);
    EXPECT_EQ(updateOperator(db(), bossId, input("boss", "100002")), OperatorResult::AdministratorRoleHeld);
    EXPECT_EQ(checkOperatorDelete(db(), "100002"), OperatorResult::AdministratorRoleHeld);
    EXPECT_EQ(deleteOperator(db(), "100002"), OperatorResult::AdministratorRoleHeld);
    // A paste that would copy boss's administrator role is refused like an add.
    EXPECT_EQ(pasteOperator(db(), copyOfOperator("boss", "100001", QString(), Money(0))), OperatorResult::AdministratorRoleGiven);
    EXPECT_FALSE(operatorResultText(OperatorResult::AdministratorRoleHeld).isEmpty());
    // None of the refusals wrote: three rows, roles unchanged.
    EXPECT_EQ(count("jxc_admin"), 3);
    EXPECT_EQ(scalar("select r_sn from jxc_admin where id=?", {liId}), "100002");
    EXPECT_EQ(scalar("select r_sn from jxc_admin where id=?", {bossId}), "100001");

    // Everything else stays open to the right "操作员设置".
    EXPECT_EQ(addOperator(db(), input("new2", "100002")), OperatorResult::Done);
    EXPECT_EQ(updateOperator(db(), liId, input("li", "100002")), OperatorResult::Done);

    // As admin of role 100001 the same changes go through.
    actAs("admin", "100001");
    EXPECT_EQ(updateOperator(db(), liId, input("li", "100001")), OperatorResult::Done);
    EXPECT_EQ(deleteOperator(db(), "100002"), OperatorResult::Done);
}

TEST_F(OperatorStore, EachPasteMakesAnotherOperatorNamedWithItsCodeAndTheSourcesPassword)
{
    addOperatorRow("100002", "li", "100002", hash1234(), 3.5);
    // copyOfOperator takes the source's values as arguments rather than reading its row.
    const OperatorCopy copy = copyOfOperator("li", "100002", hash1234(), Money::parse("3.5").value());
    EXPECT_EQ(copy.name, "复制 li");
    QString first, second;
    ASSERT_EQ(pasteOperator(db(), copy, &first), OperatorResult::Done);
    ASSERT_EQ(pasteOperator(db(), copy, &second), OperatorResult::Done);
    // Codes continue after the highest, 100002; one copy can be pasted repeatedly, each time under
    // a new code appended to the name.
    EXPECT_EQ(first, "100003");
    EXPECT_EQ(second, "100004");
    const auto rows = db().selectRows("select a_name,r_sn,a_zreoje,a_pwd from jxc_admin where a_sn>'100002' order by a_sn");
    ASSERT_EQ(rows.size(), 2);
    EXPECT_EQ(rows[0]["a_name"].toString(), "复制 li100003");
    EXPECT_EQ(rows[1]["a_name"].toString(), "复制 li100004");
    for (const QVariantMap& r : rows) {
        EXPECT_EQ(r["r_sn"].toString(), "100002");
        EXPECT_EQ(Money::fromVariant(r["a_zreoje"]), Money::parse("3.5").value());
        // The stored form is copied unchanged, so copies log in with the source's password.
        EXPECT_EQ(r["a_pwd"].toString(), hash1234());
    }
    EXPECT_TRUE(verifyOperatorPassword(db(), "复制 li100003", "1234"));
    EXPECT_FALSE(verifyOperatorPassword(db(), "复制 li100004", ""));
}

// ---------------------------------------------------------------------------

namespace {

using RoleStore = AdminTest;

// The predicate refuses every command, so every position of every group is '0'.
RoleRights noRights()
{
    return roleRightsFor([](Command) { return false; });
}

} // namespace

TEST_F(RoleStore, RightStringsHaveOneCharacterPerCommandOfTheirGroup)
{
    const RoleRights none = noRights();
    ASSERT_EQ(none.size(), 6);
    const int lengths[] = {5, 13, 7, 12, 13, 15};
    for (int i = 0; i < 6; ++i) {
        EXPECT_EQ(none[i], QString(lengths[i], '0')) << i;
    }
    const std::set<Command> allowed = {Command::PurchaseReceipt, Command::PurchaseStockQuery, Command::PosSale,
                                       Command::ClearLog, Command::BarcodeLabels};
    const RoleRights some = roleRightsFor([&](Command c) { return allowed.count(c) > 0; });
    // Each allowed command sets the '1' at its own position in its own group; all others stay '0'.
    EXPECT_EQ(some, (RoleRights{"10001", "0000010000000", "0000000", "000000000000", "0000000000000",
                                "000000000001001"}));
    // Read back through the core's rights check.
    addRoleRow("100002", "收银员", some);
    actAs("li", "100002");
    // Every catalogue command must read back as allowed exactly when it was in the set, so writing
    // and reading agree on each command's group and position.
    for (const CommandRight& r : commandCatalogue())
        EXPECT_EQ(isCommandAllowed(db(), r.command), allowed.count(r.command) > 0) << r.name.toStdString();

    // Positions are 1-based: "101" allows 1 and 3 but not 2; 0 and 4 fall outside and give false.
    EXPECT_TRUE(rightsStringAllows("101", 3));
    EXPECT_FALSE(rightsStringAllows("101", 2));
    EXPECT_FALSE(rightsStringAllows("101", 4));   // past the end
    EXPECT_FALSE(rightsStringAllows("101", 0));
}

TEST_F(RoleStore, AddModifyAndDeleteWithTheirRefusals)
{
    QString code;
    RoleRights rights = noRights();
    rights[0] = "11111";
    // Role names are normalised like operator names; the seed role holds 100001, so the new code
    // is 100002.
    ASSERT_EQ(addRole(db(), {"  采购'员 ", rights}, &code), RoleResult::Done);
    EXPECT_EQ(code, "100002");
    EXPECT_EQ(scalar("select r_name||'/'||cggl||'/'||qtcz from jxc_role where r_sn='100002'"),
              "采购‘员/11111/000000000000000");
    // Two roles may bear one name.
    ASSERT_EQ(addRole(db(), {"采购'员", rights}, &code), RoleResult::Done);
    EXPECT_EQ(code, "100003");
    // A name of spaces only trims to empty and is refused.
    EXPECT_EQ(addRole(db(), {" ", rights}), RoleResult::NameEmpty);

    rights[5] = QString(15, '1');
    ASSERT_EQ(updateRole(db(), "100002", {"采购主管", rights}), RoleResult::Done);
    EXPECT_EQ(scalar("select r_name||'/'||qtcz from jxc_role where r_sn='100002'"), "采购主管/111111111111111");
    // The seed role cannot be updated; its first group keeps its 32 ones.
    EXPECT_EQ(updateRole(db(), "100001", {"x", rights}), RoleResult::SeedRole);
    EXPECT_EQ(scalar("select cggl from jxc_role where r_sn='100001'"), QString(32, '1'));

    addOperatorRow("100002", "li", "100002");
    EXPECT_EQ(checkRoleDelete(db(), "100002"), RoleResult::InUse);
    EXPECT_EQ(deleteRole(db(), "100002"), RoleResult::InUse);
    EXPECT_EQ(checkRoleDelete(db(), "100001"), RoleResult::InUse);   // admin holds it
    // 100003 has no holder and is deleted.
    EXPECT_EQ(deleteRole(db(), "100003"), RoleResult::Done);
    EXPECT_EQ(count("jxc_role"), 2);

    // Were nobody to hold it, the administrator role still stays.
    db().execSql("update jxc_admin set r_sn='100002'");
    EXPECT_EQ(deleteRole(db(), "100001"), RoleResult::SeedRole);
    EXPECT_EQ(roleResultText(RoleResult::SeedRole, true), "系统管理员不能删除！");
    EXPECT_EQ(roleResultText(RoleResult::InUse, true), "该角色已在使用，不能删除！");

    actAs("li", "100002");
    // Role changes need the administrator role, so li of 100002 is refused all three.
    EXPECT_EQ(addRole(db(), {"y", rights}), RoleResult::NotAdministrator);
    EXPECT_EQ(updateRole(db(), "100002", {"y", noRights()}), RoleResult::NotAdministrator);
    EXPECT_EQ(deleteRole(db(), "100001"), RoleResult::NotAdministrator);
    // The refused update wrote nothing: 100002 still has its last group all allowed.
    EXPECT_EQ(scalar("select qtcz from jxc_role where r_sn='100002'"), QString(15, '1'));
}
