/*
 * Drives the backup and restore window, and its one-tab variant for the current database, through
 * their widgets by object name. The fixture's `ui` records every message and question, and answers
 * questions as each test sets it to. Each test then checks the stored `jxc_backup` row, the
 * `BackupAuto`/`BackupOnExit` flags and the intervals passed to the backup timer, which are
 * captured in `armed`. Backups land in a temporary folder that is read back to count `.DAT` files.
 */
#include "adminfixture.h"

#include "logic/core/dbrestore.h"
#include "ui/admin/backup.h"
#include "ui/blocks/backuptimer.h"

#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QFrame>
#include <QProgressBar>
#include <QSpinBox>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>

namespace {

class BackupWindow : public AdminTest {
protected:
    void SetUp() override
    {
        AdminTest::SetUp();
        AccountSetName = "系统默认帐套";
        // The timer hook is replaced by one that only records each requested interval, so arming
        // (hours) and stopping (0) can be checked without a real timer; `TearDown` clears it so no
        // later test appends to this fixture's list.
        installBackupTimerArm([this](int hours) { armed << hours; });
    }
    void TearDown() override
    {
        installBackupTimerArm({});
        AdminTest::TearDown();
    }
    // Only `.DAT` files count as backups; other files in the folder are ignored.
    QStringList backups() const { return QDir(folder.path()).entryList({QStringLiteral("*.DAT")}, QDir::Files); }
    QString storedRow()
    {
        // Joins the four columns with '|' and shows a null `back_sj` as "null", so a row written
        // by the one-tab window reads like "0|null|<folder>|-1".
        return scalar(QStringLiteral("select back_auto||'|'||ifnull(back_sj,'null')||'|'||back_path||'|'||back_exit "
                                     "from jxc_backup"));
    }

    QTemporaryDir folder;
    QList<int> armed;
};

} // namespace

TEST_F(BackupWindow, BackupStoresTheRowSetsTheTimerAndCopiesTheDatabase)
{
    TF_Backup w;
    w.show();
    // The window opens on the backup tab, and the hours box stays disabled until automatic backup
    // is ticked.
    EXPECT_EQ(w.PageControl1->currentWidget(), w.TabSheet1);
    EXPECT_FALSE(w.seHours->isEnabled());

    // An empty path is refused before any row is stored.
    click(&w, "btnOK");
    EXPECT_EQ(ui->lastText(), "备份路径必须填写！");
    EXPECT_EQ(count("jxc_backup"), 0);

    // The folder picker fills the box; automatic backup every 3 hours and at exit.
    ui->chooseFile(folder.path() + "/");
    click(&w, "btnPath");
    EXPECT_EQ(ui->shown().last().title, "选择备份目录");
    w.chkAuto->setChecked(true);
    EXPECT_TRUE(w.seHours->isEnabled());
    w.seHours->setValue(3);
    w.chkExit->setChecked(true);
    // F5 acts as the OK button.
    QTest::keyClick(&w, Qt::Key_F5);
    EXPECT_EQ(ui->lastText(), "备份完成！");
    // A ticked box is stored as -1 and an unticked one as 0; the 3 is the hours from the spin box.
    EXPECT_EQ(storedRow(), QString("-1|3|%1/|-1").arg(folder.path()));
    EXPECT_EQ(BackupAuto, "1");
    EXPECT_EQ(BackupOnExit, "1");
    EXPECT_EQ(armed, QList<int>{3});
    // The name is the account set name followed by a timestamp from the fixture's clock.
    EXPECT_EQ(backups(), QStringList{"系统默认帐套26_03_15_10_30_00.DAT"});
    EXPECT_EQ(w.ProgressBar1->value(), 100);

    // The copy opens as a database with the same rows.
    {
        // The copy is opened on its own named connection so the test's main connection stays
        // untouched. Its `back_path` shows that the row was stored before the copy was taken.
        Database copy("backup_window_copy");
        copy.open(QDir(folder.path()).filePath(backups().first()));
        EXPECT_EQ(copy.queryScalar("select count(*) from jxc_role"), scalar("select count(*) from jxc_role"));
        EXPECT_EQ(copy.queryScalar("select back_path from jxc_backup"), folder.path() + "/");
        // Closed before the scope ends so the temporary folder can later be removed.
        copy.close();
    }

    // Shown again, the window shows the stored row; unticked, the timer stops at once.
    w.hide();
    // Showing the window again reads the stored row back into the controls.
    w.show();
    EXPECT_EQ(shownText(&w, "tBackPath"), folder.path() + "/");
    EXPECT_TRUE(w.chkAuto->isChecked());
    EXPECT_EQ(w.seHours->value(), 3);
    EXPECT_TRUE(w.seHours->isEnabled());
    w.chkAuto->setChecked(false);
    w.chkExit->setChecked(false);
    type(&w, "tBackPath", folder.path());
    click(&w, "btnOK");
    EXPECT_EQ(storedRow(), QString("0|3|%1|0").arg(folder.path()));
    EXPECT_EQ(BackupAuto, "0");
    EXPECT_EQ(BackupOnExit, "0");
    // Unticking stops the timer with 0, appended after the earlier 3.
    EXPECT_EQ(armed, (QList<int>{3, 0}));
    // Saving replaces the single row rather than adding one.
    EXPECT_EQ(count("jxc_backup"), 1);
}

TEST_F(BackupWindow, AFailedCopyIsSaidAndNeverReportedDone)
{
    TF_Backup w;
    w.show();
    const struct {
        const char* name;
        QString folder;
    } cases[] = {
        {"missing folder", QDir(folder.path()).filePath("missing")},
        {"folder of a file", QDir(folder.path()).filePath("file.txt")},
    };
    // This file makes the second case's path name a file instead of a folder.
    QFile file(QDir(folder.path()).filePath("file.txt"));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.close();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ui->clearShown();
        type(&w, "tBackPath", c.folder);
        click(&w, "btnOK");
        // Each failure shows exactly one message, so no completion message follows the error.
        EXPECT_EQ(ui->texts().size(), 1);
        EXPECT_TRUE(ui->lastText().startsWith("备份失败：")) << ui->lastText().toStdString();
        EXPECT_EQ(w.ProgressBar1->value(), 0);
    }
    EXPECT_TRUE(backups().isEmpty());

    // A folder longer than the column is refused before anything is stored or copied.
    ui->clearShown();
    // The path is the folder plus 200 characters, which is over the limit.
    type(&w, "tBackPath", folder.path() + "/" + QString(200, QChar(u'长')));
    click(&w, "btnOK");
    EXPECT_EQ(ui->texts(), QStringList{"备份路径太长，不能超过200个字符！"});
    // The row left here is the one from the second failing case, so the row is stored even when
    // the copy then fails.
    EXPECT_EQ(count("jxc_backup"), 1);
    EXPECT_EQ(scalar("select back_path from jxc_backup"), cases[1].folder);
}

TEST_F(BackupWindow, RestoreBringsTheBackupBackAndRefusesAnythingElse)
{
    // The backup is taken before the company name changes, so a successful restore proves itself
    // by bringing the old name back.
    const QString saved = QDir(folder.path()).filePath("saved.DAT");
    backupDatabaseFile(db(), saved);
    db().execSql("update jxc_company set c_jc='后来的'");
    // A file of plain text that is not a database; restoring from it must fail.
    QFile text(QDir(folder.path()).filePath("notes.txt"));
    ASSERT_TRUE(text.open(QIODevice::WriteOnly));
    text.write("不是数据库");
    text.close();

    TF_Backup w;
    w.show();
    type(&w, "tRestoreFile", saved);
    // Switching to the restore tab clears the path typed into its box just before.
    w.PageControl1->setCurrentWidget(w.TabSheet2);
    // Entering the tab empties its box.
    EXPECT_EQ(shownText(&w, "tRestoreFile"), "");
    click(&w, "btnOK");
    EXPECT_EQ(ui->lastText(), "恢复路径必须填写！");

    ui->chooseFile(text.fileName());
    click(&w, "btnFile");
    click(&w, "btnOK");
    EXPECT_TRUE(ui->lastText().startsWith("恢复失败：")) << ui->lastText().toStdString();
    EXPECT_EQ(scalar("select c_jc from jxc_company"), "后来的");
    EXPECT_FALSE(ui->texts().contains("恢复完成！"));

    // Enter in the file box restores nothing and asks nothing.
    ui->clearShown();
    type(&w, "tRestoreFile", saved);
    w.tRestoreFile->setFocus();
    QTest::keyClick(w.tRestoreFile, Qt::Key_Return);
    EXPECT_TRUE(ui->shown().isEmpty());
    EXPECT_EQ(scalar("select c_jc from jxc_company"), "后来的");

    // F5 asks first, naming the file and its date, with No as the default answer; No
    // changes nothing.
    ui->answerNo();
    QTest::keyClick(&w, Qt::Key_F5);
    const QString question = ui->lastText("question");
    EXPECT_TRUE(question.startsWith("恢复数据库将用所选文件替换当前的全部数据，是否继续？")) << question.toStdString();
    EXPECT_TRUE(question.contains(QDir::toNativeSeparators(saved)));
    EXPECT_TRUE(question.contains("文件日期：" + QFileInfo(saved).lastModified().toString("yyyy-MM-dd HH:mm:ss")));
    EXPECT_EQ(ui->lastQuestionButtons(), UiServices::Buttons::YesNoDefaultNo);
    EXPECT_FALSE(ui->texts("info").contains("恢复完成！"));
    EXPECT_EQ(scalar("select c_jc from jxc_company"), "后来的");

    ui->answerYes();
    QTest::keyClick(&w, Qt::Key_F5);
    EXPECT_EQ(ui->lastText(), "恢复完成！");
    EXPECT_EQ(w.ProgressBar2->value(), 100);
    // The restored value is the seeded name, and the global `CompanyShortName` is refreshed to
    // match.
    EXPECT_EQ(scalar("select c_jc from jxc_company"), "Orvane音像");
    EXPECT_EQ(CompanyShortName, "Orvane音像");
    EXPECT_EQ(ui->unexpected(), 0);

    // Back on the backup tab, Enter in the folder box backs up as before.
    w.PageControl1->setCurrentWidget(w.TabSheet1);
    type(&w, "tBackPath", folder.path());
    w.tBackPath->setFocus();
    QTest::keyClick(w.tBackPath, Qt::Key_Return);
    EXPECT_EQ(ui->lastText(), "备份完成！");
}

TEST_F(BackupWindow, TheCurrentDatabaseBackupStoresNoAutomaticBackup)
{
    // An existing row with automatic backup every 5 hours, which the one-tab window must
    // overwrite.
    db().execSql("insert into jxc_backup (back_auto,back_sj,back_path,back_exit) values (-1,5,?,0)", {folder.path()});
    BackupAuto = "1";
    TF_Backup2 w;
    w.show();
    EXPECT_EQ(w.windowTitle(), "备份当前数据库");
    // The variant has a single tab and no automatic-backup checkbox.
    EXPECT_EQ(w.PageControl1->count(), 1);
    EXPECT_EQ(w.findChild<QCheckBox*>("chkAuto"), nullptr);
    EXPECT_EQ(shownText(&w, "tBackPath"), folder.path());
    w.chkExit->setChecked(true);
    click(&w, "btnOK");
    EXPECT_EQ(ui->lastText(), "备份完成！");
    // The variant stores automatic backup as off with null hours, and keeps the path and the
    // at-exit choice.
    EXPECT_EQ(storedRow(), QString("0|null|%1|-1").arg(folder.path()));
    EXPECT_EQ(backups().size(), 1);
    // The application state and the timer wait for the main window's next activation.
    EXPECT_EQ(BackupAuto, "1");
    EXPECT_TRUE(armed.isEmpty());
}

TEST_F(BackupWindow, EscClosesTheExplanationFirst)
{
    TF_Backup w;
    w.show();
    click(&w, "btnInfo");
    EXPECT_TRUE(w.pnlInfo->isVisible());
    // The first Esc only hides the explanation panel; the second closes the window.
    QTest::keyClick(&w, Qt::Key_Escape);
    EXPECT_FALSE(w.pnlInfo->isVisible());
    EXPECT_TRUE(w.isVisible());
    QTest::keyClick(&w, Qt::Key_Escape);
    EXPECT_FALSE(w.isVisible());
}
