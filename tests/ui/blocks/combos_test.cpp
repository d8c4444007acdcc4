/*
 * Tests the helpers that fill combo boxes from a table, with an optional key column and an extra
 * "all" item placed first or a "new" item placed last, then the readers that turn the current item
 * into a filter, and the typing filter for line edits. items renders each entry as text=key, so
 * that order, texts and keys are compared in one list.
 */
#include "ui/blocks/combos.h"
#include "ui/blocks/typingfilter.h"

#include "testdb.h"

#include <QComboBox>
#include <QLineEdit>
#include <QTest>

namespace {

QStringList items(const QComboBox& c)
{
    QStringList out;
    for (int i = 0; i < c.count(); ++i)
        out << c.itemText(i) + QLatin1Char('=') + getCxComboBoxKey(&c, i);
    return out;
}

} // namespace

// With an existing user 100001 whose name is empty, the table holds three users after SetUp.
class ComboTest : public DbTest {
protected:
    void SetUp() override
    {
        DbTest::SetUp();
        db().execSql("insert into jxc_user (u_sn,u_name) values ('100002','张三')");
        db().execSql("insert into jxc_user (u_sn,u_name) values ('100003','李四')");
    }
    QComboBox combo;
};

TEST_F(ComboTest, AllItemFirstAndNewItemLast)
{
    // The first item carries key -1 and stands before the rows, and the where text u_name<>''
    // leaves the blank-named user out; no item is current after filling.
    fillCxComboBoxKeyedWhereFirst(db(), &combo, "jxc_user", "u_name", "u_sn", "id", "where u_name<>?", {""}, "所有员工");
    EXPECT_EQ(items(combo), QStringList({"所有员工=-1", "张三=100002", "李四=100003"}));
    EXPECT_EQ(combo.currentIndex(), -1);

    // Rows come in id desc order, and the extra item goes last with key -1.
    fillCxComboBoxKeyedWhere(db(), &combo, "jxc_user", "u_name", "u_sn", "id desc", "where u_name<>?", {""},
                             "新增经办人.....");
    EXPECT_EQ(items(combo), QStringList({"李四=100003", "张三=100002", "新增经办人.....=-1"}));

    // As a filter the extra item is off ('') and any other item is its key, or its text.
    const QList<std::tuple<int, QString, QString>> filters = {{2, "", ""}, {0, "100003", "李四"}, {-1, "", ""}};
    for (const auto& [index, key, text] : filters) {
        combo.setCurrentIndex(index);
        EXPECT_EQ(currentFilterKey(&combo), key) << index;
        EXPECT_EQ(currentFilterText(&combo), text) << index;
    }
    EXPECT_EQ(filterKey("-1"), "");
    EXPECT_EQ(filterKey("100002"), "100002");

    // Without a where text the extra item is not added at all.
    fillCxComboBoxKeyedWhere(db(), &combo, "jxc_user", "u_name", "u_sn", "id", "", {}, "新增经办人.....");
    EXPECT_EQ(items(combo), QStringList({"=100001", "张三=100002", "李四=100003"}));
}

TEST_F(ComboTest, KeyedFillers)
{
    fillCxComboBoxKeyed(db(), &combo, "jxc_ckxx", "ck_name", "ck_sn", "ck_default,id desc", "所有仓库");
    EXPECT_EQ(items(combo), QStringList({"所有仓库=-1", "主仓库=100001"}));
    fillComboBoxKeyed(db(), &combo, "jxc_dw", "dw_name", "dw_sn", "id");
    // The plain keyed filler adds no extra item: five unit rows, and index 1 has key 100002.
    EXPECT_EQ(combo.count(), 5);
    EXPECT_EQ(getComboBoxKey(&combo, 1), "100002");
    combo.setCurrentIndex(findComboBoxKey(&combo, "100004"));
    EXPECT_EQ(combo.currentText(), "箱");
    EXPECT_EQ(currentComboBoxKey(&combo), "100004");
    // Indexes out of range, 9 or -1, give an empty key.
    EXPECT_EQ(getCxComboBoxKey(&combo, 9), "");
    EXPECT_EQ(getCxComboBoxKey(&combo, -1), "");
}

TEST_F(ComboTest, PlainFillersOrderTheBlankAndFirstItems)
{
    fillComboBox(db(), &combo, "jxc_user", "u_name", "id", "1", "全部");
    // fillComboBox puts a blank item ahead of 全部, while fillCxComboBox puts 全部 first; the second
    // blank is user 100001, and plain fillers store no keys.
    EXPECT_EQ(items(combo), QStringList({"=", "全部=", "=", "张三=", "李四="}));
    fillCxComboBox(db(), &combo, "jxc_user", "u_name", "id", "1", "全部");
    EXPECT_EQ(items(combo), QStringList({"全部=", "=", "=", "张三=", "李四="}));
    // With these arguments only the admin row is listed, with no blank or first item.
    fillCxComboBox(db(), &combo, "jxc_admin", "a_name", "id", "0", "");
    EXPECT_EQ(items(combo), QStringList({"admin="}));
}

TEST_F(ComboTest, NamesComeOnlyFromCode)
{
    // An order text carrying a second statement, and an unknown column, both throw DbError; the
    // count shows that no user was deleted.
    EXPECT_THROW(fillComboBoxKeyed(db(), &combo, "jxc_user", "u_name", "u_sn", "id; delete from jxc_user"), DbError);
    EXPECT_THROW(fillComboBox(db(), &combo, "jxc_user", "no_such", "id", "", ""), DbError);
    EXPECT_EQ(count("jxc_user"), 3);
}

TEST(TypingFilterTest, SwallowsSignsWhileTyping)
{
    QLineEdit box;
    installTypingFilter(&box);
    QTest::keyClicks(&box, "a!b?c@d-e.f/g#h'i(j) k:0");
    EXPECT_EQ(box.text(), "abcdefghij k:0");
    // Codes 33 to 47 run from '!' to '/'; ':', the space, digits and the full-width ％ pass
    // through.
    for (char16_t c = 33; c <= 47; ++c)
        EXPECT_TRUE(TypingFilter::isFiltered(QChar(c))) << int(c);
    EXPECT_TRUE(TypingFilter::isFiltered(u'?'));
    EXPECT_TRUE(TypingFilter::isFiltered(u'@'));
    EXPECT_FALSE(TypingFilter::isFiltered(u' '));
    EXPECT_FALSE(TypingFilter::isFiltered(u'0'));
    EXPECT_FALSE(TypingFilter::isFiltered(u'％'));
}
