// Previews: the first preview of its kind in a fresh process, from the command to the
// preview dialog shown with its first page painted (target: within 300 ms). The window a
// list is printed from is opened first, untimed.
//
// - a sale and a purchase receipt of the big shop, as the desks and the document lookup
//   preview them;
// - list prints: the sales document query's documents of the month, the customer account
//   ledger, and the whole goods catalogue (50,000 goods, drawn page by page).
//
// Then the zoom: a sale and the goods catalogue at 100 %, 400 %, 800 % and the highest zoom
// the preview offers ("放大" until it grows no more), in a 1366×768 window, each zoom in a
// fresh process: the repaint right after the zoom, the largest of two repaints after
// scrolling half a view down and then right (target: each within 100 ms), the peak of the
// process's memory over them and what the view keeps painted.

#include "windowbench.h"

#include "bigshop.h"

#include "app/registerwindows.h"
#include "logic/core/settings.h"
#include "ui/accounts/partneraccounts.h"
#include "ui/blocks/querypanel.h"
#include "ui/masterdata/spxxgl.h"
#include "ui/trade/deskprint.h"
#include "ui/widgets/printprep.h"
#include "ui/widgets/reportpreview.h"
#include "ui/widgets/windowregistry.h"

#include <QApplication>
#include <QDialog>
#include <QElapsedTimer>
#include <QJsonDocument>
#include <QJsonObject>
#include <QPrinter>
#include <QProcess>

#include <QAction>
#include <QComboBox>
#include <QFile>
#include <QLineEdit>
#include <QScrollBar>

#include <cstdio>

namespace winbench {

namespace {

struct PreviewCase {
    const char* name;
    const char* window;   // opened first, untimed ('' none)
};

const QList<PreviewCase>& previewCases()
{
    static const QList<PreviewCase> cases = {
        {"sale (document)", ""},
        {"purchase receipt (document)", ""},
        {"sales documents of the month (list)", "TF_Xsdjcx"},
        {"customer account ledger of the month (list)", "TF_WlzwKh"},
        {"goods catalogue, 50,000 goods (list)", "TF_Spxxgl"},
    };
    return cases;
}

QString lastNumber(Database& db, const QString& table, const QString& column)
{
    return db.queryScalar(QStringLiteral("select %1 from %2 order by id desc limit 1").arg(column, table));
}

// Opens the case's preview; `onDialog` gets it.
void openPreview(TF_DataModule& dm, int index, QDialog* w)
{
    switch (index) {
    case 0:
        DeskDocumentPrint({DocKind::Sale}).preview(nullptr, lastNumber(dm.db(), QStringLiteral("jxc_lsxsd"), QStringLiteral("gl_djh")));
        break;
    case 1:
        DeskDocumentPrint({DocKind::Receipt}).preview(nullptr, lastNumber(dm.db(), QStringLiteral("jxc_jhd"), QStringLiteral("j_sn")));
        break;
    case 4:
        qobject_cast<TF_Spxxgl*>(w)->printGoods(false);
        break;
    case 3:
        // The ledger's own panel (the summary tabs hold panels of their own).
        qobject_cast<TF_PartnerAccounts*>(w)->panel()->runPrint(0);
        break;
    default:
        if (auto* panel = w->findChild<QueryPanel*>())
            panel->runPrint(0);
        break;
    }
}

// The zoom cases: the case of previewCases() and the percents (0: the highest zoom).
const QList<int>& zoomCases()
{
    static const QList<int> cases = {0, 4};
    return cases;
}

const QList<int>& zoomPercents()
{
    static const QList<int> percents = {100, 400, 800, 0};
    return percents;
}

} // namespace

namespace {

// A preview child's program: the shop opened and the windows registered; the case's window
// shown when it has one, and everything closed again when the child is done.
struct PreviewChildProgram {
    PreviewChildProgram(const QString& dir, int index, bool started)
        : dm(dir)
    {
        F_DataModule = &dm;
        dm.openMainDatabase();
        loadSettings(dm.db());
        registerAllWindows();
        if (started)
            preparePrinting();
        const PreviewCase& c = previewCases().at(index);
        if (*c.window) {
            w = WindowRegistry::instance().get(QString::fromLatin1(c.window));
            showWindow(w);
        }
    }
    ~PreviewChildProgram()
    {
        if (w)
            hideWindow(w);
        WindowRegistry::instance().destroyAll();
        dm.closeAllQueries();
        F_DataModule = nullptr;
    }
    TF_DataModule dm;
    QDialog* w = nullptr;
};

} // namespace

// args: --preview DIR CASE [started]. Prints one line of JSON: the milliseconds to the
// first page shown, and to the first page painted. With
// "started" the printing is prepared first, as the program does behind its splash.
int previewChild(const QStringList& args)
{
    const int index = args.at(3).toInt();
    PreviewChildProgram program(args.at(2), index, args.value(4) == QLatin1String("started"));
    QElapsedTimer timer;
    double painted = -1;
    double shown = -1;
    benchUi->onDialog = [&](QDialog* d) {
        if (auto* preview = qobject_cast<ReportPreview*>(d)) {
            QObject::connect(preview->view(), &ReportPageView::pagePainted, preview, [&] {
                if (painted < 0)
                    painted = double(timer.nsecsElapsed()) / 1e6;
            });
        }
        d->show();
        QApplication::processEvents();
        shown = double(timer.nsecsElapsed()) / 1e6;
        d->hide();
        return int(QDialog::Rejected);
    };
    timer.start();
    openPreview(program.dm, index, program.w);
    if (shown < 0)
        return 1;
    std::printf("{\"ms\":%.3f,\"before\":%.3f}\n", shown, painted);
    return 0;
}

// args: --preview-zoom DIR CASE PERCENT (0: the highest zoom). Prints one line of JSON:
// the repaint after the zoom, the two after scrolling, the peak of the process's memory
// over them (MB beyond what it held before the zoom) and the view's kept pictures (MB).
int previewZoomChild(const QStringList& args)
{
    const int index = args.at(3).toInt();
    const int percent = args.at(4).toInt();
    PreviewChildProgram program(args.at(2), index, true);
    QJsonObject out;
    benchUi->onDialog = [&](QDialog* d) {
        auto* preview = qobject_cast<ReportPreview*>(d);
        if (!preview)
            return int(QDialog::Rejected);
        ReportPageView* view = preview->view();
        d->setWindowState(Qt::WindowNoState);
        d->resize(1366, 768);
        d->show();
        QApplication::processEvents();
        view->viewport()->repaint();
        if (percent > 0) {
            auto* box = d->findChild<QComboBox*>(QStringLiteral("zoomFactor"));
            box->setEditText(QStringLiteral("%1%").arg(percent));
            Q_EMIT box->lineEdit()->editingFinished();
        } else {
            // "放大" until the zoom grows no more: the highest the preview offers.
            QAction* in = d->findChild<QAction*>(QStringLiteral("zoomInAction"));
            for (double before = -1; view->zoom() > before;) {
                before = view->zoom();
                in->trigger();
            }
        }
        out.insert(QStringLiteral("zoom"), d->findChild<QComboBox*>(QStringLiteral("zoomFactor"))->currentText());
        // A place in the body of the first page: a third of its height, a fifth of its width.
        const QRect page = view->pageRect(0);
        QScrollBar* v = view->verticalScrollBar();
        QScrollBar* h = view->horizontalScrollBar();
        v->setValue(v->value() + page.top() + page.height() / 3);
        h->setValue(h->value() + page.left() + page.width() / 5);
        const double rss = bigshop::residentKb();
        // The peak from here on.
        QFile clear(QStringLiteral("/proc/self/clear_refs"));
        if (clear.open(QIODevice::WriteOnly))
            clear.write("5");
        clear.close();
        QElapsedTimer t;
        QList<double> ms;
        const QList<std::function<void()>> steps = {
            [] {}, [&] { v->setValue(v->value() + view->viewport()->height() / 2); },
            [&] { h->setValue(h->value() + view->viewport()->width() / 2); }};
        for (const auto& step : steps) {
            step();
            t.start();
            view->viewport()->repaint();
            ms << double(t.nsecsElapsed()) / 1e6;
        }
        out.insert(QStringLiteral("first"), ms.at(0));
        out.insert(QStringLiteral("scrolled"), qMax(ms.at(1), ms.at(2)));
        out.insert(QStringLiteral("peak"), double(bigshop::peakResidentKb() - rss) / 1024.0);
        out.insert(QStringLiteral("kept"), double(view->keptBytes()) / 1048576.0);
        d->hide();
        return int(QDialog::Rejected);
    };
    openPreview(program.dm, index, program.w);
    if (out.isEmpty())
        return 1;
    std::printf("%s\n", QJsonDocument(out).toJson(QJsonDocument::Compact).constData());
    return 0;
}

void timePreviewZooms(const QString& dir, int rounds)
{
    std::printf("\nZooming a preview in a 1366x768 window (each zoom in a fresh process): the repaint after\n"
                "the zoom, the largest of two after scrolling, the peak memory and the pictures kept:\n");
    std::printf("  %-40s %6s %12s %12s %10s %10s\n", "", "zoom", "repaint ms", "scrolled ms", "peak MB", "kept MB");
    for (int index : zoomCases()) {
        for (int percent : zoomPercents()) {
            std::vector<double> first, scrolled, peak, kept;
            QString zoom;
            for (int r = 0; r <= rounds; ++r) {
                QProcess child;
                child.start(QCoreApplication::applicationFilePath(),
                            {QStringLiteral("--preview-zoom"), dir, QString::number(index), QString::number(percent)});
                child.waitForFinished(900000);
                const QJsonObject o =
                    QJsonDocument::fromJson(child.readAllStandardOutput().trimmed().split('\n').last()).object();
                if (o.isEmpty()) {
                    std::fprintf(stderr, "zoom %d of %s failed\n", percent, previewCases().at(index).name);
                    break;
                }
                // The first round puts the files in the system's cache.
                if (r == 0)
                    continue;
                zoom = o.value(QStringLiteral("zoom")).toString();
                first.push_back(o.value(QStringLiteral("first")).toDouble());
                scrolled.push_back(o.value(QStringLiteral("scrolled")).toDouble());
                peak.push_back(o.value(QStringLiteral("peak")).toDouble());
                kept.push_back(o.value(QStringLiteral("kept")).toDouble());
            }
            if (first.empty())
                continue;
            const double worst = qMax(median(first), median(scrolled));
            std::printf("  %-40s %6s %12.1f %12.1f %10.1f %10.1f%s\n", previewCases().at(index).name,
                        qPrintable(zoom), median(first), median(scrolled), median(peak), median(kept),
                        worst <= 100 ? "" : "  <-- over 100 ms");
        }
    }
}

void timePreviews(const QString& bigFile, int rounds)
{
    bigshop::ProgramCopy copy(bigFile);
    linkProgramFolders(copy.dir());
    std::printf("\nPreviews on the big shop, first of their kind in a fresh process (to the first page shown),\n"
                "in a bare process and after the program's start (printing prepared behind the splash):\n");
    std::printf("  %-40s %10s %14s %12s %14s\n", "", "bare ms", "page painted", "started ms", "page painted");
    for (int i = 0; i < previewCases().size(); ++i) {
        std::vector<double> ms[2], before[2];
        for (int r = 0; r <= 2 * rounds + 1; ++r) {
            const int mode = r % 2;
            QProcess child;
            QStringList childArgs{QStringLiteral("--preview"), copy.dir(), QString::number(i)};
            if (mode == 1)
                childArgs << QStringLiteral("started");
            child.start(QCoreApplication::applicationFilePath(), childArgs);
            child.waitForFinished(300000);
            const QJsonObject o =
                QJsonDocument::fromJson(child.readAllStandardOutput().trimmed().split('\n').last()).object();
            if (o.isEmpty()) {
                std::fprintf(stderr, "preview %s failed\n", previewCases().at(i).name);
                break;
            }
            // The first round of each puts the files in the system's cache.
            if (r < 2)
                continue;
            ms[mode].push_back(o.value(QStringLiteral("ms")).toDouble());
            before[mode].push_back(o.value(QStringLiteral("before")).toDouble());
        }
        const double started = median(ms[1]);
        std::printf("  %-40s %10.2f %14.2f %12.2f %14.2f %s\n", previewCases().at(i).name, median(ms[0]),
                    median(before[0]), started, median(before[1]), started <= 300 ? "" : "  <-- over 300 ms");
    }
    timePreviewZooms(copy.dir(), rounds);
}

} // namespace winbench
