// The chosen backup read as SQLite reads it, wherever it lies: a name that is a link stands for
// the file it names, whose log and journal lie beside that file; a log beside a file that
// keeps none belongs to another file and never reaches the shop's data.
#include "logic/core/appstate.h"
#include "logic/core/dbrestore.h"
#include "logic/core/settings.h"
#include "testdb.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <functional>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

// A writer of the file that died at work: its statements run in a child that ends without
// closing the file, so that its journal or its log stays beside the file as it left them.
void writerDiedAfter(const QString& path, const char* statements)
{
    const pid_t writer = fork();
    if (writer == 0) {
        sqlite3* raw = nullptr;
        sqlite3_open_v2(QFile::encodeName(path).constData(), &raw, SQLITE_OPEN_READWRITE, nullptr);
        sqlite3_exec(raw, statements, nullptr, nullptr, nullptr);
        ::_exit(0);
    }
    int status = 0;
    ::waitpid(writer, &status, 0);
}

// Every file of a folder and its subfolders with a digest of its bytes (a link as its target).
QStringList folderDigest(const QString& folder)
{
    QStringList files;
    const QDir root(folder);
    std::function<void(const QString&)> walk = [&](const QString& dir) {
        for (const QFileInfo& f : QDir(dir).entryInfoList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot |
                                                           QDir::System,
                                                           QDir::Name)) {
            const QString name = root.relativeFilePath(f.filePath());
            if (f.isSymLink()) {
                files << name + QStringLiteral(" -> ") + f.symLinkTarget();
            } else if (f.isDir()) {
                walk(f.filePath());
            } else {
                QFile file(f.filePath());
                files << name + QLatin1Char(' ') +
                             (file.open(QIODevice::ReadOnly)
                                  ? QString::fromLatin1(QCryptographicHash::hash(file.readAll(), QCryptographicHash::Sha256).toHex())
                                  : QStringLiteral("unreadable"));
            }
        }
    };
    walk(folder);
    return files;
}

bool makeLink(const QString& target, const QString& link)
{
    QDir().mkpath(QFileInfo(link).absolutePath());
    return ::symlink(QFile::encodeName(target).constData(), QFile::encodeName(link).constData()) == 0;
}

class RestoreSource : public DbTest {
protected:
    void SetUp() override
    {
        DbTest::SetUp();
        // Enough rows that a writer with a small cache spills a change into the file before
        // it commits.
        const QString note(600, QChar(u'前'));
        Transaction tx(db());
        for (int i = 0; i < 300; ++i)
            db().execSql(QStringLiteral("insert into jxc_log (log_time,a_name,log_note) values ('2026-03-14 09:00:00','admin',?)"),
                         {note});
        tx.commit();
        db().execSql(QStringLiteral("update jxc_company set c_jc='提交过的'"));
    }

    QString backupAt(const QString& relative)
    {
        const QString path = QDir(medium.path()).filePath(relative);
        QDir().mkpath(QFileInfo(path).absolutePath());
        backupDatabaseFile(db(), path);
        return path;
    }
    // The shop after the backups: another company name and a sale.
    void changeTheShop()
    {
        db().execSql(QStringLiteral("insert into jxc_lsxsd (gl_djh,ls_xsrq,ls_yfje) values ('XS260315010001','2026-03-15',590)"));
        db().execSql(QStringLiteral("update jxc_company set c_jc='现在的'"));
        loadSettings(db());
    }
    QString shopState()
    {
        return scalar(QStringLiteral("select c_jc from jxc_company")) + QLatin1Char('|') +
               QString::number(count(QStringLiteral("jxc_lsxsd"))) + QLatin1Char('|') +
               QString::number(count(QStringLiteral("jxc_log"))) + QLatin1Char('|') + CompanyShortName;
    }
    QStringList filesBesideTheDatabase()
    {
        return QDir(QFileInfo(db().filePath()).absolutePath()).entryList(QDir::Files | QDir::Hidden);
    }

    QTemporaryDir medium;
};

} // namespace

// A name chosen through a link, a chain of links or a relative link stands for the file it
// names: the journal of a writer that died mid-transaction and a log with committed changes
// lie beside that file, and the restore takes them as SQLite would. The file, its side files
// and the links stay as they were.
TEST_F(RestoreSource, AChosenLinkIsReadWithTheSideFilesOfTheFileItNames)
{
    // The writer spilled half of its change into the file and died before it committed.
    const char* unfinished = "pragma journal_mode=delete; pragma cache_size=8; begin; "
                             "update jxc_log set log_note=replace(log_note,'前','后'); "
                             "update jxc_company set c_jc='没提交的';";
    // Another program's data in WAL mode, its last changes committed in the log only.
    const char* logged = "pragma journal_mode=wal; pragma wal_autocheckpoint=0; "
                         "update jxc_company set c_jc='日志里的'; delete from jxc_log where id > 200;";
    const struct {
        const char* name;
        QString file;          // the backup, in a folder of its own
        const char* writer;    // what the writer that died did to it
        QStringList links;     // "link=target" pairs, the first one chosen
        QString company;       // the company name that comes back
        int logRows;
        QString sideFile;      // what the writer left beside the file
    } cases[] = {
        {"a link in another folder to a file with a hot journal", QStringLiteral("store/backup.DAT"), unfinished,
         {QStringLiteral("links/chosen.DAT=") + QDir(medium.path()).filePath(QStringLiteral("store/backup.DAT"))},
         QStringLiteral("提交过的"), 300, QStringLiteral("-journal")},
        {"a chain of relative links through a third folder", QStringLiteral("deep/store/backup.DAT"), unfinished,
         {QStringLiteral("a/chosen.DAT=../b/middle.DAT"), QStringLiteral("b/middle.DAT=../deep/store/backup.DAT")},
         QStringLiteral("提交过的"), 300, QStringLiteral("-journal")},
        {"a link to another program folder's data in WAL mode", QStringLiteral("other/data/jxc.db"), logged,
         {QStringLiteral("links/jxc.db=") + QDir(medium.path()).filePath(QStringLiteral("other/data/jxc.db"))},
         QStringLiteral("日志里的"), 200, QStringLiteral("-wal")},
    };
    const QStringList files = filesBesideTheDatabase();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const QString file = backupAt(c.file);
        writerDiedAfter(file, c.writer);
        ASSERT_GT(QFileInfo(file + c.sideFile).size(), 0);
        for (const QString& pair : c.links)
            ASSERT_TRUE(makeLink(pair.section(QLatin1Char('='), 1), QDir(medium.path()).filePath(pair.section(QLatin1Char('='), 0, 0))));
        const QString chosen = QDir(medium.path()).filePath(c.links.first().section(QLatin1Char('='), 0, 0));
        ASSERT_FALSE(QFileInfo::exists(chosen + c.sideFile));
        const QStringList mediumBefore = folderDigest(medium.path());
        changeTheShop();

        EXPECT_NO_THROW(checkRestoreFile(chosen, db()));
        restoreDatabase(program().dataModule(), chosen);
        EXPECT_EQ(CompanyShortName, c.company);
        EXPECT_EQ(count(QStringLiteral("jxc_log")), c.logRows);
        EXPECT_EQ(count(QStringLiteral("jxc_log"), QStringLiteral("log_note like '后%'")), 0);
        EXPECT_EQ(count(QStringLiteral("jxc_lsxsd")), 0);
        EXPECT_EQ(scalar(QStringLiteral("pragma quick_check")), QStringLiteral("ok"));
        EXPECT_EQ(folderDigest(medium.path()), mediumBefore);
        EXPECT_EQ(filesBesideTheDatabase(), files);
    }
}

// A link re-pointed to another backup while the file is read: the read is of no moment, and
// the restore reads again the file the link names then.
TEST_F(RestoreSource, ALinkRepointedWhileTheFileIsReadIsReadAgain)
{
    const QString first = backupAt(QStringLiteral("store/first.DAT"));
    db().execSql(QStringLiteral("update jxc_company set c_jc='第二份'"));
    const QString second = backupAt(QStringLiteral("store/second.DAT"));
    const QString chosen = QDir(medium.path()).filePath(QStringLiteral("links/chosen.DAT"));
    ASSERT_TRUE(makeLink(first, chosen));
    changeTheShop();
    int readings = 0;
    restoreDatabase(program().dataModule(), chosen, {}, [&](const char* step) {
        if (qstrcmp(step, "reading") == 0 && ++readings == 2) {
            const QString fresh = chosen + QStringLiteral(".new");
            ASSERT_TRUE(makeLink(second, fresh));
            ASSERT_EQ(std::rename(QFile::encodeName(fresh).constData(), QFile::encodeName(chosen).constData()), 0);
        }
    });
    EXPECT_GT(readings, 2);
    EXPECT_EQ(CompanyShortName, QStringLiteral("第二份"));
}

// A log beside a file whose header says it keeps none belongs to another file: a backup copied
// over an older one of its name while the older one's log stayed. SQLite would play that log
// into the file's pages; the restore refuses, saying so in Chinese, with the data and every
// file as they were. A log that holds nothing stands in nobody's way.
TEST_F(RestoreSource, ALogBesideAFileThatKeepsNoneIsNeverPlayedIn)
{
    const QString chosen = backupAt(QStringLiteral("store/backup.DAT"));
    writerDiedAfter(chosen, "pragma journal_mode=wal; pragma wal_autocheckpoint=0; "
                            "update jxc_company set c_jc='旧日志的'; delete from jxc_log where id > 100;");
    const QString log = chosen + QStringLiteral("-wal");
    ASSERT_GT(QFileInfo(log).size(), 0);
    // The newer backup, in rollback mode as every backup is, copied over the older one.
    db().execSql(QStringLiteral("update jxc_company set c_jc='新备份的'"));
    const QString newer = backupAt(QStringLiteral("newer.DAT"));
    ASSERT_TRUE(QFile::remove(chosen));
    ASSERT_TRUE(QFile::copy(newer, chosen));
    changeTheShop();
    const QString before = shopState();
    const QStringList files = filesBesideTheDatabase();
    const QStringList mediumBefore = folderDigest(medium.path());
    const QString message = QStringLiteral("所选文件旁边有不属于它的日志文件，不能恢复");
    const QString reason = QStringLiteral("日志文件 %1 不属于所选文件（所选文件不是预写日志模式），请将该日志文件移走后再恢复")
                               .arg(QDir::toNativeSeparators(log));
    for (const bool checkOnly : {true, false}) {
        SCOPED_TRACE(checkOnly ? "the check" : "the restore");
        try {
            if (checkOnly)
                checkRestoreFile(chosen, db());
            else
                restoreDatabase(program().dataModule(), chosen);
            ADD_FAILURE() << "accepted";
        } catch (const DbError& e) {
            EXPECT_EQ(e.message(), message) << e.driverText().toStdString();
            EXPECT_EQ(e.driverText(), reason);
        }
        EXPECT_EQ(shopState(), before);
        EXPECT_EQ(filesBesideTheDatabase(), files);
        EXPECT_EQ(folderDigest(medium.path()), mediumBefore);
    }

    // Emptied, the log holds nothing of another file: the backup comes back as it is.
    ASSERT_TRUE(QFile::resize(log, 0));
    restoreDatabase(program().dataModule(), chosen);
    EXPECT_EQ(CompanyShortName, QStringLiteral("新备份的"));
    EXPECT_EQ(count(QStringLiteral("jxc_log")), 300);
    EXPECT_EQ(QFileInfo(log).size(), 0);
}
