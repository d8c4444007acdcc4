#include "logic/core/passwords.h"

#include "testdb.h"

namespace {

// Hashing costs about 0.1 s: the tests share one hash of each password.
const QString& hashOfQuotedPassword()
{
    static const QString h = hashPassword("  a.b'c(1) ");
    return h;
}

} // namespace

class PasswordTest : public DbTest {};

TEST_F(PasswordTest, SeededAdminHasTheEmptyPassword)
{
    EXPECT_TRUE(verifyOperatorPassword(db(), "admin", ""));
    EXPECT_TRUE(verifyOperatorPassword(db(), "admin", "   "));
    EXPECT_FALSE(verifyOperatorPassword(db(), "admin", "x"));
    EXPECT_FALSE(verifyOperatorPassword(db(), "nobody", ""));
}

TEST_F(PasswordTest, StoredAsAHashOfTheTrimmedText)
{
    ASSERT_TRUE(setOperatorPasswordHash(db(), "admin", hashOfQuotedPassword()));
    const QString stored = scalar("select a_pwd from jxc_admin where a_name='admin'");
    EXPECT_TRUE(stored.startsWith("$argon2id$"));
    EXPECT_FALSE(stored.contains("a.b"));
    // Every check trims the typed text as the store did, and changes nothing else.
    EXPECT_TRUE(verifyOperatorPassword(db(), "admin", "a.b'c(1)"));
    EXPECT_TRUE(verifyOperatorPassword(db(), "admin", " a.b'c(1)\t"));
    EXPECT_FALSE(verifyOperatorPassword(db(), "admin", "a。b‘c(1)"));
    EXPECT_FALSE(verifyOperatorPassword(db(), "admin", ""));
    EXPECT_FALSE(setOperatorPasswordHash(db(), "nobody", hashOfQuotedPassword()));
}

TEST_F(PasswordTest, SetAndChangeBackToEmpty)
{
    ASSERT_TRUE(setOperatorPassword(db(), "admin", "secret"));
    EXPECT_TRUE(verifyOperatorPassword(db(), "admin", "secret "));
    EXPECT_FALSE(verifyOperatorPassword(db(), "admin", ""));
    ASSERT_TRUE(setOperatorPassword(db(), "admin", ""));
    EXPECT_TRUE(verifyOperatorPassword(db(), "admin", ""));
    EXPECT_NE(scalar("select a_pwd from jxc_admin where a_name='admin'"), "");
    EXPECT_FALSE(setOperatorPassword(db(), "nobody", "x"));
}

// Passwords a careless or hostile operator may type: each is stored as typed (trimmed)
// and only itself opens; none is cleaned into another password or into "no password".
// (A hash or a check costs about 0.1 s: one of each way per password.)
TEST(PasswordForm, HostilePasswordsAreKeptAsTyped)
{
    struct Case {
        QString typed;
        QString refused;   // what text cleaning would have made of it, or a near miss
    };
    const Case cases[] = {
        {"***", ""},
        {"^", ""},
        {"`", ""},
        {"pa*ss", "pass"},
        {"x' or '1'='1", "x‘ or ‘1‘=‘1"},
        {"12-3/4", "12－34"},
        {"密码😀", "密码"},
        {"a\tb", "a b"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed.toStdString());
        EXPECT_EQ(normalisePassword(" " + c.typed + "\n"), c.typed);
        EXPECT_NE(normalisePassword(c.refused), c.typed);
        const QString stored = hashPassword(c.typed);
        EXPECT_FALSE(stored.contains(c.typed));
        EXPECT_TRUE(passwordMatches(stored, "  " + c.typed + " "));
        EXPECT_FALSE(passwordMatches(stored, c.refused));
    }
    // Blanks alone are no password; a clear text is no hash.
    EXPECT_TRUE(passwordMatches(hashPassword("   "), ""));
    EXPECT_TRUE(passwordMatches("", " "));
    EXPECT_FALSE(passwordMatches("a.b'c(1)", "a.b'c(1)"));
}
