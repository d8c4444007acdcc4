#pragma once

#include "logic/admin/admin_store.h"
#include "ui/admin/admin_windows.h"
#include "logic/core/appstate.h"
#include "ui/shell/corewindows.h"
#include "logic/core/passwords.h"
#include "ui/widgets/windowregistry.h"
#include "scriptedui.h"
#include "windowdriver.h"
#include "testdb.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDate>
#include <QLineEdit>
#include <ostream>

// Readable values in failure messages.
inline void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }
inline void PrintTo(const QDate& d, std::ostream* os) { *os << d.toString(Qt::ISODate).toStdString(); }

// A program folder with its database (admin of role "100001" logged in), the shell's and
// the administration windows registered and scripted UI services.
class AdminTest : public DbTest {
protected:
    void SetUp() override
    {
        DbTest::SetUp();
        registerCoreWindows();
        registerAdminWindows();
    }
    void TearDown() override
    {
        WindowRegistry::instance().clear();
        DbTest::TearDown();
    }

    // A role with the six strings; the other columns all allowed unless given.
    void addRoleRow(const QString& sn, const QString& name, const QStringList& rights)
    {
        db().execSql(QStringLiteral("insert into jxc_role (r_sn,r_name,cggl,xsgl,kcgl,tjgl,rcgl,qtcz) "
                                    "values (?,?,?,?,?,?,?,?)"),
                     {sn, name, rights.value(0), rights.value(1), rights.value(2), rights.value(3), rights.value(4),
                      rights.value(5)});
    }
    // An operator row with a stored password form ('' is the empty password).
    void addOperatorRow(const QString& sn, const QString& name, const QString& roleSn, const QString& stored = {},
                        double roundOff = 0)
    {
        db().execSql(QStringLiteral("insert into jxc_admin (a_sn,a_name,r_sn,a_zreoje,a_pwd) values (?,?,?,?,?)"),
                     {sn, name, roleSn, roundOff, stored});
    }
    QString storedPassword(const QString& name)
    {
        return scalar(QStringLiteral("select a_pwd from jxc_admin where a_name=?"), {name});
    }
    // Acts as an operator of that role from now on.
    static void actAs(const QString& name, const QString& roleSn)
    {
        CurrentOperatorName = name;
        CurrentRoleSn = roleSn;
    }


    ScriptedUiScope ui;
};
