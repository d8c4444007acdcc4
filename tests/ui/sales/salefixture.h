#pragma once

#include "logic/core/appstate.h"
#include "ui/masterdata/masterdata_windows.h"
#include "ui/purchasing/purchasing_windows.h"
#include "ui/sales/sales_windows.h"
#include "ui/sales/spxs.h"
#include "ui/trade/barcodepanel.h"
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

// The trade fixture's shop with the sales, purchasing and master-data windows registered,
// scripted UI services, barcodes on both goods (G1 "6901" sold at 15 with 20 in the main
// warehouse, G2 "6902" sold at 9 without stock) and the settings of a plain sale: no
// automatic print, the reference number shown, the cash-and-bank chooser on, the sale price
// proposed, prices editable, no selling without stock.
class SaleTest : public TradeTest {
protected:
    static inline const QString N1 = QStringLiteral("XS260315010001");
    static inline const QString N2 = QStringLiteral("XS260315010002");

    void SetUp() override
    {
        TradeTest::SetUp();
        registerMasterdataWindows();
        registerPurchasingWindows();
        registerSalesWindows();
        CurrentRoleSn = AdministratorRoleSn; // the trade fixture empties the application state
        OptAutoPrint = "0";
        OptOriginalDocNo = "1";
        OptCashBank = "1";
        OptSalesPriceMode = "0";
        OptAllowSalePriceEdit = "1";
        OptAllowZeroStock = "0";
        OptCostMethod = "0";
        db().execSql("update jxc_goods set g_sptm='6901' where g_sn=?", {G1});
        db().execSql("update jxc_goods set g_sptm='6902' where g_sn=?", {G2});
    }
    void TearDown() override
    {
        WindowRegistry::instance().clear();
        TradeTest::TearDown();
    }

    static Money m(const char* text) { return Money::parse(QString::fromUtf8(text)).value(); }

    static QString text(QObject* w, const QString& name)
    {
        if (auto* l = w->findChild<QLabel*>(name))
            return l->text();
        if (auto* e = w->findChild<QLineEdit*>(name))
            return e->text();
        ADD_FAILURE() << name.toStdString();
        return {};
    }
    static void key(QWidget* w, Qt::Key k) { QTest::keyClick(w, k); }

    // The sales window, shown (its activation has run).
    TF_Spxs* openSale()
    {
        auto* w = WindowRegistry::instance().get<TF_Spxs>("TF_Spxs");
        w->show();
        QApplication::processEvents();
        return w;
    }
    // A typed code and Enter in the barcode box.
    static void scan(TF_Spxs* w, const QString& code)
    {
        auto* box = w->barcodePanel()->box();
        box->setText(code);
        QTest::keyClick(box, Qt::Key_Return);
    }
    // A line written as the dialogs write them, then the amounts recomputed.
    void addLine(TF_Spxs* w, const QString& goods, Money price, Money qty, const QString& op = "admin")
    {
        addDocumentLine(db(), SaleLineStore, w->number(), goods, price, qty, op);
        w->reloadLines();
        w->setButtons();
        w->updateBottomJe();
    }
    int lines(const QString& number) { return count("jxc_lsxssp", "gl_djh=?", {number}); }
    // The document's lines as "goods|price|quantity" in their order.
    QStringList lineTexts(const QString& number)
    {
        QStringList out;
        for (const QVariantMap& r :
             db().selectRows("select g_sn,ls_dj,ls_sl from jxc_lsxssp where gl_djh=? order by id", {number}))
            out << r["g_sn"].toString() + "|" + Money::fromVariant(r["ls_dj"]).toString() + "|" +
                       Money::fromVariant(r["ls_sl"]).toString();
        return out;
    }
    void addCustomer(const QString& sn, const QString& name, const QString& jm, const QString& tele,
                     const QString& address)
    {
        db().execSql("insert into jxc_khxx (kh_sn,kh_name,kh_jm,kh_lxr,kh_tele,kh_address,kh_lwje,kh_default,kh_pl,"
                     "kh_forbid,kt_name,z_name) values (?,?,?,?,?,?,0,0,0,0,'普通','本地')",
                     {sn, name, jm, "王五", tele, address});
    }
    // A saved sale of the goods, for the quantity dialog's history and the last sale price.
    void savedSale(const QString& n, const QString& date, const QString& goods, Money price, Money qty)
    {
        db().execSql("insert into jxc_lsxsd (gl_djh,kh_sn,ck_sn,ls_xsrq,ls_yfje,ls_sfje,u_sn,ls_th,ls_qk) "
                     "values (?,?,?,?,0,0,?,0,0)",
                     {n, Customer, MainWh, date, Handler});
        saleLine(n, goods, price, qty);
    }

    ScriptedUiScope ui;
};
