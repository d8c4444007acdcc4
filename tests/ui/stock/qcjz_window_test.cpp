/*
 * Drives the opening-stock window against the trade fixture. Entering a goods through its dialog
 * moves it from the unstocked list to the stocked list and posts the stock, the monthly purchase
 * amount and a goods-list row. A later purchase blocks any change to the entry, and both lists
 * filter by key, search and class. SetUp first puts G1 and G2 into one class. Each test then
 * queues the dialog answer before pressing the button that opens the dialog.
 */
#include "docwindowtest.h"
#include "logic/core/datamodule.h"
#include "ui/blocks/goodsclasstree.h"
#include "ui/stock/qcjz.h"
#include "ui/stock/stock_windows.h"

#include <QTabWidget>

namespace {

// The trade fixture's goods in class 1001 "影碟"; G1 is stocked in the main warehouse.
class OpeningStockWindowTest : public DocWindowTest {
protected:
    void SetUp() override
    {
        // The base set-up runs first so the database exists, and the stock windows are registered
        // before open() asks the registry for one.
        DocWindowTest::SetUp();
        registerStockWindows();
        // Without a class holding both goods, the class tree would have no leaf to start on and
        // the class tab would list nothing.
        db().execSql("insert into jxc_goodsclass (gc_sn,gc_name,gc_pid,gc_cid) values ('1001','影碟',1,2)");
        db().execSql("update jxc_goods set gc_sn='1001' where g_sn in (?,?)", {G1, G2});
    }

    TF_Qcjz* open() { return openWindow<TF_Qcjz>("TF_Qcjz"); }

    static QStringList column(TFGrid* g, const char* field = "g_sn")
    {
        // Reads the field of every row in grid order, so an empty grid gives an empty list.
        QStringList out;
        for (int r = 0; r < g->rowCount(); ++r)
            out << g->value(r, QString::fromLatin1(field)).toString();
        return out;
    }

    // Answers the entry dialog with the quantity and cost typed.
    void answerEntry(const QString& quantity, const QString& cost, QString* shownCost = nullptr)
    {
        // The handler only runs when a later button opens the dialog, so it is queued before
        // btnAddClick. The suggested cost is copied out before it is overwritten.
        ui->onDialog([=](QDialog* d) {
            auto* a = qobject_cast<TF_Qcjz_Add*>(d);
            EXPECT_NE(a, nullptr);
            if (shownCost)
                *shownCost = a->costBox()->value().toString();
            a->quantityBox()->setValue(*Money::parse(quantity));
            a->costBox()->setValue(*Money::parse(cost));
            click(d, "btnOK");
            // Returning the dialog's result passes on the accept that btnOK caused.
            return d->result();
        });
    }
};

} // namespace

TEST_F(OpeningStockWindowTest, AnEntryMovesTheGoodsToTheStockedList)
{
    TF_Qcjz* w = open();
    EXPECT_EQ(w->windowTitle(), "库存商品期初建帐");
    EXPECT_EQ(child<QComboBox>(w, "comCk")->currentText(), "主仓库");
    EXPECT_EQ(column(w->goodsGrid()), QStringList{G2});
    EXPECT_EQ(column(w->stockGrid()), QStringList{G1});
    EXPECT_EQ(w->classTree()->currentClass().sn, "1001");   // the first leaf

    QString shownCost;
    // 12.5 units at a cost of 8 come to 100, the monthly purchase amount checked below.
    answerEntry("12.5", "8", &shownCost);
    w->btnAddClick();
    EXPECT_EQ(shownCost, "5");   // the goods' preset purchase price
    EXPECT_EQ(stockQty(MainWh, G2), m("12.5"));
    EXPECT_EQ(monthly("js_cgje"), Money(100));
    EXPECT_EQ(count("jxc_goodslist", "gl_flag='cj' and ghs_name='期初建账'"), 1);
    EXPECT_TRUE(column(w->goodsGrid()).isEmpty());
    EXPECT_EQ(column(w->stockGrid()), (QStringList{G1, G2}));

    // Another warehouse lists both goods again; the class tab shows the class's goods.
    child<QComboBox>(w, "comCk")->setCurrentIndex(1);
    EXPECT_EQ(column(w->goodsGrid()), (QStringList{G1, G2}));
    EXPECT_TRUE(column(w->stockGrid()).isEmpty());
    w->leftTabs()->setCurrentIndex(TF_Qcjz::ClassTab);
    EXPECT_EQ(column(w->classGoodsGrid()), (QStringList{G1, G2}));
}

TEST_F(OpeningStockWindowTest, ChangesAreRefusedOnceTheGoodsWasPurchased)
{
    TF_Qcjz* w = open();
    answerEntry("10", "8");
    w->btnAddClick();
    TFGrid* g = w->stockGrid();
    // The row is looked up by goods number, since the list order is not the order of entry.
    g->setCurrentRow(column(g).indexOf(G2));
    ui->onDialog([](QDialog* d) {
        auto* a = qobject_cast<TF_Qcjz_Add*>(d);
        EXPECT_EQ(a->btnFlag, "2");
        EXPECT_EQ(a->quantityBox()->value(), Money(10));
        EXPECT_EQ(text(d, "gsn"), "10000002");
        a->quantityBox()->setValue(Money(12));
        a->costBox()->setValue(Money(9));
        click(d, "btnOK");
        return d->result();
    });
    w->btnModiClick();
    EXPECT_EQ(stockQty(MainWh, G2), Money(12));
    EXPECT_EQ(monthly("js_zje"), Money(160 + 80 + 28));

    // A purchase line for G2 after its opening entry. Once the list is read again, the row carries
    // a ggsn value and the modify button refuses before any dialog opens.
    receiptLine("CJ260316000001", G2, Money(5), Money(1));
    w->reloadRight();
    g->setCurrentRow(column(g).indexOf(G2));
    EXPECT_FALSE(g->value(g->currentRow(), "ggsn").isNull());
    w->btnModiClick();
    EXPECT_EQ(ui->lastText(), "该商品发生过业务，不能修改建账信息！");
    EXPECT_EQ(ui->unexpected(), 0);   // no dialog opened
}

TEST_F(OpeningStockWindowTest, FiltersOfBothLists)
{
    db().execSql("insert into jxc_goods (g_sn,g_name,g_jm,g_jy,gc_sn) values ('10000003','测试蓝光','CSLG',0,'1001001')");
    db().execSql("insert into jxc_goodsclass (gc_sn,gc_name,gc_pid,gc_cid) values ('1001001','国产',2,3)");
    db().execSql("insert into jxc_kcsp (kc_sl,kc_cbj,kc_xssl,g_sn,ck_sn) values (1,1,0,'10000003',?)", {MainWh});
    TF_Qcjz* w = open();
    // The new goods 10000003 is stocked in the main warehouse, so it is not in the unstocked list
    // at all, whatever the key.
    type(w, "tkey", "cscp");
    EXPECT_EQ(column(w->goodsGrid()), QStringList{G2});
    // A percent sign is taken literally here and finds nothing.
    type(w, "tkey", "%");
    EXPECT_TRUE(column(w->goodsGrid()).isEmpty());

    TFGrid* g = w->stockGrid();
    type(w, "tkey2", "蓝光");
    w->btnSearchClick();
    EXPECT_EQ(column(g), QStringList{"10000003"});
    w->showAllGoods();
    EXPECT_EQ(column(g).size(), 2);
    // The class of G1 ("1001") takes in its sub-class.
    g->setCurrentRow(column(g).indexOf(G1));
    w->showClassGoods();
    EXPECT_EQ(column(g).size(), 2);
    g->setCurrentRow(column(g).indexOf("10000003"));
    // The sub-class 1001001 holds only its own goods, unlike its parent above.
    w->showClassGoods();
    EXPECT_EQ(column(g), QStringList{"10000003"});
}

TEST_F(OpeningStockWindowTest, WithoutAWarehouseTheWarehouseWindowOpens)
{
    db().execSql("delete from jxc_ckxx");
    // With no warehouse, the window opens the warehouse window instead. Rejecting it leaves
    // FormActivate returning false.
    ui->onDialog([](QDialog* d) {
        EXPECT_EQ(d->objectName(), "TF_Ckgl");
        return int(QDialog::Rejected);
    });
    // Taken straight from the registry rather than through open(), since activation is expected to
    // fail.
    TF_Qcjz* w = WindowRegistry::instance().get<TF_Qcjz>("TF_Qcjz");
    EXPECT_FALSE(w->FormActivate());
    EXPECT_EQ(ui->lastText("info"), "没有仓库信息，需要先添加仓库信息！");
    EXPECT_EQ(ui->unexpected(), 0);
}
