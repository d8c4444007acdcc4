// A restore killed at any of its steps, then the program started again: the data is the data
// as it was or the restored data, whole, and no copy of it is left behind.
#include "logic/admin/backup_settings.h"
#include "logic/core/appstate.h"
#include "logic/core/dbrestore.h"
#include "logic/core/settings.h"
#include "testdb.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <csignal>
#include <sys/wait.h>
#include <unistd.h>

namespace {

enum class Data { AsItWas, Restored };

// What may become of the restored data before the start: a trigger written into it, or the
// file overwritten with what is no database.
void addTrigger(const QString& live)
{
    Database d(QStringLiteral("spoil"));
    d.open(live, Database::OpenMode::ExistingOnly);
    d.execSql(QStringLiteral("create trigger tr_log after insert on jxc_log begin delete from jxc_goods; end"));
    d.close();
}

void overwrite(const QString& path)
{
    QFile::remove(path + QStringLiteral("-wal"));
    QFile::remove(path + QStringLiteral("-shm"));
    QFile f(path);
    if (f.open(QIODevice::WriteOnly | QIODevice::Truncate))
        f.write(QByteArray(8192, 'x'));
}

class RestoreKilled : public DbTest {
protected:
    void SetUp() override
    {
        DbTest::SetUp();
        // Enough rows that a copy takes more than one step, so a kill can fall inside it.
        const QString note(1800, QChar(u'备'));
        Transaction tx(db());
        for (int i = 0; i < 600; ++i)
            db().execSql(QStringLiteral("insert into jxc_log (log_time,a_name,log_note) values ('2026-03-14 09:00:00','admin',?)"),
                         {note});
        tx.commit();
        db().execSql(QStringLiteral("update jxc_company set c_jc='备份的'"));
        backup = QDir(folder.path()).filePath(QStringLiteral("backup.DAT"));
        backupDatabaseFile(db(), backup);
        // The shop after the backup: a sale and another company name.
        db().execSql(QStringLiteral("insert into jxc_lsxsd (gl_djh,ls_xsrq,ls_yfje) values ('XS260315010001','2026-03-15',590)"));
        db().execSql(QStringLiteral("update jxc_company set c_jc='现在的'"));
    }

    QString livePath() { return db().filePath(); }
    QString keptPath() { return restoreSafetyCopyPath(livePath()); }

    // Runs `work` in a child process on a connection of its own, with the step hook; the child
    // is killed at the step named `killAt` (after failing the step `failAt`, when named).
    // Returns whether it died by the kill. The parent's connection is closed meanwhile.
    bool killedAt(const char* killAt, const std::function<void(TF_DataModule&, const RestoreStep&)>& work,
                  const char* failAt = nullptr)
    {
        const QString dir = program().dir();
        db().close();
        const pid_t child = fork();
        if (child == 0) {
            const RestoreStep hook = [&](const char* step) {
                if (failAt && qstrcmp(step, failAt) == 0)
                    throw DbError(QStringLiteral("打开失败"));
                if (qstrcmp(step, killAt) == 0)
                    ::kill(::getpid(), SIGKILL);
            };
            try {
                TF_DataModule dm(dir);
                work(dm, hook);
            } catch (...) {
            }
            ::_exit(3);
        }
        int status = 0;
        ::waitpid(child, &status, 0);
        return WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL;
    }

    bool restoreKilledAt(const char* killAt, const char* failAt = nullptr)
    {
        const QString source = backup;
        return killedAt(killAt, [&](TF_DataModule& dm, const RestoreStep& hook) {
            dm.openMainDatabase();
            restoreDatabase(dm, source, {}, hook);
        }, failAt);
    }

    // The program's start: what it found, then the leftover sweep. What the restore made
    // beside the database is gone before the notice is shown.
    QString start()
    {
        program().dataModule().openAtStart();
        const QString notice = program().dataModule().startNotice();
        if (!notice.isEmpty()) {
            EXPECT_TRUE(QDir(QFileInfo(livePath()).absolutePath())
                            .entryList({QStringLiteral(".jxc.db.*")}, QDir::Files | QDir::Hidden)
                            .isEmpty());
        }
        removeKilledCopies(db(), program().dir());
        return notice;
    }

    // The data is one of the two, whole; the settings were read from it.
    void expectWhole(Data data)
    {
        ASSERT_TRUE(db().isOpen());
        EXPECT_EQ(scalar(QStringLiteral("pragma integrity_check")), QStringLiteral("ok"));
        const bool restored = data == Data::Restored;
        EXPECT_EQ(scalar(QStringLiteral("select c_jc from jxc_company")), restored ? QStringLiteral("备份的") : QStringLiteral("现在的"));
        EXPECT_EQ(count(QStringLiteral("jxc_lsxsd")), restored ? 0 : 1);
        EXPECT_EQ(count(QStringLiteral("jxc_log")), 600);
        loadSettings(db());
        db().execSql(QStringLiteral("insert into jxc_log (log_time,a_name,log_note) values ('2026-03-15 10:31:00','admin','之后')"));
    }

    // Beside the database only the database and SQLite's own files (and `also`) are left.
    void expectNoCopyLeft(const QStringList& also = {})
    {
        QStringList files = QDir(QFileInfo(livePath()).absolutePath()).entryList(QDir::Files | QDir::Hidden);
        for (const QString& f : {QStringLiteral("jxc.db"), QStringLiteral("jxc.db-wal"), QStringLiteral("jxc.db-shm")})
            files.removeAll(f);
        for (const QString& f : also)
            files.removeAll(f);
        EXPECT_TRUE(files.isEmpty()) << files.join(QLatin1Char(' ')).toStdString();
    }

    QTemporaryDir folder;
    QString backup;
};

} // namespace

const QString restoredNotice = QStringLiteral("上次恢复数据库时程序被中断，恢复已经完成：现在的数据是所选备份的数据。");
const QString notRestoredNotice = QStringLiteral("上次恢复数据库时程序被中断，数据没有恢复：现在的数据是恢复前的数据。");
const QString undoneNotice = QStringLiteral("上次恢复数据库没有完成，恢复前的数据已经放回：现在的数据是恢复前的数据。");

TEST_F(RestoreKilled, AtEveryStepTheNextStartFindsTheDataWholeAndSaysWhichItIs)
{
    const struct {
        const char* killAt;
        const char* failAt; // a step made to fail first: the restored data does not open
        Data data;
        QString notice;
    } cases[] = {
        {"staged", nullptr, Data::AsItWas, QString()},
        {"recorded", nullptr, Data::AsItWas, notRestoredNotice},
        {"safety-written", nullptr, Data::AsItWas, notRestoredNotice},
        {"safety-kept", nullptr, Data::AsItWas, notRestoredNotice},
        {"copying", nullptr, Data::AsItWas, notRestoredNotice},
        {"copied", nullptr, Data::Restored, restoredNotice},
        {"opened", nullptr, Data::Restored, restoredNotice},
        {"kept-removed", nullptr, Data::Restored, restoredNotice},
        {"finished", nullptr, Data::Restored, QString()},
        // The restored data failed to open and was being put back: it goes back, whatever the
        // file holds when the program starts again.
        {"putting-back", "copied", Data::AsItWas, undoneNotice},
        {"put-back", "copied", Data::AsItWas, undoneNotice},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.killAt);
        ASSERT_TRUE(restoreKilledAt(c.killAt, c.failAt));
        EXPECT_EQ(start(), c.notice);
        expectWhole(c.data);
        EXPECT_EQ(scalar(QStringLiteral("pragma application_id")), QStringLiteral("0"));
        EXPECT_FALSE(QFileInfo::exists(keptPath()));
        expectNoCopyLeft();
        // The next case starts from the data as it was.
        if (c.data == Data::Restored) {
            db().execSql(QStringLiteral("insert into jxc_lsxsd (gl_djh,ls_xsrq,ls_yfje) values ('XS260315010001','2026-03-15',590)"));
            db().execSql(QStringLiteral("update jxc_company set c_jc='现在的'"));
        }
        db().execSql(QStringLiteral("delete from jxc_log where log_note='之后'"));
    }
}

// Killed after the copy, with data the start cannot open as the restore made it (here: a
// trigger written into it afterwards, the file removed, the file overwritten): the start puts
// the data as it was back, with the permissions of the database file, also when it is itself
// killed while doing so, and names a file it had to set aside.
TEST_F(RestoreKilled, TheStartPutsTheDataBackWhenTheRestoredDataDoesNotOpenAsMade)
{
    const QString setAside = QStringLiteral("\n不能打开的数据库文件已另存为 ") +
                             QDir::toNativeSeparators(restoreSetAsidePath(livePath())) + QStringLiteral("。");
    const struct {
        const char* name;
        std::function<void(const QString& live)> spoil;
        const char* killStartAt; // the first start is killed there
        QStringList setAside;
    } cases[] = {
        {"a trigger", addTrigger, nullptr, {}},
        {"a trigger, the start killed while putting back", addTrigger, "putting-back", {}},
        {"the file removed",
         [](const QString& live) {
             for (const QString& suffix : {QString(), QStringLiteral("-wal"), QStringLiteral("-shm")})
                 QFile::remove(live + suffix);
         },
         nullptr, {}},
        {"the file overwritten", overwrite, nullptr, {QStringLiteral("jxc.db.恢复失败")}},
        {"the file overwritten, the start killed while putting back", overwrite, "putting-back",
         {QStringLiteral("jxc.db.恢复失败")}},
    };
    const QFile::Permissions shared = QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup | QFile::WriteGroup;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(QFile::setPermissions(livePath(), shared));
        ASSERT_TRUE(restoreKilledAt("copied"));
        c.spoil(livePath());
        if (c.killStartAt) {
            const QString live = livePath();
            ASSERT_TRUE(killedAt(c.killStartAt, [&](TF_DataModule&, const RestoreStep& hook) {
                Database d(QStringLiteral("start"));
                finishInterruptedRestore(d, live, hook);
            }));
            EXPECT_TRUE(QFileInfo::exists(keptPath()));
        }
        EXPECT_EQ(start(), undoneNotice + (c.setAside.isEmpty() ? QString() : setAside));
        expectWhole(Data::AsItWas);
        EXPECT_EQ(count(QStringLiteral("sqlite_master"), QStringLiteral("name='tr_log'")), 0);
        EXPECT_EQ(QFileInfo(livePath()).permissions() & (shared | QFile::ReadOther | QFile::WriteOther), shared);
        EXPECT_FALSE(QFileInfo::exists(keptPath()));
        expectNoCopyLeft(c.setAside);
        db().execSql(QStringLiteral("delete from jxc_log where log_note='之后'"));
        QFile::remove(restoreSetAsidePath(livePath()));
    }
}

// The restored data failed to open and the data as it was could not go back then (the disk
// full, say): the next start puts it back, although the restored data would open by then.
TEST_F(RestoreKilled, AfterAFailedPutBackTheNextStartPutsTheDataBack)
{
    const QString away = keptPath() + QStringLiteral(".away");
    try {
        restoreDatabase(program().dataModule(), backup, {}, [&](const char* step) {
            if (qstrcmp(step, "copied") == 0) {
                QFile::rename(keptPath(), away);
                throw DbError(QStringLiteral("打开失败"));
            }
        });
        ADD_FAILURE() << "restored";
    } catch (const DbError& e) {
        EXPECT_TRUE(e.message().contains(QStringLiteral("启动时将放回原来的数据"))) << e.message().toStdString();
    }
    ASSERT_TRUE(QFile::rename(away, keptPath()));
    EXPECT_EQ(start(), undoneNotice);
    expectWhole(Data::AsItWas);
    EXPECT_FALSE(QFileInfo::exists(keptPath()));
    expectNoCopyLeft();
}

// Views and the like the shop's own database holds (a report tool's, say) never stop a start
// after a restore that stopped before its copy: the data as it was stays, with them.
TEST_F(RestoreKilled, TheShopsOwnSchemaNeverStopsTheStart)
{
    db().execSql(QStringLiteral("create view v_report_sales as select ls_xsrq,sum(ls_yfje) as total from jxc_lsxsd group by ls_xsrq"));
    for (const char* killAt : {"safety-kept", "copying"}) {
        SCOPED_TRACE(killAt);
        ASSERT_TRUE(restoreKilledAt(killAt));
        EXPECT_EQ(start(), notRestoredNotice);
        expectWhole(Data::AsItWas);
        EXPECT_EQ(scalar(QStringLiteral("select total from v_report_sales")), QStringLiteral("590"));
        EXPECT_FALSE(QFileInfo::exists(keptPath()));
        db().execSql(QStringLiteral("delete from jxc_log where log_note='之后'"));
    }
}

// When the data as it was cannot be put back either, the start says where it is kept and
// leaves it there; nothing is made in place of the data.
TEST_F(RestoreKilled, WhenNothingCanBePutBackTheStartSaysWhereTheDataIs)
{
    ASSERT_TRUE(restoreKilledAt("copied"));
    // Both the restored data and the kept data spoilt.
    overwrite(livePath());
    overwrite(keptPath());
    try {
        program().dataModule().openAtStart();
        ADD_FAILURE() << "started";
    } catch (const DbError& e) {
        EXPECT_TRUE(e.message().startsWith(QStringLiteral("上次恢复数据库没有完成，原来的数据不能放回，它保存在 ")))
            << e.message().toStdString();
        EXPECT_TRUE(e.message().contains(QDir::toNativeSeparators(keptPath())));
    }
    EXPECT_TRUE(QFileInfo::exists(keptPath()));
    EXPECT_TRUE(QFileInfo::exists(restoreRecordPath(livePath())));
    // The leftover sweep never takes it.
    removeCopyLeftovers(QFileInfo(livePath()).absolutePath(), QStringLiteral("jxc.db"));
    EXPECT_TRUE(QFileInfo::exists(keptPath()));
}
