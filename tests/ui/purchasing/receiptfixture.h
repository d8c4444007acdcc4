#pragma once

#include "ui/purchasing/cgjh.h"
#include "docwindowtest.h"

// The document fixture with barcodes on both goods (G1 "6901", G2 "6902") and the settings
// of a plain receipt: prices at the average purchase price.
class ReceiptTest : public DocWindowTest {
protected:
    void SetUp() override
    {
        DocWindowTest::SetUp();
        OptPurchasePriceMode = "0";
        db().execSql("update jxc_goods set g_sptm='6901' where g_sn=?", {G1});
        db().execSql("update jxc_goods set g_sptm='6902',g_pjjj=5 where g_sn=?", {G2});
    }

    // The receipt window, shown (its activation has run).
    TF_Cgjh* openReceipt() { return openWindow<TF_Cgjh>("TF_Cgjh"); }
    int lines(const QString& number) { return count("jxc_jhsp", "j_sn=?", {number}); }
    void addSupplier(const QString& sn, const QString& name, const QString& jm, const QString& tele,
                     const QString& address, bool forbidden = false)
    {
        db().execSql("insert into jxc_ghsxx (ghs_sn,ghs_name,ghs_jm,ghs_lxr,ghs_tele,ghs_address,ghs_lwje,ghs_default,"
                     "ghs_pl,ghs_forbid,ghs_lwje2,gt_name) values (?,?,?,?,?,?,0,0,0,?,0,'普通')",
                     {sn, name, jm, "李四", tele, address, bitValue(forbidden)});
    }
};
