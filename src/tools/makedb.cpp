// makedb [--if-missing] PATH: creates a business database at PATH with every table
// and its seed rows. An existing file is never overwritten (an empty one is no database
// and is replaced).
#include "logic/core/database.h"
#include "logic/core/schema.h"

#include <QCoreApplication>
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
    if (QFileInfo::exists(target) && !isEmptyDatabaseFile(target)) {
        if (ifMissing)
            return 0;
        std::fprintf(stderr, "makedb: %s exists; it is not overwritten\n", qPrintable(target));
        return 1;
    }
    try {
        schema::makeDatabaseFile(target);
    } catch (const DbError& e) {
        std::fprintf(stderr, "makedb: %s\n", e.what());
        return 1;
    }
    return 0;
}
