#include "logic/core/database.h"

#include "logic/base/errorreason.h"
#include "logic/base/gridfilter.h"
#include "logic/base/money.h"

#include <QDateTime>
#include <QFileInfo>
#include <QSqlDriver>
#include <QSqlRecord>
#include <sqlite3.h>

DbError::DbError(const QString& message, const QString& statement, const QString& driverText)
    : std::runtime_error(message.toStdString())
    , message_(message)
    , statement_(statement)
    , driverText_(driverText)
{
}

QString DbError::text() const
{
    return driverText_.isEmpty() ? message_ : message_ + QStringLiteral("（") + driverText_ + QStringLiteral("）");
}

void failOnSqlite(sqlite3* db, int code, const QString& what, const QString& sql, const QString& driverMessage)
{
    const QString english = driverMessage.isEmpty() && db ? QString::fromUtf8(sqlite3_errmsg(db)) : driverMessage;
    qWarning("%s: %s [%s]", qPrintable(what), qPrintable(english), qPrintable(sql));
    throw DbError(what + QStringLiteral("：") + sqliteErrorReason(code, db ? sqlite3_system_errno(db) : 0), sql);
}

// --- SQL functions every connection has --------------------------------------------
//
// The grid's filter rules (logic/base/gridfilter.h) as SQL functions, so a filter run in
// the database matches exactly the rows the in-memory match would: case ignored by Qt's
// rules (not only ASCII, as LIKE would), the typed text taken literally, numbers compared
// as the text Qt shows for them. tf_money() reads a value as Money does, for exact sums;
// tf_percent(part, whole) is part x 100 / whole to two decimals on those exact amounts
// (halves away from zero), 0 when the whole is 0: a margin sorted by the database.

namespace {

// A value as the text the in-memory match compares; false for NULL.
bool valueText(sqlite3_value* v, QString& buffer, QStringView& out)
{
    switch (sqlite3_value_type(v)) {
    case SQLITE_NULL:
        return false;
    case SQLITE_INTEGER:
        buffer = QString::number(sqlite3_value_int64(v));
        out = buffer;
        return true;
    case SQLITE_FLOAT:
        buffer = filterText(QVariant(sqlite3_value_double(v)));
        out = buffer;
        return true;
    case SQLITE_BLOB:
        buffer = QString::fromUtf8(static_cast<const char*>(sqlite3_value_blob(v)), sqlite3_value_bytes(v));
        out = buffer;
        return true;
    default: {
        const auto* p = static_cast<const QChar*>(sqlite3_value_text16(v));
        out = QStringView(p, sqlite3_value_bytes16(v) / 2);
        return true;
    }
    }
}

QStringView argText(sqlite3_value* v)
{
    const auto* p = static_cast<const QChar*>(sqlite3_value_text16(v));
    return p ? QStringView(p, sqlite3_value_bytes16(v) / 2) : QStringView();
}

// "Contains" and "starts with": an empty needle matches every row, a NULL value none.
template <typename Match>
void textMatch(sqlite3_context* ctx, sqlite3_value** argv, Match match)
{
    const QStringView needle = argText(argv[1]);
    QString buffer;
    QStringView text;
    if (needle.isEmpty()) {
        sqlite3_result_int(ctx, 1);
        return;
    }
    sqlite3_result_int(ctx, valueText(argv[0], buffer, text) && match(text, needle));
}

void sqlContains(sqlite3_context* ctx, int, sqlite3_value** argv)
{
    textMatch(ctx, argv, [](QStringView t, QStringView n) { return t.contains(n, Qt::CaseInsensitive); });
}

void sqlStartsWith(sqlite3_context* ctx, int, sqlite3_value** argv)
{
    textMatch(ctx, argv, [](QStringView t, QStringView n) { return t.startsWith(n, Qt::CaseInsensitive); });
}

void sqlEquals(sqlite3_context* ctx, int, sqlite3_value** argv)
{
    QString buffer;
    QStringView text;
    if (!valueText(argv[0], buffer, text))
        text = QStringView();
    sqlite3_result_int(ctx, text.compare(argText(argv[1]), Qt::CaseInsensitive) == 0);
}

void sqlNonZero(sqlite3_context* ctx, int, sqlite3_value** argv)
{
    sqlite3_value* v = argv[0];
    bool on = false;
    switch (sqlite3_value_type(v)) {
    case SQLITE_NULL:
        break;
    case SQLITE_INTEGER:
        on = sqlite3_value_int64(v) != 0;
        break;
    case SQLITE_FLOAT:
        on = sqlite3_value_double(v) != 0.0;
        break;
    case SQLITE_BLOB:
        on = isNonZeroValue(QVariant(QByteArray(static_cast<const char*>(sqlite3_value_blob(v)),
                                                sqlite3_value_bytes(v))));
        break;
    default:
        on = isNonZeroValue(QVariant(argText(v).toString()));
        break;
    }
    sqlite3_result_int(ctx, on);
}

Money moneyOf(sqlite3_value* v)
{
    switch (sqlite3_value_type(v)) {
    case SQLITE_NULL:
        return {};
    case SQLITE_INTEGER:
        return Money(qint64(sqlite3_value_int64(v)));
    case SQLITE_FLOAT:
        return Money::fromDouble(sqlite3_value_double(v));
    default:
        return Money::parse(argText(v).toString()).value_or(Money());
    }
}

void sqlMoney(sqlite3_context* ctx, int, sqlite3_value** argv)
{
    sqlite3_result_int64(ctx, moneyOf(argv[0]).raw());
}

// tf_percent(part, whole): part x 100 / whole to two decimals, 0 when the whole is 0 (the
// margins of the statistics), computed on Money.
void sqlPercent(sqlite3_context* ctx, int, sqlite3_value** argv)
{
    sqlite3_result_double(ctx, percentOf(moneyOf(argv[0]), moneyOf(argv[1])).toDouble());
}

// Text sorted as the grid sorts it in memory.
int localeCollation(void*, int n1, const void* s1, int n2, const void* s2)
{
    return QString::localeAwareCompare(QStringView(static_cast<const QChar*>(s1), n1 / 2),
                                       QStringView(static_cast<const QChar*>(s2), n2 / 2));
}

void registerFunctions(sqlite3* h)
{
    if (!h)
        return;
    const int flags = SQLITE_UTF16 | SQLITE_DETERMINISTIC;
    sqlite3_create_function_v2(h, "tf_contains", 2, flags, nullptr, sqlContains, nullptr, nullptr, nullptr);
    sqlite3_create_function_v2(h, "tf_startswith", 2, flags, nullptr, sqlStartsWith, nullptr, nullptr, nullptr);
    sqlite3_create_function_v2(h, "tf_equals", 2, flags, nullptr, sqlEquals, nullptr, nullptr, nullptr);
    sqlite3_create_function_v2(h, "tf_nonzero", 1, flags, nullptr, sqlNonZero, nullptr, nullptr, nullptr);
    sqlite3_create_function_v2(h, "tf_money", 1, flags, nullptr, sqlMoney, nullptr, nullptr, nullptr);
    sqlite3_create_function_v2(h, "tf_percent", 2, flags, nullptr, sqlPercent, nullptr, nullptr, nullptr);
    sqlite3_create_collation_v2(h, "tf_locale", SQLITE_UTF16, nullptr, localeCollation, nullptr);
}

} // namespace

Database::Database(const QString& connectionName)
    : name_(connectionName)
{
}

Database::~Database()
{
    close();
    if (QSqlDatabase::contains(name_))
        QSqlDatabase::removeDatabase(name_);
}

QSqlDatabase Database::connection() const
{
    return QSqlDatabase::database(name_, false);
}

bool Database::isOpen() const
{
    return QSqlDatabase::contains(name_) && connection().isOpen();
}

bool isEmptyDatabaseFile(const QString& path)
{
    const QFileInfo info(path);
    if (!info.isFile() || info.size() != 0)
        return false;
    // A database whose first changes still lie in its write-ahead log is not empty.
    const QFileInfo wal(path + QStringLiteral("-wal"));
    return !wal.isFile() || wal.size() == 0;
}

void Database::open(const QString& path, OpenMode mode)
{
    close();
    const QFileInfo info(path);
    if (mode == OpenMode::ExistingOnly && !info.isFile())
        throw DbError(QStringLiteral("数据库文件不存在：%1").arg(path));
    // SQLite would take an empty file for a new database and write into it.
    if (mode == OpenMode::ExistingOnly && isEmptyDatabaseFile(path))
        throw DbError(QStringLiteral("数据库文件是空文件：%1").arg(path));

    QSqlDatabase db = QSqlDatabase::contains(name_) ? QSqlDatabase::database(name_, false)
                                                     : QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name_);
    db.setDatabaseName(path);
    db.setConnectOptions(QStringLiteral("QSQLITE_BUSY_TIMEOUT=5000"));
    if (!db.open())
        failOnSqlite(handle(), db.lastError().nativeErrorCode().toInt(), QStringLiteral("无法打开数据库文件：%1").arg(path),
                     QString(), db.lastError().text());
    path_ = path;

    // SQLite falls back to reading only when it may not write the file; the program
    // writes with every action, so say so instead of failing later.
    if (sqlite3* h = handle(); h && sqlite3_db_readonly(h, "main") == 1) {
        close();
        throw DbError(QStringLiteral("数据库文件是只读的，不能写入：%1\n请去掉该文件的只读属性，或把它放到可以写入的文件夹后再运行程序。")
                          .arg(path));
    }

    // Settings every connection runs with; the first statement also proves the
    // file is an SQLite database.
    try {
        QSqlQuery probe(db);
        if (!probe.exec(QStringLiteral("select count(*) from sqlite_master"))) {
            const int code = probe.lastError().nativeErrorCode().toInt() & 0xFF;
            if (code == SQLITE_NOTADB || code == SQLITE_CORRUPT)
                fail(probe, probe.lastQuery(), QStringLiteral("不是有效的数据库文件：%1").arg(path));
            if (code == SQLITE_READONLY)
                fail(probe, probe.lastQuery(), QStringLiteral("数据库文件是只读的，不能写入：%1").arg(path));
            fail(probe, probe.lastQuery(), QStringLiteral("无法打开数据库文件：%1").arg(path));
        }
        probe.finish();
        execSql(QStringLiteral("pragma journal_mode=wal"));
        execSql(QStringLiteral("pragma synchronous=full"));
        execSql(QStringLiteral("pragma foreign_keys=off"));
        registerFunctions(handle());
    } catch (...) {
        close();
        throw;
    }
}

void Database::close()
{
    Q_ASSERT_X(depth_ == 0, "Database::close", "closing a connection with an open transaction");
    finalizeKept();
    depth_ = 0;
    if (QSqlDatabase::contains(name_)) {
        QSqlDatabase db = QSqlDatabase::database(name_, false);
        if (db.isOpen())
            db.close();
    }
}

sqlite3* Database::handle() const
{
    const QVariant v = connection().driver()->handle();
    if (v.isValid() && qstrcmp(v.typeName(), "sqlite3*") == 0)
        return *static_cast<sqlite3* const*>(v.constData());
    return nullptr;
}

void Database::fail(const QSqlQuery& q, const QString& sql, const QString& what)
{
    failOnSqlite(handle(), q.lastError().nativeErrorCode().toInt(), what, sql, q.lastError().text());
}

namespace {

// As the Qt SQLite driver sees a value: a null text, date or time binds as NULL.
bool boundAsNull(const QVariant& v)
{
    if (!v.isValid() || v.isNull())
        return true;
    switch (v.typeId()) {
    case QMetaType::QString:
        return static_cast<const QString*>(v.constData())->isNull();
    case QMetaType::QByteArray:
        return static_cast<const QByteArray*>(v.constData())->isNull();
    case QMetaType::QDate:
        return static_cast<const QDate*>(v.constData())->isNull();
    case QMetaType::QTime:
        return static_cast<const QTime*>(v.constData())->isNull();
    case QMetaType::QDateTime:
        return static_cast<const QDateTime*>(v.constData())->isNull();
    default:
        return false;
    }
}

} // namespace

void bindSqlValue(sqlite3_stmt* s, int i, const QVariant& v, SqlBinding binding)
{
    const bool asDriver = binding == SqlBinding::AsQtDriver;
    if (v.metaType() == QMetaType::fromType<Money>()) {
        sqlite3_bind_double(s, i, v.value<Money>().toDouble());
        return;
    }
    if (asDriver ? boundAsNull(v) : !v.isValid() || v.isNull()) {
        sqlite3_bind_null(s, i);
        return;
    }
    switch (v.typeId()) {
    case QMetaType::QByteArray: {
        const QByteArray b = v.toByteArray();
        sqlite3_bind_blob(s, i, b.constData(), int(b.size()), SQLITE_TRANSIENT);
        break;
    }
    case QMetaType::Int:
    case QMetaType::Bool:
        sqlite3_bind_int(s, i, v.toInt());
        break;
    case QMetaType::Double:
    case QMetaType::Float:
        sqlite3_bind_double(s, i, v.toDouble());
        break;
    case QMetaType::UInt:
    case QMetaType::LongLong:
        sqlite3_bind_int64(s, i, v.toLongLong());
        break;
    case QMetaType::QDateTime: {
        const QString t = v.toDateTime().toString(Qt::ISODateWithMs);
        sqlite3_bind_text16(s, i, t.utf16(), int(t.size() * 2), SQLITE_TRANSIENT);
        break;
    }
    case QMetaType::QTime: {
        const QString t = v.toTime().toString(QStringLiteral("hh:mm:ss.zzz"));
        sqlite3_bind_text16(s, i, t.utf16(), int(t.size() * 2), SQLITE_TRANSIENT);
        break;
    }
    case QMetaType::QString: {
        const QString* t = static_cast<const QString*>(v.constData());
        sqlite3_bind_text16(s, i, t->utf16(), int(t->size() * 2), asDriver ? SQLITE_STATIC : SQLITE_TRANSIENT);
        break;
    }
    default: {
        const QString t = v.toString();
        sqlite3_bind_text16(s, i, t.utf16(), int(t.size() * 2), SQLITE_TRANSIENT);
        break;
    }
    }
}

namespace {

// The column of the statement's current row as the Qt SQLite driver gives it: integers as
// qlonglong, reals as double, text as QString, blobs as QByteArray, NULL as a null QString.
QVariant sqlColumnValue(sqlite3_stmt* s, int column)
{
    switch (sqlite3_column_type(s, column)) {
    case SQLITE_INTEGER:
        return QVariant(qlonglong(sqlite3_column_int64(s, column)));
    case SQLITE_FLOAT:
        return QVariant(sqlite3_column_double(s, column));
    case SQLITE_TEXT: {
        const auto* p = static_cast<const QChar*>(sqlite3_column_text16(s, column));
        return QVariant(QString(p, sqlite3_column_bytes16(s, column) / 2));
    }
    case SQLITE_BLOB:
        return QVariant(QByteArray(static_cast<const char*>(sqlite3_column_blob(s, column)),
                                   sqlite3_column_bytes(s, column)));
    default:
        return QVariant(QMetaType::fromType<QString>());
    }
}

// Resets a kept statement when its use ends, on every path (a statement left stepping
// would hold its read open and keep a table from being dropped).
class StatementUse {
public:
    explicit StatementUse(sqlite3_stmt* s) : s_(s) {}
    ~StatementUse() { sqlite3_reset(s_); }
    StatementUse(const StatementUse&) = delete;
    StatementUse& operator=(const StatementUse&) = delete;

private:
    sqlite3_stmt* s_;
};

// The outcome of a step of a kept statement: true on a row, false when done; a failure
// throws.
bool keptStepResult(sqlite3* h, int rc, const QString& sql)
{
    if (rc == SQLITE_ROW)
        return true;
    if (rc == SQLITE_DONE)
        return false;
    failOnSqlite(h, sqlite3_extended_errcode(h), QStringLiteral("数据库操作失败"), sql);
}

// Binds the values to a kept statement and runs it to its first row: true when there is
// one. The caller holds a StatementUse, which resets it when done with the row.
bool runKept(sqlite3* h, sqlite3_stmt* s, const QString& sql, const SqlParams& params, qint64& lastInsertId)
{
    if (sqlite3_bind_parameter_count(s) != params.size())
        failOnSqlite(h, SQLITE_RANGE, QStringLiteral("数据库操作失败"), sql, QStringLiteral("parameter count mismatch"));
    for (int i = 0; i < params.size(); ++i)
        bindSqlValue(s, i + 1, params.at(i));
    const int rc = sqlite3_step(s);
    const qint64 id = sqlite3_last_insert_rowid(h);
    lastInsertId = id ? id : -1;
    return keptStepResult(h, rc, sql);
}

// The fields of the statement's current row.
QVariantList keptRowValues(sqlite3_stmt* s)
{
    const int n = sqlite3_column_count(s);
    QVariantList row;
    row.reserve(n);
    for (int i = 0; i < n; ++i)
        row.append(sqlColumnValue(s, i));
    return row;
}

} // namespace

sqlite3_stmt* Database::keptStatement(const QString& sql)
{
    if (sqlite3_stmt* s = kept_.value(sql))
        return s;
    if (!keptHandle_) {
        if (!isOpen())
            throw DbError(QStringLiteral("数据库未打开"), sql);
        keptHandle_ = handle();
    }
    sqlite3_stmt* s = nullptr;
    if (sqlite3_prepare16_v3(keptHandle_, sql.utf16(), int(sql.size() * 2), SQLITE_PREPARE_PERSISTENT, &s, nullptr)
        != SQLITE_OK) {
        const int code = sqlite3_extended_errcode(keptHandle_);
        const QString driver = QString::fromUtf8(sqlite3_errmsg(keptHandle_));
        sqlite3_finalize(s);
        failOnSqlite(keptHandle_, code, QStringLiteral("SQL语句错误"), sql, driver);
    }
    kept_.insert(sql, s);
    return s;
}

void Database::finalizeKept()
{
    for (sqlite3_stmt* s : std::as_const(kept_))
        sqlite3_finalize(s);
    kept_.clear();
    keptHandle_ = nullptr;
}

void Database::bindAndExec(QSqlQuery& q, const QString& sql, const SqlParams& params)
{
    for (int i = 0; i < params.size(); ++i) {
        const QVariant& v = params.at(i);
        if (v.metaType() == QMetaType::fromType<Money>())
            q.bindValue(i, v.value<Money>().toDouble());
        else
            q.bindValue(i, v);
    }
    if (!q.exec())
        fail(q, sql, QStringLiteral("数据库操作失败"));
    lastInsertId_ = q.lastInsertId().isValid() ? q.lastInsertId().toLongLong() : -1;
}

void Database::execSql(const QString& sql, const SqlParams& params)
{
    execSqlCount(sql, params);
}

int Database::execSqlCount(const QString& sql, const SqlParams& params)
{
    if (params.isEmpty()) {
        if (!isOpen())
            throw DbError(QStringLiteral("数据库未打开"), sql);
        // Statements without values (DDL, fixed updates) are not kept prepared.
        QSqlQuery q(connection());
        if (!q.exec(sql))
            fail(q, sql, QStringLiteral("数据库操作失败"));
        lastInsertId_ = q.lastInsertId().isValid() ? q.lastInsertId().toLongLong() : -1;
        return q.numRowsAffected();
    }
    sqlite3_stmt* s = keptStatement(sql);
    StatementUse use(s);
    runKept(keptHandle_, s, sql, params, lastInsertId_);
    return sqlite3_changes(keptHandle_);
}

QVariant Database::queryValue(const QString& sql, const SqlParams& params)
{
    sqlite3_stmt* s = keptStatement(sql);
    StatementUse use(s);
    return runKept(keptHandle_, s, sql, params, lastInsertId_) ? sqlColumnValue(s, 0) : QVariant();
}

QVariantList Database::queryRow(const QString& sql, const SqlParams& params)
{
    sqlite3_stmt* s = keptStatement(sql);
    StatementUse use(s);
    return runKept(keptHandle_, s, sql, params, lastInsertId_) ? keptRowValues(s) : QVariantList();
}

QList<QVariantList> Database::queryRows(const QString& sql, const SqlParams& params)
{
    sqlite3_stmt* s = keptStatement(sql);
    StatementUse use(s);
    QList<QVariantList> rows;
    for (bool more = runKept(keptHandle_, s, sql, params, lastInsertId_); more;
         more = keptStepResult(keptHandle_, sqlite3_step(s), sql))
        rows.append(keptRowValues(s));
    return rows;
}

QString Database::queryScalar(const QString& sql, const SqlParams& params)
{
    const QVariant v = queryValue(sql, params);
    if (!v.isValid() || v.isNull())
        return QString();
    if (v.metaType().id() == QMetaType::Double)
        return Money::fromDouble(v.toDouble()).toString();
    return v.toString();
}

bool Database::exists(const QString& sql, const SqlParams& params)
{
    return queryValue(sql, params).isValid();
}

QSqlQuery Database::openSelect(const QString& sql, const SqlParams& params, bool forwardOnly)
{
    if (!isOpen())
        throw DbError(QStringLiteral("数据库未打开"), sql);
    QSqlQuery q(connection());
    q.setForwardOnly(forwardOnly);
    if (!q.prepare(sql))
        fail(q, sql, QStringLiteral("SQL语句错误"));
    bindAndExec(q, sql, params);
    return q;
}

QList<QVariantMap> Database::selectRows(const QString& sql, const SqlParams& params)
{
    QSqlQuery q = openSelect(sql, params);
    QList<QVariantMap> rows;
    const QSqlRecord rec = q.record();
    while (q.next()) {
        QVariantMap row;
        for (int i = 0; i < rec.count(); ++i)
            row.insert(rec.fieldName(i), q.value(i));
        rows.append(row);
    }
    return rows;
}

qint64 Database::changeCount() const
{
    sqlite3* h = isOpen() ? handle() : nullptr;
    return h ? qint64(sqlite3_total_changes64(h)) : 0;
}

void Database::analyze(const QString& table)
{
    // A whole ANALYZE (under a second on a big shop): sampled statistics can mislead the
    // planner into reading a table through an index it does not need.
    execSql(table.isEmpty() ? QStringLiteral("analyze") : QStringLiteral("analyze [%1]").arg(table));
}

bool Database::tableExists(const QString& table)
{
    return exists(QStringLiteral("select 1 from sqlite_master where type='table' and name=? collate nocase"),
                  {table});
}

void Database::dropTableIfExists(const QString& table)
{
    try {
        if (tableExists(table)) {
            // Statements kept prepared may refer to the table; let them go first.
            finalizeKept();
            execSql(QStringLiteral("drop table [%1]").arg(table));
        }
    } catch (const DbError&) {
        // A table that cannot be probed or dropped is left for the create to report.
    }
}

void Database::execPrepared(const QString& sql)
{
    sqlite3_stmt* s = keptStatement(sql);
    StatementUse use(s);
    runKept(keptHandle_, s, sql, {}, lastInsertId_);
}

void Database::begin()
{
    if (depth_ == 0)
        execPrepared(QStringLiteral("begin immediate"));
    else
        execPrepared(QStringLiteral("savepoint tf_%1").arg(depth_));
    ++depth_;
}

void Database::commit()
{
    Q_ASSERT(depth_ > 0);
    if (depth_ == 1)
        execPrepared(QStringLiteral("commit"));
    else
        execPrepared(QStringLiteral("release tf_%1").arg(depth_ - 1));
    --depth_;
}

void Database::rollback()
{
    Q_ASSERT(depth_ > 0);
    --depth_;
    if (depth_ == 0) {
        execPrepared(QStringLiteral("rollback"));
    } else {
        execPrepared(QStringLiteral("rollback to tf_%1").arg(depth_));
        execPrepared(QStringLiteral("release tf_%1").arg(depth_));
    }
}

Transaction::Transaction(Database& db, Mode mode)
    : db_(db)
{
    if (mode == Mode::Join && db_.transactionDepth() > 0) {
        joined_ = true;
        return;
    }
    db_.begin();
}

Transaction::~Transaction()
{
    if (!done_ && !joined_) {
        try {
            db_.rollback();
        } catch (const DbError&) {
            // The connection is gone; nothing was committed.
        }
    }
}

void Transaction::commit()
{
    Q_ASSERT(!done_);
    if (!joined_)
        db_.commit();
    done_ = true;
}
