#pragma once

#include "logic/core/appstate.h"
#include "ui/masterdata/masterdata_windows.h"
#include "ui/widgets/windowregistry.h"
#include "scriptedui.h"
#include "windowdriver.h"
#include "testdb.h"

#include <QAbstractButton>
#include <QApplication>
#include <QLineEdit>

// A program folder with its database, scripted UI services and the master-data windows.
class WindowTest : public DbTest {
protected:
    void SetUp() override
    {
        DbTest::SetUp();
        resetApplicationState();
        registerMasterdataWindows();
    }
    void TearDown() override
    {
        WindowRegistry::instance().clear();
        DbTest::TearDown();
    }


    ScriptedUiScope ui;
};
