// Windows on the big shop (see bigshop.h), timed with the offscreen platform and
// interleaved with their floors, reported as medians:
//
// - opening each list, query and document window against a bare select of the rows it
//   shows (every statement the window ran while opening, read whole with plain SQLite);
// - the stock query's movement page (run when it is shown) against its bare select;
// - the receipt's supplier panel and its "recent" page against the same bare selects;
// - a 20-line receipt saved through the window (checks, confirmation, posting, next
//   document) against the posting alone, on the big and on the small shop;
// - memory of the program with the goods list open on the big shop (a child process);
// - with --first, each window's first opening in a fresh process against the floor of
//   the statements it ran, replayed in another fresh process (windows_first.cpp); with
//   --alltime also the widest search of its period; --windows all takes every registered
//   window, --small the small shop instead of the big one, --after-main opens each after
//   the skin and the main window, as the program does, --against DIR opens each also through
//   the program's libraries of another build folder (the base's), in turns: a before and after;
// - with --previews, the document and list previews and their zoom (windows_previews.cpp).
//
//   build/bench/bench_windows [--rounds N] [--windows TF_A,TF_B|all] [--trace] [--saves]
//                             [--first [--alltime] [--small] [--after-main] [--against DIR]]
//                             [--previews]
//
// A window built later joins the list in listedWindows() (windowbench.cpp).

#include "bigshop.h"
#include "interleave.h"
#include "windowbench.h"

#include "app/registerwindows.h"
#include "logic/base/clock.h"
#include "logic/core/appstate.h"
#include "logic/core/codes.h"
#include "logic/core/datamodule.h"
#include "logic/core/settings.h"
#include "logic/purchasing/purchase_posting.h"
#include "logic/stock/stock_query.h"
#include "logic/trade/doclines.h"
#include "ui/accounts/partneraccounts.h"
#include "ui/admin/fdexport.h"
#include "ui/blocks/querypanel.h"
#include "ui/stock/kccx.h"
#include "ui/trade/docwindow.h"
#include "ui/trade/partnerpanel.h"
#include "ui/widgets/grid.h"
#include "ui/widgets/uiservices.h"
#include "ui/widgets/windowregistry.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QFont>
#include <QProcess>
#include <QTabWidget>
#include <QTableView>
#include <QTemporaryDir>
#include <sqlite3.h>

#include <algorithm>
#include <cstdio>
#include <random>

namespace {

using namespace winbench;

// --- the memory child ------------------------------------------------------------

int memoryChild(const QString& database)
{
    bigshop::ProgramCopy copy(database);
    TF_DataModule dm(copy.dir());
    F_DataModule = &dm;
    dm.openMainDatabase();
    loadSettings(dm.db());
    registerAllWindows();
    const qint64 before = bigshop::residentKb();
    QDialog* w = WindowRegistry::instance().get(QStringLiteral("TF_Spxxgl"));
    showWindow(w);
    const qint64 open = bigshop::residentKb();
    // Scrolled to the last goods and back, as an operator looking through the list.
    if (auto* view = w->findChild<QTableView*>(QStringLiteral("cxGridView"))) {
        view->scrollToBottom();
        QApplication::processEvents();
        view->scrollToTop();
        QApplication::processEvents();
    }
    const qint64 scrolled = bigshop::residentKb();
    std::printf("%lld %lld %lld %lld\n", before, open, scrolled, bigshop::peakResidentKb());
    hideWindow(w);
    WindowRegistry::instance().destroyAll();
    F_DataModule = nullptr;
    return 0;
}

// --- receipts saved through the window and posted alone ---------------------------

struct SaveTimes {
    double window = 0;
    double posting = 0;
};

QStringList supplierNames(Database& db)
{
    QStringList names;
    for (const QVariantMap& r : db.selectRows(QStringLiteral("select ghs_name from jxc_ghsxx order by ghs_sn")))
        names << r.value(QStringLiteral("ghs_name")).toString();
    return names;
}

SaveTimes timeSaves(const bigshop::Shape& shape, const QString& file, int rounds)
{
    bigshop::ProgramCopy windowCopy(file);
    bigshop::ProgramCopy postingCopy(file);
    TF_DataModule dm(windowCopy.dir());
    F_DataModule = &dm;
    dm.openMainDatabase();
    loadSettings(dm.db());
    OptAutoPrint = QStringLiteral("0");
    Database postDb(QStringLiteral("bench_posting"));
    postDb.open(postingCopy.databasePath());

    auto* w = qobject_cast<TF_DocWindow*>(WindowRegistry::instance().get(QStringLiteral("TF_Cgjh")));
    showWindow(w);
    const QStringList suppliers = supplierNames(dm.db());
    std::mt19937 rng(42);
    auto lines = [&](Database& db, const QString& number) {
        for (int l = 0; l < bigshop::LinesPerDocument; ++l) {
            const int g = int(rng() % unsigned(shape.goods));
            addDocumentLine(db, ReceiptLineStore, number, bigshop::goodsSn(g), Money(5 + g % 50), Money(1 + l % 7),
                            CurrentOperatorName);
        }
    };

    Interleaved t;
    t.add("window", [&](Stopwatch& sw) {
        // As the goods picker leaves the document: its lines stored, the total shown.
        lines(dm.db(), w->number());
        w->reloadLines();
        w->updateBottomJe();
        const int s = 1 + int(rng() % unsigned(shape.suppliers - 1));
        w->choosePartner(bigshop::supplierSn(s), suppliers.value(s));
        sw.start();
        const bool posted = w->btnOKClick();
        sw.stop();
        if (!posted)
            std::fprintf(stderr, "window save refused: %s\n", qPrintable(benchUi->messages.join(QLatin1Char('|'))));
    });
    const QDate yesterday = bigshop::today().addDays(-1);
    t.add("posting", [&](Stopwatch& sw) {
        PurchaseReceipt r;
        r.number = nextDocumentNumberForDate(postDb, QStringLiteral("jxc_jhd"), QStringLiteral("j_sn"),
                                             QStringLiteral("CJ"), yesterday);
        lines(postDb, r.number);
        const int s = 1 + int(rng() % unsigned(shape.suppliers - 1));
        r.supplierSn = bigshop::supplierSn(s);
        r.supplierName = suppliers.value(s);
        r.warehouseSn = bigshop::warehouseSn(0);
        r.warehouseName = QStringLiteral("主仓库");
        r.handlerSn = bigshop::handlerSn(0);
        r.handlerName = QStringLiteral("经办人");
        r.accountName = QStringLiteral("现金");
        r.date = yesterday;
        r.payable = documentLineTotal(postDb, ReceiptLineStore, r.number);
        r.paid = r.payable;
        r.operatorName = CurrentOperatorName;
        sw.start();
        postPurchaseReceipt(postDb, r);
        sw.stop();
    });
    t.run(rounds, 2);
    hideWindow(w);
    WindowRegistry::instance().destroyAll();
    dm.closeAllQueries();
    F_DataModule = nullptr;
    return {t.median("window"), t.median("posting")};
}

} // namespace

int main(int argc, char** argv)
{
    using namespace winbench;
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    BenchApp app(argc, argv);
    QApplication::setStyle(QStringLiteral("Fusion"));
    QFont font(QStringLiteral("WenQuanYi Micro Hei"));
    font.setPointSize(10);
    QApplication::setFont(font);
    Clock::setFixed(QDateTime(bigshop::today(), QTime(10, 30, 0)));
    resetApplicationState();
    CurrentOperatorName = QStringLiteral("admin");
    CurrentRoleSn = QStringLiteral("100001");
    auto ui = std::make_unique<BenchUi>();
    benchUi = ui.get();
    installUiServices(std::move(ui));

    const QStringList args = QCoreApplication::arguments();
    if (args.size() >= 3 && args.at(1) == QLatin1String("--memory"))
        return memoryChild(args.at(2));
    if (args.size() >= 5 && args.at(1) == QLatin1String("--first-window"))
        return firstWindowChild(args);
    if (args.size() >= 4 && args.at(1) == QLatin1String("--first-floor"))
        return firstFloorChild(args);
    if (args.size() >= 4 && args.at(1) == QLatin1String("--preview"))
        return previewChild(args);
    if (args.size() >= 5 && args.at(1) == QLatin1String("--preview-zoom"))
        return previewZoomChild(args);
    int rounds = 15;
    const int r = args.indexOf(QStringLiteral("--rounds"));
    if (r > 0 && r + 1 < args.size())
        rounds = args.at(r + 1).toInt();
    traceStatements = args.contains(QStringLiteral("--trace"));
    // --windows A,B: only these windows (and no saves or memory), for a closer look.
    QStringList only;
    const int o = args.indexOf(QStringLiteral("--windows"));
    if (o > 0 && o + 1 < args.size())
        only = args.at(o + 1).split(QLatin1Char(','));

    const QString bigFile = bigshop::database(bigshop::big(), bigshop::cacheDir());
    const QString smallFile = bigshop::database(bigshop::small(), bigshop::cacheDir());
    // --first: only the first openings, each window in fresh processes.
    if (args.contains(QStringLiteral("--first"))) {
        FirstOptions options;
        options.only = only;
        options.rounds = r > 0 ? rounds : 5;
        options.alltime = args.contains(QStringLiteral("--alltime"));
        options.afterMain = args.contains(QStringLiteral("--after-main"));
        const int a = args.indexOf(QStringLiteral("--against"));
        if (a > 0 && a + 1 < args.size())
            options.against = args.at(a + 1);
        if (args.contains(QStringLiteral("--small")))
            timeFirstOpenings({}, smallFile, options);
        else
            timeFirstOpenings(bigFile, {}, options);
        return 0;
    }
    // --previews: only the previews, each in a fresh process.
    if (args.contains(QStringLiteral("--previews"))) {
        timePreviews(bigFile, r > 0 ? rounds : 5);
        return 0;
    }
    registerAllWindows();

    // --saves: only the receipts saved.
    const bool savesOnly = args.contains(QStringLiteral("--saves"));

    // --- windows opening on the big shop ----------------------------------------------
    QList<Row> opening;
    QList<Row> panel;
    if (!savesOnly) {
        bigshop::ProgramCopy copy(bigFile);
        TF_DataModule dm(copy.dir());
        F_DataModule = &dm;
        dm.openMainDatabase();
        loadSettings(dm.db());
        traceIfAsked(dm.db());
        Interleaved t;
        QStringList names;
        for (const QString& cls : listedWindows()) {
            if (!only.isEmpty() && !only.contains(cls))
                continue;
            QDialog* w = WindowRegistry::instance().get(cls);
            if (!w) {
                std::fprintf(stderr, "no window %s\n", qPrintable(cls));
                continue;
            }
            benchUi->messages.clear();
            // What the window opens on: the stock detail shows the goods handed to it.
            const QString handoff = handoffFor(cls, dm.db());
            const QList<Statement> statements = statementsOpenedBy(dm, [&] {
                HandoffGoods = handoff;
                showWindow(w);
            });
            int rows = 0;
            for (const QString& name : dm.queryNames()) {
                if (dm.query(name).isActive())
                    rows += dm.query(name).rowCount();
            }
            hideWindow(w);
            if (!benchUi->messages.isEmpty())
                std::fprintf(stderr, "%s said: %s\n", qPrintable(cls), qPrintable(benchUi->messages.join('|')));
            names << cls;
            opening << Row{cls, 0, 0, rows};
            t.add(cls.toStdString(), [w, handoff](Stopwatch& sw) {
                HandoffGoods = handoff;
                sw.start();
                showWindow(w);
                sw.stop();
                hideWindow(w);
            });
            t.add(cls.toStdString() + " floor", [&dm, statements](Stopwatch&) { bareSelect(dm.db(), statements); });
        }

        // The stock query's movement page, whose statement runs when the page is shown.
        if (only.isEmpty() || only.contains(QStringLiteral("TF_Kccx"))) {
            auto* kccx = qobject_cast<TF_Kccx*>(WindowRegistry::instance().get(QStringLiteral("TF_Kccx")));
            showWindow(kccx);
            const SqlStatement s = stockMovementStatement(kccx->movement->period(), {});
            const Statement moves{s.sql, s.params};
            hideWindow(kccx);
            const QString name = QStringLiteral("TF_Kccx movement page");
            opening << Row{name, 0, 0, 0};
            t.add(name.toStdString(), [kccx](Stopwatch& sw) {
                showWindow(kccx);
                sw.start();
                kccx->tabs->setCurrentIndex(1);
                QApplication::processEvents();
                sw.stop();
                hideWindow(kccx);
            });
            t.add(name.toStdString() + " floor", [&dm, moves](Stopwatch&) { bareSelect(dm.db(), {moves}); });
        }

        // The account windows' summary tabs, whose queries run when a tab is entered.
        const QList<QPair<QString, QString>> accountTabs = {
            {QStringLiteral("TF_WlzwGhs"), QStringLiteral("cxTab2")}, {QStringLiteral("TF_WlzwGhs"), QStringLiteral("cxTab3")},
            {QStringLiteral("TF_WlzwGhs"), QStringLiteral("cxTab4")}, {QStringLiteral("TF_WlzwKh"), QStringLiteral("cxTab2")},
            {QStringLiteral("TF_WlzwKh"), QStringLiteral("cxTab4")}};
        for (const auto& [cls, tab] : accountTabs) {
            if (!only.isEmpty() && !only.contains(cls))
                continue;
            auto* w = qobject_cast<TF_PartnerAccounts*>(WindowRegistry::instance().get(cls));
            QWidget* page = w ? w->findChild<QWidget*>(tab) : nullptr;
            if (!page)
                continue;
            showWindow(w);
            const QList<Statement> statements =
                statementsOpenedBy(dm, [&] { w->pages()->setCurrentWidget(page); });
            hideWindow(w);
            const QString name = cls + QStringLiteral(" ") + tab;
            opening << Row{name, 0, 0, 0};
            t.add(name.toStdString(), [w, page](Stopwatch& sw) {
                showWindow(w);
                sw.start();
                w->pages()->setCurrentWidget(page);
                QApplication::processEvents();
                sw.stop();
                hideWindow(w);
            });
            t.add(name.toStdString() + " floor", [&dm, statements](Stopwatch&) { bareSelect(dm.db(), statements); });
        }

        // The receipt's supplier panel: the "all" page, then the "recent" page.
        auto* receipt = qobject_cast<TF_DocWindow*>(WindowRegistry::instance().get(QStringLiteral("TF_Cgjh")));
        showWindow(receipt);
        PartnerPanel* p = receipt->partnerPanel();
        const Statement all{p->spec().allStatement, {}};
        const Statement recent{p->spec().recentStatement, {}};
        // The recent page's statement as first written, grouping the whole ledger.
        const Statement grouped{QStringLiteral(
                                    "select a.*,b.djh from jxc_ghsxx a,(select ghs_sn,max(gl_djh) as djh from "
                                    "jxc_goodslist where gl_flag='cj' and gl_djh<>'' and gl_djh is not null group by "
                                    "ghs_sn) b where a.ghs_sn=b.ghs_sn and a.ghs_forbid=0 order by b.djh desc"),
                                {}};
        auto showPage = [receipt, p](int page, Stopwatch& sw) {
            showWindow(receipt);
            p->pages()->setCurrentIndex(page);
            // A save since: the page reads again when shown.
            F_DataModule->db().execSql(QStringLiteral("update jxc_ckxx set ck_note=ck_note where id=1"));
            sw.start();
            receipt->showPartnerPanel(false);
            QApplication::processEvents();
            sw.stop();
            p->hidePanel();
            hideWindow(receipt);
        };
        t.add("supplier panel: all", [&](Stopwatch& sw) { showPage(0, sw); });
        t.add("supplier panel: all floor", [&](Stopwatch&) { bareSelect(dm.db(), {all}); });
        t.add("supplier panel: recent", [&](Stopwatch& sw) { showPage(1, sw); });
        t.add("supplier panel: recent floor", [&](Stopwatch&) { bareSelect(dm.db(), {recent}); });
        t.add("recent, grouping the ledger", [&](Stopwatch&) { bareSelect(dm.db(), {grouped}); });

        t.run(rounds);
        for (Row& row : opening) {
            row.window = t.median(row.name.toStdString());
            row.floor = t.median(row.name.toStdString() + " floor");
        }
        panel << Row{QStringLiteral("supplier panel: all"), t.median("supplier panel: all"),
                     t.median("supplier panel: all floor"), 0}
              << Row{QStringLiteral("supplier panel: recent"), t.median("supplier panel: recent"),
                     t.median("supplier panel: recent floor"), 0};
        std::printf("\nthe recent page's statement as first written (grouping the ledger): %.2f ms\n",
                    t.median("recent, grouping the ledger"));
        hideWindow(receipt);
        WindowRegistry::instance().destroyAll();
        dm.closeAllQueries();
        F_DataModule = nullptr;
    }
    if (!savesOnly) {
        printRows("Opening windows on the big shop (show and first paint, offscreen):", opening, "floor ms");
        printRows("The receipt's supplier panel on the big shop:", panel, "floor ms");
    }

    // --- the branch export of the big shop: every goods, the stock, a month's lines ------
    if (!savesOnly && (only.isEmpty() || only.contains(QStringLiteral("TF_FdExport")))) {
        bigshop::ProgramCopy copy(bigFile);
        TF_DataModule dm(copy.dir());
        dm.openMainDatabase();
        QTemporaryDir out;
        const qint64 before = bigshop::peakResidentKb();
        QElapsedTimer timer;
        timer.start();
        const QString file =
            exportBranchWorkbook(dm.db(), out.path(), {bigshop::today().addDays(-30), bigshop::today()});
        std::printf("\nBranch export of the big shop (goods, stock, 30 days of lines): %.2f s, %.1f MB file, "
                    "peak memory grew by %.1f MB\n",
                    double(timer.elapsed()) / 1000, double(QFileInfo(file).size()) / 1048576,
                    double(bigshop::peakResidentKb() - before) / 1024);
    }
    if (!only.isEmpty())
        return 0;

    // --- receipts saved ------------------------------------------------------------
    const SaveTimes big = timeSaves(bigshop::big(), bigFile, rounds * 2);
    const SaveTimes small = timeSaves(bigshop::small(), smallFile, rounds * 2);
    std::printf("\nA 20-line receipt saved (durable), medians:\n");
    std::printf("  %-12s %14s %14s %8s\n", "", "window ms", "posting ms", "ratio");
    std::printf("  %-12s %14.2f %14.2f %8.2f\n", "big shop", big.window, big.posting, big.window / big.posting);
    std::printf("  %-12s %14.2f %14.2f %8.2f\n", "small shop", small.window, small.posting,
                small.window / small.posting);
    std::printf("  window save, big / small shop: %.2f\n", big.window / small.window);
    if (savesOnly)
        return 0;

    // --- memory ----------------------------------------------------------------------
    QProcess child;
    child.start(QCoreApplication::applicationFilePath(), {QStringLiteral("--memory"), bigFile});
    child.waitForFinished(600000);
    const QList<QByteArray> kb = child.readAllStandardOutput().trimmed().split(' ');
    if (kb.size() == 4) {
        std::printf("\nMemory of the program on the big shop (resident, MB):\n");
        std::printf("  before the goods list %.1f, goods list open %.1f, after scrolling to the end %.1f, peak %.1f\n",
                    kb[0].toDouble() / 1024, kb[1].toDouble() / 1024, kb[2].toDouble() / 1024,
                    kb[3].toDouble() / 1024);
    } else {
        std::printf("\nmemory child failed: %s\n", child.readAllStandardError().constData());
    }
    return 0;
}
