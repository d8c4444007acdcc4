#pragma once

// logic/core — the database and the shared services: connection and SQL routines, the
// schema builder, the data module's named queries, settings, rights, the operator log,
// codes and document numbers, look-ups, books and ledger postings' common steps. No
// widgets; it may use logic/base only.

#include <QHash>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QString>
#include <QVariant>
#include <stdexcept>

struct sqlite3;
struct sqlite3_stmt;

// A failed database operation: what failed, the statement and, in Chinese, why (the
// driver's reason, when the message does not say it already). Both texts are for the
// operator: SQLite's and the system's own English words go to the developer log only
// (failOnSqlite).
class DbError : public std::runtime_error {
public:
    DbError(const QString& message, const QString& statement = {}, const QString& driverText = {});
    QString message() const { return message_; }
    QString statement() const { return statement_; }
    QString driverText() const { return driverText_; }
    // The message with the reason after it in brackets, as the operator reads it.
    QString text() const;

private:
    QString message_;
    QString statement_;
    QString driverText_;
};

// Throws DbError for a failure of SQLite on the connection, its message `what` and, after a
// colon, the Chinese reason of the result code (sqliteErrorReason), told by the system error
// behind it when there is one. SQLite's own message goes to the developer log with the
// statement.
[[noreturn]] void failOnSqlite(sqlite3* db, int code, const QString& what, const QString& sql,
                               const QString& driverMessage = {});

// True when the file exists and holds nothing (not even changes in its write-ahead
// log): such a file is no database yet.
bool isEmptyDatabaseFile(const QString& path);

// A value the operator gave that the save cannot take (an amount beyond the range of an
// amount, a quantity without its warehouse). The save stops and rolls back as on a
// database error, but the operator is told about the value: the message is shown as it
// is, not under the database-failure heading.
class ValueError : public DbError {
public:
    explicit ValueError(const QString& message) : DbError(message) {}
};

// Values bound to the "?" placeholders of a statement, in order. Money binds as a number.
using SqlParams = QVariantList;

// How bindSqlValue binds a value to a raw statement's parameter i (from 1). AsQtDriver: as
// the Qt SQLite driver does, a null text, byte array, date or time as NULL, and a text in
// place (the value must outlive the step that reads it). Copied: only an empty variant as
// NULL (a null text binds as ''), every value copied into the statement. Money binds as a
// number either way.
enum class SqlBinding { AsQtDriver, Copied };
void bindSqlValue(sqlite3_stmt* s, int i, const QVariant& v, SqlBinding binding = SqlBinding::AsQtDriver);

// One SQLite connection with the SQL routines every window and service uses.
// Every value from outside reaches SQL as a bound parameter; table, column and
// order names come only from code.
class Database {
public:
    explicit Database(const QString& connectionName);
    ~Database();
    Database(const Database&) = delete;
    Database& operator=(const Database&) = delete;

    enum class OpenMode { ExistingOnly, CreateIfMissing };
    // Opens (closing first when open) the SQLite file. ExistingOnly refuses a missing
    // or empty file or one that is not an SQLite database, without creating anything
    // or writing into it. A file the program may not write is refused with a message
    // that says it is read-only.
    void open(const QString& path, OpenMode mode = OpenMode::ExistingOnly);
    void close();
    bool isOpen() const;
    QString filePath() const { return path_; }
    QString connectionName() const { return name_; }
    QSqlDatabase connection() const;
    // The raw handle (online backup, registered SQL functions).
    sqlite3* handle() const;

    // Runs a statement. Throws DbError.
    void execSql(const QString& sql, const SqlParams& params = {});
    // Runs a statement and returns the number of rows it changed.
    int execSqlCount(const QString& sql, const SqlParams& params = {});
    // The first field of the first row as text; '' when there is no row or it is NULL.
    QString queryScalar(const QString& sql, const SqlParams& params = {});
    // The first field of the first row; an invalid QVariant when there is no row.
    QVariant queryValue(const QString& sql, const SqlParams& params = {});
    // Every field of the first row; empty when there is no row. Kept prepared like
    // queryValue, for reads repeated per document line.
    QVariantList queryRow(const QString& sql, const SqlParams& params = {});
    // Every row, each as its fields in order; kept prepared like queryRow, for the reads of
    // a posting (its lines, a partner's open documents). The rows are all read before it
    // returns: the caller may run other statements, this one too, while it walks them.
    QList<QVariantList> queryRows(const QString& sql, const SqlParams& params = {});
    // True when the statement yields at least one row.
    bool exists(const QString& sql, const SqlParams& params = {});
    // A query, executed and positioned before its first row; forward-only unless a
    // data model (which must move back) is to hold it.
    QSqlQuery openSelect(const QString& sql, const SqlParams& params = {}, bool forwardOnly = true);
    // Every row of a select as a list of field maps (for small reads).
    QList<QVariantMap> selectRows(const QString& sql, const SqlParams& params = {});
    qint64 lastInsertId() const { return lastInsertId_; }
    // Rows written through this connection since it opened (inserts, updates, deletes):
    // a read made when it was n is stale once it is no longer n.
    qint64 changeCount() const;
    // Refreshes the planner's statistics of one table, or of all ('' ): after imports and
    // other writes that change the size of tables a lot.
    void analyze(const QString& table = {});

    bool tableExists(const QString& table);
    // Drops the table when it exists; a missing table is no error.
    void dropTableIfExists(const QString& table);

    // Transaction nesting (used by Transaction).
    int transactionDepth() const { return depth_; }
    void begin();
    void commit();
    void rollback();

private:
    // The statement kept prepared for the text, prepared on first use. Statements with
    // values (and transaction control) are kept on the raw handle, one per text: the
    // postings run thousands of them, and Qt's query layer would add its own work to each
    // (a look-up of the connection by name under a lock, a record of the fields). SQLite
    // prepares a kept statement again by itself after a schema change.
    sqlite3_stmt* keptStatement(const QString& sql);
    // Finalizes the kept statements (before the connection closes or a table is dropped).
    void finalizeKept();
    // Runs a statement without values, kept prepared (transaction control).
    void execPrepared(const QString& sql);
    void bindAndExec(QSqlQuery& q, const QString& sql, const SqlParams& params);
    [[noreturn]] void fail(const QSqlQuery& q, const QString& sql, const QString& what);

    QString name_;
    QString path_;
    sqlite3* keptHandle_ = nullptr;           // set while statements are kept
    QHash<QString, sqlite3_stmt*> kept_;
    qint64 lastInsertId_ = -1;
    int depth_ = 0;
};

// All or nothing: the outermost guard begins a transaction and commits it; an inner
// guard is a savepoint inside it. A guard destroyed without commit() rolls back its
// part (on an exception or an early return).
//
// A routine that must be whole on its own but is also one step of a larger write (the
// month's rows made inside a posting) takes a joining guard: alone it begins and commits
// a transaction; inside one it adds nothing (no savepoint), and a failure reaches the
// outer guard as an exception, which rolls the whole write back.
class Transaction {
public:
    enum class Mode { Savepoint, Join };
    explicit Transaction(Database& db, Mode mode = Mode::Savepoint);
    ~Transaction();
    Transaction(const Transaction&) = delete;
    Transaction& operator=(const Transaction&) = delete;
    void commit();

private:
    Database& db_;
    bool done_ = false;
    bool joined_ = false;
};

// Stored form of a bit column: a set bit is -1, as the original database stored it.
inline int bitValue(bool on) { return on ? -1 : 0; }
inline bool bitIsSet(const QVariant& v) { return v.toInt() != 0; }
