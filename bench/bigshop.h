#pragma once

// The shops the benchmarks run on, made by the schema builder and filled with plain
// SQLite statements: the big shop of a chain after a few years (50,000 goods in 200
// classes, 2,000 customers, 1,000 suppliers, 1,000,000 goods-ledger rows with their
// documents, lines, movement by day, journal, log, day and month totals and the stock
// that matches them) and a small new shop of the same kind.
//
// A shop is made once and kept in a cache folder (its file name carries the shape and
// a digest of the schema, so a schema change makes a new one); each benchmark works on
// a fresh copy laid out as a program folder:
//
//     const QString file = bigshop::database(bigshop::big(), bigshop::cacheDir());
//     bigshop::ProgramCopy copy(file);              // <tmp>/data/jxc.db
//     TF_DataModule dm(copy.dir());  dm.openMainDatabase();
//
// Codes: goods bigshop::goodsSn(0..goods-1), suppliers supplierSn(0..), customers
// customerSn(0..), warehouses warehouseSn(0..), handlers handlerSn(0..). Every
// document lies before bigshop::today() (2026-03-15), the day the benchmarks post on.

#include <QDate>
#include <QString>
#include <QTemporaryDir>

namespace bigshop {

struct Shape {
    QString name;           // part of the file name
    int goods = 0;
    int classes = 0;        // top-level classes and their children, the root not counted
    int customers = 0;      // the seeded "普通客户" included
    int suppliers = 0;      // the seeded "普通供货商" included
    int warehouses = 0;     // the seeded main warehouse included
    int handlers = 0;
    int ledgerRows = 0;     // receipt and sale lines, 20 per document
    int days = 0;           // the documents spread over this many days before today()
};

Shape big();
Shape small();

// The folder where made shops are kept: "shops" beside the benchmark executable.
QString cacheDir();

// The database file of that shape, made (once) in the cache folder. Prints progress
// on stderr while it makes one.
QString database(const Shape& shape, const QString& cacheDir);

QDate today();
QString goodsSn(int i);
QString supplierSn(int i);
QString customerSn(int i);
QString warehouseSn(int i);
QString handlerSn(int i);
constexpr int LinesPerDocument = 20;

// A fresh copy of a shop in a program folder (data/jxc.db), removed with the object.
class ProgramCopy {
public:
    explicit ProgramCopy(const QString& database);
    QString dir() const { return dir_.path(); }
    QString databasePath() const;

private:
    QTemporaryDir dir_;
};

// Resident and peak memory of this process in kB (Linux /proc/self/status).
qint64 residentKb();
qint64 peakResidentKb();

} // namespace bigshop
