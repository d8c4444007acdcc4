#include "poswindowtest.h"

#include "ui/blocks/goodsclasstree.h"
#include "ui/masterdata/masterdata_windows.h"
#include "ui/pos/sptj.h"

#include <QAction>
#include <QDateEdit>
#include <QTabWidget>

namespace {

class PriceViewTest : public PosWindowTest {
protected:
    void SetUp() override
    {
        PosWindowTest::SetUp();
        registerMasterdataWindows();
        CurrentOperatorName = "admin";
        Database& d = db();
        d.execSql("insert into jxc_goodsclass (gc_sn,gc_name,gc_jm,gc_pid,gc_cid) values "
                  "('1000','唱片','CP',1,2),('1000100','流行','LX',2,3),('1001','影碟','YD',1,4)");
        // A goods of a subclass, a special one, a disabled one, and one without a class.
        d.execSql("insert into jxc_goods (g_sn,g_name,g_jm,gc_sn,g_sj,g_dzll,g_jy,g_tjsp,g_tj,g_hyj) values "
                  "('10000001','流行唱片','LXCP','1000100',100,0.95,0,0,0,0),"
                  "('10000002','特价影碟','TJYD','1001',50,1,0,-1,30,0),"
                  "('10000003','停用影碟','TYYD','1001',40,1,-1,0,0,0),"
                  "('10000004','无类商品','WLSP','',20,1,0,0,0,0)");
    }
    TF_Sptj* open()
    {
        auto* w = WindowRegistry::instance().get<TF_Sptj>("TF_Sptj");
        w->show();
        return w;
    }
    static QStringList goods(TF_Sptj* w)
    {
        QStringList out;
        for (int r : w->goodsGrid()->shownRows())
            out << w->goodsGrid()->value(r, "g_sn").toString();
        return out;
    }
    static void focus(TF_Sptj* w, const QString& sn)
    {
        for (int r : w->goodsGrid()->shownRows())
            if (w->goodsGrid()->value(r, "g_sn").toString() == sn)
                w->goodsGrid()->setCurrentRow(r);
    }
};

} // namespace

TEST_F(PriceViewTest, TheCatalogueByClassWithItsFilters)
{
    TF_Sptj* w = open();
    EXPECT_EQ(w->windowTitle(), "商品调价");
    // Goods with a class, disabled ones too; never one without a class or "00000000".
    EXPECT_EQ(goods(w), (QStringList{"10000001", "10000002", "10000003"}));
    EXPECT_TRUE(w->classTree()->currentClass().isRoot());

    // A class shows the goods of its subclasses; the root every goods.
    w->filterByClass("1000");
    EXPECT_EQ(goods(w), QStringList{"10000001"});
    w->filterByClass("");
    EXPECT_EQ(goods(w).size(), 3);

    // The two pop-up filters exclude each other; a second press shows all again.
    w->specialOnly()->trigger();
    EXPECT_EQ(goods(w), QStringList{"10000002"});
    w->disabledOnly()->trigger();
    EXPECT_FALSE(w->specialOnly()->isChecked());
    EXPECT_EQ(goods(w), QStringList{"10000003"});
    w->disabledOnly()->trigger();
    EXPECT_EQ(goods(w).size(), 3);

    // The class finder: the first class whose short code or name begins with the text.
    type(w, "tname", "lx");
    EXPECT_EQ(w->classTree()->currentClass().name, "流行");
    EXPECT_EQ(goods(w), QStringList{"10000001"});
    type(w, "tname", "没有");
    EXPECT_EQ(goods(w), QStringList{"10000001"});
    // The text filter replaces the class filter.
    child<QLineEdit>(w, "tkey")->setText("ty");
    EXPECT_EQ(goods(w), QStringList{"10000003"});

    // The final price table of the focused goods: ordinary customers, then the level.
    child<QLineEdit>(w, "tkey")->clear();
    focus(w, "10000002");
    TFGrid* prices = w->priceGrid();
    ASSERT_EQ(prices->rowCount(), 2);
    EXPECT_EQ(prices->value(0, "hl_name").toString(), "普通顾客");
    EXPECT_EQ(prices->value(0, "sp_tjsp").toString(), "是");
    EXPECT_EQ(Money::fromVariant(prices->value(0, "sp_zzdj")), Money(30));
    EXPECT_EQ(Money::fromVariant(prices->value(1, "sp_zzdj")), Money(50));
    focus(w, "10000001");
    EXPECT_EQ(Money::fromVariant(prices->value(0, "sp_zzdj")), Money(95));

    // With no goods listed the table is empty.
    child<QLineEdit>(w, "tkey")->setText("不存在");
    EXPECT_EQ(prices->rowCount(), 0);
    EXPECT_EQ(ui->unexpected(), 0);
}

TEST_F(PriceViewTest, AnAdjustmentRefreshesTheTableAndIsInTheLog)
{
    TF_Sptj* w = open();
    focus(w, "10000001");
    ui->onDialog([&](QDialog* d) {
        EXPECT_EQ(d->objectName(), "TF_Spxxgl_Tj");
        EXPECT_FALSE(child<QLineEdit>(d, "g_sn")->isEnabled());
        EXPECT_FALSE(child<QLineEdit>(d, "g_name")->isEnabled());
        EXPECT_EQ(child<QLineEdit>(d, "g_sn")->text(), "10000001");
        type(d, "g_sj", "120");
        click(d, "btnSave");
        return d->result();
    });
    click(w, "btnTj");
    EXPECT_EQ(ui->unexpected(), 0);
    EXPECT_TRUE(HandoffGoods.isEmpty());
    EXPECT_EQ(w->goodsGrid()->currentValue("g_sn").toString(), "10000001");
    EXPECT_EQ(Money::fromVariant(w->priceGrid()->value(0, "sp_zzdj")), Money(114));
    EXPECT_EQ(count("jxc_sptjb", "g_sn='10000001'"), 1);

    // "该商品调价记录(&X)": the log with the goods' name and this month.
    w->showGoodsLog();
    QueryPanel* log = w->logPanel();
    EXPECT_EQ(w->pages()->currentIndex(), 1);
    EXPECT_EQ(log->key(), "流行唱片");
    EXPECT_EQ(log->period(), (DateRange{QDate(2026, 3, 1), QDate(2026, 3, 15)}));
    EXPECT_EQ(log->mainGrid()->rowCount(), 1);
    EXPECT_TRUE(log->mainGrid()->value(0, "tj_nr").toString().contains("120"));
    // Switching tabs by hand clears the key.
    w->pages()->setCurrentIndex(0);
    w->pages()->setCurrentIndex(1);
    EXPECT_TRUE(log->key().isEmpty());
    EXPECT_EQ(log->mainGrid()->rowCount(), 1);
    log->setKey("影碟");
    log->search();
    EXPECT_EQ(log->mainGrid()->rowCount(), 0);
}
