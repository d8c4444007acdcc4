/*
 * Tests the director list (TF_Color) and the unit list (TF_Dwgl), and how each hands its choice
 * back to the goods editor that opened it. The caller is picked by the tag in HandoffCaller;
 * Opener registers combo refill callbacks under a tag through handback::setTarget, so a test can
 * see which combo was refilled and which was left alone. As in the other window tests, dialog
 * handlers are queued before the list opens and run as each dialog appears. The tests also check
 * what is stored: trimming, normalised punctuation, short codes, duplicate checks, sort orders and
 * literal matching of wildcard characters.
 */
#include "logic/core/handback.h"
#include "logic/core/pinyin.h"
#include "ui/masterdata/color.h"
#include "ui/masterdata/dwgl.h"
#include "windowtest.h"

#include <QComboBox>
#include <QRadioButton>
#include <QTest>

namespace {

// Stands for the goods editors: a director and a unit combo registered under their tags.
class Opener : public QObject {
public:
    // Registers this object on both channels under one tag; each entry's callback passes the
    // handed-back name to the refill function for its own combo.
    explicit Opener(const QString& tag)
    {
        handback::setTarget(DirectorChannel, tag, this,
                            {{}, [this](const QString& name) { refillDirectorCombo(&comColor, name); }});
        handback::setTarget(UnitChannel, tag, this, {{}, [this](const QString& name) { refillUnitCombo(&comDw, name); }});
    }
    // These combos change only through the callbacks or through direct refill calls in a test.
    QComboBox comColor;
    QComboBox comDw;
};

class DirectorsUnitsTest : public WindowTest {
protected:
    // Every item text in combo order, so tests can compare the whole list and its order.
    QStringList items(const QComboBox& c)
    {
        QStringList out;
        for (int i = 0; i < c.count(); ++i)
            out << c.itemText(i);
        return out;
    }
    // Values of one field from the rows the grid shows, in display order.
    QStringList gridNames(TF_MasterList* list, const QString& field)
    {
        QStringList out;
        for (int row : list->grid()->shownRows())
            out << list->grid()->value(row, field).toString();
        return out;
    }
};

} // namespace

TEST_F(DirectorsUnitsTest, DirectorAddFromTheNewGoodsDialogRefillsItsComboWithTheFirstRow)
{
    Opener opener("cgjh_goods_add");
    // A second opener under another tag shows that the hand-back reaches only the caller's tag.
    Opener other("spxxgl_modi");
    HandoffCaller = "cgjh_goods_add";
    ui->onDialog([&](QDialog* d) {
        auto* list = qobject_cast<TF_Color*>(d);
        EXPECT_NE(list, nullptr);
        // The use-count sort is chosen when the list opens.
        EXPECT_TRUE(list->rCs()->isChecked());
        EXPECT_EQ(list->grid()->rowCount(), 4);
        click(d, "btnAdd");
        EXPECT_EQ(list->grid()->rowCount(), 5);
        click(d, "btnOK");
        return d->result();
    });
    ui->onDialog([&](QDialog* add) {
        EXPECT_EQ(add->windowTitle(), "增加导演姓名");
        click(add, "btnSave"); // empty name refused
        EXPECT_EQ(ui->lastText("info"), "导演姓名必须填写！");
        EXPECT_TRUE(add->isVisible());
        // The hyphen and apostrophe are stored as their full-width and curly forms, and the short
        // code takes the initials plus the Latin letters.
        type(add, "tname", "  王家卫-O'Neil  ");
        QTest::keyClick(add, Qt::Key_F5);
        return add->result();
    });
    EXPECT_EQ(WindowRegistry::instance().show("TF_Color"), QDialog::Accepted);
    EXPECT_EQ(ui->unexpected(), 0);

    // Stored trimmed and fully normalised, with its code, short code, date and zero clicks.
    const auto rows = db().selectRows("select * from jxc_color where color_sn='100005'");
    ASSERT_EQ(rows.size(), 1);
    EXPECT_EQ(rows[0]["color_name"].toString(), "王家卫－O‘Neil");
    EXPECT_EQ(rows[0]["color_jm"].toString(), "WJWONEIL");
    // A fixed timestamp, so the test clock supplies the add date.
    EXPECT_EQ(rows[0]["color_date"].toString(), "2026-03-15 10:30:00");
    EXPECT_EQ(rows[0]["color_click"].toInt(), 0);

    // The caller's combo: every director newest first, the first row of the list selected
    // (ordered by use count, all 0: the oldest).
    EXPECT_EQ(items(opener.comColor), (QStringList{"王家卫－O‘Neil", "姜文", "冯小刚", "陈凯歌", "张艺谋"}));
    // The selection is the first row of the list, sorted by use count; with every count at 0 that
    // row is the oldest director.
    EXPECT_EQ(opener.comColor.currentText(), "张艺谋");
    EXPECT_EQ(other.comColor.count(), 0);   // another tag is not touched
    EXPECT_FALSE(F_DataModule->query("Q_Color").isActive());
}

TEST_F(DirectorsUnitsTest, DirectorSearchSortAndLiteralText)
{
    // Five uses put code 100003 first under the use-count sort; the changed date puts 100002 first
    // under the date sort.
    db().execSql("update jxc_color set color_click=5 where color_sn='100003'");
    db().execSql("update jxc_color set color_date='2026-01-01 00:00:00' where color_sn='100002'");
    db().execSql("insert into jxc_color (color_sn,color_name,color_jm,color_date,color_click) "
                 "values ('100005','100％导演','DY','2011-01-01',0),('100006','a_b','AB','2011-01-01',0)");
    ui->onDialog([&](QDialog* d) {
        auto* list = qobject_cast<TF_Color*>(d);
        EXPECT_EQ(gridNames(list, "color_name").first(), "冯小刚");  // most used first
        list->rSj()->click();
        EXPECT_EQ(gridNames(list, "color_name").first(), "陈凯歌");  // latest date first
        // "%" is normalised to "％", so it matches text literally instead of acting as a LIKE
        // wildcard; "_" at 454 likewise finds only "a_b".
        type(d, "tKey", "100%");                                        // normalised to ％
        QTest::keyClick(d, Qt::Key_F2);
        EXPECT_EQ(gridNames(list, "color_name"), QStringList{"100％导演"});
        type(d, "tKey", "_");
        click(d, "btnSearch");
        EXPECT_EQ(gridNames(list, "color_name"), QStringList{"a_b"});
        type(d, "tKey", "zym");                                         // short code, any case
        list->runQuickSearch();
        EXPECT_EQ(gridNames(list, "color_name"), QStringList{"张艺谋"});
        // "1000" is a prefix of every code, so all six rows are shown.
        type(d, "tKey", "1000");                                        // code
        list->runQuickSearch();
        EXPECT_EQ(list->grid()->rowCount(), 6);
        click(d, "btnExit");
        return d->result();
    });
    EXPECT_EQ(WindowRegistry::instance().show("TF_Color"), QDialog::Rejected);
    // Reopening resets the sort choice.
    ui->onDialog([&](QDialog* d) {
        EXPECT_TRUE(qobject_cast<TF_Color*>(d)->rCs()->isChecked());
        return int(QDialog::Rejected);
    });
    WindowRegistry::instance().show("TF_Color");
    EXPECT_EQ(ui->unexpected(), 0);
}

TEST_F(DirectorsUnitsTest, DirectorConfirmOnAnEmptySearchRefillsTheComboWithNothingSelected)
{
    Opener opener("spxxgl_modi");
    // Fills the combo beforehand so the test can see that confirming refills it with the newly
    // inserted director.
    refillDirectorCombo(&opener.comColor, "张艺谋");
    db().execSql("insert into jxc_color (color_sn,color_name,color_jm,color_date,color_click) "
                 "values ('100005','王家卫','WJW','2011-01-01',0)");
    HandoffCaller = "spxxgl_modi";
    ui->onDialog([&](QDialog* d) {
        type(d, "tKey", "没有这位");
        QTest::keyClick(d, Qt::Key_F2);
        EXPECT_EQ(qobject_cast<TF_Color*>(d)->grid()->rowCount(), 0);
        // Confirming on an empty search still refills the caller's combo, but with no row to hand
        // back nothing is selected, so the index is -1.
        click(d, "btnOK");
        return d->result();
    });
    EXPECT_EQ(WindowRegistry::instance().show("TF_Color"), QDialog::Accepted);
    EXPECT_TRUE(items(opener.comColor).contains("王家卫"));
    EXPECT_EQ(opener.comColor.currentIndex(), -1);
    EXPECT_EQ(ui->unexpected(), 0);
}

TEST_F(DirectorsUnitsTest, DirectorModifyRefusesAnotherDirectorsNameAndDeleteRefills)
{
    Opener opener("spxxgl_modi");
    HandoffCaller = "spxxgl_modi";
    ui->onDialog([&](QDialog* d) {
        auto* list = qobject_cast<TF_Color*>(d);
        list->grid()->setCurrentRow(list->query().locate("color_sn", "100002"));
        // Two modify dialogs: the first (517) tests the duplicate check, the second (526) checks
        // that half-width parentheses are stored full-width.
        click(d, "btnModi");
        click(d, "btnModi");
        EXPECT_EQ(list->grid()->currentValue("color_name").toString(), "陈凯歌 （导演）");
        // Delete: No keeps the row, Yes deletes it and refills the caller's combo.
        ui->answerNo();
        // The No answer leaves the row, so the count stays 4 before the Yes deletes 100004.
        click(d, "btnDele");
        EXPECT_EQ(list->grid()->rowCount(), 4);
        ui->answerYes();
        list->grid()->setCurrentRow(list->query().locate("color_sn", "100004"));
        click(d, "btnDele");
        EXPECT_EQ(list->grid()->rowCount(), 3);
        click(d, "btnExit");
        return d->result();
    });
    ui->onDialog([&](QDialog* modi) {
        EXPECT_EQ(child<QLineEdit>(modi, "tname")->text(), "陈凯歌");
        type(modi, "tname", "张艺谋");
        click(modi, "btnSave");
        EXPECT_EQ(ui->lastText("info"), "导演信息重复！");
        type(modi, "tname", "陈凯歌");     // its own name is accepted
        click(modi, "btnSave");
        return modi->result();
    });
    ui->onDialog([&](QDialog* modi) {
        type(modi, "tname", "陈凯歌 (导演)");
        QTest::keyClick(modi, Qt::Key_F5);
        return modi->result();
    });
    WindowRegistry::instance().show("TF_Color");
    EXPECT_EQ(ui->unexpected(), 0);
    EXPECT_EQ(scalar("select color_name from jxc_color where color_sn='100002'"), "陈凯歌 （导演）");
    EXPECT_EQ(scalar("select color_jm from jxc_color where color_sn='100002'"), getPinyinInitials("陈凯歌 （导演）"));
    EXPECT_EQ(count("jxc_color", "color_sn='100004'"), 0);
    // The delete refilled the combo, and the deleted director is missing from it.
    EXPECT_EQ(items(opener.comColor), (QStringList{"冯小刚", "陈凯歌 （导演）", "张艺谋"}));
    EXPECT_EQ(opener.comColor.currentText(), "张艺谋");   // the first row of the reopened list
}

TEST_F(DirectorsUnitsTest, UnitsAddTwiceDeleteAndRefillByTag)
{
    // A goods row using "盒" shows that a unit can be deleted without any usage check.
    db().execSql("insert into jxc_goods (g_sn,g_name,dw_name) values ('10000001','红高粱','盒')");
    Opener opener("spxxgl_add");
    HandoffCaller = "spxxgl_add";
    ui->onDialog([&](QDialog* d) {
        auto* list = qobject_cast<TF_Dwgl*>(d);
        EXPECT_EQ(gridNames(list, "dw_name"), (QStringList{"瓶", "箱", "袋", "盒", "张"}));
        click(d, "btnAdd");
        // Both adds of "盒" are accepted, since units have no duplicate check, and as the newest
        // rows they come first.
        click(d, "btnAdd");
        EXPECT_EQ(gridNames(list, "dw_name").mid(0, 2), (QStringList{"盒", "盒"}));
        EXPECT_EQ(opener.comDw.currentText(), "盒");
        // The unit combo keeps an add entry at index 0 ahead of the units.
        EXPECT_EQ(opener.comDw.itemText(0), "增加新单位...");
        // Delete the unit the goods use: no usage check, the goods keep the name.
        list->grid()->setCurrentRow(list->query().locate("dw_sn", "100002"));
        ui->answerYes();
        click(d, "btnDele");
        EXPECT_EQ(list->grid()->rowCount(), 6);
        click(d, "btnExit");
        return d->result();
    });
    // One handler per add; each tries an empty save first, which gives the two "必须填写" messages.
    for (int i = 0; i < 2; ++i) {
        ui->onDialog([&](QDialog* add) {
            click(add, "btnSave");
            type(add, "tname", " 盒 ");
            click(add, "btnSave");
            return add->result();
        });
    }
    WindowRegistry::instance().show("TF_Dwgl");
    EXPECT_EQ(ui->texts("info"), (QStringList{"单位名称必须填写！", "单位名称必须填写！"}));
    EXPECT_EQ(ui->lastText("question"), "您确定要删除该单位信息吗！");
    EXPECT_EQ(count("jxc_dw", "dw_name='盒'"), 2);
    EXPECT_EQ(count("jxc_dw", "dw_sn='100002'"), 0);
    EXPECT_EQ(scalar("select dw_name from jxc_goods where g_sn='10000001'"), "盒");
    // After the delete the caller's combo was refilled: the deleted unit is gone from it.
    EXPECT_EQ(items(opener.comDw), (QStringList{"增加新单位...", "盒", "盒", "瓶", "箱", "袋", "张"}));
    EXPECT_EQ(ui->unexpected(), 0);

    // Confirm by double click hands the focused unit back; an unknown tag writes nothing.
    HandoffCaller = "khgl_add";
    ui->onDialog([&](QDialog* d) {
        auto* list = qobject_cast<TF_Dwgl*>(d);
        list->grid()->setCurrentRow(list->query().locate("dw_name", "袋"));
        // A double click confirms just like btnOK and closes the list with Accepted.
        Q_EMIT list->grid()->view()->doubleClicked(list->grid()->view()->currentIndex());
        return d->result();
    });
    EXPECT_EQ(WindowRegistry::instance().show("TF_Dwgl"), QDialog::Accepted);
    EXPECT_EQ(opener.comDw.currentText(), "盒");
    HandoffCaller = "spxxgl_add";
    ui->onDialog([&](QDialog* d) {
        auto* list = qobject_cast<TF_Dwgl*>(d);
        list->grid()->setCurrentRow(list->query().locate("dw_name", "袋"));
        click(d, "btnOK");
        return d->result();
    });
    WindowRegistry::instance().show("TF_Dwgl");
    EXPECT_EQ(opener.comDw.currentText(), "袋");
}
