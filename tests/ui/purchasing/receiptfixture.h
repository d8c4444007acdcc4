#pragma once

#include "logic/core/appstate.h"
#include "ui/masterdata/masterdata_windows.h"
#include "ui/widgets/windowregistry.h"
#include "ui/purchasing/cgjh.h"
#include "ui/purchasing/purchasing_windows.h"
#include "scriptedui.h"
#include "windowdriver.h"
#include "ui/trade/barcodepanel.h"
#include "ui/widgets/moneyedit.h"
#include "tradefixture.h"

#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QTest>

// The trade fixture's shop with the purchasing and master-data windows registered, scripted
// UI services, barcodes on both goods (G1 "6901", G2 "6902") and the settings of a plain
// receipt: no automatic print, the reference number shown, the cash-and-bank chooser on,
// prices at the average purchase price.
class ReceiptTest : public TradeTest {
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
        OptPurchasePriceMode = "0";
        db().execSql("update jxc_goods set g_sptm='6901' where g_sn=?", {G1});
        db().execSql("update jxc_goods set g_sptm='6902',g_pjjj=5 where g_sn=?", {G2});
    }
    void TearDown() override
    {
        WindowRegistry::instance().clear();
        TradeTest::TearDown();
    }

    static Money m(const char* text) { return Money::parse(QString::fromUtf8(text)).value(); }

    static QString text(QObject* w, const QString& name) { return shownText(w, name); }
    static void key(QWidget* w, Qt::Key k) { QTest::keyClick(w, k); }

    // The receipt window, shown (its activation has run).
    TF_Cgjh* openReceipt()
    {
        auto* w = WindowRegistry::instance().get<TF_Cgjh>("TF_Cgjh");
        w->show();
        QApplication::processEvents();
        return w;
    }
    // A typed code and Enter in the barcode box.
    static void scan(TF_Cgjh* w, const QString& code)
    {
        auto* box = w->barcodePanel()->box();
        box->setText(code);
        QTest::keyClick(box, Qt::Key_Return);
    }
    // A line written as the dialogs write them, then the amounts recomputed.
    void addLine(TF_Cgjh* w, const QString& goods, Money price, Money qty)
    {
        addDocumentLine(db(), ReceiptLineStore, w->number(), goods, price, qty, "admin");
        w->reloadLines();
        w->setButtons();
        w->updateBottomJe();
    }
    int lines(const QString& number) { return count("jxc_jhsp", "j_sn=?", {number}); }
    void addSupplier(const QString& sn, const QString& name, const QString& jm, const QString& tele,
                     const QString& address, bool forbidden = false)
    {
        db().execSql("insert into jxc_ghsxx (ghs_sn,ghs_name,ghs_jm,ghs_lxr,ghs_tele,ghs_address,ghs_lwje,ghs_default,"
                     "ghs_pl,ghs_forbid,ghs_lwje2,gt_name) values (?,?,?,?,?,?,0,0,0,?,0,'普通')",
                     {sn, name, jm, "李四", tele, address, bitValue(forbidden)});
    }

    ScriptedUiScope ui;
};
