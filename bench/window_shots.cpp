// Every registered window on the small shop, shown on a 1024×768 screen (offscreen): a
// line per window with its shown size and the least size its layout allows, marked
// "TOO BIG" when that least size does not fit the screen, and a picture of each window
// in the output folder to look over by eye.
//
//   build/bench/window_shots [--out DIR] [--windows TF_A,TF_B]
//
// Windows that need a document or a partner handed over open empty; a window that asks
// a question while opening gets "Yes", file and print dialogs are cancelled.

#include "bigshop.h"
#include "windowbench.h"

#include "app/registerwindows.h"
#include "logic/base/clock.h"
#include "logic/core/appstate.h"
#include "logic/core/datamodule.h"
#include "logic/core/settings.h"
#include "ui/widgets/uiservices.h"
#include "ui/widgets/windowregistry.h"

#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QFont>
#include <QScreen>

#include <cstdio>

namespace {

// The offscreen platform's one screen, 1024×768, from a configuration file.
QString screenConfig()
{
    const QString file = QDir::temp().filePath(QStringLiteral("tf_window_shots_screen.json"));
    QFile f(file);
    if (f.open(QIODevice::WriteOnly | QIODevice::Truncate))
        f.write(R"({"screens":[{"name":"s","x":0,"y":0,"width":1024,"height":768,"logicalDpiX":96,"logicalDpiY":96}]})");
    return file;
}

} // namespace

int main(int argc, char** argv)
{
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", ("offscreen:configfile=" + screenConfig()).toUtf8());
    QApplication app(argc, argv);
    QApplication::setStyle(QStringLiteral("Fusion"));
    QFont font(QStringLiteral("WenQuanYi Micro Hei"));
    font.setPointSize(10);
    QApplication::setFont(font);
    Clock::setFixed(QDateTime(bigshop::today(), QTime(10, 30, 0)));
    resetApplicationState();
    CurrentOperatorName = QStringLiteral("admin");
    CurrentRoleSn = QStringLiteral("100001");
    installUiServices(std::make_unique<winbench::BenchUi>());

    const QStringList args = QCoreApplication::arguments();
    QString out = QDir::temp().filePath(QStringLiteral("tf_window_shots"));
    const int o = args.indexOf(QStringLiteral("--out"));
    if (o > 0 && o + 1 < args.size())
        out = args.at(o + 1);
    QDir().mkpath(out);
    QStringList only;
    const int w = args.indexOf(QStringLiteral("--windows"));
    if (w > 0 && w + 1 < args.size())
        only = args.at(w + 1).split(QLatin1Char(','));

    const QString smallFile = bigshop::database(bigshop::small(), bigshop::cacheDir());
    registerAllWindows();
    bigshop::ProgramCopy copy(smallFile);
    TF_DataModule dm(copy.dir());
    F_DataModule = &dm;
    dm.openMainDatabase();
    loadSettings(dm.db());

    const QSize screen = QGuiApplication::primaryScreen()->availableGeometry().size();
    std::printf("screen %dx%d, pictures in %s\n", screen.width(), screen.height(), qPrintable(out));
    int tooBig = 0;
    for (const QString& cls : WindowRegistry::instance().classNames()) {
        if (!only.isEmpty() && !only.contains(cls))
            continue;
        QDialog* d = WindowRegistry::instance().get(cls);
        if (!d)
            continue;
        d->show();
        QApplication::processEvents();
        const QSize shown = d->frameGeometry().size();
        const QSize least = d->minimumSizeHint().expandedTo(d->minimumSize());
        const bool fits = least.width() <= screen.width() && least.height() <= screen.height()
            && shown.width() <= screen.width() && shown.height() <= screen.height();
        if (!fits)
            ++tooBig;
        std::printf("%-32s shown %4dx%-4d least %4dx%-4d %s\n", qPrintable(cls), shown.width(), shown.height(),
                    least.width(), least.height(), fits ? "" : "TOO BIG");
        d->grab().save(QDir(out).filePath(cls + QStringLiteral(".png")));
        d->hide();
        QApplication::processEvents();
        WindowRegistry::instance().destroyAll();
    }
    std::printf("%d window(s) do not fit\n", tooBig);
    return tooBig == 0 ? 0 : 1;
}
