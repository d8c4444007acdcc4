#pragma once

#include <QString>
#include <QStringList>
#include <QVariant>
#include <vector>

class Database;

namespace schema {

// Declared column types of the business tables, as SQLite declares them:
// Varchar -> varchar(n) collate nocase, Money -> real, Int -> int, Integer -> integer,
// Bit -> bit (default 0), Text -> text collate nocase, DateTime -> datetime.
enum class Type { Varchar, Money, Int, Integer, Bit, Text, DateTime };

struct Column {
    const char* name;
    Type type;
    int length = 0;        // varchar only
    bool notNull = false;
};

inline Column varchar(const char* name, int length, bool notNull = false) { return {name, Type::Varchar, length, notNull}; }
inline Column money(const char* name) { return {name, Type::Money}; }
inline Column integer(const char* name) { return {name, Type::Int}; }
// The one column the original declared with the long spelling "integer".
inline Column integerLong(const char* name) { return {name, Type::Integer}; }
inline Column bit(const char* name) { return {name, Type::Bit}; }
inline Column bitNotNull(const char* name) { return {name, Type::Bit, 0, true}; }
inline Column text(const char* name) { return {name, Type::Text}; }
inline Column datetime(const char* name) { return {name, Type::DateTime}; }

// Seed rows that fill the same columns, inserted in the order given. A seed row
// names only the columns it fills; the others stay null (bits: false).
struct Seeds {
    QStringList columns;
    std::vector<QVariantList> rows;
};

struct Index {
    QString name;
    QString columns;     // "g_sn" or "gl_djh,g_sn"
};

struct Table {
    QString name;
    std::vector<Column> columns;   // after the leading id counter
    std::vector<Seeds> seeds = {};   // in insertion order
    std::vector<Index> indexes = {}; // look-up indexes of this implementation
    bool primaryKey = true;        // false only for jxc_skin
};

// Indexes for the duplicate checks of the imports and the add dialogs: the names and
// codes of goods, customers and suppliers, the members' names, and the names of the small
// lists an import adds to (units, directors, partner types, zones). Without them every imported row scans
// its whole table. Kept as a list of their own, apart from the tables' indexes.
struct TableIndex {
    QString table;
    Index index;
};
const std::vector<TableIndex>& duplicateCheckIndexes();

// Every table of the business database, in the order the full reset builds them.
const std::vector<Table>& tables();
const Table* findTable(const QString& name);

// The CREATE TABLE statement of a table.
QString createStatement(const Table& table);

// The trigger that numbers the rows of a table without a primary key as they are inserted
// ('' for a table with one): the only trigger the program makes.
QString counterTriggerStatement(const Table& table);

// "[a],[b]": column names (from code, never from data) as SQL text.
QString columnList(const QStringList& columns);
// "insert into [t] ([a],[b]) values (?,?)": a row of those columns, its values bound.
QString insertStatement(const QString& table, const QStringList& columns);

// The statements that make a table's look-up indexes: its own and the duplicate checks'.
QStringList indexStatements(const Table& table);

// Drops, creates and seeds one table (inside the caller's transaction).
void buildTable(Database& db, const Table& table);

// The reset sets, in their running order.
const QStringList& allTableNames();              // 109
const QStringList& transactionTableNames();      // 82
const QStringList& allButGoodsAndOperatorsNames(); // 88

// Makes every index of the schema (the tables' own and the duplicate checks' above) that a
// database made by an earlier build lacks (run whenever the business database opens),
// drops those an earlier build made that others now stand for (supersededIndexes), and
// refreshes the planner's statistics when it changed any. Returns the number made.
int ensureIndexes(Database& db);
// The names of the indexes earlier builds made that the schema no longer has.
const QStringList& supersededIndexes();

// Adds every column of the schema that a table of a database made by an earlier build
// lacks (run whenever the business database opens, before ensureIndexes). Returns the
// number added.
int ensureColumns(Database& db);

// The three resets. Each runs in one transaction: a failure leaves the database as it was.
void recreateAllTables(Database& db);
void recreateTransactionTables(Database& db);
void recreateAllButGoodsAndOperators(Database& db);

// Makes a new business database file at the path with every table and its seed rows.
// It is built beside the path and moved into place, so a failure leaves no half-made
// file; an empty file at the path is replaced, any other file is never overwritten.
// Throws DbError.
void makeDatabaseFile(const QString& path);

// Version of the schema this build makes, kept in SQLite's user_version.
constexpr int SchemaVersion = 1;

} // namespace schema
