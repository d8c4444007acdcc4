#pragma once

#include "logic/core/passwords.h"
#include "scriptedui.h"
#include "tillfixture.h"
#include "ui/pos/pos_windows.h"
#include "ui/pos/posxs.h"
#include "ui/widgets/windowregistry.h"
#include "windowdriver.h"

#include <QAction>
#include <QApplication>
#include <QLineEdit>
#include <QMenu>
#include <QTest>

// The till's windows over the till fixture's shop, as the administrator: the guide "张三" is
// the only sales handler and the main warehouse is the till's warehouse.
class TillWindowFixture : public TillTest {
protected:
    void SetUp() override
    {
        TillTest::SetUp();
        registerPosWindows();
        CurrentRoleSn = AdministratorRoleSn;
        db().execSql("update jxc_user set u_xs=0 where u_sn='100001'");
        db().execSql("update jxc_ckxx set ck_pos=-1 where ck_sn=?", {MainWh});
    }
    void TearDown() override
    {
        WindowRegistry::instance().clear();
        TillTest::TearDown();
    }

    // The role "100002" 收银员: it may sell at the till and take cash in and out, but not
    // return goods.
    static inline const QString CashierRole = QStringLiteral("100002");
    void addCashierRole()
    {
        db().execSql("insert into jxc_role (r_sn,r_name,cggl,xsgl,kcgl,tjgl,rcgl,qtcz) "
                     "values (?,'收银员','0','1000010000010','0','0','0','0')",
                     {CashierRole});
    }
    void addOperator(const QString& code, const QString& name, const QString& role, const QString& password)
    {
        db().execSql("insert into jxc_admin (a_sn,a_name,r_sn,a_zreoje,a_pwd) values (?,?,?,0,'')", {code, name, role});
        setOperatorPassword(db(), name, password);
    }

    TF_Posxs* openTill()
    {
        auto* w = WindowRegistry::instance().get<TF_Posxs>("TF_Posxs");
        w->show();
        QApplication::processEvents();
        return w;
    }
    static QLineEdit* searchBox(TF_Posxs* w) { return child<QLineEdit>(w, "tbh"); }
    // Types a code into the search box and presses Enter.
    static void search(TF_Posxs* w, const QString& code)
    {
        searchBox(w)->setText(code);
        QTest::keyClick(searchBox(w), Qt::Key_Return);
    }
    // Triggers an item of the till's menu, which must be enabled.
    static void menu(TF_Posxs* w, const char* item)
    {
        Q_EMIT w->menu()->aboutToShow();
        QAction* a = w->menu()->findChild<QAction*>(QString::fromLatin1(item));
        ASSERT_TRUE(a && a->isEnabled()) << item;
        a->trigger();
    }

    ScriptedUiScope ui;
};
