// Importing customers from an Excel workbook into a shop's database: 10,000, 50,000 and
// 100,000 rows, each run into a fresh copy of a new database. Reading the workbook,
// mapping and staging, and the import itself are timed apart; the import's time grows
// with the rows, not with their square, because every duplicate check (customer name,
// code, type and zone) looks up by an index.
//
//   build/bench/bench_import [--benchmark_filter=...]

#include "logic/base/workbook.h"
#include "logic/core/database.h"
#include "logic/core/schema.h"
#include "logic/masterdata/import_engine.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <xlsxwriter.h>

#include <chrono>
#include <map>
#include <stdexcept>

namespace {

QTemporaryDir& workDir()
{
    static QTemporaryDir dir;
    return dir;
}

QString templateDatabase()
{
    static const QString path = [] {
        const QString p = QDir(workDir().path()).filePath("template.db");
        schema::makeDatabaseFile(p);
        return p;
    }();
    return path;
}

// A workbook of that many customers, named like its sheet, made once per size.
QString customerWorkbook(int rows)
{
    static std::map<int, QString> made;
    if (auto it = made.find(rows); it != made.end())
        return it->second;
    const QString sheet = QStringLiteral("客户%1").arg(rows);
    const QString path = QDir(workDir().path()).filePath(sheet + ".xlsx");
    lxw_workbook* wb = workbook_new(QFile::encodeName(path).constData());
    lxw_worksheet* ws = workbook_add_worksheet(wb, sheet.toUtf8().constData());
    const char* captions[] = {"客户名称", "联系人", "联系电话", "客户类型", "所属地区", "联系地址", "备注"};
    for (int c = 0; c < 7; ++c)
        worksheet_write_string(ws, 0, lxw_col_t(c), captions[c], nullptr);
    for (int r = 1; r <= rows; ++r) {
        const QByteArray cells[] = {QStringLiteral("客户%1号").arg(r).toUtf8(),
                                    QStringLiteral("联系人%1").arg(r % 997).toUtf8(),
                                    QByteArray("138") + QByteArray::number(10000000 + r),
                                    QStringLiteral("类型%1").arg(r % 5).toUtf8(),
                                    QStringLiteral("地区%1").arg(r % 31).toUtf8(),
                                    QStringLiteral("幸福路%1号").arg(r).toUtf8(),
                                    QByteArray("月结")};
        for (int c = 0; c < 7; ++c)
            worksheet_write_string(ws, lxw_row_t(r), lxw_col_t(c), cells[c].constData(), nullptr);
    }
    if (workbook_close(wb) != LXW_NO_ERROR)
        throw std::runtime_error("cannot write the workbook");
    made.emplace(rows, path);
    return path;
}

double secondsSince(std::chrono::steady_clock::time_point start)
{
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

void importCustomers(benchmark::State& state)
{
    const int rows = int(state.range(0));
    const QString workbook = customerWorkbook(rows);
    double readSeconds = 0;
    double stageSeconds = 0;
    double importSeconds = 0;
    int imported = 0;
    int run = 0;
    for (auto _ : state) {
        state.PauseTiming();
        const QString dbPath = QDir(workDir().path()).filePath(QStringLiteral("shop%1_%2.db").arg(rows).arg(++run));
        QFile::copy(templateDatabase(), dbPath);
        QFile(dbPath).setPermissions(QFile::ReadOwner | QFile::WriteOwner);
        Database db(QStringLiteral("bench_import"));
        db.open(dbPath);
        state.ResumeTiming();

        auto start = std::chrono::steady_clock::now();
        const WorkbookSheet sheet = readImportSheet(workbook);
        readSeconds += secondsSince(start);

        start = std::chrono::steady_clock::now();
        startImportMapping(db, sheet, QStringLiteral("jxc_khxx"));
        const ImportMapping mapping = readImportMapping(db, sheet);
        PartnerImport kind(PartnerImport::Side::Customers);
        stageImportRows(db, sheet, mapping, kind, true);
        stageSeconds += secondsSince(start);

        start = std::chrono::steady_clock::now();
        const ImportResult result = runImport(db, sheet, mapping, kind);
        importSeconds += secondsSince(start);
        imported = result.imported;
        if (imported != rows)
            state.SkipWithError("not every row was imported");

        state.PauseTiming();
        db.close();
        QFile::remove(dbPath);
        state.ResumeTiming();
    }
    const double runs = double(state.iterations());
    state.counters["read_s"] = readSeconds / runs;
    state.counters["stage_s"] = stageSeconds / runs;
    state.counters["import_s"] = importSeconds / runs;
    state.counters["imported"] = imported;
    state.counters["rows_per_s"] = benchmark::Counter(double(rows) * runs, benchmark::Counter::kIsRate);
}

BENCHMARK(importCustomers)->Arg(10000)->Arg(50000)->Arg(100000)->Iterations(1)->Unit(benchmark::kSecond);

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
