#pragma once

#include "ui/sales/sales_windows.h"
#include "ui/sales/spxs.h"
#include "docwindowtest.h"

// The document fixture with the sales windows registered, barcodes on both goods (G1
// "6901" sold at 15 with 20 in the main warehouse, G2 "6902" sold at 9 without stock) and
// the settings of a plain sale: the sale price proposed, prices editable, no selling
// without stock.
class SaleTest : public DocWindowTest {
protected:
    static inline const QString N1 = QStringLiteral("XS260315010001");
    static inline const QString N2 = QStringLiteral("XS260315010002");

    void SetUp() override
    {
        DocWindowTest::SetUp();
        registerSalesWindows();
        OptSalesPriceMode = "0";
        OptAllowSalePriceEdit = "1";
        OptAllowZeroStock = "0";
        OptCostMethod = "0";
        db().execSql("update jxc_goods set g_sptm='6901' where g_sn=?", {G1});
        db().execSql("update jxc_goods set g_sptm='6902' where g_sn=?", {G2});
    }

    // The sales window, shown (its activation has run).
    TF_Spxs* openSale() { return openWindow<TF_Spxs>("TF_Spxs"); }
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
};
