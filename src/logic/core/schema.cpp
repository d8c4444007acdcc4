/*
 * Builds and upgrades the business database from the table definitions that tables() supplies.
 * typeClause, createStatement, counterTriggerStatement and indexStatements turn one Table into
 * SQL. buildTable drops and remakes a single table with its indexes and seed rows, and rebuild
 * does that for a list of names inside one transaction, then stamps user_version. ensureColumns
 * and ensureIndexes add what an older database lacks without touching its rows, each running its
 * statements as one batch. makeDatabaseFile builds a whole new database under a temporary name and
 * moves it into place only once it is complete.
 */
#include "logic/core/schema.h"

#include "logic/core/database.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QSet>

namespace schema {

namespace {

QString typeClause(const Column& c)
{
    QString t;
    switch (c.type) {
    case Type::Varchar:
        // The nocase collation makes comparisons and indexes on these columns ignore ASCII case.
        t = QStringLiteral("varchar(%1) collate nocase").arg(c.length);
        break;
    case Type::Money:
        // Declared real: a column declared "money" would get numeric affinity and
        // store whole amounts as integers, which then divide as integers.
        t = QStringLiteral("real");
        break;
    case Type::Int:
        t = QStringLiteral("int");
        break;
    case Type::Integer:
        t = QStringLiteral("integer");
        break;
    case Type::Bit:
        // Returns early: the bit clause already carries its own not-null and default, so the
        // suffix added below would repeat it.
        t = c.notNull ? QStringLiteral("bit not null default 0") : QStringLiteral("bit default 0");
        return t;
    case Type::Text:
        t = QStringLiteral("text collate nocase");
        break;
    case Type::DateTime:
        t = QStringLiteral("datetime");
        break;
    }
    // Nullable columns are declared " null" explicitly rather than left bare.
    return t + (c.notNull ? QStringLiteral(" not null") : QStringLiteral(" null"));
}

QString indexName(const QString& table, const Index& ix)
{
    // Example: table jxc_goods with index dup_name gives ix_jxc_goods_dup_name. ensureIndexes
    // finds existing indexes by this name, so changing the pattern would make every existing index
    // look missing.
    return QStringLiteral("ix_%1_%2").arg(table, ix.name);
}

QString indexStatement(const QString& table, const Index& ix)
{
    // ix.columns is inserted verbatim, so it may list several columns.
    return QStringLiteral("create index [%1] on [%2] (%3)").arg(indexName(table, ix), table, ix.columns);
}

// The upgrade statements of an older database, all or none.
void runAll(Database& db, const QStringList& statements)
{
    // With nothing to run, no transaction is opened.
    if (statements.isEmpty())
        return;
    Transaction tx(db);
    for (const QString& sql : statements)
        db.execSql(sql);
    tx.commit();
}

} // namespace

const std::vector<TableIndex>& duplicateCheckIndexes()
{
    // These name indexes are added to their tables both when a table is built (indexStatements)
    // and when an older database is upgraded (ensureIndexes).
    static const std::vector<TableIndex> list = {
        {"jxc_goods", {"dup_name", "g_name"}},
        {"jxc_khxx", {"dup_name", "kh_name"}},
        {"jxc_ghsxx", {"dup_name", "ghs_name"}},
        {"jxc_khtype", {"dup_name", "kt_name"}},
        {"jxc_ghstype", {"dup_name", "gt_name"}},
        {"jxc_zone", {"dup_name", "z_name"}},
        {"jxc_dw", {"dup_name", "dw_name"}},
        {"jxc_color", {"dup_name", "color_name"}},
        {"jxc_hyxx", {"dup_name", "hy_name"}},
        // The codes (g_sn, kh_sn, ghs_sn) are indexed with their tables.
    };
    return list;
}

// ensureIndexes drops each listed index that it finds.
const QStringList& supersededIndexes()
{
    // The ledger's goods index (g_sn): its sums index starts with the same column.
    static const QStringList list = {QStringLiteral("ix_jxc_goodslist_goods")};
    return list;
}

const Table* findTable(const QString& name)
{
    // Keys are lowercased so a lookup ignores case, as SQLite does for table names; an undefined
    // name gives nullptr.
    static const QHash<QString, const Table*> byName = [] {
        QHash<QString, const Table*> h;
        for (const Table& t : tables())
            h.insert(t.name.toLower(), &t);
        return h;
    }();
    return byName.value(name.toLower(), nullptr);
}

QString createStatement(const Table& table)
{
    QStringList clauses;
    // Tables without primaryKey get a nullable id, which the counter trigger fills instead.
    if (table.primaryKey)
        clauses << QStringLiteral("[id] integer constraint StatePrimary primary key autoincrement");
    else
        clauses << QStringLiteral("[id] integer null");
    for (const Column& c : table.columns)
        clauses << QStringLiteral("[%1] %2").arg(QLatin1String(c.name), typeClause(c));
    return QStringLiteral("create table [%1] (%2)").arg(table.name, clauses.join(QStringLiteral(", ")));
}

QString counterTriggerStatement(const Table& table)
{
    if (table.primaryKey)
        return {};
    // When an insert leaves id null, the trigger sets it to one more than the largest id. max
    // skips the new row's null, so existing ids 1, 2 and 5 give the new row 6, and an empty table
    // gives 1. Rows inserted with an id keep it.
    return QStringLiteral("create trigger [%1_counter] after insert on [%1] when new.id is null "
                          "begin update [%1] set id=(select ifnull(max(id),0)+1 from [%1]) "
                          "where rowid=new.rowid; end")
        .arg(table.name);
}

QString columnList(const QStringList& columns)
{
    QStringList quoted;
    for (const QString& c : columns)
        quoted << QLatin1Char('[') + c + QLatin1Char(']');
    return quoted.join(QLatin1Char(','));
}

QString insertStatement(const QString& table, const QStringList& columns)
{
    QStringList marks;
    for (qsizetype i = 0; i < columns.size(); ++i)
        marks << QStringLiteral("?");
    // Example: columns a and b give "insert into [t] ([a],[b]) values (?,?)".
    return QStringLiteral("insert into [%1] (%2) values (%3)").arg(table, columnList(columns), marks.join(QLatin1Char(',')));
}

QStringList indexStatements(const Table& table)
{
    QStringList statements;
    for (const Index& ix : table.indexes)
        statements << indexStatement(table.name, ix);
    for (const TableIndex& ix : duplicateCheckIndexes()) {
        // Duplicate-check entries are matched to the table ignoring case.
        if (ix.table.compare(table.name, Qt::CaseInsensitive) == 0)
            statements << indexStatement(table.name, ix.index);
    }
    return statements;
}

void buildTable(Database& db, const Table& table)
{
    // Dropping first remakes the table empty, with the current definition; any rows it held are
    // gone.
    db.dropTableIfExists(table.name);
    db.execSql(createStatement(table));
    // The trigger is created before the seed rows, so seed rows that give no id are numbered by
    // it.
    if (!table.primaryKey)
        db.execSql(counterTriggerStatement(table));
    for (const QString& sql : indexStatements(table))
        db.execSql(sql);
    for (const Seeds& s : table.seeds) {
        const QString sql = insertStatement(table.name, s.columns);
        for (const QVariantList& row : s.rows) {
            // Every seed row must supply exactly one value per listed column.
            Q_ASSERT(row.size() == s.columns.size());
            db.execSql(sql, row);
        }
    }
}

const QStringList& allTableNames()
{
    // Names in tables() order, collected once.
    static const QStringList names = [] {
        QStringList n;
        for (const Table& t : tables())
            n << t.name;
        return n;
    }();
    return names;
}

const QStringList& transactionTableNames()
{
    // Every name here must be defined in tables(); otherwise rebuild asserts and then throws
    // DbError.
    static const QStringList names = {
        "jxc_goodstmp", "jxc_goodsprice", "jxc_importchk", "jxc_importdata", "jxc_goodsremind",
        "jxc_ghsfk", "jxc_khfk", "jxc_goodslist", "jxc_djbz", "jxc_jhsp", "jxc_jhd", "jxc_tempspbd",
        "jxc_tempspxf", "jxc_tempyyfx", "jxc_xjyh", "jxc_shdj", "jxc_shsp", "jxc_ghsbj", "jxc_thd",
        "jxc_thsp", "jxc_log", "jxc_fkfs", "jxc_fkmx", "jxc_lsxssp", "jxc_lsxsd", "jxc_xsthsp",
        "jxc_xsthd", "jxc_khbj", "jxc_lsxssptemp", "jxc_posxsd", "jxc_posxssp", "jxc_jfsz", "jxc_jfdh",
        "jxc_yhzh", "jxc_kcdbd", "jxc_dbsp", "jxc_cfd", "jxc_cfsp", "jxc_kbd", "jxc_kbsp", "jxc_yyfy",
        "jxc_cfsptmp", "jxc_bsd", "jxc_bssp", "jxc_byd", "jxc_bysp", "jxc_kcpd", "jxc_kcpdtemp",
        "jxc_ckjth", "jxc_kcjs", "jxc_htgl", "jxc_khhtgl", "jxc_ghslx", "jxc_khlx", "jxc_ywyrz",
        "jxc_jhgl", "jxc_tx", "jxc_fylx", "jxc_zcmx", "jxc_gdzc", "jxc_fd", "jxc_lsfdxx", "jxc_nj",
        "jxc_tm", "jxc_tmdy", "jxc_jbgl", "jxc_txdisp", "jxc_dxdz", "jxc_czxf", "jxc_postable",
        "jxc_posthsp", "jxc_posthd", "jxc_hyxssp", "jxc_hyxsd", "jxc_poskx", "jxc_dhd", "jxc_dhzp",
        "jxc_crk", "jxc_rjd", "jxc_rjsp", "jxc_sptjtmp", "jxc_sptjb",
    };
    return names;
}

const QStringList& allButGoodsAndOperatorsNames()
{
    // Tables in neither list, such as jxc_goods, jxc_admin and jxc_role, keep their rows in this
    // reset.
    static const QStringList names = transactionTableNames()
        + QStringList{"jxc_kcsp", "jxc_ghsxx", "jxc_ghstype", "jxc_zone", "jxc_khxx", "jxc_khtype"};
    return names;
}

namespace {

void rebuild(Database& db, const QStringList& names)
{
    // All the listed tables are remade and the version is stamped in one transaction; an undefined
    // name or a failing statement throws before commit is reached.
    Transaction tx(db);
    for (const QString& name : names) {
        const Table* t = findTable(name);
        Q_ASSERT_X(t, "schema::rebuild", qPrintable(name));
        if (!t)
            throw DbError(QStringLiteral("未定义的数据表：%1").arg(name));
        buildTable(db, *t);
    }
    // Stamps SchemaVersion so the rebuilt database reads as one of this build's version.
    db.execSql(QStringLiteral("pragma user_version=%1").arg(SchemaVersion));
    tx.commit();
}

} // namespace

int ensureColumns(Database& db)
{
    QStringList missing;
    for (const Table& t : tables()) {
        QSet<QString> have;
        for (const QVariantMap& row : db.selectRows(QStringLiteral("pragma table_info([%1])").arg(t.name)))
            have.insert(row.value(QStringLiteral("name")).toString().toLower());
        if (have.isEmpty())
            continue;   // a table this database does not have is left to the resets
        for (const Column& c : t.columns) {
            if (!have.contains(QString::fromLatin1(c.name).toLower()))
                missing << QStringLiteral("alter table [%1] add column [%2] %3")
                               .arg(t.name, QLatin1String(c.name), typeClause(c));
        }
    }
    runAll(db, missing);
    // Returns how many columns were added, 0 when none were.
    return int(missing.size());
}

int ensureIndexes(Database& db)
{
    QSet<QString> existingTables;
    QSet<QString> existingIndexes;
    // One read of sqlite_master fills both the table set and the index set.
    for (const QVariantMap& row : db.selectRows(QStringLiteral("select type,name from sqlite_master "
                                                               "where type in ('table','index')"))) {
        const QString name = row.value(QStringLiteral("name")).toString().toLower();
        (row.value(QStringLiteral("type")).toString() == QLatin1String("table") ? existingTables : existingIndexes)
            .insert(name);
    }
    QStringList missing;
    auto add = [&](const QString& table, const Index& ix) {
        // An index is added only when its table exists and no index of that name does; missing
        // tables are left to the resets.
        if (existingTables.contains(table.toLower()) && !existingIndexes.contains(indexName(table, ix).toLower()))
            missing << indexStatement(table, ix);
    };
    for (const Table& t : tables()) {
        for (const Index& ix : t.indexes)
            add(t.name, ix);
    }
    for (const TableIndex& ix : duplicateCheckIndexes())
        add(ix.table, ix.index);
    // Counted before the drop statements are appended, so the return value counts created indexes
    // only, though the drops run in the same batch.
    const int made = int(missing.size());
    for (const QString& old : supersededIndexes()) {
        if (existingIndexes.contains(old.toLower()))
            missing << QStringLiteral("drop index [%1]").arg(old);
    }
    if (missing.isEmpty())
        return 0;
    runAll(db, missing);
    // Analyze runs only when something changed, so the planner's statistics take in the new
    // indexes.
    db.analyze();
    return made;
}

void recreateAllTables(Database& db)
{
    rebuild(db, allTableNames());
}

void recreateTransactionTables(Database& db)
{
    rebuild(db, transactionTableNames());
}

void recreateAllButGoodsAndOperators(Database& db)
{
    rebuild(db, allButGoodsAndOperatorsNames());
}

void makeDatabaseFile(const QString& path)
{
    const QString target = QFileInfo(path).absoluteFilePath();
    // An existing file may be replaced only when isEmptyDatabaseFile accepts it; any other
    // existing file refuses the build.
    if (QFileInfo::exists(target) && !isEmptyDatabaseFile(target))
        throw DbError(QStringLiteral("数据库文件已经存在，不能覆盖：%1").arg(target));
    if (!QDir().mkpath(QFileInfo(target).absolutePath()))
        throw DbError(QStringLiteral("无法建立数据库文件夹：%1").arg(QFileInfo(target).absolutePath()));
    // Building beside the target under another name means a failure never leaves a half-made
    // database at the target.
    const QString temp = target + QStringLiteral(".building");
    auto removeTemp = [&temp] {
        QFile::remove(temp);
        QFile::remove(temp + QStringLiteral("-wal"));
        QFile::remove(temp + QStringLiteral("-shm"));
    };
    // Clears leftovers of an earlier failed build before opening.
    removeTemp();
    try {
        // The connection name is made from the address of temp, so it differs from the names of
        // other connections open at the same time.
        Database db(QStringLiteral("makedb_%1").arg(quintptr(&temp)));
        db.open(temp, Database::OpenMode::CreateIfMissing);
        recreateAllTables(db);
        // Truncating the write-ahead log folds every table into the main file, so the single file
        // that is renamed holds the whole database.
        db.execSql(QStringLiteral("pragma wal_checkpoint(truncate)"));
        db.close();
    } catch (const DbError&) {
        removeTemp();
        throw;
    }
    QFile::remove(temp + QStringLiteral("-wal"));
    QFile::remove(temp + QStringLiteral("-shm"));
    // Only an empty file stands in the way here.
    if (QFileInfo::exists(target) && !QFile::remove(target)) {
        removeTemp();
        throw DbError(QStringLiteral("无法替换空的数据库文件：%1").arg(target));
    }
    if (!QFile::rename(temp, target)) {
        removeTemp();
        throw DbError(QStringLiteral("无法把新建的数据库移到：%1").arg(target));
    }
}

} // namespace schema
