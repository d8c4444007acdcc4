/*
 * Tests the goods class tree against the test database: adding classes under a parent, renaming
 * through the model, reloading, which menu actions are enabled, and deleting with a refusal and a
 * confirmation. The fixture attaches a QAbstractItemModelTester in Fatal mode, so any inconsistent
 * model signal stops the test, then reloads and selects the root. addUnder selects a parent,
 * triggers the create action and reads back the class that is current afterwards.
 */
#include "ui/blocks/goodsclasstree.h"
#include "logic/core/pinyin.h"
#include "windowtest.h"

#include <QAbstractItemModelTester>
#include <QAction>
#include <QTreeView>

namespace {

class ClassTreeTest : public WindowTest {
protected:
    // The tester is attached before reload, so the model changes that the first load makes are
    // checked too.
    void SetUp() override
    {
        WindowTest::SetUp();
        tree = std::make_unique<GoodsClassTree>();
        tester = std::make_unique<QAbstractItemModelTester>(tree->model(),
                                                            QAbstractItemModelTester::FailureReportingMode::Fatal);
        tree->reload();
        tree->selectNodeAt(0);
    }
    void TearDown() override
    {
        // The tester goes first, while the model it watches still exists.
        tester.reset();
        tree.reset();
        WindowTest::TearDown();
    }
    // This relies on the create action leaving the new class selected; otherwise the parent would
    // be returned.
    GoodsClass addUnder(int cid)
    {
        tree->selectClass(cid);
        tree->createAction()->trigger();
        return tree->currentClass();
    }
    std::unique_ptr<GoodsClassTree> tree;
    std::unique_ptr<QAbstractItemModelTester> tester;
};

} // namespace

TEST_F(ClassTreeTest, CreateRenameAndCodes)
{
    EXPECT_TRUE(tree->currentClass().isRoot());
    EXPECT_EQ(tree->currentClass().name, "所有类别");

    const GoodsClass a = addUnder(1);
    EXPECT_EQ(a.name, "新类别");
    EXPECT_EQ(a.pid, 1);
    // Worked codes: the first child of root cid 1 gets cid 2 and sn "1000", its sibling "1001",
    // and children of "1000" extend it with three digits from 100, giving "1000100" and "1000101".
    EXPECT_EQ(a.cid, 2);
    EXPECT_EQ(a.sn, "1000");
    const GoodsClass b = addUnder(1);
    EXPECT_EQ(b.sn, "1001");
    const GoodsClass a1 = addUnder(a.cid);
    const GoodsClass a2 = addUnder(a.cid);
    EXPECT_EQ(a1.sn, "1000100");
    EXPECT_EQ(a2.sn, "1000101");
    // Five rows: the root plus a, b, a1 and a2.
    EXPECT_EQ(count("jxc_goodsclass"), 5);
    EXPECT_EQ(scalar("select gc_jm from jxc_goodsclass where gc_cid=?", {a1.cid}), getPinyinInitials("新类别"));

    // Rename in place: the name and short code change, the code stays.
    tree->selectClass(a1.cid);
    // An edit through setData with EditRole on the current index is written straight to the
    // database.
    EXPECT_TRUE(tree->model()->setData(tree->view()->currentIndex(), "流行音乐", Qt::EditRole));
    EXPECT_EQ(scalar("select gc_name from jxc_goodsclass where gc_cid=?", {a1.cid}), "流行音乐");
    EXPECT_EQ(scalar("select gc_jm from jxc_goodsclass where gc_cid=?", {a1.cid}), getPinyinInitials("流行音乐"));
    EXPECT_EQ(scalar("select gc_sn from jxc_goodsclass where gc_cid=?", {a1.cid}), "1000100");
    EXPECT_EQ(tree->currentClass().name, "流行音乐");

    // A fresh load builds the same tree.
    tree->reload();
    // The reload keeps the selection on a1.
    EXPECT_EQ(tree->currentClass().cid, a1.cid);
    EXPECT_TRUE(tree->selectByName("流行音乐"));
    EXPECT_EQ(tree->model()->rowCount(tree->model()->indexOfClass(a.cid)), 2);
    tree->selectNodeAt(1);
    EXPECT_EQ(tree->currentClass().cid, a.cid);

    // On the root, rename and delete are disabled.
    tree->selectNodeAt(0);
    // prepareMenu is called after each selection change, so the action states checked next belong
    // to the class selected just before.
    tree->prepareMenu();
    EXPECT_FALSE(tree->renameAction()->isEnabled());
    EXPECT_FALSE(tree->deleteAction()->isEnabled());
    EXPECT_TRUE(tree->createAction()->isEnabled());
    tree->selectClass(a.cid);
    tree->prepareMenu();
    EXPECT_TRUE(tree->deleteAction()->isEnabled());
}

TEST_F(ClassTreeTest, DeleteRefusedWithGoodsBelowElseAskedAndSubtreeRemoved)
{
    const GoodsClass a = addUnder(1);
    const GoodsClass a1 = addUnder(a.cid);
    const GoodsClass b = addUnder(1);
    // Goods in the sub-class keep the top class; a code that merely contains "1000" does not.
    db().execSql("insert into jxc_goods (g_sn,g_name,gc_sn,gc_cid) values ('20000001','红高粱',?,?)", {a1.sn, a1.cid});

    tree->selectClass(a.cid);
    tree->deleteAction()->trigger();
    EXPECT_EQ(ui->lastText("info"), "该类别下有商品信息，不能删除！");
    // Four rows remain: the root, a, a1 and b.
    EXPECT_EQ(count("jxc_goodsclass"), 4);

    // gc_cid still points at a1, yet the next delete is no longer refused, so the goods check
    // follows gc_sn and not gc_cid.
    db().execSql("update jxc_goods set gc_sn='1001' where g_sn='20000001'");
    // The answer is queued before the trigger; with No, nothing is removed.
    ui->answerNo();
    tree->deleteAction()->trigger();
    EXPECT_EQ(count("jxc_goodsclass"), 4);
    ui->answerYes();
    tree->deleteAction()->trigger();
    EXPECT_EQ(ui->lastText("question"), "您确定要删除当前类别吗?");
    EXPECT_EQ(ui->lastQuestionButtons(), UiServices::Buttons::YesNoDefaultNo);
    // Deleting a takes a1 with it, both from the table and from the model.
    EXPECT_EQ(count("jxc_goodsclass"), 2);   // the root and b: the class below went too
    EXPECT_FALSE(tree->model()->indexOfClass(a1.cid).isValid());
    EXPECT_TRUE(tree->model()->indexOfClass(b.cid).isValid());

    // The root is never deleted.
    tree->selectNodeAt(0);
    // deleteCurrent on the root asks nothing and removes nothing.
    tree->deleteCurrent();
    EXPECT_EQ(count("jxc_goodsclass"), 2);
    EXPECT_EQ(ui->unexpected(), 0);
}
