#pragma once

#include "logic/core/appstate.h"
#include "ui/pos/pos_windows.h"
#include "ui/widgets/windowregistry.h"
#include "scriptedui.h"
#include "testdb.h"
#include "windowdriver.h"

// A program folder with its database, scripted UI services and the membership windows.
class PosWindowTest : public DbTest {
protected:
    void SetUp() override
    {
        DbTest::SetUp();
        registerPosWindows();
    }
    void TearDown() override
    {
        WindowRegistry::instance().clear();
        DbTest::TearDown();
    }

    ScriptedUiScope ui;
};
