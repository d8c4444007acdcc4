/*
 * Gives the loan tests a shared fixture on top of the document fixture. It registers the sales and
 * relations windows, names the company, and seeds a borrowing customer plus a goods G3 that has
 * stock only in the second warehouse. The helpers open the loan window, drive the loan picker and
 * its quantity dialog through handlers queued with ui->onDialog, read a loan's lines back as
 * "goods|quantity|customer" strings, and pick the borrower through the window's partner panel.
 * Every handler has to be queued before the call that opens its dialog.
 */
#pragma once

#include "ui/relations/khjhgl_jh.h"
#include "ui/relations/relations_windows.h"
#include "ui/sales/sales_windows.h"
#include "docwindowtest.h"

// The document fixture with the sales and relations windows registered, a borrowing
// customer "100002" 星光影院 and a third goods G3 held only by the second warehouse.
class LoanWindowTest : public DocWindowTest {
protected:
    // The customer code that chooseBorrower expects the window's partnerSn to hold after the pick.
    static inline const QString Borrower = QStringLiteral("100002");
    // G3's only stock row is in SecondWh, so a picker filtered on the main warehouse never lists
    // it.
    static inline const QString G3 = QStringLiteral("10000003");
    static inline const QString J1 = QStringLiteral("JH260315010001");

    void SetUp() override
    {
        // Runs the base setup first, because the inserts below write through db().
        DocWindowTest::SetUp();
        registerSalesWindows();
        registerRelationsWindows();
        CompanyName = QStringLiteral("Orvane音像");
        // The short code XGYY is what chooseBorrower types, in lower case, and it expects exactly
        // one match.
        db().execSql("insert into jxc_khxx (kh_sn,kh_name,kh_jm,kh_lxr,kh_tele,kh_address,kh_lwje,kh_default,kh_pl,"
                     "kh_forbid) values (?,'星光影院','XGYY','王五','020-7777','广州',12.5,0,0,0)",
                     {Borrower});
        db().execSql("insert into jxc_goods (g_sn,g_name,g_jm,dw_name,g_jj,g_sj,g_kc,g_jy) "
                     "values (?,'测试蓝光','CSLG','片',6,10,4,0)",
                     {G3});
        // The stock row's quantity of 4 matches G3's g_kc of 4 in jxc_goods.
        db().execSql("insert into jxc_kcsp (kc_sl,kc_cbj,kc_xssl,g_sn,ck_sn) values (4,6,0,?,?)", {G3, SecondWh});
    }

    TF_Khjhgl_Jh* openLoan() { return openWindow<TF_Khjhgl_Jh>("TF_Khjhgl_Jh"); }

    // Picks each goods with its quantity in the loan picker and confirms.
    void pick(TF_Khjhgl_Jh* w, const QList<QPair<QString, QString>>& picks)
    {
        // The handler copies picks, so it can still read them when the dialog opens inside
        // btnAddClick. If the dialog is not the loan picker, it fails the expectation and returns
        // Rejected rather than using a null pointer.
        ui->onDialog([this, picks](QDialog* d) {
            auto* p = qobject_cast<TF_Khjhgl_Jh_Add*>(d);
            EXPECT_NE(p, nullptr);
            if (!p)
                return int(QDialog::Rejected);
            for (const auto& [goods, qty] : picks) {
                // The goods grid is fetched again for each pick. A goods code that is not found
                // leaves the current row as it was, so that quantity goes to whatever row is
                // focused.
                TFGrid* g = p->goodsGrid(GoodsPicker::GoodsPage);
                for (int r = 0; r < g->rowCount(); ++r)
                    if (g->value(r, "g_sn").toString() == goods)
                        g->setCurrentRow(r);
                // Queued before chooseGoods, which opens the quantity dialog; the typed qty is
                // confirmed with OK.
                ui->onDialog([qty](QDialog* q) {
                    EXPECT_EQ(q->objectName(), "TF_Khjhgl_Jh_Sele");
                    type(q, "tsl", qty);
                    click(q, "btnOK");
                    return q->result();
                });
                p->chooseGoods();
            }
            // Confirms only after every pick is staged, so the loan gets all of them in one pass.
            p->btnOKClick();
            return d->result();
        });
        w->btnAddClick();
    }
    // The loan's lines as "goods|quantity|customer".
    QStringList loanLines(const QString& number)
    {
        // Ordering by id keeps the lines in insertion order. An empty kh_sn leaves a trailing bar,
        // so 3 of G1 with no customer reads "G1|3|".
        QStringList out;
        for (const QVariantMap& r :
             db().selectRows("select g_sn,jh_sl,kh_sn from jxc_jhgl where gl_djh=? order by id", {number}))
            out << r["g_sn"].toString() + "|" + Money::fromVariant(r["jh_sl"]).toString() + "|" +
                       r["kh_sn"].toString();
        return out;
    }
    void chooseBorrower(TF_Khjhgl_Jh* w)
    {
        auto* box = child<QLineEdit>(w, "tkh");
        // setText sends no key event, so the release of Y is sent afterwards to make the window
        // filter its partner panel.
        box->setText("xgyy");
        QTest::keyRelease(box, Qt::Key_Y);
        EXPECT_TRUE(w->partnerPanel()->isVisible());
        EXPECT_EQ(w->partnerPanel()->allGrid()->rowCount(), 1);
        w->partnerPanel()->allGrid()->setCurrentRow(0);
        // F5 takes the focused partner row and hides the panel.
        QTest::keyClick(w, Qt::Key_F5);
        EXPECT_FALSE(w->partnerPanel()->isVisible());
        EXPECT_EQ(w->partnerSn(), Borrower);
    }
};
