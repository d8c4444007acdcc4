#include "logic/core/passwords.h"

#include "testdb.h"

namespace {

// Hashing costs about 0.1 s: the tests share one hash of each password.
const QString& hashOfDottedPassword()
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

TEST_F(PasswordTest, StoredAsAHashOfTheNormalisedText)
{
    ASSERT_TRUE(setOperatorPasswordHash(db(), "admin", hashOfDottedPassword()));
    const QString stored = scalar("select a_pwd from jxc_admin where a_name='admin'");
    EXPECT_TRUE(stored.startsWith("$argon2id$"));
    EXPECT_FALSE(stored.contains("a.b"));
    // Every check trims and normalises the typed text as the store did.
    EXPECT_TRUE(verifyOperatorPassword(db(), "admin", "a.b'c(1)"));
    EXPECT_TRUE(verifyOperatorPassword(db(), "admin", " a。b‘c(1)  "));
    EXPECT_FALSE(verifyOperatorPassword(db(), "admin", "a.b'c（1）"));
    EXPECT_FALSE(verifyOperatorPassword(db(), "admin", ""));
    EXPECT_FALSE(setOperatorPasswordHash(db(), "nobody", hashOfDottedPassword()));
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

TEST(PasswordForm, NormalisedAndNotStoredInClear)
{
    EXPECT_EQ(normalisePassword("  12-3/4  "), "12-3/4");
    EXPECT_EQ(normalisePassword("a.b"), "a。b");
    EXPECT_TRUE(passwordMatches(hashOfDottedPassword(), "a.b'c(1)"));
    EXPECT_FALSE(passwordMatches("a.b'c(1)", "a.b'c(1)"));   // a clear text is no hash
    EXPECT_TRUE(passwordMatches("", " "));
}
