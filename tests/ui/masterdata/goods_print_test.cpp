/*
 * Fills one class with forty goods and checks that the goods list's catalogue report prints
 * exactly the rows the list grid shows, in the grid's order, with the amounts formatted to two
 * decimals. The fixture writes the goods through addGoods. The test opens the list window and
 * compares the report with the grid. It repeats that comparison after a quick search plus a sort,
 * and again after a direct database write that the open list has not reloaded.
 */
#include "logic/core/pinyin.h"
#include "logic/masterdata/goods_store.h"
#include "ui/masterdata/spxxgl.h"
#include "windowtest.h"

#include <QTableView>

namespace {

// The catalogue print of the goods list: the grid's rows as shown, in their order.
class GoodsPrintTest : public WindowTest {
protected:
    void SetUp() override
    {
        WindowTest::SetUp();
        // Class key 2, under the root key 1, with code 1000; each of the goods below goes into it.
        db().execSql("insert into jxc_goodsclass (gc_cid,gc_pid,gc_sn,gc_name,gc_jm) values (2,1,'1000','影碟',?)",
                     {getPinyinInitials("影碟")});
        // Prices repeat and names share words ("DVD"), as a shop's catalogue does.
        for (int i = 1; i <= 40; ++i) {
            GoodsEntry e;
            e.sn = QString::number(30000000 + i);
            // Odd i gets DVD and even i gets VCD, so a search for DVD keeps 20 of the 40 goods.
            e.name = QString("影片%1 %2").arg(i).arg(i % 2 ? "DVD" : "VCD");
            e.classCid = 2;
            e.classSn = "1000";
            e.unit = i % 3 ? "张" : "盒";
            e.performer = i % 4 ? "周华健" : QString();
            e.purchasePrice = Money::parse(QString::number(i % 7 + 1)).value();
            // Sale prices run from 10.5 (i%5 == 0) to 14.5 (i%5 == 4); the sorted search below
            // expects exactly these two ends.
            e.salePrice = Money::parse(QString::number(i % 5 + 10) + ".5").value();
            e.periodStart = e.periodEnd = "2026-03-15 00:00:00";
            ASSERT_EQ(addGoods(db(), e, {}, false).conflict, GoodsConflict::None);
        }
    }
};

} // namespace

TEST_F(GoodsPrintTest, TheCataloguePrintsTheRowsTheListShows)
{
    ui->onDialog([&](QDialog* d) {
        auto* list = qobject_cast<TF_Spxxgl*>(d);
        TFGrid* grid = list->grid();
        // Printed row i must match grid row shownRows()[i], so both filtering and sorting have to
        // reach the report.
        const auto expectPrinted = [&](int rows) {
            const QList<QVariantMap> printed = list->goodsListReport(false).rows();
            const QList<int> shown = grid->shownRows();
            ASSERT_EQ(printed.size(), rows);
            ASSERT_EQ(shown.size(), rows);
            for (int i = 0; i < rows; ++i) {
                const QVariantMap& p = printed.at(i);
                EXPECT_EQ(p.value("g_sn").toString(), grid->value(shown.at(i), "g_sn").toString()) << i;
                EXPECT_EQ(p.value("g_name").toString(), grid->value(shown.at(i), "g_name").toString()) << i;
                EXPECT_EQ(p.value("dw_name").toString(), grid->value(shown.at(i), "dw_name").toString()) << i;
                EXPECT_EQ(p.value("gg_name").toString(), grid->value(shown.at(i), "gg_name").toString()) << i;
                // Amounts as the print writes them, from the grid's own values.
                EXPECT_EQ(p.value("g_sj").toString(),
                          QString::number(grid->value(shown.at(i), "g_sj").toDouble(), 'f', 2)) << i;
                EXPECT_EQ(p.value("g_jj").toString(),
                          QString::number(grid->value(shown.at(i), "g_jj").toDouble(), 'f', 2)) << i;
            }
        };
        expectPrinted(40);
        EXPECT_EQ(list->goodsListReport(false).rows().value(0).value("g_sn").toString(), "30000001");

        // A quick search and a header click: the print follows both.
        type(d, "tkey", "DVD");
        // Sorts through the view's model on the query's g_sj column, as a header click would.
        grid->view()->model()->sort(list->query().fieldIndex("g_sj"), Qt::DescendingOrder);
        expectPrinted(20);
        const QList<QVariantMap> printed = list->goodsListReport(false).rows();
        EXPECT_EQ(printed.first().value("g_sj").toString(), "14.50");
        EXPECT_EQ(printed.last().value("g_sj").toString(), "10.50");
        EXPECT_TRUE(printed.first().value("g_name").toString().endsWith("DVD"));

        // Written behind the list's back: the print shows what the list holds until it reopens.
        db().execSql("update jxc_goods set g_name='改名'");
        // The count stays 20 and the old names stay, because the report is built from the rows the
        // list already holds.
        expectPrinted(20);
        EXPECT_NE(list->goodsListReport(false).rows().value(0).value("g_name").toString(), "改名");
        return d->result();
    });
    WindowRegistry::instance().show("TF_Spxxgl");
    EXPECT_EQ(ui->unexpected(), 0);
}
