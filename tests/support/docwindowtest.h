#pragma once

#include "logic/core/appstate.h"
#include "ui/masterdata/masterdata_windows.h"
#include "ui/purchasing/purchasing_windows.h"
#include "ui/trade/barcodepanel.h"
#include "ui/trade/docwindow.h"
#include "ui/widgets/moneyedit.h"
#include "ui/widgets/windowregistry.h"
#include "scriptedui.h"
#include "tradefixture.h"
#include "windowdriver.h"

#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QTest>

// The trade fixture's shop for the document windows: the master-data and purchasing windows
// registered (a kind registers its own subsystem's too), scripted UI services, and the
// settings every document test starts from: no automatic print, the reference number shown,
// the cash-and-bank chooser on.
class DocWindowTest : public TradeTest {
protected:
    void SetUp() override
    {
        TradeTest::SetUp();
        registerMasterdataWindows();
        registerPurchasingWindows();
        CurrentRoleSn = AdministratorRoleSn; // the trade fixture empties the application state
        OptAutoPrint = "0";
        OptOriginalDocNo = "1";
        OptCashBank = "1";
    }
    void TearDown() override
    {
        WindowRegistry::instance().clear();
        TradeTest::TearDown();
    }

    static Money m(const char* text) { return Money::parse(QString::fromUtf8(text)).value(); }

    // The text of the label or box of that name.
    static QString text(QObject* w, const QString& name) { return shownText(w, name); }
    static void key(QWidget* w, Qt::Key k) { QTest::keyClick(w, k); }

    // The document window, shown (its activation has run).
    template <class W>
    static W* openWindow(const QString& className)
    {
        auto* w = WindowRegistry::instance().get<W>(className);
        w->show();
        QApplication::processEvents();
        return w;
    }
    // A typed code and Enter in the barcode box.
    static void scan(TF_DocWindow* w, const QString& code)
    {
        auto* box = w->barcodePanel()->box();
        box->setText(code);
        QTest::keyClick(box, Qt::Key_Return);
    }
    // A line written as the dialogs write them, then the amounts recomputed.
    void addLine(TF_DocWindow* w, const QString& goods, Money price, Money qty, const QString& op = "admin")
    {
        addDocumentLine(db(), w->spec().store, w->number(), goods, price, qty, op);
        w->reloadLines();
        w->setButtons();
        w->updateBottomJe();
    }

    ScriptedUiScope ui;
};
