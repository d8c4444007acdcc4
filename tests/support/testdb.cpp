#include "testdb.h"

#include "logic/core/appstate.h"
#include "logic/base/clock.h"
#include "logic/core/schema.h"

#include <QDir>
#include <QFile>
#include <sqlite3.h>

QString templateDatabasePath()
{
    static QTemporaryDir holder;
    static const QString path = [] {
        const QString p = QDir(holder.path()).filePath(QStringLiteral("template.db"));
        Database db(QStringLiteral("tf_template"));
        db.open(p, Database::OpenMode::CreateIfMissing);
        schema::recreateAllTables(db);
        db.execSql(QStringLiteral("pragma wal_checkpoint(truncate)"));
        db.close();
        return p;
    }();
    return path;
}

void makeUtf16Database(const QString& path, const std::function<void(Database&)>& fill)
{
    // The encoding is chosen before the first table is made.
    sqlite3* raw = nullptr;
    ASSERT_EQ(sqlite3_open_v2(QFile::encodeName(path).constData(), &raw, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE,
                              nullptr),
              SQLITE_OK);
    const int rc = sqlite3_exec(raw, "pragma encoding='UTF-16le'; create table t (x); drop table t;", nullptr, nullptr,
                                nullptr);
    sqlite3_close(raw);
    ASSERT_EQ(rc, SQLITE_OK);
    Database copy(QStringLiteral("tf_utf16"));
    copy.open(path, Database::OpenMode::ExistingOnly);
    schema::recreateAllTables(copy);
    fill(copy);
    copy.execSql(QStringLiteral("pragma journal_mode=delete"));
    EXPECT_EQ(copy.queryScalar(QStringLiteral("pragma encoding")), QStringLiteral("UTF-16le"));
    copy.close();
}

TestProgram::TestProgram()
{
    Clock::setFixed(QDateTime(QDate(2026, 3, 15), QTime(10, 30, 0)));
    resetApplicationState();
    CurrentOperatorName = QStringLiteral("admin");
    CurrentRoleSn = QStringLiteral("100001");
    QDir(dir_.path()).mkpath(QStringLiteral("data"));
    const QString target = QDir(dir_.path()).filePath(QStringLiteral("data/jxc.db"));
    if (!QFile::copy(templateDatabasePath(), target))
        throw DbError(QStringLiteral("cannot copy the template database"));
    QFile(target).setPermissions(QFile::ReadOwner | QFile::WriteOwner);
    dm_ = std::make_unique<TF_DataModule>(dir_.path());
    dm_->openMainDatabase();
    F_DataModule = dm_.get();
}

TestProgram::~TestProgram()
{
    dm_.reset();
    F_DataModule = nullptr;
    Clock::reset();
    resetApplicationState();
}

int DbTest::count(const QString& table, const QString& where, const SqlParams& params)
{
    QString sql = QStringLiteral("select count(*) from ") + table;
    if (!where.isEmpty())
        sql += QStringLiteral(" where ") + where;
    return db().queryScalar(sql, params).toInt();
}

QStringList DbTest::snapshotAllTables()
{
    QStringList out;
    const QList<QVariantMap> tables =
        db().selectRows("select name from sqlite_master where type='table' and name like 'jxc%' order by name");
    for (const QVariantMap& t : tables) {
        const QString name = t.value("name").toString();
        for (const QVariantMap& row : db().selectRows(QStringLiteral("select * from [%1] order by 1").arg(name))) {
            QStringList cells;
            for (auto it = row.cbegin(); it != row.cend(); ++it)
                cells << it.key() + "=" + it.value().toString();
            out << name + ": " + cells.join(',');
        }
    }
    return out;
}
