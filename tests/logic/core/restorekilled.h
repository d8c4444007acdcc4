#pragma once

// A shop whose restore, or the start after it, is killed: the data as it was and the data of a
// backup taken before it differ in the company name and a sale.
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
#include <functional>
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
        for (int i = 0; i < logRows; ++i)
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

    // Runs `work` in a child process on a connection of its own; returns whether it died by
    // a kill. The parent's connection is closed meanwhile.
    bool killedInChild(const std::function<void(TF_DataModule&)>& work)
    {
        const QString dir = program().dir();
        db().close();
        const pid_t child = fork();
        if (child == 0) {
            try {
                TF_DataModule dm(dir);
                work(dm);
            } catch (...) {
            }
            ::_exit(3);
        }
        int status = 0;
        ::waitpid(child, &status, 0);
        return WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL;
    }

    // Runs `work` in a child with the step hook; the child is killed at the step named
    // `killAt` (after failing the step `failAt`, when named).
    bool killedAt(const char* killAt, const std::function<void(TF_DataModule&, const RestoreStep&)>& work,
                  const char* failAt = nullptr)
    {
        const RestoreStep hook = [&](const char* step) {
            if (failAt && qstrcmp(step, failAt) == 0)
                throw DbError(QStringLiteral("打开失败"));
            if (qstrcmp(step, killAt) == 0)
                ::kill(::getpid(), SIGKILL);
        };
        return killedInChild([&](TF_DataModule& dm) { work(dm, hook); });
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
        EXPECT_EQ(count(QStringLiteral("jxc_log")), logRows);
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

    QString dataFolder() { return QFileInfo(livePath()).absolutePath(); }

    // The data as it was before the restore, for the next case.
    void backToTheDataAsItWas(Data data)
    {
        if (data == Data::Restored) {
            db().execSql(QStringLiteral("insert into jxc_lsxsd (gl_djh,ls_xsrq,ls_yfje) values ('XS260315010001','2026-03-15',590)"));
            db().execSql(QStringLiteral("update jxc_company set c_jc='现在的'"));
        }
        db().execSql(QStringLiteral("delete from jxc_log where log_note='之后'"));
    }

    int logRows = 600;
    QTemporaryDir folder;
    QString backup;
};

} // namespace


inline const QString restoredNotice = QStringLiteral("上次恢复数据库时程序被中断，恢复已经完成：现在的数据是所选备份的数据。");
inline const QString notRestoredNotice = QStringLiteral("上次恢复数据库时程序被中断，数据没有恢复：现在的数据是恢复前的数据。");
inline const QString undoneNotice = QStringLiteral("上次恢复数据库没有完成，恢复前的数据已经放回：现在的数据是恢复前的数据。");
