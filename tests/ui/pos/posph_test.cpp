/*
 * Tests the POS ranking window, whose goods, cashier and class pages each have a grid and a chart
 * page, and the POS goods statistics window with its till-line detail, on the documents
 * TillRankingFixture adds. Each test scripts its dialogs through ui->onDialog and reads grids by
 * displayed text and charts by labels, values and kind. Together they cover when charts are read
 * and redrawn, how the same date preset ends differently in the two windows, how goods are handed
 * to the stock reference lists with caller codes, and how the statistics hand a goods and its
 * period to the detail window.
 */
#include "posreporttest.h"
#include "tillrankingfixture.h"
#include "ui/blocks/classchooser.h"
#include "ui/pos/posxs_ph.h"
#include "ui/pos/posxs_tj.h"
#include "ui/stock/stock_windows.h"

#include <QAction>
#include <QComboBox>
#include <QDateEdit>
#include <QLineEdit>
#include <QMenu>
#include <QRadioButton>
#include <QTabWidget>
#include <QTest>
#include <QTimeEdit>

namespace {

// Adds small readers for grids, chart values and preset menus on top of the ranking fixture's
// documents.
class PosRankingTest : public TillRankingFixture<PosReportTest> {
protected:
    static QStringList column(const TFGrid* g, const char* field)
    {
        QStringList out;
        for (int r : g->shownRows())
            out << g->displayText(r, field);
        return out;
    }
    static QStringList numbers(const QList<double>& values)
    {
        QStringList out;
        for (double v : values)
            out << Money::fromDouble(v).toString();
        return out;
    }
    static void preset(QObject* w, const QString& menuButton, const char* action)
    {
        // The menu button's parent is taken to be the QueryPanel that owns the preset menu. The
        // action is then looked up there by object name and triggered.
        auto* panel = child<QWidget>(w, menuButton)->parentWidget();
        auto* menu = static_cast<QueryPanel*>(panel)->presetMenu();
        menu->findChild<QAction*>(QString::fromLatin1(action))->trigger();
    }
};

} // namespace

TEST_F(PosRankingTest, RanksByGoodsCashierAndClassWithCharts)
{
    ui->onDialog([&](QDialog* d) {
        auto* w = static_cast<TF_Posxs_Ph*>(d);
        EXPECT_EQ(d->windowTitle(), "POS 销售排行");
        EXPECT_EQ(child<QDateEdit>(d, "tdate1")->date(), QDate(2026, 3, 1));
        EXPECT_EQ(child<QTimeEdit>(d, "ttime2")->time(), QTime(23, 59, 59));
        EXPECT_EQ(shownText(d, "lNote"), "说明：查询显示的总金额不包括优惠金额");

        // Goods in number order, net of the return.
        TFGrid* goods = w->grid(TF_Posxs_Ph::Goods);
        // G1 to G4 in number order. G4 has only a return, so its quantity is -1.
        EXPECT_EQ(column(goods, "g_sn"), (QStringList{G1, G2, G3, G4}));
        EXPECT_EQ(column(goods, "sl"), (QStringList{"2.00", "3.00", "1.00", "-1.00"}));
        EXPECT_EQ(column(goods, "lrl"), (QStringList{"46.67", "44.44", "0.00", "44.44"}));
        EXPECT_EQ(goods->footerText("gname"), "记录数：4");
        // Amount total 30 + 27 + 0 - 9 = 48, matching the chart values checked below.
        EXPECT_EQ(goods->footerText("zje"), "￥48.00");
        EXPECT_EQ(goods->footerText("lr"), "￥17.00");

        // The chart: drawn when its page is shown, another measure and the pie from the rows it
        // holds (a sale entered meanwhile shows only after a search).
        ChartPage* chart = w->chartPage(TF_Posxs_Ph::Goods);
        // Showing the chart page is what draws the chart from the goods grid's rows.
        child<QTabWidget>(d, "cxView1")->setCurrentIndex(1);
        EXPECT_EQ(chart->chart()->objectName(), "DBChart_Spxs");
        EXPECT_EQ(chart->chart()->labels(), (QStringList{"测试影碟", "测试唱片", "赠送小样", "退回唱片"}));
        EXPECT_EQ(numbers(chart->chart()->values()), (QStringList{"30", "27", "0", "-9"}));
        EXPECT_EQ(chart->chart()->kind(), ChartKind::Bar);
        // A new G1 sale, entered after the chart was drawn.
        sold("XS260310010001", "2026-03-10 10:00:00", G1, "15", "admin");
        // Changing the measure redraws from the rows already held, so G1 still shows 2 rather than
        // 3.
        child<QComboBox>(d, "comNr1")->setCurrentIndex(1);
        EXPECT_EQ(chart->chart()->axisTitle(), "销售数量");
        EXPECT_EQ(numbers(chart->chart()->values()), (QStringList{"2", "3", "1", "-1"}));
        // Switching to the pie keeps the same values.
        click(d, "rBzt1");
        EXPECT_EQ(chart->chart()->kind(), ChartKind::Pie);
        EXPECT_EQ(numbers(chart->chart()->values()), (QStringList{"2", "3", "1", "-1"}));
        QTest::keyClick(d, Qt::Key_F2);   // the search on the chart page reads and draws again
        // After the search G1 counts 3, and the pie kind is kept.
        EXPECT_EQ(numbers(chart->chart()->values()), (QStringList{"3", "3", "1", "-1"}));
        EXPECT_EQ(chart->chart()->kind(), ChartKind::Pie);

        // A key that matches only G1.
        child<QLineEdit>(d, "tKey")->setText("CSYD");
        click(d, "btnSearch1");
        EXPECT_EQ(column(goods, "g_sn"), QStringList{G1});

        // The cashier page: entered with its period and first choices, highest margin first.
        child<QTabWidget>(d, "cxPage")->setCurrentIndex(TF_Posxs_Ph::Cashiers);
        TFGrid* cashiers = w->grid(TF_Posxs_Ph::Cashiers);
        EXPECT_EQ(child<QTabWidget>(d, "cxView2")->currentIndex(), 0);
        EXPECT_EQ(child<QComboBox>(d, "comAdmin")->currentText(), "所有收银员");
        // Highest lrl first: 44.44 comes before 35.56.
        EXPECT_EQ(column(cashiers, "a_name"), (QStringList{"收银甲", "admin"}));
        EXPECT_EQ(column(cashiers, "a_sn"), (QStringList{"100002", "100001"}));
        EXPECT_EQ(column(cashiers, "lrl"), (QStringList{"44.44", "35.56"}));
        auto* combo = child<QComboBox>(d, "comAdmin");
        combo->setCurrentIndex(combo->findText("收银甲"));
        // F2 searches this page with only the chosen cashier.
        QTest::keyClick(d, Qt::Key_F2);
        EXPECT_EQ(column(cashiers, "a_name"), QStringList{"收银甲"});
        // The cashier chart then holds only that cashier.
        child<QTabWidget>(d, "cxView2")->setCurrentIndex(1);
        EXPECT_EQ(w->chartPage(TF_Posxs_Ph::Cashiers)->chart()->labels(), QStringList{"收银甲"});

        // The class page: every class, then a class with its subclass.
        child<QTabWidget>(d, "cxPage")->setCurrentIndex(TF_Posxs_Ph::Classes);
        TFGrid* classes = w->grid(TF_Posxs_Ph::Classes);
        // All classes are listed, subclass 1001001 included.
        EXPECT_EQ(column(classes, "gc_sn"), (QStringList{"1002", "1001", "1001001"}));
        auto* chooser = d->findChild<ClassChooser*>();
        // Choosing 1001 shows its name in tsplb and keeps the class together with its subclass.
        chooser->tree()->selectClassCode("1001");
        chooser->choose();
        EXPECT_EQ(shownText(d, "tsplb"), "影碟");
        EXPECT_EQ(column(classes, "gc_sn"), (QStringList{"1001", "1001001"}));

        // Prints on the window's own layouts.
        const QString html = w->panel(TF_Posxs_Ph::Classes)->listReport(0).html();
        EXPECT_TRUE(html.contains("POS商品类别销售排行统计"));
        EXPECT_TRUE(html.contains("类别名称"));
        EXPECT_TRUE(html.contains("2026-03-01 00:00:00"));
        return int(QDialog::Rejected);
    });
    WindowRegistry::instance().show("TF_Posxs_Ph");
    EXPECT_EQ(ui->unexpected(), 0);
}

TEST_F(PosRankingTest, LastMonthEndsYesterdayInTheRankingOnly)
{
    ui->onDialog([&](QDialog* d) {
        // btnX1 in the ranking's preset menu spans 2026-02-01 to the 14th at 23:59:59.
        preset(d, "btnMenu1", "btnX1");
        EXPECT_EQ(child<QDateEdit>(d, "tdate1")->date(), QDate(2026, 2, 1));
        EXPECT_EQ(child<QDateEdit>(d, "tdate2")->date(), QDate(2026, 3, 14));
        EXPECT_EQ(child<QTimeEdit>(d, "ttime2")->time(), QTime(23, 59, 59));
        // The February sale is in now.
        EXPECT_EQ(static_cast<TF_Posxs_Ph*>(d)->grid(TF_Posxs_Ph::Goods)->displayText(0, "sl"), "3.00");
        return int(QDialog::Rejected);
    });
    WindowRegistry::instance().show("TF_Posxs_Ph");
    ui->onDialog([&](QDialog* d) {
        // The same btnX1 in the statistics window ends on the 15th instead.
        preset(d, "btnMenu", "btnX1");
        EXPECT_EQ(child<QDateEdit>(d, "tdate2")->date(), QDate(2026, 3, 15));
        return int(QDialog::Rejected);
    });
    WindowRegistry::instance().show("TF_Posxs_Tj");
    EXPECT_EQ(ui->unexpected(), 0);
}

TEST_F(PosRankingTest, GoodsGoToTheReferenceListsAskingWhenListed)
{
    // Registers the stock windows that the reference-list handoffs open.
    registerStockWindows();
    // Puts G1 on the 'j' side of the reference list with quantity 4.
    db().execSql("insert into jxc_ckjth (g_sn,jt_flag,jt_sl) values (?,'j',4)", {G1});
    ui->onDialog([&](QDialog* d) {
        auto* w = static_cast<TF_Posxs_Ph*>(d);
        // G2 is not on the list: the quantity dialog at once.
        TFGrid* g = w->grid(TF_Posxs_Ph::Goods);
        // Row 1 is G2, which is not listed.
        g->setCurrentRow(1);
        ui->onDialog([](QDialog* sele) {
            EXPECT_EQ(sele->objectName(), "TF_Kccx_Sele");
            EXPECT_EQ(HandoffCaller, "jadd");
            EXPECT_EQ(HandoffGoods, G2);
            return int(QDialog::Rejected);
        });
        // The popup action opens the selection dialog at once, with caller "jadd".
        child<QMenu>(d, "PopupMenu1")->findChild<QAction*>("N_AddJh")->trigger();
        // G1 is: asked first, then "jmodi"; No opens nothing.
        g->setCurrentRow(0);
        // Yes answers the question about G1 already being listed, which leads to caller "jmodi".
        ui->answerYes();
        ui->onDialog([](QDialog* sele) {
            EXPECT_EQ(sele->objectName(), "TF_Kccx_Sele");
            EXPECT_EQ(HandoffCaller, "jmodi");
            return int(QDialog::Rejected);
        });
        w->addToReferenceList(true);
        EXPECT_EQ(ui->lastText("question"), "参考中已存在该商品，是否修改数量？");
        // No to the same question opens no dialog.
        ui->answerNo();
        w->addToReferenceList(true);
        // The return side does not have it yet.
        ui->onDialog([](QDialog*) {
            EXPECT_EQ(HandoffCaller, "tadd");
            return int(QDialog::Rejected);
        });
        // false picks the return side, where G1 is not listed. No question is asked, the caller is
        // "tadd" and the question count stays 2.
        w->addToReferenceList(false);
        EXPECT_EQ(ui->texts("question").size(), 2);

        ui->onDialog([](QDialog* jth) {
            EXPECT_EQ(jth->objectName(), "TF_Kccx_Jth");
            EXPECT_EQ(HandoffCaller, "th");
            return int(QDialog::Rejected);
        });
        // btnTh opens the return reference list itself, with caller "th".
        click(d, "btnTh");
        return int(QDialog::Rejected);
    });
    WindowRegistry::instance().show("TF_Posxs_Ph");
    EXPECT_EQ(ui->unexpected(), 0);
}

TEST_F(PosRankingTest, GoodsStatisticsFollowAGoodsToItsTillLines)
{
    ui->onDialog([&](QDialog* d) {
        auto* w = static_cast<TF_Posxs_Tj*>(d);
        EXPECT_EQ(d->windowTitle(), "POS 商品销售统计");
        TFGrid* g = w->panel()->mainGrid();
        EXPECT_EQ(column(g, "g_sn"), (QStringList{G1, G2, G3, G4}));
        // The statistics show quantities without decimals and amounts as money.
        EXPECT_EQ(column(g, "sl"), (QStringList{"2", "3", "1", "-1"}));
        EXPECT_EQ(column(g, "zje"), (QStringList{"￥30.00", "￥27.00", "￥0.00", "-￥9.00"}));
        EXPECT_EQ(g->footerText("gname"), "记录数：4");
        EXPECT_EQ(g->footerText("zje"), "￥48.00");
        EXPECT_TRUE(w->panel()->listReport(0).html().contains("2026-03-01 00:00:00"));

        // The detail of G1 over a narrower period handed over: the return positive, as stored.
        child<QDateEdit>(d, "tdate1")->setDate(QDate(2026, 3, 2));
        click(d, "btnSearch");
        ui->onDialog([&](QDialog* mx) {
            EXPECT_EQ(mx->windowTitle(), "商品销售明细");
            // The goods handed to the detail is G1.
            EXPECT_EQ(HandoffGoods, G1);
            EXPECT_EQ(shownText(mx, "g_name"), "测试影碟");
            EXPECT_EQ(child<QDateEdit>(mx, "tdate1")->date(), QDate(2026, 3, 2));
            EXPECT_EQ(child<QTimeEdit>(mx, "ttime2")->time(), QTime(23, 59, 59));
            TFGrid* lines = static_cast<TF_Posxs_Tjmx*>(mx)->panel()->mainGrid();
            // The return counts positive: three lines of 15 give quantity 3 and ￥45.00.
            EXPECT_EQ(column(lines, "gl_djh"), (QStringList{"XT260304010001", "XS260303010001", "XS260302010001"}));
            EXPECT_EQ(lines->footerText("gl_djh"), "单据数：3");
            EXPECT_EQ(lines->footerText("pos_sl"), "3");
            EXPECT_EQ(lines->footerText("pos_zje"), "￥45.00");
            auto* combo = child<QComboBox>(mx, "comAdmin");
            // Filtering by admin leaves only XS260302010001.
            combo->setCurrentIndex(combo->findText("admin"));
            click(mx, "btnSearch");
            EXPECT_EQ(column(lines, "gl_djh"), QStringList{"XS260302010001"});
            // A preset here changes only the detail's period.
            preset(mx, "btnMenu", "btnAllTime");
            EXPECT_EQ(column(lines, "gl_djh"), (QStringList{"XS260302010001", "XS260301010001", "XS260228010001"}));
            ui->onDialog([](QDialog* preview) {
                EXPECT_EQ(preview->objectName(), "reportPreview");
                return 0;
            });
            click(mx, "btn_ChaKan");
            return int(QDialog::Rejected);
        });
        // Double-clicking the current goods row opens the detail. Afterwards the handed goods is
        // cleared, and the statistics' own start date stays 2 March.
        Q_EMIT g->rowDoubleClicked(g->currentRow());
        EXPECT_TRUE(HandoffGoods.isEmpty());
        EXPECT_EQ(child<QDateEdit>(d, "tdate1")->date(), QDate(2026, 3, 2));

        // A goods with only returns; the search text over number, name and short code.
        child<QLineEdit>(d, "tkey")->setText("退回");
        // Part of G4's name matches, giving its -1 quantity.
        click(d, "btnSearch");
        EXPECT_EQ(column(g, "sl"), QStringList{"-1"});
        return int(QDialog::Rejected);
    });
    WindowRegistry::instance().show("TF_Posxs_Tj");
    EXPECT_EQ(ui->unexpected(), 0);
}
