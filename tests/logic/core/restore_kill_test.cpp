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

    // The program's start: what it found, then the leftover sweep.
    QString start()
    {
        program().dataModule().openAtStart();
        removeKilledCopies(db(), program().dir());
        return program().dataModule().startNotice();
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

TEST_F(RestoreKilled, AtEveryStepTheNextStartFindsTheDataWhole)
{
    const QString wasStopped = QStringLiteral("上次恢复数据库时程序被中断。现在的数据完整，可以使用；如果它不是所选备份的数据，请重新恢复。");
    const struct {
        const char* killAt;
        const char* failAt; // a step made to fail first: the restored data does not open
        Data data;
        QString notice;
    } cases[] = {
        {"staged", nullptr, Data::AsItWas, QString()},
        {"safety-written", nullptr, Data::AsItWas, QString()},
        {"safety-kept", nullptr, Data::AsItWas, wasStopped},
        {"copying", nullptr, Data::AsItWas, wasStopped},
        {"copied", nullptr, Data::Restored, wasStopped},
        {"opened", nullptr, Data::Restored, wasStopped},
        {"finished", nullptr, Data::Restored, QString()},
        // The restored data failed to open and was being put back.
        {"putting-back", "copied", Data::Restored, wasStopped},
        {"put-back", "copied", Data::AsItWas, wasStopped},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.killAt);
        ASSERT_TRUE(restoreKilledAt(c.killAt, c.failAt));
        EXPECT_EQ(start(), c.notice);
        expectWhole(c.data);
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

// Killed after the copy, with data the start cannot open whole (here: a trigger written into
// it afterwards, the file removed, the file overwritten): the start puts the data as it was
// back, also when it is itself killed while doing so.
TEST_F(RestoreKilled, TheStartPutsTheDataBackWhenTheRestoredDataDoesNotOpenWhole)
{
    const QString undone = QStringLiteral("上次恢复数据库没有完成，恢复前的数据已经放回。");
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
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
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
        EXPECT_EQ(start(), undone);
        expectWhole(Data::AsItWas);
        EXPECT_EQ(count(QStringLiteral("sqlite_master"), QStringLiteral("name='tr_log'")), 0);
        EXPECT_FALSE(QFileInfo::exists(keptPath()));
        expectNoCopyLeft(c.setAside);
        db().execSql(QStringLiteral("delete from jxc_log where log_note='之后'"));
        QFile::remove(livePath() + QStringLiteral(".恢复失败"));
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
    // The leftover sweep never takes it.
    removeCopyLeftovers(QFileInfo(livePath()).absolutePath(), QStringLiteral("jxc.db"));
    EXPECT_TRUE(QFileInfo::exists(keptPath()));
}
