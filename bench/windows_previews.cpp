// Previews: the first preview of its kind in a fresh process, from the command to the
// preview dialog shown with its first page painted (target: within 300 ms). The window a
// list is printed from is opened first, untimed.
//
// - a sale and a purchase receipt of the big shop, as the desks and the document lookup
//   preview them;
// - list prints: the sales document query's documents of the month, the customer account
//   ledger, and the whole goods catalogue (50,000 goods, drawn page by page).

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

} // namespace

// args: --preview DIR CASE [started]. Prints one line of JSON: the milliseconds to the
// first page shown, and to the first page painted. With
// "started" the printing is prepared first, as the program does behind its splash.
int previewChild(const QStringList& args)
{
    TF_DataModule dm(args.at(2));
    F_DataModule = &dm;
    dm.openMainDatabase();
    loadSettings(dm.db());
    registerAllWindows();
    const int index = args.at(3).toInt();
    if (args.value(4) == QLatin1String("started"))
        preparePrinting();
    const PreviewCase& c = previewCases().at(index);
    QDialog* w = nullptr;
    if (*c.window) {
        w = WindowRegistry::instance().get(QString::fromLatin1(c.window));
        showWindow(w);
    }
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
    if (shown < 0)
        return 1;
    std::printf("{\"ms\":%.3f,\"before\":%.3f}\n", shown, painted);
    if (w)
        hideWindow(w);
    WindowRegistry::instance().destroyAll();
    dm.closeAllQueries();
    F_DataModule = nullptr;
    return 0;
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
}

} // namespace winbench
