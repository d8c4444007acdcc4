/*
 * Drives the warehouse list window through scripted dialogs and checks what ends up in the
 * database: adding with validation, default and POS flag moves and monthly stock rows, deleting
 * behind a question and its refusals, quick and advanced searches, modify plus print preview, and
 * the main window's commands under role rights. Each test first queues dialog handlers with
 * ui->onDialog, then opens the window through WindowRegistry or a command. The handlers are used
 * in the order the dialogs open, so their order must match the order in which the code under test
 * opens dialogs. A final ui->unexpected() of 0 shows that no dialog opened without a queued
 * handler.
 */
#include "logic/core/appstate.h"
#include "logic/core/books.h"
#include "logic/core/pinyin.h"
#include "ui/shell/shellcommands.h"
#include "ui/masterdata/ckgl.h"
#include "logic/masterdata/masterwrites.h"
#include "windowtest.h"

#include <QCheckBox>
#include <QMenu>
#include <QTest>

namespace {

class WarehouseTest : public WindowTest {
protected:
    // Reads ck_name from the rows the grid currently shows, in display order, so assertions see
    // the effect of sorting and filtering rather than the whole query.
    QStringList names(TF_MasterList* list)
    {
        QStringList out;
        for (int row : list->grid()->shownRows())
            out << list->grid()->value(row, "ck_name").toString();
        return out;
    }
    // Writes a warehouse straight into jxc_ckxx, bypassing the dialogs and addWarehouse, so no
    // month row is made; the short code comes from getPinyinInitials and both flags start at 0.
    void addRaw(const QString& sn, const QString& name, const QString& fzr = {}, const QString& tele = {},
                const QString& address = {})
    {
        db().execSql("insert into jxc_ckxx (ck_sn,ck_name,ck_jm,ck_fzr,ck_tele,ck_address,ck_default,ck_pos) "
                     "values (?,?,?,?,?,?,0,0)",
                     {sn, name, getPinyinInitials(name), fzr, tele, address});
    }
    // The person in charge is padded with spaces to check trimming, and the note holds an ASCII
    // apostrophe to check that notes are stored unchanged.
    static void fill(QDialog* d, const QString& name, bool isDefault, bool isPos)
    {
        type(d, "tname", name);
        type(d, "tfzr", " 李明 ");
        type(d, "ttele", "0755-1234");
        type(d, "taddress", "东路1号");
        type(d, "tnote", "it's");
        child<QCheckBox>(d, "cbDefault")->setChecked(isDefault);
        child<QCheckBox>(d, "cbPos")->setChecked(isPos);
    }
};

} // namespace

TEST_F(WarehouseTest, AddWritesTheWarehouseItsMonthRowAndMovesOnlyTheFlagsAsked)
{
    // The month already has a snapshot, so the add path must append a row for each new warehouse
    // instead of building the month.
    ensureMonthlyStockSnapshot(db(), "2026-03");   // the month already has its rows
    // Gives the built-in warehouse the POS flag so the test can see it move away when the second
    // add ticks cbPos.
    db().execSql("update jxc_ckxx set ck_pos=-1 where ck_sn='100001'");
    ui->onDialog([&](QDialog* d) {
        auto* list = qobject_cast<TF_Ckgl*>(d);
        EXPECT_EQ(list->windowTitle(), "仓库管理");
        // The add dialog opens modally inside this click, so the handler at 135 runs before the
        // assertions below, and the second click is handled at 143.
        click(d, "btnAdd");
        EXPECT_EQ(names(list), (QStringList{"东区仓库", "主仓库"}));       // newest first
        EXPECT_EQ(list->grid()->currentValue("ck_sn").toString(), "100002");
        EXPECT_EQ(list->grid()->footerText("ck_name"), "合计:2");
        // A repeated name is accepted, because warehouse names have no duplicate check, which
        // gives three rows.
        click(d, "btnAdd");                                               // the same name again
        EXPECT_EQ(list->grid()->rowCount(), 3);
        return d->result();
    });
    ui->onDialog([&](QDialog* add) {
        EXPECT_EQ(add->windowTitle(), "增加仓库");
        click(add, "btnOk");
        EXPECT_EQ(ui->lastText("info"), "仓库名称必须填写！");
        // The name is padded to check trimming, and F5 saves through the dialog's save key.
        fill(add, "  东区仓库 ", true, false);
        QTest::keyClick(add, Qt::Key_F5);
        return add->result();
    });
    ui->onDialog([&](QDialog* add) {
        // Opened empty again.
        EXPECT_TRUE(child<QLineEdit>(add, "tname")->text().isEmpty());
        EXPECT_FALSE(child<QCheckBox>(add, "cbDefault")->isChecked());
        fill(add, "东区仓库", false, true);
        click(add, "btnOk");
        return add->result();
    });
    WindowRegistry::instance().show("TF_Ckgl");
    EXPECT_EQ(ui->unexpected(), 0);

    // 100002 is the first code after the built-in 100001.
    const auto rows = db().selectRows("select * from jxc_ckxx where ck_sn='100002'");
    ASSERT_EQ(rows.size(), 1);
    EXPECT_EQ(rows[0]["ck_name"].toString(), "东区仓库");
    // The short code is the pinyin initials of the trimmed name.
    EXPECT_EQ(rows[0]["ck_jm"].toString(), "DQCK");
    EXPECT_EQ(rows[0]["ck_fzr"].toString(), "李明");
    EXPECT_EQ(rows[0]["ck_note"].toString(), "it's");               // not normalised
    // "默认仓库" moved to the first new one; "默认POS仓库" to the second, independently.
    EXPECT_EQ(scalar("select group_concat(ck_sn) from jxc_ckxx where ck_default<>0"), "100002");
    EXPECT_EQ(scalar("select group_concat(ck_sn) from jxc_ckxx where ck_pos<>0"), "100003");
    // Each new warehouse has its own row of this month, every total 0.
    EXPECT_EQ(count("jxc_kcjs", "js_rq='2026-03'"), 3);
    EXPECT_EQ(count("jxc_kcjs", "js_rq='2026-03' and ck_sn='100003' and js_sl=0 and js_zje=0 and js_xssl=0 and "
                                "js_xsje=0 and js_cgsl=0 and js_cgje=0 and js_xslr=0 and js_xscb=0"),
              1);
}

TEST_F(WarehouseTest, MonthRowsForANewWarehouseInEveryStateOfTheMonth)
{
    // Quantity 3 at cost price 2 for the built-in warehouse; its snapshot row should therefore
    // hold js_sl 3 and js_zje 6 = 3 × 2.
    db().execSql("insert into jxc_kcsp (g_sn,ck_sn,kc_sl,kc_cbj) values ('10000001','100001',3,2)");
    // A month without rows: the rows of every warehouse are made, the stock snapshot included.
    WarehouseInput in;
    in.name = "西区仓库";
    EXPECT_EQ(addWarehouse(db(), in), "100002");
    EXPECT_EQ(scalar("select group_concat(ck_sn||':'||js_sl||':'||js_zje) from "
                     "(select * from jxc_kcjs where js_rq='2026-03' order by ck_sn)"),
              "100001:3.0:6.0,100002:0.0:0.0");
    // A code that a deleted warehouse had keeps its one month row (no second row).
    db().execSql("delete from jxc_ckxx where ck_sn='100002'");
    // Once 100002 is deleted the next add gets the same code again, and the month row it left
    // behind is reused rather than doubled.
    EXPECT_EQ(addWarehouse(db(), in), "100002");
    EXPECT_EQ(count("jxc_kcjs", "js_rq='2026-03' and ck_sn='100002'"), 1);
    // A failing month row takes the warehouse with it.
    db().execSql("create trigger no_rows before insert on jxc_kcjs begin select raise(abort,'refused'); end");
    EXPECT_THROW(addWarehouse(db(), in), DbError);
    EXPECT_EQ(count("jxc_ckxx", "ck_sn='100003'"), 0);
}

TEST_F(WarehouseTest, DeleteAsksFirstThenRefusesStockAndTheBuiltInWarehouse)
{
    // 100002 gets a stock row at quantity 0 and 100003 only a month row; only the stock row blocks
    // deletion.
    addRaw("100002", "东区仓库");
    addRaw("100003", "空仓库");
    db().execSql("insert into jxc_kcsp (g_sn,ck_sn,kc_sl) values ('10000001','100002',0)");
    db().execSql("insert into jxc_kcjs (js_rq,ck_sn) values ('2026-03','100003')");
    using A = UiServices::Answer;
    struct Case {
        QString code;
        A answer;
        QString refusal;   // '' when none follows the question
        bool deleted;
    };
    // Cases run in order on the same list, so the last case deletes 100003 only after the No
    // answer has left it in place.
    const QList<Case> cases = {
        {"100002", A::Yes, "该仓库中有商品，不能删除！", false},   // stock rows, even at quantity 0
        {"100001", A::Yes, "该该仓库为系统内置仓库，不能删除！", false},
        {"100003", A::No, "", false},
        {"100003", A::Yes, "", true},
    };
    ui->onDialog([&](QDialog* d) {
        auto* list = qobject_cast<TF_Ckgl*>(d);
        for (const Case& c : cases) {
            SCOPED_TRACE(c.code.toStdString());
            // Clearing the record makes shown().at(0) the question for this case alone.
            ui->clearShown();
            ui->answer(c.answer);
            list->grid()->setCurrentRow(list->query().locate("ck_sn", c.code));
            click(d, "btnDele");
            // The question always comes first; the refusal in "info" appears only after a Yes.
            if (ui->shown().isEmpty()) {
                ADD_FAILURE() << "nothing asked";
                continue;
            }
            EXPECT_EQ(ui->shown().at(0).kind, "question");
            EXPECT_EQ(ui->shown().at(0).text, "您确定要删除该仓库信息吗！");
            EXPECT_EQ(ui->shown().at(0).title, "信息提醒");
            EXPECT_EQ(ui->lastText("info"), c.refusal);
            EXPECT_EQ(count("jxc_ckxx", "ck_sn=?", {c.code}), c.deleted ? 0 : 1);
        }
        // The built-in warehouse and 100002 remain after the one successful delete.
        EXPECT_EQ(list->grid()->rowCount(), 2);
        return int(QDialog::Rejected);
    });
    WindowRegistry::instance().show("TF_Ckgl");
    EXPECT_EQ(count("jxc_kcjs", "ck_sn='100003'"), 1);   // its month rows stay
    EXPECT_EQ(ui->unexpected(), 0);
}

TEST_F(WarehouseTest, QuickAndAdvancedSearchesRequeryTheDatabase)
{
    addRaw("100002", "东区仓库", "李明", "0755-1", "东路1号");
    addRaw("100003", "西区仓库", "王芳", "0755-2", "西路");
    addRaw("100004", "it's仓", "赵六", "", "");             // stored as typed, as the dialogs do
    // This name holds the curly quote that a typed apostrophe is normalised to, so a search for
    // "'" must match both it and the raw apostrophe of 100004.
    addRaw("100005", "O‘Neil仓", "", "", "");               // stored normalised
    ui->onDialog([&](QDialog* d) {
        auto* list = qobject_cast<TF_Ckgl*>(d);
        type(d, "tkey", "李明");                               // the person in charge
        // F2 runs the quick search, which matches one box against code, name, short code, person
        // in charge, phone and address.
        QTest::keyClick(d, Qt::Key_F2);
        EXPECT_EQ(names(list), QStringList{"东区仓库"});
        // The key is bound as a parameter, not pasted into the SQL.
        EXPECT_TRUE(list->query().statement().contains("ck_fzr like ?"));
        type(d, "tkey", "xqck");                               // the short code, any case
        click(d, "btnSearch2");
        EXPECT_EQ(names(list), QStringList{"西区仓库"});
        type(d, "tkey", "'");                                  // found as typed and as normalised
        list->runQuickSearch();
        EXPECT_EQ(names(list), (QStringList{"O‘Neil仓", "it's仓"}));
        type(d, "tkey", "0755-1");
        list->runQuickSearch();
        EXPECT_EQ(names(list), QStringList{"东区仓库"});
        type(d, "tkey", "西路");                               // the address
        list->runQuickSearch();
        EXPECT_EQ(names(list), QStringList{"西区仓库"});

        // Opens the advanced search dialog handled at 270: name containing "区" and phone "0755-2"
        // together leave only one warehouse.
        click(d, "btnSearch");                                 // advanced: AND of the boxes
        EXPECT_EQ(names(list), QStringList{"西区仓库"});
        EXPECT_TRUE(list->searchBox()->text().isEmpty());      // the quick box was emptied
        // Reopening shows the boxes kept their text; at 281 the phone is cleared and a person in
        // charge is typed instead.
        click(d, "btnSearch");                                 // the boxes kept their text
        EXPECT_EQ(names(list), (QStringList{"东区仓库"}));
        // "全部(&Y)" empties the box and shows every warehouse, newest first.
        list->popupMenu()->findChild<QAction*>("btnRAll")->trigger();
        EXPECT_EQ(names(list), (QStringList{"O‘Neil仓", "it's仓", "西区仓库", "东区仓库", "主仓库"}));
        return int(QDialog::Rejected);
    });
    ui->onDialog([&](QDialog* s) {
        EXPECT_EQ(s->objectName(), "TF_Ckgl_Search");
        EXPECT_EQ(child(s, "btnOK")->text(), "查询(F5)");
        EXPECT_EQ(child(s, "btnCancel")->text(), "退出(Esc)");
        type(s, "tname", "区");
        type(s, "ttele", "0755-2");
        QTest::keyClick(s, Qt::Key_F5);
        return s->result();
    });
    ui->onDialog([&](QDialog* s) {
        EXPECT_EQ(child<QLineEdit>(s, "tname")->text(), "区");
        type(s, "ttele", "");
        type(s, "tfzr", "李");
        click(s, "btnOK");
        return s->result();
    });
    WindowRegistry::instance().show("TF_Ckgl");
    EXPECT_EQ(ui->unexpected(), 0);
    // The list's query is closed once the window is closed.
    EXPECT_FALSE(F_DataModule->query("Q_Ckxx").isActive());
}

TEST_F(WarehouseTest, ModifyEditsTheFocusedWarehouseAndPrintTakesTheShownRows)
{
    addRaw("100002", "东区仓库", "李明");
    // A POS flag on 100002 lets the modify form be checked for a ticked cbPos.
    db().execSql("update jxc_ckxx set ck_pos=-1 where ck_sn='100002'");
    ui->onDialog([&](QDialog* d) {
        auto* list = qobject_cast<TF_Ckgl*>(d);
        list->grid()->setCurrentRow(list->query().locate("ck_sn", "100002"));
        // A double click opens the modify dialog handled at 307; the new name is already visible
        // when the signal returns.
        Q_EMIT list->grid()->view()->doubleClicked(list->grid()->view()->currentIndex());
        EXPECT_EQ(list->grid()->currentValue("ck_name").toString(), "南区仓库");
        // The print table takes the rows the grid shows, here 2, with 5 columns.
        const GridTable t = list->printTable();
        EXPECT_EQ(t.columns.size(), 5);
        EXPECT_EQ(t.columns.at(3).caption, "仓库地址");
        EXPECT_EQ(t.rowCount(), 2);
        click(d, "btnPrin");
        return int(QDialog::Rejected);
    });
    ui->onDialog([&](QDialog* m) {
        EXPECT_EQ(m->windowTitle(), "修改仓库");
        EXPECT_EQ(child<QLineEdit>(m, "tname")->text(), "东区仓库");
        EXPECT_EQ(child<QLineEdit>(m, "tfzr")->text(), "李明");
        EXPECT_TRUE(child<QCheckBox>(m, "cbPos")->isChecked());
        type(m, "tname", "");
        click(m, "btnOk");
        EXPECT_EQ(ui->lastText("info"), "仓库名称必须填写！");
        type(m, "tname", " 南区仓库 ");
        child<QCheckBox>(m, "cbDefault")->setChecked(true);
        click(m, "btnOk");
        return m->result();
    });
    ui->onDialog([](QDialog* p) {
        EXPECT_EQ(p->objectName(), "reportPreview");
        return int(QDialog::Accepted);
    });
    WindowRegistry::instance().show("TF_Ckgl");
    EXPECT_EQ(ui->unexpected(), 0);
    // Ticked flags are stored as -1, the name is trimmed and the short code is derived again from
    // the new name.
    EXPECT_EQ(scalar("select ck_name||'/'||ck_jm||'/'||ck_default||'/'||ck_pos from jxc_ckxx where ck_sn='100002'"),
              "南区仓库/NQCK/-1/-1");
    // Ticking cbDefault on 100002 clears the flag on the built-in warehouse.
    EXPECT_EQ(scalar("select ck_default from jxc_ckxx where ck_sn='100001'"), "0");
    EXPECT_EQ(count("jxc_kcjs"), 0);   // a modify touches no month row
}

TEST_F(WarehouseTest, TheMainWindowsCommandsOpenTheWarehouseAndEmployeeLists)
{
    // The administrator role makes both commands available before the rights are taken away below.
    CurrentRoleSn = AdministratorRoleSn;
    for (const auto& [command, window] : {std::pair{Command::Warehouses, QString("TF_Ckgl")},
                                          std::pair{Command::Employees, QString("TF_User")}}) {
        EXPECT_TRUE(isCommandAvailable(command));
        // The init-capture copies the structured binding, which a lambda cannot capture directly
        // before C++20.
        ui->onDialog([&, window = window](QDialog* d) {
            EXPECT_EQ(d->objectName(), window);
            return int(QDialog::Rejected);
        });
        // openCommand returns the window's dialog result, here the Rejected given by the handler.
        EXPECT_EQ(openCommand(command), QDialog::Rejected);
    }
    // Without the right (positions 4 and 5 of qtcz) the list is refused.
    db().execSql("update jxc_role set qtcz='1110011111111111' where r_sn=?", {CurrentRoleSn});
    // A refused command returns -1, opens no window and leaves only an info message.
    EXPECT_EQ(openCommand(Command::Warehouses), -1);
    EXPECT_EQ(openCommand(Command::Employees), -1);
    EXPECT_EQ(ui->texts("info"), (QStringList{"您没有权限进行仓库设置！", "您没有权限进行员工设置！"}));
    EXPECT_EQ(ui->unexpected(), 0);
}
