// The program block: one running instance, the splash, the main window, the data
// module, and the message loop. The main window's first show applies the stored
// skin and shows the log-in.
#include "app/registerwindows.h"
#include "logic/admin/backup_settings.h"
#include "logic/core/datamodule.h"
#include "ui/shell/loading.h"
#include "ui/shell/mainform.h"
#include "ui/widgets/printprep.h"
#include "ui/widgets/programstyle.h"
#include "ui/widgets/singleinstance.h"
#include "ui/widgets/uiservices.h"
#include "ui/widgets/windowregistry.h"

#include <QApplication>
#include <QFont>
#include <QLibraryInfo>
#include <QLocale>
#include <QTimer>
#include <QTranslator>

int main(int argc, char* argv[])
{
    // A second start ends at once, before anything is shown.
    SingleInstance instance(QStringLiteral("orvane"));
    if (!instance.acquire())
        return 0;

    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Orvane"));
    installProgramStyle();
    QFont font(QStringLiteral("WenQuanYi Micro Hei"));
    font.setPointSize(10);
    QApplication::setFont(font);
    // The program ends only through the main window (a cancelled log-in, or the exit question).
    QApplication::setQuitOnLastWindowClosed(false);
    QTranslator qtTranslator;
    if (qtTranslator.load(QLocale(QLocale::Chinese, QLocale::China), QStringLiteral("qtbase"), QStringLiteral("_"),
                          QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        QApplication::installTranslator(&qtTranslator);

    registerAllWindows();
    {
        TF_Loading splash;
        // What the first print preview would load, loaded while the splash stands anyway.
        QTimer::singleShot(0, &splash, [] { preparePrinting(); });
        execModal(&splash);
    }

    int result = 0;
    {
        TF_MainForm mainForm;
        TF_DataModule dataModule(QCoreApplication::applicationDirPath());
        F_DataModule = &dataModule;
        try {
            dataModule.openAtStart();
        } catch (const DbError& e) {
            showInfo(TF_DataModule::startRefusal(e));
            F_DataModule = nullptr;
            return 1;
        }
        if (!dataModule.startNotice().isEmpty())
            showInfo(dataModule.startNotice());
        // What copies of the database killed half-way left goes before anything is copied
        // again; a folder that cannot be cleaned stops nothing.
        try {
            removeKilledCopies(dataModule.db(), dataModule.programDir());
        } catch (const DbError&) {
        }
        QObject::connect(&mainForm, &TF_MainForm::programEndRequested, &app, &QCoreApplication::quit,
                         Qt::QueuedConnection);
        if (mainForm.firstShow())
            result = QApplication::exec();
        WindowRegistry::instance().destroyAll();
        dataModule.closeAllQueries();
        F_DataModule = nullptr;
    }
    return result;
}
