/*
 * Exercises the price adjustment window, the single-item discount list, its rate dialog and the
 * class discount dialog. The fixture seeds one special-price goods with a time-limited period and
 * one member class, sets the operator and hands the goods number over in HandoffGoods. Checks read
 * the change log in jxc_sptjb, the goods row, jxc_dxdz and the handoff globals HandoffKey,
 * HandoffMode and HandoffGoods. The discount list's btnModi opens the rate dialog, so its handler
 * runs inside that click.
 */
#include "ui/masterdata/spxxgl.h"
#include "ui/masterdata/spxxgl_dxdz.h"
#include "ui/masterdata/spxxgl_tj.h"
#include "ui/widgets/grid.h"
#include "windowtest.h"

#include <QCheckBox>
#include <QDateEdit>
#include <QLabel>
#include <QLineEdit>
#include <QTest>
#include <QTimeEdit>

namespace {

class PriceWindowTest : public WindowTest {
protected:
    void SetUp() override
    {
        // The base set-up must run first, because the inserts below use its database.
        WindowTest::SetUp();
        CurrentOperatorName = "admin";
        // Goods 10010001 has preset price 30, a flagged special price of 25 (g_tjsp -1), a flagged
        // period (g_tjqx -1) with start and end times, and no single-item discount (g_dxdz 0).
        db().execSql("insert into jxc_goods (g_sn,g_name,g_jj,g_sj,g_dzll,g_jy,g_tjsp,g_tj,g_hyj,g_tjqx,g_ks,g_js,g_dxdz) "
                     "values ('10010001','英雄',20,30,1,0,-1,25,0,-1,'2026-03-01 08:00:00','2026-03-31 22:00:00',0)");
        // Member class 100002 with rate 0.9 becomes the third row of the discount grid.
        db().execSql("insert into jxc_hyfl (hl_sn,hl_name,hl_zk) values ('100002','金卡会员',0.9)");
        // Tells the price adjustment window which goods to load.
        HandoffGoods = "10010001";
    }
    static QString text(QDialog* d, const QString& name) { return child<QLineEdit>(d, name)->text(); }
    // Returns the change log texts in insertion order.
    QStringList log()
    {
        QStringList out;
        for (const QVariantMap& r : db().selectRows("select tj_nr from jxc_sptjb order by id"))
            out << r.value("tj_nr").toString();
        return out;
    }
};

} // namespace

TEST_F(PriceWindowTest, OpensWithTheStoredPricesAndSavesTheChange)
{
    ui->onDialog([&](QDialog* d) -> int {
        // Each box opens with the stored values, and the special price and period boxes are
        // enabled because their flags are -1.
        EXPECT_EQ(text(d, "g_sn"), "10010001");
        EXPECT_EQ(text(d, "g_name"), "英雄");
        EXPECT_EQ(text(d, "g_sj"), "30");
        EXPECT_TRUE(child<QCheckBox>(d, "chkTjsp")->isChecked());
        EXPECT_TRUE(child<QLineEdit>(d, "g_tj")->isEnabled());
        EXPECT_EQ(text(d, "g_tj"), "25");
        EXPECT_TRUE(child<QCheckBox>(d, "chkTjqx")->isChecked());
        EXPECT_TRUE(child<QDateEdit>(d, "g_ks")->isEnabled());
        EXPECT_EQ(child<QDateEdit>(d, "g_js")->date(), QDate(2026, 3, 31));
        EXPECT_EQ(child<QTimeEdit>(d, "g_kstime")->time(), QTime(8, 0));

        // Refused: a rate not above 0.
        type(d, "g_dzll", "0");
        // A rate of 0 is refused before anything is logged.
        click(d, "btnSave");
        EXPECT_EQ(ui->lastText("info"), "商品折扣必须大于0！");
        EXPECT_TRUE(log().isEmpty());

        type(d, "g_dzll", "1");
        type(d, "g_sj", "28");
        child<QCheckBox>(d, "chkTjsp")->setChecked(false);   // back to a normal goods
        EXPECT_FALSE(child<QLineEdit>(d, "g_tj")->isEnabled());
        EXPECT_FALSE(child<QDateEdit>(d, "g_ks")->isEnabled());
        // With the rate restored, only the price and the two special flags differ from the stored
        // row.
        click(d, "btnSave");
        return d->result();
    });
    EXPECT_EQ(WindowRegistry::instance().show("TF_Spxxgl_Tj"), QDialog::Accepted);
    // One log row joins every change, each ending in a semicolon: the price 30 to 28, then not
    // special, then no period.
    EXPECT_EQ(log(), QStringList{"\"预设售价\"由\"30\"调为\"28\";调为\"非特价商品\";调为\"无特价期限\";"});
    const QVariantMap g = db().selectRows("select * from jxc_goods where g_sn='10010001'").value(0);
    EXPECT_EQ(g["g_sj"].toDouble(), 28.0);
    // Turning the special price off clears g_tj to 0 and the period start to null.
    EXPECT_EQ(g["g_tj"].toDouble(), 0.0);
    EXPECT_TRUE(g["g_ks"].isNull());
    EXPECT_EQ(scalar("select a_name from jxc_sptjb"), "admin");
}

TEST_F(PriceWindowTest, SingleItemDiscountTypedAsAPriceAndLeftWithoutSaving)
{
    // The price adjustment opens the discount window, which opens the edit dialog.
    ui->onDialog([&](QDialog* tj) -> int {
        // HandoffKey is still empty while the price window is shown. It holds the goods number
        // once the discount list's handler runs.
        click(tj, "btnDxdz");
        EXPECT_TRUE(HandoffKey.isEmpty());
        click(tj, "btnExit");
        return tj->result();
    });
    ui->onDialog([&](QDialog* d) -> int {
        EXPECT_EQ(HandoffKey, "10010001");
        EXPECT_EQ(child<QLabel>(d, "g_name")->text(), "英雄");
        EXPECT_EQ(child<QLabel>(d, "g_sj")->text(), "30.00");
        TFGrid* g = qobject_cast<TF_Spxxgl_Dxdz*>(d)->grid();
        // Row 0 is 普通顾客 and row 2 is the 0.9 member class, with no single-item rate and a final
        // price of 30 × 0.9 = 27.00.
        EXPECT_EQ(g->rowCount(), 3);
        EXPECT_EQ(g->displayText(0, "hl_name"), "普通顾客");
        EXPECT_EQ(g->displayText(2, "sp_zk"), "0.90");
        EXPECT_EQ(g->displayText(2, "sp_dxdz"), "无");
        EXPECT_EQ(g->displayText(2, "sp_zzdj"), "￥27.00");
        g->setCurrentRow(0);
        // The rate dialog saves 0.85, so row 0 shows 0.85 and 30 × 0.85 = 25.50, and a jxc_dxdz
        // row with an empty hl_sn exists.
        click(d, "btnModi");
        EXPECT_EQ(g->displayText(0, "sp_dxdz"), "0.85");
        EXPECT_EQ(g->displayText(0, "sp_zzdj"), "￥25.50");
        EXPECT_EQ(count("jxc_dxdz", "g_sn='10010001' and hl_sn=''"), 1);
        click(d, "btnExit");
        return d->result();
    });
    ui->onDialog([&](QDialog* e) -> int {
        auto* chk = child<QCheckBox>(e, "chkDz");
        EXPECT_EQ(chk->text(), "对普通顾客单项打折");
        EXPECT_EQ(child<QLabel>(e, "g_sj")->text(), "30.00");
        // The rate starts at 1.00, and the price box stays disabled until the check box is ticked.
        EXPECT_EQ(text(e, "tdxzk"), "1.00");
        EXPECT_FALSE(child<QLineEdit>(e, "tsj")->isEnabled());
        chk->setChecked(true);
        // Price and rate follow each other: 25.50 / 30 gives 0.85, and 0.8 × 30 gives 24.00.
        type(e, "tsj", "25.50");
        EXPECT_EQ(text(e, "tdxzk"), "0.85");
        type(e, "tdxzk", "0.8");
        EXPECT_EQ(text(e, "tsj"), "24.00");
        type(e, "tsj", "25.50");
        click(e, "btnSave");
        EXPECT_EQ(HandoffMode, "0.85");
        return e->result();
    });
    WindowRegistry::instance().show("TF_Spxxgl_Tj");
    EXPECT_EQ(ui->unexpected(), 0);
    // Left with "退出(Esc)": the ordinary customers' rate is gone again, g_dxdz unchanged.
    EXPECT_EQ(count("jxc_dxdz"), 0);
    EXPECT_EQ(scalar("select g_dxdz from jxc_goods where g_sn='10010001'"), "0");
    EXPECT_TRUE(HandoffMode.isEmpty());
}

TEST_F(PriceWindowTest, SavedSingleItemDiscountMarksTheGoods)
{
    // A stored rate of 0.8 for class 100002 is shown raw as "0.8", as 0.80 in the effective
    // column, and gives 30 × 0.8 = 24.00.
    db().execSql("insert into jxc_dxdz (g_sn,hl_sn,hl_dxzk) values ('10010001','100002',0.8)");
    HandoffKey = "10010001";
    ui->onDialog([&](QDialog* d) -> int {
        TFGrid* g = qobject_cast<TF_Spxxgl_Dxdz*>(d)->grid();
        EXPECT_EQ(g->displayText(2, "sp_dxdz"), "0.8");
        EXPECT_EQ(g->displayText(2, "sp_zzzk"), "0.80");
        EXPECT_EQ(g->displayText(2, "sp_zzdj"), "￥24.00");
        g->setCurrentRow(2);
        click(d, "btnModi");
        click(d, "btnSave");
        return d->result();
    });
    ui->onDialog([&](QDialog* e) -> int {
        child<QCheckBox>(e, "chkDz")->setChecked(true);
        type(e, "tdxzk", "0.75");
        click(e, "btnSave");
        return e->result();
    });
    WindowRegistry::instance().show("TF_Spxxgl_Dxdz");
    EXPECT_EQ(scalar("select hl_dxzk from jxc_dxdz where g_sn='10010001' and hl_sn='100002'"), "0.75");
    // Saving a single-item rate marks the goods with g_dxdz -1.
    EXPECT_EQ(scalar("select g_dxdz from jxc_goods where g_sn='10010001'"), "-1");
}

// Enter in the last box saves the price adjustment and the single-item rate as their F5 does;
// the class discount, which overwrites every goods of the class, only on F5.
TEST_F(PriceWindowTest, EnterInTheLastBoxSavesAPriceButNeverAClassDiscount)
{
    ui->onDialog([&](QDialog* d) -> int {
        type(d, "g_sj", "28");
        auto* last = child<QTimeEdit>(d, "g_jstime");
        last->setFocus();
        // Return in the last time box saves as F5 does, so only the price change is logged.
        QTest::keyClick(last, Qt::Key_Return);
        return d->result();
    });
    EXPECT_EQ(WindowRegistry::instance().show("TF_Spxxgl_Tj"), QDialog::Accepted);
    EXPECT_EQ(log(), QStringList{"\"预设售价\"由\"30\"调为\"28\";"});

    // The rate dialog is used on its own, with the preset price 30 set directly, so 25.50 gives
    // 0.85.
    TF_Spxxgl_Dxdz2 rate;
    rate.setPresetPrice(Money(30));
    ui->onDialog([&](QDialog* e) -> int {
        child<QCheckBox>(e, "chkDz")->setChecked(true);
        type(e, "tsj", "25.50");
        auto* last = child<QLineEdit>(e, "tsj");
        last->setFocus();
        QTest::keyClick(last, Qt::Key_Enter);
        return e->result();
    });
    EXPECT_EQ(execModal(&rate), QDialog::Accepted);
    EXPECT_EQ(HandoffMode, "0.85");

    TF_Spxxgl_Zlzk classRate;
    HandoffGoods = "影碟";
    ui->onDialog([&](QDialog* z) -> int {
        type(z, "g_dzll", "0.85");
        auto* last = child<QLineEdit>(z, "g_dzll");
        last->setFocus();
        QTest::keyClick(last, Qt::Key_Return);
        // Return does not save a class discount, so the dialog stays open until F5.
        EXPECT_TRUE(z->isVisible());
        QTest::keyClick(last, Qt::Key_F5);
        return z->result();
    });
    EXPECT_EQ(execModal(&classRate), QDialog::Accepted);
    EXPECT_EQ(HandoffGoods, "0.85");
    EXPECT_EQ(ui->unexpected(), 0);
}
