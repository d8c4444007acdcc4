/*
 * Exercises the year-end closing window and the data clean-up window through the scripted UI. Each
 * test queues its Yes and No answers first, then sends the key or click that asks the questions,
 * and afterwards checks the messages shown, the backup file in the program's folder and the table
 * counts. The seeded rows span 2025 and 2026, so a closing of 2025 shows which rows go and which
 * stay. Shared queries on F_DataModule are checked after a window closes, to show the window
 * closed them.
 */
#include "adminfixture.h"

#include "logic/core/appstate.h"
#include "ui/admin/nzjs.h"
#include "ui/admin/sjql.h"
#include "ui/widgets/grid.h"

#include <QDateEdit>
#include <QDir>
#include <QFile>
#include <QGroupBox>
#include <QLabel>
#include <QRadioButton>
#include <QSpinBox>
#include <QTest>

namespace {

// The pinned clock's copy name.
const QString CopyName = QStringLiteral("系统数据库26_03_15_10_30_00.Dat");

// Adds to AdminTest a way to open a registered window and script it, plus the seeded data and the
// backup path.
class YearEndWindowsTest : public AdminTest {
protected:
    // The callback runs body on the dialog, cast to W, and returns the dialog's own result;
    // qobject_cast gives null if cls names a window of another class, so cls and W must match.
    template <class W>
    void open(const char* cls, const std::function<void(W*)>& body)
    {
        ui->onDialog([&](QDialog* d) {
            body(qobject_cast<W*>(d));
            return d->result();
        });
        WindowRegistry::instance().show(cls);
    }
    // Backups land in the program's folder under the name fixed by the pinned clock, so a test can
    // check for or remove that exact file.
    QString copyPath() { return QDir(program().dir()).filePath(CopyName); }
    // A folder in the copy's place: the copy cannot be written.
    void blockCopy() { ASSERT_TRUE(QDir(program().dir()).mkdir(CopyName)); }
    // One purchase order in 2025 and one in 2026, so closing 2025 leaves one. G1 has 1 in g_kc but
    // 3 in the stock table, so the stock conversion shows up as g_kc becoming 3.
    void seed()
    {
        db().execSql("insert into jxc_jhd (j_sn,j_jhrq,j_yfje) values ('CJ1','2025-05-01',100),('CJ2','2026-01-02',50)");
        db().execSql("insert into jxc_goods (g_sn,g_name,g_kc) values ('G1','碟',1)");
        db().execSql("insert into jxc_kcsp (g_sn,ck_sn,kc_sl) values ('G1','100001',3)");
    }

    // Where the tests queue answers and chosen files and read back the texts and questions that
    // were shown.
    ScriptedUiScope ui;
};

} // namespace

TEST_F(YearEndWindowsTest, YearEndClosesAYearAfterTheCopyAndOnlyOnce)
{
    seed();
    open<TF_Nzjs>("TF_Nzjs", [&](TF_Nzjs* w) {
        auto* year = child<QSpinBox>(w, "seYear");
        // The year defaults to the clock's year and cannot go past it.
        EXPECT_EQ(year->value(), 2026);
        EXPECT_EQ(year->maximum(), 2026);
        EXPECT_EQ(year->minimum(), 2000);
        year->setValue(2025);
        EXPECT_EQ(child<QLabel>(w, "lblDate")->text(), "2025-01-01至2025-12-31");

        // No, the question's default: nothing happens.
        ui->answerNo();
        // The No answer was queued before the key; jxc_nj stays empty.
        QTest::keyClick(w, Qt::Key_F5);
        EXPECT_EQ(count("jxc_nj"), 0);
        EXPECT_TRUE(ui->askedWithNoDefault("您确定要进行年终结算吗！"));

        ui->answerYes();
        QTest::keyClick(w, Qt::Key_F5);
        // The backup exists before the closing's result is checked, and both infos appear in that
        // order.
        EXPECT_TRUE(QFile::exists(copyPath()));
        EXPECT_EQ(ui->texts("info"), (QStringList{"备份成功！备份文件保存在" + QDir::toNativeSeparators(copyPath()),
                                                  "结算完成！"}));
        EXPECT_EQ(w->grid()->rowCount(), 1);
        EXPECT_EQ(w->grid()->displayText(0, "nj_year"), "2025");
        // 100 is the 2025 order's amount; the 2026 order's 50 is outside the year.
        EXPECT_EQ(w->grid()->displayText(0, "cgje"), "￥100.00");
        // CJ1 is cleared by the closing, CJ2 of 2026 is kept.
        EXPECT_EQ(count("jxc_jhd"), 1);

        // The same year again is refused before any copy.
        ui->clearShown();
        // The old backup is removed, so its absence afterwards proves the refusal came before any
        // new backup.
        QFile::remove(copyPath());
        ui->answerYes();
        click(w, "btnOK");
        EXPECT_EQ(ui->texts("info"), QStringList{"2025年已经结算过了，不能重复结算！"});
        EXPECT_FALSE(QFile::exists(copyPath()));

        // The list goes into a workbook.
        const QString book = QDir(program().dir()).filePath("nj.xlsx");
        ui->chooseFile(book);
        QTest::keyClick(w, Qt::Key_F3);
        EXPECT_TRUE(QFile::exists(book));
    });
    // The window's query is checked after open returns, once the window is gone.
    EXPECT_FALSE(F_DataModule->query("Q_Nzjs").isActive());   // closed with the window
    EXPECT_EQ(ui->unexpected(), 0);
}

TEST_F(YearEndWindowsTest, AFailedCopyStopsTheClosingAndTheCleanUp)
{
    seed();
    // A folder takes the backup's name, so writing the backup fails.
    blockCopy();
    open<TF_Nzjs>("TF_Nzjs", [&](TF_Nzjs* w) {
        child<QSpinBox>(w, "seYear")->setValue(2025);
        ui->answerYes();
        click(w, "btnOK");
        // Exactly one info means no "结算完成" followed the failure.
        ASSERT_EQ(ui->texts("info").size(), 1);
        EXPECT_TRUE(ui->lastText("info").startsWith("备份数据库失败，数据没有改动！"));
    });
    EXPECT_EQ(count("jxc_nj"), 0);
    EXPECT_EQ(count("jxc_jhd"), 2);

    ui->clearShown();
    // The clean-up must stop on the same failed backup, leaving both orders in place.
    open<TF_Sjql>("TF_Sjql", [&](TF_Sjql* w) {
        ui->answerYes();   // the copy
        QTest::keyClick(w, Qt::Key_F6);
        EXPECT_EQ(ui->texts("question"), QStringList{"系统初始化之前建议先备份数据库，现在是否备份数据库？"});
        EXPECT_TRUE(ui->lastText("info").startsWith("备份数据库失败，数据没有改动！"));
    });
    EXPECT_EQ(count("jxc_jhd"), 2);
    EXPECT_EQ(ui->unexpected(), 0);
}

TEST_F(YearEndWindowsTest, CleanUpStepsQuestionsAndOptions)
{
    seed();
    // With the guide built its option is offered and chosen; the manual one leads to step two.
    open<TF_Sjql>("TF_Sjql", [&](TF_Sjql* w) {
        EXPECT_EQ(w->windowTitle(), "软件数据清理(系统初始化)");
        EXPECT_TRUE(w->stepOne()->isVisible());
        EXPECT_FALSE(w->stepTwo()->isVisible());
        EXPECT_TRUE(child<QRadioButton>(w, "rbGuide")->isEnabled());
        EXPECT_TRUE(child<QRadioButton>(w, "rbGuide")->isChecked());
        // Only the manual option leads to step two; the guide option hands over instead, as the
        // last test shows.
        child<QRadioButton>(w, "rbManual")->setChecked(true);
        QTest::keyClick(w, Qt::Key_F5);
        EXPECT_FALSE(w->stepOne()->isVisible());
        EXPECT_TRUE(w->stepTwo()->isVisible());
        EXPECT_TRUE(child<QRadioButton>(w, "rbKeep")->isChecked());
        EXPECT_FALSE(child<QDateEdit>(w, "tdate1")->isEnabled());
        child<QRadioButton>(w, "rbPeriod")->setChecked(true);
        EXPECT_TRUE(child<QDateEdit>(w, "tdate1")->isEnabled());
        // No copy, then No to the purge: the window closes with nothing changed.
        ui->answerNo();
        ui->answerNo();
        click(w, "btnOK2");
        EXPECT_FALSE(w->isVisible());
    });
    EXPECT_EQ(ui->texts("question"), (QStringList{"系统初始化之前建议先备份数据库，现在是否备份数据库？",
                                                  "是否要删除指定时间的营业数据？"}));
    // The offer of a copy harms nothing and keeps Yes; the deletion's question defaults to No.
    EXPECT_EQ(ui->questionButtons("系统初始化之前建议先备份数据库，现在是否备份数据库？"), UiServices::Buttons::YesNo);
    EXPECT_TRUE(ui->askedWithNoDefault("是否要删除指定时间的营业数据？"));
    EXPECT_TRUE(ui->texts("info").isEmpty());
    EXPECT_EQ(count("jxc_jhd"), 2);

    // F6 on step one: the copy, then the default option; the shared queries are closed and
    // the settings read again.
    ui->clearShown();
    // An open shared query, checked at the end to show that the clean-up closed it.
    F_DataModule->query("Q_Test", "select * from jxc_jhd").open();
    open<TF_Sjql>("TF_Sjql", [&](TF_Sjql* w) {
        EXPECT_TRUE(w->stepOne()->isVisible());
        child<QRadioButton>(w, "rbManual")->setChecked(true);
        // Yes to the backup, then Yes to deleting all business data.
        ui->answerYes();
        ui->answerYes();
        QTest::keyClick(w, Qt::Key_F6);
    });
    EXPECT_EQ(ui->texts("question").value(1), "是否要删除所有营业数据？");
    EXPECT_TRUE(ui->askedWithNoDefault("是否要删除所有营业数据？"));
    EXPECT_EQ(ui->texts("info"), (QStringList{"备份成功！备份文件保存在" + QDir::toNativeSeparators(copyPath()),
                                              "删除完成！"}));
    EXPECT_TRUE(QFile::exists(copyPath()));
    EXPECT_EQ(count("jxc_jhd"), 0);
    // Goods rows survive; only business records such as orders are deleted.
    EXPECT_EQ(count("jxc_goods", "g_sn='G1'"), 1);
    EXPECT_FALSE(F_DataModule->query("Q_Test").isActive());

    // The stock conversion option.
    ui->clearShown();
    open<TF_Sjql>("TF_Sjql", [&](TF_Sjql* w) {
        child<QRadioButton>(w, "rbManual")->setChecked(true);
        // btnOK1 moves from step one to step two, as F5 does.
        click(w, "btnOK1");
        child<QRadioButton>(w, "rbKeepStock")->setChecked(true);
        // No to the backup, Yes to the delete-and-convert question.
        ui->answerNo();
        ui->answerYes();
        click(w, "btnOK2");
    });
    EXPECT_EQ(ui->texts("question").value(1), "是否要删除所有营业数据，并把库存转为期初建账？");
    EXPECT_TRUE(ui->askedWithNoDefault("是否要删除所有营业数据，并把库存转为期初建账？"));
    // g_kc now holds the 3 from the stock table, no longer the seeded 1.
    EXPECT_EQ(Money::fromVariant(scalar("select g_kc from jxc_goods where g_sn='G1'")).toString(), "3");
    EXPECT_EQ(ui->unexpected(), 0);
}

// Enter in the last box of the year-end closing and of the clean-up's second step deletes
// nothing and asks nothing: only their keys and buttons run them, after their questions.
TEST_F(YearEndWindowsTest, EnterNeverClosesAYearNorCleansUp)
{
    seed();
    const struct {
        const char* window;
        std::function<void(QDialog*)> prepare;   // up to the box the operator types in last
        const char* lastBox;
        Qt::Key key;
        QStringList questions;                    // answered Yes on the key
        const char* done;                         // 1 when the key did its work
    } cases[] = {
        {"TF_Nzjs", [](QDialog* w) { child<QSpinBox>(w, "seYear")->setValue(2025); }, "seYear", Qt::Key_F5,
         {"您确定要进行年终结算吗！"}, "select count(*) from jxc_nj where nj_year='2025'"},
        {"TF_Sjql",
         [](QDialog* w) {
             child<QRadioButton>(w, "rbManual")->setChecked(true);
             QTest::keyClick(w, Qt::Key_F5);
             child<QRadioButton>(w, "rbPeriod")->setChecked(true);
             child<QDateEdit>(w, "tdate1")->setDate(QDate(2026, 1, 1));
         },
         "tdate2", Qt::Key_F6, {"系统初始化之前建议先备份数据库，现在是否备份数据库？", "是否要删除指定时间的营业数据？"},
         "select count(*)=0 from jxc_jhd"},
    };
    // Each case runs in a fresh scripted dialog, with shown texts cleared and all tables
    // snapshotted first.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.window);
        ui->clearShown();
        const QStringList before = snapshotAllTables();
        ui->onDialog([&](QDialog* w) {
            c.prepare(w);
            auto* box = child<QWidget>(w, c.lastBox);
            box->setFocus();
            // Both the main Return key and the keypad Enter are tried.
            for (Qt::Key enter : {Qt::Key_Return, Qt::Key_Enter})
                QTest::keyClick(box, enter);
            for (const char* kind : {"question", "info", "notice"})
                EXPECT_TRUE(ui->texts(kind).isEmpty()) << kind;
            EXPECT_TRUE(w->isVisible());
            EXPECT_EQ(snapshotAllTables(), before);

            // One Yes is queued for each question the key is expected to ask, before the key is
            // sent.
            for (int i = 0; i < c.questions.size(); ++i)
                ui->answerYes();
            QTest::keyClick(box, c.key);
            EXPECT_EQ(ui->texts("question"), c.questions);
            return w->result();
        });
        WindowRegistry::instance().show(c.window);
        // The done query returns 1 only if the key did its work after the questions.
        EXPECT_EQ(scalar(c.done), "1");
        EXPECT_EQ(ui->unexpected(), 0);
    }
}

TEST_F(YearEndWindowsTest, TheGuideOptionHandsOverToTheGuide)
{
    // A plain dialog registered as TF_Guide lets its showing be seen by its object name.
    WindowRegistry::instance().add("TF_Guide", [] {
        auto* d = new QDialog;
        d->setObjectName("TF_Guide");
        return d;
    });
    QStringList shown;
    ui->onDialog([&](QDialog* d) {
        shown << d->objectName();
        EXPECT_TRUE(child<QRadioButton>(d, "rbGuide")->isChecked());
        // A nested handler catches the second dialog, and the clean-up window must already be
        // hidden when it appears.
        ui->onDialog([&](QDialog* g) {
            shown << g->objectName();
            EXPECT_FALSE(d->isVisible());
            return int(QDialog::Rejected);
        });
        QTest::keyClick(d, Qt::Key_F5);
        return d->result();
    });
    WindowRegistry::instance().show("TF_Sjql");
    // The guide follows the clean-up window and no other dialog is shown.
    EXPECT_EQ(shown, (QStringList{"TF_Sjql", "TF_Guide"}));
    EXPECT_EQ(ui->unexpected(), 0);
}
