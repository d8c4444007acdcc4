#pragma once

#include "logic/core/appstate.h"
#include "ui/pos/pos_windows.h"
#include "ui/widgets/windowregistry.h"
#include "scriptedui.h"
#include "tilldocsfixture.h"
#include "windowdriver.h"

// The till's shop and documents with scripted UI services and the POS windows.
class PosReportTest : public TillDocsTest {
protected:
    void SetUp() override
    {
        TillDocsTest::SetUp();
        registerPosWindows();
    }
    void TearDown() override
    {
        WindowRegistry::instance().clear();
        TillDocsTest::TearDown();
    }

    ScriptedUiScope ui;
};
