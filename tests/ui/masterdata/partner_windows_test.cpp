/*
 * Drives the customer and supplier windows through their dialogs against a seeded database, then
 * checks what they store and show. Each test queues handlers with ui->onDialog before the call
 * that opens the dialogs. A handler fills boxes, presses keys or buttons and returns the dialog's
 * result. Nested dialogs, such as a list opening its add dialog and that dialog opening the type
 * and zone pickers, use up the handlers in the order they open. The fixture adds four customers
 * and two suppliers beside the partner each table already holds, so the lists start at five
 * customers and three suppliers. Most tests end by checking that no dialog or message went
 * unhandled.
 */
#include "ui/widgets/moneyedit.h"
#include "logic/core/lookups.h"
#include "ui/shell/shellcommands.h"
#include "logic/core/textservice.h"
#include "ui/masterdata/ghsgl.h"
#include "ui/masterdata/khgl.h"
#include "ui/masterdata/zone.h"
#include "windowtest.h"
#include "xlsxread.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

namespace {

class PartnerWindowsTest : public WindowTest {
protected:
    // Runs the base setup first so db() is ready, then inserts the partners every test relies on.
    // Because the codes 100002 onward follow the seed partner, the next added customer gets 100006
    // and the next supplier 100004.
    void SetUp() override
    {
        WindowTest::SetUp();
        // Customers: one stored by a dialog (normalised), one imported as typed, one forbidden.
        const QList<QVariantList> customers = {
            {"100002", "华强电子", "HQDZ", "张三", "0755-8888", "深圳.福田", 0},
            {"100003", sanitizeTextKeepOperators("Sony (中国)"), "SONYZG", "", "", "", 0},
            {"100004", "O'Neil音像", "ONEILYX", "", "", "", 0},
            {"100005", sanitizeTextKeepOperators("A.B店"), "ABD", "李四", "021-1", "", -1},
        };
        // Each row binds kh_sn through kh_forbid in order, while kh_default, kh_lwje and kh_pl are
        // fixed at 0. A kh_forbid of -1 makes 100005 forbidden, yet the customer list still shows
        // it.
        for (const QVariantList& r : customers)
            db().execSql("insert into jxc_khxx (kh_sn,kh_name,kh_jm,kh_lxr,kh_tele,kh_address,kh_forbid,kh_default,"
                         "kh_lwje,kh_pl) values (?,?,?,?,?,?,?,0,0,0)",
                         r);
        const QList<QVariantList> suppliers = {
            {"100002", "华强电子", "HQDZ", 0, -40},
            {"100003", "禁用供货商", "JYGHS", -1, 0},
        };
        // Only five values bind: code, name, short code, forbid flag and ghs_lwje. So 华强电子 starts
        // with ghs_lwje -40 and ghs_lwje2 0, and 禁用供货商 starts forbidden.
        for (const QVariantList& r : suppliers)
            db().execSql("insert into jxc_ghsxx (ghs_sn,ghs_name,ghs_jm,ghs_forbid,ghs_lwje,ghs_lwje2,ghs_default,"
                         "ghs_pl) values (?,?,?,?,?,0,0,0)",
                         r);
    }

    // Casts a shown dialog to the window class a test expects. On a mismatch it records a failure
    // naming the dialog and returns null.
    template <class T>
    static T* as(QDialog* d)
    {
        auto* w = qobject_cast<T*>(d);
        EXPECT_NE(w, nullptr) << d->objectName().toStdString();
        return w;
    }
    // Collects a field's values over the rows the grid currently shows, in display order, so a
    // filter's effect can be compared as a plain list.
    static QStringList shownNames(TF_MasterList* list, const QString& field)
    {
        QStringList out;
        for (int row : list->grid()->shownRows())
            out << list->grid()->value(row, field).toString();
        return out;
    }
    // The same collection for a bare grid, as the copy dialogs expose it without a list around it.
    static QStringList shownNames(TFGrid* grid, const QString& field)
    {
        QStringList out;
        for (int row : grid->shownRows())
            out << grid->value(row, field).toString();
        return out;
    }
    // Moves the grid to the row whose codeField holds code, found through the list's query; locate
    // gives a negative row when nothing matches.
    static void select(TF_MasterList* list, const QString& codeField, const QString& code)
    {
        list->grid()->setCurrentRow(list->query().locate(codeField, code));
    }
    // Reads one value through scalar and turns it into Money, so amounts compare as Money rather
    // than as database text.
    Money money(const QString& sql, const SqlParams& params = {}) { return Money::fromVariant(scalar(sql, params)); }
};

} // namespace

TEST_F(PartnerWindowsTest, CustomerAddFromTheListTakesTypeZoneAndOpeningReceivable)
{
    // Set before the add, so the change to "xs9" checked at the end can only come from the
    // customer add.
    HandoffDocKind = "xs";
    // This first handler serves the list itself. Pressing btn_Add runs the whole add, nested
    // pickers included, before the click returns, so the footer and current row already reflect
    // the stored customer.
    ui->onDialog([&](QDialog* d) {
        auto* list = as<TF_Khgl>(d);
        EXPECT_EQ(d->windowTitle(), "客户信息");
        EXPECT_EQ(list->grid()->rowCount(), 5);   // the forbidden customer too
        EXPECT_EQ(list->grid()->footerText("kh_name"), "合计：5");
        click(d, "btn_Add");
        EXPECT_EQ(list->grid()->footerText("kh_name"), "合计：6");
        // The list stands on the new row, and the typed 影音.城 comes back with its dot turned into
        // 。.
        EXPECT_EQ(list->grid()->currentValue("kh_name").toString(), "影音。城");
        return int(QDialog::Rejected);
    });
    ui->onDialog([&](QDialog* add) {
        EXPECT_EQ(add->windowTitle(), "增加客户");
        EXPECT_EQ(child<QComboBox>(add, "comType")->currentText(), "");
        EXPECT_EQ(child<QLineEdit>(add, "tlwje")->text(), "￥0.00");
        // OK with an empty name is refused with a message.
        click(add, "btnOK");
        EXPECT_EQ(ui->lastText("info"), "客户名称必须填写！");
        type(add, "tname", "普通客户");
        // F5 acts like OK. A name that already exists (the seed customer) is refused and the
        // dialog stays open.
        QTest::keyClick(add, Qt::Key_F5);
        EXPECT_EQ(ui->lastText("info"), "客户已经存在！");
        EXPECT_TRUE(add->isVisible());

        type(add, "tname", "影音.城");
        // Each picker button opens its own dialog, served by the next two handlers. The chosen
        // rows fill the combo boxes and leave the typed name as it was.
        click(add, "btnType");
        click(add, "btnZone");
        EXPECT_EQ(child<QComboBox>(add, "comType")->currentText(), "A级客户");
        EXPECT_EQ(child<QComboBox>(add, "comZone")->currentText(), "其他区域");
        EXPECT_EQ(child<QLineEdit>(add, "tname")->text(), "影音.城");   // typed values stay
        // HandoffCaller reads khgl_add only inside the type picker; both pickers have closed by
        // now and it is empty again.
        EXPECT_TRUE(HandoffCaller.isEmpty());
        type(add, "tlwje", "250");
        // The spaces around the note are trimmed on save, as the stored kh_note shows.
        child<QPlainTextEdit>(add, "tnote")->setPlainText(" 老客户 ");
        child<QCheckBox>(add, "cbDefault")->setChecked(true);
        QTest::keyClick(add, Qt::Key_F5);
        return add->result();
    });
    ui->onDialog([](QDialog* t) {
        EXPECT_EQ(t->objectName(), "TF_Khgl_Type");
        EXPECT_EQ(HandoffCaller, "khgl_add");
        // Leaving the picker keeps its current row as the choice, here the first type.
        click(t, "btnExit");   // the first type is current
        return t->result();
    });
    ui->onDialog([&](QDialog* z) {
        EXPECT_EQ(z->objectName(), "TF_Zone");
        auto* zone = as<TF_Zone>(z);
        // The zone picker is moved to 其他区域 before leaving, so that zone becomes the choice.
        zone->grid()->setCurrentRow(zone->query().locate("z_name", "其他区域"));
        click(z, "btnExit");
        return z->result();
    });
    // Opens the list modally; every queued handler above runs inside this call.
    WindowRegistry::instance().show("TF_Khgl");
    EXPECT_EQ(ui->unexpected(), 0);

    // The new customer takes the next code after the fixture's 100005.
    const auto rows = db().selectRows("select * from jxc_khxx where kh_sn='100006'");
    ASSERT_EQ(rows.size(), 1);
    EXPECT_EQ(rows[0]["kh_name"].toString(), "影音。城");
    EXPECT_EQ(rows[0]["kt_name"].toString(), "A级客户");
    EXPECT_EQ(rows[0]["z_name"].toString(), "其他区域");
    EXPECT_EQ(rows[0]["kh_note"].toString(), "老客户");
    // An opening receivable of 250 stays in kh_lwje and is also written as one 期初应收 row in
    // jxc_khfk with the sign turned: kf_fkje -250, kf_je 0.
    EXPECT_EQ(Money::fromVariant(rows[0]["kh_lwje"]), Money(250));
    // Ticking cbDefault leaves exactly one default customer in the whole table.
    EXPECT_EQ(count("jxc_khxx", "kh_default<>0"), 1);
    EXPECT_EQ(count("jxc_khfk", "kh_sn='100006' and kf_fkfs='期初应收' and kf_fkje=-250 and kf_je=0"), 1);
    EXPECT_EQ(HandoffDocKind, "xs9");
    EXPECT_FALSE(F_DataModule->query("Q_Khxx").isActive());   // the list closed its query
}

TEST_F(PartnerWindowsTest, SupplierAddAndModifyFollowTheLockRule)
{
    // The add from a document's supplier panel (F8), while the panel shows its query.
    openSuppliers();
    // The supplier add must leave this value exactly as it finds it.
    HandoffDocKind = "cg";
    ui->onDialog([&](QDialog* add) {
        EXPECT_EQ(add->windowTitle(), "添加供货商");
        type(add, "tname", "新供货商");
        // A typed opening of -12.5 is stored three ways below: ghs_lwje 12.5, ghs_lwje2 -12.5 and
        // a 期初应付 row of 12.5.
        type(add, "tlwje", "-12.5");
        // Puts 300 characters into the note; the payment row keeps only the first 255.
        child<QPlainTextEdit>(add, "tnote")->setPlainText(QString("长").repeated(300));
        click(add, "btnOK");
        return add->result();
    });
    // Returns the code of the stored supplier, 100004, the next after the fixture's 100003.
    const QString code = showPartnerAdd(PartnerKind::Supplier);
    EXPECT_EQ(code, "100004");
    EXPECT_EQ(HandoffDocKind, "cg");   // the supplier add leaves it alone
    SharedQuery& q = F_DataModule->query("Q_Ghsxx");
    EXPECT_TRUE(q.isActive());
    EXPECT_GE(q.locate("ghs_sn", code), 0);   // the open query shows the new supplier
    EXPECT_EQ(money("select ghs_lwje from jxc_ghsxx where ghs_sn=?", {code}), Money::parse("12.5").value());
    EXPECT_EQ(money("select ghs_lwje2 from jxc_ghsxx where ghs_sn=?", {code}), Money::parse("-12.5").value());
    EXPECT_EQ(scalar("select gf_fkfs||'/'||gf_fkje from jxc_ghsfk where ghs_sn=?", {code}), "期初应付/12.5");
    EXPECT_EQ(scalar("select length(gf_note) from jxc_ghsfk where ghs_sn=?", {code}), "255");   // the box's limit

    // F9 on that supplier: its opening row locks the name and the amount; the displayed
    // payable is re-derived when the dialog opens.
    db().execSql("update jxc_ghsxx set ghs_lwje=ghs_lwje-100 where ghs_sn=?", {code});
    // The update moved ghs_lwje from 12.5 to -87.5, and the dialog shows 87.5, the stored value
    // with its sign turned. The jxc_ghsfk row written by the add is what locks the name and
    // amount, so only the contact can change.
    ui->onDialog([&](QDialog* modi) {
        EXPECT_EQ(modi->windowTitle(), "修改供货商");
        EXPECT_TRUE(as<TF_PartnerEdit>(modi)->openingLocked());
        EXPECT_FALSE(child<QLineEdit>(modi, "tname")->isEnabled());
        EXPECT_FALSE(child<QLineEdit>(modi, "tlwje")->isEnabled());
        EXPECT_EQ(as<TF_PartnerEdit>(modi)->findChild<MoneyEdit*>("tlwje")->value(),
                  Money::parse("87.5").value());
        // 赵.六 is stored as 赵。六, the same dot rule as for names.
        type(modi, "tlxr", "赵.六");
        QTest::keyClick(modi, Qt::Key_F5);
        return modi->result();
    });
    // The locked save keeps ghs_lwje at -87.5 and adds no second opening row.
    EXPECT_EQ(showPartnerModify(PartnerKind::Supplier, code), code);
    EXPECT_EQ(scalar("select ghs_name||'/'||ghs_lxr from jxc_ghsxx where ghs_sn=?", {code}), "新供货商/赵。六");
    EXPECT_EQ(money("select ghs_lwje from jxc_ghsxx where ghs_sn=?", {code}), Money::parse("-87.5").value());
    EXPECT_EQ(count("jxc_ghsfk", "ghs_sn=?", {code}), 1);

    // A supplier with no business: name and amount open; the opening row is written.
    ui->onDialog([&](QDialog* modi) {
        // 100002 has no jxc_ghsfk row yet, so its name and amount are open.
        EXPECT_TRUE(child<QLineEdit>(modi, "tname")->isEnabled());
        EXPECT_EQ(child<QLineEdit>(modi, "tname")->text(), "华强电子");
        // The fixture never set its type, so the combo shows empty.
        EXPECT_EQ(child<QComboBox>(modi, "comType")->currentText(), "");
        // Typing 40 sets ghs_lwje2 to 40 and writes a 期初应付 row of -40, the same sign turn as in
        // the add.
        type(modi, "tlwje", "40");
        // An emptied name is refused before anything is written.
        type(modi, "tname", "");
        click(modi, "btnOK");
        EXPECT_EQ(ui->lastText("info"), "供货商名称必须填写！");
        type(modi, "tname", "华强电子(深圳)");
        click(modi, "btnOK");
        return modi->result();
    });
    EXPECT_EQ(showPartnerModify(PartnerKind::Supplier, "100002"), "100002");
    EXPECT_EQ(scalar("select ghs_name from jxc_ghsxx where ghs_sn='100002'"), "华强电子(深圳)");
    EXPECT_EQ(money("select ghs_lwje2 from jxc_ghsxx where ghs_sn='100002'"), Money(40));
    EXPECT_EQ(count("jxc_ghsfk", "ghs_sn='100002' and gf_fkfs='期初应付' and gf_fkje=-40"), 1);

    // No partner under the code: nothing is shown.
    EXPECT_EQ(showPartnerModify(PartnerKind::Supplier, "999999"), "");
    // An empty code finds no partner either, and for customers too.
    EXPECT_EQ(showPartnerModify(PartnerKind::Customer, ""), "");
    EXPECT_EQ(ui->unexpected(), 0);
}

TEST_F(PartnerWindowsTest, CustomerModifyFromTheListKeepsTillOnlyCustomersOpen)
{
    // 100002 gets a till sale and 100004 gets a sales return. Only the return counts as business
    // that locks name and amount.
    db().execSql("insert into jxc_posxsd (gl_djh,kh_sn) values ('XS1','100002')");
    db().execSql("insert into jxc_xsthd (gl_djh,kh_sn) values ('XT1','100004')");
    auto* list = WindowRegistry::instance().get<TF_Khgl>("TF_Khgl");
    list->show();
    struct Case {
        QString code;
        bool locked;
    };
    for (const Case& c : {Case{"100002", false}, Case{"100004", true}}) {
        select(list, "kh_sn", c.code);
        ui->onDialog([&](QDialog* modi) {
            EXPECT_EQ(modi->windowTitle(), "修改客户");
            EXPECT_EQ(child<QLineEdit>(modi, "tname")->isEnabled(), !c.locked);
            EXPECT_EQ(child<QLineEdit>(modi, "tlwje")->isEnabled(), !c.locked);
            // For the locked customer the typed 66 is not saved, so kh_lwje stays zero.
            type(modi, "tlwje", "66");
            child<QPlainTextEdit>(modi, "tnote")->setPlainText("改过.");
            QTest::keyClick(modi, Qt::Key_F5);
            return modi->result();
        });
        // Double-clicking the current row opens the modify dialog for it.
        Q_EMIT list->grid()->view()->doubleClicked(list->grid()->view()->currentIndex());
        // After the save the list is refreshed and returns to the edited row.
        EXPECT_EQ(list->grid()->currentValue("kh_sn").toString(), c.code);   // the list stands on it again
        EXPECT_EQ(list->grid()->currentValue("kh_note").toString(), "改过。");
        EXPECT_EQ(Money::fromVariant(list->grid()->currentValue("kh_lwje")), c.locked ? Money() : Money(66));
    }
    list->hide();
    EXPECT_EQ(ui->unexpected(), 0);
}

TEST_F(PartnerWindowsTest, QuickSearchFindsAPartnerWhicheverFormItsTextsHold)
{
    auto* list = WindowRegistry::instance().get<TF_Khgl>("TF_Khgl");
    list->show();
    struct Case {
        QString typed;
        QStringList names;
    };
    // Names inserted through sanitizeTextKeepOperators are computed the same way here, so the
    // expectations match whatever form that function gives.
    const QString sony = sanitizeTextKeepOperators("Sony (中国)");
    const QString ab = sanitizeTextKeepOperators("A.B店");
    // The empty text shows every row in list order, the forbidden customer included. Matching
    // ignores surrounding spaces and letter case and looks at name, phone, short code, code and
    // address.
    const QList<Case> cases = {
        {"", {"普通客户", "华强电子", sony, "O'Neil音像", ab}},
        {"  华强 ", {"华强电子"}},
        {"sony", {sony}},
        {"(中国)", {sony}},          // kept as typed by the dialogs
        {"O'Neil", {"O'Neil音像"}},  // imported as typed
        {"A.B", {ab}},               // stored normalised
        {"0755-8888", {"华强电子"}},  // phone
        {"hqdz", {"华强电子"}},       // short code
        {"100004", {"O'Neil音像"}},   // code
        {"福田", {"华强电子"}},       // address
        {"没有这个", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed.toStdString());
        // setText bypasses the box's key filter, so cases can hold signs that typing would drop.
        list->searchBox()->setText(c.typed);
        // F2 runs the quick search on the box's text.
        QTest::keyClick(list, Qt::Key_F2);
        EXPECT_EQ(shownNames(list, "kh_name"), c.names);
    }
    // Typed signs are swallowed by the box; "全部" empties it.
    list->searchBox()->clear();
    QTest::keyClicks(list->searchBox(), "-.");
    EXPECT_EQ(list->searchBox()->text(), "");
    list->searchBox()->setText("华强");
    // btnSearch2 runs the same search from a button.
    click(list, "btnSearch2");
    EXPECT_EQ(list->grid()->rowCount(), 1);
    // The popup's btnRAll action shows every row again and empties the box.
    list->popupMenu()->findChild<QAction*>("btnRAll")->trigger();
    EXPECT_EQ(list->grid()->rowCount(), 5);
    EXPECT_TRUE(list->searchBox()->text().isEmpty());
    list->hide();
}

TEST_F(PartnerWindowsTest, AdvancedSearchCombinesTheFilledBoxes)
{
    auto* list = WindowRegistry::instance().get<TF_Khgl>("TF_Khgl");
    list->show();
    struct Case {
        QStringList boxes;   // name, contact, phone, address
        QStringList names;
    };
    const QList<Case> cases = {
        {{"华强", "", "0755", ""}, {"华强电子"}},
        {{"华强", "李四", "", ""}, {}},
        {{"A.B", "李", "", ""}, {sanitizeTextKeepOperators("A.B店")}},
        {{"", "", "", "深圳.福田"}, {"华强电子"}},
    };
    // Filled boxes combine as AND. 华强 with contact 李四 matches nobody, though each alone matches
    // one customer.
    for (const Case& c : cases) {
        ui->onDialog([&](QDialog* d) {
            EXPECT_EQ(d->objectName(), "TF_Khgl_Search");
            EXPECT_EQ(d->windowTitle(), "客户查找");
            // The box names follow the order of Case::boxes.
            const QStringList names{"tname", "tlxr", "ttele", "taddress"};
            for (int i = 0; i < names.size(); ++i) {
                EXPECT_TRUE(child<QLineEdit>(d, names[i])->text().isEmpty());   // emptied at opening
                child<QLineEdit>(d, names[i])->setText(c.boxes[i]);
            }
            QTest::keyClick(d, Qt::Key_F5);
            return d->result();
        });
        // btn_Search opens the search dialog served by the handler above.
        click(list, "btn_Search");
        EXPECT_EQ(shownNames(list, "kh_name"), c.names) << c.boxes.join('|').toStdString();
    }
    // All boxes empty: every row, and the quick box emptied.
    list->searchBox()->setText("华强");
    // OK with all four boxes still empty. This time the dialog is opened from the popup's
    // btnRSearch.
    ui->onDialog([](QDialog* d) {
        click(d, "btnOK");
        return d->result();
    });
    list->popupMenu()->findChild<QAction*>("btnRSearch")->trigger();
    EXPECT_EQ(list->grid()->rowCount(), 5);
    EXPECT_TRUE(list->searchBox()->text().isEmpty());
    EXPECT_EQ(ui->unexpected(), 0);
    list->hide();
}

TEST_F(PartnerWindowsTest, ForbidItemFollowsAndWritesTheCurrentRow)
{
    auto* list = WindowRegistry::instance().get<TF_Ghsgl>("TF_Ghsgl");
    list->show();
    // The forbid item is one checkable action that is reused, so its check has to follow whichever
    // row is current.
    QAction* forbid = list->forbidAction();
    ASSERT_NE(forbid, nullptr);
    for (const QString& code : {QString("100002"), QString("100003")}) {
        select(list, "ghs_sn", code);
        const bool wasForbidden = scalar("select ghs_forbid from jxc_ghsxx where ghs_sn=?", {code}) != "0";
        // Requesting the context menu sets the item's check from the current row. The popup is
        // then hidden so the test can go on.
        Q_EMIT list->grid()->contextMenuRequested(QPoint(0, 0));
        list->popupMenu()->hide();
        EXPECT_EQ(forbid->isChecked(), wasForbidden);
        // Triggering toggles ghs_forbid between 0 and -1 for the current supplier: 100002 becomes
        // forbidden and 100003 allowed again.
        forbid->trigger();
        EXPECT_EQ(scalar("select ghs_forbid from jxc_ghsxx where ghs_sn=?", {code}), wasForbidden ? "0" : "-1");
        EXPECT_EQ(list->grid()->currentValue("ghs_sn").toString(), code);
        EXPECT_EQ(list->grid()->rowCount(), 3);   // the list shows forbidden suppliers too
    }
    list->hide();
}

TEST_F(PartnerWindowsTest, DeleteFromTheListsRefusesBusinessAndTheSeedPartner)
{
    // Business rows: a till sale for customer 100002, a jxc_lsxsd row for seed customer 100001,
    // and a jxc_thd row for supplier 100002.
    db().execSql("insert into jxc_posxsd (gl_djh,kh_sn) values ('XS1','100002')");
    db().execSql("insert into jxc_lsxsd (gl_djh,kh_sn) values ('XS2','100001')");
    db().execSql("insert into jxc_thd (gl_djh,ghs_sn) values ('CT1','100002')");
    struct Case {
        const char* window;
        QString codeField;
        QString code;
        QList<UiServices::Answer> answers;
        QString shown;    // kind:text
        bool deleted;
    };
    using A = UiServices::Answer;
    // Cases run in order on shared tables, so the No for 100003 must come before the Yes that
    // deletes it.
    const QList<Case> cases = {
        {"TF_Khgl", "kh_sn", "100002", {}, "info:该客户已发生过业务，不能删除！", false},   // till sale
        {"TF_Khgl", "kh_sn", "100001", {}, "info:该客户已发生过业务，不能删除！", false},   // business before seed
        {"TF_Khgl", "kh_sn", "100003", {A::No}, "question:您确定要删除当前客户吗！", false},
        {"TF_Khgl", "kh_sn", "100003", {A::Yes}, "question:您确定要删除当前客户吗！", true},
        {"TF_Ghsgl", "ghs_sn", "100001", {}, "info:该供货商为系统内置供货商，不能删除！", false},
        {"TF_Ghsgl", "ghs_sn", "100002", {A::Yes}, "question:您确定要删除当前供货商吗！", true},   // a return only
    };
    for (const Case& c : cases) {
        SCOPED_TRACE((c.window + QString(" ") + c.code).toStdString());
        auto* list = WindowRegistry::instance().get<TF_PartnerList>(c.window);
        list->show();
        ui->clearShown();
        // Answers are queued before the click and are used by the confirmation question.
        for (A a : c.answers)
            ui->answer(a);
        select(list, c.codeField, c.code);
        click(list, "btn_Dele");
        // Each delete shows exactly one message, either the refusal or the question.
        ASSERT_EQ(ui->shown().size(), 1);
        EXPECT_EQ(ui->shown().first().kind + ":" + ui->shown().first().text, c.shown);
        // The question is asked with No as its default button.
        if (!c.answers.isEmpty())
            EXPECT_EQ(ui->lastQuestionButtons(), UiServices::Buttons::YesNoDefaultNo);
        const QString table = c.codeField == "kh_sn" ? "jxc_khxx" : "jxc_ghsxx";
        EXPECT_EQ(count(table, c.codeField + "=?", {c.code}), c.deleted ? 0 : 1);
        // A deleted partner is also gone from the list's query, and a kept one is still found.
        EXPECT_EQ(list->query().locate(c.codeField, c.code) < 0, c.deleted);
        list->hide();
    }
    EXPECT_EQ(ui->unexpected(), 0);
}

TEST_F(PartnerWindowsTest, CopyDialogsMakeAPartnerOfTheOtherSide)
{
    // At start the customer copy lists the suppliers that are not forbidden.
    ui->onDialog([&](QDialog* d) {
        EXPECT_EQ(d->windowTitle(), "复制供货商信息到客户资料");
        auto* copy = as<TF_PartnerCopy>(d);
        // The forbidden 禁用供货商 is left out of the grid at this point.
        EXPECT_EQ(shownNames(copy->grid(), "ghs_name"), (QStringList{"普通供货商", "华强电子"}));
        // Row 1 is 华强电子, already a customer, so F5 is refused and the dialog stays open.
        copy->grid()->setCurrentRow(1);
        QTest::keyClick(d, Qt::Key_F5);
        EXPECT_EQ(ui->lastText("info"), "客户已经存在！");
        EXPECT_TRUE(d->isVisible());
        // tkey filters as it is typed; ptghs leaves one row, 普通供货商, which OK then copies.
        type(d, "tkey", "ptghs");
        EXPECT_EQ(copy->grid()->rowCount(), 1);
        click(d, "btnOK");
        return d->result();
    });
    const QString code = showPartnerCopy(PartnerKind::Customer);
    // The copy takes the next customer code, 100006.
    EXPECT_EQ(code, "100006");
    // The copy keeps the name but not the default flag, and its opening amount is zero.
    EXPECT_EQ(scalar("select kh_name||'/'||kh_default from jxc_khxx where kh_sn='100006'"), "普通供货商/0");
    EXPECT_EQ(money("select kh_lwje from jxc_khxx where kh_sn='100006'"), Money());
    EXPECT_FALSE(F_DataModule->query("Q_Ghsxx").isActive());   // closed with the dialog

    // After the supplier list has been open, its statement lists forbidden suppliers too.
    ui->onDialog([](QDialog*) { return int(QDialog::Rejected); });
    WindowRegistry::instance().show("TF_Ghsgl");
    ui->onDialog([&](QDialog* d) {
        EXPECT_EQ(shownNames(as<TF_PartnerCopy>(d)->grid(), "ghs_name"),
                  (QStringList{"普通供货商", "华强电子", "禁用供货商"}));
        type(d, "tkey", "没有");
        click(d, "btnOK");   // an empty grid closes without copying
        EXPECT_FALSE(d->isVisible());
        return d->result();
    });
    // Nothing is copied: the result is empty and the table still holds six customers.
    EXPECT_EQ(showPartnerCopy(PartnerKind::Customer), "");
    EXPECT_EQ(count("jxc_khxx"), 6);

    // The supplier copy never lists forbidden customers, even after the customer list.
    ui->onDialog([](QDialog*) { return int(QDialog::Rejected); });
    WindowRegistry::instance().show("TF_Khgl");
    ui->onDialog([&](QDialog* d) {
        EXPECT_EQ(d->windowTitle(), "复制客户资料到供货商信息");
        auto* copy = as<TF_PartnerCopy>(d);
        // The forbidden customer A.B店 is missing, even though the customer list has been opened.
        EXPECT_FALSE(shownNames(copy->grid(), "kh_name").contains(sanitizeTextKeepOperators("A.B店")));
        type(d, "tkey", "O'Neil");
        EXPECT_EQ(copy->grid()->rowCount(), 1);
        // Double-clicking a row copies it in the same way as OK.
        Q_EMIT copy->grid()->view()->doubleClicked(copy->grid()->view()->model()->index(0, 0));
        return d->result();
    });
    auto* list = WindowRegistry::instance().get<TF_Ghsgl>("TF_Ghsgl");
    list->show();
    // btn_Copy opens the copy dialog from the supplier list. Afterwards the list stands on the new
    // supplier and holds four rows.
    click(list, "btn_Copy");
    EXPECT_EQ(list->grid()->currentValue("ghs_name").toString(), "O'Neil音像");
    EXPECT_EQ(list->grid()->rowCount(), 4);
    // As with the customer copy, no opening amount is carried over.
    EXPECT_EQ(money("select ghs_lwje2 from jxc_ghsxx where ghs_name=?", {"O'Neil音像"}), Money());
    EXPECT_FALSE(F_DataModule->query("Q_Khxx").isActive());
    list->hide();
    EXPECT_EQ(ui->unexpected(), 0);
}

// F5 in a copy dialog copies the row the operator sees selected: the first row from the
// moment the dialog opens, the clicked row, and after a filter hid that row the first row
// still shown, selected.
TEST_F(PartnerWindowsTest, CopyDialogCopiesTheRowShownSelected)
{
    // A fourth supplier gives the grid a row that a filter can hide.
    db().execSql("insert into jxc_ghsxx (ghs_sn,ghs_name,ghs_jm,ghs_forbid,ghs_lwje,ghs_lwje2,ghs_default,ghs_pl) "
                 "values ('100004','新华音像','XHYX',0,0,0,0,0)");
    // Reads the names of the rows the view has selected, not the grid's current row, so the checks
    // see what the operator sees.
    const auto highlighted = [](TFGrid* grid) {
        QStringList names;
        for (const QModelIndex& i : grid->view()->selectionModel()->selectedRows())
            names << i.siblingAtColumn(grid->fieldColumn("ghs_name")).data(Qt::EditRole).toString();
        return names;
    };
    ui->onDialog([&](QDialog* d) {
        TFGrid* grid = as<TF_PartnerCopy>(d)->grid();
        EXPECT_EQ(shownNames(grid, "ghs_name"), (QStringList{"普通供货商", "华强电子", "新华音像"}));
        EXPECT_EQ(highlighted(grid), QStringList{"普通供货商"});

        // Clicks the centre of the name cell in row 2, 新华音像, with the mouse.
        const QRect row = grid->view()->visualRect(grid->view()->model()->index(2, grid->fieldColumn("ghs_name")));
        QTest::mouseClick(grid->view()->viewport(), Qt::LeftButton, {}, row.center());
        EXPECT_EQ(highlighted(grid), QStringList{"新华音像"});
        // 华 keeps 华强电子 and 新华音像 on view, so the clicked row stays selected.
        type(d, "tkey", "华");
        EXPECT_EQ(highlighted(grid), QStringList{"新华音像"});   // still shown, still the one
        // ptghs hides 新华音像, and the selection moves to the first row still shown.
        type(d, "tkey", "ptghs");
        EXPECT_EQ(highlighted(grid), QStringList{"普通供货商"});
        QTest::keyClick(d, Qt::Key_F5);
        return d->result();
    });
    // The copy is made of the selected 普通供货商, not of the row clicked earlier.
    EXPECT_EQ(showPartnerCopy(PartnerKind::Customer), "100006");
    EXPECT_EQ(scalar("select kh_name from jxc_khxx where kh_sn='100006'"), "普通供货商");
    EXPECT_EQ(count("jxc_khxx", "kh_name='新华音像'"), 0);
    EXPECT_EQ(ui->unexpected(), 0);
}

// A type or region left blank is stored as '' on add, modify and copy, never NULL.
TEST_F(PartnerWindowsTest, ABlankTypeAndRegionAreStoredAsEmptyTexts)
{
    // Adds a customer without touching the type or zone combos.
    ui->onDialog([&](QDialog* add) {
        type(add, "tname", "无类型客户");
        EXPECT_EQ(child<QComboBox>(add, "comType")->currentText(), "");
        EXPECT_EQ(child<QComboBox>(add, "comZone")->currentText(), "");
        click(add, "btnOK");
        return add->result();
    });
    const QString customer = showPartnerAdd(PartnerKind::Customer);
    ASSERT_FALSE(customer.isEmpty());

    // The supplier of the fixture was stored without type and region (NULL).
    ui->onDialog([&](QDialog* modi) {
        // Saving 100002 without changes rewrites its NULL type and region as ''.
        click(modi, "btnOK");
        return modi->result();
    });
    EXPECT_EQ(showPartnerModify(PartnerKind::Supplier, "100002"), "100002");
    // Inserts a supplier without type and region, then copies it to a customer, found by its short
    // code in tkey.
    db().execSql("insert into jxc_ghsxx (ghs_sn,ghs_name,ghs_jm,ghs_forbid,ghs_lwje,ghs_lwje2,ghs_default,ghs_pl) "
                 "values ('100004','无类型供货商','WLXGHS',0,0,0,0,0)");
    ui->onDialog([&](QDialog* d) {
        type(d, "tkey", "WLXGHS");
        click(d, "btnOK");
        return d->result();
    });
    const QString copied = showPartnerCopy(PartnerKind::Customer);
    ASSERT_FALSE(copied.isEmpty());

    // Holds the table, code column, code value and type column of each partner to check.
    struct Case {
        const char* table;
        const char* code;
        QString sn;
        const char* type;
    };
    for (const Case& c : {Case{"jxc_khxx", "kh_sn", customer, "kt_name"}, Case{"jxc_ghsxx", "ghs_sn", "100002", "gt_name"},
                          Case{"jxc_khxx", "kh_sn", copied, "kt_name"}}) {
        // For the copied customer, for example, this reads kh_sn=? and kt_name='' and z_name=''.
        const QString where = QString("%1=? and %2='' and z_name=''").arg(c.code, c.type);
        EXPECT_EQ(count(c.table, where, {c.sn}), 1) << c.table << " " << c.sn.toStdString();
    }
    EXPECT_EQ(ui->unexpected(), 0);
}

TEST_F(PartnerWindowsTest, SupplierListShowsThePayableAndPrintsAndExportsTheShownRows)
{
    // The temporary folder holds the export and is removed with the test.
    QTemporaryDir out;
    db().execSql("update jxc_ghsxx set ghs_note='备注一' where ghs_sn='100002'");
    auto* list = WindowRegistry::instance().get<TF_Ghsgl>("TF_Ghsgl");
    list->show();
    EXPECT_EQ(list->windowTitle(), "供货商信息");
    EXPECT_EQ(list->grid()->footerText("ghs_name"), "合计：  3");
    select(list, "ghs_sn", "100002");
    // ghs_lwje is -40 from the fixture, and the column shows ￥40.00 with the sign turned.
    EXPECT_EQ(list->grid()->displayText(list->grid()->currentRow(), "ghs_lwje2"), "￥40.00");   // re-derived
    EXPECT_TRUE(child<QPushButton>(list, "btn_Import")->isEnabled());   // the import window is registered

    list->searchBox()->setText("华强");
    QTest::keyClick(list, Qt::Key_F2);
    // After the search the print table holds only the one shown row, with five columns and the
    // note last, at index 4.
    const GridTable t = list->printTable();
    QStringList captions;
    for (const auto& c : t.columns)
        captions << c.caption;
    EXPECT_EQ(captions, (QStringList{"供货商名称", "联系人", "联系电话", "联系地址", "备注"}));
    ASSERT_EQ(t.rowCount(), 1);
    EXPECT_EQ(t.texts.at(0).at(4), "备注一");
    // Accepts the report preview that btn_Prin opens.
    ui->onDialog([](QDialog* d) {
        EXPECT_EQ(d->objectName(), "reportPreview");
        return int(QDialog::Accepted);
    });
    click(list, "btn_Prin");

    const QString file = out.filePath("ghs.xlsx");
    // Answers the next file dialog with this path.
    ui->chooseFile(file);
    click(list, "btn_Export");
    XlsxSheet sheet(file);
    ASSERT_TRUE(sheet.ok());
    // Two sheet rows, a header and the one shown supplier, whose name is in column 0 of row 1.
    EXPECT_EQ(sheet.rows(), 2);
    EXPECT_EQ(sheet.text(1, 0), "华强电子");

    // Nothing to print, export, modify or delete on an empty view.
    list->searchBox()->setText("没有");
    // No row is shown now, so none of the four buttons below shows a message or dialog.
    QTest::keyClick(list, Qt::Key_F2);
    ui->clearShown();
    click(list, "btn_Prin");
    click(list, "btn_Export");
    click(list, "btn_Modi");
    click(list, "btn_Dele");
    EXPECT_TRUE(ui->shown().isEmpty());
    list->hide();
    EXPECT_EQ(ui->unexpected(), 0);
}

// The list's export names its sheet after the file, so the supplier import, which reads the
// sheet named like the file, takes the export back whole.
TEST_F(PartnerWindowsTest, AnExportedListImportsBack)
{
    // Fills every contact field so the round trip can be checked field by field.
    db().execSql("update jxc_ghsxx set ghs_lxr='王五',ghs_tele='010-1',ghs_address='北京',ghs_note='老客' "
                 "where ghs_sn='100002'");
    auto* list = WindowRegistry::instance().get<TF_Ghsgl>("TF_Ghsgl");
    list->show();
    list->searchBox()->setText("华强");
    QTest::keyClick(list, Qt::Key_F2);
    // The file goes in the program's folder, and its name also becomes the sheet name.
    const QString file = QDir(program().dir()).filePath("供货商导出.xlsx");
    ui->chooseFile(file);
    click(list, "btn_Export");
    list->hide();
    ASSERT_TRUE(QFile::exists(file));

    // With the supplier deleted, the single matching row counted below can only come from the
    // import.
    db().execSql("delete from jxc_ghsxx where ghs_sn='100002'");
    ui->chooseFile(file);
    // Walks the import pages: open the chosen file, move on, import, then close.
    ui->onDialog([&](QDialog* d) -> int {
        click(d, "btnOpen");
        click(d, "btnNext3");
        // The import reads exactly one record from the sheet.
        EXPECT_EQ(child<QLabel>(d, "lblData")->text(), "选择要导入的 供货商资料（共1条记录）");
        click(d, "btnImport");
        click(d, "btnCancel4");
        return d->result();
    });
    WindowRegistry::instance().show("TF_Ghsgl_Import");
    // The import reports its totals in one info message, its parts separated by blank lines.
    EXPECT_EQ(ui->lastText("info"), "导入完毕\r\n\r\n共1条记录\r\n\r\n成功导入1条\r\n\r\n失败0条\r\n\r\n取消导入0条");
    EXPECT_EQ(count("jxc_ghsxx", "ghs_name='华强电子' and ghs_lxr='王五' and ghs_tele='010-1' and ghs_address='北京' "
                                 "and ghs_note='老客'"),
              1);
    EXPECT_EQ(ui->unexpected(), 0);
}

TEST_F(PartnerWindowsTest, MainWindowCommandsFindTheListsAndTheirButtons)
{
    // Every registered name yields a dialog whose objectName is that same name.
    for (const char* name : {"TF_Khgl", "TF_Ghsgl", "TF_Khgl_Add", "TF_Khgl_Modi", "TF_Khgl_Copy", "TF_Ghsgl_Add",
                             "TF_Ghsgl_Modi", "TF_Ghsgl_Copy"}) {
        QDialog* w = WindowRegistry::instance().get(name);
        ASSERT_NE(w, nullptr) << name;
        EXPECT_EQ(w->objectName(), name);
    }
    auto* list = WindowRegistry::instance().get("TF_Khgl");
    // Each button is looked up by name on the customer list; the results are not used.
    for (const char* b : {"btn_Add", "btn_Modi", "btn_Dele", "btn_Exit", "btn_Prin", "btn_Import", "btn_Search",
                          "btn_Copy", "btn_Export", "btnSearch2"})
        child<QPushButton>(list, b);
    QStringList captions;
    for (QAction* a : static_cast<TF_PartnerList*>(list)->popupMenu()->actions())
        captions << a->text();
    // The empty caption is the separator between the forbid item and the search items.
    EXPECT_EQ(captions, (QStringList{"增加(&T)", "修改(&U)", "删除(&V)", "禁用(&W)", "", "查找(&X)", "全部(&Y)",
                                     "打印(&Z)"}));

    // The main window's commands open the lists, guarded by their rights.
    CurrentRoleSn = AdministratorRoleSn;
    for (const auto& [command, window] : {std::pair{Command::Customers, QString("TF_Khgl")},
                                          std::pair{Command::Suppliers, QString("TF_Ghsgl")}}) {
        EXPECT_TRUE(isCommandAvailable(command));
        ui->onDialog([&, window = window](QDialog* d) {
            EXPECT_EQ(d->objectName(), window);
            return int(QDialog::Rejected);
        });
        EXPECT_EQ(openCommand(command), QDialog::Rejected);
    }
    // With this rights string for the role, both commands are refused: openCommand returns -1 and
    // shows one info message each, in call order.
    db().execSql("update jxc_role set qtcz='1001111111111111' where r_sn=?", {CurrentRoleSn});
    EXPECT_EQ(openCommand(Command::Suppliers), -1);
    EXPECT_EQ(openCommand(Command::Customers), -1);
    EXPECT_EQ(ui->texts("info"), (QStringList{"您没有权限进行供货商设置！", "您没有权限进行客户设置！"}));
    EXPECT_EQ(ui->unexpected(), 0);

    // Without the import window the button is off.
    WindowRegistry::instance().clear();
    // With the registry cleared, only the customer windows are registered again. No import window
    // is left, so btn_Import starts disabled.
    registerKhglWindows();
    auto* bare = WindowRegistry::instance().get<TF_Khgl>("TF_Khgl");
    bare->show();
    EXPECT_FALSE(child<QPushButton>(bare, "btn_Import")->isEnabled());
    bare->hide();
}
