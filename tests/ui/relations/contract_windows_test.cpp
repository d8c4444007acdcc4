/*
 * Tests the contract add and modify dialogs and the contract manager window by scripting each
 * dialog through the ui service, then checking the database rows, the stored file copies and the
 * labels shown. The fixture adds two suppliers, a customer and two named handlers on top of the
 * relations fixture. fillAndSave builds a handler that fills and saves a dialog, manager shows the
 * registered window, and captions, itemOf and doubleClick read and drive its list view. Each
 * dialog handler is registered with ui->onDialog before the call that shows the dialog, because
 * that handler answers the next dialog shown.
 */
#include "logic/core/pinyin.h"
#include "ui/relations/htgl.h"
#include "ui/relations/htgl_add.h"
#include "ui/widgets/listview.h"
#include "relationstest.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QDateEdit>
#include <QFileInfo>
#include <QMenu>
#include <QTest>
#include <QUrl>

namespace {

class ContractWindowTest : public RelationsWindowTest {
protected:
    // The list captions later expected ("普通供货商", "甲供货商", "乙供货商") depend on these rows and their
    // order. The two handlers fill the handler combo with 张三 at index 0 and 李四 at index 1, which
    // the tests pick by index.
    void SetUp() override
    {
        RelationsWindowTest::SetUp();
        db().execSql("insert into jxc_ghsxx (ghs_sn,ghs_name,ghs_jm) values ('100002','甲供货商','JGHS')");
        db().execSql("insert into jxc_ghsxx (ghs_sn,ghs_name,ghs_jm) values ('100003','乙供货商','YGHS')");
        db().execSql("insert into jxc_khxx (kh_sn,kh_name,kh_jm) values ('100002','丙客户','BKH')");
        db().execSql("insert into jxc_user (u_sn,u_name,u_jm) values ('100002','张三','ZS')");
        db().execSql("insert into jxc_user (u_sn,u_name,u_jm) values ('100003','李四','LS')");
    }

    // The add dialog's answer: fills the boxes (the path through the file dialog) and saves.
    ScriptedUi::DialogHandler fillAndSave(const QString& name, const QString& file, int user = 0)
    {
        // The lambda captures name, file and user by value, so it can be passed to onDialog after
        // this call returns. user 0 picks 张三. Returning d->result() hands back whatever the dialog
        // settled on after OK, so a failed save does not look accepted.
        return [this, name, file, user](QDialog* d) {
            type(d, "tname", name);
            // The scripted chooser returns this path to the next file dialog, and btnBrowse writes
            // it into tpath, the same way an operator's choice would.
            ui->chooseFile(file);
            click(d, "btnBrowse");
            child<QComboBox>(d, "comUser")->setCurrentIndex(user);
            click(d, "btnOK");
            return d->result();
        };
    }
    TF_Htgl* manager()
    {
        auto* w = WindowRegistry::instance().get<TF_Htgl>("TF_Htgl");
        // Showing the window again resets it to the top level with large icons, as the levels test
        // checks after hide and show.
        w->show();
        return w;
    }
    static QStringList captions(TFListView* list)
    {
        QStringList out;
        for (int i = 0; i < list->count(); ++i)
            out << list->caption(i);
        return out;
    }
    // This returns -1 when no caption matches, so a misspelt caption selects nothing instead of
    // the wrong partner.
    static int itemOf(TFListView* list, const QString& caption)
    {
        for (int i = 0; i < list->count(); ++i) {
            if (list->caption(i) == caption)
                return i;
        }
        return -1;
    }
    // A double click on the item as the operator makes it.
    static void doubleClick(TFListView* list, int item)
    {
        // The view scrolls the item into view first so that itemRect's centre lies inside the
        // viewport. The single click before the double click selects the item first, as a real
        // mouse double click does.
        QAbstractItemView* view = list->currentView();
        view->scrollTo(view->model()->index(item, 0));
        const QPoint at = list->itemRect(item).center();
        QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, at);
        QTest::mouseDClick(view->viewport(), Qt::LeftButton, {}, at);
    }
};

} // namespace

TEST_F(ContractWindowTest, AddDialogChecksSavesRowAndFileAndCountsEachSideApart)
{
    const QString file = source("a.pdf", "one");
    ui->onDialog([&](QDialog* d) {
        EXPECT_EQ(d->windowTitle(), "增加合同");
        EXPECT_EQ(child<QDateEdit>(d, "tdate")->date(), QDate(2026, 3, 15));
        EXPECT_EQ(child<QComboBox>(d, "comUser")->currentText(), "张三");   // employees with a name, in id order
        EXPECT_EQ(child<QComboBox>(d, "comUser")->count(), 2);
        // The checks run in order (name, then path, then handler), and each refusal shows one info
        // message and leaves the dialog open with its input.
        click(d, "btnOK");
        EXPECT_EQ(ui->lastText("info"), "合同名称必须填写！");
        // The surrounding spaces are trimmed on save: the stored ht_name is "供货合同".
        type(d, "tname", " 供货合同 ");
        QTest::keyClick(d, Qt::Key_F5);
        EXPECT_EQ(ui->lastText("info"), "合同位置不能为空！");
        ui->chooseFile(file);
        click(d, "btnBrowse");
        EXPECT_EQ(shownText(d, "tpath"), file);
        // Index -1 empties the handler combo, so only the handler check is left to fail.
        child<QComboBox>(d, "comUser")->setCurrentIndex(-1);
        click(d, "btnOK");
        EXPECT_EQ(ui->lastText("info"), "请选择经办人！");
        EXPECT_TRUE(d->isVisible());
        child<QComboBox>(d, "comUser")->setCurrentIndex(1);
        click(d, "btnOK");
        return d->result();
    });
    // Supplier contracts go to jxc_htgl with copies under ghsht/<partner>/. Customer contracts go
    // to jxc_khhtgl with copies under khht/<partner>/. Each table numbers on its own, so both
    // first rows get 100001.
    EXPECT_TRUE(showContractAdd(PartnerKind::Supplier, "100002"));
    EXPECT_TRUE(HandoffText.isEmpty());
    ui->onDialog(fillAndSave("客户合同", source("k.doc", "k")));
    EXPECT_TRUE(showContractAdd(PartnerKind::Customer, "100002"));

    const QVariantMap s = db().selectRows("select * from jxc_htgl").first();
    EXPECT_EQ(s["ht_sn"].toString(), "100001");
    EXPECT_EQ(s["ht_name"].toString(), "供货合同");
    EXPECT_EQ(s["ht_jm"].toString(), getPinyinInitials("供货合同"));
    EXPECT_EQ(s["ht_rq"].toString(), "2026-03-15");
    // 100003 is 李四, the handler at index 1 chosen just before OK.
    EXPECT_EQ(s["u_sn"].toString(), "100003");
    EXPECT_EQ(s["ht_path"].toString(), stored("ghsht/100002/a.pdf"));
    QFile copy(s["ht_path"].toString());
    ASSERT_TRUE(copy.open(QIODevice::ReadOnly));
    EXPECT_EQ(copy.readAll(), "one");
    EXPECT_EQ(scalar("select ht_sn||ht_path from jxc_khhtgl where kh_sn='100002'"),
              "100001" + stored("khht/100002/k.doc"));
    EXPECT_EQ(ui->unexpected(), 0);
}

TEST_F(ContractWindowTest, ModifyKeepsTheStoredCopyAndAFailedRowLeavesNoFile)
{
    ui->onDialog(fillAndSave("合同", source("a.pdf", "one")));
    ASSERT_TRUE(showContractAdd(PartnerKind::Supplier, "100002"));
    ui->onDialog([&](QDialog* d) {
        EXPECT_EQ(d->windowTitle(), "修改合同");
        EXPECT_EQ(shownText(d, "tname"), "合同");
        EXPECT_EQ(shownText(d, "tpath"), stored("ghsht/100002/a.pdf"));
        EXPECT_EQ(child<QComboBox>(d, "comUser")->currentText(), "张三");
        // Typing stops at 64 characters; a chosen longer path stays whole.
        auto* path = child<QLineEdit>(d, "tpath");
        path->clear();
        QTest::keyClicks(path, QString(70, 'x'));
        EXPECT_EQ(path->text().size(), 64);
        // The 80 'y' characters plus ".pdf" run past the 64-character typing limit, yet the
        // browsed path is kept whole. A backspace still removes exactly one character.
        const QString longPath = pickedDir() + "/" + QString(80, 'y') + ".pdf";
        ui->chooseFile(longPath);
        click(d, "btnBrowse");
        EXPECT_EQ(path->text(), longPath);
        QTest::keyClick(path, Qt::Key_Backspace);
        EXPECT_EQ(path->text(), longPath.chopped(1));
        // Putting back the stored path makes the save keep the existing copy, so the folder still
        // holds a single file afterwards.
        path->setText(stored("ghsht/100002/a.pdf"));
        type(d, "tname", "改后合同");
        child<QDateEdit>(d, "tdate")->setDate(QDate(2026, 3, 10));
        click(d, "btnOK");
        return d->result();
    });
    EXPECT_TRUE(showContractModify(PartnerKind::Supplier, "100001"));
    EXPECT_EQ(scalar("select ht_name||ht_rq||ht_path from jxc_htgl"),
              "改后合同2026-03-10" + stored("ghsht/100002/a.pdf"));
    EXPECT_EQ(QDir(stored("ghsht/100002")).entryList(QDir::Files).size(), 1);

    // The trigger aborts every insert into jxc_htgl, so the row write fails after the file was
    // chosen. The test then checks that no copy of b.pdf is left behind.
    db().execSql("create trigger no_contract before insert on jxc_htgl begin select raise(abort,'locked'); end");
    ui->onDialog([&](QDialog* d) {
        fillAndSave("第二", source("b.pdf", "two"))(d);
        EXPECT_TRUE(d->isVisible());   // the failure is shown and the dialog keeps its input
        EXPECT_EQ(shownText(d, "tname"), "第二");
        return int(QDialog::Rejected);
    });
    // A dialog that was not accepted makes showContractAdd return false, and the table keeps only
    // the first contract.
    EXPECT_FALSE(showContractAdd(PartnerKind::Supplier, "100002"));
    EXPECT_EQ(count("jxc_htgl"), 1);
    EXPECT_FALSE(QFileInfo::exists(stored("ghsht/100002/b.pdf")));
}

TEST_F(ContractWindowTest, ManagerLevelsFollowTheirTransitions)
{
    ui->onDialog(fillAndSave("甲合同", source("a.pdf", "a")));
    ASSERT_TRUE(showContractAdd(PartnerKind::Supplier, "100002"));
    TF_Htgl* w = manager();
    TFListView* list = w->listView();
    // The levels traced here are "0" for the top, "gs" for the suppliers list, "gs100002" for one
    // supplier's contracts and "gsall" for a search result.
    EXPECT_EQ(w->level(), "0");
    EXPECT_EQ(w->title(), "供货商或客户");
    EXPECT_EQ(captions(list), (QStringList{"供货商", "客户"}));
    // The first subitem of the top-level supplier entry is the supplier count, 3 with the two
    // added here.
    EXPECT_EQ(list->subItem(0, 0), "3");
    w->listViewClick(1);
    // The two customers are the built-in 普通客户 and 丙客户.
    EXPECT_EQ(shownText(w, "lblItem2"), "客户数目：2");
    w->btnBackClick();
    EXPECT_EQ(w->level(), "0");   // "后退" at the top changes nothing

    // This is the mouse double click through the real view, reaching the same transition as
    // listViewDblClick.
    doubleClick(list, 0);
    EXPECT_EQ(w->level(), "gs");
    EXPECT_EQ(w->title(), "供货商");
    EXPECT_EQ(captions(list), (QStringList{"普通供货商", "甲供货商", "乙供货商"}));
    w->listViewClick(1);
    EXPECT_EQ(shownText(w, "lblItem1"), "甲供货商");
    EXPECT_EQ(shownText(w, "lblItem2"), "合同数目：1");

    w->listViewDblClick(1);
    EXPECT_EQ(w->level(), "gs100002");
    EXPECT_EQ(w->title(), "甲供货商");
    EXPECT_EQ(captions(list), QStringList{"甲合同"});
    w->listViewClick(0);
    EXPECT_EQ(shownText(w, "lblItem2"), "加入日期：2026-03-15");
    EXPECT_EQ(shownText(w, "lblItem3"), "经办人：张三");
    // A double click on a contract hands the stored copy's file URL to the ui service, recorded
    // under "url", and the level does not change.
    w->listViewDblClick(0);   // opens the stored copy and stays
    EXPECT_EQ(w->level(), "gs100002");
    EXPECT_EQ(ui->lastText("url"), QUrl::fromLocalFile(stored("ghsht/100002/a.pdf")).toString());

    w->btnBackClick();
    EXPECT_EQ(w->level(), "gs");
    EXPECT_EQ(w->title(), "供货商");
    w->btnBackClick();
    EXPECT_EQ(w->level(), "0");
    EXPECT_EQ(w->title(), "供货商或客户");

    // The search: the title stays, "后退" goes to the partners of the range.
    w->listViewDblClick(1);
    EXPECT_FALSE(w->searchPanel()->isVisible());
    click(w, "btn_Find");
    EXPECT_TRUE(w->searchPanel()->isVisible());
    EXPECT_EQ(child<QComboBox>(w, "comRange")->currentText(), "所有客户合同");
    child<QComboBox>(w, "comRange")->setCurrentIndex(1);
    // The key is matched in the chosen range, and here the result is 甲合同 under the title 客户.
    type(w, "tkey", "jht");
    click(w, "btnStartSearch");
    EXPECT_EQ(w->level(), "gsall");
    EXPECT_EQ(w->title(), "客户");
    EXPECT_EQ(captions(list), QStringList{"甲合同"});
    // At the search level btn_Add is refused, because a search result names no partner to add to.
    click(w, "btn_Add");   // a search result names no partner
    EXPECT_EQ(ui->lastText("info"), "请选择并打开“供货商/客户”列表或“供货商合同/客户合同”列表才能进行添加操作！");
    w->btnBackClick();
    EXPECT_EQ(w->level(), "gs");
    click(w, "btn_Find");
    EXPECT_FALSE(w->searchPanel()->isVisible());

    // Showing the window again starts at the top with large icons.
    list->setViewStyle(TFListView::Details);
    w->hide();
    w->show();
    EXPECT_EQ(w->level(), "0");
    EXPECT_EQ(list->viewStyle(), TFListView::LargeIcons);
    EXPECT_EQ(ui->unexpected(), 0);
}

// The item labels describe the item clicked as the list reads after each command: the
// count of a partner's contracts follows the contracts added in its list.
TEST_F(ContractWindowTest, ItemLabelsReadTheListAgainAfterEachCommand)
{
    TF_Htgl* w = manager();
    TFListView* list = w->listView();
    // This opens the suppliers list. Item 1 is 甲供货商, which has no contracts yet.
    w->listViewDblClick(0);
    w->listViewClick(1);
    EXPECT_EQ(shownText(w, "lblItem2"), "合同数目：0");
    w->listViewDblClick(1);
    EXPECT_EQ(w->level(), "gs100002");
    ui->onDialog(fillAndSave("甲合同", source("a.pdf", "a")));
    click(w, "btn_Add");
    EXPECT_EQ(captions(list), QStringList{"甲合同"});
    EXPECT_EQ(shownText(w, "lblItem1"), "甲供货商");
    EXPECT_EQ(shownText(w, "lblItem2"), "合同数目：1");
    // Going back re-reads the suppliers list, and the clicked partner's labels now count the
    // contract just added.
    w->btnBackClick();
    EXPECT_EQ(shownText(w, "lblItem1"), "甲供货商");
    EXPECT_EQ(shownText(w, "lblItem2"), "合同数目：1");

    // A contract clicked: its labels as saved after a change; none once it is deleted.
    w->listViewDblClick(1);
    w->listViewClick(0);
    EXPECT_EQ(shownText(w, "lblItem3"), "经办人：张三");
    // setCurrentItem selects the contract for btn_Modi, and the labels show the saved handler
    // afterwards.
    list->setCurrentItem(0);
    ui->onDialog([&](QDialog* d) {
        child<QComboBox>(d, "comUser")->setCurrentIndex(1);
        click(d, "btnOK");
        return d->result();
    });
    click(w, "btn_Modi");
    EXPECT_EQ(shownText(w, "lblItem3"), "经办人：李四");
    list->setCurrentItem(0);
    ui->answerYes();
    click(w, "btn_Dele");
    // After the delete no item is described, so all three labels are empty.
    for (const char* label : {"lblItem1", "lblItem2", "lblItem3"})
        EXPECT_EQ(shownText(w, label), "") << label;
    EXPECT_EQ(ui->unexpected(), 0);
}

TEST_F(ContractWindowTest, ManagerCommandsActOnTheLevelShown)
{
    TF_Htgl* w = manager();
    TFListView* list = w->listView();
    // At the top level with nothing selected btn_Modi shows nothing, while btn_Dele with an item
    // selected shows its refusal.
    click(w, "btn_Modi");   // nothing selected: nothing happens
    EXPECT_TRUE(ui->texts("info").isEmpty());
    list->setCurrentItem(0);
    click(w, "btn_Dele");
    EXPECT_EQ(ui->lastText("info"), "请选择并打开“供货商/客户”列表或“供货商合同/客户合同”列表才能进行删除操作！");

    // Partners: added and changed through the partner dialogs, deleted after the checks.
    w->listViewDblClick(1);
    ui->onDialog([&](QDialog* d) {
        EXPECT_EQ(d->objectName(), "TF_Khgl_Add");
        type(d, "tname", "丁客户");
        click(d, "btnOK");
        return d->result();
    });
    click(w, "btn_Add");
    EXPECT_EQ(captions(list), (QStringList{"普通客户", "丙客户", "丁客户"}));
    list->setCurrentItem(itemOf(list, "丁客户"));
    ui->onDialog([&](QDialog* d) {
        EXPECT_EQ(d->objectName(), "TF_Khgl_Modi");
        type(d, "tname", "丁客户二");
        click(d, "btnOK");
        return d->result();
    });
    click(w, "btn_Modi");
    EXPECT_EQ(captions(list), (QStringList{"普通客户", "丙客户", "丁客户二"}));

    // A retail sale row for 丙客户 (100002) gives it business, so deleting it is refused.
    db().execSql("insert into jxc_lsxsd (gl_djh,kh_sn) values ('XS260301010001','100002')");
    const struct {
        const char* caption;
        const char* message;
    } refusals[] = {{"普通客户", "该客户为系统内置客户，不能删除！"}, {"丙客户", "该客户已发生过业务，不能删除！"}};
    for (const auto& r : refusals) {
        list->setCurrentItem(itemOf(list, r.caption));
        click(w, "btn_Dele");
        EXPECT_EQ(ui->lastText("info"), r.message);
    }
    list->setCurrentItem(itemOf(list, "丁客户二"));
    ui->answerNo();
    click(w, "btn_Dele");
    EXPECT_EQ(ui->lastText("question"), "您确定要删除该客户吗！");
    EXPECT_EQ(list->count(), 3);
    ui->answerYes();
    click(w, "btn_Dele");
    EXPECT_EQ(list->count(), 2);
    EXPECT_EQ(count("jxc_khxx", "kh_name='丁客户二'"), 0);

    // Contracts of a partner: added, changed, deleted with their question.
    w->listViewDblClick(itemOf(list, "丙客户"));
    ui->onDialog(fillAndSave("销售合同", source("s.pdf", "s")));
    // The popup's mnuAdd adds a contract to the open partner, the same as btn_Add.
    w->popupMenu()->findChild<QAction*>("mnuAdd")->trigger();
    EXPECT_EQ(captions(list), QStringList{"销售合同"});
    list->setCurrentItem(0);
    ui->onDialog([&](QDialog* d) {
        type(d, "tname", "销售合同二");
        click(d, "btnOK");
        return d->result();
    });
    click(w, "btn_Modi");
    EXPECT_EQ(captions(list), QStringList{"销售合同二"});
    list->setCurrentItem(0);
    w->popupMenu()->findChild<QAction*>("mnuDetails")->trigger();
    EXPECT_EQ(list->viewStyle(), TFListView::Details);
    ui->answerYes();
    click(w, "btn_Dele");
    EXPECT_EQ(ui->lastText("question"), "您确定要删除该合同吗！");
    // The delete question defaults to No, so the Yes has to be scripted explicitly.
    EXPECT_EQ(ui->lastQuestionButtons(), UiServices::Buttons::YesNoDefaultNo);
    EXPECT_EQ(list->count(), 0);
    EXPECT_EQ(count("jxc_khhtgl"), 0);
    // Deleting a contract removes its row and also its stored copy.
    EXPECT_FALSE(QFileInfo::exists(stored("khht/100002/s.pdf")));

    // A supplier with a contract is refused for its contract before its business.
    w->btnBackClick();
    w->btnBackClick();
    w->listViewDblClick(0);
    ui->onDialog(fillAndSave("供货合同", source("g.pdf", "g")));
    ASSERT_TRUE(showContractAdd(PartnerKind::Supplier, "100002"));
    // The receipt gives 甲供货商 business as well, but the contract check comes first, so the refusal
    // names the contract.
    db().execSql("insert into jxc_jhd (j_sn,ghs_sn) values ('CJ260301010001','100002')");
    list->setCurrentItem(itemOf(list, "甲供货商"));
    click(w, "btn_Dele");
    EXPECT_EQ(ui->lastText("info"), "该供货商已存在合同，不能删除！");
    EXPECT_EQ(ui->unexpected(), 0);
}

TEST_F(ContractWindowTest, AnExecutableCopyIsNeverHandedToTheDesktop)
{
    // The file content marks it as an executable program. Opening the stored copy is refused with
    // an info message, and no URL is handed on.
    ui->onDialog(fillAndSave("程序", source("tool.bin", QByteArray("\x7f" "ELF\x02", 5))));
    ASSERT_TRUE(showContractAdd(PartnerKind::Supplier, "100002"));
    openContractFile(PartnerKind::Supplier, "100001", nullptr);
    EXPECT_TRUE(ui->texts("url").isEmpty());
    EXPECT_EQ(ui->lastText("info"), "合同文件是可执行的程序，不能打开：tool.bin");
    // With the stored copy removed, the same open reports the missing file by its name instead.
    QFile::remove(stored("ghsht/100002/tool.bin"));
    openContractFile(PartnerKind::Supplier, "100001", nullptr);
    EXPECT_EQ(ui->lastText("info"), "找不到合同文件：tool.bin");
}
