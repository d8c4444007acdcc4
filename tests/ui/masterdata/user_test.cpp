/*
 * Exercises the employee list window (add, modify, delete, searches and printing) and the handler
 * picker, which refills a caller's combo registered under a tag. The fixture seeds three employees
 * with different purchase, sales and stock rights. Their short codes come from getPinyinInitials,
 * so code searches such as "ZS" find them. Handlers queued with ui->onDialog are used in the order
 * the dialogs open, including add, modify and search dialogs opened from inside the list's
 * handler. names() reads only the rows left visible by a filter, and the checks after each show
 * read the database and the recorded messages.
 */
#include "logic/core/pinyin.h"
#include "logic/masterdata/masterwrites.h"
#include "ui/masterdata/user.h"
#include "ui/masterdata/user2.h"
#include "windowtest.h"

#include <QCheckBox>
#include <QComboBox>
#include <QMenu>
#include <QTest>

namespace {

class EmployeeTest : public WindowTest {
protected:
    void SetUp() override
    {
        WindowTest::SetUp();
        // 100002 purchases only, 100003 stock only, 100004 everything.
        add("100002", "张三", "采购员", "0755-1", "东路", -1, 0, 0);
        // Each right flag is -1 for yes and 0 for no: 张三 buys, 李四 keeps stock and 王五 has all
        // three.
        add("100003", "李四", "仓管", "0755-2", "西路", 0, 0, -1);
        add("100004", "王五", "店长", "139", "南路", -1, -1, -1);
    }
    // Inserts an employee with commission and both counters at 0 and with its short code computed
    // from the name.
    void add(const QString& sn, const QString& name, const QString& duty, const QString& tele, const QString& address,
             int cg, int xs, int kc)
    {
        db().execSql("insert into jxc_user (u_sn,u_name,u_jm,u_duty,u_tele,u_address,u_tc,u_cgpl,u_xspl,u_cg,u_xs,"
                     "u_kc) values (?,?,?,?,?,?,0,0,0,?,?,?)",
                     {sn, name, getPinyinInitials(name), duty, tele, address, cg, xs, kc});
    }
    // Collects the names of the rows still shown after filtering, in display order.
    QStringList names(TF_MasterList* list)
    {
        QStringList out;
        for (int row : list->grid()->shownRows())
            out << list->grid()->value(row, "u_name").toString();
        return out;
    }
    // Lists every item text of a combo in index order.
    static QStringList items(const QComboBox& c)
    {
        QStringList out;
        for (int i = 0; i < c.count(); ++i)
            out << c.itemText(i);
        return out;
    }
};

} // namespace

TEST_F(EmployeeTest, AddAndModifyWithTheirChecks)
{
    // Non-zero counters show that a later modify keeps them.
    db().execSql("update jxc_user set u_cgpl=7,u_xspl=9 where u_sn='100002'");
    ui->onDialog([&](QDialog* d) {
        auto* list = qobject_cast<TF_User*>(d);
        EXPECT_EQ(names(list), (QStringList{"张三", "李四", "王五"}));   // the nameless default is never listed
        EXPECT_EQ(list->grid()->footerText("u_name"), "合计人数：3");
        click(d, "btn_Add");
        EXPECT_EQ(list->grid()->currentValue("u_name").toString(), "赵六(小)");
        EXPECT_EQ(list->grid()->displayText(list->grid()->currentRow(), "u_tc"), "5.00%");
        list->grid()->setCurrentRow(list->query().locate("u_sn", "100002"));
        click(d, "btn_Modi");
        click(d, "btn_Modi");
        EXPECT_EQ(list->grid()->currentValue("u_name").toString(), "张三丰");
        return int(QDialog::Rejected);
    });
    ui->onDialog([&](QDialog* a) {
        EXPECT_EQ(a->windowTitle(), "增加员工");
        // A new employee starts with commission 0.00 and all three rights ticked.
        EXPECT_EQ(child<QLineEdit>(a, "ttc")->text(), "0.00");
        for (const char* cb : {"cbCg", "cbXs", "cbKc"})
            EXPECT_TRUE(child<QCheckBox>(a, cb)->isChecked());
        // The empty name is checked before the duplicate name, and both only show a message and
        // keep the dialog open.
        click(a, "btnOK");
        EXPECT_EQ(ui->lastText("info"), "员工姓名必须填写！");
        type(a, "tname", " 李四 ");
        click(a, "btnOK");
        EXPECT_EQ(ui->lastText("info"), "员工姓名不能重复！");
        type(a, "tname", " 赵六(小) ");                 // stored trimmed and normalised (operators kept)
        type(a, "ttc", "5");
        type(a, "tduty", "it's");
        child<QCheckBox>(a, "cbXs")->setChecked(false);
        // F5 confirms like btnOK.
        QTest::keyClick(a, Qt::Key_F5);
        return a->result();
    });
    ui->onDialog([&](QDialog* m) {
        EXPECT_EQ(m->windowTitle(), "修改员工");
        EXPECT_EQ(child<QLineEdit>(m, "tname")->text(), "张三");
        // 张三 was seeded with u_xs 0, so the sales right box is unticked.
        EXPECT_FALSE(child<QCheckBox>(m, "cbXs")->isChecked());
        type(m, "tname", "王五");
        click(m, "btnOK");
        EXPECT_EQ(ui->lastText("info"), "员工姓名不能重复！");
        type(m, "tname", "张三");                       // its own name passes
        click(m, "btnOK");
        return m->result();
    });
    ui->onDialog([&](QDialog* m) {
        type(m, "tname", "张三丰");
        // A trailing percent sign is accepted, and 12.5 is stored.
        type(m, "ttc", "12.5%");
        QTest::keyClick(m, Qt::Key_F5);
        return m->result();
    });
    WindowRegistry::instance().show("TF_User");
    EXPECT_EQ(ui->unexpected(), 0);

    const auto added = db().selectRows("select * from jxc_user where u_sn='100005'");
    ASSERT_EQ(added.size(), 1);
    EXPECT_EQ(added[0]["u_name"].toString(), "赵六(小)");
    EXPECT_EQ(added[0]["u_jm"].toString(), getPinyinInitials("赵六(小)"));
    EXPECT_EQ(added[0]["u_duty"].toString(), "it‘s");
    EXPECT_EQ(Money::fromVariant(added[0]["u_tc"]), Money(5));
    EXPECT_EQ(added[0]["u_cgpl"].toInt(), 0);
    EXPECT_EQ(added[0]["u_xspl"].toInt(), 0);
    EXPECT_EQ(added[0]["u_cg"].toInt(), -1);
    EXPECT_EQ(added[0]["u_xs"].toInt(), 0);
    // The modify changed the name, short code and commission; the counters stay.
    EXPECT_EQ(scalar("select u_name||'/'||u_jm||'/'||u_tc||'/'||u_cgpl||'/'||u_xspl from jxc_user where u_sn='100002'"),
              "张三丰/ZSF/12.5/7/9");
}

TEST_F(EmployeeTest, DeleteIsRefusedWhileAnyBookNamesTheEmployee)
{
    // Rows naming 王五 (100004), by code or by name.
    const QStringList usages = {
        "insert into jxc_jhd (j_sn,u_sn) values ('CJ1','100004')",
        "insert into jxc_lsxsd (gl_djh,u_sn) values ('XS1','100004')",
        "insert into jxc_zcmx (u_name) values ('王五')",
        "insert into jxc_yyfy (u_sn) values ('100004')",
        "insert into jxc_xjyh (u_name) values ('王五')",
    };
    // Each pass adds one row that names 王五, by u_sn or by u_name, and is emptied afterwards, so
    // each table blocks deletion alone.
    for (const QString& usage : usages) {
        SCOPED_TRACE(usage.toStdString());
        db().execSql(usage);
        // Clears the recorded messages, so texts() sees only this pass.
        ui->clearShown();
        ui->onDialog([&](QDialog* d) {
            auto* list = qobject_cast<TF_User*>(d);
            list->grid()->setCurrentRow(list->query().locate("u_sn", "100004"));
            click(d, "btn_Dele");
            return int(QDialog::Rejected);
        });
        WindowRegistry::instance().show("TF_User");
        // Deletion is refused with a message before any confirmation question is asked.
        EXPECT_EQ(ui->texts("info"), QStringList{"该员工已发生过业务，不能删除！"});
        EXPECT_TRUE(ui->texts("question").isEmpty());
        EXPECT_EQ(count("jxc_user", "u_sn='100004'"), 1);
        for (const char* t : {"jxc_jhd", "jxc_lsxsd", "jxc_zcmx", "jxc_yyfy", "jxc_xjyh"})
            db().execSql(QString("delete from ") + t);
    }
    // A purchase return or a stock transfer alone does not count.
    db().execSql("insert into jxc_thd (u_sn) values ('100004')");
    // Rows in jxc_thd and jxc_kcdbd do not block deletion.
    db().execSql("insert into jxc_kcdbd (u_sn) values ('100004')");
    ui->clearShown();
    // Queued answers are used in order: No for btn_Dele, then Yes for the popup menu's btnRDel.
    ui->answerNo();
    ui->answerYes();
    ui->onDialog([&](QDialog* d) {
        auto* list = qobject_cast<TF_User*>(d);
        list->grid()->setCurrentRow(list->query().locate("u_sn", "100004"));
        click(d, "btn_Dele");
        // After the No, all three rows remain.
        EXPECT_EQ(list->grid()->rowCount(), 3);
        list->popupMenu()->findChild<QAction*>("btnRDel")->trigger();
        EXPECT_EQ(names(list), (QStringList{"张三", "李四"}));
        return int(QDialog::Rejected);
    });
    WindowRegistry::instance().show("TF_User");
    EXPECT_EQ(ui->texts("question"), (QStringList{"您确定要删除当前员工吗！", "您确定要删除当前员工吗！"}));
    EXPECT_TRUE(ui->texts("info").isEmpty());
    EXPECT_EQ(count("jxc_user", "u_sn='100004'"), 0);
    EXPECT_EQ(ui->unexpected(), 0);
}

TEST_F(EmployeeTest, QuickSearchAdvancedSearchWithOrAndPrint)
{
    ui->onDialog([&](QDialog* d) {
        auto* list = qobject_cast<TF_User*>(d);
        // The short-code match ignores case, so "ZS" finds 张三.
        type(d, "tkey", "ZS");                          // short code, any case, in memory
        QTest::keyClick(d, Qt::Key_F2);
        EXPECT_EQ(names(list), QStringList{"张三"});
        type(d, "tkey", "南路");
        // btnSearch2 also matches the address, so 南路 finds 王五.
        click(d, "btnSearch2");
        EXPECT_EQ(names(list), QStringList{"王五"});
        click(d, "btn_All");                            // empties the box
        EXPECT_EQ(names(list), (QStringList{"张三", "李四", "王五"}));

        click(d, "btn_Search");                         // a name and a phone: either matches
        EXPECT_EQ(names(list), (QStringList{"张三", "王五"}));
        click(d, "btn_Search");                         // all empty: every row
        EXPECT_EQ(list->grid()->rowCount(), 3);

        type(d, "tkey", "仓管");
        QTest::keyClick(d, Qt::Key_F2);
        // The print table holds only the shown row, and its second column is captioned 职务.
        EXPECT_EQ(list->printTable().rowCount(), 1);
        EXPECT_EQ(list->printTable().columns.at(1).caption, "职务");
        click(d, "btn_Prin");                           // prints the shown rows, then shows every row
        EXPECT_EQ(list->grid()->rowCount(), 3);
        return int(QDialog::Rejected);
    });
    ui->onDialog([&](QDialog* s) {
        EXPECT_EQ(s->objectName(), "TF_User_Search");
        type(s, "tname", "张");
        type(s, "ttele", "139");
        QTest::keyClick(s, Qt::Key_F5);
        return s->result();
    });
    ui->onDialog([&](QDialog* s) {
        EXPECT_TRUE(child<QLineEdit>(s, "tname")->text().isEmpty());   // emptied at each opening
        click(s, "btnOK");
        return s->result();
    });
    ui->onDialog([](QDialog* p) {
        EXPECT_EQ(p->objectName(), "reportPreview");
        return int(QDialog::Accepted);
    });
    WindowRegistry::instance().show("TF_User");
    EXPECT_EQ(ui->unexpected(), 0);
}

// ---------------------------------------------------------------------------
// The handler picker against stand-in callers, one per tag.

namespace {

class HandlerCaller : public QObject {
public:
    explicit HandlerCaller(const QString& tag)
    {
        comUser.addItem("untouched");
        registerHandlerCombo(tag, &comUser);
    }
    QComboBox comUser;
};

} // namespace

// A th caller gets the purchase handlers 张三 and 王五. kcdb and bsby callers get the stock handlers
// 李四 and 王五. AddHandlerItem always ends the list.
TEST_F(EmployeeTest, HandlerPickerRefillsTheCallersComboByTag)
{
    struct Case {
        QString tag;
        QString pick;
        QStringList items;
        QString selected;   // '' when nothing is selected
    };
    const QString more = AddHandlerItem;
    const QList<Case> cases = {
        {"th", "王五", {"张三", "王五", more}, "王五"},
        {"kcdb", "李四", {"李四", "王五", more}, "李四"},
        {"bsby", "王五", {"李四", "王五", more}, "王五"},
        {"th", "李四", {"张三", "王五", more}, ""},      // not a purchase handler: nothing selected
    };
    for (const Case& c : cases) {
        SCOPED_TRACE((c.tag + " " + c.pick).toStdString());
        // Each case builds a fresh caller, so the registration follows the case.
        HandlerCaller caller(c.tag);
        HandoffCaller = c.tag;
        ui->onDialog([&](QDialog* d) {
            auto* picker = qobject_cast<TF_User2*>(d);
            EXPECT_EQ(d->windowTitle(), "选择经办人");
            picker->grid()->setCurrentRow(picker->query().locate("u_name", c.pick));
            QTest::keyClick(d, Qt::Key_F5);
            return d->result();
        });
        EXPECT_EQ(WindowRegistry::instance().show("TF_User2"), QDialog::Accepted);
        EXPECT_EQ(items(caller.comUser), c.items);
        EXPECT_EQ(caller.comUser.currentText(), c.selected);
        EXPECT_EQ(caller.comUser.itemData(caller.comUser.count() - 1).toString(), "-1");
        // Item data holds the employee code, so the first item is 100002 for 张三 or 100003 for 李四.
        EXPECT_EQ(caller.comUser.itemData(0).toString(), c.items.first() == "张三" ? "100002" : "100003");
    }
    // A caller whose tag has no condition gets nothing, even when registered.
    HandlerCaller unknown("xs");
    // The xs tag has no condition, so the combo keeps its single item.
    HandoffCaller = "xs";
    ui->onDialog([&](QDialog* d) {
        click(d, "btnOK");
        return d->result();
    });
    EXPECT_EQ(WindowRegistry::instance().show("TF_User2"), QDialog::Accepted);
    EXPECT_EQ(items(unknown.comUser), QStringList{"untouched"});
    EXPECT_EQ(ui->unexpected(), 0);
}

TEST_F(EmployeeTest, HandlerPickerAddsModifiesFiltersAndCancels)
{
    HandlerCaller caller("th");
    HandoffCaller = "th";
    // Esc closes without touching the caller.
    ui->onDialog([&](QDialog* d) {
        // Esc rejects, and the caller's combo is left as it was.
        QTest::keyClick(d, Qt::Key_Escape);
        return d->result();
    });
    EXPECT_EQ(WindowRegistry::instance().show("TF_User2"), QDialog::Rejected);
    EXPECT_EQ(items(caller.comUser), QStringList{"untouched"});

    // F8 adds an employee without "进货管理"; it becomes the current row, and the refill leaves it out.
    ui->onDialog([&](QDialog* d) {
        auto* picker = qobject_cast<TF_User2*>(d);
        // Each edit re-filters, and "ls" matches 李四's short code.
        type(d, "tkey", "ls");                           // every change filters
        EXPECT_EQ(names(picker), QStringList{"李四"});
        QTest::keyClick(d, Qt::Key_F8);
        EXPECT_EQ(picker->grid()->currentValue("u_name").toString(), "钱七");
        EXPECT_TRUE(picker->searchBox()->text().isEmpty());
        QTest::keyClick(d, Qt::Key_F9);                  // modify the current (new) row
        QTest::keyClick(d, Qt::Key_F5);
        return d->result();
    });
    ui->onDialog([&](QDialog* a) {
        EXPECT_EQ(a->objectName(), "TF_User_Add");
        type(a, "tname", "钱七");
        child<QCheckBox>(a, "cbCg")->setChecked(false);
        click(a, "btnOK");
        return a->result();
    });
    ui->onDialog([&](QDialog* m) {
        EXPECT_EQ(m->objectName(), "TF_User_Modi");
        EXPECT_EQ(child<QLineEdit>(m, "tname")->text(), "钱七");
        EXPECT_FALSE(child<QCheckBox>(m, "cbCg")->isChecked());
        click(m, "btnCancel");
        return m->result();
    });
    WindowRegistry::instance().show("TF_User2");
    // 钱七 lacks the purchase right, so the refill leaves it out and selects nothing.
    EXPECT_EQ(items(caller.comUser), (QStringList{"张三", "王五", AddHandlerItem}));
    EXPECT_EQ(caller.comUser.currentIndex(), -1);

    // An empty grid still refills, selecting nothing; a double click confirms.
    caller.comUser.clear();
    ui->onDialog([&](QDialog* d) {
        type(d, "tkey", "没有这个人");
        click(d, "btnOK");
        return d->result();
    });
    WindowRegistry::instance().show("TF_User2");
    EXPECT_EQ(caller.comUser.count(), 3);
    EXPECT_EQ(caller.comUser.currentIndex(), -1);
    ui->onDialog([&](QDialog* d) {
        auto* picker = qobject_cast<TF_User2*>(d);
        // The filter box keeps its text over the reopening; emptying it shows every employee.
        EXPECT_EQ(picker->searchBox()->text(), "没有这个人");
        EXPECT_EQ(picker->grid()->rowCount(), 0);
        type(d, "tkey", "");
        // Emptying the box shows the three seeded employees plus 钱七.
        EXPECT_EQ(picker->grid()->rowCount(), 4);
        picker->grid()->setCurrentRow(picker->query().locate("u_name", "张三"));
        // A double click confirms like F5.
        Q_EMIT picker->grid()->view()->doubleClicked(picker->grid()->view()->currentIndex());
        return d->result();
    });
    WindowRegistry::instance().show("TF_User2");
    EXPECT_EQ(caller.comUser.currentText(), "张三");
    // The picker's query is no longer active once the picker has closed.
    EXPECT_FALSE(F_DataModule->query("Q_User").isActive());
    EXPECT_EQ(ui->unexpected(), 0);
}
