// Restoring the big shop from its backup, as the backup window does: the file checked, the
// restored data made from its rows, the safety copy kept and the data copied in. Prints the
// whole time (target: within 60 s), the time of each step, how often the progress moved and
// its longest standstill (a bar that stops for seconds looks like a hung program), and the
// peak memory.
//
//   build/bench/bench_restore [--rounds 3] [--small]

#include "bigshop.h"
#include "logic/core/appstate.h"
#include "logic/base/clock.h"
#include "logic/core/database.h"
#include "logic/core/datamodule.h"
#include "logic/core/dbbackup.h"
#include "logic/core/dbrestore.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>

#include <algorithm>
#include <cstdio>
#include <vector>

namespace {

struct Round {
    double checkMs = 0;
    double restoreMs = 0;
    int moves = 0;
    double longestStillMs = 0;
    int stillAfter = 0; // the progress (of 1000) the longest standstill followed
    QStringList steps; // "name at ms"
};

Round restoreOnce(const QString& shop, const QString& backup)
{
    bigshop::ProgramCopy copy(shop);
    TF_DataModule dm(copy.dir());
    dm.openMainDatabase();
    Round round;
    QElapsedTimer clock;
    clock.start();
    checkRestoreFile(backup, dm.db());
    round.checkMs = double(clock.nsecsElapsed()) / 1e6;

    clock.restart();
    qint64 lastMove = 0;
    int lastDone = -1;
    restoreDatabase(
        dm, backup,
        [&](int done, int total) {
            Q_UNUSED(total);
            if (done == lastDone)
                return;
            const qint64 now = clock.nsecsElapsed();
            if (double(now - lastMove) / 1e6 > round.longestStillMs) {
                round.longestStillMs = double(now - lastMove) / 1e6;
                round.stillAfter = lastDone;
            }
            lastMove = now;
            lastDone = done;
            ++round.moves;
        },
        [&](const char* step) {
            static const QStringList shown = {"read", "staged", "safety-kept", "copied", "opened", "finished"};
            if (shown.contains(QLatin1String(step)))
                round.steps << QStringLiteral("%1 %2 s").arg(QLatin1String(step)).arg(double(clock.elapsed()) / 1000, 0, 'f', 1);
        });
    round.restoreMs = double(clock.nsecsElapsed()) / 1e6;
    if (double(clock.nsecsElapsed() - lastMove) / 1e6 > round.longestStillMs) {
        round.longestStillMs = double(clock.nsecsElapsed() - lastMove) / 1e6;
        round.stillAfter = lastDone;
    }
    return round;
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    Clock::setFixed(QDateTime(bigshop::today(), QTime(10, 30, 0)));
    CurrentOperatorName = QStringLiteral("admin");
    const QStringList args = QCoreApplication::arguments();
    int rounds = 3;
    if (const int at = args.indexOf(QStringLiteral("--rounds")); at > 0 && at + 1 < args.size())
        rounds = std::max(1, args.at(at + 1).toInt());
    const bigshop::Shape shape = args.contains(QStringLiteral("--small")) ? bigshop::small() : bigshop::big();
    const QString shop = bigshop::database(shape, bigshop::cacheDir());

    // The backup a shop would restore: the program's own backup of that shop.
    bigshop::ProgramCopy source(shop);
    const QString backup = QDir(source.dir()).filePath(QStringLiteral("shop.DAT"));
    {
        TF_DataModule dm(source.dir());
        dm.openMainDatabase();
        backupDatabaseFile(dm.db(), backup);
    }
    std::printf("restore of the %s shop: backup %.0f MB\n", qPrintable(shape.name), double(QFileInfo(backup).size()) / (1 << 20));

    std::vector<double> totals;
    for (int i = 0; i < rounds; ++i) {
        const Round r = restoreOnce(shop, backup);
        totals.push_back(r.checkMs + r.restoreMs);
        std::printf("  round %d: check %.1f s, restore %.1f s (%s); progress moved %d times, longest still %.1f s after %d of 1000\n", i + 1,
                    r.checkMs / 1000, r.restoreMs / 1000, qPrintable(r.steps.join(QStringLiteral(", "))), r.moves,
                    r.longestStillMs / 1000, r.stillAfter);
    }
    std::sort(totals.begin(), totals.end());
    const double median = totals[totals.size() / 2] / 1000;
    std::printf("median %.1f s (target: within 60 s) %s; peak memory %lld MB\n", median, median <= 60 ? "ok" : "OVER",
                static_cast<long long>(bigshop::peakResidentKb() / 1024));
    return 0;
}
