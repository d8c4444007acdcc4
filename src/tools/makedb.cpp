// makedb [--if-missing] PATH: creates a business database at PATH with every table
// and its seed rows. An existing file is never overwritten.
#include "logic/core/database.h"
#include "logic/core/schema.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <cstdio>

int main(int argc, char* argv[])
{
    QCoreApplication app(argc, argv);
    QStringList args = app.arguments().mid(1);
    const bool ifMissing = args.removeAll(QStringLiteral("--if-missing")) > 0;
    if (args.size() != 1) {
        std::fprintf(stderr, "usage: makedb [--if-missing] PATH\n");
        return 2;
    }
    const QString target = QFileInfo(args.first()).absoluteFilePath();
    if (QFileInfo::exists(target)) {
        if (ifMissing)
            return 0;
        std::fprintf(stderr, "makedb: %s exists; it is not overwritten\n", qPrintable(target));
        return 1;
    }
    QDir().mkpath(QFileInfo(target).absolutePath());
    // Build beside the target and move it into place, so a failed build leaves no file.
    const QString temp = target + QStringLiteral(".building");
    QFile::remove(temp);
    try {
        Database db(QStringLiteral("makedb"));
        db.open(temp, Database::OpenMode::CreateIfMissing);
        schema::recreateAllTables(db);
        db.execSql(QStringLiteral("pragma wal_checkpoint(truncate)"));
        db.close();
    } catch (const DbError& e) {
        std::fprintf(stderr, "makedb: %s\n", e.what());
        QFile::remove(temp);
        QFile::remove(temp + QStringLiteral("-wal"));
        QFile::remove(temp + QStringLiteral("-shm"));
        return 1;
    }
    QFile::remove(temp + QStringLiteral("-wal"));
    QFile::remove(temp + QStringLiteral("-shm"));
    if (!QFile::rename(temp, target)) {
        std::fprintf(stderr, "makedb: cannot move the database into %s\n", qPrintable(target));
        QFile::remove(temp);
        return 1;
    }
    return 0;
}
