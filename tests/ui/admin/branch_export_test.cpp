/*
 * Tests the branch settings window and the branch export window. Branch settings store a code and
 * name in `jxc_fd`. The export writes a five-sheet workbook into a chosen folder and stores the
 * export day in `fd_dcrq`. Results are read back through `Workbook` and through SQL helpers on the
 * fixture. Failure cases check that a message is shown, the window stays open, no file is left and
 * no date is stored; the full-disk case lowers the process's file size limit around a single
 * click.
 */
#include "adminfixture.h"

#include "logic/admin/branch.h"
#include "logic/base/workbook.h"
#include "ui/admin/fdexport.h"

#include <QDateEdit>
#include <QDir>
#include <QProgressBar>
#include <QTemporaryDir>
#include <QTest>

#include <csignal>
#include <sys/resource.h>

namespace {

class Branch : public AdminTest {
protected:
    // Each row is joined as code|name|date with rows separated by ';' and a null date shown as
    // empty, so the seeded row reads "<code>|<name>|".
    QString branchRows() { return scalar("select group_concat(fd_sn||'|'||fd_name||'|'||ifnull(fd_dcrq,''),';') from jxc_fd"); }
    // Hidden files are listed too, so a dot-prefixed half-written copy left by an export still
    // counts.
    QStringList workbooks() const { return QDir(folder.path()).entryList(QDir::Files | QDir::Hidden); }

    QTemporaryDir folder;
};

} // namespace

TEST_F(Branch, TheNameIsStoredInEveryRowOrInANewOne)
{
    TF_Fdsz w;
    w.show();
    EXPECT_EQ(shownText(&w, "tFdsn"), "100001");
    EXPECT_EQ(shownText(&w, "tFdname"), "Orvane旗舰店");

    // Empty code or name: the message, nothing stored.
    const struct {
        const char* code;
        const char* name;
        const char* message;
    } refused[] = {{" ", "东门店", "分店编号不能为空，请重新输入！"}, {"200001", "", "分店名称不能为空，请重新输入！"}};
    for (const auto& r : refused) {
        ui->clearShown();
        type(&w, "tFdsn", r.code);
        type(&w, "tFdname", r.name);
        click(&w, "btnOK");
        EXPECT_EQ(ui->texts(), QStringList{r.message});
        EXPECT_EQ(branchRows(), "100001|Orvane旗舰店|");
    }

    db().execSql("insert into jxc_fd (fd_sn,fd_name,fd_dcrq) values ('100002','旧的','2026-01-01')");
    ui->clearShown();
    type(&w, "tFdsn", " 200001 ");
    // The ASCII apostrophe comes back in the expected row as the ‘ mark, so it is replaced before
    // storing.
    type(&w, "tFdname", "东门店's");
    QTest::keyClick(&w, Qt::Key_F5);
    EXPECT_EQ(ui->texts(), QStringList{"保存成功！"});
    EXPECT_FALSE(w.isVisible());
    // Every existing row, including the one inserted with a date, takes the new code and name, and
    // each row keeps its own date.
    EXPECT_EQ(branchRows(), "200001|东门店‘s|;200001|东门店‘s|2026-01-01");

    // With no rows, the code box shows empty and a save inserts a single row.
    db().execSql("delete from jxc_fd");
    w.show();
    EXPECT_EQ(shownText(&w, "tFdsn"), "");
    type(&w, "tFdsn", "300001");
    type(&w, "tFdname", "西门店");
    click(&w, "btnOK");
    EXPECT_EQ(branchRows(), "300001|西门店|");
}

TEST_F(Branch, TheExportWritesFiveSheetsReadBackWhole)
{
    // A goods code with leading zeros, to check that the sheet keeps it as text.
    db().execSql("insert into jxc_goods (g_sn,g_name,g_jm,g_sj) values ('00012345','测试影碟','CSYD',25.5)");
    db().execSql("insert into jxc_kcsp (g_sn,ck_sn,kc_sl,kc_cbj) values ('00012345','100001',7,12.25)");
    for (const char* day : {"2026-03-09", "2026-03-10", "2026-03-12", "2026-03-13"}) {
        // For a day "YYYY-MM-DD" the number is "XS" + "YYMMDD" + "010001": mid(2) drops the
        // century and remove('-') joins the rest.
        const QString number = QString("XS%1010001").arg(QString(day).mid(2).remove('-'));
        db().execSql("insert into jxc_lsxsd (gl_djh,ls_xsrq,a_name) values (?,?,'admin')", {number, day});
        db().execSql("insert into jxc_lsxssp (gl_djh,g_sn,ls_dj,ls_sl,ls_zhje,a_name) values (?,'00012345',25.5,2,51,'admin')",
                     {number});
    }
    db().execSql("insert into jxc_xsthd (gl_djh,th_xsrq,a_name) values ('XT260312010001','2026-03-12','admin')");
    db().execSql("insert into jxc_xsthsp (gl_djh,g_sn,th_dj,th_sl,th_zhje,a_name) "
                 "values ('XT260312010001','00012345',25.5,1,25.5,'admin')");

    TF_FdExport w;
    w.show();
    EXPECT_EQ(w.windowTitle(), "数据导出(分店编号:100001分店名称:Orvane旗舰店)");
    EXPECT_EQ(shownText(&w, "lblLast"), "最后一次导出时间为：");
    // The start date is the fixture's current day, the same day stored as `fd_dcrq` after export.
    EXPECT_EQ(w.tdate1->date(), QDate(2026, 3, 15));
    EXPECT_TRUE(shownText(&w, "tPath").endsWith(QDir::separator()));

    type(&w, "tPath", "");
    click(&w, "btnOK");
    EXPECT_EQ(ui->lastText(), "导出路径不能为空，请重新输入！");

    ui->chooseFile(folder.path());
    click(&w, "btnBrowse");
    EXPECT_EQ(ui->shown().last().title, "选择导出路径");
    // The period includes both ends, so only the two sales days inside it are exported (checked at
    // 425).
    w.tdate1->setDate(QDate(2026, 3, 10));
    w.tdate2->setDate(QDate(2026, 3, 12));
    QTest::keyClick(&w, Qt::Key_F5);
    EXPECT_EQ(ui->lastText(), "备份完成！");
    EXPECT_EQ(w.ProgressBar1->value(), 100);
    EXPECT_FALSE(w.isVisible());
    // Exactly one file remains, and since hidden files are listed, no temporary copy is left
    // beside it.
    ASSERT_EQ(workbooks(), QStringList{"系统数据库26_03_15_10_30_00.xlsx"});
    EXPECT_EQ(scalar("select fd_dcrq from jxc_fd"), "2026-03-15");

    auto book = Workbook::open(QDir(folder.path()).filePath(workbooks().first()));
    EXPECT_EQ(book->sheetNames(), (QStringList{"1", "2", "3", "4", "5"}));
    const WorkbookSheet goods = book->sheet("1");
    // The goods sheet carries every column of `jxc_goods`, as many as a `select *` returns.
    EXPECT_EQ(goods.captions.size(), db().openSelect("select * from jxc_goods").record().count());
    // The seeded discount-balancing goods and ours, codes with their leading zeros.
    ASSERT_EQ(goods.rowCount(), 2);
    EXPECT_EQ(goods.text(0, goods.columnOf("g_sn")), "00000000");
    EXPECT_EQ(goods.text(1, goods.columnOf("g_sn")), "00012345");
    EXPECT_EQ(goods.cell(1, goods.columnOf("g_sj")).toDouble(), 25.5);
    const WorkbookSheet stock = book->sheet("2");
    EXPECT_EQ(stock.captions, (QStringList{"g_sn", "kc_sl", "kc_cbj"}));
    // Column 2 is `kc_cbj`, per the captions just checked.
    EXPECT_EQ(stock.cell(0, 2).toDouble(), 12.25);
    // The period's both ends are in: the 10th and the 12th, not the 9th nor the 13th.
    const WorkbookSheet sales = book->sheet("3");
    EXPECT_EQ(sales.captions, (QStringList{"gl_djh", "ls_dj", "ls_sl", "a_name", "ls_zhje", "ls_xsrq"}));
    ASSERT_EQ(sales.rowCount(), 2);
    EXPECT_EQ(sales.text(0, 5), "2026-03-10");
    EXPECT_EQ(sales.text(1, 5), "2026-03-12");
    const WorkbookSheet returns = book->sheet("4");
    EXPECT_EQ(returns.captions, (QStringList{"gl_djh", "th_dj", "th_sl", "a_name", "th_zhje", "th_xsrq"}));
    EXPECT_EQ(returns.rowCount(), 1);
    const WorkbookSheet branch = book->sheet("5");
    EXPECT_EQ(branch.captions, (QStringList{"fd_sn", "fd_name"}));
    EXPECT_EQ(branch.text(0, 0), "100001");

    // Shown again: the last export's date.
    w.show();
    EXPECT_EQ(shownText(&w, "lblLast"), "最后一次导出时间为：2026-03-15");
}

// A disk that takes no more than a few kilobytes (a file size limit stands for the full disk):
// the operator is told the disk is full or the folder not writable, not the zip library's
// code; no file is left and no date is stored.
TEST_F(Branch, AnExportOntoAFullDiskSaysSo)
{
    // 200 goods with codes F00000 to F00199 make the workbook larger than the 4096-byte limit set
    // below.
    for (int i = 0; i < 200; ++i)
        db().execSql("insert into jxc_goods (g_sn,g_name,g_sj) values (?,?,10)",
                     {QString("F%1").arg(i, 5, 10, QChar('0')), QString("满盘测试商品%1号").arg(i)});
    TF_FdExport w;
    w.show();
    type(&w, "tPath", folder.path());
    rlimit before{};
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &before), 0);
    // With SIGXFSZ ignored, passing the limit makes the write fail with an error instead of ending
    // the test process.
    const auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
    rlimit small = before;
    small.rlim_cur = 4096;
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
    click(&w, "btnOK");
    // The limit and handler are restored right after the click, before any expectation, so nothing
    // else runs under the small limit.
    setrlimit(RLIMIT_FSIZE, &before);
    std::signal(SIGXFSZ, oldHandler);
    EXPECT_TRUE(ui->lastText().startsWith("导出失败：磁盘已满或文件夹不能写入：")) << ui->lastText().toStdString();
    EXPECT_FALSE(ui->lastText().contains("ZIP")) << ui->lastText().toStdString();
    // A failed export keeps the window open and stores no date.
    EXPECT_TRUE(w.isVisible());
    EXPECT_EQ(scalar("select fd_dcrq from jxc_fd"), "");
    EXPECT_TRUE(workbooks().isEmpty()) << workbooks().join(' ').toStdString();
}

// What a killed export left beside its workbook (its half-written copy) goes at the next export
// of its kind; another file of the folder stays.
TEST_F(Branch, AnExportRemovesWhatAKilledExportLeft)
{
    const QDir dir(folder.path());
    for (const QString& name : {QString(".系统数据库26_03_14_09_00_00.xlsx.Ab12Cd"), QString("其他.xlsx"),
                                QString(".备忘.txt.Ab12Cd")}) {
        QFile f(dir.filePath(name));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("partial");
    }
    TF_FdExport w;
    w.show();
    type(&w, "tPath", folder.path());
    click(&w, "btnOK");
    EXPECT_EQ(ui->lastText(), "备份完成！");
    EXPECT_EQ(workbooks(), (QStringList{".备忘.txt.Ab12Cd", "其他.xlsx", "系统数据库26_03_15_10_30_00.xlsx"}));
}

TEST_F(Branch, AFailedExportLeavesNoFileAndNoDate)
{
    TF_FdExport w;
    w.show();
    type(&w, "tPath", QDir(folder.path()).filePath("missing"));
    click(&w, "btnOK");
    EXPECT_TRUE(ui->lastText().startsWith("导出失败：")) << ui->lastText().toStdString();
    EXPECT_TRUE(w.isVisible());
    EXPECT_EQ(scalar("select fd_dcrq from jxc_fd"), "");
    EXPECT_TRUE(workbooks().isEmpty());

    // Without a branch row nothing can be exported.
    db().execSql("delete from jxc_fd");
    ui->clearShown();
    w.hide();
    w.show();
    EXPECT_EQ(ui->texts(), QStringList{"分店信息不存在，不能导出！"});
    EXPECT_FALSE(w.btnOK->isEnabled());
    EXPECT_FALSE(w.btnBrowse->isEnabled());
    // F5 does nothing either, so the message count stays at one.
    QTest::keyClick(&w, Qt::Key_F5);
    EXPECT_EQ(ui->texts().size(), 1);
}
