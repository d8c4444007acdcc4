#include "logic/core/restoredata.h"

#include "logic/base/errorreason.h"
#include "logic/core/filesnapshot.h"
#include "logic/core/schema.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QSet>
#include <QThread>

#include <limits>

#include <sqlite3.h>

namespace restoredata {

namespace {

using sqlitefile::fail;
using sqlitefile::exec;
using sqlitefile::failWithCode;

const QString notOurBackup = QStringLiteral("所选文件不是本系统的数据库备份");

// "缺少数据表 jxc_company、jxc_goods、jxc_khxx 等106个": the first few names and the count.
QString namesText(const QString& what, const QStringList& names)
{
    QString text = what + QLatin1Char(' ') + names.mid(0, 3).join(QStringLiteral("、"));
    if (names.size() > 3)
        text += QStringLiteral(" 等%1个").arg(names.size());
    return text;
}

// A prepared statement, finalized on every way out.
class Statement {
public:
    Statement(sqlite3* db, const QString& sql, const QString& what)
        : db_(db)
    {
        const QByteArray text = sql.toUtf8();
        if (sqlite3_prepare_v2(db, text.constData(), int(text.size()), &stmt_, nullptr) != SQLITE_OK)
            failWithCode(what, db);
    }
    ~Statement() { sqlite3_finalize(stmt_); }
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;

    sqlite3_stmt* get() const { return stmt_; }
    // The next row (true) or the end (false); throws DbError with `what` on an error.
    bool next(const QString& what)
    {
        const int rc = sqlite3_step(stmt_);
        if (rc == SQLITE_ROW)
            return true;
        if (rc != SQLITE_DONE)
            failWithCode(what, db_);
        return false;
    }

private:
    sqlite3* db_;
    sqlite3_stmt* stmt_ = nullptr;
};

// A file of another program's may carry SQL of its own in its schema (views, triggers,
// defaults, generated columns): none of it runs on a connection that only reads rows.
void distrustSchema(sqlite3* db)
{
    sqlite3_db_config(db, SQLITE_DBCONFIG_TRUSTED_SCHEMA, 0, nullptr);
    sqlite3_db_config(db, SQLITE_DBCONFIG_ENABLE_TRIGGER, 0, nullptr);
    sqlite3_db_config(db, SQLITE_DBCONFIG_ENABLE_VIEW, 0, nullptr);
    sqlite3_db_config(db, SQLITE_DBCONFIG_DEFENSIVE, 1, nullptr);
}

// A program table's columns the backup holds as stored values (generated columns hold none),
// under the program's names, in the program's order.
QStringList columnsToCopy(sqlite3* backup, const schema::Table& table)
{
    QHash<QString, bool> stored;
    Statement info(backup, QStringLiteral("select name,hidden from pragma_table_xinfo(?)"), notOurBackup);
    const QByteArray name = table.name.toUtf8();
    sqlite3_bind_text(info.get(), 1, name.constData(), int(name.size()), SQLITE_TRANSIENT);
    while (info.next(notOurBackup)) {
        const auto* column = reinterpret_cast<const char*>(sqlite3_column_text(info.get(), 0));
        stored.insert(QString::fromUtf8(column ? column : "").toLower(), sqlite3_column_int(info.get(), 1) == 0);
    }
    QStringList columns;
    if (stored.value(QStringLiteral("id")))
        columns << QStringLiteral("id");
    for (const schema::Column& c : table.columns) {
        const QString program = QString::fromLatin1(c.name);
        if (stored.value(program.toLower()))
            columns << program;
    }
    return columns;
}

// Why a row was refused, in the program's words: the constraint SQLite names ("NOT NULL
// constraint failed: jxc_hyxx.hy_sn") turned into the column it concerns.
QString refusedRow(sqlite3* dest, const QString& table, qint64 row)
{
    const int code = sqlite3_extended_errcode(dest);
    const QString message = QString::fromUtf8(sqlite3_errmsg(dest));
    const QString column = message.section(QLatin1Char('.'), -1);
    QString why;
    switch (code) {
    case SQLITE_CONSTRAINT_NOTNULL:
        why = QStringLiteral("%1 不能为空").arg(column);
        break;
    case SQLITE_CONSTRAINT_PRIMARYKEY:
    case SQLITE_CONSTRAINT_UNIQUE:
    case SQLITE_CONSTRAINT_ROWID:
        why = QStringLiteral("id 重复");
        break;
    case SQLITE_MISMATCH:
        why = QStringLiteral("id 不是整数");
        break;
    default:
        why = sqliteErrorReason(code, sqlite3_system_errno(dest));
        break;
    }
    return QStringLiteral("数据表 %1 第%2行：%3").arg(table).arg(row).arg(why);
}

// How far the making of an index has gone, guessed from the steps of its statement.
struct IndexProgress {
    static constexpr int stepsPerCall = 100000;
    qint64 from;
    qint64 share;
    qint64 expectedSteps;
    qint64 steps;
    std::function<void(qint64)> show;

    static int call(void* self)
    {
        auto* p = static_cast<IndexProgress*>(self);
        p->steps += stepsPerCall;
        p->show(p->from + p->share * qMin(p->steps, p->expectedSteps * 9 / 10) / p->expectedSteps);
        return 0;
    }
};

// Said every so many rows while a table is copied.
constexpr int rowsPerStep = 4096;

// Copies one table's rows, the values as they are (bound, never read as SQL). Returns the
// rows copied.
qint64 copyRows(sqlite3* backup, sqlite3* dest, const schema::Table& table, const std::function<void(int)>& copied)
{
    const QStringList columns = columnsToCopy(backup, table);
    if (columns.isEmpty())
        return 0;
    Statement read(backup, QStringLiteral("select %1 from [%2]").arg(schema::columnList(columns), table.name),
                   notOurBackup);
    const QString cannotWrite = QStringLiteral("不能写入恢复的数据");
    Statement write(dest, schema::insertStatement(table.name, columns), cannotWrite);
    const int n = int(columns.size());
    qint64 row = 0;
    while (read.next(notOurBackup)) {
        ++row;
        for (int i = 0; i < n; ++i)
            sqlite3_bind_value(write.get(), i + 1, sqlite3_column_value(read.get(), i));
        const int rc = sqlite3_step(write.get());
        sqlite3_reset(write.get());
        if (rc != SQLITE_DONE) {
            if ((rc & 0xff) == SQLITE_CONSTRAINT || (rc & 0xff) == SQLITE_MISMATCH)
                fail(QStringLiteral("所选文件的数据不符合本系统的要求，不能恢复"), refusedRow(dest, table.name, row));
            failWithCode(cannotWrite, dest);
        }
        if (row % rowsPerStep == 0 && copied)
            copied(rowsPerStep);
    }
    if (copied)
        copied(int(row % rowsPerStep));
    return row;
}

// Ids of rows deleted before the backup are not handed out again: each key counter takes the
// larger of the backup's own counter and the table's largest id. A counter at the end of the
// integer range leaves no room for the next id; the largest id stands then.
void carryCounters(sqlite3* backup, sqlite3* dest)
{
    if (sqlitefile::scalarOf(backup, "select count(*) from sqlite_master where name='sqlite_sequence'", notOurBackup) ==
        QLatin1String("0"))
        return;
    QHash<QString, qint64> claimed;
    Statement read(backup, QStringLiteral("select name,seq from sqlite_sequence"), notOurBackup);
    while (read.next(notOurBackup)) {
        if (sqlite3_column_type(read.get(), 1) != SQLITE_INTEGER)
            continue;
        const auto* name = reinterpret_cast<const char*>(sqlite3_column_text(read.get(), 0));
        const QString table = QString::fromUtf8(name ? name : "").toLower();
        claimed[table] = qMax(claimed.value(table), sqlite3_column_int64(read.get(), 1));
    }
    const QString cannotWrite = QStringLiteral("不能写入恢复的数据");
    Statement current(dest, QStringLiteral("select seq from sqlite_sequence where name=?"), cannotWrite);
    Statement raise(dest, QStringLiteral("update sqlite_sequence set seq=?2 where name=?1"), cannotWrite);
    Statement add(dest, QStringLiteral("insert into sqlite_sequence (name,seq) values (?1,?2)"), cannotWrite);
    for (const schema::Table& t : schema::tables()) {
        const qint64 seq = claimed.value(t.name.toLower());
        if (!t.primaryKey || seq <= 0 || seq == std::numeric_limits<qint64>::max())
            continue;
        const QByteArray name = t.name.toUtf8();
        sqlite3_bind_text(current.get(), 1, name.constData(), int(name.size()), SQLITE_TRANSIENT);
        const bool known = current.next(cannotWrite);
        const qint64 now = known ? sqlite3_column_int64(current.get(), 0) : 0;
        sqlite3_reset(current.get());
        if (known && now >= seq)
            continue;
        Statement& write = known ? raise : add;
        sqlite3_bind_text(write.get(), 1, name.constData(), int(name.size()), SQLITE_TRANSIENT);
        sqlite3_bind_int64(write.get(), 2, seq);
        if (sqlite3_step(write.get()) != SQLITE_DONE)
            failWithCode(cannotWrite, dest);
        sqlite3_reset(write.get());
    }
}

// The header of a database file: its first 100 bytes, or fewer when it is no database.
QByteArray headerOf(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.read(100) : QByteArray();
}

// Whether a database file's header says that it keeps a write-ahead log: its format versions
// (bytes 18 and 19) are 2 then, 1 for a rollback journal.
bool keepsWriteAheadLog(const QString& path)
{
    const QByteArray header = headerOf(path);
    return header.size() == 100 && header.at(18) == 2 && header.at(19) == 2;
}

// A log's own header; a log no longer than it holds no page.
constexpr qint64 logHeaderSize = 32;

} // namespace

Source::Source(const QString& path, const QString& workTarget, const sqlitefile::Progress& reading)
{
    // Read as SQLite reads it, from a copy of the program's own: the changes a log beside the
    // file holds come back, a write left unfinished (a journal beside it) is rolled back, and
    // nothing is ever written to the file or beside it.
    copy_ = std::make_unique<sqlitefile::FileBeside>(workTarget, QStringLiteral("数据库的文件夹不能写入："));
    constexpr int tries = 3;
    for (int tried = 1;; ++tried) {
        if (!QFileInfo(path).isFile())
            fail(QStringLiteral("恢复文件不存在：") + path, QString());
        if (sqlitefile::snapshotFiles(path, copy_->path(), reading) == sqlitefile::Snapshot::Taken)
            break;
        if (tried == tries)
            fail(QStringLiteral("所选文件在读取时被改动，请稍后再恢复"), QString());
        // Another program or machine is writing it: give it a moment to finish.
        QThread::msleep(500);
    }
    // Emptied while it was read, it is as empty as one found so before.
    if (QFileInfo(copy_->path()).size() == 0)
        fail(notOurBackup, QStringLiteral("文件是空的"));
    // A log beside a file that keeps none belongs to another file (a backup copied over an
    // older one of its name, whose log stayed): SQLite would play that file's pages into this
    // one. A log that holds no page is left out.
    const QString log = copy_->path() + QStringLiteral("-wal");
    if (QFileInfo::exists(log) && !keepsWriteAheadLog(copy_->path())) {
        if (QFileInfo(log).size() > logHeaderSize)
            fail(QStringLiteral("所选文件旁边有不属于它的日志文件，不能恢复"),
                 QStringLiteral("日志文件 %1 不属于所选文件（所选文件不是预写日志模式），请将该日志文件移走后再恢复")
                     .arg(QDir::toNativeSeparators(sqlitefile::fileNamedBy(path) + QStringLiteral("-wal"))));
        QFile::remove(log);
    }
    handle_.open(copy_->path(), SQLITE_OPEN_READWRITE, QStringLiteral("不能打开恢复文件：") + path);
    distrustSchema(handle_.db);
}

Source::~Source() = default;

qint64 restoredSize(const QString& path, qint64 size)
{
    // The text encoding, a big-endian number at byte 56: 1 for UTF-8, 2 and 3 for UTF-16.
    const QByteArray header = headerOf(path);
    const bool utf16 = header.size() == 100 && header.at(56) == 0 && header.at(57) == 0 && header.at(58) == 0 &&
                       (header.at(59) == 2 || header.at(59) == 3);
    // In UTF-8 a Chinese character takes 3 bytes where UTF-16 takes 2, and no character takes
    // more than UTF-16 gives it: a row grows by half at most. Rows that fitted two to a page
    // may then take a page each, so the pages may double.
    return utf16 ? 2 * size : size;
}

void checkBackup(sqlite3* backup)
{
    if (sqlitefile::scalarOf(backup, "PRAGMA quick_check", notOurBackup) != QLatin1String("ok"))
        fail(notOurBackup, QStringLiteral("文件已损坏"));
    const int version = sqlitefile::scalarOf(backup, "PRAGMA user_version", notOurBackup).toInt();
    if (version < 0 || version > schema::SchemaVersion)
        fail(QStringLiteral("恢复文件来自更新的程序版本，本程序不能使用"), QStringLiteral("数据库版本 %1").arg(version));
    // Every table this build makes must be a table of the file: a file holding a few of them
    // would leave the program without its data. A view or a virtual table of that name holds
    // no rows of its own.
    QSet<QString> tables;
    for (const QStringList& row : sqlitefile::rowsOf(backup,
                                                     "select name from sqlite_master where type='table' and "
                                                     "coalesce(sql,'') not like 'create virtual%'",
                                                     notOurBackup))
        tables.insert(row.at(0).toLower());
    QStringList missing;
    for (const schema::Table& t : schema::tables()) {
        if (!tables.contains(t.name.toLower()))
            missing << t.name;
    }
    if (!missing.isEmpty())
        fail(QStringLiteral("所选文件不是本系统完整的数据库备份"), namesText(QStringLiteral("缺少数据表"), missing));
}

void build(sqlite3* backup, const QString& path, int pageSize, int mark, const sqlitefile::Progress& progress)
{
    const QString cannotWrite = QStringLiteral("不能写入恢复的数据");
    sqlitefile::Handle dest;
    dest.open(path, SQLITE_OPEN_READWRITE, cannotWrite);
    // A file of the program's own that nobody reads before it is whole: written without a
    // journal, synced once at the end by the caller.
    exec(dest.db,
         QStringLiteral("pragma page_size=%1; pragma encoding='UTF-8'; pragma journal_mode=off; "
                        "pragma synchronous=off; pragma cache_size=-65536; pragma temp_store=memory")
             .arg(pageSize),
         cannotWrite);

    // Making the indexes takes about half the time of copying the rows; the bar moves through
    // both by rows, an index counting the rows of its table.
    qint64 rows = 0;
    QList<std::pair<QString, qint64>> afterRows; // statement and the rows it goes over
    for (const schema::Table& t : schema::tables()) {
        Statement count(backup, QStringLiteral("select count(*) from [%1]").arg(t.name), notOurBackup);
        const qint64 n = count.next(notOurBackup) ? sqlite3_column_int64(count.get(), 0) : 0;
        rows += n;
        for (const QString& sql : schema::indexStatements(t))
            afterRows.append({sql, n});
        // The counter comes after the rows too: it would renumber a row the backup kept
        // without a number.
        if (const QString trigger = schema::counterTriggerStatement(t); !trigger.isEmpty())
            afterRows.append({trigger, 0});
    }
    qint64 indexedRows = 0;
    for (const auto& statement : std::as_const(afterRows))
        indexedRows += statement.second;
    const qint64 total = qMax<qint64>(1, rows + indexedRows / 2);
    qint64 done = 0;
    auto show = [&](qint64 at) {
        if (progress)
            progress(int(qMin(at, total) * 1000 / total), 1000);
    };

    exec(dest.db, QStringLiteral("begin"), cannotWrite);
    for (const schema::Table& t : schema::tables())
        exec(dest.db, schema::createStatement(t), cannotWrite);
    for (const schema::Table& t : schema::tables())
        copyRows(backup, dest.db, t, [&](int copied) { show(done += copied); });
    carryCounters(backup, dest.db);
    // An index is made faster over all the rows than row by row. While one is made over a big
    // table the bar moves with the statement's steps, about a dozen for each row.
    for (const auto& [sql, over] : std::as_const(afterRows)) {
        const qint64 from = done;
        const qint64 share = over / 2;
        IndexProgress steps{from, share, qMax<qint64>(1, over * 12), 0, show};
        sqlite3_progress_handler(dest.db, IndexProgress::stepsPerCall, IndexProgress::call, &steps);
        exec(dest.db, sql, cannotWrite);
        sqlite3_progress_handler(dest.db, 0, nullptr, nullptr);
        show(done = from + share);
    }
    exec(dest.db, QStringLiteral("pragma user_version=%1").arg(schema::SchemaVersion), cannotWrite);
    exec(dest.db, QStringLiteral("commit"), cannotWrite);
    exec(dest.db, QStringLiteral("analyze"), cannotWrite);
    exec(dest.db, QStringLiteral("pragma application_id=%1; pragma journal_mode=delete").arg(mark), cannotWrite);
    if (progress)
        progress(1000, 1000);
}

int markOf(sqlite3* db)
{
    return sqlitefile::scalarOf(db, "PRAGMA application_id", QStringLiteral("不能读取数据库")).toInt();
}

void clearMark(sqlite3* db)
{
    exec(db, QStringLiteral("pragma application_id=0"), QStringLiteral("不能写入数据库"));
}

QStringList schemaDefinitions(sqlite3* db)
{
    QStringList definitions;
    for (const QStringList& o : sqlitefile::rowsOf(db,
                                                   "select type,name,tbl_name,coalesce(sql,'') from sqlite_master "
                                                   "where not (type='table' and name in "
                                                   "('sqlite_sequence','sqlite_stat1','sqlite_stat4'))",
                                                   QStringLiteral("不能读取数据库结构")))
        definitions << o.at(0) + QLatin1Char(' ') + o.at(1) + QStringLiteral(" on ") + o.at(2) + QStringLiteral(": ") +
                           o.at(3);
    definitions.sort();
    return definitions;
}

const QStringList& buildSchemaDefinitions()
{
    static const QStringList definitions = [] {
        sqlitefile::Handle made;
        made.open(QStringLiteral(":memory:"), SQLITE_OPEN_READWRITE, QStringLiteral("不能建立数据库"));
        for (const schema::Table& t : schema::tables()) {
            exec(made.db, schema::createStatement(t), QString());
            if (const QString trigger = schema::counterTriggerStatement(t); !trigger.isEmpty())
                exec(made.db, trigger, QString());
            for (const QString& sql : schema::indexStatements(t))
                exec(made.db, sql, QString());
        }
        return schemaDefinitions(made.db);
    }();
    return definitions;
}

} // namespace restoredata
