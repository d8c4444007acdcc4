/*
 * Tests the TF_MasterList base through TestList, which builds a warehouse list over jxc_ckxx from
 * one MasterListSpec: grid columns and footer, quick and advanced search, buttons, popup menu,
 * delete rules, print and pick. The fixture adds four warehouses next to the existing 主仓库 100001,
 * stores one name in its normalised form, and gives 100002 a stock row so that the usage check
 * refuses it. The tests press buttons by object name, queue answers and dialog handlers on ui, and
 * then read what the grid shows, what was shown to the user and what is left in the table.
 */
#include "logic/core/handback.h"
#include "ui/blocks/masterlist.h"
#include "logic/core/textservice.h"
#include "windowtest.h"
#include "xlsxread.h"

#include <QMenu>
#include <QTest>
#include <QTemporaryDir>

namespace {

// A warehouse list configured like the lists that will stand on the base.
class TestList : public TF_MasterList {
public:
    // order lists the delete steps to run, where says whether quick search filters in memory or
    // queries the database, and ownDelete may change the delete spec before build.
    explicit TestList(const QList<DeleteStep>& order, SearchWhere where = SearchWhere::Memory,
                      const std::function<void(DeleteSpec&)>& ownDelete = {})
    {
        MasterListSpec s;
        s.className = "TF_TestList";
        s.caption = "仓库信息";
        s.queryName = "Q_Ckxx";
        s.statement = "select * from jxc_ckxx order by id";
        s.columns = {GridColumn::text("ck_name", "仓库名称"), GridColumn::text("ck_fzr", "负责人"),
                     GridColumn::text("ck_tele", "联系电话"), GridColumn::check("ck_default", "默认仓库")};
        s.footer = {FooterCell::captionCount("ck_name", "合计:")};
        s.quick.fields = {"ck_name", "ck_jm", "ck_fzr"};
        s.quick.sanitize = true;
        s.quick.label = "请输入仓库的相关信息进行查询：";
        s.quick.where = where;
        // Used when quick search runs in the database: the text goes through likeContains and is
        // bound twice, and escape '\\' keeps % and _ literal instead of wildcards.
        s.quick.statement = [](const QString& text) {
            const QString like = likeContains(text);
            return qMakePair(QString("select * from jxc_ckxx where ck_name like ? escape '\\' or "
                                     "ck_jm like ? escape '\\' order by id"),
                             SqlParams{like, like});
        };
        s.advanced.className = "TF_TestList_Search";
        s.advanced.caption = "仓库查找";
        // Each box names its line edit and label and lists the fields its text is matched against;
        // combine And requires every filled box to match.
        s.advanced.boxes = {{"tname", "仓库名称：", 32, {"ck_name", "ck_jm"}}, {"tfzr", "负责人：", 16, {"ck_fzr"}}};
        s.advanced.combine = GridFilter::Combine::And;
        s.advanced.where = SearchWhere::Memory;
        s.buttons = {ListButton::of(ListCommand::Add), ListButton::of(ListCommand::Modify),
                     ListButton::of(ListCommand::Delete), ListButton::of(ListCommand::Search),
                     ListButton::of(ListCommand::All), ListButton::of(ListCommand::Print),
                     ListButton::of(ListCommand::Export), ListButton::of(ListCommand::Confirm),
                     ListButton::of(ListCommand::Exit)};
        s.menu = {MenuEntry::of(ListCommand::Add, "增加(&T)", "btnRAdd"),
                  MenuEntry::of(ListCommand::Modify, "修改(&V)", "btnRModi"), MenuEntry::separator(),
                  MenuEntry::of(ListCommand::All, "全部(&Y)", "btnRAll")};
        // The steps run in the given order: Usage refuses a key found in jxc_kcsp.ck_sn, Seed
        // refuses 100001, and Confirm asks with confirmText.
        s.remove.order = order;
        s.remove.keyField = "ck_sn";
        s.remove.usage = {{"jxc_kcsp", "ck_sn", {}}};
        s.remove.usageMessage = "该仓库已经有商品库存，不能删除！";
        s.remove.seedMessage = "系统默认仓库不能删除！";
        s.remove.confirmText = "您确定要删除该仓库信息吗！";
        s.remove.table = "jxc_ckxx";
        s.remove.keyColumn = "ck_sn";
        s.print = {"ckxx", "仓库信息", "报表日期：",
                   {GridColumn::text("ck_name", "仓库名称"), GridColumn::text("ck_address", "地址")}};
        s.pick = {"warehouse", "ck_name"};
        // Applied last, just before build, so a test can add its own check and run to the spec.
        if (ownDelete)
            ownDelete(s.remove);
        build(s);
    }
    // Holds the row last passed to modifyRow; -1 means that it was not called.
    int modified = -1;

protected:
    // Records the row instead of opening an editor, so tests can see whether a double click or
    // Modify reached it.
    void modifyRow(int row) override { modified = row; }
};

class MasterListTest : public WindowTest {
protected:
    void SetUp() override
    {
        WindowTest::SetUp();
        // 100003 carries a % for the normalisation tests; 100004 "a_b库" and 100005 "axb库" show
        // whether "_" matches any character.
        const QList<QVariantList> rows = {
            {"100002", "东区仓库", "DQCK", "李明", "0755-1", "东路1号"},
            {"100003", "Sale 50%仓", "SALE50", "王芳", "0755-2", "西路"},
            {"100004", "a_b库", "ABK", "赵六", "", ""},
            {"100005", "axb库", "AXBK", "李四", "", ""},
        };
        for (const QVariantList& r : rows)
            db().execSql("insert into jxc_ckxx (ck_sn,ck_name,ck_jm,ck_fzr,ck_tele,ck_address) values (?,?,?,?,?,?)", r);
        // The stored name went through the normalisation, as every save does.
        db().execSql("update jxc_ckxx set ck_name=? where ck_sn='100003'", {sanitizeText("Sale 50%仓")});
        // Stock on 100002 makes the usage check refuse it.
        db().execSql("insert into jxc_kcsp (g_sn,ck_sn,kc_sl) values ('10000001','100002',5)");
    }

    // Reads the names of the rows the grid shows, in display order, so that filter results can be
    // compared.
    QStringList names(TestList& w)
    {
        QStringList out;
        for (int row : w.grid()->shownRows())
            out << w.grid()->value(row, "ck_name").toString();
        return out;
    }
};

} // namespace

TEST_F(MasterListTest, DeleteStepsRunInTheConfiguredOrder)
{
    struct Case {
        const char* name;
        QList<DeleteStep> order;
        QString code;
        QList<UiServices::Answer> answers;
        QStringList shown; // kind:text in order
        bool deleted;
    };
    const QString usage = "info:该仓库已经有商品库存，不能删除！";
    const QString seed = "info:系统默认仓库不能删除！";
    const QString ask = "question:您确定要删除该仓库信息吗！";
    using S = DeleteStep;
    using A = UiServices::Answer;
    // Each case gives the step order, the code to delete, the queued answers, the prompts expected
    // as kind:text in order, and whether the row goes.
    const QList<Case> cases = {
        {"usage first stops before asking", {S::Usage, S::Seed, S::Confirm}, "100002", {}, {usage}, false},
        {"seed code refused before asking", {S::Usage, S::Seed, S::Confirm}, "100001", {}, {seed}, false},
        {"confirm No keeps the row", {S::Usage, S::Seed, S::Confirm}, "100004", {A::No}, {ask}, false},
        {"confirm Yes deletes", {S::Usage, S::Seed, S::Confirm}, "100004", {A::Yes}, {ask}, true},
        {"confirm first, then usage", {S::Confirm, S::Usage, S::Seed}, "100002", {A::Yes}, {ask, usage}, false},
        {"confirm first, then seed", {S::Confirm, S::Usage, S::Seed}, "100001", {A::Yes}, {ask, seed}, false},
        {"confirm first, No stops at once", {S::Confirm, S::Usage, S::Seed}, "100002", {A::No}, {ask}, false},
        {"no seed step: the seed row goes", {S::Usage, S::Confirm}, "100001", {A::Yes}, {ask}, true},
    };
    for (const Case& c : cases) {
        // Rows 100001 and 100004 are put back before each case, since an earlier case may have
        // deleted them.
        db().execSql("delete from jxc_ckxx where ck_sn in ('100001','100004')");
        db().execSql("insert into jxc_ckxx (ck_sn,ck_name) values ('100001','主仓库'),('100004','a_b库')");
        TestList w(c.order);
        w.show();
        // Old prompts are cleared before the answers are queued, so shown holds only this case's
        // prompts.
        ui->clearShown();
        for (A a : c.answers)
            ui->answer(a);
        w.grid()->setCurrentRow(w.query().locate("ck_sn", c.code));
        click(&w, "btnDele");
        QStringList shown;
        for (const auto& s : ui->shown())
            shown << s.kind + ":" + s.text;
        EXPECT_EQ(shown, c.shown) << c.name;
        EXPECT_EQ(count("jxc_ckxx", "ck_sn=?", {c.code}), c.deleted ? 0 : 1) << c.name;
        if (c.deleted) {
            // After a delete the list is reopened, so the row can no longer be located.
            EXPECT_EQ(w.query().locate("ck_sn", c.code), -1) << c.name; // the list was reopened
        }
        w.hide();
    }
    EXPECT_EQ(ui->unexpected(), 0);
}

TEST_F(MasterListTest, OwnCheckRefusesAndARefusalWhileDeletingRollsBack)
{
    // The window's own check refuses 100002; the delete of 100004 writes, then finds a
    // refusal: what it wrote goes back.
    TestList w({DeleteStep::Check, DeleteStep::Confirm}, SearchWhere::Memory, [](DeleteSpec& d) {
        // The check runs before Confirm here, so 100002 is refused without any question.
        d.check = [](Database&, const QString& key) { return key == "100002" ? QString("不能删除这个仓库！") : QString(); };
        d.run = [](Database& db, const QString& key) {
            db.execSql("delete from jxc_ckxx where ck_sn=?", {key});
            // Returning a message after the delete has been written makes the whole delete roll
            // back, which is why 100004 is still counted.
            return key == "100004" ? QString("删除时发现它已被使用！") : QString();
        };
    });
    w.show();
    const struct {
        QString code;
        QStringList shown;
        bool deleted;
    } cases[] = {
        {"100002", {"info:不能删除这个仓库！"}, false},
        {"100004", {"question:您确定要删除该仓库信息吗！", "info:删除时发现它已被使用！"}, false},
        {"100005", {"question:您确定要删除该仓库信息吗！"}, true},
    };
    for (const auto& c : cases) {
        ui->clearShown();
        ui->answerYes();
        w.grid()->setCurrentRow(w.query().locate("ck_sn", c.code));
        click(&w, "btnDele");
        QStringList shown;
        for (const auto& s : ui->shown())
            shown << s.kind + ":" + s.text;
        EXPECT_EQ(shown, c.shown) << c.code.toStdString();
        EXPECT_EQ(count("jxc_ckxx", "ck_sn=?", {c.code}), c.deleted ? 0 : 1) << c.code.toStdString();
        // A row stays locatable in the list exactly when it was not deleted.
        EXPECT_EQ(w.query().locate("ck_sn", c.code) == -1, c.deleted) << c.code.toStdString();
    }
}

TEST_F(MasterListTest, QuickSearchInMemoryWithTypingFilterAndNormalisation)
{
    TestList w({});
    w.show();
    // Five rows: 主仓库 plus the four inserted; the footer counts them after its caption.
    EXPECT_EQ(w.grid()->rowCount(), 5);
    EXPECT_EQ(w.grid()->footerText("ck_name"), "合计:5");

    // Typing swallows ! " # $ % & ' ( ) * + , - . / ? @.
    QLineEdit* box = w.searchBox();
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->objectName(), "tkey");
    // Each sign is swallowed while typing, leaving only the letters.
    QTest::keyClicks(box, "a-b.c%'d?e@f/g(h)");
    EXPECT_EQ(box->text(), "abcdefgh");

    // A pasted % is normalised to the full-width form the stored names carry.
    box->setText("50%");
    QTest::keyClick(&w, Qt::Key_F2);
    EXPECT_EQ(names(w), QStringList{"Sale 50％仓"});
    EXPECT_EQ(w.grid()->footerText("ck_name"), "合计:1");

    // Case is ignored; the short code is searched although it is not shown.
    box->setText("dqck");
    click(&w, "btnQuery");
    EXPECT_EQ(names(w), QStringList{"东区仓库"});

    // "_" is a character, not a wildcard.
    box->setText("a_b");
    w.runQuickSearch();
    EXPECT_EQ(names(w), QStringList{"a_b库"});

    // "全部" empties the box and shows every row; so does the menu item.
    click(&w, "btnAll");
    EXPECT_TRUE(box->text().isEmpty());
    EXPECT_EQ(w.grid()->rowCount(), 5);
    box->setText("李");
    w.runQuickSearch();
    // 李 matches the persons in charge 李明 and 李四.
    EXPECT_EQ(w.grid()->rowCount(), 2);
    w.popupMenu()->findChild<QAction*>("btnRAll")->trigger();
    EXPECT_EQ(w.grid()->rowCount(), 5);
}

TEST_F(MasterListTest, QuickSearchInTheDatabaseBindsTheText)
{
    TestList w({}, SearchWhere::Database);
    w.show();
    QLineEdit* box = w.searchBox();
    // A quote-laden text matches nothing because it is bound as a value, and an empty text lists
    // all five rows in id order.
    for (const auto& [text, expected] : QList<QPair<QString, QStringList>>{
             {"a_b", {"a_b库"}},
             {"50%", {"Sale 50％仓"}},
             {"' or 1=1 --", {}},
             {"", {"主仓库", "东区仓库", "Sale 50％仓", "a_b库", "axb库"}},
         }) {
        box->setText(text);
        w.runQuickSearch();
        EXPECT_EQ(names(w), expected) << text.toStdString();
    }
    EXPECT_EQ(w.query().statement().count('?'), 2);
}

TEST_F(MasterListTest, AdvancedSearchAndOrAndAllEmpty)
{
    TestList w({});
    w.show();
    // The quick search narrows first, yet the advanced result below still includes axb库.
    w.searchBox()->setText("东");
    w.runQuickSearch();
    ui->onDialog([&](QDialog* d) {
        EXPECT_EQ(d->objectName(), "TF_TestList_Search");
        type(d, "tname", "库");
        type(d, "tfzr", "李");
        QTest::keyClick(d, Qt::Key_F5);
        return d->result();
    });
    click(&w, "btnSearch");
    // Both rows have 库 in the name and a 李 in charge.
    EXPECT_EQ(names(w), (QStringList{"东区仓库", "axb库"}));     // name AND person in charge

    // The boxes are emptied at opening; all empty shows every row and empties the quick box.
    ui->onDialog([&](QDialog* d) {
        EXPECT_TRUE(child<QLineEdit>(d, "tname")->text().isEmpty());
        click(d, "btnOK");
        return d->result();
    });
    click(&w, "btnSearch");
    EXPECT_EQ(w.grid()->rowCount(), 5);
    EXPECT_TRUE(w.searchBox()->text().isEmpty());
    EXPECT_EQ(ui->unexpected(), 0);
}

TEST_F(MasterListTest, PrintAndExportReceiveTheRowsAsShown)
{
    QTemporaryDir out;
    TestList w({});
    w.show();
    // Guards: nothing happens on an empty view.
    w.searchBox()->setText("没有");
    w.runQuickSearch();
    click(&w, "btnPrin");
    click(&w, "btnExport");
    click(&w, "btnModi");
    EXPECT_TRUE(ui->shown().isEmpty());
    EXPECT_EQ(w.modified, -1);

    // 路 appears only in addresses, which quick search does not cover.
    w.searchBox()->setText("路");   // no name has it: the address is not searched
    w.runQuickSearch();
    EXPECT_EQ(w.grid()->rowCount(), 0);
    w.searchBox()->setText("李");
    w.runQuickSearch();

    // printTable takes the print columns, name and address, over the two rows shown after the 李
    // search.
    const GridTable t = w.printTable();
    ASSERT_EQ(t.rowCount(), 2);
    EXPECT_EQ(t.columns.at(1).caption, "地址");
    EXPECT_EQ(t.texts.at(0), (QStringList{"东区仓库", "东路1号"}));
    EXPECT_EQ(t.texts.at(1), (QStringList{"axb库", ""}));
    ui->onDialog([](QDialog* d) {
        EXPECT_EQ(d->objectName(), "reportPreview");
        return int(QDialog::Accepted);
    });
    click(&w, "btnPrin");

    const QString file = out.filePath("ck.xlsx");
    // The queued file name answers the save dialog; the sheet holds the header and the two shown
    // rows.
    ui->chooseFile(file);
    click(&w, "btnExport");
    XlsxSheet sheet(file);
    ASSERT_TRUE(sheet.ok());
    EXPECT_EQ(sheet.rows(), 3);
    EXPECT_EQ(sheet.rowTexts(0), (QStringList{"仓库名称", "负责人", "联系电话", "默认仓库"}));
    EXPECT_EQ(sheet.text(2, 0), "axb库");
    EXPECT_EQ(ui->unexpected(), 0);
}

TEST_F(MasterListTest, ShowOpensHideClosesAndPickHandsBackByTag)
{
    TestList w({});
    QString received;
    QObject owner;
    // The target under tag "warehouse" for caller "kcdb" receives the ck_name of the picked row,
    // matching the pick spec.
    handback::setTarget("warehouse", "kcdb", &owner, {{}, [&](const QString& v) { received = v; }});
    w.show();
    EXPECT_TRUE(w.query().isActive());
    w.grid()->setCurrentRow(w.query().locate("ck_sn", "100003"));
    Q_EMIT w.grid()->view()->doubleClicked(w.grid()->view()->currentIndex());
    EXPECT_EQ(w.modified, w.query().locate("ck_sn", "100003")); // a double click modifies

    // No target is registered for this caller, so nothing is written, but the list still closes
    // together with its query.
    HandoffCaller = "khgl_add"; // no target under this tag: nothing written
    w.pickCurrent();
    EXPECT_TRUE(received.isEmpty());
    EXPECT_FALSE(w.query().isActive());     // closing the list closes its query

    // With the registered caller, OK hands back the normalised name and hides the list.
    HandoffCaller = "kcdb";
    w.show();
    w.grid()->setCurrentRow(w.query().locate("ck_sn", "100003"));
    click(&w, "btnOK");
    EXPECT_EQ(received, "Sale 50％仓");
    EXPECT_FALSE(w.isVisible());
}
