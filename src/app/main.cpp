#include "core/datamodule.h"

#include <QApplication>
#include <cstdio>

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    TF_DataModule dataModule(QCoreApplication::applicationDirPath());
    F_DataModule = &dataModule;
    try {
        dataModule.openMainDatabase();
    } catch (const DbError& e) {
        std::fprintf(stderr, "%s\n", e.what());
        return 1;
    }
    return 0;
}
