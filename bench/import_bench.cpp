// Importing customers and members from an Excel workbook into a shop's database: 10,000,
// 50,000 and 100,000 rows, each run into a fresh copy of a new database. Reading the
// workbook, mapping and staging, and the import itself are timed apart; the import's time
// grows with the rows, not with their square, because every duplicate check (customer
// name, code, type and zone; member card and name) looks up by an index and the members'
// numbers are counted on from the largest one.
//
// membersAgainstCustomers runs 100,000 members and 100,000 customers in turn (interleaved,
// three rounds) and reports their medians and ratio. Target: members within 2x customers.
//
//   build/bench/bench_import [--benchmark_filter=...]

#include "interleave.h"
#include "logic/base/workbook.h"
#include "logic/core/database.h"
#include "logic/core/schema.h"
#include "logic/masterdata/import_engine.h"
#include "logic/pos/member_import.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <xlsxwriter.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <map>
#include <memory>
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

enum class Kind { Customers, Members };

const char* kindName(Kind kind)
{
    return kind == Kind::Customers ? "客户" : "会员";
}

// The cells of one sheet row of that kind (texts only, as a typed sheet holds them).
QList<QByteArray> sheetRow(Kind kind, int r)
{
    if (kind == Kind::Customers)
        return {QStringLiteral("客户%1号").arg(r).toUtf8(),
                QStringLiteral("联系人%1").arg(r % 997).toUtf8(),
                QByteArray("138") + QByteArray::number(10000000 + r),
                QStringLiteral("类型%1").arg(r % 5).toUtf8(),
                QStringLiteral("地区%1").arg(r % 31).toUtf8(),
                QStringLiteral("幸福路%1号").arg(r).toUtf8(),
                QByteArray("月结")};
    return {QStringLiteral("会员%1号").arg(r).toUtf8(),
            QByteArray::number(r % 500),
            QByteArray::number(r % 300) + ".5",
            QByteArray::number(r % 7000),
            QByteArray("139") + QByteArray::number(10000000 + r),
            QByteArray("1990-05-") + QByteArray::number(10 + r % 19),
            QByteArray("2025-01-02"),
            QByteArray("老会员")};
}

// A workbook of that many rows of the kind, named like its sheet, made once per size.
QString workbook(Kind kind, int rows)
{
    static std::map<std::pair<Kind, int>, QString> made;
    if (auto it = made.find({kind, rows}); it != made.end())
        return it->second;
    const QString sheet = QString::fromUtf8(kindName(kind)) + QString::number(rows);
    const QString path = QDir(workDir().path()).filePath(sheet + ".xlsx");
    lxw_workbook* wb = workbook_new(QFile::encodeName(path).constData());
    lxw_worksheet* ws = workbook_add_worksheet(wb, sheet.toUtf8().constData());
    const QList<QByteArray> captions =
        kind == Kind::Customers
            ? QList<QByteArray>{"客户名称", "联系人", "联系电话", "客户类型", "所属地区", "联系地址", "备注"}
            : QList<QByteArray>{"会员姓名", "会员积分", "账户金额", "总消费额", "联系电话", "会员生日", "加入日期", "备注"};
    for (int c = 0; c < captions.size(); ++c)
        worksheet_write_string(ws, 0, lxw_col_t(c), captions[c].constData(), nullptr);
    for (int r = 1; r <= rows; ++r) {
        const QList<QByteArray> cells = sheetRow(kind, r);
        for (int c = 0; c < cells.size(); ++c)
            worksheet_write_string(ws, lxw_row_t(r), lxw_col_t(c), cells[c].constData(), nullptr);
    }
    if (workbook_close(wb) != LXW_NO_ERROR)
        throw std::runtime_error("cannot write the workbook");
    made.emplace(std::make_pair(kind, rows), path);
    return path;
}

double secondsSince(std::chrono::steady_clock::time_point start)
{
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

struct ImportTimes {
    double read = 0;
    double stage = 0;
    double import = 0;
    int imported = 0;
    double whole() const { return read + stage + import; }
};

// One import of the kind's workbook into a fresh copy of a new database.
ImportTimes importOnce(Kind kind, int rows)
{
    static int run = 0;
    const QString path = workbook(kind, rows);
    const QString dbPath = QDir(workDir().path()).filePath(QStringLiteral("shop%1_%2.db").arg(rows).arg(++run));
    QFile::copy(templateDatabase(), dbPath);
    QFile(dbPath).setPermissions(QFile::ReadOwner | QFile::WriteOwner);
    ImportTimes t;
    {
        Database db(QStringLiteral("bench_import"));
        db.open(dbPath);

        auto start = std::chrono::steady_clock::now();
        const WorkbookSheet sheet = readImportSheet(path);
        t.read = secondsSince(start);

        start = std::chrono::steady_clock::now();
        std::unique_ptr<ImportKind> importKind;
        if (kind == Kind::Customers) {
            importKind = std::make_unique<PartnerImport>(PartnerImport::Side::Customers);
        } else {
            MemberImportOptions options;
            options.levelSn = QStringLiteral("100001");
            importKind = std::make_unique<MemberImport>(options);
        }
        startImportMapping(db, sheet, importKind->tableName());
        const ImportMapping mapping = readImportMapping(db, sheet);
        stageImportRows(db, sheet, mapping, *importKind, true);
        t.stage = secondsSince(start);

        start = std::chrono::steady_clock::now();
        t.imported = runImport(db, sheet, mapping, *importKind).imported;
        t.import = secondsSince(start);
        db.close();
    }
    QFile::remove(dbPath);
    return t;
}

void runImports(benchmark::State& state, Kind kind)
{
    const int rows = int(state.range(0));
    workbook(kind, rows);
    ImportTimes sum;
    for (auto _ : state) {
        const ImportTimes t = importOnce(kind, rows);
        sum.read += t.read;
        sum.stage += t.stage;
        sum.import += t.import;
        sum.imported = t.imported;
        if (t.imported != rows)
            state.SkipWithError("not every row was imported");
    }
    const double runs = double(state.iterations());
    state.counters["read_s"] = sum.read / runs;
    state.counters["stage_s"] = sum.stage / runs;
    state.counters["import_s"] = sum.import / runs;
    state.counters["imported"] = sum.imported;
    state.counters["rows_per_s"] = benchmark::Counter(double(rows) * runs, benchmark::Counter::kIsRate);
}

void importCustomers(benchmark::State& state)
{
    runImports(state, Kind::Customers);
}

void importMembers(benchmark::State& state)
{
    runImports(state, Kind::Members);
}

double medianOf(std::vector<double> v)
{
    if (v.empty())
        return 0;
    std::sort(v.begin(), v.end());
    const size_t n = v.size();
    return n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2;
}

// Members against customers, the same number of rows, in turn: the whole import (reading,
// staging, importing) and its import step.
void membersAgainstCustomers(benchmark::State& state)
{
    const int rows = int(state.range(0));
    workbook(Kind::Customers, rows);
    workbook(Kind::Members, rows);
    for (auto _ : state) {
        Interleaved rounds;
        std::map<Kind, std::vector<double>> importSteps;
        bool whole = true;
        for (const Kind kind : {Kind::Customers, Kind::Members}) {
            rounds.add(kindName(kind), [&, kind](Stopwatch&) {
                const ImportTimes times = importOnce(kind, rows);
                whole = whole && times.imported == rows;
                importSteps[kind].push_back(times.import);
            });
        }
        rounds.run(3, 0);
        if (!whole)
            state.SkipWithError("not every row was imported");
        const double customers = rounds.median(kindName(Kind::Customers)) / 1000;
        const double members = rounds.median(kindName(Kind::Members)) / 1000;
        const double ratio = customers > 0 ? members / customers : 0;
        state.counters["customers_s"] = customers;
        state.counters["members_s"] = members;
        state.counters["customers_import_s"] = medianOf(importSteps[Kind::Customers]);
        state.counters["members_import_s"] = medianOf(importSteps[Kind::Members]);
        state.counters["ratio"] = ratio;
        std::printf("%d members %.2f s, %d customers %.2f s (whole import, medians of 3, interleaved): %.2fx, "
                    "target 2x %s\n",
                    rows, members, rows, customers, ratio, ratio <= 2 ? "met" : "missed");
    }
}

BENCHMARK(importCustomers)->Arg(10000)->Arg(50000)->Arg(100000)->Iterations(1)->Unit(benchmark::kSecond);
BENCHMARK(importMembers)->Arg(10000)->Arg(50000)->Arg(100000)->Iterations(1)->Unit(benchmark::kSecond);
BENCHMARK(membersAgainstCustomers)->Arg(100000)->Iterations(1)->Unit(benchmark::kSecond);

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
