#include "logic/core/dbrestore.h"

#include "logic/core/database.h"
#include "logic/core/datamodule.h"
#include "logic/core/schema.h"
#include "logic/core/settings.h"
#include "logic/core/sqlitefile.h"

#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSet>

#include <sqlite3.h>

QString restoreSafetyCopyPath(const QString& databasePath)
{
    return QFileInfo(databasePath).absoluteFilePath() + QStringLiteral(".恢复前");
}

namespace dbrestore_detail {

using sqlitefile::fail;

const QString notOurBackup = QStringLiteral("所选文件不是本系统的数据库备份");

// "缺少数据表 jxc_company、jxc_goods、jxc_khxx 等106个": the first few names and the count.
QString namesText(const QString& what, const QStringList& names)
{
    QString text = what + QLatin1Char(' ') + names.mid(0, 3).join(QStringLiteral("、"));
    if (names.size() > 3)
        text += QStringLiteral(" 等%1个").arg(names.size());
    return text;
}

// Whether a trigger is one the program makes: the counter of a table without a key, word for
// word.
bool isProgramTrigger(const QString& table, const QString& sql)
{
    const schema::Table* t = schema::findTable(table);
    const QString made = t ? schema::counterTriggerStatement(*t) : QString();
    return !made.isEmpty() && sql.simplified().compare(made.simplified(), Qt::CaseInsensitive) == 0;
}

// Every table this build's schema makes must be in the file: a file holding a few of them
// would leave the program without its data once copied in. Columns an older build did not
// have are added when the copy is opened, as the start adds them to an older database.
void checkTables(sqlite3* db)
{
    QSet<QString> tables;
    for (const QStringList& row : sqlitefile::rowsOf(db, "select name from sqlite_master where type='table'", notOurBackup))
        tables.insert(row.at(0).toLower());
    QStringList missing;
    for (const schema::Table& t : schema::tables()) {
        if (!tables.contains(t.name.toLower()))
            missing << t.name;
    }
    if (!missing.isEmpty())
        fail(QStringLiteral("所选文件不是本系统完整的数据库备份"), namesText(QStringLiteral("缺少数据表"), missing));
}

// The program makes tables, indexes over plain columns and the counter triggers of its tables
// without a key, nothing else: another trigger, a view, a virtual table, a table of another
// name (one named like an index the program makes would stop the start) or an index over an
// expression would run or break something in the shop's data. SQLite's own tables and the
// indexes of unique columns are its own.
void checkSchemaObjects(sqlite3* db)
{
    static const QRegularExpression plainIndex(
        QStringLiteral("^\\s*create\\s+(unique\\s+)?index\\s+[^(]+\\s+on\\s+[^(]+\\(([\\w\\[\\]\"`\\s,]+)\\)\\s*$"),
        QRegularExpression::CaseInsensitiveOption);
    QStringList foreign;
    const QList<QStringList> objects =
        sqlitefile::rowsOf(db, "select type,name,tbl_name,coalesce(sql,'') from sqlite_master", notOurBackup);
    for (const QStringList& o : objects) {
        const QString& type = o.at(0);
        const QString& name = o.at(1);
        const QString lower = name.toLower();
        const QString& sql = o.at(3);
        if (type == QLatin1String("table")) {
            if (lower.startsWith(QLatin1String("sqlite_")))
                continue;
            if (!schema::findTable(name))
                foreign << QStringLiteral("数据表 ") + name;
            else if (sql.trimmed().startsWith(QLatin1String("create virtual"), Qt::CaseInsensitive))
                foreign << QStringLiteral("虚拟表 ") + name;
        } else if (type == QLatin1String("index")) {
            const bool onProgramTable = schema::findTable(o.at(2)) != nullptr;
            if (lower.startsWith(QLatin1String("sqlite_autoindex_")) && onProgramTable)
                continue;
            if (!onProgramTable || !plainIndex.match(sql).hasMatch())
                foreign << QStringLiteral("索引 ") + name;
        } else if (type == QLatin1String("trigger")) {
            if (!isProgramTrigger(o.at(2), sql))
                foreign << QStringLiteral("触发器 ") + name;
        } else if (type == QLatin1String("view")) {
            foreign << QStringLiteral("视图 ") + name;
        } else {
            foreign << type + QLatin1Char(' ') + name;
        }
    }
    if (!foreign.isEmpty())
        fail(QStringLiteral("所选文件含有本系统以外的数据库对象，不能恢复"), namesText(QStringLiteral("含有"), foreign));
}

// The checks of a file on a raw read-only connection: its integrity, its schema version, its
// tables and its schema objects.
void checkOpenFile(sqlite3* db)
{
    const QString check = sqlitefile::scalarOf(db, "PRAGMA quick_check", notOurBackup);
    if (check != QLatin1String("ok"))
        fail(notOurBackup, QStringLiteral("文件已损坏"));
    const int version = sqlitefile::scalarOf(db, "PRAGMA user_version", notOurBackup).toInt();
    if (version < 0 || version > schema::SchemaVersion)
        fail(QStringLiteral("恢复文件来自更新的程序版本，本程序不能使用"), QStringLiteral("数据库版本 %1").arg(version));
    checkTables(db);
    checkSchemaObjects(db);
}

// Opens the chosen file read-only and checks it may replace the business database (see
// checkRestoreFile). The handle is left open for the copy.
void openSource(const QString& path, const Database& live, sqlitefile::Handle& source)
{
    const QFileInfo file(path);
    if (!file.exists() || !file.isFile())
        fail(QStringLiteral("恢复文件不存在：") + path, QString());
    if (file.size() == 0)
        fail(notOurBackup, QStringLiteral("文件是空的"));
    const QFileInfo open(live.filePath());
    if (!live.filePath().isEmpty() && open.exists() && open.canonicalFilePath() == file.canonicalFilePath())
        fail(QStringLiteral("不能用正在使用的数据库恢复"), QString());
    source.open(file.absoluteFilePath(), SQLITE_OPEN_READONLY, QStringLiteral("不能打开恢复文件：") + path);
    checkOpenFile(source.db);
}

// What the program does with its database when it opens it: the columns and indexes of this
// build made, the settings read.
void openAsTheProgramDoes(Database& db)
{
    schema::ensureColumns(db);
    schema::ensureIndexes(db);
    loadSettings(db);
}

// A database found at start after a restore stopped half-way opens whole when it passes what
// a chosen file must pass and opens as the program opens it.
void checkOpensWhole(Database& db)
{
    checkOpenFile(db.handle());
    openAsTheProgramDoes(db);
}

QString reasonOf(const DbError& e)
{
    return e.driverText().isEmpty() ? e.message() : e.message() + QStringLiteral("：") + e.driverText();
}

// The settings of the open database, read again after a prepared copy set them.
void rereadSettings(Database& db)
{
    try {
        loadSettings(db);
    } catch (const DbError&) {
    }
}

// The chosen file copied beside the business database with its page size, and opened there
// as the program opens its database. A failure says the file cannot be used; the prepared
// copy is left as one plain file.
void prepareCopy(sqlite3* source, const QString& path, int pageSize, const CopyProgress& progress)
{
    sqlitefile::copyInto(source, path, progress, QStringLiteral("不能复制恢复文件"));
    // SQLite copies pages as they are, and a database in WAL mode takes no pages of another size.
    if (sqlitefile::pageSizeOf(source) != pageSize)
        sqlitefile::setPageSize(path, pageSize);
    Database copy(QStringLiteral("tf_restore_%1").arg(quintptr(&path)));
    try {
        copy.open(path, Database::OpenMode::ExistingOnly);
        openAsTheProgramDoes(copy);
        copy.execSql(QStringLiteral("pragma journal_mode=delete"));
        copy.close();
    } catch (const DbError&) {
        copy.close();
        fail(QStringLiteral("所选文件不能作为本系统的数据库打开"), QStringLiteral("数据库结构与本系统的不符"));
    }
    if (!sqlitefile::syncToDisk(path))
        fail(QStringLiteral("不能复制恢复文件"), QStringLiteral("文件不能写入磁盘"));
}

// The safety copy of the data as it is: written and synced under a temporary name, then given
// its own name in one step.
void keepSafetyCopy(sqlite3* live, const QString& livePath, const QString& kept, const CopyProgress& progress,
                    const RestoreStep& step)
{
    sqlitefile::FileBeside temp(livePath, QStringLiteral("数据库的文件夹不能写入，数据没有改动："));
    try {
        sqlitefile::copyInto(live, temp.path(), progress, QStringLiteral("不能保存现在数据的副本"));
    } catch (const DbError& e) {
        fail(QStringLiteral("不能保存现在数据的副本，数据没有改动"), e.driverText());
    }
    step("safety-written");
    if (!temp.renameTo(kept))
        fail(QStringLiteral("不能保存现在数据的副本，数据没有改动"), QStringLiteral("文件不能改名：") + kept);
}

// A copy's progress that passes the named step while the copy's write is still open.
CopyProgress duringCopy(const CopyProgress& progress, const RestoreStep& step, const char* name)
{
    return [progress, step, name](int done, int total) {
        if (done < total)
            step(name);
        if (progress)
            progress(done, total);
    };
}

// Copies a whole database file into the open database, one write, passing the named step
// while the write is open; false with the reason when it cannot, and the database is then as
// it was.
bool copyFileIn(sqlite3* live, const QString& file, const CopyProgress& progress, const RestoreStep& step,
                const char* name, QString* reason = nullptr)
{
    QString why;
    try {
        sqlitefile::Handle from;
        from.open(file, SQLITE_OPEN_READONLY, QString());
        if (sqlitefile::copyPages(live, from.db, duringCopy(progress, step, name), &why) == SQLITE_DONE)
            return true;
    } catch (const DbError& e) {
        why = e.driverText();
    }
    if (reason)
        *reason = why;
    return false;
}

// The restored data could not be opened: the data kept before the copy goes back in its
// place and the kept copy goes. When it cannot go back, the copy stays under its name and the
// next start puts it back.
[[noreturn]] void putBack(Database& db, const QString& kept, const DbError& failure, const RestoreStep& step)
{
    const QString why = reasonOf(failure);
    bool back = copyFileIn(db.handle(), kept, {}, step, "putting-back");
    if (back) {
        step("put-back");
        try {
            openAsTheProgramDoes(db);
        } catch (const DbError&) {
            back = false;
        }
    }
    if (back) {
        sqlitefile::removeDurably(kept);
        fail(QStringLiteral("恢复的数据不能打开，原来的数据已经放回"), why);
    }
    rereadSettings(db);
    fail(QStringLiteral("恢复的数据不能打开，原来的数据没能放回。请退出并重新启动本系统，启动时将放回原来的数据（保存在 ") +
             QDir::toNativeSeparators(kept) + QStringLiteral("）"),
         why);
}

// At start, the data kept before the restore takes the database's place: copied into it
// through SQLite when the database can be opened, else as a new file, the unreadable one set
// aside under a name of its own. Every step leaves the kept copy where it is, so a start
// killed here does it again.
void putBackAtStart(const QString& databasePath, const QString& kept, const RestoreStep& step)
{
    if (QFileInfo(databasePath).isFile() && !isEmptyDatabaseFile(databasePath)) {
        bool back = false;
        try {
            sqlitefile::Handle live;
            live.open(databasePath, SQLITE_OPEN_READWRITE, QString());
            back = copyFileIn(live.db, kept, {}, step, "putting-back");
        } catch (const DbError&) {
        }
        if (back)
            return;
    }
    const QString cannot = QStringLiteral("不能放回恢复前的数据");
    sqlitefile::Handle from;
    from.open(kept, SQLITE_OPEN_READONLY, cannot);
    sqlitefile::FileBeside temp(databasePath, cannot + QStringLiteral("，数据库的文件夹不能写入："));
    sqlitefile::copyInto(from.db, temp.path(), {}, cannot);
    step("putting-back");
    // A write-ahead log left beside the name belongs to the file that goes, never to the new one.
    const QString aside = databasePath + QStringLiteral(".恢复失败");
    for (const QString& suffix : {QString(), QStringLiteral("-wal"), QStringLiteral("-journal")}) {
        if (QFileInfo::exists(databasePath + suffix)) {
            QFile::remove(aside + suffix);
            if (!QFile::rename(databasePath + suffix, aside + suffix))
                fail(cannot, QStringLiteral("文件不能改名：") + databasePath + suffix);
        }
    }
    QFile::remove(databasePath + QStringLiteral("-shm"));
    if (!temp.renameTo(databasePath))
        fail(cannot, QStringLiteral("文件不能改名：") + databasePath);
}

} // namespace dbrestore_detail

void checkRestoreFile(const QString& path, const Database& live)
{
    sqlitefile::Handle source;
    dbrestore_detail::openSource(path, live, source);
}

void restoreDatabase(TF_DataModule& dm, const QString& sourcePath, const CopyProgress& progress, const RestoreStep& hook)
{
    using namespace dbrestore_detail;
    const RestoreStep step = hook ? hook : [](const char*) {};
    Database& db = dm.db();
    sqlite3* live = db.handle();
    if (!live)
        fail(QStringLiteral("数据库没有打开，不能恢复"), QString());
    const QString livePath = QFileInfo(db.filePath()).absoluteFilePath();
    const QString kept = restoreSafetyCopyPath(livePath);
    if (QFileInfo::exists(kept))
        fail(QStringLiteral("上一次恢复前的数据还保存在 ") + QDir::toNativeSeparators(kept) +
                 QStringLiteral("，请重新启动本系统后再恢复"),
             QString());

    // 1. The chosen file, checked and prepared beside the database; 2. the data as it is,
    // kept under the name that says a restore is under way. A failure changes nothing.
    sqlitefile::FileBeside prepared(livePath, QStringLiteral("数据库的文件夹不能写入，数据没有改动："));
    try {
        {
            sqlitefile::Handle source;
            openSource(sourcePath, db, source);
            prepareCopy(source.db, prepared.path(), sqlitefile::pageSizeOf(live),
                        sqlitefile::phaseProgress(progress, 0, 3));
        }
        step("staged");
        keepSafetyCopy(live, livePath, kept, sqlitefile::phaseProgress(progress, 1, 3), step);
    } catch (const DbError&) {
        rereadSettings(db);
        throw;
    }
    step("safety-kept");

    // 3. One write of the open database: a failure leaves it as it was. No query may read it
    // while its pages are replaced.
    dm.closeAllQueries();
    QString reason;
    if (!copyFileIn(live, prepared.path(), sqlitefile::phaseProgress(progress, 2, 3), step, "copying", &reason)) {
        sqlitefile::removeDurably(kept);
        rereadSettings(db);
        fail(QStringLiteral("恢复数据库失败，数据没有改动"), reason);
    }

    // 4. The restored data opened as at start; the safety copy goes only after that.
    try {
        step("copied");
        openAsTheProgramDoes(db);
    } catch (const DbError& e) {
        putBack(db, kept, e, step);
    }
    step("opened");
    sqlitefile::removeDurably(kept);
    step("finished");
}

InterruptedRestore finishInterruptedRestore(Database& db, const QString& databasePath, const RestoreStep& hook)
{
    using namespace dbrestore_detail;
    const RestoreStep step = hook ? hook : [](const char*) {};
    const QString kept = restoreSafetyCopyPath(databasePath);
    if (!QFileInfo(kept).isFile())
        return InterruptedRestore::None;

    // The data opens whole: the restore went through, or never reached the data.
    if (QFileInfo(databasePath).isFile() && !isEmptyDatabaseFile(databasePath)) {
        try {
            db.open(databasePath, Database::OpenMode::ExistingOnly);
            checkOpensWhole(db);
            db.close();
            step("found-whole");
            sqlitefile::removeDurably(kept);
            return InterruptedRestore::Completed;
        } catch (const DbError&) {
            db.close();
        }
    }

    try {
        putBackAtStart(databasePath, kept, step);
        step("put-back");
        db.open(databasePath, Database::OpenMode::ExistingOnly);
        checkOpensWhole(db);
        db.close();
    } catch (const DbError& e) {
        db.close();
        fail(QStringLiteral("上次恢复数据库没有完成，原来的数据不能放回，它保存在 ") + QDir::toNativeSeparators(kept),
             reasonOf(e));
    }
    sqlitefile::removeDurably(kept);
    return InterruptedRestore::Undone;
}
