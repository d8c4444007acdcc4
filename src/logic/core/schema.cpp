#include "logic/core/schema.h"

#include "logic/core/database.h"

#include <QHash>
#include <QSet>

namespace schema {

namespace {

QString typeClause(const Column& c)
{
    QString t;
    switch (c.type) {
    case Type::Varchar:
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
        t = c.notNull ? QStringLiteral("bit not null default 0") : QStringLiteral("bit default 0");
        return t;
    case Type::Text:
        t = QStringLiteral("text collate nocase");
        break;
    case Type::DateTime:
        t = QStringLiteral("datetime");
        break;
    }
    return t + (c.notNull ? QStringLiteral(" not null") : QStringLiteral(" null"));
}

QString indexName(const Table& table, const Index& ix)
{
    return QStringLiteral("ix_%1_%2").arg(table.name, ix.name);
}

QString indexStatement(const Table& table, const Index& ix)
{
    return QStringLiteral("create index [%1] on [%2] (%3)").arg(indexName(table, ix), table.name, ix.columns);
}

} // namespace

const Table* findTable(const QString& name)
{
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
    if (table.primaryKey)
        clauses << QStringLiteral("[id] integer constraint StatePrimary primary key autoincrement");
    else
        clauses << QStringLiteral("[id] integer null");
    for (const Column& c : table.columns)
        clauses << QStringLiteral("[%1] %2").arg(QLatin1String(c.name), typeClause(c));
    return QStringLiteral("create table [%1] (%2)").arg(table.name, clauses.join(QStringLiteral(", ")));
}

void buildTable(Database& db, const Table& table)
{
    db.dropTableIfExists(table.name);
    db.execSql(createStatement(table));
    if (!table.primaryKey) {
        // The counter without a key: number rows as they are inserted.
        db.execSql(QStringLiteral("create trigger [%1_counter] after insert on [%1] when new.id is null "
                                  "begin update [%1] set id=(select ifnull(max(id),0)+1 from [%1]) "
                                  "where rowid=new.rowid; end")
                       .arg(table.name));
    }
    for (const Index& ix : table.indexes)
        db.execSql(indexStatement(table, ix));
    for (const Seeds& s : table.seeds) {
        QStringList cols;
        QStringList marks;
        for (const QString& c : s.columns) {
            cols << QLatin1Char('[') + c + QLatin1Char(']');
            marks << QStringLiteral("?");
        }
        const QString sql = QStringLiteral("insert into [%1] (%2) values (%3)")
                                .arg(table.name, cols.join(QLatin1Char(',')), marks.join(QLatin1Char(',')));
        for (const QVariantList& row : s.rows) {
            Q_ASSERT(row.size() == s.columns.size());
            db.execSql(sql, row);
        }
    }
}

const QStringList& allTableNames()
{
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
    static const QStringList names = transactionTableNames()
        + QStringList{"jxc_kcsp", "jxc_ghsxx", "jxc_ghstype", "jxc_zone", "jxc_khxx", "jxc_khtype"};
    return names;
}

namespace {

void rebuild(Database& db, const QStringList& names)
{
    Transaction tx(db);
    for (const QString& name : names) {
        const Table* t = findTable(name);
        Q_ASSERT_X(t, "schema::rebuild", qPrintable(name));
        if (!t)
            throw DbError(QStringLiteral("未定义的数据表：%1").arg(name));
        buildTable(db, *t);
    }
    db.execSql(QStringLiteral("pragma user_version=%1").arg(SchemaVersion));
    tx.commit();
}

} // namespace

int ensureIndexes(Database& db)
{
    QSet<QString> existingTables;
    QSet<QString> existingIndexes;
    for (const QVariantMap& row : db.selectRows(QStringLiteral("select type,name from sqlite_master "
                                                               "where type in ('table','index')"))) {
        const QString name = row.value(QStringLiteral("name")).toString().toLower();
        (row.value(QStringLiteral("type")).toString() == QLatin1String("table") ? existingTables : existingIndexes)
            .insert(name);
    }
    QStringList missing;
    for (const Table& t : tables()) {
        if (!existingTables.contains(t.name.toLower()))
            continue;
        for (const Index& ix : t.indexes) {
            if (!existingIndexes.contains(indexName(t, ix).toLower()))
                missing << indexStatement(t, ix);
        }
    }
    if (missing.isEmpty())
        return 0;
    {
        Transaction tx(db);
        for (const QString& sql : std::as_const(missing))
            db.execSql(sql);
        tx.commit();
    }
    db.analyze();
    return int(missing.size());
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

} // namespace schema
