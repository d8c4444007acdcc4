// First openings: each window made and shown first in a fresh process, against the floor
// of every read-only statement it ran while opening, replayed as prepared statements in
// another fresh process; the two children in turns.
//
// The statements are caught on the connection itself (SQLite's trace hook), so the
// shared queries' chunks, the direct reads of a window and the scratch tables the program
// fills from a read (a temporary table made by a select) all count in the floor; writes
// (a picker clearing its scratch rows) and transaction control do not. Every child opens
// the database and reads the settings before its clock starts, as the program has when a
// window opens; the floor child likewise reads the schema first.
//
// With --alltime the child then chooses "所有时间" in the period menu of the page shown
// and times that search against the statements it ran.

#include "windowbench.h"

#include "bigshop.h"

#include "app/registerwindows.h"
#include "logic/core/appstate.h"
#include "logic/core/settings.h"
#include "ui/shell/mainform.h"
#include "ui/shell/skin.h"
#include "ui/widgets/windowregistry.h"

#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QHash>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QMenu>
#include <QProcess>
#include <QTemporaryDir>
#include <sqlite3.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <memory>

namespace winbench {

EventClock eventClock;

bool BenchApp::notify(QObject* receiver, QEvent* event)
{
    if (!eventClock.on || event->type() != QEvent::Paint)
        return QApplication::notify(receiver, event);
    QElapsedTimer t;
    t.start();
    const bool done = QApplication::notify(receiver, event);
    const double ms = double(t.nsecsElapsed()) / 1e6;
    // A scroll area paints on its viewport: the area names the cost.
    const QObject* named = receiver->objectName() == QLatin1String("qt_scrollarea_viewport") && receiver->parent()
                               ? receiver->parent()
                               : receiver;
    eventClock.paintMs += ms;
    eventClock.paintBy[QString::fromLatin1(named->metaObject()->className())] += ms;
    return done;
}

namespace {

// Every statement the connection runs while the log lives: the replayable ones in order
// (read-only, or filling a temporary table from a read), the time of all of them and the
// slowest.
class StatementLog {
public:
    explicit StatementLog(Database& db)
        : h_(db.handle())
    {
        sqlite3_trace_v2(h_, SQLITE_TRACE_STMT | SQLITE_TRACE_PROFILE, &StatementLog::hook, this);
    }
    ~StatementLog() { sqlite3_trace_v2(h_, 0, nullptr, nullptr); }
    StatementLog(const StatementLog&) = delete;
    StatementLog& operator=(const StatementLog&) = delete;

    QStringList replayed;
    double ms = 0;
    int count = 0;
    double slowestMs = 0;
    QString slowest;

private:
    static bool replayable(sqlite3_stmt* s)
    {
        const QString sql = QString::fromUtf8(sqlite3_sql(s)).trimmed().toLower();
        static const char* control[] = {"begin", "commit", "end", "rollback", "savepoint", "release"};
        for (const char* word : control) {
            if (sql.startsWith(QLatin1String(word)))
                return false;
        }
        if (sqlite3_stmt_readonly(s))
            return true;
        return sql.startsWith(QLatin1String("create temp")) || sql.startsWith(QLatin1String("drop table if exists temp."));
    }

    static int hook(unsigned type, void* ctx, void* p, void* x)
    {
        auto* self = static_cast<StatementLog*>(ctx);
        auto* s = static_cast<sqlite3_stmt*>(p);
        if (type == SQLITE_TRACE_STMT) {
            // A trigger's statements come as comments; they belong to their statement.
            if (std::strncmp(static_cast<const char*>(x), "--", 2) == 0)
                return 0;
            ++self->count;
            if (replayable(s)) {
                char* sql = sqlite3_expanded_sql(s);
                self->replayed << QString::fromUtf8(sql ? sql : sqlite3_sql(s));
                sqlite3_free(sql);
            }
        } else if (type == SQLITE_TRACE_PROFILE) {
            const double ms = double(*static_cast<qint64*>(x)) / 1e6;
            self->ms += ms;
            // --trace: the statements over 2 ms on stderr.
            if (traceStatements && ms > 2)
                std::fprintf(stderr, "%8.2f ms  %.300s\n", ms, sqlite3_sql(s));
            if (ms > self->slowestMs) {
                self->slowestMs = ms;
                self->slowest = QString::fromUtf8(sqlite3_sql(s)).simplified();
            }
        }
        return 0;
    }

    sqlite3* h_;
};

// The "所有时间" entry of the period menu on the page shown, or nullptr.
QAction* allTimeAction(QWidget* w)
{
    for (QAction* a : w->findChildren<QAction*>()) {
        if (!a->text().startsWith(QStringLiteral("所有时间")) || !a->isEnabled())
            continue;
        auto* menu = qobject_cast<QMenu*>(a->parent());
        if (menu && menu->parentWidget() && menu->parentWidget()->isVisible())
            return a;
    }
    return nullptr;
}

double cpuMs()
{
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return double(t.tv_sec) * 1e3 + double(t.tv_nsec) / 1e6;
}

struct Step {
    double ms = 0;
    double cpu = 0;
    double sql = 0;
    QString slowSql;
    double slowSqlMs = 0;
};

QJsonObject stepJson(const Step& s)
{
    return {{QStringLiteral("ms"), s.ms}, {QStringLiteral("cpu"), s.cpu}, {QStringLiteral("sql"), s.sql}, {QStringLiteral("slow"), s.slowSql},
            {QStringLiteral("slowMs"), s.slowSqlMs}};
}

// Runs a step with its statements logged; the replayable ones are added to `replayed`.
Step timedStep(Database& db, QStringList& replayed, const std::function<void()>& run)
{
    Step s;
    StatementLog log(db);
    QElapsedTimer t;
    const double cpu = cpuMs();
    t.start();
    run();
    s.ms = double(t.nsecsElapsed()) / 1e6;
    s.cpu = cpuMs() - cpu;
    s.sql = log.ms;
    s.slowSql = log.slowest.left(110);
    s.slowSqlMs = log.slowestMs;
    replayed << log.replayed;
    return s;
}

} // namespace

// args: --first-window DIR CLASS FILE MODE (MODE "open" or "alltime"). Prints one line of
// JSON: the milliseconds of the step timed and its parts; writes the statements to FILE.
int firstWindowChild(const QStringList& args)
{
    const QString programDir = args.at(2);
    const QString cls = args.at(3);
    const QString file = args.at(4);
    const bool alltime = args.value(5) == QLatin1String("alltime");
    const bool afterMain = args.value(6) == QLatin1String("main");
    traceStatements = args.contains(QStringLiteral("--trace"));
    TF_DataModule dm(programDir);
    F_DataModule = &dm;
    dm.openMainDatabase();
    loadSettings(dm.db());
    registerAllWindows();
    // As the program stands when a window opens: the skin applied, the main window shown.
    std::unique_ptr<TF_MainForm> mainForm;
    if (afterMain) {
        mainForm = std::make_unique<TF_MainForm>();
        QString skin = dm.db().queryScalar(QStringLiteral("select skin_name from jxc_skin "));
        if (skin.trimmed().isEmpty())
            skin = TF_Skin::defaultSkin();
        if (auto* chooser = WindowRegistry::instance().get<TF_Skin>(QStringLiteral("TF_Skin")))
            chooser->ChangeSkin(skin);
        mainForm->formActivate();
        QApplication::processEvents();
    }
    HandoffGoods = handoffFor(cls, dm.db());

    QStringList replayed;
    QDialog* w = nullptr;
    QJsonObject out;
    eventClock = {};
    eventClock.on = !alltime;
    const Step make = timedStep(dm.db(), replayed, [&] { w = WindowRegistry::instance().get(cls); });
    if (!w)
        return 1;
    const Step show = timedStep(dm.db(), replayed, [&] { showWindow(w); });
    eventClock.on = false;
    if (alltime) {
        // The opening is not timed: the search after it is.
        replayed.clear();
        QAction* all = allTimeAction(w);
        if (!all)
            return 2;
        eventClock = {};
        eventClock.on = true;
        const Step search = timedStep(dm.db(), replayed, [&] {
            all->trigger();
            QApplication::processEvents();
        });
        eventClock.on = false;
        out.insert(QStringLiteral("ms"), search.ms);
        out.insert(QStringLiteral("cpu"), search.cpu);
        out.insert(QStringLiteral("show"), stepJson(search));
    } else {
        out.insert(QStringLiteral("ms"), make.ms + show.ms);
        out.insert(QStringLiteral("cpu"), make.cpu + show.cpu);
        out.insert(QStringLiteral("make"), stepJson(make));
        out.insert(QStringLiteral("show"), stepJson(show));
    }
    out.insert(QStringLiteral("paint"), eventClock.paintMs);
    QString painter;
    double most = 0;
    for (auto it = eventClock.paintBy.constBegin(); it != eventClock.paintBy.constEnd(); ++it) {
        if (it.value() > most) {
            most = it.value();
            painter = it.key();
        }
    }
    out.insert(QStringLiteral("painter"), painter);
    out.insert(QStringLiteral("painterMs"), most);
    out.insert(QStringLiteral("objects"), int(w->findChildren<QObject*>().size()));
    out.insert(QStringLiteral("messages"), benchUi->messages.join(QLatin1Char('|')).left(120));
    std::printf("%s\n", QJsonDocument(out).toJson(QJsonDocument::Compact).constData());
    std::fflush(stdout);

    QFile f(file);
    if (f.open(QIODevice::WriteOnly))
        f.write(QJsonDocument(QJsonArray::fromStringList(replayed)).toJson());
    hideWindow(w);
    WindowRegistry::instance().destroyAll();
    dm.closeAllQueries();
    F_DataModule = nullptr;
    return 0;
}

// args: --first-floor DIR FILE. Prints the milliseconds of the statements in FILE, each
// prepared, read to its end and finished on a fresh connection.
int firstFloorChild(const QStringList& args)
{
    QFile f(args.at(3));
    QList<Statement> statements;
    if (f.open(QIODevice::ReadOnly)) {
        for (const QJsonValue& v : QJsonDocument::fromJson(f.readAll()).array())
            statements << Statement{v.toString(), {}};
    }
    Database db(QStringLiteral("first_floor"));
    db.open(QDir(args.at(2)).filePath(QStringLiteral("data/jxc.db")));
    db.queryScalar(QStringLiteral("select count(*) from sqlite_master"));
    QElapsedTimer timer;
    const double cpu = cpuMs();
    timer.start();
    bareSelect(db, statements);
    std::printf("{\"ms\":%.3f,\"cpu\":%.3f}\n", double(timer.nsecsElapsed()) / 1e6, cpuMs() - cpu);
    return 0;
}

namespace {

// The last line a child printed, as JSON; empty when it failed.
QJsonObject runChild(const QStringList& args, int* exitCode = nullptr, const QString& libraries = {})
{
    QProcess child;
    // --against: the program's libraries from another build folder (a build of the base).
    if (!libraries.isEmpty()) {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("LD_LIBRARY_PATH"), libraries);
        child.setProcessEnvironment(env);
    }
    // --trace: the child's statements on the parent's stderr.
    if (traceStatements)
        child.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    child.start(QCoreApplication::applicationFilePath(), args);
    if (!child.waitForFinished(120000)) {
        child.kill();
        child.waitForFinished();
    }
    if (exitCode)
        *exitCode = child.exitStatus() == QProcess::NormalExit ? child.exitCode() : -1;
    if (child.exitStatus() != QProcess::NormalExit || child.exitCode() != 0)
        return {};
    const QList<QByteArray> lines = child.readAllStandardOutput().trimmed().split('\n');
    return QJsonDocument::fromJson(lines.last()).object();
}

struct FirstRow {
    Row row;
    double cpu = 0;
    double floorCpu = 0;
    double base = 0;      // through the libraries of --against
    double baseCpu = 0;
    QJsonObject parts;   // the window run nearest the median
};

// The costliest part of an opening beyond its floor: its statements, the making of its
// widgets, showing them (layout, polish, filling) or their first paint.
QString costliest(const QJsonObject& parts)
{
    const QJsonObject make = parts.value(QStringLiteral("make")).toObject();
    const QJsonObject show = parts.value(QStringLiteral("show")).toObject();
    const double sql = make.value(QStringLiteral("sql")).toDouble() + show.value(QStringLiteral("sql")).toDouble();
    const double paint = parts.value(QStringLiteral("paint")).toDouble();
    const double making = make.value(QStringLiteral("ms")).toDouble() - make.value(QStringLiteral("sql")).toDouble();
    const double showing = show.value(QStringLiteral("ms")).toDouble() - show.value(QStringLiteral("sql")).toDouble() - paint;
    const QJsonObject slowest = make.value(QStringLiteral("slowMs")).toDouble() > show.value(QStringLiteral("slowMs")).toDouble() ? make : show;
    QList<QPair<double, QString>> steps = {
        {sql, QStringLiteral("statements %1 ms (slowest %2 ms: %3)")
                  .arg(sql, 0, 'f', 1)
                  .arg(slowest.value(QStringLiteral("slowMs")).toDouble(), 0, 'f', 1)
                  .arg(slowest.value(QStringLiteral("slow")).toString())},
        {making, QStringLiteral("widget construction %1 ms (%2 objects)")
                     .arg(making, 0, 'f', 1)
                     .arg(parts.value(QStringLiteral("objects")).toInt())},
        {showing, QStringLiteral("showing (layout, filling, charts) %1 ms").arg(showing, 0, 'f', 1)},
        {paint, QStringLiteral("first paint %1 ms (most in %2: %3 ms)")
                    .arg(paint, 0, 'f', 1)
                    .arg(parts.value(QStringLiteral("painter")).toString())
                    .arg(parts.value(QStringLiteral("painterMs")).toDouble(), 0, 'f', 1)},
    };
    std::sort(steps.begin(), steps.end(), [](const auto& a, const auto& b) { return a.first > b.first; });
    QStringList out;
    for (const auto& s : steps)
        out << s.second;
    return out.join(QStringLiteral("; "));
}

QList<FirstRow> timeShop(const QString& file, const QStringList& windows, const FirstOptions& options, bool alltime)
{
    bigshop::ProgramCopy copy(file);
    linkProgramFolders(copy.dir());
    QTemporaryDir scratch;
    QList<FirstRow> out;
    const QString mode = alltime ? QStringLiteral("alltime") : QStringLiteral("open");
    for (const QString& cls : windows) {
        const QString statements = QDir(scratch.path()).filePath(cls + QStringLiteral(".json"));
        QStringList windowArgs{QStringLiteral("--first-window"), copy.dir(), cls, statements, mode,
                               options.afterMain ? QStringLiteral("main") : QStringLiteral("alone")};
        if (traceStatements)
            windowArgs << QStringLiteral("--trace");
        const QStringList floorArgs{QStringLiteral("--first-floor"), copy.dir(), statements};
        // One untimed round: the statements, and the file in the system's cache.
        int code = 0;
        const QJsonObject first = runChild(windowArgs, &code);
        if (first.isEmpty()) {
            if (code != 2)
                std::fprintf(stderr, "%s of %s failed (exit %d)\n", qPrintable(mode), qPrintable(cls), code);
            continue;
        }
        std::vector<double> windowMs, floorMs, windowCpu, floorCpu, baseMs, baseCpu;
        QList<QJsonObject> runs;
        const int kinds = options.against.isEmpty() ? 2 : 3;
        for (int r = 0; r < options.rounds; ++r) {
            // In turns: the window, its floor (and the window through the other libraries).
            for (int k = 0; k < kinds; ++k) {
                const int kind = (r + k) % kinds;
                if (kind == 2) {
                    const QJsonObject run = runChild(windowArgs, nullptr, options.against);
                    if (!run.isEmpty()) {
                        baseMs.push_back(run.value(QStringLiteral("ms")).toDouble());
                        baseCpu.push_back(run.value(QStringLiteral("cpu")).toDouble());
                    }
                } else if (kind == 0) {
                    const QJsonObject run = runChild(windowArgs);
                    if (!run.isEmpty()) {
                        windowMs.push_back(run.value(QStringLiteral("ms")).toDouble());
                        windowCpu.push_back(run.value(QStringLiteral("cpu")).toDouble());
                        runs << run;
                    }
                } else {
                    const QJsonObject floor = runChild(floorArgs);
                    floorMs.push_back(floor.value(QStringLiteral("ms")).toDouble());
                    floorCpu.push_back(floor.value(QStringLiteral("cpu")).toDouble());
                }
            }
        }
        const double m = median(windowMs);
        FirstRow row{{alltime ? cls + QStringLiteral(" 所有时间") : cls, m, median(floorMs), 0}, median(windowCpu),
                     median(floorCpu), median(baseMs), median(baseCpu), first};
        double nearest = 1e18;
        for (const QJsonObject& run : runs) {
            const double d = std::abs(run.value(QStringLiteral("ms")).toDouble() - m);
            if (d < nearest) {
                nearest = d;
                row.parts = run;
            }
        }
        out << row;
        const QString said = first.value(QStringLiteral("messages")).toString();
        std::fprintf(stderr, "%-34s %9.2f %9.2f   cpu %9.2f %9.2f   against %9.2f cpu %9.2f%s\n",
                     qPrintable(row.row.name), row.row.window, row.row.floor, row.cpu, row.floorCpu, row.base,
                     row.baseCpu,
                     said.isEmpty() ? "" : qPrintable(QStringLiteral("  said: ") + said));
    }
    return out;
}

void printFirst(const char* title, const QList<FirstRow>& rows)
{
    std::printf("\n%s\n", title);
    const bool against = !rows.isEmpty() && rows.constFirst().base > 0;
    std::printf("  %-34s %10s %10s %10s   %10s %10s %10s%s\n", "", "median ms", "floor ms", "beyond ms", "cpu ms",
                "floor cpu", "cpu beyond", against ? "   against ms against cpu" : "");
    for (const FirstRow& r : rows) {
        const QString base = against ? QStringLiteral("   %1 %2").arg(r.base, 10, 'f', 2).arg(r.baseCpu, 11, 'f', 2)
                                     : QString();
        std::printf("  %-34s %10.2f %10.2f %10.2f   %10.2f %10.2f %10.2f%s%s\n", qPrintable(r.row.name), r.row.window,
                    r.row.floor, r.row.window - r.row.floor, r.cpu, r.floorCpu, r.cpu - r.floorCpu, qPrintable(base),
                    r.row.window - r.row.floor <= 100 ? "" : "  <-- over 100 ms beyond");
    }
    int over = 0;
    for (const FirstRow& r : rows) {
        if (r.row.window - r.row.floor <= 100)
            continue;
        if (over++ == 0)
            std::printf("\n  Over 100 ms beyond the floor, with their costliest step first:\n");
        std::printf("  %-34s +%.1f ms: %s\n", qPrintable(r.row.name), r.row.window - r.row.floor,
                    qPrintable(costliest(r.parts)));
    }
    std::printf("  %d of %d over the target\n", over, int(rows.size()));
}

} // namespace

void timeFirstOpenings(const QString& bigFile, const QString& smallFile, const FirstOptions& options)
{
    QStringList windows;
    if (options.only.contains(QStringLiteral("all"))) {
        registerAllWindows();
        windows = WindowRegistry::instance().classNames();
    } else {
        windows = options.only.isEmpty() ? listedWindows() : options.only;
    }
    const auto shop = [&](const QString& file, const char* name) {
        const QString open = QStringLiteral("First opening in a fresh process on the %1 shop%2 (make, show and first paint):")
                                 .arg(QLatin1String(name), options.afterMain ? QStringLiteral(", after the main window") : QString());
        printFirst(qPrintable(open), timeShop(file, windows, options, false));
        if (options.alltime) {
            const QString all = QStringLiteral("\"所有时间\" chosen after the first opening, on the %1 shop:")
                                    .arg(QLatin1String(name));
            printFirst(qPrintable(all), timeShop(file, windows, options, true));
        }
    };
    if (!bigFile.isEmpty())
        shop(bigFile, "big");
    if (!smallFile.isEmpty())
        shop(smallFile, "small");
}

} // namespace winbench
