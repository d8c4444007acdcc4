/*
 * Gives master-data window tests a fresh database, reset application state, scripted UI services
 * and registered windows, plus helpers that find named child widgets and drive them as a user
 * would.
 */
#pragma once

#include "core/appstate.h"
#include "masterdata/masterdata_windows.h"
#include "platform/windowregistry.h"
#include "scriptedui.h"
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
        // Windows are registered after the state reset, so every test starts from the same state.
        registerMasterdataWindows();
    }
    void TearDown() override
    {
        // Clears the registered windows before the database is torn down.
        WindowRegistry::instance().clear();
        DbTest::TearDown();
    }

    template <class T = QAbstractButton>
    static T* child(QObject* w, const QString& name)
    {
        T* c = w->findChild<T*>(name);
        // A missing child records a test failure but still returns null, so click and type check
        // for it before use.
        EXPECT_NE(c, nullptr) << name.toStdString();
        return c;
    }
    static void click(QObject* w, const QString& name)
    {
        if (auto* b = child(w, name))
            b->click();
    }
    static void type(QObject* w, const QString& name, const QString& text)
    {
        if (auto* e = child<QLineEdit>(w, name)) {
            e->setText(text);
            // setText does not emit textEdited, so the signal is sent by hand to make handlers
            // react as they would to typing.
            Q_EMIT e->textEdited(text);
        }
    }

    ScriptedUiScope ui;
};
