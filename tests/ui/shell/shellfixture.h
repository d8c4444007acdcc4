#pragma once

#include "ui/shell/corewindows.h"
#include "ui/shell/login.h"
#include "ui/widgets/windowregistry.h"
#include "scriptedui.h"
#include "testdb.h"

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>

// A program folder with the shell's windows registered and the scripted UI services
// installed; the registry and the style sheet are cleared afterwards.
class ShellTest : public DbTest {
protected:
    void SetUp() override
    {
        DbTest::SetUp();
        copyProgramFiles();
        registerCoreWindows();
    }
    void TearDown() override
    {
        WindowRegistry::instance().clear();
        qApp->setStyleSheet(QString());
        DbTest::TearDown();
    }

    // A dialog handler that logs in with the name and password, as the operator would.
    static ScriptedUi::DialogHandler logIn(const QString& name, const QString& password)
    {
        return [name, password](QDialog* d) {
            auto* login = qobject_cast<TF_Login*>(d);
            login->comAdmin->setCurrentIndex(login->comAdmin->findText(name));
            login->tpwd->setText(password);
            login->btnOK->click();
            return d->result();
        };
    }
    static ScriptedUi::DialogHandler cancelLogIn()
    {
        return [](QDialog* d) {
            qobject_cast<TF_Login*>(d)->btnCancel->click();
            return d->result();
        };
    }
    // The program files of the build (skins, help page) in the test's program folder.
    void copyProgramFiles();
    // Adds an operator with a role and a password.
    void addOperator(const QString& name, const QString& roleSn, const QString& password);
    // Adds a role with the six rights texts.
    void addRole(const QString& roleSn, const QString& cggl, const QString& others = QString(32, QLatin1Char('1')));

    ScriptedUiScope ui;
};

// A business window stand-in registered under a class name, counting its creations.
struct FakeWindow {
    int made = 0;
    void registerAs(const QString& className)
    {
        WindowRegistry::instance().add(className, [this] {
            ++made;
            return new QDialog;
        });
    }
};
