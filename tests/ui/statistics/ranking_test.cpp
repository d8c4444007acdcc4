#include "statsfixture.h"

#include "logic/statistics/item_analysis.h"
#include "ui/blocks/goodsclasstree.h"
#include "ui/blocks/pickerpanel.h"
#include "ui/statistics/spxsph.h"
#include "ui/statistics/spxstj.h"
#include "ui/statistics/spxstj_fx.h"
#include "ui/widgets/chart.h"

#include <QComboBox>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QScreen>
#include <QTabWidget>

namespace {

// Sales documents and customer returns with their headers, as the windows store them.
class AnalysisTest : public StatsTest {
protected:
    void SetUp() override
    {
        StatsTest::SetUp();
        addClass("1001", "影碟", 2, 1);
        addClass("1001001", "国产影碟", 3, 2);
        addClass("2001", "图书", 4, 1);
        addGoods("GA", "红高粱", "HGL", "1001");
        addGoods("GB", "黄土地", "HTD", "1001001");
        addGoods("GX", "图书甲", "TSJ", "2001");
        addGoods("GN", "无销售", "WXS", "1001");
        // GA's warehouse stock rows: the first one's cost counts.
        db().execSql("insert into jxc_kcsp (kc_sl,kc_cbj,kc_xssl,g_sn,ck_sn) values (5,6,0,'GA','100001'),"
                     "(5,9,0,'GA','100002')");
        sale("XSA", "2026-03-15 09:10:00", {{"GA", 2, 20}, {"GB", 1, 30}, {"GX", 5, 10}});
        sale("XSB", "2026-03-02", {{"GA", 3, 30}});
        sale("XSC", "2026-01-10", {{"GA", 1, 10}, {"GX", 1, 50}});
        sale("XSD", "2025-12-30", {{"GA", 9, 90}}); // last year
        ret("XTA", "2026-03-15", {{"GA", 1, 10}});
    }
    struct Line {
        QString goods;
        double qty;
        double amount;
    };
    void sale(const QString& n, const QString& date, const QList<Line>& lines)
    {
        db().execSql("insert into jxc_lsxsd (gl_djh,ls_xsrq,kh_sn,ck_sn) values (?,?,'100001','100001')", {n, date});
        for (const Line& l : lines)
            db().execSql("insert into jxc_lsxssp (gl_djh,g_sn,ls_dj,ls_sl,ls_zje,ls_dzl) values (?,?,?,?,?,1)",
                         {n, l.goods, l.amount / l.qty, l.qty, l.amount});
    }
    void ret(const QString& n, const QString& date, const QList<Line>& lines)
    {
        db().execSql("insert into jxc_xsthd (gl_djh,th_xsrq,kh_sn,ck_sn) values (?,?,'100001','100001')", {n, date});
        for (const Line& l : lines)
            db().execSql("insert into jxc_xsthsp (gl_djh,g_sn,th_dj,th_sl,th_zje,th_dzl) values (?,?,?,?,?,1)",
                         {n, l.goods, l.amount / l.qty, l.qty, l.amount});
    }
    // "year|month|day" of a code in the operator's staging rows.
    QString staged(int code, const QString& op = "admin")
    {
        const QVariantList r =
            db().queryRow("select ts_dj,ts_sl,ts_zje from jxc_tempspxf where ts_dzl=? and a_name=?", {code, op});
        QStringList out;
        for (const QVariant& v : r)
            out << Money::fromVariant(v).toString();
        return out.join('|');
    }
};

} // namespace

TEST_F(AnalysisTest, RowsOfTheGoodsAgainstItsClassAndTheShopInTheThreePeriods)
{
    // Another operator's picks stay as they are.
    db().execSql("insert into jxc_tempspxf (g_sn,ts_sl,ts_dzl,a_name) values ('GB',7,5,'李会计')");
    // The ledger rows of GA's sales and return, for the chart.
    ledger({"xs", "XSA", "2026-03-15 09:10:00", "GA", 2, 20, 0, "100001"});
    ledger({"xt", "XTA", "2026-03-15", "GA", -1, -10, 0, "100001"});
    ledger({"xs", "XSB", "2026-03-02", "GA", 3, 30, 0, "100001"});
    ledger({"xs", "XSC", "2026-01-10", "GA", 1, 10, 0, "100001"});
    HandoffGoods = "GA";
    auto* w = WindowRegistry::instance().get<TF_Spxstj_Fx>("TF_Spxstj_Fx");
    child<QLabel>(w, "spmc")->setText("红高粱");
    w->show();
    QApplication::processEvents();
    const QStringList expected{"1|12|10|7",          "2|140|80|50",        "3|6|5|2",          "4|80|70|40",
                               "5|5|4|1",            "6|50|40|10",         "7|41.67|40|14.29", "8|35.71|50|20",
                               "9|83.33|80|50",      "10|62.5|57.14|25",   "11|20|16|4",       "12|40|40|40",
                               "13|30|24|6"};
    for (const QString& e : expected) {
        const int code = e.section('|', 0, 0).toInt();
        EXPECT_EQ(staged(code), e.section('|', 1)) << code;
    }
    // The table shows the codes above 4, the cost last.
    EXPECT_EQ(column(w->grid(), "ts_note"),
              (QStringList{"销售数量", "销售金额(元)", "销售量占全部商品的百分比(%)", "销售额占全部商品的百分比(%)",
                           "销售量占本类商品的百分比(%)", "销售额占本类商品的百分比(%)", "销售毛利(元)",
                           "销售毛利率(%)", "销售成本(元)"}));
    EXPECT_EQ(count("jxc_tempspxf", "a_name='李会计'"), 1);

    // The chart: one point per day, the till's sale of today with its time on today's point.
    w->pages()->setCurrentIndex(1);
    EXPECT_EQ(w->chart()->title(), "按日分析");
    EXPECT_EQ(w->chart()->kind(), ChartKind::Line);
    EXPECT_EQ(w->chart()->labels(), (QStringList{"2026-03-02", "2026-03-15"}));
    EXPECT_EQ(w->chart()->values(), (QList<double>{3, 1}));
    child<QRadioButton>(w, "rYfx")->click();
    EXPECT_EQ(w->chart()->title(), "按月分析");
    EXPECT_EQ(w->chart()->labels(), (QStringList{"2026-01", "2026-03"}));
    EXPECT_EQ(w->chart()->values(), (QList<double>{1, 4}));

    // Closing removes the operator's rows only.
    w->reject();
    EXPECT_EQ(count("jxc_tempspxf", "a_name='admin'"), 0);
    EXPECT_EQ(count("jxc_tempspxf", "a_name='李会计'"), 1);
}

TEST_F(AnalysisTest, NothingSoldAndNoStockRowGiveZeros)
{
    for (const ItemAnalysisRow& r : itemAnalysis(db(), "GN", QDate(2026, 3, 15))) {
        if (r.code <= 4)
            continue;
        EXPECT_TRUE(r.year.isZero() && r.month.isZero() && r.day.isZero()) << r.code;
    }
    // A shop that sold nothing at all: every share 0 too.
    db().execSql("delete from jxc_lsxssp");
    db().execSql("delete from jxc_xsthsp");
    for (const ItemAnalysisRow& r : itemAnalysis(db(), "GA", QDate(2026, 3, 15)))
        EXPECT_TRUE(r.year.isZero() && r.month.isZero() && r.day.isZero()) << r.code;
}

TEST_F(AnalysisTest, GoodsSalesStatisticsOpensTheAnalysisButNeverForTheDiscountItem)
{
    addGoods("00000000", "折扣", "ZK", "1001");
    ledger({"xs", "XSA", "2026-03-15", "GA", 2, 20, 5, "100001"});
    ledger({"xs", "XSA", "2026-03-15", "00000000", 1, -2, -2, "100001"});
    auto* w = open<TF_Spxstj>("TF_Spxstj");
    EXPECT_TRUE(child<QPushButton>(w, "btnFx1")->isEnabled());
    TFGrid* lines = w->panel(0)->grid("cxGrid1");
    for (int r : lines->shownRows()) {
        if (lines->value(r, "g_sn").toString() == "00000000")
            lines->setCurrentRow(r);
    }
    click(w, "btnFx1");
    EXPECT_TRUE(ui->texts("dialog").isEmpty());
    for (int r : lines->shownRows()) {
        if (lines->value(r, "g_sn").toString() == "GA")
            lines->setCurrentRow(r);
    }
    ui->onDialog([](QDialog* d) {
        EXPECT_EQ(d->objectName(), "TF_Spxstj_Fx");
        EXPECT_EQ(child<QLabel>(d, "spmc")->text(), "红高粱");
        return 0;
    });
    Q_EMIT lines->rowDoubleClicked(lines->currentRow());
    EXPECT_EQ(HandoffGoods, "GA");
    EXPECT_EQ(ui->unexpected(), 0);
    w->reject();
}

namespace {

class RankingTest : public StatsTest {
protected:
    void SetUp() override
    {
        StatsTest::SetUp();
        addClass("1001", "影碟", 2, 1);
        addClass("1001001", "国产影碟", 3, 2);
        addClass("2001", "图书", 4, 1);
        addCustomer("100002", "影音城", "YYC");
        addGoods("10000001", "红高粱", "HGL", "1001", "100001", 6);
        addGoods("10000002", "黄土地", "HTD", "1001001", "100001", 0);
        addGoods("10000003", "图书甲", "TSJ", "2001", "100001", 10);
        addGoods("10000004", "停用片", "TYP", "1001", "100001", 0, true);
        addGoods("00000000", "折扣", "ZK", "1001");
        // 10000001 to 影音城 (100002) and 10000002 to 普通客户 (100001): the codes add up alike.
        ledger({"xs", "XS1", "2026-03-02", "10000001", 5, 50, 10, "100002"});
        ledger({"xt", "XT1", "2026-03-03", "10000001", -1, -10, -2, "100002"});
        ledger({"xs", "XS2", "2026-03-04", "10000002", 2, 40, 10, "100001", SecondWh});
        ledger({"xs", "XS3", "2026-03-15 18:00:00", "10000003", 1, 8, 2, "100001"});
        ledger({"xs", "XS4", "2026-03-05", "10000004", 3, 30, 3, "100001"});
        ledger({"xs", "XS5", "2026-03-05", "00000000", 0.5, -1, -1, "100001"});
        ledger({"cj", "CJ1", "2026-03-01", "10000001", 10, 60, 0, "100001"});
        ledger({"cj", "CJ2", "2026-03-01", "10000003", 4, 20, 0, "100001"});
        ledger({"cj", "CJ3", "2026-03-01", "10000004", 4, 20, 0, "100001"});
    }
    TF_Spxsph* w = nullptr;
    TFGrid* grid(int tab) { return w->panel(tab)->mainGrid(0); }
};

} // namespace

TEST_F(RankingTest, GoodsAndClassRankingNetOfReturnsWithoutDisabledGoods)
{
    w = open<TF_Spxsph>("TF_Spxsph");
    EXPECT_EQ(rows(grid(TF_Spxsph::GoodsTab), {"g_sn", "g_kc", "xssl", "xsje", "xslr", "lrl"}),
              (QStringList{"10000001|6|4|40|8|20", "10000002|0|2|40|10|25", "10000003|10|1|8|2|25"}));
    // The warehouse combo runs the tab's search.
    child<QComboBox>(w, "comCk1")->setCurrentText("二号仓");
    EXPECT_EQ(column(grid(TF_Spxsph::GoodsTab), "g_sn"), QStringList{"10000002"});

    // The chart tab: bars of the sales amount, a pie on the radio, the measure on the combo.
    child<QComboBox>(w, "comCk1")->setCurrentText("所有仓库");
    w->panel(0)->viewTabs()->setCurrentIndex(1);
    TFChart* c = w->goodsChart()->chart();
    EXPECT_EQ(c->kind(), ChartKind::Bar);
    EXPECT_EQ(c->labels(), (QStringList{"红高粱", "黄土地", "图书甲"}));
    EXPECT_EQ(c->values(), (QList<double>{40, 40, 8}));
    child<QComboBox>(w, "comNr1")->setCurrentIndex(1);
    EXPECT_EQ(c->values(), (QList<double>{4, 2, 1}));
    child<QRadioButton>(w, "rBzt")->click();
    EXPECT_EQ(c->kind(), ChartKind::Pie);
    EXPECT_TRUE(c->legendShown());

    // The class tab: the root lists every class, a class its subclasses, a leaf its own goods.
    w->pages()->setCurrentIndex(TF_Spxsph::ClassTab);
    EXPECT_EQ(grid(TF_Spxsph::ClassTab)->rowCount(), 3);
    w->classTree()->selectClassCode("1001");
    Q_EMIT w->classTree()->classClicked(w->classTree()->currentClass());
    EXPECT_EQ(column(grid(TF_Spxsph::ClassTab), "g_sn"), (QStringList{"10000001", "10000002"}));
    w->classTree()->selectClassCode("1001001");
    Q_EMIT w->classTree()->classClicked(w->classTree()->currentClass());
    EXPECT_EQ(column(grid(TF_Spxsph::ClassTab), "g_sn"), QStringList{"10000002"});
    w->reject();
}

TEST_F(RankingTest, GoodsCustomerPairsStayApartAndSlowMoversNeedPurchasesAndSales)
{
    w = open<TF_Spxsph>("TF_Spxsph");
    w->pages()->setCurrentIndex(TF_Spxsph::CustomerTab);
    // Every pair counts, disabled goods and the discount item included; the two pairs whose
    // codes add up alike stay two rows.
    EXPECT_EQ(rows(grid(TF_Spxsph::CustomerTab), {"gsn", "khname", "xssl"}),
              (QStringList{"10000001|影音城|4", "10000004|普通客户|3", "10000002|普通客户|2",
                           "10000003|普通客户|1", "00000000|普通客户|0.5"}));

    // Slow movers: goods with purchases and sales only, the slowest turnover first.
    w->pages()->setCurrentIndex(TF_Spxsph::SlowTab);
    EXPECT_EQ(rows(grid(TF_Spxsph::SlowTab), {"g_sn", "cgsl", "xssl", "g_kc", "zzbl"}),
              (QStringList{"10000003|4|1|10|7.14", "10000001|10|4|6|25"}));
    w->reject();
}

TEST_F(RankingTest, TheGoodsCustomerCommandAndTheOneGoodsTab)
{
    w = open<TF_Spxsph>("TF_Spxsph");
    grid(TF_Spxsph::GoodsTab)->setCurrentRow(0);
    w->showGoodsCustomers();
    EXPECT_EQ(w->currentPage(), TF_Spxsph::CustomerTab);
    EXPECT_EQ(w->goodsBox(TF_Spxsph::CustomerTab)->text(), "红高粱");
    EXPECT_EQ(column(grid(TF_Spxsph::CustomerTab), "gsn"), QStringList{"10000001"});

    // The one-goods tab takes the goods current in the picker (the first by number).
    w->pages()->setCurrentIndex(TF_Spxsph::OneGoodsTab);
    EXPECT_EQ(shownText(w, "lGsn"), "10000001");
    EXPECT_EQ(rows(grid(TF_Spxsph::OneGoodsTab), {"kt_name", "xssl"}), QStringList{"|4"});
    w->panel(TF_Spxsph::OneGoodsTab)->viewTabs()->setCurrentIndex(2);
    EXPECT_EQ(rows(w->panel(TF_Spxsph::OneGoodsTab)->mainGrid(2), {"khname", "xssl", "xsje"}),
              QStringList{"影音城|4|40"});
    // A number typed and searched: exact match.
    w->panel(TF_Spxsph::OneGoodsTab)->setKey("1000000");
    w->runStatistic();
    EXPECT_EQ(w->panel(TF_Spxsph::OneGoodsTab)->mainGrid(2)->rowCount(), 0);
    w->reject();
}

TEST_F(RankingTest, AGoodsAlreadyOnTheReferenceListAsksFirst)
{
    db().execSql("insert into jxc_ckjth (g_sn,jt_flag,jt_sl) values ('10000001','j',3)");
    w = open<TF_Spxsph>("TF_Spxsph");
    grid(TF_Spxsph::GoodsTab)->setCurrentRow(0);
    ui->answerNo();
    w->addToReference(true);
    EXPECT_EQ(ui->lastText("question"), "参考中已存在该商品，是否修改数量？");
    EXPECT_EQ(ui->unexpected(), 0);
    EXPECT_EQ(scalar("select jt_sl from jxc_ckjth where g_sn='10000001'"), "3");
    EXPECT_EQ(count("jxc_ckjth"), 1);
    w->reject();
}

// Every tab's goods box shows a goods name whole, however crowded its bar (the class tab's
// stands beside the class tree; also run on a 1366x768 and a 1024x768 screen, which the
// window fits).
TEST_F(RankingTest, EveryTabsGoodsBoxShowsAGoodsNameWhole)
{
    w = open<TF_Spxsph>("TF_Spxsph");
    const QString name = QStringLiteral("周杰伦叶惠美珍藏");
    const QRect room = QGuiApplication::primaryScreen()->availableGeometry();
    for (int tab : {TF_Spxsph::GoodsTab, TF_Spxsph::ClassTab, TF_Spxsph::OneGoodsTab, TF_Spxsph::CustomerTab,
                    TF_Spxsph::SlowTab}) {
        w->pages()->setCurrentIndex(tab);
        QApplication::processEvents();
        QLineEdit* box = w->goodsBox(tab);
        ASSERT_TRUE(box->isVisible()) << tab;
        // A box draws its text a few pixels inside its frame.
        EXPECT_GE(box->contentsRect().width() - 8, box->fontMetrics().horizontalAdvance(name)) << tab;
        if (room.width() >= 1024)
            EXPECT_LE(w->width(), room.width()) << tab;
    }
    w->reject();
}
